// Result printers of workflow actions: filter and escalation actions, active-link actions, and
// the records they carry. Each action prints its kind in words and its record behind the nested
// prefix (limit 50).
#include <iterator>
#include <string>

#include "recorder/printer_words.h"
#include "recorder/recorder.h"

using zqprint::Nested;
using zqprint::PrintWord;
using zqprint::Words;

namespace {

// The index is the action number, so order matters and a new kind goes at the end. The null at 0
// keeps NOTIFY at 1 and SERVICE at 12, in step with the case numbers in the filter printer.
const char *const kFilterActions[] = {nullptr,      "NOTIFY",     "MESSAGE",     "LOG FILE",
                                      "SET FIELDS", "PROCESS",    "PUSH FIELDS", "DIRECT SQL",
                                      "GOTO",       "CALL GUIDE", "EXIT GUIDE",  "GOTO GUIDE LABEL",
                                      "SERVICE"};
// Active links number their actions differently from filters: index 4 is MESSAGE here and SET
// FIELDS above. The 19 slots cover numbers 0 to 18.
const char *const kLinkActions[] = {nullptr,        "MACRO",
                                    "FIELDS",       "PROCESS",
                                    "MESSAGE",      "SET FIELD CHARACTERISTICS",
                                    "DDE",          "PUSH FIELDS",
                                    "DIRECT SQL",   "AUTOMATION",
                                    "OPEN WINDOW",  "COMMIT CHANGES",
                                    "CLOSE WINDOW", "CALL GUIDE",
                                    "EXIT GUIDE",   "GOTO GUIDE LABEL",
                                    "WAIT",         "GOTO",
                                    "SERVICE"};
// This table has no null at the front: number 0 is a kind of its own, NONE.
const char *const kFieldIdLists[] = {"NONE", "ALL", "LIST", "CHANGED"};
// Shares its index with kGotoLabels; a tag added to one table needs an entry in the other and a
// wider range check in PrintGoto.
const char *const kGotoTags[] = {nullptr, "FIELD XREF", "ABSOLUTE ORDER", "OFFSET FORWARD",
                                 "OFFSET BACKWARD"};
const char *const kGotoLabels[] = {
    nullptr, "   Field Id:", "   Execution Order:", "   Execution Order Advance By:",
    "   Execution Order Backup By:"};
// Numbers 3 and 4 have no word, and the nulls hold their places so that PROMPT stays at 5. Filters
// use the first three entries, active links all eight.
const char *const kMessageTypes[] = {"NOTE",  "WARNING", "ERROR",      nullptr,
                                     nullptr, "PROMPT",  "ACCESSIBLE", "TOOLTIP"};

// Returns a new string, so callers can use c_str() on the result within the same call: the
// temporary lives until the full expression ends. Keeping that pointer for a later statement would
// leave it dangling.
std::string Cat(const std::string &in, const char *text) {
    return in + text;
}

// Shared by filter messages, active-link messages and the message of an open window. The types
// argument limits how much of kMessageTypes applies: a filter passes 3, so type 5 counts as
// unknown there, while an active link passes 8 and gets PROMPT.
void PrintMessage(const std::string &in, const char *title, unsigned type, long number,
                  const char *text, size_t types) {
    ZQAPIPrint("%s%s\n", in.c_str(), title);
    PrintWord(Cat(in, "   Message type: ").c_str(), type,
              {kMessageTypes, types, "<unknown type = %u>"});
    // The parameter is a long so that callers can pass their own integer type, and it is narrowed
    // here to the 32-bit type the printer takes.
    ZQAPIPrintResLong("   Message number:", static_cast<ZQLong32>(number));
    ZQAPIPrintResChar("   Message:", text);
}

// Prints the basic members, then the mechanism, then the mail details, and last the field ids. The
// blocks without conditions are printed even when empty, which keeps the layout the same from one
// notification to the next.
void PrintNotify(const std::string &in, const ZQFilterActionNotify &n) {
    ZQAPIPrint("%sNotify Struct:\n", in.c_str());
    ZQAPIPrintResChar("   User:", n.user);
    ZQAPIPrintResChar("   Text:", n.notifyText);
    ZQAPIPrintResZQInternalId("   Priority:", n.notifyPriority);
    ZQAPIPrintResChar("   Subject:", n.subjectText);
    ZQAPIPrintResZQInternalId("   Behavior:", n.notifyBehavior);
    ZQAPIPrintResZQInternalId("   Permission:", n.notifyPermission);
    // A switch and not a word table, because 99 lies far from 1 to 3 and brings a second line with
    // the field id.
    switch (n.notifyMechanism) {
        case 1:
            ZQAPIPrint("   Mechanism: ALERT\n");
            break;
        case 2:
            ZQAPIPrint("   Mechanism: E-MAIL\n");
            break;
        case 3:
            ZQAPIPrint("   Mechanism: DEFAULT\n");
            break;
        case 99:
            ZQAPIPrint("   Mechanism: CROSS-REFERENCE\n");
            ZQAPIPrint("      Cross reference field id: %d\n",
                       static_cast<int>(n.notifyMechanismXRef));
            break;
        default:
            // An unlisted mechanism is shown by its bare number; 7 gives "Mechanism: 7".
            ZQAPIPrint("   Mechanism: %u\n", n.notifyMechanism);
            break;
    }
    // The advanced record is optional. Each text below falls back to null when it is missing, so
    // the nine labels are printed either way and the null pointer is never followed.
    const ZQFilterActionNotifyAdvanced *a = n.notifyAdvanced;
    struct {
        const char *label, *text;
    } advanced[] = {{"   From user:", a ? a->from : nullptr},
                    {"   Reply To:", a ? a->replyTo : nullptr},
                    {"   Cc user:", a ? a->cc : nullptr},
                    {"   Bcc user:", a ? a->bcc : nullptr},
                    {"   Organization:", a ? a->organization : nullptr},
                    {"   Mailbox name:", a ? a->mailboxName : nullptr},
                    {"   Header template:", a ? a->headerTemplate : nullptr},
                    {"   Footer template:", a ? a->footerTemplate : nullptr},
                    {"   Content template:", a ? a->contentTemplate : nullptr}};
    for (const auto &line : advanced) ZQAPIPrintResChar(line.label, line.text);
    PrintWord(Cat(in, "   Field Id List: ").c_str(), n.fieldIdListType,
              {kFieldIdLists, std::size(kFieldIdLists), "<undefined type = %u>"});
    // The ids mean something for a list type that names its fields. For the others the type line
    // above is the whole answer.
    if (n.fieldIdListType == ZQ_FIELD_ID_LIST_TYPE_IDS)
        ZQAPIPrintResZQInternalIdList("      Field List:", "      ", &n.fieldIdList);
}

void PrintSamples(const char *server, const char *schema) {
    ZQAPIPrintResChar("   Sample Server:", server);
    ZQAPIPrintResChar("   Sample Schema:", schema);
}

// Prints each item as a pair at the same depth: first the target field, then what is assigned to
// it. Both go through the assignment printer, so fields look the same on either side.
void PrintPushFields(const std::string &in, const ZQPushFieldsActionStruct &p) {
    const ZQPushFieldsList &list = p.pushFieldsList;
    // A missing array counts as 0 items whatever numItems says, which keeps the loop from indexing
    // a null pointer.
    unsigned n = list.pushFieldsList ? list.numItems : 0;
    ZQAPIPrint("%sPush Fields List: %u items\n", in.c_str(), n);
    std::string nested = Nested(in.c_str(), 40);
    for (unsigned i = 0; i < n; ++i) {
        ZQAPIPrint("%sPush Fields Struct:\n", nested.c_str());
        // Starts zeroed so that no member is left undefined; only the type and the field pointer
        // are set afterwards.
        ZQAssignStruct target = {};
        // Type 2 makes the assignment printer read u.field, the member filled on the next line.
        // The two must change together.
        target.assignType = 2;
        // The cast is needed because the union holds a pointer to non-const. The printer takes the
        // wrapper as const, and the wrapper borrows the field, so nothing is copied or freed.
        target.u.field = const_cast<ZQAssignFieldStruct *>(&list.pushFieldsList[i].field);
        ZQAPIPrintResZQAssignStruct(Nested(nested.c_str(), 40).c_str(), &target);
        ZQAPIPrintResZQAssignStruct(Nested(nested.c_str(), 40).c_str(),
                                    &list.pushFieldsList[i].assign);
    }
    PrintSamples(p.sampleServer, p.sampleSchema);
}

void PrintSQL(const std::string &in, const ZQSQLStruct &s) {
    ZQAPIPrint("%sSQL Struct:\n", in.c_str());
    ZQAPIPrintResChar("   Server:", s.server);
    // Tells a missing command from an empty one: null gives the word NULL, and an empty text goes
    // through the usual text line.
    if (s.command)
        ZQAPIPrintResChar("   SQL Command:", s.command);
    else
        ZQAPIPrint("   SQL Command: NULL\n");
}

// Prints the tag in words and then its number under a label that explains it. Tag 3 with value 2
// gives "OFFSET FORWARD" and then 2 behind "Execution Order Advance By:".
void PrintGoto(const std::string &in, const ZQGotoActionStruct &g) {
    ZQAPIPrint("%sGoto Action Struct:\n", in.c_str());
    PrintWord(Cat(in, "   Tag: ").c_str(), g.tag,
              {kGotoTags, std::size(kGotoTags), "<unknown tag = %u>"});
    // Keeps the index inside the five labels and off the null at 0. For another tag just the tag
    // line appears.
    if (g.tag >= 1 && g.tag <= 4) ZQAPIPrintResZQInternalId(kGotoLabels[g.tag], g.fieldIdOrValue);
}

// Shared by filter action 9 and active-link action 13, which carry the same record.
void PrintCallGuide(const std::string &in, const ZQCallGuideStruct &c) {
    ZQAPIPrint("%sCall Guide Struct:\n", in.c_str());
    ZQAPIPrintResChar("   Server Name:", c.serverName);
    ZQAPIPrintResChar("   Guide Name:", c.guideName);
    ZQAPIPrintResInt("   Guide Mode:", c.guideMode);
    ZQAPIPrintResZQInternalId("   Guide Table Id:", c.guideTableId);
    ZQAPIPrintResChar("   Sample Server Name:", c.sampleServer);
    ZQAPIPrintResChar("   Sample Guide Name:", c.sampleGuide);
}

// Serves records whose one printed member is the close-all flag: leaving a guide and closing a
// window. The title tells them apart.
void PrintFlagStruct(const std::string &in, const char *title, ZQBoolean closeAll) {
    ZQAPIPrint("%s%s\n", in.c_str(), title);
    ZQAPIPrintResZQBoolean("   Close All Windows:", closeAll);
}

void PrintService(const std::string &in, const ZQSvcActionStruct &s) {
    ZQAPIPrint("%sSvc Action Struct:\n", in.c_str());
    ZQAPIPrintResChar("          Server:", s.serverName);
    ZQAPIPrintResChar("          Schema:", s.serviceSchema);
    ZQAPIPrintResZQInternalId("  request Id Map:", s.requestIdMap);
    // Input comes before output, and no heading is printed for either, so this order is what tells
    // a reader which mapping is which.
    ZQAPIPrintResZQFieldAssignList(in.c_str(), &s.inputFieldMapping);
    ZQAPIPrintResZQFieldAssignList(in.c_str(), &s.outputFieldMapping);
    PrintSamples(s.sampleServer, s.sampleSchema);
}

}  // namespace

extern "C" {

// Prints the kind first and then the record that belongs to it. Since the word line comes before
// the switch, an action without a record or with an unknown number still leaves a trace.
void ZQAPIPrintResZQFilterActionStruct(const char *header, const ZQFilterActionStruct *value) {
    if (value == nullptr) return;
    // A std::string must not be built from a null pointer, so a null header becomes an empty
    // prefix here.
    std::string in = header ? header : "";
    PrintWord(Cat(in, "Filter Action Struct: ").c_str(), value->action,
              {kFilterActions, std::size(kFilterActions), "<undefined action = %u>"});
    std::string nested = Nested(header, 50);
    // The members of u share their storage, so just the one that matches value->action may be
    // read. The case numbers below are what keeps this right.
    const auto &u = value->u;
    switch (value->action) {
        case 1:
            PrintNotify(nested, u.notify);
            break;
        case 2:
            // The 3 limits the types to NOTE, WARNING and ERROR; the later words of the table
            // belong to active links.
            PrintMessage(nested, "Filter Status Struct:", u.message.messageType,
                         u.message.messageNum, u.message.messageText, 3);
            break;
        case 3:
            ZQAPIPrintResChar("   Filename:", u.logFile);
            break;
        case 4:
            ZQAPIPrintResZQFieldAssignList(nested.c_str(), &u.setFields.fieldList);
            PrintSamples(u.setFields.sampleServer, u.setFields.sampleSchema);
            break;
        case 5:
            ZQAPIPrintResChar("   Filename:", u.process);
            break;
        case 6:
            PrintPushFields(nested, u.pushFields);
            break;
        case 7:
            PrintSQL(nested, u.sqlCommand);
            break;
        case 8:
            PrintGoto(nested, u.gotoAction);
            break;
        case 9:
            PrintCallGuide(nested, u.callGuide);
            break;
        case 10:
            PrintFlagStruct(nested, "Exit Guide Struct:", u.exitGuide.closeAll);
            break;
        case 11:
            ZQAPIPrint("%sGoto Guide Label Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Label:", u.gotoGuide.label);
            break;
        case 12:
            PrintService(nested, u.serviceAction);
            break;
        default:
            break;
    }
}

void ZQAPIPrintResZQFilterActionList(const char *header, const char *listType,
                                     const ZQFilterActionList *value) {
    std::string in = header ? header : "";
    // Covers both a null list and a list without an array. The heading is then still printed, with
    // 0 items, so an empty Else branch is visible in the result.
    unsigned n = value && value->actionList ? value->numItems : 0;
    // With an empty header, listType "If" and two actions this gives "If Action List: 2 items".
    ZQAPIPrint("%s%s Action List: %u items\n", in.c_str(), listType ? listType : "", n);
    std::string nested = Nested(header, 50);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQFilterActionStruct(nested.c_str(), &value->actionList[i]);
}

// The active-link twin of the filter printer: the same null handling and prefix depth, but its own
// numbers and union. Inner records that both kinds carry go through the shared helpers above.
void ZQAPIPrintResZQActiveLinkActionStruct(const char *header,
                                           const ZQActiveLinkActionStruct *value) {
    if (value == nullptr) return;
    std::string in = header ? header : "";
    PrintWord(Cat(in, "Active Link Action Struct: ").c_str(), value->action,
              {kLinkActions, std::size(kLinkActions), "<undefined action = %u>"});
    std::string nested = Nested(header, 50);
    const auto &u = value->u;
    switch (value->action) {
        // The braces give parms and n a scope of their own; without them the later case labels
        // would jump past their initialization, which C++ rejects.
        case 1: {
            const ZQMacroParmList &parms = u.macro.macroParms;
            unsigned n = parms.parms ? parms.numItems : 0;
            ZQAPIPrint("%sActive Link Macro Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Macro Name:", u.macro.macroName);
            ZQAPIPrintResChar("   Macro Text:", u.macro.macroText);
            ZQAPIPrint("%s   Macro Parms: %u\n", nested.c_str(), n);
            for (unsigned i = 0; i < n; ++i) {
                // Ends without a line break because the value is added by the next call, so
                // nothing may be printed in between. Parameters are counted from 0.
                ZQAPIPrint("%s      Macro parm (%d): %s", nested.c_str(), static_cast<int>(i),
                           parms.parms[i].name);
                // A parameter without a value prints as empty text, since passing a null pointer
                // to %s is undefined.
                ZQAPIPrint(" =  %s\n", parms.parms[i].value ? parms.parms[i].value : "");
            }
            break;
        }
        case 2:
            ZQAPIPrintResZQFieldAssignList(nested.c_str(), &u.setFields.fieldList);
            PrintSamples(u.setFields.sampleServer, u.setFields.sampleSchema);
            break;
        case 3:
            ZQAPIPrintResChar("   Process:", u.process);
            break;
        case 4:
            // Passes the full table size, so PROMPT, ACCESSIBLE and TOOLTIP are known types here,
            // unlike in filter messages.
            PrintMessage(nested, "Message Struct:", u.message.messageType, u.message.messageNum,
                         u.message.messageText, std::size(kMessageTypes));
            ZQAPIPrintResZQBoolean("   Use Prompting Pane?:", u.message.usePromptingPane);
            break;
        case 5:
            ZQAPIPrint("%sField Characteristics Struct:\n", nested.c_str());
            ZQAPIPrintResZQInternalId("   Field Id:", u.characteristics.fieldId);
            // A missing menu name is shown as NULL, which keeps it apart from a name that is
            // present but empty.
            if (u.characteristics.charMenu)
                ZQAPIPrintResChar("   Char Menu:", u.characteristics.charMenu);
            else
                ZQAPIPrint("   Char Menu: NULL\n");
            ZQAPIPrintResZQPropList(nested.c_str(), &u.characteristics.props);
            ZQAPIPrintResZQInternalId("   Reset Focus:", u.characteristics.focus);
            ZQAPIPrintResZQInternalId("   Access option:", u.characteristics.accessOption);
            break;
        case 6:
            ZQAPIPrint("%sDDE Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Service name:", u.dde.serviceName);
            ZQAPIPrintResChar("   Topic:", u.dde.topic);
            ZQAPIPrintResZQInternalId("   Action:", u.dde.action);
            ZQAPIPrintResChar("   Path to Program:", u.dde.pathToProgram);
            ZQAPIPrintResChar("   Command:", u.dde.command);
            ZQAPIPrintResChar("   Item:", u.dde.item);
            break;
        case 7:
            PrintPushFields(nested, u.pushFields);
            break;
        case 8:
            PrintSQL(nested, u.sqlCommand);
            break;
        case 9:
            ZQAPIPrint("%sOutbound Automation Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Auto Server Name:", u.automation.autoServerName);
            ZQAPIPrintResZQBoolean("   Automation Server Showing Flag:", u.automation.isVisible);
            ZQAPIPrintResChar("   Class Id:", u.automation.clsId);
            ZQAPIPrintResChar("   Automation Action:", u.automation.action);
            break;
        // The longest record: names first, then two assignment lists, the query, a message and the
        // sort order. It is built from the same helpers as the smaller actions.
        case 10: {
            const ZQOpenDlgStruct &d = u.openDlg;
            ZQAPIPrint("%sOpen Dialog Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Server Name:", d.serverName);
            ZQAPIPrintResChar("   Schema Name:", d.schemaName);
            ZQAPIPrintResChar("   VUI Label:", d.vuiLabel);
            ZQAPIPrintResZQBoolean("   Close Box Showing Flag:", d.closeBox);
            // The two lists have the same form, so each gets a heading of its own to show its
            // direction.
            ZQAPIPrint("%s   Input Values:\n", nested.c_str());
            ZQAPIPrintResZQFieldAssignList(nested.c_str(), &d.inputValueFieldPairs);
            ZQAPIPrint("%s   Output Values:\n", nested.c_str());
            ZQAPIPrintResZQFieldAssignList(nested.c_str(), &d.outputValueFieldPairs);
            ZQAPIPrintResInt("   Window Mode:", d.windowMode);
            ZQAPIPrintResChar("   Target Location:", d.targetLocation);
            ZQAPIPrintResZQBoolean("   No Match Continue:", d.noMatchContinue);
            ZQAPIPrintResZQInternalId("   Polling Interval:", d.pollinginterval);
            // Nested once more, so the lines of the condition stand below those of the dialog they
            // belong to.
            ZQAPIPrintResZQQualifierStruct(Nested(nested.c_str(), 40).c_str(), &d.query);
            PrintMessage(nested, "Message Struct:", d.msg.messageType, d.msg.messageNum,
                         d.msg.messageText, std::size(kMessageTypes));
            ZQAPIPrintResChar("   Report String:", d.reportString);
            ZQAPIPrintResZQSortList(nested.c_str(), &d.sortOrderList);
            ZQAPIPrintResZQBoolean("   Suppress Empty List:", d.suppressEmptyLst);
            break;
        }
        // Number 11, COMMIT CHANGES, has no case: it carries no record to print and ends with the
        // word line above.
        case 12:
            PrintFlagStruct(nested, "Close Window Struct:", u.closeWnd.closeAll);
            break;
        case 13:
            PrintCallGuide(nested, u.callGuide);
            break;
        case 14:
            PrintFlagStruct(nested, "Exit Guide Struct:", u.exitGuide.closeAll);
            break;
        case 15:
            ZQAPIPrint("%sGoto Guide Label Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Label:", u.gotoGuide.label);
            break;
        case 16:
            ZQAPIPrint("%sWait Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Continue Button Title:", u.waitAction.continueButtonTitle);
            break;
        // Goto is 17 here and 8 for filters, but the record is the same, so the tag and label
        // rules of PrintGoto hold for both.
        case 17:
            PrintGoto(nested, u.gotoAction);
            break;
        case 18:
            PrintService(nested, u.service);
            break;
        // Reached by 11 and by numbers outside the table. The word line has already shown the kind
        // or the undefined number, so nothing is added.
        default:
            break;
    }
}

void ZQAPIPrintResZQActiveLinkActionList(const char *header, const char *listType,
                                         const ZQActiveLinkActionList *value) {
    std::string in = header ? header : "";
    // The same rule as for filter lists: without an array the count is 0 and the loop does not
    // run, whatever numItems holds.
    unsigned n = value && value->actionList ? value->numItems : 0;
    // Names the active link in the heading, which the filter form does not: listType "Else" with
    // one action gives "Active Link Else Action List: 1 items".
    ZQAPIPrint("%sActive Link %s Action List: %u items\n", in.c_str(), listType ? listType : "", n);
    std::string nested = Nested(header, 50);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQActiveLinkActionStruct(nested.c_str(), &value->actionList[i]);
}

}  // extern "C"
