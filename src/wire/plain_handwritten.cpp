// The plain reference of the hand-written records: the same wire forms through the platform
// primitives alone, no session and no conversion. Built only into zqwire_plain (the schema
// pipeline leaves this file out of the core library), for the tests and the loopback server.
#include "base/stack_room.h"
#include "wire/value_union.h"
#include "zq_plain.h"

extern "C" bool_t zqplain_xdr_pointer(XDR *xdrs, char **objpp, u_int objsize, xdrproc_t proc);

namespace {

thread_local int tPlainProtocolVersion = 21;

struct Plain {
    static bool_t String(XDR *xdrs, char **p) { return xdr_string(xdrs, p, ~0u); }
    static bool_t Pointer(XDR *xdrs, char **p, u_int size, xdrproc_t proc) {
        return zqplain_xdr_pointer(xdrs, p, size, proc);
    }
    static int ProtocolVersion() { return tPlainProtocolVersion; }
    static constexpr auto AttachStruct6 = zqplain_xdr_ZqAttachStruct6;
    static constexpr auto AttachStruct8 = zqplain_xdr_ZqAttachStruct8;
    static constexpr auto AttachStruct11 = zqplain_xdr_ZqAttachStruct11;
    static constexpr auto ByteList = zqplain_xdr_ZqByteList;
    static constexpr auto CurrencyStruct = zqplain_xdr_ZqCurrencyStruct;
    static constexpr auto CoordList = zqplain_xdr_ZqCoordList;
};

// A 255-byte name as string<254> read into the buffer itself; nothing to release.
bool_t NameAsString(XDR *xdrs, char *objp) {
    if (xdrs->x_op == XDR_FREE) return TRUE;
    return xdr_string(xdrs, &objp, 254);
}

bool_t CharVector(XDR *xdrs, char *s) {
    return xdr_vector(xdrs, s, 2048, sizeof(char), reinterpret_cast<xdrproc_t>(xdr_char));
}

}  // namespace

extern "C" {

// The platform's optional member, a level of nesting each, as deep as the calling thread's stack
// carries (freeing goes everywhere decoding went); a test server decodes what a client sends.
bool_t zqplain_xdr_pointer(XDR *xdrs, char **objpp, u_int objsize, xdrproc_t proc) {
    if (xdrs->x_op != XDR_FREE && !zq::StackHasRoom()) return FALSE;
    return xdr_pointer(xdrs, objpp, objsize, proc);
}

void zqplain_set_protocol_version(int version) {
    tPlainProtocolVersion = version;
}

bool_t zqplain_xdr_ZqRandomBytes(XDR *xdrs, char *objp) {
    return xdr_opaque(xdrs, objp, 20);
}
bool_t zqplain_xdr_ZqPreMasterKey(XDR *xdrs, char *objp) {
    return xdr_opaque(xdrs, objp, 40);
}
bool_t zqplain_xdr_ZqsGuardOpaqueOn(XDR *, ZqsGuardOpaqueOn *) {
    return TRUE;
}
bool_t zqplain_xdr_ZqsGuardOpaqueOff(XDR *, ZqsGuardOpaqueOff *) {
    return TRUE;
}
bool_t zqplain_xdr_ZqNameType15(XDR *xdrs, char *objp) {
    return NameAsString(xdrs, objp);
}
bool_t zqplain_xdr_ZqAccessNameType15(XDR *xdrs, char *objp) {
    return NameAsString(xdrs, objp);
}
bool_t zqplain_xdr_ZqPasswordTypePre12(XDR *xdrs, char *objp) {
    return xdr_opaque(xdrs, objp, 31);
}

bool_t zqplain_xdr_ZqBufStruct8(XDR *xdrs, ZqBufStruct8 *objp) {
    return xdr_bytes(xdrs, &objp->buffer.buffer_val, &objp->buffer.buffer_len, ~0u);
}

bool_t zqplain_xdr_ZqValueStruct(XDR *xdrs, ZqValueStruct *objp) {
    return zqwire::ValueStructRoutine<Plain>(xdrs, objp);
}

bool_t zqplain_xdr_ZqFieldValueStruct(XDR *xdrs, ZqFieldValueStruct *objp) {
    if (!zqplain_xdr_ZqInternalId(xdrs, &objp->fieldId)) return FALSE;
    return zqplain_xdr_ZqValueStruct(xdrs, &objp->value);
}

bool_t zqplain_xdr_ZqViewSchema12(XDR *xdrs, ZqViewSchema12 *objp) {
    if (!CharVector(xdrs, objp->tableName)) return FALSE;
    return zqplain_xdr_ZqNameType8(xdrs, objp->keyField);
}

bool_t zqplain_xdr_ZqVendorSchema12(XDR *xdrs, ZqVendorSchema12 *objp) {
    if (!zqplain_xdr_ZqNameType8(xdrs, objp->vendorName)) return FALSE;
    return CharVector(xdrs, objp->tableName);
}

}  // extern "C"
