// The initial server-information request of a session's first contact with a server: its ids,
// language and code set, localisation, alert form, product version, request-size limit, debug
// queues and attachment limit, asked once per server and kept in the identity record. A server
// that lists the session's program among its "DEBUG QUEUES" raises all three time-outs to a day.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/release.h>

#include "core/request.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr unsigned int kOptions[] = {23, 41, 55, 140, 139, 4, 246, 305, 333};
constexpr unsigned int kShorterLists[] = {9, 7, 4, 3};
constexpr int kDebugTimeout = 86400;

void CopyText(char *dst, size_t size, const ZQValueStruct &v) {
    if (v.dataType != ZQ_DATA_TYPE_CHAR || v.u.charVal == nullptr) return;
    mbstrncpy(dst, v.u.charVal, size - 1);
    dst[size - 1] = '\0';
}

long Number(const ZQValueStruct &v) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            return v.u.intVal;
        case ZQ_DATA_TYPE_KEYWORD:
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
        case ZQ_DATA_TYPE_ULONG:
            return static_cast<long>(v.u.ulongVal);
        case ZQ_DATA_TYPE_CHAR:
            return v.u.charVal ? strtol(v.u.charVal, nullptr, 10) : 0;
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

void Apply(ZQSessionControlBlock *s, ZQServerIdStruct *r, const ZQServerInfoStruct &item) {
    const ZQValueStruct &v = item.value;
    switch (item.operation) {
        case 23:
            CopyText(r->serverId, sizeof r->serverId, v);
            break;
        case 41:
            CopyText(r->serverIdent, sizeof r->serverIdent, v);
            break;
        case 55:
            CopyText(r->language, sizeof r->language, v);
            break;
        case 140:
            r->localizedServerFlag = static_cast<int>(Number(v));
            break;
        case 139:
            CopyText(r->alertEventsForm, sizeof r->alertEventsForm, v);
            break;
        case 4:
            if (v.dataType == ZQ_DATA_TYPE_CHAR && v.u.charVal)
                RecordServerProductVersion(v.u.charVal, r);
            r->useControlStructPropList = r->serverMajorVersion > 6;
            break;
        case 246:
            r->rpcClientXDRSizeLimit = static_cast<uint32_t>(Number(v));
            break;
        case 305:
            if (v.dataType == ZQ_DATA_TYPE_CHAR && v.u.charVal && OnDebugQueues(s, v.u.charVal))
                s->timeoutNormal = s->timeoutLong = s->timeoutXLong = kDebugTimeout;
            break;
        case 333:
            r->zqMaxAttachSize = static_cast<unsigned int>(Number(v));
            break;
        default:
            break;
    }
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
    unsigned int options[9];
    memcpy(options, kOptions, sizeof options);
    int worst = 0;
    for (unsigned int count : kShorterLists) {
        ZQServerInfoRequestList request = {count, options};
        ZQServerInfoList info = {0, nullptr};
        ZQStatusList local = {0, nullptr};
        worst = ZQGetServerInfo1(control, &request, &info, FALSE, lockSession, &local);
        bool retry = UnknownOption(local) && count > 3;
        if (worst < 2 || !retry) {
            for (unsigned int i = 0; i < info.numItems; ++i)
                Apply(s, record, info.serverInfoList[i]);
            FreeZQServerInfoList(&info, FALSE);
            MergeZQStatusLists(&local, status, status);
            return ZqStatusListType(status) > worst ? ZqStatusListType(status) : worst;
        }
        FreeZQServerInfoList(&info, FALSE);
        FreeZQStatusList(&local, FALSE);
    }
    return worst;
}

}  // extern "C"
