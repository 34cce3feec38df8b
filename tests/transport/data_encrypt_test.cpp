// The built-in provider's data encryption against the openssl command line (DES-CBC from the
// legacy provider) and Python's hmac: the cipher text + encrypted MAC layout, the salted text,
// and the refusal of everything that is not cipher text of this key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "tool_runner.h"
#include "transport/crypto_settings.h"
#include "transport/framed_buffer.h"
#include "transport/provider_builtin.h"

using namespace zqtest;

namespace {

const unsigned char kKeyIv[16] = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1,
                                  0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
const unsigned char kOtherKeyIv[16] = {0x0e, 0x32, 0x92, 0x32, 0xea, 0x6d, 0x0d, 0x73,
                                       0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe};

ZQDataKeyStruct Key(const unsigned char *keyIv, unsigned char macByte = 0x5c) {
    ZQDataKeyStruct k = {const_cast<unsigned char *>(keyIv), 16, {}, ZQ_DATA_ALG_DES};
    for (int i = 0; i < 8; ++i) k.macKey[i] = static_cast<unsigned char>(macByte + i);
    return k;
}

Bytes OpensslDes(const std::string &keyHex, const std::string &ivHex, const Bytes &data,
                 bool decrypt = false) {
    static int counter = 0;
    std::string in = ScratchPath("des" + std::to_string(++counter) + ".in"), out = in + ".out";
    WriteFileBytes(in, data);
    int status = 0;
    RunTool("openssl enc -des-cbc " + std::string(decrypt ? "-d " : "") + "-K " + keyHex + " -iv " +
                ivHex + " -provider legacy -provider default -in " + in + " -out " + out +
                " 2>/dev/null",
            &status);
    EXPECT_EQ(status, 0);
    return ReadFileBytes(out);
}

Bytes HmacMd5(const unsigned char *key, const Bytes &data) {
    Bytes in(key, key + 8);
    in.insert(in.end(), data.begin(), data.end());
    return Python(R"(
import sys, hmac, hashlib
b = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'wb').write(hmac.new(b[:8], b[8:], hashlib.md5).digest())
)",
                  in);
}

Bytes Encrypt(const ZQDataKeyStruct &key, const Bytes &plain, int *rc = nullptr,
              ZQEncryptStruct *session = nullptr) {
    unsigned char *out = nullptr;
    unsigned int n = 0;
    int r = STAT_EncryptData(session, &key, plain.data(), static_cast<unsigned>(plain.size()), &out,
                             &n);
    if (rc) *rc = r;
    Bytes b(out, out + n);
    free(out);
    return b;
}

int Decrypt(const ZQDataKeyStruct &key, const Bytes &cipher, Bytes *plain = nullptr,
            ZQEncryptStruct *session = nullptr) {
    unsigned char *out = reinterpret_cast<unsigned char *>(1);
    unsigned int n = 7;
    int rc = STAT_DecryptData(session, &key, cipher.data(), static_cast<unsigned>(cipher.size()),
                              &out, &n);
    if (rc != 0) {
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(n, 0u);
    }
    if (plain) *plain = Bytes(out, out + n);
    if (rc == 0) free(out);
    return rc;
}

Bytes Plain(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
    return b;
}

}  // namespace

TEST(DataEncryption, LayoutMatchesOpensslAndPythonHmac) {
    ZQDataKeyStruct key = Key(kKeyIv);
    for (size_t size : {0ul, 7ul, 8ul, 100ul}) {
        Bytes plain = Plain(size);
        Bytes ours = Encrypt(key, plain);
        Bytes expected = OpensslDes(Hex(kKeyIv, 8), Hex(kKeyIv + 8, 8), plain);
        Bytes macPart = OpensslDes(Hex(kKeyIv, 8), Hex(kKeyIv + 8, 8), HmacMd5(key.macKey, plain));
        expected.insert(expected.end(), macPart.begin(), macPart.end());
        EXPECT_EQ(Hex(ours), Hex(expected)) << size;
        EXPECT_EQ(ours.size(), 8 * (size / 8 + 1) + 24) << size;
        Bytes back;
        EXPECT_EQ(Decrypt(key, ours, &back), 0);
        EXPECT_EQ(back, plain);
    }
}

// A session keeps its key schedules from call to call: every call under it gives the bytes of a
// call without it, through key changes (new exchanges, another MAC key) and refused input.
TEST(DataEncryption, SessionSchedulesFollowEveryKeyChange) {
    ZQEncryptStruct session;
    ASSERT_EQ(STAT_InitEncryption(&session), 0);
    const ZQDataKeyStruct keys[] = {Key(kKeyIv), Key(kOtherKeyIv), Key(kOtherKeyIv, 0x11),
                                    Key(kKeyIv), Key(kKeyIv)};
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        Bytes plain = Plain(9 + 16 * i);
        int rc = -1;
        Bytes ours = Encrypt(keys[i], plain, &rc, &session);
        ASSERT_EQ(rc, 0) << i;
        EXPECT_EQ(Hex(ours), Hex(Encrypt(keys[i], plain))) << i;
        Bytes back;
        EXPECT_EQ(Decrypt(keys[i], ours, &back, &session), 0) << i;
        EXPECT_EQ(back, plain) << i;
        Bytes damaged = ours;
        damaged[3] ^= 0x40;
        EXPECT_EQ(Decrypt(keys[i], damaged, nullptr, &session), ZQ_ERROR_DATA_NOT_VERIFIED) << i;
        if (i > 0 && keys[i - 1].keys != keys[i].keys) {
            EXPECT_EQ(Decrypt(keys[i - 1], ours, nullptr, &session), ZQ_ERROR_DATA_NOT_VERIFIED) << i;
        }
    }
    EXPECT_NE(session.symmeticKeyCtx[0], nullptr);
    EXPECT_EQ(STAT_EndEncryption(&session), 0);
    EXPECT_EQ(session.symmeticKeyCtx[0], nullptr);
}

TEST(DataEncryption, AnyChangeOrTheWrongKeyGives9004) {
    ZQDataKeyStruct key = Key(kKeyIv);
    Bytes cipher = Encrypt(key, Plain(40));
    for (size_t bit = 0; bit < cipher.size() * 8; bit += 13) {
        Bytes damaged = cipher;
        damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        EXPECT_EQ(Decrypt(key, damaged), ZQ_ERROR_DATA_NOT_VERIFIED) << bit;
    }
    EXPECT_EQ(Decrypt(Key(kOtherKeyIv), cipher), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(Decrypt(Key(kKeyIv, 0x11), cipher), ZQ_ERROR_DATA_NOT_VERIFIED) << "other MAC key";
}

TEST(DataEncryption, InputThatIsNotCipherTextIsRefused) {
    ZQDataKeyStruct key = Key(kKeyIv);
    Bytes cipher = Encrypt(key, Plain(16));
    EXPECT_EQ(Decrypt(key, Bytes()), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(Decrypt(key, Bytes(cipher.begin(), cipher.begin() + 24)), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(Decrypt(key, Bytes(cipher.begin(), cipher.end() - 3)), ZQ_ERROR_DATA_NOT_VERIFIED);
    unsigned char *out = nullptr;
    unsigned int n = 0;
    EXPECT_EQ(STAT_DecryptData(nullptr, &key, nullptr, 40, &out, &n), ZQ_ERROR_DATA_NOT_VERIFIED);
    ZQDataKeyStruct shortKey = {const_cast<unsigned char *>(kKeyIv), 8, {}, ZQ_DATA_ALG_DES};
    EXPECT_EQ(Decrypt(shortKey, cipher), ZQ_ERROR_CRYPTO_LIBRARY);
    int rc = 0;
    Encrypt(shortKey, Plain(3), &rc);
    EXPECT_EQ(rc, ZQ_ERROR_CRYPTO_LIBRARY);
}

TEST(DataEncryption, OnlyDesIsSupported) {
    for (int alg : {0, 2, 6, 9, -1, 100}) {
        ZQDataKeyStruct key = Key(kKeyIv);
        key.encAlgorithm = alg;
        int rc = 0;
        EXPECT_TRUE(Encrypt(key, Plain(5), &rc).empty());
        EXPECT_EQ(rc, ZQ_ERROR_DATA_ALG) << alg;
        EXPECT_EQ(Decrypt(key, Bytes(32, 0)), ZQ_ERROR_DATA_ALG) << alg;
        EXPECT_FALSE(STAT_IsNewDataEncryptAlgSupported(alg));
        EXPECT_EQ(STAT_LastEncryptionError(), ZQ_ERROR_DATA_ALG);
    }
    EXPECT_TRUE(STAT_IsDataEncryptAlgSupported(1));
    EXPECT_EQ(STAT_LastEncryptionError(), 0);
    int pk = 0, data = 0;
    EXPECT_EQ(STAT_GetEncryptAlgDefaults(&pk, &data), 0);
    EXPECT_EQ(pk, 4);
    EXPECT_EQ(data, 1);
}

TEST(SaltedText, FreshKeyBehindTextAndOpensslDecrypts) {
    unsigned char iv[8];
    ASSERT_EQ(ZqGetCryptoSetting(ZQ_SETTING_SALT_IV, iv, 8), 0);
    EXPECT_EQ(Hex(iv, 8), "3c19e0b45ad27f06");
    Bytes plain = Plain(21);
    Bytes previous;
    for (int round = 0; round < 2; ++round) {
        unsigned char *out = nullptr;
        unsigned int n = 0;
        ASSERT_EQ(SaltData(nullptr, plain.data(), 21, &out, &n), 0);
        Bytes salted(out, out + n);
        free(out);
        ASSERT_EQ(n, 24u + 8u);
        Bytes k(salted.end() - 8, salted.end());
        EXPECT_EQ(OpensslDes(Hex(k), Hex(iv, 8), Bytes(salted.begin(), salted.end() - 8), true),
                  plain);
        EXPECT_NE(salted, previous);
        previous = salted;
        ASSERT_EQ(UnSaltData(nullptr, salted.data(), n, &out, &n), 0);
        EXPECT_EQ(Bytes(out, out + n), plain);
        free(out);
    }
    unsigned char *out = nullptr;
    unsigned int n = 0;
    EXPECT_EQ(UnSaltData(nullptr, previous.data(), 8, &out, &n), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(UnSaltData(nullptr, previous.data(), 23, &out, &n), ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(out, nullptr);
}

TEST(FramedBuffer, RoundTripsEveryShapeIncludingEmpty) {
    ZQDataKeyStruct key = Key(kKeyIv);
    for (size_t size : {0ul, 1ul, 30ul, 1000ul})
        for (unsigned pad : {0u, 5u, 36u})
            for (ZQBoolean salt : {FALSE, TRUE}) {
                Bytes plain = Plain(size);
                ZQBufStruct in = {static_cast<ZQULong32>(size), size ? plain.data() : nullptr};
                ZQBufStruct enc = {0, nullptr}, dec = {9, nullptr};
                ASSERT_EQ(CRYPTLIB_EncryptBuffer(&key, salt, &in, pad, &enc), 0);
                ASSERT_EQ(CRYPTLIB_DecryptBuffer(&key, salt, &enc, &dec), 0);
                EXPECT_EQ(Bytes(dec.buffer, dec.buffer + dec.bufSize), plain);
                if (size == 0) {
                    EXPECT_EQ(dec.buffer, nullptr);
                }
                // frame = pad + data + 4, salted: + block rounding + K, then + block + MAC part
                size_t frame = size + pad + 4;
                size_t inner = salt ? 8 * (frame / 8 + 1) + 8 : frame;
                EXPECT_EQ(enc.bufSize, 8 * (inner / 8 + 1) + 24);
                free(enc.buffer);
                free(dec.buffer);
            }
}

TEST(FramedBuffer, LengthFieldClaimingTooMuchGives9014) {
    ZQDataKeyStruct key = Key(kKeyIv);
    Bytes frame = {'a', 'b', 'c', 4, 0, 0, 0};  // claims 4 bytes, 3 precede the field
    Bytes cipher = Encrypt(key, frame);
    ZQBufStruct in = {static_cast<ZQULong32>(cipher.size()), cipher.data()}, out = {0, nullptr};
    EXPECT_EQ(CRYPTLIB_DecryptBuffer(&key, FALSE, &in, &out), ZQ_ERROR_SIZE_RANGE);
    EXPECT_EQ(out.buffer, nullptr);
    Bytes tiny = Encrypt(key, Bytes{1, 2});
    in = {static_cast<ZQULong32>(tiny.size()), tiny.data()};
    EXPECT_EQ(CRYPTLIB_DecryptBuffer(&key, FALSE, &in, &out), ZQ_ERROR_SIZE_RANGE);
    EXPECT_EQ(CRYPTLIB_DecryptBuffer(&key, TRUE, &in, &out), ZQ_ERROR_DATA_NOT_VERIFIED)
        << "too short to unsalt";

    ZQBufStruct empty = {0, nullptr};
    EXPECT_EQ(CRYPTLIB_DecryptBuffer(&key, TRUE, &empty, &out), 0);
    EXPECT_EQ(CRYPTLIB_DecryptBuffer(nullptr, TRUE, &empty, &out), ZQ_ERROR_MISSING_ARGUMENT);
    EXPECT_EQ(CRYPTLIB_EncryptBuffer(&key, TRUE, nullptr, 0, &out), ZQ_ERROR_MISSING_ARGUMENT);
}

TEST(FramedBuffer, PadOrSaltMakeEachEncryptionDifferent) {
    ZQDataKeyStruct key = Key(kKeyIv);
    Bytes plain = Plain(10);
    ZQBufStruct in = {10, plain.data()};
    for (auto [salt, pad] : {std::pair{TRUE, 0u}, std::pair{FALSE, 8u}}) {
        ZQBufStruct a = {0, nullptr}, b = {0, nullptr};
        ASSERT_EQ(CRYPTLIB_EncryptBuffer(&key, static_cast<ZQBoolean>(salt), &in, pad, &a), 0);
        ASSERT_EQ(CRYPTLIB_EncryptBuffer(&key, static_cast<ZQBoolean>(salt), &in, pad, &b), 0);
        EXPECT_NE(Bytes(a.buffer, a.buffer + a.bufSize), Bytes(b.buffer, b.buffer + b.bufSize));
        free(a.buffer);
        free(b.buffer);
    }
}
