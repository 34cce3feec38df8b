// The request core's steps of zq_clnt_call, installed as its hooks: the size limit of the
// current server and, on an encrypted connection, the argument encoded and encrypted into the
// request envelope under the procedure number with bit 0x8000, and the reply envelope opened the
// same way. A failure to pack or unpack the envelope is a failed call, never a success; an
// argument that cannot be encoded fails it as it fails a clear call.
#include <errno.h>
#include <stdlib.h>

#include <mutex>

#include <zq/messages.h>

#include "core/request.h"
#include "stubs/stub_call.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"

namespace {

constexpr struct timeval kFixedTimeout = {ZQ_STUB_TIMEOUT_SECONDS, 0};

uint32_t RequestSizeLimit(ZQSessionControlBlock *s) {
    return s->currServerIdStruct ? s->currServerIdStruct->rpcClientXDRSizeLimit : 0;
}

bool EncryptsCalls(const ZQSessionControlBlock *s) {
    const ZQServerSocket *sock = s->serverSocketPtr;
    if (sock == nullptr || !ZqVersionSealsCalls(sock->rpcVersion)) return false;
    if (s->currentServerCode >= ZQ_QUEUE_COUNT) return false;
    const ZQConnectionStruct *conn = s->connectionPtr[s->currentServerCode];
    return conn != nullptr && conn->encryptAPICalls;
}

// An envelope that could not be packed or opened for lack of memory is noted like a record that
// could not be decoded, so that the dispatcher does not send the call again.
void NoteNoMemory(ZQSessionControlBlock *s, int rc) {
    if (rc == ZQ_ERROR_COPY_NO_MEMORY || rc == ZQ_ERROR_NO_MEMORY || rc == ZQ_ERROR_ZIP_NO_MEMORY)
        s->wire.outOfMemory = TRUE;
}

int EncryptedCall(ZQSessionControlBlock *s, CLIENT *rh, rpcproc_t proc, xdrproc_t xargs,
                  caddr_t argsp, xdrproc_t xres, caddr_t resp) {
    if (!EncryptsCalls(s)) return ZQ_CLNT_CALL_CLEAR;
    // One copy of the keys serves the whole call, whatever happens to the connection meanwhile.
    const ZQClntKeyInfoStruct keys = s->connectionPtr[s->currentServerCode]->clntKeyInfo;
    if (keys.svrDataKey.keys == nullptr) {
        s->encRedoKeyExchange = TRUE;
        return ZQ_CLNT_CALL_REFUSED;
    }
    unsigned char *buffer = nullptr;
    unsigned int length = 0;
    int sealed = XdrAndEncrypt(&s->encryptStruct, &keys.cntDataKey, xargs, argsp, &buffer, &length);
    if (sealed != 0) {
        NoteNoMemory(s, sealed);
        free(buffer);
        // An argument the record routines cannot encode fails the call as the clear call's
        // encoding would, so that the dispatcher names it and tries no further.
        if (sealed == ZQ_ERROR_XDR_ENCODE || sealed == ZQ_ERROR_REQUEST_TOO_LARGE)
            ZqNoteCallFailure(rh, RPC_CANTENCODEARGS);
        return ZQ_CLNT_CALL_FAILED;
    }
    ZqEncryptRPCCntToSvr request = {};
    request.in.in_len = length;
    request.in.in_val = reinterpret_cast<char *>(buffer);
    request.sessionId = keys.sessionId;
    ZqEncryptRPCSvrToCnt reply = {};
    ZQBoolean saved = s->wire.skipSvrClntBytesConversion;
    s->wire.skipSvrClntBytesConversion = TRUE;
    enum clnt_stat st = ZqClearCall(
        rh, proc | ZQ_ENCRYPTED_PROC_BIT, reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCCntToSvr),
        reinterpret_cast<caddr_t>(&request), reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCSvrToCnt),
        reinterpret_cast<caddr_t>(&reply), kFixedTimeout);
    s->wire.skipSvrClntBytesConversion = saved;
    free(buffer);
    int rc = -1;
    if (st == RPC_SUCCESS) {
        errno = 0;
        rc = UnxdrAndDecrypt(&s->encryptStruct, &keys.svrDataKey, xres,
                             reinterpret_cast<unsigned char *>(reply.out.out_val),
                             reply.out.out_len, resp);
        // OpenSSL's allocations that failed while the answer was checked and deciphered leave
        // ENOMEM behind: the answer was lost for lack of memory, not for its contents.
        if (rc != 0 && errno == ENOMEM) s->wire.outOfMemory = TRUE;
    }
    // A reply whose sealed record did not decode fails as a clear one that did not; the answer
    // came, so the call is not sent again.
    if (st == RPC_SUCCESS && rc != 0) ZqNoteCallFailure(rh, RPC_CANTDECODERES);
    // Released on every path: a failed call may have decoded part of the envelope.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCSvrToCnt),
             reinterpret_cast<char *>(&reply));
    NoteNoMemory(s, rc);
    return rc == 0 ? ZQ_CLNT_CALL_OK : ZQ_CLNT_CALL_FAILED;
}

const ZqClntCallHooks kHooks = {RequestSizeLimit, EncryptedCall};
std::once_flag gInstallOnce;

}  // namespace

extern "C" {

ZQBoolean ZqVersionSealsCalls(unsigned int version) {
    if (version >= ZQ_VERSION_SEALED_BUILTIN) return TRUE;
    return version >= ZQ_VERSION_KEY_EXCHANGE &&
                   loadedEncryptionLibrary.load(std::memory_order_acquire)
               ? TRUE
               : FALSE;
}

void ZqInstallCallHooks(void) {
    std::call_once(gInstallOnce, [] { ZqSetClntCallHooks(&kHooks); });
}

int ZqClientCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, void *argsp, xdrproc_t xres,
                 void *resp) {
    ZqInstallCallHooks();
    return zq_clnt_call(rh, proc, xargs, static_cast<caddr_t>(argsp), xres,
                        static_cast<caddr_t>(resp), kFixedTimeout);
}

}  // extern "C"
