/* zqapi public calls: the release routines of the caller-facing records. Each takes the record
 * and freeStruct: TRUE also frees the record itself, FALSE frees only what the record owns. */
#ifndef ZQ_RELEASE_H
#define ZQ_RELEASE_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

ZQ_EXPORT void FreeZQStatusList(ZQStatusList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQStatusListList(ZQStatusListList *value, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQServerNameList(ZQServerNameList *value, ZQBoolean freeStruct);

ZQ_EXTERN_C_END

#endif
