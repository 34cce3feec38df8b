// Chains of conditions as deep as they have terms (a parsed "a AND b AND c ..." leans left, a
// caller may build one leaning right or a run of negations), copied and released on a thread
// with a small stack: nothing may recurse once per term. The live-block count shows that the
// copy and both releases account for every node.
#include <string.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "check/validate.h"
#include "deep_chain.h"
#include "deep_queries.h"
#include "records/copy.h"

namespace {

using namespace zqtest;

template <typename Q, typename RelOp>
void CheckDeepChains(unsigned terms, int (*copy)(Q *, const Q *), void (*release)(Q *, ZQBoolean)) {
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        const int64_t base = ZqRecordLiveBlocks();
        Q *source = Chain<Q, RelOp>(terms, lean);
        const int64_t blocks = ZqRecordLiveBlocks() - base;
        OnSmallStack([&] {
            Q copied;
            memset(&copied, 0, sizeof copied);
            ASSERT_EQ(copy(&copied, source), 0);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, 2 * blocks - 1);  // the top is the caller's
            EXPECT_EQ(copied.operation, source->operation);
            release(&copied, FALSE);
            EXPECT_EQ(copied.operation, 0u);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks);
            // A copy that runs out of memory deep down leaves nothing behind.
            ZqRecordFailAllocation(blocks / 2);
            EXPECT_EQ(copy(&copied, source), ZQ_ERROR_COPY_NO_MEMORY);
            ZqRecordFailAllocation(0);
            release(&copied, FALSE);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks);
            release(source, TRUE);
        });
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
    }
}

TEST(DeepQualifiers, MillionTermChainsCopyAndReleaseWithoutRecursion) {
    CheckDeepChains<ZQQualifierStruct, ZQRelOpStruct>(1000000, CopyZQQualifierStruct,
                                                      FreeZQQualifierStruct);
}

// The multi-form nodes are ten times the size: shorter chains, still far beyond the stack.
TEST(DeepQualifiers, MultiFormChainsCopyAndReleaseWithoutRecursion) {
    CheckDeepChains<ZQMultiSchemaQualifierStruct, ZQMultiSchemaRelOpStruct>(
        100000, CopyZQMultiSchemaQualifierStruct, FreeZQMultiSchemaQualifierStruct);
    CheckDeepChains<ZQMultiSchemaFuncQualifierStruct, ZQMultiSchemaFuncRelOpStruct>(
        100000, CopyZQMultiSchemaFuncQualifierStruct, FreeZQMultiSchemaFuncQualifierStruct);
}

// The argument check walks the whole tree, and finds a broken node however deep it is; a whole
// tree deeper than the small stack could carry to the encoding is refused with 9012.
TEST(DeepQualifiers, ChecksWalkMillionTermChains) {
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        ZQQualifierStruct *chain = Chain<ZQQualifierStruct, ZQRelOpStruct>(1000000, lean);
        OnSmallStack([&] {
            ZQStatusList status = {0, nullptr};
            EXPECT_EQ(ValidateZQQualifierStruct(chain, TRUE, &status), ZQ_RETURN_ERROR);
            ASSERT_EQ(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NESTED_TOO_DEEP)
                << status.numItems << " "
                << (status.numItems > 1 ? status.statusList[1].messageNum : 0);
            FreeZQStatusList(&status, FALSE);
            // The innermost term becomes an empty node, which only the top may be.
            ZQQualifierStruct *inner = chain;
            while (inner->operation != ZQ_COND_OP_FROM_FIELD &&
                   inner->operation != ZQ_COND_OP_REL_OP)
                inner = inner->operation == ZQ_COND_OP_NOT ? inner->u.notQual
                        : lean == Lean::Left               ? inner->u.andor.operandLeft
                                                           : inner->u.andor.operandRight;
            unsigned operation = inner->operation;
            inner->operation = 0;
            EXPECT_EQ(ValidateZQQualifierStruct(chain, TRUE, &status), ZQ_RETURN_ERROR);
            ASSERT_EQ(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_QUALIFIER);
            FreeZQStatusList(&status, FALSE);
            inner->operation = operation;
            FreeZQQualifierStruct(chain, TRUE);
        });
    }
}

// A subquery in a relational operand hands its qualifier to the same walks: a chain inside it
// and a sum beside it are copied, released and checked without a frame a term (the check then
// refuses the chain, deeper than the small stack carries, with 9012).
TEST(DeepQualifiers, ChainsInsideASubqueryAreWalkedWithoutRecursion) {
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        int64_t base = ZqRecordLiveBlocks();
        ZQQualifierStruct *term =
            SubqueryTerm(ArithChain<ZQArithOpStruct>(1000000, lean),
                         Chain<ZQQualifierStruct, ZQRelOpStruct>(1000000, lean));
        const int64_t blocks = ZqRecordLiveBlocks() - base;
        OnSmallStack([&] {
            ZQStatusList status = {0, nullptr};
            EXPECT_EQ(ValidateZQQualifierStruct(term, TRUE, &status), ZQ_RETURN_ERROR);
            bool tooDeep = false;
            for (unsigned i = 0; i < status.numItems; ++i)
                tooDeep = tooDeep || status.statusList[i].messageNum == ZQ_ERROR_NESTED_TOO_DEEP;
            EXPECT_TRUE(tooDeep);
            // The messages come from the status layer's own allocation, which the count of
            // record blocks sees only as they are released.
            const int64_t beforeRelease = ZqRecordLiveBlocks();
            FreeZQStatusList(&status, FALSE);
            base += ZqRecordLiveBlocks() - beforeRelease;
            ZQQualifierStruct copied;
            ASSERT_EQ(CopyZQQualifierStruct(&copied, term), 0);
            EXPECT_EQ(ZqRecordLiveBlocks() - base, 2 * blocks - 1);  // the top is the caller's
            FreeZQQualifierStruct(&copied, FALSE);
            FreeZQQualifierStruct(term, TRUE);
        });
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
    }
}

// Queries held inside queries as deep as a caller builds them: a copy and a release go down one
// query at a time, so neither runs out of stack, and together they account for every block.
struct NestedQueries {
    const char *what;
    std::function<void *(unsigned)> build;  // a new block holding the outermost record
    std::function<int(void *, const void *)> copy;
    std::function<void(void *, ZQBoolean)> release;
    size_t size;
};

template <typename T>
NestedQueries Nesting(const char *what, std::function<T *(unsigned)> build,
                      int (*copy)(T *, const T *), void (*release)(T *, ZQBoolean)) {
    return {what, build,
            [copy](void *des, const void *src) {
                return copy(static_cast<T *>(des), static_cast<const T *>(src));
            },
            [release](void *value, ZQBoolean freeStruct) {
                release(static_cast<T *>(value), freeStruct);
            },
            sizeof(T)};
}

TEST(DeepQualifiers, QueriesInsideQueriesCopyAndReleaseWithoutRecursion) {
    const NestedQueries cases[] = {
        Nesting<ZQQualifierStruct>("subqueries", NestedSubqueries, CopyZQQualifierStruct,
                                   FreeZQQualifierStruct),
        Nesting<ZQMultiSchemaQualifierStruct>(
            "value-set queries", [](unsigned n) { return NestedValueSetQueries(n, false); },
            CopyZQMultiSchemaQualifierStruct, FreeZQMultiSchemaQualifierStruct),
        Nesting<ZQMultiSchemaQualifierStruct>(
            "joined and recursive forms", [](unsigned n) { return NestedValueSetQueries(n, true); },
            CopyZQMultiSchemaQualifierStruct, FreeZQMultiSchemaQualifierStruct),
        Nesting<ZQMultiSchemaQueryFromList>(
            "query-from items", NestedQueryFroms<ZQMultiSchemaQueryFromList>,
            CopyZQMultiSchemaQueryFromList, FreeZQMultiSchemaQueryFromList),
        Nesting<ZQMultiSchemaFuncQueryFromList>(
            "query-from items with functions", NestedQueryFroms<ZQMultiSchemaFuncQueryFromList>,
            CopyZQMultiSchemaFuncQueryFromList, FreeZQMultiSchemaFuncQueryFromList),
    };
    for (const NestedQueries &c : cases)
        for (unsigned levels : {10000u, 100000u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << levels << " levels");
            const int64_t base = ZqRecordLiveBlocks();
            void *source = c.build(levels);
            const int64_t blocks = ZqRecordLiveBlocks() - base;
            OnSmallStack([&] {
                std::vector<char> copied(c.size);
                ASSERT_EQ(c.copy(copied.data(), source), 0);
                EXPECT_EQ(ZqRecordLiveBlocks() - base, 2 * blocks - 1);  // the top is the caller's
                c.release(copied.data(), FALSE);
                EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks);
                // A copy that runs out of memory half way down leaves nothing behind.
                ZqRecordFailAllocation(blocks / 2);
                EXPECT_EQ(c.copy(copied.data(), source), ZQ_ERROR_COPY_NO_MEMORY);
                ZqRecordFailAllocation(0);
                c.release(copied.data(), FALSE);
                EXPECT_EQ(ZqRecordLiveBlocks() - base, blocks);
                c.release(source, TRUE);
            });
            EXPECT_EQ(ZqRecordLiveBlocks(), base);
        }
}

}  // namespace
