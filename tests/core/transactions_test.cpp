// Client-managed transactions, impersonation and the release of users at disconnect, through
// the fake-stub seam.
#include <gtest/gtest.h>

#include <zq/messages.h>

#include "fake_server.h"

using fake::CoreTest;

namespace {

// The reply lives outside the stub because it is read through the returned pointer after the stub
// has finished.
ZqBeginTransaction18Out gBegin;
std::string gHandle;
void *Begin(void *, CLIENT *) {
    ++fake::gServer->calls["begin"];
    // Starting from zero, an empty gHandle leaves length 0 and a null value, which is how a reply
    // without a handle looks. For TXN-1 the length is 5, without the terminator.
    memset(&gBegin, 0, sizeof gBegin);
    gBegin.control.cacheId = 31;
    if (!gHandle.empty()) {
        gBegin.dbTransactionHandle.dbTransactionHandle_len = static_cast<u_int>(gHandle.size());
        gBegin.dbTransactionHandle.dbTransactionHandle_val = strdup(gHandle.c_str());
    }
    return &gBegin;
}

ZqStatusOnly12Out gEnd;
// Answers with a single error, 552, so that a test can see what the library does with its own
// state when the server refuses to end the transaction.
void *EndWithError(void *, CLIENT *) {
    ++fake::gServer->calls["end"];
    memset(&gEnd, 0, sizeof gEnd);
    gEnd.status.ZqStatusList6_len = 1;
    gEnd.status.ZqStatusList6_val =
        static_cast<ZqStatusStruct6 *>(calloc(1, sizeof(ZqStatusStruct6)));
    gEnd.status.ZqStatusList6_val[0].messageType = 2;
    gEnd.status.ZqStatusList6_val[0].messageNum = 552;
    gEnd.status.ZqStatusList6_val[0].messageText = strdup("server says no");
    return &gEnd;
}

// Routes the two transaction calls to the stubs above and starts each test with a handle for the
// server to give. The tests compare what the caller receives with what the session's record of the
// server holds.
class TransactionTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        stubs.beginTransaction = Begin;
        stubs.endTransaction = EndWithError;
        gHandle = "TXN-1";
    }
    // Usable only once a call has been made: until then the session has no record of the server
    // and GetServerIdStruct gives null.
    const char *InForce() { return GetServerIdStruct(block(), "fakehost")->transactionHandle; }
};

}  // namespace

TEST_F(TransactionTest, BeginKeepsTheHandleAndRefusesASecond) {
    char *handle = nullptr;
    ASSERT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(handle, "TXN-1");
    EXPECT_STREQ(InForce(), "TXN-1");
    EXPECT_EQ(control.cacheId, 31);
    // The returned handle is the caller's own copy. Freeing it leaves the session's handle in
    // force, which is why the next begin is refused.
    free(handle);
    FreeZQStatusList(&status, FALSE);
    // A value that is neither null nor a real address shows that the failing call itself writes
    // null into the output.
    handle = reinterpret_cast<char *>(0x1);
    EXPECT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_TRANSACTION_IN_FORCE));
}

TEST_F(TransactionTest, EmptyReplyHandleIsAnErrorWithNoHandleInForce) {
    gHandle.clear();
    char *handle = reinterpret_cast<char *>(0x1);
    EXPECT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_NO_TRANSACTION_HANDLE));
    EXPECT_STREQ(InForce(), "");
}

TEST_F(TransactionTest, EndRemovesTheHandleWhateverTheServerSays) {
    char *handle = nullptr;
    ASSERT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 0);
    free(handle);
    // The code is the type of the server's message, 2, and yet the handle is gone from the session
    // afterwards.
    EXPECT_EQ(ZQEndClientManagedTransaction(&control, 1, &status), 2);
    EXPECT_TRUE(HasMessage(552));
    EXPECT_STREQ(InForce(), "");
    FreeZQStatusList(&status, FALSE);
    // A handle from elsewhere can be set again, and removed locally.
    EXPECT_EQ(ZQSetClientManagedTransaction(&control, "TXN-2", &status), 0);
    EXPECT_STREQ(InForce(), "TXN-2");
    EXPECT_EQ(ZQRemoveClientManagedTransaction(&control, &status), 0);
    EXPECT_STREQ(InForce(), "");
}

TEST_F(TransactionTest, SetBeforeAnyCallStoresNothingAndOldServersGive288) {
    // The call succeeds, but the session has no record of the server yet that could hold the
    // handle, so the handle is not kept.
    EXPECT_EQ(ZQSetClientManagedTransaction(&control, "TXN-3", &status), 0);
    EXPECT_EQ(GetServerIdStruct(block(), "fakehost"), nullptr);
    FreeZQStatusList(&status, FALSE);
    ASSERT_TRUE(CallStub());
    // Pretends that the server speaks version 17, for which begin is refused. The version is set
    // to 21 at the end so that the pretence does not outlast this check.
    block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion = 17;
    char *handle = nullptr;
    EXPECT_EQ(ZQBeginClientManagedTransaction(&control, &handle, &status), 2);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CALL_NOT_SUPPORTED));
    block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion = 21;
}

TEST_F(CoreTest, ImpersonationIsKeptPerServerAndAdministrator) {
    ASSERT_TRUE(CallStub());
    std::string longName(300, 'u');
    ASSERT_EQ(ZQSetImpersonatedUser(&control, longName.c_str(), &status), 0);
    ZQImpersonatedUserStruct *rec = GetImpersonatedUserForServer(&control, &status);
    ASSERT_NE(rec, nullptr);
    // Of the 300 bytes given, the record keeps the first 254.
    EXPECT_EQ(strlen(rec->impersonatedUser), 254u);

    // Ended before the server confirmed it: no call, the original cache id comes back.
    control.cacheId = 12;
    rec->originalCacheId = 12;
    ASSERT_EQ(ZQSetImpersonatedUser(&control, nullptr, &status), 0);
    EXPECT_EQ(server.calls["release"], 0);
    EXPECT_EQ(GetImpersonatedUserForServer(&control, &status), nullptr);

    // Confirmed by the server: ending it releases the impersonated user there.
    control.cacheId = 0;
    ASSERT_EQ(ZQSetImpersonatedUser(&control, "Bob", &status), 0);
    control.cacheId = 40;
    // Saving a control record that carries cache id 40 plays the part of a server reply: the id
    // lands in the impersonation record, which then counts as confirmed.
    ZQRPCSaveControlStruct(&control, ZQ_QUEUE_FAST);
    rec = GetImpersonatedUserForServer(&control, &status);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->impersonatedCacheId, 40);
    // An empty name ends the impersonation just as a null one does. This time a release goes out,
    // and it carries the impersonated name and cache id 40.
    ASSERT_EQ(ZQSetImpersonatedUser(&control, "", &status), 0);
    ASSERT_EQ(fake::gReleases.size(), 1u);
    EXPECT_STREQ(fake::gReleases[0].userName, "Bob");
    EXPECT_EQ(fake::gReleases[0].cacheId, 40);

    block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion = 11;
    EXPECT_EQ(ZQSetImpersonatedUser(&control, "Bob", &status), 2);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CALL_NOT_SUPPORTED));
    block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion = 21;
}

// Every connection's user is released, and the caller's record keeps its own identity.
TEST_F(CoreTest, DisconnectReleasesEveryUserAndLeavesTheCallersRecord) {
    ASSERT_TRUE(CallStub());
    control.cacheId = 7;
    ZQRPCSaveControlStruct(&control, ZQ_QUEUE_FAST);
    // The copy keeps the session id, so loading it under another name and password adds a second
    // user to the same session.
    ZQControlStruct second = control;
    strcpy(second.user, "Admin");
    strcpy(second.password, "other-secret");
    ZqControlStruct12 w = {};
    ASSERT_LT(ZQLoadRPCControlStruct(&second, ZQ_QUEUE_FAST, 1, &w, &status), 2);
    second.cacheId = 8;
    ZQRPCSaveControlStruct(&second, ZQ_QUEUE_FAST);

    // The whole record is compared byte for byte later, so releasing Admin must leave no trace of
    // that user in the caller's record.
    ZQControlStruct before = control;
    fake::gReleases.clear();
    EXPECT_EQ(ZQDisconnect(&control, &status), 0);
    EXPECT_EQ(memcmp(&before, &control, sizeof control), 0);
    ASSERT_EQ(fake::gReleases.size(), 2u);
    // Compared as a set, because the order of the two releases does not matter here.
    std::set<std::string> users = {fake::gReleases[0].userName, fake::gReleases[1].userName};
    EXPECT_EQ(users, (std::set<std::string>{"Demo", "Admin"}));
    EXPECT_EQ(block()->connectionList[ZQ_QUEUE_FAST], nullptr);
    EXPECT_EQ(block()->serverSocketList, nullptr);
    EXPECT_EQ(block()->serverIdList, nullptr);
}

TEST_F(CoreTest, SetServerPortChecksAndKeepsTheChoice) {
    EXPECT_EQ(ZQSetServerPort(&control, "fakehost", 0, 390670, &status), 2);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_BAD_RPC_PROGRAM));
    FreeZQStatusList(&status, FALSE);
    // 65536 is one more than the largest TCP port, 65535.
    EXPECT_EQ(ZQSetServerPort(&control, "fakehost", 65536, 390621, &status), 2);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_BAD_TCP_PORT));
    FreeZQStatusList(&status, FALSE);
    ASSERT_TRUE(CallStub());
    ASSERT_EQ(ZQSetServerPort(&control, "fakehost", 5000, 390621, &status), 0);
    EXPECT_EQ(socket()->client, nullptr) << "the old client is gone";
    EXPECT_EQ(socket()->port, 5000u);
    EXPECT_EQ(socket()->privateSocket, 390621u);
    // Taken after the change has already dropped the old client. Neither the call that connects
    // anew nor the repeated setting may raise the count.
    int destroys = server.destroys;
    ASSERT_TRUE(CallStub()) << (status.numItems ? status.statusList[0].messageNum : 0)
                            << (status.numItems && status.statusList[0].appendedText
                                    ? status.statusList[0].appendedText
                                    : "");
    EXPECT_EQ(server.lastPort, 5000u);
    EXPECT_EQ(server.lastProgram, 390621u);
    ASSERT_EQ(ZQSetServerPort(&control, "fakehost", 5000, 390621, &status), 0);
    EXPECT_EQ(server.destroys, destroys) << "the same choice changes nothing";
}

// A pooled session's termination releases the user on the fast queue and keeps the block.
TEST_F(CoreTest, PooledTerminationReleasesOnTheFastQueueAndKeepsTheSession) {
    ASSERT_TRUE(CallStub());
    // Set by hand, since the fixture's session does not come from a pool. With it, termination
    // releases the user but leaves the session id and the connections.
    block()->pooledSession = TRUE;
    control.cacheId = 55;
    fake::gReleases.clear();
    EXPECT_EQ(ZQTermination(&control, &status), 0);
    ASSERT_EQ(fake::gReleases.size(), 1u);
    EXPECT_EQ(fake::gReleases[0].cacheId, 55);
    EXPECT_STREQ(fake::gReleases[0].userName, "Demo");
    ASSERT_NE(control.sessionId, 0u);
    EXPECT_NE(block()->connectionList[ZQ_QUEUE_FAST], nullptr) << "connections stay for the pool";
    // Cleared again so that a later termination takes the ordinary path.
    block()->pooledSession = FALSE;
}

// A NULL control record names no session, never the one bound to the calling thread.
TEST_F(CoreTest, NullControlRecordNamesNoSession) {
    char *handle = nullptr;
    ZQServerInfoList info = {0, nullptr};
    unsigned int option = 4;
    ZQServerInfoRequestList request = {1, &option};
    ZqControlStruct12 wire = {};
    // Calls that need a session fail with at least type 2. Disconnect and termination, further
    // down, return 0 instead, because without a session there is nothing to end.
    EXPECT_EQ(ZQGetServerInfo(nullptr, &request, &info, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQBeginClientManagedTransaction(nullptr, &handle, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQEndClientManagedTransaction(nullptr, 0, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQSetClientManagedTransaction(nullptr, "x", &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQRemoveClientManagedTransaction(nullptr, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_GE(ZQSetImpersonatedUser(nullptr, "Bob", &status), 2);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQSetUserNameSource(nullptr, nullptr, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQSetServerPort(nullptr, "fakehost", 0, 0, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_GE(ZQCloseNetworkConnections(nullptr, &status), 2);
    FreeZQStatusList(&status, FALSE);
    EXPECT_GE(ZQLoadRPCControlStruct(nullptr, 1, 1, &wire, &status), 2);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQDisconnect(nullptr, &status), 0);
    FreeZQStatusList(&status, FALSE);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQTermination(nullptr, &status), 0);
    FreeZQStatusList(&status, FALSE);
    EXPECT_NE(control.sessionId, 0u) << "the thread's own session is untouched";
    // The stub was not called either, so no refusal came from the fake server.
    EXPECT_EQ(server.calls["stub"], 0);
}
