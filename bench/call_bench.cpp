// A whole library call against a bare RPC round trip of the same procedure to the same server:
// ZQGetServerInfo (control record load, dispatcher, stub, wrapper) and a plain clnt_call of the
// server-information procedure, each 10,000 times against one in-process libtirpc service, and
// their ratio.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>

#include "../tests/core/loopback_service.h"
#include "zq_plain.h"

namespace {

loopback::LoopbackServer *gServer;
constexpr int kCalls = 10000;

double LibraryCalls() {
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    strcpy(control.user, "Demo");
    strcpy(control.server, "127.0.0.1");
    ZQInitialization(&control, &status);
    GetSessionControlBlockPtr(&control, nullptr)->rpcTcpPort = gServer->port();
    unsigned int options[] = {4};
    ZQServerInfoRequestList request = {1, options};
    ZQServerInfoList info = {0, nullptr};
    ZQGetServerInfo(&control, &request, &info, &status);  // first contact outside the timing
    FreeZQServerInfoList(&info, FALSE);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        FreeZQStatusList(&status, FALSE);
        ZQGetServerInfo(&control, &request, &info, &status);
        FreeZQServerInfoList(&info, FALSE);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    return seconds;
}

double BareCalls() {
    CLIENT *client = ClientConnToPort("127.0.0.1", ZQ_PROGRAM_FAST, 21, gServer->port());
    if (client == nullptr) return 0;
    u_int options[] = {4};
    char user[] = "Demo";
    ZqGetServerInfo12In in = {};
    in.control.user = user;
    in.control.done = TRUE;
    in.requestList.ZqServerInfoRequestList_len = 1;
    in.requestList.ZqServerInfoRequestList_val = options;
    struct timeval timeout = {25, 0};
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        ZqGetServerInfo12Out out = {};
        clnt_call(client, 36, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12In),
                  reinterpret_cast<caddr_t>(&in),
                  reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                  reinterpret_cast<caddr_t>(&out), timeout);
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                     reinterpret_cast<caddr_t>(&out));
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clnt_destroy(client);
    return seconds;
}

void BM_LibraryAgainstBareRpc(benchmark::State &state) {
    for (auto _ : state) {
        double bare = BareCalls();
        double library = LibraryCalls();
        state.counters["library_us_per_call"] = library * 1e6 / kCalls;
        state.counters["bare_us_per_call"] = bare * 1e6 / kCalls;
        state.counters["ratio"] = bare > 0 ? library / bare : 0;
        printf("10000 calls: library %.3f s, bare libtirpc %.3f s, ratio %.2f\n", library, bare,
               bare > 0 ? library / bare : 0.0);
    }
}
BENCHMARK(BM_LibraryAgainstBareRpc)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    loopback::LoopbackServer server;
    if (!server.Start(AF_INET)) return 1;
    gServer = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
