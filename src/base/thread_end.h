/* The clean-up of what a thread of the host keeps of the library, run when the thread ends,
 * for state held in trivially destructible thread_locals (a pointer, plain values): such a
 * variable needs no destructor that the C library must register for the thread (a registration
 * it cannot make ends the process), and none that runs at the process's exit under a caller
 * still working. The clean-up is a POSIX thread key's destructor, which the thread that calls
 * exit never runs: an atexit handler on that thread still finds the thread's state whole, and
 * the threads that exit ends keep theirs while they run on. */
#ifndef ZQ_BASE_THREAD_END_H
#define ZQ_BASE_THREAD_END_H

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace zq {

/* One clean-up; meant to be a constant-initialised object of static storage, never destroyed:
 *   constinit zq::ThreadEnd gEnd{[](void *state) { ... }};
 *   ... on the thread's first use of its state: if (!gEnd.Arm(&tState)) <the use fails> */
class ThreadEnd {
  public:
    using Clean = void (*)(void *value);
    constexpr explicit ThreadEnd(Clean clean) : clean_(clean) {}
    ThreadEnd(const ThreadEnd &) = delete;
    ThreadEnd &operator=(const ThreadEnd &) = delete;

    /* Arranges clean(value) for the end of the calling thread (value not NULL; a later Arm of
     * the thread replaces it). False when the process's key cannot be made (a later Arm tries
     * again) or the thread's value cannot be set: then nothing is arranged, and the caller's use
     * of its state fails or takes another way. */
    bool Arm(void *value);

  private:
    Clean clean_;
    std::atomic<bool> made_{false};
    std::mutex making_;
    pthread_key_t key_{};
};

}  // namespace zq

#endif
