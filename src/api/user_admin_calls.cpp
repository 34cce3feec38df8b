// The notices that tell a server a user or a group was created or deleted. They take no control
// record from the caller: each opens a short session of its own to the target server, makes one
// request that carries no control record, and closes the session again. Not recorded.
#include <string.h>
#include <unistd.h>

#include <zq/messages.h>
#include <zq/zq.h>

#include "api/admin_internal.h"
#include "api/call_frame.h"
#include "core/request.h"
#include "core/session.h"
#include "status/status.h"

namespace {

// The user as whom the notices reach the server, with an empty password.
constexpr const char *kNoticeUser = "AccessUser";
constexpr size_t kServerBytes = 64;
// The wire bounds of the notices' texts.
constexpr size_t kMaxNoticePassword = 30, kMaxNoticeName = ZQ_MAX_NAME_SIZE;

char kEmpty[] = "";

char *OrEmpty(char *text) {
    return text ? text : kEmpty;
}

// A text longer than its wire field: refused with 103 before anything is sent.
bool TooLong(const char *text, size_t limit, const char *what, ZQStatusList *status) {
    if (text == nullptr || strnlen(text, limit + 1) <= limit) return false;
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NAME_TOO_LONG, what);
    return true;
}

// The private session of one notice: opened, pointed at the target as the notice user, closed
// (its messages dropped) whatever happens.
class NoticeSession {
  public:
    NoticeSession() { memset(&control_, 0, sizeof control_); }
    ~NoticeSession() {
        if (control_.sessionId == 0) return;
        ZQStatusList scratch = {0, nullptr};
        ZQTermination(&control_, &scratch);
        FreeZQStatusList(&scratch, FALSE);
    }
    NoticeSession(const NoticeSession &) = delete;
    NoticeSession &operator=(const NoticeSession &) = delete;

    int Open(const char *targetMachine, unsigned int port, ZQStatusList *status) {
        int rc = ZQInitialization(&control_, status);
        if (rc != 0) return rc;
        if (port != 0) {
            rc = ZQSetServerPort(&control_, targetMachine, static_cast<int>(port), 0, status);
            if (rc != 0) return rc;
        }
        SetServer(targetMachine);
        strcpy(control_.user, kNoticeUser);
        control_.password[0] = '\0';
        ZqControlStruct12 wire = {};
        rc = ZQLoadRPCControlStruct(&control_, ZQ_QUEUE_FAST, ZQ_API_CALL, &wire, status);
        FreeCtrlStruct12Allocations(&wire);
        if (rc != 0) return rc;
        if (ZqSessionOfControl(&control_, status) == nullptr) return ZQ_RETURN_FATAL;
        // The request itself carries no control record: nothing of the user travels.
        SetServer(targetMachine);
        control_.user[0] = '\0';
        return 0;
    }
    ZQControlStruct *control() { return &control_; }

  private:
    void SetServer(const char *targetMachine) {
        memset(control_.server, 0, sizeof control_.server);
        if (targetMachine) strncpy(control_.server, targetMachine, kServerBytes);
    }
    ZQControlStruct control_;
};

// One notice: the private session, the local host as the source, the request and the merge of
// the server's messages.
template <typename In>
int Notify(const char *targetMachine, unsigned int port, ZqStubProc stub, In *arg,
           ZQStatusList *status) {
    NoticeSession session;
    int rc = session.Open(targetMachine, port, status);
    if (rc != 0) return rc;
    char host[257] = "";
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    arg->sourceMachine = host;
    ZQControlStruct *control = session.control();
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    void *result = nullptr;
    if (!ZQRPCCallServer(control, &stub, FALSE, FALSE, FALSE, s->timeoutNormal,
                         ZQ_ERROR_TIMEOUT_CHANGE, ZQ_QUEUE_FAST, ZQ_API_CALL, nullptr, arg, &result,
                         status))
        return ZQ_RETURN_ERROR;
    MergeZQStatusLists(zqpairs::View(static_cast<ZqStatusList6 *>(result)), status, status);
    return ZqStatusListType(status);
}

bool Start(ZQStatusList *status) {
    if (status == nullptr) return false;
    ZqResetStatusList(status);
    return true;
}

}  // namespace

extern "C" {

int ZQCreateUser(char *targetMachine, unsigned int port, char *entryId, char *user, char *password,
                 char *emailAddress, ZQInternalIdList *groupIdList, unsigned int notifyMechanism,
                 char *authAliasName, char *authAliasString, ZQStatusList *status) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (TooLong(user, kMaxNoticeName, "user", status) ||
        TooLong(password, kMaxNoticePassword, "password", status) ||
        TooLong(authAliasName, kMaxNoticeName, "authAliasName", status))
        return ZQ_RETURN_ERROR;
    ZqCreateUser12In arg = {};
    arg.entryId = OrEmpty(entryId);
    arg.user = OrEmpty(user);
    arg.password = OrEmpty(password);
    arg.emailAddress = OrEmpty(emailAddress);
    arg.notifyMechanism = notifyMechanism;
    arg.groupIdList = zqpairs::Lend(groupIdList);
    arg.authAliasName = OrEmpty(authAliasName);
    arg.authAliasString = OrEmpty(authAliasString);
    return Notify(targetMachine, port, zqapi::StubOf(zqcreateuser_21), &arg, status);
}

int ZQDeleteUser(char *targetMachine, unsigned int port, char *entryId, char *user,
                 ZQStatusList *status) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (TooLong(user, kMaxNoticeName, "user", status)) return ZQ_RETURN_ERROR;
    ZqDeleteUser12In arg = {};
    arg.entryId = OrEmpty(entryId);
    arg.user = OrEmpty(user);
    return Notify(targetMachine, port, zqapi::StubOf(zqdeleteuser_21), &arg, status);
}

int ZQCreateGroup(char *targetMachine, unsigned int port, char *entryId, char *group,
                  ZQInternalId groupId, unsigned int groupType, unsigned int groupCategory,
                  char *groupQualification, ZQInternalId groupParent, unsigned int groupOverlay,
                  ZQStatusList *status) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (TooLong(group, kMaxNoticeName, "group", status)) return ZQ_RETURN_ERROR;
    ZqCreateGroup20In arg = {};
    arg.entryId = OrEmpty(entryId);
    arg.group = OrEmpty(group);
    arg.groupId = groupId;
    arg.groupType = groupType;
    arg.groupCategory = groupCategory;
    arg.groupQualification = OrEmpty(groupQualification);
    // The newest record has room for the parent and the overlay: they travel as given.
    arg.groupParent = groupParent;
    arg.groupOverlay = groupOverlay;
    return Notify(targetMachine, port, zqapi::StubOf(zqcreategroup_21), &arg, status);
}

int ZQDeleteGroup(char *targetMachine, unsigned int port, char *entryId, char *group,
                  ZQStatusList *status) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (TooLong(group, kMaxNoticeName, "group", status)) return ZQ_RETURN_ERROR;
    ZqDeleteGroup12In arg = {};
    arg.entryId = OrEmpty(entryId);
    arg.group = OrEmpty(group);
    return Notify(targetMachine, port, zqapi::StubOf(zqdeletegroup_21), &arg, status);
}

}  // extern "C"
