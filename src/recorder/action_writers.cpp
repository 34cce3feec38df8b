// Command-file writers of workflow actions: filter and escalation actions, active-link actions,
// and the action records they share (notify, messages, set and push fields, guides, services,
// open-dialog, field characteristics, macros).
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

using zqlog::CountedList;

namespace {

// Passing null for %s is undefined in printf-style formatting, so an absent text is printed as an
// empty one and its line is still written.
const char *Text(const char *s) {
    return s ? s : "";
}

// Writes the server line before the schema line, the closing pair shared by the set-fields,
// push-fields and service records.
void SampleLines(const char *server, const char *schema) {
    LogPrintCharLine(server);
    LogPrintCharLine(schema);
}

}  // namespace

extern "C" {

// The lines carry no labels, so their order alone tells what each one means. Moving or dropping
// one changes the meaning of those after it.
void LogFilterActionNotify(const ZQFilterActionNotify *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%s\n%d\n%s\n%d\n%d\n", Text(value->user), Text(value->notifyText),
             static_cast<int>(value->notifyPriority), Text(value->subjectText),
             static_cast<int>(value->notifyBehavior), static_cast<int>(value->notifyPermission));
    LogPrintNumberLine(value->notifyMechanism);
    // The cross-reference line exists only for mechanism 99. The mechanism is written first, so a
    // reader of the file can tell whether one more number follows.
    if (value->notifyMechanism == 99) LogPrintNumberLine(value->notifyMechanismXRef);
    const ZQFilterActionNotifyAdvanced *a = value->notifyAdvanced;
    // Without an advanced record all nine texts are null, yet each is still passed to the line
    // writer. The number of calls therefore does not depend on whether the record is present. The
    // array holds borrowed pointers and copies no text.
    const char *advanced[] = {a ? a->from : nullptr,
                              a ? a->replyTo : nullptr,
                              a ? a->cc : nullptr,
                              a ? a->bcc : nullptr,
                              a ? a->organization : nullptr,
                              a ? a->mailboxName : nullptr,
                              a ? a->headerTemplate : nullptr,
                              a ? a->footerTemplate : nullptr,
                              a ? a->contentTemplate : nullptr};
    for (const char *text : advanced) LogPrintCharLine(text);
    LogPrintNumberLine(value->fieldIdListType);
    // The list type is written in every case, the ids only when the type says that the list is
    // used.
    if (value->fieldIdListType == ZQ_FIELD_ID_LIST_TYPE_IDS) LogInternalIdList(&value->fieldIdList);
}

// Serves both the active-link message action and the message inside an open-dialog record. The
// type is printed unsigned and the number signed, and the prompting-pane flag comes last.
void LogActLinkMessageStruct(const ZQMessageStruct *value) {
    if (value == nullptr) return;
    LogPrint("%u\n%d\n", value->messageType, static_cast<int>(value->messageNum));
    LogPrintCharLine(value->messageText);
    LogPrintBooleanLine(value->usePromptingPane);
}

void LogSetFieldsAction(const ZQSetFieldsActionStruct *value) {
    if (value == nullptr) return;
    LogFieldAssignList(&value->fieldList);
    SampleLines(value->sampleServer, value->sampleSchema);
}

void LogPushFieldsAction(const ZQPushFieldsActionStruct *value) {
    if (value == nullptr) return;
    LogPushFieldsList(&value->pushFieldsList);
    SampleLines(value->sampleServer, value->sampleSchema);
}

void LogCallGuideStruct(const ZQCallGuideStruct *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%s\n%d\n", value->serverName, value->guideName,
             static_cast<int>(value->guideMode));
    LogPrint("%s\n%s\n", value->sampleServer, value->sampleGuide);
}

// The input mapping goes out before the output mapping. Both use the same writer, so only their
// order tells them apart.
void LogSvcActionStruct(const ZQSvcActionStruct *value) {
    if (value == nullptr) return;
    LogPrintCharLine(value->serverName);
    LogPrintCharLine(value->serviceSchema);
    LogPrintNumberLine(value->requestIdMap);
    LogFieldAssignList(&value->inputFieldMapping);
    LogFieldAssignList(&value->outputFieldMapping);
    SampleLines(value->sampleServer, value->sampleSchema);
}

void LogFieldCharacteristics(const ZQFieldCharacteristics *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->option);
    LogPrintNumberLine(value->fieldId);
    LogBooleanChar(value->charMenu);
    LogPropList(&value->props);
    // Only the value 1 counts as focus: a stored 2 is written like 0, where a plain test for
    // non-zero would write it as true.
    LogPrintBooleanLine(value->focus == 1);
    LogPrintNumberLine(value->accessOption);
}

// The query, the message and the sort list are members of the record, so their addresses are never
// null here. The message writer therefore always adds its lines between the suppress flag and the
// polling interval, even when the message is blank.
void LogOpenDlgStruct(const ZQOpenDlgStruct *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%s\n%s\n", value->serverName, value->schemaName, value->vuiLabel);
    LogPrintBooleanLine(value->closeBox);
    LogFieldAssignList(&value->inputValueFieldPairs);
    LogFieldAssignList(&value->outputValueFieldPairs);
    LogPrint("%d\n%s\n", static_cast<int>(value->windowMode), Text(value->targetLocation));
    LogQualifierStruct(&value->query);
    LogPrintBooleanLine(value->noMatchContinue);
    LogPrintBooleanLine(value->suppressEmptyLst);
    LogActLinkMessageStruct(&value->msg);
    // The cast makes the argument match %lu whatever integer type the field has on the platform.
    LogPrint("%lu\n", static_cast<unsigned long>(value->pollinginterval));
    LogPrintCharLine(value->reportString);
    LogSortList(&value->sortOrderList);
}

// The action number is written first and also selects the union member to read. Each case must
// read the member that belongs to its number, since the members share storage.
void LogFilterActionStruct(const ZQFilterActionStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->action);
    const auto &u = value->u;
    // These numbers are not those of active-link actions: set fields is 4 here and 2 there, a
    // process is 5 here and 3 there. A case cannot be copied between the two switches without
    // renumbering it.
    switch (value->action) {
        case 1:
            LogFilterActionNotify(&u.notify);
            break;
        case 2:
            // Written in place and not through LogActLinkMessageStruct, because a filter message
            // has no prompting-pane line: it takes three values where the active-link form takes
            // four.
            LogPrint("%u\n%d\n%s\n", u.message.messageType, static_cast<int>(u.message.messageNum),
                     Text(u.message.messageText));
            break;
        case 3:
            LogPrintCharLine(u.logFile);
            break;
        case 4:
            LogSetFieldsAction(&u.setFields);
            break;
        case 5:
            LogPrintCharLine(u.process);
            break;
        case 6:
            LogPushFieldsAction(&u.pushFields);
            break;
        case 7:
            LogPrintCharLine(u.sqlCommand.server);
            LogPrintCharLine(u.sqlCommand.command);
            break;
        case 8:
            // Both numbers are written as stored whatever the tag is; the tag goes first so that
            // the second can be interpreted by it.
            LogPrintNumberLine(u.gotoAction.tag);
            LogPrintNumberLine(u.gotoAction.fieldIdOrValue);
            break;
        case 9:
            LogCallGuideStruct(&u.callGuide);
            break;
        case 10:
            LogPrintBooleanLine(u.exitGuide.closeAll);
            break;
        case 11:
            LogPrintCharLine(u.gotoGuide.label);
            break;
        case 12:
            LogSvcActionStruct(&u.serviceAction);
            break;
        // An unknown action leaves just its number line, with no data after it.
        default:
            break;
    }
}

// Each item is passed by address, so the null check in LogFilterActionStruct never skips one.
void LogFilterActionList(const ZQFilterActionList *value) {
    CountedList(value, &ZQFilterActionList::actionList,
                [](const ZQFilterActionStruct &a) { LogFilterActionStruct(&a); });
}

// Follows the same plan as the filter version, number first and then the chosen member, but with
// its own numbering and some actions that filters lack, such as macros and dialogs.
void LogActiveLinkActionStruct(const ZQActiveLinkActionStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->action);
    const auto &u = value->u;
    switch (value->action) {
        case 1: {
            const ZQMacroParmList &parms = u.macro.macroParms;
            // A null array forces the count to 0, so the printed count matches the pairs that
            // follow. With numItems 3 and no array, the line says 0 and the loop does not run.
            unsigned n = parms.parms ? parms.numItems : 0;
            LogPrint("%s\n%s\n%u\n", u.macro.macroName, Text(u.macro.macroText), n);
            for (unsigned i = 0; i < n; ++i)
                LogPrint("%s\n%s\n", parms.parms[i].name, Text(parms.parms[i].value));
            break;
        }
        case 2:
            LogSetFieldsAction(&u.setFields);
            break;
        case 3:
            LogPrintCharLine(u.process);
            break;
        case 4:
            LogActLinkMessageStruct(&u.message);
            break;
        case 5:
            LogFieldCharacteristics(&u.characteristics);
            break;
        case 6:
            LogDDEStruct(&u.dde);
            break;
        case 7:
            LogPushFieldsAction(&u.pushFields);
            break;
        case 10:
            LogOpenDlgStruct(&u.openDlg);
            break;
        // The record's first flag: a form named for commit, the close-all flag.
        case 11:
            // The form name itself is not written, only whether it has a first character.
            LogPrintBooleanLine(u.commitChanges.schemaName[0] != '\0');
            break;
        case 12:
            LogPrintBooleanLine(u.closeWnd.closeAll);
            break;
        case 13:
            LogCallGuideStruct(&u.callGuide);
            break;
        case 14:
            LogPrintBooleanLine(u.exitGuide.closeAll);
            break;
        case 15:
            LogPrintCharLine(u.gotoGuide.label);
            break;
        case 16:
            LogPrintCharLine(u.waitAction.continueButtonTitle);
            break;
        case 18:
            LogSvcActionStruct(&u.service);
            break;
        // Numbers without a case, such as 8, 9 and 17, end here with only their number line
        // written.
        default:
            break;
    }
}

void LogActiveLinkActionList(const ZQActiveLinkActionList *value) {
    CountedList(value, &ZQActiveLinkActionList::actionList,
                [](const ZQActiveLinkActionStruct &a) { LogActiveLinkActionStruct(&a); });
}

// A signal of a type above 2147483599 is written as two empty lines.
void LogSignalList(const ZQSignalList *value) {
    CountedList(value, &ZQSignalList::signalList, [](const ZQSignalStruct &signal) {
        // The cast to unsigned sends negative types down this branch too: -1 becomes 4294967295,
        // which is above the limit. The value 2147483599 itself is still written normally.
        if (static_cast<uint32_t>(signal.signalType) > 2147483599u) {
            LogPrint("\n\n");
            // Leaves only the lambda, so the signals after this one are still written. The two
            // empty lines stand where the type and the argument would be.
            return;
        }
        LogPrintNumberLine(static_cast<unsigned>(signal.signalType));
        LogPrintCharLine(signal.sigArgument);
    });
}

}  // extern "C"
