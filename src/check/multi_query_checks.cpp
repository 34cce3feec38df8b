// Checks of the multi-form query (forms joined, nested or recursive, its field references,
// qualifier, operands and sort list) and of the object named for an overlay. The plain form and
// the form whose fields may carry aggregate functions share one template each. Relies on the
// name, value and value-list checks; fills in a recursive query's missing alias.
#include <stdio.h>
#include <string.h>

#include "check/check_steps.h"
#include "text/codeset.h"

using namespace zqcheck;

namespace {

int FuncId(const ZQMultiSchemaFieldIdStruct &, ZQStatusList *) {
    return 0;
}
int FuncId(const ZQMultiSchemaFieldFuncStruct &ref, ZQStatusList *status) {
    return ref.funcId < 0 || ref.funcId > 5
               ? FailId(status, ZQ_ERROR_BAD_FIELD_FUNCTION, ref.fieldId)
               : 0;
}

// A field reference: an alias the name check accepts (empty allowed), then its function.
template <class Ref>
int FieldRef(Ref *ref, ZQStatusList *status) {
    if (ref == nullptr) return 0;
    if (NameField(ref->queryFromAlias, TRUE, status) != 0)
        return FailId(status, ZQ_ERROR_BAD_FIELD_ALIAS, ref->fieldId);
    return FuncId(*ref, status);
}

template <class List>
int FieldRefList(List *list, ZQStatusList *status) {
    if (list == nullptr || list->numItems == 0) return 0;
    if (list->listPtr == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < list->numItems; ++i)
        if (FieldRef(&list->listPtr[i], status) != 0) return ZQ_RETURN_ERROR;
    return 0;
}

int Recursive(ZQMultiSchemaRecursiveQueryStruct *q, ZQStatusList *status) {
    return ValidateZQMultiSchemaRecursiveQueryStruct(q, status);
}
int Recursive(ZQMultiSchemaRecursiveFuncQueryStruct *q, ZQStatusList *status) {
    return ValidateZQMultiSchemaRecursiveFuncQueryStruct(q, status);
}

template <class Item>
int QueryFrom(Item *item, ZQStatusList *status) {
    if (item == nullptr) return 0;
    switch (item->type) {
        case ZQ_MULTI_SCHEMA_SCHEMA_NAME:
            if (int rc = NameField(item->u.schemaName, FALSE, status)) return rc;
            if (int rc = NameField(item->queryFromAlias, TRUE, status)) return rc;
            break;
        case ZQ_MULTI_SCHEMA_RECURSIVE_QUERY:
            if (int rc = Recursive(item->u.recursiveQuery, status)) return rc;
            if (int rc = NameField(item->queryFromAlias, FALSE, status)) return rc;
            break;
        default:  // nested queries are not taken
            return Fail(status, ZQ_ERROR_BAD_QUERY_FROM_TYPE);
    }
    if (item->joinType > 2) return Fail(status, ZQ_ERROR_BAD_JOIN_TYPE);
    return ValidateZQMultiSchemaQualifierStruct(item->joinQual, TRUE, status);
}

template <class List>
int QueryFromList(List *list, ZQStatusList *status) {
    if (list == nullptr || list->numItems == 0) return Fail(status, ZQ_ERROR_EMPTY_QUERY_FROM);
    if (list->listPtr == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    // The first form of a join takes no join qualifier.
    if (list->listPtr[0].joinQual != nullptr) return Fail(status, ZQ_ERROR_FIRST_JOINED);
    for (unsigned int i = 0; i < list->numItems; ++i)
        if (int rc = QueryFrom(&list->listPtr[i], status)) return rc;
    return 0;
}

ZQMultiSchemaFieldIdList &Fields(ZQMultiSchemaRecursiveQueryStruct &q) {
    return q.getListFields;
}
ZQMultiSchemaFieldFuncList &Fields(ZQMultiSchemaRecursiveFuncQueryStruct &q) {
    return q.getListFuncs;
}

// Two names compared within their fields, terminated or not.
bool Same(const ZQNameType &a, const ZQNameType &b) {
    return strncmp(a, b, sizeof a) == 0;
}

template <class Query>
int RecursiveQuery(Query *q, ZQStatusList *status) {
    QueryLevel level;
    if (int rc = level.TooDeep(status)) return rc;
    if (q == nullptr) return Fail(status, ZQ_ERROR_NO_RECURSIVE_QUERY);
    if (q->recursionQual == nullptr) return Fail(status, ZQ_ERROR_NO_RECURSION_QUALIFIER);
    auto &from = q->queryFromList;
    unsigned int forms = from.listPtr ? from.numItems : 0;
    for (unsigned int i = 0; i < forms; ++i)
        if (from.listPtr[i].type != ZQ_MULTI_SCHEMA_SCHEMA_NAME)
            return Fail(status, ZQ_ERROR_RECURSIVE_NOT_FORM);
    bool found = false;
    if (q->recursiveSchemaAlias[0] == '\0') {
        if (forms == 1) {
            auto &only = from.listPtr[0];
            const char *name = only.queryFromAlias[0] ? only.queryFromAlias : only.u.schemaName;
            snprintf(q->recursiveSchemaAlias, sizeof q->recursiveSchemaAlias, "%.*s",
                     static_cast<int>(sizeof only.queryFromAlias - 1), name);
            found = true;
        }
    } else {
        for (unsigned int i = 0; i < forms && !found; ++i)
            found = Same(q->recursiveSchemaAlias, from.listPtr[i].u.schemaName) ||
                    Same(q->recursiveSchemaAlias, from.listPtr[i].queryFromAlias);
    }
    if (!found) return Fail(status, ZQ_ERROR_NO_RECURSIVE_FORM);
    auto &fields = Fields(*q);
    if (fields.listPtr != nullptr)
        for (unsigned int i = 1; i < fields.numItems; ++i)
            if (!Same(fields.listPtr[i].queryFromAlias, fields.listPtr[0].queryFromAlias))
                return Fail(status, ZQ_ERROR_MIXED_ALIASES);
    if (int rc = NameField(q->recursiveSchemaAlias, FALSE, status)) return rc;
    if (int rc = QueryFromList(&from, status)) return rc;
    if (int rc = FieldRefList(&fields, status)) return rc;
    if (int rc = ValidateZQMultiSchemaQualifierStruct(q->startQual, TRUE, status)) return rc;
    return ValidateZQMultiSchemaQualifierStruct(q->recursionQual, TRUE, status);
}

// Whether text holds "__o" starting at a character boundary of the native code set.
bool HoldsOverlayMark(const char *text) {
    size_t len = strlen(text);
    for (size_t i = 0; i < len;) {
        if (strncmp(text + i, "__o", 3) == 0) return true;
        int step = mb_mblen(text + i, len - i);
        i += step > 0 ? static_cast<size_t>(step) : 1;
    }
    return false;
}

// The operand tags only the multi-form has; -1 for a tag it does not know either.
auto MultiOperandTags(ZQStatusList *status) {
    return [status](ZQMultiSchemaFieldValueOrArithStruct &o) {
        if (o.tag != ZQ_VALUE_SET_QUERY) return -1;
        return ValidateZQMultiSchemaValueSetQueryStruct(o.u.valueSetQuery, status);
    };
}

}  // namespace

extern "C" {

int ValidateZQMultiSchemaFieldIdStruct(ZQMultiSchemaFieldIdStruct *value, ZQStatusList *status) {
    return FieldRef(value, status);
}

int ValidateZQMultiSchemaFieldFuncStruct(ZQMultiSchemaFieldFuncStruct *value,
                                         ZQStatusList *status) {
    return FieldRef(value, status);
}

int ValidateZQMultiSchemaFieldIdList(ZQMultiSchemaFieldIdList *value, ZQStatusList *status) {
    return FieldRefList(value, status);
}

int ValidateZQMultiSchemaFieldFuncList(ZQMultiSchemaFieldFuncList *value, ZQStatusList *status) {
    return FieldRefList(value, status);
}

int ValidateZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *value, ZQBoolean topLevel,
                                         ZQStatusList *status) {
    return QualifierCheck(value, topLevel, status, ValidateZQMultiSchemaRelOpStruct);
}

int ValidateZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *value, ZQStatusList *status) {
    return RelOpCheck(value, status, ValidateZQMultiSchemaFieldValueOrArithStruct);
}

int ValidateZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *value, ZQStatusList *status) {
    return ArithOpCheck(value, status, MultiOperandTags(status));
}

int ValidateZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *value,
                                                 ZQStatusList *status) {
    return OperandCheck(value, status, ValidateZQMultiSchemaArithOpStruct,
                        MultiOperandTags(status));
}

int ValidateZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *value,
                                             ZQStatusList *status) {
    QueryLevel level;
    if (int rc = level.TooDeep(status)) return rc;
    if (value == nullptr) return 0;
    if (int rc = QueryFromList(&value->queryFromList, status)) return rc;
    if (int rc = FieldRef(&value->fieldId, status)) return rc;
    return ValidateZQMultiSchemaQualifierStruct(value->qualifier, TRUE, status);
}

int ValidateZQMultiSchemaQueryFromList(ZQMultiSchemaQueryFromList *value, ZQStatusList *status) {
    return QueryFromList(value, status);
}

int ValidateZQMultiSchemaFuncQueryFromList(ZQMultiSchemaFuncQueryFromList *value,
                                           ZQStatusList *status) {
    return QueryFromList(value, status);
}

int ValidateZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *value,
                                         ZQStatusList *status) {
    return QueryFrom(value, status);
}

int ValidateZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *value,
                                             ZQStatusList *status) {
    return QueryFrom(value, status);
}

int ValidateZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *, ZQStatusList *) {
    return 0;
}

int ValidateZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *value,
                                              ZQStatusList *status) {
    return RecursiveQuery(value, status);
}

int ValidateZQMultiSchemaRecursiveFuncQueryStruct(ZQMultiSchemaRecursiveFuncQueryStruct *value,
                                                  ZQStatusList *status) {
    return RecursiveQuery(value, status);
}

int ValidateZQMultiSchemaSortList(ZQMultiSchemaSortList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems <= 0) return 0;
    if (value->listPtr == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (int32_t i = 0; i < value->numItems; ++i) {
        ZQMultiSchemaSortStruct &item = value->listPtr[i];
        if (item.sortOrder != 1 && item.sortOrder != 2) {
            Fail(status, ZQ_ERROR_BAD_SORT_ORDER);
            return Fail(status, ZQ_ERROR_BAD_SORT_LIST);
        }
        if (int rc = FieldRef(&item.fieldId, status)) return rc;
    }
    return 0;
}

int ValidateZQOverlaidStruct(ZQOverlaidStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_OVERLAY_TYPE);
    switch (value->objType) {
        case 1:
        case 5:
        case 6:
        case 8:
        case 9:
        case 12:
        case 17:
        case 20:
            if (int rc = NameField(value->name, FALSE, status)) return rc;
            return HoldsOverlayMark(value->name) ? Fail(status, ZQ_ERROR_BAD_OVERLAY_NAME) : 0;
        case 14:
        case 15:  // a view or another object of a form
            if (int rc = NameField(value->name, TRUE, status)) return rc;
            return NameField(value->schemaName, FALSE, status);
        default:
            return Fail(status, ZQ_ERROR_BAD_OVERLAY_TYPE);
    }
}

}  // extern "C"
