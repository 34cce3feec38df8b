// The recorder's entry points as the session layer sees them: one table, installed by the
// recorder and read by the session's open and close and by the server list.
#include "core/recorder_hooks.h"

#include <atomic>

#include "core/session.h"

namespace {
std::atomic<const ZQRecorderHooks *> gHooks{nullptr};
}

extern "C" {

const ZQRecorderHooks *ZQSetRecorderHooks(const ZQRecorderHooks *hooks) {
    return gHooks.exchange(hooks, std::memory_order_acq_rel);
}

const ZQRecorderHooks *ZQGetRecorderHooks(void) {
    return gHooks.load(std::memory_order_acquire);
}

ZQBoolean ZQRecordCoreCallStart(ZQSessionControlBlock *block, ZQControlStruct *control,
                                const char *function, const char *command) {
    const ZQRecorderHooks *hooks = ZQGetRecorderHooks();
    if (hooks == nullptr || block == nullptr || !block->logFlag) return FALSE;
    block->currentControl = control;
    hooks->callHeader(function, command);
    return TRUE;
}

int ZQRecordCoreCallEnd(ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                        ZQStatusList *status) {
    const ZQRecorderHooks *hooks = ZQGetRecorderHooks();
    if (!started || hooks == nullptr || block == nullptr) return returnCode;
    return hooks->wrapUp(block, returnCode, status);
}

}  // extern "C"
