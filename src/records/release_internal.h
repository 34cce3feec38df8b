/* The release routines that the library keeps to itself: records it builds and frees inside a
 * call, and the parts of records whose release callers reach through the exported routines. */
#ifndef ZQ_RECORDS_RELEASE_INTERNAL_H
#define ZQ_RECORDS_RELEASE_INTERNAL_H

#include <zq/release.h>

ZQ_EXTERN_C_BEGIN

void FreeZQFuncCurrencyList(ZQFuncCurrencyList *value, ZQBoolean freeStruct);
void FreeZQFuncCurrencyStruct(ZQFuncCurrencyStruct *value, ZQBoolean freeStruct);
void FreeZQStatisticsList(ZQStatisticsList *value, ZQBoolean freeStruct);
void FreeZQAssignFilterApiStruct(ZQAssignFilterApiStruct *value, ZQBoolean freeStruct);
void FreeZQMacroParmStruct(ZQMacroParmStruct *value, ZQBoolean freeStruct);
void FreeZQCurrencyLimitsStruct(ZQCurrencyLimitsStruct *value, ZQBoolean freeStruct);
void FreeZQComplexEntryGetOutList(ZQComplexEntryGetOutList *value, ZQBoolean freeStruct);
void FreeZQLocalizedRequestList(ZQLocalizedRequestList *value, ZQBoolean freeStruct);
void FreeZQComplexEntryCreate(ZQComplexEntryCreate *value, ZQBoolean freeStruct);
void FreeZQComplexEntrySet(ZQComplexEntrySet *value, ZQBoolean freeStruct);
void FreeZQComplexEntryGetIn(ZQComplexEntryGetIn *value, ZQBoolean freeStruct);
void FreeZQComplexEntryGetOut(ZQComplexEntryGetOut *value, ZQBoolean freeStruct);
/* The subquery of a plain operand, with its qualifier. */
void FreeZQQueryValueStruct(ZQQueryValueStruct *value, ZQBoolean freeStruct);
/* A nested query of a multi-form query-from item, with its lists and qualifiers. */
void FreeZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *value,
                                        ZQBoolean freeStruct);
void FreeZQMultiSchemaNestedFuncQueryStruct(ZQMultiSchemaNestedFuncQueryStruct *value,
                                            ZQBoolean freeStruct);

ZQ_EXTERN_C_END

#endif
