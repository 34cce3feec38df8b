// The replaced global operator new and delete of a test program (failing_new.h). A program whose
// malloc family fails by a rule of its own (the allocation-failure test) compiles this with
// ZQTEST_OWN_MALLOC and defines zqtest::RawMalloc and zqtest::RawAligned, the allocator behind
// that rule, so that an operator new is counted once, by NewFails, and never again as a malloc.
#include "failing_new.h"

#include <stdlib.h>

#include <new>

#ifdef ZQTEST_OWN_MALLOC
#define ZQTEST_MALLOC zqtest::RawMalloc
#else
#define ZQTEST_MALLOC malloc
#endif

namespace {

void *OrNull(size_t size) noexcept {
    if (zqtest::NewFails(size)) return nullptr;
    return ZQTEST_MALLOC(size ? size : 1);
}

void *AlignedOrNull(size_t size, std::align_val_t alignment) noexcept {
    if (zqtest::NewFails(size)) return nullptr;
    size_t a = static_cast<size_t>(alignment);
    if (a < sizeof(void *)) a = sizeof(void *);
#ifdef ZQTEST_OWN_MALLOC
    return zqtest::RawAligned(a, size ? size : 1);
#else
    void *p = nullptr;
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
#endif
}

void *OrThrow(void *p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

// GCC takes the replacements' free for a mismatch with its own operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(size_t size) {
    return OrThrow(OrNull(size));
}
void *operator new[](size_t size) {
    return OrThrow(OrNull(size));
}
void *operator new(size_t size, const std::nothrow_t &) noexcept {
    return OrNull(size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
    return OrNull(size);
}
void *operator new(size_t size, std::align_val_t alignment) {
    return OrThrow(AlignedOrNull(size, alignment));
}
void *operator new[](size_t size, std::align_val_t alignment) {
    return OrThrow(AlignedOrNull(size, alignment));
}
void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AlignedOrNull(size, alignment);
}
void *operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
    return AlignedOrNull(size, alignment);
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
void operator delete(void *p, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void *p, size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void *p, size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept {
    free(p);
}
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept {
    free(p);
}
