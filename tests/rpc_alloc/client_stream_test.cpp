// A client made while the RPC library runs short of memory: it hands a client back even when it
// could not allocate the client's record stream, and a call through such a client would jump
// through operations it never set. Every allocation of a client's making fails in turn, the RPC
// library's and the C library's included; what comes back is either no client or one that
// calls.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include "core/connection.h"
#include "core/session.h"
#include "alloc/failing_alloc.h"
#include "stubs/stub_call.h"
#include "zqtestd_harness.h"

namespace {

bool_t Nothing(XDR *, void *) {
    return TRUE;
}

CLIENT *MakeClient(unsigned port) {
    return ZqCreateClient("127.0.0.1", ZQ_PROGRAM_FAST, ZQ_CURRENT_RPC_VERSION, port, "tcp");
}

TEST(ClientStream, AClientTheRpcLibraryCouldNotCompleteIsNeverHandedOut) {
    zqtest::TestServer server;
    if (!server.Start({"--encrypt-policy", "2"})) GTEST_SKIP() << server.error();
    const long before = zqalloc::Counted();
    zqalloc::Arm(zqalloc::Failing::kNever, 0);
    CLIENT *whole = MakeClient(server.port());
    zqalloc::Disarm();
    const long allocations = zqalloc::Counted() - before;
    ASSERT_NE(whole, nullptr);
    ZqDestroyClient(&whole);
    ASSERT_GT(allocations, 3);

    int refused = 0;
    for (long k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        zqalloc::Arm(zqalloc::Failing::kOnce, zqalloc::Counted() + k);
        CLIENT *client = MakeClient(server.port());
        zqalloc::Disarm();
        if (client == nullptr) {
            ++refused;
            EXPECT_EQ(rpc_createerr.cf_stat, RPC_SYSTEMERROR);
            continue;
        }
        auto none = reinterpret_cast<xdrproc_t>(Nothing);
        char nothing = 0;
        EXPECT_EQ(ZqClearCall(client, NULLPROC, none, &nothing, none, &nothing, {5, 0}),
                  RPC_SUCCESS);
        ZqDestroyClient(&client);
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
