// The record routines written by hand: key-exchange buffers, conversion guards, the 255-byte
// names, the old password, the binary attachment buffer, the field value and the view and vendor
// forms. They steer the session's conversion counters and always put them back.
#include <stdlib.h>

#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"
#include "zq_schema.h"

namespace {

ZqWireSessionState *Session() {
    return zqwire::CurrentState();
}

// Counters saturate: they never wrap past 255 or below 0.
void Raise(ZQBoolean &counter) {
    if (counter < 255) ++counter;
}
void Lower(ZQBoolean &counter) {
    if (counter > 0) --counter;
}

// 3 × 255 bytes of converted text and its zero: the longest text a 255-byte name can give.
constexpr int kNameSize = 255;
constexpr int kNameWorkSize = 3 * kNameSize + 1;
constexpr int kTableNameSize = 2048;

}  // namespace

extern "C" {

bool_t xdr_ZqRandomBytes(XDR *xdrs, char *objp) {
    return xdr_opaque(xdrs, objp, 20);
}

bool_t xdr_ZqPreMasterKey(XDR *xdrs, char *objp) {
    return xdr_opaque(xdrs, objp, 40);
}

bool_t xdr_ZqsGuardOpaqueOn(XDR *xdrs, ZqsGuardOpaqueOn *objp) {
    ZqWireSessionState *s = Session();
    if (s == nullptr) return xdrs->x_op == XDR_FREE ? TRUE : FALSE;
    Raise(s->skipSvrClntCharStrConversion);
    Raise(s->skipSvrClntBytesConversion);
    if (objp != nullptr) objp->junk = 0;
    return TRUE;
}

bool_t xdr_ZqsGuardOpaqueOff(XDR *xdrs, ZqsGuardOpaqueOff *objp) {
    ZqWireSessionState *s = Session();
    if (s == nullptr) return xdrs->x_op == XDR_FREE ? TRUE : FALSE;
    Lower(s->skipSvrClntCharStrConversion);
    Lower(s->skipSvrClntBytesConversion);
    if (objp != nullptr) objp->junk = 0;
    return TRUE;
}

bool_t xdr_ZqNameType15(XDR *xdrs, char *objp) {
    char work[kNameWorkSize];  // per call: sessions on other threads use their own
    return xdr_charArrayAsString(xdrs, objp, kNameSize, work);
}

bool_t xdr_ZqAccessNameType15(XDR *xdrs, char *objp) {
    char work[kNameWorkSize];
    return xdr_charArrayAsString(xdrs, objp, kNameSize, work);
}

bool_t xdr_ZqPasswordTypePre12(XDR *xdrs, char *objp) {
    if (xdrs->x_op == XDR_FREE) return TRUE;
    ZqWireSessionState *s = Session();
    if (s == nullptr) return FALSE;
    ZQBoolean saved = s->skipSvrClntCharStrConversion;
    s->skipSvrClntCharStrConversion = 1;
    bool_t ok = xdr_ZqNameType(xdrs, objp);
    s->skipSvrClntCharStrConversion = saved;
    return ok;
}

bool_t xdr_ZqBufStruct8(XDR *xdrs, ZqBufStruct8 *objp) {
    return Zq_xdr_bytes_unconverted(xdrs, &objp->buffer.buffer_val, &objp->buffer.buffer_len, ~0u);
}

bool_t xdr_ZqFieldValueStruct(XDR *xdrs, ZqFieldValueStruct *objp) {
    // Freeing converts nothing and needs no session (the field id holds no storage).
    if (xdrs->x_op == XDR_FREE) return xdr_ZqValueStruct(xdrs, &objp->value);
    ZqWireSessionState *s = Session();
    if (s == nullptr || !xdr_ZqInternalId(xdrs, &objp->fieldId)) return FALSE;
    if (xdrs->x_op != XDR_ENCODE || objp->fieldId != 102)
        return xdr_ZqValueStruct(xdrs, &objp->value);
    // The password field's value leaves as the client holds it; received, it is converted.
    ZQBoolean saved = s->skipSvrClntCharStrConversion;
    s->skipSvrClntCharStrConversion = 1;
    bool_t ok = xdr_ZqValueStruct(xdrs, &objp->value);
    s->skipSvrClntCharStrConversion = saved;
    return ok;
}

bool_t xdr_ZqViewSchema12(XDR *xdrs, ZqViewSchema12 *objp) {
    if (!xdr_charArray(xdrs, objp->tableName, kTableNameSize)) return FALSE;
    return xdr_ZqNameType8(xdrs, objp->keyField);
}

bool_t xdr_ZqVendorSchema12(XDR *xdrs, ZqVendorSchema12 *objp) {
    if (!xdr_ZqNameType8(xdrs, objp->vendorName)) return FALSE;
    return xdr_charArray(xdrs, objp->tableName, kTableNameSize);
}

}  // extern "C"
