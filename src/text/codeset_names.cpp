// Code-set names: turning code-set names, aliases, locale texts, MIME names and Windows code pages
// into code-set ids and back. Pure table look-ups; relies on ICU only for converter-name
// comparison and on the native code set for the client code-set name.
#include <ctype.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <string_view>

#include <unicode/ucnv.h>

#include "text/codeset.h"

namespace {

// Serves look-ups in both directions: kLangInfoCodeSets goes from a locale prefix to an id,
// kCodeSetNames from an id to the name written out. Both are scanned linearly from the top, so the
// order of rows decides between overlapping texts.
struct NamedId {
    const char *text;
    int id;
};

// Substring tests of mbCheckCodeSet, in the order in which the first match wins.
struct SubstringRule {
    const char *needle;
    // False just for needles made of digits and punctuation, where case cannot differ and plain
    // strstr is enough. A needle with a letter in it needs true to match "euc-kr" as well as
    // "EUC-KR".
    bool anyCase;
    int id;
};

// A needle that contains another must stand before it: "8859-10" before "8859-1", "EUC_K" before
// "EUC", "SJIS" before "JIS". For example "ko_KR.EUC-KR" passes the EUC_H, EUC-TW and EUC-CN rows,
// hits "EUC-K" and gives 13; were "EUC" tested earlier it would give 4.
constexpr SubstringRule kCheckRules[] = {
    {"UTF_16", true, 64},
    {"UTF-16", true, 64},
    {"8859-10", false, 22},
    {"8859_10", false, 22},
    {"8859-11", false, 31},
    {"8859_11", false, 31},
    {"WESTERN", true, 0},
    {"1252", false, 0},
    {"8859-1", false, 0},
    {"8859_1", false, 0},
    {"EUC_H", true, 10},
    {"EUC_TW", true, 10},
    // EUC-TW and EUC-CN (as ICU and the locales spell them) must not fall to EUC-JP below.
    {"EUC-TW", true, 10},
    {"EUCTW", true, 10},
    {"EUC-CN", true, 8},
    {"EUCCN", true, 8},
    {"EUC_C", true, 8},
    {"EUC_ZH", true, 8},
    {"EUC_K", true, 13},
    {"EUC-K", true, 13},
    {"EUC", true, 4},
    {"SJIS", true, 5},
    {"Shift_JIS", true, 5},
    {"JIS", true, 3},
    {"GB", true, 7},
    {"BIG5", true, 9},
    {"KSC_5601_87", true, 11},
    {"KSC_5601_92", true, 12},
    {"1250", false, 23},
    {"1251", false, 24},
    {"1253", false, 25},
    {"1254", false, 26},
    {"1255", false, 27},
    {"1256", false, 28},
    {"1257", false, 29},
    {"1258", false, 30},
    {"874", false, 40},
    {"8859-2", false, 14},
    {"8859_2", false, 14},
    {"8859-3", false, 15},
    {"8859_3", false, 15},
    {"8859-4", false, 16},
    {"8859_4", false, 16},
    {"8859-5", false, 17},
    {"8859_5", false, 17},
    {"8859-6", false, 18},
    {"8859_6", false, 18},
    {"8859-7", false, 19},
    {"8859_7", false, 19},
    {"8859-8", false, 20},
    {"8859_8", false, 20},
    {"8859-9", false, 21},
    {"8859_9", false, 21},
};

// Leading letters of a locale text, compared without case, first match wins.
constexpr NamedId kLangInfoCodeSets[] = {
    {"en", 1},  {"fr", 1},  {"pt", 1},         {"de", 1},     {"is", 1},     {"it", 1},
    {"es", 1},  {"cz", 14}, {"cs", 14},        {"hu", 14},    {"pl", 14},    {"hr", 14},
    {"ro", 14}, {"sh", 14}, {"sl", 14},        {"sq", 14},    {"sk", 14},    {"ru", 17},
    {"bg", 17}, {"mk", 17}, {"sr", 17},        {"ar", 18},    {"el", 19},    {"he", 20},
    {"iw", 20}, {"tr", 21}, {"th", 31},        {"et", 16},    {"lt", 16},    {"lv", 16},
    {"ja", 4},  {"ko", 13}, {"zh_TW.BIG5", 9}, {"zh_TW", 10}, {"zh.GBK", 8}, {"zh", 7},
};

// The names mbGetCodeSetString writes, by id; ids not listed have none.
constexpr NamedId kCodeSetNames[] = {
    {"windows-1252", 0},  {"JIS", 3},           {"EUC-JP", 4},        {"Shift_JIS", 5},
    {"GB2312", 7},        {"EUC_C", 8},         {"Big5", 9},          {"EUC_H", 10},
    {"EUC-KR", 11},       {"KSC_5601_92", 12},  {"EUC-KR", 13},       {"ISO-8859-2", 14},
    {"ISO-8859-3", 15},   {"ISO-8859-4", 16},   {"ISO-8859-5", 17},   {"ISO-8859-6", 18},
    {"ISO-8859-7", 19},   {"ISO-8859-8", 20},   {"ISO-8859-9", 21},   {"ISO-8859-10", 22},
    {"windows-1250", 23}, {"windows-1251", 24}, {"windows-1253", 25}, {"windows-1254", 26},
    {"windows-1255", 27}, {"windows-1256", 28}, {"windows-1257", 29}, {"windows-1258", 30},
    {"ISO-8859-11", 31},  {"windows-874", 40},  {"UTF-16", 64},       {"UTF-8", 65},
};

// _ConvToCharsetTable: ICU name, MIME name, id. Only the MIME name and the id are read.
struct ConvToCharset {
    // The first byte does matter to SetCharset: an empty name marks the end of the table, so a new
    // row needs a non-empty text here and must go above the closing row.
    const char *icuName;
    const char *mimeName;
    int id;
};

// Ids may repeat, and SetCharset takes the first row that fits. Id 11 stands in the "euc-kr" and
// "cp949" rows, so it is written as "euc-kr"; swapping those rows would change the result.
constexpr ConvToCharset _ConvToCharsetTable[] = {
    {"LATIN-1", "iso-8859-1", 1},     {"ibm-819", "iso-8859-1", 1},
    {"ibm-912", "iso-8859-2", 14},    {"ibm-913", "iso-8859-3", 15},
    {"ibm-914", "iso-8859-4", 16},    {"ibm-915", "iso-8859-5", 17},
    {"ibm-916", "iso-8859-8", 20},    {"ibm-920", "iso-8859-9", 21},
    {"ibm-923", "iso-8859-15", 2},    {"ibm-943", "shift_jis", 5},
    {"ibm-949", "euc-kr", 11},        {"ibm-964", "euc-tw", 10},
    {"ibm-970", "euc-kr", 13},        {"ibm-1089", "iso-8859-6", 18},
    {"ibm-1162", "windows-874", 40},  {"ibm-1363", "cp949", 11},
    {"ibm-1370", "big5", 9},          {"ibm-1383", "euc-cn", 8},
    {"ibm-1386", "gb2312", 7},        {"ibm-4909", "iso-8859-7", 19},
    {"ibm-5346", "windows-1250", 23}, {"ibm-5347", "windows-1251", 24},
    {"ibm-5348", "windows-1252", 0},  {"ibm-5349", "windows-1253", 25},
    {"ibm-5350", "windows-1254", 26}, {"ibm-5351", "windows-1255", 27},
    {"ibm-5352", "windows-1256", 28}, {"ibm-5353", "windows-1257", 29},
    {"ibm-5354", "windows-1258", 30}, {"ibm-33722", "euc-jp", 4},
    {"ISO-2022", "iso-2022-jp", 3},   {"ISO-2022", "iso-2022-cn", 41},
    {"ISO-2022", "iso-2022-kr", 42},  {"UTF8", "utf-8", 65},
    {"UTF16", "utf-16", 64},          {"", "", -1},
};

struct Rename {
    // How this is compared depends on the table: the whole name with case in kWindowsCharsetNames,
    // a prefix without case in kRederivedNames, and digits after a "-" or "_" in
    // WindowsCodeSetPart.
    const char *from;
    const char *to;
};

// Keys are in lower case because MapToWindowsCharsetName compares with strcmp; they match the
// spelling of the MIME names that SetCharset writes.
constexpr Rename kWindowsCharsetNames[] = {
    {"iso-8859-1", "windows-1252"}, {"iso-8859-15", "windows-1252"}, {"iso-8859-2", "windows-1250"},
    {"iso-8859-4", "windows-1257"}, {"iso-8859-5", "windows-1251"},  {"iso-8859-6", "windows-1256"},
    {"iso-8859-7", "windows-1253"}, {"iso-8859-8", "windows-1255"},  {"iso-8859-9", "windows-1254"},
    {"iso-8859-11", "windows-874"},
};

// Locale prefixes (without case) to the client code-set name; first match wins.
constexpr Rename kRederivedNames[] = {
    {"cz", "8859_2"},    {"cs", "8859_2"}, {"hu", "8859_2"},       {"pl", "8859_2"},
    {"hr", "8859_2"},    {"ro", "8859_2"}, {"sh", "8859_2"},       {"sl", "8859_2"},
    {"sq", "8859_2"},    {"sk", "8859_2"}, {"el", "8859_7"},       {"UTF-8", "UTF8"},
    {"ja", "EUC"},       {"ko", "EUC_K"},  {"lt", "8859_4"},       {"lv", "8859_4"},
    {"et", "8859_4"},    {"ru", "8859_5"}, {"bg", "8859_5"},       {"mk", "8859_5"},
    {"sr", "8859_5"},    {"ar", "8859_6"}, {"he", "8859_8"},       {"iw", "8859_8"},
    {"th", "8859_11"},   {"tr", "8859_9"}, {"zh_TW.BIG5", "BIG5"}, {"zh_TW", "EUC_H"},
    {"zh.GBK", "EUC_C"}, {"zh", "GB2312"},
};

// Locale language numbers: prefixes without case, or whole texts where marked.
struct LanguageRule {
    const char *text;
    // True demands that the entire locale text be equal, still without case. False accepts
    // whatever follows the prefix.
    bool whole;
    int language;
};

// "fr_CH.ISO8859-1" has to precede "fr", or it would yield 6 instead of 2. The two Norwegian rows
// are whole texts with no prefix row behind them, so a plain "no_NO" falls through to 0.
constexpr LanguageRule kLanguages[] = {
    {"da", false, 1},
    {"de", false, 2},
    {"fr_CH.ISO8859-1", true, 2},
    {"en", false, 3},
    {"es", false, 4},
    {"fi", false, 5},
    {"fr", false, 6},
    {"it", false, 7},
    {"nl", false, 8},
    {"no_NO.ISO8859-1@bokmal", true, 9},
    {"no_NO.ISO8859-1@nyorsk", true, 10},
    {"pt", false, 11},
    {"sv", false, 12},
    {"ja", false, 15},
    {"ko", false, 16},
    {"zh_TW.BIG5", false, 14},
    {"zh_TW", false, 14},
    {"zh_HK", false, 14},
    {"zh.GBK", false, 13},
    {"zh", false, 13},
};

// No separator is required after the prefix, so "english" matches "en" just as "en_US" does. A
// text shorter than the prefix fails, because the comparison meets its terminator first.
bool HasPrefix(const char *text, const char *prefix) {
    return strncasecmp(text, prefix, strlen(prefix)) == 0;
}

bool Contains(const char *text, const char *needle, bool anyCase) {
    return anyCase ? istrstr(text, needle) != nullptr : strstr(text, needle) != nullptr;
}

// The code-set part of a Windows-corrected locale: an ISO 8859 part becomes a code page.
const char *WindowsCodeSetPart(std::string_view part) {
    // Two-digit parts that begin with 1 come before the bare "1", since "-1" is also found inside
    // "-13". "ISO8859-15" misses the rows up to "11", then matches "-15" and gives cp1252.
    static constexpr Rename kParts[] = {
        {"13", "cp1257"}, {"4", "cp1257"}, {"2", "cp1250"},  {"5", "cp1251"}, {"7", "cp1253"},
        {"9", "cp1254"},  {"11", "cp874"}, {"15", "cp1252"}, {"1", "cp1252"},
    };
    std::string p(part);
    for (const Rename &r : kParts) {
        // The separator keeps the digits of "8859" itself from matching. Searching "8859-7" for a
        // bare "5" would succeed before the "7" row was reached and give cp1251 instead of cp1253.
        if (p.find(std::string("-") + r.from) != std::string::npos ||
            p.find(std::string("_") + r.from) != std::string::npos)
            return r.to;
    }
    // No code page for this part, as with "ISO8859-6"; the caller then keeps the original part.
    return nullptr;
}

// Picks a code set for a locale that names none. The current locale's code set decides first,
// whatever language was passed in; the language counts only for ids that the switch does not list.
const char *AppendedCodeSetPart(std::string_view language) {
    switch (mbGetLocaleCodeSet()) {
        case 14:
            return "cp1250";
        case 16:
            return "cp1257";
        case 17:
            return "cp1251";
        case 19:
            return "cp1253";
        case 21:
            return "cp1254";
        case 31:
            return "cp874";
        case 0:
        case 1:
        case 2:
            return "cp1252";
        default:
            break;
    }
    // strcasecmp needs a terminated string, which a string_view does not promise, hence the copy.
    // The whole language must match, so "zh_TW" gives big5 while a bare "zh" gets nothing
    // appended.
    std::string lang(language);
    if (strcasecmp(lang.c_str(), "zh_TW") == 0) return "big5";
    if (strcasecmp(lang.c_str(), "zh_CN") == 0) return "gb2312";
    return nullptr;
}

}  // namespace

extern "C" {

// Case-insensitive strstr. A null haystack comes back as null; a null or empty needle counts as
// found at the start, so the haystack itself is returned. Contains relies on null meaning "not
// found".
char *istrstr(const char *haystack, const char *needle) {
    if (haystack == nullptr || needle == nullptr || *needle == '\0')
        return const_cast<char *>(haystack);
    size_t n = strlen(needle);
    // Reading past the end near the tail is ruled out, because strncasecmp stops at the haystack's
    // terminator even when fewer than n bytes remain.
    for (const char *p = haystack; *p != '\0'; ++p)
        if (strncasecmp(p, needle, n) == 0) return const_cast<char *>(p);
    return nullptr;
}

ZQBoolean isUTF8(const char *s) {
    if (s == nullptr) return FALSE;
    // In a locale text only what follows the first "." or ";" is examined; a text without either
    // is taken as a bare code-set name. "en_US.UTF-8" is thus judged by "UTF-8".
    const char *part = strpbrk(s, ".;");
    part = part ? part + 1 : s;
    if (istrstr(part, "UTF-8") || istrstr(part, "UTF_8")) return TRUE;
    // ICU's comparison ignores case and punctuation, so "utf8", which the two substring tests
    // miss, still matches. The substring tests are needed for parts with a tail, such as
    // "UTF-8@euro", which is not equal as a whole name.
    return ucnv_compareNames(part, "UTF-8") == 0 ? TRUE : FALSE;
}

// Returns -1 for null or an unknown prefix, which lets a caller tell "unknown" from an id. Longer
// Chinese texts come first in the table: "zh_TW.BIG5" gives 9, "zh_TW" 10 and "zh_CN" falls to the
// "zh" row with 7.
int checkCodeSetFromLangInfo(const char *pLangInfo) {
    if (pLangInfo == nullptr) return -1;
    for (const NamedId &e : kLangInfoCodeSets)
        if (HasPrefix(pLangInfo, e.text)) return e.id;
    return -1;
}

int codeSetFromLangInfo(const char *pLangInfo) {
    int id = checkCodeSetFromLangInfo(pLangInfo);
    // The locale table has no row with id 0, so a 0 from here means the text was null or not
    // recognised.
    return id == -1 ? 0 : id;
}

// Tests run from the most explicit to the vaguest: UTF-8, then a code-set name anywhere in the
// text, then the language letters. "ja_JP.SJIS" therefore gives 5 from its name, while "ja_JP"
// alone gives 4 from its language.
int mbCheckCodeSet(const char *lang_desp) {
    if (lang_desp == nullptr || *lang_desp == '\0') return -1;
    // Must come first, or "en_US.UTF-8" would match no substring rule and end as 1 through its
    // "en".
    if (isUTF8(lang_desp)) return ZQ_CODESET_UTF8;
    for (const SubstringRule &r : kCheckRules)
        if (Contains(lang_desp, r.needle, r.anyCase)) return r.id;
    return checkCodeSetFromLangInfo(lang_desp);
}

int mbGetCodeSet(const char *lang_desp) {
    int id = mbCheckCodeSet(lang_desp);
    // Here 0 is ambiguous, since "WESTERN" and "1252" also map to it. Use mbCheckCodeSet where an
    // unknown name must be told apart.
    return id == -1 ? 0 : id;
}

// The caller supplies the room: the longest name, such as "windows-1252", takes 13 bytes with its
// terminator. A name need not lead back to its id: 11 is written as "EUC-KR", which mbCheckCodeSet
// reads as 13.
void mbGetCodeSetString(const int codeSet, char *codeSetStr) {
    if (codeSetStr == nullptr) return;
    // Emptied before the search, so an id without a name leaves a valid empty string rather than
    // old content.
    codeSetStr[0] = '\0';
    for (const NamedId &e : kCodeSetNames) {
        if (e.id == codeSet) {
            strcpy(codeSetStr, e.text);
            return;
        }
    }
}

int codeSetFromCodePage(int codePage) {
    static constexpr struct {
        int page, id;
    } kPages[] = {{874, 40},  {932, 5},   {936, 7},   {949, 11},  {950, 9},
                  {1250, 23}, {1251, 24}, {1253, 25}, {1254, 26}, {1255, 27},
                  {1256, 28}, {1257, 29}, {1258, 30}};
    for (const auto &e : kPages)
        if (e.page == codePage) return e.id;
    // Page 1252 has no row because this fallback already yields its id, 0; an unlisted page gets
    // the same answer.
    return 0;
}

// The target needs at least 13 bytes, for names like "windows-1252". An id without a row, such as
// 12, leaves it empty.
void SetCharset(char *charset, int codeset) {
    if (charset == nullptr) return;
    charset[0] = '\0';
    for (const ConvToCharset *row = _ConvToCharsetTable; row->icuName[0] != '\0'; ++row) {
        if (row->id == codeset) {
            strcpy(charset, row->mimeName);
            return;
        }
    }
}

// Rewrites the name in place, and the new one may be longer: "iso-8859-1" is 10 characters,
// "windows-1252" is 12, so the buffer needs 13 bytes whatever it holds now. Names without a row,
// such as "iso-8859-3", stay as they are.
void MapToWindowsCharsetName(char *charsetName) {
    if (charsetName == nullptr || strstr(charsetName, "8859") == nullptr) return;
    for (const Rename &r : kWindowsCharsetNames) {
        if (strcmp(charsetName, r.from) == 0) {
            strcpy(charsetName, r.to);
            return;
        }
    }
}

// A UTF-8 native code set overrides the language entirely; otherwise the name comes from the
// language text, where null is allowed and gives "WESTERN".
void SetCodePage(const char *language, char *clientCodeSet) {
    if (clientCodeSet == nullptr) return;
    if (mbGetNativeCodeSet() == ZQ_CODESET_UTF8) {
        strcpy(clientCodeSet, "UTF-8");
        return;
    }
    RederiveCodeSetName(language, clientCodeSet);
}

// The target needs at least 8 bytes, the size of "WESTERN" or "8859_11" with the terminator.
void RederiveCodeSetName(const char *language, char *clientCodeSet) {
    if (clientCodeSet == nullptr) return;
    const char *name = "WESTERN";
    if (language != nullptr) {
        const char *dot = strchr(language, '.');
        // Checked ahead of the prefixes, or "ja_JP.UTF-8" would become "EUC". A bare "UTF-8"
        // without a dot goes through the table instead and gives "UTF8"; isUTF8 accepts both
        // spellings.
        if (dot != nullptr && strncasecmp(dot + 1, "UTF", 3) == 0) {
            name = "UTF-8";
        } else {
            for (const Rename &r : kRederivedNames) {
                if (HasPrefix(language, r.from)) {
                    name = r.to;
                    break;
                }
            }
        }
    }
    strcpy(clientCodeSet, name);
}

int languageFromLangInfo(const char *pLangInfo) {
    if (pLangInfo == nullptr) return 0;
    for (const LanguageRule &r : kLanguages) {
        // "fr_CH.ISO8859-1" equals its whole-text row and gives 2, whereas "fr_CH" fails there and
        // gives 6 by the "fr" prefix.
        bool match = r.whole ? strcasecmp(pLangInfo, r.text) == 0 : HasPrefix(pLangInfo, r.text);
        if (match) return r.language;
    }
    return 0;
}

// Splits language[.codeset][@modifier], replaces or adds the middle part and joins the pieces
// again: "pl_PL.ISO8859-2@x" becomes "pl_PL.cp1250@x". The target needs ZQ_MAX_LOCALE_SIZE + 1
// bytes and must not be the source, as it is emptied before the source is read.
void mbGetCorrectedLocaleForUnix(const char *locale, char *newLocale) {
    if (newLocale == nullptr) return;
    newLocale[0] = '\0';
    if (locale == nullptr) return;
    std::string_view text(locale);
    // The modifier is cut off before the dot is sought, so that a dot inside the modifier is not
    // taken for the start of a code set.
    size_t at = text.find('@');
    std::string_view modifier = at == std::string_view::npos ? std::string_view{} : text.substr(at);
    std::string_view head = text.substr(0, at);
    size_t dot = head.find('.');
    // Without a dot the position is npos, and substr then yields the whole head.
    std::string_view language = head.substr(0, dot);
    std::string result(language);
    if (dot != std::string_view::npos) {
        std::string_view part = head.substr(dot + 1);
        const char *windows = nullptr;
        // Only ISO 8859 parts are candidates for a code page. A part such as "eucJP" leaves
        // windows null and is copied unchanged.
        if (part.find("8859") != std::string_view::npos) windows = WindowsCodeSetPart(part);
        result += '.';
        result += windows ? std::string_view(windows) : part;
    } else if (const char *appended = AppendedCodeSetPart(language)) {
        result += '.';
        result += appended;
    }
    result += modifier;
    // The result is a locale name: it is cut to what a locale field holds.
    size_t n = std::min(result.size(), static_cast<size_t>(ZQ_MAX_LOCALE_SIZE));
    memcpy(newLocale, result.data(), n);
    newLocale[n] = '\0';
}

}  // extern "C"
