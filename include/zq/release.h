/* zqapi public calls: the release routines of the caller-facing records. Each takes the record
 * and freeStruct: TRUE also frees the record itself (a block the library handed over), FALSE
 * frees only what the record owns (a record the caller declared). A NULL record does nothing.
 * After FALSE every list is empty (count 0, array NULL) and every freed member is NULL, so a
 * second release of the same record does no harm. */
#ifndef ZQ_RELEASE_H
#define ZQ_RELEASE_H

#include <zq/types.h>
#include <zq/records_base.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>

/* Declares the calls that give back the memory behind the library's records, one routine per
   record type. A caller releases the outermost record once, and the nested lists, strings and
   sub-records it owns go with it. The flag depends on where that outermost record lives: TRUE fits
   a block of its own, FALSE a local variable, a member of another record or an element of an
   array. Unions are followed by the code stored beside them and arrays by their count, so those
   must still describe the contents when the call is made. */
ZQ_EXTERN_C_BEGIN

/* Release of the base records. */
ZQ_EXPORT void FreeZQValueStruct(ZQValueStruct *value, ZQBoolean freeStruct);
/* Clear a record before filling it if it may be released early. A local list that was never set
   holds a stray count and pointer, and the NULL check on the record itself does not catch that. */
ZQ_EXPORT void FreeZQEntryIdList(ZQEntryIdList *value, ZQBoolean freeStruct);
/* The record pointer is passed by value, so after TRUE the caller's own variable still holds the
   old address. Set it to NULL before it can be used again; the harmless second release applies to
   FALSE only. */
ZQ_EXPORT void FreeZQInternalIdList(ZQInternalIdList *value, ZQBoolean freeStruct);
/* For a local list of three names, FALSE leaves a count of 0 and a NULL array, and the variable
   can be filled again. TRUE would hand the address of a local variable to the deallocator. */
ZQ_EXPORT void FreeZQNameList(ZQNameList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFileNameList(ZQFileNameList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEnumItemList(ZQEnumItemList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAccessNameList(ZQAccessNameList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQPasswordList(ZQPasswordList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQHostIDTypeList(ZQHostIDTypeList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQServerNameList(ZQServerNameList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQLocaleList(ZQLocaleList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTimestampList(ZQTimestampList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQUnsignedIntList(ZQUnsignedIntList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQBooleanList(ZQBooleanList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCoordList(ZQCoordList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryListFieldList(ZQEntryListFieldList *value, ZQBoolean freeStruct);
/* For a list of lists, release the outer list and not the inner ones first. The inner lists go
   with it, so a pointer kept to one of them is dangling afterwards. */
ZQ_EXPORT void FreeZQEntryIdListList(ZQEntryIdListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQInternalIdListList(ZQInternalIdListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQBooleanListList(ZQBooleanListList *value, ZQBoolean freeStruct);
/* To keep one inner list, take it out before this call: copy its count and array pointer
   elsewhere, then set them to 0 and NULL in the original so that only one owner is left. */
ZQ_EXPORT void FreeZQValueListList(ZQValueListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQPropListList(ZQPropListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldValueListList(ZQFieldValueListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryListFieldListList(ZQEntryListFieldListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStatusListList(ZQStatusListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQImageDataList(ZQImageDataList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWorkflowConnectList(ZQWorkflowConnectList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryListFieldValueList(ZQEntryListFieldValueList *value,
                                             ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTextStringList(ZQTextStringList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStatusList(ZQStatusList *value, ZQBoolean freeStruct);
/* Values may own storage of their own, so freeing just the array by hand would lose it. Let this
   routine take the list as a whole. */
ZQ_EXPORT void FreeZQValueList(ZQValueList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldValueList(ZQFieldValueList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQPropList(ZQPropList *value, ZQBoolean freeStruct);
/* For one property on its own. An element still inside a ZQPropList array must get FALSE, because
   its address is not the start of an allocated block. */
ZQ_EXPORT void FreeZQPropStruct(ZQPropStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryListList(ZQEntryListList *value, ZQBoolean freeStruct);
/* Clears one pair. If it is an element of a list, the list keeps its count, and the emptied
   element stays in place until the list itself is released. */
ZQ_EXPORT void FreeZQFieldValueStruct(ZQFieldValueStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryListFieldValueStruct(ZQEntryListFieldValueStruct *value,
                                               ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWorkflowConnectStruct(ZQWorkflowConnectStruct *value, ZQBoolean freeStruct);
/* A ZQByteList and a ZQBufStruct are separate types with separate routines, so choose by the
   declared type of the record. */
ZQ_EXPORT void FreeZQByteList(ZQByteList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQBufStruct(ZQBufStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQLocStruct(ZQLocStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAttachStruct(ZQAttachStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQImageDataStruct(ZQImageDataStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCurrencyStruct(ZQCurrencyStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCurrencyList(ZQCurrencyList *value, ZQBoolean freeStruct);

/* Release of the qualifiers, sorting, statistics, display, archive and multi-form queries. */
ZQ_EXPORT void FreeZQSortList(ZQSortList *value, ZQBoolean freeStruct);
/* Use it for several sort orders held together. The single sortOrderList in ZQOpenDlgStruct is
   released along with the dialog record. */
ZQ_EXPORT void FreeZQSortListList(ZQSortListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQIndexList(ZQIndexList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQIndexListList(ZQIndexListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDisplayList(ZQDisplayList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDisplayInstanceListList(ZQDisplayInstanceListList *value,
                                             ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQArchiveInfoList(ZQArchiveInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAuditInfoList(ZQAuditInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAssociationsToFollowInfoList(ZQAssociationsToFollowInfoList *value,
                                                  ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldIdList(ZQMultiSchemaFieldIdList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldFuncList(ZQMultiSchemaFieldFuncList *value,
                                              ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaSortList(ZQMultiSchemaSortList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaQueryFromList(ZQMultiSchemaQueryFromList *value,
                                              ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFuncQueryFromList(ZQMultiSchemaFuncQueryFromList *value,
                                                  ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldValueList(ZQMultiSchemaFieldValueList *value,
                                               ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldValueListList(ZQMultiSchemaFieldValueListList *value,
                                                   ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *value,
                                             ZQBoolean freeStruct);
/* Qualifiers are often embedded, as in ZQAssignFieldStruct and ZQOpenDlgStruct. Those are covered
   by the release of the enclosing record; if one is cleared separately, to replace it for
   instance, pass FALSE. */
ZQ_EXPORT void FreeZQQualifierStruct(ZQQualifierStruct *value, ZQBoolean freeStruct);
/* Meant for an operation record handled on its own. If it was reached through a pointer in a
   larger record and is released with TRUE, clear that pointer too, or the later release of the
   larger record would free it again. */
ZQ_EXPORT void FreeZQArithOpStruct(ZQArithOpStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQRelOpStruct(ZQRelOpStruct *value, ZQBoolean freeStruct);
/* The elements are qualifiers, which can own further records, so the cost grows with the size of
   the conditions and not just with the count. */
ZQ_EXPORT void FreeZQQualifierList(ZQQualifierList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStatisticsResultList(ZQStatisticsResultList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQArchiveInfoStruct(ZQArchiveInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAuditInfoStruct(ZQAuditInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAssociationsToFollowInfoStruct(ZQAssociationsToFollowInfoStruct *value,
                                                    ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDisplayInstanceStruct(ZQDisplayInstanceStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDisplayInstanceList(ZQDisplayInstanceList *value, ZQBoolean freeStruct);
/* From here many multi-schema records come in two forms, a plain one and one with Func in its
   name. The two are different types, so the routine must match the record; a cast to silence the
   compiler would make the release read the wrong layout. */
ZQ_EXPORT void FreeZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *value,
                                                        ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldFuncValueOrArithStruct(
    ZQMultiSchemaFieldFuncValueOrArithStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaValueSetFuncQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *value,
                                                        ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *value,
                                              ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFuncArithOpStruct(ZQMultiSchemaFuncArithOpStruct *value,
                                                  ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFuncRelOpStruct(ZQMultiSchemaFuncRelOpStruct *value,
                                                ZQBoolean freeStruct);
/* The plain qualifier; FreeZQMultiSchemaFuncQualifierStruct takes the Func form. */
ZQ_EXPORT void FreeZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *value,
                                                ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFuncQualifierStruct(ZQMultiSchemaFuncQualifierStruct *value,
                                                    ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *value,
                                                ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *value,
                                                    ZQBoolean freeStruct);
/* Releases one plain recursive query. The Func form below has its own routine, whose name places
   Func after Recursive. */
ZQ_EXPORT void FreeZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *value,
                                                     ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaRecursiveFuncQueryStruct(
    ZQMultiSchemaRecursiveFuncQueryStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetQueryStruct *value,
                                                    ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldValueStruct(ZQMultiSchemaFieldValueStruct *value,
                                                 ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldFuncValueStruct(ZQMultiSchemaFieldFuncValueStruct *value,
                                                     ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMultiSchemaFieldFuncValueList(ZQMultiSchemaFieldFuncValueList *value,
                                                   ZQBoolean freeStruct);
/* Takes the list of lists for the Func values; FreeZQMultiSchemaFieldValueListList is its plain
   counterpart. */
ZQ_EXPORT void FreeZQMultiSchemaFieldFuncValueListList(ZQMultiSchemaFieldFuncValueListList *value,
                                                       ZQBoolean freeStruct);

/* Release of the assignments and workflow actions. */
/* Takes the address of the record pointer; with TRUE the pointer is cleared. */
ZQ_EXPORT void FreeZQFilterActionNotifyAdvanced(ZQFilterActionNotifyAdvanced **value,
                                                ZQBoolean freeStruct);
/* The flag is called freeMeToo here but follows the same TRUE and FALSE rule. The outer array
   holds ZQFilterActionList records inline, so one call covers each list and the actions in it. */
ZQ_EXPORT void FreeZQFilterActionListList(ZQFilterActionListList *value, ZQBoolean freeMeToo);
/* Also fits the mapping lists inside guide, dialog and service actions. Those lie inside their
   action record, so pass FALSE when emptying one alone. */
ZQ_EXPORT void FreeZQFieldAssignList(ZQFieldAssignList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFilterActionList(ZQFilterActionList *value, ZQBoolean freeStruct);
/* Takes active-link actions only. A ZQFilterActionList has the same count and pointer shape, but
   its action codes have other meanings, so the two routines are not interchangeable. */
ZQ_EXPORT void FreeZQActiveLinkActionList(ZQActiveLinkActionList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQActiveLinkActionListList(ZQActiveLinkActionListList *value,
                                              ZQBoolean freeStruct);
/* Starts at the methods of an automation action and covers their parameter lists, so no separate
   FreeZQCOMMethodParmList call is needed. */
ZQ_EXPORT void FreeZQCOMMethodList(ZQCOMMethodList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCOMMethodParmList(ZQCOMMethodParmList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQMacroParmList(ZQMacroParmList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSignalList(ZQSignalList *value, ZQBoolean freeStruct);
/* assignType decides what the union owns, so do not change it before the release. For 2 + 3 * 4
   built from two heap arithmetic nodes, one call with FALSE on the root assignment frees both
   nodes and leaves the root itself to the caller. Type 0, ZQ_ASSIGN_TYPE_NONE, has nothing to
   free. */
ZQ_EXPORT void FreeZQAssignStruct(ZQAssignStruct *value, ZQBoolean freeStruct);
/* tag matters here: with ZQ_CURRENCY_FLD the union holds a pointer to a currency record, while
   with a field id the same bytes are just a number. The embedded qualifier is released as well. */
ZQ_EXPORT void FreeZQAssignFieldStruct(ZQAssignFieldStruct *value, ZQBoolean freeStruct);
/* Both operands lie inside the node and go with it. TRUE suits a node detached from an
   assignment's arithOp pointer; set that pointer to NULL, since this call cannot reach it. */
ZQ_EXPORT void FreeZQArithOpAssignStruct(ZQArithOpAssignStruct *value, ZQBoolean freeStruct);
/* Covers the parameter array and whatever each parameter owns, nested function calls included.
   numItems must equal the number of parameters actually filled in. */
ZQ_EXPORT void FreeZQFunctionAssignStruct(ZQFunctionAssignStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAssignSQLStruct(ZQAssignSQLStruct *value, ZQBoolean freeStruct);
/* Choose the flag by origin. The record behind ZQAssignStruct's dde pointer is separate from its
   assignment, but the one in an active-link action is inline and takes FALSE. */
ZQ_EXPORT void FreeZQDDEStruct(ZQDDEStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldAssignStruct(ZQFieldAssignStruct *value, ZQBoolean freeStruct);
/* Each element has two owning halves, the target with its qualifier and the assigned value, and
   both are released. */
ZQ_EXPORT void FreeZQPushFieldsList(ZQPushFieldsList *value, ZQBoolean freeStruct);
/* Only the command text lies outside this record; the server name is an inline buffer. Filter and
   active-link actions share the type. */
ZQ_EXPORT void FreeZQSQLStruct(ZQSQLStruct *value, ZQBoolean freeStruct);
/* The action code picks the union member to release. With code 3 the member is the logFile string,
   with 4 a set-fields record, so changing the code on a filled record makes the release read the
   bytes as something else. Release first, then reuse the record for another action. */
ZQ_EXPORT void FreeZQFilterActionStruct(ZQFilterActionStruct *value, ZQBoolean freeStruct);
/* Works like the filter version but with the active-link codes: 3 means a process string here and
   a log file there. An element of an action list takes FALSE. */
ZQ_EXPORT void FreeZQActiveLinkActionStruct(ZQActiveLinkActionStruct *value, ZQBoolean freeStruct);
/* valueType tells a field id, which owns nothing, from a ZQValueStruct, which may own storage. The
   valueIId string is freed in either case. */
ZQ_EXPORT void FreeZQCOMValueStruct(ZQCOMValueStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCOMMethodStruct(ZQCOMMethodStruct *value, ZQBoolean freeStruct);
/* For a single parameter. When it sits in a parameterList array, pass FALSE and leave the array to
   the list's release. */
ZQ_EXPORT void FreeZQCOMMethodParmStruct(ZQCOMMethodParmStruct *value, ZQBoolean freeStruct);
/* Takes the three strings and the whole tree of methods, parameters and values under methodList. */
ZQ_EXPORT void FreeZQAutomationStruct(ZQAutomationStruct *value, ZQBoolean freeStruct);
/* Covers both assignment lists, the query, the sort list, the strings and the text of the embedded
   message, so none of these may be shared with another record that is also released. */
ZQ_EXPORT void FreeZQOpenDlgStruct(ZQOpenDlgStruct *value, ZQBoolean freeStruct);
/* Serves filters and active links alike, as both unions use the same guide type, and frees the
   input and output pairs. */
ZQ_EXPORT void FreeZQCallGuideStruct(ZQCallGuideStruct *value, ZQBoolean freeStruct);
/* Because the active-link name is an alias of ZQSvcActionStruct, this is also the routine for a
   filter's service action. */
ZQ_EXPORT void FreeZQActiveLinkSvcActionStruct(ZQActiveLinkSvcActionStruct *value,
                                               ZQBoolean freeStruct);
/* The label is the only thing to free. ZQExitGuideStruct and ZQCloseWndStruct hold a single flag,
   so no routine is declared for them. */
ZQ_EXPORT void FreeZQGotoGuideLabelStruct(ZQGotoGuideLabelStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWaitStruct(ZQWaitStruct *value, ZQBoolean freeStruct);

/* Release of the definitions. */
/* Releases only the item list of a list menu (type 1); other menus keep their contents. */
ZQ_EXPORT void FreeListZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean freeStruct);
/* Takes a list of complete menus. ZQCharMenuList, released further down, is another type despite
   the similar name. */
ZQ_EXPORT void FreeZQCharMenuStructList(ZQCharMenuStructList *value, ZQBoolean freeMeToo);
ZQ_EXPORT void FreeZQPermissionList(ZQPermissionList *value, ZQBoolean freeStruct);
/* Each inner permission list goes with the outer one. The pointer-list form,
   ZQPermissionListPtrList, has its own routine among the entry-call records. */
ZQ_EXPORT void FreeZQPermissionListList(ZQPermissionListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQRoleInfoList(ZQRoleInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldLimitList(ZQFieldLimitList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCharMenuList(ZQCharMenuList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStructItemList(ZQStructItemList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQServerInfoRequestList(ZQServerInfoRequestList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFullTextInfoRequestList(ZQFullTextInfoRequestList *value,
                                             ZQBoolean freeStruct);
/* Not to be confused with FreeZQStatusList, which takes a different record. */
ZQ_EXPORT void FreeZQStatusHistoryList(ZQStatusHistoryList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldMappingList(ZQFieldMappingList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQContainerOwnerObjList(ZQContainerOwnerObjList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQContainerTypeList(ZQContainerTypeList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQReferenceList(ZQReferenceList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQReferenceListList(ZQReferenceListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldInfoList(ZQFieldInfoList *value, ZQBoolean freeStruct);
/* Export field information is a type apart from ZQFieldInfoList, so its list and its single record
   each have their own routine. */
ZQ_EXPORT void FreeZQExportFieldInfoList(ZQExportFieldInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQVuiInfoList(ZQVuiInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSupportFileInfoList(ZQSupportFileInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQObjectInfoList(ZQObjectInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSchemaInheritanceList(ZQSchemaInheritanceList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSchemaInheritanceListList(ZQSchemaInheritanceListList *value,
                                               ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDataMappingInfoList(ZQDataMappingInfoList *value, ZQBoolean freeStruct);
/* Checkpoints and checkpoint objects are released by separate routines; the one for objects has
   Obj in its name. */
ZQ_EXPORT void FreeZQTaskCheckpointList(ZQTaskCheckpointList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTaskCheckpointObjList(ZQTaskCheckpointObjList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQPKFKMappingInfoList(ZQPKFKMappingInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQGroupInfoList(ZQGroupInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQUserInfoList(ZQUserInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQServerInfoList(ZQServerInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFullTextInfoList(ZQFullTextInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDiaryList(ZQDiaryList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQContainerInfoList(ZQContainerInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQContainerOwnerObjListList(ZQContainerOwnerObjListList *value,
                                               ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQReferenceTypeList(ZQReferenceTypeList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCompoundSchemaList(ZQCompoundSchemaList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldLimitStruct(ZQFieldLimitStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCharMenuItemStruct(ZQCharMenuItemStruct *value, ZQBoolean freeStruct);
/* Releases whatever the menu owns, whichever type it has. FreeListZQCharMenuStruct is the narrower
   call, for when the contents of other menu types must survive. */
ZQ_EXPORT void FreeZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQCharMenuSSStruct(ZQCharMenuSSStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStructItemStruct(ZQStructItemStruct *value, ZQBoolean freeStruct);
/* The name has no Struct suffix because the type has none; the two flags work as elsewhere. */
ZQ_EXPORT void FreeZQCompoundSchema(ZQCompoundSchema *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQReferenceStruct(ZQReferenceStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldInfoStruct(ZQFieldInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQExportFieldInfoStruct(ZQExportFieldInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQVuiInfoStruct(ZQVuiInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSupportFileInfoStruct(ZQSupportFileInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQObjectInfoStruct(ZQObjectInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQSchemaInheritanceStruct(ZQSchemaInheritanceStruct *value,
                                             ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDataMappingInfoStruct(ZQDataMappingInfoStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTaskCheckpointObj(ZQTaskCheckpointObj *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTaskCheckpoint(ZQTaskCheckpoint *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTask(ZQTask *value, ZQBoolean freeStruct);
/* The routine's name leaves out the Info that appears in its parameter type,
   ZQAssociationMappingInfoStruct, so search by the type when looking for the match. */
ZQ_EXPORT void FreeZQAssociationMappingStruct(ZQAssociationMappingInfoStruct *value,
                                              ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAssociationFormMappingInfo(ZQAssociationFormMappingInfoStruct *value,
                                                ZQBoolean freeStruct);
/* Takes a ZQAssociationMappingInfoList. For a single mapping taken from such a list, use
   FreeZQAssociationMappingStruct with FALSE. */
ZQ_EXPORT void FreeZQAssociationMappingList(ZQAssociationMappingInfoList *value,
                                            ZQBoolean freeStruct);

/* Release of the entry-call records and pointer lists. */
ZQ_EXPORT void FreeZQComplexEntryCreateList(ZQComplexEntryCreateList *value, ZQBoolean freeStruct);
/* Use this once the call that reads the list has returned, since afterwards the entries and
   anything they own are gone. */
ZQ_EXPORT void FreeZQComplexEntrySetList(ZQComplexEntrySetList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQComplexEntryGetInList(ZQComplexEntryGetInList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQComplexEntryServiceList(ZQComplexEntryServiceList *value,
                                             ZQBoolean freeStruct);
/* Service lists come in two types, and this one takes the Out records. Copy any result that is
   still needed before the call, because pointers into the list do not outlive it. */
ZQ_EXPORT void FreeZQComplexEntryServiceOutList(ZQComplexEntryServiceOutList *value,
                                                ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQBulkEntryReturnList(ZQBulkEntryReturnList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryBlockList(ZQEntryBlockList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQComplexEntryService(ZQComplexEntryService *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQComplexEntryServiceOut(ZQComplexEntryServiceOut *value, ZQBoolean freeStruct);
/* For one return record. Inside a ZQBulkEntryReturnList, release the list instead, or pass FALSE
   for the element. */
ZQ_EXPORT void FreeZQBulkEntryReturn(ZQBulkEntryReturn *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQEntryBlockStruct(ZQEntryBlockStruct *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWfdCurrentLocation(ZQWfdCurrentLocation *value, ZQBoolean freeStruct);
/* The lists with Ptr in their names, from here on, are distinct from the plain lists of the same
   items: a ZQUnsignedIntList goes to FreeZQUnsignedIntList, not here. */
ZQ_EXPORT void FreeZQUnsignedIntPtrList(ZQUnsignedIntPtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQNamePtrList(ZQNamePtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQAccessNamePtrList(ZQAccessNamePtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldMappingPtrList(ZQFieldMappingPtrList *value, ZQBoolean freeStruct);
/* Before releasing, make sure that no other record still relies on storage this list owns, as
   FALSE spares only the list record itself. */
ZQ_EXPORT void FreeZQValuePtrList(ZQValuePtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQPermissionListPtrList(ZQPermissionListPtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQFieldLimitPtrList(ZQFieldLimitPtrList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQDisplayInstanceListPtrList(ZQDisplayInstanceListPtrList *value,
                                                ZQBoolean freeStruct);

ZQ_EXTERN_C_END

#endif
