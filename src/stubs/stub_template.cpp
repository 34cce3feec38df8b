/* The one body of every client stub: the result record from the stub's own slot, zeroed before
 * the call, and on failure released of whatever the decode allocated. The generated stubs differ
 * only in the numbers and routines they hand to it. */
#include <string.h>

#include "stubs/stub_call.h"

namespace {

// The stubs' shared time-out, passed with every call (the handle's own time-out governs).
constexpr struct timeval kStubTimeout = {ZQ_STUB_TIMEOUT_SECONDS, 0};

void *TakeSlot(size_t resultSize, int slot, int slotTotal) {
    if (resultSize == 0 || resultSize > static_cast<size_t>(INT32_MAX)) return nullptr;
    void *record = AssignRPCBufferStruct(static_cast<int>(resultSize), slot, slotTotal);
    if (record != nullptr) memset(record, 0, resultSize);
    return record;
}

// A failed call may leave a partly decoded record: free what the decode allocated (the record
// was zeroed first, so every pointer is either decoded storage or NULL), then clear it, so
// nothing leaks and the slot holds nothing of the failed reply.
void *Failed(xdrproc_t xres, void *record, size_t resultSize) {
    xdr_free(xres, static_cast<char *>(record));
    memset(record, 0, resultSize);
    return nullptr;
}

}  // namespace

extern "C" {

void *ZqRunStub(void *argp, CLIENT *clnt, rpcproc_t proc, xdrproc_t xargs, xdrproc_t xres,
                size_t resultSize, int slot, int slotTotal) {
    void *record = TakeSlot(resultSize, slot, slotTotal);
    if (record == nullptr) return nullptr;
    if (zq_clnt_call(clnt, proc, xargs, static_cast<caddr_t>(argp), xres,
                     static_cast<caddr_t>(record), kStubTimeout) == ZQ_CLNT_CALL_OK)
        return record;
    return Failed(xres, record, resultSize);
}

void *ZqRunClearStub(void *argp, CLIENT *clnt, rpcproc_t proc, xdrproc_t xargs, xdrproc_t xres,
                     size_t resultSize, int slot, int slotTotal) {
    void *record = TakeSlot(resultSize, slot, slotTotal);
    if (record == nullptr) return nullptr;
    if (ZqClearCall(clnt, proc, xargs, static_cast<caddr_t>(argp), xres,
                    static_cast<caddr_t>(record), kStubTimeout) == RPC_SUCCESS)
        return record;
    return Failed(xres, record, resultSize);
}

}  // extern "C"
