// Data encryption of the built-in provider: DES-CBC of a buffer followed by the DES-CBC of its
// HMAC-MD5, both under one direction's key and IV (the server's format: deterministic, with no
// replay protection), and the salting step (DES-CBC under a fresh key K that travels behind the
// text; it hides nothing from a reader of the bytes and only varies them). Every cipher call is
// checked; input that cannot be cipher text of this format is refused before it is touched.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include <new>

#include "base/secret.h"
#include "transport/crypto_context.h"
#include "transport/crypto_settings.h"
#include "transport/crypto_trace.h"
#include "transport/provider_builtin.h"

namespace {

constexpr const char *kDataAlgNames[ZQ_DATA_ALG_COUNT] = {
    "Disabled", "DES",       "RC4 (128)", "RC4 (2048)",     "RC4 (64)",
    "RC4 (56)", "AES (128)", "AES (256)", "FIPS AES (128)", "FIPS AES (256)"};

constexpr unsigned kDesKeyLen = 8;
constexpr unsigned kMacPartLen = ZQ_DES_BLOCK * (ZQ_MAC_LEN / ZQ_DES_BLOCK + 1);  // 24
// EVP counts in int; anything larger is refused as if it could not be allocated.
constexpr unsigned kMaxPlain = INT_MAX - 64;

unsigned PaddedLen(unsigned len) {
    return ZQ_DES_BLOCK * (len / ZQ_DES_BLOCK + 1);
}

int UnsupportedResult() {
    int e = STAT_LastEncryptionError();
    return (e == -1 || e == 0) ? ZQ_ERROR_DATA_ALG : e;
}

bool UsableKey(const ZQDataKeyStruct *key, unsigned need) {
    return key != nullptr && key->keys != nullptr && key->keyBufferLen >= 0 &&
           static_cast<unsigned>(key->keyBufferLen) >= need;
}

int CipherRun(bool encrypt, const EVP_CIPHER *cipher, const ZQDataKeyStruct *dataKey,
              const unsigned char *iv, int setKeyLen, const unsigned char *in, unsigned inLen,
              unsigned char *out, unsigned *outLen) {
    *outLen = 0;
    if (cipher == nullptr || iv == nullptr || out == nullptr || (in == nullptr && inLen > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    int keyLen = setKeyLen > 0 ? setKeyLen : EVP_CIPHER_get_key_length(cipher);
    if (keyLen <= 0 || !UsableKey(dataKey, static_cast<unsigned>(keyLen)))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    if (inLen > kMaxPlain) return ZQ_ERROR_COPY_NO_MEMORY;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    int rc = ZQ_ERROR_CRYPTO_LIBRARY;
    int enc = encrypt ? 1 : 0, n1 = 0, n2 = 0;
    static const unsigned char kNothing = 0;
    bool ready = EVP_CipherInit_ex2(ctx, cipher, dataKey->keys, iv, enc, nullptr) == 1;
    if (ready && setKeyLen > 0)
        ready = EVP_CIPHER_CTX_set_key_length(ctx, setKeyLen) == 1 &&
                EVP_CipherInit_ex2(ctx, nullptr, dataKey->keys, nullptr, enc, nullptr) == 1;
    if (ready &&
        EVP_CipherUpdate(ctx, out, &n1, in ? in : &kNothing, static_cast<int>(inLen)) == 1) {
        if (EVP_CipherFinal_ex(ctx, out + n1, &n2) == 1) {
            rc = 0;
        } else if (!encrypt) {
            // A padding that does not check means a wrong key or damaged data; the caller still
            // runs its MAC check over what decrypted, so the answer costs the same either way.
            rc = ZQ_ERROR_DATA_NOT_VERIFIED;
            n2 = 0;
        }
        if (rc != ZQ_ERROR_CRYPTO_LIBRARY) *outLen = static_cast<unsigned>(n1 + n2);
    }
    EVP_CIPHER_CTX_free(ctx);
    return rc;
}

// What a session sets up once per data key, kept in its provider context (symmeticKeyCtx[0])
// until the key changes or the session ends: for each direction a DES-CBC context holding the
// key schedule, and an HMAC-MD5 context keyed with the direction's MAC key. What stays per call,
// because the format asks for it: each cipher run starts again from the key's IV (no CBC state
// carries from one run to the next), and each MAC is computed afresh over its own text. Salting
// (SaltData) draws a fresh key for every buffer, so it has nothing to keep. A session's calls run
// one at a time (under its mutex), so its schedules need no lock of their own.
struct KeySchedule {
    unsigned char keyAndIv[2 * kDesKeyLen] = {};
    ZQMacKey macKey = {};
    bool ready = false;
    EVP_CIPHER_CTX *cipher = nullptr;
    EVP_MAC_CTX *mac = nullptr;
};

struct SessionSchedules {
    KeySchedule direction[2];  // [0] decrypts what the server sent, [1] encrypts what we send
};

void Drop(KeySchedule *k) {
    EVP_CIPHER_CTX_free(k->cipher);
    EVP_MAC_CTX_free(k->mac);
    k->cipher = nullptr;
    k->mac = nullptr;
    k->ready = false;
    OPENSSL_cleanse(k->keyAndIv, sizeof k->keyAndIv);
    OPENSSL_cleanse(k->macKey, sizeof k->macKey);
}

void DropAll(SessionSchedules *ss) {
    for (KeySchedule &k : ss->direction) Drop(&k);
}

// The session's schedules, made on first use; NULL without a provider context (or memory), and
// the caller then works with schedules of its own for the one call.
SessionSchedules *SchedulesOf(ZQEncryptStruct *encryptStruct) {
    if (encryptStruct == nullptr) return nullptr;
    void *&slot = encryptStruct->symmeticKeyCtx[0];
    if (slot == nullptr) slot = new (std::nothrow) SessionSchedules;
    return static_cast<SessionSchedules *>(slot);
}

// The schedule of this key for one direction, made again only when the key bytes changed (a new
// key exchange): 0, 300 or 9005.
int Prepare(KeySchedule *k, const ZQDataKeyStruct *key, bool encrypt) {
    if (k->ready && CRYPTO_memcmp(k->keyAndIv, key->keys, sizeof k->keyAndIv) == 0 &&
        CRYPTO_memcmp(k->macKey, key->macKey, sizeof k->macKey) == 0)
        return 0;
    Drop(k);
    const EVP_CIPHER *des = ZqDesCbcCipher();
    if (des == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    k->cipher = EVP_CIPHER_CTX_new();
    if (k->cipher == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    k->mac = ZqCryptoHmacMd5New(key->macKey);
    if (k->mac == nullptr || EVP_CipherInit_ex2(k->cipher, des, key->keys, key->keys + kDesKeyLen,
                                                encrypt ? 1 : 0, nullptr) != 1) {
        Drop(k);
        return ZQ_ERROR_CRYPTO_LIBRARY;
    }
    memcpy(k->keyAndIv, key->keys, sizeof k->keyAndIv);
    memcpy(k->macKey, key->macKey, sizeof k->macKey);
    k->ready = true;
    return 0;
}

// One cipher run under a prepared schedule, from the key's IV; out holds inLen + one block.
// 0, 9005, or (decryption) 9004 when the padding did not check, outLen then counting what
// decrypted, as CipherRun does.
int Run(KeySchedule *k, bool encrypt, const unsigned char *in, unsigned inLen, unsigned char *out,
        unsigned *outLen) {
    *outLen = 0;
    int n1 = 0, n2 = 0;
    if (EVP_CipherInit_ex2(k->cipher, nullptr, nullptr, k->keyAndIv + kDesKeyLen, -1, nullptr) !=
            1 ||
        EVP_CipherUpdate(k->cipher, out, &n1, in, static_cast<int>(inLen)) != 1)
        return ZQ_ERROR_CRYPTO_LIBRARY;
    int rc = 0;
    if (EVP_CipherFinal_ex(k->cipher, out + n1, &n2) != 1) {
        if (encrypt) return ZQ_ERROR_CRYPTO_LIBRARY;
        rc = ZQ_ERROR_DATA_NOT_VERIFIED;
        n2 = 0;
    }
    *outLen = static_cast<unsigned>(n1 + n2);
    return rc;
}

}  // namespace

extern "C" {

const char *ZqDataAlgName(int encAlgorithm) {
    return (encAlgorithm >= 0 && encAlgorithm < ZQ_DATA_ALG_COUNT) ? kDataAlgNames[encAlgorithm]
                                                                   : "Invalid";
}

int EvpEncrypt(const EVP_CIPHER *cipher, const ZQDataKeyStruct *dataKey,
               const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
               unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EvpEncrypt\n");
    if (outLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    return CipherRun(true, cipher, dataKey, iVectorKey, setKeyLen, plainText, plainTextLen, outtxt,
                     outLen);
}

int EvpDecrypt(const EVP_CIPHER *cipher, const ZQDataKeyStruct *dataKey,
               const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
               unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EvpDecrypt\n");
    if (outLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *outLen = 0;
    if (outtxt == nullptr || plainTextLen > kMaxPlain) return ZQ_ERROR_CRYPTO_LIBRARY;
    // EVP may write up to one block beyond the input while decrypting; the caller's buffer holds
    // the input length, so the work happens in a buffer of its own.
    size_t workSize = static_cast<size_t>(plainTextLen) + ZQ_DES_BLOCK * 2;
    auto *work = static_cast<unsigned char *>(malloc(workSize));
    if (work == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    unsigned produced = 0;
    int rc = CipherRun(false, cipher, dataKey, iVectorKey, setKeyLen, plainText, plainTextLen, work,
                       &produced);
    if (rc != ZQ_ERROR_CRYPTO_LIBRARY && rc != ZQ_ERROR_COPY_NO_MEMORY) {
        *outLen = produced < plainTextLen ? produced : plainTextLen;
        memcpy(outtxt, work, *outLen);
    }
    ZqFreeSecret(work, workSize);
    return rc;
}

int DynEvpEncrypt(const ZQCipher *cipher, const ZQDataKeyStruct *dataKey,
                  const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
                  unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DynEvpEncrypt\n");
    if (cipher == nullptr || outLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    int rc = CipherRun(true, cipher->cipher, dataKey, iVectorKey, setKeyLen, plainText,
                       plainTextLen, outtxt, outLen);
    // Sizes only: the output may be the cipher text of a password.
    if (rc == 0)
        STAT_CryptoLog(ZQ_TRACE_ENCRYPT, "%s Encrypted: %u bytes\n", cipher->name, *outLen);
    return rc;
}

int DynEvpDecrypt(const ZQCipher *cipher, const ZQDataKeyStruct *dataKey,
                  const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
                  unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DynEvpDecrypt\n");
    if (cipher == nullptr || outLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    if (plainTextLen == 0) {
        *outLen = 0;
        return ZQ_ERROR_COPY_NO_MEMORY;  // nothing to work on: the work buffer would be empty
    }
    int rc = EvpDecrypt(cipher->cipher, dataKey, iVectorKey, setKeyLen, plainText, plainTextLen,
                        outtxt, outLen);
    STAT_CryptoLog(ZQ_TRACE_DECRYPT, "%s CipherText: %u bytes\n", cipher->name, plainTextLen);
    return rc;
}

ZQBoolean STAT_IsDataEncryptAlgSupported(int encAlgorithm) {
    bool yes = encAlgorithm == ZQ_DATA_ALG_DES;
    ZqSetLastEncryptionError(yes ? 0 : ZQ_ERROR_DATA_ALG);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "IsDataEncryptAlgSupported (%d) Return:%s\n", encAlgorithm,
                   yes ? "True" : "False");
    return yes ? TRUE : FALSE;
}

ZQBoolean STAT_IsNewDataEncryptAlgSupported(int encAlgorithm) {
    bool yes = encAlgorithm == ZQ_DATA_ALG_DES;
    ZqSetLastEncryptionError(yes ? 0 : ZQ_ERROR_DATA_ALG);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "IsNewDataEncryptAlgSupported (%d) Return:%s\n", encAlgorithm,
                   yes ? "True" : "False");
    return yes ? TRUE : FALSE;
}

int STAT_GetEncryptAlgDefaults(int *encPublicKeyAlg, int *encDataKeyAlg) {
    if (encPublicKeyAlg) *encPublicKeyAlg = ZQ_PK_ALG_RSA_512;
    if (encDataKeyAlg) *encDataKeyAlg = ZQ_DATA_ALG_DES;
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "GetEncryptAlgDefaults(PublicKey=%d,DataKey=%d)\n",
                   ZQ_PK_ALG_RSA_512, ZQ_DATA_ALG_DES);
    return 0;
}

int STAT_EncryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                     const unsigned char *plainText, unsigned int plainTextLen,
                     unsigned char **cipherText, unsigned int *cipherTextLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptData\n");
    if (cipherText == nullptr || cipherTextLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *cipherText = nullptr;
    *cipherTextLen = 0;
    if (dataKey == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    if (!STAT_IsDataEncryptAlgSupported(dataKey->encAlgorithm)) return UnsupportedResult();
    if (!UsableKey(dataKey, 2 * kDesKeyLen) || (plainText == nullptr && plainTextLen > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    if (plainTextLen > kMaxPlain) return ZQ_ERROR_COPY_NO_MEMORY;

    SessionSchedules own, *ss = SchedulesOf(encryptStruct);
    KeySchedule *k = &(ss ? ss : &own)->direction[1];
    int rc = Prepare(k, dataKey, true);
    unsigned char mac[ZQ_MAC_LEN];
    if (rc == 0) rc = ZqCryptoHmacMd5Run(k->mac, plainText, plainTextLen, mac);
    size_t size = static_cast<size_t>(PaddedLen(plainTextLen)) + kMacPartLen;
    auto *out = rc == 0 ? static_cast<unsigned char *>(malloc(size)) : nullptr;
    if (rc == 0 && out == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
    static const unsigned char kNothing = 0;
    unsigned len1 = 0, len2 = 0;
    if (rc == 0) rc = Run(k, true, plainText ? plainText : &kNothing, plainTextLen, out, &len1);
    if (rc == 0) rc = Run(k, true, mac, ZQ_MAC_LEN, out + len1, &len2);
    OPENSSL_cleanse(mac, sizeof mac);
    DropAll(&own);
    if (rc == 0 && len1 + len2 != size) rc = ZQ_ERROR_CRYPTO_LIBRARY;
    if (rc != 0) {
        free(out);
        return rc;
    }
    // Sizes only: the output may be the cipher text of a password.
    STAT_CryptoLog(ZQ_TRACE_ENCRYPT, "DES Encrypted: %u bytes\n", len1 + len2);
    *cipherText = out;
    *cipherTextLen = len1 + len2;
    return 0;
}

int STAT_DecryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                     const unsigned char *cipherText, unsigned int cipherTextLen,
                     unsigned char **plainText, unsigned int *plainTextLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DecryptData\n");
    if (plainText == nullptr || plainTextLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *plainText = nullptr;
    *plainTextLen = 0;
    if (dataKey == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    if (!STAT_IsDataEncryptAlgSupported(dataKey->encAlgorithm)) return UnsupportedResult();
    // At least one block of text and the MAC part, in whole blocks; nothing else is ours.
    if (cipherText == nullptr || cipherTextLen < ZQ_DES_BLOCK + kMacPartLen ||
        cipherTextLen % ZQ_DES_BLOCK != 0 || cipherTextLen > kMaxPlain)
        return ZQ_ERROR_DATA_NOT_VERIFIED;
    if (!UsableKey(dataKey, 2 * kDesKeyLen)) return ZQ_ERROR_CRYPTO_LIBRARY;
    SessionSchedules own, *ss = SchedulesOf(encryptStruct);
    KeySchedule *k = &(ss ? ss : &own)->direction[0];
    int prepared = Prepare(k, dataKey, false);
    if (prepared != 0) return prepared;

    // The plain text decrypts straight into the buffer handed out: it holds the text and the
    // MAC part, so a block more than the text.
    auto *plain = static_cast<unsigned char *>(malloc(cipherTextLen));
    if (plain == nullptr) {
        DropAll(&own);
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
    unsigned textLen = cipherTextLen - kMacPartLen;
    STAT_CryptoLog(ZQ_TRACE_ENCRYPT | ZQ_TRACE_DECRYPT,
                   "DecryptsData vlen:%d,ctlen:%d,d-ctlen:%d\n", static_cast<int>(kMacPartLen),
                   static_cast<int>(cipherTextLen), static_cast<int>(textLen));
    unsigned plainLen = 0, remoteLen = 0;
    unsigned char remote[kMacPartLen + ZQ_DES_BLOCK] = {}, local[ZQ_MAC_LEN] = {};
    int rc1 = Run(k, false, cipherText, textLen, plain, &plainLen);
    int rc2 = Run(k, false, cipherText + textLen, kMacPartLen, remote, &remoteLen);
    int rcMac = ZqCryptoHmacMd5Run(k->mac, plain, plainLen, local);
    DropAll(&own);
    STAT_CryptoLog(ZQ_TRACE_DECRYPT, "DES CipherText: %u bytes\n", cipherTextLen);
    int rc = 0;
    if (rc1 == ZQ_ERROR_COPY_NO_MEMORY || rc2 == ZQ_ERROR_COPY_NO_MEMORY)
        rc = ZQ_ERROR_COPY_NO_MEMORY;
    else if (rc1 == ZQ_ERROR_CRYPTO_LIBRARY || rc2 == ZQ_ERROR_CRYPTO_LIBRARY || rcMac != 0)
        rc = ZQ_ERROR_CRYPTO_LIBRARY;
    else if (CRYPTO_memcmp(local, remote, ZQ_MAC_LEN) != 0 || rc1 != 0 || rc2 != 0 ||
             remoteLen != ZQ_MAC_LEN)
        rc = ZQ_ERROR_DATA_NOT_VERIFIED;
    OPENSSL_cleanse(remote, sizeof remote);
    OPENSSL_cleanse(local, sizeof local);
    if (rc != 0) {
        if (rc == ZQ_ERROR_DATA_NOT_VERIFIED) {
            // Titles and sizes only: the MACs are of a text that may hold a password.
            const int mask = ZQ_TRACE_FAILURE | ZQ_TRACE_CIPHER | ZQ_TRACE_DECRYPT;
            STAT_CryptoLog(mask, "DecryptData: macVerifierLocal <> macVerifierRemote\n");
            STAT_CryptoLog(mask, "Local: %d bytes\n", ZQ_MAC_LEN);
            STAT_CryptoLog(mask, "Remote: %u bytes\n", remoteLen);
        }
        ZqFreeSecret(plain, cipherTextLen);
        return rc;
    }
    *plainText = plain;
    *plainTextLen = plainLen;
    return 0;
}

int SaltData(ZQEncryptStruct *encryptStruct, const unsigned char *plainText,
             unsigned int plainTextLen, unsigned char **cipherText, unsigned int *cipherTextLen) {
    if (cipherText == nullptr || cipherTextLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *cipherText = nullptr;
    *cipherTextLen = 0;
    if ((plainText == nullptr && plainTextLen > 0)) return ZQ_ERROR_CRYPTO_LIBRARY;
    if (plainTextLen > kMaxPlain) return ZQ_ERROR_COPY_NO_MEMORY;
    unsigned char k[kDesKeyLen], iv[ZQ_SALT_IV_LEN];
    int rc = STAT_GenRandomBytes(encryptStruct, kDesKeyLen, k);
    if (rc != 0) return rc;
    ZqGetCryptoSetting(ZQ_SETTING_SALT_IV, iv, sizeof iv);
    ZQDataKeyStruct key = {k, static_cast<int32_t>(kDesKeyLen), {}, ZQ_DATA_ALG_DES};
    size_t size = static_cast<size_t>(PaddedLen(plainTextLen)) + kDesKeyLen;
    auto *out = static_cast<unsigned char *>(malloc(size));
    unsigned len = 0;
    if (out == nullptr)
        rc = ZQ_ERROR_COPY_NO_MEMORY;
    else
        rc = EvpEncrypt(ZqDesCbcCipher(), &key, iv, kDesKeyLen, plainText, plainTextLen, out, &len);
    if (rc == 0 && len + kDesKeyLen != size) rc = ZQ_ERROR_CRYPTO_LIBRARY;
    if (rc == 0) {
        memcpy(out + len, k, kDesKeyLen);
        *cipherText = out;
        *cipherTextLen = static_cast<unsigned>(size);
    } else {
        ZqFreeSecret(out, size);
    }
    OPENSSL_cleanse(k, sizeof k);
    return rc;
}

int UnSaltData(ZQEncryptStruct *, const unsigned char *cipherText, unsigned int cipherTextLen,
               unsigned char **plainText, unsigned int *plainTextLen) {
    if (plainText == nullptr || plainTextLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *plainText = nullptr;
    *plainTextLen = 0;
    // One block of salted text at least, then K.
    if (cipherText == nullptr || cipherTextLen < ZQ_DES_BLOCK + kDesKeyLen ||
        cipherTextLen % ZQ_DES_BLOCK != 0 || cipherTextLen > kMaxPlain)
        return ZQ_ERROR_DATA_NOT_VERIFIED;
    unsigned char k[kDesKeyLen], iv[ZQ_SALT_IV_LEN];
    memcpy(k, cipherText + cipherTextLen - kDesKeyLen, kDesKeyLen);
    ZqGetCryptoSetting(ZQ_SETTING_SALT_IV, iv, sizeof iv);
    ZQDataKeyStruct key = {k, static_cast<int32_t>(kDesKeyLen), {}, ZQ_DATA_ALG_DES};
    auto *out = static_cast<unsigned char *>(malloc(cipherTextLen));
    unsigned len = 0;
    int rc = out == nullptr ? ZQ_ERROR_COPY_NO_MEMORY
                            : EvpDecrypt(ZqDesCbcCipher(), &key, iv, kDesKeyLen, cipherText,
                                         cipherTextLen - kDesKeyLen, out, &len);
    OPENSSL_cleanse(k, sizeof k);
    if (rc != 0) {
        ZqFreeSecret(out, cipherTextLen);
        return rc;
    }
    *plainText = out;
    *plainTextLen = len;
    return 0;
}

void ZqFreeKeySchedules(ZQEncryptStruct *encryptStruct) {
    if (encryptStruct == nullptr || encryptStruct->symmeticKeyCtx[0] == nullptr) return;
    auto *ss = static_cast<SessionSchedules *>(encryptStruct->symmeticKeyCtx[0]);
    DropAll(ss);
    delete ss;
    encryptStruct->symmeticKeyCtx[0] = nullptr;
}

}  // extern "C"
