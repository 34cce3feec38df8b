/* What the wire layer keeps of a session: the two code sets between which texts are converted,
 * the two counters that suspend conversion while raised, and whether a record ran out of memory.
 * The session block holds this state; the session layer provides the functions below, so the wire
 * layer never sees the block. */
#ifndef ZQ_WIRE_XDR_SESSION_H
#define ZQ_WIRE_XDR_SESSION_H

#include <rpc/rpc.h>

#include <zq/types.h>

#include "base/process.h"

ZQ_EXTERN_C_BEGIN

typedef struct ZqWireSessionState {
    int clientCodeSet, serverCodeSet;
    ZQBoolean skipSvrClntBytesConversion, skipSvrClntCharStrConversion;
    /* Raised when a record of the session could not be encoded or decoded for lack of memory;
     * the dispatcher lowers it before each attempt and reads it when a call fails, so that a
     * reply the server sent (its work done) is not asked for a second time. */
    ZQBoolean outOfMemory;
} ZqWireSessionState;

/* Provided by the session layer. The wire state of the session bound to the calling thread,
 * NULL when no session is bound. */
ZqWireSessionState *ZqWireThreadState(void);
/* The protocol version of the current server record of the thread's session, 0 when it has
 * none. */
unsigned int ZqWireServerProtocolVersion(void);
/* Test seam: sets the protocol version of the block's current server record (making a record
 * for the empty server name when it has none); 0 frees that record again, and the query above
 * gives 0. */
void ZqWireSetServerProtocolVersion(ZQSessionControlBlock *block, unsigned int version);

/* The two conversion counters, saved before a guarded stretch and put back after it, successful
 * or not, so that a failed record leaves no suspended conversion behind. */
typedef struct ZqWireCounters {
    ZQBoolean charStr;
    ZQBoolean bytes;
} ZqWireCounters;
ZqWireCounters ZqWireSaveCounters(const ZqWireSessionState *state);
void ZqWireRestoreCounters(ZqWireSessionState *state, ZqWireCounters saved);

/* Notes in the wire state of the record run in progress (or of the thread's session) that an
 * allocation failed; nothing without a session. */
void ZqWireNoteNoMemory(void);

/* Runs a record routine with the counters of the thread's session saved before it and put back
 * after it, whatever it returns: a guarded stretch that fails midway (the routine returns before
 * its closing guard) leaves no suspended conversion behind. The RPC call wrapper and the memory
 * packaging run their argument and result routines through it. */
bool_t ZqWireRunRecord(XDR *xdrs, xdrproc_t proc, void *record);

ZQ_EXTERN_C_END

#ifdef __cplusplus
namespace zqwire {
// The state of the record run in progress on this thread (ZqWireRunRecord sets it for the run,
// nested runs put the outer one back): a run never changes the thread's session, so the
// primitives take it from here instead of asking the session layer once per value.
extern __thread ZqWireSessionState *tRunState;  // __thread: no initialisation wrapper
inline ZqWireSessionState *CurrentState() {
    ZqWireSessionState *s = tRunState;
    return s != nullptr ? s : ZqWireThreadState();
}
}  // namespace zqwire
#endif

#endif
