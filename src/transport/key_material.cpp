// Key material of the built-in provider: random bytes, the extra seed gatherer, RSA key pairs
// with e = 3 (the server's format; the server's key arrives unauthenticated, so no server
// authentication is claimed by the exchange), RSA-OAEP with SHA-1 (blinding stays on), the
// HMAC-MD5 MAC and the derivation of both directions' data keys from the pre-master key.
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "transport/crypto_context.h"
#include "transport/crypto_trace.h"
#include "transport/provider_builtin.h"

namespace {

constexpr const char *kPublicKeyAlgNames[ZQ_PK_ALG_COUNT] = {
    "Disabled",    "Obsolete ECC 163", "Obsolete ECC 239", "Obsolete ECC 571",
    "RSA 512-bit", "RSA 1024-bit",     "RSA 2048-bit"};

constexpr unsigned kPublicExponent = 3;
std::atomic<long> gPreviousMicroseconds{0};

void FreeSecret(void *p, size_t len) {
    if (p == nullptr) return;
    OPENSSL_cleanse(p, len);
    free(p);
}

void FreeHex(char *hex) {
    if (hex == nullptr) return;
    OPENSSL_cleanse(hex, strlen(hex));
    OPENSSL_free(hex);
}

// An RSA key from its parts: n and e for a public key, with d for a key that can decrypt.
EVP_PKEY *KeyFromParts(const BIGNUM *n, const BIGNUM *d) {
    OSSL_LIB_CTX *lib = ZqCryptoContext();
    if (lib == nullptr || n == nullptr) return nullptr;
    BIGNUM *e = BN_new();
    OSSL_PARAM_BLD *bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM *params = nullptr;
    EVP_PKEY_CTX *ctx = nullptr;
    EVP_PKEY *pkey = nullptr;
    if (e && bld && BN_set_word(e, kPublicExponent) == 1 &&
        OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
        OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
        (d == nullptr || OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_D, d) == 1) &&
        (params = OSSL_PARAM_BLD_to_param(bld)) != nullptr &&
        (ctx = EVP_PKEY_CTX_new_from_name(lib, "RSA", nullptr)) != nullptr &&
        EVP_PKEY_fromdata_init(ctx) == 1) {
        if (EVP_PKEY_fromdata(ctx, &pkey, d ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params) != 1)
            pkey = nullptr;
    }
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);  // holds a copy of d: OSSL_PARAM_BLD_to_param allocates securely
    OSSL_PARAM_BLD_free(bld);
    BN_free(e);
    return pkey;
}

// One OAEP (SHA-1) operation with a key; the output buffer is the RSA size.
int OaepRun(bool encrypt, EVP_PKEY *pkey, const unsigned char *in, unsigned inLen,
            unsigned char **out, unsigned *outLen) {
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_pkey(ZqCryptoContext(), pkey, nullptr);
    if (ctx == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    int rc = ZQ_ERROR_CRYPTO_LIBRARY;
    size_t size = 0;
    unsigned char *buf = nullptr;
    static const unsigned char kNothing = 0;
    if (!in) in = &kNothing;
    bool ready = (encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
                 EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
                 EVP_PKEY_CTX_set_rsa_oaep_md_name(ctx, "SHA1", nullptr) == 1 &&
                 EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx, "SHA1", nullptr) == 1;
    if (ready) ready = EVP_PKEY_get_size(pkey) > 0;
    if (ready) {
        size = static_cast<size_t>(EVP_PKEY_get_size(pkey));
        buf = static_cast<unsigned char *>(malloc(size));
        if (buf == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
    }
    if (buf) {
        size_t len = size;
        int ok = encrypt ? EVP_PKEY_encrypt(ctx, buf, &len, in, inLen)
                         : EVP_PKEY_decrypt(ctx, buf, &len, in, inLen);
        if (ok == 1 && len <= size) {
            *out = buf;
            *outLen = static_cast<unsigned>(len);
            buf = nullptr;
            rc = 0;
        }
    }
    FreeSecret(buf, size);
    EVP_PKEY_CTX_free(ctx);
    return rc;
}

}  // namespace

extern "C" {

const char *ZqPublicKeyAlgName(int encAlgorithm) {
    return (encAlgorithm >= 0 && encAlgorithm < ZQ_PK_ALG_COUNT) ? kPublicKeyAlgNames[encAlgorithm]
                                                                 : "Invalid";
}

int STAT_GenRandomBytes(ZQEncryptStruct *, int randOutputLen, unsigned char *randOutput) {
    int rc = (randOutputLen < 0 || (randOutput == nullptr && randOutputLen > 0))
                 ? ZQ_ERROR_CRYPTO_LIBRARY
                 : ZqCryptoRandom(randOutput, static_cast<size_t>(randOutputLen));
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "GenRandomBytes Return:%d\n", rc);
    return rc;
}

// Extra seed for the generator: process and time details mixed through SHA-1. It adds to the
// generator's own entropy, never replaces it.
int GenSeedValue(ZQEncryptStruct *, unsigned char *seedBuffer, int bufferSize) {
    if (seedBuffer == nullptr || bufferSize < 0) return ZQ_ERROR_CRYPTO_LIBRARY;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    unsigned long seconds = static_cast<unsigned long>(time(nullptr));
    unsigned long pid = static_cast<unsigned long>(getpid());
    int onStack = 0;
    uintptr_t stackAddr = reinterpret_cast<uintptr_t>(&onStack);
    void *block = malloc(4);
    uintptr_t heapAddr = reinterpret_cast<uintptr_t>(block);
    free(block);
    long usec = tv.tv_usec;
    long diff = usec - gPreviousMicroseconds.exchange(usec, std::memory_order_relaxed);

    auto b = [](unsigned long v, int i) { return static_cast<unsigned>((v >> (8 * i)) & 0xFF); };
    unsigned char work[256];
    unsigned char md[20];
    int produced = 0;
    for (unsigned r = 0; produced < bufferSize; ++r) {
        unsigned m[4];
        if (r % 2 == 0) {
            m[0] = b(seconds, 0) + b(pid, 0) - b(static_cast<unsigned long>(usec), 0);
            m[1] = b(stackAddr, 1) + b(heapAddr, 0) - b(seconds, 1);
            m[2] = b(static_cast<unsigned long>(usec), 1) + b(static_cast<unsigned long>(diff), 0);
            m[3] = b(heapAddr, 1) - b(pid, 1) + b(stackAddr, 0);
        } else {
            m[0] = b(static_cast<unsigned long>(usec), 0) - b(heapAddr, 2) + b(pid, 1);
            m[1] = b(seconds, 0) + b(static_cast<unsigned long>(diff), 1) - b(stackAddr, 2);
            m[2] = b(stackAddr, 0) + b(seconds, 2) - b(static_cast<unsigned long>(usec), 2);
            m[3] = b(pid, 0) - b(heapAddr, 0) + b(seconds, 3);
        }
        for (unsigned k = 0; k < 256; k += 4) {
            if (r % 2 == 0) {
                work[k] = static_cast<unsigned char>(m[0] + k);
                work[k + 1] = static_cast<unsigned char>(m[1] + k + r);
                work[k + 2] = static_cast<unsigned char>(m[2] + k + r);
                work[k + 3] = static_cast<unsigned char>(m[3] + k);
            } else {
                work[k] = static_cast<unsigned char>(m[0] + k + r);
                work[k + 1] = static_cast<unsigned char>(m[1] + k);
                work[k + 2] = static_cast<unsigned char>(m[2] + k);
                work[k + 3] = static_cast<unsigned char>(m[3] + 2 * r);
            }
        }
        if (ZqCryptoDigest("SHA1", work, sizeof work, md, sizeof md) != 0)
            return ZQ_ERROR_CRYPTO_LIBRARY;
        int take = bufferSize - produced < 20 ? bufferSize - produced : 20;
        memcpy(seedBuffer + produced, md, static_cast<size_t>(take));
        produced += take;
    }
    OPENSSL_cleanse(work, sizeof work);
    OPENSSL_cleanse(md, sizeof md);
    return 0;
}

EVP_PKEY *GenerateRSA(int modbits) {
    OSSL_LIB_CTX *lib = ZqCryptoContext();
    if (lib == nullptr || modbits < 512) return nullptr;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_name(lib, "RSA", nullptr);
    BIGNUM *e = BN_new();
    EVP_PKEY *result = nullptr;
    if (ctx && e && BN_set_word(e, kPublicExponent) == 1 && EVP_PKEY_keygen_init(ctx) == 1 &&
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, modbits) == 1 &&
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e) == 1) {
        for (int attempt = 0; attempt < 3 && result == nullptr; ++attempt) {
            EVP_PKEY *pkey = nullptr;
            if (EVP_PKEY_generate(ctx, &pkey) != 1) break;
            EVP_PKEY_CTX *check = EVP_PKEY_CTX_new_from_pkey(lib, pkey, nullptr);
            if (check && EVP_PKEY_check(check) == 1)
                result = pkey;
            else
                EVP_PKEY_free(pkey);
            EVP_PKEY_CTX_free(check);
        }
    }
    BN_free(e);
    EVP_PKEY_CTX_free(ctx);
    return result;
}

char *RSAtoPrivateKey(const EVP_PKEY *rsa) {
    if (rsa == nullptr) return nullptr;
    BIGNUM *n = nullptr, *d = nullptr;
    char *nHex = nullptr, *dHex = nullptr, *text = nullptr;
    if (EVP_PKEY_get_bn_param(rsa, OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
        EVP_PKEY_get_bn_param(rsa, OSSL_PKEY_PARAM_RSA_D, &d) == 1 &&
        (nHex = BN_bn2hex(n)) != nullptr && (dHex = BN_bn2hex(d)) != nullptr) {
        size_t dl = strlen(dHex), nl = strlen(nHex);
        text = static_cast<char *>(malloc(dl + nl + 2));
        if (text) {
            memcpy(text, dHex, dl);
            text[dl] = '\n';
            memcpy(text + dl + 1, nHex, nl + 1);
        }
    }
    FreeHex(dHex);
    OPENSSL_free(nHex);
    BN_clear_free(d);
    BN_free(n);
    return text;
}

EVP_PKEY *RSAfromPrivateKey(const char *privateKey) {
    if (privateKey == nullptr) return nullptr;
    const char *lf = strchr(privateKey, '\n');
    if (lf == nullptr || lf == privateKey || lf[1] == '\0') return nullptr;
    size_t dl = static_cast<size_t>(lf - privateKey);
    char *dHex = static_cast<char *>(malloc(dl + 1));
    if (dHex == nullptr) return nullptr;
    memcpy(dHex, privateKey, dl);
    dHex[dl] = '\0';
    BIGNUM *d = nullptr, *n = nullptr;
    EVP_PKEY *pkey = nullptr;
    // Each part must be hex digits through to its end.
    if (BN_hex2bn(&d, dHex) == static_cast<int>(dl) &&
        BN_hex2bn(&n, lf + 1) == static_cast<int>(strlen(lf + 1)))
        pkey = KeyFromParts(n, d);
    FreeSecret(dHex, dl + 1);
    BN_clear_free(d);
    BN_free(n);
    return pkey;
}

int DestroyPPKeyPair(ZQPublicKey *publicKey, ZQPrivateKey *privateKey) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DestroyPPKeyPair()\n");
    if (publicKey) {
        publicKey->encAlgorithm = -1;
        if (publicKey->key) {
            FreeSecret(publicKey->key, publicKey->keyBufferLen);
            STAT_CryptoLog(ZQ_TRACE_KEYPAIR | ZQ_TRACE_ENTRY,
                           "DestroyPPKeyPair() Public key zeroed\n");
        }
        publicKey->key = nullptr;
        publicKey->keyBufferLen = 0;
    }
    if (privateKey) {
        privateKey->encAlgorithm = -1;
        if (privateKey->key) {
            FreeSecret(privateKey->key, privateKey->keyBufferLen);
            STAT_CryptoLog(ZQ_TRACE_KEYPAIR | ZQ_TRACE_ENTRY,
                           "DestroyPPKeyPair() Private key zeroed\n");
        }
        privateKey->key = nullptr;
        privateKey->keyBufferLen = 0;
    }
    return 0;
}

int STAT_GenPPKeyPair(ZQEncryptStruct *, int encAlgorithm, ZQPublicKey *publicKey,
                      ZQPrivateKey *privateKey) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "GenPPKeyPair\n");
    int rc = 0;
    int bits = encAlgorithm == ZQ_PK_ALG_RSA_512    ? 672
               : encAlgorithm == ZQ_PK_ALG_RSA_1024 ? 1024
               : encAlgorithm == ZQ_PK_ALG_RSA_2048 ? 2048
                                                    : 0;
    EVP_PKEY *pkey = nullptr;
    BIGNUM *n = nullptr;
    unsigned char *bytes = nullptr;
    char *text = nullptr;
    size_t nLen = 0;
    if (publicKey == nullptr || privateKey == nullptr) {
        rc = ZQ_ERROR_CRYPTO_LIBRARY;
    } else if (!STAT_IsPublicKeyAlgSupported(encAlgorithm) || bits == 0) {
        rc = ZQ_ERROR_PUBLIC_KEY_ALG;
    } else if ((pkey = GenerateRSA(bits)) == nullptr ||
               EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_RSA_N, &n) != 1) {
        rc = ZQ_ERROR_CRYPTO_LIBRARY;
    } else {
        nLen = static_cast<size_t>(BN_num_bits(n) + 7) / 8;
        bytes = static_cast<unsigned char *>(malloc(nLen));
        if (bytes == nullptr)
            rc = ZQ_ERROR_COPY_NO_MEMORY;
        else if (BN_bn2binpad(n, bytes, static_cast<int>(nLen)) != static_cast<int>(nLen))
            rc = ZQ_ERROR_CRYPTO_LIBRARY;
        else if ((text = RSAtoPrivateKey(pkey)) == nullptr)
            rc = ZQ_ERROR_COPY_NO_MEMORY;
    }
    if (rc == 0) {
        if (publicKey->key) {
            FreeSecret(publicKey->key, publicKey->keyBufferLen);
            STAT_CryptoLog(ZQ_TRACE_KEYPAIR | ZQ_TRACE_ENTRY, "GenPPKeyPair() Public key zeroed\n");
        }
        if (privateKey->key) FreeSecret(privateKey->key, privateKey->keyBufferLen);
        publicKey->key = bytes;
        publicKey->keyBufferLen = static_cast<uint32_t>(nLen);
        privateKey->key = text;
        privateKey->keyBufferLen = static_cast<uint32_t>(strlen(text) + 1);
        publicKey->encAlgorithm = privateKey->encAlgorithm = encAlgorithm;
        STAT_CryptoLog(ZQ_TRACE_KEYPAIR | ZQ_TRACE_ENTRY,
                       "GenPPKeyPair(%d) succeeded ReturnCode:%d\n", encAlgorithm, rc);
    } else {
        free(bytes);
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "GenPPKeyPair(%d) failed ReturnCode:%d\n", encAlgorithm,
                       rc);
    }
    BN_free(n);
    EVP_PKEY_free(pkey);
    return rc;
}

int STAT_PublicKeyEncrypt(ZQEncryptStruct *, const ZQPublicKey *publicKey,
                          const unsigned char *plainText, unsigned int plainTextLen,
                          unsigned char **cipherText, unsigned int *cipherTextLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "PublicKeyEncrypt\n");
    int rc = 0;
    if (cipherText == nullptr || cipherTextLen == nullptr || publicKey == nullptr) {
        rc = ZQ_ERROR_CRYPTO_LIBRARY;
    } else {
        *cipherText = nullptr;
        *cipherTextLen = 0;
        if (!STAT_IsPublicKeyAlgSupported(publicKey->encAlgorithm)) {
            rc = ZQ_ERROR_PUBLIC_KEY_ALG;
        } else if (publicKey->key == nullptr || publicKey->keyBufferLen == 0 ||
                   publicKey->keyBufferLen > 8192 || (plainText == nullptr && plainTextLen > 0)) {
            rc = ZQ_ERROR_CRYPTO_LIBRARY;
        } else {
            BIGNUM *n =
                BN_bin2bn(publicKey->key, static_cast<int>(publicKey->keyBufferLen), nullptr);
            EVP_PKEY *pkey = n ? KeyFromParts(n, nullptr) : nullptr;
            rc = pkey ? OaepRun(true, pkey, plainText, plainTextLen, cipherText, cipherTextLen)
                      : ZQ_ERROR_CRYPTO_LIBRARY;
            EVP_PKEY_free(pkey);
            BN_free(n);
        }
    }
    if (rc == 0)
        STAT_CryptoLog(ZQ_TRACE_ENTRY, "PublicKeyEncrypt() succeeded ReturnCode:%d\n", rc);
    else
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "PublicKeyEncrypt() failed ReturnCode:%d\n", rc);
    return rc;
}

int STAT_PublicKeyDecrypt(ZQEncryptStruct *, const ZQPrivateKey *privateKey,
                          const unsigned char *cipherText, unsigned int cipherTextLen,
                          unsigned char **plainText, unsigned int *plainTextLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "PublicKeyDecrypt\n");
    int rc = 0;
    if (plainText == nullptr || plainTextLen == nullptr || privateKey == nullptr) {
        rc = ZQ_ERROR_CRYPTO_LIBRARY;
    } else {
        *plainText = nullptr;
        *plainTextLen = 0;
        if (!STAT_IsPublicKeyAlgSupported(privateKey->encAlgorithm)) {
            rc = ZQ_ERROR_PUBLIC_KEY_ALG;
        } else if (cipherText == nullptr || cipherTextLen == 0) {
            rc = ZQ_ERROR_CRYPTO_LIBRARY;
        } else {
            EVP_PKEY *pkey = RSAfromPrivateKey(privateKey->key);
            rc = pkey ? OaepRun(false, pkey, cipherText, cipherTextLen, plainText, plainTextLen)
                      : ZQ_ERROR_CRYPTO_LIBRARY;
            EVP_PKEY_free(pkey);
        }
    }
    if (rc == 0)
        STAT_CryptoLog(ZQ_TRACE_ENTRY, "PublicKeyDecrypt(): succeeded ReturnCode:%d\n", rc);
    else
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "PublicKeyDecrypt(): failed ReturnCode:%d\n", rc);
    return rc;
}

int GenMessageMAC(const unsigned char *macKey, const unsigned char *msgText,
                  unsigned int msgTextLen, unsigned char *macVerifier) {
    return ZqCryptoHmacMd5(macKey, msgText, msgTextLen, macVerifier);
}

ZQBoolean SelfTestFailed(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "SelfTestFailed()\n");
    return FALSE;
}

int STAT_GenDataEncryptKeys(ZQEncryptStruct *, int encAlgorithm, const unsigned char *preMasterKey,
                            const unsigned char *serverRandBytes,
                            const unsigned char *clientRandBytes, ZQDataKeyStruct *svrDataKey,
                            ZQDataKeyStruct *cntDataKey) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "GenDataEncryptKeys\n");
    if (!STAT_IsDataEncryptAlgSupported(encAlgorithm)) {
        int e = STAT_LastEncryptionError();
        return (e == -1 || e == 0) ? ZQ_ERROR_DATA_ALG : e;
    }
    if (!preMasterKey || !serverRandBytes || !clientRandBytes || !svrDataKey || !cntDataKey)
        return ZQ_ERROR_CRYPTO_LIBRARY;
    constexpr int R = 2, L = 16;  // DES: two 8-byte pieces per direction, MD5 blocks
    unsigned char work[L + 80] = {};
    unsigned char second[60];
    unsigned char block[(R + 1) * L];
    memcpy(work + L, preMasterKey, ZQ_PRE_MASTER_KEY_LEN);
    memcpy(work + L + 40, serverRandBytes, ZQ_RANDOM_BYTES_LEN);
    memcpy(work + L + 60, clientRandBytes, ZQ_RANDOM_BYTES_LEN);
    memcpy(second, preMasterKey, ZQ_PRE_MASTER_KEY_LEN);
    int rc = 0;
    for (int i = 0; i <= R && rc == 0; ++i) {
        memset(work, 0x52 + i, static_cast<size_t>(i % 16 + 1));
        rc = ZqCryptoDigest("SHA1", work, sizeof work, second + 40, 20);
        if (rc == 0) rc = ZqCryptoDigest("MD5", second, sizeof second, block + i * L, L);
    }
    unsigned char *sk = nullptr, *ck = nullptr;
    if (rc == 0) {
        sk = static_cast<unsigned char *>(malloc(R * 8));
        ck = static_cast<unsigned char *>(malloc(R * 8));
        if (sk == nullptr || ck == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
    }
    if (rc == 0) {
        for (int j = 0; j < R; ++j) {
            memcpy(sk + 8 * j, block + j * L, 8);
            memcpy(ck + 8 * j, block + j * L + 8, 8);
        }
        svrDataKey->keys = sk;
        cntDataKey->keys = ck;
        svrDataKey->keyBufferLen = cntDataKey->keyBufferLen = R * 8;
        memcpy(svrDataKey->macKey, block + R * L, 8);
        memcpy(cntDataKey->macKey, block + R * L + 8, 8);
        svrDataKey->encAlgorithm = cntDataKey->encAlgorithm = encAlgorithm;
    } else {
        FreeSecret(sk, R * 8);
        FreeSecret(ck, R * 8);
    }
    OPENSSL_cleanse(work, sizeof work);
    OPENSSL_cleanse(second, sizeof second);
    OPENSSL_cleanse(block, sizeof block);
    return rc;
}

}  // extern "C"
