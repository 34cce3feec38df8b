// Client-managed transactions: the handle of the database transaction in force on a server is
// kept in the session's identity record of that server and travels with every call to it in
// the control property list. Begin and End ask the server; Set and Remove act locally.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "core/request.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

// Starts, ends, adopts and forgets a server-side transaction for the client. The four ZQ calls
// reset the status list, resolve the session and validate the control block before they touch the
// server's identity record. Begin obtains a handle by RPC, stores a copy in the record and hands
// the caller another; End sends the operation and then empties the record. An empty string there
// means no transaction is in force, and Begin refuses to start a second one over a stored handle.
constexpr unsigned int kFirstTransactionVersion = 18;

// On refusal the error is already in the status list, so a caller only has to return. The
// comparison is inclusive: protocol version 17 is refused, 18 accepted.
bool ServerTooOld(ZQControlStruct *control, ZQStatusList *status) {
    ZQBoolean connection = FALSE;
    if (GetServerProtocolVersion(control, ZQ_API_CALL, &connection) >= kFirstTransactionVersion)
        return false;
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED, "");
    return true;
}

}  // namespace

extern "C" {

// Copies the text, so the caller keeps ownership of its string. A null handle, or a server without
// a record, changes nothing and still gives 0; only a missing session counts as failure.
int SaveTransactionHandleInControl(char **transactionHandle, ZQControlStruct *control,
                                   ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    if (id && transactionHandle && *transactionHandle) {
        mbstrncpy(id->transactionHandle, *transactionHandle, ZQ_TRANSACTION_HANDLE_SIZE);
        // Written at index ZQ_TRANSACTION_HANDLE_SIZE, so the array must hold one byte more than
        // that constant.
        id->transactionHandle[ZQ_TRANSACTION_HANDLE_SIZE] = '\0';
    }
    return 0;
}

// Clearing the first byte is enough because Begin tests only that byte; repeating it on an empty
// record is harmless.
int RemoveTransactionHandleFromControl(ZQControlStruct *control, ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    if (id) id->transactionHandle[0] = '\0';
    return 0;
}

// Once the null check has passed, *transactionHandle is either null or a malloc'd string that the
// caller owns. The return value is the type of the merged status list, so it can carry a warning
// together with a handle.
int ZQBeginClientManagedTransaction(ZQControlStruct *control, char **transactionHandle,
                                    ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (transactionHandle == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
    *transactionHandle = nullptr;
    int rc = ZqCoreValidateControl(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (ServerTooOld(control, status)) return ZQ_RETURN_ERROR;
    // Tested before the RPC, so a refused Begin opens nothing on the server.
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    if (id && id->transactionHandle[0] != '\0')
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_TRANSACTION_IN_FORCE, "");

    ZqControlOnly14In arg = {};
    rc = ZQLoadRPCControlStruct(control, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, status);
    if (rc > ZQ_RETURN_WARNING) return rc;
    void *result = nullptr;
    ZqStubProc proc = ZqGetCoreStubs()->beginTransaction;
    if (!ZQRPCCallServer(control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal,
                         ZQ_ERROR_TIMEOUT_READ, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, &arg,
                         &result, status))
        return ZQ_RETURN_ERROR;
    auto *out = static_cast<ZqBeginTransaction18Out *>(result);
    control->cacheId = out->control.cacheId;
    control->operationTime = out->control.operationTime;
    ZQRPCSaveControlStruct(control, ZQ_QUEUE_FAST);
    // Merged before the handle is examined, so the server's own messages are kept even when the
    // missing handle ends the call.
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), status, status);

    // A reply without a handle leaves no transaction in force: that is an error, not success.
    u_int len = out->dbTransactionHandle.dbTransactionHandle_len;
    if (len == 0 || out->dbTransactionHandle.dbTransactionHandle_val == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_TRANSACTION_HANDLE, "");
    // The reply gives a counted string, not a terminated one: a length of 5 needs 6 bytes, with
    // the terminator at handle[5].
    char *handle = static_cast<char *>(malloc(static_cast<size_t>(len) + 1));
    if (handle == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_TRANSACTION_HANDLE, "");
    memcpy(handle, out->dbTransactionHandle.dbTransactionHandle_val, len);
    handle[len] = '\0';
    free(out->dbTransactionHandle.dbTransactionHandle_val);
    // Pointer and length are cleared with the free, so nothing that looks at the reply later finds
    // a dangling pointer.
    out->dbTransactionHandle.dbTransactionHandle_val = nullptr;
    out->dbTransactionHandle.dbTransactionHandle_len = 0;
    if (SaveTransactionHandleInControl(&handle, control, status) != 0) {
        free(handle);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_TRANSACTION_HANDLE, "");
    }
    *transactionHandle = handle;
    return ZqStatusListType(status);
}

int ZQEndClientManagedTransaction(ZQControlStruct *control, int transactionOptions,
                                  ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    int rc = ZqCoreValidateControl(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (ServerTooOld(control, status)) return ZQ_RETURN_ERROR;
    ZqEndTransaction14In arg = {};
    rc = ZQLoadRPCControlStruct(control, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    arg.transactionOperation = static_cast<u_int>(transactionOptions);
    void *result = nullptr;
    ZqStubProc proc = ZqGetCoreStubs()->endTransaction;
    if (!ZQRPCCallServer(control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal,
                         ZQ_ERROR_TIMEOUT_READ, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, &arg,
                         &result, status))
        return ZQ_RETURN_ERROR;
    auto *out = static_cast<ZqStatusOnly12Out *>(result);
    control->cacheId = out->control.cacheId;
    control->operationTime = out->control.operationTime;
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), status, status);
    // Reached whatever status the server put in its reply; an RPC that failed has returned above
    // and leaves the handle in force.
    RemoveTransactionHandleFromControl(control, status);
    return ZqStatusListType(status);
}

// Makes a handle the caller already has current for this server. It replaces a stored one without
// the in-force test that Begin makes.
int ZQSetClientManagedTransaction(ZQControlStruct *control, const char *transactionHandle,
                                  ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (ServerTooOld(control, status)) return ZQ_RETURN_ERROR;
    int rc = ZqCoreValidateControl(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    // The cast only satisfies the parameter type: the save function reads the text and never
    // writes through the pointer.
    char *handle = const_cast<char *>(transactionHandle);
    SaveTransactionHandleInControl(&handle, control, status);
    return ZqStatusListType(status);
}

int ZQRemoveClientManagedTransaction(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    int rc = ZqCoreValidateControl(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    RemoveTransactionHandleFromControl(control, status);
    return ZqStatusListType(status);
}

}  // extern "C"
