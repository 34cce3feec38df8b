// What the end-to-end tests of the definition calls share: a session against zqtestd (clear or
// encrypted), the status list, and the decoded argument that the server logged for a procedure.
#ifndef ZQ_TESTS_E2E_DEFINITIONS_E2E_H
#define ZQ_TESTS_E2E_DEFINITIONS_E2E_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "zq_plain.h"
#include "zqtestd_harness.h"

namespace zqdefs {

using zqtest::Mode;

inline std::string FileText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class DefinitionsE2E : public ::testing::TestWithParam<Mode> {
  protected:
    // A session on a fresh server; with logs, the recorder writes into a scratch folder.
    void Open(std::vector<std::string> extra = {}, bool logs = false) {
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(server.Start(options)) << server.error();
        if (logs) {
            char dir[] = "/tmp/zqdefXXXXXX";
            ASSERT_NE(mkdtemp(dir), nullptr);
            logDir = dir;
        }
        ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status,
                                          logs ? CommandLog() : "", logs ? ResultLog() : ""));
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        if (!logDir.empty()) {
            unlink(CommandLog().c_str());
            unlink(ResultLog().c_str());
            rmdir(logDir.c_str());
        }
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    std::string CommandLog() const { return logDir + "/cmd.log"; }
    std::string ResultLog() const { return logDir + "/res.log"; }
    int Calls(int proc) const { return server.CountCalls({"proc=" + std::to_string(proc) + " "}); }
    // The last argument the server logged for proc, decoded with its plain routine into *record
    // (released by the caller with xdr_free of the same routine).
    template <typename T>
    bool LastArgument(int proc, bool_t (*plain)(XDR *, T *), T *record) const {
        return zqtest::LoggedArgument(server, proc, plain, record);
    }
    template <typename T>
    static void Release(bool_t (*plain)(XDR *, T *), T *record) {
        zqtest::ReleaseArgument(plain, record);
    }

    zqtest::TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    std::string logDir;
};

inline const Mode kClear = {"Clear", {"--encrypt-policy", "2"}};
inline const Mode kEncrypted = {"Encrypted", {"--encrypt-policy", "1"}};

}  // namespace zqdefs

#define ZQ_DEFINITION_MODES(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Modes, Suite, ::testing::Values(zqdefs::kClear, zqdefs::kEncrypted), \
                             [](const auto &info) { return std::string(info.param.name); })

#endif
