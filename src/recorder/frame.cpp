// The command-file frame of the recorder: the line writers, the call header with its pause line,
// the call timing written into the result file, and the close of a call's recording. Relies on
// the session block (files, mask, timing members) and the character-safe copy of the text layer.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "core/connection.h"
#include "core/recorder_hooks.h"
#include "recorder/recorded_call.h"
#include "recorder/recorder.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

ZQSessionControlBlock *Current() {
    return GetSessionControlBlockPtr(nullptr, nullptr);
}

FILE *CommandStream(const ZQSessionControlBlock *s) {
    return (s->loggingTypeMask & ZQ_LOG_ONE_FILE) ? s->resFile : s->cmdFile;
}

bool Timing(const ZQSessionControlBlock *s) {
    return (s->loggingTypeMask & ZQ_LOG_TIMING_BITS) != 0;
}

// "%a %b %d %Y %H:%M:%S" of a moment, rounded to the nearest second.
void LocalTimeText(const OSStatsTimeVal &t, char out[30]) {
    time_t secs = static_cast<time_t>(t.seconds) + (t.microseconds > 500000 ? 1 : 0);
    struct tm tmv;
    out[0] = '\0';
    if (localtime_r(&secs, &tmv)) strftime(out, 30, "%a %b %d %Y %H:%M:%S", &tmv);
}

void HeaderLines(ZQSessionControlBlock *s, const char *function, const char *command) {
    mbCopyTerminated(s->currentAPIFuncName, function ? function : "", sizeof s->currentAPIFuncName);
    LogCallBeginTime(TRUE);
    if (s->loggingTypeMask == ZQ_LOG_LONG_HEADER_MASK) {
        const ZQControlStruct *c = s->currentControl;
        unsigned int port = s->serverSocketPtr ? s->serverSocketPtr->port : 0;
        LogPrint("#\n# %s\n# Server: \"%s\"\n# Username: \"%s\"\n# Port: \"%u\"\n#\n%s\n",
                 s->currentAPIFuncName, c ? c->server : "", c ? c->user : "", port, command);
    } else {
        LogPrint("#\n# %s\n#\n%s\n", s->currentAPIFuncName, command);
    }
}

// The length of the password a "+" command carries for the current server: the encrypted form
// from protocol version 12 on, the scrambled form below it; the longer one when the server is
// not known yet, so that no part of a password is ever written.
size_t CommandPasswordLength(const ZQSessionControlBlock *s) {
    unsigned v = s->serverSocketPtr ? s->serverSocketPtr->rpcVersion : 0;
    return v != 0 && v < 12 ? 30 : 120;
}

void HookHeader(const char *function, const char *command) {
    ZQSessionControlBlock *s = Current();
    if (s && s->logFlag) LogPrintCommand(function, command);
}

int ServerListWrapUp(ZQSessionControlBlock *block, int returnCode, ZQStatusList *status,
                     const ZQServerNameList *servers) {
    return ZqLogResultBlock(block, returnCode, status,
                            [&] { ZQAPIPrintResZQServerNameList("Server List:", "   ", servers); });
}

const ZqRecorderHooks kHooks = {HookHeader, LogWrapUp, ServerListWrapUp};
// The session layer records its open and close through these once the recorder is linked in
// (the shared library always links it; a program on the static library links it with the first
// call that records).
const bool kInstalled = (ZqSetRecorderHooks(&kHooks), true);

}  // namespace

extern "C" {

void LogPrint(const char *format, ...) {
    ZQSessionControlBlock *s = Current();
    FILE *f = s ? CommandStream(s) : nullptr;
    if (f == nullptr) return;
    va_list ap;
    va_start(ap, format);
    vfprintf(f, format, ap);
    va_end(ap);
}

void LogPrintCommand(const char *function, const char *command) {
    ZQSessionControlBlock *s = Current();
    if (s) HeaderLines(s, function, command);
}

void LogPrintCommandWithName(const char *function, const char *command, const char *name) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr) return;
    HeaderLines(s, function, command);
    if (name)
        LogPrint("%s\n", name);
    else if (s->loggingTypeMask != ZQ_LOG_LONG_HEADER_MASK)
        LogPrintEmptyLine();
}

void LogPrintCommandWithCommandText(const char *function, const char *command, const char *text) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr) return;
    if (text == nullptr || text[0] != '+') {
        LogPrintCommandWithName(function, command, text);
        return;
    }
    HeaderLines(s, function, command);
    size_t rest = strlen(text + 1), cut = CommandPasswordLength(s);
    LogPrint("+%s%s\n", ZQ_LOG_PASSWORD_TEXT, text + 1 + (rest < cut ? rest : cut));
}

void LogPrintCommandWithNumber(const char *function, const char *command, unsigned int number) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr) return;
    HeaderLines(s, function, command);
    LogPrint("%u\n", number);
}

void LogNoteCall(const char *function) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr) return;
    mbCopyTerminated(s->currentAPIFuncName, function ? function : "", sizeof s->currentAPIFuncName);
    LogCallBeginTime(FALSE);
}

void LogCallBeginTime(ZQBoolean commandPrinted) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr || !Timing(s)) return;
    s->loggingNestedCall = FALSE;
    if (s->currCallBeginTime.seconds != 0) {
        OSGetStatsTime(&s->currNestedCallBeginTime);
        s->loggingNestedCall = TRUE;
    } else {
        OSGetStatsTime(&s->currCallBeginTime);
    }
    unsigned mask = s->loggingTypeMask;
    if (!(mask & (ZQ_LOG_PAUSE_SECONDS | ZQ_LOG_PAUSE_MILLISECONDS)) || !commandPrinted ||
        s->loggingNestedCall)
        return;
    long long secs =
        static_cast<long long>(s->currCallBeginTime.seconds) - s->prevCallEndTime.seconds;
    long long usecs =
        static_cast<long long>(s->currCallBeginTime.microseconds) - s->prevCallEndTime.microseconds;
    if (usecs < 0) {
        --secs;
        usecs += 1000000;
    }
    if (mask & ZQ_LOG_PAUSE_SECONDS) {
        long long pause = secs + (usecs + 500000) / 1000000;
        if (pause > 0) LogPrint("#\n# (Pause)\n#\nst\n%lld\n", pause);
    } else {
        long long pause = secs * 1000 + (usecs + 500) / 1000;
        if (pause > 0) LogPrint("#\n# (Pause)\n#\nmsst\n%lld\n", pause);
    }
}

void LogCallEndTime(void) {
    ZQSessionControlBlock *s = Current();
    if (s == nullptr) return;
    if (Timing(s)) {
        OSStatsTimeVal finish;
        OSGetStatsTime(&finish);
        const OSStatsTimeVal &start =
            s->loggingNestedCall ? s->currNestedCallBeginTime : s->currCallBeginTime;
        if (s->loggingTypeMask & ZQ_LOG_TIMES) {
            char a[30], b[30];
            LocalTimeText(start, a);
            LocalTimeText(finish, b);
            ZQAPIPrint("Start Time:    %u.%06u (%s)\n", static_cast<unsigned>(start.seconds),
                       static_cast<unsigned>(start.microseconds), a);
            ZQAPIPrint("Finish Time:   %u.%06u (%s)\n", static_cast<unsigned>(finish.seconds),
                       static_cast<unsigned>(finish.microseconds), b);
            ZQAPIPrint("Elapsed Time:  %f\n", (finish.seconds + finish.microseconds * 0.000001) -
                                                  (start.seconds + start.microseconds * 0.000001));
        }
        if (s->loggingNestedCall) {
            s->loggingNestedCall = FALSE;
        } else {
            s->prevCallEndTime = finish;
            s->currCallBeginTime.seconds = 0;
            s->currCallBeginTime.microseconds = 0;
        }
    }
    if (s->loggingTypeMask & ZQ_LOG_ONE_FILE) ZQAPIPrint("\n");
}

int LogWrapUp(ZQSessionControlBlock *pSCB, int returnCode, ZQStatusList *status) {
    return ZqLogResultBlock(pSCB, returnCode, status, [] {});
}

int LogPrintSetGetEntryStatus(ZQSessionControlBlock *pSCB, int returnCode, ZQStatusList *seStatus,
                              ZQStatusList *geStatus) {
    if (pSCB == nullptr || !pSCB->logFlag) return returnCode;
    ZQAPIPrintResHeader(pSCB->currentAPIFuncName);
    ZQAPIPrintResReturnCode(returnCode);
    ZQAPIPrintResChar("seStatus", nullptr);
    ZQAPIPrintResZQStatusList(seStatus);
    ZQAPIPrintResChar("geStatus", nullptr);
    ZQAPIPrintResZQStatusList(geStatus);
    LogCallEndTime();
    return returnCode;
}

void LogPrintEmptyLine(void) {
    LogPrint("\n");
}

void LogPrintCharLine(const char *value) {
    LogPrint("%s\n", value ? value : "");
}

void LogPrintNumberLine(unsigned int value) {
    LogPrint("%u\n", value);
}

void LogPrintCharListLine(const ZQNameList *value) {
    if (value == nullptr || value->numItems == 0 || value->nameList == nullptr) {
        LogPrint("0\n");
        return;
    }
    LogPrintNumberLine(value->numItems);
    for (unsigned i = 0; i < value->numItems; ++i) LogPrintCharLine(value->nameList[i]);
}

void LogPrintBooleanLine(ZQBoolean value) {
    LogPrint(value ? "T\n" : "F\n");
}

void LogPrintTrueLine(void) {
    LogPrint("T\n");
}

void LogPrintFalseLine(void) {
    LogPrint("F\n");
}

void LogBooleanChar(const char *value) {
    if (value == nullptr)
        LogPrintFalseLine();
    else
        LogPrint("T\n%s\n", value);
}

void LogBooleanNumber(const unsigned int *value) {
    if (value == nullptr)
        LogPrintFalseLine();
    else
        LogPrint("T\n%u\n", *value);
}

// A long text on one line: cut at a character boundary, line breaks made blanks. A text that
// holds other control characters is written as it is (the command file is not escaped).
void LogTruncateChar(const char *value) {
    if (value == nullptr) {
        LogPrintEmptyLine();
        return;
    }
    char copy[ZQ_LOG_LONG_TEXT_LIMIT + 1];
    mbCopyTerminated(copy, value, sizeof copy);
    for (char *p = copy; (p = mbstrchr(p, '\n')) != nullptr;) *p = ' ';
    for (char *p = copy; (p = mbstrchr(p, '\r')) != nullptr;) *p = ' ';
    LogPrintCharLine(copy);
}

void LogBooleanTruncateChar(const char *value) {
    if (value == nullptr) {
        LogPrintFalseLine();
        return;
    }
    LogPrintTrueLine();
    LogTruncateChar(value);
}

ZQBoolean suppressEncryptedValues(void) {
    return TRUE;
}

ZQBoolean ZqLogIsSecretField(ZQInternalId fieldId) {
    return (fieldId == 102 || fieldId == 123) && suppressEncryptedValues();
}

}  // extern "C"
