// The record allocator keeps a freed large block for the thread's next large request: the block
// comes back zeroed from the calloc, the live count stays exact, the failure hook still fires,
// small blocks and blocks of far other sizes are never handed out, and another thread never
// gets this thread's blocks.
#include <string.h>

#include <gtest/gtest.h>

#include <thread>

#include "base/record_alloc.h"

namespace {

constexpr size_t kLarge = 1 << 20;

TEST(RecordAlloc, AFreedLargeBlockServesTheThreadsNextLargeRequestZeroed) {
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

}  // namespace
