/*
 * Turns XML documents into libxml2 trees and builds new ones piece by piece. On input,
 * ReadDocument parses a string or a local file and checks the root element, then RootObjects lists
 * the elements under the root for FindObject to search. On output, Header, ObjectText and Footer
 * supply the pieces in that order, and Append adds each to a memory buffer, a file or a
 * descriptor. Reading and appending report failures through AddMessage, which keeps the caller's
 * status list sorted. The Base64 and UTF-8 helpers keep no state between calls.
 */
#include "document.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>
#include <zq/release.h>
#include <zq/session_config.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "visitors.h"

namespace zqxml {

// Only the first two columns of each ZQX_OBJECTS entry go into the table; record and named are
// dropped here.
#define ZQX_KIND(element, type, record, named) {element, type},
static const ObjectKind kObjectKinds[] = {ZQX_OBJECTS(ZQX_KIND)};
#undef ZQX_KIND

// Linear, case-sensitive search. The result points into the static table, so it must not be freed,
// and it is null for an element the table does not hold.
const ObjectKind *KindOfElement(const char *name) {
    for (const ObjectKind &k : kObjectKinds)
        if (strcmp(k.element, name) == 0) return &k;
    return nullptr;
}

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns a malloc'ed copy of at most 255 bytes plus the terminator, or null when memory runs out.
// AddMessage relies on malloc here because it releases these texts with free.
char *Copy255(const std::string &text) {
    size_t n = text.size() > 255 ? 255 : text.size();
    char *s = static_cast<char *>(malloc(n + 1));
    if (s == nullptr) return nullptr;
    memcpy(s, text.data(), n);
    s[n] = '\0';
    return s;
}

}  // namespace

std::string Base64Encode(const unsigned char *bytes, size_t n) {
    std::string out;
    // Each started group of 3 bytes gives 4 characters, so 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((n + 2) / 3 * 4);
    for (size_t i = 0; i < n; i += 3) {
        // The group sits left-aligned in 24 bits, with missing bytes left as zero. For the two
        // bytes "Ma", v is 0x4D6100, the sextets are 19, 22 and 4, and the result is "TWE=".
        unsigned int v = bytes[i] << 16;
        if (i + 1 < n) v |= bytes[i + 1] << 8;
        if (i + 2 < n) v |= bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// Skips blanks and line breaks, and accepts text with or without padding. When it returns false,
// out may already hold the bytes decoded so far, so use it only on true.
bool Base64Decode(const char *text, std::string *out) {
    out->clear();
    unsigned int v = 0;
    int bits = 0, pad = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        // Padding may only end the text; a data character after '=' is an error.
        if (pad != 0) return false;
        const char *at = strchr(kAlphabet, c);
        if (at == nullptr) return false;
        // v is never cleared: older bits shift out at the top, and only the lowest bits, counted
        // by the variable bits, are still waiting for output.
        v = (v << 6) | static_cast<unsigned int>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<char>((v >> bits) & 0xFF));
        }
    }
    // The unused bits of the last group must be zero and the padding must complete the group.
    if (pad > 2 || (v & ((1u << bits) - 1)) != 0) return false;
    // With padding, bytes and '=' signs must add up to a multiple of 3, as 2 + 1 do for "TWE=".
    return ((out->size() + pad) % 3 == 0) || pad == 0;
}

// True if the bytes are well-formed UTF-8 and hold only characters XML 1.0 allows. Empty text
// passes.
bool XmlSafeText(const char *text, size_t n) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. Continuation bytes and the leads 0xC0 and 0xC1,
        // which could only start overlong forms, get 0 and are refused.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // The length test must come before the loop below, which reads up to s[i + len - 1].
        if (len == 0 || c > 0xF4 || i + len > n) return false;
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2
        // 82 AC starts with 2 and becomes 0x20AC.
        unsigned int cp = c & (0x3F >> (len - 1));
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms such as E0 80 80, surrogates, values past the Unicode range, and
        // the two noncharacters that XML excludes.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += len;
    }
    return true;
}

// Adds one message and returns the type of the first item, which is the highest in the list. The
// list owns both texts of the item; appendedText stays null when detail is empty.
int AddMessage(ZQStatusList *status, unsigned int type, int number, const std::string &detail) {
    ZQStatusStruct item = {type, number, nullptr, nullptr};
    char *text = ZQGetTextForErrorMessage(number);
    item.messageText = Copy255(text != nullptr ? text : "");
    free(text);
    if (!detail.empty()) item.appendedText = Copy255(detail);
    auto *grown = static_cast<ZQStatusStruct *>(
        realloc(status->statusList, (status->numItems + 1) * sizeof(ZQStatusStruct)));
    // A failed realloc leaves the old list valid, so only the new texts are freed and the result
    // comes from the items already there.
    if (grown == nullptr) {
        free(item.messageText);
        free(item.appendedText);
        return status->numItems != 0 ? static_cast<int>(status->statusList[0].messageType)
                                     : ZQ_RETURN_ERROR;
    }
    status->statusList = grown;
    // Worst type first; a new item goes before the first item of its type or a lower one.
    unsigned int at = 0;
    while (at < status->numItems && status->statusList[at].messageType > type) ++at;
    // With types 2, 1, 1 and a new 1, at is 1 and two items move up, giving 2, new, 1, 1. The
    // ranges overlap, hence memmove.
    memmove(&grown[at + 1], &grown[at], (status->numItems - at) * sizeof(ZQStatusStruct));
    grown[at] = item;
    ++status->numItems;
    return static_cast<int>(grown[0].messageType);
}

// Returns a tree the caller must release with xmlFreeDoc, or null after adding a message to
// status.
xmlDocPtr ReadDocument(const ZQXMLInputDoc *input, ZQStatusList *status) {
    // No network, no external entities or DTDs; libxml2 bounds nesting and entity expansion.
    const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
    if (input == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no input document"), nullptr;
    xmlDocPtr doc = nullptr;
    switch (input->docType) {
        case ZQ_XML_DOC_CHAR_STR: {
            if (input->u.charBuffer == nullptr) break;
            // The parser takes the length as an int: a longer text would be cut or turn negative.
            size_t length = strlen(input->u.charBuffer);
            if (length > static_cast<size_t>(INT_MAX)) {
                AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT,
                           "a document of " + std::to_string(length) + " bytes, the most is " +
                               std::to_string(INT_MAX));
                return nullptr;
            }
            doc = xmlReadMemory(input->u.charBuffer, static_cast<int>(length), "document", nullptr,
                                options);
            break;
        }
        case ZQ_XML_DOC_FILE_NAME:
        case ZQ_XML_DOC_URL: {
            const char *name = input->docType == ZQ_XML_DOC_URL ? input->u.url : input->u.fileName;
            if (name == nullptr) break;
            // Only local files: a URL must be a file: URL.
            if (input->docType == ZQ_XML_DOC_URL && strstr(name, "://") != nullptr &&
                strncmp(name, "file://", 7) != 0) {
                AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT,
                           std::string("not a local file: ") + name);
                return nullptr;
            }
            if (strncmp(name, "file://", 7) == 0) name += 7;
            doc = xmlReadFile(name, nullptr, options);
            break;
        }
        default:
            AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT,
                       "input document type " + std::to_string(input->docType));
            return nullptr;
    }
    if (doc == nullptr) {
        // The parse options silence printing only; libxml2 still records the last error, which is
        // read here.
        const xmlError *e = xmlGetLastError();
        std::string why = e != nullptr && e->message != nullptr ? e->message : "no document";
        while (!why.empty() && why.back() == '\n') why.pop_back();
        if (e != nullptr) why = "line " + std::to_string(e->line) + ": " + why;
        AddMessage(status, 2, ZQ_ERROR_XML_PARSE, why);
        return nullptr;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // kRoot is also what Header writes, so written documents pass this test.
    if (root == nullptr || strcmp(reinterpret_cast<const char *>(root->name), kRoot) != 0) {
        xmlFreeDoc(doc);
        AddMessage(status, 2, ZQ_ERROR_XML_PARSE, std::string("the root element is not ") + kRoot);
        return nullptr;
    }
    return doc;
}

// Gives 0 when the attribute is missing or does not start with a number. The document must have a
// root element, which ReadDocument ensures.
unsigned int DocumentVersion(xmlDocPtr doc) {
    xmlChar *v = xmlGetProp(xmlDocGetRootElement(doc), BAD_CAST "version");
    unsigned int version =
        v != nullptr ? static_cast<unsigned int>(strtoul(reinterpret_cast<char *>(v), nullptr, 10))
                     : 0;
    xmlFree(v);
    return version;
}

bool Append(ZQXMLOutputDoc *output, const std::string &text, ZQStatusList *status) {
    if (output == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no output document"), false;
    switch (output->docType) {
        case ZQ_XML_DOC_CHAR_STR: {
            size_t had = output->u.charBuffer != nullptr ? strlen(output->u.charBuffer) : 0;
            // The buffer must be null or come from malloc, since it may move here. On failure the
            // old pointer and text stay as they were.
            char *grown = static_cast<char *>(realloc(output->u.charBuffer, had + text.size() + 1));
            if (grown == nullptr) return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, ""), false;
            memcpy(grown + had, text.c_str(), text.size() + 1);
            output->u.charBuffer = grown;
            return true;
        }
        case ZQ_XML_DOC_FILE_NAME: {
            if (output->u.fileName == nullptr) break;
            // Append mode lets successive calls build up one document, and content already in the
            // file stays.
            FILE *f = fopen(output->u.fileName, "ab");
            bool ok = f != nullptr && fwrite(text.data(), 1, text.size(), f) == text.size();
            // Buffered data may reach the file only at fclose, so its result counts as part of the
            // write.
            if (f != nullptr && fclose(f) != 0) ok = false;
            if (!ok)
                AddMessage(status, 2, ZQ_ERROR_XML_WRITE,
                           std::string(output->u.fileName) + ": " + strerror(errno));
            return ok;
        }
        case ZQ_XML_DOC_FILE_HANDLE: {
            size_t done = 0;
            while (done < text.size()) {
                // write may take only part of the text, so the loop continues from done. The
                // descriptor stays open for the caller.
                ssize_t n = write(static_cast<int>(output->u.fileHandle), text.data() + done,
                                  text.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    return AddMessage(status, 2, ZQ_ERROR_XML_WRITE, strerror(errno)), false;
                done += static_cast<size_t>(n);
            }
            return true;
        }
        default:
            break;
    }
    AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT,
               "output document type " + std::to_string(output->docType));
    return false;
}

std::string Header() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + kRoot + " version=\"" +
           std::to_string(ZQ_XML_DOC_VERSION) + "\">\n";
}

std::string Footer() {
    return std::string("</") + kRoot + ">\n";
}

bool ObjectText(xmlNodePtr node, std::string *text) {
    // An output buffer in memory: a write that failed leaves it in error or without content,
    // where a plain buffer can keep the part written before the failure.
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (out == nullptr) return false;
    // Level 1 indents the nested lines, but libxml2 does not indent the node's own first line, so
    // two blanks are added by hand below.
    xmlNodeDumpOutput(out, node->doc, node, 1, 1, nullptr);
    const xmlChar *content = xmlOutputBufferGetContent(out);
    bool done = out->error == 0 && content != nullptr;
    if (done) {
        *text += "  ";
        text->append(reinterpret_cast<const char *>(content), xmlOutputBufferGetSize(out));
        *text += "\n";
    }
    // Closing frees the buffer that content points into, so the text is copied first. The close
    // stands left of && so that it runs even when done is false.
    return xmlOutputBufferClose(out) >= 0 && done;
}

// The nodes still belong to doc, which must outlive the list. Elements missing from the kind table
// are listed too, with a null kind.
std::vector<Object> RootObjects(xmlDocPtr doc) {
    std::vector<Object> objects;
    for (xmlNodePtr c = xmlDocGetRootElement(doc)->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        xmlChar *n = xmlGetProp(c, BAD_CAST "name");
        xmlChar *a = xmlGetProp(c, BAD_CAST "appBlock");
        // The flag separates a missing name attribute from an empty one, since both give "" as the
        // name.
        objects.push_back({c, KindOfElement(reinterpret_cast<const char *>(c->name)), n != nullptr,
                           n != nullptr ? reinterpret_cast<const char *>(n) : "",
                           a != nullptr ? reinterpret_cast<const char *>(a) : ""});
        xmlFree(n);
        xmlFree(a);
    }
    return objects;
}

// Returns the first match in list order, or null. A null name matches any object, while "" matches
// only one whose name attribute is present and empty; a null or empty appBlock matches any.
xmlNodePtr FindObject(const Stream *stream, const char *element, const char *name,
                      const char *appBlock) {
    for (const Object &o : stream->objects) {
        if (strcmp(reinterpret_cast<const char *>(o.node->name), element) != 0) continue;
        if ((name == nullptr || (o.named && o.name == name)) &&
            (appBlock == nullptr || appBlock[0] == '\0' || o.appBlock == appBlock))
            return o.node;
    }
    return nullptr;
}

}  // namespace zqxml
