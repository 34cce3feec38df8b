// The session side of the interfaces of the wire layer, the stubs and the status lists: where a
// session keeps its wire state and result slots, the protocol version of its current server, and
// the client code set its status texts are cut in.
#include <stdlib.h>

#include "core/connection.h"
#include "core/session.h"
#include "status/status.h"
#include "stubs/stub_call.h"
#include "text/mbutil.h"
#include "versions/mapper_slots.h"
#include "wire/xdr_session.h"

extern "C" {

ZqWireSessionState *ZqWireThreadState(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? &block->wire : nullptr;
}

int ZqStatusTextCodeSet(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? block->wire.clientCodeSet : mbGetNativeCodeSet();
}

unsigned int ZqWireServerProtocolVersion(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    if (block == nullptr || block->serverSocketPtr == nullptr) return 0;
    return block->serverSocketPtr->rpcVersion;
}

void ZqWireSetServerProtocolVersion(ZQSessionControlBlock *s, unsigned int version) {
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

ZqStubSlots *ZqStubThreadSlots(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? &block->slots : nullptr;
}

ZqMapperSlots *ZqMapperThreadSlots(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? &block->mapperSlots : nullptr;
}

ZQBoolean *ZqMapperThreadResponseFromVersion9(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? &block->responseFromVersion9 : nullptr;
}

int *ZqMapperThreadError(void) {
    ZQSessionControlBlock *block = ZqThreadSession();
    return block ? &block->zqDummy.dummy : nullptr;
}

void ZqStubNoteSizeLimitExceeded(ZQSessionControlBlock *block) {
    block->rpcClientXDRSizeLimitExceeded = TRUE;
}

}  // extern "C"
