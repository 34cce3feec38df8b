/* Date and time parsing: the library's own lenient pattern matchers (zqstrptime and
 * zqstrptimeofday, which read the locale's names from the date name cache), the fixed cascades
 * of patterns for dates-and-times, times and times of day, and the date parser that uses the
 * platform's strptime. Relies on datetime_names for the names and datetime_format for Julian days.
 */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "base/os.h"
#include "locale/datetime.h"
#include "text/mbutil.h"

namespace {

constexpr const char *kTimeFields = "%H:%M:%S";

bool Blank(const char *p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

const char *SkipSpaces(const char *p) {
    while (*p == ' ') ++p;
    return p;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every following digit; -1 when there is none. Long runs saturate so no range check passes.
int ReadNumber(const char **in) {
    const char *p = *in;
    if (!IsDigit(*p)) return -1;
    long long v = 0;
    while (IsDigit(*p)) {
        if (v < 100000000) v = v * 10 + (*p - '0');
        ++p;
    }
    *in = p;
    return static_cast<int>(v);
}

// Case-insensitive match of a name at the input; an empty name never matches.
size_t MatchName(const char *in, const char *name) {
    size_t n = strlen(name);
    if (n == 0 || strncasecmp(in, name, n) != 0) return 0;
    return n;
}

enum class Half { None, Morning, Afternoon };

bool ReadHalf(const char **in, Half *half, const ZqDateTimeInfo *info) {
    const char *p = SkipSpaces(*in);
    if (size_t n = MatchName(p, info->morningTime)) {
        *half = Half::Morning;
        *in = p + n;
        return true;
    }
    if (size_t n = MatchName(p, info->afternoonTime)) {
        *half = Half::Afternoon;
        *in = p + n;
        return true;
    }
    return false;
}

bool ApplyHalf(struct tm *tm, Half half) {
    if (half == Half::Morning) {
        if (tm->tm_hour > 12) return false;
        if (tm->tm_hour == 12) tm->tm_hour = 0;
    } else if (half == Half::Afternoon && tm->tm_hour < 12) {
        tm->tm_hour += 12;
    }
    return true;
}

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The shared walk of both matchers. The format lives in a string so that %D, %T and %X can
// replace the rest of it; the input is only read.
class Matcher {
  public:
    Matcher(const char *in, const char *format, struct tm *tm, bool timeOnly)
        : in_(in), format_(format), work_(*tm), timeOnly_(timeOnly), info_(ZqDateTimeNames()) {}

    const char *Run() {
        in_ = SkipSpaces(in_);
        if (*in_ == '\0') return nullptr;
        size_t f = SkipFormatSpaces(0);
        while (f < format_.size()) {
            if (format_[f] == '%') {
                ++f;
                if (f >= format_.size()) break;
            }
            char c = format_[f];
            if (c == 'D' || c == 'T' || c == 'X') {
                const char *dateShape = info_->monthbday ? "%m/%d/%y" : "%d/%m/%y";
                if (c == 'D' && timeOnly_) return nullptr;
                format_ = std::string(c == 'D' ? dateShape : kTimeFields) + format_.substr(f + 1);
                f = 0;
                continue;
            }
            size_t next = f + 1;
            if (!Item(c, f, &next)) return nullptr;
            in_ = SkipSpaces(in_);
            f = SkipFormatSpaces(next);
            if (*in_ == '\0') break;
        }
        return Finish();
    }

    const struct tm &Result() const { return work_; }

  private:
    size_t SkipFormatSpaces(size_t f) const {
        while (f < format_.size() && format_[f] == ' ') ++f;
        return f;
    }

    bool Item(char c, size_t f, size_t *next) {
        if (timeOnly_) return TimeItem(c, f, next);
        switch (c) {
            case 'a':
            case 'A':
                Weekday(c == 'a' ? info_->weekAbrv : info_->week);
                return true;
            case 'b':
            case 'B':
            case 'h':
                return Month();
            case 'd':
            case 'e':
                work_.tm_mday = ReadNumber(&in_);
                return true;  // checked at the end
            case 'j':
                return Number(&work_.tm_yday, 0, 365, 0);
            case 'm':
                return Number(&work_.tm_mon, 1, 12, -1);
            case 'w':
                return Number(&work_.tm_wday, 1, 7, -1);
            case 'y':
            case 'Y':
                return Year();
            default:
                return TimeItem(c, f, next);
        }
    }

    bool TimeItem(char c, size_t f, size_t *next) {
        switch (c) {
            case 'H':
            case 'k':
                return Number(&work_.tm_hour, 0, 23, 0);
            case 'I':
            case 'l':
                return Number(&work_.tm_hour, 0, 12, 0);
            case 'M':
                return Number(&work_.tm_min, 0, 59, 0);
            case 'S':
                return Number(&work_.tm_sec, 0, 59, 0);
            case 'p':
                if (!ReadHalf(&in_, &half_, info_)) return false;
                // The time matcher settles the hour at once; the date matcher at the end.
                if (timeOnly_) {
                    Half h = half_;
                    half_ = Half::None;
                    return ApplyHalf(&work_, h);
                }
                return true;
            case '.':
                return Dot(f, next);
            default:
                return Literal(f, next);
        }
    }

    bool Number(int *field, int lo, int hi, int offset) {
        int v = ReadNumber(&in_);
        if (!InRange(v, lo, hi)) return false;
        *field = v + offset;
        return true;
    }

    bool Year() {
        int v = ReadNumber(&in_);
        // A run of digits too long for a year (a timestamp, say) is no year.
        if (v < 0 || v > 9999) return false;
        int year = v > 100 ? v : (v <= 38 ? 2000 + v : 1900 + v);
        work_.tm_year = year - 1900;
        return true;
    }

    void Weekday(const char *const names[7]) {
        const char *p = SkipSpaces(in_);
        in_ = p;
        for (int i = 0; i < 7; ++i) {
            if (size_t n = MatchName(p, names[i])) {
                work_.tm_wday = i;
                in_ = p + n;
                return;
            }
        }
    }

    bool Month() {
        const char *p = SkipSpaces(in_);
        for (const char *const *names : {info_->months, info_->monthsAbrev}) {
            for (int i = 0; i < 12; ++i) {
                if (size_t n = MatchName(p, names[i])) {
                    work_.tm_mon = i;
                    in_ = p + n;
                    return true;
                }
            }
        }
        return false;
    }

    // A precision after the dot in the format is ignored; otherwise the input holds a dot.
    bool Dot(size_t f, size_t *next) {
        size_t g = f + 1;
        if (g < format_.size() && IsDigit(format_[g])) {
            while (g < format_.size() && IsDigit(format_[g])) ++g;
            *next = g;
            return true;
        }
        const char *p = SkipSpaces(in_);
        if (*p != '.') return false;
        in_ = p + 1;
        return true;
    }

    // One whole character of the format must stand next in the input.
    bool Literal(size_t f, size_t *next) {
        const char *fc = format_.c_str() + f;
        if (timeOnly_ && !(ispunct(static_cast<unsigned char>(*fc)) || *fc == '/')) return false;
        size_t n = static_cast<size_t>(mbbytesinchar(fc));
        if (n == 0) n = 1;
        const char *p = SkipSpaces(in_);
        if (strncmp(p, fc, n) != 0) return false;
        in_ = p + n;
        *next = f + n;
        return true;
    }

    const char *Finish() {
        if (timeOnly_) {
            work_.tm_isdst = 0;
            work_.tm_mday = work_.tm_mon = work_.tm_year = work_.tm_wday = work_.tm_yday = 0;
            return in_;
        }
        if (!InRange(work_.tm_mon, 0, 11)) return nullptr;
        if (work_.tm_mday < 1 || work_.tm_mday > ZqDayInMonth(work_.tm_year + 1900, work_.tm_mon))
            return nullptr;
        if (!ApplyHalf(&work_, half_)) return nullptr;
        return in_;
    }

    const char *in_;
    std::string format_;
    struct tm work_;
    bool timeOnly_;
    const ZqDateTimeInfo *info_;
    Half half_ = Half::None;
};

const char *Match(const char *inbuf, const char *format, struct tm *tm, bool timeOnly) {
    if (InitDateTimeInfo() != 0 || inbuf == nullptr || *inbuf == '\0' || format == nullptr ||
        tm == nullptr)
        return nullptr;
    try {
        Matcher m(inbuf, format, tm, timeOnly);
        const char *rest = m.Run();
        if (rest) *tm = m.Result();
        return rest;
    } catch (...) {  // lack of memory for the format: no match
        return nullptr;
    }
}

using MatchFn = char *(*)(const char *, const char *, struct tm *);

// One attempt of a cascade: the pattern matches and, when exact, only blanks follow.
bool Try(MatchFn fn, const char *buffer, const std::string &format, struct tm *tm, bool exact,
         const char **rest = nullptr) {
    struct tm work = *tm;
    const char *p = fn(buffer, format.c_str(), &work);
    if (p == nullptr || (exact && !Blank(p))) return false;
    *tm = work;
    if (rest) *rest = p;
    return true;
}

bool AllDigits(const char *s, long long *value) {
    const char *p = s;
    while (*p == ' ' || *p == '\t') ++p;
    if (!IsDigit(*p)) return false;
    long long v = 0;
    while (IsDigit(*p)) {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) return false;
        ++p;
    }
    if (!Blank(p)) return false;
    *value = v;
    return true;
}

// The date-and-time cascade without the final normalisation.
bool ParseDateTimeFields(const char *buffer, struct tm *tm) {
    const ZqDateTimeInfo *info = ZqDateTimeNames();
    const std::string dFmt = ZqLocaleText(D_FMT);
    const std::string tFmt = ZqLocaleText(T_FMT);
    if (const char *env = ZqDateFormatFromEnvironment(info->dateEnvVar))
        if (Try(zqstrptime, buffer, env, tm, true)) return true;
    if (Try(zqstrptime, buffer, ZqLocaleText(D_T_FMT), tm, true)) return true;
    {
        struct tm work = *tm;
        const char *rest = nullptr;
        if (Try(zqstrptime, buffer, dFmt, &work, false, &rest)) {
            if (Blank(rest)) {
                *tm = work;
                return true;
            }
            const char *timeRest = rest != buffer ? ParseTimeOnly(rest, &work) : nullptr;
            if (timeRest && Blank(timeRest)) {
                *tm = work;
                return true;
            }
        }
    }
    const std::string cascade[] = {
        dFmt + " %I:%M:%S %p",    dFmt + " %p %I:%M:%S",    dFmt + " " + tFmt,
        "%y/%m/%d %H:%M:%S",      "%y %m %d %H:%M:%S",      "%h %d %Y %H:%M:%S",
        "%h %d %y %H:%M",         "%h %d %y %H:%M:%S",      "%h %d , %Y %H:%M:%S",
        "%h %d , %Y %H:%M",       "%h %d , %y %H:%M:%S",    "%h %d , %y %H:%M",
        "%h %d %Y %I:%M:%S %p",   "%h %d %Y %I:%M %p",      "%h %d %y %I:%M:%S %p",
        "%h %d %y %I:%M %p",      "%h %d , %Y %I:%M:%S %p", "%h %d , %Y %I:%M %p",
        "%h %d , %y %I:%M:%S %p", "%h %d , %y %I:%M %p",    "%h %d %Y " + tFmt,
        "%h %d %y " + tFmt,       "%h %d , %Y " + tFmt,     "%h %d , %y " + tFmt};
    for (const std::string &f : cascade)
        if (Try(zqstrptime, buffer, f, tm, true)) return true;
    {
        struct tm midnight = *tm;
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        for (const std::string &f : {dFmt, std::string("%h %d %Y"), std::string("%h %d %y"),
                                     std::string("%h %d , %Y"), std::string("%h %d , %y")}) {
            if (Try(zqstrptime, buffer, f, &midnight, true)) {
                *tm = midnight;
                return true;
            }
        }
    }
    static const char *const kLate[] = {"%A , %B %d , %Y %I:%M:%S %p",
                                        "%d %b %Y %H:%M:%S%p",
                                        "%d %b %Y %H:%M:%S %p",
                                        "%d %b %Y %H:%M:%S",
                                        "%d %b %Y %H:%M%p",
                                        "%d %b %Y %H:%M %p",
                                        "%d %b %Y %H:%M",
                                        "%d %b %Y %H%p",
                                        "%d %b %y%p",
                                        "%d %b %Y%p",
                                        "%D %H:%M:%S %p",
                                        "%D %H:%M:%S%p",
                                        "%D %H:%M:%S",
                                        "%D %H:%M %p",
                                        "%D %H:%M%p",
                                        "%D %H:%M",
                                        "%D %H%p",
                                        "%D %I:%M:%S %p",
                                        "%D %I:%M:%S%p",
                                        "%D %I:%M:%S",
                                        "%D %I:%M %p",
                                        "%D %I:%M%p",
                                        "%D %I:%M",
                                        "%D %I%p",
                                        "%D%p"};
    for (const char *f : kLate)
        if (Try(zqstrptime, buffer, f, tm, true)) return true;
    const char *afterWeekday = nullptr;
    if (StripLeadWeekday(buffer, &afterWeekday)) return ParseDateTimeFields(afterWeekday, tm);
    long long stamp = 0;
    if (AllDigits(buffer, &stamp)) {
        struct tm local;
        if (OSLocalTime(static_cast<ZQTimestamp>(stamp), &local) == nullptr) return false;
        *tm = local;
        return true;
    }
    return false;
}

// The time cascade shared by ParseTimeOnly and ParseTimeOfDayOnly.
const char *ParseTimeWith(MatchFn fn, const char *buffer, struct tm *tm) {
    const std::string tFmt = ZqLocaleText(T_FMT);
    const struct {
        std::string format;
        bool exact;
    } kCascade[] = {{tFmt, true},    {"%H:%M:%S", true},  {"%I:%M:%S %p", true},
                    {"%H:%M", true}, {"%I:%M %p", false}, {tFmt, false}};
    for (const auto &c : kCascade) {
        const char *rest = nullptr;
        if (Try(fn, buffer, c.format, tm, c.exact, &rest)) return rest;
    }
    return nullptr;
}

struct tm TodayAtMidnight() {
    struct tm today;
    memset(&today, 0, sizeof today);
    if (OSLocalTime(OSNow(nullptr), &today) == nullptr) memset(&today, 0, sizeof today);
    today.tm_hour = today.tm_min = today.tm_sec = 0;
    today.tm_isdst = -1;
    return today;
}

// Duration "hours[:minutes[:seconds]]", each read as sscanf's %d reads it.
bool ReadDuration(const char *buffer, long long *seconds) {
    const char *p = buffer;
    long long parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != ':') break;
            ++p;
        }
        char *end = nullptr;
        errno = 0;
        long v = strtol(p, &end, 10);
        if (end == p) {
            if (i == 0) return false;
            --p;  // a colon without a number after it is left over
            break;
        }
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return false;
        parts[i] = v;
        p = end;
    }
    if (!Blank(p)) return false;
    *seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return true;
}

bool TwoDigitYearIn(const char *format) {
    for (const char *p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        while (*p == 'E' || *p == 'O') ++p;
        if (*p == 'y' || *p == 'D') return true;
        if (*p == 'x' && !strstr(ZqLocaleText(D_FMT), "%x") && TwoDigitYearIn(ZqLocaleText(D_FMT)))
            return true;
        if (*p == '\0') break;
    }
    return false;
}

}  // namespace

extern "C" {

char *zqstrptime(const char *inbuf, const char *format, struct tm *tm) {
    return const_cast<char *>(Match(inbuf, format, tm, false));
}

char *zqstrptimeofday(const char *inbuf, const char *format, struct tm *tm) {
    return const_cast<char *>(Match(inbuf, format, tm, true));
}

int ZqDayInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month > 11) return 0;
    if (year < 1000) year += 1900;
    ZQDateStruct feb = {year, 2, 1};
    if (month == 1 && IsLeapYear(&feb)) return 29;
    return kDays[month];
}

ZQBoolean ValidateDate(const ZQDateStruct *date) {
    if (date == nullptr) return FALSE;
    if (!InRange(date->year, -4712, 9999) || !InRange(date->month, 1, 12) ||
        !InRange(date->day, 1, 31))
        return FALSE;
    if (date->year == 9999 && (date->month != 1 || date->day != 1)) return FALSE;
    if (date->year == 1582 && date->month == 10 && InRange(date->day, 5, 14)) return FALSE;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = (date->month == 2 && IsLeapYear(date)) ? 29 : kDays[date->month - 1];
    return date->day <= length;
}

int ConvertToFourDigitYear(int yearCutoff, int twoDigitYear) {
    if (twoDigitYear <= yearCutoff % 100) return yearCutoff / 100 * 100 + twoDigitYear;
    return (yearCutoff - 99) / 100 * 100 + twoDigitYear;
}

ZQBoolean StripLeadWeekday(const char *buffer, const char **newBuffer) {
    if (newBuffer == nullptr) return FALSE;
    *newBuffer = nullptr;
    if (buffer == nullptr || InitDateTimeInfo() != 0) return FALSE;
    const ZqDateTimeInfo *info = ZqDateTimeNames();
    const char *p = buffer;
    while (*p == ' ' || *p == '\t') ++p;
    for (const char *const *names : {info->week, info->weekAbrv}) {
        for (int i = 0; i < 7; ++i) {
            if (size_t n = MatchName(p, names[i])) {
                p += n;
                while (*p == ' ' || *p == '\t' || *p == ',') ++p;
                *newBuffer = p;
                return TRUE;
            }
        }
    }
    return FALSE;
}

ZQBoolean ParseDateTime(const char *buffer, struct tm *tm) {
    if (buffer == nullptr || tm == nullptr || InitDateTimeInfo() != 0) return FALSE;
    struct tm work = *tm;
    try {
        if (!ParseDateTimeFields(buffer, &work)) return FALSE;
    } catch (...) {
        return FALSE;
    }
    // The text is wall-clock time: read it as standard time, and when that instant falls in
    // daylight-saving time, step back the hour that the clock was put forward.
    work.tm_isdst = 0;
    ZQTimestamp t = OSMkTime(nullptr, &work);
    if (work.tm_isdst > 0 && t != -1) {
        struct tm local;
        if (OSLocalTime(t - 3600, &local)) work = local;
    }
    *tm = work;
    return TRUE;
}

char *ParseTimeOnly(const char *buffer, struct tm *tm) {
    if (buffer == nullptr || tm == nullptr) return nullptr;
    try {
        return const_cast<char *>(ParseTimeWith(zqstrptime, buffer, tm));
    } catch (...) {
        return nullptr;
    }
}

char *ParseTimeOfDayOnly(const char *buffer, struct tm *tm) {
    if (buffer == nullptr || tm == nullptr) return nullptr;
    struct tm work;
    memset(&work, 0, sizeof work);
    const char *rest = nullptr;
    try {
        rest = ParseTimeWith(zqstrptimeofday, buffer, &work);
    } catch (...) {
        return nullptr;
    }
    long long seconds = 0;
    if (rest == nullptr && AllDigits(buffer, &seconds)) {
        memset(&work, 0, sizeof work);
        work.tm_hour = static_cast<int>(seconds / 3600 % 24);
        work.tm_min = static_cast<int>(seconds / 60 % 60);
        work.tm_sec = static_cast<int>(seconds % 60);
        rest = buffer + strlen(buffer);
    }
    if (rest == nullptr || !Blank(rest)) return nullptr;
    // Every field is already in range, so there is nothing for mktime to normalise.
    work.tm_isdst = 0;
    *tm = work;
    return const_cast<char *>(rest);
}

ZQBoolean ConvertTimeValue(const char *buffer, ZQBoolean absoluteTime, int *timeVal,
                           ZQBoolean *relativeTime) {
    if (timeVal == nullptr || relativeTime == nullptr) return FALSE;
    *relativeTime = FALSE;
    *timeVal = 0;
    if (buffer == nullptr) return FALSE;
    struct tm tm = TodayAtMidnight();
    if (ParseDateTime(buffer, &tm)) {
        ZQTimestamp t = OSMkTime(nullptr, &tm);
        if (t < 0) return FALSE;
        *timeVal = t;
        return TRUE;
    }
    if (absoluteTime) {
        const char *rest = ParseTimeOnly(buffer, &tm);
        if (rest == nullptr || !Blank(rest)) return FALSE;
        tm.tm_isdst = -1;
        ZQTimestamp t = OSMkTime(nullptr, &tm);
        if (t < 0) return FALSE;
        *timeVal = t;
        return TRUE;
    }
    long long seconds = 0;
    if (!ReadDuration(buffer, &seconds) || seconds > INT_MAX || seconds < INT_MIN) return FALSE;
    *relativeTime = TRUE;
    *timeVal = static_cast<int>(seconds);
    return TRUE;
}

ZQBoolean ConvertTimeOfDayValue(const char *buffer, int *timeOfDayVal) {
    if (timeOfDayVal == nullptr) return FALSE;
    *timeOfDayVal = 0;
    if (buffer == nullptr) return FALSE;
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    if (ParseTimeOfDayOnly(buffer, &tm) == nullptr) {
        // A date-and-time text is read on today's date, so a time alone still validates.
        tm = TodayAtMidnight();
        if (!ParseDateTime(buffer, &tm)) return FALSE;
    }
    errno = 0;
    long lead = strtol(buffer, nullptr, 10);
    if (lead >= 86400) {
        *timeOfDayVal = 86399;
        return TRUE;
    }
    *timeOfDayVal = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return TRUE;
}

ZQBoolean parsedate(const char *dateStr, const char *format, int yearCutoff, ZQDateStruct *date) {
    if (dateStr == nullptr || format == nullptr || date == nullptr) return FALSE;
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    const char *rest = strptime(dateStr, format, &tm);
    if (rest == nullptr || *rest != '\0') return FALSE;
    date->year = tm.tm_year + 1900;
    // strptime has its own rule for two-digit years; the caller's cut-off decides instead.
    if (yearCutoff >= 0 && TwoDigitYearIn(format))
        date->year = ConvertToFourDigitYear(yearCutoff, date->year % 100);
    date->month = tm.tm_mon + 1;
    date->day = tm.tm_mday;
    return TRUE;
}

ZQBoolean xparsedate(const char *dateStr, int yearCutoff, ZQDateStruct *date) {
    static const char *const kPatterns[] = {
        "%x",       "%m/%d/%Y",        "%m/%d/%y",   "%y/%m/%d", "%Y/%m/%d",
        "%Y-%m-%d", "%y %m %d",        "%Y %m %d",   "%h %d %Y", "%h %d , %Y",
        "%h %d %y", "%A , %B %d , %Y", "%B %d , %Y", "%d %b %Y", "%D"};
    if (dateStr == nullptr || date == nullptr || InitDateTimeInfo() != 0) return FALSE;
    if (const char *env = ZqDateFormatFromEnvironment(ZqDateTimeNames()->dateOnlyEnv))
        if (parsedate(dateStr, env, yearCutoff, date) && ValidateDate(date)) return TRUE;
    for (const char *pattern : kPatterns)
        if (parsedate(dateStr, pattern, yearCutoff, date) && ValidateDate(date)) return TRUE;
    return FALSE;
}

int ConvertDateStringToJD(int yearCutoff, const char *dateStr, int *jd) {
    if (jd == nullptr) return ZQ_ERROR_INVALID_DATE;
    *jd = 0;
    if (dateStr == nullptr) return 0;
    int result = InitDateTimeInfo();
    if (result != 0) return result;
    if (yearCutoff == -1) yearCutoff = ZqDateTimeNames()->defaultTwoDigitYearCutoff;
    ZQDateStruct date;
    if (xparsedate(dateStr, yearCutoff, &date)) return DateToJulianDate(&date, jd);
    char *end = nullptr;
    errno = 0;
    long v = strtol(dateStr, &end, 10);
    if (end == dateStr || errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return ZQ_ERROR_INVALID_DATE;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return ZQ_ERROR_INVALID_DATE;
    *jd = static_cast<int>(v);
    return 0;
}

ZQBoolean ConvertFmtDateTimeStringToZQTimestamp(const char *charVal, const char *fmtp,
                                                ZQTimestamp *t) {
    if (t == nullptr) return FALSE;
    struct tm tm = TodayAtMidnight();
    if (zqstrptime(charVal, fmtp, &tm) == nullptr) return FALSE;
    tm.tm_isdst = -1;
    return OSMkTime(t, &tm) != -1;
}

ZQBoolean ConvertFmtTimeStringToTimeOfDayValue(const char *charVal, const char *fmtp,
                                               int *timeOfDayVal) {
    if (timeOfDayVal == nullptr) return FALSE;
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    if (zqstrptimeofday(charVal, fmtp, &tm) == nullptr) return FALSE;
    *timeOfDayVal = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return TRUE;
}

}  // extern "C"
