/* Deep copies of the caller-facing records, for the library's own use. Each copies src into
 * des (caller storage, overwritten without release) and returns 0, or 300 when memory ran out;
 * the character-menu copies also give 206 and 131. After a failure des owns nothing and holds
 * no pointer of src, so it may be released or overwritten. A NULL des returns 0. */
#ifndef ZQ_RECORDS_COPY_H
#define ZQ_RECORDS_COPY_H

#include <zq/messages.h>
#include <zq/release.h>

#include "records/status_copy.h"

ZQ_EXTERN_C_BEGIN

/* Base values and lists. */
int CopyZQNameList(ZQNameList *des, const ZQNameList *src);
int CopyZQAccessNameList(ZQAccessNameList *des, const ZQAccessNameList *src);
int CopyZQEnumItemList(ZQEnumItemList *des, const ZQEnumItemList *src);
int CopyZQUnsignedIntList(ZQUnsignedIntList *des, const ZQUnsignedIntList *src);
int CopyZQEntryListFieldList(ZQEntryListFieldList *des, const ZQEntryListFieldList *src);
int CopyZQEntryIdList(ZQEntryIdList *des, const ZQEntryIdList *src);
int CopyZQInternalIdList(ZQInternalIdList *des, const ZQInternalIdList *src);
int CopyZQServerInfoRequestList(ZQServerInfoRequestList *des, const ZQServerInfoRequestList *src);
int CopyZQReferenceTypeList(ZQReferenceTypeList *des, const ZQReferenceTypeList *src);
int CopyZQContainerTypeList(ZQContainerTypeList *des, const ZQContainerTypeList *src);
int CopyZQBooleanList(ZQBooleanList *des, const ZQBooleanList *src);
int CopyZQByteList(ZQByteList *des, const ZQByteList *src);
int CopyZQImageDataStruct(ZQImageDataStruct *des, const ZQImageDataStruct *src);
int CopyZQTextStringList(ZQTextStringList *des, const ZQTextStringList *src);
int CopyZQValueStruct(ZQValueStruct *des, const ZQValueStruct *src);
int CopyZQValueList(ZQValueList *des, const ZQValueList *src);
int CopyZQFieldValueStruct(ZQFieldValueStruct *des, const ZQFieldValueStruct *src);
int CopyZQFieldValueList(ZQFieldValueList *des, const ZQFieldValueList *src);
int CopyZQPropStruct(ZQPropStruct *des, const ZQPropStruct *src);
int CopyZQPropList(ZQPropList *des, const ZQPropList *src);
int CopyZQDisplayInstanceStruct(ZQDisplayInstanceStruct *des, const ZQDisplayInstanceStruct *src);
int CopyZQDisplayInstanceList(ZQDisplayInstanceList *des, const ZQDisplayInstanceList *src);
int CopyZQInternalIdListList(ZQInternalIdListList *des, const ZQInternalIdListList *src);
int CopyZQEntryListFieldValueList(ZQEntryListFieldValueList *des,
                                  const ZQEntryListFieldValueList *src);
int CopyZQFuncCurrencyStruct(ZQFuncCurrencyStruct *des, const ZQFuncCurrencyStruct *src);
int CopyZQFuncCurrencyList(ZQFuncCurrencyList *des, const ZQFuncCurrencyList *src);
int CopyZQCurrencyStruct(ZQCurrencyStruct *des, const ZQCurrencyStruct *src);

/* Qualifiers, queries and multi-form queries. */
int CopyZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *des,
                                  const ZQFieldValueOrArithStruct *src);
int CopyZQArithOpStruct(ZQArithOpStruct *des, const ZQArithOpStruct *src);
int CopyZQRelOpStruct(ZQRelOpStruct *des, const ZQRelOpStruct *src);
int CopyZQQualifierStruct(ZQQualifierStruct *des, const ZQQualifierStruct *src);
int CopyZQQueryValueStruct(ZQQueryValueStruct *des, const ZQQueryValueStruct *src);
int CopyZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *des,
                                             const ZQMultiSchemaFieldValueOrArithStruct *src);
int CopyZQMultiSchemaFieldFuncValueOrArithStruct(
    ZQMultiSchemaFieldFuncValueOrArithStruct *des,
    const ZQMultiSchemaFieldFuncValueOrArithStruct *src);
int CopyZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *des,
                                   const ZQMultiSchemaArithOpStruct *src);
int CopyZQMultiSchemaFuncArithOpStruct(ZQMultiSchemaFuncArithOpStruct *des,
                                       const ZQMultiSchemaFuncArithOpStruct *src);
int CopyZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *des,
                                 const ZQMultiSchemaRelOpStruct *src);
int CopyZQMultiSchemaRelOpFuncStruct(ZQMultiSchemaFuncRelOpStruct *des,
                                     const ZQMultiSchemaFuncRelOpStruct *src);
int CopyZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *des,
                                     const ZQMultiSchemaQualifierStruct *src);
int CopyZQMultiSchemaFuncQualifierStruct(ZQMultiSchemaFuncQualifierStruct *des,
                                         const ZQMultiSchemaFuncQualifierStruct *src);
int CopyZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *des,
                                     const ZQMultiSchemaQueryFromStruct *src);
int CopyZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *des,
                                         const ZQMultiSchemaFuncQueryFromStruct *src);
int CopyZQMultiSchemaQueryFromList(ZQMultiSchemaQueryFromList *des,
                                   const ZQMultiSchemaQueryFromList *src);
int CopyZQMultiSchemaFuncQueryFromList(ZQMultiSchemaFuncQueryFromList *des,
                                       const ZQMultiSchemaFuncQueryFromList *src);
int CopyZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *des,
                                          const ZQMultiSchemaRecursiveQueryStruct *src);
int CopyZQMultiSchemaRecursiveFuncQueryStruct(ZQMultiSchemaRecursiveFuncQueryStruct *des,
                                              const ZQMultiSchemaRecursiveFuncQueryStruct *src);
int CopyZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetQueryStruct *des,
                                         const ZQMultiSchemaValueSetQueryStruct *src);
int CopyZQMultiSchemaValueSetFuncQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *des,
                                             const ZQMultiSchemaValueSetFuncQueryStruct *src);
/* The nested query of a query-from item of type 1. */
int CopyZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *des,
                                       const ZQMultiSchemaNestedQueryStruct *src);
int CopyZQMultiSchemaNestedFuncQueryStruct(ZQMultiSchemaNestedFuncQueryStruct *des,
                                           const ZQMultiSchemaNestedFuncQueryStruct *src);
int CopyZQMultiSchemaFieldIdList(ZQMultiSchemaFieldIdList *des,
                                 const ZQMultiSchemaFieldIdList *src);
int CopyZQMultiSchemaFieldFuncList(ZQMultiSchemaFieldFuncList *des,
                                   const ZQMultiSchemaFieldFuncList *src);
int CopyZQMultiSchemaSortList(ZQMultiSchemaSortList *des, const ZQMultiSchemaSortList *src);

/* Assignments and workflow actions. */
int CopyZQAssignStruct(ZQAssignStruct *des, const ZQAssignStruct *src);
int CopyZQAssignFieldStruct(ZQAssignFieldStruct *des, const ZQAssignFieldStruct *src);
int CopyZQFieldAssignStruct(ZQFieldAssignStruct *des, const ZQFieldAssignStruct *src);
int CopyZQArithOpAssignStruct(ZQArithOpAssignStruct *des, const ZQArithOpAssignStruct *src);
int CopyZQFunctionAssignStruct(ZQFunctionAssignStruct *des, const ZQFunctionAssignStruct *src);
int CopyZQDDEStruct(ZQDDEStruct *des, const ZQDDEStruct *src);
int CopyZQAssignSQLStruct(ZQAssignSQLStruct *des, const ZQAssignSQLStruct *src);
int CopyZQAssignFilterApiStruct(ZQAssignFilterApiStruct *des, const ZQAssignFilterApiStruct *src);
int CopyZQFieldAssignList(ZQFieldAssignList *des, const ZQFieldAssignList *src);
int CopyZQPushFieldsStruct(ZQPushFieldsStruct *des, const ZQPushFieldsStruct *src);
int CopyZQPushFieldsList(ZQPushFieldsList *des, const ZQPushFieldsList *src);
int CopyZQSQLStruct(ZQSQLStruct *des, const ZQSQLStruct *src);
int CopyZQFilterStatusStruct(ZQFilterStatusStruct *des, const ZQFilterStatusStruct *src);
int CopyZQFilterActionNotify(ZQFilterActionNotify *des, const ZQFilterActionNotify *src);
int CopyZQCallGuideStruct(ZQCallGuideStruct *des, const ZQCallGuideStruct *src);
int CopyZQFilterActionStruct(ZQFilterActionStruct *des, const ZQFilterActionStruct *src);
int CopyZQFilterActionList(ZQFilterActionList *des, const ZQFilterActionList *src);
int CopyZQActiveLinkMacroStruct(ZQActiveLinkMacroStruct *des, const ZQActiveLinkMacroStruct *src);
int CopyZQCOMValueStruct(ZQCOMValueStruct *des, const ZQCOMValueStruct *src);
int CopyZQCOMMethodParmList(ZQCOMMethodParmList *des, const ZQCOMMethodParmList *src);
int CopyZQAutomationStruct(ZQAutomationStruct *des, const ZQAutomationStruct *src);
int CopyZQOpenDlgStruct(ZQOpenDlgStruct *des, const ZQOpenDlgStruct *src);
int CopyZQActiveLinkActionStruct(ZQActiveLinkActionStruct *des,
                                 const ZQActiveLinkActionStruct *src);
int CopyZQActiveLinkActionList(ZQActiveLinkActionList *des, const ZQActiveLinkActionList *src);

/* Definitions and the field-information converters. */
int CopyZQPermissionList(ZQPermissionList *des, const ZQPermissionList *src);
int CopyZQPermissionListList(ZQPermissionListList *des, const ZQPermissionListList *src);
int CopyZQContainerOwnerObjIdList(ZQContainerOwnerObjIdList *des,
                                  const ZQContainerOwnerObjIdList *src);
int CopyZQContainerOwnerObjList(ZQContainerOwnerObjList *des, const ZQContainerOwnerObjList *src);
int CopyZQSortList(ZQSortList *des, const ZQSortList *src);
int CopyZQIndexList(ZQIndexList *des, const ZQIndexList *src);
int CopyZQIndexListInternal(ZQIndexList *des, const ZQIndexList *src);
int CopyZQCurrencyDetailList(ZQCurrencyDetailList *des, const ZQCurrencyDetailList *src);
int CopyZQCompoundSchema(ZQCompoundSchema *des, const ZQCompoundSchema *src);
int CopyZQArchiveInfoStruct(ZQArchiveInfoStruct *des, const ZQArchiveInfoStruct *src);
int CopyZQAuditInfoStruct(ZQAuditInfoStruct *des, const ZQAuditInfoStruct *src);
int CopyZQAssociationsToFollowInfoStruct(ZQAssociationsToFollowInfoStruct *des,
                                         const ZQAssociationsToFollowInfoStruct *src);
int CopyZQCurrencyLimitsStruct(ZQCurrencyLimitsStruct *des, const ZQCurrencyLimitsStruct *src);
int CopyZQFieldLimitStruct(ZQFieldLimitStruct *des, const ZQFieldLimitStruct *src);
int CopyZQCharMenuItemStruct(ZQCharMenuItemStruct *des, const ZQCharMenuItemStruct *src);
int CopyZQCharMenuStruct(ZQCharMenuStruct *des, const ZQCharMenuStruct *src);
int CopyZQFieldInfoStruct(ZQFieldInfoStruct *des, const ZQFieldInfoStruct *src);
int CopyZQExportFieldInfoStruct(ZQExportFieldInfoStruct *des, const ZQExportFieldInfoStruct *src);
int CopyZQExportFieldInfoStructToZQFieldInfoStruct(ZQFieldInfoStruct *des,
                                                   const ZQExportFieldInfoStruct *src);
int CopyZQFieldInfoStructToZQExportFieldInfoStruct(ZQExportFieldInfoStruct *des,
                                                   const ZQFieldInfoStruct *src);
int CopyZQFieldInfoList(ZQFieldInfoList *des, const ZQFieldInfoList *src);
int CopyZQExportFieldInfoList(ZQExportFieldInfoList *des, const ZQExportFieldInfoList *src);
int CopyZQFieldInfoListToZQFieldExportInfoList(ZQExportFieldInfoList *des,
                                               const ZQFieldInfoList *src);
int CopyZQExportFieldInfoListToZQFieldInfoList(ZQFieldInfoList *des,
                                               const ZQExportFieldInfoList *src);
int CopyZQVuiInfoStruct(ZQVuiInfoStruct *des, const ZQVuiInfoStruct *src);
int CopyZQVuiInfoList(ZQVuiInfoList *des, const ZQVuiInfoList *src);
int CopyZQWorkflowConnectStruct(ZQWorkflowConnectStruct *des, const ZQWorkflowConnectStruct *src);
int CopyZQReferenceStruct(ZQReferenceStruct *des, const ZQReferenceStruct *src);
int CopyZQReferenceList(ZQReferenceList *des, const ZQReferenceList *src);
int CopyZQSupportFileInfoStruct(ZQSupportFileInfoStruct *des, const ZQSupportFileInfoStruct *src);
int CopyZQSupportFileInfoList(ZQSupportFileInfoList *des, const ZQSupportFileInfoList *src);
int CopyZQStructItemStruct(ZQStructItemStruct *des, const ZQStructItemStruct *src);
int CopyZQStructItemList(ZQStructItemList *des, const ZQStructItemList *src);
int CopyZQObjectInfoStruct(ZQObjectInfoStruct *des, const ZQObjectInfoStruct *src);
int CopyZQObjectInfoList(ZQObjectInfoList *des, const ZQObjectInfoList *src);

ZQ_EXTERN_C_END

#endif
