// The measure of one level's stack in the record routines: chains of two lengths of each kind of
// tree encoded into a stream that writes nothing and notes the lowest frame address any of its
// operations runs at; the difference of the two, divided by the levels between them, is the cost
// of a level whatever lies above the first.
#include "wire/nesting_cost.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <vector>

#include "base/stack_room.h"
#include "zq_schema.h"

namespace {

struct Deepest {
    uintptr_t frame = UINTPTR_MAX;
    u_int pos = 0;
};

__attribute__((noinline)) void Note(XDR *xdrs, u_int bytes) {
    auto *d = static_cast<Deepest *>(xdrs->x_private);
    d->frame = std::min(d->frame, ZQ_FRAME_ADDRESS());
    d->pos += bytes;
}

bool_t PutLong(XDR *xdrs, const long *) {
    Note(xdrs, 4);
    return TRUE;
}
bool_t PutBytes(XDR *xdrs, const char *, u_int n) {
    Note(xdrs, n);
    return TRUE;
}
bool_t NoGetLong(XDR *, long *) {
    return FALSE;
}
bool_t NoGetBytes(XDR *, char *, u_int) {
    return FALSE;
}
u_int GetPos(XDR *xdrs) {
    return static_cast<Deepest *>(xdrs->x_private)->pos;
}
bool_t NoSetPos(XDR *, u_int) {
    return FALSE;
}
int32_t *NoInline(XDR *, u_int) {
    return nullptr;
}
void Destroy(XDR *) {}
bool_t NoControl(XDR *, int, void *) {
    return FALSE;
}

using XdrOps = std::remove_cv_t<std::remove_pointer_t<decltype(XDR::x_ops)>>;
XdrOps NotingOps() {
    XdrOps ops{};
    ops.x_getlong = NoGetLong;
    ops.x_putlong = PutLong;
    ops.x_getbytes = NoGetBytes;
    ops.x_putbytes = PutBytes;
    ops.x_getpostn = GetPos;
    ops.x_setpostn = NoSetPos;
    ops.x_inline = NoInline;
    ops.x_destroy = Destroy;
    ops.x_control = NoControl;
    return ops;
}
const XdrOps kNoting = NotingOps();

// The lowest frame the encoding of record reached; 0 when it failed.
template <class T>
uintptr_t DeepestFrame(bool_t (*proc)(XDR *, T *), T *record) {
    Deepest deepest;
    XDR xdrs = {};
    xdrs.x_op = XDR_ENCODE;
    xdrs.x_ops = &kNoting;
    xdrs.x_private = &deepest;
    return proc(&xdrs, record) ? deepest.frame : 0;
}

constexpr int kShortChain = 16;
constexpr int kLongChain = 80;

// A chain of levels nodes, each holding the next (link), the last one empty (end).
template <class T, class Link, class End>
std::vector<T> Chain(int levels, Link link, End end) {
    std::vector<T> nodes(static_cast<size_t>(levels));
    memset(static_cast<void *>(nodes.data()), 0, nodes.size() * sizeof(T));
    for (int i = 0; i + 1 < levels; ++i) link(nodes[i], &nodes[i + 1]);
    end(nodes.back());
    return nodes;
}

// The cost of one level of the chains link and end build, encoded by proc.
template <class T, class Link, class End>
size_t LevelBytes(bool_t (*proc)(XDR *, T *), Link link, End end) {
    std::vector<T> shortChain = Chain<T>(kShortChain, link, end);
    std::vector<T> longChain = Chain<T>(kLongChain, link, end);
    uintptr_t high = DeepestFrame(proc, shortChain.data());
    uintptr_t low = DeepestFrame(proc, longChain.data());
    if (high == 0 || low == 0 || low >= high) return 0;
    return (high - low + (kLongChain - kShortChain) - 1) / (kLongChain - kShortChain);
}

size_t Measure() {
    size_t qualifier = LevelBytes<ZqQualifierStruct8>(
        xdr_ZqQualifierStruct8,
        [](ZqQualifierStruct8 &q, ZqQualifierStruct8 *next) {
            q.operation = 1;
            q.ZqQualifierStruct8_u.andQual.operandLeft = next;
        },
        [](ZqQualifierStruct8 &q) { q.operation = 0; });
    size_t arith = LevelBytes<ZqArithOpStruct8>(
        xdr_ZqArithOpStruct8,
        [](ZqArithOpStruct8 &a, ZqArithOpStruct8 *next) {
            a.operation = 1;
            a.operandLeft.tag = 3;
            a.operandLeft.ZqFieldValueOrArithStruct8_u.arithOp = next;
            a.operandRight.tag = 1;
        },
        [](ZqArithOpStruct8 &a) {
            a.operation = 1;
            a.operandLeft.tag = 1;
            a.operandRight.tag = 1;
        });
    size_t multi = LevelBytes<ZqMultiSchemaQualifierStruct>(
        xdr_ZqMultiSchemaQualifierStruct,
        [](ZqMultiSchemaQualifierStruct &q, ZqMultiSchemaQualifierStruct *next) {
            q.operation = 1;
            q.ZqMultiSchemaQualifierStruct_u.andQual.operandLeft = next;
        },
        [](ZqMultiSchemaQualifierStruct &q) { q.operation = 0; });
    if (qualifier == 0 || arith == 0 || multi == 0) return 0;
    return std::max({qualifier, arith, multi});
}

// Until a measure has succeeded (it needs a few kilobytes of stack), a cost no routine exceeds
// in any build stands in.
constexpr size_t kUnmeasuredLevelBytes = 4096;
std::atomic<size_t> gLevelBytes{0};

}  // namespace

extern "C" size_t ZqWireLevelStackBytes(void) {
    size_t cost = gLevelBytes.load(std::memory_order_relaxed);
    if (cost != 0) return cost;
    cost = Measure();
    if (cost == 0) return kUnmeasuredLevelBytes;
    gLevelBytes.store(cost, std::memory_order_relaxed);
    return cost;
}
