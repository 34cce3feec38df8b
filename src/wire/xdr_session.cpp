// The session services of the wire layer: the current server's protocol version, read from the
// session's current server record, and the saving of the conversion counters.
#include "wire/xdr_session.h"

#include "core/connection.h"

extern "C" {

unsigned int ZqWireServerProtocolVersion(const ZQSessionControlBlock *block) {
    if (block == nullptr || block->serverSocketPtr == nullptr) return 0;
    return block->serverSocketPtr->rpcVersion;
}

void ZqWireSetServerProtocolVersion(const ZQSessionControlBlock *block, unsigned int version) {
    auto *s = const_cast<ZQSessionControlBlock *>(block);
    if (s == nullptr) return;
    ZQServerSocket *sock = s->serverSocketPtr;
    if (sock == nullptr && version != 0) sock = GetServerSocketPtr(s, "");
    if (sock) sock->rpcVersion = version;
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
