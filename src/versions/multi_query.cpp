// The multi-form query argument from its version-17 form to the version-14 form (servers of
// protocol 14 to 16), with the deep copies of the version-14 query records it needs. Below the
// control record (shared with the caller's record) everything the version-14 record holds is
// its own. Field functions and inner group-by lists drop; a having qualifier, at the top or in
// an inner query, cannot be dropped without widening the query and is refused (9995). Trees are
// followed as deep as the calling thread's stack carries (9012 past that).
#include <string.h>

#include <type_traits>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

constexpr int kNoMem = ZQ_CONV_NO_MEMORY;
// The answer for a query that would mean something else without the part the older form has no
// place for.
constexpr int kCannotCarry = ZQ_CONV_QUERY_TOO_NEW;

// A field reference has one layout in both forms (a 255-byte alias and the field id); so has a
// sort item.
static_assert(sizeof(ZqMultiSchemaFieldIdStruct17) == sizeof(ZqMultiSchemaFieldIdStruct));
// Equal sizes alone would not show that a field had moved inside the record, so the offset is
// checked too; a change to one form then stops the build.
static_assert(offsetof(ZqMultiSchemaFieldIdStruct17, fieldId) ==
              offsetof(ZqMultiSchemaFieldIdStruct, fieldId));
static_assert(sizeof(ZqMultiSchemaSortStruct17) == sizeof(ZqMultiSchemaSortStruct));
static_assert(offsetof(ZqMultiSchemaSortStruct17, sortOrder) ==
              offsetof(ZqMultiSchemaSortStruct, sortOrder));
static_assert(sizeof(ZqNameType15) == sizeof(ZqNameType8));

// Finds the xdr routine of a record from the static type of a pointer to it. The pointer is not
// read, so a null one will do, as in List. A record type given to Fin, or used as the element of a
// List, must be named below, or the call does not compile.
#define ZQ_FORM(T)                   \
    inline xdrproc_t Of(const T *) { \
        return Proc(xdr_##T);        \
    }
ZQ_FORM(ZqMultiSchemaQualifierStruct)
ZQ_FORM(ZqMultiSchemaRelOpStruct)
ZQ_FORM(ZqMultiSchemaArithOpStruct)
ZQ_FORM(ZqMultiSchemaFieldValueOrArithStruct)
ZQ_FORM(ZqMultiSchemaQueryFromList)
ZQ_FORM(ZqMultiSchemaQueryFromStruct)
ZQ_FORM(ZqMultiSchemaNestedQueryStruct)
ZQ_FORM(ZqMultiSchemaRecursiveQueryStruct)
ZQ_FORM(ZqMultiSchemaValueSetQueryStruct)
ZQ_FORM(ZqMultiSchemaFieldIdStruct)
ZQ_FORM(ZqMultiSchemaFieldIdList)
ZQ_FORM(ZqMultiSchemaSortStruct)
ZQ_FORM(ZqMultiSchemaSortList)
ZQ_FORM(ZqMultiSchemaQualifierStruct17)
ZQ_FORM(ZqMultiSchemaRelOpStruct17)
ZQ_FORM(ZqMultiSchemaArithOpStruct17)
ZQ_FORM(ZqMultiSchemaFieldValueOrArithStruct17)
ZQ_FORM(ZqMultiSchemaFuncQueryFromList)
ZQ_FORM(ZqMultiSchemaFuncQueryFromStruct)
ZQ_FORM(ZqMultiSchemaNestedFuncQueryStruct)
ZQ_FORM(ZqMultiSchemaRecursiveFuncQueryStruct)
ZQ_FORM(ZqMultiSchemaValueSetFuncQueryStruct)
ZQ_FORM(ZqMultiSchemaFieldFuncStruct)
ZQ_FORM(ZqMultiSchemaFieldFuncList)
ZQ_FORM(ZqMultiSchemaSortStruct17)
ZQ_FORM(ZqMultiSchemaSortList17)
#undef ZQ_FORM

// The unions and the counted lists of both forms by one name, for the conversions written once
// for both directions.
ZQ_UNION(ZqMultiSchemaQualifierStruct)
ZQ_UNION(ZqMultiSchemaQualifierStruct17)
ZQ_UNION(ZqMultiSchemaFieldValueOrArithStruct)
ZQ_UNION(ZqMultiSchemaFieldValueOrArithStruct17)
ZQ_UNION(ZqMultiSchemaQueryFromUnion)
ZQ_UNION(ZqMultiSchemaFuncQueryFromUnion)

#define ZQ_LIST(T)                      \
    inline u_int Count(const T &list) { \
        return list.T##_len;            \
    }                                   \
    inline auto *Items(const T &list) { \
        return list.T##_val;            \
    }                                   \
    inline u_int *CountSlot(T &list) {  \
        return &list.T##_len;           \
    }                                   \
    inline auto **ItemsSlot(T &list) {  \
        return &list.T##_val;           \
    }
ZQ_LIST(ZqMultiSchemaQueryFromList)
ZQ_LIST(ZqMultiSchemaFuncQueryFromList)
ZQ_LIST(ZqMultiSchemaFieldIdList)
ZQ_LIST(ZqMultiSchemaFieldFuncList)
ZQ_LIST(ZqMultiSchemaSortList)
ZQ_LIST(ZqMultiSchemaSortList17)
#undef ZQ_LIST

template <class D>
int Fin(D &d, int rc) {
    // Releases what hangs below d, not d itself, which belongs to the caller. The record has to be
    // zero-filled before its conversion starts, because the release follows its pointers and those
    // not yet filled must be NULL.
    if (rc != 0) Release(Of(&d), &d);
    return rc;
}

// A new zero-filled node converted (or copied) by conv; NULL stays NULL.
template <class S, class D, class Conv>
int Sub(D **dst, const S *src, Conv conv) {
    *dst = nullptr;
    if (src == nullptr) return 0;
    // Zero-filled, because Fin may release the node after a failure halfway, when some of its
    // pointers have not been set.
    D *node = static_cast<D *>(ZqRecordCalloc(1, sizeof(D)));
    if (node == nullptr) return kNoMem;
    int rc = conv(*src, *node);
    if (rc != 0) {
        // Freeing the node alone is enough: a failing conv has already released what it hung below
        // it, or has failed before it wrote anything.
        ZqRecordFree(node);
        return rc;
    }
    *dst = node;
    // The node is linked to its parent after it is complete, so the parent's release does not meet
    // a half-built one.
    return 0;
}

// A counted list converted element by element with conv(source, destination).
template <class SL, class DL, class Conv>
int List(const SL &s, DL &d, Conv conv) {
    using DE = std::remove_pointer_t<std::remove_reference_t<decltype(*ItemsSlot(d))>>;
    // The element type is taken from the destination's array slot, and with it the routine that
    // releases elements. CopyArray passes the destination first and conv takes the source first,
    // so the lambda turns the two around.
    return CopyArray(
        CountSlot(d), ItemsSlot(d), Count(s), Items(s),
        [&conv](DE *n, const auto *e) { return conv(*e, *n); },
        Of(static_cast<const DE *>(nullptr)), kNoMem);
}

// A field reference (alias and field id), in any of the forms.
template <class S, class D>
void Ref(const S &s, D &d) {
    // The alias is limited by the destination's size. A function number is not touched here; a
    // caller whose destination has one sets it itself.
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    d.fieldId = s.fieldId;
}

// A having qualifier with an operation filters the groups: without it the query is wider. Only
// the queries of the newer form have one.
template <class Q>
bool Having(const Q &query) {
    // The test for the member is made at compile time, so forms without a having compile the false
    // branch and nothing else. A having that is present with operation 0 filters nothing and
    // counts as absent.
    if constexpr (requires { query.having; })
        return query.having != nullptr && query.having->operation != 0;
    else
        return false;
}

// ---- Deep copies of version-14 records.

int CopyQual(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d);
// Declared ahead because the copies call each other in a ring: qualifier, operation, operand,
// value-set query, from list, nested query, and back to the qualifier.
int CopyOperand(const ZqMultiSchemaFieldValueOrArithStruct &s,
                ZqMultiSchemaFieldValueOrArithStruct &d);
int CopyFromList(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaQueryFromList &d);

// Field references hold an alias and a number and no pointers, so the array is copied flat,
// without an element function. A failure is left to the Fin of the query that owns the list.
int CopyFieldIds(const ZqMultiSchemaFieldIdList &s, ZqMultiSchemaFieldIdList &d) {
    return CopyPlainArray(&d.ZqMultiSchemaFieldIdList_len, &d.ZqMultiSchemaFieldIdList_val,
                          s.ZqMultiSchemaFieldIdList_len, s.ZqMultiSchemaFieldIdList_val);
}

// The copier for qualifiers that have the version-14 form on both sides. The conversions further
// down use it too, for nested and value-set queries. Its fixed types keep a version-17 qualifier
// from being passed by mistake.
auto QualCopier() {
    return [](const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d) {
        return CopyQual(s, d);
    };
}

// A relational or arithmetic operation.
template <class T>
int CopyOperation(const T &s, T &d) {
    // Depth is not checked here, because both operands go through CopyOperand, which checks it.
    d.operation = s.operation;
    int rc = CopyOperand(s.operandLeft, d.operandLeft);
    if (rc == 0) rc = CopyOperand(s.operandRight, d.operandRight);
    return Fin(d, rc);
}

int CopyQual(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d) {
    // Comes before the first write, so nothing needs releasing when the level is refused.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // Stored before the union is filled, since the release picks the union member by it.
    d.operation = s.operation;
    const auto &su = s.ZqMultiSchemaQualifierStruct_u;
    auto &du = d.ZqMultiSchemaQualifierStruct_u;
    int rc = 0;
    switch (s.operation) {
        // Codes 1 and 2 share one member with two operand pointers. An operand that is NULL in the
        // source stays NULL in the copy.
        case 1:
        case 2:
            rc = Sub(&du.andQual.operandLeft, su.andQual.operandLeft, QualCopier());
            if (rc == 0) rc = Sub(&du.andQual.operandRight, su.andQual.operandRight, QualCopier());
            break;
        case 3:
            rc = Sub(&du.notQual, su.notQual, QualCopier());
            break;
        case 4:
            rc = Sub(&du.relOp, su.relOp,
                     [](const auto &a, auto &b) { return CopyOperation(a, b); });
            break;
        case 5:
            // The field reference lies inside the union, so no node is made for it.
            Ref(su.fieldId, du.fieldId);
            break;
        // Operation 0 and unknown codes copy the code and leave the union zero; unlike the
        // version-8 qualifiers, an unknown code is not an error here.
        default:
            break;
    }
    return Fin(d, rc);
}

int CopyValueSetQuery(const ZqMultiSchemaValueSetQueryStruct &s,
                      ZqMultiSchemaValueSetQueryStruct &d) {
    int rc = CopyFromList(s.queryFromList, d.queryFromList);
    // Done before the result of the list is looked at, which does no harm: the reference owns no
    // memory and the code in rc is kept.
    Ref(s.fieldId, d.fieldId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier());
    return Fin(d, rc);
}

// One assignment is enough, since the alias and the currency code are arrays inside the record.
// The zero result fits it to Sub.
int CopyCurrency(const ZqMultiSchemaCurrencyPartStruct &s, ZqMultiSchemaCurrencyPartStruct &d) {
    d = s;
    return 0;
}

int CopyOperand(const ZqMultiSchemaFieldValueOrArithStruct &s,
                ZqMultiSchemaFieldValueOrArithStruct &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // Must precede the union member: a failure below ends in Fin, which reads the tag to know
    // which member to release.
    d.tag = s.tag;
    const auto &su = s.ZqMultiSchemaFieldValueOrArithStruct_u;
    auto &du = d.ZqMultiSchemaFieldValueOrArithStruct_u;
    int rc = 0;
    switch (s.tag) {
        case 2:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 3:
            rc = Sub(&du.arithOp, su.arithOp,
                     [](const auto &a, auto &b) { return CopyOperation(a, b); });
            break;
        case 4:
            du.statHistory = su.statHistory;
            break;
        case 5:
            rc = CopyZqValueList(&du.valueSet, &su.valueSet);
            break;
        case 6:
        case 54:
        case 55:
        case 56:
            // These four tags keep their field behind a pointer. Under the default below, the copy
            // would take over the source's pointer, and both records would release the same node.
            rc = Sub(&du.currencyField, su.currencyField, CopyCurrency);
            break;
        case 7:
            rc = Sub(&du.valueSetQuery, su.valueSetQuery,
                     [](const auto &a, auto &b) { return CopyValueSetQuery(a, b); });
            break;
        default:
            // A byte copy of the union is right just for members without pointers. A new tag whose
            // member points to something needs its own case above, or the copy shares storage with
            // its source.
            memcpy(&du, &su, sizeof du);
            break;  // field references and nothing
    }
    return Fin(d, rc);
}

// The steps stop at the first failure, and Fin then releases whatever was finished before it. The
// from list may hold nested queries again; their depth is checked in CopyFrom.
int CopyNested(const ZqMultiSchemaNestedQueryStruct &s, ZqMultiSchemaNestedQueryStruct &d) {
    int rc = CopyFromList(s.queryFromList, d.queryFromList);
    if (rc == 0) rc = CopyFieldIds(s.getListId, d.getListId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier());
    return Fin(d, rc);
}

int CopyRecursive(const ZqMultiSchemaRecursiveQueryStruct &s,
                  ZqMultiSchemaRecursiveQueryStruct &d) {
    // The alias and the level count own no memory, so they can go in before the steps that may
    // fail.
    CopyText(s.recursiveSchemaAlias, d.recursiveSchemaAlias, sizeof d.recursiveSchemaAlias);
    d.levelsToRetrieve = s.levelsToRetrieve;
    int rc = CopyFromList(s.queryFromList, d.queryFromList);
    if (rc == 0) rc = CopyFieldIds(s.getListFields, d.getListFields);
    // Both qualifiers are optional: a NULL one gives a NULL copy and a success.
    if (rc == 0) rc = Sub(&d.startQual, s.startQual, QualCopier());
    if (rc == 0) rc = Sub(&d.recursionQual, s.recursionQual, QualCopier());
    return Fin(d, rc);
}

// Nested queries are copied too: a copy without them would change the query.
int CopyFrom(const ZqMultiSchemaQueryFromStruct &s, ZqMultiSchemaQueryFromStruct &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.joinType = s.joinType;
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    const auto &su = s.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    auto &du = d.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    // Set before the union, so that a failure in the query or in the join qualifier releases the
    // right member.
    d.schemaOrQuery.type = s.schemaOrQuery.type;
    int rc = 0;
    switch (s.schemaOrQuery.type) {
        case 0:
            CopyText(su.schemaName, du.schemaName, sizeof du.schemaName);
            break;
        case 1:
            rc = Sub(&du.nestedQuery, su.nestedQuery,
                     [](const auto &a, auto &b) { return CopyNested(a, b); });
            break;
        case 2:
            rc = Sub(&du.recursiveQuery, su.recursiveQuery,
                     [](const auto &a, auto &b) { return CopyRecursive(a, b); });
            break;
        // An unknown type is kept as it is, with a zero union, and the entry still counts as
        // copied.
        default:
            break;
    }
    // The join qualifier stands outside the union and is copied for every type. If it fails, Fin
    // also releases the query copied just above.
    if (rc == 0) rc = Sub(&d.joinQual, s.joinQual, QualCopier());
    return Fin(d, rc);
}

// Closes the ring: CopyNested, CopyRecursive and CopyValueSetQuery come back here for their own
// from lists, so a query of any nesting passes the stack check in CopyFrom once per level.
int CopyFromList(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaQueryFromList &d) {
    return CopyArray(
        &d.ZqMultiSchemaQueryFromList_len, &d.ZqMultiSchemaQueryFromList_val,
        s.ZqMultiSchemaQueryFromList_len, s.ZqMultiSchemaQueryFromList_val,
        [](ZqMultiSchemaQueryFromStruct *n, const ZqMultiSchemaQueryFromStruct *e) {
            return CopyFrom(*e, *n);
        },
        Proc(xdr_ZqMultiSchemaQueryFromStruct), kNoMem);
}

// ---- Between version 17 and version 14, one conversion for each direction: S is the source
// form, D the destination. Going down, what only the newer form holds either drops (field
// functions, inner group-by lists) or is refused (having qualifiers); going up it is empty (no
// call of the library takes this way).

// The functions of the fields drop going down (the older form asks for the plain fields) and
// are none going up.
template <class SL, class DL>
int Fields(const SL &s, DL &d) {
    // Whether the destination has a funcId decides the direction at compile time. Field 7 with
    // function 3 goes down as plain field 7, and comes back up as field 7 with function 0, so a
    // round trip does not restore the function.
    return List(s, d, [](const auto &e, auto &n) {
        Ref(e, n);
        if constexpr (requires { n.funcId; }) n.funcId = 0;
        return 0;
    });
}

template <class SL, class DL>
int Sorts(const SL &s, DL &d) {
    // The sort item holds a whole field reference in its member fieldId, hence Ref on that member.
    // The sort order is passed on unchanged.
    return List(s, d, [](const auto &e, auto &n) {
        Ref(e.fieldId, n.fieldId);
        n.sortOrder = e.sortOrder;
        return 0;
    });
}

// The get list of a nested or recursive query by one name in both forms.
template <class Q>
auto &GetList(Q &query) {
    // The member names are tried at compile time, in this order. The reference that comes back is
    // const for a source and writable for a destination, so one call serves both sides of Fields.
    // A query form with none of the three names does not compile.
    if constexpr (requires { query.getListFuncs; })
        return query.getListFuncs;
    else if constexpr (requires { query.getListId; })
        return query.getListId;
    else
        return query.getListFields;
}

int Currency(const ZqMultiSchemaFuncCurrencyPartStruct &s, ZqMultiSchemaCurrencyPartStruct &d) {
    // The function number of the source is left behind, as in Fields. The currency code is copied
    // as a fixed run of bytes, not as text, so it needs no terminator.
    CopyText(s.fieldFunc.queryFromAlias, d.fieldId.queryFromAlias, sizeof d.fieldId.queryFromAlias);
    d.fieldId.fieldId = s.fieldFunc.fieldId;
    d.partTag = s.partTag;
    memcpy(d.currencyCode, s.currencyCode, sizeof d.currencyCode);
    return 0;
}

int Currency(const ZqMultiSchemaCurrencyPartStruct &s, ZqMultiSchemaFuncCurrencyPartStruct &d) {
    CopyText(s.fieldId.queryFromAlias, d.fieldFunc.queryFromAlias,
             sizeof d.fieldFunc.queryFromAlias);
    d.fieldFunc.fieldId = s.fieldId.fieldId;
    // The older form has no function for the field, so the newer one gets 0, the value Fields
    // gives as well.
    d.fieldFunc.funcId = 0;
    d.partTag = s.partTag;
    memcpy(d.currencyCode, s.currencyCode, sizeof d.currencyCode);
    return 0;
}

// Declared ahead because qualifiers, operands and from lists reach each other through value-set,
// nested and recursive queries.
template <class S, class D>
int Qual(const S &s, D &d);
template <class S, class D>
int Operand(const S &s, D &d);
template <class S, class D>
int FromList(const S &s, D &d);

// For qualifiers whose type differs between the two forms; the lambda is generic so that it works
// in both directions. Where both forms hold a version-14 qualifier, QualCopier is used instead.
auto QualConverter() {
    return [](const auto &s, auto &d) { return Qual(s, d); };
}

template <class S, class D>
int Operation(const S &s, D &d) {
    // Both operands are converted for every operation code, a negation included. Both calls pass
    // the stack check in Operand.
    d.operation = s.operation;
    int rc = Operand(s.operandLeft, d.operandLeft);
    if (rc == 0) rc = Operand(s.operandRight, d.operandRight);
    return Fin(d, rc);
}

template <class S, class D>
int Qual(const S &s, D &d) {
    // Every path down a tree of qualifiers passes here, so AND, OR and NOT chains are bounded
    // without a depth count. Nothing has been written yet when it refuses.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.operation = s.operation;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.operation) {
        case 1:
        case 2:
            // If the left side holds something the older form cannot carry, the right side is not
            // started and the code goes up unchanged.
            rc = Sub(&du.andQual.operandLeft, su.andQual.operandLeft, QualConverter());
            if (rc == 0)
                rc = Sub(&du.andQual.operandRight, su.andQual.operandRight, QualConverter());
            break;
        case 3:
            rc = Sub(&du.notQual, su.notQual, QualConverter());
            break;
        case 4:
            rc = Sub(&du.relOp, su.relOp, [](const auto &a, auto &b) { return Operation(a, b); });
            break;
        case 5:
            Ref(su.fieldId, du.fieldId);
            break;
        // Operation 0 is the usual case here: the qualifier of the argument lies inside the record
        // and says in this way that there is none. Unknown codes pass with an empty union as well.
        default:
            break;
    }
    return Fin(d, rc);
}

// The qualifier of a value-set query has the version-14 form in both.
template <class S, class D>
int ValueSetQuery(const S &s, D &d) {
    // Refused before the destination is written, so there is nothing for Fin to release.
    if (Having(s)) return kCannotCarry;
    // The from list is converted, not copied, since its entries differ between the forms even
    // though the qualifier below does not.
    int rc = FromList(s.queryFromList, d.queryFromList);
    Ref(s.fieldId, d.fieldId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier());
    return Fin(d, rc);
}

// Field references of every kind keep their reference, whatever the tag names.
template <class S, class D>
int Operand(const S &s, D &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // Comes before the union, because Fin releases the operand by its tag.
    d.tag = s.tag;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.tag) {
        case 0:
            break;
        case 2:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 3:
            rc = Sub(&du.arithOp, su.arithOp,
                     [](const auto &a, auto &b) { return Operation(a, b); });
            break;
        case 4:
            // Copied member by member, which works whichever of the two forms is the source.
            CopyText(su.statHistory.queryFromAlias, du.statHistory.queryFromAlias,
                     sizeof du.statHistory.queryFromAlias);
            du.statHistory.enumVal = su.statHistory.enumVal;
            du.statHistory.userOrTime = su.statHistory.userOrTime;
            break;
        case 5:
            rc = CopyZqValueList(&du.valueSet, &su.valueSet);
            break;
        case 6:
        case 54:
        case 55:
        case 56:
            // The currency part gets a node of its own. The overload of Currency is chosen by the
            // node types: going down it drops the field's function, going up it sets 0.
            rc = Sub(&du.currencyField, su.currencyField,
                     [](const auto &a, auto &b) { return Currency(a, b); });
            break;
        case 7:
            rc = Sub(&du.valueSetQuery, su.valueSetQuery,
                     [](const auto &a, auto &b) { return ValueSetQuery(a, b); });
            break;
        case 1:
        case 50:
        case 51:
        case 99:
            Ref(su.fieldId, du.fieldId);
            break;
        default:
            // Tags 12 to 26 name fields like those listed above: 12 and 26 both carry their
            // reference, 27 carries its tag alone and leaves the union zero. The byte copy that
            // CopyOperand makes for such tags is no choice here, because the unions of the two
            // forms are different types.
            if (s.tag >= 12 && s.tag <= 26) Ref(su.fieldId, du.fieldId);
            break;
    }
    return Fin(d, rc);
}

template <class S, class D>
int Nested(const S &s, D &d) {
    // Tested first, while the destination is still untouched. An inner group-by is not looked at
    // here or further down, which is how it drops.
    if (Having(s)) return kCannotCarry;
    int rc = FromList(s.queryFromList, d.queryFromList);
    if (rc == 0) rc = Fields(GetList(s), GetList(d));
    // A nested query keeps its qualifier in the version-14 form on both sides, so it is copied,
    // while its from list and its fields are converted.
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier());
    return Fin(d, rc);
}

template <class S, class D>
int Recursive(const S &s, D &d) {
    if (Having(s)) return kCannotCarry;
    CopyText(s.recursiveSchemaAlias, d.recursiveSchemaAlias, sizeof d.recursiveSchemaAlias);
    d.levelsToRetrieve = s.levelsToRetrieve;
    int rc = Fields(GetList(s), GetList(d));
    if (rc == 0) rc = FromList(s.queryFromList, d.queryFromList);
    // Unlike the qualifier of a nested query, these two have a form for each version and are
    // converted. Going up or down, a NULL one stays NULL.
    if (rc == 0) rc = Sub(&d.startQual, s.startQual, QualConverter());
    if (rc == 0) rc = Sub(&d.recursionQual, s.recursionQual, QualConverter());
    return Fin(d, rc);
}

template <class S, class D>
int From(const S &s, D &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.joinType = s.joinType;
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    const auto &su = U(s.schemaOrQuery);
    auto &du = U(d.schemaOrQuery);
    d.schemaOrQuery.type = s.schemaOrQuery.type;
    // Converted before the query it joins. If it fails, the type is already set but the union is
    // still zero, so the release finds a NULL pointer and passes over it.
    int rc = Sub(&d.joinQual, s.joinQual, QualConverter());
    if (rc == 0) {
        switch (s.schemaOrQuery.type) {
            case 0:
                CopyText(su.schemaName, du.schemaName, sizeof du.schemaName);
                break;
            case 1:
                // A having anywhere in the nested query comes back through rc: Nested returns
                // 9995, From releases this entry, and the code passes up through the from list to
                // GetListIn, which refuses the whole argument.
                rc = Sub(&du.nestedQuery, su.nestedQuery,
                         [](const auto &a, auto &b) { return Nested(a, b); });
                break;
            case 2:
                rc = Sub(&du.recursiveQuery, su.recursiveQuery,
                         [](const auto &a, auto &b) { return Recursive(a, b); });
                break;
            default:
                break;
        }
    }
    return Fin(d, rc);
}

// Nested, Recursive and ValueSetQuery return to this function for their own from lists; the stack
// check in From then counts for each level.
template <class S, class D>
int FromList(const S &s, D &d) {
    return List(s, d, [](const auto &e, auto &n) { return From(e, n); });
}

// The whole argument; the control record is shared with the source.
template <class S, class D>
int GetListIn(const S &s, D &d) {
    // The condition holds for the newer form alone, so going up the block is not compiled, and the
    // destination's group-by and having keep the zeros they started with. At the top a group-by is
    // refused, while an inner one drops. The having lies inside this record, so its operation is
    // tested without a null check.
    if constexpr (requires { s.groupBy; }) {
        if (s.groupBy.ZqMultiSchemaFieldIdList17_len > 0 || s.having.operation != 0)
            return kCannotCarry;
    }
    int rc = FromList(s.queryFromList, d.queryFromList);
    if (rc == 0) rc = Fields(s.getListFields, d.getListFields);
    // Converted in place: the qualifier of the argument is part of the record, and operation 0
    // means there is none.
    if (rc == 0) rc = Qual(s.qualifier, d.qualifier);
    if (rc == 0) rc = Sorts(s.sortList, d.sortList);
    if (rc != 0) {
        // The four parts the destination owns are released one by one instead of through a routine
        // for the whole argument, which would also walk the control record that belongs to the
        // source. Parts not reached yet are still zero, so releasing them does nothing.
        Release(Of(&d.queryFromList), &d.queryFromList);
        Release(Of(&d.getListFields), &d.getListFields);
        Release(Of(&d.qualifier), &d.qualifier);
        Release(Of(&d.sortList), &d.sortList);
        return rc;
    }
    // Assigned after the last step that can fail. The assignment is shallow: whatever the control
    // record points to stays the source's, so the source has to outlive the destination, and a
    // later release of the destination must leave the control record alone.
    d.control = s.control;
    d.firstRetrieve = s.firstRetrieve;
    d.maxRetrieve = s.maxRetrieve;
    d.useLocale = s.useLocale;
    d.mask = s.mask;
    return 0;
}

// The common start of the entry points that are written out by hand, with the work given as body
// so that either argument order can use it.
template <class T, class Body>
int Guard(T *dst, const void *src, Body body) {
    if (dst == nullptr || src == nullptr) return ZQ_CONV_NULL_RECORD;
    // Fin and the skipped members depend on these zeros. Earlier contents are overwritten, not
    // released, so the caller has to release them first. Source and destination must be two
    // records, because the zeros would wipe a shared one before it is read.
    memset(static_cast<void *>(dst), 0, sizeof(T));
    return body();
}

}  // namespace

extern "C" {

// The entry points going down, for the whole argument and for its parts. Those for parts apply the
// same refusals: a from list with a having inside fails here as it does within the argument.
ZQ_CONVERTER(V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn, ZqGetListEntryWithMultiSchemaFields17In,
             ZqGetListEntryWithMultiSchemaFields14In, GetListIn(s, d))

ZQ_CONVERTER(V17ToV14ZqMultiSchemaFuncQueryFromList, ZqMultiSchemaFuncQueryFromList,
             ZqMultiSchemaQueryFromList, FromList(s, d))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaFieldFuncList, ZqMultiSchemaFieldFuncList,
             ZqMultiSchemaFieldIdList, Fields(s, d))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaQualifierStruct, ZqMultiSchemaQualifierStruct17,
             ZqMultiSchemaQualifierStruct, Qual(s, d))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct17, ZqMultiSchemaRelOpStruct,
             Operation(s, d))
ZQ_CONVERTER(V17ToV14ZqtoZQMultiSchemaFieldValueOrArithStruct,
             ZqMultiSchemaFieldValueOrArithStruct17, ZqMultiSchemaFieldValueOrArithStruct,
             Operand(s, d))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaSortList, ZqMultiSchemaSortList17, ZqMultiSchemaSortList,
             Sorts(s, d))

// These two take the destination first.
int V17ToV14NestedQuery(ZqMultiSchemaNestedQueryStruct *dst,
                        const ZqMultiSchemaNestedFuncQueryStruct *src) {
    // The body runs after Guard has cleared the destination, so Nested meets the zero-filled
    // record it needs. A query with a having is refused and leaves the destination empty.
    return Guard(dst, src, [&] { return Nested(*src, *dst); });
}

int V17ToV14RecursiveQuery(ZqMultiSchemaRecursiveQueryStruct *dst,
                           const ZqMultiSchemaRecursiveFuncQueryStruct *src) {
    return Guard(dst, src, [&] { return Recursive(*src, *dst); });
}

int CopyZqMultiSchemaQualifierStruct(ZqMultiSchemaQualifierStruct *dst,
                                     const ZqMultiSchemaQualifierStruct *src) {
    // The whole tree is copied, including queries inside value-set operands, so source and copy
    // can be released independently of each other.
    return Guard(dst, src, [&] { return CopyQual(*src, *dst); });
}

int CopyZqMultiSchemaRelOpStruct(ZqMultiSchemaRelOpStruct *dst,
                                 const ZqMultiSchemaRelOpStruct *src) {
    return Guard(dst, src, [&] { return CopyOperation(*src, *dst); });
}

// Source first, as this copy has always taken its arguments.
int CopyZqMultiSchemaFieldValueOrArithStruct(const ZqMultiSchemaFieldValueOrArithStruct *src,
                                             ZqMultiSchemaFieldValueOrArithStruct *dst) {
    return Guard(dst, src, [&] { return CopyOperand(*src, *dst); });
}

int CopyZqMultiSchemaQueryFromList(ZqMultiSchemaQueryFromList *dst,
                                   const ZqMultiSchemaQueryFromList *src) {
    // Nested and recursive queries in the entries are copied with the list.
    return Guard(dst, src, [&] { return CopyFromList(*src, *dst); });
}

int CopyZqMultiSchemaQueryFromStruct(ZqMultiSchemaQueryFromStruct *dst,
                                     const ZqMultiSchemaQueryFromStruct *src) {
    return Guard(dst, src, [&] { return CopyFrom(*src, *dst); });
}

int CopyZqMultiSchemaRecursiveQueryStruct(ZqMultiSchemaRecursiveQueryStruct *dst,
                                          const ZqMultiSchemaRecursiveQueryStruct *src) {
    // The copy includes the from list, the field list and both qualifiers, and it shares none of
    // them with the source.
    return Guard(dst, src, [&] { return CopyRecursive(*src, *dst); });
}

// The same templates with source and destination forms exchanged. The older form has no functions,
// group-by or having, so nothing is refused on their account: functions become 0 and the other two
// stay empty.
ZQ_CONVERTER(V14ToV17ZqGetListEntryWithMultiSchemaFieldsIn, ZqGetListEntryWithMultiSchemaFields14In,
             ZqGetListEntryWithMultiSchemaFields17In, GetListIn(s, d))

ZQ_CONVERTER(V14ToV17ZqMultiSchemaQueryFromList, ZqMultiSchemaQueryFromList,
             ZqMultiSchemaFuncQueryFromList, FromList(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaFieldIdList, ZqMultiSchemaFieldIdList, ZqMultiSchemaFieldFuncList,
             Fields(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaQualifierStruct, ZqMultiSchemaQualifierStruct,
             ZqMultiSchemaQualifierStruct17, Qual(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct17,
             Operation(s, d))
ZQ_CONVERTER(V14ToV17ZqtoZQMultiSchemaFieldValueOrArithStruct, ZqMultiSchemaFieldValueOrArithStruct,
             ZqMultiSchemaFieldValueOrArithStruct17, Operand(s, d))
ZQ_CONVERTER(V14ToV17ZqtoZQMultiSchemaFuncCurrencyPartStruct, ZqMultiSchemaCurrencyPartStruct,
             ZqMultiSchemaFuncCurrencyPartStruct, Currency(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaSortList, ZqMultiSchemaSortList, ZqMultiSchemaSortList17,
             Sorts(s, d))

int V14ToV17NestedQuery(ZqMultiSchemaNestedFuncQueryStruct *dst,
                        const ZqMultiSchemaNestedQueryStruct *src) {
    // Having gives false for the version-14 form at compile time, so the refusal in Nested cannot
    // occur in this direction; a lack of memory or of stack still can.
    return Guard(dst, src, [&] { return Nested(*src, *dst); });
}

int V14ToV17RecursiveQuery(ZqMultiSchemaRecursiveFuncQueryStruct *dst,
                           const ZqMultiSchemaRecursiveQueryStruct *src) {
    // The start and recursion qualifiers are converted up as well, where the nested query above
    // has its qualifier copied.
    return Guard(dst, src, [&] { return Recursive(*src, *dst); });
}

}  // extern "C"
