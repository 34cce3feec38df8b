// The request dispatcher: every remote call of the library passes here. It finds the server
// record, chooses the program of the call's queue, creates the RPC client on first use, steps
// the call down to the protocol version the server speaks, calls the stub, and recovers from
// version refusals, authentication refusals and transport failures in fixed ways. Relies on
// the stubs and mappers through their interfaces and on the connection and key-exchange code.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <new>
#include <optional>

#include <zq/messages.h>

#include "base/seam.h"
#include "base/secret.h"
#include "core/request.h"
#include "status/status.h"
#include "stubs/stub_call.h"
#include "text/mbutil.h"
#include "wire/xdr_limits.h"

namespace {

// The second program's extension as the library starts: no mapping, versions 5 down to 3.
const ZqCMDBHooks kCMDBDefaults = {nullptr, nullptr, 5, 3};
zq::Seam<ZqCMDBHooks> gCMDB{&kCMDBDefaults};

unsigned int ProgramFor(const ZQSessionControlBlock *s, const ZQServerSocket *sock,
                        unsigned int queue, int apiType) {
    if (apiType == ZQ_API_CMDB)
        return sock->privateSocketCMDB ? sock->privateSocketCMDB : ZQ_PROGRAM_CMDB;
    if (queue == ZQ_QUEUE_ADMIN) return ZQ_PROGRAM_ADMIN;
    if (s->usingPrivateServer || s->rpcSocketNumber != 0) return s->rpcSocketNumber;
    if (sock->privateSocket) return sock->privateSocket;
    // While a list program is being worked through (the release of its cache ids), it is that one.
    if (queue == ZQ_QUEUE_LIST && s->chunkSemaphore && s->chunkRpc) return s->chunkRpc;
    return queue == ZQ_QUEUE_LIST ? ZQ_PROGRAM_LIST : ZQ_PROGRAM_FAST;
}

// The RPC library's texts begin with the prefix they were given and ": ".
const char *WithoutPrefix(const char *text) {
    return text ? text + strnlen(text, 2) : "";
}

// The text cut to one line of at most 255 bytes on a character boundary.
void AddCutText(ZQStatusList *status, int messageNum, const char *text) {
    char cut[256];
    mbstrncpy(cut, text, 255);
    cut[255] = '\0';
    char *nl = strchr(cut, '\n');
    if (nl) *nl = '\0';
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, messageNum, cut);
}

// "<server> (<program>) : <RPC library's reason>", and without a fixed port what the port
// mapper was asked for (the program and version of the call), so that a reader whose server has
// no port mapper learns of ZQTCPPORT.
void AddConnectError(ZQStatusList *status, const char *server, unsigned int program,
                     unsigned int asked, unsigned int version, unsigned int port) {
    char part[24] = "";
    if (program != ZQ_PROGRAM_ADMIN) snprintf(part, sizeof part, " (%u)", program);
    char mapper[160] = "";
    if (port == 0)
        snprintf(mapper, sizeof mapper,
                 " (asked the port mapper on port 111 for program %u version %u; ZQTCPPORT "
                 "names the server's port instead)",
                 asked, version);
    char text[1024];
    snprintf(text, sizeof text, "%s%s : %s%s", server, part, WithoutPrefix(clnt_spcreateerror("")),
             mapper);
    AddCutText(status, ZQ_ERROR_CANNOT_CONNECT, text);
}

// The RPC library's text of the failure; when the call guard overruled the handle (a reply
// that never decoded, a passed deadline) the handle still reads "success", so the text is the
// one of the reason the call failed for.
void AddRpcError(ZQStatusList *status, CLIENT *client, const struct rpc_err &err) {
    struct rpc_err own = {};
    if (client) clnt_geterr(client, &own);
    const char *text = !client                          ? ""
                       : own.re_status == err.re_status ? WithoutPrefix(clnt_sperror(client, ""))
                                                        : clnt_sperrno(err.re_status);
    AddCutText(status, ZQ_ERROR_RPC_FAILED, text);
}

// The reason of an authentication refusal as the number the server sent: it selects a branch
// only when it is one of the reasons named here, and is never held as the enumeration.
int AuthReason(const struct rpc_err &err) {
    static_assert(sizeof err.re_why == sizeof(int));
    int why;
    memcpy(&why, &err.re_why, sizeof why);
    return why;
}

// The time-out goes into the control record of the form the stub sends (some records have none).
void SetControlTimeout(ZqStubProc proc, void *parmIn, unsigned int version, int timeout) {
    if (parmIn == nullptr) return;
    auto t = static_cast<u_int>(timeout);
    switch (ZqControlForm(proc, version, ZQ_ARGUMENT_RECORD)) {
        case ZQ_CONTROL_FORM_12:
            static_cast<ZqControlStruct12 *>(parmIn)->timeout = t;
            break;
        case ZQ_CONTROL_FORM_11:
            static_cast<ZqControlStruct11 *>(parmIn)->timeout = t;
            break;
        case ZQ_CONTROL_FORM_6:
            static_cast<ZqControlStruct6 *>(parmIn)->timeout = t;
            break;
        default:
            break;
    }
}

// The version whose response step the version-9 step may take on itself.
constexpr unsigned int kVersionAfter9 = 10;

ZqVersionMapper MapperOf(const ZqVersionMapper (&mappers)[ZQ_MAPPED_VERSION_COUNT],
                         unsigned int version) {
    if (version < ZQ_MAPPED_VERSION_OLDEST || version > ZQ_MAPPED_VERSION_NEWEST) return nullptr;
    return mappers[version - ZQ_MAPPED_VERSION_OLDEST];
}

// What recovery from one attempt decides.
enum class Next {
    Done,               // a result, stepped up to the newest form
    Failed,             // the reasons are in the status list
    Again,              // once more on a new client, as the call was first handed in
    LowerVersion,       // one protocol version lower, with the stub and argument as they stand
    AfterKeyExchange,   // once more after a new key exchange, with the password kept aside
    EncryptionChanged,  // once more with the connection's encryption switched
};

// One call through the dispatcher: what it was handed, how far its retries have gone, and what
// the current attempt found.
struct Attempt {
    ZQControlStruct *control;
    ZQSessionControlBlock *s;
    ZqStubProc *callerProc;
    ZQBoolean retry, keyExchangeRetry, encToggleRetry;
    int timeout, timeoutError, apiType;
    unsigned int queue;
    ZQStatusList *status;
    // Read once, so one call sees one table however another thread installs.
    const ZqMapperTable *mappers;
    const ZqCMDBHooks *cmdb;
    // Where every attempt starts from; a step-down after a refusal moves it to the mapped forms.
    ZqStubProc firstProc;
    void *firstParm;
    // The encryption information of a key exchange: it steps down like any call, but never
    // starts an exchange of its own, and the oldest version has none.
    bool encryptionInfo;
    bool steppedDown = false;
    // The server's version is known even though the call failed (it lacks the procedure there),
    // so it is not put back to the top.
    bool versionFound = false;
    // The control record whose password is replaced by a copy across a retry after a new key
    // exchange, and the password it held.
    ZqControlStruct12 *rekeyedHead = nullptr;
    char *savedPassword = nullptr;

    // This attempt.
    ZQServerSocket *sock = nullptr;
    unsigned int program = 0;
    unsigned int version = 0;        // of the call's program
    unsigned int recordVersion = 0;  // of the main programs: the control record's form
    CLIENT **clientPtr = nullptr;
    CLIENT *client = nullptr;
    ZqStubProc proc = nullptr;
    void *parm = nullptr;
    void *result = nullptr;

    bool cmdbCall() const { return apiType == ZQ_API_CMDB; }
    // The version whose control form a stub outside the stub table carries: the main programs'
    // mappers convert only the stubs they know, so such a record stays in the newest form it was
    // built in; the second program's hook maps it to the server's version.
    unsigned int formVersion() const { return cmdbCall() ? recordVersion : ZQ_CURRENT_RPC_VERSION; }
    unsigned int topVersion() const {
        return cmdbCall() ? cmdb->currentVersion : ZQ_CURRENT_RPC_VERSION;
    }
    unsigned int oldestVersion() const {
        return cmdbCall() ? cmdb->minVersion : ZQ_OLDEST_RPC_VERSION;
    }
    // The version of the call's program, on the server record and the queue's connection record.
    void setVersion(unsigned int v) const {
        ZQConnectionStruct *conn = s->connectionPtr[queue];
        if (cmdbCall()) {
            sock->rpcVersionCMDB = v;
            if (conn) conn->protocolVersionCMDB = v;
        } else {
            sock->rpcVersion = v;
            if (conn) conn->protocolVersion = v;
        }
    }
    void fail(int messageNum, const char *text) const {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, messageNum, text);
    }
    // Ends the call's use of its client: the next attempt creates another.
    Next dropClient(int messageNum) const {
        ZqDestroyClient(clientPtr);
        if (messageNum) fail(messageNum, nullptr);
        return Next::Failed;
    }
};

// The server record, the queue and the program; the version in use.
bool Locate(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    a.result = nullptr;
    s->rpcClientXDRSizeLimitExceeded = FALSE;
    s->wire.outOfMemory = FALSE;
    a.sock = GetServerSocketPtr(s, a.control->server);
    if (a.sock == nullptr) {
        a.fail(ZQ_ERROR_NO_MEMORY, "");
        return false;
    }
    a.queue = GetServerCode(a.control, s->rpcSocketNumber, a.sock, a.queue, a.apiType, nullptr);
    a.program = ProgramFor(s, a.sock, a.queue, a.apiType);
    s->currentServerCode = a.queue;
    a.clientPtr = GetRPCClientConnectPtr(a.sock, a.apiType);
    a.recordVersion = a.sock->rpcVersion;
    a.version = a.cmdbCall() ? a.sock->rpcVersionCMDB : a.sock->rpcVersion;
    a.proc = a.firstProc;
    a.parm = a.firstParm;
    return true;
}

// The fixed port of the call's server (ZQTCPPORT, else ZQSetServerPort's); 0: the port mapper.
unsigned int FixedPort(const Attempt &a) {
    return a.s->rpcTcpPort ? a.s->rpcTcpPort : a.sock->port;
}

// The oldest servers lack the encryption information: asking it of one is a plain failure, and
// the version found stays.
Next WithoutEncryptionInfo(Attempt &a) {
    a.versionFound = true;
    a.fail(ZQ_ERROR_RPC_FAILED, "");
    return Next::Failed;
}

// One version lower after a refusal of the program or version, down to the oldest; past it the
// call fails and the next starts from the top again.
Next StepDown(Attempt &a, enum clnt_stat why, bool atCreation) {
    const char *server = a.control->server;
    if (a.version >= a.oldestVersion() + 1) {
        a.setVersion(a.version - 1);
        // A server that refused the encryption information at the version above the oldest has
        // answered: it speaks the oldest. A refusal at creation is the port mapper's, which a
        // server not registered just now gives too: only a client of the oldest version made
        // (in the next attempt) shows a server of that version.
        if (a.encryptionInfo && !atCreation && a.version - 1 == ZQ_OLDEST_RPC_VERSION)
            return WithoutEncryptionInfo(a);
        return Next::LowerVersion;
    }
    int pooledMsg =
        why == RPC_PROGVERSMISMATCH ? ZQ_ERROR_VERSION_MISMATCH : ZQ_ERROR_CANNOT_CONNECT;
    if (a.cmdbCall() || (atCreation && !a.s->pooledSession))
        AddConnectError(a.status, server, a.program, a.program, a.version, FixedPort(a));
    else
        a.fail(a.s->pooledSession ? pooledMsg : ZQ_ERROR_CANNOT_CONNECT, server);
    a.setVersion(a.topVersion());
    return Next::Failed;
}

// The client, created on first use while the server record's version is in the protocol's
// range; a second-program client is created with that program's version.
std::optional<Next> EnsureClient(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    // Bytes waiting on the connection before the request goes out (what an out-of-step server
    // left after an answer), or its end closed: the call would take them for its answer, so the
    // connection is replaced first.
    if (*a.clientPtr != nullptr && ZqClientHasStrayInput(*a.clientPtr))
        ZqDestroyClient(a.clientPtr);
    if (a.sock->rpcVersion >= ZQ_OLDEST_RPC_VERSION && *a.clientPtr == nullptr) {
        s->curTimeoutSingleClient = 0;
        unsigned int port = FixedPort(a);
        CLIENT *created =
            ZqCreateClient(a.control->server, a.program, a.version, port, s->rpcNetProtocol);
        {
            zq::OSLock lock(&s->clientMutex);
            *a.clientPtr = created;
        }
        if (created == nullptr) {
            enum clnt_stat why = rpc_createerr.cf_stat;
            bool refused = why == RPC_PROGUNAVAIL || why == RPC_PROGVERSMISMATCH ||
                           (why == RPC_PROGNOTREGISTERED && a.queue != ZQ_QUEUE_ADMIN);
            if (refused) return StepDown(a, why, true);
            AddConnectError(a.status, a.control->server,
                            a.sock->socket ? a.sock->socket : a.program, a.program, a.version,
                            port);
            return Next::Failed;
        }
    }
    a.client = *a.clientPtr;
    if (a.client == nullptr) {
        a.fail(ZQ_ERROR_CANNOT_CONNECT, a.control->server);
        return Next::Failed;
    }
    return std::nullopt;
}

// The argument stepped down to the server's version; a mapper may refuse the call.
bool StepArgumentDown(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    s->passwordUnencrypted = FALSE;
    s->zqDummy.dummy = 0;
    // Set by the response step from version 9 for this dispatch only.
    s->responseFromVersion9 = FALSE;
    if (a.cmdbCall()) {
        if (a.cmdb->mapArgument && a.version < a.cmdb->currentVersion)
            a.parm = a.cmdb->mapArgument(&a.proc, a.parm, static_cast<int>(a.version));
    } else {
        for (unsigned int v = ZQ_CURRENT_RPC_VERSION - 1;
             v >= a.version && v >= ZQ_OLDEST_RPC_VERSION; --v) {
            ZqVersionMapper mapper = MapperOf(a.mappers->argumentToVersion, v);
            if (mapper == nullptr) {
                // No mapper for this version yet: the call cannot be put in the server's form.
                ZQAddErrorMessageF(a.status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED,
                                   "%s (%u)", a.control->server, a.version);
                return false;
            }
            a.parm = mapper(&a.proc, a.parm);
        }
    }
    if (a.proc != nullptr && a.proc == a.mappers->refusedStub && s->zqDummy.dummy != 0) {
        a.fail(s->zqDummy.dummy, "");
        return false;
    }
    if (a.proc == nullptr) {
        a.fail(ZQ_ERROR_CANNOT_CONNECT, a.control->server);
        return false;
    }
    return true;
}

// The call's time-out on the handle and in the control record, then the call.
bool CallOnce(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    if (a.timeout != s->curTimeoutSingleClient) {
        struct timeval tv = {a.timeout, 0};
        ZqSetClientTimeout(a.client, tv);
        s->curTimeoutSingleClient = a.timeout;
    }
    SetControlTimeout(a.proc, a.parm, a.recordVersion, a.timeout);
    ZqWireTakeNestingRefusal();  // what an earlier decode left says nothing of this call
    ZqForgetCallAnswer();
    a.result = a.proc(a.parm, a.client);
    return a.result != nullptr;
}

// A new key exchange, once; the retry sends a copy of the password the call was handed,
// since the exchange renews what the control record points at.
Next RekeyAndRetry(Attempt &a, ZQConnectionStruct *conn) {
    a.s->encRedoKeyExchange = FALSE;
    if (a.keyExchangeRetry || conn == nullptr) return a.dropClient(ZQ_ERROR_AUTH_REFUSED);
    // Only the control record of version 12 on holds the password as a string of its own.
    bool form12 =
        ZqControlForm(a.firstProc, a.recordVersion, ZQ_ARGUMENT_RECORD) == ZQ_CONTROL_FORM_12;
    auto *head = form12 ? static_cast<ZqControlStruct12 *>(a.firstParm) : nullptr;
    char *password = head ? head->password : nullptr;
    char *copy = password ? strdup(password) : nullptr;
    int rc = ZQKeyExchange(a.control, conn, FALSE, a.status);
    a.s->connectionPtr[a.queue] = conn;
    if (rc > ZQ_RETURN_WARNING) {
        ZqFreeSecretText(copy);
        return Next::Failed;
    }
    if (head && copy) {
        a.rekeyedHead = head;
        a.savedPassword = password;
        head->password = copy;
    }
    return Next::AfterKeyExchange;
}

// The server refused the call's encryption (bad credentials: it wants clear; rejected
// verifier: it wants encryption); switched once. Whether calls can be sealed follows the main
// programs' version, also for a call of the second program: the seal reads that one.
Next SwitchEncryption(Attempt &a, ZQConnectionStruct *conn, int why) {
    if (a.encToggleRetry) return a.dropClient(ZQ_ERROR_AUTH_REFUSED);
    if (why == AUTH_BADCRED) {
        if (conn && conn->encryptAPICalls) {
            // Clear only where the server's policy lets an encrypted connection fall back.
            if (conn->securityPolicy != ZQ_POLICY_OPTIONAL)
                return a.dropClient(ZQ_ERROR_AUTH_REFUSED);
            ZQAddErrorMessage(a.status, ZQ_RETURN_WARNING, ZQ_WARN_CLEAR_FALLBACK, nullptr);
        }
        if (conn) conn->encryptAPICalls = FALSE;
    } else {
        if (!ZqVersionSealsCalls(a.recordVersion)) {
            a.fail(ZQ_ERROR_NEEDS_ENCRYPTION, nullptr);
            a.fail(ZQ_ERROR_NO_ENCRYPTION_LIBRARY, nullptr);
            return Next::Failed;
        }
        if (conn) conn->encryptAPICalls = TRUE;
    }
    return Next::EncryptionChanged;
}

// What a failed call leads to.
Next Recover(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    if (s->rpcClientXDRSizeLimitExceeded) {
        a.fail(ZQ_ERROR_REQUEST_TOO_LARGE, "");
        return Next::Failed;
    }
    // The request or its reply could not be taken for lack of memory (ours, the RPC library's or
    // OpenSSL's): the server may have done the call's work already, so it is not sent again (a
    // create would create twice).
    if (s->wire.outOfMemory) return a.dropClient(ZQ_ERROR_NO_MEMORY);
    if (__atomic_load_n(&s->networkConnClosed, __ATOMIC_SEQ_CST)) {
        // Closed from another thread: this thread owns the handle and destroys it.
        ZqDestroyClient(a.clientPtr);
        if (a.status && a.status->numItems == 0) a.fail(ZQ_ERROR_TIMEOUT_READ, a.control->server);
        return Next::Failed;
    }
    struct rpc_err err = {};
    ZqCallError(a.client, &err);  // the call operation may have overruled the handle
    const bool authError = err.re_status == RPC_AUTHERROR;
    const int why = authError ? AuthReason(err) : 0;
    ZQConnectionStruct *conn = s->connectionPtr[a.queue];
    // The core's own calls (the key exchange among them) never start another exchange.
    if (authError && (a.apiType == ZQ_API_INTERNAL || a.encryptionInfo))
        return a.dropClient(ZQ_ERROR_AUTH_REFUSED);
    if (s->encRedoKeyExchange || (authError && why == AUTH_REJECTEDCRED))
        return RekeyAndRetry(a, conn);
    if (authError && (why == AUTH_BADCRED || why == AUTH_REJECTEDVERF))
        return SwitchEncryption(a, conn, why);
    // An answer nested deeper than the stack of the calling thread carries is refused; asking
    // again would bring the same.
    if (err.re_status == RPC_CANTDECODERES && ZqWireTakeNestingRefusal()) {
        a.fail(ZQ_ERROR_INVALID_DATA,
               "the answer is nested deeper than the stack of the calling thread carries");
        return a.dropClient(0);
    }
    // An argument that cannot be encoded fails the same way on any program, version or
    // connection: the call ends here, saying so.
    if (err.re_status == RPC_CANTENCODEARGS) {
        a.fail(ZQ_ERROR_XDR_ENCODE, "the call's argument could not be encoded");
        return a.dropClient(0);
    }
    // An answer to the request came back but could not be read: the server may have done the
    // call's work already, so the call ends here (a create sent again would create twice). Only
    // a call to which no answer came is sent once more below.
    if (a.retry || (err.re_status != RPC_TIMEDOUT && ZqCallAnswered(a.client))) {
        AddRpcError(a.status, a.client, err);
        return a.dropClient(0);
    }
    ZqDestroyClient(a.clientPtr);
    if (err.re_status == RPC_TIMEDOUT) {
        a.fail(a.timeoutError, a.control->server);
        return Next::Failed;
    }
    bool refused = err.re_status == RPC_PROGUNAVAIL || err.re_status == RPC_PROGVERSMISMATCH;
    if (a.cmdbCall() && (refused || err.re_status == RPC_PROCUNAVAIL))
        return StepDown(a, err.re_status, false);
    if (a.apiType == ZQ_API_CALL && refused) return StepDown(a, err.re_status, false);
    if (err.re_status == RPC_CANTRECV && a.queue == ZQ_QUEUE_FAST) {
        a.sock->fastSocket = 0;
        s->socketNumber[ZQ_QUEUE_FAST] = 0;
    }
    return Next::Again;
}

// Clean the echoed control record, trace log, and step the result up.
bool StepResultUp(Attempt &a) {
    ZQSessionControlBlock *s = a.s;
    int echoed = ZqControlForm(a.proc, a.recordVersion, ZQ_RESULT_RECORD);
    if (echoed == ZQ_CONTROL_FORM_11)
        CleanLocaleInfo11(a.proc, a.result);
    else if (echoed == ZQ_CONTROL_FORM_12)
        CleanControlStruct12(a.proc, a.result);
    if (a.mappers->cleanParmIn) a.mappers->cleanParmIn(a.proc, a.parm);
    if (ZQStatusList *list = ZqCoreGetStatus(a.proc, a.result))
        ProcessWorkflowTraceLog(a.control, list);
    if (a.cmdbCall()) {
        if (a.cmdb->mapResponse && a.version < a.cmdb->currentVersion && a.result)
            a.result = a.cmdb->mapResponse(&a.proc, a.result, static_cast<int>(a.version));
    } else {
        for (unsigned int v = a.version; v < ZQ_CURRENT_RPC_VERSION && a.result; ++v) {
            // The version-9 step brings such a result past version 10 by itself.
            if (v == kVersionAfter9 && s->responseFromVersion9) continue;
            if (ZqVersionMapper mapper = MapperOf(a.mappers->responseFromVersion, v))
                a.result = mapper(&a.proc, a.result);
        }
    }
    *a.callerProc = a.proc;
    if (a.result == nullptr) {
        a.fail(ZQ_ERROR_NO_MEMORY, "");
        return false;
    }
    if (a.proc == a.mappers->refusedStub && s->zqDummy.dummy != 0) {
        a.fail(s->zqDummy.dummy, "");
        return false;
    }
    return true;
}

Next RunAttempt(Attempt &a) {
    if (!Locate(a)) return Next::Failed;
    if (std::optional<Next> ended = EnsureClient(a)) return *ended;
    if (a.encryptionInfo && a.version == ZQ_OLDEST_RPC_VERSION) return WithoutEncryptionInfo(a);
    if (!StepArgumentDown(a)) return Next::Failed;
    if (!CallOnce(a)) return Recover(a);
    return StepResultUp(a) ? Next::Done : Next::Failed;
}

// Sets the attempt up for the retry recovery chose.
void PrepareRetry(Attempt &a, Next next) {
    switch (next) {
        case Next::Again:
            a.retry = TRUE;
            break;
        case Next::EncryptionChanged:
            a.retry = TRUE;
            a.encToggleRetry = TRUE;
            break;
        case Next::AfterKeyExchange:
            a.keyExchangeRetry = TRUE;
            break;
        case Next::LowerVersion:
            a.steppedDown = true;
            a.firstProc = a.proc;
            a.firstParm = a.parm;
            break;
        case Next::Done:
        case Next::Failed:
            break;
    }
}

ZQBoolean CallServer(bool lock, ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                     ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag, int timeout,
                     int timeoutError, unsigned int serverCode, int apiType,
                     ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                     ZQStatusList *status) {
    if (control == nullptr || rpcProc == nullptr || parmOut == nullptr) return FALSE;
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return FALSE;
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    bool props = id && id->useControlStructPropList && controlIn;
    if (props && !ZQLoadRPCControlStructPropList(control, controlIn, status)) {
        FreeCtrlStruct12Allocations(controlIn);
        return FALSE;
    }
    LogApiTime(control, "+API call", status);
    ZQBoolean ok;
    try {
        zq::OSLock session(lock ? &s->sessionMutex : nullptr);
        __atomic_store_n(&s->networkConnClosed, FALSE, __ATOMIC_SEQ_CST);
        ok = IssueRPCToZQServer(control, rpcProc, retryFlag, keyExchangeRetryFlag,
                                encToggleRetryFlag, timeout, timeoutError, serverCode, apiType,
                                parmIn, parmOut, status);
    } catch (...) {
        // A step of C++ that threw (a seam's stub, a lack of memory): the property list goes as
        // on return, and the exported call's barrier reports the exception.
        if (props) FreeCtrlStruct12Allocations(controlIn);
        throw;
    }
    LogApiTime(control, "-API call", status);
    s->serviceMsg[0] = '\0';
    if (props) FreeCtrlStruct12Allocations(controlIn);
    return ok;
}

// The single setters replace one member: each installs a changed copy of the table in use.
// The copies live as long as the process, since a call on another thread may still read one;
// without memory for a copy the table in use stays.
struct CMDBHooksCopy {
    ZqCMDBHooks hooks;
    CMDBHooksCopy *older;
};
std::mutex gCMDBEditMutex;
CMDBHooksCopy *gCMDBCopies = nullptr;

template <class Edit>
void EditCMDBHooks(Edit edit) {
    std::lock_guard<std::mutex> lock(gCMDBEditMutex);
    auto *copy = new (std::nothrow) CMDBHooksCopy{*gCMDB.Get(), gCMDBCopies};
    if (copy == nullptr) return;
    edit(copy->hooks);
    gCMDBCopies = copy;
    gCMDB.Set(&copy->hooks);
}

}  // namespace

extern "C" {

const ZqCMDBHooks *ZqGetCMDBHooks(void) {
    return gCMDB.Get();
}
const ZqCMDBHooks *ZqSetCMDBHooks(const ZqCMDBHooks *hooks) {
    return gCMDB.Set(hooks);
}
ZqCMDBMapHook GetCMDBMapArgumentHook(void) {
    return gCMDB.Get()->mapArgument;
}
void SetCMDBMapArgumentHook(ZqCMDBMapHook hook) {
    EditCMDBHooks([hook](ZqCMDBHooks &h) { h.mapArgument = hook; });
}
ZqCMDBMapHook GetCMDBMapResponseHook(void) {
    return gCMDB.Get()->mapResponse;
}
void SetCMDBMapResponseHook(ZqCMDBMapHook hook) {
    EditCMDBHooks([hook](ZqCMDBHooks &h) { h.mapResponse = hook; });
}
void SetCMDBCurrentRPCVersion(unsigned int version) {
    EditCMDBHooks([version](ZqCMDBHooks &h) { h.currentVersion = version; });
}
void SetCMDBMinRPCVersion(unsigned int version) {
    EditCMDBHooks([version](ZqCMDBHooks &h) { h.minVersion = version; });
}
unsigned int ZqCMDBCurrentRPCVersion(void) {
    return gCMDB.Get()->currentVersion;
}
unsigned int ZqCMDBMinRPCVersion(void) {
    return gCMDB.Get()->minVersion;
}

ZQBoolean ZQRPCCallServer(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                          ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag, int timeout,
                          int timeoutError, unsigned int serverCode, int apiType,
                          ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                          ZQStatusList *status) {
    return CallServer(true, control, rpcProc, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag,
                      timeout, timeoutError, serverCode, apiType, controlIn, parmIn, parmOut,
                      status);
}

ZQBoolean ZQRPCCallServer1(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                           ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                           int timeout, int timeoutError, unsigned int serverCode, int apiType,
                           ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                           ZQStatusList *status) {
    return CallServer(false, control, rpcProc, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag,
                      timeout, timeoutError, serverCode, apiType, controlIn, parmIn, parmOut,
                      status);
}

// The steps of one attempt, then what recovery decided, until the call is done or has failed. A
// failure after a step-down puts the version back to the top, so the next call starts there.
ZQBoolean IssueRPCToZQServer(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                             ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                             int timeout, int timeoutError, unsigned int serverCode, int apiType,
                             void *parmIn, void **parmOut, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || rpcProc == nullptr || parmOut == nullptr) return FALSE;
    *parmOut = nullptr;
    Attempt a{
        .control = control,
        .s = s,
        .callerProc = rpcProc,
        .retry = retryFlag,
        .keyExchangeRetry = keyExchangeRetryFlag,
        .encToggleRetry = encToggleRetryFlag,
        .timeout = timeout,
        .timeoutError = timeoutError,
        .apiType = apiType,
        .queue = serverCode,
        .status = status,
        .mappers = ZqGetMapperTable(),
        .cmdb = ZqGetCMDBHooks(),
        .firstProc = *rpcProc,
        .firstParm = parmIn,
        .encryptionInfo = apiType != ZQ_API_CMDB && *rpcProc == ZqGetCoreStubs()->getEncryptInfo};
    Next next;
    for (;;) {
        next = RunAttempt(a);
        if (next == Next::Done || next == Next::Failed) break;
        PrepareRetry(a, next);
    }
    if (a.rekeyedHead) {
        ZqFreeSecretText(a.rekeyedHead->password);
        a.rekeyedHead->password = a.savedPassword;
    }
    if (next == Next::Failed) {
        // The client was made at the version given up: the next call makes one at the top.
        if (a.steppedDown && !a.versionFound && a.sock) {
            a.setVersion(a.topVersion());
            ZqDestroyClient(a.clientPtr);
        }
        return FALSE;
    }
    *parmOut = a.result;
    return TRUE;
}

}  // extern "C"
