// What the call benchmarks measure the library against: a library session on the loopback test
// server after its first contact, the request record a bare client sends in its place, a bare
// clear call and a bare sealing client (DES-CBC and HMAC-MD5 under the session keys the library
// agreed, the same envelope). Shared by call_bench and thread_bench.
#ifndef ZQ_BENCH_BARE_CLIENT_H
#define ZQ_BENCH_BARE_CLIENT_H

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/request.h"
#include "core/session.h"
#include "stubs/stub_call.h"
#include "zq_plain.h"

namespace zqbench {

constexpr unsigned kProcServerInfo = 36;
constexpr struct timeval kTimeout = {25, 0};

// A library session of user Demo on the test server after its first contact; clear or sealed.
struct LibrarySession {
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    unsigned int options[1] = {4};
    ZQServerInfoRequestList request = {1, options};
    bool Open(unsigned port, bool encrypt) {
        strcpy(control.user, "Demo");
        strcpy(control.password, "Demo-password");
        strcpy(control.server, "127.0.0.1");
        if (ZQInitialization(&control, &status) >= ZQ_RETURN_ERROR) return false;
        Block()->rpcTcpPort = port;
        if (!Call()) return false;
        ZQConnectionStruct *conn = Connection();
        if (conn == nullptr || conn->clntKeyInfo.cntDataKey.keys == nullptr) return false;
        Seal(encrypt);
        return true;
    }
    // Clear or sealed calls from now on (the session keys stay agreed either way).
    void Seal(bool encrypt) { Connection()->encryptAPICalls = encrypt ? TRUE : FALSE; }
    ZQSessionControlBlock *Block() { return GetSessionControlBlockPtr(&control, nullptr); }
    ZQConnectionStruct *Connection() { return Block()->connectionPtr[ZQ_QUEUE_FAST]; }
    bool Call() {
        ZQServerInfoList info = {0, nullptr};
        FreeZQStatusList(&status, FALSE);
        int rc = ZQGetServerInfo(&control, &request, &info, &status);
        bool ok = rc < ZQ_RETURN_ERROR && info.numItems == 1;
        FreeZQServerInfoList(&info, FALSE);
        return ok;
    }
    ~LibrarySession() {
        FreeZQStatusList(&status, FALSE);
        ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
};

// The request record a bare client sends, with what the library's request holds: the same
// reserved properties (the client's source id and the overlay mode), the same authentication
// string, and the password in the transport form the library sent. The plain routines refuse
// NULL texts, so every text the library leaves out is empty here.
struct BareRequest {
    char user[5] = "Demo", empty[1] = "";
    std::string password, sourceId, auth;
    u_int options[1] = {4};
    ZqPropStruct props[2] = {};
    ZqGetServerInfo12In in = {};
    explicit BareRequest(ZQSessionControlBlock *block)
        : password(block->encryptedPassword),
          sourceId(block->machineSourceId),
          auth(block->authString) {
        ZqControlStruct12 &c = in.control;
        c.user = user;
        c.password = password.data();
        c.impersonation = empty;
        ZqLocalizationInfo &l = c.localeInfo;
        l.locale = l.charSet = l.timeZone = l.customDateFormat = l.customTimeFormat = l.separators =
            empty;
        c.authString.type = 7;
        c.authString.bytes.bytes_len = static_cast<u_int>(auth.size() + 1);
        c.authString.bytes.bytes_val = reinterpret_cast<u_char *>(auth.data());
        props[0].prop = 2;
        props[0].value.dataType = 4;
        props[0].value.ZqValueStruct_u.charVal = sourceId.data();
        props[1].prop = 60068;
        props[1].value.dataType = 2;
        props[1].value.ZqValueStruct_u.intVal = block->granularOverlayMode;
        c.reservedPropList.ZqPropList_len = 2;
        c.reservedPropList.ZqPropList_val = props;
        c.done = TRUE;
        in.requestList.ZqServerInfoRequestList_len = 1;
        in.requestList.ZqServerInfoRequestList_val = options;
    }
};

bool BareClearCall(CLIENT *client, BareRequest *request) {
    ZqGetServerInfo12Out out = {};
    enum clnt_stat st = clnt_call(client, kProcServerInfo,
                                  reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12In),
                                  reinterpret_cast<caddr_t>(&request->in),
                                  reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                                  reinterpret_cast<caddr_t>(&out), kTimeout);
    bool ok = st == RPC_SUCCESS && out.serverInfoList.ZqServerInfoList_len == 1;
    clnt_freeres(client, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                 reinterpret_cast<caddr_t>(&out));
    return ok;
}

// A bare sealing client: the envelope is DES-CBC(text) then DES-CBC(HMAC-MD5(text)), each from
// the direction's IV, under that direction's key; set up once, as any careful client would.
class BareSealer {
  public:
    bool Open(const ZQClntKeyInfoStruct &keys) {
        lib_ = OSSL_LIB_CTX_new();
        if (!lib_ || !OSSL_PROVIDER_load(lib_, "default") || !OSSL_PROVIDER_load(lib_, "legacy"))
            return false;
        des_ = EVP_CIPHER_fetch(lib_, "DES-CBC", nullptr);
        hmac_ = EVP_MAC_fetch(lib_, "HMAC", nullptr);
        if (!des_ || !hmac_) return false;
        sessionId_ = keys.sessionId;
        return Direction(keys.cntDataKey, 1, &send_) && Direction(keys.svrDataKey, 0, &receive_);
    }
    ~BareSealer() {
        for (Dir *d : {&send_, &receive_}) {
            EVP_CIPHER_CTX_free(d->cipher);
            EVP_MAC_CTX_free(d->mac);
        }
        EVP_MAC_free(hmac_);
        EVP_CIPHER_free(des_);
        OSSL_LIB_CTX_free(lib_);
    }

    bool Call(CLIENT *client, BareRequest *request) {
        XDR x;
        plain_.resize(4096);
        xdrmem_create(&x, plain_.data(), static_cast<u_int>(plain_.size()), XDR_ENCODE);
        bool ok = zqplain_xdr_ZqGetServerInfo12In(&x, &request->in);
        u_int len = xdr_getpos(&x);
        xdr_destroy(&x);
        if (!ok || !Seal(plain_.data(), len, &sealed_)) return false;
        ZqEncryptRPCCntToSvr in = {};
        in.in.in_len = static_cast<u_int>(sealed_.size());
        in.in.in_val = sealed_.data();
        in.sessionId = sessionId_;
        ZqEncryptRPCSvrToCnt out = {};
        enum clnt_stat st = clnt_call(client, kProcServerInfo | ZQ_ENCRYPTED_PROC_BIT,
                                      reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCCntToSvr),
                                      reinterpret_cast<caddr_t>(&in),
                                      reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                                      reinterpret_cast<caddr_t>(&out), kTimeout);
        ok = st == RPC_SUCCESS && Open(out.out.out_val, out.out.out_len, &plain_, &len);
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                     reinterpret_cast<caddr_t>(&out));
        if (!ok) return false;
        ZqGetServerInfo12Out result = {};
        xdrmem_create(&x, plain_.data(), len, XDR_DECODE);
        ok = zqplain_xdr_ZqGetServerInfo12Out(&x, &result) &&
             result.serverInfoList.ZqServerInfoList_len == 1;
        xdr_destroy(&x);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                 reinterpret_cast<char *>(&result));
        return ok;
    }

  private:
    struct Dir {
        EVP_CIPHER_CTX *cipher = nullptr;
        EVP_MAC_CTX *mac = nullptr;
        unsigned char iv[8];
    };

    bool Direction(const ZQDataKeyStruct &key, int enc, Dir *d) {
        d->cipher = EVP_CIPHER_CTX_new();
        d->mac = EVP_MAC_CTX_new(hmac_);
        char md5[] = "MD5";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, md5, 0),
                               OSSL_PARAM_construct_end()};
        memcpy(d->iv, key.keys + 8, 8);
        return d->cipher && d->mac &&
               EVP_CipherInit_ex2(d->cipher, des_, key.keys, d->iv, enc, nullptr) == 1 &&
               EVP_MAC_init(d->mac, key.macKey, ZQ_MAC_KEY_LEN, params) == 1;
    }

    static bool Cipher(Dir *d, const unsigned char *in, int len, unsigned char *out, int *outLen) {
        int n1 = 0, n2 = 0;
        bool ok = EVP_CipherInit_ex2(d->cipher, nullptr, nullptr, d->iv, -1, nullptr) == 1 &&
                  EVP_CipherUpdate(d->cipher, out, &n1, in, len) == 1 &&
                  EVP_CipherFinal_ex(d->cipher, out + n1, &n2) == 1;
        *outLen = n1 + n2;
        return ok;
    }

    static bool Mac(Dir *d, const unsigned char *in, size_t len, unsigned char *mac) {
        size_t n = 0;
        return EVP_MAC_init(d->mac, nullptr, 0, nullptr) == 1 &&
               EVP_MAC_update(d->mac, in, len) == 1 && EVP_MAC_final(d->mac, mac, &n, 16) == 1 &&
               n == 16;
    }

    bool Seal(const char *plain, u_int len, std::vector<char> *out) {
        auto *p = reinterpret_cast<const unsigned char *>(plain);
        unsigned char mac[16];
        out->resize(len + 8 + 24);
        auto *o = reinterpret_cast<unsigned char *>(out->data());
        int n1 = 0, n2 = 0;
        if (!Mac(&send_, p, len, mac) || !Cipher(&send_, p, static_cast<int>(len), o, &n1) ||
            !Cipher(&send_, mac, 16, o + n1, &n2))
            return false;
        out->resize(static_cast<size_t>(n1 + n2));
        return true;
    }

    bool Open(const char *sealed, u_int len, std::vector<char> *plain, u_int *plainLen) {
        if (len < 32 || len % 8 != 0) return false;
        auto *s = reinterpret_cast<const unsigned char *>(sealed);
        plain->resize(len + 8);
        auto *p = reinterpret_cast<unsigned char *>(plain->data());
        unsigned char remote[32], local[16];
        int n1 = 0, n2 = 0;
        if (!Cipher(&receive_, s, static_cast<int>(len - 24), p, &n1) ||
            !Cipher(&receive_, s + len - 24, 24, remote, &n2) || n2 != 16 ||
            !Mac(&receive_, p, static_cast<size_t>(n1), local) ||
            CRYPTO_memcmp(local, remote, 16) != 0)
            return false;
        *plainLen = static_cast<u_int>(n1);
        return true;
    }

    OSSL_LIB_CTX *lib_ = nullptr;
    EVP_CIPHER *des_ = nullptr;
    EVP_MAC *hmac_ = nullptr;
    int32_t sessionId_ = 0;
    Dir send_, receive_;
    std::vector<char> plain_, sealed_;
};

}  // namespace zqbench

#endif
