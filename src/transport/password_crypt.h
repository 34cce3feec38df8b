/* Password and text encryption: the one-line password cipher text of the wire control record
 * (120 Base64 characters of a salted, padded 40-byte frame) and the char-data text encrypted
 * under a pass phrase, with an optional MD5 digest prefix. */
#ifndef ZQ_TRANSPORT_PASSWORD_CRYPT_H
#define ZQ_TRANSPORT_PASSWORD_CRYPT_H

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_ENCRYPTED_PASSWORD_LEN 120
typedef char ZQEncryptedPasswordType[ZQ_ENCRYPTED_PASSWORD_LEN + 1];

/* The key bytes must hold the cipher key and IV (16 bytes for DES); shorter keys give 9014. */
int EncryptPasswordEx(const ZQBufStruct *encryptKeyData, int cryptoAlg, const ZQBufStruct *password,
                      char *pswdEncrypt);
/* pswdEncrypt may be the buffer that holds pswdToEncrypt. */
int EncryptCharPasswordEx(const char *pswdToEncrypt, const ZQBufStruct *key, char *pswdEncrypt);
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
