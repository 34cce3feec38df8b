// The multi-form query checks (field references, qualifiers and operands, query-from lists,
// recursive queries, sort) and the overlay check.
#include <gtest/gtest.h>

#include "check_fixture.h"

namespace {

ZQMultiSchemaQueryFromStruct Form(const char *name, const char *alias = "") {
    ZQMultiSchemaQueryFromStruct f = {};
    strcpy(f.u.schemaName, name);
    strcpy(f.queryFromAlias, alias);
    return f;
}

ZQMultiSchemaFieldValueOrArithStruct Operand(unsigned int tag) {
    ZQMultiSchemaFieldValueOrArithStruct o = {};
    o.tag = tag;
    return o;
}

ZQMultiSchemaQualifierStruct gField = {ZQ_COND_OP_FROM_FIELD, {}};

// A recursive query over the given forms with fields of the given aliases; it passes when the
// forms hold "F".
struct Recursive {
    ZQMultiSchemaRecursiveQueryStruct q = {};
    std::vector<ZQMultiSchemaQueryFromStruct> forms;
    std::vector<ZQMultiSchemaFieldIdStruct> fields;
    Recursive(std::vector<ZQMultiSchemaQueryFromStruct> f, std::vector<const char *> aliases = {})
        : forms(std::move(f)) {
        for (const char *a : aliases) {
            ZQMultiSchemaFieldIdStruct field = {};
            strcpy(field.queryFromAlias, a);
            field.fieldId = 1;
            fields.push_back(field);
        }
        q.queryFromList = {static_cast<unsigned int>(forms.size()), forms.data()};
        q.getListFields = {static_cast<unsigned int>(fields.size()), fields.data()};
        q.recursionQual = &gField;
    }
    int Check(ZQStatusList *s) { return ValidateZQMultiSchemaRecursiveQueryStruct(&q, s); }
};

int Overlay(unsigned int type, const char *name, const char *form, ZQStatusList *s) {
    ZQOverlaidStruct o = {};
    o.objType = type;
    strcpy(o.name, name);
    strcpy(o.schemaName, form);
    return ValidateZQOverlaidStruct(&o, s);
}

}  // namespace

TEST_F(CheckTest, MultiFormFieldReferencesQualifiersAndOperands) {
    ServerInUtf8();
    Run({
        {"alias too long",
         [](ZQStatusList *s) {
             ZQMultiSchemaFieldIdStruct f = {"", 536870913};
             strcpy(f.queryFromAlias, Latin(150).c_str());
             return ValidateZQMultiSchemaFieldIdStruct(&f, s);
         },
         Added{{103, ""}, {9983, "536870913"}}},
        {"function 6",
         [](ZQStatusList *s) {
             ZQMultiSchemaFieldFuncStruct f = {"a", 7, 6};
             return ValidateZQMultiSchemaFieldFuncStruct(&f, s);
         },
         Added{{9996, "7"}}},
        {"field list: second bad, list returns 2",
         [](ZQStatusList *s) {
             ZQMultiSchemaFieldFuncStruct f[] = {{"a", 7, 0}, {"a", 8, -1}, {"a", 9, 9}};
             ZQMultiSchemaFieldFuncList l = {3, f};
             return ValidateZQMultiSchemaFieldFuncList(&l, s);
         },
         Added{{9996, "8"}}},
        {"field list without array",
         [](ZQStatusList *s) {
             ZQMultiSchemaFieldIdList l = {1, nullptr};
             return ValidateZQMultiSchemaFieldIdList(&l, s);
         },
         Msgs({165})},
        {"none below a not",
         [](ZQStatusList *s) {
             ZQMultiSchemaQualifierStruct none = {}, q = {3, {}};
             q.u.notQual = &none;
             return ValidateZQMultiSchemaQualifierStruct(&q, TRUE, s);
         },
         Msgs({141})},
        {"operation 6",
         [](ZQStatusList *s) {
             ZQMultiSchemaQualifierStruct q = {6, {}};
             return ValidateZQMultiSchemaQualifierStruct(&q, TRUE, s);
         },
         Msgs({142})},
        {"relational op 0",
         [](ZQStatusList *s) {
             ZQMultiSchemaRelOpStruct r = {0, Operand(1), Operand(1)};
             ZQMultiSchemaQualifierStruct q = {4, {}};
             q.u.relOp = &r;
             return ValidateZQMultiSchemaQualifierStruct(&q, TRUE, s);
         },
         Msgs({144})},
        {"tags 52 and 53 are not multi-form operands",
         [](ZQStatusList *s) {
             ZQMultiSchemaRelOpStruct r = {1, Operand(1), Operand(53)};
             return ValidateZQMultiSchemaRelOpStruct(&r, s);
         },
         Msgs({148})},
        {"currency part 4 with a short code",
         [](ZQStatusList *s) {
             ZQMultiSchemaFuncCurrencyPartStruct part = {};
             part.partTag = 4;
             strcpy(part.currencyCode, "EU");
             auto o = Operand(54);
             o.u.currencyField = &part;
             return ValidateZQMultiSchemaFieldValueOrArithStruct(&o, s);
         },
         Msgs({8734})},
        {"currency part missing",
         [](ZQStatusList *s) {
             auto o = Operand(6);
             return ValidateZQMultiSchemaFieldValueOrArithStruct(&o, s);
         },
         Msgs({8733})},
        {"value-set query with an empty form list",
         [](ZQStatusList *s) {
             ZQMultiSchemaValueSetFuncQueryStruct v = {};
             auto o = Operand(7);
             o.u.valueSetQuery = &v;
             return ValidateZQMultiSchemaFieldValueOrArithStruct(&o, s);
         },
         Msgs({9985})},
        {"status history 0",
         [](ZQStatusList *s) {
             auto o = Operand(4);
             return ValidateZQMultiSchemaFieldValueOrArithStruct(&o, s);
         },
         Msgs({170})},
        {"arithmetic operation 0",
         [](ZQStatusList *s) {
             ZQMultiSchemaArithOpStruct a = {0, Operand(1), Operand(1)};
             return ValidateZQMultiSchemaArithOpStruct(&a, s);
         },
         Msgs({146})},
    });
    ZQMultiSchemaArithOpStruct a = {6, Operand(200), Operand(1)};
    EXPECT_EQ(ValidateZQMultiSchemaArithOpStruct(&a, &status), 0);
    EXPECT_EQ(a.operandLeft.tag, 1u) << "a unary minus comes back with left tag 1";
}

TEST_F(CheckTest, QueryFromListsAndRecursiveQueries) {
    Run({
        {"empty list",
         [](ZQStatusList *s) { return ValidateZQMultiSchemaQueryFromList(nullptr, s); },
         Msgs({9985})},
        {"join qualifier on the first form",
         [](ZQStatusList *s) {
             ZQMultiSchemaQueryFromStruct f[] = {Form("A"), Form("B")};
             f[0].joinQual = &gField;
             ZQMultiSchemaQueryFromList l = {2, f};
             return ValidateZQMultiSchemaQueryFromList(&l, s);
         },
         Msgs({9993})},
        {"join qualifier on the second form",
         [](ZQStatusList *s) {
             ZQMultiSchemaQueryFromStruct f[] = {Form("A"), Form("B")};
             f[1].joinQual = &gField;
             ZQMultiSchemaQueryFromList l = {2, f};
             return ValidateZQMultiSchemaQueryFromList(&l, s);
         },
         {}},
        {"nested query",
         [](ZQStatusList *s) {
             ZQMultiSchemaQueryFromStruct f = Form("A");
             f.type = 1;
             return ValidateZQMultiSchemaQueryFromStruct(&f, s);
         },
         Msgs({9982})},
        {"join type 3",
         [](ZQStatusList *s) {
             ZQMultiSchemaQueryFromStruct f = Form("A");
             f.joinType = 3;
             return ValidateZQMultiSchemaQueryFromStruct(&f, s);
         },
         Msgs({9981})},
        {"form without name",
         [](ZQStatusList *s) {
             ZQMultiSchemaQueryFromStruct f = Form("");
             return ValidateZQMultiSchemaQueryFromStruct(&f, s);
         },
         Msgs({102})},
        {"recursive without record",
         [](ZQStatusList *s) { return ValidateZQMultiSchemaRecursiveQueryStruct(nullptr, s); },
         Msgs({9988})},
        {"recursive without recursion qualifier",
         [](ZQStatusList *s) {
             Recursive r({Form("F")});
             r.q.recursionQual = nullptr;
             return r.Check(s);
         },
         Msgs({9975})},
        {"recursive over a nested query",
         [](ZQStatusList *s) {
             Recursive r({Form("F"), Form("G")});
             r.forms[1].type = 1;
             return r.Check(s);
         },
         Msgs({9976})},
        {"recursive alias naming no form",
         [](ZQStatusList *s) {
             Recursive r({Form("F"), Form("G", "g")});
             strcpy(r.q.recursiveSchemaAlias, "H");
             return r.Check(s);
         },
         Msgs({9980})},
        {"recursive alias naming a form's alias",
         [](ZQStatusList *s) {
             Recursive r({Form("F"), Form("G", "g")});
             strcpy(r.q.recursiveSchemaAlias, "g");
             return r.Check(s);
         },
         {}},
        {"empty alias over two forms",
         [](ZQStatusList *s) {
             Recursive r({Form("F"), Form("G")});
             return r.Check(s);
         },
         Msgs({9980})},
        {"fields of two aliases",
         [](ZQStatusList *s) {
             Recursive r({Form("F")}, {"a", "a", "b"});
             return r.Check(s);
         },
         Msgs({9979})},
        {"recursive query as a query-from item needs an alias",
         [](ZQStatusList *s) {
             static Recursive r({Form("F")});
             ZQMultiSchemaQueryFromStruct f = {};
             f.type = 2;
             f.u.recursiveQuery = &r.q;
             return ValidateZQMultiSchemaQueryFromStruct(&f, s);
         },
         Msgs({102})},
    });
}

TEST_F(CheckTest, RecursiveAliasIsFilledFromTheOnlyForm) {
    Recursive plain({Form("F")});
    EXPECT_EQ(plain.Check(&status), 0);
    EXPECT_STREQ(plain.q.recursiveSchemaAlias, "F");
    Recursive aliased({Form("F", "f1")});
    EXPECT_EQ(aliased.Check(&status), 0);
    EXPECT_STREQ(aliased.q.recursiveSchemaAlias, "f1");
}

TEST_F(CheckTest, MultiFormSortAndOverlays) {
    Run({
        {"sort order 3",
         [](ZQStatusList *s) {
             ZQMultiSchemaSortStruct items[] = {{{"a", 1}, 1}, {{"a", 2}, 3}};
             ZQMultiSchemaSortList l = {2, items};
             return ValidateZQMultiSchemaSortList(&l, s);
         },
         Msgs({153, 152})},
        {"negative count is empty",
         [](ZQStatusList *s) {
             ZQMultiSchemaSortList l = {-3, nullptr};
             return ValidateZQMultiSchemaSortList(&l, s);
         },
         {}},
        {"sort without array",
         [](ZQStatusList *s) {
             ZQMultiSchemaSortList l = {1, nullptr};
             return ValidateZQMultiSchemaSortList(&l, s);
         },
         Msgs({165})},
        {"form named with __o", [](ZQStatusList *s) { return Overlay(1, "Help__o", "", s); },
         Msgs({8858})},
        {"view with empty name", [](ZQStatusList *s) { return Overlay(14, "", "Form", s); }, {}},
        {"view named with __o", [](ZQStatusList *s) { return Overlay(14, "v__o", "Form", s); }, {}},
        {"view without form", [](ZQStatusList *s) { return Overlay(15, "f", "", s); }, Msgs({102})},
        {"filter without name", [](ZQStatusList *s) { return Overlay(5, "", "", s); }, Msgs({102})},
        {"type 2", [](ZQStatusList *s) { return Overlay(2, "x", "", s); }, Msgs({8857})},
    });
}
