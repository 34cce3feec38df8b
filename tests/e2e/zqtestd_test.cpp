// The loopback server driven by bare libtirpc clients with the plain reference routines: server
// and encryption information, the key exchange and encrypted calls, version and program
// refusals, each injected fault, transactions, the entry store, impersonation, chunked replies
// and several clients at once. The key exchange here is the client side written out by hand
// with the transport routines, so the server is checked against the protocol, not the core.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/rpc.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "transport/password_crypt.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "zq_plain.h"
#include "zqtestd_faults.h"
#include "zqtestd_harness.h"

using zqtest::TestServer;

namespace {

// Program numbers the clients connect to. Much of the suite uses kFast; the server information
// test asks all three the same question and expects the same answer.
constexpr unsigned kAdmin = 390600;
constexpr unsigned kFast = 390620;
constexpr unsigned kList = 390635;

// Turns a typed XDR routine into the untyped xdrproc_t that the RPC library takes. Because T is
// deduced from the routine's signature, passing something that is not shaped like an XDR routine
// fails to compile, which a bare cast at the call would hide.
template <typename T>
xdrproc_t Proc(bool_t (*f)(XDR *, T *)) {
    return reinterpret_cast<xdrproc_t>(f);
}

// clnt_destroy also closes the socket if the library opened it, as in Connect. For the socket
// opened by hand in Connect6, CLSET_FD_CLOSE gives the client the same duty.
struct ClientDeleter {
    void operator()(CLIENT *c) const {
        if (c) clnt_destroy(c);
    }
};
using Client = std::unique_ptr<CLIENT, ClientDeleter>;

// Opens a TCP client to the loopback address. The port is given, so the library does not ask a
// port mapper for it. The result is empty when the connection cannot be made, and callers that
// care test it.
Client Connect(unsigned port, unsigned prog, unsigned vers, int timeoutSeconds = 5) {
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int sock = RPC_ANYSOCK;
    CLIENT *c = clnttcp_create(&sa, prog, vers, &sock, 0, 0);
    if (c) {
        timeval tv = {timeoutSeconds, 0};
        // A timeout set this way overrides the one passed to clnt_call, so the 25 seconds written
        // in the calls below do not apply to these clients. A fault case with a timeout of 1
        // second really gives up after one.
        clnt_control(c, CLSET_TIMEOUT, reinterpret_cast<char *>(&tv));
    }
    return Client(c);
}

// XDR cannot encode a null string pointer, so texts with no content point here instead. The array
// is writable only because the record members are plain char pointers.
char gEmpty[] = "";

// A control record as the plain routines encode it: every text present, empty unless given.
struct Control {
    // The filled record borrows from this object: the user name, the property texts and the
    // property array. A Control must therefore outlive the call it was filled for, and its strings
    // must not change between Fill and the call.
    std::string user = "Demo";
    std::vector<std::pair<unsigned, std::string>> props;
    std::vector<ZqPropStruct> propStore;
    void Fill(ZqControlStruct12 *c) {
        memset(c, 0, sizeof *c);
        c->user = user.data();
        c->password = gEmpty;
        c->impersonation = gEmpty;
        c->localeInfo = {gEmpty, gEmpty, gEmpty, gEmpty, gEmpty, gEmpty};
        c->done = 1;
        // Starting over lets one Control fill several records, as the entry test does for its
        // create and its get. The earlier record's property list is then no longer to be used.
        propStore.clear();
        for (auto &[prop, text] : props) {
            ZqPropStruct p = {};
            p.prop = prop;
            // Data type 4 selects the text member of the value union; Text() checks for the same
            // number before it reads that member.
            p.value.dataType = 4;
            p.value.ZqValueStruct_u.charVal = text.data();
            propStore.push_back(p);
        }
        c->reservedPropList.ZqPropList_len = static_cast<u_int>(propStore.size());
        // The array's address is taken only after the loop, since adding a property may move the
        // storage.
        c->reservedPropList.ZqPropList_val = propStore.empty() ? nullptr : propStore.data();
    }
};

// What one client keeps of a key exchange. The two keys belong to directions: cnt encrypts what
// the client sends and svr decrypts what the server answers. The object owns both buffers, so
// copying is forbidden; two copies would free the same memory.
struct ClientKeys {
    int sessionId = 0;
    ZQDataKeyStruct svr = {};
    ZQDataKeyStruct cnt = {};
    ClientKeys() = default;
    ClientKeys(const ClientKeys &) = delete;
    ~ClientKeys() {
        for (ZQDataKeyStruct *k : {&svr, &cnt}) {
            // OPENSSL_cleanse wipes the key before its memory is returned. A plain memset just
            // before free could be dropped by the compiler.
            if (k->keys) OPENSSL_cleanse(k->keys, static_cast<size_t>(k->keyBufferLen));
            free(k->keys);
        }
    }
};

// One call with the server-information records (procedure 36 or 97).
struct ServerInfoReply {
    // Zeroed before the call because decoding allocates where it finds null pointers, and so that
    // the destructor's xdr_free has nothing to release if no answer came. Use a new object for
    // each call and pass it by pointer, since a copy would free the same memory again.
    ZqGetServerInfo12Out out = {};
    clnt_stat stat = RPC_FAILED;
    ~ServerInfoReply() { xdr_free(Proc(zqplain_xdr_ZqGetServerInfo12Out), &out); }
    // Returns the first item with this option number, or null if the server left it out. The
    // pointer leads into the reply and ends with it.
    const ZqValueStruct *Find(unsigned option) const {
        for (u_int i = 0; i < out.serverInfoList.ZqServerInfoList_len; ++i) {
            if (out.serverInfoList.ZqServerInfoList_val[i].operation == option) {
                return &out.serverInfoList.ZqServerInfoList_val[i].value;
            }
        }
        return nullptr;
    }
};

// Sends a clear server information request as procedure 36 or 97 and leaves the outcome in
// r->stat. The options and the control are taken by value, so the pointers stored in the request
// stay good until clnt_call returns.
void AskServerInfo(CLIENT *c, rpcproc_t proc, std::vector<u_int> options, ServerInfoReply *r,
                   Control control = {}) {
    ZqGetServerInfo12In in = {};
    control.Fill(&in.control);
    in.requestList.ZqServerInfoRequestList_len = static_cast<u_int>(options.size());
    in.requestList.ZqServerInfoRequestList_val = options.data();
    timeval tv = {25, 0};
    r->stat =
        clnt_call(c, proc, Proc(zqplain_xdr_ZqGetServerInfo12In), reinterpret_cast<char *>(&in),
                  Proc(zqplain_xdr_ZqGetServerInfo12Out), reinterpret_cast<char *>(&r->out), tv);
}

// The plain routine of each record the tests send or read in more than one protocol form.
#define ZQ_ROUTINE(T)                 \
    xdrproc_t RoutineOf(const T *) {  \
        return Proc(zqplain_xdr_##T); \
    }
// Each line adds an overload chosen by the pointer's type alone; the pointer is never followed.
// This lets the templates below find the routine of any listed record. A record used with
// CallForm, KeyExchangeForm or CheckOlderForm needs a line here.
ZQ_ROUTINE(ZqGetServerInfo6In)
ZQ_ROUTINE(ZqGetServerInfo6Out)
ZQ_ROUTINE(ZqGetServerInfo11In)
ZQ_ROUTINE(ZqGetServerInfo11Out)
ZQ_ROUTINE(ZqGetServerInfo12In)
ZQ_ROUTINE(ZqGetServerInfo12Out)
ZQ_ROUTINE(ZqKeyExchangeBeginIn)
ZQ_ROUTINE(ZqKeyExchangeBeginOut)
ZQ_ROUTINE(ZqKeyExchangeBegin11In)
ZQ_ROUTINE(ZqKeyExchangeBegin11Out)
ZQ_ROUTINE(ZqKeyExchangeBegin12In)
ZQ_ROUTINE(ZqKeyExchangeBegin12Out)
ZQ_ROUTINE(ZqKeyExchangeFinalIn)
ZQ_ROUTINE(ZqKeyExchangeFinalOut)
ZQ_ROUTINE(ZqKeyExchangeFinal11In)
ZQ_ROUTINE(ZqKeyExchangeFinal11Out)
ZQ_ROUTINE(ZqKeyExchangeFinal12In)
ZQ_ROUTINE(ZqKeyExchangeFinal12Out)

// The control record of each form with the user "Demo" and every text present.
void FillControl(ZqControlStruct12 *c) {
    // The filled record goes on pointing into this Control after the function returns, so a plain
    // local would leave it dangling. One per thread is needed because the test with several
    // clients runs key exchanges at the same time.
    thread_local Control control;
    control.Fill(c);
}
// In this form the user name is an array inside the record and is copied in, while the locale
// texts are still pointers and need the shared empty text.
void FillControl(ZqControlStruct11 *c) {
    memset(c, 0, sizeof *c);
    strcpy(c->user, "Demo");
    c->localeInfo = {gEmpty, gEmpty, gEmpty, gEmpty, gEmpty, gEmpty};
    c->done = 1;
}
void FillControl(ZqControlStruct6 *c) {
    memset(c, 0, sizeof *c);
    strcpy(c->user, "Demo");
    c->done = 1;
}

// Makes a clear call with the routines deduced from the record types, so the argument and the
// routine that encodes it cannot be mismatched.
template <typename In, typename Out>
clnt_stat CallForm(CLIENT *c, rpcproc_t proc, In *in, Out *out) {
    timeval tv = {25, 0};
    return clnt_call(c, proc, RoutineOf(in), reinterpret_cast<char *>(in), RoutineOf(out),
                     reinterpret_cast<char *>(out), tv);
}

// The client side of the key exchange in one protocol form: encryption information, begin,
// final, and the check of the server's proof.
template <typename InfoIn, typename InfoOut, typename BeginIn, typename BeginOut, typename FinalIn,
          typename FinalOut>
::testing::AssertionResult KeyExchangeForm(CLIENT *c, ClientKeys *keys) {
    LoadEncryptionStaticFunctions();
    InfoIn iin = {};
    FillControl(&iin.control);
    // Asks for the policy, the public key and the two algorithms. Only the answer to 129, the key,
    // is used below; the algorithms are taken as fixed.
    u_int options[] = {133, 129, 132, 168};
    iin.requestList = {4, options};
    InfoOut iout = {};
    if (CallForm(c, 97, &iin, &iout) != RPC_SUCCESS) {
        return ::testing::AssertionFailure() << "encrypt info";
    }
    std::vector<unsigned char> modulus;
    for (u_int i = 0; i < iout.serverInfoList.ZqServerInfoList_len; ++i) {
        const ZqServerInfoStruct &item = iout.serverInfoList.ZqServerInfoList_val[i];
        // The byte list member may be read only when the value says it holds one, which is data
        // type 9. An answer of another type leaves the modulus empty and ends the exchange with
        // "no public key".
        if (item.operation == 129 && item.value.dataType == 9) {
            const ZqByteList *b = item.value.ZqValueStruct_u.byteListVal;
            // Copied out because the xdr_free after the loop releases the bytes in the reply.
            modulus.assign(b->bytes.bytes_val, b->bytes.bytes_val + b->bytes.bytes_len);
        }
    }
    xdr_free(RoutineOf(&iout), &iout);
    if (modulus.empty()) return ::testing::AssertionFailure() << "no public key";
    // The key structure points at the vector's storage, so modulus has to stay unchanged until the
    // encryption below is done.
    ZQPublicKey pub = {ZQ_PK_ALG_RSA_512, modulus.data(), static_cast<uint32_t>(modulus.size())};

    BeginIn bin = {};
    FillControl(&bin.control);
    // These 20 bytes travel in the clear with the begin call. They are kept here as well, because
    // the key derivation further down mixes them with the server's 20 bytes and the pre-master
    // key.
    unsigned char clientRand[20];
    STAT_GenRandomBytes(nullptr, 20, clientRand);
    memcpy(bin.clientRandBytes, clientRand, 20);
    BeginOut bout = {};
    if (CallForm(c, 95, &bin, &bout) != RPC_SUCCESS) {
        return ::testing::AssertionFailure() << "begin";
    }
    unsigned char serverRand[20];
    memcpy(serverRand, bout.serverRandBytes, 20);
    keys->sessionId = bout.sessionId;
    xdr_free(RoutineOf(&bout), &bout);

    // The pre-master key is the one secret input of the derivation. It leaves the client only
    // encrypted under the server's public key, while both random values cross in the clear.
    unsigned char pmk[40];
    STAT_GenRandomBytes(nullptr, 40, pmk);
    unsigned char *enc = nullptr;
    unsigned int encLen = 0;
    if (STAT_PublicKeyEncrypt(nullptr, &pub, pmk, 40, &enc, &encLen) != 0) {
        return ::testing::AssertionFailure() << "public key encrypt";
    }
    FinalIn fin = {};
    FillControl(&fin.control);
    fin.sessionId = keys->sessionId;
    fin.encPreMasterKey.ZqGuardedBytes_len = encLen;
    fin.encPreMasterKey.ZqGuardedBytes_val = reinterpret_cast<char *>(enc);
    FinalOut fout = {};
    clnt_stat st = CallForm(c, 96, &fin, &fout);
    // The record only borrowed the encrypted bytes, so they are freed here before the status is
    // looked at, on success and failure alike.
    free(enc);
    if (st != RPC_SUCCESS) return ::testing::AssertionFailure() << "final";
    // Both sides derive the data keys for themselves; they are never sent. The server's random
    // bytes go before the client's, and swapping them would give keys that do not match the
    // server's.
    STAT_GenDataEncryptKeys(nullptr, ZQ_DATA_ALG_DES, pmk, serverRand, clientRand, &keys->svr,
                            &keys->cnt);
    OPENSSL_cleanse(pmk, sizeof pmk);
    // The server proves that it derived the same keys by returning the session id encrypted with
    // its own. If the session is 5, the proof must unpack without error and give 5. Starting at -1
    // keeps a failed unpack from looking like a match.
    int proof = -1;
    int rc =
        UnxdrAndDecrypt(nullptr, &keys->svr, reinterpret_cast<xdrproc_t>(xdr_int),
                        reinterpret_cast<unsigned char *>(fout.encSessionId.ZqGuardedBytes_val),
                        fout.encSessionId.ZqGuardedBytes_len, &proof);
    xdr_free(RoutineOf(&fout), &fout);
    if (rc != 0 || proof != keys->sessionId) {
        return ::testing::AssertionFailure() << "proof " << rc << " " << proof;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult KeyExchange(CLIENT *c, ClientKeys *keys) {
    // Clients of version 21 use the version 12 records for the exchange, so this is the form for
    // every test except the older-protocol one.
    return KeyExchangeForm<ZqGetServerInfo12In, ZqGetServerInfo12Out, ZqKeyExchangeBegin12In,
                           ZqKeyExchangeBegin12Out, ZqKeyExchangeFinal12In,
                           ZqKeyExchangeFinal12Out>(c, keys);
}

// An encrypted call: the argument packed and encrypted into the envelope, procedure | 0x8000.
clnt_stat EncryptedCall(CLIENT *c, const ClientKeys &keys, rpcproc_t proc, xdrproc_t argProc,
                        void *arg, xdrproc_t resProc, void *res, int *unpackRc = nullptr) {
    ZqEncryptRPCCntToSvr in = {};
    unsigned char *buf = nullptr;
    unsigned int len = 0;
    // The argument is encrypted with the client's key. A failure here is reported as
    // RPC_CANTENCODEARGS, so callers have a single kind of status to check even though nothing was
    // sent.
    if (XdrAndEncrypt(nullptr, &keys.cnt, argProc, arg, &buf, &len) != 0) return RPC_CANTENCODEARGS;
    in.in.in_val = reinterpret_cast<char *>(buf);
    in.in.in_len = len;
    // The session id stays outside the encrypted part, because the server needs it to find the
    // keys before it can read anything else.
    in.sessionId = keys.sessionId;
    ZqEncryptRPCSvrToCnt out = {};
    timeval tv = {25, 0};
    // The high bit marks the call as encrypted: procedure 36 goes out as 36 + 32768 = 32804. Both
    // records on the wire are envelopes, and the caller's own routines are applied only to their
    // decrypted content.
    clnt_stat st = clnt_call(c, proc | 0x8000, Proc(zqplain_xdr_ZqEncryptRPCCntToSvr),
                             reinterpret_cast<char *>(&in), Proc(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                             reinterpret_cast<char *>(&out), tv);
    free(buf);
    if (st == RPC_SUCCESS) {
        // A delivered answer can still fail to unpack. In that case the status becomes
        // RPC_CANTDECODERES and unpackRc gets the exact code. If the call itself failed, unpackRc
        // is left as the caller set it.
        int rc = UnxdrAndDecrypt(nullptr, &keys.svr, resProc,
                                 reinterpret_cast<unsigned char *>(out.out.out_val),
                                 out.out.out_len, res);
        if (unpackRc) *unpackRc = rc;
        if (rc != 0) st = RPC_CANTDECODERES;
    }
    // Releases the envelope only. The decoded result in res belongs to the caller, who has to free
    // it with its own routine.
    xdr_free(Proc(zqplain_xdr_ZqEncryptRPCSvrToCnt), &out);
    return st;
}

// The encrypted counterpart of AskServerInfo, fixed to procedure 36 and the version 12 records.
// The by-value parameters again keep the borrowed pointers good during the call.
clnt_stat EncryptedServerInfo(CLIENT *c, const ClientKeys &keys, std::vector<u_int> options,
                              ServerInfoReply *r, Control control = {}) {
    ZqGetServerInfo12In in = {};
    control.Fill(&in.control);
    in.requestList.ZqServerInfoRequestList_len = static_cast<u_int>(options.size());
    in.requestList.ZqServerInfoRequestList_val = options.data();
    r->stat = EncryptedCall(c, keys, 36, Proc(zqplain_xdr_ZqGetServerInfo12In), &in,
                            Proc(zqplain_xdr_ZqGetServerInfo12Out), &r->out);
    return r->stat;
}

// Gives the details of the client's latest call, such as re_why for a refusal or the version range
// for a mismatch. Ask before the next call on the same client, which replaces them.
rpc_err ErrorOf(CLIENT *c) {
    rpc_err e = {};
    clnt_geterr(c, &e);
    return e;
}

std::string Text(const ZqValueStruct *v) {
    return v && v->dataType == 4 ? v->ZqValueStruct_u.charVal : "<none>";
}

class ZqtestdTest : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string> &options = {}) {
        ASSERT_TRUE(server_.Start(options)) << server_.error();
    }
    // The server ends cleanly (no sanitizer finding) after every test.
    void TearDown() override {
        int status = server_.Stop();
        // A status of -1 is let pass: the fault and older-protocol tests have already stopped
        // their server themselves by the time this runs.
        if (status != -1) {
            EXPECT_EQ(status, 0);
        }
    }
    TestServer server_;
};

TEST(ZqtestdFaults, ParsesKindsOptionsAndTextToTheEndOfTheLine) {
    std::string error;
    // The text option takes the rest of the line, commas and equals signs included, so it has to
    // come last. Here it yields "a, b=c" and not a further option named b.
    auto f = zqtestd::ParseFault("status,proc=36,count=2,num=8950,type=1,text=a, b=c", &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->kind, zqtestd::FaultKind::Status);
    EXPECT_EQ(f->proc, 36);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(f->num, 8950);
    EXPECT_EQ(f->type, 1);
    EXPECT_EQ(f->text, "a, b=c");
    EXPECT_TRUE(f->Matches(kFast, 36, true));
    EXPECT_FALSE(f->Matches(kFast, 1, true));

    auto t = zqtestd::ParseFault("trace,text=x", &error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->type, 0);

    // The hostile kinds decorate the honest answer; a status may carry a type no server should.
    struct Hostile {
        const char *line;
        zqtestd::FaultKind kind;
    } hostile[] = {
        {"zeros", zqtestd::FaultKind::Zeros},
        {"close", zqtestd::FaultKind::Close},
        {"trickle,ms=5", zqtestd::FaultKind::Trickle},
        {"cut,num=4", zqtestd::FaultKind::Cut},
        {"pad,num=1", zqtestd::FaultKind::Pad},
        {"liecount", zqtestd::FaultKind::LieCount},
        {"reorder", zqtestd::FaultKind::Reorder},
        {"textpolicy", zqtestd::FaultKind::TextPolicy},
        {"proofpad", zqtestd::FaultKind::ProofPad},
        {"deepqual,num=100000", zqtestd::FaultKind::DeepQual},
        {"overannounce,num=3", zqtestd::FaultKind::OverAnnounce},
        {"underannounce,num=3", zqtestd::FaultKind::UnderAnnounce},
        {"plainblob", zqtestd::FaultKind::PlainBlob},
    };
    for (const Hostile &h : hostile) {
        auto p = zqtestd::ParseFault(h.line, &error);
        ASSERT_TRUE(p) << h.line << ": " << error;
        EXPECT_EQ(p->kind, h.kind) << h.line;
        EXPECT_FALSE(p->Replaces()) << h.line;
    }
    // The type is stored as a signed number but sent as an unsigned one, so -1 stands for
    // 0xFFFFFFFF, all 32 bits set.
    auto odd = zqtestd::ParseFault("status,num=5,type=-1,msg=1,text=long", &error);
    ASSERT_TRUE(odd) << error;
    EXPECT_EQ(static_cast<unsigned>(odd->type), 0xFFFFFFFFu);
    EXPECT_EQ(odd->msg, 1);

    // One line for each way to go wrong: an unknown kind, an option without a value, a value that
    // is no number, an unknown option, and a status with nothing else. Each must give no fault and
    // an error text.
    for (const char *bad : {"nonsense", "auth,reason", "auth,proc=x", "auth,colour=1", "status"}) {
        error.clear();
        EXPECT_FALSE(zqtestd::ParseFault(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    error.clear();
    // A comment gives no fault either, but leaves the error empty. Callers need that text to tell
    // a line to skip from a line that is wrong.
    EXPECT_FALSE(zqtestd::ParseFault("  # a comment", &error));
    EXPECT_TRUE(error.empty());

    std::vector<std::string> errors;
    // Four lines give two faults and one error: drop and delay are kept in order, the blank line
    // is skipped without complaint, and "bogus" is reported without stopping the lines after it.
    auto all = zqtestd::ParseFaultLines("drop,count=1\n\nbogus\ndelay,proc=1,ms=20\n", &errors);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].ms, 20);
    EXPECT_EQ(errors.size(), 1u);
    // With count=1, a single strike uses the fault up. It stays in the list but no longer matches
    // a call.
    all[0].fired = 1;
    EXPECT_TRUE(all[0].Spent());
    EXPECT_FALSE(all[0].Matches(kFast, 1, false));
}

// The records the server reads and writes are those the procedure table names for the same
// procedure and version, and it keeps procedures 95 to 97 clear as the table does.
TEST(ZqtestdProcedures, AgreeWithTheProcedureTable) {
    struct Forms {
        bool clear = false;
        unsigned until = 21;
        // One entry per change of records, keyed by the version at which it starts to apply. An
        // entry holds until the next higher key, or until the version in "until".
        std::map<unsigned, std::string> from;  // first version -> "Argument/Result"
    };
    std::map<int, Forms> table;
    std::ifstream f(std::string(ZQ_TEST_DATA) + "/../../schema/procedures.txt");
    ASSERT_TRUE(f);
    for (std::string line; std::getline(f, line);) {
        std::istringstream words(line);
        std::string word, name;
        int number = 0;
        if (!(words >> word) || word != "proc" || !(words >> number >> name)) continue;
        Forms &forms = table[number];
        // The words after the name may come in any order. "clear" sets a flag, "until=17" gives 17
        // once its six leading characters are cut, and "18:A/B" is stored as from[18] = "A/B".
        // Words of another shape are ignored.
        while (words >> word) {
            if (word == "clear") {
                forms.clear = true;
            } else if (word.rfind("until=", 0) == 0) {
                forms.until = static_cast<unsigned>(std::stoul(word.substr(6)));
            } else if (size_t colon = word.find(':'); colon != std::string::npos) {
                forms.from[static_cast<unsigned>(std::stoul(word.substr(0, colon)))] =
                    word.substr(colon + 1);
            }
        }
    }
    ASSERT_FALSE(table.empty());

    FILE *list = popen((std::string(ZQTESTD_PATH) + " --list-procedures").c_str(), "r");
    ASSERT_TRUE(list);
    int served = 0;
    char clear[16], records[256];
    int number;
    unsigned version;
    // The field widths leave room for the terminating zero, 15 of 16 and 255 of 256 characters.
    // The loop ends at the first line that does not give four values, which is normally the end of
    // the output.
    while (fscanf(list, "%d %u %15s %255s", &number, &version, clear, records) == 4) {
        SCOPED_TRACE(std::to_string(number) + " at " + std::to_string(version));
        ++served;
        auto it = table.find(number);
        ASSERT_NE(it, table.end());
        const Forms &forms = it->second;
        EXPECT_EQ(forms.clear, std::string(clear) == "clear");
        EXPECT_LE(version, forms.until);
        // upper_bound finds the first form that starts after this version, so the one before it is
        // in force. With forms at 14 and 18, version 17 finds 18 and steps back to 14. Version 13
        // finds the first entry and has nothing before it.
        auto form = forms.from.upper_bound(version);
        ASSERT_NE(form, forms.from.begin()) << "no stub at this version";
        EXPECT_EQ(std::prev(form)->second, records);
    }
    EXPECT_EQ(pclose(list), 0);
    // Without a lower limit, a server that printed nothing would pass, since the checks above run
    // only for the lines it prints.
    EXPECT_GT(served, 50);
}

TEST_F(ZqtestdTest, ServerInformationAnswersKnownOptionsAndNamesUnknownOnes) {
    Start({"--language", "ja_JP.SJIS", "--xdr-size-limit", "4096", "--unknown-option", "305"});
    for (unsigned prog : {kAdmin, kFast, kList}) {
        Client c = Connect(server_.port(), prog, 21);
        ASSERT_TRUE(c);
        ServerInfoReply r;
        // Six options are asked for. 305 is made unknown by the command line and 999 is unknown
        // anyway, so four values and two statuses are expected, the statuses in the order asked.
        AskServerInfo(c.get(), 36, {23, 55, 4, 246, 305, 999}, &r);
        ASSERT_EQ(r.stat, RPC_SUCCESS);
        EXPECT_EQ(Text(r.Find(23)), "ZQTESTD-SERVER-ID");
        EXPECT_EQ(Text(r.Find(55)), "ja_JP.SJIS");
        EXPECT_EQ(Text(r.Find(4)), "9.1.00");
        ASSERT_TRUE(r.Find(246));
        EXPECT_EQ(r.Find(246)->ZqValueStruct_u.intVal, 4096);
        EXPECT_EQ(r.out.serverInfoList.ZqServerInfoList_len, 4u);
        ASSERT_EQ(r.out.status.ZqStatusList6_len, 2u);
        EXPECT_EQ(r.out.status.ZqStatusList6_val[0].messageNum, 123);
        EXPECT_STREQ(r.out.status.ZqStatusList6_val[0].appendedText, "305");
        EXPECT_STREQ(r.out.status.ZqStatusList6_val[1].appendedText, "999");
        EXPECT_EQ(r.out.control.cacheId, 1);
        EXPECT_STREQ(r.out.control.user, "Demo");
    }
}

TEST_F(ZqtestdTest, EncryptionInformationGivesPolicyKeyAndAlgorithms) {
    Start({"--encrypt-policy", "1"});
    Client c = Connect(server_.port(), kFast, 21);
    ServerInfoReply r;
    AskServerInfo(c.get(), 97, {133, 129, 132, 168}, &r);
    ASSERT_EQ(r.stat, RPC_SUCCESS);
    ASSERT_EQ(r.out.serverInfoList.ZqServerInfoList_len, 4u);
    EXPECT_EQ(r.out.serverInfoList.ZqServerInfoList_val[0].operation, 133u);
    EXPECT_EQ(r.Find(133)->ZqValueStruct_u.intVal, 1);
    ASSERT_EQ(r.Find(129)->dataType, 9u);
    EXPECT_EQ(r.Find(129)->ZqValueStruct_u.byteListVal->bytes.bytes_len, 84u);  // 672 bits
    EXPECT_EQ(r.Find(132)->ZqValueStruct_u.intVal, ZQ_DATA_ALG_DES);
    EXPECT_EQ(r.Find(168)->ZqValueStruct_u.intVal, ZQ_PK_ALG_RSA_512);
}

TEST_F(ZqtestdTest, KeyExchangeThenEncryptedCallsRoundTrip) {
    Start();
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));
    // One exchange serves many calls: the session and both keys are used again unchanged, and the
    // log must show three encrypted calls but a single procedure 95.
    for (int i = 0; i < 3; ++i) {
        ServerInfoReply r;
        ASSERT_EQ(EncryptedServerInfo(c.get(), keys, {23, 55}, &r), RPC_SUCCESS);
        EXPECT_EQ(Text(r.Find(23)), "ZQTESTD-SERVER-ID");
        EXPECT_EQ(Text(r.Find(55)), "en_US.UTF-8");
    }
    EXPECT_EQ(server_.CountCalls({"proc=36 enc=1", " ok"}), 3);
    EXPECT_EQ(server_.CountCalls({"proc=95 enc=0"}), 1);

    // The key exchange procedures never travel encrypted.
    ServerInfoReply r;
    ZqGetServerInfo12In in = {};
    Control control;
    control.Fill(&in.control);
    // The call carries good keys and a good argument, so the refusal can only be about the
    // procedure. It comes back as unavailable, not as a rejected credential.
    EXPECT_EQ(EncryptedCall(c.get(), keys, 97, Proc(zqplain_xdr_ZqGetServerInfo12In), &in,
                            Proc(zqplain_xdr_ZqGetServerInfo12Out), &r.out),
              RPC_PROCUNAVAIL);
}

TEST_F(ZqtestdTest, UnknownSessionOrWrongKeysAreRefusedAsRejectedCredentials) {
    Start();
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));

    ServerInfoReply r1;
    int saved = keys.sessionId;
    // This server has handed out a single session so far, so a number 77 higher belongs to nobody.
    keys.sessionId = saved + 77;
    EXPECT_EQ(EncryptedServerInfo(c.get(), keys, {23}, &r1), RPC_AUTHERROR);
    EXPECT_EQ(ErrorOf(c.get()).re_why, AUTH_REJECTEDCRED);

    // The client's key in the server's place: the MAC does not verify.
    keys.sessionId = saved;
    // Only the buffer pointers change places, so each buffer still has one owner. They are swapped
    // back after the call; otherwise the next refusal could come from the wrong keys and not from
    // the forgotten ones.
    std::swap(keys.cnt.keys, keys.svr.keys);
    ServerInfoReply r2;
    EXPECT_EQ(EncryptedServerInfo(c.get(), keys, {23}, &r2), RPC_AUTHERROR);
    EXPECT_EQ(ErrorOf(c.get()).re_why, AUTH_REJECTEDCRED);
    std::swap(keys.cnt.keys, keys.svr.keys);

    // Forgotten keys need a new exchange, after which calls go through again.
    server_.SetControl("forgetkeys,count=1\n");
    ServerInfoReply r3;
    EXPECT_EQ(EncryptedServerInfo(c.get(), keys, {23}, &r3), RPC_AUTHERROR);
    // The new exchange gets an object of its own, because the first one still owns the buffers of
    // the old keys.
    ClientKeys again;
    ASSERT_TRUE(KeyExchange(c.get(), &again));
    ServerInfoReply r4;
    EXPECT_EQ(EncryptedServerInfo(c.get(), again, {23}, &r4), RPC_SUCCESS);
}

TEST_F(ZqtestdTest, OtherVersionsAndMissingProgramsAreRefused) {
    Start({"--version", "19", "--refuse-program", "390635", "--private-program", "390680"});
    {
        Client c = Connect(server_.port(), kFast, 21);
        ServerInfoReply r;
        AskServerInfo(c.get(), 36, {23}, &r);
        EXPECT_EQ(r.stat, RPC_PROGVERSMISMATCH);
        rpc_err e = ErrorOf(c.get());
        // The refusal names the range of versions served. This server speaks one version, so both
        // ends are 19.
        EXPECT_EQ(e.re_vers.low, 19u);
        EXPECT_EQ(e.re_vers.high, 19u);
    }
    for (unsigned prog : {kFast, 390680u}) {
        Client c = Connect(server_.port(), prog, 19);
        ServerInfoReply r;
        AskServerInfo(c.get(), 36, {23}, &r);
        EXPECT_EQ(r.stat, RPC_SUCCESS) << prog;
    }
    {
        // The client asks at version 19, which this server does speak, so the answer is about the
        // missing program and cannot be a version mismatch.
        Client c = Connect(server_.port(), kList, 19);
        ServerInfoReply r;
        AskServerInfo(c.get(), 36, {23}, &r);
        EXPECT_EQ(r.stat, RPC_PROGUNAVAIL);
    }
}

// Each fault strikes once (count=1) and the next call is served normally; from the control file
// and from the command line.
struct FaultCase {
    // One row of the table below. The spec is completed by the test, so it names neither procedure
    // nor count. The timeout is in seconds.
    const char *spec;
    clnt_stat expected;
    int authWhy;     // for RPC_AUTHERROR
    bool reconnect;  // the connection is gone afterwards
    int clientTimeout;
};

class ZqtestdFaultTest : public ZqtestdTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ZqtestdFaultTest, StrikesTheNamedCallOnceThenServes) {
    const FaultCase &fc = GetParam();
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "control file" : "command line");
        // Gives, for example, "auth,reason=1,proc=36,count=1". The same text serves as a line of
        // the control file and as the value of the --fault option.
        std::string spec = std::string(fc.spec) + ",proc=36,count=1";
        if (fromFile) {
            Start();
            server_.SetControl(spec + "\n");
        } else {
            Start({"--fault", spec});
        }
        Client c = Connect(server_.port(), kFast, 21, fc.clientTimeout);
        ServerInfoReply other;
        AskServerInfo(c.get(), 97, {133}, &other);  // another procedure passes untouched
        EXPECT_EQ(other.stat, RPC_SUCCESS);
        ServerInfoReply r1;
        AskServerInfo(c.get(), 36, {23}, &r1);
        EXPECT_EQ(r1.stat, fc.expected);
        if (fc.expected == RPC_AUTHERROR) {
            EXPECT_EQ(ErrorOf(c.get()).re_why, fc.authWhy);
        }
        // The assignment destroys the old client and opens a new connection. After a drop or a
        // timeout the old one cannot be relied on for the second call.
        if (fc.reconnect) c = Connect(server_.port(), kFast, 21);
        ServerInfoReply r2;
        AskServerInfo(c.get(), 36, {23}, &r2);
        EXPECT_EQ(r2.stat, RPC_SUCCESS);
        // Procedure 36 was called twice, yet only one logged line may name a fault: the second
        // call has to be served untouched.
        EXPECT_EQ(server_.CountCalls({"proc=36", "fault="}), 1);
        EXPECT_EQ(server_.Stop(), 0);
        // Each round runs a server of its own, and its log and control file are removed so that
        // the next round starts without them.
        unlink(server_.LogPath().c_str());
        unlink(server_.ControlPath().c_str());
    }
}

// A bare auth is expected to give AUTH_REJECTEDCRED, while reason=N passes N through. The dropped
// connection shows as RPC_CANTRECV. The withheld reply can only end in the client's timeout, so
// that case sets it to 1 second to keep the test short.
INSTANTIATE_TEST_SUITE_P(
    Faults, ZqtestdFaultTest,
    ::testing::Values(FaultCase{"auth", RPC_AUTHERROR, AUTH_REJECTEDCRED, false, 5},
                      FaultCase{"auth,reason=1", RPC_AUTHERROR, AUTH_BADCRED, false, 5},
                      FaultCase{"auth,reason=5", RPC_AUTHERROR, 5, false, 5},
                      FaultCase{"noprog", RPC_PROGUNAVAIL, 0, false, 5},
                      FaultCase{"progvers", RPC_PROGVERSMISMATCH, 0, false, 5},
                      FaultCase{"drop", RPC_CANTRECV, 0, true, 5},
                      FaultCase{"noreply", RPC_TIMEDOUT, 0, true, 1}));

TEST_F(ZqtestdTest, InjectedStatusAndWorkflowTraceJoinTheReplyOfClearAndEncryptedCalls) {
    // Neither fault has a count, so both strike the clear and the encrypted call. The one from the
    // command line comes first in the status list and the one from the control file second.
    Start({"--fault", "status,proc=36,num=8950,type=1,text=look, here"});
    server_.SetControl("trace,proc=36,text=<FLTR> filter trace\n");
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));
    for (bool encrypted : {false, true}) {
        ServerInfoReply r;
        if (encrypted) {
            EncryptedServerInfo(c.get(), keys, {23}, &r);
        } else {
            AskServerInfo(c.get(), 36, {23}, &r);
        }
        ASSERT_EQ(r.stat, RPC_SUCCESS);
        ASSERT_EQ(r.out.status.ZqStatusList6_len, 2u);
        const ZqStatusStruct6 &s = r.out.status.ZqStatusList6_val[0];
        EXPECT_EQ(s.messageType, 1u);
        EXPECT_EQ(s.messageNum, 8950);
        EXPECT_STREQ(s.appendedText, "look, here");
        const ZqStatusStruct6 &t = r.out.status.ZqStatusList6_val[1];
        EXPECT_EQ(t.messageType, 0u);
        // A trace needs no number in its line: it arrives as type 0 with number 8914. Its text is
        // in messageText, whereas the injected status above carries its text in appendedText.
        EXPECT_EQ(t.messageNum, 8914);
        EXPECT_STREQ(t.messageText, "<FLTR> filter trace");
        EXPECT_STREQ(t.appendedText, "");
        EXPECT_EQ(Text(r.Find(23)), "ZQTESTD-SERVER-ID");
    }
}

TEST_F(ZqtestdTest, DelayedAnswersArriveLateOrAfterTheClientGaveUp) {
    Start();
    // The delays add up. The first call meets both and takes 300 + 1500 ms, within the patient
    // client's 5 seconds. That uses up the first fault and leaves the second with one strike,
    // enough to outlast the hasty client's 1 second.
    server_.SetControl("delay,proc=36,count=1,ms=300\ndelay,proc=36,count=2,ms=1500\n");
    Client patient = Connect(server_.port(), kFast, 21, 5);
    ServerInfoReply late;
    AskServerInfo(patient.get(), 36, {23}, &late);  // both delays: 1.8 s
    EXPECT_EQ(late.stat, RPC_SUCCESS);
    Client hasty = Connect(server_.port(), kFast, 21, 1);
    ServerInfoReply given_up;
    AskServerInfo(hasty.get(), 36, {23}, &given_up);  // the second delay alone: 1.5 s
    EXPECT_EQ(given_up.stat, RPC_TIMEDOUT);
    ServerInfoReply on_time;
    // Both counts are used up by now, and the first connection is answered again although another
    // client gave up in between.
    AskServerInfo(patient.get(), 36, {23}, &on_time);
    EXPECT_EQ(on_time.stat, RPC_SUCCESS);
}

TEST_F(ZqtestdTest, APasswordThatDoesNotDecryptToTheServersOneIsRefused) {
    const std::string hex = "00112233445566778899aabbccddeeff0123456789abcdef";
    std::vector<unsigned char> keyBytes;
    // Two digits make one byte, so the 48 digits become a key of 24 bytes.
    for (size_t i = 0; i < hex.size(); i += 2) {
        keyBytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    Start({"--password-key", hex, "--password", "s3cret"});
    LoadEncryptionStaticFunctions();
    ZQBufStruct key = {static_cast<ZQULong32>(keyBytes.size()), keyBytes.data()};
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));  // the exchange itself is never refused
    for (const char *password : {"s3cret", "wrong", ""}) {
        SCOPED_TRACE(password);
        char cipher[ZQ_ENCRYPTED_PASSWORD_LEN + 1] = {};
        ASSERT_EQ(EncryptCharPasswordEx(password, &key, cipher), 0);
        ZqGetServerInfo12In in = {};
        FillControl(&in.control);
        // Has to follow FillControl, which points the password at the empty text. The record
        // borrows the cipher buffer, so that must live until the call is over.
        in.control.password = cipher;
        u_int options[] = {23};
        in.requestList = {1, options};
        ServerInfoReply r;
        ASSERT_EQ(EncryptedCall(c.get(), keys, 36, Proc(zqplain_xdr_ZqGetServerInfo12In), &in,
                                Proc(zqplain_xdr_ZqGetServerInfo12Out), &r.out),
                  RPC_SUCCESS);
        if (std::string(password) == "s3cret") {
            EXPECT_EQ(Text(r.Find(23)), "ZQTESTD-SERVER-ID");
            EXPECT_EQ(r.out.status.ZqStatusList6_len, 0u);
        } else {
            // A refused password is not an RPC failure. The call succeeds and the refusal travels
            // inside the reply: no values and a single status with number 623. The empty password
            // is refused just like the wrong one.
            EXPECT_EQ(r.out.serverInfoList.ZqServerInfoList_len, 0u);
            ASSERT_EQ(r.out.status.ZqStatusList6_len, 1u);
            EXPECT_EQ(r.out.status.ZqStatusList6_val[0].messageNum, 623);
            // A text of the server's own, as a server sends it.
            EXPECT_STRNE(r.out.status.ZqStatusList6_val[0].messageText, "");
        }
        EXPECT_STREQ(r.out.control.password, "");  // never sent back
    }
    EXPECT_EQ(server_.CountCalls({"proc=36", "refused=password"}), 2);
}

// A server started by a go-between process, with a pipe as its output: the go-between starts
// it from its main thread or from a thread that ends once the server is ready, tells the test the
// server's pid, and waits to be killed.
class GoBetween {
  public:
    // Two pipes join the three processes: one becomes the server's standard output, the other
    // brings its pid to the test. The constructor returns only when the pid has arrived, or when
    // the go-between has ended without sending one.
    explicit GoBetween(bool fromThread) {
        int out[2], pid[2];
        char dir[] = "/tmp/zqtestd-go.XXXXXX";
        if (!mkdtemp(dir)) return;
        portFile_ = std::string(dir) + "/port";
        // Close-on-exec makes the server lose the original pipe ends when it is started. It keeps
        // just the copy on its standard output, since dup2 does not carry the flag over.
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(pid, O_CLOEXEC) != 0) return;
        starter_ = fork();
        if (starter_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            pid_t server = -1;
            if (fromThread)
                std::thread([&] { server = StartServer(); }).join();
            else
                server = StartServer();
            // Written only after StartServer has returned and, in the thread case, after the
            // thread has been joined. The test's read below therefore also waits for both.
            if (write(pid[1], &server, sizeof server) != sizeof server) _exit(1);
            // Stays alive as the server's owner until it is killed. _exit is used so that the
            // forked copy of the test program does not run the test program's exit handlers.
            pause();
            _exit(0);
        }
        // The test must give up its own write ends. Holding them would keep the output pipe from
        // ever reaching its end, and would block the pid read if the go-between died early.
        close(out[1]);
        close(pid[1]);
        out_ = out[0];
        if (read(pid[0], &server_, sizeof server_) != static_cast<ssize_t>(sizeof server_))
            server_ = -1;
        close(pid[0]);
    }
    ~GoBetween() {
        KillStarter();
        // A server whose output was seen to end is not signalled, since its pid may belong to
        // another process by then. The test for a positive pid matters too: kill with -1 would
        // signal every process the user may reach.
        if (!ended_ && server_ > 0) kill(server_, SIGKILL);
        if (out_ >= 0) close(out_);
        if (portFile_.empty()) return;
        unlink(portFile_.c_str());
        rmdir(portFile_.substr(0, portFile_.rfind('/')).c_str());
    }
    // The first line the server printed.
    std::string FirstLine() {
        // Reads until a newline is in. The text may hold more than the first line if more arrived
        // together, and may be partial or empty if the pipe ended or was silent for ten seconds.
        std::string got;
        while (got.find('\n') == std::string::npos && ReadSome(&got) > 0) {
        }
        return got;
    }
    void KillStarter() {
        if (starter_ <= 0) return;
        // SIGKILL cannot be caught, so the go-between has no chance to stop the server on its way
        // out; the server has to notice by itself. Setting starter_ to -1 makes the destructor's
        // second call do nothing.
        kill(starter_, SIGKILL);
        waitpid(starter_, nullptr, 0);
        starter_ = -1;
    }
    // Whether the server's output reaches its end (no writer is left) within a few seconds.
    bool OutputEnds() {
        std::string rest;
        ssize_t n = 1;
        // Leftover output is read and thrown away until a read returns 0, the end of the pipe.
        // Silence for ten seconds gives -1 and also ends the loop, but counts as a server that is
        // still running. Call it after KillStarter, as the go-between holds the pipe open too.
        for (int i = 0; i < 100 && n > 0; ++i) n = ReadSome(&rest);
        ended_ = n == 0;
        return ended_;
    }

  private:
    // Returns once the server has written its port file (or after ten seconds).
    pid_t StartServer() const {
        pid_t server = fork();
        if (server == 0) {
            execl(ZQTESTD_PATH, ZQTESTD_PATH, "--port", "0", "--port-file", portFile_.c_str(),
                  static_cast<char *>(nullptr));
            // If the program cannot be started, the port file never appears, and the caller
            // returns after the full wait below.
            _exit(127);
        }
        // Looks up to 1000 times with 10 ms between, ten seconds in all. The pid is returned even
        // if the file never came, so the destructor can still kill the process.
        for (int i = 0; i < 1000 && access(portFile_.c_str(), F_OK) != 0; ++i) usleep(10 * 1000);
        return server;
    }
    // What the pipe gives within ten seconds: the bytes read, 0 at its end, -1 for nothing.
    ssize_t ReadSome(std::string *got) {
        pollfd p = {out_, POLLIN, 0};
        // A timeout gives 0 and a failure gives -1; both are reported as -1. The end of the pipe
        // also counts as ready, and the read after it then returns 0.
        if (poll(&p, 1, 10000) != 1) return -1;
        char buf[256];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n > 0) got->append(buf, static_cast<size_t>(n));
        return n;
    }
    std::string portFile_;
    pid_t starter_ = -1, server_ = -1;
    int out_ = -1;
    bool ended_ = false;
};

// A server whose starter is killed ends too, and so lets go of the output it shares with the
// test that started it (a run would otherwise wait on the pipe the orphan holds open).
TEST(ZqtestdStartUp, EndsWhenTheProcessThatStartedItIsKilled) {
    GoBetween go(false);
    std::string line = go.FirstLine();
    // A search allowed to start only at position 0 tests for a prefix, so the port number after it
    // may be anything.
    EXPECT_EQ(line.rfind("ZQTESTD PORT ", 0), 0u) << line;
    go.KillStarter();
    EXPECT_TRUE(go.OutputEnds()) << "the server outlived its starter";
}

// The thread that started the server may end long before the process that owns it: the server
// serves on, and still ends with that process.
TEST(ZqtestdStartUp, OutlivesTheThreadThatStartedIt) {
    GoBetween go(true);  // the pid arrives after the thread has ended
    std::string line = go.FirstLine();
    unsigned port = 0;
    ASSERT_EQ(sscanf(line.c_str(), "ZQTESTD PORT %u", &port), 1) << line;
    usleep(600 * 1000);  // a stop on the thread's end would have come by now
    Client c = Connect(port, kFast, 21);
    ASSERT_TRUE(c) << "the server ended with the thread";
    ServerInfoReply r;
    AskServerInfo(c.get(), 36, {23}, &r);
    EXPECT_EQ(r.stat, RPC_SUCCESS);
    EXPECT_EQ(Text(r.Find(23)), "ZQTESTD-SERVER-ID");
    c.reset();
    go.KillStarter();
    EXPECT_TRUE(go.OutputEnds()) << "the server outlived its starter";
}

// A shell script waits for the port file (the manual's recipe): it holds the announced port by the
// time the port line is printed, in a server that serves and in one that accepts nothing alike.
TEST(ZqtestdStartUp, WritesThePortFileBeforeThePortLineInEveryMode) {
    const std::vector<std::vector<std::string>> modes = {{}, {"--no-accept", "1"}};
    for (const std::vector<std::string> &mode : modes) {
        SCOPED_TRACE(mode.empty() ? "serving" : "accepting nothing");
        char dir[] = "/tmp/zqtestd-portfile.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        std::string path = std::string(dir) + "/port";
        std::vector<std::string> options = mode;
        options.insert(options.end(), {"--port-file", path});
        TestServer server;
        ASSERT_TRUE(server.Start(options)) << server.error();
        // Read straight after Start with no retry, so a file written later than the port line
        // could be found missing or empty here.
        std::ifstream file(path);
        std::string text;
        std::getline(file, text);
        EXPECT_EQ(text, server.PortText());
        EXPECT_EQ(server.Stop(), 0);
        unlink(path.c_str());
        rmdir(dir);
    }
}

TEST_F(ZqtestdTest, DamagedAnswersFailToUnpackOnTheClient) {
    Start();
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));
    struct Case {
        const char *fault;
        bool encrypted;
        clnt_stat expected;
        // Compared for the encrypted cases only. In the clear case the RPC library itself fails to
        // decode the reply and there is no unpacking step to give a code.
        int unpackRc;
    } cases[] = {
        {"badmac", true, RPC_CANTDECODERES, ZQ_ERROR_DATA_NOT_VERIFIED},
        {"shortreply", true, RPC_CANTDECODERES, ZQ_ERROR_XDR_ENCODE},
        {"shortreply", false, RPC_CANTDECODERES, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.fault) + (k.encrypted ? " encrypted" : " clear"));
        // A changed control file starts its faults afresh; the case number makes each differ.
        server_.SetControl("# " + std::to_string(&k - cases) + "\n" + k.fault +
                           ",proc=36,count=1\n");
        ZqGetServerInfo12In in = {};
        FillControl(&in.control);
        u_int options[] = {23};
        in.requestList = {1, options};
        ServerInfoReply r;
        if (k.encrypted) {
            int rc = 0;
            EXPECT_EQ(EncryptedCall(c.get(), keys, 36, Proc(zqplain_xdr_ZqGetServerInfo12In), &in,
                                    Proc(zqplain_xdr_ZqGetServerInfo12Out), &r.out, &rc),
                      k.expected);
            EXPECT_EQ(rc, k.unpackRc);
        } else {
            EXPECT_EQ(CallForm(c.get(), 36, &in, &r.out), k.expected);
        }
        ServerInfoReply after;  // the connection still serves
        // Uses the keys from before the loop, so it shows that neither the connection nor the
        // session was lost through the damaged answer.
        EXPECT_EQ(EncryptedServerInfo(c.get(), keys, {23}, &after), RPC_SUCCESS);
    }
}

TEST_F(ZqtestdTest, RequiredEncryptionRefusesClearCallsButNotTheKeyExchange) {
    Start({"--encrypt-policy", "1"});
    Client c = Connect(server_.port(), kFast, 21);
    ServerInfoReply clear;
    AskServerInfo(c.get(), 36, {23}, &clear);
    EXPECT_EQ(clear.stat, RPC_AUTHERROR);
    // The reason tells the client what to do: AUTH_TOOWEAK asks for encryption, while the rejected
    // credentials seen elsewhere ask for new keys.
    EXPECT_EQ(ErrorOf(c.get()).re_why, AUTH_TOOWEAK);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));
    ServerInfoReply r;
    EXPECT_EQ(EncryptedServerInfo(c.get(), keys, {23}, &r), RPC_SUCCESS);
}

// Owns the decoded reply of a begin call, in the version 18 form. The handle is a counted run of
// bytes without a terminator, which is why Handle() builds its string from the length.
struct TransactionReply {
    ZqBeginTransaction18Out out = {};
    ~TransactionReply() { xdr_free(Proc(zqplain_xdr_ZqBeginTransaction18Out), &out); }
    std::string Handle() const {
        return std::string(out.dbTransactionHandle.dbTransactionHandle_val,
                           out.dbTransactionHandle.dbTransactionHandle_len);
    }
};

// An empty control begins a new transaction; one with property 60037 set to a handle joins that
// transaction. The control is taken by value, so its texts live through the call.
clnt_stat Begin(CLIENT *c, Control control, TransactionReply *r) {
    ZqControlOnly14In in = {};
    control.Fill(&in.control);
    timeval tv = {25, 0};
    return clnt_call(c, 172, Proc(zqplain_xdr_ZqControlOnly14In), reinterpret_cast<char *>(&in),
                     Proc(zqplain_xdr_ZqBeginTransaction18Out), reinterpret_cast<char *>(&r->out),
                     tv);
}

// Returns the number of the first status, 0 when the server sent none, and -1 when the call itself
// failed. An empty handle leaves the property out altogether, so the server sees a request that
// names no transaction.
int End(CLIENT *c, const std::string &handle) {
    ZqEndTransaction14In in = {};
    Control control;
    if (!handle.empty()) control.props = {{60037, handle}};
    control.Fill(&in.control);
    in.transactionOperation = 1;
    ZqStatusOnly12Out out = {};
    timeval tv = {25, 0};
    if (clnt_call(c, 173, Proc(zqplain_xdr_ZqEndTransaction14In), reinterpret_cast<char *>(&in),
                  Proc(zqplain_xdr_ZqStatusOnly12Out), reinterpret_cast<char *>(&out),
                  tv) != RPC_SUCCESS) {
        return -1;
    }
    int num = out.status.ZqStatusList6_len ? out.status.ZqStatusList6_val[0].messageNum : 0;
    xdr_free(Proc(zqplain_xdr_ZqStatusOnly12Out), &out);
    return num;
}

TEST_F(ZqtestdTest, TransactionsBeginJoinAndEnd) {
    Start();
    Client a = Connect(server_.port(), kFast, 21);
    Client b = Connect(server_.port(), kFast, 21);
    TransactionReply first;
    ASSERT_EQ(Begin(a.get(), {}, &first), RPC_SUCCESS);
    std::string handle = first.Handle();
    EXPECT_FALSE(handle.empty());

    // Another connection that names the handle joins the same transaction.
    Control joining;
    joining.props = {{60037, handle}};
    TransactionReply joined;
    ASSERT_EQ(Begin(b.get(), joining, &joined), RPC_SUCCESS);
    EXPECT_EQ(joined.Handle(), handle);
    // Two begin calls were made, but only the joining one named the handle in its request, so one
    // line is expected.
    EXPECT_EQ(server_.CountCalls({"proc=172", "txn=" + handle}), 1);

    // Ending on one connection ends the transaction for both. The second connection had joined it,
    // yet its own end is answered with 9906, the same as an end that names no handle.
    EXPECT_EQ(End(a.get(), handle), 0);
    EXPECT_EQ(End(b.get(), handle), 9906);  // already ended
    EXPECT_EQ(End(b.get(), ""), 9906);

    server_.SetControl("emptyhandle,count=1\n");
    TransactionReply empty;
    ASSERT_EQ(Begin(a.get(), {}, &empty), RPC_SUCCESS);
    EXPECT_EQ(empty.out.dbTransactionHandle.dbTransactionHandle_len, 0u);
}

// Before version 18 the server keeps no transactions: procedures 172 and 173 (version 14's
// records) are answered from the samples like every procedure it does not serve itself, their
// arguments logged; no handle of the store is made or asked for.
TEST_F(ZqtestdTest, TransactionsBefore18AreAnsweredFromTheSamples) {
    Start({"--version", "17"});
    Client c = Connect(server_.port(), kFast, 17);
    ZqControlOnly14In in = {};
    Control control;
    control.Fill(&in.control);
    ZqBeginTransaction14Out out = {};
    timeval tv = {25, 0};
    ASSERT_EQ(
        clnt_call(c.get(), 172, Proc(zqplain_xdr_ZqControlOnly14In), reinterpret_cast<char *>(&in),
                  Proc(zqplain_xdr_ZqBeginTransaction14Out), reinterpret_cast<char *>(&out), tv),
        RPC_SUCCESS);
    // Both strings are built with a length because the handle contains a zero byte. Without the 3,
    // the expected text would stop at "ab" and the comparison would fail.
    EXPECT_EQ(std::string(out.dbTransactionHandle.dbTransactionHandle_val,
                          out.dbTransactionHandle.dbTransactionHandle_len),
              std::string("ab\0", 3));  // the sample's bytes, not "zqtestd-txn-1"
    xdr_free(Proc(zqplain_xdr_ZqBeginTransaction14Out), &out);
    // No open handle is looked for (a served end would answer 9906).
    EXPECT_NE(End(c.get(), "zqtestd-txn-1"), 9906);
    // A logged argument marks a procedure answered from the samples, so these two lines show that
    // neither call reached the server's own transactions.
    EXPECT_EQ(server_.CountCalls({"argument of procedure 172: "}), 1);
    EXPECT_EQ(server_.CountCalls({"argument of procedure 173: "}), 1);
}

TEST_F(ZqtestdTest, EntriesAreStoredAndReadBackOverAnEncryptedConnection) {
    Start();
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));

    char schema[] = "Sample Form";
    char text[] = "a value of eight";
    ZqFieldValueStruct fields[2] = {};
    fields[0].fieldId = 8;
    fields[0].value.dataType = 4;
    fields[0].value.ZqValueStruct_u.charVal = text;
    fields[1].fieldId = 536870913;
    fields[1].value.dataType = 2;
    fields[1].value.ZqValueStruct_u.intVal = -42;
    ZqCreateEntry12In cin = {};
    Control control;
    control.Fill(&cin.control);
    cin.schema = schema;
    cin.fieldList = {2, fields};
    ZqCreateEntry12Out cout = {};
    ASSERT_EQ(EncryptedCall(c.get(), keys, 3, Proc(zqplain_xdr_ZqCreateEntry12In), &cin,
                            Proc(zqplain_xdr_ZqCreateEntry12Out), &cout),
              RPC_SUCCESS);
    // The id is a fixed array that need not end in a zero, so the length is limited to the array's
    // size.
    std::string id(cout.entryId, strnlen(cout.entryId, sizeof cout.entryId));
    EXPECT_EQ(id.size(), 15u);
    xdr_free(Proc(zqplain_xdr_ZqCreateEntry12Out), &cout);

    // Reads back the new entry first and then an id of the same length that was never created.
    for (std::string ask : {id, std::string("000000000009999")}) {
        ZqEntryIdType entryId = {};
        memcpy(entryId, ask.c_str(), ask.size());
        ZqGetEntry12In gin = {};
        control.Fill(&gin.control);
        gin.schema = schema;
        gin.entryId = {1, &entryId};
        gin.mask = 1;
        ZqGetEntry12Out gout = {};
        ASSERT_EQ(EncryptedCall(c.get(), keys, 1, Proc(zqplain_xdr_ZqGetEntry12In), &gin,
                                Proc(zqplain_xdr_ZqGetEntry12Out), &gout),
                  RPC_SUCCESS);
        if (ask == id) {
            // In field-id order, with the entry id the server gave in field 1.
            ASSERT_EQ(gout.fieldList.ZqFieldValueList_len, 3u);
            EXPECT_EQ(gout.fieldList.ZqFieldValueList_val[0].fieldId, 1u);
            EXPECT_EQ(gout.fieldList.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal, id);
            EXPECT_STREQ(gout.fieldList.ZqFieldValueList_val[1].value.ZqValueStruct_u.charVal,
                         text);
            EXPECT_EQ(gout.fieldList.ZqFieldValueList_val[2].value.ZqValueStruct_u.intVal, -42);
            EXPECT_EQ(gout.status.ZqStatusList6_len, 0u);
        } else {
            // A missing entry is answered with a successful call, no fields and status 302, so the
            // RPC status alone does not tell a found entry from a missing one.
            EXPECT_EQ(gout.fieldList.ZqFieldValueList_len, 0u);
            ASSERT_EQ(gout.status.ZqStatusList6_len, 1u);
            EXPECT_EQ(gout.status.ZqStatusList6_val[0].messageNum, 302);
        }
        xdr_free(Proc(zqplain_xdr_ZqGetEntry12Out), &gout);
    }
}

TEST_F(ZqtestdTest, ReleaseOfTheCurrentUserAndImpersonationAreLogged) {
    Start();
    Client c = Connect(server_.port(), kAdmin, 21);
    ZqReleaseCurrentUser12In in = {};
    Control control;
    control.user = "Admin";
    // The impersonated name is put second on purpose of order: property 1 carries it, and the log
    // must show it although property 2 comes first in the list.
    control.props = {{2, "machine-id"}, {1, "Someone Else"}};
    control.Fill(&in.control);
    strcpy(in.userName, "Admin");
    ZqStatusOnly12Out out = {};
    timeval tv = {25, 0};
    ASSERT_EQ(clnt_call(c.get(), 47, Proc(zqplain_xdr_ZqReleaseCurrentUser12In),
                        reinterpret_cast<char *>(&in), Proc(zqplain_xdr_ZqStatusOnly12Out),
                        reinterpret_cast<char *>(&out), tv),
              RPC_SUCCESS);
    EXPECT_EQ(out.status.ZqStatusList6_len, 0u);
    xdr_free(Proc(zqplain_xdr_ZqStatusOnly12Out), &out);
    EXPECT_EQ(server_.CountCalls({"prog=390600", "proc=47", "user=Admin imp=Someone Else"}), 1);
}

TEST_F(ZqtestdTest, LongRepliesTravelInSmallRecordFragments) {
    // At 128 a piece, 5000 characters need at least 40 pieces, so the client has to put many
    // fragments together before the MAC can match.
    std::string language(5000, 'x');
    Start({"--chunk", "128", "--language", language});
    Client c = Connect(server_.port(), kFast, 21);
    ClientKeys keys;
    ASSERT_TRUE(KeyExchange(c.get(), &keys));
    ServerInfoReply r;
    ASSERT_EQ(EncryptedServerInfo(c.get(), keys, {55}, &r), RPC_SUCCESS);
    EXPECT_EQ(Text(r.Find(55)), language);
}

TEST_F(ZqtestdTest, SeveralClientsOnSeveralThreadsAtOnce) {
    Start();
    constexpr int kThreads = 6, kCalls = 25;
    // One slot per thread, so the threads count without a lock. Distinct elements of a vector of
    // int may be written at the same time, which would not hold for a vector of bool.
    std::vector<int> ok(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run. The rest outlives the threads, which are joined before the test ends.
        threads.emplace_back([&, t] {
            Client c = Connect(server_.port(), t % 2 ? kFast : kList, 21);
            ClientKeys keys;
            // A failed connection or exchange leaves this thread's count at 0, and the check after
            // the joins reports it.
            if (!c || !KeyExchange(c.get(), &keys)) return;
            for (int i = 0; i < kCalls; ++i) {
                ServerInfoReply r;
                Control control;
                control.user = "user" + std::to_string(t);
                // Each thread sends its own user name and expects it back, so a reply that reached
                // the wrong client would not be counted.
                if (EncryptedServerInfo(c.get(), keys, {23}, &r, control) == RPC_SUCCESS &&
                    r.out.control.user == control.user) {
                    ++ok[t];
                }
            }
        });
    }
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ok[t], kCalls) << t;
}

// Below protocol 12 the control record has its older layouts; the server reads and answers them,
// encrypted as well, and serves nothing it has no records of for that version.
template <typename InfoIn, typename InfoOut, typename BeginIn, typename BeginOut, typename FinalIn,
          typename FinalOut>
void CheckOlderForm(TestServer &server, unsigned version) {
    // Runs one older version from start to stop: the exchange, an encrypted call and a refused
    // one. The six record types must be the ones the given version uses. The server is started and
    // stopped here, so a second version can follow on the same object.
    SCOPED_TRACE(version);
    ASSERT_TRUE(server.Start({"--version", std::to_string(version)})) << server.error();
    Client c = Connect(server.port(), kFast, version);
    ClientKeys keys;
    // The extra parentheses are needed because the macro would otherwise take the commas between
    // the template arguments as separators of its own.
    ASSERT_TRUE(
        (KeyExchangeForm<InfoIn, InfoOut, BeginIn, BeginOut, FinalIn, FinalOut>(c.get(), &keys)));
    InfoIn in = {};
    FillControl(&in.control);
    u_int options[] = {23};
    in.requestList = {1, options};
    InfoOut out = {};
    ASSERT_EQ(EncryptedCall(c.get(), keys, 36, RoutineOf(&in), &in, RoutineOf(&out), &out),
              RPC_SUCCESS);
    ASSERT_EQ(out.serverInfoList.ZqServerInfoList_len, 1u);
    EXPECT_STREQ(out.serverInfoList.ZqServerInfoList_val[0].value.ZqValueStruct_u.charVal,
                 "ZQTESTD-SERVER-ID");
    EXPECT_EQ(out.control.cacheId, 1);
    EXPECT_STREQ(out.control.user, "Demo");
    xdr_free(RoutineOf(&out), &out);
    EXPECT_EQ(server.CountCalls({"proc=36 enc=1 user=Demo", "vers=" + std::to_string(version)}), 1);
    TransactionReply r;
    // At these versions procedure 172 is unavailable, whereas version 17 in the test above still
    // gets an answer from the samples.
    EXPECT_EQ(Begin(c.get(), {}, &r), RPC_PROCUNAVAIL);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ZqtestdTest, OlderProtocolsUseTheirOwnRecordForms) {
    CheckOlderForm<ZqGetServerInfo11In, ZqGetServerInfo11Out, ZqKeyExchangeBegin11In,
                   ZqKeyExchangeBegin11Out, ZqKeyExchangeFinal11In, ZqKeyExchangeFinal11Out>(
        server_, 11);
    CheckOlderForm<ZqGetServerInfo6In, ZqGetServerInfo6Out, ZqKeyExchangeBeginIn,
                   ZqKeyExchangeBeginOut, ZqKeyExchangeFinalIn, ZqKeyExchangeFinalOut>(server_, 10);
}

Client Connect6(unsigned port, unsigned prog, unsigned vers) {
    // clnt_tli_create over a connected IPv6 socket: the bare client of the "tcp6" path.
    int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 sa = {};
    sa.sin6_family = AF_INET6;
    sa.sin6_port = htons(static_cast<uint16_t>(port));
    sa.sin6_addr = in6addr_loopback;
    // Covers both failures: no socket at all, and a socket that could not connect, which must be
    // closed here because no client owns it yet.
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        if (fd >= 0) close(fd);
        return Client(nullptr);
    }
    netbuf address = {sizeof sa, sizeof sa, &sa};
    CLIENT *c = clnt_vc_create(fd, &address, prog, vers, 0, 0);
    if (c) {
        // Hands the socket over, so that clnt_destroy closes it. If no client was made, the socket
        // still belongs to this function and is closed in the other branch. No timeout is set on
        // this client, so the 25 seconds given to clnt_call apply.
        clnt_control(c, CLSET_FD_CLOSE, nullptr);
    } else {
        close(fd);
    }
    return Client(c);
}

// Whether the process has a listening socket in the given table (/proc/net/tcp or tcp6). A
// connection attempt would not tell: another test's server may hold the same port number in the
// other family.
bool ListensIn(pid_t pid, const char *table) {
    // Works in two steps: the links in the process's fd directory give the inode numbers of its
    // sockets, then the table is searched for a listening line with one of them. A directory that
    // cannot be opened gives no numbers and so the answer false.
    std::vector<std::string> inodes;
    std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR *d = opendir(fdDir.c_str())) {
        while (dirent *e = readdir(d)) {
            // readlink does not add a terminating zero. The zeroed buffer, with its last byte held
            // back, supplies it.
            char target[64] = {};
            std::string link = fdDir + "/" + e->d_name;
            if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
                strncmp(target, "socket:[", 8) == 0) {
                // Cuts the number out of the link: in "socket:[12345]" the first 8 characters go,
                // and of the 14 in all 14 - 9 = 5 remain, which drops the closing bracket as well.
                inodes.emplace_back(target + 8, strlen(target) - 9);
            }
        }
        closedir(d);
    }
    std::ifstream f(table);
    std::string line;
    std::getline(f, line);  // column titles
    while (std::getline(f, line)) {
        std::istringstream in(line);
        // The inode is the tenth column, so the nine before it are read just to get there; only
        // the state and the inode are used.
        std::string slot, local, remote, state, queues, timer, retr, uid, timeout, inode;
        in >> slot >> local >> remote >> state >> queues >> timer >> retr >> uid >> timeout >>
            inode;
        if (state != "0A") continue;  // LISTEN
        for (const std::string &i : inodes)
            if (i == inode) return true;
    }
    return false;
}

TEST_F(ZqtestdTest, ListensOnIpv6LoopbackWhenAsked) {
    Start({"--listen", "6"});
    EXPECT_FALSE(ListensIn(server_.pid(), "/proc/net/tcp")) << "no IPv4 listener expected";
    EXPECT_TRUE(ListensIn(server_.pid(), "/proc/net/tcp6"));
    Client c6 = Connect6(server_.port(), kFast, 21);
    ASSERT_TRUE(c6);
    ServerInfoReply r;
    AskServerInfo(c6.get(), 36, {23}, &r);
    EXPECT_EQ(r.stat, RPC_SUCCESS);

    // Starts the fixture's server a second time, now for both families. One port number has to
    // answer over IPv4 and IPv6 alike.
    ASSERT_TRUE(server_.Start({"--listen", "46"})) << server_.error();
    Client c4 = Connect(server_.port(), kFast, 21);
    Client both6 = Connect6(server_.port(), kFast, 21);
    ASSERT_TRUE(c4);
    ASSERT_TRUE(both6);
    ServerInfoReply r4, r6;
    AskServerInfo(c4.get(), 36, {23}, &r4);
    AskServerInfo(both6.get(), 36, {23}, &r6);
    EXPECT_EQ(r4.stat, RPC_SUCCESS);
    EXPECT_EQ(r6.stat, RPC_SUCCESS);
}

TEST_F(ZqtestdTest, ControlRecordsWithALogMaskGetTheWorkflowTraceWhenAsked) {
    Start({"--trace-on-logmask", "1"});
    Client c = Connect(server_.port(), kFast, 21);
    // The option alone must not add a trace: with mask 0 the status list stays empty. With mask 3
    // one trace comes back, and its text repeats the procedure and the mask that were sent.
    for (unsigned mask : {0u, 3u}) {
        ZqGetServerInfo12In in = {};
        FillControl(&in.control);
        in.control.logMask = mask;
        ZqGetServerInfo12Out out = {};
        ASSERT_EQ(CallForm(c.get(), 36, &in, &out), RPC_SUCCESS);
        if (mask == 0) {
            EXPECT_EQ(out.status.ZqStatusList6_len, 0u);
        } else {
            ASSERT_EQ(out.status.ZqStatusList6_len, 1u);
            EXPECT_EQ(out.status.ZqStatusList6_val[0].messageType, 0u);
            EXPECT_EQ(out.status.ZqStatusList6_val[0].messageNum, 8914);
            EXPECT_STREQ(out.status.ZqStatusList6_val[0].messageText,
                         "<zqtestd> procedure 36, log mask 3\n");
        }
        xdr_free(RoutineOf(&out), &out);
    }
}

}  // namespace
