// Code-set conversion against raw ICU: 1 MB of mixed text, windows-1252 -> UTF-8 and
// Shift-JIS -> UTF-8, through convertStrExt and through one ucnv_convertEx call on converters
// opened once. The Ratio benchmarks run both in the same iteration and report ours / ICU.
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include "text/codeset.h"

namespace {

constexpr size_t kTextSize = 1 << 20;

// A UTF-8 seed repeated to about 1 MB once converted to the source code set.
std::string MakeSource(const char *seedUtf8, const char *codeSet) {
    std::string source;
    UErrorCode status = U_ZERO_ERROR;
    std::vector<char> piece(4096);
    int32_t n = ucnv_convert(codeSet, "UTF-8", piece.data(), static_cast<int32_t>(piece.size()),
                             seedUtf8, -1, &status);
    if (U_FAILURE(status)) return source;
    while (source.size() + static_cast<size_t>(n) <= kTextSize) source.append(piece.data(), n);
    return source;
}

struct Workload {
    const char *name;
    int codeSet;
    std::string source;
};

const Workload &Western() {
    static const Workload w{"windows-1252", 0,
                            MakeSource("Gr\u00fc\u00dfe aus K\u00f6ln, caf\u00e9 cr\u00e8me "
                                       "\u2014 5 \u20ac, 10 % \u00bd; plain ASCII text here. ",
                                       "windows-1252")};
    return w;
}

const Workload &Japanese() {
    static const Workload w{"Shift_JIS", ZQ_CODESET_SJIS,
                            MakeSource("\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 "
                                       "ABC 123 \uff76\uff80\uff76\uff85 \u6f22\u5b57\u3002 ",
                                       "Shift_JIS")};
    return w;
}

std::vector<char> &Target() {
    static std::vector<char> dst(3 * kTextSize + 1);
    return dst;
}

bool ConvertOurs(const Workload &w) {
    return convertStrExt(w.source.c_str(), w.codeSet, Target().data(), ZQ_CODESET_UTF8) != nullptr;
}

class RawIcu {
  public:
    explicit RawIcu(const char *from) {
        UErrorCode status = U_ZERO_ERROR;
        source_ = ucnv_open(from, &status);
        target_ = ucnv_open("UTF-8", &status);
        ok_ = !U_FAILURE(status);
    }
    ~RawIcu() {
        ucnv_close(source_);
        ucnv_close(target_);
    }
    bool convert(const std::string &text) {
        if (!ok_) return false;
        UErrorCode status = U_ZERO_ERROR;
        char *out = Target().data();
        const char *in = text.data();
        ucnv_convertEx(target_, source_, &out, out + Target().size() - 1, &in,
                       text.data() + text.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                       &status);
        *out = '\0';
        return !U_FAILURE(status);
    }

  private:
    UConverter *source_ = nullptr;
    UConverter *target_ = nullptr;
    bool ok_ = false;
};

void BM_ConvertStrExt(benchmark::State &state, const Workload &(*workload)()) {
    const Workload &w = workload();
    for (auto _ : state)
        if (!ConvertOurs(w)) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.source.size()));
}

void BM_RawIcu(benchmark::State &state, const Workload &(*workload)()) {
    const Workload &w = workload();
    RawIcu icu(w.name);
    for (auto _ : state)
        if (!icu.convert(w.source)) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.source.size()));
}

// Both conversions in every iteration, each timed on its own; the counter "ratio" is the time of
// convertStrExt divided by the time of raw ICU.
void BM_Ratio(benchmark::State &state, const Workload &(*workload)()) {
    using Clock = std::chrono::steady_clock;
    const Workload &w = workload();
    RawIcu icu(w.name);
    std::chrono::duration<double> ours{0}, raw{0};
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = ConvertOurs(w);
        auto t1 = Clock::now();
        bool b = icu.convert(w.source);
        auto t2 = Clock::now();
        if (!a || !b) state.SkipWithError("conversion failed");
        ours += t1 - t0;
        raw += t2 - t1;
    }
    const double mb = static_cast<double>(w.source.size()) / (1 << 20);
    const double n = static_cast<double>(state.iterations());
    state.counters["zq_MBps"] = mb * n / ours.count();
    state.counters["icu_MBps"] = mb * n / raw.count();
    state.counters["ratio"] = raw.count() > 0 ? ours.count() / raw.count() : 0;
}

BENCHMARK_CAPTURE(BM_ConvertStrExt, windows1252_to_utf8, Western)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawIcu, windows1252_to_utf8, Western)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ratio, windows1252_to_utf8, Western)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertStrExt, shiftjis_to_utf8, Japanese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawIcu, shiftjis_to_utf8, Japanese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ratio, shiftjis_to_utf8, Japanese)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
