/* Trees of arithmetic operations of every family (the qualifier's plain and multi-form operands,
 * the operands of assignments), walked without recursion: "1+1+..." is an operation a term, one
 * below the other, so a tree is as deep as it has terms. The release, the copy and a visit in the
 * order of a recursive walk, for the records layer and the layers above it. Relies on
 * record_alloc.h. */
#ifndef ZQ_RECORDS_ARITH_TREE_H
#define ZQ_RECORDS_ARITH_TREE_H

#include <new>
#include <type_traits>
#include <vector>

#include <zq/messages.h>
#include <zq/zq.h>

#include "base/record_alloc.h"

namespace zq::records {

// Whether an operand holds an arithmetic operation (which may still be NULL): the qualifier's
// operands say so by their tag, an assignment by its type.
template <typename Operand>
bool IsArith(const Operand &operand) {
    return operand.tag == ZQ_ARITHMETIC;
}
inline bool IsArith(const ZQAssignStruct &operand) {
    return operand.assignType == ZQ_ASSIGN_TYPE_ARITH;
}

// The arithmetic operation an operand points to, or NULL.
template <typename Operand>
auto ArithOf(const Operand &operand) -> decltype(operand.u.arithOp) {
    return IsArith(operand) ? operand.u.arithOp : nullptr;
}

// Makes operand hold the arithmetic operation op.
template <typename Operand, typename Arith>
void SetArith(Operand *operand, Arith *op) {
    if constexpr (std::is_same_v<Operand, ZQAssignStruct>)
        operand->assignType = ZQ_ASSIGN_TYPE_ARITH;
    else
        operand->tag = ZQ_ARITHMETIC;
    operand->u.arithOp = op;
}

// Releases a tree of arithmetic operations whose nodes are all owned blocks, without recursion.
// As the release of a tree of conditions does, a node whose left operand is an operation rotates
// it up (that operation's right operand becomes the node's left), takes the operand of a
// negation in its place, and releases any other left operand at once; then the node is freed and
// the loop goes on with its right operand. So nothing is kept aside and nothing allocated.
// operandRelease only ever meets operands that are no operation.
template <typename Arith, typename OperandRelease>
void ReleaseArithTree(Arith *node, OperandRelease operandRelease) {
    while (node != nullptr) {
        if (node->operation != ZQ_ARITH_OP_NEGATE) {
            Arith *left = ArithOf(node->operandLeft);
            if (left != nullptr && left->operation == ZQ_ARITH_OP_NEGATE) {
                node->operandLeft = left->operandRight;
                ZqRecordFree(left);
                continue;
            }
            if (left != nullptr) {
                node->operandLeft = left->operandRight;
                SetArith(&left->operandRight, node);
                node = left;
                continue;
            }
            operandRelease(&node->operandLeft, FALSE);
        }
        Arith *next = ArithOf(node->operandRight);
        if (next == nullptr) operandRelease(&node->operandRight, FALSE);
        ZqRecordFree(node);
        node = next;
    }
}

// An arithmetic operation: freeStruct TRUE releases the tree it heads, FALSE the trees of its
// operands (none on the left of a negation).
template <typename Arith, typename OperandRelease>
void ReleaseArith(Arith *value, ZQBoolean freeStruct, OperandRelease operandRelease) {
    if (value == nullptr) return;
    if (freeStruct) return ReleaseArithTree(value, operandRelease);
    if (value->operation != ZQ_ARITH_OP_NEGATE) operandRelease(&value->operandLeft, FALSE);
    operandRelease(&value->operandRight, FALSE);
}

// The operands of an arithmetic operation, copied into des (zero-filled but for its operation)
// without recursion. An operand that is an operation gets a new zero-filled node and waits on a
// list of its own for its operands; any other is copied by operandCopy at once. The left operand
// of a negation is unused and not copied, as its release does not free it. After a failure every
// operand of the tree is a copy or zero-filled, so that a release of des frees only what was
// copied.
template <typename Arith, typename OperandCopy>
int CopyArithOperands(Arith *des, const Arith *src, OperandCopy operandCopy) {
    using Operand = std::remove_reference_t<decltype(des->operandLeft)>;
    struct Pending {
        Operand *des;
        const Arith *src;
    };
    std::vector<Pending> pending;
    auto operand = [&](Operand *d, const Operand *s) {
        if (ArithOf(*s) == nullptr) return operandCopy(d, s);
        pending.push_back({d, s->u.arithOp});
        return 0;
    };
    auto operands = [&](Arith *d, const Arith *s) {
        d->operation = s->operation;
        int rc = 0;
        if (s->operation != ZQ_ARITH_OP_NEGATE) rc = operand(&d->operandLeft, &s->operandLeft);
        return rc != 0 ? rc : operand(&d->operandRight, &s->operandRight);
    };
    try {
        int rc = operands(des, src);
        while (rc == 0 && !pending.empty()) {
            Pending p = pending.back();
            pending.pop_back();
            auto *node = static_cast<Arith *>(ZqRecordCalloc(1, sizeof(Arith)));
            if (node == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            SetArith(p.des, node);
            rc = operands(node, p.src);
        }
        return rc;
    } catch (const std::bad_alloc &) {
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
}

// Visits an arithmetic operation and everything below it in the order a recursive walk takes:
// an operation, then the tree of its left operand (none for a negation), then that of its right
// one. operation(op) sees each operation, NULL where an operand holds none, before its operands
// are looked at; term(operand) sees each operand that holds no operation. Either returns nonzero
// to stop the walk, and that is returned. The operands wait on a list of their own, which throws
// std::bad_alloc when memory runs out.
template <typename Arith, typename Operation, typename Term>
int EachArithOperand(Arith *top, Operation &&operation, Term &&term) {
    using Operand = std::remove_reference_t<decltype((top->operandLeft))>;
    std::vector<Operand *> pending;
    auto visit = [&](Arith *op) {
        int rc = operation(op);
        if (rc != 0 || op == nullptr) return rc;
        pending.push_back(&op->operandRight);
        if (op->operation != ZQ_ARITH_OP_NEGATE) pending.push_back(&op->operandLeft);
        return 0;
    };
    int rc = visit(top);
    while (rc == 0 && !pending.empty()) {
        Operand *operand = pending.back();
        pending.pop_back();
        rc = IsArith(*operand) ? visit(operand->u.arithOp) : term(operand);
    }
    return rc;
}

}  // namespace zq::records

#endif
