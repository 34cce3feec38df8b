// The key exchange of a new connection: the server's encryption settings, the client's and the
// server's random bytes, the pre-master key encrypted under the server's public key, both data
// keys derived from them, and the server's proof of the session id under its data key. The
// server's public key arrives in clear and nothing vouches for it: the exchange keeps passive
// listeners out, not a man in the middle (the protocol gives nothing to pin the key against).
#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "core/request.h"
#include "status/status.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"
#include "wire/xdr_limits.h"

namespace {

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
          ZqControlStruct12 *ctl, void *arg, void **out, ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    ZqStubProc proc = stub;
    if (proc == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return false;
    }
    auto call = lock ? ZQRPCCallServer : ZQRPCCallServer1;
    return call(control, &proc, FALSE, FALSE, FALSE, s->timeoutNormal, ZQ_ERROR_TIMEOUT_READ, queue,
                ZQ_API_INTERNAL, ctl, arg, out, status);
}

// The reply's status list joins the caller's; its worst type decides whether to go on.
int TakeStatus(ZqStatusList6 *reply, ZQStatusList *status) {
    MergeZQStatusLists(reinterpret_cast<ZQStatusList *>(reply), status, status);
    return ZqStatusListType(status);
}

}  // namespace

extern "C" {

int ZQKeyExchange(ZQControlStruct *control, ZQConnectionStruct *connection, ZQBoolean lockSession,
                  ZQStatusList *status) {
    ZQSessionControlBlock *s = ZqSessionOfControl(control, nullptr);
    if (s == nullptr || connection == nullptr || status == nullptr)
        return status ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "")
                      : ZQ_RETURN_ERROR;
    ZqFreeDataKeys(&connection->clntKeyInfo);
    const unsigned int queue = QueueOf(s, connection);
    // The exchange runs on the connection being set up, whatever queue the caller is on.
    ZQConnectionStruct *saved = s->connectionPtr[queue];
    s->connectionPtr[queue] = connection;

    int policy = ZQ_POLICY_DISABLED, dataAlg = 0;
    ZQPublicKey pub = {0, nullptr, 0};
    int rc = ZQGetEncryptInfo(control, &policy, &pub, &dataAlg, lockSession, status);
    ZQBoolean encrypt = FALSE;
    if (rc < ZQ_RETURN_ERROR) {
        connection->securityPolicy = policy;
        int decided =
            ZqDecideConnectionEncryption(policy, pub.encAlgorithm, dataAlg, &encrypt, status);
        if (decided != 0) rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, decided, "");
    }
    if (rc >= ZQ_RETURN_ERROR || !encrypt) {
        connection->encryptAPICalls = FALSE;
        free(pub.key);
        s->connectionPtr[queue] = saved;
        return rc >= ZQ_RETURN_ERROR ? rc : ZqStatusListType(status);
    }

    unsigned char clientRand[ZQ_RANDOM_BYTES_LEN], serverRand[ZQ_RANDOM_BYTES_LEN];
    unsigned char pmk[ZQ_PRE_MASTER_KEY_LEN];
    unsigned char *encPmk = nullptr;
    unsigned int encPmkLen = 0;
    ZQClntKeyInfoStruct keys = {};
    void *out = nullptr;
    bool ok = false;
    do {
        if (DYN_GenRandomBytes(&s->encryptStruct, sizeof clientRand, clientRand) != 0) break;
        ZqKeyExchangeBegin12In begin = {};
        FillControl(&begin.control, control);
        memcpy(begin.clientRandBytes, clientRand, sizeof clientRand);
        if (!Call(control, ZqGetCoreStubs()->keyExchangeBegin, queue, lockSession, nullptr, &begin,
                  &out, status))
            break;
        auto *bOut = static_cast<ZqKeyExchangeBegin12Out *>(out);
        memcpy(serverRand, bOut->serverRandBytes, sizeof serverRand);
        keys.sessionId = bOut->sessionId;
        int type = TakeStatus(&bOut->status, status);
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqKeyExchangeBegin12Out),
                 static_cast<char *>(out));
        if (type >= ZQ_RETURN_ERROR) break;

        if (DYN_GenRandomBytes(&s->encryptStruct, sizeof pmk, pmk) != 0 ||
            DYN_PublicKeyEncrypt(&s->encryptStruct, &pub, pmk, sizeof pmk, &encPmk, &encPmkLen) !=
                0)
            break;
        ZqKeyExchangeFinal12In fin = {};
        FillControl(&fin.control, control);
        fin.sessionId = keys.sessionId;
        fin.encPreMasterKey.ZqGuardedBytes_len = encPmkLen;
        fin.encPreMasterKey.ZqGuardedBytes_val = reinterpret_cast<char *>(encPmk);
        if (!Call(control, ZqGetCoreStubs()->keyExchangeFinal, queue, lockSession, nullptr, &fin,
                  &out, status))
            break;
        auto *fOut = static_cast<ZqKeyExchangeFinal12Out *>(out);
        type = TakeStatus(&fOut->status, status);
        bool proved = false;
        if (type < ZQ_RETURN_ERROR &&
            DYN_GenDataEncryptKeys(&s->encryptStruct, dataAlg, pmk, serverRand, clientRand,
                                   &keys.svrDataKey, &keys.cntDataKey) == 0) {
            // The server shows it holds the keys: the session id comes back under its data key.
            int decoded = 0;
            proved =
                UnxdrAndDecrypt(
                    &s->encryptStruct, &keys.svrDataKey, reinterpret_cast<xdrproc_t>(XdrSessionId),
                    reinterpret_cast<unsigned char *>(fOut->encSessionId.ZqGuardedBytes_val),
                    fOut->encSessionId.ZqGuardedBytes_len, &decoded) == 0 &&
                decoded == keys.sessionId;
            if (!proved) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DATA_NOT_VERIFIED, "");
        }
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqKeyExchangeFinal12Out),
                 static_cast<char *>(out));
        ok = proved;
    } while (false);

    OPENSSL_cleanse(pmk, sizeof pmk);
    free(encPmk);
    free(pub.key);
    s->connectionPtr[queue] = saved;
    if (!ok) {
        ZqFreeDataKeys(&keys);
        if (ZqStatusListType(status) < ZQ_RETURN_ERROR)
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CRYPTO_LIBRARY, "");
        return ZqStatusListType(status);
    }
    connection->clntKeyInfo = keys;
    connection->encryptAPICalls = TRUE;
    return ZqStatusListType(status);
}

}  // extern "C"
