// The failing malloc family of the tests that reach allocations made inside the shared
// libraries the library calls (interposed_malloc.cpp).
#ifndef ZQ_TESTS_RPC_ALLOC_INTERPOSED_MALLOC_H
#define ZQ_TESTS_RPC_ALLOC_INTERPOSED_MALLOC_H

namespace zqtest {

// From now on the k-th allocation of the calling thread fails (k = 0: none, only counted).
void FailAllocation(long k);
// Ends the failing; gives the allocations the thread made since FailAllocation.
long StopFailing();

}  // namespace zqtest

#endif
