// The command writers of the API calls, each the entry of its row in the grammar table with the
// call's arguments in the row's order.
#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

extern "C" {

void LogInitialization(void) {
    ZqLogWrite("ZQInitialization", {nullptr});
}

void LogTermination(void) {
    ZqLogWrite("ZQTermination", {nullptr});
}

void LogGetServerInfo(const ZQServerInfoRequestList *requestList) {
    ZqLogWrite("ZQGetServerInfo", {nullptr, requestList});
}

void LogSetServerInfo(const ZQServerInfoList *serverInfoList) {
    ZqLogWrite("ZQSetServerInfo", {nullptr, serverInfoList});
}

void LogGetServerStatistics(const ZQServerInfoRequestList *requestList) {
    ZqLogWrite("ZQGetServerStatistics", {nullptr, requestList});
}

void LogGetSessionConfiguration(unsigned int variableId) {
    ZqLogWrite("ZQGetSessionConfiguration", {nullptr, &variableId});
}

void LogSetSessionConfiguration(unsigned int variableId, const ZQValueStruct *variableValue) {
    ZqLogWrite("ZQSetSessionConfiguration", {nullptr, &variableId, variableValue});
}

void LogEncodeZQQualifierStruct(const ZQQualifierStruct *qualStruct) {
    ZqLogWrite("ZQEncodeZQQualifierStruct", {nullptr, qualStruct});
}

void LogDecodeZQQualifierStruct(const char *qualText) {
    ZqLogWrite("ZQDecodeZQQualifierStruct", {qualText});
}

void LogEncodeZQAssignStruct(const ZQAssignStruct *assignStruct) {
    ZqLogWrite("ZQEncodeZQAssignStruct", {nullptr, assignStruct});
}

void LogDecodeZQAssignStruct(const char *assignText) {
    ZqLogWrite("ZQDecodeZQAssignStruct", {assignText});
}

void LogEncodeDiary(const ZQDiaryList *diaryList) {
    ZqLogWrite("ZQEncodeDiary", {nullptr, diaryList});
}

void LogEncodeStatusHistory(const ZQStatusHistoryList *statHistList) {
    ZqLogWrite("ZQEncodeStatusHistory", {nullptr, statHistList});
}

void LogGetEntry(const char *schema, const ZQEntryIdList *entryId, const ZQInternalIdList *idList) {
    ZqLogWrite("ZQGetEntry", {schema, entryId, idList});
}

void LogGetMultipleEntries(const char *schema, const ZQEntryIdListList *entryIdList,
                           const ZQInternalIdList *idList) {
    ZqLogWrite("ZQGetMultipleEntries", {schema, entryIdList, idList});
}

void LogSetEntry(const char *schema, const ZQEntryIdList *entryId,
                 const ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option) {
    ZqLogWrite("ZQSetEntry", {schema, entryId, fieldList, &getTime, &option});
}

void LogCreateEntry(const char *schema, const ZQFieldValueList *fieldList) {
    ZqLogWrite("ZQCreateEntry", {schema, fieldList});
}

void LogDeleteEntry(const char *schema, const ZQEntryIdList *entryId, unsigned int option) {
    ZqLogWrite("ZQDeleteEntry", {schema, entryId, &option});
}

void LogMergeEntry(const char *schema, const ZQFieldValueList *fieldList, unsigned int mergeType,
                   const ZQQualifierStruct *query, unsigned int multimatchOption) {
    static const ZQQualifierStruct kNoQuery = {};
    ZqLogWrite("ZQMergeEntry",
               {schema, fieldList, &mergeType, query ? query : &kNoQuery, &multimatchOption});
}

void LogServiceEntry(const char *schema, const ZQEntryIdList *entryId,
                     const ZQFieldValueList *inputFieldList, const ZQInternalIdList *idList) {
    ZqLogWrite("ZQServiceEntry", {schema, entryId, inputFieldList, idList});
}

void LogSetGetEntry(const char *schema, const ZQEntryIdList *entryId,
                    const ZQFieldValueList *setFieldList, ZQTimestamp getTime, unsigned int option,
                    const ZQInternalIdList *idList) {
    ZqLogWrite("ZQSetGetEntry", {schema, entryId, setFieldList, &getTime, &option, idList});
}

namespace {
const ZQQualifierStruct kNoQualifier = {};
const ZQEntryListFieldList kNoFields = {0, nullptr};
const ZQSortList kNoSort = {0, nullptr};
}  // namespace

void LogGetListEntry(const char *schema, const ZQQualifierStruct *qualifier,
                     const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                     unsigned int firstRetrieve, unsigned int maxRetrieve,
                     const unsigned int *numMatches, ZQBoolean useLocale) {
    ZqLogWrite(
        "ZQGetListEntry",
        {schema, qualifier ? qualifier : &kNoQualifier, getListFields ? getListFields : &kNoFields,
         sortList ? sortList : &kNoSort, &firstRetrieve, &maxRetrieve, numMatches, &useLocale});
}

void LogGetListEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                               const ZQEntryListFieldList *getListFields,
                               const ZQSortList *sortList, unsigned int firstRetrieve,
                               unsigned int maxRetrieve, const unsigned int *numMatches,
                               ZQBoolean useLocale) {
    ZqLogWrite(
        "ZQGetListEntryWithFields",
        {schema, qualifier ? qualifier : &kNoQualifier, getListFields ? getListFields : &kNoFields,
         sortList ? sortList : &kNoSort, &firstRetrieve, &maxRetrieve, numMatches, &useLocale});
}

void LogGetListEntryWithMultiSchemaFields(const ZQMultiSchemaQualifierStruct *qualifier,
                                          const ZQMultiSchemaFieldFuncList *getListFuncs,
                                          const ZQMultiSchemaSortList *sortList,
                                          unsigned int firstRetrieve, unsigned int maxRetrieve,
                                          const unsigned int *numMatches, ZQBoolean useLocale) {
    static const ZQMultiSchemaQualifierStruct kNoMultiQualifier = {};
    static const ZQMultiSchemaFieldFuncList kNoFuncs = {0, nullptr};
    static const ZQMultiSchemaSortList kNoMultiSort = {0, nullptr};
    ZqLogWrite("ZQGetListEntryWithMultiSchemaFields",
               {nullptr, qualifier ? qualifier : &kNoMultiQualifier,
                getListFuncs ? getListFuncs : &kNoFuncs, sortList ? sortList : &kNoMultiSort,
                &firstRetrieve, &maxRetrieve, numMatches, &useLocale});
}

void LogGetOneEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                              const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                              const unsigned int *numMatches, ZQBoolean useLocale) {
    ZqLogWrite("ZQGetOneEntryWithFields", {schema, qualifier ? qualifier : &kNoQualifier,
                                           getListFields ? getListFields : &kNoFields,
                                           sortList ? sortList : &kNoSort, numMatches, &useLocale});
}

void LogGetListEntryBlocks(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                           unsigned int rowsPerBlock, unsigned int firstRetrieve,
                           unsigned int maxRetrieve, const unsigned int *numReturnedRows,
                           const unsigned int *numMatches, ZQBoolean useLocale) {
    ZqLogWrite(
        "ZQGetListEntryBlocks",
        {schema, qualifier ? qualifier : &kNoQualifier, getListFields ? getListFields : &kNoFields,
         sortList ? sortList : &kNoSort, &rowsPerBlock, &firstRetrieve, &maxRetrieve, numMatches,
         numReturnedRows, &useLocale});
}

void LogGetEntryStatistics(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQFieldValueOrArithStruct *target, unsigned int statistic,
                           const ZQInternalIdList *groupByList) {
    ZqLogWrite("ZQGetEntryStatistics",
               {schema, qualifier, target, nullptr, &statistic, groupByList});
}

void LogBeginBulkEntryTransaction(void) {
    ZqLogWrite("ZQBeginBulkEntryTransaction", {nullptr});
}

void LogEndBulkEntryTransaction(unsigned int actionType) {
    ZqLogWrite("ZQEndBulkEntryTransaction", {&actionType});
}

void LogGetListGroup(const char *userName) {
    ZqLogWrite("ZQGetListGroup", {nullptr, userName});
}

void LogGetListSQL(const char *sqlCommand, unsigned int maxRetrieve,
                   const unsigned int *numMatches) {
    ZqLogWrite("ZQGetListSQL", {sqlCommand, &maxRetrieve, numMatches});
}

void LogExecuteProcess(const char *command, const int *returnStatus) {
    ZqLogWrite("ZQExecuteProcess", {command, returnStatus});
}

void LogExecuteProcessForActiveLink(const char *actlinkName, unsigned int actionIndex,
                                    int actionType, unsigned int fieldId, ZQTimestamp timestamp,
                                    const ZQFieldValueList *keywordList,
                                    const ZQFieldValueList *parameterList, const int *returnStatus,
                                    ZQBoolean returnCommand) {
    if (!ZqLogRecordsProcessForActiveLink(actlinkName, actionIndex)) return;
    unsigned time = static_cast<unsigned>(timestamp);
    ZqLogWrite("ZQExecuteProcessForActiveLink",
               {nullptr, actlinkName, &actionIndex, &actionType, &fieldId, &time, keywordList,
                parameterList, returnStatus, &returnCommand});
}

}  // extern "C"
