// The thread key behind a per-thread clean-up (thread_end.h), made on the first Arm that needs
// it. Nothing here has a destructor, so nothing of it goes at the process's exit.
#include "base/thread_end.h"

#include <type_traits>

namespace zq {

static_assert(std::is_trivially_destructible_v<ThreadEnd>,
              "a clean-up that is never destroyed, also not at exit");

bool ThreadEnd::Arm(void *value) {
    if (!made_.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(making_);
        if (!made_.load(std::memory_order_relaxed)) {
            if (pthread_key_create(&key_, clean_) != 0) return false;
            made_.store(true, std::memory_order_release);
        }
    }
    return value != nullptr && pthread_setspecific(key_, value) == 0;
}

}  // namespace zq
