// The failure return of an exported call that an exception ended: the message on the caller's
// status lists and the call's error code, for the generated thunks of the exported names.
#include "api/call_barrier.h"

#include <algorithm>

#include "status/status.h"

namespace zqapi {

namespace {

int AddFailure(int message, ZQStatusList *status) noexcept {
    if (status == nullptr) return ZQ_RETURN_ERROR;
    try {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, message, nullptr);
    } catch (...) {
        // Adding the message needed memory that is not there: the return code says it all.
    }
    return std::max<int>(ZQ_RETURN_ERROR, ZqStatusListType(status));
}

}  // namespace

int BarrierFailure(int message, ZQStatusList *status) noexcept {
    return AddFailure(message, status);
}

int BarrierFailure(int message, ZQStatusList *first, ZQStatusList *second) noexcept {
    return std::max(AddFailure(message, first), AddFailure(message, second));
}

}  // namespace zqapi
