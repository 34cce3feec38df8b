/* The library's private OpenSSL context (default and legacy providers, so that single DES works
 * and the host's crypto settings stay untouched) and the checked helpers every transport routine
 * uses for ciphers, digests, HMAC and random bytes. */
#ifndef ZQ_TRANSPORT_CRYPTO_CONTEXT_H
#define ZQ_TRANSPORT_CRYPTO_CONTEXT_H

#include <stddef.h>

#include <openssl/evp.h>

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

/* The private context, created once; NULL when a provider could not be loaded. */
OSSL_LIB_CTX *ZqCryptoContext(void);
/* NULL when the context and every algorithm the library uses are there; otherwise why not, as
 * a text for a message (which provider could not be loaded, and from which folder). */
const char *ZqCryptoUnavailable(void);
/* DES-CBC from the private context, fetched once; NULL when unavailable. */
const EVP_CIPHER *ZqDesCbcCipher(void);
/* Random bytes from the context's generator: 0, or 9005 on any failure. */
int ZqCryptoRandom(unsigned char *out, size_t len);
/* Digest by name ("MD5", "SHA1") into md (mdSize at least the digest size): 0 or 9005. */
int ZqCryptoDigest(const char *name, const void *data, size_t len, unsigned char *md,
                   size_t mdSize);
/* HMAC-MD5 under an 8-byte key into 16 bytes: 0 or 9005. */
int ZqCryptoHmacMd5(const unsigned char *key, const void *data, size_t len, unsigned char *mac);
/* The same in two steps, for a key that serves many MACs: a context keyed once (NULL when none
 * can be made; EVP_MAC_CTX_free releases it), then one MAC of data per run: 0 or 9005. */
EVP_MAC_CTX *ZqCryptoHmacMd5New(const unsigned char *key);
int ZqCryptoHmacMd5Run(EVP_MAC_CTX *keyed, const void *data, size_t len, unsigned char *mac);

ZQ_EXTERN_C_END

#endif
