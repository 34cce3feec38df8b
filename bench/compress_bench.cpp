// Compressed blocks against raw zlib on 16 MB of text: compress and inflate through our block
// routines, through zlib's one-shot calls and through bare libdeflate (same level, same zlib
// format) in the same run, reporting each side's throughput, the ratio of our time to zlib's and
// of libdeflate's to zlib's, and the compressed sizes.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "transport/compress.h"

namespace {

constexpr size_t kSize = 16u * 1024u * 1024u;
// Output buffers of the bare sides, left uninitialised as ours are: no zeroing in their time.
using Buffer = std::unique_ptr<unsigned char[]>;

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
    double ours = 0, theirs = 0, bare = 0;
    size_t oursLen = 0, zlibLen = 0, bareLen = 0;
    libdeflate_compressor *c = libdeflate_alloc_compressor(6);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        unsigned char *block = nullptr;
        unsigned int blockLen = 0;
        if (ZQCompressMemToMem(6, text.data(), kSize, &block, &blockLen) != 0)
            state.SkipWithError("ours");
        ours += Seconds(t0);
        oursLen = blockLen;
        free(block);
        t0 = std::chrono::steady_clock::now();
        uLongf len = compressBound(kSize);
        Buffer out(new unsigned char[len]);
        if (compress2(out.get(), &len, text.data(), kSize, 6) != Z_OK) state.SkipWithError("zlib");
        theirs += Seconds(t0);
        zlibLen = len;
        benchmark::DoNotOptimize(out.get());
        t0 = std::chrono::steady_clock::now();
        size_t bound = libdeflate_zlib_compress_bound(c, kSize);
        Buffer raw(new unsigned char[bound]);
        bareLen = libdeflate_zlib_compress(c, text.data(), kSize, raw.get(), bound);
        if (bareLen == 0) state.SkipWithError("libdeflate");
        bare += Seconds(t0);
        benchmark::DoNotOptimize(raw.get());
    }
    libdeflate_free_compressor(c);
    state.counters["ours_MBps"] = benchmark::Counter(16.0 * state.iterations() / ours);
    state.counters["zlib_MBps"] = benchmark::Counter(16.0 * state.iterations() / theirs);
    state.counters["libdeflate_MBps"] = benchmark::Counter(16.0 * state.iterations() / bare);
    state.counters["ratio"] = benchmark::Counter(ours / theirs);
    state.counters["libdeflate_ratio"] = benchmark::Counter(bare / theirs);
    state.counters["ours_bytes"] = benchmark::Counter(static_cast<double>(oursLen));
    state.counters["zlib_bytes"] = benchmark::Counter(static_cast<double>(zlibLen));
    state.counters["libdeflate_bytes"] = benchmark::Counter(static_cast<double>(bareLen));
    printf("compress: ours %.3f of raw zlib's time, bare libdeflate %.3f\n", ours / theirs,
           bare / theirs);
}

void BM_BlockVsZlibInflate(benchmark::State &state) {
    const auto &text = Text();
    unsigned char *block = nullptr;
    unsigned int blockLen = 0;
    ZQCompressMemToMem(6, text.data(), kSize, &block, &blockLen);
    double ours = 0, theirs = 0, bare = 0;
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        unsigned char *plain = nullptr;
        unsigned int plainLen = 0;
        if (ZQDecompressMemToMem(block, blockLen, &plain, &plainLen) != 0 || plainLen != kSize)
            state.SkipWithError("ours");
        ours += Seconds(t0);
        free(plain);
        t0 = std::chrono::steady_clock::now();
        Buffer out(new unsigned char[kSize]);
        uLongf len = kSize;
        if (uncompress(out.get(), &len, block + 8, blockLen - 8) != Z_OK)
            state.SkipWithError("zlib");
        theirs += Seconds(t0);
        benchmark::DoNotOptimize(out.get());
        t0 = std::chrono::steady_clock::now();
        Buffer raw(new unsigned char[kSize]);
        size_t got = 0;
        if (libdeflate_zlib_decompress(d, block + 8, blockLen - 8, raw.get(), kSize, &got) !=
                LIBDEFLATE_SUCCESS ||
            got != kSize)
            state.SkipWithError("libdeflate");
        bare += Seconds(t0);
        benchmark::DoNotOptimize(raw.get());
    }
    libdeflate_free_decompressor(d);
    free(block);
    state.counters["ours_MBps"] = benchmark::Counter(16.0 * state.iterations() / ours);
    state.counters["zlib_MBps"] = benchmark::Counter(16.0 * state.iterations() / theirs);
    state.counters["libdeflate_MBps"] = benchmark::Counter(16.0 * state.iterations() / bare);
    state.counters["ratio"] = benchmark::Counter(ours / theirs);
    state.counters["libdeflate_ratio"] = benchmark::Counter(bare / theirs);
    printf("inflate: ours %.3f of raw zlib's time, bare libdeflate %.3f\n", ours / theirs,
           bare / theirs);
}

}  // namespace

BENCHMARK(BM_BlockVsZlibCompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockVsZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
