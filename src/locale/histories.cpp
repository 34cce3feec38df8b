// Status-history and diary texts into their lists; see histories.h.
#include "locale/histories.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/messages.h>

#include "text/mbutil.h"

namespace {

ZQTimestamp TimeAt(const char *p) {
    return static_cast<ZQTimestamp>(static_cast<uint32_t>(strtoll(p, nullptr, 10)));
}

char *NewString(const char *from, const char *to) {
    size_t n = static_cast<size_t>(to - from);
    auto *out = static_cast<char *>(malloc(n + 1));
    if (out == nullptr) return nullptr;
    memcpy(out, from, n);
    out[n] = '\0';
    return out;
}

}  // namespace

extern "C" {

int ZqReadStatusHistory(const char *text, ZQStatusHistoryList *list) {
    list->numItems = 0;
    list->statHistList = nullptr;
    unsigned count = 0;
    for (const char *p = text; *p;) {
        const char *end = strchr(p, ZQ_HISTORY_ENTRY_END);
        const char *sep =
            static_cast<const char *>(memchr(p, ZQ_HISTORY_PART_SEPARATOR, end ? end - p : 0));
        if (end == nullptr || (end != p && sep == nullptr))
            return ZQ_ERROR_BAD_STATUS_HISTORY_STRING;
        ++count;
        p = end + 1;
    }
    auto *items =
        static_cast<ZQStatusHistoryStruct *>(calloc(count, sizeof(ZQStatusHistoryStruct)));
    if (items == nullptr) return ZQ_ERROR_NO_MEMORY;
    const char *p = text;
    for (unsigned i = 0; i < count; ++i) {
        const char *end = strchr(p, ZQ_HISTORY_ENTRY_END);
        const char *sep = static_cast<const char *>(memchr(p, ZQ_HISTORY_PART_SEPARATOR, end - p));
        if (sep) {
            items[i].timeVal = TimeAt(p);
            std::string user(sep + 1, end);
            mbCopyTerminated(items[i].user, user.c_str(), ZQ_HISTORY_USER_BYTES + 1);
        }
        p = end + 1;
    }
    list->statHistList = items;
    list->numItems = count;
    return 0;
}

int ZqReadDiary(const char *text, ZQDiaryList *list, ZQBoolean *beforeEntries) {
    list->numItems = 0;
    list->diaryList = nullptr;
    *beforeEntries = TRUE;
    struct Entry {
        const char *start, *user, *text, *end;
    };
    std::vector<Entry> entries;
    for (const char *p = text; *p;) {
        Entry e{p, strchr(p, ZQ_HISTORY_PART_SEPARATOR), nullptr, nullptr};
        if (e.user) e.text = strchr(e.user + 1, ZQ_HISTORY_PART_SEPARATOR);
        if (e.text) e.end = strchr(e.text + 1, ZQ_HISTORY_ENTRY_END);
        if (e.end == nullptr) return ZQ_ERROR_BAD_DIARY_STRING;
        entries.push_back(e);
        p = e.end + 1;
    }
    auto *items = static_cast<ZQDiaryStruct *>(calloc(entries.size(), sizeof(ZQDiaryStruct)));
    if (items == nullptr) return ZQ_ERROR_NO_MEMORY;
    *beforeEntries = FALSE;
    ZQDiaryList decoded = {static_cast<unsigned>(entries.size()), items};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        items[i].timeVal = TimeAt(e.start);
        std::string user(e.user + 1, e.text);
        mbCopyTerminated(items[i].user, user.c_str(), ZQ_DIARY_USER_BYTES + 1);
        items[i].value = NewString(e.text + 1, e.end);
        if (items[i].value == nullptr) {
            FreeZQDiaryList(&decoded, FALSE);
            return ZQ_ERROR_NO_MEMORY;
        }
    }
    *list = decoded;
    return 0;
}

}  // extern "C"
