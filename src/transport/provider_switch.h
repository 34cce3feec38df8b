/* The encryption provider switch: one process-wide table of provider operations, filled from the
 * optional companion library "libzqencrypt_solsp64.so" or with the built-in operations, and the
 * DYN_ wrappers through which the rest of the library reaches it. The library is opened by bare
 * name, lazily bound and global, so whichever file of that name the dynamic loader finds on its
 * search path receives every key: the search path must be trusted. */
#ifndef ZQ_TRANSPORT_PROVIDER_SWITCH_H
#define ZQ_TRANSPORT_PROVIDER_SWITCH_H

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

/* Loads the companion library once per process: 0 (loaded now or before, or no such library), or
 * 9011 when it lacks a required entry point (it is then closed). */
int LoadEncryptionSharedLibrary(void);
/* Installs the built-in operations unless the companion library is loaded. */
void LoadEncryptionStaticFunctions(void);
/* TRUE once the companion library is loaded completely (the value of loadedEncryptionLibrary). */
ZQBoolean ZqEncryptionLibraryLoaded(void);
/* Test hook: closes a loaded companion library and empties the table. */
void ZqUnloadEncryptionLibraryForTest(void);

int DYN_InitEncryption(ZQEncryptStruct *encryptStruct);
int DYN_EndEncryption(ZQEncryptStruct *encryptStruct);
int DYN_GenPPKeyPair(ZQEncryptStruct *encryptStruct, int encAlgorithm, ZQPublicKey *publicKey,
                     ZQPrivateKey *privateKey);
int DYN_GenRandomBytes(ZQEncryptStruct *encryptStruct, int randOutputLen,
                       unsigned char *randOutput);
int DYN_PublicKeyEncrypt(ZQEncryptStruct *encryptStruct, const ZQPublicKey *publicKey,
                         const unsigned char *plainText, unsigned int plainTextLen,
                         unsigned char **cipherText, unsigned int *cipherTextLen);
int DYN_PublicKeyDecrypt(ZQEncryptStruct *encryptStruct, const ZQPrivateKey *privateKey,
                         const unsigned char *cipherText, unsigned int cipherTextLen,
                         unsigned char **plainText, unsigned int *plainTextLen);
int DYN_GenDataEncryptKeys(ZQEncryptStruct *encryptStruct, int encAlgorithm,
                           const unsigned char *preMasterKey, const unsigned char *serverRandBits,
                           const unsigned char *clientRandBits, ZQDataKeyStruct *svrDataKey,
                           ZQDataKeyStruct *cntDataKey);
int DYN_EncryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                    const unsigned char *input, unsigned int inputLen, unsigned char **output,
                    unsigned int *outputLen);
int DYN_DecryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                    const unsigned char *input, unsigned int inputLen, unsigned char **output,
                    unsigned int *outputLen);
int DYN_GetEncryptAlgDefaults(int *encPublicKeyAlg, int *encDataKeyAlg);
ZQBoolean DYN_IsPublicKeyAlgSupported(int encAlgorithm);
ZQBoolean DYN_IsDataEncryptAlgSupported(int encAlgorithm);
ZQBoolean DYN_FipsRequired(void);
ZQBoolean DYN_SelfTestFailed(void);
int DYN_LastEncryptionError(void);
ZQBoolean DYN_EnableFipsMode(void);
ZQBoolean DYN_ValidMode(int encAlgorithm);
const char *DYN_GetEncryptConfig(int item);
int DYN_GetEncryptConfigValue(int item, int fipsContext, int plannedEncryptionLevel);
int DYN_GetEncryptConfigInt(int item);
int DYN_SetEncryptConfigInt(int item, int datatype, int intVal);
int DYN_SetFipsConfig(int *encryptValue);
int DYN_SetEncryptLevel(int encryptionLevel, int *plannedEncryptionLevel);
int DYN_SetDefaultPublicKey(void);
int DYN_SetDefaultSecurityPolicy(void);
int DYN_CheckEncryptionPolicy(int securityPolicy, int dataEncryptAlg, int publicEncryptAlg);
int DYN_SecurityPolicyIsValid(int securityPolicy);
int DYN_InitializeSecurity(int ServerMode, int DataEncryptAlg, int DataKeyExpire, int PublicKeyAlg,
                           int PublicKeyExpire, int SecurityPolicy);
ZQBoolean DYN_IsNewDataEncryptAlgSupported(int encAlgorithm);

/* The key exchange's decision for a server's policy and algorithms: whether the connection
 * encrypts. With policy 0 (optional) and an algorithm the provider does not serve, it stays
 * clear and the warning (9006 for the public-key algorithm, the provider's last error or 9007
 * for the data algorithm) is added to status. A non-zero policy check is returned as an error
 * number; else 0. */
int ZqDecideConnectionEncryption(int securityPolicy, int publicKeyAlg, int dataEncryptAlg,
                                 ZQBoolean *encrypt, ZQStatusList *status);

/* TRUE when the process's encryption settings demand encryption of every connection: a FIPS
 * configuration of the built-in provider, or a companion library that requires FIPS. Asks
 * without recording anything, so a server without encryption leaves the configuration for the
 * next server to set. */
ZQBoolean ZqProviderDemandsEncryption(void);

ZQ_EXTERN_C_END

#ifdef __cplusplus
#include <atomic>
/* 1 once the companion library is loaded completely; read with acquire order. */
extern "C" std::atomic<ZQBoolean> loadedEncryptionLibrary;
#endif

#endif
