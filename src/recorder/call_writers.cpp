// The command writers of the API calls, each the entry of its row in the grammar table with the
// call's arguments in the row's order.
#include <initializer_list>

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

void Write(const char *call, std::initializer_list<const void *> args) {
    ZqLogWriteCall(ZqLogFindCall(call), args.begin());
}

}  // namespace

extern "C" {

void LogInitialization(void) {
    Write("ZQInitialization", {nullptr});
}

void LogTermination(void) {
    Write("ZQTermination", {nullptr});
}

void LogGetServerInfo(const ZQServerInfoRequestList *requestList) {
    Write("ZQGetServerInfo", {nullptr, requestList});
}

void LogSetServerInfo(const ZQServerInfoList *serverInfoList) {
    Write("ZQSetServerInfo", {nullptr, serverInfoList});
}

void LogGetServerStatistics(const ZQServerInfoRequestList *requestList) {
    Write("ZQGetServerStatistics", {nullptr, requestList});
}

void LogGetSessionConfiguration(unsigned int variableId) {
    Write("ZQGetSessionConfiguration", {nullptr, &variableId});
}

void LogSetSessionConfiguration(unsigned int variableId, const ZQValueStruct *variableValue) {
    Write("ZQSetSessionConfiguration", {nullptr, &variableId, variableValue});
}

void LogEncodeZQQualifierStruct(const ZQQualifierStruct *qualStruct) {
    Write("ZQEncodeZQQualifierStruct", {nullptr, qualStruct});
}

void LogDecodeZQQualifierStruct(const char *qualText) {
    Write("ZQDecodeZQQualifierStruct", {qualText});
}

void LogEncodeZQAssignStruct(const ZQAssignStruct *assignStruct) {
    Write("ZQEncodeZQAssignStruct", {nullptr, assignStruct});
}

void LogDecodeZQAssignStruct(const char *assignText) {
    Write("ZQDecodeZQAssignStruct", {assignText});
}

void LogEncodeDiary(const ZQDiaryList *diaryList) {
    Write("ZQEncodeDiary", {nullptr, diaryList});
}

void LogEncodeStatusHistory(const ZQStatusHistoryList *statHistList) {
    Write("ZQEncodeStatusHistory", {nullptr, statHistList});
}

void LogGetEntry(const char *schema, const ZQEntryIdList *entryId, const ZQInternalIdList *idList) {
    Write("ZQGetEntry", {schema, entryId, idList});
}

void LogGetMultipleEntries(const char *schema, const ZQEntryIdListList *entryIdList,
                           const ZQInternalIdList *idList) {
    Write("ZQGetMultipleEntries", {schema, entryIdList, idList});
}

void LogSetEntry(const char *schema, const ZQEntryIdList *entryId,
                 const ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option) {
    Write("ZQSetEntry", {schema, entryId, fieldList, &getTime, &option});
}

void LogCreateEntry(const char *schema, const ZQFieldValueList *fieldList) {
    Write("ZQCreateEntry", {schema, fieldList});
}

void LogDeleteEntry(const char *schema, const ZQEntryIdList *entryId, unsigned int option) {
    Write("ZQDeleteEntry", {schema, entryId, &option});
}

void LogMergeEntry(const char *schema, const ZQFieldValueList *fieldList, unsigned int mergeType,
                   const ZQQualifierStruct *query, unsigned int multimatchOption) {
    static const ZQQualifierStruct kNoQuery = {};
    Write("ZQMergeEntry",
          {schema, fieldList, &mergeType, query ? query : &kNoQuery, &multimatchOption});
}

void LogServiceEntry(const char *schema, const ZQEntryIdList *entryId,
                     const ZQFieldValueList *inputFieldList, const ZQInternalIdList *idList) {
    Write("ZQServiceEntry", {schema, entryId, inputFieldList, idList});
}

void LogSetGetEntry(const char *schema, const ZQEntryIdList *entryId,
                    const ZQFieldValueList *setFieldList, ZQTimestamp getTime, unsigned int option,
                    const ZQInternalIdList *idList) {
    Write("ZQSetGetEntry", {schema, entryId, setFieldList, &getTime, &option, idList});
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
    Write(
        "ZQGetListEntry",
        {schema, qualifier ? qualifier : &kNoQualifier, getListFields ? getListFields : &kNoFields,
         sortList ? sortList : &kNoSort, &firstRetrieve, &maxRetrieve, numMatches, &useLocale});
}

void LogGetListEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                               const ZQEntryListFieldList *getListFields,
                               const ZQSortList *sortList, unsigned int firstRetrieve,
                               unsigned int maxRetrieve, const unsigned int *numMatches,
                               ZQBoolean useLocale) {
    Write(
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
    Write("ZQGetListEntryWithMultiSchemaFields",
          {nullptr, qualifier ? qualifier : &kNoMultiQualifier,
           getListFuncs ? getListFuncs : &kNoFuncs, sortList ? sortList : &kNoMultiSort,
           &firstRetrieve, &maxRetrieve, numMatches, &useLocale});
}

void LogGetOneEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                              const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                              const unsigned int *numMatches, ZQBoolean useLocale) {
    Write("ZQGetOneEntryWithFields", {schema, qualifier ? qualifier : &kNoQualifier,
                                      getListFields ? getListFields : &kNoFields,
                                      sortList ? sortList : &kNoSort, numMatches, &useLocale});
}

void LogGetListEntryBlocks(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                           unsigned int rowsPerBlock, unsigned int firstRetrieve,
                           unsigned int maxRetrieve, const unsigned int *numReturnedRows,
                           const unsigned int *numMatches, ZQBoolean useLocale) {
    Write("ZQGetListEntryBlocks",
          {schema, qualifier ? qualifier : &kNoQualifier,
           getListFields ? getListFields : &kNoFields, sortList ? sortList : &kNoSort,
           &rowsPerBlock, &firstRetrieve, &maxRetrieve, numReturnedRows, numMatches, &useLocale});
}

void LogGetEntryStatistics(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQFieldValueOrArithStruct *target, unsigned int statistic,
                           const ZQInternalIdList *groupByList) {
    Write("ZQGetEntryStatistics", {schema, qualifier, target, nullptr, &statistic, groupByList});
}

void LogBeginBulkEntryTransaction(void) {
    Write("ZQBeginBulkEntryTransaction", {nullptr});
}

void LogEndBulkEntryTransaction(unsigned int actionType) {
    Write("ZQEndBulkEntryTransaction", {&actionType});
}

void LogGetListGroup(const char *userName) {
    Write("ZQGetListGroup", {nullptr, userName});
}

void LogGetListSQL(const char *sqlCommand, unsigned int maxRetrieve,
                   const unsigned int *numMatches) {
    Write("ZQGetListSQL", {sqlCommand, &maxRetrieve, numMatches});
}

void LogExecuteProcess(const char *command, const int *returnStatus) {
    Write("ZQExecuteProcess", {command, returnStatus});
}

void LogExecuteProcessForActiveLink(const char *actlinkName, unsigned int actionIndex,
                                    int actionType, unsigned int fieldId, ZQTimestamp timestamp,
                                    const ZQFieldValueList *keywordList,
                                    const ZQFieldValueList *parameterList, const int *returnStatus,
                                    ZQBoolean returnCommand) {
    if (!ZqLogRecordsProcessForActiveLink(actlinkName, actionIndex)) return;
    unsigned time = static_cast<unsigned>(timestamp);
    Write("ZQExecuteProcessForActiveLink",
          {nullptr, actlinkName, &actionIndex, &actionType, &fieldId, &time, keywordList,
           parameterList, returnStatus, &returnCommand});
}

}  // extern "C"
