// End-to-end tests of the rest of the server-information calls against zqtestd, clear and
// encrypted: the change of settings (sent as given, refused when its list is bad), the code sets
// of a session, the localized values of a server that holds none, and the Julian day numbers,
// which need no session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"

namespace {

using zqtest::Text;

class ServerInfoE2E : public zqtest::Session {
  protected:
    void SetUp() override { Open(); }
};

TEST_P(ServerInfoE2E, SettingsAreSentAsGiven) {
    ZQServerInfoStruct item = {};
    item.operation = ZQ_SERVER_INFO_MAX_ENTRIES_PER_QUERY;
    item.value.dataType = ZQ_DATA_TYPE_INTEGER;
    item.value.u.intVal = 500;
    ZQServerInfoList list = {1, &item};
    // The server answers from its canned sample, whose status list the call returns.
    int rc = ZQSetServerInfo(&control, &list, &status);
    ASSERT_GT(status.numItems, 0u);
    EXPECT_EQ(rc, int(status.statusList[0].messageType));
    EXPECT_EQ(Calls(44), 1);
    bool logged = false;
    for (const std::string &l : server.LogLines())
        logged = logged || l.rfind("argument of procedure 44:", 0) == 0;
    EXPECT_TRUE(logged);
    ZQServerInfoList broken = {1, nullptr};
    Reset();
    EXPECT_EQ(ZQSetServerInfo(&control, &broken, &status), 2);
    EXPECT_EQ(Calls(44), 1);
}

TEST_P(ServerInfoE2E, CodeSetsAfterTheFirstContact) {
    EXPECT_EQ(Calls(36), 0);
    char server[64] = "", client[64] = "";
    ASSERT_EQ(ZQGetServerCharSet(&control, server, &status), 0) << First();
    EXPECT_GE(Calls(36), 1);  // the first contact asked for the server's information
    EXPECT_NE(server[0], '\0');
    Reset();
    ASSERT_EQ(ZQGetClientCharSet(&control, client, &status), 0);
    EXPECT_NE(client[0], '\0');
}

TEST_P(ServerInfoE2E, LocalizedValuesOfAServerThatHoldsNone) {
    ZQLocalizedRequestStruct request = {};
    strcpy(request.name, "92");
    ZQValueStruct value;
    value.dataType = 4;
    ZQTimestamp when = 5;
    EXPECT_EQ(ZQGetLocalizedValue(&control, &request, &value, &when, &status), 2);
    EXPECT_EQ(First(), 9056);
    EXPECT_EQ(value.dataType, 0u);
    EXPECT_EQ(when, 0);
    ZQLocalizedRequestList list = {1, &request};
    ZQValueList values = {7, nullptr};
    Reset();
    EXPECT_EQ(ZQGetMultipleLocalizedValues(&control, &list, &values, nullptr, &status), 2);
    EXPECT_EQ(First(), 9056);
    EXPECT_EQ(values.numItems, 0u);
    EXPECT_EQ(Calls(99) + Calls(114), 0);
    EXPECT_EQ(ZQGetLocalizedValue(&control, nullptr, &value, &when, &status), 4);
}

ZQTEST_IN_BOTH_MODES(ServerInfoE2E);

// Day numbers known from the calendars: the Julian calendar up to 1582-10-04, the Gregorian one
// from the next day, 1582-10-15.
TEST(JulianDates, KnownDaysBothWaysAndTheRefusals) {
    struct Case {
        ZQDateStruct date;
        int jd;
    } cases[] = {{{-4712, 1, 1}, 0},        {{1582, 10, 4}, 2299160}, {{1582, 10, 15}, 2299161},
                 {{1858, 11, 17}, 2400001}, {{2000, 1, 1}, 2451545},  {{2026, 12, 31}, 2461406},
                 {{1, 1, 1}, 1721424},      {{9999, 1, 1}, 5373120}};
    ZQStatusList status = {0, nullptr};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jd);
        int jd = -1;
        ZQDateStruct date = c.date;
        ASSERT_EQ(ZQDateToJulianDate(nullptr, &date, &jd, &status), 0);
        EXPECT_EQ(jd, c.jd);
        ZQDateStruct back = {};
        ASSERT_EQ(ZQJulianDateToDate(nullptr, c.jd, &back, &status), 0);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
    int jd = 0;
    EXPECT_EQ(ZQDateToJulianDate(nullptr, nullptr, &jd, &status), 2);
    EXPECT_GT(status.numItems, 0u);
    FreeZQStatusList(&status, FALSE);
    ZQDateStruct date;
    EXPECT_EQ(ZQJulianDateToDate(nullptr, 0, &date, nullptr), 4);
}

// The option table the constants and the result file's names come from is in number order (the
// name lookup depends on it) and names each number once.
TEST(ServerInfoOptions, TheTableIsInNumberOrder) {
    const unsigned numbers[] = {
#define ZQ_TEST_NUMBER(number, name, text) number,
        ZQ_SERVER_INFO_OPTION_TABLE(ZQ_TEST_NUMBER)
#undef ZQ_TEST_NUMBER
    };
    for (size_t i = 1; i < sizeof numbers / sizeof numbers[0]; ++i)
        EXPECT_LT(numbers[i - 1], numbers[i]) << i;
    EXPECT_EQ(ZQ_SERVER_INFO_VERSION, 4);
    EXPECT_EQ(ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_SECURITY_POLICY, 133);
}

}  // namespace
