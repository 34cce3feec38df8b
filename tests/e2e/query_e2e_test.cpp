// End-to-end tests of the query layer's reads against zqtestd: a qualification typed against the
// fields of the server's fixture form, a name the form lacks refused with its position, a query
// menu expanded on the client from the entries of a stored form, sorted on its label field with
// the repeated pair dropped, and a menu whose form the server refuses to list keeps its
// definition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "e2e_values.h"
#include "query/menu_expand.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Char;

// Each test gets its own server and session. The one status list is shared by the calls of a test,
// so it is freed before a call whose messages are then checked by position.
class QueryE2E : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which is
    // why TearDown looks at the session id before it ends the session.
    void SetUp() override {
        ASSERT_TRUE(
            zqtest::OpenSession(server, {"--encrypt-policy", "2"}, "Demo", &control, &status));
    }
    void TearDown() override {
        // Emptied before ZQTermination writes to the same list, and again afterwards for whatever
        // the termination reported.
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    // Stores one entry with the label in field 8 and the value in field 9, the two fields the menu
    // tests name. A failed ASSERT leaves only this helper; the calling test carries on.
    void Create(const char *label, const char *value) {
        std::vector<ZQFieldValueStruct> values = {Char(8, label), Char(9, value)};
        ZQFieldValueList list = {static_cast<unsigned>(values.size()), values.data()};
        ZQEntryIdType id = {};
        ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>("Colours"), &list, id, &status), 0);
        FreeZQStatusList(&status, FALSE);
    }
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

TEST_F(QueryE2E, QualificationParsedAgainstTheServersFields) {
    ZQQualifierStruct q = {};
    // NOT binds tighter than AND, and AND tighter than OR, so the text must parse as OR(AND(LIKE,
    // >), NOT(=)). The checks below walk that tree from the root down.
    const char *text =
        "'Short Description' LIKE \"Print%\" AND 'Create Date' > 5 OR NOT "
        "'Request ID' = \"000000000000001\"";
    ASSERT_EQ(ZQLoadZQQualifierStruct(&control, "ZQTESTD:Requests", nullptr, text, &q, &status), 0);
    ASSERT_EQ(q.operation, unsigned{ZQ_COND_OP_OR});
    // Both pointers lead into q's own tree and are valid only until q is freed below.
    const ZQQualifierStruct *both = q.u.andor.operandLeft, *negated = q.u.andor.operandRight;
    ASSERT_EQ(both->operation, unsigned{ZQ_COND_OP_AND});
    const ZQRelOpStruct *like = both->u.andor.operandLeft->u.relOp;
    EXPECT_EQ(like->operation, 7u);              // LIKE
    EXPECT_EQ(like->operandLeft.u.fieldId, 8u);  // by the name the server gave the field
    EXPECT_STREQ(like->operandRight.u.value.u.charVal, "Print%");
    EXPECT_EQ(both->u.andor.operandRight->u.relOp->operandLeft.u.fieldId, 3u);
    ASSERT_EQ(negated->operation, unsigned{ZQ_COND_OP_NOT});
    EXPECT_EQ(negated->u.notQual->u.relOp->operandLeft.u.fieldId, 1u);
    FreeZQQualifierStruct(&q, FALSE);
    EXPECT_GE(server.CountCalls({"proc=15 "}), 1);  // the form's fields were read

    // Emptied so that statusList[0] below can only be a message of the failing parse.
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, "ZQTESTD:Requests", nullptr, "'Nowhere' = 1", &q,
                                      &status),
              2);
    ASSERT_GE(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_QUAL_NO_FIELD);
    FreeZQQualifierStruct(&q, FALSE);
}

TEST_F(QueryE2E, QueryMenuFromTheStoredEntries) {
    Create("Red", "r");
    Create("Blue", "b");
    Create("Red", "r");  // the same pair again
    Create("Green", "g");
    ZQCharMenuStruct menu = {};
    menu.menuType = ZQ_CHAR_MENU_QUERY;
    strcpy(menu.u.menuQuery.schema, "Colours");
    strcpy(menu.u.menuQuery.server, "@");
    // The same fields that Create fills: 8 holds the label and 9 the value.
    menu.u.menuQuery.labelField[0] = 8;
    menu.u.menuQuery.valueField = 9;
    menu.u.menuQuery.sortOnLabel = TRUE;
    // The expansion works in place: on success the type turns from QUERY to LIST, and from then on
    // the union must be read as menuList.
    ASSERT_EQ(ExpandZQCharMenuQueryStruct(&control, &menu, &status), 0);
    ASSERT_EQ(menu.menuType, unsigned{ZQ_CHAR_MENU_LIST});
    std::vector<std::string> items;
    for (unsigned i = 0; i < menu.u.menuList.numItems; ++i) {
        const ZQCharMenuItemStruct &item = menu.u.menuList.charMenuList[i];
        items.push_back(std::string(item.menuLabel) + "=" + item.u.menuValue);
    }
    // Four entries were stored, but Red=r twice, so three items remain, in label order and not in
    // the order of creation.
    EXPECT_EQ(items, (std::vector<std::string>{"Blue=b", "Green=g", "Red=r"}));
    // The space after the number keeps procedures such as 50 or 59 from being counted.
    EXPECT_GE(server.CountCalls({"proc=5 "}), 1);  // listed through ZQGetListEntry
    FreeZQCharMenuStruct(&menu, FALSE);
}

TEST_F(QueryE2E, FileMenuKeptOnTheServerIsReadThroughItsExport) {
    ZQCharMenuStruct menu = {}, out = {};
    menu.menuType = ZQ_CHAR_MENU_FILE;
    menu.u.menuFile.fileLocation = 1;  // on the server
    menu.u.menuFile.filename = const_cast<char *>("colours.menu");
    unsigned matches = 0;
    // Here the result goes to a separate struct. A warning (1) is accepted too; only 2 and above
    // fail the test.
    ASSERT_LT(ZQExpandCharMenu(&control, &menu, 0, &out, &matches, &status), 2);
    ASSERT_EQ(out.menuType, unsigned{ZQ_CHAR_MENU_LIST});
    ASSERT_GT(out.u.menuList.numItems, 0u);
    EXPECT_STREQ(out.u.menuList.charMenuList[0].menuLabel, "line 0 of colours.menu");
    EXPECT_GE(server.CountCalls({"proc=45 "}), 1);
    // Only the result is freed: the filename in menu points to a string literal.
    FreeZQCharMenuStruct(&out, FALSE);
}

TEST_F(QueryE2E, RefusedListKeepsTheDefinitionAndTheServersMessage) {
    // Makes the server answer procedure 5, the listing behind a query menu, with error 9350. No
    // entries are created, since the listing never succeeds.
    server.SetControl("status,proc=5,num=9350,type=2\n");
    ZQCharMenuStruct menu = {};
    menu.menuType = ZQ_CHAR_MENU_QUERY;
    strcpy(menu.u.menuQuery.schema, "Colours");
    menu.u.menuQuery.labelField[0] = 8;
    menu.u.menuQuery.valueField = 9;
    EXPECT_EQ(ExpandZQCharMenuQueryStruct(&control, &menu, &status), 2);
    EXPECT_EQ(menu.menuType, unsigned{ZQ_CHAR_MENU_QUERY});  // the definition stays
    bool seen = false;
    // The whole list is searched, so the test does not depend on where the server's message stands
    // among the others.
    for (unsigned i = 0; i < status.numItems; ++i) seen |= status.statusList[i].messageNum == 9350;
    EXPECT_TRUE(seen);
}

}  // namespace
