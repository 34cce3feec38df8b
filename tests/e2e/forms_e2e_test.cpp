// End-to-end tests of the form and field calls against zqtestd, clear and encrypted: the round
// trip of create, get, set, list and delete of forms and fields with the records whose layout the
// frame converts (archive information, selection lists with their query qualifier, counted
// texts), and the checks that refuse an argument before anything is sent, as a table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/form_internal.h"
#include "e2e_session.h"

namespace {

using zqtest::Text;

// SetUp opens the session, so a test body can call the API at once and must not open another one
// on the same control.
class FormsE2E : public zqtest::Session {
  protected:
    void SetUp() override { Open(); }
    // Copies the names into strings before the list is freed, so the result stays valid after the
    // call. If the list is still empty, the range has length zero and the result is an empty
    // vector.
    std::vector<std::string> FormNames() {
        ZQNameList names = {0, nullptr};
        Reset();
        EXPECT_EQ(ZQGetListSchema(&control, 0, 0, nullptr, nullptr, nullptr, &names, &status), 0);
        std::vector<std::string> out(names.nameList, names.nameList + names.numItems);
        FreeZQNameList(&names, FALSE);
        return out;
    }
    // There is no Reset after the call, so the status still holds its messages when a caller
    // prints First() for a failed create.
    int CreateForm(const char *name, const char *help, ZQArchiveInfoStruct *archive = nullptr) {
        ZQCompoundSchema schema = {};
        schema.schemaType = ZQ_SCHEMA_REGULAR;
        ZQPermissionStruct perm = {3, 1};
        ZQPermissionList groups = {1, &perm};
        Reset();
        return ZQCreateSchema(&control, Text(name), &schema, nullptr, &groups, nullptr, nullptr,
                              nullptr, nullptr, archive, nullptr, nullptr, nullptr, Text(help),
                              Text("Demo"), nullptr, nullptr, nullptr, &status);
    }
};

// The other tests rely on what is pinned here: one form, with the field ids 1, 3 and 8, where 8 is
// a character field named Short Description.
TEST_P(FormsE2E, TheFixtureFormAndItsFieldsAreListed) {
    std::vector<std::string> names = FormNames();
    ASSERT_EQ(names, std::vector<std::string>{"ZQTESTD:Requests"});
    ZQInternalIdList ids = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListField(&control, Text("ZQTESTD:Requests"), 1, 0, nullptr, &ids, &status), 0);
    // The ends of the list are checked here. The id between them is 3, as the delete test shows
    // when it removes 3 and 8 and is left with 1.
    ASSERT_EQ(ids.numItems, 3u);
    EXPECT_EQ(ids.internalIdList[0], 1u);
    EXPECT_EQ(ids.internalIdList[2], 8u);
    FreeZQInternalIdList(&ids, FALSE);
    ZQNameType name = "";
    unsigned dataType = 0;
    Reset();
    // A null output pointer means that part is not wanted; name and data type are the two asked
    // for.
    ASSERT_EQ(ZQGetField(&control, Text("ZQTESTD:Requests"), 8, name, nullptr, &dataType, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(name, "Short Description");
    EXPECT_EQ(dataType, unsigned(ZQ_DATA_TYPE_CHAR));
}

TEST_P(FormsE2E, FieldNamesOfATableAreReadWithoutARecord) {
    ZQNameList names = {0, nullptr};
    // Neither of the two list places is given, so there is nowhere to put a result and the call is
    // refused.
    EXPECT_EQ(ZQGetListFieldName(&control, Text("orders"), nullptr, nullptr, &status), 2);
    EXPECT_EQ(First(), ZQ_ERROR_NO_RESULT_LIST);
    EXPECT_EQ(Calls(60), 0);  // refused before anything is sent
    Reset();
    // zqtestd answers the procedure with its sample record, whatever that says.
    ZQGetListFieldName(&control, Text("orders"), nullptr, &names, &status);
    // Exactly one, so the refused call above added nothing. The return value is left unchecked
    // because the sample record does not decide what this test is about.
    EXPECT_EQ(Calls(60), 1);
    // The table's name reached the server.
    EXPECT_NE(Argument(60).find(zqtest::Hex("orders")), std::string::npos);
    FreeZQNameList(&names, FALSE);
}

// One form goes through its whole life, and each step is confirmed by a separate read, so a call
// that reports success without changing anything is caught.
TEST_P(FormsE2E, CreateGetSetRenameDeleteOfAForm) {
    ASSERT_EQ(CreateForm("Tickets", "first help"), 0) << First();
    // The order is part of the comparison: the new form comes before the fixture's form although
    // it was created later.
    EXPECT_EQ(FormNames(), (std::vector<std::string>{"Tickets", "ZQTESTD:Requests"}));

    ZQCompoundSchema schema;
    ZQPermissionList groups = {0, nullptr};
    char *help = nullptr;
    ZQAccessNameType owner = "", lastChanged = "";
    ZQTimestamp timestamp = 0;
    Reset();
    ASSERT_EQ(ZQGetSchema(&control, Text("Tickets"), &schema, nullptr, nullptr, &groups, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &help,
                          &timestamp, owner, lastChanged, nullptr, nullptr, &status),
              0)
        << First();
    EXPECT_EQ(schema.schemaType, unsigned(ZQ_SCHEMA_REGULAR));
    ASSERT_EQ(groups.numItems, 1u);
    EXPECT_EQ(groups.permissionList[0].groupId, 3u);
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, "first help");
    // The owner is the name CreateForm passed. The last changer was not passed by the test, so it
    // has to be filled in on the other side.
    EXPECT_STREQ(owner, "Demo");
    EXPECT_STREQ(lastChanged, "Demo");
    EXPECT_GT(timestamp, 0);
    FreeZQPermissionList(&groups, FALSE);
    // The help text is a plain heap string owned by the caller and goes to free(), while the group
    // list has its own release function.
    free(help);

    Reset();
    // The new name and the new help text travel in one call, and the other parts are null or 0.
    // The read below has to use the new name, which checks the renaming along with the text.
    ASSERT_EQ(ZQSetSchema(&control, Text("Tickets"), Text("Tickets2"), nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          Text("second help"), nullptr, nullptr, nullptr, 0, nullptr, &status),
              0)
        << First();
    Reset();
    // The old text has been freed. Without this the variable would still hold its address, and a
    // call that left it untouched would lead to reading and freeing the same memory twice.
    help = nullptr;
    ASSERT_EQ(ZQGetSchema(&control, Text("Tickets2"), nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &help,
                          nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(help, "second help");
    free(help);

    Reset();
    ASSERT_EQ(ZQDeleteSchema(&control, Text("Tickets2"), 0, nullptr, &status), 0);
    Reset();
    EXPECT_EQ(ZQGetSchema(&control, Text("Tickets2"), nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              2);
    // The message is checked as well as the result, because 2 is returned for other errors too and
    // would not show that the form is gone.
    EXPECT_EQ(First(), 303);
}

// The server's enable value 3 gives both enable flags of the caller's archive type; the form name
// travels in its arm.
TEST_P(FormsE2E, ArchiveInformationComesBackWithTheEnableFlags) {
    ZQArchiveInfoStruct archive = {};
    // The type passed in carries no enable flags; they are expected in the type that comes back,
    // made from this number.
    archive.enable = 3;
    archive.archiveType = ZQ_ARCHIVE_FORM;
    strcpy(archive.u.formName, "Tickets Archive");
    archive.description = Text("kept a year");
    archive.ageQualifierInDays = 365;
    ASSERT_EQ(CreateForm("Tickets", "", &archive), 0) << First();
    ZQArchiveInfoStruct back;
    Reset();
    ASSERT_EQ(ZQGetSchema(&control, Text("Tickets"), nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &back, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    // The number survives next to the flags, so a caller may read either form of the same setting.
    EXPECT_EQ(back.enable, 3u);
    EXPECT_EQ(back.archiveType,
              unsigned(ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_ENABLE_FIRST | ZQ_ARCHIVE_ENABLE_SECOND));
    EXPECT_STREQ(back.u.formName, "Tickets Archive");
    EXPECT_STREQ(back.description, "kept a year");
    EXPECT_EQ(back.ageQualifierInDays, 365u);
    // The description was allocated for the caller, while the struct is a local variable, hence
    // FALSE.
    FreeZQArchiveInfoStruct(&back, FALSE);
}

TEST_P(FormsE2E, FieldsAreCreatedReadChangedAndDeleted) {
    char *form = Text("ZQTESTD:Requests");
    ZQFieldMappingStruct map = {};
    map.fieldType = 1;
    ZQValueStruct def = {};
    // The default has to have the type of the field; the refusal table below shows message 166 for
    // a character field with a default of another type.
    def.dataType = ZQ_DATA_TYPE_CHAR;
    def.u.charVal = Text("none yet");
    ZQFieldLimitStruct limit = {};
    limit.dataType = ZQ_DATA_TYPE_CHAR;
    limit.u.charLimits.maxLength = 80;
    limit.u.charLimits.menuStyle = 1;
    limit.u.charLimits.qbeMatchOperation = 1;
    limit.u.charLimits.pattern = Text("");
    // An id of 0 asks for one to be assigned, and the call writes it back through the pointer. The
    // later calls of this test use that value.
    ZQInternalId id = 0;
    Reset();
    ZQPermissionStruct perm = {0, 1};
    ZQPermissionList perms = {1, &perm};
    ASSERT_EQ(ZQCreateField(&control, form, &id, FALSE, Text("Summary"), &map, ZQ_DATA_TYPE_CHAR, 2,
                            1, 0, &def, &perms, &limit, nullptr, Text("what it is about"), nullptr,
                            nullptr, nullptr, &status),
              0)
        << First();
    // The first id assigned on a fresh server, 2^29 + 1. The exact number holds because no earlier
    // create has run in this session.
    EXPECT_EQ(id, 536870913u);

    ZQNameType name = "";
    unsigned dataType = 0, option = 0;
    ZQValueStruct value;
    ZQFieldLimitStruct back;
    char *help = nullptr;
    Reset();
    // Reads back the parts that were given to the create call and have a layout of their own: the
    // default value, the limit and the help text.
    ASSERT_EQ(ZQGetField(&control, form, id, name, nullptr, &dataType, &option, nullptr, nullptr,
                         &value, nullptr, nullptr, &back, nullptr, &help, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(name, "Summary");
    EXPECT_EQ(dataType, unsigned(ZQ_DATA_TYPE_CHAR));
    EXPECT_EQ(option, 2u);
    // An ASSERT, because charVal is one arm of a union: with any other type the next line would
    // take unrelated bytes for a string pointer.
    ASSERT_EQ(value.dataType, unsigned(ZQ_DATA_TYPE_CHAR));
    EXPECT_STREQ(value.u.charVal, "none yet");
    EXPECT_EQ(back.u.charLimits.maxLength, 80u);
    EXPECT_STREQ(help, "what it is about");
    // Both structs own memory after the read, so they are released before the field is changed and
    // read again.
    FreeZQValueStruct(&value, FALSE);
    FreeZQFieldLimitStruct(&back, FALSE);
    free(help);

    // The option is passed by pointer so that null can mean no change; it therefore needs a
    // variable and cannot be a literal.
    unsigned newOption = 1;
    Reset();
    ASSERT_EQ(ZQSetField(&control, form, id, Text("Subject"), nullptr, &newOption, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                         &status),
              0);
    Reset();
    ASSERT_EQ(ZQGetField(&control, form, id, name, nullptr, nullptr, &option, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &status),
              0);
    // Name and option were changed in one call, so both are checked. The option went from 2 to 1,
    // which also shows that the variable was written again by this read.
    EXPECT_STREQ(name, "Subject");
    EXPECT_EQ(option, 1u);

    Reset();
    ASSERT_EQ(ZQDeleteField(&control, form, id, 0, &status), 0);
    // Two fields the fixture brought along. With the created field already deleted, id 1 should be
    // the sole one left.
    ZQInternalId fixture[] = {3, 8};
    ZQInternalIdList gone = {2, fixture};
    Reset();
    ASSERT_EQ(ZQDeleteMultipleFields(&control, form, &gone, 0, &status), 0);
    ZQInternalIdList ids = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListField(&control, form, 1, 0, nullptr, &ids, &status), 0);
    ASSERT_EQ(ids.numItems, 1u);
    EXPECT_EQ(ids.internalIdList[0], 1u);
    FreeZQInternalIdList(&ids, FALSE);
    Reset();
    // Deleting the same id a second time has to fail with its own message, which shows that the
    // first delete took effect on the server.
    EXPECT_EQ(ZQDeleteField(&control, form, id, 0, &status), 2);
    EXPECT_EQ(First(), 314);
}

// A field the server names with an empty name is given its id in decimal digits.
TEST_P(FormsE2E, AFieldWithoutANameIsNamedByItsId) {
    // A nonzero id is a request for that very id, in contrast to the 0 of the test before. The
    // name is null in the create call, so the number is all there is to name the field by.
    ZQInternalId id = 700;
    ZQPermissionStruct perm = {0, 1};
    ZQPermissionList perms = {1, &perm};
    Reset();
    ASSERT_EQ(ZQCreateField(&control, Text("ZQTESTD:Requests"), &id, TRUE, nullptr, nullptr,
                            ZQ_DATA_TYPE_INTEGER, 1, 1, 0, nullptr, &perms, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, &status),
              0);
    ZQNameType name = "";
    Reset();
    ASSERT_EQ(ZQGetField(&control, Text("ZQTESTD:Requests"), id, name, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    // Expected as text: the id 700 becomes the three digits "700" in the caller's name buffer.
    EXPECT_STREQ(name, "700");
}

// The selection lists: a custom list and a query list whose qualifier travels by pointer on the
// wire and in place in the caller's record.
TEST_P(FormsE2E, SelectionLimitsOfEveryStyleRoundTrip) {
    char *form = Text("ZQTESTD:Requests");
    // The numbers 0 and 5 leave a gap, so the second item would be wrong if its number were taken
    // from its position, which is 1.
    ZQEnumItemStruct items[] = {{"New", 0}, {"Closed", 5}};
    ZQFieldLimitStruct custom = {};
    custom.dataType = ZQ_DATA_TYPE_ENUM;
    // The style says which arm of the inner union is in use, so it has to be set together with
    // that arm.
    custom.u.enumLimits.listStyle = ZQ_ENUM_STYLE_CUSTOM;
    custom.u.enumLimits.u.customList = {2, items};

    ZQFieldLimitStruct query = {};
    query.dataType = ZQ_DATA_TYPE_ENUM;
    query.u.enumLimits.listStyle = ZQ_ENUM_STYLE_QUERY;
    // A reference into the union of the query limit: the assignments below fill that record in
    // place and nothing has to be copied back.
    ZQEnumQueryStruct &q = query.u.enumLimits.u.queryList;
    strcpy(q.schema, "States");
    strcpy(q.server, "other");
    q.nameField = 536870920;
    q.numberField = 536870921;
    // A small condition, field 7 compared with the integer 4. Tag 1 goes with the field id on the
    // left and tag 2 with the value on the right. The qualifier stores the address of this local,
    // so it has to outlive the create call in the loop.
    ZQRelOpStruct rel = {};
    rel.operation = 1;
    rel.operandLeft.tag = 1;
    rel.operandLeft.u.fieldId = 7;
    rel.operandRight.tag = 2;
    rel.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    rel.operandRight.u.value.u.intVal = 4;
    q.qualifier.operation = ZQ_COND_OP_REL_OP;
    q.qualifier.u.relOp = &rel;

    ZQPermissionStruct perm = {0, 1};
    ZQPermissionList perms = {1, &perm};
    // The loop runs over addresses, which lets the body tell the custom list from the query list
    // by comparing pointers.
    for (ZQFieldLimitStruct *limit : {&custom, &query}) {
        // Adds the style to any failure message, since both passes run through the same lines.
        SCOPED_TRACE(limit->u.enumLimits.listStyle);
        // Starts at 0 in each pass to get a new id. Both passes create a field named State and
        // neither is deleted, so the read goes by id and not by name.
        ZQInternalId id = 0;
        Reset();
        ASSERT_EQ(ZQCreateField(&control, form, &id, FALSE, Text("State"), nullptr,
                                ZQ_DATA_TYPE_ENUM, 1, 1, 0, nullptr, &perms, limit, nullptr,
                                nullptr, nullptr, nullptr, nullptr, &status),
                  0)
            << First();
        ZQFieldLimitStruct back;
        Reset();
        ASSERT_EQ(ZQGetField(&control, form, id, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, &back, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, &status),
                  0);
        ASSERT_EQ(back.dataType, unsigned(ZQ_DATA_TYPE_ENUM));
        // Type and style are asserted before the branches, because reading the wrong arm of the
        // union would give meaningless counts and pointers.
        ASSERT_EQ(back.u.enumLimits.listStyle, limit->u.enumLimits.listStyle);
        if (limit == &custom) {
            ASSERT_EQ(back.u.enumLimits.u.customList.numItems, 2u);
            EXPECT_STREQ(back.u.enumLimits.u.customList.enumItemList[1].itemName, "Closed");
            EXPECT_EQ(back.u.enumLimits.u.customList.enumItemList[1].itemNumber, 5u);
        } else {
            const ZQEnumQueryStruct &b = back.u.enumLimits.u.queryList;
            EXPECT_STREQ(b.schema, "States");
            EXPECT_STREQ(b.server, "other");
            EXPECT_EQ(b.nameField, 536870920u);
            EXPECT_EQ(b.numberField, 536870921u);
            ASSERT_EQ(b.qualifier.operation, unsigned(ZQ_COND_OP_REL_OP));
            // The pointer is followed in the next two lines, so a missing condition has to end the
            // test here instead of crashing it.
            ASSERT_NE(b.qualifier.u.relOp, nullptr);
            EXPECT_EQ(b.qualifier.u.relOp->operandLeft.u.fieldId, 7u);
            EXPECT_EQ(b.qualifier.u.relOp->operandRight.u.value.u.intVal, 4);
        }
        // Released inside the loop, because the record is declared anew for each pass and its
        // contents would otherwise be lost.
        FreeZQFieldLimitStruct(&back, FALSE);
    }
}

// Several fields in parallel lists: item i of every list belongs to item i of the exist list; a
// field the form lacks is marked absent and keeps its place.
TEST_P(FormsE2E, SeveralFieldsInParallelLists) {
    // The ids are not in ascending order and 99 does not exist. Answers in the order 8, 99, 1
    // therefore show that the result follows the request and not the order of the form.
    ZQInternalId asked[] = {8, 99, 1};
    ZQInternalIdList ids = {3, asked};
    ZQBooleanList exists = {0, nullptr};
    ZQNameList names = {0, nullptr};
    ZQUnsignedIntList types = {0, nullptr};
    ZQTextStringList help = {0, nullptr};
    ZQFieldLimitList limits = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetMultipleFields(&control, Text("ZQTESTD:Requests"), &ids, &exists, nullptr,
                                  &names, nullptr, &types, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &limits, nullptr, &help, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &status),
              0);
    ASSERT_EQ(exists.numItems, 3u);
    EXPECT_TRUE(exists.booleanList[0]);
    EXPECT_FALSE(exists.booleanList[1]);
    EXPECT_TRUE(exists.booleanList[2]);
    ASSERT_EQ(names.numItems, 3u);
    EXPECT_STREQ(names.nameList[0], "Short Description");
    EXPECT_STREQ(names.nameList[2], "Request ID");
    ASSERT_EQ(types.numItems, 3u);
    // The type list has an item for the absent field too, with type 0, so index 2 still belongs to
    // id 1.
    EXPECT_EQ(types.intList[1], 0u);
    EXPECT_EQ(types.intList[2], unsigned(ZQ_DATA_TYPE_CHAR));
    ASSERT_EQ(help.numItems, 3u);
    EXPECT_EQ(limits.numItems, 3u);
    FreeZQBooleanList(&exists, FALSE);
    FreeZQNameList(&names, FALSE);
    FreeZQUnsignedIntList(&types, FALSE);
    FreeZQTextStringList(&help, FALSE);
    FreeZQFieldLimitList(&limits, FALSE);

    // Without a place for the exist list nothing is asked, even without a session.
    ZQControlStruct none = {};
    Reset();
    EXPECT_EQ(ZQGetMultipleFields(&none, Text("ZQTESTD:Requests"), nullptr, nullptr, nullptr,
                                  &names, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &status),
              2);
    // The message is what tells this refusal from the one for a missing session, as the control
    // given here has none.
    EXPECT_EQ(First(), 292);
}

// The qualification parser reads the form's fields through the field calls.
TEST_P(FormsE2E, AQualificationIsParsedAgainstTheServersFields) {
    // Zeroed first, then filled by the parser, which allocates the condition that the release call
    // below gives back.
    ZQQualifierStruct q = {};
    ASSERT_EQ(ZQLoadZQQualifierStruct(&control, Text("ZQTESTD:Requests"), nullptr,
                                      Text("'Short Description' = \"x\""), &q, &status),
              0)
        << First();
    ASSERT_EQ(q.operation, unsigned(ZQ_COND_OP_REL_OP));
    ASSERT_NE(q.u.relOp, nullptr);
    // The text holds a field name and the parsed condition holds its id: Short Description was
    // resolved to 8.
    EXPECT_EQ(q.u.relOp->operandLeft.u.fieldId, 8u);
    FreeZQQualifierStruct(&q, FALSE);
    // A lower bound, because how often the parser asks for the fields is not fixed by this test.
    EXPECT_GE(Calls(15), 1);  // the field ids came from the server
}

// Runs the TEST_P tests above in the clear and the encrypted mode. The refusal tests below are a
// suite of their own and are not covered by it.
ZQTEST_IN_BOTH_MODES(FormsE2E);

// The checks of the form and field calls: each case fails (or warns) with its message and sends
// nothing of its procedure.
struct Refusal {
    const char *name;
    // The procedure the call would have used; the test looks for this number in the server's calls
    // and expects none.
    int proc;
    // 2 for a refused call and 1 for a warning that there is nothing to do.
    int result;
    // Compared with the first status item only, so a case should have a single thing wrong with
    // it.
    int message;
    // The table stores generic lambdas without captures. They run when the test runs, not when the
    // table is built, so their arguments are made at that moment.
    std::function<int(ZQControlStruct *, ZQStatusList *)> call;
};

// Found by GoogleTest when it prints a parameter. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const Refusal &r, std::ostream *os) {
    *os << r.name;
}

// Global because kPermissions keeps its address, and the create helper passes that list in every
// call.
ZQPermissionStruct kPublic = {0, 1};
ZQPermissionList kPermissions = {1, &kPublic};

// Fills in everything a case does not care about, so that the one bad argument stands out. The id
// is static but set to 0 on every call; otherwise a second successful create would ask for the id
// the first one was given.
int CreateField(ZQControlStruct *c, ZQStatusList *s, unsigned dataType, unsigned option,
                unsigned createMode, ZQValueStruct *def = nullptr,
                ZQFieldLimitStruct *limit = nullptr, ZQInternalId *idPlace = nullptr) {
    static ZQInternalId id;
    id = 0;
    return ZQCreateField(c, Text("ZQTESTD:Requests"), idPlace ? idPlace : &id, FALSE, Text("F"),
                         nullptr, dataType, option, createMode, 0, def, &kPermissions, limit,
                         nullptr, nullptr, nullptr, nullptr, nullptr, s);
}

// Returns the address of one static value that the next call overwrites, so two results cannot be
// used side by side. The text is not copied and has to live until the API call is done.
ZQValueStruct *Value(unsigned type, const char *text = nullptr) {
    static ZQValueStruct v;
    // Clears what an earlier case left in the union before the new type is set.
    v = {};
    v.dataType = type;
    if (type == ZQ_DATA_TYPE_CHAR) v.u.charVal = Text(text ? text : "x");
    return &v;
}

// Works like Value, with one static record that is reused. The character arm gets a style, a match
// operation and a pattern, so that the type is the part left to object to.
ZQFieldLimitStruct *Limit(unsigned type) {
    static ZQFieldLimitStruct l;
    l = {};
    l.dataType = type;
    if (type == ZQ_DATA_TYPE_CHAR) {
        l.u.charLimits.menuStyle = 1;
        l.u.charLimits.qbeMatchOperation = 1;
        l.u.charLimits.pattern = Text("");
    }
    return &l;
}

// Works on field 8 of the fixture. A null option, create mode or default stands for a part that is
// not to be changed, so passing null for all three leaves nothing to set.
int SetField(ZQControlStruct *c, ZQStatusList *s, unsigned *option, unsigned *createMode,
             unsigned setOptions, ZQValueStruct *def = nullptr) {
    return ZQSetField(c, Text("ZQTESTD:Requests"), 8, nullptr, nullptr, option, createMode, nullptr,
                      def, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, setOptions,
                      nullptr, s);
}

// Global, so the pointer that Value stores stays valid for the whole call.
const std::string kLongText(256, 'a');
// The set call takes these by address, which is why they are variables and not literals in the
// table.
unsigned kFive = 5, kZero = 0, kOne = 1;

// A row reads: name, procedure, result, first message, call. SetNothing, for example, calls
// procedure 13 with nothing to change and expects the warning result 1 with message 54. The name
// becomes part of the test's name, so it has to be unique and made of letters and digits.
const Refusal kRefusals[] = {
    {"CreateDataTypeOne", 14, 2, 110, [](auto c, auto s) { return CreateField(c, s, 1, 1, 1); }},
    {"CreateDataType44", 14, 2, 110, [](auto c, auto s) { return CreateField(c, s, 44, 1, 1); }},
    {"CreateOptionZero", 14, 2, 118, [](auto c, auto s) { return CreateField(c, s, 4, 0, 1); }},
    {"CreateModeThree", 14, 2, 119, [](auto c, auto s) { return CreateField(c, s, 4, 1, 3); }},
    {"CreateWithoutIdPlace", 14, 2, 178,
     [](auto c, auto s) {
         // Calls the API directly, because the helper replaces a null id place with its own
         // variable and the check would not be reached.
         return ZQCreateField(c, Text("ZQTESTD:Requests"), nullptr, FALSE, nullptr, nullptr, 4, 1,
                              1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, s);
     }},
    {"CreateAttachmentWithTextDefault", 14, 2, 111,
     [](auto c, auto s) { return CreateField(c, s, ZQ_DATA_TYPE_ATTACH, 1, 1, Value(4)); }},
    {"CreateDefaultOfAnotherType", 14, 2, 166,
     [](auto c, auto s) { return CreateField(c, s, ZQ_DATA_TYPE_CHAR, 1, 1, Value(2)); }},
    {"CreateDefaultOf256Bytes", 14, 2, 180,
     [](auto c, auto s) {
         // The type fits the field here, so the length of 256 is the one thing wrong.
         return CreateField(c, s, ZQ_DATA_TYPE_CHAR, 1, 1, Value(4, kLongText.c_str()));
     }},
    {"CreateLimitOfAnotherType", 14, 2, 167,
     [](auto c, auto s) {
         // The default is null, so the character limit on an integer field is what gets refused.
         return CreateField(c, s, ZQ_DATA_TYPE_INTEGER, 1, 1, nullptr, Limit(4));
     }},
    {"SetNothing", 13, 1, 54, [](auto c, auto s) { return SetField(c, s, nullptr, nullptr, 1); }},
    {"SetOptionFive", 13, 2, 118,
     [](auto c, auto s) { return SetField(c, s, &kFive, nullptr, 0); }},
    {"SetCreateModeZero", 13, 2, 119,
     [](auto c, auto s) { return SetField(c, s, nullptr, &kZero, 0); }},
    {"SetBothSetOptions", 13, 2, 182,
     [](auto c, auto s) { return SetField(c, s, &kOne, nullptr, 3); }},
    {"SetDefaultOf256Bytes", 13, 2, 180,
     [](auto c, auto s) {
         // The same text gives the same message 180 on the set path as on the create path, so both
         // have to keep the length check.
         return SetField(c, s, nullptr, nullptr, 0, Value(4, kLongText.c_str()));
     }},
    {"ListFieldsWithoutList", 15, 2, 105,
     [](auto c, auto s) {
         return ZQGetListField(c, Text("ZQTESTD:Requests"), 1, 0, nullptr, nullptr, s);
     }},
    {"ListFormsWithoutList", 11, 2, 105,
     [](auto c, auto s) {
         return ZQGetListSchema(c, 0, 0, nullptr, nullptr, nullptr, nullptr, s);
     }},
    {"SetFormNothing", 8, 1, 54,
     [](auto c, auto s) {
         // The new name equals the present one and the rest is null. That counts as nothing to
         // change and gives the same warning as an empty field change.
         return ZQSetSchema(c, Text("ZQTESTD:Requests"), Text("ZQTESTD:Requests"), nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, s);
     }},
};

class FormRefusals : public ::testing::TestWithParam<Refusal> {};

// Each row starts a server of its own, so the count at the end cannot include calls of another
// row. One fixed policy is used here instead of both modes.
TEST_P(FormRefusals, RefusedBeforeTheServerHearsOfIt) {
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSession(server, {"--encrypt-policy", "2"}, "Demo", &control, &status));
    const Refusal &r = GetParam();
    EXPECT_EQ(r.call(&control, &status), r.result);
    // Guards the index in the next line: with an empty status there is no first item to read.
    ASSERT_GT(status.numItems, 0u);
    EXPECT_EQ(status.statusList[0].messageNum, r.message);
    // The status is used again by the termination call below, so its messages are released first.
    FreeZQStatusList(&status, FALSE);
    // The space after the number keeps a short one from matching a longer one: "proc=8 " is not
    // found in a line with "proc=86 ". Other procedures are not counted, since opening the session
    // makes calls too.
    EXPECT_EQ(server.CountCalls({"proc=" + std::to_string(r.proc) + " "}), 0);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
}

// Uses the row's name as the suffix of the test name, so a single case can be picked with a filter
// and a failure names its row.
INSTANTIATE_TEST_SUITE_P(Table, FormRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

// Passing checks the table's neighbours fail: an attachment field takes a default of type 0, and
// a default of type 1 (a keyword) passes the type test of any field.
TEST(FormChecks, DefaultsOfTypeZeroAndOneAreAccepted) {
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSession(server, {"--encrypt-policy", "2"}, "Demo", &control, &status));
    // Differs from the refused attachment row in the type of the default alone, 0 instead of 4.
    EXPECT_EQ(CreateField(&control, &status, ZQ_DATA_TYPE_ATTACH, 1, 1, Value(0)), 0);
    FreeZQStatusList(&status, FALSE);
    // Built by hand because Value fills in no keyword number.
    ZQValueStruct keyword = {};
    keyword.dataType = ZQ_DATA_TYPE_KEYWORD;
    keyword.u.keyNum = 1;
    // An integer field with a default that is not an integer. For other types this mismatch is
    // refused with message 166, so a stricter type test would break this line first.
    EXPECT_EQ(CreateField(&control, &status, ZQ_DATA_TYPE_INTEGER, 1, 1, &keyword), 0);
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
}

}  // namespace
