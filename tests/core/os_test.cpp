// The operating-system wrappers: 32-bit time narrowing, failing conversions, library loading.
#include <gtest/gtest.h>

#include <cstring>

#include "base/os.h"

TEST(OS, FixTime32) {
    struct Case {
        int64_t in;
        // Values that fit in 32 bits come back unchanged. Below -1 or above 2147483647 the result
        // is -1, as for -2 and 2147483648.
        ZQTimestamp out;
    } cases[] = {{-1, -1}, {0, 0}, {2147483647, 2147483647}, {-2, -1}, {2147483648LL, -1}};
    for (const Case &c : cases) {
        // No case expects 5, so a conversion that failed to write its result would show.
        ZQTimestamp place = 5;
        EXPECT_EQ(FixTime32(&place, c.in), c.out) << c.in;
        EXPECT_EQ(place, c.out);
        EXPECT_EQ(FixTime32(nullptr, c.in), c.out);
    }
}

TEST(OS, TimeConversions) {
    struct tm tm;
    ASSERT_NE(OSGMTime(0, &tm), nullptr);
    EXPECT_EQ(tm.tm_year, 70);
    // Exactly the size needed: 24 characters, the newline and the terminator.
    char text[26];
    ASSERT_NE(OSAscTime(&tm, text), nullptr);
    EXPECT_STREQ(text, "Thu Jan  1 00:00:00 1970\n");
    EXPECT_EQ(OSAscTime(nullptr, text), nullptr);
    // The buffer still held the 1970 text, so this shows that a failed conversion empties it.
    EXPECT_STREQ(text, "");
    ZQTimestamp now = OSNow(nullptr);
    EXPECT_GT(now, 0);
    OSStatsTimeVal tv;
    OSGetStatsTime(&tv);
    // Holds even if the second changes between the two readings, since now was taken first.
    EXPECT_GE(tv.seconds, now);
    EXPECT_LT(tv.microseconds, 1000000);
}

TEST(OS, SharedLibraries) {
    SharedLibraryClose(nullptr);
    EXPECT_EQ(SharedLibraryOpen("libzq-does-not-exist.so"), nullptr);
    void *h = SharedLibraryOpen("libz.so.1");
    ASSERT_NE(h, nullptr);
    EXPECT_NE(SharedLibraryGetFunction(h, "zlibVersion"), nullptr);
    EXPECT_EQ(SharedLibraryGetFunction(h, "noSuchFunction"), nullptr);
    SharedLibraryClose(h);
}

TEST(OS, HostLookups) {
    EXPECT_EQ(OSGetHostAddrByName(nullptr), nullptr);
    const char *addr = OSGetHostAddrByName("localhost");
    ASSERT_NE(addr, nullptr);
    EXPECT_EQ(strncmp(addr, "127.", 4), 0);
}
