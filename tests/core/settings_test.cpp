// Session settings: time-outs and overlay groups from the environment, and the code-set id sent
// to the server in place of the client's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include <zq/messages.h>
#include <zq/release.h>

#include "core/settings.h"

namespace {

struct Timeouts {
    int normal, lng, xlong;
    bool warned;  // warning 68 with the value
    bool operator==(const Timeouts &o) const {
        return normal == o.normal && lng == o.lng && xlong == o.xlong && warned == o.warned;
    }
};

Timeouts ReadTimeouts(const char *value) {
    if (value)
        setenv("ZQAPITIMEOUTS", value, 1);
    else
        unsetenv("ZQAPITIMEOUTS");
    ZQSessionControlBlock b{};
    ZQStatusList status{0, nullptr};
    setTimeouts(&b, &status);
    bool warned = status.numItems == 1 && status.statusList[0].messageType == ZQ_RETURN_WARNING &&
                  status.statusList[0].messageNum == ZQ_WARN_BAD_SETTING &&
                  status.statusList[0].appendedText && value &&
                  std::string(status.statusList[0].appendedText) == value;
    EXPECT_TRUE(warned || status.numItems == 0) << (value ? value : "unset");
    FreeZQStatusList(&status, FALSE);
    return {b.timeoutNormal, b.timeoutLong, b.timeoutXLong, warned};
}

}  // namespace

TEST(Settings, Timeouts) {
    constexpr int kLongest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char *value;
        Timeouts want;
    } cases[] = {
        {nullptr, {120, 300, 1800, false}},
        {"60", {60, 300, 1800, false}},
        {"60:0:7200", {60, 300, 7200, false}},  // 0 keeps the default
        {"::45", {45, 300, 1800, false}},
        {"", {120, 300, 1800, false}},
        {"10;20;30", {10, 20, 30, false}},
        // Read as before, but what was not a whole number, or came after the third, is warned of.
        {"4 4 4", {4, 300, 1800, true}},
        {"x;600", {120, 600, 1800, true}},
        {"1;2;3;4", {1, 2, 3, true}},
        {"-5:abc:9", {120, 300, 9, true}},
        {"60s", {60, 300, 1800, true}},
        // No upper limit: a time-out past the longest one a session holds is that one, not
        // what is left of it in 32 bits (1 s, 0 or a negative time-out).
        {"4294967297", {kLongest, 300, 1800, false}},
        {"4294967296", {kLongest, 300, 1800, false}},
        {"2147483648", {kLongest, 300, 1800, false}},
        {"2147483647:99999999999999999999999:60", {kLongest, kLongest, 60, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadTimeouts(c.value), c.want) << (c.value ? c.value : "unset");
    unsetenv("ZQAPITIMEOUTS");
}

TEST(Settings, OverlayGroups) {
    std::string longField(300, 'g');
    struct Case {
        std::string value;
        std::string design, overlay;
    } cases[] = {
        {"abc", "abc", ""},
        {":1", "", "1"},
        {"0;1;2", "0", "1"},
        {longField + ":x", std::string(254, 'g'), "x"},
    };
    for (const Case &c : cases) {
        setenv("ZQOVERLAYGROUPS", c.value.c_str(), 1);
        ZQSessionControlBlock b{};
        setOverlayGroup(&b);
        EXPECT_EQ(std::string(b.designOverlayGroup), c.design) << c.value;
        EXPECT_EQ(std::string(b.overlayGroup), c.overlay) << c.value;
    }
    unsetenv("ZQOVERLAYGROUPS");
    ZQSessionControlBlock b{};
    setOverlayGroup(&b);
    EXPECT_STREQ(b.designOverlayGroup, "");
    EXPECT_STREQ(b.overlayGroup, "");
}

TEST(Settings, ScanDoesNotSkipOrWrite) {
    char text[] = ";a:b";
    char *cursor = text;
    EXPECT_EQ(mbstrscan(&cursor, ":;"), text);
    EXPECT_EQ(cursor, text);  // a leading separator gives an empty field
    char *none = nullptr;
    EXPECT_EQ(mbstrscan(&none, ":"), nullptr);
    EXPECT_STREQ(text, ";a:b");
}

TEST(Settings, ServerCodeSetSubstitution) {
    struct Case {
        int in, out;
    } cases[] = {{0, 0},   {1, 0},   {2, 0},   {3, 3},   {8, 7},   {10, 9},  {12, 11},
                 {14, 23}, {16, 29}, {17, 24}, {18, 18}, {19, 25}, {20, 20}, {21, 26},
                 {31, 40}, {34, 34}, {35, 35}, {65, 65}, {-1, -1}};
    for (const Case &c : cases) EXPECT_EQ(spoofServerCodeSet(c.in), c.out) << c.in;
}

namespace {

struct Transcoded {
    int rc;
    std::string text;
    bool converted;
};

Transcoded Transcode(int client, int server, const std::string &password) {
    ZQSessionControlBlock b{};
    b.wire.clientCodeSet = client;
    b.wire.serverCodeSet = server;
    char *out = reinterpret_cast<char *>(1);
    int rc = TranscodePassword(&b, password.c_str(), &out);
    Transcoded t{rc, out ? out : "", out != nullptr};
    free(out);
    return t;
}

}  // namespace

TEST(Settings, TranscodePassword) {
    const std::string eAcuteLatin1 = "\xE9", eAcuteUtf8 = "\xC3\xA9";
    Transcoded t = Transcode(0, 65, "p" + eAcuteLatin1);  // windows-1252 client, UTF-8 server
    EXPECT_EQ(t.rc, 0);
    EXPECT_EQ(t.text, "p" + eAcuteUtf8);
    t = Transcode(65, 0, "p" + eAcuteUtf8);
    EXPECT_EQ(t.rc, 0);
    EXPECT_EQ(t.text, "p" + eAcuteLatin1);
    t = Transcode(0, 4, "secret");  // neither side is UTF-8: sent as it is
    EXPECT_EQ(t.rc, 0);
    EXPECT_FALSE(t.converted);
    t = Transcode(65, 65, "secret");
    EXPECT_FALSE(t.converted);
    // 30 bytes converted pass, 31 do not; nothing is handed back then.
    t = Transcode(0, 65, std::string(14, 'a') + std::string(8, '\xE9'));
    EXPECT_EQ(t.rc, 0);
    EXPECT_EQ(t.text.size(), 30u);
    t = Transcode(0, 65, std::string(15, 'a') + std::string(8, '\xE9'));
    EXPECT_EQ(t.rc, 559);
    EXPECT_FALSE(t.converted);
    ZQSessionControlBlock b{};
    EXPECT_EQ(TranscodePassword(&b, "x", nullptr), 0);
}
