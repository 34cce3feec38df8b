// The cost of a library call against a bare client of the same procedure on the same server (the
// loopback server zqtestd in a process of its own): (a) ZQGetServerInfo in clear against a plain
// libtirpc clnt_call, and (b) ZQGetServerInfo encrypted against a bare client that seals every
// call itself with OpenSSL's EVP calls (DES-CBC and HMAC-MD5 under the session keys the library
// agreed, the same envelope), with wall and CPU time and allocations per call and both ratios.
// Allocations are counted by replacing malloc and friends in this program (over glibc's own).
#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "../tests/server/zqtestd_harness.h"
#include "core/request.h"
#include "core/session.h"
#include "stubs/stub_call.h"
#include "zq_plain.h"

#if !defined(__SANITIZE_ADDRESS__)
std::atomic<unsigned long> gAllocations{0};
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *malloc(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t m) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
void *realloc(void *p, size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void *p) {
    __libc_free(p);
}
}
#else
std::atomic<unsigned long> gAllocations{0};  // not counted under the address sanitizer
#endif

namespace {

constexpr int kCalls = 10000;
constexpr unsigned kProcServerInfo = 36;
constexpr struct timeval kTimeout = {25, 0};
zqtest::TestServer *gServer;

struct Cost {
    double wallUs = 0, cpuUs = 0, allocs = 0;
};

double CpuSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// kCalls runs of one call, with wall time, process CPU time (the server runs elsewhere) and
// allocations per call; false when a call failed.
bool Measure(const std::function<bool()> &call, Cost *cost) {
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = CpuSeconds();
    unsigned long allocs0 = gAllocations.load();
    for (int i = 0; i < kCalls; ++i)
        if (!call()) return false;
    unsigned long allocs = gAllocations.load() - allocs0;
    double cpu = CpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cost->wallUs = wall * 1e6 / kCalls;
    cost->cpuUs = cpu * 1e6 / kCalls;
    cost->allocs = static_cast<double>(allocs) / kCalls;
    return true;
}

// A library session of user Demo on the test server after its first contact; clear or sealed.
struct LibrarySession {
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    unsigned int options[1] = {4};
    ZQServerInfoRequestList request = {1, options};
    bool Open(bool encrypt) {
        strcpy(control.user, "Demo");
        strcpy(control.password, "Demo-password");
        strcpy(control.server, "127.0.0.1");
        if (ZQInitialization(&control, &status) >= ZQ_RETURN_ERROR) return false;
        Block()->rpcTcpPort = gServer->port();
        if (!Call()) return false;
        ZQConnectionStruct *conn = Connection();
        if (conn == nullptr || conn->clntKeyInfo.cntDataKey.keys == nullptr) return false;
        if (!encrypt) conn->encryptAPICalls = FALSE;
        return true;
    }
    ZQSessionControlBlock *Block() { return GetSessionControlBlockPtr(&control, nullptr); }
    ZQConnectionStruct *Connection() { return Block()->connectionPtr[ZQ_QUEUE_FAST]; }
    bool Call() {
        ZQServerInfoList info = {0, nullptr};
        FreeZQStatusList(&status, FALSE);
        int rc = ZQGetServerInfo(&control, &request, &info, &status);
        bool ok = rc < ZQ_RETURN_ERROR && info.numItems == 1;
        FreeZQServerInfoList(&info, FALSE);
        return ok;
    }
    ~LibrarySession() {
        FreeZQStatusList(&status, FALSE);
        ZQTermination(&control, &status);
        FreeZQStatusList(&status, FALSE);
    }
};

// The request record a bare client sends, with what the library's request holds: the same
// reserved properties (the client's source id and the overlay mode), the same authentication
// string, and the password in the transport form the library sent. The plain routines refuse
// NULL texts, so every text the library leaves out is empty here.
struct BareRequest {
    char user[5] = "Demo", empty[1] = "";
    std::string password, sourceId, auth;
    u_int options[1] = {4};
    ZqPropStruct props[2] = {};
    ZqGetServerInfo12In in = {};
    explicit BareRequest(ZQSessionControlBlock *block)
        : password(block->encryptedPassword),
          sourceId(block->machineSourceId),
          auth(block->authString) {
        ZqControlStruct12 &c = in.control;
        c.user = user;
        c.password = password.data();
        c.impersonation = empty;
        ZqLocalizationInfo &l = c.localeInfo;
        l.locale = l.charSet = l.timeZone = l.customDateFormat = l.customTimeFormat = l.separators =
            empty;
        c.authString.type = 7;
        c.authString.bytes.bytes_len = static_cast<u_int>(auth.size() + 1);
        c.authString.bytes.bytes_val = reinterpret_cast<u_char *>(auth.data());
        props[0].prop = 2;
        props[0].value.dataType = 4;
        props[0].value.ZqValueStruct_u.charVal = sourceId.data();
        props[1].prop = 60068;
        props[1].value.dataType = 2;
        props[1].value.ZqValueStruct_u.intVal = block->granularOverlayMode;
        c.reservedPropList.ZqPropList_len = 2;
        c.reservedPropList.ZqPropList_val = props;
        c.done = TRUE;
        in.requestList.ZqServerInfoRequestList_len = 1;
        in.requestList.ZqServerInfoRequestList_val = options;
    }
};

bool BareClearCall(CLIENT *client, BareRequest *request) {
    ZqGetServerInfo12Out out = {};
    enum clnt_stat st = clnt_call(client, kProcServerInfo,
                                  reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12In),
                                  reinterpret_cast<caddr_t>(&request->in),
                                  reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                                  reinterpret_cast<caddr_t>(&out), kTimeout);
    bool ok = st == RPC_SUCCESS && out.serverInfoList.ZqServerInfoList_len == 1;
    clnt_freeres(client, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                 reinterpret_cast<caddr_t>(&out));
    return ok;
}

// A bare sealing client: the envelope is DES-CBC(text) then DES-CBC(HMAC-MD5(text)), each from
// the direction's IV, under that direction's key; set up once, as any careful client would.
class BareSealer {
  public:
    bool Open(const ZQClntKeyInfoStruct &keys) {
        lib_ = OSSL_LIB_CTX_new();
        if (!lib_ || !OSSL_PROVIDER_load(lib_, "default") || !OSSL_PROVIDER_load(lib_, "legacy"))
            return false;
        des_ = EVP_CIPHER_fetch(lib_, "DES-CBC", nullptr);
        hmac_ = EVP_MAC_fetch(lib_, "HMAC", nullptr);
        if (!des_ || !hmac_) return false;
        sessionId_ = keys.sessionId;
        return Direction(keys.cntDataKey, 1, &send_) && Direction(keys.svrDataKey, 0, &receive_);
    }
    ~BareSealer() {
        for (Dir *d : {&send_, &receive_}) {
            EVP_CIPHER_CTX_free(d->cipher);
            EVP_MAC_CTX_free(d->mac);
        }
        EVP_MAC_free(hmac_);
        EVP_CIPHER_free(des_);
        OSSL_LIB_CTX_free(lib_);
    }

    bool Call(CLIENT *client, BareRequest *request) {
        XDR x;
        plain_.resize(4096);
        xdrmem_create(&x, plain_.data(), static_cast<u_int>(plain_.size()), XDR_ENCODE);
        bool ok = zqplain_xdr_ZqGetServerInfo12In(&x, &request->in);
        u_int len = xdr_getpos(&x);
        xdr_destroy(&x);
        if (!ok || !Seal(plain_.data(), len, &sealed_)) return false;
        ZqEncryptRPCCntToSvr in = {};
        in.in.in_len = static_cast<u_int>(sealed_.size());
        in.in.in_val = sealed_.data();
        in.sessionId = sessionId_;
        ZqEncryptRPCSvrToCnt out = {};
        enum clnt_stat st = clnt_call(client, kProcServerInfo | ZQ_ENCRYPTED_PROC_BIT,
                                      reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCCntToSvr),
                                      reinterpret_cast<caddr_t>(&in),
                                      reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                                      reinterpret_cast<caddr_t>(&out), kTimeout);
        ok = st == RPC_SUCCESS && Open(out.out.out_val, out.out.out_len, &plain_, &len);
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqEncryptRPCSvrToCnt),
                     reinterpret_cast<caddr_t>(&out));
        if (!ok) return false;
        ZqGetServerInfo12Out result = {};
        xdrmem_create(&x, plain_.data(), len, XDR_DECODE);
        ok = zqplain_xdr_ZqGetServerInfo12Out(&x, &result) &&
             result.serverInfoList.ZqServerInfoList_len == 1;
        xdr_destroy(&x);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetServerInfo12Out),
                 reinterpret_cast<char *>(&result));
        return ok;
    }

  private:
    struct Dir {
        EVP_CIPHER_CTX *cipher = nullptr;
        EVP_MAC_CTX *mac = nullptr;
        unsigned char iv[8];
    };

    bool Direction(const ZQDataKeyStruct &key, int enc, Dir *d) {
        d->cipher = EVP_CIPHER_CTX_new();
        d->mac = EVP_MAC_CTX_new(hmac_);
        char md5[] = "MD5";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, md5, 0),
                               OSSL_PARAM_construct_end()};
        memcpy(d->iv, key.keys + 8, 8);
        return d->cipher && d->mac &&
               EVP_CipherInit_ex2(d->cipher, des_, key.keys, d->iv, enc, nullptr) == 1 &&
               EVP_MAC_init(d->mac, key.macKey, ZQ_MAC_KEY_LEN, params) == 1;
    }

    static bool Cipher(Dir *d, const unsigned char *in, int len, unsigned char *out, int *outLen) {
        int n1 = 0, n2 = 0;
        bool ok = EVP_CipherInit_ex2(d->cipher, nullptr, nullptr, d->iv, -1, nullptr) == 1 &&
                  EVP_CipherUpdate(d->cipher, out, &n1, in, len) == 1 &&
                  EVP_CipherFinal_ex(d->cipher, out + n1, &n2) == 1;
        *outLen = n1 + n2;
        return ok;
    }

    static bool Mac(Dir *d, const unsigned char *in, size_t len, unsigned char *mac) {
        size_t n = 0;
        return EVP_MAC_init(d->mac, nullptr, 0, nullptr) == 1 &&
               EVP_MAC_update(d->mac, in, len) == 1 && EVP_MAC_final(d->mac, mac, &n, 16) == 1 &&
               n == 16;
    }

    bool Seal(const char *plain, u_int len, std::vector<char> *out) {
        auto *p = reinterpret_cast<const unsigned char *>(plain);
        unsigned char mac[16];
        out->resize(len + 8 + 24);
        auto *o = reinterpret_cast<unsigned char *>(out->data());
        int n1 = 0, n2 = 0;
        if (!Mac(&send_, p, len, mac) || !Cipher(&send_, p, static_cast<int>(len), o, &n1) ||
            !Cipher(&send_, mac, 16, o + n1, &n2))
            return false;
        out->resize(static_cast<size_t>(n1 + n2));
        return true;
    }

    bool Open(const char *sealed, u_int len, std::vector<char> *plain, u_int *plainLen) {
        if (len < 32 || len % 8 != 0) return false;
        auto *s = reinterpret_cast<const unsigned char *>(sealed);
        plain->resize(len + 8);
        auto *p = reinterpret_cast<unsigned char *>(plain->data());
        unsigned char remote[32], local[16];
        int n1 = 0, n2 = 0;
        if (!Cipher(&receive_, s, static_cast<int>(len - 24), p, &n1) ||
            !Cipher(&receive_, s + len - 24, 24, remote, &n2) || n2 != 16 ||
            !Mac(&receive_, p, static_cast<size_t>(n1), local) ||
            CRYPTO_memcmp(local, remote, 16) != 0)
            return false;
        *plainLen = static_cast<u_int>(n1);
        return true;
    }

    OSSL_LIB_CTX *lib_ = nullptr;
    EVP_CIPHER *des_ = nullptr;
    EVP_MAC *hmac_ = nullptr;
    int32_t sessionId_ = 0;
    Dir send_, receive_;
    std::vector<char> plain_, sealed_;
};

void Report(benchmark::State &state, const char *name, const Cost &lib, const Cost &bare) {
    double ratio = bare.wallUs > 0 ? lib.wallUs / bare.wallUs : 0;
    double cpuRatio = bare.cpuUs > 0 ? lib.cpuUs / bare.cpuUs : 0;
    printf(
        "%s: library %.2f us (CPU %.2f us, %.1f allocations), bare %.2f us (CPU %.2f us, %.1f "
        "allocations) per call; ratio %.2f, CPU ratio %.2f\n",
        name, lib.wallUs, lib.cpuUs, lib.allocs, bare.wallUs, bare.cpuUs, bare.allocs, ratio,
        cpuRatio);
    std::string n(name);
    state.counters[n + "_ratio"] = ratio;
    state.counters[n + "_cpu_ratio"] = cpuRatio;
    state.counters[n + "_lib_allocs"] = lib.allocs;
    state.counters[n + "_bare_allocs"] = bare.allocs;
}

// ZQ_CALL_BENCH_ONLY=clear or =sealed runs only the library's calls of that kind (five times as
// many), for a profiler attached to this process.
bool LibraryOnly(benchmark::State &state, const char *only) {
    bool encrypt = strcmp(only, "sealed") == 0;
    LibrarySession session;
    Cost cost;
    if (!session.Open(encrypt) || !Measure([&] { return session.Call(); }, &cost)) return false;
    for (int i = 0; i < 4; ++i)
        if (!Measure([&] { return session.Call(); }, &cost)) return false;
    printf("%s library only: %.2f us (CPU %.2f us, %.1f allocations) per call\n", only, cost.wallUs,
           cost.cpuUs, cost.allocs);
    state.counters["lib_cpu_us"] = cost.cpuUs;
    return true;
}

void BM_LibraryAgainstBareClient(benchmark::State &state) {
    const char *only = getenv("ZQ_CALL_BENCH_ONLY");
    for (auto _ : state) {
        if (only != nullptr) {
            if (!LibraryOnly(state, only)) state.SkipWithError("a library call failed");
            continue;
        }
        LibrarySession clear, sealed;
        if (!clear.Open(false) || !sealed.Open(true)) {
            state.SkipWithError("no library session on the test server");
            return;
        }
        CLIENT *client = ClientConnToPort("127.0.0.1", ZQ_PROGRAM_FAST, 21, gServer->port());
        BareSealer sealer;
        BareRequest request(sealed.Block());
        if (client == nullptr || !sealer.Open(sealed.Connection()->clntKeyInfo)) {
            state.SkipWithError("no bare client");
            return;
        }
        Cost libClear, bareClear, libSealed, bareSealed;
        // The library's first run of each kind only warms its connection; the second counts.
        bool ok = Measure([&] { return clear.Call(); }, &libClear) &&
                  Measure([&] { return BareClearCall(client, &request); }, &bareClear) &&
                  Measure([&] { return clear.Call(); }, &libClear) &&
                  Measure([&] { return sealed.Call(); }, &libSealed) &&
                  Measure([&] { return sealer.Call(client, &request); }, &bareSealed) &&
                  Measure([&] { return sealed.Call(); }, &libSealed);
        clnt_destroy(client);
        if (!ok) {
            state.SkipWithError("a call failed");
            return;
        }
        Report(state, "clear", libClear, bareClear);
        Report(state, "sealed", libSealed, bareSealed);
    }
}
BENCHMARK(BM_LibraryAgainstBareClient)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    zqtest::TestServer server;
    if (!server.Start()) {
        fprintf(stderr, "call_bench: %s\n", server.error().c_str());
        return 1;
    }
    gServer = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
