// The records protocol 12 widened, over the version-12 samples: down to the forms of versions
// 10 and 11, through their wire image, and up again; what the older forms cannot hold is
// listed as refused or dropped.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "text/native_fixture.h"
#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

// Sends the version-12 samples through whichever older form each record has, from version 6 to
// version 11, and back, using the shared trip with tables of edits keyed by record and label. The
// second test builds its records by hand to reach edges: names one byte too long, fields without a
// terminator, unknown tags and a list that fails midway. Its sources mostly live on the stack, so
// only converted results are passed to Free. Failed conversions are expected to leave their
// destination all zero, with nothing to release.
const Family kFamilies[] = {
    FAMILY(ZqAccessNameList, ZqNameList, V12ToV11ZqAccessNameList, V11ToV12ZqNameList),
    FAMILY(ZqGroupInfoList12, ZqGroupInfoList10, V12ToV10ZqGroupInfoList, V10ToV12ZqGroupInfoList),
    FAMILY(ZqUserInfoList12, ZqUserInfoList10, V12ToV10ZqUserInfoList, V10ToV12ZqUserInfoList),
    FAMILY(ZqAttachLimitsStruct12, ZqAttachLimitsStruct6, V12ToV6AttachLimitsStruct,
           V6ToV12AttachLimitsStruct),
    FAMILY(ZqFieldLimitStruct12, ZqFieldLimitStruct10, V12ToV10ZqFieldLimitStruct,
           V10ToV12ZqFieldLimitStruct),
    FAMILY(ZqFieldLimitList12, ZqFieldLimitList10, V12ToV10ZqFieldLimitList,
           V10ToV12ZqFieldLimitList),
    FAMILY(ZqViewSchema12, ZqViewSchema8, V12ToV8ViewSchema, V8ToV12ViewSchema),
    FAMILY(ZqVendorSchema12, ZqVendorSchema8, V12ToV8VendorSchema, V8ToV12VendorSchema),
    FAMILY(ZqCompoundSchema12, ZqCompoundSchema8, V12ToV8ZqCompoundSchema, V8ToV12ZqCompoundSchema),
    FAMILY(ZqCompoundSchemaList12, ZqCompoundSchemaList8, V12ToV8ZqCompoundSchemaList,
           V8ToV12ZqCompoundSchemaList),
    FAMILY(ZqLocaleList12, ZqLocaleList, V12ToV11ZqLocaleList, V11ToV12ZqLocaleList),
    FAMILY(ZqWorkflowLockStruct12, ZqWorkflowLockStruct, V12ToV11ZqWorkflowLockStruct,
           V11ToV12ZqWorkflowLockStruct),
};

void NoAttachFullText(ZqFieldLimitStruct12 &l) {
    // attachLimits is the live union arm only under tag 11; in a list of mixed limits the other
    // arms must not be touched.
    if (l.dataType == 11) l.ZqFieldLimitStruct12_u.attachLimits.fullTextOptions = 0;
}

template <class T>
void Licenses(T &list) {
    // The users stay in the list and keep their other members; only the license list within each
    // entry is released.
    for (u_int i = 0; i < list.ZqUserInfoList12_len; ++i)
        Free(zqplain_xdr_ZqUserLicenseList10, &list.ZqUserInfoList12_val[i].userDetails);
}

// The samples' and-qualifiers stop at NULL operands, which the deep copies refuse.
void EmptyJoin(ZqCompoundSchema12 &c) {
    // Only a schema of type 2 holds a join, so a list of mixed schemas can be passed through entry
    // by entry.
    if (c.schemaType == 2)
        Free(zqplain_xdr_ZqQualifierStruct8, &c.ZqCompoundSchema12_u.join.joinQual);
}

}  // namespace

TEST(Version12Hand, EveryVersion12FormThroughTheOlderFormsAndBack) {
    const Dropped dropped = {
        {"ZqAttachLimitsStruct12 sample",
         [](void *r) { static_cast<ZqAttachLimitsStruct12 *>(r)->fullTextOptions = 0; }},
        {"ZqFieldLimitStruct12 arm 11",
         [](void *r) { NoAttachFullText(*static_cast<ZqFieldLimitStruct12 *>(r)); }},
        {"ZqFieldLimitList12 sample",
         [](void *r) {
             auto *l = static_cast<ZqFieldLimitList12 *>(r);
             for (u_int i = 0; i < l->ZqFieldLimitList12_len; ++i)
                 NoAttachFullText(l->ZqFieldLimitList12_val[i]);
         }},
        // License details differ between the forms and are not carried.
        {"ZqUserInfoList12 sample", [](void *r) { Licenses(*static_cast<ZqUserInfoList12 *>(r)); }},
    };
    // These edits make the samples convertible, whereas those in dropped describe what is lost on
    // the way. A sample may need one without the other, as the join schemas do.
    const Dropped prepare = {
        {"ZqFieldLimitStruct12 arm 33",
         [](void *r) {
             Free(zqplain_xdr_ZqQualifierStruct8,
                  &static_cast<ZqFieldLimitStruct12 *>(r)
                       ->ZqFieldLimitStruct12_u.tableLimits.qualifier);
         }},
        {"ZqCompoundSchema12 arm 2",
         [](void *r) { EmptyJoin(*static_cast<ZqCompoundSchema12 *>(r)); }},
        {"ZqCompoundSchemaList12 sample",
         [](void *r) {
             auto *l = static_cast<ZqCompoundSchemaList12 *>(r);
             for (u_int i = 0; i < l->ZqCompoundSchemaList12_len; ++i)
                 EmptyJoin(l->ZqCompoundSchemaList12_val[i]);
         }},
    };
    // The empty table of refusals means that every sample, once prepared, is expected to convert
    // in both directions.
    TripFamilies(kFamilies, kSchemaSamples, {}, dropped, prepare);
}

TEST(Version12Hand, NamesAndTableNamesAreCutLocalesStayWithinTheirField) {
    ZqNameType old;
    EXPECT_EQ(V12ToV11ZqAccessNameType(std::string(40, 'g').c_str(), old), 0);
    // Of 40 characters 30 remain, and the terminator follows them; a single name is cut, not
    // refused.
    EXPECT_EQ(std::string(old), std::string(30, 'g'));
    EXPECT_EQ(V12ToV11ZqAccessNameType(nullptr, old), 0);
    {
        NativeCodeSet utf8(ZQ_CODESET_UTF8);
        std::string name = std::string(29, 'g') + "\xc3\xa9";  // the 30th and 31st bytes: one
        ASSERT_EQ(V12ToV11ZqAccessNameType(name.c_str(), old), 0);
        // The name has 29 + 2 = 31 bytes. A cut at 30 would keep the first byte of the two-byte
        // character alone, so the whole character goes and 29 bytes remain.
        EXPECT_EQ(std::string(old), std::string(29, 'g'));
    }
    // A user's name is cut as well; a list of names keeps its names whole or is refused.
    ZqUserInfoStruct12 user;
    // Zeroing first leaves a terminator behind the 40 characters written next.
    memset(&user, 0, sizeof user);
    memset(user.userName, 'u', 40);
    ZqUserInfoList12 users = {1, &user};
    ZqUserInfoList10 olderUsers;
    ASSERT_EQ(V12ToV10ZqUserInfoList(&users, &olderUsers), 0);
    EXPECT_EQ(std::string(olderUsers.ZqUserInfoList10_val[0].userName), std::string(30, 'u'));
    Free(zqplain_xdr_ZqUserInfoList10, &olderUsers);
    // The first name fits and the second does not. The initializer zeroes the rest of the array,
    // so the 40 characters are terminated.
    ZqAccessNameType group[2] = {"Submitter"};
    memset(group[1], 'g', 40);
    ZqAccessNameList groups = {2, group};
    ZqNameList olderGroups;
    // One long name refuses the whole list, including the name that would fit; no shortened list
    // comes back.
    EXPECT_EQ(V12ToV11ZqAccessNameList(&groups, &olderGroups), ZQ_CONV_NAME_TOO_LONG);
    EXPECT_TRUE(AllZero(&olderGroups, sizeof olderGroups));

    ZqViewSchema12 view;
    memset(&view, 0, sizeof view);
    memset(view.tableName, 't', 300);
    ZqViewSchema8 older;
    ASSERT_EQ(V12ToV8ViewSchema(&view, &older), 0);
    // 300 characters are cut to 255, leaving room for the terminator in the older field.
    EXPECT_EQ(strlen(older.tableName), 255u);

    // A table name that fills its 2048 bytes without a terminator is read within them.
    memset(view.tableName, 'u', sizeof view.tableName);
    ASSERT_EQ(V12ToV8ViewSchema(&view, &older), 0);
    EXPECT_EQ(strlen(older.tableName), 255u);

    ZqLocaleType full;
    // The text is exactly 16 bytes and fills the field, so it may only be read with an explicit
    // length, as the comparison below does.
    memcpy(full, "en_US.UTF-8@abcd", 16);  // no terminator
    ZqLocaleType12 wide;
    ASSERT_EQ(V11ToV12ZqLocaleType(full, wide), 0);
    EXPECT_EQ(std::string(wide), std::string(full, 16));

    ZqCompoundSchema8 seven;
    memset(&seven, 0, sizeof seven);
    seven.schemaType = 7;
    ZqCompoundSchema12 up;
    EXPECT_EQ(V8ToV12ZqCompoundSchema(&seven, &up), ZQ_CONV_BAD_TAG);
    // The destination was never initialized, so the zeros can only come from the converter
    // clearing it on failure.
    EXPECT_TRUE(AllZero(&up, sizeof up));

    // The second of three limits fails: the list is empty, the first one released.
    ZqFieldLimitStruct10 limits[3];
    memset(limits, 0, sizeof limits);
    limits[0].dataType = 4;
    // A pattern on the heap gives the first element something to copy before the second fails on
    // tag 1; the third is never needed.
    limits[0].ZqFieldLimitStruct10_u.charLimits.pattern = Dup("[a-z]*");
    limits[1].dataType = 1;
    ZqFieldLimitList10 list = {3, limits};
    ZqFieldLimitList12 wideList;
    EXPECT_EQ(V10ToV12ZqFieldLimitList(&list, &wideList), ZQ_CONV_BAD_TAG);
    EXPECT_TRUE(AllZero(&wideList, sizeof wideList));
    // The source still owns its pattern after the failure. It is freed on its own because the
    // array around it is on the stack.
    free(limits[0].ZqFieldLimitStruct10_u.charLimits.pattern);

    ZqNameType names[1] = {"abc"};
    ZqNameList nl = {1, names};
    ZqTextStringList tsl;
    ASSERT_EQ(VToZqTextStringList(&nl, &tsl), 0);
    // The length counts the terminator: three letters and one zero byte make 4.
    EXPECT_EQ(tsl.ZqTextStringList_val[0].ZqTextString_len, 4u);
    Free(zqplain_xdr_ZqTextStringList, &tsl);
}
