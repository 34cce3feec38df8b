/* The points at which the calls of this layer (session open and close, the server list) reach
 * the API call recorder, which sits above it: the call header of a call without argument lines
 * and the close of its recording. The recorder installs the table; with none installed the
 * session records nothing. */
#ifndef ZQ_CORE_RECORDER_HOOKS_H
#define ZQ_CORE_RECORDER_HOOKS_H

#include <zq/control.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

struct ZQSessionControlBlock;

typedef struct ZqRecorderHooks {
    /* Writes the header of a call that has no argument lines and starts its timing. */
    void (*callHeader)(const char *function, const char *command);
    /* Writes the call's result block and ends its timing; returns returnCode. */
    int (*wrapUp)(struct ZQSessionControlBlock *block, int returnCode, ZQStatusList *status);
    /* The same with the server list as the call's result. */
    int (*wrapUpServerList)(struct ZQSessionControlBlock *block, int returnCode,
                            ZQStatusList *status, const ZQServerNameList *servers);
} ZqRecorderHooks;

/* Installs a table (NULL: none) and returns the one installed before. */
const ZqRecorderHooks *ZqSetRecorderHooks(const ZqRecorderHooks *hooks);
/* The installed table, or NULL. */
const ZqRecorderHooks *ZqGetRecorderHooks(void);

/* Starts the recording of a core call without argument lines when the session records (and,
 * for the session's own open and close, when it records those): sets currentControl and writes
 * the header. Returns TRUE when it did; the caller then ends with ZqRecordCoreCallEnd on every
 * way out, so that the call's timing always ends. */
ZQBoolean ZqRecordCoreCallStart(struct ZQSessionControlBlock *block, ZQControlStruct *control,
                                const char *function, const char *command);
/* Writes the result block of a call ZqRecordCoreCallStart started; returns returnCode. */
int ZqRecordCoreCallEnd(struct ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                        ZQStatusList *status);
/* The same for the server list call, whose result block holds the list. */
int ZqRecordServerListEnd(struct ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                          ZQStatusList *status, const ZQServerNameList *servers);

ZQ_EXTERN_C_END

#endif
