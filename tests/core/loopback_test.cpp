// One real round trip over TCP and TCP over IPv6: a small libtirpc service in this process answers
// the encryption information (no encryption), the server information and the release of the user,
// and ZQGetServerInfo goes through the generated stubs, zq_clnt_call and our socket layer.
#include <gtest/gtest.h>

#include <thread>

#include <zq/zq.h>

#include "core/request.h"
#include "loopback_service.h"
#include "session_fixture.h"

TEST_F(SessionTest, ServerInformationOverTcpAndTcp6) {
    struct Case {
        int family;
        const char *host;
    } cases[] = {{AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}};
    for (const Case &c : cases) {
        loopback::LoopbackServer server;
        if (!server.Start(c.family)) {
            ADD_FAILURE() << "no loopback for family " << c.family;
            continue;
        }
        strcpy(control.server, c.host);
        strcpy(control.password, "pw");
        block()->rpcTcpPort = server.port();
        unsigned int options[] = {4, 246};
        ZQServerInfoRequestList request = {2, options};
        ZQServerInfoList info = {0, nullptr};
        ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0)
            << c.host << " " << (status.numItems ? status.statusList[0].messageNum : 0) << " "
            << (status.numItems && status.statusList[0].appendedText
                    ? status.statusList[0].appendedText
                    : "");
        ASSERT_EQ(info.numItems, 2u);
        EXPECT_EQ(info.serverInfoList[0].operation, 4u);
        EXPECT_STREQ(info.serverInfoList[0].value.u.charVal, "9.1.0");
        ZQServerIdStruct *id = GetServerIdStruct(block(), c.host);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->serverMajorVersion, 9u) << "the first contact asked the server";
        EXPECT_FALSE(block()->connectionPtr[ZQ_QUEUE_FAST]->encryptAPICalls);
        FreeZQServerInfoList(&info, FALSE);
        ZQDisconnect(&control, &status);  // releases the user while the server still runs
    }
}

// Several sessions on several threads at once, each with its own connection and result slots.
TEST(Loopback, SessionsOnSeveralThreadsAtOnce) {
    loopback::LoopbackServer server;
    ASSERT_TRUE(server.Start(AF_INET));
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            ZQControlStruct control = {};
            ZQStatusList status = {0, nullptr};
            strcpy(control.user, "Demo");
            strcpy(control.server, "127.0.0.1");
            if (ZQInitialization(&control, &status) >= 2) return;
            GetSessionControlBlockPtr(&control, nullptr)->rpcTcpPort = server.port();
            unsigned int options[] = {4};
            ZQServerInfoRequestList request = {1, options};
            int ok = 0;
            for (int i = 0; i < 25; ++i) {
                ZQServerInfoList info = {0, nullptr};
                FreeZQStatusList(&status, FALSE);
                if (ZQGetServerInfo(&control, &request, &info, &status) == 0 &&
                    info.numItems == 1 &&
                    strcmp(info.serverInfoList[0].value.u.charVal, "9.1.0") == 0)
                    ++ok;
                FreeZQServerInfoList(&info, FALSE);
            }
            if (ok == 25) ++good;
            FreeZQStatusList(&status, FALSE);
            ZQTermination(&control, &status);
            FreeZQStatusList(&status, FALSE);
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(good, 4);
}
