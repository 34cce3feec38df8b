// Lists of entries, containers, references, struct items, users and groups between their
// forms of protocol 7 (and 9 for users and groups) and the later forms, and the in-place
// switch of a list between 255-byte names and counted text strings. Where the old converters
// moved members out of their source, these share them: the destination refers to the source's
// storage, and only what a converter allocated is ever released through the destination.
#include <string.h>

#include <zq/records_base.h>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// One storage serves as the caller's name list and as the wire text-string list: a count and
// an array pointer at the same places, and 255-byte names in both name forms.
static_assert(sizeof(ZQNameList) == sizeof(ZqTextStringList));
// SetHeader and the two in-place converters read and write either form through one header layout.
// These checks stop the build if the count or the array pointer moves in one form only.
static_assert(offsetof(ZQNameList, numItems) == offsetof(ZqTextStringList, ZqTextStringList_len));
static_assert(offsetof(ZQNameList, nameList) == offsetof(ZqTextStringList, ZqTextStringList_val));
static_assert(sizeof(ZqNameList8) == sizeof(ZqTextStringList));
static_assert(offsetof(ZqNameList8, ZqNameList8_len) ==
              offsetof(ZqTextStringList, ZqTextStringList_len));
static_assert(offsetof(ZqNameList8, ZqNameList8_val) ==
              offsetof(ZqTextStringList, ZqTextStringList_val));
// An array made as ZqNameType8 is later read through the caller's name type, so the element size
// must match or each name after the first would be read from the wrong place.
static_assert(sizeof(ZQNameType) == sizeof(ZqNameType8));

constexpr u_int kLongestText = sizeof(ZqNameType8) - 1;  // 254 bytes and the terminator

// Writes the shared header (count, array) of a list in its other form; through memcpy, since
// the storage's declared type is the form it was in.
void SetHeader(void *list, u_int count, void *array) {
    // Count and pointer are written separately at their checked offsets, so padding between them
    // is left alone. Callers pass either a full count with its array or zero with NULL.
    memcpy(static_cast<char *>(list) + offsetof(ZqTextStringList, ZqTextStringList_len), &count,
           sizeof count);
    memcpy(static_cast<char *>(list) + offsetof(ZqTextStringList, ZqTextStringList_val), &array,
           sizeof array);
}

// ---- Entries: the elements share their ids and descriptions with the source.

int EntryUp(const ZqEntryListStruct4 &s, ZqEntryListStruct8 &d) {
    // Nothing is allocated here, so this cannot fail and the new element owns nothing. Releasing
    // both the source and the destination in full would free the same ids and descriptions twice.
    d.entryId = s.entryId;
    d.shortDesc = s.shortDesc;
    return 0;
}

// ---- References.

int ExtRef(const ZqExtReferenceStruct &s, ZqExtReferenceStruct &d) {
    // The external reference has the same form in both protocols, so both directions use this deep
    // copy. The union must own its storage because ReleaseReference frees it while the source
    // lives on.
    int rc = CopyPlainArray(&d.groupList.ZqInternalIdList_len, &d.groupList.ZqInternalIdList_val,
                            s.groupList.ZqInternalIdList_len, s.groupList.ZqInternalIdList_val);
    // Any failure of the array copy is reported as the legacy out-of-memory code, whatever code
    // the copy itself returned.
    if (rc != 0) return kNoMemory;
    rc = CopyZqValueStruct(&d.value, &s.value);
    // The group list is already copied when the value fails, so it is released here. RefUnion
    // afterwards only zeroes the union and would otherwise lose that array.
    if (rc != 0) Release(Proc(xdr_ZqExtReferenceStruct), &d);
    return rc;
}

// Only the name arm differs between the forms: tag 0 widens the name and tag 1 deep-copies the
// external reference. Other tags are refused, since the tag decides which arm is valid and which
// one a later release walks.
int RefUnion(const ZqReferenceUnion &s, ZqReferenceUnion8 &d) {
    d.dataType = s.dataType;
    int rc = 0;
    switch (s.dataType) {
        case 0:
            Widen(s.ZqReferenceUnion_u.name, d.ZqReferenceUnion8_u.name);
            break;
        case 1:
            rc = ExtRef(s.ZqReferenceUnion_u.extRef, d.ZqReferenceUnion8_u.extRef);
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    // The tag was set before the arm was converted. Zeroing the whole union keeps a failed
    // destination from carrying a tag with no matching content.
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

// The way down mirrors the overload above, and Reference picks between the two by its argument
// types.
int RefUnion(const ZqReferenceUnion8 &s, ZqReferenceUnion &d) {
    d.dataType = s.dataType;
    int rc = 0;
    switch (s.dataType) {
        case 0:
            // A long name is cut here, not refused as NarrowWhole would do. With single-byte
            // characters, a 40-byte name keeps its first 30 bytes.
            Narrow(s.ZqReferenceUnion8_u.name, d.ZqReferenceUnion_u.name);
            break;
        case 1:
            rc = ExtRef(s.ZqReferenceUnion8_u.extRef, d.ZqReferenceUnion_u.extRef);
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

// The label and description are shared with the source; the union is the destination's own.
template <class S, class D>
int Reference(const S &s, D &d) {
    // The union goes first because it is the only step that can fail. On an error the shared
    // pointers have not been set yet, so the element owns nothing and SharingArray may skip it
    // when it releases the earlier ones.
    int rc = RefUnion(s.reference, d.reference);
    if (rc != 0) return rc;
    d.label = s.label;
    d.description = s.description;
    d.type = s.type;
    return 0;
}

// ---- Containers, struct items, users and groups (everything the destination holds is its own).

int ContainerUp(const ZqContainerInfoStruct &s, ZqContainerInfoStruct8 &d) {
    // The owner is allocated before d is touched, so running out of memory leaves the destination
    // as it came in.
    auto *owner =
        static_cast<ZqContainerOwnerObj8 *>(ZqRecordCalloc(1, sizeof(ZqContainerOwnerObj8)));
    if (owner == nullptr) return kNoMemory;
    Widen(s.name, d.name);
    Widen(s.ownerName, owner->ownerName);
    // The old form holds exactly one owner inline, with a signed type. Going up it becomes a list
    // of one, even when the owner type is 0 and the name is empty.
    owner->type = static_cast<u_int>(s.ownerType);
    d.type = s.type;
    // The destination takes over the owner node here, and the release routine of the new form
    // frees it along with the list.
    d.ownerObjList = {1, owner};
    return 0;
}

// The first owner goes to the old form; the others have no place there.
int ContainerDown(const ZqContainerInfoStruct8 &s, ZqContainerInfoStruct &d) {
    d.type = s.type;
    Narrow(s.name, d.name);
    // With an empty owner list the owner fields are not written and keep the cleared values of the
    // destination. Of three owners only the first survives, so going down and up again gives a
    // list of one.
    if (s.ownerObjList.ZqContainerOwnerObjList8_len > 0) {
        const ZqContainerOwnerObj8 &first = s.ownerObjList.ZqContainerOwnerObjList8_val[0];
        d.ownerType = static_cast<int>(first.type);
        Narrow(first.ownerName, d.ownerName);
    }
    return 0;
}

// The direction follows from the source type: a version 8 owner is narrowed, the old one is
// widened. One body therefore serves both converters.
template <class S, class D>
int Owner(const S &s, D &d) {
    d.type = s.type;
    NameOf(s.ownerName, d.ownerName, std::is_same_v<S, ZqContainerOwnerObj8>);
    return 0;
}

// The selected elements have no place in the old form.
int StructItemDown(const ZqStructItemStruct8 &s, ZqStructItemStruct &d) {
    d.type = s.type;
    Narrow(s.name, d.name);
    return 0;
}

// The selected elements are not written, so the new form's list is empty only because the
// destination arrives cleared.
int StructItemUp(const ZqStructItemStruct &s, ZqStructItemStruct8 &d) {
    d.type = s.type;
    Widen(s.name, d.name);
    return 0;
}

// The members every user form carries alike; the license details differ and are not carried.
template <class S, class D>
int User(const S &s, D &d) {
    // The bound is the size of the destination's field, so a longer user name is cut and still
    // ends with a terminator.
    CopyText(s.userName, d.userName, sizeof d.userName);
    d.connectTime = s.connectTime;
    d.lastAccess = s.lastAccess;
    d.defaultNotifyMech = s.defaultNotifyMech;
    int rc = DupString(&d.emailAddr, s.emailAddr, kNoMemory);
    // The e-mail address is the only member allocated here. When its copy fails there is nothing
    // to free, and zeroing drops the plain members already set.
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

// The one group id to which GroupUp gives category 1.
constexpr ZqInternalId kAdministratorGroup = 7;

int GroupUp(const ZqGroupInfoStruct &s, ZqGroupInfoStruct10 &d) {
    d.groupId = s.groupId;
    d.groupType = s.groupType;
    // The old form has no category, so it is derived from the id alone: group 7 gets 1, and group
    // 8 gets 0.
    d.groupCategory = s.groupId == kAdministratorGroup ? 1 : 0;
    return CopyZqNameList(&d.groupName, &s.groupName);
}

// The category is dropped on the way down. A later GroupUp derives it again from the id, so a
// category that differs from that rule does not survive the round trip.
int GroupDown(const ZqGroupInfoStruct10 &s, ZqGroupInfoStruct &d) {
    d.groupId = s.groupId;
    d.groupType = s.groupType;
    return CopyZqNameList(&d.groupName, &s.groupName);
}

// A converted reference frees its union only: label and description are the source's.
template <class R>
void ReleaseReference(R &r, xdrproc_t unionProc) {
    // The union's own routine is used because the routine of the whole reference would also free
    // the label and description. xdr_free releases what the union points to, while the struct
    // itself sits in the array that SharingArray frees next.
    xdr_free(unionProc, reinterpret_cast<char *>(&r.reference));
    memset(&r, 0, sizeof r);
}

// ---- In place: names and text strings on one storage.

int TextsToNames(void *storage) {
    // A missing list, a zero count or a NULL array is success with nothing changed. An empty
    // header reads the same in both forms, so it needs no rewrite.
    if (storage == nullptr) return 0;
    ZqTextStringList header;
    // The header is copied out with memcpy because the storage may be declared as the other list
    // form. Changes reach the caller only through SetHeader at the end.
    memcpy(&header, storage, sizeof header);
    ZqTextStringList *list = &header;
    if (list->ZqTextStringList_len == 0 || list->ZqTextStringList_val == nullptr) return 0;
    const u_int count = list->ZqTextStringList_len;
    ZqTextString *texts = list->ZqTextStringList_val;
    // The zeroed array supplies the terminators, since the copy below writes only the bytes of
    // each name. An empty text becomes an empty name at the same position.
    auto *names = static_cast<ZqNameType8 *>(ZqRecordCalloc(count, sizeof(ZqNameType8)));
    int rc = names ? 0 : kNoMemory;
    for (u_int i = 0; rc == 0 && i < count; ++i) {
        const ZqTextString &t = texts[i];
        if (t.ZqTextString_len > kLongestText) {
            rc = ZQ_CONV_NAME_TOO_LONG;
        } else if (t.ZqTextString_len > 0 && t.ZqTextString_val) {
            // The copy ends at the count or at the first zero byte, whichever comes first. A text
            // counted as 4 that holds "abc" and a terminator copies 3 bytes, and one without a
            // terminator copies its full count.
            memcpy(names[i], t.ZqTextString_val, strnlen(t.ZqTextString_val, t.ZqTextString_len));
        }
    }
    // The old texts are freed on failure too: the call consumes its input either way. This must
    // come after the loop above, which still reads them.
    for (u_int i = 0; i < count; ++i) ZqRecordFree(texts[i].ZqTextString_val);
    ZqRecordFree(texts);
    if (rc != 0) {
        ZqRecordFree(names);
        names = nullptr;
    }
    // On an error the header becomes zero and NULL, so the caller is left with an empty list and
    // no pointer to the freed arrays.
    SetHeader(storage, rc == 0 ? count : 0, names);
    return rc;
}

// The reverse of TextsToNames, with the same contract: the old array is consumed in either case,
// and a failure leaves an empty list.
int NamesToTexts(void *storage) {
    if (storage == nullptr) return 0;
    ZqNameList8 header;
    memcpy(&header, storage, sizeof header);
    ZqNameList8 *list = &header;
    if (list->ZqNameList8_len == 0 || list->ZqNameList8_val == nullptr) return 0;
    const u_int count = list->ZqNameList8_len;
    ZqNameType8 *names = list->ZqNameList8_val;
    auto *texts = static_cast<ZqTextString *>(ZqRecordCalloc(count, sizeof(ZqTextString)));
    int rc = texts ? 0 : kNoMemory;
    for (u_int i = 0; rc == 0 && i < count; ++i) {
        // The bound keeps the scan inside the array element, so a name that fills all 255 bytes
        // without a terminator yields its first 254.
        size_t len = strnlen(names[i], sizeof(ZqNameType8) - 1);
        char *text = static_cast<char *>(ZqRecordMalloc(len + 1));
        if (text == nullptr) {
            rc = kNoMemory;
            break;
        }
        memcpy(text, names[i], len);
        text[len] = '\0';
        // The count includes the terminator: the name "abc" becomes a text of length 4, and an
        // empty name becomes one of length 1, not a NULL text.
        texts[i] = {static_cast<u_int>(len + 1), text};
    }
    // Each text is a separate copy, so the names can go at this point whether or not the loop
    // finished.
    ZqRecordFree(names);
    if (rc != 0 && texts) {
        // The loop may have stopped early, but the array was zeroed when allocated. Entries it did
        // not reach hold NULL, and one pass over the full count covers both kinds.
        for (u_int i = 0; i < count; ++i) ZqRecordFree(texts[i].ZqTextString_val);
        ZqRecordFree(texts);
        texts = nullptr;
    }
    SetHeader(storage, rc == 0 ? count : 0, texts);
    return rc;
}

// Menus are only walked (their item lists have the same form on both sides); the walk is
// bounded like every other walk of a tree.
int WalkMenu(const ZqCharMenuStruct10 *menu);

// WalkItems and WalkMenu call each other down the tree. Only items of type 2 have a child menu in
// the union, so the arm is read after that check. The first error ends the walk.
int WalkItems(const ZqCharMenuItemList10 *items) {
    if (items == nullptr) return 0;
    for (u_int i = 0; i < items->ZqCharMenuItemList10_len; ++i) {
        const ZqCharMenuUnion10 &u = items->ZqCharMenuItemList10_val[i].menuUnion;
        if (u.menuType != 2) continue;
        int rc = WalkMenu(u.ZqCharMenuUnion10_u.childMenu);
        if (rc != 0) return rc;
    }
    return 0;
}

int WalkMenu(const ZqCharMenuStruct10 *menu) {
    if (menu == nullptr) return 0;
    // The depth comes from the data, so the remaining stack is checked on each level before going
    // deeper. Too deep a tree ends with an error code instead of a stack overflow.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // Only menu type 1 holds its items inline. Every other type ends this branch with success.
    return menu->menuType == 1 ? WalkItems(&menu->ZqCharMenuStruct10_u.menuList) : 0;
}

}  // namespace

extern "C" {

int V4ToV8EntryListStruct(const ZqEntryListStruct4 *src, ZqEntryListStruct8 *dst) {
    return Entry(src, dst, EntryUp);
}

int V4ToV8EntryListList(const ZqEntryListList4 *src, ZqEntryListList8 *dst) {
    return Entry(src, dst, [](const ZqEntryListList4 &s, ZqEntryListList8 &d) {
        // The release step is empty because EntryUp allocates nothing for an element. Only the new
        // array belongs to the destination.
        return SharingArray(s.ZqEntryListList4_len, s.ZqEntryListList4_val, &d.ZqEntryListList8_len,
                            &d.ZqEntryListList8_val, EntryUp, [](ZqEntryListStruct8 &) {});
    });
}

// Going down the description is the destination's own copy of at most 128 bytes; the ids are
// shared.
int V8ToV4EntryListStruct(const ZqEntryListStruct8 *src, ZqEntryListStruct4 *dst) {
    return Entry(src, dst, [](const ZqEntryListStruct8 &s, ZqEntryListStruct4 &d) {
        d.entryId = s.entryId;
        // An entry without a description is still a success: the id is carried over and the
        // description stays NULL.
        if (s.shortDesc == nullptr) return 0;
        // The 129 zeroed bytes hold 128 of text and a terminator. A 200-byte description keeps its
        // first 128 bytes.
        char *desc = static_cast<char *>(ZqRecordCalloc(1, 129));
        if (desc == nullptr) {
            // The id already refers to the source's storage, so it is dropped and a failed entry
            // is left empty.
            memset(&d, 0, sizeof d);
            return kNoMemory;
        }
        memcpy(desc, s.shortDesc, strnlen(s.shortDesc, 128));
        d.shortDesc = desc;
        return 0;
    });
}

int V8ToV4EntryListList(const ZqEntryListList8 *src, ZqEntryListList4 *dst) {
    return Entry(src, dst, [](const ZqEntryListList8 &s, ZqEntryListList4 &d) {
        return SharingArray(
            s.ZqEntryListList8_len, s.ZqEntryListList8_val, &d.ZqEntryListList4_len,
            &d.ZqEntryListList4_val,
            [](const ZqEntryListStruct8 &e, ZqEntryListStruct4 &n) {
                // The public converter does the work for each element, so single entries and lists
                // follow the same cut. On a later failure only the copied descriptions are freed,
                // as the ids remain the source's.
                return V8ToV4EntryListStruct(&e, &n);
            },
            [](ZqEntryListStruct4 &n) { ZqRecordFree(n.shortDesc); });
    });
}

ZQ_CONVERTERS_BOTH_WAYS(V1ToV8ReferenceUnion, V8ToV1ReferenceUnion, ZqReferenceUnion,
                        ZqReferenceUnion8, RefUnion(s, d))

ZQ_CONVERTERS_BOTH_WAYS(V1ToV8ReferenceStruct, V8ToV1ReferenceStruct, ZqReferenceStruct,
                        ZqReferenceStruct8, Reference(s, d))

// A reference list converted element by element; on a failure the converted elements free
// their unions (unionRoutine) only.
#define ZQ_REFERENCE_LIST(name, SL, DL, unionRoutine)                        \
    ZQ_CONVERTER(name, SL, DL,                                               \
                 SharingArray(                                               \
                     s.SL##_len, s.SL##_val, &d.DL##_len, &d.DL##_val,       \
                     [](const auto &e, auto &n) { return Reference(e, n); }, \
                     [](auto &n) { ReleaseReference(n, Proc(unionRoutine)); }))
ZQ_REFERENCE_LIST(V1ToV8ReferenceList, ZqReferenceList, ZqReferenceList8, xdr_ZqReferenceUnion8)
ZQ_REFERENCE_LIST(V8ToV1ReferenceList, ZqReferenceList8, ZqReferenceList, xdr_ZqReferenceUnion)
#undef ZQ_REFERENCE_LIST

int V1ToV8ContainerInfoStruct(const ZqContainerInfoStruct *src, ZqContainerInfoStruct8 *dst) {
    return Entry(src, dst, ContainerUp);
}

int V8ToV1ContainerInfoStruct(const ZqContainerInfoStruct8 *src, ZqContainerInfoStruct *dst) {
    return Entry(src, dst, ContainerDown);
}

// Each converted container owns its owner list, so a failure part way needs the full routine of
// the destination form for the elements already built. The same holds for the list going down.
ZQ_CONVERTED_LIST(V1ToV8ContainerInfoList, ZqContainerInfoList, ZqContainerInfoList8, ContainerUp,
                  xdr_ZqContainerInfoStruct8)
ZQ_CONVERTED_LIST(V8ToV1ContainerInfoList, ZqContainerInfoList8, ZqContainerInfoList, ContainerDown,
                  xdr_ZqContainerInfoStruct)

ZQ_CONVERTERS_BOTH_WAYS(V1ToV8ContainerOwnerObj, V8ToV1ContainerOwnerObj, ZqContainerOwnerObj,
                        ZqContainerOwnerObj8, Owner(s, d))

int V8ToV1StructItemStruct(const ZqStructItemStruct8 *src, ZqStructItemStruct *dst) {
    return Entry(src, dst, StructItemDown);
}

int V1ToV8StructItemStruct(const ZqStructItemStruct *src, ZqStructItemStruct8 *dst) {
    return Entry(src, dst, StructItemUp);
}

ZQ_CONVERTED_LIST(V8ToV1StructItemList, ZqStructItemList8, ZqStructItemList, StructItemDown,
                  xdr_ZqStructItemStruct)
ZQ_CONVERTED_LIST(V1ToV8StructItemList, ZqStructItemList, ZqStructItemList8, StructItemUp,
                  xdr_ZqStructItemStruct8)

#define ZQ_USER_CONVERTERS(name, listName, S, D, SL, DL) \
    ZQ_CONVERTER(name, S, D, User(s, d))                 \
    ZQ_CONVERTED_LIST(listName, SL, DL, User, xdr_##D)
ZQ_USER_CONVERTERS(V3ToV8UserInfoStruct, V3ToV8UserInfoList, ZqUserInfoStruct3, ZqUserInfoStruct8,
                   ZqUserInfoList3, ZqUserInfoList8)
ZQ_USER_CONVERTERS(V8ToV3UserInfoStruct, V8ToV3UserInfoList, ZqUserInfoStruct8, ZqUserInfoStruct3,
                   ZqUserInfoList8, ZqUserInfoList3)
#undef ZQ_USER_CONVERTERS

ZQ_CONVERTED_LIST(V8ToV10ZqUserInfoList, ZqUserInfoList8, ZqUserInfoList10, User,
                  xdr_ZqUserInfoStruct10)
ZQ_CONVERTED_LIST(V10ToV8ZqUserInfoList, ZqUserInfoList10, ZqUserInfoList8, User,
                  xdr_ZqUserInfoStruct8)
ZQ_CONVERTED_LIST(V1ToV10ZqGroupInfoList, ZqGroupInfoList, ZqGroupInfoList10, GroupUp,
                  xdr_ZqGroupInfoStruct10)
ZQ_CONVERTED_LIST(V10ToV1ZqGroupInfoList, ZqGroupInfoList10, ZqGroupInfoList, GroupDown,
                  xdr_ZqGroupInfoStruct)

int convert8TslToZQNameList(ZqTextStringList *list) {
    // The caller's list changes form where it stands. After success the storage must be read as a
    // name list, although its declared type is still the text-string list.
    return TextsToNames(list);
}

int convert8TslFromZqNameList8(ZqNameList8 *list) {
    return NamesToTexts(list);
}

int convert8TslToZQWorkflowConnectStruct(ZqWorkflowConnectStruct8 *connect) {
    // The connect keeps its pointer to the schema list, and only the header and array behind it
    // are replaced. A NULL list is left alone by TextsToNames.
    return connect ? TextsToNames(connect->ZqWorkflowConnectStruct8_u.schemaList) : 0;
}

int convert8TslFromZQWorkflowConnectStruct(ZqWorkflowConnectStruct8 *connect) {
    return connect ? NamesToTexts(connect->ZqWorkflowConnectStruct8_u.schemaList) : 0;
}

// The elements are converted one at a time and the first error is returned at once, so elements
// behind it keep their text-string form.
int convert8TslToZQWorkflowConnectList(ZqWorkflowConnectList8 *list) {
    if (list == nullptr) return 0;
    for (u_int i = 0; i < list->ZqWorkflowConnectList8_len; ++i) {
        int rc = convert8TslToZQWorkflowConnectStruct(&list->ZqWorkflowConnectList8_val[i]);
        if (rc != 0) return rc;
    }
    return 0;
}

int convert8TslFromZQWorkflowConnectList(ZqWorkflowConnectList8 *list) {
    if (list == nullptr) return 0;
    for (u_int i = 0; i < list->ZqWorkflowConnectList8_len; ++i) {
        int rc = convert8TslFromZQWorkflowConnectStruct(&list->ZqWorkflowConnectList8_val[i]);
        if (rc != 0) return rc;
    }
    return 0;
}

int convert8TslFromZQStructItemList(ZqStructItemList8 *list) {
    if (list == nullptr) return 0;
    for (u_int i = 0; i < list->ZqStructItemList8_len; ++i) {
        // The selected elements are embedded in the item, so their address serves as the storage
        // and the item itself does not move.
        ZqTextStringList *elements = &list->ZqStructItemList8_val[i].selectedElements;
        int rc = NamesToTexts(elements);
        if (rc != 0) return rc;
    }
    return 0;
}

int convert8TslToZQStructItemList(ZqStructItemList8 *list) {
    if (list == nullptr) return 0;
    for (u_int i = 0; i < list->ZqStructItemList8_len; ++i) {
        int rc = TextsToNames(&list->ZqStructItemList8_val[i].selectedElements);
        if (rc != 0) return rc;
    }
    return 0;
}

// Nothing in the menu is changed, so the call gives the same result in both directions: 0, or the
// error for a tree nested too deep.
int convert10TslToZQCharMenuStruct(ZqCharMenuStruct10 *menu) {
    return WalkMenu(menu);
}
int convert10TslFromZQCharMenuStruct(ZqCharMenuStruct10 *menu) {
    return WalkMenu(menu);
}
int convert10TslToZQCharMenuList(ZqCharMenuItemList10 *items) {
    return WalkItems(items);
}
int convert10TslFromZQCharMenuList(ZqCharMenuItemList10 *items) {
    return WalkItems(items);
}

int convert10TslToZQCharMenuItemStruct(ZqCharMenuItemStruct10 *item) {
    // An item without a child menu has nothing to walk. The type is checked before the union is
    // read, as in WalkItems.
    if (item == nullptr || item->menuUnion.menuType != 2) return 0;
    return WalkMenu(item->menuUnion.ZqCharMenuUnion10_u.childMenu);
}

int convert10TslFromZQCharMenuItemStruct(ZqCharMenuItemStruct10 *item) {
    return convert10TslToZQCharMenuItemStruct(item);
}

}  // extern "C"
