// Arithmetic chains as deep as they have terms (a parsed "1+1+..." leans left, a caller may build
// one leaning right or mixed with unary minus), of the qualifier's operands and of assignments,
// copied, released and checked on a thread with a small stack: nothing may recurse once per term.
// The live-block count shows that the copy and both releases account for every node and every text
// term.
#include <string.h>

#include <gtest/gtest.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "check/validate.h"
#include "deep_chain.h"
#include "records/copy.h"

namespace {

using namespace zqtest;

constexpr Lean kLeans[] = {Lean::Left, Lean::Right, Lean::Negations};

template <typename Arith>
void CheckDeepArith(unsigned terms, int (*copy)(Arith *, const Arith *),
                    void (*release)(Arith *, ZQBoolean)) {
    for (Lean lean : kLeans) {
        SCOPED_TRACE(static_cast<int>(lean));
        const int64_t base = ZqRecordLiveBlocks();
        Arith *source = ArithChain<Arith>(terms, lean);
        const int64_t blocks = ZqRecordLiveBlocks() - base;
        OnSmallStack([&] {
            Arith copied;
            memset(&copied, 0, sizeof copied);
            ASSERT_EQ(copy(&copied, source), 0);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, 2 * blocks - 1);  // the top is the caller's
            EXPECT_EQ(copied.operation, source->operation);
            release(&copied, FALSE);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks);
            // A copy that runs out of memory half-way frees exactly what it had made.
            for (int64_t failAt : {int64_t{1}, blocks / 2, blocks - 1}) {
                memset(&copied, 0, sizeof copied);
                ZqRecordFailAllocation(failAt);
                EXPECT_EQ(copy(&copied, source), ZQ_ERROR_COPY_NO_MEMORY);
                ZqRecordFailAllocation(0);
                EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks) << failAt;
                release(&copied, FALSE);
                EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks) << failAt;
            }
            release(source, TRUE);
        });
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
    }
}

TEST(DeepArithmetic, MillionTermChainsCopyAndReleaseWithoutRecursion) {
    CheckDeepArith<ZQArithOpStruct>(1000000, CopyZQArithOpStruct, FreeZQArithOpStruct);
    CheckDeepArith<ZQArithOpAssignStruct>(1000000, CopyZQArithOpAssignStruct,
                                          FreeZQArithOpAssignStruct);
}

// The multi-form nodes are far larger: shorter chains, still far beyond the stack.
TEST(DeepArithmetic, MultiFormChainsCopyAndReleaseWithoutRecursion) {
    CheckDeepArith<ZQMultiSchemaArithOpStruct>(100000, CopyZQMultiSchemaArithOpStruct,
                                               FreeZQMultiSchemaArithOpStruct);
    CheckDeepArith<ZQMultiSchemaFuncArithOpStruct>(100000, CopyZQMultiSchemaFuncArithOpStruct,
                                                   FreeZQMultiSchemaFuncArithOpStruct);
}

// An operand that holds a chain is released with it, whichever record holds the operand.
TEST(DeepArithmetic, OperandsHoldingChainsAreReleasedWithoutRecursion) {
    for (Lean lean : kLeans) {
        SCOPED_TRACE(static_cast<int>(lean));
        const int64_t base = ZqRecordLiveBlocks();
        auto *rel = static_cast<ZQRelOpStruct *>(ZqRecordCalloc(1, sizeof(ZQRelOpStruct)));
        rel->operation = 1;
        rel->operandLeft.tag = ZQ_ARITHMETIC;
        rel->operandLeft.u.arithOp = ArithChain<ZQArithOpStruct>(1000000, lean);
        rel->operandRight.tag = ZQ_FIELD;
        auto *q = static_cast<ZQQualifierStruct *>(ZqRecordCalloc(1, sizeof(ZQQualifierStruct)));
        q->operation = ZQ_COND_OP_REL_OP;
        q->u.relOp = rel;
        OnSmallStack([&] { FreeZQQualifierStruct(q, TRUE); });
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
        // An assignment of a field in a list of them.
        ZQFieldAssignList list = {
            1, static_cast<ZQFieldAssignStruct *>(ZqRecordCalloc(1, sizeof(ZQFieldAssignStruct)))};
        list.fieldAssignList[0].assignment.assignType = ZQ_ASSIGN_TYPE_ARITH;
        list.fieldAssignList[0].assignment.u.arithOp =
            ArithChain<ZQArithOpAssignStruct>(1000000, lean);
        OnSmallStack([&] { FreeZQFieldAssignList(&list, FALSE); });
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
    }
}

// A kind of operand that no family has, and the error its check gives for it.
template <typename Operand>
int Spoil(Operand *o) {
    o->tag = 200;
    return ZQ_ERROR_BAD_OPERAND_TAG;
}
int Spoil(ZQAssignStruct *a) {
    a->assignType = 200;
    return ZQ_ERROR_BAD_ASSIGN_TYPE;
}

// The argument check walks the whole chain and finds a bad term however deep it is; the first
// error in the order of a recursive walk is the one reported.
template <typename Arith>
void CheckDeepArithChecks(unsigned terms, int (*check)(Arith *, ZQStatusList *),
                          void (*release)(Arith *, ZQBoolean)) {
    for (Lean lean : kLeans) {
        SCOPED_TRACE(static_cast<int>(lean));
        Arith *chain = ArithChain<Arith>(terms, lean);
        OnSmallStack([&] {
            ZQStatusList status = {0, nullptr};
            EXPECT_EQ(check(chain, &status), 0);
            EXPECT_EQ(status.numItems, 0u);
            auto *inner = InnermostTerm(chain);
            const int bad = Spoil(inner);
            EXPECT_EQ(check(chain, &status), ZQ_RETURN_ERROR);
            ASSERT_EQ(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, bad);
            FreeZQStatusList(&status, FALSE);
            if (lean == Lean::Left) {
                // The top's right term comes after the innermost one.
                ZQValueStruct right = chain->operandRight.u.value;
                zq::records::SetArith(&chain->operandRight, static_cast<Arith *>(nullptr));
                EXPECT_EQ(check(chain, &status), ZQ_RETURN_ERROR);
                ASSERT_EQ(status.numItems, 1u);
                EXPECT_EQ(status.statusList[0].messageNum, bad);
                FreeZQStatusList(&status, FALSE);
                AsValue(inner);
                EXPECT_EQ(check(chain, &status), ZQ_RETURN_ERROR);
                ASSERT_EQ(status.numItems, 1u);
                EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NO_ARITH_OP);
                FreeZQStatusList(&status, FALSE);
                AsValue(&chain->operandRight) = right;
            }
            AsValue(inner);
            release(chain, TRUE);
        });
    }
}

TEST(DeepArithmetic, ChecksWalkMillionTermChains) {
    CheckDeepArithChecks<ZQArithOpStruct>(1000000, ValidateZQArithOpStruct, FreeZQArithOpStruct);
    CheckDeepArithChecks<ZQMultiSchemaArithOpStruct>(100000, ValidateZQMultiSchemaArithOpStruct,
                                                     FreeZQMultiSchemaArithOpStruct);
    CheckDeepArithChecks<ZQArithOpAssignStruct>(1000000, ValidateZQArithOpAssignStruct,
                                                FreeZQArithOpAssignStruct);
}

}  // namespace
