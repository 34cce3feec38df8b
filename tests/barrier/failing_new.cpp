// The rule of the barrier tests' failing operator new (tests/support/failing_new.cpp): a
// std::bad_alloc where failing::Arm asks for one. The state is per thread, so the library's own
// thread (the calls' watchdog) and other tests never see a failure they did not arm.
#include "failing_new.h"

#include "support/failing_new.h"

namespace {

thread_local long tSkip = -1;  // allocations to let through; -1: not armed
thread_local bool tLasting = false, tHit = false;
thread_local long tCount = 0;
thread_local size_t tAbove = 0;  // allocations of this size or more fail; 0: none

bool FailsNow(size_t size) {
    ++tCount;
    if (tAbove > 0 && size >= tAbove) {
        tHit = true;
        return true;
    }
    if (tSkip < 0) return false;
    if (tSkip > 0) {
        --tSkip;
        return false;
    }
    tHit = true;
    if (!tLasting) tSkip = -1;
    return true;
}

}  // namespace

namespace failing {

void Arm(long skip, bool lasting) {
    tSkip = skip < 0 ? 0 : skip;
    tLasting = lasting;
    tHit = false;
}

void ArmAbove(size_t bytes) {
    tAbove = bytes;
    tHit = false;
}

void Disarm() {
    tSkip = -1;
    tAbove = 0;
}

bool Hit() {
    return tHit;
}

long Count() {
    long n = tCount;
    tCount = 0;
    return n;
}

}  // namespace failing

namespace zqtest {

bool NewFails(size_t size) noexcept {
    return FailsNow(size);
}

}  // namespace zqtest
