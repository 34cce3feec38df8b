// The conversion step of the wire primitives. Equal code sets copy the text unchanged; a pair
// that cannot be converted, or a text that does not fit, fails, so that no member ever travels as
// an empty text that reports success. Relies on the code-set conversion of src/text.
#include "wire/xdr_convert.h"

#include <string.h>

#include "base/seam.h"
#include "text/codeset.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

int CopyText(const char *src, char *dst, size_t dstSize) {
    size_t len = strlen(src);
    if (len + 1 > dstSize) {
        if (dstSize) dst[0] = '\0';
        return 0;
    }
    memcpy(dst, src, len + 1);
    return 1;
}

int LibraryConvert(const char *src, int from, char *dst, size_t dstSize, int to) {
    if (from == to || src[0] == '\0') return CopyText(src, dst, dstSize);
    if (dstSize == 0) return 0;
    return convertStrExtSized(src, from, dst, dstSize, to, nullptr) == ZQ_CONV_OK ? 1 : 0;
}

const ZqWireConverter kLibraryConverter = {LibraryConvert};
zq::Seam<ZqWireConverter> gConverter{&kLibraryConverter};

}  // namespace

extern "C" {

int ZqWireConvertText(const char *src, int from, char *dst, size_t dstSize, int to) {
    return gConverter.Get()->convert(src, from, dst, dstSize, to);
}

int ZqWireValidText(const char *text, int codeSet) {
    if (text == nullptr) return 0;
    return mbvalidatestring(text, nullptr, codeSet) ? 1 : 0;
}

const ZqWireConverter *ZqWireSetConverter(const ZqWireConverter *converter) {
    return gConverter.Set(converter);
}

}  // extern "C"
