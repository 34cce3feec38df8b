/* Character-count string functions. Every position and length is a count of characters as the
 * native code set's walk (mbxnbc in text/mbutil) counts them, so a walk stops at the terminator
 * or at the first invalid character, and an invalid tail simply shortens the text. */
#include "text/charcount.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

struct Walk {
    size_t bytes = 0;
    size_t chars = 0;
};

Walk WalkNative(const char *s, size_t byteLimit, size_t charLimit) {
    Walk w;
    mbxnbc(mbNativeDescriptor(), s, byteLimit, charLimit, &w.bytes, &w.chars);
    return w;
}

// Character counts handed to callers as int; a walk never counts past 0x7FFFFFFF.
int AsInt(size_t n) {
    return static_cast<int>(std::min(n, MB_NO_LIMIT));
}

size_t ClampCount(long long n) {
    if (n <= 0) return 0;
    return static_cast<size_t>(std::min<long long>(n, static_cast<long long>(MB_NO_LIMIT)));
}

}  // namespace

extern "C" {

int mblengthc(const char *s) {
    return AsInt(WalkNative(s, MB_NO_LIMIT, MB_NO_LIMIT).chars);
}

int mbleftc(char *s, int len) {
    if (s == nullptr) return 0;
    Walk w = WalkNative(s, MB_NO_LIMIT, ClampCount(len));
    s[w.bytes] = '\0';
    return AsInt(w.chars);
}

int mbrightc(char *s, int len) {
    if (s == nullptr) return 0;
    size_t keep = ClampCount(len);
    Walk whole = WalkNative(s, MB_NO_LIMIT, MB_NO_LIMIT);
    if (whole.chars <= keep) return AsInt(whole.chars);
    size_t toSkip = whole.chars - keep;
    Walk skipped = WalkNative(s, whole.bytes, toSkip);
    if (skipped.chars < toSkip) {
        s[0] = '\0';
        return 0;
    }
    size_t rest = whole.bytes - skipped.bytes;
    memmove(s, s + skipped.bytes, rest);
    s[rest] = '\0';
    return AsInt(whole.chars - skipped.chars);
}

int mbstrstrc(const char *in1, const char *in2) {
    if (in1 == nullptr || in2 == nullptr) return -1;
    const char *match = mbstrstr(in1, in2);
    if (match == nullptr) return -1;
    return AsInt(WalkNative(in1, static_cast<size_t>(match - in1), MB_NO_LIMIT).chars);
}

int mbsubstrc(char *s, int start, int end) {
    if (s == nullptr) return 0;
    if (start < 0) return mblengthc(s);
    long long last = end < 0 ? static_cast<long long>(MB_NO_LIMIT) : end;
    Walk head = WalkNative(s, MB_NO_LIMIT, static_cast<size_t>(start));
    // An end before the start keeps nothing, as a zero count does.
    long long count = last - start + 1;
    if (head.chars < static_cast<size_t>(start) || count <= 0) {
        s[0] = '\0';
        return 0;
    }
    Walk kept = WalkNative(s + head.bytes, MB_NO_LIMIT, ClampCount(count));
    if (head.bytes != 0 && kept.bytes != 0) memmove(s, s + head.bytes, kept.bytes);
    s[kept.bytes] = '\0';
    return AsInt(kept.chars);
}

ZQBoolean mb_padc(char **result, const char *str, int resLen, const char *fill,
                  ZQBoolean padRight) {
    if (result == nullptr) return FALSE;
    *result = nullptr;
    if (str == nullptr) return FALSE;
    if (fill == nullptr) fill = "";
    Walk text = WalkNative(str, MB_NO_LIMIT, MB_NO_LIMIT);
    Walk pad = WalkNative(fill, MB_NO_LIMIT, MB_NO_LIMIT);
    if (resLen < 0 || static_cast<size_t>(resLen) <= text.chars || pad.chars == 0) {
        *result = strdup(str);
        return *result != nullptr;
    }
    size_t need = static_cast<size_t>(resLen) - text.chars;
    size_t repeats = (need + pad.chars - 1) / pad.chars;
    char *out = static_cast<char *>(malloc(text.bytes + repeats * pad.bytes + 1));
    *result = out;
    if (out == nullptr) return FALSE;
    char *p = out;
    if (padRight) p = static_cast<char *>(mempcpy(p, str, text.bytes));
    for (; need >= pad.chars; need -= pad.chars)
        p = static_cast<char *>(mempcpy(p, fill, pad.bytes));
    Walk part = WalkNative(fill, pad.bytes, need);
    p = static_cast<char *>(mempcpy(p, fill, part.bytes));
    if (!padRight) p = static_cast<char *>(mempcpy(p, str, text.bytes));
    *p = '\0';
    return TRUE;
}

ZQBoolean mblpadc(char **result, const char *str, int resLen, const char *fill) {
    return mb_padc(result, str, resLen, fill, FALSE);
}

ZQBoolean mbrpadc(char **result, const char *str, int resLen, const char *fill) {
    return mb_padc(result, str, resLen, fill, TRUE);
}

}  // extern "C"
