/* XDR packaging: a record encoded with its XDR routine into memory and then encrypted (the
 * contents of an encrypted call) or compressed (the large lists inside ordinary records), and
 * the way back. Generic over the record's xdrproc_t. */
#ifndef ZQ_TRANSPORT_XDR_PACKAGING_H
#define ZQ_TRANSPORT_XDR_PACKAGING_H

#include <rpc/rpc.h>

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

/* Output buffers are malloc'd and become the caller's; on failure none is handed out. */
int XdrAndEncrypt(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey, xdrproc_t xres,
                  void *ptrResult, unsigned char **inval, unsigned int *inlen);
/* Decodes into ptrArgument only when decryption and the whole decode succeed; a decode that
 * fails part way releases what it had decoded (the record is left empty) and gives 9009. */
int UnxdrAndDecrypt(ZQEncryptStruct *encryptStruct, const ZQDataKeyStruct *dataKey, xdrproc_t xargs,
                    const unsigned char *encryptedBuffer, unsigned int encryptedBufferLength,
                    void *ptrArgument);
int XdrAndCompress(xdrproc_t xres, void *ptrResult, unsigned char **compressedBuffer,
                   unsigned int *compressedBufferLen);
/* 160 for a block that does not decompress or for input that is not a compressed block; 233 for
 * a block that holds more than the record. */
int UnxdrAndDecompress(xdrproc_t xargs, const unsigned char *compressedBuffer,
                       unsigned int compressedBufferLen, void *ptrArgument);

/* The same for the two list records that travel compressed inside other records: the entry list
 * with field values (protocol 9 and older), and the entry blocks, whose bytes are binary and pass
 * unconverted (the bytes counter is raised around them). */
int XdrAndCompressForGLEWF(void *ptrEntryList, unsigned char **compressedBuffer,
                           unsigned int *compressedBufferLen);
int UnxdrAndDecompressForGLEWF(const unsigned char *compressedBuffer,
                               unsigned int compressedBufferLen, void *ptrArgument);
int XdrAndCompressForCompressedBlock(void *ptrResult, unsigned char **compressedBuffer,
                                     unsigned int *compressedBufferLen);
int UnxdrAndDecompressForCompressedBlock(const unsigned char *compressedBuffer,
                                         unsigned int compressedBufferLen, void *ptrArgument);

ZQ_EXTERN_C_END

#endif
