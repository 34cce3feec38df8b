/* Character menus expanded in place into list menus (see query/menu_expand.cpp). */
#ifndef ZQ_QUERY_MENU_EXPAND_H
#define ZQ_QUERY_MENU_EXPAND_H

#include <zq/control.h>
#include <zq/records_definition.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The largest client menu file read; a larger one counts as one that does not open. */
#define ZQ_MENU_FILE_MAX_BYTES (16L * 1024 * 1024)

/* 0 on success (also after warnings of the calls used); else the first failure (2 or more). */
int ExpandZQCharMenuStruct(ZQControlStruct *control, unsigned int maxRetrieve,
                           ZQCharMenuStruct *menuDefn, unsigned int *numMatches,
                           ZQStatusList *status);

/* A query menu expanded on the client instead of the server: its form's entries that match its
 * qualifier (sorted on the first label field when sortOnLabel is set), one value item per entry
 * from the first label field and the value field, items equal in both dropped. The calls go to
 * the menu's server with no cache id. No entries give no menu (type 0) and 0; a failed read
 * leaves no menu either and is returned. */
int ExpandZQCharMenuQueryStruct(ZQControlStruct *control, ZQCharMenuStruct *menuDefn,
                                ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
