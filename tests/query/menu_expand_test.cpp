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
#include "base/secret.h"
#include "core/connection.h"
#include "core/session_fixture.h"
#include "query/menu_expand.h"
#include "query/server_ops.h"
#include "records/copy.h"
#include "status/status.h"
#include "text/codeset.h"
#include "text/mbutil.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"
#include "versions/password_forms.h"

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
    item.u.menuValue = ZqRecordStrdup(value);
}

void CharValue(ZQValueStruct *v, const char *text) {
    v->dataType = ZQ_DATA_TYPE_CHAR;
    v->u.charVal = ZqRecordStrdup(text);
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
        rows->valueListList = static_cast<ZQValueList *>(ZqRecordCalloc(2, sizeof(ZQValueList)));
        const char *cells[2][2] = {{"a", "1"}, {"b", "2"}};
        for (int r = 0; r < 2; ++r) {
            ZQValueList &row = rows->valueListList[r];
            row.numItems = 2;
            row.valueList = static_cast<ZQValueStruct *>(ZqRecordCalloc(2, sizeof(ZQValueStruct)));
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
        m.u.menuFile.filename = ZqRecordStrdup(path.c_str());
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
    m.u.menuSQL.sqlCommand = ZqRecordStrdup("SELECT a, b FROM t");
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
    ZqRecordFree(sub.u.menuValue);
    sub.menuType = ZQ_MENU_TYPE_MENU;
    sub.u.childMenu = static_cast<ZQCharMenuStruct *>(ZqRecordCalloc(1, sizeof(ZQCharMenuStruct)));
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

// SQL menus and the password prefix of their command, with the library's password converters:
// the forms are checked by undoing them with the transport layer's own routines.
const ZqSqlMenuPasswordOps kPasswordForms = {
    ZqSqlMenuLegacyForCommand,
    ZqSqlMenuCipherFromLegacy,
    ZqSqlMenuLegacyFromCipher,
};

struct Versions {
    ZQConnectionStruct *connection = nullptr;  // calloc'd: the struct ends in a flexible array
    unsigned settleTo = 0;  // the version the server information request settles on
    int infoResult = 0;
    unsigned infoItems = 1;
} gVersions;

std::string Unscrambled(const std::string &legacy, uint32_t seed) {
    char work[ZQ_SQL_MENU_LEGACY_FORM_LEN + 1];
    memcpy(work, legacy.data(), ZQ_SQL_MENU_LEGACY_FORM_LEN);
    work[ZQ_SQL_MENU_LEGACY_FORM_LEN] = '\0';
    DecryptPassword(seed, work);
    return work;
}

std::string Deciphered(const std::string &cipher) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKey(&key), 0);
    std::string work = cipher.substr(0, ZQ_SQL_MENU_CIPHER_FORM_LEN);
    EXPECT_EQ(DecryptCharPasswordEx(&key, &work[0]), 0);
    ZqFreeSecret(key.buffer, key.bufSize);
    return work.c_str();
}

std::string Legacy(const char *password) {
    char form[ZQ_SQL_MENU_LEGACY_FORM_LEN + 1] = "";
    mbstrncpy(form, password, ZQ_SQL_MENU_LEGACY_FORM_LEN);
    EncryptPassword(static_cast<uint32_t>(GeneratePasswordSeed(ZQ_SQL_MENU_SEED_TEXT)), form);
    return form;
}

std::string Cipher(const char *password) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKey(&key), 0);
    char out[ZQ_SQL_MENU_CIPHER_FORM_LEN + 1];
    EXPECT_EQ(EncryptCharPasswordEx(password, &key, out), 0);
    ZqFreeSecret(key.buffer, key.bufSize);
    return out;
}

class SqlMenu : public MenuExpand {
  protected:
    void SetUp() override {
        MenuExpand::SetUp();
        gVersions = Versions{};
        gVersions.connection =
            static_cast<ZQConnectionStruct *>(calloc(1, sizeof(ZQConnectionStruct)));
        ops_.serverInfo = [](ZQControlStruct *, ZQServerInfoRequestList *requests,
                             ZQServerInfoList *info, ZQStatusList *status) {
            EXPECT_EQ(requests->numItems, 1u);
            gVersions.connection->protocolVersion = gVersions.settleTo;
            info->numItems = gVersions.infoItems;
            info->serverInfoList = static_cast<ZQServerInfoStruct *>(
                ZqRecordCalloc(gVersions.infoItems + 1, sizeof(ZQServerInfoStruct)));
            if (gVersions.infoResult)
                return ZQAddErrorMessage(status, gVersions.infoResult, 9998, "");
            return 0;
        };
        previousPasswords_ = ZqSetSqlMenuPasswordOps(&kPasswordForms);
        saved_ = block()->connectionPtr[block()->currentServerCode];
        block()->connectionPtr[block()->currentServerCode] = gVersions.connection;
    }
    void TearDown() override {
        block()->connectionPtr[block()->currentServerCode] = saved_;
        free(gVersions.connection);
        ZqSetSqlMenuPasswordOps(previousPasswords_);
        MenuExpand::TearDown();
    }
    // The command the server is sent and the one the menu is left with (on failure).
    std::string Run(const std::string &command, unsigned known, int expected = 0) {
        gVersions.connection->protocolVersion = known;
        gSeen.command.clear();
        ZQCharMenuStruct m{};
        m.menuType = ZQ_CHAR_MENU_SQL;
        strcpy(m.u.menuSQL.server, "@");
        m.u.menuSQL.sqlCommand = ZqRecordStrdup(command.c_str());
        m.u.menuSQL.labelIndex[0] = 1;
        m.u.menuSQL.valueIndex = 2;
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ExpandZQCharMenuStruct(&control, 0, &m, nullptr, &status), expected) << command;
        std::string left = m.menuType == ZQ_CHAR_MENU_SQL ? m.u.menuSQL.sqlCommand : "";
        if (expected == 0) {
            EXPECT_EQ(Show(&m), "a=1,b=2");
        }
        FreeZQCharMenuStruct(&m, FALSE);
        return expected == 0 ? gSeen.command : left;
    }
    const ZqSqlMenuPasswordOps *previousPasswords_ = nullptr;
    ZQConnectionStruct *saved_ = nullptr;
};

TEST_F(SqlMenu, CommandsWithoutPrefixGainOneBelowVersionEight) {
    const std::string command = "SELECT a, b FROM t";
    const uint32_t seed = static_cast<uint32_t>(AccumulateAsciiForStr(command.c_str()));
    struct Case {
        unsigned version;
        const char *password;
        bool prefixed;
    } cases[] = {{7, "secret", true}, {7, "", true}, {8, "secret", false}, {21, "secret", false},
                 {0, "secret", false}};  // no version known yet: nothing is guessed
    for (const auto &c : cases) {
        strcpy(control.password, c.password);
        std::string sent = Run(command, c.version);
        if (!c.prefixed) {
            EXPECT_EQ(sent, command) << c.version;
            continue;
        }
        ASSERT_EQ(sent.size(), 1 + ZQ_SQL_MENU_LEGACY_FORM_LEN + command.size());
        EXPECT_EQ(sent[0], '+');
        EXPECT_EQ(sent.substr(1 + ZQ_SQL_MENU_LEGACY_FORM_LEN), command);
        std::string form = sent.substr(1, ZQ_SQL_MENU_LEGACY_FORM_LEN);
        if (*c.password)
            EXPECT_EQ(Unscrambled(form, seed), c.password);
        else
            EXPECT_EQ(form, std::string(ZQ_SQL_MENU_LEGACY_FORM_LEN, ' '));
    }
}

TEST_F(SqlMenu, PrefixesFollowTheVersionTheServerSettlesOn) {
    const std::string tail = "SELECT a, b FROM t";
    const std::string legacy = "+" + Legacy("pw") + tail;
    const std::string cipher = "+" + Cipher("pw") + tail;
    ASSERT_EQ(legacy.size(), 1 + ZQ_SQL_MENU_LEGACY_FORM_LEN + tail.size());
    ASSERT_EQ(cipher.size(), 1 + ZQ_SQL_MENU_CIPHER_FORM_LEN + tail.size());
    // Known at 11, found at 21: the 30 characters become 120 of cipher text.
    gVersions.settleTo = 21;
    std::string sent = Run(legacy, 11);
    ASSERT_EQ(sent.size(), cipher.size());
    EXPECT_EQ(sent.substr(1 + ZQ_SQL_MENU_CIPHER_FORM_LEN), tail);
    EXPECT_EQ(Deciphered(sent.substr(1)), "pw");
    // Known at 21, found at 11: back to the 30 characters.
    gVersions.settleTo = 11;
    sent = Run(cipher, 21);
    EXPECT_EQ(sent, legacy);
    // No password (30 blanks) goes over as the cipher text of none, and comes back as blanks.
    const std::string blanks = "+" + std::string(ZQ_SQL_MENU_LEGACY_FORM_LEN, ' ') + tail;
    gVersions.settleTo = 21;
    sent = Run(blanks, 11);
    ASSERT_EQ(sent.size(), cipher.size());
    EXPECT_EQ(Deciphered(sent.substr(1)), "");
    gVersions.settleTo = 11;
    EXPECT_EQ(Run("+" + Cipher("") + tail, 21), blanks);
    // Same side of 12 before and after: unchanged.
    struct Same {
        unsigned known, settled;
        const std::string &command;
    } same[] = {{11, 9, legacy}, {12, 21, cipher}, {21, 12, cipher}};
    for (const auto &c : same) {
        gVersions.settleTo = c.settled;
        EXPECT_EQ(Run(c.command, c.known), c.command) << c.known << "->" << c.settled;
    }
    // Too short for the form it would have to be read from: used unchanged, nothing read past it.
    struct Short {
        unsigned known, settled;
        std::string command;
    } shorts[] = {{11, 21, "+"},
                  {11, 21, legacy.substr(0, ZQ_SQL_MENU_LEGACY_FORM_LEN)},
                  {21, 11, cipher.substr(0, ZQ_SQL_MENU_CIPHER_FORM_LEN)},
                  {21, 11, "+abc"}};
    for (const auto &c : shorts) {
        gVersions.settleTo = c.settled;
        EXPECT_EQ(Run(c.command, c.known), c.command) << c.command.size();
    }
    // Exactly long enough: converted, with nothing behind the password.
    gVersions.settleTo = 21;
    sent = Run(legacy.substr(0, 1 + ZQ_SQL_MENU_LEGACY_FORM_LEN), 11);
    EXPECT_EQ(sent.size(), 1 + ZQ_SQL_MENU_CIPHER_FORM_LEN);
    EXPECT_EQ(Deciphered(sent.substr(1)), "pw");
}

TEST_F(SqlMenu, FailuresLeaveTheMenuAsItWas) {
    const std::string legacy = "+" + Legacy("pw") + "SELECT 1";
    gVersions.settleTo = 21;
    gVersions.infoResult = ZQ_RETURN_ERROR;
    EXPECT_EQ(Run(legacy, 11, ZQ_RETURN_ERROR), legacy);
    EXPECT_TRUE(gSeen.command.empty());  // nothing was sent
    gVersions.infoResult = 0;
    gVersions.infoItems = 0;  // an answer without items: reported, not taken for success
    EXPECT_EQ(Run(legacy, 11, ZQ_RETURN_ERROR), legacy);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_INVALID_DATA);
    // A cipher text that does not decipher is reported and the command kept.
    gVersions.infoItems = 1;
    gVersions.settleTo = 11;
    const std::string garbage = "+" + std::string(ZQ_SQL_MENU_CIPHER_FORM_LEN, 'x') + "SELECT 1";
    EXPECT_EQ(Run(garbage, 21, ZQ_RETURN_ERROR), garbage);
    // A converter that fails: reported, nothing sent.
    static const ZqSqlMenuPasswordOps kFailing = {
        [](const char *, const char *, char *) { return int(ZQ_ERROR_CALL_NOT_SUPPORTED); },
        [](const char *, char *) { return int(ZQ_ERROR_CALL_NOT_SUPPORTED); },
        [](const char *, char *) { return int(ZQ_ERROR_CALL_NOT_SUPPORTED); },
    };
    ZqSetSqlMenuPasswordOps(&kFailing);
    gSeen.command.clear();
    EXPECT_EQ(Run("SELECT 1", 7, ZQ_RETURN_ERROR), "SELECT 1");
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_CALL_NOT_SUPPORTED);
    EXPECT_TRUE(gSeen.command.empty());
    // The library's own table is the converters themselves.
    ZqSetSqlMenuPasswordOps(nullptr);
    EXPECT_EQ(ZqSqlMenuPasswords()->legacyForCommand, kPasswordForms.legacyForCommand);
}

// The client-side query menu: entries and their values from a fake server, keyed by entry id.
struct Row {
    ZQValueStruct label, value;
};

struct QueryServer {
    std::vector<Row> rows;
    int failAt = -1;      // the entry whose read fails
    int listResult = 0;
    ZQControlStruct seen{};
    ZQSortList sort{};
    ZQSortStruct sortItem{};
    std::vector<std::string> schemas;
} gQuery;

ZQValueStruct Num(unsigned type, double v) {
    ZQValueStruct out{};
    out.dataType = type;
    if (type == ZQ_DATA_TYPE_REAL)
        out.u.realVal = v;
    else if (type == ZQ_DATA_TYPE_INTEGER)
        out.u.intVal = static_cast<ZQLong32>(v);
    else if (type == ZQ_DATA_TYPE_DATE)
        out.u.dateVal = static_cast<int32_t>(v);
    else if (type == ZQ_DATA_TYPE_TIME)
        out.u.timeVal = static_cast<ZQTimestamp>(v);
    else if (type == ZQ_DATA_TYPE_TIME_OF_DAY)
        out.u.timeOfDayVal = static_cast<ZQTime>(v);
    else
        out.u.enumVal = static_cast<ZQULong32>(v);
    return out;
}

ZQValueStruct Text(unsigned type, const std::string &text) {
    ZQValueStruct out{};
    out.dataType = type;
    out.u.charVal = ZqRecordStrdup(text.c_str());
    return out;
}

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

class QueryMenu : public MenuExpand {
  protected:
    void SetUp() override {
        MenuExpand::SetUp();
        for (Row &r : gQuery.rows) {
            FreeZQValueStruct(&r.label, FALSE);
            FreeZQValueStruct(&r.value, FALSE);
        }
        gQuery = QueryServer{};
        ops_.listEntries = [](ZQControlStruct *control, const char *schema, ZQQualifierStruct *,
                              ZQSortList *sort, ZQEntryListList *entries, ZQStatusList *status) {
            gQuery.seen = *control;
            gQuery.sort = *sort;
            if (sort->numItems) gQuery.sortItem = sort->sortList[0];
            gQuery.schemas.push_back(schema);
            if (gQuery.listResult) return ZQAddErrorMessage(status, gQuery.listResult, 9997, "");
            entries->numItems = static_cast<unsigned>(gQuery.rows.size());
            entries->entryList = static_cast<ZQEntryListStruct *>(
                ZqRecordCalloc(gQuery.rows.size() + 1, sizeof(ZQEntryListStruct)));
            // The fake's own allocations fail as a real call's would: reported.
            if (entries->entryList == nullptr) return NoMemory(status);
            for (size_t i = 0; i < gQuery.rows.size(); ++i) {
                ZQEntryIdList &id = entries->entryList[i].entryId;
                id.entryIdList = static_cast<ZQEntryIdType *>(ZqRecordCalloc(1, sizeof(ZQEntryIdType)));
                if (id.entryIdList == nullptr) return NoMemory(status);
                id.numItems = 1;
                snprintf(id.entryIdList[0], sizeof id.entryIdList[0], "%u", static_cast<unsigned>(i % 1000));
            }
            return 0;
        };
        ops_.entry = [](ZQControlStruct *, const char *, ZQEntryIdList *id,
                        ZQInternalIdList *fields, ZQFieldValueList *values, ZQStatusList *status) {
            size_t i = strtoul(id->entryIdList[0], nullptr, 10);
            if (static_cast<int>(i) == gQuery.failAt)
                return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 9996, "");
            EXPECT_EQ(fields->numItems, 2u);
            values->fieldValueList = static_cast<ZQFieldValueStruct *>(
                ZqRecordCalloc(2, sizeof(ZQFieldValueStruct)));
            if (values->fieldValueList == nullptr) return NoMemory(status);
            values->numItems = 2;
            // Answered value field first: the values are found by id, not by position.
            values->fieldValueList[0].fieldId = fields->internalIdList[1];
            values->fieldValueList[1].fieldId = fields->internalIdList[0];
            if (CopyZQValueStruct(&values->fieldValueList[0].value, &gQuery.rows[i].value) ||
                CopyZQValueStruct(&values->fieldValueList[1].value, &gQuery.rows[i].label))
                return NoMemory(status);
            return 0;
        };
        ZqSetQueryServerOps(&ops_);
    }
    void TearDown() override {
        for (Row &r : gQuery.rows) {
            FreeZQValueStruct(&r.label, FALSE);
            FreeZQValueStruct(&r.value, FALSE);
        }
        gQuery.rows.clear();
        MenuExpand::TearDown();
    }
    ZQCharMenuStruct Menu(const char *server, bool sort) {
        ZQCharMenuStruct m{};
        m.menuType = ZQ_CHAR_MENU_QUERY;
        strcpy(m.u.menuQuery.schema, "Bugs");
        strcpy(m.u.menuQuery.server, server);
        m.u.menuQuery.labelField[0] = 8;
        m.u.menuQuery.valueField = 1;
        m.u.menuQuery.sortOnLabel = sort;
        return m;
    }
    std::string Expand(ZQCharMenuStruct *m) {
        FreeZQStatusList(&status, FALSE);
        int rc = ExpandZQCharMenuQueryStruct(&control, m, &status);
        std::string out = std::to_string(rc) + " " + Show(m);
        for (unsigned i = 0; i < status.numItems; ++i)
            out += " #" + std::to_string(status.statusList[i].messageNum);
        FreeZQCharMenuStruct(m, FALSE);
        return out;
    }
};

TEST_F(QueryMenu, EntriesBecomeValueItemsByDataType) {
    const std::string longText(300, 'x');
    gQuery.rows = {
        {Num(ZQ_DATA_TYPE_INTEGER, -3), Num(ZQ_DATA_TYPE_REAL, 2.5)},
        {Num(ZQ_DATA_TYPE_DATE, 7), Num(ZQ_DATA_TYPE_ENUM, 4)},
        {Num(ZQ_DATA_TYPE_TIME, 1700000000), Num(ZQ_DATA_TYPE_BITMASK, 6)},
        {Num(ZQ_DATA_TYPE_TIME_OF_DAY, 3600), Text(ZQ_DATA_TYPE_DIARY, "d")},
        {Text(ZQ_DATA_TYPE_CHAR, "New"), Text(ZQ_DATA_TYPE_VIEW, "v")},
        {Text(ZQ_DATA_TYPE_CHAR, "New"), Text(ZQ_DATA_TYPE_VIEW, "v")},  // dropped: same pair
        {Text(ZQ_DATA_TYPE_CHAR, "New"), Text(ZQ_DATA_TYPE_DISPLAY, "w")},  // kept: other value
        {Num(ZQ_DATA_TYPE_NULL, 0), Num(ZQ_DATA_TYPE_DECIMAL, 0)},          // both empty
    };
    ZQCharMenuStruct m = Menu("@", false);
    EXPECT_EQ(Expand(&m),
              "0 -3=2.5,7=4,1700000000=6,3600=d,New=v,New=w,=");
    EXPECT_EQ(gQuery.sort.numItems, 0u);
    EXPECT_EQ(gQuery.seen.cacheId, 0u);
    EXPECT_STREQ(gQuery.seen.server, control.server);  // "@": the caller's server
    EXPECT_EQ(gQuery.schemas, std::vector<std::string>{"Bugs"});
    // Texts are cut: labels to 254 bytes, values to 255.
    for (Row &r : gQuery.rows) {
        FreeZQValueStruct(&r.label, FALSE);
        FreeZQValueStruct(&r.value, FALSE);
    }
    gQuery.rows = {{Text(ZQ_DATA_TYPE_CHAR, longText), Text(ZQ_DATA_TYPE_CHAR, longText)}};
    m = Menu("other", true);
    FreeZQStatusList(&status, FALSE);
    ASSERT_EQ(ExpandZQCharMenuQueryStruct(&control, &m, &status), 0);
    ASSERT_EQ(m.u.menuList.numItems, 1u);
    EXPECT_EQ(strlen(m.u.menuList.charMenuList[0].menuLabel), 254u);
    EXPECT_EQ(strlen(m.u.menuList.charMenuList[0].u.menuValue), 255u);
    FreeZQCharMenuStruct(&m, FALSE);
    EXPECT_STREQ(gQuery.seen.server, "other");
    ASSERT_EQ(gQuery.sort.numItems, 1u);
    EXPECT_EQ(gQuery.sortItem.fieldId, 8u);
    EXPECT_EQ(gQuery.sortItem.sortOrder, 1u);
}

TEST_F(QueryMenu, FailuresAndEmptyResultsLeaveNoMenu) {
    ZQCharMenuStruct m = Menu("@", false);
    EXPECT_EQ(Expand(&m), "0 type 0");  // no entries
    gQuery.rows = {{Text(ZQ_DATA_TYPE_CHAR, "a"), Text(ZQ_DATA_TYPE_CHAR, "1")},
                   {Text(ZQ_DATA_TYPE_CHAR, "b"), Text(ZQ_DATA_TYPE_CHAR, "2")}};
    gQuery.listResult = ZQ_RETURN_ERROR;
    m = Menu("@", false);
    EXPECT_EQ(Expand(&m), "2 type 2 #9997");  // the list failed: the definition stays
    gQuery.listResult = 0;
    gQuery.failAt = 1;
    m = Menu("@", false);
    EXPECT_EQ(Expand(&m), "2 type 0 #9996");  // no half-read menu
    gQuery.failAt = -1;
    for (int64_t n = 1;; ++n) {  // every allocation that fails is reported, nothing leaks
        FreeZQStatusList(&status, FALSE);
        m = Menu("@", false);
        int64_t before = ZqRecordLiveBlocks();
        ZqRecordFailAllocation(n);
        int rc = ExpandZQCharMenuQueryStruct(&control, &m, &status);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        FreeZQCharMenuStruct(&m, FALSE);
        EXPECT_EQ(ZqRecordLiveBlocks(), before) << n;  // (status items are not record blocks)
        if (!fired) {
            EXPECT_EQ(rc, 0);
            break;
        }
        EXPECT_EQ(rc, ZQ_RETURN_ERROR) << n;
    }
}
