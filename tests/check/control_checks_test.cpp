// The control-record, name and entry-id checks and the combined checks of a call's leading
// arguments, with lengths measured in the server's code set.
#include <gtest/gtest.h>

#include <functional>

#include "check_fixture.h"
#include "text/codeset.h"

// Each case breaks a copy of the valid control record and states the one message it must leave.
// Unlike Run, this test compares the appended text exactly, so the member names in the table are
// part of what is tested.
TEST_F(CheckTest, ControlRecordMembersInOrder) {
    struct Case {
        const char *what;
        std::function<void(ZQControlStruct &)> breakIt;
        // 0 stands for a record that passes, in which case the status list must stay empty.
        int number;
        const char *text;
    };
    // Most members come in pairs at their limit: user 254, password 30, authentication string 2047
    // and server 64 bytes pass. The memset rows fill an array to its last byte with no terminator,
    // so the check must stop at the array's size and may not rely on finding an end.
    const Case cases[] = {
        {"valid", [](ZQControlStruct &) {}, 0, ""},
        {"user of 254 bytes", [](ZQControlStruct &c) { strcpy(c.user, Repeat(254).c_str()); }, 0,
         ""},
        {"no user", [](ZQControlStruct &c) { c.user[0] = '\0'; }, 149, ""},
        {"password of 30 bytes", [](ZQControlStruct &c) { strcpy(c.password, Repeat(30).c_str()); },
         0, ""},
        {"password of 31 bytes, unterminated",
         [](ZQControlStruct &c) { memset(c.password, 'p', sizeof c.password); }, 103, "Password"},
        {"authentication string of 2047 bytes",
         [](ZQControlStruct &c) { strcpy(c.authString, Repeat(2047).c_str()); }, 0, ""},
        {"no server", [](ZQControlStruct &c) { c.server[0] = '\0'; }, 150, ""},
        {"server of 64 bytes", [](ZQControlStruct &c) { strcpy(c.server, Repeat(64).c_str()); }, 0,
         ""},
        {"server of 65 bytes, unterminated",
         [](ZQControlStruct &c) { memset(c.server, 's', sizeof c.server); }, 103, "Server"},
        {"unknown code set",
         [](ZQControlStruct &c) { strcpy(c.localeInfo.charSet, "no-such-set"); }, 8853, ""},
        {"no server before unknown code set",
         [](ZQControlStruct &c) {
             // Two faults at once. 150 alone comes back, so the server is checked before the code
             // set.
             c.server[0] = '\0';
             strcpy(c.localeInfo.charSet, "no-such-set");
         },
         150, ""},
        {"code set unterminated",
         [](ZQControlStruct &c) { memset(c.localeInfo.charSet, 'u', sizeof c.localeInfo.charSet); },
         8853, ""},
        {"known code set", [](ZQControlStruct &c) { strcpy(c.localeInfo.charSet, "UTF-8"); }, 0,
         ""},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        ZQControlStruct copy = control;
        c.breakIt(copy);
        Clear();
        int rc = ValidateZQControlStruct(&copy, &status);
        if (c.number == 0) {
            EXPECT_EQ(rc, 0) << c.what;
            EXPECT_EQ(status.numItems, 0u) << c.what;
        } else {
            // Exactly one message and the error result 2: the check ends at the first failing
            // member.
            EXPECT_EQ(rc, 2) << c.what;
            EXPECT_EQ(added(), (Added{{c.number, c.text}})) << c.what;
        }
    }
}

TEST_F(CheckTest, LongUserAndAuthenticationStringNameTheMember) {
    ZQControlStruct copy = control;
    memset(copy.user, 'u', sizeof copy.user);
    // The password is too long as well, but the user comes before it and is the one named.
    memset(copy.password, 'p', sizeof copy.password);
    ASSERT_EQ(ValidateZQControlStruct(&copy, &status), 2);
    EXPECT_EQ(added(), (Added{{103, "User"}})) << "the first failure is the one reported";
    Clear();
    // Restores user and password. Otherwise the user would fail again and hide the authentication
    // string.
    copy = control;
    memset(copy.authString, 'x', sizeof copy.authString);
    ASSERT_EQ(ValidateZQControlStruct(&copy, &status), 2);
    EXPECT_EQ(added(), (Added{{103, "Authentication String"}}));
}

// Leaves the buffer alone and reports success. The check needs a callback to be registered, not a
// name to be delivered by it.
int FixedUser(char *) {
    return 0;
}

TEST_F(CheckTest, EmptyUserPassesWithUserCallback) {
    ZQControlStruct copy = control;
    copy.user[0] = '\0';
    // An empty user normally gives 149, as in the table above. With a callback in the session
    // block it passes, so the callback is taken off again once the check has run.
    block()->userFunc = FixedUser;
    EXPECT_EQ(ValidateZQControlStruct(&copy, &status), 0);
    block()->userFunc = nullptr;
}

TEST_F(CheckTest, NoSession) {
    ZQControlStruct copy = control;
    // A zero session id gives the result 3 and message 161, which sets it apart from a bad member
    // with its 2.
    copy.sessionId = 0;
    EXPECT_EQ(ValidateZQControlStruct(&copy, &status), 3);
    EXPECT_EQ(numbers(), std::vector<int>{161});
    Clear();
    ZqUnbindSession(block());
    // With the thread unbound and no control record, the result is still 3 but no message is
    // added. Callers have to look at the result, since the list can be empty on failure.
    EXPECT_EQ(ValidateZQControlStruct(nullptr, &status), 3);
    EXPECT_EQ(status.numItems, 0u);
    EXPECT_EQ(zqstrlen("abc"), 0u) << "no session, no measure";
}

TEST_F(CheckTest, LengthsInTheServersCodeSet) {
    // 200 characters of two bytes each once converted to UTF-8: 400 bytes at the server.
    block()->wire.clientCodeSet = ZQ_CODESET_8859_2;
    block()->wire.serverCodeSet = ZQ_CODESET_UTF8;
    std::string latin(200, '\xE9');
    EXPECT_EQ(zqstrlen(latin.c_str()), 400u);
    ZQControlStruct copy = control;
    // The text fits the member on the client, with 200 bytes. It is refused because it takes 400
    // at the server, where 254 are allowed.
    strcpy(copy.user, latin.c_str());
    EXPECT_EQ(ValidateZQControlStruct(&copy, &status), 2);
    EXPECT_EQ(added(), (Added{{103, "User"}}));
    Clear();
    EXPECT_EQ(ValidateZQNameType(latin.c_str(), FALSE, &status), 2);
    // Both sides now use the same code set, so nothing grows and the same text measures 200. The
    // length follows the session block at the moment of the call.
    block()->wire.serverCodeSet = ZQ_CODESET_8859_2;
    EXPECT_EQ(zqstrlen(latin.c_str()), 200u);
    EXPECT_EQ(zqstrlen(nullptr), 0u);
}

TEST_F(CheckTest, NamesAndEntryIds) {
    using Fn = int (*)(const char *, ZQBoolean, ZQStatusList *);
    // Both name checks must give the same results, so one table runs against each.
    for (Fn fn : {ValidateZQNameType, ValidateZQAccessNameType}) {
        struct Case {
            const char *value;
            ZQBoolean nullOK;
            int number;
        };
        // Named variables, because the cases hold pointers into them and the texts must live as
        // long as the table.
        std::string max = Repeat(254), over = Repeat(255);
        // The flag excuses a null or empty name but not a long one: 255 bytes give 103 even with
        // TRUE.
        const Case cases[] = {{nullptr, FALSE, 102},   {"", FALSE, 102},
                              {nullptr, TRUE, 0},      {"", TRUE, 0},
                              {max.c_str(), FALSE, 0}, {over.c_str(), TRUE, 103}};
        for (const Case &c : cases) {
            Clear();
            EXPECT_EQ(fn(c.value, c.nullOK, &status), c.number ? 2 : 0);
            EXPECT_EQ(numbers(), c.number ? std::vector<int>{c.number} : std::vector<int>{});
        }
    }
    // This check takes no status list and returns the message number itself. A null id is refused
    // even when the flag is TRUE; the flag excuses just the empty text. The limit is 15 bytes.
    EXPECT_EQ(ValidateZQEntryIdType(nullptr, TRUE), 100);
    EXPECT_EQ(ValidateZQEntryIdType("", FALSE), 100);
    EXPECT_EQ(ValidateZQEntryIdType("", TRUE), 0);
    EXPECT_EQ(ValidateZQEntryIdType(Repeat(15).c_str(), FALSE), 0);
    EXPECT_EQ(ValidateZQEntryIdType(Repeat(16).c_str(), FALSE), 101);
}

// A name too long for its field is named by its kind, its start and its length.
TEST_F(CheckTest, TooLongNamesSayWhatWasTooLong) {
    // Of 299 bytes the message quotes the first 40 followed by three dots, while the length it
    // states is the full one.
    std::string form(299, 'F');
    EXPECT_EQ(ValidateZQControlAndName(&control, form.c_str(), FALSE, &status), 2);
    EXPECT_EQ(added(),
              (Added{{103, "name \"" + std::string(40, 'F') + "...\" is 299 bytes, at most 254"}}));
    Clear();
    EXPECT_EQ(ValidateZQAccessNameType(Repeat(255).c_str(), TRUE, &status), 2);
    EXPECT_EQ(
        added(),
        (Added{{103, "user or group name \"" + Repeat(40) + "...\" is 255 bytes, at most 254"}}));
    Clear();
    // Measured at the server: 33 characters here are 66 bytes there, all of them shown.
    ServerInUtf8();
    // 33 bytes are under the 40 that are quoted, so the name appears whole and without dots. The
    // quoted text is the client's, but the 66 is its size at the server.
    std::string latin(33, '\xE9');
    EXPECT_EQ(ValidateZQServerNameType(latin.c_str(), FALSE, &status), 2);
    EXPECT_EQ(added(), (Added{{103, "server name \"" + latin + "\" is 66 bytes, at most 64"}}));
}

TEST_F(CheckTest, CombinedChecksStopAtTheFirstFailure) {
    // An empty second name passes and an empty first one does not, as the next call shows with
    // 102.
    EXPECT_EQ(ValidateZQControlSetNames(&control, "form", "", &status), 0);
    EXPECT_EQ(ValidateZQControlSetNames(&control, "", "new", &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{102});
    Clear();
    EXPECT_EQ(ValidateZQControlAndName(&control, "", TRUE, &status), 0);
    EXPECT_EQ(ValidateZQControlAndAccessName(&control, Repeat(300).c_str(), TRUE, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{103});
    Clear();
    // The same empty name passes with FALSE and with TRUE, so the name is optional here. The flag
    // is what brings 105.
    EXPECT_EQ(ValidateZQControlNameGetList(&control, "", FALSE, &status), 0);
    EXPECT_EQ(ValidateZQControlAccessNameGetList(&control, "", TRUE, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{105});
    Clear();
    // 105 only after the control record and the name have passed.
    ZQControlStruct noServer = control;
    noServer.server[0] = '\0';
    // Both the missing server and the TRUE flag are faults, and 150 wins. The last call does the
    // same for an over-long name, where 103 comes instead of 105.
    EXPECT_EQ(ValidateZQControlNameGetList(&noServer, "", TRUE, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{150});
    Clear();
    EXPECT_EQ(ValidateZQControlNameGetList(&control, Repeat(255).c_str(), TRUE, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{103});
}
