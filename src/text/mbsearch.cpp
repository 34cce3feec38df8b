// Searching and tokenizing in whole characters of the native code set. In a single-byte code set
// these are the C library's functions; otherwise they step character by character, using the
// byte classes of the code-set descriptor to fall back on byte searches where that is safe.
#include <string.h>

#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

// Length of the character at p in the native code set (0 or negative: invalid or the end).
int CharLen(const Mbutilx *d, const char *p) {
    return d->mblen(p, d->ncmax);
}

// Length of the step over the character at p while searching: never less than one byte.
int StepLen(const Mbutilx *d, const char *p) {
    int k = CharLen(d, p);
    return k < 1 ? 1 : k;
}

bool SafeByte(const Mbutilx *d, unsigned char c) {
    return (d->bprop[c] & MB_BPROP_SAFE) != 0;
}

// The tokenizer position of mbstrtok: one per thread, so that threads never share a tokenization.
thread_local char *tlsTokenPosition = nullptr;

}  // namespace

extern "C" {

char *mbxstrchrSelf(const Mbutilx *mbx, const char *s, int c) {
    const char *pos = strchr(s, c);
    if (c == 0 || pos == nullptr || !(mbx->lingo & MB_LINGO_CONFIRM))
        return const_cast<char *>(pos);
    while (pos != nullptr) {
        int k = CharLen(mbx, pos);
        if (k == 1) return const_cast<char *>(pos);
        if (k < 1) return nullptr;
        // The byte carries combining marks, so it is not the character searched for.
        pos = strchr(pos + k, c);
    }
    return nullptr;
}

char *mbstrchr(const char *s, int c) {
    if (s == nullptr) return nullptr;
    c &= 0xFF;
    const Mbutilx *d = mbNativeDescriptor();
    if (SafeByte(d, static_cast<unsigned char>(c))) return mbxstrchrSelf(d, s, c);
    for (const char *p = s; *p != '\0'; p += StepLen(d, p))
        if (static_cast<unsigned char>(*p) == c) return const_cast<char *>(p);
    return nullptr;
}

char *mbstrchrEncr(const char *s, int c) {
    return mbstrchr(s, c);
}

char *mbstrrchr(const char *s, int c) {
    if (s == nullptr) return nullptr;
    const Mbutilx *d = mbNativeDescriptor();
    const auto byte = static_cast<unsigned char>(c & 0xFF);
    const bool safe = SafeByte(d, byte);
    char *last = safe ? mbxstrchrSelf(d, s, byte) : mbstrchr(s, byte);
    if (byte == 0) return last;
    for (char *hit = last; hit != nullptr;) {
        last = hit;
        if (safe) {
            hit = mbxstrchrSelf(d, hit + 1, byte);
        } else {
            int step = (d->bprop[byte] & MB_BPROP_SINGLE) ? 1 : StepLen(d, hit);
            hit = mbstrchr(hit + step, byte);
        }
    }
    return last;
}

char *mbstrrstr(const char *s1, const char *s2) {
    if (s1 == nullptr) return nullptr;
    if (s2 == nullptr || *s2 == '\0') return const_cast<char *>(s1);
    const Mbutilx *d = mbNativeDescriptor();
    const size_t n = strlen(s2);
    const char *last = nullptr;
    if (SafeByte(d, static_cast<unsigned char>(*s2))) {
        // A later match cannot start before the next occurrence of the first byte within s2.
        const char *again = strchr(s2 + 1, *s2);
        const size_t step = again ? static_cast<size_t>(again - s2) : n;
        for (const char *hit = strstr(s1, s2); hit != nullptr; hit = strstr(hit + step, s2))
            last = hit;
        return const_cast<char *>(last);
    }
    for (const char *p = s1; *p != '\0';) {
        if (strncmp(p, s2, n) == 0) last = p;
        int k = CharLen(d, p);
        if (k <= 0) break;
        p += k;
    }
    return const_cast<char *>(last);
}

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

char *mbstrtok_r(char *s, const char *t, char **last) {
    if (last == nullptr) return nullptr;
    if (s == nullptr) s = *last;
    if (s == nullptr) return nullptr;
    const Mbutilx *d = mbNativeDescriptor();
    if (d->ncmax == 1) return strtok_r(s, t, last);
    s += mbstrspn(s, t);
    if (*s == '\0') {
        *last = nullptr;
        return nullptr;
    }
    char *end = s + mbstrcspn(s, t);
    if (*end != '\0') {
        int k = StepLen(d, end);
        *end = '\0';
        *last = end + k;
    } else {
        *last = end;
    }
    return s;
}

char *mbstrtok(char *s, const char *t) {
    return mbstrtok_r(s, t, &tlsTokenPosition);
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
