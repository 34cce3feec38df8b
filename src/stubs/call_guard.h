/* What every call of the RPC library runs under, so that a broken or hostile server cannot harm
 * the host: SIGPIPE kept from the calling thread while it writes, and one deadline for the whole
 * call. Relies on POSIX signals and on a watchdog thread of the library's own (see below). */
#ifndef ZQ_STUBS_CALL_GUARD_H
#define ZQ_STUBS_CALL_GUARD_H

#include <signal.h>
#include <stddef.h>
#include <sys/time.h>

#ifdef __cplusplus

/* Blocks SIGPIPE in the calling thread for its lifetime. A SIGPIPE that a write of ours raised
 * meanwhile is consumed before the thread's mask is put back; one the host had pending already
 * stays pending. The host's handlers and dispositions are never changed. */
class ZqSigpipeHold {
  public:
    ZqSigpipeHold();
    ~ZqSigpipeHold();
    ZqSigpipeHold(const ZqSigpipeHold &) = delete;
    ZqSigpipeHold &operator=(const ZqSigpipeHold &) = delete;
    /* Every write under the hold succeeded (the call did): none can have raised SIGPIPE, so
     * nothing needs looking for when the hold ends. */
    void NoWriteFailed() { mayHaveRaised_ = false; }

  private:
    sigset_t saved_;
    bool blocked_ = false;
    bool changed_ = false;  // SIGPIPE was not blocked before
    bool pendingBefore_ = false;
    bool mayHaveRaised_ = true;
};

struct ZqDeadlineSlot;

/* One deadline over one call on socket fd: when it passes before the call ends, the watchdog
 * shuts the socket down, which ends every wait of the RPC library on it, however the server
 * trickles its bytes. The socket is never touched after the guard's end. A negative fd, a
 * non-positive time-out or one past a year watches nothing, and so does a guard nested more
 * than ZQ_DEADLINE_NESTING deep in one thread.
 *
 * A guard arms a deadline slot of its own thread, which the thread keeps from call to call:
 * arming and disarming take no lock shared with other threads and allocate nothing once the
 * thread has its slot. The slots go back to the pool when the thread ends, not when it calls
 * exit (an atexit handler's calls still have them). A guard made after the thread's slots went
 * back (by a clean-up of the thread that runs after the library's) takes a slot of the pool for
 * its own life. The
 * watchdog is one thread of the library that scans every slot, started by the first guarded call
 * and stopped by ZqStopCallWatch once no guard is left (the core calls it when its last session
 * ends); a process forked from a program with the thread starts its own when it needs one. */
#define ZQ_DEADLINE_NESTING 4
class ZqCallDeadline {
  public:
    ZqCallDeadline(int fd, struct timeval timeout);
    ~ZqCallDeadline();
    ZqCallDeadline(const ZqCallDeadline &) = delete;
    ZqCallDeadline &operator=(const ZqCallDeadline &) = delete;
    /* True once the deadline has passed and the socket was shut down. */
    bool Passed() const;

  private:
    ZqDeadlineSlot *slot_ = nullptr;
    unsigned long long armed_ = 0;  // the slot's state word while this guard holds it
    bool own_ = false;              // slot_ is this guard's alone, not its thread's
};

extern "C" {
#endif

/* Stops the watchdog thread when no call is guarded; a later guarded call starts it again. */
void ZqStopCallWatch(void);
/* The deadline slots the watchdog's pool has made, taken or free (a test's look at its size). */
size_t ZqCallWatchSlots(void);

#ifdef __cplusplus
}
#endif

#endif
