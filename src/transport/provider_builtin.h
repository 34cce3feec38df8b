/* The built-in encryption provider: DES-CBC data encryption with an HMAC-MD5 MAC, the salting
 * step, random bytes, RSA-OAEP key material with e = 3, the data-key derivation of the key
 * exchange, and the process-wide encryption configuration and policy. The provider switch
 * (provider_switch.h) installs these when no companion library is loaded. */
#ifndef ZQ_TRANSPORT_PROVIDER_BUILTIN_H
#define ZQ_TRANSPORT_PROVIDER_BUILTIN_H

#include <openssl/evp.h>

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

/* A named cipher for the duration of one call. */
typedef struct ZQCipher {
    const char *name;
    const EVP_CIPHER *cipher;
} ZQCipher;

/* Names of the algorithm identifiers, as the configuration and trace texts use them. */
const char *ZqDataAlgName(int encAlgorithm);
const char *ZqPublicKeyAlgName(int encAlgorithm);

/* Data encryption. Output buffers are malloc'd and become the caller's. */
int STAT_EncryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                     const unsigned char *plainText, unsigned int plainTextLen,
                     unsigned char **cipherText, unsigned int *cipherTextLen);
int STAT_DecryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                     const unsigned char *cipherText, unsigned int cipherTextLen,
                     unsigned char **plainText, unsigned int *plainTextLen);
int SaltData(ZQEncryptStruct *encryptStruct, const unsigned char *plainText,
             unsigned int plainTextLen, unsigned char **cipherText, unsigned int *cipherTextLen);
int UnSaltData(ZQEncryptStruct *encryptStruct, const unsigned char *cipherText,
               unsigned int cipherTextLen, unsigned char **plainText, unsigned int *plainTextLen);
/* One cipher run into outtxt, which holds plainTextLen + one block. 0, or 9005 (set-up or update
 * failed), or 9004 (decryption: the padding did not check; outLen then counts what decrypted). */
int EvpEncrypt(const EVP_CIPHER *cipher, const ZQDataKeyStruct *dataKey,
               const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
               unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen);
int EvpDecrypt(const EVP_CIPHER *cipher, const ZQDataKeyStruct *dataKey,
               const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
               unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen);
int DynEvpEncrypt(const ZQCipher *cipher, const ZQDataKeyStruct *dataKey,
                  const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
                  unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen);
int DynEvpDecrypt(const ZQCipher *cipher, const ZQDataKeyStruct *dataKey,
                  const unsigned char *iVectorKey, int setKeyLen, const unsigned char *plainText,
                  unsigned int plainTextLen, unsigned char *outtxt, unsigned int *outLen);
ZQBoolean STAT_IsDataEncryptAlgSupported(int encAlgorithm);
ZQBoolean STAT_IsNewDataEncryptAlgSupported(int encAlgorithm);
int STAT_GetEncryptAlgDefaults(int *encPublicKeyAlg, int *encDataKeyAlg);

/* Key material. */
int STAT_GenRandomBytes(ZQEncryptStruct *encryptStruct, int randOutputLen,
                        unsigned char *randOutput);
int GenSeedValue(ZQEncryptStruct *encryptStruct, unsigned char *seedBuffer, int bufferSize);
EVP_PKEY *GenerateRSA(int modbits);
char *RSAtoPrivateKey(const EVP_PKEY *rsa);
EVP_PKEY *RSAfromPrivateKey(const char *privateKey);
int STAT_GenPPKeyPair(ZQEncryptStruct *encryptStruct, int encAlgorithm, ZQPublicKey *publicKey,
                      ZQPrivateKey *privateKey);
int DestroyPPKeyPair(ZQPublicKey *publicKey, ZQPrivateKey *privateKey);
int STAT_PublicKeyEncrypt(ZQEncryptStruct *encryptStruct, const ZQPublicKey *publicKey,
                          const unsigned char *plainText, unsigned int plainTextLen,
                          unsigned char **cipherText, unsigned int *cipherTextLen);
int STAT_PublicKeyDecrypt(ZQEncryptStruct *encryptStruct, const ZQPrivateKey *privateKey,
                          const unsigned char *cipherText, unsigned int cipherTextLen,
                          unsigned char **plainText, unsigned int *plainTextLen);
int GenMessageMAC(const unsigned char *macKey, const unsigned char *msgText,
                  unsigned int msgTextLen, unsigned char *macVerifier);
ZQBoolean SelfTestFailed(void);
int STAT_GenDataEncryptKeys(ZQEncryptStruct *encryptStruct, int encAlgorithm,
                            const unsigned char *preMasterKey, const unsigned char *serverRandBytes,
                            const unsigned char *clientRandBytes, ZQDataKeyStruct *svrDataKey,
                            ZQDataKeyStruct *cntDataKey);

/* Configuration, policy and capability answers. */
int STAT_InitializeSecurity(int ServerMode, int DataEncryptAlg, int DataKeyExpire, int PublicKeyAlg,
                            int PublicKeyExpire, int SecurityPolicy);
int STAT_SecurityPolicyIsValid(int securityPolicy);
int STAT_CheckEncryptionPolicy(int securityPolicy, int dataEncryptAlg, int publicEncryptAlg);
int STAT_LastEncryptionError(void);
/* Records the provider's last error (read by STAT_LastEncryptionError). */
void ZqSetLastEncryptionError(int error);
int STAT_InitEncryption(ZQEncryptStruct *encryptStruct);
int STAT_EndEncryption(ZQEncryptStruct *encryptStruct);
/* Releases (wiped) the key schedules data encryption kept in the provider context. */
void ZqFreeKeySchedules(ZQEncryptStruct *encryptStruct);
ZQBoolean STAT_IsPublicKeyAlgSupported(int encAlgorithm);
const char *STAT_GetEncryptConfig(int item);
int STAT_GetEncryptConfigInt(int item);
int STAT_SetEncryptConfigInt(int item, int datatype, int intVal);
int STAT_GetEncryptConfigValue(int item, int FipsContext, int plannedEncryptionLevel);
int STAT_SetFipsConfig(int *encryptValue);
int determineEncryptionValue(int *newAlgorithm);
int STAT_SetEncryptLevel(int encryptionLevel, int *plannedEncryptionLevel);
int STAT_SetDefaultPublicKey(void);
int STAT_SetDefaultSecurityPolicy(void);
int LibraryEncryptionLevel(void);
int EncryptionLevel(void);
ZQBoolean EncryptionLevelSupported(int encryptionLevel);
ZQBoolean FipsRequired(void);
ZQBoolean EnableFipsMode(void);
int FIPSSelfTest(int test);
ZQBoolean ValidMode(int encAlgorithm);
void SetFipsStatus(int Algorithm, int serverMode, int securityPolicy);
/* TRUE while the active configuration is a FIPS one: it then accepts only FIPS settings under a
 * required policy. Reads the configuration and changes nothing. */
ZQBoolean ZqActiveConfigIsFips(void);
/* Test hook: both configurations back to their start values, last error 0. */
void ZqResetEncryptConfigForTest(void);

ZQ_EXTERN_C_END

#endif
