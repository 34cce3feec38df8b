// The server-information and full-text list checks (every bad item reported), the enciphering
// of password options, and ZQGetServerInfo refusing a bad request list without sending it.
#include <gtest/gtest.h>

#include <zq/messages.h>

#include "check_fixture.h"
#include "core/fake_server.h"
#include "status/status.h"
#include "transport/scrambler.h"

namespace {

ZQValueStruct Int(int v) {
    ZQValueStruct value = {};
    value.dataType = ZQ_DATA_TYPE_INTEGER;
    value.u.intVal = v;
    return value;
}
ZQValueStruct Text(const char *v) {
    ZQValueStruct value = {};
    value.dataType = ZQ_DATA_TYPE_CHAR;
    value.u.charVal = v ? strdup(v) : nullptr;
    return value;
}
ZQValueStruct Typed(unsigned int type) {
    ZQValueStruct value = {};
    value.dataType = type;
    return value;
}

}  // namespace

TEST_F(CheckTest, RequestListsReportEveryBadId) {
    unsigned int ids[] = {0, 10, 0, 443, 9999};
    ZQServerInfoRequestList list = {5, ids};
    EXPECT_EQ(ValidateZQServerInfoRequestList(&list, &status), 2);
    EXPECT_EQ(added(), (Added{{123, "0"}, {218, "10"}, {123, "0"}}));
    Clear();
    unsigned int stats[] = {1, 76, 77, 0};
    ZQServerInfoRequestList statList = {4, stats};
    EXPECT_EQ(ValidateZQServerInfoRequestList2(&statList, &status), 2);
    EXPECT_EQ(added(), (Added{{256, "77"}, {256, "0"}}));
    Clear();
    unsigned int types[] = {1, 9, 10, 0};
    ZQFullTextInfoRequestList fullText = {4, types};
    EXPECT_EQ(ValidateZQFullTextInfoRequestList(&fullText, &status), 2);
    EXPECT_EQ(added(), (Added{{654, "10"}, {654, "0"}}));
    Clear();
    ZQServerInfoRequestList empty = {0, nullptr}, noArray = {2, nullptr};
    EXPECT_EQ(ValidateZQServerInfoRequestList(&empty, &status), 2);
    EXPECT_EQ(ValidateZQServerInfoRequestList(nullptr, &status), 2);
    EXPECT_EQ(ValidateZQServerInfoRequestList2(&noArray, &status), 2);
    EXPECT_EQ(numbers(), (std::vector<int>{122, 122, 165}));
    Clear();
    unsigned int good[] = {1, 4, 443};
    ZQServerInfoRequestList valid = {3, good};
    EXPECT_EQ(ValidateZQServerInfoRequestList(&valid, &status), 0);
}

TEST_F(CheckTest, SettingListByOptionClass) {
    struct Case {
        unsigned int option;
        ZQValueStruct value;
        int number;
    } cases[] = {
        {443, Int(1), 0},        {444, Int(1), 123},    {0, Int(1), 123},   {1, Int(1), 217},
        {16, Int(1), 219},       {16, Typed(0), 0},     {16, Text("x"), 0}, {328, Typed(3), 0},
        {328, Int(1), 219},      {272, Int(1), 123},    {5, Int(1), 0},     {5, Text("5"), 219},
        {10, Text("dbpass"), 0}, {436, Text("x"), 217}, {2, Int(0), 123},
    };
    for (auto &c : cases) {
        ZQServerInfoStruct item = {c.option, c.value};
        ZQServerInfoList list = {1, &item};
        Clear();
        EXPECT_EQ(ValidateZQServerInfoList(&list, &status), c.number ? 2 : 0) << c.option;
        if (c.number) {
            EXPECT_EQ(added(), (Added{{c.number, std::to_string(c.option)}})) << c.option;
        }
        FreeZQValueStruct(&item.value, FALSE);
    }
    Clear();
    ZQServerInfoList empty = {0, nullptr};
    EXPECT_EQ(ValidateZQServerInfoList(&empty, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{216});
}

TEST_F(CheckTest, FullTextSettings) {
    ZQValueStruct words[] = {Text("a"), Text("the")};
    ZQValueStruct badWords[] = {Text("a"), Text("")};
    struct Case {
        unsigned int type;
        bool list;
        ZQValueList values;
        ZQValueStruct value;
        int number;
    } cases[] = {
        {1, false, {}, Text("/dir"), 0}, {1, false, {}, Int(1), 652},
        {2, true, {2, words}, {}, 0},    {2, true, {2, badWords}, {}, 652},
        {3, false, {}, Int(1), 0},       {3, false, {}, Int(0), 652},
        {4, false, {}, Int(1), 0},       {4, false, {}, Int(2), 652},
        {6, false, {}, Int(4), 0},       {6, false, {}, Int(5), 652},
        {6, false, {}, Typed(0), 0},     {7, false, {}, Int(1), 654},
        {9, false, {}, Text("x"), 0},    {0, false, {}, Int(0), 654},
    };
    for (auto &c : cases) {
        ZQFullTextInfoStruct item = {};
        item.infoType = c.type;
        if (c.list)
            item.u.valueList = c.values;
        else
            item.u.value = c.value;
        ZQFullTextInfoList list = {1, &item};
        Clear();
        EXPECT_EQ(ValidateZQFullTextInfoList(&list, &status), c.number ? 2 : 0) << c.type;
        if (c.number) {
            EXPECT_EQ(added(), (Added{{c.number, std::to_string(c.type)}})) << c.type;
        }
        if (!c.list) FreeZQValueStruct(&c.value, FALSE);
    }
    // A bad first item fails the list even when the second is good.
    ZQFullTextInfoStruct two[2] = {};
    two[0].infoType = 4;
    two[0].u.value = Int(7);
    two[1].infoType = 2;
    two[1].u.valueList = {2, words};
    ZQFullTextInfoList list = {2, two};
    Clear();
    EXPECT_EQ(ValidateZQFullTextInfoList(&list, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{652});
    for (auto *v : {words, badWords})
        for (int i = 0; i < 2; ++i) FreeZQValueStruct(&v[i], FALSE);
}

namespace {

int gPlainCalls = 0, gPrefixFlag = -1;
int FakePlain(ZQValueStruct *v, ZQStatusList *) {
    ++gPlainCalls;
    free(v->u.charVal);
    v->u.charVal = strdup("ENCIPHERED");
    return 0;
}
int FakePrefixed(ZQValueStruct *v, int twoPrefixes, ZQStatusList *status) {
    gPrefixFlag = twoPrefixes;
    free(v->u.charVal);
    v->u.charVal = nullptr;
    v->dataType = 0;
    return ZQAddErrorMessage(status, 2, 9014, "");
}

}  // namespace

TEST_F(CheckTest, LegacyPasswordsAreScrambledInPlace) {
    ZQServerInfoStruct items[] = {{152, Text("  dso:secret")},
                                  {151, Text("plain")},
                                  {163, Text("a:b:pw")},
                                  {152, Int(5)},
                                  {16, Text("not a password")}};
    ZQServerInfoList list = {5, items};
    ASSERT_EQ(CheckPasswordInServerInfoList(&list, 9, &status), 0);
    std::string prefixed = items[0].value.u.charVal;
    ASSERT_EQ(prefixed.size(), strlen("  dso:") + 30);
    EXPECT_EQ(prefixed.substr(0, 6), "  dso:");
    char back[31];
    strcpy(back, prefixed.c_str() + 6);
    DecryptPassword(ZQ_SERVER_INFO_LEGACY_SEED, back);
    EXPECT_STREQ(back, "secret");
    EXPECT_EQ(strlen(items[1].value.u.charVal), 30u);
    strcpy(back, items[1].value.u.charVal);
    DecryptPassword(ZQ_SERVER_INFO_LEGACY_SEED, back);
    EXPECT_STREQ(back, "plain");
    EXPECT_EQ(std::string(items[2].value.u.charVal).substr(0, 4), "a:b:");
    EXPECT_EQ(items[3].value.u.intVal, 5) << "an integer value stays";
    EXPECT_STREQ(items[4].value.u.charVal, "not a password");
    for (auto &item : items) FreeZQValueStruct(&item.value, FALSE);
}

TEST_F(CheckTest, LegacyPasswordsOverThirtyBytesOrWithoutPrefixAreRefused) {
    std::string longPassword = "name:" + Repeat(31);
    ZQServerInfoStruct items[] = {{165, Text(longPassword.c_str())}, {161, Text("x")}};
    ZQServerInfoList list = {2, items};
    EXPECT_EQ(CheckPasswordInServerInfoList(&list, 9, &status), 2);
    EXPECT_EQ(added(), (Added{{559, "165"}}));
    EXPECT_STREQ(items[0].value.u.charVal, longPassword.c_str()) << "left as it was";
    EXPECT_STREQ(items[1].value.u.charVal, "x") << "the loop ends at the first error";
    Clear();
    ZQServerInfoStruct noColon = {163, Text("a:pw")};
    ZQServerInfoList one = {1, &noColon};
    EXPECT_EQ(CheckPasswordInServerInfoList(&one, 9, &status), 2);
    EXPECT_EQ(added(), (Added{{219, "163"}}));
    for (auto &item : items) FreeZQValueStruct(&item.value, FALSE);
    FreeZQValueStruct(&noColon.value, FALSE);
}

TEST_F(CheckTest, VersionTenPasswordsGoThroughTheRegisteredCiphers) {
    ZQServerInfoStruct items[] = {{154, Text("pw")}, {163, Text("a:b:pw")}, {151, Text("no")}};
    ZQServerInfoList list = {3, items};
    EXPECT_EQ(CheckPasswordInServerInfoList(&list, 21, &status), 2);
    EXPECT_EQ(added(), (Added{{288, "154"}})) << "never sent in clear without a cipher";
    Clear();
    ZqSetServerInfoPasswordCiphers(FakePlain, FakePrefixed);
    EXPECT_EQ(CheckPasswordInServerInfoList(&list, 10, &status), 2);
    ZqSetServerInfoPasswordCiphers(nullptr, nullptr);
    EXPECT_STREQ(items[0].value.u.charVal, "ENCIPHERED");
    EXPECT_EQ(gPrefixFlag, 1);
    EXPECT_EQ(items[1].value.dataType, 0u);
    EXPECT_EQ(gPlainCalls, 1) << "the cipher's error ends the loop";
    EXPECT_EQ(numbers(), std::vector<int>{9014});
    for (auto &item : items) FreeZQValueStruct(&item.value, FALSE);
    Clear();
    ZQServerInfoList empty = {0, nullptr}, noArray = {1, nullptr};
    EXPECT_EQ(CheckPasswordInServerInfoList(&empty, 21, &status), 2);
    EXPECT_EQ(CheckPasswordInServerInfoList(&noArray, 21, &status), 2);
    EXPECT_EQ(numbers(), (std::vector<int>{216, 165}));
}

using fake::CoreTest;

TEST_F(CoreTest, RefusedRequestListSendsNothing) {
    unsigned int ids[] = {4, 10};
    ZQServerInfoRequestList request = {2, ids};
    ZQServerInfoList info = {7, nullptr};
    EXPECT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 2);
    EXPECT_EQ(info.numItems, 0u);
    EXPECT_TRUE(HasMessage(218));
    EXPECT_EQ(server.calls["serverinfo"], 0) << "nothing reached the server";
    EXPECT_EQ(server.creates, 0) << "not even a connection";
    FreeZQStatusList(&status, FALSE);
    ids[1] = 55;
    EXPECT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
    EXPECT_GT(server.calls["serverinfo"], 0);
    FreeZQServerInfoList(&info, FALSE);
}
