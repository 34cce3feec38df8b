// The serialized entry list: the text form in which the server answers a list query with field
// values (decompressed from the gathered compressed buffer), and its decoder. Relies on the
// session's code sets, the currency text reader and Base64.
#ifndef ZQ_API_ENTRY_LIST_TEXT_H
#define ZQ_API_ENTRY_LIST_TEXT_H

#include <zq/zq.h>

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

/* Decodes length bytes of serialized text (written into: values are cut in place) into
 * entryList and the number of matches into *numRecords. Every count and length the text gives is
 * checked against what is left of it before anything is allocated or read; a text that ends early
 * or does not hold together gives 233. 0, or the error number after releasing what was built.
 * The session (may be NULL) gives the code sets. */
int BuildEntryListFromSerializedData(ZQSessionControlBlock *session, char *text,
                                     unsigned int length, ZQEntryListFieldValueList *entryList,
                                     unsigned int *numRecords);
/* One id per part between vertical bars, each cut to 15 bytes. 0 or 154. */
int BuildEntryIdFromSerializedData(const char *text, ZQEntryIdList *entryId);
/* length bytes of server text as a new string in the client's code set. 0 or 154. */
int TransferSerializedCharData(ZQSessionControlBlock *session, const char *text,
                               unsigned int length, char **target);
/* One XDR double from the buffer: 0, or 9009 when it holds none. */
int XdrDecodeDouble(const unsigned char *buffer, unsigned int length, double *value);

ZQ_EXTERN_C_END

#endif
