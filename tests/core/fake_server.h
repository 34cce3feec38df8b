// A fake-stub seam for the request core: RPC client handles without a network whose calls fail
// or succeed as a test scripts them, and fake stubs of the procedures the core calls itself
// (encryption information, key exchange, server information, release of the user, transactions).
#ifndef ZQ_TESTS_FAKE_SERVER_H
#define ZQ_TESTS_FAKE_SERVER_H

#include <rpc/rpc.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "core/request.h"
#include "session_fixture.h"
#include "stubs/stub_call.h"

namespace fake {

struct Client {
    CLIENT base;  // first: the library sees a CLIENT
    std::remove_pointer_t<decltype(CLIENT::cl_ops)> ops;
    struct rpc_err err;
    int fd = -1;
    bool *destroyed = nullptr;
    std::function<enum clnt_stat(Client *, rpcproc_t, xdrproc_t, void *, xdrproc_t, void *)> call;
};

// One failure a scripted stub reports instead of answering. The reason of an authentication
// refusal is the number on the wire, which need not be one the enumeration names.
struct Failure {
    enum clnt_stat stat;
    int why = AUTH_OK;
};

struct Server {
    std::deque<enum clnt_stat> createFailures;  // next client creations that fail
    // Next client creations that hand back a client without its authentication handle, as the
    // RPC library does when it cannot allocate one.
    int createsWithoutAuth = 0;
    std::deque<Failure> failures;  // next stub calls that fail
    int undecodedReplies = 0;      // next successful calls whose result the RPC library never read
    int creates = 0, destroys = 0;
    int nextFd = -1;  // the socket the next client reports
    unsigned int lastProgram = 0, lastVersion = 0, lastPort = 0;
    std::map<std::string, int> calls;  // stub name -> calls
    void *lastArg = nullptr;
    struct timeval lastTimeout = {0, 0};
    // The encryption information the server gives: no encryption by default.
    int policy = ZQ_POLICY_DISABLED;
    std::string version = "9.1.0";
    uint32_t sizeLimit = 0;
    std::function<void *(void *)> onCall;  // the answer of the generic stub (else a status record)
    std::function<enum clnt_stat(Client *, rpcproc_t, xdrproc_t, void *, xdrproc_t, void *)>
        clientCall;  // what a client does when the wrapper calls it
};

inline Server *gServer = nullptr;

inline enum clnt_stat ClientCall(CLIENT *c, rpcproc_t p, xdrproc_t xa, void *a, xdrproc_t xr,
                                 void *r, struct timeval) {
    auto *f = reinterpret_cast<Client *>(c);
    // The wrapper hands over guarded routines; the scripted peer sees the records themselves,
    // and a success counts as the whole result decoded.
    const auto guard = reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord);
    if (xa == guard) {
        auto *g = static_cast<ZqGuardedRecord *>(a);
        xa = g->proc;
        a = g->record;
    }
    ZqGuardedRecord *result = xr == guard ? static_cast<ZqGuardedRecord *>(r) : nullptr;
    if (result) {
        xr = result->proc;
        r = result->record;
    }
    f->err.re_status =
        gServer && gServer->clientCall ? gServer->clientCall(f, p, xa, a, xr, r) : RPC_SUCCESS;
    if (result && f->err.re_status == RPC_SUCCESS) {
        if (gServer && gServer->undecodedReplies > 0)
            --gServer->undecodedReplies;  // a success whose result routine never ran
        else
            result->decoded = TRUE;
    }
    return f->err.re_status;
}
inline void ClientAbort(CLIENT *) {}
inline void ClientGetErr(CLIENT *c, struct rpc_err *e) {
    *e = reinterpret_cast<Client *>(c)->err;
}
inline bool_t ClientFreeRes(CLIENT *, xdrproc_t x, void *r) {
    xdr_free(x, static_cast<char *>(r));
    return TRUE;
}
inline void ClientDestroy(CLIENT *c) {
    auto *f = reinterpret_cast<Client *>(c);
    if (gServer) ++gServer->destroys;
    if (f->destroyed) *f->destroyed = true;
    delete f;
}
inline bool_t ClientControl(CLIENT *c, u_int request, void *info) {
    auto *f = reinterpret_cast<Client *>(c);
    if (request == CLSET_TIMEOUT && gServer)
        gServer->lastTimeout = *static_cast<struct timeval *>(info);
    if (request == CLGET_FD) {
        *static_cast<int *>(info) = f->fd;
        return f->fd >= 0;
    }
    return TRUE;
}

inline CLIENT *Create(const char *, unsigned int program, unsigned int version,
                      unsigned int tcpPort, const char *) {
    Server &s = *gServer;
    s.lastProgram = program;
    s.lastVersion = version;
    s.lastPort = tcpPort;
    if (!s.createFailures.empty()) {
        rpc_createerr.cf_stat = s.createFailures.front();
        s.createFailures.pop_front();
        return nullptr;
    }
    ++s.creates;
    auto *f = new Client();
    f->fd = s.nextFd;
    f->ops = {ClientCall, ClientAbort, ClientGetErr, ClientFreeRes, ClientDestroy, ClientControl};
    f->base.cl_ops = &f->ops;
    if (s.createsWithoutAuth > 0)
        --s.createsWithoutAuth;
    else
        f->base.cl_auth = authnone_create();  // the process-wide one, never destroyed
    return &f->base;
}

// The generic stub's scripted failure (the core's own stubs always answer): the client's error as
// the RPC library would leave it.
inline bool Fails(CLIENT *clnt) {
    Server &s = *gServer;
    if (s.failures.empty()) return false;
    auto *f = reinterpret_cast<Client *>(clnt);
    f->err = {};
    f->err.re_status = s.failures.front().stat;
    memcpy(&f->err.re_why, &s.failures.front().why, sizeof(int));
    s.failures.pop_front();
    return true;
}

inline ZqStatusOnly12Out gStatusOnly;

// The generic stub of a call under test; its argument record begins with the control record.
inline void *Stub(void *argp, CLIENT *clnt) {
    ++gServer->calls["stub"];
    gServer->lastArg = argp;
    if (Fails(clnt)) return nullptr;
    if (gServer->onCall) return gServer->onCall(argp);
    memset(&gStatusOnly, 0, sizeof gStatusOnly);
    return &gStatusOnly;
}

inline ZqGetServerInfo12Out gInfoOut;

inline ZqServerInfoStruct IntItem(u_int op, int v) {
    ZqServerInfoStruct item = {};
    item.operation = op;
    item.value.dataType = ZQ_DATA_TYPE_INTEGER;
    item.value.ZqValueStruct_u.intVal = v;
    return item;
}
inline ZqServerInfoStruct TextItem(u_int op, const char *v) {
    ZqServerInfoStruct item = {};
    item.operation = op;
    item.value.dataType = ZQ_DATA_TYPE_CHAR;
    item.value.ZqValueStruct_u.charVal = strdup(v);
    return item;
}
inline void SetList(ZqServerInfoList *list, std::initializer_list<ZqServerInfoStruct> items) {
    list->ZqServerInfoList_len = static_cast<u_int>(items.size());
    list->ZqServerInfoList_val =
        static_cast<ZqServerInfoStruct *>(calloc(items.size() + 1, sizeof(ZqServerInfoStruct)));
    u_int i = 0;
    for (const auto &item : items) list->ZqServerInfoList_val[i++] = item;
}

inline void *EncryptInfo(void *, CLIENT *clnt) {
    ++gServer->calls["encryptinfo"];
    (void)clnt;
    memset(&gInfoOut, 0, sizeof gInfoOut);
    SetList(&gInfoOut.serverInfoList, {IntItem(133, gServer->policy)});
    return &gInfoOut;
}

inline void *ServerInfo(void *argp, CLIENT *clnt) {
    ++gServer->calls["serverinfo"];
    gServer->lastArg = argp;
    (void)clnt;
    memset(&gInfoOut, 0, sizeof gInfoOut);
    SetList(&gInfoOut.serverInfoList,
            {TextItem(4, gServer->version.c_str()), TextItem(55, "en_US.UTF-8"),
             IntItem(246, static_cast<int>(gServer->sizeLimit))});
    return &gInfoOut;
}

inline ZqReleaseCurrentUser12In gLastRelease;
inline std::deque<ZqReleaseCurrentUser12In> gReleases;
inline void *Release(void *argp, CLIENT *clnt) {
    ++gServer->calls["release"];
    auto *arg = static_cast<ZqReleaseCurrentUser12In *>(argp);
    ZqReleaseCurrentUser12In copy = *arg;
    copy.control = {};
    copy.control.cacheId = arg->control.cacheId;
    gReleases.push_back(copy);
    (void)clnt;
    memset(&gStatusOnly, 0, sizeof gStatusOnly);
    return &gStatusOnly;
}

// A session whose calls reach the fake server "fakehost".
class CoreTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        strcpy(control.server, "fakehost");
        strcpy(control.password, "secret");
        gServer = &server;
        gReleases.clear();
        ZqSetClientFactory(&kFactory);
        ZqSetCoreStubs(nullptr);
        stubs = *ZqGetCoreStubs();
        stubs.getEncryptInfo = EncryptInfo;
        stubs.getServerInfo = ServerInfo;
        stubs.releaseCurrentUser = Release;
        ZqSetCoreStubs(&stubs);
    }
    void TearDown() override {
        SessionTest::TearDown();
        ZqSetClientFactory(nullptr);
        ZqSetCoreStubs(nullptr);
        gServer = nullptr;
    }
    static constexpr ZqClientFactory kFactory = {Create};
    // One call of the generic stub through the dispatcher, with a loaded control record.
    bool CallStub(unsigned int queue = ZQ_QUEUE_FAST, int timeout = 120, int apiType = ZQ_API_CALL,
                  ZqStubProc stub = Stub) {
        ZqStatusOnly12Out arg = {};
        if (ZQLoadRPCControlStruct(&control, queue, apiType, &arg.control, &status) >=
            ZQ_RETURN_ERROR)
            return false;
        ZqStubProc proc = stub;
        void *out = nullptr;
        bool ok =
            ZQRPCCallServer(&control, &proc, FALSE, FALSE, FALSE, timeout, ZQ_ERROR_TIMEOUT_READ,
                            queue, apiType, &arg.control, &arg, &out, &status);
        lastTimeoutInRecord = arg.control.timeout;
        return ok;
    }
    bool HasMessage(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    ZQServerSocket *socket() const { return block()->serverSocketList; }
    Server server;
    ZqCoreStubs stubs;  // installed: a test puts its own fakes in
    u_int lastTimeoutInRecord = 0;
};

}  // namespace fake

#endif
