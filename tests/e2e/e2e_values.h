// Field values the end-to-end tests send, built in one line each.
#ifndef ZQ_TESTS_E2E_E2E_VALUES_H
#define ZQ_TESTS_E2E_E2E_VALUES_H

#include <zq/zq.h>

namespace zqtest {

inline ZQFieldValueStruct Char(ZQInternalId id, const char *text) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_CHAR;
    f.value.u.charVal = const_cast<char *>(text);
    return f;
}

inline ZQFieldValueStruct Int(ZQInternalId id, int value) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_INTEGER;
    f.value.u.intVal = value;
    return f;
}

}  // namespace zqtest

#endif
