// Hand-written routines of the service-call records: counted bytes between the conversion
// guards, the records whose guarded stretch spans several members, and the alert server's
// address, whose bound follows the protocol version of the server in use (ipaddrmaxlen).
#include "wire/svc_guard.h"

extern "C" {

bool_t xdr_ZqGuardedBytes(XDR *xdrs, ZqGuardedBytes *objp) {
    return zqwire::GuardedStretch(xdrs, [&] {
        return Zq_xdr_bytes(xdrs, &objp->ZqGuardedBytes_val, &objp->ZqGuardedBytes_len, ~0u);
    });
}

bool_t xdr_ZqGuardedTextStringList(XDR *xdrs, ZqGuardedTextStringList *objp) {
    return zqwire::GuardedStretch(xdrs, [&] {
        return Zq_xdr_array(xdrs, reinterpret_cast<char **>(&objp->ZqGuardedTextStringList_val),
                            &objp->ZqGuardedTextStringList_len, ~0u, sizeof(ZqTextString),
                            reinterpret_cast<xdrproc_t>(xdr_ZqTextString));
    });
}

bool_t xdr_ZqGuardedImageData(XDR *xdrs, ZqGuardedImageData *objp) {
    return zqwire::GuardedStretch(xdrs, [&] { return xdr_ZqImageDataStruct(xdrs, objp); });
}

bool_t xdr_ZqServerIPAddr(XDR *xdrs, ZqServerIPAddr *objp) {
    // Freeing releases whatever was decoded, whatever the current bound.
    u_int bound = xdrs->x_op == XDR_FREE ? ~0u : static_cast<u_int>(ipaddrmaxlen());
    return Zq_xdr_string(xdrs, objp, bound);
}

}  // extern "C"

extern "C" {

bool_t xdr_ZqLocalizedRequestSwitchStruct(XDR *xdrs, ZqLocalizedRequestSwitchStruct *objp) {
    if (!xdr_u_int(xdrs, &objp->messageType)) return FALSE;
    if (objp->messageType == 0) return TRUE;
    return xdr_ZqLocalizedRequestWorkflow(xdrs, &objp->ZqLocalizedRequestSwitchStruct_u.workflow);
}

}  // extern "C"
