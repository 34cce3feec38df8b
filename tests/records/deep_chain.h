// Chains of conditions as deep as they have terms, for the tests of the walks that must not
// recurse once per term, and a thread with a small stack to run them on.
#ifndef ZQ_TESTS_RECORDS_DEEP_CHAIN_H
#define ZQ_TESTS_RECORDS_DEEP_CHAIN_H

#include <gtest/gtest.h>
#include <pthread.h>
#include <string.h>

#include <functional>

#include <zq/zq.h>

#include "base/record_alloc.h"
#include "records/arith_tree.h"

namespace zqtest {

// Runs work on a thread of its own with a stack of bytes.
inline void OnStack(size_t bytes, std::function<void()> work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto run = [](void *arg) -> void * {
        (*static_cast<std::function<void()> *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Runs work on a thread with a stack far smaller than a chain's depth would need.
inline void OnSmallStack(std::function<void()> work) {
    OnStack(512 * 1024, std::move(work));
}

// Runs work on a thread whose stack (256 MiB) carries the deepest chains of the tests, for the
// plain reference routines and the recursive releases of wire records that build and free them.
inline void OnLargeStack(std::function<void()> work) {
    OnStack(256u << 20, std::move(work));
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
        q->u.relOp->operandLeft.tag = ZQ_FIELD;
        q->u.relOp->operandRight.tag = ZQ_FIELD;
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

// An operand of an arithmetic chain made a value: the qualifier's operands by their tag,
// assignments by their type. (zq::records::SetArith makes one an operation.)
template <typename Operand>
ZQValueStruct &AsValue(Operand *o) {
    o->tag = ZQ_VALUE;
    return o->u.value;
}
inline ZQValueStruct &AsValue(ZQAssignStruct *a) {
    a->assignType = ZQ_ASSIGN_TYPE_VALUE;
    return a->u.value;
}

// A chain of `terms` arithmetic terms (plain, multi-form or of assignments): leaning left as the
// parser builds "1+1+...", leaning right, or (Negations) a mix of both with a unary minus every
// third node. The operations run through the five binary ones; every term but one in a hundred
// is an integer value, the others texts, so that a release that misses a term leaves a block.
template <typename Arith>
Arith *ArithChain(unsigned terms, Lean lean) {
    using Operand = decltype(Arith::operandLeft);
    auto term = [](Operand *o, unsigned i) {
        ZQValueStruct &v = AsValue(o);
        v.dataType = i % 100 == 0 ? ZQ_DATA_TYPE_CHAR : ZQ_DATA_TYPE_INTEGER;
        if (i % 100 == 0)
            v.u.charVal = ZqRecordStrdup("1");
        else
            v.u.intVal = 1;
    };
    auto *root = NewNode<Arith>(1);
    term(&root->operandLeft, 0);
    term(&root->operandRight, 1);
    for (unsigned i = 2; i < terms; ++i) {
        unsigned kind = lean == Lean::Negations ? i % 3 : lean == Lean::Left ? 1 : 2;
        auto *node = NewNode<Arith>(kind == 0 ? ZQ_ARITH_OP_NEGATE : 1 + i % 5);
        zq::records::SetArith(kind == 1 ? &node->operandLeft : &node->operandRight, root);
        if (kind != 0) term(kind == 1 ? &node->operandRight : &node->operandLeft, i);
        root = node;
    }
    return root;
}

// The innermost term of an arithmetic chain: the first term of the deepest operation.
template <typename Arith>
auto *InnermostTerm(Arith *op) {
    for (;;) {
        bool negate = op->operation == ZQ_ARITH_OP_NEGATE;
        auto *below =
            !negate && zq::records::IsArith(op->operandLeft) ? &op->operandLeft : &op->operandRight;
        if (!zq::records::IsArith(*below)) return negate ? below : &op->operandLeft;
        op = below->u.arithOp;
    }
}

// A relational term comparing sum (an operand of its own, leaning as it was built) with a
// subquery whose qualifier is inner: the walks of inner start from an operand of the term.
inline ZQQualifierStruct *SubqueryTerm(ZQArithOpStruct *sum, ZQQualifierStruct *inner) {
    auto *rel = static_cast<ZQRelOpStruct *>(ZqRecordCalloc(1, sizeof(ZQRelOpStruct)));
    rel->operation = 1;
    zq::records::SetArith(&rel->operandLeft, sum);
    auto *query = static_cast<ZQQueryValueStruct *>(ZqRecordCalloc(1, sizeof(ZQQueryValueStruct)));
    strcpy(query->schema, "Other");
    strcpy(query->server, "host");
    query->qualifier = inner;
    query->valueField = 1;
    query->multiMatchCode = 1;
    rel->operandRight.tag = ZQ_QUERY;
    rel->operandRight.u.queryValue = query;
    auto *term = NewNode<ZQQualifierStruct>(ZQ_COND_OP_REL_OP);
    term->u.relOp = rel;
    return term;
}

}  // namespace zqtest

#endif
