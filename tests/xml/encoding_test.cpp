// The encoding attribute of XML documents, rewritten and read; each rewritten document is handed
// to libxml2, which must decode its text by the charset the declaration now names.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "text/codeset.h"
#include "text/xml_encoding.h"

namespace {

// The document as libxml2 reads it: the declared encoding and the root's text in UTF-8.
struct Parsed {
    bool ok = false;
    std::string encoding, text;
};

Parsed ParseWithLibxml(const std::string &doc) {
    Parsed p;
    xmlDocPtr d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "t.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (d == nullptr) return p;
    p.ok = true;
    if (d->encoding != nullptr) p.encoding = reinterpret_cast<const char *>(d->encoding);
    xmlChar *c = xmlNodeGetContent(xmlDocGetRootElement(d));
    p.text = reinterpret_cast<const char *>(c);
    xmlFree(c);
    xmlFreeDoc(d);
    return p;
}

std::string Rewrite(const std::string &doc, int codeSet) {
    char *out = nullptr;
    SetEncodingForXMLDoc(doc.c_str(), codeSet, &out);
    std::string s = out != nullptr ? out : "(unchanged)";
    free(out);
    return s;
}

// The text "caf\u00e9 \u0161" in the charset of each code set, the document declaring another
// charset first: the rewrite makes libxml2 read the bytes right.
TEST(XmlEncoding, RewrittenDocumentsDecodeInTheirCodeSet) {
    struct Case {
        int codeSet;
        const char *body;      // the root's text in that code set
        const char *declared;  // the charset the rewrite must name
        const char *utf8;      // the text libxml2 must give
    };
    const Case cases[] = {
        {1, "caf\xe9", "windows-1252", "caf\xc3\xa9"},
        {14, "\xe8", "windows-1250", "\xc4\x8d"},    // a byte both read as c with caron
        {14, "\xb9", "iso-8859-2", "\xc5\xa1"},      // windows-1250 would read it as a-ogonek
        {17, "\xbf", "iso-8859-5", "\xd0\x9f"},      // windows-1251 has another layout
        {2, "\xa4", "iso-8859-15", "\xe2\x82\xac"},  // the euro sign lies elsewhere in 1252
        {65, "caf\xc3\xa9", "utf-8", "caf\xc3\xa9"},
        {5, "\x83\x41", "shift_jis", "\xe3\x82\xa2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declared);
        std::string doc =
            std::string("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>   <r>") + c.body + "</r>";
        std::string out = Rewrite(doc, c.codeSet);
        EXPECT_EQ(out, std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?><r>" +
                           c.body + "</r>");
        Parsed p = ParseWithLibxml(out);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.text, c.utf8);
        char name[ZQ_XML_ENCODING_SIZE];
        GetEncodingFromXMLDoc(out.c_str(), name);
        EXPECT_STREQ(name, c.declared);
        EXPECT_EQ(strcasecmp(p.encoding.c_str(), name), 0);
    }
}

TEST(XmlEncoding, RewriteLeavesOtherDocumentsAlone) {
    const char *unchanged[] = {
        "<?xml version=\"1.0\"?><r/>",  // no encoding attribute
        "<?xml version=\"1.0\" encodingX=\"UTF-8\"?><r/>",
        "<?xml version=\"1.0\"?><r encoding=\"UTF-8\"/>",  // the root's attribute
        "<?xml version=\"1.0\" encoding=\"broken?><r/>",   // no closing quote
        "<?xml version=\"1.0\" encoding='broken\"?><r/>",  // no closing quote of its kind
        "",
        "<?xml version=\"1.0\" myencoding=\"x\"?><r/>",  // another attribute's name
        "<r>no declaration</r>",
        // the declaration ends after byte 79
        "<?xml version=\"1.0\"                                                encoding=\"x\"?><r/>",
    };
    for (const char *doc : unchanged) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(Rewrite(doc, 1), "(unchanged)");
    }
    // A code set without a charset name leaves the document as it is.
    EXPECT_EQ(Rewrite("<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", 9999), "(unchanged)");
    char *out = reinterpret_cast<char *>(1);
    SetEncodingForXMLDoc(nullptr, 1, &out);
    EXPECT_EQ(out, nullptr);
    // The declaration anywhere within the head; the rest of a long document is kept whole.
    std::string tail(100000, 'x');
    std::string doc = "  <?xml version=\"1.0\" encoding=\"x\"?> <r>" + tail + "</r>";
    EXPECT_EQ(Rewrite(doc, 65), "  <?xml version=\"1.0\" encoding=\"utf-8\"?><r>" + tail + "</r>");
}

TEST(XmlEncoding, RewriteTakesEitherQuotesAndBlanksAroundTheEqualsSign) {
    // A converted document must never keep naming its old code set: single-quoted values and
    // blanks around the equals sign are rewritten too (the blanks go with the old value), and the
    // attributes after the value are kept.
    struct Case {
        const char *doc, *want;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding='latin1'?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>"},
        {"<?xml version=\"1.0\" encoding='latin1' standalone=\"yes\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><r/>"},
        {"\xef\xbb\xbf  <?xml version='1.0' encoding = 'ISO-8859-2' ?><r/>",
         "\xef\xbb\xbf  <?xml version='1.0' encoding=\"utf-8\" ?><r/>"},
        {"<?xml version=\"1.0\" encoding=  \"x\" standalone=\"no\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><r/>"},
        {"<?xml version=\"1.0\" encoding=\"it's\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.doc);
        std::string out = Rewrite(c.doc, 65);
        EXPECT_EQ(out, c.want);
        // What the rewrite declares is what the reader finds.
        char name[ZQ_XML_ENCODING_SIZE];
        GetEncodingFromXMLDoc(out.c_str(), name);
        EXPECT_STREQ(name, "utf-8");
        // And what an XML parser finds (a declaration must open the document for it).
        if (out[0] == '<') {
            Parsed p = ParseWithLibxml(out);
            ASSERT_TRUE(p.ok);
            EXPECT_EQ(strcasecmp(p.encoding.c_str(), "utf-8"), 0);
        }
    }
}

TEST(XmlEncoding, ReadsTheEncodingAttribute) {
    struct Case {
        const char *doc;
        const char *want;
    };
    std::string longValue(325, 'a'), tooLong(326, 'a');
    std::string atLimit = "<?xml version='1.0' encoding='" + longValue + "'?>";
    std::string overLimit = "<?xml version='1.0' encoding='" + tooLong + "'?>";
    std::string late = "<?xml version=\"1.0\" encoding=\"UTF-8\"" + std::string(80, ' ') + "?>";
    const Case cases[] = {
        {"\xef\xbb\xbf \n\t<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", "ISO-8859-1"},
        {"<?XML version = '1.0'  encoding = 'Shift_JIS' ?>", "Shift_JIS"},
        {"<?xml version=\"1.0\" encodingx=\"no\" encoding=\"yes\"?>", "yes"},  // the whole name
        {"<?xml version=\"1.0\" encodin=\"no\"?>", ""},
        {"<?xml version=\"1.0\" myencoding=\"no\"?>", ""},
        {"\xEF\xBB\xBF  <?xml version='1.0' encoding = 'ISO-8859-2' ?><r/>", "ISO-8859-2"},
        // the value is read wherever the declaration ends
        {late.c_str(), "UTF-8"},
        {"", ""},
        {"<?xml version=\"1.0\"?><r encoding=\"no\"/>", ""},
        {"<?xml version=\"1.0\" encoding=\"open", ""},
        {"<?xml version=\"1.0\" encoding \"x\"?>", ""},
        {"<r/>", ""},
        {atLimit.c_str(), longValue.c_str()},
        {overLimit.c_str(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.doc);
        char out[ZQ_XML_ENCODING_SIZE] = "stale";
        GetEncodingFromXMLDoc(c.doc, out);
        EXPECT_STREQ(out, c.want);
    }
    char out[ZQ_XML_ENCODING_SIZE] = "stale";
    GetEncodingFromXMLDoc(nullptr, out);
    EXPECT_STREQ(out, "");
    GetEncodingFromXMLDoc("<?xml?>", nullptr);
    EXPECT_EQ(eatBOM(nullptr), nullptr);
    EXPECT_EQ(eatWS(nullptr), nullptr);
    EXPECT_STREQ(eatBOM("\xef\xbb\xbfx"), "x");
    EXPECT_STREQ(eatBOM("\xef\xbbx"), "\xef\xbbx");
}

}  // namespace
