// Password hashing. The stored form is the server's: one round of MD5 over 5 salt bytes, the
// password cut at 30 characters and tab fill; the key text is an unsalted MD5 of the password
// filled with a fixed pad. Both are weak by today's measure and are kept because stored hashes
// and the server depend on them. An empty password verifies against a hash text of one blank,
// as stored hashes of empty passwords rely on.
#include "transport/password_hash.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include "transport/base64.h"
#include "transport/crypto_context.h"
#include "transport/crypto_settings.h"
#include "transport/crypto_trace.h"

namespace {

constexpr size_t kMaxPassword = ZQ_MAX_PASSWORD_SIZE;

// salt, then the password's bytes (at most 30), then tabs to the end.
void SaltedBuffer(const unsigned char *salt, const char *password, unsigned char *buf) {
    memset(buf + ZQ_SALT_LEN, '\t', ZQ_SALTED_PASSWORD_LEN - ZQ_SALT_LEN);
    memcpy(buf, salt, ZQ_SALT_LEN);
    memcpy(buf + ZQ_SALT_LEN, password, strnlen(password, kMaxPassword));
}

}  // namespace

extern "C" {

int ZQGetDataDigest(const void *pvData, unsigned int uiDataLength, unsigned char *bufMD5Digest) {
    return ZqCryptoDigest("MD5", pvData, uiDataLength, bufMD5Digest, 16);
}

int ZQGetPasswordDigest(const char *pswdBuf, unsigned char *bufMD5Digest) {
    if (pswdBuf == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    return ZQGetDataDigest(pswdBuf, static_cast<unsigned>(strnlen(pswdBuf, kMaxPassword)),
                           bufMD5Digest);
}

int ZQHashPassword(const char *pswdBuf, unsigned char *saltedHashBuf) {
    if (pswdBuf == nullptr || saltedHashBuf == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    unsigned char salt[ZQ_SALT_LEN], buf[ZQ_SALTED_PASSWORD_LEN], digest[16];
    int rc = ZqCryptoRandom(salt, sizeof salt);
    if (rc == 0) {
        SaltedBuffer(salt, pswdBuf, buf);
        rc = ZQGetDataDigest(buf, sizeof buf, digest);
    }
    if (rc == 0) {
        memcpy(saltedHashBuf, salt, ZQ_SALT_LEN);
        memcpy(saltedHashBuf + ZQ_SALT_LEN, digest, 16);
    }
    OPENSSL_cleanse(buf, sizeof buf);
    return rc;
}

int ZQVerifyPassword(const char *pswdBuf, const unsigned char *saltedHashBuf) {
    if (pswdBuf == nullptr || saltedHashBuf == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    unsigned char buf[ZQ_SALTED_PASSWORD_LEN], digest[16];
    SaltedBuffer(saltedHashBuf, pswdBuf, buf);
    int rc = ZQGetDataDigest(buf, sizeof buf, digest);
    OPENSSL_cleanse(buf, sizeof buf);
    if (rc != 0) return rc;
    return CRYPTO_memcmp(digest, saltedHashBuf + ZQ_SALT_LEN, 16) == 0 ? 0
                                                                       : ZQ_ERROR_PASSWORD_MISMATCH;
}

int HashPassword(char *passwordHash) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "HashPassword\n");
    if (passwordHash == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    unsigned char hash[ZQ_SALTED_HASH_LEN];
    int rc = ZQHashPassword(passwordHash, hash);
    if (rc != 0) return rc;
    char text[ZQ_SALTED_PASSWORD_LEN] = {};
    EncodeBase64Line(hash, sizeof hash, nullptr, text);
    memcpy(passwordHash, text, ZQ_STORED_HASH_TEXT_LEN + 1);
    return 0;
}

int VerifyPassword(const char *password, const char *hash, ZQBoolean isSybase) {
    if (password == nullptr || hash == nullptr) return ZQ_ERROR_INVALID_DATA;
    if (password[0] == '\0' && strcmp(hash, " ") == 0) return 0;
    if (strlen(hash) < ZQ_STORED_HASH_TEXT_LEN) return ZQ_ERROR_INVALID_DATA;
    unsigned char *decoded = nullptr;
    unsigned int decodedLen = 0;
    int rc = DecodeBase64(hash, &decoded, &decodedLen);
    if (rc != 0) return rc;
    if (strlen(password) > kMaxPassword || decodedLen < ZQ_SALTED_HASH_LEN) {
        free(decoded);
        return ZQ_ERROR_INVALID_DATA;
    }
    rc = ZQVerifyPassword(password, decoded);
    if (rc != 0 && isSybase && password[0] == '\0') rc = ZQVerifyPassword(" ", decoded);
    free(decoded);
    return rc;
}

int ObfuscatePassword(char *password) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "ObfuscatePassword\n");
    if (password == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    char filled[ZQ_MAX_PASSWORD_SIZE + 1] = {};
    unsigned char pad[ZQ_KEYTEXT_PAD_LEN];
    size_t n = strnlen(password, kMaxPassword);
    memcpy(filled, password, n);
    ZqGetCryptoSetting(ZQ_SETTING_KEYTEXT_PAD, pad, sizeof pad);
    for (size_t i = n; i < kMaxPassword; ++i) filled[i] = static_cast<char>(pad[i]);
    unsigned char digest[16];
    int rc = ZQGetPasswordDigest(filled, digest);
    OPENSSL_cleanse(filled, sizeof filled);
    OPENSSL_cleanse(pad, sizeof pad);
    if (rc != 0) return rc;
    char text[ZQ_STORED_HASH_TEXT_LEN] = {};
    EncodeBase64Line(digest, sizeof digest, nullptr, text);
    OPENSSL_cleanse(digest, sizeof digest);
    memcpy(password, text, ZQ_KEY_TEXT_LEN + 1);
    OPENSSL_cleanse(text, sizeof text);
    return 0;
}

}  // extern "C"
