/* The legacy password scrambler of servers below protocol version 12: a seeded, table-driven
 * substitution and transposition of the password filled up to 30 characters, in place. The seed
 * (the operation time) travels beside it, so the form is as good as clear text; it is kept only
 * for those servers. */
#ifndef ZQ_TRANSPORT_SCRAMBLER_H
#define ZQ_TRANSPORT_SCRAMBLER_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The buffer holds at most 30 characters and the NUL; the result is 30 characters and the NUL
 * (31 bytes) unless the password is empty. */
void EncryptPassword(uint32_t seed, char *password);
/* Reverses EncryptPassword for the same seed; a text that is not 30 characters stays unchanged. */
void DecryptPassword(uint32_t seed, char *password);
int32_t GeneratePasswordSeed(const char *input);
uint32_t GetNTPasswordSeed(const char *name);

ZQ_EXTERN_C_END

#endif
