/* The command writers of the form, field, user, XML entry and server-information calls: each
 * the entry of its row in the grammar table with the call's arguments in the row's order. */
#ifndef ZQ_RECORDER_SCHEMA_WRITERS_H
#define ZQ_RECORDER_SCHEMA_WRITERS_H

#include <zq/zq.h>

ZQ_EXTERN_C_BEGIN

void LogGetSchema(const char *name);
void LogSetSchema(const char *name, const char *newName, const ZQCompoundSchema *schema,
                  const ZQPermissionList *groupList, const ZQInternalIdList *admingrpList,
                  const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                  const ZQIndexList *indexList, const ZQArchiveInfoStruct *archiveInfo,
                  const ZQAssociationsToFollowInfoStruct *assocToFollowInfo,
                  const ZQAuditInfoStruct *auditInfo, const char *defaultVui, const char *helpText,
                  const char *owner, const char *changeDiary, const ZQPropList *objPropList,
                  const char *objectModificationLogLabel, const char *taskName);
void LogCreateSchema(const char *name, const ZQCompoundSchema *schema,
                     const ZQPermissionList *groupList, const ZQInternalIdList *admingrpList,
                     const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                     const ZQIndexList *indexList, const ZQArchiveInfoStruct *archiveInfo,
                     const ZQAssociationsToFollowInfoStruct *assocToFollowInfo,
                     const ZQAuditInfoStruct *auditInfo, const char *defaultVui,
                     const char *helpText, const char *owner, const char *changeDiary,
                     const ZQPropList *objPropList, const char *objectModificationLogLabel,
                     const char *taskName);
void LogDeleteSchema(const char *name, unsigned int deleteOption,
                     const char *objectModificationLogLabel, const char *taskName);
void LogGetListSchema(ZQTimestamp changedSince, unsigned int schemaType, const char *name,
                      const ZQInternalIdList *fieldIdList, const ZQPropList *objPropList);
void LogGetListSchemaWithAlias(ZQTimestamp changedSince, unsigned int schemaType, const char *name,
                               const char *vuiLabel, const ZQInternalIdList *fieldIdList);
void LogGetMultipleSchemas(ZQTimestamp changedSince, const ZQUnsignedIntList *schemaTypeList,
                           const ZQInternalIdList *fieldIdList, const ZQNameList *nameList);
void LogGetField(const char *schema, ZQInternalId fieldId);
void LogSetField(const char *schema, ZQInternalId fieldId, unsigned int dataType,
                 const char *fieldName, const ZQFieldMappingStruct *fieldMap,
                 const unsigned int *option, const unsigned int *createMode,
                 const unsigned int *fieldOption, const ZQValueStruct *defaultVal,
                 const ZQPermissionList *permissions, const ZQFieldLimitStruct *limit,
                 const ZQDisplayInstanceList *dInstanceList, const char *helpText,
                 const char *owner, const char *changeDiary);
void LogCreateField(const char *schema, ZQInternalId fieldId, ZQBoolean reservedIdOK,
                    const char *fieldName, unsigned int dataType, unsigned int option,
                    unsigned int createMode, unsigned int fieldOption,
                    const ZQValueStruct *defaultVal, const ZQPermissionList *permissions,
                    const ZQFieldLimitStruct *limit, const ZQDisplayInstanceList *dInstanceList,
                    const char *helpText, const char *owner, const char *changeDiary,
                    const ZQFieldMappingStruct *fieldMap, const ZQPropList *objPropList);
void LogDeleteField(const char *schema, ZQInternalId fieldId, unsigned int deleteOption);
void LogGetListField(const char *schema, ZQTimestamp changedSince, unsigned int fieldType,
                     const ZQPropList *objPropList);
void LogGetMultipleFields(const char *schema, const ZQInternalIdList *fieldIdList);
void LogDeleteMultipleFields(const char *schema, const ZQInternalIdList *fieldList,
                             unsigned int deleteOption);
void LogGetListUser(unsigned int userListType, ZQTimestamp changedSince);
void LogVerifyUser(void);
void LogXMLCreateEntry(void);
void LogXMLSetEntry(void);
void LogXMLGetEntry(void);
void LogXMLServiceEntry(void);
void LogXMLDeleteEntry(void);
void LogGetServerCharSet(void);
void LogGetClientCharSet(void);
void LogGetLocalizedValue(const ZQLocalizedRequestStruct *request, const ZQValueStruct *value,
                          const ZQTimestamp *timestamp);
void LogGetMultipleLocalizedValues(const ZQLocalizedRequestList *requests,
                                   const ZQValueList *valueList,
                                   const ZQTimestampList *timestampList);

ZQ_EXTERN_C_END

#endif
