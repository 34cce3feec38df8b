/* The records of the encryption provider interface: data keys, key pairs, the session's provider
 * context and the byte-buffer record, with the algorithm identifiers. The error numbers that
 * the transport routines return are in <zq/messages.h>. Plain C, so that companion libraries
 * can include it too. */
#ifndef ZQ_TRANSPORT_CRYPTO_TYPES_H
#define ZQ_TRANSPORT_CRYPTO_TYPES_H

#include <zq/messages.h>
#include <zq/records_base.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* A server's security policy, as its encryption information gives it. */
#define ZQ_POLICY_UNKNOWN (-1) /* not learnt yet */
#define ZQ_POLICY_OPTIONAL 0   /* encrypts when both sides can, else the connection stays clear */
#define ZQ_POLICY_REQUIRED 1   /* no connection without encryption */
#define ZQ_POLICY_DISABLED 2   /* never encrypts (also a server from before encryption) */

/* Data-encryption algorithm identifiers; the built-in provider serves DES only. */
#define ZQ_DATA_ALG_DISABLED 0
#define ZQ_DATA_ALG_DES 1
#define ZQ_DATA_ALG_COUNT 10
/* Public-key algorithm identifiers; the built-in provider serves the first RSA form only. */
#define ZQ_PK_ALG_DISABLED 0
#define ZQ_PK_ALG_RSA_512 4 /* named "RSA 512-bit" in the configuration texts; 672-bit keys */
#define ZQ_PK_ALG_RSA_1024 5
#define ZQ_PK_ALG_RSA_2048 6
#define ZQ_PK_ALG_COUNT 7

#define ZQ_MAC_KEY_LEN 8
#define ZQ_MAC_LEN 16
#define ZQ_RANDOM_BYTES_LEN 20
#define ZQ_PRE_MASTER_KEY_LEN 40
#define ZQ_DES_BLOCK 8

typedef unsigned char ZQMacKey[ZQ_MAC_KEY_LEN];

/* One direction's data key: the cipher key followed by the IV (16 bytes for DES). */
typedef struct ZQDataKeyStruct {
    unsigned char *keys;
    int32_t keyBufferLen;
    ZQMacKey macKey;
    int32_t encAlgorithm;
} ZQDataKeyStruct;

/* A connection's session keys: the server's direction, the client's, and the exchange's id. */
typedef struct ZQClntKeyInfoStruct {
    ZQDataKeyStruct svrDataKey;
    ZQDataKeyStruct cntDataKey;
    int32_t sessionId;
} ZQClntKeyInfoStruct;

/* RSA public key: the modulus big-endian; the public exponent is always 3 and not stored. */
typedef struct ZQPublicKey {
    int32_t encAlgorithm;
    unsigned char *key;
    uint32_t keyBufferLen;
} ZQPublicKey;

/* RSA private key as text: d in hex, a line feed, n in hex, NUL; keyBufferLen counts the NUL. */
typedef struct ZQPrivateKey {
    int32_t encAlgorithm;
    char *key;
    uint32_t keyBufferLen;
} ZQPrivateKey;

/* The provider context of a session; the built-in provider keeps the cipher and MAC contexts of
 * the session's data keys in symmeticKeyCtx[0] (released by its EndEncryption). */
typedef struct ZQEncryptStruct {
    void *rngCtx;
    void *symmeticKeyCtx[3];
    void *publicKeyCtx[3];
} ZQEncryptStruct;

ZQ_EXTERN_C_END

#endif
