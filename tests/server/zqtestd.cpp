// zqtestd: the loopback test server. It speaks the server's protocol over TCP on 127.0.0.1 with
// libtirpc (no port mapper), registers the administration, fast and list programs at one chosen
// protocol version, runs the key exchange and encrypted calls with the library's own transport
// code, answers server and encryption information, release of the current user, transactions and
// a small in-memory entry store, and injects the faults its tests ask for. Records are read and
// written with the plain reference routines, so it does not share the client's converting code.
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

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
constexpr int kMsgUnknownOption = 123;     // an option the server does not know
constexpr int kMsgNoSuchEntry = 302;       // get of an entry that is not stored
constexpr int kMsgKeyExchange = 9002;      // a final step the server cannot match
constexpr int kMsgNoTransaction = 9906;    // end of a transaction the server does not hold
constexpr int kMsgWorkflowTrace = 8914;    // the workflow-trace note

// Properties of the control record's reserved list that the server reads.
constexpr unsigned kPropImpersonatedUser = 1;
constexpr unsigned kPropTransactionHandle = 60037;

struct Options {
    unsigned port = 0;
    std::string portFile;
    unsigned version = 21;
    unsigned privateProgram = 0;
    std::set<unsigned> refusedPrograms;
    int encryptPolicy = 0;  // 0 optional, 1 required, 2 disabled
    unsigned chunk = 0;     // record fragment size of replies; 0 the library's default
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

// What one call carries beside its records: where it came from and what the faults add.
struct Call {
    unsigned prog = 0;
    int proc = 0;
    bool encrypted = false;
    std::vector<ZqStatusStruct6> inject;  // texts owned by the strings below
    std::vector<std::string> injectTexts;
    bool emptyHandle = false;
    std::string impersonated;
    std::string transaction;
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

char *Dup(const std::string &s) { return strdup(s.c_str()); }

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

// The reply's control record: the caller's own, with the server's cache id and time, and
// without the password and authentication bytes (no secret goes back on the wire).
void EchoControl(ZqControlStruct12 *in, ZqControlStruct12 *out) {
    if (!CopyRecord(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12), in, out)) {
        memset(out, 0, sizeof *out);
        out->user = Dup("");
        out->password = Dup("");
        out->impersonation = Dup("");
        ZqLocalizationInfo &l = out->localeInfo;
        l.locale = Dup("");
        l.charSet = Dup("");
        l.timeZone = Dup("");
        l.customDateFormat = Dup("");
        l.customTimeFormat = Dup("");
        l.separators = Dup("");
    }
    if (out->password) OPENSSL_cleanse(out->password, strlen(out->password));
    free(out->password);
    out->password = Dup("");
    if (out->authString.bytes.bytes_val) {
        OPENSSL_cleanse(out->authString.bytes.bytes_val, out->authString.bytes.bytes_len);
    }
    free(out->authString.bytes.bytes_val);
    out->authString.bytes.bytes_val = nullptr;
    out->authString.bytes.bytes_len = 0;
    out->cacheId = gServer.opt.cacheId;
    out->operationTime = static_cast<ZqTimestamp>(time(nullptr));
    out->done = 1;
}

void ReadControlProps(const ZqControlStruct12 &c, Call *call) {
    for (u_int i = 0; i < c.reservedPropList.ZqPropList_len; ++i) {
        const ZqPropStruct &p = c.reservedPropList.ZqPropList_val[i];
        if (p.value.dataType != 4 || !p.value.ZqValueStruct_u.charVal) continue;
        if (p.prop == kPropImpersonatedUser) call->impersonated = p.value.ZqValueStruct_u.charVal;
        if (p.prop == kPropTransactionHandle) call->transaction = p.value.ZqValueStruct_u.charVal;
    }
}

struct Message {
    unsigned type;
    int num;
    std::string text;      // message text (the workflow trace travels here)
    std::string appended;  // appended text
};

// The reply's status list: the server's own messages, then what the faults inject.
void SetStatus(ZqStatusList6 *st, const std::vector<Message> &own, const Call &call) {
    size_t n = own.size() + call.inject.size();
    st->ZqStatusList6_len = static_cast<u_int>(n);
    st->ZqStatusList6_val =
        n ? static_cast<ZqStatusStruct6 *>(calloc(n, sizeof(ZqStatusStruct6))) : nullptr;
    size_t k = 0;
    for (const Message &m : own) {
        ZqStatusStruct6 &s = st->ZqStatusList6_val[k++];
        s.messageType = m.type;
        s.messageNum = m.num;
        s.messageText = Dup(m.text);
        s.appendedText = Dup(m.appended);
    }
    for (const ZqStatusStruct6 &m : call.inject) {
        ZqStatusStruct6 &s = st->ZqStatusList6_val[k++];
        s.messageType = m.messageType;
        s.messageNum = m.messageNum;
        s.messageText = strdup(m.messageText);
        s.appendedText = strdup(m.appendedText);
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

// The options the server answers, by number; false for one it does not know.
bool OptionValue(unsigned option, ZqValueStruct *v) {
    const Options &o = gServer.opt;
    if (o.unknownOptions.count(option)) return false;
    switch (option) {
        case 4: *v = CharValue(o.productVersion); return true;   // VERSION
        case 23: *v = CharValue(o.serverId); return true;        // ZQ SYSTEM SERVER ID
        case 41: *v = CharValue("zqtestd-unique"); return true;  // UNIQUE SERVER IDENTIFIER
        case 55: *v = CharValue(o.language); return true;        // SERVER LANGUAGE
        case 139: *v = CharValue("Alert Events"); return true;   // ALERT EVENTS SCHEMA
        case 140: *v = IntValue(0); return true;                 // LOCALIZED SERVER
        case 246: *v = IntValue(o.xdrSizeLimit); return true;    // RPC CLIENT XDR SIZE LIMIT
        case 305: *v = CharValue(o.debugQueues); return true;    // DEBUG QUEUES
        case 333: *v = IntValue(0); return true;                 // ZQ MAXIMUM ATTACHMENT SIZE
        case 129: {                                               // PUBLIC KEY ENCRYPTION KEY
            ZqValueStruct r = {};
            r.dataType = 9;
            auto *b = static_cast<ZqByteList *>(calloc(1, sizeof(ZqByteList)));
            b->type = 0;
            b->bytes.bytes_len = gServer.publicKey.keyBufferLen;
            b->bytes.bytes_val = static_cast<u_char *>(malloc(b->bytes.bytes_len));
            memcpy(b->bytes.bytes_val, gServer.publicKey.key, b->bytes.bytes_len);
            r.ZqValueStruct_u.byteListVal = b;
            *v = r;
            return true;
        }
        case 132: *v = IntValue(ZQ_DATA_ALG_DES); return true;      // ... DATA ALGORITHM
        case 133: *v = IntValue(o.encryptPolicy); return true;      // ... SECURITY POLICY
        case 168: *v = IntValue(ZQ_PK_ALG_RSA_512); return true;    // ... ALGORITHM
        default: return false;
    }
}

bool ServeServerInfo(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetServerInfo12In *>(a);
    auto *out = static_cast<ZqGetServerInfo12Out *>(r);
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
            ++k;
        } else {
            own.push_back({2, kMsgUnknownOption, "", std::to_string(option)});
        }
    }
    out->serverInfoList.ZqServerInfoList_len = k;
    SetStatus(&out->status, own, call);
    return true;
}

// ---- key exchange --------------------------------------------------------------------------

bool ServeKeyBegin(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqKeyExchangeBegin12In *>(a);
    auto *out = static_cast<ZqKeyExchangeBegin12Out *>(r);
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

bool FinishKeys(int sessionId, const ZqGuardedBytes &encPmk, ZqGuardedBytes *encId) {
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
        int id = sessionId;
        unsigned char *buf = nullptr;
        unsigned int len = 0;
        ok = XdrAndEncrypt(nullptr, &s.svr, reinterpret_cast<xdrproc_t>(xdr_int), &id, &buf,
                           &len) == 0;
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

bool ServeKeyFinal(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqKeyExchangeFinal12In *>(a);
    auto *out = static_cast<ZqKeyExchangeFinal12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (!FinishKeys(in->sessionId, in->encPreMasterKey, &out->encSessionId)) {
        own.push_back({2, kMsgKeyExchange, "", "key exchange not completed"});
    }
    SetStatus(&out->status, own, call);
    return true;
}

// ---- users, transactions, entries ----------------------------------------------------------

bool ServeReleaseUser(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqReleaseCurrentUser12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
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
    int number;
    unsigned minVersion;
    bool alwaysClear;  // the key exchange and encryption information never travel encrypted
    xdrproc_t argProc;
    size_t argSize;
    xdrproc_t resProc;
    size_t resSize;
    bool (*serve)(void *, void *, Call &);
};

#define ZQ_REC(T) reinterpret_cast<xdrproc_t>(zqplain_xdr_##T), sizeof(T)

const Procedure kProcedures[] = {
    {1, 12, false, ZQ_REC(ZqGetEntry12In), ZQ_REC(ZqGetEntry12Out), ServeGetEntry},
    {3, 12, false, ZQ_REC(ZqCreateEntry12In), ZQ_REC(ZqCreateEntry12Out), ServeCreateEntry},
    {36, 12, false, ZQ_REC(ZqGetServerInfo12In), ZQ_REC(ZqGetServerInfo12Out), ServeServerInfo},
    {47, 12, false, ZQ_REC(ZqReleaseCurrentUser12In), ZQ_REC(ZqStatusOnly12Out),
     ServeReleaseUser},
    {95, 12, true, ZQ_REC(ZqKeyExchangeBegin12In), ZQ_REC(ZqKeyExchangeBegin12Out), ServeKeyBegin},
    {96, 12, true, ZQ_REC(ZqKeyExchangeFinal12In), ZQ_REC(ZqKeyExchangeFinal12Out), ServeKeyFinal},
    {97, 12, true, ZQ_REC(ZqGetServerInfo12In), ZQ_REC(ZqGetServerInfo12Out), ServeServerInfo},
    {172, 18, false, ZQ_REC(ZqControlOnly14In), ZQ_REC(ZqBeginTransaction18Out),
     ServeBeginTransaction},
    {173, 18, false, ZQ_REC(ZqEndTransaction14In), ZQ_REC(ZqStatusOnly12Out),
     ServeEndTransaction},
};

const Procedure *FindProcedure(int number) {
    for (const Procedure &p : kProcedures) {
        if (p.number == number && gServer.opt.version >= p.minVersion) return &p;
    }
    return nullptr;
}

const char *KindName(FaultKind k) {
    switch (k) {
        case FaultKind::NoProgram: return "noprog";
        case FaultKind::NoVersion: return "progvers";
        case FaultKind::Auth: return "auth";
        case FaultKind::Drop: return "drop";
        case FaultKind::NoReply: return "noreply";
        default: return "-";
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
                case FaultKind::Trace: {
                    bool trace = f.kind == FaultKind::Trace;
                    call.injectTexts.push_back(trace ? f.text : "");
                    call.injectTexts.push_back(trace ? "" : f.text);
                    break;
                }
                case FaultKind::EmptyHandle: call.emptyHandle = true; break;
                case FaultKind::ForgetKeys: DropAllSessions(); break;
                default: break;
            }
            if (f.kind == FaultKind::Status || f.kind == FaultKind::Trace) {
                ZqStatusStruct6 m = {};
                m.messageType = static_cast<u_int>(f.kind == FaultKind::Trace ? 0 : f.type);
                m.messageNum = f.kind == FaultKind::Trace ? kMsgWorkflowTrace : f.num;
                call.inject.push_back(m);
            }
        }
    }
    // The texts are fixed now; point the injected messages at them.
    for (size_t i = 0; i < call.inject.size(); ++i) {
        call.inject[i].messageText = call.injectTexts[2 * i].data();
        call.inject[i].appendedText = call.injectTexts[2 * i + 1].data();
    }
    if (!replacing) return false;
    LogCall(call, "?", (std::string("fault=") + KindName(replacing->kind)).c_str());
    switch (replacing->kind) {
        case FaultKind::NoProgram: svcerr_noprog(xprt); break;
        case FaultKind::NoVersion:
            svcerr_progvers(xprt, gServer.opt.version, gServer.opt.version);
            break;
        case FaultKind::Auth: svcerr_auth(xprt, static_cast<auth_stat>(replacing->reason)); break;
        case FaultKind::Drop: shutdown(xprt->xp_fd, SHUT_RDWR); break;
        default: break;  // no reply at all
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
    if (rc == ZQ_ERR_XDR_ENCODE) {
        svcerr_decode(xprt);
    } else {
        svcerr_auth(xprt, AUTH_REJECTEDCRED);
    }
    return false;
}

void SendEncrypted(SVCXPRT *xprt, const Procedure &p, void *res, KeySession *keys) {
    unsigned char *buf = nullptr;
    unsigned int len = 0;
    if (XdrAndEncrypt(nullptr, &keys->svr, p.resProc, res, &buf, &len) != 0) {
        svcerr_systemerr(xprt);
        return;
    }
    ZqEncryptRPCSvrToCnt env = {};
    env.out.out_val = reinterpret_cast<char *>(buf);
    env.out.out_len = len;
    svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                  reinterpret_cast<char *>(&env));
    free(buf);
}

// The empty record of the null procedure.
bool_t NoRecord(XDR *, void *) { return TRUE; }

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
    // Every served argument record begins with the control record.
    auto *control = static_cast<ZqControlStruct12 *>(arg);
    ReadControlProps(*control, &call);
    LogCall(call, control->user, "ok");
    p->serve(arg, res, call);
    if (call.encrypted) {
        SendEncrypted(xprt, *p, res, keys);
    } else {
        svc_sendreply(xprt, p->resProc, static_cast<char *>(res));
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
            "  [--unknown-option N]...\n",
            why);
    exit(2);
}

unsigned Number(const char *s, const char *name) {
    char *end = nullptr;
    unsigned long v = strtoul(s, &end, 10);
    if (!*s || *end || v > 0xffffffffUL) Usage((std::string("bad number for ") + name).c_str());
    return static_cast<unsigned>(v);
}

Options ParseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) Usage(("missing value for " + a).c_str());
        const char *v = argv[++i];
        if (a == "--port") o.port = Number(v, "--port");
        else if (a == "--port-file") o.portFile = v;
        else if (a == "--version") o.version = Number(v, "--version");
        else if (a == "--private-program") o.privateProgram = Number(v, "--private-program");
        else if (a == "--refuse-program") o.refusedPrograms.insert(Number(v, "--refuse-program"));
        else if (a == "--encrypt-policy") o.encryptPolicy = static_cast<int>(Number(v, "policy"));
        else if (a == "--chunk") o.chunk = Number(v, "--chunk");
        else if (a == "--log") o.logPath = v;
        else if (a == "--control-file") o.controlFile = v;
        else if (a == "--language") o.language = v;
        else if (a == "--product-version") o.productVersion = v;
        else if (a == "--server-id") o.serverId = v;
        else if (a == "--debug-queues") o.debugQueues = v;
        else if (a == "--xdr-size-limit") o.xdrSizeLimit = static_cast<int>(Number(v, "limit"));
        else if (a == "--cache-id") o.cacheId = static_cast<int>(Number(v, "--cache-id"));
        else if (a == "--unknown-option") o.unknownOptions.insert(Number(v, "option"));
        else if (a == "--fault") {
            std::string error;
            auto f = zqtestd::ParseFault(v, &error);
            if (!f) Usage(error.empty() ? "empty fault" : error.c_str());
            o.faults.push_back(*f);
        } else {
            Usage(("unknown option " + a).c_str());
        }
    }
    if (o.version < 7 || o.version > 21) Usage("--version must be 7 to 21");
    if (o.encryptPolicy > 2) Usage("--encrypt-policy must be 0, 1 or 2");
    if (o.port > 65535) Usage("--port must be 0 to 65535");
    return o;
}

int Listen(unsigned port, unsigned *bound) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len) != 0) {
        close(fd);
        return -1;
    }
    *bound = ntohs(sa.sin_port);
    return fd;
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
    int fd = Listen(gServer.opt.port, &port);
    if (fd < 0) {
        perror("zqtestd: listen");
        return 1;
    }
    SVCXPRT *xprt = svc_vc_create(fd, gServer.opt.chunk, gServer.opt.chunk);
    if (!xprt) {
        fprintf(stderr, "zqtestd: svc_vc_create failed\n");
        return 1;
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
