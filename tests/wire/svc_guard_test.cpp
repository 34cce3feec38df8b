// The guarded members of the service-call records: binary buffers, checksums and image data
// cross byte for byte between a windows-1252 client and a UTF-8 server while the texts around
// them are converted, and both conversion counters are back at their earlier values after
// every encode and decode, whether it succeeds or fails part way.
#include "wire_fixture.h"

#include "zq_schema_samples.inc"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)
#define PLAIN(name) reinterpret_cast<xdrproc_t>(zqplain_xdr_##name)

// Bytes that no conversion would keep: 0x81 has no character in windows-1252, the zero byte
// would end a text, and 0xE9 would become two bytes in UTF-8.
const char kBinary[] = {'\x81', '\0', '\xE9', '\xFF', 'z'};
constexpr u_int kBinaryLen = sizeof kBinary;

std::string Text(const char *p, u_int len) {
    return std::string(p, len);
}

const ZqSchemaSample &SampleOf(const char *record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) return s;
    ADD_FAILURE() << "no sample of " << record;
    return kSchemaSamples[0];
}

class ServiceGuards : public WireTest {
  protected:
    // Encodes with our routines (client to server), then reads the wire with the plain
    // reference, which shows exactly what the server receives.
    template <class T>
    void ToServer(xdrproc_t ours, xdrproc_t plain, T *record, T *seen) {
        Bytes wire;
        ASSERT_TRUE(Encode(ours, record, &wire));
        ASSERT_TRUE(Decode(plain, wire, seen));
        wire_ = wire;
    }
    void ExpectCountersAt(int charStr, int bytes) {
        EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, charStr);
        EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, bytes);
    }
    Bytes wire_;
};

TEST_F(ServiceGuards, ImportBufferCrossesUnconvertedAndTheStringsAfterItAreConverted) {
    UseIconv();
    ZqImport15In in{};
    char buffer[kBinaryLen];
    memcpy(buffer, kBinary, kBinaryLen);
    in.importBuf.ZqGuardedBytes_val = buffer;
    in.importBuf.ZqGuardedBytes_len = kBinaryLen;
    in.importOption = 7;
    char label[] = "caf\xE9";
    char task[] = "t";
    in.objectModificationLogLabel = label;
    in.taskName = task;

    ZqImport15In seen{};
    ToServer(PROC(ZqImport15In), PLAIN(ZqImport15In), &in, &seen);
    EXPECT_EQ(Text(seen.importBuf.ZqGuardedBytes_val, seen.importBuf.ZqGuardedBytes_len),
              Text(kBinary, kBinaryLen));
    EXPECT_STREQ(seen.objectModificationLogLabel, "caf\xC3\xA9");
    EXPECT_EQ(seen.importOption, 7u);
    ExpectCountersAt(0, 0);
    Free(PLAIN(ZqImport15In), &seen);

    // Back from the server: the buffer as sent, the label in the client's code set again.
    ZqImport15In back{};
    ASSERT_TRUE(Decode(PROC(ZqImport15In), wire_, &back));
    EXPECT_EQ(Text(back.importBuf.ZqGuardedBytes_val, back.importBuf.ZqGuardedBytes_len),
              Text(kBinary, kBinaryLen));
    EXPECT_STREQ(back.objectModificationLogLabel, label);
    ExpectCountersAt(0, 0);
    Free(PROC(ZqImport15In), &back);
}

TEST_F(ServiceGuards, ImageChecksumsAndDataCrossUnconvertedBesideConvertedTexts) {
    UseIconv();
    char data[kBinaryLen], sum[kBinaryLen];
    memcpy(data, kBinary, kBinaryLen);
    memcpy(sum, kBinary, kBinaryLen);
    char description[] = "\xE9t\xE9";  // été

    ZqGetImage14Out one{};
    one.description.description_val = description;
    one.description.description_len = sizeof description;
    one.checkSum.ZqGuardedBytes_val = sum;
    one.checkSum.ZqGuardedBytes_len = kBinaryLen;
    one.buf.content.content_val = data;
    one.buf.content.content_len = kBinaryLen;
    ZqGetImage14Out seen{};
    ToServer(PROC(ZqGetImage14Out), PLAIN(ZqGetImage14Out), &one, &seen);
    EXPECT_EQ(Text(seen.checkSum.ZqGuardedBytes_val, seen.checkSum.ZqGuardedBytes_len),
              Text(kBinary, kBinaryLen));
    EXPECT_EQ(Text(seen.buf.content.content_val, seen.buf.content.content_len),
              Text(kBinary, kBinaryLen));
    EXPECT_STREQ(seen.description.description_val, "\xC3\xA9t\xC3\xA9");
    ExpectCountersAt(0, 0);
    Free(PLAIN(ZqGetImage14Out), &seen);

    // Several images: the checksum list and the joined data form one guarded stretch.
    ZqTextString sums[2] = {{kBinaryLen, sum}, {kBinaryLen, data}};
    ZqGetMultipleImages15Out many{};
    many.checkSumList.ZqGuardedTextStringList_len = 2;
    many.checkSumList.ZqGuardedTextStringList_val = sums;
    many.buf.ZqGuardedBytes_val = data;
    many.buf.ZqGuardedBytes_len = kBinaryLen;
    ZqTextString diary{sizeof description, description};
    many.changeDiaryList.ZqTextStringList_len = 1;
    many.changeDiaryList.ZqTextStringList_val = &diary;
    ZqGetMultipleImages15Out manySeen{};
    ToServer(PROC(ZqGetMultipleImages15Out), PLAIN(ZqGetMultipleImages15Out), &many, &manySeen);
    ASSERT_EQ(manySeen.checkSumList.ZqGuardedTextStringList_len, 2u);
    for (u_int i = 0; i < 2; ++i) {
        const ZqTextString &t = manySeen.checkSumList.ZqGuardedTextStringList_val[i];
        EXPECT_EQ(Text(t.ZqTextString_val, t.ZqTextString_len), Text(kBinary, kBinaryLen));
    }
    EXPECT_EQ(Text(manySeen.buf.ZqGuardedBytes_val, manySeen.buf.ZqGuardedBytes_len),
              Text(kBinary, kBinaryLen));
    EXPECT_STREQ(manySeen.changeDiaryList.ZqTextStringList_val[0].ZqTextString_val,
                 "\xC3\xA9t\xC3\xA9");
    ExpectCountersAt(0, 0);
    Free(PLAIN(ZqGetMultipleImages15Out), &manySeen);
}

TEST_F(ServiceGuards, UnguardedBytesOfTheSameShapeAreConvertedAndFailOnBinary) {
    // The execute-process output is counted bytes without guards: converted like text, so the
    // byte that has no character fails the member, where a guarded buffer passes.
    UseIconv();
    char output[kBinaryLen];
    memcpy(output, kBinary, kBinaryLen);
    ZqExecuteProcess12Out out{};
    out.returnString.returnString_val = output;
    out.returnString.returnString_len = kBinaryLen;
    Bytes wire;
    EXPECT_FALSE(Encode(PROC(ZqExecuteProcess12Out), &out, &wire));

    ZqStatusBuffer12Out buffer{};
    buffer.outputBuf.ZqGuardedBytes_val = output;
    buffer.outputBuf.ZqGuardedBytes_len = kBinaryLen;
    EXPECT_TRUE(Encode(PROC(ZqStatusBuffer12Out), &buffer, &wire));
    ExpectCountersAt(0, 0);
}

// Every record with a guarded stretch: decoded from its sample, encoded again, and both cut
// short at every word and encoded into every too-small buffer. After each, successful or not,
// the counters hold what they held before, whatever that was.
TEST_F(ServiceGuards, BothCountersComeBackAfterSuccessAndAfterFailure) {
    const char *records[] = {
        "ZqKeyExchangeFinal12In",
        "ZqKeyExchangeFinalOut",
        "ZqStatusBuffer12Out",
        "ZqStatusBuffer6Out",
        "ZqGetSupportFile12Out",
        "ZqSetCreateSupportFile8In",
        "ZqImport15In",
        "ZqImport7In",
        "ZqUnImport12In",
        "ZqGetImage14Out",
        "ZqSetCreateImage15In",
        "ZqSetCreateImage14In",
        "ZqGetMultipleImages15Out",
        "ZqGetMultipleImages14Out",
    };
    const ZqWireCounters starts[] = {{0, 0}, {2, 5}, {255, 255}, {0, 1}};
    UseIconv();
    for (const char *name : records) {
        const ZqSchemaSample &s = SampleOf(name);
        SCOPED_TRACE(name);
        Bytes sample(s.bytes, s.bytes + s.length);
        for (ZqWireCounters start : starts) {
            SCOPED_TRACE(testing::Message()
                         << "counters " << int(start.charStr) << "/" << int(start.bytes));
            ZqWireRestoreCounters(&block_->wire, start);
            std::vector<char> record(s.size + 16);
            ASSERT_TRUE(Decode(s.routine, sample, record.data()));
            ExpectCountersAt(start.charStr, start.bytes);
            Bytes again;
            ASSERT_TRUE(Encode(s.routine, record.data(), &again));
            ExpectCountersAt(start.charStr, start.bytes);
            EXPECT_EQ(ToHex(again), ToHex(sample));
            for (size_t cut = 4; cut < sample.size(); cut += 4) {
                Bytes shortWire;
                EXPECT_FALSE(Encode(s.routine, record.data(), &shortWire, cut)) << cut;
                ExpectCountersAt(start.charStr, start.bytes);
            }
            Free(s.routine, record.data());
            for (size_t cut = 0; cut < sample.size(); cut += 4) {
                std::vector<char> partial(s.size + 16);
                EXPECT_FALSE(
                    Decode(s.routine, Bytes(sample.begin(), sample.begin() + cut), partial.data()))
                    << cut;
                ExpectCountersAt(start.charStr, start.bytes);
                Free(s.routine, partial.data());
            }
        }
    }
}

TEST_F(ServiceGuards, GuardedRecordsNeedASessionToCodeButNotToFree) {
    const ZqSchemaSample &s = SampleOf("ZqGetImage14Out");
    std::vector<char> record(s.size + 16);
    ASSERT_TRUE(Decode(s.routine, Bytes(s.bytes, s.bytes + s.length), record.data()));
    Unbind();
    ZqGuardedBytes bytes{kBinaryLen, const_cast<char *>(kBinary)};
    Bytes wire;
    EXPECT_FALSE(Encode(PROC(ZqGuardedBytes), &bytes, &wire));
    Free(s.routine, record.data());  // the sanitizer build reports a leak
}

}  // namespace
}  // namespace wiretest
