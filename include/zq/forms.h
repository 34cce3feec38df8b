/* zqapi public calls: the definitions of forms and of their fields. A get call fills only the
 * outputs given (NULL: not wanted); a set call changes only the attributes given (NULL: kept).
 * What a get call hands back is the caller's: lists and records with their Free routine (FALSE
 * for a record on the stack), texts (help text, change diary) with free(). */
#ifndef ZQ_FORMS_H
#define ZQ_FORMS_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The two flags of a form's archive type (ZQ_ARCHIVE_...) that the server's enable value of the
 * archive information gives: 1 the first, 2 the second, 3 both. */
#define ZQ_ARCHIVE_ENABLE_FIRST 0x20
#define ZQ_ARCHIVE_ENABLE_SECOND 0x40

/* Forms. ZQGetSchema: the form's definition, in the outputs given: its type (FreeZQCompoundSchema),
 * inheritance, permissions, sub-administrator groups, list fields, sort, indexes, archive, audit
 * and association settings, default view, help text, time, owner, last changer, diary and
 * properties. An unknown form is the server's error, with the name. */
ZQ_EXPORT int ZQGetSchema(ZQControlStruct *control, char *name, ZQCompoundSchema *schema,
                          ZQSchemaInheritanceList *schemaInheritanceList,
                          ZQPermissionList *assignedGroupList, ZQPermissionList *groupList,
                          ZQInternalIdList *admingrpList, ZQEntryListFieldList *getListFields,
                          ZQSortList *sortList, ZQIndexList *indexList,
                          ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo,
                          ZQAssociationsToFollowInfoStruct *associationsToFollow,
                          ZQNameType defaultVui, char **helpText, ZQTimestamp *timestamp,
                          ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                          ZQPropList *objPropList, ZQStatusList *status);
/* newName NULL, empty or name itself and no attribute given: warning 54, nothing sent. */
ZQ_EXPORT int ZQSetSchema(ZQControlStruct *control, char *name, char *newName,
                          ZQCompoundSchema *schema, ZQSchemaInheritanceList *schemaInheritanceList,
                          ZQPermissionList *groupList, ZQInternalIdList *admingrpList,
                          ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                          ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                          ZQAuditInfoStruct *auditInfo,
                          ZQAssociationsToFollowInfoStruct *associationsToFollow, char *defaultVui,
                          char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                          unsigned int setOption, char *objectModificationLogLabel,
                          ZQStatusList *status);
/* Creates the form name of the type and parts given (NULL parts: the server's defaults). A form
 * of that name is the server's error. Runs with the extra-long time-out. */
ZQ_EXPORT int ZQCreateSchema(ZQControlStruct *control, char *name, ZQCompoundSchema *schema,
                             ZQSchemaInheritanceList *schemaInheritanceList,
                             ZQPermissionList *groupList, ZQInternalIdList *admingrpList,
                             ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                             ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                             ZQAuditInfoStruct *auditInfo,
                             ZQAssociationsToFollowInfoStruct *associationsToFollow,
                             char *defaultVui, char *helpText, char *owner, char *changeDiary,
                             ZQPropList *objPropList, char *objectModificationLogLabel,
                             ZQStatusList *status);
/* Deletes the form with its fields and entries (deleteOption: the server's delete options, 0:
 * none). Runs with the extra-long time-out. */
ZQ_EXPORT int ZQDeleteSchema(ZQControlStruct *control, char *name, unsigned int deleteOption,
                             char *objectModificationLogLabel, ZQStatusList *status);
/* The names of the forms changed since changedSince (0: all) of schemaType; name is the form a
 * type 4 or 5 list starts from; fieldIdList and objPropList may be NULL. */
ZQ_EXPORT int ZQGetListSchema(ZQControlStruct *control, ZQTimestamp changedSince,
                              unsigned int schemaType, char *name, ZQInternalIdList *fieldIdList,
                              ZQPropList *objPropList, ZQNameList *nameList, ZQStatusList *status);
/* The same with the forms' aliases of the view vuiLabel, item i of aliasList for item i of
 * nameList. */
ZQ_EXPORT int ZQGetListSchemaWithAlias(ZQControlStruct *control, ZQTimestamp changedSince,
                                       unsigned int schemaType, char *name,
                                       ZQInternalIdList *fieldIdList, char *vuiLabel,
                                       ZQPropList *objPropList, ZQNameList *nameList,
                                       ZQNameList *aliasList, ZQStatusList *status);
/* Several forms at once: those of nameList (NULL or empty: every form of the types in
 * schemaTypeList) changed since changedSince; fieldIdList may be NULL. Item i of every output
 * list belongs to item i of existList; each output may be NULL, and only the given ones are
 * asked of the server. */
ZQ_EXPORT int ZQGetMultipleSchemas(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQUnsignedIntList *schemaTypeList,
    ZQNameList *nameList, ZQInternalIdList *fieldIdList, ZQBooleanList *existList,
    ZQNameList *schemaNameList, ZQCompoundSchemaList *schemaList,
    ZQSchemaInheritanceListList *schemaInheritanceListList,
    ZQPermissionListList *assignedGroupListList, ZQPermissionListList *groupListList,
    ZQInternalIdListList *admingrpListList, ZQEntryListFieldListList *getListFieldsList,
    ZQSortListList *sortListList, ZQIndexListList *indexListList,
    ZQArchiveInfoList *archiveInfoList, ZQAuditInfoList *auditInfoList,
    ZQAssociationsToFollowInfoList *associationsToFollowList, ZQNameList *defaultVuiList,
    ZQTextStringList *helpTextList, ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
    ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
    ZQPropListList *objPropListList, ZQStatusList *status);

/* Fields of a form. ZQGetField: one field's definition, in the outputs given (fieldName and the
 * owner names are the caller's buffers; lists and records with their Free routines, texts with
 * free()). An unknown field is the server's error. */
ZQ_EXPORT int ZQGetField(ZQControlStruct *control, char *schema, ZQInternalId fieldId,
                         ZQNameType fieldName, ZQFieldMappingStruct *fieldMap,
                         unsigned int *dataType, unsigned int *option, unsigned int *createMode,
                         unsigned int *fieldOption, ZQValueStruct *defaultVal,
                         ZQPermissionList *assignedGroupList, ZQPermissionList *permissions,
                         ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList,
                         char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                         ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                         ZQStatusList *status);
/* Every part NULL: warning 54, nothing sent. setFieldOptions: bit 1 or bit 2, not both (182). */
ZQ_EXPORT int ZQSetField(ZQControlStruct *control, char *schema, ZQInternalId fieldId,
                         char *fieldName, ZQFieldMappingStruct *fieldMap, unsigned int *option,
                         unsigned int *createMode, unsigned int *fieldOption,
                         ZQValueStruct *defaultVal, ZQPermissionList *permissions,
                         ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList,
                         char *helpText, char *owner, char *changeDiary,
                         unsigned int setFieldOptions, ZQPropList *objPropList,
                         ZQStatusList *status);
/* *fieldId: the id wanted (0: the server's choice; NULL: ZQ_ERROR_NO_NEW_ID_PLACE); the new
 * field's id comes back in it. A data type outside 2 to 43 (ZQ_ERROR_BAD_DATA_TYPE), an entry
 * mode outside 1 to 4 (ZQ_ERROR_VALUE_OUT_OF_RANGE), a create mode other than 1 or 2
 * (ZQ_ERROR_BAD_CREATE_MODE), or a default or limit of another data type is refused. */
ZQ_EXPORT int ZQCreateField(ZQControlStruct *control, char *schema, ZQInternalId *fieldId,
                            ZQBoolean reservedIdOK, char *fieldName, ZQFieldMappingStruct *fieldMap,
                            unsigned int dataType, unsigned int option, unsigned int createMode,
                            unsigned int fieldOption, ZQValueStruct *defaultVal,
                            ZQPermissionList *permissions, ZQFieldLimitStruct *limit,
                            ZQDisplayInstanceList *dInstanceList, char *helpText, char *owner,
                            char *changeDiary, ZQPropList *objPropList, ZQStatusList *status);
/* Deletes field fieldId of the form (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteField(ZQControlStruct *control, char *schema, ZQInternalId fieldId,
                            unsigned int deleteOption, ZQStatusList *status);
/* fieldList NULL: every field of the form is deleted. */
ZQ_EXPORT int ZQDeleteMultipleFields(ZQControlStruct *control, char *schema,
                                     ZQInternalIdList *fieldList, unsigned int deleteOption,
                                     ZQStatusList *status);
/* The fields fieldId names (NULL or empty: every field), as parallel lists: item i of each given
 * list belongs to item i of existList, which must be given (ZQ_ERROR_NO_EXIST_LIST). Each other
 * list may be NULL (FreeZQ<list type> releases each given one);
 * the help texts and change diaries are ZQTextStringLists of texts of their own. */
ZQ_EXPORT int ZQGetMultipleFields(
    ZQControlStruct *control, char *schema, ZQInternalIdList *fieldId, ZQBooleanList *existList,
    ZQInternalIdList *fieldId2, ZQNameList *fieldName, ZQFieldMappingList *fieldMap,
    ZQUnsignedIntList *dataType, ZQUnsignedIntList *option, ZQUnsignedIntList *createMode,
    ZQUnsignedIntList *fieldOption, ZQValueList *defaultVal,
    ZQPermissionListList *assignedGroupListList, ZQPermissionListList *permissions,
    ZQFieldLimitList *limit, ZQDisplayInstanceListList *dInstanceList, ZQTextStringList *helpText,
    ZQTimestampList *timestamp, ZQAccessNameList *owner, ZQAccessNameList *lastChanged,
    ZQTextStringList *changeDiary, ZQPropListList *objPropListList, ZQStatusList *status);
/* The ids of the form's fields of fieldType (a bit mask; 1: data fields) changed since
 * changedSince, in the server's order. idList (out, else ZQ_ERROR_NO_RESULT_LIST):
 * FreeZQInternalIdList. */
ZQ_EXPORT int ZQGetListField(ZQControlStruct *control, char *schema, unsigned int fieldType,
                             ZQTimestamp changedSince, ZQPropList *objPropList,
                             ZQInternalIdList *idList, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
