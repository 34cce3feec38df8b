// Base64 against Python's base64 module, in the one-line and the 76-character line forms, and
// the lenient decoding of wrapped or noisy text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include "tool_runner.h"
#include "transport/base64.h"

using namespace zqtest;

namespace {

Bytes Sample(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 37 + 11);
    return b;
}

}  // namespace

TEST(Base64, BothLineFormsMatchPython) {
    // encodebytes wraps at 76 characters with a line feed after each line: our EncodeBase64.
    const char *program = R"(
import sys, base64
b = open(sys.argv[1], 'rb').read()
out = b''
for n in range(0, 200):
    out += base64.b64encode(b[:n]) + b'\0' + base64.encodebytes(b[:n]) + b'\0'
open(sys.argv[2], 'wb').write(out)
)";
    Bytes data = Sample(200);
    Bytes expected = Python(program, data);
    Bytes ours;
    for (unsigned n = 0; n < 200; ++n) {
        std::string line(ZqBase64LineSize(n, 0), '\0');
        EXPECT_EQ(EncodeBase64Line(data.data(), n, nullptr, line.data()), 0);
        ours.insert(ours.end(), line.begin(),
                    line.begin() + static_cast<long>(strlen(line.c_str())));
        ours.push_back(0);
        char *text = nullptr;
        ASSERT_EQ(EncodeBase64(data.data(), n, &text), 0);
        ours.insert(ours.end(), text, text + strlen(text));
        ours.push_back(0);
        free(text);
    }
    EXPECT_EQ(ours, expected);
}

TEST(Base64, GroupsAndLineBreaks) {
    char out[16];
    const unsigned char abc[] = {'a', 'b', 'c'};
    EncodeBase64Line(abc, 3, nullptr, out);
    EXPECT_STREQ(out, "YWJj");
    EncodeBase64Line(abc, 2, nullptr, out);
    EXPECT_STREQ(out, "YWI=");
    EncodeBase64Line(abc, 1, "\r\n", out);
    EXPECT_STREQ(out, "YQ==\r\n");

    char *text = nullptr;
    Bytes data = Sample(58);
    ASSERT_EQ(EncodeBase64(data.data(), 58, &text), 0);
    std::string s(text);
    free(text);
    ASSERT_EQ(s.size(), 76u + 1 + 4 + 1);
    EXPECT_EQ(s[76], '\n');
    EXPECT_EQ(s.back(), '\n');

    ASSERT_EQ(EncodeBase64(nullptr, 0, &text), 0);
    EXPECT_STREQ(text, "");
    free(text);
}

TEST(Base64, DecoderSkipsEverythingOutsideTheAlphabet) {
    struct Case {
        const char *text;
        std::string expected;
    } cases[] = {
        {"YWJj", "abc"},
        {"YW\nJj", "abc"},
        {"Y W=J\x7f j\xff", "abc"},
        {"YWJjZA", "abcd"},    // two characters after the last group: one byte
        {"YWJjZGU", "abcde"},  // three: two bytes
        {"YWJjZ", "abc"},      // one: nothing
        {"", ""},
    };
    for (auto &c : cases) {
        unsigned char *out = nullptr;
        unsigned int n = 99;
        ASSERT_EQ(DecodeBase64(c.text, &out, &n), 0) << c.text;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(out), n), c.expected) << c.text;
        EXPECT_EQ(out[n], 0);
        free(out);
    }
}

TEST(Base64, RoundTripsEveryLength) {
    Bytes data = Sample(300);
    for (unsigned n = 0; n <= 300; ++n) {
        char *text = nullptr;
        ASSERT_EQ(EncodeBase64(data.data(), n, &text), 0);
        unsigned char *back = nullptr;
        unsigned int m = 0;
        ASSERT_EQ(DecodeBase64(text, &back, &m), 0);
        EXPECT_EQ(Bytes(back, back + m), Bytes(data.begin(), data.begin() + n));
        free(text);
        free(back);
    }
}
