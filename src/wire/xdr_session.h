/* What the wire primitives need of the session block beyond its code sets and counters: the
 * protocol version of the current server, and saving and restoring the two counters. */
#ifndef ZQ_WIRE_XDR_SESSION_H
#define ZQ_WIRE_XDR_SESSION_H

#include <rpc/rpc.h>

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

/* The protocol version of the session's current server record, 0 when it has none. */
unsigned int ZqWireServerProtocolVersion(const ZQSessionControlBlock *block);
/* Test seam: sets the protocol version of the block's current server record (making a record
 * for the empty server name when it has none); 0 frees that record again, and the query above
 * gives 0. */
void ZqWireSetServerProtocolVersion(const ZQSessionControlBlock *block, unsigned int version);

/* The two conversion counters of a session, saved before a guarded stretch and put back after
 * it, successful or not, so that a failed record leaves no suspended conversion behind. */
typedef struct ZqWireCounters {
    ZQBoolean charStr;
    ZQBoolean bytes;
} ZqWireCounters;
ZqWireCounters ZqWireSaveCounters(const ZQSessionControlBlock *block);
void ZqWireRestoreCounters(ZQSessionControlBlock *block, ZqWireCounters saved);

/* Runs a record routine with the counters of the thread's session saved before it and put back
 * after it, whatever it returns: a guarded stretch that fails midway (the routine returns before
 * its closing guard) leaves no suspended conversion behind. The RPC call wrapper and the memory
 * packaging run their argument and result routines through it. */
bool_t ZqWireRunRecord(XDR *xdrs, xdrproc_t proc, void *record);

ZQ_EXTERN_C_END

#endif
