// The machine source id file: kept across sessions, enciphered, and trusted only when it is a
// private regular file of this user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/source_id.h"
#include "../core/session_fixture.h"

namespace fs = std::filesystem;

namespace {

class SourceIdTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        char tmpl[] = "/tmp/zqsrcXXXXXX";
        dir = mkdtemp(tmpl);
        first = dir / "first.txt";
        second = dir / "second.txt";
        files = {first.c_str(), second.c_str()};
        ZqSetSourceIdFiles(&files);
    }
    void TearDown() override {
        ZqSetSourceIdFiles(nullptr);
        fs::remove_all(dir);
        SessionTest::TearDown();
    }
    std::string Take() {
        block()->machineSourceId[0] = '\0';
        SetApiSourceGuid(&control);
        return block()->machineSourceId;
    }
    static std::string Contents(const fs::path &p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir, first, second;
    ZqSourceIdFiles files = {};  // installed: names of the two files above
};

}  // namespace

TEST_F(SourceIdTest, CreatedPrivateEncipheredAndKept) {
    std::string id = Take();
    ASSERT_EQ(id.size(), 36u);
    struct stat st;
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Contents(first).find(id), std::string::npos);  // not in the clear
    EXPECT_EQ(Take(), id);                                   // the next session reads it back
}

TEST_F(SourceIdTest, UntrustedFilesAreNeitherReadNorFollowed) {
    std::string planted = Take();
    // A link planted in the first place is not followed; the second place gets a new file.
    fs::rename(first, dir / "planted.txt");
    fs::create_symlink(dir / "planted.txt", first);
    std::string id = Take();
    EXPECT_NE(id, planted);
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(Take(), id);

    // A file others may write, or another user's file, is not trusted either.
    fs::remove(first);
    fs::copy_file(second, first);
    chmod(first.c_str(), 0666);
    EXPECT_EQ(Take(), id);  // from the second file
    if (geteuid() == 0) {
        chmod(first.c_str(), 0600);
        ASSERT_EQ(chown(first.c_str(), 65534, 65534), 0);
        fs::remove(second);
        std::string fresh = Take();
        EXPECT_NE(fresh, id);
        EXPECT_EQ(fresh.size(), 36u);
    }
}

TEST_F(SourceIdTest, NoWritablePlaceStillGivesAnIdentifier) {
    static const ZqSourceIdFiles kNowhere = {"/nonexistent/a", "/nonexistent/b"};
    ZqSetSourceIdFiles(&kNowhere);
    std::string a = Take();
    EXPECT_EQ(a.size(), 36u);
}
