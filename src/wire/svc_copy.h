/* Deep copy of a decoded wire record through its own routine, so that a record built from
 * another one (the key exchange's Final argument from the Begin result's control record) owns
 * its strings and lists and is released once with the record's free operation. Relies on the
 * thread's session; the copy is byte for byte, never converted. */
#ifndef ZQ_WIRE_SVC_COPY_H
#define ZQ_WIRE_SVC_COPY_H

#include <rpc/rpc.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Copies *source into *target, which must be zeroed storage of the same record. On failure
 * (no session, no memory) FALSE, and target holds nothing to release. Both conversion counters
 * are as before when it returns. The copy is the record as it goes on the wire to the current
 * server: an attachment value of data type 11 comes back in the layout that server reads (49),
 * so copy records with attachments only where that is wanted. */
bool_t ZqWireCopyRecord(xdrproc_t proc, const void *source, void *target, u_int size);

ZQ_EXTERN_C_END

#endif
