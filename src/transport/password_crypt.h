/* Password and text encryption: the one-line password cipher text of the wire control record
 * (120 Base64 characters of a salted, padded 40-byte frame) and the char-data text encrypted
 * under a pass phrase, with an optional MD5 digest prefix. */
#ifndef ZQ_TRANSPORT_PASSWORD_CRYPT_H
#define ZQ_TRANSPORT_PASSWORD_CRYPT_H

#include <stdint.h>

#include <zq/types.h>

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_ENCRYPTED_PASSWORD_LEN 120
typedef char ZQEncryptedPasswordType[ZQ_ENCRYPTED_PASSWORD_LEN + 1];

/* A session's password in its transport form (the cipher text of protocol 12 and later), kept
 * while the password and the settings it was made with (password key, MAC key, salt IV) stay the
 * same. The server reads any cipher text of the password, so the random pad and salt key drawn
 * when it was made need not be drawn again for each call. Wiped with the session. */
typedef struct ZqPasswordForm {
    char password[ZQ_MAX_PASSWORD_SIZE + 1];
    ZQEncryptedPasswordType form;
    uint32_t settings; /* ZqCryptoSettingsGeneration() when made; 0: nothing kept */
} ZqPasswordForm;

/* The key bytes must hold the cipher key and IV (16 bytes for DES); shorter keys give 9014. */
int EncryptPasswordEx(const ZQBufStruct *encryptKeyData, int cryptoAlg, const ZQBufStruct *password,
                      char *pswdEncrypt);
/* pswdEncrypt may be the buffer that holds pswdToEncrypt. */
int EncryptCharPasswordEx(const char *pswdToEncrypt, const ZQBufStruct *key, char *pswdEncrypt);
/* The transport form of password into pswdEncrypt, from kept (made again when the password or
 * the settings changed; kept may be NULL): 0, or the error of EncryptCharPasswordEx. */
int ZqPasswordTransportForm(ZqPasswordForm *kept, const char *password, char *pswdEncrypt);
/* pswdDecrypt receives a new buffer (none for an empty password) that the caller wipes and frees.
 */
int DecryptPasswordEx(const ZQBufStruct *encryptKeyData, int cryptoAlg, const char *pswdEncrypt,
                      ZQBufStruct *pswdDecrypt);
int DecryptCharPasswordEx(const ZQBufStruct *encryptKeyData, char *pswdPassword);
/* Pass phrases shorter than 16 bytes (the key and IV they supply) are refused with 9014. */
int EncryptCharData(int fCRCFlag, const char *charBufferToEncrypt, const char *password,
                    char **encryptedCharBuf);
int DecryptCharData(int fCRCFlag, const char *charBufferToDecrypt, const char *password,
                    char **decryptedCharBuf);
int EncryptFunction(const char *charBufferToEncrypt, const char *password, char **encryptedCharBuf);
int DecryptFunction(const char *charBufferToDecrypt, const char *password, char **decryptedCharBuf);

ZQ_EXTERN_C_END

#endif
