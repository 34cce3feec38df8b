// The multi-form query argument from its version-17 form to the version-14 form (servers of
// protocol 14 to 16), with the deep copies of the version-14 query records it needs. Below the
// control record (shared with the caller's record) everything the version-14 record holds is
// its own. Field functions and inner group-by lists drop; a having qualifier, at the top or in
// an inner query, cannot be dropped without widening the query and is refused (9995). Trees are
// bounded in depth (310).
#include <string.h>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

constexpr int kNoMem = ZQ_CONV_NO_MEMORY;
constexpr int kCannotCarry = ZQ_CONV_QUERY_TOO_NEW;

// A field reference has one layout in both forms (a 255-byte alias and the field id); so has a
// sort item.
static_assert(sizeof(ZqMultiSchemaFieldIdStruct17) == sizeof(ZqMultiSchemaFieldIdStruct));
static_assert(offsetof(ZqMultiSchemaFieldIdStruct17, fieldId) ==
              offsetof(ZqMultiSchemaFieldIdStruct, fieldId));
static_assert(sizeof(ZqMultiSchemaSortStruct17) == sizeof(ZqMultiSchemaSortStruct));
static_assert(offsetof(ZqMultiSchemaSortStruct17, sortOrder) ==
              offsetof(ZqMultiSchemaSortStruct, sortOrder));
static_assert(sizeof(ZqNameType15) == sizeof(ZqNameType8));

#define ZQ_V14_FORM(T)               \
    inline xdrproc_t Of(const T *) { \
        return Proc(xdr_##T);        \
    }
ZQ_V14_FORM(ZqMultiSchemaQualifierStruct)
ZQ_V14_FORM(ZqMultiSchemaRelOpStruct)
ZQ_V14_FORM(ZqMultiSchemaArithOpStruct)
ZQ_V14_FORM(ZqMultiSchemaFieldValueOrArithStruct)
ZQ_V14_FORM(ZqMultiSchemaQueryFromList)
ZQ_V14_FORM(ZqMultiSchemaQueryFromStruct)
ZQ_V14_FORM(ZqMultiSchemaNestedQueryStruct)
ZQ_V14_FORM(ZqMultiSchemaRecursiveQueryStruct)
ZQ_V14_FORM(ZqMultiSchemaValueSetQueryStruct)
ZQ_V14_FORM(ZqMultiSchemaFieldIdList)
ZQ_V14_FORM(ZqMultiSchemaSortList)
#undef ZQ_V14_FORM

#define ZQ_V17_FORM(T)                        \
    inline xdrproc_t RoutineOf17(const T *) { \
        return Proc(xdr_##T);                 \
    }
ZQ_V17_FORM(ZqMultiSchemaQualifierStruct17)
ZQ_V17_FORM(ZqMultiSchemaRelOpStruct17)
ZQ_V17_FORM(ZqMultiSchemaArithOpStruct17)
ZQ_V17_FORM(ZqMultiSchemaFieldValueOrArithStruct17)
ZQ_V17_FORM(ZqMultiSchemaFuncQueryFromStruct)
ZQ_V17_FORM(ZqMultiSchemaNestedFuncQueryStruct)
ZQ_V17_FORM(ZqMultiSchemaRecursiveFuncQueryStruct)
ZQ_V17_FORM(ZqMultiSchemaValueSetFuncQueryStruct)
#undef ZQ_V17_FORM

template <class D>
int Fin(D &d, int rc) {
    if (rc != 0) Release(Of(&d), &d);
    return rc;
}

// A new zero-filled node converted (or copied) by conv; NULL stays NULL.
template <class S, class D, class Conv>
int Sub(D **dst, const S *src, Conv conv) {
    *dst = nullptr;
    if (src == nullptr) return 0;
    D *node = static_cast<D *>(ZqRecordCalloc(1, sizeof(D)));
    if (node == nullptr) return kNoMem;
    int rc = conv(*src, *node);
    if (rc != 0) {
        ZqRecordFree(node);
        return rc;
    }
    *dst = node;
    return 0;
}

void Ref(const ZqMultiSchemaFieldIdStruct17 &s, ZqMultiSchemaFieldIdStruct &d) {
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    d.fieldId = s.fieldId;
}

void Ref(const ZqMultiSchemaFieldIdStruct &s, ZqMultiSchemaFieldIdStruct &d) {
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    d.fieldId = s.fieldId;
}

// A having qualifier with an operation filters the groups: without it the query is wider.
bool Having(const ZqMultiSchemaFuncQualifierStruct *having) {
    return having != nullptr && having->operation != 0;
}

// ---- Deep copies of version-14 records.

int CopyQual(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d, int depth);
int CopyOperand(const ZqMultiSchemaFieldValueOrArithStruct &s,
                ZqMultiSchemaFieldValueOrArithStruct &d, int depth);
int CopyFromList(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaQueryFromList &d, int depth);

int CopyFieldIds(const ZqMultiSchemaFieldIdList &s, ZqMultiSchemaFieldIdList &d) {
    return CopyPlainArray(&d.ZqMultiSchemaFieldIdList_len, &d.ZqMultiSchemaFieldIdList_val,
                          s.ZqMultiSchemaFieldIdList_len, s.ZqMultiSchemaFieldIdList_val);
}

auto QualCopier(int depth) {
    return [depth](const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d) {
        return CopyQual(s, d, depth);
    };
}

int CopyRelOp(const ZqMultiSchemaRelOpStruct &s, ZqMultiSchemaRelOpStruct &d, int depth) {
    d.operation = s.operation;
    int rc = CopyOperand(s.operandLeft, d.operandLeft, depth);
    if (rc == 0) rc = CopyOperand(s.operandRight, d.operandRight, depth);
    return Fin(d, rc);
}

int CopyArith(const ZqMultiSchemaArithOpStruct &s, ZqMultiSchemaArithOpStruct &d, int depth) {
    d.operation = s.operation;
    int rc = CopyOperand(s.operandLeft, d.operandLeft, depth);
    if (rc == 0) rc = CopyOperand(s.operandRight, d.operandRight, depth);
    return Fin(d, rc);
}

int CopyQual(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.operation = s.operation;
    const auto &su = s.ZqMultiSchemaQualifierStruct_u;
    auto &du = d.ZqMultiSchemaQualifierStruct_u;
    int rc = 0;
    switch (s.operation) {
        case 1:
        case 2:
            rc = Sub(&du.andQual.operandLeft, su.andQual.operandLeft, QualCopier(depth));
            if (rc == 0)
                rc = Sub(&du.andQual.operandRight, su.andQual.operandRight, QualCopier(depth));
            break;
        case 3:
            rc = Sub(&du.notQual, su.notQual, QualCopier(depth));
            break;
        case 4:
            rc = Sub(&du.relOp, su.relOp,
                     [depth](const auto &a, auto &b) { return CopyRelOp(a, b, depth); });
            break;
        case 5:
            Ref(su.fieldId, du.fieldId);
            break;
        default:
            break;
    }
    return Fin(d, rc);
}

int CopyValueSetQuery(const ZqMultiSchemaValueSetQueryStruct &s,
                      ZqMultiSchemaValueSetQueryStruct &d, int depth) {
    int rc = CopyFromList(s.queryFromList, d.queryFromList, depth);
    Ref(s.fieldId, d.fieldId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    return Fin(d, rc);
}

int CopyCurrency(const ZqMultiSchemaCurrencyPartStruct &s, ZqMultiSchemaCurrencyPartStruct &d) {
    d = s;
    return 0;
}

int CopyOperand(const ZqMultiSchemaFieldValueOrArithStruct &s,
                ZqMultiSchemaFieldValueOrArithStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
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
                     [depth](const auto &a, auto &b) { return CopyArith(a, b, depth); });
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
            rc = Sub(&du.currencyField, su.currencyField, CopyCurrency);
            break;
        case 7:
            rc = Sub(&du.valueSetQuery, su.valueSetQuery,
                     [depth](const auto &a, auto &b) { return CopyValueSetQuery(a, b, depth); });
            break;
        default:
            memcpy(&du, &su, sizeof du);
            break;  // field references and nothing
    }
    return Fin(d, rc);
}

int CopyNested(const ZqMultiSchemaNestedQueryStruct &s, ZqMultiSchemaNestedQueryStruct &d,
               int depth) {
    int rc = CopyFromList(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = CopyFieldIds(s.getListId, d.getListId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    return Fin(d, rc);
}

int CopyRecursive(const ZqMultiSchemaRecursiveQueryStruct &s, ZqMultiSchemaRecursiveQueryStruct &d,
                  int depth) {
    CopyText(s.recursiveSchemaAlias, d.recursiveSchemaAlias, sizeof d.recursiveSchemaAlias);
    d.levelsToRetrieve = s.levelsToRetrieve;
    int rc = CopyFromList(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = CopyFieldIds(s.getListFields, d.getListFields);
    if (rc == 0) rc = Sub(&d.startQual, s.startQual, QualCopier(depth));
    if (rc == 0) rc = Sub(&d.recursionQual, s.recursionQual, QualCopier(depth));
    return Fin(d, rc);
}

// Nested queries are copied too: a copy without them would change the query.
int CopyFrom(const ZqMultiSchemaQueryFromStruct &s, ZqMultiSchemaQueryFromStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.joinType = s.joinType;
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    const auto &su = s.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    auto &du = d.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    d.schemaOrQuery.type = s.schemaOrQuery.type;
    int rc = 0;
    switch (s.schemaOrQuery.type) {
        case 0:
            CopyText(su.schemaName, du.schemaName, sizeof du.schemaName);
            break;
        case 1:
            rc = Sub(&du.nestedQuery, su.nestedQuery,
                     [depth](const auto &a, auto &b) { return CopyNested(a, b, depth); });
            break;
        case 2:
            rc = Sub(&du.recursiveQuery, su.recursiveQuery,
                     [depth](const auto &a, auto &b) { return CopyRecursive(a, b, depth); });
            break;
        default:
            break;
    }
    if (rc == 0) rc = Sub(&d.joinQual, s.joinQual, QualCopier(depth));
    return Fin(d, rc);
}

int CopyFromList(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaQueryFromList &d, int depth) {
    return CopyArray(
        &d.ZqMultiSchemaQueryFromList_len, &d.ZqMultiSchemaQueryFromList_val,
        s.ZqMultiSchemaQueryFromList_len, s.ZqMultiSchemaQueryFromList_val,
        [depth](ZqMultiSchemaQueryFromStruct *n, const ZqMultiSchemaQueryFromStruct *e) {
            return CopyFrom(*e, *n, depth);
        },
        Proc(xdr_ZqMultiSchemaQueryFromStruct), kNoMem);
}

// ---- Version 17 down to version 14.

int Qual(const ZqMultiSchemaQualifierStruct17 &s, ZqMultiSchemaQualifierStruct &d, int depth);
int Operand(const ZqMultiSchemaFieldValueOrArithStruct17 &s,
            ZqMultiSchemaFieldValueOrArithStruct &d, int depth);
int FromList(const ZqMultiSchemaFuncQueryFromList &s, ZqMultiSchemaQueryFromList &d, int depth);

auto QualConverter(int depth) {
    return [depth](const ZqMultiSchemaQualifierStruct17 &s, ZqMultiSchemaQualifierStruct &d) {
        return Qual(s, d, depth);
    };
}

// The functions of the fields drop: the older form asks for the plain fields.
int Fields(const ZqMultiSchemaFieldFuncList &s, ZqMultiSchemaFieldIdList &d) {
    return CopyArray(
        &d.ZqMultiSchemaFieldIdList_len, &d.ZqMultiSchemaFieldIdList_val,
        s.ZqMultiSchemaFieldFuncList_len, s.ZqMultiSchemaFieldFuncList_val,
        [](ZqMultiSchemaFieldIdStruct *n, const ZqMultiSchemaFieldFuncStruct *e) {
            CopyText(e->queryFromAlias, n->queryFromAlias, sizeof n->queryFromAlias);
            n->fieldId = e->fieldId;
            return 0;
        },
        Proc(xdr_ZqMultiSchemaFieldIdStruct), kNoMem);
}

template <class S, class D>
int Operation(const S &s, D &d, int depth) {
    d.operation = s.operation;
    int rc = Operand(s.operandLeft, d.operandLeft, depth);
    if (rc == 0) rc = Operand(s.operandRight, d.operandRight, depth);
    return Fin(d, rc);
}

int Qual(const ZqMultiSchemaQualifierStruct17 &s, ZqMultiSchemaQualifierStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.operation = s.operation;
    const auto &su = s.ZqMultiSchemaQualifierStruct17_u;
    auto &du = d.ZqMultiSchemaQualifierStruct_u;
    int rc = 0;
    switch (s.operation) {
        case 1:
        case 2:
            rc = Sub(&du.andQual.operandLeft, su.andQual.operandLeft, QualConverter(depth));
            if (rc == 0)
                rc = Sub(&du.andQual.operandRight, su.andQual.operandRight, QualConverter(depth));
            break;
        case 3:
            rc = Sub(&du.notQual, su.notQual, QualConverter(depth));
            break;
        case 4:
            rc = Sub(&du.relOp, su.relOp,
                     [depth](const auto &a, auto &b) { return Operation(a, b, depth); });
            break;
        case 5:
            Ref(su.fieldId, du.fieldId);
            break;
        default:
            break;
    }
    return Fin(d, rc);
}

int Currency(const ZqMultiSchemaFuncCurrencyPartStruct &s, ZqMultiSchemaCurrencyPartStruct &d) {
    CopyText(s.fieldFunc.queryFromAlias, d.fieldId.queryFromAlias, sizeof d.fieldId.queryFromAlias);
    d.fieldId.fieldId = s.fieldFunc.fieldId;
    d.partTag = s.partTag;
    memcpy(d.currencyCode, s.currencyCode, sizeof d.currencyCode);
    return 0;
}

int ValueSetQuery(const ZqMultiSchemaValueSetFuncQueryStruct &s,
                  ZqMultiSchemaValueSetQueryStruct &d, int depth) {
    if (Having(s.having)) return kCannotCarry;
    int rc = FromList(s.queryFromList, d.queryFromList, depth);
    Ref(s.fieldId, d.fieldId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    return Fin(d, rc);
}

// Field references of every kind keep their reference, whatever the tag names.
int Operand(const ZqMultiSchemaFieldValueOrArithStruct17 &s,
            ZqMultiSchemaFieldValueOrArithStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.tag = s.tag;
    const auto &su = s.ZqMultiSchemaFieldValueOrArithStruct17_u;
    auto &du = d.ZqMultiSchemaFieldValueOrArithStruct_u;
    int rc = 0;
    switch (s.tag) {
        case 0:
            break;
        case 2:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 3:
            rc = Sub(&du.arithOp, su.arithOp,
                     [depth](const auto &a, auto &b) { return Operation(a, b, depth); });
            break;
        case 4:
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
            rc = Sub(&du.currencyField, su.currencyField, Currency);
            break;
        case 7:
            rc = Sub(&du.valueSetQuery, su.valueSetQuery,
                     [depth](const auto &a, auto &b) { return ValueSetQuery(a, b, depth); });
            break;
        case 1:
        case 50:
        case 51:
        case 99:
            Ref(su.fieldId, du.fieldId);
            break;
        default:
            if (s.tag >= 12 && s.tag <= 26) Ref(su.fieldId, du.fieldId);
            break;
    }
    return Fin(d, rc);
}

int Nested(const ZqMultiSchemaNestedFuncQueryStruct &s, ZqMultiSchemaNestedQueryStruct &d,
           int depth) {
    if (Having(s.having)) return kCannotCarry;
    int rc = FromList(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = Fields(s.getListFuncs, d.getListId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    return Fin(d, rc);
}

int Recursive(const ZqMultiSchemaRecursiveFuncQueryStruct &s, ZqMultiSchemaRecursiveQueryStruct &d,
              int depth) {
    if (Having(s.having)) return kCannotCarry;
    CopyText(s.recursiveSchemaAlias, d.recursiveSchemaAlias, sizeof d.recursiveSchemaAlias);
    d.levelsToRetrieve = s.levelsToRetrieve;
    int rc = Fields(s.getListFuncs, d.getListFields);
    if (rc == 0) rc = FromList(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = Sub(&d.startQual, s.startQual, QualConverter(depth));
    if (rc == 0) rc = Sub(&d.recursionQual, s.recursionQual, QualConverter(depth));
    return Fin(d, rc);
}

int From(const ZqMultiSchemaFuncQueryFromStruct &s, ZqMultiSchemaQueryFromStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.joinType = s.joinType;
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    const auto &su = s.schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u;
    auto &du = d.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    d.schemaOrQuery.type = s.schemaOrQuery.type;
    int rc = Sub(&d.joinQual, s.joinQual, QualConverter(depth));
    if (rc == 0) {
        switch (s.schemaOrQuery.type) {
            case 0:
                CopyText(su.schemaName, du.schemaName, sizeof du.schemaName);
                break;
            case 1:
                rc = Sub(&du.nestedQuery, su.nestedQuery,
                         [depth](const auto &a, auto &b) { return Nested(a, b, depth); });
                break;
            case 2:
                rc = Sub(&du.recursiveQuery, su.recursiveQuery,
                         [depth](const auto &a, auto &b) { return Recursive(a, b, depth); });
                break;
            default:
                break;
        }
    }
    return Fin(d, rc);
}

int FromList(const ZqMultiSchemaFuncQueryFromList &s, ZqMultiSchemaQueryFromList &d, int depth) {
    return CopyArray(
        &d.ZqMultiSchemaQueryFromList_len, &d.ZqMultiSchemaQueryFromList_val,
        s.ZqMultiSchemaFuncQueryFromList_len, s.ZqMultiSchemaFuncQueryFromList_val,
        [depth](ZqMultiSchemaQueryFromStruct *n, const ZqMultiSchemaFuncQueryFromStruct *e) {
            return From(*e, *n, depth);
        },
        Proc(xdr_ZqMultiSchemaQueryFromStruct), kNoMem);
}

int Sorts(const ZqMultiSchemaSortList17 &s, ZqMultiSchemaSortList &d) {
    return CopyArray(
        &d.ZqMultiSchemaSortList_len, &d.ZqMultiSchemaSortList_val, s.ZqMultiSchemaSortList17_len,
        s.ZqMultiSchemaSortList17_val,
        [](ZqMultiSchemaSortStruct *n, const ZqMultiSchemaSortStruct17 *e) {
            Ref(e->fieldId, n->fieldId);
            n->sortOrder = e->sortOrder;
            return 0;
        },
        Proc(xdr_ZqMultiSchemaSortStruct), kNoMem);
}

// ---- Version 14 up to version 17 (no call of the library takes this way): what only the
// newer form holds is empty (no functions, group-by lists or having qualifiers).

int QualUp(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct17 &d, int depth);
int OperandUp(const ZqMultiSchemaFieldValueOrArithStruct &s,
              ZqMultiSchemaFieldValueOrArithStruct17 &d, int depth);
int FromListUp(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaFuncQueryFromList &d, int depth);

void RefUp(const ZqMultiSchemaFieldIdStruct &s, ZqMultiSchemaFieldIdStruct17 &d) {
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    d.fieldId = s.fieldId;
}

auto QualUpConverter(int depth) {
    return [depth](const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct17 &d) {
        return QualUp(s, d, depth);
    };
}

int FieldsUp(const ZqMultiSchemaFieldIdList &s, ZqMultiSchemaFieldFuncList &d) {
    return CopyArray(
        &d.ZqMultiSchemaFieldFuncList_len, &d.ZqMultiSchemaFieldFuncList_val,
        s.ZqMultiSchemaFieldIdList_len, s.ZqMultiSchemaFieldIdList_val,
        [](ZqMultiSchemaFieldFuncStruct *n, const ZqMultiSchemaFieldIdStruct *e) {
            CopyText(e->queryFromAlias, n->queryFromAlias, sizeof n->queryFromAlias);
            n->fieldId = e->fieldId;
            n->funcId = 0;
            return 0;
        },
        Proc(xdr_ZqMultiSchemaFieldFuncStruct), kNoMem);
}

template <class S, class D>
int OperationUp(const S &s, D &d, int depth) {
    d.operation = s.operation;
    int rc = OperandUp(s.operandLeft, d.operandLeft, depth);
    if (rc == 0) rc = OperandUp(s.operandRight, d.operandRight, depth);
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int QualUp(const ZqMultiSchemaQualifierStruct &s, ZqMultiSchemaQualifierStruct17 &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.operation = s.operation;
    const auto &su = s.ZqMultiSchemaQualifierStruct_u;
    auto &du = d.ZqMultiSchemaQualifierStruct17_u;
    int rc = 0;
    switch (s.operation) {
        case 1:
        case 2:
            rc = Sub(&du.andQual.operandLeft, su.andQual.operandLeft, QualUpConverter(depth));
            if (rc == 0)
                rc = Sub(&du.andQual.operandRight, su.andQual.operandRight, QualUpConverter(depth));
            break;
        case 3:
            rc = Sub(&du.notQual, su.notQual, QualUpConverter(depth));
            break;
        case 4:
            rc = Sub(&du.relOp, su.relOp,
                     [depth](const auto &a, auto &b) { return OperationUp(a, b, depth); });
            break;
        case 5:
            RefUp(su.fieldId, du.fieldId);
            break;
        default:
            break;
    }
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int CurrencyUp(const ZqMultiSchemaCurrencyPartStruct &s, ZqMultiSchemaFuncCurrencyPartStruct &d) {
    CopyText(s.fieldId.queryFromAlias, d.fieldFunc.queryFromAlias,
             sizeof d.fieldFunc.queryFromAlias);
    d.fieldFunc.fieldId = s.fieldId.fieldId;
    d.fieldFunc.funcId = 0;
    d.partTag = s.partTag;
    memcpy(d.currencyCode, s.currencyCode, sizeof d.currencyCode);
    return 0;
}

int ValueSetQueryUp(const ZqMultiSchemaValueSetQueryStruct &s,
                    ZqMultiSchemaValueSetFuncQueryStruct &d, int depth) {
    int rc = FromListUp(s.queryFromList, d.queryFromList, depth);
    RefUp(s.fieldId, d.fieldId);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int OperandUp(const ZqMultiSchemaFieldValueOrArithStruct &s,
              ZqMultiSchemaFieldValueOrArithStruct17 &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.tag = s.tag;
    const auto &su = s.ZqMultiSchemaFieldValueOrArithStruct_u;
    auto &du = d.ZqMultiSchemaFieldValueOrArithStruct17_u;
    int rc = 0;
    switch (s.tag) {
        case 0:
            break;
        case 2:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 3:
            rc = Sub(&du.arithOp, su.arithOp,
                     [depth](const auto &a, auto &b) { return OperationUp(a, b, depth); });
            break;
        case 4:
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
            rc = Sub(&du.currencyField, su.currencyField, CurrencyUp);
            break;
        case 7:
            rc = Sub(&du.valueSetQuery, su.valueSetQuery,
                     [depth](const auto &a, auto &b) { return ValueSetQueryUp(a, b, depth); });
            break;
        case 1:
        case 50:
        case 51:
        case 99:
            RefUp(su.fieldId, du.fieldId);
            break;
        default:
            if (s.tag >= 12 && s.tag <= 26) RefUp(su.fieldId, du.fieldId);
            break;
    }
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int NestedUp(const ZqMultiSchemaNestedQueryStruct &s, ZqMultiSchemaNestedFuncQueryStruct &d,
             int depth) {
    int rc = FromListUp(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = FieldsUp(s.getListId, d.getListFuncs);
    if (rc == 0) rc = Sub(&d.qualifier, s.qualifier, QualCopier(depth));
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int RecursiveUp(const ZqMultiSchemaRecursiveQueryStruct &s,
                ZqMultiSchemaRecursiveFuncQueryStruct &d, int depth) {
    CopyText(s.recursiveSchemaAlias, d.recursiveSchemaAlias, sizeof d.recursiveSchemaAlias);
    d.levelsToRetrieve = s.levelsToRetrieve;
    int rc = FieldsUp(s.getListFields, d.getListFuncs);
    if (rc == 0) rc = FromListUp(s.queryFromList, d.queryFromList, depth);
    if (rc == 0) rc = Sub(&d.startQual, s.startQual, QualUpConverter(depth));
    if (rc == 0) rc = Sub(&d.recursionQual, s.recursionQual, QualUpConverter(depth));
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int FromUp(const ZqMultiSchemaQueryFromStruct &s, ZqMultiSchemaFuncQueryFromStruct &d, int depth) {
    if (++depth > ZQ_CONV_MAX_DEPTH) return ZQ_CONV_BAD_TAG;
    d.joinType = s.joinType;
    CopyText(s.queryFromAlias, d.queryFromAlias, sizeof d.queryFromAlias);
    const auto &su = s.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u;
    auto &du = d.schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u;
    d.schemaOrQuery.type = s.schemaOrQuery.type;
    int rc = Sub(&d.joinQual, s.joinQual, QualUpConverter(depth));
    if (rc == 0) {
        switch (s.schemaOrQuery.type) {
            case 0:
                CopyText(su.schemaName, du.schemaName, sizeof du.schemaName);
                break;
            case 1:
                rc = Sub(&du.nestedQuery, su.nestedQuery,
                         [depth](const auto &a, auto &b) { return NestedUp(a, b, depth); });
                break;
            case 2:
                rc = Sub(&du.recursiveQuery, su.recursiveQuery,
                         [depth](const auto &a, auto &b) { return RecursiveUp(a, b, depth); });
                break;
            default:
                break;
        }
    }
    if (rc != 0) Release(RoutineOf17(&d), &d);
    return rc;
}

int FromListUp(const ZqMultiSchemaQueryFromList &s, ZqMultiSchemaFuncQueryFromList &d, int depth) {
    return CopyArray(
        &d.ZqMultiSchemaFuncQueryFromList_len, &d.ZqMultiSchemaFuncQueryFromList_val,
        s.ZqMultiSchemaQueryFromList_len, s.ZqMultiSchemaQueryFromList_val,
        [depth](ZqMultiSchemaFuncQueryFromStruct *n, const ZqMultiSchemaQueryFromStruct *e) {
            return FromUp(*e, *n, depth);
        },
        Proc(xdr_ZqMultiSchemaFuncQueryFromStruct), kNoMem);
}

int SortsUp(const ZqMultiSchemaSortList &s, ZqMultiSchemaSortList17 &d) {
    return CopyArray(
        &d.ZqMultiSchemaSortList17_len, &d.ZqMultiSchemaSortList17_val, s.ZqMultiSchemaSortList_len,
        s.ZqMultiSchemaSortList_val,
        [](ZqMultiSchemaSortStruct17 *n, const ZqMultiSchemaSortStruct *e) {
            RefUp(e->fieldId, n->fieldId);
            n->sortOrder = e->sortOrder;
            return 0;
        },
        Proc(xdr_ZqMultiSchemaSortStruct17), kNoMem);
}

template <class T, class Body>
int Guard(T *dst, const void *src, Body body) {
    if (dst == nullptr || src == nullptr) return ZQ_CONV_NULL_RECORD;
    memset(static_cast<void *>(dst), 0, sizeof(T));
    return body();
}

}  // namespace

extern "C" {

int V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn(
    const ZqGetListEntryWithMultiSchemaFields17In *src,
    ZqGetListEntryWithMultiSchemaFields14In *dst) {
    return Entry(src, dst,
                 [](const ZqGetListEntryWithMultiSchemaFields17In &s,
                    ZqGetListEntryWithMultiSchemaFields14In &d) {
                     if (s.groupBy.ZqMultiSchemaFieldIdList17_len > 0 || s.having.operation != 0)
                         return kCannotCarry;
                     int rc = FromList(s.queryFromList, d.queryFromList, 0);
                     if (rc == 0) rc = Fields(s.getListFields, d.getListFields);
                     if (rc == 0) rc = Qual(s.qualifier, d.qualifier, 0);
                     if (rc == 0) rc = Sorts(s.sortList, d.sortList);
                     if (rc != 0) {
                         Release(Proc(xdr_ZqMultiSchemaQueryFromList), &d.queryFromList);
                         Release(Proc(xdr_ZqMultiSchemaFieldIdList), &d.getListFields);
                         Release(Proc(xdr_ZqMultiSchemaQualifierStruct), &d.qualifier);
                         Release(Proc(xdr_ZqMultiSchemaSortList), &d.sortList);
                         return rc;
                     }
                     d.control = s.control;  // shared with the caller's record
                     d.firstRetrieve = s.firstRetrieve;
                     d.maxRetrieve = s.maxRetrieve;
                     d.useLocale = s.useLocale;
                     d.mask = s.mask;
                     return 0;
                 });
}

ZQ_CONVERTER(V17ToV14ZqMultiSchemaFuncQueryFromList, ZqMultiSchemaFuncQueryFromList,
             ZqMultiSchemaQueryFromList, FromList(s, d, 0))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaFieldFuncList, ZqMultiSchemaFieldFuncList,
             ZqMultiSchemaFieldIdList, Fields(s, d))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaQualifierStruct, ZqMultiSchemaQualifierStruct17,
             ZqMultiSchemaQualifierStruct, Qual(s, d, 0))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct17, ZqMultiSchemaRelOpStruct,
             Operation(s, d, 0))
ZQ_CONVERTER(V17ToV14ZqtoZQMultiSchemaFieldValueOrArithStruct,
             ZqMultiSchemaFieldValueOrArithStruct17, ZqMultiSchemaFieldValueOrArithStruct,
             Operand(s, d, 0))
ZQ_CONVERTER(V17ToV14ZqMultiSchemaSortList, ZqMultiSchemaSortList17, ZqMultiSchemaSortList,
             Sorts(s, d))

// These two take the destination first.
int V17ToV14NestedQuery(ZqMultiSchemaNestedQueryStruct *dst,
                        const ZqMultiSchemaNestedFuncQueryStruct *src) {
    return Guard(dst, src, [&] { return Nested(*src, *dst, 0); });
}

int V17ToV14RecursiveQuery(ZqMultiSchemaRecursiveQueryStruct *dst,
                           const ZqMultiSchemaRecursiveFuncQueryStruct *src) {
    return Guard(dst, src, [&] { return Recursive(*src, *dst, 0); });
}

int CopyZqMultiSchemaQualifierStruct(ZqMultiSchemaQualifierStruct *dst,
                                     const ZqMultiSchemaQualifierStruct *src) {
    return Guard(dst, src, [&] { return CopyQual(*src, *dst, 0); });
}

int CopyZqMultiSchemaRelOpStruct(ZqMultiSchemaRelOpStruct *dst,
                                 const ZqMultiSchemaRelOpStruct *src) {
    return Guard(dst, src, [&] { return CopyRelOp(*src, *dst, 0); });
}

// Source first, as this copy has always taken its arguments.
int CopyZqMultiSchemaFieldValueOrArithStruct(const ZqMultiSchemaFieldValueOrArithStruct *src,
                                             ZqMultiSchemaFieldValueOrArithStruct *dst) {
    return Guard(dst, src, [&] { return CopyOperand(*src, *dst, 0); });
}

int CopyZqMultiSchemaQueryFromList(ZqMultiSchemaQueryFromList *dst,
                                   const ZqMultiSchemaQueryFromList *src) {
    return Guard(dst, src, [&] { return CopyFromList(*src, *dst, 0); });
}

int CopyZqMultiSchemaQueryFromStruct(ZqMultiSchemaQueryFromStruct *dst,
                                     const ZqMultiSchemaQueryFromStruct *src) {
    return Guard(dst, src, [&] { return CopyFrom(*src, *dst, 0); });
}

int CopyZqMultiSchemaRecursiveQueryStruct(ZqMultiSchemaRecursiveQueryStruct *dst,
                                          const ZqMultiSchemaRecursiveQueryStruct *src) {
    return Guard(dst, src, [&] { return CopyRecursive(*src, *dst, 0); });
}

int V14ToV17ZqGetListEntryWithMultiSchemaFieldsIn(
    const ZqGetListEntryWithMultiSchemaFields14In *src,
    ZqGetListEntryWithMultiSchemaFields17In *dst) {
    return Entry(src, dst,
                 [](const ZqGetListEntryWithMultiSchemaFields14In &s,
                    ZqGetListEntryWithMultiSchemaFields17In &d) {
                     int rc = FromListUp(s.queryFromList, d.queryFromList, 0);
                     if (rc == 0) rc = FieldsUp(s.getListFields, d.getListFields);
                     if (rc == 0) rc = QualUp(s.qualifier, d.qualifier, 0);
                     if (rc == 0) rc = SortsUp(s.sortList, d.sortList);
                     if (rc != 0) {
                         Release(Proc(xdr_ZqMultiSchemaFuncQueryFromList), &d.queryFromList);
                         Release(Proc(xdr_ZqMultiSchemaFieldFuncList), &d.getListFields);
                         Release(Proc(xdr_ZqMultiSchemaQualifierStruct17), &d.qualifier);
                         Release(Proc(xdr_ZqMultiSchemaSortList17), &d.sortList);
                         return rc;
                     }
                     d.control = s.control;  // shared with the source
                     d.firstRetrieve = s.firstRetrieve;
                     d.maxRetrieve = s.maxRetrieve;
                     d.useLocale = s.useLocale;
                     d.mask = s.mask;
                     return 0;
                 });
}

ZQ_CONVERTER(V14ToV17ZqMultiSchemaQueryFromList, ZqMultiSchemaQueryFromList,
             ZqMultiSchemaFuncQueryFromList, FromListUp(s, d, 0))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaFieldIdList, ZqMultiSchemaFieldIdList, ZqMultiSchemaFieldFuncList,
             FieldsUp(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaQualifierStruct, ZqMultiSchemaQualifierStruct,
             ZqMultiSchemaQualifierStruct17, QualUp(s, d, 0))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct, ZqMultiSchemaRelOpStruct17,
             OperationUp(s, d, 0))
ZQ_CONVERTER(V14ToV17ZqtoZQMultiSchemaFieldValueOrArithStruct, ZqMultiSchemaFieldValueOrArithStruct,
             ZqMultiSchemaFieldValueOrArithStruct17, OperandUp(s, d, 0))
ZQ_CONVERTER(V14ToV17ZqtoZQMultiSchemaFuncCurrencyPartStruct, ZqMultiSchemaCurrencyPartStruct,
             ZqMultiSchemaFuncCurrencyPartStruct, CurrencyUp(s, d))
ZQ_CONVERTER(V14ToV17ZqMultiSchemaSortList, ZqMultiSchemaSortList, ZqMultiSchemaSortList17,
             SortsUp(s, d))

int V14ToV17NestedQuery(ZqMultiSchemaNestedFuncQueryStruct *dst,
                        const ZqMultiSchemaNestedQueryStruct *src) {
    return Guard(dst, src, [&] { return NestedUp(*src, *dst, 0); });
}

int V14ToV17RecursiveQuery(ZqMultiSchemaRecursiveFuncQueryStruct *dst,
                           const ZqMultiSchemaRecursiveQueryStruct *src) {
    return Guard(dst, src, [&] { return RecursiveUp(*src, *dst, 0); });
}

}  // extern "C"
