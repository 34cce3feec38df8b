// The call watch under a lack of memory: the process's first look at it (the clean-up of a failed
// ZQInitialization stops it) and a guarded call made while the global operator new fails neither
// throw nor end the process, and the watch works once memory is back. Each test is a process of
// its own under CTest, so the look here is the process's first.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "stubs/call_guard.h"

namespace {

std::atomic<bool> gNewFails{false};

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

// The whole program's operator new, failing while gNewFails is set, over malloc (GCC takes the
// replacement's free for a mismatch with its own operator new).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    void *p = gNewFails.load() ? nullptr : malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void operator delete(void *p) noexcept {
    free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    free(p);
}

TEST(CallWatch, WithoutMemoryItNeitherThrowsNorIsLostForLater) {
    Pair unwatched, watched;
    gNewFails = true;
    ZqStopCallWatch();
    ZqCallWatchSlots();
    { ZqCallDeadline deadline(unwatched.fd[0], {30, 0}); }  // a new slot cannot be had
    gNewFails = false;

    ZqCallDeadline deadline(watched.fd[0], {0, 20000});
    struct pollfd wait = {watched.fd[0], POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 20000), 1);
    EXPECT_TRUE(deadline.Passed()) << "the watch struck once memory was back";
    ZqStopCallWatch();
}
