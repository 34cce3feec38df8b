// The failing allocator of the allocation-failure test. The program links the core archive with
// -Wl,--wrap=malloc,... so the library's calls of the malloc family come here; the global
// operator new of every form (tests/support/failing_new.cpp) asks the same rule. Each one asks
// Strike() whether it fails; the memory itself comes from the real malloc family.
#include "failing_alloc.h"

#include <errno.h>
#include <execinfo.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "support/failing_new.h"

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t n, size_t size);
void *__real_realloc(void *p, size_t size);
char *__real_strdup(const char *s);
char *__real_strndup(const char *s, size_t n);
int __real_posix_memalign(void **out, size_t alignment, size_t size);
void *__real_aligned_alloc(size_t alignment, size_t size);
}

namespace {

// Thread-local plain data: the program's own static TLS, which never allocates on first use.
__thread bool tArmed = false;
__thread bool tInside = false;  // the failure's own backtrace allocates nothing we count
zqalloc::Failing gMode = zqalloc::Failing::kNever;
long gK = 0;
long gCount = 0;
bool gStruck = false;
int gTraceFd = -1;
bool gSpareNew = false;

void Trace() {
    if (gTraceFd < 0) return;
    tInside = true;
    void *frames[64];
    int n = backtrace(frames, 64);
    static const char head[] = "failing allocation:\n";
    ssize_t ignored = write(gTraceFd, head, sizeof head - 1);
    (void)ignored;
    backtrace_symbols_fd(frames, n, gTraceFd);
    tInside = false;
}

// True when this allocation is to fail.
bool Strike() {
    if (!tArmed || tInside) return false;
    long n = ++gCount;
    bool fails = (gMode == zqalloc::Failing::kOnce && n == gK) ||
                 (gMode == zqalloc::Failing::kFromNow && n >= gK);
    if (fails && !gStruck) {
        gStruck = true;
        Trace();
    }
    return fails;
}

}  // namespace

namespace zqalloc {

void Arm(Failing mode, long k) {
    gMode = mode;
    gK = k;
    tArmed = true;
}
void Disarm() {
    tArmed = false;
}
void Rearm() {
    tArmed = true;
}
long Counted() {
    return gCount;
}
bool Struck() {
    return gStruck;
}
void SpareNew() {
    gSpareNew = true;
}
void TraceFailureTo(int fd) {
    gTraceFd = fd;
    if (fd < 0) return;
    // The first backtrace loads the unwinder; let that happen before anything is armed.
    void *frames[4];
    backtrace(frames, 4);
}

}  // namespace zqalloc

extern "C" {

void *__wrap_malloc(size_t size) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_malloc(size);
}
void *__wrap_calloc(size_t n, size_t size) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_calloc(n, size);
}
void *__wrap_realloc(void *p, size_t size) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_realloc(p, size);
}
char *__wrap_strdup(const char *s) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_strdup(s);
}
char *__wrap_strndup(const char *s, size_t n) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_strndup(s, n);
}
int __wrap_posix_memalign(void **out, size_t alignment, size_t size) {
    if (Strike()) return ENOMEM;
    return __real_posix_memalign(out, alignment, size);
}
void *__wrap_aligned_alloc(size_t alignment, size_t size) {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_aligned_alloc(alignment, size);
}

}  // extern "C"

namespace zqtest {

// The program's operator new (tests/support/failing_new.cpp) fails where the malloc family does,
// unless it is spared.
bool NewFails(size_t) noexcept {
    return Strike() && !gSpareNew;
}

}  // namespace zqtest
