// The crypto trace file: read the environment once, open the file safely (append, no symbolic
// link, owner-only), and write time-stamped lines under one mutex. Tracing never fails a caller:
// anything that goes wrong leaves it off.
#include "transport/crypto_trace.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "transport/crypto_threads.h"

namespace {

// Appends time-stamped diagnostic lines to a file that the environment names. Log, which both
// printf-style entry points use, first has OpenTraceFile do the one-time set-up, then tests the
// level mask without a lock, and lets WriteLine format and flush the line under gTraceSection. The
// shared state sits in gTrace: its mask stays 0 until a file is open, so that one test also covers
// the untraced case.
struct ZQFipsLogging {
    FILE *File = nullptr;
    // Set once the environment has been read, even if no file could be opened, so a failure is not
    // retried on every line.
    std::atomic<bool> checkFile{false};
    std::atomic<int> level{0};
    char *fileName = nullptr;
};

ZQFipsLogging gTrace;
std::mutex gTraceSection;  // one line at a time; also guards the first reading of the environment

constexpr char kDashes[] = "---------------------------------------------------------";

// "an optional sign and leading digits; 0 when there are none", without strtol's overflow.
int LeadingLevel(const char *text) {
    const char *p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Clamping after each digit keeps the next multiplication by ten within a 64-bit long,
        // however many digits follow.
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -value : value);
}

void WriteLine(int level, const char *format, va_list args) {
    time_t now = time(nullptr);
    ZQTimestamp stamp = static_cast<ZQTimestamp>(now);
    struct tm tm;
    char when[31] = "";
    if (CryptoOSLocalTime(&stamp, &tm) != nullptr)
        strftime(when, sizeof when, "%a %b %d %Y %H:%M:%S", &tm);
    std::lock_guard<std::mutex> lock(gTraceSection);
    // Tested again under the mutex, because a reset may have closed the file since Log looked at
    // the mask.
    if (gTrace.File == nullptr || (gTrace.level.load() & level) == 0) return;
    fprintf(gTrace.File, "%s (%d:%ld) ", when, static_cast<int>(getpid()),
            static_cast<long>(ThreadID()));
    vfprintf(gTrace.File, format, args);
    fflush(gTrace.File);
}

void Log(int level, const char *format, va_list args) {
    OpenTraceFile();
    if ((gTrace.level.load(std::memory_order_relaxed) & level) == 0) return;
    WriteLine(level, format, args);
}

// The caller holds gTraceSection. The mask is stored last, so each early return leaves tracing
// off.
void OpenLocked() {
    const char *path = getenv("ZQCRYPTOTRACE");
    if (path == nullptr || *path == '\0') return;
    gTrace.fileName = strdup(path);
    const char *levelText = getenv("ZQCRYPTOTRACELEVEL");
    // Without a level text the mask is 3, banner and failure lines. With one, bits 1, 2 and 16 are
    // added to whatever it says: "64" gives 83, and text without leading digits gives 19.
    int mask = (levelText && *levelText) ? (LeadingLevel(levelText) | 0x13) : 3;
    // Appending only, never through a symbolic link, readable by the owner alone.
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    gTrace.File = fdopen(fd, "a");
    if (gTrace.File == nullptr) {
        close(fd);
        return;
    }
    gTrace.level.store(mask);
}

}  // namespace

extern "C" {

void OpenTraceFile(void) {
    if (gTrace.checkFile.load(std::memory_order_acquire)) return;
    bool opened = false;
    {
        std::lock_guard<std::mutex> lock(gTraceSection);
        if (!gTrace.checkFile.load(std::memory_order_relaxed)) {
            OpenLocked();
            opened = gTrace.File != nullptr;
            gTrace.checkFile.store(true, std::memory_order_release);
        }
    }
    // The banner waits until the lock is released, since WriteLine takes the same non-recursive
    // mutex. checkFile is already true by then, so the nested call to OpenTraceFile returns at
    // once.
    if (opened)
        STAT_CryptoLog(ZQ_TRACE_BANNER, "Trace file Opened TraceLevel(%d)\n%s\n",
                       gTrace.level.load(), kDashes);
}

ZQBoolean ZqCryptoTraceWanted(int level) {
    OpenTraceFile();
    return (gTrace.level.load(std::memory_order_relaxed) & level) != 0 ? TRUE : FALSE;
}

void STAT_CryptoLog(int level, const char *format, ...) {
    va_list args;
    va_start(args, format);
    Log(level, format, args);
    va_end(args);
}

void CryptoLog(int level, const char *format, ...) {
    va_list args;
    va_start(args, format);
    Log(level, format, args);
    va_end(args);
}

void STAT_BinOut(const unsigned char *t, int len, const char *title, int level) {
    if (!ZqCryptoTraceWanted(level) || title == nullptr) return;
    if (t == nullptr || len <= 0) {
        STAT_CryptoLog(level, "%*s %s[%s]\n", 0, title, "", "<-- Zero Length -->");
        return;
    }
    // Each byte renders as one character, with a line feed after every 80; the rest is bounded.
    size_t n = static_cast<size_t>(len);
    // Room for the bytes, a line feed per full 80 and the NUL: 160 bytes get 164, of which 162 are
    // used, as no break follows the last byte.
    char *text = static_cast<char *>(malloc(n + n / 80 + 2));
    if (text == nullptr) return;
    size_t at = 0;
    int breaks = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = t[i];
        // A zero byte must be replaced, or it would end the string that %s prints.
        text[at++] = c == 0      ? '_'
                     : c == '\n' ? 'N'
                     : c == '\r' ? 'R'
                     : c == 7    ? 'B'
                                 : static_cast<char>(c);
        if ((i + 1) % 80 == 0 && i + 1 < n) {
            text[at++] = '\n';
            ++breaks;
        }
    }
    text[at] = '\0';
    STAT_CryptoLog(level, "%*s %s[%s]\n", 0, title, n > 80 ? "\n" : "", text);
    // Two breaks mean more than 160 bytes; such a dump is closed with a dashed line.
    if (breaks >= 2) STAT_CryptoLog(level, "%s\n", kDashes);
    free(text);
}

struct tm *CryptoOSLocalTime(const ZQTimestamp *timestampPtr, struct tm *tmPtr) {
    if (tmPtr == nullptr) return nullptr;
    time_t t = timestampPtr ? static_cast<time_t>(*timestampPtr) : 0;
    // On a null or unconvertible time the result is zeroed as well as NULL returned, so the
    // caller's struct never stays uninitialised.
    if (timestampPtr == nullptr || localtime_r(&t, tmPtr) == nullptr) {
        memset(tmPtr, 0, sizeof *tmPtr);
        return nullptr;
    }
    return tmPtr;
}

void CryptoOSInitializeCriticalSection(pthread_mutex_t *mutex) {
    pthread_mutex_init(mutex, nullptr);
}
void CryptoOSEnterCriticalSection(pthread_mutex_t *mutex) {
    pthread_mutex_lock(mutex);
}
void CryptoOSLeaveCriticalSection(pthread_mutex_t *mutex) {
    pthread_mutex_unlock(mutex);
}

void ZqResetCryptoTraceForTest(void) {
    // Holding the mutex keeps the file from being closed while WriteLine is using it.
    std::lock_guard<std::mutex> lock(gTraceSection);
    if (gTrace.File) fclose(gTrace.File);
    gTrace.File = nullptr;
    free(gTrace.fileName);
    gTrace.fileName = nullptr;
    gTrace.level.store(0);
    gTrace.checkFile.store(false, std::memory_order_release);
}

}  // extern "C"
