/* Character-count string functions: length, left and right parts, substring, match position and
 * padding, all counted in whole characters of the native code set rather than in bytes. */
#ifndef ZQ_TEXT_CHARCOUNT_H
#define ZQ_TEXT_CHARCOUNT_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

int mblengthc(const char *s);
int mbleftc(char *s, int len);
int mbrightc(char *s, int len);
int mbstrstrc(const char *in1, const char *in2);
int mbsubstrc(char *s, int start, int end);
/* *result receives a new string (the caller frees it); FALSE with *result NULL on lack of memory.
 */
ZQBoolean mb_padc(char **result, const char *str, int resLen, const char *fill, ZQBoolean padRight);
ZQBoolean mblpadc(char **result, const char *str, int resLen, const char *fill);
ZQBoolean mbrpadc(char **result, const char *str, int resLen, const char *fill);

ZQ_EXTERN_C_END

#endif
