// The command-file layouts of filter and active-link actions.
#include "recorder_fixture.h"

namespace {

class Actions : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(Actions, FilterActions) {
    ZQFilterActionStruct notify = {};
    notify.action = 1;
    notify.u.notify.user = const_cast<char *>("Ann");
    notify.u.notify.notifyText = const_cast<char *>("hello");
    notify.u.notify.notifyPriority = 2;
    // Mechanism 99 is followed by the cross-reference line. Nine empty lines come next for the
    // texts left unset, then the list type 2, the count 2 and the ids 1 and 8.
    notify.u.notify.notifyMechanism = 99;
    notify.u.notify.notifyMechanismXRef = 536870920;
    notify.u.notify.fieldIdListType = ZQ_FIELD_ID_LIST_TYPE_IDS;
    unsigned ids[] = {1, 8};
    notify.u.notify.fieldIdList = {2, ids};
    ZQFilterActionStruct message = {};
    message.action = 2;
    message.u.message = {2, 1234, const_cast<char *>("stop")};
    ZQFilterActionStruct jump = {};
    jump.action = 8;
    jump.u.gotoAction = {2, 500};
    ZQFilterActionStruct other = {};
    // An action number without a known layout writes just that number, with no argument lines
    // after it.
    other.action = 77;
    ZQFilterActionStruct actions[] = {notify, message, jump, other};
    ZQFilterActionList list = {4, actions};
    // The first line is the number of actions. Each action then starts with its own number, and
    // its arguments follow one to a line, with nothing between one action and the next.
    EXPECT_EQ(CommandLines([&] { LogFilterActionList(&list); }),
              "4\n"
              "1\nAnn\nhello\n2\n\n0\n0\n99\n536870920\n\n\n\n\n\n\n\n\n\n2\n2\n1\n8\n"
              "2\n2\n1234\nstop\n"
              "8\n2\n500\n"
              "77\n");
}

TEST_F(Actions, ActiveLinkActions) {
    ZQMacroParmStruct parms[1] = {{"p1", const_cast<char *>("v1")}};
    ZQActiveLinkActionStruct macro = {};
    macro.action = 1;
    strcpy(macro.u.macro.macroName, "M");
    macro.u.macro.macroText = const_cast<char *>("text");
    macro.u.macro.macroParms = {1, parms};
    ZQActiveLinkActionStruct commit = {};
    commit.action = 11;
    // The schema name does not appear in the lines. Commit writes T because a name is given, and
    // the zeroed close action below writes F.
    strcpy(commit.u.commitChanges.schemaName, "Form");
    ZQActiveLinkActionStruct close = {};
    close.action = 12;
    ZQActiveLinkActionStruct message = {};
    message.action = 4;
    // The null text still takes an empty line, so the pane flag T keeps its place after it: 4, 0,
    // 5, an empty line, T.
    message.u.message = {0, 5, nullptr, TRUE};
    ZQActiveLinkActionStruct wait = {};
    wait.action = 16;
    wait.u.waitAction.continueButtonTitle = const_cast<char *>("Go");
    ZQActiveLinkActionStruct actions[] = {macro, commit, close, message, wait};
    ZQActiveLinkActionList list = {5, actions};
    EXPECT_EQ(CommandLines([&] { LogActiveLinkActionList(&list); }),
              "5\n1\nM\ntext\n1\np1\nv1\n11\nT\n12\nF\n4\n0\n5\n\nT\n16\nGo\n");
}

TEST_F(Actions, ResultLines) {
    ZQFilterActionStruct message = {};
    message.action = 2;
    // The result file prints words for codes and falls back to the number for one it does not
    // know: message type 3 gives <unknown type = 3>, and action 40 below gives <undefined action =
    // 40>. Goto tag 2 has a word, ABSOLUTE ORDER.
    message.u.message = {3, 12, const_cast<char *>("text")};
    ZQFilterActionStruct jump = {};
    jump.action = 8;
    jump.u.gotoAction = {2, 500};
    ZQFilterActionStruct odd = {};
    odd.action = 40;
    ZQFilterActionStruct filters[] = {message, jump, odd};
    ZQFilterActionList list = {3, filters};
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQFilterActionList("", "If", &list); }),
              "If Action List: 3 items\n"
              "   Filter Action Struct: MESSAGE\n      Filter Status Struct:\n"
              "         Message type: <unknown type = 3>\n   Message number: 12\n"
              "   Message: text\n"
              "   Filter Action Struct: GOTO\n      Goto Action Struct:\n"
              "         Tag: ABSOLUTE ORDER\n   Execution Order: 500\n"
              "   Filter Action Struct: <undefined action = 40>\n");

    ZQActiveLinkActionStruct wait = {};
    wait.action = 16;
    wait.u.waitAction.continueButtonTitle = const_cast<char *>("Go");
    ZQActiveLinkActionStruct tip = {};
    tip.action = 4;
    // Type 7 is a known message type for an active link and prints as TOOLTIP. The pane flag is
    // printed after the text.
    tip.u.message = {7, 1, const_cast<char *>("hint"), TRUE};
    ZQActiveLinkActionStruct links[] = {wait, tip};
    ZQActiveLinkActionList linkList = {2, links};
    // The branch word goes in the middle of this heading, "Active Link Else Action List", whereas
    // the filter heading begins with it: "If Action List".
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQActiveLinkActionList("", "Else", &linkList); }),
              "Active Link Else Action List: 2 items\n"
              "   Active Link Action Struct: WAIT\n      Wait Struct:\n"
              "   Continue Button Title: Go\n"
              "   Active Link Action Struct: MESSAGE\n      Message Struct:\n"
              "         Message type: TOOLTIP\n   Message number: 1\n   Message: hint\n"
              "   Use Prompting Pane?: TRUE\n");
}

}  // namespace
