/* Multibyte file reading and writing: lines and blocks of text files whose code set differs
 * from the native one, converted on the way in and out, with blocks that never end inside a
 * character. */
#ifndef ZQ_TEXT_MBFILE_H
#define ZQ_TEXT_MBFILE_H

#include <stdio.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

char *mbfgets(char *s, int n, FILE *fp, int fileCode);
int mbfputs(const char *s, FILE *fp, int fileCode);
/* buffer has room for size + 1 bytes. */
int mbfreadstringtype(char *buffer, int size, FILE *fp, int codeset);
int mbfreadstring(char *buffer, int size, FILE *fp);
ZQBoolean mbconvertfile2native_ex(const char *inputPath, const char *outputPath, ZQBoolean bAppend,
                                  int filecode);
/* converted has room for three times the length of native plus one byte. */
ZQBoolean mbconvertnativestring(char *converted, const char *native, int codeSet);

/* The text converted into a new string sized for the worst case (the caller frees it); NULL
 * when memory is lacking or the conversion cannot be done. */
char *mbConvertToNewString(const char *src, int fromCodeSet, int toCodeSet);

ZQ_EXTERN_C_END

#endif
