/* Framed and salted buffers: a buffer of any length, empty included, framed with an optional
 * random pad and its own length, optionally salted, and encrypted with the built-in provider's
 * data encryption under a caller's key; and the way back. Used by the password routines. */
#ifndef ZQ_TRANSPORT_FRAMED_BUFFER_H
#define ZQ_TRANSPORT_FRAMED_BUFFER_H

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

/* On success encryptedBuffer holds a new buffer that the caller frees. */
int CRYPTLIB_EncryptBuffer(const ZQDataKeyStruct *encryptKeyData, ZQBoolean saltBuffer,
                           const ZQBufStruct *bufferToEncrypt, unsigned int padSize,
                           ZQBufStruct *encryptedBuffer);
/* On success decryptedBuffer holds a new buffer of exactly the bytes that were encrypted (no
 * buffer for 0 bytes); the caller wipes and frees it. */
int CRYPTLIB_DecryptBuffer(const ZQDataKeyStruct *encryptKeyData, ZQBoolean bufferIsSalted,
                           const ZQBufStruct *bufferToDecrypt, ZQBufStruct *decryptedBuffer);
int CRYPTLIB_SaltBuffer(const ZQBufStruct *bufferToSaltUnsalt, ZQBufStruct *encryptedSaltedUnSalted,
                        ZQBoolean bIsSalt);

ZQ_EXTERN_C_END

#endif
