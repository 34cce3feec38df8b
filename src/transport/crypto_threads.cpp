// Library-load set-up of the crypto code. OpenSSL 3 is thread-safe without lock callbacks, so
// ThreadSetup only prepares the lock array that ThreadLock maps requests onto; the random
// generator's extra seed is added when the private crypto context is first used
// (crypto_context.cpp), and this library supplies no RAND_poll of its own.
#include "transport/crypto_threads.h"

#include <pthread.h>
#include <stdint.h>

#include <mutex>

#include "transport/crypto_trace.h"

namespace {

constexpr int kLockCount = 41;
std::mutex *gLocks = nullptr;

}  // namespace

extern "C" {

int ThreadSetup(void) {
    if (gLocks != nullptr) return 1;
    gLocks = new (std::nothrow) std::mutex[kLockCount];
    return gLocks != nullptr ? 1 : 0;
}

int ThreadShutdown(void) {
    if (gLocks == nullptr) return 0;
    delete[] gLocks;
    gLocks = nullptr;
    return 1;
}

void ThreadLock(int mode, int n, const char *, int) {
    if (gLocks == nullptr || n < 0 || n >= kLockCount) return;
    if (mode & 1)
        gLocks[n].lock();
    else
        gLocks[n].unlock();
}

unsigned long ThreadID(void) {
    return static_cast<unsigned long>(pthread_self());  // glibc: an unsigned long
}

void *EncSharedLibraryOpen(const char *) {
    return nullptr;
}
void EncSharedLibraryClose(void *) {}
void *EncSharedLibraryGetFunction(void *, const char *) {
    return nullptr;
}
int CheckEncryptionLibrary(int) {
    return 0;
}

}  // extern "C"

// The load and unload hooks: one static object whose constructor and destructor bracket the
// library's life. The trace mutex needs no creation (it is constant-initialised).
class ZQEncryptStaticInitializer {
  public:
    ZQEncryptStaticInitializer() { ThreadSetup(); }
    ~ZQEncryptStaticInitializer() { ThreadShutdown(); }
};

static ZQEncryptStaticInitializer gZQEncryptStaticInitializer;
