// Authentication sources and impersonation: the three callbacks a caller lets the library ask
// for the user, the authentication string and a native token, the impersonation record kept per
// server and administrator, and the lookup of a connection record for a control record.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/seam.h"
#include "core/request.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

// The comparison is exact and case-sensitive over all four fields. The cache id is not part of it,
// so a connection record is still found after either side's cache id has changed;
// ZQSetImpersonatedUser relies on that.
bool SameIdentity(const ZQConnectionStruct *c, const ZQControlStruct *control) {
    return strcmp(c->user, control->user) == 0 && strcmp(c->password, control->password) == 0 &&
           strcmp(c->server, control->server) == 0 &&
           strcmp(c->authString, control->authString) == 0;
}

// The destination must hold ZQ_MAX_ACCESS_NAME_SIZE + 1 bytes: the terminator goes at that index
// whatever the copy left there.
void CopyName(char *dst, const char *src) {
    mbstrncpy(dst, src, ZQ_MAX_ACCESS_NAME_SIZE);
    dst[ZQ_MAX_ACCESS_NAME_SIZE] = '\0';
}

// The core's own check of a control record: a session, and a user name or a source of one.
int CheckControl(ZQControlStruct *control, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    // An empty name passes only while a user callback is installed on the session.
    if (control->user[0] == '\0' && s->userFunc == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_USER, nullptr);
    // The name must end inside its array, because the lookups below hand it to strcmp, which would
    // read on past an unterminated one.
    if (memchr(control->user, '\0', sizeof control->user) == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NAME_TOO_LONG, "User");
    return ZQ_RETURN_OK;
}

const ZqControlChecks kCoreChecks = {CheckControl};
zq::Seam<ZqControlChecks> gControlChecks{&kCoreChecks};

}  // namespace

extern "C" {

// The check goes through whatever table is installed at the moment of the call, kCoreChecks until
// another is set, so a replacement also governs ZQSetImpersonatedUser.
int ZqCoreValidateControl(ZQControlStruct *control, ZQStatusList *status) {
    return gControlChecks.Get()->validate(control, status);
}

const ZqControlChecks *ZqSetControlChecks(const ZqControlChecks *checks) {
    return gControlChecks.Set(checks);
}

// The callback belongs to the session, not to this control record. Null is stored as given, after
// which CheckControl refuses an empty user name again.
int ZQSetUserNameSource(ZQControlStruct *control, ZQ_PLUGIN_GETUSER_FUNCTION userSource,
                        ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    s->userFunc = userSource;
    return ZQ_RETURN_OK;
}

int ZQSetAuthStringSource(ZQControlStruct *control, ZQ_PLUGIN_GETAUTHSTRING_FUNCTION authSource,
                          ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    s->authFunc = authSource;
    return ZQ_RETURN_OK;
}

int ZQSetNativeAuthenticationSource(ZQControlStruct *control,
                                    ZQ_PLUGIN_GETUSERAUTHINFO_FUNCTION nativeAuthSource,
                                    ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    s->guidFunc = nativeAuthSource;
    return ZQ_RETURN_OK;
}

// The record in use on the queue is preferred over others in its list with the same identity. The
// pointer is borrowed from the session, and null stands alike for no session, a queue out of range
// and no match.
ZQConnectionStruct *GetConnectionStructForControlStruct(ZQControlStruct *control,
                                                        unsigned int serverCode, ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || serverCode >= ZQ_QUEUE_COUNT) return nullptr;
    ZQConnectionStruct *c = s->connectionPtr[serverCode];
    if (c && SameIdentity(c, control)) return c;
    for (c = s->connectionList[serverCode]; c; c = c->next)
        if (SameIdentity(c, control)) return c;
    return nullptr;
}

// A record kept with original cache id 7 is found by a control whose id is 7 but not by one whose
// id is 9; a record kept with 0 matches whatever id the control has.
ZQImpersonatedUserStruct *GetImpersonatedUserForServer(ZQControlStruct *control, ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return nullptr;
    for (ZQImpersonatedUserStruct *p = s->impersonatedUserList; p; p = p->next)
        if (strcmp(p->server, control->server) == 0 && strcmp(p->adminUser, control->user) == 0 &&
            (p->originalCacheId == 0 || p->originalCacheId == control->cacheId))
            return p;
    return nullptr;
}

// The new record is linked at the head of the session's list with only the server filled in. The
// caller must set adminUser and originalCacheId, since the lookup above matches on them.
ZQImpersonatedUserStruct *CreateImpersonatedUserForServer(ZQControlStruct *control,
                                                          ZQStatusList *) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr) return nullptr;
    auto *p = static_cast<ZQImpersonatedUserStruct *>(calloc(1, sizeof(ZQImpersonatedUserStruct)));
    if (p == nullptr) return nullptr;
    mbstrncpy(p->server, control->server, ZQ_MAX_SERVER_SIZE);
    p->next = s->impersonatedUserList;
    s->impersonatedUserList = p;
    return p;
}

void DeleteImpersonatedUserStruct(ZQControlStruct *control,
                                  ZQImpersonatedUserStruct *ptrImpUserStruct) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || ptrImpUserStruct == nullptr) return;
    // Walking the links rather than the records lets the head be removed like any other entry. A
    // pointer that is not in this session's list is left alone, not freed.
    for (ZQImpersonatedUserStruct **pp = &s->impersonatedUserList; *pp; pp = &(*pp)->next)
        if (*pp == ptrImpUserStruct) {
            *pp = ptrImpUserStruct->next;
            free(ptrImpUserStruct);
            return;
        }
}

// An impersonation already in force is ended first, then a new one is recorded if a name is given.
// Starting one sends no impersonation request from here; it only leaves the record in the session.
int ZQSetImpersonatedUser(ZQControlStruct *control, const char *impersonatedUser,
                          ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    int rc = ZqCoreValidateControl(control, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);

    ZQImpersonatedUserStruct *rec = GetImpersonatedUserForServer(control, status);
    if (rec && rec->impersonatedUser[0] != '\0') {
        bool released = true;
        // Records start with id 0, and while it stays 0 there is nothing to release on the server.
        if (rec->impersonatedCacheId != 0) {
            ZqReleaseCurrentUser12In arg = {};
            CopyName(arg.userName, rec->impersonatedUser);
            arg.cacheId = rec->impersonatedCacheId;
            ZQLoadRPCControlStruct(control, ZQ_QUEUE_ADMIN, ZQ_API_CALL, &arg.control, status);
            // The release call's messages are kept out of the caller's list and dropped; only its
            // success is remembered.
            ZQStatusList local = {0, nullptr};
            void *out = nullptr;
            ZqStubProc proc = ZqGetCoreStubs()->releaseCurrentUser;
            released =
                ZQRPCCallServer(control, &proc, FALSE, FALSE, FALSE, 1, ZQ_ERROR_TIMEOUT_CHANGE,
                                ZQ_QUEUE_ADMIN, ZQ_API_CALL, &arg.control, &arg, &out, &local);
            FreeZQStatusList(&local, FALSE);
        }
        // The id is put back after the lookup that depended on it and before the record holding it
        // is freed.
        control->cacheId = rec->originalCacheId;
        for (unsigned q = 0; q < ZQ_QUEUE_COUNT; ++q) {
            ZQConnectionStruct *c = GetConnectionStructForControlStruct(control, q, status);
            if (c) c->cacheId = rec->originalCacheId;
        }
        DeleteImpersonatedUserStruct(control, rec);
        rec = nullptr;
        // A failed release is reported only now, with the local state already restored, and no new
        // impersonation is begun.
        if (!released) return ZQ_RETURN_ERROR;
    }
    // A null or empty name just ends the impersonation, and succeeds even if there was none.
    if (impersonatedUser == nullptr || impersonatedUser[0] == '\0') return ZQ_RETURN_OK;

    ZQBoolean connection = FALSE;
    // Version 11 is refused and 12 goes on. The test comes after the ending step, so an old
    // impersonation is gone even when the new one is refused.
    if (GetServerProtocolVersion(control, ZQ_API_CALL, &connection) < 12)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED, nullptr);
    // A record survives to this point only if its impersonated name was empty; it is then filled
    // again instead of adding a second.
    if (rec == nullptr) rec = CreateImpersonatedUserForServer(control, status);
    if (rec == nullptr || s == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    CopyName(rec->adminUser, control->user);
    CopyName(rec->impersonatedUser, impersonatedUser);
    rec->impersonatedCacheId = 0;
    // This is both the id to restore at the end and part of the lookup key: with 5 here, the
    // record is found again only while the control's id is 5.
    rec->originalCacheId = control->cacheId;
    return ZQ_RETURN_OK;
}

}  // extern "C"
