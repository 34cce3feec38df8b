// Conversion between code sets, checked against ICU's uconv tool and Python's codecs run from the
// test: the ICU pairs, the table-free Japanese and Chinese converters, the conversion through
// Shift-JIS in pieces, the refusals that are reported, and the bounds of every target.
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "reference_tools.h"
#include <unicode/ucnv.h>

#include "text/codeset.h"

namespace {

using reftools::Uconv;

struct Result {
    int rc;
    std::string text;
};

// Converts into a target of exactly the real worst-case size.
Result Convert(const std::string &src, int from, int to) {
    std::vector<char> dst(mbConvertedSizeBound(from, to, src.size()));
    size_t len = 0;
    int rc = convertStrExtSized(src.c_str(), from, dst.data(), dst.size(), to, &len);
    EXPECT_EQ(strlen(dst.data()), len);
    return {rc, std::string(dst.data(), len)};
}

// Converts with convertStrExt into a heap target of exactly three times the length plus one, so
// that the sanitizer build catches any write past it.
Result ConvertExt(const std::string &src, int from, int to) {
    std::vector<char> dst(3 * src.size() + 1, 'x');
    char *r = convertStrExt(src.c_str(), from, dst.data(), to);
    return {r == dst.data() ? ZQ_CONV_OK : -1, std::string(dst.data())};
}

const std::string kWestern = "Gr\u00fc\u00dfe, caf\u00e9 \u2014 5 \u20ac \u2030 \u00ff";
const std::string kLatin2 = "\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl";
const std::string kCyrillic =
    "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! "
    "\u0401\u043b\u043a\u0430 \u2116 5";
const std::string kGreek =
    "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5";
const std::string kJapanese =
    "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3001"
    "\u30ab\u30bf\u30ab\u30ca ABC 123";
const std::string kHalfWidth = "\uff76\uff80\uff76\uff85 x";  // half-width katakana
const std::string kTraditional =
    "\u4e2d\u6587\u6e2c\u8a66\u8cc7\u6599\uff0c\u7e41\u9ad4\u5b57\u3002";
const std::string kSimplified = "\u4e2d\u6587\u6d4b\u8bd5 abc";
const std::string kKorean = "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8";
const std::string kThai = "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22";

struct IcuCase {
    const std::string *text;
    int codeSet;
    const char *uconvName;
};

TEST(ConvertIcu, Utf8BothWaysMatchesUconv) {
    ASSERT_TRUE(reftools::ToolsAvailable());
    const IcuCase cases[] = {
        {&kWestern, 0, "windows-1252"},   {&kLatin2, 14, "iso-8859-2"},
        {&kLatin2, 23, "windows-1250"},   {&kCyrillic, 17, "iso-8859-5"},
        {&kCyrillic, 24, "windows-1251"}, {&kGreek, 19, "iso-8859-7"},
        {&kThai, 40, "windows-874"},      {&kJapanese, 5, "Shift_JIS"},
        {&kHalfWidth, 5, "Shift_JIS"},    {&kJapanese, 4, "EUC-JP"},
        {&kHalfWidth, 4, "EUC-JP"},       {&kJapanese, 3, "ISO-2022-JP"},
        {&kTraditional, 9, "Big5"},       {&kTraditional, 10, "EUC-TW"},
        {&kSimplified, 7, "gb2312"},      {&kKorean, 13, "EUC-KR"},
        {&kWestern, 0, "windows-1252"},
    };
    for (const IcuCase &c : cases) {
        SCOPED_TRACE(c.uconvName);
        std::string expected = Uconv(*c.text, "UTF-8", c.uconvName);
        ASSERT_FALSE(expected.empty());
        Result out = ConvertExt(*c.text, ZQ_CODESET_UTF8, c.codeSet);
        EXPECT_EQ(out.rc, ZQ_CONV_OK);
        EXPECT_EQ(out.text, expected);
        Result back = ConvertExt(expected, c.codeSet, ZQ_CODESET_UTF8);
        EXPECT_EQ(back.rc, ZQ_CONV_OK);
        EXPECT_EQ(back.text, Uconv(expected, c.uconvName, "UTF-8"));
    }
}

TEST(ConvertIcu, UnmappableCharactersAreSubstituted) {
    std::string text = "a\u65e5b";
    Result out = ConvertExt(text, ZQ_CODESET_UTF8, 0);
    EXPECT_EQ(out.rc, ZQ_CONV_OK);
    EXPECT_EQ(out.text, Uconv(text, "UTF-8", "windows-1252"));
    EXPECT_EQ(out.text.size(), 3u);
}

TEST(ConvertIcu, EveryDescriptorNameOpensInIcu) {
    for (int id = 0; id < ZQ_CODESET_COUNT; ++id) {
        const char *name = mbGetDescriptor(id)->cname;
        if (name == nullptr) continue;
        UErrorCode status = U_ZERO_ERROR;
        UConverter *c = ucnv_open(name, &status);
        EXPECT_FALSE(U_FAILURE(status)) << id << " " << name;
        ucnv_close(c);
    }
}

TEST(ConvertViaShiftJis, LongTextGoesInPiecesWithoutSplittingCharacters) {
    std::string text;
    while (text.size() < 10000) text += "\u304b\u306a\u6f22\u5b57AB\uff76";
    // 10,000 bytes and more: three pieces of at most 4095 bytes.
    std::string expected = Uconv(text, "UTF-8", "EUC-JP");
    ASSERT_FALSE(expected.empty());
    Result out = ConvertExt(text, ZQ_CODESET_UTF8, ZQ_CODESET_EUCJP);
    EXPECT_EQ(out.rc, ZQ_CONV_OK);
    EXPECT_EQ(out.text, expected);
    Result back = ConvertExt(expected, ZQ_CODESET_EUCJP, ZQ_CODESET_UTF8);
    EXPECT_EQ(back.text, text);
}

TEST(ConvertTableFree, JapanesePairsMatchUconv) {
    const std::string texts[] = {kJapanese, kHalfWidth + kJapanese};
    for (const std::string &text : texts) {
        std::string sjis = Uconv(text, "UTF-8", "Shift_JIS");
        std::string euc = Uconv(text, "UTF-8", "EUC-JP");
        EXPECT_EQ(Convert(sjis, ZQ_CODESET_SJIS, ZQ_CODESET_EUCJP).text, euc);
        EXPECT_EQ(Convert(euc, ZQ_CODESET_EUCJP, ZQ_CODESET_SJIS).text, sjis);
    }
    // JIS: ICU reads back what the converters write (two-byte mode ends with ESC ( J, and
    // half-width katakana become full-width, as JIS X 0208 has them).
    std::string fullWidth = Uconv(kJapanese, "UTF-8", "Shift_JIS");
    for (int from : {ZQ_CODESET_SJIS, ZQ_CODESET_EUCJP}) {
        std::string src = from == ZQ_CODESET_SJIS ? fullWidth : Uconv(kJapanese, "UTF-8", "EUC-JP");
        Result jis = Convert(src, from, ZQ_CODESET_JIS);
        EXPECT_EQ(Uconv(jis.text, "ISO-2022-JP", "UTF-8"), kJapanese);
        // And what ICU writes, the converters read.
        std::string icuJis = Uconv(kJapanese, "UTF-8", "ISO-2022-JP");
        EXPECT_EQ(Convert(icuJis, ZQ_CODESET_JIS, from).text, src);
    }
    std::string kana = Uconv("\uff76\uff9e", "UTF-8", "Shift_JIS");  // KA, voiced mark
    Result jis = Convert(kana, ZQ_CODESET_SJIS, ZQ_CODESET_JIS);
    EXPECT_EQ(Uconv(jis.text, "ISO-2022-JP", "UTF-8"), "\u30ab\u309b");  // not GA
}

TEST(ConvertTableFree, JisEscapesAndLineEnds) {
    // The library's own JIS form: ESC $ B into two-byte mode, ESC ( J out of it.
    EXPECT_EQ(Convert("\x88\x9F"
                      "A",
                      ZQ_CODESET_SJIS, ZQ_CODESET_JIS)
                  .text,
              "\x1B$B\x30\x21\x1B(JA");
    EXPECT_EQ(Convert("\x88\x9F", ZQ_CODESET_SJIS, ZQ_CODESET_JIS).text, "\x1B$B\x30\x21\x1B(J");
    // A line feed inside two-byte input ends two-byte mode without an escape sequence.
    std::string sjis = Convert("\x1B$B\x30\x21\n\x30\x21", ZQ_CODESET_JIS, ZQ_CODESET_SJIS).text;
    EXPECT_EQ(sjis, "\x88\x9F\n\x30\x21");
    EXPECT_EQ(Convert("\xB1", ZQ_CODESET_SJIS, ZQ_CODESET_EUCJP).text, "\x8E\xB1");
    EXPECT_EQ(Convert("\x8E\xB1", ZQ_CODESET_EUCJP, ZQ_CODESET_SJIS).text, "\xB1");
    // A lead byte cut off by the end reads nothing beyond the terminator.
    EXPECT_EQ(Convert("a\x88", ZQ_CODESET_SJIS, ZQ_CODESET_EUCJP).text, "a\x88");
    EXPECT_EQ(Convert("\x1B$B\x30", ZQ_CODESET_JIS, ZQ_CODESET_EUCJP).text, "");
}

TEST(ConvertTableFree, Big5AndEucTwMatchUconv) {
    std::string big5 = Uconv(kTraditional, "UTF-8", "Big5");
    std::string euctw = Uconv(kTraditional, "UTF-8", "EUC-TW");
    EXPECT_EQ(Convert(big5, ZQ_CODESET_BIG5, ZQ_CODESET_EUCTW).text, euctw);
    EXPECT_EQ(Convert(euctw, ZQ_CODESET_EUCTW, ZQ_CODESET_BIG5).text, big5);
    // Range ends, single-code rows and a plane-2 character, each read back by ICU.
    for (const char *code : {"\xA1\xF5", "\xA1\xF6", "\xA1\xF7", "\xC9\x40", "\xF9\xD5"}) {
        SCOPED_TRACE(code);
        Result tw = Convert(code, ZQ_CODESET_BIG5, ZQ_CODESET_EUCTW);
        EXPECT_EQ(Uconv(tw.text, "EUC-TW", "UTF-8"), Uconv(code, "Big5", "UTF-8"));
        EXPECT_EQ(Convert(tw.text, ZQ_CODESET_EUCTW, ZQ_CODESET_BIG5).text, code);
    }
    EXPECT_EQ(Convert("\xC9\x40", ZQ_CODESET_BIG5, ZQ_CODESET_EUCTW).text, "\x8E\xA2\xA1\xA1");
    EXPECT_EQ(Convert("\x8E\xA2\xA1\x20x", ZQ_CODESET_EUCTW, ZQ_CODESET_BIG5).text, "??x");
    EXPECT_EQ(Convert("\x8E\xA2\xA1", ZQ_CODESET_EUCTW, ZQ_CODESET_BIG5).text, "??");
    unsigned char cns[2];
    EXPECT_EQ(Big5ToCnsCodeConvert(
                  reinterpret_cast<unsigned char *>(const_cast<char *>("\xA1\xF5")), cns),
              0);
    EXPECT_EQ(
        Big5ToCnsCodeConvert(reinterpret_cast<unsigned char *>(const_cast<char *>("\x41")), cns),
        -1);
}

// Python's view of a single-byte map: for each byte 1..255 its counterpart, or NUL where the
// target lacks the character.
std::string PyByteMap(const char *from, const char *to) {
    return reftools::RunCapture(std::string("python3 -c \"import sys\n"
                                            "def m(b):\n"
                                            "  try: return bytes([b]).decode('") +
                                from + "').encode('" + to +
                                "')\n"
                                "  except Exception: return b'\\\\0'\n"
                                "sys.stdout.buffer.write(b''.join(m(b) for b in range(1,256)))\"");
}

TEST(ConvertTableFree, CyrillicAndCentralEuropeanMapsMatchPython) {
    struct Map {
        unsigned char *(*convert)(unsigned char *, unsigned char *, size_t);
        const char *from, *to;
    };
    const Map maps[] = {{c8859_5To1251x, "iso8859_5", "cp1251"},
                        {c1251To8859_5x, "cp1251", "iso8859_5"},
                        {c8859_2To1250x, "iso8859_2", "cp1250"},
                        {c1250To8859_2x, "cp1250", "iso8859_2"}};
    for (const Map &m : maps) {
        SCOPED_TRACE(m.from);
        std::string ref = PyByteMap(m.from, m.to);
        ASSERT_EQ(ref.size(), 255u);
        unsigned char in[256], out[256];
        for (unsigned b = 1; b < 256; ++b) in[b - 1] = static_cast<unsigned char>(b);
        in[255] = 0;
        ASSERT_NE(m.convert(in, out, sizeof out), nullptr);
        for (unsigned b = 1; b < 256; ++b) {
            auto expected = static_cast<unsigned char>(ref[b - 1]);
            if (b < 0x80) {
                EXPECT_EQ(out[b - 1], b);  // control bytes, tabs and line ends survive
            } else if (b >= 0xA0) {
                // Every character both sets have maps as published; one the target lacks
                // becomes a question mark.
                EXPECT_EQ(out[b - 1], expected == 0 ? '?' : expected) << b;
            } else if (expected != 0) {
                EXPECT_EQ(out[b - 1], expected) << b;
            }
        }
    }
}

TEST(ConvertRules, CopiesRefusalsAndUtf16) {
    // A single-byte pair travels unchanged; UTF-8 to ISO 8859-2 goes through ICU.
    std::string bytes = "\xE8\xB9\xA9 plain";
    EXPECT_EQ(ConvertExt(bytes, 0, 14).text, bytes);
    EXPECT_EQ(ConvertExt(kLatin2, ZQ_CODESET_UTF8, 14).text, Uconv(kLatin2, "UTF-8", "iso-8859-2"));
    // The same id copies, UTF-16 too.
    EXPECT_EQ(ConvertExt("abc", 64, 64).text, "abc");
    // Anything to or from UTF-16 is refused and reported, with an empty target.
    for (auto [from, to] : {std::pair{65, 64}, {64, 65}, {0, 64}}) {
        std::vector<char> dst(16, 'x');
        EXPECT_EQ(convertStrExt("abc", from, dst.data(), to), nullptr);
        EXPECT_EQ(dst[0], '\0');
        EXPECT_EQ(convertStrExtSized("abc", from, dst.data(), dst.size(), to, nullptr),
                  ZQ_CONV_UNSUPPORTED);
    }
    EXPECT_EQ(convertStrExtWithNames("abc", nullptr, nullptr, "UTF-8"), nullptr);
    char dst[16];
    EXPECT_STREQ(convertStrExtWithNames("caf\xC3\xA9", "UTF-8", dst, "WESTERN"), "caf\xE9");
    EXPECT_EQ(convertStrExtSized(nullptr, 0, dst, sizeof dst, 65, nullptr), ZQ_CONV_BAD_ARGUMENT);
}

TEST(ConvertBounds, JisNeverWritesPastItsTarget) {
    // Half-width katakana between ASCII letters: each needs ESC $ B, a pair and ESC ( J, far
    // more than three times its length.
    std::string sjis;
    for (int i = 0; i < 50; ++i)
        sjis +=
            "\xB1"
            "a";
    Result ext = ConvertExt(sjis, ZQ_CODESET_SJIS, ZQ_CODESET_JIS);
    EXPECT_EQ(ext.rc, -1);
    EXPECT_EQ(ext.text, "");
    std::vector<char> small(3 * sjis.size() + 1 + 64, 'g');
    EXPECT_EQ(convertStrExtSized(sjis.c_str(), ZQ_CODESET_SJIS, small.data(), 3 * sjis.size() + 1,
                                 ZQ_CODESET_JIS, nullptr),
              ZQ_CONV_TOO_LONG);
    for (size_t i = 3 * sjis.size() + 1; i < small.size(); ++i) ASSERT_EQ(small[i], 'g');
    // Sized by the real worst case, it fits and ICU reads it back.
    Result ok = Convert(sjis, ZQ_CODESET_SJIS, ZQ_CODESET_JIS);
    EXPECT_EQ(ok.rc, ZQ_CONV_OK);
    EXPECT_EQ(ok.text.size(), 50u * 9 + 0);
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "\u30a2a";
    EXPECT_EQ(Uconv(ok.text, "ISO-2022-JP", "UTF-8"), expected);
    // One katakana alone is the worst case: eight bytes from one.
    EXPECT_EQ(Convert("\xB1", ZQ_CODESET_SJIS, ZQ_CODESET_JIS).text.size(), 8u);
    const std::string euc = "\x8E\xB1";  // eight bytes from two
    EXPECT_EQ(ConvertExt(euc, ZQ_CODESET_EUCJP, ZQ_CODESET_JIS).rc, -1);
    EXPECT_EQ(Convert(euc, ZQ_CODESET_EUCJP, ZQ_CODESET_JIS).rc, ZQ_CONV_OK);
    // ICU targets are bounded the same way.
    std::vector<char> tiny(4, 'g');
    EXPECT_EQ(convertStrExtSized("\xE6\x97\xA5\xE6\x97\xA5", ZQ_CODESET_UTF8, tiny.data(), 3,
                                 ZQ_CODESET_SJIS, nullptr),
              ZQ_CONV_TOO_LONG);
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(tiny[3], 'g');
}

TEST(ConvertHelpers, MeasuresAndSupport) {
    EXPECT_EQ(GetLengthInAnotherCodeset(65, 5, "\xE6\x97\xA5\xE6\x9C\xAC"), 4);
    EXPECT_EQ(GetLengthInAnotherCodeset(5, 65, "\xB1"), 3);
    EXPECT_EQ(GetLengthInAnotherCodeset(5, 3, "\xB1"), 8);
    {
        NativeCodeSet native(ZQ_CODESET_SJIS);
        EXPECT_EQ(MaxStringLengthOnWinAndUnix("\xB1\xB2"
                                              "a"),
                  5);
        EXPECT_EQ(mbImportStrLen(ZQ_CODESET_UTF8, "\xB1"), 3);
        EXPECT_EQ(mbExportStrLen(ZQ_CODESET_UTF8, "\x88\x9F"), 3);
    }
    {
        NativeCodeSet native(ZQ_CODESET_UTF8);
        EXPECT_EQ(mbImportStrLen(ZQ_CODESET_SJIS, "\xEF\xBD\xB1"), 2);  // measured as EUC-JP
        EXPECT_EQ(mbExportStrLen(ZQ_CODESET_UTF8, "\xEF\xBD\xB1"), 3);
        EXPECT_EQ(mbExportStrLen(0, "caf\xC3\xA9"), 4);
    }
    EXPECT_EQ(MaxStringLengthOnWinAndUnix(nullptr), 0);
    struct Support {
        int from, to;
        ZQBoolean expected;
    };
    const Support support[] = {{0, 65, TRUE}, {64, 65, FALSE}, {4, 5, TRUE},   {3, 5, TRUE},
                               {9, 10, TRUE}, {17, 24, TRUE},  {0, 14, FALSE}, {0, 0, FALSE},
                               {5, 9, FALSE}, {-1, 65, FALSE}, {66, 0, FALSE}, {11, 13, TRUE}};
    for (const Support &s : support)
        EXPECT_EQ(IsConversionSupport(s.from, s.to), s.expected) << s.from << "->" << s.to;
}

TEST(ConvertHelpers, FullWidthNumbersAndByteSum) {
    char out[64];
    {
        NativeCodeSet native(ZQ_CODESET_SJIS);
        ConvertMBNumberToSBNumber("\x82\x4F\x82\x50", out);
        EXPECT_STREQ(out, "01");
        std::string sjis = Uconv("\uff11\uff12\uff1a\uff13\uff10 \u65e5", "UTF-8", "Shift_JIS");
        ConvertMBNumberToSBNumber(sjis.c_str(), out);
        EXPECT_EQ(std::string(out), "12:30 " + Uconv("\u65e5", "UTF-8", "Shift_JIS"));
        char windows[16];
        EXPECT_STREQ(UnixCodingToWindowsCodingExt("\xB0\xA1", windows), "\x88\x9F");
        EXPECT_STREQ(WindowsCodingToUnixCodingExt("\x88\x9F", windows), "\xB0\xA1");
    }
    {
        NativeCodeSet native(ZQ_CODESET_UTF8);
        ConvertMBNumberToSBNumber("\xEF\xBC\x88\xEF\xBC\x91\xEF\xBC\x89\xE3\x80\x80x", out);
        EXPECT_STREQ(out, "(1) x");
    }
    NativeCodeSet native(ZQ_CODESET_DEFAULT);
    ConvertMBNumberToSBNumber("\x82\x4F", out);
    EXPECT_STREQ(out, "\x82\x4F");
    EXPECT_EQ(AccumulateAsciiForStr("AB"), 131);
    EXPECT_EQ(AccumulateAsciiForStr(""), 0);
    EXPECT_EQ(AccumulateAsciiForStr(nullptr), 0);
    char windows[16];
    EXPECT_STREQ(UnixCodingToWindowsCodingExt("\xB0\xA1", windows), "\xB0\xA1");
    EXPECT_EQ(UnixCodingToWindowsCodingExt(nullptr, windows), nullptr);
}

}  // namespace

TEST(ConvertTableFree, SupplementaryKanjiBecomeOneSubstitute) {
    // JIS X 0212 (0x8F and two bytes) has no Shift-JIS or JIS form: one '?' stands in, and the
    // text around it is not disturbed.
    const std::string euc =
        "a\x8F\xAB\xB1"
        "b\xA4\xA2";  // a, e-acute (0212), b, hiragana a
    struct Case {
        int to;
        std::string want;
    } cases[] = {
        {ZQ_CODESET_SJIS, "a?b\x82\xA0"},
        {ZQ_CODESET_UTF8, "a?b\xE3\x81\x82"},
        {ZQ_CODESET_JIS, "a?b\x1B$B$\"\x1B(J"},
    };
    for (const Case &c : cases) {
        std::vector<char> out(mbConvertedSizeBound(ZQ_CODESET_EUCJP, c.to, euc.size()));
        size_t len = 0;
        ASSERT_EQ(
            convertStrExtSized(euc.c_str(), ZQ_CODESET_EUCJP, out.data(), out.size(), c.to, &len),
            ZQ_CONV_OK)
            << c.to;
        EXPECT_EQ(std::string(out.data(), len), c.want) << c.to;
    }
}
