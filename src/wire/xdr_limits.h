/* The bounds every length, count and nesting level read from the wire is checked against before
 * anything is allocated for it, and the bounded decoders the primitives share. */
#ifndef ZQ_WIRE_XDR_LIMITS_H
#define ZQ_WIRE_XDR_LIMITS_H

#include <rpc/rpc.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The largest string, counted byte array or element array one member may occupy in memory. */
#define ZQ_WIRE_MAX_ITEM_BYTES (256u * 1024u * 1024u)
/* Optional members (qualifier and operand trees) nest, encoding and decoding, as deep as the
 * stack of the calling thread carries (base/stack_room.h): a level that would leave less than the
 * stack's margin free fails, so a hostile answer never reaches the end of the stack. */

/* Bytes still to be read from a memory stream being decoded; 0xFFFFFFFF when the stream cannot
 * tell (record streams). */
u_int ZqWireBytesLeft(XDR *xdrs);
/* Reads a length word and checks it against maxsize, the bytes left and the item limit. */
bool_t ZqWireDecodeLength(XDR *xdrs, u_int *len, u_int maxsize);
/* xdr_opaque that decodes the padding into the caller's own stack rather than a buffer shared
 * by every thread; encoding and freeing are the platform routine's. */
bool_t ZqWireOpaque(XDR *xdrs, char *cp, u_int cnt);
/* Decodes a counted item (length, bytes, padding) into a new buffer of length + 1 bytes whose
 * last byte is zero. *out must be NULL: records are decoded only into zeroed storage. */
bool_t ZqWireDecodeCounted(XDR *xdrs, char **out, u_int *len, u_int maxsize);
/* Whether a decode of this thread failed, since the last question, at a level of nesting the
 * stack no longer carried (the answer that failed to decode was nested too deep); clears it. */
ZQBoolean ZqWireTakeNestingRefusal(void);

ZQ_EXTERN_C_END

#endif
