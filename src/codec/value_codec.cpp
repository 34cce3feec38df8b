// The serialised text of one value (a data-type token, then the value's text, counted where it
// is text) and of a currency value, with their writers and readers.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "codec/value_io.h"

namespace zqcodec {

namespace {

// Turns values into token text and back, choosing the form by data type. WriteValue gets the plain
// text from a ValueText holder and adds the length and the closing backslash that the type needs;
// ReadValue switches on the type and rebuilds the union member. The list, currency and attachment
// readers hang new storage on the value before they parse into it, so that ReadValue can release a
// half-read value in one place. Currency text is a small format of its own inside a counted text,
// with lengths in plain bytes. The extern "C" functions wrap these for callers who keep a position
// or a text pointer.
constexpr const char *kValueFormat = "(value format -- %s)";

bool IsCounted(unsigned type) {
    return type == ZQ_DATA_TYPE_CHAR || type == ZQ_DATA_TYPE_DIARY ||
           type == ZQ_DATA_TYPE_DECIMAL || type == ZQ_DATA_TYPE_VIEW ||
           type == ZQ_DATA_TYPE_DISPLAY;
}

// Takes upper case as well, although the byte list writer gives lower case.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// One token of the currency text, at most ten bytes before its backslash, inside the bound.
bool CurrencyToken(const char *&p, const char *end, const char **tok, size_t *len) {
    // Ten bytes hold the largest 32-bit number, 4294967295. An eleventh byte that is no backslash
    // brings q - p to 11 and the token is refused; p moves only on success.
    const char *q = p;
    while (q < end && *q != '\\' && q - p <= 10) ++q;
    if (q >= end || *q != '\\' || q - p > 10) return false;
    *tok = p;
    *len = static_cast<size_t>(q - p);
    p = q + 1;
    return true;
}

long long TokenNumber(const char *tok, size_t len) {
    // Relies on CurrencyToken's limit: ten bytes and the NUL take 11 of the 12.
    char b[12];
    memcpy(b, tok, len);
    b[len] = '\0';
    return strtoll(b, nullptr, 10);
}

// A length token and exactly that many bytes up to the next backslash.
bool CurrencyPart(const char *&p, const char *end, long long lo, long long hi, const char **text,
                  size_t *n) {
    const char *tok;
    size_t len;
    if (!CurrencyToken(p, end, &tok, &len)) return false;
    long long v = TokenNumber(tok, len);
    if (v < lo || v > hi || v >= end - p || p[v] != '\\') return false;
    *text = p;
    *n = static_cast<size_t>(v);
    p += v + 1;
    return true;
}

int WriteCurrency(Sink &s, const ZQCurrencyStruct *c) {
    // NULL is written like an empty text, as 0\\. A value of 10 in USD with date 0 and no further
    // entries becomes 2\10\3\USD\0\0\, 15 bytes.
    auto part = [&s](const char *text) {
        if (text == nullptr) text = "";
        return s.Counted(text, static_cast<int>(strlen(text)));
    };
    int rc = part(c->value);
    if (rc == 0) rc = part(c->currencyCode);
    if (rc == 0) rc = s.Unsigned(static_cast<uint32_t>(c->conversionDate));
    // A missing list counts as 0 whatever numItems says, so the count written matches the entries
    // that follow.
    unsigned count = c->funcList.funcCurrencyList ? c->funcList.numItems : 0;
    if (rc == 0) rc = s.Unsigned(count);
    for (unsigned i = 0; rc == 0 && i < count; ++i) {
        rc = part(c->funcList.funcCurrencyList[i].value);
        if (rc == 0) rc = part(c->funcList.funcCurrencyList[i].currencyCode);
    }
    return rc;
}

}  // namespace

ValueText::~ValueText() {
    // text_ may point into scratch_, into big_ or at the value's own string; free_ is set only
    // when it is separate storage that the holder must free.
    if (free_) free(text_);
    free(big_);
}

int ValueText::Get(const ZQValueStruct *value) {
    char *scratch = scratch_;
    size_t need = ZqValueTextScratchSize(value);
    // Only a byte list with bytes asks for more than the built-in scratch, two hex digits for each
    // byte. big_ has to outlive this call, since text_ may point into it.
    if (need > sizeof scratch_) {
        big_ = static_cast<char *>(malloc(need));
        if (big_ == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
        scratch = big_;
    }
    return ZQValueStructAsciiPtr(const_cast<ZQValueStruct *>(value), TRUE, scratch, &text_, &free_);
}

int WriteValue(Sink &s, const ZQValueStruct *value, bool withType) {
    if (withType) {
        int rc = s.Unsigned(value->dataType);
        if (rc) return rc;
    }
    ValueText vt;
    int rc = vt.Get(value);
    if (rc) return rc;
    if (vt.text() == nullptr) return 0;  // the null value: its type token alone
    // A byte list's text is its three tokens already.
    if (value->dataType == ZQ_DATA_TYPE_BYTES) return s.Put(vt.text());
    if (IsCounted(value->dataType)) return s.CountedExport(vt.text());
    // The currency text's own lengths are bytes, and so is the length around it.
    if (value->dataType == ZQ_DATA_TYPE_CURRENCY)
        return s.Counted(vt.text(), static_cast<int>(strlen(vt.text())));
    // Numbers, coordinates and attachments come without a final backslash. Two points give
    // 2\1\2\3\4, and Token closes the last number.
    return s.Token(vt.text());
}

int ReadByteList(Cursor &c, ZQValueStruct *value) {
    auto *list = Allocate<ZQByteList>();
    if (list == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    // Hung on the value before parsing, so that the release at the end of ReadValue reaches it on
    // each failure below.
    value->u.byteListVal = list;
    const char *start = c.at();
    uint32_t type = 0, count = 0;
    if (!c.Unsigned(&type) || !c.Unsigned(&count))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
    list->type = type;
    // Two hex digits stand for one byte. This check comes before malloc, so a count of a billion
    // in a short text allocates nothing, and the loop below cannot run past the NUL.
    if (!c.Plausible(count, 2)) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
    const char *p = c.at();
    if (count > 0) {
        list->bytes = static_cast<unsigned char *>(malloc(count));
        if (list->bytes == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
        list->numItems = count;
        for (uint32_t i = 0; i < count; ++i, p += 2) {
            // The second digit is looked at only when the first is good, so one test of lo covers
            // both.
            int hi = HexDigit(p[0]), lo = hi < 0 ? -1 : HexDigit(p[1]);
            if (lo < 0) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
            list->bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
        }
    }
    if (*p != '\\') return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
    c.MoveTo(p + 1);
    return 0;
}

int ReadCoordList(Cursor &c, ZQValueStruct *value) {
    auto *list = Allocate<ZQCoordList>();
    if (list == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    value->u.coordListVal = list;
    const char *start = c.at();
    uint32_t count = 0;
    // A pair of one-digit numbers with their backslashes, such as 0\0\, takes four bytes, which
    // bounds the count before calloc.
    if (!c.Unsigned(&count) || !c.Plausible(count, 4))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
    if (count == 0) {
        // 0\\: the count and an empty token.
        if (!c.SkipToken()) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
        return 0;
    }
    list->coords = static_cast<ZQCoordStruct *>(calloc(count, sizeof(ZQCoordStruct)));
    if (list->coords == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    list->numItems = count;
    for (uint32_t i = 0; i < count; ++i)
        if (!c.Signed(&list->coords[i].x) || !c.Signed(&list->coords[i].y))
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kValueFormat, start);
    return 0;
}

int ReadCurrencyValue(Cursor &c, ZQValueStruct *value) {
    const char *end = c.TokenEnd();
    if (end == nullptr) return ZQ_ERROR_BAD_TEXT_FORMAT;
    long long n = strtoll(c.at(), nullptr, 10);
    auto *cur = Allocate<ZQCurrencyStruct>();
    if (cur == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    // Attached before the length is checked; on failure the caller releases it along with the
    // value.
    value->u.currencyVal = cur;
    const char *start = end + 1;
    c.MoveTo(start);
    // The closing backslash is counted in, so start[n] is inside the text when it is read.
    if (n < 0 || !c.HasAtLeast(static_cast<size_t>(n) + 1) || start[n] != '\\')
        return ZQ_ERROR_BAD_TEXT_FORMAT;
    // What the currency reader refuses leaves the record as far as it was read.
    ReadCurrencyText(start, static_cast<size_t>(n) + 1, cur);
    c.MoveTo(start + n + 1);
    return 0;
}

int ReadCurrencyText(const char *text, size_t bound, ZQCurrencyStruct *cur) {
    // Whatever the record held is overwritten without being released, so it must own nothing on
    // entry.
    memset(cur, 0, sizeof *cur);
    const char *p = text, *end = text + bound;
    if (bound == 0 || *text == '\0' || (bound == 1 && *text == '\\')) return 0;
    const char *part;
    size_t n;
    if (!CurrencyPart(p, end, 0, 0x7FFFFFFF, &part, &n)) return ZQ_ERROR_BAD_TEXT_FORMAT;
    if ((cur->value = CopyBytes(part, n)) == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    // At most three bytes are taken, since the code is stored with a NUL after it.
    if (!CurrencyPart(p, end, 0, 3, &part, &n)) return ZQ_ERROR_BAD_TEXT_FORMAT;
    memcpy(cur->currencyCode, part, n);
    cur->currencyCode[n] = '\0';
    const char *tok;
    if (!CurrencyToken(p, end, &tok, &n)) return ZQ_ERROR_BAD_TEXT_FORMAT;
    cur->conversionDate = static_cast<ZQTimestamp>(static_cast<uint32_t>(TokenNumber(tok, n)));
    if (!CurrencyToken(p, end, &tok, &n)) return ZQ_ERROR_BAD_TEXT_FORMAT;
    auto count = static_cast<uint32_t>(TokenNumber(tok, n));
    // The count must be a single byte, so an empty token or 00 is refused. The second backslash is
    // the one that closes the counted text around the currency, which is why ReadCurrencyValue
    // passes a bound of n + 1.
    if (count == 0) {
        // The count's own backslash and the next one.
        if (n != 1 || p >= end || *p != '\\') return ZQ_ERROR_BAD_TEXT_FORMAT;
        return 0;
    }
    // The shortest entry takes six bytes: two backslashes for an empty value and four for a
    // one-letter code, as in \\1\X\. With 20 bytes left, 20 / 6 is 3 and a count of 4 is refused
    // before anything is allocated.
    if (count > static_cast<size_t>(end - p) / 6) return ZQ_ERROR_BAD_TEXT_FORMAT;
    // Zeroed storage leaves NULL values in the entries not yet read, and the list is attached
    // before the loop, so a failure part way can release the record as a whole.
    auto *list = static_cast<ZQFuncCurrencyStruct *>(calloc(count, sizeof(ZQFuncCurrencyStruct)));
    if (list == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    cur->funcList.funcCurrencyList = list;
    cur->funcList.numItems = count;
    int rc = 0;
    for (uint32_t i = 0; rc == 0 && i < count; ++i) {
        if (!CurrencyPart(p, end, 0, 0x7FFFFFFF, &part, &n)) {
            rc = ZQ_ERROR_BAD_TEXT_FORMAT;
        } else if ((list[i].value = CopyBytes(part, n)) == nullptr) {
            rc = ZQ_ERROR_COPY_NO_MEMORY;
        } else if (!CurrencyPart(p, end, 1, 3, &part, &n)) {
            rc = ZQ_ERROR_BAD_TEXT_FORMAT;
        } else {
            memcpy(list[i].currencyCode, part, n);
            list[i].currencyCode[n] = '\0';
        }
    }
    // A failure inside the list empties the whole record, whereas the earlier returns leave the
    // parts read so far for the caller to release.
    if (rc != 0) ReleaseContents(cur, FreeZQCurrencyStruct);
    return rc;
}

int ReadValue(Cursor &c, ZQValueStruct *value, bool readType, const char *format) {
    const char *start = c.at();
    if (readType) {
        // Set first, so that a type token that cannot be read leaves a NULL value.
        value->dataType = ZQ_DATA_TYPE_NULL;
        c.SkipBlanks();
        start = c.at();
        uint32_t type = 0;
        // Unsigned alone would take a sign or an empty token as a number, so a digit is required
        // here.
        if (!c.DigitNext() || !c.Unsigned(&type))
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, format, start);
        value->dataType = type;
    } else if (*c.at() == '\\') {
        c.MoveTo(c.at() + 1);
    }
    // Clears the union without releasing it, so the value must own nothing on entry. The readers
    // below count on NULL pointers when they fail early.
    memset(&value->u, 0, sizeof value->u);
    unsigned type = value->dataType;
    if (type > ZQ_DATA_TYPE_DISPLAY) {
        value->dataType = ZQ_DATA_TYPE_NULL;
        // Passes no format, so no context text is written, and an enclosing reader's later Fail on
        // this cursor writes none either.
        return c.Fail(ZQ_ERROR_BAD_DATA_TYPE);
    }
    int rc = 0;
    bool ok = true;
    switch (type) {
        case ZQ_DATA_TYPE_NULL:
            return 0;
        case ZQ_DATA_TYPE_KEYWORD:
            ok = c.Unsigned(&value->u.keyNum);
            break;
        case ZQ_DATA_TYPE_INTEGER:
            ok = c.Signed(&value->u.intVal);
            break;
        case ZQ_DATA_TYPE_REAL:
            ok = c.Real(&value->u.realVal);
            break;
        case ZQ_DATA_TYPE_ENUM:
            ok = c.Unsigned(&value->u.enumVal);
            break;
        case ZQ_DATA_TYPE_TIME:
            // The writer prints times and dates unsigned, so -1 is stored as 4294967295; Signed
            // turns it back into -1.
            ok = c.Signed(&value->u.timeVal);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            ok = c.Unsigned(&value->u.maskVal);
            break;
        case ZQ_DATA_TYPE_DATE:
            ok = c.Signed(&value->u.dateVal);
            break;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            ok = c.Signed(&value->u.timeOfDayVal);
            break;
        case ZQ_DATA_TYPE_ULONG:
            ok = c.Unsigned(&value->u.ulongVal);
            break;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY: {
            const char *text, *lengthEnd;
            size_t n;
            if (c.CountedText(true, -1, &text, &n, &lengthEnd) != Cursor::Counted::kOk) {
                // When the length token was found, the context starts at its backslash and shows
                // the text that did not fit; otherwise it starts at the value.
                rc = c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, format, lengthEnd ? lengthEnd : start);
                break;
            }
            if ((value->u.charVal = CopyBytes(text, n)) == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
            break;
        }
        case ZQ_DATA_TYPE_CURRENCY:
            rc = ReadCurrencyValue(c, value);
            // ReadCurrencyValue writes no context itself. A memory failure goes through unchanged.
            if (rc == ZQ_ERROR_BAD_TEXT_FORMAT) rc = c.Fail(rc, format, start);
            break;
        case ZQ_DATA_TYPE_BYTES:
            rc = ReadByteList(c, value);
            break;
        case ZQ_DATA_TYPE_COORDS:
            rc = ReadCoordList(c, value);
            break;
        case ZQ_DATA_TYPE_ATTACH: {
            // The writer's form: original size, compressed size, the name whole.
            auto *a = Allocate<ZQAttachStruct>();
            if (a == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            value->u.attachVal = a;
            a->loc.locType = ZQ_LOC_BUFFER;
            const char *name = nullptr;
            if (!c.Signed(&a->origSize) || !c.Signed(&a->compSize) ||
                (name = c.at(), !c.SkipToken())) {
                rc = c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, format, start);
                break;
            }
            if ((a->name = CopyBytes(name, static_cast<size_t>(c.at() - 1 - name))) == nullptr)
                rc = ZQ_ERROR_COPY_NO_MEMORY;
            break;
        }
        default:
            rc = c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, format, start);
            break;
    }
    // The plain number types only set ok and share this one failure.
    if (!ok) rc = c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, format, start);
    // Releases what the readers above attached and zeroes the value, so the caller has nothing to
    // free after a failure.
    if (rc != 0) ReleaseContents(value, FreeZQValueStruct);
    return rc;
}

}  // namespace zqcodec

using namespace zqcodec;

extern "C" {

// The position moves to where the sink stopped even on failure, for instance past a type token
// whose value no longer fitted.
int ZQValueStructToText(ZQValueStruct *value, int *currentPos, int maxLength, char *queryText) {
    return WriteRecord(value, currentPos, maxLength, queryText,
                       [](Sink &s, ZQValueStruct *v) { return WriteValue(s, v, true); });
}

// Leaves the type out, so the reader has to know it from elsewhere; LoadValueStruct2 is the
// counterpart.
int ZQValueStructToText2(ZQValueStruct *value, int *currentPos, int maxLength, char *queryText) {
    return WriteRecord(value, currentPos, maxLength, queryText,
                       [](Sink &s, ZQValueStruct *v) { return WriteValue(s, v, false); });
}

// *buffer moves on after a failure too, to where the cursor stopped, so a caller who wants to try
// again must keep the start.
int LoadValueStruct(char **buffer, ZQValueStruct *value) {
    return ReadRecord(buffer, value, ZQ_ERROR_INVALID_DATA, nullptr,
                      [](Cursor &c, ZQValueStruct *v) { return ReadValue(c, v, true); });
}

// value->dataType must be set before the call, as it selects how the text is read.
int LoadValueStruct2(char **buffer, ZQValueStruct *value) {
    return ReadRecord(buffer, value, ZQ_ERROR_INVALID_DATA, nullptr,
                      [](Cursor &c, ZQValueStruct *v) { return ReadValue(c, v, false); });
}

// *string is cleared before the record is checked and filled only on success, so after a failure
// it is NULL. On success the caller frees it.
int ConvertZQCurrencyStructToString(ZQCurrencyStruct *currencyStruct, char **string) {
    if (string == nullptr) return ZQ_ERROR_INVALID_DATA;
    *string = nullptr;
    if (currencyStruct == nullptr || currencyStruct->value == nullptr) return ZQ_ERROR_INVALID_DATA;
    return BuildText(string,
                     [currencyStruct](Sink &s) { return WriteCurrency(s, currencyStruct); });
}

// Unlike LoadValueStruct, this does not tell the caller where the currency text ended.
int LoadZQCurrencyStruct(char *buffer, ZQCurrencyStruct *value) {
    if (buffer == nullptr || value == nullptr) return ZQ_ERROR_INVALID_DATA;
    // The currency text may run into the enclosing text: the bound takes in the terminator.
    return ReadCurrencyText(buffer, strlen(buffer) + 1, value);
}

}  // extern "C"
