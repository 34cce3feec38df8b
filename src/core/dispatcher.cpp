// The request dispatcher: every remote call of the library passes here. It finds the server
// record, chooses the program of the call's queue, creates the RPC client on first use, steps
// the call down to the protocol version the server speaks, calls the stub, and recovers from
// version refusals, authentication refusals and transport failures in fixed ways. Relies on
// the stubs and mappers through their interfaces and on the connection and key-exchange code.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include <openssl/crypto.h>

#include <zq/messages.h>

#include "core/request.h"
#include "status/status.h"
#include "stubs/stub_call.h"
#include "text/mbutil.h"
#include "transport/provider_switch.h"

namespace {

std::atomic<ZQCMDBMapHook> gCMDBMapArgument{nullptr}, gCMDBMapResponse{nullptr};
std::atomic<unsigned int> gCMDBCurrentRPCVersion{5}, gCMDBMinRPCVersion{3};

constexpr int kMsgRpcFailed = 91;
constexpr int kMsgVersionMismatchPooled = 8203;
constexpr int kMsgNeedsEncryption = 9001;
constexpr int kMsgNoEncryptionLibrary = 9010;
constexpr int kMsgAuthRefusedTwice = 9002;
constexpr int kMsgClearFallback = 9013;

unsigned int ProgramFor(const ZQSessionControlBlock *s, const ZQServerSocket *sock,
                        unsigned int queue, int apiType) {
    if (apiType == 2) return sock->privateSocketCMDB ? sock->privateSocketCMDB : ZQ_PROGRAM_CMDB;
    if (queue == ZQ_QUEUE_ADMIN) return ZQ_PROGRAM_ADMIN;
    if (s->usingPrivateServer || s->rpcSocketNumber != 0) return s->rpcSocketNumber;
    if (sock->privateSocket) return sock->privateSocket;
    // While a list program is being worked through (the release of its cache ids), it is that one.
    if (queue == ZQ_QUEUE_LIST && s->chunkSemaphore && s->chunkRpc) return s->chunkRpc;
    return queue == ZQ_QUEUE_LIST ? ZQ_PROGRAM_LIST : ZQ_PROGRAM_FAST;
}

// "<server> (<program>) : <RPC library's reason>", cut on a character boundary.
void AddConnectError(ZQStatusList *status, const char *server, unsigned int program) {
    char part[24] = "";
    if (program != ZQ_PROGRAM_ADMIN) snprintf(part, sizeof part, " (%u)", program);
    const char *reason = clnt_spcreateerror("");
    if (reason == nullptr) reason = "";
    reason += strnlen(reason, 2);
    char text[1024];
    snprintf(text, sizeof text, "%s%s : %s", server, part, reason);
    char cut[256];
    mbstrncpy(cut, text, 255);
    cut[255] = '\0';
    char *nl = strchr(cut, '\n');
    if (nl) *nl = '\0';
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, cut);
}

void AddRpcError(ZQStatusList *status, CLIENT *client) {
    const char *text = client ? clnt_sperror(client, "") : "";
    if (text == nullptr) text = "";
    text += strnlen(text, 2);
    char cut[256];
    mbstrncpy(cut, text, 255);
    cut[255] = '\0';
    char *nl = strchr(cut, '\n');
    if (nl) *nl = '\0';
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgRpcFailed, cut);
}

void SetVersion(ZQSessionControlBlock *s, ZQServerSocket *sock, unsigned int queue, int apiType,
                unsigned int version) {
    ZQConnectionStruct *conn = s->connectionPtr[queue];
    if (apiType == 2) {
        sock->rpcVersionCMDB = version;
        if (conn) conn->protocolVersionCMDB = version;
    } else {
        sock->rpcVersion = version;
        if (conn) conn->protocolVersion = version;
    }
}

void SetControlTimeout(void *parmIn, unsigned int version, int timeout) {
    if (parmIn == nullptr) return;
    auto t = static_cast<u_int>(timeout);
    if (version >= 12)
        static_cast<ZqControlStruct12 *>(parmIn)->timeout = t;
    else if (version == 11)
        static_cast<ZqControlStruct11 *>(parmIn)->timeout = t;
    else if (version >= 7)
        static_cast<ZqControlStruct6 *>(parmIn)->timeout = t;
}

ZQBoolean CallServer(bool lock, ZQControlStruct *control, ZQRPCProc *rpcProc, ZQBoolean retryFlag,
                     ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag, int timeout,
                     int timeoutError, unsigned int serverCode, int apiType,
                     ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                     ZQStatusList *status) {
    if (control == nullptr || rpcProc == nullptr || parmOut == nullptr) return FALSE;
    ZQSessionControlBlock *s = ZQSessionOfControl(control, nullptr);
    if (s == nullptr) return FALSE;
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    bool props = id && id->useControlStructPropList && controlIn;
    if (props && !ZQLoadRPCControlStructPropList(control, controlIn, status)) {
        FreeCtrlStruct12Allocations(controlIn);
        return FALSE;
    }
    LogApiTime(control, "+API call", status);
    if (lock) OSEnterCriticalSection(&s->sessionMutex);
    __atomic_store_n(&s->networkConnClosed, FALSE, __ATOMIC_SEQ_CST);
    ZQBoolean ok =
        IssueRPCToZQServer(control, rpcProc, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag,
                           timeout, timeoutError, serverCode, apiType, parmIn, parmOut, status);
    if (lock) OSLeaveCriticalSection(&s->sessionMutex);
    LogApiTime(control, "-API call", status);
    s->serviceMsg[0] = '\0';
    if (props) FreeCtrlStruct12Allocations(controlIn);
    return ok;
}

// Handles a refusal of the server's policy to let an encrypted connection fall back to clear.
bool MayFallBackToClear(const ZQConnectionStruct *conn, ZQStatusList *status) {
    if (conn == nullptr || !conn->encryptAPICalls) return true;
    if (conn->securityPolicy != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgAuthRefusedTwice, nullptr);
        return false;
    }
    ZQAddErrorMessage(status, ZQ_RETURN_WARNING, kMsgClearFallback, nullptr);
    return true;
}

}  // namespace

extern "C" {

ZQCMDBMapHook GetCMDBMapArgumentHook(void) {
    return gCMDBMapArgument.load();
}
void SetCMDBMapArgumentHook(ZQCMDBMapHook hook) {
    gCMDBMapArgument.store(hook);
}
ZQCMDBMapHook GetCMDBMapResponseHook(void) {
    return gCMDBMapResponse.load();
}
void SetCMDBMapResponseHook(ZQCMDBMapHook hook) {
    gCMDBMapResponse.store(hook);
}
void SetCMDBCurrentRPCVersion(unsigned int version) {
    gCMDBCurrentRPCVersion.store(version);
}
void SetCMDBMinRPCVersion(unsigned int version) {
    gCMDBMinRPCVersion.store(version);
}
unsigned int ZQCMDBCurrentRPCVersion(void) {
    return gCMDBCurrentRPCVersion.load();
}
unsigned int ZQCMDBMinRPCVersion(void) {
    return gCMDBMinRPCVersion.load();
}

ZQBoolean ZQRPCCallServer(ZQControlStruct *control, ZQRPCProc *rpcProc, ZQBoolean retryFlag,
                          ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag, int timeout,
                          int timeoutError, unsigned int serverCode, int apiType,
                          ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                          ZQStatusList *status) {
    return CallServer(true, control, rpcProc, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag,
                      timeout, timeoutError, serverCode, apiType, controlIn, parmIn, parmOut,
                      status);
}

ZQBoolean ZQRPCCallServer1(ZQControlStruct *control, ZQRPCProc *rpcProc, ZQBoolean retryFlag,
                           ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                           int timeout, int timeoutError, unsigned int serverCode, int apiType,
                           ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                           ZQStatusList *status) {
    return CallServer(false, control, rpcProc, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag,
                      timeout, timeoutError, serverCode, apiType, controlIn, parmIn, parmOut,
                      status);
}

ZQBoolean IssueRPCToZQServer(ZQControlStruct *control, ZQRPCProc *rpcProc, ZQBoolean retryFlag,
                             ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                             int timeout, int timeoutError, unsigned int serverCode, int apiType,
                             void *parmIn, void **parmOut, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZQSessionOfControl(control, nullptr);
    if (s == nullptr || rpcProc == nullptr || parmOut == nullptr) return FALSE;
    *parmOut = nullptr;
    s->rpcClientXDRSizeLimitExceeded = FALSE;
    ZQServerSocket *sock = GetServerSocketPtr(s, control->server);
    if (sock == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        return FALSE;
    }
    serverCode = GetServerCode(control, s->rpcSocketNumber, sock, serverCode, apiType, nullptr);
    const unsigned int program = ProgramFor(s, sock, serverCode, apiType);
    s->currentServerCode = serverCode;
    CLIENT **clientPtr = GetRPCClientConnectPtr(sock, apiType);
    const unsigned int version = apiType == 2 ? sock->rpcVersionCMDB : sock->rpcVersion;
    auto again = [&](ZQRPCProc *proc, void *arg, ZQBoolean retry, ZQBoolean kx, ZQBoolean toggle) {
        return IssueRPCToZQServer(control, proc, retry, kx, toggle, timeout, timeoutError,
                                  serverCode, apiType, arg, parmOut, status);
    };

    // 5-6: the client, created on first use; a refused program or version steps down.
    if (version >= ZQ_OLDEST_RPC_VERSION && *clientPtr == nullptr) {
        s->curTimeoutSingleClient = 0;
        unsigned int port = s->rpcTcpPort ? s->rpcTcpPort : sock->port;
        CLIENT *created =
            ZQCreateClient(control->server, program, version, port, s->rpcNetProtocol);
        OSEnterCriticalSection(&s->clientMutex);
        *clientPtr = created;
        OSLeaveCriticalSection(&s->clientMutex);
        if (created == nullptr) {
            enum clnt_stat why = rpc_createerr.cf_stat;
            bool stepDown = why == RPC_PROGUNAVAIL || why == RPC_PROGVERSMISMATCH ||
                            (why == RPC_PROGNOTREGISTERED && serverCode != ZQ_QUEUE_ADMIN);
            if (!stepDown) {
                AddConnectError(status, control->server, sock->socket ? sock->socket : program);
                return FALSE;
            }
            if (apiType == 2) {
                if (version >= ZQCMDBMinRPCVersion() + 1) {
                    SetVersion(s, sock, serverCode, 2, version - 1);
                    ZQBoolean ok =
                        again(rpcProc, parmIn, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag);
                    if (!ok) SetVersion(s, sock, serverCode, 2, ZQCMDBCurrentRPCVersion());
                    return ok;
                }
                AddConnectError(status, control->server, program);
                SetVersion(s, sock, serverCode, 2, ZQCMDBCurrentRPCVersion());
                return FALSE;
            }
            if (version >= ZQ_OLDEST_RPC_VERSION + 1) {
                SetVersion(s, sock, serverCode, apiType, version - 1);
                ZQBoolean ok =
                    again(rpcProc, parmIn, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag);
                if (!ok) SetVersion(s, sock, serverCode, apiType, ZQ_CURRENT_RPC_VERSION);
                return ok;
            }
            if (s->pooledSession)
                ZQAddErrorMessage(status, ZQ_RETURN_ERROR,
                                  why == RPC_PROGVERSMISMATCH ? kMsgVersionMismatchPooled
                                                              : ZQ_ERROR_CANNOT_CONNECT,
                                  control->server);
            else
                AddConnectError(status, control->server, program);
            SetVersion(s, sock, serverCode, apiType, ZQ_CURRENT_RPC_VERSION);
            return FALSE;
        }
    }
    CLIENT *client = *clientPtr;
    if (client == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return FALSE;
    }

    // 7-9: step the argument down to the server's version.
    ZQRPCProc const originalProc = *rpcProc;
    void *const originalParm = parmIn;
    ZQRPCProc proc = *rpcProc;
    s->passwordUnencrypted = FALSE;
    s->zqDummy.dummy = 0;
    if (apiType == 2) {
        ZQCMDBMapHook hook = gCMDBMapArgument.load();
        if (hook && version < ZQCMDBCurrentRPCVersion())
            parmIn = hook(&proc, parmIn, static_cast<int>(version));
    } else {
        for (unsigned int v = ZQ_CURRENT_RPC_VERSION - 1; v >= version && v >= 7; --v) {
            ZQVersionMapper mapper = ZQArgumentMapper(v);
            if (mapper == nullptr) {
                // This client speaks no older protocol until its version mappers exist.
                ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED, "%s (%u)",
                                   control->server, version);
                return FALSE;
            }
            parmIn = mapper(&proc, parmIn);
        }
    }
    if (proc != nullptr && proc == ZQDummyStatusOnlyStub() && s->zqDummy.dummy != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, s->zqDummy.dummy, "");
        return FALSE;
    }
    if (proc == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return FALSE;
    }

    // 10-12: the call's time-out on the handle and in the control record, then the call.
    if (timeout != s->curTimeoutSingleClient) {
        struct timeval tv = {timeout, 0};
        clnt_control(client, CLSET_TIMEOUT, reinterpret_cast<char *>(&tv));
        s->curTimeoutSingleClient = timeout;
    }
    if (!ZQStubHasNoControl(proc)) SetControlTimeout(parmIn, apiType == 2 ? 21 : version, timeout);
    void *result = proc(parmIn, client);

    // 13: a failed call.
    if (result == nullptr) {
        if (s->rpcClientXDRSizeLimitExceeded) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERR_XDR_SIZE, "");
            return FALSE;
        }
        if (__atomic_load_n(&s->networkConnClosed, __ATOMIC_SEQ_CST)) {
            // Closed from another thread: this thread owns the handle and destroys it.
            ZQDestroyClient(clientPtr);
            if (status && status->numItems == 0)
                ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_TIMEOUT_READ, control->server);
            return FALSE;
        }
        struct rpc_err err = {};
        ZqCallError(client, &err);  // the call operation may have overruled the handle
        bool authError = err.re_status == RPC_AUTHERROR;
        ZQConnectionStruct *conn = s->connectionPtr[serverCode];
        if (authError && apiType == 0) {
            // The core's own calls (the key exchange among them) never start another exchange.
            ZQDestroyClient(clientPtr);
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgAuthRefusedTwice, nullptr);
            return FALSE;
        }
        if (s->encRedoKeyExchange || (authError && err.re_why == AUTH_REJECTEDCRED)) {
            s->encRedoKeyExchange = FALSE;
            if (keyExchangeRetryFlag || conn == nullptr) {
                ZQDestroyClient(clientPtr);
                ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgAuthRefusedTwice, nullptr);
                return FALSE;
            }
            auto *head = ZQStubHasNoControl(originalProc)
                             ? nullptr
                             : static_cast<ZqControlStruct12 *>(originalParm);
            char *savedPassword = head ? head->password : nullptr;
            char *dup = savedPassword ? strdup(savedPassword) : nullptr;
            int rc = ZQKeyExchange(control, conn, FALSE, status);
            s->connectionPtr[serverCode] = conn;
            ZQBoolean ok = FALSE;
            if (rc <= ZQ_RETURN_WARNING) {
                if (head && dup) head->password = dup;
                ZQRPCProc p = originalProc;
                ok = again(&p, originalParm, retryFlag, TRUE, encToggleRetryFlag);
                if (ok) *rpcProc = p;
                if (head) head->password = savedPassword;
            }
            if (dup) {
                OPENSSL_cleanse(dup, strlen(dup));
                free(dup);
            }
            return ok;
        }
        if (authError && (err.re_why == AUTH_BADCRED || err.re_why == AUTH_REJECTEDVERF)) {
            if (encToggleRetryFlag) {
                ZQDestroyClient(clientPtr);
                ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgAuthRefusedTwice, nullptr);
                return FALSE;
            }
            if (err.re_why == AUTH_BADCRED) {
                if (!MayFallBackToClear(conn, status)) {
                    ZQDestroyClient(clientPtr);
                    return FALSE;
                }
                if (conn) conn->encryptAPICalls = FALSE;
            } else {
                if (!loadedEncryptionLibrary.load(std::memory_order_acquire) && version < 10) {
                    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgNeedsEncryption, nullptr);
                    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgNoEncryptionLibrary, nullptr);
                    return FALSE;
                }
                if (conn) conn->encryptAPICalls = TRUE;
            }
            ZQRPCProc p = originalProc;
            ZQBoolean ok = again(&p, originalParm, TRUE, keyExchangeRetryFlag, TRUE);
            if (ok) *rpcProc = p;
            return ok;
        }
        if (retryFlag) {
            AddRpcError(status, client);
            ZQDestroyClient(clientPtr);
            return FALSE;
        }
        ZQDestroyClient(clientPtr);
        if (err.re_status == RPC_TIMEDOUT) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, timeoutError, control->server);
            return FALSE;
        }
        bool refused = err.re_status == RPC_PROGUNAVAIL || err.re_status == RPC_PROGVERSMISMATCH;
        if (apiType == 2 && (refused || err.re_status == RPC_PROCUNAVAIL)) {
            if (version >= ZQCMDBMinRPCVersion() + 1) {
                SetVersion(s, sock, serverCode, 2, version - 1);
                ZQBoolean ok =
                    again(&proc, parmIn, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag);
                if (!ok) SetVersion(s, sock, serverCode, 2, ZQCMDBCurrentRPCVersion());
                return ok;
            }
            AddConnectError(status, control->server, program);
            SetVersion(s, sock, serverCode, 2, ZQCMDBCurrentRPCVersion());
            return FALSE;
        }
        if (apiType == 1 && refused) {
            if (version >= ZQ_OLDEST_RPC_VERSION + 1) {
                SetVersion(s, sock, serverCode, apiType, version - 1);
                if (version - 1 == ZQ_OLDEST_RPC_VERSION && proc == ZQGetEncryptInfo8Stub()) {
                    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, kMsgRpcFailed, "");
                    return FALSE;
                }
                ZQBoolean ok =
                    again(&proc, parmIn, retryFlag, keyExchangeRetryFlag, encToggleRetryFlag);
                if (!ok) SetVersion(s, sock, serverCode, apiType, ZQ_CURRENT_RPC_VERSION);
                return ok;
            }
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR,
                              s->pooledSession && err.re_status == RPC_PROGVERSMISMATCH
                                  ? kMsgVersionMismatchPooled
                                  : ZQ_ERROR_CANNOT_CONNECT,
                              control->server);
            SetVersion(s, sock, serverCode, apiType, ZQ_CURRENT_RPC_VERSION);
            return FALSE;
        }
        if (err.re_status == RPC_CANTRECV && serverCode == ZQ_QUEUE_FAST) {
            sock->fastSocket = 0;
            s->socketNumber[ZQ_QUEUE_FAST] = 0;
        }
        ZQRPCProc p = originalProc;
        ZQBoolean ok = again(&p, originalParm, TRUE, keyExchangeRetryFlag, encToggleRetryFlag);
        if (ok) *rpcProc = p;
        return ok;
    }

    // 14-16: clean the echoed control record, trace log, and step the result up.
    if (version == 11)
        CleanLocaleInfo11(proc, result);
    else if (version >= 12 || apiType == 2)
        CleanControlStruct12(proc, result);
    ZQCleanParmIn(proc, parmIn);
    if (ZQStatusList *list = ZQCoreGetStatus(proc, result)) ProcessWorkflowTraceLog(control, list);
    if (apiType == 2) {
        ZQCMDBMapHook hook = gCMDBMapResponse.load();
        if (hook && version < ZQCMDBCurrentRPCVersion() && result)
            result = hook(&proc, result, static_cast<int>(version));
    } else {
        for (unsigned int v = version; v < ZQ_CURRENT_RPC_VERSION && result; ++v) {
            if (v == 10 && s->responseFromVersion9) continue;
            ZQVersionMapper mapper = ZQResponseMapper(v);
            if (mapper) result = mapper(&proc, result);
        }
    }
    *rpcProc = proc;
    if (result == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        return FALSE;
    }
    if (proc == ZQDummyStatusOnlyStub() && s->zqDummy.dummy != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, s->zqDummy.dummy, "");
        return FALSE;
    }
    *parmOut = result;
    return TRUE;
}

}  // extern "C"
