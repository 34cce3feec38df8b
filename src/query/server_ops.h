/* What the query layer asks of a server, as one table of operations: the form's field ids, view
 * ids, a view's display properties, one field's name, type, limit and display instances, a
 * user's groups and server information (behind the GROUPS, GROUPIDS, DATABASE and
 * SERVERTIMESTAMP keywords), the support-file calls that carry an active link's report files, and
 * the calls behind character menus.
 * The call layer (src/api) installs the table of its exported calls before main; the layer's own
 * table, which NULL puts back, reports every operation as not supported. Tests install fakes. */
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
    /* Several fields of a form in one call, one item per id in each list: whether the field
     * exists, its name, data type, limit and display instances. */
    int (*multipleFields)(ZQControlStruct *control, const char *schema, const ZQInternalIdList *ids,
                          ZQBooleanList *exists, ZQNameList *names, ZQUnsignedIntList *dataTypes,
                          ZQFieldLimitList *limits, ZQDisplayInstanceListList *dInstanceList,
                          ZQStatusList *status);
    /* The entries of a form that match qualifier, in the order of sort (may be empty); no limit
     * on their number. */
    int (*listEntries)(ZQControlStruct *control, const char *schema, ZQQualifierStruct *qualifier,
                       ZQSortList *sort, ZQEntryListList *entries, ZQStatusList *status);
    /* The values of the fields of one entry. */
    int (*entry)(ZQControlStruct *control, const char *schema, ZQEntryIdList *entryId,
                 ZQInternalIdList *fields, ZQFieldValueList *values, ZQStatusList *status);
} ZqQueryServerOps;

const ZqQueryServerOps *ZqQueryServer(void);
/* Installs a table and returns the one before; NULL puts the library's own back. */
const ZqQueryServerOps *ZqSetQueryServerOps(const ZqQueryServerOps *ops);

/* The password prefix of an SQL menu command in the forms of the protocol versions ('+', then 30
 * characters below version 12, 120 from 12 on, then the command), from the versions layer, which
 * this layer may not include: the library's own table reports them as not supported until the
 * call layer installs the converters of versions/password_forms.h. Each returns 0 or a message
 * number; the input is read for exactly its form's length. */
typedef struct ZqSqlMenuPasswordOps {
    /* The control record's password (30 blanks when empty) for a command sent below version 8,
     * seeded by the command; form holds 31 bytes. */
    int (*legacyForCommand)(const char *password, const char *command, char *form);
    /* 30 characters to 120 (cipher holds 121 bytes). */
    int (*cipherFromLegacy)(const char *legacy, char *cipher);
    /* 120 characters to 30 (legacy holds 31 bytes). */
    int (*legacyFromCipher)(const char *cipher, char *legacy);
} ZqSqlMenuPasswordOps;

#define ZQ_SQL_MENU_LEGACY_FORM_LEN 30
#define ZQ_SQL_MENU_CIPHER_FORM_LEN 120

const ZqSqlMenuPasswordOps *ZqSqlMenuPasswords(void);
/* Installs a table and returns the one before; NULL puts the library's own back. */
const ZqSqlMenuPasswordOps *ZqSetSqlMenuPasswordOps(const ZqSqlMenuPasswordOps *ops);

ZQ_EXTERN_C_END

#endif
