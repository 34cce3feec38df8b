// The token layer every serialised text shares: a sink that writers append tokens to (a caller's
// buffer of fixed size, or a buffer of its own that grows), and a cursor that readers take
// tokens from, with the numbers, counted texts, the room for a level of nesting and the context
// texts of failures.
#ifndef ZQ_CODEC_TOKENS_H
#define ZQ_CODEC_TOKENS_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string_view>

#include <zq/messages.h>

#include "base/stack_room.h"
#include "codec/codec.h"

namespace zqcodec {

// What the codec uses of the session bound to the thread; without a session, lengths are bytes
// of the native code set and no context text is kept.
struct SessionView {
    int lengthsCodeSet = -1;
    int clientCodeSet = 0;
    char *appendage = nullptr;  // 256 bytes
};
SessionView CurrentSession();

// Append-only text with a terminating NUL always in place. A fixed sink refuses what would pass
// maxLength text bytes (ZQ_TEXT_NO_ROOM); a growing sink doubles its storage (300 when it
// cannot).
class Sink {
  public:
    Sink(char *buffer, size_t pos, size_t maxLength);  // fixed: buffer holds maxLength + 1 bytes
    Sink();                                            // growing, storage of its own
    ~Sink();
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    int Put(const char *text, size_t n);
    int Put(std::string_view text) { return Put(text.data(), text.size()); }
    int Token(std::string_view text);  // the text and its backslash
    int Unsigned(uint32_t v);
    int Signed(int32_t v);
    int Counted(std::string_view text, int length);  // length token, text, backslash
    int CountedExport(const char *text);             // with GetExportLength of the text
    size_t pos() const { return pos_; }
    const char *data() const { return buf_; }
    char *Release();  // the growing sink's storage, now the caller's
    size_t capacity() const { return max_; }

  private:
    char *buf_;
    size_t pos_, max_;
    bool owned_;
};

// Runs a writer on a caller's record and buffer through a fixed sink and moves the position on.
template <class Pos, class R, class W>
int WriteRecord(R *record, Pos *currentPos, Pos maxLength, char *queryText, W writer) {
    if (record == nullptr || currentPos == nullptr || queryText == nullptr)
        return ZQ_ERROR_INVALID_DATA;
    if (static_cast<size_t>(*currentPos) > static_cast<size_t>(maxLength)) return ZQ_TEXT_NO_ROOM;
    Sink sink(queryText, static_cast<size_t>(*currentPos), static_cast<size_t>(maxLength));
    int rc = writer(sink, record);
    *currentPos = static_cast<Pos>(sink.pos());
    return rc;
}

// Builds a whole text in a growing sink; *text is the new storage or NULL on failure.
template <class Fn>
int BuildText(char **text, Fn writer) {
    Sink sink;
    if (sink.data() == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    int rc = writer(sink);
    if (rc != 0) return rc;
    *text = sink.Release();
    return 0;
}

// The reading position in a NUL-terminated text. Every reader takes tokens through it, so that
// a token's end is found in whole characters of the client's code set and nothing is read past
// the terminating NUL.
class Cursor {
  public:
    explicit Cursor(const char *text);

    const char *at() const { return p_; }
    void MoveTo(const char *p) { p_ = p; }
    const SessionView &session() const { return s_; }
    bool AtEnd() const { return *p_ == '\0'; }
    // Whether at least n bytes follow the position: measured no further than n, so that a
    // caller reading piece by piece through a long text pays only for what it reads.
    bool HasAtLeast(size_t n) const { return strnlen(p_, n) == n; }
    // Whether count items of at least each bytes could still follow: a count read from the text
    // is checked against what is left before anything is allocated for it.
    bool Plausible(uint64_t count, size_t each) const {
        return count <= SIZE_MAX / each && HasAtLeast(static_cast<size_t>(count) * each);
    }

    // The backslash that ends the token starting at from, or NULL.
    const char *TokenEnd(const char *from) const;
    const char *TokenEnd() const { return TokenEnd(p_); }
    void SkipBlanks();
    bool DigitNext() const { return *p_ >= '0' && *p_ <= '9'; }

    // A number token and its backslash; false (position unchanged) without the backslash.
    bool Unsigned(uint32_t *v);
    bool Signed(int32_t *v);
    bool Real(double *v);
    // Steps past the next backslash; false when there is none.
    bool SkipToken();
    // A length token, then that many units in the lengths code set (converted to client bytes
    // when convert is true), then a backslash. *text and *bytes give the text; false when any
    // part is missing or the text is shorter. The position moves past the final backslash only
    // on success; *lengthEnd is the backslash that ends the length token (for the context).
    enum class Counted { kOk, kNoLength, kBad };
    Counted CountedText(bool convert, int maxBytes, const char **text, size_t *bytes,
                        const char **lengthEnd);

    // Failure: writes the context text once (the innermost failure wins) and returns code.
    // A "%s" in format takes the text from context on, cut to limit bytes at a whole character.
    int Fail(int code, const char *format = nullptr, const char *context = nullptr,
             size_t limit = 225);

    int TooDeep() { return Fail(ZQ_ERROR_NESTED_TOO_DEEP, "(nesting too deep -- %s)", p_); }

  private:
    const char *p_;
    SessionView s_;
    bool failed_ = false;
};

// Whether a reader or writer may enter one more level of nesting: as many as the calling thread's
// stack carries.
inline bool RoomForLevel() {
    return zq::StackHasRoom();
}

// Runs a reader on a caller's text position and record and moves the position on; without
// either, the result is missingCode with the context text missing (NULL: none).
template <class R, class Fn>
int ReadRecord(char **buffer, R *record, int missingCode, const char *missing, Fn reader) {
    if (buffer == nullptr || *buffer == nullptr || record == nullptr) {
        Cursor c("");
        return c.Fail(missingCode, missing);
    }
    Cursor c(*buffer);
    int rc = reader(c, record);
    *buffer = const_cast<char *>(c.at());
    return rc;
}

template <class T>
T *Allocate() {
    return static_cast<T *>(calloc(1, sizeof(T)));
}

// n bytes of text in new storage, terminated; NULL when there is none.
inline char *CopyBytes(const char *text, size_t n) {
    auto *s = static_cast<char *>(malloc(n + 1));
    if (s) {
        memcpy(s, text, n);
        s[n] = '\0';
    }
    return s;
}

// A record that failed to read: what hangs from it is released and it is left empty.
template <class R>
void ReleaseContents(R *record, void (*release)(R *, ZQBoolean)) {
    release(record, FALSE);
    memset(record, 0, sizeof *record);
}

}  // namespace zqcodec

#endif
