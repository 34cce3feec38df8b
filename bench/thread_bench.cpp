// Calls per second of many sessions on many threads: N threads (1, 2, 4, 8 and 16), each with a
// library session of its own on a loopback test server of its own (so that no server bounds the
// sum), calling ZQGetServerInfo back to back in clear and sealed, against as many threads of the
// bare client of bare_client.h on the same servers in the same round. Each round runs the library
// and the bare client one after the other for the same time; the best round of each counts.
// Prints a table of calls/s and the ratio, and whether the goal holds: the library at least 0.85
// of the bare client at 8 and 16 threads, and a call within 1.15x of a bare one on one thread.
//
//   thread_bench [--threads 1,2,4,8,16] [--seconds 0.5] [--rounds 5] [--modes clear,sealed]
//                [--only library|bare]
//
// --only runs one of the two clients (for strace -c or a profiler); the last line gives the calls
// each client made in the whole run, set-up and warm-up included, to divide a count by.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/server/zqtestd_harness.h"
#include "bare_client.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<int> threads = {1, 2, 4, 8, 16};
    double seconds = 0.5;
    int rounds = 5;
    bool clear = true, sealed = true;
    bool library = true, bare = true;
};

bool ParseOptions(int argc, char **argv, Options *o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        const char *value = argv[i + 1];
        if (name == "--threads") {
            o->threads.clear();
            for (const char *p = value; *p;) {
                char *end = nullptr;
                long n = strtol(p, &end, 10);
                if (end == p || n < 1 || n > 64) return false;
                o->threads.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
            }
        } else if (name == "--seconds") {
            o->seconds = atof(value);
        } else if (name == "--rounds") {
            o->rounds = atoi(value);
        } else if (name == "--modes") {
            o->clear = strstr(value, "clear") != nullptr;
            o->sealed = strstr(value, "sealed") != nullptr;
        } else if (name == "--only") {
            o->library = strcmp(value, "library") == 0;
            o->bare = strcmp(value, "bare") == 0;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !o->threads.empty() && o->seconds > 0 && o->rounds > 0 &&
           (o->clear || o->sealed) && (o->library || o->bare);
}

// What one thread calls with: its session and a bare client of its own server.
struct Peer {
    zqtest::TestServer server;
    zqbench::LibrarySession library;
    CLIENT *bare = nullptr;
    std::unique_ptr<zqbench::BareRequest> request;
    zqbench::BareSealer sealer;

    bool Open(std::string *why) {
        if (!server.Start()) return Fail(why, server.error());
        if (!library.Open(server.port(), true)) return Fail(why, "no library session");
        bare = ClientConnToPort("127.0.0.1", ZQ_PROGRAM_FAST, 21, server.port());
        if (bare == nullptr || !sealer.Open(library.Connection()->clntKeyInfo))
            return Fail(why, "no bare client");
        request = std::make_unique<zqbench::BareRequest>(library.Block());
        return true;
    }
    ~Peer() {
        if (bare) clnt_destroy(bare);
    }
    static bool Fail(std::string *why, const std::string &what) {
        *why = what;
        return false;
    }
};

// The calls of one thread until told to stop; false when one failed.
using Caller = std::function<bool(Peer &)>;

// n threads calling for the given time: the sum of their calls per second (0 when none ended in
// time, as on a loaded machine in a brief run), -1 on a failure. The calls made are added to *made.
double Run(std::vector<std::unique_ptr<Peer>> &peers, int n, double seconds, const Caller &call,
           long *made) {
    std::atomic<bool> go{false}, stop{false}, failed{false};
    std::atomic<long> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t)
        threads.emplace_back([&, peer = peers[t].get()] {
            while (!go.load()) std::this_thread::yield();
            long mine = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                if (!call(*peer)) {
                    failed = true;
                    break;
                }
                ++mine;
            }
            calls += mine;
        });
    Clock::time_point start = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread &t : threads) t.join();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    *made += calls.load();
    return failed ? -1 : static_cast<double>(calls.load()) / wall;
}

long gLibraryCalls = 0, gBareCalls = 0;

struct Row {
    int threads;
    double library = 0, bare = 0;
    double Ratio() const { return bare > 0 ? library / bare : 0; }
};

// The best of the rounds of each client, the library and the bare one back to back in each.
bool Measure(std::vector<std::unique_ptr<Peer>> &peers, const Options &o, bool sealed, Row *row) {
    for (int t = 0; t < row->threads; ++t) peers[t]->library.Seal(sealed);
    Caller library = [](Peer &p) { return p.library.Call(); };
    Caller bare =
        sealed ? Caller([](Peer &p) { return p.sealer.Call(p.bare, p.request.get()); })
               : Caller([](Peer &p) { return zqbench::BareClearCall(p.bare, p.request.get()); });
    // One client's calls per second for the time given (1 for a client left out), -1 on a failure.
    auto run = [&](bool wanted, const Caller &call, double seconds, long *made) {
        return wanted ? Run(peers, row->threads, seconds, call, made) : 1;
    };
    // A short warm-up of both: the first calls of a connection are not the steady state.
    if (run(o.library, library, o.seconds / 10, &gLibraryCalls) < 0 ||
        run(o.bare, bare, o.seconds / 10, &gBareCalls) < 0)
        return false;
    for (int r = 0; r < o.rounds; ++r) {
        double l = run(o.library, library, o.seconds, &gLibraryCalls);
        double b = run(o.bare, bare, o.seconds, &gBareCalls);
        if (l < 0 || b < 0) return false;
        row->library = std::max(row->library, o.library ? l : 0);
        row->bare = std::max(row->bare, o.bare ? b : 0);
    }
    return true;
}

// The goal: at least 0.85 of the bare client at 8 threads and more, within 1.15x on one thread.
bool MeetsGoal(const Row &row) {
    if (row.threads == 1) return row.Ratio() >= 1 / 1.15;
    if (row.threads >= 8) return row.Ratio() >= 0.85;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) {
        fprintf(stderr, "usage: thread_bench [--threads 1,2,4,8,16] [--seconds S] [--rounds R]\n");
        return 2;
    }
    int most = 0;
    for (int n : o.threads) most = std::max(most, n);
    // The servers are started here, on the thread that outlives them.
    std::vector<std::unique_ptr<Peer>> peers;
    for (int t = 0; t < most; ++t) {
        peers.push_back(std::make_unique<Peer>());
        std::string why;
        if (!peers.back()->Open(&why)) {
            fprintf(stderr, "thread_bench: %s\n", why.c_str());
            return 1;
        }
    }
    bool goal = true;
    printf("%-7s %7s %16s %16s %7s\n", "mode", "threads", "library calls/s", "bare calls/s",
           "ratio");
    for (bool sealed : {false, true}) {
        if (!(sealed ? o.sealed : o.clear)) continue;
        for (int n : o.threads) {
            Row row{n};
            if (!Measure(peers, o, sealed, &row)) {
                fprintf(stderr, "thread_bench: a call failed (%s, %d threads)\n",
                        sealed ? "sealed" : "clear", n);
                return 1;
            }
            bool met = MeetsGoal(row);
            goal = goal && met;
            printf("%-7s %7d %16.0f %16.0f %7.2f%s\n", sealed ? "sealed" : "clear", n, row.library,
                   row.bare, row.Ratio(), met ? "" : "  (below the goal)");
            fflush(stdout);
        }
    }
    if (o.library && o.bare)
        printf("goal (library >= 0.85 of bare at 8 and 16 threads, >= 1/1.15 at 1 thread): %s\n",
               goal ? "met" : "NOT met");
    printf("calls made: library %ld, bare %ld\n", gLibraryCalls, gBareCalls);
    return 0;
}
