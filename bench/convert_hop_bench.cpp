// Converters stepping large records one protocol hop down and up again: the field limits of a
// form of 10,000 fields (12 <-> 10, each limit its own copy), an entry list of 10,000 entries
// (8 <-> 4: going up the entries are shared, going down each description is bounded into a
// copy) and an action list of 10,000 active-link actions (8 <-> 10, shared but for the array).
// Reports the time per element and the record allocations per hop, which show what is shared
// and what is copied.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/record_alloc.h"
#include "versions/converters.h"
#include "zq_plain.h"

namespace {

template <class T>
void FreeRecord(bool_t (*routine)(XDR *, T *), T *record) {
    xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char *>(record));
    memset(record, 0, sizeof *record);
}

ZqFieldLimitList12 FormLimits(u_int fields) {
    ZqFieldLimitList12 list = {fields, static_cast<ZqFieldLimitStruct12 *>(
                                           calloc(fields, sizeof(ZqFieldLimitStruct12)))};
    for (u_int i = 0; i < fields; ++i) {
        ZqFieldLimitStruct12 &l = list.ZqFieldLimitList12_val[i];
        switch (i % 3) {
        case 0:
            l.dataType = 4;
            l.ZqFieldLimitStruct12_u.charLimits.maxLength = 255;
            strcpy(l.ZqFieldLimitStruct12_u.charLimits.charMenu, "Menu");
            l.ZqFieldLimitStruct12_u.charLimits.pattern = strdup("[A-Z][a-z]*");
            break;
        case 1:
            l.dataType = 2;
            l.ZqFieldLimitStruct12_u.intLimits = {0, 1000};
            break;
        default:
            l.dataType = 11;
            l.ZqFieldLimitStruct12_u.attachLimits = {1 << 20, 1, 0};
            break;
        }
    }
    return list;
}

void SetCounters(benchmark::State &state, int64_t allocations, u_int elements) {
    state.counters["allocs_per_hop"] = static_cast<double>(allocations);
    state.counters["allocs_per_element"] = static_cast<double>(allocations) / elements;
    state.SetItemsProcessed(state.iterations() * elements * 2);
}

void BM_FormFieldLimitsDownAndUp(benchmark::State &state) {
    const u_int fields = static_cast<u_int>(state.range(0));
    ZqFieldLimitList12 form = FormLimits(fields);
    int64_t allocations = 0;
    for (auto _ : state) {
        ZqFieldLimitList10 older;
        ZqFieldLimitList12 back;
        int64_t before = ZqRecordLiveBlocks();
        if (V12ToV10ZqFieldLimitList(&form, &older) != 0) state.SkipWithError("down failed");
        if (V10ToV12ZqFieldLimitList(&older, &back) != 0) state.SkipWithError("up failed");
        allocations = (ZqRecordLiveBlocks() - before) / 2;
        benchmark::DoNotOptimize(back.ZqFieldLimitList12_val);
        FreeRecord(zqplain_xdr_ZqFieldLimitList10, &older);
        FreeRecord(zqplain_xdr_ZqFieldLimitList12, &back);
    }
    SetCounters(state, allocations, fields);
    FreeRecord(zqplain_xdr_ZqFieldLimitList12, &form);
}
BENCHMARK(BM_FormFieldLimitsDownAndUp)->Arg(1000)->Arg(10000);

void BM_EntryListDownAndUp(benchmark::State &state) {
    const u_int entries = static_cast<u_int>(state.range(0));
    std::vector<ZqEntryIdType> ids(entries);
    std::vector<std::string> descs(entries);
    std::vector<ZqEntryListStruct8> items(entries);
    for (u_int i = 0; i < entries; ++i) {
        snprintf(ids[i], sizeof ids[i], "%015u", i);
        descs[i] = "Entry number " + std::to_string(i) + " with a short description";
        items[i] = {{1, &ids[i]}, descs[i].data()};
    }
    ZqEntryListList8 list = {entries, items.data()};
    int64_t allocations = 0;
    for (auto _ : state) {
        ZqEntryListList4 older;
        ZqEntryListList8 back;
        int64_t before = ZqRecordLiveBlocks();
        if (V8ToV4EntryListList(&list, &older) != 0) state.SkipWithError("down failed");
        if (V4ToV8EntryListList(&older, &back) != 0) state.SkipWithError("up failed");
        allocations = (ZqRecordLiveBlocks() - before) / 2;
        benchmark::DoNotOptimize(back.ZqEntryListList8_val);
        // The old list's descriptions are its own; the ids and the new list share.
        for (u_int i = 0; i < entries; ++i) ZqRecordFree(older.ZqEntryListList4_val[i].shortDesc);
        ZqRecordFree(older.ZqEntryListList4_val);
        ZqRecordFree(back.ZqEntryListList8_val);
    }
    SetCounters(state, allocations, entries);
}
BENCHMARK(BM_EntryListDownAndUp)->Arg(1000)->Arg(10000);

void BM_ActionListUpAndDown(benchmark::State &state) {
    const u_int actions = static_cast<u_int>(state.range(0));
    std::vector<ZqActiveLinkActionStruct8> items(actions);
    std::string process = "echo $1";
    for (u_int i = 0; i < actions; ++i) {
        memset(&items[i], 0, sizeof items[i]);
        items[i].action = 3;
        items[i].ZqActiveLinkActionStruct8_u.process = process.data();
    }
    ZqActiveLinkActionList8 list = {actions, items.data()};
    int64_t allocations = 0;
    for (auto _ : state) {
        ZqActiveLinkActionList10 newer;
        ZqActiveLinkActionList8 back;
        int64_t before = ZqRecordLiveBlocks();
        if (V8ToV10ActiveLinkActionList(&list, &newer) != 0) state.SkipWithError("up failed");
        if (V10ToV8ActiveLinkActionList(&newer, &back) != 0) state.SkipWithError("down failed");
        allocations = (ZqRecordLiveBlocks() - before) / 2;
        benchmark::DoNotOptimize(back.ZqActiveLinkActionList8_val);
        ZqRecordFree(newer.ZqActiveLinkActionList10_val);
        ZqRecordFree(back.ZqActiveLinkActionList8_val);
    }
    SetCounters(state, allocations, actions);
}
BENCHMARK(BM_ActionListUpAndDown)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
