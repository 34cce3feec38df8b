// XDR packaging over a small hand-written test record: encryption and compression round trips,
// the sizes on the wire, and every failure leaving no output and no half-decoded record.
#include <gtest/gtest.h>
#include <rpc/rpc.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "tool_runner.h"
#include "transport/compress.h"
#include "transport/xdr_packaging.h"

using namespace zqtest;

namespace {

struct TestRecord {
    int id;
    char *name;  // at most 16 characters
    u_int data_len;
    char *data_val;
};

bool_t xdr_TestRecord(XDR *xdrs, TestRecord *r) {
    return xdr_int(xdrs, &r->id) && xdr_string(xdrs, &r->name, 16) &&
           xdr_bytes(xdrs, &r->data_val, &r->data_len, 4096);
}

// The same record with room for large data, to take the encoding past every buffer size.
bool_t xdr_BigRecord(XDR *xdrs, TestRecord *r) {
    return xdr_int(xdrs, &r->id) && xdr_string(xdrs, &r->name, 16) &&
           xdr_bytes(xdrs, &r->data_val, &r->data_len, 1u << 20);
}

bool_t xdr_OnlyInt(XDR *xdrs, int *v) {
    return xdr_int(xdrs, v);
}

const xdrproc_t kRecord = reinterpret_cast<xdrproc_t>(xdr_TestRecord);

unsigned char kKeyIv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
unsigned char kOtherKeyIv[16] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};

TestRecord Sample(const char *name, u_int dataLen) {
    static char data[4096];
    for (u_int i = 0; i < sizeof data; ++i) data[i] = static_cast<char>(i * 5);
    return {42, const_cast<char *>(name), dataLen, data};
}

void Release(TestRecord *r) {
    xdr_free(kRecord, reinterpret_cast<char *>(r));
}

}  // namespace

TEST(XdrPackaging, EncryptedRecordRoundTripsAndHasTheDesSize) {
    ZQDataKeyStruct key = {kKeyIv, 16, {1, 2, 3, 4, 5, 6, 7, 8}, 1};
    for (u_int dataLen : {0u, 3u, 4u, 100u}) {
        TestRecord in = Sample("alpha", dataLen);
        unsigned long encoded = xdr_sizeof(kRecord, &in);
        unsigned char *wire = nullptr;
        unsigned int wireLen = 0;
        ASSERT_EQ(XdrAndEncrypt(nullptr, &key, kRecord, &in, &wire, &wireLen), 0);
        EXPECT_EQ(wireLen, 8 * (encoded / 8 + 1) + 24);
        TestRecord out = {};
        ASSERT_EQ(UnxdrAndDecrypt(nullptr, &key, kRecord, wire, wireLen, &out), 0);
        EXPECT_EQ(out.id, 42);
        EXPECT_STREQ(out.name, "alpha");
        ASSERT_EQ(out.data_len, dataLen);
        if (dataLen > 0) {
            EXPECT_EQ(memcmp(out.data_val, in.data_val, dataLen), 0);
        }
        Release(&out);
        free(wire);
    }
}

// Records of every size, growing and shrinking, round trip through the one encoding buffer a
// thread keeps (and past what it keeps); the cipher text is that of the record alone.
TEST(XdrPackaging, EncryptedRecordsOfEverySizeShareNothing) {
    ZQDataKeyStruct key = {kKeyIv, 16, {1, 2, 3, 4, 5, 6, 7, 8}, 1};
    const xdrproc_t big = reinterpret_cast<xdrproc_t>(xdr_BigRecord);
    std::string data(600000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + i / 7);
    for (u_int dataLen : {4000u, 5000u, 100u, 300000u, 600000u, 7u, 4100u}) {
        TestRecord in = {7, const_cast<char *>("sized"), dataLen, data.data()};
        unsigned long encoded = xdr_sizeof(big, &in);
        unsigned char *wire = nullptr;
        unsigned int wireLen = 0;
        ASSERT_EQ(XdrAndEncrypt(nullptr, &key, big, &in, &wire, &wireLen), 0) << dataLen;
        EXPECT_EQ(wireLen, 8 * (encoded / 8 + 1) + 24) << dataLen;
        TestRecord out = {};
        ASSERT_EQ(UnxdrAndDecrypt(nullptr, &key, big, wire, wireLen, &out), 0) << dataLen;
        EXPECT_EQ(out.id, 7);
        EXPECT_STREQ(out.name, "sized");
        ASSERT_EQ(out.data_len, dataLen);
        EXPECT_EQ(memcmp(out.data_val, data.data(), dataLen), 0) << dataLen;
        xdr_free(big, reinterpret_cast<char *>(&out));
        free(wire);
    }
}

TEST(XdrPackaging, FailuresLeaveNoOutputAndNoRecord) {
    ZQDataKeyStruct key = {kKeyIv, 16, {}, 1};
    ZQDataKeyStruct other = {kOtherKeyIv, 16, {}, 1};
    TestRecord tooLong = Sample("a name above sixteen characters", 1);
    unsigned char *wire = reinterpret_cast<unsigned char *>(1);
    unsigned int wireLen = 5;
    // libtirpc's size computation runs the routine too, so a routine that fails fails there.
    EXPECT_EQ(XdrAndEncrypt(nullptr, &key, kRecord, &tooLong, &wire, &wireLen),
              ZQ_ERROR_REQUEST_TOO_LARGE);
    EXPECT_EQ(wire, nullptr);
    EXPECT_EQ(wireLen, 0u);

    TestRecord in = Sample("beta", 10);
    ASSERT_EQ(XdrAndEncrypt(nullptr, &key, kRecord, &in, &wire, &wireLen), 0);
    TestRecord out = {7, nullptr, 0, nullptr};
    EXPECT_EQ(UnxdrAndDecrypt(nullptr, &other, kRecord, wire, wireLen, &out),
              ZQ_ERROR_DATA_NOT_VERIFIED);
    EXPECT_EQ(out.id, 7) << "the record is not touched";
    free(wire);

    // A reply that decrypts but holds only part of the record.
    int lone = 3;
    ASSERT_EQ(XdrAndEncrypt(nullptr, &key, reinterpret_cast<xdrproc_t>(xdr_OnlyInt), &lone, &wire,
                            &wireLen),
              0);
    EXPECT_EQ(UnxdrAndDecrypt(nullptr, &key, kRecord, wire, wireLen, &out), ZQ_ERROR_XDR_ENCODE);
    EXPECT_EQ(out.name, nullptr);
    EXPECT_EQ(out.data_val, nullptr);
    free(wire);

    ZQDataKeyStruct unsupported = {kKeyIv, 16, {}, 6};
    EXPECT_EQ(XdrAndEncrypt(nullptr, &unsupported, kRecord, &in, &wire, &wireLen),
              ZQ_ERROR_DATA_ALG);
    EXPECT_EQ(wire, nullptr);
}

TEST(XdrPackaging, CompressedRecordRoundTripsAndInflatesToTheEncoding) {
    TestRecord in = Sample("gamma", 4000);
    unsigned char *block = nullptr;
    unsigned int blockLen = 0;
    ASSERT_EQ(XdrAndCompress(kRecord, &in, &block, &blockLen), 0);
    unsigned long encoded = xdr_sizeof(kRecord, &in);
    unsigned char *plain = nullptr;
    unsigned int plainLen = 0;
    ASSERT_EQ(ZQDecompressMemToMem(block, blockLen, &plain, &plainLen), 0);
    EXPECT_EQ(plainLen, encoded);
    free(plain);
    TestRecord out = {};
    ASSERT_EQ(UnxdrAndDecompress(kRecord, block, blockLen, &out), 0);
    EXPECT_STREQ(out.name, "gamma");
    EXPECT_EQ(out.data_len, 4000u);
    Release(&out);

    Bytes damaged(block, block + blockLen);
    damaged[blockLen / 2] ^= 0xFF;
    TestRecord none = {};
    EXPECT_EQ(UnxdrAndDecompress(kRecord, damaged.data(), blockLen, &none),
              ZQ_ERROR_DECOMPRESS_FAILED);
    const unsigned char notABlock[12] = {'p', 'l', 'a', 'i', 'n'};
    EXPECT_EQ(UnxdrAndDecompress(kRecord, notABlock, sizeof notABlock, &none),
              ZQ_ERROR_DECOMPRESS_FAILED);
    free(block);

    int lone = 9;
    ASSERT_EQ(XdrAndCompress(reinterpret_cast<xdrproc_t>(xdr_OnlyInt), &lone, &block, &blockLen),
              0);
    EXPECT_EQ(UnxdrAndDecompress(kRecord, block, blockLen, &none), ZQ_ERROR_XDR_ENCODE);
    EXPECT_EQ(none.name, nullptr);
    free(block);
}
