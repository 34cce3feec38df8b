// Data encryption of the built-in provider: DES-CBC of a buffer followed by the DES-CBC of its
// HMAC-MD5, both under one direction's key and IV (the server's format: deterministic, with no
// replay protection), and the salting step (DES-CBC under a fresh key K that travels behind the
// text; it hides nothing from a reader of the bytes and only varies them). Every cipher call is
// checked; input that cannot be cipher text of this format is refused before it is touched.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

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

}  // namespace

extern "C" {

const char *ZQDataAlgName(int encAlgorithm) {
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
    ZQSetLastEncryptionError(yes ? 0 : ZQ_ERROR_DATA_ALG);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "IsDataEncryptAlgSupported (%d) Return:%s\n", encAlgorithm,
                   yes ? "True" : "False");
    return yes ? TRUE : FALSE;
}

ZQBoolean STAT_IsNewDataEncryptAlgSupported(int encAlgorithm) {
    bool yes = encAlgorithm == ZQ_DATA_ALG_DES;
    ZQSetLastEncryptionError(yes ? 0 : ZQ_ERROR_DATA_ALG);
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

int STAT_EncryptData(ZQEncryptStruct *, const ZQDataKeyStruct *dataKey,
                     const unsigned char *plainText, unsigned int plainTextLen,
                     unsigned char **cipherText, unsigned int *cipherTextLen) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptData\n");
    if (cipherText == nullptr || cipherTextLen == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    *cipherText = nullptr;
    *cipherTextLen = 0;
    if (dataKey == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    if (!STAT_IsDataEncryptAlgSupported(dataKey->encAlgorithm)) return UnsupportedResult();
    ZQCipher cipher = {"DES", ZQDesCbcCipher()};
    if (cipher.cipher == nullptr || !UsableKey(dataKey, 2 * kDesKeyLen) ||
        (plainText == nullptr && plainTextLen > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    if (plainTextLen > kMaxPlain) return ZQ_ERROR_COPY_NO_MEMORY;

    unsigned char mac[ZQ_MAC_LEN];
    if (GenMessageMAC(dataKey->macKey, plainText, plainTextLen, mac) != 0)
        return ZQ_ERROR_CRYPTO_LIBRARY;
    size_t size = static_cast<size_t>(PaddedLen(plainTextLen)) + kMacPartLen;
    auto *out = static_cast<unsigned char *>(malloc(size));
    if (out == nullptr) {
        OPENSSL_cleanse(mac, sizeof mac);
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
    const unsigned char *iv = dataKey->keys + kDesKeyLen;
    unsigned len1 = 0, len2 = 0;
    int rc = DynEvpEncrypt(&cipher, dataKey, iv, 0, plainText, plainTextLen, out, &len1);
    if (rc == 0) rc = DynEvpEncrypt(&cipher, dataKey, iv, 0, mac, ZQ_MAC_LEN, out + len1, &len2);
    OPENSSL_cleanse(mac, sizeof mac);
    if (rc != 0 || len1 + len2 != size) {
        free(out);
        return rc != 0 ? rc : ZQ_ERROR_CRYPTO_LIBRARY;
    }
    *cipherText = out;
    *cipherTextLen = len1 + len2;
    return 0;
}

int STAT_DecryptData(ZQEncryptStruct *, const ZQDataKeyStruct *dataKey,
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
    ZQCipher cipher = {"DES", ZQDesCbcCipher()};
    if (cipher.cipher == nullptr || !UsableKey(dataKey, 2 * kDesKeyLen))
        return ZQ_ERROR_CRYPTO_LIBRARY;

    auto *plain = static_cast<unsigned char *>(malloc(cipherTextLen));
    if (plain == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    unsigned textLen = cipherTextLen - kMacPartLen;
    STAT_CryptoLog(ZQ_TRACE_ENCRYPT | ZQ_TRACE_DECRYPT,
                   "DecryptsData vlen:%d,ctlen:%d,d-ctlen:%d\n", static_cast<int>(kMacPartLen),
                   static_cast<int>(cipherTextLen), static_cast<int>(textLen));
    const unsigned char *iv = dataKey->keys + kDesKeyLen;
    unsigned plainLen = 0, remoteLen = 0;
    unsigned char remote[kMacPartLen] = {}, local[ZQ_MAC_LEN] = {};
    int rc1 = DynEvpDecrypt(&cipher, dataKey, iv, 0, cipherText, textLen, plain, &plainLen);
    int rc2 = DynEvpDecrypt(&cipher, dataKey, iv, 0, cipherText + textLen, kMacPartLen, remote,
                            &remoteLen);
    int rcMac = GenMessageMAC(dataKey->macKey, plain, plainLen, local);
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
    ZQGetCryptoSetting(ZQ_SETTING_SALT_IV, iv, sizeof iv);
    ZQDataKeyStruct key = {k, static_cast<int32_t>(kDesKeyLen), {}, ZQ_DATA_ALG_DES};
    size_t size = static_cast<size_t>(PaddedLen(plainTextLen)) + kDesKeyLen;
    auto *out = static_cast<unsigned char *>(malloc(size));
    unsigned len = 0;
    if (out == nullptr)
        rc = ZQ_ERROR_COPY_NO_MEMORY;
    else
        rc = EvpEncrypt(ZQDesCbcCipher(), &key, iv, kDesKeyLen, plainText, plainTextLen, out, &len);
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
    ZQGetCryptoSetting(ZQ_SETTING_SALT_IV, iv, sizeof iv);
    ZQDataKeyStruct key = {k, static_cast<int32_t>(kDesKeyLen), {}, ZQ_DATA_ALG_DES};
    auto *out = static_cast<unsigned char *>(malloc(cipherTextLen));
    unsigned len = 0;
    int rc = out == nullptr ? ZQ_ERROR_COPY_NO_MEMORY
                            : EvpDecrypt(ZQDesCbcCipher(), &key, iv, kDesKeyLen, cipherText,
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

}  // extern "C"
