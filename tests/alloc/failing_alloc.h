// The allocations of the allocation-failure test: the malloc family and the program's global
// operator new count while armed, on the thread that armed them, and fail at the k-th one (once,
// or from then on). In the wrapped build the malloc family is the library's own calls (the
// linker's --wrap of the core archive's references), and the shared libraries' allocations
// never fail; in the interposed build it is every call of the thread, OpenSSL's, libtirpc's and
// glibc's included (failing_alloc.cpp).
#ifndef ZQ_TESTS_ALLOC_FAILING_ALLOC_H
#define ZQ_TESTS_ALLOC_FAILING_ALLOC_H

namespace zqalloc {

enum class Failing {
    kNever,    // count only (the dry run)
    kOnce,     // the k-th allocation fails, every other one works
    kFromNow,  // the k-th and every later one fail: a lasting shortage
};

// Counting (and failing) starts on the calling thread; the count goes on from where it was.
void Arm(Failing mode, long k);
// Counting stops; allocations work again.
void Disarm();
// Arms again with the mode and k of the last Arm, the count where it stopped.
void Rearm();
// Allocations counted while armed so far.
long Counted();
// Whether the k-th allocation was reached (and failed).
bool Struck();
// Operator new still counts but never fails: a developer's look past the exceptions that a
// failing new throws, at the paths that check what the malloc family returns.
void SpareNew();
// With a descriptor of 0 or more, the failing allocation writes its backtrace there.
void TraceFailureTo(int fd);

}  // namespace zqalloc

#endif
