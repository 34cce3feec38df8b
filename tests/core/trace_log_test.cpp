// The workflow trace note 8914: written to the caller's file and taken out of the list unless
// the caller keeps it; the timing marks in the same file; product version comparison.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include <zq/messages.h>

#include "core/request.h"
#include "status/status.h"
#include "session_fixture.h"

namespace {

// Gives the session a fresh temporary file as its log, with both masks at 0x01, so a test alters
// just the mask it examines. AddTrace puts a note in the list, the library's routine takes it to
// the file, and Written reads the result back.
class TraceTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        file = tmpfile();
        ASSERT_NE(file, nullptr);
        block()->zqLoggingInfo = {0x01, 0x01, file};
    }
    void TearDown() override {
        fclose(file);
        SessionTest::TearDown();
    }
    std::string Written() {
        // The library writes through this same stream, so its buffered output is pushed out and
        // the position taken back to the start before reading; C requires such a step between
        // writing and reading.
        fflush(file);
        rewind(file);
        std::string out;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, file)) > 0) out.append(buf, n);
        return out;
    }
    void AddTrace(const char *text) {
        // A new note goes before the notes already there: the newest is the first 8914.
        ZQAddErrorMessage(&status, ZQ_RETURN_NOTE, ZQ_NOTE_WORKFLOW_TRACE, nullptr);
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == ZQ_NOTE_WORKFLOW_TRACE) {
                // ZQAddErrorMessage leaves the message text of this note empty, so the text is put
                // in by hand. The list owns it: the old one is freed and the new one comes from
                // the heap.
                free(status.statusList[i].messageText);
                status.statusList[i].messageText = strdup(text);
                break;
            }
    }
    FILE *file = nullptr;
};

}  // namespace

TEST_F(TraceTest, OnlyTraceNoteIsWrittenAndTheListEndsEmpty) {
    AddTrace("<FLTR> trace");
    EXPECT_EQ(ProcessWorkflowTraceLog(&control, &status), 0);
    EXPECT_EQ(status.numItems, 0u);
    EXPECT_EQ(Written(), "<FLTR> trace");
}

// Bit 0x01 writes the note to the file and bit 0x02 keeps it in the list. Starting from a warning
// and a trace, 0x03 writes and leaves 2 items, while 0x00 writes nothing and still leaves 1.
TEST_F(TraceTest, WhereToWriteBitsDecideFileAndList) {
    struct Case {
        unsigned int where;
        bool written;
        unsigned int left;
    } cases[] = {{0x00, false, 1}, {0x02, false, 2}, {0x03, true, 2}, {0x01, true, 1}};
    for (const Case &c : cases) {
        FreeZQStatusList(&status, FALSE);
        ASSERT_EQ(ftruncate(fileno(file), 0), 0);
        // Truncating does not move the stream's position; without the rewind the next write could
        // land behind a gap of zero bytes.
        rewind(file);
        block()->zqLoggingInfo.whereToWriteMask = c.where;
        ZQAddErrorMessage(&status, ZQ_RETURN_WARNING, 68, nullptr);
        AddTrace("T");
        ProcessWorkflowTraceLog(&control, &status);
        EXPECT_EQ(Written() == "T", c.written) << c.where;
        EXPECT_EQ(status.numItems, c.left) << c.where;
    }
}

TEST_F(TraceTest, OnlyTheFirstOfTwoTracesIsTaken) {
    AddTrace("second");
    AddTrace("first");
    ProcessWorkflowTraceLog(&control, &status);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_STREQ(status.statusList[0].messageText, "second");
    EXPECT_EQ(Written(), "first");
}

TEST_F(TraceTest, NothingHappensWithoutATraceType) {
    // The place mask is still 0x01, which by the table above would take the note out; without a
    // matching type it stays.
    block()->zqLoggingInfo.logTypeMask = 0x04;
    AddTrace("T");
    ProcessWorkflowTraceLog(&control, &status);
    EXPECT_EQ(status.numItems, 1u);
    EXPECT_EQ(Written(), "");
}

TEST_F(TraceTest, TimingMarksAreOneLineEach) {
    EXPECT_EQ(LogApiTime(&control, "+API call", &status), 0);
    EXPECT_EQ(LogApiTime(&control, "-API call", &status), 0);
    std::string text = Written();
    EXPECT_EQ(text.rfind("<CLAT> /* ", 0), 0u) << text;
    EXPECT_NE(text.find("*/+API call\n"), std::string::npos);
    EXPECT_NE(text.find("*/-API call\n"), std::string::npos);
}

TEST(ServerProductVersion, ComparesFieldByField) {
    ZQServerIdStruct id = {};
    RecordServerProductVersion("9.1.0 Patch 3", &id);
    EXPECT_EQ(id.serverPatchVersion, 3u);
    EXPECT_EQ(CompareServerProductVersion(&id, 9, 1, 0, 3), 0);
    // The first differing field decides: minor 0 against the recorded 1 gives -1, though the field
    // after it is larger. Fields compare as numbers, so 10 is newer than 9.
    EXPECT_EQ(CompareServerProductVersion(&id, 9, 0, 1, 0), -1);
    EXPECT_EQ(CompareServerProductVersion(&id, 10, 0, 0, 0), 1);
    RecordServerProductVersion("not a version", &id);
    EXPECT_EQ(id.serverMajorVersion, 0u);
}
