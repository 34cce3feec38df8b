// The counted heap calls of the record copies and releases, and the test hook that fails the
// n-th allocation. Process-wide state is atomics only, so any thread may copy and release.
#include "base/record_alloc.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {

std::atomic<int64_t> g_countdown{0};
std::atomic<bool> g_fired{false};
std::atomic<int64_t> g_live{0};

// True for the one allocation the test hook chose to fail.
bool InjectFailure() {
    if (g_countdown.load(std::memory_order_relaxed) <= 0) return false;
    if (g_countdown.fetch_sub(1, std::memory_order_relaxed) != 1) return false;
    g_fired.store(true, std::memory_order_relaxed);
    return true;
}

void *Counted(void *p) {
    if (p) g_live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

}  // namespace

extern "C" {

void *ZqRecordMalloc(size_t size) {
    if (InjectFailure()) return nullptr;
    // A zero-byte request still gives a block of its own, so a NULL result always means failure.
    return Counted(malloc(size ? size : 1));
}

void *ZqRecordCalloc(size_t count, size_t size) {
    if (InjectFailure()) return nullptr;
    if (count == 0 || size == 0) count = size = 1;
    return Counted(calloc(count, size));
}

char *ZqRecordStrdup(const char *text) {
    return static_cast<char *>(ZqRecordMemdup(text, strlen(text) + 1));
}

void *ZqRecordMemdup(const void *src, size_t size) {
    void *p = ZqRecordMalloc(size);
    if (p && size) memcpy(p, src, size);
    return p;
}

void ZqRecordFree(void *block) {
    if (block == nullptr) return;
    g_live.fetch_sub(1, std::memory_order_relaxed);
    free(block);
}

void ZqRecordFailAllocation(int64_t n) {
    g_fired.store(false, std::memory_order_relaxed);
    g_countdown.store(n > 0 ? n : 0, std::memory_order_relaxed);
}

ZQBoolean ZqRecordFailureFired(void) {
    return g_fired.load(std::memory_order_relaxed) ? TRUE : FALSE;
}

int64_t ZqRecordLiveBlocks(void) {
    return g_live.load(std::memory_order_relaxed);
}

}  // extern "C"
