// Finding a session: the registry of live session blocks, the calling thread's binding, and the
// process-wide first-time set-up that creates the key and mutexes they use. A control record's
// sessionId is never trusted as a pointer: it must name a block that is still registered.
#include <locale.h>
#include <rpc/rpc.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <unordered_set>

#include <zq/messages.h>

#include "core/session.h"
#include "core/status.h"

namespace {

OSCriticalSection gDateTimeCriticalSection, gParseInfoCriticalSection, gSessionCountCriticalSection,
    gZQXMLCriticalSection, gLoadEncryptLibCriticalSection, gGenGuidOperation, gUniqueGuidSeed;
OSTLSObject gSessTLSObject;
std::once_flag gEnvironmentInitOnce;

std::mutex gRegistryMutex;
std::unordered_set<uintptr_t> &Registry() {
    static auto *live = new std::unordered_set<uintptr_t>;
    return *live;
}

// NLSPATH keeps what the host set and gains the system catalogue directory; LANG defaults to C.
void SetCatalogEnvironment() {
    const char *old = getenv("NLSPATH");
    if (old && *old) {
        size_t size = strlen(old) + 50;
        char *value = static_cast<char *>(malloc(size));
        if (value == nullptr) return;
        snprintf(value, size, "%s:/usr/lib/locale/%%L/LC_MESSAGES/%%N", old);
        setenv("NLSPATH", value, 1);
        free(value);
    } else {
        setenv("NLSPATH", "/usr/lib/locale/%L/LC_MESSAGES/%N", 1);
    }
    const char *lang = getenv("LANG");
    if (lang == nullptr || *lang == '\0') setenv("LANG", "C", 1);
}

}  // namespace

extern "C" {

void UNIXInitialization(void) {
    std::call_once(gEnvironmentInitOnce, [] {
        for (OSCriticalSection *m :
             {&gDateTimeCriticalSection, &gParseInfoCriticalSection, &gSessionCountCriticalSection,
              &gZQXMLCriticalSection, &gLoadEncryptLibCriticalSection, &gGenGuidOperation,
              &gUniqueGuidSeed})
            OSInitializeCriticalSection(m);
        OSTLSAlloc(&gSessTLSObject);
        SetCatalogEnvironment();
        setlocale(LC_ALL, "");
        // libtirpc makes its process-wide null authenticator on first use without a lock; made
        // here once, sessions on several threads may create their clients at the same time.
        authnone_create();
    });
}

OSCriticalSection *ZQSessionCountMutex(void) {
    return &gSessionCountCriticalSection;
}
OSCriticalSection *ZQDateTimeMutex(void) {
    return &gDateTimeCriticalSection;
}
OSCriticalSection *ZQParseInfoMutex(void) {
    return &gParseInfoCriticalSection;
}
OSCriticalSection *ZQXMLMutex(void) {
    return &gZQXMLCriticalSection;
}
OSCriticalSection *ZQLoadEncryptLibMutex(void) {
    return &gLoadEncryptLibCriticalSection;
}
OSCriticalSection *ZQGenGuidMutex(void) {
    return &gGenGuidOperation;
}
OSCriticalSection *ZQUniqueGuidSeedMutex(void) {
    return &gUniqueGuidSeed;
}

void ZQRegisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().insert(reinterpret_cast<uintptr_t>(block));
}

void ZQUnregisterSession(ZQSessionControlBlock *block) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().erase(reinterpret_cast<uintptr_t>(block));
}

ZQBoolean ZQIsLiveSession(uintptr_t handle) {
    if (handle == 0) return FALSE;
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    if (Registry().count(handle) == 0) return FALSE;
    return reinterpret_cast<const ZQSessionControlBlock *>(handle)->magicNumber == ZQ_SESSION_MAGIC;
}

void ZQUnbindSession(const ZQSessionControlBlock *block) {
    UNIXInitialization();
    if (OSTLSGetValue(gSessTLSObject) == block) OSTLSSetValue(gSessTLSObject, nullptr);
}

ZQSessionControlBlock *GetSessionControlBlockPtr(const ZQControlStruct *control,
                                                 ZQStatusList *status) {
    UNIXInitialization();
    if (control == nullptr)
        return static_cast<ZQSessionControlBlock *>(OSTLSGetValue(gSessTLSObject));
    if (!ZQIsLiveSession(control->sessionId)) {
        if (status) {
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
            return nullptr;
        }
        OSTLSSetValue(gSessTLSObject, nullptr);
        return nullptr;
    }
    auto *block = reinterpret_cast<ZQSessionControlBlock *>(control->sessionId);
    OSTLSSetValue(gSessTLSObject, block);
    return block;
}

}  // extern "C"

extern "C" ZQSessionControlBlock *ZQSessionOfControl(const ZQControlStruct *control,
                                                     ZQStatusList *status) {
    if (control == nullptr) {
        if (status) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SESSION, nullptr);
        return nullptr;
    }
    return GetSessionControlBlockPtr(control, status);
}
