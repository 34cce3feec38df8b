// The queue of a bulk-entry transaction: while one is open on the session, the changing entry
// calls append their loaded argument record here instead of sending it. Relies on the generated
// bulk-entry records.
#ifndef ZQ_API_BULK_ENTRY_H
#define ZQ_API_BULK_ENTRY_H

#include <rpc/rpc.h>

#include <zq/zq.h>

#include "core/session.h"

namespace zqapi {

// TRUE when the session has a transaction open: then a deep copy of the argument record (of
// the arm entryCallType of the bulk record, encoded by proc) is queued and *rc is the call's
// result (error 154 when the copy fails).
bool QueueBulkCall(ZQSessionControlBlock *s, unsigned int entryCallType, xdrproc_t proc, void *arg,
                   ZQStatusList *status, int *rc);
// Closes the session's transaction and releases its queue.
void CloseBulkTransaction(ZQSessionControlBlock *s);

}  // namespace zqapi

#endif
