// The process-wide encryption configuration: the FIPS rules of a second configuration, the
// policy check, and the accessors' texts and numbers.
#include <gtest/gtest.h>

#include "transport/provider_builtin.h"

namespace {

class EncryptConfig : public ::testing::Test {
  protected:
    void SetUp() override { ZqResetEncryptConfigForTest(); }
    void TearDown() override { ZqResetEncryptConfigForTest(); }
};

}  // namespace

TEST_F(EncryptConfig, FirstConfigurationIsRecordedAndCopiedToPending) {
    EXPECT_STREQ(STAT_GetEncryptConfig(7), " ");
    ASSERT_EQ(STAT_InitializeSecurity(0, 1, 3600, 4, 7200, 0), 0);
    EXPECT_STREQ(STAT_GetEncryptConfig(4), "DES");
    EXPECT_STREQ(STAT_GetEncryptConfig(7), "Optional");
    EXPECT_STREQ(STAT_GetEncryptConfig(9), "RSA 512-bit");
    EXPECT_STREQ(STAT_GetEncryptConfig(12), "DES");
    EXPECT_STREQ(STAT_GetEncryptConfig(18), "Standard");
    EXPECT_STREQ(STAT_GetEncryptConfig(19), "Standard");
    EXPECT_STREQ(STAT_GetEncryptConfig(42), "Invalid Option");
    EXPECT_EQ(STAT_GetEncryptConfigInt(4), 1);
    EXPECT_EQ(STAT_GetEncryptConfigInt(8), 3600);
    EXPECT_EQ(STAT_GetEncryptConfigInt(17), 7200);
    EXPECT_EQ(STAT_GetEncryptConfigInt(14), 0);
    EXPECT_EQ(STAT_GetEncryptConfigInt(19), 1);
}

TEST_F(EncryptConfig, FipsKindCannotChangeOnceSet) {
    ASSERT_EQ(STAT_InitializeSecurity(0, 8, -1, 4, -1, 1), 0);
    EXPECT_EQ(STAT_InitializeSecurity(0, 1, -1, 4, -1, 1), ZQ_ERROR_CONFIG_FROM_FIPS);
    EXPECT_EQ(STAT_LastEncryptionError(), ZQ_ERROR_CONFIG_FROM_FIPS);
    EXPECT_STREQ(STAT_GetEncryptConfig(4), "FIPS AES (128)") << "nothing changed";
    EXPECT_EQ(STAT_InitializeSecurity(0, 9, -1, 4, -1, 1), 0);

    ZqResetEncryptConfigForTest();
    ASSERT_EQ(STAT_InitializeSecurity(0, 1, -1, 4, -1, 0), 0);
    EXPECT_EQ(STAT_InitializeSecurity(0, 9, -1, 4, -1, 0), ZQ_ERROR_CONFIG_TO_FIPS);
    // Algorithm 8 under policy 2 is not FIPS: accepted after a plain configuration.
    EXPECT_EQ(STAT_InitializeSecurity(0, 8, -1, 4, -1, 2), 0);
    EXPECT_STREQ(STAT_GetEncryptConfig(4), "Disabled");
}

TEST_F(EncryptConfig, PolicyCheckAndPendingSetters) {
    EXPECT_EQ(STAT_CheckEncryptionPolicy(0, 1, 4), 0);
    EXPECT_EQ(STAT_CheckEncryptionPolicy(0, 8, 4), ZQ_ERROR_FIPS_POLICY);
    EXPECT_EQ(STAT_CheckEncryptionPolicy(1, 9, 4), ZQ_ERROR_PUBLIC_KEY_ALG);
    EXPECT_EQ(STAT_CheckEncryptionPolicy(1, 9, 6), 0);
    EXPECT_EQ(STAT_SecurityPolicyIsValid(12345), 0);

    STAT_SetEncryptConfigInt(13, 0, 8);
    EXPECT_EQ(STAT_GetEncryptConfigInt(13), 6);
    EXPECT_EQ(STAT_GetEncryptConfigInt(20), 8);
    int value = -5;
    STAT_SetFipsConfig(&value);
    EXPECT_EQ(value, 6) << "outside FIPS mode 8 reads as 6";
    STAT_SetEncryptConfigInt(11, 0, 1);
    STAT_SetFipsConfig(&value);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(STAT_SetDefaultPublicKey(), 4);
    STAT_SetEncryptConfigInt(14, 0, 0);
    EXPECT_EQ(STAT_SetDefaultSecurityPolicy(), 1) << "FIPS mode";
    STAT_SetEncryptConfigInt(11, 0, 0);
    EXPECT_EQ(STAT_SetDefaultSecurityPolicy(), 2);
    int planned = 0;
    STAT_SetEncryptLevel(2, &planned);
    EXPECT_EQ(planned, 2);
    STAT_SetEncryptLevel(7, &planned);
    EXPECT_EQ(planned, -1);
    EXPECT_EQ(STAT_GetEncryptConfigValue(1, 1, 0), 1);
    EXPECT_EQ(STAT_GetEncryptConfigValue(2, 0, 9), 1);
    EXPECT_EQ(STAT_GetEncryptConfigValue(6, 0, 7), 1);
    EXPECT_EQ(STAT_GetEncryptConfigValue(6, 0, 8), 0);
    EXPECT_TRUE(EncryptionLevelSupported(1));
    EXPECT_FALSE(EncryptionLevelSupported(2));
}
