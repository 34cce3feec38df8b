// The recorder's entry points as the session layer sees them: one table, installed once by the
// recorder and read by the session's open and close.
#include "core/recorder_hooks.h"

#include <atomic>

namespace {
std::atomic<const ZQRecorderHooks *> gHooks{nullptr};
}

extern "C" {

void ZQSetRecorderHooks(const ZQRecorderHooks *hooks) {
    gHooks.store(hooks, std::memory_order_release);
}

const ZQRecorderHooks *ZQGetRecorderHooks(void) {
    return gHooks.load(std::memory_order_acquire);
}

}  // extern "C"
