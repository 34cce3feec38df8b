// Replies to the service calls that a broken or hostile server might send: the samples of the
// deepest and the guarded records, mutated (flipped bits, words set to edge values, cuts), are
// decoded in a converting session and freed. None may crash or leak (the sanitizer build
// checks), and none may leave a conversion counter raised.
#include "wire_fixture.h"

#include "zq_schema_samples.inc"

namespace wiretest {
namespace {

class ServiceHostileInput : public WireTest {};

TEST_F(ServiceHostileInput, MutatedRepliesFailOrDecodeCleanlyAndLeaveTheCountersAlone) {
    const char *records[] = {"ZqBulkEntry12Out",
                             "ZqBulkEntryOut",
                             "ZqGetMultipleImages15Out",
                             "ZqGetImage14Out",
                             "ZqGetListEntryWithMultiSchemaFields17In",
                             "ZqWfdGetUserContext14Out",
                             "ZqRegisterForNotifications12In",
                             "ZqGetMultipleLocalizedValues12Out",
                             "ZqStatusBuffer12Out"};
    std::vector<const ZqSchemaSample *> seeds;
    for (const ZqSchemaSample &s : kSchemaSamples)
        for (const char *name : records)
            if (strcmp(s.record, name) == 0) seeds.push_back(&s);
    ASSERT_EQ(seeds.size(), sizeof records / sizeof records[0]);

    UseIconv();
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    static const uint32_t edges[] = {0, 1, 4, 7, 8, 99, 255, 0x7FFFFFFF, 0xFFFFFFFF};
    for (int i = 0; i < 6000; ++i) {
        const ZqSchemaSample &s = *seeds[rnd() % seeds.size()];
        Bytes input(s.bytes, s.bytes + s.length);
        for (unsigned k = rnd() % 4 + 1; k > 0 && input.size() > 8; --k) {
            size_t at = rnd() % input.size();
            switch (rnd() % 3) {
                case 0:
                    input[at] ^= static_cast<unsigned char>(1u << (rnd() % 8));
                    break;
                case 1: {
                    at &= ~size_t{3};
                    uint32_t v = edges[rnd() % (sizeof edges / sizeof edges[0])];
                    for (int b = 0; b < 4 && at + b < input.size(); ++b)
                        input[at + b] = static_cast<unsigned char>(v >> (24 - 8 * b));
                    break;
                }
                default:
                    input.resize(at);
                    break;
            }
        }
        SetServerVersion(rnd() % 2 ? 18 : 21);
        std::vector<char> record(s.size + 16);
        Decode(s.routine, input, record.data());
        ASSERT_EQ(block_->wire.skipSvrClntCharStrConversion, 0) << s.record << " " << i;
        ASSERT_EQ(block_->wire.skipSvrClntBytesConversion, 0) << s.record << " " << i;
        Free(s.routine, record.data());
    }
}

}  // namespace
}  // namespace wiretest
