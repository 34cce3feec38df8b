// Framed buffers: pad, data, 4-byte length (least significant first), then salting and the
// provider's data encryption. Every intermediate buffer holds plain data or key bytes, so each
// is wiped before it is freed.
#include "transport/framed_buffer.h"

#include <stdlib.h>
#include <string.h>

#include "base/secret.h"
#include "transport/crypto_trace.h"
#include "transport/provider_builtin.h"

namespace {

constexpr unsigned kLengthField = 4;
constexpr uint64_t kMaxFrame = 0x7FFFFF00u;

int UnsupportedResult() {
    int e = STAT_LastEncryptionError();
    return (e == -1 || e == 0) ? ZQ_ERROR_DATA_ALG : e;
}

}  // namespace

extern "C" {

int CRYPTLIB_SaltBuffer(const ZQBufStruct *bufferToSaltUnsalt, ZQBufStruct *encryptedSaltedUnSalted,
                        ZQBoolean bIsSalt) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "CRYPTLIB_SaltBuffer\n");
    if (bufferToSaltUnsalt == nullptr || encryptedSaltedUnSalted == nullptr) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->CRYPTLIB_SaltBuffer Failed:(%d)\n",
                       ZQ_ERROR_MISSING_ARGUMENT);
        return ZQ_ERROR_MISSING_ARGUMENT;
    }
    ZQEncryptStruct ctx;
    STAT_InitEncryption(&ctx);
    unsigned char *out = nullptr;
    unsigned outLen = 0;
    int rc = bIsSalt ? SaltData(&ctx, bufferToSaltUnsalt->buffer, bufferToSaltUnsalt->bufSize, &out,
                                &outLen)
                     : UnSaltData(&ctx, bufferToSaltUnsalt->buffer, bufferToSaltUnsalt->bufSize,
                                  &out, &outLen);
    STAT_EndEncryption(&ctx);
    if (rc != 0) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->CRYPTLIB_SaltBuffer Failed:(%d)\n", rc);
        return rc;
    }
    encryptedSaltedUnSalted->buffer = out;
    encryptedSaltedUnSalted->bufSize = outLen;
    return 0;
}

int CRYPTLIB_EncryptBuffer(const ZQDataKeyStruct *encryptKeyData, ZQBoolean saltBuffer,
                           const ZQBufStruct *bufferToEncrypt, unsigned int padSize,
                           ZQBufStruct *encryptedBuffer) {
    if (encryptKeyData == nullptr || bufferToEncrypt == nullptr || encryptedBuffer == nullptr ||
        (bufferToEncrypt->buffer == nullptr && bufferToEncrypt->bufSize > 0))
        return ZQ_ERROR_MISSING_ARGUMENT;
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "CRYPTLIB_EncryptBuffer\n");
    ZQEncryptStruct ctx;
    STAT_InitEncryption(&ctx);
    int rc = 0;
    unsigned char *frame = nullptr;
    ZQBufStruct salted = {0, nullptr};
    uint64_t n = bufferToEncrypt->bufSize;
    uint64_t frameLen = n + padSize + kLengthField;
    if (!STAT_IsDataEncryptAlgSupported(encryptKeyData->encAlgorithm))
        rc = UnsupportedResult();
    else if (frameLen > kMaxFrame)
        rc = ZQ_ERROR_SIZE_RANGE;
    else if ((frame = static_cast<unsigned char *>(malloc(frameLen))) == nullptr)
        rc = ZQ_ERROR_COPY_NO_MEMORY;
    if (rc == 0) {
        for (unsigned i = 0; i < kLengthField; ++i)
            frame[frameLen - kLengthField + i] = static_cast<unsigned char>((n >> (8 * i)) & 0xFF);
        if (n > 0) memcpy(frame + padSize, bufferToEncrypt->buffer, n);
        if (padSize > 0) rc = STAT_GenRandomBytes(&ctx, static_cast<int>(padSize), frame);
    }
    if (rc == 0) {
        unsigned char *out = nullptr;
        unsigned outLen = 0;
        if (saltBuffer) {
            ZQBufStruct plain = {static_cast<ZQULong32>(frameLen), frame};
            rc = CRYPTLIB_SaltBuffer(&plain, &salted, TRUE);
            if (rc == 0)
                rc = STAT_EncryptData(&ctx, encryptKeyData, salted.buffer, salted.bufSize, &out,
                                      &outLen);
        } else {
            rc = STAT_EncryptData(&ctx, encryptKeyData, frame, static_cast<unsigned>(frameLen),
                                  &out, &outLen);
        }
        if (rc == 0) {
            encryptedBuffer->buffer = out;
            encryptedBuffer->bufSize = outLen;
        }
    }
    STAT_EndEncryption(&ctx);
    if (rc != 0) STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->CRYPTLIB_EncryptBuffer Failed:(%d)\n", rc);
    ZqFreeSecret(frame, frame ? frameLen : 0);
    ZqFreeSecret(salted.buffer, salted.bufSize);
    return rc;
}

int CRYPTLIB_DecryptBuffer(const ZQDataKeyStruct *encryptKeyData, ZQBoolean bufferIsSalted,
                           const ZQBufStruct *bufferToDecrypt, ZQBufStruct *decryptedBuffer) {
    STAT_CryptoLog(ZQ_TRACE_ENTRY, "CRYPTLIB_DecryptBuffer\n");
    const char *item = encryptKeyData == nullptr    ? "encryptKeyData"
                       : bufferToDecrypt == nullptr ? "bufferToDecrypt"
                       : decryptedBuffer == nullptr ? "decryptedBuffer"
                                                    : nullptr;
    if (item != nullptr) {
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->CRYPTLIB_DecryptBuffer Failed:(%d) item:[%s]\n",
                       ZQ_ERROR_MISSING_ARGUMENT, item);
        return ZQ_ERROR_MISSING_ARGUMENT;
    }
    decryptedBuffer->bufSize = 0;
    decryptedBuffer->buffer = nullptr;
    if (bufferToDecrypt->bufSize == 0) return 0;

    ZQEncryptStruct ctx;
    STAT_InitEncryption(&ctx);
    int rc = 0;
    unsigned char *plain = nullptr;
    unsigned plainLen = 0;
    ZQBufStruct unsalted = {0, nullptr};
    if (!STAT_IsDataEncryptAlgSupported(encryptKeyData->encAlgorithm))
        rc = UnsupportedResult();
    else
        rc = STAT_DecryptData(&ctx, encryptKeyData, bufferToDecrypt->buffer,
                              bufferToDecrypt->bufSize, &plain, &plainLen);
    if (rc == 0 && bufferIsSalted) {
        ZQBufStruct in = {plainLen, plain};
        rc = CRYPTLIB_SaltBuffer(&in, &unsalted, FALSE);
    }
    if (rc == 0) {
        const unsigned char *frame = bufferIsSalted ? unsalted.buffer : plain;
        uint64_t size = bufferIsSalted ? unsalted.bufSize : plainLen;
        uint64_t len = 0;
        if (size >= kLengthField)
            for (unsigned i = 0; i < kLengthField; ++i)
                len |= static_cast<uint64_t>(frame[size - kLengthField + i]) << (8 * i);
        if (size < kLengthField || size < len + kLengthField) {
            rc = ZQ_ERROR_SIZE_RANGE;
            STAT_CryptoLog(
                ZQ_TRACE_FAILURE,
                "-->CRYPTLIB_DecryptBuffer Failed:(%d) bufSize (%d) > unsaltedBufitem (%d)\n", rc,
                static_cast<int>(len + kLengthField), static_cast<int>(size));
        } else if (len > 0) {
            auto *out = static_cast<unsigned char *>(malloc(len));
            if (out == nullptr) {
                rc = ZQ_ERROR_COPY_NO_MEMORY;
            } else {
                // The data end just before the length field; a pad of any size stays behind.
                memcpy(out, frame + size - kLengthField - len, len);
                decryptedBuffer->buffer = out;
                decryptedBuffer->bufSize = static_cast<ZQULong32>(len);
            }
        }
    }
    if (rc != 0 && rc != ZQ_ERROR_SIZE_RANGE)
        STAT_CryptoLog(ZQ_TRACE_FAILURE, "-->CRYPTLIB_DecryptBuffer Failed:(%d)\n", rc);
    STAT_EndEncryption(&ctx);
    ZqFreeSecret(plain, plainLen);
    ZqFreeSecret(unsalted.buffer, unsalted.bufSize);
    return rc;
}

}  // extern "C"
