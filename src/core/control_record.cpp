// The wire control record of every call: finding or making the connection record of the
// caller's server and user (with the key exchange) and the server's identity record (with the
// initial server-information request), the locale and code sets, the password in the form the
// server's protocol version reads, the queue a call travels on, and keeping the reply's cache id.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/secret.h"
#include "core/client_ids.h"
#include "core/request.h"
#include "core/settings.h"
#include "status/status.h"
#include "text/codeset.h"
#include "text/mbutil.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"

namespace {

constexpr int kCodeSetUTF8 = 65;

// Holds the session mutex when asked to; every return path lets it go.
class SessionLock {
  public:
    SessionLock(ZQSessionControlBlock *s, bool take) : s_(take ? s : nullptr) { Enter(); }
    ~SessionLock() { Leave(); }
    void Enter() {
        if (s_ && !held_) OSEnterCriticalSection(&s_->sessionMutex), held_ = true;
    }
    void Leave() {
        if (s_ && held_) OSLeaveCriticalSection(&s_->sessionMutex), held_ = false;
    }

  private:
    ZQSessionControlBlock *s_;
    bool held_ = false;
};

bool SameIdentity(const ZQConnectionStruct *c, const ZQControlStruct *control) {
    return strcmp(c->user, control->user) == 0 && strcmp(c->password, control->password) == 0 &&
           strcmp(c->server, control->server) == 0 &&
           strcmp(c->authString, control->authString) == 0;
}

char *NonEmpty(char *text) {
    return (text && *text) ? text : nullptr;
}

// The locale of a call: the caller's, else LANG, with the names of plain English left empty.
void SettleLocale(ZQControlStruct *control) {
    if (control->localeInfo.locale[0] != '\0') return;
    char lang[17] = "";
    const char *env = getenv("LANG");
    if (env) mbstrncpy(lang, env, 16);
    lang[16] = '\0';
    if (strcmp(lang, "enu") == 0 || strcmp(lang, "ENU") == 0 || strcmp(lang, "C") == 0 ||
        strcmp(lang, "c") == 0 || strstr(lang, "English") || strstr(lang, "en_US"))
        lang[0] = '\0';
    strcpy(control->localeInfo.locale, lang);
}

ZQServerIdStruct *NewServerId(const char *server) {
    auto *r = static_cast<ZQServerIdStruct *>(calloc(1, sizeof(ZQServerIdStruct)));
    if (r == nullptr) return nullptr;
    mbstrncpy(r->server, server, ZQ_MAX_SERVER_SIZE);
    r->encrypt = 2;
    r->twoDigitYearCutoff = -1;
    return r;
}

void UnlinkServerId(ZQSessionControlBlock *s, ZQServerIdStruct *r) {
    for (ZQServerIdStruct **pp = &s->serverIdList; *pp; pp = &(*pp)->next)
        if (*pp == r) {
            *pp = r->next;
            break;
        }
    if (s->currServerIdStruct == r) s->currServerIdStruct = nullptr;
    free(r);
}

// The password as the server's protocol version reads it, into the session's encryptedPassword.
int LoadPassword(ZQSessionControlBlock *s, ZQControlStruct *control, unsigned int queue,
                 ZqControlStruct12 *controlOut, ZQStatusList *status) {
    char *converted = nullptr;
    int rc = TranscodePassword(s, control->password, &converted);
    if (rc != 0)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc,
                                 "ZQLoadRPCControlStruct1: TranscodePassword");
    const char *password = converted ? converted : control->password;
    ZQConnectionStruct *conn = s->connectionPtr[queue];
    if (conn && conn->protocolVersion > 11) {
        // The key is shared with every server: obfuscation of the password, not secrecy. The
        // form is made once and kept while the password and the crypto settings stay the same.
        rc = ZqPasswordTransportForm(&s->passwordForm, password, s->encryptedPassword);
    } else {
        mbstrncpy(s->encryptedPassword, password, ZQ_MAX_PASSWORD_SIZE);
        s->encryptedPassword[ZQ_MAX_PASSWORD_SIZE] = '\0';
        EncryptPassword(static_cast<uint32_t>(controlOut->operationTime), s->encryptedPassword);
    }
    ZqFreeSecretText(converted);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, nullptr);
    controlOut->password = s->encryptedPassword;
    return 0;
}

}  // namespace

extern "C" {

unsigned int GetServerCode(ZQControlStruct *control, unsigned int rpcSocketNumber,
                           ZQServerSocket *serverSocketPtr, unsigned int serverCode, int apiType,
                           ZQBoolean *firstListConn) {
    if (serverCode == ZQ_QUEUE_ADMIN) return ZQ_QUEUE_ADMIN;
    if (rpcSocketNumber != 0) return rpcSocketNumber == ZQ_PROGRAM_ADMIN ? 0 : 1;
    if (serverSocketPtr && serverSocketPtr->privateSocket != 0)
        return serverSocketPtr->privateSocket == ZQ_PROGRAM_ADMIN ? 0 : 1;
    if (serverCode == ZQ_QUEUE_FAST) return ZQ_QUEUE_FAST;
    ZQBoolean connection = FALSE;
    unsigned int version = GetServerProtocolVersion(control, apiType, &connection);
    if (connection) return (apiType == ZQ_API_CMDB || version >= 7) ? ZQ_QUEUE_FAST : ZQ_QUEUE_LIST;
    if (firstListConn) *firstListConn = TRUE;
    return ZQ_QUEUE_LIST;
}

int ZQLoadRPCControlStruct(ZQControlStruct *control, unsigned int serverCode, int apiType,
                           ZqControlStruct12 *controlOut, ZQStatusList *status) {
    return ZQLoadRPCControlStruct1(control, serverCode, apiType, controlOut, TRUE, status);
}

int ZQLoadRPCControlStruct1(ZQControlStruct *control, unsigned int serverCode, int apiType,
                            ZqControlStruct12 *controlOut, ZQBoolean lockSession,
                            ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *s = ZqSessionOfControl(control, status);
    if (s == nullptr || controlOut == nullptr || serverCode >= ZQ_QUEUE_COUNT)
        return s ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, nullptr)
                 : ZQ_RETURN_FATAL;

    // The callbacks run before the mutex is taken: they may call the library themselves.
    if (control->user[0] == '\0' && s->userFunc) {
        s->userFunc(control->user);
        control->user[sizeof control->user - 1] = '\0';
        if (control->user[0] != '\0' && control->authString[0] == '\0' && s->authFunc) {
            s->authFunc(control->authString);
            control->authString[sizeof control->authString - 1] = '\0';
        }
    }
    if (control->user[0] == '\0')
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_USER, nullptr);

    SessionLock lock(s, lockSession);
    s->currentControl = control;
    ZQServerSocket *sock = s->serverSocketList;
    while (sock && strcmp(sock->server, control->server) != 0) sock = sock->next;
    ZQBoolean firstListConn = FALSE;
    unsigned int queue =
        GetServerCode(control, s->rpcSocketNumber, sock, serverCode, apiType, &firstListConn);
    control->operationTime = OSNow(nullptr);

    ZQConnectionStruct *conn = s->connectionPtr[queue];
    if (conn == nullptr || !SameIdentity(conn, control)) {
        conn = GetConnectionStructForControlStruct(control, queue, status);
        if (conn) {
            s->connectionPtr[queue] = conn;
        } else {
            conn = ZqNewConnectionStruct(control, queue);
            if (conn == nullptr)
                return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
            ZQConnectionStruct *sibling = s->connectionList[queue];
            while (sibling && strcmp(sibling->server, control->server) != 0)
                sibling = sibling->next;
            if (sibling) {
                conn->protocolVersion = sibling->protocolVersion;
                conn->protocolVersionCMDB = sibling->protocolVersionCMDB;
            } else if (queue == ZQ_QUEUE_LIST) {
                ZQBoolean c = FALSE;
                unsigned int v = GetServerProtocolVersion(control, apiType, &c);
                (apiType == ZQ_API_CMDB ? conn->protocolVersionCMDB : conn->protocolVersion) = v;
            }
            conn->next = s->connectionList[queue];
            s->connectionList[queue] = conn;
            s->connectionPtr[queue] = conn;

            int rc = 0;
            lock.Leave();
            if (queue == ZQ_QUEUE_LIST && s->connectionPtr[ZQ_QUEUE_FAST] == nullptr)
                conn->encryptAPICalls = FALSE;
            else
                rc = ZQKeyExchange(control, conn, lockSession, status);
            lock.Enter();
            if (rc > ZQ_RETURN_WARNING) {
                ZqUnlinkConnection(s, queue, conn);
                ZqFreeConnectionStruct(conn);
                return rc;
            }
            if (GetServerIdStruct(s, control->server) == nullptr) {
                ZQServerIdStruct *id = NewServerId(control->server);
                if (id == nullptr)
                    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
                id->next = s->serverIdList;
                s->serverIdList = id;
                s->wire.serverCodeSet = mbGetCodeSet("");
                lock.Leave();
                rc = GetInitServerInfo(control, id, TRUE, lockSession, status);
                lock.Enter();
                if (rc > ZQ_RETURN_WARNING) {
                    ZqUnlinkConnection(s, queue, conn);
                    ZqFreeConnectionStruct(conn);
                    UnlinkServerId(s, id);
                    return rc;
                }
            }
            s->connectionPtr[queue] = conn;
        }
    }

    SettleLocale(control);
    ZQLocalizationInfo &li = control->localeInfo;
    char codeSetName[ZQ_MAX_CHARSET + 16] = "";
    if (strcmp(li.charSet, "UTF-8") == 0)
        strcpy(codeSetName, "UTF-8");
    else
        SetCodePage(li.locale, codeSetName);
    s->wire.clientCodeSet = mbGetCodeSet(codeSetName);

    memset(controlOut, 0, sizeof *controlOut);
    controlOut->cacheId = s->pooledSession          ? control->cacheId
                          : s->connectionPtr[queue] ? s->connectionPtr[queue]->cacheId
                                                    : control->cacheId;
    controlOut->user = NonEmpty(control->user);
    if (li.charSet[0] == '\0') {
        mbstrncpy(li.charSet, codeSetName, ZQ_MAX_CHARSET);
        li.charSet[ZQ_MAX_CHARSET] = '\0';
    }
    controlOut->localeInfo.locale = NonEmpty(li.locale);
    controlOut->localeInfo.charSet = NonEmpty(li.charSet);
    controlOut->localeInfo.timeZone = NonEmpty(li.timeZone);
    controlOut->localeInfo.customDateFormat = NonEmpty(li.customDateFormat);
    controlOut->localeInfo.customTimeFormat = NonEmpty(li.customTimeFormat);
    controlOut->localeInfo.separators = NonEmpty(li.separators);
    s->wire.clientCodeSet = mbGetCodeSet(li.charSet);
    s->encryptedPassword[0] = '\0';

    controlOut->operationTime = control->operationTime;
    controlOut->logMask = s->zqLoggingInfo.logTypeMask;
    LoadClientIPIntoAuth(control, status);
    controlOut->authString.type = ZQ_AUTH_STRING_TYPE;
    controlOut->authString.bytes.bytes_len = static_cast<u_int>(strlen(s->authString) + 1);
    controlOut->authString.bytes.bytes_val = reinterpret_cast<u_char *>(s->authString);
    controlOut->apiClientType = s->apiClientType;
    controlOut->vuiType = s->vuiType;
    controlOut->threadID = s->doOverrideExistingSession ? 1u : 0u;
    controlOut->timeout = 0;
    controlOut->done = TRUE;

    ZQConnectionStruct *inUse = s->connectionPtr[queue];
    s->currServerIdStruct = inUse ? GetServerIdStruct(s, inUse->server) : nullptr;
    const char *serverCodeSet = "";
    if (s->currServerIdStruct) {
        const char *lang = s->currServerIdStruct->language;
        serverCodeSet = strstr(lang, "SJIS") ? "SJIS" : strstr(lang, "UTF-8") ? "UTF-8" : lang;
    }
    s->wire.serverCodeSet = mbGetCodeSet(serverCodeSet);
    if (s->wire.clientCodeSet == kCodeSetUTF8 && s->wire.serverCodeSet != kCodeSetUTF8)
        s->wire.serverCodeSet = spoofServerCodeSet(s->wire.serverCodeSet);

    int rc = LoadPassword(s, control, queue, controlOut, status);
    if (rc != 0) return rc;

    if (firstListConn) {
        ZQBoolean c = FALSE;
        if (GetServerProtocolVersion(control, apiType, &c) >= 7 && c &&
            s->connectionList[ZQ_QUEUE_LIST]) {
            ZQConnectionStruct *head = s->connectionList[ZQ_QUEUE_LIST];
            s->connectionList[ZQ_QUEUE_LIST] = head->next;
            ZqFreeConnectionStruct(head);
            s->connectionPtr[ZQ_QUEUE_LIST] = nullptr;
            queue = ZQ_QUEUE_FAST;
        }
    }
    if (queue == ZQ_QUEUE_LIST) {
        s->latestListInfo.latestListSocket = 0;
        s->latestListInfo.controlCacheId = &controlOut->cacheId;
        s->latestListInfo.listCacheIdsArray = s->connectionPtr[ZQ_QUEUE_LIST]
                                                  ? s->connectionPtr[ZQ_QUEUE_LIST]->listCacheIds
                                                  : nullptr;
    }
    return ZqStatusListType(status);
}

void ZQRPCSaveControlStruct(ZQControlStruct *control, unsigned int serverCode) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || serverCode >= ZQ_QUEUE_COUNT) return;
    ZQStatusList scratch = {0, nullptr};
    ZQImpersonatedUserStruct *imp = GetImpersonatedUserForServer(control, &scratch);
    FreeZQStatusList(&scratch, FALSE);
    if (imp && imp->impersonatedUser[0] != '\0') {
        imp->impersonatedCacheId = control->cacheId;
        if (imp->originalCacheId == 0) imp->originalCacheId = control->cacheId;
    }
    if (s->pooledSession) return;
    unsigned int queue = serverCode;
    if (queue != ZQ_QUEUE_ADMIN) {
        ZQServerSocket *sock = s->serverSocketList;
        while (sock && strcmp(sock->server, control->server) != 0) sock = sock->next;
        if (s->rpcSocketNumber != 0)
            queue = s->rpcSocketNumber == ZQ_PROGRAM_ADMIN ? 0 : 1;
        else if (sock && sock->privateSocket != 0)
            queue = sock->privateSocket == ZQ_PROGRAM_ADMIN ? 0 : 1;
    }
    ZQConnectionStruct *conn = s->connectionPtr[queue];
    if (conn == nullptr || strcmp(conn->user, control->user) != 0 ||
        strcmp(conn->password, control->password) != 0 ||
        strcmp(conn->server, control->server) != 0) {
        for (conn = s->connectionList[queue]; conn && !SameIdentity(conn, control);)
            conn = conn->next;
        if (conn == nullptr) return;
        s->connectionPtr[queue] = conn;
    }
    conn->cacheId = control->cacheId;
    if (queue == ZQ_QUEUE_LIST) {
        unsigned int socket = s->latestListInfo.latestListSocket;
        unsigned int index =
            (socket != 0 && socket != ZQ_PROGRAM_ADMIN) ? socket - ZQ_PROGRAM_LIST : 35;
        if (index < ZQ_LIST_CACHE_IDS) conn->listCacheIds[index] = control->cacheId;
        s->latestListInfo = {0, nullptr, nullptr};
    }
}

}  // extern "C"
