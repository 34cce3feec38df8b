// Allocation failures on demand for the barrier tests: this program replaces the global
// operator new, which throws std::bad_alloc when armed, on the arming thread only.
#ifndef ZQ_TESTS_BARRIER_FAILING_NEW_H
#define ZQ_TESTS_BARRIER_FAILING_NEW_H

#include <stddef.h>

namespace failing {

// The allocation after `skip` more that succeed fails; with `lasting`, every one after it too.
void Arm(long skip, bool lasting);
// Every allocation of at least `bytes` fails, as under an address-space limit.
void ArmAbove(size_t bytes);
void Disarm();
// Whether an allocation failed since the last Arm.
bool Hit();
// Allocations of this thread since the last Count() (armed or not).
long Count();

// Arms for its scope: Disarm on every path out, an exception's included.
class Armed {
  public:
    Armed(long skip, bool lasting) { Arm(skip, lasting); }
    explicit Armed(size_t bytes) { ArmAbove(bytes); }
    ~Armed() { Disarm(); }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

}  // namespace failing

#endif
