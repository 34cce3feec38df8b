// The list query with field values: ZQGetListEntryWithFields of 10,000, 30,000 and 100,000
// entries of 10 fields from zqtestd (time, and the process's peak resident memory after each
// size), and the serialized-list decoder alone over lists of 1,000 to 100,000 entries (MB/s).
// Both should grow linearly with the list. The client's part of the query on the compressed
// answer of the same sizes (inflated, decoded and released) runs against a bare decode of the
// same bytes as the reference: zlib's inflate and a plain parse into the same records, each
// value its own block as the caller's records are, released by a plain loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <zlib.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "../tests/server/zqtestd_harness.h"
#include "api/entry_list_text.h"
#include "core/session.h"
#include "transport/compress.h"

namespace {

constexpr int kFields = 10;

// ru_maxrss is the high-water mark of the whole process (in kilobytes on Linux) and never falls
// again, so the figure of one size means something only while the sizes run in ascending order.
long PeakKb() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Server start, login and column set-up stay outside the timed loop; the time covers the query
// together with the release of its answer.
void BM_GetListEntryWithFields(benchmark::State &state) {
    int entries = static_cast<int>(state.range(0));
    zqtest::TestServer server;
    if (!server.Start({"--encrypt-policy", "2", "--fill",
                       "Bench," + std::to_string(entries) + "," + std::to_string(kFields)})) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    // The port reaches the library through the environment. The variable goes away right after
    // ZQInitialization, so it does not outlast the set-up of this session; the next size starts a
    // server of its own.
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
        // A short answer is a failure too, since fewer entries would pass for a faster query.
        // SkipWithError does not leave the loop body, so the frees below still run.
        if (rc >= ZQ_RETURN_ERROR || list.numItems != static_cast<unsigned>(entries))
            state.SkipWithError("the query failed");
        // Freed in every iteration, so that the peak reflects one answer and not the sum over the
        // iterations.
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
    // The header holds one number a line: entries, matches (here the same number), fields, then
    // the field ids. BareDecode reads them in this order, so the two must change together.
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
            // A value is written as type\length\text: entry 0 starts with 2\1\0 and 4\9\value 0.1.
            // The length lets a reader cut the value without searching for its end.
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
        // The fresh copy and the release below are kept out of the time, so the MB/s count the
        // decoder alone.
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

// The answer of a list as it crosses the wire: the serialized list compressed, with the length
// of the text.
struct Answer {
    std::vector<unsigned char> bytes;
    // BareDecode's caller sizes its buffer with this before inflating; uncompress has to be told
    // the room it has.
    size_t textLength = 0;
    explicit Answer(int entries) {
        std::string text = SerializedList(entries);
        textLength = text.size();
        unsigned char *packed = nullptr;
        unsigned int length = 0;
        if (ZQCompressMemToMem(6, reinterpret_cast<const unsigned char *>(text.data()),
                               static_cast<unsigned>(text.size()), &packed, &length) == 0)
            bytes.assign(packed, packed + length);
        free(packed);
    }
};

void SetEntryCounters(benchmark::State &state) {
    state.counters["entries"] = static_cast<double>(state.range(0));
    // The entries are multiplied by the iterations, divided by the CPU time and inverted, which
    // gives seconds per entry: 10,000 entries in 100 iterations taking 2 s are 500,000 a second,
    // so 2e-6 s each.
    state.counters["cpu_ns_per_entry"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClientPartOfTheQuery(benchmark::State &state) {
    Answer answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        unsigned char *text = nullptr;
        unsigned int length = 0;
        ZQEntryListFieldValueList list = {0, nullptr};
        unsigned int matches = 0;
        // Each iteration inflates into a new buffer, so the decoder may cut it in place without
        // the copy that BM_DecodeSerializedList needs. The decoder runs only when inflating
        // succeeded.
        if (ZQDecompressMemToMem(answer.bytes.data(), static_cast<unsigned>(answer.bytes.size()),
                                 &text, &length) != 0 ||
            BuildEntryListFromSerializedData(nullptr, reinterpret_cast<char *>(text), length, &list,
                                             &matches) != 0)
            state.SkipWithError("decode failed");
        // The text goes before the list, which relies on the decoded records holding no pointers
        // into it.
        free(text);
        FreeZQEntryListFieldValueList(&list, FALSE);
    }
    SetEntryCounters(state);
}
BENCHMARK(BM_ClientPartOfTheQuery)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The bare decode: one number of a line.
long Line(char **p) {
    char *end = nullptr;
    // strtol stops at the newline and the step past it leaves *p on the next line. Nothing is
    // checked: the text must have the form SerializedList writes.
    long n = strtol(*p, &end, 10);
    *p = end + 1;
    return n;
}

// Needs a text ending in a zero byte. On false the list may be partly filled, and the caller still
// passes it to BareRelease.
bool BareDecode(char *p, ZQEntryListFieldValueList *list) {
    long entries = Line(&p);
    Line(&p);  // matches
    long fields = Line(&p);
    for (long f = 0; f < fields; ++f) Line(&p);
    list->entryList = static_cast<ZQEntryListFieldValueStruct *>(
        calloc(static_cast<size_t>(entries), sizeof(ZQEntryListFieldValueStruct)));
    if (list->entryList == nullptr) return false;
    // Set only once the array exists, so a failed calloc leaves a count of 0 and BareRelease walks
    // nothing.
    list->numItems = static_cast<unsigned>(entries);
    for (long e = 0; e < entries; ++e) {
        ZQEntryListFieldValueStruct &entry = list->entryList[e];
        char *eol = strchr(p, '\n');
        entry.entryId.entryIdList = static_cast<ZQEntryIdType *>(calloc(1, sizeof(ZQEntryIdType)));
        entry.entryValues = static_cast<ZQFieldValueList *>(malloc(sizeof(ZQFieldValueList)));
        auto *values = static_cast<ZQFieldValueStruct *>(
            calloc(static_cast<size_t>(fields), sizeof(ZQFieldValueStruct)));
        if (!eol || !entry.entryId.entryIdList || !entry.entryValues || !values) return false;
        entry.entryId.numItems = 1;
        // Copies the digits without their newline and adds no terminator; what follows them in the
        // block is zero from calloc.
        memcpy(entry.entryId.entryIdList[0], p, static_cast<size_t>(eol - p));
        *entry.entryValues = {static_cast<unsigned>(fields), values};
        p = eol + 1;
        for (long f = 0; f < fields; ++f) {
            char *end = nullptr;
            // For 4\9\value 0.1 the first strtoul stops at a backslash with 4, the second starts
            // behind it and stops with 9, and value then points at the v.
            unsigned type = static_cast<unsigned>(strtoul(p, &end, 10));
            size_t length = strtoul(end + 1, &end, 10);
            char *value = end + 1;
            // Stored before the text is copied: if that malloc fails, charVal is still null from
            // calloc and the free in BareRelease does nothing.
            values[f].value.dataType = type;
            if (type == ZQ_DATA_TYPE_CHAR) {
                char *copy = static_cast<char *>(malloc(length + 1));
                if (copy == nullptr) return false;
                memcpy(copy, value, length);
                copy[length] = '\0';
                values[f].value.u.charVal = copy;
            } else {
                values[f].value.u.intVal = static_cast<ZQLong32>(strtol(value, nullptr, 10));
            }
            // Steps over the value and its newline, to the next value or the next entry's id.
            p = value + length + 1;
        }
    }
    return true;
}

void BareRelease(ZQEntryListFieldValueList *list) {
    for (unsigned e = 0; e < list->numItems; ++e) {
        ZQEntryListFieldValueStruct &entry = list->entryList[e];
        free(entry.entryId.entryIdList);
        // Entries that a failed decode never reached are all zero from calloc and have no values
        // to release.
        if (entry.entryValues == nullptr) continue;
        for (unsigned f = 0; f < entry.entryValues->numItems; ++f) {
            ZQValueStruct &v = entry.entryValues->fieldValueList[f].value;
            // Only texts own a block; for the integers u holds a number, which must not be freed.
            if (v.dataType == ZQ_DATA_TYPE_CHAR) free(v.u.charVal);
        }
        free(entry.entryValues->fieldValueList);
        free(entry.entryValues);
    }
    free(list->entryList);
}

void BM_BareDecodeOfTheSameBytes(benchmark::State &state) {
    Answer answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // uncompress takes the room in length and overwrites it with the size produced, so it is
        // set anew for each iteration.
        uLongf length = answer.textLength;
        auto *text = static_cast<unsigned char *>(malloc(length + 1));
        ZQEntryListFieldValueList list = {0, nullptr};
        // zlib gets the bytes behind the library's own header. A size other than the original
        // text's counts as a failure, and the spare byte of the malloc takes the zero that
        // BareDecode's strchr relies on.
        if (text == nullptr ||
            uncompress(text, &length, answer.bytes.data() + ZQ_ZIP_HEADER_LEN,
                       answer.bytes.size() - ZQ_ZIP_HEADER_LEN) != Z_OK ||
            length != answer.textLength)
            state.SkipWithError("inflate failed");
        else if (text[length] = '\0', !BareDecode(reinterpret_cast<char *>(text), &list))
            state.SkipWithError("decode failed");
        free(text);
        BareRelease(&list);
    }
    SetEntryCounters(state);
}
BENCHMARK(BM_BareDecodeOfTheSameBytes)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
