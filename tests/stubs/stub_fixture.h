// Test fixture of the client stubs: a session bound to the test's thread (from the wire fixture),
// a fake RPC client whose call operation records what a stub hands it and decodes a chosen reply,
// and the populated record samples zqgen builds from the schema.
#ifndef ZQ_TESTS_STUBS_FIXTURE_H
#define ZQ_TESTS_STUBS_FIXTURE_H

#include <map>
#include <type_traits>
#include <string>
#include <vector>

#include "stubs/stub_call.h"
#include "wire/wire_fixture.h"
#include "zq_stubs.h"

struct ZqSchemaSample;

namespace stubtest {

using wiretest::Bytes;

// The sample wire bytes of a record (its first arm for a union), nullptr when it has none.
const ZqSchemaSample *SampleOf(const std::string &record);
Bytes SampleBytes(const ZqSchemaSample *sample);
// The record's routine and size as the sample table holds them (nullptr and 0 without a sample).
xdrproc_t SampleRoutine(const std::string &record);
unsigned SampleSize(const std::string &record);

// The descriptor of a generated stub by name, nullptr when there is no such stub.
inline const ZqStubDescriptor *Find(const std::string &name) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (name == kZqStubDescriptors[i].name) return &kZqStubDescriptors[i];
    return nullptr;
}

// A CLIENT whose call operation records the call and answers as told.
class FakeClient {
  public:
    // Unread: success without running the result routine, as libtirpc answers after a stream
    // of zero record marks.
    enum class Reply { Sample, Timeout, Truncated, Unread };

    FakeClient();
    CLIENT *handle() { return &client_; }
    void Answer(Reply reply, Bytes bytes = {}) {
        reply_ = reply;
        bytes_ = std::move(bytes);
    }

    // What the last call handed over, the routines taken out of their guards.
    int calls = 0;
    rpcproc_t proc = 0;
    xdrproc_t xargs = nullptr;
    xdrproc_t xres = nullptr;
    void *argRecord = nullptr;
    struct timeval timeout = {0, 0};
    bool guarded = false;              // both routines came wrapped in the wire guard
    bool resultZeroedOnEntry = false;  // the result record was all zero when the call began
    size_t resultSize = 0;             // how much of the record to look at for the check above
    bool encodeArguments = false;      // encode the argument as a real client would

  private:
    static enum clnt_stat Call(CLIENT *cl, rpcproc_t proc, xdrproc_t xargs, void *argsp,
                               xdrproc_t xres, void *resp, struct timeval timeout);
    CLIENT client_{};
    std::remove_pointer_t<decltype(CLIENT::cl_ops)> ops_{};
    Reply reply_ = Reply::Timeout;
    Bytes bytes_;
};

class StubTest : public wiretest::WireTest {
  protected:
    void TearDown() override {
        ZqSetClntCallHooks(nullptr);
        if (block_->slots.rpcStructPtrs) {
            for (uint32_t i = 0; i < block_->slots.rpcStructPtrCount; ++i)
                free(block_->slots.rpcStructPtrs[i]);
            free(block_->slots.rpcStructPtrs);
            block_->slots.rpcStructPtrs = nullptr;
            block_->slots.rpcStructPtrCount = 0;
        }
        WireTest::TearDown();
    }
    FakeClient fake_;
};

}  // namespace stubtest

#endif
