// Result printers of decoded diaries and status histories: a count line, then a line per entry
// behind a margin of the label's leading blanks and three more (none past 49 blanks); stored
// texts are decoded first, a text that does not decode is printed as a failure with its message.
#include <string>

#include <zq/messages.h>

#include "locale/histories.h"
#include "recorder/recorder.h"
#include "status/status.h"

namespace {

size_t LeadingBlanks(const char *label) {
    size_t n = 0;
    while (label && label[n] == ' ') ++n;
    return n;
}

// The decoder's failure as the decoding call would report it.
void PrintDecodeFailure(const char *label, const char *what, int failure) {
    ZQStatusList status = {0, nullptr};
    ZQAddErrorMessage(&status, ZQ_RETURN_ERROR, failure, nullptr);
    ZQAPIPrint("%s   DECODE %s FAILURE\n", label, what);
    ZQAPIPrintResZQStatusList(&status);
    FreeZQStatusList(&status, FALSE);
}

}  // namespace

extern "C" {

void ZQAPIPrintResDiary(const char *label, const char *text) {
    const char *l = label ? label : "";
    ZQDiaryList list = {0, nullptr};
    ZQBoolean beforeEntries = TRUE;
    int failure = text && *text ? ZqReadDiary(text, &list, &beforeEntries) : 0;
    if (failure) return PrintDecodeFailure(l, "DIARY", failure);
    ZQAPIPrintResZQDiaryList(l, &list);
    FreeZQDiaryList(&list, FALSE);
}

void ZQAPIPrintResStatusHistory(const char *label, const char *text) {
    const char *l = label ? label : "";
    ZQStatusHistoryList list = {0, nullptr};
    int failure = text && *text ? ZqReadStatusHistory(text, &list) : 0;
    if (failure) return PrintDecodeFailure(l, "STATUS-HISTORY", failure);
    ZQAPIPrintResZQStatusHistoryList(l, &list);
    FreeZQStatusHistoryList(&list, FALSE);
}

void ZQAPIPrintResZQDiaryList(const char *header, const ZQDiaryList *value) {
    const char *label = header ? header : "";
    unsigned n = value && value->diaryList ? value->numItems : 0;
    ZQAPIPrint("%s %u diary entries\n", label, n);
    size_t width = LeadingBlanks(label) + 3;
    std::string margin = width > 49 ? std::string() : std::string(width, ' ');
    std::string textMargin = width > 49 ? std::string(3, ' ') : std::string(width + 3, ' ');
    for (unsigned i = 0; i < n; ++i) {
        const ZQDiaryStruct &d = value->diaryList[i];
        ZQAPIPrint("%s %d   %s\n", margin.c_str(), static_cast<int>(d.timeVal), d.user);
        ZQAPIPrint("%s%s\n", textMargin.c_str(), d.value ? d.value : "");
    }
}

void ZQAPIPrintResZQStatusHistoryList(const char *header, const ZQStatusHistoryList *value) {
    const char *label = header ? header : "";
    unsigned n = value && value->statHistList ? value->numItems : 0;
    ZQAPIPrint("%s %u stat hist items\n", label, n);
    size_t width = LeadingBlanks(label) + 3;
    std::string margin = width > 49 ? std::string() : std::string(width, ' ');
    for (unsigned i = 0; i < n; ++i) {
        const ZQStatusHistoryStruct &h = value->statHistList[i];
        if (h.user[0] == '\0')
            ZQAPIPrint("%s %d - \n", margin.c_str(), static_cast<int>(i));
        else
            ZQAPIPrint("%s %d - %d   %s\n", margin.c_str(), static_cast<int>(i),
                       static_cast<int>(h.timeVal), h.user);
    }
}

}  // extern "C"
