// The outcome matrix of the version mappers: every procedure of the stub table, handed in with
// its newest stub and the schema's sample of its newest argument record, is run through the
// library's argument mappers for every older server version that has mappers. The call either
// reaches the server with the stub of that version (or the stub its outcome row names) and a
// record that encodes with that stub's routine, or is refused with its row's message. The result
// sample of the stub that went out is then run up through the response mappers and must come
// back with the newest stub and encode in the newest result form. Every record passes the
// sanitizers; what the steps built is released through the session's buffers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "base/record_alloc.h"
#include "core/session.h"
#include "mapper_outcomes.h"
#include "mapper_session.h"
#include "versions/hop_engine.h"
#include "zq_schema_samples.inc"

namespace mapmatrix {
namespace {

const Outcome kOutcomes[] = {
#include "mapper_outcomes_hi.inc"
#if __has_include("mapper_outcomes_lo.inc")
#include "mapper_outcomes_lo.inc"
#endif
};

const ZqSchemaSample *SampleOf(const std::string &record) {
    static const std::map<std::string, const ZqSchemaSample *> byName = [] {
        std::map<std::string, const ZqSchemaSample *> m;
        for (const ZqSchemaSample &s : kSchemaSamples) m.emplace(s.record, &s);  // first arm wins
        return m;
    }();
    auto it = byName.find(record);
    return it == byName.end() ? nullptr : it->second;
}

// A record decoded from its sample with the plain routine, released with it.
class SampleRecord {
  public:
    explicit SampleRecord(const char *record) : sample_(SampleOf(record)) {
        if (sample_ == nullptr) return;
        data_ = calloc(1, sample_->size);
        XDR xdrs;
        xdrmem_create(&xdrs, reinterpret_cast<char *>(const_cast<unsigned char *>(sample_->bytes)),
                      sample_->length, XDR_DECODE);
        ok_ = sample_->plain(&xdrs, data_, 0) != FALSE;
        xdr_destroy(&xdrs);
    }
    ~SampleRecord() {
        if (data_ && owned_) xdr_free(sample_->plain, static_cast<char *>(data_));
        free(data_);
    }
    SampleRecord(const SampleRecord &) = delete;
    SampleRecord &operator=(const SampleRecord &) = delete;
    bool ok() const { return ok_; }
    // The record's storage went elsewhere: only the record itself is released.
    void Forget() { owned_ = false; }
    void *data() const { return data_; }

  private:
    const ZqSchemaSample *sample_;
    void *data_ = nullptr;
    bool ok_ = false;
    bool owned_ = true;
};

// Whether the record encodes with the library's routine of the named record form (the one its
// stub sends or its result would be read by).
bool Encodes(const char *record, void *data) {
    const ZqSchemaSample *s = SampleOf(record);
    if (s == nullptr) return false;
    std::vector<char> buffer(1 << 22);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = s->routine(&xdrs, data, 0) != FALSE;
    xdr_destroy(&xdrs);
    return ok;
}

// A qualifier as a caller or server builds one: the samples' qualifiers are of the first arm
// (an and) without operands, which the qualifier copies of the older steps refuse (233).
void NoQualifier(ZqQualifierStruct8 *q) {
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqQualifierStruct8),
             reinterpret_cast<char *>(q));
    memset(q, 0, sizeof *q);
}

// A form definition as the older steps carry it: the samples' compound forms are joins without
// join qualifiers, which the form converters below version 12 refuse (233); a regular form.
template <typename S>
void RegularForm(S *schema, xdrproc_t plain) {
    xdr_free(plain, reinterpret_cast<char *>(schema));
    memset(schema, 0, sizeof *schema);
    schema->schemaType = 1;
}
template <typename L, typename S>
void RegularForms(L *list, S *elements, u_int count, xdrproc_t plain) {
    (void)list;
    for (u_int i = 0; i < count; ++i) RegularForm(&elements[i], plain);
}
#define ZQ_REGULAR(record, member, type)              \
    RegularForm(&static_cast<record *>(data)->member, \
                reinterpret_cast<xdrproc_t>(zqplain_xdr_##type))
#define ZQ_REGULAR_LIST(record, member, list, type)              \
    RegularForms(&static_cast<record *>(data)->member,           \
                 static_cast<record *>(data)->member.list##_val, \
                 static_cast<record *>(data)->member.list##_len, \
                 reinterpret_cast<xdrproc_t>(zqplain_xdr_##type))

void RegularFormsBelow12(const std::string &record, unsigned version, void *data) {
    if (version >= 12) return;
    if (record == "ZqCreateSchema21In") ZQ_REGULAR(ZqCreateSchema21In, schema, ZqCompoundSchema12);
    if (record == "ZqSetSchema21In") ZQ_REGULAR(ZqSetSchema21In, schema, ZqCompoundSchema12);
    if (record == "ZqGetMultipleExtFieldCandidates12In")
        ZQ_REGULAR(ZqGetMultipleExtFieldCandidates12In, schema, ZqCompoundSchema12);
    if (record == "ZqGetSchema11Out") ZQ_REGULAR(ZqGetSchema11Out, schema, ZqCompoundSchema8);
    if (record == "ZqGetSchema10Out") ZQ_REGULAR(ZqGetSchema10Out, schema, ZqCompoundSchema8);
    if (record == "ZqGetSchema8Out") ZQ_REGULAR(ZqGetSchema8Out, schema, ZqCompoundSchema8);
    if (record == "ZqGetSchema7Out") ZQ_REGULAR(ZqGetSchema7Out, schema, ZqCompoundSchema);
    if (record == "ZqGetMultipleSchemasOut")
        ZQ_REGULAR_LIST(ZqGetMultipleSchemasOut, schemaList, ZqCompoundSchemaList8,
                        ZqCompoundSchema8);
    if (record == "ZqGetMultipleSchemas11Out")
        ZQ_REGULAR_LIST(ZqGetMultipleSchemas11Out, schemaList, ZqCompoundSchemaList8,
                        ZqCompoundSchema8);
    if (record == "ZqGetMultipleSchemas10Out")
        ZQ_REGULAR_LIST(ZqGetMultipleSchemas10Out, schemaList, ZqCompoundSchemaList8,
                        ZqCompoundSchema8);
    if (record == "ZqGetListExtSchemaCandidates11Out")
        ZQ_REGULAR_LIST(ZqGetListExtSchemaCandidates11Out, schema, ZqCompoundSchemaList8,
                        ZqCompoundSchema8);
    if (record == "ZqGetListExtSchemaCandidatesOut")
        ZQ_REGULAR_LIST(ZqGetListExtSchemaCandidatesOut, schema, ZqCompoundSchemaList8,
                        ZqCompoundSchema8);
}
#undef ZQ_REGULAR
#undef ZQ_REGULAR_LIST

// What the API calls build: the multi-form query carries no grouping to a server before 17, nor
// a merge its query and multiple-match option before 18 (the call or the step refuses them).
void AsTheCallBuildsIt(const std::string &record, unsigned version, void *data) {
    RegularFormsBelow12(record, version, data);
    if (record == "ZqGetListEntryWithMultiSchemaFields17In" && version < 17) {
        auto *r = static_cast<ZqGetListEntryWithMultiSchemaFields17In *>(data);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqMultiSchemaFieldIdList17),
                 reinterpret_cast<char *>(&r->groupBy));
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqMultiSchemaFuncQualifierStruct),
                 reinterpret_cast<char *>(&r->having));
        memset(&r->groupBy, 0, sizeof r->groupBy);
        memset(&r->having, 0, sizeof r->having);
    } else if (record == "ZqMergeEntry18In" && version < 18) {
        auto *r = static_cast<ZqMergeEntry18In *>(data);
        NoQualifier(&r->query);
        r->multiMatchOption = 0;
    } else if (record == "ZqExpandQueryMenu18In" && version < 10) {
        // The menu's query is rebuilt for servers before 10.
        NoQualifier(&static_cast<ZqExpandQueryMenu18In *>(data)->queryMenu.qualifier);
    } else if (record == "ZqCreateSchema21In") {
        NoQualifier(&static_cast<ZqCreateSchema21In *>(data)->auditInfo.query);
    } else if (record == "ZqSetSchema21In") {
        NoQualifier(&static_cast<ZqSetSchema21In *>(data)->auditInfo.query);
    } else if (record == "ZqGetSchema12Out") {
        NoQualifier(&static_cast<ZqGetSchema12Out *>(data)->auditInfo.query);
    } else if (record == "ZqGetMultipleSchemas12Out") {
        ZqAuditInfoList &list = static_cast<ZqGetMultipleSchemas12Out *>(data)->auditInfoList;
        for (u_int i = 0; i < list.ZqAuditInfoList_len; ++i)
            NoQualifier(&list.ZqAuditInfoList_val[i].query);
    }
}

struct Procedure {
    std::string name;
    unsigned oldest = 99, newest = 0;
};

std::map<std::string, Procedure> Procedures() {
    std::map<std::string, Procedure> all;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        char name[64];
        if (!zqhop::ProcedureName(&kZqStubDescriptors[i], name, sizeof name)) continue;
        Procedure &p = all[name];
        p.name = name;
        p.oldest = std::min(p.oldest, kZqStubDescriptors[i].version);
        p.newest = std::max(p.newest, kZqStubDescriptors[i].version);
    }
    return all;
}

// The client's stand-in for the list of forms with aliases at version 7 (no stub of the table).
extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);

ZqStubProc StubNamed(const char *name) {
    if (strcmp(name, "zqgetlistschemawithalias_7") == 0) return zqgetlistschemawithalias_7;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (strcmp(kZqStubDescriptors[i].name, name) == 0) return kZqStubDescriptors[i].stub;
    return nullptr;
}

const Outcome *RowOf(const std::string &procedure, unsigned version) {
    for (const Outcome &o : kOutcomes)
        if (procedure == o.procedure && version >= o.from && version <= o.to) return &o;
    return nullptr;
}

class MapperMatrix : public vt::MapperSession {};

TEST_F(MapperMatrix, OutcomeRowsNameProceduresOfTheStubTable) {
    std::map<std::string, Procedure> all = Procedures();
    for (const Outcome &o : kOutcomes) {
        EXPECT_TRUE(all.count(o.procedure)) << o.procedure;
        EXPECT_LE(o.from, o.to) << o.procedure;
        if (o.stub) {
            EXPECT_NE(StubNamed(o.stub), nullptr) << o.stub;
        }
    }
}

TEST_F(MapperMatrix, EveryProcedureAtEveryVersionReachesTheServerOrIsRefused) {
    const ZqMapperTable &table = ZqVersionMappers;
    int cases = 0, refused = 0, reached = 0, unchanged = 0;
    for (const auto &[name, p] : Procedures()) {
        const ZqStubProc newest = zqhop::StubAt(name.c_str(), p.newest);
        const ZqStubDescriptor *top = zqhop::DescriptorOf(newest);
        ASSERT_NE(top, nullptr) << name;
        for (unsigned v = ZQ_MAPPED_VERSION_OLDEST; v < p.newest; ++v) {
            bool mapped = true;
            for (unsigned s = v; s < p.newest; ++s)
                mapped = mapped && table.argumentToVersion[s - ZQ_MAPPED_VERSION_OLDEST] &&
                         table.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST];
            if (!mapped) continue;
            SCOPED_TRACE(name + " at version " + std::to_string(v));
            ++cases;
            SampleRecord argument(top->argRecord);
            ASSERT_TRUE(argument.ok()) << "no sample of " << top->argRecord;
            AsTheCallBuildsIt(top->argRecord, v, argument.data());

            ZqStubProc stub = newest;
            void *record = argument.data();
            block_->zqDummy.dummy = 0;
            for (unsigned s = ZQ_MAPPED_VERSION_NEWEST; s >= v; --s)
                record = table.argumentToVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, record);

            const Outcome *row = RowOf(name, v);
            if (row && row->message) {
                ++refused;
                EXPECT_EQ(stub, table.refusedStub);
                EXPECT_EQ(block_->zqDummy.dummy, row->message);
                // The refusal passes every response mapper unchanged.
                void *result = record;
                for (unsigned s = v; s <= ZQ_MAPPED_VERSION_NEWEST; ++s)
                    result = table.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, result);
                EXPECT_EQ(stub, table.refusedStub);
                EXPECT_EQ(result, record);
                continue;
            }
            EXPECT_NE(stub, table.refusedStub) << "refused with " << block_->zqDummy.dummy;
            if (stub == table.refusedStub) continue;
            ZqStubProc expected = row && row->stub
                                      ? StubNamed(row->stub)
                                      : zqhop::StubAt(name.c_str(), std::max(v, p.oldest));
            EXPECT_EQ(stub, expected);
            const ZqStubDescriptor *sent = zqhop::DescriptorOf(stub);
            if (sent == nullptr) continue;  // a stand-in of the client
            EXPECT_TRUE(Encodes(sent->argRecord, record)) << "in the form of " << sent->argRecord;
            ZqMapperCleanParmIn(stub, record);
            if (sent->version != v) {
                ++unchanged;  // the server lacks the procedure and refuses it
                continue;
            }
            ++reached;

            SampleRecord answer(sent->resultRecord);
            ASSERT_TRUE(answer.ok()) << "no sample of " << sent->resultRecord;
            AsTheCallBuildsIt(sent->resultRecord, v, answer.data());
            void *result = answer.data();
            for (unsigned s = v; s <= ZQ_MAPPED_VERSION_NEWEST && result; ++s) {
                if (s == 10 && block_->responseFromVersion9) continue;
                result = table.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, result);
            }
            ASSERT_NE(result, nullptr);
            if (block_->responseFromVersion9) {
                // The list with fields from version 9: its layout kept, under the version-10 stub,
                // for the call to read.
                block_->responseFromVersion9 = FALSE;
                EXPECT_EQ(stub, zqhop::StubAt(name.c_str(), 10));
                ZqMapperReleaseSlots(&block_->mapperSlots);
                continue;
            }
            EXPECT_EQ(stub, newest) << "refused with " << block_->zqDummy.dummy;
            if (stub == newest) {
                EXPECT_TRUE(Encodes(top->resultRecord, result));
                // The caller takes the whole result; what the reply still holds apart from it is
                // what the steps left behind (LeakSanitizer reports it).
                xdr_free(SampleOf(top->resultRecord)->plain, static_cast<char *>(result));
                answer.Forget();
            }
            ZqMapperReleaseSlots(&block_->mapperSlots);
        }
    }
    RecordProperty("cases", cases);
    RecordProperty("reached", reached);
    RecordProperty("refused", refused);
    RecordProperty("unchanged", unchanged);
    EXPECT_GT(reached, 0);
}

// Every allocation of the mapping made to fail in turn, at every mapped version: the argument
// chain and the result chain each end in a refusal with a message (never a call that goes on as if
// nothing had failed), and nothing leaks or is released twice (the sanitizers hold it). The next
// run of the same chain succeeds.
TEST_F(MapperMatrix, AnAllocationThatFailsAnywhereEndsTheChainWithItsMessage) {
    const ZqMapperTable &table = ZqVersionMappers;
    int walked = 0;
    for (const auto &[name, p] : Procedures()) {
        const ZqStubProc newest = zqhop::StubAt(name.c_str(), p.newest);
        const ZqStubDescriptor *top = zqhop::DescriptorOf(newest);
        for (unsigned v = std::max(ZQ_MAPPED_VERSION_OLDEST, p.oldest); v < p.newest; ++v) {
            bool mapped = true;
            for (unsigned s = v; s < p.newest; ++s)
                mapped = mapped && table.argumentToVersion[s - ZQ_MAPPED_VERSION_OLDEST] &&
                         table.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST];
            const Outcome *row = RowOf(name, v);
            if (!mapped || (row && row->message)) continue;
            SCOPED_TRACE(name + " at version " + std::to_string(v));
            for (int side = 0; side < 2; ++side) {
                for (int n = 1;; ++n) {
                    SampleRecord argument(top->argRecord);
                    AsTheCallBuildsIt(top->argRecord, v, argument.data());
                    ZqStubProc stub = newest;
                    void *record = argument.data();
                    block_->zqDummy.dummy = 0;
                    if (side == 0) ZqRecordFailAllocation(n);
                    for (unsigned s = ZQ_MAPPED_VERSION_NEWEST; s >= v; --s)
                        record =
                            table.argumentToVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, record);
                    bool fired = side == 0 && ZqRecordFailureFired();
                    ZqRecordFailAllocation(0);
                    if (fired) {
                        ++walked;
                        EXPECT_EQ(stub, table.refusedStub) << "allocation " << n;
                        EXPECT_NE(block_->zqDummy.dummy, 0);
                        ZqMapperReleaseSlots(&block_->mapperSlots);
                        continue;
                    }
                    const ZqStubDescriptor *sent = zqhop::DescriptorOf(stub);
                    ZqMapperCleanParmIn(stub, record);
                    if (side == 0 || sent == nullptr || sent->version != v) {
                        ZqMapperReleaseSlots(&block_->mapperSlots);
                        break;
                    }
                    SampleRecord answer(sent->resultRecord);
                    AsTheCallBuildsIt(sent->resultRecord, v, answer.data());
                    void *result = answer.data();
                    ZqRecordFailAllocation(n);
                    for (unsigned s = v; s <= ZQ_MAPPED_VERSION_NEWEST && result; ++s) {
                        if (s == 10 && block_->responseFromVersion9) continue;
                        result =
                            table.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, result);
                    }
                    block_->responseFromVersion9 = FALSE;
                    fired = ZqRecordFailureFired();
                    ZqRecordFailAllocation(0);
                    if (fired) {
                        ++walked;
                        EXPECT_EQ(stub, table.refusedStub) << "allocation " << n;
                        EXPECT_NE(block_->zqDummy.dummy, 0);
                    } else if (stub == newest) {
                        xdr_free(SampleOf(top->resultRecord)->plain, static_cast<char *>(result));
                        answer.Forget();
                    }
                    ZqMapperReleaseSlots(&block_->mapperSlots);
                    if (!fired) break;
                }
            }
        }
    }
    RecordProperty("failures", walked);
    EXPECT_GT(walked, 0);
}

}  // namespace
}  // namespace mapmatrix
