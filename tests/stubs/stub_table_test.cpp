// Every generated stub, driven from its descriptor through the fake client: the number, routines
// and time-out it hands over, the slot it owns and reuses, NULL and a cleared record on failure,
// encryption for all but the three clear procedures, and the numbering of the slot blocks.
#include <set>

#include "stub_fixture.h"

namespace stubtest {
namespace {

// The first slot of each block of the stub collection, and the slot total.
struct ExpectedBlock {
    const char *name;
    int first;
    unsigned stubs;  // stubs of the version, those left out for missing records included
};
const ExpectedBlock kBlocks[] = {
    {"2", 0, 0},
    {"7", 343, 87},
    {"8", 430, 111},
    {"9", 546, 116},
    {"10", 667, 119},
    {"11", 793, 120},
    {"12", 920, 135},
    {"13", 1062, 138},
    {"14", 1207, 167},
    {"15", 1381, 181},
    {"16", 1569, 181},
    {"17", 1757, 183},
    {"18", 1947, 183},
    {"19", 2137, 183},
    {"20", 2327, 183},
    {"21", 2517, 189},
    {"socket-query", 2713, 0},
    {"notification", 2718, 0},
};
constexpr int kSlotTotal = 2734;

unsigned SkippedIn(unsigned version) {
    unsigned n = 0;
    std::string suffix = "_";
    suffix += std::to_string(version) + ":";
    for (const char *const *s = kZqStubsSkipped; *s; ++s)
        if (std::string(*s).find(suffix) != std::string::npos) ++n;
    return n;
}

TEST(StubNumbering, SlotTotalAndFirstSlotOfEachBlock) {
    EXPECT_EQ(ZQ_STUB_SLOT_TOTAL, kSlotTotal);
    ASSERT_EQ(kZqStubBlockCount, std::size(kBlocks));
    unsigned versions1419 = 0;
    for (unsigned i = 0; i < kZqStubBlockCount; ++i) {
        const ZqStubBlock &b = kZqStubBlocks[i];
        SCOPED_TRACE(b.name);
        EXPECT_STREQ(b.name, kBlocks[i].name);
        EXPECT_EQ(b.firstSlot, kBlocks[i].first);
        int end = i + 1 < kZqStubBlockCount ? kBlocks[i + 1].first : kSlotTotal;
        EXPECT_EQ(b.slots, end - b.firstSlot);
        EXPECT_EQ(b.stubs + (b.version ? SkippedIn(b.version) : 0), kBlocks[i].stubs);
        EXPECT_EQ(b.reserved, b.version == 0);
        if (b.version >= 14 && b.version <= 19) versions1419 += b.stubs;
    }
    EXPECT_EQ(versions1419, 1078u);
    // Each version block begins with its get-entry stub.
    const ZqStubDescriptor *d = nullptr;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (kZqStubDescriptors[i].proc == 1) {
            d = &kZqStubDescriptors[i];
            EXPECT_EQ(d->slot, kBlocks[d->version - 6].first) << d->name;
        }
    ASSERT_NE(d = Find("zqgetentry_13"), nullptr);
    EXPECT_EQ(d->slot, 1062);
}

// Versions 7 to 9 have every stub the table names, the administrator-extension procedures (26 to
// 31, whose records are of the least layout) included: none waits for a record.
TEST(StubNumbering, OldestVersionsLackNoRecord) {
    for (unsigned version = 7; version <= 9; ++version)
        EXPECT_EQ(SkippedIn(version), 0u) << version;
    for (const char *name :
         {"zqgetadminextension_7", "zqsetadminextension_8", "zqcreateadminextension_9",
          "zqdeleteadminextension_9", "zqgetlistadminextension_7", "zqexecuteadminextension_8"})
        EXPECT_NE(Find(name), nullptr) << name;
    EXPECT_EQ(Find("zqgetadminextension_10"), nullptr);
}

TEST(StubNumbering, EveryStubIsAFunctionOfItsOwnWithASlotOfItsOwn) {
    std::set<ZqStubProc> addresses;
    std::set<int> slots;
    std::set<std::string> names;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(addresses.insert(d.stub).second);
        EXPECT_TRUE(slots.insert(d.slot).second);
        EXPECT_TRUE(names.insert(d.name).second);
        const ZqStubBlock *block = nullptr;
        for (unsigned b = 0; b < kZqStubBlockCount; ++b)
            if (kZqStubBlocks[b].version == d.version) block = &kZqStubBlocks[b];
        ASSERT_NE(block, nullptr);
        EXPECT_GE(d.slot, block->firstSlot);
        EXPECT_LT(d.slot, block->firstSlot + block->slots);
        EXPECT_EQ(std::string(d.name).substr(std::string(d.name).rfind('_') + 1),
                  std::to_string(d.version));
        EXPECT_EQ(d.clear, d.proc >= 95 && d.proc <= 97);
        // Within a block the stubs follow the procedure numbers.
        if (i > 0 && kZqStubDescriptors[i - 1].version == d.version) {
            EXPECT_GT(d.proc, kZqStubDescriptors[i - 1].proc);
        }
    }
}

// Record pairs the protocol tables single out, checked against the generated descriptors.
TEST(StubNumbering, RecordPairsOfSingledOutStubs) {
    struct Case {
        const char *stub;
        unsigned proc;
        const char *argument;
        const char *result;
    } cases[] = {
        {"zqgetentry_9", 1, "ZqGetEntry8In", "ZqGetEntry6Out"},
        {"zqgetentry_20", 1, "ZqGetEntry12In", "ZqGetEntry12Out"},
        {"zqgetschema_20", 7, "ZqNameMask12In", "ZqGetSchema15Out"},
        {"zqgetschema_21", 7, "ZqNameMask12In", "ZqGetSchema21Out"},
        {"zqsetschema_20", 8, "ZqSetSchema15In", "ZqStatusOnly12Out"},
        {"zqgetmultipleschemas_20", 86, "ZqGetMultipleSchemas15In", "ZqGetMultipleSchemas15Out"},
        {"zqgetlistcharmenu_9", 20, "ZqGetListTimeOnly6In", "ZqGetListOfNames8Out"},
        {"zqgetfilter_10", 21, "ZqNameMask8In", "ZqGetFilter10Out"},
        {"zqdeletefilter_9", 24, "ZqNameOnly8In", "ZqStatusOnly6Out"},
        {"zqgetlistfilter_10", 25, "ZqGetListByNameAndPropsIn", "ZqGetListOfNames8Out"},
        {"zqgetlistuser_10", 46, "ZqGetListUser8In", "ZqGetListUser10Out"},
        {"zqcancel_10", 81, "ZqCancelIn", "ZqStatusOnly6Out"},
        {"zqcreateuser_9", 90, "ZqCreateUser3In", "ZqStatusList6"},
        {"zqcreateuser_21", 90, "ZqCreateUser12In", "ZqStatusList6"},
        {"zqgetencryptinfo_21", 97, "ZqGetServerInfo12In", "ZqGetServerInfo12Out"},
        {"zqsignal_10", 100, "ZqSignal9In", "ZqStatusOnly6Out"},
        {"zqexpandddmenu_8", 118, "ZqExpandMenuOnly", "ZqExpandMenuOnly"},
        {"zqbulkentry_13", 134, "ZqBulkEntry12In", "ZqBulkEntry12Out"},
        {"zqiloadzqqualifierstruct_21", 144, "ZqILoadZQQualifierStruct12In",
         "ZqILoadZQQualifierStruct12Out"},
        {"zqgetlistimage_19", 154, "ZqGetListImage19In", "ZqGetListOfNames12Out"},
        {"zqgetlistgroup_20", 33, "ZqGetListGroup12In", "ZqGetListGroup20Out"},
        {"zqgetlistgroup_19", 33, "ZqGetListGroup12In", "ZqGetListGroup15Out"},
        {"zqcreateoverlay_21", 197, "ZqCreateOverlay20In", "ZqCreateOverlay20Out"},
        {"zqgetassociation_21", 201, "ZqNameMask12In", "ZqGetAssociation21Out"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stub);
        const ZqStubDescriptor *d = Find(c.stub);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->proc, c.proc);
        EXPECT_STREQ(d->argRecord, c.argument);
        EXPECT_STREQ(d->resultRecord, c.result);
    }
    // Stubs that no version has.
    for (const char *absent :
         {"zqgetassociation_20", "zqgetadminextension_10", "zqsetgetentry_14", "zqcreateoverlay_16",
          "zqgetlistschemawithalias_7", "zqkeyexchangebegin_7", "zqcreatemultiplefields_12"})
        EXPECT_EQ(Find(absent), nullptr) << absent;
}

class EveryStub : public StubTest {
  protected:
    // A zeroed argument record: the fake client never encodes it.
    std::vector<unsigned char> argument_ = std::vector<unsigned char>(1 << 16);
};

TEST_F(EveryStub, SendsItsNumberAndRoutinesAndReusesItsSlot) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        ASSERT_LE(d.argSize, argument_.size());
        const ZqSchemaSample *sample = SampleOf(d.resultRecord);
        ASSERT_NE(sample, nullptr);
        fake_.Answer(FakeClient::Reply::Sample, SampleBytes(sample));
        fake_.resultSize = d.resultSize;
        int before = fake_.calls;

        void *first = d.stub(argument_.data(), fake_.handle());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(fake_.calls, before + 1);
        EXPECT_TRUE(fake_.guarded);
        EXPECT_EQ(fake_.proc, d.proc);
        // The routines are those of the records the stub names.
        EXPECT_EQ(fake_.xargs, d.xargs);
        EXPECT_EQ(fake_.xres, d.xres);
        EXPECT_EQ(d.xargs, SampleRoutine(d.argRecord));
        EXPECT_EQ(d.xres, SampleRoutine(d.resultRecord));
        EXPECT_EQ(d.resultSize, SampleSize(d.resultRecord));
        EXPECT_EQ(fake_.argRecord, argument_.data());
        EXPECT_EQ(fake_.timeout.tv_sec, 25);
        EXPECT_EQ(fake_.timeout.tv_usec, 0);
        ASSERT_NE(block_->slots.rpcStructPtrs, nullptr);
        EXPECT_EQ(block_->slots.rpcStructPtrCount, 3134u);
        EXPECT_EQ(block_->slots.rpcStructPtrs[d.slot], first);
        xdr_free(d.xres, static_cast<char *>(first));

        // The second call reuses the record and finds it zeroed before the reply goes in.
        memset(first, 0xA5, d.resultSize);
        void *second = d.stub(argument_.data(), fake_.handle());
        EXPECT_EQ(second, first);
        EXPECT_TRUE(fake_.resultZeroedOnEntry);
        xdr_free(d.xres, static_cast<char *>(second));
    }
}

bool AllZero(const void *p, size_t n) {
    const auto *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST_F(EveryStub, FailureGivesNullAndLeavesNothingOfTheReply) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        fake_.resultSize = d.resultSize;
        fake_.Answer(FakeClient::Reply::Timeout);
        EXPECT_EQ(d.stub(argument_.data(), fake_.handle()), nullptr);
        void *record = block_->slots.rpcStructPtrs[d.slot];
        ASSERT_NE(record, nullptr);  // the record stays in its slot for the next call
        EXPECT_TRUE(AllZero(record, d.resultSize));

        // A reply cut in the middle: what the decode allocated is freed (the sanitizer build
        // reports any leak) and the record cleared.
        fake_.Answer(FakeClient::Reply::Truncated, SampleBytes(SampleOf(d.resultRecord)));
        EXPECT_EQ(d.stub(argument_.data(), fake_.handle()), nullptr);
        EXPECT_EQ(block_->slots.rpcStructPtrs[d.slot], record);
        EXPECT_TRUE(AllZero(record, d.resultSize));
    }
}

TEST_F(EveryStub, WithoutASessionNothingIsSent) {
    Unbind();
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        EXPECT_EQ(d.stub(argument_.data(), fake_.handle()), nullptr) << d.name;
    }
    EXPECT_EQ(fake_.calls, 0);
    EXPECT_EQ(block_->slots.rpcStructPtrs, nullptr);
}

// An encryption step that sends every call it is given under the number with bit 0x8000.
struct EncryptAll {
    static int calls;
    static rpcproc_t lastProc;
    static int Send(ZQSessionControlBlock *, CLIENT *rh, rpcproc_t proc, xdrproc_t xargs,
                    caddr_t argsp, xdrproc_t xres, caddr_t resp) {
        ++calls;
        lastProc = proc;
        return ZqClearCall(rh, proc | ZQ_ENCRYPTED_PROC_BIT, xargs, argsp, xres, resp,
                           {ZQ_STUB_TIMEOUT_SECONDS, 0}) == RPC_SUCCESS
                   ? ZQ_CLNT_CALL_OK
                   : ZQ_CLNT_CALL_FAILED;
    }
};
int EncryptAll::calls = 0;
rpcproc_t EncryptAll::lastProc = 0;

TEST_F(EveryStub, EncryptedUnderBit8000ExceptTheThreeClearProcedures) {
    static const ZqClntCallHooks hooks = {nullptr, &EncryptAll::Send};
    ZqSetClntCallHooks(&hooks);
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        fake_.Answer(FakeClient::Reply::Sample, SampleBytes(SampleOf(d.resultRecord)));
        int before = EncryptAll::calls;
        void *record = d.stub(argument_.data(), fake_.handle());
        ASSERT_NE(record, nullptr);
        if (d.clear) {
            EXPECT_EQ(EncryptAll::calls, before);  // never through zq_clnt_call
            EXPECT_EQ(fake_.proc, d.proc);
        } else {
            EXPECT_EQ(EncryptAll::calls, before + 1);
            EXPECT_EQ(EncryptAll::lastProc, d.proc);  // the plain number reaches the wrapper
            EXPECT_EQ(fake_.proc, d.proc | 0x8000u);
        }
        xdr_free(d.xres, static_cast<char *>(record));
    }
}

}  // namespace
}  // namespace stubtest
