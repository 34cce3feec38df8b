// The checks of values, lists, qualifiers with their operands and the parts of a form
// definition: one table per family, each row one broken member and the messages it leaves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <zq/release.h>

#include "check_fixture.h"

namespace {

// Builds a value from an empty initializer with just its type set. Rows fill in the one union
// member they test; the null pointer test relies on the others reading as null.
ZQValueStruct Value(unsigned int type) {
    ZQValueStruct v = {};
    v.dataType = type;
    return v;
}

// Works like Value for operands: the tag alone is set, so a row that adds nothing tests an operand
// whose record or list is absent. Returning by value lets it sit inside the braces of a larger
// record.
ZQFieldValueOrArithStruct Operand(unsigned int tag) {
    ZQFieldValueOrArithStruct o = {};
    o.tag = tag;
    return o;
}

}  // namespace

// Each row gives a name, a lambda that builds its input and runs one check, and the messages
// expected in the status list, where empty braces mean none. Limits are tested in pairs on either
// side: keyword 53 passes and 54 gives 197, a name of 255 bytes passes and one of 256 gives 109.
TEST_F(CheckTest, ValuesAndValueLists) {
    Run({
        {"integer",
         [](ZQStatusList *s) {
             auto v = Value(2);
             return ValidateZQValueStruct(&v, s);
         },
         {}},
        {"type 44",
         [](ZQStatusList *s) {
             // Type 43 is accepted in the null pointer test further down, so 44 is the first
             // number past the end of the range.
             auto v = Value(44);
             return ValidateZQValueStruct(&v, s);
         },
         Msgs({110})},
        {"keyword 53",
         [](ZQStatusList *s) {
             auto v = Value(1);
             // The keyword number sits in the union and is read because the type is 1; 53 is the
             // highest that passes.
             v.u.keyNum = 53;
             return ValidateZQValueStruct(&v, s);
         },
         {}},
        {"keyword 54",
         [](ZQStatusList *s) {
             auto v = Value(1);
             v.u.keyNum = 54;
             return ValidateZQValueStruct(&v, s);
         },
         Msgs({197})},
        {"attachment named 255 bytes",
         [](ZQStatusList *s) {
             ZQAttachStruct a = {};
             // The string from Repeat is a temporary that ends with this statement, while the
             // check reads the name later, so the text has to go through Keep first.
             a.name = Keep(Repeat(255));
             auto v = Value(11);
             v.u.attachVal = &a;
             return ValidateZQValueStruct(&v, s);
         },
         {}},
        {"attachment named 256 bytes",
         [](ZQStatusList *s) {
             ZQAttachStruct a = {};
             a.name = Keep(Repeat(256));
             auto v = Value(11);
             v.u.attachVal = &a;
             return ValidateZQValueStruct(&v, s);
         },
         Msgs({109})},
        {"attachment without name",
         [](ZQStatusList *s) {
             // The record is there but its name is null, which is an error with 102. A null
             // attachment pointer is a different case: there the value turns into a null value and
             // passes.
             ZQAttachStruct a = {};
             auto v = Value(11);
             v.u.attachVal = &a;
             return ValidateZQValueStruct(&v, s);
         },
         Msgs({102})},
        {"empty value list", [](ZQStatusList *s) { return ValidateZQValueList(nullptr, s); },
         Msgs({203})},
        {"value list, second bad",
         [](ZQStatusList *s) {
             // Two values are out of range, 50 and 60, but one 110 is expected: the list check
             // stops at the first bad value.
             ZQValueStruct vs[] = {Value(2), Value(50), Value(60)};
             ZQValueList l = {3, vs};
             return ValidateZQValueList(&l, s);
         },
         Msgs({110})},
        {"value list without array",
         [](ZQStatusList *s) {
             // A count of 2 without an array contradicts itself and gives 165, whereas a missing
             // list counts as empty and gives 203.
             ZQValueList l = {2, nullptr};
             return ValidateZQValueList(&l, s);
         },
         Msgs({165})},
        {"field values, bad value",
         [](ZQStatusList *s) {
             // The value check adds 110 first and the list check then adds its own 124, so the
             // messages run from the detail to its context. The first pair is valid and adds
             // nothing.
             ZQFieldValueStruct f[] = {{1, Value(2)}, {2, Value(99)}};
             ZQFieldValueList l = {2, f};
             return ValidateZQFieldValueList(&l, FALSE, s);
         },
         Msgs({110, 124})},
        {"field values empty",
         [](ZQStatusList *s) { return ValidateZQFieldValueList(nullptr, FALSE, s); }, Msgs({104})},
        {"field values empty, nullOK",
         [](ZQStatusList *s) { return ValidateZQFieldValueList(nullptr, TRUE, s); },
         {}},
    });
}

// The check also writes to its argument, which a table of messages can't show, so these cases call
// it directly and look at the struct afterwards.
TEST_F(CheckTest, NullPointerValuesBecomeNullValues) {
    // Value leaves the union empty, so for each of these types the pointer reads as null. The
    // check then succeeds and sets the type to 0 instead of reporting an error.
    for (unsigned int type : {4u, 5u, 9u, 10u, 11u, 12u, 41u, 42u, 43u}) {
        ZQValueStruct v = Value(type);
        EXPECT_EQ(ValidateZQValueStruct(&v, &status), 0) << type;
        EXPECT_EQ(v.dataType, 0u) << type;
    }
    // A currency record without its amount: only the type changes, the record (here on the
    // stack) stays the caller's.
    ZQCurrencyStruct currency = {};
    // The code is filled in and the amount text stays null, so the pointer to the record is valid
    // and the missing amount alone decides the result.
    strcpy(currency.currencyCode, "EUR");
    ZQValueStruct v = Value(12);
    v.u.currencyVal = &currency;
    EXPECT_EQ(ValidateZQValueStruct(&v, &status), 0);
    EXPECT_EQ(v.dataType, 0u) << "a currency without its amount text";
    EXPECT_EQ(v.u.currencyVal, &currency);
    EXPECT_STREQ(currency.currencyCode, "EUR");
    // Assigning a fresh Value also drops the currency pointer from the union. The result 2 stands
    // for an error, and a failing check must not rewrite the type as the null pointer case does.
    v = Value(44);
    EXPECT_EQ(ValidateZQValueStruct(&v, &status), 2);
    EXPECT_EQ(v.dataType, 44u) << "a type out of range is left as it was";
}

TEST_F(CheckTest, EntryIdsAndNameLists) {
    // Static, because the lambdas capture nothing and may still name a local with static storage.
    static ZQEntryIdType twoEmpty[3] = {"", "", ""};
    // An id has room for 16 bytes, so 15 characters and the terminator fill it exactly, the
    // longest id that passes.
    strcpy(twoEmpty[2], Repeat(15).c_str());
    Run({
        {"two empty, one of 15",
         [](ZQStatusList *s) {
             // Empty entries are accepted as long as another entry holds an id. The next row
             // leaves all three empty and gets 100.
             ZQEntryIdList l = {3, twoEmpty};
             return ValidateZQEntryIdList(&l, FALSE, s);
         },
         {}},
        {"all empty",
         [](ZQStatusList *s) {
             ZQEntryIdType ids[3] = {"", "", ""};
             ZQEntryIdList l = {3, ids};
             return ValidateZQEntryIdList(&l, FALSE, s);
         },
         Msgs({100})},
        {"id of 16 bytes",
         [](ZQStatusList *s) {
             ZQEntryIdType ids[1];
             // Fills the whole array and leaves no terminator, so the check has to bound its
             // search by the size of the field. Sixteen bytes without an end give 121.
             memset(ids[0], 'e', sizeof ids[0]);
             ZQEntryIdList l = {1, ids};
             return ValidateZQEntryIdList(&l, FALSE, s);
         },
         Msgs({121})},
        {"empty list", [](ZQStatusList *s) { return ValidateZQEntryIdList(nullptr, FALSE, s); },
         Msgs({106})},
        {"empty list with nullOK",
         [](ZQStatusList *s) {
             // With nullOK a count of 0 passes, and the null array doesn't matter because nothing
             // is read from it.
             ZQEntryIdList l = {0, nullptr};
             return ValidateZQEntryIdList(&l, TRUE, s);
         },
         {}},
        {"no array",
         [](ZQStatusList *s) {
             // The count promises two ids, so the missing array gives 165 and not the 106 of an
             // empty list.
             ZQEntryIdList l = {2, nullptr};
             return ValidateZQEntryIdList(&l, FALSE, s);
         },
         Msgs({165})},
        {"list of lists, second over-long",
         [](ZQStatusList *s) {
             // The first list is valid, so the error shows that the check goes on to the second.
             // The 121 comes from the inner list, and the outer one adds no message of its own.
             ZQEntryIdType good[1] = {"abc"}, bad[1];
             memset(bad[0], 'e', sizeof bad[0]);
             ZQEntryIdList lists[2] = {{1, good}, {1, bad}};
             ZQEntryIdListList l = {2, lists};
             return ValidateZQEntryIdListList(&l, FALSE, s);
         },
         Msgs({121})},
        {"names, second empty",
         [](ZQStatusList *s) {
             // The empty second name gives 102, then the list adds 114.
             ZQNameType names[2] = {"a", ""};
             ZQNameList l = {2, names};
             return ValidateZQNameList(&l, FALSE, s);
         },
         Msgs({102, 114})},
        {"names empty", [](ZQStatusList *s) { return ValidateZQNameList(nullptr, FALSE, s); },
         Msgs({113})},
    });
}

TEST_F(CheckTest, QualifiersAndOperands) {
    // Needed by the row with a server name of 33 characters: in UTF-8 each of them takes two
    // bytes, which makes 66.
    ServerInUtf8();
    // The parts are static so that lambdas without captures can take their addresses. This one has
    // a valid tag and a code one byte short of the three that pass.
    static ZQCurrencyPartStruct part = {7, 4, "US"};
    static ZQCurrencyPartStruct goodPart = {7, 4, "USD"};
    // The tag is refused with 8733 before the empty code comes into play, which would otherwise be
    // a matter for 8734.
    static ZQCurrencyPartStruct badTag = {7, 5, ""};
    Run({
        {"none at top level",
         [](ZQStatusList *s) {
             // Operation 0, no condition at all, is accepted because the second argument marks
             // this as the top level.
             ZQQualifierStruct q = {};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         {}},
        {"none below an and",
         [](ZQStatusList *s) {
             // The call still passes TRUE for the top level, but that doesn't carry over to the
             // operands: an empty qualifier below an and gives 141. The left side, operation 5, is
             // valid.
             ZQQualifierStruct none = {}, field = {5, {}}, q = {1, {}};
             q.u.andor = {&field, &none};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({141})},
        {"and without right",
         [](ZQStatusList *s) {
             // A null right side gives the same 141 as an empty one in the row above, so an
             // operand that is absent and one that says nothing are treated alike.
             ZQQualifierStruct field = {5, {}}, q = {2, {}};
             q.u.andor = {&field, nullptr};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({141})},
        {"not without operand",
         [](ZQStatusList *s) {
             // The union is left empty, so the operand pointer of the not is null.
             ZQQualifierStruct q = {3, {}};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({141})},
        {"operation 6",
         [](ZQStatusList *s) {
             ZQQualifierStruct q = {6, {}};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({142})},
        {"relational without record",
         [](ZQStatusList *s) {
             // Operation 4 needs a record behind the pointer; without one the result is 143,
             // before any operand is looked at.
             ZQQualifierStruct q = {4, {}};
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({143})},
        {"relational operation 10",
         [](ZQStatusList *s) {
             // Both operands have tag 1 and are valid, so 144 can come from the operation number
             // alone.
             ZQRelOpStruct r = {10, Operand(1), Operand(1)};
             ZQQualifierStruct q = {4, {}};
             q.u.relOp = &r;
             return ValidateZQQualifierStruct(&q, TRUE, s);
         },
         Msgs({144})},
        {"left operand bad before right",
         [](ZQStatusList *s) {
             // Both sides are bad: tag 52 with variable 11 gives 220, and tag 4 with neither user
             // nor time would give 170, as the next row shows. Only 220 is expected, so the left
             // side is checked first and ends the check.
             ZQRelOpStruct r = {1, Operand(52), Operand(4)};
             r.operandLeft.u.variable = 11;
             return ValidateZQRelOpStruct(&r, s);
         },
         Msgs({220})},
        {"status history neither user nor time",
         [](ZQStatusList *s) {
             auto o = Operand(4);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({170})},
        {"operand tags that carry nothing",
         [](ZQStatusList *s) {
             // Several tags share one row. The loop returns the first result that isn't 0, so a
             // single refused tag makes the row fail.
             for (unsigned int tag : {1u, 13u, 26u, 50u, 51u, 99u}) {
                 auto o = Operand(tag);
                 if (int rc = ValidateZQFieldValueOrArithStruct(&o, s)) return rc;
             }
             return 0;
         },
         {}},
        {"tag 27",
         [](ZQStatusList *s) {
             // Tag 26 passes in the row above, and 27 is already unknown and gives 148.
             auto o = Operand(27);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({148})},
        {"empty value set",
         [](ZQStatusList *s) {
             // The operand points to no value list, and 203 is the message the list check gives
             // for an empty list on its own.
             auto o = Operand(5);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({203})},
        {"currency part missing",
         [](ZQStatusList *s) {
             // Tags 54, 55, 56 and 6 all lead to the currency part in this table. A null part
             // gives 8733, the same number as a part with a wrong tag.
             auto o = Operand(54);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({8733})},
        {"currency part tag 5",
         [](ZQStatusList *s) {
             auto o = Operand(6);
             o.u.currencyField = &badTag;
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({8733})},
        {"currency code of 2 bytes",
         [](ZQStatusList *s) {
             // The length of the code is tested from both sides: "US" gives 8734 here and "USD"
             // passes in the next row.
             auto o = Operand(55);
             o.u.currencyField = &part;
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({8734})},
        {"currency code of 3 bytes",
         [](ZQStatusList *s) {
             auto o = Operand(56);
             o.u.currencyField = &goodPart;
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         {}},
        {"arithmetic operation 7",
         [](ZQStatusList *s) {
             // Operation 6, the unary minus, is accepted in the test below, so 7 is the first
             // number past the end. Valid operands keep 146 the one message.
             ZQArithOpStruct a = {7, Operand(1), Operand(1)};
             auto o = Operand(3);
             o.u.arithOp = &a;
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({146})},
        {"arithmetic without record",
         [](ZQStatusList *s) {
             auto o = Operand(3);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({145})},
        {"query value: no record",
         [](ZQStatusList *s) {
             auto o = Operand(53);
             return ValidateZQFieldValueOrArithStruct(&o, s);
         },
         Msgs({221})},
        {"query value: no form",
         [](ZQStatusList *s) {
             // The members are form, server, qualifier, value field and match code. An empty form
             // gives 102 and then 222, while an empty server in the next row gives 222 alone.
             ZQQueryValueStruct q = {"", "srv", nullptr, 8, 1};
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({102, 222})},
        {"query value: no server",
         [](ZQStatusList *s) {
             ZQQueryValueStruct q = {"f", "", nullptr, 8, 1};
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({222})},
        {"query value: server of 66 at the server",
         [](ZQStatusList *s) {
             ZQQueryValueStruct q = {"f", "", nullptr, 8, 1};
             // The 33 characters fit the field here, but as 66 bytes in the server's character set
             // the name is too long. The check has to measure the converted length, not the local
             // one.
             strcpy(q.server, Latin(33).c_str());
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({222})},
        {"query value: bad qualifier",
         [](ZQStatusList *s) {
             // The qualifier's own 142 comes first, then 222 for the query value around it. A null
             // qualifier, as in the other rows, draws no message.
             ZQQualifierStruct bad = {9, {}};
             ZQQueryValueStruct q = {"f", "srv", &bad, 8, 1};
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({142, 222})},
        {"query value: no value field",
         [](ZQStatusList *s) {
             ZQQueryValueStruct q = {"f", "srv", nullptr, 0, 1};
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({222})},
        {"query value: match code 4",
         [](ZQStatusList *s) {
             // All other members are valid here. A bad match code has its own message, 223, in
             // place of the general 222.
             ZQQueryValueStruct q = {"f", "srv", nullptr, 8, 4};
             return ValidateZQQueryValueStruct(&q, s);
         },
         Msgs({223})},
    });
}

TEST_F(CheckTest, UnaryMinusIgnoresItsLeftOperand) {
    // Tag 77 would be refused in an operand that is checked. With operation 6 it isn't, and the
    // right side is made valid below so that nothing else can fail.
    ZQArithOpStruct a = {6, Operand(77), Operand(2)};
    a.operandRight.u.value = Value(2);
    EXPECT_EQ(ValidateZQArithOpStruct(&a, &status), 0);
    // The unused side is overwritten, not just skipped: tag 77 comes back as tag 1.
    EXPECT_EQ(a.operandLeft.tag, 1u);
    // The same left operand under operation 1 counts again and gives 148, which ties the leniency
    // above to the unary minus.
    a = {1, Operand(77), Operand(1)};
    EXPECT_EQ(ValidateZQArithOpStruct(&a, &status), 2);
    EXPECT_EQ(numbers(), std::vector<int>{148});
}

TEST_F(CheckTest, SortIndexStatisticsAndListDisplay) {
    // The separator row needs this, since its length is counted in the server's character set.
    ServerInUtf8();
    Run({
        {"sort order 3 on the second item",
         [](ZQStatusList *s) {
             // The orders 3 and 9 are both bad, but the check stops at the second item: 153 for
             // the item, then 152 for the list.
             ZQSortStruct items[] = {{1, 1}, {2, 3}, {3, 9}};
             ZQSortList l = {3, items};
             return ValidateZQSortList(&l, s);
         },
         Msgs({153, 152})},
        {"sort empty", [](ZQStatusList *s) { return ValidateZQSortList(nullptr, s); }, {}},
        {"index of 16 and of 17",
         [](ZQStatusList *s) {
             // The limit lies at 16 fields. Item 17 gives 211 once, without a second message for
             // the list, unlike the sort order above.
             ZQIndexStruct items[2] = {};
             items[0].numFields = 16;
             items[1].numFields = 17;
             ZQIndexList l = {2, items};
             return ValidateZQIndexList(&l, s);
         },
         Msgs({211})},
        {"index of 0",
         [](ZQStatusList *s) {
             // An index without fields is refused with the same 211 as one with too many.
             ZQIndexStruct items[1] = {};
             ZQIndexList l = {1, items};
             return ValidateZQIndexList(&l, s);
         },
         Msgs({211})},
        {"inheritance without array",
         [](ZQStatusList *s) {
             ZQSchemaInheritanceList l = {1, nullptr};
             return ValidateZQSchemaInheritanceList(&l, s);
         },
         Msgs({165})},
        {"statistics empty", [](ZQStatusList *s) { return ValidateZQStatisticsList(nullptr, s); },
         Msgs({107})},
        {"statistic operation 6",
         [](ZQStatusList *s) {
             ZQStatisticsStruct items[1] = {{6, Operand(1)}};
             ZQStatisticsList l = {1, items};
             return ValidateZQStatisticsList(&l, s);
         },
         Msgs({126})},
        {"statistic of a bad field",
         [](ZQStatusList *s) {
             // Tag 30 is unknown, so the operand check adds 148, and the statistics check follows
             // with 125. A bad operation, as in the row above, gives 126 alone.
             ZQStatisticsStruct items[1] = {{2, Operand(30)}};
             ZQStatisticsList l = {1, items};
             return ValidateZQStatisticsList(&l, s);
         },
         Msgs({148, 125})},
        {"list display: id 99 without width",
         [](ZQStatusList *s) {
             ZQEntryListFieldStruct f[1] = {};
             // Id 99 is exempt from the rule that a column needs a width; field 8 with the same
             // zero width gives 214 in the next row.
             f[0].fieldId = 99;
             ZQEntryListFieldList l = {1, f};
             return ValidateZQEntryListFieldList(&l, s);
         },
         {}},
        {"list display: no width",
         [](ZQStatusList *s) {
             ZQEntryListFieldStruct f[1] = {};
             f[0].fieldId = 8;
             ZQEntryListFieldList l = {1, f};
             return ValidateZQEntryListFieldList(&l, s);
         },
         Msgs({214})},
        {"list display: separator of 12 bytes at the server",
         [](ZQStatusList *s) {
             ZQEntryListFieldStruct f[1] = {};
             f[0].fieldId = 8;
             // The width is set so that 214 can come from the separator alone.
             f[0].columnWidth = 10;
             // Six bytes here, each of which takes two in UTF-8: 12 at the server, which is too
             // long.
             memset(f[0].separator, '\xE9', 6);
             ZQEntryListFieldList l = {1, f};
             return ValidateZQEntryListFieldList(&l, s);
         },
         Msgs({214})},
    });
}

// What the count's field held is not released: it stays the caller's, who frees it.
TEST_F(CheckTest, CountStatisticGetsFieldIdZero) {
    // The text is on the heap, so a check that released it would be caught below, at the
    // comparison or at the second free.
    char *text = strdup("kept");
    // Operation 1 is the count. Its operand is a value of type 4 with text behind it, the kind of
    // content that would tempt a check to free it.
    ZQStatisticsStruct items[1] = {{1, Operand(2)}};
    items[0].field.u.value.dataType = 4;
    items[0].field.u.value.u.charVal = text;
    ZQStatisticsList l = {1, items};
    EXPECT_EQ(ValidateZQStatisticsList(&l, &status), 0);
    // The count's operand is replaced whatever it was: tag 2 becomes tag 1 with field id 0.
    EXPECT_EQ(items[0].field.tag, 1u);
    EXPECT_EQ(items[0].field.u.fieldId, 0u);
    EXPECT_STREQ(text, "kept");
    free(text);
}

TEST_F(CheckTest, FormDefinitionParts) {
    // The row with member B of 128 characters depends on this, as they make 256 bytes in UTF-8.
    ServerInUtf8();
    Run({
        {"compound: none",
         [](ZQStatusList *s) { return ValidateZQCompoundSchema(nullptr, FALSE, s); }, Msgs({265})},
        {"compound: none, nullOK",
         [](ZQStatusList *s) { return ValidateZQCompoundSchema(nullptr, TRUE, s); },
         {}},
        {"compound: type 7",
         [](ZQStatusList *s) {
             ZQCompoundSchema c = {};
             c.schemaType = 7;
             return ValidateZQCompoundSchema(&c, FALSE, s);
         },
         Msgs({269})},
        {"join: member B too long",
         [](ZQStatusList *s) {
             ZQCompoundSchema c = {};
             c.schemaType = 2;
             // The name is too long after conversion only; 103 reports the length and 266 the join
             // it belongs to.
             strcpy(c.u.join.memberB, Latin(128).c_str());
             return ValidateZQCompoundSchema(&c, FALSE, s);
         },
         Msgs({103, 266})},
        {"join: member A filling its field unterminated",
         [](ZQStatusList *s) {
             ZQCompoundSchema c = {};
             c.schemaType = 2;
             // Neither member has a terminator, so the length must be searched within the array.
             // One pair of messages is expected for the two bad members: the check stops at the
             // first.
             memset(c.u.join.memberA, 'a', sizeof c.u.join.memberA);
             memset(c.u.join.memberB, 'b', sizeof c.u.join.memberB);
             return ValidateZQCompoundSchema(&c, FALSE, s);
         },
         Msgs({103, 266})},
        {"join: bad qualifier",
         [](ZQStatusList *s) {
             ZQCompoundSchema c = {};
             c.schemaType = 2;
             // Operation 8 is unknown, so the qualifier check gives 142 and the join adds 267, not
             // the 266 used for its members.
             c.u.join.joinQual.operation = 8;
             return ValidateZQCompoundSchema(&c, FALSE, s);
         },
         Msgs({142, 267})},
        {"mapping: join index 2",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct m = {};
             m.fieldType = 2;
             // A join has two members, so an index of 2 points past them and gives 271.
             m.u.join.schemaIndex = 2;
             return ValidateZQFieldMapping(&m, FALSE, s);
         },
         Msgs({271})},
        {"mapping: view without field name",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct m = {};
             // The empty field name gives 102, followed by a number that depends on the mapping
             // type: 272 for a view here, 8727 for a vendor form in the next row.
             m.fieldType = 3;
             return ValidateZQFieldMapping(&m, FALSE, s);
         },
         Msgs({102, 272})},
        {"mapping: vendor without field name",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct m = {};
             m.fieldType = 4;
             return ValidateZQFieldMapping(&m, FALSE, s);
         },
         Msgs({102, 8727})},
        {"mapping: type 5",
         [](ZQStatusList *s) {
             ZQFieldMappingStruct m = {};
             m.fieldType = 5;
             return ValidateZQFieldMapping(&m, FALSE, s);
         },
         Msgs({273})},
        {"mapping: none", [](ZQStatusList *s) { return ValidateZQFieldMapping(nullptr, FALSE, s); },
         Msgs({270})},
        {"archive: neither form nor delete",
         [](ZQStatusList *s) {
             ZQArchiveInfoStruct a = {};
             a.archiveType = 4;
             return ValidateZQArchiveInfo(&a, s);
         },
         Msgs({8995})},
        {"archive: to a form without name",
         [](ZQStatusList *s) {
             ZQArchiveInfoStruct a = {};
             // Type 1 archives to a form, so the empty form name is an error of its own, 8993,
             // apart from the 8995 for a type that doesn't fit.
             a.archiveType = 1;
             return ValidateZQArchiveInfo(&a, s);
         },
         Msgs({8993})},
        {"archive: none but everything set",
         [](ZQStatusList *s) {
             ZQArchiveInfoStruct a = {};
             // The type stays 0 while the switch, the time and a valid query are filled in. That
             // doesn't make it acceptable: a type of 0 still gives 8995.
             a.enable = 1;
             a.archiveTime = {1, 1, 1, 1};
             a.query.operation = 5;
             return ValidateZQArchiveInfo(&a, s);
         },
         Msgs({8995})},
        {"properties empty", [](ZQStatusList *s) { return ValidateZQPropList(nullptr, FALSE, s); },
         Msgs({212})},
        {"property of type 50",
         [](ZQStatusList *s) {
             ZQPropStruct p[1] = {};
             // The bad value gives its 110 and the property list adds nothing. TRUE for nullOK has
             // no effect here, as the list isn't empty.
             p[0].value.dataType = 50;
             ZQPropList l = {1, p};
             return ValidateZQPropList(&l, TRUE, s);
         },
         Msgs({110})},
        {"display instances: same view twice",
         [](ZQStatusList *s) {
             ZQDisplayInstanceStruct d[3] = {};
             // The two equal views aren't neighbours: 1, 2, 1. The check therefore has to compare
             // each instance with more than the one before it.
             d[0].vui = 1;
             d[1].vui = 2;
             d[2].vui = 1;
             ZQDisplayInstanceList l = {{0, nullptr}, 3, d};
             return ValidateZQDisplayInstanceList(&l, FALSE, s);
         },
         Msgs({257})},
        {"display instances: bad common property first",
         [](ZQStatusList *s) {
             ZQPropStruct p[1] = {};
             p[0].value.dataType = 50;
             // The instances are empty as well and nullOK is FALSE, yet 110 is expected and not
             // 212, so the common properties are checked first.
             ZQDisplayInstanceList l = {{1, p}, 0, nullptr};
             return ValidateZQDisplayInstanceList(&l, FALSE, s);
         },
         Msgs({110})},
        {"display instances: empty",
         [](ZQStatusList *s) { return ValidateZQDisplayInstanceList(nullptr, FALSE, s); },
         Msgs({212})},
        {"display instances: no array",
         [](ZQStatusList *s) {
             // TRUE allows an empty list, but a count of 2 without an array is still refused with
             // 165.
             ZQDisplayInstanceList l = {{0, nullptr}, 2, nullptr};
             return ValidateZQDisplayInstanceList(&l, TRUE, s);
         },
         Msgs({165})},
    });
}
