// The rest of the server-information calls: the session's code sets, the server's localized texts,
// and the Julian day numbers of dates. Each call that talks to the server is its row and the steps
// in which it differs from the frame.
#include <string.h>

#include <algorithm>
#include <iterator>

#include <zq/server_info.h>

#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "core/connection.h"
#include "locale/datetime.h"
#include "recorder/recorder.h"
#include "recorder/schema_writers.h"
#include "text/codeset.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetLocalizedValue = {"ZQGetLocalizedValue", StubOf(zqgetlocalizedvalue_21),
                                    ZQ_QUEUE_LIST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetMultipleLocalizedValues = {"ZQGetMultipleLocalizedValues",
                                             StubOf(zqgetmultiplelocalizedvalues_21), ZQ_QUEUE_LIST,
                                             Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

// The caller's localized requests and the wire's: a name, then the type and its workflow arm.
static_assert(sizeof(ZQLocalizedRequestStruct) == sizeof(ZqLocalizedRequestStruct));
static_assert(offsetof(ZQLocalizedRequestStruct, messageType) ==
              offsetof(ZqLocalizedRequestStruct, u.messageType));
static_assert(offsetof(ZQLocalizedRequestStruct, u) ==
              offsetof(ZqLocalizedRequestStruct, u.ZqLocalizedRequestSwitchStruct_u));
static_assert(sizeof(ZQLocalizedRequestList) == sizeof(ZqLocalizedRequestList));
static_assert(sizeof(ZQTimestampList) == sizeof(ZqTimestampList));
static_assert(offsetof(ZQTimestampList, timestampList) ==
              offsetof(ZqTimestampList, ZqTimestampList_val));

// The system messages whose localized text the library gives itself (an empty value).
bool AnsweredLocally(const ZQLocalizedRequestStruct &request) {
    static const char *const kSystem[] = {"90", "91", "92", "93", "94"};
    if (request.messageType != 0) return false;
    return std::any_of(std::begin(kSystem), std::end(kSystem),
                       [&](const char *n) { return strcmp(request.name, n) == 0; });
}

bool Localized(ZQSessionControlBlock *s, ZQControlStruct *control) {
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    return id != nullptr && id->localizedServerFlag == 1;
}

int NotLocalized(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NOT_LOCALIZED_SERVER, "");
}

struct GetLocalizedValueSteps : CallSteps<ZqGetLocalizedValue12In, ZqGetLocalizedValue12Out> {
    ZQLocalizedRequestStruct *request;
    ZQValueStruct *value;
    ZQTimestamp *timestamp;
    void Clear() {
        if (value) memset(value, 0, sizeof *value);
        if (timestamp) *timestamp = 0;
    }
    void ClearOutputs() { Clear(); }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { LogGetLocalizedValue(request, value, timestamp); }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        if (!Localized(session, control)) {
            Clear();
            return NotLocalized(status);
        }
        return 0;
    }
    // The system messages are answered here instead of being sent.
    bool Queue(ZqGetLocalizedValue12In *, ZQStatusList *, int *rc) {
        if (!AnsweredLocally(*request)) return false;
        Clear();
        *rc = 0;
        return true;
    }
    void Fill(ZqGetLocalizedValue12In *arg) {
        memcpy(&arg->localizedRequest, request, sizeof *request);
        arg->mask = (value ? 1u : 0u) | (timestamp ? 2u : 0u);
    }
    int Move(ZqGetLocalizedValue12Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (timestamp) *timestamp = out->timestamp;
        if (value == nullptr) return 0;
        bool ok = zqapi::ValueToCaller(&out->localizedValue);
        zqpairs::Move(value, &out->localizedValue);
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        if (value) ZQAPIPrintResZQValueStruct("Localized ", value);
        if (timestamp) ZQAPIPrintResZQTimestamp("Timestamp:", *timestamp);
    }
};

struct GetMultipleLocalizedValuesSteps
    : CallSteps<ZqGetMultipleLocalizedValues12In, ZqGetMultipleLocalizedValues12Out> {
    ZQLocalizedRequestList *requests;
    ZQValueList *values;
    ZQTimestampList *timestamps;
    void ClearOutputs() {
        if (values) values->numItems = 0;
        if (timestamps) timestamps->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { LogGetMultipleLocalizedValues(requests, values, timestamps); }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        if (!Localized(session, control)) {
            ClearOutputs();
            return NotLocalized(status);
        }
        return 0;
    }
    void Fill(ZqGetMultipleLocalizedValues12In *arg) {
        if (requests) memcpy(&arg->localizedRequestList, requests, sizeof *requests);
        arg->mask = (values ? 1u : 0u) | (timestamps ? 2u : 0u);
    }
    int Move(ZqGetMultipleLocalizedValues12Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = true;
        if (values) {
            ok = zqapi::ValuesToCaller(out->localizedValueList.ZqValueList_val,
                                       out->localizedValueList.ZqValueList_len,
                                       sizeof(ZqValueStruct));
            zqpairs::Move(values, &out->localizedValueList);
        }
        if (timestamps) {
            memcpy(timestamps, &out->timestampList, sizeof *timestamps);
            memset(&out->timestampList, 0, sizeof out->timestampList);
        }
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        unsigned n = values ? values->numItems : timestamps ? timestamps->numItems : 0;
        bool named = requests && requests->numItems > 0;
        for (unsigned i = 0; i < n; ++i) {
            if (named && i < requests->numItems) {
                ZQAPIPrintResChar("Message Name:", requests->localizedRequestList[i].name);
                ZQAPIPrintResInt("Message Type:",
                                 static_cast<int>(requests->localizedRequestList[i].messageType));
            } else {
                ZQAPIPrintResInt("Index:", static_cast<int>(i));
            }
            if (values && i < values->numItems)
                ZQAPIPrintResZQValueStruct("   Localized ", &values->valueList[i]);
            if (timestamps && i < timestamps->numItems)
                ZQAPIPrintResZQTimestamp("   Timestamp:", timestamps->timestampList[i]);
        }
    }
};

// The code set of the server or the client after the list queue's control record is loaded
// (which connects on a session's first contact); no request of its own.
int CharSet(ZQControlStruct *control, char *charSet, ZQStatusList *status, bool server) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (status) ZqResetStatusList(status);
    int rc = ValidateZQControlStruct(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    zqapi::Recording recording(control);
    recording.Command([&] { server ? LogGetServerCharSet() : LogGetClientCharSet(); });
    ZqControlStruct12 wire = {};
    rc = ZQLoadRPCControlStruct(control, ZQ_QUEUE_LIST, ZQ_API_CALL, &wire, status);
    if (rc < ZQ_RETURN_ERROR && charSet)
        mbGetCodeSetString(server ? s->wire.serverCodeSet : s->wire.clientCodeSet, charSet);
    return recording.End(rc, status, [&] {
        if (charSet) ZQAPIPrintResChar("char-set:", charSet);
    });
}

}  // namespace

extern "C" {

int ZQGetServerCharSet(ZQControlStruct *control, char *charSet, ZQStatusList *status) {
    return CharSet(control, charSet, status, true);
}

int ZQGetClientCharSet(ZQControlStruct *control, char *charSet, ZQStatusList *status) {
    return CharSet(control, charSet, status, false);
}

int ZQGetLocalizedValue(ZQControlStruct *control, ZQLocalizedRequestStruct *localizedRequest,
                        ZQValueStruct *localizedValue, ZQTimestamp *timestamp,
                        ZQStatusList *status) {
    if (localizedRequest == nullptr) return ZQ_RETURN_BAD_STATUS;
    zqapi::Releasing<GetLocalizedValueSteps, xdr_ZqGetLocalizedValue12Out> steps;
    steps.request = localizedRequest;
    steps.value = localizedValue;
    steps.timestamp = timestamp;
    return zqapi::RunCall(kGetLocalizedValue, control, status, steps);
}

int ZQGetMultipleLocalizedValues(ZQControlStruct *control,
                                 ZQLocalizedRequestList *localizedRequestList,
                                 ZQValueList *localizedValueList, ZQTimestampList *timestampList,
                                 ZQStatusList *status) {
    zqapi::Releasing<GetMultipleLocalizedValuesSteps, xdr_ZqGetMultipleLocalizedValues12Out> steps;
    steps.requests = localizedRequestList;
    steps.values = localizedValueList;
    steps.timestamps = timestampList;
    return zqapi::RunCall(kGetMultipleLocalizedValues, control, status, steps);
}

int ZQDateToJulianDate(ZQControlStruct *, ZQDateStruct *date, int *jd, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (date == nullptr || jd == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
    int rc = DateToJulianDate(date, jd);
    return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
}

int ZQJulianDateToDate(ZQControlStruct *, int jd, ZQDateStruct *date, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (date == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
    int rc = JulianDateToDate(jd, date);
    return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
}

}  // extern "C"
