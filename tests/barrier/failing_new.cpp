// The replaced global operator new of the barrier tests: malloc underneath, and a std::bad_alloc
// where failing::Arm asks for one. The state is per thread, so the library's own thread (the
// calls' watchdog) and other tests never see a failure they did not arm.
#include "failing_new.h"

#include <stdlib.h>

#include <new>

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

void *Allocate(size_t size) {
    if (FailsNow(size)) throw std::bad_alloc();
    void *p = malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void *AllocateNoThrow(size_t size) noexcept {
    if (FailsNow(size)) return nullptr;
    return malloc(size ? size : 1);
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

void *operator new(size_t size) {
    return Allocate(size);
}
void *operator new[](size_t size) {
    return Allocate(size);
}
void *operator new(size_t size, const std::nothrow_t &) noexcept {
    return AllocateNoThrow(size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
    return AllocateNoThrow(size);
}
void operator delete(void *p) noexcept {
    free(p);
}
void operator delete[](void *p) noexcept {
    free(p);
}
void operator delete(void *p, size_t) noexcept {
    free(p);
}
void operator delete[](void *p, size_t) noexcept {
    free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
    free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
    free(p);
}
