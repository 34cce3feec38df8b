/* The command writers of the administration, alert, currency and role calls: rows of the grammar
 * table (call_grammar.cpp), each with the call's arguments in the row's order. */
#ifndef ZQ_RECORDER_ADMIN_WRITERS_H
#define ZQ_RECORDER_ADMIN_WRITERS_H

#include "recorder/recorder.h"

ZQ_EXTERN_C_BEGIN

void LogGetFullTextInfo(const ZQFullTextInfoRequestList *requestList);
void LogSetFullTextInfo(const ZQFullTextInfoList *fullTextInfoList);
void LogSignal(const ZQSignalList *signalList);
void LogValidateFormCache(const char *form, ZQTimestamp mostRecentActLink,
                          ZQTimestamp mostRecentMenu, ZQTimestamp mostRecentGuide);
void LogCreateAlertEvent(const char *user, const char *alertText, int alertPriority,
                         const char *alertSource, const char *serverName, const char *formName,
                         const char *objectId);
void LogRegisterForAlerts(unsigned int clientPort, unsigned int registrationFlags);
void LogDeregisterForAlerts(unsigned int clientPort);
void LogGetListAlertUser(void);
void LogGetAlertCount(const ZQQualifierStruct *qualifier);
void LogDecodeAlertMessage(const char *message);
void LogGetMultipleCurrencyRatioSets(const ZQTimestampList *ratioTimestamps);
void LogGetCurrencyRatio(const char *currencyRatios, const char *fromCurrencyCode,
                         const char *toCurrencyCode);
void LogGetListExternalSchemas(unsigned int schemaType);
void LogGetMultipleExternalFields(const ZQCompoundSchema *schema);
/* An absent name list is written as "0", an absent display tag as an empty line. */
void LogGetMultipleEntryPoints(ZQTimestamp changedSince, const ZQNameList *appNameList,
                               const ZQReferenceTypeList *refTypeList, const char *displayTag,
                               unsigned int vuiType, unsigned int attribute);
void LogCreateMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQBooleanList *reservedIdOKList,
    const ZQNamePtrList *fieldNameList, const ZQFieldMappingList *fieldMapList,
    const ZQUnsignedIntList *dataTypeList, const ZQUnsignedIntList *optionList,
    const ZQUnsignedIntList *createModeList, const ZQUnsignedIntList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList);
void LogSetMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQNamePtrList *fieldNameList,
    const ZQFieldMappingPtrList *fieldMapList, const ZQUnsignedIntPtrList *optionList,
    const ZQUnsignedIntPtrList *createModeList, const ZQUnsignedIntPtrList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList, const ZQUnsignedIntList *setFieldOptionList);
/* The password itself is never written: "<password here>" stands after a given user name. */
void LogGetListRole(const char *applicationName, const char *userName);
void LogGetListAppStates(void);
void LogGetAppState(const char *applicationName);
void LogSetAppState(const char *applicationName, const char *stateName);

ZQ_EXTERN_C_END

#endif
