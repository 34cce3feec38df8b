// The deep copies of the counted lists, as one table: flat lists (items without pointers,
// copied in one block) and lists copied item by item, each with its capacity rule and what a
// NULL source gives. The shapes are CopyFlatList and CopyItemListAs in list_shapes.h.
#include <string.h>

#include "records/copy.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Capacity;
using zq::records::CopyFlatList;
using zq::records::CopyItemList;
using zq::records::CopyItemListAs;
using zq::records::NullForm;

namespace {

// The elements of a text-string list are char pointers, so one item is reached through a char **.
// This adapter gives CopyText the shape the list copy expects of an item routine: des is the slot
// in the new array that receives the copied string, and src is dereferenced once to reach the
// source string. The result of CopyText is passed back unchanged, with 0 for success.
int CopyTextItem(char **des, char *const *src) {
    return zq::records::CopyText(des, *src);
}

// An entry-list row: its ids and a field-value list of its own (empty for a NULL source list).
int CopyEntryListFieldValueItem(ZQEntryListFieldValueStruct *des,
                                const ZQEntryListFieldValueStruct *src) {
    // Clearing comes first so that every early exit leaves entryValues NULL. The pointer is set
    // only on the last step, so a failed item never shows a half-built value list.
    memset(des, 0, sizeof *des);
    int rc = CopyZQEntryIdList(&des->entryId, &src->entryId);
    // Nothing needs undoing here: a list copy that fails leaves its destination empty, and no
    // other member has been filled yet.
    if (rc != 0) return rc;
    // The value list hangs off the row by pointer, unlike the id list, which is embedded in it. It
    // therefore needs a header of its own before its items can be copied. Calloc hands the header
    // over as an empty list.
    auto *values = static_cast<ZQFieldValueList *>(ZqRecordCalloc(1, sizeof(ZQFieldValueList)));
    // One result covers both ways to fail, a missing header and a failed copy, so they share the
    // cleanup below. A NULL src->entryValues is not a failure: CopyZQFieldValueList is a kN
    // routine, so it empties values and the row ends up with an allocated list of no items, not
    // with a NULL pointer.
    rc = values ? CopyZQFieldValueList(values, src->entryValues) : ZQ_ERROR_COPY_NO_MEMORY;
    if (rc != 0) {
        // Only the header has to be freed, because a failed CopyZQFieldValueList has already
        // emptied the list behind it. When the allocation itself failed, values is NULL here.
        ZqRecordFree(values);
        // The ids were copied successfully before the values failed, so they must be given back or
        // they would leak. FALSE keeps the ZQEntryIdList structure, which is part of des, and the
        // release resets it. Together with the NULL entryValues this leaves a row that owns
        // nothing.
        FreeZQEntryIdList(&des->entryId, FALSE);
        return rc;
    }
    // From here the row owns the value list, header included.
    des->entryValues = values;
    return 0;
}

int CopyCOMMethodParmItem(ZQCOMMethodParmStruct *des, const ZQCOMMethodParmStruct *src) {
    // Clearing first gives the cleanup below a defined parmName whichever step fails.
    memset(des, 0, sizeof *des);
    des->parmType = src->parmType;
    // The name is the first member that allocates. The value is copied only if the name succeeded,
    // so rc keeps the first error and is not overwritten by a later success.
    int rc = zq::records::CopyText(&des->parmName, src->parmName);
    if (rc == 0) rc = CopyZQCOMValueStruct(&des->parmValue, &src->parmValue);
    if (rc != 0) {
        // If the value copy failed, the name is already a separate allocation and has to be freed
        // here. The clearing that follows removes the stale pointer, so a release that later
        // visits this slot cannot free the same string twice.
        ZqRecordFree(des->parmName);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

}  // namespace

// Each row expands to a complete function, so rows take no semicolon. The array is passed as a
// pointer to member, from which the shape can reach both the array and its element type. With
// kRound10 a count of 9 gives (9 / 10 + 1) x 10 = 10 and a count of 10 gives 20, so there is
// always at least one spare item. Only items without pointers belong here: a block copy of an
// owning item would leave two lists owning the same memory.
#define ZQ_FLAT_LIST_COPY(Name, List, Array, Rule, Form)                             \
    int Name(List *des, const List *src) {                                           \
        return CopyFlatList<&List::Array>(des, src, Capacity::Rule, NullForm::Form); \
    }

// ItemCopy fills one destination item from one source item and returns 0 or an error code; Release
// must be the release routine of the same list type, able to undo the items ItemCopy built. A list
// copy can itself serve as ItemCopy: CopyZQInternalIdListList uses CopyZQInternalIdList, so its
// inner lists get the kRound100 capacity while the outer one is exact. With kU a NULL source
// writes nothing, so the caller must have initialised des beforehand.
#define ZQ_ITEM_LIST_COPY(Name, List, Array, ItemCopy, Release, Rule, Form)            \
    int Name(List *des, const List *src) {                                             \
        return CopyItemList<&List::Array, ItemCopy, Release>(des, src, Capacity::Rule, \
                                                             NullForm::Form);          \
    }

// Capacity: kExact (the count), kExactZeroed (the count, zero-filled), kRound10 and kRound100
// ((count / 10 + 1) x 10 and (count / 100 + 1) x 100, zero-filled). NULL source: kN empties
// des, kU leaves it as it was. Every list ends empty after a failure and returns 300: the
// entry-list field, sort and index lists, which used to report a failed allocation as 0,
// report it too.
extern "C" {

// clang-format off
//                routine                          list                        array member          capacity      NULL src
ZQ_FLAT_LIST_COPY(CopyZQNameList,                  ZQNameList,                 nameList,             kRound10,     kN)
ZQ_FLAT_LIST_COPY(CopyZQAccessNameList,            ZQAccessNameList,           nameList,             kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQEnumItemList,              ZQEnumItemList,             enumItemList,         kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQUnsignedIntList,           ZQUnsignedIntList,          intList,              kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQEntryListFieldList,        ZQEntryListFieldList,       fieldsList,           kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQEntryIdList,               ZQEntryIdList,              entryIdList,          kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQInternalIdList,            ZQInternalIdList,           internalIdList,       kRound100,    kU)
ZQ_FLAT_LIST_COPY(CopyZQServerInfoRequestList,     ZQServerInfoRequestList,    requestList,          kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQReferenceTypeList,         ZQReferenceTypeList,        refType,              kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQContainerTypeList,         ZQContainerTypeList,        type,                 kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQBooleanList,               ZQBooleanList,              booleanList,          kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQMultiSchemaFieldIdList,    ZQMultiSchemaFieldIdList,   listPtr,              kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQMultiSchemaFieldFuncList,  ZQMultiSchemaFieldFuncList, listPtr,              kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQMultiSchemaSortList,       ZQMultiSchemaSortList,      listPtr,              kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQPermissionList,            ZQPermissionList,           permissionList,       kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQContainerOwnerObjIdList,   ZQContainerOwnerObjIdList,  ownerObjIdList,       kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQContainerOwnerObjList,     ZQContainerOwnerObjList,    ownerObjList,         kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQSortList,                  ZQSortList,                 sortList,             kExact,       kN)
ZQ_FLAT_LIST_COPY(CopyZQIndexList,                 ZQIndexList,                indexList,            kExactZeroed, kN)
ZQ_FLAT_LIST_COPY(CopyZQIndexListInternal,         ZQIndexList,                indexList,            kRound10,     kN)
ZQ_FLAT_LIST_COPY(CopyZQCurrencyDetailList,        ZQCurrencyDetailList,       currencyDetailList,   kExactZeroed, kN)

//                routine                              list                           array member        item copy                              list release                          capacity   NULL src
ZQ_ITEM_LIST_COPY(CopyZQTextStringList,                ZQTextStringList,              stringList,         CopyTextItem,                          FreeZQTextStringList,                 kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQValueList,                     ZQValueList,                   valueList,          CopyZQValueStruct,                     FreeZQValueList,                      kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQFieldValueList,                ZQFieldValueList,              fieldValueList,     CopyZQFieldValueStruct,                FreeZQFieldValueList,                 kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQPropList,                      ZQPropList,                    props,              CopyZQPropStruct,                      FreeZQPropList,                       kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQInternalIdListList,            ZQInternalIdListList,          internalIdListList, CopyZQInternalIdList,                  FreeZQInternalIdListList,             kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQEntryListFieldValueList,       ZQEntryListFieldValueList,     entryList,          CopyEntryListFieldValueItem,           FreeZQEntryListFieldValueList,        kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQFuncCurrencyList,              ZQFuncCurrencyList,            funcCurrencyList,   CopyZQFuncCurrencyStruct,              FreeZQFuncCurrencyList,               kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQMultiSchemaQueryFromList,      ZQMultiSchemaQueryFromList,    listPtr,            CopyZQMultiSchemaQueryFromStruct,      FreeZQMultiSchemaQueryFromList,       kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQMultiSchemaFuncQueryFromList,  ZQMultiSchemaFuncQueryFromList, listPtr,           CopyZQMultiSchemaFuncQueryFromStruct,  FreeZQMultiSchemaFuncQueryFromList,   kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQFieldAssignList,               ZQFieldAssignList,             fieldAssignList,    CopyZQFieldAssignStruct,               FreeZQFieldAssignList,                kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQPushFieldsList,                ZQPushFieldsList,              pushFieldsList,     CopyZQPushFieldsStruct,                FreeZQPushFieldsList,                 kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQFilterActionList,              ZQFilterActionList,            actionList,         CopyZQFilterActionStruct,              FreeZQFilterActionList,               kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQActiveLinkActionList,          ZQActiveLinkActionList,        actionList,         CopyZQActiveLinkActionStruct,          FreeZQActiveLinkActionList,           kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQCOMMethodParmList,             ZQCOMMethodParmList,           parameterList,      CopyCOMMethodParmItem,                 FreeZQCOMMethodParmList,              kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQPermissionListList,            ZQPermissionListList,          permissionList,     CopyZQPermissionList,                  FreeZQPermissionListList,             kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQFieldInfoList,                 ZQFieldInfoList,               fieldList,          CopyZQFieldInfoStruct,                 FreeZQFieldInfoList,                  kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQExportFieldInfoList,           ZQExportFieldInfoList,         fieldList,          CopyZQExportFieldInfoStruct,           FreeZQExportFieldInfoList,            kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQVuiInfoList,                   ZQVuiInfoList,                 vuiList,            CopyZQVuiInfoStruct,                   FreeZQVuiInfoList,                    kExact,    kU)
ZQ_ITEM_LIST_COPY(CopyZQReferenceList,                 ZQReferenceList,               referenceList,      CopyZQReferenceStruct,                 FreeZQReferenceList,                  kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQSupportFileInfoList,           ZQSupportFileInfoList,         sfList,             CopyZQSupportFileInfoStruct,           FreeZQSupportFileInfoList,            kExact,    kN)
ZQ_ITEM_LIST_COPY(CopyZQStructItemList,                ZQStructItemList,              structItemList,     CopyZQStructItemStruct,                FreeZQStructItemList,                 kRound10,  kU)
ZQ_ITEM_LIST_COPY(CopyZQObjectInfoList,                ZQObjectInfoList,              objectInfoList,     CopyZQObjectInfoStruct,                FreeZQObjectInfoList,                 kRound10,  kU)
// clang-format on

// The converters between field information and its export form.
int CopyZQFieldInfoListToZQFieldExportInfoList(ZQExportFieldInfoList *des,
                                               const ZQFieldInfoList *src) {
    // Source and destination are different list types, so each side names its own array member and
    // the item routine converts instead of copying. The release routine belongs to the destination
    // type, since the converted items are what a failure has to undo. A NULL src leaves des
    // untouched and still needs des to be initialised.
    return CopyItemListAs<&ZQExportFieldInfoList::fieldList, &ZQFieldInfoList::fieldList,
                          CopyZQFieldInfoStructToZQExportFieldInfoStruct,
                          FreeZQExportFieldInfoList>(des, src, Capacity::kExact, NullForm::kU);
}

// The reverse direction, with the two array members exchanged and the release routine again that
// of the list being built.
int CopyZQExportFieldInfoListToZQFieldInfoList(ZQFieldInfoList *des,
                                               const ZQExportFieldInfoList *src) {
    return CopyItemListAs<&ZQFieldInfoList::fieldList, &ZQExportFieldInfoList::fieldList,
                          CopyZQExportFieldInfoStructToZQFieldInfoStruct, FreeZQFieldInfoList>(
        des, src, Capacity::kExact, NullForm::kU);
}

}  // extern "C"
