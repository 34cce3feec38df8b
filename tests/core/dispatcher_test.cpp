// The dispatcher's paths through the fake-stub seam: first contact, reuse of the client, the
// program per queue, version refusals and the step-down, time-outs, transport failures and the
// one reconnection, authentication refusals with the key exchange and the encryption switch.
#include <gtest/gtest.h>

#include <zq/messages.h>

#include "fake_server.h"

using fake::CoreTest;
using fake::Failure;

TEST_F(CoreTest, FirstContactConnectsOnceAndLaterCallsReuseTheClient) {
    ASSERT_TRUE(CallStub()) << status.numItems;
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(server.creates, 1);
    EXPECT_EQ(server.calls["encryptinfo"], 1);  // the key exchange asked once
    EXPECT_EQ(server.calls["serverinfo"], 1);   // so did the initial server information
    EXPECT_EQ(server.calls["stub"], 2);
    EXPECT_EQ(server.lastProgram, ZQ_PROGRAM_FAST);
    EXPECT_EQ(server.lastVersion, 21u);
    EXPECT_EQ(server.lastTimeout.tv_sec, 120);
    EXPECT_EQ(lastTimeoutInRecord, 120u);
    ZQServerIdStruct *id = GetServerIdStruct(block(), "fakehost");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->serverMajorVersion, 9u);
    EXPECT_EQ(id->serverMinorVersion, 1u);
    EXPECT_TRUE(id->useControlStructPropList);
    EXPECT_STREQ(id->language, "en_US.UTF-8");
    EXPECT_EQ(status.numItems, 0u);
}

TEST_F(CoreTest, FixedPortFromTheSessionIsUsed) {
    block()->rpcTcpPort = 4711;
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(server.lastPort, 4711u);
}

TEST_F(CoreTest, AdminQueueRefusedProgramReportsCannotConnectAtOnce) {
    ASSERT_TRUE(CallStub(ZQ_QUEUE_ADMIN));  // the connection exists; now drop the client
    ZQDestroyClient(&socket()->client);
    server.createFailures = {RPC_PROGNOTREGISTERED};
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(CallStub(ZQ_QUEUE_ADMIN));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    EXPECT_EQ(socket()->rpcVersion, 21u);
}

// Without the version mappers a server older than 21 cannot be spoken to: the refusal steps
// down once, the missing mapper ends the call with 288, and the next call starts at 21 again.
TEST_F(CoreTest, RefusedVersionStepsDownAndFailsWithoutMappers) {
    ASSERT_TRUE(CallStub());
    for (enum clnt_stat refusal : {RPC_PROGVERSMISMATCH, RPC_PROGUNAVAIL}) {
        FreeZQStatusList(&status, FALSE);
        int before = server.calls["stub"];
        server.failures = {Failure{refusal}};
        EXPECT_FALSE(CallStub());
        EXPECT_TRUE(HasMessage(ZQ_ERROR_CALL_NOT_SUPPORTED));
        EXPECT_EQ(server.calls["stub"], before + 1) << "the older version never reached the wire";
        EXPECT_EQ(socket()->rpcVersion, 21u);
        EXPECT_EQ(block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion, 21u);
    }
}

TEST_F(CoreTest, RefusedVersionAtCreationStepsDownOnTheFastQueue) {
    server.createFailures = {RPC_PROGVERSMISMATCH};
    EXPECT_FALSE(CallStub());
    EXPECT_EQ(server.lastVersion, 20u);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CALL_NOT_SUPPORTED));
    EXPECT_EQ(socket()->rpcVersion, 21u);
}

TEST_F(CoreTest, TimeOutReportsTheCallsMessageOnceWithoutRetry) {
    ASSERT_TRUE(CallStub());
    FreeZQStatusList(&status, FALSE);
    server.failures = {Failure{RPC_TIMEDOUT}};
    int before = server.calls["stub"];
    EXPECT_FALSE(CallStub());
    EXPECT_EQ(server.calls["stub"], before + 1);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_TIMEOUT_READ);
    ASSERT_NE(status.statusList[0].appendedText, nullptr);
    EXPECT_STREQ(status.statusList[0].appendedText, "fakehost");
    EXPECT_EQ(socket()->client, nullptr) << "the failed client is destroyed";
}

TEST_F(CoreTest, DroppedConnectionReconnectsOnceThenReportsTheRpcError) {
    ASSERT_TRUE(CallStub());
    int creates = server.creates;
    server.failures = {Failure{RPC_CANTRECV}};
    EXPECT_TRUE(CallStub());
    EXPECT_EQ(server.creates, creates + 1);

    FreeZQStatusList(&status, FALSE);
    server.failures = {Failure{RPC_CANTRECV}, Failure{RPC_CANTSEND}};
    EXPECT_FALSE(CallStub());
    EXPECT_TRUE(HasMessage(ZQ_ERROR_RPC_FAILED));
    EXPECT_TRUE(server.failures.empty());
}

TEST_F(CoreTest, RejectedCredentialsRunOneNewKeyExchangeThenGive9002) {
    ASSERT_TRUE(CallStub());
    server.failures = {Failure{RPC_AUTHERROR, AUTH_REJECTEDCRED}};
    EXPECT_TRUE(CallStub());
    EXPECT_EQ(server.calls["encryptinfo"], 2);

    FreeZQStatusList(&status, FALSE);
    server.failures = {Failure{RPC_AUTHERROR, AUTH_REJECTEDCRED},
                       Failure{RPC_AUTHERROR, AUTH_REJECTEDCRED}};
    EXPECT_FALSE(CallStub());
    EXPECT_TRUE(HasMessage(ZQ_ERROR_AUTH_REFUSED));
    EXPECT_EQ(server.calls["encryptinfo"], 3);
}

// A bad-credential refusal of an encrypted call never sends it in clear when the server's
// policy requires encryption; with an optional policy it does, and the caller is told.
TEST_F(CoreTest, BadCredentialsFallBackToClearOnlyUnderAnOptionalPolicy) {
    ASSERT_TRUE(CallStub());
    ZQConnectionStruct *conn = block()->connectionPtr[ZQ_QUEUE_FAST];
    struct Case {
        int policy;
        bool sentInClear;
    } cases[] = {{1, false}, {0, true}};
    for (const Case &c : cases) {
        FreeZQStatusList(&status, FALSE);
        conn->encryptAPICalls = TRUE;
        conn->securityPolicy = c.policy;
        server.failures = {Failure{RPC_AUTHERROR, AUTH_BADCRED}};
        EXPECT_EQ(CallStub(), c.sentInClear) << c.policy;
        EXPECT_EQ(conn->encryptAPICalls, c.sentInClear ? FALSE : TRUE);
        EXPECT_TRUE(HasMessage(c.sentInClear ? ZQ_WARN_CLEAR_FALLBACK : ZQ_ERROR_AUTH_REFUSED));
    }
}

TEST_F(CoreTest, SecondEncryptionSwitchGives9002) {
    ASSERT_TRUE(CallStub());
    block()->connectionPtr[ZQ_QUEUE_FAST]->encryptAPICalls = FALSE;
    server.failures = {Failure{RPC_AUTHERROR, AUTH_BADCRED}, Failure{RPC_AUTHERROR, AUTH_BADCRED}};
    EXPECT_FALSE(CallStub());
    EXPECT_TRUE(HasMessage(ZQ_ERROR_AUTH_REFUSED));
}

TEST_F(CoreTest, ProgramPerQueueAndPrivatePrograms) {
    struct Case {
        unsigned int queue, sessionProgram, expected;
    } cases[] = {
        {ZQ_QUEUE_ADMIN, 0, ZQ_PROGRAM_ADMIN},
        {ZQ_QUEUE_FAST, 0, ZQ_PROGRAM_FAST},
        {ZQ_QUEUE_FAST, 390621, 390621},
    };
    // One client serves every queue: the queue of the call that creates it chooses the program.
    ASSERT_TRUE(CallStub(ZQ_QUEUE_ADMIN));
    ASSERT_TRUE(CallStub(ZQ_QUEUE_FAST));
    for (const Case &c : cases) {
        ZQDestroyClient(&socket()->client);
        block()->rpcSocketNumber = c.sessionProgram;
        block()->usingPrivateServer = c.sessionProgram != 0;
        ASSERT_TRUE(CallStub(c.queue)) << c.queue;
        EXPECT_EQ(server.lastProgram, c.expected);
    }
}

TEST_F(CoreTest, UnknownSessionAndMissingStubFailCleanly) {
    ZQControlStruct other = control;
    other.sessionId = 12345;
    ZQRPCProc proc = fake::Stub;
    void *out = nullptr;
    EXPECT_FALSE(ZQRPCCallServer(&other, &proc, FALSE, FALSE, FALSE, 5, 93, 1, 1, nullptr, nullptr,
                                 &out, &status));
    proc = nullptr;
    ZqStatusOnly12Out arg = {};
    EXPECT_FALSE(ZQRPCCallServer(&control, &proc, FALSE, FALSE, FALSE, 5, 93, 1, 1, nullptr, &arg,
                                 &out, &status));
}
