// The built-in provider's process-wide encryption configuration: the server's settings recorded
// at the key exchange (active) and the settings being prepared (pending), the security-policy
// rules, the last provider error and the capability answers. A mutex keeps the two records
// whole; the last error is an atomic. The policy check accepts every policy, as the server does.
#include <mutex>
#include <atomic>

#include "transport/crypto_context.h"
#include "transport/crypto_threads.h"
#include "transport/crypto_trace.h"
#include "transport/provider_builtin.h"

namespace {

struct ZQEncryptConfig {
    int FipsMode = 0;
    int DataEncryptAlg = 0;
    int DataKeyExpire = 0;
    int PublicKeyAlg = 0;
    int PublicKeyExpire = 0;
    int SecurityPolicy = ZQ_POLICY_UNKNOWN;
    int configSet = 0;
};

std::mutex gConfigMutex;
ZQEncryptConfig gActive, gPending;
std::atomic<int> gLastError{0};

constexpr int kLibraryLevel = 1;
constexpr const char *kPolicyNames[3] = {"Optional", "Required", "Disabled"};
constexpr const char *kLevelNames[10] = {"Disabled",    "Standard", "Performance", "Premium",
                                         "Invalid",     "Invalid",  "Performance", "Premium",
                                         "Performance", "Premium"};

bool IsFipsAlg(int alg) {
    return alg == 8 || alg == 9;
}

int LevelCode(int alg) {
    switch (alg) {
        case 1:
            return 1;
        case 2:
        case 6:
        case 8:
            return 2;
        case 3:
        case 7:
        case 9:
            return 3;
        default:
            return 0;
    }
}

const char *PolicyName(int policy) {
    return (policy >= 0 && policy < 3) ? kPolicyNames[policy] : " ";
}

}  // namespace

extern "C" {

int STAT_InitializeSecurity(int, int DataEncryptAlg, int DataKeyExpire, int PublicKeyAlg,
                            int PublicKeyExpire, int SecurityPolicy) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "InitializeSecurity(Policy:%d Enc:%d PK:%d)\n", SecurityPolicy,
                   DataEncryptAlg, PublicKeyAlg);
    bool fips = SecurityPolicy != ZQ_POLICY_DISABLED && IsFipsAlg(DataEncryptAlg);
    std::lock_guard<std::mutex> lock(gConfigMutex);
    if (gActive.configSet) {
        int rc = 0;
        if (gActive.FipsMode && !(fips && SecurityPolicy == ZQ_POLICY_REQUIRED))
            rc = ZQ_ERROR_CONFIG_FROM_FIPS;
        else if (!gActive.FipsMode && fips)
            rc = ZQ_ERROR_CONFIG_TO_FIPS;
        if (rc != 0) {
            gLastError.store(rc);
            return rc;
        }
    }
    gActive.DataEncryptAlg = DataEncryptAlg;
    gActive.DataKeyExpire = DataKeyExpire;
    gActive.PublicKeyAlg = PublicKeyAlg;
    gActive.PublicKeyExpire = PublicKeyExpire;
    gActive.SecurityPolicy = SecurityPolicy;
    gActive.configSet = 1;
    gActive.FipsMode = fips ? 1 : 0;
    gPending = gActive;
    return 0;
}

int STAT_SecurityPolicyIsValid(int) {
    return 0;
}

int STAT_CheckEncryptionPolicy(int securityPolicy, int dataEncryptAlg, int publicEncryptAlg) {
    if (!IsFipsAlg(dataEncryptAlg)) return 0;
    if (securityPolicy == ZQ_POLICY_OPTIONAL) return ZQ_ERROR_FIPS_POLICY;
    if (securityPolicy == ZQ_POLICY_REQUIRED && publicEncryptAlg == ZQ_PK_ALG_RSA_512)
        return ZQ_ERROR_PUBLIC_KEY_ALG;
    return 0;
}

int STAT_LastEncryptionError(void) {
    return gLastError.load();
}
void ZqSetLastEncryptionError(int error) {
    gLastError.store(error);
}

// A session cannot start without the crypto library's algorithms: every password of protocol
// 12 on travels under DES, whatever the server's policy (ZqCryptoUnavailable says why).
int STAT_InitEncryption(ZQEncryptStruct *encryptStruct) {
    if (encryptStruct) *encryptStruct = ZQEncryptStruct{};
    return ZqCryptoUnavailable() ? ZQ_ERROR_CRYPTO_LIBRARY : 0;
}

int STAT_EndEncryption(ZQEncryptStruct *encryptStruct) {
    ZqFreeKeySchedules(encryptStruct);
    return 0;
}

ZQBoolean STAT_IsPublicKeyAlgSupported(int encAlgorithm) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "IsPublicKeyAlgSupported(%d)\n", encAlgorithm);
    bool yes = encAlgorithm == ZQ_PK_ALG_RSA_512;
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "IsPublicKeyAlgSupported (%d) Return:%s\n", encAlgorithm,
                   yes ? "True" : "False");
    return yes ? TRUE : FALSE;
}

const char *STAT_GetEncryptConfig(int item) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    const ZQEncryptConfig &a = gActive, &p = gPending;
    switch (item) {
        case 1:
        case 2:
        case 3:
            return "Disabled";
        case 4:
        case 5:
            return a.SecurityPolicy == ZQ_POLICY_DISABLED ? "Disabled"
                                                          : ZqDataAlgName(a.DataEncryptAlg);
        case 7:
            return PolicyName(a.SecurityPolicy);
        case 9:
            return a.SecurityPolicy == ZQ_POLICY_DISABLED ? "Disabled"
                                                          : ZqPublicKeyAlgName(a.PublicKeyAlg);
        case 12:
        case 13:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? "Disabled"
                                                          : ZqDataAlgName(p.DataEncryptAlg);
        case 16:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? "Disabled"
                                                          : ZqPublicKeyAlgName(p.PublicKeyAlg);
        case 18:
            return kLevelNames[LevelCode(a.DataEncryptAlg)];
        case 19:
            return kLevelNames[kLibraryLevel];
        default:
            return "Invalid Option";
    }
}

int STAT_GetEncryptConfigInt(int item) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    const ZQEncryptConfig &a = gActive, &p = gPending;
    auto fipsToPlain = [](int alg) { return alg == 8 ? 6 : alg == 9 ? 7 : alg; };
    auto plainToFips = [](int alg) { return alg == 6 ? 8 : alg == 7 ? 9 : alg; };
    switch (item) {
        case 4:
            return a.SecurityPolicy == ZQ_POLICY_DISABLED ? 0 : LevelCode(a.DataEncryptAlg);
        case 12:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? 0 : LevelCode(p.DataEncryptAlg);
        case 7:
            return a.SecurityPolicy;
        case 14:
            return p.SecurityPolicy;
        case 8:
            return a.DataKeyExpire;
        case 15:
            return p.DataKeyExpire;
        case 10:
            return a.PublicKeyExpire;
        case 17:
            return p.PublicKeyExpire;
        case 9:
            return a.PublicKeyAlg;
        case 16:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? 0 : p.PublicKeyAlg;
        case 13:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? 0 : fipsToPlain(p.DataEncryptAlg);
        case 20:
            return p.SecurityPolicy == ZQ_POLICY_DISABLED ? 0 : plainToFips(p.DataEncryptAlg);
        case 19:
            return kLibraryLevel;
        default:
            return 0;
    }
}

int STAT_SetEncryptConfigInt(int item, int, int intVal) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    switch (item) {
        case 11:
            gPending.FipsMode = intVal;
            break;
        case 13:
        case 20:
            gPending.DataEncryptAlg = intVal;
            break;
        case 14:
            gPending.SecurityPolicy = intVal;
            break;
        case 15:
            gPending.DataKeyExpire = intVal;
            break;
        case 16:
            gPending.PublicKeyAlg = intVal;
            break;
        case 17:
            gPending.PublicKeyExpire = intVal;
            break;
        default:
            break;
    }
    return 0;
}

int STAT_GetEncryptConfigValue(int item, int FipsContext, int plannedEncryptionLevel) {
    int v = plannedEncryptionLevel;
    switch (item) {
        case 1:
            return ((FipsContext & 1) || (v >= 6 && v <= 9)) ? 1 : 0;
        case 2:
            return IsFipsAlg(v) ? 1 : 0;
        case 4:
            return v;
        case 6:
            return ((FipsContext & 2) || v == 6 || v == 7) ? 1 : 0;
        default:
            return 0;
    }
}

int determineEncryptionValue(int *newAlgorithm) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    int &alg = gPending.DataEncryptAlg;
    if (gPending.FipsMode == 1)
        alg = alg == 6 ? 8 : alg == 7 ? 9 : alg;
    else
        alg = alg == 8 ? 6 : alg == 9 ? 7 : alg;
    if (newAlgorithm) *newAlgorithm = alg;
    return 0;
}

int STAT_SetFipsConfig(int *encryptValue) {
    if (encryptValue) *encryptValue = 0;
    return determineEncryptionValue(encryptValue);
}

int STAT_SetEncryptLevel(int encryptionLevel, int *plannedEncryptionLevel) {
    CheckEncryptionLibrary(encryptionLevel);
    if (plannedEncryptionLevel)
        *plannedEncryptionLevel =
            (encryptionLevel >= 1 && encryptionLevel <= 3) ? encryptionLevel : -1;
    return 0;
}

int STAT_SetDefaultPublicKey(void) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    if (gPending.FipsMode == 1 || gPending.PublicKeyAlg == 0)
        gPending.PublicKeyAlg = ZQ_PK_ALG_RSA_512;
    return gPending.PublicKeyAlg;
}

int STAT_SetDefaultSecurityPolicy(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "SetDefaultSecurityPolicy\n");
    std::lock_guard<std::mutex> lock(gConfigMutex);
    bool plain = gPending.FipsMode == 0 || gPending.FipsMode == -1;
    gPending.SecurityPolicy = (plain && gPending.SecurityPolicy != ZQ_POLICY_UNKNOWN)
                                  ? ZQ_POLICY_DISABLED
                                  : ZQ_POLICY_REQUIRED;
    return gPending.SecurityPolicy;
}

int LibraryEncryptionLevel(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "LibraryEncryptionLevel\n");
    return kLibraryLevel;
}
int EncryptionLevel(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptionLevel\n");
    return kLibraryLevel;
}
ZQBoolean EncryptionLevelSupported(int encryptionLevel) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EncryptionLevelSupported\n");
    return encryptionLevel < 2 ? TRUE : FALSE;
}
ZQBoolean FipsRequired(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "FipsRequired\n");
    return FALSE;
}
ZQBoolean EnableFipsMode(void) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "EnableFipsMode\n");
    return FALSE;
}
int FIPSSelfTest(int) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "FIPSSelfTest\n");
    return 0;
}
ZQBoolean ValidMode(int) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "ValidMode\n");
    return TRUE;
}
void SetFipsStatus(int, int, int) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "SetFipsStatus\n");
}

ZQBoolean ZqActiveConfigIsFips(void) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    return gActive.configSet && gActive.FipsMode ? TRUE : FALSE;
}

void ZqResetEncryptConfigForTest(void) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    gActive = ZQEncryptConfig{};
    gPending = ZQEncryptConfig{};
    gLastError.store(0);
}

}  // extern "C"
