// Opening and closing sessions: the control block and its registry, the connection and recorder
// settings read from the environment, and many sessions on many threads at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <zq/zq.h>

#include "core/session.h"
#include "status/status.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

struct EnvGuard {
    explicit EnvGuard(const char *name, const char *value) : name_(name) {
        if (const char *old = getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_, old_;
    bool had_ = false;
};

// Opens a session and gives its block, the call's result and its status list.
struct Opened {
    ZQControlStruct control{};
    ZQStatusList status{0, nullptr};
    int rc = 0;
    Opened() { rc = ZQInitialization(&control, &status); }
    // With named recorder files (the default names depend on how many sessions this process
    // opened before).
    Opened(const char *cmd, const char *res) {
        rc = ZQInitializationWithLogs(&control, cmd, res, TRUE, &status);
    }
    ~Opened() {
        FreeZQStatusList(&status, FALSE);
        ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    ZQSessionControlBlock *block() const { return ZqLiveSession(control.sessionId); }
};

struct TempDir {
    TempDir() {
        char tmpl[] = "/tmp/zqtestXXXXXX";
        path = mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(path);
    }
    ~TempDir() {
        fs::current_path(old);
        fs::remove_all(path);
    }
    fs::path path, old;
};

}  // namespace

TEST_F(SessionTest, BlockIsInitialised) {
    ZQSessionControlBlock *b = block();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->magicNumber, ZQ_SESSION_MAGIC);
    EXPECT_EQ(b->chunkResponseSize, 500000);
    EXPECT_EQ(b->socketNumber[0], 390600u);
    EXPECT_EQ(b->lengthsCodeSet, -1);
    EXPECT_TRUE(b->tryUnencryptedPassword && b->tryUnencryptedSid && b->supportsCompression);
    EXPECT_STREQ(b->rpcNetProtocol, "circuit_n");
    EXPECT_EQ(GetSessionControlBlockPtr(nullptr, nullptr), b);
}

TEST(Session, MissingStatusAndUnknownHandles) {
    ZQControlStruct control{};
    EXPECT_EQ(ZQInitialization(&control, nullptr), ZQ_RETURN_BAD_STATUS);
    EXPECT_EQ(ZQTermination(&control, nullptr), ZQ_RETURN_OK);

    ZQStatusList status{0, nullptr};
    // Garbage, stale and zero handles are refused with 161, never followed as pointers.
    char garbage[64] = {};
    for (uintptr_t handle : {uintptr_t{0}, uintptr_t{1}, reinterpret_cast<uintptr_t>(garbage)}) {
        control.sessionId = handle;
        EXPECT_EQ(GetSessionControlBlockPtr(&control, &status), nullptr);
        ASSERT_EQ(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, 161);
        EXPECT_EQ(status.statusList[0].messageType, 2u);
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ZQTermination(&control, &status), ZQ_RETURN_OK);
        EXPECT_EQ(status.numItems, 0u);
    }

    ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    uintptr_t stale = control.sessionId;
    EXPECT_EQ(ZQTermination(&control, &status), ZQ_RETURN_OK);
    EXPECT_EQ(control.sessionId, 0u);
    control.sessionId = stale;
    EXPECT_EQ(GetSessionControlBlockPtr(&control, &status), nullptr);
    EXPECT_EQ(status.statusList[0].messageNum, 161);
    FreeZQStatusList(&status, FALSE);

    // Ended on another thread just after this one found it live: refused here too.
    ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    stale = control.sessionId;
    ASSERT_NE(GetSessionControlBlockPtr(&control, &status), nullptr);
    std::thread([copy = control]() mutable {
        ZQStatusList theirs{0, nullptr};
        ZQTermination(&copy, &theirs);
    }).join();
    EXPECT_EQ(GetSessionControlBlockPtr(&control, &status), nullptr);
    EXPECT_EQ(status.numItems, 1u);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr), nullptr);  // and unbound
    EXPECT_EQ(ZqThreadSession(), nullptr);
    control.sessionId = 0;
}

// A middle tier's stale handle: a copy of a control record kept after its session ended stays
// refused while later sessions open and end, though their blocks may take the ended block's
// memory; no handle is given twice.
TEST(Session, AStaleControlRecordNeverReachesALaterSession) {
    ZQControlStruct control{};
    ZQStatusList status{0, nullptr};
    strcpy(control.user, "alice");
    ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    const ZQControlStruct stale = control;
    ASSERT_NE(stale.sessionId, 0u);
    ASSERT_EQ(ZQTermination(&control, &status), ZQ_RETURN_OK);
    EXPECT_EQ(control.sessionId, 0u);

    std::set<uintptr_t> handles = {stale.sessionId};
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        ZQControlStruct later{};
        strcpy(later.user, "bob");
        ASSERT_LT(ZQInitialization(&later, &status), ZQ_RETURN_ERROR);
        EXPECT_TRUE(handles.insert(later.sessionId).second) << "a handle given twice";
        ZQValueStruct chunk{};
        chunk.dataType = ZQ_DATA_TYPE_INTEGER;
        chunk.u.intVal = 5000 + round;
        ASSERT_EQ(ZQSetSessionConfiguration(&later, ZQ_SESS_CHUNK_RESPONSE_SIZE, &chunk, &status),
                  ZQ_RETURN_OK);

        ZQControlStruct copy = stale;
        ZQValueStruct read{};
        EXPECT_EQ(ZQGetSessionConfiguration(&copy, ZQ_SESS_CHUNK_RESPONSE_SIZE, &read, &status),
                  ZQ_RETURN_FATAL);
        ASSERT_EQ(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NO_SESSION);
        EXPECT_EQ(read.u.intVal, 0);
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(GetSessionControlBlockPtr(&copy, nullptr), nullptr);

        // The live session still answers for itself, on this thread and after the refusal.
        EXPECT_EQ(ZQGetSessionConfiguration(&later, ZQ_SESS_CHUNK_RESPONSE_SIZE, &read, &status),
                  ZQ_RETURN_OK);
        EXPECT_EQ(read.u.intVal, 5000 + round);
        ASSERT_EQ(ZQTermination(&later, &status), ZQ_RETURN_OK);
        EXPECT_EQ(later.sessionId, 0u);
    }
}

TEST(Session, ChunkSizeRange) {
    struct Case {
        const char *value;
        int want;
    } cases[] = {{nullptr, 500000},      {"4095", 500000},     {"4096", 4096},
                 {"10000000", 10000000}, {"10000001", 500000}, {"abc", 500000}};
    for (const Case &c : cases) {
        EnvGuard env("ZQRPC_RESPONSE_SIZE", c.value);
        Opened s;
        ASSERT_EQ(s.rc, 0);
        EXPECT_EQ(s.block()->chunkResponseSize, c.want) << (c.value ? c.value : "unset");
    }
}

TEST(Session, PrivateProgramAndPortSettings) {
    struct Case {
        const char *rpc, *port;
        int rc;
        unsigned program, tcpPort;
        int privateServer;
    } cases[] = {
        {"390603", nullptr, 0, 390603, 0, 1}, {"390600", nullptr, 0, 390600, 0, 1},
        {"390619", nullptr, 0, 390619, 0, 1}, {"390694", nullptr, 0, 390694, 0, 1},
        {"390618", nullptr, 1, 0, 0, 0},      {"390670", nullptr, 1, 0, 0, 0},
        {"0", nullptr, 1, 0, 0, 0},           {"x390603", nullptr, 1, 0, 0, 0},
        {nullptr, "2345", 0, 0, 2345, 0},     {nullptr, "65535", 0, 0, 65535, 0},
        {nullptr, "65536", 1, 0, 0, 0},       {nullptr, "-1", 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EnvGuard rpc("ZQRPC", c.rpc), port("ZQTCPPORT", c.port);
        Opened s;
        SCOPED_TRACE(std::string(c.rpc ? c.rpc : "-") + "/" + (c.port ? c.port : "-"));
        ASSERT_EQ(s.rc, c.rc);
        if (c.rc == 1) {
            ASSERT_EQ(s.status.numItems, 1u);
            EXPECT_EQ(s.status.statusList[0].messageNum, 68);
            EXPECT_STREQ(s.status.statusList[0].appendedText, c.rpc ? c.rpc : c.port);
        }
        EXPECT_EQ(s.block()->rpcSocketNumber, c.program);
        EXPECT_EQ(s.block()->usingPrivateServer, c.privateServer);
        EXPECT_EQ(s.block()->rpcTcpPort, c.tcpPort);
    }
}

TEST(Session, UnreadableTimeoutsWarnAndTheSessionOpens) {
    // Warned of together with a bad port: the opening call keeps both.
    EnvGuard timeouts("ZQAPITIMEOUTS", "4 4 4"), port("ZQTCPPORT", "notaport");
    Opened s;
    ASSERT_EQ(s.rc, ZQ_RETURN_WARNING);
    ASSERT_EQ(s.status.numItems, 2u);
    std::vector<std::string> shown;
    for (unsigned i = 0; i < s.status.numItems; ++i) {
        EXPECT_EQ(s.status.statusList[i].messageNum, ZQ_WARN_BAD_SETTING);
        shown.push_back(s.status.statusList[i].appendedText);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"notaport", "4 4 4"}));  // newest first
    EXPECT_EQ(s.block()->timeoutNormal, 4);
    EXPECT_EQ(s.block()->timeoutLong, 300);
}

TEST(Session, RecorderFileNames) {
    TempDir dir;
    EnvGuard logging("ZQAPILOGGING", "1");
    {
        Opened first;
        ASSERT_EQ(first.rc, 0);
        EXPECT_TRUE(first.block()->logFlag);
        EXPECT_STREQ(first.block()->apiCmdFileName, "zqapicmd.log");
        Opened second;
        EXPECT_STREQ(second.block()->apiCmdFileName, "zqapicmd_1.log");
        EXPECT_STREQ(second.block()->apiResFileName, "zqapires_1.log");
        ZQControlStruct control{};
        ZQStatusList status{0, nullptr};
        ASSERT_EQ(ZQInitializationWithLogs(&control, "mine.cmd", "mine.res", FALSE, &status), 0);
        auto *b = ZqLiveSession(control.sessionId);
        EXPECT_STREQ(b->apiCmdFileName, "mine.cmd");
        EXPECT_FALSE(b->logInitAndTerm);
        ZQTermination(&control, &status);
    }
    // The files hold call arguments: they are private to the user.
    struct stat st;
    ASSERT_EQ(stat("zqapicmd.log", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat("mine.res", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Session, RecorderRefusesSymbolicLinksAndStops) {
    TempDir dir;
    ASSERT_EQ(symlink("/tmp/zq-not-here", "link.cmd"), 0);
    EnvGuard logging("ZQAPILOGGING", "1");
    Opened s("link.cmd", "link.res");
    ASSERT_EQ(s.rc, 0);
    EXPECT_FALSE(s.block()->logFlag);  // the session runs without a recorder
    EXPECT_FALSE(fs::exists("/tmp/zq-not-here"));

    EXPECT_EQ(ZQStartRecording(&s.control, "a.cmd", "a.res", nullptr), ZQ_RETURN_BAD_STATUS);
    EXPECT_EQ(ZQStartRecording(&s.control, "a.cmd", "a.res", &s.status), 0);
    EXPECT_TRUE(s.block()->logFlag);
    EXPECT_EQ(ZQStopRecording(&s.control, &s.status), 0);
    EXPECT_FALSE(s.block()->logFlag);
    EXPECT_EQ(s.block()->cmdFile, nullptr);
    EXPECT_EQ(s.block()->apiResFileName, nullptr);
}

TEST(Session, EarlierAddressCarriedOnlyFromLiveBlock) {
    Opened earlier;
    strcpy(earlier.block()->ipAddress, "10.1.2.3");
    ZQControlStruct control = earlier.control;
    ZQStatusList status{0, nullptr};
    ASSERT_EQ(ZQInitializationWithLogs(&control, nullptr, nullptr, TRUE, &status), 0);
    auto *b = ZqLiveSession(control.sessionId);
    EXPECT_NE(b, earlier.block());
    EXPECT_STREQ(b->ipAddress, "10.1.2.3");
    ZQTermination(&control, &status);

    control.sessionId = reinterpret_cast<uintptr_t>(&status);  // not a session
    ASSERT_EQ(ZQInitializationWithLogs(&control, nullptr, nullptr, TRUE, &status), 0);
    EXPECT_STREQ(ZqLiveSession(control.sessionId)->ipAddress, "");
    ZQTermination(&control, &status);
}

TEST(Session, PooledSessionSurvivesTermination) {
    Opened s;
    s.block()->pooledSession = TRUE;
    EXPECT_EQ(ZQTermination(&s.control, &s.status), 0);
    EXPECT_NE(s.control.sessionId, 0u);
    EXPECT_EQ(GetSessionControlBlockPtr(&s.control, &s.status), s.block());
    s.block()->pooledSession = FALSE;
}

TEST(Session, ManySessionsOnManyThreads) {
    constexpr int kThreads = 12, kRounds = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&failures] {
            for (int i = 0; i < kRounds; ++i) {
                ZQControlStruct control{};
                ZQStatusList status{0, nullptr};
                if (ZQInitialization(&control, &status) != 0) ++failures;
                auto *b = GetSessionControlBlockPtr(&control, &status);
                if (b == nullptr || GetSessionControlBlockPtr(nullptr, nullptr) != b) ++failures;
                ZQAddErrorMessage(&status, 1, 68, "thread");
                FreeZQStatusList(&status, FALSE);
                if (ZQTermination(&control, &status) != 0 || control.sessionId != 0) ++failures;
                if (GetSessionControlBlockPtr(nullptr, nullptr) != nullptr) ++failures;
            }
        });
    }
    for (auto &t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}
