// The plain reference of the hand-written service-call routines: the same wire forms through
// the platform primitives alone, without session, guards or conversion. The plain build's
// generated routines reach these names through the core library, which carries them; so they
// call only platform primitives (the core library cannot reach the other plain routines).
#include <rpc/rpc.h>

#include "zq_plain.h"

extern "C" {

bool_t zqplain_xdr_ZqGuardedBytes(XDR *xdrs, ZqGuardedBytes *objp) {
    return xdr_bytes(xdrs, &objp->ZqGuardedBytes_val, &objp->ZqGuardedBytes_len, ~0u);
}

namespace {
bool_t PlainText(XDR *xdrs, ZqTextString *text) {
    return xdr_bytes(xdrs, &text->ZqTextString_val, &text->ZqTextString_len, ~0u);
}
}  // namespace

bool_t zqplain_xdr_ZqGuardedTextStringList(XDR *xdrs, ZqGuardedTextStringList *objp) {
    return xdr_array(xdrs, reinterpret_cast<char **>(&objp->ZqGuardedTextStringList_val),
                     &objp->ZqGuardedTextStringList_len, ~0u, sizeof(ZqTextString),
                     reinterpret_cast<xdrproc_t>(PlainText));
}

bool_t zqplain_xdr_ZqGuardedImageData(XDR *xdrs, ZqGuardedImageData *objp) {
    return xdr_bytes(xdrs, &objp->content.content_val, &objp->content.content_len, ~0u);
}

// The reference knows no server: it takes the wider bound of protocol 19 on.
bool_t zqplain_xdr_ZqServerIPAddr(XDR *xdrs, ZqServerIPAddr *objp) {
    return xdr_string(xdrs, objp, 47);
}

}  // extern "C"

extern "C" {

bool_t zqplain_xdr_ZqLocalizedRequestSwitchStruct(XDR *xdrs, ZqLocalizedRequestSwitchStruct *objp) {
    if (!xdr_u_int(xdrs, &objp->messageType)) return FALSE;
    if (objp->messageType == 0) return TRUE;
    ZqLocalizedRequestWorkflow *w = &objp->ZqLocalizedRequestSwitchStruct_u.workflow;
    return xdr_int(xdrs, &w->ifElse) && xdr_int(xdrs, &w->action);
}

}  // extern "C"
