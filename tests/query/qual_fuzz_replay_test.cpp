// A seeded run of the qualification fuzz target: every input parses or fails cleanly, and the
// record blocks of the trees are all released.
#define ZQ_FUZZ_REPLAY
#include "../fuzz/qual_fuzz.cpp"

#include <gtest/gtest.h>

#include "base/record_alloc.h"

TEST(QualFuzzReplay, SeededMutationsParseOrFailCleanly) {
    int saved = InitMbutil();
    int64_t before = ZqRecordLiveBlocks();
    EXPECT_GT(qualfuzz::Replay(20000), 20000u);
    EXPECT_EQ(ZqRecordLiveBlocks(), before);
    mbSetNativeCodeSetForTest(saved);
}
