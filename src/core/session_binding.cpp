// Finding a session: the registry of live session blocks and the calling thread's binding (kept
// by the process layer). A control record's sessionId is a handle the registry gave out, never
// the block's address: each session takes the next number, and no number is given twice in the
// life of the process, so a record kept after its session ended names no session even when a
// later session's block takes the freed block's memory. A call asks the registry many times over
// (every step of the frame, the recorder, the loaders); the registry's lock is taken for the
// first question of a thread, and the answer is kept by the thread until any session ends.
#include <stdint.h>

#include <mutex>
#include <new>
#include <unordered_map>

#include <zq/messages.h>

#include "base/thread_memo.h"
#include "core/session.h"
#include "status/status.h"

namespace {

std::mutex gRegistryMutex;
// Built at the first registration and kept for the life of the process: never destroyed at exit,
// so a session ended from an atexit handler still finds it. NULL until then.
std::unordered_map<uintptr_t, ZQSessionControlBlock *> *gLive = nullptr;
// The last handle given (under the registry's lock). 64 bits never wrap in a process's life.
uintptr_t gLastHandle = 0;
// Sessions ended: the only change that makes a live handle dead.
zq::ChangeCount gEnded;
thread_local zq::ThreadMemo<uintptr_t, ZQSessionControlBlock *> tLive;

}  // namespace

extern "C" {

uintptr_t ZqRegisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    try {
        if (gLive == nullptr) gLive = new std::unordered_map<uintptr_t, ZQSessionControlBlock *>;
        uintptr_t handle = gLastHandle + 1;
        gLive->emplace(handle, block);
        gLastHandle = handle;
        block->handle = handle;
        return handle;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void ZqUnregisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    if (gLive != nullptr && block->handle != 0) gLive->erase(block->handle);
    block->handle = 0;
    gEnded.Bump();
}

ZQSessionControlBlock *ZqLiveSession(uintptr_t handle) {
    if (handle == 0) return nullptr;
    if (ZQSessionControlBlock *const *noted = tLive.Find(handle, gEnded)) return *noted;
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    if (gLive == nullptr) return nullptr;
    auto found = gLive->find(handle);
    if (found == gLive->end() || found->second->magicNumber != ZQ_SESSION_MAGIC) return nullptr;
    tLive.Note(handle, found->second, gEnded.Read());
    return found->second;
}

ZQBoolean ZqIsLiveSession(uintptr_t handle) {
    return ZqLiveSession(handle) != nullptr ? TRUE : FALSE;
}

void ZqUnbindSession(const ZQSessionControlBlock *block) {
    if (ZqThreadSession() == block) ZqBindThreadSession(nullptr);
}

ZQSessionControlBlock *GetSessionControlBlockPtr(const ZQControlStruct *control,
                                                 ZQStatusList *status) {
    UNIXInitialization();
    if (control == nullptr) return ZqThreadSession();
    ZQSessionControlBlock *block = ZqLiveSession(control->sessionId);
    if (block == nullptr) {
        if (status) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
            return nullptr;
        }
        ZqBindThreadSession(nullptr);
        return nullptr;
    }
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
