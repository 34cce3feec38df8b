/* Mail and MIME text functions. Conversion goes through text/codeset (convertStrExtSized) and
 * text/mbfile's mbConvertToNewString; the encoded words follow the mail standard: each word holds
 * whole characters, soft line breaks are "=" CR LF, and Q words quote "?" and "_". */
#include "text/mime.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "text/codeset.h"
#include "text/mbfile.h"
#include "text/mbutil.h"

namespace {

// Tested after a byte has been added, so a piece can reach 52 columns: 49 plus one three-column
// escape.
constexpr int kSoftBreakColumn = 50;
constexpr size_t kMaxLine = 71;
// The most characters getLine takes from a quoted-printable file in one read; longer lines are
// joined from several reads.
constexpr size_t kPhysicalLine = 100;
const char kHex[] = "0123456789ABCDEF";
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything else, the terminator included, so the decoder can test p[1] before it
// reads p[2]. Lower-case digits are accepted although the encoder writes upper case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool LineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// Quoted-printable: soft breaks only when wanted; a Q word also quotes "?" and "_".
std::string QuotedPrintable(const char *source, bool softBreaks, bool qWord,
                            std::string *lines = nullptr) {
    // Spaces, CR and LF are quoted as well, so the only newlines in the result are those of soft
    // breaks, and the only ones in lines are the separators. That lets a caller split lines at
    // "\n" to get the pieces back.
    std::string out, line;
    int column = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(source); *p; ++p) {
        unsigned char c = *p;
        if (c <= 32 || c >= 127 || c == '=' || (qWord && (c == '?' || c == '_'))) {
            line += '=';
            line += kHex[c >> 4];
            line += kHex[c & 15];
            column += 3;
        } else {
            line += static_cast<char>(c);
            column += 1;
        }
        if (column >= kSoftBreakColumn) {
            out += line;
            if (softBreaks) out += "=\r\n";
            if (lines) lines->append(line).push_back('\n');
            line.clear();
            column = 0;
        }
    }
    out += line;
    if (lines && !line.empty()) lines->append(line).push_back('\n');
    return out;
}

// Three bytes become four digits: 1B 28 42 gives "GyhC". One byte left over gives two digits and
// "==", two bytes give three digits and "=".
std::string Base64(const std::string &bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Each group of three that is begun costs four digits, padding included: 4 bytes take 8.
size_t Base64Length(size_t n) {
    return (n + 2) / 3 * 4;
}

// One unit of a JIS text: an escape sequence or one character of the current mode.
size_t JisUnit(const char *p, bool twoByte, bool *isEscape) {
    *isEscape = *p == 27;
    // ESC ( B and ESC $ B give 3, ESC $ ( D gives 4. The tests of p[n] stop at the terminator, so
    // a sequence broken off by the end of the text gives just the bytes that are there.
    if (*isEscape) {
        size_t n = 1;
        if (p[n]) {
            char t = p[n++];
            if ((t == '$' || t == '(') && p[n]) ++n;  // the final byte of the sequence
            if (p[n] && t == '$' && (p[n - 1] == '(' || p[n - 1] == ')')) ++n;
        }
        return n;
    }
    // A lone last byte in two-byte mode is taken by itself, so the terminator never becomes the
    // second half of a character.
    return (twoByte && p[1]) ? 2 : 1;
}

// B words for the JIS text from its first escape sequence on. A word is closed before an
// escape sequence and before a character that would take the line past 71 columns. Each word
// stands on its own: one closed in two-byte mode returns to ASCII, and one opened for length
// repeats the escape sequence of the current mode.
std::string JisWords(const char *text, const std::string &charset, size_t column) {
    const std::string open = "=?" + charset + "?B?";
    std::string out, word, mode;
    bool twoByte = false;
    const std::string toAscii = "\x1b(B";
    auto close = [&](bool inTwoByte) {
        if (inTwoByte) word += toAscii;
        out += Base64(word);
        out += "?=";
        word.clear();
    };
    out += open;
    // column holds the width of the line up to the first digit of the open word. The word itself
    // grows as raw bytes and is encoded only when it is closed.
    column += open.size();
    for (const char *p = text; *p;) {
        bool escape = false;
        size_t n = JisUnit(p, twoByte, &escape);
        // In two-byte mode room is kept for the return to ASCII that close may have to add.
        size_t back = twoByte ? toAscii.size() : 0;
        // The 2 stands for "?=". With iso-2022-jp a continuation line has its digits from column
        // 18 on. A three-byte escape sequence, 15 two-byte characters and the return to ASCII make
        // 36 bytes, so 18 + 48 + 2 = 68 fits; a sixteenth character would make it 72.
        bool full = column + Base64Length(word.size() + n + back) + 2 > kMaxLine;
        // An empty word takes its first unit whatever the width, so no word is closed without
        // content.
        if (!word.empty() && (escape || full)) {
            close(twoByte && !escape);
            out += "\n \t" + open;
            // The space and the tab that fold the line count as one column each.
            column = 2 + open.size();
            // An escape sequence sets the mode by itself, so only a word opened for length needs
            // the repeat.
            if (!escape) word = mode;
        }
        word.append(p, n);
        if (escape) {
            mode.assign(p, n);
            // Changed only after the unit is in the word, since the tests above need the mode that
            // held before it. A sequence broken off after "$" has fewer than 3 bytes and does not
            // switch.
            twoByte = n >= 3 && p[1] == '$';
        }
        p += n;
    }
    close(twoByte);
    return out;
}

// Needs room for text.size() + 1 bytes, which is not checked here. The returned length leaves out
// the terminator, so adding it to destination gives the terminator's address.
size_t CopyOut(char *destination, const std::string &text) {
    memcpy(destination, text.data(), text.size());
    destination[text.size()] = '\0';
    return text.size();
}

}  // namespace

extern "C" {

// The result 0 stands for us-ascii as well as for a missing or unknown name, so a caller cannot
// tell these apart. Names match in either case. This is no exact inverse of mbGetMIMECharset: 9 is
// named iso-2022-cn there, which comes back as 7 here.
int mbGetMIMECodeSet(const char *lang_desp) {
    if (lang_desp == nullptr || *lang_desp == '\0') return 0;
    if (isUTF8(lang_desp)) return ZQ_CODESET_UTF8;
    static const struct {
        const char *name;
        int codeSet;
    } kNames[] = {
        {"us-ascii", 0},        {"iso-2022-jp", 3},     {"iso-2022-cn", 7},  {"iso-2022-cn-gb", 7},
        {"iso-2022-cn-ext", 7}, {"iso-2022-cn-bg5", 9}, {"iso-2022-kr", 12}, {"cp-1250", 23},
        {"cp-1251", 24},        {"cp-1253", 25},        {"cp-1254", 26},     {"cp-1255", 27},
        {"cp-1256", 28},        {"cp-1257", 29},        {"cp-1258", 30},     {"cp-874", 40},
        {"iso-8859-2", 14},     {"iso-8859-3", 15},     {"iso-8859-4", 16},  {"iso-8859-5", 17},
        {"iso-8859-6", 18},     {"iso-8859-7", 19},     {"iso-8859-8", 20},  {"iso-8859-9", 21},
        {"iso-8859-10", 22},    {"iso-8859-11", 31}};
    for (const auto &n : kNames)
        if (strcasecmp(lang_desp, n.name) == 0) return n.codeSet;
    return 0;
}

// Returns string constants that must not be freed. An id passed through mbGetCodeSetForMail first
// can get another name: 5 becomes 3 and so iso-2022-jp, while 5 itself falls through to
// iso-8859-1.
const char *mbGetMIMECharset(int codeSet) {
    static const char *const kIso8859[] = {"iso-8859-2", "iso-8859-3", "iso-8859-4",
                                           "iso-8859-5", "iso-8859-6", "iso-8859-7",
                                           "iso-8859-8", "iso-8859-9", "iso-8859-10"};
    static const char *const kWindows[] = {"cp-1253", "cp-1254", "cp-1255",
                                           "cp-1256", "cp-1257", "cp-1258"};
    if (codeSet == 3) return "iso-2022-jp";
    if (codeSet == 7 || codeSet == 9) return "iso-2022-cn";
    if (codeSet == 11 || codeSet == 12) return "iso-2022-kr";
    // The ids have no gaps, so the offset is the index: 22 - 14 = 8 is the last of the nine names.
    if (codeSet >= 14 && codeSet <= 22) return kIso8859[codeSet - 14];
    if (codeSet == 23) return "cp-1250";
    if (codeSet == 24) return "cp-1251";
    if (codeSet >= 25 && codeSet <= 30) return kWindows[codeSet - 25];
    if (codeSet == 31) return "iso-8859-11";
    if (codeSet == 40) return "cp-874";
    if (codeSet == ZQ_CODESET_UTF8) return "UTF-8";
    return "iso-8859-1";
}

// The order of the tests matters: 23 and 24 lie within the range 7 to 31, which would return them
// unchanged if it were tested before they are turned into 14 and 17.
int mbGetCodeSetForMail(int codeSet) {
    if (codeSet >= 3 && codeSet <= 6) return 3;
    if (codeSet == 14 || codeSet == 23) return 14;
    if (codeSet == 17 || codeSet == 24) return 17;
    if ((codeSet >= 7 && codeSet <= 31) || codeSet == 40 || codeSet == ZQ_CODESET_UTF8)
        return codeSet;
    return 0;
}

// The client's code set is taken only if one row of kGroups holds both ids; otherwise the server's
// stands. Server 17 with client 24 gives 24, but server 17 with client 4 stays 17.
int mbGetCodeSetForData(int serverCodeSet, int clientCodeSet) {
    if (serverCodeSet == 0) return 0;
    static const int kGroups[][4] = {
        {4, 5, -1, -1}, {7, 10, -1, -1}, {8, 9, -1, -1}, {11, 12, 13, -1}, {17, 24, -1, -1}};
    for (const auto &g : kGroups) {
        bool server = false, client = false;
        for (int id : g) {
            server |= id == serverCodeSet;
            client |= id == clientCodeSet;
        }
        if (server && client) return clientCodeSet;
    }
    return serverCodeSet;
}

const char *getTransferEncodingFromCodeSet(int codeSet) {
    return codeSet == 3 ? "7bit" : "8bit";
}

// Ids out of range are refused first, because mbGetDescriptor would answer them with the default
// descriptor. After that a shared family bit decides, so an id without any such bit gives 0 even
// when compared with itself.
int sameLanguage(int nativeCodeSet, int serverCodeSet) {
    if (nativeCodeSet < 0 || nativeCodeSet >= ZQ_CODESET_COUNT || serverCodeSet < 0 ||
        serverCodeSet >= ZQ_CODESET_COUNT)
        return 0;
    // The language families; the confirm, stateful and no-conversion bits say nothing of it.
    constexpr unsigned kLanguages = MB_LINGO_UNICODE | MB_LINGO_JAPANESE | MB_LINGO_CHINESE |
                                    MB_LINGO_KOREAN | MB_LINGO_CYRILLIC;
    unsigned a = mbGetDescriptor(nativeCodeSet)->lingo, b = mbGetDescriptor(serverCodeSet)->lingo;
    return (a & b & kLanguages) != 0;
}

// The caller provides the room: up to three bytes for each source byte, three more for each soft
// break, and the terminator. Seventeen quoted bytes take 51 columns and one break, 54 bytes in
// all. A null source gives an empty string.
char *convertToQuotedPrintable(char *destination, const char *source) {
    if (destination == nullptr) return nullptr;
    CopyOut(destination, source ? QuotedPrintable(source, true, false) : std::string());
    return destination;
}

char *convertFromQuotedPrintable(char *destination, const char *source) {
    if (destination == nullptr) return nullptr;
    char *out = destination;
    // Decodes a single line: the first CR, LF or terminator ends it and is not copied.
    for (const char *p = source ? source : ""; !LineEnd(*p); ++p) {
        if (*p != '=') {
            // Unquoted bytes outside printable ASCII are dropped, except for the tab.
            if ((*p >= 32 && *p <= 126) || *p == '\t') *out++ = *p;
            continue;
        }
        if (LineEnd(p[1])) break;  // a soft line break
        int hi = HexValue(p[1]);
        if (hi >= 0 && HexValue(p[2]) >= 0) {
            *out++ = static_cast<char>(hi * 16 + HexValue(p[2]));
            // The loop's own step passes the third character: "=41" gives "A".
            p += 2;
        } else if (hi >= 0) {
            *out++ = p[1];
            // With only one hex digit the "=" is dropped and the characters after it stay: "=4G"
            // gives "4G". Without any, the "=" is kept: "=G" stays "=G".
            ++p;
            if (!LineEnd(p[1])) *out++ = *++p;
        } else {
            *out++ = '=';
            *out++ = *++p;
        }
    }
    *out = '\0';
    return destination;
}

// Returns the address of the terminator it wrote, not the start of destination, so a caller can
// append there. Text without an escape sequence is copied unchanged.
char *convertSubjectToBase64(char *destination, const char *source, const char *mimeCharset) {
    if (destination == nullptr) return nullptr;
    const char *text = source ? source : "";
    const char *escape = strchr(text, 27);
    if (escape == nullptr) return destination + CopyOut(destination, text);
    // An encoded word stands apart from plain text: the plain part ends at its last space.
    const char *plainEnd = escape;
    while (plainEnd > text && plainEnd[-1] != ' ' && plainEnd[-1] != '\t') --plainEnd;
    std::string out(text, plainEnd);
    // Only what follows the last newline counts towards the width of the first word's line: "Re: "
    // gives column 4.
    size_t column = out.size() - (out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
    out += JisWords(plainEnd, mimeCharset ? mimeCharset : "iso-2022-jp", column);
    return destination + CopyOut(destination, out);
}

// Destination is emptied first, so a null source or a failed conversion leaves an empty string.
// JIS text becomes B words, any other code set Q words, even for plain ASCII: "Hi there" as UTF-8
// gives "=?UTF-8?Q?Hi=20there?=".
char *convertSubjectForMail(char *destination, const char *source, int mailCodeSet,
                            int nativeCodeSet) {
    if (destination == nullptr) return nullptr;
    destination[0] = '\0';
    if (source == nullptr) return destination;
    const std::string charset = mbGetMIMECharset(mailCodeSet);
    char *converted = mbConvertToNewString(source, nativeCodeSet, mailCodeSet);
    if (converted == nullptr) return destination;  // nothing that could be sent as that charset
    if (mailCodeSet == ZQ_CODESET_JIS) {
        convertSubjectToBase64(destination, converted, charset.c_str());
        free(converted);
        return destination;
    }
    std::string lines;
    QuotedPrintable(converted, false, true, &lines);
    free(converted);
    std::string out;
    size_t start = 0;
    // Each piece ends in "\n", the last one too, so this loop leaves nothing over; every piece
    // becomes one word on its own folded line.
    for (size_t nl; (nl = lines.find('\n', start)) != std::string::npos; start = nl + 1) {
        if (!out.empty()) out += "\n \t";
        out += "=?" + charset + "?Q?" + lines.substr(start, nl - start) + "?=";
    }
    CopyOut(destination, out);
    return destination;
}

// Reads one line, decodes it, converts it to wantedCodeSet and cuts it to limit - 1 bytes. NULL
// stands for the end of the file, a read error, a failed conversion or lack of memory alike.
char *getLine(char *destination, int limit, FILE *filePtr, int fileCode, int mimeEncoding,
              int wantedCodeSet) {
    if (destination == nullptr || filePtr == nullptr || limit <= 1) return nullptr;
    // Base64 files are not decoded line by line: nothing is read, and that is not a line.
    if (mimeEncoding == ZQ_MIME_BASE64) return nullptr;
    std::string line;
    try {
        if (mimeEncoding == ZQ_MIME_QUOTED_PRINTABLE) {
            // fgets is given piece + 1, so a read holds up to piece characters and both buffers
            // have a byte for the terminator. Decoding never lengthens the text, so decoded needs
            // no more.
            size_t piece = std::min(kPhysicalLine, static_cast<size_t>(limit));
            std::string physical(piece + 1, '\0'), decoded(piece + 1, '\0');
            bool more = true, readAny = false;
            // Without the size test, a long chain of soft breaks would be gathered in memory
            // although only limit - 1 bytes can be returned.
            while (more && line.size() < static_cast<size_t>(limit)) {
                if (fgets(physical.data(), static_cast<int>(piece + 1), filePtr) == nullptr) break;
                readAny = true;
                size_t len = strlen(physical.c_str());
                bool ended = len > 0 && physical[len - 1] == '\n';
                size_t body = len;
                while (body > 0 && (physical[body - 1] == '\n' || physical[body - 1] == '\r'))
                    --body;
                // Joined while a line ends in a soft break, or was longer than one read.
                more = !ended || (body > 0 && physical[body - 1] == '=');
                convertFromQuotedPrintable(decoded.data(), physical.c_str());
                line += decoded.c_str();
            }
            if (!readAny) return nullptr;  // end of file or a read error
            // The decoder drops line ends, so one is put back, even after a last line that had
            // none in the file.
            line += '\n';
        } else {
            // As with fgets itself, a line longer than limit - 1 bytes is continued by the next
            // call.
            std::string raw(static_cast<size_t>(limit), '\0');
            if (fgets(raw.data(), limit, filePtr) == nullptr) return nullptr;
            line = raw.c_str();
        }
    } catch (...) {
        return nullptr;
    }
    // The copy is made even when no conversion is needed, so that both paths end with a string to
    // free.
    char *converted = fileCode == wantedCodeSet
                          ? strdup(line.c_str())
                          : mbConvertToNewString(line.c_str(), fileCode, wantedCodeSet);
    if (converted == nullptr) return nullptr;
    // Conversion may have lengthened the text, hence the cut. mbstrncpyi writes no terminator when
    // the text fills the space, so it is set here in the byte held back.
    size_t kept = mbstrncpyi(destination, converted, static_cast<size_t>(limit) - 1);
    destination[kept] = '\0';
    free(converted);
    return destination;
}

}  // extern "C"
