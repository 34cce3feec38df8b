// The list query with field values: ZQGetListEntryWithFields of 10,000, 30,000 and 100,000
// entries of 10 fields from zqtestd (time, and the process's peak resident memory after each
// size), and the serialized-list decoder alone over lists of 1,000 to 100,000 entries (MB/s).
// Both should grow linearly with the list.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include <string>

#include <zq/zq.h>

#include "api/entry_list_text.h"
#include "core/session.h"
#include "../tests/server/zqtestd_harness.h"

namespace {

constexpr int kFields = 10;

long PeakKb() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_GetListEntryWithFields(benchmark::State &state) {
    int entries = static_cast<int>(state.range(0));
    zqtest::TestServer server;
    if (!server.Start({"--encrypt-policy", "2", "--fill",
                       "Bench," + std::to_string(entries) + "," + std::to_string(kFields)})) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    setenv("ZQTCPPORT", server.PortText().c_str(), 1);
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    strcpy(control.user, "Demo");
    strcpy(control.server, "127.0.0.1");
    ZQInitialization(&control, &status);
    unsetenv("ZQTCPPORT");
    FreeZQStatusList(&status, FALSE);
    ZQEntryListFieldStruct columns[kFields];
    for (int f = 0; f < kFields; ++f) columns[f] = {536870913u + f, 20, " "};
    ZQEntryListFieldList fields = {kFields, columns};
    char form[] = "Bench";
    for (auto _ : state) {
        ZQEntryListFieldValueList list = {0, nullptr};
        unsigned int matches = 0;
        int rc = ZQGetListEntryWithFields(&control, form, nullptr, &fields, nullptr, 0, 0, FALSE,
                                          &list, &matches, &status);
        if (rc >= ZQ_RETURN_ERROR || list.numItems != static_cast<unsigned>(entries))
            state.SkipWithError("the query failed");
        FreeZQEntryListFieldValueList(&list, FALSE);
        FreeZQStatusList(&status, FALSE);
    }
    state.counters["entries"] = entries;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakKb());
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
}
BENCHMARK(BM_GetListEntryWithFields)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A serialized list as the server writes it: integers and texts by turns.
std::string SerializedList(int entries) {
    std::string text = std::to_string(entries) + "\n" + std::to_string(entries) + "\n" +
                       std::to_string(kFields) + "\n";
    for (int f = 0; f < kFields; ++f) text += std::to_string(536870913 + f) + "\n";
    for (int e = 0; e < entries; ++e) {
        char id[16];
        snprintf(id, sizeof id, "%015d", e + 1);
        text += id;
        text += "\n";
        for (int f = 0; f < kFields; ++f) {
            std::string value = f % 2 ? "value " + std::to_string(e) + "." + std::to_string(f)
                                      : std::to_string(e * 100 + f);
            text += std::string(f % 2 ? "4" : "2") + "\\" + std::to_string(value.size()) + "\\" +
                    value + "\n";
        }
    }
    return text;
}

void BM_DecodeSerializedList(benchmark::State &state) {
    std::string text = SerializedList(static_cast<int>(state.range(0)));
    std::string work;
    for (auto _ : state) {
        state.PauseTiming();
        work = text;  // the decoder cuts values in place
        state.ResumeTiming();
        ZQEntryListFieldValueList list = {0, nullptr};
        unsigned int matches = 0;
        if (BuildEntryListFromSerializedData(
                nullptr, work.data(), static_cast<unsigned>(work.size()), &list, &matches) != 0)
            state.SkipWithError("decode failed");
        state.PauseTiming();
        FreeZQEntryListFieldValueList(&list, FALSE);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeSerializedList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
