/* The command writers of the calls that move raw data: attachments, support files, export and
 * import. Each writes its call's row of the grammar table with the call's arguments. */
#ifndef ZQ_RECORDER_TRANSFER_WRITERS_H
#define ZQ_RECORDER_TRANSFER_WRITERS_H

#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

void LogGetEntryBLOB(const char *schema, const ZQEntryIdList *entryId, ZQInternalId id,
                     const ZQLocStruct *loc);
void LogGetSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                       ZQInternalId fileId);
void LogSetSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                       ZQInternalId fileId);
void LogDeleteSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                          ZQInternalId fileId);
/* The lock's key is never written, only its type. */
void LogExport(const ZQStructItemList *structItems, const char *displayTag, unsigned int vuiType,
               int lockType, const char *lockKey);
/* The text itself is never written: the file placeholder stands for it. */
void LogImport(const ZQStructItemList *structItems, const char *importBuf,
               unsigned int importOption);
void LogUnImport(const ZQStructItemList *structItems, const char *unImportBuf,
                 unsigned int unImportOption);

ZQ_EXTERN_C_END

#endif
