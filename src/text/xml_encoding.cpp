#include "text/xml_encoding.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <unicode/ucnv.h>

#include <string>

#include "text/codeset.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

// The declaration must end within this many bytes of the document's start (less the zero).
constexpr size_t kHeadSize = 80;
constexpr size_t kMaxEncodingValue = ZQ_XML_ENCODING_SIZE - 1;

bool IsLetter(char c) {
    return isalpha(static_cast<unsigned char>(c)) != 0;
}

// The text as the named charset reads it; false when ICU does not know the charset.
bool Decode(const char *charset, const char *text, size_t n, std::u16string *out) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(charset, &err);
    if (U_FAILURE(err)) return false;
    out->assign(n * 2 + 1, u'\0');
    int32_t len = ucnv_toUChars(conv, out->data(), static_cast<int32_t>(out->size()), text,
                                static_cast<int32_t>(n), &err);
    ucnv_close(conv);
    if (U_FAILURE(err)) return false;
    out->resize(static_cast<size_t>(len));
    return true;
}

// The Windows name of an ISO-8859 charset only when that code page reads the document's bytes
// as the ISO charset does (windows-1250 reads the byte of ISO-8859-2's "s with caron" as
// "a with ogonek"); otherwise the ISO name stays, so the declaration never mislabels the text.
// Both are single-byte charsets, so each byte value the document holds is compared once, however
// long the document.
void PreferWindowsName(char *charset, const char *doc) {
    char windows[32];
    strcpy(windows, charset);
    MapToWindowsCharsetName(windows);
    if (strcmp(windows, charset) == 0) return;
    bool present[256] = {};
    for (const char *p = doc; *p != '\0'; ++p) present[static_cast<unsigned char>(*p)] = true;
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        if (present[b]) bytes += static_cast<char>(b);
    std::u16string asIso, asWindows;
    if (Decode(charset, bytes.data(), bytes.size(), &asIso) &&
        Decode(windows, bytes.data(), bytes.size(), &asWindows) && asIso == asWindows)
        strcpy(charset, windows);
}

}  // namespace

extern "C" {

const char *eatBOM(const char *buffer) {
    if (buffer == nullptr) return nullptr;
    if (static_cast<unsigned char>(buffer[0]) == 0xEF &&
        static_cast<unsigned char>(buffer[1]) == 0xBB &&
        static_cast<unsigned char>(buffer[2]) == 0xBF)
        return buffer + 3;
    return buffer;
}

const char *eatWS(const char *buffer) {
    if (buffer == nullptr) return nullptr;
    while (*buffer != '\0' && isspace(static_cast<unsigned char>(*buffer))) ++buffer;
    return buffer;
}

void SetEncodingForXMLDoc(const char *inBuffer, int codeSet, char **outBuffer) {
    if (outBuffer == nullptr) return;
    *outBuffer = nullptr;
    if (inBuffer == nullptr) return;
    char head[kHeadSize];
    mbstrlcpy(head, inBuffer, sizeof head);
    const char *decl = mbstrstr(head, "?xml version=");
    // The attribute's whole name ("encoding" after a blank: "myencoding" is another attribute),
    // blanks allowed around its equals sign, and its value in either kind of quotes: a converted
    // document whose single-quoted value kept naming the old code set would be mislabelled. The
    // value ends at the next quote of its own kind (a later attribute's quotes are not its).
    const char *attr = decl ? mbstrstr(decl, "encoding") : nullptr;
    const char *open = nullptr;
    for (; attr != nullptr; attr = mbstrstr(attr + 1, "encoding")) {
        if (!isspace(static_cast<unsigned char>(attr[-1]))) continue;
        const char *p = attr + strlen("encoding");
        while (*p == ' ') ++p;
        if (*p != '=') continue;
        ++p;
        while (*p == ' ') ++p;
        if (*p == '"' || *p == '\'') {
            open = p;
            break;
        }
    }
    const char *close = open ? mbstrchr(open + 1, *open) : nullptr;
    const char *end = close ? mbstrstr(close + 1, "?>") : nullptr;
    if (end == nullptr) return;
    // Room for the longest Windows name; a code set without a charset name changes nothing.
    char charset[32];
    SetCharset(charset, codeSet);
    if (charset[0] == '\0') return;
    PreferWindowsName(charset, inBuffer);

    size_t attrAt = static_cast<size_t>(attr - head);
    size_t restAt = static_cast<size_t>(close + 1 - head);
    size_t declEnd = static_cast<size_t>(end + 2 - head);
    const char *after = inBuffer + declEnd;
    while (*after == ' ') ++after;
    size_t attrLen = strlen("encoding=\"") + strlen(charset) + 1;
    size_t size = attrAt + attrLen + (declEnd - restAt) + strlen(after) + 1;
    char *out = static_cast<char *>(calloc(size, 1));
    if (out == nullptr) return;
    char *p = out;
    memcpy(p, inBuffer, attrAt);
    p += attrAt;
    p += sprintf(p, "encoding=\"%s\"", charset);
    memcpy(p, inBuffer + restAt, declEnd - restAt);
    p += declEnd - restAt;
    strcpy(p, after);
    *outBuffer = out;
}

ZQBoolean ZqXmlDocumentForClient(const char *bytes, size_t len, int codeSet, char **outBuffer) {
    *outBuffer = nullptr;
    if (bytes == nullptr || len == 0) return TRUE;
    char *doc = static_cast<char *>(malloc(len + 1));
    if (doc == nullptr) return FALSE;
    memcpy(doc, bytes, len);
    doc[len] = '\0';
    SetEncodingForXMLDoc(doc, codeSet, outBuffer);
    if (*outBuffer != nullptr)
        free(doc);
    else
        *outBuffer = doc;
    return TRUE;
}

void GetEncodingFromXMLDoc(const char *inBuffer, char *outBuffer) {
    if (outBuffer == nullptr) return;
    outBuffer[0] = '\0';
    if (inBuffer == nullptr) return;
    const char *p = eatWS(eatBOM(inBuffer));
    if (mbstrnicmp(p, "<?xml", 5) != 0) return;
    p += 5;
    for (;;) {
        p = eatWS(p);
        if (mbstrnicmp(p, "?>", 2) == 0 || !IsLetter(*p)) return;
        const char *name = p;
        while (IsLetter(*p)) ++p;
        size_t nameLen = static_cast<size_t>(p - name);
        p = eatWS(p);
        if (*p != '=') return;
        p = eatWS(p + 1);
        if (*p != '"' && *p != '\'') return;
        char quote = *p++;
        const char *close = mbstrchr(p, quote);
        if (close == nullptr) return;
        size_t valueLen = static_cast<size_t>(close - p);
        if (valueLen > kMaxEncodingValue) return;
        // The attribute's whole name must be "encoding".
        if (nameLen == 8 && strncmp(name, "encoding", 8) == 0) {
            mbstrncpy(outBuffer, p, valueLen);
            outBuffer[valueLen] = '\0';
            return;
        }
        p = close + 1;
    }
}

}  // extern "C"
