// End-to-end tests of the user and group calls against zqtestd, clear and encrypted: groups of a
// user with and without a password (never sent as the caller typed it to a current server), the
// user list and its checks, the rights flags taken from the answer's words, and the release of a
// user's place on the three queues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/user_calls.h"
#include "e2e_session.h"

namespace {

using zqtest::Hex;
using zqtest::Text;

class UsersE2E : public zqtest::Session {
  protected:
    std::vector<std::string> Groups(const char *user, const char *password) {
        ZQGroupInfoList groups = {0, nullptr};
        Reset();
        EXPECT_EQ(ZQGetListGroup(&control, Text(user), Text(password), &groups, &status), 0)
            << First();
        std::vector<std::string> names;
        for (unsigned i = 0; i < groups.numItems; ++i)
            names.push_back(groups.groupList[i].groupName.numItems
                                ? groups.groupList[i].groupName.nameList[0]
                                : "");
        FreeZQGroupInfoList(&groups, FALSE);
        return names;
    }
    std::string GroupArgumentLog() const {
        std::string all;
        for (const std::string &l : server.LogLines())
            if (l.rfind("argument of procedure 33:", 0) == 0) all += l + "\n";
        return all;
    }
};

TEST_P(UsersE2E, GroupsOfAUserOrOfEveryone) {
    Open("Demo");
    EXPECT_EQ(Groups("", nullptr),
              (std::vector<std::string>{"Administrator", "Customize", "Submitter", "Requesters"}));
    EXPECT_EQ(Groups("Demo", nullptr), (std::vector<std::string>{"Administrator", "Submitter"}));
    EXPECT_EQ(Groups("Nobody", nullptr), std::vector<std::string>{});
}

// The session knows the server's product version from its first contact: one request, and the
// password is not on the wire as typed.
TEST_P(UsersE2E, APasswordTravelsEncryptedToACurrentServer) {
    Open("Demo");
    EXPECT_EQ(Groups("Demo", nullptr).size(), 2u);  // the first contact asks for server information
    int infoBefore = Calls(36);
    EXPECT_EQ(Groups("Demo", "secret-word").size(), 2u);
    EXPECT_EQ(Calls(33), 2);
    EXPECT_EQ(Calls(36), infoBefore);
    std::string logged = GroupArgumentLog();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.find(Hex("secret-word")), std::string::npos) << logged;
}

TEST_P(UsersE2E, APasswordLongerThanItsBufferIsRefused) {
    Open("Demo");
    std::string longPassword(121, 'p');
    ZQGroupInfoList groups = {0, nullptr};
    EXPECT_EQ(ZQGetListGroup(&control, Text("Demo"), Text(longPassword.c_str()), &groups, &status),
              2);
    EXPECT_EQ(First(), 9014);
    Reset();
    EXPECT_EQ(ZQGetListGroup(&control, Text("Demo"), nullptr, nullptr, &status), 2);
    EXPECT_EQ(First(), 105);
    EXPECT_EQ(Calls(33), 0);
}

TEST_P(UsersE2E, UserListAndItsChecks) {
    Open("Demo");
    ZQUserInfoList users = {0, nullptr};
    ASSERT_EQ(ZQGetListUser(&control, 4, 0, &users, &status), 0) << First();
    ASSERT_EQ(users.numItems, 4u);
    EXPECT_STREQ(users.userList[0].userName, "Demo");
    EXPECT_STREQ(users.userList[0].emailAddr, "demo@zqtestd.invalid");
    EXPECT_EQ(users.userList[1].connectTime, 1700000001);
    FreeZQUserInfoList(&users, FALSE);
    Reset();
    ASSERT_EQ(ZQGetListUser(&control, 1, 0, &users, &status), 0);
    ASSERT_EQ(users.numItems, 1u);
    FreeZQUserInfoList(&users, FALSE);
    int sent = Calls(46);
    Reset();
    EXPECT_EQ(ZQGetListUser(&control, 5, 0, &users, &status), 2);
    EXPECT_EQ(First(), 235);
    Reset();
    EXPECT_EQ(ZQGetListUser(&control, 0, 0, nullptr, &status), 2);
    EXPECT_EQ(First(), 105);
    EXPECT_EQ(Calls(46), sent);
}

// The fixture's rights words per user, and the flags they give.
TEST_P(UsersE2E, RightsFlagsComeFromTheAnswersWords) {
    struct Case {
        const char *user;
        ZQBoolean admin, subadmin, custom, stadmin, stsubadmin, overlay, boverlay;
    } cases[] = {{"Demo", 1, 0, 0, 0, 0, 0, 0},
                 {"stadmin", 0, 0, 0, 1, 1, 0, 0},
                 {"overlay", 0, 1, 1, 0, 0, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        Open(c.user);
        ZQBoolean f[7];
        memset(f, 7, sizeof f);
        ASSERT_EQ(ZQVerifyUser2(&control, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &status),
                  0);
        EXPECT_EQ(f[0], c.admin);
        EXPECT_EQ(f[1], c.subadmin);
        EXPECT_EQ(f[2], c.custom);
        EXPECT_EQ(f[3], c.stadmin);
        EXPECT_EQ(f[4], c.stsubadmin);
        EXPECT_EQ(f[5], c.overlay);
        EXPECT_EQ(f[6], c.boverlay);
        ZQBoolean admin = 7;
        Reset();
        ASSERT_EQ(ZQVerifyUser(&control, &admin, nullptr, nullptr, &status), 0);
        EXPECT_EQ(admin, c.admin);
        TearDown();
        EXPECT_EQ(server.Stop(), 0);
    }
}

TEST_P(UsersE2E, ReleaseTellsEveryQueueAndStopsAtTheFirstFailure) {
    Open("Demo");
    EXPECT_EQ(XZQReleaseCurrentUser(&control, Text("Demo"), &status), 0);
    EXPECT_EQ(Calls(47), 3);
    // Every release request dropped: the first queue's request fails (after at most one retry of
    // the request core) and the other two queues are not asked.
    server.SetControl("drop,proc=47\n");
    Reset();
    EXPECT_EQ(XZQReleaseCurrentUser(&control, Text("Demo"), &status), 2);
    int struck = server.CountCalls({"proc=47 ", "fault=drop"});
    EXPECT_GE(struck, 1);
    EXPECT_LE(struck, 2);
}

ZQTEST_IN_BOTH_MODES(UsersE2E);

}  // namespace
