// End-to-end tests of the multi-form query against zqtestd, clear and encrypted: a join of two
// forms with a WHERE qualifier, sorting and a range, answered in several chunks; the query as it
// arrived (the aliases, the families the wire takes for WHERE and HAVING); the refusals before
// anything is sent (no place for the answer, a field function where the record carries none) and
// the server's refusal of a grouping it does not serve.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/session.h"
#include "zq_plain.h"
#include "e2e_session.h"
#include "e2e_values.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Char;
using zqtest::Int;

// The empty braces zero the whole struct, so members not set here go out as zero. The alias must
// fit its fixed buffer, as strcpy does not check the length.
ZQMultiSchemaFieldIdStruct Ref(const char *alias, ZQInternalId field) {
    ZQMultiSchemaFieldIdStruct r = {};
    strcpy(r.queryFromAlias, alias);
    r.fieldId = field;
    return r;
}

// Like Ref, but for places that also take a function. The default 0 is used for the three selected
// fields; only the end of the HAVING test sets another value.
ZQMultiSchemaFieldFuncStruct Func(const char *alias, ZQInternalId field, int32_t function = 0) {
    ZQMultiSchemaFieldFuncStruct r = {};
    strcpy(r.queryFromAlias, alias);
    r.fieldId = field;
    r.funcId = function;
    return r;
}

// The join qualifier is kept by pointer, not copied, so it must live as long as the query that
// uses the source. The first source of a join passes none.
ZQMultiSchemaFuncQueryFromStruct Source(const char *form, const char *alias,
                                        ZQMultiSchemaQualifierStruct *join = nullptr) {
    ZQMultiSchemaFuncQueryFromStruct s = {};
    s.type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    strcpy(s.u.schemaName, form);
    strcpy(s.queryFromAlias, alias);
    s.joinType = join ? 0 : 0;
    s.joinQual = join;
    return s;
}

// a <operation> b for two operands of the plain family.
struct Relation {
    // q points at op inside the same object. A copied Relation would still point at the op of the
    // one it was copied from, so keep each in place and pass the address of its q.
    ZQMultiSchemaRelOpStruct op = {};
    ZQMultiSchemaQualifierStruct q = {};
    // Each tag must match the union member filled beside it: tag 1 goes with fieldId. In q,
    // operation 4 goes with relOp. Relation{1, Ref("o", 8), Ref("c", 8)} thus states o.8 = c.8.
    Relation(unsigned operation, ZQMultiSchemaFieldIdStruct left,
             ZQMultiSchemaFieldIdStruct right) {
        op.operation = operation;
        op.operandLeft.tag = 1;
        op.operandLeft.u.fieldId = left;
        op.operandRight.tag = 1;
        op.operandRight.u.fieldId = right;
        q.operation = 4;
        q.u.relOp = &op;
    }
    // Compares a field with an integer constant. Tag 2 goes with the value member, and dataType
    // must agree with the intVal that is set.
    Relation(unsigned operation, ZQMultiSchemaFieldIdStruct left, int value) {
        op.operation = operation;
        op.operandLeft.tag = 1;
        op.operandLeft.u.fieldId = left;
        op.operandRight.tag = 2;
        op.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
        op.operandRight.u.value.u.intVal = value;
        q.operation = 4;
        q.u.relOp = &op;
    }
};

// Holds the session, the query parts and the last answer. SetUp stores two customers and four
// orders, which join to three rows: 30 Oslo ann, 5 Rome bob and 12 Oslo ann. Tests run a query
// through Query, then read rows, matches and status before the next one replaces them.
class MultiFormE2E : public ::testing::TestWithParam<zqtest::Mode> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(zqtest::OpenSession(server, GetParam().options, "Demo", &control, &status));
        Create("Customers", {Char(8, "ann"), Char(9, "Oslo")});
        Create("Customers", {Char(8, "bob"), Char(9, "Rome")});
        Create("Orders", {Char(8, "ann"), Int(9, 30)});
        Create("Orders", {Char(8, "bob"), Int(9, 5)});
        Create("Orders", {Char(8, "ann"), Int(9, 12)});
        Create("Orders", {Char(8, "cat"), Int(9, 50)});  // no such customer
        sources = {Source("Orders", "o"), Source("Customers", "c", &join.q)};
        // from and fields only borrow the vectors' storage. Adding to sources or selected after
        // this point could move the elements and leave these pointers dangling.
        from = {static_cast<unsigned>(sources.size()), sources.data()};
        selected = {Func("o", 9), Func("c", 9), Func("c", 8)};
        fields = {static_cast<unsigned>(selected.size()), selected.data()};
    }
    // The status list is freed before the logout fills it again, and once more for what the logout
    // left there. Without a session id there is nothing to log out from.
    void TearDown() override {
        FreeZQMultiSchemaFieldFuncValueListList(&rows, FALSE);
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    // Needs the open session. A failed ASSERT leaves only this helper, so SetUp would go on with
    // the record missing and the row checks would fail later.
    void Create(const char *form, std::vector<ZQFieldValueStruct> values) {
        ZQFieldValueList list = {static_cast<unsigned>(values.size()), values.data()};
        ZQEntryIdType id = {};
        ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(form), &list, id, &status), 0);
        FreeZQStatusList(&status, FALSE);
    }
    // Frees the previous answer and messages first, so a test can call it repeatedly without
    // leaking. It returns the call's own result, where 2 is the error the tests expect and
    // anything below passes. A null qualifier, sort or grouping leaves that part out.
    int Query(ZQMultiSchemaQualifierStruct *where, ZQMultiSchemaSortList *sort, unsigned first = 0,
              unsigned max = 0, ZQMultiSchemaFieldIdList *groupBy = nullptr,
              ZQMultiSchemaFuncQualifierStruct *having = nullptr) {
        FreeZQMultiSchemaFieldFuncValueListList(&rows, FALSE);
        FreeZQStatusList(&status, FALSE);
        return ZQGetListEntryWithMultiSchemaFields(&control, &from, &fields, where, sort, first,
                                                   max, FALSE, groupBy, having, &rows, &matches,
                                                   &status);
    }
    // Joins the message numbers with a space after each, such as "9982 ", for searching and for
    // printing when a check fails.
    std::string Messages() const {
        std::string all;
        for (unsigned i = 0; i < status.numItems; ++i)
            all += std::to_string(status.statusList[i].messageNum) + " ";
        return all;
    }
    // Each row as "amount city name".
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (unsigned r = 0; r < rows.numItems; ++r) {
            const ZQMultiSchemaFieldFuncValueList &row = rows.listPtr[r];
            // A row of another width is reported and then skipped, so the fixed indexes below stay
            // within the list.
            EXPECT_EQ(row.numItems, 3u);
            if (row.numItems != 3) continue;
            // The values must come back in the order of selected: o.9, c.9, c.8. The union members
            // read below rely on that order, with an integer first and then two strings.
            EXPECT_STREQ(row.listPtr[0].fieldId.queryFromAlias, "o");
            EXPECT_EQ(row.listPtr[1].fieldId.fieldId, 9u);
            out.push_back(std::to_string(row.listPtr[0].value.u.intVal) + " " +
                          row.listPtr[1].value.u.charVal + " " + row.listPtr[2].value.u.charVal);
        }
        return out;
    }
    // The last argument of procedure 171 the server logged, decoded.
    bool Arrived(ZqGetListEntryWithMultiSchemaFields17In *arg) {
        // Decoding allocates the strings and lists inside arg; the caller releases them with
        // xdr_free.
        return zqtest::LoggedArgument(server, 171,
                                      zqplain_xdr_ZqGetListEntryWithMultiSchemaFields17In, arg);
    }

    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    // The second source holds the address of join.q, so this is a member and lives through every
    // query of the test.
    Relation join{1, Ref("o", 8), Ref("c", 8)};
    std::vector<ZQMultiSchemaFuncQueryFromStruct> sources;
    ZQMultiSchemaFuncQueryFromList from;
    std::vector<ZQMultiSchemaFieldFuncStruct> selected;
    ZQMultiSchemaFieldFuncList fields;
    ZQMultiSchemaFieldFuncValueListList rows = {0, nullptr};
    unsigned matches = 0;
};

TEST_P(MultiFormE2E, JoinsFiltersSortsAndCutsAcrossSeveralChunks) {
    // Small enough that even two short rows need more than one request. It must be set before the
    // query runs.
    GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = 40;
    Relation over{2, Ref("o", 9), 10};  // o.9 > 10
    ZQMultiSchemaSortStruct key = {Ref("o", 9), 1};
    ZQMultiSchemaSortList sort = {1, &key};
    ASSERT_LT(Query(&over.q, &sort), 2) << Messages();
    // The qualifier drops bob's 5. The order of 50 passes it but has no customer to join, so 12
    // and 30 remain, in ascending order.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"12 Oslo ann", "30 Oslo ann"}));
    EXPECT_EQ(matches, 2u);
    EXPECT_GT(server.CountCalls({"proc=171 "}), 1);  // the answer came in pieces

    key.sortOrder = 2;  // descending, the first match skipped
    ASSERT_LT(Query(nullptr, &sort, 1, 2), 2) << Messages();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"12 Oslo ann", "5 Rome bob"}));
    // The count ignores the range: descending, the matches are 30, 12 and 5; the first is skipped
    // and two are returned, yet all 3 are counted.
    EXPECT_EQ(matches, 3u);
}

TEST_P(MultiFormE2E, SendsEachPartInTheFamilyItsPlaceTakes) {
    // HAVING SUM(o.9) > 10 AND NOT o.8 = c.8: the AND operands travel as version-17 qualifiers.
    ZQMultiSchemaFuncRelOpStruct sum = {};
    sum.operation = 2;
    sum.operandLeft.tag = 1;
    // With function 0 the operand can travel; the end of the test gives the same operand a
    // function and is refused.
    sum.operandLeft.u.fieldFunc = Func("o", 9, 0);
    sum.operandRight.tag = 2;
    sum.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    sum.operandRight.u.value.u.intVal = 10;
    ZQMultiSchemaFuncQualifierStruct left = {}, right = {}, both = {};
    left.operation = 4;
    left.u.relOp = &sum;
    right = left;
    both.operation = 1;
    both.u.andor.operandLeft = &left;
    both.u.andor.operandRight = &right;
    ZQMultiSchemaFieldIdStruct group = Ref("c", 9);
    ZQMultiSchemaFieldIdList groupBy = {1, &group};
    // The server does not group: it refuses after the query arrived whole.
    EXPECT_EQ(Query(nullptr, nullptr, 0, 0, &groupBy, &both), 2);
    EXPECT_NE(Messages().find("9982"), std::string::npos) << Messages();

    ZqGetListEntryWithMultiSchemaFields17In arg = {};
    ASSERT_TRUE(Arrived(&arg));
    // The server logged the argument before refusing, so the whole query can be checked even
    // though no rows came back.
    ASSERT_EQ(arg.queryFromList.ZqMultiSchemaFuncQueryFromList_len, 2u);
    const auto &second = arg.queryFromList.ZqMultiSchemaFuncQueryFromList_val[1];
    EXPECT_STREQ(second.queryFromAlias, "c");
    EXPECT_STREQ(second.schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u.schemaName, "Customers");
    ASSERT_NE(second.joinQual, nullptr);
    const ZqMultiSchemaRelOpStruct17 *j = second.joinQual->ZqMultiSchemaQualifierStruct17_u.relOp;
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(j->operandRight.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.queryFromAlias,
                 "c");
    EXPECT_EQ(arg.getListFields.ZqMultiSchemaFieldFuncList_len, 3u);
    EXPECT_EQ(arg.groupBy.ZqMultiSchemaFieldIdList17_len, 1u);
    ASSERT_EQ(arg.having.operation, 1u);
    // The operand of the AND has the qualifier type without functions, although the HAVING around
    // it is of the function family.
    const ZqMultiSchemaQualifierStruct17 *operand =
        arg.having.ZqMultiSchemaFuncQualifierStruct_u.andQual.operandLeft;
    ASSERT_NE(operand, nullptr);
    ASSERT_EQ(operand->operation, 4u);
    EXPECT_EQ(operand->ZqMultiSchemaQualifierStruct17_u.relOp->operandRight
                  .ZqMultiSchemaFieldValueOrArithStruct17_u.value.ZqValueStruct_u.intVal,
              10);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListEntryWithMultiSchemaFields17In),
             reinterpret_cast<char *>(&arg));

    // A function under HAVING's AND has no place on the wire: refused before anything is sent.
    sum.operandLeft.u.fieldFunc.funcId = 2;
    // Counted after the first query, which did reach the server, so an unchanged count shows that
    // the second one did not.
    int before = server.CountCalls({"proc=171 "});
    EXPECT_EQ(Query(nullptr, nullptr, 0, 0, nullptr, &both), 2);
    EXPECT_NE(Messages().find("9997"), std::string::npos) << Messages();
    EXPECT_EQ(server.CountCalls({"proc=171 "}), before);
}

TEST_P(MultiFormE2E, RefusesBeforeSending) {
    int before = server.CountCalls({"proc=171 "});
    FreeZQStatusList(&status, FALSE);
    // Called directly because Query always passes a place for the rows; here it is null, which
    // gives message 105.
    EXPECT_EQ(
        ZQGetListEntryWithMultiSchemaFields(&control, &from, &fields, nullptr, nullptr, 0, 0, FALSE,
                                            nullptr, nullptr, nullptr, &matches, &status),
        2);
    EXPECT_NE(Messages().find("105"), std::string::npos) << Messages();
    EXPECT_EQ(Query(nullptr, nullptr), 0) << Messages();  // the plain query still runs
    // A query without any source is refused as well. It also bypasses Query, so the rows and
    // messages of the plain query are freed by hand first.
    ZQMultiSchemaFuncQueryFromList empty = {0, nullptr};
    FreeZQMultiSchemaFieldFuncValueListList(&rows, FALSE);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(
        ZQGetListEntryWithMultiSchemaFields(&control, &empty, &fields, nullptr, nullptr, 0, 0,
                                            FALSE, nullptr, nullptr, &rows, &matches, &status),
        2);
    // Of the three calls only the plain query was sent, in a single request, hence one more than
    // before.
    EXPECT_EQ(server.CountCalls({"proc=171 "}), before + 1);
}

// Supplies the Mode that GetParam returns in SetUp; the TEST_P bodies do not run without an
// instantiation.
ZQTEST_IN_BOTH_MODES(MultiFormE2E);

}  // namespace
