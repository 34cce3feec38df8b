/* The guarded stretch of the service-call records: members that cross between the conversion
 * guards. Relies on the guard routines and on the session's two conversion counters, which are
 * put back to their values from before the stretch whether it succeeds or fails. */
#ifndef ZQ_WIRE_SVC_GUARD_H
#define ZQ_WIRE_SVC_GUARD_H

#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"
#include "zq_schema.h"

namespace zqwire {

// Runs body() between xdr_ZqsGuardOpaqueOn and xdr_ZqsGuardOpaqueOff. Freeing converts nothing,
// so it needs no session and touches no counter.
template <class Body>
bool_t GuardedStretch(XDR *xdrs, Body body) {
    if (xdrs->x_op == XDR_FREE) return body();
    ZqWireSessionState *s = ZqWireThreadState();
    if (s == nullptr) return FALSE;
    const ZqWireCounters saved = ZqWireSaveCounters(s);
    if (!xdr_ZqsGuardOpaqueOn(xdrs, nullptr)) return FALSE;
    bool_t ok = body();
    if (!xdr_ZqsGuardOpaqueOff(xdrs, nullptr)) ok = FALSE;
    // The guards saturate at 255; restoring the saved pair keeps a stretch from ever moving them.
    ZqWireRestoreCounters(s, saved);
    return ok;
}

}  // namespace zqwire

#endif
