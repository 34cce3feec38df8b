// The pieces of the transfer calls that need no server: the block counted against the length a
// transfer announces (early ends, overflows, a header that lies about a huge length), the size
// of the chunks a call sends, and the text conventions of definitions (lines, XML declarations,
// the code-set line).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/definition_text.h"
#include "api/transfer_steps.h"

namespace {

std::string Header(bool compressed, uint32_t length) {
    std::string h(8, '\0');
    h[3] = compressed ? 1 : 0;
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xff);
    return h;
}

bool Has(const ZQStatusList &status, int number) {
    for (unsigned i = 0; i < status.numItems; ++i)
        if (status.statusList[i].messageNum == number) return true;
    return false;
}

// Chunks of a transfer against the announced length: what is complete, what overflows, what
// ends early.
TEST(AnnouncedBlock, CountsEveryChunkAgainstTheAnnouncedLength) {
    struct Case {
        uint32_t announced;
        std::vector<std::string> chunks;  // the first with the header in front
        int message;                      // 0: complete
    };
    const Case cases[] = {
        {10, {"01234", "56789"}, 0},
        {0, {""}, 0},
        {10, {"01234", "5678"}, ZQ_ERROR_TRANSFER_ENDED_EARLY},
        {10, {"01234", "56789", "X"}, ZQ_ERROR_TRANSFER_OVERFLOW},
        {4, {"01234"}, ZQ_ERROR_TRANSFER_OVERFLOW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.announced);
        ZQStatusList status = {0, nullptr};
        zqapi::AnnouncedBlock block;
        std::string first = Header(false, c.announced) + c.chunks[0];
        size_t at = 0;
        ASSERT_EQ(block.Start(first.data(), first.size(), SIZE_MAX, &status, &at), 0);
        EXPECT_EQ(at, 8u);
        block.Keep(true);
        int rc = block.Append(first.data() + at, first.size() - at, &status);
        for (size_t i = 1; rc < 2 && i < c.chunks.size(); ++i)
            rc = block.Append(c.chunks[i].data(), c.chunks[i].size(), &status);
        if (rc < 2) rc = block.CheckComplete(&status);
        if (c.message == 0) {
            EXPECT_EQ(rc, 0);
            size_t len = 0;
            unsigned char *data = block.Take(&len);
            ASSERT_NE(data, nullptr);
            std::string all;
            for (const std::string &chunk : c.chunks) all += chunk;
            EXPECT_EQ(std::string(reinterpret_cast<char *>(data), len), all);
            EXPECT_EQ(data[len], '\0');
            free(data);
        } else {
            EXPECT_EQ(rc, 2);
            EXPECT_TRUE(Has(status, c.message));
        }
        FreeZQStatusList(&status, FALSE);
    }
}

TEST(AnnouncedBlock, ShortHeaderAndHugeClaimsCostNothing) {
    ZQStatusList status = {0, nullptr};
    zqapi::AnnouncedBlock block;
    size_t at = 0;
    EXPECT_EQ(block.Start("1234567", 7, SIZE_MAX, &status, &at), 2);
    EXPECT_TRUE(Has(status, ZQ_ERROR_TRANSFER_ENDED_EARLY));
    FreeZQStatusList(&status, FALSE);
    // A header claiming 4 GB: the few bytes that came are kept, nothing near the claim reserved.
    std::string first = Header(true, 0xffffffffu) + "abc";
    ASSERT_EQ(block.Start(first.data(), first.size(), SIZE_MAX, &status, &at), 0);
    EXPECT_TRUE(block.Compressed());
    block.Keep(true);
    ASSERT_EQ(block.Append(first.data() + at, 3, &status), 0);
    EXPECT_EQ(block.CheckComplete(&status), 2);
    EXPECT_EQ(block.Length(), 3u);
    FreeZQStatusList(&status, FALSE);
    // A claim past the bound the caller gives is refused at the header.
    zqapi::AnnouncedBlock bounded;
    EXPECT_EQ(bounded.Start(first.data(), first.size(), 0xfffffffeu, &status, &at), 2);
    EXPECT_TRUE(Has(status, ZQ_ERROR_INVALID_DATA));
    EXPECT_FALSE(bounded.Started());
    FreeZQStatusList(&status, FALSE);
}

TEST(SentChunk, AlwaysAdvances) {
    EXPECT_EQ(zqapi::SentChunk(1500 + 3596, 500), 4596u);
    EXPECT_EQ(zqapi::SentChunk(500000, 500), 499500u);
    for (int size : {-1, 0, 1, 500, 501, 4096})
        EXPECT_EQ(zqapi::SentChunk(size, 500), 3596u) << size;
    EXPECT_EQ(zqapi::SentChunk(0, 0), 4096u);
}

TEST(DefinitionText, GetNextLineSplitsAtEveryLineEnd) {
    const char *cursor = "a\r\nb";
    char line[326];
    EXPECT_EQ(GetNextLine(&cursor, 325, line), line);
    EXPECT_STREQ(line, "a");
    EXPECT_EQ(GetNextLine(&cursor, 325, line), line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(GetNextLine(&cursor, 325, line), nullptr);
    EXPECT_STREQ(line, "b");
    EXPECT_EQ(GetNextLine(&cursor, 325, line), nullptr);  // the end stays the end
    const char *empty = "";
    EXPECT_EQ(GetNextLine(&empty, 325, line), nullptr);
    EXPECT_EQ(GetNextLine(nullptr, 325, line), nullptr);
    // A line longer than the buffer: bufSize characters, then the character after them skipped.
    const char *longer = "abcdefg\nh";
    EXPECT_EQ(GetNextLine(&longer, 3, line), line);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(GetNextLine(&longer, 3, line), line);
    EXPECT_STREQ(line, "efg");
}

TEST(DefinitionText, XmlIsRecognisedAfterWhiteSpaceOnly) {
    struct Case {
        const char *text;
        bool xml;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><a/>", true},
        {" \n\t<?xml version=\"1.0\"?>", true},
        {"<!-- c --><?xml version=\"1.0\"?>", true},
        {"char-set: UTF-8\n<?xml version=\"1.0\"?>", false},
        {"<?xml?>", false},
        {"", false},
    };
    for (const Case &c : cases) EXPECT_EQ(bufIsXML(c.text) != FALSE, c.xml) << c.text;
    std::string far = "<" + std::string(100, ' ') + "<?xml version";
    EXPECT_FALSE(bufIsXML(far.c_str()));
    EXPECT_FALSE(bufIsXML(nullptr));
}

TEST(DefinitionText, CharsetLineGoesInFront) {
    char *text = static_cast<char *>(malloc(6));
    memcpy(text, "body\n", 6);
    ASSERT_EQ(prefixCharsetTag(&text, 5, 5), 0);
    EXPECT_STREQ(text, "char-set: Shift_JIS\nbody\n");
    free(text);
    text = nullptr;
    ASSERT_EQ(prefixCharsetTag(&text, 0, 65), 0);
    EXPECT_STREQ(text, "char-set: UTF-8\n");
    free(text);
}

}  // namespace
