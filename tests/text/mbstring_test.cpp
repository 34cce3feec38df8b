// Search, comparison, case mapping, tokenizing, validation and collation in whole characters.
// Shift-JIS texts use characters whose second byte is an ASCII letter or backslash, the case in
// which a byte-wise function would go wrong.
#include <string.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "text/codeset.h"
#include "text/mbstring.h"

namespace {

// Shift-JIS: SO (83 5C) ends in a backslash, A (83 41) in the letter A, TSU (83 62) in b,
// the ideographic comma (81 41) in A.
constexpr const char kSjisSo[] = "\x83\x5C";
constexpr const char kSjisA[] = "\x83\x41";
constexpr const char kSjisComma[] = "\x81\x41";

TEST(MbSearch, TrailBytesAreNotCharactersInShiftJis) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    std::string s = std::string("x") + kSjisSo + "y\\z" + kSjisA + "A";
    const char *p = s.c_str();
    EXPECT_EQ(mbstrchr(p, '\\'), p + 4);
    EXPECT_EQ(mbstrrchr(p, '\\'), p + 4);
    EXPECT_EQ(mbstrchr(p, 'A'), p + 8);
    EXPECT_EQ(mbstrrchr(p, 'A'), p + 8);
    EXPECT_EQ(mbstrstr(p, "\\z"), p + 4);
    EXPECT_EQ(mbstrstr(p, "\x5Cy"), nullptr);
    EXPECT_EQ(mbstrpbrk(p, "\\A"), p + 4);
    EXPECT_EQ(mbstrcspn(p, "A"), 8u);
    EXPECT_EQ(mbstrchr(p, 0), p + s.size());
    EXPECT_EQ(mbstrrchr(p, 0), p + s.size());
    EXPECT_EQ(mbstrchr(p, 'q'), nullptr);
    EXPECT_EQ(mbstrrchr(nullptr, 'q'), nullptr);
}

TEST(MbSearch, TrailBytesAreNotCharactersInEucJp) {
    NativeCodeSet native(ZQ_CODESET_EUCJP);
    // A5 BD (SO) followed by BD A5 (another character): the byte pair BD A5 straddles them.
    std::string s = "\xA5\xBD\xBD\xA5!";
    EXPECT_EQ(mbstrstr(s.c_str(), "\xBD\xA5"), s.c_str() + 2);
    EXPECT_EQ(mbstrrstr(s.c_str(), "\xBD\xA5"), s.c_str() + 2);
    EXPECT_EQ(mbstrstr(s.c_str(), "\xBD\xBD"), nullptr);
    EXPECT_EQ(mbstrchr(s.c_str(), 0xBD), s.c_str() + 2);  // not the trail byte at 1
    EXPECT_EQ(mbstrchr(s.c_str(), 0xA5), s.c_str());
}

TEST(MbSearch, CombiningMarksBelongToTheirBaseInUtf8) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    const char *s =
        "e\xCC\x81"
        "e";  // e, U+0301, e
    EXPECT_EQ(mbstrchr(s, 'e'), s + 3);
    EXPECT_EQ(mbstrrchr(s, 'e'), s + 3);
    EXPECT_EQ(mbstrpbrk(s, "e"), s + 3);
    EXPECT_EQ(mbstrspn(s, "e"), 0u);
    EXPECT_EQ(mbstrspn("\xC3\xA9\xC3\xA9x", "\xC3\xA9"), 4u);
}

TEST(MbSearch, StrstrGuardsAndLastMatch) {
    for (int cs : {ZQ_CODESET_DEFAULT, ZQ_CODESET_SJIS, ZQ_CODESET_UTF8}) {
        NativeCodeSet native(cs);
        const char *s = "abababa";
        EXPECT_EQ(mbstrstr(s, ""), s);
        EXPECT_EQ(mbstrstr(s, nullptr), s);
        EXPECT_EQ(mbstrstr(nullptr, "a"), nullptr);
        EXPECT_EQ(mbstrrstr(nullptr, "a"), nullptr);
        EXPECT_EQ(mbstrrstr(s, "aba"), s + 4);
        EXPECT_EQ(mbstrrstr(s, "bab"), s + 3);
        EXPECT_EQ(mbstrrstr(s, "aa"), nullptr);
    }
    NativeCodeSet native(ZQ_CODESET_SJIS);
    std::string s = std::string(kSjisSo) + "x" + kSjisSo + "x";
    EXPECT_EQ(mbstrrstr(s.c_str(), (std::string(kSjisSo) + "x").c_str()), s.c_str() + 3);
}

TEST(MbTokens, DoubleByteSeparatorResumesAfterTheWholeCharacter) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    std::string text =
        std::string("ab") + kSjisComma + kSjisA + "d" + kSjisComma + kSjisComma + "e";
    char *last = nullptr;
    char *s = text.data();
    EXPECT_STREQ(mbstrtok_r(s, kSjisComma, &last), "ab");
    EXPECT_STREQ(mbstrtok_r(nullptr, kSjisComma, &last), (std::string(kSjisA) + "d").c_str());
    EXPECT_STREQ(mbstrtok_r(nullptr, kSjisComma, &last), "e");
    EXPECT_EQ(mbstrtok_r(nullptr, kSjisComma, &last), nullptr);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(mbstrtok_r(nullptr, kSjisComma, &last), nullptr);  // no crash once finished
}

TEST(MbTokens, TokenCursorLeavesTheStringUnchanged) {
    for (int cs : {ZQ_CODESET_DEFAULT, ZQ_CODESET_UTF8}) {
        NativeCodeSet native(cs);
        char text[] = " one, two ,, ";
        char *cursor = text;
        char *t = mbstrtoken(&cursor, " ,");
        EXPECT_EQ(t, text + 1);
        EXPECT_EQ(cursor, text + 4);
        EXPECT_EQ(mbstrtoken(&cursor, " ,"), text + 6);
        EXPECT_EQ(mbstrtoken(&cursor, " ,"), nullptr);
        EXPECT_EQ(*cursor, '\0');
        EXPECT_STREQ(text, " one, two ,, ");
    }
}

TEST(MbTokens, StrtokPositionIsPerThread) {
    for (int cs : {ZQ_CODESET_DEFAULT, ZQ_CODESET_UTF8}) {
        NativeCodeSet native(cs);
        char mine[] = "a b c";
        ASSERT_STREQ(mbstrtok(mine, " "), "a");
        std::string theirs;
        std::thread other([&theirs] {
            char text[] = "x y";
            for (char *t = mbstrtok(text, " "); t != nullptr; t = mbstrtok(nullptr, " "))
                theirs += t;
        });
        other.join();
        EXPECT_EQ(theirs, "xy");
        EXPECT_STREQ(mbstrtok(nullptr, " "), "b");
        EXPECT_STREQ(mbstrtok(nullptr, " "), "c");
        EXPECT_EQ(mbstrtok(nullptr, " "), nullptr);
    }
}

TEST(MbCompare, CaseInsensitiveInEachKindOfCodeSet) {
    struct Case {
        int codeSet;
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {ZQ_CODESET_DEFAULT, "Hello", "hELLO", 0},
        {ZQ_CODESET_SJIS, std::string("AB") + kSjisA, std::string("ab") + kSjisA, 0},
        {ZQ_CODESET_SJIS, std::string("ab") + kSjisA, std::string("ab") + "\x83\x61", -1},
        {ZQ_CODESET_SJIS, "abc", std::string("ab") + kSjisA, -1},  // shorter character first
        {ZQ_CODESET_UTF8,
         "\xC3\x84"
         "BC",
         "\xC3\xA4"
         "bc",
         0},                                     // A umlaut against a umlaut
        {ZQ_CODESET_UTF8, "a", "\xC3\xA4", -1},  // orders by byte length
        {ZQ_CODESET_UTF8, "b", "a", 1},
    };
    for (const Case &c : cases) {
        NativeCodeSet native(c.codeSet);
        int r = mbstricmp(c.a.c_str(), c.b.c_str());
        EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), c.expected) << c.codeSet << " " << c.a;
    }
    EXPECT_EQ(mbstricmp(nullptr, "a"), 0);
}

TEST(MbCompare, CountedComparisonsStopAtTheCount) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    std::string a = std::string("ab") + kSjisA + "x";
    std::string b = std::string("AB") + kSjisA + "y";
    EXPECT_EQ(mbstrnicmp(a.c_str(), b.c_str(), 4), 0);
    EXPECT_NE(mbstrnicmp(a.c_str(), b.c_str(), 5), 0);
    // A count that ends inside a character makes it count as nothing on both sides.
    EXPECT_EQ(mbstrnicmp(a.c_str(), (std::string("ab") + kSjisSo).c_str(), 3), 0);
    EXPECT_EQ(mbcharcmp(kSjisA, kSjisA, 2), 0);
    EXPECT_EQ(mbcharcmp(kSjisA, "A", 2), 1);
    EXPECT_EQ(mbcharcmp(kSjisA, kSjisSo, 1), 0);  // both too long for the count
    EXPECT_EQ(ustrnicmp("ABc", "abD", 2), 0);
    EXPECT_EQ(ustrnicmp("ABc", "abD", 3), -1);
}

TEST(MbCase, ShiftJisMapsOnlySingleByteLetters) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    std::string s = std::string("a") + "\x83\x62" + "b" + kSjisA;
    EXPECT_EQ(mbstrtoupper(s.data()), s.size());
    EXPECT_EQ(s, std::string("A") + "\x83\x62" + "B" + kSjisA);
    EXPECT_EQ(mbstrtolower(s.data()), s.size());
    EXPECT_EQ(s, std::string("a") + "\x83\x62" + "b" + kSjisA);
    char cut[] = "ab\x83";  // a lead byte without its trail cuts the text
    EXPECT_EQ(mbstrtoupper(cut), 2u);
    EXPECT_STREQ(cut, "AB");
    char one[] = "ab";
    EXPECT_EQ(mbtoupper(one), 1);
    EXPECT_STREQ(one, "Ab");
}

TEST(MbCase, Utf8UsesSimpleCaseMappingInPlace) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    char s[] =
        "stra\xC3\x9F"
        "e \xC3\xA4\xC3\xB6 \xC4\xB1 z";  // strasse, a o umlauts, dotless i
    EXPECT_EQ(mbstrtoupper(s), strlen(s));
    // Sharp s has no simple upper case; dotless i maps to I, one byte shorter, so it stays.
    EXPECT_STREQ(s,
                 "STRA\xC3\x9F"
                 "E \xC3\x84\xC3\x96 \xC4\xB1 Z");
    EXPECT_EQ(mbstrtolower(s), strlen(s));
    EXPECT_STREQ(s,
                 "stra\xC3\x9F"
                 "e \xC3\xA4\xC3\xB6 \xC4\xB1 z");
    char bad[] = "ab\xC3(cd";
    EXPECT_EQ(ustrcase(bad, 1), 2u);
    EXPECT_STREQ(bad, "AB");
    char one[] = "\xC3\xA9\xCC\x81x";  // e acute with a combining acute: one character
    EXPECT_EQ(mbtoupper(one), 4);
    EXPECT_STREQ(one, "\xC3\x89\xCC\x81x");
}

TEST(MbValidate, WalksTheWholeString) {
    ZQULong32 idx = 77;
    EXPECT_TRUE(mbvalidatestring("\xFF\x80 anything", &idx, ZQ_CODESET_DEFAULT));
    EXPECT_EQ(idx, 77u);
    EXPECT_FALSE(mbvalidatestring(nullptr, &idx, ZQ_CODESET_UTF8));
    EXPECT_FALSE(mbvalidatestring("ab\xC0\x80", &idx, ZQ_CODESET_UTF8));
    EXPECT_EQ(idx, 2u);
    EXPECT_FALSE(mbvalidatestring("a\xED\xA0\x80", &idx, ZQ_CODESET_UTF8));  // a surrogate
    EXPECT_EQ(idx, 1u);
    EXPECT_FALSE(mbvalidatestring("\xF4\x90\x80\x80", &idx, ZQ_CODESET_UTF8));  // above 10FFFF
    EXPECT_TRUE(mbvalidatestring("a\xE3\x81\x82", &idx, ZQ_CODESET_UTF8));
    EXPECT_EQ(idx, 4u);
    EXPECT_FALSE(mbvalidatestring("\xA5\xBDx\xA5", &idx, ZQ_CODESET_EUCJP));
    EXPECT_EQ(idx, 3u);
    EXPECT_TRUE(mbvalidatestring("\xA5\xBD", nullptr, ZQ_CODESET_EUCJP));
    EXPECT_TRUE(mbvalidatestring("\xFF", &idx, 70));  // an unknown id is windows-1252
}

TEST(MbValidate, CharacterTypes) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    ZQULong32 idx = 0;
    EXPECT_FALSE(mbvalidatestringtype("AB\xC3\xA9", &idx, MB_CHARTYPE_NOT_LOWER));
    EXPECT_EQ(idx, 2u);
    EXPECT_TRUE(mbvalidatestringtype("AB\xC3\x89", &idx, MB_CHARTYPE_NOT_LOWER));
    EXPECT_FALSE(mbvalidatestringtype("ab\xC3\x89", &idx, MB_CHARTYPE_NOT_UPPER));
    EXPECT_EQ(idx, 2u);
    EXPECT_FALSE(mbvalidatestringtype("a b\xC2\x85", &idx, MB_CHARTYPE_PRINTABLE));
    EXPECT_EQ(idx, 3u);
    EXPECT_FALSE(mbvalidatestringtype("ab\xFF", &idx, 0));  // invalid character
    EXPECT_EQ(idx, 2u);
    EXPECT_FALSE(mbvalidatestringtype(nullptr, &idx, 0));
}

TEST(MbCollate, Utf8CollatesByIcuNotByBytes) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    // e acute sorts between e and f, although its bytes come after both.
    EXPECT_LT(mbstrcoll("\xC3\xA9", "f"), 0);
    EXPECT_GT(mbstrcoll("\xC3\xA9", "e"), 0);
    EXPECT_EQ(mbstrcoll("abc", "abc"), 0);
    EXPECT_LT(SingleThreadMbstrcoll("\xC3\xA9", "f"), 0);
    EXPECT_GT(strcmp("\xC3\xA9", "f"), 0);
}

}  // namespace
