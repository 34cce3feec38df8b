/* zqapi public calls: reading, creating, changing and deleting one entry of a form. Field values
 * given with an attachment are sent with the attachment's contents (a file is read, compressed);
 * attachments in answers arrive inflated.
 *
 * The argument checks give: a form name missing or too long (ZQ_ERROR_NAME_MISSING,
 * ZQ_ERROR_NAME_TOO_LONG), entry ids missing, empty or too long (ZQ_ERROR_NO_ENTRY_ID,
 * ZQ_ERROR_EMPTY_ENTRY_ID_LIST, ZQ_ERROR_BAD_ENTRY_ID_IN_LIST), field values
 * (ZQ_ERROR_EMPTY_FIELD_VALUE_LIST, ZQ_ERROR_BAD_FIELD_VALUE, ZQ_ERROR_BAD_DATA_TYPE), qualifiers
 * (ZQ_ERROR_BAD_QUALIFIER and the others of their checks), and ZQ_ERROR_NO_RESULT_LIST where the
 * call has no place for its answer. An entry the server lacks is its error, with the id. */
#ifndef ZQ_ENTRY_H
#define ZQ_ENTRY_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The fields idList names (NULL or empty: all) of the entry. fieldList (out, may be NULL):
 * FreeZQFieldValueList(fieldList, FALSE). */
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
/* Replaces the fields of fieldList in the entry. getTime (not 0): the server refuses the change
 * when the entry changed after that time; option: the server's set options (0: none). Nothing to
 * set (NULL or empty fieldList) returns 0 at once. Queued in an open bulk-entry transaction. */
ZQ_EXPORT int ZQSetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                         ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option,
                         ZQStatusList *status);
/* Creates an entry of fieldList's values; the new entry's id into entryId (the caller's buffer,
 * may be NULL) and the session's last id. Queued in an open bulk-entry transaction (no id then). */
ZQ_EXPORT int ZQCreateEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                            ZQEntryIdType entryId, ZQStatusList *status);
/* Deletes the entry (option: the server's delete options, 0: none). Queued in an open bulk-entry
 * transaction. */
ZQ_EXPORT int ZQDeleteEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                            unsigned int option, ZQStatusList *status);
/* Creates an entry of fieldList, or with a request id in it merges into that entry as mergeType
 * says; the new or merged entry's id into entryId (may be NULL). A query (servers of protocol 18
 * on, else ZQ_ERROR_CALL_NOT_SUPPORTED) picks the entry to merge into; multimatchOption 0 or 1
 * (else ZQ_ERROR_INVALID_DATA). Queued in an open bulk-entry transaction. */
ZQ_EXPORT int ZQMergeEntry(ZQControlStruct *control, char *schema, ZQFieldValueList *fieldList,
                           unsigned int mergeType, ZQQualifierStruct *query,
                           unsigned int multimatchOption, ZQEntryIdType entryId,
                           ZQStatusList *status);
/* Runs the form's service workflow on the entry (entryId may be empty: none) with
 * inputFieldList laid over its values, storing nothing; outputFieldList (out) the fields of
 * idList as the workflow left them: FreeZQFieldValueList(outputFieldList, FALSE). */
ZQ_EXPORT int ZQServiceEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                             ZQFieldValueList *inputFieldList, ZQInternalIdList *idList,
                             ZQFieldValueList *outputFieldList, ZQStatusList *status);
/* ZQSetEntry then ZQGetEntry in one request (to servers below protocol 15 as the two calls):
 * getFieldList (out) FreeZQFieldValueList. The set part's messages into seStatus, the get part's
 * into geStatus (may be NULL); the get is not made when the set failed. */
ZQ_EXPORT int ZQSetGetEntry(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                            ZQFieldValueList *setFieldList, ZQTimestamp getTime,
                            unsigned int option, ZQInternalIdList *idList,
                            ZQFieldValueList *getFieldList, ZQStatusList *seStatus,
                            ZQStatusList *geStatus);

/* List queries on the list queue, repeated in chunks of the session's chunk size until the
 * answer is complete. numMatches (may be NULL) receives the number of matching entries. The
 * qualifier (NULL: all entries), getListFields (which fields, how wide, joined how), sortList,
 * firstRetrieve and maxRetrieve (0: all) shape the answer; useLocale sorts by the client's locale.
 * ZQGetListEntry: entryList (out) the ids with their short descriptions, FreeZQEntryListList. */
ZQ_EXPORT int ZQGetListEntry(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                             ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                             unsigned int firstRetrieve, unsigned int maxRetrieve,
                             ZQBoolean useLocale, ZQEntryListList *entryList,
                             unsigned int *numMatches, ZQStatusList *status);
/* The same query answered with the values of getListFields per entry: entryList (out)
 * FreeZQEntryListFieldValueList. */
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
/* The first entry the query matches with the values of getListFields, in one request:
 * entryList (out) FreeZQEntryListFieldValueList; numMatches (may be NULL) all that matched. */
ZQ_EXPORT int ZQGetOneEntryWithFields(ZQControlStruct *control, char *schema,
                                      ZQQualifierStruct *qualifier,
                                      ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                      ZQBoolean useLocale, ZQEntryListFieldValueList *entryList,
                                      unsigned int *numMatches, ZQStatusList *status);

/* A query answered in blocks of numRowsPerBlock entries, each a compressed entry list that
 * ZQGetEntryBlock unpacks on the client (any number of times); the caller releases the blocks
 * with FreeZQEntryBlockList and each decoded list with FreeZQEntryListFieldValueList.
 * numReturnedRows (may be NULL) the entries in the blocks. A NULL entryBlockList:
 * ZQ_ERROR_NO_RESULT_LIST, before anything else is looked at. */
ZQ_EXPORT int ZQGetListEntryBlocks(ZQControlStruct *control, char *schema,
                                   ZQQualifierStruct *qualifier,
                                   ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                   unsigned int numRowsPerBlock, unsigned int firstRetrieve,
                                   unsigned int maxRetrieve, ZQBoolean useLocale,
                                   ZQEntryBlockList *entryBlockList, unsigned int *numReturnedRows,
                                   unsigned int *numMatches, ZQStatusList *status);
/* Unpacks block blockNumber of entryBlockList into entryList (out,
 * FreeZQEntryListFieldValueList) on the client. A NULL entryBlockList: ZQ_ERROR_MISSING_LIST; a
 * NULL entryList: ZQ_ERROR_NO_RESULT_LIST; a number past the blocks: ZQ_ERROR_INDEX_OUT_OF_RANGE.
 */
ZQ_EXPORT int ZQGetEntryBlock(ZQEntryBlockList *entryBlockList, unsigned int blockNumber,
                              ZQEntryListFieldValueList *entryList, ZQStatusList *status);
/* Statistic 1 to 5 (count, sum, average, minimum, maximum; else ZQ_ERROR_BAD_STATISTIC_OPERATION)
 * over the matching entries' target, grouped by groupByList (may be NULL). results (out, else
 * ZQ_ERROR_NO_RESULT_LIST): one result per group, FreeZQStatisticsResultList. */
ZQ_EXPORT int ZQGetEntryStatistics(ZQControlStruct *control, char *schema,
                                   ZQQualifierStruct *qualifier, ZQFieldValueOrArithStruct *target,
                                   unsigned int statistic, ZQInternalIdList *groupByList,
                                   ZQStatisticsResultList *results, ZQStatusList *status);

/* Bulk-entry transactions: while one is open, create, set, delete and merge queue themselves;
 * ending it with action 1 sends the queue in one request (one result per queued call into
 * bulkEntryReturnList, which may be NULL: FreeZQBulkEntryReturnList), with action 2 throws it
 * away. Begin while one is open: ZQ_ERROR_BULK_OPEN; end without one: ZQ_ERROR_BULK_NOT_OPEN;
 * another action: ZQ_ERROR_BULK_ACTION. Every result carries the status list of its call. */
ZQ_EXPORT int ZQBeginBulkEntryTransaction(ZQControlStruct *control, ZQStatusList *status);
ZQ_EXPORT int ZQEndBulkEntryTransaction(ZQControlStruct *control, unsigned int actionType,
                                        ZQBulkEntryReturnList *bulkEntryReturnList,
                                        ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
