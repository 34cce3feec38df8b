// The text conventions of exported and imported definitions: an XML document, or a definition
// text whose first line that is neither empty nor a comment names its code set ("char-set: "),
// and the calls of this family the library uses itself (a whole file imported, a server file's
// text for the file menus).
#ifndef ZQ_API_DEFINITION_TEXT_H
#define ZQ_API_DEFINITION_TEXT_H

#include <stdio.h>

#include <zq/zq.h>

extern "C" {

// TRUE when, after white space, the text begins with '<' and its first 99 characters from there
// hold "<?xml version".
ZQBoolean bufIsXML(const char *buf);
// *bufp (n bytes) behind the line "char-set: <name of codeset>\n"; the old text freed. 0, or 154
// with the old text kept.
int prefixCharsetTag(char **bufp, size_t n, int codeset);
// The line at the cursor *inBuf into outBuf (bufSize + 1 bytes): up to a NUL, line feed, carriage
// return or bufSize characters; the cursor steps over one character after it. outBuf, or NULL at
// the end of the text (the last line is still in outBuf).
char *GetNextLine(const char **inBuf, int bufSize, char *outBuf);

// Reads the whole open file and imports it (no modification-log label).
int ZQImportFromFile(ZQControlStruct *control, ZQStructItemList *structItems, FILE *fileIn,
                     unsigned int importOption, ZQStatusList *status);
// The text of a server file (allocated, NUL-terminated; NULL when it is empty). Not recorded.
int XZQExportFile(ZQControlStruct *control, char *filename, char **exportBuf, ZQStatusList *status);

}  // extern "C"

#endif
