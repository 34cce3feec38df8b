// Finding a session: the registry of live session blocks and the calling thread's binding (kept
// by the process layer). A control record's sessionId is never trusted as a pointer: it must
// name a block that is still registered. A call asks that many times over (every step of the
// frame, the recorder, the loaders); the registry's lock is taken for the first question of a
// thread, and the answer is kept by the thread until any session ends.
#include <stdint.h>

#include <mutex>
#include <unordered_set>

#include <zq/messages.h>

#include "base/thread_memo.h"
#include "core/session.h"
#include "status/status.h"

namespace {

std::mutex gRegistryMutex;
std::unordered_set<uintptr_t> &Registry() {
    static auto *live = new std::unordered_set<uintptr_t>;
    return *live;
}
// Sessions ended: the only change that makes a live handle dead (a block freed, its address
// perhaps reused by the next).
zq::ChangeCount gEnded;
thread_local zq::ThreadMemo<uintptr_t, bool> tLive;

}  // namespace

extern "C" {

void ZqRegisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().insert(reinterpret_cast<uintptr_t>(block));
}

void ZqUnregisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().erase(reinterpret_cast<uintptr_t>(block));
    gEnded.Bump();
}

ZQBoolean ZqIsLiveSession(uintptr_t handle) {
    if (handle == 0) return FALSE;
    if (tLive.Find(handle, gEnded) != nullptr) return TRUE;
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    if (Registry().count(handle) == 0) return FALSE;
    if (reinterpret_cast<const ZQSessionControlBlock *>(handle)->magicNumber != ZQ_SESSION_MAGIC)
        return FALSE;
    tLive.Note(handle, true, gEnded.Read());
    return TRUE;
}

void ZqUnbindSession(const ZQSessionControlBlock *block) {
    if (ZqThreadSession() == block) ZqBindThreadSession(nullptr);
}

ZQSessionControlBlock *GetSessionControlBlockPtr(const ZQControlStruct *control,
                                                 ZQStatusList *status) {
    UNIXInitialization();
    if (control == nullptr) return ZqThreadSession();
    if (!ZqIsLiveSession(control->sessionId)) {
        if (status) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
            return nullptr;
        }
        ZqBindThreadSession(nullptr);
        return nullptr;
    }
    auto *block = reinterpret_cast<ZQSessionControlBlock *>(control->sessionId);
    if (ZqThreadSession() != block) ZqBindThreadSession(block);
    return block;
}

}  // extern "C"

extern "C" ZQSessionControlBlock *ZqSessionOfControl(const ZQControlStruct *control,
                                                     ZQStatusList *status) {
    if (control == nullptr) {
        if (status) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
        return nullptr;
    }
    return GetSessionControlBlockPtr(control, status);
}
