// Release of the complex and bulk entry-call records, entry blocks and the debugger location.
// Complex entries are trees through their children; the parent pointers point back up the same
// tree and are never followed, so each node is released once.
#include <string.h>

#include <zq/release.h>

#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Finish;
using zq::records::FreeText;

namespace {

// Releases the parts that create, set and service entries have in common. childrenRelease is the
// list release for the same kind of entry, so the descent into the tree goes through it, and the
// children are released before this entry's own keys and fields. Members not named here, such as
// the rest of the two keys, keep their contents; the service release then wipes them with Finish,
// the other two leave them.
template <typename Entry, typename ChildrenRelease>
void ReleaseComplexEntry(Entry *value, ChildrenRelease childrenRelease) {
    childrenRelease(&value->children, FALSE);
    FreeZQValueStruct(&value->primaryKey.value, FALSE);
    FreeZQValueStruct(&value->distinguishingKey.value, FALSE);
    FreeZQFieldValueList(&value->fieldValueList, FALSE);
}

// The two output records name their child member differently, so it is passed apart from value,
// and as a reference: setting children to NULL clears the record's own pointer.
template <typename Out, typename ChildList, typename ListRelease>
void ReleaseComplexOut(Out *value, ChildList *&children, ListRelease listRelease) {
    FreeZQFieldValueList(&value->fieldValueList, FALSE);
    FreeZQEntryIdList(&value->entryId, FALSE);
    if (children != nullptr) {
        // The child lists sit side by side in one block. With numLists 3, lists 0, 1 and 2 are
        // released with FALSE, and then one free returns the block that held them; freeing the
        // block first would lose their arrays.
        for (unsigned i = 0; i < value->numLists; ++i) listRelease(&children[i], FALSE);
        ZqRecordFree(children);
    }
    children = nullptr;
    value->numLists = 0;
}

}  // namespace

extern "C" {

void FreeZQComplexEntryCreate(ZQComplexEntryCreate *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseComplexEntry(value, FreeZQComplexEntryCreateList);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQComplexEntrySet(ZQComplexEntrySet *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseComplexEntry(value, FreeZQComplexEntrySetList);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQComplexEntryService(ZQComplexEntryService *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseComplexEntry(value, FreeZQComplexEntryServiceList);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQComplexEntryGetIn(ZQComplexEntryGetIn *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQQualifierStruct(&value->qualifier, FALSE);
    FreeZQInternalIdList(&value->fieldIdList, FALSE);
    FreeZQComplexEntryGetInList(&value->complexChildren, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQComplexEntryGetOut(ZQComplexEntryGetOut *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseComplexOut(value, value->complexChildrenLists, FreeZQComplexEntryGetOutList);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQComplexEntryServiceOut(ZQComplexEntryServiceOut *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseComplexOut(value, value->complexChildrenList, FreeZQComplexEntryServiceOutList);
    Finish(value, sizeof *value, freeStruct);
}

// entryCallType must still name the call that filled the record, as it selects the arm to release.
// The create, merge, XML create and XML set arms hold their status list as a member; the set,
// delete and XML delete arms are the list itself. With FALSE, Finish wipes entryCallType along
// with the rest.
void FreeZQBulkEntryReturn(ZQBulkEntryReturn *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    auto &u = value->u;
    switch (value->entryCallType) {
        case ZQ_BULK_ENTRY_CREATE:
            FreeZQStatusList(&u.createEntryReturn.status, FALSE);
            break;
        case ZQ_BULK_ENTRY_MERGE:
            FreeZQStatusList(&u.mergeEntryReturn.status, FALSE);
            break;
        case ZQ_BULK_ENTRY_SET:
            FreeZQStatusList(&u.setEntryReturn, FALSE);
            break;
        case ZQ_BULK_ENTRY_DELETE:
            FreeZQStatusList(&u.deleteEntryReturn, FALSE);
            break;
        case ZQ_BULK_ENTRY_XMLDELETE:
            FreeZQStatusList(&u.xmlDeleteEntryReturn, FALSE);
            break;
        case ZQ_BULK_ENTRY_XMLCREATE:
        case ZQ_BULK_ENTRY_XMLSET:
            // The two XML arms have the one layout.
            FreeZQStatusList(&u.xmlCreateEntryReturn.status, FALSE);
            FreeText(&u.xmlCreateEntryReturn.outputDoc);
            break;
        default:
            break;
    }
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQEntryBlockStruct(ZQEntryBlockStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->entryBlock);
    // Wiped between the two frees: the entryBlock pointer is needed before this point, and the
    // record's memory may be gone after it.
    memset(value, 0, sizeof *value);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQWfdCurrentLocation(ZQWfdCurrentLocation *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // These four pointers are not cleared one by one, because Finish zeroes or frees the whole
    // record at the end; code added in between must not read them.
    ZqRecordFree(value->ApiCall);
    ZqRecordFree(value->SchemaName);
    ZqRecordFree(value->Filter);
    ZqRecordFree(value->ActionStr);
    FreeZQEntryIdList(&value->Entrys, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

}  // extern "C"
