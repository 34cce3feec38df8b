/* zqapi public calls of the definition and workflow family: images, version-control tasks and
 * their checkpoints, associations, overlays, the change times of the server's object types,
 * definition-cache events, the workflow debugger and the immediate run of an escalation. Every
 * call returns the worst message type of the status list (0 ok, 1 warning, 2 error), 3 without
 * a session and 4 without a status list. What a call hands over belongs to the caller, who
 * releases it with the release routines of <zq/release.h> and those below. */
#ifndef ZQ_DEFINITIONS_H
#define ZQ_DEFINITIONS_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* ---- records of these calls ---------------------------------------------------------------- */

/* When objects of one type were last created, changed and deleted. */
typedef struct ZQObjectChangeTimestamps {
    unsigned int objectType;
    ZQTimestamp createTime;
    ZQTimestamp changeTime;
    ZQTimestamp deleteTime;
} ZQObjectChangeTimestamps;

typedef struct ZQObjectChangeTimestampList {
    unsigned int numItems;
    ZQObjectChangeTimestamps *objectChanges;
} ZQObjectChangeTimestampList;

/* A definition under version control: its name and object type. */
typedef struct ZQVercntlObject {
    ZQNameType objName;
    int32_t objType;
} ZQVercntlObject;

typedef struct ZQVercntlObjectList {
    unsigned int numItems;
    ZQVercntlObject *listPtr;
} ZQVercntlObjectList;

/* The first members of a task, as the task list gives them. */
typedef struct ZQTaskInfo {
    ZQInternalId taskId;
    ZQNameType taskName;
    ZQTextString description;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    int32_t state;
    ZQTimestamp timestamp;
    ZQPropList objPropList;
} ZQTaskInfo;

typedef struct ZQTaskInfoList {
    unsigned int numItems;
    ZQTaskInfo *listPtr;
} ZQTaskInfoList;

/* A breakpoint of the workflow debugger; bpQualifier, filter and schema are blocks of their own
 * in what the calls hand over. */
typedef struct ZQWfdRmtBreakpoint {
    unsigned int id;
    ZQBoolean disable;
    unsigned int passcount;
    ZQQualifierStruct *bpQualifier;
    char *filter;
    char *schema;
    unsigned int stage;
    unsigned int actioNo;
    ZQBoolean elsePath;
} ZQWfdRmtBreakpoint;

typedef struct ZQWfdRmtBreakpointList {
    unsigned int numItems;
    ZQWfdRmtBreakpoint *bpList;
} ZQWfdRmtBreakpointList;

/* The user a debugged workflow runs for. */
typedef struct ZQWfdUserContext {
    ZQAccessNameType user;
    unsigned int notifyMech;
    ZQBoolean doWorkflowFTS;
    ZQInternalIdList groupList;
    ZQBoolean adminFlag;
    ZQBoolean subadminFlag;
} ZQWfdUserContext;

/* The release routines of the records above, by the rule of <zq/release.h>. */
ZQ_EXPORT void FreeZQObjectChangeTimestampList(ZQObjectChangeTimestampList *value,
                                               ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQVercntlObjectList(ZQVercntlObjectList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQTaskInfoList(ZQTaskInfoList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWfdRmtBreakpointList(ZQWfdRmtBreakpointList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQWfdUserContext(ZQWfdUserContext *value, ZQBoolean freeStruct);

/* ---- object change times, cache events, overlays -------------------------------------------- */

/* When the server's objects of each type were last created, changed and deleted.
 * objectChanges (out, may be NULL: the answer is then released): FreeZQObjectChangeTimestampList.
 */
ZQ_EXPORT int ZQGetObjectChangeTimes(ZQControlStruct *control,
                                     ZQObjectChangeTimestampList *objectChanges,
                                     ZQStatusList *status);
/* Which of eventIdList (NULL: none) occurred, and how many caches the server holds; both outputs
 * may be NULL. eventIdOccuredList (out): FreeZQInternalIdList. Waits up to eight hours for the
 * server. */
ZQ_EXPORT int ZQGetCacheEvent(ZQControlStruct *control, ZQInternalIdList *eventIdList,
                              unsigned int returnOption, ZQInternalIdList *eventIdOccuredList,
                              unsigned int *cacheCount, ZQStatusList *status);
/* Creates an overlay of the object overlaid names (required); overlayName (out, a ZQNameType
 * buffer) and overlayId (out) receive the overlay's name and id, each may be NULL. */
ZQ_EXPORT int ZQCreateOverlay(ZQControlStruct *control, ZQOverlaidStruct *overlaid,
                              char *objectModificationLogLabel, char *overlayName,
                              ZQInternalId *overlayId, ZQStatusList *status);
/* Creates an overlay of overlaid that takes its definition from object. Either record may be
 * NULL; given both, they must be of one type (ZQ_ERROR_OVERLAY_TYPES_DIFFER). */
ZQ_EXPORT int ZQCreateOverlayFromObject(ZQControlStruct *control, ZQOverlaidStruct *overlaid,
                                        ZQOverlaidStruct *object, char *objectModificationLogLabel,
                                        char *overlayName, ZQInternalId *overlayId,
                                        ZQStatusList *status);

/* ---- tasks and checkpoints (protocol 15 on) ------------------------------------------------- *
 * A task gathers the definitions (objectList: name and type) that one change under version
 * control touches; a checkpoint is a copy of its objects to roll back to. Names are checked
 * (ZQ_ERROR_NAME_MISSING, ZQ_ERROR_NAME_TOO_LONG); an unknown or existing task or checkpoint is
 * the server's error. The changing calls run with the long time-out. */

/* Creates task taskName with its objects. */
ZQ_EXPORT int ZQCreateTask(ZQControlStruct *control, char *taskName, char *description,
                           ZQPropList *objPropList, ZQVercntlObjectList *objectList,
                           ZQStatusList *status);
/* Without description and objPropList nothing is sent: warning 54. */
ZQ_EXPORT int ZQSetTask(ZQControlStruct *control, char *taskName, char *newTaskName,
                        char *description, char *owner, ZQPropList *objPropList,
                        ZQStatusList *status);
/* Deletes the task; ZQCommitTask commits its changes, ZQRollbackTask undoes them (description
 * labels the step). */
ZQ_EXPORT int ZQDeleteTask(ZQControlStruct *control, char *taskName, ZQStatusList *status);
ZQ_EXPORT int ZQCommitTask(ZQControlStruct *control, char *taskName, char *description,
                           ZQStatusList *status);
ZQ_EXPORT int ZQRollbackTask(ZQControlStruct *control, char *name, char *description,
                             ZQStatusList *status);
/* Makes checkpoint checkpointName of the task's objects now; ZQDeleteCheckpoint removes one,
 * ZQRollbackToCheckpoint brings the objects back to it. */
ZQ_EXPORT int ZQCreateCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                                 char *taskDescription, ZQPropList *objPropList,
                                 ZQStatusList *status);
ZQ_EXPORT int ZQDeleteCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                                 ZQStatusList *status);
ZQ_EXPORT int ZQRollbackToCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                                     char *description, ZQStatusList *status);
/* Adds objects to the task or removes them from it. */
ZQ_EXPORT int ZQAddObjects(ZQControlStruct *control, char *taskName,
                           ZQVercntlObjectList *objectList, ZQStatusList *status);
ZQ_EXPORT int ZQRemoveObjects(ZQControlStruct *control, char *taskName,
                              ZQVercntlObjectList *objectList, ZQStatusList *status);
/* task (released with FreeZQTask, freeStruct FALSE) is written only when the server answered. */
ZQ_EXPORT int ZQGetTask(ZQControlStruct *control, char *taskName, int mask, ZQTask *task,
                        ZQStatusList *status);
/* The tasks of owner (NULL: any) in state changed since timestamp (mask: which members come
 * back): taskInfoList (out) FreeZQTaskInfoList. ZQGetListCheckpoint: the task's checkpoints,
 * taskcpList (out) FreeZQTaskCheckpointList. */
ZQ_EXPORT int ZQGetListTask(ZQControlStruct *control, char *owner, ZQTimestamp timestamp, int state,
                            int mask, ZQTaskInfoList *taskInfoList, ZQStatusList *status);
ZQ_EXPORT int ZQGetListCheckpoint(ZQControlStruct *control, char *taskName, ZQTimestamp timestamp,
                                  int mask, ZQTaskCheckpointList *taskcpList, ZQStatusList *status);

/* ---- images --------------------------------------------------------------------------------- *
 * Images stored on the server by name: content (ZQImageDataStruct, FreeZQImageDataStruct),
 * imageType, a checksum the server computes, texts (free()) and properties. */

/* The images of imageType (NULL: any) changed since changedSince used by the forms of schemaList
 * (NULL or empty: any). imageList (out, else ZQ_ERROR_NO_RESULT_LIST): FreeZQNameList. */
ZQ_EXPORT int ZQGetListImage(ZQControlStruct *control, ZQNameList *schemaList,
                             ZQTimestamp changedSince, char *imageType, ZQPropList *objPropList,
                             ZQNameList *imageList, ZQStatusList *status);
/* owner and lastChanged are ZQAccessNameType buffers; every output may be NULL. */
ZQ_EXPORT int ZQGetImage(ZQControlStruct *control, char *name, ZQImageDataStruct *content,
                         char **imageType, ZQTimestamp *timestamp, char **checkSum,
                         char **description, char **helpText, char *owner, char *lastChanged,
                         char **changeDiary, ZQPropList *objPropList, ZQStatusList *status);
/* All images for a NULL or empty nameList; every output list may be NULL, each parallel to
 * existList (FreeZQ<list type>). Bytes that do not add up to the sizes the server gave:
 * ZQ_ERROR_INVALID_DATA, nothing handed out. */
ZQ_EXPORT int ZQGetMultipleImages(ZQControlStruct *control, ZQTimestamp changedSince,
                                  ZQNameList *nameList, ZQBooleanList *existList,
                                  ZQNameList *imageNameList, ZQTextStringList *imageTypeList,
                                  ZQTimestampList *timestampList, ZQTextStringList *descriptionList,
                                  ZQTextStringList *helpTextList, ZQAccessNameList *ownerList,
                                  ZQAccessNameList *lastChangedList,
                                  ZQTextStringList *changeDiaryList,
                                  ZQPropListList *objPropListList, ZQTextStringList *checkSumList,
                                  ZQImageDataList *imageDataList, ZQStatusList *status);
/* Changes the image's attributes given (NULL: kept); newName renames it. */
ZQ_EXPORT int ZQSetImage(ZQControlStruct *control, char *name, char *newName,
                         ZQImageDataStruct *imageBuf, char *imageType, char *description,
                         char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                         char *objectModificationLogLabel, ZQStatusList *status);
/* Creates an image; its bytes and type are required (ZQ_ERROR_NO_IMAGE_DATA,
 * ZQ_ERROR_NO_IMAGE_TYPE). */
ZQ_EXPORT int ZQCreateImage(ZQControlStruct *control, char *name, ZQImageDataStruct *imageBuf,
                            char *imageType, char *description, char *helpText, char *owner,
                            char *changeDiary, ZQPropList *objPropList,
                            char *objectModificationLogLabel, ZQStatusList *status);
/* Deletes the image; updateRef is passed on to the server (its handling of the references). */
ZQ_EXPORT int ZQDeleteImage(ZQControlStruct *control, char *name, ZQBoolean updateRef,
                            char *objectModificationLogLabel, ZQStatusList *status);

/* ---- workflow debugger and escalation run --------------------------------------------------- */

/* The workflow debugger steers a server's workflow run for this user: execute a step (mode),
 * read where it stands (location, FreeZQWfdCurrentLocation) and the transaction and database
 * field values (FreeZQFieldValueList), change them, set the debug mode, read a filter's
 * qualifier (FreeZQQualifierStruct) or decide it, end the call with errorCode, read a keyword's
 * value (FreeZQValueStruct) and the user context, and keep breakpoints
 * (FreeZQWfdRmtBreakpointList). A NULL output is skipped. Each waits up to a day for the server. */
ZQ_EXPORT int ZQWfdExecute(ZQControlStruct *control, unsigned int mode, unsigned int *result,
                           unsigned int *extraInfo1, unsigned int *extraInfo2,
                           ZQStatusList *status);
ZQ_EXPORT int ZQWfdGetCurrentLocation(ZQControlStruct *control, unsigned int howFarBack,
                                      ZQWfdCurrentLocation *location, ZQStatusList *status);
ZQ_EXPORT int ZQWfdGetFieldValues(ZQControlStruct *control, unsigned int howFarBack,
                                  ZQFieldValueList *trFieldList, ZQFieldValueList *dbFieldList,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQWfdSetFieldValues(ZQControlStruct *control, ZQFieldValueList *trFieldList,
                                  ZQFieldValueList *dbFieldList, ZQStatusList *status);
ZQ_EXPORT int ZQWfdGetDebugMode(ZQControlStruct *control, unsigned int *mode, ZQStatusList *status);
ZQ_EXPORT int ZQWfdSetDebugMode(ZQControlStruct *control, unsigned int mode, ZQStatusList *status);
ZQ_EXPORT int ZQWfdGetFilterQual(ZQControlStruct *control, ZQQualifierStruct *filterQual,
                                 ZQStatusList *status);
ZQ_EXPORT int ZQWfdSetQualifierResult(ZQControlStruct *control, ZQBoolean result,
                                      ZQStatusList *status);
ZQ_EXPORT int ZQWfdTerminateAPI(ZQControlStruct *control, unsigned int errorCode,
                                ZQStatusList *status);
ZQ_EXPORT int ZQWfdGetKeywordValue(ZQControlStruct *control, unsigned int keywordId,
                                   ZQValueStruct *value, ZQStatusList *status);
/* doWorkflowFTS is left as the caller set it. */
ZQ_EXPORT int ZQWfdGetUserContext(ZQControlStruct *control, unsigned int mask,
                                  ZQWfdUserContext *userInfo, ZQStatusList *status);
/* inBp required (ZQ_ERROR_NULL_ARGUMENT). */
ZQ_EXPORT int ZQWfdSetBreakpoint(ZQControlStruct *control, ZQWfdRmtBreakpoint *inBp,
                                 ZQStatusList *status);
ZQ_EXPORT int ZQWfdClearBreakpoint(ZQControlStruct *control, unsigned int bpId,
                                   ZQStatusList *status);
ZQ_EXPORT int ZQWfdListBreakpoints(ZQControlStruct *control, ZQWfdRmtBreakpointList *bpList,
                                   ZQStatusList *status);
ZQ_EXPORT int ZQWfdClearAllBreakpoints(ZQControlStruct *control, ZQStatusList *status);
/* Runs the escalation now, whatever its times say. */
ZQ_EXPORT int ZQRunEscalation(ZQControlStruct *control, char *escalationName, ZQStatusList *status);

/* ---- associations (protocol 21 on; older servers: 288 without a request) -------------------- */

/* The form names, owner and lastChanged are name buffers; every output may be NULL. keyMapping
 * is cleared whole on entry. */
ZQ_EXPORT int ZQGetAssociation(ZQControlStruct *control, char *name, char *primaryFormName,
                               char *secondaryFormName, ZQQualifierStruct *primaryFormQual,
                               ZQQualifierStruct *secondaryFormQual,
                               ZQAssociationMappingInfoStruct *keyMapping, unsigned int *enable,
                               unsigned int *enforcement, unsigned int *cardinality,
                               char **description, char **helpText, ZQTimestamp *timestamp,
                               char *owner, char *lastChanged, char **changeDiary,
                               ZQPropList *objPropList, ZQStatusList *status);
/* Changes what is given (enable NULL: unchanged; enforcement and cardinality 0: unchanged);
 * with nothing to change, warning 54 and no request. */
ZQ_EXPORT int ZQSetAssociation(ZQControlStruct *control, char *name, char *newName,
                               char *primaryFormName, char *secondaryFormName,
                               ZQQualifierStruct *primaryFormQual,
                               ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                               ZQAssociationMappingInfoStruct *keyMapping, unsigned int *enable,
                               unsigned int enforcement, unsigned int cardinality,
                               char *description, char *helpText, char *owner, char *changeDiary,
                               ZQPropList *objPropList, char *objectModificationLog,
                               ZQStatusList *status);
/* Creates an association between the primary and the secondary form, linked by keyMapping. */
ZQ_EXPORT int ZQCreateAssociation(ZQControlStruct *control, char *name, char *primaryFormName,
                                  char *secondaryFormName, ZQQualifierStruct *primaryFormQual,
                                  ZQQualifierStruct *secondaryFormQual,
                                  unsigned int associationType,
                                  ZQAssociationMappingInfoStruct *keyMapping, unsigned int enable,
                                  unsigned int enforcement, unsigned int cardinality,
                                  char *description, char *helpText, char *owner, char *changeDiary,
                                  ZQPropList *objPropList, char *objectModificationLog,
                                  ZQStatusList *status);
/* Deletes the association (deleteOption: the server's delete options). */
ZQ_EXPORT int ZQDeleteAssociation(ZQControlStruct *control, char *name, unsigned int deleteOption,
                                  char *objectModificationLogLabel, ZQStatusList *status);
/* The associations changed since changedSince of the type, form, cardinality and enforcement
 * given (0 or NULL: any). nameList (out, required: ZQ_ERROR_NO_RESULT_LIST): FreeZQNameList. */
ZQ_EXPORT int ZQGetListAssociation(ZQControlStruct *control, ZQTimestamp changedSince,
                                   unsigned int assocType, char *schemaName,
                                   ZQPropList *objPropList, unsigned int cardinality,
                                   unsigned int enforcement, ZQNameList *nameList,
                                   ZQStatusList *status);
/* All associations for a NULL or empty nameList; every output list may be NULL. */
ZQ_EXPORT int ZQGetMultipleAssociations(
    ZQControlStruct *control, ZQTimestamp timestamp, ZQNameList *nameList, ZQBooleanList *existList,
    ZQNameList *assocNameList, ZQNameList *primaryFormList, ZQNameList *secondaryFormList,
    ZQQualifierList *primaryFormQualList, ZQQualifierList *secondaryFormQualList,
    ZQAssociationMappingInfoList *keyMappingList, ZQBooleanList *enableList,
    ZQUnsignedIntList *enforcementInfoList, ZQUnsignedIntList *cardinalityinfoList,
    ZQTextStringList *descriptionList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
