// The frame every exported call that talks to a server runs through, written once: status reset,
// session lookup, checks, the recorder's command entry, the control-record load, the argument
// record, the request core, the move of the answer, the merge of the server's messages, the cache
// id, the result block and the return code; and the chunk loop of the chunked calls. A call is a
// CallRow (stub, queue, time-out, time-out message) and a steps struct that replaces only the
// steps in which it differs. Relies on the request core and on the generated layout pairs.
#ifndef ZQ_API_CALL_FRAME_H
#define ZQ_API_CALL_FRAME_H

#include <stdint.h>

#include <algorithm>

#include <zq/messages.h>
#include <zq/zq.h>

#include "core/request.h"
#include "core/session.h"
#include "status/status.h"
#include "zq_layout_pairs.h"
#include "zq_stubs.h"

#include "recorder/recorded_call.h"

namespace zqapi {

// Which of the session's time-outs a call waits for (read when the call is made).
enum class Wait { Normal, Long, XLong };

struct CallRow {
    const char *name;  // the call's name, as the recorder writes it
    ZqStubProc stub;   // the stub of the call's procedure (protocol 21 unless said otherwise)
    unsigned int queue;
    Wait wait;
    int timeoutMessage;
    // Where the stub is looked up when the call is made instead (a table a test may replace).
    ZqStubProc (*lookup)() = nullptr;
    // The queue whose connection keeps the reply's cache id (-1: the call's own; the fast queue
    // for a chunked call on the list queue, whose connection ends with the call).
    int saveQueue = -1;
    // The shortest time-out the call waits, whatever the session's setting says (0: none).
    int minTimeout = 0;
};

inline unsigned int SaveQueueOf(const CallRow &row) {
    return row.saveQueue < 0 ? row.queue : static_cast<unsigned int>(row.saveQueue);
}

template <typename Stub>
constexpr ZqStubProc StubOf(Stub stub) {
    return reinterpret_cast<ZqStubProc>(stub);
}

// The result of the checks of a call that has nothing to do: it returns 0 with no message.
constexpr int kNothingToDo = -1;
// The result of the checks of a call that added a warning and sends nothing: it returns 1.
constexpr int kWarnedNothingToDo = -2;

// The recorder's two points of a call: the command entry and the result block.
using Recording = ZqRecordedCall;

// The session's recorder switched off for the library's own calls, and back on at the end of the
// scope, however it ends (an exception that the barrier turns into the call's error included), so
// that the recorder never stays off for the rest of the session.
class RecorderOff {
  public:
    explicit RecorderOff(ZQControlStruct *control)
        : session_(ZqSessionOfControl(control, nullptr)) {
        if (session_) {
            saved_ = session_->logFlag;
            session_->logFlag = FALSE;
        }
    }
    ~RecorderOff() {
        if (session_) session_->logFlag = saved_;
    }
    RecorderOff(const RecorderOff &) = delete;
    RecorderOff &operator=(const RecorderOff &) = delete;

  private:
    ZQSessionControlBlock *session_;
    ZQBoolean saved_ = FALSE;
};

// Whether a reply's status list refuses it.
inline bool Refused(ZqStatusList6 *status) {
    return ZqStatusListType(zqpairs::View(status)) >= ZQ_RETURN_ERROR;
}

// What the chunk loop reads of a reply: its control record's progress and its status list.
struct ReplyView {
    bool done;
    int requestId;
    int cacheId;
    ZQTimestamp operationTime;
    ZqStatusList6 *status;
};

// The most replies one chunked answer may take. What it gathers may not pass that many times the
// session's chunk size either (in bytes, or in items for a list), and no compressed answer
// inflates past it: 1 024 000 000 bytes at the default chunk size.
constexpr unsigned kAnswerChunks = 2048;

inline size_t AnswerBound(const ZQSessionControlBlock *s) {
    int32_t chunk = s ? s->chunkResponseSize : ZQ_DEFAULT_CHUNK_SIZE;
    return static_cast<size_t>(std::max<int32_t>(chunk, ZQ_MIN_CHUNK_SIZE)) * kAnswerChunks;
}

// What a call measures of its gathered answer when it measures nothing.
constexpr size_t kUnmeasured = SIZE_MAX;

// What holds a chunked answer to an end: a reply that goes on may not name a request id before
// the one it answers (for a call that sends it back) and must bring more than was gathered
// before it; the answer takes at most kAnswerChunks replies and holds at most its bound. 233
// with the reason otherwise.
class ChunkWatch {
  public:
    explicit ChunkWatch(size_t bound) : bound_(bound) {}
    int Reply(bool continues, int sent, int got, size_t before, size_t after, bool done,
              ZQStatusList *status) {
        ++replies_;
        if (after != kUnmeasured && after > bound_)
            return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                      "the answer passes %zu, the most it may hold", bound_);
        if (done) return 0;
        if (replies_ >= kAnswerChunks)
            return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                      "the answer is not complete after %u chunks", replies_);
        if (continues && got < sent)
            return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                      "a chunk under request id %d answered request id %d", got,
                                      sent);
        if (!Progress(before, after))
            return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                      "chunk %u brought nothing, and the answer is not complete",
                                      replies_);
        return 0;
    }

    // Whether a reply raised what was gathered (an unmeasured call always counts as raised).
    static bool Progress(size_t before, size_t after) {
        return after == kUnmeasured || after > before;
    }

  private:
    size_t bound_;
    unsigned replies_ = 0;
};

template <typename Reply>
ReplyView ViewOf(Reply *out) {
    return {out->control.done != FALSE, out->control.requestId, out->control.cacheId,
            out->control.operationTime, &out->status};
}

// The steps of a call with their common form; a call derives from this and hides the steps in
// which it differs. In is the stub's argument record, Out its result record.
template <typename In, typename Out>
struct CallSteps {
    using InRecord = In;
    using OutRecord = Out;
    // How a one-request call reports: kForm 1 or 3 ends a failed control-record load without a
    // result block; 1 and 4 print the load's code (0 or 1) in the block of an answered call,
    // 2 and 3 the worst type of the merged list. kCommandEntry FALSE: the call writes no command
    // entry, and its result block carries the name of the last recorded call.
    static constexpr int kForm = 2;
    static constexpr bool kCommandEntry = true;
    // FALSE: a request that failed ends the call without a result block.
    static constexpr bool kBlockAfterFailedRequest = true;
    // Whether the call writes its command entry and result block at all.
    static constexpr bool kRecorded = true;
    ZQSessionControlBlock *session = nullptr;

    void ClearOutputs() {}
    // The validators in the call's order: the first result of 2 or more, kNothingToDo, or 0.
    int Check(ZQControlStruct *, ZQStatusList *) { return 0; }
    // The call's command writer.
    void Record() {}
    // The checks that come after the command entry (RunCall), so that the result block shows
    // their outcome: as Check, and nothing is loaded or sent when they end the call.
    int CheckRecorded(ZQStatusList *) { return 0; }
    // After the control record is loaded: working copies of the caller's values (2 or more
    // ends the call through the result block).
    int Prepare(ZQControlStruct *, ZQStatusList *) { return 0; }
    // The argument record beyond its control record.
    void Fill(In *) {}
    // TRUE when the call was queued instead of sent (the bulk-entry calls); *rc its result.
    bool Queue(In *, ZQStatusList *, int *) { return false; }
    // The answer into the caller's records; 2 or more ends the call before the merge.
    int Move(Out *, ZQControlStruct *, ZQStatusList *) { return 0; }
    // The server's messages into the caller's list.
    void Merge(Out *out, ZQStatusList *status) {
        MergeZQStatusLists(zqpairs::View(&out->status), status, status);
    }
    // What is left of the answer once it was moved and merged (the result slot keeps nothing).
    void Release(Out *) {}
    // The result printers (called only when the code is below 2 and details are wanted).
    void Print() {}
    // The result block: header, return code, the printers, the status list and the end of the
    // timing. Returns code.
    template <typename Details>
    int ResultBlock(int code, ZQStatusList *status, Details details) {
        return ZqLogResultBlock(session, code, status, details);
    }

    // The chunked calls (run by RunChunkedCall): whether a reply's request id goes back with the
    // next request; the steps around each request; one reply's items appended (2 or more: out of
    // memory); the gathered answer handed to the caller; what is gathered thrown away; the
    // session's count.
    static constexpr bool kContinues = true;
    ReplyView View(Out *out) { return ViewOf(out); }
    // Whether a successful answer is the count of the session's last query (Count()).
    static constexpr bool kCounts = true;
    // The queue whose connection ends with the call, whatever its outcome (-1: the list queue
    // for a call on it, else none).
    static constexpr int kEndsQueue = -1;
    // A chunk the server refused ends the call with what the server said and nothing of the
    // answer; false: its messages are merged, what it brought is kept and the call goes on,
    // unless it brought nothing: then the answer is what arrived before it.
    static constexpr bool kStopsWhenRefused = true;
    // How much is gathered so far (bytes, or the items of a list), which every reply that goes
    // on must raise (kUnmeasured: the call is held only to its request ids and to the bound).
    size_t Amount() const { return kUnmeasured; }
    // The chunked calls that send their data in chunks (kSends): the next chunk put into the
    // argument record before each request, *last set for the last one (2 or more ends the call);
    // the call ends with the answer to the last chunk, not with a reply that says done.
    static constexpr bool kSends = false;
    int NextChunk(In *, bool *last, ZQStatusList *) {
        *last = true;
        return 0;
    }
    void BeforeRequest() {}
    void AfterRequest() {}
    int Gather(Out *, bool, ZQStatusList *) { return 0; }
    int Finish(ZQStatusList *) { return 0; }
    void Discard() {}
    int32_t Count() const { return 0; }
};

inline int TimeoutOf(const ZQSessionControlBlock *s, Wait wait) {
    switch (wait) {
        case Wait::Long:
            return s->timeoutLong;
        case Wait::XLong:
            return s->timeoutXLong;
        default:
            return s->timeoutNormal;
    }
}

// One request of the call: the request core with the call's fixed parameters.
template <typename In>
bool Send(const CallRow &row, ZQSessionControlBlock *s, ZQControlStruct *control, In *arg,
          void **result, ZQStatusList *status) {
    ZqStubProc proc = row.lookup ? row.lookup() : row.stub;
    if (proc == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CANNOT_CONNECT, control->server);
        return false;
    }
    *result = nullptr;
    return ZQRPCCallServer(control, &proc, FALSE, FALSE, FALSE,
                           std::max(TimeoutOf(s, row.wait), row.minTimeout), row.timeoutMessage,
                           row.queue, ZQ_API_CALL, &arg->control, arg, result, status) != FALSE;
}

// The frame of a call with one request.
template <typename Call>
int RunCall(const CallRow &row, ZQControlStruct *control, ZQStatusList *status, Call &call) {
    call.ClearOutputs();
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    call.session = ZqSessionOfControl(control, status);
    if (call.session == nullptr) return ZQ_RETURN_FATAL;
    int checked = call.Check(control, status);
    if (checked == kNothingToDo) return 0;
    if (checked == kWarnedNothingToDo) return ZQ_RETURN_WARNING;
    if (checked >= ZQ_RETURN_ERROR) return checked;

    Recording recording(control);
    if constexpr (Call::kRecorded && Call::kCommandEntry) {
        recording.Command([&] { call.Record(); });
    }
    auto end = [&](int code, auto details) {
        if constexpr (!Call::kRecorded) return code;
        auto block = [&] { return call.ResultBlock(code, status, details); };
        if constexpr (Call::kCommandEntry) return recording.EndWith(code, block);
        return block();
    };
    auto plain = [] {};
    checked = call.CheckRecorded(status);
    if (checked == kNothingToDo) return end(0, plain);
    if (checked == kWarnedNothingToDo) return end(ZQ_RETURN_WARNING, plain);
    if (checked >= ZQ_RETURN_ERROR) return end(checked, plain);
    typename Call::InRecord arg = {};
    int loaded = ZQLoadRPCControlStruct(control, row.queue, ZQ_API_CALL, &arg.control, status);
    if (loaded >= ZQ_RETURN_ERROR) {
        if constexpr (Call::kForm == 1 || Call::kForm == 3) return loaded;
        return end(loaded, plain);
    }
    int rc = call.Prepare(control, status);
    if (rc >= ZQ_RETURN_ERROR) return end(rc, plain);
    call.Fill(&arg);
    if (call.Queue(&arg, status, &rc)) return end(rc, plain);

    void *result = nullptr;
    call.BeforeRequest();
    bool sent = Send(row, call.session, control, &arg, &result, status);
    call.AfterRequest();
    if (!sent) {
        if constexpr (!Call::kBlockAfterFailedRequest) return ZQ_RETURN_ERROR;
        return end(ZQ_RETURN_ERROR, plain);
    }
    auto *out = static_cast<typename Call::OutRecord *>(result);
    control->cacheId = out->control.cacheId;
    control->operationTime = out->control.operationTime;
    rc = call.Move(out, control, status);
    if (rc < ZQ_RETURN_ERROR) call.Merge(out, status);
    call.Release(out);
    if (rc >= ZQ_RETURN_ERROR) return end(rc, plain);
    ZQRPCSaveControlStruct(control, SaveQueueOf(row));
    rc = ZqStatusListType(status);
    if constexpr (Call::kForm == 1 || Call::kForm == 4) {
        end(loaded, [&] { call.Print(); });
        return rc;
    }
    return end(rc, [&] { call.Print(); });
}

// The frame of a chunked call: the request is repeated with the session's chunk size until a
// reply says done (or, for a call that sends in chunks, until its last chunk is answered), each
// reply's items gathered and its messages merged; a query on the list queue destroys that
// queue's client at the end, whatever its outcome.
template <typename Call>
int RunChunkedCall(const CallRow &row, ZQControlStruct *control, ZQStatusList *status, Call &call) {
    call.ClearOutputs();
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *s = call.session = ZqSessionOfControl(control, status);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    int checked = call.Check(control, status);
    if (checked == kNothingToDo) return 0;
    if (checked >= ZQ_RETURN_ERROR) return checked;

    Recording recording(control);
    if constexpr (Call::kRecorded) recording.Command([&] { call.Record(); });
    typename Call::InRecord arg = {};
    int loaded = ZQLoadRPCControlStruct(control, row.queue, ZQ_API_CALL, &arg.control, status);
    if (loaded >= ZQ_RETURN_ERROR) {
        if constexpr (Call::kForm == 1 || Call::kForm == 3) return loaded;
        return recording.End(loaded, status);
    }
    int rc = call.Prepare(control, status);
    if (rc >= ZQ_RETURN_ERROR) return recording.End(rc, status);
    call.Fill(&arg);
    arg.control.maxResponse = static_cast<u_int>(s->chunkResponseSize);
    s->queryCancelled = FALSE;

    const int endsQueue = Call::kEndsQueue >= 0        ? Call::kEndsQueue
                          : row.queue == ZQ_QUEUE_LIST ? static_cast<int>(ZQ_QUEUE_LIST)
                                                       : -1;
    auto endQuery = [&] {
        if (endsQueue >= 0) ZQRPCCloseSocket(control, static_cast<unsigned int>(endsQueue));
    };
    bool first = true, stopped = false;
    ChunkWatch watch(AnswerBound(s));
    int cacheId = control->cacheId;
    ZQTimestamp operationTime = control->operationTime;
    for (;;) {
        bool last = false;
        if constexpr (Call::kSends) {
            int next = call.NextChunk(&arg, &last, status);
            if (next >= ZQ_RETURN_ERROR) {
                call.Discard();
                endQuery();
                return recording.End(next, status);
            }
        }
        void *result = nullptr;
        bool sent = !s->queryCancelled;
        if (sent) {
            call.BeforeRequest();
            sent = Send(row, s, control, &arg, &result, status);
            call.AfterRequest();
        }
        if (!sent) {
            call.Discard();
            endQuery();
            return recording.End(ZQ_RETURN_ERROR, status);
        }
        auto *out = static_cast<typename Call::OutRecord *>(result);
        ReplyView reply = call.View(out);
        cacheId = reply.cacheId;
        operationTime = reply.operationTime;
        const int sentId = arg.control.requestId;
        if constexpr (Call::kContinues) arg.control.requestId = reply.requestId;
        arg.control.cacheId = reply.cacheId;
        bool failed = Refused(reply.status);
        // A refused chunk is gathered too, so that the result slot keeps nothing of it; it is
        // thrown away below unless the call goes on.
        const size_t before = call.Amount();
        int gathered = call.Gather(out, first, status);
        // Read after the gathering: a call may end its transfer on a reply that does not say so.
        bool done = call.View(out).done;
        call.Merge(out, status);
        call.Release(out);
        first = false;
        if (gathered >= ZQ_RETURN_ERROR) {
            call.Discard();
            endQuery();
            return recording.End(gathered, status);
        }
        if (failed && Call::kStopsWhenRefused) {
            // The server refused a chunk: the call ends with what it said, and nothing of it.
            call.Discard();
            stopped = true;
            break;
        }
        if constexpr (Call::kSends) {
            if (last) break;
            continue;
        }
        // A refused chunk that brings nothing, of a call that goes on after one, is the server's
        // last word: the answer ends with what arrived before it and with what the server said.
        if (failed && !done && !ChunkWatch::Progress(before, call.Amount())) break;
        int held = watch.Reply(Call::kContinues, sentId, reply.requestId, before, call.Amount(),
                               done, status);
        if (held >= ZQ_RETURN_ERROR) {
            call.Discard();
            endQuery();
            return recording.End(held, status);
        }
        if (done) break;
    }
    control->cacheId = cacheId;
    control->operationTime = operationTime;
    rc = stopped ? 0 : call.Finish(status);
    endQuery();
    ZQRPCSaveControlStruct(control, row.saveQueue >= 0           ? SaveQueueOf(row)
                                    : row.queue == ZQ_QUEUE_LIST ? ZQ_QUEUE_FAST
                                                                 : row.queue);
    if (rc >= ZQ_RETURN_ERROR) return recording.End(rc, status);
    rc = ZqStatusListType(status);
    if (Call::kCounts && !stopped && rc < ZQ_RETURN_ERROR) s->lastCount = call.Count();
    if constexpr (Call::kForm == 1 || Call::kForm == 4) {
        recording.End(loaded, status, [&] { call.Print(); });
        return rc;
    }
    return recording.End(rc, status, [&] { call.Print(); });
}

}  // namespace zqapi

#endif
