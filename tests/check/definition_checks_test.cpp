// The definition checks: permissions, enumeration items, field limits by data type, character
// menus with their nesting, and the structure item lists of export and import.
#include <gtest/gtest.h>

#include <vector>

#include "check_fixture.h"

namespace {

// The limits start from an empty initializer, so a row sets the union member that belongs to its
// type and leaves the rest at zero.
ZQFieldLimitStruct Limit(unsigned int type) {
    ZQFieldLimitStruct l = {};
    l.dataType = type;
    return l;
}

// A character limit that passes; rows break one member.
ZQFieldLimitStruct CharLimit() {
    ZQFieldLimitStruct l = Limit(4);
    l.u.charLimits.menuStyle = 1;
    l.u.charLimits.qbeMatchOperation = 1;
    // An empty pattern is given on purpose: for a null one the check allocates its own, and since
    // CheckLimit works on a copy, the pointer to it would be lost on return.
    l.u.charLimits.pattern = Keep("");
    return l;
}

// Takes the limit by value so that a row can pass a temporary. Changes made by the check stay in
// this copy; a test that wants to see them has to call the check itself.
int CheckLimit(ZQFieldLimitStruct l, ZQStatusList *s) {
    return ValidateZQFieldLimitStruct(&l, s);
}

ZQCharMenuStruct Menu(unsigned int type) {
    ZQCharMenuStruct m = {};
    m.menuType = type;
    return m;
}

// A query menu that passes as it stands, with form, server, one label field and a value field.
// Rows take away one of these at a time.
ZQCharMenuStruct QueryMenu() {
    ZQCharMenuStruct m = Menu(2);
    strcpy(m.u.menuQuery.schema, "form");
    strcpy(m.u.menuQuery.server, "srv");
    m.u.menuQuery.labelField[0] = 8;
    m.u.menuQuery.valueField = 9;
    return m;
}

// Checks a copy of the menu with nullOK off. The level defaults to 0, the outermost menu, and the
// nesting rows pass their own.
int CheckMenu(ZQCharMenuStruct m, ZQStatusList *s, unsigned int level = 0) {
    return ValidateZQCharMenuStruct(&m, FALSE, level, s);
}

// The default name is valid, so rows about the type need not give one; the row about the name
// passes an empty string.
ZQStructItemStruct Item(unsigned int type, const char *name = "x") {
    ZQStructItemStruct i = {};
    i.type = type;
    strcpy(i.name, name);
    return i;
}

// The vector is taken by value because the list needs a pointer to items that aren't const. The
// list borrows the vector's storage, which lives until this function returns.
int CheckItems(std::vector<ZQStructItemStruct> items, ZQBoolean import, ZQStatusList *s) {
    ZQStructItemList l = {static_cast<unsigned int>(items.size()), items.data()};
    return ValidateZQStructItemList(&l, import, s);
}

}  // namespace

TEST_F(CheckTest, PermissionsAndEnumerationItems) {
    Run({
        {"permission 3 on the second item",
         [](ZQStatusList *s) {
             // The permissions 3 and 9 are both out of range, but the check stops at the second
             // item: 128 for the item, then 127 for the list.
             ZQPermissionStruct p[] = {{1, 2}, {2, 3}, {3, 9}};
             ZQPermissionList l = {3, p};
             return ValidateZQPermissionList(&l, FALSE, s);
         },
         Msgs({128, 127})},
        {"empty permissions: a warning",
         [](ZQStatusList *s) { return ValidateZQPermissionList(nullptr, FALSE, s); }, Msgs({50})},
        {"empty permissions with nullOK",
         [](ZQStatusList *s) { return ValidateZQPermissionList(nullptr, TRUE, s); },
         {}},
        {"permissions without array",
         [](ZQStatusList *s) {
             // The count says one, so this isn't the empty list that gets a warning but a list
             // without its array, an error with 165.
             ZQPermissionList l = {1, nullptr};
             return ValidateZQPermissionList(&l, FALSE, s);
         },
         Msgs({165})},
        {"enumeration empty",
         [](ZQStatusList *s) { return ValidateZQEnumItemList(nullptr, FALSE, s); }, Msgs({113})},
        {"enumeration item without name",
         [](ZQStatusList *s) {
             // The second item keeps its empty name, which gives 102 and then 114 for the list.
             // TRUE for nullOK excuses an empty list, not an empty name.
             ZQEnumItemStruct items[2] = {};
             strcpy(items[0].itemName, "a");
             ZQEnumItemList l = {2, items};
             return ValidateZQEnumItemList(&l, TRUE, s);
         },
         Msgs({102, 114})},
    });
    // The result matters here, not just the message: 1 is below the 2 that errors return. A count
    // of 0 behaves like the null list in the table.
    ZQPermissionList empty = {0, nullptr};
    EXPECT_EQ(ValidateZQPermissionList(&empty, FALSE, &status), 1) << "a warning, not an error";
}

TEST_F(CheckTest, FieldLimitsByDataType) {
    // Rows built with Latin count on this: 128 characters make 256 bytes at the server, and 33
    // make 66.
    ServerInUtf8();
    Run({
        {"no limits", [](ZQStatusList *s) { return ValidateZQFieldLimitStruct(nullptr, s); }, {}},
        {"types without rules",
         [](ZQStatusList *s) {
             // These types pass with nothing but zeros behind them. The loop returns at the first
             // one that is refused, which would fail the row.
             for (unsigned int type : {0u, 7u, 14u, 42u})
                 if (int rc = CheckLimit(Limit(type), s)) return rc;
             return 0;
         },
         {}},
        {"type 1", [](ZQStatusList *s) { return CheckLimit(Limit(1), s); }, Msgs({129})},
        {"type 9", [](ZQStatusList *s) { return CheckLimit(Limit(9), s); }, Msgs({129})},
        {"type 44", [](ZQStatusList *s) { return CheckLimit(Limit(44), s); }, Msgs({129})},
        {"integer low above high",
         [](ZQStatusList *s) {
             auto l = Limit(2);
             // The lower bound 1 is above the upper bound -1, a range that no number could meet.
             l.u.intLimits = {1, -1};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"real precision -1",
         [](ZQStatusList *s) {
             auto l = Limit(3);
             // A precision of -1 is the lowest a real limit accepts, and -2 in the next row is
             // refused. The currency row shows that -1 isn't accepted there.
             l.u.realLimits = {0, 1, -1};
             return CheckLimit(l, s);
         },
         {}},
        {"real precision -2",
         [](ZQStatusList *s) {
             auto l = Limit(3);
             l.u.realLimits = {0, 1, -2};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"character valid", [](ZQStatusList *s) { return CheckLimit(CharLimit(), s); }, {}},
        {"character menu style 3",
         [](ZQStatusList *s) {
             auto l = CharLimit();
             l.u.charLimits.menuStyle = 3;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"character full text 8",
         [](ZQStatusList *s) {
             auto l = CharLimit();
             // The base limit from CharLimit passes, so 129 comes from this option alone; the same
             // holds for the other character rows.
             l.u.charLimits.fullTextOptions = 8;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"character menu of 256 at the server",
         [](ZQStatusList *s) {
             auto l = CharLimit();
             // The name fits the field here with 128 bytes but takes 256 in the server's character
             // set, and it is the converted length that counts.
             strcpy(l.u.charLimits.charMenu, Latin(128).c_str());
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"character storage option 4",
         [](ZQStatusList *s) {
             auto l = CharLimit();
             l.u.charLimits.storageOptionForCLOB = 4;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"character pattern of 256",
         [](ZQStatusList *s) {
             auto l = CharLimit();
             // The pattern is plain text, so its 256 bytes are the same on both sides and are too
             // long even without conversion.
             l.u.charLimits.pattern = Keep(Repeat(256));
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"diary full text 2",
         [](ZQStatusList *s) {
             auto l = Limit(5);
             // The accepted options aren't a simple range: 2 is refused here, while the larger 5
             // passes in the next row.
             l.u.diaryLimits.fullTextOptions = 2;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"diary full text 5",
         [](ZQStatusList *s) {
             auto l = Limit(5);
             l.u.diaryLimits.fullTextOptions = 5;
             return CheckLimit(l, s);
         },
         {}},
        {"enumeration style 4",
         [](ZQStatusList *s) {
             auto l = Limit(6);
             // A wrong list style has its own message, 8949, where most other limits in this table
             // fall back on 129.
             l.u.enumLimits.listStyle = 4;
             return CheckLimit(l, s);
         },
         Msgs({8949})},
        {"bitmask with an empty regular list",
         [](ZQStatusList *s) {
             auto l = Limit(8);
             // Style 1 is the regular list, left empty here. The result is the 113 that the
             // enumeration list check gives when empty lists aren't allowed.
             l.u.maskLimits.listStyle = 1;
             return CheckLimit(l, s);
         },
         Msgs({113})},
        {"enumeration query without server",
         [](ZQStatusList *s) {
             auto l = Limit(6);
             l.u.enumLimits.listStyle = 3;
             // The form is named and the server isn't, so 102 stands for the missing server.
             strcpy(l.u.enumLimits.u.queryList.schema, "f");
             return CheckLimit(l, s);
         },
         Msgs({102})},
        {"decimal without high",
         [](ZQStatusList *s) {
             auto l = Limit(10);
             // Both ends of the range are texts and both are required, so a null upper end gives
             // 129.
             l.u.decimalLimits = {Keep("1"), nullptr, 2};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"currency precision -1",
         [](ZQStatusList *s) {
             auto l = Limit(12);
             // The range is valid, 1 to 2, which leaves the precision of -1 as the one cause of
             // 129.
             l.u.currencyLimits.rangeLow = Keep("1");
             l.u.currencyLimits.rangeHigh = Keep("2");
             l.u.currencyLimits.precision = -1;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"attachment type 2",
         [](ZQStatusList *s) {
             auto l = Limit(11);
             l.u.attachLimits = {10, 2, 0};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"attachment size 2^31",
         [](ZQStatusList *s) {
             auto l = Limit(11);
             // This is 2 to the power of 31, one more than a signed 32-bit integer can hold. The
             // type 1 is valid, so the size alone is refused.
             l.u.attachLimits = {2147483648u, 1, 0};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"date min above max",
         [](ZQStatusList *s) {
             auto l = Limit(13);
             l.u.dateLimits = {5, -5};
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"table without form", [](ZQStatusList *s) { return CheckLimit(Limit(33), s); },
         Msgs({102})},
        {"table retrieving 10000",
         [](ZQStatusList *s) {
             auto l = Limit(33);
             strcpy(l.u.tableLimits.schema, "f");
             strcpy(l.u.tableLimits.server, "s");
             // Form and server are filled in first, as a missing form would give 102 before the
             // number of rows came into question.
             l.u.tableLimits.maxRetrieve = 10000;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"table sample server of 66 at the server",
         [](ZQStatusList *s) {
             auto l = Limit(33);
             strcpy(l.u.tableLimits.schema, "f");
             strcpy(l.u.tableLimits.server, "s");
             // The sample server is optional and stays empty in other rows, but once given it must
             // fit: 66 bytes after conversion give 103.
             strcpy(l.u.tableLimits.sampleServer, Latin(33).c_str());
             return CheckLimit(l, s);
         },
         Msgs({103})},
        {"column length 300 and source 9",
         [](ZQStatusList *s) {
             auto l = Limit(34);
             l.u.columnLimits.colLength = 300;
             // Two members are off, but a single 129 is expected and not the 118 that a bad source
             // gives in the next row.
             l.u.columnLimits.dataSource = 9;
             return CheckLimit(l, s);
         },
         Msgs({129})},
        {"column source 5",
         [](ZQStatusList *s) {
             auto l = Limit(34);
             l.u.columnLimits.dataSource = 5;
             return CheckLimit(l, s);
         },
         Msgs({118})},
        {"display length units 2",
         [](ZQStatusList *s) {
             auto l = Limit(43);
             l.u.displayLimits.lengthUnits = 2;
             return CheckLimit(l, s);
         },
         Msgs({129})},
    });
}

// The check fills in a missing pattern in the caller's struct, so this test calls it directly
// instead of through CheckLimit, which would drop the change with its copy.
TEST_F(CheckTest, CharacterLimitWithoutPatternGetsAnEmptyOne) {
    ZQFieldLimitStruct l = CharLimit();
    l.u.charLimits.pattern = nullptr;
    EXPECT_EQ(ValidateZQFieldLimitStruct(&l, &status), 0);
    // Has to be an ASSERT: with a null pattern the comparison below would have no text to work on,
    // so the test must end here.
    ASSERT_NE(l.u.charLimits.pattern, nullptr);
    EXPECT_STREQ(l.u.charLimits.pattern, "");
    // The empty pattern was allocated by the check and belongs to the caller from then on, who
    // releases it with free.
    free(l.u.charLimits.pattern);
}

TEST_F(CheckTest, CharacterMenus) {
    // Static so that lambdas without captures can reach it. One set of 200 valid items serves both
    // rows about the length of a list; the count in the menu decides how many are looked at.
    static std::vector<ZQCharMenuItemStruct> items(200);
    for (auto &item : items) {
        strcpy(item.menuLabel, "l");
        item.menuType = 1;
        item.u.menuValue = Keep("v");
    }
    // Levels count from 0, so 15 is the deepest that passes and 16 gives 321, even for a menu of
    // type 0 that holds nothing.
    Run({
        {"none at level 15", [](ZQStatusList *s) { return CheckMenu(Menu(0), s, 15); }, {}},
        {"none at level 16", [](ZQStatusList *s) { return CheckMenu(Menu(0), s, 16); },
         Msgs({321})},
        {"missing menu",
         [](ZQStatusList *s) { return ValidateZQCharMenuStruct(nullptr, FALSE, 0, s); },
         Msgs({112})},
        {"type 7", [](ZQStatusList *s) { return CheckMenu(Menu(7), s); }, Msgs({206})},
        {"list of 199",
         [](ZQStatusList *s) {
             auto m = Menu(1);
             // The count is one less than the vector holds, which makes this the longest list
             // accepted; all 200 give 357 in the next row.
             m.u.menuList = {199, items.data()};
             return CheckMenu(m, s);
         },
         {}},
        {"list of 200",
         [](ZQStatusList *s) {
             auto m = Menu(1);
             m.u.menuList = {200, items.data()};
             return CheckMenu(m, s);
         },
         Msgs({357})},
        {"empty list", [](ZQStatusList *s) { return CheckMenu(Menu(1), s); }, Msgs({112})},
        {"item without label",
         [](ZQStatusList *s) {
             // The empty label gives 102 first, then 130 for the item. The missing value isn't
             // reported, as the check has already stopped.
             ZQCharMenuItemStruct item = {};
             item.menuType = 1;
             return ValidateZQCharMenuItemStruct(&item, 0, s);
         },
         Msgs({102, 130})},
        {"item of type 3",
         [](ZQStatusList *s) {
             ZQCharMenuItemStruct item = {"l", 3, {}};
             return ValidateZQCharMenuItemStruct(&item, 0, s);
         },
         Msgs({131})},
        {"item value of 256",
         [](ZQStatusList *s) {
             ZQCharMenuItemStruct item = {"l", 1, {}};
             // One byte more than the longest value; here 130 comes alone, without a message on
             // the length before it.
             item.u.menuValue = Keep(Repeat(256));
             return ValidateZQCharMenuItemStruct(&item, 0, s);
         },
         Msgs({130})},
        {"item without child menu",
         [](ZQStatusList *s) {
             // Type 2 leads to a child menu, and a null one gives 112, the same as a missing menu
             // at the top.
             ZQCharMenuItemStruct item = {"l", 2, {}};
             return ValidateZQCharMenuItemStruct(&item, 0, s);
         },
         Msgs({112})},
        {"child menu at level 16",
         [](ZQStatusList *s) {
             static ZQCharMenuStruct child = Menu(0);
             ZQCharMenuItemStruct item = {"l", 2, {}};
             item.u.childMenu = &child;
             // The item is checked at level 15 and passes level 16 on to its child, one step too
             // deep. The child is an empty menu, so nothing but the nesting can be at fault.
             return ValidateZQCharMenuItemStruct(&item, 15, s);
         },
         Msgs({321})},
        {"query valid", [](ZQStatusList *s) { return CheckMenu(QueryMenu(), s); }, {}},
        {"query without label field",
         [](ZQStatusList *s) {
             auto m = QueryMenu();
             // Field id 0 is refused with the id as the text of 314, followed by 130 for the menu.
             // Added compares these texts as well, which Msgs leaves out.
             m.u.menuQuery.labelField[0] = 0;
             return CheckMenu(m, s);
         },
         Added{{314, "0"}, {130, ""}}},
        {"query without value field",
         [](ZQStatusList *s) {
             auto m = QueryMenu();
             m.u.menuQuery.valueField = 0;
             return CheckMenu(m, s);
         },
         Added{{314, "0"}, {130, ""}}},
        {"query without server",
         [](ZQStatusList *s) {
             auto m = QueryMenu();
             // Unlike the field ids above, an empty server is reported by 130 alone.
             m.u.menuQuery.server[0] = '\0';
             return CheckMenu(m, s);
         },
         Msgs({130})},
        {"query with bad qualifier",
         [](ZQStatusList *s) {
             auto m = QueryMenu();
             // The qualifier is embedded in the menu; its 142 comes before the menu's 130.
             m.u.menuQuery.qualifier.operation = 6;
             return CheckMenu(m, s);
         },
         Msgs({142, 130})},
        {"file location 3",
         [](ZQStatusList *s) {
             auto m = Menu(3);
             // The name is given, so 208 belongs to the location. The next row turns this round,
             // with a valid location and no name, and gets 209.
             m.u.menuFile = {3, Keep("f")};
             return CheckMenu(m, s);
         },
         Msgs({208})},
        {"file without name",
         [](ZQStatusList *s) {
             auto m = Menu(3);
             m.u.menuFile = {1, nullptr};
             return CheckMenu(m, s);
         },
         Msgs({209})},
        {"SQL without value index",
         [](ZQStatusList *s) {
             auto m = Menu(4);
             strcpy(m.u.menuSQL.server, "srv");
             m.u.menuSQL.sqlCommand = Keep("select");
             // Server, command and label index are set, so the value index left at 0 is the one
             // thing missing.
             m.u.menuSQL.labelIndex[0] = 1;
             return CheckMenu(m, s);
         },
         Msgs({130})},
        {"search style without name", [](ZQStatusList *s) { return CheckMenu(Menu(5), s); },
         Msgs({130})},
        {"data dictionary struct type 3",
         [](ZQStatusList *s) {
             auto m = Menu(6);
             strcpy(m.u.menuDD.server, "srv");
             m.u.menuDD.structType = 3;
             return CheckMenu(m, s);
         },
         Msgs({130})},
        {"data dictionary of fields",
         [](ZQStatusList *s) {
             auto m = Menu(6);
             strcpy(m.u.menuDD.server, "srv");
             // Structure type 2 passes with the rest of its members at zero, and 3 in the row
             // above is the first refused.
             m.u.menuDD.structType = 2;
             return CheckMenu(m, s);
         },
         {}},
    });
}

// Some types carry a high bit on top of the number, and what is allowed depends on the number, the
// bit and the direction. A refused type adds 133 with the type as text, then 134 for the list.
TEST_F(CheckTest, StructureItems) {
    Run({
        {"export of types 2, 103 and marked 5",
         [](ZQStatusList *s) {
             // 0x40000005 is type 5 with the marking bit 0x40000000. Plain type 2 passes on
             // export, but not with that bit: the row "marked 2" expects 1073741826, which is
             // 1073741824 plus 2, so the message shows the whole number with its bit.
             return CheckItems({Item(2), Item(103), Item(0x40000005)}, FALSE, s);
         },
         {}},
        {"import of type 2",
         [](ZQStatusList *s) {
             // Type 2, fine on export, is refused on import. Type 1 before it passes, so 133 names
             // the second item.
             return CheckItems({Item(1), Item(2)}, TRUE, s);
         },
         Added{{133, "2"}, {134, ""}}},
        {"type 5 with the overlay bit",
         [](ZQStatusList *s) { return CheckItems({Item(0x20000005)}, TRUE, s); },
         {}},
        {"type 19", [](ZQStatusList *s) { return CheckItems({Item(19)}, FALSE, s); },
         Added{{133, "19"}, {134, ""}}},
        {"marked 2", [](ZQStatusList *s) { return CheckItems({Item(0x40000002)}, FALSE, s); },
         Added{{133, "1073741826"}, {134, ""}}},
        {"item without name", [](ZQStatusList *s) { return CheckItems({Item(1, "")}, FALSE, s); },
         Msgs({102, 134})},
        {"empty export",
         [](ZQStatusList *s) { return ValidateZQStructItemList(nullptr, FALSE, s); }, Msgs({132})},
        {"empty import",
         [](ZQStatusList *s) { return ValidateZQStructItemList(nullptr, TRUE, s); },
         {}},
        {"no array",
         [](ZQStatusList *s) {
             // An import may be empty, but a count of 1 without an array is still an error with
             // 165.
             ZQStructItemList l = {1, nullptr};
             return ValidateZQStructItemList(&l, TRUE, s);
         },
         Msgs({165})},
    });
}
