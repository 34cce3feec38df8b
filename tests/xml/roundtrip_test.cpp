// Every kind of definition written to an XML document through the calls, parsed and read back:
// the records read give the same document again, and the members checked here came through.
// The documents go to docs/, which the case xml_documents_schema validates against the schema.
#include <gtest/gtest.h>
#include <zq/zq.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/session_fixture.h"
#include "base/record_alloc.h"
#include "records/copy.h"

namespace {

// Builds definition records on the heap, writes them with the ZQSet...ToXML calls, parses the
// text, reads records back with the ZQGet...FromXML calls and writes those again; the second
// document must equal the first character for character. The builders below fetch nested strings
// through S and nested lists through Calloc, because the FreeZQ calls later release each piece. A
// header call comes first and a footer call last, and a stream must be parsed before objects are
// read from it. Two further tests cover refused documents and the results of failing calls.
char *S(const char *text) {
    return strdup(text);
}

// Zeroed memory matters: the builders set only some members, and the rest must read as 0, NULL or
// an empty string to the writers and the Free calls. T must therefore be a plain C record with no
// constructor to run.
template <typename T>
T *Calloc(size_t n) {
    return static_cast<T *>(calloc(n, sizeof(T)));
}

// name comes without the extension. The temporary stream is closed at the end of the statement, so
// the file is complete when the function returns, and a later failure in the test still leaves it
// for the schema check.
void SaveDoc(const std::string &name, const char *text) {
    std::ofstream(std::string(ZQ_XML_DOCS) + "/" + name + ".xml") << text;
}

// The string in the returned value is owned by whichever record it is stored in; putting one
// result into two records would free it twice.
ZQValueStruct CharValue(const char *text) {
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_CHAR;
    v.u.charVal = S(text);
    return v;
}

// Three properties chosen for what is easily lost in text: markup characters, a real without an
// exact form, and the lowest integer. Each call allocates a fresh list, so every owner can release
// its own.
ZQPropList Props() {
    ZQPropList p = {3, Calloc<ZQPropStruct>(3)};
    p.props[0].prop = 20;
    // Both kinds of quote, the ampersand and the brackets are markup characters, and the last five
    // bytes are UTF-8: two for é and three for €. The reader has to give back the same bytes.
    p.props[0].value = CharValue("a <tag> & \"quotes\" 'and' \xc3\xa9\xe2\x82\xac");
    p.props[1].prop = 21;
    p.props[1].value.dataType = ZQ_DATA_TYPE_REAL;
    // 0.1 has no exact binary form, and the test compares what is read with ==. The writer must
    // put out enough digits to lead back to the same double.
    p.props[1].value.u.realVal = 0.1;
    p.props[2].prop = 22;
    p.props[2].value.dataType = ZQ_DATA_TYPE_INTEGER;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    p.props[2].value.u.intVal = -2147483647 - 1;
    return p;
}

// status = 'Open' AND NOT (count + 1 > 5)
ZQQualifierStruct Query() {
    // The root is returned by value while both operands are heap nodes, so each call yields a
    // separate tree with its own nodes. That lets one shape be used by forms, filters, menus and
    // limits that are all released separately.
    ZQQualifierStruct q = {};
    q.operation = ZQ_COND_OP_AND;
    auto *left = Calloc<ZQQualifierStruct>(1);
    left->operation = ZQ_COND_OP_REL_OP;
    left->u.relOp = Calloc<ZQRelOpStruct>(1);
    left->u.relOp->operation = 1;
    left->u.relOp->operandLeft.tag = ZQ_FIELD;
    left->u.relOp->operandLeft.u.fieldId = 7;
    left->u.relOp->operandRight.tag = ZQ_VALUE;
    left->u.relOp->operandRight.u.value = CharValue("Open");
    auto *right = Calloc<ZQQualifierStruct>(1);
    right->operation = ZQ_COND_OP_NOT;
    right->u.notQual = Calloc<ZQQualifierStruct>(1);
    right->u.notQual->operation = ZQ_COND_OP_REL_OP;
    // rel is another name for the node just hung below the NOT, so filling it here completes the
    // tree in place. Its left side is itself a calculation, field 8 plus 1, compared with 5.
    ZQRelOpStruct *rel = right->u.notQual->u.relOp = Calloc<ZQRelOpStruct>(1);
    rel->operation = 3;
    rel->operandLeft.tag = ZQ_ARITHMETIC;
    rel->operandLeft.u.arithOp = Calloc<ZQArithOpStruct>(1);
    rel->operandLeft.u.arithOp->operation = 1;
    // ZQ_FIELD_DB shares the fieldId member with ZQ_FIELD, so only the tag tells the two apart; it
    // has to be written along with the number.
    rel->operandLeft.u.arithOp->operandLeft.tag = ZQ_FIELD_DB;
    rel->operandLeft.u.arithOp->operandLeft.u.fieldId = 8;
    rel->operandLeft.u.arithOp->operandRight.tag = ZQ_VALUE;
    rel->operandLeft.u.arithOp->operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    rel->operandLeft.u.arithOp->operandRight.u.value.u.intVal = 1;
    rel->operandRight.tag = ZQ_VALUE;
    rel->operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    rel->operandRight.u.value.u.intVal = 5;
    q.u.andor.operandLeft = left;
    q.u.andor.operandRight = right;
    return q;
}

// One item for each of four assignment types, with process, SQL and DDE nested as function
// parameters and as an operand. FilterActions puts a fresh list into three of its actions, so a
// loss in any of these shapes shows up in several places.
ZQFieldAssignList Assignments() {
    ZQFieldAssignList l = {4, Calloc<ZQFieldAssignStruct>(4)};
    l.fieldAssignList[0].fieldId = 536870913;
    l.fieldAssignList[0].assignment.assignType = ZQ_ASSIGN_TYPE_VALUE;
    l.fieldAssignList[0].assignment.u.value = CharValue("line one\nline two\ttabbed");
    l.fieldAssignList[1].fieldId = 2;
    l.fieldAssignList[1].assignment.assignType = ZQ_ASSIGN_TYPE_FIELD;
    ZQAssignFieldStruct *f = l.fieldAssignList[1].assignment.u.field =
        Calloc<ZQAssignFieldStruct>(1);
    strcpy(f->server, "*");
    strcpy(f->schema, "Other Form");
    f->qualifier = Query();
    f->tag = ZQ_FIELD;
    f->u.fieldId = 9;
    f->multiMatchOption = 2;
    l.fieldAssignList[2].fieldId = 3;
    l.fieldAssignList[2].assignment.assignType = ZQ_ASSIGN_TYPE_FUNCTION;
    ZQFunctionAssignStruct *fn = l.fieldAssignList[2].assignment.u.function =
        Calloc<ZQFunctionAssignStruct>(1);
    fn->functionCode = 12;
    fn->numItems = 2;
    fn->parameterList = Calloc<ZQAssignStruct>(2);
    fn->parameterList[0].assignType = ZQ_ASSIGN_TYPE_PROCESS;
    fn->parameterList[0].u.process = S("$PROCESS$ echo");
    fn->parameterList[1].assignType = ZQ_ASSIGN_TYPE_SQL;
    fn->parameterList[1].u.sql = Calloc<ZQAssignSQLStruct>(1);
    fn->parameterList[1].u.sql->sqlCommand = S("SELECT 1 WHERE a < b");
    fn->parameterList[1].u.sql->valueIndex = 1;
    l.fieldAssignList[3].fieldId = 4;
    l.fieldAssignList[3].assignment.assignType = ZQ_ASSIGN_TYPE_ARITH;
    ZQArithOpAssignStruct *a = l.fieldAssignList[3].assignment.u.arithOp =
        Calloc<ZQArithOpAssignStruct>(1);
    a->operation = 2;
    a->operandLeft.assignType = ZQ_ASSIGN_TYPE_VALUE;
    a->operandLeft.u.value.dataType = ZQ_DATA_TYPE_DECIMAL;
    a->operandLeft.u.value.u.decimalVal = S("12.50");
    a->operandRight.assignType = ZQ_ASSIGN_TYPE_DDE;
    a->operandRight.u.dde = Calloc<ZQDDEStruct>(1);
    a->operandRight.u.dde->serviceName = S("svc");
    a->operandRight.u.dde->action = 2;
    return l;
}

ZQFilterActionList FilterActions() {
    // The 7 stands both in the list's count and in the allocation, and the tests expect 7 actions
    // back, so adding an action means changing all of these. Each action's type selects the member
    // of the union u that is filled and later read and freed.
    ZQFilterActionList l = {7, Calloc<ZQFilterActionStruct>(7)};
    ZQFilterActionStruct *a = l.actionList;
    a[0].action = ZQ_FILTER_ACTION_NOTIFY;
    a[0].u.notify.user = S("$USER$");
    a[0].u.notify.notifyText = S("Ticket changed");
    a[0].u.notify.fieldIdListType = ZQ_FIELD_ID_LIST_TYPE_IDS;
    a[0].u.notify.fieldIdList = ZQInternalIdList{2, Calloc<ZQInternalId>(2)};
    a[0].u.notify.fieldIdList.internalIdList[0] = 1;
    a[0].u.notify.fieldIdList.internalIdList[1] = 0;  // a zero item stays an item
    a[0].u.notify.notifyAdvanced = Calloc<ZQFilterActionNotifyAdvanced>(1);
    a[0].u.notify.notifyAdvanced->from = S("desk@example.org");
    a[1].action = ZQ_FILTER_ACTION_MESSAGE;
    a[1].u.message.messageType = 2;
    a[1].u.message.messageNum = 10000;
    a[1].u.message.messageText = S("");  // set but empty: not NULL after the read
    a[2].action = ZQ_FILTER_ACTION_FIELDS;
    a[2].u.setFields.fieldList = Assignments();
    strcpy(a[2].u.setFields.sampleSchema, "Sample");
    a[3].action = ZQ_FILTER_ACTION_FIELDP;
    a[3].u.pushFields.pushFieldsList = ZQPushFieldsList{1, Calloc<ZQPushFieldsStruct>(1)};
    strcpy(a[3].u.pushFields.pushFieldsList.pushFieldsList[0].field.schema, "Target");
    a[3].u.pushFields.pushFieldsList.pushFieldsList[0].field.tag = ZQ_STAT_HISTORY;
    a[3].u.pushFields.pushFieldsList.pushFieldsList[0].field.u.statHistory.enumVal = 3;
    a[3].u.pushFields.pushFieldsList.pushFieldsList[0].assign.assignType = ZQ_ASSIGN_TYPE_VALUE;
    a[3].u.pushFields.pushFieldsList.pushFieldsList[0].assign.u.value = CharValue("x");
    a[4].action = ZQ_FILTER_ACTION_CALLGUIDE;
    strcpy(a[4].u.callGuide.guideName, "Guide");
    a[4].u.callGuide.inputValueFieldPairs = Assignments();
    a[5].action = ZQ_FILTER_ACTION_SERVICE;
    strcpy(a[5].u.serviceAction.serviceSchema, "Service Form");
    a[5].u.serviceAction.outputFieldMapping = Assignments();
    a[6].action = ZQ_FILTER_ACTION_GOTOGUIDELABEL;
    a[6].u.gotoGuide.label = S("Label 1");
    return l;
}

// As in FilterActions, the count, the allocation and the expected number in WorkflowObjects go
// together, here 6. The later checks use positions, 2 for the automation call and 5 for the window
// close, so new actions belong at the end.
ZQActiveLinkActionList ActiveLinkActions() {
    ZQActiveLinkActionList l = {6, Calloc<ZQActiveLinkActionStruct>(6)};
    ZQActiveLinkActionStruct *a = l.actionList;
    a[0].action = ZQ_ACTIVE_LINK_ACTION_MACRO;
    strcpy(a[0].u.macro.macroName, "Macro");
    a[0].u.macro.macroText = S("run it");
    a[0].u.macro.macroParms = ZQMacroParmList{1, Calloc<ZQMacroParmStruct>(1)};
    strcpy(a[0].u.macro.macroParms.parms[0].name, "p1");
    a[0].u.macro.macroParms.parms[0].value = S("v1");
    a[1].action = ZQ_ACTIVE_LINK_ACTION_SET_CHAR;
    a[1].u.characteristics.fieldId = 536870914;
    a[1].u.characteristics.charMenu = S("Menu A");
    a[1].u.characteristics.props = Props();
    a[2].action = ZQ_ACTIVE_LINK_ACTION_AUTO;
    a[2].u.automation.clsId = S("{0000-1111}");
    a[2].u.automation.methodList = ZQCOMMethodList{1, Calloc<ZQCOMMethodStruct>(1)};
    ZQCOMMethodStruct &m = a[2].u.automation.methodList.methodList[0];
    m.methodName = S("Open");
    m.methodValue.valueType = ZQ_COM_VALUE_TYPE_FIELDID;
    m.methodValue.u.fieldId = 5;
    m.parameterList = ZQCOMMethodParmList{1, Calloc<ZQCOMMethodParmStruct>(1)};
    m.parameterList.parameterList[0].parmName = S("path");
    m.parameterList.parameterList[0].parmValue.valueType = ZQ_COM_VALUE_TYPE_VALUE;
    m.parameterList.parameterList[0].parmValue.u.value = CharValue("C:\\temp");
    a[3].action = ZQ_ACTIVE_LINK_ACTION_OPENDLG;
    strcpy(a[3].u.openDlg.schemaName, "Dialog");
    a[3].u.openDlg.query = Query();
    a[3].u.openDlg.sortOrderList = ZQSortList{1, Calloc<ZQSortStruct>(1)};
    a[3].u.openDlg.sortOrderList.sortList[0].fieldId = 3;
    a[3].u.openDlg.sortOrderList.sortList[0].sortOrder = 2;
    a[3].u.openDlg.msg.messageText = S("none found");
    a[4].action = ZQ_ACTIVE_LINK_ACTION_WAIT;
    a[4].u.waitAction.continueButtonTitle = S("Go on");
    a[5].action = ZQ_ACTIVE_LINK_ACTION_CLOSEWND;
    a[5].u.closeWnd.closeAll = TRUE;
    return l;
}

// The union holds a pointer to the list, so the list head and its names are two allocations, both
// released with the connect record. The names go into fixed-size arrays through strcpy and must
// fit ZQNameType with their ending zero.
ZQWorkflowConnectStruct Forms(const char *a, const char *b) {
    ZQWorkflowConnectStruct w = {};
    w.type = ZQ_WORKFLOW_CONNECT_SCHEMA_LIST;
    w.u.schemaList = Calloc<ZQNameList>(1);
    w.u.schemaList->numItems = 2;
    w.u.schemaList->nameList = Calloc<ZQNameType>(2);
    strcpy(w.u.schemaList->nameList[0], a);
    strcpy(w.u.schemaList->nameList[1], b);
    return w;
}

// Two fields that differ widely: a character field with limit, default, permissions, display
// instances and a join mapping, and an enum field with a custom list and help text. The reads rely
// on their order, item 0 and item 1.
ZQExportFieldInfoList ExportFields() {
    ZQExportFieldInfoList l = {2, Calloc<ZQExportFieldInfoStruct>(2)};
    ZQExportFieldInfoStruct &f = l.fieldList[0];
    f.fieldId = 536870913;
    strcpy(f.fieldName, "Short Description");
    f.dataType = ZQ_DATA_TYPE_CHAR;
    f.limit.dataType = ZQ_DATA_TYPE_CHAR;
    f.limit.u.charLimits.maxLength = 254;
    f.limit.u.charLimits.pattern = S("$DIGIT$");
    f.defaultVal = CharValue("none");
    f.permList = ZQPermissionList{1, Calloc<ZQPermissionStruct>(1)};
    f.permList.permissionList[0].groupId = 1;
    f.permList.permissionList[0].permissions = 2;
    // Props() is called once for the common properties and once for the view's instance, as each
    // list frees its own strings.
    f.dInstanceList.commonProps = Props();
    f.dInstanceList.numItems = 1;
    f.dInstanceList.dInstanceList = Calloc<ZQDisplayInstanceStruct>(1);
    f.dInstanceList.dInstanceList[0].vui = 536870912;
    f.dInstanceList.dInstanceList[0].props = Props();
    f.fieldMap.fieldType = 2;
    f.fieldMap.u.join.schemaIndex = 1;
    f.fieldMap.u.join.realId = 8;
    ZQExportFieldInfoStruct &g = l.fieldList[1];
    g.fieldId = 7;
    strcpy(g.fieldName, "Status");
    g.dataType = ZQ_DATA_TYPE_ENUM;
    g.limit.dataType = ZQ_DATA_TYPE_ENUM;
    // listStyle must be custom for customList to be the valid union member. The items carry the
    // numbers 0, left from calloc, and 4, so the numbers cannot be rebuilt from the positions.
    g.limit.u.enumLimits.listStyle = ZQ_ENUM_STYLE_CUSTOM;
    g.limit.u.enumLimits.u.customList = ZQEnumItemList{2, Calloc<ZQEnumItemStruct>(2)};
    strcpy(g.limit.u.enumLimits.u.customList.enumItemList[0].itemName, "New");
    strcpy(g.limit.u.enumLimits.u.customList.enumItemList[1].itemName, "Closed");
    g.limit.u.enumLimits.u.customList.enumItemList[1].itemNumber = 4;
    g.helpText = S("The state");
    return l;
}

// Adds the two documents, the parsed stream and the two lists to the session test, whose control
// and status the calls here use. They are members so that a test cut short by an ASSERT still has
// them released.
class XmlRoundTrip : public SessionTest {
  protected:
    // Tests also release some of these lists themselves, so this relies on a released record being
    // left empty and on an empty one being accepted. The base class's TearDown runs last.
    void TearDown() override {
        FreeZQXMLOutputDoc(&first, FALSE);
        FreeZQXMLOutputDoc(&second, FALSE);
        FreeZQXMLParsedStream(&stream, FALSE);
        FreeZQStructItemList(&parsed, FALSE);
        FreeZQNameList(&appBlocks, FALSE);
        SessionTest::TearDown();
    }
    // rc is worked out before this runs, so status already holds the call's messages; the first
    // one's number and text go into the failure, with guards for an empty list and a missing text.
    // On success the list is emptied, so that a later check of statusList[0] sees only its own
    // call. A failed ASSERT leaves this helper only, not the calling test, and then the list stays
    // filled.
    void Ok(int rc) {
        ASSERT_EQ(rc, ZQ_RETURN_OK)
            << (status.numItems ? status.statusList[0].messageNum : 0) << " "
            << (status.numItems && status.statusList[0].appendedText
                    ? status.statusList[0].appendedText
                    : "");
        FreeZQStatusList(&status, FALSE);
    }
    // Fills stream, parsed and appBlocks together, so a test that parses more than once releases
    // them first. The NULL before the stream is the selection: without one, every kind of object
    // is kept.
    void Parse(const char *text) {
        ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>(text)}};
        Ok(ZQParseXMLDocument(&control, &in, nullptr, &stream, &parsed, &appBlocks, &status));
    }
    ZQXMLOutputDoc first = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    ZQXMLOutputDoc second = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    ZQXMLParsedStream stream = {nullptr};
    ZQStructItemList parsed = {0, nullptr};
    ZQNameList appBlocks = {0, nullptr};
};

// Writes a filter, an active link and an escalation, reads them back, checks chosen members, then
// writes a second document from what was read. Comparing the two texts catches a loss in reading
// for members that have no check of their own.
TEST_F(XmlRoundTrip, WorkflowObjects) {
    unsigned int order = 500, opSet = 7, enable = 1, errorOptions = 1, version = 0;
    ZQWorkflowConnectStruct forms = Forms("HPD:Help Desk", "Other Form");
    ZQQualifierStruct query = Query();
    ZQFilterActionList actions = FilterActions(), elseActions = FilterActions();
    ZQActiveLinkActionList alActions = ActiveLinkActions();
    ZQPropList props = Props();
    ZQTimestamp when = 1700000000;
    ZQAccessNameType owner = "Demo", changer = "Bob";
    ZQInternalIdList groups = {2, Calloc<ZQInternalId>(2)};
    // Group 0 and the focus field 0 below are real values, not signs of nothing set. aFocus starts
    // at 1 later, so only a 0 that was written and read passes.
    groups.internalIdList[0] = 0;
    groups.internalIdList[1] = 3;
    unsigned int executeMask = 0x41;
    ZQInternalId controlField = 536870915, focusField = 0;
    ZQEscalationTmStruct tm = {};
    tm.escalationTmType = ZQ_ESCALATION_TYPE_TIMEMARK;
    // The largest positive 32-bit int, so every bit below the sign must survive the trip.
    tm.u.date.monthday = 0x7fffffff;
    tm.u.date.hourmask = 0x00ffffff;
    tm.u.date.minute = 59;

    Ok(ZQSetDocHeaderToXML(&control, &first, &status));
    // Nearly all arguments are filled here, while the next two calls pass NULL for many, which
    // covers both set and absent parts. version is an output: it starts at 0 and must come back as
    // the document version.
    Ok(ZQSetFilterToXML(&control, &first, FALSE, const_cast<char *>("Filter One"), &order, &forms,
                        &opSet, &enable, &query, &actions, &elseActions, const_cast<char *>("help"),
                        &when, owner, changer, const_cast<char *>("diary"), &props, &errorOptions,
                        const_cast<char *>("On Error"), &version, &status));
    EXPECT_EQ(version, unsigned{ZQ_XML_DOC_VERSION});
    // é in the name takes two bytes, and the same bytes are the key when the link is read back, so
    // names must pass through writing, parsing and lookup unchanged.
    Ok(ZQSetActiveLinkToXML(&control, &first, FALSE, const_cast<char *>("Link \xc3\xa9"), &order,
                            &forms, &groups, &executeMask, &controlField, &focusField, &enable,
                            &query, &alActions, nullptr, nullptr, &when, owner, changer, nullptr,
                            &props, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetEscalationToXML(&control, &first, FALSE, const_cast<char *>("Escalate"), &tm, &forms,
                            &enable, &query, &actions, nullptr, nullptr, &when, owner, changer,
                            nullptr, nullptr, nullptr, &status));
    Ok(ZQSetDocFooterToXML(&control, &first, &status));
    SaveDoc("workflow", first.u.charBuffer);
    Parse(first.u.charBuffer);
    // The parsed list follows the order of writing, so item 1 is the active link between filter
    // and escalation. appBlocks also has one entry for each object.
    ASSERT_EQ(parsed.numItems, 3u);
    EXPECT_EQ(parsed.structItemList[1].type, unsigned{ZQ_XML_OBJECT_ACTIVE_LINK});
    EXPECT_STREQ(parsed.structItemList[1].name, "Link \xc3\xa9");
    ASSERT_EQ(appBlocks.numItems, 3u);
    FreeZQStructItemList(&parsed, FALSE);
    FreeZQNameList(&appBlocks, FALSE);

    // Filter: read everything, then write it again.
    unsigned int rOrder = 0, rOpSet = 0, rEnable = 0, rErrorOptions = 0, rVersion = 0;
    ZQWorkflowConnectStruct rForms = {}, rAdded = {};
    ZQQualifierStruct rQuery = {};
    ZQFilterActionList rActions = {}, rElse = {};
    char *rHelp = nullptr, *rDiary = nullptr;
    ZQTimestamp rWhen = 0;
    // Starting from x instead of an empty string shows whether the read really writes these
    // arrays.
    ZQAccessNameType rOwner = "x", rChanger = "x";
    ZQPropList rProps = {};
    ZQNameType rErrorName = "x";
    // Compared with the plain reads further down, this form has a second connect record, rAdded.
    // The document was written with forms only, so rAdded must come back with type 0 while rForms
    // names both.
    Ok(ZQGetFilterWithExtensionsFromXML(
        &control, &stream, const_cast<char *>("Filter One"), nullptr, &rOrder, &rForms, &rAdded,
        &rOpSet, &rEnable, &rQuery, &rActions, &rElse, &rHelp, &rWhen, rOwner, rChanger, &rDiary,
        &rProps, &rErrorOptions, rErrorName, &rVersion, &status));
    EXPECT_EQ(rOrder, 500u);
    EXPECT_EQ(rVersion, unsigned{ZQ_XML_DOC_VERSION});
    ASSERT_EQ(rForms.type, unsigned{ZQ_WORKFLOW_CONNECT_SCHEMA_LIST});
    ASSERT_EQ(rForms.u.schemaList->numItems, 2u);
    EXPECT_STREQ(rForms.u.schemaList->nameList[0], "HPD:Help Desk");
    EXPECT_EQ(rAdded.type, 0u);
    ASSERT_EQ(rActions.numItems, 7u);
    EXPECT_STREQ(rActions.actionList[0].u.notify.notifyAdvanced->from, "desk@example.org");
    ASSERT_EQ(rActions.actionList[0].u.notify.fieldIdList.numItems, 2u);
    // An empty text and NULL are different: the message was set to an empty string, so a reader
    // that took an empty element for a missing one would fail here, before the comparison.
    ASSERT_NE(rActions.actionList[1].u.message.messageText, nullptr);
    EXPECT_STREQ(rActions.actionList[1].u.message.messageText, "");
    const ZQFieldAssignList &set = rActions.actionList[2].u.setFields.fieldList;
    ASSERT_EQ(set.numItems, 4u);
    EXPECT_STREQ(set.fieldAssignList[0].assignment.u.value.u.charVal, "line one\nline two\ttabbed");
    // Follows the condition of Query: the right side of the AND, the record below the NOT, the
    // calculation on the left and its first operand, field 8. Reaching it proves that every level
    // in between was read.
    EXPECT_EQ(set.fieldAssignList[1]
                  .assignment.u.field->qualifier.u.andor.operandRight->u.notQual->u.relOp
                  ->operandLeft.u.arithOp->operandLeft.u.fieldId,
              8u);
    EXPECT_STREQ(set.fieldAssignList[2].assignment.u.function->parameterList[1].u.sql->sqlCommand,
                 "SELECT 1 WHERE a < b");
    EXPECT_STREQ(rProps.props[0].value.u.charVal,
                 "a <tag> & \"quotes\" 'and' \xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(rProps.props[1].value.u.realVal, 0.1);
    EXPECT_EQ(rProps.props[2].value.u.intVal, -2147483647 - 1);
    EXPECT_STREQ(rErrorName, "On Error");
    EXPECT_STREQ(rOwner, "Demo");
    EXPECT_EQ(rWhen, 1700000000);

    // Active link and escalation, read through the forms without extensions.
    unsigned int aOrder = 0, aMask = 0, aEnable = 0;
    ZQWorkflowConnectStruct aForms = {};
    ZQInternalIdList aGroups = {};
    ZQInternalId aControl = 0, aFocus = 1;
    ZQQualifierStruct aQuery = {};
    ZQActiveLinkActionList aActions = {}, aElse = {};
    char *aHelp = S("stale");
    free(aHelp);
    aHelp = nullptr;
    Ok(ZQGetActiveLinkFromXML(&control, &stream, const_cast<char *>("Link \xc3\xa9"), nullptr,
                              &aOrder, &aForms, &aGroups, &aMask, &aControl, &aFocus, &aEnable,
                              &aQuery, &aActions, &aElse, &aHelp, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    // The link was written with a NULL help text, and that must come back as NULL, not as an empty
    // string.
    EXPECT_EQ(aHelp, nullptr);
    ASSERT_EQ(aGroups.numItems, 2u);
    EXPECT_EQ(aGroups.internalIdList[1], 3u);
    EXPECT_EQ(aControl, 536870915u);
    EXPECT_EQ(aFocus, 0u);
    ASSERT_EQ(aActions.numItems, 6u);
    EXPECT_STREQ(aActions.actionList[2]
                     .u.automation.methodList.methodList[0]
                     .parameterList.parameterList[0]
                     .parmValue.u.value.u.charVal,
                 "C:\\temp");
    EXPECT_EQ(aActions.actionList[5].u.closeWnd.closeAll, TRUE);
    ZQEscalationTmStruct eTm = {};
    ZQFilterActionList eActions = {};
    // Outputs not wanted are passed as NULL. That is why the second document below takes the
    // escalation's forms, query and owner from the originals.
    Ok(ZQGetEscalationFromXML(&control, &stream, const_cast<char *>("Escalate"), nullptr, &eTm,
                              nullptr, nullptr, nullptr, &eActions, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    EXPECT_EQ(eTm.u.date.monthday, 0x7fffffff);
    EXPECT_EQ(eTm.u.date.minute, 59u);
    EXPECT_EQ(eActions.numItems, 7u);

    // The records read write the same document.
    Ok(ZQSetDocHeaderToXML(&control, &second, &status));
    Ok(ZQSetFilterToXML(&control, &second, FALSE, const_cast<char *>("Filter One"), &rOrder,
                        &rForms, &rOpSet, &rEnable, &rQuery, &rActions, &rElse, rHelp, &rWhen,
                        rOwner, rChanger, rDiary, &rProps, &rErrorOptions, rErrorName, nullptr,
                        &status));
    // The first document passed NULL for the else-actions, this one passes the list that was read,
    // which has no items. The texts can match only if both are written alike. when, owner, changer
    // and props were not read and come from the originals.
    Ok(ZQSetActiveLinkToXML(&control, &second, FALSE, const_cast<char *>("Link \xc3\xa9"), &aOrder,
                            &aForms, &aGroups, &aMask, &aControl, &aFocus, &aEnable, &aQuery,
                            &aActions, &aElse, nullptr, &when, owner, changer, nullptr, &props,
                            nullptr, nullptr, nullptr, &status));
    Ok(ZQSetEscalationToXML(&control, &second, FALSE, const_cast<char *>("Escalate"), &eTm, &forms,
                            &enable, &query, &eActions, nullptr, nullptr, &when, owner, changer,
                            nullptr, nullptr, nullptr, &status));
    Ok(ZQSetDocFooterToXML(&control, &second, &status));
    EXPECT_STREQ(second.u.charBuffer, first.u.charBuffer);

    // Originals and read records own separate memory, so both sets are released. FALSE goes with
    // records that are local variables: their contents are freed and the record itself stays.
    FreeZQWorkflowConnectStruct(&forms, FALSE);
    FreeZQQualifierStruct(&query, FALSE);
    FreeZQFilterActionList(&actions, FALSE);
    FreeZQFilterActionList(&elseActions, FALSE);
    FreeZQActiveLinkActionList(&alActions, FALSE);
    FreeZQPropList(&props, FALSE);
    FreeZQInternalIdList(&groups, FALSE);
    FreeZQWorkflowConnectStruct(&rForms, FALSE);
    FreeZQQualifierStruct(&rQuery, FALSE);
    FreeZQFilterActionList(&rActions, FALSE);
    FreeZQFilterActionList(&rElse, FALSE);
    free(rHelp);
    free(rDiary);
    FreeZQPropList(&rProps, FALSE);
    FreeZQWorkflowConnectStruct(&aForms, FALSE);
    FreeZQInternalIdList(&aGroups, FALSE);
    FreeZQQualifierStruct(&aQuery, FALSE);
    FreeZQActiveLinkActionList(&aActions, FALSE);
    FreeZQActiveLinkActionList(&aElse, FALSE);
    FreeZQFilterActionList(&eActions, FALSE);
}

// Does the same for the other kinds of definition, eight objects in one document, with a filtered
// parse in between. Records such as perms, props and plainFields feed several writes and are
// released once at the end.
TEST_F(XmlRoundTrip, FormsFieldsViewsMenusContainersImages) {
    ZQCompoundSchema join = {};
    join.schemaType = ZQ_SCHEMA_JOIN;
    strcpy(join.u.join.memberA, "A");
    strcpy(join.u.join.memberB, "B");
    join.u.join.joinQual = Query();
    ZQPermissionList perms = {1, Calloc<ZQPermissionStruct>(1)};
    perms.permissionList[0].groupId = 3;
    perms.permissionList[0].permissions = 1;
    ZQIndexList indexes = {1, Calloc<ZQIndexStruct>(1)};
    indexes.indexList[0].numFields = 2;
    indexes.indexList[0].fieldIds[0] = 1;
    // A zero inside the first numFields entries is still an index field, so the count of 2 has to
    // come back, not 1.
    indexes.indexList[0].fieldIds[1] = 0;
    indexes.indexList[0].unique = TRUE;
    ZQArchiveInfoStruct archive = {};
    archive.archiveType = ZQ_ARCHIVE_XML;
    archive.u.dirPath = S("/var/archive");
    archive.query = Query();
    ZQAuditInfoStruct audit = {};
    strcpy(audit.formName, "Audit Log");
    ZQExportFieldInfoList fields = ExportFields();
    ZQFieldInfoList plainFields = {};
    // The schema and view calls take the plain field type, so the list is converted once. The copy
    // has its own strings, and both lists are released at the end.
    ASSERT_EQ(CopyZQExportFieldInfoListToZQFieldInfoList(&plainFields, &fields), 0);
    ZQVuiInfoList views = {1, Calloc<ZQVuiInfoStruct>(1)};
    views.vuiList[0].vuiId = 536870912;
    strcpy(views.vuiList[0].vuiName, "Default Admin View");
    ZQPropList props = Props();
    ZQTimestamp when = 42;

    ZQCharMenuStruct menu = {};
    menu.menuType = ZQ_CHAR_MENU_LIST;
    // Two levels: a leaf with a value and an item whose childMenu is a separately allocated menu
    // of another type. menuType in each item decides whether menuValue or childMenu is valid.
    menu.u.menuList = ZQCharMenuList{2, Calloc<ZQCharMenuItemStruct>(2)};
    strcpy(menu.u.menuList.charMenuList[0].menuLabel, "Leaf");
    menu.u.menuList.charMenuList[0].menuType = ZQ_MENU_TYPE_VALUE;
    menu.u.menuList.charMenuList[0].u.menuValue = S("leaf value");
    strcpy(menu.u.menuList.charMenuList[1].menuLabel, "Sub");
    menu.u.menuList.charMenuList[1].menuType = ZQ_MENU_TYPE_MENU;
    ZQCharMenuStruct *child = menu.u.menuList.charMenuList[1].u.childMenu =
        Calloc<ZQCharMenuStruct>(1);
    child->menuType = ZQ_CHAR_MENU_QUERY;
    strcpy(child->u.menuQuery.schema, "Menu Form");
    // Entries 0 and 2 are set and 1 stays 0, so the reader has to keep positions; closing the gap
    // would put 9 in entry 1 and fail the check of labelField[2].
    child->u.menuQuery.labelField[0] = 8;
    child->u.menuQuery.labelField[2] = 9;
    child->u.menuQuery.qualifier = Query();
    unsigned int refresh = 2;

    ZQReferenceList refs = {2, Calloc<ZQReferenceStruct>(2)};
    refs.referenceList[0].label = S("Form ref");
    refs.referenceList[0].type = 2;
    strcpy(refs.referenceList[0].reference.u.name, "HPD:Help Desk");
    refs.referenceList[1].type = 32;
    refs.referenceList[1].reference.dataType = ZQ_REF_DATA_EXTREF;
    refs.referenceList[1].reference.u.extRef.value = CharValue("http://example.org/");
    ZQContainerOwnerObjList owners = {1, Calloc<ZQContainerOwnerObj>(1)};
    owners.ownerObjList[0].type = 1;
    strcpy(owners.ownerObjList[0].ownerName, "Owner Form");
    unsigned int containerType = 3;

    // Image bytes: every byte value, a size that needs Base64 padding.
    ZQImageDataStruct image = {257, static_cast<unsigned char *>(malloc(257))};
    // 7 has no factor in common with 256, so the first 256 products, cut to a byte, give each
    // value once; the last, 256 * 7 = 1792, gives 0 again. 257 is 85 * 3 + 2, so the last Base64
    // group is two bytes and one padding sign.
    for (unsigned int i = 0; i < image.numItems; ++i)
        image.bytes[i] = static_cast<unsigned char>(i * 7);
    ZQFieldValueList none = {};
    (void)none;
    unsigned int dsoEnable = 1, fieldType = ZQ_DATA_TYPE_CHAR, vuiType = 1;
    ZQInternalId fieldId = 536870913, vuiId = 536870912;

    // The order of the writes fixes the positions in the object list: form, field, view, menu,
    // container, image, mapping, pool. The form also carries the fields and the view inside it,
    // besides the ones written as objects of their own.
    Ok(ZQSetDocHeaderToXML(&control, &first, &status));
    Ok(ZQSetSchemaToXML(&control, &first, FALSE, const_cast<char *>("HPD:Help Desk"), &join, &perms,
                        nullptr, nullptr, nullptr, &indexes, &archive, &audit,
                        const_cast<char *>("Default Admin View"), &plainFields, &views,
                        const_cast<char *>("form help"), &when, nullptr, nullptr, nullptr, &props,
                        nullptr, &status));
    Ok(ZQSetFieldToXML(&control, &first, FALSE, fields.fieldList[0].fieldName, &fieldId,
                       &fields.fieldList[0].fieldMap, &fieldType, nullptr, nullptr, nullptr,
                       &fields.fieldList[0].defaultVal, &perms, &fields.fieldList[0].limit,
                       &fields.fieldList[0].dInstanceList, nullptr, &when, nullptr, nullptr,
                       nullptr, nullptr, nullptr, &status));
    Ok(ZQSetVUIToXML(&control, &first, FALSE, const_cast<char *>("Default Admin View"), &vuiId,
                     const_cast<char *>("en_US"), &vuiType, &props, &plainFields, nullptr, &when,
                     nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetMenuToXML(&control, &first, FALSE, const_cast<char *>("Menu A"), &refresh, &menu,
                      nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetContainerToXML(&control, &first, FALSE, const_cast<char *>("Guide"), &perms, nullptr,
                           &owners, const_cast<char *>("A guide"), nullptr, &containerType, &refs,
                           nullptr, nullptr, &when, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetImageToXML(&control, &first, FALSE, const_cast<char *>("logo"), &image,
                       const_cast<char *>("png"), &when, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, &status));
    Ok(ZQSetDSOMappingToXML(&control, &first, FALSE, const_cast<char *>("mapping"), &dsoEnable,
                            &props, nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr,
                            &status));
    Ok(ZQSetDSOPoolToXML(&control, &first, FALSE, const_cast<char *>("pool"), &dsoEnable, &props,
                         nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetDocFooterToXML(&control, &first, &status));
    SaveDoc("definitions", first.u.charBuffer);

    // The object list names the form's fields and views as its children.
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {first.u.charBuffer}};
    ZQObjectInfoList objects = {};
    Ok(ZQGetListXMLObjects(&control, &in, &objects, &status));
    // Eight top-level objects, the form's parts not counted: it lists two fields and one view as
    // its children, fields first, hence Status at 1 and the view at 2. The image is at 5 in the
    // order of writing.
    ASSERT_EQ(objects.numItems, 8u);
    EXPECT_EQ(objects.objectInfoList[0].type, unsigned{ZQ_XML_OBJECT_FORM});
    ASSERT_EQ(objects.objectInfoList[0].objectInfoList.numItems, 3u);
    EXPECT_STREQ(objects.objectInfoList[0].objectInfoList.objectInfoList[1].name, "Status");
    EXPECT_EQ(objects.objectInfoList[0].objectInfoList.objectInfoList[2].type,
              unsigned{ZQ_XML_OBJECT_VIEW});
    EXPECT_EQ(objects.objectInfoList[5].type, unsigned{ZQ_XML_OBJECT_IMAGE});
    FreeZQObjectInfoList(&objects, FALSE);

    // Only the selected kinds are kept.
    ZQStructItemList select = {1, Calloc<ZQStructItemStruct>(1)};
    select.structItemList[0].type = ZQ_XML_OBJECT_MENU;
    // The menu type alone is selected, so the stream must hold just Menu A although the document
    // names eight objects.
    Ok(ZQParseXMLDocument(&control, &in, &select, &stream, &parsed, nullptr, &status));
    ASSERT_EQ(parsed.numItems, 1u);
    EXPECT_STREQ(parsed.structItemList[0].name, "Menu A");
    FreeZQStructItemList(&parsed, FALSE);
    FreeZQStructItemList(&select, FALSE);
    ZQImageDataStruct missing = {};
    // The image is in the text but was not selected, so the read reports that there is no such
    // object.
    EXPECT_EQ(
        ZQGetImageFromXML(&control, &stream, const_cast<char *>("logo"), nullptr, &missing, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
        ZQ_RETURN_ERROR);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_XML_NO_OBJECT);
    FreeZQStatusList(&status, FALSE);
    // Released because Parse fills the same member again, this time with everything.
    FreeZQXMLParsedStream(&stream, FALSE);
    Parse(first.u.charBuffer);

    ZQCompoundSchema rJoin = {};
    ZQPermissionList rPerms = {};
    ZQIndexList rIndexes = {};
    ZQArchiveInfoStruct rArchive = {};
    ZQAuditInfoStruct rAudit = {};
    ZQNameType rDefaultVui = "";
    ZQFieldInfoList rFields = {};
    ZQVuiInfoList rViews = {};
    char *rHelp = nullptr;
    ZQPropList rProps = {};
    ZQTimestamp rWhen = 0;
    Ok(ZQGetSchemaFromXML(&control, &stream, const_cast<char *>("HPD:Help Desk"), nullptr, &rJoin,
                          &rPerms, nullptr, nullptr, nullptr, &rIndexes, &rArchive, &rAudit,
                          rDefaultVui, &rFields, &rViews, &rHelp, &rWhen, nullptr, nullptr, nullptr,
                          &rProps, nullptr, &status));
    EXPECT_STREQ(rJoin.u.join.memberB, "B");
    EXPECT_EQ(rIndexes.indexList[0].numFields, 2u);
    EXPECT_STREQ(rArchive.u.dirPath, "/var/archive");
    EXPECT_STREQ(rDefaultVui, "Default Admin View");
    ASSERT_EQ(rFields.numItems, 2u);
    EXPECT_EQ(rFields.fieldList[0].dInstanceList.dInstanceList[0].vui, 536870912u);
    EXPECT_STREQ(rFields.fieldList[1].limit.u.enumLimits.u.customList.enumItemList[1].itemName,
                 "Closed");

    ZQInternalId rFieldId = 0;
    ZQFieldMappingStruct rMap = {};
    unsigned int rType = 0;
    ZQValueStruct rDefault = {};
    ZQFieldLimitStruct rLimit = {};
    ZQDisplayInstanceList rDisplay = {};
    // The permissions and the time are not asked for, so the second document takes them from perms
    // and when.
    Ok(ZQGetFieldFromXML(&control, &stream, fields.fieldList[0].fieldName, nullptr, &rFieldId,
                         &rMap, &rType, nullptr, nullptr, nullptr, &rDefault, nullptr, &rLimit,
                         &rDisplay, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &status));
    EXPECT_EQ(rMap.u.join.realId, 8u);
    EXPECT_STREQ(rLimit.u.charLimits.pattern, "$DIGIT$");
    EXPECT_STREQ(rDefault.u.charVal, "none");

    ZQInternalId rVuiId = 0;
    ZQLocaleType rLocale = "";
    unsigned int rVuiType = 0;
    ZQPropList rDProps = {};
    ZQFieldInfoList rVuiFields = {};
    Ok(ZQGetVUIFromXML(&control, &stream, const_cast<char *>("Default Admin View"), nullptr,
                       &rVuiId, rLocale, &rVuiType, &rDProps, &rVuiFields, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    EXPECT_STREQ(rLocale, "en_US");
    EXPECT_EQ(rVuiFields.numItems, 2u);

    unsigned int rRefresh = 0;
    ZQCharMenuStruct rMenu = {};
    Ok(ZQGetMenuFromXML(&control, &stream, const_cast<char *>("Menu A"), nullptr, &rRefresh, &rMenu,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    ASSERT_EQ(rMenu.u.menuList.numItems, 2u);
    const ZQCharMenuStruct *rChild = rMenu.u.menuList.charMenuList[1].u.childMenu;
    ASSERT_NE(rChild, nullptr);
    EXPECT_EQ(rChild->u.menuQuery.labelField[2], 9u);

    ZQPermissionList cPerms = {};
    ZQContainerOwnerObjList cOwners = {};
    char *cLabel = nullptr, *cDescription = nullptr;
    unsigned int cType = 0;
    ZQReferenceList cRefs = {};
    Ok(ZQGetContainerFromXML(&control, &stream, const_cast<char *>("Guide"), nullptr, &cPerms,
                             nullptr, &cOwners, &cLabel, &cDescription, &cType, &cRefs, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    // The text was written as the label and the description as NULL, so the second must stay NULL;
    // the two neighbouring arguments must not be mixed up.
    EXPECT_STREQ(cLabel, "A guide");
    EXPECT_EQ(cDescription, nullptr);
    ASSERT_EQ(cRefs.numItems, 2u);
    EXPECT_STREQ(cRefs.referenceList[1].reference.u.extRef.value.u.charVal, "http://example.org/");

    ZQImageDataStruct rImage = {};
    char *rImageType = nullptr;
    Ok(ZQGetImageFromXML(&control, &stream, const_cast<char *>("logo"), nullptr, &rImage,
                         &rImageType, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &status));
    // The sizes are compared first, and fatally, so memcmp never runs past the shorter buffer.
    ASSERT_EQ(rImage.numItems, image.numItems);
    EXPECT_EQ(memcmp(rImage.bytes, image.bytes, image.numItems), 0);
    EXPECT_STREQ(rImageType, "png");

    unsigned int rDsoEnable = 0;
    ZQPropList rDsoProps = {};
    Ok(ZQGetDSOPoolFromXML(&control, &stream, const_cast<char *>("pool"), nullptr, &rDsoEnable,
                           &rDsoProps, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, &status));
    EXPECT_EQ(rDsoEnable, 1u);
    EXPECT_EQ(rDsoProps.numItems, 3u);

    // The records read write the same document again.
    Ok(ZQSetDocHeaderToXML(&control, &second, &status));
    Ok(ZQSetSchemaToXML(&control, &second, FALSE, const_cast<char *>("HPD:Help Desk"), &rJoin,
                        &rPerms, nullptr, nullptr, nullptr, &rIndexes, &rArchive, &rAudit,
                        rDefaultVui, &rFields, &rViews, rHelp, &rWhen, nullptr, nullptr, nullptr,
                        &rProps, nullptr, &status));
    Ok(ZQSetFieldToXML(&control, &second, FALSE, fields.fieldList[0].fieldName, &rFieldId, &rMap,
                       &rType, nullptr, nullptr, nullptr, &rDefault, &perms, &rLimit, &rDisplay,
                       nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetVUIToXML(&control, &second, FALSE, const_cast<char *>("Default Admin View"), &rVuiId,
                     rLocale, &rVuiType, &rDProps, &rVuiFields, nullptr, &when, nullptr, nullptr,
                     nullptr, nullptr, nullptr, &status));
    Ok(ZQSetMenuToXML(&control, &second, FALSE, const_cast<char *>("Menu A"), &rRefresh, &rMenu,
                      nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetContainerToXML(&control, &second, FALSE, const_cast<char *>("Guide"), &cPerms, nullptr,
                           &cOwners, cLabel, cDescription, &cType, &cRefs, nullptr, nullptr, &when,
                           nullptr, nullptr, nullptr, nullptr, &status));
    Ok(ZQSetImageToXML(&control, &second, FALSE, const_cast<char *>("logo"), &rImage, rImageType,
                       &when, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status));
    // The mapping was not read back. It was written with the same enable flag and properties as
    // the pool, so the values read from the pool serve here too and give the same text.
    Ok(ZQSetDSOMappingToXML(&control, &second, FALSE, const_cast<char *>("mapping"), &rDsoEnable,
                            &rDsoProps, nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr,
                            &status));
    Ok(ZQSetDSOPoolToXML(&control, &second, FALSE, const_cast<char *>("pool"), &rDsoEnable,
                         &rDsoProps, nullptr, &when, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &status));
    Ok(ZQSetDocFooterToXML(&control, &second, &status));
    EXPECT_STREQ(second.u.charBuffer, first.u.charBuffer);

    FreeZQCompoundSchema(&join, FALSE);
    FreeZQPermissionList(&perms, FALSE);
    FreeZQIndexList(&indexes, FALSE);
    FreeZQArchiveInfoStruct(&archive, FALSE);
    FreeZQAuditInfoStruct(&audit, FALSE);
    FreeZQExportFieldInfoList(&fields, FALSE);
    FreeZQFieldInfoList(&plainFields, FALSE);
    FreeZQVuiInfoList(&views, FALSE);
    FreeZQPropList(&props, FALSE);
    FreeZQCharMenuStruct(&menu, FALSE);
    FreeZQReferenceList(&refs, FALSE);
    FreeZQContainerOwnerObjList(&owners, FALSE);
    FreeZQImageDataStruct(&image, FALSE);
    FreeZQCompoundSchema(&rJoin, FALSE);
    FreeZQPermissionList(&rPerms, FALSE);
    FreeZQIndexList(&rIndexes, FALSE);
    FreeZQArchiveInfoStruct(&rArchive, FALSE);
    FreeZQAuditInfoStruct(&rAudit, FALSE);
    FreeZQFieldInfoList(&rFields, FALSE);
    FreeZQVuiInfoList(&rViews, FALSE);
    free(rHelp);
    FreeZQPropList(&rProps, FALSE);
    FreeZQValueStruct(&rDefault, FALSE);
    FreeZQFieldLimitStruct(&rLimit, FALSE);
    FreeZQDisplayInstanceList(&rDisplay, FALSE);
    FreeZQPropList(&rDProps, FALSE);
    FreeZQFieldInfoList(&rVuiFields, FALSE);
    FreeZQCharMenuStruct(&rMenu, FALSE);
    FreeZQPermissionList(&cPerms, FALSE);
    FreeZQContainerOwnerObjList(&cOwners, FALSE);
    free(cLabel);
    FreeZQReferenceList(&cRefs, FALSE);
    FreeZQImageDataStruct(&rImage, FALSE);
    free(rImageType);
    FreeZQPropList(&rDsoProps, FALSE);
}

// Every arm of values, field limits and menus, as fields and menus of one document.
TEST_F(XmlRoundTrip, EveryValueLimitAndMenuArm) {
    // The order is part of the test: the checks after the read use fixed positions, such as 2 for
    // REAL, 8 for BYTES, 10 for ATTACH and 15 for COORDS. Add a new type at the end, and give it a
    // case in the switch if it needs heap data.
    const unsigned int types[] = {
        ZQ_DATA_TYPE_KEYWORD, ZQ_DATA_TYPE_INTEGER,     ZQ_DATA_TYPE_REAL,   ZQ_DATA_TYPE_CHAR,
        ZQ_DATA_TYPE_DIARY,   ZQ_DATA_TYPE_ENUM,        ZQ_DATA_TYPE_TIME,   ZQ_DATA_TYPE_BITMASK,
        ZQ_DATA_TYPE_BYTES,   ZQ_DATA_TYPE_DECIMAL,     ZQ_DATA_TYPE_ATTACH, ZQ_DATA_TYPE_CURRENCY,
        ZQ_DATA_TYPE_DATE,    ZQ_DATA_TYPE_TIME_OF_DAY, ZQ_DATA_TYPE_ULONG,  ZQ_DATA_TYPE_COORDS,
        ZQ_DATA_TYPE_TABLE,   ZQ_DATA_TYPE_COLUMN,      ZQ_DATA_TYPE_VIEW,   ZQ_DATA_TYPE_DISPLAY};
    const size_t n = sizeof types / sizeof types[0];
    ZQValueStruct values[n] = {};
    // Zeroed, so that kinds whose limit gets no setting below still have an empty limit of the
    // right dataType to write.
    ZQFieldLimitStruct limits[n] = {};
    for (size_t i = 0; i < n; ++i) {
        ZQValueStruct &v = values[i];
        v.dataType = types[i];
        limits[i].dataType = types[i];
        switch (types[i]) {
            case ZQ_DATA_TYPE_REAL:
                // Negative and very close to 0, so it needs an exponent; the result is compared
                // with == and must lose no digit.
                v.u.realVal = -1.25e-300;
                break;
            case ZQ_DATA_TYPE_CHAR:
            case ZQ_DATA_TYPE_VIEW:
            case ZQ_DATA_TYPE_DISPLAY:
                // The blanks at both ends are content; a reader that trims or joins white space
                // would fail the check at position 3.
                v.u.charVal = S("  spaced  ");
                break;
            case ZQ_DATA_TYPE_DIARY:
                v.u.diaryVal = S("diary");
                break;
            case ZQ_DATA_TYPE_DECIMAL:
                v.u.decimalVal = S("-0.001");
                limits[i].u.decimalLimits.rangeHigh = S("99.99");
                break;
            case ZQ_DATA_TYPE_BYTES:
                v.u.byteListVal = Calloc<ZQByteList>(1);
                v.u.byteListVal->numItems = 1;
                v.u.byteListVal->bytes = static_cast<unsigned char *>(malloc(1));
                // One byte of value 0: it tests that the length comes from the count, and not from
                // a string ending.
                v.u.byteListVal->bytes[0] = 0;
                break;
            case ZQ_DATA_TYPE_ATTACH:
                v.u.attachVal = Calloc<ZQAttachStruct>(1);
                v.u.attachVal->name = S("a.txt");
                v.u.attachVal->loc.locType = ZQ_LOC_BUFFER;
                // A buffer that exists but has size 0. malloc(1) gives it a pointer of its own,
                // and the read must give a non-NULL buffer too, so empty is not confused with
                // absent.
                v.u.attachVal->loc.u.buf.bufSize = 0;
                v.u.attachVal->loc.u.buf.buffer = static_cast<unsigned char *>(malloc(1));
                break;
            case ZQ_DATA_TYPE_CURRENCY:
                v.u.currencyVal = Calloc<ZQCurrencyStruct>(1);
                v.u.currencyVal->value = S("10.00");
                strcpy(v.u.currencyVal->currencyCode, "EUR");
                v.u.currencyVal->funcList = ZQFuncCurrencyList{1, Calloc<ZQFuncCurrencyStruct>(1)};
                v.u.currencyVal->funcList.funcCurrencyList[0].value = S("11.00");
                limits[i].u.currencyLimits.allowableCurrencies =
                    ZQCurrencyDetailList{1, Calloc<ZQCurrencyDetailStruct>(1)};
                strcpy(limits[i]
                           .u.currencyLimits.allowableCurrencies.currencyDetailList[0]
                           .currencyCode,
                       "USD");
                break;
            case ZQ_DATA_TYPE_COORDS:
                v.u.coordListVal = Calloc<ZQCoordList>(1);
                v.u.coordListVal->numItems = 2;
                v.u.coordListVal->coords = Calloc<ZQCoordStruct>(2);
                v.u.coordListVal->coords[1].x = -5;
                break;
            case ZQ_DATA_TYPE_TABLE:
                // A table has no value of its own here, only the dataType; its content is in the
                // limit, which holds a whole condition.
                limits[i].u.tableLimits.qualifier = Query();
                strcpy(limits[i].u.tableLimits.schema, "Table Form");
                break;
            case ZQ_DATA_TYPE_ULONG:
                // The largest unsigned 32-bit number, which does not fit a signed int, so the
                // whole path has to treat it as unsigned.
                v.u.ulongVal = 4294967295u;
                break;
            default:
                // Keyword, integer, enum, time, bitmask, date, time of day and column end up here.
                // They all get 77 through intVal, relying on their union members sharing its
                // storage.
                v.u.intVal = 77;
                break;
        }
    }
    // Six menus, the last two with nothing but a type: a list with no items and NONE. Their type
    // is all that the second document can show of them, so one lost in reading would change the
    // text.
    ZQCharMenuStruct menus[6] = {};
    menus[0].menuType = ZQ_CHAR_MENU_FILE;
    menus[0].u.menuFile.filename = S("/tmp/menu.txt");
    menus[1].menuType = ZQ_CHAR_MENU_SQL;
    menus[1].u.menuSQL.sqlCommand = S("SELECT a, b FROM t");
    // The -1 shows that the index is signed, unlike refreshCode in RefusedDocuments, where -1 is
    // an error.
    menus[1].u.menuSQL.labelIndex[0] = -1;
    menus[2].menuType = ZQ_CHAR_MENU_SS;
    menus[2].u.menuSS.schema = S("Search Form");
    menus[2].u.menuSS.externList = ZQQualifierList{1, Calloc<ZQQualifierStruct>(1)};
    menus[2].u.menuSS.externList.qualifierList[0] = Query();
    menus[3].menuType = ZQ_CHAR_MENU_DATA_DICTIONARY;
    menus[3].u.menuDD.structType = 2;
    strcpy(menus[3].u.menuDD.u.fieldDefn.schema, "DD Form");
    menus[4].menuType = ZQ_CHAR_MENU_LIST;
    menus[5].menuType = ZQ_CHAR_MENU_NONE;

    // One function writes both documents, so a difference between them can only come from the
    // records read. The names, field 0 to field 19 and menu 0 to menu 5, are the keys the reads
    // use; each string lives until its call is over.
    auto writeAll = [&](ZQXMLOutputDoc *doc, ZQValueStruct *vals, ZQFieldLimitStruct *lims,
                        ZQCharMenuStruct *mens) {
        Ok(ZQSetDocHeaderToXML(&control, doc, &status));
        for (size_t i = 0; i < n; ++i) {
            std::string name = "field " + std::to_string(i);
            Ok(ZQSetFieldToXML(&control, doc, FALSE, const_cast<char *>(name.c_str()), nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, &vals[i], nullptr,
                               &lims[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, &status));
        }
        for (size_t i = 0; i < 6; ++i) {
            std::string name = "menu " + std::to_string(i);
            Ok(ZQSetMenuToXML(&control, doc, FALSE, const_cast<char *>(name.c_str()), nullptr,
                              &mens[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &status));
        }
        Ok(ZQSetDocFooterToXML(&control, doc, &status));
    };
    writeAll(&first, values, limits, menus);
    SaveDoc("arms", first.u.charBuffer);
    Parse(first.u.charBuffer);
    ZQValueStruct rValues[n] = {};
    ZQFieldLimitStruct rLimits[n] = {};
    ZQCharMenuStruct rMenus[6] = {};
    // Reads by the names writeAll gave, and asks just for value and limit, the two parts that were
    // written.
    for (size_t i = 0; i < n; ++i) {
        std::string name = "field " + std::to_string(i);
        Ok(ZQGetFieldFromXML(&control, &stream, const_cast<char *>(name.c_str()), nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, &rValues[i], nullptr,
                             &rLimits[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &status));
        EXPECT_EQ(rValues[i].dataType, types[i]);
    }
    for (size_t i = 0; i < 6; ++i) {
        std::string name = "menu " + std::to_string(i);
        Ok(ZQGetMenuFromXML(&control, &stream, const_cast<char *>(name.c_str()), nullptr, nullptr,
                            &rMenus[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, &status));
    }
    EXPECT_EQ(rValues[2].u.realVal, -1.25e-300);
    EXPECT_STREQ(rValues[3].u.charVal, "  spaced  ");
    EXPECT_EQ(rValues[14].u.ulongVal, 4294967295u);
    ASSERT_NE(rValues[8].u.byteListVal, nullptr);
    EXPECT_EQ(rValues[8].u.byteListVal->numItems, 1u);
    ASSERT_NE(rValues[10].u.attachVal->loc.u.buf.buffer, nullptr);
    EXPECT_STREQ(rValues[11].u.currencyVal->funcList.funcCurrencyList[0].value, "11.00");
    EXPECT_EQ(rValues[15].u.coordListVal->coords[1].x, -5);
    EXPECT_EQ(rMenus[1].u.menuSQL.labelIndex[0], -1);
    EXPECT_STREQ(rMenus[3].u.menuDD.u.fieldDefn.schema, "DD Form");
    // Records read go through the same writer; this also compares the limits, which have no checks
    // of their own.
    writeAll(&second, rValues, rLimits, rMenus);
    EXPECT_STREQ(second.u.charBuffer, first.u.charBuffer);
    for (size_t i = 0; i < n; ++i) {
        FreeZQValueStruct(&values[i], FALSE);
        FreeZQValueStruct(&rValues[i], FALSE);
        FreeZQFieldLimitStruct(&limits[i], FALSE);
        FreeZQFieldLimitStruct(&rLimits[i], FALSE);
    }
    for (size_t i = 0; i < 6; ++i) {
        FreeZQCharMenuStruct(&menus[i], FALSE);
        FreeZQCharMenuStruct(&rMenus[i], FALSE);
    }
}

// Documents the reader refuses: a clear message, nothing handed out, nothing leaked.
TEST_F(XmlRoundTrip, RefusedDocuments) {
    // message is the number expected first in the status list, or 0 for a document that may be
    // accepted or refused, where just the help text is looked at.
    struct Case {
        const char *text;
        int message;
    };
    // The first two fail as XML or by their root element. The menus after them are well formed but
    // their content is not valid: -1 and 4294967296, which is 2^32 and one more than 32 bits hold,
    // an owner longer than its array, and a second list item with a type that is no number, met
    // after the first item with its child menu.
    const Case cases[] = {
        {"<zqDocument version=\"1\"><menu name=\"m\">", ZQ_ERROR_XML_PARSE},
        {"<other/>", ZQ_ERROR_XML_PARSE},
        {"<zqDocument version=\"1\"><menu "
         "name=\"m\"><refreshCode>-1</refreshCode></menu></zqDocument>",
         ZQ_ERROR_XML_CONTENT},
        {"<zqDocument version=\"1\"><menu "
         "name=\"m\"><refreshCode>4294967296</refreshCode></menu></zqDocument>",
         ZQ_ERROR_XML_CONTENT},
        {"<zqDocument version=\"1\"><menu name=\"m\"><owner>"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</owner></menu></zqDocument>",
         ZQ_ERROR_XML_CONTENT},
        {"<zqDocument version=\"1\"><menu name=\"m\"><menu><menuType>1</menuType><list><item>"
         "<menuType>2</menuType><childMenu><menuType>3</menuType><file><filename>f</filename></"
         "file>"
         "</childMenu></item><item><label>x</label><menuType>x</menuType></item></list></menu>"
         "</menu></zqDocument>",
         ZQ_ERROR_XML_CONTENT},
        {"<!DOCTYPE zqDocument [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><zqDocument "
         "version=\"1\">"
         "<menu name=\"m\"><helpText>&e;</helpText></menu></zqDocument>",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>(c.text)}};
        int rc = ZQParseXMLDocument(&control, &in, nullptr, &stream, nullptr, nullptr, &status);
        // Bad content may show in the parse or only when the menu is read, so rc passes on to the
        // read and the checks below work for both.
        if (rc == ZQ_RETURN_OK) {
            ZQCharMenuStruct menu = {};
            char *help = nullptr;
            rc = ZQGetMenuFromXML(&control, &stream, const_cast<char *>("m"), nullptr, nullptr,
                                  &menu, &help, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &status);
            if (c.message == 0) {
                // An external entity is never fetched.
                EXPECT_EQ(help == nullptr || strstr(help, "root:") == nullptr, true);
            } else {
                // The outputs must stay empty, even where part of the menu was read before the
                // error.
                EXPECT_EQ(menu.menuType, 0u);
                EXPECT_EQ(help, nullptr);
            }
            free(help);
            FreeZQCharMenuStruct(&menu, FALSE);
            // The member is filled again by the next case, so it is released inside the loop.
            FreeZQXMLParsedStream(&stream, FALSE);
        }
        if (c.message != 0) {
            EXPECT_EQ(rc, ZQ_RETURN_ERROR);
            ASSERT_GE(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, c.message);
            EXPECT_NE(status.statusList[0].appendedText, nullptr);
        }
        FreeZQStatusList(&status, FALSE);
    }
}

// A NULL status list gives 4; a companion warning gives 0 with the warning kept; a field list
// that cannot be converted is reported (300) and nothing half-converted is written.
TEST_F(XmlRoundTrip, CallResults) {
    ZQXMLOutputDoc out = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    // With no list to report into, the call gives its own code and writes nothing; out must still
    // be NULL further down.
    EXPECT_EQ(ZQSetDocHeaderToXML(&control, &out, nullptr), ZQ_RETURN_BAD_STATUS);
    // The stream is still empty here, yet the missing status list decides the result, not the
    // missing object.
    EXPECT_EQ(
        ZQGetMenuFromXML(&control, &stream, const_cast<char *>("m"), nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        ZQ_RETURN_BAD_STATUS);
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>("<zqDocument version=\"1\"/>")}};
    EXPECT_EQ(ZQParseXMLDocument(&control, &in, nullptr, &stream, nullptr, nullptr, nullptr),
              ZQ_RETURN_BAD_STATUS);

    // gadget is no known object. It leads to one warning, while the menu after it is still kept,
    // so parsed has a single item.
    const char *unknown =
        "<zqDocument version=\"1\"><gadget name=\"g\"/><menu name=\"m\"/></zqDocument>";
    in.u.charBuffer = const_cast<char *>(unknown);
    EXPECT_EQ(ZQParseXMLDocument(&control, &in, nullptr, &stream, &parsed, nullptr, &status),
              ZQ_RETURN_OK);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageType, unsigned{ZQ_RETURN_WARNING});
    EXPECT_EQ(parsed.numItems, 1u);
    FreeZQStructItemList(&parsed, FALSE);
    FreeZQStatusList(&status, FALSE);

    ZQExportFieldInfoList fields = ExportFields();
    ZQFieldInfoList plain = {};
    ASSERT_EQ(CopyZQExportFieldInfoListToZQFieldInfoList(&plain, &fields), 0);
    bool failed = false;
    // at is the allocation told to fail. The loop stops at the first round in which the failure
    // happened, and 40 only bounds it, so that a hook that never fires ends in EXPECT_TRUE(failed)
    // instead of an endless loop.
    for (int64_t at = 1; at < 40 && !failed; ++at) {
        ZqRecordFailAllocation(at);
        int rc = ZQSetVUIToXML(&control, &out, TRUE, const_cast<char *>("v"), nullptr, nullptr,
                               nullptr, nullptr, &plain, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, &status);
        // Whether the hook fired is noted before passing 0 turns it off; both come before the
        // checks, so that nothing after the call is made to fail.
        failed = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (failed) {
            EXPECT_EQ(rc, ZQ_RETURN_ERROR);
            ASSERT_EQ(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_COPY_NO_MEMORY);
        }
        FreeZQStatusList(&status, FALSE);
    }
    EXPECT_TRUE(failed);
    // The output is still NULL after the failed call, so no text was begun for the list that could
    // not be converted.
    EXPECT_EQ(out.u.charBuffer, nullptr);
    // The same call without the failure works, and TRUE makes a complete document with no header
    // or footer call, since Parse accepts it below.
    Ok(ZQSetVUIToXML(&control, &out, TRUE, const_cast<char *>("v"), nullptr, nullptr, nullptr,
                     nullptr, &plain, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &status));
    // And on the way in: the read's field list could not be converted.
    SaveDoc("view", out.u.charBuffer);
    // The stream still holds the document with the unknown element, and Parse would fill it again.
    FreeZQXMLParsedStream(&stream, FALSE);
    Parse(out.u.charBuffer);
    failed = false;
    for (int64_t at = 1; at < 40 && !failed; ++at) {
        ZQFieldInfoList read = {};
        ZqRecordFailAllocation(at);
        int rc = ZQGetVUIFromXML(&control, &stream, const_cast<char *>("v"), nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &read, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, &status);
        failed = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (failed) {
            EXPECT_EQ(rc, ZQ_RETURN_ERROR);
            ASSERT_GE(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_COPY_NO_MEMORY);
            // After a failed conversion the caller gets an empty list, which the release below
            // accepts like a full one.
            EXPECT_EQ(read.numItems, 0u);
        } else {
            EXPECT_EQ(rc, ZQ_RETURN_OK);
            EXPECT_EQ(read.numItems, 2u);
        }
        FreeZQFieldInfoList(&read, FALSE);
        FreeZQStatusList(&status, FALSE);
    }
    EXPECT_TRUE(failed);
    FreeZQXMLOutputDoc(&out, FALSE);
    FreeZQExportFieldInfoList(&fields, FALSE);
    FreeZQFieldInfoList(&plain, FALSE);
}

}  // namespace
