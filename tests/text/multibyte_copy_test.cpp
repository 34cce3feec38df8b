// The multibyte walk and the copy, length and index functions: cuts fall on whole characters,
// in UTF-8 a base code point with its combining marks.
#include <gtest/gtest.h>

#include <string>

#include "text/mbutil.h"

namespace {

class Utf8Native : public ::testing::Test {
  protected:
    void SetUp() override { mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8); }
    void TearDown() override { mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT); }
};

const std::string kA = "\xE3\x81\x82";  // U+3042, three bytes
const std::string kAcute = "\xCC\x81";  // U+0301, a combining mark

std::string Copy(const std::string &src, size_t cnt, size_t dstSize = 16) {
    std::string dst(dstSize, '#');
    mbstrncpy(dst.data(), src.c_str(), cnt);
    return dst;
}

}  // namespace

TEST(Multibyte, SingleByteCopy) {
    EXPECT_EQ(Copy("abc", 5, 6), std::string("abc\0\0#", 6));  // filled with NUL to cnt
    EXPECT_EQ(Copy("abcdef", 3, 4), std::string("abc#", 4));   // no terminator when full
    std::string dst = "xyz";
    EXPECT_EQ(mbstrncpy(dst.data(), nullptr, 2), dst.data());
    EXPECT_EQ(mbstrncpy(dst.data(), "ab", MB_NO_LIMIT), dst.data());
    EXPECT_EQ(dst, "xyz");
    EXPECT_EQ(mbstrncpy(nullptr, "ab", 2), nullptr);
}

TEST_F(Utf8Native, CopyNeverSplitsACharacter) {
    struct Case {
        std::string src;
        size_t cnt;
        std::string want;
    } cases[] = {
        {kA + "x", 2, std::string("\0\0", 2)},  // nothing of the character
        {kA + "x", 4, kA + "x"},                // the whole string, no terminator
        {kA + "x", 3, kA},
        {"e" + kAcute + "f", 2, std::string("e\0", 2)},  // cut between base and mark
        {"ab\xC0\x80"
         "cdef",
         6, std::string("ab\0\0\0\0", 6)},  // stops at an invalid byte
        {"ab\xFF", 2, "ab"},
    };
    for (const Case &c : cases) {
        std::string dst(c.cnt, '#');
        mbstrncpy(dst.data(), c.src.c_str(), c.cnt);
        EXPECT_EQ(dst, c.want) << c.src << "/" << c.cnt;
    }
}

TEST_F(Utf8Native, CharacterLengths) {
    EXPECT_EQ(mbbytesinchar(("e" + kAcute).c_str()), 3);           // base with its mark
    EXPECT_EQ(mbbytesinchar(("!" + kAcute).c_str()), 1);           // punctuation takes no mark
    EXPECT_EQ(mbbytesinchar((kAcute + kAcute + "a").c_str()), 4);  // leading marks: one char
    EXPECT_EQ(mbbytesinchar(""), 0);
    EXPECT_EQ(mbbytesinchar("\x80"), 1);         // an invalid first byte counts as one
    EXPECT_EQ(simpleUTF8Len(kA.c_str(), 2), 3);  // needs more bytes than counted
    EXPECT_EQ(simpleUTF8Len("\xC0\x80", 2), 2);
    EXPECT_EQ(simpleUTF8Len("\x80", 1), -1);
    EXPECT_EQ(simpleUTF8Len(nullptr, 3), 0);
    size_t bytes = 9, chars = 9;
    unbc("\xC0\x80", 2, 5, &bytes, &chars);  // overlong: rejected by the walk
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(chars, 0u);
    unbc(("a" + kA + "b").c_str(), MB_NO_LIMIT, 2, &bytes, &chars);
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(chars, 2u);
}

TEST_F(Utf8Native, IndexFunctions) {
    std::string s = "a" + kA + "b";
    EXPECT_EQ(mbidx(s.c_str(), 3), 1);
    EXPECT_EQ(mbidx(s.c_str(), 4), 4);
    EXPECT_EQ(mbidx(s.c_str(), 0), 0);
    EXPECT_EQ(mbidx(s.c_str(), 100), 5);
    EXPECT_EQ(mbnextidx(s.c_str(), 0), 1);
    EXPECT_EQ(mbnextidx(s.c_str(), 1), 4);
    EXPECT_EQ(mbnextidx(s.c_str(), 2), 0);  // inside a character
    EXPECT_EQ(mbnextidx(s.c_str(), 5), 0);  // at the terminator
    EXPECT_EQ(mbnextidx(s.c_str(), 9), 0);  // beyond the string
    EXPECT_EQ(mbnextidx(s.c_str(), -1), 0);
    EXPECT_EQ(mbnextchar(s.c_str(), 1), s.c_str() + 4);
    EXPECT_EQ(mbnextchar(s.c_str(), 5), nullptr);
}

TEST_F(Utf8Native, BoundedCopies) {
    char dst[8] = "#######";
    EXPECT_EQ(mbstrlcpy(dst, "hello", 0), 0u);
    EXPECT_EQ(dst[0], '#');
    EXPECT_EQ(mbstrlcpy(dst, "hello", 3), 5u);
    EXPECT_STREQ(dst, "he");
    EXPECT_EQ(mbstrlcpy(dst, (kA + kA).c_str(), 5), 6u);
    EXPECT_EQ(std::string(dst), kA);
    EXPECT_EQ(mbstrnlen((kA + "x").c_str(), 2), 0u);
    EXPECT_EQ(mbstrncpyi(dst, (kA + "x").c_str(), 3), 3u);
    EXPECT_EQ(mbsllcpy(dst, sizeof dst, "abcdefghij", 4), 4u);  // source need not end in slen
    EXPECT_STREQ(dst, "abcd");
    EXPECT_EQ(mbsllcpy(dst, 0, "abc", 3), 0u);
    char overlap[] = "xxabcd";
    EXPECT_EQ(mbsllcpy(overlap, 7, overlap + 2, 4), 4u);
    EXPECT_STREQ(overlap, "abcd");
}

TEST(Multibyte, OutOfRangeIdsSelectTheDefault) {
    std::string s = kA;
    for (int id : {-1, 66}) {
        EXPECT_EQ(mbGetDescriptor(id), mbGetDescriptor(ZQ_CODESET_DEFAULT));
        EXPECT_EQ(mbbytesinchartype(s.c_str(), id), 1);
        EXPECT_EQ(mbidxtype(s.c_str(), 2, id), 2);
    }
    EXPECT_EQ(mbbytesinchartype(s.c_str(), ZQ_CODESET_UTF8), 3);
    EXPECT_EQ(mbidxtype(s.c_str(), 2, ZQ_CODESET_UTF8), 0);
}
