/* Date and time formatting, Julian day numbers and date arithmetic. Julian days count from
 * -4712-01-01 of the Julian calendar; dates up to 1582-10-04 are Julian, from 1582-10-15
 * Gregorian. Names come from the date name cache (datetime_names) and catalogue set 2. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <string>

#include "base/os.h"
#include "status/status.h"
#include "locale/datetime.h"
#include "text/mbutil.h"

namespace {

// Turns Julian day numbers into calendar dates, text and date parts, and back. DateToJulianDate
// and JulianDateToDate are the centre: formatting, part extraction and month arithmetic split a
// day number with the one, and parsing and DateAdd rebuild it with the other. Formatting by day
// number has its own interpreter, ConvertJDToFmtDateStrN, which writes through the bounded Output
// class, whereas struct tm and timestamp formatting go to strftime. The name cache must be filled
// before its names or variable names are read, so the routines that use it call InitDateTimeInfo
// first.
constexpr int kDateNameSet = 2;
constexpr int kMonthNameBase = 5114;        // + month 1-12
constexpr int kWeekdayNameBase = 2781;      // Monday; Sunday is 2787
constexpr int kFirstGregorianJD = 2299161;  // 1582-10-15

const char kDefaultMonthsStr[12][10] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
// Sunday first, to match GetWeekday minus 1, while the catalogue numbers start at Monday.
const char kDefaultWeeksStr[7][10] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// Dates before the calendar change use the Julian rules.
bool BeforeGregorian(int year, int month, int day) {
    if (year != 1582) return year < 1582;
    if (month != 10) return month < 10;
    return day < 15;
}

// 1500 is a leap year under the Julian rule and 1900 is not under the Gregorian. Year 0, which is
// 1 BC, is a leap year too, because years are counted with a zero.
bool LeapYearOn(int year, int month, int day) {
    if (BeforeGregorian(year, month, day)) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1-12, as it indexes the table. October 1582 gives 31, its last day number, not
// its count of days.
int MonthLength(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && LeapYearOn(year, 2, 1)) return 29;
    return kDays[month - 1];
}

size_t Strftime(char *buffer, size_t maxsize, const char *format, const struct tm *tm) {
    if (buffer == nullptr || maxsize == 0) return 0;
    buffer[0] = '\0';
    if (tm == nullptr) return 0;
    size_t n = strftime(buffer, maxsize, format, tm);
    if (n == 0) buffer[0] = '\0';  // strftime leaves the buffer undefined when it does not fit
    return n;
}

// The variable's name is read from the cache only once the cache is filled.
size_t FormatWith(const char *ZqDateTimeInfo::*variable, const char *fallback, char *buffer,
                  size_t maxsize, const struct tm *timeptr) {
    // Returns before the buffer is touched, so after a failed set-up the caller must rely on the
    // 0, not on the text.
    if (InitDateTimeInfo() != 0) return 0;
    const char *format = ZqDateFormatFromEnvironment(ZqDateTimeNames()->*variable);
    return Strftime(buffer, maxsize, format ? format : fallback, timeptr);
}

// Output of the Julian-day formatter: appends while room is left for the terminator.
class Output {
  public:
    Output(char *out, char *end) : p_(out), end_(end) {}
    // True when n bytes and a terminator fit, so Room(0) asks for the terminator alone. The strict
    // comparison keeps p_ below end_ after each write.
    bool Room(size_t n) const { return p_<end_ &&static_cast<size_t>(end_ - p_)> n; }
    // Cuts by bytes and terminates after each append, so the output is a valid string whenever
    // formatting stops. With 4 bytes left, a 6-byte text contributes 3.
    void Put(const char *text, size_t n) {
        if (!Room(0)) return;
        size_t fit = std::min(n, static_cast<size_t>(end_ - p_) - 1);
        memcpy(p_, text, fit);
        p_ += fit;
        *p_ = '\0';
    }
    // Literal text is cut to whole characters that fit.
    void PutWhole(const char *text, size_t n) {
        if (!Room(0)) return;
        size_t room = static_cast<size_t>(end_ - p_) - 1;
        size_t fit = n <= room ? n : mbstrnlen(text, room);
        Put(text, fit);
    }
    // Pads on the left only and never shortens: "5" in width 3 with '0' gives "005", and a text
    // longer than the width is written whole.
    void Padded(const std::string &text, unsigned width, char fill) {
        if (text.size() < width) {
            std::string pad(width - text.size(), fill);
            Put(pad.data(), pad.size());
        }
        Put(text.data(), text.size());
    }

  private:
    char *p_;
    char *end_;
};

std::string Number(const char *format, int a, int b = 0, int c = 0) {
    // Three ints of up to 11 characters, two slashes and the terminator need 36 bytes. Formats
    // that use fewer values ignore the rest.
    char buf[48];
    snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// Counts real days since January 1, so the ten dropped days of 1582 are not counted: October 4 is
// day 277 and October 15 is day 278.
int DayOfYear(int jd, const ZQDateStruct &date) {
    ZQDateStruct first = {date.year, 1, 1};
    int start = 0;
    DateToJulianDate(&first, &start);
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(jd) - start + 1, INT32_MIN, INT32_MAX));
}

// Rounds towards minus infinity, for a positive b. Plain division would turn -1 / 12 into 0 and
// leave a negative month remainder; here it gives -1, with remainder 11.
long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The name buffer must hold ZQ_DATE_PART_NAME_SIZE bytes. An empty catalogue text is replaced by
// the English default, so the result is always 0 and callers return it directly.
int DateNameFromCatalog(int msgNum, const char *fallback, char *name) {
    ZQGetMessageWithDefault(kDateNameSet, msgNum, fallback, name);
    if (name[0] == '\0') mbCopyTerminated(name, fallback, ZQ_DATE_PART_NAME_SIZE);
    return 0;
}

}  // namespace

extern "C" {

size_t FormatDate(char *buffer, size_t maxsize, const struct tm *timeptr) {
    return FormatWith(&ZqDateTimeInfo::dateOnlyEnv, "%x", buffer, maxsize, timeptr);
}

size_t FormatTime(char *buffer, size_t maxsize, const struct tm *timeptr) {
    return FormatWith(&ZqDateTimeInfo::timeOnlyEnv, "%X", buffer, maxsize, timeptr);
}

size_t FormatDateTime(char *buffer, size_t maxsize, const struct tm *timeptr) {
    return FormatWith(&ZqDateTimeInfo::dateEnvVar, "%x %X", buffer, maxsize, timeptr);
}

// Does not validate the fields; code that takes them from text must run ValidateDate first, as the
// ISO parser does.
int DateToJulianDate(const ZQDateStruct *date, int *jd) {
    if (date == nullptr || jd == nullptr) return ZQ_ERROR_INVALID_DATE;
    // Years are counted from March, which puts the leap day at the year's end: a is 1 for January
    // and February, which then belong to the previous year as months 10 and 11. Adding 4800 keeps
    // y positive over the accepted range, so the divisions round down.
    long long a = (14 - date->month) / 12;
    long long y = static_cast<long long>(date->year) + 4800 - a;
    long long m = date->month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m. For 1582-10-15, m is 7 and y 6382:
    // 15 + 214 + 2329430 + 1595 = 2331254, and the Gregorian correction -63 + 15 - 32045 gives
    // 2299161. 1582-10-04 comes out as 2299160, so the two rules join without a gap.
    long long v = date->day + (153 * m + 2) / 5 + 365 * y + y / 4;
    // The Julian rule holds up to 1582-10-04; the ten days after it do not exist.
    bool julian = date->year != 1582  ? date->year < 1582
                  : date->month != 10 ? date->month < 10
                                      : date->day < 5;
    if (julian)
        v -= 32083;
    else
        v += -y / 100 + y / 400 - 32045;
    *jd = static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return 0;
}

int JulianDateToDate(int jd, ZQDateStruct *date) {
    if (date == nullptr) return ZQ_ERROR_INVALID_DATE;
    long long b = 0, c = 0;
    // The Julian branch has no century correction, so b stays 0. Day 2299161 takes the other
    // branch and gets b = 63 and c = 30178.
    if (jd < kFirstGregorianJD) {
        c = static_cast<long long>(jd) + 32082;
    } else {
        long long a = static_cast<long long>(jd) + 32044;
        b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
    }
    // Splits c into years and days from March 1. Continuing with 30178: d is 82, e 228 and m 7,
    // hence day 228 - 214 + 1 = 15, month 10 and year 6300 + 82 - 4800 = 1582. m / 10 is 1 for
    // January and February, moving them back into the next calendar year.
    long long d = (4 * c + 3) / 1461;
    long long e = c - 1461 * d / 4;
    long long m = (5 * e + 2) / 153;
    date->day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    date->month = static_cast<int>(m + 3 - 12 * (m / 10));
    date->year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return 0;
}

ZQBoolean IsLeapYear(const ZQDateStruct *date) {
    if (date == nullptr) return FALSE;
    return LeapYearOn(date->year, date->month, date->day);
}

// 1 is Sunday, 7 Saturday. Day 0 is a Monday and gives 2; 2299161 has remainder 4 and gives 6, a
// Friday. Adding 8 instead of 1 keeps the sum positive for negative day numbers.
int GetWeekday(int jd) {
    return ((jd % 7) + 8) % 7 + 1;
}

// ISO week number: subtracting jd % 7 goes back to the Monday of the week, so all its days get the
// same number. For 2000-01-01, day 2451545, d4 is 1093 and d1 363, giving 52, the last week of
// 1999.
int GetWeekNumber(int jd) {
    long long d4 = ((static_cast<long long>(jd) - jd % 7 + 31741) % 146097) % 36524 % 1461;
    long long l = d4 / 1460;
    long long d1 = (d4 - l) % 365 + l;
    return static_cast<int>(d1 / 7 + 1);
}

// Clamps into the accepted range: -5 becomes 0 and 6000000 becomes 5373120.
void TruncateDate(int *jd) {
    if (jd == nullptr) return;
    *jd = std::clamp(*jd, ZQ_JD_MIN, ZQ_JD_MAX);
}

// Interprets the format itself because day numbers reach years before the common era. end is
// exclusive, and output that does not fit is cut, not reported.
void ConvertJDToFmtDateStrN(int jd, const char *format, char *out, char *end) {
    if (out == nullptr || end <= out || format == nullptr) return;
    *out = '\0';
    if (InitDateTimeInfo() != 0) return;
    const ZqDateTimeInfo *info = ZqDateTimeNames();
    ZQDateStruct date;
    JulianDateToDate(jd, &date);
    int weekday = GetWeekday(jd);  // 1 = Sunday
    // Day numbers far outside the valid range have no month to name.
    bool knownMonth = date.month >= 1 && date.month <= 12;
    // Year 0 is shown as 1 BC and -4712 as 4713 BC.
    bool bc = date.year <= 0;
    int shownYear = bc ? 1 - date.year : date.year;
    bool yearPrinted = false;
    Output o(out, end);
    const char *p = format;
    while (*p) {
        const char *pct = strchr(p, '%');
        size_t literal = pct ? static_cast<size_t>(pct - p) : strlen(p);
        o.PutWhole(p, literal);
        if (pct == nullptr) break;
        p = pct + 1;
        unsigned width = 0;
        bool widthSet = false;
        char fill = 0;
        // Accepts flags, modifiers and width in any order; '-', 'E', 'O' and '.' are skipped
        // without effect. A '0' before the width sets the fill, a later one is a digit: "%05d"
        // pads to 5 with zeros, "%10d" means width 10. The cap of 255 bounds the padding and
        // prevents overflow.
        for (;; ++p) {
            if (*p == '-' || *p == 'E' || *p == 'O' || *p == '.') continue;
            if (*p == ' ') {
                fill = ' ';
            } else if (*p == '0' && !widthSet) {
                fill = '0';
            } else if (*p >= '0' && *p <= '9') {
                width = std::min(width * 10 + static_cast<unsigned>(*p - '0'), 255u);
                widthSet = true;
            } else {
                break;
            }
        }
        char conv = *p;
        // A '%' with no conversion after it ends the output; stepping past the terminator would
        // read beyond the format.
        if (conv == '\0') break;
        ++p;
        unsigned defWidth = 1;
        char defFill = ' ';
        // An explicit width or fill overrides these defaults: on day 5, "%d" gives "05", "%e"
        // gives " 5" and "%1d" gives "5".
        if (conv == 'd' || conv == 'm' || conv == 'y') defWidth = 2, defFill = '0';
        if (conv == 'e') defWidth = 2;
        if (conv == 'Y') defWidth = 4;
        unsigned w = widthSet ? width : defWidth;
        char f = fill ? fill : defFill;
        std::string text;
        switch (conv) {
            case 'a':
                text = info->weekAbrv[weekday - 1];
                break;
            case 'A':
                text = info->week[weekday - 1];
                break;
            case 'b':
            case 'h':
                if (knownMonth) text = info->monthsAbrev[date.month - 1];
                break;
            case 'B':
                if (knownMonth) text = info->months[date.month - 1];
                break;
            case 'd':
            case 'e':
                text = Number("%d", date.day);
                break;
            case 'm':
                text = Number("%d", date.month);
                break;
            case 'j':
                text = Number("%d", DayOfYear(jd, date));
                break;
            case 'y':
                text = Number("%d", shownYear % 100);
                yearPrinted = true;
                break;
            case 'Y':
                text = Number("%d", shownYear);
                yearPrinted = true;
                break;
            case 'D':
            case 'x': {
                const char *shape = conv == 'D' ? "%02d/%02d/%02d" : "%02d/%02d/%04d";
                int y = conv == 'D' ? shownYear % 100 : shownYear;
                // Day-first or month-first order follows the cached flag for both conversions; %D
                // shortens the year to two digits, %x keeps it whole.
                text = info->monthbday == 0 ? Number(shape, date.day, date.month, y)
                                            : Number(shape, date.month, date.day, y);
            }
                yearPrinted = true;
                break;
            case 'u':
                // Turns Sunday = 1 into Monday = 1: Sunday gives (1 + 5) % 7 + 1 = 7, Monday 1.
                text = Number("%d", (weekday + 5) % 7 + 1);
                break;
            case 'w':
                text = Number("%d", weekday - 1);
                break;
            case 'n':
                // The continue belongs to the while loop, so these characters skip the padding
                // below. An unknown conversion takes the same way and prints nothing.
                o.Put("\n", 1);
                continue;
            case 't':
                o.Put("\t", 1);
                continue;
            case '%':
                o.Put("%", 1);
                continue;
            default:
                continue;
        }
        o.Padded(text, w, f);
    }
    // Added once at the very end, wherever the year stood, and only if one was printed.
    if (bc && yearPrinted) o.Put(" BC", 3);
}

int ConvertJDToFmtDateString(int jd, const char *fmt, char *dateStr, size_t maxsize) {
    if (dateStr == nullptr || maxsize == 0) return 0;
    // The formatter returns nothing, so a set-up failure is caught here to give the caller its
    // error code.
    int result = InitDateTimeInfo();
    if (result != 0) return result;
    ConvertJDToFmtDateStrN(jd, fmt, dateStr, dateStr + maxsize);
    return 0;
}

int ConvertJDToDateStrN(int jd, char *dateStr, size_t maxsize) {
    if (dateStr == nullptr || maxsize == 0) return 0;
    dateStr[0] = '\0';
    int result = InitDateTimeInfo();
    if (result != 0) return result;
    // A format in the date-only environment variable wins over the locale's D_FMT.
    const char *format = ZqDateFormatFromEnvironment(ZqDateTimeNames()->dateOnlyEnv);
    ConvertJDToFmtDateStrN(jd, format ? format : ZqLocaleText(D_FMT), dateStr, dateStr + maxsize);
    return 0;
}

int ConvertJDToDateString(int jd, char *dateStr) {
    return ConvertJDToDateStrN(jd, dateStr, ZQ_JD_DATE_STRING_SIZE);
}

// Takes an optional minus, a four-digit year and two-digit month and day. Text after the tenth
// character is ignored, so "2024-02-29T10:00" is read as its date. The year counts with a zero:
// -0001 is 2 BC.
int ConvertISODateStringToJD(const char *dateStr, int *jd) {
    if (dateStr == nullptr) return ZQ_ERROR_ISO_DATE_FORM;
    const char *p = dateStr;
    bool negative = *p == '-';
    if (negative) ++p;
    static const char kShape[] = "dddd-dd-dd";
    // A short string fails at its terminator, which matches neither a digit nor a dash, so nothing
    // beyond it is read.
    for (size_t i = 0; i < sizeof kShape - 1; ++i) {
        bool ok = kShape[i] == 'd' ? (p[i] >= '0' && p[i] <= '9') : p[i] == '-';
        if (!ok) return ZQ_ERROR_ISO_DATE_FORM;
    }
    ZQDateStruct date;
    date.year = atoi(std::string(p, 4).c_str()) * (negative ? -1 : 1);
    date.month = (p[5] - '0') * 10 + (p[6] - '0');
    date.day = (p[8] - '0') * 10 + (p[9] - '0');
    if (!ValidateDate(&date)) return ZQ_ERROR_INVALID_DATE;
    return DateToJulianDate(&date, jd);
}

int ConvertJDToISODateString(int jd, char *dateStr) {
    if (dateStr == nullptr) return ZQ_ERROR_INVALID_DATE;
    ZQDateStruct date;
    JulianDateToDate(jd, &date);
    // The precision counts digits without the sign, so year -5 becomes "-0005", the form the ISO
    // parser accepts; a width of 4 would give "-005".
    snprintf(dateStr, ZQ_ISO_DATE_SIZE, "%.4d-%.2d-%.2d", date.year, date.month, date.day);
    return 0;
}

// Matches without regard to case and yields the part numbers that the routines below take. An
// unknown name leaves *num as it was.
int GetNumericDateParts(const char *name, int *num) {
    static const struct {
        const char *name;
        int part;
    } kNames[] = {{"year", 1}, {"yy", 1},  {"yyyy", 1},    {"month", 2}, {"mm", 2},
                  {"m", 2},    {"day", 3}, {"dd", 3},      {"md", 3},    {"week", 4},
                  {"wk", 4},   {"ww", 4},  {"weekday", 5}, {"wd", 5}};
    if (name == nullptr || num == nullptr) return ZQ_ERROR_DATE_PART;
    for (const auto &n : kNames) {
        if (strcasecmp(name, n.name) == 0) {
            *num = n.part;
            return 0;
        }
    }
    return ZQ_ERROR_DATE_PART;
}

int GetDatePartNum(int part, int jd, int *result) {
    if (result == nullptr) return ZQ_ERROR_DATE_PART;
    ZQDateStruct date;
    JulianDateToDate(jd, &date);
    switch (part) {
        case 1:
            *result = date.year;
            return 0;
        case 2:
            *result = date.month;
            return 0;
        case 3:
            *result = date.day;
            return 0;
        case 4:
            *result = GetWeekNumber(jd);
            return 0;
        case 5:
            *result = GetWeekday(jd);
            return 0;
        default:
            return ZQ_ERROR_DATE_PART;
    }
}

int GetDatePartName(int part, int jd, char *name) {
    if (name == nullptr) return ZQ_ERROR_DATE_PART;
    ZQDateStruct date;
    JulianDateToDate(jd, &date);
    // Only month and weekday have names; other parts, or a month outside 1-12, end in the error
    // below.
    if (part == 2 && date.month >= 1 && date.month <= 12)
        return DateNameFromCatalog(kMonthNameBase + date.month, kDefaultMonthsStr[date.month - 1],
                                   name);
    if (part == 5) {
        int weekday = GetWeekday(jd);
        // The catalogue starts at Monday: Sunday, 1, maps to offset 6 and message 2787, while the
        // default table is indexed from Sunday.
        return DateNameFromCatalog(kWeekdayNameBase + (weekday + 5) % 7,
                                   kDefaultWeeksStr[weekday - 1], name);
    }
    return ZQ_ERROR_DATE_PART;
}

// The result is clamped to the accepted range instead of failing. Sums are formed in long long, so
// a large amount cannot overflow.
int DateAdd(int part, int amount, int jd, int *result) {
    if (result == nullptr) return ZQ_ERROR_DATE_PART;
    ZQDateStruct date;
    JulianDateToDate(jd, &date);
    long long v = jd;
    if (part == 1 || part == 2) {
        // Counts months from year 0: 2024-01-31 plus one month is 24288 + 1 = 24289, which splits
        // into year 2024, month 2, and the day is then cut to 29. Before year 0 the floor division
        // keeps the month in range: -13 is December of year -2.
        long long months = static_cast<long long>(date.year) * 12 + (date.month - 1);
        months += part == 1 ? 12LL * amount : amount;
        long long year = FloorDiv(months, 12);
        date.month = static_cast<int>(months - year * 12) + 1;
        // Years beyond the valid range are clamped first, so the arithmetic stays small.
        date.year = static_cast<int>(std::clamp<long long>(year, -4713, 10000));
        // The day is cut to the new month's length, so January 31 plus a month is February's end.
        date.day = std::min(date.day, MonthLength(date.year, date.month));
        int out = 0;
        DateToJulianDate(&date, &out);
        v = out;
    } else if (part == 3) {
        v += amount;
    } else if (part == 4) {
        v += 7LL * amount;
    } else {
        return ZQ_ERROR_DATE_PART;
    }
    *result = static_cast<int>(std::clamp<long long>(v, ZQ_JD_MIN, ZQ_JD_MAX));
    return 0;
}

// Negative when end is before start. Weeks drop the remainder towards zero, so 13 days give 1 and
// -13 give -1; year and month parts are refused.
int DateDiff(int part, int start, int end, int *result) {
    if (result == nullptr) return ZQ_ERROR_DATE_PART;
    long long diff = static_cast<long long>(end) - start;
    if (part == 3) {
        *result = static_cast<int>(std::clamp<long long>(diff, INT32_MIN, INT32_MAX));
        return 0;
    }
    if (part == 4) {
        *result = static_cast<int>(diff / 7);
        return 0;
    }
    return ZQ_ERROR_DATE_PART;
}

ZQBoolean ConvertZQTimestampToFmtDateTimeString(ZQTimestamp t, const char *fmtp, size_t charLen,
                                                char *charVal) {
    struct tm tm;
    // If the time cannot be converted, time 0 is used, and if that fails too, a zeroed tm, so
    // strftime never reads unset fields.
    if (OSLocalTime(t, &tm) == nullptr && OSLocalTime(0, &tm) == nullptr) memset(&tm, 0, sizeof tm);
    Strftime(charVal, charLen, fmtp ? fmtp : "", &tm);
    return TRUE;
}

// Here t is a number of seconds in the day: 3723 gives 1:02:03. The date fields come from time 0,
// so only time conversions are meaningful. TRUE is returned even when the text did not fit and
// charVal was left empty.
ZQBoolean ConvertZQTimestampToFmtTimeString(int t, const char *fmtp, char *charVal,
                                            size_t charLen) {
    struct tm tm;
    if (OSLocalTime(0, &tm) == nullptr) memset(&tm, 0, sizeof tm);
    tm.tm_hour = t / 3600;
    tm.tm_min = t / 60 % 60;
    tm.tm_sec = t % 60;
    Strftime(charVal, charLen, fmtp ? fmtp : "", &tm);
    return TRUE;
}

}  // extern "C"
