// A test fixture that makes a given code set the native one for the length of a test and puts
// the previous one back, since this machine has only the C and C.utf8 locales.
#ifndef ZQ_TESTS_TEXT_NATIVE_FIXTURE_H
#define ZQ_TESTS_TEXT_NATIVE_FIXTURE_H

#include <gtest/gtest.h>

#include "text/mbutil.h"

class NativeCodeSet {
  public:
    explicit NativeCodeSet(int codeSet) : previous_(mbGetNativeCodeSet()) {
        mbSetNativeCodeSetForTest(codeSet);
    }
    ~NativeCodeSet() { mbSetNativeCodeSetForTest(previous_); }
    NativeCodeSet(const NativeCodeSet &) = delete;
    NativeCodeSet &operator=(const NativeCodeSet &) = delete;

  private:
    int previous_;
};

#endif
