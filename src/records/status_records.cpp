// Deep copy of status records, and ResizeArray, the growth helper that the status list append
// and the other dynamic arrays of the library share. Their release is in list_release.cpp.
#include "records/status_copy.h"

#include "base/record_alloc.h"

#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

namespace {

// Deep-copies status records into ZqRecord blocks and grows plain realloc arrays. CopyZQStatusList
// sizes its array up front and fills it through CopyZQStatusStruct, stopping at the first error
// and releasing what it had copied. ResizeArray stands apart from the copies, and its arrays
// belong to the malloc family.
constexpr uint64_t kMaxArrayItems = 0x10000000;
constexpr size_t kTraceTextBlock = 8192;

}  // namespace

extern "C" {

ZQBoolean ResizeArray(void **pp, uint64_t itemSize, uint64_t newLen) {
    if (newLen >= kMaxArrayItems) return FALSE;
    // With newLen below 0x10000000, which is 2^28, the product fits in 64 bits for item sizes up
    // to 2^36.
    uint64_t bytes = itemSize * newLen;
    if (bytes == 0 && *pp == nullptr) return TRUE;
    if (bytes == 0) {
        free(*pp);
        *pp = nullptr;
        return TRUE;
    }
    void *p = realloc(*pp, static_cast<size_t>(bytes));
    // A failed realloc leaves the old block and *pp untouched, so the caller still owns the array.
    if (p == nullptr) return FALSE;
    *pp = p;
    return TRUE;
}

int CopyZQStatusStruct(ZQStatusStruct *des, const ZQStatusStruct *src) {
    memset(des, 0, sizeof *des);
    des->messageType = src->messageType;
    des->messageNum = src->messageNum;
    if (src->messageText) {
        size_t len = strlen(src->messageText);
        if (src->messageType == ZQ_RETURN_NOTE && src->messageNum == ZQ_NOTE_WORKFLOW_TRACE) {
            // The workflow trace grows in the server's 8 KiB steps; keep room for the next one.
            size_t size = (len / kTraceTextBlock + 1) * kTraceTextBlock;
            // A len of 100 gives 8192 bytes, 8191 still 8192 with the terminator in the last byte,
            // and 8192 gives 16384.
            des->messageText = static_cast<char *>(ZqRecordMalloc(size));
            if (des->messageText) memcpy(des->messageText, src->messageText, len + 1);
        } else {
            des->messageText = ZqRecordStrdup(src->messageText);
        }
        if (des->messageText == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    }
    if (src->appendedText) {
        des->appendedText = ZqRecordStrdup(src->appendedText);
        if (des->appendedText == nullptr) {
            ZqRecordFree(des->messageText);
            des->messageText = nullptr;
            return ZQ_ERROR_COPY_NO_MEMORY;
        }
    }
    return 0;
}

int CopyZQStatusList(ZQStatusList *des, const ZQStatusList *src) {
    des->numItems = 0;
    des->statusList = nullptr;
    if (src->numItems == 0 || src->statusList == nullptr) return 0;
    des->statusList =
        static_cast<ZQStatusStruct *>(ZqRecordCalloc(src->numItems, sizeof(ZQStatusStruct)));
    if (des->statusList == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    for (unsigned i = 0; i < src->numItems; ++i) {
        int rc = CopyZQStatusStruct(&des->statusList[i], &src->statusList[i]);
        if (rc != 0) {
            // numItems counts finished copies only: if the third copy fails it is 2, and the
            // failed element has already freed its own text.
            FreeZQStatusList(des, FALSE);
            return rc;
        }
        ++des->numItems;
    }
    return 0;
}

}  // extern "C"
