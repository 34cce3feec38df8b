// The command writers of the form, field, user, XML entry and server-information calls, each the
// entry of its row in the grammar table.
#include "recorder/schema_writers.h"

#include "recorder/call_grammar.h"

namespace {

const ZQAssociationsToFollowInfoStruct kNoAssociations = {0, {0, nullptr}};

}  // namespace

extern "C" {

void LogGetSchema(const char *name) {
    ZqLogWrite("ZQGetSchema", {name});
}

void LogSetSchema(const char *name, const char *newName, const ZQCompoundSchema *schema,
                  const ZQPermissionList *groupList, const ZQInternalIdList *admingrpList,
                  const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                  const ZQIndexList *indexList, const ZQArchiveInfoStruct *archiveInfo,
                  const ZQAssociationsToFollowInfoStruct *assocToFollowInfo,
                  const ZQAuditInfoStruct *auditInfo, const char *defaultVui, const char *helpText,
                  const char *owner, const char *changeDiary, const ZQPropList *objPropList,
                  const char *objectModificationLogLabel, const char *taskName) {
    ZqLogWrite("ZQSetSchema",
               {name, newName, schema, groupList, admingrpList, getListFields, sortList, indexList,
                archiveInfo, assocToFollowInfo ? assocToFollowInfo : &kNoAssociations, auditInfo,
                defaultVui, helpText, owner, changeDiary, objPropList, objectModificationLogLabel,
                taskName});
}

void LogCreateSchema(const char *name, const ZQCompoundSchema *schema,
                     const ZQPermissionList *groupList, const ZQInternalIdList *admingrpList,
                     const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                     const ZQIndexList *indexList, const ZQArchiveInfoStruct *archiveInfo,
                     const ZQAssociationsToFollowInfoStruct *assocToFollowInfo,
                     const ZQAuditInfoStruct *auditInfo, const char *defaultVui,
                     const char *helpText, const char *owner, const char *changeDiary,
                     const ZQPropList *objPropList, const char *objectModificationLogLabel,
                     const char *taskName) {
    ZqLogWrite(
        "ZQCreateSchema",
        {name, schema, groupList, admingrpList, getListFields, sortList, indexList, archiveInfo,
         assocToFollowInfo ? assocToFollowInfo : &kNoAssociations, auditInfo, defaultVui, helpText,
         owner, changeDiary, objPropList, objectModificationLogLabel, taskName});
}

void LogDeleteSchema(const char *name, unsigned int deleteOption,
                     const char *objectModificationLogLabel, const char *taskName) {
    ZqLogWrite("ZQDeleteSchema", {name, &deleteOption, objectModificationLogLabel, taskName});
}

void LogGetListSchema(ZQTimestamp changedSince, unsigned int schemaType, const char *name,
                      const ZQInternalIdList *fieldIdList, const ZQPropList *objPropList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogSchemaType type = {schemaType, name};
    ZqLogWrite("ZQGetListSchema", {&since, &type, fieldIdList, objPropList});
}

void LogGetMultipleSchemas(ZQTimestamp changedSince, const ZQUnsignedIntList *schemaTypeList,
                           const ZQInternalIdList *fieldIdList, const ZQNameList *nameList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetMultipleSchemas", {&since, schemaTypeList, fieldIdList, nameList});
}

void LogGetListSchemaWithAlias(ZQTimestamp changedSince, unsigned int schemaType, const char *name,
                               const char *vuiLabel, const ZQInternalIdList *fieldIdList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogSchemaType type = {schemaType, name};
    ZqLogWrite("ZQGetListSchemaWithAlias", {&since, &type, vuiLabel, fieldIdList});
}

void LogGetField(const char *schema, ZQInternalId fieldId) {
    ZqLogWrite("ZQGetField", {schema, &fieldId});
}

void LogSetField(const char *schema, ZQInternalId fieldId, unsigned int dataType,
                 const char *fieldName, const ZQFieldMappingStruct *fieldMap,
                 const unsigned int *option, const unsigned int *createMode,
                 const unsigned int *fieldOption, const ZQValueStruct *defaultVal,
                 const ZQPermissionList *permissions, const ZQFieldLimitStruct *limit,
                 const ZQDisplayInstanceList *dInstanceList, const char *helpText,
                 const char *owner, const char *changeDiary) {
    ZqLogWrite("ZQSetField",
               {schema, &fieldId, &dataType, fieldName, fieldMap, option, createMode, fieldOption,
                defaultVal, permissions, limit, dInstanceList, helpText, owner, changeDiary});
}

void LogCreateField(const char *schema, ZQInternalId fieldId, ZQBoolean reservedIdOK,
                    const char *fieldName, unsigned int dataType, unsigned int option,
                    unsigned int createMode, unsigned int fieldOption,
                    const ZQValueStruct *defaultVal, const ZQPermissionList *permissions,
                    const ZQFieldLimitStruct *limit, const ZQDisplayInstanceList *dInstanceList,
                    const char *helpText, const char *owner, const char *changeDiary,
                    const ZQFieldMappingStruct *fieldMap, const ZQPropList *objPropList) {
    ZqLogWrite("ZQCreateField",
               {schema, &fieldId, &reservedIdOK, fieldName, &dataType, &option, &createMode,
                &fieldOption, defaultVal, permissions, limit, dInstanceList, helpText, owner,
                changeDiary, fieldMap, objPropList});
}

void LogDeleteField(const char *schema, ZQInternalId fieldId, unsigned int deleteOption) {
    ZqLogWrite("ZQDeleteField", {schema, &fieldId, &deleteOption});
}

void LogGetListField(const char *schema, ZQTimestamp changedSince, unsigned int fieldType,
                     const ZQPropList *objPropList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetListField", {schema, &since, &fieldType, objPropList});
}

void LogGetMultipleFields(const char *schema, const ZQInternalIdList *fieldIdList) {
    ZqLogWrite("ZQGetMultipleFields", {schema, fieldIdList});
}

void LogDeleteMultipleFields(const char *schema, const ZQInternalIdList *fieldList,
                             unsigned int deleteOption) {
    ZqLogWrite("ZQDeleteMultipleFields", {schema, fieldList, &deleteOption});
}

void LogGetListUser(unsigned int userListType, ZQTimestamp changedSince) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetListUser", {&userListType, &since});
}

void LogVerifyUser(void) {
    ZqLogWrite("ZQVerifyUser", {nullptr});
}

void LogXMLCreateEntry(void) {
    ZqLogWrite("ZQXMLCreateEntry", {nullptr});
}

void LogXMLSetEntry(void) {
    ZqLogWrite("ZQXMLSetEntry", {nullptr});
}

void LogXMLGetEntry(void) {
    ZqLogWrite("ZQXMLGetEntry", {nullptr});
}

void LogXMLServiceEntry(void) {
    ZqLogWrite("ZQXMLServiceEntry", {nullptr});
}

void LogXMLDeleteEntry(void) {
    ZqLogWrite("ZQXMLDeleteEntry", {nullptr});
}

void LogGetServerCharSet(void) {
    ZqLogWrite("ZQGetServerCharSet", {""});
}

void LogGetClientCharSet(void) {
    ZqLogWrite("ZQGetClientCharSet", {""});
}

void LogGetLocalizedValue(const ZQLocalizedRequestStruct *request, const ZQValueStruct *value,
                          const ZQTimestamp *timestamp) {
    ZqLogWrite("ZQGetLocalizedValue", {nullptr, request, value, timestamp});
}

void LogGetMultipleLocalizedValues(const ZQLocalizedRequestList *requests,
                                   const ZQValueList *valueList,
                                   const ZQTimestampList *timestampList) {
    ZqLogWrite("ZQGetMultipleLocalizedValues", {nullptr, requests, valueList, timestampList});
}

}  // extern "C"
