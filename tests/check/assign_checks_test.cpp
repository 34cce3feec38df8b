// The assignment checks of every kind and the set-fields and push-fields actions built on them.
#include <gtest/gtest.h>

#include <zq/release.h>

#include "check_fixture.h"

namespace {

// Everything except the type starts at zero. A row that passes the result on unchanged therefore
// hands the check an assignment whose payload pointer is null, which is how the rows named "none"
// get their missing part.
ZQAssignStruct Assign(unsigned int type) {
    ZQAssignStruct a = {};
    a.assignType = type;
    return a;
}

// Type 1 is a plain value and data type 2 an integer. Rows use this as the operand, parameter or
// item that passes, so that the expected message can come only from the part they break.
ZQAssignStruct IntValue() {
    ZQAssignStruct a = Assign(1);
    a.u.value.dataType = 2;
    return a;
}

// The "field: valid" row shows that this record passes as built. The other rows change it before
// the call, so a refusal comes from their change. A new required member has to be filled here too,
// or those rows will report the wrong number.
ZQAssignFieldStruct FieldSource() {
    ZQAssignFieldStruct f = {};
    f.tag = 1;
    f.noMatchOption = 1;
    f.multiMatchOption = 1;
    return f;
}

// The item and the program path stay null. Rows that need them set them afterwards. The texts come
// from Keep, so they outlive the returned copy and must not be freed.
ZQDDEStruct Dde(unsigned int action) {
    ZQDDEStruct d = {};
    d.serviceName = Keep("svc");
    d.topic = Keep("topic");
    d.action = action;
    d.command = Keep("cmd");
    return d;
}

// Goes through the general assignment check, so the step from type 6 to the DDE check is covered
// as well. The record is taken by value: whatever the check fills in lands in this copy, and the
// caller's record stays as it was.
int CheckDde(ZQDDEStruct d, ZQStatusList *s) {
    ZQAssignStruct a = Assign(6);
    a.u.dde = &d;
    return ValidateZQAssignStruct(&a, s);
}

}  // namespace

// Each lambda builds its record on its own stack and calls the check before returning, so the
// pointers inside the record stay valid for the whole call. Run clears the status list before each
// row, so rows do not depend on their order.
TEST_F(CheckTest, AssignmentsOfEveryKind) {
    ServerInUtf8();
    Run({
        {"type 0",
         [](ZQStatusList *s) {
             // Types 1 to 8 all occur in later rows, so 0 here and 9 in the next row are the two
             // values just outside that range.
             auto a = Assign(0);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({191})},
        {"type 9",
         [](ZQStatusList *s) {
             auto a = Assign(9);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({191})},
        {"value of type 44",
         [](ZQStatusList *s) {
             auto a = Assign(1);
             // The assignment type is good and only the value inside it is refused, so the message
             // is the value check's 110 and not 191.
             a.u.value.dataType = 44;
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({110})},
        {"process of 255 bytes",
         [](ZQStatusList *s) {
             auto a = Assign(3);
             // Plain ASCII keeps its length in UTF-8, so this is 255 bytes on both sides and still
             // passes.
             a.u.process = Keep(Repeat(255));
             return ValidateZQAssignStruct(&a, s);
         },
         {}},
        {"process of 256 bytes at the server",
         [](ZQStatusList *s) {
             auto a = Assign(3);
             // 128 bytes here become 2 * 128 = 256 at the server, one more than the row above. A
             // check that counted client bytes would let this text pass.
             a.u.process = Keep(Latin(128));
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({117})},
        {"empty process",
         [](ZQStatusList *s) {
             auto a = Assign(3);
             // An empty process gets the same number as one that is too long, so 117 alone does
             // not tell the two apart.
             a.u.process = Keep("");
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({117})},
        {"field: none",
         [](ZQStatusList *s) {
             auto a = Assign(2);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({195})},
        {"field: valid",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             return ValidateZQAssignFieldStruct(&f, s);
         },
         {}},
        {"field: bad qualifier first",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             // The operation and the tag are both changed, yet 142 is the single message. The
             // qualifier is therefore checked before the tag, and its failure ends the check.
             f.qualifier.operation = 7;
             f.tag = 9;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({142})},
        {"field: tag 2",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             // The tag itself is refused here. Tags 4 and 6 in the next rows get past this point
             // and fail on the part of the union that they select.
             f.tag = 2;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({194})},
        {"field: status history 3",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             f.tag = 4;
             // Tag 4 makes the check read the status history member, so the value has to be set
             // there. With another tag it would not be looked at as a status history choice.
             f.u.statHistory.userOrTime = 3;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({170})},
        {"field: currency part missing",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             // The currency part is left at zero on purpose: choosing tag 6 without filling it is
             // the fault being tested.
             f.tag = 6;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({8733})},
        {"field: no-match 5",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             f.noMatchOption = 5;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({259})},
        {"field: multi-match 8",
         [](ZQStatusList *s) {
             auto f = FieldSource();
             f.multiMatchOption = 8;
             return ValidateZQAssignFieldStruct(&f, s);
         },
         Msgs({260})},
        {"arithmetic: none",
         [](ZQStatusList *s) {
             auto a = Assign(4);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({145})},
        {"arithmetic: operation 7",
         [](ZQStatusList *s) {
             // Both operands pass, which leaves the operation as the one cause of 146. Operation 6
             // is accepted in the unary minus test below, so 7 is the first value past it.
             ZQArithOpAssignStruct op = {7, IntValue(), IntValue()};
             return ValidateZQArithOpAssignStruct(&op, s);
         },
         Msgs({146})},
        {"arithmetic: bad left before bad right",
         [](ZQStatusList *s) {
             // The left operand has an unknown type and the right one is a process assignment
             // without a process. A single 191 shows that the left is checked first and that its
             // failure keeps the right from being reported.
             ZQArithOpAssignStruct op = {1, Assign(0), Assign(3)};
             return ValidateZQArithOpAssignStruct(&op, s);
         },
         Msgs({191})},
        {"function: none",
         [](ZQStatusList *s) {
             auto a = Assign(5);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({229})},
        {"function 67",
         [](ZQStatusList *s) {
             // 67 is the highest function code accepted here, and 68 in the next row gives 230. A
             // null parameter list is fine as long as the count is 0.
             ZQFunctionAssignStruct f = {67, 0, 0, nullptr};
             return ValidateZQFunctionAssignStruct(&f, s);
         },
         {}},
        {"function 68",
         [](ZQStatusList *s) {
             ZQFunctionAssignStruct f = {68, 0, 0, nullptr};
             return ValidateZQFunctionAssignStruct(&f, s);
         },
         Msgs({230})},
        {"function with 2 parameters and no list",
         [](ZQStatusList *s) {
             // The count says 2 but there is no array, so the check has to compare the two before
             // it reads a parameter.
             ZQFunctionAssignStruct f = {3, 0, 2, nullptr};
             return ValidateZQFunctionAssignStruct(&f, s);
         },
         Msgs({231})},
        {"function: second parameter bad",
         [](ZQStatusList *s) {
             // The first parameter passes, so the loop must go on to the second to find the fault.
             // The parameter's own message stands alone, while the filter API check adds one of
             // its own for a bad input.
             ZQAssignStruct p[] = {IntValue(), Assign(0)};
             ZQFunctionAssignStruct f = {3, 0, 2, p};
             return ValidateZQFunctionAssignStruct(&f, s);
         },
         Msgs({191})},
        {"DDE: none",
         [](ZQStatusList *s) {
             auto a = Assign(6);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({243})},
        {"DDE: no service",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             // A missing service and an over-long topic share the number 237, as the next row
             // shows.
             d.serviceName = nullptr;
             return CheckDde(d, s);
         },
         Msgs({237})},
        {"DDE: topic of 66 at the server",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             // 33 bytes here are 66 at the server, so the topic is refused although it is short on
             // the client.
             d.topic = Keep(Latin(33));
             return CheckDde(d, s);
         },
         Msgs({237})},
        {"DDE: item of 32768",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             // One byte above the limit. The next row, with 32767 bytes, passes, and the pair pins
             // the limit exactly.
             d.item = Keep(Repeat(32768));
             return CheckDde(d, s);
         },
         Msgs({238})},
        {"DDE: item of 32767",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             d.item = Keep(Repeat(32767));
             return CheckDde(d, s);
         },
         {}},
        {"DDE: action 4", [](ZQStatusList *s) { return CheckDde(Dde(4), s); }, Msgs({239})},
        {"DDE: path of 256",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             // With an item given, there is no missing item for the check to fill, and the path is
             // the one thing wrong.
             d.item = Keep("i");
             d.pathToProgram = Keep(Repeat(256));
             return CheckDde(d, s);
         },
         Msgs({109})},
        {"DDE: action 1 without command",
         [](ZQStatusList *s) {
             auto d = Dde(1);
             // A command is required for action 1. For action 3 a missing one is filled with an
             // empty text instead, see DdeFillsMissingItemAndCommand.
             d.command = nullptr;
             return CheckDde(d, s);
         },
         Msgs({117})},
        {"DDE: command of 256",
         [](ZQStatusList *s) {
             auto d = Dde(2);
             d.item = Keep("i");
             d.command = Keep(Repeat(256));
             return CheckDde(d, s);
         },
         Msgs({117})},
        {"SQL: none",
         [](ZQStatusList *s) {
             auto a = Assign(7);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({195})},
        {"SQL: no command",
         [](ZQStatusList *s) {
             ZQAssignSQLStruct q = {"", nullptr, 0, 1, 1};
             return ValidateZQAssignSQLStruct(&q, s);
         },
         Msgs({261})},
        {"SQL: no-match 3",
         [](ZQStatusList *s) {
             // The last two numbers are the no-match and the multi-match option. 3 is refused as
             // the first of them, while the next row gets past it with 2 and fails on the
             // multi-match option 5.
             ZQAssignSQLStruct q = {"", Keep("select"), 0, 3, 1};
             return ValidateZQAssignSQLStruct(&q, s);
         },
         Msgs({259})},
        {"SQL: multi-match 5",
         [](ZQStatusList *s) {
             ZQAssignSQLStruct q = {"", Keep("select"), 0, 2, 5};
             return ValidateZQAssignSQLStruct(&q, s);
         },
         Msgs({260})},
        {"filter API: none",
         [](ZQStatusList *s) {
             auto a = Assign(8);
             return ValidateZQAssignStruct(&a, s);
         },
         Msgs({102})},
        {"filter API: second input of type 9",
         [](ZQStatusList *s) {
             // Two messages are expected, oldest first: 191 from the check of the second input,
             // then 8757, which the filter API check adds on top.
             ZQAssignStruct in[] = {IntValue(), Assign(9)};
             ZQAssignFilterApiStruct f = {"svc", 2, in, 0};
             return ValidateZQAssignFilterApiStruct(&f, s);
         },
         Msgs({191, 8757})},
    });
}

// Calls the DDE check directly on a local record because the texts it fills in have to be seen
// afterwards, which CheckDde would hide. The item is null from Dde and the command is cleared
// here.
TEST_F(CheckTest, DdeFillsMissingItemAndCommand) {
    ZQDDEStruct d = Dde(3);
    d.command = nullptr;
    ASSERT_EQ(ValidateZQDDEStruct(&d, &status), 0);
    ASSERT_NE(d.item, nullptr);
    ASSERT_NE(d.command, nullptr);
    EXPECT_STREQ(d.item, "");
    EXPECT_STREQ(d.command, "");
    // The filled-in texts are allocated by the check and belong to the caller. The service name
    // and topic come from Keep and must stay out of these calls.
    free(d.item);
    free(d.command);
}

// Operation 6 uses its right operand alone. Type 77 on the left would be refused in a two-sided
// operation, but here the check resets that operand to type 0 in the caller's record and returns
// 0.
TEST_F(CheckTest, UnaryMinusAssignmentDropsItsLeftOperand) {
    ZQArithOpAssignStruct op = {6, Assign(77), IntValue()};
    EXPECT_EQ(ValidateZQArithOpAssignStruct(&op, &status), 0);
    EXPECT_EQ(op.operandLeft.assignType, 0u);
}

// List checks put their own 193 after the message of the item that failed, so a bad item leaves
// two messages. A fault of the list itself, such as a missing array or no items, leaves one.
TEST_F(CheckTest, AssignmentListsAndActions) {
    ServerInUtf8();
    Run({
        {"field list empty", [](ZQStatusList *s) { return ValidateZQFieldAssignList(nullptr, s); },
         Msgs({192})},
        {"field list without array",
         [](ZQStatusList *s) {
             ZQFieldAssignList l = {2, nullptr};
             return ValidateZQFieldAssignList(&l, s);
         },
         Msgs({165})},
        {"third item bad",
         [](ZQStatusList *s) {
             // Items one and two pass, so the expected pair comes from the third: 191 for its
             // assignment, then 193 from the list.
             ZQFieldAssignStruct items[] = {{1, IntValue()}, {2, IntValue()}, {3, Assign(0)}};
             ZQFieldAssignList l = {3, items};
             return ValidateZQFieldAssignList(&l, s);
         },
         Msgs({191, 193})},
        {"push list: bad target",
         [](ZQStatusList *s) {
             ZQPushFieldsStruct items[1] = {{FieldSource(), IntValue()}};
             // The target goes through the same field check as a field source, so tag 3 gives 194
             // there before the list adds 193.
             items[0].field.tag = 3;
             ZQPushFieldsList l = {1, items};
             return ValidateZQPushFieldsList(&l, s);
         },
         Msgs({194, 193})},
        {"push list: bad source",
         [](ZQStatusList *s) {
             ZQPushFieldsStruct items[1] = {{FieldSource(), Assign(0)}};
             ZQPushFieldsList l = {1, items};
             return ValidateZQPushFieldsList(&l, s);
         },
         Msgs({191, 193})},
        {"push list empty", [](ZQStatusList *s) { return ValidateZQPushFieldsList(nullptr, s); },
         Msgs({192})},
        {"set fields: over-long sample form",
         [](ZQStatusList *s) {
             ZQFieldAssignStruct items[] = {{1, IntValue()}};
             ZQSetFieldsActionStruct a = {{1, items}, "", ""};
             // The 128 bytes become 256 at the server. The 103 carries a text naming what was too
             // long; Run checks that it is there and then drops it, which is why Msgs can expect
             // an empty one.
             strcpy(a.sampleSchema, Latin(128).c_str());
             return ValidateZQSetFieldsAction(&a, s);
         },
         Msgs({103})},
        {"set fields: over-long sample server",
         [](ZQStatusList *s) {
             ZQFieldAssignStruct items[] = {{1, IntValue()}};
             ZQSetFieldsActionStruct a = {{1, items}, "", ""};
             // 66 bytes at the server, against the 64 that a server name may have.
             strcpy(a.sampleServer, Latin(33).c_str());
             return ValidateZQSetFieldsAction(&a, s);
         },
         Msgs({103})},
        {"set fields: valid with empty samples",
         [](ZQStatusList *s) {
             ZQFieldAssignStruct items[] = {{1, IntValue()}};
             // Empty sample names pass, so they are optional, and the over-long rows fail because
             // of length alone.
             ZQSetFieldsActionStruct a = {{1, items}, "", ""};
             return ValidateZQSetFieldsAction(&a, s);
         },
         {}},
        {"push fields: empty list",
         [](ZQStatusList *s) {
             // An action whose list has no items reports the same 192 as a null list, with no 193
             // added.
             ZQPushFieldsActionStruct a = {{0, nullptr}, "", ""};
             return ValidateZQPushFieldsAction(&a, s);
         },
         Msgs({192})},
    });
}
