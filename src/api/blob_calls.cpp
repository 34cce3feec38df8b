// The calls that move raw data rather than entries: an attachment's contents (ZQGetEntryBLOB),
// the rows of an SQL command (ZQGetListSQL) and the support files the server keeps for an object
// (get, set, delete, list). The attachment and the support-file contents travel in chunks through
// the frame's chunk loop. Relies on the frame, the transfer block, the compressed blocks and the
// validators.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <zq/transfer.h>

#include "api/call_frame.h"
#include "api/field_values.h"
#include "api/transfer_steps.h"
#include "check/validate.h"
#include "core/session_texts.h"
#include "recorder/recorder.h"
#include "recorder/transfer_writers.h"
#include "transport/compress.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::ChunkBytes;
using zqapi::Refused;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetEntryBLOB = {"ZQGetEntryBLOB", StubOf(zqgetentryblob_21), ZQ_QUEUE_FAST,
                               Wait::Long, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListSQL = {"ZQGetListSQL",    StubOf(zqgetlistsql_21), ZQ_QUEUE_LIST,
                             Wait::Long,        ZQ_ERROR_TIMEOUT_READ,   nullptr,
                             int{ZQ_QUEUE_FAST}};
const CallRow kGetSupportFile = {"ZQGetSupportFile", StubOf(zqgetsupportfile_21), ZQ_QUEUE_FAST,
                                 Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetSupportFile = {"ZQSetSupportFile", StubOf(zqsetsupportfile_21), ZQ_QUEUE_ADMIN,
                                 Wait::Long, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteSupportFile = {"ZQDeleteSupportFile", StubOf(zqdeletesupportfile_21),
                                    ZQ_QUEUE_ADMIN, Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kGetListSupportFile = {"ZQGetListSupportFile", StubOf(zqgetlistsupportfile_21),
                                     ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

int FileError(ZQStatusList *status, int number) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, ZQGetFileSystemErrorMessage(""));
}

// The file an attachment is written to: created or truncated, never through a symbolic link.
FILE *OpenOutput(const char *name) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) close(fd);
    return file;
}

// ZQGetEntryBLOB: the first chunk announces the attachment's length and whether it is
// compressed. A plain attachment for a file is written as it arrives; anything else is gathered
// and, when compressed, inflated at the end. A transfer that ends before the announced length
// arrived, or that brings more, fails and hands nothing out.
struct GetEntryBLOBSteps : zqapi::TransferSteps<ZqGetEntryBLOB12In, ZqStatusBuffer12Out> {
    char *schema;
    ZQEntryIdList *entryId;
    ZQInternalId id;
    ZQLocStruct *loc;
    zqapi::AnnouncedBlock block;
    FILE *file = nullptr;
    ~GetEntryBLOBSteps() { Close(); }
    bool ToBuffer() const { return loc->locType == ZQ_LOC_BUFFER; }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQEntryIdList(entryId, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (loc == nullptr || (loc->locType != ZQ_LOC_FILENAME && loc->locType != ZQ_LOC_BUFFER) ||
            (loc->locType == ZQ_LOC_FILENAME && loc->u.filename == nullptr))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_LOCATOR, "");
        return 0;
    }
    void Record() { LogGetEntryBLOB(schema, entryId, id, loc); }
    void Fill(ZqGetEntryBLOB12In *arg) {
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryId);
        arg->id = id;
    }
    int Open(ZQStatusList *status) {
        file = OpenOutput(loc->u.filename);
        if (file == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SERVER_FILE,
                                     loc->u.filename);
        return 0;
    }
    // FALSE when what was still buffered could not be written.
    bool Close() {
        bool ok = file == nullptr || fclose(file) == 0;
        file = nullptr;
        return ok;
    }
    int Gather(ZqStatusBuffer12Out *out, bool, ZQStatusList *status) {
        ChunkBytes chunk(&out->outputBuf);
        if (Refused(&out->status)) return 0;
        if (chunk.data == nullptr || chunk.len == 0) {
            // An empty reply ends the transfer: complete, or cut short.
            out->control.done = TRUE;
            return block.Complete() ? 0 : block.CheckComplete(status);
        }
        size_t at = 0;
        if (!block.Started()) {
            int rc = block.Start(chunk.data, chunk.len, zqapi::AnswerBound(session), status, &at);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            block.Keep(block.Compressed() || ToBuffer());
            if (!block.Compressed() && !ToBuffer() && (rc = Open(status)) >= ZQ_RETURN_ERROR)
                return rc;
        }
        size_t len = chunk.len - at;
        int rc = block.Append(chunk.data + at, len, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (file && len > 0 && fwrite(chunk.data + at, len, 1, file) != 1)
            return FileError(status, ZQ_ERROR_FILE_WRITE);
        return out->control.done ? block.CheckComplete(status) : 0;
    }
    size_t Amount() const { return block.Length(); }
    int Finish(ZQStatusList *status) {
        int rc = block.CheckComplete(status);
        if (rc >= ZQ_RETURN_ERROR) return Fail(rc);
        if (file) return Close() ? 0 : Fail(FileError(status, ZQ_ERROR_FILE_WRITE));
        size_t len = 0;
        unsigned char *data = block.Take(&len);
        if (block.Compressed()) rc = Inflate(&data, &len, status);
        if (rc >= ZQ_RETURN_ERROR) {
            free(data);
            return Fail(rc);
        }
        if (ToBuffer()) {
            loc->u.buf.buffer = data;
            loc->u.buf.bufSize = static_cast<ZQULong32>(len);
        }
        return 0;
    }
    // A compressed attachment inflated into the file, or into a new block for the buffer.
    int Inflate(unsigned char **data, size_t *len, ZQStatusList *status) {
        if (!ToBuffer()) {
            int rc = InflateToFile(*data, *len, status);
            free(*data);
            *data = nullptr;
            *len = 0;
            return rc;
        }
        unsigned char *plain = nullptr;
        unsigned int plainLen = 0;
        if (ZQDecompressMemToMem(*data, static_cast<unsigned int>(*len), &plain, &plainLen) != 0 ||
            (plain == nullptr && *len > 0)) {
            free(plain);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DECOMPRESS_FAILED, "");
        }
        free(*data);
        *data = plain ? plain : static_cast<unsigned char *>(calloc(1, 1));
        *len = plainLen;
        return 0;
    }
    // Data that is no compressed block is refused as one that does not inflate. A regular file
    // (or none yet) under the caller's name is replaced only by a whole inflated copy, written
    // beside it; anything else (a device, a pipe) takes the data as it inflates.
    int InflateToFile(const unsigned char *data, size_t len, ZQStatusList *status) {
        if (!ZqIsCompressedBlock(data, len))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DECOMPRESS_FAILED, "");
        struct stat st;
        bool exists = lstat(loc->u.filename, &st) == 0;
        if (exists && S_ISLNK(st.st_mode)) {
            errno = ELOOP;  // as the output's open would refuse it: never through a link
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SERVER_FILE,
                                     loc->u.filename);
        }
        if (exists && !S_ISREG(st.st_mode)) {
            int rc = Open(status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            int inflated =
                ZQDecompressMemToFile(data, static_cast<unsigned int>(len), fileno(file));
            return Inflated(inflated, Close(), status);
        }
        return InflateBeside(data, len, exists ? &st : nullptr, status);
    }
    // Inflates into a new file in the caller's file's directory (private, as the output's open
    // would create it, or with the mode of the file it replaces) and renames it over the
    // caller's name once whole; on failure the new file goes and the caller's stays as it was.
    int InflateBeside(const unsigned char *data, size_t len, const struct stat *old,
                      ZQStatusList *status) {
        std::string name = std::string(loc->u.filename) + ".XXXXXX";
        int fd = mkostemp(&name[0], O_CLOEXEC);
        if (fd < 0)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SERVER_FILE,
                                     loc->u.filename);
        int inflated = old && fchmod(fd, old->st_mode & 07777) != 0
                           ? ZQ_ERROR_ZIP_FILE
                           : ZQDecompressMemToFile(data, static_cast<unsigned int>(len), fd);
        bool closed = close(fd) == 0;
        bool kept = inflated == 0 && closed && rename(name.c_str(), loc->u.filename) == 0;
        int why = errno;
        if (!kept) unlink(name.c_str());
        errno = why;
        return Inflated(inflated, kept, status);
    }
    // The status of an inflation into a file: the file refused the data, or the block did not
    // inflate.
    int Inflated(int inflated, bool written, ZQStatusList *status) {
        if (inflated == 0 && written) return 0;
        if (inflated == ZQ_ERROR_ZIP_FILE || inflated == 0)
            return FileError(status, ZQ_ERROR_FILE_WRITE);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DECOMPRESS_FAILED, "");
    }
    int Fail(int rc) {
        Discard();
        return rc;
    }
    // Nothing of a failed transfer reaches the caller's buffer; a file written as the data came
    // is closed, not removed.
    void Discard() {
        Close();
        block.Discard();
        if (loc && ToBuffer()) loc->u.buf = {0, nullptr};
    }
};

struct GetListSQLSteps : CallSteps<ZqGetListSQL12In, ZqGetListSQL12Out> {
    char *sqlCommand;
    unsigned int maxRetrieve;
    ZQValueListList *valueListList;
    unsigned int *numMatches;
    void ClearOutputs() {
        if (valueListList) valueListList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (sqlCommand == nullptr || *sqlCommand == '\0')
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_SQL_COMMAND, "");
        if (valueListList == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return 0;
    }
    void Record() { LogGetListSQL(sqlCommand, maxRetrieve, numMatches); }
    void Fill(ZqGetListSQL12In *arg) {
        arg->sqlCommand = sqlCommand;
        arg->maxRetrieve = maxRetrieve;
        arg->mask = numMatches ? 1 : 0;
    }
    // The rows into the caller's list whole, their values in the caller's layouts.
    int Move(ZqGetListSQL12Out *out, ZQControlStruct *, ZQStatusList *status) {
        ZqValueListList &rows = out->valueListList;
        bool ok = true;
        for (u_int i = 0; i < rows.ZqValueListList_len; ++i) {
            ZqValueList &row = rows.ZqValueListList_val[i];
            ok = zqapi::ValuesToCaller(row.ZqValueList_val, row.ZqValueList_len,
                                       sizeof(ZqValueStruct)) &&
                 ok;
        }
        static_assert(sizeof(ZQValueList) == sizeof(ZqValueList));
        valueListList->numItems = rows.ZqValueListList_len;
        valueListList->valueListList = reinterpret_cast<ZQValueList *>(rows.ZqValueListList_val);
        rows = {0, nullptr};
        if (numMatches) *numMatches = out->numMatches;
        if (!ok) {
            FreeZQValueListList(valueListList, FALSE);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
        return 0;
    }
    void Print() {
        ZQAPIPrintResZQValueListList(valueListList);
        if (numMatches) ZQAPIPrintResInt("Number of matches:", static_cast<int>(*numMatches));
    }
};

// The checks every support-file call makes: its type and the object's name.
int CheckSupportFile(ZQControlStruct *control, unsigned int fileType, const char *name,
                     ZQStatusList *status) {
    int rc = ValidateZQControlStruct(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (fileType > ZQ_SUPPORT_FILE_MAX_TYPE)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_SUPPORT_FILE_TYPE, "");
    return ValidateZQNameType(name, FALSE, status);
}

template <typename In>
void FillSupportFile(In *arg, unsigned int fileType, char *name, ZQInternalId id2,
                     ZQInternalId fileId) {
    arg->fileType = fileType;
    arg->name = name;
    arg->id2 = id2;
    arg->fileId = fileId;
}

// What names a support file, and the transfer's hold on the session.
struct SupportFile {
    unsigned int fileType;
    char *name;
    ZQInternalId id2, fileId;
    int Check(ZQControlStruct *control, ZQStatusList *status) const {
        return CheckSupportFile(control, fileType, name, status);
    }
    template <typename In>
    void FillFile(In *arg) const {
        FillSupportFile(arg, fileType, name, id2, fileId);
    }
};

// ZQGetSupportFile: the contents in chunks, each written to the caller's stream as it arrives.
// The fast queue's connection ends with the transfer.
struct GetSupportFileSteps : zqapi::TransferSteps<ZqGetSupportFile12In, ZqGetSupportFile12Out>,
                             SupportFile {
    static constexpr int kEndsQueue = ZQ_QUEUE_FAST;
    FILE *filePtr;
    ZQTimestamp *timestamp;
    size_t received = 0;
    ~GetSupportFileSteps() {
        if (session) session->chunkSemaphore = 0;
    }
    void ClearOutputs() {
        if (timestamp) *timestamp = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return SupportFile::Check(control, status);
    }
    void Record() { LogGetSupportFile(fileType, name, id2, fileId); }
    void Fill(ZqGetSupportFile12In *arg) {
        FillFile(arg);
        arg->mask = filePtr ? 1 : 0;
        session->chunkSemaphore = 1;
        session->chunkRpc = 0;
    }
    int Gather(ZqGetSupportFile12Out *out, bool, ZQStatusList *status) {
        ChunkBytes chunk(&out->outputBuf);
        if (timestamp) *timestamp = out->timestamp;
        if (chunk.data) received += chunk.len;
        if (filePtr && chunk.data && chunk.len > 0 && !Refused(&out->status) &&
            fwrite(chunk.data, chunk.len, 1, filePtr) != 1)
            return FileError(status, ZQ_ERROR_FILE_WRITE);
        return 0;
    }
    size_t Amount() const { return received; }
    // What the stream still buffers is written before the call reports success.
    int Finish(ZQStatusList *status) {
        if (filePtr && fflush(filePtr) != 0) return FileError(status, ZQ_ERROR_FILE_WRITE);
        return 0;
    }
    void Print() {
        if (timestamp) ZQAPIPrintResZQTimestamp("Timestamp:", *timestamp);
    }
};

// ZQSetSupportFile: the caller's whole stream in chunks of the session's chunk size, the last
// chunk marked done.
struct SetSupportFileSteps : zqapi::TransferSteps<ZqSetCreateSupportFile12In, ZqStatusOnly12Out>,
                             SupportFile {
    static constexpr bool kSends = true;
    FILE *filePtr;
    int64_t remaining = 0;
    size_t chunk = 0;
    char *buffer = nullptr;
    ~SetSupportFileSteps() { free(buffer); }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = SupportFile::Check(control, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (filePtr == nullptr || fseeko(filePtr, 0, SEEK_END) != 0)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_EMPTY, "");
        remaining = ftello(filePtr);
        rewind(filePtr);
        if (remaining <= 0)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_EMPTY, "");
        return 0;
    }
    void Record() { LogSetSupportFile(fileType, name, id2, fileId); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        chunk = zqapi::SentChunk(session->chunkResponseSize, 0);
        // No more than the stream holds, whatever the chunk size says.
        size_t room =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(chunk), remaining));
        buffer = static_cast<char *>(malloc(room + 1));
        if (buffer == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        return 0;
    }
    void Fill(ZqSetCreateSupportFile12In *arg) {
        FillFile(arg);
        arg->control.done = 0;
    }
    int NextChunk(ZqSetCreateSupportFile12In *arg, bool *last, ZQStatusList *status) {
        *last = remaining <= static_cast<int64_t>(chunk);
        size_t want = *last ? static_cast<size_t>(remaining) : chunk;
        size_t got = fread(buffer, 1, want, filePtr);
        if (got == 0) return FileError(status, ZQ_ERROR_FILE_READ);
        buffer[got] = '\0';
        remaining -= static_cast<int64_t>(got);
        // A stream that ends early ends the transfer with what it gave.
        if (got < want) *last = true;
        arg->importBuf = {static_cast<u_int>(got), buffer};
        arg->control.done = *last ? 1 : 0;
        return 0;
    }
};

struct DeleteSupportFileSteps : CallSteps<ZqDeleteSupportFile12In, ZqStatusOnly12Out>, SupportFile {
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return SupportFile::Check(control, status);
    }
    void Record() { LogDeleteSupportFile(fileType, name, id2, fileId); }
    void Fill(ZqDeleteSupportFile12In *arg) { FillFile(arg); }
};

struct GetListSupportFileSteps : CallSteps<ZqGetListSupportFile12In, ZqGetListId12Out> {
    static constexpr bool kRecorded = false;
    unsigned int fileType;
    char *name;
    ZQInternalId id2;
    ZQTimestamp changedSince;
    ZQInternalIdList *fileIdList;
    void ClearOutputs() {
        if (fileIdList) fileIdList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = CheckSupportFile(control, fileType, name, status);
        if (rc < ZQ_RETURN_ERROR && fileIdList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Fill(ZqGetListSupportFile12In *arg) {
        arg->fileType = fileType;
        arg->name = name;
        arg->id2 = id2;
        arg->changedSince = changedSince;
    }
    int Move(ZqGetListId12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(fileIdList, &out->idList);
        return 0;
    }
};

}  // namespace

extern "C" {

int ZQGetEntryBLOB(ZQControlStruct *control, char *schema, ZQEntryIdList *entryId, ZQInternalId id,
                   ZQLocStruct *loc, ZQStatusList *status) {
    GetEntryBLOBSteps steps;
    steps.schema = schema;
    steps.entryId = entryId;
    steps.id = id;
    steps.loc = loc;
    return zqapi::RunChunkedCall(kGetEntryBLOB, control, status, steps);
}

int ZQGetListSQL(ZQControlStruct *control, char *sqlCommand, unsigned int maxRetrieve,
                 ZQValueListList *valueListList, unsigned int *numMatches, ZQStatusList *status) {
    GetListSQLSteps steps;
    steps.sqlCommand = sqlCommand;
    steps.maxRetrieve = maxRetrieve;
    steps.valueListList = valueListList;
    steps.numMatches = numMatches;
    return zqapi::RunCall(kGetListSQL, control, status, steps);
}

int ZQGetSupportFile(ZQControlStruct *control, unsigned int fileType, char *name, ZQInternalId id2,
                     ZQInternalId fileId, FILE *filePtr, ZQTimestamp *timestamp,
                     ZQStatusList *status) {
    GetSupportFileSteps steps;
    steps.SupportFile::operator=({fileType, name, id2, fileId});
    steps.filePtr = filePtr;
    steps.timestamp = timestamp;
    return zqapi::RunChunkedCall(kGetSupportFile, control, status, steps);
}

int ZQSetSupportFile(ZQControlStruct *control, unsigned int fileType, char *name, ZQInternalId id2,
                     ZQInternalId fileId, FILE *filePtr, ZQStatusList *status) {
    SetSupportFileSteps steps;
    steps.SupportFile::operator=({fileType, name, id2, fileId});
    steps.filePtr = filePtr;
    return zqapi::RunChunkedCall(kSetSupportFile, control, status, steps);
}

int ZQCreateSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                        ZQInternalId id2, ZQInternalId fileId, FILE *filePtr,
                        ZQStatusList *status) {
    return ZQSetSupportFile(control, fileType, name, id2, fileId, filePtr, status);
}

int ZQDeleteSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                        ZQInternalId id2, ZQInternalId fileId, ZQStatusList *status) {
    DeleteSupportFileSteps steps;
    steps.SupportFile::operator=({fileType, name, id2, fileId});
    return zqapi::RunCall(kDeleteSupportFile, control, status, steps);
}

int ZQGetListSupportFile(ZQControlStruct *control, unsigned int fileType, char *name,
                         ZQInternalId id2, ZQTimestamp changedSince, ZQInternalIdList *fileIdList,
                         ZQStatusList *status) {
    GetListSupportFileSteps steps;
    steps.fileType = fileType;
    steps.name = name;
    steps.id2 = id2;
    steps.changedSince = changedSince;
    steps.fileIdList = fileIdList;
    return zqapi::RunCall(kGetListSupportFile, control, status, steps);
}

}  // extern "C"
