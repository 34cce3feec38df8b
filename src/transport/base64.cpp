// Base64 encoding and decoding. The decoder never fails on content: bytes outside the alphabet
// (line ends, blanks, "=", anything else) are skipped, as the texts it reads may be wrapped.
#include "transport/base64.h"

#include <stdlib.h>
#include <string.h>

#include <array>

#include "transport/crypto_types.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Decoded values run from 0 to 63, so 0xFF cannot collide with one.
constexpr unsigned char kSkip = 0xFF;

constexpr std::array<unsigned char, 256> MakeDecodeTable() {
    std::array<unsigned char, 256> t{};
    // Every entry must be marked first: a zero left by the initialiser would read as the valid
    // value of "A".
    for (auto &v : t) v = kSkip;
    for (unsigned i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

extern "C" {

// Rounds up to whole groups of three bytes, four characters each, then adds the eol and the NUL:
// 57 bytes with a one-character eol need 76 + 1 + 1 = 78.
size_t ZqBase64LineSize(size_t lineLen, size_t eolLen) {
    return (lineLen + 2) / 3 * 4 + eolLen + 1;
}

int EncodeBase64Line(const unsigned char *buffer, unsigned int lineLen, const char *eol,
                     char *encodedBuffer) {
    char *out = encodedBuffer;
    unsigned i = 0;
    for (; i + 3 <= lineLen; i += 3) {
        unsigned v = (buffer[i] << 16) | (buffer[i + 1] << 8) | buffer[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    // One or two bytes left over are padded with zero bits to a whole character, and "=" fills the
    // group to four: the single byte 0x4D gives "TQ==".
    if (lineLen - i == 1) {
        unsigned v = buffer[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (lineLen - i == 2) {
        unsigned v = (buffer[i] << 16) | (buffer[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    *out = '\0';
    // Overwrites the NUL just written; without an eol the text ends at that NUL.
    if (eol) strcpy(out, eol);
    return 0;
}

int EncodeBase64(const unsigned char *dataBuffer, unsigned int dataBufferLen,
                 char **encodedString) {
    if (encodedString == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    // A null buffer counts as empty whatever length comes with it; the loop then never runs and
    // the zeroed allocation is already the empty text.
    size_t len = dataBuffer ? dataBufferLen : 0;
    size_t lines = (len + ZQ_BASE64_LINE_BYTES - 1) / ZQ_BASE64_LINE_BYTES;
    // Characters, one line feed per line and the NUL. For a single byte this is 6 and exceeds the
    // other estimate of 5, so the larger of the two is taken.
    size_t need = (len + 2) / 3 * 4 + lines + 1;
    size_t generous = len + len / 2 + 4;
    auto *text = static_cast<char *>(calloc(need > generous ? need : generous, 1));
    *encodedString = text;
    if (text == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    char *out = text;
    for (size_t at = 0; at < len; at += ZQ_BASE64_LINE_BYTES) {
        size_t n = len - at < ZQ_BASE64_LINE_BYTES ? len - at : ZQ_BASE64_LINE_BYTES;
        EncodeBase64Line(dataBuffer + at, static_cast<unsigned>(n), "\n", out);
        // Lands on the NUL of the line just written, so the next line replaces it and the text
        // stays one string. As 57 is a multiple of three, only the last line can carry padding.
        out += (n + 2) / 3 * 4 + 1;
    }
    return 0;
}

int DecodeBase64(const char *encodedString, unsigned char **dataBuffer,
                 unsigned int *dataBufferLen) {
    if (dataBuffer == nullptr || dataBufferLen == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    *dataBufferLen = 0;
    size_t textLen = encodedString ? strlen(encodedString) : 0;
    auto *out =
        static_cast<unsigned char *>(calloc(textLen / 4 * 3 + (textLen % 4) * 3 / 4 + 1, 1));
    *dataBuffer = out;
    if (out == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    size_t count = 0;
    // Both persist across skipped bytes, so a line end inside a group of four does no harm.
    unsigned group = 0, have = 0;
    for (size_t i = 0; i < textLen; ++i) {
        unsigned char v = kDecode[static_cast<unsigned char>(encodedString[i])];
        if (v == kSkip) continue;
        group = (group << 6) | v;
        if (++have == 4) {
            out[count++] = static_cast<unsigned char>(group >> 16);
            out[count++] = static_cast<unsigned char>(group >> 8);
            out[count++] = static_cast<unsigned char>(group);
            group = have = 0;
        }
    }
    // Leftover characters hold 12 or 18 bits; the low 4 or 2 are padding and are shifted out, so
    // "TQ" gives 1232 >> 4 = 77. A lone leftover character has too few bits for a byte and is
    // dropped.
    if (have == 2) {
        out[count++] = static_cast<unsigned char>(group >> 4);
    } else if (have == 3) {
        out[count++] = static_cast<unsigned char>(group >> 10);
        out[count++] = static_cast<unsigned char>(group >> 2);
    }
    *dataBufferLen = static_cast<unsigned int>(count);
    return 0;
}

}  // extern "C"
