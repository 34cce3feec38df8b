// The wire control record of every call, loaded as the named steps of one contact: finding or
// making the connection record of the caller's server and user (with the server's encryption
// information and the key exchange) and the server's identity record (with its facts), the
// locale and code sets, the password in the form the server's protocol version reads, the queue
// a call travels on; and keeping the reply's cache id.
#include <stdlib.h>
#include <string.h>

#include <iterator>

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
    if (conn && conn->protocolVersion >= ZQ_VERSION_CONTROL_12) {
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

// The user of the call, from the session's callbacks when the caller named none; false when
// there is still none.
bool SettleUser(ZQSessionControlBlock *s, ZQControlStruct *control) {
    if (control->user[0] == '\0' && s->userFunc) {
        s->userFunc(control->user);
        control->user[sizeof control->user - 1] = '\0';
        if (control->user[0] != '\0' && control->authString[0] == '\0' && s->authFunc) {
            s->authFunc(control->authString);
            control->authString[sizeof control->authString - 1] = '\0';
        }
    }
    return control->user[0] != '\0';
}

// The steps of a load, in the order they run; a step names the one that follows it.
enum class Step {
    Connection,      // find the queue's connection record for this user, or make one
    EncryptionInfo,  // a new record: the server's encryption information and the decision
    KeyExchange,     // a new record that encrypts: the exchange of keys
    ServerIdentity,  // a new record: the identity record of its server, made on first meeting
    ServerFacts,     // a server met for the first time: the facts it gives of itself
    CodeSets,        // the locale, the client's and the server's code sets
    WireRecord,      // the wire control record, the password in the server's form, the queue
    Done,
    Failed,
};

// The contact in progress: what the load was handed, and what its steps made so far, so that a
// step that fails takes back what was made for this contact and nothing else.
struct Contact {
    Contact(ZQSessionControlBlock *s, ZQControlStruct *control, unsigned int serverCode,
            int apiType, ZqControlStruct12 *out, ZQBoolean lockSession, ZQStatusList *status)
        : s(s),
          control(control),
          queue(serverCode),
          apiType(apiType),
          out(out),
          lockSession(lockSession),
          status(status),
          lock(s, lockSession) {}
    ~Contact() { ZqForgetServerEncryption(&encryption); }

    ZQSessionControlBlock *s;
    ZQControlStruct *control;
    unsigned int queue;
    int apiType;
    ZqControlStruct12 *out;
    ZQBoolean lockSession;
    ZQStatusList *status;
    SessionLock lock;
    ZQBoolean firstListConn = FALSE;
    ZQConnectionStruct *made = nullptr;    // the connection record made for this contact
    ZQServerIdStruct *identity = nullptr;  // the identity record made for this contact
    ZqServerEncryption encryption = {};
    int rc = 0;

    Step Fail(int result) {
        rc = result;
        return Step::Failed;
    }
    // Takes back what this contact made; gives the failed step's result.
    int GiveUp() {
        if (made) {
            ZqUnlinkConnection(s, queue, made);
            ZqFreeConnectionStruct(made);
        }
        if (identity) UnlinkServerId(s, identity);
        return rc;
    }
};

// Versions of a new record: those of a record of the queue for the same server, else for the
// list queue the version the session speaks with the server.
void TakeVersions(Contact &c, ZQConnectionStruct *conn) {
    ZQConnectionStruct *sibling = c.s->connectionList[c.queue];
    while (sibling && strcmp(sibling->server, c.control->server) != 0) sibling = sibling->next;
    if (sibling) {
        conn->protocolVersion = sibling->protocolVersion;
        conn->protocolVersionCMDB = sibling->protocolVersionCMDB;
    } else if (c.queue == ZQ_QUEUE_LIST) {
        ZQBoolean known = FALSE;
        unsigned int v = GetServerProtocolVersion(c.control, c.apiType, &known);
        (c.apiType == ZQ_API_CMDB ? conn->protocolVersionCMDB : conn->protocolVersion) = v;
    }
}

// The server record of a server, without making one.
ZQServerSocket *KnownServerSocket(ZQSessionControlBlock *s, const char *server) {
    ZQServerSocket *sock = s->serverSocketList;
    while (sock && strcmp(sock->server, server) != 0) sock = sock->next;
    return sock;
}

Step FindOrMakeConnection(Contact &c) {
    ZQSessionControlBlock *s = c.s;
    s->currentControl = c.control;
    ZQServerSocket *sock = KnownServerSocket(s, c.control->server);
    c.queue =
        GetServerCode(c.control, s->rpcSocketNumber, sock, c.queue, c.apiType, &c.firstListConn);
    c.control->operationTime = OSNow(nullptr);
    ZQConnectionStruct *conn = s->connectionPtr[c.queue];
    if (conn && SameIdentity(conn, c.control)) return Step::CodeSets;
    if ((conn = GetConnectionStructForControlStruct(c.control, c.queue, c.status))) {
        s->connectionPtr[c.queue] = conn;
        return Step::CodeSets;
    }
    conn = ZqNewConnectionStruct(c.control, c.queue);
    if (conn == nullptr)
        return c.Fail(ZQAddErrorMessage(c.status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr));
    TakeVersions(c, conn);
    conn->next = s->connectionList[c.queue];
    s->connectionList[c.queue] = conn;
    s->connectionPtr[c.queue] = conn;
    c.made = conn;
    // A list-queue record made before any fast one travels clear, without an exchange.
    if (c.queue == ZQ_QUEUE_LIST && s->connectionPtr[ZQ_QUEUE_FAST] == nullptr) {
        conn->encryptAPICalls = FALSE;
        return Step::ServerIdentity;
    }
    return Step::EncryptionInfo;
}

Step AskEncryption(Contact &c) {
    int rc = ZqLearnServerEncryption(c.control, c.made, c.lockSession, &c.encryption, c.status);
    if (rc > ZQ_RETURN_WARNING) return c.Fail(rc);
    return c.encryption.encrypt ? Step::KeyExchange : Step::ServerIdentity;
}

Step ExchangeKeys(Contact &c) {
    int rc = ZqExchangeKeys(c.control, c.made, c.lockSession, &c.encryption, c.status);
    return rc > ZQ_RETURN_WARNING ? c.Fail(rc) : Step::ServerIdentity;
}

// The records this contact made are the session's from here on. Its calls stepped the server
// record down to the versions the server speaks, but a step-down reaches only the connection
// record of the queue the call used (the encryption information goes on the fast queue), so
// the record made here takes them from the server record: readers of the version find it there.
Step Keep(Contact &c) {
    if (ZQServerSocket *sock = KnownServerSocket(c.s, c.control->server); sock && c.made) {
        c.made->protocolVersion = sock->rpcVersion;
        c.made->protocolVersionCMDB = sock->rpcVersionCMDB;
    }
    c.s->connectionPtr[c.queue] = c.made;
    c.made = nullptr;
    c.identity = nullptr;
    return Step::CodeSets;
}

Step FindOrMakeIdentity(Contact &c) {
    ZQSessionControlBlock *s = c.s;
    if (GetServerIdStruct(s, c.control->server) != nullptr) return Keep(c);
    c.identity = NewServerId(c.control->server);
    if (c.identity == nullptr) {
        c.made = nullptr;  // the connection made before stays linked
        return c.Fail(ZQAddErrorMessage(c.status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr));
    }
    c.identity->next = s->serverIdList;
    s->serverIdList = c.identity;
    s->wire.serverCodeSet = mbGetCodeSet("");
    return Step::ServerFacts;
}

Step LearnServerFacts(Contact &c) {
    int rc = GetInitServerInfo(c.control, c.identity, TRUE, c.lockSession, c.status);
    return rc > ZQ_RETURN_WARNING ? c.Fail(rc) : Keep(c);
}

// The locale, the client's code set from it (or from the caller's character set), and the
// server's from the identity record of the server of the queue's connection.
Step SettleCodeSets(Contact &c) {
    ZQSessionControlBlock *s = c.s;
    SettleLocale(c.control);
    ZQLocalizationInfo &li = c.control->localeInfo;
    char codeSetName[ZQ_MAX_CHARSET + 16] = "";
    if (strcmp(li.charSet, "UTF-8") == 0)
        strcpy(codeSetName, "UTF-8");
    else
        SetCodePage(li.locale, codeSetName);
    s->wire.clientCodeSet = mbGetCodeSet(codeSetName);
    if (li.charSet[0] == '\0') {
        mbstrncpy(li.charSet, codeSetName, ZQ_MAX_CHARSET);
        li.charSet[ZQ_MAX_CHARSET] = '\0';
    }
    s->wire.clientCodeSet = mbGetCodeSet(li.charSet);

    ZQConnectionStruct *inUse = s->connectionPtr[c.queue];
    s->currServerIdStruct = inUse ? GetServerIdStruct(s, inUse->server) : nullptr;
    const char *serverCodeSet = "";
    if (s->currServerIdStruct) {
        const char *lang = s->currServerIdStruct->language;
        serverCodeSet = strstr(lang, "SJIS") ? "SJIS" : strstr(lang, "UTF-8") ? "UTF-8" : lang;
    }
    s->wire.serverCodeSet = mbGetCodeSet(serverCodeSet);
    if (s->wire.clientCodeSet == kCodeSetUTF8 && s->wire.serverCodeSet != kCodeSetUTF8)
        s->wire.serverCodeSet = spoofServerCodeSet(s->wire.serverCodeSet);
    return Step::WireRecord;
}

// A list call to a server of version 7 on travels on the fast queue: the list-queue record the
// first such call made is dropped again.
void DropFirstListRecord(Contact &c) {
    ZQSessionControlBlock *s = c.s;
    ZQBoolean known = FALSE;
    if (GetServerProtocolVersion(c.control, c.apiType, &known) < ZQ_OLDEST_RPC_VERSION || !known ||
        s->connectionList[ZQ_QUEUE_LIST] == nullptr)
        return;
    ZQConnectionStruct *head = s->connectionList[ZQ_QUEUE_LIST];
    s->connectionList[ZQ_QUEUE_LIST] = head->next;
    ZqFreeConnectionStruct(head);
    s->connectionPtr[ZQ_QUEUE_LIST] = nullptr;
    c.queue = ZQ_QUEUE_FAST;
}

Step FillWireRecord(Contact &c) {
    ZQSessionControlBlock *s = c.s;
    ZQControlStruct *control = c.control;
    ZqControlStruct12 *out = c.out;
    ZQLocalizationInfo &li = control->localeInfo;
    memset(out, 0, sizeof *out);
    out->cacheId = s->pooledSession            ? control->cacheId
                   : s->connectionPtr[c.queue] ? s->connectionPtr[c.queue]->cacheId
                                               : control->cacheId;
    out->user = NonEmpty(control->user);
    out->localeInfo.locale = NonEmpty(li.locale);
    out->localeInfo.charSet = NonEmpty(li.charSet);
    out->localeInfo.timeZone = NonEmpty(li.timeZone);
    out->localeInfo.customDateFormat = NonEmpty(li.customDateFormat);
    out->localeInfo.customTimeFormat = NonEmpty(li.customTimeFormat);
    out->localeInfo.separators = NonEmpty(li.separators);
    s->encryptedPassword[0] = '\0';
    out->operationTime = control->operationTime;
    out->logMask = s->zqLoggingInfo.logTypeMask;
    LoadClientIPIntoAuth(control, c.status);
    out->authString.type = ZQ_AUTH_STRING_TYPE;
    out->authString.bytes.bytes_len = static_cast<u_int>(strlen(s->authString) + 1);
    out->authString.bytes.bytes_val = reinterpret_cast<u_char *>(s->authString);
    out->apiClientType = s->apiClientType;
    out->vuiType = s->vuiType;
    out->threadID = s->doOverrideExistingSession ? 1u : 0u;
    out->timeout = 0;
    out->done = TRUE;

    int rc = LoadPassword(s, control, c.queue, out, c.status);
    if (rc != 0) return c.Fail(rc);
    if (c.firstListConn) DropFirstListRecord(c);
    if (c.queue == ZQ_QUEUE_LIST) {
        s->latestListInfo.latestListSocket = 0;
        s->latestListInfo.controlCacheId = &out->cacheId;
        ZQConnectionStruct *list = s->connectionPtr[ZQ_QUEUE_LIST];
        s->latestListInfo.listCacheIdsArray = list ? list->listCacheIds : nullptr;
    }
    return Step::Done;
}

struct StepRow {
    Step (*run)(Contact &);
    bool callsServer;  // runs without the load's mutex
};
// In the order of Step.
constexpr StepRow kSteps[] = {
    {FindOrMakeConnection, false}, {AskEncryption, true},    {ExchangeKeys, true},
    {FindOrMakeIdentity, false},   {LearnServerFacts, true}, {SettleCodeSets, false},
    {FillWireRecord, false},
};
static_assert(std::size(kSteps) == static_cast<size_t>(Step::Done));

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
    if (connection)
        return (apiType == ZQ_API_CMDB || version >= ZQ_OLDEST_RPC_VERSION) ? ZQ_QUEUE_FAST
                                                                            : ZQ_QUEUE_LIST;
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
    if (!SettleUser(s, control))
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_USER, nullptr);

    Contact c(s, control, serverCode, apiType, controlOut, lockSession, status);
    Step step = Step::Connection;
    while (step != Step::Done && step != Step::Failed) {
        const StepRow &row = kSteps[static_cast<int>(step)];
        // A step that calls the server runs without the mutex: the calls take it themselves.
        if (row.callsServer) c.lock.Leave();
        step = row.run(c);
        if (row.callsServer) c.lock.Enter();
    }
    if (step == Step::Failed) return c.GiveUp();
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
        ZQServerSocket *sock = KnownServerSocket(s, control->server);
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
