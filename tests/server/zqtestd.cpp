// zqtestd: the loopback test server. It speaks the server's protocol over TCP on 127.0.0.1 (and
// ::1 when asked) with libtirpc (no port mapper), registers the administration, fast and list
// programs at one chosen protocol version, runs the key exchange and encrypted calls with the
// library's own transport code, answers server and encryption information, release of the
// current user, transactions and a small in-memory entry store, and injects the faults its tests
// ask for. Records are read and written with the plain reference routines, so it does not share
// the client's converting code.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/rpc.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "transport/password_crypt.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "zq_plain.h"
#include "zqtestd_faults.h"

namespace {

using zqtestd::Fault;
using zqtestd::FaultKind;

constexpr unsigned kAdminProgram = 390600;
constexpr unsigned kFastProgram = 390620;
constexpr unsigned kListProgram = 390635;
constexpr int kEncryptedBit = 0x8000;

// Message numbers of the server's own answers.
constexpr int kMsgUnknownOption = 123;   // an option the server does not know
constexpr int kMsgNoSuchEntry = 302;     // get of an entry that is not stored
constexpr int kMsgKeyExchange = 9002;    // a final step the server cannot match
constexpr int kMsgNoTransaction = 9906;  // end of a transaction the server does not hold
constexpr int kMsgWorkflowTrace = 8914;  // the workflow-trace note
constexpr int kMsgBadPassword = 623;     // the control record\'s password does not match

// Properties of the control record's reserved list that the server reads.
constexpr unsigned kPropImpersonatedUser = 1;
constexpr unsigned kPropTransactionHandle = 60037;

struct Options {
    unsigned port = 0;
    std::string portFile;
    unsigned version = 21;
    unsigned privateProgram = 0;
    std::set<unsigned> refusedPrograms;
    int encryptPolicy = 0;        // 0 optional, 1 required, 2 disabled
    unsigned chunk = 0;           // record fragment size of replies; 0 the library's default
    std::string listen = "4";     // "4" 127.0.0.1, "6" ::1, "46" both on one port
    bool traceOnLogMask = false;  // a workflow trace in every reply whose control asks for one
    std::vector<unsigned char> passwordKey;  // the key of the control record's password
    std::string password;                    // checked on every call when a key is given
    std::string logPath;
    std::string controlFile;
    std::string language = "en_US.UTF-8";
    std::string productVersion = "9.1.00";
    std::string serverId = "ZQTESTD-SERVER-ID";
    std::string debugQueues;
    int xdrSizeLimit = 0;
    int cacheId = 1;
    std::set<unsigned> unknownOptions;
    std::vector<Fault> faults;  // from the command line, for the whole run
};

// One direction pair of keys agreed by a key exchange; wiped when dropped.
struct KeySession {
    unsigned char clientRand[ZQ_RANDOM_BYTES_LEN] = {};
    unsigned char serverRand[ZQ_RANDOM_BYTES_LEN] = {};
    bool ready = false;
    ZQDataKeyStruct svr = {};
    ZQDataKeyStruct cnt = {};
};

void WipeKey(ZQDataKeyStruct *k) {
    if (k->keys) {
        OPENSSL_cleanse(k->keys, static_cast<size_t>(k->keyBufferLen));
        free(k->keys);
    }
    OPENSSL_cleanse(k, sizeof *k);
}

void WipeSession(KeySession *s) {
    WipeKey(&s->svr);
    WipeKey(&s->cnt);
    OPENSSL_cleanse(s, sizeof *s);
}

struct Server {
    Options opt;
    ZQPublicKey publicKey = {};
    ZQPrivateKey privateKey = {};
    std::map<int, KeySession> sessions;
    int nextSessionId = 1000;
    std::set<std::string> transactions;
    int nextTransaction = 1;
    std::map<std::string, std::map<std::string, std::vector<char>>> entries;  // schema -> id
    int nextEntry = 1;
    FILE *log = nullptr;
    std::string controlContent;
    std::vector<Fault> controlFaults;
};

Server gServer;

struct Message {
    unsigned type;
    int num;
    std::string text;      // message text (the workflow trace travels here)
    std::string appended;  // appended text
};

// What one call carries beside its records: where it came from and what the faults add.
struct Call {
    unsigned prog = 0;
    int proc = 0;
    bool encrypted = false;
    std::vector<Message> inject;  // added to the reply's status list by the faults
    bool emptyHandle = false;
    std::string impersonated;
    std::string transaction;
    unsigned logMask = 0;
    int delayMs = 0;
    bool badMac = false;
    bool shortReply = false;
    // The hostile faults (see SendReply and the server-information and key-exchange answers).
    bool zeros = false;
    bool closeAfter = false;
    int trickleMs = 0;
    int cutBytes = 0;
    int padBytes = 0;
    bool lieCount = false;
    bool reorder = false;
    bool textPolicy = false;
    bool proofPad = false;
    bool hasPassword = false;  // the control record's layout carries the encrypted password
    std::string password;      // its cipher text
};

void DropAllSessions() {
    for (auto &[id, s] : gServer.sessions) WipeSession(&s);
    gServer.sessions.clear();
}

// ---- control file and log ------------------------------------------------------------------

void ReloadControlFile() {
    if (gServer.opt.controlFile.empty()) return;
    std::ifstream in(gServer.opt.controlFile, std::ios::binary);
    std::string content;
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        content = s.str();
    }
    if (content == gServer.controlContent) return;
    gServer.controlContent = content;
    std::vector<std::string> errors;
    gServer.controlFaults = zqtestd::ParseFaultLines(content, &errors);
    for (const std::string &e : errors) fprintf(stderr, "zqtestd: control file: %s\n", e.c_str());
}

void LogCall(const Call &c, const char *user, const char *outcome) {
    if (!gServer.log) return;
    fprintf(gServer.log, "prog=%u vers=%u proc=%d enc=%d user=%s imp=%s txn=%s %s\n", c.prog,
            gServer.opt.version, c.proc, c.encrypted ? 1 : 0, user && *user ? user : "-",
            c.impersonated.empty() ? "-" : c.impersonated.c_str(),
            c.transaction.empty() ? "-" : c.transaction.c_str(), outcome);
    fflush(gServer.log);
}

// ---- record helpers ------------------------------------------------------------------------

char *Dup(const std::string &s) {
    return strdup(s.c_str());
}

// A deep copy through the plain routine: encoded into memory and decoded again.
bool CopyRecord(xdrproc_t proc, void *source, void *target) {
    unsigned long size = xdr_sizeof(proc, source);
    if (size == 0 || size > (64u << 20)) return false;
    std::vector<char> buffer(size);
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    bool ok = proc(&x, source, 0);
    xdr_destroy(&x);
    if (!ok) return false;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_DECODE);
    ok = proc(&x, target, 0);
    xdr_destroy(&x);
    return ok;
}

std::vector<char> Encode(xdrproc_t proc, void *record) {
    unsigned long size = xdr_sizeof(proc, record);
    std::vector<char> buffer(size);
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    if (!proc(&x, record, 0)) buffer.clear();
    xdr_destroy(&x);
    return buffer;
}

bool Decode(xdrproc_t proc, std::vector<char> &bytes, void *record) {
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
    bool ok = proc(&x, record, 0);
    xdr_destroy(&x);
    return ok;
}

void ReadProps(const ZqPropList &list, Call *call) {
    for (u_int i = 0; i < list.ZqPropList_len; ++i) {
        const ZqPropStruct &p = list.ZqPropList_val[i];
        if (p.value.dataType != 4 || !p.value.ZqValueStruct_u.charVal) continue;
        if (p.prop == kPropImpersonatedUser) call->impersonated = p.value.ZqValueStruct_u.charVal;
        if (p.prop == kPropTransactionHandle) call->transaction = p.value.ZqValueStruct_u.charVal;
    }
}

void BlankBytes(ZqByteList *b) {
    if (b->bytes.bytes_val) OPENSSL_cleanse(b->bytes.bytes_val, b->bytes.bytes_len);
    free(b->bytes.bytes_val);
    b->bytes.bytes_val = nullptr;
    b->bytes.bytes_len = 0;
}

void EmptyTexts(ZqLocalizationInfo *l) {
    for (char **t : {&l->locale, &l->charSet, &l->timeZone, &l->customDateFormat,
                     &l->customTimeFormat, &l->separators}) {
        *t = Dup("");
    }
}
void EmptyTexts(ZqControlStruct6 *) {}
void EmptyTexts(ZqControlStruct11 *c) {
    EmptyTexts(&c->localeInfo);
}
void EmptyTexts(ZqControlStruct12 *c) {
    c->user = Dup("");
    c->password = Dup("");
    c->impersonation = Dup("");
    EmptyTexts(&c->localeInfo);
}

// The three layouts of the control record: protocols 7 to 10, 11, and 12 on.
template <typename C>
struct Form;

template <>
struct Form<ZqControlStruct6> {
    static xdrproc_t Routine() { return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct6); }
    static void Blank(ZqControlStruct6 *c) {
        OPENSSL_cleanse(c->password, sizeof c->password);
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct6 &c) {
        return std::string(c.user, strnlen(c.user, sizeof c.user));
    }
    static void Props(const ZqControlStruct6 &, Call *) {}
    static void Password(const ZqControlStruct6 &, Call *) {}  // scrambled, not checked
};

template <>
struct Form<ZqControlStruct11> {
    static xdrproc_t Routine() {
        return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct11);
    }
    static void Blank(ZqControlStruct11 *c) {
        OPENSSL_cleanse(c->password, sizeof c->password);
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct11 &c) {
        return std::string(c.user, strnlen(c.user, sizeof c.user));
    }
    static void Props(const ZqControlStruct11 &c, Call *call) {
        ReadProps(c.reservedPropList, call);
    }
    static void Password(const ZqControlStruct11 &, Call *) {}  // scrambled, not checked
};

template <>
struct Form<ZqControlStruct12> {
    static xdrproc_t Routine() {
        return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12);
    }
    static void Blank(ZqControlStruct12 *c) {
        if (c->password) OPENSSL_cleanse(c->password, strlen(c->password));
        free(c->password);
        c->password = Dup("");
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct12 &c) { return c.user ? c.user : ""; }
    static void Props(const ZqControlStruct12 &c, Call *call) {
        ReadProps(c.reservedPropList, call);
    }
    static void Password(const ZqControlStruct12 &c, Call *call) {
        call->hasPassword = true;
        call->password = c.password ? c.password : "";
    }
};

// The reply's control record: the caller's own, with the server's cache id and time, and
// without the password and authentication bytes (no secret goes back on the wire).
template <typename C>
void EchoControl(C *in, C *out) {
    if (!CopyRecord(Form<C>::Routine(), in, out)) {
        // A decoded record always encodes again; should it not, the reply carries an empty one.
        xdr_free(Form<C>::Routine(), reinterpret_cast<char *>(out));
        memset(out, 0, sizeof *out);
        EmptyTexts(out);
    }
    Form<C>::Blank(out);
    out->cacheId = gServer.opt.cacheId;
    out->operationTime = static_cast<ZqTimestamp>(time(nullptr));
    out->done = 1;
}

// The reply's status list: the server's own messages, then what the faults inject.
void SetStatus(ZqStatusList6 *st, const std::vector<Message> &own, const Call &call) {
    std::vector<Message> all = own;  // the faults' messages come last
    all.insert(all.end(), call.inject.begin(), call.inject.end());
    st->ZqStatusList6_len = static_cast<u_int>(all.size());
    st->ZqStatusList6_val =
        all.empty() ? nullptr
                    : static_cast<ZqStatusStruct6 *>(calloc(all.size(), sizeof(ZqStatusStruct6)));
    for (size_t k = 0; k < all.size(); ++k) {
        ZqStatusStruct6 &s = st->ZqStatusList6_val[k];
        s.messageType = all[k].type;
        s.messageNum = all[k].num;
        s.messageText = Dup(all[k].text);
        s.appendedText = Dup(all[k].appended);
    }
}

// ---- server information --------------------------------------------------------------------

ZqValueStruct CharValue(const std::string &s) {
    ZqValueStruct v = {};
    v.dataType = 4;
    v.ZqValueStruct_u.charVal = Dup(s);
    return v;
}

ZqValueStruct IntValue(int i) {
    ZqValueStruct v = {};
    v.dataType = 2;
    v.ZqValueStruct_u.intVal = i;
    return v;
}

bool Put(ZqValueStruct *v, ZqValueStruct value) {
    *v = value;
    return true;
}

ZqValueStruct PublicKeyValue() {
    ZqValueStruct r = {};
    r.dataType = 9;
    auto *b = static_cast<ZqByteList *>(calloc(1, sizeof(ZqByteList)));
    b->type = 0;
    b->bytes.bytes_len = gServer.publicKey.keyBufferLen;
    b->bytes.bytes_val = static_cast<u_char *>(malloc(b->bytes.bytes_len));
    memcpy(b->bytes.bytes_val, gServer.publicKey.key, b->bytes.bytes_len);
    r.ZqValueStruct_u.byteListVal = b;
    return r;
}

// The options the server answers, by number; false for one it does not know.
bool OptionValue(unsigned option, ZqValueStruct *v) {
    const Options &o = gServer.opt;
    if (o.unknownOptions.count(option)) return false;
    switch (option) {
        case 4:  // VERSION
            return Put(v, CharValue(o.productVersion));
        case 23:  // ZQ SYSTEM SERVER ID
            return Put(v, CharValue(o.serverId));
        case 41:  // UNIQUE SERVER IDENTIFIER
            return Put(v, CharValue("zqtestd-unique"));
        case 55:  // SERVER LANGUAGE
            return Put(v, CharValue(o.language));
        case 139:  // ALERT EVENTS SCHEMA
            return Put(v, CharValue("Alert Events"));
        case 140:  // LOCALIZED SERVER
            return Put(v, IntValue(0));
        case 246:  // RPC CLIENT XDR SIZE LIMIT
            return Put(v, IntValue(o.xdrSizeLimit));
        case 305:  // DEBUG QUEUES
            return Put(v, CharValue(o.debugQueues));
        case 333:  // ZQ MAXIMUM ATTACHMENT SIZE
            return Put(v, IntValue(0));
        case 129:  // PUBLIC KEY ENCRYPTION KEY
            return Put(v, PublicKeyValue());
        case 132:  // PUBLIC KEY ENCRYPTION DATA ALGORITHM
            return Put(v, IntValue(ZQ_DATA_ALG_DES));
        case 133:  // PUBLIC KEY ENCRYPTION SECURITY POLICY
            return Put(v, IntValue(o.encryptPolicy));
        case 168:  // PUBLIC KEY ENCRYPTION ALGORITHM
            return Put(v, IntValue(ZQ_PK_ALG_RSA_512));
        default:
            return false;
    }
}

template <typename In, typename Out>
bool ServeServerInfo(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    u_int n = in->requestList.ZqServerInfoRequestList_len;
    out->serverInfoList.ZqServerInfoList_val =
        n ? static_cast<ZqServerInfoStruct *>(calloc(n, sizeof(ZqServerInfoStruct))) : nullptr;
    std::vector<Message> own;
    u_int k = 0;
    for (u_int i = 0; i < n; ++i) {
        unsigned option = in->requestList.ZqServerInfoRequestList_val[i];
        ZqServerInfoStruct &item = out->serverInfoList.ZqServerInfoList_val[k];
        if (OptionValue(option, &item.value)) {
            item.operation = option;
            if (option == 133 && call.textPolicy) {
                item.value = CharValue("0");
            }
            ++k;
        } else {
            own.push_back({2, kMsgUnknownOption, "", std::to_string(option)});
        }
    }
    out->serverInfoList.ZqServerInfoList_len = k;
    if (call.reorder) {
        std::reverse(out->serverInfoList.ZqServerInfoList_val,
                     out->serverInfoList.ZqServerInfoList_val + k);
    }
    SetStatus(&out->status, own, call);
    return true;
}

// ---- key exchange --------------------------------------------------------------------------

template <typename In, typename Out>
bool ServeKeyBegin(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    KeySession s;
    memcpy(s.clientRand, in->clientRandBytes, sizeof s.clientRand);
    std::vector<Message> own;
    if (STAT_GenRandomBytes(nullptr, ZQ_RANDOM_BYTES_LEN, s.serverRand) != 0) {
        own.push_back({2, kMsgKeyExchange, "", "random bytes"});
    } else {
        out->sessionId = gServer.nextSessionId++;
        memcpy(out->serverRandBytes, s.serverRand, sizeof s.serverRand);
        gServer.sessions[out->sessionId] = s;
    }
    SetStatus(&out->status, own, call);
    return true;
}

// The session-id proof with four bytes too many, for the clients that must refuse it.
struct PaddedId {
    int id;
    int extra;
};
bool_t XdrPaddedId(XDR *x, PaddedId *p) {
    return xdr_int(x, &p->id) && xdr_int(x, &p->extra);
}

bool FinishKeys(int sessionId, const ZqGuardedBytes &encPmk, ZqGuardedBytes *encId, bool pad) {
    auto it = gServer.sessions.find(sessionId);
    if (it == gServer.sessions.end() || it->second.ready) return false;
    KeySession &s = it->second;
    unsigned char *pmk = nullptr;
    unsigned int pmkLen = 0;
    int rc = STAT_PublicKeyDecrypt(nullptr, &gServer.privateKey,
                                   reinterpret_cast<unsigned char *>(encPmk.ZqGuardedBytes_val),
                                   encPmk.ZqGuardedBytes_len, &pmk, &pmkLen);
    bool ok = rc == 0 && pmkLen == ZQ_PRE_MASTER_KEY_LEN;
    // The pre-master key travels as its fixed 40-byte opaque form: the bytes themselves.
    if (ok) {
        ok = STAT_GenDataEncryptKeys(nullptr, ZQ_DATA_ALG_DES, pmk, s.serverRand, s.clientRand,
                                     &s.svr, &s.cnt) == 0;
    }
    if (pmk) {
        OPENSSL_cleanse(pmk, pmkLen);
        free(pmk);
    }
    if (ok) {
        PaddedId id = {sessionId, 0};
        unsigned char *buf = nullptr;
        unsigned int len = 0;
        xdrproc_t proof =
            pad ? reinterpret_cast<xdrproc_t>(XdrPaddedId) : reinterpret_cast<xdrproc_t>(xdr_int);
        ok = XdrAndEncrypt(nullptr, &s.svr, proof, &id, &buf, &len) == 0;
        encId->ZqGuardedBytes_val = reinterpret_cast<char *>(buf);
        encId->ZqGuardedBytes_len = ok ? len : 0;
    }
    if (ok) {
        s.ready = true;
    } else {
        WipeSession(&s);
        gServer.sessions.erase(it);
    }
    return ok;
}

template <typename In, typename Out>
bool ServeKeyFinal(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (!FinishKeys(in->sessionId, in->encPreMasterKey, &out->encSessionId, call.proofPad)) {
        own.push_back({2, kMsgKeyExchange, "", "key exchange not completed"});
    }
    SetStatus(&out->status, own, call);
    return true;
}

// ---- users, transactions, entries ----------------------------------------------------------

template <typename In, typename Out>
bool ServeReleaseUser(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeBeginTransaction(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqControlOnly14In *>(a);
    auto *out = static_cast<ZqBeginTransaction18Out *>(r);
    EchoControl(&in->control, &out->control);
    std::string handle;
    if (!call.transaction.empty() && gServer.transactions.count(call.transaction)) {
        handle = call.transaction;  // joining the transaction the call already names
    } else {
        handle = "zqtestd-txn-" + std::to_string(gServer.nextTransaction++);
        gServer.transactions.insert(handle);
    }
    if (!call.emptyHandle) {
        out->dbTransactionHandle.dbTransactionHandle_len = static_cast<u_int>(handle.size());
        out->dbTransactionHandle.dbTransactionHandle_val = Dup(handle);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeEndTransaction(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqEndTransaction14In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (gServer.transactions.erase(call.transaction) == 0) {
        own.push_back({2, kMsgNoTransaction, "", call.transaction});
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeCreateEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateEntry12In *>(a);
    auto *out = static_cast<ZqCreateEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    char id[16];
    snprintf(id, sizeof id, "%015d", gServer.nextEntry++);
    gServer.entries[in->schema][id] =
        Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueList), &in->fieldList);
    memcpy(out->entryId, id, sizeof id);
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeGetEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetEntry12In *>(a);
    auto *out = static_cast<ZqGetEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id;
    if (in->entryId.ZqEntryIdList_len > 0) {
        id.assign(in->entryId.ZqEntryIdList_val[0],
                  strnlen(in->entryId.ZqEntryIdList_val[0], sizeof(ZqEntryIdType)));
    }
    auto schema = gServer.entries.find(in->schema);
    bool found = false;
    if (schema != gServer.entries.end()) {
        auto e = schema->second.find(id);
        if (e != schema->second.end()) {
            found = Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueList), e->second,
                           &out->fieldList);
        }
    }
    if (!found) own.push_back({2, kMsgNoSuchEntry, "", id});
    SetStatus(&out->status, own, call);
    return true;
}

// ---- the procedure table and the dispatcher ------------------------------------------------

struct Procedure {
    const char *records;  // "Argument/Result", as the procedure table names them
    int number;
    unsigned minVersion;
    unsigned maxVersion;
    bool alwaysClear;  // the key exchange and encryption information never travel encrypted
    xdrproc_t argProc;
    size_t argSize;
    xdrproc_t resProc;
    size_t resSize;
    void (*refuse)(void *, void *, Call &, const Message &);
    bool (*serve)(void *, void *, Call &);
    // Every served argument record begins with its control record: the user and the properties.
    void (*readControl)(void *, Call &, std::string *);
};

template <typename C>
void ReadControl(void *arg, Call &call, std::string *user) {
    const C &c = *static_cast<const C *>(arg);
    Form<C>::Props(c, &call);
    Form<C>::Password(c, &call);
    *user = Form<C>::User(c);
    call.logMask = c.logMask;
}

// The answer to a call the server will not serve: the control record and one message.
template <typename In, typename Out>
void Refuse(void *a, void *r, Call &call, const Message &m) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    SetStatus(&out->status, {m}, call);
}

// The control record's password against the one the server was given, in constant time.
bool PasswordMatches(const Call &call) {
    const Options &o = gServer.opt;
    if (o.passwordKey.empty() || !call.hasPassword) return true;
    ZQBufStruct key = {static_cast<ZQULong32>(o.passwordKey.size()),
                       const_cast<unsigned char *>(o.passwordKey.data())};
    ZQBufStruct plain = {0, nullptr};
    int rc = DecryptPasswordEx(&key, ZQ_DATA_ALG_DES, call.password.c_str(), &plain);
    bool match =
        rc == 0 && plain.bufSize == o.password.size() &&
        (plain.bufSize == 0 || CRYPTO_memcmp(plain.buffer, o.password.data(), plain.bufSize) == 0);
    if (plain.buffer) {
        OPENSSL_cleanse(plain.buffer, plain.bufSize);
        free(plain.buffer);
    }
    return match;
}

#define ZQ_REC(T) reinterpret_cast<xdrproc_t>(zqplain_xdr_##T), sizeof(T)
#define ZQ_REC2(In, Out) ZQ_REC(In), ZQ_REC(Out)
// clang-format off
#define ZQ_PROC(number, from, to, clear, In, Out) \
    #In "/" #Out, number, from, to, clear, ZQ_REC2(In, Out), Refuse<In, Out>
// clang-format on

constexpr auto kC6 = ReadControl<ZqControlStruct6>;
constexpr auto kC11 = ReadControl<ZqControlStruct11>;
constexpr auto kC12 = ReadControl<ZqControlStruct12>;

// By procedure and protocol version: the records of that version's form.
const Procedure kProcedures[] = {
    {ZQ_PROC(1, 12, 21, false, ZqGetEntry12In, ZqGetEntry12Out), ServeGetEntry, kC12},
    {ZQ_PROC(3, 12, 21, false, ZqCreateEntry12In, ZqCreateEntry12Out), ServeCreateEntry, kC12},
    {ZQ_PROC(36, 7, 10, false, ZqGetServerInfo6In, ZqGetServerInfo6Out),
     ServeServerInfo<ZqGetServerInfo6In, ZqGetServerInfo6Out>, kC6},
    {ZQ_PROC(36, 11, 11, false, ZqGetServerInfo11In, ZqGetServerInfo11Out),
     ServeServerInfo<ZqGetServerInfo11In, ZqGetServerInfo11Out>, kC11},
    {ZQ_PROC(36, 12, 21, false, ZqGetServerInfo12In, ZqGetServerInfo12Out),
     ServeServerInfo<ZqGetServerInfo12In, ZqGetServerInfo12Out>, kC12},
    {ZQ_PROC(47, 7, 10, false, ZqReleaseCurrentUser6In, ZqStatusOnly6Out),
     ServeReleaseUser<ZqReleaseCurrentUser6In, ZqStatusOnly6Out>, kC6},
    {ZQ_PROC(47, 11, 11, false, ZqReleaseCurrentUser11In, ZqStatusOnly11Out),
     ServeReleaseUser<ZqReleaseCurrentUser11In, ZqStatusOnly11Out>, kC11},
    {ZQ_PROC(47, 12, 21, false, ZqReleaseCurrentUser12In, ZqStatusOnly12Out),
     ServeReleaseUser<ZqReleaseCurrentUser12In, ZqStatusOnly12Out>, kC12},
    {ZQ_PROC(95, 8, 10, true, ZqKeyExchangeBeginIn, ZqKeyExchangeBeginOut),
     ServeKeyBegin<ZqKeyExchangeBeginIn, ZqKeyExchangeBeginOut>, kC6},
    {ZQ_PROC(95, 11, 11, true, ZqKeyExchangeBegin11In, ZqKeyExchangeBegin11Out),
     ServeKeyBegin<ZqKeyExchangeBegin11In, ZqKeyExchangeBegin11Out>, kC11},
    {ZQ_PROC(95, 12, 21, true, ZqKeyExchangeBegin12In, ZqKeyExchangeBegin12Out),
     ServeKeyBegin<ZqKeyExchangeBegin12In, ZqKeyExchangeBegin12Out>, kC12},
    {ZQ_PROC(96, 8, 10, true, ZqKeyExchangeFinalIn, ZqKeyExchangeFinalOut),
     ServeKeyFinal<ZqKeyExchangeFinalIn, ZqKeyExchangeFinalOut>, kC6},
    {ZQ_PROC(96, 11, 11, true, ZqKeyExchangeFinal11In, ZqKeyExchangeFinal11Out),
     ServeKeyFinal<ZqKeyExchangeFinal11In, ZqKeyExchangeFinal11Out>, kC11},
    {ZQ_PROC(96, 12, 21, true, ZqKeyExchangeFinal12In, ZqKeyExchangeFinal12Out),
     ServeKeyFinal<ZqKeyExchangeFinal12In, ZqKeyExchangeFinal12Out>, kC12},
    {ZQ_PROC(97, 8, 10, true, ZqGetServerInfo6In, ZqGetServerInfo6Out),
     ServeServerInfo<ZqGetServerInfo6In, ZqGetServerInfo6Out>, kC6},
    {ZQ_PROC(97, 11, 11, true, ZqGetServerInfo11In, ZqGetServerInfo11Out),
     ServeServerInfo<ZqGetServerInfo11In, ZqGetServerInfo11Out>, kC11},
    {ZQ_PROC(97, 12, 21, true, ZqGetServerInfo12In, ZqGetServerInfo12Out),
     ServeServerInfo<ZqGetServerInfo12In, ZqGetServerInfo12Out>, kC12},
    {ZQ_PROC(172, 18, 21, false, ZqControlOnly14In, ZqBeginTransaction18Out), ServeBeginTransaction,
     kC12},
    {ZQ_PROC(173, 18, 21, false, ZqEndTransaction14In, ZqStatusOnly12Out), ServeEndTransaction,
     kC12},
};

// The served procedures, one line per procedure and version: "proc version clear|- records".
void ListProcedures() {
    for (const Procedure &p : kProcedures) {
        for (unsigned v = p.minVersion; v <= p.maxVersion; ++v) {
            printf("%d %u %s %s\n", p.number, v, p.alwaysClear ? "clear" : "-", p.records);
        }
    }
}

const Procedure *FindProcedure(int number) {
    unsigned v = gServer.opt.version;
    for (const Procedure &p : kProcedures) {
        if (p.number == number && v >= p.minVersion && v <= p.maxVersion) return &p;
    }
    return nullptr;
}

const char *KindName(FaultKind k) {
    switch (k) {
        case FaultKind::NoProgram:
            return "noprog";
        case FaultKind::NoVersion:
            return "progvers";
        case FaultKind::Auth:
            return "auth";
        case FaultKind::Drop:
            return "drop";
        case FaultKind::NoReply:
            return "noreply";
        default:
            return "-";
    }
}

// Runs the answer-replacing fault of this call, if one matches; the decorating ones are
// gathered into the call. True when the call has been dealt with.
bool ApplyFaults(SVCXPRT *xprt, Call &call) {
    Fault *replacing = nullptr;
    for (std::vector<Fault> *set : {&gServer.opt.faults, &gServer.controlFaults}) {
        for (Fault &f : *set) {
            if (!f.Matches(call.prog, call.proc, call.encrypted)) continue;
            if (f.Replaces()) {
                if (!replacing) {
                    replacing = &f;
                    ++f.fired;
                }
                continue;
            }
            ++f.fired;
            switch (f.kind) {
                case FaultKind::Status:
                    if (f.msg) {
                        call.inject.push_back({static_cast<unsigned>(f.type), f.num, f.text, ""});
                    } else {
                        call.inject.push_back({static_cast<unsigned>(f.type), f.num, "", f.text});
                    }
                    break;
                case FaultKind::Trace:
                    call.inject.push_back({0, kMsgWorkflowTrace, f.text, ""});
                    break;
                case FaultKind::EmptyHandle:
                    call.emptyHandle = true;
                    break;
                case FaultKind::ForgetKeys:
                    DropAllSessions();
                    break;
                case FaultKind::Delay:
                    call.delayMs += f.ms;
                    break;
                case FaultKind::BadMac:
                    call.badMac = true;
                    break;
                case FaultKind::ShortReply:
                    call.shortReply = true;
                    break;
                case FaultKind::Zeros:
                    call.zeros = true;
                    break;
                case FaultKind::Close:
                    call.closeAfter = true;
                    break;
                case FaultKind::Trickle:
                    call.trickleMs = std::max(1, f.ms);
                    break;
                case FaultKind::Cut:
                    call.cutBytes += f.num;
                    break;
                case FaultKind::Pad:
                    call.padBytes += f.num;
                    break;
                case FaultKind::LieCount:
                    call.lieCount = true;
                    break;
                case FaultKind::Reorder:
                    call.reorder = true;
                    break;
                case FaultKind::TextPolicy:
                    call.textPolicy = true;
                    break;
                case FaultKind::ProofPad:
                    call.proofPad = true;
                    break;
                default:
                    break;
            }
        }
    }
    if (!replacing) return false;
    LogCall(call, "?", (std::string("fault=") + KindName(replacing->kind)).c_str());
    switch (replacing->kind) {
        case FaultKind::NoProgram:
            svcerr_noprog(xprt);
            break;
        case FaultKind::NoVersion:
            svcerr_progvers(xprt, gServer.opt.version, gServer.opt.version);
            break;
        case FaultKind::Auth:
            svcerr_auth(xprt, static_cast<auth_stat>(replacing->reason));
            break;
        case FaultKind::Drop:
            shutdown(xprt->xp_fd, SHUT_RDWR);
            break;
        default:
            break;  // no reply at all
    }
    return true;
}

// Decodes the inner argument of an encrypted call; answers the refusal itself when the keys
// are unknown or do not verify, so that the client runs a new key exchange.
bool ReadEncrypted(SVCXPRT *xprt, const Procedure &p, void *arg, KeySession **keys) {
    ZqEncryptRPCCntToSvr env = {};
    auto envProc = reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCCntToSvr);
    if (!svc_getargs(xprt, envProc, reinterpret_cast<char *>(&env))) {
        svc_freeargs(xprt, envProc, reinterpret_cast<char *>(&env));
        svcerr_decode(xprt);
        return false;
    }
    auto it = gServer.sessions.find(env.sessionId);
    int rc = -1;
    if (it != gServer.sessions.end() && it->second.ready) {
        rc = UnxdrAndDecrypt(nullptr, &it->second.cnt, p.argProc,
                             reinterpret_cast<unsigned char *>(env.in.in_val), env.in.in_len, arg);
        *keys = &it->second;
    }
    svc_freeargs(xprt, envProc, reinterpret_cast<char *>(&env));
    if (rc == 0) return true;
    if (rc == ZQ_ERROR_XDR_ENCODE) {
        svcerr_decode(xprt);
    } else {
        svcerr_auth(xprt, AUTH_REJECTEDCRED);
    }
    return false;
}

// The bytes of a result cut short, for the answers that must not decode.
constexpr unsigned kShortReplyBytes = 8;
struct ShortBytes {
    unsigned char bytes[kShortReplyBytes];
};
bool_t ShortRecord(XDR *x, ShortBytes *b) {
    return xdr_opaque(x, reinterpret_cast<char *>(b->bytes), kShortReplyBytes);
}

ShortBytes CutShort(const Procedure &p, void *res) {
    ShortBytes b = {};
    std::vector<char> all = Encode(p.resProc, res);
    memcpy(b.bytes, all.data(), std::min<size_t>(all.size(), kShortReplyBytes));
    return b;
}

// Writes all of bytes to fd, waiting ms milliseconds before each byte when ms > 0.
void WriteOut(int fd, const std::vector<char> &bytes, int ms) {
    size_t step = ms > 0 ? 1 : bytes.size();
    for (size_t at = 0; at < bytes.size(); at += step) {
        if (ms > 0) {
            timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
            while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
            }
        }
        size_t n = std::min(step, bytes.size() - at);
        if (send(fd, bytes.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return;
    }
}

// The reply record as the RPC library writes it: the transport is pointed at one end of a
// socket pair for the one reply, and the fragments read back from the other end are joined.
bool CaptureReply(SVCXPRT *xprt, xdrproc_t proc, void *record, std::vector<char> *body) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return false;
    int real = xprt->xp_fd;
    xprt->xp_fd = pair[0];
    bool_t sent = svc_sendreply(xprt, proc, static_cast<char *>(record));
    xprt->xp_fd = real;
    close(pair[0]);
    std::vector<char> raw;
    char buf[4096];
    for (ssize_t n; (n = read(pair[1], buf, sizeof buf)) > 0;) raw.insert(raw.end(), buf, buf + n);
    close(pair[1]);
    for (size_t at = 0; sent && at + 4 <= raw.size();) {
        uint32_t mark;
        memcpy(&mark, raw.data() + at, 4);
        mark = ntohl(mark);
        size_t len = mark & 0x7fffffffu;
        if (at + 4 + len > raw.size()) return false;
        body->insert(body->end(), raw.begin() + at + 4, raw.begin() + at + 4 + len);
        at += 4 + len;
        if (mark & 0x80000000u) return true;
    }
    return false;
}

// The public key's count word (the key's length before its first bytes) made to lie.
void LieAboutTheKey(std::vector<char> *body) {
    const ZQPublicKey &key = gServer.publicKey;
    if (key.keyBufferLen < 4) return;
    // Each byte of the list travels as a word of its own.
    std::vector<char> needle(12, 0);
    uint32_t len = htonl(key.keyBufferLen);
    memcpy(needle.data(), &len, 4);
    needle[7] = static_cast<char>(key.key[0]);
    needle[11] = static_cast<char>(key.key[1]);
    auto at = std::search(body->begin(), body->end(), needle.begin(), needle.end());
    if (at == body->end()) return;
    uint32_t lie = htonl(0x10000000u);
    memcpy(&*at, &lie, 4);
}

bool WireFaults(const Call &call) {
    return call.zeros || call.closeAfter || call.trickleMs > 0 || call.cutBytes > 0 ||
           call.padBytes > 0 || call.lieCount;
}

// Every answer goes out here: as the RPC library writes it, or changed by the hostile faults.
void SendReply(SVCXPRT *xprt, xdrproc_t proc, void *record, const Call &call) {
    if (!WireFaults(call)) {
        svc_sendreply(xprt, proc, static_cast<char *>(record));
        return;
    }
    std::vector<char> body;
    if (!CaptureReply(xprt, proc, record, &body)) return;
    if (call.lieCount) LieAboutTheKey(&body);
    body.resize(body.size() - std::min<size_t>(body.size(), call.cutBytes));
    body.resize(body.size() + call.padBytes, 0);
    uint32_t mark = htonl(0x80000000u | static_cast<uint32_t>(body.size()));
    std::vector<char> wire(4 + body.size());
    memcpy(wire.data(), &mark, 4);
    std::copy(body.begin(), body.end(), wire.begin() + 4);
    if (call.zeros) wire.resize(wire.size() + 8, 0);
    WriteOut(xprt->xp_fd, wire, call.trickleMs);
    if (call.closeAfter) shutdown(xprt->xp_fd, SHUT_RDWR);
}

void SendClear(SVCXPRT *xprt, const Procedure &p, void *res, const Call &call) {
    if (call.shortReply) {
        ShortBytes b = CutShort(p, res);
        SendReply(xprt, reinterpret_cast<xdrproc_t>(ShortRecord), &b, call);
        return;
    }
    SendReply(xprt, p.resProc, res, call);
}

void SendEncrypted(SVCXPRT *xprt, const Procedure &p, void *res, KeySession *keys,
                   const Call &call) {
    unsigned char *buf = nullptr;
    unsigned int len = 0;
    int rc;
    if (call.shortReply) {
        ShortBytes b = CutShort(p, res);
        rc = XdrAndEncrypt(nullptr, &keys->svr, reinterpret_cast<xdrproc_t>(ShortRecord), &b, &buf,
                           &len);
    } else {
        rc = XdrAndEncrypt(nullptr, &keys->svr, p.resProc, res, &buf, &len);
    }
    if (rc != 0) {
        svcerr_systemerr(xprt);
        return;
    }
    if (call.badMac && len > 0) buf[len - 1] ^= 0x5a;  // inside the encrypted MAC
    ZqEncryptRPCSvrToCnt env = {};
    env.out.out_val = reinterpret_cast<char *>(buf);
    env.out.out_len = len;
    SendReply(xprt, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt), &env, call);
    free(buf);
}

// The empty record of the null procedure.
bool_t NoRecord(XDR *, void *) {
    return TRUE;
}

void Dispatch(struct svc_req *rq, SVCXPRT *xprt) {
    ReloadControlFile();
    Call call;
    call.prog = static_cast<unsigned>(rq->rq_prog);
    call.proc = static_cast<int>(rq->rq_proc & ~static_cast<rpcproc_t>(kEncryptedBit));
    call.encrypted = (rq->rq_proc & kEncryptedBit) != 0;
    if (rq->rq_proc == NULLPROC) {
        svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(NoRecord), nullptr);
        return;
    }
    if (ApplyFaults(xprt, call)) return;
    const Procedure *p = FindProcedure(call.proc);
    if (!p || (p->alwaysClear && call.encrypted)) {
        LogCall(call, "?", "noproc");
        svcerr_noproc(xprt);
        return;
    }
    if (!call.encrypted && !p->alwaysClear && gServer.opt.encryptPolicy == 1) {
        LogCall(call, "?", "refused=clear");
        svcerr_auth(xprt, AUTH_TOOWEAK);  // reason 5: this server wants encrypted calls
        return;
    }
    std::vector<char> argStore(p->argSize), resStore(p->resSize);
    void *arg = argStore.data();
    void *res = resStore.data();
    KeySession *keys = nullptr;
    if (call.encrypted) {
        if (!ReadEncrypted(xprt, *p, arg, &keys)) {
            LogCall(call, "?", "refused=keys");
            return;
        }
    } else if (!svc_getargs(xprt, p->argProc, static_cast<char *>(arg))) {
        xdr_free(p->argProc, static_cast<char *>(arg));
        LogCall(call, "?", "garbage");
        svcerr_decode(xprt);
        return;
    }
    std::string user;
    p->readControl(arg, call, &user);
    bool passwordOk = p->alwaysClear || PasswordMatches(call);
    LogCall(call, user.c_str(), passwordOk ? "ok" : "refused=password");
    if (gServer.opt.traceOnLogMask && call.logMask != 0 && !p->alwaysClear) {
        char trace[96];
        snprintf(trace, sizeof trace, "<zqtestd> procedure %d, log mask %u\n", call.proc,
                 call.logMask);
        call.inject.push_back({0, kMsgWorkflowTrace, trace, ""});
    }
    if (passwordOk) {
        p->serve(arg, res, call);
    } else {
        p->refuse(arg, res, call, {2, kMsgBadPassword, "", ""});
    }
    if (call.delayMs > 0) {
        // The whole server waits: a late answer for the client that asked, and for the others.
        timespec ts = {call.delayMs / 1000, (call.delayMs % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    if (call.encrypted) {
        SendEncrypted(xprt, *p, res, keys, call);
    } else {
        SendClear(xprt, *p, res, call);
    }
    xdr_free(p->argProc, static_cast<char *>(arg));
    xdr_free(p->resProc, static_cast<char *>(res));
}

// ---- start-up ------------------------------------------------------------------------------

[[noreturn]] void Usage(const char *why) {
    fprintf(stderr,
            "zqtestd: %s\n"
            "usage: zqtestd [--port N] [--port-file PATH] [--version V] [--private-program P]\n"
            "  [--refuse-program P]... [--encrypt-policy 0|1|2] [--chunk BYTES] [--log PATH]\n"
            "  [--control-file PATH] [--fault SPEC]... [--language TEXT] [--product-version V]\n"
            "  [--server-id TEXT] [--debug-queues TEXT] [--xdr-size-limit N] [--cache-id N]\n"
            "  [--unknown-option N]... [--listen 4|6|46] [--trace-on-logmask 1]\n"
            "  [--password-key HEX --password TEXT]\n"
            "       zqtestd --list-procedures\n",
            why);
    exit(2);
}

unsigned Number(const char *s, const char *name) {
    char *end = nullptr;
    unsigned long v = strtoul(s, &end, 10);
    if (!*s || *end || v > 0xffffffffUL) Usage((std::string("bad number for ") + name).c_str());
    return static_cast<unsigned>(v);
}

void AddFault(Options &o, const char *v) {
    std::string error;
    auto f = zqtestd::ParseFault(v, &error);
    if (!f) Usage(error.empty() ? "empty fault" : error.c_str());
    o.faults.push_back(*f);
}

// The key as hex digits; at least the 16 bytes of a DES key and its IV.
void SetPasswordKey(Options &o, const char *v) {
    std::string hex = v;
    if (hex.size() % 2 || hex.size() < 32) Usage("--password-key needs 32 or more hex digits");
    o.passwordKey.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char *end = nullptr;
        std::string pair = hex.substr(i, 2);
        unsigned long b = strtoul(pair.c_str(), &end, 16);
        if (*end) Usage("--password-key needs hex digits");
        o.passwordKey.push_back(static_cast<unsigned char>(b));
    }
}

int Int(const char *v, const char *name) {
    return static_cast<int>(Number(v, name));
}

// The options that take a value, and where it goes.
struct OptionSpec {
    const char *name;
    void (*set)(Options &, const char *);
};

const OptionSpec kOptions[] = {
    {"--port", [](Options &o, const char *v) { o.port = Number(v, "--port"); }},
    {"--port-file", [](Options &o, const char *v) { o.portFile = v; }},
    {"--version", [](Options &o, const char *v) { o.version = Number(v, "--version"); }},
    {"--private-program", [](Options &o, const char *v) { o.privateProgram = Number(v, "P"); }},
    {"--refuse-program",
     [](Options &o, const char *v) { o.refusedPrograms.insert(Number(v, "P")); }},
    {"--encrypt-policy", [](Options &o, const char *v) { o.encryptPolicy = Int(v, "policy"); }},
    {"--chunk", [](Options &o, const char *v) { o.chunk = Number(v, "--chunk"); }},
    {"--listen", [](Options &o, const char *v) { o.listen = v; }},
    {"--trace-on-logmask", [](Options &o, const char *v) { o.traceOnLogMask = Int(v, "1") != 0; }},
    {"--log", [](Options &o, const char *v) { o.logPath = v; }},
    {"--control-file", [](Options &o, const char *v) { o.controlFile = v; }},
    {"--language", [](Options &o, const char *v) { o.language = v; }},
    {"--product-version", [](Options &o, const char *v) { o.productVersion = v; }},
    {"--server-id", [](Options &o, const char *v) { o.serverId = v; }},
    {"--debug-queues", [](Options &o, const char *v) { o.debugQueues = v; }},
    {"--xdr-size-limit", [](Options &o, const char *v) { o.xdrSizeLimit = Int(v, "limit"); }},
    {"--cache-id", [](Options &o, const char *v) { o.cacheId = Int(v, "--cache-id"); }},
    {"--unknown-option",
     [](Options &o, const char *v) { o.unknownOptions.insert(Number(v, "N")); }},
    {"--fault", AddFault},
    {"--password", [](Options &o, const char *v) { o.password = v; }},
    {"--password-key", SetPasswordKey},
};

Options ParseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list-procedures") {
            ListProcedures();
            exit(0);
        }
        const OptionSpec *spec = nullptr;
        for (const OptionSpec &s : kOptions) {
            if (a == s.name) spec = &s;
        }
        if (!spec) Usage(("unknown option " + a).c_str());
        if (i + 1 >= argc) Usage(("missing value for " + a).c_str());
        spec->set(o, argv[++i]);
    }
    if (o.version < 7 || o.version > 21) Usage("--version must be 7 to 21");
    if (o.encryptPolicy > 2) Usage("--encrypt-policy must be 0, 1 or 2");
    if (o.port > 65535) Usage("--port must be 0 to 65535");
    if (o.listen != "4" && o.listen != "6" && o.listen != "46")
        Usage("--listen must be 4, 6 or 46");
    return o;
}

// A listening socket on the loopback address of one family; the port actually bound in *bound.
int Listen(int family, unsigned port, unsigned *bound) {
    int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage ss = {};
    socklen_t len;
    if (family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto *sa = reinterpret_cast<sockaddr_in6 *>(&ss);
        sa->sin6_family = AF_INET6;
        sa->sin6_port = htons(static_cast<uint16_t>(port));
        sa->sin6_addr = in6addr_loopback;
        len = sizeof *sa;
    } else {
        auto *sa = reinterpret_cast<sockaddr_in *>(&ss);
        sa->sin_family = AF_INET;
        sa->sin_port = htons(static_cast<uint16_t>(port));
        sa->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof *sa;
    }
    if (bind(fd, reinterpret_cast<sockaddr *>(&ss), len) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0) {
        close(fd);
        return -1;
    }
    *bound = family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port)
                                : ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
    return fd;
}

// The listening sockets the options ask for, all on one port: an ephemeral port of the first
// family that the second cannot have is given back and another one tried.
std::vector<int> ListenAll(unsigned *port) {
    std::vector<int> families;
    if (gServer.opt.listen.find('4') != std::string::npos) families.push_back(AF_INET);
    if (gServer.opt.listen.find('6') != std::string::npos) families.push_back(AF_INET6);
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::vector<int> fds;
        unsigned want = gServer.opt.port;
        for (int family : families) {
            unsigned bound = 0;
            int fd = Listen(family, want, &bound);
            if (fd < 0) break;
            fds.push_back(fd);
            want = bound;
        }
        if (fds.size() == families.size()) {
            *port = want;
            return fds;
        }
        for (int fd : fds) close(fd);
        if (gServer.opt.port != 0) break;
    }
    return {};
}

// The port file is written whole under a temporary name and renamed, so a reader never sees
// half a number.
bool WritePortFile(const std::string &path, unsigned port) {
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text = std::to_string(port) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = close(fd) == 0 && ok;
    return ok && rename(tmp.c_str(), path.c_str()) == 0;
}

int gStopPipe[2] = {-1, -1};

void OnStop(int) {
    char c = 0;
    ssize_t n = write(gStopPipe[1], &c, 1);
    (void)n;
}

// The service loop of svc_run with one more descriptor: a stop request (SIGTERM, SIGINT) ends
// it, so the server exits through its clean-up and a sanitizer build checks it for leaks.
void Serve() {
    std::vector<pollfd> fds;
    while (true) {
        int n = svc_max_pollfd;
        fds.assign(svc_pollfd, svc_pollfd + n);
        fds.push_back({gStopPipe[0], POLLIN, 0});
        int ready = poll(fds.data(), fds.size(), -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            perror("zqtestd: poll");
            return;
        }
        if (fds.back().revents) return;
        if (ready > 0) svc_getreq_poll(fds.data(), ready);
    }
}

void CleanUp() {
    DropAllSessions();
    DestroyPPKeyPair(&gServer.publicKey, &gServer.privateKey);
    if (gServer.log) fclose(gServer.log);
}

}  // namespace

int main(int argc, char **argv) {
    signal(SIGPIPE, SIG_IGN);
    if (pipe2(gStopPipe, O_CLOEXEC) != 0) return 1;
    signal(SIGTERM, OnStop);
    signal(SIGINT, OnStop);
    gServer.opt = ParseOptions(argc, argv);
    LoadEncryptionStaticFunctions();
    if (STAT_GenPPKeyPair(nullptr, ZQ_PK_ALG_RSA_512, &gServer.publicKey, &gServer.privateKey) !=
        0) {
        fprintf(stderr, "zqtestd: no key pair\n");
        return 1;
    }
    if (!gServer.opt.logPath.empty()) {
        gServer.log = fopen(gServer.opt.logPath.c_str(), "ae");
        if (!gServer.log) {
            perror("zqtestd: log");
            return 1;
        }
    }
    unsigned port = 0;
    std::vector<int> fds = ListenAll(&port);
    if (fds.empty()) {
        perror("zqtestd: listen");
        return 1;
    }
    SVCXPRT *xprt = nullptr;
    for (int fd : fds) {
        // Each rendezvous accepts its own connections; the registrations below serve them all.
        xprt = svc_vc_create(fd, gServer.opt.chunk, gServer.opt.chunk);
        if (!xprt) {
            fprintf(stderr, "zqtestd: svc_vc_create failed\n");
            return 1;
        }
    }
    std::vector<unsigned> programs = {kAdminProgram, kFastProgram, kListProgram};
    if (gServer.opt.privateProgram) programs.push_back(gServer.opt.privateProgram);
    for (unsigned prog : programs) {
        if (gServer.opt.refusedPrograms.count(prog)) continue;
        // No network configuration: registered with the dispatcher only, not the port mapper.
        if (!svc_reg(xprt, prog, gServer.opt.version, Dispatch, nullptr)) {
            fprintf(stderr, "zqtestd: cannot register program %u\n", prog);
            return 1;
        }
    }
    if (!gServer.opt.portFile.empty() && !WritePortFile(gServer.opt.portFile, port)) {
        perror("zqtestd: port file");
        return 1;
    }
    printf("ZQTESTD PORT %u\n", port);
    fflush(stdout);
    Serve();
    CleanUp();
    return 0;
}
