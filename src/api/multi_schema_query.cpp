// ZQGetListEntryWithMultiSchemaFields: a query across several forms, each known by an alias,
// sent through the version-17 record on the list queue and answered, like the field-list query,
// as one compressed serialized list in pieces. The answer's layout: a row per match, its id line
// the ids of the row's entries joined by bars (not handed out), its field header one 0 per
// selected field, and the values in the order of getListFields, so each value is paired with the
// field reference that selected it. Relies on the frame, the wire rebuild of the query and the
// serialized-list decoder.
#include <string.h>

#include <zq/entry.h>

#include "api/call_frame.h"
#include "api/multi_schema_wire.h"
#include "api/serialized_answer.h"
#include "check/validate.h"
#include "recorder/recorder.h"

namespace {

const zqapi::CallRow kGetListEntryWithMultiSchemaFields = {
    "ZQGetListEntryWithMultiSchemaFields", zqapi::StubOf(zqgetlistentrywithmultischemafields_17),
    ZQ_QUEUE_LIST, zqapi::Wait::Long, ZQ_ERROR_TIMEOUT_LIST};

struct MultiSchemaSteps
    : zqapi::WithSerializedAnswer<
          zqapi::CallSteps<ZqGetListEntryWithMultiSchemaFields17In, ZqStatusBuffer12Out>> {
    zqapi::MultiSchemaQuery query;
    unsigned int firstRetrieve, maxRetrieve;
    ZQBoolean useLocale;
    ZQMultiSchemaFieldFuncValueListList *entryList;
    unsigned int *numMatches;
    unsigned int matches = 0;
    zqapi::WireArena arena;
    ZqGetListEntryWithMultiSchemaFields17In wire = {};

    void ClearOutputs() {
        if (entryList) entryList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        auto *from = const_cast<ZQMultiSchemaFuncQueryFromList *>(query.queryFromList);
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && from == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_EMPTY_QUERY_FROM, "");
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQMultiSchemaFuncQueryFromList(from, status);
        if (rc < ZQ_RETURN_ERROR && query.getListFields)
            rc = ValidateZQMultiSchemaFieldFuncList(
                const_cast<ZQMultiSchemaFieldFuncList *>(query.getListFields), status);
        if (rc < ZQ_RETURN_ERROR && query.qualifier)
            rc = ValidateZQMultiSchemaQualifierStruct(
                const_cast<ZQMultiSchemaQualifierStruct *>(query.qualifier), TRUE, status);
        if (rc < ZQ_RETURN_ERROR && query.sortList)
            rc = ValidateZQMultiSchemaSortList(const_cast<ZQMultiSchemaSortList *>(query.sortList),
                                               status);
        if (rc < ZQ_RETURN_ERROR && query.groupBy)
            rc = ValidateZQMultiSchemaFieldIdList(
                const_cast<ZQMultiSchemaFieldIdList *>(query.groupBy), status);
        if (rc < ZQ_RETURN_ERROR && entryList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() {
        LogGetListEntryWithMultiSchemaFields(query.qualifier, query.getListFields, query.sortList,
                                             firstRetrieve, maxRetrieve, numMatches, useLocale);
    }
    // The query in the wire's families, before anything is sent.
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        unsigned int field = 0;
        int rc = zqapi::MultiSchemaQueryToWire(query, &wire, &arena, &field);
        if (rc == 0) return 0;
        if (rc == ZQ_ERROR_FUNCTION_NOT_CARRIED || rc == ZQ_ERROR_BAD_FIELD_FUNCTION)
            return ZQAddErrorMessageId(status, ZQ_RETURN_ERROR, rc, field);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    }
    void Fill(ZqGetListEntryWithMultiSchemaFields17In *arg) {
        ZqControlStruct12 control = arg->control;
        *arg = wire;
        arg->control = control;
        arg->firstRetrieve = firstRetrieve;
        arg->maxRetrieve = maxRetrieve;
        arg->useLocale = useLocale;
        arg->mask = numMatches ? 1 : 0;
    }
    int Finish(ZQStatusList *status) {
        ZQEntryListFieldValueList rows = {0, nullptr};
        int rc = answer.Decode(session, &rows, &matches, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        rc = Pair(&rows);
        FreeZQEntryListFieldValueList(&rows, FALSE);
        if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        if (numMatches) *numMatches = matches;
        return 0;
    }
    // Each row's values with the field references that selected them; the values move out of
    // the decoded rows. 0, 233 for a row whose values do not match the selection, or 154.
    int Pair(ZQEntryListFieldValueList *rows) {
        unsigned int fields = query.getListFields ? query.getListFields->numItems : 0;
        ZQMultiSchemaFieldFuncValueListList built = {0, nullptr};
        if (rows->numItems > 0) {
            built.listPtr = static_cast<ZQMultiSchemaFieldFuncValueList *>(
                calloc(rows->numItems, sizeof(ZQMultiSchemaFieldFuncValueList)));
            if (built.listPtr == nullptr) return ZQ_ERROR_NO_MEMORY;
        }
        int rc = 0;
        for (unsigned int r = 0; r < rows->numItems && rc == 0; ++r) {
            ZQFieldValueList *values = rows->entryList[r].entryValues;
            unsigned int count = values ? values->numItems : 0;
            built.numItems = r + 1;
            if (count != fields) {
                rc = ZQ_ERROR_INVALID_DATA;
                break;
            }
            if (count == 0) continue;
            ZQMultiSchemaFieldFuncValueList &row = built.listPtr[r];
            row.listPtr = static_cast<ZQMultiSchemaFieldFuncValueStruct *>(
                calloc(count, sizeof(ZQMultiSchemaFieldFuncValueStruct)));
            if (row.listPtr == nullptr) {
                rc = ZQ_ERROR_NO_MEMORY;
                break;
            }
            row.numItems = count;
            for (unsigned int f = 0; f < count; ++f) {
                row.listPtr[f].fieldId = query.getListFields->listPtr[f];
                row.listPtr[f].value = values->fieldValueList[f].value;
                memset(&values->fieldValueList[f].value, 0, sizeof(ZQValueStruct));
            }
        }
        if (rc != 0) {
            FreeZQMultiSchemaFieldFuncValueListList(&built, FALSE);
            return rc;
        }
        *entryList = built;
        return 0;
    }
    int32_t Count() const {
        return static_cast<int32_t>(numMatches ? matches : entryList->numItems);
    }
    void Print() {
        ZQAPIPrintResZQMultiSchemaFieldFuncValueListList(entryList);
        if (numMatches) ZQAPIPrintResInt("Number of matches:", static_cast<int>(*numMatches));
    }
};

}  // namespace

extern "C" int ZQGetListEntryWithMultiSchemaFields(
    ZQControlStruct *control, ZQMultiSchemaFuncQueryFromList *queryFromList,
    ZQMultiSchemaFieldFuncList *getListFields, ZQMultiSchemaQualifierStruct *qualifier,
    ZQMultiSchemaSortList *sortList, unsigned int firstRetrieve, unsigned int maxRetrieve,
    ZQBoolean useLocale, ZQMultiSchemaFieldIdList *groupBy,
    ZQMultiSchemaFuncQualifierStruct *having, ZQMultiSchemaFieldFuncValueListList *entryList,
    unsigned int *numMatches, ZQStatusList *status) {
    MultiSchemaSteps steps;
    steps.query = {queryFromList, getListFields, qualifier, sortList, groupBy, having};
    steps.firstRetrieve = firstRetrieve;
    steps.maxRetrieve = maxRetrieve;
    steps.useLocale = useLocale;
    steps.entryList = entryList;
    steps.numMatches = numMatches;
    return zqapi::RunChunkedCall(kGetListEntryWithMultiSchemaFields, control, status, steps);
}
