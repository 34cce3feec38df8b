// The command writers of the administration, alert, currency and role calls, each the entry of
// its row in the grammar table with the call's arguments in the row's order.
#include "recorder/admin_writers.h"

#include "recorder/call_grammar.h"

namespace {

// Callers keep the result in a local variable, because ZqLogWrite is given numbers by address and
// a returned value has none.
unsigned Number(ZQTimestamp t) {
    return static_cast<unsigned>(t);
}

}  // namespace

extern "C" {

void LogGetFullTextInfo(const ZQFullTextInfoRequestList *requestList) {
    // Arguments are matched to the grammar row by position. The leading null fills a place for
    // which this function has no value; without it the request list would move into the wrong
    // place. The same holds for the other calls below that start with null.
    ZqLogWrite("ZQGetFullTextInfo", {nullptr, requestList});
}

void LogSetFullTextInfo(const ZQFullTextInfoList *fullTextInfoList) {
    ZqLogWrite("ZQSetFullTextInfo", {nullptr, fullTextInfoList});
}

void LogSignal(const ZQSignalList *signalList) {
    ZqLogWrite("ZQSignal", {nullptr, signalList});
}

void LogValidateFormCache(const char *form, ZQTimestamp mostRecentActLink,
                          ZQTimestamp mostRecentMenu, ZQTimestamp mostRecentGuide) {
    // The array gives the three converted times addresses that stay valid until ZqLogWrite
    // returns. Their order is active link, menu, guide, and the form name goes before them.
    unsigned times[] = {Number(mostRecentActLink), Number(mostRecentMenu), Number(mostRecentGuide)};
    ZqLogWrite("ZQValidateFormCache", {form, &times[0], &times[1], &times[2]});
}

void LogCreateAlertEvent(const char *user, const char *alertText, int alertPriority,
                         const char *alertSource, const char *serverName, const char *formName,
                         const char *objectId) {
    // The priority is signed in the parameter list but is passed on as unsigned, so -1 would
    // arrive as 4294967295. The local copy also supplies the address that the argument list needs.
    unsigned priority = static_cast<unsigned>(alertPriority);
    ZqLogWrite("ZQCreateAlertEvent",
               {user, alertText, &priority, alertSource, serverName, formName, objectId});
}

void LogRegisterForAlerts(unsigned int clientPort, unsigned int registrationFlags) {
    // The parameters are already unsigned, so the addresses of these by-value copies serve
    // directly. They are valid only during this call.
    ZqLogWrite("ZQRegisterForAlerts", {&clientPort, &registrationFlags});
}

void LogDeregisterForAlerts(unsigned int clientPort) {
    ZqLogWrite("ZQDeregisterForAlerts", {&clientPort});
}

void LogGetListAlertUser(void) {
    // The caller has no argument to give, but the row's single place is still filled, with null.
    ZqLogWrite("ZQGetListAlertUser", {nullptr});
}

void LogGetAlertCount(const ZQQualifierStruct *qualifier) {
    ZqLogWrite("ZQGetAlertCount", {nullptr, qualifier});
}

void LogDecodeAlertMessage(const char *message) {
    ZqLogWrite("ZQDecodeAlertMessage", {nullptr, message});
}

void LogGetMultipleCurrencyRatioSets(const ZQTimestampList *ratioTimestamps) {
    // Replaces a null argument with a list of zero items, so the writer sees an empty list and not
    // a missing one. It is constant and can be shared by all calls.
    static const ZQTimestampList kNone = {0, nullptr};
    ZqLogWrite("ZQGetMultipleCurrencyRatioSets",
               {nullptr, ratioTimestamps ? ratioTimestamps : &kNone});
}

void LogGetCurrencyRatio(const char *currencyRatios, const char *fromCurrencyCode,
                         const char *toCurrencyCode) {
    ZqLogWrite("ZQGetCurrencyRatio", {nullptr, currencyRatios, fromCurrencyCode, toCurrencyCode});
}

void LogGetListExternalSchemas(unsigned int schemaType) {
    // The command name differs from the function name here and in LogGetMultipleExternalFields.
    // The string is what names the grammar row, so it must stay as it is even if the function is
    // renamed.
    ZqLogWrite("ZQGetListExtSchemaCandidates", {&schemaType});
}

void LogGetMultipleExternalFields(const ZQCompoundSchema *schema) {
    ZqLogWrite("ZQGetMultipleExtFieldCandidates", {nullptr, schema});
}

// A null type list becomes an empty list and a null display tag an empty string, while appNameList
// is passed on as it comes, null included. The time and the two numbers go by address like the
// other numbers.
void LogGetMultipleEntryPoints(ZQTimestamp changedSince, const ZQNameList *appNameList,
                               const ZQReferenceTypeList *refTypeList, const char *displayTag,
                               unsigned int vuiType, unsigned int attribute) {
    static const ZQReferenceTypeList kNoTypes = {0, nullptr};
    unsigned since = Number(changedSince);
    ZqLogWrite("ZQGetMultipleEntryPoints",
               {nullptr, &since, appNameList, refTypeList ? refTypeList : &kNoTypes,
                displayTag ? displayTag : "", &vuiType, &attribute});
}

// Sixteen arguments are passed on unchanged in the order of the parameters. Since the argument
// list accepts pointers of different types, two swapped lists could still compile and would be
// written under each other's place, so check any change against the grammar row.
void LogCreateMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQBooleanList *reservedIdOKList,
    const ZQNamePtrList *fieldNameList, const ZQFieldMappingList *fieldMapList,
    const ZQUnsignedIntList *dataTypeList, const ZQUnsignedIntList *optionList,
    const ZQUnsignedIntList *createModeList, const ZQUnsignedIntList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList) {
    ZqLogWrite("ZQCreateMultipleFields",
               {schema, fieldIdList, reservedIdOKList, fieldNameList, fieldMapList, dataTypeList,
                optionList, createModeList, fieldOptionList, defaultValList, permissionListList,
                limitList, dInstanceListList, helpTextList, ownerList, changeDiaryList});
}

// Not the same layout as the create call: there is no reserved-id list and no data-type list, and
// setFieldOptionList is added at the end, which makes fifteen arguments. The mapping and option
// lists here hold pointers where the create call's hold values, so one call's lists do not fit the
// other.
void LogSetMultipleFields(
    const char *schema, const ZQInternalIdList *fieldIdList, const ZQNamePtrList *fieldNameList,
    const ZQFieldMappingPtrList *fieldMapList, const ZQUnsignedIntPtrList *optionList,
    const ZQUnsignedIntPtrList *createModeList, const ZQUnsignedIntPtrList *fieldOptionList,
    const ZQValuePtrList *defaultValList, const ZQPermissionListPtrList *permissionListList,
    const ZQFieldLimitPtrList *limitList, const ZQDisplayInstanceListPtrList *dInstanceListList,
    const ZQTextStringList *helpTextList, const ZQAccessNamePtrList *ownerList,
    const ZQTextStringList *changeDiaryList, const ZQUnsignedIntList *setFieldOptionList) {
    ZqLogWrite("ZQSetMultipleFields",
               {schema, fieldIdList, fieldNameList, fieldMapList, optionList, createModeList,
                fieldOptionList, defaultValList, permissionListList, limitList, dInstanceListList,
                helpTextList, ownerList, changeDiaryList, setFieldOptionList});
}

// The application comes before the user. Neither name is replaced when null, unlike the display
// tag in LogGetMultipleEntryPoints.
void LogGetListRole(const char *applicationName, const char *userName) {
    ZqLogWrite("ZQGetListRole", {applicationName, userName});
}

// The command spells out ApplicationState where the function name says AppStates; the two state
// calls below do the same.
void LogGetListAppStates(void) {
    ZqLogWrite("ZQGetListApplicationState", {nullptr});
}

void LogGetAppState(const char *applicationName) {
    ZqLogWrite("ZQGetApplicationState", {applicationName});
}

// Both arguments are plain strings, so the compiler cannot notice a swap: the application must
// come first and its new state second.
void LogSetAppState(const char *applicationName, const char *stateName) {
    ZqLogWrite("ZQSetApplicationState", {applicationName, stateName});
}

}  // extern "C"
