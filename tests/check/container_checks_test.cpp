// The container, reference and signal checks, default values, field mappings and the pointer
// lists of the multiple-field calls.
#include <gtest/gtest.h>

#include <vector>

#include "check_fixture.h"

namespace {

// The text is copied with Keep, so a temporary such as Repeat(256).c_str() may be passed although
// the returned record holds a pointer. Without a text the union stays zero, which suits types
// whose value the check does not need.
ZQValueStruct Value(unsigned int type, const char *text = nullptr) {
    ZQValueStruct v = {};
    v.dataType = type;
    if (text) v.u.charVal = Keep(text);
    return v;
}

// The field id is fixed. It comes back as the appended text of the messages about the field, so it
// must match the string id in DefaultValues.
int Default(ZQValueStruct v, unsigned int fieldType, ZQStatusList *s) {
    return ValidateZQDefaultValueStruct(&v, fieldType, 536870913, s);
}

}  // namespace

// Some of these lists stop at the first fault and others go on, and the expected messages show
// which: a row lists everything the call leaves, not just the first message.
TEST_F(CheckTest, ContainersReferencesAndSignals) {
    ServerInUtf8();
    Run({
        {"owner lists report every bad owner",
         [](ZQStatusList *s) {
             // Five owners, of which two are bad, and each of those leaves 102 followed by 8800.
             // The pair appearing twice shows that this check goes on after a bad owner. An empty
             // name is not a fault for every owner type, since three owners pass and just one of
             // them has a name.
             ZQContainerOwnerObj owners[] = {{2, ""}, {0, ""}, {1, ""}, {3, ""}, {2, "ok"}};
             ZQContainerOwnerObjList l = {5, owners};
             return ValidateZQContainerOwnerObjList(&l, s);
         },
         Msgs({102, 8800, 102, 8800})},
        {"owner list without array",
         [](ZQStatusList *s) {
             ZQContainerOwnerObjList l = {1, nullptr};
             return ValidateZQContainerOwnerObjList(&l, s);
         },
         Msgs({165})},
        {"integer lists without array",
         [](ZQStatusList *s) {
             // Four checks write to one status list and just the last result is returned. The
             // first three are still covered, because Run compares the whole list and expects 165
             // four times.
             ZQContainerTypeList a = {1, nullptr};
             ZQInternalIdList b = {1, nullptr};
             ZQUnsignedIntList c = {1, nullptr};
             ZQReferenceTypeList d = {1, nullptr};
             ValidateZQContainerTypeList(&a, s);
             ValidateZQInternalIdList(&b, s);
             ValidateZQUnsignedIntList(&c, s);
             return ValidateZQReferenceTypeList(&d, s);
         },
         Msgs({165, 165, 165, 165})},
        {"signals empty", [](ZQStatusList *s) { return ValidateZQSignalList(nullptr, s); },
         Msgs({122})},
        {"signals without array",
         [](ZQStatusList *s) {
             ZQSignalList l = {1, nullptr};
             return ValidateZQSignalList(&l, s);
         },
         Msgs({165})},
        {"reference: none", [](ZQStatusList *s) { return ValidateZQReferenceStruct(nullptr, s); },
         Msgs({8801})},
        {"reference: no label",
         [](ZQStatusList *s) {
             // Label and description are both required, and each has its own number. This row and
             // the next leave out one at a time to tell 8802 from 8803.
             ZQReferenceStruct r = {};
             r.description = Keep("d");
             return ValidateZQReferenceStruct(&r, s);
         },
         Msgs({8802})},
        {"reference: no description",
         [](ZQStatusList *s) {
             ZQReferenceStruct r = {};
             r.label = Keep("l");
             return ValidateZQReferenceStruct(&r, s);
         },
         Msgs({8803})},
        {"reference: no name",
         [](ZQStatusList *s) {
             // With data type 0 the reference is a name held in the record, and the zeroed union
             // makes that name empty, hence 102.
             ZQReferenceStruct r = {Keep("l"), Keep("d"), 0, {}};
             return ValidateZQReferenceStruct(&r, s);
         },
         Msgs({102})},
        {"reference: external with bad value",
         [](ZQStatusList *s) {
             ZQReferenceStruct r = {Keep("l"), Keep("d"), 0, {}};
             // Data type 1 switches the union to the external reference, so no name is needed and
             // the value inside it is checked instead. Its type 60 is refused with the value
             // check's 110.
             r.reference.dataType = 1;
             r.reference.u.extRef.value.dataType = 60;
             return ValidateZQReferenceStruct(&r, s);
         },
         Msgs({110})},
        {"reference list: second bad",
         [](ZQStatusList *s) {
             ZQReferenceStruct r[2] = {{Keep("l"), Keep("d"), 0, {}}, {}};
             // The name makes the first reference complete. The second is all zero and fails on
             // its label, giving 8802 with no further message from the list.
             strcpy(r[0].reference.u.name, "n");
             ZQReferenceList l = {2, r};
             return ValidateZQReferenceList(&l, s);
         },
         Msgs({8802})},
        {"server name of 64",
         [](ZQStatusList *s) { return ValidateZQServerNameType(Keep(Repeat(64)), FALSE, s); },
         {}},
        {"server name of 65",
         [](ZQStatusList *s) { return ValidateZQServerNameType(Keep(Repeat(65)), FALSE, s); },
         Msgs({103})},
        {"locale of 66 at the server",
         [](ZQStatusList *s) { return ValidateZQLocaleType(Keep(Latin(33)), TRUE, s); },
         Msgs({103})},
        {"empty locale", [](ZQStatusList *s) { return ValidateZQLocaleType("", FALSE, s); },
         Msgs({102})},
    });
}

// Messages about the fit between a default and its field carry the field id, while the value
// check's own 110 does not. A bad default therefore leaves 110 without text and then 111 with the
// id. Null and keyword defaults pass here whatever the field: a keyword on an integer field and a
// null on a table field.
TEST_F(CheckTest, DefaultValues) {
    const std::string id = "536870913";
    // The character default is measured in bytes: 255 pass and 256 give 180. These texts are
    // ASCII, so no server code set has to be chosen first.
    Run({
        {"keyword default on an integer field",
         [](ZQStatusList *s) { return Default(Value(1), 2, s); },
         {}},
        {"null default on a table field",
         [](ZQStatusList *s) { return Default(Value(0), 33, s); },
         {}},
        {"character default on an integer field",
         [](ZQStatusList *s) { return Default(Value(4, "x"), 2, s); }, Added{{166, id}}},
        {"integer default on a table field",
         [](ZQStatusList *s) { return Default(Value(2), 33, s); }, Added{{111, id}}},
        {"bad default", [](ZQStatusList *s) { return Default(Value(50), 2, s); },
         Added{{110, ""}, {111, id}}},
        {"character default of 256",
         [](ZQStatusList *s) { return Default(Value(4, Repeat(256).c_str()), 4, s); },
         Added{{180, id}}},
        {"character default of 255",
         [](ZQStatusList *s) { return Default(Value(4, Repeat(255).c_str()), 4, s); },
         {}},
    });
}

// The pointer lists run in parallel: entry n of the values, of the data types and of the ids
// describe the same field. A null pointer means that nothing was given for that field and is
// skipped, but it still takes up its index.
TEST_F(CheckTest, FieldMappingsAndPointerLists) {
    Run({
        {"mapping list missing",
         [](ZQStatusList *s) { return ValidateZQFieldMappingList(nullptr, FALSE, s); },
         Msgs({270})},
        {"mapping list with a bad second mapping",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct m[2] = {};
             // The first mapping is all zero and passes, so 273 comes from the second one's
             // unknown field type.
             m[1].fieldType = 9;
             ZQFieldMappingList l = {2, m};
             return ValidateZQFieldMappingList(&l, FALSE, s);
         },
         Msgs({273})},
        {"mapping pointers skip missing ones",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct bad = {};
             bad.fieldType = 2;
             bad.u.join.schemaIndex = 3;
             // The null entry stands first, so the check has to step over it to reach the join
             // mapping with schema index 3 and report 271.
             ZQFieldMappingStruct *p[] = {nullptr, &bad};
             ZQFieldMappingPtrList l = {2, p};
             return ValidateZQFieldMappingPtrList(&l, FALSE, s);
         },
         Msgs({271})},
        {"defaults against the data-type list",
         [](ZQStatusList *s) {
             static ZQValueStruct a = Value(2), b = Value(2);
             // Traced by index: entry 0 is an integer on type 2 and passes, entry 1 is null and
             // skipped, entry 2 is an integer on type 4 and fails. The appended text is 9, the id
             // at index 2, which shows that the skipped entry did not shift the lists.
             ZQValueStruct *p[] = {&a, nullptr, &b};
             unsigned int types[] = {2, 4, 4};
             ZQInternalId ids[] = {7, 8, 9};
             ZQValuePtrList l = {3, p};
             ZQUnsignedIntList t = {3, types};
             ZQInternalIdList i = {3, ids};
             return ValidateZQDefaultValuePtrList(&l, &t, &i, s);
         },
         Added{{166, "9"}}},
        {"defaults without data types",
         [](ZQStatusList *s) {
             static ZQValueStruct a = Value(4, "x");
             ZQValueStruct *p[] = {&a};
             ZQInternalId ids[] = {7};
             ZQValuePtrList l = {1, p};
             ZQInternalIdList i = {1, ids};
             // With no data types to compare against, a character default passes for any field.
             // The mismatch test depends on the second list being given.
             return ValidateZQDefaultValuePtrList(&l, nullptr, &i, s);
         },
         {}},
        {"empty permissions: nothing for type 32, a warning for character, and on",
         [](ZQStatusList *s) {
             static ZQPermissionList empty = {0, nullptr};
             ZQPermissionStruct bad[] = {{1, 5}};
             ZQPermissionList third = {1, bad};
             // Traced by index: the empty list on type 32 leaves nothing, the empty list on type 4
             // leaves the warning 50, and the third list holds permission 5, which gives 128 and
             // then 127. A warning does not end the loop, and the result is that of the later
             // errors.
             ZQPermissionList *p[] = {&empty, &empty, &third};
             unsigned int types[] = {32, 4, 4};
             ZQPermissionListPtrList l = {3, p};
             ZQUnsignedIntList t = {3, types};
             return ValidateZQPermissionListPtrList(&l, &t, nullptr, s);
         },
         Msgs({50, 128, 127})},
        {"limits of another type",
         [](ZQStatusList *s) {
             ZQFieldLimitStruct zero = {}, integer = {};
             integer.dataType = 2;
             // The limit of type 0 passes on a character field, while the integer limit on the
             // second one does not. The id 8 in the message is the one at its index.
             ZQFieldLimitStruct *p[] = {&zero, &integer};
             unsigned int types[] = {4, 4};
             ZQInternalId ids[] = {7, 8};
             ZQFieldLimitPtrList l = {2, p};
             ZQUnsignedIntList t = {2, types};
             ZQInternalIdList i = {2, ids};
             return ValidateZQFieldLimitPtrList(&l, &t, &i, s);
         },
         Added{{167, "8"}}},
        {"display instances",
         [](ZQStatusList *s) {
             ZQDisplayInstanceStruct d[2] = {};
             // The common properties are empty and both instances are zeroed. One 257 is expected
             // for the whole list, not one for each instance.
             ZQDisplayInstanceList dl = {{0, nullptr}, 2, d};
             ZQDisplayInstanceList *p[] = {&dl};
             ZQDisplayInstanceListPtrList l = {1, p};
             return ValidateZQDisplayInstanceListPtrList(&l, nullptr, s);
         },
         Msgs({257})},
        {"names and owners",
         [](ZQStatusList *s) {
             // Null and empty entries pass in both lists, and the 255-byte text is one too long
             // for either. The same array serves both calls, so the two 103 are one from each
             // check.
             char *names[] = {nullptr, Keep(""), Keep(Repeat(255))};
             ZQNamePtrList l = {3, names};
             ZQAccessNamePtrList o = {3, names};
             ValidateZQAccessNamePtrList(&o, nullptr, s);
             return ValidateZQNamePtrList(&l, nullptr, s);
         },
         Msgs({103, 103})},
        {"pointer list without array",
         [](ZQStatusList *s) {
             ZQNamePtrList l = {2, nullptr};
             // The ids are null as well, yet the missing array is what gets reported.
             return ValidateZQNamePtrList(&l, nullptr, s);
         },
         Msgs({165})},
    });
}
