// The seeded replay of the codec fuzz target: the seed texts and mutations of them read without
// a crash, a leak or a text that does not read back to itself.
#define ZQ_FUZZ_REPLAY
#include "../fuzz/codec_fuzz.cpp"

#include <gtest/gtest.h>

TEST(CodecFuzzReplay, SeedsAndMutationsReadCleanly) {
    EXPECT_GT(codecfuzz::Replay(30000), 30000ul);
}
