/* zqapi public calls: server administration (processes, settings, full-text settings, statistics,
 * signals, the form cache), alerts and the alert message, currency ratios, roles and application
 * states. Outputs are overwritten unreleased; what a call hands over is the caller's to release
 * with the release routines of <zq/release.h>. */
#ifndef ZQ_ADMIN_H
#define ZQ_ADMIN_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* ---- server administration ---- */

/* Runs command on the server. returnStatus and returnString (a new string, free()) may be NULL.
 * No command: ZQ_ERROR_BAD_PROCESS. */
ZQ_EXPORT int ZQExecuteProcess(ZQControlStruct *control, char *command, int *returnStatus,
                               char **returnString, ZQStatusList *status);
/* The full-text settings of requestList (required: ZQ_ERROR_LIST_REQUIRED; an unknown one:
 * ZQ_ERROR_BAD_FULL_TEXT_TYPE), answered in the order asked. fullTextInfo (out, else
 * ZQ_ERROR_NO_RESULT_LIST): FreeZQFullTextInfoList. */
ZQ_EXPORT int ZQGetFullTextInfo(ZQControlStruct *control, ZQFullTextInfoRequestList *requestList,
                                ZQFullTextInfoList *fullTextInfo, ZQStatusList *status);
/* Sets the server options of the list (an empty list: ZQ_ERROR_EMPTY_SERVER_INFO). Password options
 * are sent in the form the server's protocol version wants; a list that holds the upgrade
 * options waits the extra-long time-out. */
ZQ_EXPORT int ZQSetServerInfo(ZQControlStruct *control, ZQServerInfoList *serverInfo,
                              ZQStatusList *status);
/* Sets the full-text settings of the list (an empty list: ZQ_ERROR_EMPTY_FULL_TEXT_LIST; one
 * that may not be set: ZQ_ERROR_BAD_FULL_TEXT_TYPE with its number). */
ZQ_EXPORT int ZQSetFullTextInfo(ZQControlStruct *control, ZQFullTextInfoList *fullTextInfo,
                                ZQStatusList *status);
/* The server's statistics of requestList (1 up; another number: ZQ_ERROR_BAD_STATISTIC_ID),
 * answered in the order asked. serverInfo (out, else ZQ_ERROR_NO_RESULT_LIST):
 * FreeZQServerInfoList. */
ZQ_EXPORT int ZQGetServerStatistics(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                                    ZQServerInfoList *serverInfo, ZQStatusList *status);
/* Sends the signals of the list to the server, which acts on each as it defines; the list is
 * checked first. */
ZQ_EXPORT int ZQSignal(ZQControlStruct *control, ZQSignalList *signalList, ZQStatusList *status);
/* Whether a client's cached form is still current: given the times of the newest active link,
 * menu and guide it holds, the server answers the form's change time, its active links (all and
 * those changed since), the menus and guides changed since (FreeZQNameList) and the change times
 * of groups and users. Every output may be NULL. */
ZQ_EXPORT int ZQValidateFormCache(ZQControlStruct *control, char *form,
                                  ZQTimestamp mostRecentActLink, ZQTimestamp mostRecentMenu,
                                  ZQTimestamp mostRecentGuide, ZQTimestamp *formLastModified,
                                  int *numActLinkOnForm, int *numActLinkSince,
                                  ZQNameList *menuSinceList, ZQTimestamp *groupsLastChanged,
                                  ZQTimestamp *userLastChanged, ZQNameList *guideSinceList,
                                  ZQStatusList *status);

/* ---- alerts ---- */

/* Sends an alert of alertText (required: ZQ_ERROR_NO_NOTIFY_TEXT) to user, naming its source
 * (sourceTag, serverName, formName, objectId). entryId (out, may be NULL) receives the new alert
 * entry's id. */
ZQ_EXPORT int ZQCreateAlertEvent(ZQControlStruct *control, char *user, char *alertText,
                                 int priority, char *sourceTag, char *serverName, char *formName,
                                 char *objectId, ZQEntryIdType entryId, ZQStatusList *status);
/* Registers this client to receive alerts on clientPort (registrationFlags: the server's), or
 * ends the registration. */
ZQ_EXPORT int ZQRegisterForAlerts(ZQControlStruct *control, int clientPort,
                                  unsigned int registrationFlags, ZQStatusList *status);
ZQ_EXPORT int ZQDeregisterForAlerts(ZQControlStruct *control, int clientPort, ZQStatusList *status);
/* The users registered for alerts. userList (out, required: ZQ_ERROR_NO_RESULT_LIST):
 * FreeZQAccessNameList. */
ZQ_EXPORT int ZQGetListAlertUser(ZQControlStruct *control, ZQAccessNameList *userList,
                                 ZQStatusList *status);
/* The number of alerts that qualifier matches (NULL: every alert) into *count. */
ZQ_EXPORT int ZQGetAlertCount(ZQControlStruct *control, ZQQualifierStruct *qualifier,
                              unsigned int *count, ZQStatusList *status);
/* Decodes an alert message of messageLen bytes as received. Every output may be NULL; the text
 * outputs are new strings (free()), all NULL when the message is malformed (3317). The header
 * length of a compressed message is in the sender's native byte order. */
ZQ_EXPORT int ZQDecodeAlertMessage(ZQControlStruct *control, unsigned char *message,
                                   unsigned int messageLen, ZQTimestamp *timestamp,
                                   unsigned int *sourceType, unsigned int *priority,
                                   char **alertText, char **sourceTag, char **serverName,
                                   char **serverAddr, char **formName, char **objectId,
                                   ZQStatusList *status);

/* ---- currency ratios ---- */

/* The server's currency ratio sets valid at each time of ratioTimestamps, as texts for
 * ZQGetCurrencyRatio. currencyRatiosList (out, else ZQ_ERROR_NO_RESULT_LIST): FreeZQTextStringList.
 */
ZQ_EXPORT int ZQGetMultipleCurrencyRatioSets(ZQControlStruct *control,
                                             ZQTimestampList *ratioTimestamps,
                                             ZQTextStringList *currencyRatiosList,
                                             ZQStatusList *status);
/* Looks the ratio of two three-letter currency codes up in a ratio set, without the server; no
 * match leaves currencyRatio of the null type. A found ratio is a decimal value (a new string). */
ZQ_EXPORT int ZQGetCurrencyRatio(ZQControlStruct *control, char *currencyRatios,
                                 char *fromCurrencyCode, char *toCurrencyCode,
                                 ZQValueStruct *currencyRatio, ZQStatusList *status);

/* ---- external candidates ---- */

/* The forms of type schemaType (below 7) the server could build a form on; schemaList required. */
ZQ_EXPORT int ZQGetListExtSchemaCandidates(ZQControlStruct *control, unsigned int schemaType,
                                           ZQCompoundSchemaList *schemaList, ZQStatusList *status);
/* The fields such a form could take: mappings (required), limits and data types (may be NULL). */
ZQ_EXPORT int ZQGetMultipleExtFieldCandidates(ZQControlStruct *control, ZQCompoundSchema *schema,
                                              ZQFieldMappingList *fieldMapping,
                                              ZQFieldLimitList *limit, ZQUnsignedIntList *dataType,
                                              ZQStatusList *status);

/* ---- entry points ---- */

/* The entry points of the applications of appNameList (NULL or empty: all) changed since
 * changedSince, as parallel lists: item i of each belongs to entry point i. entryPointNameList and
 * entryPointTypeList are required, every other output may be NULL (not asked for); vuiType may be
 * NULL (0). */
ZQ_EXPORT int ZQGetMultipleEntryPoints(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *appNameList,
    ZQReferenceTypeList *refTypeList, char *displayTag, unsigned int *vuiType,
    unsigned int attribute, ZQNameList *entryPointNameList, ZQUnsignedIntList *entryPointTypeList,
    ZQTextStringList *entryPointDLabelList, ZQNameList *ownerAppNameList,
    ZQTextStringList *ownerAppDLabelList, ZQPermissionListList *groupListList,
    ZQContainerOwnerObjListList *ownerObjListList, ZQTextStringList *descriptionList,
    ZQReferenceListList *referencesList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQPropListList *objPropListList, ZQStatusList *status);

/* ---- several fields of one form at once ---- */

/* Creates the fields of fieldIdList (in: the ids asked for, 0 for one the server chooses; out: the
 * ids given, a new array the caller releases; the earlier array is not freed). The lists are
 * parallel to fieldIdList; the pointer lists may hold NULL for a field that leaves a part out. */
ZQ_EXPORT int ZQCreateMultipleFields(
    ZQControlStruct *control, char *schema, ZQInternalIdList *fieldIdList,
    ZQBooleanList *reservedIdOKList, ZQNamePtrList *fieldNameList, ZQFieldMappingList *fieldMapList,
    ZQUnsignedIntList *dataTypeList, ZQUnsignedIntList *optionList,
    ZQUnsignedIntList *createModeList, ZQUnsignedIntList *fieldOptionList,
    ZQValuePtrList *defaultValList, ZQPermissionListPtrList *permissionListList,
    ZQFieldLimitPtrList *limitList, ZQDisplayInstanceListPtrList *dInstanceListList,
    ZQTextStringList *helpTextList, ZQAccessNamePtrList *ownerList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListPtr, ZQStatusList *status);
/* Changes the given parts of each field; setFieldStatusList (out, required) receives one status
 * list per field. With no part at all: warning 54 and nothing sent. */
ZQ_EXPORT int ZQSetMultipleFields(
    ZQControlStruct *control, char *schema, ZQInternalIdList *fieldIdList,
    ZQNamePtrList *fieldNameList, ZQFieldMappingPtrList *fieldMapList,
    ZQUnsignedIntPtrList *optionList, ZQUnsignedIntPtrList *createModeList,
    ZQUnsignedIntPtrList *fieldOptionList, ZQValuePtrList *defaultValList,
    ZQPermissionListPtrList *permissionListList, ZQFieldLimitPtrList *limitList,
    ZQDisplayInstanceListPtrList *dInstanceListList, ZQTextStringList *helpTextList,
    ZQAccessNamePtrList *ownerList, ZQTextStringList *changeDiaryList,
    ZQUnsignedIntList *setFieldOptionList, ZQPropListList *objPropListPtr,
    ZQStatusListList *setFieldStatusList, ZQStatusList *status);

/* ---- roles and application states ---- */

/* password (may be NULL) is sent only in its encrypted form; roleList is required. */
ZQ_EXPORT int ZQGetListRole(ZQControlStruct *control, char *applicationName, char *userName,
                            char *password, ZQRoleInfoList *roleList, ZQStatusList *status);
/* The states an application may be in. stateNameList (out, else ZQ_ERROR_NO_RESULT_LIST):
 * FreeZQNameList. */
ZQ_EXPORT int ZQGetListApplicationState(ZQControlStruct *control, ZQNameList *stateNameList,
                                        ZQStatusList *status);
/* The current state of the application. currentStateName (out, else ZQ_ERROR_NO_RESULT_LIST):
 * the caller's 255-byte buffer. */
ZQ_EXPORT int ZQGetApplicationState(ZQControlStruct *control, char *applicationName,
                                    ZQNameType currentStateName, ZQStatusList *status);
/* Puts the application into state stateName. */
ZQ_EXPORT int ZQSetApplicationState(ZQControlStruct *control, char *applicationName,
                                    char *stateName, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
