// The malloc family of this test program, which takes the place of the C library's for every
// library of the process (the RPC library's and OpenSSL's allocations among them) and hands each
// call on to the C library's own allocator. While a thread has armed it, the k-th allocation of
// that thread fails, as the C library's does: NULL, errno ENOMEM.
#include "interposed_malloc.h"

#include <errno.h>
#include <stddef.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t n, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
}

namespace {

// The program's own static TLS: reading it never allocates.
__thread long tFailAt = 0;  // 0: nothing fails
__thread long tCounted = 0;
__thread bool tArmed = false;

bool Fails() {
    if (!tArmed) return false;
    if (++tCounted != tFailAt) return false;
    errno = ENOMEM;
    return true;
}

}  // namespace

namespace zqtest {

void FailAllocation(long k) {
    tFailAt = k;
    tCounted = 0;
    tArmed = true;
}

long StopFailing() {
    tArmed = false;
    return tCounted;
}

}  // namespace zqtest

extern "C" {

void *malloc(size_t size) {
    return Fails() ? nullptr : __libc_malloc(size);
}

void *calloc(size_t n, size_t size) {
    return Fails() ? nullptr : __libc_calloc(n, size);
}

void *realloc(void *p, size_t size) {
    return Fails() ? nullptr : __libc_realloc(p, size);
}

void free(void *p) {
    __libc_free(p);
}

}  // extern "C"
