// Server records and RPC clients of a session: finding or making the record of a server name,
// the identity record and protocol version in use, the client on a fixed TCP port or on the one
// the port mapper gives (IPv6 first, then IPv4, over our own small socket layer, every connect
// and question within the session's time-out), the port choice of ZQSetServerPort, and closing
// connections. Relies on libtirpc's connection-oriented client over a connected socket.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <poll.h>
#include <rpc/rpc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include <openssl/crypto.h>

#include <zq/messages.h>

#include "base/seam.h"
#include "base/secret.h"
#include "core/connection.h"
#include "core/request.h"
#include "core/settings.h"
#include "status/status.h"
#include "stubs/call_guard.h"
#include "stubs/stub_call.h"
#include "text/mbutil.h"

namespace {

CLIENT *DefaultCreator(const char *server, unsigned int program, unsigned int version,
                       unsigned int tcpPort, const char *) {
    if (tcpPort != 0) return ClientConnToPort(server, program, version, tcpPort);
    return ClientConnByPortMapper(server, program, version, PMAPPORT);
}

const ZqClientFactory kRpcLibraryFactory = {DefaultCreator};
zq::Seam<ZqClientFactory> gFactory{&kRpcLibraryFactory};

// A handle the RPC library handed back whole: its operations and its authentication handle.
bool Usable(const CLIENT *client) {
    return client->cl_ops != nullptr && client->cl_auth != nullptr;
}

bool AcceptedServerProgram(long n) {
    return n == 0 || n == ZQ_PROGRAM_ADMIN || (n >= 390619 && n <= 390669) ||
           (n >= 390680 && n <= 390694);
}

// How long a connect may wait: the normal time-out of the session the thread serves (that of
// the calls that make first contact), the default without one.
std::chrono::steady_clock::time_point ConnectDeadline() {
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(nullptr, nullptr);
    int seconds = s && s->timeoutNormal > 0 ? s->timeoutNormal : ZQ_DEFAULT_TIMEOUT_NORMAL;
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// connect() that gives up at the deadline (errno ETIMEDOUT): a host that drops the attempt would
// otherwise hold the call for as long as the system retries. The socket blocks again after it.
bool ConnectBy(int fd, const struct sockaddr *addr, socklen_t len,
               std::chrono::steady_clock::time_point deadline) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    bool connected = connect(fd, addr, len) == 0;
    while (!connected && (errno == EINPROGRESS || errno == EINTR)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        struct pollfd p = {fd, POLLOUT, 0};
        int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0) continue;  // EINTR: wait again for what is left
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
        if (error != 0) {
            errno = error;
            return false;
        }
        connected = true;
    }
    return connected && fcntl(fd, F_SETFL, flags) == 0;
}

using Deadline = std::chrono::steady_clock::time_point;

// The first address of a family in the list; only that one is tried.
const struct addrinfo *FirstOf(const struct addrinfo *list, int family) {
    for (const struct addrinfo *ai = list; ai; ai = ai->ai_next)
        if (ai->ai_family == family) return ai;
    return nullptr;
}

// Why no client was made, as the RPC library's creation error.
void NoteCreateFailure(int error) {
    rpc_createerr.cf_stat = RPC_SYSTEMERROR;
    rpc_createerr.cf_error.re_errno = error;
}

// A client of the program on a TCP connection to the address at the port, connected by the
// deadline; the socket is the client's afterwards.
CLIENT *ClientAt(const struct addrinfo *ai, unsigned int program, unsigned int version,
                 unsigned int tcpPort, Deadline deadline) {
    auto *addr = static_cast<struct sockaddr *>(dupmem(ai->ai_addr, ai->ai_addrlen));
    if (addr == nullptr) {
        NoteCreateFailure(ENOMEM);
        return nullptr;
    }
    setport(addr, ai->ai_family, tcpPort);
    CLIENT *client = nullptr;
    int fd = socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ConnectBy(fd, addr, ai->ai_addrlen, deadline)) {
        struct netbuf raddr = {static_cast<unsigned>(ai->ai_addrlen),
                               static_cast<unsigned>(ai->ai_addrlen), addr};
        errno = 0;
        client = clnt_vc_create(fd, &raddr, program, version, 0, 0);
        const int made = errno;
        if (client && made == ENOMEM) {
            // The RPC library hands the client back even when it could not allocate its record
            // stream, and says so only through errno. Its operations read that stream, destroying
            // it too: the client is never used nor destroyed, and its few small blocks stay.
            client = nullptr;
            NoteCreateFailure(ENOMEM);
        } else if (client && !Usable(client)) {
            // Also the port mapper's client, whose question would call through the NULL handle.
            clnt_destroy(client);
            client = nullptr;
            NoteCreateFailure(ENOMEM);
        } else if (client == nullptr && rpc_createerr.cf_stat == RPC_SUCCESS) {
            // Some of the RPC library's failures (an allocation among them) say nothing.
            NoteCreateFailure(made ? made : ENOMEM);
        }
        if (client) clnt_control(client, CLSET_FD_CLOSE, nullptr);
    } else {
        NoteCreateFailure(errno);
    }
    if (client == nullptr && fd >= 0) close(fd);
    free(addr);
    return client;
}

bool TimedOut(Deadline deadline) {
    return (rpc_createerr.cf_stat == RPC_SYSTEMERROR &&
            rpc_createerr.cf_error.re_errno == ETIMEDOUT) ||
           std::chrono::steady_clock::now() >= deadline;
}

// One attempt per transport in the order of the system's network paths, "tcp6", then "tcp";
// both within the one deadline, so that an attempt that timed out waits no more.
template <typename Attempt>
CLIENT *EachTransport(const char *serverName, Attempt attempt) {
    if (serverName == nullptr) return nullptr;
    struct addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo *list = nullptr;
    int found = getaddrinfo(serverName, nullptr, &hints, &list);
    if (found == EAI_MEMORY) {
        NoteCreateFailure(ENOMEM);  // not a name that is unknown
        return nullptr;
    }
    if (found != 0 || list == nullptr) {
        rpc_createerr.cf_stat = RPC_UNKNOWNHOST;
        return nullptr;
    }
    Deadline deadline = ConnectDeadline();
    rpc_createerr.cf_stat = RPC_SUCCESS;  // what an earlier call left says nothing of this one
    CLIENT *client = nullptr;
    for (int family : {AF_INET6, AF_INET}) {
        const struct addrinfo *ai = FirstOf(list, family);
        if (ai == nullptr) continue;
        client = attempt(ai, deadline);
        if (client || TimedOut(deadline)) break;
    }
    freeaddrinfo(list);
    return client;
}

// What is left of the deadline, for an RPC call, within what the RPC library keeps: past that,
// the port mapper's new handle would not wait for the answer at all.
struct timeval TimeLeft(Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    long long us = std::max<long long>(left.count(), 0);
    return ZqRpcTimeout(
        {static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)});
}

// The port of a universal address ("h1.h2.h3.h4.p1.p2", or an IPv6 address and ".p1.p2"); 0
// for an empty or broken one.
unsigned int UniversalPort(const char *ua) {
    const char *lo = ua ? strrchr(ua, '.') : nullptr;
    if (lo == nullptr || lo == ua) return 0;
    const char *hi = lo - 1;
    while (hi > ua && *hi != '.') --hi;
    if (*hi != '.') return 0;
    char *end;
    unsigned long h = strtoul(hi + 1, &end, 10);
    if (end != lo || h > 255) return 0;
    unsigned long l = strtoul(lo + 1, &end, 10);
    if (*end != '\0' || end == lo + 1 || l > 255) return 0;
    return static_cast<unsigned int>(h * 256 + l);
}

// The port mapper's answer: a universal address, short by its form ("h1.h2.h3.h4.p1.p2", or an
// IPv6 address and ".p1.p2"). A longer one is refused by its length, before anything is
// allocated for it.
constexpr u_int kMaxUniversalAddress = 128;
bool_t XdrUniversalAddress(XDR *xdrs, char **ua) {
    return xdr_string(xdrs, ua, kMaxUniversalAddress);
}

// The port the port mapper gives for the program and version over TCP of the family, asked as
// the RPC library asks it (rpcbind's GETADDR, version 4, else 3) within what is left of the
// deadline; 0 with the reason in rpc_createerr when it gives none: not registered, or the
// call's failure.
unsigned int PortFromMapper(CLIENT *mapper, int family, unsigned int program, unsigned int version,
                            Deadline deadline) {
    char netid[8];
    strcpy(netid, family == AF_INET6 ? "tcp6" : "tcp");
    char none[1] = "";
    RPCB parms = {program, version, netid, none, none};
    int fd = -1;
    clnt_control(mapper, CLGET_FD, reinterpret_cast<char *>(&fd));
    for (rpcvers_t vers : {RPCBVERS4, RPCBVERS}) {
        clnt_control(mapper, CLSET_VERS, reinterpret_cast<char *>(&vers));
        char *ua = nullptr;
        // As every call of ours: no SIGPIPE, and the deadline holds however the answer trickles.
        ZqSigpipeHold pipe;
        ZqCallDeadline watch(fd, TimeLeft(deadline));
        enum clnt_stat st = clnt_call(
            mapper, RPCBPROC_GETADDR, reinterpret_cast<xdrproc_t>(xdr_rpcb),
            reinterpret_cast<char *>(&parms), reinterpret_cast<xdrproc_t>(XdrUniversalAddress),
            reinterpret_cast<char *>(&ua), TimeLeft(deadline));
        if (st == RPC_SUCCESS) {
            unsigned int port = UniversalPort(ua);
            xdr_free(reinterpret_cast<xdrproc_t>(XdrUniversalAddress),
                     reinterpret_cast<char *>(&ua));
            if (port == 0) rpc_createerr.cf_stat = RPC_PROGNOTREGISTERED;
            return port;
        }
        if (st != RPC_PROGVERSMISMATCH && st != RPC_PROGUNAVAIL) {
            clnt_geterr(mapper, &rpc_createerr.cf_error);
            rpc_createerr.cf_stat = watch.Passed() ? RPC_TIMEDOUT : st;
            return 0;
        }
    }
    rpc_createerr.cf_stat = RPC_PROGNOTREGISTERED;  // a mapper of neither version
    return 0;
}

// The port mapper at the address asked, then the program's client at the port it gave.
CLIENT *ClientByMapperAt(const struct addrinfo *ai, unsigned int program, unsigned int version,
                         unsigned int mapperPort, Deadline deadline) {
    CLIENT *mapper = ClientAt(ai, RPCBPROG, RPCBVERS4, mapperPort, deadline);
    if (mapper == nullptr) return nullptr;
    unsigned int port = PortFromMapper(mapper, ai->ai_family, program, version, deadline);
    clnt_destroy(mapper);
    return port ? ClientAt(ai, program, version, port, deadline) : nullptr;
}

}  // namespace

extern "C" {

void *dupmem(const void *src, size_t n) {
    void *p = malloc(n ? n : 1);
    if (p && n) memcpy(p, src, n);
    return p;
}

void setport(struct sockaddr *sa, int fam, unsigned int tcpPort) {
    if (fam == AF_INET)
        reinterpret_cast<struct sockaddr_in *>(sa)->sin_port =
            htons(static_cast<uint16_t>(tcpPort));
    else if (fam == AF_INET6)
        reinterpret_cast<struct sockaddr_in6 *>(sa)->sin6_port =
            htons(static_cast<uint16_t>(tcpPort));
}

CLIENT *ClientConnToPort(const char *serverName, unsigned int rpcProgram, unsigned int rpcVersion,
                         unsigned int tcpPort) {
    return EachTransport(serverName, [&](const struct addrinfo *ai, Deadline deadline) {
        return ClientAt(ai, rpcProgram, rpcVersion, tcpPort, deadline);
    });
}

CLIENT *ClientConnByPortMapper(const char *serverName, unsigned int rpcProgram,
                               unsigned int rpcVersion, unsigned int mapperPort) {
    return EachTransport(serverName, [&](const struct addrinfo *ai, Deadline deadline) {
        return ClientByMapperAt(ai, rpcProgram, rpcVersion, mapperPort, deadline);
    });
}

const ZqClientFactory *ZqSetClientFactory(const ZqClientFactory *factory) {
    return gFactory.Set(factory);
}

CLIENT *ZqCreateClient(const char *server, unsigned int program, unsigned int version,
                       unsigned int tcpPort, const char *netProtocol) {
    CLIENT *client = gFactory.Get()->create(server, program, version, tcpPort, netProtocol);
    if (client == nullptr) return nullptr;
    // The time-out every call passes, set on the handle so that the call's deadline can read it.
    // The socket is remembered with it: asking the handle itself from another thread (as
    // ZQCloseNetworkConnections must) would wait for the call in progress to end. A handle
    // without its authentication handle (the RPC library could not allocate it) would jump to
    // nowhere at its first call: like one that cannot be remembered, it is a failed creation.
    if (!Usable(client) || !ZqRememberClient(client, {ZQ_STUB_TIMEOUT_SECONDS, 0})) {
        clnt_destroy(client);
        rpc_createerr.cf_stat = RPC_SYSTEMERROR;
        rpc_createerr.cf_error.re_errno = ENOMEM;
        return nullptr;
    }
    return client;
}

void ZqDestroyClient(CLIENT **handle) {
    ZQSessionControlBlock *pSCB = GetSessionControlBlockPtr(nullptr, nullptr);
    if (handle == nullptr || *handle == nullptr) return;
    CLIENT *client;
    {
        zq::OSLock lock(pSCB ? &pSCB->clientMutex : nullptr);
        client = *handle;
        *handle = nullptr;
    }
    if (client) {
        ZqForgetClient(client);
        clnt_destroy(client);
    }
}

ZQServerSocket *GetServerSocketPtr(ZQSessionControlBlock *pSCB, const char *serverName) {
    if (pSCB == nullptr || serverName == nullptr) return nullptr;
    ZQServerSocket *p = pSCB->serverSocketPtr;
    if (p && strcmp(p->server, serverName) == 0) return p;
    for (p = pSCB->serverSocketList; p; p = p->next)
        if (strcmp(p->server, serverName) == 0) break;
    pSCB->serverSocketPtr = p;
    if (p) return p;
    p = static_cast<ZQServerSocket *>(calloc(1, sizeof(ZQServerSocket)));
    if (p == nullptr) return nullptr;
    mbstrncpy(p->server, serverName, ZQ_MAX_SERVER_SIZE);
    p->server[ZQ_MAX_SERVER_SIZE] = '\0';
    p->rpcVersion = ZQ_CURRENT_RPC_VERSION;
    p->rpcVersionCMDB = ZqCMDBCurrentRPCVersion();
    p->tcdRpcVersion = 2;
    {
        zq::OSLock lock(&pSCB->clientMutex);
        p->next = pSCB->serverSocketList;
        pSCB->serverSocketList = p;
    }
    pSCB->serverSocketPtr = p;
    pSCB->switchFastSocket = pSCB->switchListSocket = FALSE;
    return p;
}

ZQServerIdStruct *GetServerIdStruct(ZQSessionControlBlock *pSCB, const char *serverName) {
    if (pSCB == nullptr || serverName == nullptr) return nullptr;
    if (pSCB->currServerIdStruct && strcmp(pSCB->currServerIdStruct->server, serverName) == 0)
        return pSCB->currServerIdStruct;
    for (ZQServerIdStruct *p = pSCB->serverIdList; p; p = p->next)
        if (strcmp(p->server, serverName) == 0) return p;
    return nullptr;
}

unsigned int GetServerProtocolVersion(ZQControlStruct *control, int apiType,
                                      ZQBoolean *connection) {
    ZQBoolean dummy;
    if (connection == nullptr) connection = &dummy;
    *connection = TRUE;
    ZQSessionControlBlock *pSCB = ZqSessionOfControl(control, nullptr);
    if (pSCB != nullptr) {
        auto matches = [&](ZQConnectionStruct *c) {
            return c != nullptr && strcmp(c->server, control->server) == 0;
        };
        ZQConnectionStruct *found = nullptr;
        if (matches(pSCB->connectionPtr[ZQ_QUEUE_FAST]))
            found = pSCB->connectionPtr[ZQ_QUEUE_FAST];
        else if (matches(pSCB->connectionPtr[ZQ_QUEUE_ADMIN]))
            found = pSCB->connectionPtr[ZQ_QUEUE_ADMIN];
        for (unsigned q : {ZQ_QUEUE_FAST, ZQ_QUEUE_ADMIN})
            for (ZQConnectionStruct *c = pSCB->connectionList[q]; c && !found; c = c->next)
                if (matches(c)) found = c;
        if (found)
            return apiType == ZQ_API_CMDB ? found->protocolVersionCMDB : found->protocolVersion;
    }
    *connection = FALSE;
    return apiType == ZQ_API_CMDB ? ZqCMDBCurrentRPCVersion() : ZQ_CURRENT_RPC_VERSION;
}

CLIENT **GetRPCClientConnectPtr(ZQServerSocket *serverSocketPtr, int apiType) {
    if (serverSocketPtr == nullptr) return nullptr;
    return apiType == ZQ_API_CMDB ? &serverSocketPtr->clientCMDB : &serverSocketPtr->client;
}

void ZQClntDestroy(ZQSessionControlBlock *pSCB, unsigned int serverCode) {
    if (pSCB == nullptr || serverCode >= ZQ_QUEUE_COUNT) return;
    auto *legacy = reinterpret_cast<CLIENT **>(&pSCB->client[serverCode]);
    if (*legacy == nullptr) return;
    if (serverCode == ZQ_QUEUE_FAST)
        for (ZQServerSocket *p = pSCB->serverSocketList; p; p = p->next)
            if (p->client == *legacy) p->client = nullptr;
    ZqDestroyClient(legacy);
}

void ZQRPCCloseSocket(ZQControlStruct *control, unsigned int serverCode) {
    ZQSessionControlBlock *pSCB = ZqSessionOfControl(control, nullptr);
    if (pSCB) ZQClntDestroy(pSCB, serverCode);
}

int ZQSetServerPort(ZQControlStruct *control, const char *server, int port, int rpcProgramNum,
                    ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *pSCB = ZqSessionOfControl(control, status);
    if (pSCB == nullptr) return ZQ_RETURN_FATAL;
    if (!AcceptedServerProgram(rpcProgramNum))
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_RPC_PROGRAM, "%d",
                                  rpcProgramNum);
    if (port < 0 || port > 65535)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_TCP_PORT, "%d", port);
    if (server == nullptr) server = control->server;
    ZQServerSocket *p = GetServerSocketPtr(pSCB, server);
    if (p == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    auto newPort = static_cast<unsigned>(port), newProgram = static_cast<unsigned>(rpcProgramNum);
    if (p->port == newPort && p->privateSocket == newProgram) return ZQ_RETURN_OK;
    if (p->port != newPort && p->clientCMDB) ZqDestroyClient(&p->clientCMDB);
    for (unsigned q = 0; q < ZQ_QUEUE_COUNT; ++q) {
        if (strcmp(pSCB->server[q], p->server) == 0) {
            pSCB->server[q][0] = '\0';
            pSCB->socketNumber[q] = 0;
        }
        pSCB->client[q] = nullptr;
    }
    p->adminSocket = p->fastSocket = p->listSocket = p->privatePort = p->TCDPort = 0;
    if (p->client) ZqDestroyClient(&p->client);
    if (newProgram >= 390680 && newProgram <= 390694) p->privatePort = newPort;
    if (newProgram == 0 || newProgram == ZQ_PROGRAM_ADMIN) p->TCDPort = newPort;
    p->privateSocket = newProgram;
    p->port = newPort;
    return ZQ_RETURN_OK;
}

// Runs on another thread while the session's call may wait in the RPC library: it never frees a
// handle. Shutting the socket down wakes the blocked call, which fails; its owner, seeing
// networkConnClosed, destroys the handle. The client mutex keeps the handle alive meanwhile.
int ZQCloseNetworkConnections(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *pSCB = control ? ZqLiveSession(control->sessionId) : nullptr;
    if (pSCB == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
    // The session is not bound to this thread: this thread may be running another one.
    bool found = false;
    {
        zq::OSLock clients(&pSCB->clientMutex);
        for (ZQServerSocket *p = pSCB->serverSocketList; p; p = p->next) {
            if (strcmp(p->server, control->server) != 0) continue;
            found = true;
            __atomic_store_n(&pSCB->networkConnClosed, TRUE, __ATOMIC_SEQ_CST);
            __atomic_store_n(&pSCB->queryCancelled, TRUE, __ATOMIC_SEQ_CST);
            for (CLIENT *c : {p->client, p->clientCMDB}) {
                int fd = c ? ZqRememberedSocket(c) : -1;
                if (fd >= 0) shutdown(fd, SHUT_RDWR);
            }
        }
    }
    if (!found) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    return ZQ_RETURN_OK;
}

ZQConnectionStruct *ZqNewConnectionStruct(const ZQControlStruct *control, unsigned int queue) {
    size_t size = sizeof(ZQConnectionStruct);
    if (queue == ZQ_QUEUE_LIST) size += ZQ_LIST_CACHE_IDS * sizeof(int32_t);
    auto *c = static_cast<ZQConnectionStruct *>(calloc(1, size));
    if (c == nullptr) return nullptr;
    mbstrncpy(c->user, control->user, sizeof c->user - 1);
    mbstrncpy(c->password, control->password, sizeof c->password - 1);
    mbstrncpy(c->authString, control->authString, sizeof c->authString - 1);
    mbstrncpy(c->server, control->server, sizeof c->server - 1);
    c->localeInfo = control->localeInfo;
    c->protocolVersion = ZQ_CURRENT_RPC_VERSION;
    c->protocolVersionCMDB = ZqCMDBCurrentRPCVersion();
    c->encryptAPICalls = TRUE;
    c->securityPolicy = ZQ_POLICY_UNKNOWN;
    if (queue == ZQ_QUEUE_LIST)
        for (int k = 0; k < ZQ_LIST_CACHE_IDS; ++k) c->listCacheIds[k] = -1;
    return c;
}

void ZqFreeDataKeys(ZQClntKeyInfoStruct *keys) {
    for (ZQDataKeyStruct *k : {&keys->svrDataKey, &keys->cntDataKey}) {
        ZqFreeSecret(k->keys, k->keyBufferLen > 0 ? static_cast<size_t>(k->keyBufferLen) : 0);
        OPENSSL_cleanse(k, sizeof *k);
    }
}

void ZqFreeConnectionStruct(ZQConnectionStruct *conn) {
    if (conn == nullptr) return;
    ZqFreeDataKeys(&conn->clntKeyInfo);
    OPENSSL_cleanse(conn->password, sizeof conn->password);
    OPENSSL_cleanse(conn->authString, sizeof conn->authString);
    free(conn);
}

void ZqUnlinkConnection(ZQSessionControlBlock *pSCB, unsigned int queue, ZQConnectionStruct *conn) {
    for (ZQConnectionStruct **pp = &pSCB->connectionList[queue]; *pp; pp = &(*pp)->next) {
        if (*pp == conn) {
            *pp = conn->next;
            break;
        }
    }
    if (pSCB->connectionPtr[queue] == conn) pSCB->connectionPtr[queue] = nullptr;
}

}  // extern "C"
