// The server facts of a session's first contact with a server: its ids, language and code set,
// localisation, alert form, product version, request-size limit, debug queues and attachment
// limit, asked once per server with the server-information procedure and kept in the identity
// record. The answer is read as the wire decoded it (these options are texts and numbers only).
// A server that lists the session's program among its "DEBUG QUEUES" raises all three time-outs
// to a day.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <iterator>

#include <zq/release.h>

#include <zq/messages.h>
#include <zq/server_info.h>

#include "core/request.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr unsigned int kOptions[] = {
    ZQ_SERVER_INFO_ZQ_SYSTEM_SERVER_ID,       ZQ_SERVER_INFO_UNIQUE_SERVER_IDENTIFIER,
    ZQ_SERVER_INFO_SERVER_LANGUAGE,           ZQ_SERVER_INFO_LOCALIZED_SERVER,
    ZQ_SERVER_INFO_ALERT_EVENTS_SCHEMA,       ZQ_SERVER_INFO_VERSION,
    ZQ_SERVER_INFO_RPC_CLIENT_XDR_SIZE_LIMIT, ZQ_SERVER_INFO_DEBUG_QUEUES,
    ZQ_SERVER_INFO_ZQ_MAXIMUM_ATTACHMENT_SIZE};
constexpr unsigned int kShorterLists[] = {9, 7, 4, 3};
constexpr int kDebugTimeout = 86400;
// The control record's property list travels to servers of a later product version.
constexpr unsigned int kLastProductWithoutPropList = 6;

const char *TextOf(const ZqValueStruct &v) {
    return v.dataType == ZQ_DATA_TYPE_CHAR ? v.ZqValueStruct_u.charVal : nullptr;
}

void CopyText(char *dst, size_t size, const ZqValueStruct &v) {
    if (TextOf(v) == nullptr) return;
    mbstrncpy(dst, TextOf(v), size - 1);
    dst[size - 1] = '\0';
}

long Number(const ZqValueStruct &v) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            return v.ZqValueStruct_u.intVal;
        case ZQ_DATA_TYPE_KEYWORD:
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
        case ZQ_DATA_TYPE_ULONG:
            // One unsigned word in every one of these arms.
            return static_cast<long>(v.ZqValueStruct_u.ulongVal);
        case ZQ_DATA_TYPE_CHAR:
            return TextOf(v) ? strtol(TextOf(v), nullptr, 10) : 0;
        default:
            return 0;
    }
}

bool OnDebugQueues(const ZQSessionControlBlock *s, const char *list) {
    unsigned int program = s->rpcSocketNumber ? s->rpcSocketNumber : ZQ_PROGRAM_FAST;
    char copy[1024];
    snprintf(copy, sizeof copy, "%s", list);
    char *save = nullptr;
    for (char *t = strtok_r(copy, ";", &save); t; t = strtok_r(nullptr, ";", &save))
        if (strtoul(t, nullptr, 10) == program) return true;
    return false;
}

void Apply(ZQSessionControlBlock *s, ZQServerIdStruct *r, const ZqServerInfoStruct &item) {
    const ZqValueStruct &v = item.value;
    switch (item.operation) {
        case ZQ_SERVER_INFO_ZQ_SYSTEM_SERVER_ID:
            CopyText(r->serverId, sizeof r->serverId, v);
            break;
        case ZQ_SERVER_INFO_UNIQUE_SERVER_IDENTIFIER:
            CopyText(r->serverIdent, sizeof r->serverIdent, v);
            break;
        case ZQ_SERVER_INFO_SERVER_LANGUAGE:
            CopyText(r->language, sizeof r->language, v);
            break;
        case ZQ_SERVER_INFO_LOCALIZED_SERVER:
            r->localizedServerFlag = static_cast<int>(Number(v));
            break;
        case ZQ_SERVER_INFO_ALERT_EVENTS_SCHEMA:
            CopyText(r->alertEventsForm, sizeof r->alertEventsForm, v);
            break;
        case ZQ_SERVER_INFO_VERSION:
            if (TextOf(v)) RecordServerProductVersion(TextOf(v), r);
            r->useControlStructPropList = r->serverMajorVersion > kLastProductWithoutPropList;
            break;
        case ZQ_SERVER_INFO_RPC_CLIENT_XDR_SIZE_LIMIT:
            r->rpcClientXDRSizeLimit = static_cast<uint32_t>(Number(v));
            break;
        case ZQ_SERVER_INFO_DEBUG_QUEUES:
            if (TextOf(v) && OnDebugQueues(s, TextOf(v)))
                s->timeoutNormal = s->timeoutLong = s->timeoutXLong = kDebugTimeout;
            break;
        case ZQ_SERVER_INFO_ZQ_MAXIMUM_ATTACHMENT_SIZE:
            r->zqMaxAttachSize = static_cast<unsigned int>(Number(v));
            break;
        default:
            break;
    }
}

// One request of the facts: the control record loaded for the fast queue (the contact in progress
// finds its own connection there) and sent without its property list, the options as they
// stand. The worst message type; *result holds the answer, whose status list has joined local.
int AskFacts(ZQControlStruct *control, unsigned int count, unsigned int *options,
             ZQBoolean lockSession, void **result, ZQStatusList *local) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    ZqGetServerInfo12In arg = {};
    int rc = ZQLoadRPCControlStruct1(control, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, lockSession,
                                     local);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    arg.requestList.ZqServerInfoRequestList_len = count;
    arg.requestList.ZqServerInfoRequestList_val = options;
    ZqStubProc proc = ZqGetCoreStubs()->getServerInfo;
    if (proc == nullptr)
        return ZQAddErrorMessage(local, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
    auto call = lockSession ? ZQRPCCallServer : ZQRPCCallServer1;
    if (!call(control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal, ZQ_ERROR_TIMEOUT_READ,
              ZQ_QUEUE_FAST, ZQ_API_CALL, nullptr, &arg, result, local))
        return ZQ_RETURN_ERROR;
    auto *out = static_cast<ZqGetServerInfo12Out *>(*result);
    control->cacheId = out->control.cacheId;
    control->operationTime = out->control.operationTime;
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), local, local);
    ZQRPCSaveControlStruct(control, ZQ_QUEUE_FAST);
    return ZqStatusListType(local);
}

void ReleaseFacts(ZqGetServerInfo12Out *out) {
    if (out)
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12Out),
                 reinterpret_cast<char *>(out));
}

bool UnknownOption(const ZQStatusList &list) {
    for (unsigned int i = 0; i < list.numItems; ++i)
        if (list.statusList[i].messageNum == ZQ_ERROR_UNKNOWN_SERVER_OPTION) return true;
    return false;
}

}  // namespace

extern "C" {

void RecordServerProductVersion(const char *version, ZQServerIdStruct *record) {
    if (record == nullptr) return;
    record->serverMajorVersion = record->serverMinorVersion = 0;
    record->serverMaintVersion = record->serverPatchVersion = 0;
    if (version == nullptr) return;
    unsigned int major = 0, minor = 0, maint = 0, patch = 0;
    int n = sscanf(version, "%u.%u.%u", &major, &minor, &maint);
    if (n < 2 || major < 1 || major > 99 || minor > 99 || maint > 99) return;
    const char *p = strstr(version, "patch");
    if (p == nullptr) p = strstr(version, "Patch");
    if (p) sscanf(p + 5, "%u", &patch);
    record->serverMajorVersion = major;
    record->serverMinorVersion = minor;
    record->serverMaintVersion = n >= 3 ? maint : 0;
    record->serverPatchVersion = patch;
}

int GetInitServerInfo(ZQControlStruct *control, ZQServerIdStruct *record, ZQBoolean,
                      ZQBoolean lockSession, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || record == nullptr) return ZQ_RETURN_FATAL;
    // Defaults that stay when the server cannot tell.
    strcpy(record->language, "en_US.ascii");
    record->encrypt = 1;
    unsigned int options[std::size(kOptions)];
    memcpy(options, kOptions, sizeof options);
    int worst = 0;
    for (unsigned int count : kShorterLists) {
        ZQStatusList local = {0, nullptr};
        void *result = nullptr;
        worst = AskFacts(control, count, options, lockSession, &result, &local);
        auto *out = static_cast<ZqGetServerInfo12Out *>(result);
        bool retry = UnknownOption(local) && count > kShorterLists[std::size(kShorterLists) - 1];
        if (worst < ZQ_RETURN_ERROR || !retry) {
            const ZqServerInfoList *items = out ? &out->serverInfoList : nullptr;
            for (unsigned int i = 0; items && i < items->ZqServerInfoList_len; ++i)
                Apply(s, record, items->ZqServerInfoList_val[i]);
            ReleaseFacts(out);
            MergeZQStatusLists(&local, status, status);
            return ZqStatusListType(status) > worst ? ZqStatusListType(status) : worst;
        }
        ReleaseFacts(out);
        FreeZQStatusList(&local, FALSE);
    }
    return worst;
}

}  // extern "C"
