// The counters of the wire state: saved and restored around record routines and guarded
// stretches; the note of a record that ran out of memory. The state itself lives in the session
// block and is found through the session layer.
#include "wire/xdr_session.h"

namespace zqwire {
__thread ZqWireSessionState *tRunState = nullptr;
}

extern "C" {

ZqWireCounters ZqWireSaveCounters(const ZqWireSessionState *state) {
    return ZqWireCounters{state->skipSvrClntCharStrConversion, state->skipSvrClntBytesConversion};
}

void ZqWireRestoreCounters(ZqWireSessionState *state, ZqWireCounters saved) {
    state->skipSvrClntCharStrConversion = saved.charStr;
    state->skipSvrClntBytesConversion = saved.bytes;
}

void ZqWireNoteNoMemory(void) {
    if (ZqWireSessionState *state = zqwire::CurrentState()) state->outOfMemory = TRUE;
}

bool_t ZqWireRunRecord(XDR *xdrs, xdrproc_t proc, void *record) {
    ZqWireSessionState *state = ZqWireThreadState();
    if (state == nullptr) return proc(xdrs, record, ~0u);
    ZqWireCounters saved = ZqWireSaveCounters(state);
    ZqWireSessionState *outer = zqwire::tRunState;
    zqwire::tRunState = state;
    bool_t ok = proc(xdrs, record, ~0u);
    zqwire::tRunState = outer;
    ZqWireRestoreCounters(state, saved);
    return ok;
}

}  // extern "C"
