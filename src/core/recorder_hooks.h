/* The two points at which the session calls of this layer reach the API call recorder, which
 * sits above it: the call header of a call without arguments and the close of its recording.
 * The recorder fills the table in; with no recorder linked the session records nothing. */
#ifndef ZQ_CORE_RECORDER_HOOKS_H
#define ZQ_CORE_RECORDER_HOOKS_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

struct ZQSessionControlBlock;

typedef struct ZQRecorderHooks {
    /* Writes the header of a call that has no argument lines and starts its timing. */
    void (*callHeader)(const char *function, const char *command);
    /* Writes the call's result block and ends its timing; returns returnCode. */
    int (*wrapUp)(struct ZQSessionControlBlock *block, int returnCode, ZQStatusList *status);
} ZQRecorderHooks;

void ZQSetRecorderHooks(const ZQRecorderHooks *hooks);
/* The installed hooks, or NULL. */
const ZQRecorderHooks *ZQGetRecorderHooks(void);

ZQ_EXTERN_C_END

#endif
