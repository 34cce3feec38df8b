// Field values the end-to-end tests send, built in one line each, and the smallest multi-form
// query.
#ifndef ZQ_TESTS_E2E_E2E_VALUES_H
#define ZQ_TESTS_E2E_E2E_VALUES_H

#include <string.h>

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

// A multi-form query of one form under the alias "h", selecting one of its fields.
struct OneFormQuery {
    OneFormQuery(const char *form, ZQInternalId fieldId) {
        source.type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
        strcpy(source.u.schemaName, form);
        strcpy(source.queryFromAlias, "h");
        strcpy(field.queryFromAlias, "h");
        field.fieldId = fieldId;
    }
    OneFormQuery(const OneFormQuery &) = delete;
    OneFormQuery &operator=(const OneFormQuery &) = delete;
    ZQMultiSchemaFuncQueryFromStruct source = {};
    ZQMultiSchemaFuncQueryFromList from = {1, &source};
    ZQMultiSchemaFieldFuncStruct field = {};
    ZQMultiSchemaFieldFuncList fields = {1, &field};
};

}  // namespace zqtest

#endif
