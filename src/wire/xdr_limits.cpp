// Bounded decoding: lengths and counts from the wire are checked against what is left in a
// memory stream and against a sane limit before allocation, and optional members nest only so
// deep. Same wire form as the libtirpc primitives they replace (RFC 4506).
#include "wire/xdr_limits.h"

#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "wire/xdr_primitives.h"

namespace {

// libtirpc gives memory streams one of two operation tables, by the buffer's alignment; a
// memory stream keeps its remaining byte count in x_handy.
const void *gMemOps[2];
std::once_flag gMemOpsOnce;

void FindMemOps() {
    static char buffer[16] __attribute__((aligned(8)));
    XDR aligned, unaligned;
    xdrmem_create(&aligned, buffer, 8, XDR_DECODE);
    xdrmem_create(&unaligned, buffer + 1, 8, XDR_DECODE);
    gMemOps[0] = aligned.x_ops;
    gMemOps[1] = unaligned.x_ops;
}

thread_local int tDepth = 0;

struct DepthGuard {
    DepthGuard() { ++tDepth; }
    ~DepthGuard() { --tDepth; }
};

}  // namespace

extern "C" {

u_int ZqWireBytesLeft(XDR *xdrs) {
    std::call_once(gMemOpsOnce, FindMemOps);
    const void *ops = xdrs->x_ops;
    if (ops == gMemOps[0] || ops == gMemOps[1]) return xdrs->x_handy;
    return 0xFFFFFFFFu;
}

bool_t ZqWireDecodeLength(XDR *xdrs, u_int *len, u_int maxsize) {
    if (!xdr_u_int(xdrs, len)) return FALSE;
    if (*len > maxsize || *len > ZQ_WIRE_MAX_ITEM_BYTES) return FALSE;
    u_int left = ZqWireBytesLeft(xdrs);
    return *len <= left ? TRUE : FALSE;
}

bool_t ZqWireDecodeCounted(XDR *xdrs, char **out, u_int *len, u_int maxsize) {
    if (*out != nullptr) return FALSE;
    u_int size = 0;
    if (!ZqWireDecodeLength(xdrs, &size, maxsize)) return FALSE;
    char *buffer = static_cast<char *>(malloc(size_t{size} + 1));
    if (buffer == nullptr) return FALSE;
    if (size > 0 && !xdr_opaque(xdrs, buffer, size)) {
        free(buffer);
        return FALSE;
    }
    buffer[size] = '\0';
    *out = buffer;
    *len = size;
    return TRUE;
}

bool_t Zq_xdr_array(XDR *xdrs, char **addrp, u_int *sizep, u_int maxsize, u_int elsize,
                    xdrproc_t elproc) {
    u_int count = (xdrs->x_op == XDR_ENCODE && *addrp == nullptr) ? 0 : *sizep;
    if (!xdr_u_int(xdrs, &count)) return FALSE;
    if (xdrs->x_op == XDR_DECODE) {
        // Every element takes at least one 32-bit word on the wire.
        u_int left = ZqWireBytesLeft(xdrs);
        if (count > maxsize || count > left / 4 ||
            (elsize != 0 && count > ZQ_WIRE_MAX_ITEM_BYTES / elsize))
            return FALSE;
        if (count == 0) {
            *sizep = 0;
            return TRUE;
        }
        if (*addrp != nullptr) return FALSE;
        *addrp = static_cast<char *>(calloc(count, elsize));
        if (*addrp == nullptr) return FALSE;
        *sizep = count;  // what was decoded before a failure is released by the free operation
    } else if (xdrs->x_op == XDR_ENCODE && count > maxsize) {
        return FALSE;
    }
    char *element = *addrp;
    if (element == nullptr) return TRUE;
    bool_t ok = TRUE;
    for (u_int i = 0; i < count && ok; ++i, element += elsize) ok = elproc(xdrs, element, ~0u);
    if (xdrs->x_op == XDR_FREE) {
        free(*addrp);
        *addrp = nullptr;
    }
    return ok;
}

bool_t Zq_xdr_pointer(XDR *xdrs, char **objpp, u_int objsize, xdrproc_t proc) {
    // Freeing never stops at the depth limit: it must reach everything decoding allocated.
    if (xdrs->x_op != XDR_FREE && tDepth >= ZQ_WIRE_MAX_DEPTH) return FALSE;
    DepthGuard guard;
    return xdr_pointer(xdrs, objpp, objsize, proc);
}

bool_t Zq_xdr_bytes_unconverted(XDR *xdrs, char **arrp, u_int *sizep, u_int maxsize) {
    switch (xdrs->x_op) {
    case XDR_ENCODE:
        if (*arrp == nullptr) {
            u_int zero = 0;
            return xdr_u_int(xdrs, &zero);
        }
        return xdr_bytes(xdrs, arrp, sizep, maxsize);
    case XDR_DECODE:
        return ZqWireDecodeCounted(xdrs, arrp, sizep, maxsize);
    case XDR_FREE:
        free(*arrp);
        *arrp = nullptr;
        return TRUE;
    }
    return FALSE;
}

}  // extern "C"
