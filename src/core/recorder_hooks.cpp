// The recorder's entry points as the session layer sees them: one table, installed by the
// recorder and read by the session's open and close and by the server list.
#include "core/recorder_hooks.h"

#include "base/seam.h"
#include "core/session.h"

namespace {
// No table until the recorder installs its own.
zq::Seam<ZqRecorderHooks> gHooks{nullptr};
}  // namespace

extern "C" {

const ZqRecorderHooks *ZqSetRecorderHooks(const ZqRecorderHooks *hooks) {
    return gHooks.Set(hooks);
}

const ZqRecorderHooks *ZqGetRecorderHooks(void) {
    return gHooks.Get();
}

ZQBoolean ZqRecordCoreCallStart(ZQSessionControlBlock *block, ZQControlStruct *control,
                                const char *function, const char *command) {
    const ZqRecorderHooks *hooks = ZqGetRecorderHooks();
    if (hooks == nullptr || block == nullptr || !block->logFlag) return FALSE;
    block->currentControl = control;
    hooks->callHeader(function, command);
    return TRUE;
}

int ZqRecordCoreCallEnd(ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                        ZQStatusList *status) {
    const ZqRecorderHooks *hooks = ZqGetRecorderHooks();
    if (!started || hooks == nullptr || block == nullptr) return returnCode;
    return hooks->wrapUp(block, returnCode, status);
}

int ZqRecordServerListEnd(ZQSessionControlBlock *block, ZQBoolean started, int returnCode,
                          ZQStatusList *status, const ZQServerNameList *servers) {
    const ZqRecorderHooks *hooks = ZqGetRecorderHooks();
    if (!started || hooks == nullptr || block == nullptr) return returnCode;
    return hooks->wrapUpServerList(block, returnCode, status, servers);
}

}  // extern "C"
