/* A stand-in encryption companion library: the provider interface with recognisable answers
 * (its "encryption" is a byte-wise XOR), so the tests can tell which provider served a call.
 * Built three ways: complete, without one required entry point, without the optional ones. */
#include <stdlib.h>
#include <string.h>

#include "transport/crypto_types.h"

#define STANDIN_EXPORT __attribute__((visibility("default")))

static int Xor(const unsigned char *in, unsigned int n, unsigned char **out, unsigned int *outLen) {
    unsigned char *p = malloc(n ? n : 1);
    if (p == NULL) return ZQ_ERROR_COPY_NO_MEMORY;
    for (unsigned int i = 0; i < n; ++i) p[i] = in[i] ^ 0x5A;
    *out = p;
    *outLen = n;
    return 0;
}

STANDIN_EXPORT int InitEncryption(ZQEncryptStruct *e) {
    if (e) e->rngCtx = (void *)0x5A;
    return 0;
}
STANDIN_EXPORT int EndEncryption(ZQEncryptStruct *e) {
    if (e) e->rngCtx = NULL;
    return 0;
}
STANDIN_EXPORT int GenPPKeyPair(ZQEncryptStruct *e, int alg, ZQPublicKey *pub, ZQPrivateKey *priv) {
    (void)e;
    (void)alg;
    (void)pub;
    (void)priv;
    return ZQ_ERROR_PUBLIC_KEY_ALG;
}
STANDIN_EXPORT int GenRandomBytes(ZQEncryptStruct *e, int n, unsigned char *out) {
    (void)e;
    memset(out, 0xA5, (size_t)n);
    return 0;
}
STANDIN_EXPORT int PublicKeyEncrypt(ZQEncryptStruct *e, const ZQPublicKey *k,
                                    const unsigned char *in, unsigned int n, unsigned char **out,
                                    unsigned int *outLen) {
    (void)e;
    (void)k;
    return Xor(in, n, out, outLen);
}
STANDIN_EXPORT int PublicKeyDecrypt(ZQEncryptStruct *e, const ZQPrivateKey *k,
                                    const unsigned char *in, unsigned int n, unsigned char **out,
                                    unsigned int *outLen) {
    (void)e;
    (void)k;
    return Xor(in, n, out, outLen);
}
STANDIN_EXPORT int GenDataEncryptKeys(ZQEncryptStruct *e, int alg, const unsigned char *pmk,
                                      const unsigned char *srv, const unsigned char *cli,
                                      ZQDataKeyStruct *s, ZQDataKeyStruct *c) {
    (void)e;
    (void)pmk;
    (void)srv;
    (void)cli;
    s->encAlgorithm = c->encAlgorithm = alg;
    return 0;
}
STANDIN_EXPORT int EncryptData(ZQEncryptStruct *e, const ZQDataKeyStruct *k,
                               const unsigned char *in, unsigned int n, unsigned char **out,
                               unsigned int *outLen) {
    (void)e;
    (void)k;
    return Xor(in, n, out, outLen);
}
STANDIN_EXPORT int DecryptData(ZQEncryptStruct *e, const ZQDataKeyStruct *k,
                               const unsigned char *in, unsigned int n, unsigned char **out,
                               unsigned int *outLen) {
    (void)e;
    (void)k;
    return Xor(in, n, out, outLen);
}
STANDIN_EXPORT int GetEncryptAlgDefaults(int *pk, int *data) {
    *pk = 6;
    *data = 7;
    return 0;
}
STANDIN_EXPORT ZQBoolean IsPublicKeyAlgSupported(int alg) {
    return alg == 4 || alg == 6;
}
#ifndef ZQ_STANDIN_OMIT_REQUIRED
STANDIN_EXPORT ZQBoolean IsDataEncryptAlgSupported(int alg) {
    return alg == 1 || alg == 7;
}
#endif

#ifndef ZQ_STANDIN_OMIT_OPTIONAL
STANDIN_EXPORT ZQBoolean FipsRequired(void) {
    return 1;
}
STANDIN_EXPORT ZQBoolean SelfTestFailed(void) {
    return 0;
}
STANDIN_EXPORT int LastEncryptionError(void) {
    return 4242;
}
STANDIN_EXPORT ZQBoolean EnableFipsMode(void) {
    return 1;
}
STANDIN_EXPORT ZQBoolean ValidMode(int alg) {
    return alg == 7;
}
STANDIN_EXPORT const char *GetEncryptConfig(int item) {
    (void)item;
    return "stand-in";
}
STANDIN_EXPORT int GetEncryptConfigValue(int item, int ctx, int v) {
    return item + ctx + v;
}
STANDIN_EXPORT int GetEncryptConfigInt(int item) {
    return item * 10;
}
STANDIN_EXPORT int SetEncryptConfigInt(int item, int type, int v) {
    (void)item;
    (void)type;
    (void)v;
    return 0;
}
STANDIN_EXPORT int SetFipsConfig(int *v) {
    *v = 9;
    return 0;
}
STANDIN_EXPORT int SetEncryptLevel(int level, int *planned) {
    *planned = level;
    return 0;
}
STANDIN_EXPORT int SetDefaultPublicKey(void) {
    return 6;
}
STANDIN_EXPORT int SetDefaultSecurityPolicy(void) {
    return 1;
}
STANDIN_EXPORT int CheckEncryptionPolicy(int p, int d, int k) {
    (void)p;
    (void)d;
    (void)k;
    return 0;
}
STANDIN_EXPORT int SecurityPolicyIsValid(int p) {
    return p == 7 ? 9999 : 0;
}
STANDIN_EXPORT int InitializeSecurity(int m, int d, int de, int k, int ke, int p) {
    (void)m;
    (void)d;
    (void)de;
    (void)k;
    (void)ke;
    (void)p;
    return 0;
}
STANDIN_EXPORT ZQBoolean IsNewDataEncryptAlgSupported(int alg) {
    return alg == 7;
}
#endif
