// The guards every call runs under: SIGPIPE kept from the host around a write to a closed peer
// (and a SIGPIPE the host had pending left pending), and a deadline that shuts a silent socket
// down however long the wait it ends.
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "stubs/call_guard.h"

namespace {

std::atomic<int> gPipes{0};
void CountPipe(int) {
    ++gPipes;
}

struct PipeHandler {
    struct sigaction saved = {};
    PipeHandler() {
        struct sigaction count = {};
        count.sa_handler = CountPipe;
        sigemptyset(&count.sa_mask);
        sigaction(SIGPIPE, &count, &saved);
        gPipes = 0;
    }
    ~PipeHandler() { sigaction(SIGPIPE, &saved, nullptr); }
};

bool Pending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

TEST(CallGuard, SigpipeOfAWriteNeverReachesTheHost) {
    PipeHandler handler;
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    close(pair[1]);
    {
        ZqSigpipeHold hold;
        EXPECT_EQ(write(pair[0], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
    }
    EXPECT_EQ(gPipes, 0) << "raised while held, consumed before the mask was put back";
    EXPECT_FALSE(Pending());
    close(pair[0]);

    // Without the hold the same write reaches the handler: the test can see a SIGPIPE.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    close(pair[1]);
    EXPECT_EQ(write(pair[0], "x", 1), -1);
    EXPECT_EQ(gPipes, 1);
    close(pair[0]);
}

TEST(CallGuard, AHostsOwnPendingSigpipeStaysPending) {
    PipeHandler handler;
    sigset_t pipe, saved;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &saved);
    raise(SIGPIPE);
    ASSERT_TRUE(Pending());
    { ZqSigpipeHold hold; }
    EXPECT_TRUE(Pending());
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);  // delivered now, to the handler
    EXPECT_EQ(gPipes, 1);
}

TEST(CallGuard, TheDeadlineShutsASilentSocketDown) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    {
        ZqCallDeadline deadline(pair[0], {0, 200000});
        struct pollfd p = {pair[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 20000), 1) << "the wait ends by the deadline, not the peer";
        char c;
        EXPECT_EQ(read(pair[0], &c, 1), 0);
        EXPECT_TRUE(deadline.Passed());
    }
    {
        ZqCallDeadline none(pair[1], {0, 0});
        EXPECT_FALSE(none.Passed());
    }
    ZqStopCallWatch();
    close(pair[0]);
    close(pair[1]);
}

}  // namespace
