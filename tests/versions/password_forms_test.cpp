// Passwords inside values put in the form of the other side's version: every result is undone
// with the transport layer's own inverse (the cipher's decryption, the scrambler's reverse, the
// hash's verification) rather than compared with bytes typed here.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/release.h>

#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/password_hash.h"
#include "transport/scrambler.h"
#include "versions/password_forms.h"
#include "versions_fixture.h"

using namespace vt;

namespace {

std::string Decipher(const std::string &cipher) {
    EXPECT_EQ(cipher.size(), size_t{ZQ_ENCRYPTED_PASSWORD_LEN});
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKey(&key), 0);
    std::vector<char> work(cipher.begin(), cipher.end());
    work.resize(ZQ_ENCRYPTED_PASSWORD_LEN + 1, '\0');
    EXPECT_EQ(DecryptCharPasswordEx(&key, work.data()), 0);
    free(key.buffer);
    return work.data();
}

std::string Cipher(const char *plain) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKey(&key), 0);
    ZQEncryptedPasswordType text;
    EXPECT_EQ(EncryptCharPasswordEx(plain, &key, text), 0);
    free(key.buffer);
    return text;
}

std::string Scramble(std::string plain, uint32_t seed) {
    char work[31] = {};
    memcpy(work, plain.data(), plain.size() < 30 ? plain.size() : 30);
    EncryptPassword(seed, work);
    return work;
}

struct Value {
    explicit Value(const std::string &text) {
        memset(&v, 0, sizeof v);
        v.dataType = ZQ_DATA_TYPE_CHAR;
        v.u.charVal = strdup(text.c_str());
    }
    ~Value() {
        if (v.dataType == ZQ_DATA_TYPE_CHAR) free(v.u.charVal);
        FreeZQStatusList(&status, false);
    }
    std::string Text() const { return v.u.charVal ? v.u.charVal : ""; }
    ZQValueStruct v;
    ZQStatusList status = {0, nullptr};
};

// Splits "a:x;b:y" into its entries (prefix and password) by the given number of colons.
std::vector<std::pair<std::string, std::string>> Entries(const std::string &text, int colons) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(at, end - at);
        size_t cut = 0;
        for (int i = 0; i < colons; ++i) cut = entry.find(':', cut) + 1;
        out.emplace_back(entry.substr(0, cut), entry.substr(cut));
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(PasswordForms, SinglePasswordsByApiVersion) {
    const std::string forty(40, 'k');
    {
        Value value(forty);
        ASSERT_EQ(EncryptPasswordBasedOnApiVersion(9, &value.v, &value.status), 0);
        std::string scrambled = value.Text();
        EXPECT_EQ(scrambled.size(), 30u);
        char back[31] = {};
        memcpy(back, scrambled.data(), 30);
        DecryptPassword(ZQ_LEGACY_ENTRY_PASSWORD_SEED, back);
        EXPECT_EQ(std::string(back), forty.substr(0, 30));
    }
    for (unsigned version : {10u, 21u}) {
        Value value(forty.substr(0, 30));
        ASSERT_EQ(EncryptPasswordBasedOnApiVersion(version, &value.v, &value.status), 0);
        EXPECT_EQ(Decipher(value.Text()), forty.substr(0, 30));
    }
    {
        Value value("");
        ASSERT_EQ(EncryptVersion10Password(&value.v, &value.status), 0);
        EXPECT_EQ(Decipher(value.Text()), "");
    }
    {
        // Longer than the cipher's frame holds (30 bytes): refused, and no text goes on.
        Value value(forty);
        EXPECT_EQ(EncryptVersion10Password(&value.v, &value.status), ZQ_RETURN_ERROR);
        EXPECT_EQ(value.v.dataType, 0u);
        EXPECT_EQ(value.v.u.charVal, nullptr);
        ASSERT_EQ(value.status.numItems, 1u);
        EXPECT_EQ(value.status.statusList[0].messageNum, ZQ_CONV_PASSWORD_TOO_LONG);
    }
}

TEST(PasswordForms, NamePrefixedLists) {
    const std::string ready = Cipher("already");
    struct Case {
        const char *label;
        std::string text;
        int plugin;
        std::vector<std::pair<std::string, std::string>> expected;  // prefix, plain password
    } cases[] = {
        {"three entries, one enciphered already", "  a:one;b:" + ready + ";c:", 0,
         {{"a:", "one"}, {"b:", "already"}, {"c:", ""}}},
        {"plug-in targets keep both prefixes", "plug:target:secret", 1, {{"plug:target:", "secret"}}},
        {"a trailing semicolon", "x:pw;", 0, {{"x:", "pw"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Value value(c.text);
        ASSERT_EQ(EncryptVersion10NamePrefixedTargetPassword(&value.v, c.plugin, &value.status), 0);
        auto entries = Entries(value.Text(), c.plugin ? 2 : 1);
        ASSERT_EQ(entries.size(), c.expected.size()) << value.Text();
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].first, c.expected[i].first);
            EXPECT_EQ(Decipher(entries[i].second), c.expected[i].second);
        }
        if (c.text.find(ready) != std::string::npos) {
            EXPECT_EQ(entries[1].second, ready);
        }
    }
    for (const char *blank : {"", "   "}) {
        Value value(blank);
        EXPECT_EQ(EncryptVersion10NamePrefixedTargetPassword(&value.v, 0, &value.status), 0);
        EXPECT_EQ(value.Text(), blank);
    }
    Value tooLong("a:ok;b:" + std::string(121, 'p'));
    EXPECT_EQ(EncryptVersion10NamePrefixedTargetPassword(&tooLong.v, 0, &tooLong.status),
              ZQ_RETURN_ERROR);
    EXPECT_EQ(tooLong.v.dataType, 0u);
    ASSERT_EQ(tooLong.status.numItems, 1u);
    EXPECT_EQ(tooLong.status.statusList[0].messageNum, ZQ_CONV_PASSWORD_TOO_LONG);
}

// Under every allocation failure in turn: the value carries no text, an error is listed and
// nothing is left on the heap.
TEST(PasswordForms, EveryAllocationFailureLeavesNoPassword) {
    struct Routine {
        const char *label;
        int (*run)(ZQValueStruct *, ZQStatusList *);
        const char *text;
    } routines[] = {
        {"version 9", [](ZQValueStruct *v, ZQStatusList *s) {
             return EncryptPasswordBasedOnApiVersion(9, v, s);
         }, "secret"},
        {"version 10", EncryptVersion10Password, "secret"},
        {"name-prefixed", [](ZQValueStruct *v, ZQStatusList *s) {
             return EncryptVersion10NamePrefixedTargetPassword(v, 0, s);
         }, "a:one;b:two;c:three"},
    };
    for (const Routine &r : routines) {
        SCOPED_TRACE(r.label);
        int failures = 0;
        for (int64_t n = 1; n < 1000; ++n) {
            Value value(r.text);
            // A failed routine releases the value's text: that much less is in use after it.
            size_t heap = HeapInUse() - (HeapInUse() ? strlen(r.text) + 1 : 0);
            ZqRecordFailAllocation(n);
            int rc = r.run(&value.v, &value.status);
            bool fired = ZqRecordFailureFired();
            ZqRecordFailAllocation(0);
            if (!fired) {
                EXPECT_EQ(rc, 0);
                break;
            }
            ++failures;
            EXPECT_EQ(value.v.dataType, 0u) << "allocation " << n;
            EXPECT_EQ(value.v.u.charVal, nullptr);
            if (value.status.numItems > 0) {
                EXPECT_EQ(rc, ZQ_RETURN_ERROR);
                EXPECT_EQ(value.status.statusList[0].messageNum, ZQ_CONV_NO_MEMORY_LEGACY);
            }
            FreeZQStatusList(&value.status, false);
            EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
        }
        EXPECT_GT(failures, 0);
    }
}

TEST(PasswordForms, ScrambledFormsOfVersion9BecomeVersion10Forms) {
    // Field 102 becomes the stored hash of the unscrambled password; other fields stay.
    ZqFieldValueStruct items[2];
    memset(items, 0, sizeof items);
    items[0].fieldId = ZQ_PASSWORD_FIELD_ID;
    items[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    items[0].value.ZqValueStruct_u.charVal = Dup(Scramble("open sesame", ZQ_LEGACY_ENTRY_PASSWORD_SEED));
    items[1].fieldId = 8;
    items[1].value.dataType = ZQ_DATA_TYPE_CHAR;
    items[1].value.ZqValueStruct_u.charVal = Dup("not a password");
    ZqFieldValueList list = {2, items};
    ASSERT_EQ(V9ToV10ZqFieldValueList(&list), 0);
    EXPECT_EQ(VerifyPassword("open sesame", items[0].value.ZqValueStruct_u.charVal, false), 0);
    EXPECT_STREQ(items[1].value.ZqValueStruct_u.charVal, "not a password");
    EXPECT_EQ(V10ToV9ZqFieldValueList(&list), 0);
    for (auto &item : items) free(item.value.ZqValueStruct_u.charVal);

    // The server information's password options become cipher texts.
    const uint32_t seed = ZQ_LEGACY_SERVER_INFO_SEED;
    ZqServerInfoStruct options[4];
    memset(options, 0, sizeof options);
    const std::pair<u_int, std::string> given[] = {
        {151, Scramble("dso", seed)},
        {163, "plug:target:" + Scramble("plugin pw", seed)},
        {152, "target:" + Scramble("dso target", seed)},
        {1, "not a password"},
    };
    for (int i = 0; i < 4; ++i) {
        options[i].operation = given[i].first;
        options[i].value.dataType = ZQ_DATA_TYPE_CHAR;
        options[i].value.ZqValueStruct_u.charVal = Dup(given[i].second);
    }
    ZqServerInfoList info = {4, options};
    ASSERT_EQ(V9ToV10ZqServerInfoList(&info), 0);
    EXPECT_EQ(Decipher(options[0].value.ZqValueStruct_u.charVal), "dso");
    std::string plugin = options[1].value.ZqValueStruct_u.charVal;
    EXPECT_EQ(plugin.substr(0, 12), "plug:target:");
    EXPECT_EQ(Decipher(plugin.substr(12)), "plugin pw");
    std::string target = options[2].value.ZqValueStruct_u.charVal;
    EXPECT_EQ(Decipher(target.substr(7)), "dso target");
    EXPECT_STREQ(options[3].value.ZqValueStruct_u.charVal, "not a password");
    for (auto &option : options) free(option.value.ZqValueStruct_u.charVal);

    ZqServerInfoList empty = {0, nullptr}, noArray = {1, nullptr};
    EXPECT_EQ(V9ToV10ZqServerInfoList(&empty), ZQ_CONV_EMPTY_LIST);
    EXPECT_EQ(V9ToV10ZqServerInfoList(nullptr), ZQ_CONV_EMPTY_LIST);
    EXPECT_EQ(V9ToV10ZqServerInfoList(&noArray), ZQ_CONV_NO_LIST);
}
