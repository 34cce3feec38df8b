// The process-wide first-time set-up and the thread binding of sessions. Everything here is made
// once through std::call_once, so sessions may be opened on several threads at the same time.
#include "base/process.h"

#include <locale.h>
#include <openssl/crypto.h>
#include <rpc/rpc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

namespace {

OSCriticalSection gDateTimeCriticalSection, gParseInfoCriticalSection, gSessionCountCriticalSection,
    gZQXMLCriticalSection, gLoadEncryptLibCriticalSection, gGenGuidOperation, gUniqueGuidSeed;
OSTLSObject gSessTLSObject;
std::once_flag gEnvironmentInitOnce;
// A copy of this thread's binding, read without the first-time check and the TLS call: the wire
// primitives ask for the session once per value. Set only together with the TLS value.
thread_local ZQSessionControlBlock *tBound = nullptr;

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
        // OpenSSL, set up here before the library first uses it, registers no clean-up of its
        // own at exit: one registered after a host's atexit handler would run before it and
        // leave the handler's calls (a session's last call, a key exchange) a torn-down crypto
        // library, as it would to the threads still calling while the process exits. A host
        // that set OpenSSL up first keeps the order it chose.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    });
}

OSCriticalSection *ZqSessionCountMutex(void) {
    return &gSessionCountCriticalSection;
}
OSCriticalSection *ZqDateTimeMutex(void) {
    return &gDateTimeCriticalSection;
}
OSCriticalSection *ZqParseInfoMutex(void) {
    return &gParseInfoCriticalSection;
}
OSCriticalSection *ZqXMLMutex(void) {
    return &gZQXMLCriticalSection;
}
OSCriticalSection *ZqLoadEncryptLibMutex(void) {
    return &gLoadEncryptLibCriticalSection;
}
OSCriticalSection *ZqGenGuidMutex(void) {
    return &gGenGuidOperation;
}
OSCriticalSection *ZqUniqueGuidSeedMutex(void) {
    return &gUniqueGuidSeed;
}

ZQSessionControlBlock *ZqThreadSession(void) {
    if (tBound != nullptr) return tBound;
    UNIXInitialization();
    return static_cast<ZQSessionControlBlock *>(OSTLSGetValue(gSessTLSObject));
}

void ZqBindThreadSession(ZQSessionControlBlock *block) {
    UNIXInitialization();
    OSTLSSetValue(gSessTLSObject, block);
    tBound = block;
}

}  // extern "C"
