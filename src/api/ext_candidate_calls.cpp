// The external candidates: the forms of the server's other sources that a join, view or vendor
// form could be built on, and the fields such a form could take with their mappings, limits and
// data types. Relies on the frame and the validators; the records come over in the caller's layout
// but for the limits, which the definition kit brings into it.
#include <string.h>

#include <zq/admin.h>
#include <zq/release.h>

#include "api/admin_records.h"
#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "check/validate.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

// Both on the list queue; the connection that keeps the cache id is the fast one.
const CallRow kGetListExtSchemaCandidates = {"ZQGetListExtSchemaCandidates",
                                             StubOf(zqgetlistextschemacandidates_21),
                                             ZQ_QUEUE_LIST,
                                             Wait::XLong,
                                             ZQ_ERROR_TIMEOUT_READ,
                                             nullptr,
                                             ZQ_QUEUE_FAST};
const CallRow kGetMultipleExtFieldCandidates = {"ZQGetMultipleExtFieldCandidates",
                                                StubOf(zqgetmultipleextfieldcandidates_21),
                                                ZQ_QUEUE_LIST,
                                                Wait::XLong,
                                                ZQ_ERROR_TIMEOUT_READ,
                                                nullptr,
                                                ZQ_QUEUE_FAST};

// The form types a candidate list can be asked for.
constexpr unsigned kSchemaTypes = 7;

static_assert(sizeof(ZQCompoundSchema) == sizeof(ZqCompoundSchema12));
static_assert(offsetof(ZQCompoundSchema, u) == offsetof(ZqCompoundSchema12, ZqCompoundSchema12_u));
static_assert(sizeof(ZQFieldMappingStruct) == sizeof(ZqFieldMappingStruct10));
static_assert(offsetof(ZQFieldMappingStruct, u) ==
              offsetof(ZqFieldMappingStruct10, ZqFieldMappingStruct10_u));
static_assert(sizeof(ZQFieldLimitStruct) == sizeof(ZqFieldLimitStruct15));
static_assert(offsetof(ZQFieldLimitStruct, u) ==
              offsetof(ZqFieldLimitStruct15, ZqFieldLimitStruct15_u));

struct GetListExtSchemaSteps
    : CallSteps<ZqGetListExtSchemaCandidates12In, ZqGetListExtSchemaCandidates12Out> {
    unsigned int schemaType;
    ZQCompoundSchemaList *schemaList;
    void ClearOutputs() {
        if (schemaList) schemaList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && schemaType >= kSchemaTypes)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA, "");
        if (rc < ZQ_RETURN_ERROR && schemaList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetListExternalSchemas(schemaType); }
    void Fill(ZqGetListExtSchemaCandidates12In *arg) { arg->schemaType = schemaType; }
    int Move(ZqGetListExtSchemaCandidates12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(schemaList, &out->schema);
        return 0;
    }
    void Print() {
        ZQAPIPrint("Compound Schema List : %u\n", schemaList->numItems);
        for (unsigned i = 0; i < schemaList->numItems; ++i)
            ZQAPIPrintResZQCompoundSchema("   ", &schemaList->compoundSchema[i]);
    }
};

struct GetExtFieldsSteps
    : CallSteps<ZqGetMultipleExtFieldCandidates12In, ZqGetMultipleExtFieldCandidates15Out> {
    ZQCompoundSchema *schema;
    ZQFieldMappingList *fieldMapping;
    ZQFieldLimitList *limit;
    ZQUnsignedIntList *dataType;
    void ClearOutputs() {
        if (fieldMapping) fieldMapping->numItems = 0;
        if (limit) limit->numItems = 0;
        if (dataType) dataType->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && schema == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA, "");
        if (rc < ZQ_RETURN_ERROR && fieldMapping == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetMultipleExternalFields(schema); }
    void Fill(ZqGetMultipleExtFieldCandidates12In *arg) {
        arg->schema = zqapi::LendSameLayout<ZqCompoundSchema12>(schema);
    }
    int Move(ZqGetMultipleExtFieldCandidates15Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(fieldMapping, &out->fieldMapping);
        // A selection list's query keeps its qualifier by pointer on the wire, in place here.
        if (limit) zqapi::LimitsToCaller(&out->limitList);
        zqapi::TakeOrDrop(limit, &out->limitList, xdr_ZqFieldLimitList15);
        zqapi::TakeOrDrop(dataType, &out->dataType, xdr_ZqUnsignedIntList);
        return 0;
    }
    void Print() {
        for (unsigned i = 0; i < fieldMapping->numItems; ++i)
            ZQAPIPrintResZQFieldMapping("", &fieldMapping->mappingList[i]);
        for (unsigned i = 0; limit && i < limit->numItems; ++i)
            ZQAPIPrintResZQFieldLimitStruct("", &limit->fieldLimitList[i]);
        for (unsigned i = 0; dataType && i < dataType->numItems; ++i)
            ZQAPIPrintResInt("Datatype: ", static_cast<int>(dataType->intList[i]));
    }
};

}  // namespace

extern "C" {

int ZQGetListExtSchemaCandidates(ZQControlStruct *control, unsigned int schemaType,
                                 ZQCompoundSchemaList *schemaList, ZQStatusList *status) {
    GetListExtSchemaSteps steps;
    steps.schemaType = schemaType;
    steps.schemaList = schemaList;
    return zqapi::RunCall(kGetListExtSchemaCandidates, control, status, steps);
}

int ZQGetMultipleExtFieldCandidates(ZQControlStruct *control, ZQCompoundSchema *schema,
                                    ZQFieldMappingList *fieldMapping, ZQFieldLimitList *limit,
                                    ZQUnsignedIntList *dataType, ZQStatusList *status) {
    GetExtFieldsSteps steps;
    steps.schema = schema;
    steps.fieldMapping = fieldMapping;
    steps.limit = limit;
    steps.dataType = dataType;
    return zqapi::RunCall(kGetMultipleExtFieldCandidates, control, status, steps);
}

}  // extern "C"
