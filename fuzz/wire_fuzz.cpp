// Fuzz target of the wire decoders: arbitrary bytes decoded as the get-entry result and as the
// qualifier record, in both a converting and a pass-through session, then freed. Built for
// libFuzzer, or (ZQ_FUZZ_STANDALONE) as a short seeded run of mutations for the test suite.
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

namespace {

using zqfuzz::DecodeAndFree;

ZQSessionControlBlock *Block() {
    return zqfuzz::FuzzSession();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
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
    DecodeAndFree<ZqGetEntry12Out>(reinterpret_cast<xdrproc_t>(xdr_ZqGetEntry12Out), data, size);
    DecodeAndFree<ZqQualifierStruct8>(reinterpret_cast<xdrproc_t>(xdr_ZqQualifierStruct8), data,
                                      size);
    DecodeAndFree<ZqGetMultipleEntries12Out>(
        reinterpret_cast<xdrproc_t>(xdr_ZqGetMultipleEntries12Out), data, size);
    return 0;
}

#ifdef ZQ_FUZZ_STANDALONE
#include "zq_schema_samples.inc"

// A short deterministic run: every schema sample of the fuzzed records, then mutations of them
// (flipped bytes, words set to edge values, cuts).
int main(int argc, char **argv) {
    unsigned long iterations = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
    std::vector<std::vector<uint8_t>> seeds;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        if (strcmp(s.record, "ZqGetEntry12Out") && strcmp(s.record, "ZqQualifierStruct8") &&
            strcmp(s.record, "ZqGetMultipleEntries12Out") && strcmp(s.record, "ZqValueStruct"))
            continue;
        std::vector<uint8_t> seed(1, 0);
        seed.insert(seed.end(), s.bytes, s.bytes + s.length);
        seeds.push_back(seed);
    }
    uint32_t state = 12345;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (auto &seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    static const uint32_t edges[] = {0, 1, 11, 49, 50, 0x7FFFFFFF, 0xFFFFFFFF, 255, 256, 4096};
    for (unsigned long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> input = seeds[rnd() % seeds.size()];
        input[0] = static_cast<uint8_t>(rnd());
        for (unsigned k = rnd() % 4 + 1; k > 0 && input.size() > 5; --k) {
            size_t at = 1 + rnd() % (input.size() - 1);
            switch (rnd() % 3) {
                case 0:
                    input[at] ^= static_cast<uint8_t>(1u << (rnd() % 8));
                    break;
                case 1: {
                    at &= ~size_t{3};
                    if (at + 4 <= input.size() && at >= 1) {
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
    return 0;
}
#endif
