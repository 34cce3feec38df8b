// Multibyte file reading and writing: block reads that never end inside a character (on files
// and on pipes), repair of invalid bytes, line reads and writes and whole-file conversion, with
// the expected texts made by Python's codecs.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "reference_tools.h"
#include "text/codeset.h"
#include "text/mbfile.h"

namespace {

constexpr int kBlock = 8192;
const std::string kKanji = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three characters, UTF-8

// Compares long texts by their first difference, so a failure stays readable.
::testing::AssertionResult SameText(const std::string &got, const std::string &want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size()
                                         << ", first difference at byte " << i;
}

std::string ReadAll(const std::string &path) {
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

class MbFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zq_mbfile_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf " + dir_).c_str()), 0); }
    std::string Write(const std::string &name, const std::string &bytes) {
        std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }
    NativeCodeSet native_{ZQ_CODESET_UTF8};
    std::string dir_;
};

// Reads a stream block by block; returns the blocks' lengths and their joined text.
std::string ReadBlocks(FILE *f, int codeSet, std::vector<int> *lengths) {
    std::string all;
    std::vector<char> buf(kBlock + 1);
    for (int n; (n = mbfreadstringtype(buf.data(), kBlock, f, codeSet)) > 0;) {
        lengths->push_back(n);
        all.append(buf.data(), static_cast<size_t>(n));
    }
    return all;
}

TEST_F(MbFileTest, BlockEndingInsideACharacterIsCutAndTheRestReadNext) {
    // EUC-JP: the 8,192nd byte is the first byte of a double-byte character.
    std::string euc = std::string(kBlock - 1, 'a') + "\xC6\xFC" + "tail";
    std::string path = Write("cut.euc", euc);
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "file");
        FILE *f = pipe ? popen(("cat " + path).c_str(), "r") : fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<int> lengths;
        std::string all = ReadBlocks(f, ZQ_CODESET_EUCJP, &lengths);
        pipe ? pclose(f) : fclose(f);
        ASSERT_EQ(lengths.size(), 2u);
        EXPECT_EQ(lengths[0], kBlock - 1);
        EXPECT_TRUE(SameText(all, euc));  // nothing lost, not even from a stream that cannot seek
    }
    // UTF-8: a three-byte character straddling the edge, and a full ASCII block kept whole.
    std::string utf8 = std::string(kBlock - 2, 'b') + kKanji;
    FILE *f = fopen(Write("cut.utf8", utf8).c_str(), "rb");
    std::vector<int> lengths;
    EXPECT_TRUE(SameText(ReadBlocks(f, ZQ_CODESET_UTF8, &lengths), utf8));
    fclose(f);
    EXPECT_EQ(lengths, (std::vector<int>{kBlock - 2, 9}));
    f = fopen(Write("ascii", std::string(kBlock + 5, 'c')).c_str(), "rb");
    lengths.clear();
    ReadBlocks(f, ZQ_CODESET_EUCJP, &lengths);
    fclose(f);
    EXPECT_EQ(lengths, (std::vector<int>{kBlock, 5}));
}

TEST_F(MbFileTest, InvalidBytesOfAFullBlockBecomeQuestionMarks) {
    struct Case {
        int codeSet;
        std::string bad;
        std::string repaired;
    } cases[] = {
        {ZQ_CODESET_EUCJP, std::string("x\0y", 3), "x?y"},
        {ZQ_CODESET_EUCJP, "x\xFFy", "x?y"},
        {ZQ_CODESET_UTF8, "x\xC0\x80y", "x??y"},            // overlong NUL
        {ZQ_CODESET_UTF8, "x\xED\xA0\x80y", "x???y"},       // encoded surrogate
        {ZQ_CODESET_UTF8, "x\xF4\x90\x80\x80y", "x????y"},  // above U+10FFFF
        {ZQ_CODESET_UTF8, "x\x80y", "x?y"},
    };
    for (const Case &c : cases) {
        std::string block = c.bad + std::string(kBlock - c.bad.size(), 'z');
        FILE *f = fopen(Write("bad", block).c_str(), "rb");
        std::vector<char> buf(kBlock + 1);
        int n = mbfreadstringtype(buf.data(), kBlock, f, c.codeSet);
        fclose(f);
        EXPECT_EQ(n, kBlock);
        EXPECT_EQ(std::string(buf.data(), c.repaired.size()), c.repaired) << c.repaired;
        EXPECT_EQ(strlen(buf.data()), static_cast<size_t>(kBlock));
    }
    // A short last block is handed over as read; a single-byte code set is never repaired.
    FILE *f = fopen(Write("short", std::string("a\xFF"
                                               "b",
                                               3))
                        .c_str(),
                    "rb");
    char small[16];
    EXPECT_EQ(mbfreadstringtype(small, 10, f, ZQ_CODESET_EUCJP), 3);
    fclose(f);
}

TEST_F(MbFileTest, RandomBytesAreReadWholeWithOnlyRepairsChanged) {
    unsigned seed = 99;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int codeSet : {ZQ_CODESET_EUCJP, ZQ_CODESET_SJIS, ZQ_CODESET_UTF8}) {
        std::string bytes;
        for (int i = 0; i < 3 * kBlock + 100; ++i)
            bytes += static_cast<char>(next() % 4 ? 0x80 + next() % 0x80 : next() % 0x80);
        FILE *f = fopen(Write("random", bytes).c_str(), "rb");
        std::vector<int> lengths;
        std::string all = ReadBlocks(f, codeSet, &lengths);
        fclose(f);
        ASSERT_EQ(all.size(), bytes.size()) << codeSet;
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_TRUE(all[i] == bytes[i] || all[i] == '?') << codeSet << " at " << i;
        for (size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_GT(lengths[i], kBlock - 18);
    }
}

TEST_F(MbFileTest, LinesConvertOnTheWayInAndOut) {
    std::string text = kKanji + " line one\n" + kKanji + kKanji + "\n";
    std::string euc = reftools::PyEncode(text, "euc_jp");
    ASSERT_FALSE(euc.empty());
    std::string path = Write("lines.euc", euc);
    FILE *f = fopen(path.c_str(), "rb");
    char line[64];
    ASSERT_NE(mbfgets(line, sizeof line, f, ZQ_CODESET_EUCJP), nullptr);
    EXPECT_EQ(line, kKanji + " line one\n");
    // A short buffer keeps whole characters only: 8 bytes room → two 3-byte characters.
    char shortLine[9];
    ASSERT_NE(mbfgets(shortLine, sizeof shortLine, f, ZQ_CODESET_EUCJP), nullptr);
    EXPECT_EQ(std::string(shortLine), kKanji.substr(0, 6));
    fclose(f);
    // With file code 0 the function is fgets.
    f = fopen(path.c_str(), "rb");
    char raw[64], plain[64];
    FILE *g = fopen(path.c_str(), "rb");
    while (true) {
        char *a = mbfgets(raw, 7, f, 0), *b = fgets(plain, 7, g);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a == nullptr) break;
        EXPECT_STREQ(raw, plain);
    }
    fclose(f);
    fclose(g);

    std::string out = dir_ + "/out.euc";
    f = fopen(out.c_str(), "wb");
    EXPECT_GE(mbfputs(text.c_str(), f, ZQ_CODESET_EUCJP), 0);
    std::string big(3000, 'q');
    EXPECT_GE(mbfputs((big + kKanji).c_str(), f, ZQ_CODESET_EUCJP), 0);  // beyond the local buffer
    EXPECT_EQ(mbfputs(nullptr, f, ZQ_CODESET_EUCJP), 0);
    fclose(f);
    EXPECT_EQ(ReadAll(out), euc + big + reftools::PyEncode(kKanji, "euc_jp"));

    char converted[64];
    EXPECT_TRUE(mbconvertnativestring(converted, kKanji.c_str(), ZQ_CODESET_SJIS));
    EXPECT_EQ(std::string(converted), reftools::PyEncode(kKanji, "shift_jis"));
    EXPECT_FALSE(mbconvertnativestring(nullptr, kKanji.c_str(), ZQ_CODESET_SJIS));
}

TEST_F(MbFileTest, WholeFilesConvertAcrossBlockEdges) {
    // Characters of two and three bytes land on every block edge of the EUC-JP file.
    std::string text;
    while (text.size() < 40000) text += kKanji + "abc\xEF\xBD\xB1\n";  // half-width katakana A
    std::string euc = reftools::PyEncode(text, "euc_jp");
    ASSERT_FALSE(euc.empty());
    std::string in = Write("big.euc", euc), out = dir_ + "/big.utf8";
    ASSERT_TRUE(mbconvertfile2native_ex(in.c_str(), out.c_str(), FALSE, ZQ_CODESET_EUCJP));
    EXPECT_TRUE(SameText(ReadAll(out), reftools::PyDecode(euc, "euc_jp")));
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Appending adds to what is there; writing anew replaces it.
    std::string small = Write("small.euc", reftools::PyEncode(kKanji, "euc_jp"));
    ASSERT_TRUE(mbconvertfile2native_ex(small.c_str(), out.c_str(), TRUE, ZQ_CODESET_EUCJP));
    EXPECT_TRUE(SameText(ReadAll(out), reftools::PyDecode(euc, "euc_jp") + kKanji));
    ASSERT_TRUE(mbconvertfile2native_ex(small.c_str(), out.c_str(), FALSE, ZQ_CODESET_EUCJP));
    EXPECT_EQ(ReadAll(out), kKanji);
}

TEST_F(MbFileTest, FileConversionReportsFailures) {
    std::string in = Write("in.euc", reftools::PyEncode(kKanji, "euc_jp"));
    // A write that fails (a full device) is a failure, not a success.
    EXPECT_FALSE(mbconvertfile2native_ex(in.c_str(), "/dev/full", FALSE, ZQ_CODESET_EUCJP));
    EXPECT_FALSE(mbconvertfile2native_ex((dir_ + "/missing").c_str(), (dir_ + "/o").c_str(), FALSE,
                                         ZQ_CODESET_EUCJP));
    EXPECT_FALSE(mbconvertfile2native_ex(in.c_str(), (dir_ + "/no/such/dir").c_str(), FALSE,
                                         ZQ_CODESET_EUCJP));
    EXPECT_FALSE(
        mbconvertfile2native_ex(in.c_str(), (dir_ + "/o").c_str(), FALSE, ZQ_CODESET_UTF16));
    // The output is never written through a symbolic link.
    std::string target = Write("target", "keep");
    ASSERT_EQ(symlink(target.c_str(), (dir_ + "/link").c_str()), 0);
    EXPECT_FALSE(
        mbconvertfile2native_ex(in.c_str(), (dir_ + "/link").c_str(), FALSE, ZQ_CODESET_EUCJP));
    EXPECT_EQ(ReadAll(target), "keep");
}

}  // namespace
