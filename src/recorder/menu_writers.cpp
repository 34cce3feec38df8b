// Command-file writers of character menus: the menu by its type, with list items (and their
// child menus), query, file, SQL, server-side and data-dictionary menus.
#include <stdio.h>

#include <string>

#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

using zqlog::CountedList;

namespace {

// The first label field or index, then " %d" for each further one up to the fifth, stopping at
// the first 0.
template <typename T>
std::string Labels(const T *ids, const char *first) {
    // Sixteen bytes are enough for the longest piece: a blank, a minus sign, ten digits and the
    // terminator take 13.
    char buffer[16];
    // The first id is written even when it is 0, so the text is never empty; only the later ids
    // stop at a 0. The ids {7, 8, 0, 9, 0} give "7 8". The caller's format has to match T, as
    // ids[0] is passed without a cast.
    snprintf(buffer, sizeof buffer, first, ids[0]);
    std::string text = buffer;
    for (int i = 1; i < ZQ_MAX_MENU_LEVELS && ids[i] != 0; ++i) {
        snprintf(buffer, sizeof buffer, " %d", static_cast<int>(ids[i]));
        text += buffer;
    }
    return text;
}

}  // namespace

extern "C" {

void LogCharMenuList(const ZQCharMenuList *value) {
    // A type 2 item goes back through LogCharMenuStruct, which returns here when the child is
    // itself a list, so menus nest as deep as the data does. An item of another type ends after
    // its label and type.
    CountedList(value, &ZQCharMenuList::charMenuList, [](const ZQCharMenuItemStruct &item) {
        LogPrint("%s\n%u\n", item.menuLabel, item.menuType);
        if (item.menuType == 1)
            LogPrintCharLine(item.u.menuValue);
        else if (item.menuType == 2 && item.u.childMenu)
            LogCharMenuStruct(item.u.childMenu);
    });
}

void LogCharMenuQueryStruct(const ZQCharMenuQueryStruct *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%s\n", value->schema, value->server);
    LogQualifierStruct(&value->qualifier);
    // The labels share one line, so the number of lines stays the same for one label or five. The
    // temporary string lives until LogPrint returns, which keeps c_str() valid.
    LogPrint("%s\n%lu\n", Labels(value->labelField, "%u").c_str(),
             static_cast<unsigned long>(value->valueField));
    LogPrintBooleanLine(value->sortOnLabel);
    LogPrint("%s\n%s\n", value->sampleSchema, value->sampleServer);
}

void LogCharMenuSQLStruct(const ZQCharMenuSQLStruct *value) {
    if (value == nullptr) return;
    // An absent command becomes an empty line, since a null pointer must not reach %s and the
    // label line must keep its place.
    LogPrint("%s\n%s\n%s\n%d\n", value->server, value->sqlCommand ? value->sqlCommand : "",
             Labels(value->labelIndex, "%d").c_str(), static_cast<int>(value->valueIndex));
}

void LogCharMenuSSStruct(const ZQCharMenuSSStruct *value) {
    if (value == nullptr) return;
    LogPrintCharLine(value->menuName);
    LogFieldValueList(&value->keywordList);
    LogFieldValueList(&value->parameterList);
    LogQualifierList(&value->externList);
    LogPrint("%s\n%s\n", value->server ? value->server : "", value->schema ? value->schema : "");
}

void LogCharMenuDDStruct(const ZQCharMenuDDStruct *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%u\n%u\n%u\n", value->server, value->nameType, value->valueFormat,
             value->structType);
    // structType also says which member of the union is valid, so only the matching one is read.
    // Other types end after the four lines above.
    if (value->structType == 1) {
        LogPrintNumberLine(value->u.formDefn.schemaType);
        LogPrintBooleanLine(value->u.formDefn.includeHidden);
    } else if (value->structType == 2) {
        LogPrint("%u\n%s\n", value->u.fieldDefn.fieldType, value->u.fieldDefn.schema);
    }
}

void LogCharMenuStruct(const ZQCharMenuStruct *value) {
    // An absent menu still writes a type line, 0, so a reader finds a number where it expects one.
    if (value == nullptr) {
        LogPrint("0\n");
        return;
    }
    // The type goes first because it decides which lines follow; a type without a case below
    // leaves this line alone.
    LogPrintNumberLine(value->menuType);
    const auto &u = value->u;
    switch (value->menuType) {
        case 1:
            LogCharMenuList(&u.menuList);
            break;
        case 2:
            LogCharMenuQueryStruct(&u.menuQuery);
            break;
        case 3:
            LogPrintNumberLine(u.menuFile.fileLocation);
            LogPrintCharLine(u.menuFile.filename);
            break;
        case 4:
            LogCharMenuSQLStruct(&u.menuSQL);
            break;
        case 5:
            LogCharMenuSSStruct(&u.menuSS);
            break;
        case 6:
            LogCharMenuDDStruct(&u.menuDD);
            break;
        default:
            break;
    }
}

}  // extern "C"
