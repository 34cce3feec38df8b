// The check of an escalation time, and the server facts behind the GROUPS, GROUPIDS, DATABASE and
// SERVERTIMESTAMP keywords, read with the session's own control record through the query layer's
// server operations. Each of the latter swallows every failure and leaves empty text (or 0).
#include <stdio.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "core/session.h"
#include "query/query.h"
#include "query/server_ops.h"
#include "text/mbutil.h"

namespace {

constexpr size_t kMaxText = ZQ_KEYWORD_BUFFER - 1;
constexpr unsigned kInfoDatabase[] = {1, 27};
constexpr unsigned kInfoServerTime = 116;
constexpr unsigned kLastMinute = 59;

// The groups of a user, false when there is no session or the read fails.
bool Groups(const char *userName, const char *password, ZQGroupInfoList *groups) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return false;
    ZQStatusList status = {0, nullptr};
    int rc = ZqQueryServer()->listGroups(&block->ZQcontrol, userName, password, groups, &status);
    FreeZQStatusList(&status, FALSE);
    if (rc >= ZQ_RETURN_ERROR) FreeZQGroupInfoList(groups, FALSE);
    return rc < ZQ_RETURN_ERROR;
}

bool ServerInfo(const unsigned *options, unsigned count, ZQServerInfoList *info) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return false;
    unsigned requested[2];
    memcpy(requested, options, count * sizeof *options);
    ZQServerInfoRequestList request = {count, requested};
    ZQStatusList status = {0, nullptr};
    int rc = ZqQueryServer()->serverInfo(&block->ZQcontrol, &request, info, &status);
    FreeZQStatusList(&status, FALSE);
    if (rc >= ZQ_RETURN_ERROR) FreeZQServerInfoList(info, FALSE);
    return rc < ZQ_RETURN_ERROR;
}

}  // namespace

extern "C" {

void ZQGetGroupsForUser(const char *userName, const char *password, char *buffer) {
    buffer[0] = '\0';
    ZQGroupInfoList groups = {0, nullptr};
    if (!Groups(userName, password, &groups)) return;
    size_t length = 0;
    for (unsigned i = 0; i < groups.numItems; ++i) {
        const ZQAccessNameList &names = groups.groupList[i].groupName;
        if (names.numItems == 0) continue;
        const char *name = names.nameList[0];
        size_t piece = strlen(name) + (length ? 1 : 0);
        if (length + piece + 1 > kMaxText) break;
        if (length) buffer[length++] = ' ';
        memcpy(buffer + length, name, strlen(name) + 1);
        length += strlen(name);
    }
    FreeZQGroupInfoList(&groups, FALSE);
}

void ZQGetGroupIdsForUser(const char *userName, const char *password, char *buffer) {
    buffer[0] = '\0';
    ZQGroupInfoList groups = {0, nullptr};
    if (!Groups(userName, password, &groups)) return;
    size_t length = 0;
    for (unsigned i = 0; i < groups.numItems; ++i) {
        char piece[16];
        int n = snprintf(piece, sizeof piece, ";%d", static_cast<int>(groups.groupList[i].groupId));
        if (length + static_cast<size_t>(n) + 1 > kMaxText) break;
        memcpy(buffer + length, piece, static_cast<size_t>(n) + 1);
        length += static_cast<size_t>(n);
    }
    if (length > 0) memcpy(buffer + length, ";", 2);
    FreeZQGroupInfoList(&groups, FALSE);
}

void ZQGetDatabaseInfo(char *buffer) {
    buffer[0] = '\0';
    ZQServerInfoList info = {0, nullptr};
    if (!ServerInfo(kInfoDatabase, 2, &info)) return;
    size_t length = 0;
    for (unsigned i = 0; i < info.numItems && length < kMaxText; ++i) {
        const ZQValueStruct &v = info.serverInfoList[i].value;
        if (v.dataType != ZQ_DATA_TYPE_CHAR || v.u.charVal == nullptr) continue;
        length += mbstrncpyi(buffer + length, v.u.charVal, kMaxText - length);
        buffer[length] = '\0';
        if (length < kMaxText) {
            buffer[length++] = ' ';
            buffer[length] = '\0';
        }
    }
    FreeZQServerInfoList(&info, FALSE);
}

int ValidateEscalationTm(const ZQEscalationTmStruct *escalationTm) {
    if (escalationTm == nullptr) return 0;
    switch (escalationTm->escalationTmType) {
        case ZQ_ESCALATION_TYPE_INTERVAL:
            return escalationTm->u.interval > 0 ? 0 : ZQ_ERROR_BAD_ESCALATION_INTERVAL;
        case ZQ_ESCALATION_TYPE_TIMEMARK: {
            const ZQDayStruct &d = escalationTm->u.date;
            if (d.monthday == 0 && d.weekday == 0) return ZQ_ERROR_ESCALATION_NO_DAY;
            if (d.hourmask == 0) return ZQ_ERROR_ESCALATION_NO_HOUR;
            return d.minute > kLastMinute ? ZQ_ERROR_BAD_ESCALATION_MINUTE : 0;
        }
        default:
            return ZQ_ERROR_BAD_ESCALATION_TYPE;
    }
}

void ZQGetServerTimestamp(ZQTimestamp *serverTimestamp) {
    *serverTimestamp = 0;
    ZQServerInfoList info = {0, nullptr};
    if (!ServerInfo(&kInfoServerTime, 1, &info)) return;
    if (info.numItems > 0 && info.serverInfoList[0].value.dataType == ZQ_DATA_TYPE_TIME)
        *serverTimestamp = info.serverInfoList[0].value.u.timeVal;
    FreeZQServerInfoList(&info, FALSE);
}

}  // extern "C"
