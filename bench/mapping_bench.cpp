// The cost of the version mapping per call: one entry call (ZQGetEntry of a stored entry) and one
// list query (ZQGetListEntry of 20 entries) against zqtestd serving protocol 21 (no mapping) and
// protocol 12 (nine argument and nine response steps), in one run, clear; wall time per call and
// the ratio of version 12 to version 21. The servers run in processes of their own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <zq/zq.h>

#include "../tests/server/zqtestd_harness.h"

namespace {

constexpr char kForm[] = "Bench";
constexpr int kEntries = 20;

// A session of user Demo on a server of one version, with kEntries entries stored.
struct Served {
    zqtest::TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    ZQEntryIdType entry = {};
    bool ok = false;

    explicit Served(unsigned version) {
        if (!server.Start({"--version", std::to_string(version), "--encrypt-policy", "2"})) return;
        setenv("ZQTCPPORT", server.PortText().c_str(), 1);
        strcpy(control.user, "Demo");
        strcpy(control.server, "127.0.0.1");
        int rc = ZQInitialization(&control, &status);
        unsetenv("ZQTCPPORT");
        if (rc >= ZQ_RETURN_ERROR) return;
        for (int i = 0; i < kEntries; ++i) {
            ZQFieldValueStruct f[2] = {};
            f[0].fieldId = 7;
            f[0].value.dataType = ZQ_DATA_TYPE_INTEGER;
            f[0].value.u.intVal = i;
            f[1].fieldId = 8;
            f[1].value.dataType = ZQ_DATA_TYPE_CHAR;
            f[1].value.u.charVal = const_cast<char *>("a benchmark entry");
            ZQFieldValueList list = {2, f};
            FreeZQStatusList(&status, FALSE);
            if (ZQCreateEntry(&control, const_cast<char *>(kForm), &list, entry, &status) >=
                ZQ_RETURN_ERROR)
                return;
        }
        ok = EntryCall() && ListQuery();
    }
    ~Served() {
        FreeZQStatusList(&status, FALSE);
        if (control.sessionId) ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
    bool EntryCall() {
        ZQEntryIdList id = {1, &entry};
        ZQFieldValueList values = {0, nullptr};
        FreeZQStatusList(&status, FALSE);
        int rc = ZQGetEntry(&control, const_cast<char *>(kForm), &id, nullptr, &values, &status);
        bool good = rc < ZQ_RETURN_ERROR && values.numItems >= 2;
        FreeZQFieldValueList(&values, FALSE);
        return good;
    }
    bool ListQuery() {
        ZQEntryListFieldStruct shown = {8, 20, " "};
        ZQEntryListFieldList fields = {1, &shown};
        ZQEntryListList list = {0, nullptr};
        FreeZQStatusList(&status, FALSE);
        int rc = ZQGetListEntry(&control, const_cast<char *>(kForm), nullptr, &fields, nullptr, 0,
                                0, FALSE, &list, nullptr, &status);
        bool good = rc < ZQ_RETURN_ERROR && list.numItems == kEntries;
        FreeZQEntryListList(&list, FALSE);
        return good;
    }
};

Served &At(unsigned version) {
    static std::unique_ptr<Served> v21, v12;
    std::unique_ptr<Served> &s = version == 21 ? v21 : v12;
    if (!s) s = std::make_unique<Served>(version);
    return *s;
}

void Run(benchmark::State &state, bool (Served::*call)()) {
    Served &s = At(static_cast<unsigned>(state.range(0)));
    if (!s.ok) {
        state.SkipWithError("the server or the session did not come up");
        return;
    }
    for (auto _ : state)
        if (!(s.*call)()) state.SkipWithError("a call failed");
    state.counters["version"] = static_cast<double>(state.range(0));
}

void BM_EntryCall(benchmark::State &state) {
    Run(state, &Served::EntryCall);
}
void BM_ListQuery(benchmark::State &state) {
    Run(state, &Served::ListQuery);
}

// Both kinds at both versions, interleaved so that the machine's load falls on both alike: the
// mapping's cost as the ratio of the time per call at version 12 to that at version 21, in wall
// time and in this process's CPU time (the server's work is in its own process).
struct PerCall {
    double wallUs = 0, cpuUs = 0;
};

double CpuSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Measure(Served &s, bool (Served::*call)(), int calls, PerCall *sum) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuSeconds();
    for (int i = 0; i < calls; ++i) (s.*call)();
    sum->cpuUs += (CpuSeconds() - c0) * 1e6 / calls;
    sum->wallUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
        calls;
}

void BM_MappingCostRatio(benchmark::State &state) {
    Served &new21 = At(21), &old12 = At(12);
    if (!new21.ok || !old12.ok) {
        state.SkipWithError("the servers or the sessions did not come up");
        return;
    }
    PerCall entry21, entry12, list21, list12;
    for (auto _ : state) {
        Measure(new21, &Served::EntryCall, 500, &entry21);
        Measure(old12, &Served::EntryCall, 500, &entry12);
        Measure(new21, &Served::ListQuery, 250, &list21);
        Measure(old12, &Served::ListQuery, 250, &list12);
    }
    state.counters["entry_cpu_us_v21"] = entry21.cpuUs / state.iterations();
    state.counters["entry_cpu_us_v12"] = entry12.cpuUs / state.iterations();
    state.counters["entry_cpu_ratio"] = entry12.cpuUs / entry21.cpuUs;
    state.counters["entry_wall_ratio"] = entry12.wallUs / entry21.wallUs;
    state.counters["list_cpu_us_v21"] = list21.cpuUs / state.iterations();
    state.counters["list_cpu_us_v12"] = list12.cpuUs / state.iterations();
    state.counters["list_cpu_ratio"] = list12.cpuUs / list21.cpuUs;
    state.counters["list_wall_ratio"] = list12.wallUs / list21.wallUs;
}

}  // namespace

BENCHMARK(BM_EntryCall)->Arg(21)->Arg(12);
BENCHMARK(BM_ListQuery)->Arg(21)->Arg(12);
BENCHMARK(BM_MappingCostRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
