// The server-information calls: ZQGetServerInfo (exported) on its worker ZQGetServerInfo1,
// which the session's first contact also uses without the session mutex, and the encryption
// information the key exchange starts from. Relies on the request core for the load and the call.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>
#include <zq/server_info.h>

#include "api/call_frame.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "core/request.h"
#include "recorder/recorded_call.h"
#include "status/status.h"
#include "stubs/stub_call.h"
#include "transport/provider_switch.h"

// The caller's server-information records and the wire's share one layout (the schema's layout
// pairs): the reply's list is handed to the caller as it was decoded.

namespace {

constexpr unsigned int kPolicy = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_SECURITY_POLICY,
                       kPublicKey = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_KEY,
                       kDataAlg = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_DATA_ALGORITHM,
                       kPublicKeyAlg = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_ALGORITHM;

ZQBoolean Call(bool lock, ZQControlStruct *control, ZqStubProc stub, ZqControlStruct12 *ctl,
               void *arg, void **out, ZQStatusList *status, int apiType = ZQ_API_CALL) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    ZqStubProc proc = stub;
    if (proc == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return FALSE;
    }
    return (lock ? ZQRPCCallServer : ZQRPCCallServer1)(
        control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal, ZQ_ERROR_TIMEOUT_READ, ZQ_QUEUE_FAST,
        apiType, ctl, arg, out, status);
}

// A number the server sends in one of the value arms that hold one; false for any other arm,
// whose bytes are no number.
bool NumberOf(const ZqValueStruct &v, long *out) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            *out = v.ZqValueStruct_u.intVal;
            return true;
        case ZQ_DATA_TYPE_ENUM:
            *out = static_cast<long>(v.ZqValueStruct_u.enumVal);
            return true;
        case 40:  // unsigned integer
            *out = static_cast<long>(v.ZqValueStruct_u.ulongVal);
            return true;
        default:
            return false;
    }
}

// A server without the procedure: one that does not know it, or one too old for the version.
bool LacksTheProcedure(enum clnt_stat why) {
    return why == RPC_PROCUNAVAIL || why == RPC_PROGVERSMISMATCH;
}

// The key of option 129 copied into the caller's record, whose algorithm comes with option 168
// alone; false when memory ran out.
bool TakeKey(const ZqValueStruct &value, ZQPublicKey *key) {
    free(key->key);
    key->key = nullptr;
    key->keyBufferLen = 0;
    key->encAlgorithm = 0;
    const ZqByteList *bytes =
        value.dataType == ZQ_DATA_TYPE_BYTES ? value.ZqValueStruct_u.byteListVal : nullptr;
    if (bytes == nullptr || bytes->bytes.bytes_len == 0) return true;
    key->key = static_cast<unsigned char *>(malloc(bytes->bytes.bytes_len));
    if (key->key == nullptr) return false;
    memcpy(key->key, bytes->bytes.bytes_val, bytes->bytes.bytes_len);
    key->keyBufferLen = bytes->bytes.bytes_len;
    return true;
}

}  // namespace

extern "C" {

int ZQGetServerInfo1(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                     ZQServerInfoList *serverInfo, ZQBoolean passCtrlPropList,
                     ZQBoolean lockSession, ZQStatusList *status) {
    if (serverInfo) serverInfo->numItems = 0;
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (requestList == nullptr || serverInfo == nullptr ||
        (requestList->numItems > 0 && requestList->requestList == nullptr))
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");

    ZqRecordedCall recorded(control);
    recorded.Command([&] { LogGetServerInfo(requestList); });
    ZqGetServerInfo12In arg = {};
    int rc = ZQLoadRPCControlStruct1(control, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, lockSession,
                                     status);
    if (rc >= ZQ_RETURN_ERROR) return recorded.End(rc, status);
    arg.requestList.ZqServerInfoRequestList_len = requestList->numItems;
    arg.requestList.ZqServerInfoRequestList_val = requestList->requestList;
    void *result = nullptr;
    if (!Call(lockSession, control, ZqGetCoreStubs()->getServerInfo,
              passCtrlPropList ? &arg.control : nullptr, &arg, &result, status))
        return recorded.End(ZQ_RETURN_ERROR, status);
    auto *out = static_cast<ZqGetServerInfo12Out *>(result);
    control->cacheId = out->control.cacheId;
    control->operationTime = out->control.operationTime;
    ZqServerInfoList &items = out->serverInfoList;
    bool moved = zqapi::ServerInfoToCaller(&items);
    memcpy(serverInfo, &items, sizeof *serverInfo);
    items.ZqServerInfoList_len = 0;
    items.ZqServerInfoList_val = nullptr;
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), status, status);
    if (!moved) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    ZQRPCSaveControlStruct(control, ZQ_QUEUE_FAST);
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResZQServerInfoList(serverInfo); });
}

int ZQGetServerInfo(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                    ZQServerInfoList *serverInfo, ZQStatusList *status) {
    // A caller's request is checked before anything is sent; the session's own first contact
    // (ZQGetServerInfo1) asks only for options it knows.
    static const zqapi::CallRow row = {
        "ZQGetServerInfo",     nullptr,
        ZQ_QUEUE_FAST,         zqapi::Wait::Normal,
        ZQ_ERROR_TIMEOUT_READ, [] { return ZqGetCoreStubs()->getServerInfo; }};
    struct Steps : zqapi::CallSteps<ZqGetServerInfo12In, ZqGetServerInfo12Out> {
        ZQServerInfoRequestList *requestList;
        ZQServerInfoList *serverInfo;
        void ClearOutputs() {
            if (serverInfo) serverInfo->numItems = 0;
        }
        int Check(ZQControlStruct *control, ZQStatusList *status) {
            int rc = ValidateZQControlStruct(control, status);
            if (rc < ZQ_RETURN_ERROR) rc = ValidateZQServerInfoRequestList(requestList, status);
            if (rc < ZQ_RETURN_ERROR && serverInfo == nullptr)
                rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
            return rc;
        }
        void Record() { LogGetServerInfo(requestList); }
        void Fill(ZqGetServerInfo12In *arg) { arg->requestList = zqpairs::Lend(requestList); }
        void Print() { ZQAPIPrintResZQServerInfoList(serverInfo); }
        int Move(ZqGetServerInfo12Out *out, ZQControlStruct *, ZQStatusList *status) {
            bool moved = zqapi::ServerInfoToCaller(&out->serverInfoList);
            zqpairs::Move(serverInfo, &out->serverInfoList);
            return moved ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
    } steps;
    steps.requestList = requestList;
    steps.serverInfo = serverInfo;
    return zqapi::RunCall(row, control, status, steps);
}

int ZQGetEncryptInfo(ZQControlStruct *nullControl, int *encryptPolicy, ZQPublicKey *svrPublicKey,
                     int *dataEncryptAlg, ZQBoolean lockSession, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *s = ZqSessionOfControl(nullControl, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (encryptPolicy == nullptr || svrPublicKey == nullptr || dataEncryptAlg == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");

    u_int options[] = {kPolicy, kPublicKey, kDataAlg, kPublicKeyAlg};
    ZqGetServerInfo12In arg = {};
    arg.control.operationTime = OSNow(nullptr);
    arg.control.done = TRUE;
    arg.requestList.ZqServerInfoRequestList_len = 4;
    arg.requestList.ZqServerInfoRequestList_val = options;
    ZQStatusList local = {0, nullptr};
    void *result = nullptr;
    // The key bytes cross as they are, never converted between code sets.
    ZQBoolean savedSkip = s->wire.skipSvrClntBytesConversion;
    s->wire.skipSvrClntBytesConversion = TRUE;
    ZqForgetLastCallFailure();
    // An internal call: a refusal never starts a key exchange of its own.
    ZQBoolean ok = Call(lockSession, nullControl, ZqGetCoreStubs()->getEncryptInfo, nullptr, &arg,
                        &result, &local, ZQ_API_INTERNAL);
    s->wire.skipSvrClntBytesConversion = savedSkip;
    if (!ok && LacksTheProcedure(ZqLastCallFailure())) {
        // A server from before encryption. Any other failure (no answer that decodes, a dropped
        // connection) fails the call that needed the answer: it never turns encryption off.
        *encryptPolicy = ZQ_POLICY_DISABLED;
        FreeZQStatusList(&local, FALSE);
        return 0;
    }
    auto *out = static_cast<ZqGetServerInfo12Out *>(result);
    if (out) MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), &local, &local);
    MergeZQStatusLists(&local, status, status);
    if (!ok || ZqStatusListType(status) >= ZQ_RETURN_ERROR) {
        if (out)
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12Out),
                     static_cast<char *>(result));
        return ok ? ZqStatusListType(status) : ZQ_RETURN_ERROR;
    }
    // Each item by its option number, in whatever order the server lists them; a setting that
    // is not a number fails the exchange rather than be read through another value arm.
    int rc = 0;
    const ZqServerInfoList &list = out->serverInfoList;
    for (u_int i = 0; i < list.ZqServerInfoList_len && rc == 0; ++i)
        if (list.ZqServerInfoList_val[i].operation == kPublicKey &&
            !TakeKey(list.ZqServerInfoList_val[i].value, svrPublicKey))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    for (u_int i = 0; i < list.ZqServerInfoList_len && rc == 0; ++i) {
        const ZqServerInfoStruct &item = list.ZqServerInfoList_val[i];
        long number = 0;
        if (item.operation != kPolicy && item.operation != kDataAlg &&
            item.operation != kPublicKeyAlg)
            continue;
        if (!NumberOf(item.value, &number)) {
            rc = ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_RPC_FAILED,
                                    "option %u: data type %u", item.operation, item.value.dataType);
            continue;
        }
        if (item.operation == kPolicy)
            *encryptPolicy = static_cast<int>(number);
        else if (item.operation == kDataAlg)
            *dataEncryptAlg = static_cast<int>(number);
        else
            svrPublicKey->encAlgorithm = static_cast<int32_t>(number);
    }
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12Out), static_cast<char *>(result));
    if (rc != 0) return rc;
    DYN_InitializeSecurity(0, *dataEncryptAlg, 0, svrPublicKey->encAlgorithm, 0, *encryptPolicy);
    return 0;
}

}  // extern "C"
