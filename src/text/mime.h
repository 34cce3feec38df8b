/* Mail and MIME text: the MIME charset names of the code sets, the code set and transfer
 * encoding a mail travels in, quoted-printable text, encoded-word subject lines and a line reader
 * for quoted-printable files. A text toolkit for callers; nothing else in the library uses it. */
#ifndef ZQ_TEXT_MIME_H
#define ZQ_TEXT_MIME_H

#include <stdio.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

#define ZQ_MIME_QUOTED_PRINTABLE 3
#define ZQ_MIME_BASE64 4

/* Room, terminator included, that the unsized outputs below need for a source of n bytes. */
#define ZQ_QUOTED_PRINTABLE_SIZE(n) (4 * (size_t)(n) + 4)
#define ZQ_MAIL_SUBJECT_SIZE(n) (40 * (size_t)(n) + 64)

int mbGetMIMECodeSet(const char *lang_desp);
const char *mbGetMIMECharset(int codeSet);
int mbGetCodeSetForMail(int codeSet);
int mbGetCodeSetForData(int serverCodeSet, int clientCodeSet);
const char *getTransferEncodingFromCodeSet(int codeSet);
int sameLanguage(int nativeCodeSet, int serverCodeSet);
/* destination: ZQ_QUOTED_PRINTABLE_SIZE(strlen(source)) bytes. */
char *convertToQuotedPrintable(char *destination, const char *source);
/* destination: strlen(source) + 1 bytes. */
char *convertFromQuotedPrintable(char *destination, const char *source);
/* destination: ZQ_MAIL_SUBJECT_SIZE(strlen(source)) bytes; returns the end of what it wrote. */
char *convertSubjectToBase64(char *destination, const char *source, const char *mimeCharset);
/* destination: ZQ_MAIL_SUBJECT_SIZE(strlen(source)) bytes. */
char *convertSubjectForMail(char *destination, const char *source, int mailCodeSet,
                            int nativeCodeSet);
char *getLine(char *destination, int limit, FILE *filePtr, int fileCode, int mimeEncoding,
              int wantedCodeSet);

ZQ_EXTERN_C_END

#endif
