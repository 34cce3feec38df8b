// Release of assignments and of the actions of filters and active links. Each action releases
// the arm its action number selects and leaves the action number 0 after FALSE; every freed
// member is left NULL, the macro parameters included. Trees of arithmetic operations go without
// recursion.
#include <string.h>

#include <zq/release.h>

#include "records/arith_tree.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Finish;
using zq::records::FreeText;
using zq::records::ReleaseArith;

namespace {

// Frees assignments and workflow actions by switching on the type or action number in each record,
// which names the union member that is live. FreeZQAssignStruct is the hub: field assignments
// contain an assignment, and function, filter API and arithmetic records hand their parameters or
// operands back to it. Members embedded in a record are released with FALSE and records behind a
// pointer with TRUE, before the block that contains them. After FALSE the record itself stays with
// the caller, so the number that selects a member is reset after use.
void ReleaseSvcAction(ZQSvcActionStruct *value) {
    FreeZQFieldAssignList(&value->inputFieldMapping, FALSE);
    FreeZQFieldAssignList(&value->outputFieldMapping, FALSE);
}

void ReleaseNotify(ZQFilterActionNotify *notify) {
    FreeText(&notify->user);
    FreeText(&notify->notifyText);
    FreeText(&notify->subjectText);
    // The id list is freed whatever fieldIdListType says: its array is the record's own block
    // either way, and the copy carries it whatever the type.
    FreeZQInternalIdList(&notify->fieldIdList, FALSE);
    // Takes the address of the pointer, so TRUE both frees the block and nulls the member; a
    // notify without advanced settings has a null member, and the call returns at once.
    FreeZQFilterActionNotifyAdvanced(&notify->notifyAdvanced, TRUE);
}

void ReleaseMacro(ZQActiveLinkMacroStruct *macro) {
    FreeText(&macro->macroText);
    FreeZQMacroParmList(&macro->macroParms, FALSE);
}

}  // namespace

extern "C" {

// The embedded value is released in place; each other type handled here points to a block of its
// own. A type without a case frees nothing but the record.
void FreeZQAssignStruct(ZQAssignStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    switch (value->assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            FreeZQValueStruct(&value->u.value, FALSE);
            break;
        case ZQ_ASSIGN_TYPE_FIELD:
            FreeZQAssignFieldStruct(value->u.field, TRUE);
            break;
        // A bare text, freed without FreeText because the pointer is cleared together with the
        // other pointer members after the switch.
        case ZQ_ASSIGN_TYPE_PROCESS:
            ZqRecordFree(value->u.process);
            break;
        case ZQ_ASSIGN_TYPE_ARITH:
            FreeZQArithOpAssignStruct(value->u.arithOp, TRUE);
            break;
        case ZQ_ASSIGN_TYPE_FUNCTION:
            FreeZQFunctionAssignStruct(value->u.function, TRUE);
            break;
        case ZQ_ASSIGN_TYPE_DDE:
            FreeZQDDEStruct(value->u.dde, TRUE);
            break;
        case ZQ_ASSIGN_TYPE_SQL:
            FreeZQAssignSQLStruct(value->u.sql, TRUE);
            break;
        case ZQ_ASSIGN_TYPE_FILTER_API:
            FreeZQAssignFilterApiStruct(value->u.filterApi, TRUE);
            break;
        default:
            break;
    }
    // One store covers seven cases, FIELD to FILTER_API, and depends on this range holding nothing
    // but types with a pointer member. A type added inside the range with an embedded member would
    // have its first bytes overwritten.
    if (value->assignType >= ZQ_ASSIGN_TYPE_FIELD && value->assignType <= ZQ_ASSIGN_TYPE_FILTER_API)
        value->u.process = nullptr;  // each of these arms is one pointer at the union's start
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->assignType = 0;
}

// The qualifier is embedded, so its root stays and only its subtrees go. After FALSE the tag
// becomes ZQ_FIELD, for which no currency block is freed, so the emptied record can be released
// again.
void FreeZQAssignFieldStruct(ZQAssignFieldStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQQualifierStruct(&value->qualifier, FALSE);
    if (value->tag == ZQ_CURRENCY_FLD) {
        ZqRecordFree(value->u.currencyField);
        value->u.currencyField = nullptr;
    }
    // After TRUE the block is gone, so the resets below may run only for a record that stays with
    // the caller.
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->qualifier.operation = 0;
    value->tag = ZQ_FIELD;
}

// Operands here are whole assignments, so the arithmetic walk gets FreeZQAssignStruct where the
// query side passes its own operand release.
void FreeZQArithOpAssignStruct(ZQArithOpAssignStruct *value, ZQBoolean freeStruct) {
    ReleaseArith(value, freeStruct, FreeZQAssignStruct);
}

// The parameters are assignments stored side by side in one block, so each is released with FALSE
// before the array is freed once. A parameter that is itself a function comes back here through
// FreeZQAssignStruct. A null array skips the loop whatever numItems says.
void FreeZQFunctionAssignStruct(ZQFunctionAssignStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->parameterList != nullptr) {
        for (unsigned i = 0; i < value->numItems; ++i)
            FreeZQAssignStruct(&value->parameterList[i], FALSE);
        ZqRecordFree(value->parameterList);
    }
    value->numItems = 0;
    value->parameterList = nullptr;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQAssignSQLStruct(ZQAssignSQLStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->sqlCommand);
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->server[0] = '\0';
}

// Handles its array like the function parameters, but resets the count, array pointer and value
// index only after FALSE. numItems must stay unchanged until the loop has used it.
void FreeZQAssignFilterApiStruct(ZQAssignFilterApiStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->inputValues != nullptr) {
        for (unsigned i = 0; i < value->numItems; ++i)
            FreeZQAssignStruct(&value->inputValues[i], FALSE);
        ZqRecordFree(value->inputValues);
    }
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->serviceName[0] = '\0';
    value->numItems = 0;
    value->inputValues = nullptr;
    value->valueIndex = 0;
}

void FreeZQDDEStruct(ZQDDEStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->serviceName);
    FreeText(&value->topic);
    FreeText(&value->item);
    FreeText(&value->pathToProgram);
    FreeText(&value->command);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQFieldAssignStruct(ZQFieldAssignStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQAssignStruct(&value->assignment, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQSQLStruct(ZQSQLStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->command);
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->server[0] = '\0';
}

// Takes the address of the caller's pointer. TRUE frees the record and nulls that pointer; after
// FALSE the pointer still leads to the emptied record.
void FreeZQFilterActionNotifyAdvanced(ZQFilterActionNotifyAdvanced **value, ZQBoolean freeStruct) {
    if (value == nullptr || *value == nullptr) return;
    ZQFilterActionNotifyAdvanced *adv = *value;
    // Collects the addresses of the nine text members, not their values, so that FreeText can
    // clear each member in place. A text added to the record has to be listed here too, or this
    // release leaves its memory behind.
    char **texts[] = {&adv->from,
                      &adv->replyTo,
                      &adv->cc,
                      &adv->bcc,
                      &adv->organization,
                      &adv->mailboxName,
                      &adv->headerTemplate,
                      &adv->footerTemplate,
                      &adv->contentTemplate};
    for (char **text : texts) FreeText(text);
    if (freeStruct) {
        ZqRecordFree(adv);
        *value = nullptr;
    }
}

void FreeZQCallGuideStruct(ZQCallGuideStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQFieldAssignList(&value->inputValueFieldPairs, FALSE);
    FreeZQFieldAssignList(&value->outputValueFieldPairs, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

// Shares ReleaseSvcAction with the filter's service action; here the record can also be a block of
// its own, which Finish deals with.
void FreeZQActiveLinkSvcActionStruct(ZQActiveLinkSvcActionStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseSvcAction(value);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQGotoGuideLabelStruct(ZQGotoGuideLabelStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->label);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQWaitStruct(ZQWaitStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->continueButtonTitle);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQMacroParmStruct(ZQMacroParmStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->value);
    if (freeStruct) ZqRecordFree(value);
}

// Each action keeps its data inside the union, so its parts are released in place and only the
// action record itself can be a block to free. The action number must hold its value until the
// switch has run, since nothing else here tells which member is live.
void FreeZQFilterActionStruct(ZQFilterActionStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    switch (value->action) {
        case ZQ_FILTER_ACTION_NOTIFY:
            ReleaseNotify(&value->u.notify);
            break;
        case ZQ_FILTER_ACTION_MESSAGE:
            FreeText(&value->u.message.messageText);
            break;
        case ZQ_FILTER_ACTION_LOG:
            FreeText(&value->u.logFile);
            break;
        case ZQ_FILTER_ACTION_PROCESS:
            FreeText(&value->u.process);
            break;
        case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
            FreeText(&value->u.gotoGuide.label);
            break;
        case ZQ_FILTER_ACTION_FIELDS:
            FreeZQFieldAssignList(&value->u.setFields.fieldList, FALSE);
            break;
        case ZQ_FILTER_ACTION_FIELDP:
            FreeZQPushFieldsList(&value->u.pushFields.pushFieldsList, FALSE);
            break;
        case ZQ_FILTER_ACTION_SQL:
            FreeZQSQLStruct(&value->u.sqlCommand, FALSE);
            break;
        case ZQ_FILTER_ACTION_CALLGUIDE:
            FreeZQCallGuideStruct(&value->u.callGuide, FALSE);
            break;
        case ZQ_FILTER_ACTION_SERVICE:
            ReleaseSvcAction(&value->u.serviceAction);
            break;
        default:
            break;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->action = 0;
}

// Same scheme as for filter actions, but with its own set of action constants; the two sets must
// not be mixed, even where the names match.
void FreeZQActiveLinkActionStruct(ZQActiveLinkActionStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    auto &u = value->u;
    switch (value->action) {
        case ZQ_ACTIVE_LINK_ACTION_MACRO:
            ReleaseMacro(&u.macro);
            break;
        case ZQ_ACTIVE_LINK_ACTION_FIELDS:
            FreeZQFieldAssignList(&u.setFields.fieldList, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_PROCESS:
            FreeText(&u.process);
            break;
        case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
            FreeText(&u.message.messageText);
            break;
        case ZQ_ACTIVE_LINK_ACTION_SET_CHAR:
            FreeText(&u.characteristics.charMenu);
            FreeZQPropList(&u.characteristics.props, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_DDE:
            FreeZQDDEStruct(&u.dde, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_FIELDP:
            FreeZQPushFieldsList(&u.pushFields.pushFieldsList, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_SQL:
            FreeZQSQLStruct(&u.sqlCommand, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_AUTO:
            FreeZQAutomationStruct(&u.automation, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_OPENDLG:
            FreeZQOpenDlgStruct(&u.openDlg, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
            FreeZQCallGuideStruct(&u.callGuide, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_SERVICE:
            FreeZQActiveLinkSvcActionStruct(&u.service, FALSE);
            break;
        case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
            FreeText(&u.gotoGuide.label);
            break;
        case ZQ_ACTIVE_LINK_ACTION_WAIT:
            FreeText(&u.waitAction.continueButtonTitle);
            break;
        default:
            break;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->action = 0;
}

// valueIId is freed whatever the value type; the union is released only for
// ZQ_COM_VALUE_TYPE_VALUE, where it holds a value record. valueType is cleared after that test has
// read it.
void FreeZQCOMValueStruct(ZQCOMValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->valueIId);
    if (value->valueType == ZQ_COM_VALUE_TYPE_VALUE) FreeZQValueStruct(&value->u.value, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->valueType = 0;
}

void FreeZQCOMMethodStruct(ZQCOMMethodStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->methodName);
    FreeText(&value->methodIId);
    FreeZQCOMValueStruct(&value->methodValue, FALSE);
    FreeZQCOMMethodParmList(&value->parameterList, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->methodType = 0;
}

void FreeZQCOMMethodParmStruct(ZQCOMMethodParmStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->parmName);
    FreeZQCOMValueStruct(&value->parmValue, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->parmType = 0;
}

// Methods hold a value and a parameter list, and each parameter holds a value again, so values sit
// on two levels below one automation record.
void FreeZQAutomationStruct(ZQAutomationStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->autoServerName);
    FreeText(&value->action);
    FreeText(&value->clsId);
    FreeZQCOMMethodList(&value->methodList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

// The query is embedded, so its root is emptied, not freed, by the same tree release that searches
// use. Finish comes last because it deals with the block that contains all these members.
void FreeZQOpenDlgStruct(ZQOpenDlgStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQFieldAssignList(&value->inputValueFieldPairs, FALSE);
    FreeZQFieldAssignList(&value->outputValueFieldPairs, FALSE);
    FreeZQSortList(&value->sortOrderList, FALSE);
    FreeText(&value->msg.messageText);
    FreeText(&value->reportString);
    FreeText(&value->targetLocation);
    FreeZQQualifierStruct(&value->query, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

}  // extern "C"
