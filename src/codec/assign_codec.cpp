// The serialised text of assignments: an assignment token (the type plus 100), then the value,
// field reference, process, arithmetic, function, DDE, SQL or filter-API part, with nested
// assignments and the qualifier text inside; and the older form of a plain value.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <zq/messages.h>
#include <zq/release.h>

#include "codec/qualifier_io.h"
#include "codec/value_io.h"

namespace zqcodec {

namespace {

constexpr unsigned kAssignBase = 100;
constexpr const char *kBadValue = "(bad assign value -- %s)";

// ---- Writers ----

int WriteAssign(Sink &s, const ZQAssignStruct *a);

int WriteAssignValue(Sink &s, const ZQValueStruct *v) {
    int rc = WriteValue(s, v, true);
    // The value's text and a backslash: a byte list's text ends in one of its own already.
    if (rc == 0 && v->dataType == ZQ_DATA_TYPE_BYTES) rc = s.Put("\\", 1);
    return rc;
}

int WriteField(Sink &s, const ZQAssignFieldStruct *f) {
    int rc = s.CountedExport(f->server);
    if (rc == 0) rc = s.CountedExport(f->schema);
    if (rc == 0) rc = s.Unsigned(f->tag);
    if (rc) return rc;
    if (f->tag == ZQ_FIELD) {
        rc = s.Unsigned(f->u.fieldId);
    } else if (f->tag == ZQ_CURRENCY_FLD) {
        const ZQCurrencyPartStruct *cp = f->u.currencyField;
        if (cp == nullptr) return ZQ_ERROR_BAD_FIELD_TAG;
        rc = s.Unsigned(cp->fieldId);
        if (rc == 0) rc = s.Unsigned(cp->partTag);
        if (rc == 0 && cp->partTag == 4)
            rc = s.Token(std::string_view(cp->currencyCode, strnlen(cp->currencyCode, 3)));
    } else {
        // The status-history reference: one token of the selector, a blank and user-or-time.
        char b[32];
        int n =
            snprintf(b, sizeof b, "%u %u\\", f->u.statHistory.enumVal, f->u.statHistory.userOrTime);
        rc = s.Put(b, static_cast<size_t>(n));
    }
    if (rc == 0) rc = WriteEmbeddedQualifier(s, &f->qualifier);
    if (rc == 0) rc = s.Unsigned(f->noMatchOption);
    if (rc == 0) rc = s.Unsigned(f->multiMatchOption);
    return rc;
}

int WriteArith(Sink &s, const ZQArithOpAssignStruct *a) {
    int rc = s.Unsigned(a->operation);
    if (rc == 0 && a->operation != ZQ_ARITH_OP_NEGATE) rc = WriteAssign(s, &a->operandLeft);
    if (rc == 0) rc = WriteAssign(s, &a->operandRight);
    return rc;
}

int WriteList(Sink &s, unsigned count, const ZQAssignStruct *list) {
    if (list == nullptr) count = 0;
    int rc = s.Unsigned(count);
    for (unsigned i = 0; rc == 0 && i < count; ++i) rc = WriteAssign(s, &list[i]);
    return rc;
}

int WriteFunction(Sink &s, const ZQFunctionAssignStruct *f) {
    int rc = s.Unsigned(f->functionCode);
    return rc ? rc : WriteList(s, f->numItems, f->parameterList);
}

int WriteDDE(Sink &s, const ZQDDEStruct *d) {
    // This order, which is not the member order.
    int rc = s.CountedExport(d->serviceName);
    if (rc == 0) rc = s.CountedExport(d->topic);
    if (rc == 0) rc = s.Unsigned(d->action);
    if (rc == 0) rc = s.CountedExport(d->pathToProgram);
    if (rc == 0) rc = s.CountedExport(d->command);
    if (rc == 0) rc = s.CountedExport(d->item);
    return rc;
}

int WriteSQL(Sink &s, const ZQAssignSQLStruct *q) {
    int rc = s.CountedExport(q->server);
    if (rc == 0) rc = s.CountedExport(q->sqlCommand);
    if (rc == 0) rc = s.Unsigned(q->valueIndex);
    if (rc == 0) rc = s.Unsigned(q->noMatchOption);
    if (rc == 0) rc = s.Unsigned(q->multiMatchOption);
    return rc;
}

int WriteFilterApi(Sink &s, const ZQAssignFilterApiStruct *f) {
    int rc = s.CountedExport(f->serviceName);
    if (rc == 0) rc = WriteList(s, f->numItems, f->inputValues);
    if (rc == 0) rc = s.Unsigned(f->valueIndex);
    return rc;
}

template <class T, class W>
int WritePart(Sink &s, const T *part, W writer) {
    return part ? writer(s, part) : ZQ_ERROR_INVALID_DATA;
}

int WriteAssign(Sink &s, const ZQAssignStruct *a) {
    if (!RoomForLevel()) return ZQ_ERROR_NESTED_TOO_DEEP;
    int rc = s.Unsigned(a->assignType + kAssignBase);
    if (rc) return rc;
    switch (a->assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            return WriteAssignValue(s, &a->u.value);
        case ZQ_ASSIGN_TYPE_FIELD:
            return WritePart(s, a->u.field, WriteField);
        case ZQ_ASSIGN_TYPE_PROCESS:
            return s.CountedExport(a->u.process);
        case ZQ_ASSIGN_TYPE_ARITH:
            return WritePart(s, a->u.arithOp, WriteArith);
        case ZQ_ASSIGN_TYPE_FUNCTION:
            return WritePart(s, a->u.function, WriteFunction);
        case ZQ_ASSIGN_TYPE_DDE:
            return WritePart(s, a->u.dde, WriteDDE);
        case ZQ_ASSIGN_TYPE_SQL:
            return WritePart(s, a->u.sql, WriteSQL);
        case ZQ_ASSIGN_TYPE_FILTER_API:
            return WritePart(s, a->u.filterApi, WriteFilterApi);
        default:
            return 0;  // the token alone
    }
}

// ---- Readers ----

int ReadAssign(Cursor &c, ZQAssignStruct *a, unsigned version);

// A counted string of at most limit bytes (-1: any). Gives kNoLength or kBad to the caller,
// which chooses the message.
Cursor::Counted ReadString(Cursor &c, int limit, const char **text, size_t *n,
                           const char **context) {
    return c.CountedText(true, limit, text, n, context);
}

// A counted string into a fixed member of size limit + 1.
int ReadFixedString(Cursor &c, char *member, int limit, const char *noLength, const char *bad) {
    const char *text, *context;
    size_t n;
    switch (ReadString(c, limit, &text, &n, &context)) {
        case Cursor::Counted::kNoLength:
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, noLength);
        case Cursor::Counted::kBad:
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, bad, context);
        default:
            break;
    }
    memcpy(member, text, n);
    member[n] = '\0';
    return 0;
}

// A counted string into new storage (the empty one too).
int ReadNewString(Cursor &c, char **member, const char *noLength, const char *bad) {
    const char *text, *context;
    size_t n;
    switch (ReadString(c, -1, &text, &n, &context)) {
        case Cursor::Counted::kNoLength:
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, noLength);
        case Cursor::Counted::kBad:
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, bad, context);
        default:
            break;
    }
    *member = CopyBytes(text, n);
    return *member ? 0 : ZQ_ERROR_COPY_NO_MEMORY;
}

int ReadNumber(Cursor &c, uint32_t *v, const char *missing, const char *context = nullptr) {
    return c.Unsigned(v) ? 0 : c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, missing, context);
}

int ReadAssignValue(Cursor &c, ZQValueStruct *v) {
    uint32_t type = 0;
    v->dataType = ZQ_DATA_TYPE_NULL;
    if (!c.Unsigned(&type)) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- value)");
    v->dataType = type;
    int rc = 0;
    switch (type) {
        case ZQ_DATA_TYPE_NULL:
            return 0;
        case ZQ_DATA_TYPE_KEYWORD:
        case ZQ_DATA_TYPE_INTEGER:
        case ZQ_DATA_TYPE_REAL:
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_TIME:
        case ZQ_DATA_TYPE_BITMASK:
        case ZQ_DATA_TYPE_DATE:
        case ZQ_DATA_TYPE_TIME_OF_DAY:
        case ZQ_DATA_TYPE_ULONG:
            return ReadValue(c, v, false, "(bad assign value)");
        case ZQ_DATA_TYPE_ATTACH:
        case ZQ_DATA_TYPE_COORDS:
            return ReadValue(c, v, false, "(bad assign value -- value)");
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY: {
            const char *text, *context;
            size_t n;
            switch (ReadString(c, -1, &text, &n, &context)) {
                case Cursor::Counted::kNoLength:
                    v->dataType = ZQ_DATA_TYPE_NULL;
                    return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- char/diary)");
                case Cursor::Counted::kBad:
                    v->dataType = ZQ_DATA_TYPE_NULL;
                    return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBadValue, context);
                default:
                    break;
            }
            v->u.charVal = CopyBytes(text, n);
            if (v->u.charVal == nullptr) v->dataType = ZQ_DATA_TYPE_NULL;
            return v->u.charVal ? 0 : ZQ_ERROR_COPY_NO_MEMORY;
        }
        case ZQ_DATA_TYPE_CURRENCY:
            if (c.TokenEnd() == nullptr) {
                v->dataType = ZQ_DATA_TYPE_NULL;
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- currency)");
            }
            rc = ReadCurrencyValue(c, v);
            if (rc != 0) {
                ReleaseContents(v, FreeZQValueStruct);
                if (rc == ZQ_ERROR_BAD_TEXT_FORMAT) c.Fail(rc, "(bad assign value -- currency)");
            }
            return rc;
        case ZQ_DATA_TYPE_BYTES:
            // Its three tokens, then the backslash that ends the value's text.
            rc = ReadByteList(c, v);
            if (rc == 0 && !(*c.at() == '\\' && (c.MoveTo(c.at() + 1), true)))
                rc = c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- value)");
            if (rc != 0) {
                ReleaseContents(v, FreeZQValueStruct);
            }
            return rc;
        default:
            // No value form: the type alone, its empty value token skipped.
            if (!c.SkipToken()) {
                v->dataType = ZQ_DATA_TYPE_NULL;
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- value)");
            }
            return 0;
    }
}

int ReadField(Cursor &c, ZQAssignFieldStruct *f, unsigned version) {
    constexpr const char *kField = "(bad assign value -- field)";
    memset(&f->qualifier, 0, sizeof f->qualifier);
    int rc = ReadFixedString(c, f->server, ZQ_MAX_SERVER_SIZE, kField, kBadValue);
    if (rc == 0) rc = ReadFixedString(c, f->schema, ZQ_MAX_NAME_SIZE, kField, kBadValue);
    if (rc == 0) rc = ReadNumber(c, &f->tag, kField);
    if (rc) return rc;
    switch (f->tag) {
        case ZQ_FIELD:
            rc = ReadNumber(c, &f->u.fieldId, kField);
            break;
        case ZQ_CURRENCY_FLD: {
            auto *cp = Allocate<ZQCurrencyPartStruct>();
            if (cp == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
            f->u.currencyField = cp;
            rc = ReadNumber(c, &cp->fieldId, kField);
            if (rc == 0) rc = ReadNumber(c, &cp->partTag, kField);
            if (rc == 0 && cp->partTag == 4) {
                const char *start = c.at(), *end = c.TokenEnd();
                if (end == nullptr) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kField);
                size_t n = std::min<size_t>(static_cast<size_t>(end - start), 3);
                memcpy(cp->currencyCode, start, n);
                cp->currencyCode[n] = '\0';
                c.MoveTo(end + 1);
            }
            break;
        }
        case ZQ_STAT_HISTORY: {
            const char *end = c.TokenEnd();
            char *after = nullptr;
            if (end == nullptr) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kField);
            f->u.statHistory.enumVal = static_cast<uint32_t>(strtoull(c.at(), &after, 10));
            if (after == nullptr || after >= end || *after != ' ')
                return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kField);
            f->u.statHistory.userOrTime = static_cast<uint32_t>(strtoull(after + 1, nullptr, 10));
            c.MoveTo(end + 1);
            break;
        }
        default:
            return c.Fail(ZQ_ERROR_BAD_FIELD_TAG);
    }
    if (rc == 0) rc = ReadQualifier(c, &f->qualifier);
    if (rc || version < 3) return rc;
    rc = ReadNumber(c, &f->noMatchOption, "(bad assign value -- missing no match -- field)");
    if (rc) return rc;
    if (f->noMatchOption < 1 || f->noMatchOption > 4) return c.Fail(ZQ_ERROR_BAD_NO_MATCH);
    rc = ReadNumber(c, &f->multiMatchOption, "(bad assign value -- missing multi match - field)");
    if (rc) return rc;
    if (f->multiMatchOption < 1 || f->multiMatchOption > 7) return c.Fail(ZQ_ERROR_BAD_MULTI_MATCH);
    return 0;
}

int ReadProcess(Cursor &c, char **process) {
    const char *text, *context;
    size_t n;
    switch (ReadString(c, -1, &text, &n, &context)) {
        case Cursor::Counted::kNoLength:
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- process)");
        case Cursor::Counted::kBad:
            if (context[1] == '\0') return c.Fail(ZQ_ERROR_BAD_PROCESS);
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBadValue, context);
        default:
            break;
    }
    if (n > 255) return c.Fail(ZQ_ERROR_BAD_PROCESS);
    *process = CopyBytes(text, n);
    return *process ? 0 : ZQ_ERROR_COPY_NO_MEMORY;
}

int ReadArith(Cursor &c, ZQArithOpAssignStruct *a, unsigned version) {
    const char *start = c.at();
    int rc = ReadNumber(c, &a->operation, kBadValue, start);
    if (rc) return rc;
    if (a->operation < 1 || a->operation > ZQ_ARITH_OP_NEGATE) return c.Fail(ZQ_ERROR_BAD_ARITH_OP);
    if (a->operation != ZQ_ARITH_OP_NEGATE) rc = ReadAssign(c, &a->operandLeft, version);
    return rc ? rc : ReadAssign(c, &a->operandRight, version);
}

// A count of nested assignments and the assignments; a count of 0 leaves the list NULL.
int ReadList(Cursor &c, unsigned *count, ZQAssignStruct **list, unsigned version,
             const char *missing, const char *context) {
    uint32_t n = 0;
    const char *start = c.at();
    int rc = ReadNumber(c, &n, missing, context ? context : start);
    if (rc || n == 0) return rc;
    if (!c.Plausible(n, 4))
        return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, missing, context ? context : start);
    *list = static_cast<ZQAssignStruct *>(calloc(n, sizeof(ZQAssignStruct)));
    if (*list == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    *count = n;
    for (uint32_t i = 0; i < n; ++i)
        if ((rc = ReadAssign(c, &(*list)[i], version)) != 0) return rc;
    return 0;
}

int ReadFunction(Cursor &c, ZQFunctionAssignStruct *f, unsigned version) {
    const char *start = c.at();
    int rc = ReadNumber(c, &f->functionCode, kBadValue, start);
    if (rc) return rc;
    if (f->functionCode < 1 || f->functionCode > 67) return c.Fail(ZQ_ERROR_BAD_FUNCTION);
    return ReadList(c, &f->numItems, &f->parameterList, version, kBadValue, nullptr);
}

int ReadDDE(Cursor &c, ZQDDEStruct *d) {
    constexpr const char *kDDE = "(bad assign value -- dde)";
    int rc = ReadNewString(c, &d->serviceName, kDDE, kBadValue);
    if (rc == 0) rc = ReadNewString(c, &d->topic, kDDE, kBadValue);
    if (rc == 0) rc = ReadNumber(c, &d->action, kDDE);
    if (rc == 0 && (d->action < 1 || d->action > 3)) rc = c.Fail(ZQ_ERROR_BAD_DDE_ACTION);
    if (rc == 0) rc = ReadNewString(c, &d->pathToProgram, kDDE, kBadValue);
    if (rc == 0) rc = ReadNewString(c, &d->command, kDDE, kBadValue);
    if (rc == 0) rc = ReadNewString(c, &d->item, kDDE, kBadValue);
    return rc;
}

int ReadSQL(Cursor &c, ZQAssignSQLStruct *q) {
    constexpr const char *kSQL = "(bad assign value -- sql)";
    int rc = ReadFixedString(c, q->server, ZQ_MAX_SERVER_SIZE, kSQL, kBadValue);
    if (rc == 0) rc = ReadNewString(c, &q->sqlCommand, kSQL, kBadValue);
    if (rc == 0) rc = ReadNumber(c, &q->valueIndex, kSQL);
    if (rc == 0)
        rc = ReadNumber(c, &q->noMatchOption, "(bad assign value -- missing no match - sql)");
    if (rc == 0 && (q->noMatchOption < 1 || q->noMatchOption > 4))
        rc = c.Fail(ZQ_ERROR_BAD_NO_MATCH);
    if (rc == 0)
        rc = ReadNumber(c, &q->multiMatchOption, "(bad assign value -- missing multi match - sql)");
    // Options from 7 up are taken here; the check of the assignment when it is sent holds them
    // to what the server knows.
    if (rc == 0 &&
        (q->multiMatchOption == 0 || q->multiMatchOption == 5 || q->multiMatchOption == 6))
        rc = c.Fail(ZQ_ERROR_BAD_MULTI_MATCH);
    return rc;
}

int ReadFilterApi(Cursor &c, ZQAssignFilterApiStruct *f, unsigned version) {
    int rc = ReadFixedString(c, f->serviceName, ZQ_MAX_SERVER_SIZE,
                             "(bad service name -- filter api)", "(bad service name -- %s)");
    if (rc == 0)
        rc = ReadList(c, &f->numItems, &f->inputValues, version, "(bad num items -- %s)",
                      "filter api");
    if (rc == 0) rc = ReadNumber(c, &f->valueIndex, "(bad value index -- %s)", "filter api");
    return rc;
}

// The older form: the number is a value's data type and the value is the rest of the text.
int ReadOlderForm(Cursor &c, ZQAssignStruct *a, uint32_t type) {
    a->assignType = ZQ_ASSIGN_TYPE_VALUE;
    ZQValueStruct *v = &a->u.value;
    v->dataType = type;
    const char *rest = c.at();
    size_t n = strlen(rest);
    int rc = 0;
    switch (type) {
        case ZQ_DATA_TYPE_NULL:
            break;
        case ZQ_DATA_TYPE_KEYWORD:
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
            v->u.enumVal = static_cast<uint32_t>(strtoull(rest, nullptr, 10));
            break;
        case ZQ_DATA_TYPE_INTEGER:
        case ZQ_DATA_TYPE_TIME:
        case ZQ_DATA_TYPE_DATE:
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            v->u.intVal = static_cast<int32_t>(static_cast<uint32_t>(strtoll(rest, nullptr, 10)));
            break;
        case ZQ_DATA_TYPE_REAL: {
            // The number is at the start of the rest; it reads as a token of its own.
            char token[80];
            size_t len = std::min<size_t>(n, sizeof token - 2);
            memcpy(token, rest, len);
            token[len] = '\\';
            token[len + 1] = '\0';
            Cursor number(token);
            number.Real(&v->u.realVal);
            break;
        }
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            if ((v->u.charVal = CopyBytes(rest, n)) == nullptr) rc = ZQ_ERROR_COPY_NO_MEMORY;
            break;
        case ZQ_DATA_TYPE_CURRENCY: {
            auto *cur = Allocate<ZQCurrencyStruct>();
            if (cur == nullptr || (cur->value = CopyBytes(rest, n)) == nullptr) {
                free(cur);
                rc = ZQ_ERROR_COPY_NO_MEMORY;
                break;
            }
            v->u.currencyVal = cur;
            break;
        }
        default:
            v->dataType = ZQ_DATA_TYPE_NULL;
            return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, kBadValue, rest);
    }
    if (rc != 0) v->dataType = ZQ_DATA_TYPE_NULL;
    c.MoveTo(rest + n);
    return rc;
}

// Allocates the part of an assignment, hangs it in, then reads it.
template <class T, class Fn>
int ReadPart(ZQAssignStruct *a, unsigned type, T **slot, Fn reader) {
    T *part = Allocate<T>();
    if (part == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    *slot = part;
    a->assignType = type;
    return reader(part);
}

int ReadAssignNode(Cursor &c, ZQAssignStruct *a, unsigned version) {
    c.SkipBlanks();
    if (!c.DigitNext()) return c.Fail(ZQ_ERROR_INVALID_DATA, "(missing assign info)");
    const char *end = c.TokenEnd();
    if (end == nullptr) return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, "(missing assign info)");
    uint32_t number = 0;
    c.Unsigned(&number);
    unsigned type = number >= kAssignBase ? number - kAssignBase : 0;
    switch (type) {
        case ZQ_ASSIGN_TYPE_VALUE:
            a->assignType = type;
            return ReadAssignValue(c, &a->u.value);
        case ZQ_ASSIGN_TYPE_FIELD:
            return ReadPart(a, type, &a->u.field,
                            [&](ZQAssignFieldStruct *f) { return ReadField(c, f, version); });
        case ZQ_ASSIGN_TYPE_PROCESS: {
            a->assignType = type;
            return ReadProcess(c, &a->u.process);
        }
        case ZQ_ASSIGN_TYPE_ARITH:
            return ReadPart(a, type, &a->u.arithOp,
                            [&](ZQArithOpAssignStruct *p) { return ReadArith(c, p, version); });
        case ZQ_ASSIGN_TYPE_FUNCTION:
            return ReadPart(a, type, &a->u.function,
                            [&](ZQFunctionAssignStruct *p) { return ReadFunction(c, p, version); });
        case ZQ_ASSIGN_TYPE_DDE:
            return ReadPart(a, type, &a->u.dde, [&](ZQDDEStruct *p) { return ReadDDE(c, p); });
        case ZQ_ASSIGN_TYPE_SQL:
            return ReadPart(a, type, &a->u.sql,
                            [&](ZQAssignSQLStruct *p) { return ReadSQL(c, p); });
        case ZQ_ASSIGN_TYPE_FILTER_API:
            return ReadPart(a, type, &a->u.filterApi, [&](ZQAssignFilterApiStruct *p) {
                return ReadFilterApi(c, p, version);
            });
        default:
            return ReadOlderForm(c, a, number);
    }
}

int ReadAssign(Cursor &c, ZQAssignStruct *a, unsigned version) {
    memset(a, 0, sizeof *a);
    return RoomForLevel() ? ReadAssignNode(c, a, version) : c.TooDeep();
}

}  // namespace

}  // namespace zqcodec

using namespace zqcodec;

extern "C" {

int BuildZQAssignStructText(ZQAssignStruct *assignStruct, char **assignText) {
    if (assignText == nullptr) return ZQ_ERROR_INVALID_DATA;
    *assignText = nullptr;
    if (assignStruct == nullptr || assignStruct->assignType == ZQ_ASSIGN_TYPE_NONE) return 0;
    return BuildText(assignText, [assignStruct](Sink &s) { return WriteAssign(s, assignStruct); });
}

int ZQAssignStructToText(ZQAssignStruct *assignStruct, unsigned *currentPos, unsigned maxLength,
                         char *queryText) {
    return WriteRecord(assignStruct, currentPos, maxLength, queryText, WriteAssign);
}

int ZQAssignFieldStructToText(ZQAssignFieldStruct *assignFieldStruct, unsigned *currentPos,
                              unsigned maxLength, char *queryText) {
    return WriteRecord(assignFieldStruct, currentPos, maxLength, queryText, WriteField);
}

int ZQArithOpAssignStructToText(ZQArithOpAssignStruct *arithOp, unsigned *currentPos,
                                unsigned maxLength, char *queryText) {
    return WriteRecord(arithOp, currentPos, maxLength, queryText, WriteArith);
}

int ZQFunctionAssignStructToText(ZQFunctionAssignStruct *function, unsigned *currentPos,
                                 unsigned maxLength, char *queryText) {
    return WriteRecord(function, currentPos, maxLength, queryText, WriteFunction);
}

int LoadZQAssignStruct(char **buffer, ZQAssignStruct *assignStruct, unsigned exportVersion) {
    if (assignStruct == nullptr) return ZQ_ERROR_INVALID_DATA;
    memset(assignStruct, 0, sizeof *assignStruct);
    // No text and the empty text both stand for no assignment.
    if (buffer == nullptr || *buffer == nullptr || **buffer == '\0') return 0;
    return ReadRecord(
        buffer, assignStruct, ZQ_ERROR_INVALID_DATA, nullptr,
        [exportVersion](Cursor &c, ZQAssignStruct *a) { return ReadAssign(c, a, exportVersion); });
}

int LoadZQAssignFieldStruct(char **buffer, ZQAssignFieldStruct *assignFieldStruct,
                            unsigned exportVersion) {
    return ReadRecord(buffer, assignFieldStruct, ZQ_ERROR_BAD_TEXT_FORMAT,
                      "(bad assign value -- field)",
                      [exportVersion](Cursor &c, ZQAssignFieldStruct *f) {
                          return ReadField(c, f, exportVersion);
                      });
}

int LoadArithOpAssignStruct(char **buffer, ZQArithOpAssignStruct *arithOp, unsigned exportVersion) {
    return ReadRecord(buffer, arithOp, ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- arithmetic)",
                      [exportVersion](Cursor &c, ZQArithOpAssignStruct *a) {
                          return ReadArith(c, a, exportVersion);
                      });
}

int LoadFunctionAssignStruct(char **buffer, ZQFunctionAssignStruct *function,
                             unsigned exportVersion) {
    return ReadRecord(buffer, function, ZQ_ERROR_BAD_TEXT_FORMAT, "(bad assign value -- function)",
                      [exportVersion](Cursor &c, ZQFunctionAssignStruct *f) {
                          return ReadFunction(c, f, exportVersion);
                      });
}

}  // extern "C"
