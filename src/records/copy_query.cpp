// Deep copies of search conditions and of the multi-form query records. A copied tree is a new
// tree: every node the source holds through a pointer becomes a new block owned by its parent.
// Pointer members are cleared before anything is copied, so a failure never leaves a pointer
// of the source behind for a release to free. Trees of conditions and of arithmetic operations,
// and queries held inside queries, are copied without recursion.
#include <string.h>

#include <new>
#include <type_traits>
#include <vector>

#include "records/arith_tree.h"
#include "records/copy.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::CopyArithOperands;
using zq::records::CopyPointed;
using zq::records::CopyPointedFlat;
using zq::records::Settle;

namespace {

bool IsCurrencyTag(unsigned tag) {
    return tag == ZQ_CURRENCY_FLD || tag == ZQ_CURRENCY_FLD_TRAN || tag == ZQ_CURRENCY_FLD_DB ||
           tag == ZQ_CURRENCY_FLD_CURRENT;
}

// The operand pointers of a node that still holds a source's members, cleared.
template <typename Qualifier>
void ClearOperands(Qualifier *q) {
    switch (q->operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            q->u.andor.operandLeft = nullptr;
            q->u.andor.operandRight = nullptr;
            break;
        case ZQ_COND_OP_NOT:
            q->u.notQual = nullptr;
            break;
        case ZQ_COND_OP_REL_OP:
            q->u.relOp = nullptr;
            break;
        default:
            break;
    }
}

// The source node a slot points to, replaced by a new block holding its members (its operands
// still the source's) that goes onto the pending nodes. The slot is NULL after a failure.
template <typename Qualifier>
int CopyNode(Qualifier **slot, std::vector<Qualifier *> *pending) {
    const Qualifier *src = *slot;
    *slot = nullptr;
    if (src == nullptr) return 0;
    auto *node = static_cast<Qualifier *>(ZqRecordMemdup(src, sizeof *src));
    if (node == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    try {
        pending->push_back(node);
    } catch (const std::bad_alloc &) {
        ZqRecordFree(node);
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
    *slot = node;
    return 0;
}

// The operands of a qualifier of either form (plain or multi-form) whose node holds the source's
// members, copied without recursion: a chain of AND or OR is as deep as it has terms. Each
// node copied is pending until its own operands are. After a failure every pointer of the tree
// is a copy or NULL, so that a release of des frees only what was copied.
template <typename Qualifier, typename RelOpCopy>
int CopyQualifierArms(Qualifier *des, RelOpCopy relOpCopy) {
    std::vector<Qualifier *> pending;
    int rc = 0;
    for (Qualifier *node = des;;) {
        switch (node->operation) {
            case ZQ_COND_OP_AND:
            case ZQ_COND_OP_OR:
                rc = CopyNode(&node->u.andor.operandLeft, &pending);
                if (rc == 0)
                    rc = CopyNode(&node->u.andor.operandRight, &pending);
                else
                    node->u.andor.operandRight = nullptr;
                break;
            case ZQ_COND_OP_NOT:
                rc = CopyNode(&node->u.notQual, &pending);
                break;
            case ZQ_COND_OP_REL_OP:
                rc = CopyPointed(&node->u.relOp, node->u.relOp, relOpCopy);
                break;
            default:
                break;  // the field arm of the other operations is copied by value
        }
        if (rc != 0 || pending.empty()) break;
        node = pending.back();
        pending.pop_back();
    }
    for (Qualifier *node : pending) ClearOperands(node);
    return rc;
}

// A query holds queries (a plain operand its subquery, a multi-form operand its value-set query,
// a query-from item its nested or recursive query), and each of them more, as deep as a caller
// builds them. A query that a copy reaches through another gets a zero-filled block in its place
// at once and waits on a list of this thread, and the copy that met the first of them copies them
// one after the other; what each holds joins the list. So a copy never goes deeper than one query.
// After a failure that copy releases everything it made, the blocks still waiting included, and
// leaves its member NULL, as CopyPointed does.
struct Waiting {
    void *des;
    const void *src;
    int (*copy)(void *des, const void *src);
};
thread_local std::vector<Waiting> *tWaiting = nullptr;

template <typename Query, int (*Copy)(Query *, const Query *)>
int CopyWaiting(void *des, const void *src) {
    return Copy(static_cast<Query *>(des), static_cast<const Query *>(src));
}

template <typename Query, int (*Copy)(Query *, const Query *), void (*Free)(Query *, ZQBoolean)>
int CopyHeld(Query **member, const Query *src) {
    *member = nullptr;
    if (src == nullptr) return 0;
    auto *query = static_cast<Query *>(ZqRecordCalloc(1, sizeof(Query)));
    if (query == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    std::vector<Waiting> waiting;
    std::vector<Waiting> *list = tWaiting != nullptr ? tWaiting : &waiting;
    try {
        list->push_back({query, src, CopyWaiting<Query, Copy>});
    } catch (const std::bad_alloc &) {
        ZqRecordFree(query);
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
    *member = query;
    if (list != &waiting) return 0;
    tWaiting = &waiting;
    int rc = 0;
    while (rc == 0 && !waiting.empty()) {
        Waiting next = waiting.back();
        waiting.pop_back();
        rc = next.copy(next.des, next.src);
    }
    tWaiting = nullptr;
    if (rc != 0) {
        Free(query, TRUE);
        *member = nullptr;
    }
    return rc;
}

// Multi-form records: des is zero-filled first; a failure releases what was copied and leaves
// des zero-filled again.
template <typename Operand, typename ArithCopy, typename Release>
int CopyMultiOperand(Operand *des, const Operand *src, ArithCopy arithCopy, Release release) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    *des = *src;
    int rc = 0;
    switch (src->tag) {
        case ZQ_VALUE:
            rc = CopyZQValueStruct(&des->u.value, &src->u.value);
            break;
        case ZQ_ARITHMETIC:
            rc = CopyPointed(&des->u.arithOp, src->u.arithOp, arithCopy);
            break;
        case ZQ_VALUE_SET:
            rc = CopyZQValueList(&des->u.valueSet, &src->u.valueSet);
            break;
        case ZQ_VALUE_SET_QUERY:
            rc = CopyHeld<ZQMultiSchemaValueSetFuncQueryStruct,
                          CopyZQMultiSchemaValueSetFuncQueryStruct,
                          FreeZQMultiSchemaValueSetFuncQueryStruct>(&des->u.valueSetQuery,
                                                                    src->u.valueSetQuery);
            break;
        default:
            if (IsCurrencyTag(src->tag))
                rc = CopyPointedFlat(&des->u.currencyField, src->u.currencyField);
            break;
    }
    return Settle(des, rc, release);
}

// Arithmetic and relational records of either multi-form family: an arithmetic one is the
// record its operands point to. The left operand of the negation is unused and not copied, as
// its release does not free it either.
template <typename Op, typename OperandCopy, typename Release>
int CopyMultiBinary(Op *des, const Op *src, OperandCopy operandCopy, Release release) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    if constexpr (std::is_same_v<decltype(src->operandLeft.u.arithOp), Op *>) {
        return Settle(des, CopyArithOperands(des, src, operandCopy), release);
    } else {
        des->operation = src->operation;
        int rc = operandCopy(&des->operandLeft, &src->operandLeft);
        if (rc == 0) rc = operandCopy(&des->operandRight, &src->operandRight);
        return Settle(des, rc, release);
    }
}

template <typename Qualifier, typename RelOpCopy, typename Release>
int CopyMultiQualifier(Qualifier *des, const Qualifier *src, RelOpCopy relOpCopy, Release release) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    *des = *src;
    return Settle(des, CopyQualifierArms(des, relOpCopy), release);
}

// recursiveCopy and nestedCopy copy the query of the item into its member.
template <typename QueryFrom, typename RecursiveCopy, typename NestedCopy, typename Release>
int CopyMultiQueryFrom(QueryFrom *des, const QueryFrom *src, RecursiveCopy recursiveCopy,
                       NestedCopy nestedCopy, Release release) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    des->type = src->type;
    des->joinType = src->joinType;
    memcpy(des->queryFromAlias, src->queryFromAlias, sizeof des->queryFromAlias);
    int rc = 0;
    if (src->type == ZQ_MULTI_SCHEMA_SCHEMA_NAME)
        memcpy(des->u.schemaName, src->u.schemaName, sizeof des->u.schemaName);
    else if (src->type == ZQ_MULTI_SCHEMA_RECURSIVE_QUERY)
        rc = recursiveCopy(&des->u.recursiveQuery, src->u.recursiveQuery);
    else if (src->type == ZQ_MULTI_SCHEMA_NESTED_QUERY)
        rc = nestedCopy(&des->u.nestedQuery, src->u.nestedQuery);
    if (rc == 0) rc = CopyPointed(&des->joinQual, src->joinQual, CopyZQMultiSchemaQualifierStruct);
    return Settle(des, rc, release);
}

int CopyMultiQual(ZQMultiSchemaQualifierStruct **des, const ZQMultiSchemaQualifierStruct *src) {
    return CopyPointed(des, src, CopyZQMultiSchemaQualifierStruct);
}

int CopyMultiFuncQual(ZQMultiSchemaFuncQualifierStruct **des,
                      const ZQMultiSchemaFuncQualifierStruct *src) {
    return CopyPointed(des, src, CopyZQMultiSchemaFuncQualifierStruct);
}

}  // namespace

extern "C" {

int CopyZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *des,
                                  const ZQFieldValueOrArithStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    switch (src->tag) {
        case ZQ_VALUE:
            return CopyZQValueStruct(&des->u.value, &src->u.value);
        case ZQ_ARITHMETIC:
            return CopyPointed(&des->u.arithOp, src->u.arithOp, CopyZQArithOpStruct);
        case ZQ_VALUE_SET:
            return CopyZQValueList(&des->u.valueSet, &src->u.valueSet);
        case ZQ_QUERY:
            return CopyHeld<ZQQueryValueStruct, CopyZQQueryValueStruct, FreeZQQueryValueStruct>(
                &des->u.queryValue, src->u.queryValue);
        default:
            if (IsCurrencyTag(src->tag))
                return CopyPointedFlat(&des->u.currencyField, src->u.currencyField);
            return 0;
    }
}

// The left operand of the negation is unused and not copied, as its release does not free it.
int CopyZQArithOpStruct(ZQArithOpStruct *des, const ZQArithOpStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    int rc = CopyArithOperands(des, src, CopyZQFieldValueOrArithStruct);
    if (rc != 0) {
        FreeZQFieldValueOrArithStruct(&des->operandLeft, FALSE);
        FreeZQFieldValueOrArithStruct(&des->operandRight, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQRelOpStruct(ZQRelOpStruct *des, const ZQRelOpStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    des->operation = src->operation;
    int rc = CopyZQFieldValueOrArithStruct(&des->operandLeft, &src->operandLeft);
    if (rc == 0) rc = CopyZQFieldValueOrArithStruct(&des->operandRight, &src->operandRight);
    if (rc != 0) {
        FreeZQRelOpStruct(des, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQQueryValueStruct(ZQQueryValueStruct *des, const ZQQueryValueStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    return CopyPointed(&des->qualifier, src->qualifier, CopyZQQualifierStruct);
}

int CopyZQQualifierStruct(ZQQualifierStruct *des, const ZQQualifierStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    int rc = CopyQualifierArms(des, CopyZQRelOpStruct);
    if (rc != 0) {
        // Both operand pointers end NULL, and nothing stays allocated.
        unsigned operation = des->operation;
        FreeZQQualifierStruct(des, FALSE);
        des->operation = operation;
    }
    return rc;
}

int CopyZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *des,
                                             const ZQMultiSchemaFieldValueOrArithStruct *src) {
    return CopyMultiOperand(des, src, CopyZQMultiSchemaArithOpStruct,
                            FreeZQMultiSchemaFieldValueOrArithStruct);
}

int CopyZQMultiSchemaFieldFuncValueOrArithStruct(
    ZQMultiSchemaFieldFuncValueOrArithStruct *des,
    const ZQMultiSchemaFieldFuncValueOrArithStruct *src) {
    return CopyMultiOperand(des, src, CopyZQMultiSchemaFuncArithOpStruct,
                            FreeZQMultiSchemaFieldFuncValueOrArithStruct);
}

int CopyZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *des,
                                   const ZQMultiSchemaArithOpStruct *src) {
    return CopyMultiBinary(des, src, CopyZQMultiSchemaFieldValueOrArithStruct,
                           FreeZQMultiSchemaArithOpStruct);
}

int CopyZQMultiSchemaFuncArithOpStruct(ZQMultiSchemaFuncArithOpStruct *des,
                                       const ZQMultiSchemaFuncArithOpStruct *src) {
    return CopyMultiBinary(des, src, CopyZQMultiSchemaFieldFuncValueOrArithStruct,
                           FreeZQMultiSchemaFuncArithOpStruct);
}

int CopyZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *des,
                                 const ZQMultiSchemaRelOpStruct *src) {
    return CopyMultiBinary(des, src, CopyZQMultiSchemaFieldValueOrArithStruct,
                           FreeZQMultiSchemaRelOpStruct);
}

int CopyZQMultiSchemaRelOpFuncStruct(ZQMultiSchemaFuncRelOpStruct *des,
                                     const ZQMultiSchemaFuncRelOpStruct *src) {
    return CopyMultiBinary(des, src, CopyZQMultiSchemaFieldFuncValueOrArithStruct,
                           FreeZQMultiSchemaFuncRelOpStruct);
}

int CopyZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *des,
                                     const ZQMultiSchemaQualifierStruct *src) {
    return CopyMultiQualifier(des, src, CopyZQMultiSchemaRelOpStruct,
                              FreeZQMultiSchemaQualifierStruct);
}

int CopyZQMultiSchemaFuncQualifierStruct(ZQMultiSchemaFuncQualifierStruct *des,
                                         const ZQMultiSchemaFuncQualifierStruct *src) {
    return CopyMultiQualifier(des, src, CopyZQMultiSchemaRelOpFuncStruct,
                              FreeZQMultiSchemaFuncQualifierStruct);
}

int CopyZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *des,
                                     const ZQMultiSchemaQueryFromStruct *src) {
    return CopyMultiQueryFrom(
        des, src,
        CopyHeld<ZQMultiSchemaRecursiveQueryStruct, CopyZQMultiSchemaRecursiveQueryStruct,
                 FreeZQMultiSchemaRecursiveQueryStruct>,
        CopyHeld<ZQMultiSchemaNestedQueryStruct, CopyZQMultiSchemaNestedQueryStruct,
                 FreeZQMultiSchemaNestedQueryStruct>,
        FreeZQMultiSchemaQueryFromStruct);
}

int CopyZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *des,
                                         const ZQMultiSchemaFuncQueryFromStruct *src) {
    return CopyMultiQueryFrom(
        des, src,
        CopyHeld<ZQMultiSchemaRecursiveFuncQueryStruct, CopyZQMultiSchemaRecursiveFuncQueryStruct,
                 FreeZQMultiSchemaRecursiveFuncQueryStruct>,
        CopyHeld<ZQMultiSchemaNestedFuncQueryStruct, CopyZQMultiSchemaNestedFuncQueryStruct,
                 FreeZQMultiSchemaNestedFuncQueryStruct>,
        FreeZQMultiSchemaFuncQueryFromStruct);
}

int CopyZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *des,
                                       const ZQMultiSchemaNestedQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    int rc = CopyZQMultiSchemaQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyZQMultiSchemaFieldIdList(&des->getListFields, &src->getListFields);
    if (rc == 0) rc = CopyMultiQual(&des->qualifier, src->qualifier);
    return Settle(des, rc, FreeZQMultiSchemaNestedQueryStruct);
}

int CopyZQMultiSchemaNestedFuncQueryStruct(ZQMultiSchemaNestedFuncQueryStruct *des,
                                           const ZQMultiSchemaNestedFuncQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    int rc = CopyZQMultiSchemaFuncQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyZQMultiSchemaFieldFuncList(&des->getListFuncs, &src->getListFuncs);
    if (rc == 0) rc = CopyMultiQual(&des->qualifier, src->qualifier);
    if (rc == 0) rc = CopyZQMultiSchemaFieldIdList(&des->groupBy, &src->groupBy);
    if (rc == 0) rc = CopyMultiFuncQual(&des->having, src->having);
    return Settle(des, rc, FreeZQMultiSchemaNestedFuncQueryStruct);
}

int CopyZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *des,
                                          const ZQMultiSchemaRecursiveQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    int rc = CopyZQMultiSchemaQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyZQMultiSchemaFieldIdList(&des->getListFields, &src->getListFields);
    if (rc == 0) rc = CopyMultiQual(&des->startQual, src->startQual);
    if (rc == 0) rc = CopyMultiQual(&des->recursionQual, src->recursionQual);
    des->levelsToRetrieve = src->levelsToRetrieve;
    memcpy(des->recursiveSchemaAlias, src->recursiveSchemaAlias, sizeof des->recursiveSchemaAlias);
    return Settle(des, rc, FreeZQMultiSchemaRecursiveQueryStruct);
}

// A source without a having condition gets an empty one (operation 0), which asks the same.
int CopyZQMultiSchemaRecursiveFuncQueryStruct(ZQMultiSchemaRecursiveFuncQueryStruct *des,
                                              const ZQMultiSchemaRecursiveFuncQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    static const ZQMultiSchemaFuncQualifierStruct kNoCondition = {};
    int rc = CopyZQMultiSchemaFuncQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyZQMultiSchemaFieldFuncList(&des->getListFuncs, &src->getListFuncs);
    if (rc == 0) rc = CopyMultiQual(&des->startQual, src->startQual);
    if (rc == 0) rc = CopyMultiQual(&des->recursionQual, src->recursionQual);
    if (rc == 0) rc = CopyZQMultiSchemaFieldIdList(&des->groupBy, &src->groupBy);
    if (rc == 0) rc = CopyMultiFuncQual(&des->having, src->having ? src->having : &kNoCondition);
    des->levelsToRetrieve = src->levelsToRetrieve;
    memcpy(des->recursiveSchemaAlias, src->recursiveSchemaAlias, sizeof des->recursiveSchemaAlias);
    return Settle(des, rc, FreeZQMultiSchemaRecursiveFuncQueryStruct);
}

int CopyZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetQueryStruct *des,
                                         const ZQMultiSchemaValueSetQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    int rc = CopyZQMultiSchemaQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyMultiQual(&des->qualifier, src->qualifier);
    if (rc == 0) des->fieldId = src->fieldId;
    return Settle(des, rc, FreeZQMultiSchemaValueSetQueryStruct);
}

int CopyZQMultiSchemaValueSetFuncQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *des,
                                             const ZQMultiSchemaValueSetFuncQueryStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    int rc = CopyZQMultiSchemaFuncQueryFromList(&des->queryFromList, &src->queryFromList);
    if (rc == 0) rc = CopyMultiQual(&des->qualifier, src->qualifier);
    if (rc == 0) {
        des->fieldId = src->fieldId;
        if (src->groupBy.numItems != 0)
            rc = CopyZQMultiSchemaFieldIdList(&des->groupBy, &src->groupBy);
    }
    if (rc == 0) rc = CopyMultiFuncQual(&des->having, src->having);
    return Settle(des, rc, FreeZQMultiSchemaValueSetFuncQueryStruct);
}

}  // extern "C"
