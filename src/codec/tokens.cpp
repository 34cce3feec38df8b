// The token layer of the serialised texts: the sinks writers append to, the cursor readers take
// tokens from, and the lengths of counted text in the session's lengths code set.
#include "codec/tokens.h"

#include <algorithm>
#include <charconv>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/process.h"
#include "core/session.h"
#include "text/codeset.h"
#include "text/mbutil.h"

namespace zqcodec {

// Appends and reads backslash-terminated tokens, where the stated length of a text may count bytes
// of another code set than the text is in. Writers go through Sink::Put, which checks the room and
// does the growing. The token readers of Cursor find the ending backslash first and move the
// position only once a token is accepted. A Cursor keeps the session settings it took when it was
// built, while GetExportLength takes them anew on each call. CountedText turns a length written by
// GetExportLength back into client bytes through ForApiGetSerializedFieldLength.
SessionView CurrentSession() {
    SessionView v;
    ZQSessionControlBlock *block = ZqThreadSession();
    if (block == nullptr) {
        v.clientCodeSet = mbGetNativeCodeSet();
        return v;
    }
    v.lengthsCodeSet = block->lengthsCodeSet;
    v.clientCodeSet = block->wire.clientCodeSet;
    v.appendage = block->errorMessageAppendage;
    return v;
}

namespace {
constexpr size_t kFirstCapacity = 1024;

// The bytes of the character at p in the code set, never past the terminating NUL.
size_t CharBytes(int codeSet, const char *p) {
    if (mbGetDescriptor(codeSet)->ncmax == 1) return 1;
    size_t n = static_cast<size_t>(mbbytesinchartype(p, codeSet));
    // A width of 0 would keep the loops that step by this value in place, so it counts as one
    // byte.
    if (n == 0) n = 1;
    // Stops a cut-off character at the NUL: a two-byte lead followed by NUL gives 1, and the next
    // step lands on the terminator.
    for (size_t i = 1; i < n; ++i)
        if (p[i] == '\0') return i;
    return n;
}

const Mbutilx *Descriptor(int codeSet) {
    return mbGetDescriptor(codeSet);
}
}  // namespace

// ---- Sink ----

Sink::Sink(char *buffer, size_t pos, size_t maxLength)
    : buf_(buffer), pos_(pos), max_(maxLength), owned_(false) {
    // Needs pos <= maxLength, which WriteRecord checks first, because Put subtracts the two as
    // unsigned numbers.
    buf_[pos_] = '\0';
}

Sink::Sink()
    : buf_(static_cast<char *>(malloc(kFirstCapacity + 1))),
      pos_(0),
      max_(kFirstCapacity),
      owned_(true) {
    if (buf_) buf_[0] = '\0';
}

Sink::~Sink() {
    if (owned_) free(buf_);
}

char *Sink::Release() {
    char *b = buf_;
    // The destructor then frees NULL, which does nothing, so the caller alone owns the storage.
    buf_ = nullptr;
    return b;
}

int Sink::Put(const char *text, size_t n) {
    if (n > max_ - pos_) {
        if (!owned_) return ZQ_TEXT_NO_ROOM;
        // max_ leaves out the NUL, hence the extra byte in realloc. With max_ 1024, pos_ 1000 and
        // n 3000, a capacity of 2048 leaves only 1048, and 4096 leaves 3096 and is taken.
        size_t cap = max_;
        while (n > cap - pos_) cap *= 2;
        // Kept apart from buf_ until it is known to be good: after a failed realloc the old
        // storage is still the sink's to free.
        auto *grown = static_cast<char *>(realloc(buf_, cap + 1));
        if (grown == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
        buf_ = grown;
        max_ = cap;
    }
    memcpy(buf_ + pos_, text, n);
    pos_ += n;
    buf_[pos_] = '\0';
    return 0;
}

int Sink::Token(std::string_view text) {
    int rc = Put(text);
    return rc ? rc : Put("\\", 1);
}

int Sink::Unsigned(uint32_t v) {
    char b[16];
    int n = snprintf(b, sizeof b, "%u\\", v);
    return Put(b, static_cast<size_t>(n));
}

int Sink::Signed(int32_t v) {
    char b[16];
    int n = snprintf(b, sizeof b, "%d\\", v);
    return Put(b, static_cast<size_t>(n));
}

// The length is written as given, since it may count units of another code set than the bytes in
// text.
int Sink::Counted(std::string_view text, int length) {
    int rc = Signed(length);
    return rc ? rc : Token(text);
}

int Sink::CountedExport(const char *text) {
    if (text == nullptr) text = "";
    return Counted(text, GetExportLength(text));
}

// ---- Cursor ----

Cursor::Cursor(const char *text) : p_(text), s_(CurrentSession()) {}

const char *Cursor::TokenEnd(const char *from) const {
    const Mbutilx *d = Descriptor(s_.clientCodeSet);
    // In a single-byte code set a backslash byte is a backslash. In a set such as Shift-JIS it can
    // also be the second byte of a character, which the loop below steps over.
    if (d->ncmax == 1) return strchr(from, '\\');
    for (const char *p = from; *p != '\0'; p += CharBytes(s_.clientCodeSet, p))
        if (*p == '\\') return p;
    return nullptr;
}

void Cursor::SkipBlanks() {
    while (*p_ == ' ' || *p_ == '\t') ++p_;
}

bool Cursor::Unsigned(uint32_t *v) {
    const char *end = TokenEnd();
    if (end == nullptr) return false;
    // The standard conversion: a sign and the leading digits; a negative number wraps.
    *v = static_cast<uint32_t>(strtoull(p_, nullptr, 10));
    p_ = end + 1;
    return true;
}

bool Cursor::Signed(int32_t *v) {
    const char *end = TokenEnd();
    if (end == nullptr) return false;
    // Read wide and kept as 32 bits, so that an unsigned form of a negative number reads back.
    *v = static_cast<int32_t>(static_cast<uint32_t>(strtoll(p_, nullptr, 10)));
    p_ = end + 1;
    return true;
}

bool Cursor::Real(double *v) {
    const char *end = TokenEnd();
    if (end == nullptr) return false;
    // Independent of the process's locale: the writer uses the C form too.
    const char *p = p_;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+') ++p;
    *v = 0;
    // from_chars takes neither leading blanks nor a plus sign, hence the steps above. Where it can
    // read no number, *v keeps the 0 set just before.
    std::from_chars(p, end, *v, std::chars_format::general);
    p_ = end + 1;
    return true;
}

bool Cursor::SkipToken() {
    const char *end = TokenEnd();
    if (end == nullptr) return false;
    p_ = end + 1;
    return true;
}

Cursor::Counted Cursor::CountedText(bool convert, int maxBytes, const char **text, size_t *bytes,
                                    const char **lengthEnd) {
    const char *end = TokenEnd();
    *lengthEnd = end;
    if (end == nullptr) return Counted::kNoLength;
    long long n = strtoll(p_, nullptr, 10);
    const char *start = end + 1;
    if (n < 0 || (maxBytes >= 0 && n > maxBytes)) return Counted::kBad;
    size_t len = static_cast<size_t>(n);
    // A negative lengthsCodeSet means that no conversion applies, and n is then taken as client
    // bytes.
    if (convert && s_.lengthsCodeSet >= 0 && s_.lengthsCodeSet != s_.clientCodeSet && len > 0) {
        int alt = 0, err = 0;
        int want = static_cast<int>(std::min<long long>(n, INT32_MAX));
        int got = ForApiGetSerializedFieldLength(s_.lengthsCodeSet, s_.clientCodeSet, start, want,
                                                 &alt, &err);
        // A sum below want means that the text ended early or that the stated length falls inside
        // a character.
        if (err != 0 || alt < want) return Counted::kBad;
        len = static_cast<size_t>(got);
    }
    // The text and its backslash, measured no further than they go.
    if (strnlen(start, len + 1) != len + 1 || start[len] != '\\') return Counted::kBad;
    if (maxBytes >= 0 && len > static_cast<size_t>(maxBytes)) return Counted::kBad;
    *text = start;
    *bytes = len;
    p_ = start + len + 1;
    return Counted::kOk;
}

int Cursor::Fail(int code, const char *format, const char *context, size_t limit) {
    // The first failure sets failed_, and later calls only return their code, even when the first
    // had no format to write.
    if (failed_ || s_.appendage == nullptr) {
        failed_ = true;
        return code;
    }
    failed_ = true;
    if (format == nullptr) return code;
    const char *hole = strstr(format, "%s");
    if (hole == nullptr) {
        mbCopyTerminated(s_.appendage, format, 256);
        return code;
    }
    // The appended text stays within 255 bytes; the context is cut at a whole character.
    size_t before = static_cast<size_t>(hole - format), after = strlen(hole + 2);
    // For "(value format -- %s)" before is 17 and after is 1, so room is 237 and the default limit
    // of 225 decides.
    size_t room = 255 - before - after;
    if (limit > room) limit = room;
    const char *ctx = context ? context : "";
    size_t n = 0;
    while (ctx[n] != '\0') {
        size_t c = CharBytes(s_.clientCodeSet, ctx + n);
        if (n + c > limit) break;
        n += c;
    }
    // before + n + after stays within 255 bytes by the room above.
    char *out = s_.appendage;
    memcpy(out, format, before);
    memcpy(out + before, ctx, n);
    memcpy(out + before + n, hole + 2, after);
    out[before + n + after] = '\0';
    return code;
}

}  // namespace zqcodec

using namespace zqcodec;

extern "C" {

int GetExportLength(const char *charStr) {
    if (charStr == nullptr) return 0;
    SessionView s = CurrentSession();
    if (ZqThreadSession() == nullptr || s.lengthsCodeSet < 0)
        return static_cast<int>(std::min<size_t>(strlen(charStr), INT32_MAX));
    if (s.lengthsCodeSet == s.clientCodeSet)
        return static_cast<int>(std::min<size_t>(strlen(charStr), INT32_MAX));
    return GetLengthInAnotherCodeset(s.clientCodeSet, s.lengthsCodeSet, charStr);
}

int ForApiGetSerializedFieldLength(int lengthsCodeset, int myCodeset, const char *string,
                                   int charLength, int *altLen, int *errorCode) {
    int dummyAlt = 0, dummyErr = 0;
    if (altLen == nullptr) altLen = &dummyAlt;
    if (errorCode == nullptr) errorCode = &dummyErr;
    *errorCode = 0;
    *altLen = 0;
    if (string == nullptr || charLength <= 0) return 0;
    if (lengthsCodeset == myCodeset) {
        size_t n = strnlen(string, static_cast<size_t>(charLength));
        *altLen = static_cast<int>(n);
        return static_cast<int>(n);
    }
    // One character at a time, so that a long rest of text costs no more than the part counted.
    size_t bytes = 0;
    int alt = 0;
    while (string[bytes] != '\0' && alt < charLength) {
        size_t c = CharBytes(myCodeset, string + bytes);
        char one[16], out[64];
        memcpy(one, string + bytes, c);
        one[c] = '\0';
        size_t len = 0;
        // A character that does not convert counts with its client bytes, so the walk goes on.
        if (convertStrExtSized(one, myCodeset, out, sizeof out, lengthsCodeset, &len) != ZQ_CONV_OK)
            len = c;
        // Only whole characters count: with charLength 7 and two-byte characters that take 3 bytes
        // each in the lengths code set, two fit, giving alt 6 and 4 bytes, and a third would make
        // 9.
        if (alt + static_cast<int>(len) > charLength) break;
        alt += static_cast<int>(len);
        bytes += c;
    }
    *altLen = alt;
    return static_cast<int>(bytes);
}

}  // extern "C"
