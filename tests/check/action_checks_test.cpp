// The checks of filter, escalation and active-link actions and of the records they carry.
#include <gtest/gtest.h>

#include <vector>

#include "base/record_alloc.h"
#include "check_fixture.h"

namespace {

// The record starts empty apart from its action number, and many rows lean on that: Filter(7)
// alone is the SQL action without a command, and Filter(8) alone is the go-to with tag 0.
ZQFilterActionStruct Filter(unsigned int action) {
    ZQFilterActionStruct a = {};
    a.action = action;
    return a;
}
// Active links number their actions separately from filters, so the two helpers are not
// interchangeable: a message is action 2 in a filter but 4 here, and a guide call is 9 there but
// 13 here.
ZQActiveLinkActionStruct Link(unsigned int action) {
    ZQActiveLinkActionStruct a = {};
    a.action = action;
    return a;
}

// A null text is passed on as null and never reaches Keep, which lets a row test a message that
// has no text at all.
ZQFilterActionStruct FilterMessage(unsigned int type, ZQLong32 number, const char *text) {
    ZQFilterActionStruct a = Filter(2);
    a.u.message = {type, number, text ? Keep(text) : nullptr};
    return a;
}
// Text is a std::string here, so unlike FilterMessage this helper cannot build a message without
// text. The last member of the record is set to FALSE for every row.
ZQActiveLinkActionStruct LinkMessage(unsigned int type, ZQLong32 number, const std::string &text) {
    ZQActiveLinkActionStruct a = Link(4);
    a.u.message = {type, number, Keep(text), FALSE};
    return a;
}

// A notify action that passes; rows break one member.
ZQFilterActionStruct Notify() {
    ZQFilterActionStruct a = Filter(1);
    a.u.notify.notifyMechanism = 1;
    a.u.notify.notifyText = Keep("text");
    a.u.notify.subjectText = Keep("subject");
    // The type must not be 0 for rows that break the advanced record: with type 0 a bcc of 256
    // passes, with type 2 it is refused with 8977.
    a.u.notify.fieldIdListType = 2;
    return a;
}

// The action is taken by value, so what the check normalises in the record itself is lost with the
// copy. Tests that look at the record afterwards call the check directly with its address. Arrays
// the record points to are still shared with the caller. The flags follow the order of the check:
// escalation first, then else list.
int Run1(ZQFilterActionStruct a, ZQStatusList *s, ZQBoolean escl = FALSE, ZQBoolean els = FALSE) {
    return ValidateZQFilterActionStruct(&a, escl, els, s);
}
// Overload chosen by the record's type, so rows for both kinds read alike. Active links have no
// escalation or else-list flag to pass.
int Run1(ZQActiveLinkActionStruct a, ZQStatusList *s) {
    return ValidateZQActiveLinkActionStruct(&a, s);
}

// Server and guide name are filled in and the pair lists left empty, so a row gets its messages
// from the one member it breaks.
ZQCallGuideStruct Guide() {
    ZQCallGuideStruct g = {};
    strcpy(g.serverName, "srv");
    strcpy(g.guideName, "guide");
    return g;
}

// Server and form are both needed: clearing the form alone is refused with 151. Everything else
// stays zero, which the "dialog: valid" row shows to be accepted.
ZQOpenDlgStruct Dialog() {
    ZQOpenDlgStruct d = {};
    strcpy(d.serverName, "srv");
    strcpy(d.schemaName, "form");
    return d;
}

// Name and interface id are set, while the method's value and parameter list stay empty for the
// rows to fill in with something bad.
ZQCOMMethodStruct Method() {
    ZQCOMMethodStruct m = {};
    m.methodName = Keep("Open");
    m.methodIId = Keep("{iid}");
    return m;
}

}  // namespace

// Each row gives a name, a call and the messages that call must leave in the status list; an empty
// last member means the check passes without any. The limits and the array are tested on the list
// itself, before its actions are looked at.
TEST_F(CheckTest, ActionLists) {
    // Static, so the captureless lambdas below can use them. Both hold 26 entries, one over the
    // limit, and the passing row hands over the same array with a count of 25.
    static std::vector<ZQFilterActionStruct> filters(26, Filter(10));
    static std::vector<ZQActiveLinkActionStruct> links(26, Link(11));
    Run({
        {"25 filter actions",
         [](ZQStatusList *s) {
             ZQFilterActionList l = {25, filters.data()};
             return ValidateZQFilterActionList(&l, FALSE, FALSE, s);
         },
         {}},
        {"26 filter actions, each bad",
         [](ZQStatusList *s) {
             // Action 0 would be refused with 135 if it were looked at. Only 182 is expected, so
             // the count has to be checked before the first action.
             std::vector<ZQFilterActionStruct> bad(26, Filter(0));
             ZQFilterActionList l = {26, bad.data()};
             return ValidateZQFilterActionList(&l, FALSE, FALSE, s);
         },
         Msgs({182})},
        {"26 active-link actions",
         [](ZQStatusList *s) {
             ZQActiveLinkActionList l = {26, links.data()};
             return ValidateZQActiveLinkActionList(&l, s);
         },
         Msgs({182})},
        {"empty filter list",
         [](ZQStatusList *s) { return ValidateZQFilterActionList(nullptr, FALSE, FALSE, s); },
         Msgs({116})},
        {"empty escalation list",
         [](ZQStatusList *s) {
             // The escalation flag alone changes the message for an empty list: 284 here, 116 for
             // a filter. A zero count and a null list both count as empty.
             ZQFilterActionList l = {0, nullptr};
             return ValidateZQFilterActionList(&l, TRUE, FALSE, s);
         },
         Msgs({284})},
        {"empty active-link list",
         [](ZQStatusList *s) { return ValidateZQActiveLinkActionList(nullptr, s); }, Msgs({189})},
        {"no array",
         [](ZQStatusList *s) {
             // A count of 3 without an array is a different error from an empty list: 165, not
             // 189.
             ZQActiveLinkActionList l = {3, nullptr};
             return ValidateZQActiveLinkActionList(&l, s);
         },
         Msgs({165})},
        {"second action bad, third not looked at",
         [](ZQStatusList *s) {
             // Filter(10) passes, Filter(13) is refused with 135. Were the loop to go on,
             // Filter(14) would add a message of its own, so the single 135 shows that the check
             // stops at the first bad action.
             ZQFilterActionStruct a[] = {Filter(10), Filter(13), Filter(14)};
             ZQFilterActionList l = {3, a};
             return ValidateZQFilterActionList(&l, FALSE, FALSE, s);
         },
         Msgs({135})},
        {"escalation flag reaches the actions",
         [](ZQStatusList *s) {
             // The same action passes in the 25-action row, where the flag is FALSE; with TRUE it
             // is refused with 422.
             ZQFilterActionStruct a[] = {Filter(10)};
             ZQFilterActionList l = {1, a};
             return ValidateZQFilterActionList(&l, TRUE, FALSE, s);
         },
         Msgs({422})},
    });
}

// What an escalation refuses comes with two messages: 46 for a message action, 422 for the guide
// actions and for action 13, which in a filter is 135. A log action is allowed in an escalation
// but refused with 46 in its else list, so both flags matter.
TEST_F(CheckTest, FilterActions) {
    // The rows built with Latin need this: their texts are measured as they would be in the
    // server's character set, not as the caller holds them.
    ServerInUtf8();
    Run({
        {"action 0", [](ZQStatusList *s) { return Run1(Filter(0), s); }, Msgs({135})},
        {"action 13 in an escalation", [](ZQStatusList *s) { return Run1(Filter(13), s, TRUE); },
         Msgs({422})},
        {"notify valid", [](ZQStatusList *s) { return Run1(Notify(), s); }, {}},
        {"notify mechanism 0",
         [](ZQStatusList *s) {
             auto a = Notify();
             // 0 and 100 are both refused with the same message, while the valid row uses 1.
             a.u.notify.notifyMechanism = 0;
             return Run1(a, s);
         },
         Msgs({136})},
        {"notify mechanism 100",
         [](ZQStatusList *s) {
             auto a = Notify();
             a.u.notify.notifyMechanism = 100;
             return Run1(a, s);
         },
         Msgs({136})},
        {"priority 10",
         [](ZQStatusList *s) {
             auto a = Notify();
             // 10 is the highest priority accepted; the next row shows 11 refused with 204.
             a.u.notify.notifyPriority = 10;
             return Run1(a, s);
         },
         {}},
        {"priority 11",
         [](ZQStatusList *s) {
             auto a = Notify();
             a.u.notify.notifyPriority = 11;
             return Run1(a, s);
         },
         Msgs({204})},
        {"user of 256 at the server",
         [](ZQStatusList *s) {
             auto a = Notify();
             // 128 characters that take two bytes each in UTF-8 make 256 at the server. Counted as
             // the client's own bytes the name would be half as long.
             a.u.notify.user = Keep(Latin(128));
             return Run1(a, s);
         },
         Msgs({202})},
        {"no text",
         [](ZQStatusList *s) {
             auto a = Notify();
             a.u.notify.notifyText = nullptr;
             return Run1(a, s);
         },
         Msgs({162})},
        {"subject of 256",
         [](ZQStatusList *s) {
             auto a = Notify();
             a.u.notify.subjectText = Keep(Repeat(256));
             return Run1(a, s);
         },
         Msgs({254})},
        {"field-list type 4",
         [](ZQStatusList *s) {
             auto a = Notify();
             a.u.notify.fieldIdListType = 4;
             return Run1(a, s);
         },
         Msgs({163})},
        {"bcc of 256",
         [](ZQStatusList *s) {
             // The static belongs to this lambda alone, so the bcc set here does not show up in
             // the content template row, which has its own adv.
             static ZQFilterActionNotifyAdvanced adv = {};
             adv.bcc = Keep(Repeat(256));
             auto a = Notify();
             a.u.notify.notifyAdvanced = &adv;
             return Run1(a, s);
         },
         Msgs({8977})},
        {"content template of 256",
         [](ZQStatusList *s) {
             static ZQFilterActionNotifyAdvanced adv = {};
             adv.contentTemplate = Keep(Repeat(256));
             auto a = Notify();
             a.u.notify.notifyAdvanced = &adv;
             return Run1(a, s);
         },
         Msgs({8739})},
        {"bcc of 256 with field-list type 0",
         [](ZQStatusList *s) {
             static ZQFilterActionNotifyAdvanced adv = {};
             adv.bcc = Keep(Repeat(256));
             auto a = Notify();
             // The same bcc is refused with 8977 under type 2. With type 0 the notify passes, so
             // the advanced record is not checked in that case.
             a.u.notify.fieldIdListType = 0;
             a.u.notify.notifyAdvanced = &adv;
             return Run1(a, s);
         },
         {}},
        {"message in an escalation",
         [](ZQStatusList *s) { return Run1(FilterMessage(0, 10000, "m"), s, TRUE); }, Msgs({46})},
        {"message type 3", [](ZQStatusList *s) { return Run1(FilterMessage(3, 10000, "m"), s); },
         Msgs({137})},
        {"message 9999", [](ZQStatusList *s) { return Run1(FilterMessage(2, 9999, "m"), s); },
         Msgs({138})},
        {"message 10000",
         [](ZQStatusList *s) { return Run1(FilterMessage(2, 10000, "m"), s); },
         {}},
        {"message text of 256",
         [](ZQStatusList *s) { return Run1(FilterMessage(1, 10000, Repeat(256).c_str()), s); },
         Msgs({291})},
        {"message without text",
         [](ZQStatusList *s) { return Run1(FilterMessage(1, 10000, nullptr), s); }, Msgs({291})},
        {"log in an escalation's else list",
         [](ZQStatusList *s) { return Run1(Filter(3), s, TRUE, TRUE); }, Msgs({46})},
        {"log in an escalation", [](ZQStatusList *s) { return Run1(Filter(3), s, TRUE); }, {}},
        {"log file of 256",
         [](ZQStatusList *s) {
             auto a = Filter(3);
             a.u.logFile = Keep(Repeat(256));
             return Run1(a, s);
         },
         Msgs({109})},
        {"process of 4096",
         [](ZQStatusList *s) {
             auto a = Filter(5);
             // The longest command accepted; one byte more, in the next row, gives 117.
             a.u.process = Keep(Repeat(4096));
             return Run1(a, s);
         },
         {}},
        {"process of 4097",
         [](ZQStatusList *s) {
             auto a = Filter(5);
             a.u.process = Keep(Repeat(4097));
             return Run1(a, s);
         },
         Msgs({117})},
        {"set fields with an empty list", [](ZQStatusList *s) { return Run1(Filter(4), s); },
         Msgs({192})},
        {"push fields with an empty list", [](ZQStatusList *s) { return Run1(Filter(6), s); },
         Msgs({192})},
        {"SQL without command", [](ZQStatusList *s) { return Run1(Filter(7), s); }, Msgs({261})},
        {"go to tag 0", [](ZQStatusList *s) { return Run1(Filter(8), s); }, Msgs({8724})},
        {"call guide in an escalation", [](ZQStatusList *s) { return Run1(Filter(9), s, TRUE); },
         Msgs({422})},
        {"exit guide in an escalation", [](ZQStatusList *s) { return Run1(Filter(10), s, TRUE); },
         Msgs({422})},
        {"guide label in an escalation", [](ZQStatusList *s) { return Run1(Filter(11), s, TRUE); },
         Msgs({422})},
        {"guide label without label", [](ZQStatusList *s) { return Run1(Filter(11), s); },
         Msgs({8723})},
        {"service without server", [](ZQStatusList *s) { return Run1(Filter(12), s); },
         Msgs({159})},
    });
}

// The check writes into the caller's record. A missing subject becomes an allocated empty string,
// and a field list that its type does not use is emptied by its count alone.
TEST_F(CheckTest, NotifyNormalisesTheCallersRecord) {
    ZQFilterActionStruct a = Notify();
    a.u.notify.subjectText = nullptr;
    a.u.notify.fieldIdListType = 0;
    // The list's count goes to 0; its array (here on the stack) stays the caller's, in place.
    ZQInternalId ids[2] = {7, 8};
    a.u.notify.fieldIdList = {2, ids};
    // Called with the record's own address, as Run1 would normalise a copy and leave nothing to
    // look at here.
    EXPECT_EQ(ValidateZQFilterActionStruct(&a, FALSE, FALSE, &status), 0);
    ASSERT_NE(a.u.notify.subjectText, nullptr);
    EXPECT_STREQ(a.u.notify.subjectText, "");
    EXPECT_EQ(a.u.notify.fieldIdList.numItems, 0u);
    EXPECT_EQ(a.u.notify.fieldIdList.internalIdList, ids);
    EXPECT_EQ(ids[1], 8u);
    // The filled-in text now belongs to the owner of the record, who releases it with free. The
    // ids array must not be freed: it lives on the stack.
    free(a.u.notify.subjectText);
}

TEST_F(CheckTest, ActiveLinkActions) {
    ServerInUtf8();
    Run({
        {"action 0", [](ZQStatusList *s) { return Run1(Link(0), s); }, Msgs({190})},
        {"action 19", [](ZQStatusList *s) { return Run1(Link(19), s); }, Msgs({190})},
        {"actions without record",
         [](ZQStatusList *s) {
             // These three actions carry nothing to check, so an otherwise empty record passes.
             // The first one refused ends the loop and its return code becomes the row's result.
             for (unsigned int action : {11u, 12u, 14u})
                 if (int rc = Run1(Link(action), s)) return rc;
             return 0;
         },
         {}},
        {"macro without name", [](ZQStatusList *s) { return Run1(Link(1), s); }, Msgs({196})},
        {"macro without name, parameter without name",
         [](ZQStatusList *s) {
             // The macro has no name either, which alone gives 196. Only 199 is expected, so the
             // parameters are checked before the macro's name and their error ends the check.
             ZQMacroParmStruct p[] = {{"", Keep("v")}};
             auto a = Link(1);
             a.u.macro.macroParms = {1, p};
             return Run1(a, s);
         },
         Msgs({199})},
        {"macro parameter value of 256 at the server",
         [](ZQStatusList *s) {
             // The first parameter is good, so 200 comes from the second one and shows that the
             // whole list is walked. Its value is 128 characters, 256 bytes at the server.
             ZQMacroParmStruct p[] = {{"a", Keep("v")}, {"b", Keep(Latin(128))}};
             auto a = Link(1);
             strcpy(a.u.macro.macroName, "m");
             a.u.macro.macroText = Keep("text");
             a.u.macro.macroParms = {2, p};
             return Run1(a, s);
         },
         Msgs({200})},
        {"macro parameters counted without array",
         [](ZQStatusList *s) {
             auto a = Link(1);
             // The macro's name is missing here too, yet the missing array is what gets reported,
             // in keeping with parameters being checked first.
             a.u.macro.macroParms = {2, nullptr};
             return Run1(a, s);
         },
         Msgs({165})},
        {"message type 5", [](ZQStatusList *s) { return Run1(LinkMessage(5, -1, "m"), s); }, {}},
        {"message type 3", [](ZQStatusList *s) { return Run1(LinkMessage(3, -1, "m"), s); },
         Msgs({137})},
        {"message type 8", [](ZQStatusList *s) { return Run1(LinkMessage(8, -1, "m"), s); },
         Msgs({137})},
        {"message number 0", [](ZQStatusList *s) { return Run1(LinkMessage(0, 0, "m"), s); },
         Msgs({138})},
        {"message text of 4095",
         [](ZQStatusList *s) { return Run1(LinkMessage(0, 10000, Repeat(4095)), s); },
         {}},
        {"message text of 4096",
         [](ZQStatusList *s) { return Run1(LinkMessage(0, 10000, Repeat(4096)), s); }, Msgs({291})},
        {"characteristics of field 0", [](ZQStatusList *s) { return Run1(Link(5), s); },
         Msgs({314})},
        {"characteristics menu of 255",
         [](ZQStatusList *s) {
             auto a = Link(5);
             // Every row after the field 0 one sets a field id, since without it the check would
             // end with 314 before reaching the member under test.
             a.u.characteristics.fieldId = 8;
             a.u.characteristics.charMenu = Keep(Repeat(255));
             return Run1(a, s);
         },
         Msgs({103})},
        {"characteristics bad property",
         [](ZQStatusList *s) {
             // Only the property's data type is bad. One message is expected, 110, with no second
             // one from the list around it, unlike the field pairs of guides, which give two.
             ZQPropStruct p[1] = {};
             p[0].value.dataType = 50;
             auto a = Link(5);
             a.u.characteristics.fieldId = 8;
             a.u.characteristics.charMenu = Keep("menu");
             a.u.characteristics.props = {1, p};
             return Run1(a, s);
         },
         Msgs({110})},
        {"characteristics focus 2",
         [](ZQStatusList *s) {
             auto a = Link(5);
             a.u.characteristics.fieldId = 8;
             // 0 passes, as MacroAndCharacteristicsFillMissingTexts shows with an otherwise empty
             // record; 2 is refused with 227.
             a.u.characteristics.focus = 2;
             return Run1(a, s);
         },
         Msgs({227})},
        {"characteristics access 4",
         [](ZQStatusList *s) {
             auto a = Link(5);
             a.u.characteristics.fieldId = 8;
             a.u.characteristics.accessOption = 4;
             return Run1(a, s);
         },
         Msgs({228})},
        {"DDE without service", [](ZQStatusList *s) { return Run1(Link(6), s); }, Msgs({237})},
        {"automation without server", [](ZQStatusList *s) { return Run1(Link(9), s); },
         Msgs({8707})},
        {"open dialog without server", [](ZQStatusList *s) { return Run1(Link(10), s); },
         Msgs({159})},
        {"call guide without server", [](ZQStatusList *s) { return Run1(Link(13), s); },
         Msgs({159})},
        {"wait without title", [](ZQStatusList *s) { return Run1(Link(16), s); }, Msgs({8725})},
        {"go to tag 5",
         [](ZQStatusList *s) {
             auto a = Link(17);
             // The tag is checked before the field: the field id is still 0 here, but only 8724 is
             // reported. The next row uses the valid tag 1 and then gets 195 for field 0.
             a.u.gotoAction.tag = 5;
             return Run1(a, s);
         },
         Msgs({8724})},
        {"go to field 0",
         [](ZQStatusList *s) {
             auto a = Link(17);
             a.u.gotoAction.tag = 1;
             return Run1(a, s);
         },
         Msgs({195})},
        {"service without form",
         [](ZQStatusList *s) {
             auto a = Link(18);
             // With the server filled in, the missing form is next in line and gives 151. The
             // filter row for action 12 lacks both and reports only the server, with 159.
             strcpy(a.u.service.serverName, "srv");
             return Run1(a, s);
         },
         Msgs({151})},
    });
}

// Missing texts that are allowed to be missing come back as allocated empty strings, which the
// test frees as the record's owner.
TEST_F(CheckTest, MacroAndCharacteristicsFillMissingTexts) {
    // The array stays in this test's hands and the action only points to it, so the value filled
    // in by the check can be read back through p.
    ZQMacroParmStruct p[] = {{"a", nullptr}};
    ZQActiveLinkActionStruct a = Link(1);
    strcpy(a.u.macro.macroName, "m");
    a.u.macro.macroText = Keep("text");
    a.u.macro.macroParms = {1, p};
    EXPECT_EQ(ValidateZQActiveLinkActionStruct(&a, &status), 0);
    ASSERT_NE(p[0].value, nullptr);
    EXPECT_STREQ(p[0].value, "");
    free(p[0].value);
    ZQActiveLinkActionStruct c = Link(5);
    c.u.characteristics.fieldId = 8;
    EXPECT_EQ(ValidateZQActiveLinkActionStruct(&c, &status), 0);
    ASSERT_NE(c.u.characteristics.charMenu, nullptr);
    free(c.u.characteristics.charMenu);
}

// Guide, dialog, service, label and wait records are given to their own checks here, without an
// action around them. A null record has a message of its own: 8721 for a guide, 8720 for a dialog,
// 399 for a service.
TEST_F(CheckTest, GuidesDialogsAndServices) {
    ServerInUtf8();
    Run({
        {"guide: none", [](ZQStatusList *s) { return ValidateZQCallGuide(nullptr, 6, s); },
         Msgs({8721})},
        {"guide: server of 66 at the server",
         [](ZQStatusList *s) {
             auto g = Guide();
             // 33 characters become 66 bytes in UTF-8, and it is that length which is refused,
             // although the text fits the field as the client holds it.
             strcpy(g.serverName, Latin(33).c_str());
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({103})},
        {"guide: server and name filling their fields unterminated",
         [](ZQStatusList *s) {
             auto g = Guide();
             // Both fields are filled to their last byte with no terminating NUL, so the check has
             // to stop at the field's size instead of searching for an end. A single 103 is
             // expected: the server is refused and the name is not reported as well.
             memset(g.serverName, 's', sizeof g.serverName);
             memset(g.guideName, 'g', sizeof g.guideName);
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({103})},
        {"guide: no name",
         [](ZQStatusList *s) {
             auto g = Guide();
             g.guideName[0] = '\0';
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({8722})},
        {"guide: bad input pairs",
         [](ZQStatusList *s) {
             // A zeroed assignment is refused twice over: 191 for the assignment, then 193 for the
             // list that holds it.
             ZQFieldAssignStruct p[1] = {};
             auto g = Guide();
             g.inputValueFieldPairs = {1, p};
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({191, 193})},
        {"guide: good input pairs, bad output pairs, still checked",
         [](ZQStatusList *s) {
             ZQFieldAssignStruct in[1] = {}, out[1] = {};
             // Type 1 makes the input pairs valid. The output pairs stay zeroed, so the expected
             // errors can come only from them: a good first list must not end the check early.
             in[0].assignment.assignType = 1;
             auto g = Guide();
             g.inputValueFieldPairs = {1, in};
             g.outputValueFieldPairs = {1, out};
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({191, 193})},
        {"guide: sample guide too long, after pairs",
         [](ZQStatusList *s) {
             // Valid pairs come first so that the row proves the check goes on past them to the
             // sample guide.
             ZQFieldAssignStruct in[1] = {};
             in[0].assignment.assignType = 1;
             auto g = Guide();
             g.inputValueFieldPairs = {1, in};
             strcpy(g.sampleGuide, Latin(128).c_str());
             return ValidateZQCallGuide(&g, 6, s);
         },
         Msgs({103})},
        {"dialog: none", [](ZQStatusList *s) { return ValidateZQOpenDlgStruct(nullptr, s); },
         Msgs({8720})},
        {"dialog: valid",
         [](ZQStatusList *s) {
             auto d = Dialog();
             return ValidateZQOpenDlgStruct(&d, s);
         },
         {}},
        {"dialog: no form",
         [](ZQStatusList *s) {
             auto d = Dialog();
             d.schemaName[0] = '\0';
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({151})},
        {"dialog: window mode 21",
         [](ZQStatusList *s) {
             auto d = Dialog();
             d.windowMode = 21;
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({118})},
        {"dialog: window mode 21 after valid input pairs",
         [](ZQStatusList *s) {
             // Same idea as for guides: after a list that passes, the window mode must still be
             // looked at and give the same 118 as in the row above.
             ZQFieldAssignStruct in[1] = {};
             in[0].assignment.assignType = 1;
             auto d = Dialog();
             d.inputValueFieldPairs = {1, in};
             d.windowMode = 21;
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({118})},
        {"dialog: bad query",
         [](ZQStatusList *s) {
             auto d = Dialog();
             d.query.operation = 9;
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({142})},
        {"dialog: bad sort order",
         [](ZQStatusList *s) {
             // As with field pairs, a bad entry gives two messages, 153 and then 152.
             ZQSortStruct so[1] = {{1, 0}};
             auto d = Dialog();
             d.sortOrderList = {1, so};
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({153, 152})},
        {"dialog: message type 6",
         [](ZQStatusList *s) {
             auto d = Dialog();
             // The dialog's own message is checked with the same message numbers as a message
             // action: 137 for its type, and 291 for its text in the next row.
             d.msg.messageType = 6;
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({137})},
        {"dialog: message text of 256",
         [](ZQStatusList *s) {
             auto d = Dialog();
             d.msg.messageText = Keep(Repeat(256));
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({291})},
        {"dialog: target of 256",
         [](ZQStatusList *s) {
             auto d = Dialog();
             d.targetLocation = Keep(Repeat(256));
             return ValidateZQOpenDlgStruct(&d, s);
         },
         Msgs({559})},
        {"service: none", [](ZQStatusList *s) { return ValidateZQSvcActionStruct(nullptr, s); },
         Msgs({399})},
        {"service: form of 256 at the server",
         [](ZQStatusList *s) {
             ZQSvcActionStruct v = {};
             strcpy(v.serverName, "srv");
             strcpy(v.serviceSchema, Latin(128).c_str());
             return ValidateZQSvcActionStruct(&v, s);
         },
         Msgs({103})},
        {"service: bad output mapping",
         [](ZQStatusList *s) {
             ZQFieldAssignStruct out[1] = {};
             ZQSvcActionStruct v = {};
             strcpy(v.serverName, "srv");
             strcpy(v.serviceSchema, "f");
             // The input mapping is left empty and accepted, so both messages come from the output
             // mapping.
             v.outputFieldMapping = {1, out};
             return ValidateZQSvcActionStruct(&v, s);
         },
         Msgs({191, 193})},
        {"guide label of 129",
         [](ZQStatusList *s) {
             // One over the limit; the next row shows a label of 128 accepted.
             ZQGotoGuideLabelStruct g = {Keep(Repeat(129))};
             return ValidateZQGotoGuideLabel(&g, s);
         },
         Msgs({8723})},
        {"guide label of 128",
         [](ZQStatusList *s) {
             ZQGotoGuideLabelStruct g = {Keep(Repeat(128))};
             return ValidateZQGotoGuideLabel(&g, s);
         },
         {}},
        {"wait title of 65",
         [](ZQStatusList *s) {
             ZQWaitStruct w = {Keep(Repeat(65))};
             return ValidateZQWait(&w, s);
         },
         Msgs({8725})},
    });
}

// An empty server name means different things by kind of action: a filter's guide call gets "@"
// written into its record and passes, an active link's is refused.
TEST_F(CheckTest, FilterGuideWithoutServerRunsOnItsOwn) {
    ZQFilterActionStruct a = Filter(9);
    a.u.callGuide = Guide();
    a.u.callGuide.serverName[0] = '\0';
    EXPECT_EQ(ValidateZQFilterActionStruct(&a, FALSE, FALSE, &status), 0);
    EXPECT_STREQ(a.u.callGuide.serverName, "@");
    ZQActiveLinkActionStruct l = Link(13);
    l.u.callGuide = Guide();
    l.u.callGuide.serverName[0] = '\0';
    EXPECT_EQ(ValidateZQActiveLinkActionStruct(&l, &status), 2);
    // Both calls share one status list, so the lone 159 also shows that the filter call before it
    // left no message.
    EXPECT_EQ(numbers(), std::vector<int>{159});
}

// Errors here are reported from the inside out: a bad value gives 8706, then 8714 if it sits in a
// parameter, and 8709 is added when the method is checked as part of a list.
TEST_F(CheckTest, AutomationAndComMethods) {
    Run({
        {"automation: none", [](ZQStatusList *s) { return ValidateZQAutomationStruct(nullptr, s); },
         Msgs({8704})},
        {"automation: action of 2001",
         [](ZQStatusList *s) {
             // The method list is empty too, which alone gives 8705 as in the "no methods" row.
             // Only 8715 is expected, so the over-long action ends the check.
             ZQAutomationStruct a = {Keep("srv"), Keep("cls"), Keep(Repeat(2001)), FALSE, {}};
             return ValidateZQAutomationStruct(&a, s);
         },
         Msgs({8715})},
        {"automation: class id of 129",
         [](ZQStatusList *s) {
             ZQAutomationStruct a = {Keep("srv"), Keep(Repeat(129)), Keep("act"), FALSE, {}};
             return ValidateZQAutomationStruct(&a, s);
         },
         Msgs({8708})},
        {"automation: no methods",
         [](ZQStatusList *s) {
             ZQAutomationStruct a = {Keep("srv"), Keep("cls"), Keep("act"), FALSE, {}};
             return ValidateZQAutomationStruct(&a, s);
         },
         Msgs({8705})},
        {"method with empty name",
         [](ZQStatusList *s) {
             ZQCOMMethodStruct m[] = {Method()};
             m[0].methodName = Keep("");
             ZQCOMMethodList l = {1, m};
             // Going through the list is what adds 8709 after 8710. Rows that call
             // ValidateZQCOMMethodStruct directly do not expect it.
             return ValidateZQCOMMethodList(&l, FALSE, s);
         },
         Msgs({8710, 8709})},
        {"method value of type 3",
         [](ZQStatusList *s) {
             ZQCOMMethodStruct m[] = {Method()};
             m[0].methodValue.valueType = 3;
             ZQCOMMethodList l = {1, m};
             return ValidateZQCOMMethodList(&l, FALSE, s);
         },
         Msgs({8706, 8709})},
        {"method value with over-long interface id",
         [](ZQStatusList *s) {
             ZQCOMMethodStruct m = Method();
             // The one row where two messages concern the value itself: 8708 for the id, then 8706
             // for the value that holds it.
             m.methodValue.valueIId = Keep(Repeat(129));
             return ValidateZQCOMMethodStruct(&m, FALSE, s);
         },
         Msgs({8708, 8706})},
        {"bad parameter value",
         [](ZQStatusList *s) {
             ZQCOMMethodParmStruct p[1] = {};
             p[0].parmName = Keep("p");
             p[0].parmValue.valueType = 2;
             // No data type 44 is accepted, but the value's own refusal is not listed: the caller
             // sees 8706 for the value and 8714 for the parameter.
             p[0].parmValue.u.value.dataType = 44;
             ZQCOMMethodStruct m = Method();
             m.parameterList = {1, p};
             return ValidateZQCOMMethodStruct(&m, FALSE, s);
         },
         Msgs({8706, 8714})},
        {"parameter without name",
         [](ZQStatusList *s) {
             ZQCOMMethodParmStruct p[1] = {};
             ZQCOMMethodParmList l = {1, p};
             return ValidateZQCOMMethodParmList(&l, FALSE, s);
         },
         Msgs({8707, 8714})},
        {"parameters empty",
         [](ZQStatusList *s) { return ValidateZQCOMMethodParmList(nullptr, FALSE, s); },
         Msgs({8712})},
        {"parameters empty, nullOK",
         [](ZQStatusList *s) { return ValidateZQCOMMethodParmList(nullptr, TRUE, s); },
         {}},
        {"parameters without array",
         [](ZQStatusList *s) {
             ZQCOMMethodParmList l = {1, nullptr};
             // nullOK accepts a list that is absent, as the row above shows, but not a count of 1
             // without an array, which is still 165.
             return ValidateZQCOMMethodParmList(&l, TRUE, s);
         },
         Msgs({165})},
    });
}

// This check hands its verdict back as a return value and leaves it to the caller to report. 8706
// returned here is a message number, not a severity, and none of the three calls adds to the
// status list.
TEST_F(CheckTest, ComValueReportsOnlyTheInterfaceId) {
    ZQCOMValueStruct v = {};
    v.valueType = 3;
    EXPECT_EQ(ValidateZQCOMValueStruct(&v, TRUE, &status), 8706);
    v.valueType = 2;
    // A character value whose text is null is not refused: it passes and its data type is
    // rewritten to 0.
    v.u.value.dataType = 4;
    EXPECT_EQ(ValidateZQCOMValueStruct(&v, TRUE, &status), 0);
    EXPECT_EQ(v.u.value.dataType, 0u) << "a character value without text is a null value";
    // The call before reset the data type to 0, so it has to be set again before the bad keyword
    // number is tried.
    v.u.value.dataType = 1;
    v.u.value.u.keyNum = 99;
    // A bad data value comes back as 2, not 8706, and still without a message in the status list.
    EXPECT_EQ(ValidateZQCOMValueStruct(&v, TRUE, &status), 2);
    EXPECT_EQ(status.numItems, 0u);
}

// An allocation that fails while a missing text is filled in must end the check with an error and
// leave the record as it was.
TEST_F(CheckTest, FillingInAMissingTextCanRunOutOfMemory) {
    ZQActiveLinkActionStruct c = Link(5);
    c.u.characteristics.fieldId = 8;
    // Armed just before the call, so that the allocation which fails is the one for the missing
    // menu text.
    ZqRecordFailAllocation(1);
    EXPECT_EQ(ValidateZQActiveLinkActionStruct(&c, &status), 2);
    // Disarmed before anything else is checked, so the failure does not carry over into the rest
    // of this test or into later ones.
    ZqRecordFailAllocation(0);
    EXPECT_EQ(numbers(), std::vector<int>{154});
    EXPECT_EQ(c.u.characteristics.charMenu, nullptr);
}
