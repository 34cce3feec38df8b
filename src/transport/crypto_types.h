/* The records of the encryption provider interface: data keys, key pairs, the session's provider
 * context and the byte-buffer record, with the algorithm identifiers and the error numbers that
 * the transport routines return. Plain C, so that companion libraries can include it too. */
#ifndef ZQ_TRANSPORT_CRYPTO_TYPES_H
#define ZQ_TRANSPORT_CRYPTO_TYPES_H

#include <zq/records_base.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Error numbers returned by the transport routines (their callers turn them into messages). */
#define ZQ_ERR_DECOMPRESS_FAILED 160
#define ZQ_ERR_VERIFY_BAD_HASH 233
#define ZQ_ERR_NO_MEMORY 300
#define ZQ_ERR_PASSWORD_MISMATCH 329
#define ZQ_ERR_ZIP_LENGTH 3005
#define ZQ_ERR_ZIP_STREAM 3006
#define ZQ_ERR_ZIP_NO_MEMORY 3007
#define ZQ_ERR_ZIP_ARGUMENT 3008
#define ZQ_ERR_ZIP_FILE 3009
#define ZQ_ERR_COMPRESS_FAILED 8936
#define ZQ_ERR_DATA_NOT_VERIFIED 9004
#define ZQ_ERR_CRYPTO_LIBRARY 9005
#define ZQ_ERR_PUBLIC_KEY_ALG 9006
#define ZQ_ERR_DATA_ALG 9007
#define ZQ_ERR_XDR_SIZE 9008
#define ZQ_ERR_XDR_ENCODE 9009
#define ZQ_ERR_ENCRYPT_LIBRARY 9011
#define ZQ_ERR_SIZE_RANGE 9014
#define ZQ_ERR_MISSING_ARGUMENT 9015
#define ZQ_ERR_DIGEST_MISMATCH 9016
#define ZQ_ERR_CONFIG_TO_FIPS 9018   /* a plain configuration may not turn FIPS */
#define ZQ_ERR_CONFIG_FROM_FIPS 9019 /* a FIPS configuration may not turn plain */
#define ZQ_ERR_FIPS_POLICY 9020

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

/* The provider context of a session; the built-in provider keeps nothing in it. */
typedef struct ZQEncryptStruct {
    void *rngCtx;
    void *symmeticKeyCtx[3];
    void *publicKeyCtx[3];
} ZQEncryptStruct;

ZQ_EXTERN_C_END

#endif
