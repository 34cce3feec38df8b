// Indexes, field mappings, field limits and menus between their version-10 forms and those of
// version 9, over the version-10 samples: down, through the older form's wire image, up; the
// members version 10 added come back empty.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

// Pairs each version-10 record with its older form and the converters down and up, and hands the
// pairs to TripFamilies with tables of edits and expected refusals keyed by sample record and
// label. The helpers named Old clear what the older form cannot hold; those named Empty release
// qualifiers that a deep copy would refuse. Menus nest through their items, so both sets of
// helpers recurse between menu and item list. The second test converts one server-side menu
// directly, because only its pointers show whether a list was copied or moved.
const Family kFamilies[] = {
    FAMILY(ZqIndexList10, ZqIndexList, V10ToV1ZqIndexList, V1ToV10ZqIndexList),
    FAMILY(ZqIndexListList10, ZqIndexListList, V10ToV1ZqIndexListList, V1ToV10ZqIndexListList),
    FAMILY(ZqFieldMappingStruct10, ZqFieldMappingStruct8, V10ToV8ZqFieldMappingStruct,
           V8ToV10ZqFieldMappingStruct),
    FAMILY(ZqFieldMappingList10, ZqFieldMappingList8, V10ToV8ZqFieldMappingList,
           V8ToV10ZqFieldMappingList),
    FAMILY(ZqFieldLimitStruct10, ZqFieldLimitStruct8, V10ToV8ZqFieldLimitStruct,
           V8ToV10ZqFieldLimitStruct),
    FAMILY(ZqFieldLimitList10, ZqFieldLimitList8, V10ToV8ZqFieldLimitList, V8ToV10ZqFieldLimitList),
    FAMILY(ZqCharMenuQueryStruct10, ZqCharMenuQueryStruct8, V10ToV8ZqCharMenuQueryStruct,
           V8ToV10ZqCharMenuQueryStruct),
    FAMILY(ZqCharMenuItemStruct10, ZqCharMenuItemStruct8, V10ToV8ZqCharMenuItemStruct,
           V8ToV10ZqCharMenuItemStruct),
    FAMILY(ZqCharMenuItemList10, ZqCharMenuItemList8, V10ToV8ZqCharMenuItemList,
           V8ToV10ZqCharMenuItemList),
    FAMILY(ZqCharMenuStruct10, ZqCharMenuStruct8, V10ToV8ZqCharMenuStruct, V8ToV10ZqCharMenuStruct),
    FAMILY(ZqCharMenuStruct10, ZqCharMenuStruct8, V10ToV8CharMenuStruct, V8ToV10CharMenuStruct),
};

// The whole name buffer is zeroed, not just its first byte. The size is taken from ZqNameType8
// rather than from the member, so it has to follow if indexName ever changes its type.
void OldIndexes(ZqIndexList10 &l) {
    for (u_int i = 0; i < l.ZqIndexList10_len; ++i) {
        memset(l.ZqIndexList10_val[i].indexName, 0, sizeof(ZqNameType8));
        l.ZqIndexList10_val[i].dataMappingUsageCnt = 0;
    }
}

void OldQuery(ZqCharMenuQueryStruct10 &q) {
    memset(q.sampleSchema, 0, sizeof q.sampleSchema);
    memset(q.sampleServer, 0, sizeof q.sampleServer);
}

void OldLimit(ZqFieldLimitStruct10 &l) {
    // The limits are a union: tableLimits is the live arm only under tag 33. Without this return,
    // a list of mixed limits would have the members of other arms overwritten.
    if (l.dataType != 33) return;
    ZqTableLimitsStruct10 &t = l.ZqFieldLimitStruct10_u.tableLimits;
    memset(t.sampleSchema, 0, sizeof t.sampleSchema);
    memset(t.sampleServer, 0, sizeof t.sampleServer);
}

// Declared ahead because OldItems and OldMenu call each other.
void OldMenu(ZqCharMenuStruct10 &m);

void OldItems(ZqCharMenuItemList10 &items) {
    for (u_int i = 0; i < items.ZqCharMenuItemList10_len; ++i) {
        ZqCharMenuUnion10 &u = items.ZqCharMenuItemList10_val[i].menuUnion;
        // In an item's union, tag 2 means a child menu, while in the menu itself tag 2 means a
        // query. A null child ends the descent.
        if (u.menuType == 2 && u.ZqCharMenuUnion10_u.childMenu)
            OldMenu(*u.ZqCharMenuUnion10_u.childMenu);
    }
}

// A menu of type 1 holding an item of type 2 whose child is a menu of type 2 is walked as OldMenu,
// OldItems, OldMenu, OldQuery, so a query is cleared at any depth. Menus of other types are left
// as they are.
void OldMenu(ZqCharMenuStruct10 &m) {
    if (m.menuType == 1) OldItems(m.ZqCharMenuStruct10_u.menuList);
    if (m.menuType == 2) OldQuery(m.ZqCharMenuStruct10_u.menuQuery);
}

void EmptyQualifier(ZqQualifierStruct8 &q) {
    Free(zqplain_xdr_ZqQualifierStruct8, &q);
}

// Reads the menuSS arm without looking at the tag, so the caller must know that menuType is 5. The
// list keeps its length; only the qualifiers inside its entries are released.
void EmptyExterns(ZqCharMenuStruct10 &m) {
    ZqQualifierList8 &externs = m.ZqCharMenuStruct10_u.menuSS.externList;
    for (u_int i = 0; i < externs.ZqQualifierList8_len; ++i)
        EmptyQualifier(externs.ZqQualifierList8_val[i]);
}

void EmptyMenuQualifiers(ZqCharMenuStruct10 &m);

void EmptyItemQualifiers(ZqCharMenuItemList10 &items) {
    for (u_int i = 0; i < items.ZqCharMenuItemList10_len; ++i) {
        ZqCharMenuUnion10 &u = items.ZqCharMenuItemList10_val[i].menuUnion;
        if (u.menuType == 2 && u.ZqCharMenuUnion10_u.childMenu)
            EmptyMenuQualifiers(*u.ZqCharMenuUnion10_u.childMenu);
    }
}

// Follows the same path as OldMenu but has a third case: server-side menus, type 5, carry
// qualifiers in their extern list although they have no members to clear there.
void EmptyMenuQualifiers(ZqCharMenuStruct10 &m) {
    if (m.menuType == 1) EmptyItemQualifiers(m.ZqCharMenuStruct10_u.menuList);
    if (m.menuType == 2) EmptyQualifier(m.ZqCharMenuStruct10_u.menuQuery.qualifier);
    if (m.menuType == 5) EmptyExterns(m);
}

}  // namespace

TEST(Version10Definitions, EveryVersion10FormThroughVersion9AndBack) {
    // Each key is the record's name, a space and the sample's label. The value is the code the
    // conversion must return for that sample.
    const std::map<std::string, int> refused = {
        {"ZqFieldMappingStruct10 arm 5", ZQ_CONV_BAD_TAG},  // inheritance
    };
    // The returned closure holds its own copy of edit, since the parameter is gone once this call
    // returns.
    auto each = [](auto edit) { return [edit](void *r) { edit(r); }; };
    const Dropped dropped = {
        {"ZqIndexList10 sample",
         each([](void *r) { OldIndexes(*static_cast<ZqIndexList10 *>(r)); })},
        {"ZqIndexListList10 sample", each([](void *r) {
             // The outer list holds whole index lists, so each inner list gets the same edit as a
             // single one.
             auto *l = static_cast<ZqIndexListList10 *>(r);
             for (u_int i = 0; i < l->ZqIndexListList10_len; ++i)
                 OldIndexes(l->ZqIndexListList10_val[i]);
         })},
        {"ZqFieldLimitStruct10 arm 33",
         each([](void *r) { OldLimit(*static_cast<ZqFieldLimitStruct10 *>(r)); })},
        {"ZqFieldLimitList10 sample", each([](void *r) {
             auto *l = static_cast<ZqFieldLimitList10 *>(r);
             for (u_int i = 0; i < l->ZqFieldLimitList10_len; ++i)
                 OldLimit(l->ZqFieldLimitList10_val[i]);
         })},
        {"ZqCharMenuQueryStruct10 sample",
         each([](void *r) { OldQuery(*static_cast<ZqCharMenuQueryStruct10 *>(r)); })},
        {"ZqCharMenuItemStruct10 arm 2", each([](void *r) {
             // The key already fixes the item's tag at 2, so childMenu is read without a check of
             // the tag; only the pointer can still be null.
             auto *item = static_cast<ZqCharMenuItemStruct10 *>(r);
             if (item->menuUnion.ZqCharMenuUnion10_u.childMenu)
                 OldMenu(*item->menuUnion.ZqCharMenuUnion10_u.childMenu);
         })},
        {"ZqCharMenuItemList10 sample",
         each([](void *r) { OldItems(*static_cast<ZqCharMenuItemList10 *>(r)); })},
        {"ZqCharMenuStruct10 arm 1",
         each([](void *r) { OldMenu(*static_cast<ZqCharMenuStruct10 *>(r)); })},
        {"ZqCharMenuStruct10 arm 2",
         each([](void *r) { OldMenu(*static_cast<ZqCharMenuStruct10 *>(r)); })},
    };
    // The samples' and-qualifiers stop at NULL operands, which the deep copies refuse (233).
    Dropped prepare = {
        {"ZqFieldLimitStruct10 arm 33",
         [](void *r) {
             // Table limits may be addressed directly here because the key admits only arm 33.
             EmptyQualifier(static_cast<ZqFieldLimitStruct10 *>(r)
                                ->ZqFieldLimitStruct10_u.tableLimits.qualifier);
         }},
        {"ZqCharMenuQueryStruct10 sample",
         [](void *r) { EmptyQualifier(static_cast<ZqCharMenuQueryStruct10 *>(r)->qualifier); }},
        {"ZqCharMenuItemStruct10 arm 2",
         [](void *r) {
             auto *item = static_cast<ZqCharMenuItemStruct10 *>(r);
             if (item->menuUnion.ZqCharMenuUnion10_u.childMenu)
                 EmptyMenuQualifiers(*item->menuUnion.ZqCharMenuUnion10_u.childMenu);
         }},
        {"ZqCharMenuItemList10 sample",
         [](void *r) { EmptyItemQualifiers(*static_cast<ZqCharMenuItemList10 *>(r)); }},
    };
    // One edit serves all three arms, as EmptyMenuQualifiers chooses by the menu's own tag. These
    // entries are added after the initializer, which is why prepare is not const.
    for (const char *arm :
         {"ZqCharMenuStruct10 arm 1", "ZqCharMenuStruct10 arm 2", "ZqCharMenuStruct10 arm 5"})
        prepare[arm] = [](void *r) { EmptyMenuQualifiers(*static_cast<ZqCharMenuStruct10 *>(r)); };
    TripFamilies(kFamilies, kSchemaSamples, refused, dropped, prepare);
}

// A server-side menu going down keeps its own copies of the keyword and parameter lists; the
// source keeps its lists.
TEST(Version10Definitions, ServerSideMenuListsAreCopiedNotMoved) {
    const ZqSchemaSample *sample = nullptr;
    // If no sample matches, the pointer stays null and the assertion below stops the test before
    // it is used.
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (std::string(s.record) == "ZqCharMenuStruct10" && std::string(s.label) == "arm 5")
            sample = &s;
    ASSERT_NE(sample, nullptr);
    Record src(sample->plain, sample->size);
    ASSERT_TRUE(DecodeRaw(sample->plain, sample->bytes, sample->length, src.p()));
    auto *menu = static_cast<ZqCharMenuStruct10 *>(src.p());
    // Must come before the conversion: an and-qualifier with NULL operands among the externs would
    // make it fail, and the pointers could not be compared.
    EmptyExterns(*menu);
    const ZqFieldValueStruct *keywords =
        menu->ZqCharMenuStruct10_u.menuSS.keywordList.ZqFieldValueList_val;
    // A sample without keywords would prove nothing, since a null pointer looks the same whether
    // the list was copied or moved.
    ASSERT_NE(keywords, nullptr);
    ZqCharMenuStruct8 old;
    ASSERT_EQ(V10ToV8ZqCharMenuStruct(menu, &old), 0);
    // An unchanged pointer shows that the source was not emptied; the different pointer in the
    // older menu shows that it has an allocation of its own.
    EXPECT_EQ(menu->ZqCharMenuStruct10_u.menuSS.keywordList.ZqFieldValueList_val, keywords);
    EXPECT_NE(old.ZqCharMenuStruct8_u.menuSS.keywordList.ZqFieldValueList_val, keywords);
    // Only the copies are released here; the source's lists belong to the record in src.
    Free(zqplain_xdr_ZqCharMenuStruct8, &old);
}
