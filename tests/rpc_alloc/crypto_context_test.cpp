// The library's OpenSSL context made while allocations fail: a set-up that ran out of memory
// is made again by the next call that needs it, so one failed allocation does not end
// encryption for the life of the process.
#include <gtest/gtest.h>

#include "base/process.h"
#include "alloc/failing_alloc.h"
#include "transport/crypto_context.h"

namespace {

TEST(CryptoContext, ASetUpThatRanOutOfMemoryIsMadeAgain) {
    UNIXInitialization();  // OpenSSL's own process set-up, before anything fails
    zqalloc::Arm(zqalloc::Failing::kOnce, zqalloc::Counted() + 1);
    OSSL_LIB_CTX *first = ZqCryptoContext();
    zqalloc::Disarm();
    EXPECT_EQ(first, nullptr);

    EXPECT_NE(ZqCryptoContext(), nullptr);
    EXPECT_EQ(ZqCryptoUnavailable(), nullptr);
    unsigned char bytes[16];
    EXPECT_EQ(ZqCryptoRandom(bytes, sizeof bytes), 0);
}

}  // namespace
