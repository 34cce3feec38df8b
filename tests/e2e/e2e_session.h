// A session of the library against a zqtestd of its own, clear or encrypted, for the end-to-end
// tests of the definition, user, XML entry and server-information calls.
#ifndef ZQ_TESTS_E2E_E2E_SESSION_H
#define ZQ_TESTS_E2E_E2E_SESSION_H

#include <gtest/gtest.h>
#include <rpc/rpc.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "zqtestd_harness.h"

namespace zqtest {

struct Mode {
    const char *name;
    std::vector<std::string> options;
};

inline void PrintTo(const Mode &mode, std::ostream *os) {
    *os << mode.name;
}

// The modes every suite runs in; the test name carries the mode.
#define ZQTEST_IN_BOTH_MODES(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(Modes, Suite,                                                       \
                             ::testing::Values(zqtest::Mode{"Clear", {"--encrypt-policy", "2"}}, \
                                               zqtest::Mode{"Encrypted", {}}),                   \
                             [](const auto &info) { return std::string(info.param.name); })

inline char *Text(const char *s) {
    return const_cast<char *>(s);
}

inline std::string Hex(const std::string &s) {
    static const char *digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The numbers and appended texts of a status list, for the failure messages of assertions.
inline std::string Messages(const ZQStatusList &status) {
    std::string all;
    for (unsigned i = 0; i < status.numItems; ++i)
        all += std::to_string(status.statusList[i].messageNum) + " " +
               (status.statusList[i].appendedText ? status.statusList[i].appendedText : "") + "; ";
    return all;
}

// The last argument server logged for proc, decoded with its plain routine into *record
// (released by the caller with ReleaseArgument); false when there is none.
template <typename T>
bool LoggedArgument(const TestServer &server, unsigned proc, bool_t (*plain)(XDR *, T *),
                    T *record) {
    std::vector<char> bytes = server.LastArgument(proc);
    if (bytes.empty()) return false;
    memset(record, 0, sizeof *record);
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
    bool ok = plain(&x, record);
    xdr_destroy(&x);
    return ok;
}
template <typename T>
void ReleaseArgument(bool_t (*plain)(XDR *, T *), T *record) {
    xdr_free(reinterpret_cast<xdrproc_t>(plain), reinterpret_cast<char *>(record));
}

// The command and result files of a recorded session, in a new folder of their own that goes
// with them; both names are empty when the folder could not be made.
class RecorderFiles {
  public:
    RecorderFiles() {
        if (mkdtemp(dir_) == nullptr) return;
        cmd = std::string(dir_) + "/cmd.log";
        res = std::string(dir_) + "/res.log";
    }
    ~RecorderFiles() {
        if (cmd.empty()) return;
        unlink(cmd.c_str());
        unlink(res.c_str());
        rmdir(dir_);
    }
    RecorderFiles(const RecorderFiles &) = delete;
    RecorderFiles &operator=(const RecorderFiles &) = delete;
    std::string cmd, res;

  private:
    char dir_[17] = "/tmp/zqrecXXXXXX";
};

// Opens a session of user on the running server; with a command and a result file, the
// recorder writes the session's calls into them.
inline ::testing::AssertionResult OpenSessionOn(const TestServer &server, const char *user,
                                                ZQControlStruct *control, ZQStatusList *status,
                                                const std::string &commandLog = "",
                                                const std::string &resultLog = "") {
    bool recorded = !commandLog.empty();
    setenv("ZQTCPPORT", server.PortText().c_str(), 1);
    if (recorded) setenv("ZQAPILOGGING", "1", 1);
    memset(control, 0, sizeof *control);
    strcpy(control->user, user);
    strcpy(control->server, "127.0.0.1");
    int rc = recorded ? ZQInitializationWithLogs(control, commandLog.c_str(), resultLog.c_str(),
                                                 FALSE, status)
                      : ZQInitialization(control, status);
    unsetenv("ZQTCPPORT");
    if (recorded) unsetenv("ZQAPILOGGING");
    FreeZQStatusList(status, FALSE);
    if (rc >= ZQ_RETURN_ERROR) return ::testing::AssertionFailure() << "no session: " << rc;
    return ::testing::AssertionSuccess();
}

// Starts server with options and opens a session of user on it.
inline ::testing::AssertionResult OpenSession(TestServer &server,
                                              const std::vector<std::string> &options,
                                              const char *user, ZQControlStruct *control,
                                              ZQStatusList *status) {
    if (!server.Start(options)) return ::testing::AssertionFailure() << server.error();
    return OpenSessionOn(server, user, control, status);
}

class Session : public ::testing::TestWithParam<Mode> {
  protected:
    void Open(const char *user = "Demo", std::vector<std::string> extra = {}) {
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(OpenSession(server, options, user, &control, &status));
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        memset(&control, 0, sizeof control);
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    int First() const { return status.numItems ? status.statusList[0].messageNum : 0; }
    // Whether the status list holds the message.
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    int Calls(int proc) const { return server.CountCalls({"proc=" + std::to_string(proc) + " "}); }
    // The logged argument of the procedure's last call.
    std::string Argument(int proc) const {
        std::string prefix = "argument of procedure " + std::to_string(proc) + ":", last;
        for (const std::string &l : server.LogLines())
            if (l.rfind(prefix, 0) == 0) last = l;
        return last;
    }

    TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
};

}  // namespace zqtest

#endif
