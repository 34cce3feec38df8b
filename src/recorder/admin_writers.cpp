// The command writers of the administration, alert, currency and role calls, each the entry of
// its row in the grammar table with the call's arguments in the row's order.
#include "recorder/admin_writers.h"

#include <initializer_list>

#include "recorder/call_grammar.h"

namespace {

void Write(const char *call, std::initializer_list<const void *> args) {
    ZqLogWriteCall(ZqLogFindCall(call), args.begin());
}

unsigned Number(ZQTimestamp t) {
    return static_cast<unsigned>(t);
}

}  // namespace

extern "C" {

void LogGetFullTextInfo(const ZQFullTextInfoRequestList *requestList) {
    Write("ZQGetFullTextInfo", {nullptr, requestList});
}

void LogSetFullTextInfo(const ZQFullTextInfoList *fullTextInfoList) {
    Write("ZQSetFullTextInfo", {nullptr, fullTextInfoList});
}

void LogSignal(const ZQSignalList *signalList) {
    Write("ZQSignal", {nullptr, signalList});
}

void LogValidateFormCache(const char *form, ZQTimestamp mostRecentActLink,
                          ZQTimestamp mostRecentMenu, ZQTimestamp mostRecentGuide) {
    unsigned times[] = {Number(mostRecentActLink), Number(mostRecentMenu), Number(mostRecentGuide)};
    Write("ZQValidateFormCache", {form, &times[0], &times[1], &times[2]});
}

void LogCreateAlertEvent(const char *user, const char *alertText, int alertPriority,
                         const char *alertSource, const char *serverName, const char *formName,
                         const char *objectId) {
    unsigned priority = static_cast<unsigned>(alertPriority);
    Write("ZQCreateAlertEvent",
          {user, alertText, &priority, alertSource, serverName, formName, objectId});
}

void LogRegisterForAlerts(unsigned int clientPort, unsigned int registrationFlags) {
    Write("ZQRegisterForAlerts", {&clientPort, &registrationFlags});
}

void LogDeregisterForAlerts(unsigned int clientPort) {
    Write("ZQDeregisterForAlerts", {&clientPort});
}

void LogGetListAlertUser(void) {
    Write("ZQGetListAlertUser", {nullptr});
}

void LogGetAlertCount(const ZQQualifierStruct *qualifier) {
    Write("ZQGetAlertCount", {nullptr, qualifier});
}

void LogDecodeAlertMessage(const char *message) {
    Write("ZQDecodeAlertMessage", {nullptr, message});
}

void LogGetMultipleCurrencyRatioSets(const ZQTimestampList *ratioTimestamps) {
    static const ZQTimestampList kNone = {0, nullptr};
    Write("ZQGetMultipleCurrencyRatioSets", {nullptr, ratioTimestamps ? ratioTimestamps : &kNone});
}

void LogGetCurrencyRatio(const char *currencyRatios, const char *fromCurrencyCode,
                         const char *toCurrencyCode) {
    Write("ZQGetCurrencyRatio", {nullptr, currencyRatios, fromCurrencyCode, toCurrencyCode});
}

void LogGetListExternalSchemas(unsigned int schemaType) {
    Write("ZQGetListExtSchemaCandidates", {&schemaType});
}

void LogGetMultipleExternalFields(const ZQCompoundSchema *schema) {
    Write("ZQGetMultipleExtFieldCandidates", {nullptr, schema});
}

void LogGetMultipleEntryPoints(ZQTimestamp changedSince, const ZQNameList *appNameList,
                               const ZQReferenceTypeList *refTypeList, const char *displayTag,
                               unsigned int vuiType, unsigned int attribute) {
    static const ZQReferenceTypeList kNoTypes = {0, nullptr};
    unsigned since = Number(changedSince);
    Write("ZQGetMultipleEntryPoints",
          {nullptr, &since, appNameList, refTypeList ? refTypeList : &kNoTypes,
           displayTag ? displayTag : "", &vuiType, &attribute});
}

void LogCreateMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQBooleanList *reservedIdOKList,
    const ZQNamePtrList *fieldNameList, const ZQFieldMappingList *fieldMapList,
    const ZQUnsignedIntList *dataTypeList, const ZQUnsignedIntList *optionList,
    const ZQUnsignedIntList *createModeList, const ZQUnsignedIntList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList) {
    Write("ZQCreateMultipleFields",
          {schema, fieldIdList, reservedIdOKList, fieldNameList, fieldMapList, dataTypeList,
           optionList, createModeList, fieldOptionList, defaultValList, permissionListList,
           limitList, dInstanceListList, helpTextList, ownerList, changeDiaryList});
}

void LogSetMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQNamePtrList *fieldNameList,
    const ZQFieldMappingPtrList *fieldMapList, const ZQUnsignedIntPtrList *optionList,
    const ZQUnsignedIntPtrList *createModeList, const ZQUnsignedIntPtrList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList, const ZQUnsignedIntList *setFieldOptionList) {
    Write("ZQSetMultipleFields",
          {schema, fieldIdList, fieldNameList, fieldMapList, optionList, createModeList,
           fieldOptionList, defaultValList, permissionListList, limitList, dInstanceListList,
           helpTextList, ownerList, changeDiaryList, setFieldOptionList});
}

void LogGetListRole(const char *applicationName, const char *userName) {
    Write("ZQGetListRole", {applicationName, userName});
}

void LogGetListAppStates(void) {
    Write("ZQGetListApplicationState", {nullptr});
}

void LogGetAppState(const char *applicationName) {
    Write("ZQGetApplicationState", {applicationName});
}

void LogSetAppState(const char *applicationName, const char *stateName) {
    Write("ZQSetApplicationState", {applicationName, stateName});
}

}  // extern "C"
