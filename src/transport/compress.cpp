// Compressed blocks. A whole block in memory (attachments, entry lists, entry blocks) is
// compressed and inflated in one step by libdeflate, which writes and reads the same zlib
// format; zlib streams whatever comes from or goes to a file, in pieces. A block's output is
// bounded by the header's length (itself bounded by a setting) and must end exactly there, and
// it is allocated in full only when the stream could hold that much; otherwise the stream's
// output grows only as far as the data go, so a hostile header can neither make us allocate what
// the data do not hold nor pass off a short or long stream. On any failure no output buffer is
// handed out.
#include "transport/compress.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libdeflate.h>
#include <zlib.h>

#include "base/thread_end.h"
#include "transport/crypto_settings.h"

namespace {

constexpr unsigned char kMagic0 = 0x1F, kMagic1 = 0x8C, kMethod = 0x02, kFlags = 0x00;
constexpr size_t kChunk = 64 * 1024;
// Deflate cannot expand more than about 1032 to 1; a header claiming more than that of its
// stream is not believed far enough to allocate for.
constexpr unsigned long kMaxInflateRatio = 1032;

// libdeflate's compressors (one per level) and decompressor, made on first use in each thread
// and kept until it ends (thread_end.h): making a compressor costs more than compressing a small
// block.
struct Deflaters {
    libdeflate_compressor *compressor[13];
    libdeflate_decompressor *decompressor;
    bool armed;  // the thread's end frees them
};
thread_local Deflaters tDeflaters = {};

constinit zq::ThreadEnd gDeflatersEnd{[](void *state) {
    auto *d = static_cast<Deflaters *>(state);
    for (libdeflate_compressor *c : d->compressor) libdeflate_free_compressor(c);
    libdeflate_free_decompressor(d->decompressor);
    *d = {};
}};

// A deflater just made is kept only once the thread's end will free it; else it is freed and
// the block fails as one without memory.
template <typename T>
T *Kept(T *made, void (*release)(T *)) {
    if (made == nullptr || tDeflaters.armed) return made;
    tDeflaters.armed = gDeflatersEnd.Arm(&tDeflaters);
    if (tDeflaters.armed) return made;
    release(made);
    return nullptr;
}

libdeflate_compressor *Compressor(int level) {
    if (level < 1 || level > 9) level = ZQ_ZIP_DEFAULT_LEVEL;
    libdeflate_compressor *&c = tDeflaters.compressor[level];
    if (c == nullptr) c = Kept(libdeflate_alloc_compressor(level), libdeflate_free_compressor);
    return c;
}

libdeflate_decompressor *Decompressor() {
    libdeflate_decompressor *&d = tDeflaters.decompressor;
    if (d == nullptr) d = Kept(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return d;
}

// Where a stream's output goes: a fixed buffer, a buffer that grows up to a limit, or a file.
struct Output {
    int fd = 0;
    unsigned char *buf = nullptr;
    unsigned long cap = 0;
    unsigned long limit = 0;  // growing buffer: the most it may hold
    bool grow = false;
    bool bounded = false;  // a file: fail as soon as more than limit bytes come out
    unsigned long produced = 0;
};

bool FullWrite(int fd, const unsigned char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads up to n bytes; fewer only at the end of the file. -1 on error.
ssize_t FullRead(int fd, unsigned char *p, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// Room for the next step of the stream: Z_OK, Z_BUF_ERROR (fixed or at its limit), Z_MEM_ERROR.
int PrepareOutput(Output &out, z_stream &s, unsigned char *chunk) {
    if (out.fd != 0) {
        s.next_out = chunk;
        s.avail_out = kChunk;
        return Z_OK;
    }
    if (out.produced == out.cap) {
        if (!out.grow || out.cap >= out.limit) return Z_BUF_ERROR;
        unsigned long next = out.cap < out.limit / 2 ? out.cap * 2 : out.limit;
        if (next < kChunk) next = out.limit < kChunk ? out.limit : kChunk;
        auto *p = static_cast<unsigned char *>(realloc(out.buf, next));
        if (p == nullptr) return Z_MEM_ERROR;
        out.buf = p;
        out.cap = next;
    }
    unsigned long room = out.cap - out.produced;
    s.next_out = out.buf + out.produced;
    s.avail_out = room > UINT_MAX ? UINT_MAX : static_cast<uInt>(room);
    return Z_OK;
}

// Takes what the last step produced; false when a file write fails.
bool TakeOutput(Output &out, z_stream &s, unsigned char *chunk, uInt before) {
    uInt made = before - s.avail_out;
    if (out.fd != 0 && made > 0 && !FullWrite(out.fd, chunk, made)) return false;
    out.produced += made;
    return true;
}

int Deflate(const ZipControlBlock *z, const unsigned char *source, unsigned long sourceLen,
            Output &out, int level) {
    z_stream s = {};
    if (deflateInit(&s, level) != Z_OK) return Z_STREAM_ERROR;
    auto *chunk = static_cast<unsigned char *>(malloc(2 * kChunk));
    if (chunk == nullptr) {
        deflateEnd(&s);
        return Z_MEM_ERROR;
    }
    unsigned char *inChunk = chunk + kChunk;
    unsigned long remaining = sourceLen, offset = 0;
    int ret = Z_OK;
    for (;;) {
        if (s.avail_in == 0 && remaining > 0) {
            if (z->ifd != 0) {
                ssize_t n = FullRead(z->ifd, inChunk, remaining < kChunk ? remaining : kChunk);
                if (n <= 0) {
                    ret = Z_ERRNO;  // the file ended before the length it had when measured
                    break;
                }
                s.next_in = inChunk;
                s.avail_in = static_cast<uInt>(n);
            } else {
                unsigned long take = remaining > UINT_MAX ? UINT_MAX : remaining;
                s.next_in = const_cast<unsigned char *>(source + offset);
                s.avail_in = static_cast<uInt>(take);
                offset += take;
            }
            remaining -= s.avail_in;
        }
        int prep = PrepareOutput(out, s, chunk);
        if (prep != Z_OK) {
            ret = prep;
            break;
        }
        uInt before = s.avail_out;
        ret = deflate(&s, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (!TakeOutput(out, s, chunk, before)) {
            ret = Z_ERRNO;
            break;
        }
        if (ret == Z_STREAM_END) {
            ret = Z_OK;
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) break;
    }
    free(chunk);
    deflateEnd(&s);
    return ret;
}

int Inflate(const unsigned char *source, unsigned long sourceLen, Output &out) {
    z_stream s = {};
    if (inflateInit(&s) != Z_OK) return Z_MEM_ERROR;
    auto *chunk = static_cast<unsigned char *>(malloc(kChunk));
    if (chunk == nullptr) {
        inflateEnd(&s);
        return Z_MEM_ERROR;
    }
    unsigned long offset = 0;
    int ret = Z_OK;
    for (;;) {
        if (s.avail_in == 0 && offset < sourceLen) {
            unsigned long take = sourceLen - offset > UINT_MAX ? UINT_MAX : sourceLen - offset;
            s.next_in = const_cast<unsigned char *>(source + offset);
            s.avail_in = static_cast<uInt>(take);
            offset += take;
        }
        int prep = PrepareOutput(out, s, chunk);
        if (prep != Z_OK) {
            ret = prep;  // more output than the room (or the header) allows
            break;
        }
        uInt before = s.avail_out;
        ret = inflate(&s, Z_NO_FLUSH);
        if (!TakeOutput(out, s, chunk, before)) {
            ret = Z_ERRNO;
            break;
        }
        if (out.fd != 0 && out.bounded && out.produced > out.limit) {
            ret = Z_BUF_ERROR;
            break;
        }
        if (ret == Z_STREAM_END) {
            ret = Z_OK;
            break;
        }
        if (ret == Z_BUF_ERROR && s.avail_in == 0 && offset >= sourceLen) {
            ret = Z_DATA_ERROR;  // the stream stops before its end
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) break;
    }
    free(chunk);
    inflateEnd(&s);
    return ret;
}

void WriteHeader(unsigned char *h, unsigned long len) {
    h[0] = kMagic0;
    h[1] = kMagic1;
    h[2] = kMethod;
    h[3] = kFlags;
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<unsigned char>((len >> (8 * i)) & 0xFF);
}

bool FileSize(int fd, unsigned long *size) {
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 0) return false;
    *size = static_cast<unsigned long>(st.st_size);
    return true;
}

// Why a block did not inflate to its header's length. A stream that cannot end within that
// length (the room ran out: zlib's buffer error, or more came out than the header allows) is a
// failure of the stream, 3006; a stream that ends short of it is a length fault, 3005.
int UnzipFailure(int ret, unsigned long produced, unsigned long expected) {
    if (ret == Z_OK) return produced < expected ? ZQ_ERROR_ZIP_LENGTH : ZQ_ERROR_ZIP_STREAM;
    return ret == Z_MEM_ERROR ? ZQ_ERROR_ZIP_NO_MEMORY
           : ret == Z_ERRNO   ? ZQ_ERROR_ZIP_FILE
                              : ZQ_ERROR_ZIP_STREAM;
}

// The finished block in memory, shrunk to its size; a block's length must fit its 32-bit count.
void HandOut(ZipControlBlock *pZCB, unsigned char *buf, size_t total) {
    if (total > UINT_MAX) {
        free(buf);
        pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
        return;
    }
    auto *shrunk = static_cast<unsigned char *>(realloc(buf, total));
    pZCB->outputMemBuf = shrunk ? shrunk : buf;
    pZCB->outputMemBufLen = total;
    pZCB->bytes_out = static_cast<long>(total);
}

// A whole buffer in memory to a block in memory, in one step.
void ZipWholeBuffer(ZipControlBlock *pZCB, const unsigned char *header, unsigned long len) {
    libdeflate_compressor *c = Compressor(pZCB->level);
    size_t bound = c ? libdeflate_zlib_compress_bound(c, len) : 0;
    auto *buf = c ? static_cast<unsigned char *>(malloc(ZQ_ZIP_HEADER_LEN + bound)) : nullptr;
    if (buf == nullptr) {
        pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
        return;
    }
    memcpy(buf, header, ZQ_ZIP_HEADER_LEN);
    size_t streamLen =
        libdeflate_zlib_compress(c, pZCB->inputMemBuf, len, buf + ZQ_ZIP_HEADER_LEN, bound);
    if (streamLen == 0) {  // cannot happen within the bound
        free(buf);
        pZCB->exit_code = ZQ_ERROR_ZIP_STREAM;
        return;
    }
    HandOut(pZCB, buf, streamLen + ZQ_ZIP_HEADER_LEN);
}

// A whole block in memory to memory, in one step, into a buffer of the header's length and a
// NUL; false (nothing done) when the stream could not hold that length, which the streamed path
// then finds out without allocating for it.
bool UnzipWholeBuffer(ZipControlBlock *pZCB, const unsigned char *source, unsigned long sourceLen,
                      unsigned long expected) {
    if (expected / kMaxInflateRatio > sourceLen) return false;
    libdeflate_decompressor *d = Decompressor();
    auto *buf = d ? static_cast<unsigned char *>(malloc(expected + 1)) : nullptr;
    if (buf == nullptr) {
        pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
        return true;
    }
    size_t produced = 0;
    libdeflate_result r =
        libdeflate_zlib_decompress(d, source, sourceLen, buf, expected, &produced);
    if (r == LIBDEFLATE_SUCCESS && produced == expected) {
        buf[expected] = '\0';
        pZCB->outputMemBuf = buf;
        pZCB->outputMemBufLen = expected + 1;
        pZCB->bytes_out = static_cast<long>(expected);
        return true;
    }
    free(buf);
    // Success short of the length ends short of it (3005); no room left, or a damaged or cut
    // stream, is a failure of the stream (3006).
    pZCB->exit_code =
        r == LIBDEFLATE_SUCCESS ? UnzipFailure(Z_OK, produced, expected) : ZQ_ERROR_ZIP_STREAM;
    return true;
}

}  // namespace

extern "C" {

void InitZipControlBlock(ZipControlBlock *pZCB) {
    *pZCB = ZipControlBlock{};
    pZCB->level = ZQ_ZIP_DEFAULT_LEVEL;
    pZCB->maxUncompressedLen = ZqGetMaxUncompressedLength();
}

int ZqIsCompressedBlock(const unsigned char *bytes, unsigned long len) {
    return bytes != nullptr && len >= ZQ_ZIP_HEADER_LEN && bytes[0] == kMagic0 &&
           bytes[1] == kMagic1;
}

void VerifyCompressedDataHeader(ZipControlBlock *pZCB, unsigned long inputDataLength) {
    unsigned char h[ZQ_ZIP_HEADER_LEN];
    if (inputDataLength < ZQ_ZIP_HEADER_LEN) {
        pZCB->action = ZQ_ZIP_ACTION_NOT_COMPRESSED;
        return;
    }
    if (pZCB->ifd != 0) {
        if (FullRead(pZCB->ifd, h, sizeof h) != static_cast<ssize_t>(sizeof h)) {
            pZCB->action = ZQ_ZIP_ACTION_NOT_COMPRESSED;
            return;
        }
    } else {
        memcpy(h, pZCB->inputMemBuf, sizeof h);
    }
    if (h[0] != kMagic0 || h[1] != kMagic1) {
        pZCB->action = ZQ_ZIP_ACTION_NOT_COMPRESSED;
        return;
    }
    pZCB->uncompressedLen =
        static_cast<unsigned long>(h[4]) | (static_cast<unsigned long>(h[5]) << 8) |
        (static_cast<unsigned long>(h[6]) << 16) | (static_cast<unsigned long>(h[7]) << 24);
}

int zq_compress2(ZipControlBlock *pZCB, unsigned char *dest, unsigned long *destLen,
                 const unsigned char *source, unsigned long sourceLen, int level) {
    Output out;
    out.fd = pZCB->ofd;
    out.buf = dest;
    out.cap = out.fd ? 0 : *destLen;
    int ret = Deflate(pZCB, source, sourceLen, out, level);
    *destLen = out.produced;
    return ret;
}

int zq_uncompress(ZipControlBlock *pZCB, unsigned char *dest, unsigned long *destLen,
                  const unsigned char *source, unsigned long sourceLen) {
    Output out;
    out.fd = pZCB->ofd;
    out.buf = dest;
    out.cap = out.fd ? 0 : *destLen;
    int ret = Inflate(source, sourceLen, out);
    *destLen = out.produced;
    return ret;
}

void ZQZip(ZipControlBlock *pZCB, unsigned long uncompressedLen) {
    unsigned char header[ZQ_ZIP_HEADER_LEN];
    WriteHeader(header, uncompressedLen);
    const unsigned char *source = pZCB->ifd ? nullptr : pZCB->inputMemBuf;
    if (pZCB->ofd != 0) {
        if (!FullWrite(pZCB->ofd, header, sizeof header)) {
            pZCB->exit_code = ZQ_ERROR_ZIP_FILE;
            return;
        }
        unsigned long written = 0;
        int ret = zq_compress2(pZCB, nullptr, &written, source, uncompressedLen, pZCB->level);
        if (ret != Z_OK) {
            pZCB->exit_code = ret == Z_MEM_ERROR ? ZQ_ERROR_ZIP_NO_MEMORY
                              : ret == Z_ERRNO   ? ZQ_ERROR_ZIP_FILE
                                                 : ZQ_ERROR_ZIP_STREAM;
            return;
        }
        pZCB->bytes_out = static_cast<long>(written + ZQ_ZIP_HEADER_LEN);
        return;
    }
    if (pZCB->ifd == 0) {
        ZipWholeBuffer(pZCB, header, uncompressedLen);
        return;
    }
    // compressBound covers the worst case of every level.
    size_t size = ZQ_ZIP_HEADER_LEN + static_cast<size_t>(compressBound(uncompressedLen));
    auto *buf = static_cast<unsigned char *>(malloc(size));
    if (buf == nullptr) {
        pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
        return;
    }
    memcpy(buf, header, sizeof header);
    unsigned long streamLen = size - ZQ_ZIP_HEADER_LEN;
    int ret = zq_compress2(pZCB, buf + ZQ_ZIP_HEADER_LEN, &streamLen, source, uncompressedLen,
                           pZCB->level);
    if (ret != Z_OK) {
        free(buf);
        pZCB->exit_code = ret == Z_MEM_ERROR ? ZQ_ERROR_ZIP_NO_MEMORY
                          : ret == Z_ERRNO   ? ZQ_ERROR_ZIP_FILE
                                             : ZQ_ERROR_ZIP_STREAM;
        return;
    }
    HandOut(pZCB, buf, streamLen + ZQ_ZIP_HEADER_LEN);
}

void ZQUnzip(ZipControlBlock *pZCB) {
    unsigned long expected = pZCB->uncompressedLen;
    // The header is the peer's word: bounded before anything is allocated for it.
    if (expected > pZCB->maxUncompressedLen) {
        pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
        return;
    }
    const unsigned char *source = nullptr;
    unsigned long sourceLen = 0;
    unsigned char *temp = nullptr;
    if (pZCB->ifd != 0) {
        sourceLen = pZCB->inputMemBufLen;
        temp = static_cast<unsigned char *>(malloc(sourceLen ? sourceLen : 1));
        if (temp == nullptr) {
            pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
            return;
        }
        if (FullRead(pZCB->ifd, temp, sourceLen) != static_cast<ssize_t>(sourceLen)) {
            free(temp);
            pZCB->exit_code = ZQ_ERROR_ZIP_FILE;
            return;
        }
        source = temp;
    } else {
        source = pZCB->inputMemBuf + ZQ_ZIP_HEADER_LEN;
        sourceLen = pZCB->inputMemBufLen - ZQ_ZIP_HEADER_LEN;
    }
    if (pZCB->ifd == 0 && pZCB->ofd == 0 && UnzipWholeBuffer(pZCB, source, sourceLen, expected))
        return;
    Output out;
    out.fd = pZCB->ofd;
    if (out.fd == 0) {
        // Grow towards the header's length plus the terminating NUL; a stream that would write
        // into that last byte is longer than its header says.
        out.grow = true;
        out.limit = expected + 1;
        unsigned long first = sourceLen * 4 > kChunk ? sourceLen * 4 : kChunk;
        out.cap = first < out.limit ? first : out.limit;
        out.buf = static_cast<unsigned char *>(malloc(out.cap));
        if (out.buf == nullptr) {
            free(temp);
            pZCB->exit_code = ZQ_ERROR_ZIP_NO_MEMORY;
            return;
        }
    } else {
        out.limit = expected;
        out.bounded = true;
    }
    int ret = Inflate(source, sourceLen, out);
    free(temp);
    if (ret == Z_OK && out.produced == expected && out.fd == 0) {
        out.buf[out.produced] = '\0';
        pZCB->outputMemBuf = out.buf;
        pZCB->outputMemBufLen = out.cap;
        pZCB->bytes_out = static_cast<long>(out.produced);
        return;
    }
    if (ret == Z_OK && out.produced == expected) {
        pZCB->bytes_out = static_cast<long>(out.produced);
        return;
    }
    free(out.buf);
    pZCB->exit_code = UnzipFailure(ret, out.produced, expected);
}

}  // extern "C"

namespace {

int ProcessInput(int action, unsigned int compressionLevel, int inFile, int outFile,
                 const unsigned char *inMem, unsigned int inMemLen, unsigned char **outMem,
                 unsigned int *outMemLen, unsigned long limit) {
    if (outFile == 0 && (outMem == nullptr || outMemLen == nullptr)) return ZQ_ERROR_ZIP_ARGUMENT;
    if (outMem) *outMem = nullptr;
    if (outMemLen) *outMemLen = 0;
    if (inFile == 0 && inMem == nullptr && !(action == ZQ_ZIP_ACTION_COMPRESS && inMemLen == 0))
        return ZQ_ERROR_ZIP_ARGUMENT;
    static const unsigned char kNothing = 0;
    ZipControlBlock z;
    InitZipControlBlock(&z);
    z.ifd = inFile;
    z.ofd = outFile;
    z.inputMemBuf = inMem ? inMem : &kNothing;
    z.inputMemBufLen = inMemLen;
    z.action = action;
    if (limit < z.maxUncompressedLen) z.maxUncompressedLen = limit;

    if (action == ZQ_ZIP_ACTION_DECOMPRESS) {
        unsigned long length = inMemLen;
        if (inFile != 0 && (lseek(inFile, 0, SEEK_SET) != 0 || !FileSize(inFile, &length)))
            return ZQ_ERROR_ZIP_FILE;
        VerifyCompressedDataHeader(&z, length);
        if (z.action == ZQ_ZIP_ACTION_DECOMPRESS) {
            if (inFile != 0) z.inputMemBufLen = length - ZQ_ZIP_HEADER_LEN;
            ZQUnzip(&z);
        }
    } else if (action == ZQ_ZIP_ACTION_COMPRESS) {
        if (compressionLevel >= 1 && compressionLevel <= 9)
            z.level = static_cast<int>(compressionLevel);
        if (outFile != 0 && lseek(outFile, 0, SEEK_SET) != 0) return ZQ_ERROR_ZIP_FILE;
        unsigned long amount = inMemLen;
        if (inFile != 0) {
            unsigned long size = 0;
            off_t at = lseek(inFile, 0, SEEK_CUR);
            if (at < 0 || !FileSize(inFile, &size) || static_cast<unsigned long>(at) > size)
                return ZQ_ERROR_ZIP_FILE;
            amount = size - static_cast<unsigned long>(at);
            if (amount > UINT_MAX) return ZQ_ERROR_ZIP_NO_MEMORY;
        }
        ZQZip(&z, amount);
    } else {
        z.action = ZQ_ZIP_ACTION_NOT_COMPRESSED;
    }

    if (z.exit_code == 0 && outFile == 0 && z.outputMemBuf != nullptr) {
        *outMem = z.outputMemBuf;
        *outMemLen = static_cast<unsigned int>(z.bytes_out);
    } else {
        free(z.outputMemBuf);
    }
    return z.exit_code;
}

}  // namespace

extern "C" {

int ZQProcessInput(int action, unsigned int compressionLevel, int inFile, int outFile,
                   const unsigned char *inMem, unsigned int inMemLen, unsigned char **outMem,
                   unsigned int *outMemLen) {
    return ProcessInput(action, compressionLevel, inFile, outFile, inMem, inMemLen, outMem,
                        outMemLen, ULONG_MAX);
}

int ZqDecompressMemToMemWithin(const unsigned char *compressedBytes,
                               unsigned int compressedBytesLen, unsigned long limit,
                               unsigned char **decompressedBytes,
                               unsigned int *decompressedBytesLen) {
    return ProcessInput(ZQ_ZIP_ACTION_DECOMPRESS, 0, 0, 0, compressedBytes, compressedBytesLen,
                        decompressedBytes, decompressedBytesLen, limit);
}

int ZQCompressMemToMem(unsigned int level, const unsigned char *decompressedBytes,
                       unsigned int decompressedBytesLen, unsigned char **compressedBytes,
                       unsigned int *compressedBytesLen) {
    return ZQProcessInput(ZQ_ZIP_ACTION_COMPRESS, level, 0, 0, decompressedBytes,
                          decompressedBytesLen, compressedBytes, compressedBytesLen);
}

int ZQDecompressMemToMem(const unsigned char *compressedBytes, unsigned int compressedBytesLen,
                         unsigned char **decompressedBytes, unsigned int *decompressedBytesLen) {
    return ZQProcessInput(ZQ_ZIP_ACTION_DECOMPRESS, 0, 0, 0, compressedBytes, compressedBytesLen,
                          decompressedBytes, decompressedBytesLen);
}

int ZQCompressFileToMem(unsigned int level, int inFile, unsigned char **compressedBytes,
                        unsigned int *compressedBytesLen) {
    return ZQProcessInput(ZQ_ZIP_ACTION_COMPRESS, level, inFile, 0, nullptr, 0, compressedBytes,
                          compressedBytesLen);
}

int ZQDecompressFileToMem(int inFile, unsigned char **decompressedBytes,
                          unsigned int *decompressedBytesLen) {
    return ZQProcessInput(ZQ_ZIP_ACTION_DECOMPRESS, 0, inFile, 0, nullptr, 0, decompressedBytes,
                          decompressedBytesLen);
}

int ZQCompressMemToFile(unsigned int level, const unsigned char *decompressedBytes,
                        unsigned int decompressedBytesLen, int outFile) {
    return ZQProcessInput(ZQ_ZIP_ACTION_COMPRESS, level, 0, outFile, decompressedBytes,
                          decompressedBytesLen, nullptr, nullptr);
}

int ZQDecompressMemToFile(const unsigned char *compressedBytes, unsigned int compressedBytesLen,
                          int outFile) {
    return ZQProcessInput(ZQ_ZIP_ACTION_DECOMPRESS, 0, 0, outFile, compressedBytes,
                          compressedBytesLen, nullptr, nullptr);
}

int ZQCompressFileToFile(unsigned int level, int inFile, int outFile) {
    return ZQProcessInput(ZQ_ZIP_ACTION_COMPRESS, level, inFile, outFile, nullptr, 0, nullptr,
                          nullptr);
}

int ZQDecompressFileToFile(int inFile, int outFile) {
    return ZQProcessInput(ZQ_ZIP_ACTION_DECOMPRESS, 0, inFile, outFile, nullptr, 0, nullptr,
                          nullptr);
}

}  // extern "C"
