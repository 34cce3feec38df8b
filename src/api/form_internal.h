// The form and field call the library makes for itself and does not export.
#ifndef ZQ_API_FORM_INTERNAL_H
#define ZQ_API_FORM_INTERNAL_H

#include <zq/zq.h>

ZQ_EXTERN_C_BEGIN

/* The names of the fields of table (its property list sent along) into fieldList (105 when
 * NULL); nothing is recorded. */
int ZQGetListFieldName(ZQControlStruct *control, char *table, ZQPropList *objPropList,
                       ZQNameList *fieldList, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
