// The report files of an active link (see query/report_files.h).
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/os.h"
#include "core/session_texts.h"
#include "query/report_files.h"
#include "query/server_ops.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr char kReport[] = "\nReport: ";
constexpr unsigned kActionMacro = 1, kActionOpenDialog = 10;
constexpr unsigned kSupportFileActiveLink = 1;

// The position of the tag "\1<n>=" in [from, end), or NULL.
const char *Tag(const char *from, const char *end, int number) {
    char tag[8];
    snprintf(tag, sizeof tag, "%c%d=", 1, number);
    const char *p = strstr(from, tag);
    return p && p < end ? p : nullptr;
}

int NumberAfterTag(const char *tag) {
    return atoi(tag + 4);
}

// "!n!" with n above 0 at p: n, with *length the mark's bytes; 0 otherwise.
int Mark(const char *p, size_t *length) {
    if (*p != '!') return 0;
    size_t n = 1;
    long value = 0;
    while (p[n] >= '0' && p[n] <= '9' && value < 1000000000) value = value * 10 + (p[n++] - '0');
    if (n == 1 || p[n] != '!' || value <= 0) return 0;
    *length = n + 1;
    return static_cast<int>(value);
}

char **TextOf(ZQActiveLinkActionStruct *a) {
    if (a->action == kActionMacro) return &a->u.macro.macroText;
    if (a->action == kActionOpenDialog) return &a->u.openDlg.reportString;
    return nullptr;
}

// Walks the report texts of one list; the worst message type.
int WalkList(ZQActiveLinkActionList *list, ZQActlinkFileSubsStruct **subs, int *largest,
             ZQStatusList *status) {
    for (unsigned i = 0; list && i < list->numItems; ++i) {
        char **text = TextOf(&list->actionList[i]);
        if (text == nullptr || *text == nullptr || strstr(*text, kReport + 1) == nullptr) continue;
        int rc = WalkForReportLines(text, static_cast<int>(list->actionList[i].action), subs,
                                    largest, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
    }
    return 0;
}

// Gives one record's text its mark (sending) or takes it away (deleting). FALSE: no memory.
bool Apply(ZQActlinkFileSubsStruct *r, char **text, bool ours, int *largest) {
    const char *current = *text;
    size_t length = strlen(current);
    size_t at = static_cast<size_t>(r->position);
    char *out = static_cast<char *>(malloc(length + 20));
    if (out == nullptr) return false;
    memcpy(out, current, at);
    size_t markLength = 0;
    if (r->operationType == ZQ_REPORT_DELETE) {
        Mark(current + at, &markLength);
        strcpy(out + at, current + at + markLength);
    } else {
        r->fileID = ++*largest;
        int n = snprintf(out + at, 20, "!%d!", r->fileID);
        strcpy(out + at + n, current + at);
    }
    if (ours) free(*text);
    *text = out;
    r->position = -1;
    return true;
}

// Opens a report file for sending: a regular file within the size bound, or NULL with why.
FILE *OpenReport(const char *filename, std::string *why) {
    int problem = 0;
    FILE *file = OSOpenRegularFile(filename, "rb", ZQ_REPORT_FILE_MAX_BYTES, &problem);
    if (file != nullptr) return file;
    if (problem == OS_FILE_NOT_REGULAR)
        *why = std::string("not a regular file: ") + filename;
    else if (problem == OS_FILE_TOO_LARGE)
        *why = std::string("too large: ") + filename;
    else
        *why = ZQGetFileSystemErrorMessage(filename);
    return nullptr;
}

}  // namespace

extern "C" {

int WalkForReportLines(char **rptString, int actionType, ZQActlinkFileSubsStruct **subsList,
                       int *largestIDInUse, ZQStatusList *status) {
    const char *text = *rptString;
    const char *from = text;
    while (const char *found = strstr(from, kReport)) {
        const char *line = found + 1;
        const char *end = strchr(line, '\n');
        if (end == nullptr) end = line + strlen(line);
        from = end;
        // Each line is read on its own: no value of an earlier line carries over.
        int location = -1;
        bool haveId = false;
        int id = 0;
        const char *locationTag = Tag(line, end, 30);
        if (locationTag)
            location = NumberAfterTag(locationTag);
        else if (actionType != static_cast<int>(kActionMacro))
            continue;
        const char *typeTag = Tag(line, end, 21);
        const char *nameTag = Tag(line, end, 22);
        if (typeTag == nullptr || nameTag == nullptr) continue;
        if (actionType == static_cast<int>(kActionMacro) && NumberAfterTag(typeTag) == 1) continue;
        const char *name = nameTag + 4;
        while (*name == ' ' || *name == '\t') ++name;
        size_t markLength = 0;
        if ((id = Mark(name, &markLength)) > 0) {
            haveId = true;
            if (id > *largestIDInUse) *largestIDInUse = id;
        }
        int operation = 0;
        if (haveId && location > 0)
            operation = ZQ_REPORT_DELETE;
        else if (!haveId && (location == 0 || actionType == static_cast<int>(kActionMacro)))
            operation = ZQ_REPORT_SEND;
        if (operation == 0) continue;
        auto *r =
            static_cast<ZQActlinkFileSubsStruct *>(calloc(1, sizeof(ZQActlinkFileSubsStruct)));
        if (r == nullptr) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        r->operationType = operation;
        r->fileID = operation == ZQ_REPORT_DELETE ? id : 0;
        if (operation == ZQ_REPORT_SEND) {
            const char *stop =
                static_cast<const char *>(memchr(name, 1, static_cast<size_t>(end - name)));
            size_t n = static_cast<size_t>((stop ? stop : end) - name);
            mbsllcpy(r->filename, sizeof r->filename, name, n);
        }
        r->position = static_cast<int>(name - text);
        r->rptStringPtr = rptString;
        r->originalRptString = *rptString;
        r->next = *subsList;
        *subsList = r;
    }
    return ZqStatusListType(status);
}

void ZQRestoreActiveLinkActions(ZQActlinkFileSubsStruct *subsList) {
    for (ZQActlinkFileSubsStruct *r = subsList; r; r = r->next) {
        if (r->position != -1 || r->rptStringPtr == nullptr) continue;
        free(*r->rptStringPtr);
        *r->rptStringPtr = r->originalRptString;
        r->rptStringPtr = nullptr;
        r->originalRptString = nullptr;
    }
}

void FreeZQActlinkFileSubsStruct(ZQActlinkFileSubsStruct *subsList) {
    while (subsList) {
        ZQActlinkFileSubsStruct *next = subsList->next;
        free(subsList);
        subsList = next;
    }
}

int ZQPreprocessInActiveLink(ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                             ZQActlinkFileSubsStruct **subsList, ZQStatusList *status) {
    *subsList = nullptr;
    int largest = 0;
    ZQActlinkFileSubsStruct *list = nullptr;
    int rc = WalkList(actionList, &list, &largest, status);
    if (rc < ZQ_RETURN_ERROR) rc = WalkList(elseList, &list, &largest, status);
    char **previous = nullptr;
    for (ZQActlinkFileSubsStruct *r = list; r && rc < ZQ_RETURN_ERROR; r = r->next) {
        char **text = r->rptStringPtr;
        bool ours = text == previous;
        if (ours) {
            r->rptStringPtr = nullptr;  // the text's first record puts it back
            r->originalRptString = nullptr;
        }
        if (!Apply(r, text, ours, &largest))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        previous = text;
    }
    if (rc >= ZQ_RETURN_ERROR) {
        ZQRestoreActiveLinkActions(list);
        FreeZQActlinkFileSubsStruct(list);
        return rc;
    }
    *subsList = list;
    return rc;
}

int ZQPostprocessInActiveLink(ZQControlStruct *control, const char *name,
                              ZQActlinkFileSubsStruct *subsList, ZQBoolean resultFlag,
                              ZQStatusList *status) {
    int result = ZqStatusListType(status);
    const ZqQueryServerOps *server = ZqQueryServer();
    for (ZQActlinkFileSubsStruct *r = subsList; resultFlag && r && result != ZQ_RETURN_ERROR;
         r = r->next) {
        ZQStatusList local = {0, nullptr};
        int rc = 0;
        ZQInternalId fileId = static_cast<ZQInternalId>(r->fileID);
        if (r->operationType == ZQ_REPORT_DELETE) {
            rc =
                server->deleteSupportFile(control, kSupportFileActiveLink, name, 0, fileId, &local);
        } else {
            std::string why;
            FILE *file = OpenReport(r->filename, &why);
            if (file == nullptr) {
                rc = ZQAddErrorMessage(&local, ZQ_RETURN_WARNING, ZQ_WARN_REPORT_FILE_OPEN,
                                       why.c_str());
            } else {
                rc = server->setSupportFile(control, kSupportFileActiveLink, name, 0, fileId, file,
                                            &local);
                fclose(file);
            }
        }
        if (rc >= ZQ_RETURN_ERROR) {
            for (unsigned i = 0; i < local.numItems; ++i)
                if (local.statusList[i].messageType > ZQ_RETURN_WARNING)
                    local.statusList[i].messageType = ZQ_RETURN_WARNING;
            rc = ZQ_RETURN_WARNING;
        }
        MergeZQStatusLists(&local, status, status);
        FreeZQStatusList(&local, FALSE);
        if (rc != 0) {
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_REPORT_FILE_SEND, "");
            if (rc > result) result = rc;
        }
    }
    ZQRestoreActiveLinkActions(subsList);
    FreeZQActlinkFileSubsStruct(subsList);
    return result;
}

}  // extern "C"
