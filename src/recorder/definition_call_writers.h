/* The command writers of the image, overlay, object-change-time and cache-event calls: each the
 * entry of its row in the grammar table, the call's arguments in the row's order. */
#ifndef ZQ_RECORDER_DEFINITION_CALL_WRITERS_H
#define ZQ_RECORDER_DEFINITION_CALL_WRITERS_H

#include <zq/definitions.h>

ZQ_EXTERN_C_BEGIN

void LogPrintGetObjectChangeTimes(void);
void LogGetCacheEvent(const ZQInternalIdList *eventIdList, unsigned int returnOption);
void LogCreateOverlay(const ZQOverlaidStruct *overlaid, const char *objectModificationLogLabel);
void LogCreateOverlayFromObject(const ZQOverlaidStruct *overlaid, const ZQOverlaidStruct *object,
                                const char *objectModificationLogLabel);

void LogPrintGetListImage(const ZQNameList *schemaList, ZQTimestamp changedSince,
                          const char *imageType);
void LogPrintGetImage(const char *name);
void LogGetMultipleImages(ZQTimestamp changedSince, const ZQNameList *nameList);
void LogPrintSetImage(const char *name, const char *newName, const char *imageType,
                      const char *description, const ZQImageDataStruct *imageBuf,
                      const char *helpText, const char *owner, const char *changeDiary,
                      const ZQPropList *objPropList, const char *objectModificationLogLabel,
                      const char *taskName);
void LogPrintCreateImage(const char *name, const char *imageType, const char *description,
                         const ZQImageDataStruct *imageBuf, const char *helpText, const char *owner,
                         const char *changeDiary, const ZQPropList *objPropList,
                         const char *objectModificationLogLabel, const char *taskName);
void LogPrintDeleteImage(const char *name, ZQBoolean updateRef,
                         const char *objectModificationLogLabel, const char *taskName);

void LogGetAssociation(const char *name);
void LogSetAssociation(const char *name, const char *newName, const char *primaryFormName,
                       const char *secondaryFormName, const ZQQualifierStruct *primaryFormQual,
                       const ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                       const ZQAssociationMappingInfoStruct *keyMapping, const unsigned int *enable,
                       unsigned int enforcement, unsigned int cardinality, const char *description,
                       const char *helpText, const char *owner, const char *changeDiary,
                       const ZQPropList *objPropList, const char *objectModificationLog,
                       const char *taskName);
void LogCreateAssociation(const char *name, const char *primaryFormName,
                          const char *secondaryFormName, const ZQQualifierStruct *primaryFormQual,
                          const ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                          const ZQAssociationMappingInfoStruct *keyMapping, unsigned int enable,
                          unsigned int enforcement, unsigned int cardinality,
                          const char *description, const char *helpText, const char *owner,
                          const char *changeDiary, const ZQPropList *objPropList,
                          const char *objectModificationLog);
void LogDeleteAssociation(const char *name, unsigned int deleteOption,
                          const char *objectModificationLogLabel, const char *taskName);
void LogGetListAssociation(ZQTimestamp changedSince, const char *schemaName, unsigned int assocType,
                           unsigned int cardinality, unsigned int enforcement,
                           const ZQPropList *objPropList);
void LogGetMultipleAssociations(ZQTimestamp changedSince, const ZQNameList *nameList);

/* The change times of the object types, as the result block prints them. */
void ZQAPIPrintResZQObjectChangeTimestampList(const ZQObjectChangeTimestampList *list);

ZQ_EXTERN_C_END

#endif
