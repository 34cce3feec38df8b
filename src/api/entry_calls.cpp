// The entry calls: get, set, create, delete, merge, service and set-get of one entry. Each is its
// row and the steps in which it differs from the frame; the changing calls send a working copy of
// the caller's field values. Relies on the frame, the field-value copy and the validators.
#include <string.h>

#include <zq/entry.h>

#include "api/bulk_entry.h"
#include "api/call_frame.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "core/connection.h"
#include "recorder/recorder.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

constexpr unsigned int kMergeQueryFromVersion = 18;
constexpr unsigned int kSetGetFromVersion = 15;

const CallRow kGetEntry = {"ZQGetEntry", StubOf(zqgetentry_21), ZQ_QUEUE_FAST, Wait::Normal,
                           ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetEntry = {"ZQSetEntry", StubOf(zqsetentry_21), ZQ_QUEUE_FAST, Wait::Normal,
                           ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateEntry = {"ZQCreateEntry", StubOf(zqcreateentry_21), ZQ_QUEUE_FAST,
                              Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteEntry = {"ZQDeleteEntry", StubOf(zqdeleteentry_21), ZQ_QUEUE_FAST,
                              Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kMergeEntry = {"ZQMergeEntry", StubOf(zqmergeentry_21), ZQ_QUEUE_FAST, Wait::Normal,
                             ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kServiceEntry = {"ZQServiceEntry", StubOf(zqserviceentry_21), ZQ_QUEUE_FAST,
                               Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetGetEntry = {"ZQSetGetEntry", StubOf(zqsetgetentry_21), ZQ_QUEUE_FAST,
                              Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};

unsigned int FastProtocolVersion(ZQControlStruct *control) {
    ZQBoolean connected = FALSE;
    return GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
}

// The steps the changing calls share: the working copy of their field values, loaded after the
// control record (the server's maximum attachment size and protocol version are known then).
template <typename In, typename Out>
struct ChangingSteps : CallSteps<In, Out> {
    const ZQFieldValueList *fieldList = nullptr;
    zqapi::FieldValueCopy copy;
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        ZQServerIdStruct *id = GetServerIdStruct(this->session, control->server);
        return copy.Load(fieldList, id ? id->zqMaxAttachSize : 0, FastProtocolVersion(control),
                         status);
    }
};

// The answer's field values into the caller's list, compressed attachments inflated.
int MoveFieldValues(ZQFieldValueList *to, ZqFieldValueList *from, ZQStatusList *status) {
    if (to == nullptr) return 0;
    bool ok = zqapi::FieldValuesToCaller(from);
    zqpairs::Move(to, from);
    if (!ok) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    int rc = zqapi::InflateAttachments(to, status);
    if (rc >= ZQ_RETURN_ERROR) FreeZQFieldValueList(to, FALSE);
    return rc;
}

// The id a create or merge returned, into the caller's and the session's.
void KeepNewId(ZQSessionControlBlock *s, char *entryId, const char *returned) {
    ZQEntryIdType id = {};
    memcpy(id, returned, strnlen(returned, ZQ_MAX_ENTRYID_SIZE));
    memcpy(s->lastId, id, sizeof id);
    if (entryId) memcpy(entryId, id, sizeof id);
}

struct GetEntrySteps : CallSteps<ZqGetEntry12In, ZqGetEntry12Out> {
    void Record() { LogGetEntry(schema, entryId, idList); }
    void Print() {
        if (fieldList) ZQAPIPrintResZQFieldValueList("", fieldList);
    }
    char *schema;
    ZQEntryIdList *entryId;
    ZQInternalIdList *idList;
    ZQFieldValueList *fieldList;
    void ClearOutputs() {
        if (fieldList) fieldList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (entryId == nullptr || entryId->numItems == 0) return zqapi::kNothingToDo;
        return ValidateZQEntryIdList(entryId, FALSE, status);
    }
    void Fill(ZqGetEntry12In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->idList = zqpairs::Lend(idList);
        arg->mask = fieldList ? 1 : 0;
    }
    int Move(ZqGetEntry12Out *out, ZQControlStruct *, ZQStatusList *status) {
        return MoveFieldValues(fieldList, &out->fieldList, status);
    }
};

// Queued instead of sent while the session has a bulk-entry transaction open.
template <typename In>
bool QueueIn(ZQSessionControlBlock *s, unsigned int type, bool_t (*proc)(XDR *, In *), In *arg,
             ZQStatusList *status, int *rc) {
    return zqapi::QueueBulkCall(s, type, reinterpret_cast<xdrproc_t>(proc), arg, status, rc);
}

struct SetEntrySteps : ChangingSteps<ZqSetEntry12In, ZqStatusOnly12Out> {
    void Record() { LogSetEntry(schema, entryId, fieldList, getTime, option); }
    bool Queue(ZqSetEntry12In *arg, ZQStatusList *status, int *rc) {
        return QueueIn(session, ZQ_BULK_ENTRY_SET, xdr_ZqSetEntry12In, arg, status, rc);
    }
    char *schema;
    ZQEntryIdList *entryId;
    ZQTimestamp getTime;
    unsigned int option;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (entryId == nullptr || entryId->numItems == 0) return zqapi::kNothingToDo;
        rc = ValidateZQEntryIdList(entryId, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        return ValidateZQFieldValueList(const_cast<ZQFieldValueList *>(fieldList), TRUE, status);
    }
    void Fill(ZqSetEntry12In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->fieldList = copy.Wire();
        arg->getTime = getTime;
        arg->setOption = option;
    }
};

struct CreateEntrySteps : ChangingSteps<ZqCreateEntry12In, ZqCreateEntry12Out> {
    void Record() { LogCreateEntry(schema, fieldList); }
    void Print() { ZQAPIPrintResChar("", session->lastId); }
    bool Queue(ZqCreateEntry12In *arg, ZQStatusList *status, int *rc) {
        return QueueIn(session, ZQ_BULK_ENTRY_CREATE, xdr_ZqCreateEntry12In, arg, status, rc);
    }
    char *schema;
    char *entryId;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        return ValidateZQFieldValueList(const_cast<ZQFieldValueList *>(fieldList), FALSE, status);
    }
    void Fill(ZqCreateEntry12In *arg) {
        arg->schema = schema;
        arg->fieldList = copy.Wire();
    }
    int Move(ZqCreateEntry12Out *out, ZQControlStruct *, ZQStatusList *) {
        KeepNewId(session, entryId, out->entryId);
        return 0;
    }
};

struct DeleteEntrySteps : CallSteps<ZqDeleteEntry12In, ZqStatusOnly12Out> {
    void Record() { LogDeleteEntry(schema, entryId, option); }
    bool Queue(ZqDeleteEntry12In *arg, ZQStatusList *status, int *rc) {
        return QueueIn(session, ZQ_BULK_ENTRY_DELETE, xdr_ZqDeleteEntry12In, arg, status, rc);
    }
    char *schema;
    ZQEntryIdList *entryId;
    unsigned int option;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        return ValidateZQEntryIdList(entryId, FALSE, status);
    }
    void Fill(ZqDeleteEntry12In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->deleteOption = option;
    }
};

struct MergeEntrySteps : ChangingSteps<ZqMergeEntry18In, ZqCreateEntry12Out> {
    void Record() { LogMergeEntry(schema, fieldList, mergeType, query, multimatchOption); }
    void Print() { ZQAPIPrintResChar("Entry id:", session->lastId); }
    bool Queue(ZqMergeEntry18In *arg, ZQStatusList *status, int *rc) {
        return QueueIn(session, ZQ_BULK_ENTRY_MERGE, xdr_ZqMergeEntry18In, arg, status, rc);
    }
    char *schema;
    unsigned int mergeType;
    ZQQualifierStruct *query;
    unsigned int multimatchOption;
    char *entryId;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        if (query && query->operation != 0 && FastProtocolVersion(control) < kMergeQueryFromVersion)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED,
                                     "Qualification in ZQMergeEntry");
        if (multimatchOption > 1)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA, "");
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQFieldValueList(const_cast<ZQFieldValueList *>(fieldList), FALSE, status);
        if (rc < ZQ_RETURN_ERROR && query) rc = ValidateZQQualifierStruct(query, TRUE, status);
        return rc;
    }
    void Fill(ZqMergeEntry18In *arg) {
        arg->schema = schema;
        arg->fieldList = copy.Wire();
        arg->mergeType = mergeType;
        if (query) arg->query = zqpairs::Lend(query);
        arg->multiMatchOption = multimatchOption;
    }
    int Move(ZqCreateEntry12Out *out, ZQControlStruct *, ZQStatusList *) {
        KeepNewId(session, entryId, out->entryId);
        return 0;
    }
};

struct ServiceEntrySteps : ChangingSteps<ZqServiceEntry12In, ZqServiceEntry12Out> {
    void Record() { LogServiceEntry(schema, entryId, fieldList, idList); }
    void Print() {
        if (outputFieldList) ZQAPIPrintResZQFieldValueList("", outputFieldList);
    }
    char *schema;
    ZQEntryIdList *entryId;
    ZQInternalIdList *idList;
    ZQFieldValueList *outputFieldList;
    void ClearOutputs() {
        if (outputFieldList) outputFieldList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && entryId && entryId->numItems > 0)
            rc = ValidateZQEntryIdList(entryId, FALSE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQFieldValueList(const_cast<ZQFieldValueList *>(fieldList), TRUE, status);
        return rc;
    }
    void Fill(ZqServiceEntry12In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->inputFieldList = copy.Wire();
        arg->idList = zqpairs::Lend(idList);
        arg->mask = outputFieldList ? 1 : 0;
    }
    int Move(ZqServiceEntry12Out *out, ZQControlStruct *, ZQStatusList *status) {
        return MoveFieldValues(outputFieldList, &out->outputFieldList, status);
    }
};

// Set-get in one request: the set part's messages go to the frame's list (seStatus), the get
// part's to geStatus.
struct SetGetEntrySteps : ChangingSteps<ZqSetGetEntry15In, ZqSetGetEntry15Out> {
    void Record() { LogSetGetEntry(schema, entryId, fieldList, getTime, option, idList); }
    // The block names both parts' messages and prints no field values.
    template <typename Details>
    int ResultBlock(int code, ZQStatusList *seStatus, Details) {
        return LogPrintSetGetEntryStatus(session, code, seStatus, geStatus);
    }
    char *schema;
    ZQEntryIdList *entryId;
    ZQTimestamp getTime;
    unsigned int option;
    ZQInternalIdList *idList;
    ZQFieldValueList *getFieldList;
    ZQStatusList *geStatus;
    void ClearOutputs() {
        if (getFieldList) getFieldList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQEntryIdList(entryId, FALSE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQFieldValueList(const_cast<ZQFieldValueList *>(fieldList), TRUE, status);
        return rc;
    }
    void Fill(ZqSetGetEntry15In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->fieldList = copy.Wire();
        arg->getTime = getTime;
        arg->setOption = option;
        arg->idList = zqpairs::Lend(idList);
        arg->mask = getFieldList ? 1 : 0;
    }
    int Move(ZqSetGetEntry15Out *out, ZQControlStruct *, ZQStatusList *status) {
        return MoveFieldValues(getFieldList, &out->fieldList, geStatus ? geStatus : status);
    }
    void Merge(ZqSetGetEntry15Out *out, ZQStatusList *status) {
        MergeZQStatusLists(zqpairs::View(&out->seStatus), status, status);
        if (geStatus) MergeZQStatusLists(zqpairs::View(&out->geStatus), geStatus, geStatus);
    }
};

}  // namespace

extern "C" {

int ZQGetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
               ZQInternalIdList *idList, ZQFieldValueList *fieldList, ZQStatusList *status) {
    GetEntrySteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.idList = idList;
    steps.fieldList = fieldList;
    return zqapi::RunCall(kGetEntry, control, status, steps);
}

int ZQSetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
               ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option,
               ZQStatusList *status) {
    // Nothing to set: a no-op, before the session is even looked up.
    if (fieldList == nullptr || fieldList->numItems == 0) {
        if (status) ZqResetStatusList(status);
        return status ? ZQ_RETURN_OK : ZQ_RETURN_BAD_STATUS;
    }
    SetEntrySteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.fieldList = fieldList;
    steps.getTime = getTime;
    steps.option = option;
    return zqapi::RunCall(kSetEntry, control, status, steps);
}

int ZQCreateEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                  ZQEntryIdType entryId, ZQStatusList *status) {
    CreateEntrySteps steps;
    steps.schema = schema;
    steps.fieldList = fieldList;
    steps.entryId = entryId;
    return zqapi::RunCall(kCreateEntry, control, status, steps);
}

int ZQDeleteEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                  unsigned int option, ZQStatusList *status) {
    DeleteEntrySteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.option = option;
    return zqapi::RunCall(kDeleteEntry, control, status, steps);
}

int ZQMergeEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                 unsigned int mergeType, ZQQualifierStruct *query, unsigned int multimatchOption,
                 ZQEntryIdType entryId, ZQStatusList *status) {
    MergeEntrySteps steps;
    steps.schema = schema;
    steps.fieldList = fieldList;
    steps.mergeType = mergeType;
    steps.query = query;
    steps.multimatchOption = multimatchOption;
    steps.entryId = entryId;
    return zqapi::RunCall(kMergeEntry, control, status, steps);
}

int ZQServiceEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                   ZQFieldValueList *inputFieldList, ZQInternalIdList *idList,
                   ZQFieldValueList *outputFieldList, ZQStatusList *status) {
    ServiceEntrySteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.fieldList = inputFieldList;
    steps.idList = idList;
    steps.outputFieldList = outputFieldList;
    return zqapi::RunCall(kServiceEntry, control, status, steps);
}

int ZQSetGetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                  ZQFieldValueList *setFieldList, ZQTimestamp getTime, unsigned int option,
                  ZQInternalIdList *idList, ZQFieldValueList *getFieldList, ZQStatusList *seStatus,
                  ZQStatusList *geStatus) {
    if (geStatus) ZqResetStatusList(geStatus);
    SetGetEntrySteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.fieldList = setFieldList;
    steps.getTime = getTime;
    steps.option = option;
    steps.idList = idList;
    steps.getFieldList = getFieldList;
    steps.geStatus = geStatus;
    ZQSessionControlBlock *s = seStatus ? ZqSessionOfControl(control, nullptr) : nullptr;
    if (s != nullptr && FastProtocolVersion(control) < kSetGetFromVersion) {
        // An older server: a set, then a get, recorded as this one call (the recorder is off
        // around both inner calls).
        steps.ClearOutputs();
        ZqResetStatusList(seStatus);
        steps.session = s;
        int checked = steps.Check(control, seStatus);
        if (checked >= ZQ_RETURN_ERROR) return checked;
        zqapi::Recording recording(control);
        recording.Command([&] { steps.Record(); });
        int rc = 0, rc2 = 0;
        {
            zqapi::RecorderOff off(control);
            rc = ZQSetEntry(control, schema, entryId, setFieldList, getTime, option, seStatus);
            if (rc < ZQ_RETURN_ERROR) {
                ZQStatusList local = {0, nullptr};
                rc2 = ZQGetEntry(control, schema, entryId, idList, getFieldList,
                                 geStatus ? geStatus : &local);
                FreeZQStatusList(&local, FALSE);
            }
        }
        int code = std::max(rc, rc2);
        return recording.EndWith(code, [&] { steps.ResultBlock(code, seStatus, [] {}); });
    }
    return zqapi::RunCall(kSetGetEntry, control, seStatus, steps);
}

}  // extern "C"
