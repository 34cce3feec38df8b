// A session bound to the test's thread, as the dispatcher has one when it runs the version
// mappers: the steps keep their buffers in it. The stub variable the mappers are handed, one
// argument step, and what a step refused the call with.
#ifndef ZQ_TESTS_VERSIONS_MAPPER_SESSION_H
#define ZQ_TESTS_VERSIONS_MAPPER_SESSION_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/session.h"
#include "versions/hop_engine.h"

namespace vt {

class MapperSession : public ::testing::Test {
  protected:
    void SetUp() override {
        block_ = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof *block_));
        ZqBindThreadSession(block_);
    }
    void TearDown() override {
        ZqMapperReleaseSlots(&block_->mapperSlots);
        ZqBindThreadSession(nullptr);
        free(block_);
    }
    // One argument step: to version v from the stub of the procedure at v + 1.
    void *Down(unsigned v, const char *procedure, void *record) {
        stub = zqhop::StubAt(procedure, v + 1);
        block_->zqDummy.dummy = 0;
        return ZqVersionMappers.argumentToVersion[v - ZQ_MAPPED_VERSION_OLDEST](&stub, record);
    }
    // The message a step refused the call with (the status-only stub in place), else 0.
    int Refusal() const { return stub == ZqVersionMappers.refusedStub ? block_->zqDummy.dummy : 0; }
    bool Refused(int message) const {
        return stub == ZqVersionMappers.refusedStub && block_->zqDummy.dummy == message;
    }
    ZQSessionControlBlock *block_ = nullptr;
    ZqStubProc stub = nullptr;
};

}  // namespace vt

#endif
