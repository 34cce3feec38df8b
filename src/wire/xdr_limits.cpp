// Bounded decoding: lengths and counts from the wire are checked against what is left in a
// memory stream and against a sane limit before allocation, and optional members nest only as
// deep as the calling thread's stack carries. Same wire form as the libtirpc primitives they
// replace (RFC 4506).
#include "wire/xdr_limits.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>

#include "base/stack_room.h"
#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"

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

constexpr u_int kWordBytes = 4;
constexpr u_int kUnknownLeft = 0xFFFFFFFFu;
// Where a counted item or list starts when the stream cannot say how much is still to come.
constexpr size_t kFirstChunkBytes = 64 * 1024;
constexpr u_int kFirstElements = 16;

// Set when a decode stops at a level the stack no longer carries; taken by whoever reports why.
thread_local bool tNestingRefused = false;

// The elements of a list of count: storage grows geometrically as they decode, and the list's
// length always covers every element begun, so that the release walks exactly what was decoded.
bool_t DecodeGrowing(XDR *xdrs, char **addrp, u_int *sizep, u_int count, u_int elsize,
                     xdrproc_t elproc) {
    size_t width = elsize != 0 ? elsize : 1;
    u_int capacity = std::min(count, kFirstElements);
    *addrp = static_cast<char *>(calloc(capacity, width));
    if (*addrp == nullptr) {
        ZqWireNoteNoMemory();
        return FALSE;
    }
    *sizep = 0;
    for (u_int i = 0; i < count; ++i) {
        if (i == capacity) {
            u_int next = capacity > count / 2 ? count : capacity * 2;
            auto *grown = static_cast<char *>(realloc(*addrp, size_t{next} * width));
            if (grown == nullptr) {
                ZqWireNoteNoMemory();
                return FALSE;
            }
            memset(grown + size_t{capacity} * width, 0, size_t{next - capacity} * width);
            *addrp = grown;
            capacity = next;
        }
        *sizep = i + 1;
        if (!elproc(xdrs, *addrp + size_t{i} * elsize, ~0u)) return FALSE;
    }
    return TRUE;
}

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

bool_t ZqWireOpaque(XDR *xdrs, char *cp, u_int cnt) {
    if (xdrs->x_op != XDR_DECODE) return xdr_opaque(xdrs, cp, cnt);
    if (cnt == 0) return TRUE;
    if (!XDR_GETBYTES(xdrs, cp, cnt)) return FALSE;
    // The padding lands on this thread's stack: the platform routine reads it into one buffer
    // shared by every thread.
    char padding[kWordBytes];
    u_int pad = (kWordBytes - cnt % kWordBytes) % kWordBytes;
    return pad == 0 || XDR_GETBYTES(xdrs, padding, pad) ? TRUE : FALSE;
}

bool_t ZqWireDecodeCounted(XDR *xdrs, char **out, u_int *len, u_int maxsize) {
    if (*out != nullptr) return FALSE;
    u_int size = 0;
    if (!ZqWireDecodeLength(xdrs, &size, maxsize)) return FALSE;
    // A memory stream has shown that the bytes are there; on any other stream the buffer grows
    // with the bytes that arrive, so a length that lies costs what was sent.
    size_t capacity =
        ZqWireBytesLeft(xdrs) == kUnknownLeft ? std::min<size_t>(size, kFirstChunkBytes) : size;
    char *buffer = static_cast<char *>(malloc(capacity + 1));
    if (buffer == nullptr) {
        ZqWireNoteNoMemory();
        return FALSE;
    }
    for (size_t have = 0; have < size;) {
        if (have == capacity) {
            capacity = std::min<size_t>(size, capacity * 2);
            char *grown = static_cast<char *>(realloc(buffer, capacity + 1));
            if (grown == nullptr) {
                ZqWireNoteNoMemory();
                break;
            }
            buffer = grown;
        }
        u_int part = static_cast<u_int>(capacity - have);
        if (!XDR_GETBYTES(xdrs, buffer + have, part)) break;
        have += part;
        if (have == size) {
            char padding[kWordBytes];
            u_int pad = (kWordBytes - size % kWordBytes) % kWordBytes;
            if (pad != 0 && !XDR_GETBYTES(xdrs, padding, pad)) break;
            buffer[size] = '\0';
            *out = buffer;
            *len = size;
            return TRUE;
        }
    }
    if (size == 0) {
        buffer[0] = '\0';
        *out = buffer;
        *len = 0;
        return TRUE;
    }
    free(buffer);
    return FALSE;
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
        return DecodeGrowing(xdrs, addrp, sizep, count, elsize, elproc);
    }
    if (xdrs->x_op == XDR_ENCODE && count > maxsize) return FALSE;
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
    // Freeing never stops for want of stack: it must reach everything decoding allocated, and
    // it runs no deeper than the decoding did.
    if (xdrs->x_op != XDR_FREE && !zq::StackHasRoom()) {
        if (xdrs->x_op == XDR_DECODE) tNestingRefused = true;
        return FALSE;
    }
    return xdr_pointer(xdrs, objpp, objsize, proc);
}

ZQBoolean ZqWireTakeNestingRefusal(void) {
    bool refused = tNestingRefused;
    tNestingRefused = false;
    return refused ? TRUE : FALSE;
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
