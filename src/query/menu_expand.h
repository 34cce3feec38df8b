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

ZQ_EXTERN_C_END

#endif
