// A small fixture for tests that need a live session: opens one on set-up, closes it on tear-down.
#ifndef ZQ_TESTS_SESSION_FIXTURE_H
#define ZQ_TESTS_SESSION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>

#include <zq/zq.h>

#include "core/session.h"

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
        FreeZQStatusList(&status, FALSE);
    }
    void TearDown() override {
        // Every call empties the list on entry without freeing it: release it first.
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    ZQSessionControlBlock *block() const { return ZqLiveSession(control.sessionId); }
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

#endif
