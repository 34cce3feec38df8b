// The allocation-failure test: the scenario of scenario.cpp runs in a fresh child process for
// each k, with the k-th allocation failing once or every allocation failing from the k-th on,
// against zqtestd servers of the parent's. The program has two builds (failing_alloc.cpp): in
// one only the library's own allocations count, in the other every allocation of the scenario's
// thread, OpenSSL's, libtirpc's and glibc's included. The parent never initialises the library,
// so each child also meets the once-per-process set-up with allocations failing. A dry run
// counts the scenario's allocations call by call; a call that allocates little is run at every
// k, one that allocates much is sampled, within a budget of runs per mode. The parent judges
// every child: a normal exit without a sanitizer report, every call's return code 0 to 4, no
// exception crossing a call, results that are what the call said, (failing once) a session
// that still works afterwards, and from the server's call log, no create that reached the
// server twice where that made a second object or the call still reported success.
//
// Environment: ZQ_ALLOC_RUNS (runs per mode, default 1500), ZQ_ALLOC_EXHAUSTIVE=1 (every k),
// ZQ_ALLOC_JOBS (children at once, default 8), ZQ_ALLOC_ONLY=once:K or lasting:K (one run,
// its whole output shown), ZQ_ALLOC_TOLERATE=known (failures at the sites the tolerance table
// names are listed but do not fail the test), ZQ_ALLOC_SPARE_NEW=1 (operator new never fails:
// the paths behind what the malloc family returns, past the exceptions of a failing new),
// ZQ_ALLOC_DETAILED (failing runs shown with their reports, default 25).
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "failing_alloc.h"
#include "scenario.h"
#include "zqtestd_harness.h"

namespace {

using zqalloc::Failing;

#ifdef ZQALLOC_INTERPOSE
const char kAllocator[] = "the process's malloc family, interposed";
#else
const char kAllocator[] = "the library's malloc family, wrapped";
#endif

const char *ModeName(Failing mode) {
    switch (mode) {
        case Failing::kNever:
            return "dry";
        case Failing::kOnce:
            return "once";
        case Failing::kFromNow:
            return "lasting";
    }
    return "?";
}

long EnvNumber(const char *name, long fallback) {
    const char *v = getenv(name);
    return v && *v ? strtol(v, nullptr, 10) : fallback;
}

std::string ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// One child's run and what it left.
struct Run {
    Failing mode;
    long k;
    long number;
    pid_t pid = -1;
    int slot = 0;
    time_t started = 0;
    bool killed = false;
    int status = 0;
    std::string out, err;
    long logFrom = 0;   // the server's call log before the run
    std::string calls;  // what the run added to it
};

// A failure of a run: which call, what happened.
struct Finding {
    std::string call, what;
};

class Runner {
  public:
    Runner(std::vector<std::unique_ptr<zqtest::TestServer>> &servers, const std::string &dir)
        : servers_(servers), dir_(dir) {}

    // Runs every run, jobs at once (one server each), and fills in what each left.
    void RunAll(std::vector<Run> &runs) {
        std::vector<Run *> running(servers_.size(), nullptr);
        size_t next = 0, done = 0;
        while (done < runs.size()) {
            for (size_t slot = 0; slot < running.size() && next < runs.size(); ++slot) {
                if (running[slot]) continue;
                Start(runs[next], static_cast<int>(slot));
                running[slot] = &runs[next++];
            }
            int st = 0;
            pid_t pid = waitpid(-1, &st, WNOHANG);
            if (pid <= 0) {
                Watch(running);
                usleep(2000);
                continue;
            }
            for (Run *&r : running) {
                if (r == nullptr || r->pid != pid) continue;
                r->status = st;
                Collect(*r);
                r = nullptr;
                ++done;
            }
        }
    }

  private:
    std::string Path(const Run &r, const char *what) const {
        return dir_ + "/" + std::to_string(r.number) + "." + what;
    }
    void Start(Run &r, int slot) {
        r.slot = slot;
        r.started = time(nullptr);
        unsigned port = servers_[slot]->port();
        struct stat st;
        r.logFrom = stat(servers_[slot]->LogPath().c_str(), &st) == 0 ? st.st_size : 0;
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(Path(r, "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(Path(r, "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) _exit(120);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            close(out);
            close(err);
            exit(zqalloc::RunScenario(r.mode, r.k, r.number, port, Path(r, "rec")));
        }
        r.pid = pid;
    }
    // A child that hangs is ended (and reported as hanging).
    void Watch(std::vector<Run *> &running) {
        time_t now = time(nullptr);
        for (Run *r : running)
            if (r && !r->killed && now - r->started > kHangSeconds) {
                r->killed = true;
                kill(r->pid, SIGKILL);
            }
    }
    void Collect(Run &r) {
        r.out = ReadFile(Path(r, "out"));
        r.err = ReadFile(Path(r, "err"));
        std::ifstream log(servers_[r.slot]->LogPath(), std::ios::binary);
        log.seekg(r.logFrom);
        std::stringstream calls;
        calls << log.rdbuf();
        r.calls = calls.str();
        unlink(Path(r, "out").c_str());
        unlink(Path(r, "err").c_str());
        // A child that did not end cleanly leaves its recorder's files.
        unlink(Path(r, "rec.cmd").c_str());
        unlink(Path(r, "rec.res").c_str());
    }

    static constexpr int kHangSeconds = 120;
    std::vector<std::unique_ptr<zqtest::TestServer>> &servers_;
    std::string dir_;
};

std::vector<std::string> Words(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// What the dry run's calls returned and delivered.
struct Expected {
    std::map<std::string, int> rc;
    std::map<std::string, std::string> result;
};

// The text after the first two words of a line.
std::string Rest(const std::string &line) {
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    return second == std::string::npos ? "" : line.substr(second + 1);
}

// The scenario's creates, by the procedure that the server's call log names. A second arrival
// of an entry or a field (whose id the server chooses) is a second object; one of a form or a
// filter (a name of the caller's) is refused by the server, so it is wrong where the call still
// reports success.
struct Create {
    const char *call;
    int proc;
    bool eachArrivalMakesOne;
};
const Create kCreates[] = {
    {"ZQCreateSchema", 9, false},
    {"ZQCreateField", 14, true},
    {"ZQCreateEntry", 3, true},
    {"ZQCreateFilter", 23, false},
};

// How many of the run's calls of procedure proc the server served ("ok": they reached its
// dispatcher, were decoded and decrypted).
int Arrivals(const Run &r, int proc) {
    std::string procedure = " proc=" + std::to_string(proc) + " ";
    std::string user = " user=" + zqalloc::RunUser(r.number) + " ";
    int n = 0;
    std::istringstream lines(r.calls);
    for (std::string line; std::getline(lines, line);)
        if (line.find(procedure) != std::string::npos && line.find(user) != std::string::npos &&
            line.size() >= 3 && line.compare(line.size() - 3, 3, " ok") == 0)
            ++n;
    return n;
}

// What is wrong with a run; empty when nothing is. A call that succeeded while every call
// before it returned what the dry run's did must deliver what the dry run's delivered.
std::vector<Finding> Judge(const Run &r, const Expected &expected) {
    std::vector<Finding> found;
    std::string last = "(before any call)";
    bool finished = false, asBefore = true, comparable = false;
    std::map<std::string, int> rcs;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = Words(line);
        if (w.size() < 2) continue;
        if (w[0] == "call") last = w[1];
        if (w[0] == "rc" && w.size() >= 3) {
            int rc = atoi(w[2].c_str());
            rcs[w[1]] = rc;
            if (rc < 0 || rc > 4) found.push_back({w[1], "return code " + w[2] + " out of 0 to 4"});
            auto dry = expected.rc.find(w[1]);
            comparable = asBefore && rc <= 1;
            if (dry == expected.rc.end() || dry->second != rc) asBefore = false;
        }
        if (w[0] == "exception") {
            found.push_back({w[1], "escaped exception " + Rest(line)});
            asBefore = false;
        }
        if (w[0] == "result" && comparable) {
            auto dry = expected.result.find(w[1]);
            if (dry != expected.result.end() && dry->second != Rest(line))
                found.push_back({w[1], "success with a wrong result: \"" + Rest(line) +
                                           "\" instead of \"" + dry->second + "\""});
        }
        if (w[0] == "unusable") found.push_back({w[1], "session unusable afterwards: " + line});
        if (w[0] == "done") finished = true;
    }
    for (const Create &c : kCreates) {
        int n = Arrivals(r, c.proc);
        if (n <= 1) continue;
        auto rc = rcs.find(c.call);
        bool success = rc != rcs.end() && rc->second <= 1;
        if (!success && !c.eachArrivalMakesOne) continue;
        std::string how = rc == rcs.end() ? "the call never returned"
                                          : "the call returned " + std::to_string(rc->second);
        found.push_back({c.call, "the create reached the server " + std::to_string(n) + " times" +
                                     (c.eachArrivalMakesOne ? " (as many objects), " : ", ") +
                                     how});
    }
    if (r.killed) {
        found.push_back({last, "hang (ended after " + std::to_string(120) + " s)"});
    } else if (WIFSIGNALED(r.status)) {
        found.push_back({last, "signal " + std::to_string(WTERMSIG(r.status)) + " (" +
                                   strsignal(WTERMSIG(r.status)) + ")"});
    } else if (WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) {
        found.push_back(
            {finished ? "(at exit)" : last, "exit code " + std::to_string(WEXITSTATUS(r.status))});
    } else if (!finished) {
        found.push_back({last, "ended without finishing the scenario"});
    }
    for (const char *report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (r.err.find(report) != std::string::npos && found.empty())
            found.push_back({last, std::string("sanitizer report (") + report + ")"});
    return found;
}

// backtrace_symbols_fd names only exported functions; the others get their function and line
// from one addr2line per report, which is cheap for the few failing runs.
std::string Symbolize(const std::string &err) {
    std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    char exe[4096];
    ssize_t n = readlink(self.c_str(), exe, sizeof exe - 1);
    if (n <= 0) return err;
    exe[n] = '\0';
    std::vector<std::string> lines, offsets;
    std::vector<int> asked;  // per line, the index of its offset or -1
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        size_t open = line.find("(+0x");
        int index = -1;
        if (open != std::string::npos && line.find(".so") > open) {
            size_t close = line.find(')', open);
            index = static_cast<int>(offsets.size());
            offsets.push_back(line.substr(open + 2, close - open - 2));
        }
        lines.push_back(line);
        asked.push_back(index);
    }
    std::vector<std::string> symbols;
    if (!offsets.empty()) {
        std::string command = "addr2line -f -C -e '" + std::string(exe) + "'";
        for (const std::string &o : offsets) command += " " + o;
        if (FILE *p = popen(command.c_str(), "r")) {
            char buf[2048];
            std::string function;
            for (int i = 0; fgets(buf, sizeof buf, p); ++i) {
                std::string part(buf);
                if (!part.empty() && part.back() == '\n') part.pop_back();
                if (i % 2 == 0)
                    function = part;
                else
                    symbols.push_back(function + " at " + part);
            }
            pclose(p);
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        int index = asked[i];
        bool named = index >= 0 && static_cast<size_t>(index) < symbols.size();
        out += named ? "    " + symbols[index] + "\n" : lines[i] + "\n";
    }
    return out;
}

// The places where other work is under way on failures already known; with
// ZQ_ALLOC_TOLERATE=known a failure whose report names one is listed, not failed. Each row is
// a fragment of a frame (function or file) near the top of a stack in the child's report.
struct Known {
    const char *kind, *fragment;
};
const Known kKnown[] = {
    {"exception crossing an exported call", "bad_alloc"},
    {"client remembered", "ZqRememberClient"},
    {"source id", "source_id.cpp"},
    {"qualification parser", "qual_parser.cpp"},
    {"result printer", "result_frame.cpp"},
    {"session set-up and clean-up", "DoZQInitialization"},
    {"session set-up and clean-up", "ZQTermination"},
    {"stub index", "Stubs()"},
    {"resolved steps", "hop_engine.cpp"},
    {"call watch", "Dog()"},
    {"call watch", "call_guard.cpp"},
    {"thread-local packaging", "xdr_packaging.cpp"},
    {"thread-local compression", "compress.cpp"},
    {"record allocator", "record_alloc.cpp"},
    {"session registry", "session_binding.cpp"},
    {"session registry", "ZqRegisterSession"},
};

// The top frames of each stack of the report (the failing allocation's, a fatal signal's, a
// sanitizer's), where the known fragments are looked for.
std::string TopFrames(const std::string &report) {
    std::string tops;
    int depth = 99;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        bool frame = line.rfind("    ", 0) == 0 || line.find(" in ") != std::string::npos;
        if (!frame) {
            depth = 0;
            tops += line + "\n";
            continue;
        }
        // Frames of the allocator itself and of the C++ runtime come before the site.
        if (line.find("failing_alloc") != std::string::npos ||
            line.find("operator new") != std::string::npos ||
            line.find("libstdc++") != std::string::npos ||
            line.find("asan_") != std::string::npos || line.find("__wrap_") != std::string::npos)
            continue;
        if (depth++ < 5) tops += line + "\n";
    }
    return tops;
}

const char *KnownKind(const std::vector<Finding> &found, const std::string &err) {
    std::string whats;
    for (const Finding &f : found) whats += f.what + "\n";
    for (const Known &k : kKnown)
        if (whats.find(k.fragment) != std::string::npos) return k.kind;
    std::string tops = TopFrames(Symbolize(err));
    for (const Known &k : kKnown)
        if (tops.find(k.fragment) != std::string::npos) return k.kind;
    return nullptr;
}

// What a shared library does with a failed allocation of its own, which the library cannot
// mend: OpenSSL keeps a run-once set-up or a method store that failed (its calls then fail with
// the crypto library's message for good) and crashes on some of its own failure paths; ICU keeps
// a failed load of its converter data (conversions fail for good); glibc's host look-up crashes
// or asserts. The interposed build puts a failing run down to one of them only when the failing
// allocation was made inside that library under one of its marker frames (from the allocator up
// to the program's first frame, every frame is the library's, its modules' and the loader's that
// loads them, the C library's run-once and thread code, the sanitizer's interceptors) and every
// finding is one that the
// library's failure explains: the session left unusable with that library's message, or a crash
// whose first frame is the library's. A create that reached the server twice, a wrong result, an
// escaped exception, a code out of range, a hang or any other report never is.
#ifdef ZQALLOC_INTERPOSE
struct Outside {
    const char *kind;
    const char *library;     // the module as backtraces name it
    const char *modules;     // the library's own loadable modules (and the loader that loads them)
    const char *markers[8];  // one of them stands in the failing allocation's frames
    std::vector<int> messages;  // what a session the failure left unusable answers
};
const Outside kOutside[] = {
    {"OpenSSL keeps what a failed allocation of its own set-up left",
     "libcrypto.so",
     "/ossl-modules/",
     {"run_once", "OSSL_PROVIDER", "_fetch", "OPENSSL_init", "RAND_get0", "CONF_modules",
      "OSSL_LIB_CTX_new"},
     {9005}},
    {"ICU keeps a failed load of its converter data",
     "libicuuc.so",
     nullptr,
     {"ucnv_", "udata"},
     {559, 9009}},
    {"glibc's host look-up under a failed allocation",
     "libc.so.6",
     nullptr,
     {"__nss_", "gethostbyname"},
     {}},
};

// The frame lines of the report's section that begins with the line head ("failing
// allocation:" or "fatal signal:"), in order.
std::vector<std::string> Section(const std::string &err, const char *head) {
    std::vector<std::string> frames;
    std::istringstream lines(err);
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(head) != std::string::npos) {
            in = true;
            continue;
        }
        if (!in) continue;
        bool frame = line.find('[') != std::string::npos;  // backtrace_symbols_fd lines
        if (!frame) {
            if (!frames.empty()) break;
            continue;
        }
        frames.push_back(line);
    }
    return frames;
}

bool OfProgram(const std::string &frame) {
    return frame.find("zq_alloc_failure") != std::string::npos;
}

// The allocator's own frames (the program's malloc, the sanitizer's backtrace).
bool OfAllocator(const std::string &frame) {
    return OfProgram(frame) || frame.find("libasan.so") != std::string::npos;
}

// Whether the failing allocation was made inside the library under one of its markers.
bool AllocatedInside(const Outside &o, const std::string &err) {
    std::vector<std::string> frames = Section(err, "failing allocation:");
    size_t i = 0;
    while (i < frames.size() && OfAllocator(frames[i])) ++i;
    bool marked = false, any = false;
    for (; i < frames.size() && !OfProgram(frames[i]); ++i) {
        // The library's frames, and between them the C library's run-once and thread code and
        // the sanitizer's interceptors.
        bool own = frames[i].find(o.library) != std::string::npos;
        bool between = frames[i].find("libc.so.6") != std::string::npos ||
                       frames[i].find("libasan.so") != std::string::npos ||
                       (o.modules && frames[i].find(o.modules) != std::string::npos) ||
                       (o.modules && frames[i].find("/ld-linux") != std::string::npos);
        if (!own && !between) return false;
        any = any || own;
        for (const char *m : o.markers)
            if (m && frames[i].find(m) != std::string::npos) marked = true;
    }
    return any && marked;
}

// Whether the run's crash began in the library: its first frame, or the first past the C
// library's that the library called (a lock it handed over NULL).
bool CrashedInside(const Outside &o, const std::string &err) {
    for (const std::string &frame : Section(err, "fatal signal:")) {
        if (frame.find(o.library) != std::string::npos) return true;
        if (frame.find("libc.so.6") == std::string::npos) return false;
    }
    return false;
}

// Whether an "unusable" finding names only the library's messages.
bool UnusableWith(const Outside &o, const std::string &what) {
    std::vector<std::string> w = Words(what);
    // "session unusable afterwards: unusable CALL RC MSG;..."
    if (w.size() < 6 || w[3] != "unusable") return false;
    bool any = false;
    for (size_t i = 6; i < w.size(); ++i) {
        std::string n = w[i];
        if (!n.empty() && n.back() == ';') n.pop_back();
        if (n.empty()) continue;
        if (std::find(o.messages.begin(), o.messages.end(), atoi(n.c_str())) == o.messages.end())
            return false;
        any = true;
    }
    return any;
}

const char *OutsideKind(const std::vector<Finding> &found, const Run &r) {
    for (const Outside &o : kOutside) {
        if (!AllocatedInside(o, r.err)) continue;
        bool explained = !found.empty();
        for (const Finding &f : found) {
            // The interposed build's own handler reports every crash, under the sanitizer too.
            bool crash = f.what.rfind("signal ", 0) == 0;
            if (crash ? !CrashedInside(o, r.err) : !UnusableWith(o, f.what)) explained = false;
        }
        if (explained) return o.kind;
    }
    return nullptr;
}
#else
const char *OutsideKind(const std::vector<Finding> &, const Run &) {
    return nullptr;
}
#endif

// The allocation numbers to fail: all of them when they fit the budget; otherwise every one
// of the calls that allocate little and evenly spread ones of the others, each call its share.
std::vector<long> Plan(const std::vector<std::pair<std::string, long>> &starts, long total,
                       long budget) {
    std::vector<long> ks;
    if (budget <= 0 || budget >= total) {
        for (long k = 1; k <= total; ++k) ks.push_back(k);
        return ks;
    }
    struct Stretch {
        long first, size;
    };
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < starts.size(); ++i) {
        long first = starts[i].second + 1;
        long end = i + 1 < starts.size() ? starts[i + 1].second : total;
        if (end >= first) stretches.push_back({first, end - first + 1});
    }
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch &a, const Stretch &b) { return a.size < b.size; });
    long left = budget;
    for (size_t i = 0; i < stretches.size(); ++i) {
        long share = left / static_cast<long>(stretches.size() - i);
        const Stretch &s = stretches[i];
        long take = std::min(s.size, std::max(share, 1L));
        for (long j = 0; j < take; ++j) ks.push_back(s.first + j * s.size / take);
        left -= take;
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    return ks;
}

// A failing run: a line per finding, and for the first ones (detailed) the child's report with
// the failing allocation's backtrace.
void ShowRun(const Run &r, const std::vector<Finding> &found, const char *known, bool detailed) {
    for (const Finding &f : found)
        printf("%s mode=%s k=%ld call=%s: %s\n", known ? "KNOWN" : "FAIL", ModeName(r.mode), r.k,
               f.call.c_str(), f.what.c_str());
    if (!detailed) return;
    if (known) {
        printf("    (tolerated: %s)\n", known);
        return;
    }
    std::string report = Symbolize(r.err);
    std::istringstream lines(report);
    int shown = 0;
    for (std::string line; std::getline(lines, line) && shown < 80; ++shown)
        printf("    | %s\n", line.c_str());
}

// Sanitizer options that make a report end the child with a non-zero exit (leaks included),
// set before the sanitizer runtime starts: the program starts itself again with them.
void ReexecWithSanitizerOptions(char **argv) {
#if defined(__SANITIZE_ADDRESS__)
    if (getenv("ZQ_ALLOC_SANITIZER_SET")) return;
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    std::string ubsan = getenv("UBSAN_OPTIONS") ? getenv("UBSAN_OPTIONS") : "";
#ifdef ZQALLOC_INTERPOSE
    // OpenSSL and glibc leak on their own failure paths, and their blocks cannot be told from
    // ours that they allocate for us: the library's own leaks are the wrapped build's to find.
    asan += ":detect_leaks=0:abort_on_error=0:exitcode=86:handle_abort=1";
#else
    asan += ":detect_leaks=1:abort_on_error=0:exitcode=86:handle_abort=1";
#endif
    ubsan += ":halt_on_error=1:print_stacktrace=1:exitcode=87";
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
    setenv("ZQ_ALLOC_SANITIZER_SET", "1", 1);
    execv("/proc/self/exe", argv);
    perror("execv");
#else
    (void)argv;
#endif
}

}  // namespace

int main(int, char **argv) {
    ReexecWithSanitizerOptions(argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    char dirTemplate[] = "/tmp/zqallocrunsXXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) {
        perror("mkdtemp");
        return 1;
    }
    std::string dir = dirTemplate;
    long jobs = std::max(1L, EnvNumber("ZQ_ALLOC_JOBS", 8));
    std::vector<std::unique_ptr<zqtest::TestServer>> servers;
    for (long i = 0; i < jobs; ++i) {
        servers.push_back(std::make_unique<zqtest::TestServer>());
        if (!servers.back()->Start()) {
            printf("FAIL: no test server: %s\n", servers.back()->error().c_str());
            return 1;
        }
    }
    Runner runner(servers, dir);
    bool tolerate =
        getenv("ZQ_ALLOC_TOLERATE") && strcmp(getenv("ZQ_ALLOC_TOLERATE"), "known") == 0;

    // One run asked for by name: everything it wrote.
    if (const char *only = getenv("ZQ_ALLOC_ONLY")) {
        std::string spec = only;
        size_t colon = spec.find(':');
        Failing mode = spec.compare(0, colon, "lasting") == 0 ? Failing::kFromNow : Failing::kOnce;
        std::vector<Run> one = {{mode, atol(spec.c_str() + colon + 1), 1}};
        runner.RunAll(one);
        std::vector<Finding> found = Judge(one[0], Expected());
        printf("%s%s", one[0].out.c_str(), Symbolize(one[0].err).c_str());
        std::istringstream calls(one[0].calls);
        for (std::string line; std::getline(calls, line);) printf("server: %s\n", line.c_str());
        ShowRun(one[0], found, nullptr, true);
        rmdir(dir.c_str());
        return found.empty() ? 0 : 1;
    }

    // The dry run: the scenario's allocations, call by call; it must run cleanly.
    std::vector<Run> dry = {{Failing::kNever, 0, 0}};
    runner.RunAll(dry);
    std::vector<std::pair<std::string, long>> starts;
    long total = -1;
    bool dryErrors = false;
    std::istringstream lines(dry[0].out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = Words(line);
        if (w.size() >= 3 && w[0] == "call") starts.push_back({w[1], atol(w[2].c_str())});
        if (w.size() >= 4 && w[0] == "rc" && atoi(w[2].c_str()) > 1)
            printf("FAIL: the dry run's %s: %s\n", w[1].c_str(), line.c_str()), dryErrors = true;
        if (w.size() == 2 && w[0] == "done") total = atol(w[1].c_str());
    }
    Expected expected;
    std::istringstream dryLines(dry[0].out);
    for (std::string line; std::getline(dryLines, line);) {
        std::vector<std::string> w = Words(line);
        if (w.size() >= 3 && w[0] == "rc") expected.rc[w[1]] = atoi(w[2].c_str());
        if (w.size() >= 2 && w[0] == "result") expected.result[w[1]] = Rest(line);
    }
    std::vector<Finding> dryFound = Judge(dry[0], expected);
    if (total <= 0 || dryErrors || !dryFound.empty() ||
        dry[0].out.find("rc ZQ") == std::string::npos) {
        printf("FAIL: the dry run did not run cleanly\n%s%s", dry[0].out.c_str(),
               dry[0].err.c_str());
        return 1;
    }
    // The scenario's calls were recorded.
    if (dry[0].out.find("recorded -1") != std::string::npos ||
        dry[0].out.find("recorded 0\n") != std::string::npos) {
        printf("FAIL: the dry run's session wrote no command file\n");
        return 1;
    }
    // The scenario's first contact exchanged keys, and its calls went encrypted.
    if (servers[0]->CountCalls({"proc=95 "}) < 1 || servers[0]->CountCalls({"enc=1"}) < 1) {
        printf("FAIL: the dry run's session did not exchange keys and encrypt\n");
        return 1;
    }
    // Each create of the dry run reached the server once: the runs' counts of them mean something.
    for (const Create &c : kCreates)
        if (Arrivals(dry[0], c.proc) != 1) {
            printf("FAIL: the dry run's %s reached the server %d times\n", c.call,
                   Arrivals(dry[0], c.proc));
            return 1;
        }
    printf("dry run (%s): %ld allocations in %zu calls\n", kAllocator, total, starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        printf("    %-28s from %ld\n", starts[i].first.c_str(), starts[i].second + 1);

    bool exhaustive = EnvNumber("ZQ_ALLOC_EXHAUSTIVE", 0) != 0;
    long budget = exhaustive ? 0 : EnvNumber("ZQ_ALLOC_RUNS", 1500);
    std::vector<Run> runs;
    long number = 1;
    for (Failing mode : {Failing::kOnce, Failing::kFromNow})
        for (long k : Plan(starts, total, budget)) runs.push_back({mode, k, number++});
    bool everyK = exhaustive || budget >= total;
    printf("%zu runs (%s), %ld at once\n", runs.size(), everyK ? "every k" : "sampled", jobs);
    runner.RunAll(runs);

    // Reports beyond the first ones cost time (addr2line) and say little more.
    const int kDetailed = static_cast<int>(EnvNumber("ZQ_ALLOC_DETAILED", 25));
    int failed = 0, known = 0;
    std::map<std::string, int> kinds;
    for (const Run &r : runs) {
        std::vector<Finding> found = Judge(r, expected);
        if (found.empty()) continue;
        const char *kind = OutsideKind(found, r);
        if (kind == nullptr && tolerate) kind = KnownKind(found, r.err);
        ShowRun(r, found, kind, kind || failed < kDetailed);
        if (kind) {
            ++known;
            ++kinds[kind];
        } else {
            ++failed;
        }
    }
    for (const auto &[kind, count] : kinds) printf("known: %d runs at %s\n", count, kind.c_str());
    printf("%zu runs: %d failed, %d tolerated as known\n", runs.size(), failed, known);
    rmdir(dir.c_str());
    for (auto &s : servers) {
        int status = s->Stop();
        if (status != 0) {
            printf("FAIL: a test server ended with %d\n", status);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
