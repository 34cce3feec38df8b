/* The session's table of stub result records: one slot per stub, made on the session's first
 * stub call, each record allocated on its slot's first use and reused after. Relies on the
 * thread's session binding; ZQTermination frees the records and the table. */
#include <limits.h>
#include <stdlib.h>

#include "stubs/stub_call.h"

extern "C" {

void *AssignRPCBufferStruct(int rpcStructSize, int rpcStructIndex, int nbrOfStructs) {
    ZqStubSlots *block = ZqStubThreadSlots();
    if (block == nullptr || rpcStructSize <= 0 || rpcStructIndex < 0) return nullptr;
    if (block->rpcStructPtrs == nullptr) {
        if (nbrOfStructs <= 0 || nbrOfStructs > INT_MAX - ZQ_RESULT_SLOT_SPARE) return nullptr;
        uint32_t count = static_cast<uint32_t>(nbrOfStructs) + ZQ_RESULT_SLOT_SPARE;
        void **table = static_cast<void **>(calloc(count, sizeof(void *)));
        if (table == nullptr) return nullptr;
        block->rpcStructPtrs = table;
        block->rpcStructPtrCount = count;
    }
    // A slot outside the table is refused: the table is never grown and nothing beyond it is
    // written.
    if (static_cast<uint32_t>(rpcStructIndex) >= block->rpcStructPtrCount) return nullptr;
    void *&slot = block->rpcStructPtrs[rpcStructIndex];
    if (slot == nullptr) slot = malloc(static_cast<size_t>(rpcStructSize));
    return slot;
}

}  // extern "C"
