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

ZQ_EXPORT int ZQXMLCreateEntry(ZQControlStruct *control, char *inputMapping, char *inputDoc,
                               char *outputMapping, char *optionsDoc, char **outputDoc,
                               ZQStatusList *status);
ZQ_EXPORT int ZQXMLSetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                            char *inputMapping, char *inputDoc, char *outputMapping,
                            char *optionsDoc, char **outputDoc, ZQStatusList *status);
ZQ_EXPORT int ZQXMLGetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                            char *outputMapping, char *optionsDoc, char **outputDoc,
                            ZQStatusList *status);
ZQ_EXPORT int ZQXMLServiceEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                                char *inputMapping, char *inputDoc, char *outputMapping,
                                char *optionsDoc, char **outputDoc, ZQStatusList *status);
ZQ_EXPORT int ZQXMLDeleteEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                               char *inputMapping, char *inputDoc, char *optionDoc,
                               ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
