// The crypto trace file: opened only through the environment, owner-only, appended to, never
// through a symbolic link, and never carrying passwords, keys or their cipher text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tool_runner.h"
#include "transport/base64.h"
#include "transport/crypto_settings.h"
#include "transport/crypto_trace.h"
#include "transport/password_crypt.h"
#include "transport/provider_builtin.h"

using namespace zqtest;

namespace {

class CryptoTrace : public ::testing::Test {
  protected:
    void SetUp() override { ZqResetCryptoTraceForTest(); }
    void TearDown() override {
        unsetenv("ZQCRYPTOTRACE");
        unsetenv("ZQCRYPTOTRACELEVEL");
        ZqResetCryptoTraceForTest();
    }
    static std::string Read(const std::string &path) {
        Bytes b = ReadFileBytes(path);
        return std::string(b.begin(), b.end());
    }
};

}  // namespace

TEST_F(CryptoTrace, OffWithoutTheVariable) {
    unsetenv("ZQCRYPTOTRACE");
    EXPECT_FALSE(ZqCryptoTraceWanted(0xFFFF));
    STAT_CryptoLog(0xFFFF, "nothing\n");
}

TEST_F(CryptoTrace, DefaultMaskBannerAndFailuresOnlyAndOwnerOnlyFile) {
    std::string path = ScratchPath("trace_default.log");
    setenv("ZQCRYPTOTRACE", path.c_str(), 1);
    unsetenv("ZQCRYPTOTRACELEVEL");
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "entry line\n");
    STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->failure line\n");
    std::string text = Read(path);
    EXPECT_NE(text.find("Trace file Opened TraceLevel(3)\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(57, '-') + "\n"), std::string::npos);
    EXPECT_NE(text.find(") -->failure line\n"), std::string::npos);
    EXPECT_EQ(text.find("entry line"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The environment is read once: a change now has no effect.
    setenv("ZQCRYPTOTRACELEVEL", "256", 1);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "still off\n");
    EXPECT_EQ(Read(path).find("still off"), std::string::npos);
}

TEST_F(CryptoTrace, LevelAddsBannerAndFailureBitsAndFileIsAppended) {
    std::string path = ScratchPath("trace_level.log");
    WriteFileBytes(path, TextBytes("earlier line\n"));
    setenv("ZQCRYPTOTRACE", path.c_str(), 1);
    setenv("ZQCRYPTOTRACELEVEL", "256", 1);
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "entry %d\n", 7);
    std::string text = Read(path);
    EXPECT_EQ(text.rfind("earlier line\n", 0), 0u);
    EXPECT_NE(text.find("TraceLevel(275)"), std::string::npos);
    EXPECT_NE(text.find("entry 7\n"), std::string::npos);
}

TEST_F(CryptoTrace, SymbolicLinkIsNotFollowed) {
    std::string target = ScratchPath("trace_target.log"), link = ScratchPath("trace_link.log");
    WriteFileBytes(target, Bytes());
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    setenv("ZQCRYPTOTRACE", link.c_str(), 1);
    STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->should not appear\n");
    EXPECT_FALSE(ZqCryptoTraceWanted(ZQ_TRACE_FAILURE));
    EXPECT_TRUE(ReadFileBytes(target).empty());
}

TEST_F(CryptoTrace, NoSecretReachesTheFileAtEveryLevel) {
    std::string path = ScratchPath("trace_all.log");
    setenv("ZQCRYPTOTRACE", path.c_str(), 1);
    setenv("ZQCRYPTOTRACELEVEL", "65535", 1);
    ZQBufStruct key = {0, nullptr};
    ASSERT_EQ(ZqGetPasswordKey(&key), 0);
    const char *password = "Tr4ceSecret";
    ZQEncryptedPasswordType cipherText;
    ASSERT_EQ(EncryptCharPasswordEx(password, &key, cipherText), 0);
    std::string sent = cipherText;
    ASSERT_EQ(DecryptCharPasswordEx(&key, cipherText), 0);
    char phrase[21];
    ZqGetCharDataPassPhrase(phrase, sizeof phrase);
    char *enc = nullptr, *dec = nullptr;
    ASSERT_EQ(EncryptCharData(1, "PlainDocumentText", phrase, &enc), 0);
    ASSERT_EQ(DecryptCharData(1, enc, phrase, &dec), 0);
    sent[5] = sent[5] == 'A' ? 'B' : 'A';  // still Base64: the MAC check fails and is traced
    EXPECT_NE(DecryptCharPasswordEx(&key, sent.data()), 0);

    std::string text = Read(path);
    EXPECT_NE(text.find("EncryptPasswordEx\n"), std::string::npos);
    EXPECT_NE(text.find("DES Encrypted: "), std::string::npos);
    EXPECT_NE(text.find("macVerifierLocal <> macVerifierRemote"), std::string::npos);
    for (const std::string &secret :
         {std::string(password), std::string(cipherText), std::string(phrase),
          std::string("PlainDocumentText"), std::string(enc)}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Nor any 8-byte run of the key bytes.
    std::string raw(reinterpret_cast<char *>(key.buffer), key.bufSize);
    for (size_t i = 0; i + 8 <= raw.size(); i += 8)
        EXPECT_EQ(text.find(raw.substr(i, 8)), std::string::npos);
    free(key.buffer);
    free(enc);
    free(dec);
}

TEST_F(CryptoTrace, BinOutRendersControlBytesAndZeroLength) {
    std::string path = ScratchPath("trace_binout.log");
    setenv("ZQCRYPTOTRACE", path.c_str(), 1);
    setenv("ZQCRYPTOTRACELEVEL", "4", 1);
    const unsigned char bytes[] = {'a', 0, '\n', '\r', 7, 'z'};
    STAT_BinOut(bytes, sizeof bytes, "Title:", 4);
    STAT_BinOut(bytes, 0, "Empty:", 4);
    std::string text = Read(path);
    EXPECT_NE(text.find("Title: [a_NRBz]\n"), std::string::npos);
    EXPECT_NE(text.find("Empty: [<-- Zero Length -->]\n"), std::string::npos);
}
