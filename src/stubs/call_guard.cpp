/* The SIGPIPE hold and the call deadline of call_guard.h. The watchdog keeps the guarded calls
 * in deadline order and shuts a socket down, under its lock, only while the call's guard is
 * registered, so a socket number the owner has closed and reused is never struck. */
#include "stubs/call_guard.h"

#include <errno.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// A time-out past a year bounds nothing worth a watch (and its deadline could overflow the clock).
constexpr long kLongestWatchSeconds = 366L * 86400L;

struct Watch {
    int fd;
    Clock::time_point deadline;
    bool passed;
};

// Never destroyed: a host that exits with a call in flight must not find it gone.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    std::map<unsigned long long, Watch> watches;
    unsigned long long nextId = 1;
    std::thread thread;
    pid_t owner = 0;          // the process the thread runs in
    unsigned generation = 0;  // a thread runs while the generation it started in lasts
    // When the thread wakes next by itself: a new watch wakes it only when it ends sooner, so
    // calls of equal time-outs (each later than the one before) cost the thread nothing.
    Clock::time_point waitingUntil = Clock::time_point::min();

    void Run(unsigned mine) {
        std::unique_lock<std::mutex> lock(mutex);
        while (mine == generation) {
            Clock::time_point next = Clock::time_point::max();
            Clock::time_point now = Clock::now();
            for (auto &[id, w] : watches) {
                if (w.passed) continue;
                if (w.deadline <= now) {
                    shutdown(w.fd, SHUT_RDWR);
                    w.passed = true;
                } else if (w.deadline < next) {
                    next = w.deadline;
                }
            }
            waitingUntil = next;
            if (next == Clock::time_point::max())
                wake.wait(lock);
            else
                wake.wait_until(lock, next);
            waitingUntil = Clock::time_point::min();
        }
    }
};

Watchdog &Dog() {
    static auto *dog = new Watchdog;
    return *dog;
}

}  // namespace

ZqSigpipeHold::ZqSigpipeHold() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    blocked_ = pthread_sigmask(SIG_BLOCK, &pipe, &saved_) == 0;
    // Only a thread that had SIGPIPE blocked already can have one pending (one not blocked here
    // would have been delivered to this thread), so only then is there a host's to keep.
    if (blocked_ && sigismember(&saved_, SIGPIPE) == 1) {
        sigset_t pending;
        sigemptyset(&pending);
        if (sigpending(&pending) == 0) pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
}

ZqSigpipeHold::~ZqSigpipeHold() {
    if (!blocked_) return;
    sigset_t pending;
    sigemptyset(&pending);
    if (mayHaveRaised_ && !pendingBefore_ && sigpending(&pending) == 0 &&
        sigismember(&pending, SIGPIPE) == 1) {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const struct timespec now = {0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

ZqCallDeadline::ZqCallDeadline(int fd, struct timeval timeout) {
    if (fd < 0 || timeout.tv_sec < 0 || (timeout.tv_sec == 0 && timeout.tv_usec <= 0)) return;
    if (timeout.tv_sec > kLongestWatchSeconds) return;  // nothing to bound
    Watchdog &dog = Dog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    pid_t self = getpid();
    if (dog.owner != self || !dog.thread.joinable()) {
        // In a forked child the parent's thread does not exist: its handle is let go unjoined.
        if (dog.owner != self && dog.thread.joinable()) new (&dog.thread) std::thread();
        try {
            dog.thread = std::thread([&dog, mine = dog.generation] { dog.Run(mine); });
        } catch (...) {
            return;  // no thread: the call runs under the RPC library's own time-out alone
        }
        dog.owner = self;
    }
    auto span = std::chrono::seconds(timeout.tv_sec) + std::chrono::microseconds(timeout.tv_usec);
    id_ = dog.nextId++;
    Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
    dog.watches[id_] = {fd, deadline, false};
    if (deadline < dog.waitingUntil) {
        dog.waitingUntil = deadline;
        dog.wake.notify_one();
    }
}

ZqCallDeadline::~ZqCallDeadline() {
    if (id_ == 0) return;
    Watchdog &dog = Dog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.watches.erase(id_);
}

bool ZqCallDeadline::Passed() const {
    if (id_ == 0) return false;
    Watchdog &dog = Dog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    auto it = dog.watches.find(id_);
    return it != dog.watches.end() && it->second.passed;
}

extern "C" void ZqStopCallWatch(void) {
    Watchdog &dog = Dog();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(dog.mutex);
        if (!dog.watches.empty() || dog.owner != getpid() || !dog.thread.joinable()) return;
        ++dog.generation;
        thread = std::move(dog.thread);
        dog.wake.notify_one();
    }
    thread.join();
}
