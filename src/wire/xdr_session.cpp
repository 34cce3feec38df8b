// The session services of the wire layer: the current server's protocol version, read from the
// session's current server record, and the saving of the conversion counters.
#include "wire/xdr_session.h"

#include <stdlib.h>

#include "core/connection.h"

extern "C" {

unsigned int ZqWireServerProtocolVersion(const ZQSessionControlBlock *block) {
    if (block == nullptr || block->serverSocketPtr == nullptr) return 0;
    return block->serverSocketPtr->rpcVersion;
}

void ZqWireSetServerProtocolVersion(const ZQSessionControlBlock *block, unsigned int version) {
    auto *s = const_cast<ZQSessionControlBlock *>(block);
    if (s == nullptr) return;
    if (version != 0) {
        ZQServerSocket *sock = s->serverSocketPtr ? s->serverSocketPtr : GetServerSocketPtr(s, "");
        if (sock) sock->rpcVersion = version;
        return;
    }
    // 0: the record this seam made (the empty server name) goes again; any other reads 0.
    for (ZQServerSocket **pp = &s->serverSocketList; *pp; pp = &(*pp)->next) {
        ZQServerSocket *p = *pp;
        if (p->server[0] != '\0' || p->client || p->clientCMDB) continue;
        *pp = p->next;
        if (s->serverSocketPtr == p) s->serverSocketPtr = nullptr;
        free(p);
        break;
    }
    if (s->serverSocketPtr) s->serverSocketPtr->rpcVersion = 0;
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
