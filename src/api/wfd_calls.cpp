// The workflow debugger's calls and the immediate run of an escalation: one request each on the
// administration queue, waiting up to a day, with no command entry and the second report form.
// Outputs the caller left NULL are skipped; a breakpoint list that cannot be built gives 154.
#include <string.h>

#include <type_traits>

#include <zq/definitions.h>

#include "api/definition_frame.h"
#include "base/record_alloc.h"
#include "check/validate.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::Wait;

constexpr int kDebuggerWait = 24 * 3600;  // a stopped workflow may wait for its debugger

constexpr CallRow WfdRow(const char *name, ZqStubProc stub) {
    return {name,    stub, ZQ_QUEUE_ADMIN, Wait::Normal, ZQ_ERROR_TIMEOUT_READ,
            nullptr, -1,   kDebuggerWait};
}

const CallRow kExecute = WfdRow("ZQWfdExecute", StubOf(zqwfdexecute_21));
const CallRow kGetCurrentLocation =
    WfdRow("ZQWfdGetCurrentLocation", StubOf(zqwfdgetcurrentlocation_21));
const CallRow kGetFieldValues = WfdRow("ZQWfdGetFieldValues", StubOf(zqwfdgetfieldvalues_21));
const CallRow kSetFieldValues = WfdRow("ZQWfdSetFieldValues", StubOf(zqwfdsetfieldvalues_21));
const CallRow kGetDebugMode = WfdRow("ZQWfdGetDebugMode", StubOf(zqwfdgetdebugmode_21));
const CallRow kSetDebugMode = WfdRow("ZQWfdSetDebugMode", StubOf(zqwfdsetdebugmode_21));
const CallRow kGetFilterQual = WfdRow("ZQWfdGetFilterQual", StubOf(zqwfdgetfilterqual_21));
const CallRow kSetQualifierResult =
    WfdRow("ZQWfdSetQualifierResult", StubOf(zqwfdsetqualifierresult_21));
const CallRow kTerminateAPI = WfdRow("ZQWfdTerminateAPI", StubOf(zqwfdterminateapi_21));
const CallRow kGetKeywordValue = WfdRow("ZQWfdGetKeywordValue", StubOf(zqwfdgetkeywordvalue_21));
const CallRow kGetUserContext = WfdRow("ZQWfdGetUserContext", StubOf(zqwfdgetusercontext_21));
const CallRow kSetBreakpoint = WfdRow("ZQWfdSetBreakpoint", StubOf(zqwfdsetbreakpoint_21));
const CallRow kClearBreakpoint = WfdRow("ZQWfdClearBreakpoint", StubOf(zqwfdclearbreakpoint_21));
const CallRow kListBreakpoints = WfdRow("ZQWfdListBreakpoints", StubOf(zqwfdlistbreakpoints_21));
const CallRow kClearAllBreakpoints =
    WfdRow("ZQWfdClearAllBreakpoints", StubOf(zqwfdclearallbreakpoints_21));
const CallRow kRunEscalation = WfdRow("ZQRunEscalation", StubOf(zqrunescalation_21));

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

template <typename In, typename Out = ZqStatusOnly12Out,
          bool_t (*Routine)(XDR *, Out *) = xdr_ZqStatusOnly12Out>
struct WfdSteps : zqapi::DefinitionSteps<In, Out, Routine> {
    static constexpr bool kCommandEntry = false;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
};

// The calls that send one number (or boolean) and take nothing back.
template <typename In, auto member>
struct SendNumberSteps : WfdSteps<In> {
    unsigned value;
    void Fill(In *arg) {
        arg->*member = static_cast<std::remove_reference_t<decltype(arg->*member)>>(value);
    }
};

// The calls that send nothing and take nothing back.
using ControlOnlySteps = WfdSteps<ZqControlOnly14In>;

struct ExecuteSteps : WfdSteps<ZqWfdExecute14In, ZqWfdExecute14Out, xdr_ZqWfdExecute14Out> {
    unsigned mode, *result, *extra1, *extra2;
    void Fill(ZqWfdExecute14In *arg) { arg->mode = mode; }
    int Move(ZqWfdExecute14Out *out, ZQControlStruct *, ZQStatusList *) {
        if (result) *result = out->result;
        if (extra1) *extra1 = out->extraInfo1;
        if (extra2) *extra2 = out->extraInfo2;
        return 0;
    }
};

template <typename T>
T *Take(T **from) {
    T *taken = *from;
    *from = nullptr;
    return taken;
}

struct GetCurrentLocationSteps : WfdSteps<ZqWfdGetCurrentLocation14In, ZqWfdGetCurrentLocation14Out,
                                          xdr_ZqWfdGetCurrentLocation14Out> {
    unsigned howFarBack;
    ZQWfdCurrentLocation *location;
    void Fill(ZqWfdGetCurrentLocation14In *arg) { arg->stackDepth = howFarBack; }
    int Move(ZqWfdGetCurrentLocation14Out *out, ZQControlStruct *, ZQStatusList *) {
        if (location == nullptr) return 0;
        location->ApiCall = Take(&out->apiCall);
        location->SchemaName = Take(&out->schemaName);
        location->Filter = Take(&out->filter);
        location->ActionStr = Take(&out->actionStr);
        zqpairs::Move(&location->Entrys, &out->entrys);
        location->Stage = out->stage;
        location->ElsePath = out->elsePath;
        location->ActionNo = out->actionNo;
        location->ActionDeferred = out->actionDeferred;
        return 0;
    }
};

int FieldValuesOut(ZQFieldValueList *to, ZqFieldValueList *from, ZQStatusList *status) {
    if (to == nullptr) return 0;
    bool ok = zqapi::FieldValuesToCaller(from);
    zqpairs::Move(to, from);
    return ok ? 0 : NoMemory(status);
}

struct GetFieldValuesSteps
    : WfdSteps<ZqWfdGetFieldValues14In, ZqWfdGetFieldValues14Out, xdr_ZqWfdGetFieldValues14Out> {
    unsigned howFarBack;
    ZQFieldValueList *tr, *db;
    void Fill(ZqWfdGetFieldValues14In *arg) { arg->stackDepth = howFarBack; }
    int Move(ZqWfdGetFieldValues14Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = FieldValuesOut(tr, &out->trFieldList, status);
        int rc2 = FieldValuesOut(db, &out->dbFieldList, status);
        return rc > rc2 ? rc : rc2;
    }
};

struct SetFieldValuesSteps : WfdSteps<ZqWfdSetFieldValues14In> {
    ZQFieldValueList *tr, *db;
    zqapi::FieldValueCopy trCopy, dbCopy;
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        int rc = trCopy.Load(tr, 0, 21, status);
        if (rc < ZQ_RETURN_ERROR) rc = dbCopy.Load(db, 0, 21, status);
        return rc;
    }
    void Fill(ZqWfdSetFieldValues14In *arg) {
        arg->trFieldList = trCopy.Wire();
        arg->dbFieldList = dbCopy.Wire();
    }
};

struct GetDebugModeSteps
    : WfdSteps<ZqControlOnly14In, ZqWfdGetDebugMode14Out, xdr_ZqWfdGetDebugMode14Out> {
    unsigned *mode;
    int Move(ZqWfdGetDebugMode14Out *out, ZQControlStruct *, ZQStatusList *) {
        if (mode) *mode = out->mode;
        return 0;
    }
};

struct GetFilterQualSteps
    : WfdSteps<ZqControlOnly14In, ZqWfdGetFilterQual14Out, xdr_ZqWfdGetFilterQual14Out> {
    ZQQualifierStruct *qualifier;
    int Move(ZqWfdGetFilterQual14Out *out, ZQControlStruct *, ZQStatusList *) {
        if (qualifier) zqpairs::Move(qualifier, &out->outputQualifier);
        return 0;
    }
};

struct GetKeywordValueSteps
    : WfdSteps<ZqWfdGetKeywordValue14In, ZqWfdGetKeywordValue14Out, xdr_ZqWfdGetKeywordValue14Out> {
    unsigned keywordId;
    ZQValueStruct *value;
    void Fill(ZqWfdGetKeywordValue14In *arg) { arg->keywordId = keywordId; }
    int Move(ZqWfdGetKeywordValue14Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (value == nullptr) return 0;
        bool ok = zqapi::ValuesToCaller(&out->value, 1, sizeof out->value);
        zqpairs::Move(value, &out->value);
        return ok ? 0 : NoMemory(status);
    }
};

}  // namespace

// The user context of the answer into the caller's record (doWorkflowFTS left as it was); a
// missing source clears the record.
extern "C" void FillWfdUserContext(ZQWfdUserContext *to, ZqWfdUserContext *from) {
    if (to == nullptr) return;
    if (from == nullptr) {
        memset(to, 0, sizeof *to);
        return;
    }
    zqapi::CopyName(to->user, from->user);
    to->notifyMech = from->notifyMech;
    zqpairs::Move(&to->groupList, &from->groupList);
    to->adminFlag = from->adminFlag;
    to->subadminFlag = from->subadminFlag;
}

namespace {

struct GetUserContextSteps
    : WfdSteps<ZqWfdGetUserContext14In, ZqWfdGetUserContext14Out, xdr_ZqWfdGetUserContext14Out> {
    unsigned mask;
    ZQWfdUserContext *userInfo;
    void Fill(ZqWfdGetUserContext14In *arg) { arg->mask = mask; }
    int Move(ZqWfdGetUserContext14Out *out, ZQControlStruct *, ZQStatusList *) {
        FillWfdUserContext(userInfo, &out->userInfo);
        return 0;
    }
};

struct SetBreakpointSteps : WfdSteps<ZqWfdSetBreakpoint14In> {
    ZQWfdRmtBreakpoint *bp;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && bp == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
        return rc;
    }
    void Fill(ZqWfdSetBreakpoint14In *arg) {
        ZqWfdBreakpoint &w = arg->bp;
        w.id = bp->id;
        w.disable = bp->disable;
        w.passcount = bp->passcount;
        if (bp->bpQualifier) w.bpQualifier = zqpairs::Lend(bp->bpQualifier);
        w.filter = zqapi::TextOrEmpty(bp->filter);
        w.schema = zqapi::TextOrEmpty(bp->schema);
        w.stage = bp->stage;
        w.actioNo = bp->actioNo;
        w.elsePath = bp->elsePath;
    }
};

struct ListBreakpointsSteps
    : WfdSteps<ZqControlOnly14In, ZqWfdListBreakpoints14Out, xdr_ZqWfdListBreakpoints14Out> {
    ZQWfdRmtBreakpointList *list;
    int Move(ZqWfdListBreakpoints14Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (list == nullptr) return 0;
        list->numItems = 0;
        list->bpList = nullptr;
        u_int n = out->bpList.ZqWfdBreakpointList_len;
        ZqWfdBreakpoint *from = out->bpList.ZqWfdBreakpointList_val;
        if (n == 0 || from == nullptr) return 0;
        auto *to = static_cast<ZQWfdRmtBreakpoint *>(ZqRecordCalloc(n, sizeof(ZQWfdRmtBreakpoint)));
        if (to == nullptr) return NoMemory(status);
        ZQWfdRmtBreakpointList built = {n, to};
        for (u_int i = 0; i < n; ++i) {
            to[i].bpQualifier =
                static_cast<ZQQualifierStruct *>(ZqRecordCalloc(1, sizeof(ZQQualifierStruct)));
            if (to[i].bpQualifier == nullptr) {
                FreeZQWfdRmtBreakpointList(&built, FALSE);
                return NoMemory(status);
            }
            zqpairs::Move(to[i].bpQualifier, &from[i].bpQualifier);
            to[i].id = from[i].id;
            to[i].disable = from[i].disable;
            to[i].passcount = from[i].passcount;
            to[i].filter = Take(&from[i].filter);
            to[i].schema = Take(&from[i].schema);
            to[i].stage = from[i].stage;
            to[i].actioNo = from[i].actioNo;
            to[i].elsePath = from[i].elsePath;
        }
        *list = built;
        return 0;
    }
};

struct RunEscalationSteps : WfdSteps<ZqRunEscalation14In> {
    char *name;
    void Fill(ZqRunEscalation14In *arg) { arg->escalationName = zqapi::TextOrEmpty(name); }
};

template <typename Steps>
int Run(const CallRow &row, ZQControlStruct *control, ZQStatusList *status, Steps &steps) {
    return zqapi::RunCall(row, control, status, steps);
}

template <typename In, auto member>
int SendNumber(const CallRow &row, ZQControlStruct *control, unsigned value, ZQStatusList *status) {
    SendNumberSteps<In, member> steps;
    steps.value = value;
    return Run(row, control, status, steps);
}

}  // namespace

extern "C" {

int ZQWfdExecute(ZQControlStruct *control, unsigned int mode, unsigned int *result,
                 unsigned int *extraInfo1, unsigned int *extraInfo2, ZQStatusList *status) {
    ExecuteSteps steps;
    steps.mode = mode;
    steps.result = result;
    steps.extra1 = extraInfo1;
    steps.extra2 = extraInfo2;
    return Run(kExecute, control, status, steps);
}

int ZQWfdGetCurrentLocation(ZQControlStruct *control, unsigned int howFarBack,
                            ZQWfdCurrentLocation *location, ZQStatusList *status) {
    GetCurrentLocationSteps steps;
    steps.howFarBack = howFarBack;
    steps.location = location;
    return Run(kGetCurrentLocation, control, status, steps);
}

int ZQWfdGetFieldValues(ZQControlStruct *control, unsigned int howFarBack,
                        ZQFieldValueList *trFieldList, ZQFieldValueList *dbFieldList,
                        ZQStatusList *status) {
    GetFieldValuesSteps steps;
    steps.howFarBack = howFarBack;
    steps.tr = trFieldList;
    steps.db = dbFieldList;
    return Run(kGetFieldValues, control, status, steps);
}

int ZQWfdSetFieldValues(ZQControlStruct *control, ZQFieldValueList *trFieldList,
                        ZQFieldValueList *dbFieldList, ZQStatusList *status) {
    SetFieldValuesSteps steps;
    steps.tr = trFieldList;
    steps.db = dbFieldList;
    return Run(kSetFieldValues, control, status, steps);
}

int ZQWfdGetDebugMode(ZQControlStruct *control, unsigned int *mode, ZQStatusList *status) {
    GetDebugModeSteps steps;
    steps.mode = mode;
    return Run(kGetDebugMode, control, status, steps);
}

int ZQWfdSetDebugMode(ZQControlStruct *control, unsigned int mode, ZQStatusList *status) {
    return SendNumber<ZqWfdSetDebugMode14In, &ZqWfdSetDebugMode14In::mode>(kSetDebugMode, control,
                                                                           mode, status);
}

int ZQWfdGetFilterQual(ZQControlStruct *control, ZQQualifierStruct *filterQual,
                       ZQStatusList *status) {
    GetFilterQualSteps steps;
    steps.qualifier = filterQual;
    return Run(kGetFilterQual, control, status, steps);
}

int ZQWfdSetQualifierResult(ZQControlStruct *control, ZQBoolean result, ZQStatusList *status) {
    return SendNumber<ZqWfdSetQualifierResult14In, &ZqWfdSetQualifierResult14In::qualifierResult>(
        kSetQualifierResult, control, result, status);
}

int ZQWfdTerminateAPI(ZQControlStruct *control, unsigned int errorCode, ZQStatusList *status) {
    return SendNumber<ZqWfdTerminateAPI14In, &ZqWfdTerminateAPI14In::errorCode>(
        kTerminateAPI, control, errorCode, status);
}

int ZQWfdGetKeywordValue(ZQControlStruct *control, unsigned int keywordId, ZQValueStruct *value,
                         ZQStatusList *status) {
    GetKeywordValueSteps steps;
    steps.keywordId = keywordId;
    steps.value = value;
    return Run(kGetKeywordValue, control, status, steps);
}

int ZQWfdGetUserContext(ZQControlStruct *control, unsigned int mask, ZQWfdUserContext *userInfo,
                        ZQStatusList *status) {
    GetUserContextSteps steps;
    steps.mask = mask;
    steps.userInfo = userInfo;
    return Run(kGetUserContext, control, status, steps);
}

int ZQWfdSetBreakpoint(ZQControlStruct *control, ZQWfdRmtBreakpoint *inBp, ZQStatusList *status) {
    SetBreakpointSteps steps;
    steps.bp = inBp;
    return Run(kSetBreakpoint, control, status, steps);
}

int ZQWfdClearBreakpoint(ZQControlStruct *control, unsigned int bpId, ZQStatusList *status) {
    return SendNumber<ZqWfdClearBreakpoint14In, &ZqWfdClearBreakpoint14In::breakpointId>(
        kClearBreakpoint, control, bpId, status);
}

int ZQWfdListBreakpoints(ZQControlStruct *control, ZQWfdRmtBreakpointList *bpList,
                         ZQStatusList *status) {
    ListBreakpointsSteps steps;
    steps.list = bpList;
    return Run(kListBreakpoints, control, status, steps);
}

int ZQWfdClearAllBreakpoints(ZQControlStruct *control, ZQStatusList *status) {
    ControlOnlySteps steps;
    return Run(kClearAllBreakpoints, control, status, steps);
}

int ZQRunEscalation(ZQControlStruct *control, char *escalationName, ZQStatusList *status) {
    RunEscalationSteps steps;
    steps.name = escalationName;
    return Run(kRunEscalation, control, status, steps);
}

}  // extern "C"
