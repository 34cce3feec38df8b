// XDR packaging to memory with encryption or compression. The encoding holds the plain request
// (password cipher text included) and the decoded bytes the plain reply, so both are wiped
// before they are freed; a record is handed back only when its whole decode succeeded.
#include "transport/xdr_packaging.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include "base/secret.h"
#include "base/thread_end.h"
#include "transport/compress.h"
#include "transport/provider_switch.h"
#include "wire/xdr_session.h"

namespace {

// The record's encoding in a buffer of exactly its size: 0, 9008, 300 or 9009.
int Encode(xdrproc_t proc, void *record, unsigned char **buffer, unsigned int *size) {
    *buffer = nullptr;
    *size = 0;
    if (proc == nullptr) return ZQ_ERROR_REQUEST_TOO_LARGE;
    unsigned long measured = xdr_sizeof(proc, record);
    if (measured == 0 || measured > 0x7FFFFFF0ul) return ZQ_ERROR_REQUEST_TOO_LARGE;
    auto *buf = static_cast<unsigned char *>(calloc(measured, 1));
    if (buf == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(buf), static_cast<u_int>(measured), XDR_ENCODE);
    bool_t ok = proc(&xdrs, record);
    xdr_destroy(&xdrs);
    if (!ok) {
        ZqFreeSecret(buf, measured);
        return ZQ_ERROR_XDR_ENCODE;
    }
    *buffer = buf;
    *size = static_cast<unsigned int>(measured);
    return 0;
}

// A request is sealed as soon as it is encoded, so one buffer per thread serves every call: no
// measuring pass and no allocation for a record that fits. It grows to the largest record seen
// (up to kKeptEncodeMax; larger ones get a buffer of their own) and is wiped after each use,
// since it holds the plain request.
constexpr size_t kFirstEncodeSize = 4096;
constexpr size_t kKeptEncodeMax = 256 * 1024;

// The buffer is wiped and freed when its thread ends (thread_end.h: not when the thread calls
// exit, whose atexit handlers may still send a call).
struct EncodeBuffer {
    unsigned char *bytes;
    size_t size;
};
thread_local EncodeBuffer tEncode = {nullptr, 0};

constinit zq::ThreadEnd gEncodeEnd{[](void *state) {
    auto *buffer = static_cast<EncodeBuffer *>(state);
    ZqFreeSecret(buffer->bytes, buffer->size);
    *buffer = {nullptr, 0};
}};

bool EncodeInto(xdrproc_t proc, void *record, unsigned char *buf, size_t size, u_int *len) {
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(buf), static_cast<u_int>(size), XDR_ENCODE);
    bool_t ok = ZqWireRunRecord(&xdrs, proc, record);
    *len = xdr_getpos(&xdrs);
    xdr_destroy(&xdrs);
    return ok;
}

// The record's encoding in the thread's buffer (*own NULL) or, when larger than that may grow,
// in one of its own (*own, the caller wipes and frees it): 0, 9008, 300 or 9009.
int EncodeReused(xdrproc_t proc, void *record, unsigned char **bytes, unsigned int *len,
                 unsigned char **own) {
    *bytes = *own = nullptr;
    *len = 0;
    if (proc == nullptr) return ZQ_ERROR_REQUEST_TOO_LARGE;
    if (tEncode.bytes == nullptr) {
        auto *first = static_cast<unsigned char *>(malloc(kFirstEncodeSize));
        if (first == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
        if (!gEncodeEnd.Arm(&tEncode)) {
            free(first);
            return ZQ_ERROR_COPY_NO_MEMORY;
        }
        tEncode = {first, kFirstEncodeSize};
    }
    u_int n = 0;
    if (EncodeInto(proc, record, tEncode.bytes, tEncode.size, &n)) {
        *bytes = tEncode.bytes;
        *len = n;
        return 0;
    }
    OPENSSL_cleanse(tEncode.bytes, n);
    // Too large for the buffer, or not encodable at all: the measure tells which.
    unsigned long measured = xdr_sizeof(proc, record);
    if (measured == 0 || measured > 0x7FFFFFF0ul) return ZQ_ERROR_REQUEST_TOO_LARGE;
    if (measured <= tEncode.size) return ZQ_ERROR_XDR_ENCODE;
    auto *buf = static_cast<unsigned char *>(malloc(measured));
    if (buf == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    if (!EncodeInto(proc, record, buf, measured, &n)) {
        ZqFreeSecret(buf, measured);
        return ZQ_ERROR_XDR_ENCODE;
    }
    if (measured <= kKeptEncodeMax) {
        ZqFreeSecret(tEncode.bytes, tEncode.size);
        tEncode.bytes = buf;
        tEncode.size = measured;
    } else {
        *own = buf;
    }
    *bytes = buf;
    *len = n;
    return 0;
}

// The record decoded from bytes: 0, or 9009 with nothing kept; with whole, bytes left over after
// the record are 233 (nothing kept either).
int Decode(xdrproc_t proc, const unsigned char *bytes, unsigned int len, void *record,
           bool whole = false) {
    if (proc == nullptr) return ZQ_ERROR_XDR_ENCODE;
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(const_cast<unsigned char *>(bytes)), len,
                  XDR_DECODE);
    bool_t ok = ZqWireRunRecord(&xdrs, proc, record);
    bool rest = ok && whole && xdr_getpos(&xdrs) != len;
    xdr_destroy(&xdrs);
    if (ok && !rest) return 0;
    xdr_free(proc, static_cast<char *>(record));
    return rest ? ZQ_ERROR_INVALID_DATA : ZQ_ERROR_XDR_ENCODE;
}

}  // namespace

extern "C" {

int XdrAndEncrypt(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey, xdrproc_t xres,
                  void *ptrResult, unsigned char **inval, unsigned int *inlen) {
    if (inval == nullptr || inlen == nullptr) return ZQ_ERROR_MISSING_ARGUMENT;
    *inval = nullptr;
    *inlen = 0;
    unsigned char *plain = nullptr, *own = nullptr;
    unsigned int size = 0;
    int rc = EncodeReused(xres, ptrResult, &plain, &size, &own);
    if (rc != 0) return rc;
    rc = DYN_EncryptData(encryptStruct, dataKey, plain, size, inval, inlen);
    OPENSSL_cleanse(plain, size);
    free(own);
    if (rc != 0) {
        free(*inval);
        *inval = nullptr;
        *inlen = 0;
    }
    return rc;
}

int UnxdrAndDecrypt(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey, xdrproc_t xargs,
                    const unsigned char *encryptedBuffer, unsigned int encryptedBufferLength,
                    void *ptrArgument) {
    unsigned char *plain = nullptr;
    unsigned int plainLen = 0;
    int rc = DYN_DecryptData(encryptStruct, dataKey, encryptedBuffer, encryptedBufferLength, &plain,
                             &plainLen);
    if (rc != 0) return rc;
    rc = Decode(xargs, plain, plainLen, ptrArgument);
    ZqFreeSecret(plain, plainLen);
    return rc;
}

int XdrAndCompress(xdrproc_t xres, void *ptrResult, unsigned char **compressedBuffer,
                   unsigned int *compressedBufferLen) {
    if (compressedBuffer == nullptr || compressedBufferLen == nullptr)
        return ZQ_ERROR_MISSING_ARGUMENT;
    *compressedBuffer = nullptr;
    *compressedBufferLen = 0;
    unsigned char *plain = nullptr;
    unsigned int size = 0;
    int rc = Encode(xres, ptrResult, &plain, &size);
    if (rc != 0) return rc;
    rc = ZQCompressMemToMem(0, plain, size, compressedBuffer, compressedBufferLen);
    ZqFreeSecret(plain, size);
    return rc != 0 ? ZQ_ERROR_COMPRESS_FAILED : 0;
}

int UnxdrAndDecompress(xdrproc_t xargs, const unsigned char *compressedBuffer,
                       unsigned int compressedBufferLen, void *ptrArgument) {
    unsigned char *plain = nullptr;
    unsigned int plainLen = 0;
    int rc = ZQDecompressMemToMem(compressedBuffer, compressedBufferLen, &plain, &plainLen);
    // Input that is not a compressed block "decompresses" to nothing: that is no record either.
    if (rc != 0 || plain == nullptr) {
        free(plain);
        return ZQ_ERROR_DECOMPRESS_FAILED;
    }
    rc = Decode(xargs, plain, plainLen, ptrArgument, true);
    ZqFreeSecret(plain, plainLen);
    return rc;
}

}  // extern "C"
