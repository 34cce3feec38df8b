// The encryption of a new connection: the server's encryption information (procedure 97, asked
// like any call, so it steps down to the version the server speaks), the decision whether the
// connection encrypts, and the key exchange: the client's and the server's random bytes, the
// pre-master key encrypted under the server's public key, both data keys derived from them, and
// the server's proof of the session id under its data key. The server's public key arrives in
// clear and nothing vouches for it: the exchange keeps passive listeners out, not a man in the
// middle (the protocol gives nothing to pin the key against).
#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include <zq/messages.h>
#include <zq/release.h>
#include <zq/server_info.h>

#include "core/request.h"
#include "status/status.h"
#include "stubs/stub_call.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "wire/xdr_limits.h"

namespace {

constexpr unsigned int kPolicy = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_SECURITY_POLICY,
                       kPublicKey = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_KEY,
                       kDataAlg = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_DATA_ALGORITHM,
                       kPublicKeyAlg = ZQ_SERVER_INFO_PUBLIC_KEY_ENCRYPTION_ALGORITHM;

// The proof is the session id and nothing more: bytes after it are refused.
bool_t XdrSessionId(XDR *xdrs, int *id) {
    return xdr_int(xdrs, id) && (xdrs->x_op != XDR_DECODE || ZqWireBytesLeft(xdrs) == 0);
}

// The queue whose list holds the connection record (the fast queue when none does).
unsigned int QueueOf(ZQSessionControlBlock *s, const ZQConnectionStruct *conn) {
    for (unsigned int q = 0; q < ZQ_QUEUE_COUNT; ++q)
        for (ZQConnectionStruct *c = s->connectionList[q]; c; c = c->next)
            if (c == conn) return q;
    return ZQ_QUEUE_FAST;
}

// The control record of the two exchange calls: who is asking, nothing secret.
void FillControl(ZqControlStruct12 *c, ZQControlStruct *control) {
    memset(c, 0, sizeof *c);
    c->operationTime = OSNow(nullptr);
    c->user = control->user[0] ? control->user : nullptr;
    c->done = TRUE;
}

bool Call(ZQControlStruct *control, ZqStubProc stub, unsigned int queue, ZQBoolean lock,
          int apiType, void *arg, void **out, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    ZqStubProc proc = stub;
    if (proc == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return false;
    }
    auto call = lock ? ZQRPCCallServer : ZQRPCCallServer1;
    return call(control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal, ZQ_ERROR_TIMEOUT_READ, queue,
                apiType, nullptr, arg, out, status);
}

// The reply's status list joins the caller's; its worst type decides whether to go on.
int TakeStatus(ZqStatusList6 *reply, ZQStatusList *status) {
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(reply), status, status);
    return ZqStatusListType(status);
}

// A number the server sends in one of the value arms that hold one; false for any other arm,
// whose bytes are no number.
bool NumberOf(const ZqValueStruct &v, long *out) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            *out = v.ZqValueStruct_u.intVal;
            return true;
        case ZQ_DATA_TYPE_ENUM:
            *out = static_cast<long>(v.ZqValueStruct_u.enumVal);
            return true;
        case ZQ_DATA_TYPE_ULONG:
            *out = static_cast<long>(v.ZqValueStruct_u.ulongVal);
            return true;
        default:
            return false;
    }
}

// The key of option 129 copied into the caller's record, whose algorithm comes with option 168
// alone; false when memory ran out.
bool TakeKey(const ZqValueStruct &value, ZQPublicKey *key) {
    free(key->key);
    key->key = nullptr;
    key->keyBufferLen = 0;
    key->encAlgorithm = 0;
    const ZqByteList *bytes =
        value.dataType == ZQ_DATA_TYPE_BYTES ? value.ZqValueStruct_u.byteListVal : nullptr;
    if (bytes == nullptr || bytes->bytes.bytes_len == 0) return true;
    key->key = static_cast<unsigned char *>(malloc(bytes->bytes.bytes_len));
    if (key->key == nullptr) return false;
    memcpy(key->key, bytes->bytes.bytes_val, bytes->bytes.bytes_len);
    key->keyBufferLen = bytes->bytes.bytes_len;
    return true;
}

// Each item by its option number, in whatever order the server lists them; a setting that is
// not a number fails the request rather than be read through another value arm.
int ReadSettings(const ZqServerInfoList &list, int *policy, ZQPublicKey *key, int *dataAlg,
                 ZQStatusList *status) {
    for (u_int i = 0; i < list.ZqServerInfoList_len; ++i)
        if (list.ZqServerInfoList_val[i].operation == kPublicKey &&
            !TakeKey(list.ZqServerInfoList_val[i].value, key))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    for (u_int i = 0; i < list.ZqServerInfoList_len; ++i) {
        const ZqServerInfoStruct &item = list.ZqServerInfoList_val[i];
        int *into = item.operation == kPolicy         ? policy
                    : item.operation == kDataAlg      ? dataAlg
                    : item.operation == kPublicKeyAlg ? &key->encAlgorithm
                                                      : nullptr;
        if (into == nullptr) continue;
        long number = 0;
        if (!NumberOf(item.value, &number))
            return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_RPC_FAILED,
                                      "option %u: data type %u", item.operation,
                                      item.value.dataType);
        *into = static_cast<int>(number);
    }
    return 0;
}

// A server without the procedure: one that does not know it, or one the dispatcher found to
// speak the oldest version, which has none (it keeps a failed request there only then; any other
// failure, a server not registered with the port mapper among them, puts the version back to the
// top).
bool LacksTheProcedure(const ZQServerSocket *sock, enum clnt_stat why) {
    return why == RPC_PROCUNAVAIL || (sock != nullptr && sock->rpcVersion == ZQ_OLDEST_RPC_VERSION);
}

// A caller whose own settings demand encryption (a FIPS configuration, or a provider that
// requires it) gets a refusal against a server that offers none, never a clear connection.
int RefuseIfEncryptionDemanded(ZQStatusList *status) {
    if (!ZqProviderDemandsEncryption()) return 0;
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CONFIG_FROM_FIPS, "");
}

// A server from before encryption: policy 2, and nothing recorded with the provider, whose
// configuration is the process's and must stay free for a later server that offers encryption.
int WithoutEncryption(int *encryptPolicy, ZQStatusList *status) {
    *encryptPolicy = ZQ_POLICY_DISABLED;
    return RefuseIfEncryptionDemanded(status);
}

// The settings the server gave recorded with the provider; its refusal fails the call.
int RecordSettings(int policy, int dataAlg, int publicKeyAlg, ZQStatusList *status) {
    int rc = DYN_InitializeSecurity(0, dataAlg, 0, publicKeyAlg, 0, policy);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    return policy == ZQ_POLICY_DISABLED ? RefuseIfEncryptionDemanded(status) : 0;
}

// The request itself: TRUE with *result set, or FALSE with the reasons in `local` (and the
// session's last call failure).
ZQBoolean AskEncryptionInfo(ZQSessionControlBlock *s, ZQControlStruct *control, ZQBoolean lock,
                            void **result, ZQStatusList *local) {
    u_int options[] = {kPolicy, kPublicKey, kDataAlg, kPublicKeyAlg};
    ZqGetServerInfo12In arg = {};
    arg.control.operationTime = OSNow(nullptr);
    arg.control.done = TRUE;
    arg.requestList.ZqServerInfoRequestList_len = 4;
    arg.requestList.ZqServerInfoRequestList_val = options;
    // The key bytes cross as they are, never converted between code sets.
    ZQBoolean savedSkip = s->wire.skipSvrClntBytesConversion;
    s->wire.skipSvrClntBytesConversion = TRUE;
    ZqForgetLastCallFailure();
    ZQBoolean ok = Call(control, ZqGetCoreStubs()->getEncryptInfo, ZQ_QUEUE_FAST, lock, ZQ_API_CALL,
                        &arg, result, local);
    s->wire.skipSvrClntBytesConversion = savedSkip;
    return ok;
}

// Both data keys from the server's random bytes, the begin call's session id and a pre-master
// key of our own; TRUE once the server proved it holds them.
bool ExchangeKeys(ZQSessionControlBlock *s, ZQControlStruct *control, unsigned int queue,
                  ZQBoolean lock, const ZqServerEncryption &server, ZQClntKeyInfoStruct *keys,
                  ZQStatusList *status) {
    unsigned char clientRand[ZQ_RANDOM_BYTES_LEN], serverRand[ZQ_RANDOM_BYTES_LEN];
    unsigned char pmk[ZQ_PRE_MASTER_KEY_LEN];
    unsigned char *encPmk = nullptr;
    unsigned int encPmkLen = 0;
    void *out = nullptr;
    bool proved = false;
    do {
        if (DYN_GenRandomBytes(&s->encryptStruct, sizeof clientRand, clientRand) != 0) break;
        ZqKeyExchangeBegin12In begin = {};
        FillControl(&begin.control, control);
        memcpy(begin.clientRandBytes, clientRand, sizeof clientRand);
        if (!Call(control, ZqGetCoreStubs()->keyExchangeBegin, queue, lock, ZQ_API_INTERNAL, &begin,
                  &out, status))
            break;
        auto *bOut = static_cast<ZqKeyExchangeBegin12Out *>(out);
        memcpy(serverRand, bOut->serverRandBytes, sizeof serverRand);
        keys->sessionId = bOut->sessionId;
        int type = TakeStatus(&bOut->status, status);
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqKeyExchangeBegin12Out),
                 static_cast<char *>(out));
        if (type >= ZQ_RETURN_ERROR) break;

        if (DYN_GenRandomBytes(&s->encryptStruct, sizeof pmk, pmk) != 0 ||
            DYN_PublicKeyEncrypt(&s->encryptStruct, &server.publicKey, pmk, sizeof pmk, &encPmk,
                                 &encPmkLen) != 0)
            break;
        ZqKeyExchangeFinal12In fin = {};
        FillControl(&fin.control, control);
        fin.sessionId = keys->sessionId;
        fin.encPreMasterKey.ZqGuardedBytes_len = encPmkLen;
        fin.encPreMasterKey.ZqGuardedBytes_val = reinterpret_cast<char *>(encPmk);
        if (!Call(control, ZqGetCoreStubs()->keyExchangeFinal, queue, lock, ZQ_API_INTERNAL, &fin,
                  &out, status))
            break;
        auto *fOut = static_cast<ZqKeyExchangeFinal12Out *>(out);
        type = TakeStatus(&fOut->status, status);
        if (type < ZQ_RETURN_ERROR &&
            DYN_GenDataEncryptKeys(&s->encryptStruct, server.dataAlgorithm, pmk, serverRand,
                                   clientRand, &keys->svrDataKey, &keys->cntDataKey) == 0) {
            // The server shows it holds the keys: the session id comes back under its data key.
            int decoded = 0;
            proved =
                UnxdrAndDecrypt(
                    &s->encryptStruct, &keys->svrDataKey, reinterpret_cast<xdrproc_t>(XdrSessionId),
                    reinterpret_cast<unsigned char *>(fOut->encSessionId.ZqGuardedBytes_val),
                    fOut->encSessionId.ZqGuardedBytes_len, &decoded) == 0 &&
                decoded == keys->sessionId;
            if (!proved) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DATA_NOT_VERIFIED, "");
        }
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqKeyExchangeFinal12Out),
                 static_cast<char *>(out));
    } while (false);
    OPENSSL_cleanse(pmk, sizeof pmk);
    free(encPmk);
    return proved;
}

// Runs step(queue) with the connection being set up as its queue's record, whatever queue the
// caller is on, and puts the record in use back after.
template <typename Step>
int OnConnection(ZQSessionControlBlock *s, ZQConnectionStruct *connection, Step step) {
    const unsigned int queue = QueueOf(s, connection);
    ZQConnectionStruct *saved = s->connectionPtr[queue];
    s->connectionPtr[queue] = connection;
    int rc = step(queue);
    s->connectionPtr[queue] = saved;
    return rc;
}

}  // namespace

extern "C" {

int ZQGetEncryptInfo(ZQControlStruct *nullControl, int *encryptPolicy, ZQPublicKey *svrPublicKey,
                     int *dataEncryptAlg, ZQBoolean lockSession, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *s = ZqSessionOfControl(nullControl, nullptr);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    if (encryptPolicy == nullptr || svrPublicKey == nullptr || dataEncryptAlg == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
    const ZQServerSocket *sock = GetServerSocketPtr(s, nullControl->server);
    if (sock && sock->rpcVersion < ZQ_VERSION_KEY_EXCHANGE) {
        // A server known to speak a version before encryption is not asked.
        return WithoutEncryption(encryptPolicy, status);
    }
    ZQStatusList local = {0, nullptr};
    void *result = nullptr;
    ZQBoolean ok = AskEncryptionInfo(s, nullControl, lockSession, &result, &local);
    if (!ok && LacksTheProcedure(sock, ZqLastCallFailure())) {
        // A server from before encryption. Any other failure (no answer that decodes, a dropped
        // connection) fails the call that needed the answer: it never turns encryption off.
        FreeZQStatusList(&local, FALSE);
        return WithoutEncryption(encryptPolicy, status);
    }
    auto *out = static_cast<ZqGetServerInfo12Out *>(result);
    if (out) MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(&out->status), &local, &local);
    MergeZQStatusLists(&local, status, status);
    int rc = !ok ? ZQ_RETURN_ERROR
             : ZqStatusListType(status) >= ZQ_RETURN_ERROR
                 ? ZqStatusListType(status)
                 : ReadSettings(out->serverInfoList, encryptPolicy, svrPublicKey, dataEncryptAlg,
                                status);
    if (out)
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12Out),
                 static_cast<char *>(result));
    if (rc != 0) return rc;
    return RecordSettings(*encryptPolicy, *dataEncryptAlg, svrPublicKey->encAlgorithm, status);
}

int ZqLearnServerEncryption(ZQControlStruct *control, ZQConnectionStruct *connection,
                            ZQBoolean lockSession, ZqServerEncryption *server,
                            ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || connection == nullptr || server == nullptr || status == nullptr)
        return status ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "")
                      : ZQ_RETURN_ERROR;
    ZqForgetServerEncryption(server);
    server->policy = ZQ_POLICY_DISABLED;
    // A new exchange begins: the keys of the last one are gone whatever it finds.
    ZqFreeDataKeys(&connection->clntKeyInfo);
    int rc = OnConnection(s, connection, [&](unsigned int) {
        return ZQGetEncryptInfo(control, &server->policy, &server->publicKey,
                                &server->dataAlgorithm, lockSession, status);
    });
    if (rc >= ZQ_RETURN_ERROR) return rc;
    connection->securityPolicy = server->policy;
    int decided = ZqDecideConnectionEncryption(server->policy, server->publicKey.encAlgorithm,
                                               server->dataAlgorithm, &server->encrypt, status);
    if (decided != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, decided, "");
    if (!server->encrypt) connection->encryptAPICalls = FALSE;
    return ZqStatusListType(status);
}

int ZqExchangeKeys(ZQControlStruct *control, ZQConnectionStruct *connection, ZQBoolean lockSession,
                   const ZqServerEncryption *server, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || connection == nullptr || server == nullptr || status == nullptr)
        return status ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "")
                      : ZQ_RETURN_ERROR;
    ZQClntKeyInfoStruct keys = {};
    bool ok = OnConnection(s, connection, [&](unsigned int queue) {
        return ExchangeKeys(s, control, queue, lockSession, *server, &keys, status) ? 1 : 0;
    });
    if (!ok) {
        ZqFreeDataKeys(&keys);
        connection->encryptAPICalls = FALSE;
        if (ZqStatusListType(status) < ZQ_RETURN_ERROR)
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CRYPTO_LIBRARY, "");
        return ZqStatusListType(status);
    }
    connection->clntKeyInfo = keys;
    connection->encryptAPICalls = TRUE;
    return ZqStatusListType(status);
}

void ZqForgetServerEncryption(ZqServerEncryption *server) {
    if (server == nullptr) return;
    free(server->publicKey.key);
    *server = ZqServerEncryption{};
}

int ZQKeyExchange(ZQControlStruct *control, ZQConnectionStruct *connection, ZQBoolean lockSession,
                  ZQStatusList *status) {
    ZqServerEncryption server = {};
    int rc = ZqLearnServerEncryption(control, connection, lockSession, &server, status);
    if (rc < ZQ_RETURN_ERROR && server.encrypt)
        rc = ZqExchangeKeys(control, connection, lockSession, &server, status);
    else if (rc >= ZQ_RETURN_ERROR && connection)
        connection->encryptAPICalls = FALSE;
    ZqForgetServerEncryption(&server);
    return rc;
}

}  // extern "C"
