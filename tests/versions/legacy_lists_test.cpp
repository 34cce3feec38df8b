// Lists between the forms of protocol 7 (9 for users and groups) and the later ones, over the
// samples of the newer forms; the shared members of entry lists and references; and the
// in-place switch between names and text strings.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "records/deep_chain.h"
#include "text/native_fixture.h"
#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

// List conversions are checked in three ways: by round trips over the samples, by hand-built
// records, and by making one allocation after another fail. For the trips, edits strip in place
// what the older forms lose. The later tests are mostly about ownership: comparing addresses tells
// shared members from copied ones, and encoding a source before and after shows that it kept its
// contents. The allocation switch outlasts the call it is meant for, so it is armed just before a
// conversion and set back to 0 right after. The last tests change a list's type within its own
// storage and walk deeply nested menus.
const Family kFamilies[] = {
    FAMILY(ZqReferenceUnion8, ZqReferenceUnion, V8ToV1ReferenceUnion, V1ToV8ReferenceUnion),
    FAMILY(ZqContainerInfoStruct8, ZqContainerInfoStruct, V8ToV1ContainerInfoStruct,
           V1ToV8ContainerInfoStruct),
    FAMILY(ZqContainerInfoList8, ZqContainerInfoList, V8ToV1ContainerInfoList,
           V1ToV8ContainerInfoList),
    FAMILY(ZqContainerOwnerObj8, ZqContainerOwnerObj, V8ToV1ContainerOwnerObj,
           V1ToV8ContainerOwnerObj),
    FAMILY(ZqStructItemStruct8, ZqStructItemStruct, V8ToV1StructItemStruct, V1ToV8StructItemStruct),
    FAMILY(ZqStructItemList8, ZqStructItemList, V8ToV1StructItemList, V1ToV8StructItemList),
    FAMILY(ZqUserInfoStruct8, ZqUserInfoStruct3, V8ToV3UserInfoStruct, V3ToV8UserInfoStruct),
    FAMILY(ZqUserInfoList8, ZqUserInfoList3, V8ToV3UserInfoList, V3ToV8UserInfoList),
    FAMILY(ZqUserInfoList10, ZqUserInfoList8, V10ToV8ZqUserInfoList, V8ToV10ZqUserInfoList),
    FAMILY(ZqGroupInfoList10, ZqGroupInfoList, V10ToV1ZqGroupInfoList, V1ToV10ZqGroupInfoList),
};

// Empties one member of a record that stays in use. Once freed, the member is zeroed, so the later
// release of the whole record finds an empty list there. T and with it the size come from the
// pointer, but proc is untyped and must be the routine for that same type.
template <class T>
void FreeMember(T *member, xdrproc_t proc) {
    xdr_free(proc, reinterpret_cast<char *>(member));
    memset(member, 0, sizeof *member);
}

// Every container keeps its first owner only.
void FirstOwner(ZqContainerInfoStruct8 &c) {
    auto &owners = c.ownerObjList;
    // Lowering the length is enough to hide the other owners; the array stays as allocated. A
    // length of 3 becomes 1, while 0 and 1 stay.
    if (owners.ZqContainerOwnerObjList8_len > 1) owners.ZqContainerOwnerObjList8_len = 1;
}

// The array and its length are passed apart because every list type names these two members after
// itself. With length 0 nothing is read, so a null array is fine.
template <class List, class Edit>
void EachOf(List &list, u_int len, Edit edit) {
    for (u_int i = 0; i < len; ++i) edit(list[i]);
}

}  // namespace

TEST(LegacyLists, EveryNewerFormThroughTheOldFormAndBack) {
    const Dropped dropped = {
        {"ZqContainerInfoStruct8 sample",
         [](void *r) { FirstOwner(*static_cast<ZqContainerInfoStruct8 *>(r)); }},
        {"ZqContainerInfoList8 sample",
         [](void *r) {
             auto *l = static_cast<ZqContainerInfoList8 *>(r);
             EachOf(l->ZqContainerInfoList8_val, l->ZqContainerInfoList8_len, FirstOwner);
         }},
        {"ZqStructItemStruct8 sample",
         [](void *r) {
             FreeMember(&static_cast<ZqStructItemStruct8 *>(r)->selectedElements,
                        P(zqplain_xdr_ZqTextStringList));
         }},
        {"ZqStructItemList8 sample",
         [](void *r) {
             auto *l = static_cast<ZqStructItemList8 *>(r);
             // The list suffers the same loss as the single struct, once per element; its length
             // and the other members still have to come back.
             EachOf(l->ZqStructItemList8_val, l->ZqStructItemList8_len, [](ZqStructItemStruct8 &e) {
                 FreeMember(&e.selectedElements, P(zqplain_xdr_ZqTextStringList));
             });
         }},
        {"ZqUserInfoStruct8 sample",
         [](void *r) {
             FreeMember(&static_cast<ZqUserInfoStruct8 *>(r)->userDetails,
                        P(zqplain_xdr_ZqUserLicenseList8));
         }},
        {"ZqUserInfoList8 sample",
         [](void *r) {
             auto *l = static_cast<ZqUserInfoList8 *>(r);
             EachOf(l->ZqUserInfoList8_val, l->ZqUserInfoList8_len, [](ZqUserInfoStruct8 &e) {
                 FreeMember(&e.userDetails, P(zqplain_xdr_ZqUserLicenseList8));
             });
         }},
        {"ZqUserInfoList10 sample",
         [](void *r) {
             auto *l = static_cast<ZqUserInfoList10 *>(r);
             // The details in version 10 are a type of their own, so they need their own XDR
             // routine here and not the one used for the version-8 lists above.
             EachOf(l->ZqUserInfoList10_val, l->ZqUserInfoList10_len, [](ZqUserInfoStruct10 &e) {
                 FreeMember(&e.userDetails, P(zqplain_xdr_ZqUserLicenseList10));
             });
         }},
        // The category comes back from the group id: 1 for the administrators (7), else 0.
        {"ZqGroupInfoList10 sample",
         [](void *r) {
             auto *l = static_cast<ZqGroupInfoList10 *>(r);
             EachOf(l->ZqGroupInfoList10_val, l->ZqGroupInfoList10_len,
                    [](ZqGroupInfoStruct10 &e) { e.groupCategory = e.groupId == 7 ? 1 : 0; });
         }},
    };
    TripFamilies(kFamilies, kSchemaSamples, {}, dropped);
}

TEST(LegacyLists, GroupCategoryFollowsTheAdministratorGroup) {
    ZqGroupInfoStruct groups[2];
    memset(groups, 0, sizeof groups);
    groups[0].groupId = 7;
    groups[1].groupId = 8;
    // The old list borrows the array on the stack, so it must not go through Free; the converted
    // list is the one released at the end.
    ZqGroupInfoList old = {2, groups};
    ZqGroupInfoList10 up;
    ASSERT_EQ(V1ToV10ZqGroupInfoList(&old, &up), 0);
    EXPECT_EQ(up.ZqGroupInfoList10_val[0].groupCategory, 1u);
    EXPECT_EQ(up.ZqGroupInfoList10_val[1].groupCategory, 0u);
    Free(zqplain_xdr_ZqGroupInfoList10, &up);
}

// Names longer than the old 30 bytes go down as their first whole characters: struct items keep
// their types, containers their first owner.
TEST(LegacyLists, NamesAreCutGoingDown) {
    // The second item's cut relies on this: with UTF-8 as the native code set, two bytes can form
    // one character. It has to be in place before the conversions run.
    NativeCodeSet utf8(ZQ_CODESET_UTF8);
    ZqStructItemStruct8 items[2];
    memset(items, 0, sizeof items);
    items[0].type = 2;
    memset(items[0].name, 's', 40);
    items[1].type = 5;
    memset(items[1].name, 's', 29);
    // A plain cut at 30 bytes would keep 29 letters and the first half of this character, so the
    // expected name has 29 bytes. The 6 bytes copied are the character's two and the four of
    // "tail"; the terminator comes from the memset above.
    memcpy(items[1].name + 29, "\xc3\xa9tail", 6);  // bytes 30 and 31 are one character
    ZqStructItemList8 list = {2, items};
    ZqStructItemList old;
    ASSERT_EQ(V8ToV1StructItemList(&list, &old), 0);
    ASSERT_EQ(old.ZqStructItemList_len, 2u);
    EXPECT_EQ(old.ZqStructItemList_val[0].type, 2u);
    EXPECT_EQ(std::string(old.ZqStructItemList_val[0].name), std::string(30, 's'));
    EXPECT_EQ(old.ZqStructItemList_val[1].type, 5u);
    EXPECT_EQ(std::string(old.ZqStructItemList_val[1].name), std::string(29, 's'));
    Free(zqplain_xdr_ZqStructItemList, &old);

    ZqContainerOwnerObj8 owner = {2, {}};
    // With no zero byte in the array, a conversion that searched for the end of the name without a
    // bound would run past it.
    memset(owner.ownerName, 'o', sizeof owner.ownerName);  // no terminator
    ZqContainerInfoStruct8 container;
    memset(&container, 0, sizeof container);
    memset(container.name, 'c', 40);
    // The one-owner list points at the stack object above, so this container must not be released
    // with Free.
    container.ownerObjList = {1, &owner};
    ZqContainerInfoStruct oldContainer;
    ASSERT_EQ(V8ToV1ContainerInfoStruct(&container, &oldContainer), 0);
    EXPECT_EQ(std::string(oldContainer.name), std::string(30, 'c'));
    EXPECT_EQ(std::string(oldContainer.ownerName), std::string(30, 'o'));
    EXPECT_EQ(oldContainer.ownerType, 2);
}

namespace {

// Builds a reference whose texts are on the heap. Data type 1 takes the external arm, which has
// allocations of its own: three group ids, 10, 11 and 12, and a character value. Any other type
// takes the arm that holds its name inline. Between them the two arms show what a conversion must
// copy deeply and what it can copy as bytes.
ZqReferenceStruct8 Reference8(const char *label, u_int dataType) {
    ZqReferenceStruct8 r;
    memset(&r, 0, sizeof r);
    r.label = Dup(label);
    r.description = Dup("about it");
    r.type = 3;
    r.reference.dataType = dataType;
    if (dataType == 1) {
        ZqExtReferenceStruct &ext = r.reference.ZqReferenceUnion8_u.extRef;
        ext.groupList.ZqInternalIdList_len = 3;
        ext.groupList.ZqInternalIdList_val =
            static_cast<ZqInternalId *>(calloc(3, sizeof(ZqInternalId)));
        for (int i = 0; i < 3; ++i) ext.groupList.ZqInternalIdList_val[i] = 10 + i;
        // The value has a tag of its own inside the reference's union. It is set along with
        // charVal so that encoding and Free find the text.
        ext.value.dataType = 4;
        ext.value.ZqValueStruct_u.charVal = Dup("http://example.invalid/x");
    } else {
        strcpy(r.reference.ZqReferenceUnion8_u.name, "Form");
    }
    return r;
}

// Releases what a converted reference owns (its union), never the shared label.
void ReleaseConverted(ZqReferenceStruct &r) {
    Free(zqplain_xdr_ZqReferenceUnion, &r.reference);
    // This also drops the borrowed label and description pointers, so r no longer points at texts
    // that belong to the source.
    memset(&r, 0, sizeof r);
}

}  // namespace

// A reference's label and description stay the source's (shared, the source never cleared);
// its external reference is the destination's own; allocation failures leave nothing.
TEST(LegacyLists, ReferencesShareTheirTextsAndOwnTheirUnion) {
    // The list is on the heap because the test ends by passing it whole to Free, which releases
    // the array along with the texts.
    auto *refs = static_cast<ZqReferenceStruct8 *>(calloc(2, sizeof(ZqReferenceStruct8)));
    refs[0] = Reference8("first", 1);
    refs[1] = Reference8("second", 0);
    ZqReferenceList8 list = {2, refs};
    const Bytes before = Encode(zqplain_xdr_ZqReferenceList8, &list);
    ZqReferenceList old;
    ASSERT_EQ(V8ToV1ReferenceList(&list, &old), 0);
    ASSERT_EQ(old.ZqReferenceList_len, 2u);
    // Addresses are compared, not texts: an equal copy would pass a text comparison and still not
    // be shared.
    EXPECT_EQ(old.ZqReferenceList_val[0].label, refs[0].label);
    EXPECT_EQ(old.ZqReferenceList_val[1].description, refs[1].description);
    const ZqExtReferenceStruct &ext =
        old.ZqReferenceList_val[0].reference.ZqReferenceUnion_u.extRef;
    // Here the address must differ while the contents agree: the third id is 10 + 2 = 12.
    EXPECT_NE(ext.groupList.ZqInternalIdList_val,
              refs[0].reference.ZqReferenceUnion8_u.extRef.groupList.ZqInternalIdList_val);
    EXPECT_EQ(ext.groupList.ZqInternalIdList_val[2], 12u);
    EXPECT_STREQ(old.ZqReferenceList_val[1].reference.ZqReferenceUnion_u.name, "Form");
    for (u_int i = 0; i < 2; ++i) ReleaseConverted(old.ZqReferenceList_val[i]);
    free(old.ZqReferenceList_val);
    // Encoding after the converted list is gone shows that its release took none of the shared
    // texts with it.
    EXPECT_EQ(Encode(zqplain_xdr_ZqReferenceList8, &list), before);

    int failures = 0;
    // Allocation n is made to fail for n = 1, 2, 3 and so on, until a run ends without the failure
    // firing, which means the conversion makes fewer than n allocations. If it made 4, turns 1 to
    // 4 would fail and turn 5 would succeed, clean up and leave the loop. The 100 merely bounds
    // the search.
    for (int64_t n = 1; n < 100; ++n) {
        memset(&old, 0, sizeof old);
        size_t heap = HeapInUse();
        ZqRecordFailAllocation(n);
        int rc = V8ToV1ReferenceList(&list, &old);
        bool fired = ZqRecordFailureFired();
        // Switched off once the result and the flag are read, so that the checks and the cleanup
        // cannot run into the failure themselves.
        ZqRecordFailAllocation(0);
        if (!fired) {
            for (u_int i = 0; i < old.ZqReferenceList_len; ++i)
                ReleaseConverted(old.ZqReferenceList_val[i]);
            free(old.ZqReferenceList_val);
            break;
        }
        ++failures;
        // Either out-of-memory code will do here, whereas the switch between names and texts
        // further down must give ZQ_CONV_NO_MEMORY_LEGACY.
        EXPECT_TRUE(rc == ZQ_CONV_NO_MEMORY_LEGACY || rc == ZQ_CONV_NO_MEMORY) << rc;
        // An all-zero output tells the caller there is nothing to release, and the heap comparison
        // after it shows that nothing was left unreachable.
        EXPECT_TRUE(AllZero(&old, sizeof old));
        EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
    }
    // At least three failing turns prove that the loop got beyond the first allocation and also
    // hit conversions that were already partly built.
    EXPECT_GT(failures, 2);
    EXPECT_EQ(Encode(zqplain_xdr_ZqReferenceList8, &list), before);
    Free(zqplain_xdr_ZqReferenceList8, &list);
}

// Entry lists share the ids and descriptions going up; the source stays whole, so the mapper's
// release of its own copy decides who frees them.
TEST(LegacyLists, EntryListsShareGoingUpAndCopyTheBoundedDescriptionGoingDown) {
    // Every list in this test points at this stack array, so none of them can go through an XDR
    // free; the heap parts are freed one by one at the end.
    ZqEntryIdType ids[1] = {"000000000000001"};
    ZqEntryListStruct4 items[1] = {{{1, ids}, Dup("short")}};
    ZqEntryListList4 list = {1, items};
    ZqEntryListList8 up;
    ASSERT_EQ(V4ToV8EntryListList(&list, &up), 0);
    // Going up, the description and the ids keep their addresses, so the upper list owns nothing
    // but its element array.
    EXPECT_EQ(up.ZqEntryListList8_val[0].shortDesc, items[0].shortDesc);
    EXPECT_EQ(up.ZqEntryListList8_val[0].entryId.ZqEntryIdList_val, ids);
    EXPECT_EQ(items[0].shortDesc != nullptr, true);

    std::string longDesc(200, 'd');
    ZqEntryListStruct8 wide[1] = {{{1, ids}, Dup(longDesc)}};
    ZqEntryListList8 newer = {1, wide};
    ZqEntryListList4 down;
    ASSERT_EQ(V8ToV4EntryListList(&newer, &down), 0);
    // Going down, 200 bytes become 128, which takes a new string. That is why this description is
    // freed with its array below, while the one shared going up is freed once, through the source.
    EXPECT_EQ(std::string(down.ZqEntryListList4_val[0].shortDesc), longDesc.substr(0, 128));
    free(down.ZqEntryListList4_val[0].shortDesc);
    free(down.ZqEntryListList4_val);
    free(up.ZqEntryListList8_val);
    free(items[0].shortDesc);
    free(wide[0].shortDesc);
}

namespace {

// The length in each pair is stored as given and not worked out from the text, so a test can claim
// more than there is, as {200, "ab"} does. Array and texts are on the heap because the in-place
// conversions take them over.
ZqTextStringList Texts(std::vector<std::pair<u_int, std::string>> items) {
    ZqTextStringList list = {
        static_cast<u_int>(items.size()),
        static_cast<ZqTextString *>(calloc(items.size(), sizeof(ZqTextString)))};
    for (size_t i = 0; i < items.size(); ++i)
        list.ZqTextStringList_val[i] = {items[i].first, Dup(items[i].second)};
    return list;
}

// The list's storage read as the caller's name list.
ZQNameList AsNames(const void *storage) {
    // Copying the bytes avoids reading the storage through a pointer to an unrelated type. The
    // result is a view: its nameList still belongs to the storage and must not be freed twice.
    ZQNameList names;
    memcpy(&names, storage, sizeof names);
    return names;
}

}  // namespace

TEST(LegacyLists, NamesAndTextStringsSwitchInPlace) {
    // Lengths 4, 1 and 254 become three names, the second empty.
    ZqTextStringList list = Texts({{4, "abc"}, {1, ""}, {254, std::string(253, 'n')}});
    // From here until the switch back the variable holds a name list despite its declared type, so
    // its text string members must not be used.
    ASSERT_EQ(convert8TslToZQNameList(&list), 0);
    ZQNameList asNames = AsNames(&list);
    const ZQNameList *names = &asNames;
    ASSERT_EQ(names->numItems, 3u);
    EXPECT_STREQ(names->nameList[0], "abc");
    EXPECT_STREQ(names->nameList[1], "");
    // 253 characters and the terminator make 254, the longest text in this test that still becomes
    // a name.
    EXPECT_EQ(strlen(names->nameList[2]), 253u);
    // And back: lengths count the terminator.
    ASSERT_EQ(convert8TslFromZqNameList8(static_cast<ZqNameList8 *>(static_cast<void *>(&list))),
              0);
    ASSERT_EQ(list.ZqTextStringList_len, 3u);
    // "abc" is 3 characters and a terminator, so 4; the empty name still counts its terminator, so
    // 1.
    EXPECT_EQ(list.ZqTextStringList_val[0].ZqTextString_len, 4u);
    EXPECT_EQ(list.ZqTextStringList_val[1].ZqTextString_len, 1u);
    EXPECT_STREQ(list.ZqTextStringList_val[0].ZqTextString_val, "abc");
    // The XDR routine for text strings fits again because the list was switched back first.
    Free(zqplain_xdr_ZqTextStringList, &list);

    // A text of 255 bytes with its terminator does not fit a name: 103 and an empty list.
    ZqTextStringList tooLong = Texts({{4, "abc"}, {255, std::string(254, 'x')}});
    // One byte more than the longest text accepted above. The test frees nothing afterwards, so
    // the conversion itself has to release both texts, including the "abc" that would have fitted.
    EXPECT_EQ(convert8TslToZQNameList(&tooLong), ZQ_CONV_NAME_TOO_LONG);
    EXPECT_EQ(tooLong.ZqTextStringList_len, 0u);
    EXPECT_EQ(tooLong.ZqTextStringList_val, nullptr);

    // A claimed length beyond the text's storage is read up to its terminator only.
    ZqTextStringList lying = Texts({{200, "ab"}});
    ASSERT_EQ(convert8TslToZQNameList(&lying), 0);
    ZQNameList lyingNames = AsNames(&lying);
    EXPECT_STREQ(lyingNames.nameList[0], "ab");
    // This list is still in its name form, so the XDR routine for text strings would misread it; a
    // single free of the array releases the names.
    free(lyingNames.nameList);

    // Under every allocation failure the list ends empty with nothing left behind.
    for (int64_t n = 1; n < 10; ++n) {
        // A failed switch empties the list, so each turn builds a new one. It is turned into names
        // before the failure is armed, which leaves the way back as the one step under test.
        ZqTextStringList l = Texts({{4, "abc"}, {4, "def"}});
        ASSERT_EQ(convert8TslToZQNameList(&l), 0);
        size_t heap = HeapInUse();
        ZqRecordFailAllocation(n);
        int rc = convert8TslFromZqNameList8(static_cast<ZqNameList8 *>(static_cast<void *>(&l)));
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            EXPECT_EQ(rc, 0);
            Free(zqplain_xdr_ZqTextStringList, &l);
            break;
        }
        EXPECT_EQ(rc, ZQ_CONV_NO_MEMORY_LEGACY);
        EXPECT_EQ(l.ZqTextStringList_len, 0u);
        EXPECT_EQ(l.ZqTextStringList_val, nullptr);
        // Less than or equal, because the names array was already counted in heap and the failed
        // switch releases it too.
        EXPECT_LE(HeapInUse(), heap);
    }

    ZqWorkflowConnectStruct8 none;
    memset(&none, 0, sizeof none);
    // An all-zero connection has nothing to convert, and both directions must report success.
    EXPECT_EQ(convert8TslToZQWorkflowConnectStruct(&none), 0);
    EXPECT_EQ(convert8TslFromZQWorkflowConnectStruct(&none), 0);
}

TEST(LegacyLists, MenuWalksLeaveTheMenuAndStopWhereTheStackEnds) {
    // A list menu whose item holds a child list menu, nested deeper than the small stack carries.
    std::vector<ZqCharMenuStruct10> menus(20000);
    // Both vectors get their full size at once. The menus point into items and at one another, so
    // growing either vector would leave those pointers dangling.
    std::vector<ZqCharMenuItemStruct10> items(menus.size());
    for (size_t i = 0; i < menus.size(); ++i) {
        memset(&menus[i], 0, sizeof menus[i]);
        memset(&items[i], 0, sizeof items[i]);
        menus[i].menuType = 1;
        menus[i].ZqCharMenuStruct10_u.menuList = {1, &items[i]};
        // The last menu's item keeps type 0 and no child, which ends the chain.
        if (i + 1 < menus.size()) {
            items[i].menuUnion.menuType = 2;
            items[i].menuUnion.ZqCharMenuUnion10_u.childMenu = &menus[i + 1];
        }
    }
    // Past any fixed bound of old the walk goes on; deeper than the stack it stops with 9012.
    zqtest::OnSmallStack([&] {
        // Starting 600 menus before the end gives a walk of 600 levels that must finish, while
        // starting at index 0 gives 20000, where the walk must return an error instead of
        // overrunning the stack. The vectors own every node, so neither walk may free one.
        EXPECT_EQ(convert10TslToZQCharMenuStruct(&menus[menus.size() - 600]), 0);
        EXPECT_EQ(convert10TslFromZQCharMenuStruct(&menus[0]), ZQ_CONV_TOO_DEEP);
    });
    // A null menu is an empty walk and succeeds.
    EXPECT_EQ(convert10TslToZQCharMenuStruct(nullptr), 0);
}
