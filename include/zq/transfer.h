/* zqapi public calls that move raw data in chunks: an attachment's contents, the rows of an SQL
 * command, the support files the server keeps for an object, and the export and import of
 * definitions as text. A transfer that ends before all of its data arrived, or an answer that
 * holds more than it announced, fails the call (2) and hands nothing out
 * (ZQ_ERROR_TRANSFER_ENDED_EARLY, ZQ_ERROR_TRANSFER_OVERFLOW); data that does not inflate gives
 * ZQ_ERROR_DECOMPRESS_FAILED, a short write to the caller's file ZQ_ERROR_FILE_WRITE with the
 * system's reason. */
#ifndef ZQ_TRANSFER_H
#define ZQ_TRANSFER_H

#include <stdio.h>

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The lock an export puts on the workflow it exports (lockType 0: none). The key is a secret:
 * the recorder never writes it. */
typedef struct ZQWorkflowLockStruct {
    int lockType;
    ZQPasswordType lockKey;
} ZQWorkflowLockStruct;

/* Support files belong to an object of fileType 0 or 1 (1: an active link). */
#define ZQ_SUPPORT_FILE_MAX_TYPE 1

/* The attachment of field id of the entry: into the file loc->u.filename (ZQ_LOC_FILENAME,
 * created or truncated) or into a buffer the call allocates (ZQ_LOC_BUFFER: loc->u.buf.buffer,
 * NUL-terminated, the caller frees it; bufSize its length). loc must be given
 * (ZQ_ERROR_ATTACH_LOCATOR, also for another locType); a file that cannot be created:
 * ZQ_ERROR_SERVER_FILE with its name. */
ZQ_EXPORT int ZQGetEntryBLOB(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId,
                             ZQInternalId id, ZQLocStruct *loc, ZQStatusList *status);
/* The rows of an SQL command (at most maxRetrieve, 0: all) into valueListList (the caller's);
 * numMatches (may be NULL) the number of rows the command found. Release with
 * FreeZQValueListList. No command: ZQ_ERROR_NO_SQL_COMMAND. */
ZQ_EXPORT int ZQGetListSQL(ZQControlStruct *control, char *sqlCommand, unsigned int maxRetrieve,
                           ZQValueListList *valueListList, unsigned int *numMatches,
                           ZQStatusList *status);
/* Support files: fileType 0 or 1 (else ZQ_ERROR_BAD_SUPPORT_FILE_TYPE), the object's name, id2
 * (a second id of the object, 0 when it has none) and the file's id.
 * A support file written to filePtr at its position (NULL: only the timestamp is read);
 * timestamp (may be NULL) the time the file was stored. */
ZQ_EXPORT int ZQGetSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                               ZQInternalId id2, ZQInternalId fileId, FILE *filePtr,
                               ZQTimestamp *timestamp, ZQStatusList *status);
/* Stores the whole of the open stream filePtr as the support file (it is read from its start);
 * NULL or an empty file: ZQ_ERROR_ATTACH_EMPTY, a failed read ZQ_ERROR_FILE_READ. */
ZQ_EXPORT int ZQSetSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                               ZQInternalId id2, ZQInternalId fileId, FILE *filePtr,
                               ZQStatusList *status);
/* The same call as ZQSetSupportFile. */
ZQ_EXPORT int ZQCreateSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                                  ZQInternalId id2, ZQInternalId fileId, FILE *filePtr,
                                  ZQStatusList *status);
/* Deletes the support file; the server's error when it has none of that id. */
ZQ_EXPORT int ZQDeleteSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                                  ZQInternalId id2, ZQInternalId fileId, ZQStatusList *status);
/* The ids of the object's support files changed since changedSince into fileIdList (the
 * caller's). Not recorded. */
ZQ_EXPORT int ZQGetListSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                                   ZQInternalId id2, ZQTimestamp changedSince,
                                   ZQInternalIdList *fileIdList, ZQStatusList *status);

/* The definitions structItems names as one text in the client's code set: an XML document, or a
 * definition text whose first line is "char-set: " and the code set's name. *exportBuf receives
 * the NUL-terminated text (the caller frees it), or NULL when the server sent nothing. lockInfo
 * may be NULL (no lock). exportBuf NULL: ZQ_ERROR_NULL_ARGUMENT. displayTag and vuiType choose
 * the views of exported forms; exportOpt the server's export options. */
ZQ_EXPORT int ZQExport(ZQControlStruct *control, ZQStructItemList *structItems, char *displayTag,
                       unsigned int vuiType, unsigned int exportOpt, ZQWorkflowLockStruct *lockInfo,
                       char **exportBuf, ZQStatusList *status);
/* The same text written to fileOut at its position; the file is not closed. */
ZQ_EXPORT int ZQExportToFile(ZQControlStruct *control, ZQStructItemList *structItems,
                             char *displayTag, unsigned int vuiType, unsigned int exportOpt,
                             ZQWorkflowLockStruct *lockInfo, FILE *fileOut, ZQStatusList *status);
/* Creates or replaces the definitions of importBuf (structItems may be NULL: all of them). A text
 * that is not XML may name its code set in a first line "char-set: <name>". No text, or one that
 * cannot be converted: ZQ_ERROR_NO_IMPORT_TEXT. importOption: the server's import options. */
ZQ_EXPORT int ZQImport(ZQControlStruct *control, ZQStructItemList *structItems, char *importBuf,
                       unsigned int importOption, char *objectModificationLogLabel,
                       ZQStatusList *status);
/* Undoes the import of unImportBuf (in the client's code set). */
ZQ_EXPORT int ZQUnImport(ZQControlStruct *control, ZQStructItemList *structItems, char *unImportBuf,
                         unsigned int unImportOption, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
