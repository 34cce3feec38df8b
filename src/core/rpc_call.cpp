// The RPC call every stub makes: it refuses a request larger than the server accepts and, on an
// encrypted connection, sends the encoded and encrypted argument in the request envelope under
// the procedure number with bit 0x8000 and opens the reply envelope the same way. A failure to
// pack or unpack the envelope is a failed call, never a success with a partial result.
#include <stdlib.h>

#include <zq/messages.h>

#include "core/request.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "wire/xdr_session.h"

namespace {

constexpr struct timeval kFixedTimeout = {25, 0};
constexpr rpcproc_t kEncryptedCall = 0x8000;

// libtirpc calls the record routines on this thread, inside clnt_call: the routine to run is
// handed over in a thread-local, and each runs with the session's conversion counters guarded.
thread_local xdrproc_t tArgs = nullptr, tRes = nullptr;
bool_t RunArgs(XDR *xdrs, void *record) { return ZqWireRunRecord(xdrs, tArgs, record); }
bool_t RunRes(XDR *xdrs, void *record) { return ZqWireRunRecord(xdrs, tRes, record); }

bool EncryptsCalls(const ZQSessionControlBlock *s) {
    const ZQServerSocket *sock = s->serverSocketPtr;
    unsigned int v = sock ? sock->rpcVersion : 0;
    bool possible = v >= 10 || (v >= 8 && loadedEncryptionLibrary.load(std::memory_order_acquire));
    if (!possible || s->currentServerCode >= ZQ_QUEUE_COUNT) return false;
    const ZQConnectionStruct *conn = s->connectionPtr[s->currentServerCode];
    return conn != nullptr && conn->encryptAPICalls;
}

}  // namespace

extern "C" {

int ZQClientCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, void *argsp, xdrproc_t xres,
                 void *resp) {
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(nullptr, nullptr);
    if (s == nullptr) return 2;
    if (rh == nullptr) return 1;
    const ZQServerIdStruct *id = s->currServerIdStruct;
    if (id && id->rpcClientXDRSizeLimit > 0) {
        tArgs = xargs;
        unsigned long size = xdr_sizeof(reinterpret_cast<xdrproc_t>(RunArgs), argsp);
        if (size > id->rpcClientXDRSizeLimit) {
            s->rpcClientXDRSizeLimitExceeded = TRUE;
            return 2;
        }
    }
    if (!EncryptsCalls(s)) {
        tArgs = xargs;
        tRes = xres;
        enum clnt_stat st = clnt_call(rh, proc, reinterpret_cast<xdrproc_t>(RunArgs),
                                      static_cast<caddr_t>(argsp),
                                      reinterpret_cast<xdrproc_t>(RunRes),
                                      static_cast<caddr_t>(resp), kFixedTimeout);
        return st == RPC_SUCCESS ? 0 : 1;
    }

    // One copy of the keys serves the whole call, whatever happens to the connection meanwhile.
    const ZQClntKeyInfoStruct keys = s->connectionPtr[s->currentServerCode]->clntKeyInfo;
    if (keys.svrDataKey.keys == nullptr) {
        s->encRedoKeyExchange = TRUE;
        return 2;
    }
    ZqEncryptRPCCntToSvr request = {};
    unsigned char *buffer = nullptr;
    unsigned int length = 0;
    if (XdrAndEncrypt(&s->encryptStruct, &keys.cntDataKey, xargs, argsp, &buffer, &length) != 0) {
        free(buffer);
        return 1;
    }
    request.in.in_len = length;
    request.in.in_val = reinterpret_cast<char *>(buffer);
    request.sessionId = keys.sessionId;
    ZqEncryptRPCSvrToCnt reply = {};
    ZQBoolean saved = s->skipSvrClntBytesConversion;
    s->skipSvrClntBytesConversion = TRUE;
    enum clnt_stat st =
        clnt_call(rh, proc | kEncryptedCall, reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCCntToSvr),
                  reinterpret_cast<caddr_t>(&request),
                  reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCSvrToCnt),
                  reinterpret_cast<caddr_t>(&reply), kFixedTimeout);
    s->skipSvrClntBytesConversion = saved;
    free(buffer);
    if (st != RPC_SUCCESS) return 1;
    int rc = UnxdrAndDecrypt(&s->encryptStruct, &keys.svrDataKey, xres,
                             reinterpret_cast<unsigned char *>(reply.out.out_val),
                             reply.out.out_len, resp);
    clnt_freeres(rh, reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCSvrToCnt),
                 reinterpret_cast<caddr_t>(&reply));
    return rc == 0 ? 0 : 1;
}

}  // extern "C"
