/* The code-set conversion step of the wire primitives: one text from one code set to another,
 * and the validity check of a text in its code set. This is the one seam between the wire layer
 * and the code-set routines of src/text. */
#ifndef ZQ_WIRE_XDR_CONVERT_H
#define ZQ_WIRE_XDR_CONVERT_H

#include <stddef.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Writes the zero-terminated conversion of the zero-terminated src from code set `from` to code
 * set `to` into dst, which holds dstSize bytes (the primitives give at least 3 * strlen(src) + 1).
 * Returns 1 on success, 0 when the pair of code sets cannot be converted or the result does not
 * fit; dst is then the empty text. */
int ZqWireConvertText(const char *src, int from, char *dst, size_t dstSize, int to);

/* 1 when text is made of whole valid characters of codeSet up to its zero byte, else 0. */
int ZqWireValidText(const char *text, int codeSet);

/* The conversion step behind ZqWireConvertText: the library's own (the code-set conversion of
 * src/text) unless a test installs another (NULL puts the library's back); the Set call gives the
 * converter installed before. A table must outlive its installation. */
typedef int (*ZqWireConvertFn)(const char *src, int from, char *dst, size_t dstSize, int to);
typedef struct ZqWireConverter {
    ZqWireConvertFn convert;
} ZqWireConverter;
const ZqWireConverter *ZqWireSetConverter(const ZqWireConverter *converter);

ZQ_EXTERN_C_END

#endif
