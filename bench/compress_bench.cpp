// Compressed blocks against raw zlib on 16 MB of text: compress and inflate through our block
// routines and through zlib's one-shot calls in the same run, reporting each side's throughput
// and the ratio of our time to zlib's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include <zlib.h>

#include "transport/compress.h"

namespace {

constexpr size_t kSize = 16u * 1024u * 1024u;

const std::vector<unsigned char> &Text() {
    static const std::vector<unsigned char> text = [] {
        static const char *words[] = {"entry",    "form",       "field",   "status",
                                      "workflow", "escalation", "request", "assigned",
                                      "closed",   "pending",    "diary",   "attachment"};
        std::vector<unsigned char> t;
        t.reserve(kSize);
        unsigned state = 12345;
        while (t.size() < kSize) {
            state = state * 1103515245u + 12345u;
            std::string w = words[(state >> 16) % 12];
            w += (state >> 8) % 9 == 0 ? "\n" : " ";
            t.insert(t.end(), w.begin(), w.end());
        }
        t.resize(kSize);
        return t;
    }();
    return text;
}

double Seconds(const std::chrono::steady_clock::time_point &from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_BlockVsZlibCompress(benchmark::State &state) {
    const auto &text = Text();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        unsigned char *block = nullptr;
        unsigned int blockLen = 0;
        if (ZQCompressMemToMem(6, text.data(), kSize, &block, &blockLen) != 0)
            state.SkipWithError("ours");
        ours += Seconds(t0);
        free(block);
        t0 = std::chrono::steady_clock::now();
        uLongf len = compressBound(kSize);
        std::vector<unsigned char> out(len);
        if (compress2(out.data(), &len, text.data(), kSize, 6) != Z_OK) state.SkipWithError("zlib");
        theirs += Seconds(t0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ours_MBps"] = benchmark::Counter(16.0 * state.iterations() / ours);
    state.counters["zlib_MBps"] = benchmark::Counter(16.0 * state.iterations() / theirs);
    state.counters["ratio"] = benchmark::Counter(ours / theirs);
}

void BM_BlockVsZlibInflate(benchmark::State &state) {
    const auto &text = Text();
    unsigned char *block = nullptr;
    unsigned int blockLen = 0;
    ZQCompressMemToMem(6, text.data(), kSize, &block, &blockLen);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        unsigned char *plain = nullptr;
        unsigned int plainLen = 0;
        if (ZQDecompressMemToMem(block, blockLen, &plain, &plainLen) != 0 || plainLen != kSize)
            state.SkipWithError("ours");
        ours += Seconds(t0);
        free(plain);
        t0 = std::chrono::steady_clock::now();
        std::vector<unsigned char> out(kSize);
        uLongf len = kSize;
        if (uncompress(out.data(), &len, block + 8, blockLen - 8) != Z_OK)
            state.SkipWithError("zlib");
        theirs += Seconds(t0);
        benchmark::DoNotOptimize(out.data());
    }
    free(block);
    state.counters["ours_MBps"] = benchmark::Counter(16.0 * state.iterations() / ours);
    state.counters["zlib_MBps"] = benchmark::Counter(16.0 * state.iterations() / theirs);
    state.counters["ratio"] = benchmark::Counter(ours / theirs);
}

}  // namespace

BENCHMARK(BM_BlockVsZlibCompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockVsZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
