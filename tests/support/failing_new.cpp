// The replaced global operator new and delete of a test program (failing_new.h). A program that
// wraps the malloc family with the linker's --wrap (the allocation-failure test) compiles this
// with ZQTEST_WRAPPED_MALLOC, so that the memory comes from the real routines and no allocation
// is counted twice.
#include "failing_new.h"

#include <stdlib.h>

#include <new>

#ifdef ZQTEST_WRAPPED_MALLOC
extern "C" void *__real_malloc(size_t size);
extern "C" int __real_posix_memalign(void **out, size_t alignment, size_t size);
#define ZQTEST_MALLOC __real_malloc
#define ZQTEST_POSIX_MEMALIGN __real_posix_memalign
#else
#define ZQTEST_MALLOC malloc
#define ZQTEST_POSIX_MEMALIGN posix_memalign
#endif

namespace {

void *OrNull(size_t size) noexcept {
    if (zqtest::NewFails(size)) return nullptr;
    return ZQTEST_MALLOC(size ? size : 1);
}

void *AlignedOrNull(size_t size, std::align_val_t alignment) noexcept {
    if (zqtest::NewFails(size)) return nullptr;
    void *p = nullptr;
    size_t a = static_cast<size_t>(alignment);
    if (a < sizeof(void *)) a = sizeof(void *);
    return ZQTEST_POSIX_MEMALIGN(&p, a, size ? size : 1) == 0 ? p : nullptr;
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
