// The cost of nesting: a qualifier of 400 levels (a chain of AND-ed terms, the depth of a filter
// of many conditions) encoded and decoded by our record routines, and walked by the argument
// check; each level of the routines asks whether the stack still has room, the check compares
// the tree's depth with what the stack carries.
#include <string.h>

#include <vector>

#include <benchmark/benchmark.h>
#include <rpc/rpc.h>

#include <zq/zq.h>

#include "check/validate.h"
#include "zq_schema.h"

namespace {

constexpr int kLevels = 400;

// A left-leaning chain of kLevels AND nodes over relational terms (field = integer).
struct WireChain {
    std::vector<ZqQualifierStruct8> nodes;
    std::vector<ZqQualifierStruct8> terms;
    std::vector<ZqRelOpStruct8> relOps;
    WireChain() : nodes(kLevels), terms(kLevels + 1), relOps(kLevels + 1) {
        memset(static_cast<void *>(nodes.data()), 0, nodes.size() * sizeof nodes[0]);
        memset(static_cast<void *>(terms.data()), 0, terms.size() * sizeof terms[0]);
        memset(static_cast<void *>(relOps.data()), 0, relOps.size() * sizeof relOps[0]);
        for (int i = 0; i <= kLevels; ++i) {
            relOps[i].operation = 1;
            relOps[i].operandLeft.tag = 1;
            relOps[i].operandLeft.ZqFieldValueOrArithStruct8_u.fieldId = 536870913u;
            relOps[i].operandRight.tag = 2;
            relOps[i].operandRight.ZqFieldValueOrArithStruct8_u.value.dataType = 2;
            relOps[i].operandRight.ZqFieldValueOrArithStruct8_u.value.ZqValueStruct_u.intVal = i;
            terms[i].operation = 4;
            terms[i].ZqQualifierStruct8_u.relOp = &relOps[i];
        }
        for (int i = 0; i < kLevels; ++i) {
            nodes[i].operation = 1;
            nodes[i].ZqQualifierStruct8_u.andQual.operandLeft =
                i + 1 < kLevels ? &nodes[i + 1] : &terms[kLevels];
            nodes[i].ZqQualifierStruct8_u.andQual.operandRight = &terms[i];
        }
    }
};

std::vector<char> &Buffer() {
    static std::vector<char> buffer(1 << 20);
    return buffer;
}

u_int Encode(WireChain &chain) {
    XDR x;
    xdrmem_create(&x, Buffer().data(), static_cast<u_int>(Buffer().size()), XDR_ENCODE);
    bool ok = xdr_ZqQualifierStruct8(&x, chain.nodes.data());
    u_int len = ok ? xdr_getpos(&x) : 0;
    xdr_destroy(&x);
    return len;
}

void BM_EncodeDeepQualifier(benchmark::State &state) {
    WireChain chain;
    for (auto _ : state)
        if (Encode(chain) == 0) state.SkipWithError("encoding failed");
}

void BM_DecodeDeepQualifier(benchmark::State &state) {
    WireChain chain;
    u_int len = Encode(chain);
    auto proc = reinterpret_cast<xdrproc_t>(xdr_ZqQualifierStruct8);
    for (auto _ : state) {
        ZqQualifierStruct8 out{};
        XDR x;
        xdrmem_create(&x, Buffer().data(), len, XDR_DECODE);
        bool ok = xdr_ZqQualifierStruct8(&x, &out);
        xdr_destroy(&x);
        xdr_free(proc, reinterpret_cast<char *>(&out));
        if (!ok) state.SkipWithError("decoding failed");
    }
}

// The caller's form of the same chain, walked by the argument check.
void BM_CheckDeepQualifier(benchmark::State &state) {
    std::vector<ZQQualifierStruct> nodes(kLevels), terms(kLevels + 1);
    std::vector<ZQRelOpStruct> relOps(kLevels + 1);
    memset(static_cast<void *>(nodes.data()), 0, nodes.size() * sizeof nodes[0]);
    memset(static_cast<void *>(terms.data()), 0, terms.size() * sizeof terms[0]);
    memset(static_cast<void *>(relOps.data()), 0, relOps.size() * sizeof relOps[0]);
    for (int i = 0; i <= kLevels; ++i) {
        relOps[i].operation = 1;  // equal
        relOps[i].operandLeft.tag = ZQ_FIELD;
        relOps[i].operandLeft.u.fieldId = 536870913u;
        relOps[i].operandRight.tag = ZQ_VALUE;
        relOps[i].operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
        relOps[i].operandRight.u.value.u.intVal = i;
        terms[i].operation = ZQ_COND_OP_REL_OP;
        terms[i].u.relOp = &relOps[i];
    }
    for (int i = 0; i < kLevels; ++i) {
        nodes[i].operation = ZQ_COND_OP_AND;
        nodes[i].u.andor.operandLeft = i + 1 < kLevels ? &nodes[i + 1] : &terms[kLevels];
        nodes[i].u.andor.operandRight = &terms[i];
    }
    ZQStatusList status{0, nullptr};
    for (auto _ : state)
        if (ValidateZQQualifierStruct(nodes.data(), TRUE, &status) != 0)
            state.SkipWithError("check failed");
    FreeZQStatusList(&status, FALSE);
}

}  // namespace

BENCHMARK(BM_EncodeDeepQualifier);
BENCHMARK(BM_DecodeDeepQualifier);
BENCHMARK(BM_CheckDeepQualifier);

BENCHMARK_MAIN();
