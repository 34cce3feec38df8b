// Checks of the actions of filters, escalations and active links and of the records they carry
// (SQL, go-to, service, guides, wait, open dialog, automation with its COM methods). The action
// kinds of each family are one table that one routine walks. Relies on the assignment, value,
// qualifier and sort checks; a few checks fill in missing texts of the caller's record.
#include <stdlib.h>
#include <string.h>

#include "check/check_steps.h"

using namespace zqcheck;

namespace {

// The largest count an action list may have: a list of 25 passes and one of 26 is refused.
constexpr unsigned int kMaxActions = 25;
// kTextWidth is an exclusive bound: its users refuse a length of 256 or more, so 255 is the
// longest text that passes. The other two widths go to FieldFits, which is also given the name of
// the field for its report.
constexpr size_t kServerWidth = 65, kNameWidth = 255, kTextWidth = 256;
// These are inclusive bounds, unlike kTextWidth: a text of exactly this length still passes. Keep
// the two styles apart when moving a limit from one check to another.
constexpr size_t kMaxProcess = 4096, kMaxUser = 255, kMaxNotifyHeader = 255;

// Missing, empty or longer than max (measured in the server's code set).
bool MissingOrOver(const char *s, size_t max) {
    // EmptyOrFrom is given the first length to refuse, hence max + 1: with a max of 128, a text of
    // 128 passes and one of 129 does not.
    return EmptyOrFrom(s, max + 1);
}
// The same with the plain byte length.
bool MissingOrOverBytes(const char *s, size_t max) {
    // The test for a missing text has to come first, as strlen must not see a NULL pointer.
    return Empty(s) || strlen(s) > max;
}

// The target an action names: an empty name gives its own number, one that does not fit the
// server's field 103.
template <size_t N>
int Named(const char (&name)[N], int emptyNumber, size_t width, const char *what,
          ZQStatusList *status) {
    // The name is an array inside the record, never a NULL pointer, so its first byte tells
    // whether it is empty. The width comes from the caller and is not taken from N, the size of
    // the array.
    if (name[0] == '\0') return Fail(status, emptyNumber);
    return FieldFits(name, width, what, status);
}

// What the filter and the active-link forms of one message action differ in.
struct MessageRule {
    // For example 0x7 has bits 0, 1 and 2 set and so allows the types 0, 1 and 2.
    unsigned int typeMask;  // bit n: message type n allowed
    size_t maxText;
};
// Allows the types 0 to 2, with a text of at most 255.
constexpr MessageRule kFilterMessage = {0x7, 255};
// Bits 0, 1, 2, 5, 6 and 7: the types 3 and 4 are refused, as is each type from 8 up.
constexpr MessageRule kActiveLinkMessage = {0x1 | 0x2 | 0x4 | 0x20 | 0x40 | 0x80, 4095};

// Shared by FilterMessage and LinkMessage, which differ only in the rule they pass. The tests run
// as type, number, text, and the first that fails gives the only number reported.
int Message(unsigned int type, ZQLong32 number, const char *text, const MessageRule &rule,
            ZQStatusList *status) {
    // The test against 32 must stand before the shift, since shifting a 32-bit value by 32 or more
    // is undefined. Type 3 under the mask 0x7 gives 0x7 & 0x8 = 0 and is refused.
    if (type >= 32 || (rule.typeMask & (1u << type)) == 0)
        return Fail(status, ZQ_ERROR_BAD_MESSAGE_TYPE);
    // The numbers 0 to 9999 are refused; a negative number passes, and so does 10000.
    if (number >= 0 && number <= 9999) return Fail(status, ZQ_ERROR_BAD_MESSAGE_NUMBER);
    // Only a NULL text counts as missing here: an empty one has length 0 and passes.
    if (text == nullptr || zqstrlen(text) > rule.maxText)
        return Fail(status, ZQ_ERROR_BAD_MESSAGE_TEXT);
    return 0;
}

int Process(const char *process, ZQStatusList *status) {
    return MissingOrOver(process, kMaxProcess) ? Fail(status, ZQ_ERROR_BAD_PROCESS) : 0;
}

// A list of assignments that is present only when it has items.
int PairsIfAny(ZQFieldAssignList &pairs, ZQStatusList *status) {
    // A count of 0 skips the list's own check, so a record without a mapping passes whatever its
    // array pointer holds.
    return pairs.numItems != 0 ? ValidateZQFieldAssignList(&pairs, status) : 0;
}

// What the caller's list is: escalation makes RunKind consult the refusal column of the table,
// while elseList matters to Log alone.
struct Flags {
    bool escalation, elseList;
};

// One kind of action: its number, the number that refuses it in an escalation (0: allowed),
// and its check.
template <class Action>
struct Kind {
    unsigned int action;
    int refusedInEscalation;
    // NULL when the action carries nothing to check; its number alone then makes it valid.
    int (*check)(Action &, const Flags &, ZQStatusList *);
};

// Looks the action's number up from the top of the table; the first row that matches decides, and
// unknown is the number reported when no row does. N is deduced from the array, so a new row needs
// no count changed elsewhere.
template <class Action, size_t N>
int RunKind(const Kind<Action> (&kinds)[N], Action &value, const Flags &flags, int unknown,
            ZQStatusList *status) {
    for (const Kind<Action> &kind : kinds) {
        if (kind.action != value.action) continue;
        // Refusal comes before the check, so an action that an escalation may not hold gives one
        // plain number, and its contents are neither examined nor filled in.
        if (flags.escalation && kind.refusedInEscalation)
            return Fail(status, kind.refusedInEscalation);
        return kind.check ? kind.check(value, flags, status) : 0;
    }
    return Fail(status, unknown);
}

// The counts of an action list and its number for a missing or empty one.
template <class Action, class F>
int ActionList(Action *items, unsigned int count, int empty, ZQStatusList *status, F &&check) {
    // The order picks the number: a count of 0 is reported as an empty list even when items is
    // NULL, and a NULL array is a missing part only when the count claims items. Both tests, and
    // the cap, come before any item is read.
    if (count == 0) return Fail(status, empty);
    if (items == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    if (count > kMaxActions) return Fail(status, ZQ_ERROR_TOO_MANY_ACTIONS);
    return EachItem(items, count, status, check);
}

// ---- filter actions ----

using FilterKind = Kind<ZQFilterActionStruct>;

// The header texts of an advanced notification and the number of each over 255 bytes.
struct HeaderRow {
    // A pointer to member, so that one loop in Notify can reach each header text of the record
    // through its row.
    char *ZQFilterActionNotifyAdvanced::*text;
    int number;
};
// Walked from the top, and the first header that is too long ends the check: if both from and
// footerTemplate are over the limit, only the number for from is reported. A further header needs
// only a row here.
constexpr HeaderRow kNotifyHeaders[] = {
    {&ZQFilterActionNotifyAdvanced::from, ZQ_ERROR_NOTIFY_FROM_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::replyTo, ZQ_ERROR_NOTIFY_REPLY_TO_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::cc, ZQ_ERROR_NOTIFY_CC_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::bcc, ZQ_ERROR_NOTIFY_BCC_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::organization, ZQ_ERROR_NOTIFY_ORGANIZATION_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::mailboxName, ZQ_ERROR_NOTIFY_MAILBOX_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::headerTemplate, ZQ_ERROR_NOTIFY_HEADER_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::footerTemplate, ZQ_ERROR_NOTIFY_FOOTER_TOO_LONG},
    {&ZQFilterActionNotifyAdvanced::contentTemplate, ZQ_ERROR_NOTIFY_CONTENT_TOO_LONG},
};

// Works on the caller's record in place: a missing subject is filled in before anything else is
// tested, so the record may come back changed even when a later test refuses it.
int Notify(ZQFilterActionStruct &a, const Flags &, ZQStatusList *status) {
    ZQFilterActionNotify &n = a.u.notify;
    if (int rc = FillEmpty(&n.subjectText, status)) return rc;
    // The mechanisms 1 to 99 pass; 0 is refused, so a record left zeroed does not get through.
    if (n.notifyMechanism < 1 || n.notifyMechanism > 99)
        return Fail(status, ZQ_ERROR_BAD_NOTIFY_MECHANISM);
    if (n.notifyPriority > 10) return Fail(status, ZQ_ERROR_BAD_NOTIFY_PRIORITY);
    if (LongerThan(n.user, kMaxUser)) return Fail(status, ZQ_ERROR_NOTIFY_USER_TOO_LONG);
    // Only NULL is refused; an empty notification text passes.
    if (n.notifyText == nullptr) return Fail(status, ZQ_ERROR_NO_NOTIFY_TEXT);
    // Needs the FillEmpty above to have run, which leaves a text here to measure. A length of 255
    // passes and 256 is refused.
    if (zqstrlen(n.subjectText) >= kTextWidth)
        return Fail(status, ZQ_ERROR_NOTIFY_SUBJECT_TOO_LONG);
    if (n.fieldIdListType > 3) return Fail(status, ZQ_ERROR_BAD_NOTIFY_FIELD_LIST);
    if (n.fieldIdListType == 0) {
        // No field list goes with this type: its count is set to 0, and the array the caller
        // left there stays in the record, the caller's to free (its release frees it whatever
        // the count).
        n.fieldIdList.numItems = 0;
        return 0;
    }
    // The advanced part is optional; without it there are no headers to measure.
    if (n.notifyAdvanced == nullptr) return 0;
    for (const HeaderRow &row : kNotifyHeaders) {
        const char *text = n.notifyAdvanced->*row.text;
        // A header left NULL is skipped, since each is optional. The length is in plain bytes,
        // unlike the subject's, which goes through zqstrlen.
        if (text != nullptr && strlen(text) > kMaxNotifyHeader) return Fail(status, row.number);
    }
    return 0;
}

int FilterMessage(ZQFilterActionStruct &a, const Flags &, ZQStatusList *status) {
    const ZQFilterStatusStruct &m = a.u.message;
    return Message(m.messageType, m.messageNum, m.messageText, kFilterMessage, status);
}

// The one check that reads the flags. Its refusal depends on the escalation and the else list
// together, which the table's refusal column cannot say: a number there would refuse the action in
// both lists of an escalation.
int Log(ZQFilterActionStruct &a, const Flags &flags, ZQStatusList *status) {
    if (flags.escalation && flags.elseList) return Fail(status, ZQ_ERROR_MESSAGE_IN_ESCALATION);
    return LongerThan(a.u.logFile, 255) ? Fail(status, ZQ_ERROR_TEXT_TOO_LONG) : 0;
}

// The row's number also tells which member of the union u is in use, so each check must read the
// member that belongs to its own action; a mismatch would take one record's bytes for another's.
// The rows with a number in the second column (message and the three guide actions) are refused in
// an escalation.
constexpr FilterKind kFilterKinds[] = {
    {ZQ_FILTER_ACTION_NOTIFY, 0, Notify},
    {ZQ_FILTER_ACTION_MESSAGE, ZQ_ERROR_MESSAGE_IN_ESCALATION, FilterMessage},
    {ZQ_FILTER_ACTION_LOG, 0, Log},
    {ZQ_FILTER_ACTION_FIELDS, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSetFieldsAction(&a.u.setFields, s);
     }},
    {ZQ_FILTER_ACTION_PROCESS, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return Process(a.u.process, s);
     }},
    {ZQ_FILTER_ACTION_FIELDP, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQPushFieldsAction(&a.u.pushFields, s);
     }},
    {ZQ_FILTER_ACTION_SQL, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSQLStruct(&a.u.sqlCommand, s);
     }},
    {ZQ_FILTER_ACTION_GOTOACTION, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQGotoActionStruct(&a.u.gotoAction, s);
     }},
    {ZQ_FILTER_ACTION_CALLGUIDE, ZQ_ERROR_NOT_IN_ESCALATION,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         // The 5 marks the call as a filter's: ValidateZQCallGuide then fills in an empty server
         // name where it would otherwise refuse it.
         return ValidateZQCallGuide(&a.u.callGuide, 5, s);
     }},
    {ZQ_FILTER_ACTION_EXITGUIDE, ZQ_ERROR_NOT_IN_ESCALATION, nullptr},
    {ZQ_FILTER_ACTION_GOTOGUIDELABEL, ZQ_ERROR_NOT_IN_ESCALATION,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQGotoGuideLabel(&a.u.gotoGuide, s);
     }},
    {ZQ_FILTER_ACTION_SERVICE, 0,
     [](ZQFilterActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSvcActionStruct(&a.u.serviceAction, s);
     }},
};

// ---- active-link actions ----

using LinkKind = Kind<ZQActiveLinkActionStruct>;

// A missing macro name or text is only noted at first and reported after the parameters have been
// walked, so at most one number comes from this check.
int Macro(ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *status) {
    ZQActiveLinkMacroStruct &m = a.u.macro;
    // A bad parameter is reported in place of a missing name or text.
    int own = Empty(m.macroName) || Empty(m.macroText) ? ZQ_ERROR_BAD_MACRO : 0;
    ZQMacroParmList &parms = m.macroParms;
    // Must precede the loop, which indexes the array; with a count of 0 a NULL array is fine.
    if (parms.numItems > 0 && parms.parms == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < parms.numItems; ++i) {
        ZQMacroParmStruct &p = parms.parms[i];
        if (p.name[0] == '\0') return Fail(status, ZQ_ERROR_NO_MACRO_PARM_NAME);
        // Filling comes before measuring, so that zqstrlen has a text to read. The values of
        // earlier parameters stay filled in when a later one is refused.
        if (int rc = FillEmpty(&p.value, status)) return rc;
        if (zqstrlen(p.value) > 255) return Fail(status, ZQ_ERROR_MACRO_PARM_TOO_LONG);
    }
    return own ? Fail(status, own) : 0;
}

int LinkMessage(ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *status) {
    const ZQMessageStruct &m = a.u.message;
    return Message(m.messageType, m.messageNum, m.messageText, kActiveLinkMessage, status);
}

int Characteristics(ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *status) {
    ZQFieldCharacteristics &c = a.u.characteristics;
    if (c.fieldId == 0) return Fail(status, ZQ_ERROR_NO_FIELD_ID);
    // A menu name of 254 passes and one of 255 is refused; the report carries the measured length
    // and the 255.
    if (LongerThan(c.charMenu, 254))
        return TooLong(status, "character menu", c.charMenu, zqstrlen(c.charMenu), 255);
    int rc = ValidateZQPropList(&c.props, TRUE, status);
    // Only a result from ZQ_RETURN_ERROR up stops here; a lower one that is not 0 lets the
    // remaining tests run, unlike the other checks, which stop on any non-zero result.
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (c.focus > 1) return Fail(status, ZQ_ERROR_BAD_FOCUS);
    if (c.accessOption > 3) return Fail(status, ZQ_ERROR_BAD_ACCESS_OPTION);
    // Last on purpose of order: a record refused by a test above keeps its missing menu as it
    // came.
    return FillEmpty(&c.charMenu, status);
}

// Active links have no escalations, so the second column is 0 throughout. Commit changes, close
// window and exit guide have no check and pass on their number alone. As in kFilterKinds, each
// check must read the union member of its own action.
constexpr LinkKind kLinkKinds[] = {
    {ZQ_ACTIVE_LINK_ACTION_MACRO, 0, Macro},
    {ZQ_ACTIVE_LINK_ACTION_FIELDS, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSetFieldsAction(&a.u.setFields, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_PROCESS, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return Process(a.u.process, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_MESSAGE, 0, LinkMessage},
    {ZQ_ACTIVE_LINK_ACTION_SET_CHAR, 0, Characteristics},
    {ZQ_ACTIVE_LINK_ACTION_DDE, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQDDEStruct(&a.u.dde, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_FIELDP, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQPushFieldsAction(&a.u.pushFields, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_SQL, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSQLStruct(&a.u.sqlCommand, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_AUTO, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQAutomationStruct(&a.u.automation, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_OPENDLG, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQOpenDlgStruct(&a.u.openDlg, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_COMMITCHANGES, 0, nullptr},
    {ZQ_ACTIVE_LINK_ACTION_CLOSEWND, 0, nullptr},
    {ZQ_ACTIVE_LINK_ACTION_CALLGUIDE, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         // With 6 an empty server name is refused, not filled in as for a filter.
         return ValidateZQCallGuide(&a.u.callGuide, 6, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_EXITGUIDE, 0, nullptr},
    {ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQGotoGuideLabel(&a.u.gotoGuide, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_WAIT, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQWait(&a.u.waitAction, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_GOTOACTION, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQGotoActionStruct(&a.u.gotoAction, s);
     }},
    {ZQ_ACTIVE_LINK_ACTION_SERVICE, 0,
     [](ZQActiveLinkActionStruct &a, const Flags &, ZQStatusList *s) {
         return ValidateZQSvcActionStruct(&a.u.service, s);
     }},
};

// ---- COM methods ----

// A list of COM methods or parameters: its own number when empty, and after a bad item.
template <class T, class F>
int ComList(T *items, unsigned int count, ZQBoolean nullOK, int empty, int itemNumber,
            ZQStatusList *status, F &&check) {
    // nullOK decides only what an empty list means: the methods of an automation must not be
    // empty, the parameters of a method may be.
    if (count == 0) return nullOK ? 0 : Fail(status, empty);
    // The list's number follows the item's own, level by level. A parameter without a name gives
    // ZQ_ERROR_BAD_COM_NAME, then ZQ_ERROR_BAD_COM_PARM_IN_LIST, and, as its method has thereby
    // failed too, ZQ_ERROR_BAD_COM_METHOD_IN_LIST.
    return EachItem(items, count, status,
                    [&](T &item) { return Then(check(item), status, itemNumber); });
}

// Turns any non-zero result of the value's check into ZQ_ERROR_BAD_COM_VALUE on the status list. A
// bad interface id has by then put its own number there; a bad type or value has not, so this is
// its only report.
int ComValue(ZQCOMValueStruct &value, ZQStatusList *status) {
    return ValidateZQCOMValueStruct(&value, TRUE, status) != 0
               ? Fail(status, ZQ_ERROR_BAD_COM_VALUE)
               : 0;
}

}  // namespace

extern "C" {

int ValidateZQFilterActionList(ZQFilterActionList *value, ZQBoolean esclFlag, ZQBoolean elseFlag,
                               ZQStatusList *status) {
    // A NULL list is handed on as a count of 0 and so reported as an empty one, with the number
    // for an escalation or a filter as esclFlag says.
    return ActionList(value ? value->actionList : nullptr, value ? value->numItems : 0,
                      esclFlag ? ZQ_ERROR_EMPTY_ESCALATION_ACTIONS : ZQ_ERROR_EMPTY_FILTER_ACTIONS,
                      status, [&](ZQFilterActionStruct &a) {
                          return ValidateZQFilterActionStruct(&a, esclFlag, elseFlag, status);
                      });
}

int ValidateZQFilterActionStruct(ZQFilterActionStruct *value, ZQBoolean esclFlag,
                                 ZQBoolean elseFlag, ZQStatusList *status) {
    if (value == nullptr)
        return Fail(status,
                    esclFlag ? ZQ_ERROR_EMPTY_ESCALATION_ACTIONS : ZQ_ERROR_EMPTY_FILTER_ACTIONS);
    Flags flags = {esclFlag != FALSE, elseFlag != FALSE};
    // An unknown number in an escalation gets the same answer as a known action that escalations
    // may not hold.
    return RunKind(kFilterKinds, *value, flags,
                   esclFlag ? ZQ_ERROR_NOT_IN_ESCALATION : ZQ_ERROR_BAD_FILTER_ACTION, status);
}

int ValidateZQActiveLinkActionList(ZQActiveLinkActionList *value, ZQStatusList *status) {
    return ActionList(value ? value->actionList : nullptr, value ? value->numItems : 0,
                      ZQ_ERROR_EMPTY_LINK_ACTIONS, status, [&](ZQActiveLinkActionStruct &a) {
                          return ValidateZQActiveLinkActionStruct(&a, status);
                      });
}

int ValidateZQActiveLinkActionStruct(ZQActiveLinkActionStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_EMPTY_LINK_ACTIONS);
    // Both flags are false, so RunKind never consults the refusal column for a link.
    return RunKind(kLinkKinds, *value, Flags{false, false}, ZQ_ERROR_BAD_LINK_ACTION, status);
}

int ValidateZQSQLStruct(ZQSQLStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_ASSIGN_FIELD);
    return Empty(value->command) ? Fail(status, ZQ_ERROR_NO_SQL_COMMAND) : 0;
}

int ValidateZQGotoActionStruct(ZQGotoActionStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_ASSIGN_FIELD);
    // The tags 1 to 4 pass. Only tag 1 also needs a non-zero fieldIdOrValue: tag 1 with 0 is
    // refused, while tag 2 with 0 passes.
    if (value->tag < 1 || value->tag > 4) return Fail(status, ZQ_ERROR_BAD_GOTO_TAG);
    return value->tag == 1 && value->fieldIdOrValue == 0 ? Fail(status, ZQ_ERROR_BAD_ASSIGN_FIELD)
                                                         : 0;
}

int ValidateZQSvcActionStruct(ZQSvcActionStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_SERVICE_ACTION);
    if (int rc =
            Named(value->serverName, ZQ_ERROR_NO_SERVER_NAME, kServerWidth, "server name", status))
        return rc;
    if (int rc =
            Named(value->serviceSchema, ZQ_ERROR_NO_FORM_NAME, kNameWidth, "service form", status))
        return rc;
    // The mappings are looked at only once both names have passed, input before output; each may
    // be empty.
    if (int rc = PairsIfAny(value->inputFieldMapping, status)) return rc;
    return PairsIfAny(value->outputFieldMapping, status);
}

// type is 5 from the filter table and 6 from the active-link table. May write the server name into
// the caller's record.
int ValidateZQCallGuide(ZQCallGuideStruct *value, int type, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_CALL_GUIDE);
    // A filter's guide without a server runs on the filter's own server.
    if (type == 5 && value->serverName[0] == '\0') strcpy(value->serverName, "@");
    // Comes after the fill-in, so a filter's guide without a server is seen here as "@" and not as
    // empty; for an active link the empty name is still refused.
    if (int rc =
            Named(value->serverName, ZQ_ERROR_NO_SERVER_NAME, kServerWidth, "server name", status))
        return rc;
    if (int rc = Named(value->guideName, ZQ_ERROR_NO_GUIDE_NAME, kNameWidth, "guide name", status))
        return rc;
    if (int rc = PairsIfAny(value->inputValueFieldPairs, status)) return rc;
    if (int rc = PairsIfAny(value->outputValueFieldPairs, status)) return rc;
    // The sample names go straight to FieldFits and not through Named, as they are optional: only
    // their width is tested.
    if (int rc = FieldFits(value->sampleServer, kServerWidth, "sample server", status)) return rc;
    return FieldFits(value->sampleGuide, kNameWidth, "sample guide", status);
}

int ValidateZQGotoGuideLabel(ZQGotoGuideLabelStruct *value, ZQStatusList *status) {
    // Counted in plain bytes, not in the server's code set: a label of 128 bytes passes, one of
    // 129 does not.
    return MissingOrOverBytes(value->label, 128) ? Fail(status, ZQ_ERROR_BAD_GUIDE_LABEL) : 0;
}

int ValidateZQWait(ZQWaitStruct *value, ZQStatusList *status) {
    return MissingOrOverBytes(value->continueButtonTitle, 64)
               ? Fail(status, ZQ_ERROR_BAD_WAIT_TITLE)
               : 0;
}

// The parts are tested in a fixed order and the first failure returns, so a record with several
// faults reports the earliest one only.
int ValidateZQOpenDlgStruct(ZQOpenDlgStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_OPEN_DIALOG);
    if (int rc =
            Named(value->serverName, ZQ_ERROR_NO_SERVER_NAME, kServerWidth, "server name", status))
        return rc;
    if (int rc = Named(value->schemaName, ZQ_ERROR_NO_FORM_NAME, kNameWidth, "form name", status))
        return rc;
    if (int rc = PairsIfAny(value->inputValueFieldPairs, status)) return rc;
    if (int rc = PairsIfAny(value->outputValueFieldPairs, status)) return rc;
    // Operation 0 means the dialog has no query, so there is no qualifier to check; the sort list
    // below is skipped in the same way when its count is 0.
    if (value->query.operation != 0)
        if (int rc = ValidateZQQualifierStruct(&value->query, TRUE, status)) return rc;
    if (value->sortOrderList.numItems != 0)
        if (int rc = ValidateZQSortList(&value->sortOrderList, status)) return rc;
    // A range of its own, not the mask of kActiveLinkMessage: the types 3 and 4 pass here, while 6
    // and 7 do not.
    if (value->msg.messageType > 5) return Fail(status, ZQ_ERROR_BAD_MESSAGE_TYPE);
    // The message is optional, so a NULL text passes; one that is given may be up to 255 long.
    if (value->msg.messageText && zqstrlen(value->msg.messageText) >= kTextWidth)
        return Fail(status, ZQ_ERROR_BAD_MESSAGE_TEXT);
    if (value->windowMode < 0 || value->windowMode > 20)
        return Fail(status, ZQ_ERROR_VALUE_OUT_OF_RANGE);
    if (value->targetLocation && strlen(value->targetLocation) >= kTextWidth)
        return Fail(status, ZQ_ERROR_PASSWORD_TOO_LONG);
    return 0;
}

int ValidateZQAutomationStruct(ZQAutomationStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_AUTOMATION);
    if (MissingOrOver(value->autoServerName, 1024)) return Fail(status, ZQ_ERROR_BAD_COM_NAME);
    if (MissingOrOver(value->action, 2000)) return Fail(status, ZQ_ERROR_BAD_AUTOMATION_ACTION);
    if (MissingOrOver(value->clsId, 128)) return Fail(status, ZQ_ERROR_BAD_COM_ID);
    // FALSE asks for at least one method: an automation that calls nothing is refused as an empty
    // method list.
    return ValidateZQCOMMethodList(&value->methodList, FALSE, status);
}

int ValidateZQCOMMethodList(ZQCOMMethodList *value, ZQBoolean nullOK, ZQStatusList *status) {
    return ComList(
        value ? value->methodList : nullptr, value ? value->numItems : 0, nullOK,
        ZQ_ERROR_EMPTY_COM_METHODS, ZQ_ERROR_BAD_COM_METHOD_IN_LIST, status,
        [&](ZQCOMMethodStruct &m) { return ValidateZQCOMMethodStruct(&m, FALSE, status); });
}

// The unnamed ZQBoolean is ignored: a NULL method is refused whatever the caller passes for it.
int ValidateZQCOMMethodStruct(ZQCOMMethodStruct *value, ZQBoolean, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_COM_METHOD);
    if (MissingOrOver(value->methodName, 128)) return Fail(status, ZQ_ERROR_BAD_COM_METHOD_NAME);
    if (MissingOrOver(value->methodIId, 128)) return Fail(status, ZQ_ERROR_BAD_COM_ID);
    if (int rc = ComValue(value->methodValue, status)) return rc;
    // TRUE lets a method without parameters pass.
    return ValidateZQCOMMethodParmList(&value->parameterList, TRUE, status);
}

int ValidateZQCOMMethodParmList(ZQCOMMethodParmList *value, ZQBoolean nullOK,
                                ZQStatusList *status) {
    return ComList(
        value ? value->parameterList : nullptr, value ? value->numItems : 0, nullOK,
        ZQ_ERROR_EMPTY_COM_PARMS, ZQ_ERROR_BAD_COM_PARM_IN_LIST, status,
        [&](ZQCOMMethodParmStruct &p) { return ValidateZQCOMMethodParmStruct(&p, FALSE, status); });
}

int ValidateZQCOMMethodParmStruct(ZQCOMMethodParmStruct *value, ZQBoolean, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_COM_PARM);
    if (MissingOrOver(value->parmName, 1024)) return Fail(status, ZQ_ERROR_BAD_COM_NAME);
    return ComValue(value->parmValue, status);
}

int ValidateZQCOMValueStruct(ZQCOMValueStruct *value, ZQBoolean, ZQStatusList *status) {
    // Unlike a method's id, a value's id may be empty; only its length is limited.
    if (LongerThan(value->valueIId, 128)) return Fail(status, ZQ_ERROR_BAD_COM_ID);
    // The number is returned bare, with nothing put on the status list, because ComValue reports
    // the same number for any non-zero result. The test also keeps types above the last known one
    // from reaching the comparison below and passing as valid.
    if (value->valueType > ZQ_COM_VALUE_TYPE_VALUE) return ZQ_ERROR_BAD_COM_VALUE;
    // A bad value is reported by the caller as 8706: checked without a status list.
    if (value->valueType == ZQ_COM_VALUE_TYPE_VALUE)
        return ValidateZQValueStruct(&value->u.value, nullptr);
    return 0;
}

}  // extern "C"
