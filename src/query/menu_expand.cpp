// Character menus expanded in place into list menus: query, file, SQL, search-style and
// data-dictionary menus through the query layer's server operations, list menus by expanding
// their child menus. A menu file on the client is read line by line (regular files within a size
// bound only); localized menu files are tried as name.language_territory, name.language, name.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/os.h"
#include "base/record_alloc.h"
#include "base/secret.h"
#include "core/connection.h"
#include "core/session.h"
#include "core/session_texts.h"
#include "locale/localeutil.h"
#include "query/menu_expand.h"
#include "query/server_ops.h"
#include "records/copy.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr char kLocalServer[] = "@";
constexpr int kMenuLineChars = 528;
// SQL menu commands carry the password prefix the server reads: none is added from version 8 on,
// and it is 120 characters of cipher text from version 12 on, 30 of the legacy form below.
constexpr unsigned kSortAscending = 1;
constexpr size_t kMaxMenuValue = 255;
constexpr unsigned kPrefixVersion = 8;
constexpr unsigned kCipherVersion = 12;
constexpr unsigned kInfoSettleVersion = 4;  // any option: asking settles the server's version

void Wipe(void *p, size_t size) {
    explicit_bzero(p, size);
}

int Error(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}

// The control record for a menu on server: the caller's for its own server (any case) or "@",
// else a copy for that server with no cache id.
ZQControlStruct *ControlFor(ZQControlStruct *control, const char *server, ZQControlStruct *copy) {
    if (server == nullptr || strcmp(server, kLocalServer) == 0 ||
        strcasecmp(server, control->server) == 0)
        return control;
    *copy = *control;
    copy->cacheId = 0;
    snprintf(copy->server, sizeof copy->server, "%s", server);
    return copy;
}

// The names a menu file is tried by, most specific first.
std::vector<std::string> LocalizedNames(ZQSessionControlBlock *block, ZQControlStruct *control,
                                        const char *filename) {
    std::vector<std::string> names;
    if (block->currServerIdStruct && block->currServerIdStruct->localizedServerFlag == 1) {
        ZQParsedLocale parsed{};
        if (ParseLocale(control->localeInfo.locale, &parsed) == 0) {
            if (parsed.language && *parsed.language && parsed.territory && *parsed.territory)
                names.push_back(std::string(filename) + "." + parsed.language + "_" +
                                parsed.territory);
            if (parsed.language && *parsed.language)
                names.push_back(std::string(filename) + "." + parsed.language);
        }
    }
    names.push_back(filename);
    return names;
}

// No menu in place of menu's contents, which are released (a type of 0 alone would leave the
// file name to no one).
void MakeNone(ZQCharMenuStruct *menu) {
    FreeZQCharMenuStruct(menu, FALSE);
    memset(menu, 0, sizeof *menu);
}

// An empty list menu in place of menu's contents.
void MakeList(ZQCharMenuStruct *menu) {
    FreeZQCharMenuStruct(menu, FALSE);
    memset(menu, 0, sizeof *menu);
    menu->menuType = ZQ_CHAR_MENU_LIST;
}

// Takes each line into the list menu; an error stops the read and is reported, 0 is returned.
template <class NextLine>
int ReadLines(NextLine next, const std::string &filename, ZQCharMenuStruct *menu,
              ZQStatusList *status) {
    MakeList(menu);
    ZQCharMenuStruct *levels[ZQ_LIST_MENU_LEVELS] = {menu};
    int level = 0;
    char line[kMenuLineChars + 2];
    while (next(line, sizeof line)) {
        int rc = StringToListMenuEntry(line, &level, levels, menu);
        if (rc != 0) {
            Error(status, rc, rc == ZQ_ERROR_BAD_MENU ? filename.c_str() : "");
            break;
        }
    }
    return 0;
}

int ExpandFile(ZQControlStruct *control, ZQCharMenuStruct *menu, ZQStatusList *status) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, nullptr);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    const ZQCharMenuFileStruct &file = menu->u.menuFile;
    std::string filename = file.filename ? file.filename : "";
    std::vector<std::string> names = LocalizedNames(block, control, filename.c_str());
    if (file.fileLocation == 1) {
        char *text = nullptr;
        int rc = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            bool last = i + 1 == names.size();
            ZQStatusList local = {0, nullptr};
            rc = ZqQueryServer()->exportFile(control, names[i].c_str(), &text,
                                             last ? status : &local);
            FreeZQStatusList(&local, FALSE);
            if (rc == 0 || last) break;
            free(text);
            text = nullptr;
        }
        if (rc >= ZQ_RETURN_ERROR) {
            free(text);
            MakeNone(menu);
            return rc;
        }
        const char *p = text ? text : "";
        auto next = [&p](char *line, size_t size) {
            if (*p == '\0') return false;
            size_t n = 0;
            while (p[n] && p[n] != '\n' && n + 2 < size) ++n;
            if (p[n] == '\n') ++n;
            memcpy(line, p, n);
            line[n] = '\0';
            p += n;
            return true;
        };
        ReadLines(next, filename, menu, status);
        free(text);
        return 0;
    }
    FILE *f = nullptr;
    for (const std::string &name : names) {
        int problem = 0;
        f = OSOpenRegularFile(name.c_str(), "r", ZQ_MENU_FILE_MAX_BYTES, &problem);
        if (f) break;
    }
    if (f == nullptr) {
        MakeNone(menu);
        return Error(status, ZQ_ERROR_MENU_FILE_OPEN,
                     ZQGetFileSystemErrorMessage(filename.c_str()));
    }
    auto next = [f](char *line, size_t size) {
        return fgets(line, static_cast<int>(size) - 1, f) != nullptr;
    };
    ReadLines(next, filename, menu, status);
    fclose(f);
    return 0;
}

// The protocol version of the session's current connection, 0 while none is known.
unsigned ProtocolVersion(ZQControlStruct *control) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, nullptr);
    if (block == nullptr || block->currentServerCode >= ZQ_QUEUE_COUNT) return 0;
    const ZQConnectionStruct *connection = block->connectionPtr[block->currentServerCode];
    return connection ? connection->protocolVersion : 0;
}

// A new command for a server below version 8: '+', the control record's password in its legacy
// form, then the command. Returns 0 or the error added.
int WithLegacyPassword(ZQControlStruct *control, const char *command, std::string *out,
                       ZQStatusList *status) {
    char form[ZQ_SQL_MENU_LEGACY_FORM_LEN + 1];
    int rc = ZqSqlMenuPasswords()->legacyForCommand(control->password, command, form);
    if (rc != 0) return Error(status, rc);
    // Sized once and filled in place: no growth leaves a copy of the password behind, and no
    // short-literal assign trips GCC 12's overlap warning in an optimised build.
    const size_t length = strlen(command);
    out->resize(1 + ZQ_SQL_MENU_LEGACY_FORM_LEN + length);
    char *text = out->data();
    text[0] = '+';
    memcpy(text + 1, form, ZQ_SQL_MENU_LEGACY_FORM_LEN);
    memcpy(text + 1 + ZQ_SQL_MENU_LEGACY_FORM_LEN, command, length);
    Wipe(form, sizeof form);
    return 0;
}

// The password prefix of the menu's own command put into the form of the version the server
// settles on after being asked (30 characters below 12, 120 from 12 on). A command too short for
// the form it claims is used unchanged.
int SettlePasswordForm(ZQControlStruct *control, ZQCharMenuSQLStruct *sql, ZQStatusList *status) {
    const unsigned known = ProtocolVersion(control);
    unsigned option = kInfoSettleVersion;
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList info = {0, nullptr};
    int rc = ZqQueryServer()->serverInfo(control, &request, &info, status);
    const bool answered = info.numItems > 0;
    FreeZQServerInfoList(&info, FALSE);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (!answered) return Error(status, ZQ_ERROR_INVALID_DATA, "server information");
    const unsigned now = ProtocolVersion(control);
    char *command = sql->sqlCommand;
    const size_t length = strlen(command);
    constexpr size_t kLegacy = ZQ_SQL_MENU_LEGACY_FORM_LEN;
    constexpr size_t kCipher = ZQ_SQL_MENU_CIPHER_FORM_LEN;
    if (known < kCipherVersion && now >= kCipherVersion && length >= 1 + kLegacy) {
        char cipher[kCipher + 1];
        rc = ZqSqlMenuPasswords()->cipherFromLegacy(command + 1, cipher);
        if (rc != 0) return Error(status, rc);
        char *grown = static_cast<char *>(ZqRecordMalloc(length + kCipher - kLegacy + 1));
        if (grown == nullptr) {
            Wipe(cipher, sizeof cipher);
            return Error(status, ZQ_ERROR_NO_MEMORY);
        }
        grown[0] = '+';
        memcpy(grown + 1, cipher, kCipher);
        memcpy(grown + 1 + kCipher, command + 1 + kLegacy, length - kLegacy);  // with the NUL
        Wipe(cipher, sizeof cipher);
        ZqFreeSecretText(command);
        sql->sqlCommand = grown;
    } else if (known >= kCipherVersion && now < kCipherVersion && length >= 1 + kCipher) {
        char legacy[kLegacy + 1];
        rc = ZqSqlMenuPasswords()->legacyFromCipher(command + 1, legacy);
        if (rc != 0) return Error(status, rc);
        memcpy(command + 1, legacy, kLegacy);
        memmove(command + 1 + kLegacy, command + 1 + kCipher, length - kCipher);  // with the NUL
        Wipe(legacy, sizeof legacy);
    }
    return 0;
}

int ExpandSQL(ZQControlStruct *control, ZQCharMenuStruct *menu, ZQStatusList *status) {
    ZQCharMenuSQLStruct &sql = menu->u.menuSQL;
    if (sql.sqlCommand == nullptr) sql.sqlCommand = ZqRecordStrdup("");
    if (sql.sqlCommand == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
    std::string built;  // a command of our own, wiped afterwards: it holds the password
    const char *command = sql.sqlCommand;
    int rc = 0;
    if (command[0] == '+') {
        rc = SettlePasswordForm(control, &sql, status);
        command = sql.sqlCommand;
    } else {
        unsigned version = ProtocolVersion(control);
        if (version != 0 && version < kPrefixVersion) {
            rc = WithLegacyPassword(control, command, &built, status);
            command = built.c_str();
        }
    }
    if (rc >= ZQ_RETURN_ERROR) return rc;
    ZQValueListList rows = {0, nullptr};
    rc = ZqQueryServer()->listSQL(control, command, &rows, status);
    if (!built.empty()) Wipe(&built[0], built.size());
    if (rc >= ZQ_RETURN_ERROR) {
        FreeZQValueListList(&rows, FALSE);
        return rc;
    }
    int labels[ZQ_MENU_LABEL_COLUMNS];
    for (int i = 0; i < ZQ_MENU_LABEL_COLUMNS; ++i) labels[i] = sql.labelIndex[i];
    int value = sql.valueIndex;
    FreeZQCharMenuStruct(menu, FALSE);
    memset(menu, 0, sizeof *menu);
    rc = ConvertValueListListToMenu(&rows, labels, value, 0, menu, nullptr);
    FreeZQValueListList(&rows, FALSE);
    return rc ? Error(status, rc) : 0;
}

// The text of a query menu's label or value: numbers by their data type, texts cut to max bytes
// in whole characters; any other type gives the empty text.
std::string ValueText(const ZQValueStruct *v, size_t max) {
    if (v == nullptr) return "";
    switch (v->dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            return std::to_string(static_cast<int>(v->u.intVal));
        case ZQ_DATA_TYPE_DATE:
            return std::to_string(static_cast<int>(v->u.dateVal));
        case ZQ_DATA_TYPE_REAL: {
            char number[32];
            snprintf(number, sizeof number, "%g", v->u.realVal);
            return number;
        }
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
            return std::to_string(static_cast<unsigned>(v->u.enumVal));
        case ZQ_DATA_TYPE_TIME:
            return std::to_string(static_cast<unsigned>(v->u.timeVal));
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            return std::to_string(static_cast<unsigned>(v->u.timeOfDayVal));
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY: {
            if (v->u.charVal == nullptr) return "";
            std::string cut(max + 1, '\0');
            mbCopyTerminated(&cut[0], v->u.charVal, max + 1);
            cut.resize(strlen(cut.c_str()));
            return cut;
        }
        default:
            return "";
    }
}

const ZQValueStruct *FieldValue(const ZQFieldValueList &values, ZQInternalId id) {
    for (unsigned i = 0; i < values.numItems; ++i)
        if (values.fieldValueList[i].fieldId == id) return &values.fieldValueList[i].value;
    return nullptr;
}

// Reads the label and value of each entry into items; an item equal in label and value to an
// earlier one is dropped. Returns 0, the failing read's result, or the error added.
int QueryMenuItems(ZQControlStruct *control, const ZQCharMenuQueryStruct &query,
                   const ZQEntryListList &entries, ZQCharMenuList *items, ZQStatusList *status) {
    ZQInternalId wanted[2] = {query.labelField[0], query.valueField};
    ZQInternalIdList fields = {2, wanted};
    for (unsigned i = 0; i < entries.numItems; ++i) {
        ZQFieldValueList values = {0, nullptr};
        ZQEntryIdList id = entries.entryList[i].entryId;
        int rc = ZqQueryServer()->entry(control, query.schema, &id, &fields, &values, status);
        if (rc >= ZQ_RETURN_ERROR) {
            FreeZQFieldValueList(&values, FALSE);
            return rc;
        }
        std::string label = ValueText(FieldValue(values, query.labelField[0]), ZQ_MAX_NAME_SIZE);
        std::string value = ValueText(FieldValue(values, query.valueField), kMaxMenuValue);
        FreeZQFieldValueList(&values, FALSE);
        bool seen = false;
        for (unsigned j = 0; j < items->numItems && !seen; ++j)
            seen = label == items->charMenuList[j].menuLabel &&
                   value == items->charMenuList[j].u.menuValue;
        if (seen) continue;
        ZQCharMenuItemStruct &item = items->charMenuList[items->numItems];
        memset(&item, 0, sizeof item);
        item.menuType = ZQ_MENU_TYPE_VALUE;
        memcpy(item.menuLabel, label.c_str(), label.size() + 1);
        item.u.menuValue = ZqRecordStrdup(value.c_str());
        if (item.u.menuValue == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
        ++items->numItems;
    }
    return 0;
}

// A search-style or data-dictionary menu: the server answers the definition that replaces it.
template <class Ask>
int FromServer(ZQCharMenuStruct *menu, ZQStatusList *status, Ask ask) {
    ZQCharMenuStruct input{};
    if (CopyZQCharMenuStruct(&input, menu) != 0) return Error(status, ZQ_ERROR_NO_MEMORY);
    FreeZQCharMenuStruct(menu, FALSE);
    memset(menu, 0, sizeof *menu);
    int rc = ask(&input);
    FreeZQCharMenuStruct(&input, FALSE);
    return rc;
}

}  // namespace

extern "C" int ExpandZQCharMenuQueryStruct(ZQControlStruct *control, ZQCharMenuStruct *menuDefn,
                                           ZQStatusList *status) {
    const ZQCharMenuQueryStruct &query = menuDefn->u.menuQuery;
    ZQControlStruct copy = *control;
    copy.cacheId = 0;
    if (query.server[0] && strcmp(query.server, kLocalServer) != 0)
        snprintf(copy.server, sizeof copy.server, "%s", query.server);
    ZQSortStruct byLabel = {query.labelField[0], kSortAscending};
    ZQSortList sort = {query.sortOnLabel ? 1u : 0u, query.sortOnLabel ? &byLabel : nullptr};
    ZQEntryListList entries = {0, nullptr};
    ZQQualifierStruct qualifier = query.qualifier;
    int rc = ZqQueryServer()->listEntries(&copy, query.schema, &qualifier, &sort, &entries, status);
    if (rc >= ZQ_RETURN_ERROR) {
        FreeZQEntryListList(&entries, FALSE);
        return rc;
    }
    if (entries.numItems == 0) {
        FreeZQEntryListList(&entries, FALSE);
        MakeNone(menuDefn);
        return 0;
    }
    ZQCharMenuList items = {0, static_cast<ZQCharMenuItemStruct *>(
                                   ZqRecordCalloc(entries.numItems, sizeof(ZQCharMenuItemStruct)))};
    if (items.charMenuList == nullptr) {
        FreeZQEntryListList(&entries, FALSE);
        MakeNone(menuDefn);
        return Error(status, ZQ_ERROR_NO_MEMORY);
    }
    rc = QueryMenuItems(&copy, query, entries, &items, status);
    FreeZQEntryListList(&entries, FALSE);
    if (rc >= ZQ_RETURN_ERROR) {  // a read that failed leaves no partial menu behind
        FreeZQCharMenuList(&items, FALSE);
        MakeNone(menuDefn);
        return rc;
    }
    FreeZQCharMenuStruct(menuDefn, FALSE);
    memset(menuDefn, 0, sizeof *menuDefn);
    menuDefn->menuType = ZQ_CHAR_MENU_LIST;
    menuDefn->u.menuList = items;
    return 0;
}

extern "C" int ExpandZQCharMenuStruct(ZQControlStruct *control, unsigned int maxRetrieve,
                                      ZQCharMenuStruct *menuDefn, unsigned int *numMatches,
                                      ZQStatusList *status) {
    const ZqQueryServerOps *server = ZqQueryServer();
    ZQControlStruct copy;
    switch (menuDefn->menuType) {
        case ZQ_CHAR_MENU_NONE:
            return 0;
        case ZQ_CHAR_MENU_LIST: {
            ZQCharMenuList &list = menuDefn->u.menuList;
            for (unsigned i = 0; i < list.numItems; ++i) {
                ZQCharMenuItemStruct &item = list.charMenuList[i];
                if (item.menuType != ZQ_MENU_TYPE_MENU || item.u.childMenu == nullptr) continue;
                int rc = ExpandZQCharMenuStruct(control, 0, item.u.childMenu, nullptr, status);
                if (rc >= ZQ_RETURN_ERROR) return rc;
            }
            return 0;
        }
        case ZQ_CHAR_MENU_QUERY: {
            ZQCharMenuList items = {0, nullptr};
            int rc = server->expandQueryMenu(
                ControlFor(control, menuDefn->u.menuQuery.server, &copy), &menuDefn->u.menuQuery,
                maxRetrieve, &items, numMatches, status);
            if (rc >= ZQ_RETURN_ERROR) {
                FreeZQCharMenuList(&items, FALSE);
                return rc;
            }
            FreeZQCharMenuStruct(menuDefn, FALSE);
            menuDefn->menuType = ZQ_CHAR_MENU_LIST;
            menuDefn->u.menuList = items;
            return 0;
        }
        case ZQ_CHAR_MENU_FILE:
            return ExpandFile(control, menuDefn, status);
        case ZQ_CHAR_MENU_SQL:
            return ExpandSQL(ControlFor(control, menuDefn->u.menuSQL.server, &copy), menuDefn,
                             status);
        case ZQ_CHAR_MENU_SS: {
            const char *ssServer = menuDefn->u.menuSS.server;
            ZQControlStruct *chosen =
                ssServer && *ssServer ? ControlFor(control, ssServer, &copy) : control;
            int rc = FromServer(menuDefn, status, [&](ZQCharMenuStruct *input) {
                return server->expandSSMenu(chosen, &input->u.menuSS, menuDefn, status);
            });
            if (rc >= ZQ_RETURN_ERROR) return rc;
            if (menuDefn->menuType == ZQ_CHAR_MENU_QUERY ||
                menuDefn->menuType == ZQ_CHAR_MENU_SQL) {
                rc = ExpandZQCharMenuStruct(control, 0, menuDefn, nullptr, status);
                if (rc >= ZQ_RETURN_ERROR) return rc;
            }
            return 0;
        }
        case ZQ_CHAR_MENU_DATA_DICTIONARY: {
            ZQControlStruct *chosen = ControlFor(control, menuDefn->u.menuDD.server, &copy);
            int rc = FromServer(menuDefn, status, [&](ZQCharMenuStruct *input) {
                return server->expandDDMenu(chosen, input, menuDefn, status);
            });
            return rc >= ZQ_RETURN_ERROR ? rc : 0;
        }
        default:
            menuDefn->menuType = ZQ_CHAR_MENU_NONE;
            return Error(status, ZQ_ERROR_BAD_CHAR_MENU_TYPE);
    }
}
