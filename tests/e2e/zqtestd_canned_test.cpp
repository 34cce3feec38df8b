// zqtestd's canned answers: a procedure the server does not serve itself is answered with the
// schema's sample of its result record (its control record the caller's), and the decoded
// argument is logged as the hexadecimal text of its plain encoding.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/connection.h"
#include "core/request.h"
#include "stubs/stub_call.h"
#include "zq_plain.h"
#include "zq_schema_samples.inc"
#include "zqtestd_harness.h"

namespace {

// Compares record names one by one and returns a pointer into the static table, or null for a
// record without a sample, which the test asserts against before using it.
const ZqSchemaSample *SampleOf(const char *record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) return &s;
    return nullptr;
}

const ZqStubDescriptor *StubNamed(const char *name) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (strcmp(kZqStubDescriptors[i].name, name) == 0) return &kZqStubDescriptors[i];
    return nullptr;
}

// The xdr_sizeof pass runs the routine once just to count, so the buffer fits exactly. A failed
// encode gives an empty vector, which then differs from the expected bytes instead of matching in
// part.
std::vector<char> Encoded(xdrproc_t proc, void *record) {
    std::vector<char> bytes(xdr_sizeof(proc, record));
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_ENCODE);
    if (!proc(&x, record, 0)) bytes.clear();
    xdr_destroy(&x);
    return bytes;
}

std::string Hex(const std::vector<char> &bytes) {
    std::string hex;
    char b[3];
    for (char c : bytes) {
        // The cast stops a negative char from being widened with its sign: 0x80 would print as
        // ffffff80 and be cut to "ff" in this three-byte buffer, where "80" is wanted.
        snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(c));
        hex += b;
    }
    return hex;
}

TEST(ZqtestdCanned, UnservedProcedureGetsItsSampleAndItsArgumentIsLogged) {
    zqtest::TestServer server;
    ASSERT_TRUE(server.Start({"--encrypt-policy", "2"})) << server.error();
    for (const char *name : {"zqgetschema_21", "zqgetlistfield_21", "zqexpandssmenu_21"}) {
        SCOPED_TRACE(name);
        const ZqStubDescriptor *d = StubNamed(name);
        ASSERT_NE(d, nullptr);
        const ZqSchemaSample *arg = SampleOf(d->argRecord), *res = SampleOf(d->resultRecord);
        ASSERT_NE(arg, nullptr);
        ASSERT_NE(res, nullptr);
        std::vector<char> argBytes(arg->bytes, arg->bytes + arg->length);
        // The records start as zeros because XDR decoding allocates memory where it finds a null
        // pointer and writes through any other.
        std::vector<char> in(arg->size), out(res->size);
        XDR x;
        xdrmem_create(&x, argBytes.data(), static_cast<u_int>(argBytes.size()), XDR_DECODE);
        ASSERT_TRUE(arg->plain(&x, in.data(), 0));
        xdr_destroy(&x);
        CLIENT *client = ClientConnToPort("127.0.0.1", 390620, 21, server.port());
        ASSERT_NE(client, nullptr);
        struct timeval timeout = {10, 0};
        ASSERT_EQ(
            clnt_call(client, d->proc, arg->plain, in.data(), res->plain, out.data(), timeout),
            RPC_SUCCESS);
        // Past its control record the answer is the result sample.
        std::vector<char> expected(res->bytes, res->bytes + res->length);
        std::vector<char> got = Encoded(res->plain, out.data());
        ZqControlStruct12 sampleControl = {};
        xdrmem_create(&x, expected.data(), static_cast<u_int>(expected.size()), XDR_DECODE);
        ASSERT_TRUE(zqplain_xdr_ZqControlStruct12(&x, &sampleControl));
        // The control record holds texts of varying length, so its encoded size is measured by
        // decoding it. This position is where the sample's own part begins.
        size_t sampleHead = xdr_getpos(&x);
        xdr_destroy(&x);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12),
                 reinterpret_cast<char *>(&sampleControl));
        // The cast needs the control record to be the first member of the argument and the result
        // record, as the names the templates of this test use are chosen at run time.
        ZqControlStruct12 *echoed = reinterpret_cast<ZqControlStruct12 *>(out.data());
        EXPECT_STREQ(echoed->user, reinterpret_cast<ZqControlStruct12 *>(in.data())->user);
        size_t gotHead =
            xdr_sizeof(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12), echoed);
        ASSERT_GE(got.size(), gotHead);
        // The two heads may differ in length, since one is the caller's control and the other the
        // sample's. Each side is cut at its own head and the remainders compared byte for byte.
        EXPECT_EQ(std::vector<char>(got.begin() + gotHead, got.end()),
                  std::vector<char>(expected.begin() + sampleHead, expected.end()));
        std::string line = "argument of procedure " + std::to_string(d->proc) + ": " +
                           Hex(Encoded(arg->plain, in.data()));
        EXPECT_EQ(server.CountCalls({line}), 1);
        // xdr_free releases what decoding allocated inside the records; the records themselves
        // belong to the two vectors.
        xdr_free(arg->plain, in.data());
        xdr_free(res->plain, out.data());
        clnt_destroy(client);
    }
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
