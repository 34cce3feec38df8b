// A recorded session of the calls that exist: it replays to the arguments the caller passed, its
// result file matches the golden file of the same session, and neither file holds a secret.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <zq/zq.h>

#include "core/fake_server.h"
#include "core/server_list.h"
#include "replay_reader.h"

namespace fs = std::filesystem;

namespace {

// Three distinct strings, so that a hit in a file tells which one leaked. The first enters through
// the control struct, the other two come back in the server's answer.
constexpr const char *kControlPassword = "Ctl-Pw-4711";
constexpr const char *kDbPassword = "Db-Pw-0815";
constexpr const char *kDsoPassword = "Dso-Pw-2222";

// A file that is missing or cannot be opened gives an empty string and no error, so callers must
// check for empty text where that would let a test pass.
std::string ReadAll(const fs::path &p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Reports no servers from this source, so the list depends on the configuration directory alone.
ZQBoolean NoNIS(ZQServerNameList *) {
    return FALSE;
}

// The server answers the session's own first request as the fake server does and a request for
// the password options with their values, the database password among them (which a caller may
// not ask for, but a server may send).
void *ServerInfoWithPasswords(void *argp, CLIENT *clnt) {
    auto *in = static_cast<ZqGetServerInfo12In *>(argp);
    // The number of ids tells the requests apart: RunSession asks for three, and a request of
    // another length gets the ordinary fake answer. If the array in RunSession changes its length,
    // this number must change with it.
    if (in->requestList.ZqServerInfoRequestList_len != 3) return fake::ServerInfo(argp, clnt);
    // The reply is a shared global that outlives the call. It is cleared first so that nothing
    // from an earlier answer remains in it.
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    fake::SetList(&fake::gInfoOut.serverInfoList,
                  {fake::TextItem(4, "9.1.0"), fake::TextItem(10, kDbPassword),
                   fake::TextItem(151, kDsoPassword)});
    return &fake::gInfoOut;
}

// One session with the recorder on (mask 1: no timing lines, so the result file is fixed),
// writing into a directory of its own.
class RecordedSession : public ::testing::Test {
  protected:
    // The logging mask must be in the environment before the session is initialized. The fake
    // client and the stubs go in afterwards, before the first call that needs a server.
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories; what an earlier run left under the same name is removed.
        dir = fs::path(ZQ_TEST_BINARY_DIR) /
              ("recorded_session_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        cmdFile = dir / "cmd.log";
        resFile = dir / "res.log";
        setenv("ZQAPILOGGING", "1", 1);
        setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
        setenv("ZQCONFIGDIR", dir.c_str(), 1);
        ZqSetServerListSources(&kNoNIS);
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        strcpy(control.password, kControlPassword);
        strcpy(control.server, "fakehost");
        // The comparison lets warnings through and stops the test on an error or worse.
        ASSERT_LT(
            ZQInitializationWithLogs(&control, cmdFile.c_str(), resFile.c_str(), TRUE, &status),
            ZQ_RETURN_ERROR);
        FreeZQStatusList(&status, FALSE);
        fake::gServer = &server;
        ZqSetClientFactory(&kFactory);
        // Passing null first restores the default table, so the copy taken next starts from the
        // defaults and not from what another test installed. Three entries are then replaced and
        // the rest keep their default.
        ZqSetCoreStubs(nullptr);
        stubs = *ZqGetCoreStubs();
        stubs.getEncryptInfo = fake::EncryptInfo;
        stubs.getServerInfo = ServerInfoWithPasswords;
        stubs.releaseCurrentUser = fake::Release;
        ZqSetCoreStubs(&stubs);
    }
    // A session that is still open is ended while the fake server and the stubs are in place,
    // because ending it may call them. The directory goes last, after the recorder has had its
    // chance to finish the files.
    void TearDown() override {
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
        ZqSetClientFactory(nullptr);
        ZqSetCoreStubs(nullptr);
        ZqSetServerListSources(nullptr);
        fake::gServer = nullptr;
        unsetenv("ZQAPILOGGING");
        unsetenv("ZQCONFIGDIR");
        fs::remove_all(dir);
    }

    // The fixed session: every call that records, with arguments of several shapes.
    void RunSession() {
        ZQValueStruct value = {};
        value.dataType = ZQ_DATA_TYPE_INTEGER;
        // A negative number shows that the sign survives the way through the command file and
        // back.
        value.u.intVal = -42;
        EXPECT_EQ(ZQSetSessionConfiguration(&control, ZQ_SESS_TIMEOUT_NORMAL, &value, &status), 0);
        FreeZQStatusList(&status, FALSE);
        ZQValueStruct text = {};
        text.dataType = ZQ_DATA_TYPE_CHAR;
        // The text contains the character that starts a comment line in the command file; the
        // replay must return it whole.
        text.u.charVal = const_cast<char *>("tenant #1");
        EXPECT_EQ(ZQSetSessionConfiguration(&control, ZQ_SESS_TENANT_ID, &text, &status), 0);
        FreeZQStatusList(&status, FALSE);
        ZQValueStruct got = {};
        EXPECT_EQ(ZQGetSessionConfiguration(&control, ZQ_SESS_TIMEOUT_NORMAL, &got, &status), 0);
        FreeZQStatusList(&status, FALSE);
        // An unknown option fails, yet the call is recorded like a good one, which is why the
        // replay finds two gsc entries in a row.
        EXPECT_EQ(ZQGetSessionConfiguration(&control, 9999, &got, &status), ZQ_RETURN_ERROR);
        FreeZQStatusList(&status, FALSE);

        // The answer does not mirror this request: the stub sends items 4, 10 and 151, so item 10
        // arrives unasked and 152 gets no answer.
        unsigned asked[] = {4, 151, 152};
        ZQServerInfoRequestList request = {3, asked};
        ZQServerInfoList info = {};
        EXPECT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
        FreeZQServerInfoList(&info, FALSE);
        FreeZQStatusList(&status, FALSE);

        ZQServerNameList servers = {};
        // The call fails because the other source yields nothing and the session's fresh directory
        // holds no server file. The error message carries the directory's path, which the golden
        // file test has to replace.
        EXPECT_EQ(ZQGetListServer(&control, &servers, &status), ZQ_RETURN_ERROR);
        FreeZQServerNameList(&servers, FALSE);
        FreeZQStatusList(&status, FALSE);

        RunTextCalls();
        EXPECT_EQ(ZQTermination(&control, &status), 0);
        FreeZQStatusList(&status, FALSE);
    }

    // The text encoders and decoders: each writes its command (the two history decoders only
    // their name) and its result block.
    void RunTextCalls() {
        // This qualifier encodes to 5\536870913\, the operation followed by the field id. The text
        // is then the input of the decoder, so the command file holds it as the argument of dcqal.
        ZQQualifierStruct q = {};
        q.operation = ZQ_COND_OP_FROM_FIELD;
        q.u.fieldId = 536870913;
        char *text = nullptr;
        EXPECT_EQ(ZQEncodeZQQualifierStruct(&control, &q, &text, &status), 0);
        ZQQualifierStruct back = {};
        EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, text, &back, &status), 0);
        // The decoded struct is a local, so FALSE asks for its contents to be freed and not the
        // struct itself. The encoded text belongs to the caller and must be freed before the next
        // encoder overwrites the pointer.
        FreeZQQualifierStruct(&back, FALSE);
        free(text);
        ZQAssignStruct a = {};
        a.assignType = ZQ_ASSIGN_TYPE_VALUE;
        a.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
        a.u.value.u.intVal = 7;
        EXPECT_EQ(ZQEncodeZQAssignStruct(&control, &a, &text, &status), 0);
        ZQAssignStruct aback = {};
        EXPECT_EQ(ZQDecodeZQAssignStruct(&control, text, &aback, &status), 0);
        FreeZQAssignStruct(&aback, FALSE);
        free(text);
        ZQDiaryStruct entry = {};
        entry.timeVal = 1000;
        strcpy(entry.user, "Demo");
        entry.value = const_cast<char *>("first note");
        ZQDiaryList diary = {1, &entry};
        EXPECT_EQ(ZQEncodeDiary(&control, &diary, &text, &status), 0);
        ZQDiaryList dback = {};
        EXPECT_EQ(ZQDecodeDiary(&control, text, &dback, &status), 0);
        FreeZQDiaryList(&dback, FALSE);
        free(text);
        ZQStatusHistoryStruct step = {};
        step.timeVal = 2000;
        strcpy(step.user, "Demo");
        ZQStatusHistoryList history = {1, &step};
        EXPECT_EQ(ZQEncodeStatusHistory(&control, &history, &text, &status), 0);
        ZQStatusHistoryList hback = {};
        EXPECT_EQ(ZQDecodeStatusHistory(&control, text, &hback, &status), 0);
        FreeZQStatusHistoryList(&hback, FALSE);
        free(text);
        FreeZQStatusList(&status, FALSE);
    }

    static constexpr ZqClientFactory kFactory = {fake::Create};
    static constexpr ZqServerListSources kNoNIS = {NoNIS};
    // The edited copy of the stub table is a member, so it stays alive for as long as it is
    // installed; TearDown takes it out again.
    ZqCoreStubs stubs;
    fs::path dir, cmdFile, resFile;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    fake::Server server;
};

TEST_F(RecordedSession, FilesAreCreatedPrivate) {
    RunSession();
    for (const fs::path &p : {cmdFile, resFile}) {
        struct stat st;
        ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
        // The mask 0777 drops the file type bits and leaves the permissions. Exactly 0600 means
        // read and write for the owner and nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

TEST_F(RecordedSession, CommandFileReplaysToTheCallersArguments) {
    RunSession();
    std::vector<replay::Call> calls;
    std::string error;
    ASSERT_TRUE(replay::ReadCommandFile(cmdFile, &calls, &error)) << error << "\n"
                                                                  << ReadAll(cmdFile);
    std::vector<std::string> mnemonics;
    // An entry without a row is a pause, and its text goes into the list in place of a mnemonic.
    // An unexpected pause line therefore makes the comparison below fail.
    for (const auto &c : calls) mnemonics.push_back(c.row ? c.row->mnemonic : c.pause);
    // Only the caller's calls: the session's own requests of its first contact are not the
    // caller's and are not recorded (a replay makes its own first contact). The two history
    // decoders write no command lines.
    EXPECT_EQ(mnemonics,
              (std::vector<std::string>{"init", "ssc", "ssc", "gsc", "gsc", "gsi", "svr", "ecqal",
                                        "dcqal", "ecasn", "dcasn", "ecdia", "echst", "term"}));
    // The comparison above reports a mismatch but lets the test go on; this one stops it before
    // calls up to index 13 are read from a shorter list.
    ASSERT_EQ(mnemonics.size(), 14u);

    const replay::Call &setInt = calls[1];
    ASSERT_EQ(setInt.items.size(), 2u);
    EXPECT_EQ(setInt.items[0].number, unsigned{ZQ_SESS_TIMEOUT_NORMAL});
    EXPECT_EQ(setInt.items[1].value.type, unsigned{ZQ_DATA_TYPE_INTEGER});
    EXPECT_EQ(setInt.items[1].value.integer, -42);

    const replay::Call &setText = calls[2];
    EXPECT_EQ(setText.items[0].number, unsigned{ZQ_SESS_TENANT_ID});
    EXPECT_EQ(setText.items[1].value.type, unsigned{ZQ_DATA_TYPE_CHAR});
    EXPECT_EQ(setText.items[1].value.text, "tenant #1");

    EXPECT_EQ(calls[3].items[0].number, unsigned{ZQ_SESS_TIMEOUT_NORMAL});
    EXPECT_EQ(calls[4].items[0].number, 9999u);

    const replay::Call &outer = calls[5];
    // The recorded ids are those the caller asked for, 152 included, whatever the server answered.
    EXPECT_EQ(outer.items[0].numbers, (std::vector<unsigned>{4, 151, 152}));
    EXPECT_EQ(ZqLogFindMnemonic("gsi")->header, ZQ_LOG_HEADER_NONE);
    EXPECT_EQ(calls[8].name, "5\\536870913\\");
    EXPECT_TRUE(calls[13].items.empty());
}

TEST_F(RecordedSession, ResultFileMatchesTheGoldenFile) {
    RunSession();
    std::string golden = ReadAll(fs::path(ZQ_TEST_DATA) / "recorder" / "session.res");
    // A golden file that cannot be found reads as empty and would match an empty result file, so
    // it is ruled out first.
    ASSERT_FALSE(golden.empty());
    // The server list's message names the session's own directory.
    std::string results = ReadAll(resFile);
    // Each round searches from the start and replaces one occurrence. The loop ends because the
    // replacement does not contain the path.
    for (size_t at; (at = results.find(dir.string())) != std::string::npos;)
        results.replace(at, dir.string().size(), "<dir>");
    EXPECT_EQ(results, golden);
}

TEST_F(RecordedSession, NoSecretInEitherFile) {
    RunSession();
    for (const fs::path &p : {cmdFile, resFile}) {
        std::string text = ReadAll(p);
        // Without this check an empty or missing file would pass, since no secret can be found in
        // it.
        ASSERT_FALSE(text.empty()) << p;
        for (const char *secret : {kControlPassword, kDbPassword, kDsoPassword})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << p;
    }
    std::string results = ReadAll(resFile);
    // The masked line proves that the password item did reach the result file and was printed as
    // stars, so the searches above did not succeed merely because the item was absent.
    EXPECT_NE(results.find("DB PASSWORD\n      Value: (char) ****"), std::string::npos);
}

// The long header names server, user and port, never the password.
TEST_F(RecordedSession, LongHeaderShowsNoPassword) {
    FreeZQStatusList(&status, FALSE);
    // The session from SetUp must end before the mask can change, since a new initialization picks
    // it up. Its result file is removed so that the text read later comes from the second session
    // alone.
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    fs::remove(resFile);
    // 24 is 0x18, the bits 0x08 and 0x10 together: the commands go into the result file under the
    // long header, and timing lines are on. No command file name is passed for that reason, and
    // the output is searched, not compared whole.
    setenv("ZQAPILOGGING", "24", 1);
    ASSERT_LT(ZQInitializationWithLogs(&control, nullptr, resFile.c_str(), TRUE, &status),
              ZQ_RETURN_ERROR);
    RunSession();
    std::string text = ReadAll(resFile);
    EXPECT_NE(text.find("#\n# ZQGetServerInfo\n# Server: \"fakehost\"\n# Username: \"Demo\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(kControlPassword), std::string::npos);
    EXPECT_EQ(text.find(kDbPassword), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "zqapicmd.log"));
}

}  // namespace
