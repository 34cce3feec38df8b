// The status lookup: for a decoded sample result of every stub of every version, the list it
// finds is a status list of that very record; the singled-out records answer their own member;
// a stub is known to the lookup of its own version only.
#include <algorithm>

#include "stub_fixture.h"

namespace stubtest {
namespace {

using Lookup = ZQStatusList *(*)(ZqStubProc, char *);
const Lookup kLookups[] = {ZQGetStatus7,  ZQGetStatus8,  ZQGetStatus9,  ZQGetStatus10,
                           ZQGetStatus11, ZQGetStatus12, ZQGetStatus13, ZQGetStatus14,
                           ZQGetStatus15, ZQGetStatus16, ZQGetStatus17, ZQGetStatus18,
                           ZQGetStatus19, ZQGetStatus20, ZQGetStatus21};

// The stubs whose result carries no status list laid out as the caller's: the envelope of
// encrypted calls, and the begin-transaction result of versions 14 to 17, whose list is the
// oldest layout (no appended text).
bool AnswersNull(const std::string &name) {
    return name.rfind("zqencryptrpc_", 0) == 0 || name == "zqbegintransaction_14" ||
           name == "zqbegintransaction_15" || name == "zqbegintransaction_16" ||
           name == "zqbegintransaction_17";
}

class StatusLookup : public StubTest {};

TEST_F(StatusLookup, FindsTheStatusListOfEveryDecodedSampleResult) {
    std::vector<unsigned char> argument(1 << 16);
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        const ZqSchemaSample *sample = SampleOf(d.resultRecord);
        Bytes bytes = SampleBytes(sample);
        fake_.Answer(FakeClient::Reply::Sample, bytes);
        char *record = static_cast<char *>(d.stub(argument.data(), fake_.handle()));
        ASSERT_NE(record, nullptr);

        ZQStatusList *found = ZQGetStatus(d.stub, record);
        EXPECT_EQ(found == nullptr, AnswersNull(d.name));
        if (found != nullptr) {
            // It lies inside the record and is a decoded list of the sample: encoded again it
            // gives bytes that stand in the reply at a word boundary.
            auto *at = reinterpret_cast<char *>(found);
            EXPECT_GE(at, record);
            EXPECT_LE(at + sizeof(ZQStatusList), record + d.resultSize);
            EXPECT_EQ(found->numItems, 2u);
            Bytes list;
            ASSERT_TRUE(
                wiretest::Encode(reinterpret_cast<xdrproc_t>(xdr_ZqStatusList6), found, &list));
            bool inReply = false;
            for (size_t off = 0; !inReply && off + list.size() <= bytes.size(); off += 4)
                inReply = std::equal(list.begin(), list.end(), bytes.begin() + off);
            EXPECT_TRUE(inReply);
        }
        // Only the lookup of the stub's own version knows it; no record, no answer.
        for (unsigned v = 7; v <= 21; ++v)
            EXPECT_EQ(kLookups[v - 7](d.stub, record), v == d.version ? found : nullptr) << v;
        EXPECT_EQ(ZQGetStatus(d.stub, nullptr), nullptr);
        xdr_free(d.xres, record);
    }
}

template <class T>
ZQStatusList *Lookup_(ZqStubProc stub, T *record) {
    return ZQGetStatus(stub, reinterpret_cast<char *>(record));
}
#define STUB(name) reinterpret_cast<ZqStubProc>(name)

TEST(StatusLookupRecords, SingledOutRecordsAnswerTheirOwnMember) {
    ZqGetEntry12Out entry{};
    EXPECT_EQ(Lookup_(STUB(zqgetentry_21), &entry), (ZQStatusList *)&entry.status);
    ZqStatusList6 bare{};
    EXPECT_EQ(Lookup_(STUB(zqcreategroup_21), &bare), (ZQStatusList *)&bare);
    EXPECT_EQ(Lookup_(STUB(zqdeleteuser_7), &bare), (ZQStatusList *)&bare);

    // The set part's status, also when only the get part holds messages.
    ZqStatusStruct6 item{2, 8914, nullptr, nullptr};
    ZqSetGetEntry15Out setGet{};
    setGet.geStatus.ZqStatusList6_len = 1;
    setGet.geStatus.ZqStatusList6_val = &item;
    EXPECT_EQ(Lookup_(STUB(zqsetgetentry_21), &setGet), (ZQStatusList *)&setGet.seStatus);

    // Members that follow the status list are not taken for it.
    ZqGetFilter14Out filter{};
    EXPECT_EQ(Lookup_(STUB(zqgetfilter_14), &filter), (ZQStatusList *)&filter.status);
    ZqBulkEntry12Out bulk{};
    EXPECT_EQ(Lookup_(STUB(zqbulkentry_12), &bulk), (ZQStatusList *)&bulk.status);
    ZqSetMultipleFields13Out fields{};
    EXPECT_EQ(Lookup_(STUB(zqsetmultiplefields_21), &fields), (ZQStatusList *)&fields.status);

    // Each version's record, each its own place.
    ZqGetSchema15Out schema15{};
    ZqGetSchema21Out schema21{};
    EXPECT_EQ(Lookup_(STUB(zqgetschema_15), &schema15), (ZQStatusList *)&schema15.status);
    EXPECT_EQ(Lookup_(STUB(zqgetschema_21), &schema21), (ZQStatusList *)&schema21.status);

    ZqEncryptRPCSvrToCnt envelope{};
    EXPECT_EQ(Lookup_(STUB(zqencryptrpc_21), &envelope), nullptr);

    // Procedures whose lists went unanswered before: every list of the caller's layout is found.
    ZqGetEntryStatistics11Out stats11{};
    EXPECT_EQ(Lookup_(STUB(zqgetentrystatistics_11), &stats11), (ZQStatusList *)&stats11.status);
    ZqStatusOnly12Out only{};
    EXPECT_EQ(Lookup_(STUB(zqcreatetask_21), &only), (ZQStatusList *)&only.status);
    ZqBeginTransaction18Out begin18{};
    EXPECT_EQ(Lookup_(STUB(zqbegintransaction_18), &begin18), (ZQStatusList *)&begin18.status);
}

void *NotAStub(void *, CLIENT *) {
    return nullptr;
}

TEST(StatusLookupRecords, AVersionNineStubIsAnsweredByItsOwnVersionAlone) {
    ZqStatusOnly6Out only{};
    auto *record = reinterpret_cast<char *>(&only);
    for (unsigned v = 10; v <= 21; ++v)
        EXPECT_EQ(kLookups[v - 7](STUB(zqsetentry_9), record), nullptr) << v;
    EXPECT_EQ(ZQGetStatus9(STUB(zqsetentry_9), record), (ZQStatusList *)&only.status);
    EXPECT_EQ(ZQGetStatus(STUB(zqsetentry_9), record), (ZQStatusList *)&only.status);
    EXPECT_EQ(ZQGetStatus(STUB(NotAStub), record), nullptr);
    EXPECT_EQ(ZQGetStatus(nullptr, record), nullptr);
}

}  // namespace
}  // namespace stubtest
