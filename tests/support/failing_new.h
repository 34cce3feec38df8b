// The whole program's operator new and delete, every standard form (failing_new.cpp): the memory
// comes from the malloc family and every delete goes to free, so a sanitizer sees one allocator
// on both sides. Whether an operator new fails is the program's own rule: a program that links
// failing_new.cpp defines zqtest::NewFails once (new_switch.cpp holds the simplest rule).
#ifndef ZQ_TESTS_SUPPORT_FAILING_NEW_H
#define ZQ_TESTS_SUPPORT_FAILING_NEW_H

#include <stddef.h>

#include <atomic>

namespace zqtest {

// Whether this operator new of size bytes fails (the throwing forms throw std::bad_alloc, the
// nothrow forms return NULL). Called on every operator new of the program, on every thread.
bool NewFails(size_t size) noexcept;

// With ZQTEST_OWN_MALLOC, the memory of every operator new: the program's allocator behind its
// own failing malloc family (alignment a power of two, at least that of a pointer).
void *RawMalloc(size_t size) noexcept;
void *RawAligned(size_t alignment, size_t size) noexcept;

// new_switch.cpp's rule: while set, every operator new fails, on every thread.
extern std::atomic<bool> gNewFails;

}  // namespace zqtest

#endif
