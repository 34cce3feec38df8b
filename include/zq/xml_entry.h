/* zqapi public calls: entries created, changed, read, serviced and deleted through XML documents
 * and mappings that the server interprets. outputDoc (out, may be NULL): the server's document
 * with its encoding declaration naming the client's code set; free() it. The changing calls are
 * queued in an open bulk-entry transaction (their document then comes with its results). */
#ifndef ZQ_XML_ENTRY_H
#define ZQ_XML_ENTRY_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Creates the entry that inputDoc describes through inputMapping (NULL texts go as empty ones);
 * outputDoc receives what outputMapping asks of the new entry. inputDoc is converted to the
 * server's code set and enciphered; ZQ_WARN_XML_SENT_CLEAR when enciphering failed and it went as
 * it is. Queued in an open bulk-entry transaction. */
ZQ_EXPORT int ZQXMLCreateEntry(ZQControlStruct *control, char *inputMapping, char *inputDoc,
                               char *outputMapping, char *optionsDoc, char **outputDoc,
                               ZQStatusList *status);
/* Changes the entries that queryDoc (read through queryMapping) selects with the values of
 * inputDoc (through inputMapping, converted and enciphered as for ZQXMLCreateEntry, with the same
 * warning); outputDoc as outputMapping asks. Queued in an open bulk-entry transaction. */
ZQ_EXPORT int ZQXMLSetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                            char *inputMapping, char *inputDoc, char *outputMapping,
                            char *optionsDoc, char **outputDoc, ZQStatusList *status);
/* The entries that queryDoc (through queryMapping) selects, as the document outputMapping
 * describes, into outputDoc. Runs with the long time-out; never queued. */
ZQ_EXPORT int ZQXMLGetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                            char *outputMapping, char *optionsDoc, char **outputDoc,
                            ZQStatusList *status);
/* Runs the server's service workflow on the entry queryDoc selects with the values of inputDoc
 * (enciphered, not converted; ZQ_WARN_XML_SENT_CLEAR as above) without storing anything;
 * outputDoc as outputMapping asks. Never queued. */
ZQ_EXPORT int ZQXMLServiceEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                                char *inputMapping, char *inputDoc, char *outputMapping,
                                char *optionsDoc, char **outputDoc, ZQStatusList *status);
/* Deletes the entries that queryDoc (through queryMapping) selects; inputDoc and inputMapping go
 * to the server as given, and no document comes back. Queued in an open bulk-entry transaction. */
ZQ_EXPORT int ZQXMLDeleteEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                               char *inputMapping, char *inputDoc, char *optionDoc,
                               ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
