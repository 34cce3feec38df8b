// Our converting XDR routines against the plain rpcgen/libtirpc routines of the same records:
// a get-entry result with 1000 field values encoded and decoded with equal code sets. The Ratio
// benchmarks run both in the same iteration and report ours / plain.
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rpc/rpc.h>

#include <zq/zq.h>

#include "core/session.h"
#include "zq_plain.h"
#include "zq_schema.h"

namespace {

constexpr int kFields = 1000;
constexpr size_t kBufferSize = 1 << 20;

// A session with equal client and server code sets, bound to this thread.
void OpenSession() {
    static ZQControlStruct control{};
    static ZQStatusList status{0, nullptr};
    if (control.sessionId != 0) return;
    ZQInitialization(&control, &status);
    auto *block = GetSessionControlBlockPtr(&control, nullptr);
    block->wire.clientCodeSet = block->wire.serverCodeSet = 65;
}

struct Sample {
    std::vector<std::string> texts;
    std::vector<ZqFieldValueStruct> values;
    ZqGetEntry12Out record{};
    Sample() {
        texts.reserve(kFields);
        values.resize(kFields);
        for (int i = 0; i < kFields; ++i) {
            ZqFieldValueStruct &v = values[i];
            v.fieldId = 536870912u + static_cast<unsigned>(i);
            switch (i % 3) {
                case 0:
                    v.value.dataType = 2;
                    v.value.ZqValueStruct_u.intVal = i * 7;
                    break;
                case 1:
                    v.value.dataType = 3;
                    v.value.ZqValueStruct_u.realVal = i * 0.5;
                    break;
                default:
                    texts.push_back("Field value number " + std::to_string(i) + " of the entry");
                    v.value.dataType = 4;
                    v.value.ZqValueStruct_u.charVal = texts.back().data();
            }
        }
        // The plain routines refuse NULL strings: every text of the control record is empty.
        static char empty[] = "";
        ZqControlStruct12 &c = record.control;
        c.user = c.password = c.impersonation = empty;
        ZqLocalizationInfo &l = c.localeInfo;
        l.locale = l.charSet = l.timeZone = l.customDateFormat = l.customTimeFormat =
            l.separators = empty;
        record.fieldList.ZqFieldValueList_len = kFields;
        record.fieldList.ZqFieldValueList_val = values.data();
    }
};

const Sample &TheSample() {
    static Sample s;
    return s;
}

std::vector<char> &Buffer() {
    static std::vector<char> b(kBufferSize);
    return b;
}

u_int Encode(xdrproc_t proc) {
    XDR x;
    xdrmem_create(&x, Buffer().data(), kBufferSize, XDR_ENCODE);
    bool ok = proc(&x, const_cast<ZqGetEntry12Out *>(&TheSample().record));
    u_int len = ok ? xdr_getpos(&x) : 0;
    xdr_destroy(&x);
    return len;
}

bool Decode(xdrproc_t proc, u_int len) {
    XDR x;
    ZqGetEntry12Out out{};
    xdrmem_create(&x, Buffer().data(), len, XDR_DECODE);
    bool ok = proc(&x, &out);
    xdr_destroy(&x);
    xdr_free(proc, reinterpret_cast<char *>(&out));
    return ok;
}

const xdrproc_t kOurs = reinterpret_cast<xdrproc_t>(xdr_ZqGetEntry12Out);
const xdrproc_t kPlain = reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetEntry12Out);

void BM_Encode(benchmark::State &state, xdrproc_t proc) {
    OpenSession();
    for (auto _ : state)
        if (Encode(proc) == 0) state.SkipWithError("encoding failed");
}

void BM_Decode(benchmark::State &state, xdrproc_t proc) {
    OpenSession();
    u_int len = Encode(proc);
    for (auto _ : state)
        if (!Decode(proc, len)) state.SkipWithError("decoding failed");
}

// Both routines in every iteration, each timed on its own; "ratio" is ours / plain.
void BM_Ratio(benchmark::State &state, bool decode) {
    using Clock = std::chrono::steady_clock;
    OpenSession();
    u_int len = Encode(kPlain);
    std::chrono::duration<double> ours{0}, plain{0};
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = decode ? Decode(kOurs, len) : Encode(kOurs) != 0;
        auto t1 = Clock::now();
        bool b = decode ? Decode(kPlain, len) : Encode(kPlain) != 0;
        auto t2 = Clock::now();
        if (!a || !b) state.SkipWithError("routine failed");
        ours += t1 - t0;
        plain += t2 - t1;
    }
    state.counters["ratio"] = plain.count() > 0 ? ours.count() / plain.count() : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Encode, ours, kOurs);
BENCHMARK_CAPTURE(BM_Encode, plain, kPlain);
BENCHMARK_CAPTURE(BM_Decode, ours, kOurs);
BENCHMARK_CAPTURE(BM_Decode, plain, kPlain);
BENCHMARK_CAPTURE(BM_Ratio, encode, false);
BENCHMARK_CAPTURE(BM_Ratio, decode, true);

BENCHMARK_MAIN();
