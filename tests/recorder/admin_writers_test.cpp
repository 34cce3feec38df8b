// The command writers of the administration, alert, currency and role calls: each writes its
// call's header, mnemonic and argument lines as its grammar row says, and the role call never
// writes the password.
#include <vector>

#include <zq/admin.h>

#include "recorder/admin_writers.h"
#include "recorder_fixture.h"

namespace {

class AdminWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(AdminWriters, EachCallWritesItsRow) {
    // The samples are static because the lambdas in the table capture nothing, which is what lets
    // them convert to the plain function pointer in Case. A local without static could not be used
    // inside them.
    static ZQSignalStruct signals[] = {{2, const_cast<char *>("HelpDesk")}};
    static ZQSignalList signalList = {1, signals};
    static ZQTimestamp times[] = {5, 6};
    static ZQTimestampList timeList = {2, times};
    // Null arguments differ by call. The alert event writes an empty line for its null text, the
    // entry points write 0 for each of two null lists and an empty line for the third, and the
    // role call writes F for a null user, with no name or password line after it.
    struct Case {
        const char *what;
        void (*write)();
        const char *lines;
    } cases[] = {
        {"form cache", [] { LogValidateFormCache("HelpDesk", 1, 2, 3); },
         "#\n# ZQValidateFormCache\n#\nvfc\nHelpDesk\n1\n2\n3\n"},
        {"alert event",
         [] { LogCreateAlertEvent("Ann", "Disk full", 3, "Tag", nullptr, "Form", "00042"); },
         "#\n# ZQCreateAlertEvent\n#\ncae\nAnn\nDisk full\n3\nTag\n\nForm\n00042\n"},
        {"register", [] { LogRegisterForAlerts(7001, 5); },
         "#\n# ZQRegisterForAlerts\n#\nrfa\n7001\n5\n"},
        {"deregister", [] { LogDeregisterForAlerts(7001); },
         "#\n# ZQDeregisterForAlerts\n#\ndfa\n7001\n"},
        {"alert users", [] { LogGetListAlertUser(); }, "#\n# ZQGetListAlertUser\n#\nglau\n"},
        {"decode", [] { LogDecodeAlertMessage("12\\1\\"); },
         "#\n# ZQDecodeAlertMessage\n#\ndcam\n12\\1\\\n"},
        {"signal", [] { LogSignal(&signalList); }, "#\n# ZQSignal\n#\nsig\n1\n2\nHelpDesk\n"},
        {"ratio sets", [] { LogGetMultipleCurrencyRatioSets(&timeList); },
         "#\n# ZQGetMultipleCurrencyRatioSets\n#\ngmcrs\n2\n5\n6\n"},
        {"ratio", [] { LogGetCurrencyRatio("EURUSD1.08", "EUR", "USD"); },
         "#\n# ZQGetCurrencyRatio\n#\ngcr\nEURUSD1.08\nEUR\nUSD\n"},
        {"roles with a user", [] { LogGetListRole("Desk", "Ann"); },
         "#\n# ZQGetListRole\n#\nglr\nDesk\nT\nAnn\n<password here>\n"},
        {"roles without a user", [] { LogGetListRole("Desk", nullptr); },
         "#\n# ZQGetListRole\n#\nglr\nDesk\nF\n"},
        {"external forms", [] { LogGetListExternalSchemas(3); },
         "#\n# ZQGetListExtSchemaCandidates\n#\nglxsc\n3\n"},
        {"entry points", [] { LogGetMultipleEntryPoints(17, nullptr, nullptr, nullptr, 2, 9); },
         "#\n# ZQGetMultipleEntryPoints\n#\ngmep\n17\n0\n0\n\n2\n9\n"},
        {"states", [] { LogGetListAppStates(); }, "#\n# ZQGetListApplicationState\n#\nglas\n"},
        {"get state", [] { LogGetAppState("Desk"); }, "#\n# ZQGetApplicationState\n#\ngas\nDesk\n"},
        {"set state", [] { LogSetAppState("Desk", "Test"); },
         "#\n# ZQSetApplicationState\n#\nsas\nDesk\nTest\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(CommandLines(c.write), c.lines) << c.what;
}

// The local calls record themselves: a malformed message that fails before the recorder's point
// writes nothing; a good one its plain text and its outputs.
TEST_F(AdminWriters, LocalCallsRecordTheirTextsAndResults) {
    // The status list is freed first because the same status object serves several calls. The
    // message is taken by value since the call wants a writable buffer, and its size leaves out
    // the terminating zero.
    auto decode = [&](std::string message, char **text) {
        FreeZQStatusList(&status, FALSE);
        return ZQDecodeAlertMessage(&control, reinterpret_cast<unsigned char *>(message.data()),
                                    static_cast<unsigned>(message.size()), nullptr, nullptr,
                                    nullptr, text, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &status);
    };
    char *text = nullptr;
    // The command capture runs inside the result capture, so one call is checked against both
    // files. The call returns 2 and neither file gains a line.
    std::string results = ResultLines(
        [&] { EXPECT_EQ(CommandLines([&] { EXPECT_EQ(decode("12\\1\\0\\", &text), 2); }), ""); });
    EXPECT_EQ(results, "");
    // The leading 30 equals the length of the whole message and the 4 before Full the length of
    // that text. Each of the four empty texts at the end is a 0 with two backslashes after it.
    const std::string good = "30\\1\\7\\2\\5\\4\\Full\\0\\\\0\\\\0\\\\0\\\\";
    std::string commands;
    results =
        ResultLines([&] { commands = CommandLines([&] { EXPECT_EQ(decode(good, &text), 0); }); });
    EXPECT_EQ(commands, "#\n# ZQDecodeAlertMessage\n#\ndcam\n" + good + "\n");
    EXPECT_NE(results.find("ZQDecodeAlertMessage"), std::string::npos) << results;
    EXPECT_NE(results.find("Alert Text: Full"), std::string::npos) << results;
    // The decoded text belongs to the caller, so the test frees it.
    free(text);

    // The ratio text EURUSD1.08 holds the pair and its rate. Asked for EUR to USD, the call
    // succeeds and the recorded result must contain 1.08.
    ZQValueStruct ratio = {};
    results = ResultLines([&] {
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ZQGetCurrencyRatio(&control, const_cast<char *>("EURUSD1.08"),
                                     const_cast<char *>("EUR"), const_cast<char *>("USD"), &ratio,
                                     &status),
                  0);
    });
    EXPECT_NE(results.find("1.08"), std::string::npos) << results;
    FreeZQValueStruct(&ratio, FALSE);
}

}  // namespace
