// The recorder's part of an API call, for the calls written in C++: the command entry after the
// checks, the result block at the end, and timing that ends on every path (an early return
// included). A call the library makes inside a recorded call is recorded as nested and gives the
// outer call its name back when it ends.
#ifndef ZQ_RECORDER_RECORDED_CALL_H
#define ZQ_RECORDER_RECORDED_CALL_H

#include <new>

#include "recorder/recorder.h"

// The result block of a call: header, return code, the details (unless the code is 2 or more or
// the mask asks for none), the status list, and the end of the call's timing. Returns returnCode,
// also when a printer of the details runs out of memory.
template <typename Details>
int ZqLogResultBlock(ZQSessionControlBlock *block, int returnCode, ZQStatusList *status,
                     Details details) {
    if (block == nullptr || !block->logFlag) return returnCode;
    ZQAPIPrintResHeader(block->currentAPIFuncName);
    ZQAPIPrintResReturnCode(returnCode);
    if (returnCode < ZQ_RETURN_ERROR && !(block->loggingTypeMask & ZQ_LOG_NO_DETAILS)) {
        try {
            details();
        } catch (const std::bad_alloc &) {
            // A printer that cannot allocate: the file loses the rest of the details, the call
            // keeps its result.
        }
    }
    ZQAPIPrintResZQStatusList(status);
    LogCallEndTime();
    return returnCode;
}

class ZqRecordedCall {
  public:
    explicit ZqRecordedCall(ZQControlStruct *control);
    ~ZqRecordedCall();
    ZqRecordedCall(const ZqRecordedCall &) = delete;
    ZqRecordedCall &operator=(const ZqRecordedCall &) = delete;

    // TRUE when the session records.
    bool On() const { return block_ != nullptr && block_->logFlag; }
    // Writes the command entry through `writer` (a call's Log... writer).
    template <typename Writer>
    void Command(Writer writer) {
        if (!On()) return;
        Start();
        writer();
    }
    // For a call that writes no command entry but has its result block: notes its name and
    // starts its timing without a pause line.
    void NameOnly(const char *name) {
        Command([name] { LogNoteCall(name); });
    }
    // Writes the result block: header, return code, the details (unless the code is 2 or more
    // or the mask asks for none), the status list and the timing. Returns returnCode.
    template <typename Details>
    int End(int returnCode, ZQStatusList *status, Details details) {
        return EndWith(returnCode, [&] { ZqLogResultBlock(block_, returnCode, status, details); });
    }
    // Writes a result block of the call's own form (`block`, which ends the call's timing as
    // ZqLogResultBlock does). Returns returnCode, also when the block runs out of memory.
    template <typename Block>
    int EndWith(int returnCode, Block block) {
        if (!started_ || !On()) return returnCode;
        bool written = true;
        try {
            block();
        } catch (const std::bad_alloc &) {
            // A printer that cannot allocate: the file loses (the rest of) this block, the call
            // keeps its result.
            written = false;
        }
        Finish(!written);
        return returnCode;
    }
    int End(int returnCode, ZQStatusList *status) {
        return End(returnCode, status, [] {});
    }

  private:
    void Start();
    // Ends the recording; `timing`: the call's timing is still to end.
    void Finish(bool timing = true);
    ZQSessionControlBlock *block_;
    ZQControlStruct *control_;
    bool started_ = false, ended_ = false, nested_ = false;
    char outerName_[sizeof(ZQSessionControlBlock::currentAPIFuncName)] = "";
    ZQControlStruct *outerControl_ = nullptr;
};

#endif
