// The simplest rule of the failing operator new: one switch for the whole program.
#include "failing_new.h"

namespace zqtest {

std::atomic<bool> gNewFails{false};

bool NewFails(size_t) noexcept {
    return gNewFails.load();
}

}  // namespace zqtest
