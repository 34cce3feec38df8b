// Replies a hostile or broken server might send: counts and lengths far beyond the bytes
// received, nesting without end, fixed buffers without a zero byte, and decoding into storage
// that is not zeroed. Each fails (or reads within its size) and leaves nothing to leak.
#include "wire_fixture.h"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)

class HostileInput : public WireTest {};

TEST_F(HostileInput, CountsAndLengthsBeyondTheBytesReceivedFailBeforeAllocating) {
    struct Case {
        const char *what;
        xdrproc_t proc;
        Bytes wire;
    };
    const Case cases[] = {
        {"list count", PROC(ZqInternalIdList), Words({0x40000000, 1, 2})},
        {"list of lists", PROC(ZqEntryIdListList), Words({0xFFFFFFFF})},
        {"string length", PROC(ZqStatusStruct6), Words({0, 1, 0xFFFFFFF0, 0})},
        {"counted bytes", PROC(ZqTextString), Words({0x7FFFFFFF, 0})},
        {"byte list", PROC(ZqByteList), Words({1, 0x10000000})},
        {"name of 255 bytes", PROC(ZqNameType15), Words({255})},
        {"attachment buffer", PROC(ZqBufStruct8), Words({0x20000000})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        alignas(8) unsigned char record[512] = {};
        EXPECT_FALSE(Decode(c.proc, c.wire, record));
        Free(c.proc, record);
    }
}

// A record stream, as replies arrive: the bytes in one last fragment, read in small pieces, and
// a stream that cannot say how many bytes are still to come.
struct RecordStream {
    Bytes wire;
    size_t at = 0;
    XDR xdrs;
    explicit RecordStream(const Bytes &record) {
        wire = Cat({Words({0x80000000u | static_cast<uint32_t>(record.size())}), record});
        xdrrec_create(&xdrs, 0, 0, this, Read, nullptr);
        xdrs.x_op = XDR_DECODE;
        xdrrec_skiprecord(&xdrs);  // to the start of the record, as the RPC library does
    }
    ~RecordStream() { xdr_destroy(&xdrs); }
    static int Read(void *self, void *buf, int len) {
        auto *r = static_cast<RecordStream *>(self);
        size_t n = std::min<size_t>({static_cast<size_t>(len), r->wire.size() - r->at, 1000});
        if (n == 0) return -1;
        memcpy(buf, r->wire.data() + r->at, n);
        r->at += n;
        return static_cast<int>(n);
    }
};

// The same lies on a record stream, where the bytes left are unknown: storage follows what
// arrives, so each fails at the cost of the bytes sent; honest long lists and byte runs, grown
// past their first allocation, decode whole.
TEST_F(HostileInput, OnRecordStreamsStorageFollowsTheBytesThatArrive) {
    struct Lie {
        const char *what;
        xdrproc_t proc;
        Bytes wire;
    };
    const Lie lies[] = {
        {"list count", PROC(ZqInternalIdList), Words({0x40000000, 1, 2})},
        {"counted bytes", PROC(ZqTextString), Words({0x0FFFFFFF, 0})},
        {"byte list", PROC(ZqByteList), Words({1, 0x10000000, 7, 8})},
    };
    for (const Lie &c : lies) {
        SCOPED_TRACE(c.what);
        RecordStream stream(c.wire);
        alignas(8) unsigned char record[512] = {};
        EXPECT_FALSE(c.proc(&stream.xdrs, record));
        Free(c.proc, record);
    }

    Bytes ids = Words({5000});
    for (uint32_t i = 0; i < 5000; ++i) ids = Cat({ids, Words({i * 7})});
    RecordStream idStream(ids);
    ZqInternalIdList list{};
    ASSERT_TRUE(PROC(ZqInternalIdList)(&idStream.xdrs, &list))
        << idStream.at << " " << list.ZqInternalIdList_len;
    ASSERT_EQ(list.ZqInternalIdList_len, 5000u);
    for (uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(list.ZqInternalIdList_val[i], i * 7) << i;
    Free(PROC(ZqInternalIdList), &list);

    const uint32_t size = 300001;  // past the first piece, and not a multiple of four
    Bytes text = Words({size});
    for (uint32_t i = 0; i < size; ++i) text.push_back(static_cast<unsigned char>('a' + i % 26));
    text.resize(text.size() + 3, 0);
    RecordStream textStream(text);
    ZqTextString decoded{};
    ASSERT_TRUE(PROC(ZqTextString)(&textStream.xdrs, &decoded));
    ASSERT_EQ(decoded.ZqTextString_len, size);
    EXPECT_EQ(decoded.ZqTextString_val[size - 1], 'a' + (size - 1) % 26);
    EXPECT_EQ(decoded.ZqTextString_val[size], '\0');
    Free(PROC(ZqTextString), &decoded);
}

TEST_F(HostileInput, NestingPastTheDepthLimitFails) {
    // not(not(not(... 100000 levels: each level is the operation 3 and a presence word.
    Bytes wire;
    for (int i = 0; i < 100000; ++i) {
        Bytes level = Words({3, 1});
        wire.insert(wire.end(), level.begin(), level.end());
    }
    Bytes end = Words({0});
    wire.insert(wire.end(), end.begin(), end.end());
    ZqQualifierStruct8 q{};
    EXPECT_FALSE(Decode(PROC(ZqQualifierStruct8), wire, &q));
    Free(PROC(ZqQualifierStruct8), &q);

    // A tree within the limit decodes, and is freed whole.
    Bytes shallow;
    for (int i = 0; i < 50; ++i) {
        Bytes level = Words({3, 1});
        shallow.insert(shallow.end(), level.begin(), level.end());
    }
    shallow.insert(shallow.end(), end.begin(), end.end());
    ZqQualifierStruct8 ok{};
    EXPECT_TRUE(Decode(PROC(ZqQualifierStruct8), shallow, &ok));
    Free(PROC(ZqQualifierStruct8), &ok);

    // Arithmetic operands nest the same way.
    Bytes arith;
    for (int i = 0; i < 100000; ++i) {
        Bytes level = Words({3, 1, 1});  // tag arithmetic, present, operation
        arith.insert(arith.end(), level.begin(), level.end());
    }
    ZqFieldValueOrArithStruct8 operand{};
    EXPECT_FALSE(Decode(PROC(ZqFieldValueOrArithStruct8), arith, &operand));
    Free(PROC(ZqFieldValueOrArithStruct8), &operand);
}

TEST_F(HostileInput, FixedBuffersWithoutAZeroByteAreReadWithinTheirSize) {
    UseIconv(ZQ_CODESET_UTF8, 0);
    // A ZqNameType of 31 letters, no zero byte; the padding byte after it is not part of it.
    Bytes wire(31, 'q');
    wire.push_back('X');
    auto *name = static_cast<char *>(malloc(31));  // exactly its size, so an overrun is caught
    ASSERT_TRUE(Decode(PROC(ZqNameType), wire, name));
    EXPECT_EQ(std::string(name, 30), std::string(30, 'q'));
    EXPECT_EQ(name[30], '\0');
    Bytes out;
    memset(name, 'r', 31);
    ASSERT_TRUE(Encode(PROC(ZqNameType), name, &out));
    EXPECT_EQ(out.size(), 32u);
    free(name);

    // A character vector of 2048 characters with no zero: read within its size, then it is too
    // long for its converted form and fails.
    ZqViewSchema12 view{};
    Bytes table;
    for (int i = 0; i < 2048; ++i) {
        Bytes w = Words({'t'});
        table.insert(table.end(), w.begin(), w.end());
    }
    table.resize(table.size() + 256, 0);
    EXPECT_FALSE(Decode(PROC(ZqViewSchema12), table, &view));
}

TEST_F(HostileInput, RecordsAreDecodedOnlyIntoZeroedStorage) {
    char stale[] = "not owned by the record";
    ZqStatusStruct6 msg{};
    msg.messageText = stale;
    EXPECT_FALSE(
        Decode(PROC(ZqStatusStruct6), Cat({Words({0, 1, 1}), Hex("61000000"), Words({0})}), &msg));
    EXPECT_EQ(msg.messageText, stale);  // neither freed nor overwritten
}

TEST_F(HostileInput, NullTextsAndArraysGoOutEmpty) {
    ZqTextString none{5, nullptr};
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqTextString), &none, &wire));
    EXPECT_EQ(ToHex(wire), "00000000");
    ZqInternalIdList ids{3, nullptr};
    ASSERT_TRUE(Encode(PROC(ZqInternalIdList), &ids, &wire));
    EXPECT_EQ(ToHex(wire), "00000000");
    UseIconv();
    ASSERT_TRUE(Encode(PROC(ZqTextString), &none, &wire));
    EXPECT_EQ(ToHex(wire), "00000000");
}

}  // namespace
}  // namespace wiretest
