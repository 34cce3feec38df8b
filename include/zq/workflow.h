/* zqapi public calls: the server's workflow objects (filters, escalations, active links,
 * character menus, containers and views): read one, change some of its attributes, create,
 * delete, list and read several at once; expand a character menu into its choices; and run an
 * active link's SQL or process action.
 *
 * Outputs marked "out" may be NULL: a NULL output is neither asked from the server nor filled.
 * In the set calls every attribute is optional: NULL leaves it unchanged; a call that changes
 * nothing returns warning 54 before anything is sent. Texts and lists that the calls return
 * become the caller's, to be released with the release routines of <zq/release.h>.
 *
 * Each kind has the same six calls. Get: one object's attributes into the outputs given. Set:
 * the attributes given, newName (NULL, empty or the name itself: kept) renames it. Create: a new
 * object of every attribute its kind requires. Delete: deleteOption the server's delete options.
 * GetList: the names (nameList, out: FreeZQNameList). GetMultiple: item i of each output list
 * belongs to item i of existList. objectModificationLogLabel (may be NULL) labels the change in
 * the server's object log. The checks refuse a name missing or too long (ZQ_ERROR_NAME_MISSING,
 * ZQ_ERROR_NAME_TOO_LONG) and what the qualifiers' and actions' checks find; an unknown name, or
 * a created name that exists, is the server's error with the name. Changes of menus run with the
 * long time-out, of containers with the extra-long one. */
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

/* ---- filters ----
 * Filters run on the server when an entry of their forms is changed: order 0 to 1000
 * (ZQ_ERROR_BAD_EXECUTION_ORDER), opSet the operations that fire them (below 128,
 * ZQ_ERROR_BAD_OPERATION_MASK), enable 0 or 1 (ZQ_ERROR_BAD_ENABLE), the workflow connection a
 * list of forms (ZQ_ERROR_BAD_WORKFLOW_CONNECT), errorFilterName given when bit 1 of
 * errorFilterOptions is set (ZQ_ERROR_NO_ERROR_HANDLER) and not too long. */
/* query (out): FreeZQQualifierStruct(.., FALSE); actionList, elseList: FreeZQFilterActionList;
 * helpText, changeDiary: free(); objPropList: FreeZQPropList. */
ZQ_EXPORT int ZQGetFilter(ZQControlStruct *control, char *name, unsigned int *order,
                          ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                          unsigned int *enable, ZQQualifierStruct *query,
                          ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                          char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                          ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                          unsigned int *errorFilterOptions, ZQNameType errorFilterName,
                          ZQStatusList *status);
/* Changes the filter's attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE). */
ZQ_EXPORT int ZQSetFilter(ZQControlStruct *control, char *name, char *newName, unsigned int *order,
                          ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                          unsigned int *enable, ZQQualifierStruct *query,
                          ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                          char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                          unsigned int *errorFilterOptions, char *errorFilterName,
                          char *objectModificationLogLabel, ZQStatusList *status);
/* Creates a filter; it needs at least one action (ZQ_ERROR_EMPTY_FILTER_ACTIONS). */
ZQ_EXPORT int ZQCreateFilter(ZQControlStruct *control, char *name, unsigned int order,
                             ZQWorkflowConnectStruct *workflowConnect, unsigned int opSet,
                             unsigned int enable, ZQQualifierStruct *query,
                             ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                             char *helpText, char *owner, char *changeDiary,
                             ZQPropList *objPropList, unsigned int errorFilterOptions,
                             char *errorFilterName, char *objectModificationLogLabel,
                             ZQStatusList *status);
/* Deletes the filter (deleteOption: the server's delete options). */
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

/* ---- escalations ----
 * Escalations run on the server at the times of escalationTm (an interval or a time of day;
 * ZQ_ERROR_BAD_ESCALATION_INTERVAL, also when create has none) on the entries query matches. */
/* The escalation's attributes (releases as for ZQGetFilter). */
ZQ_EXPORT int ZQGetEscalation(ZQControlStruct *control, char *name,
                              ZQEscalationTmStruct *escalationTm,
                              ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                              ZQQualifierStruct *query, ZQFilterActionList *actionList,
                              ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                              ZQAccessNameType owner, ZQAccessNameType lastChanged,
                              char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
/* Changes the attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE). */
ZQ_EXPORT int ZQSetEscalation(ZQControlStruct *control, char *name, char *newName,
                              ZQEscalationTmStruct *escalationTm,
                              ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                              ZQQualifierStruct *query, ZQFilterActionList *actionList,
                              ZQFilterActionList *elseList, char *helpText, char *owner,
                              char *changeDiary, ZQPropList *objPropList,
                              char *objectModificationLogLabel, ZQStatusList *status);
/* Creates an escalation with its time, forms, qualifier and actions. */
ZQ_EXPORT int ZQCreateEscalation(ZQControlStruct *control, char *name,
                                 ZQEscalationTmStruct *escalationTm,
                                 ZQWorkflowConnectStruct *workflowConnect, unsigned int enable,
                                 ZQQualifierStruct *query, ZQFilterActionList *actionList,
                                 ZQFilterActionList *elseList, char *helpText, char *owner,
                                 char *changeDiary, ZQPropList *objPropList,
                                 char *objectModificationLogLabel, ZQStatusList *status);
/* Deletes the escalation (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteEscalation(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                 char *objectModificationLogLabel, ZQStatusList *status);
/* The escalations of a form (schema NULL or empty: all) changed since changedSince. */
ZQ_EXPORT int ZQGetListEscalation(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                                  ZQPropList *objPropList, ZQNameList *nameList,
                                  ZQStatusList *status);
/* The escalations of nameList (NULL or empty: all changed since changedSince), parallel to
 * existList. */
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
/* The active link's attributes: groupList (who may run it; FreeZQInternalIdList), executeMask,
 * control and focus fields, query, actions (FreeZQActiveLinkActionList), texts and properties. */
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
/* Changes the attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE); an empty group list
 * gives ZQ_WARN_EMPTY_GROUP_LIST (nobody may run it), an execute mask of 0x20000000 or more
 * ZQ_ERROR_BAD_EXECUTE_MASK. */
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
/* Creates an active link; it needs at least one action (ZQ_ERROR_EMPTY_LINK_ACTIONS), and
 * without a group list ZQ_WARN_EMPTY_GROUP_LIST. */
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
/* Deletes the active link (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteActiveLink(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                 char *objectModificationLogLabel, ZQStatusList *status);
/* The active links of a form (schema NULL or empty: all) changed since changedSince. */
ZQ_EXPORT int ZQGetListActiveLink(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                                  ZQPropList *objPropList, ZQNameList *nameList,
                                  ZQStatusList *status);
/* The active links of nameList (NULL or empty: all changed since changedSince), parallel to
 * existList; runs with the long time-out. */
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

/* ---- character menus ----
 * refreshCode 1 to 3 (ZQ_ERROR_BAD_REFRESH_CODE); menuDefn a list, query, file, SQL, search or
 * data-dictionary menu, checked before it is sent (ZQ_ERROR_BAD_CHAR_MENU, ZQ_ERROR_BAD_MENU). */
/* menuDefn (out): FreeZQCharMenuStruct(.., FALSE); texts free(), objPropList FreeZQPropList. */
ZQ_EXPORT int ZQGetCharMenu(ZQControlStruct *control, char *name, unsigned int *refreshCode,
                            ZQCharMenuStruct *menuDefn, char **helpText, ZQTimestamp *timestamp,
                            ZQAccessNameType owner, ZQAccessNameType lastChanged,
                            char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
/* Changes the attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE). */
ZQ_EXPORT int ZQSetCharMenu(ZQControlStruct *control, char *name, char *newName,
                            unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char *helpText,
                            char *owner, char *changeDiary, ZQPropList *objPropList,
                            char *objectModificationLogLabel, ZQStatusList *status);
/* Creates a menu of menuDefn. */
ZQ_EXPORT int ZQCreateCharMenu(ZQControlStruct *control, char *name, unsigned int refreshCode,
                               ZQCharMenuStruct *menuDefn, char *helpText, char *owner,
                               char *changeDiary, ZQPropList *objPropList,
                               char *objectModificationLogLabel, ZQStatusList *status);
/* Deletes the menu (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteCharMenu(ZQControlStruct *control, char *name, unsigned int deleteOption,
                               char *objectModificationLogLabel, ZQStatusList *status);
/* The menus changed since changedSince, of the forms and active links named (NULL: any);
 * nameList (out, else ZQ_ERROR_NO_RESULT_LIST). */
ZQ_EXPORT int ZQGetListCharMenu(ZQControlStruct *control, ZQTimestamp changedSince,
                                ZQNameList *formNameList, ZQNameList *actLinkNameList,
                                ZQPropList *objPropList, ZQNameList *nameList,
                                ZQStatusList *status);
/* The menus of nameList (NULL or empty: all changed since changedSince), parallel to
 * existList; menuDefnList: FreeZQCharMenuStructList. */
ZQ_EXPORT int ZQGetMultipleCharMenus(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *charMenuNameList, ZQUnsignedIntList *refreshCodeList,
    ZQCharMenuStructList *menuDefnList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status);
/* menuIn expanded into a list menu in menuOut (asking the servers the menu names as needed; a
 * file menu reads a regular client file of bounded size); menuOut NULL returns 0 at once.
 * menuOut (out): FreeZQCharMenuStruct(.., FALSE); numMatches (may be NULL) the choices found,
 * at most maxRetrieve (0: all) of them kept. */
ZQ_EXPORT int ZQExpandCharMenu(ZQControlStruct *control, ZQCharMenuStruct *menuIn,
                               unsigned int maxRetrieve, ZQCharMenuStruct *menuOut,
                               unsigned int *numMatches, ZQStatusList *status);
/* The server's answer to a search-style menu (its keyword and parameter values given) as a list
 * menu in menuOut (out): FreeZQCharMenuStruct(.., FALSE). No menu: ZQ_ERROR_BAD_CHAR_MENU. */
ZQ_EXPORT int ZQExpandSSMenu(ZQControlStruct *control, ZQCharMenuSSStruct *menuIn,
                             ZQCharMenuStruct *menuOut, ZQStatusList *status);

/* ---- containers ----
 * Containers (guides, applications, packing lists, ...) group references to other objects:
 * references (out) FreeZQReferenceList; removeFlag, the types and attributes are the server's
 * and travel unchanged. */
/* The container's attributes; refTypes (NULL: all) chooses which references come back. */
ZQ_EXPORT int ZQGetContainer(ZQControlStruct *control, char *name, ZQReferenceTypeList *refTypes,
                             ZQPermissionList *assignedGroupList, ZQPermissionList *groupList,
                             ZQInternalIdList *admingrpList, ZQContainerOwnerObjList *ownerObjList,
                             char **label, char **description, unsigned int *type,
                             ZQReferenceList *references, char **helpText, ZQAccessNameType owner,
                             ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
                             char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
/* Changes the attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE). */
ZQ_EXPORT int ZQSetContainer(ZQControlStruct *control, char *name, char *newName,
                             ZQPermissionList *groupList, ZQInternalIdList *admingrpList,
                             ZQContainerOwnerObjList *ownerObjList, char *label, char *description,
                             unsigned int *type, ZQReferenceList *references, ZQBoolean removeFlag,
                             char *helpText, char *owner, char *changeDiary,
                             ZQPropList *objPropList, char *objectModificationLogLabel,
                             ZQStatusList *status);
/* Creates a container of type with its references. */
ZQ_EXPORT int ZQCreateContainer(ZQControlStruct *control, char *name, ZQPermissionList *groupList,
                                ZQInternalIdList *admingrpList,
                                ZQContainerOwnerObjList *ownerObjList, char *label,
                                char *description, unsigned int type, ZQReferenceList *references,
                                ZQBoolean removeFlag, char *helpText, char *owner,
                                char *changeDiary, ZQPropList *objPropList,
                                char *objectModificationLogLabel, ZQStatusList *status);
/* Deletes the container (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteContainer(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                char *objectModificationLogLabel, ZQStatusList *status);
/* The containers of the types given changed since changedSince, of the owners given (NULL:
 * any); conList (out, else ZQ_ERROR_NO_RESULT_LIST): FreeZQContainerInfoList. */
ZQ_EXPORT int ZQGetListContainer(ZQControlStruct *control, ZQTimestamp changedSince,
                                 ZQContainerTypeList *containerTypes, unsigned int attributes,
                                 ZQContainerOwnerObjList *ownerObjList, ZQPropList *objPropList,
                                 ZQContainerInfoList *conList, ZQStatusList *status);
/* The containers of nameList (NULL or empty: all of the types changed since changedSince),
 * parallel to existList. */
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

/* ---- views of a form, by form name and view id ----
 * dPropList: the view's display properties (FreeZQPropList); vuiName and the owner names are the
 * caller's buffers in the get calls. */
/* The view vuiId of the form. */
ZQ_EXPORT int ZQGetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId,
                       ZQNameType vuiName, ZQLocaleType locale, unsigned int *vuiType,
                       ZQPropList *dPropList, char **helpText, ZQTimestamp *timestamp,
                       ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                       ZQPropList *objPropList, ZQStatusList *status);
/* Changes the view's attributes given (every one NULL: ZQ_WARN_NOTHING_TO_CHANGE). */
ZQ_EXPORT int ZQSetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId, char *vuiName,
                       char *locale, unsigned int *vuiType, ZQPropList *dPropList, char *helpText,
                       char *owner, char *changeDiary, ZQPropList *objPropList,
                       ZQStatusList *status);
/* *vuiId (required: ZQ_ERROR_NO_NEW_ID_PLACE) proposes an id (0: the server's choice) and
 * receives the new view's id. */
ZQ_EXPORT int ZQCreateVUI(ZQControlStruct *control, char *schema, ZQInternalId *vuiId,
                          char *vuiName, char *locale, unsigned int vuiType, ZQPropList *dPropList,
                          char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                          ZQStatusList *status);
/* Deletes the view vuiId of the form. */
ZQ_EXPORT int ZQDeleteVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId,
                          ZQStatusList *status);
/* The ids of the form's views changed since changedSince; idList (out): FreeZQInternalIdList.
 * A NULL form name: ZQ_ERROR_INVALID_DATA. */
ZQ_EXPORT int ZQGetListVUI(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                           ZQPropList *objPropList, ZQInternalIdList *idList, ZQStatusList *status);
/* The views of wantList (NULL or empty: all changed since changedSince) of the form, parallel
 * to existList; gotList their ids. Servers below protocol 10: ZQ_ERROR_CALL_NOT_SUPPORTED. */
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
/* Runs the SQL command of action actionIndex of the active link (keywordList and parameterList
 * give the values it names) on the server: valueListList (out) its rows, FreeZQValueListList;
 * numMatches the rows found; *returnCommand (out, may be NULL) the command run, free(). */
ZQ_EXPORT int ZQGetListSQLForActiveLink(ZQControlStruct *control, char *actlinkName,
                                        unsigned int actionIndex, int actionType,
                                        ZQTimestamp timestamp, ZQFieldValueList *keywordList,
                                        ZQFieldValueList *parameterList, unsigned int maxRetrieve,
                                        ZQValueListList *valueListList, unsigned int *numMatches,
                                        char **returnCommand, ZQStatusList *status);
/* Runs the process command of action actionIndex on the server: *returnStatus and
 * *returnString (free()) its exit status and output, *returnCommand (free()) the command run;
 * each output may be NULL. */
ZQ_EXPORT int ZQExecuteProcessForActiveLink(ZQControlStruct *control, char *actlinkName,
                                            unsigned int actionIndex, int actionType,
                                            ZQInternalId fieldId, ZQTimestamp timestamp,
                                            ZQFieldValueList *keywordList,
                                            ZQFieldValueList *parameterList, int *returnStatus,
                                            char **returnString, char **returnCommand,
                                            ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
