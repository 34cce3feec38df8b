/* Dates and times: the process-wide cache of the locale's date names, the lenient parsing of
 * dates, times and durations, formatting, Julian day numbers and date arithmetic. Internal to the
 * library; the exported date calls and the value conversion build on it. */
#ifndef ZQ_LOCALE_DATETIME_H
#define ZQ_LOCALE_DATETIME_H

#include <langinfo.h>
#include <stddef.h>
#include <time.h>

#include <zq/messages.h>
#include <zq/server_info.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* ZQDateStruct, the calendar date, is public (<zq/server_info.h>). */

/* Julian day numbers the library accepts: -4712-01-01 to 9999-01-01. */
#define ZQ_JD_MIN 0
#define ZQ_JD_MAX 5373120

/* Room, terminator included, of the outputs whose size the caller does not pass. */
#define ZQ_DATE_PART_NAME_SIZE 256
#define ZQ_ISO_DATE_SIZE 24
#define ZQ_JD_DATE_STRING_SIZE 31

/* ---- The cache of the locale's names (valid after InitDateTimeInfo returned 0) ---- */
typedef struct ZqDateTimeInfo {
    const char *months[12];
    const char *monthsAbrev[12];
    const char *week[7];
    const char *weekAbrv[7];
    const char *morningTime;
    const char *afternoonTime;
    const char *dateOnlyEnv;
    const char *timeOnlyEnv;
    const char *dateEnvVar;
    int monthbday;                 /* 1 month before day in numeric dates, 0 day first */
    int defaultTwoDigitYearCutoff; /* local year at set-up plus 29 */
} ZqDateTimeInfo;

/* 0 when the cache is ready, 300 when its block could not be allocated (retried next time). */
int InitDateTimeInfo(void);
/* Frees the names and marks the cache unfilled, so the next routine fills it again. */
void CleanupDateTimeInfo(void);
/* The filled cache; call InitDateTimeInfo first. */
const ZqDateTimeInfo *ZqDateTimeNames(void);
/* The locale text of a langinfo item (names, AM/PM, D_T_FMT, D_FMT, T_FMT), or the test texts. */
const char *ZqLocaleText(nl_item item);
/* The value of the environment variable whose name the cache holds, or NULL when unset/empty. */
const char *ZqDateFormatFromEnvironment(const char *variableName);

/* Date texts standing in for the locale's (a test's: only C locales exist on a build machine),
 * installed by ZqSetDateTimeLocaleTexts, which gives the texts installed before (NULL: the
 * locale's own, to which NULL returns). Empties the cache; the texts must outlive their
 * installation. Not for use while other threads format dates. */
typedef struct ZqDateTimeLocaleTexts {
    const char *months[12];
    const char *monthsAbrev[12];
    const char *week[7];
    const char *weekAbrv[7];
    const char *morningTime;
    const char *afternoonTime;
    const char *dateTimeFormat; /* D_T_FMT */
    const char *dateFormat;     /* D_FMT */
    const char *timeFormat;     /* T_FMT */
} ZqDateTimeLocaleTexts;
const ZqDateTimeLocaleTexts *ZqSetDateTimeLocaleTexts(const ZqDateTimeLocaleTexts *texts);

/* ---- Parsing ---- */
ZQBoolean ConvertTimeValue(const char *buffer, ZQBoolean absoluteTime, int *timeVal,
                           ZQBoolean *relativeTime);
ZQBoolean ConvertTimeOfDayValue(const char *buffer, int *timeOfDayVal);
int ConvertDateStringToJD(int yearCutoff, const char *dateStr, int *jd);
ZQBoolean ParseDateTime(const char *buffer, struct tm *tm);
char *ParseTimeOnly(const char *buffer, struct tm *tm);
char *ParseTimeOfDayOnly(const char *buffer, struct tm *tm);
char *zqstrptime(const char *inbuf, const char *format, struct tm *tm);
char *zqstrptimeofday(const char *inbuf, const char *format, struct tm *tm);
/* *newBuffer receives a pointer into buffer after the weekday, or NULL. */
ZQBoolean StripLeadWeekday(const char *buffer, const char **newBuffer);
int ZqDayInMonth(int year, int month);
ZQBoolean ValidateDate(const ZQDateStruct *date);
/* The first of the date patterns that matches; cutoff places two-digit years. */
ZQBoolean xparsedate(const char *dateStr, int yearCutoff, ZQDateStruct *date);
ZQBoolean parsedate(const char *dateStr, const char *format, int yearCutoff, ZQDateStruct *date);
int ConvertToFourDigitYear(int yearCutoff, int twoDigitYear);
ZQBoolean ConvertFmtDateTimeStringToZQTimestamp(const char *charVal, const char *fmtp,
                                                ZQTimestamp *t);
ZQBoolean ConvertFmtTimeStringToTimeOfDayValue(const char *charVal, const char *fmtp,
                                               int *timeOfDayVal);

/* ---- Formatting, Julian days and date parts ---- */
size_t FormatDate(char *buffer, size_t maxsize, const struct tm *timeptr);
size_t FormatTime(char *buffer, size_t maxsize, const struct tm *timeptr);
size_t FormatDateTime(char *buffer, size_t maxsize, const struct tm *timeptr);
int DateToJulianDate(const ZQDateStruct *date, int *jd);
int JulianDateToDate(int jd, ZQDateStruct *date);
/* Formats jd with a strftime-like format into out, never writing at or past end. */
void ConvertJDToFmtDateStrN(int jd, const char *format, char *out, char *end);
int ConvertJDToDateStrN(int jd, char *dateStr, size_t maxsize);
int ConvertJDToDateString(int jd, char *dateStr); /* dateStr: ZQ_JD_DATE_STRING_SIZE bytes */
int ConvertJDToFmtDateString(int jd, const char *fmt, char *dateStr, size_t maxsize);
int ConvertISODateStringToJD(const char *dateStr, int *jd);
int ConvertJDToISODateString(int jd, char *dateStr); /* dateStr: ZQ_ISO_DATE_SIZE bytes */
int GetWeekday(int jd);
int GetWeekNumber(int jd);
ZQBoolean IsLeapYear(const ZQDateStruct *date);
void TruncateDate(int *jd);
int GetNumericDateParts(const char *name, int *num);
int GetDatePartNum(int part, int jd, int *result);
int GetDatePartName(int part, int jd, char *name); /* name: ZQ_DATE_PART_NAME_SIZE bytes */
int DateAdd(int part, int amount, int jd, int *result);
int DateDiff(int part, int start, int end, int *result);
ZQBoolean ConvertZQTimestampToFmtDateTimeString(ZQTimestamp t, const char *fmtp, size_t charLen,
                                                char *charVal);
ZQBoolean ConvertZQTimestampToFmtTimeString(int t, const char *fmtp, char *charVal, size_t charLen);

ZQ_EXTERN_C_END

#endif
