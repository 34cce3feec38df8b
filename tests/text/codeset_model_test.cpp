// The code-set model: names and locale texts to ids and back, detection of the native code set
// from a locale name (through the test hook, since this machine has only C, C.utf8 and POSIX),
// the descriptors' byte classes against their length functions, and the Japanese sniffer.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "native_fixture.h"
#include "reference_tools.h"
#include "text/codeset.h"

namespace {

// The rows also fix which part of a locale text wins. A code set named after the dot beats the
// territory, so ja_JP.SJIS gives 5 while ja_JP.EUC gives 4, and a bare ru_RU falls back to 17 for
// its language. Longer names must not be caught by a shorter one: 8859-10 is 22, although it
// begins like 8859-1, which is 0.
TEST(CodeSetNames, CheckCodeSetFirstMatchWins) {
    struct Case {
        const char *text;
        int id;
    };
    const Case cases[] = {
        {"UTF8", 65},         {"utf-8", 65},      {"Utf8", 65},        {"en_US.UTF-8", 65},
        {"de_DE.utf8", 65},   {"UTF-16", 64},     {"utf_16le", 64},    {"ja_JP.eucJP", 4},
        {"ja_JP.EUC", 4},     {"8859-10", 22},    {"ISO-8859-11", 31}, {"iso-8859-15", 0},
        {"ISO8859-1", 0},     {"Western", 0},     {"cp1252", 0},       {"KSC_5601_92", 12},
        {"KSC_5601_87", 11},  {"zh_TW.BIG5", 9},  {"zh_TW.eucTW", 10}, {"zh_TW.EUC_TW", 10},
        {"zh_TW.cp950", 10},  {"EUC-TW", 10},     {"zh_CN.eucCN", 8},  {"EUC-CN", 8},
        {"EUC_C", 8},         {"EUC_K", 13},      {"EUC-KR", 13},      {"Shift_JIS", 5},
        {"ja_JP.SJIS", 5},    {"JIS", 3},         {"GB2312", 7},       {"windows-1250", 23},
        {"windows-1251", 24}, {"cp1258", 30},     {"windows-874", 40}, {"ISO-8859-2", 14},
        {"8859_5", 17},       {"ISO-8859-9", 21}, {"ru_RU", 17},       {"pl_PL", 14},
        {"th_TH", 31},        {"ko_KR", 13},      {"C", -1},           {"", -1},
        {"no_such_set", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(mbCheckCodeSet(c.text), c.id) << c.text;
    EXPECT_EQ(mbCheckCodeSet(nullptr), -1);
    // mbCheckCodeSet says -1 for text it does not know, but mbGetCodeSet folds that into 0. A
    // caller that must tell an unknown name from a Western one has to use the former.
    EXPECT_EQ(mbGetCodeSet(nullptr), 0);
    EXPECT_EQ(mbGetCodeSet(""), 0);
    EXPECT_EQ(mbGetCodeSet("no_such_set"), 0);
}

// Each name goes through two steps: it is derived from the language text, then parsed by
// mbGetCodeSet. Both must agree, so a new spelling in one needs a match in the other; zh_TW gives
// EUC_H, which must read back as 10.
TEST(CodeSetNames, RederivedNamesReadBackAsTheirIds) {
    struct Case {
        const char *language, *name;
        int id;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "UTF-8", 65}, {"pl_PL", "8859_2", 14}, {"el_GR", "8859_7", 19},
        {"ja_JP", "EUC", 4},          {"ko_KR", "EUC_K", 13},  {"lt_LT", "8859_4", 16},
        {"ru_RU", "8859_5", 17},      {"ar_EG", "8859_6", 18}, {"iw_IL", "8859_8", 20},
        {"th_TH", "8859_11", 31},     {"tr_TR", "8859_9", 21}, {"zh_TW.BIG5", "BIG5", 9},
        {"zh_TW", "EUC_H", 10},       {"zh.GBK", "EUC_C", 8},  {"zh_CN", "GB2312", 7},
        {"fr_FR", "WESTERN", 0},      {"UTF-8", "UTF8", 65},
    };
    for (const Case &c : cases) {
        char name[32];
        RederiveCodeSetName(c.language, name);
        EXPECT_STREQ(name, c.name) << c.language;
        EXPECT_EQ(mbGetCodeSet(name), c.id) << name;
    }
    NativeCodeSet native(ZQ_CODESET_UTF8);
    char name[32];
    // With a UTF-8 native set the language no longer decides: the same pl_PL that gave 8859_2
    // above gives UTF-8 here.
    SetCodePage("pl_PL", name);
    EXPECT_STREQ(name, "UTF-8");
}

TEST(CodeSetNames, NamesMimeNamesAndCodePages) {
    char name[32];
    mbGetCodeSetString(1, name);
    EXPECT_STREQ(name, "");
    mbGetCodeSetString(12, name);
    EXPECT_STREQ(name, "KSC_5601_92");
    mbGetCodeSetString(27, name);
    EXPECT_STREQ(name, "windows-1255");
    // The buffer still holds windows-1255 from the call before, so the empty result shows that an
    // unknown id clears the target instead of leaving it alone.
    mbGetCodeSetString(99, name);
    EXPECT_STREQ(name, "");
    mbGetCodeSetString(0, nullptr);  // nothing to write into
    SetCharset(name, 11);
    EXPECT_STREQ(name, "euc-kr");
    SetCharset(name, 6);
    EXPECT_STREQ(name, "");
    SetCharset(name, 64);
    EXPECT_STREQ(name, "utf-16");
    // The name is rewritten in place and may grow, here from 10 characters to 12, so the array has
    // to be larger than its first text.
    char charset[32] = "iso-8859-1";
    MapToWindowsCharsetName(charset);
    EXPECT_STREQ(charset, "windows-1252");
    strcpy(charset, "iso-8859-3");
    MapToWindowsCharsetName(charset);
    EXPECT_STREQ(charset, "iso-8859-3");
    EXPECT_EQ(codeSetFromCodePage(932), 5);
    EXPECT_EQ(codeSetFromCodePage(1258), 30);
    EXPECT_EQ(codeSetFromCodePage(437), 0);
    // An id with a Windows counterpart is swapped for it, 14 for 23; the others come back
    // unchanged.
    EXPECT_EQ(semispoofServerCodeSet(14), 23);
    EXPECT_EQ(semispoofServerCodeSet(15), 15);
    EXPECT_EQ(semispoofServerCodeSet(65), 65);
    // The territory matters as well as the language: fr_CH and fr_FR have different ids.
    EXPECT_EQ(languageFromLangInfo("fr_CH.ISO8859-1"), 2);
    EXPECT_EQ(languageFromLangInfo("fr_FR"), 6);
    EXPECT_EQ(languageFromLangInfo("zh_HK"), 14);
    EXPECT_EQ(languageFromLangInfo("C"), 0);
    const char *hello = "Hello";
    // The search ignores case and returns a pointer into the searched text, so the addresses are
    // compared. An empty or null pattern matches at the very start.
    EXPECT_EQ(istrstr(hello, "LL"), hello + 2);
    EXPECT_EQ(istrstr(hello, "lx"), nullptr);
    EXPECT_EQ(istrstr(hello, ""), hello);
    EXPECT_EQ(istrstr(hello, nullptr), hello);
}

// Only the part between the dot and any @ modifier is replaced, so @euro survives. A locale
// without a code set gains one, and one such as eucJP stays as it is.
TEST(CodeSetNames, CorrectedLocaleUsesWindowsCodePages) {
    struct Case {
        const char *locale, *expected;
    };
    const Case cases[] = {
        {"pl_PL.ISO8859-2", "pl_PL.cp1250"},  {"de_DE.ISO-8859-15@euro", "de_DE.cp1252@euro"},
        {"lt_LT.ISO8859-13", "lt_LT.cp1257"}, {"ru_RU.ISO8859-5", "ru_RU.cp1251"},
        {"ja_JP.eucJP", "ja_JP.eucJP"},       {"en_US", "en_US.cp1252"},
    };
    NativeCodeSet native(ZQ_CODESET_DEFAULT);
    for (const Case &c : cases) {
        ZQLocaleType out;
        mbGetCorrectedLocaleForUnix(c.locale, out);
        EXPECT_STREQ(out, c.expected) << c.locale;
    }
    // An overlong locale is cut, not refused. The result fills all ZQ_MAX_LOCALE_SIZE characters,
    // so ZQLocaleType needs one more byte for the terminator.
    std::string longLocale(200, 'x');
    ZQLocaleType out;
    mbGetCorrectedLocaleForUnix(longLocale.c_str(), out);
    EXPECT_EQ(strlen(out), static_cast<size_t>(ZQ_MAX_LOCALE_SIZE));
}

// Detection follows other rules than mbCheckCodeSet. C and POSIX give 0 rather than -1, and East
// Asian locales settle on the EUC set whatever the suffix says: ja_JP.SJIS gives 4, not 5, and
// zh_TW.Big5 gives 10, not 9.
TEST(CodeSetDetection, LocaleNamesChooseTheNativeCodeSet) {
    struct Case {
        const char *locale;
        int id;
    };
    const Case cases[] = {
        {"C", 0},
        {"POSIX", 0},
        {"C.UTF-8", 65},
        {"C.utf8", 65},
        {"/en_US.UTF-8", 65},
        {"ja_JP.eucJP", 4},
        {"jpn", 4},
        {"ja_JP.SJIS", 4},
        {"ko_KR.eucKR", 13},
        {"zh_TW.Big5", 10},
        {"zh_CN.GB2312", 8},
        {"pl_PL.ISO8859-2", 14},
        {"ru_RU.KOI8-R", 17},
        {"de_DE.ISO8859-1", 1},
        {"th_TH", 31},
    };
    for (const Case &c : cases) EXPECT_EQ(mbDetectCodeSetFromLocale(c.locale), c.id) << c.locale;
}

TEST(CodeSetDetection, Latin2BecomesWindows1250ForIcuToo) {
    // The id in force is read here, before the InitMbutilExt calls below replace it.
    NativeCodeSet restore(mbGetNativeCodeSet());
    InitMbutilExt(14);
    EXPECT_EQ(mbGetNativeCodeSet(), 23);
    EXPECT_FALSE(mbIsMultiByte());
    EXPECT_STREQ(mbICUDefaultName(), "windows-1250");
    InitMbutilExt(4);
    EXPECT_EQ(mbGetNativeCodeSet(), 4);
    EXPECT_TRUE(mbIsMultiByte());
    EXPECT_TRUE(mbIsJapanese());
    // Three bytes, because an EUC-JP character can be 0x8F followed by two more.
    EXPECT_EQ(mbmaxcharlen(), 3);
    InitMbutilExt(99);  // no descriptor: unchanged
    EXPECT_EQ(mbGetNativeCodeSet(), 4);
}

// Two separate sources are compared here, the bprop table and the mblen function of each
// descriptor, so a change to one must be carried into the other. The loop starts at byte 1 because
// a zero byte is the end of the text and has no length.
TEST(CodeSetModel, ByteClassesAgreeWithTheLengthFunctions) {
    // EUC-CN marks no lead bytes in its table, so it is left out.
    for (int id : {4, 5, 7, 9, 10, 11, 12, 13, 65}) {
        const Mbutilx *d = mbGetDescriptor(id);
        for (unsigned b = 1; b < 256; ++b) {
            char one[2] = {static_cast<char>(b), 0};
            // With a count of 1 the function may judge only the first byte, so a lead byte reports
            // its full length although no trail byte follows.
            int len = d->mblen(one, 1);
            unsigned cls = d->bprop[b];
            if (cls & MB_BPROP_LEAD) {
                EXPECT_GT(len, 1) << id << " " << b;
            } else if (cls & MB_BPROP_SINGLE) {
                EXPECT_EQ(len, 1) << id << " " << b;
            } else if (id != 65) {
                EXPECT_EQ(len, -1) << id << " " << b;
            }
        }
    }
    EXPECT_EQ(isleadbyteExt(0x8E, 10), 1);
    EXPECT_EQ(isleadbyteExt(0x8F, 10), 0);
    // 0x181 is cut to 0x81, a Shift-JIS lead byte.
    EXPECT_EQ(isleadbyteExt(0x181, 5), 1);                       // low 8 bits
    EXPECT_EQ(mbGetDescriptor(5)->bprop['A'], MB_BPROP_SINGLE);  // A can be a trail byte
    EXPECT_EQ(mblenExt("\x81\x40", 2, 70), 1);                   // id 70 is windows-1252
    EXPECT_EQ(mbmaxcharlenExt(-1), 1);
    EXPECT_EQ(mbmaxcharlenExt(65), 18);
    EXPECT_EQ(mbGetCharLengthFactor(4), 3u);
    EXPECT_EQ(mbGetCharLengthFactor(12), 1u);
    NativeCodeSet native(ZQ_CODESET_SJIS);
    EXPECT_EQ(mb_isleadbyte(0x81), 1);
    EXPECT_EQ(ismbcprint('A'), 1);
    EXPECT_EQ(ismbcprint(0x81), 0);
    EXPECT_EQ(ismbcprint(-1), 0);
}

TEST(CodeSetModel, EveryIdHasItsDescriptor) {
    // The ICU name of each id's descriptor; ids without a code set of their own share id 0's.
    const char *expected[ZQ_CODESET_COUNT] = {};
    // The default must be filled in first, since the named entries then overwrite it.
    for (const char *&e : expected) e = "windows-1252";
    const struct {
        int id;
        const char *cname;
    } named[] = {{3, "iso_2022_jp"},
                 {4, "euc-jp"},
                 {5, "Shift_JIS"},
                 {7, "gb2312"},
                 {8, "EUC-CN"},
                 {9, "Big5"},
                 {10, "EUC-TW"},
                 {11, "ibm-1363_P11B-1998"},
                 {12, "ibm-1363_P11B-1998"},
                 {13, "EUC-KR"},
                 {14, "iso-8859-2"},
                 {15, "iso-8859-3"},
                 {16, "iso-8859-4"},
                 {17, "iso-8859-5"},
                 {18, "iso-8859-6"},
                 {19, "iso-8859-7"},
                 {20, "iso-8859-8"},
                 {21, "iso-8859-9"},
                 {22, "iso-8859-10"},
                 {23, "windows-1250"},
                 {24, "windows-1251"},
                 {25, "windows-1253"},
                 {26, "windows-1254"},
                 {27, "windows-1255"},
                 {28, "windows-1256"},
                 {29, "windows-1257"},
                 {30, "windows-1258"},
                 {31, "windows-874"},
                 {33, "iso-8859-13"},
                 {34, "iso-8859-14"},
                 {40, "windows-874"},
                 {41, "iso_2022_cn"},
                 {42, "iso_2022_kr"},
                 {64, nullptr},
                 {65, "UTF-8"}};
    for (const auto &n : named) expected[n.id] = n.cname;
    for (int id = 0; id < ZQ_CODESET_COUNT; ++id) {
        const char *cname = mbGetDescriptor(id)->cname;
        // Only id 64 expects no ICU name.
        if (expected[id] == nullptr)
            EXPECT_EQ(cname, nullptr) << id;
        else
            EXPECT_STREQ(cname, expected[id]) << id;
    }
    // The pointers are compared, which shows that these ids share one descriptor object; the loop
    // above could only show equal names.
    EXPECT_EQ(mbGetDescriptor(6), mbGetDescriptor(0));
    EXPECT_EQ(mbGetDescriptor(66), mbGetDescriptor(0));
    EXPECT_EQ(mbGetDescriptor(17)->lingo, MB_LINGO_CYRILLIC);
    EXPECT_EQ(mbGetDescriptor(64)->lingo, 131);
    EXPECT_EQ(mbGetDescriptor(3)->ncmax, 0);
}

// The count says how many bytes may be examined, not how long the character is. In Shift-JIS a
// lone 0x81 gives 2 with a count of 1, but -1 with a count of 2, because the terminator is then
// checked as a trail byte. Empty text, a zero count and a null pointer give 0.
TEST(CodeSetModel, LengthFunctionsCheckOnlyWhatCountAllows) {
    struct Case {
        int (*len)(const char *, size_t);
        const char *text;
        size_t count;
        int expected;
    };
    const Case cases[] = {
        {mblenInEUC_H, "\x8E\xA1\xA1\xA1", 2, -1},
        {mblenInEUC_H, "\x8E\xA2", 2, 4},
        {mblenInEUC_H, "\x8E\xA2\xA1", 4, -1},
        {mblenInEUC_H, "\xA1\x40", 2, 2},
        {mblenInSJIS, "\xA0", 1, -1},
        {mblenInSJIS, "\xB1", 2, 1},
        {mblenInSJIS, "\x81", 1, 2},
        {mblenInSJIS, "\x81", 2, -1},
        {mblenInSJIS, "\x81\x3F", 2, -1},
        {mblenInEUC, "\x8F\xA1", 2, 3},
        {mblenInEUC, "\x8F\xA1", 3, -1},
        {mblenInEUC, "\x8E\xE0", 2, -1},
        {mblenInKSC87, "\x81\x5B", 2, -1},
        {mblenInKSC87, "\x81\x61", 2, 2},
        {mblenInKSC92, "\xD4\x41", 2, -1},
        {mblenInBIG5, "\xA4\x40", 2, 2},
        {mblenInGB, "\xB0\x40", 2, -1},
        {mblenInEUC_K, "", 2, 0},
        {mblenInEUC_C, "\xB0\xA1", 0, 0},
        {mblenInEUC_C, "a", 2, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.len(c.text, c.count), c.expected) << c.text << " " << c.count;
    EXPECT_EQ(mblenInSJIS(nullptr, 2), 0);
}

// Each function measures its text as it would be in the sibling code set. For eucLength the pair
// stays 2 bytes, the half-width katakana grows from 1 to 2 and the letter stays 1, making 5.
TEST(CodeSetModel, SiblingLengthMeasures) {
    // The functions take a non-const pointer but are given string literals, so they must only
    // read.
    auto u = [](const char *s) { return reinterpret_cast<unsigned char *>(const_cast<char *>(s)); };
    EXPECT_EQ(eucLength(u("\x88\x9F\xB1"
                          "a")),
              5u);
    EXPECT_EQ(shiftLength(u("\xB0\xA1\x8E\xB1"
                            "a")),
              4u);
    EXPECT_EQ(big5Length(u("\x8E\xA2\xA1\xA1\xA4\xA1"
                           "a")),
              5u);
    EXPECT_EQ(euchLength(u("\xC9\x40\xA4\x40")), 6u);
    EXPECT_EQ(eucLength(u("\x88")), 2u);  // a cut character reads nothing beyond the end
    // The length comes from the first byte alone, so 3 is reported even though the text ends after
    // it.
    EXPECT_EQ(bytesInEucChar(u("\x8F")), 3);
    EXPECT_EQ(bytesInEucChar(u("\x80")), -1);
    EXPECT_EQ(bytesInShiftChar(u("\xB1")), 1);
    EXPECT_EQ(bytesInShiftChar(u("\xF0")), -1);
    EXPECT_EQ(ismbcprintInSJIS(0xA1), 1);
    EXPECT_EQ(ismbcprintInSJIS(0x81), 0);
}

int Detect(const std::string &bytes) {
    FILE *f = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), f);
    // Besides going back to the start, this is the positioning call the C library requires between
    // writing a stream and reading it.
    rewind(f);
    int r = DetectJPCodeType(f);
    fclose(f);
    return r;
}

TEST(CodeSetModel, DetectsTheJapaneseCodeSetOfAFile) {
    const std::string text = "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8";
    EXPECT_EQ(Detect(""), 0);
    EXPECT_EQ(Detect("plain ASCII\n"), 0);
    // These two bytes are a half-width katakana in EUC-JP and also a valid Shift-JIS pair, so
    // neither can be ruled out and the answer is 6.
    EXPECT_EQ(Detect("x\x8E\xB1"), 6);
    EXPECT_EQ(Detect(reftools::Uconv(text, "UTF-8", "ISO-2022-JP")), 3);
    EXPECT_EQ(Detect(reftools::Uconv(text, "UTF-8", "EUC-JP")), 4);
    EXPECT_EQ(Detect(reftools::Uconv(text, "UTF-8", "Shift_JIS")), 5);
    EXPECT_EQ(DetectJPCodeType(nullptr), 0);
}

}  // namespace

namespace {

// Run as a child of EnvironmentLocaleChoosesTheNativeCodeSet: reports what the first text
// operation of a fresh process chose from its environment.
TEST(CodeSetDetection, ChildReportsTheNativeCodeSet) {
    if (getenv("ZQ_TEXT_DETECT_CHILD") == nullptr) GTEST_SKIP() << "run by another test";
    // The parent test searches for this exact text, so both must change together.
    printf("native=%d\n", mbGetNativeCodeSet());
}

TEST(CodeSetDetection, EnvironmentLocaleChoosesTheNativeCodeSet) {
    struct Case {
        const char *locale;
        int id;
    };
    for (const Case &c : {Case{"C.UTF-8", 65}, Case{"C", 0}, Case{"POSIX", 0}}) {
        // LC_ALL overrides the other locale variables, so the caller's own settings cannot decide
        // the result. The path uses this process's id because /proc/self would mean env itself by
        // the time the program is started.
        std::string out = reftools::RunCapture(
            std::string("env LC_ALL=") + c.locale + " ZQ_TEXT_DETECT_CHILD=1 /proc/" +
            std::to_string(getpid()) +
            "/exe --gtest_filter=CodeSetDetection.ChildReportsTheNativeCodeSet 2>&1");
        // The line end is part of the search so that a longer number with the same first digits
        // does not match.
        EXPECT_NE(out.find("native=" + std::to_string(c.id) + "\n"), std::string::npos)
            << c.locale << ": " << out;
    }
}

// Many first calls at once: call_once lets one of them initialise and all see its result.
TEST(CodeSetDetection, ConcurrentFirstCallsAgree) {
    std::vector<std::thread> threads;
    // The vector gets its full size before any thread starts, so each thread writes its own
    // element without a lock and nothing is moved.
    std::vector<int> seen(8, -1);
    std::atomic<bool> go{false};
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // Threads wait here until all have been created, so that their calls overlap.
            while (!go.load()) {
            }
            seen[i] = mbGetNativeCodeSet();
        });
    go.store(true);
    for (std::thread &t : threads) t.join();
    // The results are compared with each other, not with a fixed id, since the value depends on
    // the environment. The joins above must come first, or the reads would race with the writes.
    for (int s : seen) EXPECT_EQ(s, seen[0]);
}

}  // namespace
