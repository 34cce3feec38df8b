// The built-in values the server must share with us, kept as defaults of settings so that none
// of them is spread through the code, and the transport limits. Secrets are wiped on
// replacement; readers copy under the lock, so a replacement never tears a value.
#include "transport/crypto_settings.h"

#include <openssl/crypto.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>

namespace {

// The password key, stored as the three 8-byte pieces that make it; joined only when used.
constexpr unsigned char kPasswordKeyPieces[3][8] = {
    {0x5a, 0x51, 0x17, 0xc3, 0x8e, 0x42, 0x9d, 0x06},
    {0xb3, 0x2f, 0x74, 0xe1, 0x0c, 0x68, 0xd5, 0x9a},
    {0x21, 0xf7, 0x4b, 0x86, 0x3e, 0xa0, 0x5c, 0xe9}};
constexpr unsigned char kSecondKeyPieces[3][8] = {{0x6e, 0x03, 0xa9, 0x5d, 0x12, 0xc7, 0x84, 0x3b},
                                                  {0xf0, 0x29, 0x4e, 0xb5, 0x97, 0x1a, 0x6c, 0xd3},
                                                  {0x08, 0x7b, 0xe2, 0x45, 0xcd, 0x31, 0x96, 0x5f}};
constexpr unsigned char kExportKeyPieces[3][8] = {{0x93, 0xd8, 0x26, 0x4f, 0x7a, 0xe5, 0x01, 0xbc},
                                                  {0x5b, 0x44, 0xc1, 0x0e, 0x38, 0x9f, 0x72, 0xa6},
                                                  {0xe7, 0x15, 0x8d, 0x60, 0x2b, 0xf4, 0x49, 0x0a}};
constexpr char kCharDataPassPhrase[] = "Zq-ChrData:7Hs2#Kw9q";
constexpr unsigned char kPasswordMacKey[8] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char kSaltIV[8] = {0x3c, 0x19, 0xe0, 0xb4, 0x5a, 0xd2, 0x7f, 0x06};
constexpr char kKeyTextPad[] = "q8Vz!Lm3#Rt6^Wp0&Yc4*Bn7(Ks1)X";
static_assert(sizeof kPasswordKeyPieces == ZQ_PASSWORD_KEY_LEN &&
              sizeof kSecondKeyPieces == ZQ_PASSWORD_KEY_LEN &&
              sizeof kExportKeyPieces == ZQ_PASSWORD_KEY_LEN);
static_assert(sizeof kCharDataPassPhrase - 1 == ZQ_CHARDATA_PASSPHRASE_LEN);
static_assert(sizeof kKeyTextPad - 1 == ZQ_KEYTEXT_PAD_LEN);

constexpr size_t kSizes[ZQ_SETTING_COUNT] = {
    ZQ_PASSWORD_KEY_LEN, ZQ_CHARDATA_PASSPHRASE_LEN, ZQ_MAC_KEY_LEN,     ZQ_SALT_IV_LEN,
    ZQ_KEYTEXT_PAD_LEN,  ZQ_PASSWORD_KEY_LEN,        ZQ_PASSWORD_KEY_LEN};
constexpr size_t kLargest = ZQ_KEYTEXT_PAD_LEN;

struct Value {
    bool overridden = false;
    unsigned char bytes[kLargest] = {};
};

std::mutex gSettingsMutex;
Value gValues[ZQ_SETTING_COUNT];
std::atomic<uint32_t> gMaxUncompressed{ZQ_DEFAULT_MAX_UNCOMPRESSED_LEN};
char *gLibraryName = nullptr;  // guarded by gSettingsMutex; NULL means the default

void CopyDefault(ZqCryptoSettingId id, unsigned char *out) {
    switch (id) {
        case ZQ_SETTING_PASSWORD_KEY:
            memcpy(out, kPasswordKeyPieces, sizeof kPasswordKeyPieces);
            break;
        case ZQ_SETTING_SECOND_PASSWORD_KEY:
            memcpy(out, kSecondKeyPieces, sizeof kSecondKeyPieces);
            break;
        case ZQ_SETTING_EXPORT_PASSWORD_KEY:
            memcpy(out, kExportKeyPieces, sizeof kExportKeyPieces);
            break;
        case ZQ_SETTING_CHARDATA_PASSPHRASE:
            memcpy(out, kCharDataPassPhrase, ZQ_CHARDATA_PASSPHRASE_LEN);
            break;
        case ZQ_SETTING_PASSWORD_MAC_KEY:
            memcpy(out, kPasswordMacKey, sizeof kPasswordMacKey);
            break;
        case ZQ_SETTING_SALT_IV:
            memcpy(out, kSaltIV, sizeof kSaltIV);
            break;
        case ZQ_SETTING_KEYTEXT_PAD:
            memcpy(out, kKeyTextPad, ZQ_KEYTEXT_PAD_LEN);
            break;
        default:
            break;
    }
}

// Counts the changes of any setting, so that what was made from them can tell it is stale.
std::atomic<uint32_t> gGeneration{1};

bool Known(ZqCryptoSettingId id) {
    return id >= 0 && id < ZQ_SETTING_COUNT;
}

}  // namespace

extern "C" {

size_t ZqCryptoSettingSize(ZqCryptoSettingId id) {
    return Known(id) ? kSizes[id] : 0;
}

int ZqGetCryptoSetting(ZqCryptoSettingId id, unsigned char *out, size_t outSize) {
    if (!Known(id) || out == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    if (outSize < kSizes[id]) return ZQ_ERROR_SIZE_RANGE;
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    if (gValues[id].overridden)
        memcpy(out, gValues[id].bytes, kSizes[id]);
    else
        CopyDefault(id, out);
    return 0;
}

int ZqSetCryptoSetting(ZqCryptoSettingId id, const unsigned char *value, size_t len) {
    if (!Known(id)) return ZQ_ERROR_MISSING_ARGUMENT;
    if (value != nullptr && len != kSizes[id]) return ZQ_ERROR_SIZE_RANGE;
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    OPENSSL_cleanse(gValues[id].bytes, sizeof gValues[id].bytes);
    gValues[id].overridden = value != nullptr;
    if (value) memcpy(gValues[id].bytes, value, len);
    gGeneration.fetch_add(1, std::memory_order_release);
    return 0;
}

uint32_t ZqCryptoSettingsGeneration(void) {
    return gGeneration.load(std::memory_order_acquire);
}

int ZqGetPasswordKeyOf(ZqCryptoSettingId id, ZQBufStruct *key) {
    if (key == nullptr || (id != ZQ_SETTING_PASSWORD_KEY && id != ZQ_SETTING_SECOND_PASSWORD_KEY &&
                           id != ZQ_SETTING_EXPORT_PASSWORD_KEY))
        return ZQ_ERROR_MISSING_ARGUMENT;
    key->bufSize = 0;
    key->buffer = static_cast<unsigned char *>(malloc(ZQ_PASSWORD_KEY_LEN));
    if (key->buffer == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    ZqGetCryptoSetting(id, key->buffer, ZQ_PASSWORD_KEY_LEN);
    key->bufSize = ZQ_PASSWORD_KEY_LEN;
    return 0;
}

int ZqGetPasswordKey(ZQBufStruct *key) {
    return ZqGetPasswordKeyOf(ZQ_SETTING_PASSWORD_KEY, key);
}

int ZqGetCharDataPassPhrase(char *out, size_t outSize) {
    if (out == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    if (outSize < ZQ_CHARDATA_PASSPHRASE_LEN + 1) return ZQ_ERROR_SIZE_RANGE;
    int rc = ZqGetCryptoSetting(ZQ_SETTING_CHARDATA_PASSPHRASE,
                                reinterpret_cast<unsigned char *>(out), outSize);
    out[ZQ_CHARDATA_PASSPHRASE_LEN] = '\0';
    return rc;
}

uint32_t ZqGetMaxUncompressedLength(void) {
    return gMaxUncompressed.load(std::memory_order_relaxed);
}
void ZqSetMaxUncompressedLength(uint32_t limit) {
    gMaxUncompressed.store(limit, std::memory_order_relaxed);
}

void ZqSetEncryptionLibraryName(const char *name) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    free(gLibraryName);
    gLibraryName = name ? strdup(name) : nullptr;  // no memory: the default serves
}

char *ZqGetEncryptionLibraryName(char *out, size_t outSize) {
    if (out == nullptr || outSize == 0) return out;
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    const char *name = gLibraryName ? gLibraryName : ZQ_ENCRYPTION_LIBRARY_NAME;
    size_t n = strnlen(name, outSize - 1);
    memcpy(out, name, n);
    out[n] = '\0';
    return out;
}

}  // extern "C"
