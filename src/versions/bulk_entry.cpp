// Bulk-entry list converters: each element is a tagged union whose arm is the complete argument
// (or result) record of one entry call, converted by that call's per-call converter. Ownership is
// written down in converters.h.
#include <stddef.h>
#include <string.h>

#include "base/record_alloc.h"
#include "versions/converters.h"
#include "zq_generated_converters.h"

namespace {

// One arm of an element union: the converter of its operation and the release of what that
// converter allocated. An arm without a converter keeps only the tag.
struct Arm {
    int (*convert)(const void *src, void *dst);
    void (*release)(void *dst);
};

template <class F>
struct Signature;
template <class S, class D>
struct Signature<int (*)(S *, D *)> {
    using Src = S;
    using Dst = D;
};

template <auto F>
int CallConvert(const void *src, void *dst) {
    using Sig = Signature<decltype(F)>;
    // The generated converters only read their source; their parameter is not const.
    return F(const_cast<typename Sig::Src *>(static_cast<const typename Sig::Src *>(src)),
             static_cast<typename Sig::Dst *>(dst));
}

template <auto R, class D>
void CallRelease(void *dst) {
    R(static_cast<D *>(dst));
}

template <auto F, auto R>
constexpr Arm ArmOf() {
    return {&CallConvert<F>, &CallRelease<R, typename Signature<decltype(F)>::Dst>};
}

// The arms versions 12 and 18 hold alike: copied whole, shared with the source.
template <class T>
int CopyWhole(const void *src, void *dst) {
    memcpy(dst, src, sizeof(T));
    return 0;
}

void Nothing(void *) {}

template <class T>
constexpr Arm Whole() {
    return {&CopyWhole<T>, &Nothing};
}

#define ZQ_ARM(F) ArmOf<&F, &ZqGenRelease##F>()

// A list form pair: element sizes, where the arm sits in each element, the arms by operation.
struct ListPair {
    size_t srcSize, dstSize;
    size_t srcArm, dstArm;
    Arm arms[8];  // by operation; 0 has no arm
};

// Every list is a count followed by its element array.
struct AnyList {
    u_int len;
    void *val;
};

// The element unions start with their operation.
u_int Operation(const unsigned char *element) {
    u_int op;
    memcpy(&op, element, sizeof op);
    return op;
}

const Arm *ArmFor(const ListPair &pair, u_int op) {
    return op < 8 && pair.arms[op].convert != nullptr ? &pair.arms[op] : nullptr;
}

void ReleaseList(const ListPair &pair, AnyList *dst) {
    unsigned char *elements = static_cast<unsigned char *>(dst->val);
    for (u_int i = 0; elements != nullptr && i < dst->len; ++i) {
        unsigned char *e = elements + i * pair.dstSize;
        if (const Arm *arm = ArmFor(pair, Operation(e))) arm->release(e + pair.dstArm);
    }
    ZqRecordFree(dst->val);
    dst->val = nullptr;
    dst->len = 0;
}

int ConvertList(const ListPair &pair, const AnyList *src, AnyList *dst) {
    dst->len = 0;
    dst->val = nullptr;
    if (src == nullptr || src->len == 0) return 0;
    void *array = ZqRecordCalloc(src->len, pair.dstSize);
    if (array == nullptr) return ZQ_CONV_NO_MEMORY;
    dst->len = src->len;
    dst->val = array;
    const unsigned char *in = static_cast<const unsigned char *>(src->val);
    unsigned char *out = static_cast<unsigned char *>(array);
    for (u_int i = 0; i < src->len; ++i) {
        const unsigned char *s = in + i * pair.srcSize;
        unsigned char *d = out + i * pair.dstSize;
        u_int op = Operation(s);
        memcpy(d, &op, sizeof op);
        const Arm *arm = ArmFor(pair, op);
        if (arm == nullptr) continue;
        int rc = arm->convert(s + pair.srcArm, d + pair.dstArm);
        if (rc != 0) {
            // The failed element may hold part of its own allocations; release it with the rest.
            dst->len = i + 1;
            ReleaseList(pair, dst);
            return rc;
        }
    }
    return 0;
}

template <class L>
AnyList *AsAny(L *list) {
    static_assert(sizeof(L) == sizeof(AnyList), "a list is a count and an array");
    return reinterpret_cast<AnyList *>(list);
}

template <class L>
const AnyList *AsAny(const L *list) {
    return AsAny(const_cast<L *>(list));
}

#define ZQ_LIST_PAIR(S, D) sizeof(S), sizeof(D), offsetof(S, S##_u), offsetof(D, D##_u)

const ListPair k18To12 = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct18, ZqBulkEntryArgStruct12),
                          {{},
                           Whole<ZqCreateEntry12In>(),
                           Whole<ZqSetEntry12In>(),
                           Whole<ZqDeleteEntry12In>(),
                           ZQ_ARM(V18ToV12ZqMergeEntryIn),
                           Whole<ZqXmlCreateEntry12In>(),
                           Whole<ZqXmlSetEntry12In>(),
                           Whole<ZqXmlDeleteEntry12In>()}};
const ListPair k12To18 = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct12, ZqBulkEntryArgStruct18),
                          {{},
                           Whole<ZqCreateEntry12In>(),
                           Whole<ZqSetEntry12In>(),
                           Whole<ZqDeleteEntry12In>(),
                           ZQ_ARM(V12ToV18ZqMergeEntryIn),
                           Whole<ZqXmlCreateEntry12In>(),
                           Whole<ZqXmlSetEntry12In>(),
                           Whole<ZqXmlDeleteEntry12In>()}};
const ListPair k12To11In = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct12, ZqBulkEntryArgStruct11),
                            {{},
                             ZQ_ARM(V12ToV11ZqCreateEntryIn),
                             ZQ_ARM(V12ToV11ZqSetEntryIn),
                             ZQ_ARM(V12ToV11ZqDeleteEntryIn),
                             ZQ_ARM(V12ToV11ZqMergeEntryIn),
                             ZQ_ARM(V12ToV11ZqXmlCreateEntryIn),
                             ZQ_ARM(V12ToV11ZqXmlSetEntryIn),
                             ZQ_ARM(V12ToV11ZqXmlDeleteEntryIn)}};
const ListPair k11To12In = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct11, ZqBulkEntryArgStruct12),
                            {{},
                             ZQ_ARM(V11ToV12ZqCreateEntryIn),
                             ZQ_ARM(V11ToV12ZqSetEntryIn),
                             ZQ_ARM(V11ToV12ZqDeleteEntryIn),
                             ZQ_ARM(V11ToV12ZqMergeEntryIn),
                             ZQ_ARM(V11ToV12ZqXmlCreateEntryIn),
                             ZQ_ARM(V11ToV12ZqXmlSetEntryIn),
                             ZQ_ARM(V11ToV12ZqXmlDeleteEntryIn)}};
const ListPair k11To10In = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct11, ZqBulkEntryArgStruct),
                            {{},
                             ZQ_ARM(V11ToV8ZqCreateEntryIn),
                             ZQ_ARM(V11ToV8ZqSetEntryIn),
                             ZQ_ARM(V11ToV8ZqDeleteEntryIn),
                             ZQ_ARM(V11ToV8ZqMergeEntryIn),
                             ZQ_ARM(V11ToV0ZqXmlCreateEntryIn),
                             ZQ_ARM(V11ToV0ZqXmlSetEntryIn),
                             ZQ_ARM(V11ToV0ZqXmlDeleteEntryIn)}};
const ListPair k10To11In = {ZQ_LIST_PAIR(ZqBulkEntryArgStruct, ZqBulkEntryArgStruct11),
                            {{},
                             ZQ_ARM(V8ToV11ZqCreateEntryIn),
                             ZQ_ARM(V8ToV11ZqSetEntryIn),
                             ZQ_ARM(V8ToV11ZqDeleteEntryIn),
                             ZQ_ARM(V8ToV11ZqMergeEntryIn),
                             ZQ_ARM(V0ToV11ZqXmlCreateEntryIn),
                             ZQ_ARM(V0ToV11ZqXmlSetEntryIn),
                             ZQ_ARM(V0ToV11ZqXmlDeleteEntryIn)}};
// Results: a merge is answered like a create, a set and a delete with the status only.
const ListPair k11To12Out = {ZQ_LIST_PAIR(ZqBulkEntryReturn11, ZqBulkEntryReturn12),
                             {{},
                              ZQ_ARM(V11ToV12ZqCreateEntryOut),
                              ZQ_ARM(V11ToV12ZqStatusOnlyOut),
                              ZQ_ARM(V11ToV12ZqStatusOnlyOut),
                              ZQ_ARM(V11ToV12ZqCreateEntryOut),
                              ZQ_ARM(V11ToV12ZqXmlCreateEntryOut),
                              ZQ_ARM(V11ToV12ZqXmlSetEntryOut),
                              ZQ_ARM(V11ToV12ZqXmlDeleteEntryOut)}};
const ListPair k12To11Out = {ZQ_LIST_PAIR(ZqBulkEntryReturn12, ZqBulkEntryReturn11),
                             {{},
                              ZQ_ARM(V12ToV11ZqCreateEntryOut),
                              ZQ_ARM(V12ToV11ZqStatusOnlyOut),
                              ZQ_ARM(V12ToV11ZqStatusOnlyOut),
                              ZQ_ARM(V12ToV11ZqCreateEntryOut),
                              ZQ_ARM(V12ToV11ZqXmlCreateEntryOut),
                              ZQ_ARM(V12ToV11ZqXmlSetEntryOut),
                              ZQ_ARM(V12ToV11ZqXmlDeleteEntryOut)}};
const ListPair k10To11Out = {ZQ_LIST_PAIR(ZqBulkEntryReturn, ZqBulkEntryReturn11),
                             {{},
                              ZQ_ARM(V6ToV11ZqCreateEntryOut),
                              ZQ_ARM(V6ToV11ZqStatusOnlyOut),
                              ZQ_ARM(V6ToV11ZqStatusOnlyOut),
                              ZQ_ARM(V6ToV11ZqCreateEntryOut),
                              ZQ_ARM(V0ToV11ZqXmlCreateEntryOut),
                              ZQ_ARM(V0ToV11ZqXmlSetEntryOut),
                              ZQ_ARM(V0ToV11ZqXmlDeleteEntryOut)}};
const ListPair k11To10Out = {ZQ_LIST_PAIR(ZqBulkEntryReturn11, ZqBulkEntryReturn),
                             {{},
                              ZQ_ARM(V11ToV6ZqCreateEntryOut),
                              ZQ_ARM(V11ToV6ZqStatusOnlyOut),
                              ZQ_ARM(V11ToV6ZqStatusOnlyOut),
                              ZQ_ARM(V11ToV6ZqCreateEntryOut),
                              ZQ_ARM(V11ToV0ZqXmlCreateEntryOut),
                              ZQ_ARM(V11ToV0ZqXmlSetEntryOut),
                              ZQ_ARM(V11ToV0ZqXmlDeleteEntryOut)}};

// The older call records hold their lists inline; the named list forms share their layout.
template <class Inline, class Named>
constexpr bool SameList() {
    return sizeof(Inline) == sizeof(Named) && alignof(Inline) == alignof(Named);
}
static_assert(SameList<decltype(ZqBulkEntryIn::args), ZqBulkEntryArgList>());
static_assert(SameList<decltype(ZqBulkEntry11In::args), ZqBulkEntryArgList11>());
static_assert(SameList<decltype(ZqBulkEntryOut::results), ZqBulkEntryReturnList>());
static_assert(SameList<decltype(ZqBulkEntry11Out::results), ZqBulkEntryReturnList11>());

}  // namespace

#define ZQ_BULK_LIST(name, pair, Src, Dst)                \
    extern "C" int name(const Src *src, Dst *dst) {       \
        return ConvertList(pair, AsAny(src), AsAny(dst)); \
    }                                                     \
    extern "C" void Release##name(Dst *dst) {             \
        ReleaseList(pair, AsAny(dst));                    \
    }

ZQ_BULK_LIST(V18ToV12ZqBulkEntryArgList, k18To12, ZqBulkEntryArgList18, ZqBulkEntryArgList12)
ZQ_BULK_LIST(V12ToV18ZqBulkEntryArgList, k12To18, ZqBulkEntryArgList12, ZqBulkEntryArgList18)
ZQ_BULK_LIST(V12ToV11ZqBulkEntryArgStruct, k12To11In, ZqBulkEntryArgList12, ZqBulkEntryArgList11)
ZQ_BULK_LIST(V11ToV12ZqBulkEntryArgStruct, k11To12In, ZqBulkEntryArgList11, ZqBulkEntryArgList12)
ZQ_BULK_LIST(V11ToZqBulkEntryArgStruct, k11To10In, ZqBulkEntryArgList11, ZqBulkEntryArgList)
ZQ_BULK_LIST(VTo11ZqBulkEntryArgStruct, k10To11In, ZqBulkEntryArgList, ZqBulkEntryArgList11)
ZQ_BULK_LIST(V11ToV12ZqBulkEntryReturn, k11To12Out, ZqBulkEntryReturnList11,
             ZqBulkEntryReturnList12)
ZQ_BULK_LIST(V12ToV11ZqBulkEntryReturn, k12To11Out, ZqBulkEntryReturnList12,
             ZqBulkEntryReturnList11)
ZQ_BULK_LIST(VTo11ZqBulkEntryReturn, k10To11Out, ZqBulkEntryReturnList, ZqBulkEntryReturnList11)
ZQ_BULK_LIST(V11ToZqBulkEntryReturn, k11To10Out, ZqBulkEntryReturnList11, ZqBulkEntryReturnList)
