// Password and char-data encryption over the framed buffers. The MAC key of both forms and the
// pass phrase of the XML calls are settings (crypto_settings.h) whose defaults the server
// shares. Every buffer that holds a password, a phrase or plain text is wiped before it is freed,
// and the trace sees routine names and numbers only.
#include "transport/password_crypt.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include "base/secret.h"
#include "transport/base64.h"
#include "transport/crypto_settings.h"
#include "transport/crypto_trace.h"
#include "transport/framed_buffer.h"
#include "transport/password_hash.h"

namespace {

constexpr unsigned kPasswordFrame = 40;  // pad + password + 4-byte length
constexpr unsigned kMaxPassword = 30;
constexpr unsigned kKeyAndIv = 16;
constexpr unsigned kDigest = 16;

// The data key over the caller's key bytes (not copied), with the password MAC key.
ZQDataKeyStruct KeyRecord(const unsigned char *bytes, size_t len, int alg) {
    ZQDataKeyStruct key = {const_cast<unsigned char *>(bytes), static_cast<int32_t>(len), {}, alg};
    ZqGetCryptoSetting(ZQ_SETTING_PASSWORD_MAC_KEY, key.macKey, sizeof key.macKey);
    return key;
}

void StripFinalLineFeed(char *text) {
    size_t n = strlen(text);
    if (n > 0 && text[n - 1] == '\n') text[n - 1] = '\0';
}

}  // namespace

extern "C" {

int EncryptPasswordEx(const ZQBufStruct *encryptKeyData, int cryptoAlg, const ZQBufStruct *password,
                      char *pswdEncrypt) {
    int rc = 0;
    ZQBufStruct encrypted = {0, nullptr};
    char *text = nullptr;
    size_t textSize = 0;
    if (encryptKeyData == nullptr || password == nullptr || pswdEncrypt == nullptr ||
        (password->buffer == nullptr && password->bufSize > 0) || encryptKeyData->buffer == nullptr)
        rc = ZQ_ERROR_MISSING_ARGUMENT;
    else if (password->bufSize > kMaxPassword || encryptKeyData->bufSize < kKeyAndIv)
        rc = ZQ_ERROR_SIZE_RANGE;
    if (rc == 0) {
        ZQDataKeyStruct key = KeyRecord(encryptKeyData->buffer, encryptKeyData->bufSize, cryptoAlg);
        STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptPasswordEx\n");
        rc = CRYPTLIB_EncryptBuffer(&key, TRUE, password, kPasswordFrame - 4 - password->bufSize,
                                    &encrypted);
        OPENSSL_cleanse(key.macKey, sizeof key.macKey);
    }
    if (rc == 0) {
        textSize = ZqBase64LineSize(encrypted.bufSize, 0);
        text = static_cast<char *>(calloc(textSize, 1));
        if (text == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
    }
    if (rc == 0) {
        EncodeBase64Line(encrypted.buffer, encrypted.bufSize, nullptr, text);
        StripFinalLineFeed(text);
        size_t n = strlen(text);
        if (n > ZQ_ENCRYPTED_PASSWORD_LEN) {
            rc = ZQ_ERROR_SIZE_RANGE;
        } else {
            memcpy(pswdEncrypt, text, n);
            pswdEncrypt[n] = '\0';
        }
    }
    if (rc != 0) STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->EncryptPasswordEx Failed:(%d)\n", rc);
    free(encrypted.buffer);
    ZqFreeSecret(text, textSize);
    return rc;
}

int EncryptCharPasswordEx(const char *pswdToEncrypt, const ZQBufStruct *key, char *pswdEncrypt) {
    if (pswdToEncrypt == nullptr || key == nullptr || pswdEncrypt == nullptr)
        return ZQ_ERROR_MISSING_ARGUMENT;
    size_t n = strlen(pswdToEncrypt);
    if (n > kMaxPassword) return ZQ_ERROR_SIZE_RANGE;
    // A copy first: the output may be the very buffer that holds the password.
    unsigned char copy[kMaxPassword];
    memcpy(copy, pswdToEncrypt, n);
    ZQBufStruct password = {static_cast<ZQULong32>(n), n ? copy : nullptr};
    int rc = EncryptPasswordEx(key, ZQ_DATA_ALG_DES, &password, pswdEncrypt);
    OPENSSL_cleanse(copy, sizeof copy);
    return rc;
}

int ZqPasswordTransportForm(ZqPasswordForm *kept, const char *password, char *pswdEncrypt) {
    if (password == nullptr || pswdEncrypt == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    size_t n = strlen(password);
    if (n > kMaxPassword) return ZQ_ERROR_SIZE_RANGE;
    uint32_t settings = ZqCryptoSettingsGeneration();
    if (kept != nullptr && kept->settings == settings && strcmp(kept->password, password) == 0) {
        memcpy(pswdEncrypt, kept->form, sizeof kept->form);
        return 0;
    }
    unsigned char keyBytes[ZQ_PASSWORD_KEY_LEN];
    ZqGetCryptoSetting(ZQ_SETTING_PASSWORD_KEY, keyBytes, sizeof keyBytes);
    ZQBufStruct key = {sizeof keyBytes, keyBytes};
    ZQEncryptedPasswordType form;
    int rc = EncryptCharPasswordEx(password, &key, form);
    OPENSSL_cleanse(keyBytes, sizeof keyBytes);
    if (kept != nullptr) {
        OPENSSL_cleanse(kept, sizeof *kept);
        if (rc == 0) {
            memcpy(kept->password, password, n + 1);
            memcpy(kept->form, form, sizeof form);
            kept->settings = settings;
        }
    }
    if (rc == 0) memcpy(pswdEncrypt, form, sizeof form);
    OPENSSL_cleanse(form, sizeof form);
    return rc;
}

int DecryptPasswordEx(const ZQBufStruct *encryptKeyData, int cryptoAlg, const char *pswdEncrypt,
                      ZQBufStruct *pswdDecrypt) {
    const char *item = encryptKeyData == nullptr ? "encryptKeyData"
                       : pswdDecrypt == nullptr  ? "pswdDecrypt"
                       : pswdEncrypt == nullptr  ? "pswdEncrypt"
                                                 : nullptr;
    if (item != nullptr) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->DecryptPasswordEx Failed:(%d) item:[%s]\n",
                       ZQ_ERROR_MISSING_ARGUMENT, item);
        return ZQ_ERROR_MISSING_ARGUMENT;
    }
    pswdDecrypt->bufSize = 0;
    pswdDecrypt->buffer = nullptr;
    if (*pswdEncrypt == '\0') return 0;
    if (encryptKeyData->buffer == nullptr || encryptKeyData->bufSize < kKeyAndIv) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->DecryptPasswordEx Failed:(%d)\n", ZQ_ERROR_SIZE_RANGE);
        return ZQ_ERROR_SIZE_RANGE;
    }
    unsigned char *decoded = nullptr;
    unsigned int decodedLen = 0;
    int rc = DecodeBase64(pswdEncrypt, &decoded, &decodedLen);
    if (rc != 0) return rc;
    ZQDataKeyStruct key = KeyRecord(encryptKeyData->buffer, encryptKeyData->bufSize, cryptoAlg);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DecryptPasswordEx\n");
    ZQBufStruct in = {decodedLen, decoded};
    rc = CRYPTLIB_DecryptBuffer(&key, TRUE, &in, pswdDecrypt);
    OPENSSL_cleanse(key.macKey, sizeof key.macKey);
    if (rc != 0) STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->DecryptPasswordEx Failed:(%d)\n", rc);
    free(decoded);
    return rc;
}

int DecryptCharPasswordEx(const ZQBufStruct *encryptKeyData, char *pswdPassword) {
    if (encryptKeyData == nullptr || pswdPassword == nullptr) {
        STAT_CryptoLog(ZQ_TRACE_STEP, "DecryptPasswordEx() NULL input\n");
        return ZQ_ERROR_MISSING_ARGUMENT;
    }
    ZQBufStruct plain = {0, nullptr};
    int rc = DecryptPasswordEx(encryptKeyData, ZQ_DATA_ALG_DES, pswdPassword, &plain);
    if (rc != 0) STAT_CryptoLog(ZQ_TRACE_STEP, "DecryptPasswordEx() failed Error:%d\n", rc);
    size_t room = strlen(pswdPassword);
    if (plain.bufSize > room) {
        STAT_CryptoLog(ZQ_TRACE_STEP, "DecryptPasswordEx() Bad size (%d > %d)\n",
                       static_cast<int>(plain.bufSize), static_cast<int>(room));
        ZqFreeSecret(plain.buffer, plain.bufSize);
        return ZQ_ERROR_SIZE_RANGE;
    }
    if (plain.bufSize > 0) memcpy(pswdPassword, plain.buffer, plain.bufSize);
    pswdPassword[plain.bufSize] = '\0';
    ZqFreeSecret(plain.buffer, plain.bufSize);
    return rc;
}

int EncryptCharData(int fCRCFlag, const char *charBufferToEncrypt, const char *password,
                    char **encryptedCharBuf) {
    if (charBufferToEncrypt == nullptr || password == nullptr || encryptedCharBuf == nullptr)
        return ZQ_ERROR_MISSING_ARGUMENT;
    *encryptedCharBuf = nullptr;
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptCharData\n");
    size_t phraseLen = strlen(password);
    size_t n = strlen(charBufferToEncrypt);
    int rc = 0;
    unsigned char *copy = nullptr;
    ZQBufStruct encrypted = {0, nullptr};
    if (phraseLen < kKeyAndIv)
        rc = ZQ_ERROR_SIZE_RANGE;
    else if (n > 0x7FFFFF00u)
        rc = ZQ_ERROR_SIZE_RANGE;
    else if (n > 0 && (copy = static_cast<unsigned char *>(malloc(n))) == nullptr)
        rc = ZQ_ERROR_COPY_NO_MEMORY;
    if (rc == 0) {
        if (n > 0) memcpy(copy, charBufferToEncrypt, n);
        ZQDataKeyStruct key = KeyRecord(reinterpret_cast<const unsigned char *>(password),
                                        phraseLen, ZQ_DATA_ALG_DES);
        ZQBufStruct in = {static_cast<ZQULong32>(n), copy};
        rc = CRYPTLIB_EncryptBuffer(&key, TRUE, &in, 0, &encrypted);
        OPENSSL_cleanse(key.macKey, sizeof key.macKey);
    }
    if (rc == 0 && fCRCFlag > 0) {
        auto *prefixed = static_cast<unsigned char *>(malloc(encrypted.bufSize + kDigest));
        if (prefixed == nullptr) {
            rc = ZQ_ERROR_COPY_NO_MEMORY;
        } else {
            rc = ZQGetDataDigest(encrypted.buffer, encrypted.bufSize, prefixed);
            memcpy(prefixed + kDigest, encrypted.buffer, encrypted.bufSize);
            free(encrypted.buffer);
            encrypted.buffer = prefixed;
            encrypted.bufSize += kDigest;
        }
    }
    if (rc == 0) rc = EncodeBase64(encrypted.buffer, encrypted.bufSize, encryptedCharBuf);
    if (rc == 0) StripFinalLineFeed(*encryptedCharBuf);
    if (rc != 0) {
        free(*encryptedCharBuf);
        *encryptedCharBuf = nullptr;
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->EncryptCharData Failed:(%d)\n", rc);
    }
    ZqFreeSecret(copy, n);
    free(encrypted.buffer);
    return rc;
}

int DecryptCharData(int fCRCFlag, const char *charBufferToDecrypt, const char *password,
                    char **decryptedCharBuf) {
    if (charBufferToDecrypt == nullptr || password == nullptr || decryptedCharBuf == nullptr)
        return ZQ_ERROR_MISSING_ARGUMENT;
    *decryptedCharBuf = nullptr;
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "DecryptCharData\n");
    size_t phraseLen = strlen(password);
    if (phraseLen < kKeyAndIv) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->DecryptCharData Failed:(%d)\n", ZQ_ERROR_SIZE_RANGE);
        return ZQ_ERROR_SIZE_RANGE;
    }
    unsigned char *decoded = nullptr;
    unsigned int decodedLen = 0;
    int rc = DecodeBase64(charBufferToDecrypt, &decoded, &decodedLen);
    if (rc != 0) return rc;
    ZQBufStruct in = {decodedLen, decoded}, plain = {0, nullptr};
    if (fCRCFlag > 0) {
        unsigned char digest[kDigest];
        if (decodedLen <= kDigest)
            rc = ZQ_ERROR_DIGEST_MISMATCH;
        else if ((rc = ZQGetDataDigest(decoded + kDigest, decodedLen - kDigest, digest)) == 0 &&
                 CRYPTO_memcmp(digest, decoded, kDigest) != 0)
            rc = ZQ_ERROR_DIGEST_MISMATCH;
        in = {decodedLen - kDigest, decoded + kDigest};
    }
    if (rc == 0) {
        ZQDataKeyStruct key = KeyRecord(reinterpret_cast<const unsigned char *>(password),
                                        phraseLen, ZQ_DATA_ALG_DES);
        rc = CRYPTLIB_DecryptBuffer(&key, TRUE, &in, &plain);
        OPENSSL_cleanse(key.macKey, sizeof key.macKey);
    }
    if (rc == 0) {
        auto *text = static_cast<char *>(malloc(plain.bufSize + 1));
        if (text == nullptr) {
            rc = ZQ_ERROR_COPY_NO_MEMORY;
        } else {
            if (plain.bufSize > 0) memcpy(text, plain.buffer, plain.bufSize);
            text[plain.bufSize] = '\0';
            *decryptedCharBuf = text;
        }
    }
    if (rc != 0) STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->DecryptCharData Failed:(%d)\n", rc);
    free(decoded);
    ZqFreeSecret(plain.buffer, plain.bufSize);
    return rc;
}

// The key text of ObfuscatePassword is 24 characters, enough key and IV for the phrase rule.
static int KeyText(const char *password, char *keyText) {
    memset(keyText, 0, ZQ_MAX_PASSWORD_SIZE + 1);
    size_t n = strnlen(password, ZQ_MAX_PASSWORD_SIZE);
    memcpy(keyText, password, n);
    return ObfuscatePassword(keyText);
}

int EncryptFunction(const char *charBufferToEncrypt, const char *password,
                    char **encryptedCharBuf) {
    if (encryptedCharBuf == nullptr || password == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    if (charBufferToEncrypt == nullptr) {
        *encryptedCharBuf = nullptr;
        return 0;
    }
    char keyText[ZQ_MAX_PASSWORD_SIZE + 1];
    int rc = KeyText(password, keyText);
    if (rc == 0) rc = EncryptCharData(1, charBufferToEncrypt, keyText, encryptedCharBuf);
    OPENSSL_cleanse(keyText, sizeof keyText);
    return rc;
}

int DecryptFunction(const char *charBufferToDecrypt, const char *password,
                    char **decryptedCharBuf) {
    if (decryptedCharBuf == nullptr || password == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    if (charBufferToDecrypt == nullptr) {
        *decryptedCharBuf = nullptr;
        return 0;
    }
    char keyText[ZQ_MAX_PASSWORD_SIZE + 1];
    int rc = KeyText(password, keyText);
    if (rc == 0) rc = DecryptCharData(1, charBufferToDecrypt, keyText, decryptedCharBuf);
    OPENSSL_cleanse(keyText, sizeof keyText);
    return rc;
}

}  // extern "C"
