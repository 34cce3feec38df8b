// The rules of a status list: items stay in descending order of message type, the newest first
// within a type; merging moves items (errors first, then warnings, then the rest), never copies,
// after making each list one of ours (a server's list may hold any type, text or order). A
// message that cannot be added because the list's array cannot grow is noted as lost
// (base/lost_messages.h), and the list's type counts it.
#include "status/status.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/lost_messages.h"
#include "records/status_copy.h"
#include "text/mbutil.h"

namespace {

constexpr int kOutOfMemory = 3;

// A type a server may send outside note to fatal counts as an error; the number is kept.
unsigned int KnownType(unsigned int messageType) {
    return messageType <= ZQ_RETURN_FATAL ? messageType : ZQ_RETURN_ERROR;
}

// Makes room for one item at the place its type belongs; returns it, or null without memory,
// the message's type then noted as lost from the list.
ZQStatusStruct *InsertItem(ZQStatusList *status, unsigned int messageType) {
    if (status->numItems == 0) status->statusList = nullptr;
    void *array = status->statusList;
    if (!ResizeArray(&array, sizeof(ZQStatusStruct), uint64_t{status->numItems} + 1)) {
        zq::NoteLost(status, KnownType(messageType));
        return nullptr;
    }
    status->statusList = static_cast<ZQStatusStruct *>(array);
    unsigned pos = 0;
    while (pos < status->numItems && status->statusList[pos].messageType > messageType) ++pos;
    memmove(&status->statusList[pos + 1], &status->statusList[pos],
            (status->numItems - pos) * sizeof(ZQStatusStruct));
    ++status->numItems;
    ZQStatusStruct *item = &status->statusList[pos];
    memset(item, 0, sizeof *item);
    item->messageType = messageType;
    return item;
}

// The length of text cut to at most 255 bytes in whole characters of the client's code set, in
// which status texts reach the caller (a server's converted by the wire layer).
size_t CutLength(const char *text) {
    size_t len = strnlen(text, ZQ_MAX_MESSAGE_SIZE + 1);
    if (len <= ZQ_MAX_MESSAGE_SIZE) return len;
    return static_cast<size_t>(mbidxtype(text, ZQ_MAX_MESSAGE_SIZE, ZqStatusTextCodeSet()));
}

// A heap copy of text cut to 255 bytes in whole characters.
char *CutCopy(const char *text) {
    size_t len = CutLength(text);
    auto *copy = static_cast<char *>(malloc(len + 1));
    if (copy) {
        memcpy(copy, text, len);
        copy[len] = '\0';
    }
    return copy;
}

void MoveList(ZQStatusList *from, ZQStatusList *to) {
    if (from == to) return;
    *to = *from;
    from->numItems = 0;
    from->statusList = nullptr;
}

// Appends to out the items at the front of src while keep(type) holds.
void TakeRun(ZQStatusList *src, unsigned &next, ZQStatusStruct *out, unsigned &n,
             bool (*keep)(unsigned)) {
    while (next < src->numItems && keep(src->statusList[next].messageType))
        out[n++] = src->statusList[next++];
}

void CutInPlace(char *text) {
    if (text != nullptr) text[CutLength(text)] = '\0';
}

// A list as a server may send it, made one of ours: known types, texts within the bound, and
// the library's order (the worst type first, the server's order within a type).
void Normalise(ZQStatusList *status) {
    if (status->numItems == 0 || status->statusList == nullptr) return;
    ZQStatusStruct *begin = status->statusList, *end = begin + status->numItems;
    for (ZQStatusStruct *item = begin; item != end; ++item) {
        item->messageType = KnownType(item->messageType);
        CutInPlace(item->messageText);
        CutInPlace(item->appendedText);
    }
    std::stable_sort(begin, end, [](const ZQStatusStruct &a, const ZQStatusStruct &b) {
        return a.messageType > b.messageType;
    });
}

// The items of both lists into statusResult, the sources left empty (MergeZQStatusLists).
void MergeItems(ZQStatusList *status1, ZQStatusList *status2, ZQStatusList *statusResult) {
    Normalise(status1);
    Normalise(status2);
    bool empty1 = status1->numItems == 0, empty2 = status2->numItems == 0;
    if (empty1 && empty2) {
        if (statusResult != status2) ZqResetStatusList(statusResult);
        return;
    }
    if (empty1 || empty2) {
        MoveList(empty1 ? status2 : status1, statusResult);
        return;
    }
    uint64_t total = uint64_t{status1->numItems} + status2->numItems;
    auto *merged = static_cast<ZQStatusStruct *>(
        total < 0x10000000 ? malloc(static_cast<size_t>(total) * sizeof(ZQStatusStruct)) : nullptr);
    if (merged == nullptr) {
        bool keep2 = status2->statusList[0].messageType >= status1->statusList[0].messageType;
        ZQStatusList *kept = keep2 ? status2 : status1;
        ZQStatusList *dropped = keep2 ? status1 : status2;
        ZQStatusList hold = *kept;
        kept->numItems = 0;
        kept->statusList = nullptr;
        FreeZQStatusList(dropped, FALSE);
        *statusResult = hold;
        ZQAddErrorMessage(statusResult, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
        return;
    }
    unsigned n = 0, next1 = 0, next2 = 0;
    auto errors = [](unsigned t) { return t >= 2; };
    auto warnings = [](unsigned t) { return t == 1; };
    auto any = [](unsigned) { return true; };
    TakeRun(status2, next2, merged, n, errors);
    TakeRun(status1, next1, merged, n, errors);
    TakeRun(status2, next2, merged, n, warnings);
    TakeRun(status1, next1, merged, n, warnings);
    TakeRun(status2, next2, merged, n, any);
    TakeRun(status1, next1, merged, n, any);
    free(status1->statusList);
    free(status2->statusList);
    ZqResetStatusList(status1);
    ZqResetStatusList(status2);
    statusResult->numItems = n;
    statusResult->statusList = merged;
}

}  // namespace

extern "C" {

int ZqStatusListType(const ZQStatusList *status) {
    // The worst type of the list, whatever order and types a server gave it, and of what it lost.
    unsigned int worst = zq::LostType(status);
    if (status == nullptr || status->numItems == 0 || status->statusList == nullptr)
        return static_cast<int>(worst);
    for (unsigned i = 0; i < status->numItems; ++i)
        worst = std::max(worst, KnownType(status->statusList[i].messageType));
    return static_cast<int>(worst);
}

int ZqStatusLostType(const ZQStatusList *status) {
    return static_cast<int>(zq::LostType(status));
}

void ZqResetStatusList(ZQStatusList *status) {
    if (status == nullptr) return;
    status->numItems = 0;
    status->statusList = nullptr;
    zq::ForgetLost(status);
}

int ZQAddErrorMessage(ZQStatusList *status, unsigned int messageType, int messageNum,
                      const char *subsysText) {
    if (status == nullptr) return ZQ_RETURN_ERROR;
    ZQStatusStruct *item = InsertItem(status, messageType);
    if (item == nullptr) return kOutOfMemory;
    item->messageNum = messageNum;
    char text[ZQ_MESSAGE_BUFFER];
    GetNewErrorMessageText(messageNum, text);
    item->messageText = CutCopy(text);
    if (item->messageText == nullptr) return kOutOfMemory;
    if (subsysText && *subsysText) {
        item->appendedText = CutCopy(subsysText);
        if (item->appendedText == nullptr) return kOutOfMemory;
    }
    return ZqStatusListType(status);
}

int ZQAddErrorMessageId(ZQStatusList *status, unsigned int messageType, int messageNum,
                        ZQInternalId internalId) {
    char text[16];
    snprintf(text, sizeof text, "%u", internalId);
    return ZQAddErrorMessage(status, messageType, messageNum, text);
}

int ZQAddErrorMessageF(ZQStatusList *status, unsigned int messageType, int messageNum,
                       const char *fmt, ...) {
    char text[ZQ_MAX_MESSAGE_SIZE + 1] = "";
    if (fmt) {
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
    }
    return ZQAddErrorMessage(status, messageType, messageNum, text);
}

int ZQAddErrorId(ZQStatusList *status, unsigned int messageType, int messageNum) {
    if (status == nullptr) return ZQ_RETURN_ERROR;
    ZQStatusStruct *item = InsertItem(status, messageType);
    if (item == nullptr) return kOutOfMemory;
    item->messageNum = messageNum;
    item->messageText = strdup("");
    item->appendedText = strdup("");
    if (item->messageText == nullptr || item->appendedText == nullptr) return kOutOfMemory;
    return static_cast<int>(messageType);
}

int ZQRemoveErrorMessage(ZQStatusList *statusList, unsigned int messageType, int messageNum) {
    if (statusList == nullptr || statusList->statusList == nullptr) return 0;
    for (unsigned i = 0; i < statusList->numItems; ++i) {
        ZQStatusStruct *item = &statusList->statusList[i];
        if (item->messageType != messageType || item->messageNum != messageNum) continue;
        free(item->messageText);
        free(item->appendedText);
        memmove(item, item + 1, (statusList->numItems - i - 1) * sizeof(ZQStatusStruct));
        if (--statusList->numItems == 0) {
            free(statusList->statusList);
            statusList->statusList = nullptr;
        }
        break;
    }
    return ZqStatusListType(statusList);
}

int MergeZQStatusLists(ZQStatusList *status1, ZQStatusList *status2, ZQStatusList *statusResult) {
    if (status1 == nullptr || status2 == nullptr || statusResult == nullptr) return 0;
    // A result list that is neither source gives up what it held, so nothing leaks.
    if (statusResult != status1 && statusResult != status2) FreeZQStatusList(statusResult, FALSE);
    // What the sources lost goes with their messages into the merged list.
    unsigned lost = std::max(zq::LostType(status1), zq::LostType(status2));
    zq::ForgetLost(status1);
    zq::ForgetLost(status2);
    MergeItems(status1, status2, statusResult);
    zq::NoteLost(statusResult, lost);
    return ZqStatusListType(statusResult);
}

int ZQReplaceMsgInList(int msgNumToReplace, int newMsgNum, unsigned int newMsgType,
                       int defaultMsgType, const char *newSubSysText, ZQStatusList *status) {
    (void)newSubSysText;  // the appended text of the replaced item is kept
    if (status == nullptr || status->statusList == nullptr) return defaultMsgType;
    for (unsigned i = 0; i < status->numItems; ++i) {
        ZQStatusStruct *item = &status->statusList[i];
        if (item->messageNum != msgNumToReplace) continue;
        char text[ZQ_MESSAGE_BUFFER];
        GetNewErrorMessageText(newMsgNum, text);
        char *copy = CutCopy(text);
        if (copy == nullptr) {
            // The item keeps its old message and type: the new one is lost.
            zq::NoteLost(status, KnownType(newMsgType));
            return kOutOfMemory;
        }
        free(item->messageText);
        item->messageText = copy;
        item->messageNum = newMsgNum;
        item->messageType = newMsgType;
        return static_cast<int>(newMsgType);
    }
    return defaultMsgType;
}

char *ZQstrerror_r(int e, char *b, size_t n) {
    if (b == nullptr || n == 0) return b;
    char text[256];
    const char *msg = strerror_r(e, text, sizeof text);
    if (strlen(msg) < n)
        strcpy(b, msg);
    else
        mbCopyTerminated(b, msg, n);
    return b;
}

ZQBoolean IsZQWarning(int errorCode) {
    return (errorCode >= 50 && errorCode <= 89) || (errorCode >= 8031 && errorCode <= 8200);
}

}  // extern "C"
