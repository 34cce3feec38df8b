// Password and char-data encryption, password hashing against Python's hashlib/base64, and the
// legacy scrambler over every length and byte value.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <regex>
#include <string>

#include "tool_runner.h"
#include "transport/base64.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/password_hash.h"
#include "transport/scrambler.h"

using namespace zqtest;

namespace {

struct PasswordKey {
    ZQBufStruct key = {0, nullptr};
    PasswordKey() { EXPECT_EQ(ZqGetPasswordKey(&key), 0); }
    ~PasswordKey() { free(key.buffer); }
};

std::string Phrase() {
    char phrase[ZQ_CHARDATA_PASSPHRASE_LEN + 1];
    EXPECT_EQ(ZqGetCharDataPassPhrase(phrase, sizeof phrase), 0);
    return phrase;
}

}  // namespace

TEST(PasswordCipherText, Every0To30CharacterPasswordGives120CharactersAndDecrypts) {
    PasswordKey k;
    ASSERT_EQ(k.key.bufSize, 24u);
    for (size_t n = 0; n <= 30; ++n) {
        std::string password(n, 'p');
        for (size_t i = 0; i < n; ++i) password[i] = static_cast<char>('!' + i * 3);
        ZQEncryptedPasswordType text;
        ASSERT_EQ(EncryptCharPasswordEx(password.c_str(), &k.key, text), 0) << n;
        ASSERT_EQ(strlen(text), 120u) << n;
        EXPECT_EQ(std::string(text + 118), "==");
        EXPECT_TRUE(std::regex_match(text, std::regex("[A-Za-z0-9+/]+=*")));
        ASSERT_EQ(DecryptCharPasswordEx(&k.key, text), 0) << n;
        EXPECT_EQ(std::string(text), password);
    }
}

TEST(PasswordCipherText, SameBufferInAndOutAndFreshTextEachTime) {
    PasswordKey k;
    ZQEncryptedPasswordType a, b;
    strcpy(a, "secret");
    strcpy(b, "secret");
    ASSERT_EQ(EncryptCharPasswordEx(a, &k.key, a), 0);
    ASSERT_EQ(EncryptCharPasswordEx(b, &k.key, b), 0);
    EXPECT_STRNE(a, b);
    ZQBufStruct plain = {0, nullptr};
    ASSERT_EQ(DecryptPasswordEx(&k.key, 1, a, &plain), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(plain.buffer), plain.bufSize), "secret");
    free(plain.buffer);
}

std::string Decrypted(const ZQBufStruct &key, const char *text) {
    ZQBufStruct plain = {0, nullptr};
    if (DecryptPasswordEx(&key, 1, text, &plain) != 0) return "<not verified>";
    std::string s(reinterpret_cast<char *>(plain.buffer), plain.bufSize);
    free(plain.buffer);
    return s;
}

// The kept transport form serves while password and settings stay; a new password or a changed
// setting (here the password key) makes a new form that the server can read under what it has.
TEST(PasswordCipherText, KeptFormServesUntilPasswordOrSettingsChange) {
    ZqPasswordForm kept = {};
    ZQEncryptedPasswordType first, again, other, rekeyed;
    ASSERT_EQ(ZqPasswordTransportForm(&kept, "secret", first), 0);
    ASSERT_EQ(ZqPasswordTransportForm(&kept, "secret", again), 0);
    EXPECT_STREQ(first, again);
    ASSERT_EQ(ZqPasswordTransportForm(&kept, "secreT", other), 0);
    EXPECT_STRNE(first, other);
    {
        PasswordKey k;
        EXPECT_EQ(Decrypted(k.key, first), "secret");
        EXPECT_EQ(Decrypted(k.key, other), "secreT");
    }
    unsigned char newKey[ZQ_PASSWORD_KEY_LEN];
    for (unsigned i = 0; i < sizeof newKey; ++i) newKey[i] = static_cast<unsigned char>(i * 11);
    ASSERT_EQ(ZqSetCryptoSetting(ZQ_SETTING_PASSWORD_KEY, newKey, sizeof newKey), 0);
    ASSERT_EQ(ZqPasswordTransportForm(&kept, "secreT", rekeyed), 0);
    {
        PasswordKey k;
        EXPECT_EQ(Decrypted(k.key, rekeyed), "secreT");
        EXPECT_EQ(Decrypted(k.key, other), "<not verified>");
    }
    ASSERT_EQ(ZqSetCryptoSetting(ZQ_SETTING_PASSWORD_KEY, nullptr, 0), 0);
    EXPECT_EQ(ZqPasswordTransportForm(&kept, std::string(31, 'x').c_str(), other),
              ZQ_ERROR_SIZE_RANGE);
    // Without a place to keep it, every form is fresh.
    ASSERT_EQ(ZqPasswordTransportForm(nullptr, "secret", again), 0);
    EXPECT_STRNE(first, again);
}

TEST(PasswordCipherText, RefusalsAndEmptyCipherText) {
    PasswordKey k;
    ZQEncryptedPasswordType text;
    EXPECT_EQ(EncryptCharPasswordEx(std::string(31, 'x').c_str(), &k.key, text),
              ZQ_ERROR_SIZE_RANGE);
    EXPECT_EQ(EncryptCharPasswordEx("x", nullptr, text), ZQ_ERROR_MISSING_ARGUMENT);
    ZQBufStruct shortKey = {15, k.key.buffer};
    EXPECT_EQ(EncryptCharPasswordEx("x", &shortKey, text), ZQ_ERROR_SIZE_RANGE);

    ZQBufStruct plain = {5, reinterpret_cast<unsigned char *>(1)};
    EXPECT_EQ(DecryptPasswordEx(&k.key, 1, "", &plain), 0);
    EXPECT_EQ(plain.bufSize, 0u);
    EXPECT_EQ(plain.buffer, nullptr);
    EXPECT_EQ(DecryptPasswordEx(nullptr, 1, "abc", &plain), ZQ_ERROR_MISSING_ARGUMENT);

    // Under another key the MAC does not verify and the buffer is emptied.
    ASSERT_EQ(EncryptCharPasswordEx("secret", &k.key, text), 0);
    unsigned char otherBytes[24] = {1};
    ZQBufStruct other = {24, otherBytes};
    EXPECT_EQ(DecryptCharPasswordEx(&other, text), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_STREQ(text, "");
}

TEST(CharData, RoundTripWithAndWithoutDigestAndLineForm) {
    std::string phrase = Phrase();
    ASSERT_EQ(phrase.size(), 20u);
    std::string longText(200, 'q');
    for (const std::string &plain : {std::string(""), std::string("<doc/>"), longText})
        for (int crc : {0, 1}) {
            char *enc = nullptr, *dec = nullptr;
            ASSERT_EQ(EncryptCharData(crc, plain.c_str(), phrase.c_str(), &enc), 0);
            std::string e(enc);
            EXPECT_NE(e.back(), '\n');
            if (e.size() > 76) {
                EXPECT_EQ(e[76], '\n');
            }
            ASSERT_EQ(DecryptCharData(crc, enc, phrase.c_str(), &dec), 0);
            EXPECT_EQ(std::string(dec), plain);
            free(enc);
            free(dec);
        }
}

TEST(CharData, DigestCatchesChangesAndShortPhrasesAreRefused) {
    std::string phrase = Phrase();
    char *enc = nullptr, *dec = nullptr;
    ASSERT_EQ(EncryptCharData(1, "payload", phrase.c_str(), &enc), 0);
    enc[0] = enc[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(DecryptCharData(1, enc, phrase.c_str(), &dec), ZQ_ERROR_DIGEST_MISMATCH);
    EXPECT_EQ(dec, nullptr);
    EXPECT_EQ(DecryptCharData(1, "QUJD", phrase.c_str(), &dec), ZQ_ERROR_DIGEST_MISMATCH);
    free(enc);
    EXPECT_EQ(EncryptCharData(1, "x", "fifteen-chars!!", &enc), ZQ_ERROR_SIZE_RANGE);
    EXPECT_EQ(enc, nullptr);
    EXPECT_EQ(DecryptCharData(1, "QUJD", "short", &dec), ZQ_ERROR_SIZE_RANGE);
    EXPECT_EQ(EncryptCharData(1, nullptr, phrase.c_str(), &enc), ZQ_ERROR_MISSING_ARGUMENT);

    ASSERT_EQ(EncryptFunction("hello", "pw", &enc), 0);
    ASSERT_EQ(DecryptFunction(enc, "pw", &dec), 0);
    EXPECT_STREQ(dec, "hello");
    free(enc);
    free(dec);
    EXPECT_EQ(EncryptFunction(nullptr, "pw", &enc), 0);
    EXPECT_EQ(enc, nullptr);
}

TEST(PasswordHash, StoredFormMatchesPythonMd5) {
    // Recompute MD5(salt + password + tabs to 35 bytes) from the text's own salt.
    const char *program = R"(
import sys, base64, hashlib
lines = open(sys.argv[1], 'rb').read().split(b'\n')
out = []
for i in range(0, len(lines) - 1, 2):
    pw, text = lines[i], lines[i + 1]
    raw = base64.b64decode(text)
    buf = raw[:5] + pw[:30] + b'\t' * (30 - len(pw[:30]))
    out.append(b'ok' if len(text) == 28 and hashlib.md5(buf).digest() == raw[5:] else b'bad')
open(sys.argv[2], 'wb').write(b' '.join(out))
)";
    std::string input;
    std::vector<std::string> passwords = {"", "a", "correct horse", std::string(30, 'z'),
                                          std::string(40, 'y')};
    std::string first;
    for (auto &pw : passwords) {
        char buf[64] = {};
        memcpy(buf, pw.c_str(), pw.size());
        ASSERT_EQ(HashPassword(buf), 0);
        ASSERT_EQ(strlen(buf), 28u);
        input += pw + "\n" + buf + "\n";
        EXPECT_EQ(
            VerifyPassword(pw.size() > 30 ? pw.substr(0, 30).c_str() : pw.c_str(), buf, FALSE), 0)
            << pw;
        if (pw.size() > 30) {
            EXPECT_EQ(VerifyPassword(pw.c_str(), buf, FALSE), ZQ_ERROR_INVALID_DATA);
        }
        if (pw == "a") first = buf;
    }
    Bytes result = Python(program, TextBytes(input));
    EXPECT_EQ(std::string(result.begin(), result.end()), "ok ok ok ok ok");

    char again[64] = "a";
    ASSERT_EQ(HashPassword(again), 0);
    EXPECT_NE(first, std::string(again)) << "random salt";
    EXPECT_EQ(VerifyPassword("b", again, FALSE), ZQ_ERROR_PASSWORD_MISMATCH);
}

TEST(PasswordHash, EmptyPasswordAndBlankHashAndShortHash) {
    EXPECT_EQ(VerifyPassword("", " ", FALSE), 0);
    EXPECT_EQ(VerifyPassword("x", " ", FALSE), ZQ_ERROR_INVALID_DATA);
    EXPECT_EQ(VerifyPassword("", std::string(27, 'A').c_str(), FALSE), ZQ_ERROR_INVALID_DATA);
    char blank[64] = " ";
    ASSERT_EQ(HashPassword(blank), 0);
    EXPECT_EQ(VerifyPassword("", blank, FALSE), ZQ_ERROR_PASSWORD_MISMATCH);
    EXPECT_EQ(VerifyPassword("", blank, TRUE), 0);
    // The caller's text is read, never cut in place.
    char longPassword[41];
    memset(longPassword, 'k', 40);
    longPassword[40] = '\0';
    unsigned char salted[21];
    ASSERT_EQ(ZQHashPassword(longPassword, salted), 0);
    EXPECT_EQ(strlen(longPassword), 40u);
}

TEST(PasswordHash, KeyTextIs24CharactersAndIgnoresPadFor30) {
    char a[64] = "short", b[64];
    ASSERT_EQ(ObfuscatePassword(a), 0);
    EXPECT_EQ(strlen(a), 24u);
    EXPECT_EQ(std::string(a + 22), "==");
    std::string thirty(30, 'w');
    strcpy(b, thirty.c_str());
    ASSERT_EQ(ObfuscatePassword(b), 0);
    Bytes digest = Python(
        "import "
        "sys,hashlib,base64\nopen(sys.argv[2],'wb').write(base64.b64encode(hashlib.md5(open(sys."
        "argv[1],'rb').read()).digest()))\n",
        TextBytes(thirty));
    EXPECT_EQ(std::string(b), std::string(digest.begin(), digest.end()));
}

TEST(Scrambler, RoundTripsEveryLengthAndEveryByteValue) {
    for (uint32_t seed : {0u, 1u, 1700000000u, 0xFFFFFFFFu, 123457u}) {
        for (size_t n = 0; n <= 30; ++n) {
            char buf[31] = {};
            for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
            std::string original(buf);
            EncryptPassword(seed, buf);
            if (n > 0) {
                EXPECT_EQ(strlen(buf), 30u);
            }
            DecryptPassword(seed, buf);
            EXPECT_EQ(std::string(buf), original) << seed << " " << n;
        }
        for (int value = 1; value < 256; ++value) {
            char buf[31] = "ab#";
            buf[1] = static_cast<char>(value);
            std::string original(buf);
            EncryptPassword(seed, buf);
            if (value == 127 || value < 32) {
                EXPECT_NE(strchr(buf, value), nullptr) << "moved, not changed";
            }
            DecryptPassword(seed, buf);
            EXPECT_EQ(std::string(buf), original) << seed << " " << value;
        }
    }
    char empty[31] = "";
    EncryptPassword(5, empty);
    EXPECT_STREQ(empty, "");
    char notScrambled[31] = "short";
    DecryptPassword(5, notScrambled);
    EXPECT_STREQ(notScrambled, "short");
}

TEST(Scrambler, SeedsFromText) {
    EXPECT_EQ(GetNTPasswordSeed(nullptr), 0u);
    EXPECT_EQ(GetNTPasswordSeed(""), 0u);
    EXPECT_EQ(GetNTPasswordSeed("AB"), 131u);
    EXPECT_EQ(GetNTPasswordSeed("\xff"), 0xFFFFFFFFu);
    EXPECT_EQ(GeneratePasswordSeed("Remote-Workflow-Password:"),
              GeneratePasswordSeed("Remote-Workflow-Password:"));
    EXPECT_NE(GeneratePasswordSeed("a"), GeneratePasswordSeed("b"));
}
