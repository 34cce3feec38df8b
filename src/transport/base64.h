/* Base64 of RFC 4648 (standard alphabet, "=" padding): the encoder of the password, char-data and
 * hash texts, and a lenient decoder that skips every byte outside the alphabet. */
#ifndef ZQ_TRANSPORT_BASE64_H
#define ZQ_TRANSPORT_BASE64_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Bytes per line of EncodeBase64 (76 characters). */
#define ZQ_BASE64_LINE_BYTES 57

/* The room EncodeBase64Line needs for lineLen bytes and an eol of eolLen characters. */
size_t ZqBase64LineSize(size_t lineLen, size_t eolLen);
/* Encodes lineLen bytes into encodedBuffer, appends eol when given, terminates; returns 0. */
int EncodeBase64Line(const unsigned char *buffer, unsigned int lineLen, const char *eol,
                     char *encodedBuffer);
/* A new text in lines of 76 characters, each ended by a line feed; "" for no data. 0 or 300. */
int EncodeBase64(const unsigned char *dataBuffer, unsigned int dataBufferLen, char **encodedString);
/* A new zero-filled buffer of the decoded bytes (room for three quarters of the text plus one)
 * and their count. 0, or 300 (then *dataBuffer is NULL). */
int DecodeBase64(const char *encodedString, unsigned char **dataBuffer,
                 unsigned int *dataBufferLen);

ZQ_EXTERN_C_END

#endif
