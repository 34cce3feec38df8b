// The result slot table and zq_clnt_call: a slot outside the table is refused and never written,
// the table is made once with 400 spare entries, the size limit of the request core refuses a
// request over it (equal passes) but never holds back a clear stub, and a refusal sends nothing.
#include "stub_fixture.h"

namespace stubtest {
namespace {

class ResultSlots : public StubTest {};

TEST_F(ResultSlots, TableIsMadeOnceAndASlotOutsideItIsRefused) {
    EXPECT_EQ(AssignRPCBufferStruct(16, -1, 2734), nullptr);
    EXPECT_EQ(AssignRPCBufferStruct(0, 5, 2734), nullptr);
    EXPECT_EQ(AssignRPCBufferStruct(-8, 5, 2734), nullptr);
    EXPECT_EQ(block_->slots.rpcStructPtrs, nullptr);  // nothing made for a refused request

    void *first = AssignRPCBufferStruct(16, 0, 2734);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(block_->slots.rpcStructPtrCount, 3134u);
    EXPECT_EQ(AssignRPCBufferStruct(16, 0, 2734), first);
    EXPECT_NE(AssignRPCBufferStruct(16, 3133, 2734), nullptr);  // a spare entry
    EXPECT_EQ(AssignRPCBufferStruct(16, 3134, 2734), nullptr);
    EXPECT_EQ(AssignRPCBufferStruct(16, 1 << 30, 2734), nullptr);
    // A later, larger count does not grow the table.
    EXPECT_EQ(AssignRPCBufferStruct(16, 5000, 9000), nullptr);
    EXPECT_EQ(block_->slots.rpcStructPtrCount, 3134u);
}

TEST_F(ResultSlots, NoSessionOrAnAbsurdCountMakesNoTable) {
    EXPECT_EQ(AssignRPCBufferStruct(16, 0, 0), nullptr);
    EXPECT_EQ(AssignRPCBufferStruct(16, 0, -3), nullptr);
    EXPECT_EQ(AssignRPCBufferStruct(16, 0, INT32_MAX), nullptr);
    EXPECT_EQ(block_->slots.rpcStructPtrs, nullptr);
    Unbind();
    EXPECT_EQ(AssignRPCBufferStruct(16, 0, 2734), nullptr);
}

// A request-size limit as the request core would give it from the server's identity record.
struct Limit {
    static uint32_t bytes;
    static uint32_t Of(ZQSessionControlBlock *) { return bytes; }
};
uint32_t Limit::bytes = 0;

class SizeLimit : public StubTest {
  protected:
    // The stub's argument decoded from its sample, so that it has an encoded size.
    struct Argument {
        std::vector<unsigned char> storage;
        xdrproc_t routine = nullptr;
        unsigned long size = 0;
        ~Argument() {
            if (routine) xdr_free(routine, reinterpret_cast<char *>(storage.data()));
        }
    };
    void Load(const ZqStubDescriptor &d, Argument *a) {
        a->storage.assign(d.argSize + 16, 0);
        ASSERT_TRUE(
            wiretest::Decode(d.xargs, SampleBytes(SampleOf(d.argRecord)), a->storage.data()));
        a->routine = d.xargs;
        a->size = xdr_sizeof(d.xargs, a->storage.data());
        ASSERT_GT(a->size, 0u);
    }
    static constexpr ZqClntCallHooks kHooks = {&Limit::Of, nullptr};
};

TEST_F(SizeLimit, ARequestOverTheLimitIsRefusedBeforeSending) {
    ZqSetClntCallHooks(&kHooks);
    const ZqStubDescriptor *d = Find("zqgetentry_21");
    ASSERT_NE(d, nullptr);
    Argument arg;
    Load(*d, &arg);
    fake_.Answer(FakeClient::Reply::Sample, SampleBytes(SampleOf(d->resultRecord)));

    Limit::bytes = static_cast<uint32_t>(arg.size - 1);
    EXPECT_EQ(d->stub(arg.storage.data(), fake_.handle()), nullptr);
    EXPECT_EQ(fake_.calls, 0);
    EXPECT_TRUE(block_->rpcClientXDRSizeLimitExceeded);

    block_->rpcClientXDRSizeLimitExceeded = FALSE;
    Limit::bytes = static_cast<uint32_t>(arg.size);  // equal passes
    void *record = d->stub(arg.storage.data(), fake_.handle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(fake_.calls, 1);
    EXPECT_FALSE(block_->rpcClientXDRSizeLimitExceeded);
    xdr_free(d->xres, static_cast<char *>(record));

    Limit::bytes = 0;  // no limit
    record = d->stub(arg.storage.data(), fake_.handle());
    ASSERT_NE(record, nullptr);
    xdr_free(d->xres, static_cast<char *>(record));
}

TEST_F(SizeLimit, TheClearStubsAreNeverHeldToIt) {
    ZqSetClntCallHooks(&kHooks);
    for (const char *name :
         {"zqkeyexchangebegin_21", "zqkeyexchangefinal_12", "zqgetencryptinfo_8"}) {
        SCOPED_TRACE(name);
        const ZqStubDescriptor *d = Find(name);
        ASSERT_NE(d, nullptr);
        Argument arg;
        Load(*d, &arg);
        Limit::bytes = 1;
        fake_.Answer(FakeClient::Reply::Sample, SampleBytes(SampleOf(d->resultRecord)));
        int before = fake_.calls;
        void *record = d->stub(arg.storage.data(), fake_.handle());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(fake_.calls, before + 1);
        EXPECT_FALSE(block_->rpcClientXDRSizeLimitExceeded);
        xdr_free(d->xres, static_cast<char *>(record));
    }
}

// The request core's encryption step refusing for want of a server key.
int NoServerKey(ZQSessionControlBlock *block, CLIENT *, rpcproc_t, xdrproc_t, caddr_t, xdrproc_t,
                caddr_t) {
    block->encRedoKeyExchange = TRUE;
    return ZQ_CLNT_CALL_REFUSED;
}
int TravelsClear(ZQSessionControlBlock *, CLIENT *, rpcproc_t, xdrproc_t, caddr_t, xdrproc_t,
                 caddr_t) {
    return ZQ_CLNT_CALL_CLEAR;
}

class ClntCall : public StubTest {};

TEST_F(ClntCall, AnswersOfTheWrapper) {
    const ZqStubDescriptor *d = Find("zqsignal_21");
    ASSERT_NE(d, nullptr);
    std::vector<unsigned char> result(d->resultSize), argument(d->argSize);
    auto resp = reinterpret_cast<caddr_t>(result.data());
    auto argp = reinterpret_cast<caddr_t>(argument.data());
    struct timeval ignored = {1, 0};
    Bytes reply = SampleBytes(SampleOf(d->resultRecord));

    fake_.Answer(FakeClient::Reply::Sample, reply);
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 0);
    EXPECT_EQ(fake_.timeout.tv_sec, 25);  // its own time-out, not the one given
    xdr_free(d->xres, resp);

    fake_.Answer(FakeClient::Reply::Timeout);
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 1);
    EXPECT_EQ(zq_clnt_call(nullptr, d->proc, d->xargs, argp, d->xres, resp, ignored), 2);

    static const ZqClntCallHooks refuse = {nullptr, &NoServerKey};
    ZqSetClntCallHooks(&refuse);
    int before = fake_.calls;
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 2);
    EXPECT_EQ(fake_.calls, before);
    EXPECT_TRUE(block_->encRedoKeyExchange);

    static const ZqClntCallHooks clear = {nullptr, &TravelsClear};
    ZqSetClntCallHooks(&clear);
    fake_.Answer(FakeClient::Reply::Sample, reply);
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 0);
    EXPECT_EQ(fake_.proc, d->proc);
    xdr_free(d->xres, resp);

    // A missing argument record fails to encode; nothing is dereferenced.
    ZqSetClntCallHooks(nullptr);
    fake_.encodeArguments = true;
    fake_.Answer(FakeClient::Reply::Sample, reply);
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, nullptr, d->xres, resp, ignored), 1);
    EXPECT_EQ(d->stub(nullptr, fake_.handle()), nullptr);
    const ZqStubDescriptor *clearStub = Find("zqgetencryptinfo_21");
    ASSERT_NE(clearStub, nullptr);
    EXPECT_EQ(clearStub->stub(nullptr, fake_.handle()), nullptr);

    // Success from the RPC library without the result decoded is a failed call, and the reason
    // the recovery reads is ours; a call that did decode leaves the handle's own.
    ZqSetClntCallHooks(nullptr);
    fake_.encodeArguments = false;
    fake_.Answer(FakeClient::Reply::Unread);
    ZqForgetLastCallFailure();
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 1);
    struct rpc_err err = {};
    ZqCallError(fake_.handle(), &err);
    EXPECT_EQ(err.re_status, RPC_CANTDECODERES);
    EXPECT_EQ(ZqLastCallFailure(), RPC_CANTDECODERES);
    fake_.Answer(FakeClient::Reply::Sample, reply);
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 0);
    xdr_free(d->xres, resp);
    ZqCallError(fake_.handle(), &err);
    EXPECT_EQ(err.re_status, RPC_SUCCESS) << "a handle without an error operation: none";
    ZqForgetLastCallFailure();
    EXPECT_EQ(ZqLastCallFailure(), RPC_SUCCESS);

    Unbind();
    before = fake_.calls;
    EXPECT_EQ(zq_clnt_call(fake_.handle(), d->proc, d->xargs, argp, d->xres, resp, ignored), 2);
    EXPECT_EQ(fake_.calls, before);
}

}  // namespace
}  // namespace stubtest
