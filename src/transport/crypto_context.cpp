// The private OpenSSL library context and the small checked wrappers over EVP that the provider,
// password and hashing code share. Every failure of the crypto library comes back as 9005; no
// output is used unless the call that made it succeeded. When the context cannot be made (most
// often: the legacy provider, which holds DES, is not installed) the reason is kept as a text.
#include "transport/crypto_context.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "transport/provider_builtin.h"

namespace {

// The context and what is fetched from it are published together (gContext last, with release
// order) once the set-up succeeded; until then every reader finds none.
std::atomic<OSSL_LIB_CTX *> gContext{nullptr};
const EVP_CIPHER *gDesCbc = nullptr;
EVP_MD *gMd5 = nullptr, *gSha1 = nullptr;  // fetched once: every call and password digests
EVP_MAC *gHmac = nullptr;                  // fetched once: every MAC of every call
std::mutex gContextMutex;                  // one set-up at a time
bool gContextFinal = false;                // the set-up failed for good; under the mutex
std::once_flag gSeedOnce;
// Why the context could not be made, NULL once it is: a text of gUnavailable when the failure
// is final, written before it is published and never again.
std::atomic<const char *> gReason{nullptr};
char gUnavailable[512];
constexpr const char *kNoMemory =
    "OpenSSL ran out of memory while setting up its library context (it is tried again)";

// The reason a provider did not load, with the folder OpenSSL looks for its modules in.
void NoProvider(const char *which) {
    const char *env = getenv("OPENSSL_MODULES");
    bool set = env != nullptr && *env != '\0';
    snprintf(gUnavailable, sizeof gUnavailable,
             "OpenSSL's %s provider%s could not be loaded from %s (%s)", which,
             strcmp(which, "legacy") == 0 ? ", which holds DES," : "",
             set ? env : OPENSSL_info(OPENSSL_INFO_MODULES_DIR),
             set ? "OPENSSL_MODULES" : "the default folder; OPENSSL_MODULES is not set");
}

// A set-up that failed: for good when the providers or algorithms are missing (the reason
// kept), or to be tried again by the next call when OpenSSL ran out of memory (its allocations
// leave ENOMEM behind), so that one failed allocation does not end encryption for the process.
void SetUpFailed(bool noMemory) {
    if (noMemory) {
        gReason.store(kNoMemory, std::memory_order_release);
        return;
    }
    gContextFinal = true;
    gReason.store(gUnavailable, std::memory_order_release);
}

// Under gContextMutex.
void CreateContext() {
    errno = 0;
    OSSL_LIB_CTX *ctx = OSSL_LIB_CTX_new();
    if (ctx == nullptr) {
        snprintf(gUnavailable, sizeof gUnavailable, "OpenSSL could not make a library context");
        SetUpFailed(errno == ENOMEM);
        return;
    }
    // Both providers stay loaded for the life of the process, as the context does; when one is
    // missing, the other is unloaded before the context goes.
    OSSL_PROVIDER *base = OSSL_PROVIDER_load(ctx, "default");
    OSSL_PROVIDER *legacy = base ? OSSL_PROVIDER_load(ctx, "legacy") : nullptr;
    if (legacy == nullptr) {
        bool noMemory = errno == ENOMEM;
        NoProvider(base ? "legacy" : "default");
        if (base) OSSL_PROVIDER_unload(base);
        OSSL_LIB_CTX_free(ctx);
        SetUpFailed(noMemory);
        return;
    }
    EVP_CIPHER *des = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
    EVP_MD *md5 = EVP_MD_fetch(ctx, "MD5", nullptr);
    EVP_MD *sha1 = EVP_MD_fetch(ctx, "SHA1", nullptr);
    EVP_MAC *hmac = EVP_MAC_fetch(ctx, "HMAC", nullptr);
    if (des == nullptr || md5 == nullptr || sha1 == nullptr || hmac == nullptr) {
        if (errno == ENOMEM) {
            EVP_CIPHER_free(des);
            EVP_MD_free(md5);
            EVP_MD_free(sha1);
            EVP_MAC_free(hmac);
            OSSL_PROVIDER_unload(legacy);
            OSSL_PROVIDER_unload(base);
            OSSL_LIB_CTX_free(ctx);
            SetUpFailed(true);
            return;
        }
        // Kept as it is: the calls that need what is missing fail, the others work.
        snprintf(gUnavailable, sizeof gUnavailable,
                 "OpenSSL's providers lack DES-CBC, MD5, SHA-1 or HMAC");
        SetUpFailed(false);
    } else {
        gReason.store(nullptr, std::memory_order_release);
    }
    gDesCbc = des;
    gMd5 = md5;
    gSha1 = sha1;
    gHmac = hmac;
    gContext.store(ctx, std::memory_order_release);
}

OSSL_LIB_CTX *Context() {
    if (OSSL_LIB_CTX *ctx = gContext.load(std::memory_order_acquire)) return ctx;
    std::lock_guard<std::mutex> lock(gContextMutex);
    if (gContext.load(std::memory_order_relaxed) == nullptr && !gContextFinal) CreateContext();
    return gContext.load(std::memory_order_relaxed);
}

// Extra seed material for the context's generator, added as additional input of a reseed; the
// generator's own entropy source stays in charge.
void AddSeed() {
    OSSL_LIB_CTX *ctx = Context();
    if (ctx == nullptr) return;
    unsigned char seed[40];
    if (GenSeedValue(nullptr, seed, sizeof seed) == 0) {
        EVP_RAND_CTX *primary = RAND_get0_primary(ctx);
        if (primary) EVP_RAND_reseed(primary, 0, nullptr, 0, seed, sizeof seed);
    }
    OPENSSL_cleanse(seed, sizeof seed);
}

}  // namespace

extern "C" {

OSSL_LIB_CTX *ZqCryptoContext(void) {
    return Context();
}

const char *ZqCryptoUnavailable(void) {
    Context();
    return gReason.load(std::memory_order_acquire);
}

const EVP_CIPHER *ZqDesCbcCipher(void) {
    Context();
    return gDesCbc;
}

int ZqCryptoRandom(unsigned char *out, size_t len) {
    if (len == 0) return 0;
    OSSL_LIB_CTX *ctx = Context();
    if (ctx == nullptr || out == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    std::call_once(gSeedOnce, AddSeed);
    return RAND_bytes_ex(ctx, out, len, 0) == 1 ? 0 : ZQ_ERROR_CRYPTO_LIBRARY;
}

int ZqCryptoDigest(const char *name, const void *data, size_t len, unsigned char *md,
                   size_t mdSize) {
    OSSL_LIB_CTX *ctx = Context();
    if (ctx == nullptr || name == nullptr || md == nullptr || (data == nullptr && len > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    bool cached = strcmp(name, "MD5") == 0 || strcmp(name, "SHA1") == 0;
    EVP_MD *type = strcmp(name, "MD5") == 0    ? gMd5
                   : strcmp(name, "SHA1") == 0 ? gSha1
                                               : EVP_MD_fetch(ctx, name, nullptr);
    if (type == nullptr) return ZQ_ERROR_CRYPTO_LIBRARY;
    int rc = ZQ_ERROR_CRYPTO_LIBRARY;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outLen = 0;
    int size = EVP_MD_get_size(type);
    EVP_MD_CTX *mdctx = EVP_MD_CTX_new();
    if (mdctx && size > 0 && static_cast<size_t>(size) <= mdSize &&
        EVP_DigestInit_ex2(mdctx, type, nullptr) == 1 && EVP_DigestUpdate(mdctx, data, len) == 1 &&
        EVP_DigestFinal_ex(mdctx, out, &outLen) == 1 && outLen == static_cast<unsigned int>(size)) {
        memcpy(md, out, outLen);
        rc = 0;
    }
    OPENSSL_cleanse(out, sizeof out);
    EVP_MD_CTX_free(mdctx);
    if (!cached) EVP_MD_free(type);
    return rc;
}

EVP_MAC_CTX *ZqCryptoHmacMd5New(const unsigned char *key) {
    if (Context() == nullptr || gHmac == nullptr || key == nullptr) return nullptr;
    EVP_MAC_CTX *mac = EVP_MAC_CTX_new(gHmac);
    char md5[] = "MD5";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, md5, 0),
                           OSSL_PARAM_construct_end()};
    if (mac != nullptr && EVP_MAC_init(mac, key, ZQ_MAC_KEY_LEN, params) == 1) return mac;
    EVP_MAC_CTX_free(mac);
    return nullptr;
}

int ZqCryptoHmacMd5Run(EVP_MAC_CTX *keyed, const void *data, size_t len, unsigned char *mac) {
    if (keyed == nullptr || mac == nullptr || (data == nullptr && len > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    static const unsigned char kEmpty = 0;
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t outLen = 0;
    int rc = ZQ_ERROR_CRYPTO_LIBRARY;
    // A NULL key starts a new MAC under the key the context already holds.
    if (EVP_MAC_init(keyed, nullptr, 0, nullptr) == 1 &&
        EVP_MAC_update(keyed, data ? static_cast<const unsigned char *>(data) : &kEmpty, len) ==
            1 &&
        EVP_MAC_final(keyed, out, &outLen, sizeof out) == 1 && outLen == ZQ_MAC_LEN) {
        memcpy(mac, out, ZQ_MAC_LEN);
        rc = 0;
    }
    OPENSSL_cleanse(out, sizeof out);
    return rc;
}

int ZqCryptoHmacMd5(const unsigned char *key, const void *data, size_t len, unsigned char *mac) {
    if (key == nullptr || mac == nullptr || (data == nullptr && len > 0))
        return ZQ_ERROR_CRYPTO_LIBRARY;
    EVP_MAC_CTX *keyed = ZqCryptoHmacMd5New(key);
    int rc = keyed ? ZqCryptoHmacMd5Run(keyed, data, len, mac) : ZQ_ERROR_CRYPTO_LIBRARY;
    EVP_MAC_CTX_free(keyed);
    return rc;
}

}  // extern "C"
