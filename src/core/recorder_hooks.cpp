// The recorder's entry points as the session layer sees them: one table, installed by the
// recorder and read by the session's open and close and by the server list.
#include "core/recorder_hooks.h"

#include "base/seam.h"
#include "core/session.h"

namespace {
// No table until the recorder installs its own.
zq::Seam<ZQRecorderHooks> gHooks{nullptr};
}  // namespace

extern "C" {

const ZQRecorderHooks *ZQSetRecorderHooks(const ZQRecorderHooks *hooks) {
    return gHooks.Set(hooks);
}

const ZQRecorderHooks *ZQGetRecorderHooks(void) {
    return gHooks.Get();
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

int ZQRecordServerListEnd(ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                          ZQStatusList *status, const ZQServerNameList *servers) {
    const ZQRecorderHooks *hooks = ZQGetRecorderHooks();
    if (!started || hooks == nullptr || block == nullptr) return returnCode;
    return hooks->wrapUpServerList(block, returnCode, status, servers);
}

}  // extern "C"
