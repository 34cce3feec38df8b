// The failing allocator of the allocation-failure test, in one of two builds of the program:
// - wrapped (the default): the program links the core archive with -Wl,--wrap=malloc,... so the
//   library's own calls of the malloc family come to the __wrap_ routines here; the shared
//   libraries' calls never do.
// - interposed (ZQALLOC_INTERPOSE): the program itself defines the malloc family, which the
//   dynamic linker then binds every object of the process to, OpenSSL, libtirpc and glibc
//   (strdup, stdio, the thread and resolver code) included; the memory comes from glibc's
//   allocator behind its __libc_ names, or under AddressSanitizer from the sanitizer's, the next
//   definition after the program's.
// The global operator new of every form (tests/support/failing_new.cpp) asks the same rule and
// takes its memory from the allocator behind it (RawMalloc, RawAligned). Each one asks Strike()
// whether it fails.
#include "failing_alloc.h"

#include <errno.h>
#include <execinfo.h>
#include <signal.h>
#include <ucontext.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifdef ZQALLOC_NEXT_SANITIZER
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#include <stdint.h>
#include <sys/auxv.h>
#endif

#include "support/failing_new.h"

namespace {

// Thread-local plain data: the program's own static TLS, which never allocates on first use (the
// interposed malloc runs before main and on threads the program never made).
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
// A fatal signal's own frames, after the failing allocation's: where a crash happened tells the
// library's faults from those of a shared library it called. They start at the interrupted
// instruction, past the handler's own frames and the signal return trampoline. The wrapped build
// under AddressSanitizer keeps the sanitizer's report, which says more of a fault of ours.
void OnFatalSignal(int sig, siginfo_t *, void *context) {
    tInside = true;
    static const char head[] = "fatal signal:\n";
    ssize_t ignored = write(gTraceFd, head, sizeof head - 1);
    (void)ignored;
    void *frames[66];
    int n = backtrace(frames, 66);
    auto *interrupted =
        reinterpret_cast<void *>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
    int from = 0;
    while (from < n && frames[from] != interrupted) ++from;
    if (from == n) from = 0;
    backtrace_symbols_fd(frames + from, n - from, gTraceFd);
    signal(sig, SIG_DFL);
    raise(sig);
}

void TraceFailureTo(int fd) {
    gTraceFd = fd;
    if (fd < 0) return;
    // The first backtrace loads the unwinder; let that happen before anything is armed.
    void *frames[4];
    backtrace(frames, 4);
#if !defined(__SANITIZE_ADDRESS__) || defined(ZQALLOC_INTERPOSE)
    struct sigaction act = {};
    act.sa_sigaction = OnFatalSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND | SA_SIGINFO;
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) sigaction(sig, &act, nullptr);
#endif
}

}  // namespace zqalloc

#ifndef ZQALLOC_INTERPOSE

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t n, size_t size);
void *__real_realloc(void *p, size_t size);
char *__real_strdup(const char *s);
char *__real_strndup(const char *s, size_t n);
int __real_posix_memalign(void **out, size_t alignment, size_t size);
void *__real_aligned_alloc(size_t alignment, size_t size);
}

namespace zqtest {

void *RawMalloc(size_t size) noexcept {
    return __real_malloc(size);
}
void *RawAligned(size_t alignment, size_t size) noexcept {
    void *p = nullptr;
    return __real_posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

}  // namespace zqtest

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

#else  // ZQALLOC_INTERPOSE

namespace {

#ifndef ZQALLOC_NEXT_SANITIZER

// glibc's allocator under the names it keeps for a program that replaces the malloc family.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t n, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
void *__libc_memalign(size_t alignment, size_t size);
void *__libc_valloc(size_t size);
void *__libc_pvalloc(size_t size);
}

void *NextMalloc(size_t size) {
    return __libc_malloc(size);
}
void *NextCalloc(size_t n, size_t size) {
    return __libc_calloc(n, size);
}
void *NextRealloc(void *p, size_t size) {
    return __libc_realloc(p, size);
}
void NextFree(void *p) {
    __libc_free(p);
}
void *NextMemalign(size_t alignment, size_t size) {
    return __libc_memalign(alignment, size);
}
void *NextValloc(size_t size) {
    return __libc_valloc(size);
}
void *NextPvalloc(size_t size) {
    return __libc_pvalloc(size);
}

#else  // ZQALLOC_NEXT_SANITIZER

// The sanitizer's allocator: the definitions the dynamic linker finds next after the program's,
// looked up by the program's first constructor. Before it, the sanitizer sets itself up (and
// looks up its own symbols, which allocates) and the shared libraries' constructors run: their
// memory comes from a static block that is never given back (nor handed to the sanitizer).
// This file is compiled without the sanitizer's instrumentation, which is not ready then.
struct Next {
    void *(*malloc)(size_t);
    void *(*calloc)(size_t, size_t);
    void *(*realloc)(void *, size_t);
    void (*free)(void *);
    void *(*memalign)(size_t, size_t);
    void *(*valloc)(size_t);
    void *(*pvalloc)(size_t);
};
Next gNext;
alignas(4096) char gBoot[1 << 20];
size_t gBootUsed = 0;

bool FromBoot(const void *p) {
    return p >= static_cast<const void *>(gBoot) &&
           p < static_cast<const void *>(gBoot + sizeof gBoot);
}

void *Boot(size_t size, size_t alignment = 16) {
    size_t at = (gBootUsed + alignment - 1) & ~(alignment - 1);
    if (at > sizeof gBoot || size > sizeof gBoot - at) return nullptr;
    gBootUsed = at + size;
    return gBoot + at;
}

template <typename F>
void Find(F *&to, const char *name) {
    to = reinterpret_cast<F *>(dlsym(RTLD_NEXT, name));
    if (to != nullptr) return;
    static const char why[] = "failing_alloc: the sanitizer's malloc family is not found\n";
    ssize_t ignored = write(STDERR_FILENO, why, sizeof why - 1);
    (void)ignored;
    abort();
}

// The dynamic linker's code, where LeakSanitizer looks for the caller of an allocation: the
// linker keeps some of its blocks on purpose, and the sanitizer takes those for reachable. Behind
// the program's malloc the caller it sees is the program, so the same rule is applied here.
uintptr_t gLinkerFrom = 0, gLinkerTo = 0;

int FindLinker(dl_phdr_info *info, size_t, void *) {
    if (info->dlpi_addr != getauxval(AT_BASE)) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        uintptr_t from = info->dlpi_addr + ph.p_vaddr, to = from + ph.p_memsz;
        if (gLinkerFrom == 0 || from < gLinkerFrom) gLinkerFrom = from;
        if (to > gLinkerTo) gLinkerTo = to;
    }
    return 1;
}

void *Kept(void *p, const void *caller) {
    uintptr_t at = reinterpret_cast<uintptr_t>(caller);
    if (p != nullptr && at >= gLinkerFrom && at < gLinkerTo) __lsan_ignore_object(p);
    return p;
}

__attribute__((constructor(101))) void FindNext() {
    dl_iterate_phdr(FindLinker, nullptr);
    Next next;
    Find(next.malloc, "malloc");
    Find(next.calloc, "calloc");
    Find(next.realloc, "realloc");
    Find(next.memalign, "memalign");
    Find(next.valloc, "valloc");
    Find(next.pvalloc, "pvalloc");
    Find(next.free, "free");
    gNext = next;
}

bool Resolved() {
    return gNext.free != nullptr;
}

void *NextMalloc(size_t size) {
    return Resolved() ? gNext.malloc(size) : Boot(size);
}
void *NextCalloc(size_t n, size_t size) {
    if (Resolved()) return gNext.calloc(n, size);
    return size && n > static_cast<size_t>(-1) / size ? nullptr : Boot(n * size);  // zeroed
}
void *NextRealloc(void *p, size_t size) {
    if (!FromBoot(p)) return Resolved() ? gNext.realloc(p, size) : Boot(size);
    // A block of the static one moves; its old size is unknown, but no more than what is left of
    // the static block after it (where the new one may lie too).
    void *q = NextMalloc(size);
    size_t room = static_cast<size_t>(gBoot + sizeof gBoot - static_cast<char *>(p));
    if (q) memmove(q, p, size < room ? size : room);
    return q;
}
void NextFree(void *p) {
    if (p == nullptr || FromBoot(p)) return;
    if (Resolved()) gNext.free(p);
}
void *NextMemalign(size_t alignment, size_t size) {
    return Resolved() ? gNext.memalign(alignment, size) : Boot(size, alignment);
}
void *NextValloc(size_t size) {
    return Resolved() ? gNext.valloc(size) : Boot(size, 4096);
}
void *NextPvalloc(size_t size) {
    return Resolved() ? gNext.pvalloc(size) : Boot((size + 4095) & ~size_t{4095}, 4096);
}

#endif  // ZQALLOC_NEXT_SANITIZER

#ifndef ZQALLOC_NEXT_SANITIZER
void *Kept(void *p, const void *) {
    return p;
}
#endif

bool PowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

namespace zqtest {

void *RawMalloc(size_t size) noexcept {
    return NextMalloc(size);
}
void *RawAligned(size_t alignment, size_t size) noexcept {
    return NextMemalign(alignment, size);
}

}  // namespace zqtest

// The whole malloc family that a caller can get memory from; malloc_usable_size, malloc_trim and
// the statistics stay the allocator's own, which holds every block. realloc to size 0 of a block
// gives it back (glibc's never fails), so it is not counted.
extern "C" {

void *malloc(size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextMalloc(size), __builtin_return_address(0));
}
void *calloc(size_t n, size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextCalloc(n, size), __builtin_return_address(0));
}
void *realloc(void *p, size_t size) noexcept {
    if ((p == nullptr || size != 0) && Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextRealloc(p, size), __builtin_return_address(0));
}
void free(void *p) noexcept {
    NextFree(p);
}
int posix_memalign(void **out, size_t alignment, size_t size) noexcept {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void *) != 0) return EINVAL;
    if (Strike()) return ENOMEM;
    void *p = Kept(NextMemalign(alignment, size), __builtin_return_address(0));
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void *aligned_alloc(size_t alignment, size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextMemalign(alignment, size), __builtin_return_address(0));
}
void *memalign(size_t alignment, size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextMemalign(alignment, size), __builtin_return_address(0));
}
void *valloc(size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextValloc(size), __builtin_return_address(0));
}
void *pvalloc(size_t size) noexcept {
    if (Strike()) {
        errno = ENOMEM;
        return nullptr;
    }
    return Kept(NextPvalloc(size), __builtin_return_address(0));
}

#ifdef ZQALLOC_NEXT_SANITIZER
// AddressSanitizer's own strdup and strndup take their memory past the malloc family; the
// program's take their place, so the copies of the library and the shared libraries fail too.
// (glibc's call malloc.)
char *strdup(const char *s) noexcept {
    size_t n = strlen(s) + 1;
    char *p = static_cast<char *>(malloc(n));
    if (p) memcpy(p, s, n);
    return p;
}
char *strndup(const char *s, size_t n) noexcept {
    size_t len = strnlen(s, n);
    char *p = static_cast<char *>(malloc(len + 1));
    if (p) {
        memcpy(p, s, len);
        p[len] = '\0';
    }
    return p;
}
#endif

}  // extern "C"

#endif  // ZQALLOC_INTERPOSE

namespace zqtest {

// The program's operator new (tests/support/failing_new.cpp) fails where the malloc family does,
// unless it is spared.
bool NewFails(size_t) noexcept {
    return Strike() && !gSpareNew;
}

}  // namespace zqtest
