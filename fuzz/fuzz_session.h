// What the wire fuzz targets share: a session of their own bound to the thread, a converter that
// grows and shrinks texts without a real code-set converter, and the decode-then-free step.
#ifndef ZQ_FUZZ_FUZZ_SESSION_H
#define ZQ_FUZZ_FUZZ_SESSION_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/session.h"
#include "text/mbutil.h"
#include "wire/xdr_convert.h"
#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"

namespace zqfuzz {

// ASCII passes, other bytes are dropped or doubled, so growing and shrinking texts run without
// a real converter.
inline int FuzzConvert(const char *src, int from, char *dst, size_t dstSize, int to) {
    size_t n = 0;
    for (const char *p = src; *p && n + 3 < dstSize; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            dst[n++] = static_cast<char>(c);
        } else if (to == ZQ_CODESET_UTF8) {
            dst[n++] = '\xC3';
            dst[n++] = '\xA9';
        } else if (from == ZQ_CODESET_UTF8 && (c & 0xC0) == 0xC0) {
            dst[n++] = '\xE9';
        }
    }
    dst[n] = '\0';
    return 1;
}
inline constexpr ZqWireConverter kFuzzConverter = {FuzzConvert};

// The fuzzers' session, bound on every input: a test program may have bound another in between.
inline ZQSessionControlBlock *FuzzSession() {
    static ZQSessionControlBlock *block = [] {
        auto *b = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof(ZQSessionControlBlock)));
        b->magicNumber = ZQ_SESSION_MAGIC;
        ZqRegisterSession(b);
        return b;
    }();
    ZQControlStruct control{};
    control.sessionId = block->handle;
    GetSessionControlBlockPtr(&control, nullptr);
    ZqWireSetConverter(&kFuzzConverter);
    return block;
}

// Decodes the bytes as a T into zeroed storage and frees whatever the decode built.
template <class T>
void DecodeAndFree(xdrproc_t proc, const uint8_t *data, size_t size) {
    T record;
    memset(&record, 0, sizeof record);
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char *>(reinterpret_cast<const char *>(data)),
                  static_cast<u_int>(size), XDR_DECODE);
    proc(&xdrs, &record, ~0u);
    xdr_destroy(&xdrs);
    xdr_free(proc, reinterpret_cast<char *>(&record));
}

}  // namespace zqfuzz

#endif
