// The whole program's operator new and delete, over malloc and free, with a switch that makes
// every operator new fail (the throwing forms with std::bad_alloc, the nothrow forms with NULL):
// for a test that what the library makes once per process needs no allocation. Included by one
// source file of a test program (it defines the replaceable functions); the aligned forms stay
// the C++ library's (or the sanitizer's) own.
#ifndef ZQ_TESTS_FAILING_NEW_H
#define ZQ_TESTS_FAILING_NEW_H

#include <stdlib.h>

#include <atomic>
#include <new>

namespace zqtest {

inline std::atomic<bool> gNewFails{false};

inline void *NewBlock(std::size_t size) noexcept {
    return gNewFails.load() ? nullptr : malloc(size ? size : 1);
}

}  // namespace zqtest

// GCC takes the replacements' free for a mismatch with its own operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    if (void *p = zqtest::NewBlock(size)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) {
    if (void *p = zqtest::NewBlock(size)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return zqtest::NewBlock(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return zqtest::NewBlock(size);
}
void operator delete(void *p) noexcept {
    free(p);
}
void operator delete[](void *p) noexcept {
    free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
    free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
    free(p);
}

#endif
