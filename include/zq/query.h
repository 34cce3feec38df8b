/* zqapi public calls: qualification text parsed on the client into a qualifier tree. */
#ifndef ZQ_QUERY_H
#define ZQ_QUERY_H

#include <zq/control.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Parses qualString (for example 'Status' = "New" AND 'Priority' < 3) against the fields of form
 * schema as labelled in the view tagged displayTag (NULL or empty: the form's default view) into
 * qualifier, which the caller releases with FreeZQQualifierStruct(qualifier, FALSE). Precedence:
 * NOT over AND over OR; * / % over + -; all left-associative. A syntax error is reported with
 * its position in characters ("position N   (...^...)") as the appended text. */
ZQ_EXPORT int ZQLoadZQQualifierStruct(ZQControlStruct *control, const char *schema,
                                      const char *displayTag, const char *qualString,
                                      ZQQualifierStruct *qualifier, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
