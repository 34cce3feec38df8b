// The currency calls: the server's currency ratio sets, a ratio looked up in one set locally, and
// the server's two-digit-year cut-off. A ratio set is a text of "/"-separated entries, each the
// source and target currency codes (three letters each) and the ratio as decimal text, kept in
// ascending order of the code pair. Relies on the frame and the server-information call.
#include <stdlib.h>
#include <string.h>

#include <zq/admin.h>
#include <zq/release.h>

#include "api/admin_internal.h"
#include "api/admin_records.h"
#include "api/call_frame.h"
#include "api/definition_frame.h"
#include "check/validate.h"
#include "recorder/recorded_call.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"
#include "text/mbstring.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetMultipleCurrencyRatioSets = {"ZQGetMultipleCurrencyRatioSets",
                                               StubOf(zqgetmultiplecurrencyratiosets_21),
                                               ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

constexpr size_t kCodeBytes = 3, kPairBytes = 2 * kCodeBytes;
// The shortest entry that holds a ratio: the code pair and one digit.
constexpr size_t kShortestEntry = kPairBytes + 1;
constexpr unsigned kTwoDigitYearCutoff = 182;

struct GetRatioSetsSteps
    : CallSteps<ZqGetMultipleCurrencyRatioSets12In, ZqGetMultipleCurrencyRatioSets12Out> {
    ZQTimestampList *ratioTimestamps;
    ZQTextStringList *currencyRatiosList;
    void ClearOutputs() {
        if (currencyRatiosList) currencyRatiosList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && currencyRatiosList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetMultipleCurrencyRatioSets(ratioTimestamps); }
    void Fill(ZqGetMultipleCurrencyRatioSets12In *arg) {
        arg->ratioTimestamps = zqapi::LendSameLayout<ZqTimestampList>(ratioTimestamps);
    }
    int Move(ZqGetMultipleCurrencyRatioSets12Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (ZqTSLToZQTSL(currencyRatiosList, &out->currencyRatiosList) == 0) return 0;
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        ZQAPIPrint("Currency Ratio Sets : %u\n", currencyRatiosList->numItems);
        for (unsigned i = 0; i < currencyRatiosList->numItems; ++i)
            ZQAPIPrintResChar("   Ratio Set:", currencyRatiosList->stringList[i]);
    }
};

// The ratio of the entry whose code pair is key, as a new string; NULL with *found false when
// the set has none (the search stops at the first larger pair), NULL with *found true when memory
// ran out. An entry is examined while 7 or more bytes of the set remain from its start.
char *FindRatio(const char *set, const char *key, bool *found) {
    *found = false;
    const char *entry = set;
    while (entry && strlen(entry) >= kShortestEntry) {
        int order = strncmp(entry, key, kPairBytes);
        if (order == 0) {
            *found = true;
            const char *ratio = entry + kPairBytes;
            const char *slash = strchr(ratio, '/');
            size_t n = slash ? static_cast<size_t>(slash - ratio) : strlen(ratio);
            return zqapi::CountedText(ratio, static_cast<u_int>(n));
        }
        if (order > 0) return nullptr;
        const char *slash = mbstrchr(entry, '/');
        entry = slash ? slash + 1 : nullptr;
    }
    return nullptr;
}

}  // namespace

extern "C" {

int ZQGetMultipleCurrencyRatioSets(ZQControlStruct *control, ZQTimestampList *ratioTimestamps,
                                   ZQTextStringList *currencyRatiosList, ZQStatusList *status) {
    GetRatioSetsSteps steps;
    steps.ratioTimestamps = ratioTimestamps;
    steps.currencyRatiosList = currencyRatiosList;
    return zqapi::RunCall(kGetMultipleCurrencyRatioSets, control, status, steps);
}

int ZQGetCurrencyRatio(ZQControlStruct *control, char *currencyRatios, char *fromCurrencyCode,
                       char *toCurrencyCode, ZQValueStruct *currencyRatio, ZQStatusList *status) {
    if (currencyRatio) memset(currencyRatio, 0, sizeof *currencyRatio);
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (ZqSessionOfControl(control, status) == nullptr) return ZQ_RETURN_FATAL;
    if (currencyRatio == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
    ZqRecordedCall recorded(control);
    recorded.Command(
        [&] { LogGetCurrencyRatio(currencyRatios, fromCurrencyCode, toCurrencyCode); });
    bool codes = fromCurrencyCode && toCurrencyCode && strlen(fromCurrencyCode) == kCodeBytes &&
                 strlen(toCurrencyCode) == kCodeBytes;
    if (currencyRatios && codes) {
        char key[kPairBytes + 1];
        memcpy(key, fromCurrencyCode, kCodeBytes);
        memcpy(key + kCodeBytes, toCurrencyCode, kCodeBytes);
        key[kPairBytes] = '\0';
        bool found = false;
        char *ratio = FindRatio(currencyRatios, key, &found);
        if (ratio) {
            currencyRatio->dataType = ZQ_DATA_TYPE_DECIMAL;
            currencyRatio->u.decimalVal = ratio;
        } else if (found) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
    }
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResZQValueStruct("", currencyRatio); });
}

int GetTwoDigitYearCutoff(ZQControlStruct *control, int *yearCutoff, ZQStatusList *status) {
    if (yearCutoff) *yearCutoff = 0;
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    unsigned option = kTwoDigitYearCutoff;
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList reply = {0, nullptr};
    // The library's own request: not recorded.
    zqapi::RecorderOff off(control);
    int rc = ZQGetServerInfo(control, &request, &reply, status);
    for (unsigned i = 0; rc < ZQ_RETURN_ERROR && i < reply.numItems; ++i) {
        const ZQServerInfoStruct &item = reply.serverInfoList[i];
        if (item.operation == kTwoDigitYearCutoff && item.value.dataType == ZQ_DATA_TYPE_INTEGER &&
            yearCutoff)
            *yearCutoff = item.value.u.intVal;
    }
    FreeZQServerInfoList(&reply, FALSE);
    return rc;
}

}  // extern "C"
