// The working copy of field values: the password of field 102 in the form of the server's
// protocol version, checked by undoing the legacy scrambler and by the hash's length.
#include <gtest/gtest.h>

#include <string>

#include <zq/zq.h>

#include "api/field_values.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/password_hash.h"
#include "transport/scrambler.h"
#include "versions/password_forms.h"

namespace {

std::string Prepared(const char *password, unsigned int protocolVersion, int *rc,
                     ZQInternalId field = 102) {
    ZQFieldValueStruct item = {};
    item.fieldId = field;
    item.value.dataType = ZQ_DATA_TYPE_CHAR;
    item.value.u.charVal = const_cast<char *>(password);
    ZQFieldValueList list = {1, &item};
    ZQStatusList status = {0, nullptr};
    zqapi::FieldValueCopy copy;
    *rc = copy.Load(&list, 0, protocolVersion, &status);
    FreeZQStatusList(&status, FALSE);
    ZqFieldValueList wire = copy.Wire();
    if (*rc >= 2) return "";
    const char *text = wire.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal;
    EXPECT_STREQ(item.value.u.charVal, password);  // the caller's value is never touched
    return text ? text : "";
}

TEST(FieldValueCopy, PasswordTakesTheFormOfTheServersProtocol) {
    const std::string longer = "a password of more than thirty bytes, cut";
    struct Case {
        const char *password;
        unsigned int version;
        std::string plain;  // what the scrambled form undoes to; empty: hashed
    } cases[] = {
        {"secret", 9, "secret"}, {longer.c_str(), 7, longer.substr(0, 30)},
        {"secret", 10, ""},      {"secret", 21, ""},
        {"secret", 0, ""},  // the version not known yet: never the plain text
    };
    for (const Case &c : cases) {
        int rc = -1;
        std::string sent = Prepared(c.password, c.version, &rc);
        EXPECT_EQ(rc, 0) << c.version;
        EXPECT_NE(sent, c.password) << c.version;
        if (c.plain.empty()) {
            EXPECT_EQ(sent.size(), size_t{ZQ_STORED_HASH_TEXT_LEN}) << c.version;
        } else {
            std::string undone = sent;
            DecryptPassword(ZQ_LEGACY_ENTRY_PASSWORD_SEED, undone.data());
            EXPECT_EQ(undone.c_str(), c.plain) << c.version;
        }
    }
    int rc = -1;
    std::string hash = Prepared("secret", 21, &rc);
    EXPECT_EQ(Prepared(hash.c_str(), 21, &rc), hash);  // a stored hash goes as it is
}

// A password enciphered under one of the three keys.
std::string Enciphered(ZqCryptoSettingId id, const char *plain) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKeyOf(id, &key), 0);
    ZQEncryptedPasswordType out = {};
    EXPECT_EQ(EncryptCharPasswordEx(plain, &key, out), 0);
    free(key.buffer);
    return out;
}

std::string Deciphered(ZqCryptoSettingId id, std::string text) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKeyOf(id, &key), 0);
    int rc = DecryptCharPasswordEx(&key, text.data());
    free(key.buffer);
    return rc == 0 ? text.c_str() : "(does not verify)";
}

TEST(FieldValueCopy, StoredPasswordIsSentUnderThePasswordKeyWhicheverKeyItCameUnder) {
    for (ZqCryptoSettingId id : {ZQ_SETTING_PASSWORD_KEY, ZQ_SETTING_SECOND_PASSWORD_KEY,
                                 ZQ_SETTING_EXPORT_PASSWORD_KEY}) {
        std::string stored = Enciphered(id, "remote-pw");
        int rc = -1;
        std::string sent = Prepared(stored.c_str(), 21, &rc, 123);
        ASSERT_EQ(rc, 0) << id;
        EXPECT_EQ(sent.size(), size_t{ZQ_ENCRYPTED_PASSWORD_LEN}) << id;
        EXPECT_EQ(Deciphered(ZQ_SETTING_PASSWORD_KEY, sent), "remote-pw") << id;
    }
    // A text under a key the library no longer holds is refused.
    const unsigned char other[ZQ_PASSWORD_KEY_LEN] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(ZqSetCryptoSetting(ZQ_SETTING_EXPORT_PASSWORD_KEY, other, sizeof other), 0);
    std::string stored = Enciphered(ZQ_SETTING_EXPORT_PASSWORD_KEY, "x");
    ASSERT_EQ(ZqSetCryptoSetting(ZQ_SETTING_EXPORT_PASSWORD_KEY, nullptr, 0), 0);
    int rc = -1;
    Prepared(stored.c_str(), 21, &rc, 123);
    EXPECT_EQ(rc, 2);  // not under any key the library now holds
    Prepared(std::string(121, 'A').c_str(), 21, &rc, 123);
    EXPECT_EQ(rc, 2);  // longer than a cipher text
}

}  // namespace
