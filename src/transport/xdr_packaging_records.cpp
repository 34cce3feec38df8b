// XDR packaging of the two list records that travel compressed inside other records. The entry
// blocks are binary: the session's bytes counter stays raised while they are encoded or decoded,
// so that no code-set conversion touches them.
#include "transport/xdr_packaging.h"

#include "wire/xdr_session.h"
#include "zq_schema.h"

namespace {

const xdrproc_t kEntryList = reinterpret_cast<xdrproc_t>(xdr_ZqEntryListFieldValueList6);
const xdrproc_t kEntryBlocks = reinterpret_cast<xdrproc_t>(xdr_ZqEntryBlockList);

// Raises the bytes counter of the thread's session for its lifetime (no session: nothing to do,
// the converting routines then refuse to run anyway).
class BinaryStretch {
  public:
    BinaryStretch() : session_(ZqWireThreadState()) {
        if (session_) {
            saved_ = session_->skipSvrClntBytesConversion;
            if (saved_ < 255) ++session_->skipSvrClntBytesConversion;
        }
    }
    ~BinaryStretch() {
        if (session_) session_->skipSvrClntBytesConversion = saved_;
    }
    BinaryStretch(const BinaryStretch &) = delete;
    BinaryStretch &operator=(const BinaryStretch &) = delete;

  private:
    ZqWireSessionState *session_;
    ZQBoolean saved_ = 0;
};

}  // namespace

extern "C" {

int XdrAndCompressForGLEWF(void *ptrEntryList, unsigned char **compressedBuffer,
                           unsigned int *compressedBufferLen) {
    return XdrAndCompress(kEntryList, ptrEntryList, compressedBuffer, compressedBufferLen);
}

int UnxdrAndDecompressForGLEWF(const unsigned char *compressedBuffer,
                               unsigned int compressedBufferLen, void *ptrArgument) {
    return UnxdrAndDecompress(kEntryList, compressedBuffer, compressedBufferLen, ptrArgument);
}

int XdrAndCompressForCompressedBlock(void *ptrResult, unsigned char **compressedBuffer,
                                     unsigned int *compressedBufferLen) {
    BinaryStretch binary;
    return XdrAndCompress(kEntryBlocks, ptrResult, compressedBuffer, compressedBufferLen);
}

int UnxdrAndDecompressForCompressedBlock(const unsigned char *compressedBuffer,
                                         unsigned int compressedBufferLen, void *ptrArgument) {
    BinaryStretch binary;
    return UnxdrAndDecompress(kEntryBlocks, compressedBuffer, compressedBufferLen, ptrArgument);
}

}  // extern "C"
