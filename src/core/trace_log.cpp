// The workflow trace the server returns as note 8914 of a call's status list, written to the
// caller's trace file and taken out of the list unless the caller keeps it there; the timing
// marks around every call in the same file; and the comparison of server product versions.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "core/request.h"
#include "status/status.h"

namespace {

constexpr unsigned int kTraceTypes = 0x10 | 0x01 | 0x02;
constexpr unsigned int kWriteToFile = 0x01;
constexpr unsigned int kKeepInList = 0x02;

}  // namespace

extern "C" {

int ProcessWorkflowTraceLog(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return 0;
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || !(s->zqLoggingInfo.logTypeMask & kTraceTypes)) return 0;
    const ZQLoggingInfo &info = s->zqLoggingInfo;
    auto find = [&]() -> int {
        for (unsigned int i = 0; i < status->numItems; ++i)
            if (status->statusList[i].messageType == ZQ_RETURN_NOTE &&
                status->statusList[i].messageNum == ZQ_NOTE_WORKFLOW_TRACE)
                return static_cast<int>(i);
        return -1;
    };
    int index = find();
    if (index < 0) return 0;
    int result = 0;
    const char *text = status->statusList[index].messageText;
    if ((info.whereToWriteMask & kWriteToFile) && info.filePtr && text && *text) {
        if (fputs(text, info.filePtr) < 0 || fflush(info.filePtr) != 0) {
            result = ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_TRACE_WRITE, "");
            index = find();
        }
    }
    if (info.whereToWriteMask & kKeepInList) return result;
    if (status->numItems == 1) {
        FreeZQStatusList(status, FALSE);
        return result;
    }
    free(status->statusList[index].messageText);
    free(status->statusList[index].appendedText);
    memmove(&status->statusList[index], &status->statusList[index + 1],
            (status->numItems - static_cast<unsigned>(index) - 1) * sizeof(ZQStatusStruct));
    --status->numItems;
    return result;
}

int LogApiTime(ZQControlStruct *control, const char *messageText, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || messageText == nullptr || *messageText == '\0') return 0;
    const ZQLoggingInfo &info = s->zqLoggingInfo;
    if (!(info.logTypeMask & kTraceTypes) || !(info.whereToWriteMask & kWriteToFile) ||
        info.filePtr == nullptr)
        return 0;
    OSStatsTimeVal now;
    OSGetStatsTime(&now);
    struct tm tm;
    OSLocalTime(now.seconds, &tm);
    char stamp[64];
    strftime(stamp, sizeof stamp, "%a %b %d %Y %H:%M:%S", &tm);
    char line[256];
    snprintf(line, sizeof line, "<CLAT> /* %s.%04d */%s", stamp, now.microseconds / 100,
             messageText);
    if (fprintf(info.filePtr, "%.254s\n", line) < 0 || fflush(info.filePtr) != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_TRACE_WRITE, "");
        return 1;
    }
    return 0;
}

int CompareServerProductVersion(const ZQServerIdStruct *serverIdPtr, unsigned int majorVersion,
                                unsigned int minorVersion, unsigned int maintVersion,
                                unsigned int patchVersion) {
    if (serverIdPtr == nullptr) return 1;
    const unsigned int given[] = {majorVersion, minorVersion, maintVersion, patchVersion};
    const unsigned int server[] = {serverIdPtr->serverMajorVersion, serverIdPtr->serverMinorVersion,
                                   serverIdPtr->serverMaintVersion,
                                   serverIdPtr->serverPatchVersion};
    for (int i = 0; i < 4; ++i)
        if (given[i] != server[i]) return given[i] < server[i] ? -1 : 1;
    return 0;
}

}  // extern "C"
