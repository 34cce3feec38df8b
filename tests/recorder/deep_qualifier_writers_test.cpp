// The command writer and the result printer of a qualifier and of an arithmetic operation walk
// chains far deeper than a small stack would hold one frame a term for: every node is written,
// in the order of the tree.
#include <string>
#include <vector>

#include "base/process.h"
#include "recorder_fixture.h"
#include "records/deep_chain.h"
#include "records/deep_queries.h"

namespace {

using namespace zqtest;

class DeepQualifierWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

size_t Occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(DeepQualifierWriters, ChainsAreWrittenWhole) {
    const unsigned terms = 50000;
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        ZQQualifierStruct *chain = Chain<ZQQualifierStruct, ZQRelOpStruct>(terms, lean);
        const size_t nodes = lean == Lean::Negations ? terms : 2 * terms - 1;
        std::string commands, results;
        OnSmallStack([&] {
            ZqBindThreadSession(block());  // the writers find the session of their thread
            commands = CommandLines([&] { LogQualifierStruct(chain); });
            results = ResultLines([&] { ZQAPIPrintResZQQualifierStruct("", chain); });
        });
        // One operation line a node (the relational terms' lines besides): the top's first, the
        // field terms' "5" each.
        EXPECT_EQ(commands.substr(0, 2), lean == Lean::Negations ? "3\n" : "1\n");
        EXPECT_EQ(Occurrences("\n" + commands, "\n5\n"),
                  lean == Lean::Negations ? 0 : terms - ((terms - 1) / 100 + 1));
        EXPECT_EQ(Occurrences(results, "Qualifier Struct:"), nodes);
        // The prefix grows by three blanks a level and starts again past 40.
        EXPECT_EQ(results.substr(0, 18), "Qualifier Struct:\n");
        EXPECT_NE(results.find("\n" + std::string(42, ' ') + "Qualifier Struct:"),
                  std::string::npos);
        EXPECT_GT(Occurrences(results, "\nQualifier Struct:"), nodes / 20);
        FreeZQQualifierStruct(chain, TRUE);
    }
}

size_t Lines(const std::string &text) {
    return Occurrences(text, "\n");
}

// What ArithChain builds: its operations, the terms below them, the texts among the terms and
// the negations among the operations. Terms 0 and 1 stand under the first operation, one a node
// after but for the negations.
struct ChainShape {
    size_t nodes, leaves, texts, negations;
};
ChainShape ShapeOf(unsigned terms, Lean lean) {
    ChainShape shape = {terms - 1, 2, 1, 0};
    for (unsigned i = 2; i < terms; ++i) {
        if (lean == Lean::Negations && i % 3 == 0) {
            ++shape.negations;
            continue;
        }
        ++shape.leaves;
        shape.texts += i % 100 == 0;
    }
    return shape;
}

// A sum leaning left as the parser builds it, leaning right, or mixed with unary minus.
TEST_F(DeepQualifierWriters, ArithmeticChainsAreWrittenWhole) {
    const unsigned terms = 50000;
    // The lines of an integer term and of a text term, as the operand writer gives them.
    ZQFieldValueOrArithStruct one = {};
    one.tag = ZQ_VALUE;
    one.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    one.u.value.u.intVal = 1;
    const std::string term = CommandLines([&] { LogFieldValueOrArithStruct(&one); });
    one.u.value.dataType = ZQ_DATA_TYPE_CHAR;
    one.u.value.u.charVal = const_cast<char *>("1");
    const std::string text = CommandLines([&] { LogFieldValueOrArithStruct(&one); });
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        auto *chain = ArithChain<ZQArithOpStruct>(terms, lean);
        auto *multi = ArithChain<ZQMultiSchemaArithOpStruct>(terms, lean);
        const auto [nodes, leaves, texts, negations] = ShapeOf(terms, lean);
        std::string commands, multiCommands, results;
        OnSmallStack([&] {
            ZqBindThreadSession(block());
            commands = CommandLines([&] { LogArithOpStruct(chain); });
            multiCommands = CommandLines([&] { LogMultiSchemaArithOpStruct(multi); });
            results = ResultLines([&] { ZQAPIPrintResZQArithOpStruct("", chain); });
        });
        // An operation line a node, a tag line for each operation below the top, the terms.
        EXPECT_EQ(Lines(commands),
                  2 * nodes - 1 + (leaves - texts) * Lines(term) + texts * Lines(text));
        EXPECT_TRUE(multiCommands == commands);  // the same lines for these operands
        EXPECT_EQ(Occurrences(results, "Arithmetic Operation:"), nodes);
        EXPECT_EQ(Occurrences(results, "Field, Value, or Arithmetic Struct:"), nodes - 1 + leaves);
        EXPECT_EQ(results.substr(0, 22), "Arithmetic Operation:\n");
        // The prefix grows by three blanks a level and starts again past 40.
        EXPECT_NE(results.find("\n" + std::string(42, ' ') + "Field, Value, or Arithmetic"),
                  std::string::npos);
        EXPECT_GT(Occurrences(results, "\nArithmetic Operation:"), nodes / 20);
        if (lean == Lean::Left) {
            // Every operation line from the top down, then the terms from the first on.
            std::string expected = std::to_string(1 + (terms - 1) % 5) + "\n";
            for (unsigned i = terms - 2; i >= 2; --i)
                expected += "3\n" + std::to_string(1 + i % 5) + "\n";
            expected += "3\n1\n";
            for (unsigned i = 0; i < terms; ++i) expected += i % 100 == 0 ? text : term;
            EXPECT_TRUE(commands == expected);
        }
        FreeZQArithOpStruct(chain, TRUE);
        FreeZQMultiSchemaArithOpStruct(multi, TRUE);
    }
}

// The arithmetic of an assignment goes the same way: every operation is an assignment of its own
// type before its operation line, every term one of a value.
TEST_F(DeepQualifierWriters, AssignmentChainsAreWrittenWhole) {
    const unsigned terms = 50000;
    ZQAssignStruct one = {};
    one.assignType = ZQ_ASSIGN_TYPE_VALUE;
    one.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    one.u.value.u.intVal = 1;
    const std::string term = CommandLines([&] { LogAssignStruct(&one); });
    one.u.value.dataType = ZQ_DATA_TYPE_CHAR;
    one.u.value.u.charVal = const_cast<char *>("1");
    const std::string text = CommandLines([&] { LogAssignStruct(&one); });
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        ZQAssignStruct sum = {};
        sum.assignType = ZQ_ASSIGN_TYPE_ARITH;
        sum.u.arithOp = ArithChain<ZQArithOpAssignStruct>(terms, lean);
        const auto [nodes, leaves, texts, negations] = ShapeOf(terms, lean);
        std::string commands, results;
        OnSmallStack([&] {
            ZqBindThreadSession(block());
            commands = CommandLines([&] { LogAssignStruct(&sum); });
            results = ResultLines([&] { ZQAPIPrintResZQAssignStruct("", &sum); });
        });
        EXPECT_EQ(Lines(commands),
                  2 * nodes + (leaves - texts) * Lines(term) + texts * Lines(text));
        EXPECT_EQ(Occurrences(results, "Assign Value: ARITH\n"), nodes);
        EXPECT_EQ(Occurrences(results, "Assign Value: VALUE\n"), leaves);
        EXPECT_EQ(Occurrences(results, "Arithmetic Operation:\n"), nodes);
        EXPECT_EQ(Occurrences(results, "Left operand:\n"), nodes - negations);
        EXPECT_EQ(Occurrences(results, "Right operand:\n"), nodes);
        EXPECT_EQ(results.substr(0, 20), "Assign Value: ARITH\n");
        EXPECT_NE(results.find("\n" + std::string(42, ' ') + "Assign Value: "), std::string::npos);
        EXPECT_GT(Occurrences(results, "\nAssign Value: "), nodes / 20);
        if (lean == Lean::Left) {
            // Every operation from the top down, then the terms from the first on.
            std::string expected;
            for (unsigned i = terms - 1; i >= 2; --i)
                expected += "4\n" + std::to_string(1 + i % 5) + "\n";
            expected += "4\n1\n";
            for (unsigned i = 0; i < terms; ++i) expected += i % 100 == 0 ? text : term;
            EXPECT_TRUE(commands == expected);
        }
        FreeZQAssignStruct(&sum, FALSE);
    }
}

// The lines of a small arithmetic assignment, each operand behind its heading and the prefix of
// the operation: the walk that replaced the recursive printer keeps them as they were.
TEST_F(DeepQualifierWriters, AssignmentArithmeticPrintsItsOperandsInPlace) {
    auto *negate = NewNode<ZQArithOpAssignStruct>(ZQ_ARITH_OP_NEGATE);
    AsValue(&negate->operandRight).dataType = ZQ_DATA_TYPE_INTEGER;
    negate->operandRight.u.value.u.intVal = 1;
    ZQArithOpAssignStruct top = {};
    top.operation = 2;
    top.operandLeft.assignType = ZQ_ASSIGN_TYPE_ARITH;
    top.operandLeft.u.arithOp = negate;
    top.operandRight.assignType = ZQ_ASSIGN_TYPE_PROCESS;
    top.operandRight.u.process = ZqRecordStrdup("run");
    ZQAssignStruct sum = {};
    sum.assignType = ZQ_ASSIGN_TYPE_ARITH;
    sum.u.arithOp = &top;
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQAssignStruct("", &sum); }),
              "Assign Value: ARITH\n"
              "   Arithmetic Operation:\n"
              "      Operation: SUBTRACT\n"
              "   Left operand:\n"
              "      Assign Value: ARITH\n"
              "         Arithmetic Operation:\n"
              "            Operation: NEGATE (unary minus)\n"
              "         Right operand:\n"
              "            Assign Value: VALUE\n"
              "               Value: (integer) 1\n"
              "   Right operand:\n"
              "      Assign Value: PROCESS\n"
              "         Process: run\n");
    EXPECT_EQ(CommandLines([&] { LogAssignStruct(&sum); }), "4\n2\n4\n6\n1\n2\n1\n3\nrun\n");
    FreeZQArithOpAssignStruct(&top, FALSE);
}

// A subquery in a relational operand is written by the same walks: a chain inside it and a sum
// beside it without a frame a term, the subquery's lines behind its qualifier in their place.
TEST_F(DeepQualifierWriters, ChainsInsideASubqueryAreWrittenWhole) {
    const unsigned terms = 50000;
    ZQQualifierStruct *term =
        SubqueryTerm(ArithChain<ZQArithOpStruct>(terms, Lean::Left),
                     Chain<ZQQualifierStruct, ZQRelOpStruct>(terms, Lean::Right));
    std::string commands, results;
    OnSmallStack([&] {
        ZqBindThreadSession(block());
        commands = CommandLines([&] { LogQualifierStruct(term); });
        results = ResultLines([&] { ZQAPIPrintResZQQualifierStruct("", term); });
    });
    // The chain's first term is written last, then the value field and multi-match code.
    ZQQualifierStruct *first = Chain<ZQQualifierStruct, ZQRelOpStruct>(1, Lean::Right);
    const std::string tail = CommandLines([&] { LogQualifierStruct(first); }) + "1\n1\n";
    FreeZQQualifierStruct(first, TRUE);
    ASSERT_GT(commands.size(), tail.size());
    EXPECT_EQ(commands.substr(commands.size() - tail.size()), tail);
    EXPECT_NE(commands.find("\nOther\nhost\n"), std::string::npos);
    EXPECT_EQ(Occurrences(results, "Qualifier Struct:"), 1 + 2 * terms - 1);
    EXPECT_EQ(Occurrences(results, "Arithmetic Operation:"), terms - 1);
    EXPECT_NE(results.find("Multi Value Code: "), std::string::npos);
    FreeZQQualifierStruct(term, TRUE);
}

// The subquery held by the relational term of a level that NestedSubqueries built.
ZQQueryValueStruct *SubqueryOf(const ZQQualifierStruct *term) {
    const ZQFieldValueOrArithStruct &right = term->u.relOp->operandRight;
    return right.tag == ZQ_QUERY ? right.u.queryValue : right.u.arithOp->operandRight.u.queryValue;
}

// Subqueries nested as deep as a caller builds them, on a small stack: the printer shows every
// one; the command writer, which writes a subquery's qualifier by recursion, writes them as deep
// as the thread's stack carries (64 of them at least, all of a tree that fits), and below that
// as absent, just as the same tree cut there is.
TEST_F(DeepQualifierWriters, SubqueriesAreWrittenAsDeepAsTheStackCarriesAndPrintedWhole) {
    constexpr unsigned kFits = 64;
    for (unsigned levels : {kFits, 10000u, 100000u}) {
        SCOPED_TRACE(levels);
        ZQQualifierStruct *q = NestedSubqueries(levels);
        std::string commands, results;
        OnSmallStack([&] {
            ZqBindThreadSession(block());
            commands = CommandLines([&] { LogQualifierStruct(q); });
            results = ResultLines([&] { ZQAPIPrintResZQQualifierStruct("", q); });
        });
        // Every subquery with its lines after its qualifier, the field node at the bottom.
        EXPECT_EQ(Occurrences(results, "Schema: Other\n"), levels);
        EXPECT_EQ(Occurrences(results, "Multi Value Code: ERROR\n"), levels);
        EXPECT_EQ(Occurrences(results, "Operation: <undefined operation = 5>"), 1u);
        EXPECT_EQ(Occurrences(results, "Qualifier Struct:"), levels + 1);
        const size_t written = Occurrences(commands, "\nOther\nhost\n");
        if (levels == kFits) {
            EXPECT_EQ(written, levels);
            std::string tail = "\n5\n";
            for (unsigned i = 0; i < levels; ++i) tail += "1\n1\n";
            EXPECT_TRUE(commands.size() > tail.size() &&
                        commands.substr(commands.size() - tail.size()) == tail);
        } else {
            ASSERT_GT(written, kFits);
            ASSERT_LT(written, levels);
            ZQQueryValueStruct *cut = SubqueryOf(q);
            for (size_t i = 1; i < written; ++i) cut = SubqueryOf(cut->qualifier);
            ZQQualifierStruct *below = cut->qualifier;
            cut->qualifier = nullptr;
            EXPECT_TRUE(commands == CommandLines([&] { LogQualifierStruct(q); }));
            cut->qualifier = below;
        }
        FreeZQQualifierStruct(q, TRUE);
    }
}

}  // namespace
