// Names, qualifiers and assignments between the forms of protocol 8 and 7, one table over the
// populated samples of every version-8 form: down, through the old form's wire image, up, and
// the same bytes again unless the old form lacks what the sample holds (refused or dropped, as
// listed); every step under every allocation failure.
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>

#include "text/native_fixture.h"
#include "records/deep_chain.h"
#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

const Family kFamilies[] = {
    FAMILY(ZqNameList8, ZqNameList, V8ToV1NameList, V1ToV8NameList),
    FAMILY(ZqTextStringList, ZqNameList, V8TextStringListToV1NameList,
           V1NameListToV8TextStringList),
    FAMILY(ZqQualifierStruct8, ZqQualifierStruct, V8ToV1QualifierStruct, V1ToV8QualifierStruct),
    FAMILY(ZqAndOrStruct8, ZqAndOrStruct, V8ToV1AndOrStruct, V1ToV8AndOrStruct),
    FAMILY(ZqRelOpStruct8, ZqRelOpStruct, V8ToV1RelOpStruct, V1ToV8RelOpStruct),
    FAMILY(ZqArithOpStruct8, ZqArithOpStruct, V8ToV1ArithOpStruct, V1ToV8ArithOpStruct),
    FAMILY(ZqFieldValueOrArithStruct8, ZqFieldValueOrArithStruct, V8ToV1FieldValueOrArithStruct,
           V1ToV8FieldValueOrArithStruct),
    FAMILY(ZqQueryValueStruct8, ZqQueryValueStruct, V8ToV1QueryValueStruct, V1ToV8QueryValueStruct),
    FAMILY(ZqAssignStruct8, ZqAssignStruct4, V8ToV4AssignStruct, V4ToV8AssignStruct),
    FAMILY(ZqAssignFieldStruct8, ZqAssignFieldStruct4, V8ToV4AssignFieldStruct,
           V4ToV8AssignFieldStruct),
    FAMILY(ZqArithOpAssignStruct8, ZqArithOpAssignStruct4, V8ToV4ArithOpAssignStruct,
           V4ToV8ArithOpAssignStruct),
    FAMILY(ZqFunctionAssignStruct8, ZqFunctionAssignStruct4, V8ToV4FunctionAssignStruct,
           V4ToV8FunctionAssignStruct),
    FAMILY(ZqAssignList8, ZqAssignList4, V8ToV4AssignList, V4ToV8AssignList),
};

// What the old form cannot hold: refused with 310 (a field as the whole qualifier, the
// currency tags, no operand at all) ...
const std::map<std::string, int> kRefused = {
    {"ZqQualifierStruct8 arm 5", ZQ_CONV_BAD_TAG},
    {"ZqFieldValueOrArithStruct8 arm 0", ZQ_CONV_BAD_TAG},
    {"ZqFieldValueOrArithStruct8 arm 6", ZQ_CONV_BAD_TAG},
    {"ZqFieldValueOrArithStruct8 arm 54", ZQ_CONV_BAD_TAG},
    {"ZqFieldValueOrArithStruct8 arm 55", ZQ_CONV_BAD_TAG},
    {"ZqFieldValueOrArithStruct8 arm 56", ZQ_CONV_BAD_TAG},
};

}  // namespace

TEST(LegacyQualifier, EveryVersion8FormThroughTheOldFormAndBack) {
    // ... or dropped: a filter-API assignment becomes none.
    const Dropped dropped = {
        {"ZqAssignStruct8 arm 8",
         [](void *r) {
             xdr_free(P(zqplain_xdr_ZqAssignStruct8), static_cast<char *>(r));
             memset(r, 0, sizeof(ZqAssignStruct8));
         }},
    };
    TripFamilies(kFamilies, kSchemaSamples, kRefused, dropped);
}

namespace {

ZqNameList8 Names8(std::initializer_list<std::string> names) {
    ZqNameList8 list = {static_cast<u_int>(names.size()),
                        static_cast<ZqNameType8 *>(calloc(names.size(), sizeof(ZqNameType8)))};
    u_int i = 0;
    for (const std::string &n : names) memcpy(list.ZqNameList8_val[i++], n.data(), n.size());
    return list;
}

}  // namespace

// A name that does not fit the old 30 bytes is cut on a character boundary; in a list it is
// refused, never cut nor left out.
TEST(LegacyQualifier, NamesTooLongForTheOldFormAreCutListsRefuseThem) {
    ZqNameType old;
    memset(old, 0x5A, sizeof old);
    EXPECT_EQ(V8ToV1NameType(std::string(30, 'n').c_str(), old), 0);
    EXPECT_EQ(std::string(old), std::string(30, 'n'));
    memset(old, 0x5A, sizeof old);
    EXPECT_EQ(V8ToV1NameType(std::string(31, 'n').c_str(), old), 0);
    EXPECT_EQ(std::string(old), std::string(30, 'n'));
    EXPECT_EQ(V8ToV1NameType(nullptr, old), 0);
    {
        // A 255-byte field without a terminator whose 30th and 31st bytes are one character.
        NativeCodeSet utf8(ZQ_CODESET_UTF8);
        ZqNameType8 wide;
        memset(wide, 'w', sizeof wide);
        memcpy(wide + 29, "\xc3\xa9", 2);
        memset(old, 0x5A, sizeof old);
        EXPECT_EQ(V8ToV1NameType(wide, old), 0);
        EXPECT_EQ(std::string(old), std::string(29, 'w'));
        EXPECT_TRUE(AllZero(old + 29, sizeof old - 29));
    }

    ZqNameList8 names = Names8({"a", std::string(40, 'x'), "b"});
    ZqNameList list;
    EXPECT_EQ(V8ToV1NameList(&names, &list), ZQ_CONV_NAME_TOO_LONG);
    EXPECT_TRUE(AllZero(&list, sizeof list));
    free(names.ZqNameList8_val);

    ZqQueryValueStruct8 query;
    memset(&query, 0, sizeof query);
    memset(query.schema, 's', 31);
    query.valueField = 8;
    ZqQueryValueStruct oldQuery;
    ASSERT_EQ(V8ToV1QueryValueStruct(&query, &oldQuery), 0);
    EXPECT_EQ(std::string(oldQuery.schema), std::string(30, 's'));
    EXPECT_EQ(oldQuery.valueField, 8u);
    Free(zqplain_xdr_ZqQueryValueStruct, &oldQuery);

    ZqTextString texts[2] = {{4, Dup("abc")}, {41, Dup(std::string(40, 't'))}};
    ZqTextStringList tsl = {2, texts};
    EXPECT_EQ(V8TextStringListToV1NameList(&tsl, &list), ZQ_CONV_NAME_TOO_LONG);
    tsl.ZqTextStringList_len = 1;
    ASSERT_EQ(V8TextStringListToV1NameList(&tsl, &list), 0);
    EXPECT_STREQ(list.ZqNameList_val[0], "abc");
    // Back up, the length counts the terminator.
    ZqTextStringList up;
    ASSERT_EQ(V1NameListToV8TextStringList(&list, &up), 0);
    ASSERT_EQ(up.ZqTextStringList_len, 1u);
    EXPECT_EQ(up.ZqTextStringList_val[0].ZqTextString_len, 4u);
    EXPECT_STREQ(up.ZqTextStringList_val[0].ZqTextString_val, "abc");
    Free(zqplain_xdr_ZqTextStringList, &up);
    Free(zqplain_xdr_ZqNameList, &list);
    for (auto &t : texts) free(t.ZqTextString_val);

    ZQNameType apiNames[2] = {"Form A", "Form B"};
    ZQNameList api = {2, apiNames};
    ASSERT_EQ(ZQNameListToV8TextStringList(&api, &up), 0);
    ASSERT_EQ(up.ZqTextStringList_len, 2u);
    EXPECT_EQ(up.ZqTextStringList_val[1].ZqTextString_len, 7u);
    EXPECT_STREQ(up.ZqTextStringList_val[1].ZqTextString_val, "Form B");
    Free(zqplain_xdr_ZqTextStringList, &up);
}

namespace {

ZqQualifierStruct8 *Not8(ZqQualifierStruct8 *inner) {
    auto *q = static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
    q->operation = 3;
    q->ZqQualifierStruct8_u.notQual = inner;
    return q;
}

}  // namespace

// "Not (field)" cannot go to an old server as anything but a refusal: replacing the field by a
// comparison that always holds would turn the query into "not true".
TEST(LegacyQualifier, FieldQualifierIsRefusedAndDeepTreesStop) {
    auto *field = static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
    field->operation = 5;
    field->ZqQualifierStruct8_u.fieldId = 536870913;
    ZqQualifierStruct8 *notField = Not8(field);
    ZqQualifierStruct old;
    EXPECT_EQ(V8ToV1QualifierStruct(notField, &old), ZQ_CONV_BAD_TAG);
    EXPECT_TRUE(AllZero(&old, sizeof old));
    Free(zqplain_xdr_ZqQualifierStruct8, notField);
    free(notField);

    // Past any fixed bound of old the tree converts while the small stack carries it; deeper, the
    // conversion stops with 9012 (built and released on a stack that carries it).
    for (int depth : {600, 20000}) {
        SCOPED_TRACE(depth);
        ZqQualifierStruct8 *tree =
            static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
        for (int i = 1; i < depth; ++i) tree = Not8(tree);
        int rc = 0;
        zqtest::OnSmallStack([&] { rc = V8ToV1QualifierStruct(tree, &old); });
        EXPECT_EQ(rc, depth > 600 ? ZQ_CONV_TOO_DEEP : 0);
        if (rc != 0) {
            EXPECT_TRUE(AllZero(&old, sizeof old));
        }
        zqtest::OnLargeStack([&] {
            Free(zqplain_xdr_ZqQualifierStruct, &old);
            Free(zqplain_xdr_ZqQualifierStruct8, tree);
        });
        free(tree);
    }
}

// The assign field's detail is the destination's own: the source keeps its currency part.
TEST(LegacyQualifier, AssignFieldLeavesItsSourceWhole) {
    ZqAssignFieldStruct8 src;
    memset(&src, 0, sizeof src);
    strcpy(src.server, "srv");
    strcpy(src.schema, "Form");
    src.field.tag = 6;
    auto *part = static_cast<ZqCurrencyPartStruct *>(calloc(1, sizeof(ZqCurrencyPartStruct)));
    part->fieldId = 8;
    part->partTag = 2;
    strcpy(part->currencyCode, "EUR");
    src.field.ZqAssignFieldDetail_u.currencyField = part;
    const Bytes before = Encode(zqplain_xdr_ZqAssignFieldStruct8, &src);
    ZqAssignFieldStruct4 old;
    ASSERT_EQ(V8ToV4AssignFieldStruct(&src, &old), 0);
    EXPECT_EQ(src.field.ZqAssignFieldDetail_u.currencyField, part);
    EXPECT_NE(old.field.ZqAssignFieldDetail_u.currencyField, part);
    Free(zqplain_xdr_ZqAssignFieldStruct4, &old);
    EXPECT_EQ(Encode(zqplain_xdr_ZqAssignFieldStruct8, &src), before);
    Free(zqplain_xdr_ZqAssignFieldStruct8, &src);
}
