// The conversion step of the wire primitives. Equal code sets copy the text unchanged; a pair
// this build cannot convert fails, so that no member ever travels as an empty text that reports
// success. Relies on the code-set ids of src/text/mbutil.h.
#include "wire/xdr_convert.h"

#include <string.h>

#include <atomic>

#include "text/mbutil.h"

namespace {

std::atomic<ZqWireConvertFn> gConverterForTest{nullptr};

int CopyText(const char *src, char *dst, size_t dstSize) {
    size_t len = strlen(src);
    if (len + 1 > dstSize) {
        if (dstSize) dst[0] = '\0';
        return 0;
    }
    memcpy(dst, src, len + 1);
    return 1;
}

// Whole UTF-8 sequences, shortest forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(const unsigned char *s) {
    while (*s) {
        unsigned c = *s;
        int n;
        unsigned min;
        if (c < 0x80) { ++s; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; c &= 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { n = 2; c &= 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { n = 3; c &= 0x07; min = 0x10000; }
        else return false;
        ++s;
        for (int i = 0; i < n; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) return false;
            c = (c << 6) | (*s & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    }
    return true;
}

}  // namespace

extern "C" {

int ZqWireConvertText(const char *src, int from, char *dst, size_t dstSize, int to) {
    if (ZqWireConvertFn fn = gConverterForTest.load(std::memory_order_acquire))
        return fn(src, from, dst, dstSize, to);
    if (from == to || src[0] == '\0') return CopyText(src, dst, dstSize);
    // Until the code-set converter is linked in, no pair of different code sets converts.
    if (dstSize) dst[0] = '\0';
    return 0;
}

int ZqWireValidText(const char *text, int codeSet) {
    if (text == nullptr) return 0;
    if (codeSet == ZQ_CODESET_UTF8) return ValidUtf8(reinterpret_cast<const unsigned char *>(text));
    return 1;  // single-byte code sets hold no invalid sequence
}

void ZqWireSetConverterForTest(ZqWireConvertFn fn) {
    gConverterForTest.store(fn, std::memory_order_release);
}

}  // extern "C"
