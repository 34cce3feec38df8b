// Deep copy of a decoded wire record: encoded into memory and decoded again with its own
// routine while both conversion counters are raised, so texts travel unchanged. Used where one
// call's record is built from another's (the key exchange's control record), so that nothing
// points at strings the dispatcher frees after each call.
#include "wire/svc_copy.h"

#include <stdlib.h>
#include <string.h>

#include "wire/xdr_limits.h"
#include "wire/xdr_session.h"

extern "C" {

bool_t ZqWireCopyRecord(xdrproc_t proc, const void *source, void *target, u_int size) {
    ZqWireSessionState *s = ZqWireThreadState();
    if (s == nullptr || source == nullptr || target == nullptr) return FALSE;
    const ZqWireCounters saved = ZqWireSaveCounters(s);
    ZqWireRestoreCounters(s, ZqWireCounters{1, 1});  // copy, never convert
    void *record = const_cast<void *>(source);       // encoding reads only
    bool_t ok = FALSE;
    u_long length = xdr_sizeof(proc, record);
    if (length > 0 && length <= ZQ_WIRE_MAX_ITEM_BYTES) {
        // malloc, not a container: a routine the RPC library may call reports a lack of
        // memory as its failure, never by an exception.
        char *buffer = static_cast<char *>(malloc(length));
        XDR xdrs;
        if (buffer != nullptr) {
            xdrmem_create(&xdrs, buffer, static_cast<u_int>(length), XDR_ENCODE);
            ok = proc(&xdrs, record, ~0u);
            xdr_destroy(&xdrs);
        }
        if (ok) {
            xdrmem_create(&xdrs, buffer, static_cast<u_int>(length), XDR_DECODE);
            ok = proc(&xdrs, target, ~0u);
            xdr_destroy(&xdrs);
        }
        free(buffer);
    }
    ZqWireRestoreCounters(s, saved);
    if (!ok) {
        xdr_free(proc, static_cast<char *>(target));
        memset(target, 0, size);
    }
    return ok;
}

}  // extern "C"
