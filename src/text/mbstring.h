/* Multibyte search, comparison, case and tokenizing functions: the counterparts of strchr,
 * strstr, strpbrk, strspn, strcspn and strtok that never take a byte inside a multibyte
 * character for a character of its own. */
#ifndef ZQ_TEXT_MBSTRING_H
#define ZQ_TEXT_MBSTRING_H

#include <stddef.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

char *mbstrstr(const char *s1, const char *s2);
char *mbstrpbrk(const char *s, const char *set);
size_t mbstrcspn(const char *s, const char *set);
size_t mbstrspn(const char *s, const char *set);
char *mbstrtoken(char **sp, const char *sep);

ZQ_EXTERN_C_END

#endif
