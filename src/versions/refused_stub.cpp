// The mapping-error path and the status-only stub. A mapper has no status list: it refuses a
// call by putting the status-only stub in place of the call's stub and leaving the message
// number in the session; the dispatcher reports the number instead of sending the call (or
// instead of handing on the result). Relies on the session's mapper slots and the status layer.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "status/status.h"
#include "versions/hop_engine.h"
#include "zq_schema.h"

static_assert(sizeof(ZqStatusList6) == sizeof(ZQStatusList));
static_assert(offsetof(ZqStatusList6, ZqStatusList6_len) == offsetof(ZQStatusList, numItems));
static_assert(offsetof(ZqStatusList6, ZqStatusList6_val) == offsetof(ZQStatusList, statusList));

extern "C" {

void *ReturnMappingError(ZqStubProc *rpcProc, int errorCode) {
    int *error = ZqMapperThreadError();
    if (error == nullptr) return nullptr;
    *rpcProc = dummystatusonly_5;
    *error = errorCode;
    return error;
}

void *dummystatusonly_5(void *zqDummy, CLIENT *) {
    ZqMapperSlots *slots = ZqMapperThreadSlots();
    if (slots == nullptr) return nullptr;
    if (slots->refusedResult == nullptr) {
        slots->refusedResult = calloc(1, sizeof(ZqStatusOnly12Out));
        if (slots->refusedResult == nullptr) return nullptr;
    }
    auto *out = static_cast<ZqStatusOnly12Out *>(slots->refusedResult);
    auto *status = reinterpret_cast<ZQStatusList *>(&out->status);
    // The previous refusal's message is released, not dropped.
    FreeZQStatusList(status, FALSE);
    int number = zqDummy ? *static_cast<const int *>(zqDummy) : 0;
    if (number != 0) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, "");
    return out;
}

}  // extern "C"
