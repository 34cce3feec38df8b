// Key material of the built-in provider: the data-key derivation against a Python rendering of
// the key-block rule, RSA-OAEP (SHA-1) with e = 3 against the openssl command line at 672, 1024
// and 2048 bits in both directions, and the stored forms of key pairs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <regex>

#include "tool_runner.h"
#include "transport/provider_builtin.h"

using namespace zqtest;

namespace {

// The key block: rounds i = 0..2 set the first i+1 bytes of the work buffer to 'R'+i, SHA-1 of it
// goes behind the pre-master key, MD5 of that is block i.
const char *kKeyBlock = R"(
import sys, hashlib
b = open(sys.argv[1], 'rb').read()
pmk, srv, cli = b[:40], b[40:60], b[60:80]
work = bytearray(16) + pmk + srv + cli
out = b''
for i in range(3):
    work[:i % 16 + 1] = bytes([0x52 + i]) * (i % 16 + 1)
    out += hashlib.md5(pmk + hashlib.sha1(bytes(work)).digest()).digest()
open(sys.argv[2], 'wb').write(out)
)";

Bytes Seq(size_t n, unsigned char start) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(start + i * 3);
    return b;
}

struct Pair {
    ZQDataKeyStruct svr = {}, cnt = {};
    ~Pair() {
        free(svr.keys);
        free(cnt.keys);
    }
};

// An RSA key from openssl's own generator, as our two records.
struct OpensslKey {
    std::string pem;
    ZQPublicKey pub = {};
    ZQPrivateKey priv = {};
    ~OpensslKey() { DestroyPPKeyPair(&pub, &priv); }
};

std::string Upper(std::string s) {
    for (auto &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

void MakeOpensslKey(int bits, OpensslKey &k) {
    k.pem = ScratchPath("rsa" + std::to_string(bits) + ".pem");
    int status = 0;
    RunTool("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(bits) +
                " -pkeyopt rsa_keygen_pubexp:3 -out " + k.pem + " 2>/dev/null",
            &status);
    ASSERT_EQ(status, 0);
    std::string text = RunTool("openssl rsa -in " + k.pem +
                               " -traditional -outform PEM 2>/dev/null | openssl asn1parse");
    std::regex integer(R"(INTEGER\s*:([0-9A-Fa-f]+))");
    std::vector<std::string> ints;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), integer);
         it != std::sregex_iterator(); ++it)
        ints.push_back(Upper((*it)[1]));
    ASSERT_GE(ints.size(), 4u);  // version, n, e, d, ...
    ASSERT_EQ(ints[2], "03");
    std::string n = ints[1], d = ints[3];
    while (n.size() > 1 && n.compare(0, 2, "00") == 0) n.erase(0, 2);
    while (d.size() > 1 && d.compare(0, 2, "00") == 0) d.erase(0, 2);
    k.pub.encAlgorithm = k.priv.encAlgorithm = ZQ_PK_ALG_RSA_512;
    k.pub.keyBufferLen = static_cast<uint32_t>(n.size() / 2);
    k.pub.key = static_cast<unsigned char *>(malloc(k.pub.keyBufferLen));
    for (size_t i = 0; i < n.size() / 2; ++i)
        k.pub.key[i] = static_cast<unsigned char>(std::stoi(n.substr(2 * i, 2), nullptr, 16));
    std::string t = d + "\n" + n;
    k.priv.key = strdup(t.c_str());
    k.priv.keyBufferLen = static_cast<uint32_t>(t.size() + 1);
}

// A SubjectPublicKeyInfo of modulus n and e = 3, built by openssl's own DER generator.
std::string SpkiFromModulus(const ZQPublicKey &pub) {
    std::string conf = ScratchPath("spki.conf"), der = ScratchPath("spki.der");
    std::string body =
        "asn1=SEQUENCE:spki\n[spki]\nalg=SEQUENCE:alg\nkey=BITWRAP,SEQUENCE:rsakey\n"
        "[alg]\noid=OID:rsaEncryption\nnull=NULL\n[rsakey]\nn=INTEGER:0x" +
        Upper(Hex(pub.key, pub.keyBufferLen)) + "\ne=INTEGER:3\n";
    WriteFileBytes(conf, TextBytes(body));
    int status = 0;
    RunTool("openssl asn1parse -genconf " + conf + " -out " + der + " >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0);
    return der;
}

}  // namespace

TEST(KeyDerivation, KeyBlockMatchesPythonAndSplitsByDirection) {
    Bytes pmk = Seq(40, 1), srv = Seq(20, 100), cli = Seq(20, 200);
    Bytes in = pmk;
    in.insert(in.end(), srv.begin(), srv.end());
    in.insert(in.end(), cli.begin(), cli.end());
    Bytes b = Python(kKeyBlock, in);
    ASSERT_EQ(b.size(), 48u);
    Pair p;
    ASSERT_EQ(
        STAT_GenDataEncryptKeys(nullptr, 1, pmk.data(), srv.data(), cli.data(), &p.svr, &p.cnt), 0);
    ASSERT_EQ(p.svr.keyBufferLen, 16);
    ASSERT_EQ(p.cnt.keyBufferLen, 16);
    auto cat = [&](size_t a, size_t c) {
        Bytes r(b.begin() + static_cast<long>(a), b.begin() + static_cast<long>(a) + 8);
        r.insert(r.end(), b.begin() + static_cast<long>(c), b.begin() + static_cast<long>(c) + 8);
        return Hex(r);
    };
    EXPECT_EQ(Hex(p.svr.keys, 16), cat(0, 16));
    EXPECT_EQ(Hex(p.cnt.keys, 16), cat(8, 24));
    EXPECT_EQ(Hex(p.svr.macKey, 8), Hex(b.data() + 32, 8));
    EXPECT_EQ(Hex(p.cnt.macKey, 8), Hex(b.data() + 40, 8));
    EXPECT_EQ(p.svr.encAlgorithm, 1);

    Pair swapped;
    ASSERT_EQ(STAT_GenDataEncryptKeys(nullptr, 1, pmk.data(), cli.data(), srv.data(), &swapped.svr,
                                      &swapped.cnt),
              0);
    EXPECT_NE(Hex(swapped.svr.keys, 16), Hex(p.svr.keys, 16));
    EXPECT_NE(Hex(swapped.cnt.keys, 16), Hex(p.cnt.keys, 16));

    Pair refused;
    EXPECT_EQ(STAT_GenDataEncryptKeys(nullptr, 6, pmk.data(), srv.data(), cli.data(), &refused.svr,
                                      &refused.cnt),
              ZQ_ERROR_DATA_ALG);
    EXPECT_EQ(refused.svr.keys, nullptr);
}

TEST(RsaOaep, RoundTripsWithOpensslAtEveryModulusSize) {
    Bytes pmk = Seq(40, 9);
    for (int bits : {672, 1024, 2048}) {
        OpensslKey k;
        MakeOpensslKey(bits, k);
        ASSERT_EQ(k.pub.keyBufferLen, static_cast<uint32_t>(bits / 8));
        // ours -> openssl
        unsigned char *ct = nullptr;
        unsigned int ctLen = 0;
        ASSERT_EQ(STAT_PublicKeyEncrypt(nullptr, &k.pub, pmk.data(), 40, &ct, &ctLen), 0) << bits;
        EXPECT_EQ(ctLen, static_cast<unsigned>(bits / 8));
        std::string ctFile = ScratchPath("ct.bin"), ptFile = ScratchPath("pt.bin");
        WriteFileBytes(ctFile, Bytes(ct, ct + ctLen));
        free(ct);
        int status = 0;
        RunTool("openssl pkeyutl -decrypt -inkey " + k.pem +
                    " -pkeyopt rsa_padding_mode:oaep -in " + ctFile + " -out " + ptFile +
                    " 2>/dev/null",
                &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFileBytes(ptFile), pmk) << bits;
        // openssl -> ours
        WriteFileBytes(ptFile, pmk);
        RunTool("openssl pkeyutl -encrypt -inkey " + k.pem +
                    " -pkeyopt rsa_padding_mode:oaep -in " + ptFile + " -out " + ctFile +
                    " 2>/dev/null",
                &status);
        ASSERT_EQ(status, 0);
        Bytes theirs = ReadFileBytes(ctFile);
        unsigned char *pt = nullptr;
        unsigned int ptLen = 0;
        ASSERT_EQ(STAT_PublicKeyDecrypt(nullptr, &k.priv, theirs.data(),
                                        static_cast<unsigned>(theirs.size()), &pt, &ptLen),
                  0);
        EXPECT_EQ(Bytes(pt, pt + ptLen), pmk);
        free(pt);
        theirs[5] ^= 1;
        EXPECT_EQ(STAT_PublicKeyDecrypt(nullptr, &k.priv, theirs.data(),
                                        static_cast<unsigned>(theirs.size()), &pt, &ptLen),
                  ZQ_ERROR_CRYPTO_LIBRARY);
        EXPECT_EQ(pt, nullptr);
    }
}

TEST(RsaKeyPair, GeneratedPairHas672BitModulusAndOpensslEncryptsToIt) {
    ZQPublicKey pub = {};
    ZQPrivateKey priv = {};
    ASSERT_EQ(STAT_GenPPKeyPair(nullptr, 4, &pub, &priv), 0);
    EXPECT_EQ(pub.keyBufferLen, 84u);
    EXPECT_EQ(pub.encAlgorithm, 4);
    std::string text(priv.key);
    EXPECT_EQ(priv.keyBufferLen, text.size() + 1);
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9A-F]+\n[0-9A-F]+"))) << text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), Upper(Hex(pub.key, pub.keyBufferLen)));

    std::string der = SpkiFromModulus(pub), pt = ScratchPath("pt2.bin"),
                ct = ScratchPath("ct2.bin");
    Bytes secret = Seq(40, 77);
    WriteFileBytes(pt, secret);
    int status = 0;
    RunTool("openssl pkeyutl -encrypt -pubin -keyform DER -inkey " + der +
                " -pkeyopt rsa_padding_mode:oaep -in " + pt + " -out " + ct + " 2>/dev/null",
            &status);
    ASSERT_EQ(status, 0);
    Bytes c = ReadFileBytes(ct);
    unsigned char *plain = nullptr;
    unsigned int n = 0;
    ASSERT_EQ(STAT_PublicKeyDecrypt(nullptr, &priv, c.data(), static_cast<unsigned>(c.size()),
                                    &plain, &n),
              0);
    EXPECT_EQ(Bytes(plain, plain + n), secret);
    free(plain);

    // A second pair replaces the first in place.
    ASSERT_EQ(STAT_GenPPKeyPair(nullptr, 4, &pub, &priv), 0);
    EXPECT_NE(std::string(priv.key), text);
    DestroyPPKeyPair(&pub, &priv);
    EXPECT_EQ(pub.key, nullptr);
    EXPECT_EQ(priv.key, nullptr);
    EXPECT_EQ(pub.encAlgorithm, -1);
}

TEST(RsaKeyPair, UnsupportedAlgorithmsAndBadTextsAreRefused) {
    ZQPublicKey pub = {};
    ZQPrivateKey priv = {};
    EXPECT_EQ(STAT_GenPPKeyPair(nullptr, 5, &pub, &priv), ZQ_ERROR_PUBLIC_KEY_ALG);
    EXPECT_EQ(STAT_GenPPKeyPair(nullptr, 1, &pub, &priv), ZQ_ERROR_PUBLIC_KEY_ALG);
    unsigned char modulus[84] = {0xC1};
    ZQPublicKey other = {5, modulus, sizeof modulus};
    unsigned char *ct = nullptr;
    unsigned int ctLen = 0;
    EXPECT_EQ(STAT_PublicKeyEncrypt(nullptr, &other, modulus, 40, &ct, &ctLen),
              ZQ_ERROR_PUBLIC_KEY_ALG);
    EXPECT_EQ(RSAfromPrivateKey("ABCDEF"), nullptr);
    EXPECT_EQ(RSAfromPrivateKey("ABXY\nC1"), nullptr);
    EXPECT_EQ(RSAfromPrivateKey(nullptr), nullptr);
    ZQPrivateKey bad = {4, const_cast<char *>("no line feed"), 13};
    EXPECT_EQ(STAT_PublicKeyDecrypt(nullptr, &bad, modulus, 84, &ct, &ctLen),
              ZQ_ERROR_CRYPTO_LIBRARY);
}

TEST(RandomBytes, FillsAndRefusesNonsense) {
    unsigned char a[40] = {}, b[40] = {};
    ASSERT_EQ(STAT_GenRandomBytes(nullptr, 40, a), 0);
    ASSERT_EQ(STAT_GenRandomBytes(nullptr, 40, b), 0);
    EXPECT_NE(Hex(a, 40), Hex(b, 40));
    EXPECT_EQ(STAT_GenRandomBytes(nullptr, -1, a), ZQ_ERROR_CRYPTO_LIBRARY);
    unsigned char seed[45];
    EXPECT_EQ(GenSeedValue(nullptr, seed, 45), 0);
}
