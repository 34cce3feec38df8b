// Compressed packaging of the entry list and the entry blocks: both round-trip; the entry blocks'
// binary bytes pass unconverted although the code sets differ, and the counter is put back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../core/session_fixture.h"
#include "transport/xdr_packaging.h"
#include "zq_schema.h"

namespace {

class PackagingRecords : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        block()->wire.clientCodeSet = 0;   // windows-1252
        block()->wire.serverCodeSet = 65;  // UTF-8
    }
};

}  // namespace

TEST_F(PackagingRecords, EntryBlocksStayBinary) {
    const std::string bytes(
        "\xE9\x00\x80\xFF"
        "abc\x00",
        8);
    ZqEntryBlockStruct item{};
    item.entryBlock.entryBlock_len = static_cast<u_int>(bytes.size());
    item.entryBlock.entryBlock_val = const_cast<char *>(bytes.data());
    ZqEntryBlockList list{1, &item};
    unsigned char *packed = nullptr;
    unsigned int packedLen = 0;
    ASSERT_EQ(XdrAndCompressForCompressedBlock(&list, &packed, &packedLen), 0);
    EXPECT_EQ(block()->wire.skipSvrClntBytesConversion, 0);
    ZqEntryBlockList back{};
    ASSERT_EQ(UnxdrAndDecompressForCompressedBlock(packed, packedLen, &back), 0);
    EXPECT_EQ(block()->wire.skipSvrClntBytesConversion, 0);
    ASSERT_EQ(back.ZqEntryBlockList_len, 1u);
    EXPECT_EQ(std::string(back.ZqEntryBlockList_val[0].entryBlock.entryBlock_val,
                          back.ZqEntryBlockList_val[0].entryBlock.entryBlock_len),
              bytes);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqEntryBlockList), reinterpret_cast<char *>(&back));
    packed[packedLen / 2] ^= 0x55;  // a damaged block is refused and leaves nothing behind
    ZqEntryBlockList damaged{};
    EXPECT_EQ(UnxdrAndDecompressForCompressedBlock(packed, packedLen, &damaged), 160);
    EXPECT_EQ(damaged.ZqEntryBlockList_val, nullptr);
    free(packed);
}

TEST_F(PackagingRecords, EntryListWithFieldValuesRoundTrips) {
    char cafe[] = "caf\xE9";
    ZqFieldValueStruct value{};
    value.fieldId = 8;
    value.value.dataType = 4;
    value.value.ZqValueStruct_u.charVal = cafe;
    ZqFieldValueList values{1, &value};
    char id[16] = "000000000000001";
    ZqEntryListFieldValueStruct6 entry{};
    entry.entryId.ZqEntryIdList_len = 1;
    entry.entryId.ZqEntryIdList_val = reinterpret_cast<ZqEntryIdType *>(id);
    entry.entryValues = &values;
    ZqEntryListFieldValueList6 list{1, &entry};
    unsigned char *packed = nullptr;
    unsigned int packedLen = 0;
    ASSERT_EQ(XdrAndCompressForGLEWF(&list, &packed, &packedLen), 0);
    ZqEntryListFieldValueList6 back{};
    ASSERT_EQ(UnxdrAndDecompressForGLEWF(packed, packedLen, &back), 0);
    ASSERT_EQ(back.ZqEntryListFieldValueList6_len, 1u);
    ZqFieldValueList *got = back.ZqEntryListFieldValueList6_val[0].entryValues;
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got->ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal, cafe);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqEntryListFieldValueList6),
             reinterpret_cast<char *>(&back));
    free(packed);
}
