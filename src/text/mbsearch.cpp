// Searching and tokenizing in whole characters of the native code set. In a single-byte code set
// these are the C library's functions; otherwise they step character by character.
#include <string.h>

#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

// Length of the character at p in the native code set (0 or negative: invalid or the end).
int CharLen(const Mbutilx *d, const char *p) { return d->mblen(p, d->ncmax); }

}  // namespace

extern "C" {

char *mbstrstr(const char *s1, const char *s2) {
    if (s1 == nullptr) return nullptr;
    if (s2 == nullptr || *s2 == '\0') return const_cast<char *>(s1);
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1 || (d->bprop[static_cast<unsigned char>(*s2)] & MB_BPROP_SAFE))
        return const_cast<char *>(strstr(s1, s2));
    size_t n = strlen(s2);
    for (const char *p = s1; *p != '\0';) {
        if (strncmp(p, s2, n) == 0) return const_cast<char *>(p);
        int k = CharLen(d, p);
        if (k <= 0) return nullptr;
        p += k;
    }
    return nullptr;
}

char *mbstrpbrk(const char *s, const char *set) {
    if (s == nullptr || set == nullptr) return nullptr;
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1) return const_cast<char *>(strpbrk(s, set));
    unsigned props = 0xFF;
    for (const char *q = set; *q != '\0' && props != 0; ++q)
        props &= d->bprop[static_cast<unsigned char>(*q)];
    if ((props & MB_BPROP_SAFE) && !(d->lingo & MB_LINGO_UNICODE))
        return const_cast<char *>(strpbrk(s, set));
    for (const char *p = s; *p != '\0';) {
        int k = CharLen(d, p);
        if (k <= 0) return nullptr;
        for (const char *q = set; *q != '\0';) {
            int m = CharLen(d, q);
            if (m <= 0) break;
            if (m == k && memcmp(p, q, static_cast<size_t>(k)) == 0) return const_cast<char *>(p);
            q += m;
        }
        p += k;
    }
    return nullptr;
}

size_t mbstrcspn(const char *s, const char *set) {
    if (mbNativeDescriptor()->ncmax == 1) return strcspn(s, set);
    const char *hit = mbstrpbrk(s, set);
    return hit ? static_cast<size_t>(hit - s) : strlen(s);
}

size_t mbstrspn(const char *s, const char *set) {
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1) return strspn(s, set);
    const char *p = s;
    while (*p != '\0') {
        int k = CharLen(d, p);
        if (k <= 0 || k >= 32) break;
        char one[32];
        memcpy(one, p, static_cast<size_t>(k));
        one[k] = '\0';
        if (mbstrstr(set, one) == nullptr) break;
        p += k;
    }
    return static_cast<size_t>(p - s);
}

char *mbstrtoken(char **sp, const char *sep) {
    if (sp == nullptr || *sp == nullptr) return nullptr;
    *sp += mbstrspn(*sp, sep);
    if (**sp == '\0') return nullptr;
    char *token = *sp;
    *sp += mbstrcspn(*sp, sep);
    return token;
}

}  // extern "C"
