/* Multibyte search, comparison, case and tokenizing functions: the counterparts of strchr,
 * strstr, strpbrk, strspn, strcspn, strtok, strcasecmp and strcoll that never take a byte inside
 * a multibyte character for a character of its own. */
#ifndef ZQ_TEXT_MBSTRING_H
#define ZQ_TEXT_MBSTRING_H

#include <stddef.h>
#include <zq/types.h>

#include "text/mbutil.h"

ZQ_EXTERN_C_BEGIN

/* Character types of mbvalidatestringtype. */
#define MB_CHARTYPE_PRINTABLE 104
#define MB_CHARTYPE_NOT_LOWER 105
#define MB_CHARTYPE_NOT_UPPER 106

char *mbxstrchrSelf(const Mbutilx *mbx, const char *s, int c);
char *mbstrchr(const char *s, int c);
char *mbstrchrEncr(const char *s, int c);
char *mbstrrchr(const char *s, int c);
char *mbstrrstr(const char *s1, const char *s2);

char *mbstrstr(const char *s1, const char *s2);
char *mbstrpbrk(const char *s, const char *set);
size_t mbstrcspn(const char *s, const char *set);
size_t mbstrspn(const char *s, const char *set);
char *mbstrtoken(char **sp, const char *sep);
/* mbstrtok keeps its position per thread; mbstrtok_r in the caller's variable. */
char *mbstrtok(char *s, const char *t);
char *mbstrtok_r(char *s, const char *t, char **last);

int mbstricmp(const char *s1, const char *s2);
int mbstrnicmp(const char *s1, const char *s2, size_t n);
int mbcharcmp(const char *s1, const char *s2, size_t n);
int ustrnicmp(const char *s1, const char *s2, size_t nb);
int mbtoupper(char *c);
int mbtolower(char *c);
size_t mbstrtoupper(char *s);
size_t mbstrtolower(char *s);
size_t ustrcase(char *s, int mode);
ZQBoolean mbvalidatestring(const char *str, ZQULong32 *pBadCharIdx, int code);
ZQBoolean mbvalidatestringtype(const char *str, ZQULong32 *pBadCharIdx, int charType);
int mbstrcoll(const char *s1, const char *s2);
int SingleThreadMbstrcoll(const char *s1, const char *s2);

ZQ_EXTERN_C_END

#endif
