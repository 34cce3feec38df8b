/* The one way the library lets go of a secret it allocated (a password, a key, a plain text
 * that held either): the bytes are overwritten in a way the compiler keeps, then freed. */
#ifndef ZQ_BASE_SECRET_H
#define ZQ_BASE_SECRET_H

#include <stddef.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Wipes the first size bytes of p and frees it; NULL does nothing. */
void ZqFreeSecret(void *p, size_t size);
/* The same for a zero-terminated text: its bytes up to the terminator. */
void ZqFreeSecretText(char *text);

ZQ_EXTERN_C_END

#endif
