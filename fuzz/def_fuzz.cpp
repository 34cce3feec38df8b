// Fuzz target of the definition decoders: arbitrary bytes decoded as filter and active-link
// action lists, assignments, character menus of every generation and a field limit, in a
// converting and a pass-through session, then freed. Built for libFuzzer; with ZQ_FUZZ_STANDALONE
// a short seeded run of mutations with a main, with ZQ_FUZZ_REPLAY the same run as a function the
// wire tests call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "core/session.h"
#include "text/mbutil.h"
#include "wire/xdr_convert.h"
#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"
#include "fuzz_session.h"
#include "zq_schema.h"

namespace deffuzz {

using zqfuzz::DecodeAndFree;

inline ZQSessionControlBlock *Block() {
    return zqfuzz::FuzzSession();
}

#define FUZZ(type) DecodeAndFree<type>(reinterpret_cast<xdrproc_t>(xdr_##type), data, size)

// The records each input is decoded as; the seeds are their schema samples.
const char *const kFuzzedRecords[] = {
    "ZqFilterActionList14",    "ZqFilterActionList6", "ZqActiveLinkActionList14",
    "ZqActiveLinkActionList6", "ZqAssignStruct8",     "ZqCharMenuStruct15",
    "ZqCharMenuStruct8",       "ZqCharMenuStruct2",   "ZqFieldLimitStruct15",
    "ZqGetFilter14Out",        "ZqGetCharMenu15Out",
};

}  // namespace deffuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace deffuzz;
    ZQSessionControlBlock *block = Block();
    // The first byte picks the session's state; the rest is the reply.
    uint8_t mode = size ? data[0] : 0;
    if (size) {
        ++data;
        --size;
    }
    block->wire.clientCodeSet = (mode & 1) ? 0 : ZQ_CODESET_UTF8;
    block->wire.serverCodeSet = ZQ_CODESET_UTF8;
    block->wire.skipSvrClntCharStrConversion = 0;
    block->wire.skipSvrClntBytesConversion = 0;
    ZqWireSetServerProtocolVersion(block, (mode & 2) ? 9 : 21);
    FUZZ(ZqFilterActionList14);
    FUZZ(ZqFilterActionList6);
    FUZZ(ZqActiveLinkActionList14);
    FUZZ(ZqActiveLinkActionList6);
    FUZZ(ZqAssignStruct8);
    FUZZ(ZqCharMenuStruct15);
    FUZZ(ZqCharMenuStruct8);
    FUZZ(ZqCharMenuStruct2);
    FUZZ(ZqFieldLimitStruct15);
    FUZZ(ZqGetFilter14Out);
    FUZZ(ZqGetCharMenu15Out);
    return 0;
}

#if defined(ZQ_FUZZ_STANDALONE) || defined(ZQ_FUZZ_REPLAY)
#include "zq_schema_samples.inc"

namespace deffuzz {

// A deterministic run: every schema sample of the fuzzed records, then mutations of them
// (flipped bits, words set to edge values, cuts). Returns the number of inputs run.
unsigned long Replay(unsigned long iterations) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        bool fuzzed = false;
        for (const char *name : kFuzzedRecords) fuzzed = fuzzed || strcmp(s.record, name) == 0;
        if (!fuzzed) continue;
        std::vector<uint8_t> seed(1, 0);
        seed.insert(seed.end(), s.bytes, s.bytes + s.length);
        seeds.push_back(seed);
    }
    if (seeds.empty()) return 0;
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    unsigned long runs = 0;
    for (auto &seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++runs;
    }
    // Discriminants just past the last arm, the sign bit, counts and lengths at their limits.
    static const uint32_t edges[] = {0,  1,  2,          3,          9,          12,  13,  18,
                                     19, 44, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 255, 256, 4096};
    for (unsigned long i = 0; i < iterations; ++i, ++runs) {
        std::vector<uint8_t> input = seeds[rnd() % seeds.size()];
        input[0] = static_cast<uint8_t>(rnd());
        for (unsigned k = rnd() % 4 + 1; k > 0 && input.size() > 5; --k) {
            size_t at = 1 + rnd() % (input.size() - 1);
            switch (rnd() % 3) {
                case 0:
                    input[at] ^= static_cast<uint8_t>(1u << (rnd() % 8));
                    break;
                case 1: {
                    at = 1 + ((at - 1) & ~size_t{3});
                    if (at + 4 <= input.size()) {
                        uint32_t v = edges[rnd() % (sizeof edges / sizeof edges[0])];
                        for (int b = 0; b < 4; ++b)
                            input[at + b] = static_cast<uint8_t>(v >> (24 - 8 * b));
                    }
                    break;
                }
                default:
                    input.resize(at);
                    break;
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return runs;
}

}  // namespace deffuzz
#endif

#ifdef ZQ_FUZZ_STANDALONE
int main(int argc, char **argv) {
    unsigned long iterations = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
    return deffuzz::Replay(iterations) > 0 ? 0 : 1;
}
#endif
