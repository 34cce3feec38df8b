// Helpers of the transport tests: run an independent tool (python3, openssl) with input bytes
// and collect its output, in a scratch directory of the test's own.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zqtest {

using Bytes = std::vector<unsigned char>;

// One scratch directory per test process, removed when the process ends.
struct Scratch {
    std::string dir;
    Scratch() {
        char tmpl[] = "/tmp/zq_transport_XXXXXX";
        const char *d = mkdtemp(tmpl);
        dir = d ? d : "";
    }
    ~Scratch() {
        if (!dir.empty()) {
            std::string command = "rm -rf '" + dir + "'";
            if (system(command.c_str()) != 0) perror("rm");
        }
    }
};

inline std::string ScratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

inline std::string ScratchPath(const std::string &name) {
    return ScratchDir() + "/" + name;
}

inline void WriteFileBytes(const std::string &path, const Bytes &data) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return;
    if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

inline Bytes ReadFileBytes(const std::string &path) {
    Bytes out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return out;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    fclose(f);
    return out;
}

// Runs a shell command; its standard output comes back, the exit status in *status.
inline std::string RunTool(const std::string &command, int *status = nullptr) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

// Runs a python3 program that reads the file "in" and writes the file "out"; gives "out".
inline Bytes Python(const std::string &program, const Bytes &input, int *status = nullptr) {
    static int counter = 0;
    std::string base = ScratchPath("py" + std::to_string(++counter));
    WriteFileBytes(base + ".in", input);
    WriteFileBytes(base + ".py", Bytes(program.begin(), program.end()));
    RunTool("cd " + ScratchDir() + " && python3 " + base + ".py " + base + ".in " + base + ".out",
            status);
    return ReadFileBytes(base + ".out");
}

inline std::string Hex(const unsigned char *p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}
inline std::string Hex(const Bytes &b) {
    return Hex(b.data(), b.size());
}

inline Bytes TextBytes(const std::string &s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace zqtest
