// The fake RPC client and the sample lookup of the stub tests.
#include "stub_fixture.h"

#include "zq_schema_samples.inc"

namespace stubtest {

const ZqSchemaSample *SampleOf(const std::string &record) {
    static const std::map<std::string, const ZqSchemaSample *> byName = [] {
        std::map<std::string, const ZqSchemaSample *> m;
        for (const ZqSchemaSample &s : kSchemaSamples) m.emplace(s.record, &s);  // first arm wins
        return m;
    }();
    auto it = byName.find(record);
    return it == byName.end() ? nullptr : it->second;
}

Bytes SampleBytes(const ZqSchemaSample *sample) {
    return sample ? Bytes(sample->bytes, sample->bytes + sample->length) : Bytes{};
}

xdrproc_t SampleRoutine(const std::string &record) {
    const ZqSchemaSample *s = SampleOf(record);
    return s ? s->routine : nullptr;
}

unsigned SampleSize(const std::string &record) {
    const ZqSchemaSample *s = SampleOf(record);
    return s ? s->size : 0;
}

FakeClient::FakeClient() {
    ops_.cl_call = &FakeClient::Call;
    client_.cl_ops = &ops_;
    client_.cl_private = reinterpret_cast<caddr_t>(this);
}

enum clnt_stat FakeClient::Call(CLIENT *cl, rpcproc_t proc, xdrproc_t xargs, void *argsp,
                                xdrproc_t xres, void *resp, struct timeval timeout) {
    auto *self = reinterpret_cast<FakeClient *>(cl->cl_private);
    ++self->calls;
    self->proc = proc;
    self->timeout = timeout;
    auto guard = reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord);
    self->guarded = xargs == guard && xres == guard;
    if (!self->guarded) return RPC_CANTDECODERES;
    auto *args = static_cast<ZqGuardedRecord *>(argsp);
    auto *result = static_cast<ZqGuardedRecord *>(resp);
    self->xargs = args->proc;
    self->argRecord = args->record;
    self->xres = result->proc;
    const auto *bytes = static_cast<const unsigned char *>(result->record);
    self->resultZeroedOnEntry = true;
    for (size_t i = 0; i < self->resultSize; ++i)
        if (bytes[i] != 0) self->resultZeroedOnEntry = false;

    if (self->encodeArguments) {
        std::vector<char> buffer(1 << 16);
        XDR out;
        xdrmem_create(&out, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
        bool_t encoded = xargs(&out, argsp);
        xdr_destroy(&out);
        if (!encoded) return RPC_CANTENCODEARGS;
    }
    if (self->reply_ == Reply::Timeout) return RPC_TIMEDOUT;
    if (self->reply_ == Reply::Unread) return RPC_SUCCESS;
    Bytes reply = self->bytes_;
    if (self->reply_ == Reply::Truncated) reply.resize(reply.size() / 2 & ~size_t{3});
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(reply.data()), static_cast<u_int>(reply.size()),
                  XDR_DECODE);
    bool_t ok = xres(&xdrs, resp);
    xdr_destroy(&xdrs);
    return ok ? RPC_SUCCESS : RPC_CANTDECODERES;
}

}  // namespace stubtest
