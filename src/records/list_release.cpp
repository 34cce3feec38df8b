// The release routines of every counted list, as one table: the list, its array member, the
// routine that releases each item in place (nullptr: the items own nothing) and the state the
// list is left in. The shape itself is ReleaseList in list_shapes.h; the pointer lists follow.
#include <zq/release.h>

#include "base/lost_messages.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::AfterRelease;
using zq::records::ReleaseList;

namespace {

// Items whose release is a part of their list's routine only.

void ReleaseText(char **item, ZQBoolean) {
    // The item is the array slot holding the string pointer, so the string is freed through it,
    // and the slot itself goes with the array. The slot keeps its old value, so it must not be
    // read after this call. The unnamed flag is there only to match the signature shared by all
    // item releases; an item inside an array is never freed on its own.
    ZqRecordFree(*item);
}

void ReleaseStatusItem(ZQStatusStruct *item, ZQBoolean) {
    // A status item owns two separate strings, and both have to go before the array that holds
    // their pointers. This routine serves only FreeZQStatusList, which stands outside the table.
    ZqRecordFree(item->messageText);
    ZqRecordFree(item->appendedText);
}

void ReleaseEntryListItem(ZQEntryListStruct *item, ZQBoolean) {
    ZqRecordFree(item->shortDesc);
    // The id list is embedded in the item, so FALSE is required: its array is freed, but the
    // ZQEntryIdList structure lies inside the entry list's own block and is no allocation by
    // itself.
    FreeZQEntryIdList(&item->entryId, FALSE);
}

void ReleaseStatisticsResult(ZQStatisticsResultStruct *item, ZQBoolean) {
    // Both members are embedded records with contents of their own. The group-by list releases
    // each of its values through FreeZQValueStruct, the same routine that the single result needs
    // here, so a value is treated alike in both places.
    FreeZQValueList(&item->groupByValues, FALSE);
    FreeZQValueStruct(&item->result, FALSE);
}

void ReleaseStatistics(ZQStatisticsStruct *item, ZQBoolean) {
    // Only the field operand is released here. It is embedded in the item, hence FALSE.
    FreeZQFieldValueOrArithStruct(&item->field, FALSE);
}

void ReleaseSignal(ZQSignalStruct *item, ZQBoolean) {
    // The argument string is the one thing freed for a signal; the rest of the item goes with the
    // array.
    ZqRecordFree(item->sigArgument);
}

void ReleasePushFields(ZQPushFieldsStruct *item, ZQBoolean) {
    // The target field and the assigned value are independent embedded records, so each needs its
    // own release and the order between them does not matter. Dropping either call would leak
    // whatever that half owns.
    FreeZQAssignFieldStruct(&item->field, FALSE);
    FreeZQAssignStruct(&item->assign, FALSE);
}

void ReleaseGroupInfo(ZQGroupInfoStruct *item, ZQBoolean) {
    // In spite of its singular name, groupName is a list of names, so it needs a list release and
    // not a plain free. Its items own nothing, which means a single array is given back.
    FreeZQAccessNameList(&item->groupName, FALSE);
}

void ReleaseUserInfo(ZQUserInfoStruct *item, ZQBoolean) {
    // The e-mail address is the only member freed separately.
    ZqRecordFree(item->emailAddr);
}

void ReleaseServerInfo(ZQServerInfoStruct *item, ZQBoolean) {
    // The value is embedded, so only what it points to is released and the structure stays in the
    // array.
    FreeZQValueStruct(&item->value, FALSE);
}

void ReleaseFullTextInfo(ZQFullTextInfoStruct *item, ZQBoolean) {
    // The two members share storage in a union, so infoType decides which one is valid, and
    // releasing the other would treat its bytes as the wrong record. The stop-word test comes
    // first, so that type is handled as a list whatever its number is. Of the remaining types, 1
    // to 6 hold a single value: 3, if it is not the stop-word type, releases u.value. A type
    // outside both cases, such as 0 or 7 when neither is the stop-word type, releases nothing. A
    // new type that owns memory must be added here.
    if (item->infoType == ZQ_FULLTEXT_INFO_STOP_WORD)
        FreeZQValueList(&item->u.valueList, FALSE);
    else if (item->infoType >= 1 && item->infoType <= 6)
        FreeZQValueStruct(&item->u.value, FALSE);
}

void ReleaseDiary(ZQDiaryStruct *item, ZQBoolean) {
    // Only the text of the diary entry is a separate allocation freed here.
    ZqRecordFree(item->value);
}

void ReleaseContainerInfo(ZQContainerInfo *item, ZQBoolean) {
    // The owner list is embedded in the item; its own items own nothing, so this frees one array
    // and resets the list.
    FreeZQContainerOwnerObjList(&item->ownerList, FALSE);
}

}  // namespace

// Every generated routine has the signature of an item release, a pointer and a flag, so a row can
// name another row's routine for its items. FreeZQValueListList releases each inner list through
// FreeZQValueList, which in turn releases each value through FreeZQValueStruct. Rows may refer to
// routines defined further down because the headers declare them. Pass a nonzero freeStruct only
// for a list whose structure was itself allocated with the record allocator, never for one on the
// stack or embedded in a record.
#define ZQ_LIST_RELEASE(Name, List, Array, ItemRelease, After)                                \
    void Name(List *value, ZQBoolean freeStruct) {                                            \
        ReleaseList<List, &List::Array, ItemRelease>(value, freeStruct, AfterRelease::After); \
    }

extern "C" {

// clang-format off
//              routine                           list                          array member                  item release                            state
// Base records.
ZQ_LIST_RELEASE(FreeZQEntryIdList,                ZQEntryIdList,                entryIdList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQInternalIdList,             ZQInternalIdList,             internalIdList,               nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQNameList,                   ZQNameList,                   nameList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQFileNameList,               ZQFileNameList,               fileNameList,                 nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQEnumItemList,               ZQEnumItemList,               enumItemList,                 nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQAccessNameList,             ZQAccessNameList,             nameList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQPasswordList,               ZQPasswordList,               nameList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQHostIDTypeList,             ZQHostIDTypeList,             idList,                       nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQServerNameList,             ZQServerNameList,             nameList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQLocaleList,                 ZQLocaleList,                 localeList,                   nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQTimestampList,              ZQTimestampList,              timestampList,                nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQUnsignedIntList,            ZQUnsignedIntList,            intList,                      nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQBooleanList,                ZQBooleanList,                booleanList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQCoordList,                  ZQCoordList,                  coords,                       nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQEntryListFieldList,         ZQEntryListFieldList,         fieldsList,                   nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQEntryIdListList,            ZQEntryIdListList,            entryIdList,                  FreeZQEntryIdList,                      kReset)
ZQ_LIST_RELEASE(FreeZQInternalIdListList,         ZQInternalIdListList,         internalIdListList,           FreeZQInternalIdList,                   kReset)
ZQ_LIST_RELEASE(FreeZQBooleanListList,            ZQBooleanListList,            booleanList,                  FreeZQBooleanList,                      kReset)
ZQ_LIST_RELEASE(FreeZQValueListList,              ZQValueListList,              valueListList,                FreeZQValueList,                        kReset)
ZQ_LIST_RELEASE(FreeZQPropListList,               ZQPropListList,               propsList,                    FreeZQPropList,                         kReset)
ZQ_LIST_RELEASE(FreeZQFieldValueListList,         ZQFieldValueListList,         valueListList,                FreeZQFieldValueList,                   kReset)
ZQ_LIST_RELEASE(FreeZQEntryListFieldListList,     ZQEntryListFieldListList,     listFieldList,                FreeZQEntryListFieldList,               kReset)
ZQ_LIST_RELEASE(FreeZQStatusListList,             ZQStatusListList,             statusListList,               FreeZQStatusList,                       kReset)
ZQ_LIST_RELEASE(FreeZQImageDataList,              ZQImageDataList,              imageList,                    FreeZQImageDataStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQWorkflowConnectList,        ZQWorkflowConnectList,        workflowConnectList,          FreeZQWorkflowConnectStruct,            kReset)
ZQ_LIST_RELEASE(FreeZQEntryListFieldValueList,    ZQEntryListFieldValueList,    entryList,                    FreeZQEntryListFieldValueStruct,        kReset)
ZQ_LIST_RELEASE(FreeZQTextStringList,             ZQTextStringList,             stringList,                   ReleaseText,                            kReset)
ZQ_LIST_RELEASE(FreeZQValueList,                  ZQValueList,                  valueList,                    FreeZQValueStruct,                      kReset)
ZQ_LIST_RELEASE(FreeZQFieldValueList,             ZQFieldValueList,             fieldValueList,               FreeZQFieldValueStruct,                 kReset)
ZQ_LIST_RELEASE(FreeZQPropList,                   ZQPropList,                   props,                        FreeZQPropStruct,                       kReset)
ZQ_LIST_RELEASE(FreeZQEntryListList,              ZQEntryListList,              entryList,                    ReleaseEntryListItem,                   kReset)
ZQ_LIST_RELEASE(FreeZQCurrencyList,               ZQCurrencyList,               currencyList,                 FreeZQCurrencyStruct,                   kResetFirst)
ZQ_LIST_RELEASE(FreeZQFuncCurrencyList,           ZQFuncCurrencyList,           funcCurrencyList,             FreeZQFuncCurrencyStruct,               kResetFirst)

// Qualifiers, sorting, statistics, display, archive and multi-form queries.
ZQ_LIST_RELEASE(FreeZQQualifierList,              ZQQualifierList,              qualifierList,                FreeZQQualifierStruct,                  kWasAsLeft)
ZQ_LIST_RELEASE(FreeZQSortList,                   ZQSortList,                   sortList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQSortListList,               ZQSortListList,               sortListList,                 FreeZQSortList,                         kReset)
ZQ_LIST_RELEASE(FreeZQIndexList,                  ZQIndexList,                  indexList,                    nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQIndexListList,              ZQIndexListList,              indexListList,                FreeZQIndexList,                        kReset)
ZQ_LIST_RELEASE(FreeZQStatisticsResultList,       ZQStatisticsResultList,       resultList,                   ReleaseStatisticsResult,                kReset)
ZQ_LIST_RELEASE(FreeZQStatisticsList,             ZQStatisticsList,             statisticsList,               ReleaseStatistics,                      kReset)
ZQ_LIST_RELEASE(FreeZQDisplayList,                ZQDisplayList,                displayList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQDisplayInstanceListList,    ZQDisplayInstanceListList,    dInstanceList,                FreeZQDisplayInstanceList,              kReset)
ZQ_LIST_RELEASE(FreeZQArchiveInfoList,            ZQArchiveInfoList,            archiveInfoList,              FreeZQArchiveInfoStruct,                kReset)
ZQ_LIST_RELEASE(FreeZQAuditInfoList,              ZQAuditInfoList,              auditInfoList,                FreeZQAuditInfoStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQAssociationsToFollowInfoList, ZQAssociationsToFollowInfoList, associationsToFollowInfoList, FreeZQAssociationsToFollowInfoStruct, kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldIdList,     ZQMultiSchemaFieldIdList,     listPtr,                      nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldFuncList,   ZQMultiSchemaFieldFuncList,   listPtr,                      nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaSortList,        ZQMultiSchemaSortList,        listPtr,                      nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaQueryFromList,   ZQMultiSchemaQueryFromList,   listPtr,                      FreeZQMultiSchemaQueryFromStruct,       kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFuncQueryFromList, ZQMultiSchemaFuncQueryFromList, listPtr,                  FreeZQMultiSchemaFuncQueryFromStruct,   kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldValueList,  ZQMultiSchemaFieldValueList,  listPtr,                      FreeZQMultiSchemaFieldValueStruct,      kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldValueListList, ZQMultiSchemaFieldValueListList, listPtr,                FreeZQMultiSchemaFieldValueList,        kReset)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldFuncValueList, ZQMultiSchemaFieldFuncValueList, listPtr,                FreeZQMultiSchemaFieldFuncValueStruct,  kResetFirst)
ZQ_LIST_RELEASE(FreeZQMultiSchemaFieldFuncValueListList, ZQMultiSchemaFieldFuncValueListList, listPtr,        FreeZQMultiSchemaFieldFuncValueList,    kResetFirst)

// Assignments and workflow actions.
ZQ_LIST_RELEASE(FreeZQFieldAssignList,            ZQFieldAssignList,            fieldAssignList,              FreeZQFieldAssignStruct,                kReset)
ZQ_LIST_RELEASE(FreeZQPushFieldsList,             ZQPushFieldsList,             pushFieldsList,               ReleasePushFields,                      kReset)
ZQ_LIST_RELEASE(FreeZQFilterActionList,           ZQFilterActionList,           actionList,                   FreeZQFilterActionStruct,               kReset)
ZQ_LIST_RELEASE(FreeZQFilterActionListList,       ZQFilterActionListList,       actionListList,               FreeZQFilterActionList,                 kResetFirst)
ZQ_LIST_RELEASE(FreeZQActiveLinkActionList,       ZQActiveLinkActionList,       actionList,                   FreeZQActiveLinkActionStruct,           kReset)
ZQ_LIST_RELEASE(FreeZQActiveLinkActionListList,   ZQActiveLinkActionListList,   actionListList,               FreeZQActiveLinkActionList,             kReset)
ZQ_LIST_RELEASE(FreeZQCOMMethodList,              ZQCOMMethodList,              methodList,                   FreeZQCOMMethodStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQCOMMethodParmList,          ZQCOMMethodParmList,          parameterList,                FreeZQCOMMethodParmStruct,              kReset)
ZQ_LIST_RELEASE(FreeZQMacroParmList,              ZQMacroParmList,              parms,                        FreeZQMacroParmStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQSignalList,                 ZQSignalList,                 signalList,                   ReleaseSignal,                          kReset)

// Definitions.
ZQ_LIST_RELEASE(FreeZQPermissionList,             ZQPermissionList,             permissionList,               nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQPermissionListList,         ZQPermissionListList,         permissionList,               FreeZQPermissionList,                   kReset)
ZQ_LIST_RELEASE(FreeZQRoleInfoList,               ZQRoleInfoList,               roleList,                     nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQGroupInfoList,              ZQGroupInfoList,              groupList,                    ReleaseGroupInfo,                       kReset)
ZQ_LIST_RELEASE(FreeZQUserInfoList,               ZQUserInfoList,               userList,                     ReleaseUserInfo,                        kReset)
ZQ_LIST_RELEASE(FreeZQFieldLimitList,             ZQFieldLimitList,             fieldLimitList,               FreeZQFieldLimitStruct,                 kReset)
ZQ_LIST_RELEASE(FreeZQCharMenuList,               ZQCharMenuList,               charMenuList,                 FreeZQCharMenuItemStruct,               kReset)
ZQ_LIST_RELEASE(FreeZQCharMenuStructList,         ZQCharMenuStructList,         list,                         FreeZQCharMenuStruct,                   kResetFirst)
ZQ_LIST_RELEASE(FreeZQStructItemList,             ZQStructItemList,             structItemList,               FreeZQStructItemStruct,                 kReset)
ZQ_LIST_RELEASE(FreeZQServerInfoRequestList,      ZQServerInfoRequestList,      requestList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQFullTextInfoRequestList,    ZQFullTextInfoRequestList,    requestList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQServerInfoList,             ZQServerInfoList,             serverInfoList,               ReleaseServerInfo,                      kReset)
ZQ_LIST_RELEASE(FreeZQFullTextInfoList,           ZQFullTextInfoList,           fullTextInfoList,             ReleaseFullTextInfo,                    kReset)
ZQ_LIST_RELEASE(FreeZQStatusHistoryList,          ZQStatusHistoryList,          statHistList,                 nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQDiaryList,                  ZQDiaryList,                  diaryList,                    ReleaseDiary,                           kReset)
ZQ_LIST_RELEASE(FreeZQFieldMappingList,           ZQFieldMappingList,           mappingList,                  nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQCompoundSchemaList,         ZQCompoundSchemaList,         compoundSchema,               FreeZQCompoundSchema,                   kResetFirst)
ZQ_LIST_RELEASE(FreeZQContainerOwnerObjList,      ZQContainerOwnerObjList,      ownerObjList,                 nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQContainerOwnerObjListList,  ZQContainerOwnerObjListList,  ownerObjListList,             FreeZQContainerOwnerObjList,            kWasAsLeft)
ZQ_LIST_RELEASE(FreeZQContainerInfoList,          ZQContainerInfoList,          conInfoList,                  ReleaseContainerInfo,                   kReset)
ZQ_LIST_RELEASE(FreeZQContainerTypeList,          ZQContainerTypeList,          type,                         nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQReferenceList,              ZQReferenceList,              referenceList,                FreeZQReferenceStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQReferenceListList,          ZQReferenceListList,          referenceListList,            FreeZQReferenceList,                    kReset)
ZQ_LIST_RELEASE(FreeZQReferenceTypeList,          ZQReferenceTypeList,          refType,                      nullptr,                                kWasAsLeft)
ZQ_LIST_RELEASE(FreeZQFieldInfoList,              ZQFieldInfoList,              fieldList,                    FreeZQFieldInfoStruct,                  kReset)
ZQ_LIST_RELEASE(FreeZQExportFieldInfoList,        ZQExportFieldInfoList,        fieldList,                    FreeZQExportFieldInfoStruct,            kReset)
ZQ_LIST_RELEASE(FreeZQVuiInfoList,                ZQVuiInfoList,                vuiList,                      FreeZQVuiInfoStruct,                    kReset)
ZQ_LIST_RELEASE(FreeZQSupportFileInfoList,        ZQSupportFileInfoList,        sfList,                       FreeZQSupportFileInfoStruct,            kReset)
ZQ_LIST_RELEASE(FreeZQObjectInfoList,             ZQObjectInfoList,             objectInfoList,               FreeZQObjectInfoStruct,                 kReset)
ZQ_LIST_RELEASE(FreeZQSchemaInheritanceList,      ZQSchemaInheritanceList,      schemaInheritanceList,        FreeZQSchemaInheritanceStruct,          kReset)
ZQ_LIST_RELEASE(FreeZQSchemaInheritanceListList,  ZQSchemaInheritanceListList,  schemaInheritanceListList,    FreeZQSchemaInheritanceList,            kReset)
ZQ_LIST_RELEASE(FreeZQDataMappingInfoList,        ZQDataMappingInfoList,        dataMappingInfoList,          FreeZQDataMappingInfoStruct,            kReset)
ZQ_LIST_RELEASE(FreeZQTaskCheckpointList,         ZQTaskCheckpointList,         listPtr,                      FreeZQTaskCheckpoint,                   kReset)
ZQ_LIST_RELEASE(FreeZQTaskCheckpointObjList,      ZQTaskCheckpointObjList,      listPtr,                      FreeZQTaskCheckpointObj,                kReset)
ZQ_LIST_RELEASE(FreeZQPKFKMappingInfoList,        ZQPKFKMappingInfoList,        zqPKFKMappingInfoList,        nullptr,                                kReset)
ZQ_LIST_RELEASE(FreeZQAssociationMappingList,     ZQAssociationMappingInfoList, associationMappingInfoList,   FreeZQAssociationMappingStruct,         kReset)

// Entry-call records.
ZQ_LIST_RELEASE(FreeZQComplexEntryCreateList,     ZQComplexEntryCreateList,     list,                         FreeZQComplexEntryCreate,               kReset)
ZQ_LIST_RELEASE(FreeZQComplexEntrySetList,        ZQComplexEntrySetList,        list,                         FreeZQComplexEntrySet,                  kReset)
ZQ_LIST_RELEASE(FreeZQComplexEntryGetInList,      ZQComplexEntryGetInList,      list,                         FreeZQComplexEntryGetIn,                kReset)
ZQ_LIST_RELEASE(FreeZQComplexEntryGetOutList,     ZQComplexEntryGetOutList,     list,                         FreeZQComplexEntryGetOut,               kReset)
ZQ_LIST_RELEASE(FreeZQComplexEntryServiceList,    ZQComplexEntryServiceList,    list,                         FreeZQComplexEntryService,              kReset)
ZQ_LIST_RELEASE(FreeZQComplexEntryServiceOutList, ZQComplexEntryServiceOutList, list,                         FreeZQComplexEntryServiceOut,           kReset)
ZQ_LIST_RELEASE(FreeZQBulkEntryReturnList,        ZQBulkEntryReturnList,        entryReturnList,              FreeZQBulkEntryReturn,                  kReset)
ZQ_LIST_RELEASE(FreeZQEntryBlockList,             ZQEntryBlockList,             entryBlockList,               FreeZQEntryBlockStruct,                 kReset)
ZQ_LIST_RELEASE(FreeZQLocalizedRequestList,       ZQLocalizedRequestList,       localizedRequestList,         nullptr,                                kReset)

// clang-format on

// A status list's release also forgets what the list lost for want of memory (what it lost goes
// with its messages), so that a later list at the same address, the next scratch list on the
// stack, starts clean.
void FreeZQStatusList(ZQStatusList *value, ZQBoolean freeStruct) {
    // The loss record is found by the list's address alone, so it is dropped while that address
    // still belongs to this list; with freeStruct set, the structure is gone after the next call.
    // This extra step is why the routine is written out and not made by the table.
    // FreeZQStatusListList names this routine for its items, so the loss records of its inner
    // lists are dropped as well.
    zq::ForgetLost(value);
    // The remaining work is the ordinary list release, with the two strings of each item freed by
    // ReleaseStatusItem and the list left in the same state as the kReset rows.
    ReleaseList<ZQStatusList, &ZQStatusList::statusList, ReleaseStatusItem>(value, freeStruct,
                                                                            AfterRelease::kReset);
}

}  // extern "C"

// Pointer lists: an array of pointers, each to an item of its own. In the owning lists every
// non-NULL item is freed; in the borrowing lists only the contents of each pointed record are
// released, since the records themselves belong to someone else.
namespace {

// One template covers both kinds of pointer list, and the type of ItemRelease selects between them
// at compile time. Array is a pointer to the member that holds the pointer array. In an owning
// list each non-NULL pointer must occur only once, because every occurrence is freed. In both
// kinds the pointer array itself belongs to the list and is freed.
template <typename List, auto Array, auto ItemRelease>
void ReleasePointerList(List *list, ZQBoolean freeStruct) {
    // A NULL list is accepted and does nothing, whatever freeStruct says.
    if (list == nullptr) return;
    // The declared type insists on an array of pointers, so naming an array of plain items in the
    // table fails to compile.
    auto **items = list->*Array;
    // A NULL array is skipped even if numItems is not 0, so a list whose array was never allocated
    // can be released. Its count is still reset below.
    if (items != nullptr) {
        for (unsigned i = 0; i < list->numItems; ++i) {
            // Gaps are allowed: with numItems 3 and a NULL in the middle, items 0 and 2 are
            // released and item 1 is passed over.
            if (items[i] == nullptr) continue;
            // The choice has to be made with if constexpr: when ItemRelease is nullptr, the call
            // in the other branch could not compile, and this form discards it. The first branch
            // frees the pointed item itself. The second passes FALSE, so the record gives up its
            // contents but its own memory stays with its owner.
            if constexpr (std::is_same_v<decltype(ItemRelease), std::nullptr_t>)
                ZqRecordFree(items[i]);
            else
                ItemRelease(items[i], FALSE);
        }
        // The array can go only after the loop, which reads every item pointer from it. It is
        // freed for a count of 0 too, since an empty list may still hold an allocated array.
        ZqRecordFree(items);
    }
    // Count and pointer are cleared together so that the list reads as empty. A second release of
    // a list that was kept then finds a NULL array and frees nothing again.
    list->numItems = 0;
    list->*Array = nullptr;
    // This must be the last step, because the two lines above still write into the structure. As
    // in the table of plain lists, the flag is meant only for a list structure that was allocated
    // on its own.
    if (freeStruct) ZqRecordFree(list);
}

}  // namespace

// Here nullptr does not mean what it means in the table of plain lists. There it says that the
// items own nothing and need no work; here it says that each pointed item is freed outright.
// Naming a routine has the opposite effect on ownership: FreeZQPermissionListPtrList calls
// FreeZQPermissionList on each pointed list, which frees that list's array and resets it, yet
// leaves the ZQPermissionList structure for its owner to free. Choosing the wrong kind for a new
// row either leaks the records or frees memory that someone else still holds.
#define ZQ_POINTER_LIST_RELEASE(Name, List, Array, ItemRelease)                 \
    void Name(List *value, ZQBoolean freeStruct) {                              \
        ReleasePointerList<List, &List::Array, ItemRelease>(value, freeStruct); \
    }

extern "C" {

// clang-format off
//                      routine                            list                          array member           pointed record's release (nullptr: freed)
ZQ_POINTER_LIST_RELEASE(FreeZQUnsignedIntPtrList,          ZQUnsignedIntPtrList,         intPtrList,            nullptr)
ZQ_POINTER_LIST_RELEASE(FreeZQNamePtrList,                 ZQNamePtrList,                namePtrList,           nullptr)
ZQ_POINTER_LIST_RELEASE(FreeZQAccessNamePtrList,           ZQAccessNamePtrList,          namePtrList,           nullptr)
ZQ_POINTER_LIST_RELEASE(FreeZQFieldMappingPtrList,         ZQFieldMappingPtrList,        mappingPtrList,        nullptr)
ZQ_POINTER_LIST_RELEASE(FreeZQValuePtrList,                ZQValuePtrList,               valuePtrList,          FreeZQValueStruct)
ZQ_POINTER_LIST_RELEASE(FreeZQPermissionListPtrList,       ZQPermissionListPtrList,      permissionListPtrList, FreeZQPermissionList)
ZQ_POINTER_LIST_RELEASE(FreeZQFieldLimitPtrList,           ZQFieldLimitPtrList,          fieldLimitPtrList,     FreeZQFieldLimitStruct)
ZQ_POINTER_LIST_RELEASE(FreeZQDisplayInstanceListPtrList,  ZQDisplayInstanceListPtrList, dInstanceListPtrList,  FreeZQDisplayInstanceList)

// clang-format on

}  // extern "C"
