// The failure return of an exported call that an exception ended, for the generated thunks of
// zq_barrier.cpp (tools/zqgen/barrier.py): nothing here may throw or need the call's state.
#ifndef ZQ_API_CALL_BARRIER_H
#define ZQ_API_CALL_BARRIER_H

#include <zq/messages.h>
#include <zq/types.h>

namespace zqapi {

// Adds the error message to the status list (NULL: none) and gives the call's result: the worst
// type of the list, an error at least. A message that cannot be added under a lasting shortage
// is left out; the call still returns its error.
int BarrierFailure(int message, ZQStatusList *status) noexcept;
// The same for a call with two status lists (ZQSetGetEntry): the caller cannot tell which half
// an exception ended, so both lists carry the message.
int BarrierFailure(int message, ZQStatusList *first, ZQStatusList *second) noexcept;

}  // namespace zqapi

#endif
