// Chains of conditions as deep as they have terms (a parsed "a AND b AND c ..." leans left, a
// caller may build one leaning right or a run of negations), copied and released on a thread
// with a small stack: nothing may recurse once per term. The live-block count shows that the
// copy and both releases account for every node.
#include <pthread.h>
#include <string.h>

#include <gtest/gtest.h>
#include <zq/release.h>

#include <functional>

#include "base/record_alloc.h"
#include "records/copy.h"

namespace {

// Runs work on a thread of its own with a stack far smaller than a chain's depth would need.
void OnSmallStack(std::function<void()> work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    auto run = [](void *arg) -> void * {
        (*static_cast<std::function<void()> *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

enum class Lean { Left, Right, Negations };

template <typename Q>
Q *NewNode(unsigned operation) {
    auto *q = static_cast<Q *>(ZqRecordCalloc(1, sizeof(Q)));
    q->operation = operation;
    return q;
}

// A chain of `terms` terms joined by AND and OR in turn (or `terms` negations of one term);
// every term but one in a hundred is a field node, the others relational operations.
template <typename Q, typename RelOp>
Q *Chain(unsigned terms, Lean lean) {
    auto term = [](unsigned i) {
        if (i % 100 != 0) return NewNode<Q>(ZQ_COND_OP_FROM_FIELD);
        Q *q = NewNode<Q>(ZQ_COND_OP_REL_OP);
        q->u.relOp = static_cast<RelOp *>(ZqRecordCalloc(1, sizeof(RelOp)));
        q->u.relOp->operation = 1;
        return q;
    };
    Q *root = term(0);
    for (unsigned i = 1; i < terms; ++i) {
        Q *node = NewNode<Q>(lean == Lean::Negations ? ZQ_COND_OP_NOT
                                                     : (i % 2 ? ZQ_COND_OP_AND : ZQ_COND_OP_OR));
        if (lean == Lean::Negations) {
            node->u.notQual = root;
        } else {
            node->u.andor.operandLeft = lean == Lean::Left ? root : term(i);
            node->u.andor.operandRight = lean == Lean::Left ? term(i) : root;
        }
        root = node;
    }
    return root;
}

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

}  // namespace
