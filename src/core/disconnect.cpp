// The end of a session's server connections: the current user is released on every connection
// (on the fast queue only for a pooled session), then the connection, socket, identity and
// impersonation records are freed. The releases run on a scratch copy of the control record, so
// the caller's record never receives another connection's user, password or authentication.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include <openssl/crypto.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "core/request.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

void ReleaseUser(ZQControlStruct *control, ZqReleaseCurrentUser12In *arg, unsigned int queue) {
    ZQStatusList local = {0, nullptr};
    void *out = nullptr;
    ZqStubProc proc = ZqGetCoreStubs()->releaseCurrentUser;
    if (proc != nullptr &&
        ZQRPCCallServer(control, &proc, FALSE, FALSE, FALSE, 1, ZQ_ERROR_TIMEOUT_CHANGE, queue,
                        ZQ_API_CALL, &arg->control, arg, &out, &local) &&
        out != nullptr)
        // The answer's status list is of no use at the end of a session, but it is released.
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqStatusOnly12Out), static_cast<char *>(out));
    FreeZQStatusList(&local, FALSE);
}

void SetName(char *dst, const char *src) {
    mbstrncpy(dst, src, ZQ_MAX_ACCESS_NAME_SIZE);
    dst[ZQ_MAX_ACCESS_NAME_SIZE] = '\0';
}

// A scratch control record of the session that speaks for one connection.
void ScratchFor(ZQControlStruct *scratch, const ZQControlStruct *control,
                const ZQConnectionStruct *conn) {
    *scratch = *control;
    scratch->cacheId = conn->cacheId;
    memcpy(scratch->user, conn->user, sizeof scratch->user);
    memcpy(scratch->password, conn->password, sizeof scratch->password);
    memcpy(scratch->server, conn->server, sizeof scratch->server);
    memcpy(scratch->authString, conn->authString, sizeof scratch->authString);
}

void ReleaseUsers(ZQSessionControlBlock *s, unsigned int queue, ZQControlStruct &scratch,
                  ZQConnectionStruct *conn) {
    ZqReleaseCurrentUser12In arg = {};
    ZQStatusList local = {0, nullptr};
    int rc = ZQLoadRPCControlStruct(&scratch, queue, ZQ_API_CALL, &arg.control, &local);
    FreeZQStatusList(&local, FALSE);
    SetName(arg.userName, scratch.user);
    arg.cacheId = scratch.cacheId;
    if (rc < ZQ_RETURN_ERROR) {
        if (queue == ZQ_QUEUE_LIST) {
            s->chunkSemaphore = 1;
            for (int k = 0; k < ZQ_LIST_CACHE_IDS; ++k) {
                if (conn->listCacheIds[k] == -1) continue;
                arg.cacheId = conn->listCacheIds[k];
                s->chunkRpc =
                    k < 35 ? ZQ_PROGRAM_LIST + static_cast<unsigned>(k) : ZQ_PROGRAM_ADMIN;
                if (arg.cacheId != 0) ReleaseUser(&scratch, &arg, queue);
                ZQRPCCloseSocket(&scratch, ZQ_QUEUE_LIST);
            }
            s->chunkSemaphore = 0;
        } else if (scratch.cacheId != 0) {
            ReleaseUser(&scratch, &arg, queue);
        }
    }
}

// Releases the connection's users on the server; false when that needed memory that is not
// there (the server ends the users with the connection, which the caller closes all the same).
bool ReleaseConnection(ZQSessionControlBlock *s, ZQControlStruct *control, unsigned int queue,
                       ZQConnectionStruct *conn) {
    ZQControlStruct scratch;
    ScratchFor(&scratch, control, conn);
    bool released = true;
    try {
        ReleaseUsers(s, queue, scratch, conn);
    } catch (...) {
        released = false;
        s->chunkSemaphore = 0;
    }
    OPENSSL_cleanse(&scratch, sizeof scratch);
    ZqSessionOfControl(control, nullptr);
    return released;
}

}  // namespace

extern "C" {

int ZQDisconnect(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_OK;
    ZqResetStatusList(status);
    ZQStatusList local = {0, nullptr};
    ZQSessionControlBlock *s = ZqSessionOfControl(control, &local);
    FreeZQStatusList(&local, FALSE);
    if (s == nullptr) return ZQ_RETURN_OK;

    bool released = true;  // every user released on its server; the session ends either way
    if (control->cacheId != 0) {
        try {
            ZQSetImpersonatedUser(control, nullptr, &local);
        } catch (...) {
            released = false;
        }
        FreeZQStatusList(&local, FALSE);
    }
    if (s->pooledSession) {
        if (control->cacheId != 0) {
            ZQControlStruct scratch = *control;
            ZqReleaseCurrentUser12In arg = {};
            ZQLoadRPCControlStruct(&scratch, ZQ_QUEUE_FAST, ZQ_API_CALL, &arg.control, &local);
            FreeZQStatusList(&local, FALSE);
            arg.control.cacheId = control->cacheId;
            SetName(arg.userName, control->user);
            arg.cacheId = control->cacheId;
            ReleaseUser(&scratch, &arg, ZQ_QUEUE_FAST);
            OPENSSL_cleanse(&scratch, sizeof scratch);
            ZqSessionOfControl(control, nullptr);
        }
        return ZQ_RETURN_OK;
    }

    for (unsigned int q = 0; q < ZQ_QUEUE_COUNT; ++q) {
        while (ZQConnectionStruct *conn = s->connectionList[q]) {
            released = ReleaseConnection(s, control, q, conn) && released;
            ZqUnlinkConnection(s, q, conn);
            ZqFreeConnectionStruct(conn);
        }
        s->connectionPtr[q] = nullptr;
        if (s->client[q]) {
            for (ZQServerSocket *p = s->serverSocketList; p; p = p->next)
                if (p->client == s->client[q]) p->client = nullptr;
            ZQRPCCloseSocket(control, q);
        }
    }
    ZqDestroyClient(reinterpret_cast<CLIENT **>(&s->clientTC));
    ZQServerSocket *sockets;
    {
        zq::OSLock lock(&s->clientMutex);
        sockets = s->serverSocketList;
        s->serverSocketList = s->serverSocketPtr = nullptr;
    }
    while (ZQServerSocket *p = sockets) {
        sockets = p->next;
        for (CLIENT *c : {p->client, p->clientCMDB}) {
            if (c == nullptr) continue;
            ZqForgetClient(c);
            clnt_destroy(c);
        }
        free(p);
    }
    while (ZQServerIdStruct *id = s->serverIdList) {
        s->serverIdList = id->next;
        free(id);
    }
    s->currServerIdStruct = nullptr;
    while (ZQImpersonatedUserStruct *imp = s->impersonatedUserList) {
        s->impersonatedUserList = imp->next;
        free(imp);
    }
    if (!released) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    return ZQ_RETURN_OK;
}

}  // extern "C"
