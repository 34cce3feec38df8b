// The provider table and its loader. The table is published as one pointer: readers see either
// the built-in table or a complete companion table, never one being written. The built-in table
// is constant; a companion table is filled once, under the loader's lock, before it is
// published with release order (as is loadedEncryptionLibrary).
#include "transport/provider_switch.h"

#include "base/os.h"
#include "base/process.h"
#include "status/status.h"
#include "transport/crypto_settings.h"
#include "transport/provider_builtin.h"

extern "C" {
std::atomic<ZQBoolean> loadedEncryptionLibrary{FALSE};
}

namespace {

// Table order: the companion library's entry points are looked up in this order by these names.
enum Op {
    kInitEncryption,
    kEndEncryption,
    kGenPPKeyPair,
    kGenRandomBytes,
    kPublicKeyEncrypt,
    kPublicKeyDecrypt,
    kGenDataEncryptKeys,
    kEncryptData,
    kDecryptData,
    kGetEncryptAlgDefaults,
    kIsPublicKeyAlgSupported,
    kIsDataEncryptAlgSupported,
    kRequiredCount,
    kFipsRequired = kRequiredCount,
    kSelfTestFailed,
    kLastEncryptionError,
    kEnableFipsMode,
    kValidMode,
    kGetEncryptConfig,
    kGetEncryptConfigValue,
    kGetEncryptConfigInt,
    kSetEncryptConfigInt,
    kSetFipsConfig,
    kSetEncryptLevel,
    kSetDefaultPublicKey,
    kSetDefaultSecurityPolicy,
    kCheckEncryptionPolicy,
    kSecurityPolicyIsValid,
    kInitializeSecurity,
    kIsNewDataEncryptAlgSupported,
    kOpCount
};

constexpr const char *kNames[kOpCount] = {"InitEncryption",
                                          "EndEncryption",
                                          "GenPPKeyPair",
                                          "GenRandomBytes",
                                          "PublicKeyEncrypt",
                                          "PublicKeyDecrypt",
                                          "GenDataEncryptKeys",
                                          "EncryptData",
                                          "DecryptData",
                                          "GetEncryptAlgDefaults",
                                          "IsPublicKeyAlgSupported",
                                          "IsDataEncryptAlgSupported",
                                          "FipsRequired",
                                          "SelfTestFailed",
                                          "LastEncryptionError",
                                          "EnableFipsMode",
                                          "ValidMode",
                                          "GetEncryptConfig",
                                          "GetEncryptConfigValue",
                                          "GetEncryptConfigInt",
                                          "SetEncryptConfigInt",
                                          "SetFipsConfig",
                                          "SetEncryptLevel",
                                          "SetDefaultPublicKey",
                                          "SetDefaultSecurityPolicy",
                                          "CheckEncryptionPolicy",
                                          "SecurityPolicyIsValid",
                                          "InitializeSecurity",
                                          "IsNewDataEncryptAlgSupported"};

using Slot = void *;

template <typename F>
Slot S(F *f) {
    return reinterpret_cast<Slot>(f);
}

// The built-in operations; FipsRequired, SelfTestFailed, EnableFipsMode and ValidMode stay
// empty, so their wrappers give their defaults.
const Slot *BuiltinTable() {
    static const Slot table[kOpCount] = {S(STAT_InitEncryption),
                                         S(STAT_EndEncryption),
                                         S(STAT_GenPPKeyPair),
                                         S(STAT_GenRandomBytes),
                                         S(STAT_PublicKeyEncrypt),
                                         S(STAT_PublicKeyDecrypt),
                                         S(STAT_GenDataEncryptKeys),
                                         S(STAT_EncryptData),
                                         S(STAT_DecryptData),
                                         S(STAT_GetEncryptAlgDefaults),
                                         S(STAT_IsPublicKeyAlgSupported),
                                         S(STAT_IsDataEncryptAlgSupported),
                                         nullptr,
                                         nullptr,
                                         S(STAT_LastEncryptionError),
                                         nullptr,
                                         nullptr,
                                         S(STAT_GetEncryptConfig),
                                         S(STAT_GetEncryptConfigValue),
                                         S(STAT_GetEncryptConfigInt),
                                         S(STAT_SetEncryptConfigInt),
                                         S(STAT_SetFipsConfig),
                                         S(STAT_SetEncryptLevel),
                                         S(STAT_SetDefaultPublicKey),
                                         S(STAT_SetDefaultSecurityPolicy),
                                         S(STAT_CheckEncryptionPolicy),
                                         S(STAT_SecurityPolicyIsValid),
                                         S(STAT_InitializeSecurity),
                                         S(STAT_IsNewDataEncryptAlgSupported)};
    return table;
}

Slot gLibraryTable[kOpCount];
void *gLibraryHandle = nullptr;
std::atomic<const Slot *> gTable{nullptr};

// A wrapper called before any session loaded the table still reaches the built-in provider.
template <typename F>
F *Get(Op op) {
    const Slot *table = gTable.load(std::memory_order_acquire);
    if (table == nullptr) table = BuiltinTable();
    return reinterpret_cast<F *>(table[op]);
}

OSCriticalSection *LoaderLock() {
    UNIXInitialization();
    return ZqLoadEncryptLibMutex();
}

}  // namespace

extern "C" {

int LoadEncryptionSharedLibrary(void) {
    if (loadedEncryptionLibrary.load(std::memory_order_acquire)) return 0;
    zq::OSLock lock(LoaderLock());
    int rc = 0;
    if (!loadedEncryptionLibrary.load(std::memory_order_relaxed)) {
        char name[1024];
        ZqGetEncryptionLibraryName(name, sizeof name);
        void *handle = SharedLibraryOpen(name);
        if (handle != nullptr) {
            Slot found[kOpCount] = {};
            int op = 0;
            for (; op < kRequiredCount; ++op) {
                found[op] = SharedLibraryGetFunction(handle, kNames[op]);
                if (found[op] == nullptr) break;
            }
            if (op == kRequiredCount) {
                for (op = kRequiredCount; op < kOpCount; ++op)
                    found[op] = SharedLibraryGetFunction(handle, kNames[op]);
                for (op = 0; op < kOpCount; ++op) gLibraryTable[op] = found[op];
                gLibraryHandle = handle;
                gTable.store(gLibraryTable, std::memory_order_release);
                loadedEncryptionLibrary.store(TRUE, std::memory_order_release);
            } else {
                SharedLibraryClose(handle);
                rc = ZQ_ERROR_ENCRYPT_LIBRARY;
            }
        }
    }
    return rc;
}

void LoadEncryptionStaticFunctions(void) {
    if (loadedEncryptionLibrary.load(std::memory_order_acquire)) return;
    zq::OSLock lock(LoaderLock());
    if (gTable.load(std::memory_order_relaxed) == nullptr)
        gTable.store(BuiltinTable(), std::memory_order_release);
}

ZQBoolean ZqEncryptionLibraryLoaded(void) {
    return loadedEncryptionLibrary.load(std::memory_order_acquire) ? TRUE : FALSE;
}

void ZqUnloadEncryptionLibraryForTest(void) {
    zq::OSLock lock(LoaderLock());
    gTable.store(nullptr, std::memory_order_release);
    loadedEncryptionLibrary.store(FALSE, std::memory_order_release);
    if (gLibraryHandle) SharedLibraryClose(gLibraryHandle);
    gLibraryHandle = nullptr;
    for (auto &slot : gLibraryTable) slot = nullptr;
}

int DYN_InitEncryption(ZQEncryptStruct *encryptStruct) {
    return Get<int(ZQEncryptStruct *)>(kInitEncryption)(encryptStruct);
}
int DYN_EndEncryption(ZQEncryptStruct *encryptStruct) {
    return Get<int(ZQEncryptStruct *)>(kEndEncryption)(encryptStruct);
}
int DYN_GenPPKeyPair(ZQEncryptStruct *encryptStruct, int encAlgorithm, ZQPublicKey *publicKey,
                     ZQPrivateKey *privateKey) {
    return Get<decltype(STAT_GenPPKeyPair)>(kGenPPKeyPair)(encryptStruct, encAlgorithm, publicKey,
                                                           privateKey);
}
int DYN_GenRandomBytes(ZQEncryptStruct *encryptStruct, int randOutputLen,
                       unsigned char *randOutput) {
    return Get<decltype(STAT_GenRandomBytes)>(kGenRandomBytes)(encryptStruct, randOutputLen,
                                                               randOutput);
}
int DYN_PublicKeyEncrypt(ZQEncryptStruct *encryptStruct, const ZQPublicKey *publicKey,
                         const unsigned char *plainText, unsigned int plainTextLen,
                         unsigned char **cipherText, unsigned int *cipherTextLen) {
    return Get<decltype(STAT_PublicKeyEncrypt)>(kPublicKeyEncrypt)(
        encryptStruct, publicKey, plainText, plainTextLen, cipherText, cipherTextLen);
}
int DYN_PublicKeyDecrypt(ZQEncryptStruct *encryptStruct, const ZQPrivateKey *privateKey,
                         const unsigned char *cipherText, unsigned int cipherTextLen,
                         unsigned char **plainText, unsigned int *plainTextLen) {
    return Get<decltype(STAT_PublicKeyDecrypt)>(kPublicKeyDecrypt)(
        encryptStruct, privateKey, cipherText, cipherTextLen, plainText, plainTextLen);
}
int DYN_GenDataEncryptKeys(ZQEncryptStruct *encryptStruct, int encAlgorithm,
                           const unsigned char *preMasterKey, const unsigned char *serverRandBits,
                           const unsigned char *clientRandBits, ZQDataKeyStruct *svrDataKey,
                           ZQDataKeyStruct *cntDataKey) {
    return Get<decltype(STAT_GenDataEncryptKeys)>(kGenDataEncryptKeys)(
        encryptStruct, encAlgorithm, preMasterKey, serverRandBits, clientRandBits, svrDataKey,
        cntDataKey);
}
int DYN_EncryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                    const unsigned char *input, unsigned int inputLen, unsigned char **output,
                    unsigned int *outputLen) {
    return Get<decltype(STAT_EncryptData)>(kEncryptData)(encryptStruct, dataKey, input, inputLen,
                                                         output, outputLen);
}
int DYN_DecryptData(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey,
                    const unsigned char *input, unsigned int inputLen, unsigned char **output,
                    unsigned int *outputLen) {
    return Get<decltype(STAT_DecryptData)>(kDecryptData)(encryptStruct, dataKey, input, inputLen,
                                                         output, outputLen);
}
int DYN_GetEncryptAlgDefaults(int *encPublicKeyAlg, int *encDataKeyAlg) {
    return Get<decltype(STAT_GetEncryptAlgDefaults)>(kGetEncryptAlgDefaults)(encPublicKeyAlg,
                                                                             encDataKeyAlg);
}
ZQBoolean DYN_IsPublicKeyAlgSupported(int encAlgorithm) {
    return Get<ZQBoolean(int)>(kIsPublicKeyAlgSupported)(encAlgorithm);
}
ZQBoolean DYN_IsDataEncryptAlgSupported(int encAlgorithm) {
    return Get<ZQBoolean(int)>(kIsDataEncryptAlgSupported)(encAlgorithm);
}

ZQBoolean DYN_FipsRequired(void) {
    auto *f = Get<ZQBoolean()>(kFipsRequired);
    return f ? f() : FALSE;
}
ZQBoolean DYN_SelfTestFailed(void) {
    auto *f = Get<ZQBoolean()>(kSelfTestFailed);
    return f ? f() : FALSE;
}
int DYN_LastEncryptionError(void) {
    auto *f = Get<int()>(kLastEncryptionError);
    return f ? f() : -1;
}
ZQBoolean DYN_EnableFipsMode(void) {
    auto *f = Get<ZQBoolean()>(kEnableFipsMode);
    return f ? f() : FALSE;
}
ZQBoolean DYN_ValidMode(int encAlgorithm) {
    auto *f = Get<ZQBoolean(int)>(kValidMode);
    return f ? f(encAlgorithm) : TRUE;
}
const char *DYN_GetEncryptConfig(int item) {
    auto *f = Get<const char *(int)>(kGetEncryptConfig);
    return f ? f(item) : "not available";
}
int DYN_GetEncryptConfigValue(int item, int fipsContext, int plannedEncryptionLevel) {
    auto *f = Get<int(int, int, int)>(kGetEncryptConfigValue);
    return f ? f(item, fipsContext, plannedEncryptionLevel) : 0;
}
int DYN_GetEncryptConfigInt(int item) {
    auto *f = Get<int(int)>(kGetEncryptConfigInt);
    return f ? f(item) : 0;
}
int DYN_SetEncryptConfigInt(int item, int datatype, int intVal) {
    auto *f = Get<int(int, int, int)>(kSetEncryptConfigInt);
    return f ? f(item, datatype, intVal) : 0;
}
int DYN_SetFipsConfig(int *encryptValue) {
    auto *f = Get<int(int *)>(kSetFipsConfig);
    return f ? f(encryptValue) : 0;
}
int DYN_SetEncryptLevel(int encryptionLevel, int *plannedEncryptionLevel) {
    auto *f = Get<int(int, int *)>(kSetEncryptLevel);
    return f ? f(encryptionLevel, plannedEncryptionLevel) : 0;
}
int DYN_SetDefaultPublicKey(void) {
    auto *f = Get<int()>(kSetDefaultPublicKey);
    return f ? f() : 0;
}
int DYN_SetDefaultSecurityPolicy(void) {
    auto *f = Get<int()>(kSetDefaultSecurityPolicy);
    return f ? f() : 0;
}
int DYN_CheckEncryptionPolicy(int securityPolicy, int dataEncryptAlg, int publicEncryptAlg) {
    auto *f = Get<int(int, int, int)>(kCheckEncryptionPolicy);
    return f ? f(securityPolicy, dataEncryptAlg, publicEncryptAlg) : 0;
}
int DYN_SecurityPolicyIsValid(int securityPolicy) {
    auto *f = Get<int(int)>(kSecurityPolicyIsValid);
    return f ? f(securityPolicy) : 0;
}
int DYN_InitializeSecurity(int ServerMode, int DataEncryptAlg, int DataKeyExpire, int PublicKeyAlg,
                           int PublicKeyExpire, int SecurityPolicy) {
    auto *f = Get<int(int, int, int, int, int, int)>(kInitializeSecurity);
    return f ? f(ServerMode, DataEncryptAlg, DataKeyExpire, PublicKeyAlg, PublicKeyExpire,
                 SecurityPolicy)
             : 0;
}
ZQBoolean DYN_IsNewDataEncryptAlgSupported(int encAlgorithm) {
    auto *f = Get<ZQBoolean(int)>(kIsNewDataEncryptAlgSupported);
    return f ? f(encAlgorithm) : FALSE;
}

ZQBoolean ZqProviderDemandsEncryption(void) {
    return DYN_FipsRequired() || ZqActiveConfigIsFips() ? TRUE : FALSE;
}

int ZqDecideConnectionEncryption(int securityPolicy, int publicKeyAlg, int dataEncryptAlg,
                                 ZQBoolean *encrypt, ZQStatusList *status) {
    if (encrypt) *encrypt = FALSE;
    int rc = DYN_SecurityPolicyIsValid(securityPolicy);
    if (rc != 0) return rc;
    if (securityPolicy == ZQ_POLICY_DISABLED) return 0;
    int warning = 0;
    if (!DYN_IsPublicKeyAlgSupported(publicKeyAlg)) {
        warning = ZQ_ERROR_PUBLIC_KEY_ALG;
    } else if (!DYN_IsDataEncryptAlgSupported(dataEncryptAlg)) {
        int e = DYN_LastEncryptionError();
        warning = (e == -1 || e == 0) ? ZQ_ERROR_DATA_ALG : e;
    }
    if (warning == 0) {
        if (encrypt) *encrypt = TRUE;
        return 0;
    }
    // An optional policy lets the connection stay clear, and the caller learns why; a required
    // one cannot be met.
    if (securityPolicy != ZQ_POLICY_OPTIONAL) return warning;
    if (status) ZQAddErrorMessage(status, ZQ_RETURN_WARNING, warning, nullptr);
    return 0;
}

}  // extern "C"
