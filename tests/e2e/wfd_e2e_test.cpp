// End-to-end tests of the workflow debugger's calls and the escalation run against zqtestd,
// clear and encrypted: every call's argument arrives, what the debugger holds reads back
// (breakpoints with their qualifiers, field values, mode), NULL outputs are skipped, and a
// recorded session gets result blocks only, under the previous call's name.
#include "base/record_alloc.h"
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

class WfdE2E : public DefinitionsE2E {};

ZQQualifierStruct FieldEquals(ZQRelOpStruct *relOp, ZQInternalId field, const char *text) {
    memset(relOp, 0, sizeof *relOp);
    relOp->operation = 1;  // equal
    relOp->operandLeft.tag = ZQ_FIELD;
    relOp->operandLeft.u.fieldId = field;
    relOp->operandRight.tag = ZQ_VALUE;
    relOp->operandRight.u.value.dataType = ZQ_DATA_TYPE_CHAR;
    relOp->operandRight.u.value.u.charVal = const_cast<char *>(text);
    ZQQualifierStruct q = {};
    q.operation = ZQ_COND_OP_REL_OP;
    q.u.relOp = relOp;
    return q;
}

TEST_P(WfdE2E, BreakpointsReadBackWithTheirQualifiers) {
    Open();
    ZQRelOpStruct relOp;
    ZQQualifierStruct q = FieldEquals(&relOp, 8, "stop here");
    ZQWfdRmtBreakpoint bp = {};
    bp.id = 4;
    bp.passcount = 2;
    bp.bpQualifier = &q;
    bp.filter = const_cast<char *>("Route");
    bp.schema = const_cast<char *>("HelpDesk");
    bp.stage = 1;
    bp.actioNo = 3;
    bp.elsePath = TRUE;
    ASSERT_EQ(ZQWfdSetBreakpoint(&control, &bp, &status), 0);
    Reset();
    ZQWfdRmtBreakpoint plain = {};  // no qualifier: an empty one goes
    plain.id = 9;
    ASSERT_EQ(ZQWfdSetBreakpoint(&control, &plain, &status), 0);
    Reset();

    ZQWfdRmtBreakpointList list = {0, nullptr};
    ASSERT_EQ(ZQWfdListBreakpoints(&control, &list, &status), 0);
    ASSERT_EQ(list.numItems, 2u);
    const ZQWfdRmtBreakpoint &got = list.bpList[0];
    EXPECT_EQ(got.id, 4u);
    EXPECT_EQ(got.passcount, 2u);
    EXPECT_STREQ(got.filter, "Route");
    EXPECT_STREQ(got.schema, "HelpDesk");
    EXPECT_EQ(got.actioNo, 3u);
    EXPECT_TRUE(got.elsePath);
    ASSERT_NE(got.bpQualifier, nullptr);
    ASSERT_EQ(got.bpQualifier->operation, ZQ_COND_OP_REL_OP);
    EXPECT_STREQ(got.bpQualifier->u.relOp->operandRight.u.value.u.charVal, "stop here");
    ASSERT_NE(list.bpList[1].bpQualifier, nullptr);
    EXPECT_EQ(list.bpList[1].bpQualifier->operation, 0u);
    FreeZQWfdRmtBreakpointList(&list, FALSE);
    Reset();

    ZQQualifierStruct filterQual = {};
    ASSERT_EQ(ZQWfdGetFilterQual(&control, &filterQual, &status), 0);
    EXPECT_EQ(filterQual.operation, ZQ_COND_OP_REL_OP);
    FreeZQQualifierStruct(&filterQual, FALSE);
    Reset();

    ASSERT_EQ(ZQWfdClearBreakpoint(&control, 4, &status), 0);
    Reset();
    ASSERT_EQ(ZQWfdListBreakpoints(&control, &list, &status), 0);
    EXPECT_EQ(list.numItems, 1u);
    FreeZQWfdRmtBreakpointList(&list, FALSE);
    Reset();
    ASSERT_EQ(ZQWfdClearAllBreakpoints(&control, &status), 0);
    Reset();
    list = {5, reinterpret_cast<ZQWfdRmtBreakpoint *>(&list)};  // stale caller values
    ASSERT_EQ(ZQWfdListBreakpoints(&control, &list, &status), 0);
    EXPECT_EQ(list.numItems, 0u);
    EXPECT_EQ(list.bpList, nullptr);
    Reset();
    EXPECT_EQ(ZQWfdSetBreakpoint(&control, nullptr, &status), 2);
    EXPECT_TRUE(Has(155));
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(WfdE2E, StateAndValuesOfTheStoppedOperation) {
    Open();
    ASSERT_EQ(ZQWfdSetDebugMode(&control, 6, &status), 0);
    Reset();
    unsigned mode = 0;
    ASSERT_EQ(ZQWfdGetDebugMode(&control, &mode, &status), 0);
    EXPECT_EQ(mode, 6u);
    Reset();
    unsigned result = 0, extra1 = 0, extra2 = 0;
    ASSERT_EQ(ZQWfdExecute(&control, 2, &result, &extra1, &extra2, &status), 0);
    EXPECT_EQ(result, 3u);
    EXPECT_EQ(extra1, 11u);
    EXPECT_EQ(extra2, 12u);
    Reset();
    ASSERT_EQ(ZQWfdExecute(&control, 2, nullptr, nullptr, nullptr, &status), 0);  // skipped
    Reset();

    ZQFieldValueStruct tr = {7, {}}, db = {8, {}};
    tr.value.dataType = ZQ_DATA_TYPE_CHAR;
    tr.value.u.charVal = const_cast<char *>("transaction");
    db.value.dataType = ZQ_DATA_TYPE_INTEGER;
    db.value.u.intVal = 42;
    ZQFieldValueList trList = {1, &tr}, dbList = {1, &db};
    ASSERT_EQ(ZQWfdSetFieldValues(&control, &trList, &dbList, &status), 0);
    Reset();
    ZQFieldValueList gotTr = {0, nullptr}, gotDb = {0, nullptr};
    ASSERT_EQ(ZQWfdGetFieldValues(&control, 1, &gotTr, &gotDb, &status), 0);
    ASSERT_EQ(gotTr.numItems, 1u);
    EXPECT_STREQ(gotTr.fieldValueList[0].value.u.charVal, "transaction");
    ASSERT_EQ(gotDb.numItems, 1u);
    EXPECT_EQ(gotDb.fieldValueList[0].value.u.intVal, 42);
    FreeZQFieldValueList(&gotTr, FALSE);
    FreeZQFieldValueList(&gotDb, FALSE);
    Reset();
    ASSERT_EQ(ZQWfdGetFieldValues(&control, 1, nullptr, &gotDb, &status), 0);
    EXPECT_EQ(gotDb.numItems, 1u);
    FreeZQFieldValueList(&gotDb, FALSE);
    Reset();

    ZQWfdCurrentLocation where = {};
    where.next = &where;  // left as the caller set it
    ASSERT_EQ(ZQWfdGetCurrentLocation(&control, 5, &where, &status), 0);
    EXPECT_STREQ(where.ApiCall, "ZQSetEntry");
    EXPECT_STREQ(where.Filter, "Filter-5");
    ASSERT_EQ(where.Entrys.numItems, 1u);
    EXPECT_STREQ(where.Entrys.entryIdList[0], "000000000000042");
    EXPECT_EQ(where.Stage, 2u);
    EXPECT_TRUE(where.ActionDeferred);
    EXPECT_EQ(where.next, &where);
    where.next = nullptr;
    FreeZQWfdCurrentLocation(&where, FALSE);
    Reset();

    ZQValueStruct keyword = {};
    ASSERT_EQ(ZQWfdGetKeywordValue(&control, 17, &keyword, &status), 0);
    EXPECT_STREQ(keyword.u.charVal, "keyword-17");
    FreeZQValueStruct(&keyword, FALSE);
    Reset();

    ZQWfdUserContext user;
    memset(&user, 0, sizeof user);
    user.doWorkflowFTS = TRUE;
    ASSERT_EQ(ZQWfdGetUserContext(&control, 3, &user, &status), 0);
    EXPECT_STREQ(user.user, "Demo");
    EXPECT_EQ(user.notifyMech, 3u);
    ASSERT_EQ(user.groupList.numItems, 2u);
    EXPECT_EQ(user.groupList.internalIdList[1], 3u);
    EXPECT_TRUE(user.adminFlag);
    EXPECT_TRUE(user.doWorkflowFTS);
    FreeZQWfdUserContext(&user, FALSE);
    Reset();

    ASSERT_EQ(ZQWfdSetQualifierResult(&control, TRUE, &status), 0);
    Reset();
    ZqWfdSetQualifierResult14In qr;
    ASSERT_TRUE(LastArgument(168, zqplain_xdr_ZqWfdSetQualifierResult14In, &qr));
    EXPECT_EQ(qr.qualifierResult, 1);
    Release(zqplain_xdr_ZqWfdSetQualifierResult14In, &qr);
    ASSERT_EQ(ZQWfdTerminateAPI(&control, 9100, &status), 0);
    Reset();
    ZqWfdTerminateAPI14In term;
    ASSERT_TRUE(LastArgument(170, zqplain_xdr_ZqWfdTerminateAPI14In, &term));
    EXPECT_EQ(term.errorCode, 9100u);
    Release(zqplain_xdr_ZqWfdTerminateAPI14In, &term);
    EXPECT_EQ(server.Stop(), 0);
}

// A breakpoint list that cannot be built is error 154, with nothing handed over and nothing kept.
TEST_P(WfdE2E, BreakpointListOutOfMemory) {
    Open();
    ZQWfdRmtBreakpoint bp = {};
    for (unsigned id : {1u, 2u}) {
        bp.id = id;
        ASSERT_EQ(ZQWfdSetBreakpoint(&control, &bp, &status), 0);
        Reset();
    }
    for (int64_t nth : {1, 2, 3}) {
        ZQWfdRmtBreakpointList list = {0, nullptr};
        ZqRecordFailAllocation(0);
        int rc = 0;
        // The n-th allocation of the move fails: the array, then each qualifier record.
        ZqRecordFailAllocation(nth);
        rc = ZQWfdListBreakpoints(&control, &list, &status);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        ASSERT_TRUE(fired) << nth;
        EXPECT_EQ(rc, 2) << nth;
        EXPECT_TRUE(Has(154)) << nth;
        EXPECT_EQ(list.numItems, 0u);
        EXPECT_EQ(list.bpList, nullptr);
        Reset();
    }
    EXPECT_EQ(server.Stop(), 0);
}

// The escalation name goes unchecked: the server's answer decides.
TEST_P(WfdE2E, EscalationRunReachesTheServerUnchecked) {
    Open();
    ASSERT_EQ(ZQRunEscalation(&control, const_cast<char *>("Nightly"), &status), 0);
    Reset();
    EXPECT_EQ(ZQRunEscalation(&control, const_cast<char *>(""), &status), 2);
    EXPECT_TRUE(Has(9962));
    Reset();
    EXPECT_EQ(ZQRunEscalation(&control, nullptr, &status), 2);
    Reset();
    EXPECT_EQ(Calls(169), 3);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(WfdE2E, RecordedSessionWritesResultBlocksOnly) {
    Open({}, true);
    ZQObjectChangeTimestampList times = {0, nullptr};
    ASSERT_EQ(ZQGetObjectChangeTimes(&control, &times, &status), 0);
    FreeZQObjectChangeTimestampList(&times, FALSE);
    Reset();
    ASSERT_EQ(ZQWfdSetDebugMode(&control, 1, &status), 0);
    Reset();
    std::string commands = zqdefs::FileText(CommandLog());
    std::string results = zqdefs::FileText(ResultLog());
    EXPECT_EQ(commands.find("Wfd"), std::string::npos);
    EXPECT_EQ(results.find("Wfd"), std::string::npos);
    size_t first = results.find("ZQGetObjectChangeTimes results");
    ASSERT_NE(first, std::string::npos) << results;
    EXPECT_NE(results.find("ZQGetObjectChangeTimes results", first + 1), std::string::npos)
        << results;
    EXPECT_EQ(server.Stop(), 0);
}

ZQ_DEFINITION_MODES(WfdE2E);

}  // namespace
