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

#include "core/connection.h"
#include "core/session.h"
#include "core/session_texts.h"
#include "locale/localeutil.h"
#include "query/menu_expand.h"
#include "query/server_ops.h"
#include "records/copy.h"
#include "status/status.h"

namespace {

constexpr char kLocalServer[] = "@";
constexpr int kMenuLineChars = 528;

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
        f = fopen(name.c_str(), "r");
        struct stat st;
        if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) ||
                  st.st_size > ZQ_MENU_FILE_MAX_BYTES)) {
            fclose(f);
            f = nullptr;
        }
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

int ExpandSQL(ZQControlStruct *control, ZQCharMenuStruct *menu, ZQStatusList *status) {
    ZQValueListList rows = {0, nullptr};
    const char *command = menu->u.menuSQL.sqlCommand ? menu->u.menuSQL.sqlCommand : "";
    int rc = ZqQueryServer()->listSQL(control, command, &rows, status);
    if (rc >= ZQ_RETURN_ERROR) {
        FreeZQValueListList(&rows, FALSE);
        return rc;
    }
    int labels[ZQ_MENU_LABEL_COLUMNS];
    for (int i = 0; i < ZQ_MENU_LABEL_COLUMNS; ++i) labels[i] = menu->u.menuSQL.labelIndex[i];
    int value = menu->u.menuSQL.valueIndex;
    FreeZQCharMenuStruct(menu, FALSE);
    memset(menu, 0, sizeof *menu);
    rc = ConvertValueListListToMenu(&rows, labels, value, 0, menu, nullptr);
    FreeZQValueListList(&rows, FALSE);
    return rc ? Error(status, rc) : 0;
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
