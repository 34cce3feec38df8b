// The companion's documents: reading an input document into a tree, the parsed stream and its
// objects, appending to an output document, and status messages.
#ifndef ZQ_XMLUTIL_DOCUMENT_H
#define ZQ_XMLUTIL_DOCUMENT_H

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "walk.h"

namespace zqxml {

// The root element of every document and its version attribute.
constexpr const char *kRoot = "zqDocument";

// One kind of object: its element name and its ZQ_XML_OBJECT_... type (0 for entry calls).
struct ObjectKind {
    const char *element;
    unsigned int type;
};
// The kind of an element name, or NULL.
const ObjectKind *KindOfElement(const char *name);

// An element child of the root: its kind (NULL: none of ours) and its name and application
// block attributes ("" when absent), read once.
struct Object {
    xmlNodePtr node;
    const ObjectKind *kind;
    bool named;  // the name attribute is there: an absent name is not an empty one
    std::string name, appBlock;
};
// The element children of the root of a document, in document order.
std::vector<Object> RootObjects(xmlDocPtr doc);

// A parsed document: the tree and the objects kept from it, in document order.
struct Stream {
    xmlDocPtr doc = nullptr;
    std::vector<Object> objects;
    unsigned int version = 0;
};

// Adds a message with its catalogue text (and the detail as appended text); returns the worst type.
int AddMessage(ZQStatusList *status, unsigned int type, int number, const std::string &detail);

// Reads the document; NULL with a message in status when it cannot be read or is not ours.
xmlDocPtr ReadDocument(const ZQXMLInputDoc *input, ZQStatusList *status);
// The version of a document of ours (root attribute), 0 when absent.
unsigned int DocumentVersion(xmlDocPtr doc);

// Appends text to the output document; false with a message in status.
bool Append(ZQXMLOutputDoc *output, const std::string &text, ZQStatusList *status);
std::string Header();
std::string Footer();
// The text of one object element, indented as a child of the root, appended to text; false
// when libxml2 ran out of memory on the way (text is then incomplete).
bool ObjectText(xmlNodePtr node, std::string *text);

// The object of a stream with that element, name and application block (empty: any).
xmlNodePtr FindObject(const Stream *stream, const char *element, const char *name,
                      const char *appBlock);

}  // namespace zqxml

#endif
