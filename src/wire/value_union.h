/* The value union's routine, written once for the converting routines and the plain reference:
 * attachments go out as data type 49 to servers of protocol 8 on and in the layout of that
 * server, and a decoded attachment is freed with the layout it was decoded in. */
#ifndef ZQ_WIRE_VALUE_UNION_H
#define ZQ_WIRE_VALUE_UNION_H

#include <stdlib.h>

#include <zq/types.h>

#include "zq_schema.h"

ZQ_EXTERN_C_BEGIN
/* Attachment layouts by the data type that names them on the wire. */
#define ZQ_ATTACH_LAYOUT_6 11
#define ZQ_ATTACH_LAYOUT_8 49
#define ZQ_ATTACH_LAYOUT_11 50
/* Remembers the layout a decoded attachment record was read in; the free operation takes it
 * back (0 when unknown). */
void ZqWireRememberAttachLayout(const void *attachment, unsigned int layout);
unsigned int ZqWireTakeAttachLayout(const void *attachment);
ZQ_EXTERN_C_END

#ifdef __cplusplus
namespace zqwire {

// P supplies the primitives: String, Pointer, ProtocolVersion and the nested routines.
template <class P>
bool_t ValueStructRoutine(XDR *xdrs, ZqValueStruct *objp) {
    auto &u = objp->ZqValueStruct_u;
    unsigned int layout = 0;
    if (xdrs->x_op == XDR_FREE) {
        if (objp->dataType == 11 || objp->dataType == 49 || objp->dataType == 50) {
            void *attachment = u.attachVal;
            if (attachment == nullptr) return TRUE;
            layout = ZqWireTakeAttachLayout(attachment);
        }
    }
    if (layout == 0) {
        // The server's version is read for attachments only; decoding takes the type as sent.
        if (objp->dataType == 11 && xdrs->x_op != XDR_DECODE && P::ProtocolVersion() >= 8)
            objp->dataType = 49;
        if (!xdr_u_int(xdrs, &objp->dataType)) return FALSE;
        switch (objp->dataType) {
            case 11:
                layout = ZQ_ATTACH_LAYOUT_6;
                break;
            case 49:
                layout = P::ProtocolVersion() <= 11 ? ZQ_ATTACH_LAYOUT_11 : ZQ_ATTACH_LAYOUT_8;
                break;
            case 50:
                layout = ZQ_ATTACH_LAYOUT_11;
                break;
            default:
                break;
        }
    }
    if (layout != 0) {
        // The caller finds data type 11 in every attachment value, whatever happened.
        objp->dataType = 11;
        char **slot = reinterpret_cast<char **>(&u.attachVal);
        xdrproc_t proc;
        u_int size;
        switch (layout) {
            case ZQ_ATTACH_LAYOUT_6:
                proc = reinterpret_cast<xdrproc_t>(P::AttachStruct6);
                size = sizeof(ZqAttachStruct6);
                break;
            case ZQ_ATTACH_LAYOUT_8:
                proc = reinterpret_cast<xdrproc_t>(P::AttachStruct8);
                size = sizeof(ZqAttachStruct8);
                break;
            default:
                proc = reinterpret_cast<xdrproc_t>(P::AttachStruct11);
                size = sizeof(ZqAttachStruct11);
                break;
        }
        if (xdrs->x_op != XDR_DECODE) return P::Pointer(xdrs, slot, size, proc);
        bool_t more = FALSE;
        if (!xdr_bool(xdrs, &more)) return FALSE;
        if (!more) {
            *slot = nullptr;
            return TRUE;
        }
        if (*slot != nullptr) return FALSE;  // decoded only into zeroed storage
        *slot = static_cast<char *>(calloc(1, size));
        if (*slot == nullptr) return FALSE;
        ZqWireRememberAttachLayout(*slot, layout);
        return proc(xdrs, *slot, ~0u);
    }
    switch (objp->dataType) {
        case 0:
        case 30:
        case 31:
        case 32:
            return TRUE;
        case 1:
            return xdr_u_int(xdrs, &u.keyNum);
        case 2:
            return xdr_int(xdrs, &u.intVal);
        case 3:
            return xdr_double(xdrs, &u.realVal);
        case 4:
        case 42:
        case 43:
            return P::String(xdrs, &u.charVal);
        case 5:
            return P::String(xdrs, &u.diaryVal);
        case 6:
            return xdr_u_int(xdrs, &u.enumVal);
        case 7:
            return xdr_int(xdrs, &u.timeVal);
        case 8:
            return xdr_u_int(xdrs, &u.maskVal);
        case 9:
            return P::Pointer(xdrs, reinterpret_cast<char **>(&u.byteListVal), sizeof(ZqByteList),
                              reinterpret_cast<xdrproc_t>(P::ByteList));
        case 10:
            return P::String(xdrs, &u.decimalVal);
        case 12:
            return P::Pointer(xdrs, reinterpret_cast<char **>(&u.currencyVal),
                              sizeof(ZqCurrencyStruct),
                              reinterpret_cast<xdrproc_t>(P::CurrencyStruct));
        case 13:
            return xdr_int(xdrs, &u.dateVal);
        case 14:
            return xdr_int(xdrs, &u.timeOfDayVal);
        case 40:
            return xdr_u_int(xdrs, &u.ulongVal);
        case 41:
            return P::Pointer(xdrs, reinterpret_cast<char **>(&u.coordListVal), sizeof(ZqCoordList),
                              reinterpret_cast<xdrproc_t>(P::CoordList));
        default:
            return FALSE;  // pages, page holders, attachment pools and unknown types
    }
}

}  // namespace zqwire
#endif

#endif
