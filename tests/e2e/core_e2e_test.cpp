// End-to-end tests of the request core against the loopback test server zqtestd: first contact
// with the key exchange, encrypted calls, the request-size limit, version refusals, the
// authentication-refusal rules, time-outs, dropped connections, closing a blocked call from a
// second thread, transactions, impersonation, the workflow trace and several sessions at once.
// The server is found at $ZQTESTD or in the build tree; without it the tests are skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <zq/zq.h>

#include "core/request.h"
#include "e2e_session.h"
#include "text/mbutil.h"

extern char **environ;

namespace {

std::string ServerPath() {
    const char *env = getenv("ZQTESTD");
    std::string path = env ? env : std::string(ZQ_TEST_BINARY_DIR) + "/server/zqtestd";
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

// One zqtestd for one test: started with the test's options, a call log and a control file.
class TestServer {
  public:
    bool Start(std::vector<std::string> options) {
        std::string path = ServerPath();
        if (path.empty()) return false;
        char dir[] = "/tmp/zqe2eXXXXXX";
        if (mkdtemp(dir) == nullptr) return false;
        dir_ = dir;
        std::ofstream(ControlFile()).close();
        std::vector<std::string> args = {path, "--log", LogFile(), "--control-file", ControlFile()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) return false;
        FILE *f = fdopen(out[0], "r");
        char line[128];
        while (f && fgets(line, sizeof line, f))
            if (sscanf(line, "ZQTESTD PORT %u", &port_) == 1) break;
        if (f) fclose(f);
        return port_ != 0;
    }
    ~TestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) {
            unlink(LogFile().c_str());
            unlink(ControlFile().c_str());
            rmdir(dir_.c_str());
        }
    }
    void Faults(const std::string &lines) { std::ofstream(ControlFile()) << lines; }
    std::string Log() const {
        std::ifstream in(LogFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Count(const std::string &what) const {
        std::string log = Log();
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    }
    unsigned int port() const { return port_; }

  private:
    std::string LogFile() const { return dir_ + "/calls.log"; }
    std::string ControlFile() const { return dir_ + "/faults"; }
    pid_t pid_ = -1;
    unsigned int port_ = 0;
    std::string dir_;
};

class CoreE2E : public ::testing::Test {
  protected:
    void Open(std::vector<std::string> options = {}) {
        if (!server.Start(std::move(options))) GTEST_SKIP() << "zqtestd is not built";
        setenv("ZQTCPPORT", std::to_string(server.port()).c_str(), 1);
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        strcpy(control.password, "pw");
        strcpy(control.server, "127.0.0.1");
        ASSERT_LT(ZQInitialization(&control, &status), 2);
        unsetenv("ZQTCPPORT");
        Reset();
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    ZQSessionControlBlock *block() { return GetSessionControlBlockPtr(&control, nullptr); }
    int Info(unsigned int count = 1) {
        std::vector<unsigned int> options(count, 4);
        ZQServerInfoRequestList request = {count, options.data()};
        ZQServerInfoList info = {0, nullptr};
        Reset();
        int rc = ZQGetServerInfo(&control, &request, &info, &status);
        FreeZQServerInfoList(&info, FALSE);
        return rc;
    }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

}  // namespace

// Opens the session against a new server, or ends the test (skipped without zqtestd).
#define OPEN(...)                                     \
    do {                                              \
        Open(__VA_ARGS__);                            \
        if (IsSkipped() || HasFatalFailure()) return; \
    } while (0)

TEST_F(CoreE2E, FirstContactRunsTheKeyExchangeAndCallsTravelEncrypted) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    ASSERT_EQ(Info(), 0);
    EXPECT_EQ(server.Count("proc=95 enc=0"), 1);
    EXPECT_EQ(server.Count("proc=96 enc=0"), 1);
    EXPECT_EQ(server.Count("proc=36 enc=1"), 3) << server.Log();  // first contact's and ours
    EXPECT_EQ(server.Count("proc=36 enc=0"), 0);
}

TEST_F(CoreE2E, PolicyNoneTravelsClear) {
    OPEN({"--encrypt-policy", "2"});
    ASSERT_EQ(Info(), 0);
    EXPECT_EQ(server.Count("proc=95"), 0);
    EXPECT_EQ(server.Count("proc=36 enc=0"), 2);
}

TEST_F(CoreE2E, RequestsOverTheServersLimitAreRefusedBeforeSending) {
    OPEN({"--xdr-size-limit", "2000"});
    ASSERT_EQ(Info(), 0);
    int sent = server.Count("proc=36");
    EXPECT_EQ(Info(600), 2);
    EXPECT_TRUE(Has(9008));
    EXPECT_EQ(server.Count("proc=36"), sent);
}

TEST_F(CoreE2E, OlderServerIsReachedThroughTheMappers) {
    OPEN({"--version", "20"});
    EXPECT_EQ(Info(), 0);
}

TEST_F(CoreE2E, AuthenticationRefusalRunsOneNewKeyExchangeThenGives9002) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("auth,proc=36,count=1\n");
    EXPECT_EQ(Info(), 0);
    EXPECT_EQ(server.Count("proc=95"), 2);
    server.Faults("auth,proc=36,count=2\n");
    EXPECT_EQ(Info(), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_AUTH_REFUSED));
}

TEST_F(CoreE2E, TimeOutGivesTheCallsMessageAndIsNotRepeated) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    block()->timeoutNormal = 1;
    server.Faults("noreply,proc=36\n");
    int before = server.Count("proc=36");
    EXPECT_EQ(Info(), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_TIMEOUT_READ));
    EXPECT_EQ(server.Count("proc=36"), before + 1);
}

// A time-out longer than the RPC library keeps (it waits by milliseconds in an int) is the
// longest it keeps: however it was set, a call under it waits for a late answer and gets it. The
// environment's time-out past 32 bits is the session's longest; the RPC library would make 2^31 s
// a negative wait, a wait of nothing, and 4294968 s one of 0.7 s.
TEST_F(CoreE2E, TheLongestTimeOutWaitsForALateAnswer) {
    setenv("ZQAPITIMEOUTS", "2147483648", 1);
    Open({"--encrypt-policy", "2"});
    unsetenv("ZQAPITIMEOUTS");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(block()->timeoutNormal, INT_MAX);
    server.Faults("delay,proc=36,ms=1500\n");
    EXPECT_EQ(Info(), 0) << "first contact, then the call";
    EXPECT_FALSE(Has(ZQ_ERROR_TIMEOUT_READ));
    for (int seconds : {INT_MAX, 4294968}) {
        SCOPED_TRACE(seconds);
        ZQValueStruct value = {};
        value.dataType = ZQ_DATA_TYPE_INTEGER;
        value.u.intVal = seconds;
        ASSERT_EQ(ZQSetSessionConfiguration(&control, ZQ_SESS_TIMEOUT_NORMAL, &value, &status), 0);
        EXPECT_EQ(Info(), 0);
        EXPECT_FALSE(Has(ZQ_ERROR_TIMEOUT_READ));
    }
}

TEST_F(CoreE2E, DroppedConnectionReconnectsOnce) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("drop,proc=36,count=1\n");
    EXPECT_EQ(Info(), 0);
}

TEST_F(CoreE2E, CloseNetworkConnectionsEndsABlockedCallFromAnotherThread) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("noreply,proc=36\n");
    ZQControlStruct other = control;
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ZQStatusList st = {0, nullptr};
        ZQCloseNetworkConnections(&other, &st);
        FreeZQStatusList(&st, FALSE);
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Info(), 2);
    closer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    server.Faults("");
    EXPECT_EQ(Info(), 0) << "the next call connects again";
}

TEST_F(CoreE2E, TransactionsBeginTravelAndEnd) {
    OPEN();
    char *handle = nullptr;
    ASSERT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 0);
    ASSERT_NE(handle, nullptr);
    std::string txn = handle;
    free(handle);
    ASSERT_EQ(Info(), 0);
    EXPECT_GE(server.Count("txn=" + txn), 1) << server.Log();
    Reset();
    EXPECT_EQ(ZQEndClientManagedTransaction(&control, 1, &status), 0);
    ASSERT_EQ(Info(), 0);
    EXPECT_GE(server.Count("txn=-"), 1);
}

TEST_F(CoreE2E, ImpersonatedUserTravelsWithTheNextCall) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    ASSERT_EQ(ZQSetImpersonatedUser(&control, "Bob", &status), 0);
    ASSERT_EQ(Info(), 0);
    EXPECT_EQ(server.Count("imp=Bob"), 1) << server.Log();
}

TEST_F(CoreE2E, WorkflowTraceReachesTheLog) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    FILE *trace = tmpfile();
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(ZQSetLogging(&control, 0x01, 0x01, trace, &status), 0);
    server.Faults("trace,proc=36,text=<FLTR> hello\n");
    EXPECT_EQ(Info(), 0);
    EXPECT_FALSE(Has(ZQ_NOTE_WORKFLOW_TRACE)) << "taken out of the list";
    fflush(trace);
    rewind(trace);
    char text[256] = "";
    size_t n = fread(text, 1, sizeof text - 1, trace);
    text[n] = '\0';
    EXPECT_NE(strstr(text, "<FLTR> hello"), nullptr) << text;
    ZQSetLogging(&control, 0, 0, nullptr, &status);
    fclose(trace);
}

TEST_F(CoreE2E, SeveralSessionsOnSeveralThreads) {
    OPEN();
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            ZQControlStruct c = control;
            c.sessionId = 0;
            snprintf(c.user, sizeof c.user, "User%d", t);
            ZQStatusList st = {0, nullptr};
            if (ZQInitialization(&c, &st) >= 2) return;
            GetSessionControlBlockPtr(&c, nullptr)->rpcTcpPort = server.port();
            unsigned int options[] = {4};
            ZQServerInfoRequestList request = {1, options};
            int ok = 0;
            for (int i = 0; i < 10; ++i) {
                ZQServerInfoList info = {0, nullptr};
                FreeZQStatusList(&st, FALSE);
                if (ZQGetServerInfo(&c, &request, &info, &st) == 0 && info.numItems == 1) ++ok;
                FreeZQServerInfoList(&info, FALSE);
            }
            if (ok == 10) ++good;
            FreeZQStatusList(&st, FALSE);
            ZQTermination(&c, &st);
            FreeZQStatusList(&st, FALSE);
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(good, 4);
}

// A bad-credential refusal never sends the call in clear when the server requires encryption;
// under an optional policy it does, and the caller gets the warning.
TEST_F(CoreE2E, BadCredentialsNeverDowngradeARequiredPolicy) {
    OPEN({"--encrypt-policy", "1"});
    ASSERT_EQ(Info(), 0);
    server.Faults("auth,proc=36,reason=1,count=1\n");
    EXPECT_EQ(Info(), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_AUTH_REFUSED));
    EXPECT_EQ(server.Count("proc=36 enc=0"), 0) << server.Log();
}

TEST_F(CoreE2E, BadCredentialsUnderAnOptionalPolicyFallBackWithAWarning) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("auth,proc=36,reason=1,count=1\n");
    EXPECT_EQ(Info(), 1);
    EXPECT_TRUE(Has(ZQ_WARN_CLEAR_FALLBACK));
    EXPECT_EQ(server.Count("proc=36 enc=0"), 1) << server.Log();
}

TEST_F(CoreE2E, DebugQueuesNamingTheSessionsProgramRaiseTheTimeOuts) {
    OPEN({"--debug-queues", "390600;390620"});
    ASSERT_EQ(Info(), 0);
    EXPECT_EQ(block()->timeoutNormal, 86400);
    EXPECT_EQ(block()->timeoutXLong, 86400);
}

// 333 unknown: the nine options fail with 123, the seven (without 305 and 333) are answered.
TEST_F(CoreE2E, UnknownOptionShortensTheFirstRequest) {
    OPEN({"--unknown-option", "333", "--language", "ja_JP.SJIS"});
    ASSERT_EQ(Info(), 0);
    ZQServerIdStruct *id = GetServerIdStruct(block(), "127.0.0.1");
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->language, "ja_JP.SJIS");
    EXPECT_EQ(id->serverMajorVersion, 9u);
}

// A byte-list option reaches the caller in the caller's byte-list layout.
TEST_F(CoreE2E, ByteListOptionArrivesInTheCallersLayout) {
    OPEN();
    unsigned int options[] = {129};
    ZQServerInfoRequestList request = {1, options};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
    ASSERT_EQ(info.numItems, 1u);
    ASSERT_EQ(info.serverInfoList[0].value.dataType, 9u);
    ASSERT_NE(info.serverInfoList[0].value.u.byteListVal, nullptr);
    EXPECT_EQ(info.serverInfoList[0].value.u.byteListVal->numItems, 84u);
    FreeZQServerInfoList(&info, FALSE);
}

// ---- a hostile server: each fault zqtestd injects, and what the library makes of it ----------

namespace {

// ZQGetServerInfo for option 4 alone: the return code, the items it gave, the cache id it set.
struct InfoResult {
    int rc;
    unsigned int items;
    int cacheId;
};

InfoResult AskVersion(ZQControlStruct *control, ZQStatusList *status) {
    unsigned int options[] = {4};
    ZQServerInfoRequestList request = {1, options};
    ZQServerInfoList info = {0, nullptr};
    FreeZQStatusList(status, FALSE);
    control->cacheId = 77;
    int rc = ZQGetServerInfo(control, &request, &info, status);
    InfoResult r = {rc, info.numItems, control->cacheId};
    FreeZQServerInfoList(&info, FALSE);
    return r;
}

}  // namespace

// Eight zero bytes after a reply once let the next call "succeed" without reading its answer.
TEST_F(CoreE2E, ZeroBytesAfterAReplyNeverPassForTheNextAnswer) {
    OPEN({"--encrypt-policy", "2"});
    ASSERT_EQ(Info(), 0);
    server.Faults("zeros,proc=36,count=1\n");
    for (int i = 0; i < 3; ++i) {
        InfoResult r = AskVersion(&control, &status);
        EXPECT_EQ(r.rc, 0) << i;
        EXPECT_EQ(r.items, 1u) << i;
        EXPECT_EQ(r.cacheId, 1) << i << ": the server's cache id";
    }
}

// The same bytes after the encryption information: the key exchange never runs on stale bytes
// (a session id of 0), and the session goes on encrypted.
TEST_F(CoreE2E, ZeroBytesAfterTheEncryptionInformationLeaveTheExchangeSound) {
    OPEN({"--fault", "zeros,proc=97,count=1"});
    EXPECT_EQ(Info(), 0);
    EXPECT_EQ(Info(), 0);
    EXPECT_GE(server.Count("proc=36 enc=1"), 2) << server.Log();
    EXPECT_EQ(server.Count("proc=36 enc=0"), 0) << server.Log();
    EXPECT_EQ(server.Count("refused"), 0) << server.Log();
}

// The encryption information is read by option number: reversed, the session still encrypts.
TEST_F(CoreE2E, EncryptionInformationInAnotherOrderStillEncrypts) {
    OPEN({"--fault", "reorder,proc=97"});
    EXPECT_EQ(Info(), 0);
    EXPECT_EQ(server.Count("proc=95"), 1) << server.Log();
    EXPECT_GE(server.Count("proc=36 enc=1"), 1) << server.Log();
    EXPECT_EQ(server.Count("proc=36 enc=0"), 0) << server.Log();
}

// Only a server that lacks the procedure is a server without encryption; any other failure of
// the encryption information fails the call, never sending it in clear. A server of version 21
// that refuses the request's version at every version is followed down to 7, which has none,
// and then refuses the server facts at 7: the contact fails.
TEST_F(CoreE2E, EncryptionInformationThatFailsNeverTurnsEncryptionOff) {
    struct Case {
        const char *fault;
        bool clear;  // the session goes on in clear
    } cases[] = {
        {"drop,proc=97", false},       {"cut,proc=97,num=8", false}, {"shortreply,proc=97", false},
        {"textpolicy,proc=97", false}, {"noproc,proc=97", true},     {"progvers,proc=97", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        TestServer own;
        if (!own.Start({"--fault", c.fault})) GTEST_SKIP() << "zqtestd is not built";
        ZQControlStruct ctl = {};
        strcpy(ctl.user, "Demo");
        strcpy(ctl.server, "127.0.0.1");
        ZQStatusList st = {0, nullptr};
        setenv("ZQTCPPORT", std::to_string(own.port()).c_str(), 1);
        ASSERT_LT(ZQInitialization(&ctl, &st), 2);
        unsetenv("ZQTCPPORT");
        InfoResult r = AskVersion(&ctl, &st);
        if (c.clear) {
            EXPECT_EQ(r.rc, 0);
            EXPECT_GE(own.Count("proc=36 enc=0"), 1) << own.Log();
        } else {
            EXPECT_EQ(r.rc, 2);
            EXPECT_EQ(own.Count("proc=36"), 0) << own.Log();
        }
        FreeZQStatusList(&st, FALSE);
        ZQTermination(&ctl, &st);
        FreeZQStatusList(&st, FALSE);
    }
}

// The server proves the session id under its key; a proof with bytes after the id is none.
TEST_F(CoreE2E, SessionIdProofWithTrailingBytesIsRefused) {
    OPEN({"--fault", "proofpad,proc=96"});
    EXPECT_EQ(Info(), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_DATA_NOT_VERIFIED));
    EXPECT_EQ(server.Count("proc=36"), 0) << server.Log();
}

// A server that closes a connection the library still takes for live: the next writes on it
// raise SIGPIPE, which must never reach the host (whose disposition here is the default one,
// which would end the test program).
TEST_F(CoreE2E, ServerClosingTheConnectionNeverRaisesSigpipeInTheHost) {
    OPEN({"--encrypt-policy", "2"});
    void (*before)(int) = signal(SIGPIPE, SIG_DFL);
    ASSERT_EQ(Info(), 0);
    server.Faults("close,proc=36,count=1\n");
    EXPECT_EQ(Info(), 0);
    // A request of many words leaves in several writes, the later ones after the reset.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(Info(20000), 2);
    EXPECT_LT(Info(20000), 2);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    signal(SIGPIPE, before);
}

// A reply trickled a byte at a time: the call still ends by its deadline (its time-out and a
// second), not after every byte restarted the RPC library's own time-out.
TEST_F(CoreE2E, TrickledReplyEndsByTheCallsDeadline) {
    OPEN({"--encrypt-policy", "2"});
    ASSERT_EQ(Info(), 0);
    block()->timeoutNormal = 1;
    server.Faults("trickle,proc=36,ms=150\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Info(), 2);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(Has(ZQ_ERROR_TIMEOUT_READ));
    // The whole reply takes well over 20 s at this pace; one deadline is 2 s.
    EXPECT_LT(took, std::chrono::seconds(12));
    server.Faults("");
    EXPECT_EQ(Info(), 0) << "the next call connects again";
}

// Status lists from the server are made the library's: known types, texts within 255 bytes, the
// worst type first; the return code is that worst type.
TEST_F(CoreE2E, ServerStatusListsAreNormalised) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    struct Case {
        std::string faults;
        int rc;
    } cases[] = {
        {"status,proc=36,num=501,type=-1\n", 2},
        {"status,proc=36,num=502,type=99\n", 2},
        {"status,proc=36,num=503,type=4\n", 2},
        {"status,proc=36,num=504,type=0\nstatus,proc=36,num=505,type=2\n", 2},
        {"status,proc=36,num=506,type=0\nstatus,proc=36,num=507,type=1\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faults);
        server.Faults(c.faults);
        EXPECT_EQ(Info(), c.rc);
        for (unsigned i = 0; i < status.numItems; ++i) {
            EXPECT_LE(status.statusList[i].messageType, 3u);
            if (i > 0) {
                EXPECT_LE(status.statusList[i].messageType, status.statusList[i - 1].messageType);
            }
        }
    }
    server.Faults("status,proc=36,num=508,type=1,msg=1,text=" + std::string(100000, 'x') + "\n");
    EXPECT_EQ(Info(), 1);
    ASSERT_TRUE(Has(508));
    for (unsigned i = 0; i < status.numItems; ++i) {
        const ZQStatusStruct &item = status.statusList[i];
        EXPECT_LE(strlen(item.appendedText ? item.appendedText : ""), 255u);
        EXPECT_LE(strlen(item.messageText ? item.messageText : ""), 255u);
    }
}

// Long status texts are cut on whole characters of the client's code set, here UTF-8 in a
// process whose own code set is a single-byte one: a server's message text, and a check's
// appended text (the caller's name).
TEST_F(CoreE2E, LongStatusTextsAreCutInTheClientsCodeSet) {
    mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT);
    OPEN();
    strcpy(control.localeInfo.charSet, "UTF-8");
    ASSERT_EQ(Info(), 0);
    std::string text;
    for (int i = 0; i < 200; ++i) text += "\xc3\xa9";  // é, two bytes: byte 255 starts one
    server.Faults("status,proc=36,num=508,type=1,msg=1,text=" + text + "\n");
    EXPECT_EQ(Info(), 1) << zqtest::Messages(status);
    ASSERT_TRUE(Has(508));
    EXPECT_EQ(std::string(status.statusList[0].messageText), text.substr(0, 254));
    Reset();
    EXPECT_EQ(ZQSetFilter(&control, const_cast<char *>("Filter"), nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, text.data(), nullptr, &status),
              2);
    ASSERT_TRUE(Has(ZQ_ERROR_ERROR_HANDLER_TOO_LONG)) << zqtest::Messages(status);
    EXPECT_EQ(std::string(status.statusList[0].appendedText), text.substr(0, 254));
}

// Releasing the user at the end of a session against a server that answers with an error: the
// answer is released (LeakSanitizer checks the end of this test).
TEST_F(CoreE2E, ReleaseOfTheUserAnsweredWithAnErrorLeavesNothing) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("status,proc=47,num=509,type=2,text=" + std::string(200, 'y') + "\n");
    EXPECT_LT(ZQTermination(&control, &status), 4);
    control.sessionId = 0;
    EXPECT_EQ(server.Count("proc=47"), 1) << server.Log();
}

// Encrypted calls whose envelope arrives without its last word: the call fails and the part of
// the envelope that did decode is released (LeakSanitizer checks the end of this test).
TEST_F(CoreE2E, FailedEncryptedCallsReleaseTheirEnvelope) {
    OPEN();
    ASSERT_EQ(Info(), 0);
    server.Faults("cut,proc=36,enc=1,num=4\n");
    EXPECT_EQ(Info(), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_RPC_FAILED));
    server.Faults("");
    EXPECT_EQ(Info(), 0);
}

// A clear answer whose key bytes claim 0x10000000 elements: storage follows the bytes that
// arrive, so the call fails at the cost of what was sent.
TEST_F(CoreE2E, LyingCountCostsOnlyWhatArrives) {
    OPEN({"--encrypt-policy", "2"});
    ASSERT_EQ(Info(), 0);
    server.Faults("liecount,proc=36\n");
    unsigned int options[] = {129};
    ZQServerInfoRequestList request = {1, options};
    ZQServerInfoList info = {0, nullptr};
    struct rusage before = {}, after = {};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 2);
    getrusage(RUSAGE_SELF, &after);
    FreeZQServerInfoList(&info, FALSE);
    EXPECT_TRUE(Has(ZQ_ERROR_RPC_FAILED));
    // ru_maxrss is in KiB: the lie would have cost 256 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
}

// A reply record of odd length leaves the words of the next reply on the connection at odd
// addresses in the receive buffer: decoded without misaligned loads (the sanitizer build checks
// every access).
TEST_F(CoreE2E, RepliesAfterARecordOfOddLengthDecodeWithoutMisalignedLoads) {
    OPEN({"--encrypt-policy", "2"});
    ASSERT_EQ(Info(), 0);
    server.Faults("pad,proc=36,num=1,count=1\n");
    ASSERT_EQ(Info(), 0);
    unsigned int options[] = {4, 23, 41, 55, 139, 140, 246, 305, 333, 129, 132, 133, 168};
    ZQServerInfoRequestList request = {13, options};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
    EXPECT_EQ(info.numItems, 13u);
    FreeZQServerInfoList(&info, FALSE);
}

namespace {
int ThreadsOfThisProcess() {
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}
}  // namespace

// The calls' deadlines are kept by one watchdog thread of the library: started by the first
// call, and gone when the last session ends.
TEST_F(CoreE2E, TheWatchdogThreadEndsWithTheLastSession) {
    int before = ThreadsOfThisProcess();
    OPEN();
    ASSERT_EQ(Info(), 0);
    ASSERT_EQ(Info(), 0);
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
    ZQTermination(&control, &status);
    control.sessionId = 0;
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}
