// The hop engine (see hop_engine.h): the stub table read once into an index by stub and by
// procedure and version, every step table resolved once into rows by procedure number and
// buffer numbers, and the run of one mapper call over them. Relies on the stubs layer's stub
// table, the session's mapper slots and the mapping-error path.
#include "versions/hop_engine.h"

#include <stdlib.h>
#include <string.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"

#include "zq_schema.h"

namespace zqhop {
namespace {

constexpr unsigned kVersions = 22;  // indexed by protocol version, 0 to 21
constexpr unsigned kProcedures = 256;
constexpr unsigned kSides = 2;

struct StubIndex {
    std::unordered_map<ZqStubProc, const ZqStubDescriptor *> byStub;
    std::unordered_map<std::string, unsigned> procedureOf;  // name without version -> number
    std::array<std::array<ZqStubProc, kVersions>, kProcedures> stubAt{};
};

const StubIndex &Stubs() {
    static const StubIndex index = [] {
        StubIndex x;
        for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
            const ZqStubDescriptor &d = kZqStubDescriptors[i];
            char name[64];
            if (d.stub == nullptr || d.proc >= kProcedures || d.version >= kVersions ||
                !ProcedureName(&d, name, sizeof name))
                continue;
            x.byStub.emplace(d.stub, &d);
            x.procedureOf.emplace(name, d.proc);
            x.stubAt[d.proc][d.version] = d.stub;
        }
        return x;
    }();
    return index;
}

// A step's rows by procedure number, and the session buffer number of each row with a buffer
// (rows naming one buffer share its number).
struct ResolvedStep {
    const Step *step = nullptr;
    std::array<const Row *, kProcedures> rowOf{};
    std::unordered_map<const Row *, uint32_t> bufferOf;
    std::unordered_map<std::string, uint32_t> bufferNamed;  // while resolving
};

struct Resolved {
    std::array<std::array<ResolvedStep, kVersions>, kSides> steps;
    uint32_t buffers = 0;
    std::vector<bool> argumentBuffer;  // by buffer number
};

uint32_t BufferNumber(Resolved &all, ResolvedStep &r, const char *name) {
    auto [it, added] = r.bufferNamed.emplace(name, all.buffers);
    if (added) {
        ++all.buffers;
        all.argumentBuffer.push_back(r.step->side == Side::Argument);
    }
    return it->second;
}

const Resolved &Steps() {
    static const Resolved resolved = [] {
        Resolved all;
        const StubIndex &stubs = Stubs();
        for (Side side : {Side::Argument, Side::Response}) {
            for (unsigned v = ZQ_MAPPED_VERSION_OLDEST; v <= ZQ_MAPPED_VERSION_NEWEST; ++v) {
                const Step *step = StepOf(side, v);
                if (step == nullptr) continue;
                ResolvedStep &r = all.steps[static_cast<unsigned>(side)][v];
                r.step = step;
                for (size_t i = 0; i < step->count; ++i) {
                    const Row &row = step->rows[i];
                    auto p = stubs.procedureOf.find(row.procedure);
                    // A row of a procedure the stub table lacks has no stub to match.
                    if (p == stubs.procedureOf.end()) continue;
                    r.rowOf[p->second] = &row;
                    if (row.buffer) r.bufferOf.emplace(&row, BufferNumber(all, r, row.buffer));
                }
            }
        }
        return all;
    }();
    return resolved;
}

ZqMapperBuffer *SlotOf(ZqMapperSlots *slots, uint32_t number) {
    if (slots->buffers == nullptr) {
        uint32_t count = Steps().buffers;
        if (count == 0) return nullptr;
        slots->buffers =
            static_cast<ZqMapperBuffer *>(ZqRecordCalloc(count, sizeof(ZqMapperBuffer)));
        slots->filled = static_cast<uint32_t *>(ZqRecordCalloc(count, sizeof(uint32_t)));
        if (slots->buffers == nullptr || slots->filled == nullptr) {
            ZqRecordFree(slots->buffers);
            ZqRecordFree(slots->filled);
            slots->buffers = nullptr;
            slots->filled = nullptr;
            return nullptr;
        }
        slots->count = count;
    }
    return number < slots->count ? &slots->buffers[number] : nullptr;
}

// Before reuse, after the call and at the session's end: an argument buffer's own storage. A
// result buffer's went on to the caller.
void Empty(ZqMapperBuffer *b) {
    if (b->record && b->release && !b->result) b->release(b->record);
    b->release = nullptr;
}

// A result chain refused half-way: the caller gets nothing of it, so what the steps built so far
// and the reply itself are released here.
void Abandon(ZqMapperSlots *slots) {
    for (uint32_t i = 0; i < slots->filledCount; ++i) {
        ZqMapperBuffer *b = &slots->buffers[slots->filled[i]];
        if (b->record && b->release) b->release(b->record);
        b->release = nullptr;
    }
    slots->filledCount = 0;
    if (slots->reply && slots->replyRoutine)
        xdr_free(slots->replyRoutine, static_cast<char *>(slots->reply));
    slots->reply = nullptr;
    slots->replyRoutine = nullptr;
}

// The buffer, emptied of its last conversion and zeroed; NULL when it cannot be had.
void *TakeBuffer(ZqMapperSlots *slots, uint32_t number, size_t size, Release release) {
    ZqMapperBuffer *b = SlotOf(slots, number);
    if (b == nullptr) return nullptr;
    Empty(b);
    if (b->record != nullptr && b->size < size) {
        ZqRecordFree(b->record);
        b->record = nullptr;
    }
    if (b->record == nullptr) {
        b->record = ZqRecordCalloc(1, size);
        if (b->record == nullptr) return nullptr;
        b->size = size;
    }
    memset(b->record, 0, b->size);
    b->release = release;
    b->result = FALSE;
    return b->record;
}

}  // namespace

bool ProcedureName(const ZqStubDescriptor *d, char *out, size_t size) {
    const char *cut = d && d->name ? strrchr(d->name, '_') : nullptr;
    if (cut == nullptr || static_cast<size_t>(cut - d->name) >= size) return false;
    memcpy(out, d->name, static_cast<size_t>(cut - d->name));
    out[cut - d->name] = '\0';
    return true;
}

const ZqStubDescriptor *DescriptorOf(ZqStubProc stub) {
    const StubIndex &stubs = Stubs();
    auto it = stubs.byStub.find(stub);
    return it == stubs.byStub.end() ? nullptr : it->second;
}

ZqStubProc StubAt(const char *procedure, unsigned int version) {
    const StubIndex &stubs = Stubs();
    auto it = stubs.procedureOf.find(procedure);
    if (it == stubs.procedureOf.end() || version >= kVersions) return nullptr;
    return stubs.stubAt[it->second][version];
}

void *Call::Swap(void *record) {
    return SwapTo(target_, record);
}

void *Call::SwapTo(ZqStubProc stub, void *record) {
    *stub_ = stub;
    return record;
}

void *Call::Fail(int message) {
    *error_ = message;
    *stub_ = dummystatusonly_5;
    if (step_.side == Side::Response) Abandon(slots_);
    return error_;
}

void *Call::Buffer(size_t size, Release release) {
    const Resolved &all = Steps();
    const ResolvedStep &r = all.steps[static_cast<unsigned>(step_.side)][step_.version];
    auto it = r.bufferOf.find(&row_);
    if (it == r.bufferOf.end()) return nullptr;
    const uint32_t number = it->second;
    void *buffer = TakeBuffer(slots_, number, size, release);
    if (buffer && step_.side == Side::Response) {
        slots_->buffers[number].result = TRUE;
        bool listed = false;
        for (uint32_t i = 0; i < slots_->filledCount; ++i)
            listed = listed || slots_->filled[i] == number;
        if (!listed && slots_->filledCount < slots_->count)
            slots_->filled[slots_->filledCount++] = number;
    }
    return buffer;
}

void *Call::Convert() {
    if (row_.buffer == nullptr || row_.convert == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
    void *buffer = Buffer(row_.size, row_.release);
    if (buffer == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
    int rc = row_.convert(record_, buffer);
    if (rc != 0) return Fail(rc);
    if (row_.sourceRelease) row_.sourceRelease(record_);
    return Swap(buffer);
}

void *Run(const Step *step, ZqStubProc *stub, void *record) {
    ZqMapperSlots *slots = ZqMapperThreadSlots();
    int *error = ZqMapperThreadError();
    if (slots == nullptr || error == nullptr || step == nullptr) return nullptr;
    const ZqStubDescriptor *d = DescriptorOf(*stub);
    // The argument chain starts a dispatch; the first result step after it sees the reply.
    if (step->side == Side::Argument) {
        slots->filledCount = 0;
        slots->reply = nullptr;
        slots->replyRoutine = nullptr;
    } else if (slots->reply == nullptr && slots->filledCount == 0 && d != nullptr) {
        slots->reply = record;
        slots->replyRoutine = d->xres;
    }
    const unsigned from = step->side == Side::Argument ? step->version + 1 : step->version;
    const unsigned to = step->side == Side::Argument ? step->version : step->version + 1;
    if (d == nullptr || d->version != from || d->proc >= kProcedures) return record;
    const ZqStubProc target = Stubs().stubAt[d->proc][to];
    const Resolved &all = Steps();
    const Row *row = all.steps[static_cast<unsigned>(step->side)][step->version].rowOf[d->proc];
    if (row == nullptr) {
        if (target != nullptr) *stub = target;
        return record;
    }
    Call call(*step, *row, slots, error, stub, record, target);
    switch (row->action) {
        case Do::Through:
            return record;
        case Do::Refuse:
            return call.Fail(row->message);
        case Do::Check:
            if (int rc = row->check(record)) return call.Fail(rc);
            if (row->convert == nullptr) return target ? call.Swap(record) : record;
            return call.Convert();
        case Do::Convert:
            return call.Convert();
        case Do::Custom:
            return row->custom(call);
        case Do::Pass:
            break;
    }
    return target ? call.Swap(record) : record;
}

}  // namespace zqhop

namespace {

// The procedures whose argument records begin with something other than the control record.
const char *const kArgumentsWithoutControl[] = {"zqcreateuser",
                                                "zqdeleteuser",
                                                "zqcreategroup",
                                                "zqdeletegroup",
                                                "zqencryptrpc",
                                                "zqicheckstringforkeyword",
                                                "zqiconvertkeywordtovalue",
                                                "zqiflushsql",
                                                "zqiwfcreateentry",
                                                "zqiwfdeleteentry",
                                                "zqiwffilterapi",
                                                "zqiwfgetentry",
                                                "zqiwfgetlistentrywithfields",
                                                "zqiwfsetcurrentry",
                                                "zqiwfsetentry"};
// Their results, and the one result of a control-headed argument that has none.
const char *const kResultsWithoutControl[] = {"zqiloadzqqualifierstruct"};

int FormAtVersion(unsigned int version) {
    return version >= ZQ_VERSION_CONTROL_12   ? ZQ_CONTROL_FORM_12
           : version == ZQ_VERSION_CONTROL_11 ? ZQ_CONTROL_FORM_11
                                              : ZQ_CONTROL_FORM_6;
}

}  // namespace

extern "C" {

int ZqProcedureControlForm(const char *procedure, unsigned int version, ZqRecordSide side) {
    for (const char *without : kArgumentsWithoutControl)
        if (strcmp(procedure, without) == 0) return ZQ_CONTROL_FORM_NONE;
    if (side == ZQ_RESULT_RECORD)
        for (const char *without : kResultsWithoutControl)
            if (strcmp(procedure, without) == 0) return ZQ_CONTROL_FORM_NONE;
    return FormAtVersion(version);
}

int ZqControlForm(ZqStubProc stub, unsigned int serverVersion, ZqRecordSide side) {
    const ZqStubDescriptor *d = zqhop::DescriptorOf(stub);
    char name[64];
    if (d == nullptr || !zqhop::ProcedureName(d, name, sizeof name))
        return FormAtVersion(serverVersion);
    return ZqProcedureControlForm(name, d->version, side);
}

void ZqMapperCleanParmIn(ZqStubProc, void *parmIn) {
    ZqMapperSlots *slots = ZqMapperThreadSlots();
    if (slots == nullptr || slots->buffers == nullptr || parmIn == nullptr) return;
    const zqhop::Resolved &all = zqhop::Steps();
    for (uint32_t i = 0; i < slots->count && i < all.buffers; ++i) {
        ZqMapperBuffer *b = &slots->buffers[i];
        if (b->record == parmIn && all.argumentBuffer[i]) zqhop::Empty(b);
    }
}

void ZqMapperReleaseSlots(ZqMapperSlots *slots) {
    if (slots == nullptr) return;
    for (uint32_t i = 0; slots->buffers && i < slots->count; ++i) {
        zqhop::Empty(&slots->buffers[i]);
        ZqRecordFree(slots->buffers[i].record);
    }
    ZqRecordFree(slots->buffers);
    ZqRecordFree(slots->filled);
    slots->buffers = nullptr;
    slots->filled = nullptr;
    slots->count = 0;
    slots->filledCount = 0;
    slots->reply = nullptr;
    slots->replyRoutine = nullptr;
    if (slots->refusedResult) {
        FreeZQStatusList(reinterpret_cast<ZQStatusList *>(
                             &static_cast<ZqStatusOnly12Out *>(slots->refusedResult)->status),
                         FALSE);
        free(slots->refusedResult);
        slots->refusedResult = nullptr;
    }
}

}  // extern "C"
