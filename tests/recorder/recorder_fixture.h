// A session with the recorder on, its two files in a directory of its own, and what each file
// got since the session opened. The mask is the test's (ZQAPILOGGING).
#ifndef ZQ_TESTS_RECORDER_FIXTURE_H
#define ZQ_TESTS_RECORDER_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <zq/zq.h>

#include "core/session.h"
#include "recorder/recorder.h"

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(ZQ_TEST_BINARY_DIR) /
              ("recorder_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
    }
    void TearDown() override {
        Close();
        unsetenv("ZQAPILOGGING");
        std::filesystem::remove_all(dir);
    }
    // Opens the session with the mask; the session's own open is not recorded.
    void Open(unsigned mask) {
        setenv("ZQAPILOGGING", std::to_string(mask).c_str(), 1);
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        strcpy(control.server, "nowhere");
        ASSERT_LT(ZQInitializationWithLogs(&control, Cmd().c_str(), Res().c_str(), FALSE, &status),
                  ZQ_RETURN_ERROR);
        FreeZQStatusList(&status, FALSE);
        ASSERT_TRUE(block()->logFlag);
    }
    void Close() {
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    ZQSessionControlBlock *block() const { return ZqLiveSession(control.sessionId); }
    std::string Cmd() const { return (dir / "cmd.log").string(); }
    std::string Res() const { return (dir / "res.log").string(); }
    static std::string Read(const std::string &path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Runs `write` and returns what it added to the file at `path`.
    template <typename Write>
    std::string Written(const std::string &path, Write write) {
        size_t before = Read(path).size();
        write();
        return Read(path).substr(before);
    }
    template <typename Write>
    std::string CommandLines(Write write) {
        return Written(Cmd(), write);
    }
    template <typename Write>
    std::string ResultLines(Write write) {
        return Written(Res(), write);
    }

    std::filesystem::path dir;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

#endif
