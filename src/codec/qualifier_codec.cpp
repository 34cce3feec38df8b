// The serialised text of qualifiers: a tree of operation codes whose leaves are relational
// operations between operands (fields, values, arithmetic, status history, value sets, currency
// fields, local variables and embedded queries), with its writers and readers.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <zq/messages.h>
#include <zq/release.h>

#include "codec/qualifier_io.h"
#include "codec/value_io.h"

namespace zqcodec {

namespace {

int WriteOperand(Sink &s, const ZQFieldValueOrArithStruct *fva);
int ReadOperand(Cursor &c, ZQFieldValueOrArithStruct *fva);

bool IsFieldTag(unsigned tag) {
    return tag == ZQ_FIELD || tag == ZQ_FIELD_TRAN || tag == ZQ_FIELD_DB || tag == 99 ||
           (tag >= 13 && tag <= 26);
}

bool IsCurrencyTag(unsigned tag) {
    return tag == ZQ_CURRENCY_FLD || tag == ZQ_CURRENCY_FLD_TRAN || tag == ZQ_CURRENCY_FLD_DB ||
           tag == ZQ_CURRENCY_FLD_CURRENT;
}

// The code set's whole characters of the at most three code bytes of a currency code.
int WriteCurrencyCode(Sink &s, const char *code) {
    return s.Token(std::string_view(code, strnlen(code, 3)));
}

int WriteQuery(Sink &s, const ZQQueryValueStruct *q) {
    int rc = s.CountedExport(q->schema);
    if (rc == 0) rc = s.CountedExport(q->server);
    if (rc == 0) rc = s.Unsigned(q->valueField);
    if (rc == 0) rc = s.Unsigned(q->multiMatchCode);
    if (rc == 0) rc = WriteEmbeddedQualifier(s, q->qualifier);
    return rc;
}

int WriteArith(Sink &s, const ZQArithOpStruct *a) {
    int rc = s.Unsigned(a->operation);
    if (rc == 0 && a->operation != ZQ_ARITH_OP_NEGATE) rc = WriteOperand(s, &a->operandLeft);
    if (rc == 0) rc = WriteOperand(s, &a->operandRight);
    return rc;
}

int WriteRelOp(Sink &s, const ZQRelOpStruct *r) {
    int rc = s.Unsigned(r->operation);
    if (rc == 0) rc = WriteOperand(s, &r->operandLeft);
    if (rc == 0) rc = WriteOperand(s, &r->operandRight);
    return rc;
}

int WriteOperand(Sink &s, const ZQFieldValueOrArithStruct *fva) {
    if (!RoomForLevel()) return ZQ_ERROR_NESTED_TOO_DEEP;
    const unsigned tag = fva->tag;
    int rc = s.Unsigned(tag);
    if (rc) return rc;
    if (IsFieldTag(tag)) return s.Unsigned(fva->u.fieldId);
    if (IsCurrencyTag(tag)) {
        const ZQCurrencyPartStruct *cp = fva->u.currencyField;
        if (cp == nullptr) return ZQ_ERROR_BAD_OPERAND_TAG;
        rc = s.Unsigned(cp->fieldId);
        if (rc == 0) rc = s.Unsigned(cp->partTag);
        if (rc == 0 && cp->partTag == 4) rc = WriteCurrencyCode(s, cp->currencyCode);
        return rc;
    }
    switch (tag) {
        case ZQ_VALUE:
            return WriteValue(s, &fva->u.value, true);
        case ZQ_ARITHMETIC:
            return fva->u.arithOp ? WriteArith(s, fva->u.arithOp) : ZQ_ERROR_BAD_OPERAND_TAG;
        case ZQ_STAT_HISTORY:
            rc = s.Unsigned(fva->u.statHistory.enumVal);
            return rc ? rc : s.Unsigned(fva->u.statHistory.userOrTime);
        case ZQ_VALUE_SET: {
            const ZQValueList &set = fva->u.valueSet;
            unsigned count = set.valueList ? set.numItems : 0;
            rc = s.Unsigned(count);
            for (unsigned i = 0; rc == 0 && i < count; ++i)
                rc = WriteValue(s, &set.valueList[i], true);
            return rc;
        }
        case ZQ_LOCAL_VARIABLE:
            return s.Unsigned(fva->u.variable);
        case ZQ_QUERY:
            return fva->u.queryValue ? WriteQuery(s, fva->u.queryValue) : ZQ_ERROR_BAD_OPERAND_TAG;
        default:
            return ZQ_ERROR_BAD_OPERAND_TAG;
    }
}

int WriteQualifier(Sink &s, const ZQQualifierStruct *q) {
    if (!RoomForLevel()) return ZQ_ERROR_NESTED_TOO_DEEP;
    if (q == nullptr || q->operation < ZQ_COND_OP_AND || q->operation > ZQ_COND_OP_FROM_FIELD)
        return ZQ_ERROR_BAD_COND_OP;
    int rc = s.Unsigned(q->operation);
    if (rc) return rc;
    switch (q->operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            rc = WriteQualifier(s, q->u.andor.operandLeft);
            return rc ? rc : WriteQualifier(s, q->u.andor.operandRight);
        case ZQ_COND_OP_NOT:
            return WriteQualifier(s, q->u.notQual);
        case ZQ_COND_OP_REL_OP:
            return q->u.relOp ? WriteRelOp(s, q->u.relOp) : ZQ_ERROR_BAD_COND_OP;
        default:
            return s.Unsigned(q->u.fieldId);
    }
}

// ---- Readers ----

int ReadArith(Cursor &c, ZQArithOpStruct *a) {
    const char *start = c.at();
    if (!c.Unsigned(&a->operation))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing arith op -- %s)", start);
    if (a->operation < 1 || a->operation > ZQ_ARITH_OP_NEGATE) return c.Fail(ZQ_ERROR_BAD_ARITH_OP);
    int rc = 0;
    if (a->operation != ZQ_ARITH_OP_NEGATE) rc = ReadOperand(c, &a->operandLeft);
    return rc ? rc : ReadOperand(c, &a->operandRight);
}

int ReadRelOp(Cursor &c, ZQRelOpStruct *r) {
    const char *start = c.at();
    if (!c.Unsigned(&r->operation))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing rel op -- %s)", start);
    if (r->operation < 1 || r->operation > 9) return c.Fail(ZQ_ERROR_BAD_REL_OP);
    int rc = ReadOperand(c, &r->operandLeft);
    return rc ? rc : ReadOperand(c, &r->operandRight);
}

int ReadQuery(Cursor &c, ZQFieldValueOrArithStruct *fva) {
    constexpr const char *kBad = "(bad embedded query -- %s)";
    auto *q = Allocate<ZQQueryValueStruct>();
    ZQQualifierStruct *qual = q ? Allocate<ZQQualifierStruct>() : nullptr;
    if (qual == nullptr) {
        free(q);
        return ZQ_ERROR_COPY_NO_MEMORY;
    }
    q->qualifier = qual;
    fva->u.queryValue = q;
    const char *start = c.at(), *text, *lengthEnd;
    size_t n;
    // A form is named; the server may be empty (the server of the call).
    if (c.CountedText(true, ZQ_MAX_NAME_SIZE, &text, &n, &lengthEnd) != Cursor::Counted::kOk ||
        n == 0)
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBad, start);
    memcpy(q->schema, text, n);
    q->schema[n] = '\0';
    start = c.at();
    if (c.CountedText(true, ZQ_MAX_SERVER_SIZE, &text, &n, &lengthEnd) != Cursor::Counted::kOk)
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBad, start);
    memcpy(q->server, text, n);
    q->server[n] = '\0';
    start = c.at();
    if (!c.Unsigned(&q->valueField) || !c.Unsigned(&q->multiMatchCode))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBad, start);
    return ReadQualifier(c, qual);
}

int ReadOperand(Cursor &c, ZQFieldValueOrArithStruct *fva) {
    if (!RoomForLevel()) return c.TooDeep();
    const char *start = c.at();
    uint32_t tag = 0;
    if (!c.Unsigned(&tag))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(field/value/arith format -- %s)", start, 220);
    if (!IsFieldTag(tag) && !IsCurrencyTag(tag) && !(tag >= ZQ_VALUE && tag <= ZQ_VALUE_SET) &&
        tag != ZQ_LOCAL_VARIABLE && tag != ZQ_QUERY)
        return c.Fail(ZQ_ERROR_BAD_OPERAND_TAG);
    fva->tag = tag;
    start = c.at();
    if (IsFieldTag(tag)) {
        if (!c.Unsigned(&fva->u.fieldId))
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing fva field id -- %s)", start);
        return 0;
    }
    if (IsCurrencyTag(tag)) {
        auto *cp = Allocate<ZQCurrencyPartStruct>();
        if (cp == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
        fva->u.currencyField = cp;
        if (!c.Unsigned(&cp->fieldId))
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing fva field id -- %s)", start);
        start = c.at();
        if (!c.Unsigned(&cp->partTag))
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing fva currency part tag -- %s)", start);
        if (cp->partTag == 4) {
            start = c.at();
            const char *end = c.TokenEnd();
            if (end == nullptr)
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing fva currency code -- %s)", start);
            size_t n = std::min<size_t>(static_cast<size_t>(end - start), 3);
            memcpy(cp->currencyCode, start, n);
            cp->currencyCode[n] = '\0';
            c.MoveTo(end + 1);
        }
        return 0;
    }
    switch (tag) {
        case ZQ_VALUE:
            return ReadValue(c, &fva->u.value, true);
        case ZQ_ARITHMETIC: {
            auto *a = Allocate<ZQArithOpStruct>();
            if (a == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            fva->u.arithOp = a;
            return ReadArith(c, a);
        }
        case ZQ_STAT_HISTORY:
            if (!c.Unsigned(&fva->u.statHistory.enumVal) ||
                !c.Unsigned(&fva->u.statHistory.userOrTime))
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing fva stat hist -- %s)", start);
            if (fva->u.statHistory.userOrTime != 1 && fva->u.statHistory.userOrTime != 2)
                return c.Fail(ZQ_ERROR_BAD_STAT_HISTORY);
            return 0;
        case ZQ_VALUE_SET: {
            uint32_t count = 0;
            if (!c.Unsigned(&count))
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing value set -- %s)", start);
            if (count < 1 || !c.Plausible(count, 2))
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad value set -- %s)", start);
            auto *values = static_cast<ZQValueStruct *>(calloc(count, sizeof(ZQValueStruct)));
            if (values == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            fva->u.valueSet.valueList = values;
            fva->u.valueSet.numItems = count;
            for (uint32_t i = 0; i < count; ++i)
                if (int rc = ReadValue(c, &values[i], true)) return rc;
            return 0;
        }
        case ZQ_LOCAL_VARIABLE:
            if (!c.Unsigned(&fva->u.variable))
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing local id -- %s)", start);
            return 0;
        default:
            return ReadQuery(c, fva);
    }
}

int ReadQualifierNode(Cursor &c, ZQQualifierStruct *q) {
    c.SkipBlanks();
    const char *start = c.at();
    uint32_t op = 0;
    if (!c.DigitNext() || !c.Unsigned(&op))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing cond op -- %s)", start);
    if (op > ZQ_COND_OP_FROM_FIELD) return c.Fail(ZQ_ERROR_BAD_COND_OP);
    q->operation = op;
    auto sub = [&c](ZQQualifierStruct **slot) {
        *slot = Allocate<ZQQualifierStruct>();
        return *slot ? ReadQualifier(c, *slot) : ZQ_ERROR_COPY_NO_MEMORY;
    };
    switch (op) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR: {
            int rc = sub(&q->u.andor.operandLeft);
            return rc ? rc : sub(&q->u.andor.operandRight);
        }
        case ZQ_COND_OP_NOT:
            return sub(&q->u.notQual);
        case ZQ_COND_OP_REL_OP: {
            auto *r = Allocate<ZQRelOpStruct>();
            if (r == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            q->u.relOp = r;
            return ReadRelOp(c, r);
        }
        case ZQ_COND_OP_FROM_FIELD:
            start = c.at();
            if (!c.Unsigned(&q->u.fieldId))
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing cond op -- %s)", start);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

int WriteEmbeddedQualifier(Sink &s, const ZQQualifierStruct *q) {
    if (q == nullptr || q->operation == ZQ_COND_OP_NONE) return s.Token("0");
    return WriteQualifier(s, q);
}

int ReadQualifier(Cursor &c, ZQQualifierStruct *q) {
    memset(q, 0, sizeof *q);
    int rc = RoomForLevel() ? ReadQualifierNode(c, q) : c.TooDeep();
    if (rc != 0) ReleaseContents(q, FreeZQQualifierStruct);
    return rc;
}

}  // namespace zqcodec

using namespace zqcodec;

extern "C" {

int BuildQualifierStructText(ZQQualifierStruct *query, char **queryText) {
    if (queryText == nullptr) return ZQ_ERROR_INVALID_DATA;
    *queryText = nullptr;
    if (query == nullptr || query->operation == ZQ_COND_OP_NONE) return 0;
    return BuildText(queryText, [query](Sink &s) { return WriteQualifier(s, query); });
}

int ZQQualifierStructToText(ZQQualifierStruct *query, int *currentPos, int maxLength,
                            char *queryText) {
    return WriteRecord(query, currentPos, maxLength, queryText, WriteQualifier);
}

int ZQRelOpToText(ZQRelOpStruct *relOp, int *currentPos, int maxLength, char *queryText) {
    return WriteRecord(relOp, currentPos, maxLength, queryText, WriteRelOp);
}

int ZQArithOpStructToText(ZQArithOpStruct *arithOp, int *currentPos, int maxLength,
                          char *queryText) {
    return WriteRecord(arithOp, currentPos, maxLength, queryText, WriteArith);
}

int ZQFieldValueOrArithStructToText(ZQFieldValueOrArithStruct *fva, int *currentPos, int maxLength,
                                    char *queryText) {
    return WriteRecord(fva, currentPos, maxLength, queryText, WriteOperand);
}

int LoadQualifierStruct(char **buffer, ZQQualifierStruct *query) {
    if (query) memset(query, 0, sizeof *query);
    return ReadRecord(buffer, query, ZQ_ERROR_INVALID_DATA, "(missing cond op)", ReadQualifier);
}

int LoadRelOpStruct(char **buffer, ZQRelOpStruct *relOp) {
    return ReadRecord(buffer, relOp, ZQ_ERROR_INVALID_DATA, "(missing rel op)", ReadRelOp);
}

int LoadArithOpStruct(char **buffer, ZQArithOpStruct *arithOp) {
    return ReadRecord(buffer, arithOp, ZQ_ERROR_INVALID_DATA, "(missing arith op)", ReadArith);
}

int LoadFieldValueOrArithStruct(char **buffer, ZQFieldValueOrArithStruct *fva) {
    return ReadRecord(buffer, fva, ZQ_ERROR_INVALID_DATA, "(field/value/arith format)",
                      ReadOperand);
}

}  // extern "C"
