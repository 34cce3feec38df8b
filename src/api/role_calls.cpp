// The role and application-state calls: the roles a user holds in an application, the states
// applications can take, an application's current state read and changed, and the entry ids of
// its messages and reports. Relies on the frame, the validators and the password cipher.
#include <string.h>

#include <openssl/crypto.h>

#include <initializer_list>
#include <utility>

#include <zq/admin.h>

#include "api/admin_internal.h"
#include "api/admin_records.h"
#include "api/call_frame.h"
#include "check/check_steps.h"
#include "check/validate.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"
#include "text/mbutil.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

// Every call of this family: the fast queue, the normal time-out, the read time-out message.
constexpr CallRow Row(const char *name, ZqStubProc stub) {
    // Fields after the fifth are left to CallRow's defaults.
    return {name, stub, ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
}
const CallRow kGetListRole = Row("ZQGetListRole", StubOf(zqgetlistrole_21));
const CallRow kGetListApplicationState =
    Row("ZQGetListApplicationState", StubOf(zqgetlistapplicationstate_21));
const CallRow kGetApplicationState = Row("ZQGetApplicationState", StubOf(zqgetapplicationstate_21));
const CallRow kSetApplicationState = Row("ZQSetApplicationState", StubOf(zqsetapplicationstate_21));
const CallRow kGetApplicationMessages =
    Row("ZQGetApplicationMessages", StubOf(zqgetapplicationmessages_21));
const CallRow kGetApplicationReports =
    Row("ZQGetApplicationReports", StubOf(zqgetapplicationreports_21));

// The longest password the encrypted form holds.
constexpr size_t kMaxRolePassword = 120;
// Prepare copies the plain password into this type before encrypting it: 120 bytes and the
// terminator need 121.
static_assert(sizeof(ZQEncryptedPasswordType) > kMaxRolePassword);

// The answer's lists are handed over as the API's own types without converting each item, so sizes
// and member offsets must agree. A changed struct on either side should stop the build here.
static_assert(sizeof(ZQRoleInfoStruct) == sizeof(ZqRoleInfoStruct15));
static_assert(offsetof(ZQRoleInfoStruct, roleName) == offsetof(ZqRoleInfoStruct15, roleName));
static_assert(offsetof(ZQRoleInfoStruct, roleType) == offsetof(ZqRoleInfoStruct15, roleType));
static_assert(sizeof(ZQNameType) == sizeof(ZqNameType8));
static_assert(sizeof(ZQEntryIdType) == sizeof(ZqEntryIdType));

// Reports a null result pointer, for calls whose only purpose is to fill it.
int NoPlace(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
}

// The application and state names into their 255-byte fields: 103 for a name that does not fit.
int PutNames(std::initializer_list<std::pair<char *, const char *>> names, ZQStatusList *status) {
    // Stops at the first name that does not fit, so with two long names the one listed first is
    // reported. Fields later in the list are then left unfilled.
    for (const auto &[field, name] : names)
        if (!zqapi::PutName(field, name))
            return zqcheck::TooLong(status, "name", name, strlen(name), ZQ_MAX_NAME_SIZE + 1);
    return 0;
}

// Check stores the names in wire-sized fields and Prepare encrypts the password, so Fill has only
// to copy what those two left here. The request points into encrypted, which is why that buffer is
// a member: it must outlive Fill and last until the request is sent.
struct GetListRoleSteps : CallSteps<ZqGetListRole12In, ZqGetListRole15Out> {
    char *applicationName, *userName, *password;
    ZQRoleInfoList *roleList;
    ZqGetListRole12In names = {};
    ZQEncryptedPasswordType encrypted = {};
    // Wipes the buffer on every way out, including a call that fails after Prepare.
    ~GetListRoleSteps() { OPENSSL_cleanse(encrypted, sizeof encrypted); }
    // Resets the count alone; memory an earlier answer left in the list is not freed. Null is
    // tolerated because Check passes a missing list on to its validator.
    void ClearOutputs() {
        if (roleList) roleList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAccessNameGetList(control, userName, roleList == nullptr, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = PutNames({{names.applicationName, applicationName}, {names.userName, userName}},
                          status);
        // Reading stops after 121 bytes, however long the text is. A password of 120 bytes passes;
        // one of 121 or more gives 121 and is refused. Prepare depends on this limit for its
        // unbounded strlen and copy.
        if (rc < ZQ_RETURN_ERROR && password &&
            strnlen(password, kMaxRolePassword + 1) > kMaxRolePassword)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SIZE_RANGE, "password");
        return rc;
    }
    void Record() { LogGetListRole(applicationName, userName); }
    // The password goes only in its encrypted form.
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        // No password is a valid case: nothing is encrypted, and Fill sends a null pointer.
        if (password == nullptr) return 0;
        ZQBufStruct key = {0, nullptr};
        int rc = ZqGetPasswordKey(&key);
        if (rc == 0) {
            // The terminator is copied too, then the text is encrypted in place, with the same
            // buffer as source and result.
            memcpy(encrypted, password, strlen(password) + 1);
            rc = EncryptCharPasswordEx(encrypted, &key, encrypted);
        }
        // The key is wiped before its memory is freed, and ahead of the test of rc, so success and
        // failure both release it. When no key was obtained the buffer may be null, which free
        // accepts but the wipe must not be given.
        if (key.buffer) OPENSSL_cleanse(key.buffer, key.bufSize);
        free(key.buffer);
        if (rc != 0) {
            // A failed encryption may leave the plain password in the buffer, so it is cleared at
            // once. The failing step's code then serves as the message number.
            OPENSSL_cleanse(encrypted, sizeof encrypted);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        }
        return 0;
    }
    void Fill(ZqGetListRole12In *arg) {
        // The whole fixed-size field is copied, so the source must be the wire-sized copy in
        // names, not the caller's string, which may be shorter.
        memcpy(arg->applicationName, names.applicationName, sizeof arg->applicationName);
        memcpy(arg->userName, names.userName, sizeof arg->userName);
        arg->password = password ? encrypted : nullptr;
    }
    int Move(ZqGetListRole15Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(roleList, &out->roleList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQRoleInfoList(roleList); }
};

// The request takes nothing from the caller beyond the control struct, so there is no Fill; the
// list pointer is the one argument to check.
struct GetListApplicationStateSteps
    : CallSteps<ZqGetListApplicationState12In, ZqGetListApplicationState12Out> {
    ZQNameList *stateNameList;
    void ClearOutputs() {
        if (stateNameList) stateNameList->numItems = 0;
    }
    int Check(ZQControlStruct *, ZQStatusList *status) {
        return stateNameList ? 0 : NoPlace(status);
    }
    void Record() { LogGetListAppStates(); }
    int Move(ZqGetListApplicationState12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(stateNameList, &out->stateNameList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQNameList("State Name List:", "   ", stateNameList); }
};

struct GetApplicationStateSteps : CallSteps<ZqGetApplicationState12In, ZqGetApplicationState12Out> {
    char *applicationName;
    char *currentStateName;
    ZqGetApplicationState12In names = {};
    int Check(ZQControlStruct *, ZQStatusList *status) {
        // The missing buffer is reported ahead of a name that is too long.
        if (currentStateName == nullptr) return NoPlace(status);
        return PutNames({{names.applicationName, applicationName}}, status);
    }
    void Record() { LogGetAppState(applicationName); }
    void Fill(ZqGetApplicationState12In *arg) {
        memcpy(arg->applicationName, names.applicationName, sizeof arg->applicationName);
    }
    int Move(ZqGetApplicationState12Out *out, ZQControlStruct *, ZQStatusList *) {
        // The answer's name need not end within its field; at most 254 bytes of whole characters.
        char state[sizeof out->currentStateName + 1] = {};
        // The local copy is one byte longer than the wire field and starts zeroed, so it ends in a
        // terminator even when the server fills the field completely.
        memcpy(state, out->currentStateName, sizeof out->currentStateName);
        // The caller's buffer must hold ZQ_MAX_NAME_SIZE + 1 bytes, all of which are written.
        // Clearing it first leaves no remains of an older, longer state name behind a shorter one.
        memset(currentStateName, 0, ZQ_MAX_NAME_SIZE + 1);
        mbstrncpy(currentStateName, state, ZQ_MAX_NAME_SIZE);
        currentStateName[ZQ_MAX_NAME_SIZE] = '\0';
        return 0;
    }
    void Print() { ZQAPIPrintResChar("Current State:", currentStateName); }
};

// The answer holds a status only, so no Move or Print is defined. The application name is checked
// before the state name.
struct SetApplicationStateSteps : CallSteps<ZqSetApplicationState12In, ZqStatusOnly12Out> {
    char *applicationName, *stateName;
    ZqSetApplicationState12In names = {};
    int Check(ZQControlStruct *, ZQStatusList *status) {
        return PutNames({{names.applicationName, applicationName}, {names.stateName, stateName}},
                        status);
    }
    void Record() { LogSetAppState(applicationName, stateName); }
    void Fill(ZqSetApplicationState12In *arg) {
        memcpy(arg->applicationName, names.applicationName, sizeof arg->applicationName);
        memcpy(arg->stateName, names.stateName, sizeof arg->stateName);
    }
};

// The messages and the reports of an application: one shape, two records.
template <typename In, typename Out, ZqEntryIdList Out::*list>
struct ApplicationIdsSteps : CallSteps<In, Out> {
    // The list template parameter is a pointer to member that picks the answer's field,
    // messageList or reportList, so one body serves both records.
    char *applicationName;
    ZQEntryIdList *ids;
    In names = {};
    int Check(ZQControlStruct *, ZQStatusList *status) {
        if (ids == nullptr) return NoPlace(status);
        return PutNames({{names.applicationName, applicationName}}, status);
    }
    void Fill(In *arg) {
        memcpy(arg->applicationName, names.applicationName, sizeof arg->applicationName);
    }
    // The server's messages come first, then the ids.
    int Move(Out *, ZQControlStruct *, ZQStatusList *) { return 0; }
    void Merge(Out *out, ZQStatusList *status) {
        // The status list is both source and destination, so messages already in it are kept.
        MergeZQStatusLists(zqpairs::View(&out->status), status, status);
        zqpairs::Move(ids, &(out->*list));
    }
};

}  // namespace

extern "C" {

// The password pointer is only borrowed; the caller's text is not changed, since encryption works
// on a copy inside steps.
int ZQGetListRole(ZQControlStruct *control, char *applicationName, char *userName, char *password,
                  ZQRoleInfoList *roleList, ZQStatusList *status) {
    GetListRoleSteps steps;
    steps.applicationName = applicationName;
    steps.userName = userName;
    steps.password = password;
    steps.roleList = roleList;
    return zqapi::RunCall(kGetListRole, control, status, steps);
}

int ZQGetListApplicationState(ZQControlStruct *control, ZQNameList *stateNameList,
                              ZQStatusList *status) {
    GetListApplicationStateSteps steps;
    steps.stateNameList = stateNameList;
    return zqapi::RunCall(kGetListApplicationState, control, status, steps);
}

// A ZQNameType parameter is really a pointer, so a null can arrive here and is refused by Check.
int ZQGetApplicationState(ZQControlStruct *control, char *applicationName,
                          ZQNameType currentStateName, ZQStatusList *status) {
    GetApplicationStateSteps steps;
    steps.applicationName = applicationName;
    steps.currentStateName = currentStateName;
    return zqapi::RunCall(kGetApplicationState, control, status, steps);
}

int ZQSetApplicationState(ZQControlStruct *control, char *applicationName, char *stateName,
                          ZQStatusList *status) {
    SetApplicationStateSteps steps;
    steps.applicationName = applicationName;
    steps.stateName = stateName;
    return zqapi::RunCall(kSetApplicationState, control, status, steps);
}

int ZQGetApplicationMessages(ZQControlStruct *control, char *applicationName,
                             ZQEntryIdList *messageList, ZQStatusList *status) {
    ApplicationIdsSteps<ZqGetApplicationMessages12In, ZqGetApplicationMessages12Out,
                        &ZqGetApplicationMessages12Out::messageList>
        steps;
    steps.applicationName = applicationName;
    steps.ids = messageList;
    // These steps define neither Record nor Print, so they go through RunUnrecorded; RunCall is
    // used for the steps that have both or at least Record.
    return zqapi::RunUnrecorded(kGetApplicationMessages, control, status, steps);
}

int ZQGetApplicationReports(ZQControlStruct *control, char *applicationName,
                            ZQEntryIdList *reportList, ZQStatusList *status) {
    ApplicationIdsSteps<ZqGetApplicationReports12In, ZqGetApplicationReports12Out,
                        &ZqGetApplicationReports12Out::reportList>
        steps;
    steps.applicationName = applicationName;
    steps.ids = reportList;
    return zqapi::RunUnrecorded(kGetApplicationReports, control, status, steps);
}

}  // extern "C"
