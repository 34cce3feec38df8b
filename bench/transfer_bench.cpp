// Export and import of definition texts of 12.5, 25 and 50 MB through zqtestd: the time of one
// ZQImport (compressed once, sent in chunks of the session's chunk size) and of one ZQExport
// (gathered from chunks, inflated, labelled), and the peak memory each adds to a fresh client
// process (peak_kb, measured in a child so that one size's peak does not hide the next). Both
// should grow linearly with the text.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include <zq/zq.h>

#include "../tests/server/zqtestd_harness.h"

namespace {

constexpr int64_t kMB = 1 << 20;

// A definition text of about size bytes that compresses as such texts do: keywords, names and
// numbers on short lines.
std::string Definitions(size_t size) {
    static const char *kWords[] = {"field", "form",   "menu",   "label",     "width",      "height",
                                   "value", "filter", "action", "qualifier", "permission", "index"};
    std::mt19937 gen(7);
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        text += kWords[gen() % 12];
        text += " : ";
        text += kWords[gen() % 12];
        text += "_" + std::to_string(gen() % 100000) + "\n";
    }
    return text;
}

zqtest::TestServer &Server() {
    static zqtest::TestServer server;
    if (server.port() == 0 && !server.Start({"--encrypt-policy", "2"})) abort();
    return server;
}

struct Session {
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    bool Open() {
        setenv("ZQTCPPORT", Server().PortText().c_str(), 1);
        strcpy(control.user, "Demo");
        strcpy(control.server, "127.0.0.1");
        int rc = ZQInitialization(&control, &status);
        FreeZQStatusList(&status, FALSE);
        return rc < ZQ_RETURN_ERROR;
    }
    ~Session() {
        ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
};

ZQStructItemStruct gItem = {1, "Bench", {0, nullptr}};
ZQStructItemList gItems = {1, &gItem};

bool Import(Session &s, const std::string &text) {
    int rc = ZQImport(&s.control, &gItems, const_cast<char *>(text.c_str()), 0, nullptr, &s.status);
    FreeZQStatusList(&s.status, FALSE);
    return rc < ZQ_RETURN_ERROR;
}

bool Export(Session &s, size_t expect) {
    char *text = nullptr;
    int rc = ZQExport(&s.control, &gItems, nullptr, 0, 0, nullptr, &text, &s.status);
    bool ok = rc < ZQ_RETURN_ERROR && text != nullptr && strlen(text) >= expect;
    free(text);
    FreeZQStatusList(&s.status, FALSE);
    return ok;
}

// The process's peak resident memory in kB (VmHWM); ResetPeak starts it afresh from the
// present (a forked child inherits its parent's peak and its free heap otherwise).
long PeakKb() {
    FILE *f = fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(f);
    return kb;
}

void ResetPeak() {
    malloc_trim(0);  // what the parent freed is not the child's to reuse
    if (FILE *f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

// The peak memory one operation adds to a fresh process: a child opens its own session, runs it
// once, and reports its peak less the peak before the operation (-1 on failure).
template <typename Op>
long PeakAddedKb(Op op) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long added = -1;
        {
            Session s;
            if (s.Open()) {
                ResetPeak();
                long before = PeakKb();
                if (op(s)) added = PeakKb() - before;
            }
        }
        ssize_t ignored = write(fds[1], &added, sizeof added);
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    long added = -1;
    if (read(fds[0], &added, sizeof added) != static_cast<ssize_t>(sizeof added)) added = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return added;
}

void BM_Import(benchmark::State &state) {
    size_t size = static_cast<size_t>(state.range(0));
    std::string text = Definitions(size);
    Session s;
    if (!s.Open()) return state.SkipWithError("no session");
    for (auto _ : state)
        if (!Import(s, text)) return state.SkipWithError("the import failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(size) / kMB;
    state.counters["peak_kb"] =
        static_cast<double>(PeakAddedKb([&](Session &c) { return Import(c, text); }));
}

void BM_Export(benchmark::State &state) {
    size_t size = static_cast<size_t>(state.range(0));
    Session s;
    if (!s.Open()) return state.SkipWithError("no session");
    {
        std::string text = Definitions(size);
        if (!Import(s, text)) return state.SkipWithError("the import failed");
        size = text.size();
    }
    for (auto _ : state)
        if (!Export(s, size)) return state.SkipWithError("the export failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["MB"] = static_cast<double>(size) / kMB;
    state.counters["peak_kb"] =
        static_cast<double>(PeakAddedKb([&](Session &c) { return Export(c, size); }));
}

#define ZQ_TRANSFER_SIZES ->Arg(25 * kMB / 2)->Arg(25 * kMB)->Arg(50 * kMB)
BENCHMARK(BM_Import) ZQ_TRANSFER_SIZES->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export) ZQ_TRANSFER_SIZES->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
