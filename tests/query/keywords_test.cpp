// Keyword values: which words are keywords, the walk over a text in its four modes (the input
// never written), and the text of each keyword class.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/utsname.h>

#include <string>
#include <vector>

#include "query/query.h"
#include "base/os.h"
#include "core/session_fixture.h"
#include "locale/datetime.h"
#include "query/server_ops.h"
#include "status/status.h"

namespace {

// Each row passes an explicit length, so a word need not end where its text ends. A name gives its
// number, and a dash with digits gives the number after the dash: "-5" yields 5 and "-53" yields
// 53, while "-54" is refused. The null keyword has the number -1, so its numeric form is "--1".
// Lower case, trailing blanks and leading zeros make a word no keyword.
TEST(Keyword, NamesNumbersAndTheNullKeyword) {
    struct Case {
        const char *word;
        int length;
        bool is;
        int key;
    } cases[] = {
        {"DEFAULT", 7, true, 0}, {"USER", 4, true, 1},   {"NO", 2, true, 53},
        {"NULL", 4, true, -1},   {"-5", 2, true, 5},     {"-53", 3, true, 53},
        {"-54", 3, false, 0},    {"-0005", 5, false, 0}, {"--1", 3, true, -1},
        {"--2", 3, false, 0},    {"-", 1, false, 0},     {"user", 4, false, 0},
        {"USERX", 4, true, 1},  // only the given length counts
        {"", 0, false, 0},       {"USER ", 5, false, 0},
    };
    for (const auto &c : cases) {
        // Starts at a number that no row expects, so a call that answers TRUE without setting the
        // key fails the comparison.
        int key = 99;
        EXPECT_EQ(ZQIsParameterAKeyword(c.word, c.length, &key), c.is ? TRUE : FALSE) << c.word;
        if (c.is) {
            EXPECT_EQ(key, c.key) << c.word;
        }
    }
    std::string longWord(255, 'A');
    int key = 0;
    EXPECT_FALSE(ZQIsParameterAKeyword(longWord.c_str(), 255, &key));
}

// What one call gave back, copied out before its buffers go away. The three flags tell where the
// returned pointer led: into the caller's temp buffer, to the input itself, or to a block the call
// allocated.
struct Walk {
    std::string result;
    unsigned int dataType = ZQ_DATA_TYPE_CHAR;
    bool inTemp = false, same = false, allocated = false;
};

Walk Check(const char *text, int mode, const char *defaultVal = nullptr, void *context = nullptr) {
    Walk w;
    char temp[ZQ_KEYWORD_BUFFER];
    // Starts as a pointer that is neither null nor valid, so the call has to set it even when it
    // allocates nothing; left as it is, it would reach the free below.
    char *expanded = reinterpret_cast<char *>(1);
    int window = 0;
    std::string before = text;
    const char *r = ZQCheckStringForKeyword(nullptr, temp, text, &w.dataType, context, defaultVal,
                                            mode, &expanded, &window);
    EXPECT_EQ(before, text) << "the input was written";
    EXPECT_EQ(window, 0);
    // The text is copied here because r may point into the allocated block, which is freed before
    // the return.
    w.result = r;
    w.inTemp = r == temp;
    w.same = r == text;
    w.allocated = expanded != nullptr;
    if (expanded) {
        // An allocated result starts at the block's first byte, so freeing expanded also releases
        // what r points to.
        EXPECT_EQ(r, expanded);
    }
    free(expanded);
    return w;
}

// When the keyword is the whole text, the expanding and numbering modes leave its bare number in
// the temp buffer and report the kind through the data type: "$USER$" becomes "1" with the keyword
// type, "$NULL$" an empty text with the null type. The name mode allocates the bare name instead
// and leaves the type as character.
TEST(Keyword, WholeTextKeywordGoesIntoTheTempBuffer) {
    Walk w = Check("$USER$", ZQ_KEY_CONVERT_EXPAND);
    EXPECT_TRUE(w.inTemp);
    EXPECT_EQ(w.result, "1");
    EXPECT_EQ(w.dataType, unsigned{ZQ_DATA_TYPE_KEYWORD});
    w = Check("$NULL$", ZQ_KEY_CONVERT_NUMBER);
    EXPECT_TRUE(w.inTemp);
    EXPECT_EQ(w.result, "");
    EXPECT_EQ(w.dataType, unsigned{ZQ_DATA_TYPE_NULL});
    w = Check("$-7$", ZQ_KEY_CONVERT_NAME_ALL);
    EXPECT_TRUE(w.allocated);
    EXPECT_EQ(w.result, "WEEKDAY");
    EXPECT_EQ(w.dataType, unsigned{ZQ_DATA_TYPE_CHAR});
    // As the whole text the null keyword gives an empty string in this mode, while inside a longer
    // text it is written out as $NULL$, as the next test shows.
    EXPECT_EQ(Check("$NULL$", ZQ_KEY_CONVERT_NAME_ALL).result, "");
}

// Mode 0 removes the keywords and keeps the blanks around them. A dollar sign that closes a failed
// candidate can open the next: in "$ABC$USER$" ABC is no keyword, yet $USER$ is still found and
// the result is "$ABC$-1$". A control character inside a candidate, or a missing second dollar
// sign, leaves the text alone.
TEST(Keyword, EveryModeRewritesEachKeywordLeftToRight) {
    struct Case {
        const char *text;
        int mode;
        const char *out;  // nullptr: the text itself comes back
    } cases[] = {
        {"a $USER$ b $-9$ c", ZQ_KEY_CONVERT_NUMBER, "a $-1$ b $-9$ c"},
        {"a $USER$ b $-9$ c", ZQ_KEY_CONVERT_NAME, "a $USER$ b $OPERATION$ c"},
        {"a $-1$ b $--1$ c", ZQ_KEY_CONVERT_NAME_ALL, "a $USER$ b $NULL$ c"},
        {"a $USER$ b $OPERATION$ c", 0, "a  b  c"},
        {"x$OPERATION$$OPERATION$y", ZQ_KEY_CONVERT_EXPAND, "xQUERYQUERYy"},
        {"$NULL$ and $FIELDID$.", ZQ_KEY_CONVERT_EXPAND, " and ."},
        {"$$USER$", ZQ_KEY_CONVERT_NUMBER, "$$-1$"},  // the empty candidate is passed over
        {"$ABC$USER$", ZQ_KEY_CONVERT_NUMBER, "$ABC$-1$"},
        {"no dollar", ZQ_KEY_CONVERT_EXPAND, nullptr},
        {"$$", ZQ_KEY_CONVERT_EXPAND, nullptr},
        {"one $ only", ZQ_KEY_CONVERT_EXPAND, nullptr},
        {"$US\1ER$", ZQ_KEY_CONVERT_EXPAND, nullptr},
        {"$USER\2$", ZQ_KEY_CONVERT_EXPAND, nullptr},
        {"$user$", ZQ_KEY_CONVERT_EXPAND, nullptr},
    };
    for (const auto &c : cases) {
        Walk w = Check(c.text, c.mode);
        // Without any replacement the caller must get its own pointer back and have nothing to
        // free.
        if (c.out == nullptr) {
            EXPECT_TRUE(w.same) << c.text;
            EXPECT_FALSE(w.allocated) << c.text;
        } else {
            EXPECT_EQ(w.result, c.out) << c.text;
            EXPECT_TRUE(w.allocated) << c.text;
        }
    }
    // A candidate of 255 characters between the dollar signs is passed over, and the input comes
    // back.
    std::string longCandidate = "$" + std::string(255, 'U') + "$";
    EXPECT_TRUE(Check(longCandidate.c_str(), ZQ_KEY_CONVERT_EXPAND).same);
    // Many keywords in one text: no recursion per keyword.
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "$-9$,";
    Walk w = Check(many.c_str(), ZQ_KEY_CONVERT_EXPAND);
    // Each "$-9$," turns into "QUERY,", which is six characters.
    EXPECT_EQ(w.result.size(), 20000u * 6);
}

// Converts one keyword number with no session block passed in. The bad argument is the text
// expected back for a number that cannot be converted, and prefill puts old content into the
// buffer to show whether the call clears it. The result is copied into a string before buf goes
// out of scope.
std::string Text(int key, const char *defaultVal = nullptr, void *context = nullptr,
                 const char *bad = "BAD", const char *prefill = "") {
    char buf[ZQ_KEYWORD_BUFFER];
    strcpy(buf, prefill);
    int window = 0;
    return ZQConvertKeywordToText(nullptr, key, defaultVal, context, bad, &window, buf);
}

TEST(Keyword, EachClassGivesItsText) {
    // Passed as the context, this record supplies the texts of numbers 5, 6 and 16.
    SchemaInfoRec info{};
    strcpy(info.schemaName, "Bugs");
    strcpy(info.serverName, "srv");
    strcpy(info.vuiName, "Default Admin View");
    EXPECT_EQ(Text(5, nullptr, &info), "Bugs");
    EXPECT_EQ(Text(6, nullptr, &info), "srv");
    EXPECT_EQ(Text(16, nullptr, &info), "Default Admin View");
    EXPECT_EQ(Text(9), "QUERY");
    struct utsname host;
    ASSERT_EQ(uname(&host), 0);
    EXPECT_EQ(Text(10), host.machine);
    EXPECT_EQ(Text(11), std::string(host.sysname) + " " + host.release);
    EXPECT_EQ(Text(14), "0");  // no session
    EXPECT_EQ(Text(35), "0");
    EXPECT_EQ(Text(30, nullptr, nullptr, "BAD", "stale"), "");  // ROLES: the empty text
    for (int key : {36, 37, 38, 42, 43, 44}) EXPECT_EQ(Text(key), "") << key;
    // These numbers get the caller's bad text instead of an empty one, 53 among them although
    // ZQIsParameterAKeyword accepts it as NO.
    for (int key : {17, 20, 29, 31, 41, 45, 53, 54, 99}) EXPECT_EQ(Text(key), "BAD") << key;
    EXPECT_FALSE(Text(2).empty());
    EXPECT_FALSE(Text(4).empty());
    // The server lookups need a session: empty text without one.
    for (int key : {8, 12, 39, 40}) EXPECT_EQ(Text(key), "") << key;
}

// The groups and server information of the fake server.
std::vector<std::pair<ZQInternalId, std::string>> gGroups;
// Makes the fake's server information call fail; SetUp clears it again for each test of the
// fixture.
bool gInfoFails = false;

void AddGroup(ZQGroupInfoList *groups, ZQInternalId id, const std::string &name) {
    groups->groupList = static_cast<ZQGroupInfoStruct *>(
        realloc(groups->groupList, (groups->numItems + 1) * sizeof(ZQGroupInfoStruct)));
    // The reference is taken after the realloc, which may have moved the array; the new element
    // holds no defined bytes until the memset.
    ZQGroupInfoStruct &g = groups->groupList[groups->numItems++];
    memset(&g, 0, sizeof g);
    g.groupId = id;
    g.groupName.numItems = 1;
    g.groupName.nameList = static_cast<ZQAccessNameType *>(calloc(1, sizeof(ZQAccessNameType)));
    snprintf(g.groupName.nameList[0], sizeof(ZQAccessNameType), "%s", name.c_str());
}

// Copies the current operations table on the first call and replaces two entries, leaving the
// others as they were. The entries are plain function pointers, so the lambdas cannot capture
// anything and read their data from the globals above.
const ZqQueryServerOps &Fake() {
    static ZqQueryServerOps fake = [] {
        ZqQueryServerOps f = *ZqQueryServer();
        f.listGroups = [](ZQControlStruct *control, const char *user, const char *,
                          ZQGroupInfoList *groups, ZQStatusList *) {
            // The lookup must ask for the groups of the session's own user, both as the argument
            // and in the control record.
            EXPECT_STREQ(user, "Demo");
            EXPECT_STREQ(control->user, "Demo");
            for (const auto &g : gGroups) AddGroup(groups, g.first, g.second);
            return 0;
        };
        f.serverInfo = [](ZQControlStruct *, ZQServerInfoRequestList *requests,
                          ZQServerInfoList *info, ZQStatusList *status) {
            if (gInfoFails) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 90, "");
            info->numItems = requests->numItems;
            info->serverInfoList = static_cast<ZQServerInfoStruct *>(
                calloc(requests->numItems, sizeof(ZQServerInfoStruct)));
            for (unsigned i = 0; i < requests->numItems; ++i) {
                ZQServerInfoStruct &item = info->serverInfoList[i];
                item.operation = requests->requestList[i];
                if (item.operation == 116) {
                    item.value.dataType = ZQ_DATA_TYPE_TIME;
                    // 86400 * 365 is 31536000 seconds, the start of 1971 in UTC; the test below
                    // formats the same value for comparison.
                    item.value.u.timeVal = 86400 * 365;
                } else if (item.operation == 1) {
                    // Item 1 comes back as an integer, zero through the calloc, so a reader that
                    // wants text finds none there.
                    item.value.dataType = ZQ_DATA_TYPE_INTEGER;
                } else {
                    item.value.dataType = ZQ_DATA_TYPE_CHAR;
                    item.value.u.charVal = strdup("PostgreSQL 16");
                }
            }
            return 0;
        };
        return f;
    }();
    return fake;
}

// Gives the lookups a session and the fake server. Text passes a null block, so they have to find
// the session without the caller's help.
class KeywordLookups : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        gGroups = {{3, "Sales"}, {7, "Admin"}};
        gInfoFails = false;
        // The block needs the control record before any lookup runs, since the fake reads the user
        // from it.
        block()->ZQcontrol = control;
        previous_ = ZqSetQueryServerOps(&Fake());
    }
    void TearDown() override {
        ZqSetQueryServerOps(previous_);
        SessionTest::TearDown();
    }
    const ZqQueryServerOps *previous_ = nullptr;
};

// Group names are joined by blanks, while group ids are enclosed in semicolons on both sides, so
// one id can be searched for as ";3;" without matching 13.
TEST_F(KeywordLookups, GroupsDatabaseAndServerTime) {
    EXPECT_EQ(Text(8), "Sales Admin");
    EXPECT_EQ(Text(40), ";3;7;");
    EXPECT_EQ(Text(12), "PostgreSQL 16 ");
    char expected[64];
    struct tm tm;
    OSLocalTime(86400 * 365, &tm);
    FormatDateTime(expected, 30, &tm);
    EXPECT_EQ(Text(39), expected);
    EXPECT_EQ(Text(1), "Demo");
    gGroups = {{3, std::string(200, 'a')}, {7, std::string(100, 'b')}};
    // 200 + 1 + 100 characters would be 301, and the name that does not fit is left out whole
    // instead of being cut.
    EXPECT_EQ(Text(8), std::string(200, 'a'));  // the second name would pass 255
    gGroups.clear();
    EXPECT_EQ(Text(8), "");
    EXPECT_EQ(Text(40), "");
    // A failed server call gives the empty text, not the bad text.
    gInfoFails = true;
    EXPECT_EQ(Text(12), "");
    EXPECT_EQ(Text(39), "");
}

TEST_F(KeywordLookups, WithoutTheRequestFrameGroupsAreEmpty) {
    ZqSetQueryServerOps(nullptr);
    EXPECT_EQ(Text(8), "");
    EXPECT_EQ(Text(40), "");
}

// Keywords inside the default value are expanded too. A default that names $DEFAULT$ again ends in
// the bad text instead of going round, and a result of 300 characters is cut to 255.
TEST(Keyword, DefaultIsExpandedAndCutInWholeCharacters) {
    EXPECT_EQ(Text(0), "BAD");
    EXPECT_EQ(Text(0, "plain"), "plain");
    EXPECT_EQ(Text(0, "$OPERATION$"), "QUERY");
    EXPECT_EQ(Text(0, "op $OPERATION$!"), "op QUERY!");
    EXPECT_EQ(Text(0, "$NULL$"), "");
    EXPECT_EQ(Text(0, "$DEFAULT$"), "BAD");  // no default of the default
    std::string longDefault(300, 'x');
    EXPECT_EQ(Text(0, longDefault.c_str()), std::string(255, 'x'));
}

}  // namespace

namespace {

ZQEscalationTmStruct Interval(ZQLong32 seconds) {
    ZQEscalationTmStruct t{};
    t.escalationTmType = ZQ_ESCALATION_TYPE_INTERVAL;
    t.u.interval = seconds;
    return t;
}

// The days and hours are bit masks in which zero means that nothing is chosen; the minute is a
// plain number up to 59.
ZQEscalationTmStruct Mark(ZQLong32 monthday, ZQLong32 weekday, ZQLong32 hours, unsigned minute) {
    ZQEscalationTmStruct t{};
    t.escalationTmType = ZQ_ESCALATION_TYPE_TIMEMARK;
    t.u.date = {monthday, weekday, hours, minute};
    return t;
}

// The rows fix the order of the checks as well: Mark(0, 0, 0, 99) lacks a day and an hour and has
// a bad minute, but only the missing day is reported.
TEST(EscalationTime, EachFaultHasItsNumber) {
    struct Case {
        const char *what;
        ZQEscalationTmStruct tm;
        int expected;
    } cases[] = {
        {"an interval", Interval(300), 0},
        {"no interval", Interval(0), ZQ_ERROR_BAD_ESCALATION_INTERVAL},
        {"a negative interval", Interval(-5), ZQ_ERROR_BAD_ESCALATION_INTERVAL},
        {"weekdays only, minute 59", Mark(0, 0x2, 0x100, 59), 0},
        {"month days only", Mark(0x1, 0, 0x1, 0), 0},
        {"minute 60", Mark(0, 0x2, 0x100, 60), ZQ_ERROR_BAD_ESCALATION_MINUTE},
        {"no day", Mark(0, 0, 0x100, 0), ZQ_ERROR_ESCALATION_NO_DAY},
        {"no hour", Mark(0x1, 0, 0, 0), ZQ_ERROR_ESCALATION_NO_HOUR},
        {"no day before no hour", Mark(0, 0, 0, 99), ZQ_ERROR_ESCALATION_NO_DAY},
        {"type 3", {3, {}}, ZQ_ERROR_BAD_ESCALATION_TYPE},
        {"type 0", {0, {}}, ZQ_ERROR_BAD_ESCALATION_TYPE},
    };
    for (const auto &c : cases) EXPECT_EQ(ValidateEscalationTm(&c.tm), c.expected) << c.what;
    // A null record counts as valid, so callers that need a time must check for null themselves.
    EXPECT_EQ(ValidateEscalationTm(nullptr), 0);
    EXPECT_EQ(ZQ_ERROR_BAD_ESCALATION_TYPE, 246);
    EXPECT_EQ(ZQ_ERROR_BAD_ESCALATION_MINUTE, 250);
}

}  // namespace
