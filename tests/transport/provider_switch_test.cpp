// The provider switch with stand-in companion libraries: a complete one serves every operation,
// one lacking a required entry point is refused with 9011 and the built-in provider serves, one
// with the required entry points alone loads and the optional wrappers give their defaults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <zq/release.h>

#include "status/status.h"
#include "transport/crypto_settings.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"

namespace {

class ProviderSwitch : public ::testing::Test {
  protected:
    void SetUp() override { ZqUnloadEncryptionLibraryForTest(); }
    void TearDown() override {
        ZqUnloadEncryptionLibraryForTest();
        ZqSetEncryptionLibraryName(nullptr);
    }
    static void Use(const char *variant) {
        std::string path = std::string(ZQ_COMPANION_DIR) + "/libzqencrypt_" + variant + ".so";
        ZqSetEncryptionLibraryName(path.c_str());
    }
    // What the session initialisation does.
    static int InitSession(ZQEncryptStruct *e) {
        int rc = LoadEncryptionSharedLibrary();
        if (rc != 0) return rc;
        if (!ZqEncryptionLibraryLoaded()) LoadEncryptionStaticFunctions();
        return DYN_InitEncryption(e);
    }
};

}  // namespace

TEST_F(ProviderSwitch, WithoutCompanionEveryOperationIsBuiltIn) {
    ZqSetEncryptionLibraryName("libzqencrypt_no_such_library.so");
    ZQEncryptStruct e;
    e.rngCtx = &e;
    ASSERT_EQ(InitSession(&e), 0);
    EXPECT_FALSE(ZqEncryptionLibraryLoaded());
    EXPECT_EQ(e.rngCtx, nullptr);
    EXPECT_FALSE(DYN_FipsRequired());
    EXPECT_FALSE(DYN_SelfTestFailed());
    EXPECT_FALSE(DYN_EnableFipsMode());
    EXPECT_TRUE(DYN_ValidMode(3));
    EXPECT_TRUE(DYN_IsDataEncryptAlgSupported(1));
    EXPECT_FALSE(DYN_IsDataEncryptAlgSupported(7));
    EXPECT_EQ(DYN_LastEncryptionError(), ZQ_ERROR_DATA_ALG);
    EXPECT_TRUE(DYN_IsPublicKeyAlgSupported(4));
    EXPECT_FALSE(DYN_IsNewDataEncryptAlgSupported(2));
    int pk = 0, data = 0;
    DYN_GetEncryptAlgDefaults(&pk, &data);
    EXPECT_EQ(pk * 10 + data, 41);
    EXPECT_STREQ(DYN_GetEncryptConfig(99), "Invalid Option");

    unsigned char keyIv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ZQDataKeyStruct key = {keyIv, 16, {}, 1};
    const unsigned char plain[5] = {'h', 'e', 'l', 'l', 'o'};
    unsigned char *ct = nullptr, *pt = nullptr;
    unsigned int ctLen = 0, ptLen = 0;
    ASSERT_EQ(DYN_EncryptData(&e, &key, plain, 5, &ct, &ctLen), 0);
    EXPECT_EQ(ctLen, 32u);
    ASSERT_EQ(DYN_DecryptData(&e, &key, ct, ctLen, &pt, &ptLen), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(pt), ptLen), "hello");
    free(ct);
    free(pt);
    EXPECT_EQ(DYN_EndEncryption(&e), 0);
}

TEST_F(ProviderSwitch, CompleteCompanionServesEveryOperation) {
    Use("full");
    ZQEncryptStruct e = {};
    ASSERT_EQ(InitSession(&e), 0);
    ASSERT_TRUE(ZqEncryptionLibraryLoaded());
    EXPECT_TRUE(loadedEncryptionLibrary.load());
    EXPECT_EQ(e.rngCtx, reinterpret_cast<void *>(0x5A));
    LoadEncryptionStaticFunctions();  // a loaded library is never replaced
    unsigned char r[4] = {};
    EXPECT_EQ(DYN_GenRandomBytes(&e, 4, r), 0);
    EXPECT_EQ(r[3], 0xA5);
    EXPECT_TRUE(DYN_IsDataEncryptAlgSupported(7));
    EXPECT_TRUE(DYN_FipsRequired());
    EXPECT_FALSE(DYN_ValidMode(3));
    EXPECT_EQ(DYN_LastEncryptionError(), 4242);
    EXPECT_STREQ(DYN_GetEncryptConfig(1), "stand-in");
    EXPECT_EQ(DYN_SecurityPolicyIsValid(7), 9999);
    EXPECT_TRUE(DYN_IsNewDataEncryptAlgSupported(7));
    int v = 0;
    DYN_SetFipsConfig(&v);
    EXPECT_EQ(v, 9);
    const unsigned char plain[2] = {0x00, 0xFF};
    unsigned char *ct = nullptr;
    unsigned int ctLen = 0;
    ZQDataKeyStruct key = {};
    ASSERT_EQ(DYN_EncryptData(&e, &key, plain, 2, &ct, &ctLen), 0);
    EXPECT_EQ(ct[0], 0x5A);
    free(ct);
    // A second session finds the library loaded.
    EXPECT_EQ(LoadEncryptionSharedLibrary(), 0);
}

TEST_F(ProviderSwitch, CompanionWithoutARequiredEntryIsRefused) {
    Use("norequired");
    ZQEncryptStruct e = {};
    EXPECT_EQ(InitSession(&e), ZQ_ERROR_ENCRYPT_LIBRARY);
    EXPECT_FALSE(ZqEncryptionLibraryLoaded());
    // Nothing of the refused library stays in the table.
    LoadEncryptionStaticFunctions();
    unsigned char r[4] = {};
    EXPECT_EQ(DYN_GenRandomBytes(&e, 4, r), 0);
    EXPECT_FALSE(DYN_IsDataEncryptAlgSupported(7));
    EXPECT_EQ(DYN_LastEncryptionError(), ZQ_ERROR_DATA_ALG);
}

TEST_F(ProviderSwitch, CompanionWithoutOptionalEntriesLoadsWithDefaults) {
    Use("nooptional");
    ZQEncryptStruct e = {};
    ASSERT_EQ(InitSession(&e), 0);
    ASSERT_TRUE(ZqEncryptionLibraryLoaded());
    EXPECT_EQ(DYN_LastEncryptionError(), -1);
    EXPECT_EQ(DYN_SecurityPolicyIsValid(7), 0);
    EXPECT_STREQ(DYN_GetEncryptConfig(4), "not available");
    EXPECT_FALSE(DYN_FipsRequired());
    EXPECT_TRUE(DYN_ValidMode(1));
    EXPECT_FALSE(DYN_IsNewDataEncryptAlgSupported(7));
    EXPECT_EQ(DYN_InitializeSecurity(0, 1, -1, 4, -1, 0), 0);
}

TEST_F(ProviderSwitch, KeyExchangeDecisionWarnsOnlyUnderOptionalPolicy) {
    LoadEncryptionStaticFunctions();
    struct Case {
        int policy, pk, data;
        bool encrypt;
        int rc, warning;
    } cases[] = {
        {0, 4, 1, true, 0, 0},
        {1, 4, 1, true, 0, 0},
        {2, 4, 1, false, 0, 0},
        {0, 5, 1, false, 0, ZQ_ERROR_PUBLIC_KEY_ALG},
        {0, 4, 6, false, 0, ZQ_ERROR_DATA_ALG},
        {1, 4, 6, false, ZQ_ERROR_DATA_ALG, 0},
    };
    for (auto &c : cases) {
        ZQStatusList status = {0, nullptr};
        ZQBoolean encrypt = 7;
        EXPECT_EQ(ZqDecideConnectionEncryption(c.policy, c.pk, c.data, &encrypt, &status), c.rc);
        EXPECT_EQ(encrypt != 0, c.encrypt) << c.policy << c.pk << c.data;
        if (c.warning) {
            ASSERT_EQ(status.numItems, 1u);
            EXPECT_EQ(status.statusList[0].messageNum, c.warning);
            EXPECT_EQ(status.statusList[0].messageType, 1u);
        } else {
            EXPECT_EQ(status.numItems, 0u);
        }
        FreeZQStatusList(&status, FALSE);
    }
}
