// The alert message decoder: plain and compressed messages of both versions, texts that hold
// backslashes, and the hostile ones (short, lying lengths, negative or huge item lengths, missing
// separators, wrong versions), which give 3317 with every text output NULL. The replay of the fuzz
// target's seeds and mutations runs here too.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/session_fixture.h"
#include "transport/compress.h"

#define ZQ_FUZZ_REPLAY
#include "../fuzz/alert_fuzz.cpp"

namespace {

struct Decoded {
    int rc = -1;
    ZQTimestamp timestamp = -1;
    unsigned sourceType = 99, priority = 99;
    char *texts[6] = {};  // alert text, source tag, server name, server address, form, object
    ~Decoded() {
        for (char *t : texts) free(t);
    }
    bool AllTextsNull() const {
        for (char *t : texts)
            if (t) return false;
        return true;
    }
    std::string Text(int i) const { return texts[i] ? texts[i] : "(null)"; }
};

// A plain message whose first item is its own length, from the items after it.
std::string Plain(int version, const std::vector<std::string> &texts, long timestamp = 1700000000,
                  int sourceType = 2, int priority = 5) {
    std::string rest = std::to_string(version) + "\\" + std::to_string(timestamp) + "\\" +
                       std::to_string(sourceType) + "\\" + std::to_string(priority) + "\\";
    for (const std::string &t : texts) rest += std::to_string(t.size()) + "\\" + t + "\\";
    size_t total = rest.size() + 2;
    while (std::to_string(total).size() + 1 + rest.size() != total) ++total;
    return std::to_string(total) + "\\" + rest;
}

std::vector<unsigned char> Bytes(const std::string &s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

// "2059" and a whole length in this host's byte order.
std::string Header(uint32_t total) {
    std::string header = "2059" + std::string(4, '\0');
    memcpy(header.data() + 4, &total, sizeof total);
    return header;
}

// The compressed form: "2059", the whole length in this host's byte order, the block.
std::vector<unsigned char> Compressed(const std::string &plain) {
    unsigned char *block = nullptr;
    unsigned int blockLen = 0;
    EXPECT_EQ(ZQCompressMemToMem(6, reinterpret_cast<const unsigned char *>(plain.data()),
                                 static_cast<unsigned>(plain.size()), &block, &blockLen),
              0);
    std::string message = Header(8 + blockLen);
    message.append(reinterpret_cast<const char *>(block), blockLen);
    free(block);
    return Bytes(message);
}

std::vector<unsigned char> WithHeader(const std::string &plain, uint32_t total) {
    return Bytes(Header(total) + plain);
}

class AlertMessageTest : public SessionTest {
  protected:
    void Decode(std::vector<unsigned char> message, Decoded *d) {
        FreeZQStatusList(&status, FALSE);
        d->rc =
            ZQDecodeAlertMessage(&control, message.empty() ? nullptr : message.data(),
                                 static_cast<unsigned>(message.size()), &d->timestamp,
                                 &d->sourceType, &d->priority, &d->texts[0], &d->texts[1],
                                 &d->texts[2], &d->texts[3], &d->texts[4], &d->texts[5], &status);
    }
    bool OnlyMalformed() const {
        return status.numItems == 1 &&
               status.statusList[0].messageNum == ZQ_ERROR_BAD_ALERT_MESSAGE;
    }
};

const std::vector<std::string> kV1 = {"Disk C:\\ is full\\", "Tag", "srv1", "HelpDesk", "000042"};

TEST_F(AlertMessageTest, PlainAndCompressedMessagesOfBothVersions) {
    std::vector<std::string> v2 = kV1;
    v2.push_back("10.0.0.7");
    struct Case {
        const char *what;
        std::vector<unsigned char> message;
        bool hasAddress;
    } cases[] = {
        {"plain v1", Bytes(Plain(1, kV1)), false},
        {"plain v2", Bytes(Plain(2, v2)), true},
        {"compressed v1", Compressed(Plain(1, kV1)), false},
        {"compressed v2", Compressed(Plain(2, v2)), true},
        // A block that does not inflate: the bytes after the header are the plain text.
        {"header, plain text", WithHeader(Plain(2, v2), 8 + Plain(2, v2).size()), true},
    };
    for (const Case &c : cases) {
        Decoded d;
        Decode(c.message, &d);
        EXPECT_EQ(d.rc, 0) << c.what;
        EXPECT_EQ(status.numItems, 0u) << c.what;
        EXPECT_EQ(d.timestamp, 1700000000) << c.what;
        EXPECT_EQ(d.sourceType, 2u);
        EXPECT_EQ(d.priority, 5u);
        // The alert text holds backslashes: it is taken by its length.
        EXPECT_EQ(d.Text(0), kV1[0]) << c.what;
        EXPECT_EQ(d.Text(1), "Tag");
        EXPECT_EQ(d.Text(2), "srv1");
        EXPECT_EQ(d.Text(4), "HelpDesk");
        EXPECT_EQ(d.Text(5), "000042");
        EXPECT_EQ(d.Text(3), c.hasAddress ? "10.0.0.7" : "(null)") << c.what;
    }
}

TEST_F(AlertMessageTest, OutputsMayBeLeftOut) {
    std::string plain = Plain(1, kV1);
    FreeZQStatusList(&status, FALSE);
    char *text = nullptr;
    EXPECT_EQ(ZQDecodeAlertMessage(&control, reinterpret_cast<unsigned char *>(plain.data()),
                                   static_cast<unsigned>(plain.size()), nullptr, nullptr, nullptr,
                                   &text, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(text, kV1[0].c_str());
    free(text);
    EXPECT_EQ(ZQDecodeAlertMessage(&control, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              4);
}

// Replaces the text of item `item` (1-based) of a plain message, the first item left alone.
std::string WithItem(const std::string &plain, int item, const std::string &text) {
    size_t start = 0;
    for (int i = 1; i < item; ++i) start = plain.find('\\', start) + 1;
    size_t end = plain.find('\\', start);
    return plain.substr(0, start) + text + plain.substr(end);
}

TEST_F(AlertMessageTest, HostileMessagesGiveMalformedAndNoTexts) {
    // Items are counted by separators here: no text of this message holds one.
    std::string good = Plain(1, {"Disk full", "Tag", "srv1", "HelpDesk", "000042"});
    std::string v2 = Plain(2, {"a", "b", "c", "d", "e", "f"});
    struct Case {
        const char *what;
        std::vector<unsigned char> message;
    } cases[] = {
        {"empty", {}},
        {"seven bytes", Bytes("12\\1\\0\\")},
        {"header length lies", WithHeader(good, 9999)},
        {"header length of a cut message", WithHeader(good, 8 + good.size() + 1)},
        {"first item not the length", Bytes(WithItem(good, 1, "999"))},
        {"version 3", Bytes(WithItem(good, 2, "3"))},
        {"version 2 with the items of 1", Bytes(WithItem(good, 2, "2"))},
        {"no separator", Bytes(std::string(40, 'x'))},
        {"negative length", Bytes(WithItem(good, 6, "-5"))},
        {"length past the end", Bytes(WithItem(good, 8, "100000"))},
        {"huge length", Bytes(WithItem(good, 6, "99999999999999999999999"))},
        {"length one short", Bytes(WithItem(good, 10, "3"))},
        {"cut before the last item", Bytes(good.substr(0, good.size() - 3))},
        {"v2 without its address", Bytes(v2.substr(0, v2.rfind('\\', v2.size() - 2) + 1))},
    };
    for (const Case &c : cases) {
        Decoded d;
        Decode(c.message, &d);
        EXPECT_EQ(d.rc, 2) << c.what;
        EXPECT_TRUE(OnlyMalformed()) << c.what;
        EXPECT_TRUE(d.AllTextsNull()) << c.what;
    }
}

TEST_F(AlertMessageTest, FuzzSeedsAndMutationsRunClean) {
    EXPECT_GT(alertfuzz::Replay(3000), 3000u);
}

}  // namespace
