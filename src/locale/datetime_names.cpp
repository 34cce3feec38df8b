/* The process-wide cache of date and time names: the locale's month and weekday names and
 * morning/afternoon texts, the names of the three date-format variables (catalogue set 255),
 * the day-or-month-first flag and the two-digit-year cut-off. Filled once under the date mutex of
 * the process layer; readers find it through an acquire load, so no reader sees a half-filled cache. */
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "base/os.h"
#include "base/process.h"
#include "status/status.h"
#include "locale/datetime.h"

namespace {

constexpr int kLocaleTextCount = 40;  // 38 names, the morning and afternoon texts

std::atomic<bool> gInitialized{false};
char *gCombinedBuf = nullptr;
ZqDateTimeInfo gInfo;

// The texts standing in for the locale's, or NULL for the locale's own.
std::atomic<const ZqDateTimeLocaleTexts *> gStandIn{nullptr};

// The 38 locale items in the order of the block: months, abbreviated months, weekdays (Sunday
// first), abbreviated weekdays, then the morning and afternoon texts.
nl_item LocaleItem(int i) {
    static const nl_item kItems[38] = {
        MON_1,   MON_2,    MON_3,    MON_4,    MON_5,   MON_6,   MON_7,   MON_8,   MON_9,   MON_10,
        MON_11,  MON_12,   ABMON_1,  ABMON_2,  ABMON_3, ABMON_4, ABMON_5, ABMON_6, ABMON_7, ABMON_8,
        ABMON_9, ABMON_10, ABMON_11, ABMON_12, DAY_1,   DAY_2,   DAY_3,   DAY_4,   DAY_5,   DAY_6,
        DAY_7,   ABDAY_1,  ABDAY_2,  ABDAY_3,  ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    return i < 38 ? kItems[i] : (i == 38 ? AM_STR : PM_STR);
}

const char *StandInText(const ZqDateTimeLocaleTexts &t, nl_item item) {
    for (int i = 0; i < 12; ++i) {
        if (item == LocaleItem(i)) return t.months[i];
        if (item == LocaleItem(12 + i)) return t.monthsAbrev[i];
    }
    for (int i = 0; i < 7; ++i) {
        if (item == LocaleItem(24 + i)) return t.week[i];
        if (item == LocaleItem(31 + i)) return t.weekAbrv[i];
    }
    switch (item) {
        case AM_STR:
            return t.morningTime;
        case PM_STR:
            return t.afternoonTime;
        case D_T_FMT:
            return t.dateTimeFormat;
        case D_FMT:
            return t.dateFormat;
        case T_FMT:
            return t.timeFormat;
        default:
            return nullptr;
    }
}

// The variable name kept in the catalogue, else the literal; an empty text keeps the literal.
void EnvironmentName(int msgNum, const char *literal, char *out) {
    ZQGetMessageWithDefault(ZQ_MSG_SET_ENV_NAMES, msgNum, literal, out);
    if (out[0] == '\0') strcpy(out, literal);
}

// The first month or day letter of the format decides; every byte counts, % or not.
int ScanMonthFirst(const char *format) {
    for (const char *p = format; p && *p; ++p) {
        if (strchr("Bbhm", *p)) return 1;
        if (*p == 'd' || *p == 'e') return 0;
    }
    return 1;
}

void ClearCache() {
    free(gCombinedBuf);
    gCombinedBuf = nullptr;
    gInfo = ZqDateTimeInfo{};
    gInfo.monthbday = 1;
    gInitialized.store(false, std::memory_order_release);
}

OSCriticalSection *DateMutex() {
    UNIXInitialization();  // creates the date mutex exactly once
    return ZqDateTimeMutex();
}

class DateLock {
  public:
    DateLock() : lock_(DateMutex()) {}

  private:
    zq::OSLock lock_;
};

// Fills the cache; the caller holds the date lock. 0 or 300.
int FillCache() {
    const char *texts[kLocaleTextCount];
    size_t size = 0;
    for (int i = 0; i < kLocaleTextCount; ++i) {
        texts[i] = ZqLocaleText(LocaleItem(i));
        size += strlen(texts[i]) + 1;
    }
    char names[3][ZQ_MESSAGE_BUFFER];
    EnvironmentName(ZQ_ENVNAME_DATE_ONLY, "ZQDATEONLY", names[0]);
    EnvironmentName(ZQ_ENVNAME_TIME_ONLY, "ZQTIMEONLY", names[1]);
    EnvironmentName(ZQ_ENVNAME_DATE, "ZQDATE", names[2]);
    for (const char *n : names) size += strlen(n) + 1;

    char *block = static_cast<char *>(malloc(size));
    if (block == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    char *p = block;
    auto place = [&p](const char *text) {
        const char *start = p;
        p = stpcpy(p, text) + 1;
        return start;
    };
    for (int i = 0; i < 12; ++i) gInfo.months[i] = place(texts[i]);
    for (int i = 0; i < 12; ++i) gInfo.monthsAbrev[i] = place(texts[12 + i]);
    for (int i = 0; i < 7; ++i) gInfo.week[i] = place(texts[24 + i]);
    for (int i = 0; i < 7; ++i) gInfo.weekAbrv[i] = place(texts[31 + i]);
    gInfo.morningTime = place(texts[38]);
    gInfo.afternoonTime = place(texts[39]);
    gInfo.dateOnlyEnv = place(names[0]);
    gInfo.timeOnlyEnv = place(names[1]);
    gInfo.dateEnvVar = place(names[2]);
    gCombinedBuf = block;

    const char *format = ZqDateFormatFromEnvironment(gInfo.dateEnvVar);
    gInfo.monthbday = ScanMonthFirst(format ? format : ZqLocaleText(D_T_FMT));

    struct tm now;
    memset(&now, 0, sizeof now);
    if (OSLocalTime(OSNow(nullptr), &now) == nullptr) now.tm_year = 70;
    gInfo.defaultTwoDigitYearCutoff = now.tm_year + 1900 + 29;
    return 0;
}

}  // namespace

extern "C" {

const char *ZqLocaleText(nl_item item) {
    if (const ZqDateTimeLocaleTexts *standIn = gStandIn.load(std::memory_order_acquire)) {
        const char *t = StandInText(*standIn, item);
        return t ? t : "";
    }
    const char *t = nl_langinfo(item);
    return t ? t : "";
}

const char *ZqDateFormatFromEnvironment(const char *variableName) {
    if (variableName == nullptr || *variableName == '\0') return nullptr;
    const char *value = getenv(variableName);
    return (value && *value) ? value : nullptr;
}

int InitDateTimeInfo(void) {
    if (gInitialized.load(std::memory_order_acquire)) return 0;
    DateLock lock;
    if (gInitialized.load(std::memory_order_relaxed)) return 0;
    int result = FillCache();
    if (result == 0) gInitialized.store(true, std::memory_order_release);
    return result;
}

void CleanupDateTimeInfo(void) {
    DateLock lock;
    ClearCache();
}

const ZqDateTimeInfo *ZqDateTimeNames(void) {
    return &gInfo;
}

const ZqDateTimeLocaleTexts *ZqSetDateTimeLocaleTexts(const ZqDateTimeLocaleTexts *texts) {
    DateLock lock;
    const ZqDateTimeLocaleTexts *previous = gStandIn.exchange(texts, std::memory_order_acq_rel);
    ClearCache();
    return previous;
}

}  // extern "C"
