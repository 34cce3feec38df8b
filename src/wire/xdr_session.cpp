// The session services of the wire layer: the current server's protocol version and the saving
// of the conversion counters. The version is kept in a small table beside the session block
// until the block's server record carries it.
#include "wire/xdr_session.h"

#include <mutex>
#include <unordered_map>

namespace {

std::mutex gVersionMutex;
std::unordered_map<const ZQSessionControlBlock *, unsigned int> &Versions() {
    static auto *table = new std::unordered_map<const ZQSessionControlBlock *, unsigned int>;
    return *table;
}

}  // namespace

extern "C" {

unsigned int ZqWireServerProtocolVersion(const ZQSessionControlBlock *block) {
    if (block == nullptr) return 0;
    std::lock_guard<std::mutex> lock(gVersionMutex);
    auto it = Versions().find(block);
    return it == Versions().end() ? 0 : it->second;
}

void ZqWireSetServerProtocolVersion(const ZQSessionControlBlock *block, unsigned int version) {
    std::lock_guard<std::mutex> lock(gVersionMutex);
    if (version == 0)
        Versions().erase(block);
    else
        Versions()[block] = version;
}

ZqWireCounters ZqWireSaveCounters(const ZQSessionControlBlock *block) {
    return ZqWireCounters{block->skipSvrClntCharStrConversion, block->skipSvrClntBytesConversion};
}

void ZqWireRestoreCounters(ZQSessionControlBlock *block, ZqWireCounters saved) {
    block->skipSvrClntCharStrConversion = saved.charStr;
    block->skipSvrClntBytesConversion = saved.bytes;
}

bool_t ZqWireRunRecord(XDR *xdrs, xdrproc_t proc, void *record) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return proc(xdrs, record, ~0u);
    ZqWireCounters saved = ZqWireSaveCounters(block);
    bool_t ok = proc(xdrs, record, ~0u);
    ZqWireRestoreCounters(block, saved);
    return ok;
}

}  // extern "C"
