// Mail and MIME text: charset tables, quoted-printable text and encoded-word subjects, each
// decoded by Python's email package, and the quoted-printable line reader.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "reference_tools.h"
#include "text/codeset.h"
#include "text/mime.h"

namespace {

std::string Python(const std::string &script, const std::string &input) {
    reftools::TempFile in(input), code(script);
    return reftools::RunCapture("python3 " + code.path() + " " + in.path());
}

std::string ToQuotedPrintable(const std::string &text) {
    std::vector<char> out(ZQ_QUOTED_PRINTABLE_SIZE(text.size()));
    convertToQuotedPrintable(out.data(), text.c_str());
    return out.data();
}

std::string Subject(const std::string &text, int mailCodeSet) {
    std::vector<char> out(ZQ_MAIL_SUBJECT_SIZE(text.size()));
    convertSubjectForMail(out.data(), text.c_str(), mailCodeSet, ZQ_CODESET_UTF8);
    return out.data();
}

TEST(Mime, CharsetNamesAndMailCodeSets) {
    struct Name {
        const char *name;
        int codeSet;
    } names[] = {{"ISO-2022-KR", 12}, {"utf-8", 65},       {"US-ASCII", 0}, {"iso-2022-cn-ext", 7},
                 {"cp-1257", 29},     {"iso-8859-10", 22}, {"koi8-r", 0},   {"", 0}};
    for (const Name &n : names) EXPECT_EQ(mbGetMIMECodeSet(n.name), n.codeSet) << n.name;
    EXPECT_EQ(mbGetMIMECodeSet(nullptr), 0);
    EXPECT_STREQ(mbGetMIMECharset(13), "iso-8859-1");
    EXPECT_STREQ(mbGetMIMECharset(22), "iso-8859-10");
    EXPECT_STREQ(mbGetMIMECharset(27), "cp-1255");
    EXPECT_STREQ(mbGetMIMECharset(65), "UTF-8");
    EXPECT_STREQ(mbGetMIMECharset(-3), "iso-8859-1");
    EXPECT_EQ(mbGetCodeSetForMail(5), 3);
    EXPECT_EQ(mbGetCodeSetForMail(23), 14);
    EXPECT_EQ(mbGetCodeSetForMail(24), 17);
    EXPECT_EQ(mbGetCodeSetForMail(9), 9);
    EXPECT_EQ(mbGetCodeSetForMail(2), 0);
    EXPECT_EQ(mbGetCodeSetForData(5, 4), 4);
    EXPECT_EQ(mbGetCodeSetForData(4, 65), 4);
    EXPECT_EQ(mbGetCodeSetForData(0, 4), 0);
    EXPECT_EQ(mbGetCodeSetForData(13, 11), 11);
    EXPECT_STREQ(getTransferEncodingFromCodeSet(3), "7bit");
    EXPECT_STREQ(getTransferEncodingFromCodeSet(4), "8bit");
    EXPECT_TRUE(sameLanguage(ZQ_CODESET_EUCJP, ZQ_CODESET_SJIS));
    EXPECT_FALSE(sameLanguage(ZQ_CODESET_SJIS, ZQ_CODESET_BIG5));
    EXPECT_FALSE(sameLanguage(0, 0));  // no family at all is not one language
    EXPECT_FALSE(sameLanguage(70, 70));
}

TEST(Mime, QuotedPrintableEncodesAndBreaksAsMailReadersExpect) {
    EXPECT_EQ(ToQuotedPrintable("a b=c"), "a=20b=3Dc");
    // Soft breaks are "=" CR LF once 50 columns are reached; the count starts again after one.
    std::string fifty(50, 'x');
    EXPECT_EQ(ToQuotedPrintable(fifty + "yz"), fifty + "=\r\nyz");
    EXPECT_EQ(ToQuotedPrintable(std::string(49, 'x') + "\xC3\xA4"),
              std::string(49, 'x') + "=C3=\r\n=A4");
    std::string text;
    for (int i = 1; i < 256; ++i) text += static_cast<char>(i);
    text +=
        "Gr\xC3\xBC\xC3\x9F"
        "e = ?_ tab\t end\r\n" +
        std::string(200, 'q');
    std::string encoded = ToQuotedPrintable(text);
    for (size_t start = 0, nl; (nl = encoded.find('\n', start)) != std::string::npos;
         start = nl + 1) {
        EXPECT_LE(nl - start, 76u);
        EXPECT_EQ(encoded[nl - 1], '\r');
        EXPECT_EQ(encoded[nl - 2], '=');
    }
    // Python's decoder gives back every byte.
    std::string decoded = Python(
        "import sys, quopri\n"
        "sys.stdout.buffer.write(quopri.decodestring(open(sys.argv[1],'rb').read()))\n",
        encoded);
    EXPECT_TRUE(decoded == text) << encoded;
    // So does the library's own line decoder, joining the soft-broken lines.
    std::string joined;
    for (size_t start = 0; start < encoded.size();) {
        size_t nl = encoded.find('\n', start);
        std::string line = encoded.substr(start, nl == std::string::npos ? nl : nl - start + 1);
        std::vector<char> out(line.size() + 1);
        convertFromQuotedPrintable(out.data(), line.c_str());
        joined += out.data();
        start = nl == std::string::npos ? encoded.size() : nl + 1;
    }
    EXPECT_TRUE(joined == text);
}

TEST(Mime, QuotedPrintableLineDecoding) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"a=3Db=3d", "a=b="}, {"soft=\r\nnext", "soft"},      {"x=A,y", "xA,y"}, {"x=Z!", "x=Z!"},
        {"end=A", "endA"},    {"a\x01\x7F\xC3z\tt", "az\tt"}, {"cr\rlf", "cr"},  {"=", ""},
        {"=4", "4"},
    };
    for (const Case &c : cases) {
        char out[64];
        convertFromQuotedPrintable(out, c.in);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

// Subjects are decoded by Python's email package and must give back the text they were made of.
TEST(Mime, EncodedWordSubjectsDecodeWithPython) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    const std::string kanji = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    struct Case {
        std::string text;
        int mailCodeSet;
    } cases[] = {
        {"Hello world", ZQ_CODESET_UTF8},
        {"Caf\xC3\xA9 = 100% _sure_? yes", ZQ_CODESET_UTF8},
        {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 " +
             std::string(60, 'w'),
         ZQ_CODESET_8859_2},
        {kanji, ZQ_CODESET_JIS},
        {"Re: " + kanji + " and ascii " + kanji, ZQ_CODESET_JIS},
        {"abc" + kanji, ZQ_CODESET_JIS},
        {"Notice: " + kanji + kanji + kanji + kanji + kanji + kanji + kanji + kanji + "x" + kanji +
             kanji + kanji + kanji + kanji + kanji,
         ZQ_CODESET_JIS},
    };
    std::vector<std::string> subjects;
    std::string all;
    for (const Case &c : cases) {
        std::string s = Subject(c.text, c.mailCodeSet);
        subjects.push_back(s);
        all += s + '\0';
        for (size_t start = 0, nl;; start = nl + 1) {
            nl = s.find('\n', start);
            size_t end = nl == std::string::npos ? s.size() : nl;
            EXPECT_LE(end - start, 76u) << s;
            if (nl == std::string::npos) break;
        }
    }
    std::string decoded = Python(
        "import sys\n"
        "from email.header import decode_header, make_header\n"
        "for s in open(sys.argv[1],'rb').read().decode('ascii').split('\\0')[:-1]:\n"
        "  sys.stdout.buffer.write(str(make_header(decode_header(s))).encode('utf-8') + b'\\0')\n",
        all);
    std::vector<std::string> texts;
    for (size_t start = 0, z; (z = decoded.find('\0', start)) != std::string::npos; start = z + 1)
        texts.push_back(decoded.substr(start, z - start));
    ASSERT_EQ(texts.size(), std::size(cases)) << decoded;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], cases[i].text) << subjects[i];
    // Japanese words are B words of ISO-2022-JP; the others Q words in the mail charset.
    EXPECT_NE(subjects[3].find("=?iso-2022-jp?B?"), std::string::npos);
    EXPECT_EQ(subjects[2].rfind("=?iso-8859-2?Q?", 0), 0u);
}

TEST(Mime, LineReaderJoinsSoftBreaksAndConverts) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    std::string latin = "caf\xE9 ";  // ISO 8859-1 bytes
    std::string qp = ToQuotedPrintable(latin + std::string(60, 'x')) + "\nsecond line\n";
    reftools::TempFile file(qp);
    FILE *f = fopen(file.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[200];
    ASSERT_NE(getLine(line, sizeof line, f, 0, ZQ_MIME_QUOTED_PRINTABLE, ZQ_CODESET_UTF8), nullptr);
    EXPECT_EQ(std::string(line), "caf\xC3\xA9 " + std::string(60, 'x') + "\n");
    ASSERT_NE(getLine(line, sizeof line, f, 0, ZQ_MIME_QUOTED_PRINTABLE, ZQ_CODESET_UTF8), nullptr);
    EXPECT_STREQ(line, "second line\n");
    EXPECT_EQ(getLine(line, sizeof line, f, 0, ZQ_MIME_QUOTED_PRINTABLE, ZQ_CODESET_UTF8), nullptr);
    fclose(f);

    // Plain lines: converted, cut to whole characters of the limit.
    reftools::TempFile plain("\xC6\xFC\xCB\xDC\n");  // EUC-JP
    f = fopen(plain.path().c_str(), "rb");
    char small[5];
    ASSERT_NE(getLine(small, sizeof small, f, ZQ_CODESET_EUCJP, 0, ZQ_CODESET_UTF8), nullptr);
    EXPECT_STREQ(small, "\xE6\x97\xA5");
    fclose(f);

    // A Base64 file is not read by lines: that is no line, so a read-until-NULL loop ends.
    reftools::TempFile b64("aGVsbG8=\n");
    f = fopen(b64.path().c_str(), "rb");
    EXPECT_EQ(getLine(line, sizeof line, f, 0, ZQ_MIME_BASE64, 0), nullptr);
    EXPECT_EQ(getLine(nullptr, sizeof line, f, 0, 0, 0), nullptr);
    fclose(f);
}

}  // namespace

namespace {

// Random bytes, escape sequences and equals signs never make the encoders or decoders write past
// their documented room (the sanitizer build checks every access).
TEST(Mime, ArbitraryBytesStayWithinTheirRoom) {
    NativeCodeSet native(ZQ_CODESET_UTF8);
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const char alphabet[] = "\x1b$B(J=?_ \t\r\nAz09\x80\xff\xe6\x97\xa5";
    for (int round = 0; round < 500; ++round) {
        std::string text;
        size_t len = next() % 120;
        for (size_t i = 0; i < len; ++i) {
            char c = alphabet[next() % (sizeof alphabet - 1)];
            text += c ? c : 'x';
        }
        std::vector<char> qp(ZQ_QUOTED_PRINTABLE_SIZE(text.size()));
        convertToQuotedPrintable(qp.data(), text.c_str());
        std::vector<char> plain(text.size() + 1);
        convertFromQuotedPrintable(plain.data(), text.c_str());
        std::vector<char> subject(ZQ_MAIL_SUBJECT_SIZE(text.size()));
        char *end = convertSubjectToBase64(subject.data(), text.c_str(), "iso-2022-jp");
        ASSERT_LT(static_cast<size_t>(end - subject.data()), subject.size());
        for (int mail : {ZQ_CODESET_JIS, ZQ_CODESET_UTF8, ZQ_CODESET_8859_2})
            convertSubjectForMail(subject.data(), text.c_str(), mail, ZQ_CODESET_UTF8);
    }
}

}  // namespace
