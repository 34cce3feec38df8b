// Test harness of the loopback server: starts zqtestd as a child process on an ephemeral port
// with the given options, waits until it listens, gives the port, and stops it. Each server gets
// a private scratch folder holding its call log and its control file (faults per call). The
// program is found through ZQTESTD_PATH (set by the build) or the environment variable ZQTESTD.
// A test program that dies without stopping the server takes it along: the server ends with the
// process that started it.
#ifndef ZQ_TESTS_SERVER_ZQTESTD_HARNESS_H
#define ZQ_TESTS_SERVER_ZQTESTD_HARNESS_H

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zqtest {

class TestServer {
  public:
    TestServer() = default;
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;
    ~TestServer() {
        Stop();
        if (!dir_.empty()) {
            unlink(LogPath().c_str());
            unlink(ControlPath().c_str());
            unlink((dir_ + "/control.tmp").c_str());
            rmdir(dir_.c_str());
        }
    }

    // Starts the server with these extra options ("--version", "19", "--fault", "drop,...").
    // False (with the reason in error()) when it does not come up within ten seconds.
    bool Start(const std::vector<std::string> &options = {}) {
        Stop();
        if (dir_.empty()) {
            char tmpl[] = "/tmp/zqtestd.XXXXXX";
            if (!mkdtemp(tmpl)) return Fail("mkdtemp");
            dir_ = tmpl;
        }
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return Fail("pipe");
        std::vector<std::string> args = {Program(), "--port",         "0",          "--log",
                                         LogPath(), "--control-file", ControlPath()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0) return Fail("fork");
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        bool ready = ReadLine(out[0], &line, 10000);
        close(out[0]);
        unsigned p = 0;
        if (!ready || sscanf(line.c_str(), "ZQTESTD PORT %u", &p) != 1 || p == 0) {
            Stop();
            return Fail("no port announced by " + args[0] + " (" + line + ")");
        }
        port_ = p;
        return true;
    }

    // Asks the server to stop and waits for it: its exit status (0 after a clean stop; a
    // sanitizer build reports leaks and errors through a non-zero one), -1 when none ran.
    int Stop() {
        int status = -1;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st = 0;
            while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
            }
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        pid_ = -1;
        port_ = 0;
        return status;
    }

    unsigned port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }
    const std::string &error() const { return error_; }
    pid_t pid() const { return pid_; }
    std::string LogPath() const { return dir_ + "/calls.log"; }
    std::string ControlPath() const { return dir_ + "/control"; }

    // Replaces the per-call faults: one fault per line, read by the server before every call.
    void SetControl(const std::string &content) const {
        std::string tmp = dir_ + "/control.tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << content;
        }
        rename(tmp.c_str(), ControlPath().c_str());
    }

    // The call log: one line per call received, "prog=.. vers=.. proc=.. enc=.. user=.. imp=..
    // txn=.. <outcome>".
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream f(LogPath());
        for (std::string l; std::getline(f, l);) lines.push_back(l);
        return lines;
    }
    // The arguments logged for procedure proc ("argument of procedure <proc>: <hex>"), in the
    // order of the calls, each as its bytes.
    std::vector<std::vector<char>> Arguments(unsigned proc) const {
        std::string prefix = "argument of procedure " + std::to_string(proc) + ": ";
        std::vector<std::vector<char>> all;
        for (const std::string &l : LogLines()) {
            if (l.compare(0, prefix.size(), prefix) != 0) continue;
            std::vector<char> bytes;
            for (size_t i = prefix.size(); i + 1 < l.size(); i += 2)
                bytes.push_back(static_cast<char>(std::stoi(l.substr(i, 2), nullptr, 16)));
            all.push_back(std::move(bytes));
        }
        return all;
    }
    // The argument of the last logged call of procedure proc; empty when there is none.
    std::vector<char> LastArgument(unsigned proc) const {
        std::vector<std::vector<char>> all = Arguments(proc);
        return all.empty() ? std::vector<char>() : std::move(all.back());
    }
    // How many logged calls contain every one of these fragments.
    int CountCalls(std::initializer_list<std::string> fragments) const {
        int n = 0;
        for (const std::string &l : LogLines()) {
            bool all = true;
            for (const std::string &f : fragments) all = all && l.find(f) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

  private:
    static std::string Program() {
        if (const char *env = getenv("ZQTESTD")) return env;
#ifdef ZQTESTD_PATH
        return ZQTESTD_PATH;
#else
        return "zqtestd";
#endif
    }

    static bool ReadLine(int fd, std::string *line, int timeoutMs) {
        char c;
        while (true) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            ssize_t n = read(fd, &c, 1);
            if (n <= 0) return false;
            if (c == '\n') return true;
            *line += c;
        }
    }

    bool Fail(const std::string &why) {
        error_ = why;
        return false;
    }

    std::string dir_;
    std::string error_;
    pid_t pid_ = -1;
    unsigned port_ = 0;
};

}  // namespace zqtest

#endif
