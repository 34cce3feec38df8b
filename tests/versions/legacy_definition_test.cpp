// Definition records between the forms of protocol 8 and 7, one table over the version-8
// samples: down, through the old form's wire image, up; what the old form cannot carry is
// listed as refused or dropped.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

// Each row pairs a version-8 record with its older form and names the step down and the step up
// between them. The first test hands the table to TripFamilies with the samples and two maps: the
// arms refused with a code, and edits that turn a version-8 record, in place, into what it can
// still say after the trip. The helpers below do that editing, recursing where menus nest. The
// other two tests build their records by hand to pin results that depend on name lengths and list
// styles.
const Family kFamilies[] = {
    FAMILY(ZqJoinSchema8, ZqJoinSchema, V8ToV1JoinSchema, V1ToV8JoinSchema),
    FAMILY(ZqViewSchema8, ZqViewSchema, V8ToV1ViewSchema, V1ToV8ViewSchema),
    FAMILY_EMPTY(ZqCompoundSchema8, ZqCompoundSchema, V8ToV1CompoundSchema, V1ToV8CompoundSchema),
    FAMILY(ZqWorkflowConnectStruct8, ZqWorkflowConnectStruct, V8ToV1WorkflowConnectStruct,
           V1ToV8WorkflowConnectStruct),
    FAMILY(ZqCharMenuUnion8, ZqCharMenuUnion2, V8ToV2CharMenuUnion, V2ToV8CharMenuUnion),
    FAMILY(ZqCharMenuItemStruct8, ZqCharMenuItemStruct, V8ToV1CharMenuItemStruct,
           V1ToV8CharMenuItemStruct),
    FAMILY(ZqCharMenuItemList8, ZqCharMenuItemList2, V8ToV2CharMenuItemList,
           V2ToV8CharMenuItemList),
    FAMILY(ZqCharMenuQueryStruct8, ZqCharMenuQueryStruct, V8ToV1CharMenuQueryStruct,
           V1ToV8CharMenuQueryStruct),
    FAMILY_EMPTY(ZqCharMenuStruct8, ZqCharMenuStruct2, V8ToV2CharMenuStruct, V2ToV8CharMenuStruct),
    FAMILY(ZqCharLimitsStruct8, ZqCharLimitsStruct3, V8ToV3CharLimitsStruct,
           V3ToV8CharLimitsStruct),
    FAMILY(ZqTableLimitsStruct8, ZqTableLimitsStruct7, V8ToV7TableLimitsStruct,
           V7ToV8TableLimitsStruct),
    FAMILY(ZqFieldMappingStruct8, ZqFieldMappingStruct, V8ToV1FieldMappingStruct,
           V1ToV8FieldMappingStruct),
    FAMILY(ZqFieldMappingList8, ZqFieldMappingList, V8ToV1FieldMappingList, V1ToV8FieldMappingList),
    FAMILY(ZqFieldLimitStruct8, ZqFieldLimitStruct7, V8ToV7FieldLimitStruct,
           V7ToV8FieldLimitStruct),
    FAMILY(ZqFieldLimitList8, ZqFieldLimitList, V8ToV1FieldLimitList, V1ToV8FieldLimitList),
    FAMILY(ZqMacroParmStruct8, ZqMacroParmStruct, V8ToV1MacroParmStruct, V1ToV8MacroParmStruct),
    FAMILY(ZqMacroParmList8, ZqMacroParmList, V8ToV1MacroParmList, V1ToV8MacroParmList),
    FAMILY(ZqActiveLinkMacroStruct8, ZqActiveLinkMacroStruct, V8ToV1ActiveLinkMacroStruct,
           V1ToV8ActiveLinkMacroStruct),
};

// Limits of types that protocol 7 has no form for.
const std::map<std::string, int> kRefused = {
    {"ZqFieldLimitStruct8 arm 12", ZQ_CONV_BAD_TAG},
    {"ZqFieldLimitStruct8 arm 13", ZQ_CONV_BAD_TAG},
    {"ZqFieldLimitStruct8 arm 42", ZQ_CONV_BAD_TAG},
    {"ZqFieldLimitStruct8 arm 43", ZQ_CONV_BAD_TAG},
};

// The record is emptied in two steps, heap first and then its own bytes, so that a caller can put
// a bare tag on it. Since r is untyped, T must be the very type that proc handles: T gives the
// size to clear and proc decides what is freed.
template <class T>
void Reset(void *r, xdrproc_t proc) {
    xdr_free(proc, static_cast<char *>(r));
    // xdr_free releases what the record points to but not the record itself, and the tag would
    // stay as it was. After this the record reads as type 0 with nothing in it.
    memset(r, 0, sizeof(T));
}

// Entries 1 to 4 are zeroed where they stand and entry 0 is kept, so {8, 7, 6, 0, 0} becomes {8,
// 0, 0, 0, 0}.
void OnlyFirstLabel(ZqCharMenuQueryStruct8 &q) {
    for (int i = 1; i < 5; ++i) q.labelField[i] = 0;
}

// The same cut for the SQL menu, which keeps its labels in labelIndex; sharing the name lets the
// menu walk treat both kinds alike.
void OnlyFirstLabel(ZqCharMenuSQLStruct8 &q) {
    for (int i = 1; i < 5; ++i) q.labelIndex[i] = 0;
}

// Menus nest, so labels beyond the first drop at every level.
void OnlyFirstLabels(ZqCharMenuStruct8 &m);

// One half of a mutual recursion: this one walks the items of a list and the overload for menus
// handles each child, which may hold a list again. An empty list ends it.
void OnlyFirstLabels(ZqCharMenuItemList8 &items) {
    for (u_int i = 0; i < items.ZqCharMenuItemList8_len; ++i) {
        ZqCharMenuUnion8 &u = items.ZqCharMenuItemList8_val[i].menuUnion;
        // The tag is tested before childMenu is read, because in another arm the same bytes of the
        // union hold something else. A null child is passed over.
        if (u.menuType == 2 && u.ZqCharMenuUnion8_u.childMenu)
            OnlyFirstLabels(*u.ZqCharMenuUnion8_u.childMenu);
    }
}

// menuType picks the one union arm that may be touched. A nested menu of type 5 or 6 is emptied
// where it stands: its parent item and the pointer to it remain, so what is expected back there is
// a child menu of type 0 and not a missing child.
void OnlyFirstLabels(ZqCharMenuStruct8 &m) {
    auto &u = m.ZqCharMenuStruct8_u;
    if (m.menuType == 1) OnlyFirstLabels(u.menuList);
    if (m.menuType == 2) OnlyFirstLabel(u.menuQuery);
    if (m.menuType == 4) OnlyFirstLabel(u.menuSQL);
    if (m.menuType == 5 || m.menuType == 6)
        Reset<ZqCharMenuStruct8>(&m, P(zqplain_xdr_ZqCharMenuStruct8));
}

}  // namespace

TEST(LegacyDefinition, EveryVersion8FormThroughTheOldFormAndBack) {
    // A key is the record's name, a space and the sample's label, so each edit belongs to one
    // sample. Nested data needs its edit under the outer record too: the arm 1 menu is edited for
    // the labels of its children.
    const Dropped dropped = {
        // A vendor form goes as a regular one, a vendor field as a regular field.
        {"ZqCompoundSchema8 arm 5",
         [](void *r) {
             // Reset has to come first, since it clears the tag as well. A schema of type 5 is
             // thus expected back as type 1 with an all-zero body.
             Reset<ZqCompoundSchema8>(r, P(zqplain_xdr_ZqCompoundSchema8));
             static_cast<ZqCompoundSchema8 *>(r)->schemaType = 1;
         }},
        {"ZqFieldMappingStruct8 arm 4",
         [](void *r) {
             // Type 4 returns as type 1, and the members of the mapping's union are expected back
             // as zero.
             Reset<ZqFieldMappingStruct8>(r, P(zqplain_xdr_ZqFieldMappingStruct8));
             static_cast<ZqFieldMappingStruct8 *>(r)->fieldType = 1;
         }},
        // Server-side and data-dictionary menus arrive as no menu at all.
        {"ZqCharMenuStruct8 arm 5",
         [](void *r) { Reset<ZqCharMenuStruct8>(r, P(zqplain_xdr_ZqCharMenuStruct8)); }},
        {"ZqCharMenuStruct8 arm 6",
         [](void *r) { Reset<ZqCharMenuStruct8>(r, P(zqplain_xdr_ZqCharMenuStruct8)); }},
        {"ZqCharMenuStruct8 arm 2",
         [](void *r) { OnlyFirstLabels(*static_cast<ZqCharMenuStruct8 *>(r)); }},
        {"ZqCharMenuStruct8 arm 4",
         [](void *r) { OnlyFirstLabels(*static_cast<ZqCharMenuStruct8 *>(r)); }},
        {"ZqCharMenuStruct8 arm 1",
         [](void *r) { OnlyFirstLabels(*static_cast<ZqCharMenuStruct8 *>(r)); }},
        {"ZqCharMenuQueryStruct8 sample",
         [](void *r) { OnlyFirstLabel(*static_cast<ZqCharMenuQueryStruct8 *>(r)); }},
        // A column limit's data source is not in the old form.
        {"ZqFieldLimitStruct8 arm 34",
         [](void *r) {
             // One member is zeroed and the rest of the column limit left alone, so the other
             // members still have to survive the trip.
             static_cast<ZqFieldLimitStruct8 *>(r)->ZqFieldLimitStruct8_u.columnLimits.dataSource =
                 0;
         }},
    };
    TripFamilies(kFamilies, kSchemaSamples, kRefused, dropped);
}

namespace {

// Builds a limit of data type 6. Style 1 fills the regular list from names; with another style the
// names are ignored and the union stays zero, which is enough where the style alone must cause the
// refusal. The array is on the heap, so the caller releases the limit with Free.
ZqFieldLimitStruct8 EnumLimit(u_int style, std::initializer_list<std::string> names) {
    ZqFieldLimitStruct8 limit;
    memset(&limit, 0, sizeof limit);
    limit.dataType = 6;
    ZqEnumLimitsStruct &e = limit.ZqFieldLimitStruct8_u.enumLimits;
    e.listStyle = style;
    ZqNameList8 &list = e.ZqEnumLimitsStruct_u.regularList;
    if (style == 1) {
        list.ZqNameList8_len = static_cast<u_int>(names.size());
        list.ZqNameList8_val =
            static_cast<ZqNameType8 *>(calloc(names.size(), sizeof(ZqNameType8)));
        u_int i = 0;
        // The slots come zeroed from calloc, so a name copied without its terminator still ends in
        // a zero byte, provided it is shorter than ZqNameType8.
        for (const std::string &n : names) memcpy(list.ZqNameList8_val[i++], n.data(), n.size());
    }
    return limit;
}

}  // namespace

// Enumerations number their values by position: only a plain list with every name whole goes
// to an old server; anything else is refused with 8949.
TEST(LegacyDefinition, EnumeratedLimitsGoWholeOrNotAtAll) {
    struct Case {
        const char *label;
        u_int style;
        std::initializer_list<std::string> names;
        // 0 also selects the checks on the converted names; another value selects the check that
        // the output is all zero.
        int rc;
    } cases[] = {
        {"plain list", 1, {"New", "Open", "Closed"}, 0},
        {"a 40-byte name", 1, {"New", std::string(40, 'x'), "Closed"}, ZQ_CONV_ENUM_LIMIT},
        {"custom list", 2, {}, ZQ_CONV_ENUM_LIMIT},
        {"query list", 3, {}, ZQ_CONV_ENUM_LIMIT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZqFieldLimitStruct8 limit = EnumLimit(c.style, c.names);
        ZqFieldLimitStruct7 old;
        // The output is not initialised beforehand, so the conversion must write it even when it
        // refuses. Both the zero check and the Free after the branches depend on that.
        ASSERT_EQ(V8ToV7FieldLimitStruct(&limit, &old), c.rc);
        if (c.rc == 0) {
            // The count is asserted first because it guards the index used next. "New" is value 0,
            // "Open" 1 and "Closed" 2, so the third name must still be found at index 2.
            ASSERT_EQ(old.ZqFieldLimitStruct7_u.enumLimits.ZqNameList_len, 3u);
            EXPECT_STREQ(old.ZqFieldLimitStruct7_u.enumLimits.ZqNameList_val[2], "Closed");
        } else {
            EXPECT_TRUE(AllZero(&old, sizeof old));
        }
        Free(zqplain_xdr_ZqFieldLimitStruct7, &old);
        Free(zqplain_xdr_ZqFieldLimitStruct8, &limit);
    }
}

// A join form whose member names do not fit the old form goes with both names cut.
TEST(LegacyDefinition, LongJoinMembersAreCut) {
    ZqCompoundSchema8 join;
    memset(&join, 0, sizeof join);
    join.schemaType = 2;
    ZqJoinSchema8 &j = join.ZqCompoundSchema8_u.join;
    // Both names are written into zeroed arrays and so stay terminated. At 35 bytes each is 5 over
    // the old limit of 30, and the cut must leave the schema type and the option as they were.
    memset(j.memberA, 'a', 35);
    memset(j.memberB, 'b', 35);
    j.option = 1;
    ZqCompoundSchema old;
    ASSERT_EQ(V8ToV1CompoundSchema(&join, &old), 0);
    const ZqJoinSchema &o = old.ZqCompoundSchema_u.join;
    EXPECT_EQ(std::string(o.memberA), std::string(30, 'a'));
    EXPECT_EQ(std::string(o.memberB), std::string(30, 'b'));
    EXPECT_EQ(old.schemaType, 2u);
    EXPECT_EQ(o.option, 1u);
    Free(zqplain_xdr_ZqCompoundSchema, &old);
    // A null source counts as success. The output is not released after this call, so this path
    // must leave nothing allocated in it.
    EXPECT_EQ(V8ToV1CompoundSchema(nullptr, &old), 0);
}
