// The floor of the calling thread's stack: its lowest address (as the threads library gives it,
// the guard page left out) plus the margin the levels keep free. Read once per thread.
#include "base/stack_room.h"

#include <pthread.h>

#include <algorithm>

namespace zq::stack_room {

namespace {

// The room assumed below the first frame of a thread whose stack cannot be read.
constexpr size_t kUnknownStackRoom = 256 * 1024;

}  // namespace

uintptr_t ReadFloor() {
    const uintptr_t here = ZQ_FRAME_ADDRESS();
    uintptr_t low = 0;
    size_t size = 0;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *addr = nullptr;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0)
            low = reinterpret_cast<uintptr_t>(addr);
        pthread_attr_destroy(&attr);
    }
    // A stack that does not hold this frame is not the one the walks run on.
    if (low == 0 || here <= low || here - low > size) {
        low = here > kUnknownStackRoom ? here - kUnknownStackRoom : 0;
        size = kUnknownStackRoom;
    }
    // A small stack keeps half of itself at least for the levels.
    uintptr_t floor = low + std::min(kStackMargin, size / 2);
    if (floor == 0) floor = 1;
    Floor() = floor;
    return floor;
}

}  // namespace zq::stack_room
