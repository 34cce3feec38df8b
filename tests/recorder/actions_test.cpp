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
    other.action = 77;
    ZQFilterActionStruct actions[] = {notify, message, jump, other};
    ZQFilterActionList list = {4, actions};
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
    strcpy(commit.u.commitChanges.schemaName, "Form");
    ZQActiveLinkActionStruct close = {};
    close.action = 12;
    ZQActiveLinkActionStruct message = {};
    message.action = 4;
    message.u.message = {0, 5, nullptr, TRUE};
    ZQActiveLinkActionStruct wait = {};
    wait.action = 16;
    wait.u.waitAction.continueButtonTitle = const_cast<char *>("Go");
    ZQActiveLinkActionStruct actions[] = {macro, commit, close, message, wait};
    ZQActiveLinkActionList list = {5, actions};
    EXPECT_EQ(CommandLines([&] { LogActiveLinkActionList(&list); }),
              "5\n1\nM\ntext\n1\np1\nv1\n11\nT\n12\nF\n4\n0\n5\n\nT\n16\nGo\n");
}

}  // namespace
