// Versions 14 to 21 over the samples of the newer forms: down, the older form's wire image
// decoded as a server would, up, and the newer record's bytes again less what is dropped or
// defaulted. These destinations share with their source, so only the arrays a converter made
// are released through them.
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>

#include "versions_fixture.h"
#include "wire/xdr_primitives.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

struct SharedFamily {
    Family f;
    std::function<void(void *)> releaseOld, releaseNew;  // what the converters allocated
};

void Nothing(void *) {}

template <class L, class E>
std::function<void(void *)> ArrayOf(E *L::*val) {
    return [val](void *r) { free(static_cast<L *>(r)->*val); };
}

#define SHARED(newer, older, downFn, upFn, relOld, relNew) \
    SharedFamily { FAMILY(newer, older, downFn, upFn), relOld, relNew }

const SharedFamily kFamilies[] = {
    SHARED(ZqFieldLimitList15, ZqFieldLimitList14, V15ToV14ZqFieldLimitList, V14ToV15ZqFieldLimitList,
           Nothing, Nothing),
    SHARED(ZqAccessNameList15, ZqAccessNameList, V15ToV14ZqAccessNameList, V14ToV15ZqAccessNameList,
           Nothing, Nothing),
    SHARED(ZqNameList15, ZqNameList8, V15ToV8ZqNameList, V8ToV15ZqNameList, Nothing, Nothing),
    SHARED(ZqVerifyUser18Out, ZqVerifyUser12Out, V18ToV12ZqVerifyUserOut, V12ToV18ZqVerifyUserOut,
           Nothing, Nothing),
    SHARED(ZqGroupInfoList20, ZqGroupInfoList15, V20ToV15ZqGroupInfoList, V15ToV20ZqGroupInfoList,
           ArrayOf(&ZqGroupInfoList15::ZqGroupInfoList15_val),
           ArrayOf(&ZqGroupInfoList20::ZqGroupInfoList20_val)),
    SHARED(ZqArchiveInfoStruct21, ZqArchiveInfoStruct, V21ToV15ZqArchiveInfoStruct,
           V15ToV21ZqArchiveInfoStruct, Nothing, Nothing),
    SHARED(ZqArchiveInfoList21, ZqArchiveInfoList, V21ToV15ZqArchiveInfoList, V15ToV21ZqArchiveInfoList,
           ArrayOf(&ZqArchiveInfoList::ZqArchiveInfoList_val),
           ArrayOf(&ZqArchiveInfoList21::ZqArchiveInfoList21_val)),
};

// An archive record comes back with the defaults of the members version 21 added: no
// description, which the plain routines cannot encode; it is compared as an empty one.
char kNoDescription[] = "";

void ArchiveDefaults(ZqArchiveInfoStruct21 &a) {
    a.ageQualifierInDays = 0;
    a.ageQualifierFieldId = 6;
    a.appearInArchivePolicy = 0;
    free(a.description);
    a.description = strdup("");
}

// Gives the records that came back without a description an empty one for the comparison and
// takes it away again afterwards.
struct EmptyDescriptions {
    EmptyDescriptions(const std::string &record, void *r) {
        if (record == "ZqArchiveInfoStruct21") {
            Fill(static_cast<ZqArchiveInfoStruct21 *>(r), 1);
        } else if (record == "ZqArchiveInfoList21") {
            auto *l = static_cast<ZqArchiveInfoList21 *>(r);
            Fill(l->ZqArchiveInfoList21_val, l->ZqArchiveInfoList21_len);
        }
    }
    ~EmptyDescriptions() {
        for (ZqArchiveInfoStruct21 *a : filled) a->description = nullptr;
    }
    void Fill(ZqArchiveInfoStruct21 *a, u_int n) {
        for (u_int i = 0; i < n; ++i) {
            if (a[i].description) continue;
            a[i].description = kNoDescription;
            filled.push_back(&a[i]);
        }
    }
    std::vector<ZqArchiveInfoStruct21 *> filled;
};

const Dropped kDropped = {
    {"ZqVerifyUser18Out sample",
     [](void *r) {
         auto *v = static_cast<ZqVerifyUser18Out *>(r);
         v->adminFlag &= 0xff;
         v->subadminFlag &= 0xff;
         v->customFlag &= 0xff;
     }},
    {"ZqGroupInfoList20 sample",
     [](void *r) {
         auto *l = static_cast<ZqGroupInfoList20 *>(r);
         const u_int overlay = Zq_xdr_server_protocol_vers() < 18 ? 4294967294u : 4294967295u;
         for (u_int i = 0; i < l->ZqGroupInfoList20_len; ++i) l->ZqGroupInfoList20_val[i].groupOverlay = overlay;
     }},
    {"ZqArchiveInfoStruct21 sample",
     [](void *r) { ArchiveDefaults(*static_cast<ZqArchiveInfoStruct21 *>(r)); }},
    {"ZqArchiveInfoList21 sample",
     [](void *r) {
         auto *l = static_cast<ZqArchiveInfoList21 *>(r);
         for (u_int i = 0; i < l->ZqArchiveInfoList21_len; ++i) ArchiveDefaults(l->ZqArchiveInfoList21_val[i]);
     }},
};

}  // namespace

TEST(Version15To21Hand, EveryNewerFormThroughTheOlderFormAndBack) {
    std::map<std::string, int> trips;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        const SharedFamily *fam = nullptr;
        for (const SharedFamily &f : kFamilies)
            if (s.record == std::string(f.f.record)) fam = &f;
        if (fam == nullptr) continue;
        const Family &f = fam->f;
        const std::string name = std::string(s.record) + " " + s.label;
        SCOPED_TRACE(name);
        Record src(s.plain, s.size);
        ASSERT_TRUE(DecodeRaw(s.plain, s.bytes, s.length, src.p()));
        const Bytes before = EncodeRaw(s.plain, src.p());

        std::vector<unsigned char> old(f.oldSize), back(s.size);
        ASSERT_EQ(f.down(src.p(), old.data()), 0);
        const Bytes image = EncodeRaw(f.oldPlain, old.data());
        fam->releaseOld(old.data());
        EXPECT_EQ(EncodeRaw(s.plain, src.p()), before) << "the source changed";

        Record decoded(f.oldPlain, f.oldSize);
        ASSERT_TRUE(DecodeRaw(f.oldPlain, image.data(), image.size(), decoded.p()));
        ASSERT_EQ(f.up(decoded.p(), back.data()), 0);
        Bytes again;
        {
            EmptyDescriptions none(s.record, back.data());
            again = EncodeRaw(s.plain, back.data());
        }
        fam->releaseNew(back.data());
        auto drop = kDropped.find(name);
        if (drop != kDropped.end()) drop->second(src.p());
        EXPECT_EQ(again, EncodeRaw(s.plain, src.p()));
        ++trips[s.record];
    }
    for (const SharedFamily &f : kFamilies) EXPECT_GT(trips[f.f.record], 0) << f.f.record;
}

TEST(Version15To21Hand, OverlaidRecordsCopyTheirNamesAndGetMasksByType) {
    struct Case {
        u_int objType, inherit, extend;
    } cases[] = {{2, 0, 4}, {1, 0, 4}, {15, 1, 0}, {3, 0, 0}};
    for (const Case &c : cases) {
        ZqOverlaidStruct17 old = {Dup("Form"), c.objType, Dup(""), 42};
        ZqOverlaidStruct20 up;
        ASSERT_EQ(V17ToV20ZqOverlaidStruct(&old, &up), 0);
        EXPECT_EQ(up.inheritMask, c.inherit);
        EXPECT_EQ(up.extendMask, c.extend);
        EXPECT_NE(up.name, old.name);
        EXPECT_EQ(up.schemaName, nullptr);  // empty going up: none
        ZqOverlaidStruct17 down;
        ASSERT_EQ(V20ToV17ZqOverlaidStruct(&up, &down), 0);
        EXPECT_STREQ(down.name, "Form");
        Free(zqplain_xdr_ZqOverlaidStruct20, &up);
        Free(zqplain_xdr_ZqOverlaidStruct17, &down);
        Free(zqplain_xdr_ZqOverlaidStruct17, &old);
    }
    ZqOverlaidStruct20 src = {Dup("Form"), 1, Dup("Schema"), 7, 0, 4};
    UnderFailures("overlaid down", zqplain_xdr_ZqOverlaidStruct20, &src, zqplain_xdr_ZqOverlaidStruct17,
                  V20ToV17ZqOverlaidStruct);
    Free(zqplain_xdr_ZqOverlaidStruct20, &src);
}

// The group list's array is its own; when it cannot be had the list stays empty.
TEST(Version15To21Hand, GroupListsFailCleanly) {
    ZqGroupInfoStruct15 groups[2];
    memset(groups, 0, sizeof groups);
    ZqGroupInfoList15 list = {2, groups};
    ZqGroupInfoList20 up;
    ZqRecordFailAllocation(1);
    EXPECT_EQ(V15ToV20ZqGroupInfoList(&list, &up), ZQ_CONV_NO_MEMORY);
    ZqRecordFailAllocation(0);
    EXPECT_TRUE(AllZero(&up, sizeof up));
    ZqGroupInfoList15 empty = {0, nullptr};
    ASSERT_EQ(V15ToV20ZqGroupInfoList(&empty, &up), 0);
    EXPECT_EQ(up.ZqGroupInfoList20_len, 0u);
    EXPECT_EQ(V15ToV14ZqFieldLimitList(nullptr, nullptr), ZQ_CONV_NULL_RECORD);
}
