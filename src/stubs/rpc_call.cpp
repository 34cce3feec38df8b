/* zq_clnt_call, the call every ordinary stub makes, and the clear call beneath it: the session
 * check, the request core's size-limit and encryption steps (hooks it installs), and the handle's
 * own call operation with guarded record routines. Relies on libtirpc and the wire guard. */
#include <atomic>

#include "stubs/stub_call.h"
#include "wire/xdr_session.h"

namespace {

// The wrapper's own time-out; the one set on the handle takes its place.
constexpr struct timeval kWrapperTimeout = {ZQ_STUB_TIMEOUT_SECONDS, 0};

std::atomic<const ZqClntCallHooks *> gHooks{nullptr};

// Step 2: a request larger than the server accepts is refused before anything is sent. The
// limit applies to the plain encoded record, before any encryption.
bool OverSizeLimit(const ZqClntCallHooks *hooks, ZQSessionControlBlock *block, xdrproc_t xargs,
                   caddr_t argsp) {
    if (hooks == nullptr || hooks->requestSizeLimit == nullptr) return false;
    uint32_t limit = hooks->requestSizeLimit(block);
    if (limit == 0) return false;
    ZqGuardedRecord args = {xargs, argsp};
    unsigned long size = xdr_sizeof(reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &args);
    if (size <= limit) return false;
    ZqStubNoteSizeLimitExceeded(block);
    return true;
}

}  // namespace

extern "C" {

bool_t ZqXdrGuardedRecord(XDR *xdrs, ZqGuardedRecord *guarded) {
    if (guarded == nullptr || guarded->proc == nullptr) return FALSE;
    // No record: nothing to free, and nothing to encode or decode into (a failure, not a crash).
    if (guarded->record == nullptr) return xdrs->x_op == XDR_FREE;
    return ZqWireRunRecord(xdrs, guarded->proc, guarded->record);
}

enum clnt_stat ZqClearCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp,
                           xdrproc_t xres, caddr_t resp, struct timeval timeout) {
    if (rh == nullptr || rh->cl_ops == nullptr || rh->cl_ops->cl_call == nullptr) return RPC_FAILED;
    ZqGuardedRecord args = {xargs, argsp};
    ZqGuardedRecord result = {xres, resp};
    return CLNT_CALL(rh, proc, reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &args,
                     reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &result, timeout);
}

const ZqClntCallHooks *ZqSetClntCallHooks(const ZqClntCallHooks *hooks) {
    return gHooks.exchange(hooks);
}

int zq_clnt_call(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp, xdrproc_t xres,
                 caddr_t resp, struct timeval /*timeout: not used*/) {
    ZQSessionControlBlock *block = ZqThreadSession();
    if (block == nullptr) return ZQ_CLNT_CALL_REFUSED;
    if (rh == nullptr) return ZQ_CLNT_CALL_REFUSED;
    const ZqClntCallHooks *hooks = gHooks.load();
    if (OverSizeLimit(hooks, block, xargs, argsp)) return ZQ_CLNT_CALL_REFUSED;
    if (hooks != nullptr && hooks->encryptedCall != nullptr) {
        int sent = hooks->encryptedCall(block, rh, proc, xargs, argsp, xres, resp);
        if (sent != ZQ_CLNT_CALL_CLEAR) return sent;
    }
    return ZqClearCall(rh, proc, xargs, argsp, xres, resp, kWrapperTimeout) == RPC_SUCCESS
               ? ZQ_CLNT_CALL_OK
               : ZQ_CLNT_CALL_FAILED;
}

}  // extern "C"
