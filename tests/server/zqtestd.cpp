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
#include <functional>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/stack_room.h"
#include "codec/codec.h"
#include "transport/base64.h"
#include "transport/compress.h"
#include "transport/password_crypt.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "core/request.h"
#include "stubs/stub_call.h"
#include "wire/value_union.h"
#include "zq_plain.h"
#include "zq_schema_samples.inc"
#include "zqtestd_faults.h"
#include "zqtestd_serve.h"

namespace zqtestd {

// The state that start-up, the dispatcher and the handlers share: options, log, key pair,
// sessions, transactions and stored entries. Serve hands out requests from main's own loop and a
// handler runs to its end before the next request is read, so this code uses the state without a
// lock.
Server gServer;

// A static inside the function is built on first use. A part that adds its table from a static
// initialiser of its own therefore finds the vector already constructed, whatever order the files
// are initialised in.
std::vector<ProcedureSet> &ProcedureSets() {
    static std::vector<ProcedureSet> sets;
    return sets;
}

// Encodes the argument again with the given routine and writes two digits a byte, high half first,
// so the byte 0xa5 becomes "a5". The flush lets a test read the line while the server is still
// running.
void LogArgument(const Call &call, xdrproc_t proc, void *arg) {
    if (!gServer.log) return;
    std::vector<char> bytes = Encode(proc, arg);
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (char b : bytes) {
        hex += kDigits[(static_cast<unsigned char>(b) >> 4) & 15];
        hex += kDigits[static_cast<unsigned char>(b) & 15];
    }
    fprintf(gServer.log, "argument of procedure %d: %s\n", call.proc, hex.c_str());
    fflush(gServer.log);
}

}  // namespace zqtestd

namespace {

using namespace zqtestd;

// All three programs are registered with the same Dispatch, and FindProcedure looks at the
// procedure number alone. The program a call came to therefore matters to the faults and the log,
// not to what is served.
constexpr unsigned kAdminProgram = 390600;
constexpr unsigned kFastProgram = 390620;
constexpr unsigned kListProgram = 390635;
// Set in the procedure number of a call whose argument travels encrypted. Dispatch takes the
// number apart: 0x8001 is procedure 1 with encrypted true, and 0x0001 is the same procedure in the
// clear.
constexpr int kEncryptedBit = 0x8000;

// The key bytes are wiped before their buffer is freed, with OPENSSL_cleanse because a plain
// memset of memory about to be released may be optimised away. Wiping the struct afterwards leaves
// a null pointer and a zero length, so a second call on the same key does nothing more.
void WipeKey(ZQDataKeyStruct *k) {
    if (k->keys) {
        OPENSSL_cleanse(k->keys, static_cast<size_t>(k->keyBufferLen));
        free(k->keys);
    }
    OPENSSL_cleanse(k, sizeof *k);
}

// Wipes the keys of both directions, then the random bytes and the ready flag. The map entry
// itself stays, so a caller that wants the session gone has to erase it afterwards.
void WipeSession(KeySession *s) {
    WipeKey(&s->svr);
    WipeKey(&s->cnt);
    OPENSSL_cleanse(s, sizeof *s);
}

// The sessions are wiped before the map is cleared, since WipeKey is what releases their key
// buffers. A client that still uses an old session id is then refused by ReadEncrypted and has to
// exchange keys again.
void DropAllSessions() {
    for (auto &[id, s] : gServer.sessions) WipeSession(&s);
    gServer.sessions.clear();
}

// ---- control file and log ------------------------------------------------------------------

void ReloadControlFile() {
    // Runs at the start of a dispatched call, so a test can change the faults of a running server
    // by rewriting the file. A file that cannot be opened reads as empty content, which takes away
    // the faults it had set.
    if (gServer.opt.controlFile.empty()) return;
    std::ifstream in(gServer.opt.controlFile, std::ios::binary);
    std::string content;
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        content = s.str();
    }
    // Unchanged content keeps the parsed faults, and with them their counts of calls skipped and
    // faults fired. Parsing on each call would start those counts again, and a fault meant for the
    // third call would never reach it. Writing the same text again does not re-arm a fault for the
    // same reason.
    if (content == gServer.controlContent) return;
    gServer.controlContent = content;
    std::vector<std::string> errors;
    gServer.controlFaults = zqtestd::ParseFaultLines(content, &errors);
    for (const std::string &e : errors) fprintf(stderr, "zqtestd: control file: %s\n", e.c_str());
}

// One line a call, with a dash for an empty user, impersonated user or transaction, for example
// "prog=390620 vers=18 proc=1 enc=0 user=- imp=- txn=- ok". Callers pass "?" as the user when the
// control record has not been read yet. The version is the one served, not a field of the call.
void LogCall(const Call &c, const char *user, const char *outcome) {
    if (!gServer.log) return;
    fprintf(gServer.log, "prog=%u vers=%u proc=%d enc=%d user=%s imp=%s txn=%s %s\n", c.prog,
            gServer.opt.version, c.proc, c.encrypted ? 1 : 0, user && *user ? user : "-",
            c.impersonated.empty() ? "-" : c.impersonated.c_str(),
            c.transaction.empty() ? "-" : c.transaction.c_str(), outcome);
    fflush(gServer.log);
}

// ---- server information --------------------------------------------------------------------

bool Put(ZqValueStruct *v, ZqValueStruct value) {
    *v = value;
    // The constant result lets a case of OptionValue store its value and report success in one
    // return. The struct is copied as it is, so any memory it points to now belongs to the target.
    return true;
}

// The key is copied into fresh heap blocks because the reply record owns what it points to:
// Dispatch releases the whole record with xdr_free after sending. Pointing at the server's own key
// here would free it with the first reply.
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

// An attachment value in the layout of protocols 8 to 11 (data type 50): its location type and
// the buffer that layout always carries.
ZqValueStruct AttachmentValue(const std::string &name, u_int locType, const std::string &bytes) {
    ZqValueStruct r = {};
    r.dataType = 50;
    auto *a = static_cast<ZqAttachStruct11 *>(calloc(1, sizeof(ZqAttachStruct11)));
    a->name = Dup(name);
    a->origSize = a->compSize = static_cast<int>(bytes.size());
    a->loc.locType = locType;
    a->loc.buf.buffer.buffer_len = static_cast<u_int>(bytes.size());
    // One byte more than the contents, so that the closing nul is copied too and an empty
    // attachment still gets a real buffer. The length field set above leaves that byte out.
    a->loc.buf.buffer.buffer_val = static_cast<char *>(malloc(bytes.size() + 1));
    memcpy(a->loc.buf.buffer.buffer_val, bytes.c_str(), bytes.size() + 1);
    r.ZqValueStruct_u.attchVal11 = a;
    // Freed in the layout it was made in, as a decoded one is.
    ZqWireRememberAttachLayout(a, ZQ_ATTACH_LAYOUT_11);
    return r;
}

// The options the server answers, by number; false for one it does not know.
bool OptionValue(unsigned option, ZqValueStruct *v) {
    const Options &o = gServer.opt;
    // Looked at before the switch, so an option named with --unknown-option is reported as unknown
    // even when a case below could answer it.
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
            return Put(v, IntValue(o.localized));
        case 246:  // RPC CLIENT XDR SIZE LIMIT
            return Put(v, IntValue(o.xdrSizeLimit));
        case 305:  // DEBUG QUEUES
            return Put(v, CharValue(o.debugQueues));
        case 333:  // ZQ MAXIMUM ATTACHMENT SIZE
            return Put(v, IntValue(o.maxAttachSize));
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

// One body for the three forms of the record, which differ in type but share their member names.
// Known options are packed at the front of the reply list and unknown ones become error messages:
// a request for 4, 999 and 23 gives two items, for 4 and 23, and one error that names 999.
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
            if (option == 4 && call.attachInfo) {
                // The product version made by OptionValue is text on the heap. It is released
                // before the attachment takes its place, as the reply record would otherwise lose
                // the only pointer to it.
                xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                         reinterpret_cast<char *>(&item.value));
                // The fault stores its location type plus one, so that zero can mean no fault.
                // Taking one off gives the type back: a stored 1 asks for location type 0.
                item.value = AttachmentValue("version.txt", static_cast<u_int>(call.attachInfo - 1),
                                             "zqtestd-" + gServer.opt.productVersion);
            }
            ++k;
        } else {
            own.push_back(Error(kMsgUnknownOption, std::to_string(option)));
        }
    }
    // The array has room for n items, but the length is the number filled. The unused items at its
    // end are never sent, and the reversal below touches the filled ones only.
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
    // Holds just the two random strings until the second step. The session goes into the map
    // unready, and ReadEncrypted refuses it until FinishKeys has derived the keys. When the random
    // bytes fail, nothing is stored, the id in the reply stays zero and the status carries the
    // error.
    KeySession s;
    memcpy(s.clientRand, in->clientRandBytes, sizeof s.clientRand);
    std::vector<Message> own;
    if (STAT_GenRandomBytes(nullptr, ZQ_RANDOM_BYTES_LEN, s.serverRand) != 0) {
        own.push_back(Error(kMsgKeyExchange, "random bytes"));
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
// An XDR integer takes four bytes, so this proof is eight bytes long where the plain session id
// takes four. The extra word is inside the encrypted part, and so the proof still decrypts
// correctly.
bool_t XdrPaddedId(XDR *x, PaddedId *p) {
    return xdr_int(x, &p->id) && xdr_int(x, &p->extra);
}

// Second half of the key exchange: decrypts the pre-master key with the server's private key,
// derives the keys of both directions from it and the two random strings, and returns the session
// id encrypted under the new server key. That proves to the client that both sides hold the same
// keys. An unknown or already finished session is refused and left as it is, so a repeated call
// cannot replace keys in use.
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
        // The server's random bytes come before the client's, and the server key before the client
        // key. The two sides have to agree on that order; otherwise each would derive different
        // keys and the proof below would not decrypt.
        ok = STAT_GenDataEncryptKeys(nullptr, ZQ_DATA_ALG_DES, pmk, s.serverRand, s.clientRand,
                                     &s.svr, &s.cnt) == 0;
    }
    // The pre-master key is wiped as soon as the session keys are derived, and on the failing
    // paths too, as anybody who has it and the two random strings can derive the keys again.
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
        // Wiped before the erase because s refers to the session inside the map and is dangling
        // afterwards. A failed exchange leaves no session behind, and the client has to start
        // again with the first step.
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
    // A failed exchange is an ordinary reply with an error in its status, not an RPC error. The
    // client therefore gets a decodable record and no proof of the session id.
    if (!FinishKeys(in->sessionId, in->encPreMasterKey, &out->encSessionId, call.proofPad)) {
        own.push_back(Error(kMsgKeyExchange, "key exchange not completed"));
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
        // Handles count up, as in "zqtestd-txn-5", and are only remembered as open. The entry
        // handlers write to the store at once and do not look at the transaction.
        handle = "zqtestd-txn-" + std::to_string(gServer.nextTransaction++);
        gServer.transactions.insert(handle);
    }
    // With the empty-handle fault the transaction has still been opened; only the reply lacks its
    // handle. The length and pointer stay zero from the cleared result record.
    if (!call.emptyHandle) {
        out->dbTransactionHandle.dbTransactionHandle_len = static_cast<u_int>(handle.size());
        out->dbTransactionHandle.dbTransactionHandle_val = Dup(handle);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// The handle comes from the call's control record, gathered into the call before serving. Erasing
// it both tests and closes the transaction, so ending it twice gives an error the second time.
// Stored entries are not changed either way.
bool ServeEndTransaction(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqEndTransaction14In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (gServer.transactions.erase(call.transaction) == 0) {
        own.push_back(Error(kMsgNoTransaction, call.transaction));
    }
    SetStatus(&out->status, own, call);
    return true;
}

// The entry store: per form, per entry id, the stored field values (encoded with the plain
// routine, so that what is handed out is always a fresh copy).
using FieldMap = std::map<ZqInternalId, std::vector<char>>;  // field id -> encoded value

// The field in which an entry carries its own id. The serialized list leaves it out of the items,
// because the id has a line of its own there.
constexpr ZqInternalId kEntryIdField = 1;

// Joins the parts of an entry id with a bar, so the parts "A" and "B" give "A|B" and an empty list
// gives an empty string. Each part is a fixed array that may be full without a closing nul, hence
// the bounded length.
std::string EntryIdOf(const ZqEntryIdList &ids) {
    std::string id;
    for (u_int i = 0; i < ids.ZqEntryIdList_len; ++i) {
        if (i) id += '|';
        id.append(ids.ZqEntryIdList_val[i],
                  strnlen(ids.ZqEntryIdList_val[i], sizeof(ZqEntryIdType)));
    }
    return id;
}

// Looks up without creating anything, unlike the index operator used where entries are made. The
// pointer goes into the map and stays good while other entries are added; it ends when this entry
// is deleted.
FieldMap *FindEntry(const char *schema, const std::string &id) {
    auto form = gServer.entries.find(schema ? schema : "");
    if (form == gServer.entries.end()) return nullptr;
    auto e = form->second.find(id);
    return e == form->second.end() ? nullptr : &e->second;
}

std::vector<char> EncodeValue(ZqValueStruct *v) {
    return Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), v);
}

// Lays the listed fields over the entry: a field that is not listed keeps its stored value, and of
// a field listed twice the last value stays. Only encoded bytes are kept, so the caller's list can
// be freed afterwards.
void StoreFields(FieldMap *entry, const ZqFieldValueList &list) {
    for (u_int i = 0; i < list.ZqFieldValueList_len; ++i) {
        ZqFieldValueStruct &f = list.ZqFieldValueList_val[i];
        (*entry)[f.fieldId] = EncodeValue(&f.value);
    }
}

// The id is the next number padded to 15 digits, which fills the 16-byte buffer with its nul: 7
// becomes "000000000000007". The padding makes the text order of the map the order of creation.
// The id field is stored after the caller's list, so a value the caller sent for that field does
// not survive.
std::string NewEntry(const char *schema, const ZqFieldValueList &list) {
    char id[16];
    snprintf(id, sizeof id, "%015d", gServer.nextEntry++);
    FieldMap &entry = gServer.entries[schema ? schema : ""][id];
    StoreFields(&entry, list);
    ZqValueStruct v = CharValue(id);
    entry[kEntryIdField] = EncodeValue(&v);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), reinterpret_cast<char *>(&v));
    return id;
}

// The stored fields named by ids (all of them for an empty list), in field-id order.
void FieldsOut(FieldMap &entry, const ZqInternalIdList &ids, ZqFieldValueList *out) {
    std::vector<ZqInternalId> wanted;
    if (ids.ZqInternalIdList_len == 0) {
        for (auto &[id, bytes] : entry) wanted.push_back(id);
    } else {
        // Named fields come out in the order of the request, and one named twice comes out twice.
        // A field the entry does not hold is left out without an error.
        for (u_int i = 0; i < ids.ZqInternalIdList_len; ++i)
            if (entry.count(ids.ZqInternalIdList_val[i]))
                wanted.push_back(ids.ZqInternalIdList_val[i]);
    }
    out->ZqFieldValueList_len = 0;
    out->ZqFieldValueList_val =
        wanted.empty()
            ? nullptr
            : static_cast<ZqFieldValueStruct *>(calloc(wanted.size(), sizeof(ZqFieldValueStruct)));
    // The length grows only after a value has been decoded, so it counts finished items and the
    // next field reuses the place of one that failed. Decoding gives the reply its own copy, which
    // can be freed without touching the store.
    for (ZqInternalId id : wanted) {
        ZqFieldValueStruct &f = out->ZqFieldValueList_val[out->ZqFieldValueList_len];
        f.fieldId = id;
        if (Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), entry[id], &f.value))
            ++out->ZqFieldValueList_len;
    }
}

Message NoEntry(const std::string &id) {
    return Error(kMsgNoSuchEntry, id);
}

// There is no list of known forms: creating an entry in a form not seen before makes the form. The
// id in the reply is always the one NewEntry chose.
bool ServeCreateEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateEntry12In *>(a);
    auto *out = static_cast<ZqCreateEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::string id = NewEntry(in->schema, in->fieldList);
    memcpy(out->entryId, id.c_str(), id.size() + 1);
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeGetEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetEntry12In *>(a);
    auto *out = static_cast<ZqGetEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id = EntryIdOf(in->entryId);
    // A mask of zero asks for no fields. The call then only tells whether the entry exists, by the
    // presence or absence of the error.
    if (FieldMap *entry = FindEntry(in->schema, id)) {
        if (in->mask) FieldsOut(*entry, in->idList, &out->fieldList);
    } else {
        own.push_back(NoEntry(id));
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeSetEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetEntry12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id = EntryIdOf(in->entryId);
    // An entry that is not stored is reported and not created, so a mistaken id leaves the store
    // as it was.
    if (FieldMap *entry = FindEntry(in->schema, id)) {
        StoreFields(entry, in->fieldList);
    } else {
        own.push_back(NoEntry(id));
    }
    SetStatus(&out->status, own, call);
    return true;
}

// Erasing by id returns how many entries went, so zero means there was no such entry. An unknown
// form gives the same error as an unknown id, and a form stays known after its last entry is gone.
bool ServeDeleteEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteEntry12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id = EntryIdOf(in->entryId);
    auto form = gServer.entries.find(in->schema ? in->schema : "");
    if (form == gServer.entries.end() || form->second.erase(id) == 0) own.push_back(NoEntry(id));
    SetStatus(&out->status, own, call);
    return true;
}

// Merge: an entry id in field 1 that is stored is overwritten for merge type 2 or more, refused
// for type 1; any other entry is created.
bool ServeMergeEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqMergeEntry18In *>(a);
    auto *out = static_cast<ZqCreateEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id;
    // The id to merge on is read from the field list itself. It has to be a character value; if
    // the field is listed more than once, the last one counts.
    for (u_int i = 0; i < in->fieldList.ZqFieldValueList_len; ++i) {
        ZqFieldValueStruct &f = in->fieldList.ZqFieldValueList_val[i];
        if (f.fieldId == kEntryIdField && f.value.dataType == 4 && f.value.ZqValueStruct_u.charVal)
            id = f.value.ZqValueStruct_u.charVal;
    }
    FieldMap *entry = id.empty() ? nullptr : FindEntry(in->schema, id);
    if (entry && in->mergeType == 1) {
        own.push_back(Error(kMsgDuplicateEntry, id));
    } else if (entry) {
        StoreFields(entry, in->fieldList);
    } else {
        // Reached when no id was given and also when the given one is not stored. NewEntry numbers
        // the entry itself, so the reply carries a new id and not the one the caller sent.
        id = NewEntry(in->schema, in->fieldList);
    }
    if (own.empty()) memcpy(out->entryId, id.c_str(), std::min(id.size() + 1, sizeof out->entryId));
    SetStatus(&out->status, own, call);
    return true;
}

// Service: the stored entry's fields with the input values laid over them, not stored.
bool ServeServiceEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqServiceEntry12In *>(a);
    auto *out = static_cast<ZqServiceEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id = EntryIdOf(in->entryId);
    // A copy of the stored fields, so the input values can be laid over them without changing the
    // entry. With an empty entry id it starts out blank and the answer is built from the input
    // alone; an id that is given but not stored is an error.
    FieldMap view;
    if (FieldMap *entry = FindEntry(in->schema, id))
        view = *entry;
    else if (!id.empty())
        own.push_back(NoEntry(id));
    StoreFields(&view, in->inputFieldList);
    if (own.empty()) FieldsOut(view, in->idList, &out->outputFieldList);
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeSetGetEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetGetEntry15In *>(a);
    auto *out = static_cast<ZqSetGetEntry15Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string id = EntryIdOf(in->entryId);
    FieldMap *entry = FindEntry(in->schema, id);
    if (entry)
        StoreFields(entry, in->fieldList);
    else
        own.push_back(NoEntry(id));
    SetStatus(&out->seStatus, own, call);
    // Read after the set, so the reply shows the new values. The reply has two statuses, and a
    // missing entry puts its error into both.
    if (entry && in->mask) FieldsOut(*entry, in->idList, &out->fieldList);
    // The second status gets a blank call instead of this one, so that what the faults gathered
    // for this call goes to the first status only.
    SetStatus(&out->geStatus, own, Call{});
    return true;
}

// ---- list queries ----------------------------------------------------------------------------
// The queries evaluate their qualifier on the stored values (AND, OR, NOT and the relational
// operations between fields and values; anything else matches nothing), sort, cut the range
// asked for and answer in chunks of at most maxResponse bytes (at least one entry a chunk for the
// entry list); later chunks are served from the query's request id.

struct StoredValue {
    // Holds one decoded value and frees it when it goes out of scope. The flag says whether
    // decoding succeeded, and so whether there is anything to free.
    ZqValueStruct v = {};
    bool ok = false;
    StoredValue() = default;
    // Copying is forbidden because two copies would free the same memory. Declaring this
    // constructor suppresses the implicit default one, which is why that is written out above.
    StoredValue(const StoredValue &) = delete;
    ~StoredValue() {
        if (ok)
            xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                     reinterpret_cast<char *>(&v));
    }
};

// Leaves the flag false when the entry lacks the field or its bytes do not decode. The target must
// be a fresh StoredValue: a value already held in it would be overwritten without being freed.
void Load(FieldMap &entry, ZqInternalId id, StoredValue *out) {
    auto it = entry.find(id);
    if (it != entry.end())
        out->ok =
            Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), it->second, &out->v);
}

// The types whose value is read as a character string. Compare, TextOf and the statistics all ask
// here first, so adding a type changes comparing, sorting, text output and grouping together.
bool IsText(unsigned t) {
    return t == 4 || t == 5 || t == 10 || t == 42 || t == 43;
}

// Brings the number-like types to one double so that values of different types can be compared: an
// integer 3 equals a real 3.0. A type without a case counts as 0, so two byte lists compare as
// equal whatever they hold.
double NumberOf(const ZqValueStruct &v) {
    const auto &u = v.ZqValueStruct_u;
    switch (v.dataType) {
        case 1:
            return u.keyNum;
        case 2:
            return u.intVal;
        case 3:
            return u.realVal;
        case 6:
            return u.enumVal;
        case 7:
            return u.timeVal;
        case 8:
            return u.maskVal;
        case 13:
            return u.dateVal;
        case 14:
            return u.timeOfDayVal;
        case 40:
            return u.ulongVal;
        default:
            return 0;
    }
}

// Backtracking match over whole strings, by bytes and with case counting. A percent sign first
// tries to match nothing and then takes one character more: for "abc" and "a%c" it fails at "bc",
// takes the "b", and matches "c" with "c". An underscore stands for exactly one character, so it
// does not match the end of the text.
bool Like(const char *text, const char *pattern) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '%') return Like(text, pattern + 1) || (*text && Like(text + 1, pattern));
    if (*text && (*pattern == '_' || *pattern == *text)) return Like(text + 1, pattern + 1);
    return false;
}

// -2 when the two cannot be compared, else -1, 0 or 1.
int Compare(const ZqValueStruct &a, const ZqValueStruct &b) {
    if (IsText(a.dataType) && IsText(b.dataType)) {
        // A null string is treated as an empty one, since strcmp needs a real pointer. Its result
        // may be any positive or negative number and is brought to 1, 0 or -1 below, so that it
        // cannot be mistaken for the -2 of values that cannot be compared.
        const char *x = a.ZqValueStruct_u.charVal ? a.ZqValueStruct_u.charVal : "";
        const char *y = b.ZqValueStruct_u.charVal ? b.ZqValueStruct_u.charVal : "";
        int c = strcmp(x, y);
        return (c > 0) - (c < 0);
    }
    // A text and a number cannot be compared, nor can a value of type 0 with anything, another of
    // type 0 included.
    if (IsText(a.dataType) || IsText(b.dataType) || a.dataType == 0 || b.dataType == 0) return -2;
    double x = NumberOf(a), y = NumberOf(b);
    return (x > y) - (x < y);
}

bool Operand(FieldMap &entry, const ZqFieldValueOrArithStruct8 &o, StoredValue *held,
             const ZqValueStruct **v) {
    // Tag 1 names a field and tag 2 gives a value. For a field the pointer goes into the caller's
    // holder, for a value straight into the qualifier, so neither result may be used after its
    // owner is gone. Other tags return false and the condition does not hold.
    if (o.tag == 1) {
        Load(entry, o.ZqFieldValueOrArithStruct8_u.fieldId, held);
        *v = held->ok ? &held->v : nullptr;
        return held->ok;
    }
    if (o.tag == 2) {
        *v = &o.ZqFieldValueOrArithStruct8_u.value;
        return true;
    }
    return false;
}

// A level of the tree a time, as deep as the stack carries (as deep as it decoded).
bool Matches(FieldMap &entry, const ZqQualifierStruct8 *q, int depth = 0) {
    // A missing node and operation 0 both mean no condition, so a query without a qualifier finds
    // every entry of the form.
    if (q == nullptr || q->operation == 0) return true;
    // The depth of the tree is chosen by the client's record, so each level asks for stack before
    // it goes further down. Without room it answers false and does not recurse.
    if (!zq::StackHasRoom()) return false;
    const auto &u = q->ZqQualifierStruct8_u;
    switch (q->operation) {
        case 1:
            return Matches(entry, u.andQual.operandLeft, depth + 1) &&
                   Matches(entry, u.andQual.operandRight, depth + 1);
        case 2:
            return Matches(entry, u.orQual.operandLeft, depth + 1) ||
                   Matches(entry, u.orQual.operandRight, depth + 1);
        case 3:
            // Turns round whatever the operand gave, including a false that comes from a field the
            // entry lacks. The negation of "field 7 equals 1" therefore matches an entry that has
            // no field 7.
            return !Matches(entry, u.notQual, depth + 1);
        case 4: {
            if (u.relOp == nullptr) return false;
            // Both holders live until the relation has been evaluated, because a and b may point
            // into them.
            StoredValue l, r;
            const ZqValueStruct *a = nullptr, *b = nullptr;
            if (!Operand(entry, u.relOp->operandLeft, &l, &a) ||
                !Operand(entry, u.relOp->operandRight, &r, &b))
                return false;
            return RelationHolds(u.relOp->operation, *a, *b);
        }
        default:
            return false;
    }
}

// The ids of the matching entries of a form, sorted, and the number of matches before the range
// was cut.
std::vector<std::string> Query(const char *schema, const ZqQualifierStruct8 &qualifier,
                               const ZqSortList &sort, u_int first, u_int max, u_int *matches) {
    std::vector<std::string> ids;
    auto form = gServer.entries.find(schema ? schema : "");
    if (form != gServer.entries.end())
        for (auto &[id, entry] : form->second)
            if (Matches(entry, &qualifier)) ids.push_back(id);
    // Sorts by the last key first and by the first key last. As each sort is stable, the first key
    // decides in the end and the later ones settle its ties: for status then name, the ids are
    // sorted by name and then by status. Entries equal in all keys stay in id order, as the map
    // gave them.
    for (u_int k = sort.ZqSortList_len; k-- > 0;) {
        const ZqSortStruct &key = sort.ZqSortList_val[k];
        std::stable_sort(ids.begin(), ids.end(), [&](const std::string &x, const std::string &y) {
            StoredValue a, b;
            Load(form->second[x], key.fieldId, &a);
            Load(form->second[y], key.fieldId, &b);
            // An entry without the field comes before the ones that have it, in ascending and
            // descending order alike.
            if (!a.ok || !b.ok) return a.ok < b.ok;
            int c = Compare(a.v, b.v);
            // Sort order 2 is descending and the others ascending. The -2 of values that cannot be
            // compared must not pass for "less", so such a pair counts as equal in both
            // directions.
            return key.sortOrder == 2 ? c > 0 : c < 0 && c != -2;
        });
    }
    *matches = static_cast<u_int>(ids.size());
    // The count was taken above, before this cut. With 10 matches, first 8 and max 5, two ids are
    // returned and the count stays 10. A first at or past the end gives an empty list, and a max
    // of 0 means no limit.
    if (first >= ids.size()) return {};
    ids.erase(ids.begin(), ids.begin() + first);
    if (max > 0 && ids.size() > max) ids.resize(max);
    return ids;
}

std::string TextOf(const ZqValueStruct &v) {
    if (IsText(v.dataType)) return v.ZqValueStruct_u.charVal ? v.ZqValueStruct_u.charVal : "";
    if (v.dataType == 3) {
        char b[64];
        // Seventeen significant digits are enough to get the same double back from the text, at
        // the price of a long form for some values: 0.1 is written as 0.10000000000000001.
        snprintf(b, sizeof b, "%.17g", v.ZqValueStruct_u.realVal);
        return b;
    }
    // Types with no text form give an empty string here; otherwise NumberOf's default would print
    // them as 0.
    if (v.dataType == 0 || v.dataType == 9 || v.dataType == 11 || v.dataType == 12) return "";
    char b[32];
    snprintf(b, sizeof b, "%.0f", NumberOf(v));
    return b;
}

// The short description: the listed fields' texts, each cut to its column width, joined by its
// separator (field 8 alone when no field is listed).
std::string ShortDesc(FieldMap &entry, const ZqEntryListFieldList &fields) {
    std::string desc;
    // Without a field list the description is field 8 as it is, with neither a column width nor
    // the 254-byte cut applied.
    if (fields.ZqEntryListFieldList_len == 0) {
        StoredValue v;
        Load(entry, 8, &v);
        return v.ok ? TextOf(v.v) : "";
    }
    for (u_int i = 0; i < fields.ZqEntryListFieldList_len; ++i) {
        const ZqEntryListFieldStruct &f = fields.ZqEntryListFieldList_val[i];
        StoredValue v;
        Load(entry, f.fieldId, &v);
        std::string text = v.ok ? TextOf(v.v) : "";
        // A column width of 0 means no limit. With a width of 5, "Assigned" becomes "Assig";
        // shorter texts are not padded.
        if (f.columnWidth > 0 && text.size() > f.columnWidth) text.resize(f.columnWidth);
        // A separator goes in front of the field it is listed with, so the first field's is not
        // used. It is a fixed array that may be full without a nul, hence the bounded length.
        if (i > 0) desc.append(f.separator, strnlen(f.separator, sizeof f.separator));
        desc += text;
    }
    return desc.substr(0, 254);
}

// A value in the serialized list's text form.
std::string SerializedValue(const ZqValueStruct &v) {
    const auto &u = v.ZqValueStruct_u;
    switch (v.dataType) {
        case 3: {
            unsigned char bytes[8];
            uint64_t bits;
            memcpy(&bits, &u.realVal, 8);
            // Fills the bytes from the last to the first while shifting the bits down, so the most
            // significant byte comes first on a machine of either byte order. The real 1.0 gives
            // 3f f0 followed by six zero bytes, which are then written in base64.
            for (int i = 7; i >= 0; --i, bits >>= 8) bytes[i] = static_cast<unsigned char>(bits);
            char *text = nullptr;
            std::string out;
            if (EncodeBase64(bytes, 8, &text) == 0 && text) out = text;
            free(text);
            return out;
        }
        case 9: {
            const ZqByteList *b = u.byteListVal;
            if (!b) return "0\\0\\";
            // Written as type, length and raw bytes with backslashes between: type 0 with the
            // bytes "ab" gives 0\2\ab. The length tells a reader where the value ends, so the
            // bytes may contain backslashes or newlines themselves.
            return std::to_string(b->type) + "\\" + std::to_string(b->bytes.bytes_len) + "\\" +
                   std::string(reinterpret_cast<char *>(b->bytes.bytes_val), b->bytes.bytes_len);
        }
        case 11: {
            const ZqAttachStruct6 *a = u.attachVal;
            if (!a) return "0;0;";
            // An attachment is described by its two sizes and its name, for example 100;40;a.txt.
            // Its contents are not part of the list.
            return std::to_string(a->origSize) + ";" + std::to_string(a->compSize) + ";" +
                   (a->name ? a->name : "");
        }
        case 12: {
            // The caller's currency record shares the wire's layout.
            char *text = nullptr;
            std::string out;
            if (u.currencyVal &&
                ConvertZQCurrencyStructToString(reinterpret_cast<ZQCurrencyStruct *>(u.currencyVal),
                                                &text) == 0 &&
                text)
                out = std::string(text) + "\\";
            free(text);
            return out;
        }
        default:
            return TextOf(v);
    }
}

std::string Serialized(const char *schema, const std::vector<std::string> &ids, u_int matches,
                       const ZqEntryListFieldList &fields) {
    std::string text = std::to_string(ids.size()) + "\n" + std::to_string(matches) + "\n" +
                       std::to_string(fields.ZqEntryListFieldList_len) + "\n";
    for (u_int i = 0; i < fields.ZqEntryListFieldList_len; ++i)
        text += std::to_string(fields.ZqEntryListFieldList_val[i].fieldId) + "\n";
    for (const std::string &id : ids) {
        FieldMap &entry = gServer.entries[schema][id];
        text += id + "\n";
        for (u_int i = 0; i < fields.ZqEntryListFieldList_len; ++i) {
            ZqInternalId f = fields.ZqEntryListFieldList_val[i].fieldId;
            if (f == kEntryIdField) continue;
            StoredValue v;
            Load(entry, f, &v);
            // A field the entry lacks still gets an item, of type 0 and length 0. Items are told
            // apart by position alone, so leaving one out would shift the ones after it to the
            // wrong field.
            text += SerializedItem(v.ok ? &v.v : nullptr);
        }
    }
    return text;
}

// Queries whose answer is still being sent, by request id: the pieces not yet sent.
std::map<int, std::vector<std::vector<char>>> gPending;
// Starts at 1 because a request id of 0 asks for a new query, and NextPiece also returns 0 when
// nothing is left.
int gNextRequest = 1;

// The next piece of a running query, or the first of a new one; *done after the last.
template <typename Make>
std::vector<char> NextPiece(int requestId, int *newId, bool *done, Make make) {
    // A request id is good for one piece: the remaining pieces are taken out and stored again
    // under a new id. A query of three pieces answers first with id 1, the request for 1 with id
    // 2, and the request for 2 with id 0 and done.
    auto it = gPending.find(requestId);
    std::vector<std::vector<char>> pieces;
    if (requestId != 0 && it != gPending.end()) {
        pieces = std::move(it->second);
        gPending.erase(it);
    } else {
        // An id that is not pending, for instance one already used, is treated like 0 and runs the
        // query from the start.
        pieces = make();
    }
    std::vector<char> piece = pieces.empty() ? std::vector<char>{} : std::move(pieces.front());
    if (!pieces.empty()) pieces.erase(pieces.begin());
    *done = pieces.empty();
    *newId = 0;
    if (!*done) {
        *newId = gNextRequest++;
        gPending[*newId] = std::move(pieces);
    }
    return piece;
}

bool ServeGetListEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntry12In *>(a);
    auto *out = static_cast<ZqGetListEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    u_int matches = 0;
    // Has to be asked before NextPiece, which takes the pending entry out of the map. Afterwards a
    // later chunk could not be told from a new query, and its match count would be announced
    // again.
    bool continuing = in->control.requestId != 0 && gPending.count(in->control.requestId);
    int newId = 0;
    bool done = true;
    // A piece is a list of encoded entry-list items.
    std::vector<char> piece = NextPiece(in->control.requestId, &newId, &done, [&] {
        std::vector<std::vector<char>> pieces;
        std::vector<std::string> ids = Query(in->schema, in->qualifier, in->sortList,
                                             in->firstRetrieve, in->maxRetrieve, &matches);
        std::vector<char> current;
        size_t used = 0;
        for (const std::string &id : ids) {
            std::string desc = ShortDesc(gServer.entries[in->schema][id], in->getListFields);
            // The id and the description are each closed by a nul, which neither can contain, so
            // the loop after NextPiece can take the piece apart again without lengths.
            std::string record = id + '\0' + desc + '\0';
            // A record that does not fit closes the chunk, but only if the chunk already holds
            // something. With a limit of 40 and records of 30 bytes each chunk carries one record,
            // and so it does with a limit of 10. A limit of 0 puts everything in one chunk.
            if (!current.empty() && in->control.maxResponse > 0 &&
                used + record.size() > in->control.maxResponse) {
                pieces.push_back(std::move(current));
                current.clear();
                used = 0;
            }
            current.insert(current.end(), record.begin(), record.end());
            used += record.size();
        }
        // The last chunk is added even when it is empty, so a query without matches still answers
        // with one empty piece that is done.
        pieces.push_back(std::move(current));
        return pieces;
    });
    std::vector<std::pair<std::string, std::string>> items;
    for (size_t at = 0; at < piece.size();) {
        std::string id(&piece[at]);
        at += id.size() + 1;
        std::string desc(&piece[at]);
        at += desc.size() + 1;
        items.emplace_back(id, desc);
    }
    out->entryList.ZqEntryListList8_len = static_cast<u_int>(items.size());
    out->entryList.ZqEntryListList8_val =
        items.empty()
            ? nullptr
            : static_cast<ZqEntryListStruct8 *>(calloc(items.size(), sizeof(ZqEntryListStruct8)));
    for (size_t i = 0; i < items.size(); ++i) {
        ZqEntryListStruct8 &e = out->entryList.ZqEntryListList8_val[i];
        e.entryId.ZqEntryIdList_len = 1;
        e.entryId.ZqEntryIdList_val =
            static_cast<ZqEntryIdType *>(calloc(1, sizeof(ZqEntryIdType)));
        // Copies at most one byte less than the array holds. The array was cleared by calloc, so
        // the id keeps its closing nul.
        memcpy(e.entryId.ZqEntryIdList_val[0], items[i].first.c_str(),
               std::min(items[i].first.size(), sizeof(ZqEntryIdType) - 1));
        e.shortDesc = Dup(items[i].second);
    }
    // The count comes with the first chunk only.
    out->numMatches = continuing ? 0 : AnnouncedMatches(call, matches);
    out->control.requestId = newId;
    out->control.done = done;
    SetStatus(&out->status, {}, call);
    return true;
}

// Unlike the entry list, the answer is one text that is compressed as a whole and then cut by
// AnswerPiece. A chunk cannot be read on its own: the client has to join them all before it
// unpacks them. The match count travels inside the text and not in the reply record.
bool ServeGetListEntryWithFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntry12In *>(a);
    auto *out = static_cast<ZqStatusBuffer12Out *>(r);
    EchoControl(&in->control, &out->control);
    int newId = 0;
    bool done = true;
    std::vector<char> piece =
        AnswerPiece(in->control.requestId, in->control.maxResponse, &newId, &done, [&] {
            u_int matches = 0;
            std::vector<std::string> ids = Query(in->schema, in->qualifier, in->sortList,
                                                 in->firstRetrieve, in->maxRetrieve, &matches);
            std::string text =
                Serialized(in->schema, ids, AnnouncedMatches(call, matches), in->getListFields);
            // Changed before AnswerPiece compresses it, so the client unpacks the answer without
            // trouble and meets the fault in the text itself.
            StrikeListAnswer(call, &text);
            return text;
        });
    out->outputBuf.ZqGuardedBytes_len = static_cast<u_int>(piece.size());
    out->outputBuf.ZqGuardedBytes_val =
        piece.empty() ? nullptr : static_cast<char *>(malloc(piece.size()));
    if (!piece.empty()) memcpy(out->outputBuf.ZqGuardedBytes_val, piece.data(), piece.size());
    out->control.requestId = newId;
    out->control.done = done;
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- several entries by id ---------------------------------------------------------------------
// The entries' flags and values in chunks of at most maxResponse bytes of values: an item that
// does not fit starts the next chunk, a character value that does not fit is cut where the chunk
// is full and goes on in the next one. totalSent counts the entries complete after a chunk.

struct MultipleChunk {
    // The two lists run side by side: flag i tells whether the entry of list i exists. The field
    // values are shallow and point to memory that MultiplePieces keeps alive until the chunk has
    // been encoded.
    std::vector<ZqBoolean> exist;
    std::vector<std::vector<ZqFieldValueStruct>> lists;
};

// A chunk as a piece: totalSent, the length of the encoded flags, the flags, the encoded lists.
std::vector<char> MultiplePiece(MultipleChunk &c, int totalSent) {
    // The wire structures built here borrow the vectors' memory and are not freed; the piece holds
    // encoded bytes only. That is what lets it wait in the pending map after the entries and the
    // request are gone.
    ZqBooleanList flags = {static_cast<u_int>(c.exist.size()), c.exist.data()};
    std::vector<ZqFieldValueList> lists;
    for (auto &l : c.lists) lists.push_back({static_cast<u_int>(l.size()), l.data()});
    ZqFieldValueListList all = {static_cast<u_int>(lists.size()), lists.data()};
    std::vector<char> f = Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqBooleanList), &flags);
    std::vector<char> v =
        Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueListList), &all);
    // The two numbers are copied in the machine's own byte order, as the piece does not leave the
    // process before ServeGetMultipleEntries has taken it apart.
    int32_t head[2] = {totalSent, static_cast<int32_t>(f.size())};
    // Sized once and copied into: growing it by inserts trips GCC 12's bounds warning at -O3.
    std::vector<char> piece(sizeof head + f.size() + v.size());
    memcpy(piece.data(), head, sizeof head);
    std::copy(f.begin(), f.end(), piece.begin() + sizeof head);
    std::copy(v.begin(), v.end(), piece.begin() + static_cast<long>(sizeof head + f.size()));
    return piece;
}

// Builds all chunks at once, on the first request. The fields of each entry are decoded into
// owned, laid out into the current chunk as shallow copies, and turned into bytes whenever flush
// closes a chunk.
std::vector<std::vector<char>> MultiplePieces(ZqGetMultipleEntries12In *in, int extraLists) {
    std::vector<std::vector<char>> pieces;
    std::vector<ZqFieldValueList> owned(in->entryId.ZqEntryIdListList_len);
    // A deque because adding to its end does not move the strings already in it, and the field
    // values point into them. In a vector a short string would move with its characters and leave
    // those pointers dangling.
    std::deque<std::string> texts;  // the cut character values, alive until encoded
    size_t limit = in->control.maxResponse, used = 0;
    int complete = 0;
    MultipleChunk chunk;
    // Closes the current chunk. When an entry goes on, the next chunk opens with a flag and an
    // empty list for that same entry, so the rest of its fields has a place to go. The entry is
    // not counted as complete until its last field is placed.
    auto flush = [&](bool continued) {
        pieces.push_back(MultiplePiece(chunk, complete));
        chunk = {};
        used = 0;
        if (continued) {
            chunk.exist.push_back(TRUE);
            chunk.lists.emplace_back();
        }
    };
    for (u_int e = 0; e < in->entryId.ZqEntryIdListList_len; ++e) {
        FieldMap *entry = FindEntry(in->schema, EntryIdOf(in->entryId.ZqEntryIdListList_val[e]));
        if (entry && in->mask) FieldsOut(*entry, in->idList, &owned[e]);
        // A missing entry gets a false flag and an empty list, which keeps the reply in step with
        // the list of ids that was asked for.
        chunk.exist.push_back(entry ? TRUE : FALSE);
        chunk.lists.emplace_back();
        for (u_int i = 0; i < owned[e].ZqFieldValueList_len; ++i) {
            ZqFieldValueStruct item = owned[e].ZqFieldValueList_val[i];
            if (item.value.dataType == 4 && item.value.ZqValueStruct_u.charVal) {
                std::string rest = item.value.ZqValueStruct_u.charVal;
                // Cuts the text until the rest fits. With a limit of 10, 4 bytes used and a text
                // of 18, the parts are 6, 10 and 2 characters, and the last chunk goes on with 2
                // bytes used. If the chunk is full already, it is closed without an empty part.
                while (limit > 0 && used + rest.size() > limit) {
                    if (used < limit) {
                        texts.push_back(rest.substr(0, limit - used));
                        rest.erase(0, limit - used);
                        ZqFieldValueStruct part = item;
                        part.value.ZqValueStruct_u.charVal = texts.back().data();
                        chunk.lists.back().push_back(part);
                    }
                    flush(true);
                }
                texts.push_back(rest);
                item.value.ZqValueStruct_u.charVal = texts.back().data();
                used += rest.size();
            } else {
                // Other values cannot be cut and count with their encoded size. The test for a
                // chunk in use lets a value larger than the limit go out alone; without it an
                // empty chunk would be sent ahead of such a value.
                size_t cost = EncodeValue(&item.value).size();
                if (limit > 0 && used > 0 && used + cost > limit) flush(true);
                used += cost;
            }
            chunk.lists.back().push_back(item);
        }
        ++complete;
    }
    // Lists for entries nobody asked for, added by a fault. They are counted as complete too, so
    // the total exceeds the number of ids in the request.
    for (int i = 0; i < extraLists; ++i) {
        chunk.exist.push_back(TRUE);
        chunk.lists.emplace_back();
        ++complete;
    }
    // Runs even when no ids were given, so there is always at least one piece to answer with.
    flush(false);
    // Freed only after the last chunk has been encoded, because the chunks pointed into these
    // values until then.
    for (ZqFieldValueList &l : owned)
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueList),
                 reinterpret_cast<char *>(&l));
    return pieces;
}

bool ServeGetMultipleEntries(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleEntries12In *>(a);
    auto *out = static_cast<ZqGetMultipleEntries12Out *>(r);
    EchoControl(&in->control, &out->control);
    int newId = 0;
    bool done = true;
    std::vector<char> piece = NextPiece(in->control.requestId, &newId, &done,
                                        [&] { return MultiplePieces(in, call.extraLists); });
    int32_t head[2] = {0, 0};
    bool ok = piece.size() >= sizeof head;
    if (ok) memcpy(head, piece.data(), sizeof head);
    // The length of the flags is checked against the piece before it is used to split it. An empty
    // piece fails the size test above, and nothing is read from it.
    ok = ok && head[1] >= 0 && sizeof head + static_cast<size_t>(head[1]) <= piece.size();
    if (ok) {
        std::vector<char> flags(piece.begin() + sizeof head, piece.begin() + sizeof head + head[1]);
        std::vector<char> lists(piece.begin() + sizeof head + head[1], piece.end());
        // The two parts are decoded into fresh memory that belongs to the reply, so the reply can
        // be freed like any other.
        ok = Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqBooleanList), flags,
                    &out->existList) &&
             Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueListList), lists,
                    &out->fieldList);
    }
    out->totalSent = head[0];
    out->fieldPerEntry = static_cast<int>(in->idList.ZqInternalIdList_len);
    out->control.requestId = newId;
    out->control.done = done;
    SetStatus(&out->status, {}, call);
    return ok;
}

// The first match with the listed fields, in one reply.
bool ServeGetOneEntryWithFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetOneEntryWithFields14In *>(a);
    auto *out = static_cast<ZqGetOneEntryWithFields14Out *>(r);
    EchoControl(&in->control, &out->control);
    u_int matches = 0;
    // Skips none and takes one, while the match count still covers the whole query, as Query
    // counts before it cuts.
    std::vector<std::string> ids = Query(in->schema, in->qualifier, in->sortList, 0, 1, &matches);
    out->numMatches = matches;
    if (!ids.empty()) {
        out->entryList.ZqEntryListFieldValueList6_len = 1;
        auto *e = static_cast<ZqEntryListFieldValueStruct6 *>(
            calloc(1, sizeof(ZqEntryListFieldValueStruct6)));
        out->entryList.ZqEntryListFieldValueList6_val = e;
        e->entryId.ZqEntryIdList_len = 1;
        e->entryId.ZqEntryIdList_val =
            static_cast<ZqEntryIdType *>(calloc(1, sizeof(ZqEntryIdType)));
        memcpy(e->entryId.ZqEntryIdList_val[0], ids[0].c_str(),
               std::min<size_t>(ids[0].size(), 15));
        e->entryValues = static_cast<ZqFieldValueList *>(calloc(1, sizeof(ZqFieldValueList)));
        ZqInternalIdList wanted = {0, nullptr};
        std::vector<ZqInternalId> fieldIds;
        for (u_int i = 0; i < in->getListFields.ZqEntryListFieldList_len; ++i)
            fieldIds.push_back(in->getListFields.ZqEntryListFieldList_val[i].fieldId);
        // An empty field list leaves this list empty too, and FieldsOut then returns all fields of
        // the entry.
        wanted.ZqInternalIdList_len = static_cast<u_int>(fieldIds.size());
        wanted.ZqInternalIdList_val = fieldIds.data();
        FieldsOut(gServer.entries[in->schema][ids[0]], wanted, e->entryValues);
    }
    out->control.done = TRUE;
    SetStatus(&out->status, {}, call);
    return true;
}

// Entry blocks: the matches in blocks of rowsPerBlock entries, each the plain encoding of an
// entry list with the listed fields, compressed.
bool ServeGetListEntryBlocks(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntryBlocks12In *>(a);
    auto *out = static_cast<ZqGetListEntryBlocks12Out *>(r);
    EchoControl(&in->control, &out->control);
    u_int matches = 0;
    std::vector<std::string> ids = Query(in->schema, in->qualifier, in->sortList, in->firstRetrieve,
                                         in->maxRetrieve, &matches);
    // With no block size given, all entries go into one block. The final 1 is for a query without
    // matches, where the division below would otherwise be by zero. Seven entries at three a block
    // give (7 + 2) / 3 = 3 blocks, of three, three and one entries.
    size_t per = in->rowsPerBlock ? in->rowsPerBlock : ids.size() ? ids.size() : 1;
    size_t blocks = (ids.size() + per - 1) / per;
    std::vector<ZqInternalId> fieldIds;
    for (u_int i = 0; i < in->getListFields.ZqEntryListFieldList_len; ++i)
        fieldIds.push_back(in->getListFields.ZqEntryListFieldList_val[i].fieldId);
    ZqInternalIdList wanted = {static_cast<u_int>(fieldIds.size()), fieldIds.data()};
    out->entryBlockList.ZqEntryBlockList_len = static_cast<u_int>(blocks);
    out->entryBlockList.ZqEntryBlockList_val =
        blocks ? static_cast<ZqEntryBlockStruct *>(calloc(blocks, sizeof(ZqEntryBlockStruct)))
               : nullptr;
    for (size_t b = 0; b < blocks; ++b) {
        size_t from = b * per, to = std::min(ids.size(), from + per);
        ZqEntryListFieldValueList6 list = {static_cast<u_int>(to - from), nullptr};
        list.ZqEntryListFieldValueList6_val = static_cast<ZqEntryListFieldValueStruct6 *>(
            calloc(to - from, sizeof(ZqEntryListFieldValueStruct6)));
        for (size_t i = from; i < to; ++i) {
            ZqEntryListFieldValueStruct6 &e = list.ZqEntryListFieldValueList6_val[i - from];
            e.entryId.ZqEntryIdList_len = 1;
            e.entryId.ZqEntryIdList_val =
                static_cast<ZqEntryIdType *>(calloc(1, sizeof(ZqEntryIdType)));
            memcpy(e.entryId.ZqEntryIdList_val[0], ids[i].c_str(),
                   std::min<size_t>(ids[i].size(), 15));
            e.entryValues = static_cast<ZqFieldValueList *>(calloc(1, sizeof(ZqFieldValueList)));
            FieldsOut(gServer.entries[in->schema][ids[i]], wanted, e.entryValues);
        }
        std::vector<char> encoded =
            Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEntryListFieldValueList6), &list);
        // The entries are freed as soon as they are encoded, so no more than one block's entries
        // are held decoded at a time.
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEntryListFieldValueList6),
                 reinterpret_cast<char *>(&list));
        std::string plain(encoded.begin(), encoded.end());
        StrikeListAnswer(call, &plain);
        unsigned char *packed = nullptr;
        unsigned int packedLen = 0;
        // The compressed buffer is handed over to the reply without another copy, and is released
        // with the result record after it has been sent.
        ZQCompressMemToMem(6, reinterpret_cast<const unsigned char *>(plain.data()),
                           static_cast<unsigned int>(plain.size()), &packed, &packedLen);
        ZqEntryBlockStruct &block = out->entryBlockList.ZqEntryBlockList_val[b];
        block.entryBlock.entryBlock_len = packedLen;
        block.entryBlock.entryBlock_val = reinterpret_cast<char *>(packed);
    }
    out->numReturnedRows = static_cast<u_int>(ids.size());
    out->totalNumMatches = in->mask ? matches : 0;
    SetStatus(&out->status, {}, call);
    return true;
}

// Statistics 1 count, 2 sum, 3 average, 4 minimum, 5 maximum of the target field, per group of
// equal group-by values (in their text form).
bool ServeGetEntryStatistics(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetEntryStatistics12In *>(a);
    auto *out = static_cast<ZqGetEntryStatistics12Out *>(r);
    EchoControl(&in->control, &out->control);
    ZqSortList noSort = {0, nullptr};
    u_int matches = 0;
    std::vector<std::string> ids = Query(in->schema, in->qualifier, noSort, 0, 0, &matches);
    struct Group {
        std::vector<std::string> keys;
        double sum = 0, min = 0, max = 0;
        // Two counts, because an entry may lack the target field: count takes each entry of the
        // group, valued only those with a number. Values 2 and 4 and an entry without one give a
        // count of 3 and an average of 3, not 2.
        int count = 0, valued = 0;
    };
    std::map<std::string, Group> groups;
    for (const std::string &id : ids) {
        FieldMap &entry = gServer.entries[in->schema][id];
        std::vector<std::string> keys;
        std::string key;
        for (u_int g = 0; g < in->groupByList.ZqInternalIdList_len; ++g) {
            StoredValue v;
            Load(entry, in->groupByList.ZqInternalIdList_val[g], &v);
            keys.push_back(v.ok ? TextOf(v.v) : "");
            // The separator keeps the parts of a key apart: without it the values "ab" and "c"
            // would fall into the same group as "a" and "bc". With no group-by fields the key is
            // empty and the matches form a single group; without matches there is no group and the
            // result list is empty.
            key += keys.back() + '\x01';
        }
        Group &group = groups[key];
        group.keys = keys;
        ++group.count;
        if (in->target.tag == 1) {
            StoredValue v;
            Load(entry, in->target.ZqFieldValueOrArithStruct8_u.fieldId, &v);
            if (v.ok && !IsText(v.v.dataType) && v.v.dataType != 0) {
                double x = NumberOf(v.v);
                // The first value sets the minimum and maximum by itself. Comparing it with the
                // initial 0 would give a minimum of 0 for values that are all positive.
                group.min = group.valued ? std::min(group.min, x) : x;
                group.max = group.valued ? std::max(group.max, x) : x;
                group.sum += x;
                ++group.valued;
            }
        }
    }
    ZqStatisticsResultList &results = out->results;
    results.ZqStatisticsResultList_len = static_cast<u_int>(groups.size());
    results.ZqStatisticsResultList_val =
        groups.empty() ? nullptr
                       : static_cast<ZqStatisticsResultStruct *>(
                             calloc(groups.size(), sizeof(ZqStatisticsResultStruct)));
    size_t k = 0;
    for (auto &[key, group] : groups) {
        ZqStatisticsResultStruct &res = results.ZqStatisticsResultList_val[k++];
        res.groupByValues.ZqValueList_len = static_cast<u_int>(group.keys.size());
        res.groupByValues.ZqValueList_val =
            group.keys.empty()
                ? nullptr
                : static_cast<ZqValueStruct *>(calloc(group.keys.size(), sizeof(ZqValueStruct)));
        for (size_t g = 0; g < group.keys.size(); ++g)
            res.groupByValues.ZqValueList_val[g] = CharValue(group.keys[g]);
        if (in->statistic == 1) {
            res.result = IntValue(group.count);
        } else {
            // The average of a group without any numbers is given as 0, which avoids a division by
            // zero. Apart from the count, which is an integer, the results are real values
            // whatever the type of the field.
            double x = in->statistic == 2   ? group.sum
                       : in->statistic == 3 ? (group.valued ? group.sum / group.valued : 0)
                       : in->statistic == 4 ? group.min
                                            : group.max;
            res.result.dataType = 3;
            res.result.ZqValueStruct_u.realVal = x;
        }
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// Entries stored before serving (for the benchmarks): fields 536870913 on, integers and texts
// by turns.
void Fill(const std::string &form, int entries, int fields) {
    if (form.empty() || entries <= 0) return;
    std::vector<ZqFieldValueStruct> values(static_cast<size_t>(std::max(fields, 0)));
    for (int e = 0; e < entries; ++e) {
        for (int f = 0; f < fields; ++f) {
            // Entry 2 with three fields gets the integer 200 in field 536870913, the text "value
            // 2.1" in 536870914 and the integer 202 in 536870915. The values depend only on the
            // entry and field numbers, so each run stores the same data.
            values[f].fieldId = 536870913u + static_cast<u_int>(f);
            values[f].value =
                f % 2 ? CharValue("value " + std::to_string(e) + "." + std::to_string(f))
                      : IntValue(e * 100 + f);
        }
        // The list borrows the vector's memory. NewEntry stores encoded copies, so the values are
        // freed right after it and the vector is used again for the next entry.
        ZqFieldValueList list = {static_cast<u_int>(values.size()), values.data()};
        NewEntry(form.c_str(), list);
        for (ZqFieldValueStruct &v : values)
            xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                     reinterpret_cast<char *>(&v.value));
    }
}

// The answer of a queued XML create or set: a document naming the call, in the server's
// encoding.
template <typename Out>
void XmlBulkAnswer(ZqControlStruct12 *in, Out *out, u_int index, Call &call) {
    EchoControl(in, &out->control);
    // The number is the position of the call in the queue, counted from 0, so a test can see which
    // answer belongs to which call. Nothing is stored for it.
    std::string doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><entry call=\"" +
                      std::to_string(index) + "\"/>";
    out->outputDoc.outputDoc_len = static_cast<u_int>(doc.size());
    out->outputDoc.outputDoc_val = Dup(doc);
    SetStatus(&out->status, {}, call);
}

// Bulk entry: every queued call served in order as if it had come alone, one result each.
bool ServeBulkEntry(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqBulkEntry18In *>(a);
    auto *out = static_cast<ZqBulkEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    u_int n = in->args.ZqBulkEntryArgList18_len;
    out->results.ZqBulkEntryReturnList12_val =
        n ? static_cast<ZqBulkEntryReturn12 *>(calloc(n, sizeof(ZqBulkEntryReturn12))) : nullptr;
    out->results.ZqBulkEntryReturnList12_len = n;
    // The queued calls get a blank call of their own, so the faults and the transaction of the
    // outer call do not reach the single results; the outer status alone receives them.
    Call inner;
    for (u_int i = 0; i < n; ++i) {
        ZqBulkEntryArgStruct18 &item = in->args.ZqBulkEntryArgList18_val[i];
        ZqBulkEntryReturn12 &ret = out->results.ZqBulkEntryReturnList12_val[i];
        auto &arg = item.ZqBulkEntryArgStruct18_u;
        auto &res = ret.ZqBulkEntryReturn12_u;
        // The type selects the arm of the result union when the reply is encoded and freed, so it
        // has to match the arm that the case below fills.
        ret.entryCallType = item.entryCallType;
        switch (item.entryCallType) {
            case 1:
                ServeCreateEntry(&arg.createEntry, &res.createEntryRet, inner);
                break;
            case 2:
                ServeSetEntry(&arg.setEntry, &res.setEntryRet, inner);
                break;
            case 3:
                ServeDeleteEntry(&arg.deleteEntry, &res.deleteEntryRet, inner);
                break;
            case 4:
                ServeMergeEntry(&arg.mergeEntry, &res.mergeEntryRet, inner);
                break;
            case 5:
                XmlBulkAnswer(&arg.xmlCreateEntry.control, &res.xmlCreateEntryRet, i, inner);
                break;
            case 6:
                XmlBulkAnswer(&arg.xmlSetEntry.control, &res.xmlSetEntryRet, i, inner);
                break;
            case 7:
                EchoControl(&arg.xmlDeleteEntry.control, &res.xmlDeleteEntryRet.control);
                SetStatus(&res.xmlDeleteEntryRet.status, {}, inner);
                break;
            default:
                // A call type without a case is answered with type 0, as none of the result arms
                // has been filled for it.
                ret.entryCallType = 0;
                break;
        }
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- the procedure table and the dispatcher ------------------------------------------------

// The control record's password against the one the server was given, in constant time.
bool PasswordMatches(const Call &call) {
    const Options &o = gServer.opt;
    // Without --password-key no password is checked, and with it a call that carries none still
    // passes. Only a password that is present can be wrong.
    if (o.passwordKey.empty() || !call.hasPassword) return true;
    ZQBufStruct key = {static_cast<ZQULong32>(o.passwordKey.size()),
                       const_cast<unsigned char *>(o.passwordKey.data())};
    ZQBufStruct plain = {0, nullptr};
    int rc = DecryptPasswordEx(&key, ZQ_DATA_ALG_DES, call.password.c_str(), &plain);
    // The lengths are compared first, because CRYPTO_memcmp reads the same number of bytes from
    // both sides. An empty password skips the comparison, as there may be no buffer to read from.
    bool match =
        rc == 0 && plain.bufSize == o.password.size() &&
        (plain.bufSize == 0 || CRYPTO_memcmp(plain.buffer, o.password.data(), plain.bufSize) == 0);
    // The decrypted password is wiped before its buffer is freed, whether it matched or not.
    if (plain.buffer) {
        OPENSSL_cleanse(plain.buffer, plain.bufSize);
        free(plain.buffer);
    }
    return match;
}

// By procedure and protocol version: the records of that version's form.
const Procedure kProcedures[] = {
    {ZQ_PROC(1, 12, 21, false, ZqGetEntry12In, ZqGetEntry12Out), ServeGetEntry, kC12},
    {ZQ_PROC(67, 12, 21, false, ZqGetMultipleEntries12In, ZqGetMultipleEntries12Out),
     ServeGetMultipleEntries, kC12},
    {ZQ_PROC(2, 12, 21, false, ZqSetEntry12In, ZqStatusOnly12Out), ServeSetEntry, kC12},
    {ZQ_PROC(3, 12, 21, false, ZqCreateEntry12In, ZqCreateEntry12Out), ServeCreateEntry, kC12},
    {ZQ_PROC(4, 12, 21, false, ZqDeleteEntry12In, ZqStatusOnly12Out), ServeDeleteEntry, kC12},
    {ZQ_PROC(37, 18, 21, false, ZqMergeEntry18In, ZqCreateEntry12Out), ServeMergeEntry, kC12},
    {ZQ_PROC(73, 12, 21, false, ZqGetListEntry12In, ZqStatusBuffer12Out),
     ServeGetListEntryWithFields, kC12},
    {ZQ_PROC(134, 18, 21, false, ZqBulkEntry18In, ZqBulkEntry12Out), ServeBulkEntry, kC12},
    {ZQ_PROC(135, 12, 21, false, ZqGetListEntryBlocks12In, ZqGetListEntryBlocks12Out),
     ServeGetListEntryBlocks, kC12},
    {ZQ_PROC(136, 12, 21, false, ZqServiceEntry12In, ZqServiceEntry12Out), ServeServiceEntry, kC12},
    {ZQ_PROC(5, 12, 21, false, ZqGetListEntry12In, ZqGetListEntry12Out), ServeGetListEntry, kC12},
    {ZQ_PROC(6, 12, 21, false, ZqGetEntryStatistics12In, ZqGetEntryStatistics12Out),
     ServeGetEntryStatistics, kC12},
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
    {ZQ_PROC(181, 14, 21, false, ZqGetOneEntryWithFields14In, ZqGetOneEntryWithFields14Out),
     ServeGetOneEntryWithFields, kC12},
    {ZQ_PROC(183, 15, 21, false, ZqSetGetEntry15In, ZqSetGetEntry15Out), ServeSetGetEntry, kC12},
    {ZQ_PROC(172, 18, 21, false, ZqControlOnly14In, ZqBeginTransaction18Out), ServeBeginTransaction,
     kC12},
    {ZQ_PROC(173, 18, 21, false, ZqEndTransaction14In, ZqStatusOnly12Out), ServeEndTransaction,
     kC12},
};

// Every procedure the server serves itself: its own table, then the parts' tables.
template <typename Visit>
void ForEachServed(Visit visit) {
    // The server's own rows come first. FindProcedure keeps the first match, so they take
    // precedence over a row for the same number and version in a part's table.
    for (const Procedure &p : kProcedures) visit(p);
    for (const ProcedureSet &set : ProcedureSets())
        for (size_t k = 0; k < set.count; ++k) visit(set.items[k]);
}

// The served procedures, one line per procedure and version: "proc version clear|- records".
void ListProcedures() {
    // A row for versions 12 to 21 prints ten lines. The procedures answered from samples are not
    // listed, because ForEachServed does not visit them.
    ForEachServed([](const Procedure &p) {
        for (unsigned v = p.minVersion; v <= p.maxVersion; ++v) {
            printf("%d %u %s %s\n", p.number, v, p.alwaysClear ? "clear" : "-", p.records);
        }
    });
}

// ---- canned answers ------------------------------------------------------------------------
// Every other procedure of the served version (one the server serves itself at other versions
// only included) is answered with the schema's sample of its
// result record (its control record the caller's own, as for every reply); the decoded argument
// is logged as the hexadecimal text of its plain encoding, on a line "argument of procedure <p>:
// <hex>", so that a test can compare what arrived with the record it expects.

struct Canned {
    const ZqSchemaSample *argument;
    const ZqSchemaSample *result;
    bool control;  // both records begin with the control record of the served version
};
// Filled by CannedProcedures along with its table. FindProcedure builds that table before it can
// return a canned row, so the lookups in AnswerCanned and ServeCanned find their entry.
std::map<int, Canned> gCanned;

// Null when the schema has no sample of the record. CannedProcedures then leaves the procedure out
// and a call to it is refused as unknown.
const ZqSchemaSample *SampleOf(const char *record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) return &s;
    return nullptr;
}

void AnswerCanned(void *a, void *r, Call &call) {
    const Canned &c = gCanned.at(call.proc);
    std::vector<char> bytes(c.result->bytes, c.result->bytes + c.result->length);
    // Decoding gives the reply its own memory, so Dispatch can free it like a record that was
    // built field by field.
    Decode(c.result->plain, bytes, r);
    if (c.control && gServer.opt.version >= 12) {
        auto *out = static_cast<ZqControlStruct12 *>(r);
        // The sample's control record was decoded with memory of its own, which is released before
        // the bytes are cleared; clearing first would lose the pointers. The caller's control
        // values are then echoed into a blank record.
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12),
                 reinterpret_cast<char *>(out));
        memset(out, 0, sizeof *out);
        EchoControl(static_cast<ZqControlStruct12 *>(a), out);
    }
}

bool ServeCanned(void *a, void *r, Call &call) {
    LogArgument(call, gCanned.at(call.proc).argument->plain, a);
    AnswerCanned(a, r, call);
    return true;
}

// Gives the same sample as a served call and leaves the message out, so a refused canned call can
// be told by its log line but not by its answer.
void RefuseCanned(void *a, void *r, Call &call, const Message &) {
    AnswerCanned(a, r, call);
}

// For records that do not begin with the control record. Nothing is read, so the call has no
// password to check, and as this is not kC12, Dispatch keeps the chunk faults away from the
// record.
void NoControl(void *, Call &, std::string *) {}

std::vector<Procedure> &CannedProcedures() {
    // Built on the first call and then left unchanged, so the pointers FindProcedure returns into
    // it stay valid. The contents depend on the served version, so the first call must come after
    // the options have been parsed.
    static std::vector<Procedure> *table = [] {
        auto *t = new std::vector<Procedure>;
        unsigned v = gServer.opt.version;
        for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
            const ZqStubDescriptor &d = kZqStubDescriptors[i];
            // Passes over the stubs of other versions, those that always travel in the clear, and
            // a procedure already in the table.
            if (d.version != v || d.clear || gCanned.count(static_cast<int>(d.proc))) continue;
            // A procedure the server serves itself at this version keeps its own rows; at the
            // versions they do not cover it is answered from the samples like any other.
            bool served = false;
            ForEachServed([&](const Procedure &p) {
                served = served || (p.number == static_cast<int>(d.proc) && v >= p.minVersion &&
                                    v <= p.maxVersion);
            });
            const ZqSchemaSample *arg = SampleOf(d.argRecord), *res = SampleOf(d.resultRecord);
            if (served || arg == nullptr || res == nullptr) continue;
            bool control = ZqControlForm(d.stub, v, ZQ_ARGUMENT_RECORD) == ZQ_CONTROL_FORM_12;
            gCanned[static_cast<int>(d.proc)] = {arg, res, control};
            t->push_back({d.argRecord, static_cast<int>(d.proc), v, v, false, arg->plain, arg->size,
                          res->plain, res->size, RefuseCanned, ServeCanned,
                          control ? kC12 : NoControl});
        }
        return t;
    }();
    return *table;
}

const Procedure *FindProcedure(int number) {
    unsigned v = gServer.opt.version;
    const Procedure *found = nullptr;
    ForEachServed([&](const Procedure &p) {
        // The visitor takes the row by reference, so the address kept is that of the table itself
        // and outlives this search. A copy taken here would be gone on return.
        if (!found && p.number == number && v >= p.minVersion && v <= p.maxVersion) found = &p;
    });
    if (found) return found;
    for (const Procedure &p : CannedProcedures())
        if (p.number == number) return &p;
    return nullptr;
}

const char *KindName(FaultKind k) {
    switch (k) {
        case FaultKind::NoProgram:
            return "noprog";
        case FaultKind::NoVersion:
            return "progvers";
        case FaultKind::NoProcedure:
            return "noproc";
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
    // The command line's faults are looked at before those of the control file, so when both hold
    // a replacing fault for the call, the command line's wins.
    for (std::vector<Fault> *set : {&gServer.opt.faults, &gServer.controlFaults}) {
        for (Fault &f : *set) {
            if (!f.Matches(call.prog, call.proc, call.encrypted)) continue;
            // Lets the given number of matching calls pass first: with a skip of 2 the third
            // matching call is the first one struck. The count lives in the fault and so carries
            // over from call to call.
            if (f.skipped < f.skip) {
                ++f.skipped;
                continue;
            }
            if (f.Replaces()) {
                // Only one fault can replace the answer. A second one that matches is not counted
                // as fired, so it is still there for a later call.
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
                    // Happens before Dispatch looks up the keys of this call, so an encrypted call
                    // that sets off the fault is itself refused for its unknown session.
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
                    // At least one millisecond, because 0 means no trickling to WireFaults and
                    // WriteOut.
                    call.trickleMs = std::max(1, f.ms);
                    break;
                case FaultKind::Cut:
                    // The faults that carry an amount add up when several match: two cuts of 4
                    // bytes take 8 bytes off the reply.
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
                case FaultKind::DeepQual:
                    call.deepQual += f.num;
                    break;
                case FaultKind::OverAnnounce:
                    call.announceDelta += f.num;
                    break;
                case FaultKind::UnderAnnounce:
                    call.announceDelta -= f.num;
                    break;
                case FaultKind::PlainBlob:
                    call.plainBlob = true;
                    break;
                case FaultKind::FalseCompressed:
                    call.falseCompressed = true;
                    break;
                case FaultKind::NeverDone:
                    call.neverDone = true;
                    break;
                case FaultKind::BackId:
                    call.backId = true;
                    break;
                case FaultKind::ErrorPiece:
                    call.errorPiece = Message{2, f.num, "", f.text};
                    break;
                case FaultKind::UnderCount:
                    call.underCount += f.num;
                    break;
                case FaultKind::ExtraLists:
                    call.extraLists += f.num;
                    break;
                case FaultKind::ZeroBomb:
                    call.zeroBomb = f.num;
                    break;
                case FaultKind::Trailing:
                    call.trailing += f.num;
                    break;
                case FaultKind::AttachInfo:
                    // Stored plus one so that location type 0 can be told from no fault;
                    // ServeServerInfo takes the one off again.
                    call.attachInfo = f.num + 1;
                    break;
                default:
                    break;
            }
        }
    }
    // With no replacing fault the call goes on, and the decorations gathered in it take effect
    // while it is served and answered.
    if (!replacing) return false;
    LogCall(call, "?", (std::string("fault=") + KindName(replacing->kind)).c_str());
    switch (replacing->kind) {
        case FaultKind::NoProgram:
            svcerr_noprog(xprt);
            break;
        case FaultKind::NoVersion:
            // The lowest and highest version offered are the same, because the server is
            // registered at one version only.
            svcerr_progvers(xprt, gServer.opt.version, gServer.opt.version);
            break;
        case FaultKind::NoProcedure:
            svcerr_noproc(xprt);
            break;
        case FaultKind::Auth:
            svcerr_auth(xprt, static_cast<auth_stat>(replacing->reason));
            break;
        case FaultKind::Drop:
            // Shuts the connection down but leaves the descriptor open, as it belongs to the RPC
            // library, which closes it when it next finds the connection ended.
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
        // The arguments are freed even though decoding failed, since the part decoded before the
        // failure may already own memory.
        svc_freeargs(xprt, envProc, reinterpret_cast<char *>(&env));
        svcerr_decode(xprt);
        return false;
    }
    auto it = gServer.sessions.find(env.sessionId);
    // Keeps this value when the session is unknown or its key exchange is unfinished, which leads
    // to the same refusal as a message that does not verify.
    int rc = -1;
    if (it != gServer.sessions.end() && it->second.ready) {
        rc = UnxdrAndDecrypt(nullptr, &it->second.cnt, p.argProc,
                             reinterpret_cast<unsigned char *>(env.in.in_val), env.in.in_len, arg);
        *keys = &it->second;
    }
    svc_freeargs(xprt, envProc, reinterpret_cast<char *>(&env));
    if (rc == 0) return true;
    // The keys were right but the inner record did not decode, so the caller hears of bad
    // arguments. A key refusal here would send the client into a new key exchange that could not
    // help.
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
    // A result shorter than this leaves the remaining bytes zero, so the reply always has the same
    // length.
    memcpy(b.bytes, all.data(), std::min<size_t>(all.size(), kShortReplyBytes));
    return b;
}

// The whole server waits: a late answer for the client that asked, and for the others.
void Delay(int ms) {
    // 1500 ms becomes 1 second and 500000000 nanoseconds. When a signal interrupts the sleep,
    // nanosleep writes the remaining time back into the same struct, so the loop waits out the
    // rest and does not start over.
    timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Writes all of bytes to fd, waiting ms milliseconds before each byte when ms > 0.
void WriteOut(int fd, const std::vector<char> &bytes, int ms) {
    // One byte at a time when there is a delay, otherwise everything in one send: 10 bytes at 5 ms
    // take about 50 ms. Empty input makes the step 0, but then the loop does not run at all.
    size_t step = ms > 0 ? 1 : bytes.size();
    for (size_t at = 0; at < bytes.size(); at += step) {
        if (ms > 0) Delay(ms);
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
    // The library writes to whatever descriptor the transport holds. It is put back straight after
    // the reply, before any return, so the connection itself is not lost. Nothing reads the other
    // end until the reply is written, which means the reply has to fit into the pair's buffer.
    xprt->xp_fd = pair[0];
    bool_t sent = svc_sendreply(xprt, proc, static_cast<char *>(record));
    xprt->xp_fd = real;
    // Closing the writing end is what ends the read loop below; with it open, the last read would
    // wait for ever.
    close(pair[0]);
    std::vector<char> raw;
    char buf[4096];
    for (ssize_t n; (n = read(pair[1], buf, sizeof buf)) > 0;) raw.insert(raw.end(), buf, buf + n);
    close(pair[1]);
    for (size_t at = 0; sent && at + 4 <= raw.size();) {
        uint32_t mark;
        memcpy(&mark, raw.data() + at, 4);
        mark = ntohl(mark);
        // Record marking of RPC over TCP: four bytes before each fragment, with the top bit set on
        // the last one and the length in the other 31. The mark 0x80000010 announces a last
        // fragment of 16 bytes. The marks are dropped and the contents joined.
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
    // Looks for the length word followed by the first two key bytes, each in the low byte of its
    // own word. A key of 74 bytes that starts with 0x30 0x48 is found as the words 0000004a,
    // 00000030 and 00000048. Searching for the length alone could hit some other number; a reply
    // without the key stays as it is.
    uint32_t len = htonl(key.keyBufferLen);
    memcpy(needle.data(), &len, 4);
    needle[7] = static_cast<char>(key.key[0]);
    needle[11] = static_cast<char>(key.key[1]);
    auto at = std::search(body->begin(), body->end(), needle.begin(), needle.end());
    if (at == body->end()) return;
    // A count of 268435456, far more than the record holds, so a client that allocates by the
    // count before checking it would ask for that much.
    uint32_t lie = htonl(0x10000000u);
    memcpy(&*at, &lie, 4);
}

bool WireFaults(const Call &call) {
    // The faults that change the finished bytes. The others work on the record before it is sent
    // and need no capture, so a reply without one of these goes straight through the library.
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
    // Never takes off more than there is, as the subtraction would wrap round otherwise. The cut
    // comes before the padding: a body of 40 bytes with a cut of 8 and a pad of 4 ends as 36
    // bytes, the last four zero.
    body.resize(body.size() - std::min<size_t>(body.size(), call.cutBytes));
    body.resize(body.size() + call.padBytes, 0);
    // The mark is made from the changed body, so the record is well formed as a fragment and only
    // its contents are wrong. The whole body goes out as a single last fragment, however many the
    // library had written.
    uint32_t mark = htonl(0x80000000u | static_cast<uint32_t>(body.size()));
    std::vector<char> wire(4 + body.size());
    memcpy(wire.data(), &mark, 4);
    std::copy(body.begin(), body.end(), wire.begin() + 4);
    // These bytes lie outside the length in the mark, so the client meets them as the start of the
    // next record: two marks of empty fragments, neither of them the last.
    if (call.zeros) wire.resize(wire.size() + 8, 0);
    WriteOut(xprt->xp_fd, wire, call.trickleMs);
    if (call.closeAfter) shutdown(xprt->xp_fd, SHUT_RDWR);
}

// The bytes of a result record, sent as they are.
struct RawBytes {
    std::vector<char> bytes;
};
bool_t RawRecord(XDR *x, RawBytes *b) {
    // The vector frees its own bytes, so there is nothing to do in a free pass. Encoding pads with
    // zeros to a multiple of four, as XDR requires.
    if (x->x_op == XDR_FREE) return TRUE;
    return xdr_opaque(x, b->bytes.data(), static_cast<u_int>(b->bytes.size()));
}

// The result with levels negations (operation 3, then the member present) nested above the first
// marked condition it holds; a result without one goes as it is.
RawBytes NestDeep(const Procedure &p, void *res, int levels) {
    RawBytes raw{Encode(p.resProc, res)};
    const uint32_t mark[] = {4, 1, 1, 1, kDeepQualMarkField, 1, kDeepQualMarkField};
    std::vector<char> needle(sizeof mark);
    // Builds the encoded form of the marked condition, each word in network byte order, so that it
    // can be found in the result's bytes without walking the record.
    for (size_t i = 0; i < std::size(mark); ++i) {
        uint32_t word = htonl(mark[i]);
        memcpy(needle.data() + 4 * i, &word, 4);
    }
    auto at = std::search(raw.bytes.begin(), raw.bytes.end(), needle.begin(), needle.end());
    if (at == raw.bytes.end()) return raw;
    // Each level is two words, or eight bytes: 1000 levels add 8000 bytes directly in front of the
    // condition. The nesting is made in the encoded bytes, so the server does not have to build or
    // recurse through such a tree itself.
    std::vector<char> negations(8 * static_cast<size_t>(levels));
    const uint32_t level[] = {htonl(3), htonl(1)};
    for (int i = 0; i < levels; ++i) memcpy(negations.data() + 8 * i, level, 8);
    raw.bytes.insert(at, negations.begin(), negations.end());
    return raw;
}

void SendClear(SVCXPRT *xprt, const Procedure &p, void *res, const Call &call) {
    if (call.deepQual > 0) {
        RawBytes raw = NestDeep(p, res, call.deepQual);
        SendReply(xprt, reinterpret_cast<xdrproc_t>(RawRecord), &raw, call);
        return;
    }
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
    } else if (call.deepQual > 0) {
        RawBytes raw = NestDeep(p, res, call.deepQual);
        rc = XdrAndEncrypt(nullptr, &keys->svr, reinterpret_cast<xdrproc_t>(RawRecord), &raw, &buf,
                           &len);
    } else {
        // The result is encrypted under the server's key, while the request came in under the
        // client's. The encrypted bytes then travel inside a plain envelope record, so the wire
        // faults in SendReply act on the envelope.
        rc = XdrAndEncrypt(nullptr, &keys->svr, p.resProc, res, &buf, &len);
    }
    if (rc != 0) {
        svcerr_systemerr(xprt);
        return;
    }
    // Changes bits in the last encrypted byte and leaves the length as it was, so the client can
    // read the envelope and fails only when it verifies the message.
    if (call.badMac && len > 0) buf[len - 1] ^= 0x5a;  // inside the encrypted MAC
    ZqEncryptRPCSvrToCnt env = {};
    env.out.out_val = reinterpret_cast<char *>(buf);
    env.out.out_len = len;
    SendReply(xprt, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt), &env, call);
    // Released after sending, since the envelope only points at the buffer.
    free(buf);
}

// The chunk faults, on the reply's control record (the records of version 12 on begin with it).
// An answer that never ends sends its last piece as if more came, under a request id of its own
// for which every later request gets an empty piece, again not done.
std::set<int> gEndless;
// Begins far above the ids of gNextRequest, which count from 1, so that an endless answer is not
// taken for a pending query.
int gNextEndless = 1000000;

bool ServeEndless(void *arg, void *res, const Call &call) {
    auto *in = static_cast<ZqControlStruct12 *>(arg);
    // Both records are read as a control record here, which is right only for forms that begin
    // with one; Dispatch checks that before calling. The first request of a query is not in the
    // set, so it is served normally and StrikeChunk then keeps it open.
    if (!call.neverDone || !gEndless.count(in->requestId)) return false;
    auto *out = static_cast<ZqControlStruct12 *>(res);
    EchoControl(in, out);
    out->done = FALSE;
    out->requestId = in->requestId;
    return true;
}

void StrikeChunk(void *arg, void *res, const Call &call) {
    const auto *in = static_cast<const ZqControlStruct12 *>(arg);
    auto *out = static_cast<ZqControlStruct12 *>(res);
    // Turns the last real piece into one that promises more. The client comes back with id
    // 1000000, say, and ServeEndless answers it with an empty piece under the same id for as long
    // as the fault applies.
    if (call.neverDone && out->done) {
        out->done = FALSE;
        out->requestId = gNextEndless++;
        gEndless.insert(out->requestId);
    }
    // Gives back an id one below the one in the request, so a request with id 5 is told to go on
    // with 4. Done replies are left alone, as no further request follows them.
    if (call.backId && !out->done) out->requestId = in->requestId - 1;
}

// A piece the server refuses: its error and the request's own control record, not done. The
// query it belongs to is left as it was, so the next request of its id goes on with it.
void RefusePiece(const Procedure &p, void *arg, void *res, Call &call) {
    p.refuse(arg, res, call, *call.errorPiece);
    // Set after the refusal, which writes the reply's control record itself and would overwrite an
    // earlier value.
    static_cast<ZqControlStruct12 *>(res)->done = FALSE;
}

// The empty record of the null procedure.
bool_t NoRecord(XDR *, void *) {
    return TRUE;
}

// The programs served and their port, for the port mapper's answers.
std::vector<unsigned> gServedPrograms;
unsigned gServedPort = 0;

// As a port mapper (rpcbind's GETADDR): the universal address of this server's port for a
// program it serves at its version over "tcp" or "tcp6", an empty one for anything else. Its
// calls meet the faults as any other program's do.
void MapperDispatch(struct svc_req *rq, SVCXPRT *xprt) {
    // The null procedure is answered before the faults are looked at, as in Dispatch, so a plain
    // reachability call does not use up a fault.
    if (rq->rq_proc == NULLPROC) {
        svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(NoRecord), nullptr);
        return;
    }
    if (rq->rq_proc != RPCBPROC_GETADDR) {
        svcerr_noproc(xprt);
        return;
    }
    ReloadControlFile();
    Call call;
    call.prog = RPCBPROG;
    call.proc = static_cast<int>(rq->rq_proc);
    if (ApplyFaults(xprt, call)) return;
    RPCB asked = {};
    if (!svc_getargs(xprt, reinterpret_cast<xdrproc_t>(xdr_rpcb),
                     reinterpret_cast<char *>(&asked))) {
        svcerr_decode(xprt);
        return;
    }
    std::string netid = asked.r_netid ? asked.r_netid : "";
    // Version, transport and program all have to fit. Otherwise the address stays empty, which is
    // the mapper's way of saying that the program is not registered.
    bool served = asked.r_vers == gServer.opt.version && (netid == "tcp" || netid == "tcp6") &&
                  std::count(gServedPrograms.begin(), gServedPrograms.end(), asked.r_prog) > 0;
    std::string ua;
    // A universal address is the host followed by the high and low byte of the port: port 50000 is
    // 195 * 256 + 80, which gives "127.0.0.1.195.80".
    if (served)
        ua = std::string(netid == "tcp6" ? "::1" : "127.0.0.1") + "." +
             std::to_string(gServedPort / 256) + "." + std::to_string(gServedPort % 256);
    // xdr_wrapstring wants the address of a character pointer. For an empty string this points at
    // its closing nul and not to null, so an empty answer is still a valid string.
    char *answer = &ua[0];
    if (call.delayMs > 0) Delay(call.delayMs);
    svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(xdr_wrapstring),
                  reinterpret_cast<char *>(&answer));
    svc_freeargs(xprt, reinterpret_cast<xdrproc_t>(xdr_rpcb), reinterpret_cast<char *>(&asked));
}

// The path of each call: faults first, then the lookup, the encryption policy, decoding, the
// control record and password, the handler, and the reply. Up to the point where the arguments are
// decoded a refusal is an RPC error; after it, a refusal is an ordinary result with an error in
// its status.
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
    // The procedures that always run in the clear include the key exchange itself, so an encrypted
    // call to one of them is refused as unknown.
    if (!p || (p->alwaysClear && call.encrypted)) {
        LogCall(call, "?", "noproc");
        svcerr_noproc(xprt);
        return;
    }
    // Policy 1 accepts encrypted calls only. The always-clear procedures pass even so, as a client
    // could not otherwise fetch the public key or agree on session keys.
    if (!call.encrypted && !p->alwaysClear && gServer.opt.encryptPolicy == 1) {
        LogCall(call, "?", "refused=clear");
        svcerr_auth(xprt, AUTH_TOOWEAK);  // reason 5: this server wants encrypted calls
        return;
    }
    // The vectors start out filled with zeros, and that matters: XDR decoding allocates where it
    // finds a null pointer, and xdr_free skips null ones, so even a record decoded or filled only
    // in part can be freed.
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
        // Releases what was decoded before the failure. The result record has not been touched yet
        // and needs no freeing.
        xdr_free(p->argProc, static_cast<char *>(arg));
        LogCall(call, "?", "garbage");
        svcerr_decode(xprt);
        return;
    }
    std::string user;
    p->readControl(arg, call, &user);
    // The always-clear procedures are not checked, so a client with a wrong password can still
    // complete a key exchange and learns of the password in its first real call.
    bool passwordOk = p->alwaysClear || PasswordMatches(call);
    LogCall(call, user.c_str(), passwordOk ? "ok" : "refused=password");
    if (gServer.opt.traceOnLogMask && call.logMask != 0 && !p->alwaysClear) {
        char trace[96];
        snprintf(trace, sizeof trace, "<zqtestd> procedure %d, log mask %u\n", call.proc,
                 call.logMask);
        call.inject.push_back({0, kMsgWorkflowTrace, trace, ""});
    }
    // The function that reads the control record doubles as a mark of the record's form: with kC12
    // the argument and the result both begin with the control record that the chunk faults write
    // to.
    bool chunked = p->readControl == kC12;
    if (!passwordOk) {
        p->refuse(arg, res, call, Error(kMsgBadPassword, ""));
    } else if (chunked && call.errorPiece) {
        RefusePiece(*p, arg, res, call);
    } else if (!(chunked && ServeEndless(arg, res, call))) {
        p->serve(arg, res, call);
        // Runs after the handler, because it changes the done flag and request id that the handler
        // has set.
        if (chunked) StrikeChunk(arg, res, call);
    }
    // The wait comes after serving, so a client that gives up in the meantime has still had its
    // change made in the store.
    if (call.delayMs > 0) Delay(call.delayMs);
    if (call.encrypted) {
        SendEncrypted(xprt, *p, res, keys, call);
    } else {
        SendClear(xprt, *p, res, call);
    }
    xdr_free(p->argProc, static_cast<char *>(arg));
    xdr_free(p->resProc, static_cast<char *>(res));
}

// ---- start-up ------------------------------------------------------------------------------

constexpr const char kUsage[] =
    "usage: zqtestd [--port N] [--port-file PATH] [--version V] [--private-program P]\n"
    "  [--refuse-program P]... [--encrypt-policy 0|1|2] [--chunk BYTES] [--log PATH]\n"
    "  [--control-file PATH] [--fault SPEC]... [--language TEXT] [--product-version V]\n"
    "  [--server-id TEXT] [--debug-queues TEXT] [--xdr-size-limit N] [--max-attach-size N]\n"
    "  [--cache-id N] [--fill FORM,ENTRIES,FIELDS] [--localized 0|1]\n"
    "  [--unknown-option N]... [--listen 4|6|46] [--trace-on-logmask 1] [--no-accept 1]\n"
    "  [--password-key HEX --password TEXT]\n"
    "       zqtestd --list-procedures\n"
    "       zqtestd --help\n";

// Exit code 2 marks a wrong command line, while failures during start-up give 1. It does not
// return, and the option parsers go on as if their input were good after calling it.
[[noreturn]] void Usage(const char *why) {
    fprintf(stderr, "zqtestd: %s\n%s", why, kUsage);
    exit(2);
}

// What --help prints: what the server is, how a client reaches it, and where the manual is.
[[noreturn]] void Help() {
    printf(
        "zqtestd: a loopback test server of the request-tracking and workflow server's protocol\n"
        "(versions 7 to 21) for testing applications of zqapi. It listens on 127.0.0.1 (no port\n"
        "mapper), prints \"ZQTESTD PORT <n>\" when it is ready, and serves until it gets SIGTERM\n"
        "or SIGINT, or its parent process ends. Clients reach it with ZQTCPPORT=<n> and the\n"
        "server name 127.0.0.1; any user and password are accepted unless --password is given.\n"
        "The options, faults, call log and answers are described in its manual, zqtestd.md\n"
        "(share/doc/zqapi of the installation; tests/server/README.md in the source tree).\n\n"
        "%s",
        kUsage);
    exit(0);
}

unsigned Number(const char *s, const char *name) {
    char *end = nullptr;
    unsigned long v = strtoul(s, &end, 10);
    // An empty string has to be caught by itself, since strtoul would give 0 with nothing left
    // over. Trailing characters as in "12x" and values beyond 32 bits are refused as well.
    if (!*s || *end || v > 0xffffffffUL) Usage((std::string("bad number for ") + name).c_str());
    return static_cast<unsigned>(v);
}

void AddFault(Options &o, const char *v) {
    std::string error;
    // Parsed by the same family of routines as the control file's lines. A spec that yields no
    // fault and no message was empty.
    auto f = zqtestd::ParseFault(v, &error);
    if (!f) Usage(error.empty() ? "empty fault" : error.c_str());
    o.faults.push_back(*f);
}

// The key as hex digits; at least the 16 bytes of a DES key and its IV.
void SetPasswordKey(Options &o, const char *v) {
    std::string hex = v;
    // Two digits make a byte, so the count must be even, and 32 digits are 16 bytes. The key is
    // cleared first, so a repeated option replaces the earlier key.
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
    // A plain function pointer, which the lambdas in the table below can convert to because they
    // capture nothing.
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
    {"--no-accept", [](Options &o, const char *v) { o.noAccept = Int(v, "1") != 0; }},
    {"--port-mapper", [](Options &o, const char *v) { o.portMapper = Number(v, "3|4"); }},
    {"--log", [](Options &o, const char *v) { o.logPath = v; }},
    {"--control-file", [](Options &o, const char *v) { o.controlFile = v; }},
    {"--language", [](Options &o, const char *v) { o.language = v; }},
    {"--product-version", [](Options &o, const char *v) { o.productVersion = v; }},
    {"--server-id", [](Options &o, const char *v) { o.serverId = v; }},
    {"--debug-queues", [](Options &o, const char *v) { o.debugQueues = v; }},
    {"--xdr-size-limit", [](Options &o, const char *v) { o.xdrSizeLimit = Int(v, "limit"); }},
    {"--localized", [](Options &o, const char *v) { o.localized = Int(v, "0|1"); }},
    {"--max-attach-size", [](Options &o, const char *v) { o.maxAttachSize = Int(v, "size"); }},
    {"--fill",
     [](Options &o, const char *v) {
         std::string spec = v;
         // When there is no first comma the second search starts at npos and finds nothing either,
         // so one test covers both. For "FORM,10,4" the commas are at 4 and 7, which gives the
         // form, 10 entries and 4 fields. A form name with a comma cannot be given.
         size_t a = spec.find(','), b = spec.find(',', a == std::string::npos ? a : a + 1);
         if (a == std::string::npos || b == std::string::npos) Usage("--fill FORM,ENTRIES,FIELDS");
         o.fillForm = spec.substr(0, a);
         o.fillEntries = Int(spec.substr(a + 1, b - a - 1).c_str(), "entries");
         o.fillFields = Int(spec.substr(b + 1).c_str(), "fields");
     }},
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
        // Acts as soon as it is met, without waiting for the options after it or for the range
        // checks at the end.
        if (a == "--list-procedures") {
            ListProcedures();
            exit(0);
        }
        if (a == "--help") Help();
        const OptionSpec *spec = nullptr;
        for (const OptionSpec &s : kOptions) {
            if (a == s.name) spec = &s;
        }
        if (!spec) Usage(("unknown option " + a).c_str());
        if (i + 1 >= argc) Usage(("missing value for " + a).c_str());
        // Takes the next argument as the value whatever it looks like, even if it begins with
        // dashes.
        spec->set(o, argv[++i]);
    }
    // The ranges are checked once all options are read, so the order on the command line does not
    // matter. Versions 7 to 21 are the ones the procedure table has rows for.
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
    // Allows a server to take a port again that still has old connections of a previous run
    // waiting to expire.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage ss = {};
    socklen_t len;
    if (family == AF_INET6) {
        // Without this an IPv6 socket could also claim the port for IPv4, and the two sockets of
        // "--listen 46" could not share one number.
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
    // A server that accepts nothing keeps the shortest queue, which its own connection fills.
    int backlog = gServer.opt.noAccept ? 0 : 64;
    // Port 0 lets the system choose, so the number has to be asked back with getsockname once the
    // socket is bound.
    if (bind(fd, reinterpret_cast<sockaddr *>(&ss), len) != 0 || listen(fd, backlog) != 0 ||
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
        // Starts as the requested port and becomes the port really bound after the first family,
        // so the second family asks for exactly that number.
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
        // A partial set is closed before the next attempt. With a fixed port there is no second
        // attempt, as it would ask for the same number again.
        for (int fd : fds) close(fd);
        if (gServer.opt.port != 0) break;
    }
    return {};
}

// The port file is written whole under a temporary name and renamed, so a reader never sees
// half a number.
bool WritePortFile(const std::string &path, unsigned port) {
    // The temporary name lies in the same directory, because a rename replaces its target in one
    // step only within a file system. O_NOFOLLOW makes the open fail if a symbolic link stands
    // under that name.
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text = std::to_string(port) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The result of close counts too, since a write error may show up only there. Without both the
    // rename does not happen, and an earlier file stays as it was.
    ok = close(fd) == 0 && ok;
    return ok && rename(tmp.c_str(), path.c_str()) == 0;
}

// Tells the port to whoever waits for it, once the server is ready for clients: the port file
// first (a shell script waits for it), then the port line (the test harness reads it).
bool Announce(unsigned port) {
    if (!gServer.opt.portFile.empty() && !WritePortFile(gServer.opt.portFile, port)) {
        perror("zqtestd: port file");
        return false;
    }
    printf("ZQTESTD PORT %u\n", port);
    // Output to a pipe is buffered in blocks, so without the flush a harness that waits for this
    // line would not see it while the server runs.
    fflush(stdout);
    return true;
}

// Read end first, write end second. The byte stays in the pipe until somebody reads it, so a stop
// signal that arrives while no poll is running is still noticed by the next one.
int gStopPipe[2] = {-1, -1};

// Does no more than write one byte, as write is among the few calls allowed in a signal handler.
// The clean-up is left to the main loop.
void OnStop(int) {
    char c = 0;
    ssize_t n = write(gStopPipe[1], &c, 1);
    (void)n;
}

// The server ends with the process that started it, so a test that is killed leaves no server
// behind holding its output open. The parent's end is seen as a changed parent id (the server
// is adopted), looked at every kParentCheckMs: PR_SET_PDEATHSIG would fire when the thread that
// started the server ends, though its process lives on.
pid_t gParent = 0;
// The longest time a poll sleeps, and so roughly how long an idle server outlives its parent.
constexpr int kParentCheckMs = 200;

bool ParentEnded() {
    return getppid() != gParent;
}

// The service loop of svc_run with one more descriptor: a stop request (SIGTERM, SIGINT) or the
// parent's end ends it, so the server exits through its clean-up and a sanitizer build checks it
// for leaks.
void Serve() {
    std::vector<pollfd> fds;
    while (!ParentEnded()) {
        // The library's descriptor list changes as connections come and go, so it is copied afresh
        // in each round, with the stop pipe added at the end.
        int n = svc_max_pollfd;
        fds.assign(svc_pollfd, svc_pollfd + n);
        fds.push_back({gStopPipe[0], POLLIN, 0});
        int ready = poll(fds.data(), fds.size(), kParentCheckMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            perror("zqtestd: poll");
            return;
        }
        // The stop request is looked at before the calls that arrived with it, which are then not
        // served.
        if (fds.back().revents) return;
        // Reached only when the stop pipe is quiet, so the ready count covers the library's
        // descriptors alone. The library stops looking once it has handled that many, and so does
        // not come to the pipe's entry.
        if (ready > 0) svc_getreq_poll(fds.data(), ready);
    }
}

// Waits for a stop request or the parent's end.
void AwaitStop() {
    pollfd p = {gStopPipe[0], POLLIN, 0};
    // A time-out and an interrupted poll both give a result of 0 or less, and both lead to another
    // look at the parent.
    while (!ParentEnded() && poll(&p, 1, kParentCheckMs) <= 0) {
    }
}

// Fills the accept queue of each listening socket with a connection of our own that nobody
// accepts, so that the system drops the handshake of every later connection (which then waits
// for its own time-out); then announces the port and waits for the stop request. False when the
// port could not be announced.
bool AcceptNothing(const std::vector<int> &listening) {
    std::vector<int> own;
    for (int fd : listening) {
        sockaddr_storage ss = {};
        socklen_t len = sizeof ss;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0) continue;
        int c = socket(ss.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (c < 0) continue;
        // The connect does not block. Its result is not needed here, because the poll below waits
        // up to two seconds for the handshake to finish.
        connect(c, reinterpret_cast<sockaddr *>(&ss), len);
        pollfd p = {c, POLLOUT, 0};
        poll(&p, 1, 2000);  // queued once the handshake completes
        own.push_back(c);
    }
    // Reads the port from the options, where main has put the number really bound.
    bool announced = Announce(gServer.opt.port);
    if (announced) AwaitStop();
    // The connections have to stay open until the stop request, since they are what fills the
    // queues.
    for (int fd : own) close(fd);
    return announced;
}

void CleanUp() {
    // The session keys are wiped and the key pair destroyed before the log is closed. It runs on
    // both ways out of a server that got as far as listening for clients.
    DropAllSessions();
    DestroyPPKeyPair(&gServer.publicKey, &gServer.privateKey);
    if (gServer.log) fclose(gServer.log);
}

}  // namespace

namespace zqtestd {

bool RelationHolds(unsigned operation, const ZqValueStruct &a, const ZqValueStruct &b) {
    // Pattern matching is settled before Compare, and the right side is the pattern. It holds for
    // two texts only; a number on either side makes it false.
    if (operation == 7)
        return IsText(a.dataType) && IsText(b.dataType) &&
               Like(a.ZqValueStruct_u.charVal ? a.ZqValueStruct_u.charVal : "",
                    b.ZqValueStruct_u.charVal ? b.ZqValueStruct_u.charVal : "");
    int c = Compare(a, b);
    // Values that cannot be compared satisfy no relation, not even "not equal", which the -2 would
    // otherwise fulfil in case 6.
    if (c == -2) return false;
    switch (operation) {
        case 1:
            return c == 0;
        case 2:
            return c > 0;
        case 3:
            return c >= 0;
        case 4:
            return c < 0;
        case 5:
            return c <= 0;
        case 6:
            return c != 0;
        default:
            return false;
    }
}

int CompareValues(const ZqValueStruct &a, const ZqValueStruct &b) {
    return Compare(a, b);
}

bool StoredValueOf(const std::string &form, const std::string &id, ZqInternalId field,
                   ZqValueStruct *out) {
    // The value is decoded afresh into the target and belongs to the caller, who has to free it.
    // False means that the form, the entry or the field is not stored, or that its bytes do not
    // decode.
    FieldMap *entry = FindEntry(form.c_str(), id);
    if (entry == nullptr) return false;
    auto it = entry->find(field);
    return it != entry->end() &&
           Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), it->second, out);
}

std::vector<std::string> QueryIds(const char *schema, const ZqQualifierStruct8 &qualifier,
                                  const ZqSortList &sort, u_int first, u_int max, u_int *matches) {
    return Query(schema, qualifier, sort, first, max, matches);
}

std::vector<std::string> StoredIds(const std::string &form) {
    std::vector<std::string> ids;
    auto it = gServer.entries.find(form);
    // The ids come in their text order, and a form that is not known gives an empty list.
    if (it != gServer.entries.end())
        for (auto &[id, entry] : it->second) ids.push_back(id);
    return ids;
}

std::string SerializedItem(const ZqValueStruct *v) {
    std::string value = v ? SerializedValue(*v) : "";
    // Type, length and value with backslashes between and a newline after: the integer 42 of type
    // 2 is 2\2\42. The length covers the value alone, so a reader can step over newlines inside
    // it. A null pointer gives type 0 with length 0.
    return std::to_string(v ? v->dataType : 0) + "\\" + std::to_string(value.size()) + "\\" +
           value + "\n";
}

void StrikeListAnswer(const Call &call, std::string *plain) {
    // Puts a run of zero bytes in place of the whole answer, which compresses to very little and
    // unpacks to the full size. The callers compress after this step; the trailing bytes are added
    // in either case.
    if (call.zeroBomb > 0) plain->assign(static_cast<size_t>(call.zeroBomb), '\0');
    plain->append(static_cast<size_t>(call.trailing), 'x');
}

u_int AnnouncedMatches(const Call &call, u_int matches) {
    // With 5 matches and an under-count of 2 the answer announces 3. An under-count as large as
    // the number of matches or larger gives 0, as the unsigned subtraction would wrap round to a
    // huge number.
    return matches > static_cast<u_int>(call.underCount) ? matches - call.underCount : 0;
}

std::vector<char> AnswerPiece(int requestId, u_int maxResponse, int *newId, bool *done,
                              const std::function<std::string()> &text) {
    // The text is made, compressed and cut on the first request only; later requests take their
    // piece from the pending map, so changes in the store between chunks do not show in the
    // answer.
    return NextPiece(requestId, newId, done, [&] {
        std::string plain = text();
        unsigned char *packed = nullptr;
        unsigned int packedLen = 0;
        ZQCompressMemToMem(6, reinterpret_cast<const unsigned char *>(plain.data()),
                           static_cast<unsigned int>(plain.size()), &packed, &packedLen);
        std::vector<std::vector<char>> pieces;
        // 25 compressed bytes with a limit of 10 give pieces of 10, 10 and 5. A limit of 0 makes
        // the step the whole length and sends one piece.
        size_t step = maxResponse > 0 ? maxResponse : packedLen;
        for (size_t at = 0; at < packedLen; at += step)
            pieces.emplace_back(packed + at, packed + std::min<size_t>(packedLen, at + step));
        // If compressing produced no bytes, one empty piece is still there to be sent as the done
        // answer.
        if (pieces.empty()) pieces.emplace_back();
        free(packed);
        return pieces;
    });
}

}  // namespace zqtestd

int main(int argc, char **argv) {
    // Taken before anything else, so that the time in which the parent could end unnoticed is as
    // short as possible. ParentEnded compares with this value from then on.
    gParent = getppid();
    // A client that closes its connection early then causes a failed write in place of a signal
    // that would end the server.
    signal(SIGPIPE, SIG_IGN);
    // The pipe has to exist before the handlers are installed, as they write to it.
    if (pipe2(gStopPipe, O_CLOEXEC) != 0) return 1;
    signal(SIGTERM, OnStop);
    signal(SIGINT, OnStop);
    gServer.opt = ParseOptions(argc, argv);
    // Fills the store before any socket is opened, so a client that can connect finds all entries
    // there.
    Fill(gServer.opt.fillForm, gServer.opt.fillEntries, gServer.opt.fillFields);
    LoadEncryptionStaticFunctions();
    if (STAT_GenPPKeyPair(nullptr, ZQ_PK_ALG_RSA_512, &gServer.publicKey, &gServer.privateKey) !=
        0) {
        fprintf(stderr, "zqtestd: no key pair\n");
        return 1;
    }
    if (!gServer.opt.logPath.empty()) {
        // Appends to an existing log, so the lines of several runs can follow one another in one
        // file, and closes the descriptor on exec.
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
    if (gServer.opt.noAccept) {
        // With port 0 on the command line this replaces it by the number the system chose, which
        // AcceptNothing announces.
        gServer.opt.port = port;
        bool announced = AcceptNothing(fds);
        CleanUp();
        return announced ? 0 : 1;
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
        // A refused program is not registered, so the RPC library itself answers its calls with
        // "program unavailable". It is also missing from the port mapper's list.
        if (gServer.opt.refusedPrograms.count(prog)) continue;
        // No network configuration: registered with the dispatcher only, not the port mapper.
        if (!svc_reg(xprt, prog, gServer.opt.version, Dispatch, nullptr)) {
            fprintf(stderr, "zqtestd: cannot register program %u\n", prog);
            return 1;
        }
        gServedPrograms.push_back(prog);
    }
    gServedPort = port;
    if (gServer.opt.portMapper &&
        !svc_reg(xprt, RPCBPROG, gServer.opt.portMapper, MapperDispatch, nullptr)) {
        fprintf(stderr, "zqtestd: cannot register the port mapper\n");
        return 1;
    }
    // Announced after all programs are registered. A client that acts on the port line at once
    // therefore does not find a program missing.
    if (!Announce(port)) return 1;
    Serve();
    CleanUp();
    return 0;
}
