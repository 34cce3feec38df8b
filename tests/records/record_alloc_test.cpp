// The record allocator keeps a freed large block for the thread's next large request: the block
// comes back zeroed from the calloc, the live count stays exact, the failure hook still fires,
// small blocks and blocks of far other sizes are never handed out, and another thread never
// gets this thread's blocks. A block freed twice is handed out once, and the process keeps no
// more than its cap however many threads free blocks. Under a sanitizer nothing is kept.
#include <string.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/record_alloc.h"

namespace {

constexpr size_t kLarge = 1 << 20;

#define SKIP_WITHOUT_KEPT_BLOCKS() \
    if (!ZQ_RECORD_KEEPS_BLOCKS) GTEST_SKIP() << "a sanitizer build keeps no blocks"

TEST(RecordAlloc, AFreedLargeBlockServesTheThreadsNextLargeRequestZeroed) {
    SKIP_WITHOUT_KEPT_BLOCKS();
    const int64_t live = ZqRecordLiveBlocks();
    void *first = ZqRecordMalloc(kLarge);
    ASSERT_NE(first, nullptr);
    memset(first, 0xAB, kLarge);
    ZqRecordFree(first);
    EXPECT_EQ(ZqRecordLiveBlocks(), live);

    // Another thread has blocks of its own.
    void *theirs = nullptr;
    std::thread([&] {
        theirs = ZqRecordMalloc(kLarge);
        ZqRecordFree(theirs);
    }).join();
    EXPECT_NE(theirs, first);

    auto *again = static_cast<unsigned char *>(ZqRecordCalloc(kLarge / 16, 16));
    ASSERT_EQ(again, first) << "the kept block";
    EXPECT_EQ(ZqRecordLiveBlocks(), live + 1);
    bool zero = true;
    for (size_t i = 0; i < kLarge; ++i) zero = zero && again[i] == 0;
    EXPECT_TRUE(zero);
    ZqRecordFree(again);

    // A request far smaller than the kept block, or a small one, gets a block of its own.
    void *small = ZqRecordMalloc(kLarge / 4);
    EXPECT_NE(small, first);
    ZqRecordFree(small);
    void *tiny = ZqRecordMalloc(64);
    EXPECT_NE(tiny, first);
    ZqRecordFree(tiny);

    ZqRecordFailAllocation(1);
    EXPECT_EQ(ZqRecordMalloc(kLarge), nullptr) << "the hook fires before a kept block is used";
    EXPECT_TRUE(ZqRecordFailureFired());
    void *after = ZqRecordMalloc(kLarge);
    EXPECT_EQ(after, first);
    ZqRecordFree(after);
    EXPECT_EQ(ZqRecordLiveBlocks(), live);
}

TEST(RecordAlloc, ABlockFreedTwiceIsHandedOutOnce) {
    SKIP_WITHOUT_KEPT_BLOCKS();
    constexpr size_t kSize = 3 * kLarge;  // of a size no other test's kept block serves
    void *block = ZqRecordMalloc(kSize);
    ASSERT_NE(block, nullptr);
    ZqRecordFree(block);
    ZqRecordFree(block);  // the caller's fault, which must not give the block two owners
    void *first = ZqRecordMalloc(kSize);
    void *second = ZqRecordMalloc(kSize);
    EXPECT_EQ(first, block) << "kept once";
    EXPECT_NE(second, block);
    ZqRecordFree(first);
    ZqRecordFree(second);
}

TEST(RecordAlloc, ThreadsTogetherKeepNoMoreThanTheCap) {
    SKIP_WITHOUT_KEPT_BLOCKS();
    // Each thread frees four blocks, twice the cap among them all, and keeps what it may until
    // every thread has freed its blocks and the kept bytes were read.
    constexpr int kThreads = 4, kBlocks = 4;
    constexpr size_t kBlock = ZQ_RECORD_KEPT_MAX / (kThreads * kBlocks / 2);
    const size_t before = ZqRecordKeptBytes();
    std::mutex mutex;
    std::condition_variable changed;
    int freed = 0;
    bool read = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            void *blocks[kBlocks];
            for (void *&b : blocks) b = ZqRecordMalloc(kBlock);
            for (void *b : blocks) ZqRecordFree(b);
            std::unique_lock<std::mutex> lock(mutex);
            ++freed;
            changed.notify_all();
            changed.wait(lock, [&] { return read; });
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return freed == kThreads; });
        const size_t kept = ZqRecordKeptBytes();
        EXPECT_LE(kept, ZQ_RECORD_KEPT_MAX);
        EXPECT_GE(kept, ZQ_RECORD_KEPT_MAX / 2) << "kept up to the cap";
        read = true;
        changed.notify_all();
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(ZqRecordKeptBytes(), before) << "an ended thread keeps nothing";
}

}  // namespace
