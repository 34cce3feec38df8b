// A session's first contact with a server of each protocol version from 7 to 21, encryption
// offered: the encryption information steps down to the server's version, the key exchange runs
// there from version 8, and the calls are sealed from version 10 (at 8 and 9 only with the
// encryption companion library loaded); a server of version 7 is spoken to in clear. A caller
// whose own settings demand encryption never goes on in clear with a server that cannot give it,
// and a first contact that fails is followed by one whose every record arrives in the form of
// the server's version (zqtestd decodes each with that version's routine).
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/zq.h>

#include "core/request.h"
#include "e2e_session.h"
#include "transport/provider_switch.h"
#include "zqtestd_harness.h"

namespace {

constexpr unsigned kOldest = 7, kNewest = 21;

std::vector<unsigned> AllVersions() {
    std::vector<unsigned> all;
    for (unsigned v = kOldest; v <= kNewest; ++v) all.push_back(v);
    return all;
}

int AskVersion(ZQControlStruct *control, ZQStatusList *status) {
    unsigned option = ZQ_SERVER_INFO_VERSION;
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList info = {0, nullptr};
    FreeZQStatusList(status, FALSE);
    int rc = ZQGetServerInfo(control, &request, &info, status);
    FreeZQServerInfoList(&info, FALSE);
    return rc;
}

class FirstContact : public ::testing::TestWithParam<unsigned> {
  protected:
    void TearDown() override {
        End();
        EXPECT_EQ(server.Stop(), 0);
    }
    void Open(const char *user, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--version", std::to_string(GetParam())});
        ASSERT_TRUE(zqtest::OpenSession(server, options, user, &control, &status));
    }
    void End() {
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
        control.sessionId = 0;
    }
    int Calls(const std::string &what) const { return server.CountCalls({what}); }
    // Every call that reached the server came in the served version's records and decoded.
    void ExpectEveryRecordInTheVersionsForm() const {
        const std::string version = "vers=" + std::to_string(GetParam()) + " ";
        for (const std::string &line : server.LogLines()) {
            if (line.rfind("prog=", 0) != 0) continue;
            EXPECT_NE(line.find(version), std::string::npos) << line;
            EXPECT_EQ(line.find("garbage"), std::string::npos) << line;
        }
    }

    zqtest::TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
};

TEST_P(FirstContact, EncryptionIsNegotiatedAtTheServersVersion) {
    const unsigned v = GetParam();
    Open("Demo");
    ASSERT_EQ(AskVersion(&control, &status), 0) << zqtest::Messages(status);
    ASSERT_EQ(AskVersion(&control, &status), 0) << zqtest::Messages(status);
    const bool exchange = v >= ZQ_VERSION_KEY_EXCHANGE;
    const bool sealed = ZqVersionSealsCalls(v);
    EXPECT_EQ(sealed, v >= ZQ_VERSION_SEALED_BUILTIN || (exchange && ZqEncryptionLibraryLoaded()));
    EXPECT_EQ(Calls("proc=97 enc=0"), exchange ? 1 : 0);
    EXPECT_EQ(Calls("proc=95 enc=0"), exchange ? 1 : 0);
    EXPECT_EQ(Calls("proc=96 enc=0"), exchange ? 1 : 0);
    // The first contact's server facts and both of ours, every one sealed or every one clear.
    EXPECT_EQ(Calls(sealed ? "proc=36 enc=1" : "proc=36 enc=0"), 3);
    EXPECT_EQ(Calls(sealed ? "proc=36 enc=0" : "proc=36 enc=1"), 0);
    ExpectEveryRecordInTheVersionsForm();
}

// A first contact that fails, then one that succeeds: the refused user (the server answers the
// server facts with an error once), and a user name that fills the caller's record without its
// end (refused before anything is sent), then a name that fits.
TEST_P(FirstContact, AfterAFailedFirstContactEveryRecordTakesTheVersionsForm) {
    struct Case {
        const char *what;
        std::vector<std::string> options;
        bool unterminated;
    } cases[] = {
        {"refused user", {"--fault", "status,proc=36,num=623,count=1"}, false},
        {"unterminated name", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open("Demo", c.options);
        if (c.unterminated) memset(control.user, 'u', sizeof control.user);
        EXPECT_GE(AskVersion(&control, &status), ZQ_RETURN_ERROR) << zqtest::Messages(status);
        strcpy(control.user, "Demo");
        EXPECT_EQ(AskVersion(&control, &status), 0) << zqtest::Messages(status);
        EXPECT_EQ(AskVersion(&control, &status), 0) << zqtest::Messages(status);
        ExpectEveryRecordInTheVersionsForm();
        End();
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, FirstContact, ::testing::ValuesIn(AllVersions()),
                         [](const auto &info) { return "V" + std::to_string(info.param); });

// A session against a server started with options, in a process whose encryption configuration
// is FIPS: 0 when the call is refused with the provider's message and nothing reached the server
// in clear.
int CallWithEncryptionDemanded(const std::vector<std::string> &options) {
    zqtest::TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    if (!zqtest::OpenSession(server, options, "Demo", &control, &status)) return 10;
    if (DYN_InitializeSecurity(0, 8, 0, 4, 0, 1) != 0) return 11;
    bool refused = AskVersion(&control, &status) == ZQ_RETURN_ERROR;
    bool said = false;
    for (unsigned i = 0; i < status.numItems; ++i)
        said = said || status.statusList[i].messageNum == ZQ_ERROR_CONFIG_FROM_FIPS;
    bool clear = server.CountCalls({"proc=36"}) != 0;
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    return !refused ? 1 : !said ? 2 : clear ? 3 : 0;
}

// A caller whose own settings demand encryption (a FIPS configuration, which the process keeps
// for good: hence a child of its own) against a server that offers none, or one of version 7
// that has none to offer: the call fails with the provider's message, nothing goes out in clear.
TEST(FirstContactRequired, ACallerThatDemandsEncryptionNeverGoesOnInClear) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::vector<std::string>> servers = {{"--encrypt-policy", "2"},
                                                           {"--version", "7"}};
    for (const std::vector<std::string> &options : servers) {
        SCOPED_TRACE(options[0] + " " + options[1]);
        EXPECT_EXIT(_exit(CallWithEncryptionDemanded(options)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
