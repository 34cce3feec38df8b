// The caller's multi-form query rebuilt in the wire's three record families. Each rebuild is an
// overload of To(wire record, caller record) chosen by the two record types, so one template per
// shape (operand, operation, qualifier, list, optional node) serves every family pair the wire
// mixes; the leaves (field references, status-history values, currency parts) decide what a family
// can carry. Relies on the layout pairs of values and value lists.
#include "api/multi_schema_wire.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "base/stack_room.h"
#include "zq_layout_pairs.h"

namespace zqapi {

// The blocks are freed one by one without walking the query, so a half-built rebuild is released
// just like a complete one. Wire records point into these blocks, so the arena has to outlive
// their use; MultiSchemaSteps keeps both side by side for that.
WireArena::~WireArena() {
    for (void *block : blocks_) free(block);
}

// The memory comes back zeroed, so a pointer, length or tag that a rebuild never reaches reads as
// NULL or 0. NULL means no memory, and the block then belongs to nobody.
void *WireArena::Take(size_t n, size_t size) {
    void *block = calloc(n, size);
    if (block == nullptr) return nullptr;
    // push_back can throw when the list of blocks has to grow. The new block is then freed here,
    // since the destructor would not know it, and the caller sees the same NULL as for a failed
    // calloc.
    try {
        blocks_.push_back(block);
    } catch (...) {
        free(block);
        return nullptr;
    }
    return block;
}

}  // namespace zqapi

namespace {

using zqapi::WireArena;

// What a rebuild carries along: the arena, the field id of a refusal, and how many optional
// nodes deep it is.
struct Ctx {
    WireArena *arena;
    // Belongs to the caller of MultiSchemaQueryToWire, which sets it to 0 first; after that only
    // NotCarried writes it.
    unsigned int *detail;
    unsigned int depth = 0;
    template <class T>
    T *New(size_t n = 1) {
        return static_cast<T *>(arena->Take(n, sizeof(T)));
    }
    // Stores the field id and hands back the error code in one step, so a leaf can refuse with a
    // single return. Prepare adds the id to the status list; callers pass 0 where they have no
    // field to name.
    int NotCarried(ZQInternalId field) {
        *detail = field;
        return ZQ_ERROR_FUNCTION_NOT_CARRIED;
    }
};

// A name into a fixed 255-byte wire buffer, cut to 254 bytes and zero-filled.
void Name(char (&to)[255], const char *from) {
    // The clearing supplies the terminator: at most 254 bytes are copied over 255 zeros, so a
    // 300-byte name keeps its first 254 bytes and the last byte stays 0.
    memset(to, 0, sizeof to);
    memcpy(to, from, strnlen(from, sizeof to - 1));
}

// ---- the unions' arms, by wire record ----

auto &U(ZqMultiSchemaFieldValueOrArithStruct *w) {
    // Each wire record names its union after itself, so these overloads give the templates one
    // common name for it. They return a reference, because the templates write the arms through
    // it.
    return w->ZqMultiSchemaFieldValueOrArithStruct_u;
}
auto &U(ZqMultiSchemaFieldValueOrArithStruct17 *w) {
    return w->ZqMultiSchemaFieldValueOrArithStruct17_u;
}
auto &U(ZqMultiSchemaFieldFuncValueOrArithStruct *w) {
    return w->ZqMultiSchemaFieldFuncValueOrArithStruct_u;
}
auto &U(ZqMultiSchemaQualifierStruct *w) {
    return w->ZqMultiSchemaQualifierStruct_u;
}
auto &U(ZqMultiSchemaQualifierStruct17 *w) {
    return w->ZqMultiSchemaQualifierStruct17_u;
}
auto &U(ZqMultiSchemaFuncQualifierStruct *w) {
    return w->ZqMultiSchemaFuncQualifierStruct_u;
}

// The field reference of a caller's operand or qualifier, in whichever family it is.
template <class C>
const auto &FieldOf(const C &c) {
    // The test is made at compile time on the union's members, and the branch not taken is never
    // instantiated, so it may name a member that this record lacks.
    if constexpr (requires { c.u.fieldFunc; }) {
        return c.u.fieldFunc;
    } else {
        return c.u.fieldId;
    }
}
// The arm of tag 1 (operation 5) of a wire union.
template <class A>
auto &FieldArm(A &u) {
    if constexpr (requires { u.fieldFunc; }) {
        return u.fieldFunc;
    } else {
        return u.fieldId;
    }
}

// ---- leaves ----

int To(ZqMultiSchemaFieldIdStruct *w, const ZQMultiSchemaFieldIdStruct &c, Ctx &) {
    Name(w->queryFromAlias, c.queryFromAlias);
    w->fieldId = c.fieldId;
    return 0;
}
int To(ZqMultiSchemaFieldIdStruct17 *w, const ZQMultiSchemaFieldIdStruct &c, Ctx &) {
    Name(w->queryFromAlias, c.queryFromAlias);
    w->fieldId = c.fieldId;
    return 0;
}
// As a non-template overload this is preferred to the template below for the same caller record,
// so a wire record with room for a function keeps it and is never refused.
int To(ZqMultiSchemaFieldFuncStruct *w, const ZQMultiSchemaFieldFuncStruct &c, Ctx &) {
    Name(w->queryFromAlias, c.queryFromAlias);
    w->fieldId = c.fieldId;
    w->funcId = c.funcId;
    return 0;
}
// A function reference where the wire has a plain one: only without a function.
template <class W>
int To(W *w, const ZQMultiSchemaFieldFuncStruct &c, Ctx &x) {
    // Field 8 with funcId 0 goes on as a plain reference to field 8; with funcId 3 the whole
    // rebuild stops and reports field 8, because dropping the function would silently change the
    // query.
    if (c.funcId != 0) return x.NotCarried(c.fieldId);
    ZQMultiSchemaFieldIdStruct plain;
    memcpy(plain.queryFromAlias, c.queryFromAlias, sizeof plain.queryFromAlias);
    plain.fieldId = c.fieldId;
    // The argument is now the plain caller record, so this call picks one of the two plain
    // overloads above and does not come back here.
    return To(w, plain, x);
}

template <class W>
int StatHistory(W *w, const ZQMultiSchemaFuncStatHistoryValue &c) {
    // The wire holds this value in an unsigned int. Without the test 4294967296 would be cut to 0
    // and select a different status.
    if (c.enumVal > UINT32_MAX) return ZQ_ERROR_INVALID_DATA;
    Name(w->queryFromAlias, c.queryFromAlias);
    w->enumVal = static_cast<u_int>(c.enumVal);
    w->userOrTime = c.userOrTime;
    return 0;
}
int To(ZqMultiSchemaStatHistoryValue *w, const ZQMultiSchemaFuncStatHistoryValue &c, Ctx &x) {
    // This wire record takes no function, so one is refused, with 0 as the field id. The overload
    // below carries it instead.
    if (c.funcId != 0) return x.NotCarried(0);
    return StatHistory(w, c);
}
int To(ZqMultiSchemaFuncStatHistoryValue *w, const ZQMultiSchemaFuncStatHistoryValue &c, Ctx &) {
    w->funcId = c.funcId;
    return StatHistory(w, c);
}

template <class W>
int Currency(W *w, const ZQMultiSchemaFuncCurrencyPartStruct &c, Ctx &x) {
    w->partTag = c.partTag;
    // The code is copied as a fixed run of bytes as long as the wire's array, not as a string, so
    // no terminator is added.
    memcpy(w->currencyCode, c.currencyCode, sizeof w->currencyCode);
    // The wire record's own member decides: with fieldFunc a function is carried, with fieldId the
    // call ends in the leaf that refuses any funcId other than 0.
    if constexpr (requires { w->fieldFunc; }) {
        return To(&w->fieldFunc, c.fieldFunc, x);
    } else {
        return To(&w->fieldId, c.fieldFunc, x);
    }
}
int To(ZqMultiSchemaCurrencyPartStruct *w, const ZQMultiSchemaFuncCurrencyPartStruct &c, Ctx &x) {
    return Currency(w, c, x);
}
int To(ZqMultiSchemaFuncCurrencyPartStruct *w, const ZQMultiSchemaFuncCurrencyPartStruct &c,
       Ctx &x) {
    return Currency(w, c, x);
}

// ---- the recursive shapes, declared before the templates that reach them ----

int To(ZqMultiSchemaFieldValueOrArithStruct *, const ZQMultiSchemaFieldValueOrArithStruct &, Ctx &);
// A template finds plain overloads only if they are declared before it, or later through the
// namespaces of its arguments. These sit in an unnamed namespace, where that later search does not
// look for global records, so a new pair needs its declaration here as well as its definition
// below.
int To(ZqMultiSchemaFieldValueOrArithStruct17 *, const ZQMultiSchemaFieldValueOrArithStruct &,
       Ctx &);
// The same wire record is filled from two caller records, so it is the pair and not the wire type
// alone that selects the overload.
int To(ZqMultiSchemaFieldValueOrArithStruct17 *, const ZQMultiSchemaFieldFuncValueOrArithStruct &,
       Ctx &);
int To(ZqMultiSchemaFieldFuncValueOrArithStruct *, const ZQMultiSchemaFieldFuncValueOrArithStruct &,
       Ctx &);
int To(ZqMultiSchemaArithOpStruct *, const ZQMultiSchemaArithOpStruct &, Ctx &);
int To(ZqMultiSchemaArithOpStruct17 *, const ZQMultiSchemaArithOpStruct &, Ctx &);
int To(ZqMultiSchemaArithOpStruct17 *, const ZQMultiSchemaFuncArithOpStruct &, Ctx &);
int To(ZqMultiSchemaFuncArithOpStruct *, const ZQMultiSchemaFuncArithOpStruct &, Ctx &);
int To(ZqMultiSchemaRelOpStruct *, const ZQMultiSchemaRelOpStruct &, Ctx &);
int To(ZqMultiSchemaRelOpStruct17 *, const ZQMultiSchemaRelOpStruct &, Ctx &);
int To(ZqMultiSchemaRelOpStruct17 *, const ZQMultiSchemaFuncRelOpStruct &, Ctx &);
int To(ZqMultiSchemaFuncRelOpStruct *, const ZQMultiSchemaFuncRelOpStruct &, Ctx &);
int To(ZqMultiSchemaQualifierStruct *, const ZQMultiSchemaQualifierStruct &, Ctx &);
int To(ZqMultiSchemaQualifierStruct17 *, const ZQMultiSchemaQualifierStruct &, Ctx &);
int To(ZqMultiSchemaQualifierStruct17 *, const ZQMultiSchemaFuncQualifierStruct &, Ctx &);
int To(ZqMultiSchemaFuncQualifierStruct *, const ZQMultiSchemaFuncQualifierStruct &, Ctx &);
int To(ZqMultiSchemaValueSetQueryStruct *, const ZQMultiSchemaValueSetFuncQueryStruct &, Ctx &);
int To(ZqMultiSchemaValueSetFuncQueryStruct *, const ZQMultiSchemaValueSetFuncQueryStruct &, Ctx &);
int To(ZqMultiSchemaQueryFromStruct *, const ZQMultiSchemaFuncQueryFromStruct &, Ctx &);
int To(ZqMultiSchemaFuncQueryFromStruct *, const ZQMultiSchemaFuncQueryFromStruct &, Ctx &);
int To(ZqMultiSchemaRecursiveQueryStruct *, const ZQMultiSchemaRecursiveFuncQueryStruct &, Ctx &);
int To(ZqMultiSchemaRecursiveFuncQueryStruct *, const ZQMultiSchemaRecursiveFuncQueryStruct &,
       Ctx &);
int To(ZqMultiSchemaSortStruct17 *, const ZQMultiSchemaSortStruct &, Ctx &);

// An optional node: a new wire node for a caller's node, NULL for none.
template <class W, class C>
int Node(W **w, const C *c, Ctx &x) {
    *w = nullptr;
    // A missing node is no error: the wire pointer stays NULL and the rebuild goes on.
    if (c == nullptr) return 0;
    // A chain of AND or OR is as deep as it has terms, which must not reach the end of the stack
    // here: a level the calling thread's stack no longer carries is refused.
    if (!zq::StackHasRoom()) return ZQ_ERROR_NESTED_TOO_DEEP;
    W *node = x.New<W>();
    if (node == nullptr) return ZQ_ERROR_NO_MEMORY;
    *w = node;
    ++x.depth;
    // This closes the recursion: To leads to a shape template, which calls Node again for its
    // children. On an error the node stays linked but only partly filled; the arena still owns it,
    // and the record must not be sent.
    int rc = To(node, *c, x);
    --x.depth;
    return rc;
}

// A counted list, item by item.
template <class W, class C>
int List(u_int *len, W **val, unsigned int count, const C *items, Ctx &x) {
    *len = 0;
    *val = nullptr;
    // A count with a NULL array is treated as an empty list, so the wire never gets a length
    // without items.
    if (count == 0 || items == nullptr) return 0;
    W *array = x.New<W>(count);
    if (array == nullptr) return ZQ_ERROR_NO_MEMORY;
    *val = array;
    *len = count;
    // The array and its full length are already in the wire record here. If item 2 of 5 fails,
    // items 3 to 5 stay zeroed, and the error tells the caller to drop the whole record.
    for (unsigned int i = 0; i < count; ++i) {
        int rc = To(&array[i], items[i], x);
        if (rc != 0) return rc;
    }
    return 0;
}
// A wire list names its two members after its own type, such as ZqMultiSchemaFuncQueryFromList_len
// and ZqMultiSchemaFuncQueryFromList_val, so the type name has to be pasted in. The wire and
// caller arguments are evaluated twice and should be plain member expressions.
#define ZQ_WIRE_LIST(wire, Name, caller, x) \
    List(&(wire).Name##_len, &(wire).Name##_val, (caller).numItems, (caller).listPtr, x)

// A grouping where the wire has none: only when empty.
int NoGrouping(const ZQMultiSchemaFieldIdList &groupBy, const void *having, Ctx &x) {
    // Grouping by fields 7 and 8 is refused with field 7, the first one. A HAVING condition on its
    // own is refused with 0. A count without an array passes as empty, as it does in List.
    if (groupBy.numItems > 0 && groupBy.listPtr) return x.NotCarried(groupBy.listPtr[0].fieldId);
    return having ? x.NotCarried(0) : 0;
}

// ---- operands, operations and qualifiers of every family ----

template <class W, class C>
int Operand(W *w, const C &c, Ctx &x) {
    // The tag is copied first and tells which arm of the union is valid, so each case must fill
    // the very arm that its tag names. Tag 0 has no arm, and the union is left as it was.
    auto &u = U(w);
    w->tag = c.tag;
    switch (c.tag) {
        case 0:
            return 0;
        case 1:
        // Tags 12 to 26 share the field arm with tag 1; on the wire only the copied tag tells them
        // apart.
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
            return To(&FieldArm(u), FieldOf(c), x);
        case 50:
            // The caller keeps tags 50, 51 and 99 in the same field reference as tag 1, but the
            // wire has a separate arm for each.
            return To(&u.fieldIdTran, FieldOf(c), x);
        case 51:
            return To(&u.fieldIdDB, FieldOf(c), x);
        case 99:
            return To(&u.placeholder, FieldOf(c), x);
        case 2:
            // Values and value sets go through the layout pairs instead of a To overload. Lend
            // gets no context and its result is stored as it is, so these two arms cannot refuse
            // anything.
            u.value = zqpairs::Lend(&c.u.value);
            return 0;
        case 5:
            u.valueSet = zqpairs::Lend(&c.u.valueSet);
            return 0;
        case 3:
            return Node(&u.arithOp, c.u.arithOp, x);
        case 4:
            return To(&u.statHistory, c.u.statHistory, x);
        case 6:
            return Node(&u.currencyField, c.u.currencyField, x);
        case 54:
            // Tags 54 to 56 read the caller's one currencyField pointer, as tag 6 does; only the
            // wire arm differs.
            return Node(&u.currencyFieldTran, c.u.currencyField, x);
        case 55:
            return Node(&u.currencyFieldDB, c.u.currencyField, x);
        case 56:
            return Node(&u.currencyFieldCurrent, c.u.currencyField, x);
        case 7:
            // From here a whole sub-query is rebuilt, with its own sources and qualifier, which
            // may lead back to operands.
            return Node(&u.valueSetQuery, c.u.valueSetQuery, x);
        default:
            return ZQ_ERROR_BAD_OPERAND_TAG;
    }
}

template <class W, class C>
int Operation(W *w, const C &c, Ctx &x) {
    // Serves arithmetic and comparisons alike. Both operands lie inside the record, so no node is
    // allocated for them, and the right one is skipped once the left has failed, which keeps the
    // first refusal's field id.
    w->operation = c.operation;
    int rc = To(&w->operandLeft, c.operandLeft, x);
    return rc != 0 ? rc : To(&w->operandRight, c.operandRight, x);
}

template <class W, class C>
int Qualifier(W *w, const C &c, Ctx &x) {
    // For "a AND NOT b" with two comparisons, the top record gets operation 1. Its left node has
    // operation 4 and a relOp; its right node has operation 3, over a node with operation 4 and a
    // relOp. That makes five arena blocks, as the top record belongs to the caller.
    auto &u = U(w);
    w->operation = c.operation;
    switch (c.operation) {
        case 0:
            return 0;
        case 1:
        case 2: {
            // The caller has one andor arm where the wire has two. The reference binds to the
            // chosen arm itself, so the two Node calls write into the record and not into a copy.
            auto &pair = c.operation == 1 ? u.andQual : u.orQual;
            int rc = Node(&pair.operandLeft, c.u.andor.operandLeft, x);
            return rc != 0 ? rc : Node(&pair.operandRight, c.u.andor.operandRight, x);
        }
        case 3:
            return Node(&u.notQual, c.u.notQual, x);
        case 4:
            return Node(&u.relOp, c.u.relOp, x);
        // Operation 5 has a field reference in place of a comparison and uses the same arm as
        // operand tag 1.
        case 5:
            return To(&FieldArm(u), FieldOf(c), x);
        default:
            return ZQ_ERROR_BAD_COND_OP;
    }
}

// Defines the overloads declared above by passing each record pair to its template. A pair that is
// not listed does not compile, so no family mix can slip through unnoticed.
#define ZQ_WIRE_SHAPE(Shape, W, C)     \
    int To(W *w, const C &c, Ctx &x) { \
        return Shape(w, c, x);         \
    }
ZQ_WIRE_SHAPE(Operand, ZqMultiSchemaFieldValueOrArithStruct, ZQMultiSchemaFieldValueOrArithStruct)
ZQ_WIRE_SHAPE(Operand, ZqMultiSchemaFieldValueOrArithStruct17, ZQMultiSchemaFieldValueOrArithStruct)
ZQ_WIRE_SHAPE(Operand, ZqMultiSchemaFieldValueOrArithStruct17,
              ZQMultiSchemaFieldFuncValueOrArithStruct)
ZQ_WIRE_SHAPE(Operand, ZqMultiSchemaFieldFuncValueOrArithStruct,
              ZQMultiSchemaFieldFuncValueOrArithStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaArithOpStruct, ZQMultiSchemaArithOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaArithOpStruct17, ZQMultiSchemaArithOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaArithOpStruct17, ZQMultiSchemaFuncArithOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaFuncArithOpStruct, ZQMultiSchemaFuncArithOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaRelOpStruct, ZQMultiSchemaRelOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaRelOpStruct17, ZQMultiSchemaRelOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaRelOpStruct17, ZQMultiSchemaFuncRelOpStruct)
ZQ_WIRE_SHAPE(Operation, ZqMultiSchemaFuncRelOpStruct, ZQMultiSchemaFuncRelOpStruct)
ZQ_WIRE_SHAPE(Qualifier, ZqMultiSchemaQualifierStruct, ZQMultiSchemaQualifierStruct)
ZQ_WIRE_SHAPE(Qualifier, ZqMultiSchemaQualifierStruct17, ZQMultiSchemaQualifierStruct)
ZQ_WIRE_SHAPE(Qualifier, ZqMultiSchemaQualifierStruct17, ZQMultiSchemaFuncQualifierStruct)
ZQ_WIRE_SHAPE(Qualifier, ZqMultiSchemaFuncQualifierStruct, ZQMultiSchemaFuncQualifierStruct)
#undef ZQ_WIRE_SHAPE

// ---- query sources and sub-queries ----

int To(ZqMultiSchemaValueSetQueryStruct *w, const ZQMultiSchemaValueSetFuncQueryStruct &c, Ctx &x) {
    // Grouping is refused before anything is allocated. After that each step runs only while rc is
    // 0, so the first error is returned and the stored field id belongs to it.
    int rc = NoGrouping(c.groupBy, c.having, x);
    if (rc == 0)
        rc = ZQ_WIRE_LIST(w->queryFromList, ZqMultiSchemaQueryFromList, c.queryFromList, x);
    if (rc == 0) rc = To(&w->fieldId, c.fieldId, x);
    return rc != 0 ? rc : Node(&w->qualifier, c.qualifier, x);
}

int To(ZqMultiSchemaValueSetFuncQueryStruct *w, const ZQMultiSchemaValueSetFuncQueryStruct &c,
       Ctx &x) {
    // This wire record has room for grouping and HAVING, so both are carried where the plain
    // sub-query above refuses them.
    int rc = ZQ_WIRE_LIST(w->queryFromList, ZqMultiSchemaFuncQueryFromList, c.queryFromList, x);
    if (rc == 0) rc = To(&w->fieldId, c.fieldId, x);
    if (rc == 0) rc = Node(&w->qualifier, c.qualifier, x);
    if (rc == 0) rc = ZQ_WIRE_LIST(w->groupBy, ZqMultiSchemaFieldIdList17, c.groupBy, x);
    return rc != 0 ? rc : Node(&w->having, c.having, x);
}

int To(ZqMultiSchemaRecursiveQueryStruct *w, const ZQMultiSchemaRecursiveFuncQueryStruct &c,
       Ctx &x) {
    int rc = NoGrouping(c.groupBy, c.having, x);
    Name(w->recursiveSchemaAlias, c.recursiveSchemaAlias);
    w->levelsToRetrieve = c.levelsToRetrieve;
    if (rc == 0)
        rc = ZQ_WIRE_LIST(w->queryFromList, ZqMultiSchemaQueryFromList, c.queryFromList, x);
    // The caller selects with function references, but this list holds plain ones. If the second
    // of three fields has a function, its id is reported and the third is not looked at.
    if (rc == 0) rc = ZQ_WIRE_LIST(w->getListFields, ZqMultiSchemaFieldIdList, c.getListFuncs, x);
    if (rc == 0) rc = Node(&w->startQual, c.startQual, x);
    return rc != 0 ? rc : Node(&w->recursionQual, c.recursionQual, x);
}

int To(ZqMultiSchemaRecursiveFuncQueryStruct *w, const ZQMultiSchemaRecursiveFuncQueryStruct &c,
       Ctx &x) {
    Name(w->recursiveSchemaAlias, c.recursiveSchemaAlias);
    w->levelsToRetrieve = c.levelsToRetrieve;
    int rc = ZQ_WIRE_LIST(w->queryFromList, ZqMultiSchemaFuncQueryFromList, c.queryFromList, x);
    if (rc == 0) rc = ZQ_WIRE_LIST(w->getListFuncs, ZqMultiSchemaFieldFuncList, c.getListFuncs, x);
    // Both conditions are optional nodes: startQual and recursionQual each stay NULL when the
    // caller gives none.
    if (rc == 0) rc = Node(&w->startQual, c.startQual, x);
    if (rc == 0) rc = Node(&w->recursionQual, c.recursionQual, x);
    if (rc == 0) rc = ZQ_WIRE_LIST(w->groupBy, ZqMultiSchemaFieldIdList17, c.groupBy, x);
    return rc != 0 ? rc : Node(&w->having, c.having, x);
}

auto &Arms(ZqMultiSchemaQueryFromUnion &from) {
    return from.ZqMultiSchemaQueryFromUnion_u;
}
auto &Arms(ZqMultiSchemaFuncQueryFromUnion &from) {
    return from.ZqMultiSchemaFuncQueryFromUnion_u;
}

// A query source: a form by name or a recursive query (a nested query is no source the library
// sends; the checks refuse it before this).
template <class W>
int Source(W *w, const ZQMultiSchemaFuncQueryFromStruct &c, Ctx &x) {
    // A recursive source has a source list of its own, so List, Source and Node call each other
    // here, and the stack check in Node limits this nesting too.
    Name(w->queryFromAlias, c.queryFromAlias);
    w->joinType = c.joinType;
    w->schemaOrQuery.type = c.type;
    auto &arms = Arms(w->schemaOrQuery);
    int rc;
    switch (c.type) {
        case ZQ_MULTI_SCHEMA_SCHEMA_NAME:
            Name(arms.schemaName, c.u.schemaName);
            rc = 0;
            break;
        case ZQ_MULTI_SCHEMA_RECURSIVE_QUERY:
            rc = Node(&arms.recursiveQuery, c.u.recursiveQuery, x);
            break;
        default:
            // Returns at once, so the join condition of an unknown source type is not rebuilt.
            return ZQ_ERROR_BAD_QUERY_FROM_TYPE;
    }
    // Reached only for the two known types; a source without a join condition gets NULL.
    return rc != 0 ? rc : Node(&w->joinQual, c.joinQual, x);
}
int To(ZqMultiSchemaQueryFromStruct *w, const ZQMultiSchemaFuncQueryFromStruct &c, Ctx &x) {
    return Source(w, c, x);
}
int To(ZqMultiSchemaFuncQueryFromStruct *w, const ZQMultiSchemaFuncQueryFromStruct &c, Ctx &x) {
    return Source(w, c, x);
}

int To(ZqMultiSchemaSortStruct17 *w, const ZQMultiSchemaSortStruct &c, Ctx &x) {
    w->sortOrder = c.sortOrder;
    return To(&w->fieldId, c.fieldId, x);
}

}  // namespace

namespace zqapi {

int MultiSchemaQueryToWire(const MultiSchemaQuery &q, ZqGetListEntryWithMultiSchemaFields17In *arg,
                           WireArena *arena, unsigned int *detail) {
    // The caller must pass a zeroed arg, because parts missing from the query are not written at
    // all. MultiSchemaSteps does so with its wire member, and Fill later copies that over the
    // call's argument.
    Ctx x{arena, detail};
    *detail = 0;
    // The source list is read without a NULL test, unlike the other parts, so it must exist; Check
    // refuses a NULL one before Prepare gets here.
    int rc = ZQ_WIRE_LIST(arg->queryFromList, ZqMultiSchemaFuncQueryFromList, *q.queryFromList, x);
    if (rc == 0 && q.getListFields)
        rc = ZQ_WIRE_LIST(arg->getListFields, ZqMultiSchemaFieldFuncList, *q.getListFields, x);
    // The qualifier lies inside arg and is not a pointer. Without one it keeps operation 0 from
    // the zeroed record, the same as an empty qualifier.
    if (rc == 0 && q.qualifier) rc = To(&arg->qualifier, *q.qualifier, x);
    // The count is tested before the cast, because a negative one such as -1 would turn into
    // 4294967295 items.
    if (rc == 0 && q.sortList && q.sortList->numItems > 0)
        rc = List(&arg->sortList.ZqMultiSchemaSortList17_len,
                  &arg->sortList.ZqMultiSchemaSortList17_val,
                  static_cast<unsigned int>(q.sortList->numItems), q.sortList->listPtr, x);
    if (rc == 0 && q.groupBy)
        rc = ZQ_WIRE_LIST(arg->groupBy, ZqMultiSchemaFieldIdList17, *q.groupBy, x);
    // HAVING also lies inside arg, and like the qualifier it stays at operation 0 when the caller
    // gives none.
    if (rc == 0 && q.having) rc = To(&arg->having, *q.having, x);
    return rc;
}

}  // namespace zqapi
