// Release of search conditions and the multi-form query records. A node releases the children
// it points to with TRUE, embedded operands with FALSE; trees of conditions and of arithmetic
// operations, and queries held inside queries, go without recursion. A nested query of a
// query-from item is released with its item (its lists and qualifiers included).
#include <string.h>

#include <zq/release.h>

#include "records/arith_tree.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Finish;
using zq::records::FreeText;
using zq::records::ReleaseArith;

namespace {

// Frees query records by walking what they own: operands, arithmetic, conditions, qualifier trees,
// from lists and the queries nested in them. The exported functions are thin and pass the release
// function for their own operand or condition type to templates that the record families share.
// Condition trees are taken apart in a loop, and a query found inside another goes through
// ReleaseHeld, which links it on a per-thread list that the outermost call empties. A record's
// tag, type or operation must be intact when its release starts, because it selects the union
// member to free.
bool OwnsCurrencyField(unsigned tag) {
    return tag == ZQ_CURRENCY_FLD || tag == ZQ_CURRENCY_FLD_TRAN || tag == ZQ_CURRENCY_FLD_DB ||
           tag == ZQ_CURRENCY_FLD_CURRENT;
}

// The archive type is a bit mask, so either bit is enough, whatever other bits are set.
bool HasDirPath(unsigned archiveType) {
    return (archiveType & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX)) != 0;
}

// A query holds queries (a plain operand its subquery, a multi-form operand its value-set query,
// a query-from item its nested or recursive query), and each of them more, as deep as a caller
// builds them. A query that a release reaches through another waits on a list of this thread,
// linked through storage of its own that nothing reads any more, and the release that met the
// first of them frees them one after the other; what each holds joins the list. So a release
// never goes deeper than one query, and needs no memory.
struct Waiting {
    void *query;
    void (*release)(void *query);  // takes the link to the next one out, then frees the query
};
// The link is two pointers, 16 bytes where a pointer takes 8, and has to fit inside a name buffer,
// or writing it would run into the members behind the name.
static_assert(sizeof(ZQNameType) >= sizeof(Waiting));
thread_local Waiting tWaiting = {nullptr, nullptr};
// True only while the loop in ReleaseHeld runs on this thread; it tells a nested ReleaseHeld to
// queue its query and return.
thread_local bool tFreeingWaiting = false;

// Where a waiting query keeps its link: a name the release does not read, or the field list of
// a nested query, which MakeRoom releases before the link goes in.
void *LinkOf(ZQQueryValueStruct *q) {
    return q->schema;
}
void *LinkOf(ZQMultiSchemaValueSetFuncQueryStruct *q) {
    // The release of this query type frees lists and qualifiers but does not look at fieldId, so
    // the alias in it can hold the link.
    return q->fieldId.queryFromAlias;
}
void *LinkOf(ZQMultiSchemaRecursiveQueryStruct *q) {
    return q->recursiveSchemaAlias;
}
void *LinkOf(ZQMultiSchemaRecursiveFuncQueryStruct *q) {
    return q->recursiveSchemaAlias;
}
void *LinkOf(ZQMultiSchemaNestedQueryStruct *q) {
    static_assert(sizeof q->getListFields >= sizeof(Waiting));
    return &q->getListFields;
}
void *LinkOf(ZQMultiSchemaNestedFuncQueryStruct *q) {
    static_assert(sizeof q->getListFuncs >= sizeof(Waiting));
    return &q->getListFuncs;
}
// Overload resolution sends the other query types here through the conversion to void *; the two
// nested query types match their own overloads exactly. A type whose LinkOf returns storage that
// its release reads needs an overload too.
void MakeRoom(void *) {}
void MakeRoom(ZQMultiSchemaNestedQueryStruct *q) {
    FreeZQMultiSchemaFieldIdList(&q->getListFields, FALSE);
}
void MakeRoom(ZQMultiSchemaNestedFuncQueryStruct *q) {
    FreeZQMultiSchemaFieldFuncList(&q->getListFuncs, FALSE);
}

template <typename Query, void (*Free)(Query *, ZQBoolean)>
void ReleaseWaiting(void *waiting) {
    auto *query = static_cast<Query *>(waiting);
    void *link = LinkOf(query);
    // The next link has to be taken out before Free runs: Free gives back the memory that holds
    // it, and queries found on the way are pushed on top of the new head. Restoring the head
    // afterwards would drop them.
    memcpy(&tWaiting, link, sizeof tWaiting);
    // For the nested query types these bytes are the field list, which Free goes on to release;
    // zeroed, it reads as an empty list instead of a count and array made out of link pointers.
    memset(link, 0, sizeof tWaiting);
    Free(query, TRUE);
}

// Frees a query held by a record that is being released, with everything it holds.
template <typename Query, void (*Free)(Query *, ZQBoolean)>
void ReleaseHeld(Query *query) {
    if (query == nullptr) return;
    MakeRoom(query);
    memcpy(LinkOf(query), &tWaiting, sizeof tWaiting);
    // The list is last in, first out. If A holds B and then C, A is popped and freed, which pushes
    // B and then C; the loop next frees C, then B. The head records the release function because
    // the list mixes query types.
    tWaiting = {query, ReleaseWaiting<Query, Free>};
    // Reached from inside a Free that an outer ReleaseHeld loop started: the query is only queued
    // here and still allocated on return, and that outer loop frees it.
    if (tFreeingWaiting) return;
    tFreeingWaiting = true;
    while (tWaiting.query != nullptr) tWaiting.release(tWaiting.query);
    tFreeingWaiting = false;
}

// The value-or-arithmetic operands of both multi-form families differ only in the arithmetic
// record they point to.
template <typename Operand, typename ArithRelease>
void ReleaseMultiOperand(Operand *value, ZQBoolean freeStruct, ArithRelease arithRelease) {
    if (value == nullptr) return;
    switch (value->tag) {
        case ZQ_VALUE:
            FreeZQValueStruct(&value->u.value, FALSE);
            break;
        case ZQ_ARITHMETIC:
            arithRelease(value->u.arithOp, TRUE);
            value->u.arithOp = nullptr;
            break;
        case ZQ_VALUE_SET:
            FreeZQValueList(&value->u.valueSet, FALSE);
            break;
        case ZQ_VALUE_SET_QUERY:
            ReleaseHeld<ZQMultiSchemaValueSetFuncQueryStruct,
                        FreeZQMultiSchemaValueSetFuncQueryStruct>(value->u.valueSetQuery);
            // The query may still be waiting on the thread's list, which owns it from now on; a
            // pointer kept here could lead to a second release.
            value->u.valueSetQuery = nullptr;
            break;
        default:
            if (OwnsCurrencyField(value->tag)) {
                ZqRecordFree(value->u.currencyField);
                value->u.currencyField = nullptr;
            }
            break;
    }
    value->tag = 0;
    Finish(value, sizeof *value, freeStruct);
}

// Unlike FreeZQArithOpStruct, this clears the whole record after FALSE. The null test has to come
// first because the memset would write through the pointer; after TRUE the block is gone and must
// not be touched.
template <typename Arith, typename OperandRelease>
void ReleaseMultiArith(Arith *value, ZQBoolean freeStruct, OperandRelease operandRelease) {
    if (value == nullptr) return;
    ReleaseArith(value, freeStruct, operandRelease);
    if (!freeStruct) memset(value, 0, sizeof *value);
}

// Both operands are embedded in the record, so they are released with FALSE and before Finish
// deals with the block around them.
template <typename RelOp, typename OperandRelease>
void ReleaseMultiRelOp(RelOp *value, ZQBoolean freeStruct, OperandRelease operandRelease) {
    if (value == nullptr) return;
    operandRelease(&value->operandLeft, FALSE);
    operandRelease(&value->operandRight, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

template <typename Qualifier>
bool IsAndOr(const Qualifier *q) {
    return q->operation == ZQ_COND_OP_AND || q->operation == ZQ_COND_OP_OR;
}

// Releases a tree of conditions whose nodes are all owned blocks, without recursion: a chain of
// AND or OR is as deep as it has terms. A connective's left operand that is a connective is
// rotated up (its right operand becomes the node's left), one that is a negation gives the node
// its operand, and any other is released at once; a node whose left operand is gone is freed
// and the loop goes on with its right operand. So nothing is kept aside and nothing allocated.
template <typename Qualifier, typename RelOpRelease>
void ReleaseOwnedTree(Qualifier *node, RelOpRelease relOpRelease) {
    while (node != nullptr) {
        Qualifier *next = nullptr;
        if (IsAndOr(node)) {
            Qualifier *left = node->u.andor.operandLeft;
            // Example: AND1(AND2(a, b), c) becomes AND2(a, AND1(b, c)). With a and b plain
            // conditions, the next pass releases a, frees AND2 and moves on to AND1(b, c), whose
            // left operand b is treated the same way. Each rotation moves one connective from the
            // left side to the right-hand chain, so the loop ends.
            if (left != nullptr && IsAndOr(left)) {
                node->u.andor.operandLeft = left->u.andor.operandRight;
                left->u.andor.operandRight = node;
                node = left;
                continue;
            }
            // Dropping the negation exposes its operand, which may be a connective or another
            // negation, so the node is examined again instead of being released here.
            if (left != nullptr && left->operation == ZQ_COND_OP_NOT) {
                node->u.andor.operandLeft = left->u.notQual;
                ZqRecordFree(left);
                continue;
            }
            // The condition goes first, because its pointer is stored in the qualifier block that
            // is freed next. A left operand with any other operation loses only its own block.
            if (left != nullptr && left->operation == ZQ_COND_OP_REL_OP)
                relOpRelease(left->u.relOp, TRUE);
            ZqRecordFree(left);
            next = node->u.andor.operandRight;
        } else if (node->operation == ZQ_COND_OP_NOT) {
            next = node->u.notQual;
        } else if (node->operation == ZQ_COND_OP_REL_OP) {
            relOpRelease(node->u.relOp, TRUE);
        }
        ZqRecordFree(node);
        node = next;
    }
}

// With TRUE the root is an owned block like the rest. With FALSE it sits inside another record, so
// it can be neither freed nor rotated into a tree; its subtrees are released one by one and the
// root is left empty.
template <typename Qualifier, typename RelOpRelease>
void ReleaseQualifierTree(Qualifier *value, ZQBoolean freeStruct, RelOpRelease relOpRelease) {
    if (value == nullptr) return;
    if (freeStruct) return ReleaseOwnedTree(value, relOpRelease);
    switch (value->operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            ReleaseOwnedTree(value->u.andor.operandLeft, relOpRelease);
            ReleaseOwnedTree(value->u.andor.operandRight, relOpRelease);
            value->u.andor.operandLeft = nullptr;
            value->u.andor.operandRight = nullptr;
            break;
        case ZQ_COND_OP_NOT:
            ReleaseOwnedTree(value->u.notQual, relOpRelease);
            value->u.notQual = nullptr;
            break;
        case ZQ_COND_OP_REL_OP:
            relOpRelease(value->u.relOp, TRUE);
            value->u.relOp = nullptr;
            break;
        default:
            break;
    }
    value->operation = 0;
}

}  // namespace

extern "C" {

// The plain family's counterpart of ReleaseMultiOperand, with a subquery arm in place of the
// value-set query. The tag is not cleared: after FALSE it keeps its value, while a freed pointer
// member is null.
void FreeZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    switch (value->tag) {
        case ZQ_VALUE:
            FreeZQValueStruct(&value->u.value, FALSE);
            break;
        case ZQ_ARITHMETIC:
            FreeZQArithOpStruct(value->u.arithOp, TRUE);
            value->u.arithOp = nullptr;
            break;
        case ZQ_VALUE_SET:
            FreeZQValueList(&value->u.valueSet, FALSE);
            break;
        case ZQ_QUERY:
            // Goes through the waiting list and not straight to FreeZQQueryValueStruct, since the
            // subquery's qualifier can hold operands with further subqueries.
            ReleaseHeld<ZQQueryValueStruct, FreeZQQueryValueStruct>(value->u.queryValue);
            value->u.queryValue = nullptr;
            break;
        default:
            if (OwnsCurrencyField(value->tag)) {
                ZqRecordFree(value->u.currencyField);
                value->u.currencyField = nullptr;
            }
            break;
    }
    if (freeStruct) ZqRecordFree(value);
}

// The qualifier is a separate block, hence TRUE. Subqueries in its operands go to ReleaseHeld, so
// when this runs from the waiting list they join that list and outlive this record.
void FreeZQQueryValueStruct(ZQQueryValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQQualifierStruct(value->qualifier, TRUE);
    value->qualifier = nullptr;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQArithOpStruct(ZQArithOpStruct *value, ZQBoolean freeStruct) {
    ReleaseArith(value, freeStruct, FreeZQFieldValueOrArithStruct);
}

void FreeZQRelOpStruct(ZQRelOpStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQFieldValueOrArithStruct(&value->operandLeft, FALSE);
    FreeZQFieldValueOrArithStruct(&value->operandRight, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQQualifierStruct(ZQQualifierStruct *value, ZQBoolean freeStruct) {
    ReleaseQualifierTree(value, freeStruct, FreeZQRelOpStruct);
}

void FreeZQArchiveInfoStruct(ZQArchiveInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQQualifierStruct(&value->query, FALSE);
    // archiveType tells whether the union holds an owned path, so it has to be read before Finish
    // deals with the record.
    if (HasDirPath(value->archiveType)) FreeText(&value->u.dirPath);
    FreeText(&value->description);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQAuditInfoStruct(ZQAuditInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQQualifierStruct(&value->query, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQAssociationsToFollowInfoStruct(ZQAssociationsToFollowInfoStruct *value,
                                          ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQNameList(&value->associationNameList, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQDisplayInstanceStruct(ZQDisplayInstanceStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQPropList(&value->props, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

// The instances lie side by side in one array block: each gives up its property list with FALSE,
// then the array is freed once. With numItems 3 that is three element releases and one free. A
// null array skips the loop whatever the count says.
void FreeZQDisplayInstanceList(ZQDisplayInstanceList *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQPropList(&value->commonProps, FALSE);
    if (value->dInstanceList != nullptr) {
        for (unsigned i = 0; i < value->numItems; ++i)
            FreeZQDisplayInstanceStruct(&value->dInstanceList[i], FALSE);
        ZqRecordFree(value->dInstanceList);
    }
    value->numItems = 0;
    value->dInstanceList = nullptr;
    if (freeStruct) ZqRecordFree(value);
}

// Multi-form queries.

void FreeZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *value,
                                              ZQBoolean freeStruct) {
    ReleaseMultiOperand(value, freeStruct, FreeZQMultiSchemaArithOpStruct);
}

void FreeZQMultiSchemaFieldFuncValueOrArithStruct(ZQMultiSchemaFieldFuncValueOrArithStruct *value,
                                                  ZQBoolean freeStruct) {
    ReleaseMultiOperand(value, freeStruct, FreeZQMultiSchemaFuncArithOpStruct);
}

void FreeZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *value, ZQBoolean freeStruct) {
    ReleaseMultiArith(value, freeStruct, FreeZQMultiSchemaFieldValueOrArithStruct);
}

void FreeZQMultiSchemaFuncArithOpStruct(ZQMultiSchemaFuncArithOpStruct *value,
                                        ZQBoolean freeStruct) {
    ReleaseMultiArith(value, freeStruct, FreeZQMultiSchemaFieldFuncValueOrArithStruct);
}

void FreeZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *value, ZQBoolean freeStruct) {
    ReleaseMultiRelOp(value, freeStruct, FreeZQMultiSchemaFieldValueOrArithStruct);
}

void FreeZQMultiSchemaFuncRelOpStruct(ZQMultiSchemaFuncRelOpStruct *value, ZQBoolean freeStruct) {
    ReleaseMultiRelOp(value, freeStruct, FreeZQMultiSchemaFieldFuncValueOrArithStruct);
}

void FreeZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *value, ZQBoolean freeStruct) {
    ReleaseQualifierTree(value, freeStruct, FreeZQMultiSchemaRelOpStruct);
}

void FreeZQMultiSchemaFuncQualifierStruct(ZQMultiSchemaFuncQualifierStruct *value,
                                          ZQBoolean freeStruct) {
    ReleaseQualifierTree(value, freeStruct, FreeZQMultiSchemaFuncRelOpStruct);
}

// The type selects which query pointer in the union is live; an item of another type gives up only
// its join qualifier here. joinQual is a block of its own and may be null, which the tree release
// accepts.
void FreeZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->type == ZQ_MULTI_SCHEMA_RECURSIVE_QUERY)
        ReleaseHeld<ZQMultiSchemaRecursiveQueryStruct, FreeZQMultiSchemaRecursiveQueryStruct>(
            value->u.recursiveQuery);
    else if (value->type == ZQ_MULTI_SCHEMA_NESTED_QUERY)
        ReleaseHeld<ZQMultiSchemaNestedQueryStruct, FreeZQMultiSchemaNestedQueryStruct>(
            value->u.nestedQuery);
    FreeZQMultiSchemaQualifierStruct(value->joinQual, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *value,
                                          ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->type == ZQ_MULTI_SCHEMA_RECURSIVE_QUERY)
        ReleaseHeld<ZQMultiSchemaRecursiveFuncQueryStruct,
                    FreeZQMultiSchemaRecursiveFuncQueryStruct>(value->u.recursiveQuery);
    else if (value->type == ZQ_MULTI_SCHEMA_NESTED_QUERY)
        ReleaseHeld<ZQMultiSchemaNestedFuncQueryStruct, FreeZQMultiSchemaNestedFuncQueryStruct>(
            value->u.nestedQuery);
    FreeZQMultiSchemaQualifierStruct(value->joinQual, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

// When this runs from the waiting list, getListFields was already released by MakeRoom and zeroed
// by ReleaseWaiting, so its release here finds an empty list. For a direct caller it is this call
// that frees the fields, so it cannot be dropped.
void FreeZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *value,
                                        ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaFieldIdList(&value->getListFields, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->qualifier, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

// The two conditions have different types: qualifier is a plain multi-form tree, while having is
// built from function operands and needs the Func release.
void FreeZQMultiSchemaNestedFuncQueryStruct(ZQMultiSchemaNestedFuncQueryStruct *value,
                                            ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaFuncQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaFieldFuncList(&value->getListFuncs, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->qualifier, TRUE);
    FreeZQMultiSchemaFieldIdList(&value->groupBy, FALSE);
    FreeZQMultiSchemaFuncQualifierStruct(value->having, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

// A query that comes from the waiting list has had its recursiveSchemaAlias overwritten by the
// link and then zeroed, so nothing in this release may depend on the alias.
void FreeZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *value,
                                           ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaFieldIdList(&value->getListFields, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->startQual, TRUE);
    FreeZQMultiSchemaQualifierStruct(value->recursionQual, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQMultiSchemaRecursiveFuncQueryStruct(ZQMultiSchemaRecursiveFuncQueryStruct *value,
                                               ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaFuncQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaFieldFuncList(&value->getListFuncs, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->startQual, TRUE);
    FreeZQMultiSchemaQualifierStruct(value->recursionQual, TRUE);
    FreeZQMultiSchemaFieldIdList(&value->groupBy, FALSE);
    FreeZQMultiSchemaFuncQualifierStruct(value->having, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

// There is no LinkOf overload for this type, so it cannot be passed to ReleaseHeld; holding it
// inside another record that way would need one.
void FreeZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetQueryStruct *value,
                                          ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->qualifier, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

// Operands of both multi-form families hold this type under ZQ_VALUE_SET_QUERY, so it is released
// from the waiting list as well as by direct callers.
void FreeZQMultiSchemaValueSetFuncQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *value,
                                              ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQMultiSchemaFuncQueryFromList(&value->queryFromList, FALSE);
    FreeZQMultiSchemaQualifierStruct(value->qualifier, TRUE);
    FreeZQMultiSchemaFieldIdList(&value->groupBy, FALSE);
    FreeZQMultiSchemaFuncQualifierStruct(value->having, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQMultiSchemaFieldValueStruct(ZQMultiSchemaFieldValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQValueStruct(&value->value, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

// The ids and the alias are reset by hand, before the block can be freed. After FALSE the ids are
// 0 and the alias is an empty string.
void FreeZQMultiSchemaFieldFuncValueStruct(ZQMultiSchemaFieldFuncValueStruct *value,
                                           ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQValueStruct(&value->value, FALSE);
    value->fieldId.fieldId = 0;
    value->fieldId.funcId = 0;
    value->fieldId.queryFromAlias[0] = '\0';
    if (freeStruct) ZqRecordFree(value);
}

}  // extern "C"
