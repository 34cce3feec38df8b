// A session prepares its encryption provider when it opens: a companion library that lacks a
// required entry point fails the opening and leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include <zq/zq.h>

#include "core/session.h"
#include "transport/crypto_settings.h"
#include "transport/provider_switch.h"

namespace {

class SessionProvider : public ::testing::Test {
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
};

}  // namespace

TEST_F(SessionProvider, RefusedCompanionFailsTheOpening) {
    Use("norequired");
    ZQControlStruct control{};
    ZQStatusList status{0, nullptr};
    EXPECT_EQ(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 9011);
    EXPECT_EQ(control.sessionId, 0u);
    EXPECT_EQ(GetSessionControlBlockPtr(nullptr, nullptr), nullptr);
    FreeZQStatusList(&status, FALSE);
}

TEST_F(SessionProvider, CompanionOrBuiltInServesTheSession) {
    for (const char *variant : {"full", "no_such_library"}) {
        Use(variant);
        ZQControlStruct control{};
        ZQStatusList status{0, nullptr};
        ASSERT_EQ(ZQInitialization(&control, &status), 0) << variant;
        EXPECT_EQ(ZqEncryptionLibraryLoaded(), std::string(variant) == "full");
        EXPECT_EQ(ZQTermination(&control, &status), 0);
        ZqUnloadEncryptionLibraryForTest();
    }
}
