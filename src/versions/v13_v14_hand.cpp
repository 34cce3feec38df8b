// Active-link actions between the forms of versions 10 and 13 (the service action), field
// limits between 12 and 14 (character and display limits grew) with the field calls that embed
// them, and audit information between 12 and 14 (the audit mask). Converted records are deep
// copies owned by the destination; the other members of a call record are shared with the
// source, which is never changed.
#include <string.h>

#include "status/status.h"
#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// The form-12 encoding reads a form-14 limit list as its own: one element size, and every
// member form 12 has at the same place.
static_assert(sizeof(ZqFieldLimitStruct12) == sizeof(ZqFieldLimitStruct14));
static_assert(sizeof(ZqFieldLimitList12) == sizeof(ZqFieldLimitList14));
static_assert(offsetof(ZqFieldLimitStruct12, ZqFieldLimitStruct12_u) ==
              offsetof(ZqFieldLimitStruct14, ZqFieldLimitStruct14_u));
static_assert(offsetof(ZqCharLimitsStruct8, pattern) == offsetof(ZqCharLimitsStruct14, pattern));
static_assert(offsetof(ZqCharLimitsStruct8, fullTextOptions) ==
              offsetof(ZqCharLimitsStruct14, fullTextOptions));
static_assert(offsetof(ZqDisplayLimits, maxLength) == offsetof(ZqDisplayLimits14, maxLength));

constexpr unsigned kServiceMessage = 96;
const char kServiceNotSupported[] = "Capability not supported by this ZQ System client";
const char kFilterServiceNotSupported[] =
    "Service Action Capability not supported by this ZQ System client";

ZQ_UNION(ZqActiveLinkActionStruct10)
ZQ_UNION(ZqActiveLinkActionStruct13)

// A service action reaches a version-12 server as a message telling it is not supported.
int ServiceAsMessage(ZqActiveLinkActionStruct10 &d) {
    char text[ZQ_MESSAGE_BUFFER];
    ZQGetMessageWithDefault(1, kServiceMessage, kServiceNotSupported, text);
    d.action = 4;
    ZqMessageStruct &m = d.ZqActiveLinkActionStruct10_u.message;
    m.messageType = 1;
    m.messageNum = kServiceMessage;
    m.usePromptingPane = 0;
    return DupString(&m.messageText, text);
}

template <class S, class D>
int Action(const S &s, D &d) {
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.action) {
        case 1:
            rc = CopyZqActiveLinkActionMacroStruct8(&du.macro, &su.macro);
            break;
        case 2:
            rc = CopyZqActiveLinkActionSetFields(&du.setFields, &su.setFields);
            break;
        case 3:
            rc = DupString(&du.process, su.process);
            break;
        case 4:
            rc = CopyZqMessageStruct(&du.message, &su.message);
            break;
        case 5:
            rc = CopyZqFieldCharacteristics10(&du.characteristics, &su.characteristics);
            break;
        case 6:
            rc = CopyZqDDEStruct(&du.dde, &su.dde);
            break;
        case 7:
            rc = CopyZqPushFieldsActionStruct(&du.pushFields, &su.pushFields);
            break;
        case 8:
            rc = CopyZqSQLStruct6(&du.sqlCommand, &su.sqlCommand);
            break;
        case 9:
            rc = CopyZqAutomationStruct6(&du.automation, &su.automation);
            break;
        case 10:
            rc = CopyZqOpenDlgStruct8(&du.openDlg, &su.openDlg);
            break;
        case 12:
            du.closeWnd = su.closeWnd;
            break;
        case 13:
            rc = CopyZqCallGuideStruct10(&du.callGuide, &su.callGuide);
            break;
        case 14:
            du.exitGuide = su.exitGuide;
            break;
        case 15:
            rc = DupString(&du.gotoGuide.label, su.gotoGuide.label);
            break;
        case 16:
            rc = DupString(&du.wait.continueButtonTitle, su.wait.continueButtonTitle);
            break;
        case 17:
            du.gotoAction = su.gotoAction;
            break;
        case 18:
            if constexpr (std::is_same_v<D, ZqActiveLinkActionStruct10>) rc = ServiceAsMessage(d);
            break;
        default:
            break;  // no arm
    }
    if (rc != 0) Release(RoutineOf(&d), &d);
    return rc;
}

int Actions(const ZqActiveLinkActionList13 &s, ZqActiveLinkActionList10 &d) {
    return CopyArray(
        &d.ZqActiveLinkActionList10_len, &d.ZqActiveLinkActionList10_val,
        s.ZqActiveLinkActionList13_len, s.ZqActiveLinkActionList13_val,
        [](auto *n, const auto *e) { return Action(*e, *n); }, Proc(xdr_ZqActiveLinkActionStruct10),
        kNoMemory);
}

int Actions(const ZqActiveLinkActionList10 &s, ZqActiveLinkActionList13 &d) {
    return CopyArray(
        &d.ZqActiveLinkActionList13_len, &d.ZqActiveLinkActionList13_val,
        s.ZqActiveLinkActionList10_len, s.ZqActiveLinkActionList10_val,
        [](auto *n, const auto *e) { return Action(*e, *n); }, Proc(xdr_ZqActiveLinkActionStruct13),
        kNoMemory);
}

// ---- Field limits.

ZQ_UNION(ZqFieldLimitStruct12)
ZQ_UNION(ZqFieldLimitStruct14)

template <class S, class D>
int Limit(const S &s, D &d) {
    d.dataType = s.dataType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc;
    if (!KnownLimitType(s.dataType)) {
        rc = ZQ_CONV_BAD_TAG;
    } else {
        rc = LimitBody(s.dataType, su, du, [](const auto &a, auto &b) {
            b = a;
            return 0;
        });
    }
    if (rc != 0) Release(RoutineOf(&d), &d);
    return rc;
}

template <class S, class D>
int Audit(const S &s, D &d) {
    d.enable = s.enable;
    d.style = s.style;
    CopyText(s.formName, d.formName, sizeof d.formName);
    int rc = CopyZqQualifierStruct8(&d.query, &s.query);
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

// The call records whose only change is the embedded limit: every other member shared, the limit
// converted into the destination's own.
template <class S, class D>
int WithLimit(const S &s, D &d) {
    auto limit = d.limit;  // cleared
    static_assert(offsetof(S, limit) == offsetof(D, limit));
    memcpy(static_cast<void *>(&d), &s, offsetof(S, limit));
    constexpr size_t kAfterS = offsetof(S, limit) + sizeof(s.limit);
    constexpr size_t kAfterD = offsetof(D, limit) + sizeof(d.limit);
    static_assert(sizeof(S) - kAfterS == sizeof(D) - kAfterD);
    memcpy(reinterpret_cast<char *>(&d) + kAfterD, reinterpret_cast<const char *>(&s) + kAfterS,
           sizeof(S) - kAfterS);
    d.limit = limit;
    int rc = Limit(s.limit, d.limit);
    if (rc != 0) memset(static_cast<void *>(&d), 0, sizeof d);
    return rc;
}

int Limits(const ZqFieldLimitList12 &s, ZqFieldLimitList14 &d) {
    return CopyArray(
        &d.ZqFieldLimitList14_len, &d.ZqFieldLimitList14_val, s.ZqFieldLimitList12_len,
        s.ZqFieldLimitList12_val, [](auto *n, const auto *e) { return Limit(*e, *n); },
        Proc(xdr_ZqFieldLimitStruct14), kNoMemory);
}

// Going down the list is shared: its form-14 elements read as form 12.
int Limits(const ZqFieldLimitList14 &s, ZqFieldLimitList12 &d) {
    memcpy(static_cast<void *>(&d), &s, sizeof d);
    return 0;
}

// The call records with a limit list: the same members, the list converted or shared.
template <class S, class D>
int WithLimitList(const S &s, D &d) {
    static_assert(sizeof(S) == sizeof(D) && offsetof(S, limitList) == offsetof(D, limitList));
    memcpy(static_cast<void *>(&d), &s, sizeof d);
    d.limitList = {};
    int rc = Limits(s.limitList, d.limitList);
    if (rc != 0) memset(static_cast<void *>(&d), 0, sizeof d);
    return rc;
}

// ---- Filters and escalations from version 14 down: the records keep one layout, only the
// service actions (12) have no place below 14.

static_assert(sizeof(ZqFilterActionStruct14) == sizeof(ZqFilterActionStruct10));
static_assert(offsetof(ZqFilterActionStruct14, ZqFilterActionStruct14_u) ==
              offsetof(ZqFilterActionStruct10, ZqFilterActionStruct10_u));
static_assert(sizeof(ZqGetFilter14Out) == sizeof(ZqGetFilter13Out));
static_assert(sizeof(ZqGetMultipleFilters14Out) == sizeof(ZqGetMultipleFilters13Out));
static_assert(sizeof(ZqGetEscalation14Out) == sizeof(ZqGetEscalation12Out));
static_assert(sizeof(ZqGetMultipleEscalations14Out) == sizeof(ZqGetMultipleEscalations12Out));

constexpr int kFilterWorkflow = 3;

// The stand-in messages are the only storage the destination's elements own; they stand where
// the source has its service actions (filters keep every position).
void FreeOwned(ZqFilterActionList10 &d, u_int upTo, const ZqFilterActionList14 &s,
               int workflowType) {
    if (workflowType != kFilterWorkflow) return;
    for (u_int i = 0; i < upTo && i < s.ZqFilterActionList14_len; ++i)
        if (s.ZqFilterActionList14_val[i].action == 12)
            ZqRecordFree(
                d.ZqFilterActionList10_val[i].ZqFilterActionStruct10_u.message.messageText);
}

// A new action array for the older form: every action shared but the service actions, which
// become a message the destination owns (filters) or are left out (escalations).
int WithoutService(const ZqFilterActionList14 &s, ZqFilterActionList10 &d, int workflowType) {
    d = {0, nullptr};
    if (s.ZqFilterActionList14_len == 0 || s.ZqFilterActionList14_val == nullptr) return 0;
    auto *array = static_cast<ZqFilterActionStruct10 *>(
        ZqRecordCalloc(s.ZqFilterActionList14_len, sizeof(ZqFilterActionStruct10)));
    if (array == nullptr) return kNoMemory;
    d.ZqFilterActionList10_val = array;
    u_int n = 0;
    for (u_int i = 0; i < s.ZqFilterActionList14_len; ++i) {
        const ZqFilterActionStruct14 &a = s.ZqFilterActionList14_val[i];
        if (a.action != 12) {
            memcpy(static_cast<void *>(&array[n++]), &a, sizeof a);
            continue;
        }
        if (workflowType != kFilterWorkflow) continue;
        char *text = ZqRecordStrdup(kFilterServiceNotSupported);
        if (text == nullptr) {
            FreeOwned(d, n, s, workflowType);
            ZqRecordFree(array);
            d = {0, nullptr};
            return ZQ_CONV_NO_MEMORY;
        }
        array[n].action = 2;
        array[n++].ZqFilterActionStruct10_u.message = {0, 10000, text};
    }
    d.ZqFilterActionList10_len = n;
    return 0;
}

void ReleaseOwned(ZqFilterActionList10 &d, const ZqFilterActionList14 &s, int workflowType) {
    FreeOwned(d, d.ZqFilterActionList10_len, s, workflowType);
    ZqRecordFree(d.ZqFilterActionList10_val);
    d = {0, nullptr};
}

int ListsWithoutService(const ZqFilterActionListList14 &s, ZqFilterActionListList10 &d,
                        int workflowType) {
    d = {0, nullptr};
    if (s.ZqFilterActionListList14_len == 0 || s.ZqFilterActionListList14_val == nullptr) return 0;
    auto *lists = static_cast<ZqFilterActionList10 *>(
        ZqRecordCalloc(s.ZqFilterActionListList14_len, sizeof(ZqFilterActionList10)));
    if (lists == nullptr) return kNoMemory;
    for (u_int i = 0; i < s.ZqFilterActionListList14_len; ++i) {
        int rc = WithoutService(s.ZqFilterActionListList14_val[i], lists[i], workflowType);
        if (rc != 0) {
            for (u_int j = 0; j < i; ++j)
                ReleaseOwned(lists[j], s.ZqFilterActionListList14_val[j], workflowType);
            ZqRecordFree(lists);
            return rc;
        }
    }
    d = {s.ZqFilterActionListList14_len, lists};
    return 0;
}

// The record copied whole (its members shared), then its action and else lists its own.
template <class S, class D>
int WorkflowDown(const S &s, D &d, int workflowType) {
    memcpy(static_cast<void *>(&d), &s, sizeof d);
    d.actionList = {0, nullptr};
    d.elseList = {0, nullptr};
    int rc = WithoutService(s.actionList, d.actionList, workflowType);
    if (rc == 0) rc = WithoutService(s.elseList, d.elseList, workflowType);
    if (rc != 0) {
        ReleaseOwned(d.actionList, s.actionList, workflowType);
        memset(static_cast<void *>(&d), 0, sizeof d);
    }
    return rc;
}

template <class S, class D>
int MultipleWorkflowDown(const S &s, D &d, int workflowType) {
    memcpy(static_cast<void *>(&d), &s, sizeof d);
    d.actionListList = {0, nullptr};
    d.elseListList = {0, nullptr};
    int rc = ListsWithoutService(s.actionListList, d.actionListList, workflowType);
    if (rc == 0) rc = ListsWithoutService(s.elseListList, d.elseListList, workflowType);
    if (rc != 0) {
        for (u_int i = 0; i < d.actionListList.ZqFilterActionListList10_len; ++i)
            ReleaseOwned(d.actionListList.ZqFilterActionListList10_val[i],
                         s.actionListList.ZqFilterActionListList14_val[i], workflowType);
        ZqRecordFree(d.actionListList.ZqFilterActionListList10_val);
        memset(static_cast<void *>(&d), 0, sizeof d);
    }
    return rc;
}

}  // namespace

extern "C" {

// Filters and escalations down from version 14, which no call of the library takes. The source
// stays as it is; the destination shares its members, and owns its action arrays and the
// messages that stand in for service actions.
ZQ_CONVERTER(V14ToV13ZqGetFilterOut, ZqGetFilter14Out, ZqGetFilter13Out,
             WorkflowDown(s, d, kFilterWorkflow))
ZQ_CONVERTER(V14ToV13ZqGetMultipleFiltersOut, ZqGetMultipleFilters14Out, ZqGetMultipleFilters13Out,
             MultipleWorkflowDown(s, d, kFilterWorkflow))
ZQ_CONVERTER(V14ToV12ZqGetEscalationOut, ZqGetEscalation14Out, ZqGetEscalation12Out,
             WorkflowDown(s, d, 7))
ZQ_CONVERTER(V14ToV12ZqGetMultipleEscalationsOut, ZqGetMultipleEscalations14Out,
             ZqGetMultipleEscalations12Out, MultipleWorkflowDown(s, d, 7))

ZQ_CONVERTERS_BOTH_WAYS(V13ToV10ZqActiveLinkActionStruct, V10ToV13ZqActiveLinkActionStruct,
                        ZqActiveLinkActionStruct13, ZqActiveLinkActionStruct10, Action(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V13ToV10ZqActiveLinkActionList, V10ToV13ZqActiveLinkActionList,
                        ZqActiveLinkActionList13, ZqActiveLinkActionList10, Actions(s, d))
ZQ_CONVERTED_LIST(V10ToV13ZqActiveLinkActionListList, ZqActiveLinkActionListList10,
                  ZqActiveLinkActionListList13, Actions, xdr_ZqActiveLinkActionList13)
ZQ_CONVERTED_LIST(V13ToV10ZqActiveLinkActionListList, ZqActiveLinkActionListList13,
                  ZqActiveLinkActionListList10, Actions, xdr_ZqActiveLinkActionList10)

ZQ_CONVERTERS_BOTH_WAYS(V12ToV14ZqFieldLimitStruct, V14ToV12ZqFieldLimitStruct,
                        ZqFieldLimitStruct12, ZqFieldLimitStruct14, Limit(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V12ToV14ZqFieldLimitList, V14ToV12ZqFieldLimitList, ZqFieldLimitList12,
                        ZqFieldLimitList14, Limits(s, d))

ZQ_CONVERTERS_BOTH_WAYS(V12ToV14ZqGetFieldOut, V14ToV12ZqGetFieldOut, ZqGetField12Out,
                        ZqGetField14Out, WithLimit(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V14ToV12ZqSetFieldIn, V12ToV14ZqSetFieldIn, ZqSetField14In, ZqSetField12In,
                        WithLimit(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V14ToV12ZqCreateFieldIn, V12ToV14ZqCreateFieldIn, ZqCreateField14In,
                        ZqCreateField12In, WithLimit(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V12ToV14ZqGetMultipleFieldsOut, V14ToV12ZqGetMultipleFieldsOut,
                        ZqGetMultipleFields12Out, ZqGetMultipleFields14Out, WithLimitList(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V12ToV14ZqGetMultipleExtFieldCandidatesOut,
                        V14ToV12ZqGetMultipleExtFieldCandidatesOut,
                        ZqGetMultipleExtFieldCandidates12Out, ZqGetMultipleExtFieldCandidates14Out,
                        WithLimitList(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V14ToV13ZqCreateMultipleFieldsIn, V13ToV14ZqCreateMultipleFieldsIn,
                        ZqCreateMultipleFields14In, ZqCreateMultipleFields13In, WithLimitList(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V14ToV13ZqSetMultipleFieldsIn, V13ToV14ZqSetMultipleFieldsIn,
                        ZqSetMultipleFields14In, ZqSetMultipleFields13In, WithLimitList(s, d))

ZQ_CONVERTERS_BOTH_WAYS(V14ToV12ZqAuditInfoStruct, V12ToV14ZqAuditInfoStruct, ZqAuditInfoStruct14,
                        ZqAuditInfoStruct, Audit(s, d))
ZQ_CONVERTED_LIST(V12ToV14ZqAuditInfoList, ZqAuditInfoList, ZqAuditInfoList14, Audit,
                  xdr_ZqAuditInfoStruct14)
ZQ_CONVERTED_LIST(V14ToV12ZqAuditInfoList, ZqAuditInfoList14, ZqAuditInfoList, Audit,
                  xdr_ZqAuditInfoStruct)

// The schema and field list shared, the option new in version 13 zero.
int V12ToV13ZqIWfCreateEntryIn(const ZqIWfCreateEntry12In *src, ZqIWfCreateEntry13In *dst) {
    return Entry(src, dst, [](const ZqIWfCreateEntry12In &s, ZqIWfCreateEntry13In &d) {
        d.schema = s.schema;
        d.fieldList = s.fieldList;
        return 0;
    });
}

// Takes the service actions (12) out of a filter-action list the caller owns: for filters
// (workflow type 3) each becomes a message that the server cannot run it; otherwise it is
// removed and the list closes over it, so the actions behind it stay.
int RemoveSvcActionFromList(ZqFilterActionList14 *list, int workflowType) {
    if (list == nullptr || list->ZqFilterActionList14_val == nullptr) return 0;
    ZqFilterActionStruct14 *actions = list->ZqFilterActionList14_val;
    u_int kept = 0;
    int rc = 0;
    for (u_int i = 0; i < list->ZqFilterActionList14_len; ++i) {
        ZqFilterActionStruct14 &a = actions[i];
        if (a.action == 12) {
            char *text = workflowType == 3 ? ZqRecordStrdup(kFilterServiceNotSupported) : nullptr;
            if (workflowType == 3 && text == nullptr) {
                rc = ZQ_CONV_NO_MEMORY;  // this action stays as it was
            } else {
                xdr_free(Proc(xdr_ZqFilterActionStruct14), reinterpret_cast<char *>(&a));
                memset(&a, 0, sizeof a);
                if (workflowType != 3) continue;  // removed
                a.action = 2;
                a.ZqFilterActionStruct14_u.message = {0, 10000, text};
            }
        }
        if (kept != i) {
            actions[kept] = a;
            memset(&a, 0, sizeof a);
        }
        ++kept;
    }
    list->ZqFilterActionList14_len = kept;
    return rc;
}

}  // extern "C"
