// Multi-form queries in the command file and their results in the result file.
#include "recorder_fixture.h"

namespace {

// Mask 1 gives the commands a file of their own and writes no timing lines, so the tests can
// compare whole strings of command and result lines.
class MultiSchema : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(MultiSchema, QualifierFormsAndLists) {
    // The comparison under test: operation 1, field 8 of alias A on the left, the integer 3 on the
    // right.
    ZQMultiSchemaRelOpStruct rel = {};
    rel.operation = 1;
    rel.operandLeft.tag = ZQ_FIELD;
    strcpy(rel.operandLeft.u.fieldId.queryFromAlias, "A");
    rel.operandLeft.u.fieldId.fieldId = 8;
    rel.operandRight.tag = ZQ_VALUE;
    rel.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    rel.operandRight.u.value.u.intVal = 3;
    ZQMultiSchemaQualifierStruct leaf = {};
    leaf.operation = ZQ_COND_OP_REL_OP;
    leaf.u.relOp = &rel;
    ZQMultiSchemaQualifierStruct negated = {};
    negated.operation = ZQ_COND_OP_NOT;
    negated.u.notQual = &leaf;
    // Each level writes its operation before its content: 3 for the NOT, 4 for the comparison
    // inside it, 1 for its operator, then the left operand (tag 1, A, 8) and the right one (tag 2,
    // data type 2, value 3).
    EXPECT_EQ(CommandLines([&] { LogMultiSchemaQualifierStruct(&negated); }),
              "3\n4\n1\n1\nA\n8\n2\n2\n3\n");
    // A missing qualifier still takes one line, the 0, so the lines after it keep their places.
    EXPECT_EQ(CommandLines([] { LogMultiSchemaQualifierStruct(nullptr); }), "0\n");

    ZQMultiSchemaFuncQueryFromStruct inner = {};
    inner.type = 0;
    strcpy(inner.u.schemaName, "Base");
    strcpy(inner.queryFromAlias, "B");
    ZQMultiSchemaNestedFuncQueryStruct nested = {};
    nested.queryFromList = {1, &inner};
    ZQMultiSchemaFieldFuncStruct funcs[1] = {{"B", 1, 2}};
    nested.getListFuncs = {1, funcs};
    ZQMultiSchemaFuncQueryFromStruct outer = {};
    outer.type = 1;
    outer.u.nestedQuery = &nested;
    strcpy(outer.queryFromAlias, "N");
    outer.joinType = 1;
    // The nested query is written between the outer type and the outer alias: type 1, one source
    // (0, Base, B, 0, 0), one function field (1, B, 1, 2) and a 0. The outer entry then ends with
    // N, its join type 1 and a 0 for the join condition that was not set.
    EXPECT_EQ(CommandLines([&] { LogMultiSchemaQueryFromStruct(&outer); }),
              "1\n1\n0\nBase\nB\n0\n0\n1\nB\n1\n2\n0\nN\n1\n0\n");

    ZQMultiSchemaSortStruct sorts[1] = {{{"A", 8}, 2}};
    ZQMultiSchemaSortList sortList = {1, sorts};
    // The array pointer is valid here, so a writer that checked the pointer alone would go wrong
    // on the count of -3.
    ZQMultiSchemaSortList negative = {-3, sorts};
    // The sort list gives 1, A, 8, 2. The three calls after it add a single 0 between them, so the
    // string fixes their sum and not which call wrote it.
    EXPECT_EQ(CommandLines([&] {
                  LogMultiSchemaSortList(&sortList);
                  LogMultiSchemaSortList(&negative);
                  LogMultiSchemaSortList(nullptr);
                  LogMultiSchemaFieldFuncList(nullptr);
              }),
              "1\nA\n8\n2\n0\n");
}

// The arms of an operand in both forms: the arms they share are written alike (a field of the
// multi-form by alias and id), the arms only one form has by that form alone; an arm neither
// knows is its tag only.
TEST_F(MultiSchema, OperandArmsOfBothForms) {
    ZQCurrencyPartStruct currency = {9, 4, "USD"};
    ZQQueryValueStruct query = {"S", "srv", nullptr, 7, 1};
    ZQMultiSchemaFuncCurrencyPartStruct multiCurrency = {{"B", 4, 2}, 1, ""};
    // Apart from field 3 of alias A this stays zero, which gives the row 53, 0, A, 3, 0: an empty
    // source list before the field and no qualifier after it.
    ZQMultiSchemaValueSetFuncQueryStruct valueSet = {};
    strcpy(valueSet.fieldId.queryFromAlias, "A");
    valueSet.fieldId.fieldId = 3;
    // The union is zeroed before fill runs, so an arm that fill leaves alone holds a null pointer
    // or 0. The operand is returned by value, but its pointers still refer to the locals above,
    // which must outlive the table.
    auto plain = [](unsigned tag, auto fill) {
        ZQFieldValueOrArithStruct op = {};
        op.tag = tag;
        fill(op.u);
        return op;
    };
    auto multi = [](unsigned tag, auto fill) {
        ZQMultiSchemaFieldValueOrArithStruct op = {};
        op.tag = tag;
        fill(op.u);
        return op;
    };
    // Each row holds one arm in both forms with the lines expected from each. The first line is
    // the tag; with an absent currency field the pointer is null and the tag 6 stands alone.
    const struct {
        const char *name;
        ZQFieldValueOrArithStruct plain;
        ZQMultiSchemaFieldValueOrArithStruct multi;
        const char *plainLines;
        const char *multiLines;
    } cases[] = {
        {"stat history",
         plain(ZQ_STAT_HISTORY,
               [](auto &u) {
                   u.statHistory = {5, 1};
               }),
         multi(ZQ_STAT_HISTORY,
               [](auto &u) {
                   // The value is wider than 32 bits on purpose: 2^33 + 5 is written as 5, the
                   // same line the plain form gives, because the low 32 bits are what reaches the
                   // file.
                   u.statHistory.enumVal = (uint64_t{1} << 33) + 5;
                   u.statHistory.userOrTime = 1;
               }),
         "4\n5\n1\n", "4\n5\n1\n"},
        {"currency field", plain(ZQ_CURRENCY_FLD, [&](auto &u) { u.currencyField = &currency; }),
         multi(ZQ_CURRENCY_FLD_DB, [&](auto &u) { u.currencyField = &multiCurrency; }),
         "6\n9\n4\nUSD\n", "55\nB\n4\n2\n1\n"},
        {"absent currency field", plain(ZQ_CURRENCY_FLD, [](auto &) {}),
         multi(ZQ_CURRENCY_FLD, [](auto &) {}), "6\n", "6\n"},
        {"query", plain(ZQ_QUERY, [&](auto &u) { u.queryValue = &query; }),
         multi(ZQ_QUERY, [&](auto &u) { u.valueSetQuery = &valueSet; }), "53\nS\nsrv\n0\n7\n1\n",
         "53\n0\nA\n3\n0\n"},
        {"local variable", plain(ZQ_LOCAL_VARIABLE, [](auto &u) { u.variable = 2; }),
         multi(ZQ_LOCAL_VARIABLE, [](auto &) {}), "52\n2\n", "52\n"},
        {"unknown tag", plain(77, [](auto &) {}), multi(77, [](auto &) {}), "77\n", "77\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CommandLines([&] { LogFieldValueOrArithStruct(&c.plain); }), c.plainLines)
            << c.name;
        EXPECT_EQ(CommandLines([&] { LogMultiSchemaFieldValueOrArithStruct(&c.multi); }),
                  c.multiLines)
            << c.name;
    }
    // A null operand writes no line at all, not even a tag, unlike a null qualifier with its 0.
    EXPECT_EQ(CommandLines([] {
                  LogFieldValueOrArithStruct(nullptr);
                  LogMultiSchemaFieldValueOrArithStruct(nullptr);
              }),
              "");
}

TEST_F(MultiSchema, ResultValues) {
    ZQMultiSchemaFieldFuncValueStruct values[1] = {};
    strcpy(values[0].fieldId.queryFromAlias, "A");
    values[0].fieldId.fieldId = 8;
    values[0].fieldId.funcId = 1;
    values[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    // The cast is needed because charVal points to non-const char; the literal must not be written
    // to or freed.
    values[0].value.u.charVal = const_cast<char *>("x");
    ZQMultiSchemaFieldFuncValueList row = {1, values};
    // One row with one value: the outer list, the row and the value each print a heading of their
    // own, and both lists print their count.
    ZQMultiSchemaFieldFuncValueListList rows = {1, &row};
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQMultiSchemaFieldFuncValueListList(&rows); }),
              "Multi Schema Field Func Value List List: 1 items\n"
              "Multi Schema Field Func Value List: 1 items\n"
              "Multi Schema Field Func Value Struct:\n   Entry Result Set: A\n   Entry ID: 8\n"
              "   Func ID: 1\n   Entry Field/Value List:\nValue: (char) x\n");
}

}  // namespace
