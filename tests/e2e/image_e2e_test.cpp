// End-to-end tests of the image calls against zqtestd, clear and encrypted, with the client's
// code set (UTF-8) other than the server's (Shift-JIS): every byte value of an image crosses
// unconverted both ways, through one read and through the chunked bulk read, whose lists come
// from its first answer and whose bytes are cut by a size list that must add up.
#include "core/session.h"
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

constexpr int kSetImage = 156, kCreateImage = 157, kGetMultipleImages = 166;

class ImageE2E : public DefinitionsE2E {
  protected:
    void OpenMixed(std::vector<std::string> extra = {}, bool logs = false) {
        extra.insert(extra.end(), {"--language", "ja_JP.SJIS"});
        Open(extra, logs);
        ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
        ASSERT_NE(s, nullptr);
        // The first request settles both code sets; they must differ for these tests to mean
        // anything.
        Reset();
        ZQNameList none = {0, nullptr};
        ASSERT_LT(ZQGetListImage(&control, nullptr, 0, nullptr, nullptr, &none, &status), 2);
        FreeZQNameList(&none, FALSE);
        Reset();
        ASSERT_NE(s->wire.clientCodeSet, s->wire.serverCodeSet);
    }
    void SetUp() override { strcpy(charSet, "UTF-8"); }
    void Open(std::vector<std::string> extra, bool logs) {
        DefinitionsE2E::Open(extra, logs);
        strcpy(control.localeInfo.charSet, charSet);
    }
    // Every byte value, twice over, in a scrambled order: no text conversion leaves it alone.
    static std::vector<unsigned char> AllBytes(unsigned salt) {
        std::vector<unsigned char> b;
        for (unsigned i = 0; i < 512; ++i) b.push_back(static_cast<unsigned char>(i * 7 + salt));
        return b;
    }
    int Create(const char *name, std::vector<unsigned char> &bytes, const char *type = "png") {
        ZQImageDataStruct data = {static_cast<unsigned>(bytes.size()), bytes.data()};
        return ZQCreateImage(&control, const_cast<char *>(name), &data, const_cast<char *>(type),
                             const_cast<char *>("description"), nullptr, const_cast<char *>("Demo"),
                             nullptr, nullptr, nullptr, &status);
    }
    char charSet[32];
};

TEST_P(ImageE2E, BytesCrossUnconvertedBothWays) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(3);
    ASSERT_EQ(Create("Logo", bytes), 0);
    Reset();
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
    EXPECT_FALSE(s->wire.skipSvrClntBytesConversion);  // lowered after the request

    ZQImageDataStruct content = {0, nullptr};
    char *type = nullptr, *checkSum = nullptr;
    ZQTimestamp when = 0;
    ZQAccessNameType owner;
    ASSERT_EQ(ZQGetImage(&control, const_cast<char *>("Logo"), &content, &type, &when, &checkSum,
                         nullptr, nullptr, owner, nullptr, nullptr, nullptr, &status),
              0);
    ASSERT_EQ(content.numItems, bytes.size());
    EXPECT_EQ(std::vector<unsigned char>(content.bytes, content.bytes + content.numItems), bytes);
    EXPECT_STREQ(type, "png");
    EXPECT_STREQ(owner, "Demo");
    EXPECT_NE(when, 0);
    ASSERT_NE(checkSum, nullptr);
    EXPECT_EQ(std::string(checkSum).rfind("sum-", 0), 0u);
    EXPECT_FALSE(s->wire.skipSvrClntBytesConversion);
    FreeZQImageDataStruct(&content, FALSE);
    free(type);
    free(checkSum);
    Reset();

    // A change of the bytes alone and a rename: the new bytes read back under the new name.
    std::vector<unsigned char> other = AllBytes(101);
    ZQImageDataStruct data = {static_cast<unsigned>(other.size()), other.data()};
    ASSERT_EQ(ZQSetImage(&control, const_cast<char *>("Logo"), const_cast<char *>("Logo2"), &data,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    Reset();
    ZqSetCreateImage15In sent;
    ASSERT_TRUE(LastArgument(kSetImage, zqplain_xdr_ZqSetCreateImage15In, &sent));
    EXPECT_EQ(sent.mask, 0x3u);
    EXPECT_STREQ(sent.newName, "Logo2");
    Release(zqplain_xdr_ZqSetCreateImage15In, &sent);
    ASSERT_EQ(ZQGetImage(&control, const_cast<char *>("Logo2"), &content, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(std::vector<unsigned char>(content.bytes, content.bytes + content.numItems), other);
    FreeZQImageDataStruct(&content, FALSE);
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(ImageE2E, TextsAreConvertedWhileBytesAreNot) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(5);
    const char *kanji = "\xe7\x94\xbb\xe5\x83\x8f";  // a two-character type in UTF-8
    ASSERT_EQ(Create("Kanji", bytes, kanji), 0);
    Reset();
    ZqSetCreateImage15In sent;
    ASSERT_TRUE(LastArgument(kCreateImage, zqplain_xdr_ZqSetCreateImage15In, &sent));
    EXPECT_STREQ(sent.imageType, "\x89\xe6\x91\x9c");  // Python: '画像'.encode('shift_jis')
    Release(zqplain_xdr_ZqSetCreateImage15In, &sent);
    ZQImageDataStruct content = {0, nullptr};
    char *type = nullptr;
    ASSERT_EQ(ZQGetImage(&control, const_cast<char *>("Kanji"), &content, &type, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(type, kanji);  // to Shift-JIS on the way out, back to UTF-8 on the way in
    EXPECT_EQ(std::vector<unsigned char>(content.bytes, content.bytes + content.numItems), bytes);
    FreeZQImageDataStruct(&content, FALSE);
    free(type);
    Reset();
}

TEST_P(ImageE2E, BulkReadCutsTheBytesOfAllChunks) {
    OpenMixed();
    std::vector<unsigned char> a = AllBytes(1), b = AllBytes(2);
    ASSERT_EQ(Create("A", a), 0);
    Reset();
    std::vector<unsigned char> empty;  // created with bytes, then read with size 0 below
    ASSERT_EQ(Create("B", b, "gif"), 0);
    Reset();
    GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = 100;  // many answers

    ZQNameType names[] = {"A", "Missing", "B"};
    ZQNameList nameList = {3, names};
    ZQBooleanList exist = {0, nullptr};
    ZQNameList imageNames = {0, nullptr};
    ZQTextStringList types = {0, nullptr}, sums = {0, nullptr};
    ZQImageDataList data = {0, nullptr};
    ASSERT_EQ(
        ZQGetMultipleImages(&control, 0, &nameList, &exist, &imageNames, &types, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, &sums, &data, &status),
        0);
    EXPECT_GT(Calls(kGetMultipleImages), 10);
    ASSERT_EQ(exist.numItems, 3u);
    EXPECT_TRUE(exist.booleanList[0]);
    EXPECT_FALSE(exist.booleanList[1]);
    ASSERT_EQ(types.numItems, 3u);
    EXPECT_STREQ(types.stringList[2], "gif");
    ASSERT_EQ(sums.numItems, 3u);
    ASSERT_EQ(data.numItems, 3u);
    EXPECT_EQ(std::vector<unsigned char>(data.imageList[0].bytes,
                                         data.imageList[0].bytes + data.imageList[0].numItems),
              a);
    EXPECT_EQ(data.imageList[1].numItems, 0u);  // a missing image: no bytes
    EXPECT_EQ(data.imageList[1].bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(data.imageList[2].bytes,
                                         data.imageList[2].bytes + data.imageList[2].numItems),
              b);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQNameList(&imageNames, FALSE);
    FreeZQTextStringList(&types, FALSE);
    FreeZQTextStringList(&sums, FALSE);
    FreeZQImageDataList(&data, FALSE);
    Reset();

    // Without the exists list, and with no names (all images): the bytes are still cut.
    ASSERT_EQ(
        ZQGetMultipleImages(&control, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &data, &status),
        0);
    ASSERT_EQ(data.numItems, 2u);
    EXPECT_EQ(data.imageList[1].numItems, b.size());
    FreeZQImageDataList(&data, FALSE);
    Reset();
    ZqGetMultipleImages15In sent;
    ASSERT_TRUE(LastArgument(kGetMultipleImages, zqplain_xdr_ZqGetMultipleImages15In, &sent));
    EXPECT_EQ(sent.mask, 0x800u);
    EXPECT_EQ(sent.nameList.ZqNameList15_len, 0u);
    Release(zqplain_xdr_ZqGetMultipleImages15In, &sent);
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->chunkSemaphore, 0);
    EXPECT_FALSE(GetSessionControlBlockPtr(&control, nullptr)->wire.skipSvrClntBytesConversion);
    EXPECT_EQ(server.Stop(), 0);
}

// Sizes that do not add up to the bytes that arrived are refused: no image is cut from them.
TEST_P(ImageE2E, SizesBeyondTheBytesAreAnError) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(5);
    ASSERT_EQ(Create("lie-big", bytes), 0);
    Reset();
    ZQNameType names[] = {"lie-big"};
    ZQNameList nameList = {1, names};
    ZQImageDataList data = {0, nullptr};
    ZQBooleanList exist = {0, nullptr};
    EXPECT_EQ(
        ZQGetMultipleImages(&control, 0, &nameList, &exist, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &data, &status),
        2);
    EXPECT_TRUE(Has(233));
    EXPECT_EQ(data.numItems, 0u);
    EXPECT_EQ(data.imageList, nullptr);
    EXPECT_EQ(exist.numItems, 1u);  // the lists taken stay with the caller
    FreeZQBooleanList(&exist, FALSE);
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

// The list carries no image bytes: its names are converted like any text.
TEST_P(ImageE2E, ListedNamesAreConverted) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(4);
    const char *name = "\xe7\x94\xbb\xe5\x83\x8f";  // two kanji in UTF-8
    ASSERT_EQ(Create(name, bytes), 0);
    Reset();
    ZQNameList list = {0, nullptr};
    ASSERT_EQ(ZQGetListImage(&control, nullptr, 0, nullptr, nullptr, &list, &status), 0);
    ASSERT_EQ(list.numItems, 1u);
    EXPECT_STREQ(list.nameList[0], name);
    FreeZQNameList(&list, FALSE);
    Reset();
    // The name reached the server in its own code set (Shift-JIS), and reads back by it.
    ZQImageDataStruct content = {0, nullptr};
    ASSERT_EQ(ZQGetImage(&control, const_cast<char *>(name), &content, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(content.numItems, bytes.size());
    FreeZQImageDataStruct(&content, FALSE);
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

// A listed name too long for a name buffer is an error; the (emptied) list is still handed over.
TEST_P(ImageE2E, OverlongListedNameIsAnError) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(8);
    ASSERT_EQ(Create("long-one", bytes), 0);
    Reset();
    ZQNameList list = {0, nullptr};
    EXPECT_EQ(ZQGetListImage(&control, nullptr, 0, nullptr, nullptr, &list, &status), 2);
    EXPECT_TRUE(Has(103));
    EXPECT_EQ(list.numItems, 0u);
    FreeZQNameList(&list, FALSE);
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(ImageE2E, ListsAndChecksThatSendNothing) {
    OpenMixed();
    std::vector<unsigned char> bytes = AllBytes(9);
    ASSERT_EQ(Create("P", bytes, "png"), 0);
    Reset();
    ASSERT_EQ(Create("J", bytes, "jpg"), 0);
    Reset();
    ZQNameList list = {0, nullptr};
    ASSERT_EQ(
        ZQGetListImage(&control, nullptr, 0, const_cast<char *>("jpg"), nullptr, &list, &status),
        0);
    ASSERT_EQ(list.numItems, 1u);
    EXPECT_STREQ(list.nameList[0], "J");
    FreeZQNameList(&list, FALSE);
    Reset();
    int before = Calls(154) + Calls(157) + Calls(156);
    EXPECT_EQ(ZQGetListImage(&control, nullptr, 0, nullptr, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(105));
    Reset();
    ZQImageDataStruct none = {0, nullptr};
    EXPECT_EQ(
        ZQCreateImage(&control, const_cast<char *>("X"), &none, const_cast<char *>("png"), nullptr,
                      nullptr, const_cast<char *>("Demo"), nullptr, nullptr, nullptr, &status),
        2);
    EXPECT_TRUE(Has(884));
    Reset();
    ZQImageDataStruct some = {static_cast<unsigned>(bytes.size()), bytes.data()};
    EXPECT_EQ(ZQCreateImage(&control, const_cast<char *>("X"), &some, nullptr, nullptr, nullptr,
                            const_cast<char *>("Demo"), nullptr, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(885));
    Reset();
    EXPECT_EQ(Calls(154) + Calls(157) + Calls(156), before);
    // A read with every output NULL asks for nothing.
    ASSERT_EQ(ZQGetImage(&control, const_cast<char *>("P"), nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    Reset();
    ZqNameMask12In asked;
    ASSERT_TRUE(LastArgument(155, zqplain_xdr_ZqNameMask12In, &asked));
    EXPECT_EQ(asked.mask, 0u);
    Release(zqplain_xdr_ZqNameMask12In, &asked);
    ASSERT_EQ(ZQDeleteImage(&control, const_cast<char *>("P"), TRUE, nullptr, &status), 0);
    Reset();
    EXPECT_EQ(ZQDeleteImage(&control, const_cast<char *>("P"), TRUE, nullptr, &status), 2);
    EXPECT_TRUE(Has(9963));
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

// A read of the first report form: when the server refuses it, the result block still shows the
// control-record load's code and the details, while the call returns the error.
TEST_P(ImageE2E, RefusedReadReportsTheLoadsCodeWithDetails) {
    Open({}, true);
    char *type = nullptr;
    EXPECT_EQ(ZQGetImage(&control, const_cast<char *>("Missing"), nullptr, &type, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(9963));
    free(type);
    Reset();
    std::string results = zqdefs::FileText(ResultLog());
    size_t block = results.find("ZQGetImage results");
    ASSERT_NE(block, std::string::npos) << results;
    std::string tail = results.substr(block);
    EXPECT_NE(tail.find("Return Code: OK"), std::string::npos) << tail;
    EXPECT_NE(tail.find("Image Type:"), std::string::npos) << tail;
    EXPECT_NE(tail.find("9963"), std::string::npos) << tail;
    // The bulk read likewise.
    ZQNameType names[] = {"Missing"};
    ZQNameList nameList = {1, names};
    ZQBooleanList exist = {0, nullptr};
    EXPECT_EQ(
        ZQGetMultipleImages(&control, 0, &nameList, &exist, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
        0);
    EXPECT_EQ(exist.numItems, 1u);
    FreeZQBooleanList(&exist, FALSE);
    Reset();
    results = zqdefs::FileText(ResultLog());
    EXPECT_NE(results.find("ZQGetMultipleImages results"), std::string::npos) << results;
    EXPECT_NE(results.find("Image Name:"), std::string::npos) << results;
    EXPECT_EQ(server.Stop(), 0);
}

ZQ_DEFINITION_MODES(ImageE2E);

}  // namespace
