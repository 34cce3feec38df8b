/* zqapi public calls: reading, creating, changing and deleting one entry of a form. Field values
 * given with an attachment are sent with the attachment's contents (a file is read, compressed);
 * attachments in answers arrive inflated. */
#ifndef ZQ_ENTRY_H
#define ZQ_ENTRY_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The fields idList names (NULL or empty: all) of the entry; fieldList may be NULL. */
ZQ_EXPORT int ZQGetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                         ZQInternalIdList *idList, ZQFieldValueList *fieldList,
                         ZQStatusList *status);
/* The fields named by idList (all for an empty list) of every entry of entryIdList, in its order:
 * existList says per entry whether it exists, fieldList holds its values (empty when it does not).
 * Either output may be NULL; no entry id (NULL or empty entryIdList) returns 0 at once. */
ZQ_EXPORT int ZQGetMultipleEntries(ZQControlStruct *control, char *schema,
                                   ZQEntryIdListList *entryIdList, ZQInternalIdList *idList,
                                   ZQBooleanList *existList, ZQFieldValueListList *fieldList,
                                   ZQStatusList *status);
/* Nothing to set (NULL or empty fieldList) returns 0 at once. */
ZQ_EXPORT int ZQSetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                         ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option,
                         ZQStatusList *status);
/* The new entry's id into entryId (may be NULL) and the session's last id. */
ZQ_EXPORT int ZQCreateEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                            ZQEntryIdType entryId, ZQStatusList *status);
ZQ_EXPORT int ZQDeleteEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                            unsigned int option, ZQStatusList *status);
/* multimatchOption 0 or 1; a query (servers of protocol 18 on) picks the entry to merge into. */
ZQ_EXPORT int ZQMergeEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                           unsigned int mergeType, ZQQualifierStruct *query,
                           unsigned int multimatchOption, ZQEntryIdType entryId,
                           ZQStatusList *status);
ZQ_EXPORT int ZQServiceEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                             ZQFieldValueList *inputFieldList, ZQInternalIdList *idList,
                             ZQFieldValueList *outputFieldList, ZQStatusList *status);
/* The set part's messages into seStatus, the get part's into geStatus. */
ZQ_EXPORT int ZQSetGetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                            ZQFieldValueList *setFieldList, ZQTimestamp getTime,
                            unsigned int option, ZQInternalIdList *idList,
                            ZQFieldValueList *getFieldList, ZQStatusList *seStatus,
                            ZQStatusList *geStatus);

/* List queries on the list queue, repeated in chunks of the session's chunk size until the
 * answer is complete. numMatches (may be NULL) receives the number of matching entries. */
ZQ_EXPORT int ZQGetListEntry(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                             ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                             unsigned int firstRetrieve, unsigned int maxRetrieve,
                             ZQBoolean useLocale, ZQEntryListList *entryList,
                             unsigned int *numMatches, ZQStatusList *status);
ZQ_EXPORT int ZQGetListEntryWithFields(ZQControlStruct *control, char *schema,
                                       ZQQualifierStruct *qualifier,
                                       ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                       unsigned int firstRetrieve, unsigned int maxRetrieve,
                                       ZQBoolean useLocale, ZQEntryListFieldValueList *entryList,
                                       unsigned int *numMatches, ZQStatusList *status);
/* A query across the forms and recursive queries of queryFromList, each known by its alias. Each
 * match is one list of entryList: the values of getListFields in their order, each with the field
 * reference that selected it (release with FreeZQMultiSchemaFieldFuncValueListList). groupBy and
 * having group the matches (NULL: none); the caller's records stay the caller's. A field function
 * or a grouping in a place the server's record has none for gives 9997 with the field id. */
ZQ_EXPORT int ZQGetListEntryWithMultiSchemaFields(
    ZQControlStruct *control, ZQMultiSchemaFuncQueryFromList *queryFromList,
    ZQMultiSchemaFieldFuncList *getListFields, ZQMultiSchemaQualifierStruct *qualifier,
    ZQMultiSchemaSortList *sortList, unsigned int firstRetrieve, unsigned int maxRetrieve,
    ZQBoolean useLocale, ZQMultiSchemaFieldIdList *groupBy,
    ZQMultiSchemaFuncQualifierStruct *having, ZQMultiSchemaFieldFuncValueListList *entryList,
    unsigned int *numMatches, ZQStatusList *status);
ZQ_EXPORT int ZQGetOneEntryWithFields(ZQControlStruct *control, char *schema,
                                      ZQQualifierStruct *qualifier,
                                      ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                      ZQBoolean useLocale, ZQEntryListFieldValueList *entryList,
                                      unsigned int *numMatches, ZQStatusList *status);

/* A query answered in blocks of numRowsPerBlock entries, each a compressed entry list that
 * ZQGetEntryBlock unpacks on the client (any number of times); the caller releases the blocks
 * with FreeZQEntryBlockList and each decoded list with FreeZQEntryListFieldValueList. */
ZQ_EXPORT int ZQGetListEntryBlocks(ZQControlStruct *control, char *schema,
                                   ZQQualifierStruct *qualifier,
                                   ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                   unsigned int numRowsPerBlock, unsigned int firstRetrieve,
                                   unsigned int maxRetrieve, ZQBoolean useLocale,
                                   ZQEntryBlockList *entryBlockList, unsigned int *numReturnedRows,
                                   unsigned int *numMatches, ZQStatusList *status);
ZQ_EXPORT int ZQGetEntryBlock(ZQEntryBlockList *entryBlockList, unsigned int blockNumber,
                              ZQEntryListFieldValueList *entryList, ZQStatusList *status);
/* Statistic 1 to 5 over the matching entries' target, grouped by groupByList (may be NULL). */
ZQ_EXPORT int ZQGetEntryStatistics(ZQControlStruct *control, char *schema,
                                   ZQQualifierStruct *qualifier, ZQFieldValueOrArithStruct *target,
                                   unsigned int statistic, ZQInternalIdList *groupByList,
                                   ZQStatisticsResultList *results, ZQStatusList *status);

/* Bulk-entry transactions: while one is open, create, set, delete and merge queue themselves;
 * ending it with action 1 sends the queue in one request (one result per queued call into
 * bulkEntryReturnList, which may be NULL), with action 2 throws it away. */
ZQ_EXPORT int ZQBeginBulkEntryTransaction(ZQControlStruct *control, ZQStatusList *status);
ZQ_EXPORT int ZQEndBulkEntryTransaction(ZQControlStruct *control, unsigned int actionType,
                                        ZQBulkEntryReturnList *bulkEntryReturnList,
                                        ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
