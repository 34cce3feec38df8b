// Queries held inside queries, nested as deep as a caller may build them, for the tests of the
// walks that must not recurse once per query: subqueries of plain operands, value-set queries of
// multi-form operands, and the nested and recursive queries of query-from items. Every level is
// one the argument check accepts where it takes that kind at all.
#ifndef ZQ_TESTS_RECORDS_DEEP_QUERIES_H
#define ZQ_TESTS_RECORDS_DEEP_QUERIES_H

#include <string.h>

#include <type_traits>
#include <utility>

#include "deep_chain.h"

namespace zqtest {

template <typename T>
T *NewRecord() {
    return static_cast<T *>(ZqRecordCalloc(1, sizeof(T)));
}

// A relational term comparing field 1 with an operand that the caller fills; *other is where.
template <typename Q, typename RelOp>
Q *FieldTerm(decltype(RelOp::operandRight) **other) {
    auto *rel = NewRecord<RelOp>();
    rel->operation = 1;
    rel->operandLeft.tag = ZQ_FIELD;
    *other = &rel->operandRight;
    Q *term = NewNode<Q>(ZQ_COND_OP_REL_OP);
    term->u.relOp = rel;
    return term;
}

// Subqueries `levels` deep: each level a term comparing a field with a subquery (every other
// one inside a sum) whose qualifier is the next level; the innermost qualifier a field node.
inline ZQQualifierStruct *NestedSubqueries(unsigned levels) {
    ZQQualifierStruct *inner = NewNode<ZQQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
    for (unsigned i = 0; i < levels; ++i) {
        ZQFieldValueOrArithStruct *slot;
        ZQQualifierStruct *term = FieldTerm<ZQQualifierStruct, ZQRelOpStruct>(&slot);
        if (i % 2 != 0) {
            auto *sum = NewNode<ZQArithOpStruct>(1);
            AsValue(&sum->operandLeft).dataType = ZQ_DATA_TYPE_INTEGER;
            zq::records::SetArith(slot, sum);
            slot = &sum->operandRight;
        }
        auto *query = NewRecord<ZQQueryValueStruct>();
        strcpy(query->schema, "Other");
        strcpy(query->server, "host");
        query->qualifier = inner;
        query->valueField = 1;
        query->multiMatchCode = 1;
        slot->tag = ZQ_QUERY;
        slot->u.queryValue = query;
        inner = term;
    }
    return inner;
}

// A query-from item naming a form.
template <typename Item>
void FormItem(Item *item, const char *form) {
    item->type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    strcpy(item->u.schemaName, form);
}

// A query-from list of n zero-filled items.
template <typename List>
void Items(List *list, unsigned n) {
    list->numItems = n;
    list->listPtr = static_cast<decltype(list->listPtr)>(ZqRecordCalloc(n, sizeof *list->listPtr));
}

// A term comparing a field with a value-set query of form A (and, with a second item, more).
inline ZQMultiSchemaQualifierStruct *ValueSetTerm(ZQMultiSchemaValueSetFuncQueryStruct **query,
                                                  unsigned items) {
    ZQMultiSchemaFieldValueOrArithStruct *slot;
    auto *term = FieldTerm<ZQMultiSchemaQualifierStruct, ZQMultiSchemaRelOpStruct>(&slot);
    *query = NewRecord<ZQMultiSchemaValueSetFuncQueryStruct>();
    (*query)->fieldId.fieldId = 1;
    Items(&(*query)->queryFromList, items);
    FormItem(&(*query)->queryFromList.listPtr[0], "A");
    slot->tag = ZQ_VALUE_SET_QUERY;
    slot->u.valueSetQuery = *query;
    return term;
}

// Value-set queries `levels` deep, each the next level's qualifier; with joins, every level holds
// the next one through a second form instead: in turn the join condition of form B, and the
// start condition of a recursive query over form A.
inline ZQMultiSchemaQualifierStruct *NestedValueSetQueries(unsigned levels, bool joins) {
    auto *inner = NewNode<ZQMultiSchemaQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
    for (unsigned i = 0; i < levels; ++i) {
        ZQMultiSchemaValueSetFuncQueryStruct *query;
        ZQMultiSchemaQualifierStruct *term = ValueSetTerm(&query, joins ? 2 : 1);
        if (!joins) {
            query->qualifier = inner;
        } else if (i % 2 == 0) {
            FormItem(&query->queryFromList.listPtr[1], "B");
            query->queryFromList.listPtr[1].joinQual = inner;
        } else {
            ZQMultiSchemaFuncQueryFromStruct &item = query->queryFromList.listPtr[1];
            item.type = ZQ_MULTI_SCHEMA_RECURSIVE_QUERY;
            strcpy(item.queryFromAlias, "R");
            auto *recursive = NewRecord<ZQMultiSchemaRecursiveFuncQueryStruct>();
            Items(&recursive->queryFromList, 1);
            FormItem(&recursive->queryFromList.listPtr[0], "A");
            recursive->startQual = inner;
            recursive->recursionQual = NewNode<ZQMultiSchemaQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
            // (A copy gives a missing having condition an empty one.)
            recursive->having = NewNode<ZQMultiSchemaFuncQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
            item.u.recursiveQuery = recursive;
        }
        inner = term;
    }
    return inner;
}

// A list of one query-from item holding queries `levels` deep, nested and recursive in turn, each
// with a field list, a condition and (Func) a grouping and a having condition, holding the next
// level as its one query-from item. List is the plain or the Func query-from list.
template <typename List>
List *NestedQueryFroms(unsigned levels) {
    using Item = std::remove_pointer_t<decltype(List::listPtr)>;
    using Nested = std::remove_pointer_t<decltype(std::declval<Item>().u.nestedQuery)>;
    using Recursive = std::remove_pointer_t<decltype(std::declval<Item>().u.recursiveQuery)>;
    auto parts = [](auto *query) {
        auto oneField = [](auto *fields) {
            Items(fields, 1);
            fields->listPtr[0].fieldId = 1;
        };
        if constexpr (requires { query->having; }) {
            oneField(&query->getListFuncs);
            Items(&query->groupBy, 1);
            query->having = NewNode<ZQMultiSchemaFuncQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
        } else {
            oneField(&query->getListFields);
        }
    };
    auto *list = NewRecord<List>();
    Items(list, 1);
    FormItem(&list->listPtr[0], "A");
    for (unsigned i = 0; i < levels; ++i) {
        auto *outer = NewRecord<List>();
        Items(outer, 1);
        Item &item = outer->listPtr[0];
        strcpy(item.queryFromAlias, "Q");
        if (i % 2 == 0) {
            auto *nested = NewRecord<Nested>();
            nested->queryFromList = *list;
            parts(nested);
            nested->qualifier = NewNode<ZQMultiSchemaQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
            item.type = ZQ_MULTI_SCHEMA_NESTED_QUERY;
            item.u.nestedQuery = nested;
        } else {
            auto *recursive = NewRecord<Recursive>();
            strcpy(recursive->recursiveSchemaAlias, "A");
            recursive->queryFromList = *list;
            parts(recursive);
            recursive->recursionQual = NewNode<ZQMultiSchemaQualifierStruct>(ZQ_COND_OP_FROM_FIELD);
            item.type = ZQ_MULTI_SCHEMA_RECURSIVE_QUERY;
            item.u.recursiveQuery = recursive;
        }
        ZqRecordFree(list);
        list = outer;
    }
    return list;
}

}  // namespace zqtest

#endif
