// The deep copies, one table over the populated samples of every record they copy: the copy
// encodes to the sample's very bytes, owns all it points to (the source freed first, the copy
// still encodes), and under every allocation failure leaves nothing and the source unchanged.
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "records/deep_chain.h"
#include "versions_fixture.h"
#include "wire/value_union.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

using Copy = int (*)(void *, const void *);

template <class T, int (*F)(T *, const T *)>
int Erase(void *dst, const void *src) {
    return F(static_cast<T *>(dst), static_cast<const T *>(src));
}

#define ROW(rec, fn) \
    { #rec, &Erase < rec, fn> }

struct Row {
    const char *record;
    Copy copy;
};

const Row kCopies[] = {
    ROW(ZqValueStruct, CopyZqValueStruct),
    ROW(ZqValueList, CopyZqValueList),
    ROW(ZqPropStruct, CopyZqPropStruct),
    ROW(ZqPropList, CopyZqPropList),
    ROW(ZqStatusStruct, CopyZqStatusStruct),
    ROW(ZqMessageStruct, CopyZqMessageStruct),
    ROW(ZqDDEStruct, CopyZqDDEStruct),
    ROW(ZqAssignSQLStruct, CopyZqAssignSQLStruct),
    ROW(ZqSQLStruct6, CopyZqSQLStruct6),
    ROW(ZqCharMenuFileStruct, CopyZqCharMenuFileStruct),
    ROW(ZqDecimalLimitsStruct6, CopyZqDecimalLimitsStruct6),
    ROW(ZqCurrencyDetailList, CopyZqCurrencyDetailList),
    ROW(ZqCurrencyLimitsStruct, CopyZqCurrencyLimitsStruct),
    ROW(ZqNameList8, CopyZqNameList8),
    ROW(ZqNameList, CopyZqNameList),
    ROW(ZqEnumItemList, CopyZqEnumItemList),
    ROW(ZqEnumLimitsStruct, CopyZqEnumLimitsStruct),
    ROW(ZqQualifierStruct8, CopyZqQualifierStruct8),
    ROW(ZqQualifierList8, CopyZqQualifierList8),
    ROW(ZqRelOpStruct8, CopyZqRelOpStruct8),
    ROW(ZqArithOpStruct8, CopyZqArithOpStruct8),
    ROW(ZqFieldValueOrArithStruct8, CopyZqFieldValueOrArithStruct8),
    ROW(ZqAssignStruct8, CopyZqAssignStruct8),
    ROW(ZqAssignList8, CopyZqAssignList8),
    ROW(ZqAssignFieldStruct8, CopyZqAssignFieldStruct8),
    ROW(ZqArithOpAssignStruct8, CopyZqArithOpAssignStruct8),
    ROW(ZqFunctionAssignStruct8, CopyZqFunctionAssignStruct8),
    ROW(ZqAssignFilterApiStruct, CopyZqAssignFilterApiStruct),
    ROW(ZqFieldAssignList8, CopyZqFieldAssignList8),
    ROW(ZqSetFieldsActionStruct, CopyZqActiveLinkActionSetFields),
    ROW(ZqPushFieldsActionStruct, CopyZqPushFieldsActionStruct),
    ROW(ZqPushFieldsList8, CopyZqPushFieldsList8),
    ROW(ZqPushFieldsStruct8, CopyZqPushFieldsStruct8),
    ROW(ZqActiveLinkMacroStruct8, CopyZqActiveLinkActionMacroStruct8),
    ROW(ZqMacroParmList8, CopyZqMacroParmList8),
    ROW(ZqFieldCharacteristics10, CopyZqFieldCharacteristics10),
    ROW(ZqOpenDlgStruct8, CopyZqOpenDlgStruct8),
    ROW(ZqSortList, CopyZqSortList),
    ROW(ZqCallGuideStruct10, CopyZqCallGuideStruct10),
    ROW(ZqCOMValueDetail6, CopyZqCOMValueDetail6),
    ROW(ZqCOMValueStruct6, CopyZqCOMValueStruct6),
    ROW(ZqCOMMethodParmStruct6, CopyZqCOMMethodParmStruct6),
    ROW(ZqCOMMethodParmList6, CopyZqCOMMethodParmList6),
    ROW(ZqCOMMethodStruct6, CopyZqCOMMethodStruct6),
    ROW(ZqCOMMethodList6, CopyZqCOMMethodList6),
    ROW(ZqAutomationStruct6, CopyZqAutomationStruct6),
    ROW(ZqDisplayInstanceStruct, CopyZqDisplayInstanceStruct),
    ROW(ZqDisplayInstanceList, CopyZqDisplayInstanceList),
};

// The codes a failed allocation may give: 154 where the old routines report it, else 300.
std::initializer_list<int> NoMemoryCodes(const std::string &record) {
    static const std::initializer_list<int> legacy = {ZQ_CONV_NO_MEMORY_LEGACY};
    static const std::initializer_list<int> plain = {ZQ_CONV_NO_MEMORY};
    static const std::initializer_list<int> both = {ZQ_CONV_NO_MEMORY, ZQ_CONV_NO_MEMORY_LEGACY};
    if (record == "ZqFieldAssignList8" || record == "ZqMacroParmList8" ||
        record == "ZqActiveLinkMacroStruct8")
        return legacy;
    // Records holding field-assign lists pass the lists' 154 on.
    if (record.find("SetFields") != std::string::npos || record == "ZqOpenDlgStruct8" ||
        record == "ZqCallGuideStruct10")
        return both;
    return plain;
}

// The records that reach a qualifier, where an operator without its operand is refused (233).
bool Refusable(const std::string &record) {
    static const char *const kWithQualifiers[] = {
        "Qualifier",  "RelOp",     "ArithOp",    "FieldValueOrArith", "Assign",
        "EnumLimits", "SetFields", "PushFields", "OpenDlg",           "CallGuide"};
    return std::any_of(std::begin(kWithQualifiers), std::end(kWithQualifiers),
                       [&](const char *part) { return record.find(part) != std::string::npos; });
}

// The samples' and/or qualifiers stop at NULL operands, which copies refuse; where a record's
// sample would be refused for that alone, its embedded qualifiers become empty ones (the
// qualifier rows cover the trees themselves).
void EmptyQualifier(ZqQualifierStruct8 *q) {
    xdr_free(P(zqplain_xdr_ZqQualifierStruct8), reinterpret_cast<char *>(q));
    memset(q, 0, sizeof *q);
}

void EmptyPushField(ZqPushFieldsStruct8 *p) {
    EmptyQualifier(&p->field.qualifier);
    xdr_free(P(zqplain_xdr_ZqAssignStruct8), reinterpret_cast<char *>(&p->assign));
    memset(&p->assign, 0, sizeof p->assign);
}

void Tame(const std::string &record, void *r) {
    if (record == "ZqAssignFieldStruct8") {
        EmptyQualifier(&static_cast<ZqAssignFieldStruct8 *>(r)->qualifier);
    } else if (record == "ZqOpenDlgStruct8") {
        EmptyQualifier(&static_cast<ZqOpenDlgStruct8 *>(r)->query);
    } else if (record == "ZqPushFieldsStruct8") {
        EmptyPushField(static_cast<ZqPushFieldsStruct8 *>(r));
    } else if (record == "ZqPushFieldsList8" || record == "ZqPushFieldsActionStruct") {
        auto *list = record == "ZqPushFieldsList8"
                         ? static_cast<ZqPushFieldsList8 *>(r)
                         : &static_cast<ZqPushFieldsActionStruct *>(r)->pushFieldsList;
        for (u_int i = 0; i < list->ZqPushFieldsList8_len; ++i)
            EmptyPushField(&list->ZqPushFieldsList8_val[i]);
    } else if (record == "ZqQualifierList8") {
        auto *list = static_cast<ZqQualifierList8 *>(r);
        for (u_int i = 0; i < list->ZqQualifierList8_len; ++i)
            EmptyQualifier(&list->ZqQualifierList8_val[i]);
    }
}

struct Decoded {
    Decoded(const ZqSchemaSample &s) : sample(s), storage(s.size) {
        Bytes image(s.bytes, s.bytes + s.length);
        XDR xdrs;
        xdrmem_create(&xdrs, image.data(), s.length, XDR_DECODE);
        ok = s.plain(&xdrs, storage.data());
        xdr_destroy(&xdrs);
        if (ok) Tame(s.record, storage.data());
    }
    ~Decoded() { xdr_free(sample.plain, reinterpret_cast<char *>(storage.data())); }
    const ZqSchemaSample &sample;
    std::vector<unsigned char> storage;
    bool ok = false;
};

}  // namespace

TEST(WireCopy, EveryCopyOwnsAllItHoldsAndFailsCleanly) {
    std::map<std::string, int> samplesPerRecord;
    for (const Row &row : kCopies) samplesPerRecord[row.record] = 0;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        auto it = samplesPerRecord.find(s.record);
        if (it == samplesPerRecord.end()) continue;
        const Row &row = *std::find_if(std::begin(kCopies), std::end(kCopies), [&](const Row &r) {
            return s.record == std::string(r.record);
        });
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        // The copy outlives its source.
        std::vector<unsigned char> copy(s.size);
        {
            Decoded src(s);
            ASSERT_TRUE(src.ok);
            int rc = row.copy(copy.data(), src.storage.data());
            if (rc == ZQ_CONV_NULL_RECORD && Refusable(s.record)) {
                // The sample holds an and, or or not qualifier without an operand somewhere.
                EXPECT_TRUE(AllZero(copy.data(), copy.size()));
                continue;
            }
            ASSERT_EQ(rc, 0);
        }
        ++it->second;
        Decoded src(s);
        ASSERT_TRUE(src.ok);
        EXPECT_EQ(EncodeRaw(s.plain, copy.data()), EncodeRaw(s.plain, src.storage.data()));
        xdr_free(s.plain, reinterpret_cast<char *>(copy.data()));

        UnderFailuresRaw(
            s.label, s.plain, src.storage.data(), s.plain, s.size,
            [&](const void *from, void *to) { return row.copy(to, from); },
            NoMemoryCodes(s.record));
        // A NULL record on either side gives 233 and writes nothing.
        std::vector<unsigned char> untouched(s.size, 0xA5);
        EXPECT_EQ(row.copy(untouched.data(), nullptr), ZQ_CONV_NULL_RECORD);
        EXPECT_EQ(row.copy(nullptr, src.storage.data()), ZQ_CONV_NULL_RECORD);
        EXPECT_EQ(untouched[0], 0xA5);
    }
    for (auto &[record, count] : samplesPerRecord)
        EXPECT_GT(count, 0) << record << " has no sample";
}

namespace {

ZqQualifierStruct8 *Not(ZqQualifierStruct8 *inner) {
    auto *q = static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
    q->operation = 3;
    q->ZqQualifierStruct8_u.notQual = inner;
    return q;
}

}  // namespace

// Trees from a server can be of any depth: the copy follows one as deep as the calling thread's
// stack carries, past any fixed bound of old, and refuses a deeper one with 9012 (the tree is
// built and released on a stack that carries it, the copy runs on a small one).
TEST(WireCopy, QualifierDeeperThanTheStackCarriesIsRefused) {
    for (int depth : {600, 20000}) {
        SCOPED_TRACE(depth);
        ZqQualifierStruct8 *leaf =
            static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
        ZqQualifierStruct8 *tree = leaf;
        for (int i = 1; i < depth; ++i) tree = Not(tree);
        ZqQualifierStruct8 copy;
        int rc = 0;
        zqtest::OnSmallStack([&] { rc = CopyZqQualifierStruct8(&copy, tree); });
        EXPECT_EQ(rc, depth > 600 ? ZQ_CONV_TOO_DEEP : 0);
        zqtest::OnLargeStack([&] {
            if (rc == 0)
                EXPECT_EQ(Encode(zqplain_xdr_ZqQualifierStruct8, &copy),
                          Encode(zqplain_xdr_ZqQualifierStruct8, tree));
            else
                EXPECT_TRUE(AllZero(&copy, sizeof copy));
            Free(zqplain_xdr_ZqQualifierStruct8, &copy);
            Free(zqplain_xdr_ZqQualifierStruct8, tree);
        });
        free(tree);
    }
}

// An attachment located by file name keeps its own copy of the name.
TEST(WireCopy, AttachmentFileNameIsTheCopysOwn) {
    ZqAttachStruct8 attach;
    memset(&attach, 0, sizeof attach);
    attach.name = Dup("report.pdf");
    attach.loc.locType = 1;
    attach.loc.ZqLocStruct8_u.filename = Dup("/tmp/report.pdf");
    ZqValueStruct value;
    memset(&value, 0, sizeof value);
    value.dataType = 11;
    value.ZqValueStruct_u.attachVal8 = &attach;
    ZqWireRememberAttachLayout(&attach, ZQ_ATTACH_LAYOUT_8);  // as decoded from a server
    ZqValueStruct copy;
    ASSERT_EQ(CopyZqValueStruct(&copy, &value), 0);
    EXPECT_EQ(ZqWireTakeAttachLayout(&attach), unsigned{ZQ_ATTACH_LAYOUT_8});
    const ZqAttachStruct8 *a8 = copy.ZqValueStruct_u.attachVal8;
    ASSERT_NE(a8, nullptr);
    EXPECT_NE(a8, &attach);
    EXPECT_NE(a8->name, attach.name);
    EXPECT_STREQ(a8->name, "report.pdf");
    EXPECT_EQ(a8->loc.locType, 1u);
    EXPECT_NE(a8->loc.ZqLocStruct8_u.filename, attach.loc.ZqLocStruct8_u.filename);
    EXPECT_STREQ(a8->loc.ZqLocStruct8_u.filename, "/tmp/report.pdf");
    free(attach.name);
    free(attach.loc.ZqLocStruct8_u.filename);
    xdr_free(P(zqplain_xdr_ZqValueStruct), reinterpret_cast<char *>(&copy));
}
