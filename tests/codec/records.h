// Builders of the records the codec tests write and read: every piece is malloc'd, so that the
// library's release routines free what a test made.
#ifndef ZQ_TESTS_CODEC_RECORDS_H
#define ZQ_TESTS_CODEC_RECORDS_H

#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/zq.h>

#include "codec/codec.h"

namespace codectest {

template <class T>
T *New() {
    return static_cast<T *>(calloc(1, sizeof(T)));
}

inline ZQValueStruct Int(int v) {
    ZQValueStruct x{};
    x.dataType = ZQ_DATA_TYPE_INTEGER;
    x.u.intVal = v;
    return x;
}

inline ZQValueStruct Text(const char *s, unsigned type = ZQ_DATA_TYPE_CHAR) {
    ZQValueStruct x{};
    x.dataType = type;
    x.u.charVal = strdup(s);
    return x;
}

inline ZQCurrencyStruct *Currency(const char *value, const char *code, ZQTimestamp date = 0) {
    auto *c = New<ZQCurrencyStruct>();
    c->value = strdup(value);
    strcpy(c->currencyCode, code);
    c->conversionDate = date;
    return c;
}

inline ZQFieldValueOrArithStruct FieldOperand(ZQInternalId id, unsigned tag = ZQ_FIELD) {
    ZQFieldValueOrArithStruct o{};
    o.tag = tag;
    o.u.fieldId = id;
    return o;
}

inline ZQFieldValueOrArithStruct ValueOperand(ZQValueStruct v) {
    ZQFieldValueOrArithStruct o{};
    o.tag = ZQ_VALUE;
    o.u.value = v;
    return o;
}

inline ZQQualifierStruct *RelOp(unsigned op, ZQFieldValueOrArithStruct l,
                                ZQFieldValueOrArithStruct r) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = ZQ_COND_OP_REL_OP;
    q->u.relOp = New<ZQRelOpStruct>();
    q->u.relOp->operation = op;
    q->u.relOp->operandLeft = l;
    q->u.relOp->operandRight = r;
    return q;
}

inline ZQQualifierStruct *AndOr(unsigned op, ZQQualifierStruct *l, ZQQualifierStruct *r) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = op;
    q->u.andor.operandLeft = l;
    q->u.andor.operandRight = r;
    return q;
}

inline ZQAssignStruct ValueAssign(ZQValueStruct v) {
    ZQAssignStruct a{};
    a.assignType = ZQ_ASSIGN_TYPE_VALUE;
    a.u.value = v;
    return a;
}

// "<rc>", the text of a writer's failure (appended, not prefixed: GCC 12 warns wrongly about a
// literal put before a string in an optimised build).
inline std::string Failure(int rc) {
    std::string text = "<";
    text += std::to_string(rc);
    return text + ">";
}

// Text of a record, or "<rc>" when the writer fails.
inline std::string Encode(ZQQualifierStruct *q) {
    char *text = nullptr;
    int rc = BuildQualifierStructText(q, &text);
    if (rc) return Failure(rc);
    std::string s = text ? text : "";
    free(text);
    return s;
}

inline std::string Encode(ZQAssignStruct *a) {
    char *text = nullptr;
    int rc = BuildZQAssignStructText(a, &text);
    if (rc) return Failure(rc);
    std::string s = text ? text : "";
    free(text);
    return s;
}

inline std::string EncodeValue(ZQValueStruct *v) {
    std::string buf(65536, '\0');
    int pos = 0;
    int rc = ZQValueStructToText(v, &pos, 65535, buf.data());
    if (rc) return Failure(rc);
    return buf.substr(0, pos);
}

}  // namespace codectest

#endif
