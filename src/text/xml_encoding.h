/* The encoding attribute of an XML document's declaration: rewritten to name a code set when a
 * document passes from the server to the caller, and read when a caller's document goes to the
 * server. */
#ifndef ZQ_TEXT_XML_ENCODING_H
#define ZQ_TEXT_XML_ENCODING_H

#include <stddef.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The size of the buffer GetEncodingFromXMLDoc fills: a value of at most 325 bytes and a zero. */
#define ZQ_XML_ENCODING_SIZE 326

/* *outBuffer: a new document (free() it; the caller then frees the one it passed) whose
 * declaration names the charset of codeSet (its Windows name where there is one and that code
 * page reads the document's bytes the same), or NULL when nothing was rewritten: no declaration
 * with an encoding (its value in either kind of quotes) within the first 79 bytes, a code set
 * without a charset name, or no memory. Blanks after the declaration are dropped. */
void SetEncodingForXMLDoc(const char *inBuffer, int codeSet, char **outBuffer);
/* *outBuffer: the len bytes at bytes as a new NUL-terminated document (free() it) whose
 * declaration names the charset of codeSet where SetEncodingForXMLDoc rewrites it, NULL for no
 * bytes. FALSE, with *outBuffer NULL, when memory runs out. */
ZQBoolean ZqXmlDocumentForClient(const char *bytes, size_t len, int codeSet, char **outBuffer);
/* outBuffer (ZQ_XML_ENCODING_SIZE bytes): the value of the declaration's encoding attribute, or
 * the empty text. */
void GetEncodingFromXMLDoc(const char *inBuffer, char *outBuffer);
/* The text after a leading UTF-8 byte-order mark / after leading white space; NULL for NULL. */
const char *eatBOM(const char *buffer);
const char *eatWS(const char *buffer);

ZQ_EXTERN_C_END

#endif
