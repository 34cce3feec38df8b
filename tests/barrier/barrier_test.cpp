// The exception barrier of the exported calls, under allocations that fail on demand: calls of
// every shape (through the call frame against zqtestd, the qualification parser, the text codec,
// session set-up and end) return an error with the library's no-memory message instead of
// letting std::bad_alloc out, and the session works afterwards; a long qualification whose
// parse runs out of memory is refused with its position; a result printer that cannot allocate
// leaves the call's result as it was; a thunk counts what the call's own status lists lost; a
// set-get against an older server leaves the recorder on whatever its inner calls threw.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e/e2e_session.h"
#include "e2e/e2e_values.h"
#include "api/call_barrier.h"
#include "base/lost_messages.h"
#include "core/connection.h"
#include "core/request.h"
#include "failing_new.h"
#include "recorder/recorded_call.h"
#include "zqtestd_harness.h"

namespace {

bool HasMessage(const ZQStatusList &status, int number) {
    for (unsigned i = 0; i < status.numItems; ++i)
        if (status.statusList[i].messageNum == number) return true;
    return false;
}

// Sweeps stop here: every call below allocates far fewer times.
constexpr long kMostAllocations = 4000;

int ServerInfo(ZQControlStruct *control, ZQStatusList *status);

// A recorded session, connected: the calls run the recorder's writers and printers too.
class Barrier : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start({"--encrypt-policy", "2"})) << server.error();
        ASSERT_FALSE(files.cmd.empty());
        ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, files.cmd, files.res));
        ASSERT_LT(ServerInfo(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        FreeZQStatusList(&status, FALSE);
    }
    void TearDown() override {
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    zqtest::TestServer server;
    zqtest::RecorderFiles files;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// One exported call that releases its own outputs; its result code.
using Call = std::function<int(ZQControlStruct *, ZQStatusList *)>;

struct CallCase {
    const char *name;
    int noMemory;  // the message of a lack of memory; 0: the call handles every failure itself
    Call call;
};

int ServerInfo(ZQControlStruct *control, ZQStatusList *status) {
    unsigned int wanted[] = {4, 55};
    ZQServerInfoRequestList request = {2, wanted};
    ZQServerInfoList info = {};
    int rc = ZQGetServerInfo(control, &request, &info, status);
    FreeZQServerInfoList(&info, FALSE);
    return rc;
}

int Qualification(ZQControlStruct *control, ZQStatusList *status) {
    ZQQualifierStruct q = {};
    int rc = ZQLoadZQQualifierStruct(control, "ZQTESTD:Requests", nullptr,
                                     "'Short Description' LIKE \"Print%\" AND 'Create Date' > 5",
                                     &q, status);
    FreeZQQualifierStruct(&q, FALSE);
    return rc;
}

int DiaryText(ZQControlStruct *control, ZQStatusList *status) {
    ZQDiaryList diary = {};
    int rc = ZQDecodeDiary(control,
                           "1000\x04"
                           "Demo\x04"
                           "a line of the diary\x03",
                           &diary, status);
    FreeZQDiaryList(&diary, FALSE);
    return rc;
}

const CallCase kCalls[] = {
    {"server information through the call frame", 0, ServerInfo},
    {"qualification parsed against the form's fields", ZQ_ERROR_NO_MEMORY, Qualification},
    {"diary text decoded", ZQ_ERROR_NO_MEMORY, DiaryText},
};

// The allocations of a sweep: each of the first ones, then a spread over the rest.
std::vector<long> Skips(long allocations) {
    std::vector<long> skips;
    const long step = std::max(1L, allocations / 200);
    for (long k = 0; k < allocations; k += k < 64 ? 1 : step) skips.push_back(k);
    return skips;
}

// Allocations fail one at a time: the call returns success or an error with a message (never
// an exception), and the same call succeeds right after on the same session.
TEST_F(Barrier, EachFailedAllocationIsTheCallsErrorAndTheSessionGoesOn) {
    for (const CallCase &c : kCalls) {
        SCOPED_TRACE(c.name);
        FreeZQStatusList(&status, FALSE);
        failing::Count();
        ASSERT_LT(c.call(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        const long allocations = std::min(failing::Count(), kMostAllocations);
        bool sawNoMemory = false;
        for (long skip : Skips(allocations)) {
            SCOPED_TRACE(skip);
            FreeZQStatusList(&status, FALSE);
            int rc;
            {
                failing::Armed armed(skip, false);
                rc = c.call(&control, &status);
            }
            if (rc >= ZQ_RETURN_ERROR) {
                ASSERT_GT(status.numItems, 0u);
                sawNoMemory = sawNoMemory || HasMessage(status, c.noMemory);
            }
            FreeZQStatusList(&status, FALSE);
            ASSERT_LT(c.call(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        }
        EXPECT_TRUE(sawNoMemory || c.noMemory == 0);
    }
}

// A lasting shortage from the call's start: 2 with the call's no-memory message, and the session
// works once memory is back.
TEST_F(Barrier, ALastingShortageReturnsTheNoMemoryMessage) {
    for (const CallCase &c : kCalls) {
        if (c.noMemory == 0) continue;
        SCOPED_TRACE(c.name);
        FreeZQStatusList(&status, FALSE);
        int rc;
        {
            failing::Armed armed(0, true);
            rc = c.call(&control, &status);
        }
        EXPECT_EQ(rc, ZQ_RETURN_ERROR);
        EXPECT_TRUE(HasMessage(status, c.noMemory)) << zqtest::Messages(status);
        FreeZQStatusList(&status, FALSE);
        EXPECT_LT(c.call(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
    }
}

// A client factory that throws, as a C++ seam may: the call that needed the client returns 2
// with the message of the exception's kind, and the session connects once the factory works.
TEST(BarrierSeam, ThrowingClientFactoryIsTheCallsError) {
    struct Case {
        const char *name;
        void (*fail)();
        int message;
    };
    static const Case kCases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, ZQ_ERROR_NO_MEMORY},
        {"anything else", [] { throw std::runtime_error("unexpected"); },
         ZQ_ERROR_INTERNAL_FAILURE},
    };
    static const Case *current = nullptr;
    static constexpr ZqClientFactory kThrowing = {
        [](const char *, unsigned int, unsigned int, unsigned int, const char *) -> CLIENT * {
            current->fail();
            return nullptr;
        }};
    zqtest::TestServer server;
    ASSERT_TRUE(server.Start({"--encrypt-policy", "2"})) << server.error();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ZQControlStruct control;
        ZQStatusList status = {0, nullptr};
        ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status));
        current = &c;
        const ZqClientFactory *previous = ZqSetClientFactory(&kThrowing);
        EXPECT_EQ(ServerInfo(&control, &status), ZQ_RETURN_ERROR);
        EXPECT_TRUE(HasMessage(status, c.message)) << zqtest::Messages(status);
        ZqSetClientFactory(previous);
        FreeZQStatusList(&status, FALSE);
        EXPECT_LT(ServerInfo(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        FreeZQStatusList(&status, FALSE);
        ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
}

// A session's first call under a lasting shortage: the client that cannot be remembered is a
// connection that failed (90, not an exception that the barrier reports), destroyed with
// nothing left behind; the next call connects.
TEST(BarrierFirstCall, ALastingShortageIsAFailedConnection) {
    zqtest::TestServer server;
    ASSERT_TRUE(server.Start({"--encrypt-policy", "2"})) << server.error();
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status));
    int rc;
    {
        failing::Armed armed(0, true);
        rc = ServerInfo(&control, &status);
    }
    EXPECT_EQ(rc, ZQ_RETURN_ERROR);
    EXPECT_TRUE(HasMessage(status, ZQ_ERROR_CANNOT_CONNECT)) << zqtest::Messages(status);
    EXPECT_FALSE(HasMessage(status, ZQ_ERROR_NO_MEMORY)) << zqtest::Messages(status);
    FreeZQStatusList(&status, FALSE);
    EXPECT_LT(ServerInfo(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
}

// The parse of a long qualification under an address-space limit (no allocation of a megabyte
// or more succeeds): its token list cannot grow, and the call returns 2 with 154 and the
// position where it stopped, with nothing of the half-built qualifier left (the sanitizer
// build's leak check). An unrecorded session: the recorder would fail first on the long text.
TEST_F(Barrier, LongQualificationOutOfMemoryIsRefusedWithItsPosition) {
    ZQControlStruct plain;
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &plain, &status));
    std::string text = "'Create Date' > 5";
    while (text.size() < (8u << 20)) text += " OR 'Create Date' > 5";
    ZQQualifierStruct q = {};
    int rc;
    {
        failing::Armed armed(size_t{1} << 20);
        rc =
            ZQLoadZQQualifierStruct(&plain, "ZQTESTD:Requests", nullptr, text.c_str(), &q, &status);
    }
    EXPECT_EQ(rc, ZQ_RETURN_ERROR);
    ASSERT_TRUE(HasMessage(status, ZQ_ERROR_NO_MEMORY)) << zqtest::Messages(status);
    const char *where = status.statusList[0].appendedText;
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(strncmp(where, "position ", 9), 0) << where;
    EXPECT_EQ(q.operation, 0u);
    FreeZQQualifierStruct(&q, FALSE);
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&plain, &status);
}

// Session set-up that fails at any allocation leaves no session (and nothing allocated behind,
// which the sanitizer build's leak check holds); one that succeeds is a working session.
TEST_F(Barrier, InitializationThatRunsOutOfMemoryLeavesNoSession) {
    setenv("ZQTCPPORT", server.PortText().c_str(), 1);
    for (long skip = 0; skip < kMostAllocations; ++skip) {
        ZQControlStruct other = {};
        strcpy(other.user, "Demo");
        strcpy(other.server, "127.0.0.1");
        ZQStatusList st = {0, nullptr};
        int rc;
        bool hit;
        {
            failing::Armed armed(skip, false);
            rc = ZQInitialization(&other, &st);
            hit = failing::Hit();
        }
        FreeZQStatusList(&st, FALSE);
        if (rc >= ZQ_RETURN_ERROR) {
            EXPECT_EQ(other.sessionId, 0u) << skip;
        } else {
            EXPECT_LT(ServerInfo(&other, &st), ZQ_RETURN_ERROR) << skip;
            FreeZQStatusList(&st, FALSE);
            ZQTermination(&other, &st);
            FreeZQStatusList(&st, FALSE);
        }
        if (!hit) break;
    }
    unsetenv("ZQTCPPORT");
}

// Session end whose release of the user on the server cannot allocate (here its stub throws)
// still closes the connections and releases the session, and says why.
TEST_F(Barrier, TerminationThatRunsOutOfMemoryStillEndsTheSession) {
    ZqCoreStubs stubs = *ZqGetCoreStubs();
    stubs.releaseCurrentUser = [](void *, CLIENT *) -> void * { throw std::bad_alloc(); };
    const ZqCoreStubs *previous = ZqSetCoreStubs(&stubs);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQTermination(&control, &status), ZQ_RETURN_ERROR);
    ZqSetCoreStubs(previous);
    EXPECT_TRUE(HasMessage(status, ZQ_ERROR_NO_MEMORY)) << zqtest::Messages(status);
    EXPECT_EQ(control.sessionId, 0u);
}

// A result printer that cannot allocate loses its block of the result file; the call's result
// stands.
TEST(BarrierRecorder, PrinterOutOfMemoryLeavesTheResult) {
    zqtest::RecorderFiles files;
    ASSERT_FALSE(files.cmd.empty());
    setenv("ZQAPILOGGING", "1", 1);
    ZQControlStruct control = {};
    strcpy(control.user, "Demo");
    ZQStatusList status = {0, nullptr};
    ASSERT_LT(
        ZQInitializationWithLogs(&control, files.cmd.c_str(), files.res.c_str(), FALSE, &status),
        ZQ_RETURN_ERROR);
    unsetenv("ZQAPILOGGING");
    FreeZQStatusList(&status, FALSE);
    char names[3][ZQ_MAX_NAME_SIZE + 1] = {"Alpha", "Beta", "Gamma"};
    ZQNameList list = {3, names};
    for (bool lasting : {false, true}) {
        SCOPED_TRACE(lasting);
        ZqRecordedCall recorded(&control);
        ASSERT_TRUE(recorded.On());
        recorded.NameOnly("ZQGetListSchema");
        int rc = recorded.End(ZQ_RETURN_OK, &status, [&] {
            failing::Armed armed(0, lasting);
            ZQAPIPrintResZQNameList("Names:", "   ", &list);
        });
        EXPECT_EQ(rc, ZQ_RETURN_OK);
    }
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
}

// The thunks' scope of the messages lost for want of memory: a call starts with none noted (an
// earlier call's are not its own), its code takes in the worst its own lists lost, and a call
// made inside another one (from a callback of the outer call) leaves the outer call's notes.
TEST(BarrierLosses, ACallCountsWhatItsOwnListsLost) {
    ZQStatusList outer = {0, nullptr}, inner = {0, nullptr};
    zq::NoteLost(&outer, ZQ_RETURN_ERROR);
    {
        zqapi::CallLosses losses;
        EXPECT_EQ(ZqStatusListType(&outer), 0);
        zq::NoteLost(&inner, ZQ_RETURN_WARNING);
        EXPECT_EQ(zqapi::CallLosses::Fold(0, &outer, &inner), ZQ_RETURN_WARNING);
        EXPECT_EQ(zqapi::CallLosses::Fold(ZQ_RETURN_FATAL, &inner), ZQ_RETURN_FATAL);
        EXPECT_EQ(zqapi::CallLosses::Fold(0, static_cast<ZQStatusList *>(nullptr)), 0);
    }
    EXPECT_EQ(ZqStatusListType(&outer), ZQ_RETURN_ERROR);
    EXPECT_EQ(ZqStatusListType(&inner), 0);
    FreeZQStatusList(&outer, FALSE);
}

// A server of protocol 14 has no set-get procedure: ZQSetGetEntry makes a set and a get with the
// session's recorder off around them. The set reads an attachment from a file into a string, so
// its allocations can throw through the inner calls to the barrier; wherever an allocation fails,
// the recorder is back on afterwards: the session's next call is recorded.
TEST(BarrierRecorder, SetGetOnAnOlderServerLeavesTheRecorderOn) {
    zqtest::TestServer server;
    ASSERT_TRUE(server.Start({"--version", "14"})) << server.error();
    zqtest::RecorderFiles files;
    ASSERT_FALSE(files.cmd.empty());
    std::string file = files.cmd + ".attach";
    std::ofstream(file) << std::string(200, 'a');  // past the string's own small buffer
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr}, geStatus = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, files.cmd, files.res));
    char form[] = "HelpDesk";
    ZQFieldValueStruct first = zqtest::Int(7, 1);
    ZQFieldValueList values = {1, &first};
    ZQEntryIdType entry = {};
    ASSERT_EQ(ZQCreateEntry(&control, form, &values, entry, &status), 0)
        << zqtest::Messages(status);
    FreeZQStatusList(&status, FALSE);
    ZQEntryIdList entryId = {1, &entry};
    ZQAttachStruct attach = {};
    attach.name = const_cast<char *>("note.txt");
    attach.loc.locType = ZQ_LOC_FILENAME;
    attach.loc.u.filename = file.data();
    ZQFieldValueStruct changes[2] = {zqtest::Int(7, 2), {}};
    changes[1].fieldId = 536870920;
    changes[1].value.dataType = ZQ_DATA_TYPE_ATTACH;
    changes[1].value.u.attachVal = &attach;
    ZQFieldValueList changeList = {2, changes};
    ZQInternalId wanted = 7;
    ZQInternalIdList idList = {1, &wanted};
    auto setGet = [&] {
        ZQFieldValueList got = {0, nullptr};
        int rc = ZQSetGetEntry(&control, form, &entryId, &changeList, 0, 0, &idList, &got, &status,
                               &geStatus);
        FreeZQFieldValueList(&got, FALSE);
        return rc;
    };
    auto recordedServerInfos = [&] {
        std::ifstream in(files.cmd);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line == "# ZQGetServerInfo";
        return n;
    };

    failing::Count();
    ASSERT_EQ(setGet(), 0) << zqtest::Messages(status);
    const long allocations = std::min(failing::Count(), kMostAllocations);
    ASSERT_GT(allocations, 0);
    for (long skip = 0; skip < allocations; ++skip) {
        SCOPED_TRACE(skip);
        FreeZQStatusList(&status, FALSE);
        FreeZQStatusList(&geStatus, FALSE);
        int rc;
        {
            failing::Armed armed(skip, false);
            rc = setGet();
        }
        EXPECT_EQ(rc, ZQ_RETURN_ERROR);
        EXPECT_TRUE(HasMessage(status, ZQ_ERROR_NO_MEMORY)) << zqtest::Messages(status);
        FreeZQStatusList(&status, FALSE);
        FreeZQStatusList(&geStatus, FALSE);
        const int before = recordedServerInfos();
        ASSERT_LT(ServerInfo(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        EXPECT_EQ(recordedServerInfos(), before + 1) << "the recorder stayed off";
    }
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    unlink(file.c_str());
}

}  // namespace
