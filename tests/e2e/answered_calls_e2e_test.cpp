// End-to-end tests of what a call does once an answer to it came back, clear and encrypted: an
// answer that cannot be read ends the call (the server may have done its work), and bytes that a
// server left on the connection after an answer never reach the next call, which goes out once
// on a clean connection. What the server holds afterwards is the check: one entry, never two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "e2e_values.h"

namespace {

constexpr const char *kForm = "HelpDesk";
constexpr int kCreateEntry = 3;

class AnsweredCallsE2E : public zqtest::Session {
  protected:
    std::string CallLog() const {
        std::string all;
        for (const std::string &l : server.LogLines()) all += l + "\n";
        return all;
    }
    bool Encrypted() const { return std::string(GetParam().name) == "Encrypted"; }
    int CreateEntry() {
        ZQFieldValueStruct values[] = {zqtest::Char(8, "Printer on fire"), zqtest::Int(7, 1)};
        ZQFieldValueList list = {2, values};
        ZQEntryIdType id = {};
        Reset();
        return ZQCreateEntry(&control, zqtest::Text(kForm), &list, id, &status);
    }
    // The entries the server holds, asked with no fault in force.
    unsigned Entries() {
        ZQEntryListList list = {0, nullptr};
        unsigned matches = 0;
        Reset();
        EXPECT_EQ(ZQGetListEntry(&control, zqtest::Text(kForm), nullptr, nullptr, nullptr, 0, 0,
                                 FALSE, &list, &matches, &status),
                  0)
            << zqtest::Messages(status);
        unsigned n = list.numItems;
        FreeZQEntryListList(&list, FALSE);
        return n;
    }
    int ServerInfo() {
        unsigned int options[] = {4};
        ZQServerInfoRequestList request = {1, options};
        ZQServerInfoList info = {0, nullptr};
        Reset();
        int rc = ZQGetServerInfo(&control, &request, &info, &status);
        FreeZQServerInfoList(&info, FALSE);
        return rc;
    }
};

// An answer that arrived but does not read (cut short, its record short, a sealed one whose MAC
// fails) fails the create with the RPC library's reason; it is not sent a second time, and the
// session goes on.
TEST_P(AnsweredCallsE2E, AnAnswerThatCannotBeReadIsNeverAskedForAgain) {
    struct Case {
        const char *fault;
        bool sealedOnly;  // a clear answer has no MAC
    } cases[] = {
        {"shortreply,proc=3,count=1", false},
        {"cut,proc=3,num=4,count=1", false},
        {"badmac,proc=3,count=1", true},
    };
    for (const Case &c : cases) {
        if (c.sealedOnly && !Encrypted()) continue;
        SCOPED_TRACE(c.fault);
        Open();
        ASSERT_EQ(ServerInfo(), 0);
        const int before = Calls(kCreateEntry);  // the log goes on across the cases' servers
        server.SetControl(std::string(c.fault) + "\n");
        EXPECT_EQ(CreateEntry(), 2) << zqtest::Messages(status);
        EXPECT_TRUE(Has(ZQ_ERROR_RPC_FAILED)) << zqtest::Messages(status);
        EXPECT_EQ(Calls(kCreateEntry) - before, 1) << CallLog();
        server.SetControl("");
        EXPECT_EQ(Entries(), 1u);
        EXPECT_EQ(CreateEntry(), 0) << zqtest::Messages(status);
        EXPECT_EQ(Entries(), 2u);
        TearDown();
    }
}

// Eight zero bytes after an answer, what an out-of-step stream leaves: in the RPC library's
// buffer when they came with the answer, in the socket when they trickle in after it. The next
// call, a create, goes out once on a new connection and succeeds.
TEST_P(AnsweredCallsE2E, BytesLeftAfterAnAnswerNeverReachTheNextCall) {
    const char *faults[] = {
        "zeros,proc=36,count=1\n",
        "zeros,proc=36,count=1\ntrickle,proc=36,ms=1,count=1\n",
    };
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        Open();
        ASSERT_EQ(ServerInfo(), 0);
        const int before = Calls(kCreateEntry);  // the log goes on across the cases' servers
        server.SetControl(fault);
        ASSERT_EQ(ServerInfo(), 0) << zqtest::Messages(status);
        server.SetControl("");
        // The trickled bytes are on their way for a few milliseconds after the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(CreateEntry(), 0) << zqtest::Messages(status);
        EXPECT_EQ(Calls(kCreateEntry) - before, 1) << CallLog();
        EXPECT_EQ(Entries(), 1u);
        TearDown();
    }
}

// A server that closed an idle connection: the next call notices before it sends and goes out
// once on a new one.
TEST_P(AnsweredCallsE2E, AConnectionClosedWhileIdleIsReplacedBeforeTheRequest) {
    Open();
    ASSERT_EQ(ServerInfo(), 0);
    server.SetControl("close,proc=36,count=1\n");
    ASSERT_EQ(ServerInfo(), 0);
    server.SetControl("");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(CreateEntry(), 0) << zqtest::Messages(status);
    EXPECT_EQ(Calls(kCreateEntry), 1) << CallLog();
    EXPECT_EQ(server.CountCalls({"garbage"}), 0) << CallLog();
}

ZQTEST_IN_BOTH_MODES(AnsweredCallsE2E);

}  // namespace
