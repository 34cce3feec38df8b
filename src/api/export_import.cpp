// Export and import of definitions as text: ZQExport and ZQExportToFile fetch the text in chunks
// (a header announcing the compressed block, inflated, brought into the client's code set and
// labelled with it), ZQImport and ZQUnImport send a text compressed in chunks of the session's
// chunk size less what the rest of the request needs; XZQExportFile fetches a server file's text
// for the file menus. All run the frame's chunk loop. Relies on the frame, the transfer block,
// the struct-item converters, the compressed blocks and the code-set conversion.
#include <stddef.h>
#include <string.h>

#include <string>

#include <openssl/crypto.h>
#include <zq/transfer.h>

#include "api/call_frame.h"
#include "api/definition_text.h"
#include "api/transfer_steps.h"
#include "base/record_alloc.h"
#include "check/validate.h"
#include "core/session_texts.h"
#include "recorder/transfer_writers.h"
#include "records/copy.h"
#include "text/codeset.h"
#include "text/mbutil.h"
#include "text/xml_encoding.h"
#include "transport/compress.h"
#include "versions/converters.h"
#include "wire/xdr_primitives.h"

namespace {

using zqapi::CallRow;
using zqapi::ChunkBytes;
using zqapi::Refused;
using zqapi::StubOf;
using zqapi::Wait;

// Export and import wait at least eight hours, whatever the session's longest time-out says.
constexpr int kDefinitionWait = 28800;
// What a chunk of an import leaves of the session's chunk size for the rest of its request.
constexpr int32_t kImportReserve = 500;
// The code-set line of a definition text that is not XML, and the room a code-set name takes.
constexpr char kCharsetTag[] = "char-set: ";
constexpr size_t kCodeSetName = 326;

const CallRow kExport = {"ZQExport",  StubOf(zqexport_21),   ZQ_QUEUE_LIST,
                         Wait::XLong, ZQ_ERROR_TIMEOUT_READ, nullptr,
                         -1,          kDefinitionWait};
const CallRow kImport = {"ZQImport",  StubOf(zqimport_21),     ZQ_QUEUE_ADMIN,
                         Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE, nullptr,
                         -1,          kDefinitionWait};
const CallRow kUnImport = {"ZQUnImport", StubOf(zqunimport_21), ZQ_QUEUE_ADMIN, Wait::XLong,
                           ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kExportFile = {"XZQExportFile", StubOf(zqexportfile_21), ZQ_QUEUE_FAST, Wait::Normal,
                             ZQ_ERROR_TIMEOUT_READ};

int Error(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}

// The caller's struct items as the wire sends them: a deep copy whose selected elements are
// counted texts. Released when it goes.
static_assert(sizeof(ZQStructItemStruct) == sizeof(ZqStructItemStruct8) &&
              offsetof(ZQStructItemStruct, name) == offsetof(ZqStructItemStruct8, name) &&
              offsetof(ZQStructItemStruct, selectedElements) ==
                  offsetof(ZqStructItemStruct8, selectedElements) &&
              sizeof(ZQNameList) == sizeof(ZqTextStringList));
class WireItems {
  public:
    WireItems() = default;
    WireItems(const WireItems &) = delete;
    WireItems &operator=(const WireItems &) = delete;
    ~WireItems() { xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqStructItemList8), &list_); }
    int Load(const ZQStructItemList *items, ZQStatusList *status) {
        if (items == nullptr || items->numItems == 0) return 0;
        ZQStructItemList copy = {0, nullptr};
        int rc = CopyZQStructItemList(&copy, items);
        if (rc != 0) return Error(status, rc);
        list_ = {copy.numItems, reinterpret_cast<ZqStructItemStruct8 *>(copy.structItemList)};
        for (u_int i = 0; i < list_.ZqStructItemList8_len; ++i) {
            ZqStructItemList8 one = {1, &list_.ZqStructItemList8_val[i]};
            rc = convert8TslFromZQStructItemList(&one);
            if (rc == 0) continue;
            // The items not reached still hold name arrays: freed as such.
            for (u_int j = i + 1; j < list_.ZqStructItemList8_len; ++j) {
                ZqTextStringList &names = list_.ZqStructItemList8_val[j].selectedElements;
                ZqRecordFree(names.ZqTextStringList_val);
                names = {0, nullptr};
            }
            return Error(status, rc);
        }
        return 0;
    }
    ZqStructItemList8 Wire() const { return list_; }

  private:
    ZqStructItemList8 list_ = {0, nullptr};
};

// A malloc'd text and its length, freed when it goes.
struct OwnedText {
    char *data = nullptr;
    size_t len = 0;
    OwnedText() = default;
    OwnedText(const OwnedText &) = delete;
    OwnedText &operator=(const OwnedText &) = delete;
    ~OwnedText() { free(data); }
    void Reset(char *d, size_t n) {
        free(data);
        data = d;
        len = n;
    }
    char *Release() {
        char *d = data;
        data = nullptr;
        len = 0;
        return d;
    }
};

// text converted from one code set into another, its XML declaration naming the new one; 156 when
// it does not convert or nothing is left of it.
int Converted(OwnedText *text, const char *from, int fromCodeSet, int toCodeSet, bool toServer,
              ZQStatusList *status) {
    size_t len = strlen(from);
    auto *target = static_cast<char *>(malloc(3 * len + 1));
    if (target == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
    bool ok = toServer ? Zq_xdr_clntsvr_convert(from, target, fromCodeSet, toCodeSet)
                       : Zq_xdr_svrclnt_convert(from, target, fromCodeSet, toCodeSet);
    text->Reset(target, ok ? strlen(target) : 0);
    if (!ok || text->len == 0) return Error(status, ZQ_ERROR_NO_IMPORT_TEXT);
    char *rewritten = nullptr;
    SetEncodingForXMLDoc(text->data, toCodeSet, &rewritten);
    if (rewritten != nullptr) text->Reset(rewritten, strlen(rewritten));
    return 0;
}

// ---- export ------------------------------------------------------------------------------------

struct ExportSteps : zqapi::TransferSteps<ZqExport15In, ZqStatusBuffer12Out> {
    bool toFile = false;
    ZQStructItemList *structItems;
    char *displayTag;
    unsigned int vuiType, exportOpt;
    ZQWorkflowLockStruct *lockInfo;
    char **exportBuf = nullptr;
    FILE *fileOut = nullptr;
    WireItems items;
    zqapi::AnnouncedBlock block;
    ZqWorkflowLockStruct12 *sentLock = nullptr;
    ~ExportSteps() {
        if (session) session->chunkSemaphore = 0;
    }
    void ClearOutputs() {
        if (exportBuf) *exportBuf = nullptr;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQStructItemList(structItems, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (toFile ? fileOut == nullptr : exportBuf == nullptr)
            return Error(status, toFile ? ZQ_ERROR_ATTACH_EMPTY : ZQ_ERROR_NULL_ARGUMENT);
        return 0;
    }
    void Record() {
        LogExport(structItems, displayTag, vuiType, lockInfo ? lockInfo->lockType : 0,
                  lockInfo ? lockInfo->lockKey : nullptr);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return items.Load(structItems, status); }
    void Fill(ZqExport15In *arg) {
        arg->structList = items.Wire();
        arg->displayTag = displayTag ? displayTag : const_cast<char *>("");
        arg->vuiType = vuiType;
        arg->exportOption = exportOpt;
        if (lockInfo) {
            arg->lockInfo.lockType = lockInfo->lockType;
            memcpy(arg->lockInfo.lockKey, lockInfo->lockKey,
                   std::min(sizeof arg->lockInfo.lockKey, sizeof lockInfo->lockKey));
        }
        sentLock = &arg->lockInfo;
        session->chunkSemaphore = 1;
        session->chunkRpc = 0;
        session->supportsCompression = TRUE;
    }
    // The lock's key leaves no copy behind in the request.
    void ForgetLock() {
        if (sentLock) OPENSSL_cleanse(sentLock->lockKey, sizeof sentLock->lockKey);
        sentLock = nullptr;
    }
    int Gather(ZqStatusBuffer12Out *out, bool, ZQStatusList *status) {
        ChunkBytes chunk(&out->outputBuf);
        if (Refused(&out->status)) return 0;
        return Take(chunk.data, chunk.len, out->control.done != FALSE, status);
    }
    int Take(const char *data, size_t len, bool done, ZQStatusList *status) {
        size_t at = 0;
        if (data != nullptr && len > 0) {
            if (!block.Started()) {
                int rc = block.Start(data, len, zqapi::AnswerBound(session), status, &at);
                if (rc >= ZQ_RETURN_ERROR) return rc;
                block.Keep(true);
            }
            int rc = block.Append(data + at, len - at, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
        }
        return done && block.Started() ? block.CheckComplete(status) : 0;
    }
    size_t Amount() const { return block.Length(); }
    void Discard() {
        ForgetLock();
        block.Discard();
    }
    int Finish(ZQStatusList *status) {
        ForgetLock();
        if (!block.Started()) return 0;  // the server sent nothing
        OwnedText text;
        int rc = Text(&text, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (!toFile) {
            *exportBuf = text.Release();
            return 0;
        }
        if (text.len > 0 && fwrite(text.data, text.len, 1, fileOut) != 1)
            return Error(status, ZQ_ERROR_FILE_WRITE, ZQGetFileSystemErrorMessage(""));
        return 0;
    }
    // The gathered block as the client's text: inflated, converted, labelled.
    int Text(OwnedText *text, ZQStatusList *status) {
        size_t len = 0;
        unsigned char *data = block.Take(&len);
        if (data == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
        text->Reset(reinterpret_cast<char *>(data), len);
        if (block.Compressed() && len > 0) {
            unsigned char *plain = nullptr;
            unsigned int plainLen = 0;
            if (ZQDecompressMemToMem(data, static_cast<unsigned int>(len), &plain, &plainLen) !=
                    0 ||
                plain == nullptr) {
                free(plain);
                return Error(status, ZQ_ERROR_DECOMPRESS_FAILED);
            }
            text->Reset(reinterpret_cast<char *>(plain), plainLen);
        }
        int client = session->wire.clientCodeSet, server = session->wire.serverCodeSet;
        if (client != server && text->len > 0) {
            OwnedText converted;
            int rc = Converted(&converted, text->data, server, client, false, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            text->Reset(converted.data, converted.len);
            converted.Release();
        }
        if (!bufIsXML(text->data)) {
            char *labelled = text->data;
            if (prefixCharsetTag(&labelled, text->len, client) != 0)
                return Error(status, ZQ_ERROR_NO_MEMORY);
            text->data = labelled;
            text->len = strlen(labelled);
        }
        return 0;
    }
};

// ---- import and undoing it ---------------------------------------------------------------------

// The code set an import text says it is in: its XML declaration's, else that of its first line
// that is neither empty nor a comment when that line is a code-set line, else the client's.
int TextCodeSet(const char *text, int clientCodeSet) {
    char encoding[ZQ_XML_ENCODING_SIZE];
    GetEncodingFromXMLDoc(text, encoding);
    if (encoding[0] != '\0') return mbGetCodeSet(encoding);
    constexpr int kLine = static_cast<int>(kCodeSetName) - 1;
    char line[kLine + 1] = "";
    const char *cursor = text;
    for (;;) {
        char *more = GetNextLine(&cursor, kLine, line);
        if (line[0] != '\0' && line[0] != '#') break;
        if (more == nullptr) break;
    }
    if (strncmp(line, kCharsetTag, sizeof kCharsetTag - 2) == 0) return mbGetCodeSet(line);
    return clientCodeSet;
}

// What import and undo share: the text converted into the server's code set, compressed once and
// sent in chunks straight out of the block.
template <typename In, ZqGuardedBytes In::*kText>
struct SendTextSteps : zqapi::TransferSteps<In, ZqStatusOnly12Out> {
    static constexpr bool kSends = true;
    ZQStructItemList *structItems;
    char *text;
    unsigned int option;
    WireItems items;
    OwnedText converted, packed;
    const char *block = nullptr;
    size_t length = 0, sent = 0, chunk = 0;
    int CheckText(ZQControlStruct *control, bool importing, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && importing)
            rc = ValidateZQStructItemList(structItems, TRUE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (text == nullptr || *text == '\0') return Error(status, ZQ_ERROR_NO_IMPORT_TEXT);
        return 0;
    }
    // The block to send from the text in fromCodeSet (-1: as it stands).
    int Pack(int fromCodeSet, ZQStatusList *status) {
        int rc = items.Load(structItems, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        const char *plain = text;
        int server = this->session->wire.serverCodeSet;
        if (fromCodeSet >= 0 && fromCodeSet != server) {
            rc = Converted(&converted, text, fromCodeSet, server, true, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            plain = converted.data;
        }
        size_t plainLen = strlen(plain);
        unsigned char *out = nullptr;
        unsigned int outLen = 0;
        if (ZQCompressMemToMem(0, reinterpret_cast<const unsigned char *>(plain),
                               static_cast<unsigned int>(plainLen), &out, &outLen) == 0 &&
            out != nullptr) {
            packed.Reset(reinterpret_cast<char *>(out), outLen);
            block = packed.data;
            length = outLen;
        } else {
            free(out);
            block = plain;  // sent plain, its NUL counted
            length = plainLen + 1;
        }
        chunk = zqapi::SentChunk(this->session->chunkResponseSize, kImportReserve);
        return 0;
    }
    void FillItems(In *arg) {
        arg->structList = items.Wire();
        arg->control.done = 0;
    }
    int NextChunk(In *arg, bool *last, ZQStatusList *) {
        size_t n = std::min(length - sent, chunk);
        *last = length - sent <= chunk;
        arg->*kText = {static_cast<u_int>(n), const_cast<char *>(block + sent)};
        arg->control.done = *last ? 1 : 0;
        sent += n;
        return 0;
    }
};

struct ImportSteps : SendTextSteps<ZqImport15In, &ZqImport15In::importBuf> {
    char *label;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return CheckText(control, true, status);
    }
    void Record() { LogImport(structItems, text, option); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return Pack(TextCodeSet(text, session->wire.clientCodeSet), status);
    }
    void Fill(ZqImport15In *arg) {
        FillItems(arg);
        arg->importOption = option;
        arg->objectModificationLogLabel = label ? label : const_cast<char *>("");
        arg->taskName = const_cast<char *>("");
    }
};

struct UnImportSteps : SendTextSteps<ZqUnImport12In, &ZqUnImport12In::unImportBuf> {
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return CheckText(control, false, status);
    }
    void Record() { LogUnImport(structItems, text, option); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return Pack(session->wire.clientCodeSet, status);
    }
    void Fill(ZqUnImport12In *arg) {
        FillItems(arg);
        arg->unImportOption = option;
    }
};

// ---- a server file's text ----------------------------------------------------------------------

struct ExportFileSteps : zqapi::TransferSteps<ZqExportFile12In, ZqStatusBuffer12Out> {
    static constexpr bool kRecorded = false;
    char *filename;
    char **exportBuf;
    std::string gathered;
    void ClearOutputs() {
        if (exportBuf) *exportBuf = nullptr;
    }
    int Check(ZQControlStruct *, ZQStatusList *status) {
        return exportBuf ? 0 : Error(status, ZQ_ERROR_NULL_ARGUMENT);
    }
    void Fill(ZqExportFile12In *arg) {
        arg->filename = filename ? filename : const_cast<char *>("");
    }
    // An empty reply ends the text.
    int Gather(ZqStatusBuffer12Out *out, bool, ZQStatusList *status) {
        ChunkBytes chunk(&out->outputBuf);
        if (chunk.data == nullptr || chunk.len == 0) {
            out->control.done = TRUE;
            return 0;
        }
        try {
            gathered.append(chunk.data, chunk.len);
        } catch (...) {
            return Error(status, ZQ_ERROR_NO_MEMORY);
        }
        return 0;
    }
    size_t Amount() const { return gathered.size(); }
    void Discard() { std::string().swap(gathered); }
    int Finish(ZQStatusList *status) {
        if (gathered.empty()) return 0;
        auto *text = static_cast<char *>(malloc(gathered.size() + 1));
        if (text == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
        memcpy(text, gathered.c_str(), gathered.size() + 1);
        *exportBuf = text;
        Discard();
        return 0;
    }
};

int RunExport(ZQControlStruct *control, ZQStructItemList *structItems, char *displayTag,
              unsigned int vuiType, unsigned int exportOpt, ZQWorkflowLockStruct *lockInfo,
              char **exportBuf, FILE *fileOut, bool toFile, ZQStatusList *status) {
    ExportSteps steps;
    steps.toFile = toFile;
    steps.structItems = structItems;
    steps.displayTag = displayTag;
    steps.vuiType = vuiType;
    steps.exportOpt = exportOpt;
    steps.lockInfo = lockInfo;
    steps.exportBuf = exportBuf;
    steps.fileOut = fileOut;
    return zqapi::RunChunkedCall(kExport, control, status, steps);
}

}  // namespace

extern "C" {

ZQBoolean bufIsXML(const char *buf) {
    if (buf == nullptr) return FALSE;
    while (*buf == ' ' || *buf == '\t' || *buf == '\r' || *buf == '\n' || *buf == '\f' ||
           *buf == '\v')
        ++buf;
    if (*buf != '<') return FALSE;
    char head[100];
    mbstrncpy(head, buf, sizeof head - 1);
    head[sizeof head - 1] = '\0';
    return strstr(head, "<?xml version") != nullptr ? TRUE : FALSE;
}

int prefixCharsetTag(char **bufp, size_t n, int codeset) {
    char line[kCodeSetName + sizeof kCharsetTag];
    char name[kCodeSetName] = "";
    mbGetCodeSetString(codeset, name);
    size_t head = static_cast<size_t>(snprintf(line, sizeof line, "%s%s\n", kCharsetTag, name));
    // Grown in place where it can be, so that a long text is not held twice.
    auto *labelled = static_cast<char *>(realloc(*bufp, n + head + 1));
    if (labelled == nullptr) return ZQ_ERROR_NO_MEMORY;
    if (n > 0) memmove(labelled + head, labelled, n);
    memcpy(labelled, line, head);
    labelled[head + n] = '\0';
    *bufp = labelled;
    return 0;
}

char *GetNextLine(const char **inBuf, int bufSize, char *outBuf) {
    if (inBuf == nullptr || *inBuf == nullptr || **inBuf == '\0' || outBuf == nullptr ||
        bufSize < 0)
        return nullptr;
    const char *cursor = *inBuf;
    int n = 0;
    while (n < bufSize && cursor[n] != '\0' && cursor[n] != '\n' && cursor[n] != '\r') {
        outBuf[n] = cursor[n];
        ++n;
    }
    outBuf[n] = '\0';
    cursor += n;
    if (*cursor == '\0') {
        *inBuf = cursor;
        return nullptr;
    }
    *inBuf = cursor + 1;
    return outBuf;
}

int ZQExport(ZQControlStruct *control, ZQStructItemList *structItems, char *displayTag,
             unsigned int vuiType, unsigned int exportOpt, ZQWorkflowLockStruct *lockInfo,
             char **exportBuf, ZQStatusList *status) {
    return RunExport(control, structItems, displayTag, vuiType, exportOpt, lockInfo, exportBuf,
                     nullptr, false, status);
}

int ZQExportToFile(ZQControlStruct *control, ZQStructItemList *structItems, char *displayTag,
                   unsigned int vuiType, unsigned int exportOpt, ZQWorkflowLockStruct *lockInfo,
                   FILE *fileOut, ZQStatusList *status) {
    return RunExport(control, structItems, displayTag, vuiType, exportOpt, lockInfo, nullptr,
                     fileOut, true, status);
}

int ZQImport(ZQControlStruct *control, ZQStructItemList *structItems, char *importBuf,
             unsigned int importOption, char *objectModificationLogLabel, ZQStatusList *status) {
    ImportSteps steps;
    steps.structItems = structItems;
    steps.text = importBuf;
    steps.option = importOption;
    steps.label = objectModificationLogLabel;
    return zqapi::RunChunkedCall(kImport, control, status, steps);
}

int ZQUnImport(ZQControlStruct *control, ZQStructItemList *structItems, char *unImportBuf,
               unsigned int unImportOption, ZQStatusList *status) {
    UnImportSteps steps;
    steps.structItems = structItems;
    steps.text = unImportBuf;
    steps.option = unImportOption;
    return zqapi::RunChunkedCall(kUnImport, control, status, steps);
}

int ZQImportFromFile(ZQControlStruct *control, ZQStructItemList *structItems, FILE *fileIn,
                     unsigned int importOption, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (fileIn == nullptr || fseeko(fileIn, 0, SEEK_END) != 0)
        return Error(status, ZQ_ERROR_ATTACH_EMPTY);
    off_t size = ftello(fileIn);
    rewind(fileIn);
    if (size <= 0) return Error(status, ZQ_ERROR_ATTACH_EMPTY);
    auto *text = static_cast<char *>(malloc(static_cast<size_t>(size) + 1));
    if (text == nullptr) return Error(status, ZQ_ERROR_NO_MEMORY);
    size_t got = fread(text, 1, static_cast<size_t>(size), fileIn);
    text[got] = '\0';
    int rc = ZQImport(control, structItems, text, importOption, nullptr, status);
    free(text);
    return rc;
}

int XZQExportFile(ZQControlStruct *control, char *filename, char **exportBuf,
                  ZQStatusList *status) {
    ExportFileSteps steps;
    steps.filename = filename;
    steps.exportBuf = exportBuf;
    return zqapi::RunChunkedCall(kExportFile, control, status, steps);
}

}  // extern "C"
