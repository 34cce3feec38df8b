// The command writers of the image, overlay, object-change-time and cache-event calls, each the
// entry of its row in the grammar table, and the result printer of the object change times.
#include "recorder/definition_call_writers.h"

#include <stddef.h>

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

static_assert(sizeof(ZQObjectChangeTimestamps) == sizeof(ZqLogObjectChangeTimes) &&
              offsetof(ZQObjectChangeTimestamps, deleteTime) ==
                  offsetof(ZqLogObjectChangeTimes, deleteTime));

}  // namespace

extern "C" {

void LogPrintGetObjectChangeTimes(void) {
    ZqLogWrite("ZQGetObjectChangeTimes", {nullptr});
}

void LogGetCacheEvent(const ZQInternalIdList *eventIdList, unsigned int returnOption) {
    ZqLogWrite("ZQGetCacheEvent", {nullptr, eventIdList, &returnOption});
}

void LogCreateOverlay(const ZQOverlaidStruct *overlaid, const char *objectModificationLogLabel) {
    ZqLogWrite("ZQCreateOverlay", {nullptr, overlaid, objectModificationLogLabel});
}

void LogCreateOverlayFromObject(const ZQOverlaidStruct *overlaid, const ZQOverlaidStruct *object,
                                const char *objectModificationLogLabel) {
    ZqLogOverlayPair pair = {overlaid, object};
    ZqLogWrite("ZQCreateOverlayFromObject", {nullptr, &pair, objectModificationLogLabel});
}

void LogPrintGetListImage(const ZQNameList *schemaList, ZQTimestamp changedSince,
                          const char *imageType) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetListImage", {nullptr, schemaList, &since, imageType});
}

void LogPrintGetImage(const char *name) {
    ZqLogWrite("ZQGetImage", {name});
}

void LogGetMultipleImages(ZQTimestamp changedSince, const ZQNameList *nameList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetMultipleImages", {&since, nameList});
}

void LogPrintSetImage(const char *name, const char *newName, const char *imageType,
                      const char *description, const ZQImageDataStruct *imageBuf,
                      const char *helpText, const char *owner, const char *changeDiary,
                      const ZQPropList *objPropList, const char *objectModificationLogLabel,
                      const char *taskName) {
    ZqLogWrite("ZQSetImage", {name, newName, imageType, description, imageBuf, helpText, owner,
                              changeDiary, objPropList, objectModificationLogLabel, taskName});
}

void LogPrintCreateImage(const char *name, const char *imageType, const char *description,
                         const ZQImageDataStruct *imageBuf, const char *helpText, const char *owner,
                         const char *changeDiary, const ZQPropList *objPropList,
                         const char *objectModificationLogLabel, const char *taskName) {
    ZqLogWrite("ZQCreateImage", {name, imageType, description, imageBuf, helpText, owner,
                                 changeDiary, objPropList, objectModificationLogLabel, taskName});
}

void LogPrintDeleteImage(const char *name, ZQBoolean updateRef,
                         const char *objectModificationLogLabel, const char *taskName) {
    ZqLogWrite("ZQDeleteImage", {name, &updateRef, objectModificationLogLabel, taskName});
}

void LogGetAssociation(const char *name) {
    ZqLogWrite("ZQGetAssociation", {name});
}

void LogSetAssociation(const char *name, const char *newName, const char *primaryFormName,
                       const char *secondaryFormName, const ZQQualifierStruct *primaryFormQual,
                       const ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                       const ZQAssociationMappingInfoStruct *keyMapping, const unsigned int *enable,
                       unsigned int enforcement, unsigned int cardinality, const char *description,
                       const char *helpText, const char *owner, const char *changeDiary,
                       const ZQPropList *objPropList, const char *objectModificationLog,
                       const char *taskName) {
    ZqLogAssociation as = {keyMapping, primaryFormName, secondaryFormName};
    ZQBoolean enabled = enable && *enable ? TRUE : FALSE;  // never read through NULL
    // No mapping goes down as an empty one of the change's type: the mapping's type line tells a
    // reader whether the association form's qualifier follows.
    ZQAssociationMappingInfoStruct none = {};
    none.associationType =
        associationType == ZQ_ASSOCIATION_FORM ? ZQ_ASSOCIATION_FORM : ZQ_ASSOCIATION_PKFK;
    ZqLogWrite("ZQSetAssociation",
               {name, keyMapping ? keyMapping : &none, newName, &as, primaryFormQual,
                secondaryFormQual, &as, &cardinality, &enabled, &enforcement, helpText, owner,
                changeDiary, objPropList, objectModificationLog, description, taskName});
}

void LogCreateAssociation(const char *name, const char *primaryFormName,
                          const char *secondaryFormName, const ZQQualifierStruct *primaryFormQual,
                          const ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                          const ZQAssociationMappingInfoStruct *keyMapping, unsigned int enable,
                          unsigned int enforcement, unsigned int cardinality,
                          const char *description, const char *helpText, const char *owner,
                          const char *changeDiary, const ZQPropList *objPropList,
                          const char *objectModificationLog) {
    ZqLogAssociation as = {keyMapping, primaryFormName, secondaryFormName};
    ZqLogWrite("ZQCreateAssociation",
               {name, &associationType, name, primaryFormName, secondaryFormName, &as,
                primaryFormQual, secondaryFormQual, &as, &as, &cardinality, &enable, &enforcement,
                helpText, owner, changeDiary, objPropList, objectModificationLog, description});
}

void LogDeleteAssociation(const char *name, unsigned int deleteOption,
                          const char *objectModificationLogLabel, const char *taskName) {
    ZqLogWrite("ZQDeleteAssociation", {name, &deleteOption, objectModificationLogLabel, taskName});
}

void LogGetListAssociation(ZQTimestamp changedSince, const char *schemaName, unsigned int assocType,
                           unsigned int cardinality, unsigned int enforcement,
                           const ZQPropList *objPropList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetListAssociation",
               {&since, schemaName, &assocType, &cardinality, &enforcement, &since, objPropList});
}

void LogGetMultipleAssociations(ZQTimestamp changedSince, const ZQNameList *nameList) {
    unsigned int since = static_cast<unsigned int>(changedSince);
    ZqLogWrite("ZQGetMultipleAssociations", {&since, nameList, &since});
}

void ZQAPIPrintResZQObjectChangeTimestampList(const ZQObjectChangeTimestampList *list) {
    if (list == nullptr) return;
    ZQAPIPrintZQObjectChangeTimestampList(
        list->numItems, reinterpret_cast<const ZqLogObjectChangeTimes *>(list->objectChanges));
}

}  // extern "C"
