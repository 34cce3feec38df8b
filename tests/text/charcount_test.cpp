// Character-count string functions: positions and lengths in whole characters, in UTF-8 (where a
// character may carry combining marks) and in Shift-JIS, against the byte counts of the same text.
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "text/charcount.h"
#include "text/codeset.h"

namespace {

std::string Left(std::string s, int n, int *kept) {
    *kept = mbleftc(s.data(), n);
    return s.c_str();
}
std::string Right(std::string s, int n, int *kept) {
    *kept = mbrightc(s.data(), n);
    return s.c_str();
}
std::string Sub(std::string s, int a, int b, int *kept) {
    *kept = mbsubstrc(s.data(), a, b);
    return s.c_str();
}

struct CutCase {
    const char *text;
    int a, b;           // count, or start and end for the substring
    const char *left;   // mbleftc(text, a)
    const char *right;  // mbrightc(text, a)
    const char *sub;    // mbsubstrc(text, a, b)
    int subKept;
};

TEST(CharCount, CutsInAsciiText) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    const CutCase cases[] = {
        {"abcdef", 2, 3, "ab", "ef", "cd", 2},       {"abcdef", 0, -1, "", "", "abcdef", 6},
        {"abcdef", -3, 2, "", "", "abc", 3},  // negative count keeps nothing; negative start below
        {"abcdef", 9, 9, "abcdef", "abcdef", "", 0}, {"abc", 5, 6, "abc", "abc", "", 0},
        {"abc", 1, -1, "a", "c", "bc", 2},           {"abc", 3, 7, "abc", "abc", "", 0},
        {"abcdef", 2, 1, "ab", "ef", "", 0},  // end before start keeps nothing
    };
    for (const CutCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.a) + "," + std::to_string(c.b));
        int kept = -9;
        EXPECT_EQ(Left(c.text, c.a, &kept), c.left);
        EXPECT_EQ(kept, mblengthc(c.left));
        EXPECT_EQ(Right(c.text, c.a, &kept), c.right);
        EXPECT_EQ(kept, mblengthc(c.right));
        if (c.a >= 0) {
            EXPECT_EQ(Sub(c.text, c.a, c.b, &kept), c.sub);
            EXPECT_EQ(kept, c.subKept);
        }
    }
}

TEST(CharCount, NegativeSubstringStartReportsLengthAndKeepsText) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    int kept = 0;
    EXPECT_EQ(Sub("ab\xC3\xA4", -1, 2, &kept), "ab\xC3\xA4");
    EXPECT_EQ(kept, 3);
}

TEST(CharCount, Utf8CountsCharactersWithTheirCombiningMarks) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    // U+00E4, then e with a combining diaeresis (one character of three bytes), then y, x.
    const std::string s =
        "\xC3\xA4"
        "e\xCC\x88"
        "yx";
    EXPECT_EQ(mblengthc(s.c_str()), 4);
    EXPECT_EQ(mbstrstrc("\xC3\xA4yx", "x"), 2);
    EXPECT_EQ(mbstrstrc(s.c_str(), "x"), 3);
    EXPECT_EQ(mbstrstrc(s.c_str(), "q"), -1);
    int kept = 0;
    EXPECT_EQ(Left(s, 2, &kept),
              "\xC3\xA4"
              "e\xCC\x88");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(Right(s, 3, &kept),
              "e\xCC\x88"
              "yx");
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(Sub(s, 1, 2, &kept),
              "e\xCC\x88"
              "y");
    EXPECT_EQ(kept, 2);
    // An invalid byte ends the walk: the text is as long as what comes before it.
    EXPECT_EQ(mblengthc("ab\xFF"
                        "cd"),
              2);
    EXPECT_EQ(Right("ab\xFF"
                    "cd",
                    1, &kept),
              "b");
}

TEST(CharCount, ShiftJisTrailBytesAreNotCharacters) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    // SO (83 5C) ends in a backslash byte; A (83 41) in the letter A.
    const std::string s =
        "x\x83\x5C"
        "A\x83\x41";
    EXPECT_EQ(mblengthc(s.c_str()), 4);
    EXPECT_EQ(mbstrstrc(s.c_str(), "A"), 2);
    int kept = 0;
    EXPECT_EQ(Right(s, 2, &kept), "A\x83\x41");
    EXPECT_EQ(Sub(s, 1, 1, &kept), "\x83\x5C");
    EXPECT_EQ(kept, 1);
}

struct PadCase {
    const char *text;
    int width;
    const char *fill;
    const char *left;
    const char *right;
};

TEST(CharCount, PadsInWholeCharactersOfTheFill) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    const PadCase cases[] = {
        {"ab", 5, "xy", "xyxab", "abxyx"},
        {"ab", 6, "xy", "xyxyab", "abxyxy"},
        {"ab", 2, "xy", "ab", "ab"},
        {"ab", -1, "xy", "ab", "ab"},
        {"ab", 5, "", "ab", "ab"},
        {"", 3,
         "\xC3\xA4"
         "e\xCC\x88",
         "\xC3\xA4"
         "e\xCC\x88\xC3\xA4",
         "\xC3\xA4"
         "e\xCC\x88\xC3\xA4"},
        {"\xC3\xA4", 3, "-", "--\xC3\xA4", "\xC3\xA4--"},
    };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.fill + "/" + std::to_string(c.width));
        char *out = nullptr;
        ASSERT_TRUE(mblpadc(&out, c.text, c.width, c.fill));
        EXPECT_STREQ(out, c.left);
        free(out);
        out = nullptr;
        ASSERT_TRUE(mbrpadc(&out, c.text, c.width, c.fill));
        EXPECT_STREQ(out, c.right);
        free(out);
    }
}

}  // namespace
