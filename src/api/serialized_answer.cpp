// The gathered compressed answer of the serialized-list queries.
#include "api/serialized_answer.h"

#include <limits.h>
#include <stdlib.h>

#include <zq/messages.h>

#include "api/call_frame.h"
#include "api/entry_list_text.h"
#include "api/transfer_steps.h"
#include "status/status.h"
#include "transport/compress.h"

namespace zqapi {

void SerializedAnswer::BeforeRequest(ZQSessionControlBlock *session) {
    session->wire.skipSvrClntBytesConversion = TRUE;
}

void SerializedAnswer::AfterRequest(ZQSessionControlBlock *session) {
    session->wire.skipSvrClntBytesConversion = FALSE;
    session->responseFromVersion9 = FALSE;
}

int SerializedAnswer::Gather(ZqStatusBuffer12Out *out, ZQStatusList *status) {
    ChunkBytes chunk(&out->outputBuf);
    try {
        buffer_.append(chunk.data, chunk.len);
    } catch (...) {
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    return 0;
}

void SerializedAnswer::Discard() {
    std::string().swap(buffer_);
}

int SerializedAnswer::Decode(ZQSessionControlBlock *session, ZQEntryListFieldValueList *entryList,
                             unsigned int *matches, ZQStatusList *status) {
    *matches = 0;
    entryList->numItems = 0;
    entryList->entryList = nullptr;
    if (buffer_.empty()) return 0;
    // A block's length travels in 32 bits: one longer than that is no block of ours.
    if (buffer_.size() > UINT_MAX)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                  "a compressed answer of %zu bytes, the most is %u",
                                  buffer_.size(), UINT_MAX);
    unsigned char *text = nullptr;
    unsigned int length = 0;
    if (ZqDecompressMemToMemWithin(reinterpret_cast<const unsigned char *>(buffer_.data()),
                                   static_cast<unsigned int>(buffer_.size()), AnswerBound(session),
                                   &text, &length) != 0 ||
        text == nullptr) {
        free(text);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DECOMPRESS_FAILED, "");
    }
    Discard();
    int rc = BuildEntryListFromSerializedData(session, reinterpret_cast<char *>(text), length,
                                              entryList, matches);
    free(text);
    return rc != 0 ? ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "") : 0;
}

}  // namespace zqapi
