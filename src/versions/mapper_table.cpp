// The library's table of version mappers, a strong definition that every program linking the
// library gets, so the tests and the shipped library step down alike. Every mapper is the hop
// engine over its step's table (hop_engine.h); a version whose steps are not listed here has no
// mapper, and a call to a server of that version fails as unsupported.
#include <utility>

#include "versions/hop_engine.h"

// The step tables, each in the file of its step.
extern const zqhop::Step kStepArgumentTo20, kStepResponseFrom20;
extern const zqhop::Step kStepArgumentTo19, kStepResponseFrom19;
extern const zqhop::Step kStepArgumentTo18, kStepResponseFrom18;
extern const zqhop::Step kStepArgumentTo17, kStepResponseFrom17;
extern const zqhop::Step kStepArgumentTo16, kStepResponseFrom16;
extern const zqhop::Step kStepArgumentTo15, kStepResponseFrom15;
extern const zqhop::Step kStepArgumentTo14, kStepResponseFrom14;
extern const zqhop::Step kStepArgumentTo13, kStepResponseFrom13;
extern const zqhop::Step kStepArgumentTo12, kStepResponseFrom12;
extern const zqhop::Step kStepArgumentTo11, kStepResponseFrom11;
extern const zqhop::Step kStepArgumentTo10, kStepResponseFrom10;
extern const zqhop::Step kStepArgumentTo9, kStepResponseFrom9;
extern const zqhop::Step kStepArgumentTo8, kStepResponseFrom8;
extern const zqhop::Step kStepArgumentTo7, kStepResponseFrom7;
// The result step from version 7 also completes the stand-in's answer (steps_v7.cpp).
extern "C" void *ZqMapResponseFromVersion7(ZqStubProc *stub, void *response);

namespace {

struct StepPair {
    const zqhop::Step *argument;
    const zqhop::Step *response;
};

// By lower version of the step, from the oldest.
constexpr StepPair kSteps[ZQ_MAPPED_VERSION_COUNT] = {
    /* 7 */ {&kStepArgumentTo7, &kStepResponseFrom7},
    /* 8 */ {&kStepArgumentTo8, &kStepResponseFrom8},
    /* 9 */ {&kStepArgumentTo9, &kStepResponseFrom9},
    /* 10 */ {&kStepArgumentTo10, &kStepResponseFrom10},
    /* 11 */ {&kStepArgumentTo11, &kStepResponseFrom11},
    /* 12 */ {&kStepArgumentTo12, &kStepResponseFrom12},
    /* 13 */ {&kStepArgumentTo13, &kStepResponseFrom13},
    /* 14 */ {&kStepArgumentTo14, &kStepResponseFrom14},
    /* 15 */ {&kStepArgumentTo15, &kStepResponseFrom15},
    /* 16 */ {&kStepArgumentTo16, &kStepResponseFrom16},
    /* 17 */ {&kStepArgumentTo17, &kStepResponseFrom17},
    /* 18 */ {&kStepArgumentTo18, &kStepResponseFrom18},
    /* 19 */ {&kStepArgumentTo19, &kStepResponseFrom19},
    /* 20 */ {&kStepArgumentTo20, &kStepResponseFrom20},
};

template <unsigned V>
void *ArgumentTo(ZqStubProc *stub, void *record) {
    return zqhop::Run(kSteps[V - ZQ_MAPPED_VERSION_OLDEST].argument, stub, record);
}
template <unsigned V>
void *ResponseFrom(ZqStubProc *stub, void *record) {
    return zqhop::Run(kSteps[V - ZQ_MAPPED_VERSION_OLDEST].response, stub, record);
}

constexpr bool Listed(const zqhop::Step *step) {
    return step != nullptr;
}

// The mapper of a version whose steps are listed, else none.
template <unsigned V>
constexpr ZqVersionMapper ArgumentMapper() {
    return Listed(kSteps[V - ZQ_MAPPED_VERSION_OLDEST].argument) ? &ArgumentTo<V> : nullptr;
}
template <unsigned V>
constexpr ZqVersionMapper ResponseMapper() {
    return Listed(kSteps[V - ZQ_MAPPED_VERSION_OLDEST].response) ? &ResponseFrom<V> : nullptr;
}

template <>
constexpr ZqVersionMapper ResponseMapper<7>() {
    return &ZqMapResponseFromVersion7;
}

template <unsigned... V>
constexpr ZqMapperTable TableOf(std::integer_sequence<unsigned, V...>) {
    return ZqMapperTable{{ArgumentMapper<V + ZQ_MAPPED_VERSION_OLDEST>()...},
                         {ResponseMapper<V + ZQ_MAPPED_VERSION_OLDEST>()...},
                         ZqMapperCleanParmIn,
                         dummystatusonly_5};
}

}  // namespace

namespace zqhop {

const Step *StepOf(Side side, unsigned int version) {
    if (version < ZQ_MAPPED_VERSION_OLDEST || version > ZQ_MAPPED_VERSION_NEWEST) return nullptr;
    const StepPair &p = kSteps[version - ZQ_MAPPED_VERSION_OLDEST];
    return side == Side::Argument ? p.argument : p.response;
}

}  // namespace zqhop

extern "C" const ZqMapperTable ZqVersionMappers =
    TableOf(std::make_integer_sequence<unsigned, ZQ_MAPPED_VERSION_COUNT>());
