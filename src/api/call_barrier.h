// The failure return of an exported call that an exception ended, for the generated thunks of
// zq_barrier.cpp (tools/zqgen/barrier.py): nothing here may throw or need the call's state.
#ifndef ZQ_API_CALL_BARRIER_H
#define ZQ_API_CALL_BARRIER_H

#include <algorithm>

#include <zq/messages.h>
#include <zq/types.h>

#include "base/lost_messages.h"
#include "status/status.h"

namespace zqapi {

// The messages an exported call with status lists could not add for want of memory, for its
// thunk: the call begins with the thread's table empty (a note left by an earlier call is not
// this one's), its return code is at least the worst type its own lists lost, and the table the
// call found is put back at its end, so that a call made inside another one (from a callback the
// outer call runs) leaves the outer call's notes as they were.
class CallLosses {
  public:
    CallLosses() noexcept : outer_(zq::TakeLost()) {}
    ~CallLosses() { zq::PutLost(outer_); }
    CallLosses(const CallLosses &) = delete;
    CallLosses &operator=(const CallLosses &) = delete;

    template <typename... Lists>
    static int Fold(int rc, Lists *...lists) noexcept {
        ((rc = std::max(rc, ZqStatusLostType(lists))), ...);
        return rc;
    }

  private:
    zq::LostMessages outer_;
};

// Adds the error message to the status list (NULL: none) and gives the call's result: the worst
// type of the list, an error at least. A message that cannot be added under a lasting shortage
// is left out; the call still returns its error.
int BarrierFailure(int message, ZQStatusList *status) noexcept;
// The same for a call with two status lists (ZQSetGetEntry): the caller cannot tell which half
// an exception ended, so both lists carry the message.
int BarrierFailure(int message, ZQStatusList *first, ZQStatusList *second) noexcept;

}  // namespace zqapi

#endif
