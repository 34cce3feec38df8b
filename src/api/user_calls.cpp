// The user and group calls: the groups of a user (with the password in the form the server's
// version takes), the list of users, the rights of the session's user, and the release of a
// user's place on every queue. Each is its row and the steps in which it differs from the frame.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include <openssl/crypto.h>

#include <zq/users.h>

#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/user_calls.h"
#include "base/record_alloc.h"
#include "base/secret.h"
#include "check/validate.h"
#include "core/connection.h"
#include "core/settings.h"
#include "recorder/recorder.h"
#include "recorder/schema_writers.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetListGroup = {"ZQGetListGroup", StubOf(zqgetlistgroup_21), ZQ_QUEUE_FAST,
                               Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListUser = {"ZQGetListUser", StubOf(zqgetlistuser_21), ZQ_QUEUE_LIST, Wait::Long,
                              ZQ_ERROR_TIMEOUT_READ};
const CallRow kVerifyUser = {"ZQVerifyUser", StubOf(zqverifyuser_21), ZQ_QUEUE_FAST, Wait::Normal,
                             ZQ_ERROR_TIMEOUT_READ};

constexpr unsigned kMaxUserListType = 4;
constexpr size_t kMaxEncryptedPassword = sizeof(ZQEncryptedPasswordType) - 1;

// The servers that accept a group-list password only as the caller gave it: below protocol 8,
// and protocols 8 and 9 before the product versions that decrypt it.
struct PlainPasswordServer {
    unsigned protocol;
    unsigned major, minor, maint, patch;  // the first product version that takes it encrypted
};
constexpr PlainPasswordServer kPlainPasswordServers[] = {{8, 5, 0, 1, 1190}, {9, 5, 1, 0, 1191}};
constexpr unsigned kFirstEncryptedProtocol = 8;

}  // namespace

bool zqapi::GroupPasswordTravelsPlain(unsigned protocol, const ZQServerIdStruct &product) {
    if (protocol < kFirstEncryptedProtocol) return true;
    for (const PlainPasswordServer &p : kPlainPasswordServers)
        if (p.protocol == protocol &&
            CompareServerProductVersion(&product, p.major, p.minor, p.maint, p.patch) > 0)
            return true;
    return false;
}

namespace {

// The server's product version: the session's record of it, or asked of the server (a call of
// its own, not recorded).
int ProductVersion(ZQSessionControlBlock *s, ZQControlStruct *control, ZQServerIdStruct *out,
                   ZQStatusList *status) {
    memset(out, 0, sizeof *out);
    if (const ZQServerIdStruct *known = s->currServerIdStruct) {
        out->serverMajorVersion = known->serverMajorVersion;
        out->serverMinorVersion = known->serverMinorVersion;
        out->serverMaintVersion = known->serverMaintVersion;
        out->serverPatchVersion = known->serverPatchVersion;
        return 0;
    }
    unsigned int option = ZQ_SERVER_INFO_VERSION;
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList info = {0, nullptr};
    ZQStatusList local = {0, nullptr};
    ZQBoolean logFlag = s->logFlag;
    s->logFlag = FALSE;
    int rc = ZQGetServerInfo(control, &request, &info, &local);
    s->logFlag = logFlag;
    MergeZQStatusLists(&local, status, status);
    FreeZQStatusList(&local, FALSE);
    if (rc < ZQ_RETURN_ERROR && info.numItems > 0 &&
        info.serverInfoList[0].value.dataType == ZQ_DATA_TYPE_CHAR &&
        info.serverInfoList[0].value.u.charVal)
        RecordServerProductVersion(info.serverInfoList[0].value.u.charVal, out);
    FreeZQServerInfoList(&info, FALSE);
    return rc;
}

struct GetListGroupSteps : CallSteps<ZqGetListGroup12In, ZqGetListGroup20Out> {
    char *userName;
    char *password;
    ZQGroupInfoList *groupList;
    ZQEncryptedPasswordType sent = {};
    bool encrypted = false;

    ~GetListGroupSteps() { OPENSSL_cleanse(sent, sizeof sent); }
    void ClearOutputs() {
        if (groupList) groupList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc =
            ValidateZQControlAccessNameGetList(control, userName, groupList == nullptr, status);
        if (rc < ZQ_RETURN_ERROR && password && strlen(password) > kMaxEncryptedPassword)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SIZE_RANGE,
                                   "ZQGetListGroup: password");
        return rc;
    }
    void Record() { LogGetListGroup(userName); }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        if (password == nullptr) return 0;
        ZQBoolean connected = FALSE;
        unsigned protocol = GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
        ZQServerIdStruct product;
        int rc = ProductVersion(session, control, &product, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (zqapi::GroupPasswordTravelsPlain(protocol, product)) return 0;
        strncpy(sent, password, kMaxEncryptedPassword);
        char *converted = nullptr;
        rc = TranscodePassword(session, sent, &converted);
        if (rc != 0)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc,
                                     "ZQGetListGroup: TranscodePassword");
        ZQBufStruct key = {0, nullptr};
        rc = ZqGetPasswordKey(&key);
        if (rc == 0) rc = EncryptCharPasswordEx(converted ? converted : sent, &key, sent);
        ZqFreeSecret(key.buffer, key.bufSize);
        ZqFreeSecretText(converted);
        if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "ZQGetListGroup");
        encrypted = true;
        return 0;
    }
    void Fill(ZqGetListGroup12In *arg) {
        if (userName) strncpy(arg->userName, userName, sizeof arg->userName - 1);
        arg->password = password == nullptr ? nullptr : encrypted ? sent : password;
    }
    int Move(ZqGetListGroup20Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(groupList, &out->groupList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQGroupInfoList(groupList); }
};

// The server's user records into the caller's, which keep no license details.
int UsersToCaller(ZqUserInfoList12 *from, ZQUserInfoList *to, ZQStatusList *status) {
    u_int n = from->ZqUserInfoList12_len;
    to->numItems = 0;
    to->userList = nullptr;
    if (n == 0) return 0;
    auto *users = static_cast<ZQUserInfoStruct *>(ZqRecordCalloc(n, sizeof(ZQUserInfoStruct)));
    if (users == nullptr) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    for (u_int i = 0; i < n; ++i) {
        ZqUserInfoStruct12 &w = from->ZqUserInfoList12_val[i];
        size_t len = strnlen(w.userName, sizeof users[i].userName - 1);
        memcpy(users[i].userName, w.userName, len);
        users[i].connectTime = w.connectTime;
        users[i].lastAccess = w.lastAccess;
        users[i].defaultNotifyMech = w.defaultNotifyMech;
        users[i].emailAddr = w.emailAddr;
        w.emailAddr = nullptr;
    }
    to->numItems = n;
    to->userList = users;
    return 0;
}

struct GetListUserSteps : CallSteps<ZqGetListUser12In, ZqGetListUser12Out> {
    unsigned int userListType;
    ZQTimestamp changedSince;
    ZQUserInfoList *userList;
    void ClearOutputs() {
        if (userList) userList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (userList == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        if (userListType > kMaxUserListType)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_USER_LIST_TYPE, "");
        return rc;
    }
    void Record() { LogGetListUser(userListType, changedSince); }
    void Fill(ZqGetListUser12In *arg) {
        arg->userListType = userListType;
        arg->changedSince = changedSince;
    }
    int Move(ZqGetListUser12Out *out, ZQControlStruct *, ZQStatusList *status) {
        return UsersToCaller(&out->userList, userList, status);
    }
    void Print() { ZQAPIPrintResZQUserInfoList(userList); }
};

// The rights words of the answer into the caller's flags: the low byte of each word, and bits
// 0x100 and 0x200 for the further flags.
struct VerifyUserSteps : CallSteps<ZqVerifyUser12In, ZqVerifyUser18Out> {
    ZQBoolean *flags[7];  // admin, subadmin, custom, stadmin, stsubadmin, overlay, boverlay
    void ClearOutputs() {
        for (ZQBoolean *f : flags)
            if (f) *f = FALSE;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { LogVerifyUser(); }
    int Move(ZqVerifyUser18Out *out, ZQControlStruct *, ZQStatusList *) {
        const struct {
            u_int word;
            u_int mask;
        } from[] = {{out->adminFlag, 0xff},  {out->subadminFlag, 0xff},  {out->customFlag, 0xff},
                    {out->adminFlag, 0x100}, {out->subadminFlag, 0x100}, {out->customFlag, 0x100},
                    {out->customFlag, 0x200}};
        for (size_t i = 0; i < 7; ++i)
            if (flags[i])
                *flags[i] = i < 3 ? static_cast<ZQBoolean>(from[i].word & from[i].mask)
                                  : static_cast<ZQBoolean>((from[i].word & from[i].mask) != 0);
        return 0;
    }
    void Print() {
        static const char *const kLabels[] = {
            "Admin Flag:",   "SubAdmin Flag:",   "Customize Flag:",
            "stAdmin Flag:", "stSubAdmin Flag:", "Overlay Flag:"};
        for (size_t i = 0; i < 6; ++i)
            if (flags[i]) ZQAPIPrintResZQBoolean(kLabels[i], *flags[i]);
    }
};

int VerifyUser(ZQControlStruct *control, ZQBoolean *const (&flags)[7], ZQStatusList *status) {
    VerifyUserSteps steps;
    for (size_t i = 0; i < 7; ++i) steps.flags[i] = flags[i];
    return zqapi::RunCall(kVerifyUser, control, status, steps);
}

}  // namespace

extern "C" {

int ZQGetListGroup(ZQControlStruct *control, char *userName, char *password,
                   ZQGroupInfoList *groupList, ZQStatusList *status) {
    GetListGroupSteps steps;
    steps.userName = userName;
    steps.password = password;
    steps.groupList = groupList;
    return zqapi::RunCall(kGetListGroup, control, status, steps);
}

int ZQGetListUser(ZQControlStruct *control, unsigned int userListType, ZQTimestamp changedSince,
                  ZQUserInfoList *userList, ZQStatusList *status) {
    zqapi::Releasing<GetListUserSteps, xdr_ZqGetListUser12Out> steps;
    steps.userListType = userListType;
    steps.changedSince = changedSince;
    steps.userList = userList;
    return zqapi::RunCall(kGetListUser, control, status, steps);
}

int ZQVerifyUser(ZQControlStruct *control, ZQBoolean *adminFlag, ZQBoolean *subadminFlag,
                 ZQBoolean *customFlag, ZQStatusList *status) {
    return VerifyUser(
        control, {adminFlag, subadminFlag, customFlag, nullptr, nullptr, nullptr, nullptr}, status);
}

int ZQVerifyUser2(ZQControlStruct *control, ZQBoolean *adminFlag, ZQBoolean *subadminFlag,
                  ZQBoolean *customFlag, ZQBoolean *stadminFlag, ZQBoolean *stsubadminFlag,
                  ZQBoolean *overlayFlag, ZQBoolean *boverlayFlag, ZQStatusList *status) {
    return VerifyUser(control,
                      {adminFlag, subadminFlag, customFlag, stadminFlag, stsubadminFlag,
                       overlayFlag, boverlayFlag},
                      status);
}

// Tells the server on each queue in turn that userName's place may be given up; not recorded.
// A failed request ends the call (the later queues are not told).
int XZQReleaseCurrentUser(ZQControlStruct *control, char *userName, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    for (unsigned queue : {ZQ_QUEUE_ADMIN, ZQ_QUEUE_FAST, ZQ_QUEUE_LIST}) {
        ZqReleaseCurrentUser12In arg = {};
        if (ZQLoadRPCControlStruct(control, queue, ZQ_API_CALL, &arg.control, status) >=
            ZQ_RETURN_ERROR)
            return ZQ_RETURN_ERROR;
        if (userName) strncpy(arg.userName, userName, sizeof arg.userName - 1);
        arg.cacheId = 0;
        const CallRow row = {"XZQReleaseCurrentUser", StubOf(zqreleasecurrentuser_21), queue,
                             Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
        void *result = nullptr;
        if (!zqapi::Send(row, s, control, &arg, &result, status)) return ZQ_RETURN_ERROR;
        auto *out = static_cast<ZqStatusOnly12Out *>(result);
        control->cacheId = out->control.cacheId;
        control->operationTime = out->control.operationTime;
        MergeZQStatusLists(zqpairs::View(&out->status), status, status);
        ZQRPCSaveControlStruct(control, queue);
    }
    return ZqStatusListType(status);
}

}  // extern "C"
