/* Password hashing: the salted MD5 hash stored for password fields (5 salt bytes and the MD5 of
 * salt, password and tab fill, in 28 Base64 characters), its verification, the unsalted MD5 key
 * text of a password, and the MD5 routines of the char-data digest prefix. */
#ifndef ZQ_TRANSPORT_PASSWORD_HASH_H
#define ZQ_TRANSPORT_PASSWORD_HASH_H

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_SALT_LEN 5
#define ZQ_SALTED_PASSWORD_LEN 35
#define ZQ_SALTED_HASH_LEN 21
#define ZQ_STORED_HASH_TEXT_LEN 28
#define ZQ_KEY_TEXT_LEN 24

typedef unsigned char ZQMaxSaltPswdBuffer[ZQ_SALTED_PASSWORD_LEN];
typedef unsigned char ZQSaltedMD5HashBuf[ZQ_SALTED_HASH_LEN];
typedef unsigned char ZQMD5MessageDigest[16];

/* The password is read up to its NUL or its 30th character; the caller's text is never written. */
int ZQHashPassword(const char *pswdBuf, unsigned char *saltedHashBuf);
int ZQVerifyPassword(const char *pswdBuf, const unsigned char *saltedHashBuf);
int ZQGetDataDigest(const void *pvData, unsigned int uiDataLength, unsigned char *bufMD5Digest);
int ZQGetPasswordDigest(const char *pswdBuf, unsigned char *bufMD5Digest);
/* In place, in a caller buffer of at least 31 bytes. */
int HashPassword(char *passwordHash);
int VerifyPassword(const char *password, const char *hash, ZQBoolean isSybase);
int ObfuscatePassword(char *password);

ZQ_EXTERN_C_END

#endif
