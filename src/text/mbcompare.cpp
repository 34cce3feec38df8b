// Comparison, case mapping, validation and collation in whole characters of the native code set.
// Single-byte code sets use the C library; UTF-8 uses ICU's decoding, case folding, simple case
// mapping, character classes and collation; other multibyte sets compare their bytes.
#include <ctype.h>
#include <string.h>
#include <strings.h>

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/utf8.h>

#include "text/codeset.h"
#include "text/mbstring.h"

namespace {

int Sign(long v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

bool IsUtf8(const Mbutilx *d) {
    return (d->lingo & MB_LINGO_UNICODE) != 0;
}

// The length of the character at p within the bytes left; invalid or too long counts as 0.
int LengthWithin(const Mbutilx *d, const char *p, size_t left) {
    int k = d->mblen(p, std::min<size_t>(left, d->ncmax));
    return (k < 0 || static_cast<size_t>(k) > left) ? 0 : k;
}

// Compares character by character over at most n bytes of each side, letters of one byte
// without regard to case and longer characters byte for byte.
int CompareCharacters(const Mbutilx *d, const char *s1, const char *s2, size_t n) {
    const auto *p1 = reinterpret_cast<const unsigned char *>(s1);
    const auto *p2 = reinterpret_cast<const unsigned char *>(s2);
    while (n > 0) {
        int k1 = LengthWithin(d, reinterpret_cast<const char *>(p1), n);
        int k2 = LengthWithin(d, reinterpret_cast<const char *>(p2), n);
        if (k1 != k2) return k1 < k2 ? -1 : 1;
        if (k1 == 0) return 0;
        int diff = k1 == 1 ? tolower(*p1) - tolower(*p2) : memcmp(p1, p2, static_cast<size_t>(k1));
        if (diff != 0) return Sign(diff);
        p1 += k1;
        p2 += k1;
        n -= static_cast<size_t>(k1);
    }
    return 0;
}

// One code point at s[i] within length bytes: its value and byte length, length 0 at the end
// or at an invalid sequence.
int32_t DecodeOne(const char *s, int32_t length, UChar32 *c) {
    int32_t i = 0;
    if (length <= 0 || s[0] == '\0') return 0;
    U8_NEXT(reinterpret_cast<const uint8_t *>(s), i, length, *c);
    return *c <= 0 ? 0 : i;
}

int EncodedLength(UChar32 c) {
    return c <= 0x7F ? 1 : c <= 0x7FF ? 2 : c <= 0xFFFF ? 3 : 4;
}

// Maps each single-byte character with map; multibyte characters stay; an invalid one cuts.
size_t MapSingleBytes(char *s, int (*map)(int)) {
    const Mbutilx *d = mbNativeDescriptor();
    char *p = s;
    for (;;) {
        int k = d->mblen(p, d->ncmax);
        if (k < 1) {
            *p = '\0';
            break;
        }
        if (k == 1) *p = static_cast<char>(map(static_cast<unsigned char>(*p)));
        p += k;
    }
    return static_cast<size_t>(p - s);
}

// Maps the one character at c in place by ending the string after it for the while.
int MapOneCharacter(char *c, size_t (*map)(char *)) {
    const Mbutilx *d = mbNativeDescriptor();
    int k = d->mblen(c, d->ncmax);
    if (k < 0) return 1;
    char saved = c[k];
    c[k] = '\0';
    map(c);
    c[k] = saved;
    return k;
}

int CollateUtf8(const UCollator *coll, const char *s1, const char *s2) {
    UCharIterator it1, it2;
    uiter_setUTF8(&it1, s1, -1);
    uiter_setUTF8(&it2, s2, -1);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollIter(coll, &it1, &it2, &status);
    return U_FAILURE(status) ? 0 : static_cast<int>(r);
}

bool PassesType(const Mbutilx *d, const char *p, int k, int charType) {
    const auto b = static_cast<unsigned char>(*p);
    if (k == 1) {
        switch (charType) {
            case MB_CHARTYPE_PRINTABLE:
                return (d->bprop[b] & (MB_BPROP_SAFE | MB_BPROP_SINGLE)) || isspace(b);
            case MB_CHARTYPE_NOT_LOWER:
                return !islower(b);
            case MB_CHARTYPE_NOT_UPPER:
                return !isupper(b);
            default:
                return true;
        }
    }
    if (!IsUtf8(d)) return true;
    UChar32 c = 0;
    if (DecodeOne(p, k, &c) == 0) return false;
    switch (charType) {
        case MB_CHARTYPE_PRINTABLE:
            return u_isprint(c);
        case MB_CHARTYPE_NOT_LOWER:
            return !u_islower(c);
        case MB_CHARTYPE_NOT_UPPER:
            return !u_isupper(c);
        default:
            return true;
    }
}

}  // namespace

extern "C" {

int ustrnicmp(const char *s1, const char *s2, size_t nb) {
    while (nb > 0) {
        const auto length = static_cast<int32_t>(std::min(nb, MB_NO_LIMIT));
        UChar32 c1 = 0, c2 = 0;
        int32_t k1 = DecodeOne(s1, length, &c1);
        int32_t k2 = DecodeOne(s2, length, &c2);
        if (k1 != k2) return k1 < k2 ? -1 : 1;
        if (k1 == 0) return 0;
        UChar32 f1 = u_foldCase(c1, U_FOLD_CASE_DEFAULT);
        UChar32 f2 = u_foldCase(c2, U_FOLD_CASE_DEFAULT);
        if (f1 != f2) return f1 < f2 ? -1 : 1;
        s1 += k1;
        s2 += k1;
        nb -= static_cast<size_t>(k1);
    }
    return 0;
}

int mbstricmp(const char *s1, const char *s2) {
    if (s1 == nullptr || s2 == nullptr) return 0;
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1) return strcasecmp(s1, s2);
    if (IsUtf8(d)) return ustrnicmp(s1, s2, MB_NO_LIMIT);
    return CompareCharacters(d, s1, s2, MB_NO_LIMIT);
}

int mbstrnicmp(const char *s1, const char *s2, size_t n) {
    if (s1 == nullptr || s2 == nullptr) return 0;
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1 || n == 0) return strncasecmp(s1, s2, n);
    if (IsUtf8(d)) return ustrnicmp(s1, s2, n);
    return CompareCharacters(d, s1, s2, n);
}

int mbcharcmp(const char *s1, const char *s2, size_t n) {
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1)
        return Sign(static_cast<unsigned char>(*s1) - static_cast<unsigned char>(*s2));
    int k1 = LengthWithin(d, s1, n);
    int k2 = LengthWithin(d, s2, n);
    if (k1 != k2) return Sign(k1 - k2);
    return Sign(strncmp(s1, s2, static_cast<size_t>(k1)));
}

size_t ustrcase(char *s, int mode) {
    auto *p = reinterpret_cast<uint8_t *>(s);
    const auto length = static_cast<int32_t>(std::min(strlen(s), MB_NO_LIMIT));
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, length, c);
        if (c < 0) {
            p[start] = '\0';
            return static_cast<size_t>(start);
        }
        UChar32 mapped = mode == 1 ? u_toupper(c) : u_tolower(c);
        // The text is changed in place and cannot grow or shrink: a character whose mapping has
        // another encoded length stays as it is.
        if (mapped != c && EncodedLength(mapped) == i - start) {
            int32_t j = start;
            UBool error = false;
            U8_APPEND(p, j, i, mapped, error);
            (void)error;
        }
    }
    return static_cast<size_t>(i);
}

size_t mbstrtoupper(char *s) {
    if (s == nullptr) return 0;
    if (IsUtf8(mbNativeDescriptor())) return ustrcase(s, 1);
    return MapSingleBytes(s, toupper);
}

size_t mbstrtolower(char *s) {
    if (s == nullptr) return 0;
    if (IsUtf8(mbNativeDescriptor())) return ustrcase(s, 0);
    return MapSingleBytes(s, tolower);
}

int mbtoupper(char *c) {
    return MapOneCharacter(c, mbstrtoupper);
}

int mbtolower(char *c) {
    return MapOneCharacter(c, mbstrtolower);
}

ZQBoolean mbvalidatestring(const char *str, ZQULong32 *pBadCharIdx, int code) {
    if (str == nullptr) return FALSE;
    const Mbutilx *d = mbGetDescriptor(code);
    if (d->ncmax <= 1) return TRUE;
    size_t bytes = 0, chars = 0;
    mbxnbc(d, str, MB_NO_LIMIT, MB_NO_LIMIT, &bytes, &chars);
    if (pBadCharIdx != nullptr) *pBadCharIdx = static_cast<ZQULong32>(bytes);
    return str[bytes] == '\0' ? TRUE : FALSE;
}

ZQBoolean mbvalidatestringtype(const char *str, ZQULong32 *pBadCharIdx, int charType) {
    if (str == nullptr) return FALSE;
    const Mbutilx *d = mbNativeDescriptor();
    for (const char *p = str; *p != '\0';) {
        int k = d->mblen(p, d->ncmax);
        if (k < 1 || !PassesType(d, p, k, charType)) {
            if (pBadCharIdx != nullptr) *pBadCharIdx = static_cast<ZQULong32>(p - str);
            return FALSE;
        }
        p += k;
    }
    return TRUE;
}

int mbstrcoll(const char *s1, const char *s2) {
    if (mbGetNativeCodeSet() != ZQ_CODESET_UTF8) return strcoll(s1, s2);
    UErrorCode status = U_ZERO_ERROR;
    UCollator *coll = ucol_open(nullptr, &status);
    int result = U_FAILURE(status) ? 0 : CollateUtf8(coll, s1, s2);
    ucol_close(coll);
    return result;
}

int SingleThreadMbstrcoll(const char *s1, const char *s2) {
    if (mbGetNativeCodeSet() != ZQ_CODESET_UTF8) return strcoll(s1, s2);
    UCollator *coll = mbSharedCollator();
    return coll == nullptr ? 0 : CollateUtf8(coll, s1, s2);
}

}  // extern "C"
