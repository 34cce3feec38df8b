// Test fixture of the wire records: a session bound to the test's thread with chosen code sets
// and server protocol version, encoding into and decoding from memory, and a windows-1252 /
// UTF-8 converter on iconv standing in for the library's code-set converter.
#ifndef ZQ_TESTS_WIRE_FIXTURE_H
#define ZQ_TESTS_WIRE_FIXTURE_H

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "text/mbutil.h"
#include "wire/xdr_convert.h"
#include "wire/xdr_primitives.h"
#include "wire/xdr_session.h"
#include "zq_plain.h"

namespace wiretest {

using Bytes = std::vector<unsigned char>;

inline Bytes Hex(const std::string &hex) {
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const Bytes &b) {
    static const char *d = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// Words of big-endian u_int, for expected bytes written as the record tables count them.
inline Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes out;
    for (uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back((w >> shift) & 0xFF);
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Encodes a record; nullopt-like: ok=false when the routine fails.
template <class T>
bool Encode(xdrproc_t proc, T *record, Bytes *out, size_t capacity = 1 << 20) {
    std::vector<char> buffer(capacity);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(capacity), XDR_ENCODE);
    bool ok = proc(&xdrs, record, ~0u);
    out->assign(buffer.begin(), buffer.begin() + xdr_getpos(&xdrs));
    xdr_destroy(&xdrs);
    return ok;
}

template <class T>
bool Decode(xdrproc_t proc, const Bytes &in, T *record) {
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char *>(reinterpret_cast<const char *>(in.data())),
                  static_cast<u_int>(in.size()), XDR_DECODE);
    bool ok = proc(&xdrs, record, ~0u);
    xdr_destroy(&xdrs);
    return ok;
}

template <class T>
void Free(xdrproc_t proc, T *record) {
    xdr_free(proc, reinterpret_cast<char *>(record));
}

// windows-1252 (id 0) and UTF-8 (id 65) through iconv; every other pair fails.
inline int IconvConvert(const char *src, int from, char *dst, size_t dstSize, int to) {
    auto name = [](int id) {
        return id == ZQ_CODESET_UTF8 ? "UTF-8" : id == 0 ? "WINDOWS-1252" : nullptr;
    };
    if (dstSize) dst[0] = '\0';
    if (from == to) {
        size_t n = strlen(src);
        if (n + 1 > dstSize) return 0;
        memcpy(dst, src, n + 1);
        return 1;
    }
    if (!name(from) || !name(to)) return 0;
    iconv_t cd = iconv_open(name(to), name(from));
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char *in = const_cast<char *>(src);
    size_t inLeft = strlen(src);
    char *out = dst;
    size_t outLeft = dstSize - 1;
    size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) {
        dst[0] = '\0';
        return 0;
    }
    *out = '\0';
    return 1;
}
inline constexpr ZqWireConverter kIconvConverter = {IconvConvert};

// A session bound to the calling thread for the test's length.
class WireTest : public ::testing::Test {
  protected:
    void SetUp() override {
        block_ = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof(ZQSessionControlBlock)));
        block_->magicNumber = ZQ_SESSION_MAGIC;
        ZqRegisterSession(block_);
        ZQControlStruct control{};
        control.sessionId = block_->handle;
        ASSERT_EQ(GetSessionControlBlockPtr(&control, nullptr), block_);
        SetCodeSets(ZQ_CODESET_UTF8, ZQ_CODESET_UTF8);
        SetServerVersion(21);
        zqplain_set_protocol_version(21);
    }
    void TearDown() override {
        ZqWireSetConverter(nullptr);
        ZqWireSetServerProtocolVersion(block_, 0);
        ZqUnbindSession(block_);
        ZqUnregisterSession(block_);
        free(block_);
        unsetenv("ZQCHECKCONVERSION");
    }
    void SetCodeSets(int client, int server) {
        block_->wire.clientCodeSet = client;
        block_->wire.serverCodeSet = server;
    }
    void SetServerVersion(unsigned version) { ZqWireSetServerProtocolVersion(block_, version); }
    // windows-1252 client, UTF-8 server, converted by iconv.
    void UseIconv(int client = 0, int server = ZQ_CODESET_UTF8) {
        ZqWireSetConverter(&kIconvConverter);
        SetCodeSets(client, server);
    }
    void Unbind() { ZqUnbindSession(block_); }

    ZQSessionControlBlock *block_ = nullptr;
};

}  // namespace wiretest

#endif
