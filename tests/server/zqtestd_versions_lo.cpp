// zqtestd's entry calls at protocol versions 7 to 11: the server keeps no entries there; each
// call's decoded argument is logged (as for the canned answers) and answered with the schema's
// sample of the version's result record, so that a test sees the records an older server
// receives and what the library makes of its answers.
#include "zq_schema_samples.inc"
#include "zqtestd_serve.h"

namespace {

using namespace zqtestd;

const ZqSchemaSample *SampleNamed(const char *record, size_t length) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strlen(s.record) == length && strncmp(s.record, record, length) == 0) return &s;
    return nullptr;
}

const Procedure *RowOf(int number);

// The argument logged, the answer the sample of the result record with the call's own messages
// (none but those the faults inject) in place of the sample's.
template <typename Out>
bool ServeSample(void *a, void *r, Call &call) {
    const Procedure *p = RowOf(call.proc);
    if (p == nullptr) return false;
    LogArgument(call, p->argProc, a);
    const char *slash = strchr(p->records, '/');
    const ZqSchemaSample *s = slash ? SampleNamed(slash + 1, strlen(slash + 1)) : nullptr;
    if (s == nullptr || s->size != p->resSize) return false;
    std::vector<char> bytes(s->bytes, s->bytes + s->length);
    if (!Decode(p->resProc, bytes, r)) return false;
    auto *out = static_cast<Out *>(r);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqStatusList6),
             reinterpret_cast<char *>(&out->status));
    memset(&out->status, 0, sizeof out->status);
    SetStatus(&out->status, {}, call);
    return true;
}

// clang-format off
#define ZQ_LO(number, from, to, In, Out, control) \
    {ZQ_PROC(number, from, to, false, In, Out), ServeSample<Out>, control}
// clang-format on

const Procedure kOldEntryProcedures[] = {
    ZQ_LO(1, 7, 7, ZqGetEntry6In, ZqGetEntry6Out, kC6),
    ZQ_LO(1, 8, 10, ZqGetEntry8In, ZqGetEntry6Out, kC6),
    ZQ_LO(1, 11, 11, ZqGetEntry11In, ZqGetEntry11Out, kC11),
    ZQ_LO(2, 7, 7, ZqSetEntry6In, ZqStatusOnly6Out, kC6),
    ZQ_LO(2, 8, 10, ZqSetEntry8In, ZqStatusOnly6Out, kC6),
    ZQ_LO(2, 11, 11, ZqSetEntry11In, ZqStatusOnly11Out, kC11),
    ZQ_LO(3, 7, 7, ZqCreateEntry6In, ZqCreateEntry6Out, kC6),
    ZQ_LO(3, 8, 10, ZqCreateEntry8In, ZqCreateEntry6Out, kC6),
    ZQ_LO(3, 11, 11, ZqCreateEntry11In, ZqCreateEntry11Out, kC11),
    ZQ_LO(4, 7, 7, ZqDeleteEntry6In, ZqStatusOnly6Out, kC6),
    ZQ_LO(4, 8, 10, ZqDeleteEntry8In, ZqStatusOnly6Out, kC6),
    ZQ_LO(4, 11, 11, ZqDeleteEntry11In, ZqStatusOnly11Out, kC11),
    ZQ_LO(5, 7, 7, ZqGetListEntry6In, ZqGetListEntry6Out, kC6),
    ZQ_LO(5, 8, 9, ZqGetListEntry8In, ZqGetListEntry8Out, kC6),
    ZQ_LO(5, 10, 10, ZqGetListEntry10In, ZqGetListEntry8Out, kC6),
    ZQ_LO(5, 11, 11, ZqGetListEntry11In, ZqGetListEntry11Out, kC11),
    ZQ_LO(6, 7, 7, ZqGetEntryStatistics6In, ZqGetEntryStatistics6Out, kC6),
    ZQ_LO(6, 8, 10, ZqGetEntryStatistics8In, ZqGetEntryStatistics6Out, kC6),
    ZQ_LO(6, 11, 11, ZqGetEntryStatistics11In, ZqGetEntryStatistics11Out, kC11),
    ZQ_LO(37, 7, 7, ZqMergeEntry6In, ZqCreateEntry6Out, kC6),
    ZQ_LO(37, 8, 10, ZqMergeEntry8In, ZqCreateEntry6Out, kC6),
    ZQ_LO(37, 11, 11, ZqMergeEntry11In, ZqCreateEntry11Out, kC11),
    ZQ_LO(67, 7, 7, ZqGetMultipleEntries6In, ZqGetMultipleEntries6Out, kC6),
    ZQ_LO(67, 8, 10, ZqGetMultipleEntries8In, ZqGetMultipleEntries6Out, kC6),
    ZQ_LO(73, 7, 7, ZqGetListEntry6In, ZqGetListEntryWithFields6Out, kC6),
    ZQ_LO(73, 8, 9, ZqGetListEntry8In, ZqGetListEntryWithFields6Out, kC6),
    ZQ_LO(73, 10, 10, ZqGetListEntry10In, ZqStatusBuffer6Out, kC6),
    ZQ_LO(73, 11, 11, ZqGetListEntry11In, ZqStatusBuffer11Out, kC11),
    ZQ_LO(67, 11, 11, ZqGetMultipleEntries11In, ZqGetMultipleEntries11Out, kC11),
};

const Procedure *RowOf(int number) {
    for (const Procedure &p : kOldEntryProcedures)
        if (p.number == number && gServer.opt.version >= p.minVersion &&
            gServer.opt.version <= p.maxVersion)
            return &p;
    return nullptr;
}

}  // namespace

ZQTESTD_SERVES(kOldEntryProcedures);
