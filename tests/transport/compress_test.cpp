// Compressed blocks against zlib itself (through Python): our blocks inflate with zlib, zlib
// streams behind our header decode, and hostile headers and streams are refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "tool_runner.h"
#include "transport/compress.h"
#include "transport/crypto_settings.h"

using namespace zqtest;

namespace {

const char *kInflateHeaderChecked = R"(
import sys, zlib
b = open(sys.argv[1], 'rb').read()
assert b[0] == 0x1f and b[1] == 0x8c and b[2] == 2 and b[3] == 0
n = int.from_bytes(b[4:8], 'little')
d = zlib.decompressobj()
out = d.decompress(b[8:])
assert d.eof and len(out) == n
open(sys.argv[2], 'wb').write(out)
)";

// Makes a block from a zlib stream of python's own; the first byte of input is the level.
const char *kPythonBlock = R"(
import sys, zlib
b = open(sys.argv[1], 'rb').read()
s = zlib.compress(b[1:], b[0])
open(sys.argv[2], 'wb').write(bytes([0x1f, 0x8c, 2, 0]) + len(b[1:]).to_bytes(4, 'little') + s)
)";

Bytes Text(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>("lorem ipsum dolor sit amet\n"[i % 27] + (i / 1000) % 3);
    return b;
}

// "hello" deflated by Python's zlib behind a header that claims the given length.
Bytes HelloBlock(uint32_t claimed) {
    Bytes in(4);
    for (int i = 0; i < 4; ++i) in[i] = static_cast<unsigned char>(claimed >> (8 * i));
    return Python(R"(
import sys, zlib
n = int.from_bytes(open(sys.argv[1], 'rb').read(), 'little')
s = zlib.compress(b'hello')
open(sys.argv[2], 'wb').write(bytes([0x1f, 0x8c, 2, 0]) + n.to_bytes(4, 'little') + s)
)",
                  in);
}

struct Block {
    unsigned char *p = nullptr;
    unsigned int n = 0;
    ~Block() { free(p); }
};

}  // namespace

TEST(CompressedBlock, OurBlocksInflateWithZlib) {
    for (size_t size : {0ul, 1ul, 7ul, 4096ul, 300000ul}) {
        Bytes plain = Text(size);
        Block block;
        ASSERT_EQ(ZQCompressMemToMem(0, plain.data(), static_cast<unsigned>(plain.size()), &block.p,
                                     &block.n),
                  0);
        int status = 0;
        Bytes inflated = Python(kInflateHeaderChecked, Bytes(block.p, block.p + block.n), &status);
        EXPECT_EQ(status, 0) << size;
        EXPECT_EQ(inflated, plain) << size;
    }
}

TEST(CompressedBlock, ZlibStreamsWithOurHeaderDecode) {
    for (int level : {1, 6, 9}) {
        Bytes in = Text(100000);
        in.insert(in.begin(), static_cast<unsigned char>(level));
        Bytes block = Python(kPythonBlock, in);
        ASSERT_GT(block.size(), 8u);
        Block out;
        ASSERT_EQ(
            ZQDecompressMemToMem(block.data(), static_cast<unsigned>(block.size()), &out.p, &out.n),
            0);
        ASSERT_EQ(out.n, 100000u);
        EXPECT_EQ(Bytes(out.p, out.p + out.n), Bytes(in.begin() + 1, in.end()));
        EXPECT_EQ(out.p[out.n], 0) << "a NUL follows the last byte";
    }
}

TEST(CompressedBlock, EmptyInputGivesHeaderAndEmptyStream) {
    Block block;
    ASSERT_EQ(ZQCompressMemToMem(0, nullptr, 0, &block.p, &block.n), 0);
    ASSERT_GT(block.n, 8u);
    EXPECT_EQ(Hex(block.p, 8), "1f8c020000000000");
    Block out;
    ASSERT_EQ(ZQDecompressMemToMem(block.p, block.n, &out.p, &out.n), 0);
    EXPECT_EQ(out.n, 0u);
    ASSERT_NE(out.p, nullptr);
    EXPECT_EQ(out.p[0], 0);
}

TEST(CompressedBlock, LevelOutsideOneToNineMeansSix) {
    Bytes plain = Text(200000);
    auto compressedSize = [&](unsigned level) {
        Block b;
        EXPECT_EQ(ZQCompressMemToMem(level, plain.data(), static_cast<unsigned>(plain.size()), &b.p,
                                     &b.n),
                  0);
        return Bytes(b.p, b.p + b.n);
    };
    EXPECT_EQ(compressedSize(0), compressedSize(6));
    EXPECT_EQ(compressedSize(10), compressedSize(6));
    EXPECT_NE(compressedSize(1), compressedSize(6));
}

TEST(CompressedBlock, NotABlockSucceedsWithNoOutput) {
    const unsigned char seven[7] = {0x1f, 0x8c, 2, 0, 0, 0, 0};
    const unsigned char wrongMagic[8] = {0x1f, 0x8b, 2, 0, 0, 0, 0, 0};
    for (auto [p, n] : {std::pair{seven, 7u}, std::pair{wrongMagic, 8u}}) {
        Block out;
        out.p = reinterpret_cast<unsigned char *>(1);  // must be overwritten
        out.n = 99;
        EXPECT_EQ(ZQDecompressMemToMem(p, n, &out.p, &out.n), 0);
        EXPECT_EQ(out.p, nullptr);
        EXPECT_EQ(out.n, 0u);
    }
}

TEST(CompressedBlock, HostileOrDamagedBlocksAreRefusedWithoutOutput) {
    Bytes plain = Text(5000);
    Block good;
    ASSERT_EQ(
        ZQCompressMemToMem(0, plain.data(), static_cast<unsigned>(plain.size()), &good.p, &good.n),
        0);
    Bytes g(good.p, good.p + good.n);
    auto withLength = [&](uint32_t len) {
        Bytes b = g;
        for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(len >> (8 * i));
        return b;
    };
    Bytes damaged = g;
    damaged[12] ^= 0x55;
    Bytes truncated(g.begin(), g.end() - 6);
    struct Case {
        const char *what;
        Bytes block;
        int expected;
    } cases[] = {
        {"header claims more: the stream ends short of it", withLength(5001), ZQ_ERROR_ZIP_LENGTH},
        {"header claims less: the stream cannot end within it", withLength(4999),
         ZQ_ERROR_ZIP_STREAM},
        {"header claims far less", withLength(1), ZQ_ERROR_ZIP_STREAM},
        {"header claims nothing", withLength(0), ZQ_ERROR_ZIP_STREAM},
        {"zlib's own hello, header 4", HelloBlock(4), ZQ_ERROR_ZIP_STREAM},
        {"zlib's own hello, header 6", HelloBlock(6), ZQ_ERROR_ZIP_LENGTH},
        // More than any stream of that size could hold: found short without allocating for it.
        {"zlib's own hello, header 2000000", HelloBlock(2000000), ZQ_ERROR_ZIP_LENGTH},
        {"header claims 4 GiB", withLength(0xFFFFFFFFu), ZQ_ERROR_ZIP_NO_MEMORY},
        {"damaged stream", damaged, ZQ_ERROR_ZIP_STREAM},
        {"truncated stream", truncated, ZQ_ERROR_ZIP_STREAM},
        {"header only", Bytes(g.begin(), g.begin() + 8), ZQ_ERROR_ZIP_STREAM},
    };
    for (auto &c : cases) {
        Block out;
        EXPECT_EQ(ZQDecompressMemToMem(c.block.data(), static_cast<unsigned>(c.block.size()),
                                       &out.p, &out.n),
                  c.expected)
            << c.what;
        EXPECT_EQ(out.p, nullptr) << c.what;
        EXPECT_EQ(out.n, 0u) << c.what;
    }
}

TEST(CompressedBlock, LimitSettingBoundsTheHeader) {
    Bytes plain = Text(5000);
    Block block;
    ASSERT_EQ(ZQCompressMemToMem(0, plain.data(), 5000, &block.p, &block.n), 0);
    ZqSetMaxUncompressedLength(4999);
    Block refused;
    EXPECT_EQ(ZQDecompressMemToMem(block.p, block.n, &refused.p, &refused.n),
              ZQ_ERROR_ZIP_NO_MEMORY);
    ZqSetMaxUncompressedLength(5000);
    Block accepted;
    EXPECT_EQ(ZQDecompressMemToMem(block.p, block.n, &accepted.p, &accepted.n), 0);
    ZqSetMaxUncompressedLength(ZQ_DEFAULT_MAX_UNCOMPRESSED_LEN);
}

TEST(CompressedBlock, MissingArgumentsGive3008) {
    unsigned char *p = nullptr;
    unsigned int n = 0;
    EXPECT_EQ(ZQDecompressMemToMem(nullptr, 10, &p, &n), ZQ_ERROR_ZIP_ARGUMENT);
    EXPECT_EQ(ZQCompressMemToMem(0, nullptr, 10, &p, &n), ZQ_ERROR_ZIP_ARGUMENT);
    EXPECT_EQ(ZQCompressMemToMem(0, reinterpret_cast<const unsigned char *>("x"), 1, nullptr, &n),
              ZQ_ERROR_ZIP_ARGUMENT);
}

TEST(CompressedBlock, FilesRoundTripThroughEveryEntryPoint) {
    Bytes plain = Text(150000);
    std::string src = ScratchPath("plain.bin"), blk = ScratchPath("block.bin"),
                back = ScratchPath("back.bin");
    WriteFileBytes(src, plain);
    int in = open(src.c_str(), O_RDONLY);
    int out = open(blk.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    ASSERT_EQ(ZQCompressFileToFile(9, in, out), 0);
    close(in);
    close(out);
    int status = 0;
    EXPECT_EQ(Python(kInflateHeaderChecked, ReadFileBytes(blk), &status), plain);
    EXPECT_EQ(status, 0);

    int b = open(blk.c_str(), O_RDONLY);
    int w = open(back.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(ZQDecompressFileToFile(b, w), 0);
    close(w);
    EXPECT_EQ(ReadFileBytes(back), plain);

    Block mem;
    ASSERT_EQ(ZQDecompressFileToMem(b, &mem.p, &mem.n), 0);
    EXPECT_EQ(Bytes(mem.p, mem.p + mem.n), plain);
    close(b);

    in = open(src.c_str(), O_RDONLY);
    Block fromFile;
    ASSERT_EQ(ZQCompressFileToMem(0, in, &fromFile.p, &fromFile.n), 0);
    close(in);
    w = open(back.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(ZQDecompressMemToFile(fromFile.p, fromFile.n, w), 0);
    close(w);
    EXPECT_EQ(ReadFileBytes(back), plain);

    w = open(blk.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(ZQCompressMemToFile(0, plain.data(), static_cast<unsigned>(plain.size()), w), 0);
    close(w);
    EXPECT_EQ(Python(kInflateHeaderChecked, ReadFileBytes(blk), &status), plain);
}

TEST(CompressedBlock, DecompressingToFileStopsAtTheHeaderLength) {
    Bytes plain = Text(100000);
    Block block;
    ASSERT_EQ(ZQCompressMemToMem(0, plain.data(), 100000, &block.p, &block.n), 0);
    block.p[4] = 0x10;  // the header now says 100000 - 0xA0 + 0x10 bytes: fewer than inflate
    std::string path = ScratchPath("short.bin");
    int w = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(ZQDecompressMemToFile(block.p, block.n, w), ZQ_ERROR_ZIP_STREAM);
    close(w);
    block.p[4] = 0xA1;  // and now 100000 - 0xA0 + 0xA1: one more than the stream holds
    w = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(ZQDecompressMemToFile(block.p, block.n, w), ZQ_ERROR_ZIP_LENGTH);
    close(w);
}
