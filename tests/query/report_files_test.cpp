// The report files of an active link: marks given and taken in the texts the server gets, the
// support files sent and deleted after a successful create, nothing after a failed one, and the
// caller's texts back in every case.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "query/report_files.h"
#include "query/server_ops.h"
#include "status/status.h"

namespace {

// One recorded call to the server. what joins the verb, the file type and the link's name, as in
// "delete 1 AL"; content holds the bytes of a sent file and is empty for a delete.
struct Call {
    std::string what;
    ZQInternalId fileId;
    std::string content;
};
// Global because the replaced operations capture nothing and have no other way to reach the
// running test. SetUp resets this and the flag below.
std::vector<Call> gCalls;
bool gSendFails = false;

// Starts from a copy of the current table and replaces only the two support file operations; all
// others stay as they were.
ZqQueryServerOps FakeOps() {
    ZqQueryServerOps ops = *ZqQueryServer();
    ops.deleteSupportFile = [](ZQControlStruct *, unsigned type, const char *name, ZQInternalId,
                               ZQInternalId fileId, ZQStatusList *) {
        gCalls.push_back({"delete " + std::to_string(type) + " " + name, fileId, ""});
        return 0;
    };
    ops.setSupportFile = [](ZQControlStruct *, unsigned type, const char *name, ZQInternalId,
                            ZQInternalId fileId, FILE *file, ZQStatusList *status) {
        // The file is read to its end during the call, so the test can later compare the content
        // without needing the open file.
        std::string content;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, file)) > 0) content.append(buf, n);
        gCalls.push_back({"set " + std::to_string(type) + " " + name, fileId, content});
        // The call is recorded before it is refused, so a failed send still appears in gCalls.
        return gSendFails ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 9999, "refused") : 0;
    };
    return ops;
}

// "Report: " line fields: the code-1 tags 21 (type), 22 (name), 30 (location).
std::string Line(const std::string &type, const std::string &name, const char *location) {
    // An octal escape takes at most three digits, so "\00121=" is the byte 1 followed by the
    // characters 21=. The leading newline belongs to the line, since a report line counts only
    // after one. Without a location the whole tag is left out, not written empty.
    std::string s = "\nReport: \00121=" + type + "\00122=" + name;
    if (location) s += std::string("\00130=") + location;
    return s;
}

// Each test gets the fake server operations and a temporary folder with one small report file.
// Actions builds the link's texts and remembers their addresses, so a test can check that the very
// same buffers come back.
class ReportFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        gCalls.clear();
        gSendFails = false;
        ops_ = FakeOps();
        // The address of the member table is installed, so it must stay in place until TearDown
        // puts the previous table back.
        previous_ = ZqSetQueryServerOps(&ops_);
        // mkdtemp writes the real name over the X characters, so it needs a writable array and not
        // a literal.
        char dir[] = "/tmp/zqreportXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        file_ = dir_ + "/report.rep";
        FILE *f = fopen(file_.c_str(), "wb");
        fputs("report body", f);
        fclose(f);
    }
    void TearDown() override {
        ZqSetQueryServerOps(previous_);
        // The file goes first, because rmdir removes only an empty folder.
        unlink(file_.c_str());
        rmdir(dir_.c_str());
        FreeZQStatusList(&status_, FALSE);
    }
    // One run-macro action and one open-window action with the given texts.
    void Actions(const std::string &macro, const std::string &dialog) {
        actions_.resize(2);
        // The members not set below are zero, so code that walks an action meets null pointers and
        // not stray ones.
        memset(actions_.data(), 0, 2 * sizeof(ZQActiveLinkActionStruct));
        actions_[0].action = 1;
        actions_[0].u.macro.macroText = strdup(macro.c_str());
        actions_[1].action = 10;
        actions_[1].u.openDlg.reportString = strdup(dialog.c_str());
        // The list borrows the vector's storage, so resizing actions_ afterwards would leave it
        // pointing at freed memory.
        list_ = {2, actions_.data()};
        // The addresses are kept, not the contents: an equal copy would not count as the caller's
        // text returned.
        callerMacro_ = actions_[0].u.macro.macroText;
        callerDialog_ = actions_[1].u.openDlg.reportString;
    }
    void FreeActions() {
        // Frees whatever the actions hold at this moment, so it belongs after the postprocessing
        // has put the caller's own texts back.
        free(actions_[0].u.macro.macroText);
        free(actions_[1].u.openDlg.reportString);
    }
    ZqQueryServerOps ops_{};
    const ZqQueryServerOps *previous_ = nullptr;
    std::string dir_, file_;
    std::vector<ZQActiveLinkActionStruct> actions_;
    ZQActiveLinkActionList list_{};
    char *callerMacro_ = nullptr, *callerDialog_ = nullptr;
    ZQStatusList status_ = {0, nullptr};
};

// The full path of a successful create. Preprocessing rewrites the texts and collects the files in
// subs; postprocessing then talks to the server and restores the texts.
TEST_F(ReportFiles, ClientFilesAreMarkedAndSentMarkedFilesDeleted) {
    // The macro names a client file twice and embeds stored file 3 (location 1) in the dialog.
    Actions("run" + Line("2", file_, nullptr) + Line("2", file_, nullptr) + "\nend",
            "x" + Line("4", "!3!old", "1"));
    ZQActlinkFileSubsStruct *subs = nullptr;
    ASSERT_EQ(ZQPreprocessInActiveLink(&list_, nullptr, &subs, &status_), 0);
    ASSERT_NE(subs, nullptr);
    // Marks 4 and 5 from the end backwards (3 is in use), mark 3 taken away.
    EXPECT_EQ(
        std::string(actions_[0].u.macro.macroText),
        "run" + Line("2", "!5!" + file_, nullptr) + Line("2", "!4!" + file_, nullptr) + "\nend");
    EXPECT_EQ(std::string(actions_[1].u.openDlg.reportString), "x" + Line("4", "old", "1"));
    // TRUE reports the create as successful. The stored file 3, whose mark was taken away, is
    // deleted first, then the new files go out in rising order of their marks, 4 before 5.
    EXPECT_EQ(ZQPostprocessInActiveLink(nullptr, "AL", subs, TRUE, &status_), 0);
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[0].what, "delete 1 AL");
    EXPECT_EQ(gCalls[0].fileId, 3u);
    EXPECT_EQ(gCalls[1].what, "set 1 AL");
    EXPECT_EQ(gCalls[1].fileId, 4u);
    EXPECT_EQ(gCalls[1].content, "report body");
    EXPECT_EQ(gCalls[2].fileId, 5u);
    // Both sides are char pointers, so this compares addresses and not characters.
    EXPECT_EQ(actions_[0].u.macro.macroText, callerMacro_);
    EXPECT_EQ(actions_[1].u.openDlg.reportString, callerDialog_);
    FreeActions();
}

TEST_F(ReportFiles, FailedCreateSendsNothingAndRestoresTheTexts) {
    Actions("a" + Line("2", file_, nullptr), "b");
    ZQActlinkFileSubsStruct *subs = nullptr;
    // The same list is given for both list arguments, and its texts still have to be the caller's
    // own afterwards.
    ASSERT_EQ(ZQPreprocessInActiveLink(&list_, &list_, &subs, &status_), 0);
    // FALSE reports a failed create: no call may reach the server, but the texts are restored all
    // the same.
    EXPECT_EQ(ZQPostprocessInActiveLink(nullptr, "AL", subs, FALSE, &status_), 0);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(actions_[0].u.macro.macroText, callerMacro_);
    FreeActions();
}

TEST_F(ReportFiles, LinesThatAreNotReportLines) {
    // Each row misses one condition of a report line for its action, 1 for the macro and 10 for
    // the dialog, and so must produce no entry.
    struct Case {
        std::string text;
        unsigned action;
    } cases[] = {
        {"Report: \00121=2\00122=" + file_, 1},  // not after a newline
        {"x" + Line("1", file_, nullptr), 1},    // a macro report of type 1
        {"x" + Line("2", file_, nullptr), 10},   // a dialog without location
        {"x" + Line("2", file_, "2"), 10},       // a dialog file elsewhere
        {"x\nReport: \00121=2 no name tag", 1},
        {"x" + Line("2", "!0!" + file_, "1"), 10},  // mark 0 is no mark
    };
    for (auto &c : cases) {
        // The walk takes the address of the pointer and may put another buffer there, so the text
        // must be on the heap, and what is freed below is whatever the pointer then holds.
        char *text = strdup(c.text.c_str());
        ZQActlinkFileSubsStruct *subs = nullptr;
        int largest = 0;
        EXPECT_EQ(WalkForReportLines(&text, static_cast<int>(c.action), &subs, &largest, &status_),
                  0);
        EXPECT_EQ(subs, nullptr) << c.text;
        FreeZQActlinkFileSubsStruct(subs);
        free(text);
    }
}

// The first line carries location 1 and mark 2, so it gives the one entry. If its location leaked
// into the second line, mark 7 would give a second entry and largest would be 7.
TEST_F(ReportFiles, EachLineIsReadOnItsOwn) {
    // The second line has no location of its own: it does not take the first line's.
    std::string text = "x" + Line("2", "!2!a", "1") + "\nReport: \00121=2\00122=!7!b";
    char *p = strdup(text.c_str());
    ZQActlinkFileSubsStruct *subs = nullptr;
    int largest = 0;
    EXPECT_EQ(WalkForReportLines(&p, 10, &subs, &largest, &status_), 0);
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->fileID, 2);
    EXPECT_EQ(subs->next, nullptr);
    EXPECT_EQ(largest, 2);
    FreeZQActlinkFileSubsStruct(subs);
    free(p);
}

// Once the link is created, trouble with its files no longer fails the operation: both the
// unreadable paths and the refusing server end in warnings.
TEST_F(ReportFiles, UnsendableFilesAndRefusalsAreWarnings) {
    Actions("a" + Line("2", dir_ + "/missing", nullptr) + Line("2", dir_, nullptr), "b");
    ZQActlinkFileSubsStruct *subs = nullptr;
    // Preprocessing accepts both paths without complaint; the trouble surfaces only when the files
    // are to be sent.
    ASSERT_EQ(ZQPreprocessInActiveLink(&list_, nullptr, &subs, &status_), 0);
    EXPECT_EQ(ZQPostprocessInActiveLink(nullptr, "AL", subs, TRUE, &status_), ZQ_RETURN_WARNING);
    EXPECT_TRUE(gCalls.empty());  // a missing file and a folder are never sent
    int opens = 0;
    for (unsigned i = 0; i < status_.numItems; ++i) {
        EXPECT_EQ(status_.statusList[i].messageType, unsigned{ZQ_RETURN_WARNING});
        // The comparison adds 1 for each message of this number, so the sum counts the two paths
        // while allowing other warnings beside them.
        opens += status_.statusList[i].messageNum == ZQ_WARN_REPORT_FILE_OPEN;
    }
    EXPECT_EQ(opens, 2);
    FreeActions();
    // Emptied so that the exact count of messages in the second half starts from zero.
    FreeZQStatusList(&status_, FALSE);

    gSendFails = true;
    Actions("a" + Line("2", file_, nullptr), "b");
    ASSERT_EQ(ZQPreprocessInActiveLink(&list_, nullptr, &subs, &status_), 0);
    EXPECT_EQ(ZQPostprocessInActiveLink(nullptr, "AL", subs, TRUE, &status_), ZQ_RETURN_WARNING);
    // One refused file leaves two messages. The fake reports its refusal as an error, so this also
    // checks that no message keeps that type.
    ASSERT_EQ(status_.numItems, 2u);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(status_.statusList[i].messageType, unsigned{ZQ_RETURN_WARNING});
    EXPECT_EQ(actions_[0].u.macro.macroText, callerMacro_);
    FreeActions();
}

}  // namespace
