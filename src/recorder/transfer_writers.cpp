// The command writers of the attachment, support-file, export and import calls: each the entry of
// its row in the grammar table, with the call's arguments in the row's order (the first one is
// the header's, absent for the rows without a name line).
#include "recorder/transfer_writers.h"

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

// The rows of the three support-file calls share their items; the file line (get and set) takes
// no argument.
void WriteSupportFile(const char *call, unsigned int fileType, const char *name, ZQInternalId id2,
                      ZQInternalId fileId) {
    ZqLogWrite(call, {nullptr, &fileType, name, &id2, &fileId, nullptr});
}

}  // namespace

extern "C" {

void LogGetEntryBLOB(const char *schema, const ZQEntryIdList *entryId, ZQInternalId id,
                     const ZQLocStruct *loc) {
    ZqLogWrite("ZQGetEntryBLOB", {schema, entryId, &id, loc});
}

void LogGetSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                       ZQInternalId fileId) {
    WriteSupportFile("ZQGetSupportFile", fileType, name, id2, fileId);
}

void LogSetSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                       ZQInternalId fileId) {
    WriteSupportFile("ZQSetSupportFile", fileType, name, id2, fileId);
}

void LogDeleteSupportFile(unsigned int fileType, const char *name, ZQInternalId id2,
                          ZQInternalId fileId) {
    WriteSupportFile("ZQDeleteSupportFile", fileType, name, id2, fileId);
}

void LogExport(const ZQStructItemList *structItems, const char *displayTag, unsigned int vuiType,
               int lockType, const char *lockKey) {
    const ZqLogExportItems items = {structItems, displayTag, vuiType};
    const ZqLogWorkflowLock lock = {lockType, lockKey};
    ZqLogWrite("ZQExport", {nullptr, &items, &lock, nullptr});
}

void LogImport(const ZQStructItemList *structItems, const char *, unsigned int importOption) {
    ZqLogWrite("ZQImport", {nullptr, structItems, nullptr, &importOption});
}

void LogUnImport(const ZQStructItemList *structItems, const char *, unsigned int unImportOption) {
    ZqLogWrite("ZQUnImport", {nullptr, structItems, nullptr, &unImportOption});
}

}  // extern "C"
