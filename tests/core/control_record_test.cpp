// Loading and saving the wire control record: reuse of the connection record, the callbacks run
// without the session mutex, the locale from LANG, the queue rules, the password's transport
// form, the cache ids kept per connection and per list program, and the property list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include <zq/messages.h>

#include "fake_server.h"
#include "transport/password_crypt.h"

using fake::CoreTest;

namespace {

ZQControlStruct *gCallbackControl;
int gCallbackResult = -1;
int UserFromCallback(char *user) {
    strcpy(user, "FromCallback");
    // The callback may call the library for its own session, which takes the session mutex.
    ZQControlStruct inner = *gCallbackControl;
    strcpy(inner.user, "Inner");
    ZqControlStruct12 wire = {};
    ZQStatusList st = {0, nullptr};
    gCallbackResult = ZQLoadRPCControlStruct(&inner, ZQ_QUEUE_FAST, 1, &wire, &st);
    FreeZQStatusList(&st, FALSE);
    return 0;
}

struct Wire {
    ZqControlStruct12 c = {};
    ~Wire() { FreeCtrlStruct12Allocations(&c); }
};

}  // namespace

TEST_F(CoreTest, SecondLoadReusesTheConnectionWithoutNewExchange) {
    Wire a, b;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &a.c, &status), 2);
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &b.c, &status), 2);
    EXPECT_EQ(server.calls["encryptinfo"], 1);
    EXPECT_EQ(server.calls["serverinfo"], 1);
    EXPECT_STREQ(b.c.user, "Demo");
    EXPECT_TRUE(b.c.done);
    EXPECT_EQ(b.c.authString.type, 7u);
    ASSERT_NE(b.c.password, nullptr);
    EXPECT_EQ(strlen(b.c.password), static_cast<size_t>(ZQ_ENCRYPTED_PASSWORD_LEN))
        << "protocol 21 gets the password cipher text";
    EXPECT_EQ(strstr(b.c.password, "secret"), nullptr);

    strcpy(control.user, "Other");  // another user: a second connection record
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &b.c, &status), 2);
    EXPECT_EQ(server.calls["encryptinfo"], 2);
    EXPECT_EQ(server.calls["serverinfo"], 1) << "the server is known already";
}

TEST_F(CoreTest, UserCallbackRunsUnlockedAndEmptyUserIs149) {
    Wire w;
    control.user[0] = '\0';
    EXPECT_EQ(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
    EXPECT_TRUE(HasMessage(ZQ_ERROR_NO_USER));
    FreeZQStatusList(&status, FALSE);

    gCallbackControl = &control;
    ZQSetUserNameSource(&control, UserFromCallback, &status);
    std::thread t([&] {
        // on a second thread so that a deadlock would hang only this test's join
        ZQStatusList st = {0, nullptr};
        Wire w2;
        EXPECT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w2.c, &st), 2);
        FreeZQStatusList(&st, FALSE);
    });
    t.join();
    EXPECT_STREQ(control.user, "FromCallback");
    EXPECT_EQ(gCallbackResult, 0);
}

TEST_F(CoreTest, LocaleComesFromLangUnlessItIsPlainEnglish) {
    const char *saved = getenv("LANG");
    std::string keep = saved ? saved : "";
    struct Case {
        const char *lang, *locale;
    } cases[] = {{"C", ""}, {"en_US.UTF-8", ""}, {"de_DE.UTF-8", "de_DE.UTF-8"}, {"ENU", ""}};
    for (const Case &c : cases) {
        setenv("LANG", c.lang, 1);
        control.localeInfo.locale[0] = '\0';
        Wire w;
        ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
        EXPECT_STREQ(control.localeInfo.locale, c.locale) << c.lang;
    }
    if (saved)
        setenv("LANG", keep.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(CoreTest, QueueRules) {
    ZQServerSocket sock = {};
    ZQBoolean first = FALSE;
    EXPECT_EQ(GetServerCode(&control, 390621, nullptr, 0, 1, nullptr), 0u);
    EXPECT_EQ(GetServerCode(&control, ZQ_PROGRAM_ADMIN, nullptr, 2, 1, nullptr), 0u);
    EXPECT_EQ(GetServerCode(&control, 390621, nullptr, 2, 1, nullptr), 1u);
    sock.privateSocket = ZQ_PROGRAM_ADMIN;
    EXPECT_EQ(GetServerCode(&control, 0, &sock, 1, 1, nullptr), 0u);
    EXPECT_EQ(GetServerCode(&control, 0, nullptr, 2, 1, &first), 2u);
    EXPECT_TRUE(first) << "no connection yet";
    Wire w;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
    first = FALSE;
    EXPECT_EQ(GetServerCode(&control, 0, nullptr, 2, 1, &first), 1u) << "protocol 7 and later";
    EXPECT_FALSE(first);
}

TEST_F(CoreTest, SaveKeepsCacheIdsPerConnectionAndListProgram) {
    Wire w;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
    control.cacheId = 77;
    ZQRPCSaveControlStruct(&control, ZQ_QUEUE_FAST);
    EXPECT_EQ(block()->connectionPtr[ZQ_QUEUE_FAST]->cacheId, 77);
    Wire again;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &again.c, &status), 2);
    EXPECT_EQ(again.c.cacheId, 77);

    // A list-queue record, as a server older than 7 would keep it.
    ZQConnectionStruct *list = ZqNewConnectionStruct(&control, ZQ_QUEUE_LIST);
    ASSERT_NE(list, nullptr);
    block()->connectionList[ZQ_QUEUE_LIST] = list;
    block()->connectionPtr[ZQ_QUEUE_LIST] = list;
    struct Case {
        unsigned int socket;
        int index;
    } cases[] = {{ZQ_PROGRAM_LIST + 5, 5}, {0, 35}, {ZQ_PROGRAM_ADMIN, 35}};
    int id = 100;
    for (const Case &c : cases) {
        block()->latestListInfo.latestListSocket = c.socket;
        control.cacheId = ++id;
        ZQRPCSaveControlStruct(&control, ZQ_QUEUE_LIST);
        EXPECT_EQ(list->listCacheIds[c.index], id) << c.socket;
        EXPECT_EQ(block()->latestListInfo.latestListSocket, 0u);
    }
}

TEST_F(CoreTest, PooledSessionSendsTheCallersCacheIdAndSavesNothing) {
    Wire w;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
    block()->pooledSession = TRUE;
    control.cacheId = 5;
    Wire p;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &p.c, &status), 2);
    EXPECT_EQ(p.c.cacheId, 5);
    ZQRPCSaveControlStruct(&control, ZQ_QUEUE_FAST);
    EXPECT_EQ(block()->connectionPtr[ZQ_QUEUE_FAST]->cacheId, 0);
    block()->pooledSession = FALSE;
}

TEST_F(CoreTest, PropertyListOfAPlainSessionHoldsSourceIdAndOverlayMode) {
    Wire w;
    strcpy(block()->machineSourceId, "source-1");
    ASSERT_TRUE(ZQLoadRPCControlStructPropList(&control, &w.c, &status));
    ASSERT_EQ(w.c.reservedPropList.ZqPropList_len, 2u);
    EXPECT_EQ(w.c.reservedPropList.ZqPropList_val[0].prop, 2u);
    EXPECT_STREQ(w.c.reservedPropList.ZqPropList_val[0].value.ZqValueStruct_u.charVal, "source-1");
    EXPECT_EQ(w.c.reservedPropList.ZqPropList_val[1].prop, 60068u);
    EXPECT_EQ(w.c.reservedPropList.ZqPropList_val[1].value.dataType, 2u);
}

TEST_F(CoreTest, PropertyListCarriesSettingsInTableOrder) {
    Wire boot;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &boot.c, &status), 2);
    strcpy(block()->machineSourceId, "source-1");
    strcpy(block()->overlayGroup, "1");
    strcpy(block()->tenantId, "tenant");
    strcpy(GetServerIdStruct(block(), "fakehost")->transactionHandle, "txn");
    ASSERT_EQ(ZQSetImpersonatedUser(&control, "Bob", &status), 0);
    GetImpersonatedUserForServer(&control, &status)->impersonatedCacheId = 99;
    Wire w;
    ASSERT_TRUE(ZQLoadRPCControlStructPropList(&control, &w.c, &status));
    std::vector<u_int> props;
    for (u_int i = 0; i < w.c.reservedPropList.ZqPropList_len; ++i)
        props.push_back(w.c.reservedPropList.ZqPropList_val[i].prop);
    EXPECT_EQ(props, (std::vector<u_int>{2, 1, 60037, 60058, 60068, 60074}));
    EXPECT_EQ(w.c.cacheId, 99) << "the impersonated session's cache id";
}

TEST_F(CoreTest, FailingNativeAuthenticationSourceGives8762) {
    ZQSetNativeAuthenticationSource(
        &control,
        [](int, char **text) {
            *text = nullptr;
            return 1;
        },
        &status);
    Wire w;
    EXPECT_FALSE(ZQLoadRPCControlStructPropList(&control, &w.c, &status));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_NO_AUTH_INFO));
}

// The first list-queue call makes a list-queue record, which goes again once the server is known
// to be of protocol 7 or later: list calls then travel on the fast queue.
TEST_F(CoreTest, FirstListCallEndsOnTheFastQueue) {
    Wire w;
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_LIST, 1, &w.c, &status), 2);
    EXPECT_EQ(block()->connectionList[ZQ_QUEUE_LIST], nullptr);
    EXPECT_NE(block()->connectionList[ZQ_QUEUE_FAST], nullptr);
    EXPECT_EQ(GetServerCode(&control, 0, nullptr, ZQ_QUEUE_LIST, 1, nullptr), 1u);
}

namespace {

void *EncryptInfoThatDrops(void *, CLIENT *clnt) {
    auto *f = reinterpret_cast<fake::Client *>(clnt);
    f->err = {};
    f->err.re_status = RPC_CANTRECV;
    return nullptr;
}

void *ServerInfoThatRefusesTheUser(void *, CLIENT *) {
    ++fake::gServer->calls["serverinfo"];
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    auto &st = fake::gInfoOut.status;
    st.ZqStatusList6_len = 1;
    st.ZqStatusList6_val = static_cast<ZqStatusStruct6 *>(calloc(1, sizeof(ZqStatusStruct6)));
    st.ZqStatusList6_val[0].messageType = ZQ_RETURN_ERROR;
    st.ZqStatusList6_val[0].messageNum = 623;
    return &fake::gInfoOut;
}

}  // namespace

// A first contact that fails at a step takes back what it made (the connection record when the
// encryption information fails, the identity record too when the server facts do), so that
// the next load makes the contact afresh.
TEST_F(CoreTest, FailedFirstContactTakesBackWhatItMade) {
    struct {
        const char *step, *server;
        ZqStubProc encryptInfo, serverInfo;
        int encryptInfoCalls, serverInfoCalls;
    } cases[] = {
        {"encryption information", "fakehost", EncryptInfoThatDrops, fake::ServerInfo, 0, 0},
        {"server facts", "otherhost", fake::EncryptInfo, ServerInfoThatRefusesTheUser, 1, 1}};
    auto recordsOf = [&](const char *name) {
        int n = 0;
        for (ZQConnectionStruct *r = block()->connectionList[ZQ_QUEUE_FAST]; r; r = r->next)
            n += strcmp(r->server, name) == 0;
        return n;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        strcpy(control.server, c.server);
        server.calls.clear();
        stubs.getEncryptInfo = c.encryptInfo;
        stubs.getServerInfo = c.serverInfo;
        Wire w;
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
        EXPECT_EQ(server.calls["encryptinfo"], c.encryptInfoCalls);
        EXPECT_EQ(server.calls["serverinfo"], c.serverInfoCalls);
        EXPECT_EQ(recordsOf(c.server), 0);
        EXPECT_EQ(GetServerIdStruct(block(), control.server), nullptr);

        stubs.getEncryptInfo = fake::EncryptInfo;
        stubs.getServerInfo = fake::ServerInfo;
        FreeZQStatusList(&status, FALSE);
        ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &w.c, &status), 2);
        EXPECT_EQ(server.calls["encryptinfo"], c.encryptInfoCalls + 1);
        EXPECT_EQ(recordsOf(c.server), 1);
        EXPECT_NE(GetServerIdStruct(block(), control.server), nullptr);
    }
}
