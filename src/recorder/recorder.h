/* The API call recorder: the command file (a script a driver replays, one item a line) and the
 * result file (for people) of a recording session. Writers and printers find the session bound
 * to the calling thread and write nothing without one. Relies on the session block of the core. */
#ifndef ZQ_RECORDER_RECORDER_H
#define ZQ_RECORDER_RECORDER_H

#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

#include "core/session.h"

/* Declares the two output streams of a recording session as C functions: command writers, which
   put a call's arguments into the script, and result printers, which describe the outcome in
   words. A recorded call passes through a command writer with its timing start, then through a
   result block of header, return code and status lists, then through the timing end. Writers for
   calls take the call's arguments, and record writers exist for the structures those arguments
   hold. The functions share the calling thread's session rather than a handle, so they have to run
   on the thread that makes the call. */
ZQ_EXTERN_C_BEGIN

/* Mask bits of loggingTypeMask (ZQAPILOGGING). */
#define ZQ_LOG_PAUSE_SECONDS 0x02
#define ZQ_LOG_PAUSE_MILLISECONDS 0x04
#define ZQ_LOG_TIMES 0x08
/* ZQ_LOG_ONE_FILE 0x10, ZQ_LOG_NO_SERVER_LIST 0x20 (no result details), ZQ_LOG_BUFFERED 0x40 */
#define ZQ_LOG_NO_DETAILS ZQ_LOG_NO_SERVER_LIST
#define ZQ_LOG_LONG_HEADER_MASK 0x18
#define ZQ_LOG_TIMING_BITS (ZQ_LOG_PAUSE_SECONDS | ZQ_LOG_PAUSE_MILLISECONDS | ZQ_LOG_TIMES)

#define ZQ_LOG_PASSWORD_TEXT "<password here>"
#define ZQ_LOG_MASKED_VALUE "****"
#define ZQ_LOG_FILE_TEXT "****** FILE NAME ******"
#define ZQ_LOG_LONG_TEXT_LIMIT 1023
/* The command writers follow subqueries, a level of recursion each, as deep as the calling
 * thread's stack carries (base/stack_room.h), which no call could send deeper either. A subquery
 * past that is written without its qualifier. */

/* ---- command-file frame ---- */
void LogPrint(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* Takes the function name and the command as separate texts, because the two can differ and
   LogNoteCall needs the first without the second. The forms below add one argument that belongs to
   the opening of the command. */
void LogPrintCommand(const char *function, const char *command);
/* For commands whose first argument is a text, such as the name of an object. SQL and process
   texts belong to LogPrintCommandWithCommandText instead, since they may carry a password that
   this form's contract does not mention. */
void LogPrintCommandWithName(const char *function, const char *command, const char *name);
/* The number is unsigned, so a signed argument has to be known to be non-negative before it is
   passed: -1 would arrive as the largest unsigned value. */
void LogPrintCommandWithNumber(const char *function, const char *command, unsigned int number);
/* The name form with a command text (SQL or process) as the name line, written whole; a text
 * that begins with "+" carries a password right after it, written as the password placeholder. */
void LogPrintCommandWithCommandText(const char *function, const char *command, const char *text);
/* Starts the timing of a call; commandPrinted tells it whether command lines were written. The
   timing options together form ZQ_LOG_TIMING_BITS, 0x02 + 0x04 + 0x08 = 0x0E. A mask of 0x12, for
   example, gives 0x12 & 0x0E = 0x02, so pauses in seconds are on while times are off. */
void LogCallBeginTime(ZQBoolean commandPrinted);
/* Notes the name of a call that writes no command lines and starts its timing (no pause line). */
void LogNoteCall(const char *function);
/* Closes the timing that LogCallBeginTime or LogNoteCall started. It takes no arguments, so begin
   and end are matched through the session and not through a value the caller keeps.
   LogPrintSetGetEntryStatus covers this step itself. */
void LogCallEndTime(void);
/* Takes the session block explicitly, unlike the writers that look it up by thread, and a single
   status list. The set-get call yields two lists and therefore has LogPrintSetGetEntryStatus. */
int LogWrapUp(ZQSessionControlBlock *pSCB, int returnCode, ZQStatusList *status);
/* The result block of the set-get call: header, return code, then the set part's and the get
 * part's status lists under the headings "seStatus" and "geStatus", and the end of its timing.
 * Returns returnCode. */
int LogPrintSetGetEntryStatus(ZQSessionControlBlock *pSCB, int returnCode, ZQStatusList *seStatus,
                              ZQStatusList *geStatus);
/* The line writers from here on produce the smallest units of the script. The driver takes one
   item from a line, so adding, dropping or reordering a line changes the meaning of those after
   it. */
void LogPrintEmptyLine(void);
/* Text goes in as an argument and not as a format, so a percent sign in it needs no escaping by
   the caller. Handing the same text to LogPrint as its format would have it parsed for
   conversions. */
void LogPrintCharLine(const char *value);
/* The value is passed by copy and so must exist; LogBooleanNumber takes a pointer for numbers that
   a call may leave out. */
void LogPrintNumberLine(unsigned int value);
/* Takes a whole ZQNameList but belongs to the line writers; LogNameList accepts the same type, so
   the compiler does not notice if one is called in place of the other. */
void LogPrintCharListLine(const ZQNameList *value);
/* For a flag known only at run time. LogPrintTrueLine and LogPrintFalseLine serve places where the
   answer is fixed by the code path. */
void LogPrintBooleanLine(ZQBoolean value);
void LogPrintTrueLine(void);
void LogPrintFalseLine(void);
void LogBooleanChar(const char *value);
/* The pointer lets the caller pass on an optional argument as it stands, where a plain unsigned
   int could not tell a missing number from zero. */
void LogBooleanNumber(const unsigned int *value);
void LogTruncateChar(const char *value);
void LogBooleanTruncateChar(const char *value);
/* Takes no argument, so the answer concerns the recording in general and not a particular value.
   Whether one option or field is secret is decided by ZqLogIsSecretServerOption and
   ZqLogIsSecretField. */
ZQBoolean suppressEncryptedValues(void);
/* TRUE for the server options that hold passwords; their values are never written. */
ZQBoolean ZqLogIsSecretServerOption(unsigned int option);
/* TRUE for the field ids whose values are passwords. */
ZQBoolean ZqLogIsSecretField(ZQInternalId fieldId);

/* ---- command-file writers of records ---- */
void LogInternalIdList(const ZQInternalIdList *value);
/* The record writers take their record through a pointer to const and return nothing: they leave
   the caller's data unchanged and give no result through which a failed write could be noticed. */
void LogUnsignedIntList(const ZQUnsignedIntList *value);
void LogTimestampList(const ZQTimestampList *value);
/* A request list is what a get call sends; the options with their values travel in a
   ZQServerInfoList, which LogServerInfoList writes. Secret options matter for the latter, because
   there a value is present. */
void LogServerInfoRequestList(const ZQServerInfoRequestList *value);
void LogFullTextInfoRequestList(const ZQFullTextInfoRequestList *value);
void LogBooleanList(const ZQBooleanList *value);
/* One entry is identified by a list of ids, not by a single one, which is why LogGetEntry takes
   this type for its one entry. */
void LogEntryIdList(const ZQEntryIdList *value);
/* Several entries therefore need a list of id lists. Two entries give an outer list of two items,
   each of them a complete ZQEntryIdList for LogEntryIdList. */
void LogEntryIdListList(const ZQEntryIdListList *value);
void LogNameList(const ZQNameList *value);
void LogTextStringList(const ZQTextStringList *value);
/* LogValueStruct and LogValue accept the same type, so the compiler accepts either one in the
   place of the other. A change of the call has to be checked against the lines the driver expects. */
void LogValueStruct(const ZQValueStruct *value);
void LogValue(const ZQValueStruct *value);
void LogValueList(const ZQValueList *value);
void LogByteList(const ZQByteList *value);
void LogCoordList(const ZQCoordList *value);
void LogAttachProp(const ZQAttachStruct *value);
void LogLocator(const ZQLocStruct *value);
/* ZqLogIsSecretField judges by field id, and a bare ZQValueStruct does not carry one. Whether a
   value has to be masked must thus be settled here, while id and value are still together. */
void LogFieldValueStruct(const ZQFieldValueStruct *value);
void LogFieldValueList(const ZQFieldValueList *value);
void LogPropList(const ZQPropList *value);
/* A condition is a tree, and this writer shares it with the relational, arithmetic and operand
   writers below. An operand may hold a subquery with a qualifier of its own, which leads back
   here, so stack use grows with the depth of the query. */
void LogQualifierStruct(const ZQQualifierStruct *value);
void LogRelopStruct(const ZQRelOpStruct *value);
void LogArithOpStruct(const ZQArithOpStruct *value);
/* An operand is either a plain value or field or a further arithmetic expression, so this writer
   and LogArithOpStruct can alternate for as many levels as the expression has. */
void LogFieldValueOrArithStruct(const ZQFieldValueOrArithStruct *value);
void LogQualifierList(const ZQQualifierList *value);
void LogSortStruct(const ZQSortStruct *value);
void LogSortList(const ZQSortList *value);
void LogEntryListFieldStruct(const ZQEntryListFieldStruct *value);
void LogEntryListFieldList(const ZQEntryListFieldList *value);
void LogServerInfoStruct(const ZQServerInfoStruct *value);
void LogServerInfoList(const ZQServerInfoList *value);
/* The PtrList forms take list types of their own, distinct from the plain lists: a
   ZQUnsignedIntList cannot be passed here without a compiler complaint. */
void LogUnsignedIntPtrList(const ZQUnsignedIntPtrList *value);
void LogNamePtrList(const ZQNamePtrList *value);
void LogAccessNamePtrList(const ZQAccessNamePtrList *value);
void LogValuePtrList(const ZQValuePtrList *value);
void LogContainerTypeList(const ZQContainerTypeList *value);
void LogReferenceTypeList(const ZQReferenceTypeList *value);
void LogPermissionStruct(const ZQPermissionStruct *value);
void LogPermissionList(const ZQPermissionList *value);
void LogPermissionListPtrList(const ZQPermissionListPtrList *value);
void LogDiaryList(const ZQDiaryList *value);
void LogStatusHistoryList(const ZQStatusHistoryList *value);
void LogIndexStruct(const ZQIndexStruct *value);
void LogIndexList(const ZQIndexList *value);
void LogCompoundSchema(const ZQCompoundSchema *value);
void LogFieldMapping(const ZQFieldMappingStruct *value);
void LogFieldMappingList(const ZQFieldMappingList *value);
void LogFieldMappingPtrList(const ZQFieldMappingPtrList *value);
void LogContainerOwner(const ZQContainerOwnerObj *value);
void LogContainerOwnerList(const ZQContainerOwnerObjList *value);
void LogWorkflowConnectStruct(const ZQWorkflowConnectStruct *value);
void LogAuditInfo(const ZQAuditInfoStruct *value);
void LogAssociationsToFollowInfo(const ZQAssociationsToFollowInfoStruct *value);
void LogFullTextInfoStruct(const ZQFullTextInfoStruct *value);
void LogFullTextInfoList(const ZQFullTextInfoList *value);
void LogImageDataStruct(const ZQImageDataStruct *value);
void LogArchiveInfo(const ZQArchiveInfoStruct *value);
void LogReference(const ZQReferenceStruct *value);
void LogReferenceList(const ZQReferenceList *value);
void LogDisplayInstanceList(const ZQDisplayInstanceList *value);
void LogDisplayInstanceListPtrList(const ZQDisplayInstanceListPtrList *value);
void LogStructItemList(const ZQStructItemList *value);
void LogLocalizedRequestStruct(const ZQLocalizedRequestStruct *value);
void LogZQPKFKMappingInfoList(const ZQPKFKMappingInfoList *value);
void LogZQAssociationFormMappingInfoStruct(const ZQAssociationFormMappingInfoStruct *value);
void LogAssocMappingInfo(const ZQAssociationMappingInfoStruct *value);
/* With dataTypePrompted the data type is written first. */
void LogFieldLimitStruct(const ZQFieldLimitStruct *value, ZQBoolean dataTypePrompted);
/* Has no dataTypePrompted parameter, unlike LogFieldLimitStruct, so a caller that must choose
   whether the data type comes first has to use the single-record form. */
void LogFieldLimitPtrList(const ZQFieldLimitPtrList *value);
/* TRUE for the key argument of the ENCRYPT and DECRYPT functions given as a value. */
ZQBoolean ZqLogIsSecretFunctionArgument(unsigned int functionCode, unsigned int index,
                                        const ZQAssignStruct *argument);
/* Assignments nest: a function argument is itself a ZQAssignStruct, as
   ZqLogIsSecretFunctionArgument shows. That check needs the function code and the argument's
   index, so it must be made where the argument list is walked, before the argument is written as
   an ordinary assignment. */
void LogAssignStruct(const ZQAssignStruct *value);
void LogAssignFieldStruct(const ZQAssignFieldStruct *value);
void LogDDEStruct(const ZQDDEStruct *value);
void LogFieldAssignList(const ZQFieldAssignList *value);
/* Each item pairs a target field with the assignment that supplies its value, so both halves of
   one item must stay together in the output. */
void LogPushFieldsList(const ZQPushFieldsList *value);
void LogFilterActionNotify(const ZQFilterActionNotify *value);
void LogActLinkMessageStruct(const ZQMessageStruct *value);
void LogSetFieldsAction(const ZQSetFieldsActionStruct *value);
void LogPushFieldsAction(const ZQPushFieldsActionStruct *value);
void LogCallGuideStruct(const ZQCallGuideStruct *value);
void LogSvcActionStruct(const ZQSvcActionStruct *value);
void LogFieldCharacteristics(const ZQFieldCharacteristics *value);
void LogOpenDlgStruct(const ZQOpenDlgStruct *value);
/* Action numbers here belong to filters and escalations and differ from those of active links.
   Number 4, for example, sets fields here, while LogActiveLinkActionStruct receives it for a
   message. */
void LogFilterActionStruct(const ZQFilterActionStruct *value);
void LogFilterActionList(const ZQFilterActionList *value);
/* Uses the active-link numbering: pushing fields is 7 here and 6 for a filter. Code shared between
   the two kinds should take the inner record, as LogPushFieldsAction does, and not the action
   number. */
void LogActiveLinkActionStruct(const ZQActiveLinkActionStruct *value);
void LogActiveLinkActionList(const ZQActiveLinkActionList *value);
void LogSignalList(const ZQSignalList *value);
/* The multi-schema writers mirror the qualifier, relational, operand and arithmetic writers above
   with types of their own. A change to the layout of one family does not reach the other by
   itself. */
void LogMultiSchemaQualifierStruct(const ZQMultiSchemaQualifierStruct *value);
void LogMultiSchemaRelopStruct(const ZQMultiSchemaRelOpStruct *value);
void LogMultiSchemaFieldValueOrArithStruct(const ZQMultiSchemaFieldValueOrArithStruct *value);
void LogMultiSchemaArithOpStruct(const ZQMultiSchemaArithOpStruct *value);
void LogMultiSchemaQueryFromStruct(const ZQMultiSchemaFuncQueryFromStruct *value);
void LogMultiSchemaFieldFuncList(const ZQMultiSchemaFieldFuncList *value);
void LogMultiSchemaSortList(const ZQMultiSchemaSortList *value);
/* The query, SQL, SS and DD menu kinds have record writers of their own below, while an item list
   goes through LogCharMenuList. */
void LogCharMenuStruct(const ZQCharMenuStruct *value);
void LogCharMenuList(const ZQCharMenuList *value);
void LogCharMenuQueryStruct(const ZQCharMenuQueryStruct *value);
void LogCharMenuSQLStruct(const ZQCharMenuSQLStruct *value);
void LogCharMenuSSStruct(const ZQCharMenuSSStruct *value);
void LogCharMenuDDStruct(const ZQCharMenuDDStruct *value);

/* The escalation time, the workflow lock of an export and the change times of an object type,
 * member for member as the calls carry them (the library has no caller-facing records of them
 * yet; the wire records ZqEscalationTmStruct, ZqWorkflowLockStruct and ZqObjectChangeTimestamps
 * hold the same members). */
typedef struct ZqLogEscalationTime {
    /* The discriminator of the record: it decides which of the two members below carries the time,
       so it has to be set before the record is written. */
    unsigned int escalationTmType; /* 1: an interval; any other: a day and time */
    /* Meaningful for type 1. For other types the time is in date, and this member says nothing
       about the escalation. */
    int interval;
    /* Meaningful for types other than 1. The record is a plain struct and not a union, so both
       members exist at once and filling one leaves the other untouched. */
    ZQDayStruct date;
} ZqLogEscalationTime;
/* Holds the key by pointer without owning it: the text must stay alive as long as the record is
   used, and nothing here frees it. */
typedef struct ZqLogWorkflowLock {
    int lockType;
    const char *lockKey; /* never written */
} ZqLogWorkflowLock;
/* One object type with its three times. ZQAPIPrintZQObjectChangeTimestampList takes these as a
   bare array, so the number of items travels beside the pointer. */
typedef struct ZqLogObjectChangeTimes {
    unsigned int objectType;
    ZQTimestamp createTime;
    ZQTimestamp changeTime;
    ZQTimestamp deleteTime;
} ZqLogObjectChangeTimes;
void LogEscalationTmStruct(const ZqLogEscalationTime *value);
void LogWorkflowLockStruct(const ZqLogWorkflowLock *value);
/* The object of an overlay: its type first (ForCO) or its name first (ForCOFO). */
void LogOverlaidStructForCO(const ZQOverlaidStruct *value);
/* Both overlay writers take the same type and differ in the order of their lines. Calling the
   wrong one compiles but puts the name where the driver reads the type, or the reverse. */
void LogOverlaidStructForCOFO(const ZQOverlaidStruct *value);

/* ---- command writers of the calls (rows of the grammar table) ---- */
void LogInitialization(void);
void LogTermination(void);
/* Takes the options asked for, without values. The setting counterpart takes a ZQServerInfoList,
   whose values have to pass the secret-option check before they are written. */
void LogGetServerInfo(const ZQServerInfoRequestList *requestList);
void LogSetServerInfo(const ZQServerInfoList *serverInfoList);
void LogGetServerStatistics(const ZQServerInfoRequestList *requestList);
void LogGetSessionConfiguration(unsigned int variableId);
/* Needs the value besides the id that LogGetSessionConfiguration takes. The value is a
   ZQValueStruct because session variables are not all of one data type. */
void LogSetSessionConfiguration(unsigned int variableId, const ZQValueStruct *variableValue);
/* The encode calls start from a structure and the decode calls from text, so their command lines
   have different shapes: a whole record in the first case, a single text in the second. */
void LogEncodeZQQualifierStruct(const ZQQualifierStruct *qualStruct);
void LogDecodeZQQualifierStruct(const char *qualText);
void LogEncodeZQAssignStruct(const ZQAssignStruct *assignStruct);
void LogDecodeZQAssignStruct(const char *assignText);
void LogEncodeDiary(const ZQDiaryList *diaryList);
void LogEncodeStatusHistory(const ZQStatusHistoryList *statHistList);
void LogGetEntry(const char *schema, const ZQEntryIdList *entryId, const ZQInternalIdList *idList);
/* The id list applies to all the entries asked for, so it is passed once and not with each item of
   entryIdList. */
void LogGetMultipleEntries(const char *schema, const ZQEntryIdListList *entryIdList,
                           const ZQInternalIdList *idList);
void LogSetEntry(const char *schema, const ZQEntryIdList *entryId,
                 const ZQFieldValueList *fieldList, ZQTimestamp getTime, unsigned int option);
void LogCreateEntry(const char *schema, const ZQFieldValueList *fieldList);
void LogDeleteEntry(const char *schema, const ZQEntryIdList *entryId, unsigned int option);
/* Beyond the field list it needs the merge type, a query and the multiple-match option. The two
   numbers have the same type and stand on either side of the query, which keeps a swap of
   neighbours from compiling. */
void LogMergeEntry(const char *schema, const ZQFieldValueList *fieldList, unsigned int mergeType,
                   const ZQQualifierStruct *query, unsigned int multimatchOption);
void LogServiceEntry(const char *schema, const ZQEntryIdList *entryId,
                     const ZQFieldValueList *inputFieldList, const ZQInternalIdList *idList);
/* Combines the arguments of LogSetEntry, in the same order, with the field id list of LogGetEntry.
   The call both sets and gets, which is also why its result block has two status lists. */
void LogSetGetEntry(const char *schema, const ZQEntryIdList *entryId,
                    const ZQFieldValueList *setFieldList, ZQTimestamp getTime, unsigned int option,
                    const ZQInternalIdList *idList);
/* numMatches points to const, so the writer can look at the call's own match counter but cannot
   store into it. */
void LogGetListEntry(const char *schema, const ZQQualifierStruct *qualifier,
                     const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                     unsigned int firstRetrieve, unsigned int maxRetrieve,
                     const unsigned int *numMatches, ZQBoolean useLocale);
/* Has no schema parameter: the schemas belong to the multi-schema records, so they cannot be
   written as a name beside the command as for the other list calls. */
void LogGetListEntryWithMultiSchemaFields(const ZQMultiSchemaQualifierStruct *qualifier,
                                          const ZQMultiSchemaFieldFuncList *getListFuncs,
                                          const ZQMultiSchemaSortList *sortList,
                                          unsigned int firstRetrieve, unsigned int maxRetrieve,
                                          const unsigned int *numMatches, ZQBoolean useLocale);
/* The parameter list equals that of LogGetListEntry, so a mix-up of the two compiles and records
   the wrong call. */
void LogGetListEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                               const ZQEntryListFieldList *getListFields,
                               const ZQSortList *sortList, unsigned int firstRetrieve,
                               unsigned int maxRetrieve, const unsigned int *numMatches,
                               ZQBoolean useLocale);
/* Leaves out firstRetrieve and maxRetrieve, because a call for one entry has no range of rows to
   choose. */
void LogGetOneEntryWithFields(const char *schema, const ZQQualifierStruct *qualifier,
                              const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                              const unsigned int *numMatches, ZQBoolean useLocale);
/* Puts rowsPerBlock in front of the range, which makes three unsigned numbers in a row. For blocks
   of 100 from row 0 with at most 500 rows the order is 100, 0, 500; a different order would still
   compile. */
void LogGetListEntryBlocks(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQEntryListFieldList *getListFields, const ZQSortList *sortList,
                           unsigned int rowsPerBlock, unsigned int firstRetrieve,
                           unsigned int maxRetrieve, const unsigned int *numReturnedRows,
                           const unsigned int *numMatches, ZQBoolean useLocale);
/* The target is an operand record, so a statistic can be taken over an arithmetic expression and
   not just over a field. */
void LogGetEntryStatistics(const char *schema, const ZQQualifierStruct *qualifier,
                           const ZQFieldValueOrArithStruct *target, unsigned int statistic,
                           const ZQInternalIdList *groupByList);
void LogBeginBulkEntryTransaction(void);
/* Carries the action type that the begin call has no use for. The two writers record the ends of
   one transaction, with the entry calls between them in the script. */
void LogEndBulkEntryTransaction(unsigned int actionType);
void LogGetListGroup(const char *userName);
/* The SQL text is of the kind LogPrintCommandWithCommandText describes, so the rule for a leading
   "+" and its password matters here as well. */
void LogGetListSQL(const char *sqlCommand, unsigned int maxRetrieve,
                   const unsigned int *numMatches);
/* The process text falls under the same password rule as SQL. returnStatus is the call's own
   pointer, and const keeps the writer from changing it. */
void LogExecuteProcess(const char *command, const int *returnStatus);
/* Writes nothing for a call on a reserved name (ZqLogRecordsProcessForActiveLink). */
void LogExecuteProcessForActiveLink(const char *actlinkName, unsigned int actionIndex,
                                    int actionType, unsigned int fieldId, ZQTimestamp timestamp,
                                    const ZQFieldValueList *keywordList,
                                    const ZQFieldValueList *parameterList, const int *returnStatus,
                                    ZQBoolean returnCommand);

/* ---- result-file frame ---- */
void ZQAPIPrint(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* Opens a result block. The return code and then the status list follow it, in the order that
   LogPrintSetGetEntryStatus describes for its own block. */
void ZQAPIPrintResHeader(const char *insert);
void ZQAPIPrintResReturnCode(int returnCode);
void ZQAPIPrintResZQStatusStruct(const ZQStatusStruct *value);
void ZQAPIPrintResZQStatusList(const ZQStatusList *value);
/* The indent forms take their leading text from the caller, for status lists that are printed
   inside another record. */
void ZQAPIPrintResZQStatusStructIndent(const char *indent, const ZQStatusStruct *value);
void ZQAPIPrintResZQStatusListIndent(const char *indent, const ZQStatusList *value);
/* In the scalar printers header is the complete label, with its leading spaces and its colon, as
   in "   Close All Windows:". In the action printers further down the same parameter name means a
   prefix for the lines. */
void ZQAPIPrintResZQBoolean(const char *header, ZQBoolean value);
void ZQAPIPrintResInt(const char *header, int value);
void ZQAPIPrintResLong(const char *header, ZQLong32 value);
void ZQAPIPrintResZQTimestamp(const char *header, ZQTimestamp value);
void ZQAPIPrintResZQTime(const char *header, ZQTime value);
/* Also serves unsigned numbers that are not ids: the action printers use it for a notification's
   priority and for a polling interval. */
void ZQAPIPrintResZQInternalId(const char *header, ZQInternalId value);
void ZQAPIPrintResReal(const char *header, double value);
/* Where a missing text must be told apart from an empty one, callers test the pointer first and
   print NULL themselves, as is done for SQL commands and character menus. */
void ZQAPIPrintResChar(const char *header, const char *value);
void ZQAPIPrintResDecimal(const char *header, const char *value);
void ZQAPIPrintResCurrency(const char *header, const ZQCurrencyStruct *value);
void ZQAPIPrintResZQByteList(const char *header, const char *header2, const ZQByteList *value);
void ZQAPIPrintResZQCoordList(const char *header, int leadSpaces, const ZQCoordList *value);
void ZQAPIPrintResZQAttach(const char *header, int leadSpaces, const ZQAttachStruct *value);
/* header is the label of the list and header2 the text for its further lines. The notify printer
   passes "      Field List:" and six spaces, which keeps the ids under their label. */
void ZQAPIPrintResZQInternalIdList(const char *header, const char *header2,
                                   const ZQInternalIdList *value);
void ZQAPIPrintResZQAccessNameList(const char *header, const char *header2,
                                   const ZQAccessNameList *value);
void ZQAPIPrintResZQServerNameList(const char *header, const char *header2,
                                   const ZQServerNameList *value);
void ZQAPIPrintResZQNameList(const char *header, const char *header2, const ZQNameList *value);
void ZQAPIPrintResZQEnumItemList(const char *header, const char *header2,
                                 const ZQEnumItemList *value);

/* ---- result printers of values, entries and queries ---- */
void ZQAPIPrintResZQValueStruct(const char *header, const ZQValueStruct *value);
/* The value line of a password: its type and four asterisks. */
void ZQAPIPrintResMaskedValue(const char *header, const ZQValueStruct *value);
void ZQAPIPrintResZQValueList(const char *header, const ZQValueList *value);
void ZQAPIPrintResZQFieldValueStruct(const char *indent, const ZQFieldValueStruct *value);
void ZQAPIPrintResZQFieldValueList(const char *indent, const ZQFieldValueList *value);
/* Takes a prefix and not a label. The open-window action passes one that is a level deeper than
   its own lines. */
void ZQAPIPrintResZQQualifierStruct(const char *indent, const ZQQualifierStruct *value);
void ZQAPIPrintResZQRelOpStruct(const char *indent, const ZQRelOpStruct *value);
void ZQAPIPrintResZQArithOpStruct(const char *indent, const ZQArithOpStruct *value);
void ZQAPIPrintResZQFieldValueOrArithStruct(const char *indent,
                                            const ZQFieldValueOrArithStruct *value);
void ZQAPIPrintResZQSortList(const char *indent, const ZQSortList *value);
void ZQAPIPrintResZQEntryListFieldStruct(const char *indent, const ZQEntryListFieldStruct *value);
void ZQAPIPrintResZQEntryListFieldList(const char *indent, const ZQEntryListFieldList *value);
void ZQAPIPrintResZQValueListList(const ZQValueListList *value);
void ZQAPIPrintResZQFieldValueListList(const ZQFieldValueListList *value);
void ZQAPIPrintResZQEntryListStruct(const ZQEntryListStruct *value);
void ZQAPIPrintResZQEntryListList(const ZQEntryListList *value);
void ZQAPIPrintResZQEntryListFieldValueStruct(const ZQEntryListFieldValueStruct *value);
void ZQAPIPrintResZQEntryListFieldValueList(const ZQEntryListFieldValueList *value);
void ZQAPIPrintResZQEntryBlockList(const ZQEntryBlockList *value);
void ZQAPIPrintZQBulkEntryReturnList(const ZQBulkEntryReturnList *value);
void ZQAPIPrintResZQMultiSchemaFieldFuncValueListList(
    const ZQMultiSchemaFieldFuncValueListList *value);
/* Takes a count and a pointer because these records have no list type of their own; count must not
   exceed the number of elements behind items. */
void ZQAPIPrintZQObjectChangeTimestampList(unsigned int count, const ZqLogObjectChangeTimes *items);
void ZQAPIPrintResZQStatisticsResultList(const char *header, const ZQStatisticsResultList *value);

/* ---- result printers of definitions ---- */
void ZQAPIPrintResZQPropList(const char *header, const ZQPropList *value);
void ZQAPIPrintResZQPermissionList(const char *header, const ZQPermissionList *value);
void ZQAPIPrintResZQGroupInfoList(const ZQGroupInfoList *value);
void ZQAPIPrintResZQRoleInfoList(const ZQRoleInfoList *value);
void ZQAPIPrintResZQUserInfoList(const ZQUserInfoList *value);
void ZQAPIPrintResZQIndexStruct(const char *header, const ZQIndexStruct *value);
void ZQAPIPrintResZQIndexList(const char *header, const ZQIndexList *value);
void ZQAPIPrintResZQCompoundSchema(const char *header, const ZQCompoundSchema *value);
void ZQAPIPrintResZQFieldMapping(const char *header, const ZQFieldMappingStruct *value);
void ZQAPIPrintResZQContainerOwnerObjList(const char *header, const ZQContainerOwnerObjList *value);
void ZQAPIPrintResZQContainerInfoList(const ZQContainerInfoList *value);
void ZQAPIPrintResZQDisplayInstanceList(const char *header, const ZQDisplayInstanceList *value);
void ZQAPIPrintResZQFullTextInfoList(const ZQFullTextInfoList *value);
void ZQAPIPrintResZQArchiveInfoStruct(const char *header, const ZQArchiveInfoStruct *value);
void ZQAPIPrintResZQAuditInfoStruct(const char *header, const ZQAuditInfoStruct *value);
void ZQAPIPrintResZQAssociationsToFollowInfoStruct(const char *header,
                                                   const ZQAssociationsToFollowInfoStruct *value);
void ZQAPIPrintResZQReferenceList(const char *header, const ZQReferenceList *value);
void ZQAPIPrintResZQAssociationMappingStruct(const ZQAssociationMappingInfoStruct *value);
void ZQAPIPrintResZQFieldLimitStruct(const char *header, const ZQFieldLimitStruct *value);
/* Accepts a whole assignment. A caller that has only a field reference wraps it in a temporary
   ZQAssignStruct of type 2, as the push-fields printer does for its targets. */
void ZQAPIPrintResZQAssignStruct(const char *header, const ZQAssignStruct *value);
/* Used for set-fields actions, for both mappings of a service and for the input and output values
   of an open window; a caller with two lists must keep their order or print a heading. */
void ZQAPIPrintResZQFieldAssignList(const char *header, const ZQFieldAssignList *value);
/* Does nothing for a null value and takes a null header as an empty prefix. An undefined action
   number still gives its first line, with the number in place of the word. */
void ZQAPIPrintResZQFilterActionStruct(const char *header, const ZQFilterActionStruct *value);
/* listType: the word of the list, for example "If" or "Else". */
void ZQAPIPrintResZQFilterActionList(const char *header, const char *listType,
                                     const ZQFilterActionList *value);
/* Follows the same null rules as the filter form but reads the number by the active-link table. */
void ZQAPIPrintResZQActiveLinkActionStruct(const char *header,
                                           const ZQActiveLinkActionStruct *value);
/* A null list, or one without an item array, is printed as a list of 0 items and not left out. */
void ZQAPIPrintResZQActiveLinkActionList(const char *header, const char *listType,
                                         const ZQActiveLinkActionList *value);
void ZQAPIPrintResZQCharMenuStruct(const char *header, const ZQCharMenuStruct *value);
void ZQAPIPrintResZQCharMenuList(const char *header, const ZQCharMenuList *value);
void ZQAPIPrintResZQDiaryList(const char *header, const ZQDiaryList *value);
/* A stored diary or status-history text, decoded and listed (or its decoding failure). */
void ZQAPIPrintResDiary(const char *label, const char *text);
/* Takes the stored text; ZQAPIPrintResZQStatusHistoryList takes a history that is already decoded.
   Diaries have the same pair. */
void ZQAPIPrintResStatusHistory(const char *label, const char *text);
void ZQAPIPrintResZQStatusHistoryList(const char *header, const ZQStatusHistoryList *value);

/* ---- server information and statistics ---- */
/* The option's name as printed (without its line end), or NULL for an undefined option. */
const char *ZqServerInfoOptionName(unsigned int option);
/* Statistics are numbered separately from server options, so the two name functions cannot stand
   in for each other although both take an unsigned int. */
const char *ZqServerStatisticName(unsigned int statistic);
void ZQAPIPrintResZQServerInfoStruct(const ZQServerInfoStruct *value);
void ZQAPIPrintResZQServerInfoList(const ZQServerInfoList *value);
/* Accepts the same type as the printer without the 2, so the compiler cannot tell a wrong choice
   between the two layouts. */
void ZQAPIPrintResZQServerInfoStruct2(const ZQServerInfoStruct *value);
void ZQAPIPrintResZQServerInfoList2(const ZQServerInfoList *value);

ZQ_EXTERN_C_END

#endif
