// The guards every call runs under: SIGPIPE kept from the host around a write to a closed peer
// (and a SIGPIPE the host had pending left pending), and a deadline that shuts a silent socket
// down however long the wait it ends: on many threads at once, never after its guard ended, from
// a host's thread storage destroyed at the thread's end, and again after the watch stopped or the
// process forked.
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

bool Blocked() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

TEST(CallGuard, SigpipeOfAWriteNeverReachesTheHost) {
    PipeHandler handler;
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    close(pair[1]);
    ASSERT_FALSE(Blocked());
    {
        ZqSigpipeHold hold;
        EXPECT_TRUE(Blocked());
        EXPECT_EQ(write(pair[0], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
    }
    EXPECT_EQ(gPipes, 0) << "raised while held, consumed before the mask was put back";
    EXPECT_FALSE(Pending());
    EXPECT_FALSE(Blocked());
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
    EXPECT_TRUE(Blocked()) << "the host's own mask stays";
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

// A socket pair whose first end a deadline may strike; closed at the end of the scope.
struct Pair {
    int fd[2] = {-1, -1};
    Pair() { socketpair(AF_UNIX, SOCK_STREAM, 0, fd); }
    ~Pair() {
        close(fd[0]);
        close(fd[1]);
    }
    // Shut down: the end reads the end of the stream at once, though the peer wrote nothing.
    bool Struck() const {
        struct pollfd p = {fd[0], POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }
};

constexpr struct timeval kShort = {0, 150000}, kLong = {30, 0};

void SleepPast(struct timeval t) {
    std::this_thread::sleep_for(std::chrono::microseconds(t.tv_usec) * 3);
}

TEST(CallGuard, DeadlinesOnManyThreadsStrikeOnlyTheirOwnSockets) {
    constexpr int kThreads = 8;
    std::vector<Pair> pairs(kThreads);
    std::atomic<int> struckShort{0}, struckLong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const bool quick = t % 2 == 0;
            ZqCallDeadline deadline(pairs[t].fd[0], quick ? kShort : kLong);
            SleepPast(kShort);
            if (deadline.Passed() && pairs[t].Struck()) ++(quick ? struckShort : struckLong);
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(struckShort, kThreads / 2);
    EXPECT_EQ(struckLong, 0);
    for (int t = 1; t < kThreads; t += 2) EXPECT_FALSE(pairs[t].Struck()) << t;
}

// A host's thread storage whose destructor makes a guarded call (as a release that ZQTermination
// sends from there would), at the end of a thread whose own slots go back then too.
struct LateCall {
    std::atomic<int> *struck = nullptr;
    ~LateCall() {
        if (struck == nullptr) return;
        Pair p;
        ZqCallDeadline deadline(p.fd[0], {0, 20000});
        struct pollfd wait = {p.fd[0], POLLIN, 0};
        if (poll(&wait, 1, 20000) == 1 && deadline.Passed() && p.Struck()) ++*struck;
    }
};
thread_local LateCall tLateCall;

TEST(CallGuard, AGuardAfterTheThreadsSlotsWentBackStrikesAndLosesNoSlot) {
    std::atomic<int> struck{0};
    auto thread = [&] {
        tLateCall.struck = &struck;
        Pair p;
        ZqCallDeadline call(p.fd[0], kLong);  // the thread's own slots, handed back first
    };
    std::thread(thread).join();
    const size_t pool = ZqCallWatchSlots();
    constexpr int kThreads = 16;
    for (int t = 0; t < kThreads; ++t) std::thread(thread).join();
    EXPECT_EQ(struck, kThreads + 1);
    EXPECT_EQ(ZqCallWatchSlots(), pool) << "every slot taken by an ended thread came back";
}

TEST(CallGuard, AGuardThatEndedNeverHasItsSocketStruck) {
    Pair first, second, inner;
    { ZqCallDeadline ended(first.fd[0], kShort); }
    {
        // The thread's slot armed again, for another socket and a later deadline, with a
        // shorter one nested inside it.
        ZqCallDeadline outer(second.fd[0], kLong);
        {
            ZqCallDeadline nested(inner.fd[0], kShort);
            SleepPast(kShort);
            EXPECT_TRUE(nested.Passed());
        }
        EXPECT_FALSE(outer.Passed());
    }
    EXPECT_FALSE(first.Struck());
    EXPECT_FALSE(second.Struck());
    EXPECT_TRUE(inner.Struck());
}

TEST(CallGuard, TheWatchStartsAgainAfterAStopAndInAForkedChild) {
    {
        Pair busy;
        ZqCallDeadline deadline(busy.fd[0], kLong);
        ZqStopCallWatch();  // a guard is in use: the watch goes on
    }
    ZqStopCallWatch();
    Pair after;
    {
        ZqCallDeadline deadline(after.fd[0], kShort);
        SleepPast(kShort);
    }
    EXPECT_TRUE(after.Struck()) << "a new watchdog after the stop";

    Pair inChild;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ZqCallDeadline deadline(inChild.fd[0], kShort);
        SleepPast(kShort);
        _exit(deadline.Passed() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's own watchdog";
    ZqStopCallWatch();
}

// The tasks of this process and the SigBlk mask each shows in /proc.
std::map<std::string, std::string> TaskMasks() {
    std::map<std::string, std::string> masks;
    DIR *tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return masks;
    while (struct dirent *e = readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0) masks[e->d_name] = line.substr(7);
    }
    closedir(tasks);
    return masks;
}

// The watchdog is the library's own thread: no signal of the host is ever delivered on it,
// whatever the mask of the thread whose call started it.
TEST(CallGuard, TheWatchdogBlocksEverySignal) {
    ZqStopCallWatch();
    auto before = TaskMasks();
    std::thread caller([] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        Pair p;
        ZqCallDeadline deadline(p.fd[0], kLong);
    });
    caller.join();
    int watchdogs = 0;
    for (const auto &[task, mask] : TaskMasks()) {
        if (before.count(task)) continue;
        ++watchdogs;
        unsigned long long bits = std::stoull(mask, nullptr, 16);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGCHLD, SIGALRM, SIGPIPE})
            EXPECT_TRUE(bits & (1ull << (sig - 1))) << "signal " << sig << " open in " << mask;
    }
    EXPECT_EQ(watchdogs, 1);
    ZqStopCallWatch();
}

}  // namespace
