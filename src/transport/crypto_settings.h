/* The one place of the built-in values the protocol requires (the password key, the char-data
 * pass phrase, the password MAC key, the salting IV, the key-text pad) and of the limits and names
 * the transport code reads. Each is a process-wide setting whose default is built in. */
#ifndef ZQ_TRANSPORT_CRYPTO_SETTINGS_H
#define ZQ_TRANSPORT_CRYPTO_SETTINGS_H

#include <stddef.h>

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

typedef enum ZqCryptoSettingId {
    ZQ_SETTING_PASSWORD_KEY = 0,        /* 24 bytes: key of the password cipher text */
    ZQ_SETTING_CHARDATA_PASSPHRASE = 1, /* 20 characters: XML calls and the source id file */
    ZQ_SETTING_PASSWORD_MAC_KEY = 2,    /* 8 bytes: MAC key of password and char-data text */
    ZQ_SETTING_SALT_IV = 3,     /* 8 bytes: IV of the salting step, shared with the server */
    ZQ_SETTING_KEYTEXT_PAD = 4, /* 30 printable characters: fill of ObfuscatePassword */
    /* 24 bytes each: the keys a stored password (field 123 of entries) may also be enciphered
     * under, tried after the password key; it is always sent under the password key */
    ZQ_SETTING_SECOND_PASSWORD_KEY = 5,
    ZQ_SETTING_EXPORT_PASSWORD_KEY = 6,
    ZQ_SETTING_COUNT = 7
} ZqCryptoSettingId;

#define ZQ_PASSWORD_KEY_LEN 24
#define ZQ_CHARDATA_PASSPHRASE_LEN 20
#define ZQ_SALT_IV_LEN 8
#define ZQ_KEYTEXT_PAD_LEN 30

/* The fixed size of a setting's value, 0 for an unknown id. */
size_t ZqCryptoSettingSize(ZqCryptoSettingId id);
/* Copies the value into out (outSize at least the setting's size); 0, or 9015 / 9014. */
int ZqGetCryptoSetting(ZqCryptoSettingId id, unsigned char *out, size_t outSize);
/* Replaces the value (len must be the setting's size); NULL restores the built-in default. */
int ZqSetCryptoSetting(ZqCryptoSettingId id, const unsigned char *value, size_t len);
/* A number that changes with every ZqSetCryptoSetting (never 0). */
uint32_t ZqCryptoSettingsGeneration(void);

/* The password key as the session code passes it to EncryptCharPasswordEx: a new 24-byte buffer,
 * joined from its three pieces; the caller wipes and frees it. 0, 9015 or 300. */
int ZqGetPasswordKey(ZQBufStruct *key);
/* The same for any of the three 24-byte password keys (9015 for another setting). */
int ZqGetPasswordKeyOf(ZqCryptoSettingId id, ZQBufStruct *key);
/* The char-data pass phrase as NUL-terminated text in a caller buffer of 21 bytes. */
int ZqGetCharDataPassPhrase(char *out, size_t outSize);

/* The largest uncompressed length a compressed block may announce before anything is allocated.
 * The default covers the largest attachment a server accepts. */
#define ZQ_DEFAULT_MAX_UNCOMPRESSED_LEN (1024u * 1024u * 1024u)
uint32_t ZqGetMaxUncompressedLength(void);
void ZqSetMaxUncompressedLength(uint32_t limit);

/* The file name of the encryption companion library (opened by bare name; the dynamic loader's
 * search path decides which file that is). NULL restores the default. */
#define ZQ_ENCRYPTION_LIBRARY_NAME "libzqencrypt_solsp64.so"
void ZqSetEncryptionLibraryName(const char *name);
/* Copies the name into out; returns out. */
char *ZqGetEncryptionLibraryName(char *out, size_t outSize);

ZQ_EXTERN_C_END

#endif
