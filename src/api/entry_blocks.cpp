// Entry blocks and entry statistics: ZQGetListEntryBlocks runs a query whose answer the server
// packs into compressed blocks of entries, ZQGetEntryBlock unpacks one block on the client, and
// ZQGetEntryStatistics asks for a statistic over the matching entries. The two RPC calls are rows
// of the frame with the steps in which they differ.
#include <string.h>

#include <zq/entry.h>

#include "api/call_frame.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "recorder/recorder.h"
#include "transport/xdr_packaging.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::Wait;

constexpr unsigned int kFirstStatistic = 1, kLastStatistic = 5;

const CallRow kGetListEntryBlocks = {"ZQGetListEntryBlocks", StubOf(zqgetlistentryblocks_21),
                                     ZQ_QUEUE_LIST, Wait::Long, ZQ_ERROR_TIMEOUT_LIST};
// The reply's cache id is kept for the fast queue (servers of protocol 7 on).
const CallRow kGetEntryStatistics = {"ZQGetEntryStatistics", StubOf(zqgetentrystatistics_21),
                                     ZQ_QUEUE_LIST,          Wait::Long,
                                     ZQ_ERROR_TIMEOUT_LIST,  nullptr,
                                     ZQ_QUEUE_FAST};

struct GetListEntryBlocksSteps
    : zqapi::CallSteps<ZqGetListEntryBlocks12In, ZqGetListEntryBlocks12Out> {
    char *schema;
    ZQQualifierStruct *qualifier;
    ZQEntryListFieldList *getListFields;
    ZQSortList *sortList;
    unsigned int rowsPerBlock, firstRetrieve, maxRetrieve;
    ZQBoolean useLocale;
    ZQEntryBlockList *blocks;
    unsigned int *numReturnedRows, *numMatches;
    void ClearOutputs() { blocks->numItems = 0; }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && qualifier)
            rc = ValidateZQQualifierStruct(qualifier, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && getListFields)
            rc = ValidateZQEntryListFieldList(getListFields, status);
        if (rc < ZQ_RETURN_ERROR && sortList) rc = ValidateZQSortList(sortList, status);
        return rc;
    }
    void Record() {
        LogGetListEntryBlocks(schema, qualifier, getListFields, sortList, rowsPerBlock,
                              firstRetrieve, maxRetrieve, numReturnedRows, numMatches, useLocale);
    }
    void Fill(ZqGetListEntryBlocks12In *arg) {
        arg->schema = schema;
        if (qualifier) arg->qualifier = zqpairs::Lend(qualifier);
        arg->getListFields = zqpairs::Lend(getListFields);
        arg->sortList = zqpairs::Lend(sortList);
        arg->rowsPerBlock = rowsPerBlock;
        arg->firstRetrieve = firstRetrieve;
        arg->maxRetrieve = maxRetrieve;
        arg->useLocale = useLocale;
        arg->mask = numMatches ? 1 : 0;
    }
    // The blocks are compressed bytes: they cross unconverted.
    void BeforeRequest() { session->wire.skipSvrClntBytesConversion = TRUE; }
    void AfterRequest() { session->wire.skipSvrClntBytesConversion = FALSE; }
    int Move(ZqGetListEntryBlocks12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(blocks, &out->entryBlockList);
        if (numMatches) *numMatches = out->totalNumMatches;
        if (numReturnedRows) *numReturnedRows = out->numReturnedRows;
        session->lastCount =
            static_cast<int32_t>(numMatches ? out->totalNumMatches : out->numReturnedRows);
        return 0;
    }
    void Print() {
        ZQAPIPrintResZQEntryBlockList(blocks);
        if (numMatches) ZQAPIPrintResInt("Number of matches:", static_cast<int>(*numMatches));
    }
};

struct GetEntryStatisticsSteps
    : zqapi::CallSteps<ZqGetEntryStatistics12In, ZqGetEntryStatistics12Out> {
    char *schema;
    ZQQualifierStruct *qualifier;
    ZQFieldValueOrArithStruct *target;
    unsigned int statistic;
    ZQInternalIdList *groupByList;
    ZQStatisticsResultList *results;
    void ClearOutputs() {
        if (results) results->numItems = 0;
    }
    bool HasTarget() const { return target && target->tag != 0; }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && qualifier)
            rc = ValidateZQQualifierStruct(qualifier, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && HasTarget())
            rc = ValidateZQFieldValueOrArithStruct(target, status);
        if (rc < ZQ_RETURN_ERROR && (statistic < kFirstStatistic || statistic > kLastStatistic))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_STATISTIC_OPERATION, "");
        if (rc < ZQ_RETURN_ERROR && results == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() {
        static const ZQQualifierStruct kNoQualifier = {};
        static const ZQFieldValueOrArithStruct kNoTarget = {};
        static const ZQInternalIdList kNoGroups = {0, nullptr};
        LogGetEntryStatistics(schema, qualifier ? qualifier : &kNoQualifier,
                              HasTarget() ? target : &kNoTarget, statistic,
                              groupByList ? groupByList : &kNoGroups);
    }
    void Fill(ZqGetEntryStatistics12In *arg) {
        arg->schema = schema;
        if (qualifier) arg->qualifier = zqpairs::Lend(qualifier);
        if (HasTarget()) arg->target = zqpairs::Lend(target);
        arg->statistic = statistic;
        if (groupByList && groupByList->numItems > 0) arg->groupByList = zqpairs::Lend(groupByList);
    }
    int Move(ZqGetEntryStatistics12Out *out, ZQControlStruct *, ZQStatusList *status) {
        ZqStatisticsResultList &list = out->results;
        bool ok = true;
        for (u_int i = 0; i < list.ZqStatisticsResultList_len; ++i) {
            ZqStatisticsResultStruct &r = list.ZqStatisticsResultList_val[i];
            ok = zqapi::ValuesToCaller(&r.result, 1, sizeof r.result) && ok;
            ok = zqapi::ValuesToCaller(r.groupByValues.ZqValueList_val,
                                       r.groupByValues.ZqValueList_len, sizeof(ZqValueStruct)) &&
                 ok;
        }
        zqpairs::Move(results, &list);
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() { ZQAPIPrintResZQStatisticsResultList("", results); }
};

}  // namespace

extern "C" {

int ZQGetListEntryBlocks(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                         ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                         unsigned int numRowsPerBlock, unsigned int firstRetrieve,
                         unsigned int maxRetrieve, ZQBoolean useLocale,
                         ZQEntryBlockList *entryBlockList, unsigned int *numReturnedRows,
                         unsigned int *numMatches, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    // No place for the blocks is reported before the session is even looked up.
    if (entryBlockList == nullptr) {
        ZqResetStatusList(status);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
    }
    GetListEntryBlocksSteps steps;
    steps.schema = schema;
    steps.qualifier = qualifier;
    steps.getListFields = getListFields;
    steps.sortList = sortList;
    steps.rowsPerBlock = numRowsPerBlock;
    steps.firstRetrieve = firstRetrieve;
    steps.maxRetrieve = maxRetrieve;
    steps.useLocale = useLocale;
    steps.blocks = entryBlockList;
    steps.numReturnedRows = numReturnedRows;
    steps.numMatches = numMatches;
    return zqapi::RunCall(kGetListEntryBlocks, control, status, steps);
}

int ZQGetEntryBlock(ZQEntryBlockList *entryBlockList, unsigned int blockNumber,
                    ZQEntryListFieldValueList *entryList, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (entryList) *entryList = {0, nullptr};
    if (entryBlockList == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_MISSING_LIST, "entryBlockList");
    if (entryList == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
    if (blockNumber >= entryBlockList->numItems)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_INDEX_OUT_OF_RANGE,
                                 "entryBlockList");
    const ZQEntryBlockStruct &block = entryBlockList->entryBlockList[blockNumber];
    ZqEntryListFieldValueList6 decoded = {0, nullptr};
    int rc = UnxdrAndDecompressForGLEWF(block.entryBlock, block.blockSize, &decoded);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    bool ok = true;
    for (u_int i = 0; i < decoded.ZqEntryListFieldValueList6_len; ++i)
        if (ZqFieldValueList *values = decoded.ZqEntryListFieldValueList6_val[i].entryValues)
            ok = zqapi::FieldValuesToCaller(values) && ok;
    zqpairs::Move(entryList, &decoded);
    if (!ok) {
        FreeZQEntryListFieldValueList(entryList, FALSE);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    return 0;
}

int ZQGetEntryStatistics(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                         ZQFieldValueOrArithStruct *target, unsigned int statistic,
                         ZQInternalIdList *groupByList, ZQStatisticsResultList *results,
                         ZQStatusList *status) {
    GetEntryStatisticsSteps steps;
    steps.schema = schema;
    steps.qualifier = qualifier;
    steps.target = target;
    steps.statistic = statistic;
    steps.groupByList = groupByList;
    steps.results = results;
    return zqapi::RunCall(kGetEntryStatistics, control, status, steps);
}

}  // extern "C"
