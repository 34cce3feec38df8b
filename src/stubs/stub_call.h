/* The seam between the client stubs and the RPC library: the template that every generated stub
 * runs, the session's result slots, and zq_clnt_call, the call every ordinary stub makes. Relies on
 * the few things of the session that the session layer gives it below, and on the wire layer's
 * guarded record routines. */
#ifndef ZQ_STUBS_STUB_CALL_H
#define ZQ_STUBS_STUB_CALL_H

#include <limits.h>
#include <rpc/rpc.h>
#include <stddef.h>
#include <stdint.h>

#include <zq/types.h>

#include "base/process.h"

ZQ_EXTERN_C_BEGIN

/* A client stub as the dispatcher, the mappers and the status lookup hold it: its address is the
 * identity of one procedure in one protocol version. */
typedef void *(*ZqStubProc)(void *argp, CLIENT *clnt);

/* The time-out every stub passes with its call; the one set on the handle governs the call. */
#define ZQ_STUB_TIMEOUT_SECONDS 25
/* The longest time-out the RPC library keeps: it counts the wait for a reply in milliseconds in an
 * int, which a longer time-out wraps (4294968 s waits 0.7 s), and it refuses a far longer one (a
 * handle on which none was set then waits not at all). */
#define ZQ_RPC_LONGEST_TIMEOUT_SECONDS (INT_MAX / 1000)
/* Entries the slot table holds beyond the count the stubs pass. */
#define ZQ_RESULT_SLOT_SPARE 400
/* Set in the procedure number of a call that travels in the encrypted envelope. */
#define ZQ_ENCRYPTED_PROC_BIT 0x8000u

/* What zq_clnt_call answers. */
#define ZQ_CLNT_CALL_OK 0
#define ZQ_CLNT_CALL_FAILED 1   /* the RPC library failed; its status stays in the handle */
#define ZQ_CLNT_CALL_REFUSED 2  /* refused before sending: no session, too large, no server key */
#define ZQ_CLNT_CALL_CLEAR (-1) /* from the encryption hook: this call travels clear */

/* The result slots of a session: one record pointer per stub, the table made on first use. */
typedef struct ZqStubSlots {
    void **rpcStructPtrs;
    uint32_t rpcStructPtrCount;
} ZqStubSlots;
/* Provided by the session layer: the slots of the session bound to the calling thread (NULL
 * when none), and the note that a request was refused for its size. */
ZqStubSlots *ZqStubThreadSlots(void);
void ZqStubNoteSizeLimitExceeded(ZQSessionControlBlock *block);

/* The result record of slot rpcStructIndex of the thread's session, at least rpcStructSize bytes,
 * allocated on the slot's first use and reused after; NULL without a session, on exhausted memory
 * or for a size or slot the table cannot hold (refused, never written). The first call of a
 * session makes a table of nbrOfStructs + 400 empty slots, never grown. */
void *AssignRPCBufferStruct(int rpcStructSize, int rpcStructIndex, int nbrOfStructs);

/* The call of every ordinary stub. The time-out given is not used: the wrapper passes its own
 * fixed 25 seconds, which count only while the handle has no time-out set. */
int zq_clnt_call(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp, xdrproc_t xres,
                 caddr_t resp, struct timeval timeout);

/* The steps of zq_clnt_call that belong to the request core, which installs them once the server
 * identity records and the connection keys exist. Without them every call travels clear and no
 * size limit applies. The hooks record must outlive its installation. */
typedef struct ZqClntCallHooks {
    /* The largest encoded request the session's current server accepts, 0 for no limit. */
    uint32_t (*requestSizeLimit)(ZQSessionControlBlock *block);
    /* Sends the call in the encrypted envelope when the connection of the call encrypts, and
     * answers as zq_clnt_call does; ZQ_CLNT_CALL_CLEAR when the call is to travel clear. */
    int (*encryptedCall)(ZQSessionControlBlock *block, CLIENT *rh, rpcproc_t proc, xdrproc_t xargs,
                         caddr_t argsp, xdrproc_t xres, caddr_t resp);
} ZqClntCallHooks;
/* Installs the hooks (NULL removes them); gives the hooks installed before. */
const ZqClntCallHooks *ZqSetClntCallHooks(const ZqClntCallHooks *hooks);

/* A record routine and its record, run through ZqWireRunRecord so that a guarded stretch the
 * routine leaves open on failure leaves no suspended conversion behind. The RPC library is handed
 * ZqXdrGuardedRecord with such a pair in place of the record's own routine and record. */
typedef struct ZqGuardedRecord {
    xdrproc_t proc;
    void *record;
    bool_t decoded; /* set once the routine has decoded the whole record */
    bool_t entered; /* set once the RPC library began decoding the record: an answer came */
    /* Set when the record was decoded from the RPC library's record stream and bytes of the
     * connection wait in that stream's buffer after its end: no call asked for them. */
    bool_t leftover;
} ZqGuardedRecord;
bool_t ZqXdrGuardedRecord(XDR *xdrs, ZqGuardedRecord *guarded);

/* The handle's own call operation with guarded routines: the clear call of zq_clnt_call, of the
 * clear stubs and of the encrypted envelope. SIGPIPE never reaches the host meanwhile, and the
 * call ends by its deadline (the handle's time-out, and a second on top) whatever the server
 * trickles. Success only when the result routine decoded this reply to its end; a result that
 * did not decode, or a call that ran out of time, also shuts the socket down, so no later call
 * reads the stream's leftovers. A NULL handle gives RPC_FAILED without a call. */
enum clnt_stat ZqClearCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp,
                           xdrproc_t xres, caddr_t resp, struct timeval timeout);

/* The socket and time-out of a client handle, remembered so that no call asks the handle (its
 * control operation takes the RPC library's process-wide lock): ZqRememberClient sets the
 * handle's time-out and remembers both when the handle is made (FALSE when it cannot: the handle
 * must not be used then), ZqSetClientTimeout sets and
 * remembers a new time-out, ZqRememberedSocket gives the socket (-1 for a handle not
 * remembered), and ZqForgetClient forgets the handle before it is destroyed. A call on a handle
 * never remembered asks the handle. */
bool_t ZqRememberClient(CLIENT *rh, struct timeval timeout);
bool_t ZqSetClientTimeout(CLIENT *rh, struct timeval timeout);
/* A time-out as the RPC library can keep it: one longer than ZQ_RPC_LONGEST_TIMEOUT_SECONDS is
 * that long. Every time-out handed to the library goes through it (the ones above do). */
struct timeval ZqRpcTimeout(struct timeval timeout);
int ZqRememberedSocket(const CLIENT *rh);
void ZqForgetClient(const CLIENT *rh);

/* Why the last call on rh failed, for the caller that recovers from it: the handle's own error,
 * or what ZqClearCall put in its place on this thread (RPC_CANTDECODERES for a reply that never
 * decoded, RPC_TIMEDOUT for a call its deadline ended, or what ZqNoteCallFailure noted). Also kept
 * as this thread's last failure, which ZqLastCallFailure gives until ZqForgetLastCallFailure clears
 * it. */
void ZqCallError(CLIENT *rh, struct rpc_err *err);
/* Whether an answer to the last call on rh came back on this thread, in part or whole: the RPC
 * library began reading the reply to this request (its result record, or bytes it took for one).
 * Such a call, once it failed, may have done its work on the server, so it is never sent again.
 * ZqForgetCallAnswer clears it before a call. */
bool_t ZqCallAnswered(const CLIENT *rh);
void ZqForgetCallAnswer(void);
/* Whether bytes no call asked for wait on rh's connection, or its far end has closed it: a
 * request sent on it would take them for its answer. FALSE for a handle whose socket is not
 * known. */
bool_t ZqClientHasStrayInput(CLIENT *rh);
/* A step that ran in place of the handle's call operation (the sealed call's packaging) says why
 * the call on rh failed: ZqCallError gives st for it. */
void ZqNoteCallFailure(CLIENT *rh, enum clnt_stat st);
enum clnt_stat ZqLastCallFailure(void);
void ZqForgetLastCallFailure(void);

/* The stub template: the slot's record, zeroed, filled by zq_clnt_call (ZqRunClearStub: by the
 * handle's call operation directly, never encrypted, no size limit); the record on success. On
 * failure what the decode allocated is freed, the record cleared, and NULL returned. */
void *ZqRunStub(void *argp, CLIENT *clnt, rpcproc_t proc, xdrproc_t xargs, xdrproc_t xres,
                size_t resultSize, int slot, int slotTotal);
void *ZqRunClearStub(void *argp, CLIENT *clnt, rpcproc_t proc, xdrproc_t xargs, xdrproc_t xres,
                     size_t resultSize, int slot, int slotTotal);

/* What each generated stub sends and receives (generated from the procedure table). */
typedef struct ZqStubDescriptor {
    const char *name;
    unsigned int version;
    unsigned int proc;
    int slot;
    ZQBoolean clear;
    ZqStubProc stub;
    xdrproc_t xargs;
    xdrproc_t xres;
    const char *argRecord;
    const char *resultRecord;
    unsigned int argSize;
    unsigned int resultSize;
    const char *statusMember; /* "" the record itself, NULL no list the lookup answers */
} ZqStubDescriptor;

/* A procedure of the stub index (zq_stubs.h): its name without version and its number. */
typedef struct ZqStubProcedure {
    const char *name;
    unsigned int proc;
} ZqStubProcedure;

/* A block of the slot numbering: the stubs of one version, or slots reserved for stubs the
 * library does not have (versions 2 to 6, the socket-query and notification programs). */
typedef struct ZqStubBlock {
    const char *name;
    unsigned int version; /* 0 for a reserved block */
    int firstSlot;
    int slots;
    unsigned int stubs;
    ZQBoolean reserved;
} ZqStubBlock;

extern const ZqStubDescriptor kZqStubDescriptors[];
extern const unsigned int kZqStubDescriptorCount;
extern const ZqStubBlock kZqStubBlocks[];
extern const unsigned int kZqStubBlockCount;
/* "stub: record" for each stub left out because the schema lacks a record it names; NULL-ended. */
extern const char *const kZqStubsSkipped[];

ZQ_EXTERN_C_END

#endif
