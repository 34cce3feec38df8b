// The counted heap calls of the record copies and releases, and the test hook that fails the
// n-th allocation. Process-wide state is atomics only, so any thread may copy and release.
//
// A large block (the element array of a list of thousands) that is freed is kept by its thread,
// a few at a time, and given again to the next large request it fits: the C library hands such
// a block back to the kernel and maps a fresh one for the next request, whose every page then
// faults, so that converting or decoding a long list again and again cost far more per element
// than a short one. The whole process keeps at most ZQ_RECORD_KEPT_MAX bytes, so that many
// threads do not each hold blocks of their own for life. A build with AddressSanitizer or
// ThreadSanitizer keeps nothing: a kept block would hide a use after free or a double free.
#include "base/record_alloc.h"

#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "base/thread_end.h"

namespace {

std::atomic<int64_t> g_countdown{0};
std::atomic<bool> g_fired{false};
std::atomic<int64_t> g_live{0};
std::atomic<size_t> g_keptBytes{0};  // by every thread together, at most ZQ_RECORD_KEPT_MAX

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

// Below this the C library keeps freed blocks for reuse itself.
constexpr size_t kLargeBlock = 128 * 1024;
// What a thread keeps at most: a few blocks, none larger than a quarter of the whole.
constexpr int kKeptBlocks = 4;
constexpr size_t kKeptBytes = 64u << 20;

// Counts size more bytes kept by the process; false when that would pass its cap.
bool ReserveKept(size_t size) {
    size_t kept = g_keptBytes.load(std::memory_order_relaxed);
    do {
        if (size > ZQ_RECORD_KEPT_MAX - kept) return false;
    } while (!g_keptBytes.compare_exchange_weak(kept, kept + size, std::memory_order_relaxed));
    return true;
}

void ReleaseKept(size_t size) {
    g_keptBytes.fetch_sub(size, std::memory_order_relaxed);
}

// The blocks this thread keeps (plain values), freed by the thread's end (thread_end.h: not by
// exit, so a call of an atexit handler still finds them); from then on nothing more is kept.
struct Kept {
    void *block;
    size_t size;
};
struct ThreadKept {
    Kept blocks[kKeptBlocks];
    bool armed;  // the thread's end frees them
    bool ended;
};
thread_local ThreadKept tKept = {};

constinit zq::ThreadEnd gKeptEnd{[](void *state) {
    auto *kept = static_cast<ThreadKept *>(state);
    kept->ended = true;
    for (Kept &k : kept->blocks) {
        free(k.block);
        ReleaseKept(k.size);
        k = {nullptr, 0};
    }
}};

// A kept block of at least size bytes and not more than twice that, the smallest; NULL if none.
void *TakeKept(size_t size) {
    if (size < kLargeBlock) return nullptr;
    Kept *best = nullptr;
    for (Kept &k : tKept.blocks)
        if (k.block && k.size >= size && k.size / 2 <= size && (!best || k.size < best->size))
            best = &k;
    if (best == nullptr) return nullptr;
    void *block = best->block;
    ReleaseKept(best->size);
    *best = {nullptr, 0};
    return block;
}

// Keeps a large block in place of the smallest kept one (which is freed); false when the block
// is to be freed. A block freed again while it is kept (a double free of the caller's) stays
// kept once, never to be handed out twice.
bool Keep(void *block) {
    if (!ZQ_RECORD_KEEPS_BLOCKS || tKept.ended) return false;
    size_t size = malloc_usable_size(block);
    if (size < kLargeBlock || size > kKeptBytes / kKeptBlocks) return false;
    if (!tKept.armed && !(tKept.armed = gKeptEnd.Arm(&tKept))) return false;
    Kept *slot = &tKept.blocks[0];
    for (Kept &k : tKept.blocks) {
        if (k.block == block) return true;
        if (k.size < slot->size) slot = &k;
    }
    if (slot->block != nullptr && slot->size >= size) return false;
    if (!ReserveKept(size - slot->size)) return false;  // the slot's block makes room
    free(slot->block);
    *slot = {block, size};
    return true;
}

}  // namespace

extern "C" {

void *ZqRecordMalloc(size_t size) {
    if (InjectFailure()) return nullptr;
    if (void *kept = TakeKept(size)) return Counted(kept);
    // A zero-byte request still gives a block of its own, so a NULL result always means failure.
    return Counted(malloc(size ? size : 1));
}

void *ZqRecordCalloc(size_t count, size_t size) {
    if (InjectFailure()) return nullptr;
    if (count == 0 || size == 0) count = size = 1;
    if (count <= SIZE_MAX / size) {
        if (void *kept = TakeKept(count * size)) return Counted(memset(kept, 0, count * size));
    }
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
    if (!Keep(block)) free(block);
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

size_t ZqRecordKeptBytes(void) {
    return g_keptBytes.load(std::memory_order_relaxed);
}

}  // extern "C"
