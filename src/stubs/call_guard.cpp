/* The SIGPIPE hold and the call deadline of call_guard.h.
 *
 * Each thread keeps up to ZQ_DEADLINE_NESTING deadline slots, taken from the watchdog's pool on
 * its first guarded call and handed back when the thread ends (by a thread key's destructor,
 * after the host's thread_local destructors; never at exit, whose atexit handlers may still
 * call). A call made after that, from a clean-up of the host's thread that runs after ours, or on
 * a thread whose end could not be arranged, takes a slot of the pool for itself and hands it
 * back when it ends, so that it is still bounded and no slot is lost to a thread that is gone. A
 * slot's state word holds an arming count and a phase (idle, armed, striking, struck). Its
 * thread arms it by writing the socket and the deadline, then the word, and disarms it by moving
 * the word from armed back to idle. The watchdog strikes only by moving the word of the arming it
 * read from armed to striking; it shuts the socket down and marks the slot struck. A guard that
 * finds its slot striking waits for that before it ends, so a socket number the owner has closed
 * and reused is never struck.
 *
 * The watchdog's mutex guards the pool and the thread, never a call: a call takes it only to
 * start the thread, or to wake it for a deadline sooner than the one it sleeps towards (which
 * calls of equal time-outs, each later than the one before, never are). */
#include "stubs/call_guard.h"

#include <errno.h>
#include <pthread.h>
#include <stdint.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "base/thread_end.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ticks = Clock::rep;
// A time-out past a year bounds nothing worth a watch (and its deadline could overflow the clock).
constexpr long kLongestWatchSeconds = 366L * 86400L;
constexpr Ticks kNever = std::numeric_limits<Ticks>::max();

// The phase of a slot in the low bits of its state word, the arming count above them.
constexpr uint64_t kIdle = 0, kArmed = 1, kStriking = 2, kStruck = 3, kPhase = 3, kOneArming = 4;

Ticks Now() {
    return Clock::now().time_since_epoch().count();
}

}  // namespace

struct ZqDeadlineSlot {
    std::atomic<uint64_t> state{kIdle};
    std::atomic<int> fd{-1};
    std::atomic<Ticks> deadline{0};
    bool taken = false;  // by a live thread; under the watchdog's mutex
};

namespace {

// The slots of the calling thread, one per nesting depth, and the depth in use. Handed back to
// the pool when the thread ends (thread_end.h; not when it calls exit, so that an atexit handler
// still has them); from then on ended is set and the slots are never touched.
struct ThreadSlots {
    ZqDeadlineSlot *slot[ZQ_DEADLINE_NESTING];
    int depth;
    bool armed;  // the thread's end hands the slots back
    bool ended;
};
thread_local ThreadSlots tSlots = {};

// Made once in static storage and never destroyed: a host that exits with a call in flight must
// not find it gone, and its making allocates nothing, so no caller (a failed ZQInitialization's
// clean-up among them) can fail for want of it.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<ZqDeadlineSlot *> slots;  // the pool: a slot, once made, is never freed
    std::thread thread;
    std::atomic<bool> running{false};
    bool forkHandled = false;  // the fork handlers are registered; under the mutex
    unsigned generation = 0;   // a thread runs while the generation it started in lasts
    // When the thread looks at the slots again by itself: kNever while it sleeps without end or
    // scans them (a slot armed meanwhile may have been missed, so its owner must wake it).
    std::atomic<Ticks> waitingUntil{kNever};

    void Run(unsigned mine) {
        std::unique_lock<std::mutex> lock(mutex);
        while (mine == generation) {
            waitingUntil.store(kNever);
            Ticks next = kNever, now = Now();
            for (ZqDeadlineSlot *slot : slots) {
                uint64_t state = slot->state.load();
                if ((state & kPhase) != kArmed) continue;
                Ticks deadline = slot->deadline.load(std::memory_order_relaxed);
                if (deadline <= now)
                    Strike(slot, state);
                else
                    next = std::min(next, deadline);
            }
            waitingUntil.store(next);
            if (next == kNever)
                wake.wait(lock);
            else
                wake.wait_until(lock, Clock::time_point(Clock::duration(next)));
        }
    }

    // Shuts the socket of this arming down, unless its guard ended meanwhile.
    static void Strike(ZqDeadlineSlot *slot, uint64_t armed) {
        uint64_t expected = armed;
        if (!slot->state.compare_exchange_strong(expected, armed - kArmed + kStriking)) return;
        shutdown(slot->fd.load(std::memory_order_relaxed), SHUT_RDWR);
        slot->state.store(armed - kArmed + kStruck);
    }

    // A free slot of the pool, or a new one; NULL when there is no memory for one.
    ZqDeadlineSlot *Take() {
        std::lock_guard<std::mutex> lock(mutex);
        for (ZqDeadlineSlot *slot : slots)
            if (!slot->taken) {
                slot->taken = true;
                return slot;
            }
        try {
            slots.push_back(nullptr);
        } catch (...) {
            return nullptr;
        }
        slots.back() = new (std::nothrow) ZqDeadlineSlot;
        if (slots.back() == nullptr) {
            slots.pop_back();
            return nullptr;
        }
        slots.back()->taken = true;
        return slots.back();
    }

    void Give(ZqDeadlineSlot *slot) {
        std::lock_guard<std::mutex> lock(mutex);
        slot->taken = false;
    }

    void Start() {
        std::lock_guard<std::mutex> lock(mutex);
        if (!thread.joinable()) {
            // A thread is started only with the fork handlers in place (a child must not take
            // the parent's thread for its own); without them the call runs under the RPC
            // library's own time-out alone, and a later call tries again.
            if (!forkHandled) forkHandled = RegisterForkHandlers();
            if (!forkHandled) return;
            // The thread takes every signal blocked (its mask is copied from this thread at its
            // creation), so none of the host's signals is ever delivered on it.
            sigset_t all, saved;
            sigfillset(&all);
            bool masked = pthread_sigmask(SIG_SETMASK, &all, &saved) == 0;
            try {
                thread = std::thread([this, mine = generation] { Run(mine); });
            } catch (...) {
                // no thread: the call runs under the RPC library's own time-out alone
            }
            if (masked) pthread_sigmask(SIG_SETMASK, &saved, nullptr);
            if (!thread.joinable()) return;
        }
        running.store(true);
    }

    // Called by the owner of a slot just armed for this deadline.
    void WakeFor(Ticks deadline) {
        if (deadline >= waitingUntil.load()) return;
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_one();
    }

    // Under the mutex.
    bool AnyInUse() const {
        for (const ZqDeadlineSlot *slot : slots)
            if ((slot->state.load() & kPhase) != kIdle) return true;
        return false;
    }

    // In a forked child only the forking thread lives on: the parent's watchdog thread is not
    // there, and every other thread's slots are free (their calls are the parent's).
    void AfterForkInChild() {
        new (&thread) std::thread();  // the parent's handle is let go unjoined
        new (&wake) std::condition_variable();
        running.store(false);
        waitingUntil.store(kNever);
        for (ZqDeadlineSlot *slot : slots) {
            if (!tSlots.ended && std::find(std::begin(tSlots.slot), std::end(tSlots.slot), slot) !=
                                     std::end(tSlots.slot))
                continue;
            slot->taken = false;
            slot->state.store(slot->state.load() & ~kPhase);
        }
        mutex.unlock();  // locked by this thread before the fork
    }

    static bool RegisterForkHandlers();
};

alignas(Watchdog) unsigned char gDogStorage[sizeof(Watchdog)];

Watchdog &Dog() {
    static Watchdog *dog = new (gDogStorage) Watchdog;
    return *dog;
}

// The mutex is held across a fork, so that the child finds the pool whole.
bool Watchdog::RegisterForkHandlers() {
    return pthread_atfork([] { Dog().mutex.lock(); }, [] { Dog().mutex.unlock(); },
                          [] { Dog().AfterForkInChild(); }) == 0;
}

constinit zq::ThreadEnd gSlotsEnd{[](void *state) {
    auto *mine = static_cast<ThreadSlots *>(state);
    mine->ended = true;
    Watchdog &dog = Dog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    for (ZqDeadlineSlot *&s : mine->slot) {
        if (s != nullptr) s->taken = false;
        s = nullptr;
    }
}};

// The calling thread's slot for the next nesting depth; NULL when it is nested too deep or there
// is no memory for one.
ZqDeadlineSlot *ThreadSlot(Watchdog &dog) {
    ThreadSlots &mine = tSlots;
    if (mine.depth >= ZQ_DEADLINE_NESTING) return nullptr;
    ZqDeadlineSlot *&slot = mine.slot[mine.depth];
    if (slot == nullptr) slot = dog.Take();
    return slot;
}

}  // namespace

ZqSigpipeHold::ZqSigpipeHold() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    blocked_ = pthread_sigmask(SIG_BLOCK, &pipe, &saved_) == 0;
    // Only a thread that had SIGPIPE blocked already can have one pending (one not blocked here
    // would have been delivered to this thread), so only then is there a host's to keep; and only
    // otherwise has the mask changed, to be put back.
    changed_ = blocked_ && sigismember(&saved_, SIGPIPE) == 0;
    if (blocked_ && !changed_) {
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
    if (changed_) pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

ZqCallDeadline::ZqCallDeadline(int fd, struct timeval timeout) {
    if (fd < 0 || timeout.tv_sec < 0 || (timeout.tv_sec == 0 && timeout.tv_usec <= 0)) return;
    if (timeout.tv_sec > kLongestWatchSeconds) return;  // nothing to bound
    Watchdog &dog = Dog();
    ThreadSlots &mine = tSlots;
    // A thread whose slots went back, or whose end could not be arranged to hand them back,
    // takes a slot of the pool for this guard alone.
    if (!mine.ended && !mine.armed) mine.armed = gSlotsEnd.Arm(&mine);
    own_ = mine.ended || !mine.armed;
    ZqDeadlineSlot *slot = own_ ? dog.Take() : ThreadSlot(dog);
    if (slot == nullptr) return;
    auto span = std::chrono::seconds(timeout.tv_sec) + std::chrono::microseconds(timeout.tv_usec);
    Ticks deadline = Now() + std::chrono::duration_cast<Clock::duration>(span).count();
    slot->fd.store(fd, std::memory_order_relaxed);
    slot->deadline.store(deadline, std::memory_order_relaxed);
    // Idle, so only this thread changes it: the next arming.
    armed_ = (slot->state.load(std::memory_order_relaxed) & ~kPhase) + kOneArming + kArmed;
    // Armed before the flag and the watchdog's wake-up time are read (both orders sequential):
    // a watchdog stopping or scanning meanwhile either sees the slot or is started or woken here.
    slot->state.store(armed_);
    slot_ = slot;
    if (!own_) ++tSlots.depth;
    if (!dog.running.load()) dog.Start();
    dog.WakeFor(deadline);
}

ZqCallDeadline::~ZqCallDeadline() {
    if (slot_ == nullptr) return;
    uint64_t expected = armed_;
    const uint64_t idle = armed_ - kArmed;
    if (!slot_->state.compare_exchange_strong(expected, idle)) {
        // The watchdog strikes or has struck: the socket must stay this call's until it is done.
        while ((slot_->state.load() & kPhase) == kStriking) std::this_thread::yield();
        slot_->state.store(idle);
    }
    if (own_)
        Dog().Give(slot_);
    else
        --tSlots.depth;
}

bool ZqCallDeadline::Passed() const {
    // Only the watchdog moves an armed slot on, to striking and then struck.
    return slot_ != nullptr && slot_->state.load() != armed_;
}

extern "C" size_t ZqCallWatchSlots(void) {
    Watchdog &dog = Dog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    return dog.slots.size();
}

extern "C" void ZqStopCallWatch(void) {
    Watchdog &dog = Dog();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(dog.mutex);
        if (!dog.thread.joinable()) return;
        dog.running.store(false);
        // A guard armed before it read the flag is seen here; one armed after starts a thread.
        if (dog.AnyInUse()) {
            dog.running.store(true);
            return;
        }
        ++dog.generation;
        thread = std::move(dog.thread);
        dog.wake.notify_one();
    }
    thread.join();
}
