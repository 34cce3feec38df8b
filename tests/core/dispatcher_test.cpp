// The dispatcher's paths through the fake-stub seam: first contact, reuse of the client, the
// program per queue, version refusals and the step-down, time-outs, transport failures and the
// one reconnection, authentication refusals with the key exchange and the encryption switch.
#include <string.h>

#include <string>
#include <vector>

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
    ZqDestroyClient(&socket()->client);
    server.createFailures = {RPC_PROGNOTREGISTERED};
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(CallStub(ZQ_QUEUE_ADMIN));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    EXPECT_EQ(socket()->rpcVersion, 21u);
}

// The RPC library hands back a client without its authentication handle when it cannot allocate
// one; its first call would jump through the NULL handle. Such a client is a failed creation
// (90), destroyed at once, and the next call makes a whole one.
TEST_F(CoreTest, ClientWithoutAuthenticationHandleIsAFailedCreation) {
    ASSERT_TRUE(CallStub(ZQ_QUEUE_ADMIN));
    ZqDestroyClient(&socket()->client);
    const int destroyed = server.destroys;
    server.createsWithoutAuth = 1;
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(CallStub(ZQ_QUEUE_ADMIN));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    EXPECT_EQ(server.destroys, destroyed + 1);
    EXPECT_EQ(socket()->client, nullptr);
    FreeZQStatusList(&status, FALSE);
    EXPECT_TRUE(CallStub(ZQ_QUEUE_ADMIN));
}

// A server that cannot be reached: without a fixed port the text says what the port mapper was
// asked for (so that a reader learns of ZQTCPPORT); with one, it does not speak of the mapper.
TEST_F(CoreTest, UnreachableServerSaysWhatThePortMapperWasAskedFor) {
    ASSERT_TRUE(CallStub(ZQ_QUEUE_ADMIN));  // the connection exists; each round drops the client
    for (unsigned int port : {0u, 4711u}) {
        SCOPED_TRACE(port);
        block()->rpcTcpPort = port;
        ZqDestroyClient(&socket()->client);
        server.createFailures = {RPC_SYSTEMERROR};
        FreeZQStatusList(&status, FALSE);
        EXPECT_FALSE(CallStub(ZQ_QUEUE_ADMIN));
        ASSERT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
        const char *text = status.statusList[0].appendedText;
        ASSERT_NE(text, nullptr);
        bool named = strstr(text, "port mapper on port 111 for program 390600 version 21") &&
                     strstr(text, "ZQTCPPORT");
        EXPECT_EQ(named, port == 0) << text;
    }
}

// A table without mappers: a version whose mapper is missing is refused, never sent unmapped.
struct NoMappers {
    ZqMapperTable none = {};
    NoMappers() { ZqSetMapperTable(&none); }
    ~NoMappers() { ZqSetMapperTable(nullptr); }
};

// Without the version mappers a server older than 21 cannot be spoken to: the refusal steps
// down once, the missing mapper ends the call with 288, and the next call starts at 21 again.
TEST_F(CoreTest, RefusedVersionStepsDownAndFailsWithoutMappers) {
    NoMappers noMappers;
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
    NoMappers noMappers;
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

// An argument that cannot be encoded fails alike on any program, version or connection: the call
// ends at the first failure with 9009 naming the argument's encoding, and is not tried again.
TEST_F(CoreTest, ArgumentThatCannotBeEncodedIsNotTriedAgain) {
    ASSERT_TRUE(CallStub());
    FreeZQStatusList(&status, FALSE);
    server.failures = {Failure{RPC_CANTENCODEARGS}, Failure{RPC_CANTENCODEARGS}};
    const int before = server.calls["stub"];
    EXPECT_FALSE(CallStub());
    EXPECT_EQ(server.calls["stub"], before + 1);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_XDR_ENCODE));
    EXPECT_FALSE(HasMessage(ZQ_ERROR_RPC_FAILED));
    server.failures.clear();
    FreeZQStatusList(&status, FALSE);
    EXPECT_TRUE(CallStub());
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

bool_t NoRecord(XDR *, void *) {
    return TRUE;
}

// A stub that calls through the clear-call wrapper, as the generated stubs do.
void *WrappedStub(void *, CLIENT *clnt) {
    static ZqStatusOnly12Out out;
    memset(&out, 0, sizeof out);
    struct timeval wait = {5, 0};
    if (ZqClearCall(clnt, 1, reinterpret_cast<xdrproc_t>(NoRecord), nullptr,
                    reinterpret_cast<xdrproc_t>(NoRecord), reinterpret_cast<caddr_t>(&out),
                    wait) != RPC_SUCCESS)
        return nullptr;
    return &out;
}

// A reply the RPC library calls a success without reading it fails the call; the message names
// why it failed, not the handle's "success".
TEST_F(CoreTest, UndecodedRepliesReportWhyTheCallFailed) {
    ASSERT_TRUE(CallStub());
    server.undecodedReplies = 2;
    EXPECT_FALSE(CallStub(ZQ_QUEUE_FAST, 120, ZQ_API_CALL, WrappedStub));
    ASSERT_TRUE(HasMessage(ZQ_ERROR_RPC_FAILED));
    const char *text = nullptr;
    for (unsigned i = 0; i < status.numItems; ++i)
        if (status.statusList[i].messageNum == ZQ_ERROR_RPC_FAILED)
            text = status.statusList[i].appendedText;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), clnt_sperrno(RPC_CANTDECODERES));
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
    } cases[] = {{ZQ_POLICY_REQUIRED, false}, {ZQ_POLICY_OPTIONAL, true}};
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
        ZqDestroyClient(&socket()->client);
        block()->rpcSocketNumber = c.sessionProgram;
        block()->usingPrivateServer = c.sessionProgram != 0;
        ASSERT_TRUE(CallStub(c.queue)) << c.queue;
        EXPECT_EQ(server.lastProgram, c.expected);
    }
}

TEST_F(CoreTest, UnknownSessionAndMissingStubFailCleanly) {
    ZQControlStruct other = control;
    other.sessionId = 12345;
    ZqStubProc proc = fake::Stub;
    void *out = nullptr;
    EXPECT_FALSE(ZQRPCCallServer(&other, &proc, FALSE, FALSE, FALSE, 5, 93, 1, 1, nullptr, nullptr,
                                 &out, &status));
    proc = nullptr;
    ZqStatusOnly12Out arg = {};
    EXPECT_FALSE(ZQRPCCallServer(&control, &proc, FALSE, FALSE, FALSE, 5, 93, 1, 1, nullptr, &arg,
                                 &out, &status));
}

// The reason of an authentication refusal is a number from the wire. One the library does not
// name selects neither the key exchange nor the encryption switch: the call is an ordinary failed
// call, reconnected once, then reported with the RPC library's text. The sanitizer build checks
// that the number is never held as the enumeration.
TEST_F(CoreTest, AuthenticationRefusalWithAnUnknownReasonIsAPlainFailure) {
    for (int why : {99, -1, 0x7FFFFFFF, 1000}) {
        FreeZQStatusList(&status, FALSE);
        ASSERT_TRUE(CallStub());
        ZQConnectionStruct *conn = block()->connectionPtr[ZQ_QUEUE_FAST];
        int exchanges = server.calls["encryptinfo"], creates = server.creates;
        conn->encryptAPICalls = FALSE;
        server.failures = {Failure{RPC_AUTHERROR, why}};
        EXPECT_TRUE(CallStub()) << why;
        EXPECT_EQ(server.creates, creates + 1) << "reconnected once";

        server.failures = {Failure{RPC_AUTHERROR, why}, Failure{RPC_AUTHERROR, why}};
        EXPECT_FALSE(CallStub()) << why;
        EXPECT_TRUE(HasMessage(ZQ_ERROR_RPC_FAILED)) << why;
        EXPECT_FALSE(HasMessage(ZQ_ERROR_AUTH_REFUSED)) << why;
        EXPECT_EQ(server.calls["encryptinfo"], exchanges) << "no new key exchange";
        EXPECT_EQ(conn->encryptAPICalls, FALSE) << "encryption left as it was";
        EXPECT_TRUE(server.failures.empty());
    }
}

// Calls of the second program have a client and a version of their own.
class CMDBTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        gMapped.clear();
        ZqSetCMDBHooks(&kHooks);
    }
    void TearDown() override {
        ZqSetCMDBHooks(nullptr);
        CoreTest::TearDown();
    }
    bool CallCMDB() { return CallStub(ZQ_QUEUE_FAST, 120, ZQ_API_CMDB); }
    // The versions the argument hook was asked to map to.
    static inline std::vector<int> gMapped;
    static void *MapArgument(ZqStubProc *, void *record, int version) {
        gMapped.push_back(version);
        return record;
    }
    static constexpr ZqCMDBHooks kHooks = {MapArgument, nullptr, 5, 3};
};

TEST_F(CMDBTest, FirstCallCreatesTheSecondProgramsClientWithItsVersion) {
    ASSERT_TRUE(CallStub());  // the main program's client
    CLIENT *mainClient = socket()->client;
    ASSERT_TRUE(CallCMDB()) << status.numItems;
    EXPECT_EQ(server.lastProgram, ZQ_PROGRAM_CMDB);
    EXPECT_EQ(server.lastVersion, 5u);
    EXPECT_NE(socket()->clientCMDB, nullptr);
    EXPECT_EQ(socket()->client, mainClient) << "the main client is left alone";
    EXPECT_TRUE(gMapped.empty()) << "the newest version is sent unmapped";
    EXPECT_EQ(status.numItems, 0u);

    int creates = server.creates;
    ASSERT_TRUE(CallCMDB());
    EXPECT_EQ(server.creates, creates) << "the client is reused";

    socket()->privateSocketCMDB = 390700;
    ZqDestroyClient(&socket()->clientCMDB);
    ASSERT_TRUE(CallCMDB());
    EXPECT_EQ(server.lastProgram, 390700u);
}

// The client is created only while the server record speaks a version of the protocol at all.
TEST_F(CMDBTest, NoClientWhileTheServerRecordIsBelowTheOldestVersion) {
    ASSERT_TRUE(CallStub());
    socket()->rpcVersion = ZQ_OLDEST_RPC_VERSION - 1;
    int creates = server.creates;
    EXPECT_FALSE(CallCMDB());
    EXPECT_EQ(server.creates, creates);
    EXPECT_EQ(socket()->clientCMDB, nullptr);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    socket()->rpcVersion = ZQ_CURRENT_RPC_VERSION;
}

// A refused program or version at creation steps the second program's version down to its
// oldest; below it the call fails with the connect text and the next call starts at the top.
TEST_F(CMDBTest, RefusedCreationStepsDownToTheOldestThenFails) {
    ASSERT_TRUE(CallStub());
    server.createFailures = {RPC_PROGVERSMISMATCH, RPC_PROGUNAVAIL};
    ASSERT_TRUE(CallCMDB()) << status.numItems;
    EXPECT_EQ(server.lastVersion, 3u);
    EXPECT_EQ(socket()->rpcVersionCMDB, 3u);
    EXPECT_EQ(socket()->rpcVersion, 21u) << "the main program's version is not touched";
    EXPECT_EQ(gMapped, (std::vector<int>{3}));

    ZqDestroyClient(&socket()->clientCMDB);
    socket()->rpcVersionCMDB = 5;
    FreeZQStatusList(&status, FALSE);
    server.createFailures = {RPC_PROGUNAVAIL, RPC_PROGUNAVAIL, RPC_PROGUNAVAIL};
    EXPECT_FALSE(CallCMDB());
    ASSERT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    EXPECT_NE(strstr(status.statusList[0].appendedText, "fakehost (390696) : "), nullptr)
        << status.statusList[0].appendedText;
    EXPECT_EQ(socket()->rpcVersionCMDB, 5u);
    EXPECT_TRUE(server.createFailures.empty());
}

// A second-program call refused for want of encryption switches it on and is sent again
// whenever the main programs' version lets calls be sealed (the second program's own version is
// always below that); only against a server too old for sealed calls does it fail.
TEST_F(CMDBTest, RejectedVerifierSwitchesEncryptionOnByTheMainProgramsVersion) {
    ASSERT_TRUE(CallStub());
    ZQConnectionStruct *conn = block()->connectionPtr[ZQ_QUEUE_FAST];
    struct Case {
        unsigned int mainVersion;
        bool switched;
    } cases[] = {{ZQ_CURRENT_RPC_VERSION, true}, {ZQ_OLDEST_RPC_VERSION, false}};
    for (const Case &c : cases) {
        FreeZQStatusList(&status, FALSE);
        socket()->rpcVersion = c.mainVersion;
        conn->encryptAPICalls = FALSE;
        server.failures = {Failure{RPC_AUTHERROR, AUTH_REJECTEDVERF}};
        EXPECT_EQ(CallCMDB(), c.switched) << c.mainVersion;
        EXPECT_EQ(conn->encryptAPICalls, c.switched ? TRUE : FALSE) << c.mainVersion;
        EXPECT_EQ(HasMessage(ZQ_ERROR_NEEDS_ENCRYPTION), !c.switched) << c.mainVersion;
        EXPECT_EQ(HasMessage(ZQ_ERROR_NO_ENCRYPTION_LIBRARY), !c.switched) << c.mainVersion;
        EXPECT_TRUE(server.failures.empty());
    }
    socket()->rpcVersion = ZQ_CURRENT_RPC_VERSION;
}

// A call the server refuses (program, version or procedure) is sent again one version lower,
// as mapped; the version that works stays in force.
TEST_F(CMDBTest, RefusedCallStepsDownOneVersionAndKeepsIt) {
    ASSERT_TRUE(CallStub());
    for (enum clnt_stat refusal : {RPC_PROCUNAVAIL, RPC_PROGVERSMISMATCH}) {
        FreeZQStatusList(&status, FALSE);
        unsigned int before = socket()->rpcVersionCMDB;
        gMapped.clear();
        server.failures = {Failure{refusal}};
        ASSERT_TRUE(CallCMDB()) << refusal;
        EXPECT_EQ(socket()->rpcVersionCMDB, before - 1);
        EXPECT_EQ(block()->connectionPtr[ZQ_QUEUE_FAST]->protocolVersionCMDB, before - 1);
        EXPECT_EQ(server.lastVersion, before - 1) << "a new client of the lower version";
        ASSERT_FALSE(gMapped.empty());
        EXPECT_EQ(gMapped.back(), static_cast<int>(before - 1));
    }
    EXPECT_EQ(socket()->rpcVersionCMDB, 3u);
    ASSERT_TRUE(CallCMDB());
    EXPECT_EQ(socket()->rpcVersionCMDB, 3u);

    // At the oldest version a refusal ends the call and puts the version back to the top.
    FreeZQStatusList(&status, FALSE);
    server.failures = {Failure{RPC_PROCUNAVAIL}};
    EXPECT_FALSE(CallCMDB());
    EXPECT_TRUE(HasMessage(ZQ_ERROR_CANNOT_CONNECT));
    EXPECT_EQ(socket()->rpcVersionCMDB, 5u);
    EXPECT_EQ(socket()->rpcVersion, 21u);
}

// The dispatcher takes its mappers from the installed table: with mappers for version 20 a
// refused call is sent again in that version's form and its result comes back up; a mapper that
// puts the refused-call stub in place ends the call with its message before the network.
class MapperTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        gDown = gUp = 0;
        gRefuseWith = 0;
        gBlock = block();
        table = ZqVersionMappers;
        table.argumentToVersion[20 - ZQ_MAPPED_VERSION_OLDEST] = Down;
        table.responseFromVersion[20 - ZQ_MAPPED_VERSION_OLDEST] = Up;
        table.refusedStub = Refused;
        EXPECT_EQ(ZqSetMapperTable(&table), &ZqVersionMappers);
    }
    void TearDown() override {
        EXPECT_EQ(ZqSetMapperTable(nullptr), &table);
        EXPECT_EQ(ZqGetMapperTable(), &ZqVersionMappers);
        CoreTest::TearDown();
    }
    static inline int gDown, gUp, gRefuseWith;
    static inline ZQSessionControlBlock *gBlock;
    static void *Refused(void *, CLIENT *) {
        ADD_FAILURE() << "a refused call reached the stub";
        return nullptr;
    }
    static void *Down(ZqStubProc *stub, void *record) {
        ++gDown;
        if (gRefuseWith) {
            gBlock->zqDummy.dummy = gRefuseWith;
            *stub = Refused;
        }
        return record;
    }
    static void *Up(ZqStubProc *, void *record) {
        ++gUp;
        return record;
    }
    ZqMapperTable table;
};

TEST_F(MapperTest, RefusedVersionStepsDownThroughTheInstalledMappers) {
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(gDown + gUp, 0) << "version 21 goes unmapped";
    server.failures = {Failure{RPC_PROGVERSMISMATCH}};
    ASSERT_TRUE(CallStub()) << status.numItems;
    EXPECT_EQ(socket()->rpcVersion, 20u);
    EXPECT_EQ(server.lastVersion, 20u) << "a client of the lower version";
    EXPECT_EQ(gUp, 1);
    int down = gDown;
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(gDown, down + 1) << "later calls start at the version that worked";
    EXPECT_EQ(gUp, 2);

    int calls = server.calls["stub"];
    gRefuseWith = 9123;
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(CallStub());
    EXPECT_TRUE(HasMessage(9123));
    EXPECT_EQ(server.calls["stub"], calls);
}

// The version-9 response flag belongs to one dispatch: a call made after one that set it steps
// its result through every response mapper again.
TEST_F(MapperTest, TheVersion9ResponseFlagIsClearedAtEveryDispatch) {
    server.failures = {Failure{RPC_PROGVERSMISMATCH}};
    ASSERT_TRUE(CallStub());
    block()->responseFromVersion9 = TRUE;
    ASSERT_TRUE(CallStub());
    EXPECT_FALSE(block()->responseFromVersion9);
}
