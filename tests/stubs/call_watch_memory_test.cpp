// The call watch under a lack of memory: the process's first look at it (the clean-up of a failed
// ZQInitialization stops it) and a guarded call made while the global operator new fails neither
// throw nor end the process, and the watch works once memory is back. Each test is a process of
// its own under CTest, so the look here is the process's first.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/failing_new.h"
#include "stubs/call_guard.h"

namespace {

// A connected pair of sockets whose first end a deadline watches.
struct Pair {
    int fd[2] = {-1, -1};
    Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
    ~Pair() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
};

}  // namespace

TEST(CallWatch, WithoutMemoryItNeitherThrowsNorIsLostForLater) {
    Pair unwatched, watched;
    zqtest::gNewFails = true;
    ZqStopCallWatch();
    ZqCallWatchSlots();
    { ZqCallDeadline deadline(unwatched.fd[0], {30, 0}); }  // a new slot cannot be had
    zqtest::gNewFails = false;

    ZqCallDeadline deadline(watched.fd[0], {0, 20000});
    struct pollfd wait = {watched.fd[0], POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 20000), 1);
    EXPECT_TRUE(deadline.Passed()) << "the watch struck once memory was back";
    ZqStopCallWatch();
}
