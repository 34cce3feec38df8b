// Thread set-up of the crypto code. OpenSSL 3 is thread-safe without lock callbacks, so the lock
// array that ThreadLock maps requests onto is all there is: constant-initialised mutexes, there
// from the library's load and never destroyed, so no call finds them gone at the process's exit.
// The random generator's extra seed is added when the private crypto context is first used
// (crypto_context.cpp), and this library supplies no RAND_poll of its own.
#include "transport/crypto_threads.h"

#include <pthread.h>
#include <stdint.h>

#include <mutex>
#include <type_traits>

#include "transport/crypto_trace.h"

namespace {

constexpr int kLockCount = 41;
constinit std::mutex gLocks[kLockCount];
static_assert(std::is_trivially_destructible_v<std::mutex>, "a lock array gone at exit");

}  // namespace

extern "C" {

int ThreadSetup(void) {
    return 1;
}

int ThreadShutdown(void) {
    return 1;
}

void ThreadLock(int mode, int n, const char *, int) {
    if (n < 0 || n >= kLockCount) return;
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
