// Character menus expanded into list menus: each menu kind against fixtures (a client menu file,
// a server menu file with localized names, query and SQL rows from a fake server), the control
// record chosen for another server, and the failures that leave the menu empty.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "base/record_alloc.h"
#include "core/connection.h"
#include "core/session_fixture.h"
#include "query/menu_expand.h"
#include "query/server_ops.h"
#include "status/status.h"

namespace {

std::string Show(const ZQCharMenuStruct *menu) {
    if (menu->menuType != ZQ_CHAR_MENU_LIST) return "type " + std::to_string(menu->menuType);
    std::string out;
    const ZQCharMenuList &list = menu->u.menuList;
    for (unsigned i = 0; i < list.numItems; ++i) {
        const ZQCharMenuItemStruct &item = list.charMenuList[i];
        if (i) out += ",";
        out += item.menuLabel;
        if (item.menuType == ZQ_MENU_TYPE_VALUE)
            out += std::string("=") + item.u.menuValue;
        else
            out += "[" + Show(item.u.childMenu) + "]";
    }
    return out;
}

struct Seen {
    ZQControlStruct *control;
    ZQControlStruct copy;
    std::vector<std::string> names;
    std::string command;
} gSeen;

void AddItem(ZQCharMenuList *list, const char *label, const char *value) {
    list->charMenuList = static_cast<ZQCharMenuItemStruct *>(
        realloc(list->charMenuList, (list->numItems + 1) * sizeof(ZQCharMenuItemStruct)));
    ZQCharMenuItemStruct &item = list->charMenuList[list->numItems++];
    memset(&item, 0, sizeof item);
    snprintf(item.menuLabel, sizeof item.menuLabel, "%s", label);
    item.menuType = ZQ_MENU_TYPE_VALUE;
    item.u.menuValue = ZQRecordStrdup(value);
}

void CharValue(ZQValueStruct *v, const char *text) {
    v->dataType = ZQ_DATA_TYPE_CHAR;
    v->u.charVal = ZQRecordStrdup(text);
}

ZqQueryServerOps FakeOps() {
    ZqQueryServerOps ops = *ZqQueryServer();
    ops.expandQueryMenu = [](ZQControlStruct *control, ZQCharMenuQueryStruct *, unsigned,
                             ZQCharMenuList *items, unsigned *matches, ZQStatusList *) {
        gSeen.control = control;
        gSeen.copy = *control;
        AddItem(items, "New", "0");
        AddItem(items, "Fixed", "3");
        if (matches) *matches = 2;
        return 0;
    };
    ops.exportFile = [](ZQControlStruct *, const char *name, char **text, ZQStatusList *status) {
        gSeen.names.push_back(name);
        if (strchr(name, '.')) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 9999, name);
        *text = strdup("A\\1\n\tB\\2\nD");
        return 0;
    };
    ops.listSQL = [](ZQControlStruct *control, const char *command, ZQValueListList *rows,
                     ZQStatusList *) {
        gSeen.control = control;
        gSeen.command = command;
        rows->numItems = 2;
        rows->valueListList = static_cast<ZQValueList *>(ZQRecordCalloc(2, sizeof(ZQValueList)));
        const char *cells[2][2] = {{"a", "1"}, {"b", "2"}};
        for (int r = 0; r < 2; ++r) {
            ZQValueList &row = rows->valueListList[r];
            row.numItems = 2;
            row.valueList = static_cast<ZQValueStruct *>(ZQRecordCalloc(2, sizeof(ZQValueStruct)));
            CharValue(&row.valueList[0], cells[r][0]);
            CharValue(&row.valueList[1], cells[r][1]);
        }
        return 0;
    };
    return ops;
}

class MenuExpand : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        strcpy(control.server, "local");
        gSeen = Seen{};
        ops_ = FakeOps();
        previous_ = ZqSetQueryServerOps(&ops_);
        char dir[] = "/tmp/zqmenuXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        for (const std::string &f : files_) unlink(f.c_str());
        rmdir(dir_.c_str());
        ZqSetQueryServerOps(previous_);
        SessionTest::TearDown();
    }
    std::string File(const char *name, const char *text) {
        std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "w");
        fputs(text, f);
        fclose(f);
        files_.push_back(path);
        return path;
    }
    ZQCharMenuStruct FileMenu(const std::string &path, unsigned location = 2) {
        ZQCharMenuStruct m{};
        m.menuType = ZQ_CHAR_MENU_FILE;
        m.u.menuFile.fileLocation = location;
        m.u.menuFile.filename = ZQRecordStrdup(path.c_str());
        return m;
    }
    // The expanded menu, the result and the numbers in the status list.
    std::string Expand(ZQCharMenuStruct *m) {
        FreeZQStatusList(&status, FALSE);
        int rc = ExpandZQCharMenuStruct(&control, 0, m, nullptr, &status);
        std::string out = std::to_string(rc) + " " + Show(m);
        for (unsigned i = 0; i < status.numItems; ++i)
            out += " #" + std::to_string(status.statusList[i].messageNum);
        FreeZQCharMenuStruct(m, FALSE);
        return out;
    }
    ZqQueryServerOps ops_{};
    const ZqQueryServerOps *previous_ = nullptr;
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(MenuExpand, ClientFilesBecomeListMenus) {
    ZQCharMenuStruct m = FileMenu(File("menu", "A\\1\n\tB\\2\nD"));
    EXPECT_EQ(Expand(&m), "0 A[B=2],D=D");
    // The third line fails: the first two stay, the error is reported, the result is 0.
    m = FileMenu(File("bad", "A\\1\nB\\2\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tX\nC\\3"));
    EXPECT_EQ(Expand(&m), "0 A=1,B=2 #321");
    m = FileMenu(File("orphan", "\tfirst"));
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ExpandZQCharMenuStruct(&control, 0, &m, nullptr, &status), 0);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 130);
    EXPECT_NE(strstr(status.statusList[0].appendedText, "orphan"), nullptr);
    FreeZQCharMenuStruct(&m, FALSE);
    m = FileMenu(dir_ + "/missing");
    EXPECT_EQ(Expand(&m), "2 type 0 #67");
    m = FileMenu(dir_);  // a folder is no menu file
    EXPECT_EQ(Expand(&m), "2 type 0 #67");
}

TEST_F(MenuExpand, ServerFilesAreTriedByLocalizedNames) {
    ZQServerIdStruct server{};
    server.localizedServerFlag = 1;
    ZQServerIdStruct *saved = block()->currServerIdStruct;
    block()->currServerIdStruct = &server;
    strcpy(control.localeInfo.locale, "de_DE");
    ZQCharMenuStruct m = FileMenu("menu", 1);
    EXPECT_EQ(Expand(&m), "0 A[B=2],D=D");  // the failures of the first two leave no message
    EXPECT_EQ(gSeen.names, (std::vector<std::string>{"menu.de_DE", "menu.de", "menu"}));
    server.localizedServerFlag = 0;
    gSeen.names.clear();
    m = FileMenu("menu", 1);
    EXPECT_EQ(Expand(&m), "0 A[B=2],D=D");
    EXPECT_EQ(gSeen.names, (std::vector<std::string>{"menu"}));
    m = FileMenu("other.txt", 1);
    EXPECT_EQ(Expand(&m), "2 type 0 #9999");
    block()->currServerIdStruct = saved;
}

TEST_F(MenuExpand, QueryAndSqlMenusTakeTheControlRecordOfTheirServer) {
    struct Case {
        const char *server;
        bool same;
    } cases[] = {{"@", true}, {"LOCAL", true}, {"remote", false}};
    for (const auto &c : cases) {
        control.cacheId = 77;
        ZQCharMenuStruct m{};
        m.menuType = ZQ_CHAR_MENU_QUERY;
        strcpy(m.u.menuQuery.server, c.server);
        unsigned matches = 0;
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ExpandZQCharMenuStruct(&control, 10, &m, &matches, &status), 0);
        EXPECT_EQ(Show(&m), "New=0,Fixed=3");
        EXPECT_EQ(matches, 2u);
        EXPECT_EQ(gSeen.control == &control, c.same) << c.server;
        if (!c.same) {
            EXPECT_STREQ(gSeen.copy.server, "remote");
            EXPECT_EQ(gSeen.copy.cacheId, 0u);
        }
        FreeZQCharMenuStruct(&m, FALSE);
    }
    ZQCharMenuStruct m{};
    m.menuType = ZQ_CHAR_MENU_SQL;
    strcpy(m.u.menuSQL.server, "@");
    m.u.menuSQL.sqlCommand = ZQRecordStrdup("SELECT a, b FROM t");
    m.u.menuSQL.labelIndex[0] = 1;
    m.u.menuSQL.valueIndex = 2;
    EXPECT_EQ(Expand(&m), "0 a=1,b=2");
    EXPECT_EQ(gSeen.command, "SELECT a, b FROM t");
}

TEST_F(MenuExpand, KindsWithoutExpansionAndInvalidKinds) {
    ZQCharMenuStruct m{};
    EXPECT_EQ(Expand(&m), "0 type 0");
    m.menuType = 7;
    EXPECT_EQ(Expand(&m), "2 type 0 #206");
    // A list menu keeps its values and has its child menus expanded in place.
    ZQCharMenuStruct list{};
    list.menuType = ZQ_CHAR_MENU_LIST;
    AddItem(&list.u.menuList, "plain", "p");
    AddItem(&list.u.menuList, "sub", "");
    ZQCharMenuItemStruct &sub = list.u.menuList.charMenuList[1];
    ZQRecordFree(sub.u.menuValue);
    sub.menuType = ZQ_MENU_TYPE_MENU;
    sub.u.childMenu = static_cast<ZQCharMenuStruct *>(ZQRecordCalloc(1, sizeof(ZQCharMenuStruct)));
    sub.u.childMenu->menuType = ZQ_CHAR_MENU_QUERY;
    strcpy(sub.u.childMenu->u.menuQuery.server, "@");
    EXPECT_EQ(Expand(&list), "0 plain=p,sub[New=0,Fixed=3]");
    // Without the request frame the server kinds fail and keep their definition.
    ZqSetQueryServerOps(nullptr);
    m = ZQCharMenuStruct{};
    m.menuType = ZQ_CHAR_MENU_QUERY;
    EXPECT_EQ(Expand(&m), "2 type 2 #288");
}

}  // namespace
