// The conversion step of the wire primitives. Equal code sets copy the text unchanged; a pair
// that cannot be converted, or a text that does not fit, fails, so that no member ever travels as
// an empty text that reports success. Relies on the code-set conversion of src/text.
#include "wire/xdr_convert.h"

#include <string.h>

#include <atomic>

#include "text/codeset.h"
#include "text/mbstring.h"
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

}  // namespace

extern "C" {

int ZqWireConvertText(const char *src, int from, char *dst, size_t dstSize, int to) {
    if (ZqWireConvertFn fn = gConverterForTest.load(std::memory_order_acquire))
        return fn(src, from, dst, dstSize, to);
    if (from == to || src[0] == '\0') return CopyText(src, dst, dstSize);
    if (dstSize == 0) return 0;
    return convertStrExtSized(src, from, dst, dstSize, to, nullptr) == ZQ_CONV_OK ? 1 : 0;
}

int ZqWireValidText(const char *text, int codeSet) {
    if (text == nullptr) return 0;
    return mbvalidatestring(text, nullptr, codeSet) ? 1 : 0;
}

void ZqWireSetConverterForTest(ZqWireConvertFn fn) {
    gConverterForTest.store(fn, std::memory_order_release);
}

}  // extern "C"
