// The serialised qualifier text both ways: a qualifier of N relational terms (field against a
// character or an integer value, joined by AND and OR in a balanced tree) written and read back.
// 10,000 terms is the reference size; the other sizes show that both directions grow linearly.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/zq.h>

#include "codec/codec.h"

namespace {

ZQQualifierStruct *Term(unsigned i) {
    auto *q = static_cast<ZQQualifierStruct *>(calloc(1, sizeof(ZQQualifierStruct)));
    q->operation = ZQ_COND_OP_REL_OP;
    q->u.relOp = static_cast<ZQRelOpStruct *>(calloc(1, sizeof(ZQRelOpStruct)));
    q->u.relOp->operation = 1 + i % 9;
    q->u.relOp->operandLeft.tag = ZQ_FIELD;
    q->u.relOp->operandLeft.u.fieldId = 536870913u + i;
    ZQValueStruct &v = q->u.relOp->operandRight.u.value;
    q->u.relOp->operandRight.tag = ZQ_VALUE;
    if (i % 2) {
        v.dataType = ZQ_DATA_TYPE_CHAR;
        v.u.charVal = strdup(("value of term " + std::to_string(i)).c_str());
    } else {
        v.dataType = ZQ_DATA_TYPE_INTEGER;
        v.u.intVal = static_cast<int>(i) * 37;
    }
    return q;
}

ZQQualifierStruct *Tree(unsigned first, unsigned count) {
    if (count == 1) return Term(first);
    auto *q = static_cast<ZQQualifierStruct *>(calloc(1, sizeof(ZQQualifierStruct)));
    q->operation = count % 2 ? ZQ_COND_OP_OR : ZQ_COND_OP_AND;
    q->u.andor.operandLeft = Tree(first, count / 2);
    q->u.andor.operandRight = Tree(first + count / 2, count - count / 2);
    return q;
}

void BM_EncodeQualifier(benchmark::State &state) {
    ZQQualifierStruct *q = Tree(0, static_cast<unsigned>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        char *text = nullptr;
        if (BuildQualifierStructText(q, &text) != 0) state.SkipWithError("encode failed");
        bytes = text ? strlen(text) : 0;
        free(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetComplexityN(state.range(0));
    FreeZQQualifierStruct(q, TRUE);
}

void BM_DecodeQualifier(benchmark::State &state) {
    ZQQualifierStruct *q = Tree(0, static_cast<unsigned>(state.range(0)));
    char *text = nullptr;
    BuildQualifierStructText(q, &text);
    FreeZQQualifierStruct(q, TRUE);
    for (auto _ : state) {
        ZQQualifierStruct back{};
        char *pos = text;
        if (LoadQualifierStruct(&pos, &back) != 0) state.SkipWithError("decode failed");
        FreeZQQualifierStruct(&back, FALSE);
    }
    state.SetBytesProcessed(static_cast<int64_t>(strlen(text)) * state.iterations());
    state.SetComplexityN(state.range(0));
    free(text);
}

BENCHMARK(BM_EncodeQualifier)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_DecodeQualifier)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
