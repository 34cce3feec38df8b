// The hop engine (see hop_engine.h): the stubs found by name, procedure and version in the
// generated stub index and by address in a table filled once, every step table resolved once
// into rows by procedure number and buffer numbers, and the run of one mapper call over them.
// Relies on the stubs layer's stub table, the session's mapper slots and the mapping-error path.
#include "versions/hop_engine.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <mutex>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"

#include "zq_schema.h"
#include "zq_stubs.h"

namespace zqhop {
namespace {

constexpr unsigned kVersions = ZQ_STUB_VERSION_LIMIT;
constexpr unsigned kProcedures = ZQ_STUB_PROCEDURE_LIMIT;
constexpr unsigned kSides = 2;

// The descriptors by stub address: link-time addresses cannot be ordered when the table is
// generated, so they are hashed into a table of static storage, open addressing with linear
// probes, filled once. Nothing is allocated, so the first call cannot fail here, and nothing is
// destroyed at the process's exit under a thread still calling.
constexpr unsigned kByStubBits = std::bit_width(2u * ZQ_STUB_COUNT);
constexpr size_t kByStubSize = size_t{1} << kByStubBits;  // more than twice the stubs
static_assert(kByStubBits < 32);

const ZqStubDescriptor *gByStub[kByStubSize];
std::once_flag gByStubOnce;

size_t HomeOf(ZqStubProc stub) {
    const uint64_t address = reinterpret_cast<uintptr_t>(stub);
    return static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kByStubBits));
}

void FillByStub() {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        char name[64];
        if (d.stub == nullptr || d.proc >= kProcedures || d.version >= kVersions ||
            !ProcedureName(&d, name, sizeof name))
            continue;
        for (size_t at = HomeOf(d.stub);; at = (at + 1) & (kByStubSize - 1)) {
            if (gByStub[at] != nullptr && gByStub[at]->stub == d.stub) break;  // the first stays
            if (gByStub[at] == nullptr) {
                gByStub[at] = &d;
                break;
            }
        }
    }
}

const ZqStubDescriptor *FindByStub(ZqStubProc stub) {
    std::call_once(gByStubOnce, FillByStub);
    if (stub == nullptr) return nullptr;
    for (size_t at = HomeOf(stub), probes = 0; probes < kByStubSize;
         at = (at + 1) & (kByStubSize - 1), ++probes) {
        if (gByStub[at] == nullptr) return nullptr;
        if (gByStub[at]->stub == stub) return gByStub[at];
    }
    return nullptr;
}

// The number of a procedure by its name without version, from the generated sorted names.
bool ProcedureNumber(const char *procedure, unsigned *number) {
    const ZqStubProcedure *first = kZqStubProcedures;
    const ZqStubProcedure *last = kZqStubProcedures + ZQ_STUB_PROCEDURE_COUNT;
    const ZqStubProcedure *it = std::lower_bound(
        first, last, procedure,
        [](const ZqStubProcedure &p, const char *name) { return strcmp(p.name, name) < 0; });
    if (it == last || strcmp(it->name, procedure) != 0) return false;
    *number = it->proc;
    return true;
}

ZqStubProc StubOf(unsigned proc, unsigned version) {
    const ZqStubDescriptor *d =
        proc < kProcedures && version < kVersions ? kZqStubAt[proc][version] : nullptr;
    return d ? d->stub : nullptr;
}

// A step's rows by procedure number, and the session buffer number of each row with a buffer
// (rows naming one buffer share its number), by the same procedure number; kNoBuffer where a
// procedure's row names none.
constexpr uint32_t kNoBuffer = UINT32_MAX;
struct ResolvedStep {
    const Step *step;
    const Row *rowOf[kProcedures];
    uint32_t bufferOf[kProcedures];
};

// Every step resolved, in static storage and filled once like the index above. The buffers are
// numbered argument side first, so the argument buffers are those below argumentBuffers.
struct Resolved {
    ResolvedStep steps[kSides][kVersions];
    uint32_t buffers;
    uint32_t argumentBuffers;
};
Resolved gResolved;
std::once_flag gResolvedOnce;

// The number of the buffer a row names: that of an earlier row of the step naming it, or the next.
uint32_t BufferNumber(Resolved &all, const ResolvedStep &r, size_t row) {
    const char *name = r.step->rows[row].buffer;
    for (size_t i = 0; i < row; ++i) {
        const Row &earlier = r.step->rows[i];
        unsigned proc = 0;
        if (earlier.buffer == nullptr || strcmp(earlier.buffer, name) != 0 ||
            !ProcedureNumber(earlier.procedure, &proc) || r.bufferOf[proc] == kNoBuffer)
            continue;
        return r.bufferOf[proc];
    }
    return all.buffers++;
}

void Resolve() {
    Resolved &all = gResolved;
    for (Side side : {Side::Argument, Side::Response}) {
        for (unsigned v = ZQ_MAPPED_VERSION_OLDEST; v <= ZQ_MAPPED_VERSION_NEWEST; ++v) {
            ResolvedStep &r = all.steps[static_cast<unsigned>(side)][v];
            std::fill(std::begin(r.bufferOf), std::end(r.bufferOf), kNoBuffer);
            const Step *step = StepOf(side, v);
            if (step == nullptr) continue;
            r.step = step;
            for (size_t i = 0; i < step->count; ++i) {
                const Row &row = step->rows[i];
                unsigned proc = 0;
                // A row of a procedure the stub table lacks has no stub to match.
                if (!ProcedureNumber(row.procedure, &proc)) continue;
                r.rowOf[proc] = &row;
                r.bufferOf[proc] = row.buffer ? BufferNumber(all, r, i) : kNoBuffer;
            }
        }
        if (side == Side::Argument) all.argumentBuffers = all.buffers;
    }
}

const Resolved &Steps() {
    std::call_once(gResolvedOnce, Resolve);
    return gResolved;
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
    return FindByStub(stub);
}

ZqStubProc StubAt(const char *procedure, unsigned int version) {
    unsigned proc = 0;
    return procedure && ProcedureNumber(procedure, &proc) ? StubOf(proc, version) : nullptr;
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
    if (procedure_ >= kProcedures || r.rowOf[procedure_] != &row_) return nullptr;
    const uint32_t number = r.bufferOf[procedure_];
    if (number == kNoBuffer) return nullptr;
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
    const ZqStubProc target = StubOf(d->proc, to);
    const Resolved &all = Steps();
    const Row *row = all.steps[static_cast<unsigned>(step->side)][step->version].rowOf[d->proc];
    if (row == nullptr) {
        if (target != nullptr) *stub = target;
        return record;
    }
    Call call(*step, *row, d->proc, slots, error, stub, record, target);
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
        if (b->record == parmIn && i < all.argumentBuffers) zqhop::Empty(b);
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
