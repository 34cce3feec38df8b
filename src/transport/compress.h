/* Compressed blocks: the format that large blocks travel and are stored in (0x1F 0x8C 0x02 0x00,
 * the uncompressed length in four bytes least significant first, then one zlib stream), and the
 * eight entry points that compress or decompress between memory and open files. */
#ifndef ZQ_TRANSPORT_COMPRESS_H
#define ZQ_TRANSPORT_COMPRESS_H

#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_ZIP_HEADER_LEN 8
#define ZQ_ZIP_DEFAULT_LEVEL 6
#define ZQ_ZIP_ACTION_COMPRESS 1
#define ZQ_ZIP_ACTION_DECOMPRESS 2
#define ZQ_ZIP_ACTION_NOT_COMPRESSED 3

/* One call's state; a descriptor of 0 means memory on that side. */
typedef struct ZipControlBlock {
    int exit_code;
    int level;
    long bytes_out;
    int ifd, ofd;
    const unsigned char *inputMemBuf;
    unsigned long inputMemBufLen;
    unsigned long uncompressedLen;
    unsigned char *outputMemBuf;
    unsigned long outputMemBufLen;
    int action;
    unsigned long maxUncompressedLen; /* the most a block may inflate to */
} ZipControlBlock;

/* Memory outputs are malloc'd and become the caller's; on failure none is handed out (NULL, 0).
 * Decompressing input that is not a compressed block succeeds with no output (NULL, 0). A
 * decompressed memory buffer has a NUL behind its last byte. */
int ZQCompressMemToMem(unsigned int level, const unsigned char *decompressedBytes,
                       unsigned int decompressedBytesLen, unsigned char **compressedBytes,
                       unsigned int *compressedBytesLen);
int ZQDecompressMemToMem(const unsigned char *compressedBytes, unsigned int compressedBytesLen,
                         unsigned char **decompressedBytes, unsigned int *decompressedBytesLen);
/* The same, refusing (3007, nothing handed out) a block whose header announces more than limit
 * bytes; the process-wide bound of the settings holds as well. */
int ZqDecompressMemToMemWithin(const unsigned char *compressedBytes,
                               unsigned int compressedBytesLen, unsigned long limit,
                               unsigned char **decompressedBytes,
                               unsigned int *decompressedBytesLen);
/* Whether bytes begin as a compressed block does (what the decompressing calls inflate). */
int ZqIsCompressedBlock(const unsigned char *bytes, unsigned long len);
int ZQCompressFileToMem(unsigned int level, int inFile, unsigned char **compressedBytes,
                        unsigned int *compressedBytesLen);
int ZQDecompressFileToMem(int inFile, unsigned char **decompressedBytes,
                          unsigned int *decompressedBytesLen);
int ZQCompressMemToFile(unsigned int level, const unsigned char *decompressedBytes,
                        unsigned int decompressedBytesLen, int outFile);
int ZQDecompressMemToFile(const unsigned char *compressedBytes, unsigned int compressedBytesLen,
                          int outFile);
int ZQCompressFileToFile(unsigned int level, int inFile, int outFile);
int ZQDecompressFileToFile(int inFile, int outFile);

int ZQProcessInput(int action, unsigned int compressionLevel, int inFile, int outFile,
                   const unsigned char *inMem, unsigned int inMemLen, unsigned char **outMem,
                   unsigned int *outMemLen);
void InitZipControlBlock(ZipControlBlock *pZCB);
void VerifyCompressedDataHeader(ZipControlBlock *pZCB, unsigned long inputDataLength);
void ZQZip(ZipControlBlock *pZCB, unsigned long uncompressedLen);
void ZQUnzip(ZipControlBlock *pZCB);
/* One-shot deflate and inflate over the control block's descriptors (0: memory); zlib codes. */
int zq_compress2(ZipControlBlock *pZCB, unsigned char *dest, unsigned long *destLen,
                 const unsigned char *source, unsigned long sourceLen, int level);
int zq_uncompress(ZipControlBlock *pZCB, unsigned char *dest, unsigned long *destLen,
                  const unsigned char *source, unsigned long sourceLen);

ZQ_EXTERN_C_END

#endif
