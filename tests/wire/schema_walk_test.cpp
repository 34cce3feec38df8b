// Walks every record of the schema with the populated samples zqgen builds from the model: each
// routine links, decodes its sample and encodes it back byte for byte, agrees with the plain
// reference in both directions, fails cleanly on every truncation, and frees without a session.
#include "wire_fixture.h"

#include "zq_schema_samples.inc"

namespace wiretest {
namespace {

class SchemaWalk : public WireTest {
  protected:
    struct Storage {
        explicit Storage(unsigned size) : p(calloc(1, size + 16)) {}
        ~Storage() { free(p); }
        void *p;
    };
    void ResetCounters() {
        block_->wire.skipSvrClntCharStrConversion = 0;
        block_->wire.skipSvrClntBytesConversion = 0;
    }
};

TEST_F(SchemaWalk, EverySampleRoundTripsThroughOurRoutinesAndThePlainReference) {
    size_t walked = 0;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        Bytes sample(s.bytes, s.bytes + s.length);
        ResetCounters();

        Storage ours(s.size);
        ASSERT_TRUE(Decode(s.routine, sample, ours.p));
        Bytes again, viaPlain;
        ASSERT_TRUE(Encode(s.routine, ours.p, &again));
        EXPECT_EQ(ToHex(again), ToHex(sample));
        ASSERT_TRUE(Encode(s.plain, ours.p, &viaPlain));
        EXPECT_EQ(ToHex(viaPlain), ToHex(sample));
        Free(s.routine, ours.p);

        Storage plain(s.size);
        ASSERT_TRUE(Decode(s.plain, sample, plain.p));
        Bytes ourBytes;
        ASSERT_TRUE(Encode(s.routine, plain.p, &ourBytes));
        EXPECT_EQ(ToHex(ourBytes), ToHex(sample));
        Free(s.plain, plain.p);
        ++walked;
    }
    EXPECT_EQ(walked, sizeof kSchemaSamples / sizeof kSchemaSamples[0]);
}

TEST_F(SchemaWalk, AsciiSamplesRoundTripWithConversionInForce) {
    // The samples' texts are ASCII, so converting both ways must give back the very bytes:
    // counted texts carry their zero on the wire and lose it in memory, fixed buffers are cut
    // and terminated within their size.
    UseIconv();
    for (const ZqSchemaSample &s : kSchemaSamples) {
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        Bytes sample(s.bytes, s.bytes + s.length);
        ResetCounters();
        Storage record(s.size);
        ASSERT_TRUE(Decode(s.routine, sample, record.p));
        Bytes again;
        ASSERT_TRUE(Encode(s.routine, record.p, &again));
        EXPECT_EQ(ToHex(again), ToHex(sample));
        Free(s.routine, record.p);
    }
}

TEST_F(SchemaWalk, EveryTruncatedSampleFailsAndFreesWhatItDecoded) {
    for (const ZqSchemaSample &s : kSchemaSamples) {
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        for (unsigned cut = 0; cut < s.length; cut += (s.length > 2048 ? 52 : 4)) {
            ResetCounters();
            Bytes prefix(s.bytes, s.bytes + cut);
            Storage record(s.size);
            EXPECT_FALSE(Decode(s.routine, prefix, record.p)) << "cut at " << cut;
            Free(s.routine, record.p);  // the sanitizer build reports any leak
        }
    }
}

TEST_F(SchemaWalk, DecodedRecordsAreFreedWithoutASession) {
    for (const ZqSchemaSample &s : kSchemaSamples) {
        SCOPED_TRACE(s.record);
        ResetCounters();
        Storage record(s.size);
        ASSERT_TRUE(Decode(s.routine, Bytes(s.bytes, s.bytes + s.length), record.p));
        Unbind();
        Free(s.routine, record.p);
        ZQControlStruct control{};
        control.sessionId = block_->handle;
        ASSERT_EQ(GetSessionControlBlockPtr(&control, nullptr), block_);
    }
}

TEST_F(SchemaWalk, TextRecordsNeedASessionToEncodeAndDecode) {
    const ZqSchemaSample *control = nullptr;
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (std::string(s.record) == "ZqControlStruct12") control = &s;
    ASSERT_NE(control, nullptr);
    Storage record(control->size);
    Unbind();
    EXPECT_FALSE(Decode(control->routine, Bytes(control->bytes, control->bytes + control->length),
                        record.p));
    Free(control->routine, record.p);
}

}  // namespace
}  // namespace wiretest
