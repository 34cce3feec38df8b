// Workflow assignments in both files: their layouts, the undefined forms, and the key of the
// ENCRYPT and DECRYPT functions, which neither file shows.
#include "recorder_fixture.h"

namespace {

class Assignments : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
    // Builds an assignment of a character value. The struct keeps the pointer and copies nothing,
    // so the text must outlive it; the callers pass literals.
    static ZQAssignStruct Text(const char *text) {
        ZQAssignStruct a = {};
        a.assignType = 1;
        a.u.value.dataType = ZQ_DATA_TYPE_CHAR;
        a.u.value.u.charVal = const_cast<char *>(text);
        return a;
    }
};

TEST_F(Assignments, CommandLayouts) {
    ZQAssignFieldStruct field = {};
    strcpy(field.server, "srv");
    strcpy(field.schema, "Form");
    field.tag = ZQ_FIELD;
    field.u.fieldId = 8;
    field.noMatchOption = 1;
    field.multiMatchOption = 3;
    ZQAssignStruct fromField = {};
    fromField.assignType = 2;
    fromField.u.field = &field;
    ZQAssignStruct process = {};
    process.assignType = 3;
    process.u.process = const_cast<char *>("$PROCESS$ echo");
    ZQFieldAssignStruct items[2] = {{536870913, fromField}, {7, process}};
    ZQFieldAssignList list = {2, items};
    // The count 2 comes first. The first item then reads field 536870913, assign type 2, server,
    // form, tag 1, field 8, a 0, and the two match options 1 and 3. The second is field 7, type 3
    // and the process text.
    EXPECT_EQ(CommandLines([&] { LogFieldAssignList(&list); }),
              "2\n536870913\n2\nsrv\nForm\n1\n8\n0\n1\n3\n7\n3\n$PROCESS$ echo\n");

    ZQAssignSQLStruct sql = {"srv", const_cast<char *>("select 1"), 1, 2, 4};
    ZQAssignStruct fromSql = {};
    fromSql.assignType = 7;
    fromSql.u.sql = &sql;
    EXPECT_EQ(CommandLines([&] { LogAssignStruct(&fromSql); }), "7\nsrv\nselect 1\n1\n2\n4\n");

    // An empty push list writes nothing, not even a count of 0.
    ZQPushFieldsList empty = {0, nullptr};
    EXPECT_EQ(CommandLines([&] { LogPushFieldsList(&empty); }), "");
}

TEST_F(Assignments, EncryptionKeyIsMaskedInBothFiles) {
    for (unsigned code : {47u, 48u}) {
        // The key is the second argument, and both functions must hide it while the first argument
        // stays readable.
        ZQAssignStruct args[2] = {Text("plain text"), Text("Key-9f8e7d")};
        ZQFunctionAssignStruct function = {code, 0, 2, args};
        ZQAssignStruct call = {};
        call.assignType = 5;
        call.u.function = &function;
        std::string cmd = CommandLines([&] { LogAssignStruct(&call); });
        // The lines are 5 for a function, its code, 2 arguments, and for each argument 1 (a
        // value), 4 (character) and the text. The mask replaces just the key's text, so the number
        // of lines does not change.
        EXPECT_EQ(cmd, "5\n" + std::to_string(code) + "\n2\n1\n4\nplain text\n1\n4\n****\n");
        std::string res = ResultLines([&] { ZQAPIPrintResZQAssignStruct("", &call); });
        EXPECT_EQ(res.find("Key-9f8e7d"), std::string::npos) << res;
        EXPECT_NE(res.find("plain text"), std::string::npos);
        EXPECT_NE(res.find("Value: (char) ****"), std::string::npos) << res;
    }
    // Another function's second argument is shown.
    ZQAssignStruct args[2] = {Text("a"), Text("shown")};
    // The same shape with function 16 shows that the masking depends on the function code and not
    // on the argument's position alone.
    ZQFunctionAssignStruct upper = {16, 0, 2, args};
    ZQAssignStruct call = {};
    call.assignType = 5;
    call.u.function = &upper;
    EXPECT_NE(CommandLines([&] { LogAssignStruct(&call); }).find("shown"), std::string::npos);
}

TEST_F(Assignments, ResultWords) {
    // A function code without a name prints its number, and the argument heading still follows
    // with a count of 0.
    ZQFunctionAssignStruct odd = {27, 0, 0, nullptr};
    ZQAssignStruct call = {};
    call.assignType = 5;
    call.u.function = &odd;
    EXPECT_EQ(
        ResultLines([&] { ZQAPIPrintResZQAssignStruct("", &call); }),
        "Assign Value: FUNCTION\n   Function:\n      Function code: <undefined function = 27>\n"
        "      Function arguments: 0 items\n");
    ZQAssignStruct unknown = {};
    // Nothing follows an unknown assign type, because the tag is what tells how to read the union.
    unknown.assignType = 9;
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQAssignStruct("", &unknown); }),
              "Assign Value: <undefined assign type tag = 9>\n");
    ZQAssignStruct value = Text("v");
    ZQFieldAssignStruct item = {8, value};
    ZQFieldAssignList list = {1, &item};
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQFieldAssignList("", &list); }),
              "Field Assign List: 1 items\n   Field Assign Struct:\n      Field Id: 8\n"
              "      Assign Value: VALUE\n         Value: (char) v\n");
}

}  // namespace
