// Deep copies of assignments and of the actions of filters and active links. Each record is
// first copied as it stands, its owned members are then cleared and copied one by one; a
// failure releases what was copied and leaves the record zero-filled, so no pointer of the
// source survives in it.
#include <string.h>

#include "records/arith_tree.h"
#include "records/copy.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Capacity;
using zq::records::CopyArithOperands;
using zq::records::CopyItemList;
using zq::records::CopyPointed;
using zq::records::CopyPointedFlat;
using zq::records::CopyText;
using zq::records::NullForm;
using zq::records::Settle;

namespace {

constexpr int kNoMemory = ZQ_ERROR_COPY_NO_MEMORY;

// Drops the pointer without freeing the array: right after a shallow copy that array still belongs
// to the source.
void ClearList(ZQFieldAssignList *list) {
    list->numItems = 0;
    list->fieldAssignList = nullptr;
}

// The two field-assignment lists of the call-guide, service and open-dialog records.
int CopyMappings(ZQFieldAssignList *desIn, const ZQFieldAssignList *srcIn,
                 ZQFieldAssignList *desOut, const ZQFieldAssignList *srcOut) {
    // Both lists are detached before the first copy, so a failure on the input list cannot leave
    // the output list pointing at the source's array.
    ClearList(desIn);
    ClearList(desOut);
    int rc = CopyZQFieldAssignList(desIn, srcIn);
    if (rc == 0) rc = CopyZQFieldAssignList(desOut, srcOut);
    // If the input list copied but the output list did not, the input copy is released here. FALSE
    // keeps the list header, which is embedded in the caller's record.
    if (rc != 0) FreeZQFieldAssignList(desIn, FALSE);
    return rc;
}

// The plain members come with the shallow assignment; CopyMappings then replaces the two lists
// that would otherwise be shared with the source.
int CopySvcAction(ZQSvcActionStruct *des, const ZQSvcActionStruct *src) {
    *des = *src;
    return CopyMappings(&des->inputFieldMapping, &src->inputFieldMapping, &des->outputFieldMapping,
                        &src->outputFieldMapping);
}

// Release routine handed to CopyItemList for the filter API parameters. It frees the values and
// their array but leaves the record itself alone, so the flag in its signature is ignored.
void ReleaseParameters(ZQAssignFilterApiStruct *value, ZQBoolean) {
    if (value->inputValues != nullptr) {
        // The values sit inside one array block, hence FALSE for each of them and a single free
        // for the block afterwards.
        for (unsigned i = 0; i < value->numItems; ++i)
            FreeZQAssignStruct(&value->inputValues[i], FALSE);
        ZqRecordFree(value->inputValues);
    }
    // Count and pointer are reset together, so a second call finds null and frees nothing again.
    value->numItems = 0;
    value->inputValues = nullptr;
}

int CopyMacroParm(ZQMacroParmStruct *des, const ZQMacroParmStruct *src) {
    // The name is an array inside the record, so its bytes are copied whole and nothing has to be
    // released for it; the value is a separate string.
    memcpy(des->name, src->name, sizeof des->name);
    return CopyText(&des->value, src->value);
}

int CopyCOMMethod(ZQCOMMethodStruct *des, const ZQCOMMethodStruct *src) {
    // Starting from zero means that whichever step fails, the members not yet reached are null or
    // empty when Settle is given the release routine.
    memset(des, 0, sizeof *des);
    des->methodType = src->methodType;
    int rc = CopyText(&des->methodName, src->methodName);
    if (rc == 0) rc = CopyText(&des->methodIId, src->methodIId);
    if (rc == 0) rc = CopyZQCOMValueStruct(&des->methodValue, &src->methodValue);
    if (rc == 0) rc = CopyZQCOMMethodParmList(&des->parameterList, &src->parameterList);
    return Settle(des, rc, FreeZQCOMMethodStruct);
}

int CopyCharacteristics(ZQFieldCharacteristics *des, const ZQFieldCharacteristics *src) {
    *des = *src;
    // The property list is emptied before the menu string is copied, so a failure there leaves no
    // link to the source's properties.
    des->props = {};
    int rc = CopyText(&des->charMenu, src->charMenu);
    if (rc == 0) rc = CopyZQPropList(&des->props, &src->props);
    if (rc != 0) {
        // The list copy is the last step, so a failure there leaves the menu string to free. This
        // needs charMenu to hold the copy or null by now, not the source's pointer that the
        // shallow copy put there.
        ZqRecordFree(des->charMenu);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

}  // namespace

extern "C" {

// Copies the whole record first and then replaces the one union member that assignType selects.
// Arithmetic and function assignments come back to this function for their operands and
// parameters, so nested expressions are copied to their full depth. A null argument counts as
// success and leaves des untouched.
int CopyZQAssignStruct(ZQAssignStruct *des, const ZQAssignStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    auto &u = des->u;
    const auto &s = src->u;
    switch (src->assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            return CopyZQValueStruct(&u.value, &s.value);
        case ZQ_ASSIGN_TYPE_PROCESS:
            return CopyText(&u.process, s.process);
        case ZQ_ASSIGN_TYPE_FIELD:
            // From here on the union member is a pointer to a separate record, so CopyPointed is
            // given the routine that copies what it points to.
            return CopyPointed(&u.field, s.field, CopyZQAssignFieldStruct);
        case ZQ_ASSIGN_TYPE_ARITH:
            return CopyPointed(&u.arithOp, s.arithOp, CopyZQArithOpAssignStruct);
        case ZQ_ASSIGN_TYPE_FUNCTION:
            return CopyPointed(&u.function, s.function, CopyZQFunctionAssignStruct);
        case ZQ_ASSIGN_TYPE_DDE:
            return CopyPointed(&u.dde, s.dde, CopyZQDDEStruct);
        case ZQ_ASSIGN_TYPE_SQL:
            return CopyPointed(&u.sql, s.sql, CopyZQAssignSQLStruct);
        case ZQ_ASSIGN_TYPE_FILTER_API:
            return CopyPointed(&u.filterApi, s.filterApi, CopyZQAssignFilterApiStruct);
        default:
            // For other types the shallow copy is the entire result.
            return 0;
    }
}

int CopyZQAssignFieldStruct(ZQAssignFieldStruct *des, const ZQAssignFieldStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    // The qualifier is detached first, because the currency part is copied before it and may fail.
    des->qualifier = {};
    int rc = 0;
    // The union holds a currency pointer just for this tag; for other tags its content stays as
    // the shallow copy left it.
    if (src->tag == ZQ_CURRENCY_FLD)
        rc = CopyPointedFlat(&des->u.currencyField, src->u.currencyField);
    if (rc == 0) rc = CopyZQQualifierStruct(&des->qualifier, &src->qualifier);
    if (rc != 0) {
        // The tag is tested again because with another tag the union does not hold a currency
        // block of this copy, and freeing it would be wrong.
        if (src->tag == ZQ_CURRENCY_FLD) ZqRecordFree(des->u.currencyField);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQFieldAssignStruct(ZQFieldAssignStruct *des, const ZQFieldAssignStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // No clearing is needed beforehand: the id is written here and the assignment is overwritten
    // as a whole by its own copy routine.
    des->fieldId = src->fieldId;
    int rc = CopyZQAssignStruct(&des->assignment, &src->assignment);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// The left operand of the negation is unused and not copied, as its release does not free it.
int CopyZQArithOpAssignStruct(ZQArithOpAssignStruct *des, const ZQArithOpAssignStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // An operand that is not copied stays zero-filled, which lets the failure path below release
    // both operands without asking which operator it is.
    memset(des, 0, sizeof *des);
    // CopyZQAssignStruct is passed in as the operand copier, and it calls back here for an operand
    // that is itself arithmetic.
    int rc = CopyArithOperands(des, src, CopyZQAssignStruct);
    if (rc != 0) {
        FreeZQAssignStruct(&des->operandLeft, FALSE);
        FreeZQAssignStruct(&des->operandRight, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQFunctionAssignStruct(ZQFunctionAssignStruct *des, const ZQFunctionAssignStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // The two plain members are set before the list copy, whose result is returned directly. The
    // release routine passed along is the one for the whole function record.
    des->functionCode = src->functionCode;
    des->noval_ = src->noval_;
    return CopyItemList<&ZQFunctionAssignStruct::parameterList, CopyZQAssignStruct,
                        FreeZQFunctionAssignStruct>(des, src, Capacity::kExact, NullForm::kU);
}

int CopyZQDDEStruct(ZQDDEStruct *des, const ZQDDEStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // Clears the five string pointers before the chain starts. If topic fails, for example,
    // serviceName is already a copy while item, pathToProgram and command are still null, so the
    // release meets no pointer of the source.
    memset(des, 0, sizeof *des);
    des->action = src->action;
    int rc = CopyText(&des->serviceName, src->serviceName);
    if (rc == 0) rc = CopyText(&des->topic, src->topic);
    if (rc == 0) rc = CopyText(&des->item, src->item);
    if (rc == 0) rc = CopyText(&des->pathToProgram, src->pathToProgram);
    if (rc == 0) rc = CopyText(&des->command, src->command);
    return Settle(des, rc, FreeZQDDEStruct);
}

int CopyZQAssignSQLStruct(ZQAssignSQLStruct *des, const ZQAssignSQLStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    int rc = CopyText(&des->sqlCommand, src->sqlCommand);
    // The command is the one member copied separately, so a failure leaves no earlier copy to free
    // and clearing the record is enough.
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQAssignFilterApiStruct(ZQAssignFilterApiStruct *des, const ZQAssignFilterApiStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // Here the list goes first and the plain members follow on success, so ReleaseParameters has
    // to deal with the values alone.
    int rc =
        CopyItemList<&ZQAssignFilterApiStruct::inputValues, CopyZQAssignStruct, ReleaseParameters>(
            des, src, Capacity::kExact, NullForm::kU);
    if (rc != 0) {
        memset(des, 0, sizeof *des);
        return rc;
    }
    memcpy(des->serviceName, src->serviceName, sizeof des->serviceName);
    des->valueIndex = src->valueIndex;
    return 0;
}

int CopyZQPushFieldsStruct(ZQPushFieldsStruct *des, const ZQPushFieldsStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    // Zeroing first keeps assign empty while field is being copied.
    memset(des, 0, sizeof *des);
    int rc = CopyZQAssignFieldStruct(&des->field, &src->field);
    if (rc == 0) rc = CopyZQAssignStruct(&des->assign, &src->assign);
    if (rc != 0) {
        // Needed when assign fails after field was copied. If field itself failed, its copy
        // routine has already zero-filled it, and this call gets an empty record.
        FreeZQAssignFieldStruct(&des->field, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQSQLStruct(ZQSQLStruct *des, const ZQSQLStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    int rc = CopyText(&des->command, src->command);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQFilterStatusStruct(ZQFilterStatusStruct *des, const ZQFilterStatusStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    int rc = CopyText(&des->messageText, src->messageText);
    // As with the SQL records, a single string is copied separately, so there is nothing else to
    // free before clearing.
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// The advanced part keeps reserved1 to reserved3 at 0 in the copy: they carry nothing yet.
int CopyZQFilterActionNotify(ZQFilterActionNotify *des, const ZQFilterActionNotify *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    // The owned members are detached together, because the failure path below releases them all no
    // matter how far the copy got.
    des->user = des->notifyText = des->subjectText = nullptr;
    des->fieldIdList = {};
    des->notifyAdvanced = nullptr;
    int rc = CopyText(&des->user, src->user);
    if (rc == 0) rc = CopyText(&des->notifyText, src->notifyText);
    if (rc == 0) rc = CopyText(&des->subjectText, src->subjectText);
    // A source without an advanced part is not an error; the pointer in the copy just stays null.
    if (rc == 0 && src->notifyAdvanced != nullptr) {
        const ZQFilterActionNotifyAdvanced *from = src->notifyAdvanced;
        // The block comes zeroed, so its nine strings are null until copied and a partly filled
        // block can be released.
        auto *adv = static_cast<ZQFilterActionNotifyAdvanced *>(
            ZqRecordCalloc(1, sizeof(ZQFilterActionNotifyAdvanced)));
        // Attached before the null check and before the strings are copied, so that the failure
        // path reaches the block through des.
        des->notifyAdvanced = adv;
        if (adv == nullptr) rc = kNoMemory;
        if (rc == 0) rc = CopyText(&adv->from, from->from);
        if (rc == 0) rc = CopyText(&adv->replyTo, from->replyTo);
        if (rc == 0) rc = CopyText(&adv->cc, from->cc);
        if (rc == 0) rc = CopyText(&adv->bcc, from->bcc);
        if (rc == 0) rc = CopyText(&adv->organization, from->organization);
        if (rc == 0) rc = CopyText(&adv->mailboxName, from->mailboxName);
        if (rc == 0) rc = CopyText(&adv->headerTemplate, from->headerTemplate);
        if (rc == 0) rc = CopyText(&adv->footerTemplate, from->footerTemplate);
        if (rc == 0) rc = CopyText(&adv->contentTemplate, from->contentTemplate);
    }
    if (rc == 0) rc = CopyZQInternalIdList(&des->fieldIdList, &src->fieldIdList);
    if (rc != 0) {
        ZqRecordFree(des->user);
        ZqRecordFree(des->notifyText);
        ZqRecordFree(des->subjectText);
        // Takes the address of the pointer, with TRUE because the advanced part is a block of its
        // own. The pointer may be null here, when the source had no such part or the copy failed
        // earlier.
        FreeZQFilterActionNotifyAdvanced(&des->notifyAdvanced, TRUE);
        FreeZQInternalIdList(&des->fieldIdList, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQCallGuideStruct(ZQCallGuideStruct *des, const ZQCallGuideStruct *src) {
    if (des == nullptr) return 0;
    // A null source yields an empty record here, whereas routines such as CopyZQSQLStruct leave
    // des as it was.
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    int rc = CopyMappings(&des->inputValueFieldPairs, &src->inputValueFieldPairs,
                          &des->outputValueFieldPairs, &src->outputValueFieldPairs);
    // CopyMappings has already released the input list, so what remains is to drop the plain
    // members and list headers.
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// The action code of the source picks the union member to copy deeply. Each case has to replace
// the pointers that the shallow copy shares with the source; a new action that owns memory
// therefore needs its own case.
int CopyZQFilterActionStruct(ZQFilterActionStruct *des, const ZQFilterActionStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    auto &u = des->u;
    const auto &s = src->u;
    switch (src->action) {
        case ZQ_FILTER_ACTION_NOTIFY:
            return CopyZQFilterActionNotify(&u.notify, &s.notify);
        case ZQ_FILTER_ACTION_MESSAGE:
            return CopyZQFilterStatusStruct(&u.message, &s.message);
        case ZQ_FILTER_ACTION_LOG:
            return CopyText(&u.logFile, s.logFile);
        case ZQ_FILTER_ACTION_PROCESS:
            return CopyText(&u.process, s.process);
        case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
            // Just the label is replaced; the other content of the union member comes from the
            // shallow copy.
            return CopyText(&u.gotoGuide.label, s.gotoGuide.label);
        case ZQ_FILTER_ACTION_FIELDS:
            return CopyZQFieldAssignList(&u.setFields.fieldList, &s.setFields.fieldList);
        case ZQ_FILTER_ACTION_FIELDP:
            return CopyZQPushFieldsList(&u.pushFields.pushFieldsList, &s.pushFields.pushFieldsList);
        case ZQ_FILTER_ACTION_SQL:
            return CopyZQSQLStruct(&u.sqlCommand, &s.sqlCommand);
        case ZQ_FILTER_ACTION_CALLGUIDE:
            return CopyZQCallGuideStruct(&u.callGuide, &s.callGuide);
        case ZQ_FILTER_ACTION_SERVICE:
            return CopySvcAction(&u.serviceAction, &s.serviceAction);
        // Actions not listed keep the shallow copy and report success.
        default:
            return 0;
    }
}

int CopyZQActiveLinkMacroStruct(ZQActiveLinkMacroStruct *des, const ZQActiveLinkMacroStruct *src) {
    if (des == nullptr) return 0;
    // Cleared before the source is tested, so a null source gives an empty macro.
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    memcpy(des->macroName, src->macroName, sizeof des->macroName);
    int rc = CopyText(&des->macroText, src->macroText);
    if (rc == 0)
        rc = CopyItemList<&ZQMacroParmList::parms, CopyMacroParm, FreeZQMacroParmList>(
            &des->macroParms, &src->macroParms, Capacity::kExact, NullForm::kN);
    if (rc != 0) {
        // The parameter list is copied last and has its own release routine, which leaves the
        // macro text to be freed here.
        ZqRecordFree(des->macroText);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQCOMValueStruct(ZQCOMValueStruct *des, const ZQCOMValueStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    int rc = CopyText(&des->valueIId, src->valueIId);
    // The union is copied deeply just for this value type; otherwise it stays as the shallow copy
    // left it.
    if (rc == 0 && src->valueType == ZQ_COM_VALUE_TYPE_VALUE) {
        rc = CopyZQValueStruct(&des->u.value, &src->u.value);
        // Freed when the value fails after the id was copied. It must happen before the record is
        // cleared, or the pointer would be lost.
        if (rc != 0) ZqRecordFree(des->valueIId);
    }
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQAutomationStruct(ZQAutomationStruct *des, const ZQAutomationStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    des->isVisible = src->isVisible;
    int rc = CopyText(&des->autoServerName, src->autoServerName);
    if (rc == 0) rc = CopyText(&des->clsId, src->clsId);
    if (rc == 0) rc = CopyText(&des->action, src->action);
    // The methods are copied one by one through CopyCOMMethod, which settles its own record on
    // failure; the outer Settle then deals with the automation record and its strings.
    if (rc == 0)
        rc = CopyItemList<&ZQCOMMethodList::methodList, CopyCOMMethod, FreeZQCOMMethodList>(
            &des->methodList, &src->methodList, Capacity::kExact, NullForm::kN);
    return Settle(des, rc, FreeZQAutomationStruct);
}

int CopyZQOpenDlgStruct(ZQOpenDlgStruct *des, const ZQOpenDlgStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    // Without this, a failure in an early step would let FreeZQOpenDlgStruct free strings, the
    // query and the sort list that still belong to the source.
    des->targetLocation = des->reportString = des->msg.messageText = nullptr;
    des->query = {};
    des->sortOrderList = {};
    // The two mapping lists are missing from the clearing above because CopyMappings empties them
    // itself before copying.
    int rc = CopyMappings(&des->inputValueFieldPairs, &src->inputValueFieldPairs,
                          &des->outputValueFieldPairs, &src->outputValueFieldPairs);
    if (rc == 0) rc = CopyText(&des->targetLocation, src->targetLocation);
    if (rc == 0) rc = CopyZQQualifierStruct(&des->query, &src->query);
    if (rc == 0) rc = CopyText(&des->msg.messageText, src->msg.messageText);
    if (rc == 0) rc = CopyText(&des->reportString, src->reportString);
    if (rc == 0) rc = CopyZQSortList(&des->sortOrderList, &src->sortOrderList);
    return Settle(des, rc, FreeZQOpenDlgStruct);
}

// Works like CopyZQFilterActionStruct, with the same rule for new actions, and shares the field
// list, push fields, SQL, call-guide and service copies with it. Unlike there, a null source
// clears des.
int CopyZQActiveLinkActionStruct(ZQActiveLinkActionStruct *des,
                                 const ZQActiveLinkActionStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    auto &u = des->u;
    const auto &s = src->u;
    switch (src->action) {
        case ZQ_ACTIVE_LINK_ACTION_MACRO:
            return CopyZQActiveLinkMacroStruct(&u.macro, &s.macro);
        case ZQ_ACTIVE_LINK_ACTION_FIELDS:
            return CopyZQFieldAssignList(&u.setFields.fieldList, &s.setFields.fieldList);
        case ZQ_ACTIVE_LINK_ACTION_PROCESS:
            return CopyText(&u.process, s.process);
        case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
            // The message's other members are already in place from the shallow copy; the text
            // alone needs its own storage.
            return CopyText(&u.message.messageText, s.message.messageText);
        case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
            return CopyText(&u.gotoGuide.label, s.gotoGuide.label);
        case ZQ_ACTIVE_LINK_ACTION_WAIT:
            return CopyText(&u.waitAction.continueButtonTitle, s.waitAction.continueButtonTitle);
        case ZQ_ACTIVE_LINK_ACTION_SET_CHAR:
            return CopyCharacteristics(&u.characteristics, &s.characteristics);
        case ZQ_ACTIVE_LINK_ACTION_DDE:
            return CopyZQDDEStruct(&u.dde, &s.dde);
        case ZQ_ACTIVE_LINK_ACTION_FIELDP:
            return CopyZQPushFieldsList(&u.pushFields.pushFieldsList, &s.pushFields.pushFieldsList);
        case ZQ_ACTIVE_LINK_ACTION_SQL:
            return CopyZQSQLStruct(&u.sqlCommand, &s.sqlCommand);
        case ZQ_ACTIVE_LINK_ACTION_AUTO:
            return CopyZQAutomationStruct(&u.automation, &s.automation);
        case ZQ_ACTIVE_LINK_ACTION_OPENDLG:
            return CopyZQOpenDlgStruct(&u.openDlg, &s.openDlg);
        case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
            return CopyZQCallGuideStruct(&u.callGuide, &s.callGuide);
        case ZQ_ACTIVE_LINK_ACTION_SERVICE:
            return CopySvcAction(&u.service, &s.service);
        default:
            return 0;
    }
}

}  // extern "C"
