/* zq_clnt_call, the call every ordinary stub makes, and the clear call beneath it: the session
 * check, the request core's size-limit and encryption steps (hooks it installs), and the handle's
 * own call operation with guarded record routines. Relies on libtirpc and the wire guard.
 *
 * What the clear call needs of its handle (the socket and the time-out) is remembered when the
 * handle is made and when its time-out is set: asking the handle takes libtirpc's process-wide
 * lock and four signal-mask calls each time. A thread keeps the facts of the handle it called
 * last until any handle's facts change. */
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

#include "base/thread_memo.h"
#include "stubs/call_guard.h"
#include "stubs/stub_call.h"
#include "wire/xdr_session.h"

namespace {

// The wrapper's own time-out; the one set on the handle takes its place.
constexpr struct timeval kWrapperTimeout = {ZQ_STUB_TIMEOUT_SECONDS, 0};
// The whole call's deadline lies this far past the time-out, so that a server that says nothing
// at all still meets the RPC library's own time-out (and its message) first.
constexpr long kDeadlineGraceSeconds = 1;

std::atomic<const ZqClntCallHooks *> gHooks{nullptr};

// What the last guarded call of this thread decided where it overruled the RPC library, and the
// last failure ZqCallError reported.
struct Verdict {
    CLIENT *rh = nullptr;
    enum clnt_stat st = RPC_SUCCESS;
};
thread_local Verdict tOverruled;
thread_local enum clnt_stat tLastFailure = RPC_SUCCESS;
// The handle of this thread's last call to which an answer came back, in part or whole.
thread_local const CLIENT *tAnswered = nullptr;

int NoBytes(void *, void *, int) {
    return -1;
}

// The operations of the RPC library's record stream, from which a connection-oriented handle
// reads its replies; learnt from a stream made once for the purpose (none when it could not be
// allocated: then the next decode tries again).
using XdrOps = decltype(XDR::x_ops);
XdrOps RecordStreamOps() {
    static std::atomic<XdrOps> known{nullptr};
    XdrOps ops = known.load(std::memory_order_acquire);
    if (ops != nullptr) return ops;
    XDR probe = {};
    xdrrec_create(&probe, 0, 0, nullptr, NoBytes, NoBytes);
    if (probe.x_ops == nullptr) return nullptr;
    ops = probe.x_ops;
    XDR_DESTROY(&probe);
    known.store(ops, std::memory_order_release);
    return ops;
}

// Whether bytes of the connection wait in a record stream's buffer past the record just
// decoded. The rest of that record, if the routine left any, is skipped first: it is part of
// the answer.
bool LeftoverAfterRecord(XDR *xdrs) {
    XdrOps ops = RecordStreamOps();
    return ops != nullptr && xdrs->x_ops == ops && !xdrrec_eof(xdrs);
}

// Step 2: a request larger than the server accepts is refused before anything is sent. The
// limit applies to the plain encoded record, before any encryption.
bool OverSizeLimit(const ZqClntCallHooks *hooks, ZQSessionControlBlock *block, xdrproc_t xargs,
                   caddr_t argsp) {
    if (hooks == nullptr || hooks->requestSizeLimit == nullptr) return false;
    uint32_t limit = hooks->requestSizeLimit(block);
    if (limit == 0) return false;
    ZqGuardedRecord args = {xargs, argsp, FALSE};
    unsigned long size = xdr_sizeof(reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &args);
    if (size <= limit) return false;
    ZqStubNoteSizeLimitExceeded(block);
    return true;
}

// The socket of a handle and the time-out the RPC library uses in place of the one a call
// passes ({0, 0} when the handle has none of its own), as the handle answers them.
struct Facts {
    int fd = -1;
    struct timeval timeout = {0, 0};
};

bool Control(CLIENT *rh, u_int request, void *info) {
    return rh->cl_ops != nullptr && rh->cl_ops->cl_control != nullptr &&
           clnt_control(rh, request, static_cast<char *>(info));
}

struct timeval OwnTimeout(struct timeval t) {
    bool none = t.tv_sec < 0 || (t.tv_sec == 0 && t.tv_usec <= 0);
    return none ? timeval{0, 0} : t;
}

Facts AskHandle(CLIENT *rh) {
    Facts f;
    if (!Control(rh, CLGET_FD, &f.fd)) f.fd = -1;
    if (Control(rh, CLGET_TIMEOUT, &f.timeout))
        f.timeout = OwnTimeout(f.timeout);
    else
        f.timeout = {0, 0};
    return f;
}

std::mutex gFactsMutex;
std::unordered_map<const CLIENT *, Facts> &Remembered() {
    static auto *facts = new std::unordered_map<const CLIENT *, Facts>;
    return *facts;
}
zq::ChangeCount gFactsChanges;
thread_local zq::ThreadMemo<const CLIENT *, Facts> tFacts;

// The remembered facts of a handle; a handle made elsewhere (a test's) is asked.
Facts FactsOf(CLIENT *rh) {
    if (const Facts *f = tFacts.Find(rh, gFactsChanges)) return *f;
    {
        std::lock_guard<std::mutex> lock(gFactsMutex);
        auto it = Remembered().find(rh);
        if (it != Remembered().end()) {
            tFacts.Note(rh, it->second, gFactsChanges.Read());
            return it->second;
        }
    }
    return AskHandle(rh);
}

}  // namespace

extern "C" {

bool_t ZqXdrGuardedRecord(XDR *xdrs, ZqGuardedRecord *guarded) {
    if (guarded == nullptr || guarded->proc == nullptr) return FALSE;
    // No record: nothing to free, and nothing to encode or decode into (a failure, not a crash).
    if (guarded->record == nullptr) return xdrs->x_op == XDR_FREE;
    if (xdrs->x_op == XDR_DECODE) guarded->entered = TRUE;
    bool_t ok = ZqWireRunRecord(xdrs, guarded->proc, guarded->record);
    if (ok && xdrs->x_op == XDR_DECODE) {
        guarded->decoded = TRUE;
        if (LeftoverAfterRecord(xdrs)) guarded->leftover = TRUE;
    }
    return ok;
}

enum clnt_stat ZqClearCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp,
                           xdrproc_t xres, caddr_t resp, struct timeval timeout) {
    if (rh == nullptr || rh->cl_ops == nullptr || rh->cl_ops->cl_call == nullptr) return RPC_FAILED;
    ZqGuardedRecord args = {xargs, argsp, FALSE};
    ZqGuardedRecord result = {xres, resp, FALSE};
    const Facts facts = FactsOf(rh);
    const int fd = facts.fd;
    timeout = ZqRpcTimeout(timeout);
    struct timeval wait =
        facts.timeout.tv_sec == 0 && facts.timeout.tv_usec == 0 ? timeout : facts.timeout;
    wait.tv_sec += kDeadlineGraceSeconds;
    enum clnt_stat library, st;
    int callErrno;
    {
        ZqSigpipeHold hold;
        ZqCallDeadline deadline(fd, wait);
        errno = 0;
        library = CLNT_CALL(rh, proc, reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &args,
                            reinterpret_cast<xdrproc_t>(ZqXdrGuardedRecord), &result, timeout);
        callErrno = errno;
        if (library == RPC_SUCCESS) hold.NoWriteFailed();
        // A failure once the deadline has passed is the deadline's (the socket was shut down);
        // a reply that decoded in time stays a success.
        st = library != RPC_SUCCESS && deadline.Passed() ? RPC_TIMEDOUT : library;
    }
    // The RPC library can answer success for a reply it never read (a stream of zero record
    // marks does it): only a result routine that ran to its end on this reply is a success.
    if (st == RPC_SUCCESS && !result.decoded) st = RPC_CANTDECODERES;
    // An answer came back once the RPC library began reading this request's result, or took
    // bytes for its reply (a success it never decoded, as above): the request had gone out
    // whole, and the server may have done its work.
    const bool answered = result.entered || library == RPC_SUCCESS || library == RPC_CANTDECODERES;
    tAnswered = answered ? rh : nullptr;
    // What the RPC library could not allocate while reading the answer (its own and OpenSSL's
    // allocations leave ENOMEM behind) is a lack of memory like a record routine's of ours.
    if (answered && st != RPC_SUCCESS && callErrno == ENOMEM) ZqWireNoteNoMemory();
    // A stream whose next bytes are in doubt is closed, so that no later call reads them; so is
    // one that holds bytes after the answer, which no call asked for (the next call finds the
    // connection closed and makes another before it sends).
    bool doubt = st == RPC_CANTDECODERES || st == RPC_TIMEDOUT || result.leftover;
    if (doubt && fd >= 0) shutdown(fd, SHUT_RDWR);
    tOverruled = st != library ? Verdict{rh, st} : Verdict{};
    return st;
}

struct timeval ZqRpcTimeout(struct timeval timeout) {
    if (timeout.tv_sec >= ZQ_RPC_LONGEST_TIMEOUT_SECONDS)
        return {ZQ_RPC_LONGEST_TIMEOUT_SECONDS, 0};
    return timeout;
}

bool_t ZqRememberClient(CLIENT *rh, struct timeval timeout) {
    if (rh == nullptr) return FALSE;
    timeout = ZqRpcTimeout(timeout);
    Control(rh, CLSET_TIMEOUT, &timeout);
    const Facts facts = AskHandle(rh);
    std::lock_guard<std::mutex> lock(gFactsMutex);
    try {
        Remembered()[rh] = facts;
    } catch (const std::bad_alloc &) {
        // A handle whose socket no one could find would escape ZQCloseNetworkConnections and
        // the call's deadline: the creation fails instead.
        return FALSE;
    }
    gFactsChanges.Bump();
    return TRUE;
}

bool_t ZqSetClientTimeout(CLIENT *rh, struct timeval timeout) {
    timeout = ZqRpcTimeout(timeout);
    if (rh == nullptr || !Control(rh, CLSET_TIMEOUT, &timeout)) return FALSE;
    std::lock_guard<std::mutex> lock(gFactsMutex);
    auto it = Remembered().find(rh);
    if (it != Remembered().end()) {
        it->second.timeout = OwnTimeout(timeout);
        gFactsChanges.Bump();
    }
    return TRUE;
}

int ZqRememberedSocket(const CLIENT *rh) {
    std::lock_guard<std::mutex> lock(gFactsMutex);
    auto it = Remembered().find(rh);
    return it != Remembered().end() ? it->second.fd : -1;
}

void ZqForgetClient(const CLIENT *rh) {
    std::lock_guard<std::mutex> lock(gFactsMutex);
    if (Remembered().erase(rh) != 0) gFactsChanges.Bump();
}

void ZqCallError(CLIENT *rh, struct rpc_err *err) {
    *err = {};
    if (rh != nullptr && rh->cl_ops != nullptr && rh->cl_ops->cl_geterr != nullptr)
        clnt_geterr(rh, err);
    if (tOverruled.rh == rh && tOverruled.st != RPC_SUCCESS) {
        *err = {};
        err->re_status = tOverruled.st;
    }
    tOverruled = {};
    tLastFailure = err->re_status;
}

bool_t ZqCallAnswered(const CLIENT *rh) {
    return rh != nullptr && tAnswered == rh ? TRUE : FALSE;
}

void ZqForgetCallAnswer(void) {
    tAnswered = nullptr;
}

bool_t ZqClientHasStrayInput(CLIENT *rh) {
    if (rh == nullptr) return FALSE;
    const int fd = FactsOf(rh).fd;
    if (fd < 0) return FALSE;
    // Readable with no call in flight: bytes, the far end's close, or an error; any of them.
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 ? TRUE : FALSE;
}

void ZqNoteCallFailure(CLIENT *rh, enum clnt_stat st) {
    tOverruled = st != RPC_SUCCESS ? Verdict{rh, st} : Verdict{};
}

enum clnt_stat ZqLastCallFailure(void) {
    return tLastFailure;
}

void ZqForgetLastCallFailure(void) {
    tLastFailure = RPC_SUCCESS;
}

const ZqClntCallHooks *ZqSetClntCallHooks(const ZqClntCallHooks *hooks) {
    return gHooks.exchange(hooks);
}

int zq_clnt_call(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp, xdrproc_t xres,
                 caddr_t resp, struct timeval /*timeout: not used*/) {
    ZQSessionControlBlock *block = ZqThreadSession();
    if (block == nullptr) return ZQ_CLNT_CALL_REFUSED;
    if (rh == nullptr) return ZQ_CLNT_CALL_REFUSED;
    const ZqClntCallHooks *hooks = gHooks.load();
    if (OverSizeLimit(hooks, block, xargs, argsp)) return ZQ_CLNT_CALL_REFUSED;
    if (hooks != nullptr && hooks->encryptedCall != nullptr) {
        int sent = hooks->encryptedCall(block, rh, proc, xargs, argsp, xres, resp);
        if (sent != ZQ_CLNT_CALL_CLEAR) return sent;
    }
    return ZqClearCall(rh, proc, xargs, argsp, xres, resp, kWrapperTimeout) == RPC_SUCCESS
               ? ZQ_CLNT_CALL_OK
               : ZQ_CLNT_CALL_FAILED;
}

}  // extern "C"
