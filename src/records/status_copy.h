/* Deep copy of status records and the one growth helper of the library's dynamic arrays. */
#ifndef ZQ_RECORDS_STATUS_COPY_H
#define ZQ_RECORDS_STATUS_COPY_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Reallocates *pp to itemSize * newLen bytes; refuses 0x10000000 items or more. */
ZQBoolean ResizeArray(void **pp, uint64_t itemSize, uint64_t newLen);
int CopyZQStatusStruct(ZQStatusStruct *des, const ZQStatusStruct *src);
int CopyZQStatusList(ZQStatusList *des, const ZQStatusList *src);

ZQ_EXTERN_C_END

#endif
