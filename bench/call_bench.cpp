// The cost of a library call against a bare client of the same procedure on the same server (the
// loopback server zqtestd in a process of its own): (a) ZQGetServerInfo in clear against a plain
// libtirpc clnt_call, and (b) ZQGetServerInfo encrypted against a bare client that seals every
// call itself with OpenSSL's EVP calls (bare_client.h), with wall and CPU time and allocations per
// call and both ratios. Allocations are counted by replacing malloc and friends in this program
// (over glibc's own).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "../tests/server/zqtestd_harness.h"
#include "bare_client.h"

#if !defined(__SANITIZE_ADDRESS__)
std::atomic<unsigned long> gAllocations{0};
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *malloc(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t m) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
void *realloc(void *p, size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void *p) {
    __libc_free(p);
}
}
#else
std::atomic<unsigned long> gAllocations{0};  // not counted under the address sanitizer
#endif

namespace {

using zqbench::BareClearCall;
using zqbench::BareRequest;
using zqbench::BareSealer;
using zqbench::LibrarySession;

constexpr int kCalls = 10000;
zqtest::TestServer *gServer;

struct Cost {
    double wallUs = 0, cpuUs = 0, allocs = 0;
};

double CpuSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// kCalls runs of one call, with wall time, process CPU time (the server runs elsewhere) and
// allocations per call; false when a call failed.
bool Measure(const std::function<bool()> &call, Cost *cost) {
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = CpuSeconds();
    unsigned long allocs0 = gAllocations.load();
    for (int i = 0; i < kCalls; ++i)
        if (!call()) return false;
    unsigned long allocs = gAllocations.load() - allocs0;
    double cpu = CpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cost->wallUs = wall * 1e6 / kCalls;
    cost->cpuUs = cpu * 1e6 / kCalls;
    cost->allocs = static_cast<double>(allocs) / kCalls;
    return true;
}

void Report(benchmark::State &state, const char *name, const Cost &lib, const Cost &bare) {
    double ratio = bare.wallUs > 0 ? lib.wallUs / bare.wallUs : 0;
    double cpuRatio = bare.cpuUs > 0 ? lib.cpuUs / bare.cpuUs : 0;
    printf(
        "%s: library %.2f us (CPU %.2f us, %.1f allocations), bare %.2f us (CPU %.2f us, %.1f "
        "allocations) per call; ratio %.2f, CPU ratio %.2f\n",
        name, lib.wallUs, lib.cpuUs, lib.allocs, bare.wallUs, bare.cpuUs, bare.allocs, ratio,
        cpuRatio);
    std::string n(name);
    state.counters[n + "_ratio"] = ratio;
    state.counters[n + "_cpu_ratio"] = cpuRatio;
    state.counters[n + "_lib_allocs"] = lib.allocs;
    state.counters[n + "_bare_allocs"] = bare.allocs;
}

// ZQ_CALL_BENCH_ONLY=clear or =sealed runs only the library's calls of that kind (five times as
// many), for a profiler attached to this process.
bool LibraryOnly(benchmark::State &state, const char *only) {
    bool encrypt = strcmp(only, "sealed") == 0;
    LibrarySession session;
    Cost cost;
    if (!session.Open(gServer->port(), encrypt) || !Measure([&] { return session.Call(); }, &cost))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Measure([&] { return session.Call(); }, &cost)) return false;
    printf("%s library only: %.2f us (CPU %.2f us, %.1f allocations) per call\n", only, cost.wallUs,
           cost.cpuUs, cost.allocs);
    state.counters["lib_cpu_us"] = cost.cpuUs;
    return true;
}

void BM_LibraryAgainstBareClient(benchmark::State &state) {
    const char *only = getenv("ZQ_CALL_BENCH_ONLY");
    for (auto _ : state) {
        if (only != nullptr) {
            if (!LibraryOnly(state, only)) state.SkipWithError("a library call failed");
            continue;
        }
        LibrarySession clear, sealed;
        if (!clear.Open(gServer->port(), false) || !sealed.Open(gServer->port(), true)) {
            state.SkipWithError("no library session on the test server");
            return;
        }
        CLIENT *client = ClientConnToPort("127.0.0.1", ZQ_PROGRAM_FAST, 21, gServer->port());
        BareSealer sealer;
        BareRequest request(sealed.Block());
        if (client == nullptr || !sealer.Open(sealed.Connection()->clntKeyInfo)) {
            state.SkipWithError("no bare client");
            return;
        }
        Cost libClear, bareClear, libSealed, bareSealed;
        // The library's first run of each kind only warms its connection; the second counts.
        bool ok = Measure([&] { return clear.Call(); }, &libClear) &&
                  Measure([&] { return BareClearCall(client, &request); }, &bareClear) &&
                  Measure([&] { return clear.Call(); }, &libClear) &&
                  Measure([&] { return sealed.Call(); }, &libSealed) &&
                  Measure([&] { return sealer.Call(client, &request); }, &bareSealed) &&
                  Measure([&] { return sealed.Call(); }, &libSealed);
        clnt_destroy(client);
        if (!ok) {
            state.SkipWithError("a call failed");
            return;
        }
        Report(state, "clear", libClear, bareClear);
        Report(state, "sealed", libSealed, bareSealed);
    }
}
BENCHMARK(BM_LibraryAgainstBareClient)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    zqtest::TestServer server;
    if (!server.Start()) {
        fprintf(stderr, "call_bench: %s\n", server.error().c_str());
        return 1;
    }
    gServer = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
