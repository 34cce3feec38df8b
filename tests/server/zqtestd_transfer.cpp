// zqtestd's part for the calls that move raw data: attachments of stored entries (80), the rows of
// an SQL command (59), support files (68 to 72), export (34), import (35), undoing an import (124)
// and the export of a server file (45). Support files and imported texts are stored, so that what
// was written reads back; answers go out in chunks of the request's maxResponse, the rest kept
// under the reply's requestId; uploads are gathered under it until the chunk marked done.
#include <stdio.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "transport/compress.h"
#include "zqtestd_serve.h"

namespace zqtestd {

namespace {

constexpr ServerMessage kMsgNoSupportFile = {9820, "Support file does not exist on the server"};
constexpr ServerMessage kMsgNoAttachment = {9821, "The field holds no attachment"};
constexpr ServerMessage kMsgBadUpload = {9822, "The server is not receiving that upload"};

using Bytes = std::string;
using FileKey = std::tuple<unsigned, std::string, ZqInternalId, ZqInternalId>;

struct StoredFile {
    Bytes bytes;
    ZqTimestamp stored;
};

struct Upload {
    int proc;
    FileKey key;
    Bytes bytes;
};

std::map<FileKey, StoredFile> gFiles;
Bytes gImported;    // the text of the last import (what export answers with)
Bytes gUnImported;  // the text of the last undone import
std::map<int, std::vector<Bytes>> gAnswers;  // answers still being sent, by request id
std::map<int, Upload> gUploads;              // uploads still being received, by request id
int gNextTransfer = 1;

void Note(const std::string &line) {
    if (gServer.log == nullptr) return;
    fprintf(gServer.log, "%s\n", line.c_str());
    fflush(gServer.log);
}

std::string Text(const char *s) {
    return s ? s : "";
}

// Bytes split into pieces of at most step bytes (0: one piece); never no piece.
std::vector<Bytes> Pieces(const Bytes &all, u_int step) {
    std::vector<Bytes> pieces;
    size_t size = step > 0 ? step : all.size() + 1;
    for (size_t at = 0; at < all.size(); at += size) pieces.push_back(all.substr(at, size));
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

// The 8-byte header of a transfer that announces its length, with what the faults add to it.
Bytes Announced(bool compressed, const Bytes &data, const Call &call) {
    uint32_t length = static_cast<uint32_t>(static_cast<int64_t>(data.size()) + call.announceDelta);
    unsigned char h[8] = {0,
                          0,
                          0,
                          static_cast<unsigned char>(compressed ? 1 : 0),
                          static_cast<unsigned char>(length >> 24),
                          static_cast<unsigned char>(length >> 16),
                          static_cast<unsigned char>(length >> 8),
                          static_cast<unsigned char>(length)};
    return Bytes(reinterpret_cast<char *>(h), sizeof h) + data;
}

Bytes Compressed(const Bytes &plain) {
    unsigned char *packed = nullptr;
    unsigned int packedLen = 0;
    ZQCompressMemToMem(6, reinterpret_cast<const unsigned char *>(plain.data()),
                       static_cast<unsigned int>(plain.size()), &packed, &packedLen);
    Bytes out(reinterpret_cast<char *>(packed), packedLen);
    free(packed);
    return out;
}

// A received block: inflated when it is a compressed one, else the plain text without the NUL
// the client counts in.
Bytes Inflated(const Bytes &block) {
    unsigned char *plain = nullptr;
    unsigned int plainLen = 0;
    if (ZQDecompressMemToMem(reinterpret_cast<const unsigned char *>(block.data()),
                             static_cast<unsigned int>(block.size()), &plain, &plainLen) == 0 &&
        plain != nullptr) {
        Bytes out(reinterpret_cast<char *>(plain), plainLen);
        free(plain);
        return out;
    }
    Bytes out = block;
    if (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

void SetBytes(ZqGuardedBytes *b, const Bytes &bytes) {
    b->ZqGuardedBytes_len = static_cast<u_int>(bytes.size());
    b->ZqGuardedBytes_val = bytes.empty() ? nullptr : static_cast<char *>(malloc(bytes.size()));
    if (!bytes.empty()) memcpy(b->ZqGuardedBytes_val, bytes.data(), bytes.size());
}

// The next piece of the answer the request continues, or the first of a new one (make()).
template <typename Make>
Bytes NextPiece(const ZqControlStruct12 &in, ZqControlStruct12 *out, Make make) {
    std::vector<Bytes> pieces;
    auto it = gAnswers.find(in.requestId);
    if (in.requestId != 0 && it != gAnswers.end()) {
        pieces = std::move(it->second);
        gAnswers.erase(it);
    } else {
        pieces = make();
    }
    Bytes piece = std::move(pieces.front());
    pieces.erase(pieces.begin());
    out->done = pieces.empty();
    out->requestId = 0;
    if (!pieces.empty()) {
        out->requestId = gNextTransfer++;
        gAnswers[out->requestId] = std::move(pieces);
    }
    return piece;
}

// One chunk of an upload; the whole upload once its last chunk arrived (*whole), else nothing.
bool Receive(int proc, const ZqControlStruct12 &in, ZqControlStruct12 *out, const FileKey &key,
             const ZqGuardedBytes &chunk, Bytes *whole, std::vector<Message> *own) {
    Bytes bytes(chunk.ZqGuardedBytes_val ? chunk.ZqGuardedBytes_val : "", chunk.ZqGuardedBytes_len);
    Note("transfer chunk proc=" + std::to_string(proc) + " bytes=" + std::to_string(bytes.size()) +
         " done=" + std::to_string(in.done ? 1 : 0));
    Upload upload{proc, key, {}};
    if (in.requestId != 0) {
        auto it = gUploads.find(in.requestId);
        if (it == gUploads.end() || it->second.proc != proc || it->second.key != key) {
            own->push_back(Error(kMsgBadUpload, std::to_string(in.requestId)));
            out->requestId = 0;
            return false;
        }
        upload = std::move(it->second);
        gUploads.erase(it);
    }
    upload.bytes += bytes;
    out->requestId = 0;
    if (in.done) {
        *whole = std::move(upload.bytes);
        return true;
    }
    out->requestId = gNextTransfer++;
    gUploads[out->requestId] = std::move(upload);
    return false;
}

FileKey KeyOf(unsigned fileType, const char *name, ZqInternalId id2, ZqInternalId fileId) {
    return {fileType, Text(name), id2, fileId};
}

// ---- attachments -------------------------------------------------------------------------------

// The attachment as the entry stores it (compressed or plain, as the client sent it), with the
// header that says which.
bool ServeGetEntryBLOB(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetEntryBLOB12In *>(a);
    auto *out = static_cast<ZqStatusBuffer12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    Bytes piece = NextPiece(in->control, &out->control, [&]() -> std::vector<Bytes> {
        std::string id;
        for (u_int i = 0; i < in->entryId.ZqEntryIdList_len; ++i)
            id.append(in->entryId.ZqEntryIdList_val[i],
                      strnlen(in->entryId.ZqEntryIdList_val[i], sizeof(ZqEntryIdType)));
        auto form = gServer.entries.find(Text(in->schema));
        if (form == gServer.entries.end() || !form->second.count(id) ||
            !form->second[id].count(in->id)) {
            own.push_back(Error(kMsgNoAttachment, id));
            return {Bytes()};
        }
        ZqValueStruct v = {};
        std::vector<char> encoded = form->second[id][in->id];
        if (!Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), encoded, &v) ||
            v.dataType != 11 || v.ZqValueStruct_u.attachVal == nullptr) {
            xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                     reinterpret_cast<char *>(&v));
            own.push_back(Error(kMsgNoAttachment, id));
            return {Bytes()};
        }
        auto &buf = v.ZqValueStruct_u.attachVal->loc.buf.buffer;
        Bytes data(reinterpret_cast<char *>(buf.buffer_val), buf.buffer_len);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                 reinterpret_cast<char *>(&v));
        unsigned char *plain = nullptr;
        unsigned int plainLen = 0;
        bool compressed =
            ZQDecompressMemToMem(reinterpret_cast<const unsigned char *>(data.data()),
                                 static_cast<unsigned int>(data.size()), &plain, &plainLen) == 0 &&
            plain != nullptr;
        if (compressed && (call.plainBlob || call.falseCompressed)) {
            data.assign(reinterpret_cast<char *>(plain), plainLen);
            compressed = false;
        }
        if (call.falseCompressed) compressed = true;
        free(plain);
        return Pieces(Announced(compressed, data, call), in->control.maxResponse);
    });
    SetBytes(&out->outputBuf, piece);
    SetStatus(&out->status, own, call);
    return true;
}

// ---- SQL ---------------------------------------------------------------------------------------

// Three rows of a number and the command's text; at most maxRetrieve of them (0: all), the count
// of all three when mask asks for it.
bool ServeGetListSQL(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListSQL12In *>(a);
    auto *out = static_cast<ZqGetListSQL12Out *>(r);
    EchoControl(&in->control, &out->control);
    constexpr u_int kRows = 3;
    u_int rows = in->maxRetrieve > 0 && in->maxRetrieve < kRows ? in->maxRetrieve : kRows;
    out->valueListList.ZqValueListList_len = rows;
    out->valueListList.ZqValueListList_val =
        static_cast<ZqValueList *>(calloc(rows, sizeof(ZqValueList)));
    for (u_int i = 0; i < rows; ++i) {
        ZqValueList &row = out->valueListList.ZqValueListList_val[i];
        row.ZqValueList_len = 2;
        row.ZqValueList_val = static_cast<ZqValueStruct *>(calloc(2, sizeof(ZqValueStruct)));
        row.ZqValueList_val[0] = IntValue(static_cast<int>(i + 1));
        row.ZqValueList_val[1] =
            CharValue("row " + std::to_string(i + 1) + ": " + Text(in->sqlCommand));
    }
    out->numMatches = in->mask ? kRows : 0;
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- support files -----------------------------------------------------------------------------

bool ServeGetSupportFile(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetSupportFile12In *>(a);
    auto *out = static_cast<ZqGetSupportFile12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    auto found = gFiles.find(KeyOf(in->fileType, in->name, in->id2, in->fileId));
    if (found == gFiles.end()) {
        own.push_back(Error(kMsgNoSupportFile, Text(in->name)));
    } else {
        out->timestamp = found->second.stored;
        Bytes piece = NextPiece(in->control, &out->control, [&] {
            return Pieces(in->mask ? found->second.bytes : Bytes(), in->control.maxResponse);
        });
        SetBytes(&out->outputBuf, piece);
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeSetSupportFile(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetCreateSupportFile12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FileKey key = KeyOf(in->fileType, in->name, in->id2, in->fileId);
    Bytes whole;
    if (Receive(call.proc, in->control, &out->control, key, in->importBuf, &whole, &own))
        gFiles[key] = {whole, static_cast<ZqTimestamp>(time(nullptr))};
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeDeleteSupportFile(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteSupportFile12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (gFiles.erase(KeyOf(in->fileType, in->name, in->id2, in->fileId)) == 0)
        own.push_back(Error(kMsgNoSupportFile, Text(in->name)));
    SetStatus(&out->status, own, call);
    return true;
}

// The file ids of the object's files stored after changedSince, in id order.
bool ServeGetListSupportFile(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListSupportFile12In *>(a);
    auto *out = static_cast<ZqGetListId12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<ZqInternalId> ids;
    for (const auto &[key, file] : gFiles)
        if (std::get<0>(key) == in->fileType && std::get<1>(key) == Text(in->name) &&
            std::get<2>(key) == in->id2 && file.stored > in->changedSince)
            ids.push_back(std::get<3>(key));
    out->idList.ZqInternalIdList_len = static_cast<u_int>(ids.size());
    out->idList.ZqInternalIdList_val =
        ids.empty() ? nullptr
                    : static_cast<ZqInternalId *>(calloc(ids.size(), sizeof(ZqInternalId)));
    for (size_t i = 0; i < ids.size(); ++i) out->idList.ZqInternalIdList_val[i] = ids[i];
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- export and import -------------------------------------------------------------------------

// What an export answers with when nothing was imported: a definition text naming the items.
Bytes Fixture(const ZqStructItemList8 &items) {
    Bytes text = "# zqtestd definitions\n";
    for (u_int i = 0; i < items.ZqStructItemList8_len; ++i) {
        const ZqStructItemStruct8 &item = items.ZqStructItemList8_val[i];
        text += "begin " + std::to_string(item.type) +
                "\n   name : " + std::string(item.name, strnlen(item.name, sizeof item.name)) +
                "\nend\n";
    }
    return text;
}

// The last imported text (or the fixture), compressed, behind the header.
bool ServeExport(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqExport15In *>(a);
    auto *out = static_cast<ZqStatusBuffer12Out *>(r);
    EchoControl(&in->control, &out->control);
    Bytes piece = NextPiece(in->control, &out->control, [&] {
        Bytes text = gImported.empty() ? Fixture(in->structList) : gImported;
        Note("export items=" + std::to_string(in->structList.ZqStructItemList8_len) +
             " lock=" + std::to_string(in->lockInfo.lockType) +
             " key=" + std::string(in->lockInfo.lockKey, strnlen(in->lockInfo.lockKey, 31)) +
             " tag=" + Text(in->displayTag) + " vui=" + std::to_string(in->vuiType) +
             " option=" + std::to_string(in->exportOption));
        return Pieces(Announced(true, Compressed(text), call), in->control.maxResponse);
    });
    SetBytes(&out->outputBuf, piece);
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeImport(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqImport15In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    Bytes whole;
    if (Receive(call.proc, in->control, &out->control, {}, in->importBuf, &whole, &own)) {
        gImported = Inflated(whole);
        Note("import items=" + std::to_string(in->structList.ZqStructItemList8_len) + " option=" +
             std::to_string(in->importOption) + " label=" + Text(in->objectModificationLogLabel) +
             " length=" + std::to_string(gImported.size()));
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeUnImport(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqUnImport12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    Bytes whole;
    if (Receive(call.proc, in->control, &out->control, {}, in->unImportBuf, &whole, &own)) {
        gUnImported = Inflated(whole);
        Note("unimport option=" + std::to_string(in->unImportOption) + " text=" + gUnImported);
    }
    SetStatus(&out->status, own, call);
    return true;
}

// A server file's text: its name on lines of their own, in plain chunks.
bool ServeExportFile(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqExportFile12In *>(a);
    auto *out = static_cast<ZqStatusBuffer12Out *>(r);
    EchoControl(&in->control, &out->control);
    Bytes piece = NextPiece(in->control, &out->control, [&] {
        Bytes text;
        for (int i = 0; i < 500; ++i)
            text += "line " + std::to_string(i) + " of " + Text(in->filename) + "\n";
        return Pieces(text, in->control.maxResponse);
    });
    SetBytes(&out->outputBuf, piece);
    SetStatus(&out->status, {}, call);
    return true;
}

const Procedure kTransferProcedures[] = {
    {ZQ_PROC(80, 12, 21, false, ZqGetEntryBLOB12In, ZqStatusBuffer12Out), ServeGetEntryBLOB, kC12},
    {ZQ_PROC(59, 12, 21, false, ZqGetListSQL12In, ZqGetListSQL12Out), ServeGetListSQL, kC12},
    {ZQ_PROC(68, 12, 21, false, ZqGetSupportFile12In, ZqGetSupportFile12Out), ServeGetSupportFile,
     kC12},
    {ZQ_PROC(69, 12, 21, false, ZqSetCreateSupportFile12In, ZqStatusOnly12Out), ServeSetSupportFile,
     kC12},
    {ZQ_PROC(70, 12, 21, false, ZqSetCreateSupportFile12In, ZqStatusOnly12Out), ServeSetSupportFile,
     kC12},
    {ZQ_PROC(71, 12, 21, false, ZqDeleteSupportFile12In, ZqStatusOnly12Out), ServeDeleteSupportFile,
     kC12},
    {ZQ_PROC(72, 12, 21, false, ZqGetListSupportFile12In, ZqGetListId12Out),
     ServeGetListSupportFile, kC12},
    {ZQ_PROC(34, 15, 21, false, ZqExport15In, ZqStatusBuffer12Out), ServeExport, kC12},
    {ZQ_PROC(35, 15, 21, false, ZqImport15In, ZqStatusOnly12Out), ServeImport, kC12},
    {ZQ_PROC(124, 12, 21, false, ZqUnImport12In, ZqStatusOnly12Out), ServeUnImport, kC12},
    {ZQ_PROC(45, 12, 21, false, ZqExportFile12In, ZqStatusBuffer12Out), ServeExportFile, kC12},
};

}  // namespace

ZQTESTD_SERVES(kTransferProcedures);

}  // namespace zqtestd
