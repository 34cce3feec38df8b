// The parse context the query tests share: a form with text, integer, selection (Status),
// status-history, currency, time, date and time-of-day fields, and the dump of a qualifier tree
// that the tables of expected trees are written in.
#ifndef ZQ_TESTS_QUERY_FIXTURE_H
#define ZQ_TESTS_QUERY_FIXTURE_H

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "query/query.h"

namespace qtest {

// One field of a test form. items holds the name and number of each choice of a selection field
// and stays empty for the others. The texts are borrowed and must outlive the spec, as string
// literals do.
struct FieldSpec {
    ZQInternalId id;
    unsigned dataType;
    const char *label;
    std::vector<std::pair<const char *, unsigned long>> items;
};

// The expected trees and errors are written against these ids, labels and choices, so changing one
// changes them. The choices skip number 2 on purpose of no table row: "Fixed" dumps as E3, its
// number, and not as its index 2. The label a'b has to be written with a doubled quote in a
// qualification.
inline const std::vector<FieldSpec> &FormFields() {
    static const std::vector<FieldSpec> fields = {
        {100, ZQ_DATA_TYPE_CHAR, "A", {}},
        {103, ZQ_DATA_TYPE_INTEGER, "B", {}},
        {101, ZQ_DATA_TYPE_CHAR, "Short Description", {}},
        {102, ZQ_DATA_TYPE_CHAR, "a'b", {}},
        {7, ZQ_DATA_TYPE_ENUM, "Status", {{"New", 0}, {"Assigned", 1}, {"Fixed", 3}}},
        {15, ZQ_DATA_TYPE_CHAR, "Status-History", {}},
        {8, ZQ_DATA_TYPE_CURRENCY, "Price", {}},
        {3, ZQ_DATA_TYPE_TIME, "Create Date", {}},
        {200, ZQ_DATA_TYPE_DATE, "Due", {}},
        {201, ZQ_DATA_TYPE_TIME_OF_DAY, "Start", {}},
        {202, ZQ_DATA_TYPE_CHAR, "ORDER", {}},
    };
    return fields;
}

// A field list built from specs, released with FreeUIFieldStructList.
inline void BuildFieldList(const std::vector<FieldSpec> &specs, UIFieldStructList *list) {
    list->numItems = static_cast<unsigned>(specs.size());
    // Zeroed memory leaves every member that is not set below at zero, and a field without items
    // with an empty choice list.
    list->fieldList = static_cast<UIFieldStruct *>(calloc(specs.size(), sizeof(UIFieldStruct)));
    for (size_t i = 0; i < specs.size(); ++i) {
        UIFieldStruct &f = list->fieldList[i];
        f.id = specs[i].id;
        f.dataType = specs[i].dataType;
        // The label has to fit into curVUILabel together with its terminator, as strcpy does not
        // check.
        strcpy(f.curVUILabel, specs[i].label);
        // tail is the address of the link to fill next, first the head and then each node's next.
        // This keeps the choices in the order of the spec, and the zeroed next of the last node
        // ends the list.
        MultiDefaultNode **tail = &f.multiDefaults;
        for (const auto &item : specs[i].items) {
            auto *n = static_cast<MultiDefaultNode *>(calloc(1, sizeof(MultiDefaultNode)));
            // The node gets a heap copy of its own, because the spec's text is a literal that
            // could not be freed.
            n->defaultVal = strdup(item.first);
            n->defaultId = item.second;
            *tail = n;
            tail = &n->next;
        }
    }
}

std::string Dump(const ZQFieldValueOrArithStruct &o);

// The prefix or suffix tells the type, so an integer 3, a real 3r and a selection E3 never look
// alike in a table. Quotes inside a text are not escaped: x"y is shown as "x"y".
inline std::string DumpValue(const ZQValueStruct &v) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_NULL:
            return "NULL";
        case ZQ_DATA_TYPE_KEYWORD:
            return "$" + std::to_string(v.u.keyNum);
        case ZQ_DATA_TYPE_INTEGER:
            return std::to_string(v.u.intVal);
        case ZQ_DATA_TYPE_REAL: {
            char b[64];
            // %g keeps six significant digits, so large reals appear rounded: 2147483648 becomes
            // 2.14748e+09r.
            snprintf(b, sizeof b, "%gr", v.u.realVal);
            return b;
        }
        case ZQ_DATA_TYPE_CHAR:
            return std::string("\"") + v.u.charVal + "\"";
        case ZQ_DATA_TYPE_ENUM:
            return "E" + std::to_string(v.u.enumVal);
        case ZQ_DATA_TYPE_TIME:
            return "T" + std::to_string(v.u.timeVal);
        case ZQ_DATA_TYPE_DATE:
            return "D" + std::to_string(v.u.dateVal);
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            return "TOD" + std::to_string(v.u.timeOfDayVal);
        default:
            // An unexpected type is shown with its number, so the comparison fails with a readable
            // message.
            return "?" + std::to_string(v.dataType);
    }
}

// Recurses once per level of the operand, which suits the short table texts but not very long
// sums.
inline std::string Dump(const ZQFieldValueOrArithStruct &o) {
    // Indexed by the operation code, so the order of the names has to follow the codes from 1 to
    // 6; slot 0 stands for no valid operation.
    static const char *const kArith[] = {"?", "add", "sub", "mul", "div", "mod", "neg"};
    switch (o.tag) {
        case 0:
            return "_";
        case ZQ_FIELD:
            return "F" + std::to_string(o.u.fieldId);
        case ZQ_VALUE:
            return DumpValue(o.u.value);
        case ZQ_ARITHMETIC: {
            const ZQArithOpStruct *a = o.u.arithOp;
            std::string name = a->operation <= 6 ? kArith[a->operation] : "?";
            // A negation has only its right operand, so the left one is not shown: -5 gives
            // neg(5).
            if (a->operation == ZQ_ARITH_OP_NEGATE) return name + "(" + Dump(a->operandRight) + ")";
            return name + "(" + Dump(a->operandLeft) + "," + Dump(a->operandRight) + ")";
        }
        case ZQ_STAT_HISTORY:
            return "H(" + std::to_string(o.u.statHistory.enumVal) + "," +
                   std::to_string(o.u.statHistory.userOrTime) + ")";
        case ZQ_CURRENCY_FLD: {
            const ZQCurrencyPartStruct *c = o.u.currencyField;
            std::string s = "C(" + std::to_string(c->fieldId) + "," + std::to_string(c->partTag);
            // The code is added only when there is one, which separates C(8,1) from C(8,4,EUR).
            if (c->currencyCode[0]) s += std::string(",") + c->currencyCode;
            return s + ")";
        }
        default:
            return "?tag" + std::to_string(o.tag);
    }
}

// Walks the tree from the top and hands both sides of a comparison to the operand overload. A null
// pointer gives "null" while an empty qualifier gives "EMPTY", so the missing operand in "'A' = 1
// AND" can be told from an absent node.
inline std::string Dump(const ZQQualifierStruct *q) {
    // Indexed by the code of the comparison, so the names must stay in the order of the codes 1 to
    // 7.
    static const char *const kRel[] = {"?", "=", ">", ">=", "<", "<=", "!=", "LIKE"};
    if (q == nullptr) return "null";
    switch (q->operation) {
        case ZQ_COND_OP_NONE:
            return "EMPTY";
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            return std::string(q->operation == ZQ_COND_OP_AND ? "AND(" : "OR(") +
                   Dump(q->u.andor.operandLeft) + "," + Dump(q->u.andor.operandRight) + ")";
        case ZQ_COND_OP_NOT:
            return "NOT(" + Dump(q->u.notQual) + ")";
        case ZQ_COND_OP_REL_OP: {
            const ZQRelOpStruct *r = q->u.relOp;
            std::string op = r->operation <= 7 ? kRel[r->operation] : "?";
            return op + "(" + Dump(r->operandLeft) + "," + Dump(r->operandRight) + ")";
        }
        default:
            return "?op" + std::to_string(q->operation);
    }
}

}  // namespace qtest

#endif
