/* zqapi public calls: the server's workflow objects (filters, escalations, active links,
 * character menus, containers and views): read one, change some of its attributes, create,
 * delete, list and read several at once; expand a character menu into its choices; and run an
 * active link's SQL or process action.
 *
 * Outputs marked "out" may be NULL: a NULL output is neither asked from the server nor filled.
 * In the set calls every attribute is optional: NULL leaves it unchanged; a call that changes
 * nothing returns warning 54 before anything is sent. Texts and lists that the calls return
 * become the caller's, to be released with the release routines of <zq/release.h>. */
#ifndef ZQ_WORKFLOW_H
#define ZQ_WORKFLOW_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* ---- filters ---- */
ZQ_EXPORT int ZQGetFilter(ZQControlStruct *control, char *name, unsigned int *order,
                          ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                          unsigned int *enable, ZQQualifierStruct *query,
                          ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                          char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                          ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                          unsigned int *errorFilterOptions, ZQNameType errorFilterName,
                          ZQStatusList *status);
ZQ_EXPORT int ZQSetFilter(ZQControlStruct *control, char *name, char *newName, unsigned int *order,
                          ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                          unsigned int *enable, ZQQualifierStruct *query,
                          ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                          char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                          unsigned int *errorFilterOptions, char *errorFilterName,
                          char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQCreateFilter(ZQControlStruct *control, char *name, unsigned int order,
                             ZQWorkflowConnectStruct *workflowConnect, unsigned int opSet,
                             unsigned int enable, ZQQualifierStruct *query,
                             ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                             char *helpText, char *owner, char *changeDiary,
                             ZQPropList *objPropList, unsigned int errorFilterOptions,
                             char *errorFilterName, char *objectModificationLogLabel,
                             ZQStatusList *status);
ZQ_EXPORT int ZQDeleteFilter(ZQControlStruct *control, char *name, unsigned int deleteOption,
                             char *objectModificationLogLabel, ZQStatusList *status);
/* The filters of a form (schema NULL or empty: all) changed since changedSince. */
ZQ_EXPORT int ZQGetListFilter(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                              ZQPropList *objPropList, ZQNameList *nameList, ZQStatusList *status);
/* The filters of nameList (NULL or empty: all changed since changedSince); the lists are
 * parallel to existList. */
ZQ_EXPORT int ZQGetMultipleFilters(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *filterNameList, ZQUnsignedIntList *orderList,
    ZQWorkflowConnectList *workflowConnectList, ZQUnsignedIntList *opSetList,
    ZQUnsignedIntList *enableList, ZQQualifierList *queryList,
    ZQFilterActionListList *actionListList, ZQFilterActionListList *elseListList,
    ZQTextStringList *helpTextList, ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
    ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
    ZQPropListList *objPropListList, ZQUnsignedIntList *errorFilterOptionsList,
    ZQNameList *errorFilterNameList, ZQStatusList *status);

/* ---- escalations ---- */
ZQ_EXPORT int ZQGetEscalation(ZQControlStruct *control, char *name,
                              ZQEscalationTmStruct *escalationTm,
                              ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                              ZQQualifierStruct *query, ZQFilterActionList *actionList,
                              ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                              ZQAccessNameType owner, ZQAccessNameType lastChanged,
                              char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
ZQ_EXPORT int ZQSetEscalation(ZQControlStruct *control, char *name, char *newName,
                              ZQEscalationTmStruct *escalationTm,
                              ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                              ZQQualifierStruct *query, ZQFilterActionList *actionList,
                              ZQFilterActionList *elseList, char *helpText, char *owner,
                              char *changeDiary, ZQPropList *objPropList,
                              char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQCreateEscalation(ZQControlStruct *control, char *name,
                                 ZQEscalationTmStruct *escalationTm,
                                 ZQWorkflowConnectStruct *workflowConnect, unsigned int enable,
                                 ZQQualifierStruct *query, ZQFilterActionList *actionList,
                                 ZQFilterActionList *elseList, char *helpText, char *owner,
                                 char *changeDiary, ZQPropList *objPropList,
                                 char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQDeleteEscalation(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                 char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQGetListEscalation(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                                  ZQPropList *objPropList, ZQNameList *nameList,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQGetMultipleEscalations(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *esclNameList, ZQEscalationTmList *esclTmList,
    ZQWorkflowConnectList *workflowConnectList, ZQUnsignedIntList *enableList,
    ZQQualifierList *queryList, ZQFilterActionListList *actionListList,
    ZQFilterActionListList *elseListList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status);

/* ---- active links ----
 * "Report:" lines of run-macro and open-window actions that name a client file: the set and
 * create calls send that file (a regular file of bounded size) as a support file of the active
 * link; the caller's action texts are the same after the call as before. */
ZQ_EXPORT int ZQGetActiveLink(ZQControlStruct *control, char *name, unsigned int *order,
                              ZQWorkflowConnectStruct *workflowConnect,
                              ZQInternalIdList *assignedGroupList, ZQInternalIdList *groupList,
                              unsigned int *executeMask, ZQInternalId *controlField,
                              ZQInternalId *focusField, unsigned int *enable,
                              ZQQualifierStruct *query, ZQActiveLinkActionList *actionList,
                              ZQActiveLinkActionList *elseList, char **helpText,
                              ZQTimestamp *timestamp, ZQAccessNameType owner,
                              ZQAccessNameType lastChanged, char **changeDiary,
                              ZQPropList *objPropList, unsigned int *errorActlinkOptions,
                              ZQNameType errorActlinkName, ZQStatusList *status);
ZQ_EXPORT int ZQSetActiveLink(ZQControlStruct *control, char *name, char *newName,
                              unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
                              ZQInternalIdList *groupList, unsigned int *executeMask,
                              ZQInternalId *controlField, ZQInternalId *focusField,
                              unsigned int *enable, ZQQualifierStruct *query,
                              ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                              char *helpText, char *owner, char *changeDiary,
                              ZQPropList *objPropList, unsigned int *errorActlinkOptions,
                              char *errorActlinkName, char *objectModificationLogLabel,
                              ZQStatusList *status);
ZQ_EXPORT int ZQCreateActiveLink(ZQControlStruct *control, char *name, unsigned int order,
                                 ZQWorkflowConnectStruct *workflowConnect,
                                 ZQInternalIdList *groupList, unsigned int executeMask,
                                 ZQInternalId *controlField, ZQInternalId *focusField,
                                 unsigned int enable, ZQQualifierStruct *query,
                                 ZQActiveLinkActionList *actionList,
                                 ZQActiveLinkActionList *elseList, char *helpText, char *owner,
                                 char *changeDiary, ZQPropList *objPropList,
                                 unsigned int errorActlinkOptions, char *errorActlinkName,
                                 char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQDeleteActiveLink(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                 char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQGetListActiveLink(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                                  ZQPropList *objPropList, ZQNameList *nameList,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQGetMultipleActiveLinks(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *actLinkNameList, ZQUnsignedIntList *orderList,
    ZQWorkflowConnectList *workflowConnectList, ZQInternalIdListList *assignedGroupListList,
    ZQInternalIdListList *groupListList, ZQUnsignedIntList *executeMaskList,
    ZQInternalIdList *controlFieldList, ZQInternalIdList *focusFieldList,
    ZQUnsignedIntList *enableList, ZQQualifierList *queryList,
    ZQActiveLinkActionListList *actionListList, ZQActiveLinkActionListList *elseListList,
    ZQTextStringList *helpTextList, ZQTimestampList *timestampList, ZQAccessNameList *ownersList,
    ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
    ZQPropListList *objPropListList, ZQUnsignedIntList *errorActlinkOptionsList,
    ZQNameList *errorActlinkNameList, ZQStatusList *status);

/* ---- character menus ---- */
ZQ_EXPORT int ZQGetCharMenu(ZQControlStruct *control, char *name, unsigned int *refreshCode,
                            ZQCharMenuStruct *menuDefn, char **helpText, ZQTimestamp *timestamp,
                            ZQAccessNameType owner, ZQAccessNameType lastChanged,
                            char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
ZQ_EXPORT int ZQSetCharMenu(ZQControlStruct *control, char *name, char *newName,
                            unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char *helpText,
                            char *owner, char *changeDiary, ZQPropList *objPropList,
                            char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQCreateCharMenu(ZQControlStruct *control, char *name, unsigned int refreshCode,
                               ZQCharMenuStruct *menuDefn, char *helpText, char *owner,
                               char *changeDiary, ZQPropList *objPropList,
                               char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQDeleteCharMenu(ZQControlStruct *control, char *name, unsigned int deleteOption,
                               char *objectModificationLogLabel, ZQStatusList *status);
/* The menus changed since changedSince, of the forms and active links named (NULL: any). */
ZQ_EXPORT int ZQGetListCharMenu(ZQControlStruct *control, ZQTimestamp changedSince,
                                ZQNameList *formNameList, ZQNameList *actLinkNameList,
                                ZQPropList *objPropList, ZQNameList *nameList,
                                ZQStatusList *status);
ZQ_EXPORT int ZQGetMultipleCharMenus(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *charMenuNameList, ZQUnsignedIntList *refreshCodeList,
    ZQCharMenuStructList *menuDefnList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status);
/* menuIn expanded into a list menu in menuOut (asking the servers the menu names as needed; a
 * file menu reads a regular client file of bounded size); menuOut NULL returns 0 at once. */
ZQ_EXPORT int ZQExpandCharMenu(ZQControlStruct *control, ZQCharMenuStruct *menuIn,
                               unsigned int maxRetrieve, ZQCharMenuStruct *menuOut,
                               unsigned int *numMatches, ZQStatusList *status);
/* The server's answer to a search-style menu. */
ZQ_EXPORT int ZQExpandSSMenu(ZQControlStruct *control, ZQCharMenuSSStruct *menuIn,
                             ZQCharMenuStruct *menuOut, ZQStatusList *status);

/* ---- containers ---- */
ZQ_EXPORT int ZQGetContainer(ZQControlStruct *control, char *name, ZQReferenceTypeList *refTypes,
                             ZQPermissionList *assignedGroupList, ZQPermissionList *groupList,
                             ZQInternalIdList *admingrpList, ZQContainerOwnerObjList *ownerObjList,
                             char **label, char **description, unsigned int *type,
                             ZQReferenceList *references, char **helpText, ZQAccessNameType owner,
                             ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
                             char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
ZQ_EXPORT int ZQSetContainer(ZQControlStruct *control, char *name, char *newName,
                             ZQPermissionList *groupList, ZQInternalIdList *admingrpList,
                             ZQContainerOwnerObjList *ownerObjList, char *label, char *description,
                             unsigned int *type, ZQReferenceList *references, ZQBoolean removeFlag,
                             char *helpText, char *owner, char *changeDiary,
                             ZQPropList *objPropList, char *objectModificationLogLabel,
                             ZQStatusList *status);
ZQ_EXPORT int ZQCreateContainer(ZQControlStruct *control, char *name, ZQPermissionList *groupList,
                                ZQInternalIdList *admingrpList,
                                ZQContainerOwnerObjList *ownerObjList, char *label,
                                char *description, unsigned int type, ZQReferenceList *references,
                                ZQBoolean removeFlag, char *helpText, char *owner,
                                char *changeDiary, ZQPropList *objPropList,
                                char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQDeleteContainer(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                char *objectModificationLogLabel, ZQStatusList *status);
ZQ_EXPORT int ZQGetListContainer(ZQControlStruct *control, ZQTimestamp changedSince,
                                 ZQContainerTypeList *containerTypes, unsigned int attributes,
                                 ZQContainerOwnerObjList *ownerObjList, ZQPropList *objPropList,
                                 ZQContainerInfoList *conList, ZQStatusList *status);
ZQ_EXPORT int ZQGetMultipleContainers(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQContainerTypeList *containerTypes, unsigned int attributes,
    ZQContainerOwnerObjList *ownerObjList, ZQReferenceTypeList *refTypes, ZQBooleanList *existList,
    ZQNameList *containerNameList, ZQPermissionListList *assignedGroupListList,
    ZQPermissionListList *groupListList, ZQInternalIdListList *admingrpListList,
    ZQContainerOwnerObjListList *ownerObjListList, ZQTextStringList *labelList,
    ZQTextStringList *descriptionList, ZQUnsignedIntList *typeList,
    ZQReferenceListList *referencesList, ZQTextStringList *helpTextList,
    ZQAccessNameList *ownerList, ZQTimestampList *timestampList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status);

/* ---- views of a form, by form name and view id ---- */
ZQ_EXPORT int ZQGetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId,
                       ZQNameType vuiName, ZQLocaleType locale, unsigned int *vuiType,
                       ZQPropList *dPropList, char **helpText, ZQTimestamp *timestamp,
                       ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                       ZQPropList *objPropList, ZQStatusList *status);
ZQ_EXPORT int ZQSetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId, char *vuiName,
                       char *locale, unsigned int *vuiType, ZQPropList *dPropList, char *helpText,
                       char *owner, char *changeDiary, ZQPropList *objPropList,
                       ZQStatusList *status);
/* *vuiId (required) proposes an id and receives the new view's id. */
ZQ_EXPORT int ZQCreateVUI(ZQControlStruct *control, char *schema, ZQInternalId *vuiId,
                          char *vuiName, char *locale, unsigned int vuiType, ZQPropList *dPropList,
                          char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                          ZQStatusList *status);
ZQ_EXPORT int ZQDeleteVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId,
                          ZQStatusList *status);
ZQ_EXPORT int ZQGetListVUI(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                           ZQPropList *objPropList, ZQInternalIdList *idList, ZQStatusList *status);
ZQ_EXPORT int ZQGetMultipleVUIs(ZQControlStruct *control, char *schema, ZQInternalIdList *wantList,
                                ZQTimestamp changedSince, ZQBooleanList *existList,
                                ZQInternalIdList *gotList, ZQNameList *nameList,
                                ZQLocaleList *localeList, ZQUnsignedIntList *vuiTypeList,
                                ZQPropListList *dPropListList, ZQTextStringList *helpTextList,
                                ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
                                ZQAccessNameList *lastChangedList,
                                ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList,
                                ZQStatusList *status);

/* ---- the SQL and process actions of active links ----
 * When the server answers that the action runs on another server (message 9100), the call runs
 * the command there itself, under a private copy of the control record with that server's name:
 * the caller's user and password go to the server the answer names. On that road the SQL call
 * leaves *returnCommand as the caller passed it (initialise it to NULL), the process call sets
 * it to NULL. */
ZQ_EXPORT int ZQGetListSQLForActiveLink(ZQControlStruct *control, char *actlinkName,
                                        unsigned int actionIndex, int actionType,
                                        ZQTimestamp timestamp, ZQFieldValueList *keywordList,
                                        ZQFieldValueList *parameterList, unsigned int maxRetrieve,
                                        ZQValueListList *valueListList, unsigned int *numMatches,
                                        char **returnCommand, ZQStatusList *status);
ZQ_EXPORT int ZQExecuteProcessForActiveLink(ZQControlStruct *control, char *actlinkName,
                                            unsigned int actionIndex, int actionType,
                                            ZQInternalId fieldId, ZQTimestamp timestamp,
                                            ZQFieldValueList *keywordList,
                                            ZQFieldValueList *parameterList, int *returnStatus,
                                            char **returnString, char **returnCommand,
                                            ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
