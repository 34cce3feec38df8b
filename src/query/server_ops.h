/* What the query layer asks of a server, as one table of operations: the form's field ids, view
 * ids, a view's display properties, one field's name, type, limit and display instances, a
 * user's groups and server information (behind the GROUPS, GROUPIDS, DATABASE and
 * SERVERTIMESTAMP keywords), the support-file calls that carry an active link's report files, and
 * the calls behind character menus.
 * The request frame of the entry and definition calls installs the
 * real table; until it does, the library's own table asks server information with
 * ZQGetServerInfo and reports every other operation as not supported. Tests install fakes. */
#ifndef ZQ_QUERY_SERVER_OPS_H
#define ZQ_QUERY_SERVER_OPS_H

#include <stddef.h>
#include <stdio.h>
#include <zq/control.h>
#include <zq/records_definition.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

typedef struct ZqQueryServerOps {
    /* Each returns the worst message type it added to status (0 on success). */
    int (*listFieldIds)(ZQControlStruct *control, const char *schema, ZQInternalIdList *ids,
                        ZQStatusList *status);
    int (*listViewIds)(ZQControlStruct *control, const char *schema, ZQInternalIdList *ids,
                       ZQStatusList *status);
    int (*viewProperties)(ZQControlStruct *control, const char *schema, ZQInternalId vui,
                          ZQPropList *displayProps, ZQStatusList *status);
    int (*field)(ZQControlStruct *control, const char *schema, ZQInternalId id, char *name,
                 unsigned int *dataType, ZQFieldLimitStruct *limit,
                 ZQDisplayInstanceList *dInstanceList, ZQStatusList *status);
    int (*listGroups)(ZQControlStruct *control, const char *userName, const char *password,
                      ZQGroupInfoList *groups, ZQStatusList *status);
    int (*serverInfo)(ZQControlStruct *control, ZQServerInfoRequestList *requests,
                      ZQServerInfoList *info, ZQStatusList *status);
    /* The support files of an object (type 1: an active link) by name and file id. */
    int (*deleteSupportFile)(ZQControlStruct *control, unsigned int fileType, const char *name,
                             ZQInternalId id2, ZQInternalId fileId, ZQStatusList *status);
    int (*setSupportFile)(ZQControlStruct *control, unsigned int fileType, const char *name,
                          ZQInternalId id2, ZQInternalId fileId, FILE *file, ZQStatusList *status);
    /* What character menus are expanded from: a server file's text (allocated), a query menu's
     * items, the rows of an SQL command, and the server's answer to a search-style or
     * data-dictionary menu. */
    int (*exportFile)(ZQControlStruct *control, const char *filename, char **text,
                      ZQStatusList *status);
    int (*expandQueryMenu)(ZQControlStruct *control, ZQCharMenuQueryStruct *query,
                           unsigned int maxRetrieve, ZQCharMenuList *items,
                           unsigned int *numMatches, ZQStatusList *status);
    int (*listSQL)(ZQControlStruct *control, const char *command, ZQValueListList *rows,
                   ZQStatusList *status);
    int (*expandSSMenu)(ZQControlStruct *control, ZQCharMenuSSStruct *menu, ZQCharMenuStruct *out,
                        ZQStatusList *status);
    int (*expandDDMenu)(ZQControlStruct *control, ZQCharMenuStruct *menu, ZQCharMenuStruct *out,
                        ZQStatusList *status);
} ZqQueryServerOps;

const ZqQueryServerOps *ZqQueryServer(void);
/* Installs a table and returns the one before; NULL puts the library's own back. */
const ZqQueryServerOps *ZqSetQueryServerOps(const ZqQueryServerOps *ops);

ZQ_EXTERN_C_END

#endif
