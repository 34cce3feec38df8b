/* Locale text and list menus: splitting a locale name into its parts, building a character
 * menu tree from list-menu text (a file or a buffer) or from the rows of a query result, and
 * collapsing levels that hold only one unlabelled value; checks of localized-request records. */
#ifndef ZQ_TEXT_LOCALEUTIL_H
#define ZQ_TEXT_LOCALEUTIL_H

#include <zq/messages.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* A locale name split into its parts; the pointers point into originalLanguage or are NULL. */
typedef struct ZQParsedLocale {
    ZQLocaleType originalLanguage;
    char *language;
    char *territory;
    char *codeset;
    char *modifier;
} ZQParsedLocale;

/* Levels of a list menu: 0 (top items) to 14. */
#define ZQ_LIST_MENU_LEVELS 15
/* Columns of a query result that make up a menu label. */
#define ZQ_MENU_LABEL_COLUMNS 5

/* 0, or -1 for a NULL record or a locale text longer than originalLanguage holds. */
int ParseLocale(const char *locale, ZQParsedLocale *localeInfo);
int StringToListMenuEntry(char *buffer, int *menuLevel, ZQCharMenuStruct **menuList,
                          ZQCharMenuStruct *menuDefn);
int ConvertFileToListMenu(const char *filename, ZQCharMenuStruct *menuOut);
int ConvertBufferToListMenu(char *buffer, ZQCharMenuStruct *menuOut);
int RemoveDeadMenuLevels(ZQCharMenuStruct *menu);
/* labelIndex holds ZQ_MENU_LABEL_COLUMNS column numbers (1-based; 0 ends the list). */
int ConvertValueListListToMenu(const ZQValueListList *valueListList, const int *labelIndex,
                               int valueIndex, unsigned int maxRetrive, ZQCharMenuStruct *menuOut,
                               unsigned int *nMatchesOut);
int ValidateZQLocalizedRequestStruct(const ZQLocalizedRequestStruct *request);
int ValidateZQLocalizedRequestList(const ZQLocalizedRequestList *list);

ZQ_EXTERN_C_END

#endif
