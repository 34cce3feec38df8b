// Bulk-entry transactions: ZQBeginBulkEntryTransaction opens the queue, the changing entry calls
// fill it, ZQEndBulkEntryTransaction sends it in one request (or throws it away) and hands back
// one result per queued call.
#include "api/bulk_entry.h"

#include <string.h>

#include <vector>

#include <zq/entry.h>

#include "api/call_frame.h"
#include "check/validate.h"
#include "recorder/recorder.h"
#include "text/xml_encoding.h"

namespace zqapi {
namespace {

constexpr unsigned int kSend = 1, kCancel = 2;
constexpr unsigned long kMaxQueuedRecord = 64ul << 20;

using Queue = std::vector<ZqBulkEntryArgStruct18>;

Queue *QueueOf(ZQSessionControlBlock *s) {
    return static_cast<Queue *>(s->bulkEntryCallArgs);
}

// A deep copy through the record's own routine: encoded into memory and decoded again.
bool CopyRecord(xdrproc_t proc, void *source, void *target) {
    unsigned long size = xdr_sizeof(proc, source);
    if (size == 0 || size > kMaxQueuedRecord) return false;
    std::vector<char> buffer(size);
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    bool ok = proc(&x, source, 0);
    xdr_destroy(&x);
    if (!ok) return false;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_DECODE);
    ok = proc(&x, target, 0);
    xdr_destroy(&x);
    if (!ok) xdr_free(proc, static_cast<char *>(target));
    return ok;
}

}  // namespace

bool QueueBulkCall(ZQSessionControlBlock *s, unsigned int entryCallType, xdrproc_t proc, void *arg,
                   ZQStatusList *status, int *rc) {
    if (!s->isBulkEntryTxnActive) return false;
    Queue *queue = QueueOf(s);
    ZqBulkEntryArgStruct18 item = {};
    item.entryCallType = entryCallType;
    if (queue == nullptr || !CopyRecord(proc, arg, &item.ZqBulkEntryArgStruct18_u)) {
        *rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        return true;
    }
    queue->push_back(item);
    s->numBulkEntryCalls = static_cast<unsigned int>(queue->size());
    *rc = ZqStatusListType(status);
    return true;
}

void CloseBulkTransaction(ZQSessionControlBlock *s) {
    if (Queue *queue = QueueOf(s)) {
        for (ZqBulkEntryArgStruct18 &item : *queue)
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqBulkEntryArgStruct18),
                     reinterpret_cast<char *>(&item));
        delete queue;
    }
    s->bulkEntryCallArgs = nullptr;
    s->isBulkEntryTxnActive = FALSE;
    s->numBulkEntryCalls = 0;
}

}  // namespace zqapi

namespace {

const zqapi::CallRow kBulkEntry = {"ZQEndBulkEntryTransaction", zqapi::StubOf(zqbulkentry_21),
                                   ZQ_QUEUE_LIST, zqapi::Wait::Long, ZQ_ERROR_TIMEOUT_CHANGE};

// A counted document of a reply as a new text in the client's encoding; false when memory runs
// out. No document is NULL.
template <typename Doc>
bool TakeDocument(Doc &from, int clientCodeSet, char **to) {
    return ZqXmlDocumentForClient(from.outputDoc_val, from.outputDoc_len, clientCodeSet, to) !=
           FALSE;
}

// One server result into the caller's record; false when memory runs out (what was moved stays
// in the caller's record, which the list's release frees).
bool MoveResult(ZQBulkEntryReturn *to, ZqBulkEntryReturn12 *from, int clientCodeSet) {
    memset(to, 0, sizeof *to);
    to->entryCallType = from->entryCallType;
    auto &u = from->ZqBulkEntryReturn12_u;
    switch (from->entryCallType) {
        case ZQ_BULK_ENTRY_CREATE:
        case ZQ_BULK_ENTRY_MERGE: {
            ZQEntryReturn &r = from->entryCallType == ZQ_BULK_ENTRY_CREATE ? to->u.createEntryReturn
                                                                           : to->u.mergeEntryReturn;
            memcpy(r.entryId, u.createEntryRet.entryId,
                   strnlen(u.createEntryRet.entryId, ZQ_MAX_ENTRYID_SIZE));
            zqpairs::Move(&r.status, &u.createEntryRet.status);
            return true;
        }
        case ZQ_BULK_ENTRY_SET:
            zqpairs::Move(&to->u.setEntryReturn, &u.setEntryRet.status);
            return true;
        case ZQ_BULK_ENTRY_DELETE:
            zqpairs::Move(&to->u.deleteEntryReturn, &u.deleteEntryRet.status);
            return true;
        case ZQ_BULK_ENTRY_XMLCREATE:
            zqpairs::Move(&to->u.xmlCreateEntryReturn.status, &u.xmlCreateEntryRet.status);
            return TakeDocument(u.xmlCreateEntryRet.outputDoc, clientCodeSet,
                                &to->u.xmlCreateEntryReturn.outputDoc);
        case ZQ_BULK_ENTRY_XMLSET:
            zqpairs::Move(&to->u.xmlSetEntryReturn.status, &u.xmlSetEntryRet.status);
            return TakeDocument(u.xmlSetEntryRet.outputDoc, clientCodeSet,
                                &to->u.xmlSetEntryReturn.outputDoc);
        case ZQ_BULK_ENTRY_XMLDELETE:
            zqpairs::Move(&to->u.xmlDeleteEntryReturn, &u.xmlDeleteEntryRet.status);
            return true;
        default:
            return true;
    }
}

struct EndBulkSteps : zqapi::CallSteps<ZqBulkEntry18In, ZqBulkEntry12Out> {
    unsigned int actionType;
    ZQBulkEntryReturnList *list;
    bool sending = false;
    void Record() { LogEndBulkEntryTransaction(actionType); }
    void Print() {
        if (list) ZQAPIPrintZQBulkEntryReturnList(list);
    }
    ~EndBulkSteps() {
        // Whatever the outcome of the request, the transaction ends with it.
        if (sending) zqapi::CloseBulkTransaction(session);
    }
    void ClearOutputs() {
        if (list) list->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    // After the command entry: a replay must see every end, the cancel and the refused ones too,
    // or its transaction stays open and queues all that follows.
    int CheckRecorded(ZQStatusList *status) {
        if (!session->isBulkEntryTxnActive)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BULK_NOT_OPEN, "");
        if (actionType != zqapi::kSend && actionType != zqapi::kCancel)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BULK_ACTION, "");
        if (actionType == zqapi::kCancel || session->numBulkEntryCalls == 0) {
            zqapi::CloseBulkTransaction(session);
            return zqapi::kNothingToDo;
        }
        sending = true;
        return 0;
    }
    void Fill(ZqBulkEntry18In *arg) {
        auto *queue =
            static_cast<std::vector<ZqBulkEntryArgStruct18> *>(session->bulkEntryCallArgs);
        arg->args.ZqBulkEntryArgList18_len = static_cast<u_int>(queue->size());
        arg->args.ZqBulkEntryArgList18_val = queue->data();
    }
    int Move(ZqBulkEntry12Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = MoveResults(out, status);
        // What stays behind in the result slot (all of it without a result list) is released here.
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqBulkEntryReturnList12),
                 reinterpret_cast<char *>(&out->results));
        memset(&out->results, 0, sizeof out->results);
        return rc;
    }
    int MoveResults(ZqBulkEntry12Out *out, ZQStatusList *status) {
        u_int n = out->results.ZqBulkEntryReturnList12_len;
        if (list == nullptr || n == 0) return 0;
        auto *items = static_cast<ZQBulkEntryReturn *>(calloc(n, sizeof(ZQBulkEntryReturn)));
        if (items == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        bool ok = true;
        for (u_int i = 0; i < n; ++i)
            ok = MoveResult(&items[i], &out->results.ZqBulkEntryReturnList12_val[i],
                            session->wire.clientCodeSet) &&
                 ok;
        if (!ok) {
            ZQBulkEntryReturnList built = {n, items};
            FreeZQBulkEntryReturnList(&built, FALSE);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
        list->numItems = n;
        list->entryReturnList = items;
        return 0;
    }
};

}  // namespace

extern "C" {

int ZQBeginBulkEntryTransaction(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    zqapi::Recording recording(control);
    recording.Command([] { LogBeginBulkEntryTransaction(); });
    if (s->isBulkEntryTxnActive)
        return recording.End(ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BULK_OPEN, ""),
                             status);
    auto *queue = new (std::nothrow) std::vector<ZqBulkEntryArgStruct18>;
    if (queue == nullptr)
        return recording.End(ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, ""),
                             status);
    s->bulkEntryCallArgs = queue;
    s->releaseBulkEntryCallArgs = zqapi::CloseBulkTransaction;
    s->isBulkEntryTxnActive = TRUE;
    s->numBulkEntryCalls = 0;
    return recording.End(0, status);
}

int ZQEndBulkEntryTransaction(ZQControlStruct *control, unsigned int actionType,
                              ZQBulkEntryReturnList *bulkEntryReturnList, ZQStatusList *status) {
    EndBulkSteps steps;
    steps.actionType = actionType;
    steps.list = bulkEntryReturnList;
    return zqapi::RunCall(kBulkEntry, control, status, steps);
}

}  // extern "C"
