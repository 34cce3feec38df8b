// Character-length functions of the East-Asian code-set descriptors: how many bytes the character
// at a position takes, or -1 when the bytes that may be examined do not form one. Table-free.
#include "text/codeset.h"

namespace {

using Byte = unsigned char;

constexpr bool In(Byte b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

// The common frame of every length function: 0 at the end or with nothing to examine, 1 for
// ASCII, otherwise the answer of the code set's own rule.
template <typename Rule>
int Measure(const char *mbstr, size_t count, Rule rule) {
    if (mbstr == nullptr || count == 0 || *mbstr == '\0') return 0;
    const auto *p = reinterpret_cast<const Byte *>(mbstr);
    if (p[0] < 0x80) return 1;
    return rule(p, count);
}

// A two-byte code whose lead bytes are leadLo..leadHi and whose trail passes trailOk.
template <typename TrailOk>
int TwoByte(const Byte *p, size_t count, unsigned leadLo, unsigned leadHi, TrailOk trailOk) {
    if (!In(p[0], leadLo, leadHi)) return -1;
    if (count >= 2 && !trailOk(p[1])) return -1;
    return 2;
}

bool HighTrail(Byte b) {
    return In(b, 0xA1, 0xFE);
}

}  // namespace

extern "C" {

int mblenInSJIS(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        if (In(p[0], 0xA1, 0xDF)) return 1;
        if (!In(p[0], 0x81, 0x9F) && !In(p[0], 0xE0, 0xEF)) return -1;
        if (n >= 2 && !In(p[1], 0x40, 0xFC)) return -1;
        return 2;
    });
}

int mblenInEUC(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        if (In(p[0], 0xA1, 0xFE)) return (n >= 2 && !HighTrail(p[1])) ? -1 : 2;
        if (p[0] == 0x8E) return (n >= 2 && !In(p[1], 0xA1, 0xDF)) ? -1 : 2;
        if (p[0] == 0x8F) {
            if (n >= 2 && !HighTrail(p[1])) return -1;
            if (n >= 3 && !HighTrail(p[2])) return -1;
            return 3;
        }
        return -1;
    });
}

int mblenInEUC_C(const char *mbstr, size_t count) {
    return Measure(mbstr, count,
                   [](const Byte *p, size_t n) { return TwoByte(p, n, 0xA1, 0xFE, HighTrail); });
}

int mblenInEUC_K(const char *mbstr, size_t count) {
    return Measure(mbstr, count,
                   [](const Byte *p, size_t n) { return TwoByte(p, n, 0xA1, 0xFE, HighTrail); });
}

int mblenInGB(const char *mbstr, size_t count) {
    return Measure(mbstr, count,
                   [](const Byte *p, size_t n) { return TwoByte(p, n, 0xA1, 0xFE, HighTrail); });
}

int mblenInBIG5(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        return TwoByte(p, n, 0xA1, 0xFE, [](Byte b) { return HighTrail(b) || In(b, 0x40, 0x7E); });
    });
}

int mblenInEUC_H(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        if (In(p[0], 0xA1, 0xFE))
            return (n >= 2 && !HighTrail(p[1]) && !In(p[1], 0x40, 0x7E)) ? -1 : 2;
        if (p[0] != 0x8E) return -1;
        // 8E, the plane byte, then a CNS pair; each byte is checked only when count allows it,
        // so a NUL ends the check before anything beyond it is read.
        if (n >= 2 && !In(p[1], 0xA2, 0xB0)) return -1;
        if (n >= 3 && !HighTrail(p[2])) return -1;
        if (n >= 4 && !HighTrail(p[3])) return -1;
        return 4;
    });
}

int mblenInKSC92(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        if (!In(p[0], 0x84, 0xD3) && !In(p[0], 0xD8, 0xDE) && !In(p[0], 0xE0, 0xF9)) return -1;
        if (n >= 2 && !In(p[1], 0x41, 0x7E) && !In(p[1], 0x81, 0xFE)) return -1;
        return 2;
    });
}

int mblenInKSC87(const char *mbstr, size_t count) {
    return Measure(mbstr, count, [](const Byte *p, size_t n) {
        return TwoByte(p, n, 0x81, 0xFE, [](Byte b) {
            return In(b, 0x41, 0x5A) || In(b, 0x61, 0x7A) || In(b, 0x81, 0xFE);
        });
    });
}

}  // extern "C"
