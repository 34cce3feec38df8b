// Dates and times: Julian day numbers, validation, the Julian-day formatter and the date-and-time,
// time, time-of-day, duration and date parsers, as tables over the library's patterns. Results
// for Gregorian dates and timestamps are cross-checked against Python's datetime.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "locale/datetime.h"

namespace {

// Writes the script to a file named after the process id, so test programs running side by side
// don't overwrite each other's, runs python3 on it and returns what it printed. If the file or the
// pipe can't be opened, it records a test failure and returns an empty string.
std::string RunPython(const std::string &script) {
    std::string path =
        std::string(ZQ_TEST_BINARY_DIR) + "/datetime_check_" + std::to_string(getpid()) + ".py";
    FILE *f = fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return "";
    // The file has to be closed before Python starts: fputs may leave text in the stdio buffer,
    // and Python could then read a script cut short.
    fputs(script.c_str(), f);
    fclose(f);
    std::string out;
    FILE *p = popen(("python3 " + path).c_str(), "r");
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return "";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose waits for the child and returns its wait status, which is 0 only for a normal exit
    // with code 0. The script text is added to the failure message, and the file is deleted only
    // after Python is done with it.
    EXPECT_EQ(pclose(p), 0) << script;
    unlink(path.c_str());
    return out;
}

// Splits at newlines. The newline that ends the last line does not add an empty entry, so the
// count equals the number of lines printed, and callers rely on that when they match results to
// cases by index.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts the time zone and the date variables in a known state and the locale texts back.
class DateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string before UseZone runs, because setenv may invalidate the
        // pointer that getenv returned. Whether TZ existed is kept apart from its text, since an
        // unset TZ and an empty one are different states to restore.
        const char *tz = getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        // Any of these variables set in the developer's shell would replace the locale's format
        // and change the expected texts.
        for (const char *v : {"ZQDATE", "ZQDATEONLY", "ZQTIMEONLY"}) unsetenv(v);
        UseZone("UTC");
        ZqSetDateTimeLocaleTexts(nullptr);
    }
    void TearDown() override {
        for (const char *v : {"ZQDATE", "ZQDATEONLY", "ZQTIMEONLY"}) unsetenv(v);
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ZqSetDateTimeLocaleTexts(nullptr);
    }
    // tzset makes the C library read TZ again. Without it localtime_r may go on using the previous
    // zone, as it is not required to look at the variable itself.
    static void UseZone(const char *zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    static int JD(int y, int m, int d) {
        ZQDateStruct date = {y, m, d};
        // Starts at -1 because 0 is a real day number, that of -4712-01-01, so an output that was
        // never written can't pass for a result. The check is an EXPECT because ASSERT macros
        // can't be used in a function that returns a value.
        int jd = -1;
        EXPECT_EQ(DateToJulianDate(&date, &jd), 0);
        return jd;
    }
    static std::string FormatJD(int jd, const char *fmt, size_t size = 128) {
        // Filled with 'Z' instead of zeros, so that the terminator that ends the returned text has
        // to come from the formatter.
        std::vector<char> out(size, 'Z');
        EXPECT_EQ(ConvertJDToFmtDateString(jd, fmt, out.data(), size), 0);
        return out.data();
    }

  private:
    std::string savedTz_;
    bool hadTz_ = false;
};

// Compares day number, weekday and ISO week with Python, then converts each day number back to its
// date. Python applies the Gregorian calendar to all years, so the dates begin at 1582-10-15, the
// first Gregorian day here; earlier ones would disagree.
TEST_F(DateTest, JulianDaysMatchPythonOrdinalsWeekdaysAndIsoWeeks) {
    // The hand-picked dates sit at the edges of the rules: leap days, the last day before the
    // library's maximum, and ISO weeks that belong to a neighbouring year. Monday 2008-12-29 is in
    // week 1 of 2009, and Sunday 2010-01-03 is in week 53 of 2009.
    std::vector<ZQDateStruct> dates = {
        {1582, 10, 15}, {1600, 2, 29}, {1899, 12, 31}, {1970, 1, 1},  {2000, 1, 1}, {2004, 12, 31},
        {2008, 12, 29}, {2010, 1, 3},  {2015, 12, 25}, {2020, 2, 29}, {2021, 1, 1}, {9998, 12, 31}};
    // The day is at most 28, so it exists in every month. The first generated date is 1583-12-16:
    // 1583 % 12 is 11 and 1583 % 28 is 15.
    for (int y = 1583; y < 9999; y += 37) dates.push_back({y, 1 + y % 12, 1 + y % 28});
    std::string script = "import datetime\nfor y,m,d in [";
    for (const ZQDateStruct &d : dates) {
        script += "(";
        script += std::to_string(d.year) + "," + std::to_string(d.month) + "," +
                  std::to_string(d.day) + "),";
    }
    // Python's ordinal 1 is 0001-01-01, so adding 1721425 gives the Julian day: 730120 for
    // 2000-01-01 becomes 2451545. isoweekday runs from Monday 1 to Sunday 7; taking it modulo 7
    // and adding 1 gives the library's numbering, Sunday 1 to Saturday 7.
    script +=
        "]:\n  t=datetime.date(y,m,d); i=t.isocalendar()\n"
        "  print(t.toordinal()+1721425, t.isoweekday()%7+1, i[1])\n";
    std::vector<std::string> expected = Lines(RunPython(script));
    // Has to be an ASSERT, because the loop below indexes the expected lines by date and would
    // read past their end if Python had failed.
    ASSERT_EQ(expected.size(), dates.size());
    for (size_t i = 0; i < dates.size(); ++i) {
        const ZQDateStruct &d = dates[i];
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                     std::to_string(d.day));
        int jd = JD(d.year, d.month, d.day);
        std::string got = std::to_string(jd) + " " + std::to_string(GetWeekday(jd)) + " " +
                          std::to_string(GetWeekNumber(jd));
        EXPECT_EQ(got, expected[i]);
        ZQDateStruct back = {};
        JulianDateToDate(jd, &back);
        EXPECT_EQ(back.year, d.year);
        EXPECT_EQ(back.month, d.month);
        EXPECT_EQ(back.day, d.day);
    }
}

// Fixes the ends of the range and the calendar change. Day 0 is -4712-01-01 and the maximum is
// 9999-01-01, not the end of that year. 1582-10-04 and 1582-10-15 have adjacent day numbers, since
// the ten dates between them do not exist.
TEST_F(DateTest, JulianCalendarBeforeTheChangeAndRoundTripsOverTheRange) {
    EXPECT_EQ(JD(2000, 1, 1), 2451545);
    EXPECT_EQ(GetWeekday(2451545), 7);  // Saturday
    EXPECT_EQ(JD(-4712, 1, 1), 0);
    EXPECT_EQ(JD(1582, 10, 4), 2299160);
    EXPECT_EQ(JD(1582, 10, 15), 2299161);
    EXPECT_EQ(JD(9999, 1, 1), ZQ_JD_MAX);
    char iso[ZQ_ISO_DATE_SIZE];
    ConvertJDToISODateString(0, iso);
    EXPECT_STREQ(iso, "-4712-01-01");
    ConvertJDToISODateString(2299160, iso);
    EXPECT_STREQ(iso, "1582-10-04");
    // 997 is prime, so the samples drift through days, months and weekdays instead of repeating a
    // pattern, and about 5400 steps cover the whole range. The checks are ASSERTs so that a broken
    // conversion stops at its first bad day.
    for (int jd = 0; jd <= ZQ_JD_MAX; jd += 997) {
        ZQDateStruct d;
        JulianDateToDate(jd, &d);
        ASSERT_TRUE(ValidateDate(&d)) << jd;
        ASSERT_EQ(JD(d.year, d.month, d.day), jd);
    }
}

// Up to 1582 every fourth year is a leap year, so 1500 and 1300 have a February 29; after the
// change 1700 and 1900 do not, while 1600 and 2000 do. Three functions must agree on this.
// ZqDayInMonth counts months from 0, so 1 is February.
TEST_F(DateTest, LeapRulesAgreeBetweenValidationAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1500, true},  {1300, true},  {1580, true}, {1600, true},
                 {1700, false}, {1900, false}, {2000, true}, {2023, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        ZQDateStruct feb29 = {c.year, 2, 29};
        EXPECT_EQ(ValidateDate(&feb29), c.leap);
        EXPECT_EQ(IsLeapYear(&feb29), c.leap);
        EXPECT_EQ(ZqDayInMonth(c.year, 1), c.leap ? 29 : 28);
    }
    // Covers the first and last of the skipped dates of October 1582, the day after the maximum,
    // the day before day 0, and months and days out of bounds, zero included.
    struct Invalid {
        int y, m, d;
    } invalid[] = {{1582, 10, 5}, {1582, 10, 14}, {9999, 1, 2}, {-4713, 12, 31},
                   {2015, 13, 1}, {2015, 4, 31},  {2015, 0, 1}, {2015, 1, 0}};
    for (const Invalid &i : invalid) {
        ZQDateStruct d = {i.y, i.m, i.d};
        EXPECT_FALSE(ValidateDate(&d)) << i.y << "-" << i.m << "-" << i.d;
    }
    ZQDateStruct edge = {1582, 10, 4};
    EXPECT_TRUE(ValidateDate(&edge));
}

TEST_F(DateTest, DateTextsBecomeJulianDays) {
    const int christmas = 2457382;
    // A cutoff of -1 asks for the default. Otherwise it is the last year a two-digit year may
    // stand for: with 2040, "40" gives 2040, while "41" would give 2041, which is past it, and so
    // becomes 1941. The jd column counts only where error is 0.
    struct Case {
        const char *text;
        int cutoff;
        int error;
        int jd;
    } cases[] = {
        {"2015-12-25", -1, 0, christmas},
        {"12/25/2015", -1, 0, christmas},
        {"12/25/15", -1, 0, christmas},
        {"2015/12/25", -1, 0, christmas},
        {"15/12/25", -1, 0, christmas},
        {"2015 12 25", -1, 0, christmas},
        {"Dec 25 2015", -1, 0, christmas},
        {"Dec 25, 2015", -1, 0, christmas},
        {"December 25, 2015", -1, 0, christmas},
        {"Friday, December 25, 2015", -1, 0, christmas},
        {"25 Dec 2015", -1, 0, christmas},
        {"12/25/41", 2040, 0, JD(1941, 12, 25)},  // the cut-off places two-digit years
        {"12/25/40", 2040, 0, JD(2040, 12, 25)},
        {"12/25/99", 2070, 0, JD(1999, 12, 25)},
        {"12/25/70", 2070, 0, JD(2070, 12, 25)},
        {"2457382", -1, 0, christmas},  // a day number as it stands
        {"2457382 \r\n", -1, 0, christmas},
        {"02/29/2001", -1, ZQ_ERROR_INVALID_DATE, 0},
        {"1582-10-10", -1, ZQ_ERROR_INVALID_DATE, 0},
        {"Christmas", -1, ZQ_ERROR_INVALID_DATE, 0},
        {"", -1, ZQ_ERROR_INVALID_DATE, 0},
        {"12x", -1, ZQ_ERROR_INVALID_DATE, 0},
        {"99999999999999999999", -1, ZQ_ERROR_INVALID_DATE, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int jd = -1;
        EXPECT_EQ(ConvertDateStringToJD(c.cutoff, c.text, &jd), c.error);
        if (c.error == 0) {
            EXPECT_EQ(jd, c.jd);
        }
    }
    int jd = -1;
    // A null text succeeds and gives day 0, whereas the empty string in the table is refused.
    EXPECT_EQ(ConvertDateStringToJD(-1, nullptr, &jd), 0);
    EXPECT_EQ(jd, 0);
    // The default cut-off is the current year plus 29.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // tm_year counts from 1900. For a current year of 2030 the cut-off is 2059, so "01/01/59"
    // means 2059 and "01/01/60" means 1960, which is the cut-off less 99.
    int cutoff = local.tm_year + 1900 + 29;
    int y2 = cutoff % 100;
    char text[32];
    snprintf(text, sizeof text, "01/01/%02d", y2);
    ASSERT_EQ(ConvertDateStringToJD(-1, text, &jd), 0);
    EXPECT_EQ(jd, JD(cutoff, 1, 1));
    // The modulo handles a cut-off that ends in 99: the next two-digit year is then 00 and not
    // 100, and it still lies 99 years before the cut-off.
    snprintf(text, sizeof text, "01/01/%02d", (y2 + 1) % 100);
    ASSERT_EQ(ConvertDateStringToJD(-1, text, &jd), 0);
    EXPECT_EQ(jd, JD(cutoff - 99, 1, 1));
    // The date-only variable comes first.
    setenv("ZQDATEONLY", "%d.%m.%Y", 1);
    ASSERT_EQ(ConvertDateStringToJD(-1, "25.12.2015", &jd), 0);
    EXPECT_EQ(jd, christmas);
}

// Two errors are kept apart: a text of the wrong shape gives ZQ_ERROR_ISO_DATE_FORM, and a
// well-formed text naming a day that does not exist gives ZQ_ERROR_INVALID_DATE. Month and day
// need two digits and the year four, with a minus sign allowed in front. Null counts as a wrong
// shape here, unlike in ConvertDateStringToJD.
TEST_F(DateTest, IsoDateTexts) {
    int jd = 0;
    EXPECT_EQ(ConvertISODateStringToJD("2015-12-25", &jd), 0);
    EXPECT_EQ(jd, 2457382);
    EXPECT_EQ(ConvertISODateStringToJD("-4712-01-01", &jd), 0);
    EXPECT_EQ(jd, 0);
    EXPECT_EQ(ConvertISODateStringToJD("2015-02-30", &jd), ZQ_ERROR_INVALID_DATE);
    for (const char *bad : {"15-12-25", "2015/12/25", "2015-1-25", "", "2015-12-2"})
        EXPECT_EQ(ConvertISODateStringToJD(bad, &jd), ZQ_ERROR_ISO_DATE_FORM) << bad;
    EXPECT_EQ(ConvertISODateStringToJD(nullptr, &jd), ZQ_ERROR_ISO_DATE_FORM);
}

TEST_F(DateTest, JulianDayFormatterAgreesWithPythonStrftime) {
    // %j is left out on purpose: the library prints the day of the year without padding, 9 for
    // January 9, where Python prints 009. The next test covers it.
    const char *fmt = "%a %A %b %B %h %d %e %m %y %Y %u %w %D %% %n%t|";
    std::vector<int> jds;
    // Steps of about 287 years give some thirty dates from 1583 up to the maximum, all in the
    // years where both calendars agree.
    for (int jd = JD(1583, 1, 1); jd < ZQ_JD_MAX; jd += 104729) jds.push_back(jd);
    jds.push_back(2451545);
    std::string script = "import datetime\nfor j in [";
    for (int jd : jds) script += std::to_string(jd) + ",";
    // repr turns the newline and tab made by %n and %t into the two-character forms \n and \t, so
    // each date takes exactly one line of output and the lines still match the dates by index.
    script += std::string("]:\n  print(repr(datetime.date.fromordinal(j-1721425).strftime('") +
              fmt + "')))\n";
    std::vector<std::string> expected = Lines(RunPython(script));
    ASSERT_EQ(expected.size(), jds.size());
    for (size_t i = 0; i < jds.size(); ++i) {
        std::string got = FormatJD(jds[i], fmt);
        std::string quoted = "'";
        // Applies the same escaping and opening quote as repr to the library's text; the closing
        // quote is added in the comparison.
        for (char c : got) quoted += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
        EXPECT_EQ(quoted + "'", expected[i]) << jds[i];
    }
}

TEST_F(DateTest, JulianDayFormatterWidthsEraAndBounds) {
    int jd = JD(2015, 12, 5);
    // A width pads the year with spaces and the day and month with zeros, unless a space flag asks
    // for spaces: "%5Y" gives " 2015", "%3d" gives "005", "% 4m" gives "  12". The minus flag does
    // not remove the zero in "%-d", and the E and O modifiers change nothing. Year 0 exists, so
    // the BC year is 1 minus the year: -43 prints as 44 BC. The era is added once at the end, even
    // when "%y/%D" prints the year twice.
    struct Case {
        int jd;
        const char *fmt;
        const char *text;
    } cases[] = {
        {jd, "%5Y|%3d|%03e|% 4m|%-d|%Ey|%Od", " 2015|005|005|  12|05|15|05"},
        {jd, "%x", "12/05/2015"},
        {jd, "%j|%3j|%03j", "339|339|339"},
        {JD(2015, 1, 9), "%j|%3j|%03j", "9|  9|009"},
        {jd, "%q%Q", ""},  // unknown conversions print nothing
        {JD(-43, 3, 15), "%Y", "  44 BC"},
        {JD(-43, 3, 15), "%d.%m.", "15.03."},  // no year printed, no era
        {JD(0, 1, 1), "%y/%D", "01/01/01/01 BC"},
        {jd, "%", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatJD(c.jd, c.fmt), c.text) << c.fmt;
    // Day numbers far outside the range still format without reading past the name tables.
    for (int far : {INT32_MIN, -100000000, INT32_MAX}) FormatJD(far, "%a %A %b %B %Y %j %D");
    // Output stops at the end of the buffer, terminated, and literals are cut whole.
    EXPECT_EQ(FormatJD(jd, "%Y-%m-%d", 5), "2015");
    // The size includes the terminator, so 4 leaves room for three bytes. After "ab" one byte is
    // left, too little for the two-byte character, which is dropped whole. A month name, in
    // contrast, is cut to what fits, "Dec" below.
    EXPECT_EQ(FormatJD(jd, "ab\xC3\xA4", 4), "ab");
    EXPECT_EQ(FormatJD(jd, "%B", 4), "Dec");
    // With a size of 0 there is no room even for a terminator, so the buffer must stay as it was
    // and the call still returns 0.
    char untouched[4] = "abc";
    EXPECT_EQ(ConvertJDToFmtDateString(jd, "%Y", untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    // The date string uses the date-only variable, else the locale's date format.
    char out[ZQ_JD_DATE_STRING_SIZE];
    EXPECT_EQ(ConvertJDToDateString(jd, out), 0);
    EXPECT_STREQ(out, "12/05/15");
    // The variable takes effect on the next call without CleanupDateTimeInfo, so a format set by
    // the program while it runs is honoured even when the names are already cached.
    setenv("ZQDATEONLY", "%Y-%m-%d", 1);
    EXPECT_EQ(ConvertJDToDateStrN(jd, out, sizeof out), 0);
    EXPECT_STREQ(out, "2015-12-05");
}

TEST_F(DateTest, DateArithmeticAndParts) {
    // Part 1 is years, 2 months, 3 days and 4 weeks. Adding months or years keeps the day where it
    // exists and otherwise takes the last day of the month: 25 months back from 2015-03-31 is
    // February 2013, so the 28th. Results are held within the range at both ends: ten days before
    // -4712-01-05 gives day 0, and two billion years on gives 9999-01-01 without overflowing.
    struct Case {
        int part, amount;
        ZQDateStruct from, to;
    } cases[] = {
        {2, 1, {2015, 1, 31}, {2015, 2, 28}},        {2, 1, {2016, 1, 31}, {2016, 2, 29}},
        {2, 13, {2015, 12, 15}, {2017, 1, 15}},      {2, -1, {2015, 1, 15}, {2014, 12, 15}},
        {2, -25, {2015, 3, 31}, {2013, 2, 28}},      {1, 1, {2016, 2, 29}, {2017, 2, 28}},
        {1, -4, {2016, 2, 29}, {2012, 2, 29}},       {3, 366, {2015, 12, 25}, {2016, 12, 25}},
        {4, 2, {2015, 12, 25}, {2016, 1, 8}},        {3, -10, {-4712, 1, 5}, {-4712, 1, 1}},
        {1, 2000000000, {2015, 1, 1}, {9999, 1, 1}},
    };
    for (const Case &c : cases) {
        int result = -1;
        ASSERT_EQ(DateAdd(c.part, c.amount, JD(c.from.year, c.from.month, c.from.day), &result), 0);
        ZQDateStruct got;
        JulianDateToDate(result, &got);
        // Packs each date into one number, so a single check covers all three fields: 2016-02-29
        // becomes 20160229.
        EXPECT_EQ(got.year * 10000 + got.month * 100 + got.day,
                  c.to.year * 10000 + c.to.month * 100 + c.to.day)
            << c.part << " " << c.amount;
    }
    int r = 0;
    // Part 5, the weekday, can be read from a date but not added to one.
    EXPECT_EQ(DateAdd(5, 1, 2451545, &r), ZQ_ERROR_DATE_PART);
    EXPECT_EQ(DateDiff(3, 2451545, 2451560, &r), 0);
    EXPECT_EQ(r, 15);
    // Fifteen days hold two whole weeks; the remainder is dropped. Differences in years, part 1,
    // are refused.
    EXPECT_EQ(DateDiff(4, 2451545, 2451560, &r), 0);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(DateDiff(1, 2451545, 2451560, &r), ZQ_ERROR_DATE_PART);

    // Names match in any letter case, and each part has short forms. "m" and "mm" mean the month,
    // and "md" is the day.
    struct Name {
        const char *name;
        int part;
    } names[] = {{"YEAR", 1}, {"yy", 1},  {"yyyy", 1},    {"Month", 2}, {"mm", 2},
                 {"m", 2},    {"day", 3}, {"dd", 3},      {"md", 3},    {"week", 4},
                 {"wk", 4},   {"ww", 4},  {"weekday", 5}, {"WD", 5}};
    for (const Name &n : names) {
        int num = 0;
        EXPECT_EQ(GetNumericDateParts(n.name, &num), 0) << n.name;
        EXPECT_EQ(num, n.part) << n.name;
    }
    EXPECT_EQ(GetNumericDateParts("fortnight", &r), ZQ_ERROR_DATE_PART);
    // The index is the part number, so entry 0 is only a filler.
    int expected[] = {0, 2000, 1, 1, 52, 7};  // 2000-01-01 is in ISO week 52 of 1999
    for (int part = 1; part <= 5; ++part) {
        EXPECT_EQ(GetDatePartNum(part, 2451545, &r), 0);
        EXPECT_EQ(r, expected[part]) << part;
    }
    EXPECT_EQ(GetDatePartNum(6, 2451545, &r), ZQ_ERROR_DATE_PART);
    // TruncateDate clamps a day number into 0 to ZQ_JD_MAX and leaves one already in range
    // unchanged.
    int jd = 5;
    TruncateDate(&jd);
    EXPECT_EQ(jd, 5);
    jd = -5;
    TruncateDate(&jd);
    EXPECT_EQ(jd, 0);
    jd = ZQ_JD_MAX + 1;
    TruncateDate(&jd);
    EXPECT_EQ(jd, ZQ_JD_MAX);
}

// The names of the months and weekdays come from catalogue set 2, the variable names from set
// 255; a catalogue written for the test stands in for the library's.
class CatalogDateTest : public DateTest {
  protected:
    // The base SetUp runs first, so zone and variables are known before the catalogue comes in.
    // The text source is then compiled with gencat, and NLSPATH is pointed at its directory before
    // any names are loaded.
    void SetUp() override {
        DateTest::SetUp();
        dir_ = std::string(ZQ_TEST_BINARY_DIR) + "/datecat_" + std::to_string(getpid());
        std::string msg = dir_ + "/zq.msg";
        ASSERT_EQ(system(("mkdir -p " + dir_).c_str()), 0);
        FILE *f = fopen(msg.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Only December and Friday get a translation, so the other names show the English
        // fallback. In set 255, message 101 renames the date variable, 102 is an empty text and
        // 103 is left out; the last two cases must both keep the built-in name.
        fputs("$set 2\n5126 Dezember\n2785 Freitag\n$set 255\n101 ZQTESTDATE\n102 \n", f);
        fclose(f);
        ASSERT_EQ(system(("gencat " + dir_ + "/zqsystem.cat " + msg).c_str()), 0);
        const char *old = getenv("NLSPATH");
        savedNls_ = old ? old : "";
        // catopen replaces %N with the catalogue name it is asked for, so the file name passed to
        // gencat has to equal the name the library opens.
        setenv("NLSPATH", (dir_ + "/%N").c_str(), 1);
        // Names cached by an earlier test would hide the new catalogue; dropping them makes the
        // next use load them again.
        CleanupDateTimeInfo();
    }
    // NLSPATH goes back before the cache is cleared, so that the next fill can't read this
    // catalogue again, and the directory is removed after that.
    void TearDown() override {
        setenv("NLSPATH", savedNls_.c_str(), 1);
        unsetenv("ZQTESTDATE");
        CleanupDateTimeInfo();
        ASSERT_EQ(system(("rm -rf " + dir_).c_str()), 0);
        DateTest::TearDown();
    }
    std::string dir_, savedNls_;
};

// Part 2 gives the month's name and part 5 the weekday's. A year has no name, so part 1 is
// refused.
TEST_F(CatalogDateTest, NamesComeFromTheCatalogueWithEnglishFallbacks) {
    char name[ZQ_DATE_PART_NAME_SIZE];
    EXPECT_EQ(GetDatePartName(2, JD(2015, 12, 25), name), 0);
    EXPECT_STREQ(name, "Dezember");
    EXPECT_EQ(GetDatePartName(5, JD(2015, 12, 25), name), 0);
    EXPECT_STREQ(name, "Freitag");
    EXPECT_EQ(GetDatePartName(2, JD(2015, 11, 25), name), 0);
    EXPECT_STREQ(name, "November");
    EXPECT_EQ(GetDatePartName(5, JD(2015, 12, 27), name), 0);
    EXPECT_STREQ(name, "Sunday");
    EXPECT_EQ(GetDatePartName(1, JD(2015, 12, 27), name), ZQ_ERROR_DATE_PART);

    ASSERT_EQ(InitDateTimeInfo(), 0);
    EXPECT_STREQ(ZqDateTimeNames()->dateEnvVar, "ZQTESTDATE");
    EXPECT_STREQ(ZqDateTimeNames()->dateOnlyEnv, "ZQDATEONLY");  // empty text keeps the name
    EXPECT_STREQ(ZqDateTimeNames()->timeOnlyEnv, "ZQTIMEONLY");
    // The renamed variable is the one that is read.
    setenv("ZQTESTDATE", "%Y|%m|%d %H", 1);
    struct tm tm = {};
    // struct tm counts years from 1900 and months from 0, so 115 and 11 mean December 2015.
    tm.tm_year = 115, tm.tm_mon = 11, tm.tm_mday = 25, tm.tm_hour = 7;
    char out[64];
    FormatDateTime(out, sizeof out, &tm);
    EXPECT_STREQ(out, "2015|12|25 07");
}

// The first day or month letter in the format decides; weekday letters are passed over, as "%A %d"
// and the C locale's "%a %b" show. A format with neither, such as "%H:%M", counts as month first.
TEST_F(DateTest, MonthOrDayFirstFollowsTheFirstLetterOfTheFormat) {
    struct Case {
        const char *format;
        int monthFirst;
    } cases[] = {{"%d.%m.%Y", 0}, {"%m/%d/%y", 1}, {"%H:%M", 1}, {"%A %d", 0},
                 {"%e %B", 0},    {"%b %d", 1},    {"%Y %h", 1}};
    for (const Case &c : cases) {
        setenv("ZQDATE", c.format, 1);
        // monthbday is worked out when the cache is filled, so each case has to empty the cache or
        // it would see the order of the case before.
        CleanupDateTimeInfo();
        ASSERT_EQ(InitDateTimeInfo(), 0);
        EXPECT_EQ(ZqDateTimeNames()->monthbday, c.monthFirst) << c.format;
    }
    // The C locale's own format starts "%a %b": month first.
    unsetenv("ZQDATE");
    CleanupDateTimeInfo();
    ASSERT_EQ(InitDateTimeInfo(), 0);
    EXPECT_EQ(ZqDateTimeNames()->monthbday, 1);
    EXPECT_STREQ(ZqDateTimeNames()->months[11], "December");
    EXPECT_STREQ(ZqDateTimeNames()->weekAbrv[0], "Sun");
}

TEST_F(DateTest, CleanupLeavesTheCacheReadyToFillAgain) {
    ASSERT_EQ(InitDateTimeInfo(), 0);
    CleanupDateTimeInfo();
    EXPECT_EQ(ZqDateTimeNames()->months[0], nullptr);
    // Every routine fills it again on its next use, the formatters included.
    setenv("ZQDATEONLY", "%d|%m", 1);
    struct tm tm = {};
    tm.tm_mon = 1, tm.tm_mday = 3;
    char out[16];
    FormatDate(out, sizeof out, &tm);
    EXPECT_STREQ(out, "03|02");
    CleanupDateTimeInfo();
    EXPECT_EQ(FormatJD(2451545, "%B %A"), "January Saturday");
}

// Each round empties the cache while no other thread runs, then lets eight threads race to fill
// it. Twenty rounds give a race more chances to show, and a half-filled cache would appear as a
// wrong or empty name.
TEST_F(DateTest, ConcurrentFirstUsesSeeOneFilledCache) {
    for (int round = 0; round < 20; ++round) {
        CleanupDateTimeInfo();
        std::vector<std::thread> threads;
        // Sized before the threads start and never resized, so each thread can write its own
        // element without a lock. The index is captured by value because the loop changes it, and
        // the results are read only after all threads are joined.
        std::vector<std::string> seen(8);
        for (size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&seen, t] {
                char out[64] = "";
                ConvertJDToFmtDateString(2451545 + static_cast<int>(t), "%a %B", out, sizeof out);
                seen[t] = out;
            });
        for (std::thread &t : threads) t.join();
        // Day 2451545 is Saturday 2000-01-01, so the eight threads cover January 1 to 8, which
        // begins and ends on a Saturday.
        const char *days[] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (size_t t = 0; t < seen.size(); ++t)
            EXPECT_EQ(seen[t], std::string(days[t]) + " January");
    }
}

struct StampCase {
    const char *text;
    // Pasted unchanged into the call to datetime.datetime, so fields left off at the end are zero:
    // "2015,7,4" is midnight.
    const char *python;  // the expected local time, as Python's datetime arguments
};

// Date-and-time texts in the C locale, each checked against Python's timestamp of the same local
// time in two zones (one with daylight-saving time).
TEST_F(DateTest, DateAndTimeTextsMatchPythonTimestamps) {
    // The table covers order, names and noon rules. "15/07/04" is read year first because 15 can't
    // be a month. In "4 Jul 15PM" the 15 is the year; with no time given the hour is 0, and PM
    // turns midnight into noon. Two-digit years up to 38 fall in the 2000s and 39 in 1939, a fixed
    // split, unlike the moving cut-off of ConvertDateStringToJD.
    const StampCase cases[] = {
        {"Fri Dec 25 10:30:00 2015", "2015,12,25,10,30"},
        {"12/25/15 10:30:00", "2015,12,25,10,30"},
        {"12/25/15 10:30:00 PM", "2015,12,25,22,30"},
        {"12/25/15 PM 10:30:00", "2015,12,25,22,30"},
        {"12/25/15 12:00:00 AM", "2015,12,25,0,0"},
        {"12/25/2015", "2015,12,25"},
        {"07/04/15 12:00:00", "2015,7,4,12,0"},
        {"15/07/04 12:00:00", "2015,7,4,12,0"},
        {"15 07 04 12:00:00", "2015,7,4,12,0"},
        {"Jul 4 2015 12:00:00", "2015,7,4,12,0"},
        {"Jul 4 15 12:00", "2015,7,4,12,0"},
        {"July 4, 2015 12:00:01", "2015,7,4,12,0,1"},
        {"Jul 4, 15 9:05", "2015,7,4,9,5"},
        {"jul 4 2015 9:05:06 pm", "2015,7,4,21,5,6"},
        {"Jul 4, 2015 9:05 PM", "2015,7,4,21,5"},
        {"Jul 4 2015", "2015,7,4"},
        {"Jul 4, 15", "2015,7,4"},
        {"Saturday, July 04, 2015 09:05:06 PM", "2015,7,4,21,5,6"},
        {"4 Jul 2015 21:05:06", "2015,7,4,21,5,6"},
        {"4 Jul 2015 9:05PM", "2015,7,4,21,5"},
        {"4 Jul 2015 9PM", "2015,7,4,21"},
        {"4 Jul 15PM", "2015,7,4,12"},
        {"Saturday, 07/04/15 12:00:00", "2015,7,4,12,0"},
        {"Sat 07/04/15", "2015,7,4"},
        {"  07/04/15 12:00:00  ", "2015,7,4,12,0"},
        {"02/29/00", "2000,2,29"},
        {"01/01/38", "2038,1,1"},
        {"01/01/39", "1939,1,1"},
    };
    // New York is five hours behind UTC for the December texts and four for the July ones, so both
    // offsets are tried: 10:30 on 2015-12-25 is 1451039400 in UTC and 1451057400 there.
    for (const char *zone : {"UTC", "America/New_York"}) {
        UseZone(zone);
        std::string script =
            "import datetime, zoneinfo\nz=zoneinfo.ZoneInfo('" + std::string(zone) + "')\n";
        for (const StampCase &c : cases)
            script += "print(int(datetime.datetime(" + std::string(c.python) +
                      ",tzinfo=z).timestamp()))\n";
        std::vector<std::string> expected = Lines(RunPython(script));
        ASSERT_EQ(expected.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(zone) + ": " + cases[i].text);
            int value = 0;
            // Starts as TRUE so that the check below proves the parser cleared it for an absolute
            // time.
            ZQBoolean relative = TRUE;
            bool ok = ConvertTimeValue(cases[i].text, TRUE, &value, &relative);
            if (expected[i].size() && expected[i][0] == '-') {
                EXPECT_FALSE(ok);  // before 1970 a timestamp is not representable
                continue;
            }
            EXPECT_TRUE(ok);
            EXPECT_FALSE(relative);
            EXPECT_EQ(std::to_string(value), expected[i]);
        }
    }
}

TEST_F(DateTest, TimesAloneDurationsAndBadTexts) {
    UseZone("America/New_York");
    time_t now = time(nullptr);
    struct tm today;
    localtime_r(&now, &today);
    auto todayAt = [&](int h, int m, int s) {
        struct tm t = today;
        // A tm_isdst of -1 lets mktime work out whether daylight-saving time applies at that hour,
        // which may differ from the moment the test runs.
        t.tm_hour = h, t.tm_min = m, t.tm_sec = s, t.tm_isdst = -1;
        return static_cast<int>(mktime(&t));
    };
    // The absolute flag decides what a bare time means: "1:30" is half past one today when it is
    // TRUE, and a duration of 3600 + 1800 = 5400 seconds when it is FALSE. Hours of a duration may
    // pass 24, so "100:00" is 360000. The minus sign applies to the hours alone: "-1:30" is -3600
    // + 1800 = -1800. A value of 0 in an accepted case means that its result is not compared.
    struct Case {
        const char *text;
        ZQBoolean absolute;
        bool ok;
        bool relative;
        int value;
    } cases[] = {
        {"10:30:00", TRUE, true, false, todayAt(10, 30, 0)},
        {"10:30 PM", TRUE, true, false, todayAt(22, 30, 0)},
        {"1:30", TRUE, true, false, todayAt(1, 30, 0)},
        {"10", TRUE, true, false, 0},  // month of today's date, see below
        {"1:30", FALSE, true, true, 5400},
        {"2", FALSE, true, false, 0},  // a number alone is the month of today's date
        {"1:30:15", FALSE, true, true, 5415},
        {"100:00", FALSE, true, true, 360000},
        {"-1:30", FALSE, true, true, -1800},
        {"1:30 ", FALSE, true, true, 5400},
        {"1:x", FALSE, false, false, 0},
        {"1:30:15:1", FALSE, false, false, 0},
        {"99999999999:00", FALSE, false, false, 0},
        {"soon", FALSE, false, false, 0},
        {"", FALSE, false, false, 0},
        {"13/45/15", TRUE, false, false, 0},
        {"02/30/15", TRUE, false, false, 0},
        {"12/25/15 13:00:00 PM", TRUE, true, false, 0},  // an afternoon hour stays as it is
        {"12/25/15 13:00:00 AM", TRUE, false, false, 0},
        {"12/25/15 25:00:00", TRUE, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int value = 7;
        ZQBoolean relative = TRUE;
        EXPECT_EQ(ConvertTimeValue(c.text, c.absolute, &value, &relative) != 0, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(relative != 0, c.relative);
        if (c.value) {
            EXPECT_EQ(value, c.value);
        }
    }
    // "10" is October of today's date at midnight: only the month of the date format matched.
    int value = 0;
    ZQBoolean relative = FALSE;
    ASSERT_TRUE(ConvertTimeValue("10", FALSE, &value, &relative));
    struct tm t = today;
    t.tm_mon = 9, t.tm_hour = t.tm_min = t.tm_sec = 0, t.tm_isdst = -1;
    EXPECT_EQ(value, static_cast<int>(mktime(&t)));
    EXPECT_FALSE(relative);
    // A timestamp of digits only.
    ASSERT_TRUE(ConvertTimeValue("1451039400", TRUE, &value, &relative));
    // The number is already in seconds since 1970, so the New York zone set above does not shift
    // it.
    EXPECT_EQ(value, 1451039400);
}

TEST_F(DateTest, TimesOfDay) {
    // Results are seconds since midnight: 10:30:05 PM is 22 * 3600 + 30 * 60 + 5 = 81005. A plain
    // number is taken as seconds and held at 86399, the last second of the day, while a clock time
    // out of range, such as "25:00", is refused.
    struct Case {
        const char *text;
        bool ok;
        int seconds;
    } cases[] = {
        {"10:30:00", true, 37800},
        {"10:30:05 PM", true, 81005},
        {"10:30", true, 37800},
        {"10:30 pm", true, 81000},
        {"12:00 AM", true, 0},
        {"12:15 PM", true, 44100},
        {"23:59:59", true, 86399},
        {"3600", true, 3600},
        {"100000", true, 86399},
        {"0", true, 0},
        {"25:00", false, 0},
        {"10:61", false, 0},
        {"13:00 PM x", false, 0},
        {"noon", false, 0},
        {"", false, 0},
        {"12/25/15 10:30:00", true, 37800},  // a date and time gives its time of day
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int value = -1;
        EXPECT_EQ(ConvertTimeOfDayValue(c.text, &value) != 0, c.ok);
        // A refused text must set the output to 0, which is why it starts at -1.
        EXPECT_EQ(value, c.ok ? c.seconds : 0);
    }
    int value = -1;
    EXPECT_TRUE(ConvertFmtTimeStringToTimeOfDayValue("7.05.09", "%H.%M.%S", &value));
    EXPECT_EQ(value, 7 * 3600 + 5 * 60 + 9);
    // The x in the text matches the one in the format, yet the call fails, because the time
    // matcher refuses letters in a format that it does not know, even as literals.
    EXPECT_FALSE(ConvertFmtTimeStringToTimeOfDayValue("7x05", "%Hx%M", &value));
}

TEST_F(DateTest, MatcherKeepsUnsetFieldsAndLeavesTheRecordOnFailure) {
    struct tm tm = {};
    tm.tm_year = 99, tm.tm_mon = 5, tm.tm_mday = 6, tm.tm_hour = 7, tm.tm_min = 8, tm.tm_sec = 9;
    const struct tm before = tm;
    // Fields the format does not name keep the caller's values; the rest of the input is returned.
    const char *rest = zqstrptime("11:12 tail", "%H:%M", &tm);
    ASSERT_NE(rest, nullptr);
    // The blank after the minutes is skipped as well, so the returned pointer is at the first
    // character of the next word.
    EXPECT_STREQ(rest, "tail");
    EXPECT_EQ(tm.tm_hour, 11);
    EXPECT_EQ(tm.tm_min, 12);
    EXPECT_EQ(tm.tm_sec, 9);
    EXPECT_EQ(tm.tm_mday, 6);
    // The percent sign is optional, a precision after a dot is ignored, %D follows monthbday.
    tm = before;
    ASSERT_NE(zqstrptime("03/04/05", "D", &tm), nullptr);
    // Read month first, the default order: March is month 2 counted from 0, and the two-digit year
    // 05 is 2005, stored as 105.
    EXPECT_EQ(tm.tm_mon, 2);
    EXPECT_EQ(tm.tm_mday, 4);
    EXPECT_EQ(tm.tm_year, 105);
    tm = before;
    ASSERT_NE(zqstrptime("10:11:12", "%.3T", &tm), nullptr);
    EXPECT_EQ(tm.tm_sec, 12);
    for (const char *bad : {"13:00 AM", "02/30/15", "x", "   ", "10:61"}) {
        tm = before;
        // Each bad text gets a format it should otherwise fit, so that the value causes the
        // refusal: February 30, an hour of 13 with AM, and a minute of 61 in the 24-hour format.
        // The blank and "x" texts hold nothing to match.
        const char *fmt = bad[0] == '0' ? "%m/%d/%y" : "%I:%M %p";
        if (strcmp(bad, "10:61") == 0) fmt = "%H:%M";
        EXPECT_EQ(zqstrptime(bad, fmt, &tm), nullptr) << bad;
        // Compares the whole record, so a field filled in before the mismatch was found would show
        // up.
        EXPECT_EQ(memcmp(&tm, &before, sizeof tm), 0) << bad;
    }
    EXPECT_EQ(zqstrptime(nullptr, "%H", &tm), nullptr);
    EXPECT_EQ(zqstrptime("1", nullptr, &tm), nullptr);
    // The time matcher refuses letters it does not know and clears the date fields.
    tm = before;
    EXPECT_EQ(zqstrptimeofday("10 x", "%H x", &tm), nullptr);
    // The record still holds the values of before. The date fields are cleared to 0, but the
    // seconds, which the format does not name, stay at 9.
    ASSERT_NE(zqstrptimeofday("10-30", "%H-%M", &tm), nullptr);
    EXPECT_EQ(tm.tm_hour, 10);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_sec, 9);
    EXPECT_EQ(tm.tm_mday, 0);
    EXPECT_EQ(tm.tm_year, 0);
    const char *after = nullptr;
    // Blanks before the name, and blanks and commas after it, are skipped along with it. When no
    // weekday is found, the output pointer is set to null.
    EXPECT_TRUE(StripLeadWeekday(" \tSaturday ,, 07/04/15", &after));
    EXPECT_STREQ(after, "07/04/15");
    EXPECT_FALSE(StripLeadWeekday("Sonnabend", &after));
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(ConvertToFourDigitYear(2055, 55), 2055);
    // Placed in the cut-off's century, 56 would be 2056; that is past 2055, so the year drops by
    // 100 to 1956.
    EXPECT_EQ(ConvertToFourDigitYear(2055, 56), 1956);
    EXPECT_EQ(ConvertToFourDigitYear(2100, 0), 2100);
}

// Texts standing in for a German locale: names, day-first formats and the morning text.
TEST_F(DateTest, LocaleNamesAndFormatsComeFromTheLocale) {
    // Static storage keeps these texts alive after the test body ends, until TearDown puts the
    // defaults back. Weekdays start with Sunday, as in struct tm. The letter after each \xA4 is
    // not a hex digit; one from a to f would be taken into the escape, and the literal would need
    // splitting there.
    static const ZqDateTimeLocaleTexts german = {
        {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September",
         "Oktober", "November", "Dezember"},
        {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
        {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
        {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
        "vorm.",
        "nachm.",
        "%a %d %b %Y %T",
        "%d.%m.%Y",
        "%T"};
    ZqSetDateTimeLocaleTexts(&german);
    ASSERT_EQ(InitDateTimeInfo(), 0);
    // The day comes before the month in "%a %d %b %Y %T", so dates are day first, and %D follows
    // that order when printing and when parsing.
    EXPECT_EQ(ZqDateTimeNames()->monthbday, 0);
    const int march = JD(2015, 3, 6);
    EXPECT_EQ(FormatJD(march, "%A, %d. %B %Y (%a %b) %D"),
              "Freitag, 06. M\xC3\xA4rz 2015 (Fr M\xC3\xA4r) 06/03/15");
    struct Case {
        const char *text;
        const char *python;
    } cases[] = {
        {"Fr 06 M\xC3\xA4r 2015 10:30:00", "2015,3,6,10,30"},
        {"06.03.2015", "2015,3,6"},
        {"06.03.2015 10:30:00", "2015,3,6,10,30"},
        {"06.03.2015 10:30:00 nachm.", "2015,3,6,22,30"},
        {"Freitag, 06.03.2015", "2015,3,6"},
        {"m\xC3\xA4rz 6 2015", "2015,3,6"},
        {"06/03/2015 10:30", "2015,3,6,10,30"},  // %D is day first too
        {"06/03/15 10:30", "2006,3,15,10,30"},   // the year-first pattern comes before %D
    };
    // The expected values use UTC because SetUp put the test in that zone.
    std::string script = "import datetime\n";
    for (const Case &c : cases)
        script += "print(int(datetime.datetime(" + std::string(c.python) +
                  ",tzinfo=datetime.timezone.utc).timestamp()))\n";
    std::vector<std::string> expected = Lines(RunPython(script));
    ASSERT_EQ(expected.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        int value = 0;
        ZQBoolean relative = FALSE;
        EXPECT_TRUE(ConvertTimeValue(cases[i].text, TRUE, &value, &relative)) << cases[i].text;
        EXPECT_EQ(std::to_string(value), expected[i]) << cases[i].text;
    }
    int seconds = 0;
    // "nachm." takes the place of PM: 22 * 3600 + 30 * 60 = 81000.
    EXPECT_TRUE(ConvertTimeOfDayValue("10:30 nachm.", &seconds));
    EXPECT_EQ(seconds, 81000);
}

TEST_F(DateTest, FormattersUseTheVariablesElseTheLocale) {
    struct tm tm = {};
    tm.tm_year = 115, tm.tm_mon = 11, tm.tm_mday = 25, tm.tm_hour = 22, tm.tm_min = 30;
    char out[64];
    FormatDate(out, sizeof out, &tm);
    EXPECT_STREQ(out, "12/25/15");
    FormatTime(out, sizeof out, &tm);
    EXPECT_STREQ(out, "22:30:00");
    FormatDateTime(out, sizeof out, &tm);
    EXPECT_STREQ(out, "12/25/15 22:30:00");
    setenv("ZQDATEONLY", "%Y-%m-%d", 1);
    setenv("ZQTIMEONLY", "%I %p", 1);
    FormatDate(out, sizeof out, &tm);
    EXPECT_STREQ(out, "2015-12-25");
    FormatTime(out, sizeof out, &tm);
    EXPECT_STREQ(out, "10 PM");
    FormatDate(out, sizeof out, nullptr);
    EXPECT_STREQ(out, "");
    // This differs from ConvertJDToFmtDateString, which keeps as much as fits in a small buffer.
    FormatDate(out, 5, &tm);  // does not fit: empty, never cut mid-way
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(
        ConvertZQTimestampToFmtDateTimeString(1451082600, "%Y-%m-%d %H:%M", sizeof out, out));
    EXPECT_STREQ(out, "2015-12-25 22:30");
    // The first argument is seconds since midnight, not a timestamp. This function takes the
    // buffer before the size, while the timestamp one above takes the size first.
    EXPECT_TRUE(ConvertZQTimestampToFmtTimeString(81005, "%H:%M:%S", out, sizeof out));
    EXPECT_STREQ(out, "22:30:05");
    ZQTimestamp t = 0;
    EXPECT_TRUE(ConvertFmtDateTimeStringToZQTimestamp("2015-12-25 22:30", "%Y-%m-%d %H:%M", &t));
    EXPECT_EQ(t, 1451082600);
}

}  // namespace

namespace {

// Random texts built from the pieces of dates and times never crash a parser; each gives a
// result or a refusal.
TEST(DateRobustness, ArbitraryTextsAreParsedOrRefused) {
    // The pieces include a number too large for 32 bits, a lone percent sign, and separators that
    // can land at the start, at the end or doubled.
    const char *pieces[] = {"12",          "/",  ":",  " ",    ",", "Dec", "December",
                            "Friday",      "PM", "am", "2015", "-", ".",   "%",
                            "99999999999", "\t", "0",  "31",   "x", "Sat"};
    // The fixed seed gives the same texts on each run, so a crash can be repeated. Unsigned
    // arithmetic wraps without undefined behaviour, and the shift drops the low bits, which repeat
    // with short periods in such a generator.
    unsigned seed = 777;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Up to seven pieces; zero gives the empty text.
        size_t n = next() % 8;
        for (size_t i = 0; i < n; ++i) text += pieces[next() % std::size(pieces)];
        int value = 0, jd = 0;
        ZQBoolean relative = FALSE;
        // Odd rounds ask for an absolute time and even ones allow a duration, so both paths get
        // random input. Results are ignored here: the test fails only if a call crashes or a
        // checking tool stops it.
        ConvertTimeValue(text.c_str(), static_cast<ZQBoolean>(round & 1), &value, &relative);
        ConvertTimeOfDayValue(text.c_str(), &value);
        ConvertDateStringToJD(-1, text.c_str(), &jd);
        ConvertISODateStringToJD(text.c_str(), &jd);
        struct tm tm = {};
        // A cleared record has day 0, which is no valid date; 1 gives the matcher a usable
        // starting day.
        tm.tm_mday = 1;
        // The text serves as its own format too, which also exercises odd formats such as a
        // percent sign at the end.
        zqstrptime(text.c_str(), text.c_str(), &tm);
        zqstrptimeofday(text.c_str(), text.c_str(), &tm);
    }
}

}  // namespace
