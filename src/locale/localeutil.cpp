/* Locale text and list menus. The menu trees are caller records (zq/records_definition.h): every
 * block is allocated with the record allocator of base/record_alloc, so the caller releases
 * the tree with the release routines. Labels and values are cut in whole characters (text/mbutil)
 * and the label separator is found with mbstrchr, never inside a multibyte character. */
#include "locale/localeutil.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <string>

#include <zq/release.h>

#include "base/record_alloc.h"
#include "locale/datetime.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

constexpr size_t kMaxLabel = 254;
constexpr size_t kMaxValue = 255;
constexpr size_t kMaxPart = 255;
constexpr unsigned kGrowStep = 5;
constexpr int kFileLine = 529;
constexpr uint64_t kMaxArrayItems = 0x10000000;

std::string Cut(const char *text, size_t limit) {
    return std::string(text, mbstrnlen(text, limit));
}

void MakeEmptyList(ZQCharMenuStruct *menu) {
    memset(menu, 0, sizeof *menu);
    menu->menuType = ZQ_CHAR_MENU_LIST;
}

ZQCharMenuStruct *NewListMenu() {
    auto *menu = static_cast<ZQCharMenuStruct *>(ZqRecordMalloc(sizeof(ZQCharMenuStruct)));
    if (menu) MakeEmptyList(menu);
    return menu;
}

// Makes room for one more item: a new array, the old items moved, the old array freed.
bool GrowItems(ZQCharMenuList *list, unsigned newCapacity) {
    if (newCapacity >= kMaxArrayItems) return false;
    auto *items = static_cast<ZQCharMenuItemStruct *>(
        ZqRecordMalloc(sizeof(ZQCharMenuItemStruct) * newCapacity));
    if (items == nullptr) return false;
    if (list->numItems) memcpy(items, list->charMenuList, sizeof *items * list->numItems);
    ZqRecordFree(list->charMenuList);
    list->charMenuList = items;
    return true;
}

// A new item at the end of the list, its label copied; NULL when memory runs out.
ZQCharMenuItemStruct *AppendItem(ZQCharMenuList *list, const std::string &label, bool stepOfFive) {
    bool grow = stepOfFive ? list->numItems % kGrowStep == 0 : true;
    if (grow && !GrowItems(list, list->numItems + (stepOfFive ? kGrowStep : 1))) return nullptr;
    ZQCharMenuItemStruct *item = &list->charMenuList[list->numItems];
    memset(item, 0, sizeof *item);
    mbstrncpy(item->menuLabel, label.c_str(), kMaxLabel);
    item->menuLabel[kMaxLabel] = '\0';
    return item;
}

bool AppendValue(ZQCharMenuList *list, const std::string &label, const std::string &value,
                 bool stepOfFive) {
    char *copy = ZqRecordStrdup(value.c_str());
    if (copy == nullptr) return false;
    ZQCharMenuItemStruct *item = AppendItem(list, label, stepOfFive);
    if (item == nullptr) {
        ZqRecordFree(copy);
        return false;
    }
    item->menuType = ZQ_MENU_TYPE_VALUE;
    item->u.menuValue = copy;
    list->numItems++;
    return true;
}

int OutOfMemory(ZQCharMenuStruct *root) {
    FreeListZQCharMenuStruct(root, FALSE);
    root->menuType = ZQ_CHAR_MENU_NONE;
    return ZQ_ERROR_NO_MEMORY;
}

void StripLineEnd(char *buffer) {
    size_t n = strlen(buffer);
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = '\0';
}

// ---- Query rows ----

bool GetColumn(const ZQValueList &row, int column, const ZQValueStruct **value) {
    if (column <= 0 || static_cast<unsigned>(column) > row.numItems) return false;
    *value = &row.valueList[column - 1];
    return true;
}

std::string Printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char *format, ...) {
    char buf[kMaxPart + 1];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return Cut(buf, kMaxPart);
}

using Formatter = size_t (*)(char *, size_t, const struct tm *);

bool Formatted(Formatter format, const struct tm &tm, std::string *out) {
    char buf[kMaxPart + 1];
    format(buf, sizeof buf, &tm);
    *out = buf;
    return true;
}

// The text of one column for a label (local time) or a value (UTC). False when a time cannot
// be broken down.
bool ColumnText(const ZQValueList &row, int column, bool forLabel, std::string *out) {
    out->clear();
    const ZQValueStruct *v = nullptr;
    if (!GetColumn(row, column, &v)) return true;
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    switch (v->dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            *out = Printf("%d", static_cast<int>(v->u.intVal));
            return true;
        case ZQ_DATA_TYPE_ENUM:
            *out = Printf("%d", static_cast<int>(v->u.enumVal));
            return true;
        case ZQ_DATA_TYPE_REAL:
            *out = Printf("%g", v->u.realVal);
            return true;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
            if (v->u.charVal) *out = Cut(v->u.charVal, kMaxPart);
            return true;
        case ZQ_DATA_TYPE_CURRENCY:
            if (v->u.currencyVal && v->u.currencyVal->value)
                *out = Printf("%s %s", v->u.currencyVal->value, v->u.currencyVal->currencyCode);
            return true;
        case ZQ_DATA_TYPE_TIME: {
            time_t t = v->u.timeVal;
            if ((forLabel ? localtime_r(&t, &tm) : gmtime_r(&t, &tm)) == nullptr) return false;
            return Formatted(FormatDateTime, tm, out);
        }
        case ZQ_DATA_TYPE_DATE: {
            // A date is a Julian day number, not a timestamp: its calendar date is the same in
            // every zone.
            ZQDateStruct date;
            int jd = v->u.dateVal;
            TruncateDate(&jd);
            JulianDateToDate(jd, &date);
            tm.tm_year = date.year - 1900;
            tm.tm_mon = date.month - 1;
            tm.tm_mday = date.day;
            tm.tm_wday = GetWeekday(jd) - 1;
            return Formatted(FormatDate, tm, out);
        }
        case ZQ_DATA_TYPE_TIME_OF_DAY: {
            // Seconds after midnight, the same wall-clock time in every zone.
            int s = v->u.timeOfDayVal;
            if (s < 0 || s > 86399) return false;
            tm.tm_hour = s / 3600;
            tm.tm_min = s / 60 % 60;
            tm.tm_sec = s % 60;
            return Formatted(FormatTime, tm, out);
        }
        default:
            return true;
    }
}

bool HasValueItem(const ZQCharMenuList &list, const std::string &label, const std::string &value) {
    for (unsigned i = 0; i < list.numItems; ++i) {
        const ZQCharMenuItemStruct &item = list.charMenuList[i];
        if (item.menuType == ZQ_MENU_TYPE_VALUE && label == item.menuLabel &&
            value == (item.u.menuValue ? item.u.menuValue : ""))
            return true;
    }
    return false;
}

// Places one row in the tree; false when memory runs out.
bool PlaceRow(ZQCharMenuStruct *menu, const std::string *labels, int labelCount,
              const std::string &value, unsigned *matches) {
    ZQCharMenuStruct *current = menu;
    for (int i = 0; i < labelCount - 1; ++i) {
        ZQCharMenuList &list = current->u.menuList;
        std::string label = Cut(labels[i].c_str(), kMaxLabel);
        if (list.numItems > 0) {
            ZQCharMenuItemStruct &last = list.charMenuList[list.numItems - 1];
            if (last.menuType == ZQ_MENU_TYPE_MENU && label == last.menuLabel) {
                current = last.u.childMenu;
                continue;
            }
        }
        ZQCharMenuStruct *child = NewListMenu();
        if (child == nullptr) return false;
        ZQCharMenuItemStruct *item = AppendItem(&list, label, false);
        if (item == nullptr) {
            ZqRecordFree(child);
            return false;
        }
        item->menuType = ZQ_MENU_TYPE_MENU;
        item->u.childMenu = child;
        list.numItems++;
        current = child;
    }
    std::string label = Cut(labels[labelCount - 1].c_str(), kMaxLabel);
    std::string text = Cut(value.c_str(), kMaxValue);
    if (HasValueItem(current->u.menuList, label, text)) return true;
    if (!AppendValue(&current->u.menuList, label, text, false)) return false;
    ++*matches;
    return true;
}

}  // namespace

extern "C" {

int ParseLocale(const char *locale, ZQParsedLocale *localeInfo) {
    if (localeInfo == nullptr) return -1;
    memset(localeInfo, 0, sizeof *localeInfo);
    if (locale == nullptr || *locale == '\0') return 0;
    if (strlen(locale) >= sizeof localeInfo->originalLanguage) return -1;
    strcpy(localeInfo->originalLanguage, locale);
    char *save = nullptr;
    char **parts[] = {&localeInfo->language, &localeInfo->territory, &localeInfo->codeset,
                      &localeInfo->modifier};
    const char *separators[] = {"_", ".", "@", "\n"};
    char *from = localeInfo->originalLanguage;
    for (int i = 0; i < 4; ++i) {
        char *part = strtok_r(from, separators[i], &save);
        if (part == nullptr) break;
        *parts[i] = part;
        from = nullptr;
    }
    return 0;
}

int StringToListMenuEntry(char *buffer, int *menuLevel, ZQCharMenuStruct **menuList,
                          ZQCharMenuStruct *menuDefn) {
    if (buffer == nullptr || menuLevel == nullptr || menuList == nullptr || menuDefn == nullptr)
        return ZQ_ERROR_MENU_NULL_ARGUMENT;
    StripLineEnd(buffer);
    if (buffer[0] == '#' || buffer[0] == '\0') return 0;
    int tabs = 0;
    while (buffer[tabs] == '\t') ++tabs;
    if (tabs >= 1 && menuDefn->u.menuList.numItems == 0) return ZQ_ERROR_BAD_MENU;
    if (tabs >= ZQ_LIST_MENU_LEVELS) return ZQ_ERROR_MENU_TOO_DEEP;
    int level = *menuLevel;
    if (level < 0 || level >= ZQ_LIST_MENU_LEVELS) return ZQ_ERROR_MENU_TOO_DEEP;
    if (menuList[level] == nullptr || menuList[std::min(tabs, level)] == nullptr)
        return ZQ_ERROR_MENU_NULL_ARGUMENT;
    if (tabs <= level) {
        level = tabs;
    } else {
        // One new level under the last item of the level above, however deep the line is.
        ZQCharMenuList &above = menuList[level]->u.menuList;
        if (above.numItems == 0) return ZQ_ERROR_BAD_MENU;
        ZQCharMenuStruct *child = NewListMenu();
        if (child == nullptr) return OutOfMemory(menuDefn);
        ZQCharMenuItemStruct &parent = above.charMenuList[above.numItems - 1];
        if (parent.menuType == ZQ_MENU_TYPE_VALUE)
            ZqRecordFree(parent.u.menuValue);
        else if (parent.menuType == ZQ_MENU_TYPE_MENU)
            FreeZQCharMenuStruct(parent.u.childMenu, TRUE);
        parent.menuType = ZQ_MENU_TYPE_MENU;
        parent.u.childMenu = child;
        menuList[++level] = child;
    }
    *menuLevel = level;
    char *text = buffer + tabs;
    char *slash = mbstrchr(text, '\\');
    std::string label, value;
    try {
        if (slash) {
            label = Cut(std::string(text, slash).c_str(), kMaxLabel);
            value = Cut(slash + 1, kMaxValue);
        } else {
            label = Cut(text, kMaxLabel);
            value = Cut(text, kMaxValue);
        }
    } catch (...) {
        return OutOfMemory(menuDefn);
    }
    if (!AppendValue(&menuList[level]->u.menuList, label, value, true))
        return OutOfMemory(menuDefn);
    return 0;
}

int ConvertFileToListMenu(const char *filename, ZQCharMenuStruct *menuOut) {
    if (menuOut == nullptr) return ZQ_ERROR_INVALID_DATA;
    FILE *f = filename ? fopen(filename, "r") : nullptr;
    if (f == nullptr) {
        memset(menuOut, 0, sizeof *menuOut);
        return ZQ_ERROR_MENU_FILE_OPEN;
    }
    MakeEmptyList(menuOut);
    ZQCharMenuStruct *levels[ZQ_LIST_MENU_LEVELS] = {menuOut};
    int level = 0, result = 0;
    char line[kFileLine];
    while (result == 0 && fgets(line, sizeof line, f)) {
        size_t n = strlen(line);
        // The rest of an over-long line is not an item of its own: it is skipped.
        if (n > 0 && line[n - 1] != '\n' && !feof(f)) {
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {
            }
        }
        result = StringToListMenuEntry(line, &level, levels, menuOut);
    }
    fclose(f);
    return result;
}

int ConvertBufferToListMenu(char *buffer, ZQCharMenuStruct *menuOut) {
    if (menuOut == nullptr) return ZQ_ERROR_INVALID_DATA;
    memset(menuOut, 0, sizeof *menuOut);
    if (buffer == nullptr) return 0;
    MakeEmptyList(menuOut);
    ZQCharMenuStruct *levels[ZQ_LIST_MENU_LEVELS] = {menuOut};
    int level = 0, result = 0;
    char *save = nullptr;
    for (char *line = strtok_r(buffer, "\n\r", &save); line && result == 0;
         line = strtok_r(nullptr, "\n\r", &save))
        result = StringToListMenuEntry(line, &level, levels, menuOut);
    return result;
}

int RemoveDeadMenuLevels(ZQCharMenuStruct *menu) {
    if (menu == nullptr || menu->menuType != ZQ_CHAR_MENU_LIST) return 0;
    ZQCharMenuList &list = menu->u.menuList;
    for (unsigned i = 0; i < list.numItems; ++i) {
        ZQCharMenuItemStruct &item = list.charMenuList[i];
        if (item.menuType != ZQ_MENU_TYPE_MENU || item.u.childMenu == nullptr) continue;
        int result = RemoveDeadMenuLevels(item.u.childMenu);
        if (result != 0) return result;
        ZQCharMenuStruct *child = item.u.childMenu;
        if (child->menuType != ZQ_CHAR_MENU_LIST || child->u.menuList.numItems != 1) continue;
        ZQCharMenuItemStruct &only = child->u.menuList.charMenuList[0];
        if (only.menuType != ZQ_MENU_TYPE_VALUE || only.menuLabel[0] != '\0') continue;
        // The value moves up; the child no longer owns it.
        item.menuType = ZQ_MENU_TYPE_VALUE;
        item.u.menuValue = only.u.menuValue;
        only.menuType = ZQ_MENU_TYPE_NONE;
        only.u.menuValue = nullptr;
        FreeZQCharMenuStruct(child, TRUE);
    }
    return 0;
}

int ConvertValueListListToMenu(const ZQValueListList *valueListList, const int *labelIndex,
                               int valueIndex, unsigned int maxRetrive, ZQCharMenuStruct *menuOut,
                               unsigned int *nMatchesOut) {
    if (menuOut == nullptr) return ZQ_ERROR_INVALID_DATA;
    MakeEmptyList(menuOut);
    if (nMatchesOut) *nMatchesOut = 0;
    if (valueListList == nullptr || valueListList->numItems == 0 ||
        valueListList->valueListList == nullptr) {
        menuOut->menuType = ZQ_CHAR_MENU_NONE;
        return 0;
    }
    int columns[ZQ_MENU_LABEL_COLUMNS] = {0};
    int labelCount = 0;
    while (labelIndex && labelCount < ZQ_MENU_LABEL_COLUMNS && labelIndex[labelCount] != 0) {
        columns[labelCount] = labelIndex[labelCount];
        ++labelCount;
    }
    if (labelCount == 0) labelCount = 1;
    unsigned matches = 0;
    int result = 0;
    try {
        std::string labels[ZQ_MENU_LABEL_COLUMNS], value;
        for (unsigned r = 0; r < valueListList->numItems; ++r) {
            const ZQValueList &row = valueListList->valueListList[r];
            bool ok = true;
            for (int c = 0; c < labelCount && ok; ++c)
                ok = ColumnText(row, columns[c], true, &labels[c]);
            ok = ok && ColumnText(row, valueIndex, false, &value);
            if (!ok || !PlaceRow(menuOut, labels, labelCount, value, &matches)) {
                result = ZQ_ERROR_NO_MEMORY;
                break;
            }
            if (maxRetrive != 0 && matches >= maxRetrive) break;
        }
    } catch (...) {
        result = ZQ_ERROR_NO_MEMORY;
    }
    if (result == 0)
        result = RemoveDeadMenuLevels(menuOut);
    else
        FreeZQCharMenuStruct(menuOut, FALSE);
    if (nMatchesOut) *nMatchesOut = matches;
    return result;
}

int ValidateZQLocalizedRequestStruct(const ZQLocalizedRequestStruct *request) {
    if (request == nullptr || request->name[0] == '\0') return ZQ_ERROR_MISSING_PART;
    return 0;
}

int ValidateZQLocalizedRequestList(const ZQLocalizedRequestList *list) {
    if (list == nullptr || list->numItems == 0 || list->localizedRequestList == nullptr)
        return ZQ_ERROR_LIST_REQUIRED;
    for (unsigned i = 0; i < list->numItems; ++i) {
        int result = ValidateZQLocalizedRequestStruct(&list->localizedRequestList[i]);
        if (result != 0) return result;
    }
    return 0;
}

}  // extern "C"
