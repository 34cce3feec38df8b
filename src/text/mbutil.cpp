// The multibyte walk and the copy, length and index functions built on it. Every cut falls on a
// whole character of the code set: in UTF-8 a base code point with its combining marks. Relies on
// the code-set descriptors and on ICU for UTF-8 decoding and canonical combining classes.
#include "text/mbutil.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

// Lead byte >> 3 gives the length of the sequence it starts (0: not a lead byte).
constexpr unsigned char u5[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 4, 0};

// The byte length of the whole characters of s that fit in nb bytes. It is at most nb, and less
// when the terminator, an invalid byte or a character cut off by the limit stops the walk first.
size_t WalkBytes(const Mbutilx *d, const char *s, size_t nb) {
    size_t bytes = 0, chars = 0;
    mbxnbc(d, s, nb, MB_NO_LIMIT, &bytes, &chars);
    return bytes;
}

}  // namespace

extern "C" {

size_t zq_strnlen(const char *s, size_t limit) {
    return strnlen(s, limit);
}

int deflen(const char *s, size_t n) {
    return (n != 0 && s && *s != '\0') ? 1 : 0;
}

// Looks only at the lead byte and its continuation bytes. 0 means the end and -1 an invalid
// sequence. A sequence cut off by n gives the length it needs, so the result can exceed n: the
// bytes E3 81 with n = 2 give 3.
int simpleUTF8Len(const char *s, size_t n) {
    if (n == 0 || s == nullptr || *s == '\0') return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    int len = u5[p[0] >> 3];
    if (len == 0) return -1;
    for (int i = 1; i < len; ++i) {
        if (--n == 0) return len;  // the sequence needs more bytes than are available
        // A terminator inside the sequence fails this test too, so nothing after it is read.
        if ((p[i] & 0xC0) != 0x80) return -1;
    }
    return len;
}

// Walks at most nc characters or nb bytes. A character is counted only when the next one starts or
// the walk ends, since more marks may follow: for "e", U+0301, "x" and nc = 1 the walk stops at
// "x" with 3 bytes and 1 character.
void unbc(const char *s, size_t nb, size_t nc, size_t *nbytes, size_t *nchars) {
    // The positions given to U8_NEXT are int32_t, so the byte limit has to fit in one.
    nb = std::min(nb, MB_NO_LIMIT);
    if (nc == 0) {
        *nbytes = 0;
        *nchars = 0;
        return;
    }
    const auto *start = reinterpret_cast<const uint8_t *>(s);
    int32_t prev = 0xFFFF;
    bool started = false, pending = false;
    size_t count = 0;
    int32_t pos = 0;
    const auto limit = static_cast<int32_t>(nb);
    int32_t end = 0;
    for (;;) {
        if (pos >= limit || start[pos] == 0) {
            end = pos;
            count += (started || pending);
            break;
        }
        int32_t next = pos;
        UChar32 c;
        U8_NEXT(start, next, limit, c);
        // A malformed or cut-off sequence ends the walk in front of its first byte; the characters
        // before it still count.
        if (c < 0) {
            end = pos;
            count += (started || pending);
            break;
        }
        // A mark after ASCII punctuation or a control character starts a character of its own
        // instead of joining it.
        bool newChar = c < 0x80 || (prev < 0x80 && (ispunct(prev) || iscntrl(prev))) ||
                       u_getCombiningClass(c) == 0;
        if (newChar) {
            end = pos;
            count += (started || pending);
            pending = false;
            started = true;
            if (count == nc) break;
        } else {
            // Marks at the very start of the text have no base; through pending they still count
            // as one character.
            pending = true;
        }
        pos = next;
        prev = c;
    }
    *nbytes = static_cast<size_t>(end);
    *nchars = count;
}

int utf8len(const char *s, size_t n) {
    if (n == 0 || s == nullptr || *s == '\0') return 0;
    size_t bytes = 0, chars = 0;
    unbc(s, n, 1, &bytes, &chars);
    // No character means that the first sequence is invalid or cut off; simpleUTF8Len then gives
    // -1 or the length its lead byte calls for.
    if (chars > 0) return static_cast<int>(bytes);
    return simpleUTF8Len(s, n);
}

void mbxnbc(const Mbutilx *d, const char *s, size_t nb, size_t nc, size_t *nbytes, size_t *nchars) {
    if (d->ncmax == 1) {
        *nbytes = *nchars = strnlen(s, std::min(nb, nc));
        return;
    }
    if (d->lingo & MB_LINGO_UNICODE) {
        unbc(s, nb, nc, nbytes, nchars);
        return;
    }
    const char *p = s;
    size_t count = 0;
    while (nb > 0 && count < nc && *p != '\0') {
        int k = d->mblen(p, nb);
        // A length above nb is a character cut off by the limit, which is left out whole.
        if (k <= 0 || static_cast<size_t>(k) > nb) break;
        p += k;
        nb -= static_cast<size_t>(k);
        ++count;
    }
    *nbytes = static_cast<size_t>(p - s);
    *nchars = count;
}

int mbbytesinchartype(const char *p, int codeSet) {
    size_t bytes = 0, chars = 0;
    mbxnbc(mbGetDescriptor(codeSet), p, MB_NO_LIMIT, 1, &bytes, &chars);
    // An invalid first byte counts as 1, so a caller that steps by the result keeps moving; only
    // the end gives 0.
    if (*p != '\0' && chars == 0) return 1;
    return static_cast<int>(bytes);
}

int mbbytesinchar(const char *p) {
    return mbbytesinchartype(p, mbGetNativeCodeSet());
}

int mbidxtype(const char *s, int idx, int codeSet) {
    if (idx <= 0) return 0;
    // Rounds idx down to a character boundary: in a text of two-byte characters 3 gives 2.
    return static_cast<int>(WalkBytes(mbGetDescriptor(codeSet), s, static_cast<size_t>(idx)));
}

int mbidx(const char *s, int idx) {
    return mbidxtype(s, idx, mbGetNativeCodeSet());
}

int mbnextidx(const char *s, int idx) {
    if (idx < 0) return 0;
    const Mbutilx *d = mbNativeDescriptor();
    const auto uidx = static_cast<size_t>(idx);
    if (d->ncmax == 1) {
        // The length is tested before s[idx] is read, because idx may lie past the terminator.
        if (strnlen(s, uidx) < uidx || s[idx] == '\0') return 0;
        return idx + 1;
    }
    // A walk that falls short of idx means idx is past the end, behind an invalid byte or inside a
    // character. With two-byte characters 2 gives 4, but 3 gives 0.
    if (WalkBytes(d, s, uidx) < uidx || s[idx] == '\0') return 0;
    int k = d->mblen(s + idx, d->ncmax);
    return k <= 0 ? 0 : idx + k;
}

char *mbnextchar(const char *s, int idx) {
    int next = mbnextidx(s, idx);
    // A next index is at least 1, which leaves 0 free to mean that there is none.
    return next == 0 ? nullptr : const_cast<char *>(s) + next;
}

// The length of the longest run of whole characters within the first cnt bytes of src.
static size_t CutLength(const char *src, size_t cnt) {
    size_t len = strnlen(src, cnt);
    const Mbutilx *d = mbNativeDescriptor();
    // Text that ended before cnt fits whole; only a run filling all cnt bytes can be cut inside a
    // character.
    if (len == cnt && d->ncmax > 1) len = WalkBytes(d, src, cnt);
    return len;
}

char *mbstrncpy(char *dst, const char *src, size_t cnt) {
    // A negative count turned into size_t also lands here, and dst stays untouched.
    if (src == nullptr || dst == nullptr || cnt >= MB_NO_LIMIT) return dst;
    size_t len = CutLength(src, cnt);
    memcpy(dst, src, len);
    // Pads as strncpy does, and likewise writes no terminator when the text fills all cnt bytes.
    if (len < cnt) memset(dst + len, 0, cnt - len);
    return dst;
}

size_t mbstrncpyi(char *dst, const char *src, size_t cnt) {
    if (src == nullptr || dst == nullptr || cnt >= MB_NO_LIMIT) return 0;
    size_t len = CutLength(src, cnt);
    memcpy(dst, src, len);
    if (len < cnt) dst[len] = '\0';
    return len;
}

size_t mbstrlcpy(char *dst, const char *src, size_t n) {
    if (n == 0) return 0;
    size_t m = n - 1;
    size_t len = CutLength(src, std::min(m, MB_NO_LIMIT));
    memcpy(dst, src, len);
    dst[len] = '\0';
    // The sum is strlen(src), so a result of n or more tells the caller that the text was cut.
    return len + strlen(src + len);
}

size_t mbstrnlen(const char *s, size_t n) {
    return CutLength(s, std::min(n, MB_NO_LIMIT));
}

size_t mbsllcpy(char *dst, size_t dsize, const char *src, size_t slen) {
    if (dsize == 0) return 0;
    size_t limit = slen < dsize ? slen : dsize - 1;
    size_t len = mbstrnlen(src, limit);
    // memmove allows src and dst to overlap, as when text is shifted within one buffer.
    memmove(dst, src, len);
    dst[len] = '\0';
    return len;
}

void mbCopyTerminated(char *dst, const char *src, size_t size) {
    if (size == 0) return;
    if (src == nullptr) {
        dst[0] = '\0';
        return;
    }
    mbstrncpy(dst, src, size - 1);
    dst[size - 1] = '\0';
}

}  // extern "C"
