// The server list: the line format shared by the NIS map and the file, the file's location, and
// the NIS source that, when it gives names, keeps the file unread.
#include <gtest/gtest.h>

#include <rpcsvc/ypclnt.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/server_list.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const ZQServerNameList &l) {
    std::vector<std::string> v;
    for (unsigned i = 0; i < l.numItems; ++i) v.emplace_back(l.nameList[i]);
    return v;
}

ZQBoolean NoNIS(ZQServerNameList *) {
    return FALSE;
}
ZQBoolean TwoFromNIS(ZQServerNameList *l) {
    ZqAddServerLine(l, "nisone ZQ");
    ZqAddServerLine(l, "nistwo ZQ");
    return TRUE;
}

constexpr ZqServerListSources kNoNIS = {NoNIS}, kTwoFromNIS = {TwoFromNIS};

class ServerListTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        char tmpl[] = "/tmp/zqconfXXXXXX";
        dir = mkdtemp(tmpl);
        setenv("ZQCONFIGDIR", dir.c_str(), 1);
        ZqSetServerListSources(&kNoNIS);
    }
    void TearDown() override {
        ZqSetServerListSources(nullptr);
        unsetenv("ZQCONFIGDIR");
        fs::remove_all(dir);
        SessionTest::TearDown();
    }
    void WriteFile(const std::string &text) { std::ofstream(dir / "zq") << text; }
    std::vector<std::string> List(int *rc = nullptr) {
        FreeZQStatusList(&status, FALSE);
        ZQServerNameList l{};
        int r = ZQGetListServer(&control, &l, &status);
        if (rc) *rc = r;
        auto v = Names(l);
        FreeZQServerNameList(&l, FALSE);
        return v;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ServerListTest, LineFormat) {
    std::string name64(64, 'n'), name65(65, 'm');
    std::string longComment = "#" + std::string(200, 'c') + " tailserver ZQ";
    WriteFile(
        "# comment\n"
        "\n"
        "alpha ZQ\n"
        "  \tbeta\tkind ZQserver\n"
        "gamma\n"
        "delta other\n" +
        name64 + " ZQ\n" + name65 + " ZQ\n" + longComment +
        "\n"
        "alpha ZQ again\n"
        "epsilon ZQ");  // the last line has no line end
    int rc = -1;
    EXPECT_EQ(List(&rc), (std::vector<std::string>{"alpha", "beta", name64, "epsilon"}));
    EXPECT_EQ(rc, 0);
}

TEST_F(ServerListTest, LineOfExactlyTheBufferIsKept) {
    std::string name = "exact";
    std::string line = name + " ZQ" + std::string(113 - name.size() - 3, 'z');
    ASSERT_EQ(line.size(), 113u);
    WriteFile(line + "\nnext ZQ\n");
    EXPECT_EQ(List(), (std::vector<std::string>{"exact", "next"}));
}

TEST_F(ServerListTest, MissingFileIsReported) {
    int rc = -1;
    EXPECT_TRUE(List(&rc).empty());
    EXPECT_EQ(rc, 2);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 342);
    EXPECT_NE(std::string(status.statusList[0].appendedText).find((dir / "zq").string()),
              std::string::npos);
}

TEST_F(ServerListTest, NISNamesKeepTheFileUnread) {
    WriteFile("fileserver ZQ\n");
    ZqSetServerListSources(&kTwoFromNIS);
    EXPECT_EQ(List(), (std::vector<std::string>{"nisone", "nistwo"}));
    ZqSetServerListSources(&kNoNIS);
    EXPECT_EQ(List(), (std::vector<std::string>{"fileserver"}));
}

TEST_F(ServerListTest, ArgumentsAndSession) {
    EXPECT_EQ(ZQGetListServer(&control, nullptr, nullptr), ZQ_RETURN_BAD_STATUS);
    EXPECT_EQ(ZQGetListServer(&control, nullptr, &status), ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, 155);
    FreeZQStatusList(&status, FALSE);
    ZQControlStruct none{};
    ZQServerNameList l{};
    EXPECT_EQ(ZQGetListServer(&none, &l, &status), ZQ_RETURN_FATAL);
}

TEST(ServerListPath, ConfigDirFallsBackWhenUnsetOrTooLong) {
    char path[256];
    unsetenv("ZQCONFIGDIR");
    ZqServerListPath(path, sizeof path);
    EXPECT_STREQ(path, "conf/zq");
    std::string dir250(250, 'd'), dir251(251, 'd');
    setenv("ZQCONFIGDIR", dir250.c_str(), 1);
    ZqServerListPath(path, sizeof path);
    EXPECT_EQ(std::string(path), dir250 + "/zq");
    setenv("ZQCONFIGDIR", dir251.c_str(), 1);
    ZqServerListPath(path, sizeof path);
    EXPECT_STREQ(path, "conf/zq");
    unsetenv("ZQCONFIGDIR");
}

TEST(ServerListNIS, NoDefaultDomainGivesFalse) {
    ZQServerNameList l{};
    // This machine has no NIS domain: the enumeration reports failure and adds nothing.
    char *domain = nullptr;
    if (yp_get_default_domain(&domain) == 0 && domain && *domain) GTEST_SKIP() << "NIS configured";
    EXPECT_FALSE(ZQGetNISList(&l));
    EXPECT_EQ(l.numItems, 0u);
}
