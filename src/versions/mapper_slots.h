/* What the version mappers keep per session: the conversion buffers (one record of a target form
 * per step, side and buffer name, made on first use and reused), and the record the status-only
 * stub answers with. The session block embeds ZqMapperSlots; the session layer gives the slots
 * and the mapping-error number of the session bound to the calling thread, and releases the
 * slots when the session ends. */
#ifndef ZQ_VERSIONS_MAPPER_SLOTS_H
#define ZQ_VERSIONS_MAPPER_SLOTS_H

#include <stddef.h>
#include <stdint.h>

#include <rpc/rpc.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* One conversion buffer: the record, its size, and the release of what the conversion that last
 * filled it built there (its own arrays, copies, rebuilt control records; never what it shares
 * with the record it was made from). */
typedef struct ZqMapperBuffer {
    void *record;
    size_t size;
    void (*release)(void *record);
    /* A result buffer: what its conversion built goes on to the caller with the result, so the
     * release runs only when the result chain is abandoned (a later result step refused it). */
    ZQBoolean result;
} ZqMapperBuffer;

typedef struct ZqMapperSlots {
    ZqMapperBuffer *buffers; /* by buffer number, the array made on first use */
    uint32_t count;
    void *refusedResult; /* the status-only stub's record, made on first use */
    /* The result chain in progress: the buffers it filled (by number, the array made with the
     * buffers) and the reply it started from, with the reply's record routine. */
    uint32_t *filled;
    uint32_t filledCount;
    void *reply;
    xdrproc_t replyRoutine;
} ZqMapperSlots;

/* Provided by the session layer: the slots and the mapping-error number (the record a refusing
 * mapper hands on) of the session bound to the calling thread; NULL when none is bound. */
ZqMapperSlots *ZqMapperThreadSlots(void);
int *ZqMapperThreadError(void);
/* The session's note that a result kept the layout of version 9 (the list of entries with
 * fields), for which the dispatcher skips the step from 10; NULL when no session is bound. */
ZQBoolean *ZqMapperThreadResponseFromVersion9(void);

/* Releases every buffer (what its last conversion built, then the record) and the status-only
 * record, and leaves the slots empty; for the end of the session. */
void ZqMapperReleaseSlots(ZqMapperSlots *slots);

ZQ_EXTERN_C_END

#endif
