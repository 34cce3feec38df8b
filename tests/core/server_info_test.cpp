// The encryption information and the initial server information through the fake-stub seam:
// a server that predates encryption, a short reply, and the shorter option lists a server that
// does not know an option is asked again with.
#include <gtest/gtest.h>

#include <zq/messages.h>

#include "fake_server.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "zq_stubs.h"

using fake::CoreTest;

namespace {

std::vector<u_int> gAsked;
void *ServerInfoThatKnowsFourOptions(void *argp, CLIENT *) {
    auto *in = static_cast<ZqGetServerInfo12In *>(argp);
    gAsked.push_back(in->requestList.ZqServerInfoRequestList_len);
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    if (in->requestList.ZqServerInfoRequestList_len > 4) {
        auto &st = fake::gInfoOut.status;
        st.ZqStatusList6_len = 1;
        st.ZqStatusList6_val = static_cast<ZqStatusStruct6 *>(calloc(1, sizeof(ZqStatusStruct6)));
        st.ZqStatusList6_val[0].messageType = 2;
        st.ZqStatusList6_val[0].messageNum = 123;
        st.ZqStatusList6_val[0].messageText = strdup("unknown option");
        return &fake::gInfoOut;
    }
    fake::SetList(&fake::gInfoOut.serverInfoList, {fake::TextItem(55, "ja_JP.SJIS")});
    return &fake::gInfoOut;
}

void *TwoItems(void *, CLIENT *) {
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    auto *key = static_cast<ZqByteList *>(calloc(1, sizeof(ZqByteList)));
    key->bytes.bytes_len = 2;
    key->bytes.bytes_val = static_cast<u_char *>(malloc(2));
    key->bytes.bytes_val[0] = 0xAB;
    key->bytes.bytes_val[1] = 0xCD;
    ZqServerInfoStruct keyItem = {};
    keyItem.operation = 129;
    keyItem.value.dataType = 9;
    keyItem.value.ZqValueStruct_u.byteListVal = key;
    fake::SetList(&fake::gInfoOut.serverInfoList, {fake::IntItem(133, 0), keyItem});
    return &fake::gInfoOut;
}

// A value whose wire record shares the caller's layout (a currency) beside one that does not (a
// byte list).
void *CurrencyAndBytes(void *argp, CLIENT *clnt) {
    TwoItems(argp, clnt);
    auto *currency = static_cast<ZqCurrencyStruct *>(calloc(1, sizeof(ZqCurrencyStruct)));
    currency->value = strdup("12.50");
    strcpy(currency->currencyCode, "EUR");
    ZqServerInfoStruct &item = fake::gInfoOut.serverInfoList.ZqServerInfoList_val[0];
    item.operation = 4;
    item.value.dataType = ZQ_DATA_TYPE_CURRENCY;
    item.value.ZqValueStruct_u.currencyVal = currency;
    return &fake::gInfoOut;
}

// The four settings in reverse order, the policy as a number of another value arm.
void *ReversedItems(void *, CLIENT *) {
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    ZqServerInfoStruct policy = fake::IntItem(133, 0);
    policy.value.dataType = ZQ_DATA_TYPE_ENUM;
    policy.value.ZqValueStruct_u.enumVal = 1;
    fake::SetList(&fake::gInfoOut.serverInfoList,
                  {fake::IntItem(168, 5), fake::IntItem(132, 3), policy});
    return &fake::gInfoOut;
}

void *TextPolicy(void *, CLIENT *) {
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    fake::SetList(&fake::gInfoOut.serverInfoList, {fake::TextItem(133, "0")});
    return &fake::gInfoOut;
}

enum clnt_stat gFailure = RPC_PROCUNAVAIL;
void *FailingCall(void *, CLIENT *clnt) {
    auto *f = reinterpret_cast<fake::Client *>(clnt);
    f->err = {};
    f->err.re_status = gFailure;
    return nullptr;
}
void *NoSuchProcedure(void *argp, CLIENT *clnt) {
    gFailure = RPC_PROCUNAVAIL;
    return FailingCall(argp, clnt);
}

}  // namespace

TEST_F(CoreTest, ServerThatDoesNotKnowAnOptionIsAskedWithShorterLists) {
    gAsked.clear();
    stubs.getServerInfo = ServerInfoThatKnowsFourOptions;
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(gAsked, (std::vector<u_int>{9, 7, 4}));
    EXPECT_STREQ(GetServerIdStruct(block(), "fakehost")->language, "ja_JP.SJIS");
    EXPECT_FALSE(HasMessage(123));
}

TEST_F(CoreTest, ServerInformationValuesArriveInTheCallersLayouts) {
    ASSERT_TRUE(CallStub());
    stubs.getServerInfo = CurrencyAndBytes;
    unsigned int asked[] = {4, 129};
    ZQServerInfoRequestList request = {2, asked};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
    ASSERT_EQ(info.numItems, 2u);
    const ZQValueStruct &currency = info.serverInfoList[0].value;
    ASSERT_EQ(currency.dataType, unsigned{ZQ_DATA_TYPE_CURRENCY});
    EXPECT_STREQ(currency.u.currencyVal->value, "12.50");
    EXPECT_STREQ(currency.u.currencyVal->currencyCode, "EUR");
    const ZQValueStruct &bytes = info.serverInfoList[1].value;
    ASSERT_EQ(bytes.dataType, unsigned{ZQ_DATA_TYPE_BYTES});
    ASSERT_EQ(bytes.u.byteListVal->numItems, 2u);
    EXPECT_EQ(bytes.u.byteListVal->bytes[1], 0xCD);
    FreeZQServerInfoList(&info, FALSE);
}

TEST_F(CoreTest, EncryptionInformationGivesPolicyAndKey) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = TwoItems;
    int policy = -1, dataAlg = 77;
    ZQPublicKey key = {5, nullptr, 0};
    ASSERT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(policy, 0);
    ASSERT_EQ(key.keyBufferLen, 2u);
    EXPECT_EQ(key.key[1], 0xCD);
    EXPECT_EQ(key.encAlgorithm, 0);
    EXPECT_EQ(dataAlg, 77) << "a third item was not given";
    free(key.key);
}

TEST_F(CoreTest, ServerWithoutEncryptionProcedureMeansNoEncryption) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = NoSuchProcedure;
    int policy = -1, dataAlg = 0;
    ZQPublicKey key = {0, nullptr, 0};
    EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(policy, 2);
    EXPECT_EQ(status.numItems, 0u);
}

TEST_F(CoreTest, EncryptionInformationIsReadByOptionNumber) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = ReversedItems;
    int policy = -1, dataAlg = 0;
    ZQPublicKey key = {0, nullptr, 0};
    ASSERT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(policy, 1);
    EXPECT_EQ(dataAlg, 3);
    EXPECT_EQ(key.encAlgorithm, 5);
    free(key.key);
}

TEST_F(CoreTest, EncryptionPolicyThatIsNoNumberFails) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = TextPolicy;
    int policy = -1, dataAlg = 0;
    ZQPublicKey key = {0, nullptr, 0};
    EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 2);
    EXPECT_EQ(policy, -1);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_RPC_FAILED));
}

// Only a server without the procedure means no encryption; other failures fail the call. A
// version refusal steps the request down like any call (the generated stubs, the mappers between
// them): refused down to version 8, the server speaks 7, which has none: policy 2, the version
// found kept, no message for the caller.
TEST_F(CoreTest, OtherFailuresOfTheEncryptionInformationFail) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = reinterpret_cast<ZqStubProc>(zqgetencryptinfo_21);
    struct {
        enum clnt_stat why;
        int rc, policy;
    } cases[] = {{RPC_CANTRECV, 2, -1},
                 {RPC_CANTDECODERES, 2, -1},
                 {RPC_TIMEDOUT, 2, -1},
                 {RPC_PROGVERSMISMATCH, 0, ZQ_POLICY_DISABLED}};
    int calls = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        server.clientCall = [&](fake::Client *, rpcproc_t, xdrproc_t, void *, xdrproc_t, void *) {
            ++calls;
            return c.why;
        };
        FreeZQStatusList(&status, FALSE);
        int policy = -1, dataAlg = 0;
        ZQPublicKey key = {0, nullptr, 0};
        EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), c.rc);
        EXPECT_EQ(policy, c.policy);
        if (c.rc == 0) {
            EXPECT_EQ(status.numItems, 0u);
        }
    }
    EXPECT_EQ(GetServerSocketPtr(block(), control.server)->rpcVersion, 7u);
    // Asked again, a server known to speak 7 is not asked at all.
    int before = calls, policy = -1, dataAlg = 0;
    ZQPublicKey key = {0, nullptr, 0};
    EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(calls, before);
    server.clientCall = nullptr;
}

// A server without encryption (one without the procedure, or one known to speak version 7)
// records nothing with the provider, whose configuration belongs to the whole process: a later
// server offering FIPS encryption still has its settings accepted. A process whose configuration
// is FIPS is refused against such a server with the provider's message.
TEST_F(CoreTest, ServerWithoutEncryptionLeavesTheProviderConfigurationAlone) {
    ASSERT_TRUE(CallStub());
    struct Case {
        const char *what;
        unsigned int version;
        ZqStubProc encryptInfo;
    } cases[] = {{"no procedure", ZQ_CURRENT_RPC_VERSION, NoSuchProcedure},
                 {"version 7", ZQ_OLDEST_RPC_VERSION, fake::EncryptInfo}};
    const int fipsAlg = 8;  // the FIPS form of the data algorithms
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZqResetEncryptConfigForTest();
        stubs.getEncryptInfo = c.encryptInfo;
        socket()->rpcVersion = c.version;
        int policy = -1, dataAlg = 0;
        ZQPublicKey key = {0, nullptr, 0};
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
        EXPECT_EQ(policy, ZQ_POLICY_DISABLED);
        EXPECT_EQ(DYN_InitializeSecurity(0, fipsAlg, 0, ZQ_PK_ALG_RSA_512, 0, ZQ_POLICY_REQUIRED),
                  0)
            << "a FIPS server's settings after one without encryption";

        policy = -1;
        EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 2);
        EXPECT_TRUE(HasMessage(ZQ_ERROR_CONFIG_FROM_FIPS));
        EXPECT_NE(ZqActiveConfigIsFips(), FALSE) << "the refusal changed nothing";
    }
    ZqResetEncryptConfigForTest();
    socket()->rpcVersion = ZQ_CURRENT_RPC_VERSION;
}

// Refusals at client creation are the port mapper's: a server that is only not registered just
// now gives them too. They find a server of version 7 (no encryption information) only when a
// client of version 7 is then made; otherwise the request fails with 90, nothing is concluded
// about encryption, and the version goes back to the top.
TEST_F(CoreTest, RefusalsAtCreationFindVersion7OnlyWithAClientOfVersion7) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = reinterpret_cast<ZqStubProc>(zqgetencryptinfo_21);
    int calls = 0;
    server.clientCall = [&](fake::Client *, rpcproc_t, xdrproc_t, void *, xdrproc_t, void *) {
        ++calls;
        return RPC_SUCCESS;
    };
    const size_t refusalsTo8 = ZQ_CURRENT_RPC_VERSION - ZQ_OLDEST_RPC_VERSION;
    struct Case {
        const char *what;
        size_t refusals;
        int rc, policy;
        unsigned int versionAfter;
    } cases[] = {{"not registered", refusalsTo8 + 1, 2, -1, ZQ_CURRENT_RPC_VERSION},
                 {"version 7", refusalsTo8, 0, ZQ_POLICY_DISABLED, ZQ_OLDEST_RPC_VERSION}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZqDestroyClient(&socket()->client);
        socket()->rpcVersion = ZQ_CURRENT_RPC_VERSION;
        server.createFailures.assign(c.refusals, RPC_PROGNOTREGISTERED);
        FreeZQStatusList(&status, FALSE);
        int policy = -1, dataAlg = 0;
        ZQPublicKey key = {0, nullptr, 0};
        EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), c.rc);
        EXPECT_EQ(policy, c.policy);
        EXPECT_EQ(HasMessage(ZQ_ERROR_CANNOT_CONNECT), c.rc != 0);
        EXPECT_EQ(socket()->rpcVersion, c.versionAfter);
        EXPECT_TRUE(server.createFailures.empty());
    }
    EXPECT_EQ(calls, 0) << "nothing reached a server";
    server.clientCall = nullptr;
    socket()->rpcVersion = ZQ_CURRENT_RPC_VERSION;
}
