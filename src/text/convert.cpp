// Conversion between code sets: one entry point that chooses between a plain copy, ICU converters
// and the table-free converters, and the measures, Japanese Unix/Windows helpers, full-width
// number folding and byte sum built on it. Relies on the code-set descriptors and on ICU.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include <unicode/ucnv.h>

#include "text/codeset.h"

namespace {

using Converter = unsigned char *(*)(unsigned char *, unsigned char *, size_t);

constexpr size_t kPiece = 4096;  // the pieces of the conversion through Shift-JIS

// The cast turns a negative id into a huge unsigned value, so one comparison rejects both ends of
// the range. Anything out of range is treated as the default code set, not as an error.
int CheckedId(int codeSet) {
    return static_cast<unsigned>(codeSet) < ZQ_CODESET_COUNT ? codeSet : ZQ_CODESET_DEFAULT;
}

// a * n + b, saturated, so that a bound never wraps around.
size_t Scaled(size_t n, size_t a, size_t b) {
    const size_t max = std::numeric_limits<size_t>::max();
    // Divides instead of multiplying, so the test itself cannot overflow; a must therefore not be
    // 0. Scaled(10, 3, 1) is 31, and a length too large for the product gives the maximum, which
    // the caller's malloc will refuse.
    if (n > (max - b) / a) return max;
    return a * n + b;
}

// The table-free converter of a pair, or NULL when the pair is copied unchanged.
Converter TableFreeConverter(int from, int to) {
    struct Pair {
        int from, to;
        Converter convert;
    };
    // Covers all six directions among JIS, Shift-JIS and EUC-JP, and both between Big5 and EUC-TW.
    // A pair missing here is not refused: convertStrExtSized copies its text byte for byte.
    static constexpr Pair kPairs[] = {
        {ZQ_CODESET_JIS, ZQ_CODESET_SJIS, jis2shiftx},
        {ZQ_CODESET_JIS, ZQ_CODESET_EUCJP, jis2eucx},
        {ZQ_CODESET_EUCJP, ZQ_CODESET_SJIS, euc2shiftx},
        {ZQ_CODESET_EUCJP, ZQ_CODESET_JIS, euc2jisx},
        {ZQ_CODESET_SJIS, ZQ_CODESET_EUCJP, shift2eucx},
        {ZQ_CODESET_SJIS, ZQ_CODESET_JIS, shift2jisx},
        {ZQ_CODESET_BIG5, ZQ_CODESET_EUCTW, big2euchx},
        {ZQ_CODESET_EUCTW, ZQ_CODESET_BIG5, euch2bigx},
    };
    for (const Pair &p : kPairs)
        if (p.from == from && p.to == to) return p.convert;
    return nullptr;
}

bool IsUnicode(int codeSet) {
    return (mbGetDescriptor(codeSet)->lingo & MB_LINGO_UNICODE) != 0;
}

bool NotConverted(int codeSet) {
    return (mbGetDescriptor(codeSet)->lingo & MB_LINGO_NOCONVERT) != 0;
}

// mbConvertedSizeBound and convertStrExtSized both consult this, so that the size bound follows
// the route the text really takes.
bool ViaShiftJis(int from, int to) {
    return (from == ZQ_CODESET_UTF8 && to == ZQ_CODESET_EUCJP) ||
           (from == ZQ_CODESET_EUCJP && to == ZQ_CODESET_UTF8);
}

// Every failure leaves an empty string behind instead of a partial text. The target must have at
// least one byte, which the entry points check before they get here.
int Fail(char *dst, int code) {
    dst[0] = '\0';
    return code;
}

int Copy(const char *src, size_t len, char *dst, size_t dstSize, size_t *dstLen) {
    // The terminator needs a place too: a text of 4 bytes fits in 5 but not in 4. Nothing is
    // truncated; a text that does not fit fails as a whole.
    if (len >= dstSize) return Fail(dst, ZQ_CONV_TOO_LONG);
    // memmove allows source and target to overlap, and the extra byte carries the terminator
    // along.
    memmove(dst, src, len + 1);
    *dstLen = len;
    return ZQ_CONV_OK;
}

// One ICU conversion between the two descriptors' converters, bounded by the target. Characters
// without a mapping become the target's substitution character (ICU's default callback).
int IcuConvert(const char *src, size_t len, int from, int to, char *dst, size_t dstSize,
               size_t *dstLen) {
    // A descriptor without a converter name has no ICU converter, so the pair is reported as
    // unsupported before anything is opened.
    const char *fromName = mbGetDescriptor(from)->cname;
    const char *toName = mbGetDescriptor(to)->cname;
    if (fromName == nullptr || toName == nullptr) return Fail(dst, ZQ_CONV_UNSUPPORTED);
    UErrorCode status = U_ZERO_ERROR;
    UConverter *source = ucnv_open(fromName, &status);
    // The second converter is opened only if the first succeeded, and both share one status, so a
    // single test below covers either failure.
    UConverter *target = U_FAILURE(status) ? nullptr : ucnv_open(toName, &status);
    int result = ZQ_CONV_OK;
    if (U_FAILURE(status)) {
        result = ZQ_CONV_UNSUPPORTED;
    } else {
        // Conversion may fill only dstSize - 1 bytes; the last one is held back for the terminator
        // stored after success.
        char *out = dst;
        const char *in = src;
        // The whole text in one call: with ICU's own pivot buffer the call must flush, which
        // also closes a stateful target's last escape sequence.
        ucnv_convertEx(target, source, &out, dst + dstSize - 1, &in, src + len, nullptr, nullptr,
                       nullptr, nullptr, true, true, &status);
        // Overflow has to be tested first, because U_FAILURE is true for it as well and would
        // report it as a failed conversion.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            result = ZQ_CONV_TOO_LONG;
        } else if (U_FAILURE(status)) {
            result = ZQ_CONV_FAILED;
        } else {
            *out = '\0';
            *dstLen = static_cast<size_t>(out - dst);
        }
    }
    // Reached on success and failure alike, so each converter that was opened is closed once. Fail
    // comes afterwards and wipes whatever part of the text had been written.
    if (target != nullptr) ucnv_close(target);
    if (source != nullptr) ucnv_close(source);
    return result == ZQ_CONV_OK ? result : Fail(dst, result);
}

int TableFree(Converter convert, const char *src, char *dst, size_t dstSize, size_t *dstLen) {
    // The converters read their source as unsigned bytes and never write to it.
    auto *in = reinterpret_cast<unsigned char *>(const_cast<char *>(src));
    auto *out = reinterpret_cast<unsigned char *>(dst);
    // A converter reports trouble just by returning NULL, which is passed on as "too long". It
    // returns no length, so that is measured from the terminated output.
    if (convert(in, out, dstSize) == nullptr) return Fail(dst, ZQ_CONV_TOO_LONG);
    *dstLen = strlen(dst);
    return ZQ_CONV_OK;
}

// The full-width digits and punctuation of a native code set and their ASCII replacements.
struct FullWidth {
    // Null marks the end of a table, since the tables are passed as bare pointers without a size.
    const char *mb;
    char ascii;
};

constexpr FullWidth kSjisNumbers[] = {
    {"\x82\x4F", '0'}, {"\x82\x50", '1'}, {"\x82\x51", '2'}, {"\x82\x52", '3'},
    {"\x82\x53", '4'}, {"\x82\x54", '5'}, {"\x82\x55", '6'}, {"\x82\x56", '7'},
    {"\x82\x57", '8'}, {"\x82\x58", '9'}, {"\x81\x44", '.'}, {"\x81\x42", '.'},
    {"\x81\x5E", '/'}, {"\x81\x45", '/'}, {"\x81\x46", ':'}, {nullptr, 0},
};
constexpr FullWidth kEucJpNumbers[] = {
    {"\xA3\xB0", '0'}, {"\xA3\xB1", '1'}, {"\xA3\xB2", '2'}, {"\xA3\xB3", '3'}, {"\xA3\xB4", '4'},
    {"\xA3\xB5", '5'}, {"\xA3\xB6", '6'}, {"\xA3\xB7", '7'}, {"\xA3\xB8", '8'}, {"\xA3\xB9", '9'},
    {"\xA1\xA5", '.'}, {"\x8E\xA1", '.'}, {"\xA1\xA3", '.'}, {"\xA1\xBF", '/'}, {"\xA1\xA7", ':'},
    {"\xA1\xA1", ' '}, {"\xA1\xCA", '('}, {"\xA1\xCB", ')'}, {nullptr, 0},
};
constexpr FullWidth kGbNumbers[] = {
    {"\xA3\xB0", '0'}, {"\xA3\xB1", '1'}, {"\xA3\xB2", '2'}, {"\xA3\xB3", '3'},
    {"\xA3\xB4", '4'}, {"\xA3\xB5", '5'}, {"\xA3\xB6", '6'}, {"\xA3\xB7", '7'},
    {"\xA3\xB8", '8'}, {"\xA3\xB9", '9'}, {"\xA3\xBA", ':'}, {"\xA3\xAF", '/'},
    {"\xA3\xA8", '('}, {"\xA3\xA9", ')'}, {"\xA3\xAE", '.'}, {nullptr, 0},
};
// Rows common to the Big5 and EUC-TW tables. The list carries no end row, so that a table can add
// its own rows before closing itself.
#define ZQ_BIG5_NUMBERS                                                                            \
    {"\xA2\xAF", '0'}, {"\xA2\xB0", '1'}, {"\xA2\xB1", '2'}, {"\xA2\xB2", '3'}, {"\xA2\xB3", '4'}, \
        {"\xA2\xB4", '5'}, {"\xA2\xB5", '6'}, {"\xA2\xB6", '7'}, {"\xA2\xB7", '8'},                \
        {"\xA2\xB8", '9'}, {"\xA1\x52", ':'}, {"\xA2\x41", '/'}, {"\xA1\x5D", '('},                \
        {"\xA1\x5E", ')'}, {                                                                       \
        "\xA1\x4F", '.'                                                                            \
    }
constexpr FullWidth kBig5Numbers[] = {ZQ_BIG5_NUMBERS, {nullptr, 0}};
constexpr FullWidth kEucTwNumbers[] = {
    ZQ_BIG5_NUMBERS, {"\xA1\xA5", '.'}, {"\xA1\xA8", ':'}, {nullptr, 0}};
#undef ZQ_BIG5_NUMBERS
// Each sequence here is three bytes long and becomes one, so folded text can only shrink.
constexpr FullWidth kUtf8Numbers[] = {
    {"\xE3\x80\x80", ' '}, {"\xE3\x80\x82", '.'}, {"\xE3\x83\xBB", '/'}, {"\xEF\xB9\x92", '.'},
    {"\xEF\xB9\x95", ':'}, {"\xEF\xBC\x88", '('}, {"\xEF\xBC\x89", ')'}, {"\xEF\xBC\x8E", '.'},
    {"\xEF\xBC\x8F", '/'}, {"\xEF\xBC\x90", '0'}, {"\xEF\xBC\x91", '1'}, {"\xEF\xBC\x92", '2'},
    {"\xEF\xBC\x93", '3'}, {"\xEF\xBC\x94", '4'}, {"\xEF\xBC\x95", '5'}, {"\xEF\xBC\x96", '6'},
    {"\xEF\xBC\x97", '7'}, {"\xEF\xBC\x98", '8'}, {"\xEF\xBC\x99", '9'}, {"\xEF\xBC\x9A", ':'},
    {nullptr, 0},
};

// A null result means that the code set has no full-width forms to fold, and the caller then
// copies the text unchanged.
const FullWidth *NumberTable(int nativeCodeSet) {
    switch (nativeCodeSet) {
        case ZQ_CODESET_SJIS:
            return kSjisNumbers;
        case ZQ_CODESET_EUCJP:
            return kEucJpNumbers;
        case ZQ_CODESET_GB2312:
        case ZQ_CODESET_KSC92:
            return kGbNumbers;
        case ZQ_CODESET_BIG5:
            return kBig5Numbers;
        case ZQ_CODESET_EUCTW:
            return kEucTwNumbers;
        case ZQ_CODESET_UTF8:
            return kUtf8Numbers;
        default:
            return nullptr;
    }
}

char *ConvertOrNull(const char *src, int from, char *dst, int to) {
    if (src == nullptr || dst == nullptr) return nullptr;
    return convertStrExt(src, from, dst, to);
}

}  // namespace

extern "C" {

// Worst-case size in bytes, terminator included, for storage that convertStrExtSized is to fill.
// Its branches mirror the dispatch there and must change with it. For 10 source bytes: 11 for the
// same code set, 81 from Shift-JIS to JIS and 31 from UTF-8 to EUC-JP.
size_t mbConvertedSizeBound(int fromCodeSet, int toCodeSet, size_t srcLen) {
    int from = CheckedId(fromCodeSet), to = CheckedId(toCodeSet);
    if (from == to) return Scaled(srcLen, 1, 1);
    // The pair that goes through Shift-JIS is left out and takes the factor 3 at the end, although
    // it has a Unicode side.
    if ((IsUnicode(from) || IsUnicode(to)) && !ViaShiftJis(from, to)) {
        // ICU: a stateful target may switch modes around every character; otherwise no
        // character or substitution takes more than four bytes per source byte.
        if (mbGetDescriptor(to)->lingo & MB_LINGO_STATEFUL) return Scaled(srcLen, 8, 16);
        return Scaled(srcLen, 4, 16);
    }
    // JIS output: a one-byte half-width katakana becomes ESC $ B, a pair and ESC ( J.
    if (to == ZQ_CODESET_JIS) return Scaled(srcLen, 8, 1);
    return Scaled(srcLen, 3, 1);
}

// Picks the route for a pair; the first test that fits wins. Except where there is no target
// storage, a failure leaves the target empty, and dstLen is 0 unless the conversion succeeds. The
// length excludes the terminator.
int convertStrExtSized(const char *srcStr, int fromCodeSet, char *dstStr, size_t dstSize,
                       int toCodeSet, size_t *dstLen) {
    // Gives the helpers a valid place to store the length when the caller does not want it.
    size_t unused = 0;
    if (dstLen == nullptr) dstLen = &unused;
    *dstLen = 0;
    // With no storage not even an empty string can be written, so this check must precede each use
    // of Fail.
    if (dstStr == nullptr || dstSize == 0) return ZQ_CONV_BAD_ARGUMENT;
    if (srcStr == nullptr) return Fail(dstStr, ZQ_CONV_BAD_ARGUMENT);
    const int from = CheckedId(fromCodeSet), to = CheckedId(toCodeSet);
    const size_t len = strlen(srcStr);
    // Comes before the NotConverted test, so a code set that cannot be converted can still be
    // copied to itself.
    if (from == to) return Copy(srcStr, len, dstStr, dstSize, dstLen);
    if (NotConverted(from) || NotConverted(to)) return Fail(dstStr, ZQ_CONV_UNSUPPORTED);
    // Must precede the Unicode test, which would claim any pair with a Unicode side. The helper
    // calls back into this function, but with Shift-JIS on one side each time, so ViaShiftJis is
    // false there and the recursion stops.
    if (ViaShiftJis(from, to)) return convertStrViaSJIS(srcStr, from, dstStr, dstSize, to, dstLen);
    if (IsUnicode(from) || IsUnicode(to))
        return IcuConvert(srcStr, len, from, to, dstStr, dstSize, dstLen);
    if (Converter convert = TableFreeConverter(from, to))
        return TableFree(convert, srcStr, dstStr, dstSize, dstLen);
    // Every other pair, the single-byte pairs among them, travels unchanged.
    return Copy(srcStr, len, dstStr, dstSize, dstLen);
}

// Takes no size, so the caller must provide three times the source length plus one: 31 bytes for a
// text of 10. Output that would need more yields NULL and an empty target.
char *convertStrExt(const char *srcStr, int fromCodeSet, char *dstStr, int toCodeSet) {
    if (srcStr == nullptr || dstStr == nullptr) return nullptr;
    size_t size = Scaled(strlen(srcStr), 3, 1);
    if (convertStrExtSized(srcStr, fromCodeSet, dstStr, size, toCodeSet, nullptr) != ZQ_CONV_OK)
        return nullptr;
    return dstStr;
}

char *convertStrExtWithNames(const char *srcStr, const char *fromCodeSetStr, char *dstStr,
                             const char *toCodeSetStr) {
    if (fromCodeSetStr == nullptr || toCodeSetStr == nullptr) return nullptr;
    // Unknown names do not fail: mbGetCodeSet turns them into 0, so two unrecognised names amount
    // to a plain copy.
    return convertStrExt(srcStr, mbGetCodeSet(fromCodeSetStr), dstStr, mbGetCodeSet(toCodeSetStr));
}

// Converts in pieces, each through Shift-JIS and on to the target code set, appending as it goes.
// An empty source skips the loop and succeeds with length 0.
int convertStrViaSJIS(const char *srcStr, int fromCodeSet, char *dstStr, size_t dstSize,
                      int toCodeSet, size_t *dstLen) {
    size_t unused = 0;
    if (dstLen == nullptr) dstLen = &unused;
    *dstLen = 0;
    if (dstStr == nullptr || dstSize == 0) return ZQ_CONV_BAD_ARGUMENT;
    if (srcStr == nullptr) return Fail(dstStr, ZQ_CONV_BAD_ARGUMENT);
    const Mbutilx *d = mbGetDescriptor(fromCodeSet);
    char piece[kPiece];
    char sjis[2 * kPiece];  // a substituted invalid byte may take two bytes
    size_t written = 0;
    dstStr[0] = '\0';
    for (const char *p = srcStr; *p != '\0';) {
        // A rest of up to 4095 bytes fits with its terminator and goes as one piece. Reaching 4096
        // means there may be more, and the piece must then be cut.
        size_t take = strnlen(p, kPiece);
        if (take == kPiece) {
            size_t chars = 0;
            // Finds how many whole characters fit in 4095 bytes, so that a multibyte character is
            // not split between two pieces and garbled in both.
            mbxnbc(d, p, kPiece - 1, MB_NO_LIMIT, &take, &chars);
            // An invalid character goes on alone, to be substituted like any other, rather
            // than ending the text there.
            if (take == 0) take = 1;
        }
        memcpy(piece, p, take);
        piece[take] = '\0';
        size_t n = 0;
        int rc = convertStrExtSized(piece, fromCodeSet, sjis, sizeof sjis, ZQ_CODESET_SJIS, &n);
        // The second leg writes behind the earlier pieces, over their terminator, with only the
        // remaining space as its limit. It also replaces n, the Shift-JIS length, by the number of
        // bytes added to the target.
        if (rc == ZQ_CONV_OK)
            rc = convertStrExtSized(sjis, ZQ_CODESET_SJIS, dstStr + written, dstSize - written,
                                    toCodeSet, &n);
        // Clears the whole target, earlier pieces included, so no caller sees half a text.
        if (rc != ZQ_CONV_OK) return Fail(dstStr, rc);
        written += n;
        // take is at least 1 here, because the text has not ended and an invalid character was
        // raised from 0 to 1; the loop therefore advances each time.
        p += take;
    }
    *dstLen = written;
    return ZQ_CONV_OK;
}

// Measures by really converting into scratch storage and discarding the text. If that conversion
// fails, len stays 0 and 0 is returned. Results are capped at INT32_MAX to fit the return type.
int GetLengthInAnotherCodeset(int currentCodeset, int otherCodeset, const char *str) {
    if (str == nullptr) return 0;
    size_t size = mbConvertedSizeBound(currentCodeset, otherCodeset, strlen(str));
    auto *scratch = static_cast<char *>(malloc(size));
    // Without scratch storage the worst case stands in for the length, so that length checks
    // built on it err on the safe side.
    if (scratch == nullptr) return static_cast<int>(std::min<size_t>(size - 1, INT32_MAX));
    size_t len = 0;
    convertStrExtSized(str, currentCodeset, scratch, size, otherCodeset, &len);
    free(scratch);
    return static_cast<int>(std::min<size_t>(len, INT32_MAX));
}

int MaxStringLengthOnWinAndUnix(const char *string) {
    if (string == nullptr) return 0;
    size_t len = strlen(string);
    // Half-width katakana takes one byte in Shift-JIS but two in EUC-JP, so the same text may be
    // longer on the other side; the larger figure is kept.
    if (mbGetNativeCodeSet() == ZQ_CODESET_SJIS)
        len = std::max<size_t>(
            len, eucLength(reinterpret_cast<unsigned char *>(const_cast<char *>(string))));
    return static_cast<int>(std::min<size_t>(len, INT32_MAX));
}

int mbImportStrLen(int lenEncoding, const char *str) {
    if (str == nullptr) return 0;
    const int native = mbGetNativeCodeSet();
    if (native != ZQ_CODESET_UTF8 && lenEncoding != ZQ_CODESET_UTF8)
        return MaxStringLengthOnWinAndUnix(str);
    // At least one side is UTF-8 by now, so equality means both are and the bytes can be counted
    // directly.
    if (native == lenEncoding) return static_cast<int>(strlen(str));
    // Shift-JIS is measured as EUC-JP, the longer of the two for half-width katakana, in line with
    // MaxStringLengthOnWinAndUnix.
    int measured = lenEncoding == ZQ_CODESET_SJIS ? ZQ_CODESET_EUCJP : lenEncoding;
    return GetLengthInAnotherCodeset(native, measured, str);
}

// Converts only when exactly one side is UTF-8. With both or neither, the length is the plain byte
// count; unlike mbImportStrLen, no EUC-JP length is considered for a Shift-JIS native code set.
int mbExportStrLen(int clientCodeset, const char *str) {
    if (str == nullptr) return 0;
    const int native = mbGetNativeCodeSet();
    if (native == ZQ_CODESET_UTF8 && clientCodeset != ZQ_CODESET_UTF8) {
        int measured = clientCodeset == ZQ_CODESET_SJIS ? ZQ_CODESET_EUCJP : clientCodeset;
        return GetLengthInAnotherCodeset(ZQ_CODESET_UTF8, measured, str);
    }
    if (native != ZQ_CODESET_UTF8 && clientCodeset == ZQ_CODESET_UTF8)
        return GetLengthInAnotherCodeset(native, ZQ_CODESET_UTF8, str);
    return static_cast<int>(strlen(str));
}

ZQBoolean IsConversionSupport(int fromCode, int toCode) {
    // Ids are checked here instead of through CheckedId, so an unknown id is answered with FALSE
    // rather than treated as the default code set.
    if (static_cast<unsigned>(fromCode) >= ZQ_CODESET_COUNT ||
        static_cast<unsigned>(toCode) >= ZQ_CODESET_COUNT)
        return FALSE;
    unsigned a = mbGetDescriptor(fromCode)->lingo, b = mbGetDescriptor(toCode)->lingo;
    if ((a | b) & MB_LINGO_NOCONVERT) return FALSE;
    if ((a | b) & MB_LINGO_UNICODE) return TRUE;
    constexpr unsigned kFamilies = MB_LINGO_JAPANESE | MB_LINGO_CHINESE | MB_LINGO_KOREAN |
                                   MB_LINGO_CYRILLIC | MB_LINGO_STATEFUL;
    // Without Unicode, both sides must share at least one family bit. FALSE does not mean that
    // convertStrExtSized would fail: it copies pairs it has no converter for.
    return (a & b & kFamilies) ? TRUE : FALSE;
}

char *UnixCodingToWindowsCodingExt(const char *fromString, char *toString) {
    if (fromString == nullptr || toString == nullptr) return nullptr;
    int native = mbGetNativeCodeSet();
    // Both Japanese native code sets lead to the same fixed direction, EUC-JP to Shift-JIS; the
    // native one only decides whether to convert at all. The target must have the room
    // convertStrExt assumes, three times the length plus one.
    if (native == ZQ_CODESET_EUCJP || native == ZQ_CODESET_SJIS)
        return ConvertOrNull(fromString, ZQ_CODESET_EUCJP, toString, ZQ_CODESET_SJIS);
    memmove(toString, fromString, strlen(fromString) + 1);
    return toString;
}

char *WindowsCodingToUnixCodingExt(const char *fromString, char *toString) {
    if (fromString == nullptr || toString == nullptr) return nullptr;
    int native = mbGetNativeCodeSet();
    // The mirror image of UnixCodingToWindowsCodingExt, with the same demand on the target; other
    // native code sets get a plain copy.
    if (native == ZQ_CODESET_EUCJP || native == ZQ_CODESET_SJIS)
        return ConvertOrNull(fromString, ZQ_CODESET_SJIS, toString, ZQ_CODESET_EUCJP);
    memmove(toString, fromString, strlen(fromString) + 1);
    return toString;
}

// Walks the text by character, replacing those found in the native table and copying the rest.
// Each path returns 0, so the result says nothing about what was folded. Output is no longer than
// input, so outStr may be the same buffer as inStr.
int ConvertMBNumberToSBNumber(const char *inStr, char *outStr) {
    if (inStr == nullptr || outStr == nullptr) return 0;
    const int native = mbGetNativeCodeSet();
    const FullWidth *table = NumberTable(native);
    if (table == nullptr) {
        memmove(outStr, inStr, strlen(inStr) + 1);
        return 0;
    }
    const Mbutilx *d = mbGetDescriptor(native);
    const char *p = inStr;
    char *out = outStr;
    for (;;) {
        int k = d->mblen(p, d->ncmax);
        // A length of zero or less ends the walk, and the output is terminated at that point.
        if (k <= 0) break;
        const FullWidth *hit = nullptr;
        // Table entries are two or three bytes long, so a single-byte character cannot match and
        // skips the search.
        if (k > 1) {
            for (const FullWidth *e = table; e->mb != nullptr && hit == nullptr; ++e)
                if (strlen(e->mb) == static_cast<size_t>(k) && memcmp(e->mb, p, k) == 0) hit = e;
        }
        if (hit != nullptr) {
            *out++ = hit->ascii;
        } else {
            // When folding in place, out lags behind p after the first replacement and the two
            // ranges may overlap, which memcpy would not allow.
            memmove(out, p, static_cast<size_t>(k));
            out += k;
        }
        p += k;
    }
    *out = '\0';
    return 0;
}

// Adds up the byte values of the text, in its EUC-JP form when the process is multibyte; "AB"
// gives 65 + 66 = 131. Null and empty texts give 0, and failed scratch storage gives -1.
ZQLong32 AccumulateAsciiForStr(const char *str) {
    if (str == nullptr || *str == '\0') return 0;
    const char *text = str;
    char *scratch = nullptr;
    if (mbIAmMultiByte()) {
        const int from = mbGetLocaleCodeSet();
        size_t size = mbConvertedSizeBound(from, ZQ_CODESET_EUCJP, strlen(str));
        scratch = static_cast<char *>(malloc(size));
        if (scratch == nullptr) return -1;
        // A text that cannot be converted is summed as it stands.
        if (convertStrExtSized(str, from, scratch, size, ZQ_CODESET_EUCJP, nullptr) == ZQ_CONV_OK)
            text = scratch;
    }
    ZQLong32 sum = 0;
    // Read as unsigned, so a byte of 0x80 or more adds 128 to 255 instead of a negative number.
    // The sum is formed in uint32_t because unsigned arithmetic wraps, whereas signed overflow is
    // undefined.
    for (const auto *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p)
        sum = static_cast<ZQLong32>(static_cast<uint32_t>(sum) + *p);
    // Must wait until the loop is done, as text may point into scratch. In the single-byte case
    // scratch is null, which free accepts.
    free(scratch);
    return sum;
}

}  // extern "C"
