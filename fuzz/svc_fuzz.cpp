// Fuzz target of the service-call decoders: arbitrary bytes decoded as the replies and records
// whose shapes are the deepest or carry guarded stretches (bulk-entry results, images, the
// multi-form query, the debugger's user context, alert registration), then freed. After every
// decode, successful or not, both conversion counters must be back at 0.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/session.h"
#include "text/mbutil.h"
#include "wire/xdr_convert.h"
#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"
#include "fuzz_session.h"
#include "zq_schema.h"

namespace {

ZQSessionControlBlock *Block() {
    return zqfuzz::FuzzSession();
}

template <class T>
void DecodeAndFree(ZQSessionControlBlock *block, bool_t (*proc)(XDR *, T *), const uint8_t *data,
                   size_t size) {
    T record;
    memset(&record, 0, sizeof record);
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char *>(reinterpret_cast<const char *>(data)),
                  static_cast<u_int>(size), XDR_DECODE);
    proc(&xdrs, &record);
    xdr_destroy(&xdrs);
    if (block->wire.skipSvrClntCharStrConversion != 0 ||
        block->wire.skipSvrClntBytesConversion != 0)
        abort();  // a guarded stretch left conversion suspended
    xdr_free(reinterpret_cast<xdrproc_t>(proc), reinterpret_cast<char *>(&record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ZQSessionControlBlock *block = Block();
    // The first byte picks the session's state and the record; the rest is the reply.
    uint8_t mode = size ? data[0] : 0;
    if (size) {
        ++data;
        --size;
    }
    block->wire.clientCodeSet = (mode & 1) ? 0 : ZQ_CODESET_UTF8;
    block->wire.serverCodeSet = ZQ_CODESET_UTF8;
    block->wire.skipSvrClntCharStrConversion = 0;
    block->wire.skipSvrClntBytesConversion = 0;
    ZqWireSetServerProtocolVersion(block, (mode & 2) ? 18 : 21);
    switch ((mode >> 2) % 6) {
        case 0:
            DecodeAndFree(block, xdr_ZqBulkEntry12Out, data, size);
            break;
        case 1:
            DecodeAndFree(block, xdr_ZqGetMultipleImages15Out, data, size);
            break;
        case 2:
            DecodeAndFree(block, xdr_ZqGetImage14Out, data, size);
            break;
        case 3:
            DecodeAndFree(block, xdr_ZqGetListEntryWithMultiSchemaFields17In, data, size);
            break;
        case 4:
            DecodeAndFree(block, xdr_ZqWfdGetUserContext14Out, data, size);
            break;
        default:
            DecodeAndFree(block, xdr_ZqRegisterForNotifications12In, data, size);
            break;
    }
    return 0;
}
