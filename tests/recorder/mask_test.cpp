// The bits of loggingTypeMask (ZQAPILOGGING) as a table, and the call timing they switch on:
// pause lines, timing lines, nested calls, and timing that ends on every way out of a call.
#include <filesystem>
#include <fstream>

#include "core/server_list.h"
#include "recorder/recorded_call.h"
#include "recorder_fixture.h"

namespace {

class Mask : public RecorderTest {
  protected:
    // One recorded call that has a result detail: the get of a session variable.
    int GetTimeout() {
        ZQValueStruct value = {};
        int rc = ZQGetSessionConfiguration(&control, ZQ_SESS_TIMEOUT_NORMAL, &value, &status);
        FreeZQStatusList(&status, FALSE);
        return rc;
    }
    static bool Has(const std::string &text, const std::string &what) {
        return text.find(what) != std::string::npos;
    }
};

TEST_F(Mask, BitsAsATable) {
    const std::string shortHeader = "#\n# ZQGetSessionConfiguration\n#\ngsc\n2\n";
    const std::string longHeader =
        "#\n# ZQGetSessionConfiguration\n# Server: \"nowhere\"\n# Username: \"Demo\"\n"
        "# Port: \"0\"\n#\ngsc\n2\n";
    struct Row {
        unsigned mask;
        bool commandFile;  // a command file of its own (else the commands go into the results)
        bool longHeader;
        bool timingLines;
        bool details;  // the result printers' lines
        bool blankAfterBlock;
        bool writtenAtOnce;  // unbuffered
    } rows[] = {
        {0x01, true, false, false, true, false, true},
        {0x08, true, false, true, true, false, true},
        {0x10, false, false, false, true, true, true},
        {0x18, false, true, true, true, true, true},
        {0x19, false, false, true, true, true, true},
        {0x1A, false, false, true, true, true, true},
        {0x20, true, false, false, false, false, true},
        {0x41, true, false, false, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.mask);
        Open(row.mask);
        EXPECT_EQ(GetTimeout(), 0);
        std::string cmd = Read(Cmd()), res = Read(Res());
        if (!row.writtenAtOnce) {
            EXPECT_EQ(cmd + res, "");
            Close();
            cmd = Read(Cmd());
            res = Read(Res());
        }
        EXPECT_EQ(std::filesystem::exists(Cmd()), row.commandFile);
        const std::string &commands = row.commandFile ? cmd : res;
        EXPECT_EQ(commands.rfind(row.longHeader ? longHeader : shortHeader, 0), 0u) << commands;
        EXPECT_EQ(Has(res, "Start Time:    "), row.timingLines);
        EXPECT_EQ(Has(res, "Finish Time:   "), row.timingLines);
        EXPECT_EQ(Has(res, "Elapsed Time:  "), row.timingLines);
        EXPECT_EQ(Has(res, "\nValue: (integer) "), row.details) << res;
        EXPECT_TRUE(Has(res, "   ZQGetSessionConfiguration results\nReturn Code: OK\n"));
        EXPECT_EQ(res.size() >= 2 && res.substr(res.size() - 2) == "\n\n", row.blankAfterBlock);
        Close();
        std::filesystem::remove(Cmd());
        std::filesystem::remove(Res());
    }
}

TEST_F(Mask, NoMaskNoRecorder) {
    setenv("ZQAPILOGGING", "0", 1);
    memset(&control, 0, sizeof control);
    ASSERT_LT(ZQInitializationWithLogs(&control, Cmd().c_str(), Res().c_str(), TRUE, &status),
              ZQ_RETURN_ERROR);
    EXPECT_FALSE(block()->logFlag);
    EXPECT_EQ(GetTimeout(), 0);
    Close();
    EXPECT_FALSE(std::filesystem::exists(Cmd()));
    EXPECT_FALSE(std::filesystem::exists(Res()));
}

TEST_F(Mask, PauseLinesInSecondsOrMilliseconds) {
    struct Row {
        unsigned mask;
        const char *pause;
    } rows[] = {{0x02, "#\n# (Pause)\n#\nst\n3\n#\n"},
                {0x06, "#\n# (Pause)\n#\nst\n3\n#\n"},
                {0x04, "#\n# (Pause)\n#\nmsst\n300"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.mask);
        Open(row.mask);
        block()->prevCallEndTime.seconds -= 3;
        std::string lines = CommandLines([&] { GetTimeout(); });
        EXPECT_EQ(lines.rfind(row.pause, 0), 0u) << lines;
        // The next call follows at once: no pause line.
        lines = CommandLines([&] { GetTimeout(); });
        EXPECT_EQ(lines.rfind("#\n# ZQGetSessionConfiguration\n", 0), 0u) << lines;
        Close();
        std::filesystem::remove(Cmd());
    }
}

TEST_F(Mask, NestedCallWritesNoPauseAndKeepsTheOuterName) {
    Open(0x0A);
    block()->prevCallEndTime.seconds -= 5;
    std::string lines = CommandLines([&] {
        ZqRecordedCall outer(&control);
        outer.Command([] { LogPrintCommand("Outer", "out"); });
        EXPECT_FALSE(block()->loggingNestedCall);
        GetTimeout();  // a call the library makes inside the outer one
        EXPECT_STREQ(block()->currentAPIFuncName, "Outer");
        EXPECT_NE(block()->currCallBeginTime.seconds, 0);
        outer.End(ZQ_RETURN_OK, &status);
    });
    EXPECT_EQ(lines.find("(Pause)"), lines.rfind("(Pause)"));
    EXPECT_EQ(block()->currCallBeginTime.seconds, 0);
    std::string res = Read(Res());
    EXPECT_LT(res.find("ZQGetSessionConfiguration results"), res.find("Outer results"));
}

// A call that leaves early without its result block still ends its timing, so that the next
// call is not taken for a nested one.
TEST_F(Mask, TimingEndsOnEveryWayOut) {
    Open(0x08);
    {
        ZqRecordedCall call(&control);
        call.Command([] { LogPrintCommand("Early", "early"); });
        EXPECT_NE(block()->currCallBeginTime.seconds, 0);
    }
    EXPECT_EQ(block()->currCallBeginTime.seconds, 0);
    EXPECT_FALSE(block()->loggingNestedCall);

    ZQServerNameList servers = {};
    setenv("ZQCONFIGDIR", dir.c_str(), 1);
    std::string res = ResultLines([&] { ZQGetListServer(&control, &servers, &status); });
    unsetenv("ZQCONFIGDIR");
    FreeZQServerNameList(&servers, FALSE);
    FreeZQStatusList(&status, FALSE);
    EXPECT_TRUE(Has(res, "ZQGetListServer results\nReturn Code: ERROR\n")) << res;
    EXPECT_TRUE(Has(res, "Elapsed Time:  "));
    EXPECT_EQ(block()->currCallBeginTime.seconds, 0);

    res = ResultLines([&] { GetTimeout(); });
    EXPECT_FALSE(block()->loggingNestedCall);
    EXPECT_TRUE(Has(res, "Start Time:    "));
}

// The server list's result block holds the list, unless the mask asks for no details.
ZQBoolean NoNIS(ZQServerNameList *) {
    return FALSE;
}

TEST_F(Mask, ServerListInTheResultBlock) {
    std::ofstream(dir / "zq") << "alpha ZQ\nbeta ZQ server\n";
    setenv("ZQCONFIGDIR", dir.c_str(), 1);
    static constexpr ZqServerListSources kNoNIS = {NoNIS};
    ZqSetServerListSources(&kNoNIS);
    for (unsigned mask : {0x01u, 0x21u}) {
        Open(mask);
        ZQServerNameList servers = {};
        std::string res = ResultLines([&] { ZQGetListServer(&control, &servers, &status); });
        FreeZQServerNameList(&servers, FALSE);
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(
            Has(res, "Return Code: OK\n Server List: (2)  alpha, beta\nStatus List: 0 items\n"),
            mask == 0x01)
            << res;
        EXPECT_TRUE(Has(res, "ZQGetListServer results\nReturn Code: OK\n"));
        Close();
        std::filesystem::remove(Res());
    }
    ZqSetServerListSources(nullptr);
    unsetenv("ZQCONFIGDIR");
}

// Recording switched on and off inside a session: only the calls between the two are written.
TEST_F(Mask, StartAndStopRecording) {
    unsetenv("ZQAPILOGGING");
    memset(&control, 0, sizeof control);
    ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(block()->logFlag);
    GetTimeout();
    ASSERT_EQ(ZQStartRecording(&control, Cmd().c_str(), Res().c_str(), &status), 0);
    GetTimeout();
    ASSERT_EQ(ZQStopRecording(&control, &status), 0);
    GetTimeout();
    Close();
    EXPECT_EQ(Read(Cmd()), "#\n# ZQGetSessionConfiguration\n#\ngsc\n2\n");
    std::string res = Read(Res());
    EXPECT_EQ(res.find("results"), res.rfind("results")) << res;
    EXPECT_TRUE(Has(res, "   ZQGetSessionConfiguration results\nReturn Code: OK\n"));
}

// A call without a command entry (the diary and status-history decoders) still has its result
// block and its timing, and no pause line.
TEST_F(Mask, NamedCallWithoutCommandLines) {
    Open(0x0A);
    block()->prevCallEndTime.seconds -= 5;
    std::string cmd = CommandLines([&] {
        ZqRecordedCall call(&control);
        call.NameOnly("ZQDecodeDiary");
        EXPECT_STREQ(block()->currentAPIFuncName, "ZQDecodeDiary");
        call.End(ZQ_RETURN_OK, &status);
    });
    EXPECT_EQ(cmd, "");
    std::string res = Read(Res());
    EXPECT_TRUE(Has(res, "   ZQDecodeDiary results\nReturn Code: OK\nStatus List: 0 items\n"));
    EXPECT_TRUE(Has(res, "Elapsed Time:  "));
    EXPECT_EQ(block()->currCallBeginTime.seconds, 0);
}

}  // namespace
