// Our converting XDR routines against the plain rpcgen/libtirpc routines of the same records:
// a get-entry result with 1000 field values encoded and decoded. The Ratio benchmarks run both in
// the same iteration and report ours / plain: with equal code sets (nothing to convert), and with
// differing ones (UTF-8 client, ISO-8859-2 server), where they also report ours / (plain + a bare
// ICU conversion of the same texts on converters opened once).
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rpc/rpc.h>
#include <unicode/ucnv.h>

#include <zq/zq.h>

#include "core/session.h"
#include "wire/xdr_session.h"
#include "zq_plain.h"
#include "zq_schema.h"

namespace {

constexpr int kFields = 1000;
constexpr size_t kBufferSize = 1 << 20;

constexpr int kUtf8 = 65;
constexpr int kLatin2 = 14;  // ISO-8859-2

// A session with equal client and server code sets, bound to this thread.
ZQSessionControlBlock *OpenSession() {
    static ZQControlStruct control{};
    static ZQStatusList status{0, nullptr};
    if (control.sessionId == 0) ZQInitialization(&control, &status);
    auto *block = GetSessionControlBlockPtr(&control, nullptr);
    block->wire.clientCodeSet = block->wire.serverCodeSet = kUtf8;
    return block;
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
        l.locale = l.charSet = l.timeZone = l.customDateFormat = l.customTimeFormat = l.separators =
            empty;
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

const xdrproc_t kOurs = reinterpret_cast<xdrproc_t>(xdr_ZqGetEntry12Out);
const xdrproc_t kPlain = reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetEntry12Out);

// Ours run as every call runs them (through the record runner of the wire layer), the plain
// routines as a bare client calls them.
bool_t Run(xdrproc_t proc, XDR *x, void *record) {
    if (proc == kOurs) return ZqWireRunRecord(x, proc, record);
    return proc(x, record);
}

u_int Encode(xdrproc_t proc) {
    XDR x;
    xdrmem_create(&x, Buffer().data(), kBufferSize, XDR_ENCODE);
    bool ok = Run(proc, &x, const_cast<ZqGetEntry12Out *>(&TheSample().record));
    u_int len = ok ? xdr_getpos(&x) : 0;
    xdr_destroy(&x);
    return len;
}

bool Decode(xdrproc_t proc, u_int len) {
    XDR x;
    ZqGetEntry12Out out{};
    xdrmem_create(&x, Buffer().data(), len, XDR_DECODE);
    bool ok = Run(proc, &x, &out);
    xdr_destroy(&x);
    xdr_free(proc, reinterpret_cast<char *>(&out));
    return ok;
}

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

// Seconds spent in ours, in the plain routines and in a bare client's extra step (none, or its
// own conversion), each timed on its own within every iteration.
struct Times {
    double ours = 0, plain = 0, extra = 0;
};

template <class Extra>
Times TimeBoth(benchmark::State &state, bool decode, Extra extra) {
    using Clock = std::chrono::steady_clock;
    u_int len = Encode(kPlain);
    std::chrono::duration<double> ours{0}, plain{0}, more{0};
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = decode ? Decode(kOurs, len) : Encode(kOurs) != 0;
        auto t1 = Clock::now();
        bool b = decode ? Decode(kPlain, len) : Encode(kPlain) != 0;
        auto t2 = Clock::now();
        bool c = extra();
        auto t3 = Clock::now();
        if (!a || !b || !c) state.SkipWithError("routine failed");
        ours += t1 - t0;
        plain += t2 - t1;
        more += t3 - t2;
    }
    return {ours.count(), plain.count(), more.count()};
}

// Equal code sets: "ratio" is ours / plain.
void BM_Ratio(benchmark::State &state, bool decode) {
    OpenSession();
    Times t = TimeBoth(state, decode, [] { return true; });
    state.counters["ratio"] = t.plain > 0 ? t.ours / t.plain : 0;
}

// The texts of the sample through one ICU converter pair each way, as a bare client would.
class BareIcu {
  public:
    BareIcu(const char *from, const char *to) {
        UErrorCode status = U_ZERO_ERROR;
        from_ = ucnv_open(from, &status);
        to_ = ucnv_open(to, &status);
        ok_ = !U_FAILURE(status);
    }
    ~BareIcu() {
        ucnv_close(from_);
        ucnv_close(to_);
    }
    bool ConvertAll(const std::vector<std::string> &texts) {
        char out[512];
        for (const std::string &t : texts) {
            UErrorCode status = U_ZERO_ERROR;
            char *o = out;
            const char *in = t.data();
            ucnv_convertEx(to_, from_, &o, out + sizeof out - 1, &in, t.data() + t.size(), nullptr,
                           nullptr, nullptr, nullptr, true, true, &status);
            *o = '\0';
            benchmark::DoNotOptimize(out);
            if (!ok_ || U_FAILURE(status)) return false;
        }
        return true;
    }

  private:
    UConverter *from_ = nullptr, *to_ = nullptr;
    bool ok_ = false;
};

// Differing code sets: ours converts every text, the plain routines send them as they are, and
// the bare client converts them with ICU besides.
void BM_RatioDiffering(benchmark::State &state, bool decode) {
    ZQSessionControlBlock *block = OpenSession();
    block->wire.serverCodeSet = kLatin2;
    BareIcu icu(decode ? "ISO-8859-2" : "UTF-8", decode ? "UTF-8" : "ISO-8859-2");
    Times t = TimeBoth(state, decode, [&] { return icu.ConvertAll(TheSample().texts); });
    block->wire.serverCodeSet = kUtf8;
    state.counters["ratio"] = t.plain > 0 ? t.ours / t.plain : 0;
    state.counters["ratio_plain_icu"] = t.plain + t.extra > 0 ? t.ours / (t.plain + t.extra) : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Encode, ours, kOurs);
BENCHMARK_CAPTURE(BM_Encode, plain, kPlain);
BENCHMARK_CAPTURE(BM_Decode, ours, kOurs);
BENCHMARK_CAPTURE(BM_Decode, plain, kPlain);
BENCHMARK_CAPTURE(BM_Ratio, encode, false);
BENCHMARK_CAPTURE(BM_Ratio, decode, true);
BENCHMARK_CAPTURE(BM_RatioDiffering, encode, false);
BENCHMARK_CAPTURE(BM_RatioDiffering, decode, true);

BENCHMARK_MAIN();
