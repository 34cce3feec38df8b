// End-to-end tests of the version-control calls against zqtestd, clear and encrypted: a task's
// life (create, change, objects, checkpoints, commit, read back, list, delete), the masks and
// texts that arrive, the change test that sends nothing, the argument checks, and the recorder
// lines of calls that write no command entry.
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

// Procedure numbers by which a test finds the last request of a call in order to decode it. All
// lie within 184 to 196, the range EarlyEndsSendNothing checks for silence.
constexpr int kCreateTask = 184, kSetTask = 185, kCommitTask = 187, kCreateCheckpoint = 189,
              kRollbackToCheckpoint = 191, kAddObjects = 192, kGetListCheckpoint = 196;

// Adds two helpers for version-control objects to the shared fixture. Each test calls Open itself,
// because the server options differ between tests, and calls Reset between API calls so that Has
// sees only the messages of the latest one.
class TaskE2E : public DefinitionsE2E {
  protected:
    // Everything but name and type stays zero. The name is copied into the struct's fixed array,
    // so it must fit there.
    ZQVercntlObject Object(const char *name, int type) {
        ZQVercntlObject o = {};
        strcpy(o.objName, name);
        o.objType = type;
        return o;
    }
    // Keeps the list's order, so the comparisons below check the order of the objects as well as
    // their names.
    static std::vector<std::string> ObjectNames(const ZQTaskCheckpointObjList &list) {
        std::vector<std::string> names;
        for (unsigned i = 0; i < list.numItems; ++i) names.push_back(list.listPtr[i].objName);
        return names;
    }
};

TEST_P(TaskE2E, TaskLifeReadsBackWhatWasWritten) {
    Open();
    char task[] = "Release-1", renamed[] = "Release-2";
    // The object list goes from {HelpDesk, Route} to {HelpDesk, Route, Escalate} by the add, then
    // to {HelpDesk, Escalate} by the removal of objects[1].
    ZQVercntlObject objects[] = {Object("HelpDesk", 1), Object("Route", 5)};
    ZQVercntlObjectList objectList = {2, objects};
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_CHAR;
    v.u.charVal = const_cast<char *>("prop text");
    ZQPropStruct prop = {60001, v};
    ZQPropList props = {1, &prop};
    ASSERT_EQ(
        ZQCreateTask(&control, task, const_cast<char *>("first"), &props, &objectList, &status), 0);
    Reset();
    // The same list went out: the objects the caller passed arrive and are stored.
    ZQVercntlObject added[] = {Object("Escalate", 9)};
    ZQVercntlObjectList addList = {1, added};
    ASSERT_EQ(ZQAddObjects(&control, task, &addList, &status), 0);
    Reset();
    ZQVercntlObjectList removeList = {1, &objects[1]};
    ASSERT_EQ(ZQRemoveObjects(&control, task, &removeList, &status), 0);
    Reset();
    // Taken after both object edits, so the checkpoint must list the same objects as the task's
    // baseline does later.
    ASSERT_EQ(ZQCreateCheckpoint(&control, task, const_cast<char *>("cp1"),
                                 const_cast<char *>("after edits"), nullptr, &status),
              0);
    Reset();
    // From here on the task answers to the new name. The null property list means no change: the
    // property given at creation is still read back below.
    ASSERT_EQ(
        ZQSetTask(&control, task, renamed, const_cast<char *>("second"), nullptr, nullptr, &status),
        0);
    Reset();
    // The commit text replaces the description "second", so the read below expects "done".
    ASSERT_EQ(ZQCommitTask(&control, renamed, const_cast<char *>("done"), &status), 0);
    Reset();

    ZQTask got;
    memset(&got, 0x5a, sizeof got);  // every member is written from the answer
    ASSERT_EQ(ZQGetTask(&control, renamed, 0, &got, &status), 0);
    EXPECT_STREQ(got.taskName, "Release-2");
    ASSERT_NE(got.description.string, nullptr);
    EXPECT_STREQ(got.description.string, "done");
    EXPECT_STREQ(got.owner, "Demo");
    EXPECT_EQ(got.state, 1);
    ASSERT_EQ(got.objPropList.numItems, 1u);
    EXPECT_EQ(got.objPropList.props[0].prop, 60001u);
    EXPECT_STREQ(got.objPropList.props[0].value.u.charVal, "prop text");
    EXPECT_EQ(ObjectNames(got.baseline.cpObjNodeList),
              (std::vector<std::string>{"HelpDesk", "Escalate"}));
    ASSERT_EQ(got.checkpointList.numItems, 1u);
    EXPECT_STREQ(got.checkpointList.listPtr[0].checkpointName, "cp1");
    EXPECT_STREQ(got.checkpointList.listPtr[0].description.string, "after edits");
    FreeZQTask(&got, FALSE);
    Reset();

    ZQTaskInfoList infos = {0, nullptr};
    ASSERT_EQ(ZQGetListTask(&control, const_cast<char *>("Demo"), 0, 0, 0, &infos, &status), 0);
    ASSERT_EQ(infos.numItems, 1u);
    EXPECT_STREQ(infos.listPtr[0].taskName, "Release-2");
    FreeZQTaskInfoList(&infos, FALSE);
    Reset();
    // An owner without tasks is no error: the call returns 0 with an empty list.
    ASSERT_EQ(ZQGetListTask(&control, const_cast<char *>("Nobody"), 0, 0, 0, &infos, &status), 0);
    EXPECT_EQ(infos.numItems, 0u);
    Reset();

    ZQTaskCheckpointList cps = {0, nullptr};
    // Two different nonzero values, so that a swapped or dropped argument would show in the
    // decoded request below.
    ASSERT_EQ(ZQGetListCheckpoint(&control, renamed, 5, 7, &cps, &status), 0);
    ASSERT_EQ(cps.numItems, 1u);
    EXPECT_EQ(ObjectNames(cps.listPtr[0].cpObjNodeList),
              (std::vector<std::string>{"HelpDesk", "Escalate"}));
    FreeZQTaskCheckpointList(&cps, FALSE);
    Reset();
    // The caller's arguments fill the request, the mask included.
    ZqGetListCheckpoint16In cpArg;
    // The decoder has to match both the procedure and the struct, and the same decoder is passed
    // to Release afterwards.
    ASSERT_TRUE(LastArgument(kGetListCheckpoint, zqplain_xdr_ZqGetListCheckpoint16In, &cpArg));
    EXPECT_STREQ(cpArg.taskName, "Release-2");
    EXPECT_EQ(cpArg.changedSince, 5);
    EXPECT_EQ(cpArg.mask, 7u);
    Release(zqplain_xdr_ZqGetListCheckpoint16In, &cpArg);

    // The rollback comes before the checkpoint is deleted, and the task goes last, since each step
    // needs what the next ones remove.
    ASSERT_EQ(ZQRollbackToCheckpoint(&control, renamed, const_cast<char *>("cp1"),
                                     const_cast<char *>("back"), &status),
              0);
    Reset();
    ASSERT_EQ(ZQDeleteCheckpoint(&control, renamed, const_cast<char *>("cp1"), &status), 0);
    Reset();
    ASSERT_EQ(ZQDeleteTask(&control, renamed, &status), 0);
    Reset();
    // Gone: the server's error comes back with the (empty) task of its answer.
    memset(&got, 0x5a, sizeof got);
    // The call fails but must still overwrite the 0x5a filler: the empty name and zero count show
    // that it did, and FreeZQTask would otherwise follow garbage pointers.
    EXPECT_EQ(ZQGetTask(&control, renamed, 0, &got, &status), 2);
    EXPECT_TRUE(Has(9960));
    EXPECT_STREQ(got.taskName, "");
    EXPECT_EQ(got.checkpointList.numItems, 0u);
    FreeZQTask(&got, FALSE);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(TaskE2E, MasksAndAbsentTextsAsSent) {
    Open();
    char task[] = "T";
    // With each optional argument null the mask is 0, and the absent description travels as an
    // empty string.
    ASSERT_EQ(ZQCreateTask(&control, task, nullptr, nullptr, nullptr, &status), 0);
    Reset();
    ZqCreateTask16In create;
    ASSERT_TRUE(LastArgument(kCreateTask, zqplain_xdr_ZqCreateTask16In, &create));
    EXPECT_EQ(create.mask, 0u);
    EXPECT_STREQ(create.description, "");
    EXPECT_EQ(create.objList.ZqVercntlObjectList_len, 0u);
    EXPECT_EQ(create.objPropList.ZqPropList_len, 0u);
    Release(zqplain_xdr_ZqCreateTask16In, &create);

    char other[] = "U";
    ASSERT_EQ(ZQCreateTask(&control, other, const_cast<char *>("d"), nullptr, nullptr, &status), 0);
    Reset();
    ASSERT_TRUE(LastArgument(kCreateTask, zqplain_xdr_ZqCreateTask16In, &create));
    // A description alone sets just this bit; compare the mask of 0 in the request before.
    EXPECT_EQ(create.mask, 0x10u);
    Release(zqplain_xdr_ZqCreateTask16In, &create);

    // One ZQSetTask call: the new name and owner passed in, then the mask and name expected in the
    // request.
    struct SetCase {
        const char *newName;
        const char *owner;
        unsigned mask;
        const char *sentName;
    };
    // A null name, an empty one and the task's present name "T" all count as no rename, leaving
    // only the description's 0x8. An owner adds 0x20, which gives 0x28. As no case renames the
    // task, "T" stays valid throughout the loop.
    for (const SetCase &c : {SetCase{nullptr, nullptr, 0x8, ""}, SetCase{"", nullptr, 0x8, ""},
                             SetCase{"T", nullptr, 0x8, ""}, SetCase{nullptr, "Boss", 0x28, ""}}) {
        // The description "x" is in each case because a new name or owner without one sends no
        // request at all, as EarlyEndsSendNothing shows.
        ASSERT_EQ(ZQSetTask(&control, task, const_cast<char *>(c.newName), const_cast<char *>("x"),
                            const_cast<char *>(c.owner), nullptr, &status),
                  0);
        Reset();
        ZqSetTask16In set;
        ASSERT_TRUE(LastArgument(kSetTask, zqplain_xdr_ZqSetTask16In, &set));
        EXPECT_EQ(set.mask, c.mask) << (c.newName ? c.newName : "NULL");
        EXPECT_STREQ(set.newName, c.sentName);
        EXPECT_EQ(set.state, 0);
        Release(zqplain_xdr_ZqSetTask16In, &set);
    }
    ASSERT_EQ(ZQCommitTask(&control, task, const_cast<char *>("with text"), &status), 0);
    Reset();
    ZqCommitTask16In commit;
    ASSERT_TRUE(LastArgument(kCommitTask, zqplain_xdr_ZqCommitTask16In, &commit));
    // Unlike create and set, a commit sends its text without setting a mask bit.
    EXPECT_EQ(commit.mask, 0u);
    EXPECT_STREQ(commit.description, "with text");
    Release(zqplain_xdr_ZqCommitTask16In, &commit);
    // Created only so that the rollback below has a checkpoint to return to.
    ASSERT_EQ(
        ZQCreateCheckpoint(&control, task, const_cast<char *>("c"), nullptr, nullptr, &status), 0);
    Reset();
    ASSERT_EQ(ZQRollbackToCheckpoint(&control, task, const_cast<char *>("c"),
                                     const_cast<char *>("d"), &status),
              0);
    Reset();
    ZqRollbackToCheckpoint16In back;
    ASSERT_TRUE(LastArgument(kRollbackToCheckpoint, zqplain_xdr_ZqRollbackToCheckpoint16In, &back));
    // As with the commit, the mask stays 0 although a description was passed.
    EXPECT_EQ(back.mask, 0u);
    Release(zqplain_xdr_ZqRollbackToCheckpoint16In, &back);
    ZQVercntlObject o = Object("F", 1);
    ZQVercntlObjectList list = {1, &o};
    ASSERT_EQ(ZQAddObjects(&control, task, &list, &status), 0);
    Reset();
    ZqAddObjects15In add;
    ASSERT_TRUE(LastArgument(kAddObjects, zqplain_xdr_ZqAddObjects15In, &add));
    ASSERT_EQ(add.objList.ZqVercntlObjectList_len, 1u);
    EXPECT_STREQ(add.objList.ZqVercntlObjectList_val[0].objName, "F");
    Release(zqplain_xdr_ZqAddObjects15In, &add);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(TaskE2E, EarlyEndsSendNothing) {
    Open();
    char task[] = "T";
    // 300 characters, more than a task name may have, to bring up message 103.
    std::string longName(300, 'n');
    // A call with the return code and message it must end in. The lambdas capture the test's
    // locals by reference, so they may run only while this test is active.
    struct Case {
        const char *what;
        int rc;
        int message;
        std::function<int(ZQStatusList *)> call;
    };
    std::vector<Case> cases = {
        {"rename alone", 1, 54,
         [&](ZQStatusList *s) {
             // Task "T" is never created in this test. The expected codes therefore come from the
             // client's own checks and not from a server that looked for it.
             return ZQSetTask(&control, task, const_cast<char *>("New"), nullptr, nullptr, nullptr,
                              s);
         }},
        {"owner alone", 1, 54,
         [&](ZQStatusList *s) {
             return ZQSetTask(&control, task, nullptr, nullptr, const_cast<char *>("O"), nullptr,
                              s);
         }},
        {"no task name", 2, 102,
         [&](ZQStatusList *s) { return ZQDeleteTask(&control, nullptr, s); }},
        {"empty checkpoint", 2, 102,
         [&](ZQStatusList *s) {
             return ZQDeleteCheckpoint(&control, task, const_cast<char *>(""), s);
         }},
        {"long name", 2, 103,
         [&](ZQStatusList *s) {
             return ZQCommitTask(&control, const_cast<char *>(longName.c_str()), nullptr, s);
         }},
        {"no rollback name", 2, 102,
         [&](ZQStatusList *s) { return ZQRollbackTask(&control, nullptr, nullptr, s); }},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.call(&status), c.rc) << c.what;
        EXPECT_TRUE(Has(c.message)) << c.what;
        // Without this a message left from one case could satisfy the check of the next.
        Reset();
    }
    // With no status list there is nowhere to put a message, so the return code 4 is all the
    // caller gets.
    EXPECT_EQ(ZQDeleteTask(&control, task, nullptr), 4);
    // Covers the whole family of procedures, so a request sent under a neighbouring number would
    // be noticed too.
    for (int proc = 184; proc <= 196; ++proc) EXPECT_EQ(Calls(proc), 0) << proc;
    EXPECT_EQ(server.Stop(), 0);
}

// A call of this family writes only a result block, headed by the last recorded call's name,
// and its code line shows the control-record load's code even when the server refused.
TEST_P(TaskE2E, ResultBlockOnlyUnderThePreviousName) {
    Open({}, true);
    ZQObjectChangeTimestampList times = {0, nullptr};
    // This recorded call has to come first: its name is the one the result block of ZQGetTask will
    // appear under.
    ASSERT_EQ(ZQGetObjectChangeTimes(&control, &times, &status), 0);
    FreeZQObjectChangeTimestampList(&times, FALSE);
    Reset();
    // The task does not exist, so the server answers with error 9960; the caller passes no struct
    // for the result.
    EXPECT_EQ(ZQGetTask(&control, const_cast<char *>("Missing"), 0, nullptr, &status), 2);
    Reset();
    std::string commands = zqdefs::FileText(CommandLog());
    std::string results = zqdefs::FileText(ResultLog());
    EXPECT_EQ(commands.find("ZQGetTask"), std::string::npos);
    EXPECT_EQ(results.find("ZQGetTask"), std::string::npos);
    size_t first = results.find("ZQGetObjectChangeTimes");
    ASSERT_NE(first, std::string::npos);
    // The first hit is the recorded call's own block, the second the one ZQGetTask wrote. The
    // search starts one character further on so as not to find the first again.
    size_t second = results.find("ZQGetObjectChangeTimes", first + 1);
    ASSERT_NE(second, std::string::npos) << results;
    // Cut from the second heading to the end, so the checks below cannot be met by text from the
    // first block.
    std::string block = results.substr(second);
    EXPECT_NE(block.find("9960"), std::string::npos) << block;
    EXPECT_NE(block.find("Return Code: OK"), std::string::npos) << block;
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(TaskE2E, OldServersRefuseWithoutARequest) {
    // (The oldest servers are spoken to in the clear: no encryption policy is forced on them.)
    Open({"--encrypt-policy", "0", "--version", "14"});
    EXPECT_EQ(ZQDeleteTask(&control, const_cast<char *>("T"), &status), 2);
    EXPECT_TRUE(Has(288));
    Reset();
    // The refusal with 288 came from the client: no delete request reached the server.
    EXPECT_EQ(Calls(186), 0);
    EXPECT_EQ(server.Stop(), 0);
}

// Parameterized tests run only once they are instantiated; this line does so for the tests above.
ZQ_DEFINITION_MODES(TaskE2E);

}  // namespace
