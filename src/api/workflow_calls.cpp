// The filter, escalation and active-link calls: each kind is its records, its call rows, its
// attribute table and its own checks; the steps are the family's (api/workflow_family.h). Active
// links carry their report files around set and create.
#include <iterator>

#include "api/query_server_ops.h"
#include "api/workflow_kinds.h"
#include "query/query.h"
#include "query/report_files.h"

namespace zqapi::wf {

namespace {

// ---- checks shared by the three kinds ----
constexpr unsigned kMaxOrder = 1000;
constexpr unsigned kOpSetLimit = 128;
constexpr unsigned kExecuteMaskLimit = 0x20000000;

int Fail(ZQStatusList *status, int message, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, message, text);
}

template <typename T>
const T *As(const void *value) {
    return static_cast<const T *>(value);
}

// A given connection must list forms; its list is checked when it names any.
int CheckConnect(const void *value, bool create, ZQStatusList *status) {
    auto *c = As<ZQWorkflowConnectStruct>(value);
    if (c == nullptr || (!create && c->type == 0)) return 0;
    if (c->type != ZQ_WORKFLOW_CONNECT_SCHEMA_LIST)
        return Fail(status, ZQ_ERROR_BAD_WORKFLOW_CONNECT);
    if (c->u.schemaList && c->u.schemaList->numItems > 0)
        return ValidateZQNameList(c->u.schemaList, create ? FALSE : TRUE, status);
    return 0;
}

int CheckOrder(const void *value, ZQStatusList *status) {
    return value && *As<unsigned>(value) > kMaxOrder ? Fail(status, ZQ_ERROR_BAD_EXECUTION_ORDER)
                                                     : 0;
}

int CheckEnable(const void *value, ZQStatusList *status) {
    return value && *As<unsigned>(value) > 1 ? Fail(status, ZQ_ERROR_BAD_ENABLE) : 0;
}

int CheckQualifier(const void *value, ZQStatusList *status) {
    return value ? ValidateZQQualifierStruct(
                       const_cast<ZQQualifierStruct *>(As<ZQQualifierStruct>(value)), TRUE, status)
                 : 0;
}

int CheckHandlerName(const void *value, ZQStatusList *status) {
    auto *name = As<char>(value);
    return name && strlen(name) > ZQ_MAX_NAME_SIZE
               ? Fail(status, ZQ_ERROR_ERROR_HANDLER_TOO_LONG, name)
               : 0;
}

// Filter and escalation action lists: a creation needs one; an else list only when it has items.
const ZQFilterActionList kNoFilterActions = {0, nullptr};
int CheckFilterActions(const void **actions, const void **elses, bool escalation, bool create,
                       ZQStatusList *status) {
    int rc = 0;
    if (create || *actions)
        rc = ValidateZQFilterActionList(
            const_cast<ZQFilterActionList *>(As<ZQFilterActionList>(*actions)), escalation, FALSE,
            status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    auto *e = As<ZQFilterActionList>(*elses);
    if (e == nullptr || e->numItems == 0) {
        if (create) *elses = &kNoFilterActions;
        return rc;
    }
    return ValidateZQFilterActionList(const_cast<ZQFilterActionList *>(e), escalation, TRUE,
                                      status);
}

// The error handler of a new filter or active link must be named when it is switched on; told
// after the call is recorded, as the server would.
int CheckHandlerOn(const void *options, const void *name, ZQStatusList *status) {
    bool on = options && (*As<unsigned>(options) & 0x1) != 0;
    auto *n = As<char>(name);
    return on && (n == nullptr || n[0] == '\0') ? Fail(status, ZQ_ERROR_NO_ERROR_HANDLER) : 0;
}

}  // namespace

// ---- filters ----
int Filter::Check(const void **in, bool create, ZQStatusList *status) {
    int rc = CheckOrder(in[kOrder], status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckConnect(in[kConnect], create, status);
    if (rc < ZQ_RETURN_ERROR && in[kOpSet] && *As<unsigned>(in[kOpSet]) >= kOpSetLimit)
        rc = Fail(status, ZQ_ERROR_BAD_OPERATION_MASK);
    if (rc < ZQ_RETURN_ERROR) rc = CheckEnable(in[kEnable], status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckQualifier(in[kQuery], status);
    if (rc < ZQ_RETURN_ERROR)
        rc = CheckFilterActions(&in[kActions], &in[kElse], false, create, status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckHandlerName(in[kHandlerName], status);
    return rc;
}

int Filter::Work::Before(ZQControlStruct *, const void *const *in, bool create,
                         ZQStatusList *status) {
    return create ? CheckHandlerOn(in[kHandlerOptions], in[kHandlerName], status) : 0;
}

// ---- escalations ----
int Escalation::Check(const void **in, bool create, ZQStatusList *status) {
    auto *time = As<ZQEscalationTmStruct>(in[kTime]);
    int rc = 0;
    if ((create && time == nullptr) || ValidateEscalationTm(time) != 0)
        rc = Fail(status, ZQ_ERROR_BAD_ESCALATION_INTERVAL);
    if (rc < ZQ_RETURN_ERROR) rc = CheckConnect(in[kConnect], create, status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckEnable(in[kEnable], status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckQualifier(in[kQuery], status);
    if (rc < ZQ_RETURN_ERROR)
        rc = CheckFilterActions(&in[kActions], &in[kElse], true, create, status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
    return rc;
}

// ---- active links ----
int ActiveLink::Check(const void **in, bool create, ZQStatusList *status) {
    int rc = CheckOrder(in[kOrder], status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckConnect(in[kConnect], create, status);
    auto *groups = As<ZQInternalIdList>(in[kGroups]);
    if (rc < ZQ_RETURN_ERROR &&
        ((create && groups == nullptr) || (groups && groups->numItems == 0)))
        rc = ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_EMPTY_GROUP_LIST, "");
    if (rc < ZQ_RETURN_ERROR && in[kExecuteMask] &&
        *As<unsigned>(in[kExecuteMask]) >= kExecuteMaskLimit)
        rc = Fail(status, ZQ_ERROR_BAD_EXECUTE_MASK);
    if (rc < ZQ_RETURN_ERROR) rc = CheckEnable(in[kEnable], status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckQualifier(in[kQuery], status);
    auto *actions = As<ZQActiveLinkActionList>(in[kActions]);
    if (rc < ZQ_RETURN_ERROR && create && (actions == nullptr || actions->numItems == 0))
        rc = Fail(status, ZQ_ERROR_EMPTY_LINK_ACTIONS);
    if (rc < ZQ_RETURN_ERROR && actions)
        rc = ValidateZQActiveLinkActionList(const_cast<ZQActiveLinkActionList *>(actions), status);
    auto *elses = As<ZQActiveLinkActionList>(in[kElse]);
    if (rc < ZQ_RETURN_ERROR && elses && elses->numItems > 0)
        rc = ValidateZQActiveLinkActionList(const_cast<ZQActiveLinkActionList *>(elses), status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
    if (rc < ZQ_RETURN_ERROR) rc = CheckHandlerName(in[kHandlerName], status);
    return rc;
}

// The report files: the action texts are rewritten for the server before the request, the files
// sent (or removed) after a stored change, and the caller's texts restored in every case.
int ActiveLink::Work::Before(ZQControlStruct *c, const void *const *in, bool create,
                             ZQStatusList *s) {
    control = c;
    status = s;
    if (create) {
        int rc = CheckHandlerOn(in[kHandlerOptions], in[kHandlerName], s);
        if (rc >= ZQ_RETURN_ERROR) return rc;
    }
    auto *actions = const_cast<ZQActiveLinkActionList *>(As<ZQActiveLinkActionList>(in[kActions]));
    auto *elses = const_cast<ZQActiveLinkActionList *>(As<ZQActiveLinkActionList>(in[kElse]));
    if (!create && actions == nullptr && elses == nullptr) return 0;
    zqapi::QueryServerCalls();  // report files reach the server through the calls' table
    int rc = ZQPreprocessInActiveLink(actions, elses, &subs, s);
    return rc >= ZQ_RETURN_ERROR ? rc : 0;
}

void ActiveLink::Work::After(ZQControlStruct *c, const Key &key, bool stored, ZQStatusList *s) {
    if (subs == nullptr) return;
    ZQPostprocessInActiveLink(c, key.name, subs, stored ? TRUE : FALSE, s);
    subs = nullptr;
}

void ActiveLink::Work::Restore() {
    if (subs == nullptr) return;
    ZQStatusList scratch = {0, nullptr};
    ZQPostprocessInActiveLink(control, "", subs, FALSE, &scratch);
    FreeZQStatusList(&scratch, FALSE);
    subs = nullptr;
}

ActiveLink::Work::~Work() {
    Restore();
}

// ---- names of the objects attached to a form ----
const ListRow kListFilter = {
    {"ZQGetListFilter", StubOf(zqgetlistfilter_21), kFast, Wait::Normal, kRead}, "Filter List:"};
const ListRow kListEscalation = {
    {"ZQGetListEscalation", StubOf(zqgetlistescalation_21), kFast, Wait::Normal, kRead},
    "Escalation List:"};
const ListRow kListActiveLink = {
    {"ZQGetListActiveLink", StubOf(zqgetlistactivelink_21), kFast, Wait::Normal, kRead},
    "Active Link List:"};

namespace {

struct ListByFormSteps : CallSteps<ZqGetListByNameAndProps17In, ZqGetListOfNames12Out> {
    const ListRow *row;
    const char *schema;
    ZQTimestamp changedSince;
    ZQPropList *objPropList;
    zqapi::PropListOut sent;
    ZQNameList *nameList;
    void ClearOutputs() {
        if (nameList) nameList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlNameGetList(control, schema, nameList == nullptr, status);
    }
    void Record() {
        const void *items[] = {nullptr, schema, &changedSince};
        Log(row->row.name, items);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return sent.Load(objPropList, status); }
    void Fill(ZqGetListByNameAndProps17In *arg) {
        arg->name = const_cast<char *>(schema ? schema : "");
        arg->changedSince = changedSince;
        arg->objPropList = sent.Wire();
        arg->mask = 0;
    }
    int Move(ZqGetListOfNames12Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = NamesToCaller(&out->nameList, nameList);
        if (rc != 0) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        return 0;
    }
    void Print() { ZQAPIPrintResZQNameList(row->label, "   ", nameList); }
};

}  // namespace

int ListByForm(const ListRow &row, ZQControlStruct *control, const char *schema,
               ZQTimestamp changedSince, ZQPropList *objPropList, ZQNameList *nameList,
               ZQStatusList *status) {
    ListByFormSteps call;
    call.row = &row;
    call.schema = schema;
    call.changedSince = changedSince;
    call.objPropList = objPropList;
    call.nameList = nameList;
    return RunCall(row.row, control, status, call);
}

}  // namespace zqapi::wf

using zqapi::wf::ActiveLink;
using zqapi::wf::Escalation;
using zqapi::wf::Filter;
using zqapi::wf::Key;

extern "C" {

// ---- filters ----
int ZQGetFilter(ZQControlStruct *control, char *name, unsigned int *order,
                ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet, unsigned int *enable,
                ZQQualifierStruct *query, ZQFilterActionList *actionList,
                ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                ZQPropList *objPropList, unsigned int *errorFilterOptions,
                ZQNameType errorFilterName, ZQStatusList *status) {
    void *out[] = {
        order,       workflowConnect,    opSet,          enable, query,       actionList,
        elseList,    helpText,           timestamp,      owner,  lastChanged, changeDiary,
        objPropList, errorFilterOptions, errorFilterName};
    static_assert(std::size(out) == Filter::kCount);
    if (errorFilterOptions) *errorFilterOptions = 0;  // cleared whatever the outcome
    return zqapi::wf::Get<Filter>(control, Key{name, 0}, out, status);
}

int ZQSetFilter(ZQControlStruct *control, char *name, char *newName, unsigned int *order,
                ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet, unsigned int *enable,
                ZQQualifierStruct *query, ZQFilterActionList *actionList,
                ZQFilterActionList *elseList, char *helpText, char *owner, char *changeDiary,
                ZQPropList *objPropList, unsigned int *errorFilterOptions, char *errorFilterName,
                char *objectModificationLogLabel, ZQStatusList *status) {
    const void *in[] = {
        order,       workflowConnect,    opSet,          enable, query,   actionList,
        elseList,    helpText,           nullptr,        owner,  nullptr, changeDiary,
        objPropList, errorFilterOptions, errorFilterName};
    static_assert(std::size(in) == Filter::kCount);
    return zqapi::wf::Set<Filter>(control, Key{name, 0}, newName, in, objectModificationLogLabel,
                                  status);
}

int ZQCreateFilter(ZQControlStruct *control, char *name, unsigned int order,
                   ZQWorkflowConnectStruct *workflowConnect, unsigned int opSet,
                   unsigned int enable, ZQQualifierStruct *query, ZQFilterActionList *actionList,
                   ZQFilterActionList *elseList, char *helpText, char *owner, char *changeDiary,
                   ZQPropList *objPropList, unsigned int errorFilterOptions, char *errorFilterName,
                   char *objectModificationLogLabel, ZQStatusList *status) {
    const void *in[] = {&order,         workflowConnect,
                        &opSet,         &enable,
                        query,          actionList,
                        elseList,       helpText,
                        nullptr,        owner,
                        nullptr,        changeDiary,
                        objPropList,    &errorFilterOptions,
                        errorFilterName};
    static_assert(std::size(in) == Filter::kCount);
    return zqapi::wf::Create<Filter>(control, Key{name, 0}, nullptr, in, objectModificationLogLabel,
                                     status);
}

int ZQDeleteFilter(ZQControlStruct *control, char *name, unsigned int deleteOption,
                   char *objectModificationLogLabel, ZQStatusList *status) {
    return zqapi::wf::Delete<Filter>(control, Key{name, 0}, deleteOption,
                                     objectModificationLogLabel, status);
}

int ZQGetListFilter(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                    ZQPropList *objPropList, ZQNameList *nameList, ZQStatusList *status) {
    return zqapi::wf::ListByForm(zqapi::wf::kListFilter, control, schema, changedSince, objPropList,
                                 nameList, status);
}

int ZQGetMultipleFilters(ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
                         ZQBooleanList *existList, ZQNameList *filterNameList,
                         ZQUnsignedIntList *orderList, ZQWorkflowConnectList *workflowConnectList,
                         ZQUnsignedIntList *opSetList, ZQUnsignedIntList *enableList,
                         ZQQualifierList *queryList, ZQFilterActionListList *actionListList,
                         ZQFilterActionListList *elseListList, ZQTextStringList *helpTextList,
                         ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
                         ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
                         ZQPropListList *objPropListList, ZQUnsignedIntList *errorFilterOptionsList,
                         ZQNameList *errorFilterNameList, ZQStatusList *status) {
    void *lists[] = {orderList,          workflowConnectList,
                     opSetList,          enableList,
                     queryList,          actionListList,
                     elseListList,       helpTextList,
                     timestampList,      ownerList,
                     lastChangedList,    changeDiaryList,
                     objPropListList,    errorFilterOptionsList,
                     errorFilterNameList};
    static_assert(std::size(lists) == Filter::kCount);
    return zqapi::wf::GetMultiple<Filter>(control, {changedSince, nameList, "ZQGetMultipleFilters"},
                                          {existList, filterNameList, nullptr, lists}, status);
}

// ---- escalations ----
int ZQGetEscalation(ZQControlStruct *control, char *name, ZQEscalationTmStruct *escalationTm,
                    ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                    ZQQualifierStruct *query, ZQFilterActionList *actionList,
                    ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                    ZQPropList *objPropList, ZQStatusList *status) {
    void *out[] = {escalationTm, workflowConnect, enable, query,       actionList,  elseList,
                   helpText,     timestamp,       owner,  lastChanged, changeDiary, objPropList};
    static_assert(std::size(out) == Escalation::kCount);
    return zqapi::wf::Get<Escalation>(control, Key{name, 0}, out, status);
}

int ZQSetEscalation(ZQControlStruct *control, char *name, char *newName,
                    ZQEscalationTmStruct *escalationTm, ZQWorkflowConnectStruct *workflowConnect,
                    unsigned int *enable, ZQQualifierStruct *query, ZQFilterActionList *actionList,
                    ZQFilterActionList *elseList, char *helpText, char *owner, char *changeDiary,
                    ZQPropList *objPropList, char *objectModificationLogLabel,
                    ZQStatusList *status) {
    const void *in[] = {escalationTm, workflowConnect, enable, query,   actionList,  elseList,
                        helpText,     nullptr,         owner,  nullptr, changeDiary, objPropList};
    static_assert(std::size(in) == Escalation::kCount);
    return zqapi::wf::Set<Escalation>(control, Key{name, 0}, newName, in,
                                      objectModificationLogLabel, status);
}

int ZQCreateEscalation(ZQControlStruct *control, char *name, ZQEscalationTmStruct *escalationTm,
                       ZQWorkflowConnectStruct *workflowConnect, unsigned int enable,
                       ZQQualifierStruct *query, ZQFilterActionList *actionList,
                       ZQFilterActionList *elseList, char *helpText, char *owner, char *changeDiary,
                       ZQPropList *objPropList, char *objectModificationLogLabel,
                       ZQStatusList *status) {
    const void *in[] = {escalationTm, workflowConnect, &enable, query,   actionList,  elseList,
                        helpText,     nullptr,         owner,   nullptr, changeDiary, objPropList};
    static_assert(std::size(in) == Escalation::kCount);
    return zqapi::wf::Create<Escalation>(control, Key{name, 0}, nullptr, in,
                                         objectModificationLogLabel, status);
}

int ZQDeleteEscalation(ZQControlStruct *control, char *name, unsigned int deleteOption,
                       char *objectModificationLogLabel, ZQStatusList *status) {
    return zqapi::wf::Delete<Escalation>(control, Key{name, 0}, deleteOption,
                                         objectModificationLogLabel, status);
}

int ZQGetListEscalation(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                        ZQPropList *objPropList, ZQNameList *nameList, ZQStatusList *status) {
    return zqapi::wf::ListByForm(zqapi::wf::kListEscalation, control, schema, changedSince,
                                 objPropList, nameList, status);
}

int ZQGetMultipleEscalations(ZQControlStruct *control, ZQTimestamp changedSince,
                             ZQNameList *nameList, ZQBooleanList *existList,
                             ZQNameList *esclNameList, ZQEscalationTmList *esclTmList,
                             ZQWorkflowConnectList *workflowConnectList,
                             ZQUnsignedIntList *enableList, ZQQualifierList *queryList,
                             ZQFilterActionListList *actionListList,
                             ZQFilterActionListList *elseListList, ZQTextStringList *helpTextList,
                             ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
                             ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
                             ZQPropListList *objPropListList, ZQStatusList *status) {
    void *lists[] = {esclTmList,     workflowConnectList, enableList,      queryList,
                     actionListList, elseListList,        helpTextList,    timestampList,
                     ownerList,      lastChangedList,     changeDiaryList, objPropListList};
    static_assert(std::size(lists) == Escalation::kCount);
    return zqapi::wf::GetMultiple<Escalation>(control,
                                              {changedSince, nameList, "ZQGetMultipleEscalations"},
                                              {existList, esclNameList, nullptr, lists}, status);
}

// ---- active links ----
int ZQGetActiveLink(ZQControlStruct *control, char *name, unsigned int *order,
                    ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *assignedGroupList,
                    ZQInternalIdList *groupList, unsigned int *executeMask,
                    ZQInternalId *controlField, ZQInternalId *focusField, unsigned int *enable,
                    ZQQualifierStruct *query, ZQActiveLinkActionList *actionList,
                    ZQActiveLinkActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                    ZQPropList *objPropList, unsigned int *errorActlinkOptions,
                    ZQNameType errorActlinkName, ZQStatusList *status) {
    void *out[] = {order,           workflowConnect, assignedGroupList,
                   groupList,       executeMask,     controlField,
                   focusField,      enable,          query,
                   actionList,      elseList,        helpText,
                   timestamp,       owner,           lastChanged,
                   changeDiary,     objPropList,     errorActlinkOptions,
                   errorActlinkName};
    static_assert(std::size(out) == ActiveLink::kCount);
    return zqapi::wf::Get<ActiveLink>(control, Key{name, 0}, out, status);
}

int ZQSetActiveLink(ZQControlStruct *control, char *name, char *newName, unsigned int *order,
                    ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *groupList,
                    unsigned int *executeMask, ZQInternalId *controlField, ZQInternalId *focusField,
                    unsigned int *enable, ZQQualifierStruct *query,
                    ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                    char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                    unsigned int *errorActlinkOptions, char *errorActlinkName,
                    char *objectModificationLogLabel, ZQStatusList *status) {
    const void *in[] = {
        order,           workflowConnect, nullptr, groupList,   executeMask, controlField,
        focusField,      enable,          query,   actionList,  elseList,    helpText,
        nullptr,         owner,           nullptr, changeDiary, objPropList, errorActlinkOptions,
        errorActlinkName};
    static_assert(std::size(in) == ActiveLink::kCount);
    return zqapi::wf::Set<ActiveLink>(control, Key{name, 0}, newName, in,
                                      objectModificationLogLabel, status);
}

int ZQCreateActiveLink(ZQControlStruct *control, char *name, unsigned int order,
                       ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *groupList,
                       unsigned int executeMask, ZQInternalId *controlField,
                       ZQInternalId *focusField, unsigned int enable, ZQQualifierStruct *query,
                       ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                       char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                       unsigned int errorActlinkOptions, char *errorActlinkName,
                       char *objectModificationLogLabel, ZQStatusList *status) {
    const void *in[] = {
        &order,          workflowConnect, nullptr, groupList,   &executeMask, controlField,
        focusField,      &enable,         query,   actionList,  elseList,     helpText,
        nullptr,         owner,           nullptr, changeDiary, objPropList,  &errorActlinkOptions,
        errorActlinkName};
    static_assert(std::size(in) == ActiveLink::kCount);
    return zqapi::wf::Create<ActiveLink>(control, Key{name, 0}, nullptr, in,
                                         objectModificationLogLabel, status);
}

int ZQDeleteActiveLink(ZQControlStruct *control, char *name, unsigned int deleteOption,
                       char *objectModificationLogLabel, ZQStatusList *status) {
    return zqapi::wf::Delete<ActiveLink>(control, Key{name, 0}, deleteOption,
                                         objectModificationLogLabel, status);
}

int ZQGetListActiveLink(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                        ZQPropList *objPropList, ZQNameList *nameList, ZQStatusList *status) {
    return zqapi::wf::ListByForm(zqapi::wf::kListActiveLink, control, schema, changedSince,
                                 objPropList, nameList, status);
}

int ZQGetMultipleActiveLinks(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQBooleanList *existList, ZQNameList *actLinkNameList, ZQUnsignedIntList *orderList,
    ZQWorkflowConnectList *workflowConnectList, ZQInternalIdListList *assignedGroupListList,
    ZQInternalIdListList *groupListList, ZQUnsignedIntList *executeMaskList,
    ZQInternalIdList *controlFieldList, ZQInternalIdList *focusFieldList,
    ZQUnsignedIntList *enableList, ZQQualifierList *queryList,
    ZQActiveLinkActionListList *actionListList, ZQActiveLinkActionListList *elseListList,
    ZQTextStringList *helpTextList, ZQTimestampList *timestampList, ZQAccessNameList *ownersList,
    ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
    ZQPropListList *objPropListList, ZQUnsignedIntList *errorActlinkOptionsList,
    ZQNameList *errorActlinkNameList, ZQStatusList *status) {
    void *lists[] = {orderList,           workflowConnectList, assignedGroupListList,
                     groupListList,       executeMaskList,     controlFieldList,
                     focusFieldList,      enableList,          queryList,
                     actionListList,      elseListList,        helpTextList,
                     timestampList,       ownersList,          lastChangedList,
                     changeDiaryList,     objPropListList,     errorActlinkOptionsList,
                     errorActlinkNameList};
    static_assert(std::size(lists) == ActiveLink::kCount);
    return zqapi::wf::GetMultiple<ActiveLink>(control,
                                              {changedSince, nameList, "ZQGetMultipleActiveLinks"},
                                              {existList, actLinkNameList, nullptr, lists}, status);
}

}  // extern "C"
