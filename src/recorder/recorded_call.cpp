// The recorder's frame of an API call: which calls are nested, and the end of the timing of a
// call that returns without its result block.
#include "recorder/recorded_call.h"

#include <string.h>

namespace {
// Recorded calls in progress on this thread; one session is used by one thread at a time.
thread_local int gDepth = 0;
}  // namespace

ZqRecordedCall::ZqRecordedCall(ZQControlStruct *control)
    : block_(control ? ZqSessionOfControl(control, nullptr) : nullptr), control_(control) {}

ZqRecordedCall::~ZqRecordedCall() {
    if (started_ && !ended_) Finish();
}

void ZqRecordedCall::Start() {
    nested_ = gDepth > 0;
    if (nested_) {
        memcpy(outerName_, block_->currentAPIFuncName, sizeof outerName_);
        outerControl_ = block_->currentControl;
    }
    ++gDepth;
    block_->currentControl = control_;
    started_ = true;
}

void ZqRecordedCall::Finish(bool timing) {
    ended_ = true;
    --gDepth;
    if (timing && block_->logFlag) LogCallEndTime();
    if (nested_) {
        memcpy(block_->currentAPIFuncName, outerName_, sizeof outerName_);
        block_->currentControl = outerControl_;
    }
}
