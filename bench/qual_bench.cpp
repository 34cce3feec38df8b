// The qualification parser on texts of 1,000 to 10,000 terms ('A' = n AND 'B' < n * 2 OR ...):
// the time per term, which stays flat when the cost grows linearly with the text.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/zq.h>

#include "query/query.h"

namespace {

// Cycles through the five forms, puts every seventh term in brackets and joins with OR before each
// third. It starts: ('A' = 0) AND 'B' < 1 * 2 + 1 AND 'Status' = "Fixed" OR 'Price.VALUE' >= 3.5.
std::string Text(int terms) {
    static const char *const kTerms[] = {"'A' = %d", "'B' < %d * 2 + 1", "'Status' = \"Fixed\"",
                                         "'Price.VALUE' >= %d.5", "NOT 'A' LIKE \"%%x%d%%\""};
    std::string text;
    char term[64];
    for (int i = 0; i < terms; ++i) {
        // The Status form has no %d; printf functions ignore a surplus argument.
        snprintf(term, sizeof term, kTerms[i % 5], i);
        if (i) text += i % 3 ? " AND " : " OR ";
        text += (i % 7 == 0) ? std::string("(") + term + ")" : term;
    }
    return text;
}

// The labels must cover the names used in kTerms. The tables are static because the returned list
// points into them; a further call writes the same values again.
UIFieldStructList *Fields() {
    static UIFieldStruct fields[4];
    static MultiDefaultNode items[2] = {{&items[1], const_cast<char *>("New"), 0},
                                        {nullptr, const_cast<char *>("Fixed"), 3}};
    static UIFieldStructList list = {4, fields};
    const struct {
        ZQInternalId id;
        unsigned type;
        const char *label;
    } specs[] = {{100, ZQ_DATA_TYPE_CHAR, "A"},
                 {101, ZQ_DATA_TYPE_INTEGER, "B"},
                 {7, ZQ_DATA_TYPE_ENUM, "Status"},
                 {8, ZQ_DATA_TYPE_CURRENCY, "Price"}};
    for (int i = 0; i < 4; ++i) {
        fields[i].id = specs[i].id;
        fields[i].dataType = specs[i].type;
        strcpy(fields[i].curVUILabel, specs[i].label);
    }
    fields[2].multiDefaults = items;
    return &list;
}

void BM_ParseQualification(benchmark::State &state) {
    const int terms = static_cast<int>(state.range(0));
    const std::string text = Text(terms);
    SchemaInfoRec info{};
    info.fieldList = Fields();
    // The parser takes the text as const, so one string serves all iterations; the time includes
    // releasing the qualifier.
    for (auto _ : state) {
        ZQQualifierStruct q;
        int pos = 0, window = 0;
        if (ZQLoadConstructedQueryQualifier(nullptr, &info, text.c_str(), &q, &pos, &window) != 0)
            state.SkipWithError("the text did not parse");
        FreeZQQualifierStruct(&q, FALSE);
    }
    state.counters["terms"] = terms;
    // kIsRate divides by the time but does not count iterations, so they are multiplied in here.
    // Inverted, it is seconds per term: 1,000 terms in 500 iterations taking 0.5 s give 1e-6.
    state.counters["per_term"] =
        benchmark::Counter(static_cast<double>(terms) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseQualification)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
