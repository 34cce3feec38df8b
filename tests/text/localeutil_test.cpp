// Locale text and list menus: locale splitting bounded by its record, list-menu text from
// buffers and files (levels, comments, line ends, errors), menus from query rows with dead
// levels collapsed, and every allocation failure releasing what was built.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include <zq/release.h>

#include "native_fixture.h"
#include "base/record_alloc.h"
#include "text/codeset.h"
#include "locale/localeutil.h"

namespace {

// A null part means the text does not contain it, which the test keeps apart from a part that is
// present but empty.
struct LocaleCase {
    const char *text;
    const char *language, *territory, *codeset, *modifier;
};

TEST(ParseLocale, SplitsIntoParts) {
    // A codeset is split off here only when a territory comes before it: fr_FR.ISO8859-1 gives
    // three parts, while en.UTF-8 stays whole as the language.
    const LocaleCase cases[] = {
        {"ja_JP.eucJP@x", "ja", "JP", "eucJP", "x"},
        {"en.UTF-8", "en.UTF-8", nullptr, nullptr, nullptr},
        {"de_DE", "de", "DE", nullptr, nullptr},
        {"fr_FR.ISO8859-1", "fr", "FR", "ISO8859-1", nullptr},
        {"C", "C", nullptr, nullptr, nullptr},
    };
    // An absent part equals only another absent part. The null checks come first because strcmp
    // must not be given a null pointer.
    auto same = [](const char *a, const char *b) {
        return (a == nullptr && b == nullptr) || (a && b && strcmp(a, b) == 0);
    };
    for (const LocaleCase &c : cases) {
        // The record starts uninitialized, so the null parts expected below must be written by
        // ParseLocale itself.
        ZQParsedLocale p;
        ASSERT_EQ(ParseLocale(c.text, &p), 0) << c.text;
        EXPECT_TRUE(same(p.language, c.language)) << c.text;
        EXPECT_TRUE(same(p.territory, c.territory)) << c.text;
        EXPECT_TRUE(same(p.codeset, c.codeset)) << c.text;
        EXPECT_TRUE(same(p.modifier, c.modifier)) << c.text;
    }
    // An empty text is a success without a language, while a missing record is an error.
    ZQParsedLocale p;
    EXPECT_EQ(ParseLocale("", &p), 0);
    EXPECT_EQ(p.language, nullptr);
    EXPECT_EQ(ParseLocale("en_US", nullptr), -1);
    // A text longer than the record holds is refused, not copied past its end.
    std::string longest(ZQ_MAX_LOCALE_SIZE, 'a');
    EXPECT_EQ(ParseLocale(longest.c_str(), &p), 0);
    EXPECT_EQ(ParseLocale((longest + "b").c_str(), &p), -1);
    // The same record held the previous, successful parse, so a null language shows that a refused
    // text also clears the old result.
    EXPECT_EQ(p.language, nullptr);
}

// A readable picture of a menu tree: "label=value" items, child menus in brackets.
std::string Show(const ZQCharMenuStruct *menu) {
    // "-" stands for no list at all, whereas a list without items gives an empty string. The
    // "\tfirst" case below relies on this: its error leaves an empty list, not a missing one.
    if (menu == nullptr || menu->menuType != ZQ_CHAR_MENU_LIST) return "-";
    std::string out;
    const ZQCharMenuList &list = menu->u.menuList;
    for (unsigned i = 0; i < list.numItems; ++i) {
        const ZQCharMenuItemStruct &item = list.charMenuList[i];
        if (i) out += ",";
        out += item.menuLabel;
        if (item.menuType == ZQ_MENU_TYPE_VALUE) {
            out += std::string("=") + item.u.menuValue;
        } else {
            out += "[";
            // The recursion puts a child menu inside its parent's brackets, so item A with the
            // child B=2 reads "A[B=2]".
            out += Show(item.u.childMenu) + "]";
        }
    }
    return out;
}

struct MenuCase {
    const char *text;
    int result;
    const char *tree;  // after the text, or what was built before the error
};

TEST(ListMenu, BuffersBecomeMenuTrees) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    // A line without a backslash uses its label as its value too, so D becomes D=D. Only the first
    // backslash separates: E\a\b gives the value a\b. A deeper next line turns an item into a
    // child menu and drops its own value, as with the 1 of A\1 in the first case.
    const MenuCase cases[] = {
        {"A\\1\n\tB\\2\nD", 0, "A[B=2],D=D"},
        {"A\r\n\tB\\2\r\n\t\tC\\3\r\n\tE\\4\r\nF\\5", 0, "A[B[C=3],E=4],F=5"},
        {"# comment\nA\\1\n\n#\tnot an item\nB", 0, "A=1,B=B"},
        // Two tabs deeper opens one level; the next such line opens the next one.
        {"A\n\t\tdeep\\x\n\t\tsame\\y", 0, "A[deep[same=y]]"},
        {"A\n\tB\n\t\tC\n\t\t\tD\nE\\a\\b", 0, "A[B[C[D=D]]],E=a\\b"},
        {"\tfirst", ZQ_ERROR_BAD_MENU, ""},
        {"A\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tX", ZQ_ERROR_MENU_TOO_DEEP, "A=A"},
        {"A\\1\nB\\2\nC\\3\nD\\4\nE\\5\nF\\6\nG\\7", 0, "A=1,B=2,C=3,D=4,E=5,F=6,G=7"},
        {"\xC3\xA4\\\xC3\xB6", 0, "\xC3\xA4=\xC3\xB6"},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.text);
        int64_t live = ZqRecordLiveBlocks();
        // The conversion takes a writable buffer, so it gets a copy and not the string literal.
        std::string text = c.text;
        ZQCharMenuStruct menu;
        EXPECT_EQ(ConvertBufferToListMenu(text.data(), &menu), c.result);
        EXPECT_EQ(Show(&menu), c.tree);
        // This is needed after errors as well: a bad line leaves the items built before it in the
        // menu, and the block count below would otherwise not return to its start.
        FreeZQCharMenuStruct(&menu, FALSE);
        EXPECT_EQ(ZqRecordLiveBlocks(), live);
    }
    ZQCharMenuStruct menu;
    // A null buffer counts as an empty menu and succeeds; only a missing output structure is an
    // error.
    EXPECT_EQ(ConvertBufferToListMenu(nullptr, &menu), 0);
    EXPECT_EQ(menu.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_NONE));
    EXPECT_EQ(ConvertBufferToListMenu(nullptr, nullptr), ZQ_ERROR_INVALID_DATA);
    int level = 0;
    EXPECT_EQ(StringToListMenuEntry(nullptr, &level, nullptr, &menu), ZQ_ERROR_MENU_NULL_ARGUMENT);
}

TEST(ListMenu, ShiftJisBackslashBytesAreNotSeparators) {
    NativeCodeSet native(ZQ_CODESET_SJIS);
    // SO (83 5C) ends in the byte of a backslash.
    std::string text = "x\x83\x5Cy\\v";
    ZQCharMenuStruct menu;
    ASSERT_EQ(ConvertBufferToListMenu(text.data(), &menu), 0);
    // The split falls at the backslash before v. A byte-wise search would stop inside SO and leave
    // half a character in the label.
    EXPECT_EQ(Show(&menu), "x\x83\x5Cy=v");
    FreeZQCharMenuStruct(&menu, FALSE);
}

TEST(ListMenu, LabelsAndValuesAreCutInWholeCharacters) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    std::string longLabel;
    for (int i = 0; i < 200; ++i) longLabel += "\xC3\xA4";  // 400 bytes
    std::string text = longLabel + "\\" + longLabel;
    ZQCharMenuStruct menu;
    ASSERT_EQ(ConvertBufferToListMenu(text.data(), &menu), 0);
    const ZQCharMenuItemStruct &item = menu.u.menuList.charMenuList[0];
    // A label holds up to 254 bytes, which 127 two-byte characters fill exactly. A value may have
    // 255, an odd number, so it is cut one byte earlier.
    EXPECT_EQ(strlen(item.menuLabel), 254u);
    EXPECT_EQ(strlen(item.u.menuValue), 254u);  // 255 would split a character
    FreeZQCharMenuStruct(&menu, FALSE);
}

TEST(ListMenu, FilesBecomeMenuTrees) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    // mkstemp writes the final name over the X's, so this must be a writable array.
    char path[] = "/tmp/zq_menu_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The backslash before "long" lies past the part of the line that is kept. The line therefore
    // counts as having no value, and its label text serves as both, cut to 254 and 255 bytes
    // below.
    std::string text = "A\\1\r\n\tB\\2\n" + std::string(700, 'L') + "\\long\nD\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ZQCharMenuStruct menu;
    ASSERT_EQ(ConvertFileToListMenu(path, &menu), 0);
    // The over-long line keeps its first 528 bytes; its rest is no item of its own.
    EXPECT_EQ(Show(&menu),
              "A[B=2]," + std::string(254, 'L') + "=" + std::string(255, 'L') + ",D=D");
    FreeZQCharMenuStruct(&menu, FALSE);
    unlink(path);
    // The file is gone now, so opening fails, and the menu must be reset to none even though it
    // held a tree before.
    EXPECT_EQ(ConvertFileToListMenu(path, &menu), ZQ_ERROR_MENU_FILE_OPEN);
    EXPECT_EQ(menu.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_NONE));
}

TEST(ListMenu, LackOfMemoryReleasesTheWholeMenu) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    int64_t live = ZqRecordLiveBlocks();
    // Each pass moves the failure to a later allocation, until the conversion finishes before
    // reaching it. That last pass checks the success path and ends the loop.
    for (int n = 1; n < 40; ++n) {
        std::string text = "A\\1\n\tB\\2\n\t\tC\n\tD\nE\\5\nF\nG\nH\nI\nJ";
        ZQCharMenuStruct menu;
        ZqRecordFailAllocation(n);
        int result = ConvertBufferToListMenu(text.data(), &menu);
        bool fired = ZqRecordFailureFired();
        // Turning the failure off at once keeps it from hitting the calls that follow; the flag
        // has already been read.
        ZqRecordFailAllocation(0);
        if (!fired) {
            EXPECT_EQ(result, 0);
            FreeZQCharMenuStruct(&menu, FALSE);
            break;
        }
        EXPECT_EQ(result, ZQ_ERROR_NO_MEMORY) << n;
        // Unlike a bad line, lack of memory leaves no partial tree, so there is nothing for the
        // caller to free on this path.
        EXPECT_EQ(menu.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_NONE));
        EXPECT_EQ(ZqRecordLiveBlocks(), live) << n;
    }
    EXPECT_EQ(ZqRecordLiveBlocks(), live);
}

// The value borrows the caller's text without copying it, so it must not be freed and the text
// must outlive it.
ZQValueStruct Char(const char *text) {
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_CHAR;
    v.u.charVal = const_cast<char *>(text);
    return v;
}
ZQValueStruct Int(int i) {
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_INTEGER;
    v.u.intVal = i;
    return v;
}

TEST(QueryMenu, RowsBecomeATreeWithDeadLevelsCollapsed) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    ZQValueStruct rows[][3] = {
        {Char("Fruit"), Char("Apple"), Int(1)}, {Char("Fruit"), Char("Pear"), Int(2)},
        {Char("Fruit"), Char("Pear"), Int(2)},  // the same label and value: one item
        {Char("Nut"), Char(""), Int(3)},        // no second label: the level collapses
        {Char("Fruit"), Char("Plum"), Int(4)},  // not next to the first Fruit: a new item
    };
    ZQValueList lists[5];
    // The lists point into rows, and all points to lists, so these arrays must stay alive through
    // all the conversions below.
    for (int i = 0; i < 5; ++i) lists[i] = {3, rows[i]};
    ZQValueListList all = {5, lists};
    // Column numbers start at 1 and 0 marks an unused level: labels come from columns 1 and 2, and
    // the value from column 3, passed separately.
    int labels[ZQ_MENU_LABEL_COLUMNS] = {1, 2, 0, 0, 0};
    int64_t live = ZqRecordLiveBlocks();
    ZQCharMenuStruct menu;
    unsigned matches = 99;
    ASSERT_EQ(ConvertValueListListToMenu(&all, labels, 3, 0, &menu, &matches), 0);
    EXPECT_EQ(Show(&menu), "Fruit[Apple=1,Pear=2],Nut=3,Fruit[Plum=4]");
    // Five rows give four matches, because the repeated Pear row adds no item.
    EXPECT_EQ(matches, 4u);
    FreeZQCharMenuStruct(&menu, FALSE);
    // At most maxRetrive matches.
    ASSERT_EQ(ConvertValueListListToMenu(&all, labels, 3, 2, &menu, &matches), 0);
    EXPECT_EQ(Show(&menu), "Fruit[Apple=1,Pear=2]");
    EXPECT_EQ(matches, 2u);
    FreeZQCharMenuStruct(&menu, FALSE);
    // One label column when none is given: its column number 0 gives empty labels.
    int none[ZQ_MENU_LABEL_COLUMNS] = {0};
    ASSERT_EQ(ConvertValueListListToMenu(&all, none, 2, 0, &menu, nullptr), 0);
    // With column 2 as the value, the two Pear rows again merge into one item, and the Nut row
    // yields an empty value. The match count is optional and is left out here.
    EXPECT_EQ(Show(&menu), "=Apple,=Pear,=,=Plum");
    FreeZQCharMenuStruct(&menu, FALSE);
    EXPECT_EQ(ZqRecordLiveBlocks(), live);
    ZQValueListList empty = {0, nullptr};
    // No rows is a success that produces no menu and resets the count left by earlier calls.
    ASSERT_EQ(ConvertValueListListToMenu(&empty, labels, 3, 0, &menu, &matches), 0);
    EXPECT_EQ(menu.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_NONE));
    EXPECT_EQ(matches, 0u);
    // Every failed allocation releases what was built.
    for (int n = 1; n < 60; ++n) {
        ZqRecordFailAllocation(n);
        int result = ConvertValueListListToMenu(&all, labels, 3, 0, &menu, &matches);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            FreeZQCharMenuStruct(&menu, FALSE);
            break;
        }
        EXPECT_EQ(result, ZQ_ERROR_NO_MEMORY);
        EXPECT_EQ(ZqRecordLiveBlocks(), live) << n;
    }
}

TEST(QueryMenu, ValuesOfEveryDataType) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    // New York is five hours behind UTC in December, so local and UTC times differ visibly. tzset
    // makes the C library take up the change.
    setenv("TZ", "America/New_York", 1);
    tzset();
    ZQCurrencyStruct money = {};
    money.value = const_cast<char *>("12.50");
    strcpy(money.currencyCode, "EUR");
    ZQValueStruct values[9] = {};
    values[0].dataType = ZQ_DATA_TYPE_REAL, values[0].u.realVal = 2.5;
    values[1].dataType = ZQ_DATA_TYPE_ENUM, values[1].u.enumVal = 3;
    values[2].dataType = ZQ_DATA_TYPE_CURRENCY, values[2].u.currencyVal = &money;
    values[3].dataType = ZQ_DATA_TYPE_CURRENCY, values[3].u.currencyVal = nullptr;
    values[4].dataType = ZQ_DATA_TYPE_DATE, values[4].u.dateVal = 2457382;  // 2015-12-25
    values[5].dataType = ZQ_DATA_TYPE_TIME_OF_DAY, values[5].u.timeOfDayVal = 3600;
    values[6].dataType = ZQ_DATA_TYPE_TIME, values[6].u.timeVal = 1451039400;  // 10:30 UTC
    values[7].dataType = ZQ_DATA_TYPE_NULL;
    values[8].dataType = ZQ_DATA_TYPE_BYTES;
    // A currency joins amount and code with a space. A null currency pointer, a null value and
    // bytes all become empty text.
    const char *expected[] = {
        "2.5", "3", "12.50 EUR", "", "12/25/15", "01:00:00", "12/25/15 10:30:00", "", ""};
    for (int i = 0; i < 9; ++i) {
        ZQValueStruct row[2] = {Char("x"), values[i]};
        ZQValueList list = {2, row};
        ZQValueListList all = {1, &list};
        // Column 2 is both label and value, so one row sends the same data through both
        // conversions.
        int labels[ZQ_MENU_LABEL_COLUMNS] = {2, 0, 0, 0, 0};
        ZQCharMenuStruct menu;
        ASSERT_EQ(ConvertValueListListToMenu(&all, labels, 2, 0, &menu, nullptr), 0);
        const ZQCharMenuItemStruct &item = menu.u.menuList.charMenuList[0];
        // Values keep UTC: entry 6 reads 10:30 here and 05:30 in its label.
        EXPECT_STREQ(item.u.menuValue, expected[i]) << i;
        // Labels show local time; dates and times of day are the same in every zone.
        const char *label = i == 6 ? "12/25/15 05:30:00" : expected[i];
        EXPECT_STREQ(item.menuLabel, label) << i;
        FreeZQCharMenuStruct(&menu, FALSE);
    }
    // The environment is shared by the whole process, so the zone is removed again for the tests
    // that run later.
    unsetenv("TZ");
    tzset();
}

TEST(LocalizedRequest, Validation) {
    ZQLocalizedRequestStruct items[2] = {};
    strcpy(items[0].name, "Active Link");
    ZQLocalizedRequestList list = {1, items};
    EXPECT_EQ(ValidateZQLocalizedRequestList(&list), 0);
    // The second item has an empty name, which goes unnoticed until the count includes it.
    list.numItems = 2;
    EXPECT_EQ(ValidateZQLocalizedRequestList(&list), ZQ_ERROR_MISSING_PART);
    EXPECT_EQ(ValidateZQLocalizedRequestStruct(&items[1]), ZQ_ERROR_MISSING_PART);
    // A count of zero gives the same error as a null list, even though the item pointer is still
    // set.
    list.numItems = 0;
    EXPECT_EQ(ValidateZQLocalizedRequestList(&list), ZQ_ERROR_LIST_REQUIRED);
    EXPECT_EQ(ValidateZQLocalizedRequestList(nullptr), ZQ_ERROR_LIST_REQUIRED);
}

}  // namespace
