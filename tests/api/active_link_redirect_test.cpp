// The redirection text of an active link's action and the password forms it carries between
// servers of different protocol versions.
#include <gtest/gtest.h>

#include <string>

#include "api/active_link_redirect.h"
#include "versions/password_forms.h"

namespace {

TEST(ActiveLinkRedirect, TextIsTakenApartByItsLength) {
    struct Case {
        std::string text;
        bool ok;
        std::string server, command;
    };
    const Case cases[] = {
        {"5\\other;select 1", true, "other", "select 1"},
        {"5\\other;", true, "other", ""},
        {"9\\localhost+rest", true, "localhost", "rest"},       // any one separator
        {"5\\oth", false, "", ""},                              // shorter than its length
        {"5\\other", false, "", ""},                            // no separator
        {"\\other;x", false, "", ""},                           // no length
        {"0\\;x", false, "", ""},                               // an empty server name
        {"65\\" + std::string(65, 's') + ";x", false, "", ""},  // longer than a server name
        {"99999999999\\x;y", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string server, command;
        EXPECT_EQ(zqapi::ParseRedirect(c.text, &server, &command), c.ok);
        if (c.ok) {
            EXPECT_EQ(server, c.server);
            EXPECT_EQ(command, c.command);
        }
    }
}

TEST(ActiveLinkRedirect, PasswordTakesTheOtherServersForm) {
    char legacy[ZQ_SQL_MENU_LEGACY_LEN + 1] = {};
    ASSERT_EQ(ZqSqlMenuLegacyForCommand("secret", "x", legacy), 0);
    const std::string tail = " select * from t";
    const std::string old = std::string("+") + legacy + tail;

    // version 11 to 12: 30 characters become 120, the text behind them is kept
    std::string up = old;
    ASSERT_EQ(zqapi::ConvertRedirectPassword(&up, 11, 12), 0);
    ASSERT_EQ(up.size(), old.size() + ZQ_SQL_MENU_CIPHER_LEN - ZQ_SQL_MENU_LEGACY_LEN);
    EXPECT_EQ(up[0], '+');
    EXPECT_EQ(up.substr(1 + ZQ_SQL_MENU_CIPHER_LEN), tail);
    char back[ZQ_SQL_MENU_LEGACY_LEN + 1] = {};
    ASSERT_EQ(ZqSqlMenuLegacyFromCipher(up.c_str() + 1, back), 0);
    EXPECT_STREQ(back, legacy);

    // and back down again: the same 30 characters
    std::string down = up;
    ASSERT_EQ(zqapi::ConvertRedirectPassword(&down, 21, 7), 0);
    EXPECT_EQ(down, old);

    // the same form on both sides, or a command too short for its form: left as it is
    std::string same = old;
    EXPECT_EQ(zqapi::ConvertRedirectPassword(&same, 11, 9), 0);
    EXPECT_EQ(same, old);
    std::string shortText = "+short";
    EXPECT_NE(zqapi::ConvertRedirectPassword(&shortText, 12, 11), 0);
    EXPECT_EQ(shortText, "+short");
}

}  // namespace
