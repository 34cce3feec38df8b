// What the XML entry calls do to the server's output document.
#ifndef ZQ_API_XML_ENTRY_CALLS_H
#define ZQ_API_XML_ENTRY_CALLS_H

namespace zqapi {

// The document with the encoding of its XML declaration naming the client's code set (doc is
// released and a new text returned); a document without a declaration that names an encoding,
// or one that cannot be rewritten, comes back as it is.
char *WithClientEncoding(char *doc, int clientCodeSet);

}  // namespace zqapi

#endif
