// End-to-end tests of the workflow-object calls against zqtestd, clear and encrypted: one table of
// the six kinds (filters, escalations, active links, character menus, containers, views), each
// row driving create, get, list, get-multiple, set (a rename and one attribute: the others must
// stay as stored, so the set masks are right), a set that changes nothing, delete; the checks
// that refuse before anything is sent; and the SQL action redirected to a second server.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "versions/password_forms.h"
#include "zq_plain.h"
#include "zq_schema.h"
#include "zqtestd_harness.h"

namespace {

struct Mode {
    const char *name;
    std::vector<std::string> options;
};

using zqtest::Messages;

class Session {
  public:
    // byPort: the server's port is set for its name alone (ZQTCPPORT would send every server's
    // calls to it).
    bool Open(zqtest::TestServer &server, const std::vector<std::string> &options,
              bool byPort = false) {
        if (!server.Start(options)) return false;
        if (!byPort) setenv("ZQTCPPORT", server.PortText().c_str(), 1);
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        strcpy(control.server, "127.0.0.1");
        int rc = ZQInitialization(&control, &status);
        unsetenv("ZQTCPPORT");
        Reset();
        if (rc < 2 && byPort)
            rc =
                ZQSetServerPort(&control, "127.0.0.1", static_cast<int>(server.port()), 0, &status);
        Reset();
        return rc < 2;
    }
    ~Session() {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// What a get shows of an object: its help text, owner and one attribute of its kind.
struct Seen {
    std::string help, owner, special;
};

char *Text(const char *t) {
    return const_cast<char *>(t);
}

// The records of the test objects, shared by the rows.
struct Records {
    ZQNameType form = "HelpDesk";
    ZQNameList forms = {1, &form};
    ZQWorkflowConnectStruct connect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&forms}};
    ZQFilterActionStruct log = {};
    ZQFilterActionList logs = {1, &log};
    ZQActiveLinkActionStruct process = {};
    ZQActiveLinkActionList processes = {1, &process};
    ZQInternalId group = 3;
    ZQInternalIdList groups = {1, &group};
    ZQEscalationTmStruct every = {};
    ZQCharMenuItemStruct items[2] = {};
    ZQCharMenuStruct menu = {};
    ZQPermissionStruct permission = {7, 1};
    ZQPermissionList permissions = {1, &permission};
    Records() {
        log.action = ZQ_FILTER_ACTION_LOG;
        log.u.logFile = Text("/tmp/filter.log");
        process.action = ZQ_ACTIVE_LINK_ACTION_PROCESS;
        process.u.process = Text("run-it");
        every.escalationTmType = ZQ_ESCALATION_TYPE_INTERVAL;
        every.u.interval = 600;
        strcpy(items[0].menuLabel, "First");
        items[0].menuType = 1;
        items[0].u.menuValue = Text("one");
        strcpy(items[1].menuLabel, "Second");
        items[1].menuType = 1;
        items[1].u.menuValue = Text("two");
        menu.menuType = ZQ_CHAR_MENU_LIST;
        menu.u.menuList = {2, items};
    }
};

// One kind of object: its six calls through the library, reduced to what the test compares.
struct Kind {
    const char *name;
    bool renames;  // views are named by form and id
    std::function<int(Session &, Records &, const char *name, const char *help)> create;
    std::function<int(Session &, const char *name, Seen *)> get;
    std::function<int(Session &, const char *name, const char *newName, const char *help)> set;
    std::function<int(Session &, const char *name)> setNothing;
    std::function<int(Session &, std::vector<std::string> *)> list;
    // exist flags and help texts of the named objects
    std::function<int(Session &, std::vector<std::string>, std::vector<int> *,
                      std::vector<std::string> *)>
        multiple;
    std::function<int(Session &, const char *name)> remove;
    std::string special;  // what Seen::special must hold
    int setProc;          // the procedure of its set call
};

std::vector<std::string> Names(const ZQNameList &list) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < list.numItems; ++i) names.push_back(list.nameList[i]);
    return names;
}

void Take(const ZQBooleanList &exist, const ZQTextStringList &help, std::vector<int> *flags,
          std::vector<std::string> *helps) {
    for (unsigned i = 0; i < exist.numItems; ++i) flags->push_back(exist.booleanList[i]);
    for (unsigned i = 0; i < help.numItems; ++i)
        helps->push_back(help.stringList[i] ? help.stringList[i] : "");
}

ZQNameList Want(std::vector<std::string> &names, std::vector<char> *buffer) {
    buffer->assign(names.size() * sizeof(ZQNameType) + 1, '\0');
    auto *slots = reinterpret_cast<ZQNameType *>(buffer->data());
    for (size_t i = 0; i < names.size(); ++i)
        snprintf(slots[i], sizeof(ZQNameType), "%s", names[i].c_str());
    return {static_cast<unsigned>(names.size()), slots};
}

// The view ids the rows create, by the name the test gives them.
std::map<std::string, ZQInternalId> gViews;

const std::vector<Kind> &Kinds() {
    static const std::vector<Kind> kinds = {
        {"Filter", true,
         [](Session &s, Records &r, const char *name, const char *help) {
             return ZQCreateFilter(&s.control, Text(name), 5, &r.connect, 3, 1, nullptr, &r.logs,
                                   nullptr, Text(help), Text("Demo"), nullptr, nullptr, 0, nullptr,
                                   nullptr, &s.status);
         },
         [](Session &s, const char *name, Seen *seen) {
             unsigned order = 0, opSet = 0;
             ZQWorkflowConnectStruct connect = {};
             ZQFilterActionList actions = {};
             char *help = nullptr;
             ZQAccessNameType owner = "";
             int rc = ZQGetFilter(&s.control, Text(name), &order, &connect, &opSet, nullptr,
                                  nullptr, &actions, nullptr, &help, nullptr, owner, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             std::string forms =
                 connect.type == 1 && connect.u.schemaList ? Names(*connect.u.schemaList)[0] : "";
             seen->special = std::to_string(order) + "/" + std::to_string(opSet) + "/" + forms +
                             "/" + (actions.numItems ? actions.actionList[0].u.logFile : "");
             free(help);
             FreeZQWorkflowConnectStruct(&connect, FALSE);
             FreeZQFilterActionList(&actions, FALSE);
             return rc;
         },
         [](Session &s, const char *name, const char *newName, const char *help) {
             return ZQSetFilter(&s.control, Text(name), Text(newName), nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, Text(help), nullptr, nullptr,
                                nullptr, nullptr, nullptr, Text("label"), &s.status);
         },
         [](Session &s, const char *name) {
             return ZQSetFilter(&s.control, Text(name), Text(name), nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, Text("label only"), &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQNameList list = {};
             int rc = ZQGetListFilter(&s.control, Text("HelpDesk"), 0, nullptr, &list, &s.status);
             *names = Names(list);
             FreeZQNameList(&list, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<char> buffer;
             ZQNameList want = Want(names, &buffer);
             ZQBooleanList exist = {};
             ZQTextStringList help = {};
             ZQUnsignedIntList orders = {};
             int rc = ZQGetMultipleFilters(&s.control, 0, &want, &exist, nullptr, &orders, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, &help,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0] && orders.numItems) {
                 EXPECT_EQ(orders.intList[0], 5u);
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             FreeZQUnsignedIntList(&orders, FALSE);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteFilter(&s.control, Text(name), 0, nullptr, &s.status);
         },
         "5/3/HelpDesk//tmp/filter.log", 22},
        {"Escalation", true,
         [](Session &s, Records &r, const char *name, const char *help) {
             return ZQCreateEscalation(&s.control, Text(name), &r.every, &r.connect, 1, nullptr,
                                       &r.logs, nullptr, Text(help), Text("Demo"), nullptr, nullptr,
                                       nullptr, &s.status);
         },
         [](Session &s, const char *name, Seen *seen) {
             ZQEscalationTmStruct time = {};
             unsigned enable = 9;
             char *help = nullptr;
             ZQAccessNameType owner = "";
             int rc = ZQGetEscalation(&s.control, Text(name), &time, nullptr, &enable, nullptr,
                                      nullptr, nullptr, &help, nullptr, owner, nullptr, nullptr,
                                      nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             seen->special = std::to_string(time.escalationTmType) + "/" +
                             std::to_string(time.u.interval) + "/" + std::to_string(enable);
             free(help);
             return rc;
         },
         [](Session &s, const char *name, const char *newName, const char *help) {
             return ZQSetEscalation(&s.control, Text(name), Text(newName), nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, Text(help), nullptr,
                                    nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name) {
             ZQWorkflowConnectStruct none = {};  // a connection of type 0 changes nothing
             return ZQSetEscalation(&s.control, Text(name), nullptr, nullptr, &none, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQNameList list = {};
             int rc = ZQGetListEscalation(&s.control, nullptr, 0, nullptr, &list, &s.status);
             *names = Names(list);
             FreeZQNameList(&list, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<char> buffer;
             ZQNameList want = Want(names, &buffer);
             ZQBooleanList exist = {};
             ZQTextStringList help = {};
             ZQEscalationTmList times = {};
             int rc = ZQGetMultipleEscalations(
                 &s.control, 0, &want, &exist, nullptr, &times, nullptr, nullptr, nullptr, nullptr,
                 nullptr, &help, nullptr, nullptr, nullptr, nullptr, nullptr, &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0] && times.numItems) {
                 EXPECT_EQ(times.escalationTmList[0].u.interval, 600);
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             free(times.escalationTmList);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteEscalation(&s.control, Text(name), 0, nullptr, &s.status);
         },
         "1/600/1", 49},
        {"ActiveLink", true,
         [](Session &s, Records &r, const char *name, const char *help) {
             ZQInternalId focus = 536870913;
             return ZQCreateActiveLink(&s.control, Text(name), 10, &r.connect, &r.groups, 4,
                                       nullptr, &focus, 1, nullptr, &r.processes, nullptr,
                                       Text(help), Text("Demo"), nullptr, nullptr, 0, nullptr,
                                       nullptr, &s.status);
         },
         [](Session &s, const char *name, Seen *seen) {
             unsigned order = 0, mask = 0;
             ZQInternalId focus = 0;
             ZQInternalIdList groups = {};
             ZQActiveLinkActionList actions = {};
             char *help = nullptr;
             ZQAccessNameType owner = "";
             int rc = ZQGetActiveLink(&s.control, Text(name), &order, nullptr, nullptr, &groups,
                                      &mask, nullptr, &focus, nullptr, nullptr, &actions, nullptr,
                                      &help, nullptr, owner, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             seen->special = std::to_string(order) + "/" + std::to_string(mask) + "/" +
                             std::to_string(focus) + "/" +
                             (groups.numItems ? std::to_string(groups.internalIdList[0]) : "") +
                             "/" + (actions.numItems ? actions.actionList[0].u.process : "");
             free(help);
             FreeZQInternalIdList(&groups, FALSE);
             FreeZQActiveLinkActionList(&actions, FALSE);
             return rc;
         },
         [](Session &s, const char *name, const char *newName, const char *help) {
             return ZQSetActiveLink(&s.control, Text(name), Text(newName), nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, Text(help), nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name) {
             return ZQSetActiveLink(&s.control, Text(name), Text(""), nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    Text("label"), &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQNameList list = {};
             int rc =
                 ZQGetListActiveLink(&s.control, Text("HelpDesk"), 0, nullptr, &list, &s.status);
             *names = Names(list);
             FreeZQNameList(&list, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<char> buffer;
             ZQNameList want = Want(names, &buffer);
             ZQBooleanList exist = {};
             ZQTextStringList help = {};
             ZQInternalIdList focus = {};
             int rc = ZQGetMultipleActiveLinks(
                 &s.control, 0, &want, &exist, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, &focus, nullptr, nullptr, nullptr, nullptr, &help, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0] && focus.numItems) {
                 EXPECT_EQ(focus.internalIdList[0], 536870913u);
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             FreeZQInternalIdList(&focus, FALSE);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteActiveLink(&s.control, Text(name), 0, nullptr, &s.status);
         },
         "10/4/536870913/3/run-it", 39},
        {"CharMenu", true,
         [](Session &s, Records &r, const char *name, const char *help) {
             return ZQCreateCharMenu(&s.control, Text(name), 2, &r.menu, Text(help), Text("Demo"),
                                     nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name, Seen *seen) {
             unsigned refresh = 0;
             ZQCharMenuStruct menu = {};
             char *help = nullptr;
             ZQAccessNameType owner = "";
             int rc = ZQGetCharMenu(&s.control, Text(name), &refresh, &menu, &help, nullptr, owner,
                                    nullptr, nullptr, nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             seen->special = std::to_string(refresh) + "/" + std::to_string(menu.menuType);
             if (menu.menuType == ZQ_CHAR_MENU_LIST)
                 for (unsigned i = 0; i < menu.u.menuList.numItems; ++i)
                     seen->special += std::string("/") + menu.u.menuList.charMenuList[i].menuLabel +
                                      "=" + menu.u.menuList.charMenuList[i].u.menuValue;
             free(help);
             FreeListZQCharMenuStruct(&menu, FALSE);
             return rc;
         },
         [](Session &s, const char *name, const char *newName, const char *help) {
             return ZQSetCharMenu(&s.control, Text(name), Text(newName), nullptr, nullptr,
                                  Text(help), nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name) {
             return ZQSetCharMenu(&s.control, Text(name), nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, Text("label"), &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQNameList list = {};
             int rc = ZQGetListCharMenu(&s.control, 0, nullptr, nullptr, nullptr, &list, &s.status);
             *names = Names(list);
             FreeZQNameList(&list, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<char> buffer;
             ZQNameList want = Want(names, &buffer);
             ZQBooleanList exist = {};
             ZQTextStringList help = {};
             ZQCharMenuStructList menus = {};
             int rc = ZQGetMultipleCharMenus(&s.control, 0, &want, &exist, nullptr, nullptr, &menus,
                                             &help, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0] && menus.numItems) {
                 EXPECT_EQ(menus.list[0].u.menuList.numItems, 2u);
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             FreeZQCharMenuStructList(&menus, FALSE);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteCharMenu(&s.control, Text(name), 0, nullptr, &s.status);
         },
         "2/1/First=one/Second=two", 17},
        {"Container", true,
         [](Session &s, Records &r, const char *name, const char *help) {
             return ZQCreateContainer(&s.control, Text(name), &r.permissions, nullptr, nullptr,
                                      Text("the label"), Text("the description"), 4, nullptr, FALSE,
                                      Text(help), Text("Demo"), nullptr, nullptr, nullptr,
                                      &s.status);
         },
         [](Session &s, const char *name, Seen *seen) {
             ZQPermissionList groups = {};
             char *label = nullptr, *help = nullptr;
             unsigned type = 0;
             ZQAccessNameType owner = "";
             int rc = ZQGetContainer(&s.control, Text(name), nullptr, nullptr, &groups, nullptr,
                                     nullptr, &label, nullptr, &type, nullptr, &help, owner,
                                     nullptr, nullptr, nullptr, nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             seen->special =
                 std::string(label ? label : "") + "/" + std::to_string(type) + "/" +
                 (groups.numItems ? std::to_string(groups.permissionList[0].groupId) : "");
             free(label);
             free(help);
             FreeZQPermissionList(&groups, FALSE);
             return rc;
         },
         [](Session &s, const char *name, const char *newName, const char *help) {
             return ZQSetContainer(&s.control, Text(name), Text(newName), nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, FALSE, Text(help), nullptr,
                                   nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name) {  // the remove flag alone changes nothing
             return ZQSetContainer(&s.control, Text(name), nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, TRUE, nullptr, nullptr,
                                   nullptr, nullptr, Text("label"), &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQContainerInfoList list = {};
             int rc =
                 ZQGetListContainer(&s.control, 0, nullptr, 0, nullptr, nullptr, &list, &s.status);
             for (unsigned i = 0; i < list.numItems; ++i)
                 names->push_back(list.conInfoList[i].name);
             FreeZQContainerInfoList(&list, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<char> buffer;
             ZQNameList want = Want(names, &buffer);
             ZQBooleanList exist = {};
             ZQTextStringList help = {}, labels = {};
             int rc = ZQGetMultipleContainers(&s.control, 0, &want, nullptr, 0, nullptr, nullptr,
                                              &exist, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              &labels, nullptr, nullptr, nullptr, &help, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0] && labels.numItems) {
                 EXPECT_STREQ(labels.stringList[0], "the label");
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             FreeZQTextStringList(&labels, FALSE);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteContainer(&s.control, Text(name), 0, nullptr, &s.status);
         },
         "the label/4/7", 75},
        {"View", false,
         [](Session &s, Records &, const char *name, const char *help) {
             ZQInternalId id = 0;
             int rc = ZQCreateVUI(&s.control, Text("HelpDesk"), &id, Text(name), Text("de_DE"), 3,
                                  nullptr, Text(help), Text("Demo"), nullptr, nullptr, &s.status);
             gViews[name] = id;
             return rc;
         },
         [](Session &s, const char *name, Seen *seen) {
             ZQNameType vuiName = "";
             ZQLocaleType locale = "";
             unsigned type = 0;
             char *help = nullptr;
             ZQAccessNameType owner = "";
             int rc =
                 ZQGetVUI(&s.control, Text("HelpDesk"), gViews[name], vuiName, locale, &type,
                          nullptr, &help, nullptr, owner, nullptr, nullptr, nullptr, &s.status);
             seen->help = help ? help : "";
             seen->owner = owner;
             seen->special = std::string(vuiName) + "/" + locale + "/" + std::to_string(type);
             free(help);
             return rc;
         },
         [](Session &s, const char *name, const char *, const char *help) {
             return ZQSetVUI(&s.control, Text("HelpDesk"), gViews[name], nullptr, nullptr, nullptr,
                             nullptr, Text(help), nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, const char *name) {
             return ZQSetVUI(&s.control, Text("HelpDesk"), gViews[name], nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         [](Session &s, std::vector<std::string> *names) {
             ZQInternalIdList ids = {};
             int rc = ZQGetListVUI(&s.control, Text("HelpDesk"), 0, nullptr, &ids, &s.status);
             for (unsigned i = 0; i < ids.numItems; ++i)
                 for (auto &[name, id] : gViews)
                     if (id == ids.internalIdList[i]) names->push_back(name);
             FreeZQInternalIdList(&ids, FALSE);
             return rc;
         },
         [](Session &s, std::vector<std::string> names, std::vector<int> *flags,
            std::vector<std::string> *helps) {
             std::vector<ZQInternalId> want;
             for (auto &n : names) want.push_back(gViews.count(n) ? gViews[n] : 999);
             ZQInternalIdList wantList = {static_cast<unsigned>(want.size()), want.data()};
             ZQBooleanList exist = {};
             ZQTextStringList help = {};
             ZQNameList viewNames = {};
             ZQLocaleList locales = {};
             int rc = ZQGetMultipleVUIs(&s.control, Text("HelpDesk"), &wantList, 0, &exist, nullptr,
                                        &viewNames, &locales, nullptr, nullptr, &help, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, &s.status);
             Take(exist, help, flags, helps);
             if (rc < 2 && exist.numItems && exist.booleanList[0]) {
                 EXPECT_EQ(std::string(viewNames.nameList[0]), names[0]);
                 EXPECT_STREQ(locales.localeList[0], "de_DE");
             }
             FreeZQBooleanList(&exist, FALSE);
             FreeZQTextStringList(&help, FALSE);
             FreeZQNameList(&viewNames, FALSE);
             free(locales.localeList);
             return rc;
         },
         [](Session &s, const char *name) {
             return ZQDeleteVUI(&s.control, Text("HelpDesk"), gViews[name], &s.status);
         },
         "", 63},
    };
    return kinds;
}

struct Case {
    Mode mode;
    size_t kind;
};

class WorkflowE2E : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.Open(server, GetParam().mode.options)) << server.error();
    }
    const Kind &kind() const { return Kinds()[GetParam().kind]; }
    zqtest::TestServer server;
    Session s;
    Records records;
};

TEST_P(WorkflowE2E, StoredObjectsRoundTrip) {
    const Kind &k = kind();
    const std::string special = k.special.empty() ? "obj-a/de_DE/3" : k.special;

    ASSERT_EQ(k.create(s, records, "obj-a", "help of obj-a"), 0) << Messages(s.status);
    s.Reset();
    Seen seen;
    ASSERT_EQ(k.get(s, "obj-a", &seen), 0) << Messages(s.status);
    EXPECT_EQ(seen.help, "help of obj-a");
    EXPECT_EQ(seen.owner, "Demo");
    EXPECT_EQ(seen.special, special);
    s.Reset();

    std::vector<std::string> names;
    ASSERT_EQ(k.list(s, &names), 0) << Messages(s.status);
    EXPECT_EQ(names, std::vector<std::string>{"obj-a"});
    s.Reset();

    std::vector<int> flags;
    std::vector<std::string> helps;
    ASSERT_EQ(k.multiple(s, {"obj-a", "missing"}, &flags, &helps), 0) << Messages(s.status);
    EXPECT_EQ(flags, (std::vector<int>{1, 0}));
    ASSERT_EQ(helps.size(), 2u);
    EXPECT_EQ(helps[0], "help of obj-a");
    s.Reset();

    // One attribute changed (and the name): the others stay as stored.
    const char *now = k.renames ? "obj-b" : "obj-a";
    ASSERT_EQ(k.set(s, "obj-a", now, "changed"), 0) << Messages(s.status);
    s.Reset();
    if (k.renames) {
        EXPECT_EQ(k.get(s, "obj-a", &seen), 2);
        EXPECT_TRUE(s.Has(303)) << Messages(s.status);
        s.Reset();
        gViews.erase("obj-a");
    }
    seen = {};
    ASSERT_EQ(k.get(s, now, &seen), 0) << Messages(s.status);
    EXPECT_EQ(seen.help, "changed");
    EXPECT_EQ(seen.owner, "Demo");
    EXPECT_EQ(seen.special, special);
    s.Reset();

    // A set that changes nothing warns and sends nothing.
    const std::string setProc = "proc=" + std::to_string(k.setProc) + " ";
    int before = server.CountCalls({setProc});
    EXPECT_EQ(before, 1);
    EXPECT_EQ(k.setNothing(s, now), 1);
    EXPECT_TRUE(s.Has(54)) << Messages(s.status);
    EXPECT_EQ(server.CountCalls({setProc}), before);
    s.Reset();

    ASSERT_EQ(k.remove(s, now), 0) << Messages(s.status);
    s.Reset();
    EXPECT_EQ(k.get(s, now, &seen), 2);
    EXPECT_TRUE(s.Has(303)) << Messages(s.status);
    s.Reset();
    names.clear();
    ASSERT_EQ(k.list(s, &names), 0) << Messages(s.status);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(server.Stop(), 0);  // the server ends cleanly (sanitizers included)
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Mode &m : {Mode{"Clear", {"--encrypt-policy", "2"}}, Mode{"Encrypted", {}}})
        for (size_t k = 0; k < Kinds().size(); ++k) cases.push_back({m, k});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkflowE2E, ::testing::ValuesIn(AllCases()), [](const auto &info) {
    return std::string(info.param.mode.name) + Kinds()[info.param.kind].name;
});

// ---- refusals: the checks of the change calls, before anything is sent ----
struct Refusal {
    const char *name;
    std::function<int(Session &, Records &)> call;
    int message;
};

TEST(WorkflowRefusals, RefusedBeforeSending) {
    zqtest::TestServer server;
    Session s;
    ASSERT_TRUE(s.Open(server, {"--encrypt-policy", "2"})) << server.error();
    Records r;
    unsigned order1001 = 1001, opSet128 = 128, enable2 = 2, refresh4 = 4;
    ZQEscalationTmStruct noInterval = {ZQ_ESCALATION_TYPE_INTERVAL, {0}};
    ZQEscalationTmStruct minute60 = {};
    minute60.escalationTmType = ZQ_ESCALATION_TYPE_TIMEMARK;
    minute60.u.date = {1, 0, 1, 60};
    ZQEscalationTmStruct noHour = {};
    noHour.escalationTmType = ZQ_ESCALATION_TYPE_TIMEMARK;
    noHour.u.date = {0, 1, 0, 0};
    ZQWorkflowConnectStruct badConnect = {2, {nullptr}};
    ZQActiveLinkActionList noActions = {0, nullptr};
    std::string longName(256, 'n');
    const std::vector<Refusal> table = {
        {"filter order above 1000",
         [&](Session &s, Records &) {
             return ZQSetFilter(&s.control, Text("f"), nullptr, &order1001, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         169},
        {"filter operation mask 128",
         [&](Session &s, Records &r) {
             return ZQCreateFilter(&s.control, Text("f"), 1, nullptr, 128, 1, nullptr, &r.logs,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                   &s.status);
         },
         115},
        {"filter set operation mask 128",
         [&](Session &s, Records &) {
             return ZQSetFilter(&s.control, Text("f"), nullptr, nullptr, nullptr, &opSet128,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         115},
        {"filter enable 2",
         [&](Session &s, Records &) {
             return ZQSetFilter(&s.control, Text("f"), nullptr, nullptr, nullptr, nullptr, &enable2,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, &s.status);
         },
         251},
        {"filter connection of type 2",
         [&](Session &s, Records &r) {
             return ZQCreateFilter(&s.control, Text("f"), 1, &badConnect, 1, 1, nullptr, &r.logs,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                   &s.status);
         },
         8923},
        {"filter without actions",
         [&](Session &s, Records &) {
             return ZQCreateFilter(&s.control, Text("f"), 1, nullptr, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                   &s.status);
         },
         116},
        {"error handler name of 256 bytes",
         [&](Session &s, Records &r) {
             return ZQCreateFilter(&s.control, Text("f"), 1, nullptr, 1, 1, nullptr, &r.logs,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, 1,
                                   Text(longName.c_str()), nullptr, &s.status);
         },
         8001},
        {"escalation interval 0",
         [&](Session &s, Records &r) {
             return ZQCreateEscalation(&s.control, Text("e"), &noInterval, nullptr, 1, nullptr,
                                       &r.logs, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, &s.status);
         },
         247},
        {"escalation minute 60",
         [&](Session &s, Records &) {
             return ZQSetEscalation(&s.control, Text("e"), nullptr, &minute60, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &s.status);
         },
         247},
        {"escalation without an hour",
         [&](Session &s, Records &) {
             return ZQSetEscalation(&s.control, Text("e"), nullptr, &noHour, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &s.status);
         },
         247},
        {"escalation without a time",
         [&](Session &s, Records &r) {
             return ZQCreateEscalation(&s.control, Text("e"), nullptr, nullptr, 1, nullptr, &r.logs,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &s.status);
         },
         247},
        {"escalation without actions",
         [&](Session &s, Records &r) {
             return ZQCreateEscalation(&s.control, Text("e"), &r.every, nullptr, 1, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, &s.status);
         },
         284},
        {"active link execute mask 0x20000000",
         [&](Session &s, Records &r) {
             return ZQCreateActiveLink(&s.control, Text("a"), 1, nullptr, &r.groups, 0x20000000,
                                       nullptr, nullptr, 1, nullptr, &r.processes, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, 0, nullptr, nullptr, &s.status);
         },
         187},
        {"active link without actions",
         [&](Session &s, Records &r) {
             return ZQCreateActiveLink(&s.control, Text("a"), 1, nullptr, &r.groups, 1, nullptr,
                                       nullptr, 1, nullptr, &noActions, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, 0, nullptr, nullptr, &s.status);
         },
         189},
        {"menu refresh code 4",
         [&](Session &s, Records &) {
             return ZQSetCharMenu(&s.control, Text("m"), nullptr, &refresh4, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         207},
        {"menu refresh code 0",
         [&](Session &s, Records &r) {
             return ZQCreateCharMenu(&s.control, Text("m"), 0, &r.menu, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, &s.status);
         },
         207},
        {"view without an id place",
         [&](Session &s, Records &) {
             return ZQCreateVUI(&s.control, Text("HelpDesk"), nullptr, Text("v"), nullptr, 0,
                                nullptr, nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         178},
        {"list without a list",
         [&](Session &s, Records &) {
             return ZQGetListCharMenu(&s.control, 0, nullptr, nullptr, nullptr, nullptr, &s.status);
         },
         105},
        {"container list without a list",
         [&](Session &s, Records &) {
             return ZQGetListContainer(&s.control, 0, nullptr, 0, nullptr, nullptr, nullptr,
                                       &s.status);
         },
         105},
    };
    int before = server.CountCalls({"ok"});
    for (const Refusal &t : table) {
        SCOPED_TRACE(t.name);
        s.Reset();
        EXPECT_EQ(t.call(s, r), 2);
        EXPECT_TRUE(s.Has(t.message)) << Messages(s.status);
    }
    EXPECT_EQ(server.CountCalls({"ok"}), before);

    // The error handler switched on without a name is told after the call is recorded, and
    // still sends nothing; the set call sends the same values.
    s.Reset();
    EXPECT_EQ(ZQCreateFilter(&s.control, Text("f"), 1, nullptr, 1, 1, nullptr, &r.logs, nullptr,
                             nullptr, nullptr, nullptr, nullptr, 1, Text(""), nullptr, &s.status),
              2);
    EXPECT_TRUE(s.Has(8000)) << Messages(s.status);
    EXPECT_EQ(server.CountCalls({"proc=23 "}), 0);
    s.Reset();
}

// ---- the SQL and process actions of active links, redirected to a second server ----
class Redirection : public ::testing::Test {
  protected:
    // Server b answers on "localhost"; a (protocol version) redirects to it with text.
    void Start(const std::string &aVersion, const std::string &command) {
        // b's cache id differs from a's, so that one leaking into the caller's record shows.
        ASSERT_TRUE(b.Start({"--listen", "46", "--encrypt-policy", "2", "--cache-id", "7"}))
            << b.error();
        std::string text = std::to_string(strlen("localhost")) + "\\localhost;" + command;
        setenv("ZQTESTD_REDIRECT", text.c_str(), 1);
        bool opened = s.Open(a, {"--version", aVersion, "--encrypt-policy", "2"}, true);
        unsetenv("ZQTESTD_REDIRECT");
        ASSERT_TRUE(opened) << a.error();
        ASSERT_LT(
            ZQSetServerPort(&s.control, "localhost", static_cast<int>(b.port()), 0, &s.status), 2)
            << Messages(s.status);
        s.Reset();
    }
    zqtest::TestServer a, b;
    Session s;
};

// Both servers speak protocol 21, so the password travels in the cipher form it came in (the
// change of form between versions is tested with the redirection's own routine, tests/api).
TEST_F(Redirection, SQLRunsOnTheNamedServerWithItsPassword) {
    char legacy[ZQ_SQL_MENU_LEGACY_LEN + 1] = {};
    char cipher[ZQ_SQL_MENU_CIPHER_LEN + 1] = {};
    ASSERT_EQ(ZqSqlMenuLegacyForCommand("secret", "x", legacy), 0);
    ASSERT_EQ(ZqSqlMenuCipherFromLegacy(legacy, cipher), 0);
    const std::string command = std::string("+") + cipher + " select 1";
    Start("21", command);

    ZQValueListList rows = {};
    unsigned matches = 0;
    char sentinel[] = "caller's";
    char *returnCommand = sentinel;
    // A call on the first server settles the caller's cache id.
    ASSERT_EQ(ZQGetListSQLForActiveLink(&s.control, Text("link"), 1, 8, 0, nullptr, nullptr, 10,
                                        &rows, &matches, &returnCommand, &s.status),
              0)
        << Messages(s.status);
    FreeZQValueListList(&rows, FALSE);
    free(returnCommand);
    returnCommand = sentinel;
    s.Reset();
    ZQControlStruct before = s.control;
    int rc = ZQGetListSQLForActiveLink(&s.control, Text("link"), 9100, 8, 0, nullptr, nullptr, 10,
                                       &rows, &matches, &returnCommand, &s.status);
    EXPECT_EQ(rc, 0) << Messages(s.status);
    EXPECT_FALSE(s.Has(9100));
    // The rows are the second server's: it answers each row with the command it ran.
    ASSERT_GE(rows.numItems, 1u);
    ASSERT_EQ(rows.valueListList[0].numItems, 2u);
    EXPECT_EQ(std::string(rows.valueListList[0].valueList[1].u.charVal), "row 1: " + command);
    EXPECT_EQ(matches, 3u);
    // The caller's control record keeps its server and cache id; returnCommand is left as passed.
    EXPECT_STREQ(s.control.server, before.server);
    EXPECT_EQ(s.control.cacheId, before.cacheId);
    EXPECT_EQ(returnCommand, sentinel);
    FreeZQValueListList(&rows, FALSE);
    s.Reset();
    // The command went to the named server only, after a server-information request there.
    EXPECT_EQ(a.CountCalls({"proc=59 "}), 0);
    EXPECT_EQ(b.CountCalls({"proc=59 "}), 1);
    EXPECT_GE(b.CountCalls({"proc=36 "}), 1);
}

TEST_F(Redirection, ProcessWithoutPasswordRunsAsSentAndClearsReturnCommand) {
    Start("21", "echo hello");
    int returnStatus = -1;
    char *returnString = nullptr;
    char sentinel[] = "caller's";
    char *returnCommand = sentinel;
    int rc =
        ZQExecuteProcessForActiveLink(&s.control, Text("link"), 9100, 3, 0, 0, nullptr, nullptr,
                                      &returnStatus, &returnString, &returnCommand, &s.status);
    EXPECT_FALSE(s.Has(9100));
    EXPECT_EQ(rc, s.status.numItems ? static_cast<int>(s.status.statusList[0].messageType) : 0);
    EXPECT_EQ(returnCommand, nullptr);
    free(returnString);
    s.Reset();
    std::vector<char> arg = b.LastArgument(61);
    ASSERT_FALSE(arg.empty());
    ZqExecuteProcess12In in = {};
    XDR x;
    xdrmem_create(&x, arg.data(), static_cast<u_int>(arg.size()), XDR_DECODE);
    ASSERT_TRUE(zqplain_xdr_ZqExecuteProcess12In(&x, &in));
    xdr_destroy(&x);
    EXPECT_STREQ(in.command, "echo hello");
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqExecuteProcess12In),
             reinterpret_cast<char *>(&in));
    EXPECT_EQ(b.CountCalls({"proc=61 "}), 1);
    EXPECT_EQ(a.CountCalls({"proc=61 "}), 0);
}

TEST_F(Redirection, AnswerWithoutRedirectionIsTheServersOwn) {
    Start("21", "unused");
    ZQValueListList rows = {};
    unsigned matches = 0;
    char *returnCommand = nullptr;
    EXPECT_EQ(ZQGetListSQLForActiveLink(&s.control, Text("link"), 1, 8, 0, nullptr, nullptr, 10,
                                        &rows, &matches, &returnCommand, &s.status),
              0)
        << Messages(s.status);
    ASSERT_EQ(rows.numItems, 1u);
    EXPECT_STREQ(rows.valueListList[0].valueList[0].u.charVal, "row link");
    EXPECT_STREQ(returnCommand, "select for link");
    EXPECT_EQ(b.CountCalls({"proc=59 "}), 0);
    free(returnCommand);
    FreeZQValueListList(&rows, FALSE);
}

// ---- character menus expanded into their choices ----
class MenuExpansion : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.Open(server, {"--encrypt-policy", "2"})) << server.error();
    }
    int MenuCalls() const {
        return server.CountCalls({"proc=55 "}) + server.CountCalls({"proc=108 "}) +
               server.CountCalls({"proc=118 "});
    }
    zqtest::TestServer server;
    Session s;
    Records r;
};

TEST_F(MenuExpansion, ListOfValuesIsCopiedWithoutAsking) {
    ZQCharMenuStruct out = {};
    unsigned matches = 0;
    EXPECT_EQ(ZQExpandCharMenu(&s.control, &r.menu, 0, &out, &matches, &s.status), 0)
        << Messages(s.status);
    ASSERT_EQ(out.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_LIST));
    ASSERT_EQ(out.u.menuList.numItems, 2u);
    EXPECT_STREQ(out.u.menuList.charMenuList[1].menuLabel, "Second");
    EXPECT_STREQ(out.u.menuList.charMenuList[1].u.menuValue, "two");
    EXPECT_NE(out.u.menuList.charMenuList, r.menu.u.menuList.charMenuList);  // a copy
    EXPECT_EQ(MenuCalls(), 0);
    FreeListZQCharMenuStruct(&out, FALSE);
    // No place for the result: nothing to do.
    EXPECT_EQ(ZQExpandCharMenu(&s.control, &r.menu, 0, nullptr, nullptr, &s.status), 0);
}

TEST_F(MenuExpansion, QueryMenuOnTheCallersServerAsksIt) {
    ZQCharMenuStruct query = {};
    query.menuType = ZQ_CHAR_MENU_QUERY;
    strcpy(query.u.menuQuery.schema, "HelpDesk");
    strcpy(query.u.menuQuery.server, "@");
    query.u.menuQuery.labelField[0] = 8;
    query.u.menuQuery.valueField = 1;
    ZQCharMenuStruct out = {};
    unsigned matches = 0;
    ZQExpandCharMenu(&s.control, &query, 25, &out, &matches, &s.status);
    s.Reset();
    FreeListZQCharMenuStruct(&out, FALSE);
    // The query went to the caller's server with the caller's limit.
    std::vector<char> arg = server.LastArgument(55);
    ASSERT_FALSE(arg.empty());
    ZqExpandQueryMenu18In in = {};
    XDR x;
    xdrmem_create(&x, arg.data(), static_cast<u_int>(arg.size()), XDR_DECODE);
    ASSERT_TRUE(zqplain_xdr_ZqExpandQueryMenu18In(&x, &in));
    xdr_destroy(&x);
    EXPECT_STREQ(in.queryMenu.schema, "HelpDesk");
    EXPECT_EQ(in.maxRetrieve, 25u);
    EXPECT_EQ(in.mask, 1u);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqExpandQueryMenu18In),
             reinterpret_cast<char *>(&in));
}

TEST_F(MenuExpansion, DataDictionaryRequestOfAListMenuSendsNothing) {
    // The search-style request with no place for its answer returns at once.
    ZQCharMenuSSStruct ss = {};
    strcpy(ss.menuName, "menu");
    EXPECT_EQ(ZQExpandSSMenu(&s.control, &ss, nullptr, &s.status), 0);
    EXPECT_EQ(MenuCalls(), 0);
}

// A client menu file must be a regular file: a FIFO is refused at once, never waited for.
TEST_F(MenuExpansion, ClientFileMenuReadsRegularFilesOnly) {
    char dir[] = "/tmp/zqmenuXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string fifo = std::string(dir) + "/fifo", plain = std::string(dir) + "/menu.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        FILE *f = fopen(plain.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("Alpha\\a\nBeta\\b\n", f);
        fclose(f);
    }
    auto expand = [&](const std::string &file, ZQCharMenuStruct *out) {
        ZQCharMenuStruct menu = {};
        menu.menuType = ZQ_CHAR_MENU_FILE;
        menu.u.menuFile.fileLocation = 2;
        menu.u.menuFile.filename = const_cast<char *>(file.c_str());
        return ZQExpandCharMenu(&s.control, &menu, 0, out, nullptr, &s.status);
    };
    ZQCharMenuStruct out = {};
    auto done = std::async(std::launch::async, [&] { return expand(fifo, &out); });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        int w = open(fifo.c_str(), O_WRONLY);  // let the blocked open return
        if (w >= 0) close(w);
        FAIL() << "the expansion waited on a FIFO";
    }
    EXPECT_EQ(done.get(), 2);
    EXPECT_TRUE(s.Has(67)) << Messages(s.status);
    s.Reset();
    FreeListZQCharMenuStruct(&out, FALSE);

    out = {};
    EXPECT_LT(expand(plain, &out), 2) << Messages(s.status);
    EXPECT_EQ(out.menuType, static_cast<unsigned>(ZQ_CHAR_MENU_LIST));
    EXPECT_EQ(out.u.menuList.numItems, 2u);
    FreeListZQCharMenuStruct(&out, FALSE);
    unlink(fifo.c_str());
    unlink(plain.c_str());
    rmdir(dir);
}

// ---- the recorder: command lines and result blocks of the family calls ----
std::string FileText(const std::string &path) {
    FILE *f = fopen(path.c_str(), "r");
    std::string text;
    if (f == nullptr) return text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    fclose(f);
    return text;
}

TEST(WorkflowRecorder, CallsWriteTheirLinesAndResults) {
    zqtest::TestServer server;
    ASSERT_TRUE(server.Start({"--encrypt-policy", "2"})) << server.error();
    char dir[] = "/tmp/zqwfrecXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string cmd = std::string(dir) + "/cmd.log", res = std::string(dir) + "/res.log";
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, cmd, res));
    Records r;

    ASSERT_EQ(
        ZQCreateEscalation(&control, Text("esc"), &r.every, &r.connect, 1, nullptr, &r.logs,
                           nullptr, Text("help"), nullptr, nullptr, nullptr, nullptr, &status),
        0);
    FreeZQStatusList(&status, FALSE);
    ZQEscalationTmStruct time = {};
    char *help = nullptr;
    ASSERT_EQ(ZQGetEscalation(&control, Text("esc"), &time, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &help, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    free(help);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(
        ZQSetEscalation(&control, Text("esc"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, Text("label"), &status),
        1);
    FreeZQStatusList(&status, FALSE);
    ZQNameType wanted[2] = {"esc", "gone"};
    ZQNameList want = {2, wanted};
    ZQBooleanList exist = {};
    ZQEscalationTmList times = {};
    ASSERT_EQ(ZQGetMultipleEscalations(&control, 0, &want, &exist, nullptr, &times, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, &status),
              0);
    FreeZQBooleanList(&exist, FALSE);
    free(times.escalationTmList);
    FreeZQStatusList(&status, FALSE);
    unsigned type = 9;
    ASSERT_EQ(
        ZQCreateContainer(&control, Text("box"), nullptr, nullptr, nullptr, Text("l"), Text("d"), 1,
                          nullptr, FALSE, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
        0);
    FreeZQStatusList(&status, FALSE);
    ASSERT_EQ(
        ZQSetContainer(&control, Text("box"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &type, nullptr, TRUE, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
        0);
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);

    std::string commands = FileText(cmd), results = FileText(res);
    // The creation with its time, forms and actions; the get by name; no line for the set
    // that changed nothing; the container change with its type and its remove-flag item.
    EXPECT_NE(commands.find("# ZQCreateEscalation\n#\nces\nesc\n1\n600\n"), std::string::npos)
        << commands;
    EXPECT_NE(commands.find("HelpDesk\n"), std::string::npos);
    EXPECT_NE(commands.find("/tmp/filter.log\n"), std::string::npos);
    EXPECT_NE(commands.find("# ZQGetEscalation\n#\nges\nesc\n"), std::string::npos);
    EXPECT_EQ(commands.find("ZQSetEscalation"), std::string::npos);
    EXPECT_EQ(results.find("ZQSetEscalation"), std::string::npos);
    EXPECT_NE(commands.find("sco\nbox\nF\nF\nF\nF\nF\nF\nT\n9\nF\nF\nF\nF\nF\n"), std::string::npos)
        << commands;
    // Several at once: by position, the name (none asked: "???"), whether it exists and, for
    // one that does, the lists asked for.
    EXPECT_NE(results.find("ZQGetMultipleEscalations results\nReturn Code: OK\n"
                           "Escalation Name: ???\n   Exists?: TRUE\n   Fire Interval: 600\n"
                           "Escalation Name: ???\n   Exists?: FALSE\nStatus List: 0 items"),
              std::string::npos)
        << results;
    // The get prints what it was asked for, and only that.
    EXPECT_NE(results.find("ZQGetEscalation results\nReturn Code: OK\nEscalation Interval: 600\n"
                           "Help Text: help\nStatus List: 0 items"),
              std::string::npos)
        << results;
    unlink(cmd.c_str());
    unlink(res.c_str());
    rmdir(dir);
}

// ---- active links carry their report files ----
// A "Report:" line of a macro names a client file: the server gets the text with the file's
// number marked before it, the caller's text is the same after the call, and a file that is not a
// regular one (a FIFO) is refused with a warning at once instead of being waited for.
TEST(ActiveLinkReports, ReportLinesAreRewrittenForTheServerAndRestored) {
    zqtest::TestServer server;
    Session s;
    ASSERT_TRUE(s.Open(server, {"--encrypt-policy", "2"})) << server.error();
    char dir[] = "/tmp/zqreportXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string fifo = std::string(dir) + "/report.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text = "run it\nReport: \00121=2\00122=" + fifo + "\n";
    std::vector<char> caller(text.begin(), text.end());
    caller.push_back('\0');
    ZQActiveLinkActionStruct macro = {};
    macro.action = ZQ_ACTIVE_LINK_ACTION_MACRO;
    strcpy(macro.u.macro.macroName, "m");
    macro.u.macro.macroText = caller.data();
    ZQActiveLinkActionList actions = {1, &macro};
    ZQInternalId group = 3;
    ZQInternalIdList groups = {1, &group};

    auto done = std::async(std::launch::async, [&] {
        return ZQCreateActiveLink(&s.control, Text("reports"), 1, nullptr, &groups, 1, nullptr,
                                  nullptr, 1, nullptr, &actions, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0, nullptr, nullptr, &s.status);
    });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        int w = open(fifo.c_str(), O_WRONLY);
        if (w >= 0) close(w);
        FAIL() << "the report file's FIFO was waited for";
    }
    EXPECT_EQ(done.get(), 1);
    EXPECT_TRUE(s.Has(450)) << Messages(s.status);
    // The caller's record holds its own text again.
    EXPECT_EQ(macro.u.macro.macroText, caller.data());
    EXPECT_EQ(std::string(caller.data()), text);
    s.Reset();

    // The server stored the text with the file's number before its name.
    ZQActiveLinkActionList got = {};
    ASSERT_EQ(
        ZQGetActiveLink(&s.control, Text("reports"), nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, &got, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &s.status),
        0)
        << Messages(s.status);
    ASSERT_EQ(got.numItems, 1u);
    std::string stored = got.actionList[0].u.macro.macroText;
    EXPECT_NE(stored.find("\00122=!1!" + fifo), std::string::npos) << stored;
    FreeZQActiveLinkActionList(&got, FALSE);
    unlink(fifo.c_str());
    rmdir(dir);
}

}  // namespace
