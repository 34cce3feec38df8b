// Fuzz target of the argument checks: the input bytes steer the building of caller records as a
// caller would build them (qualifier trees with their operands, assignments of every kind,
// filter and active-link action lists), the checks run over them, then the records are released.
// The checks must neither crash nor leak, whatever the records hold, also after they have
// normalised them in place.
#include <stdint.h>
#include <string.h>

#include <utility>
#include <vector>

#include <zq/release.h>

#include "base/record_alloc.h"
#include "check/validate.h"
#include "fuzz_session.h"
#include "text/codeset.h"

namespace {

// The input as a source of choices; once it is used up every choice is 0.
struct Src {
    // The next unread byte and the count of bytes left; u8 moves the two together, and everything
    // else here reads the input through it.
    const uint8_t *p;
    size_t n;
    int budget = 400;  // nodes left to build, so that trees stay small
    // The currency records built into values: a check that turns such a value into a NULL value
    // leaves the record to its owner, this caller.
    std::vector<std::pair<const ZQValueStruct *, ZQCurrencyStruct *>> currencies;

    // At the end of the input this returns 0 without touching p, so the builders need no end check
    // of their own. They finish with whatever choice 0 selects, which for Qualifier is a missing
    // tree.
    uint8_t u8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    // The first byte read becomes the highest: 01 02 03 04 gives 0x01020304. If just 01 is left,
    // the missing bytes count as 0 and the result is 0x01000000.
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | u8();
        return v;
    }
    // Takes one unit on each call, also when the answer is no. Operand, QualifierInto and Assign
    // each call it once per node, so the first 400 nodes may branch and later ones are forced to a
    // leaf type.
    bool more() { return budget-- > 0; }
    // A text of 0 to about 4300 bytes (missing when the choice is 255).
    char *text() {
        // One byte picks the length. Up to 199 it is the length itself; from 200 on it counts
        // steps of 78, so 200 gives 78 and 254 gives 55 * 78 = 4290 characters.
        uint8_t k = u8();
        if (k == 255) return nullptr;
        size_t len = k < 200 ? k : static_cast<size_t>(k - 199) * 78;
        // Taken from the record allocator because the text becomes part of a record that the
        // library's release functions free. The extra byte holds the terminator.
        auto *s = static_cast<char *>(ZqRecordMalloc(len + 1));
        if (s == nullptr) return nullptr;
        // At most eight bytes of input go into a text, so a long one does not use up the choices
        // for the rest of the record. A zero byte is replaced by 'x', otherwise the string would
        // end before the chosen length.
        for (size_t i = 0; i < len; ++i) {
            uint8_t c = i < 8 ? u8() : 'a';
            s[i] = c ? static_cast<char>(c) : 'x';
        }
        s[len] = '\0';
        return s;
    }
    // A terminated name in a fixed field.
    void name(char *dst, size_t width) {
        // The remainder is at most width - 1, which leaves room for the terminator at dst[len]
        // even for the longest name. The width must not be 0.
        size_t len = u8() % width;
        memset(dst, 'n', len);
        // Setting the lowest bit keeps the first character from being zero: 0x40 becomes 0x41, and
        // 0 becomes 1. A name of nonzero length therefore does not read as empty.
        if (len) dst[0] = static_cast<char>(u8() | 1);
        dst[len] = '\0';
    }
    // Gives zeroed memory, which the builders rely on: many of them leave members unset, and the
    // release functions later read those members. The result is null for a count of 0 as well as
    // on failure, so callers set an item count only after looking at the pointer.
    template <class T>
    T *alloc(size_t count = 1) {
        return count ? static_cast<T *>(ZqRecordCalloc(count, sizeof(T))) : nullptr;
    }
};

// The field must be an array and not a pointer, since sizeof supplies the width that bounds the
// write.
#define NAME(src, field) (src).name(field, sizeof field)

// What the caller frees itself before it releases its records: the currency records whose values
// a check made NULL values.
void FreeDroppedCurrencies(const Src &s) {
    // Reads the data type out of the records, so it has to run after the check and before the
    // records are released. A value that still has the currency type keeps its record, and the
    // release of the whole structure frees it; freeing it here too would be a double free.
    for (const auto &[value, currency] : s.currencies)
        if (value->dataType != ZQ_DATA_TYPE_CURRENCY) FreeZQCurrencyStruct(currency, TRUE);
}

// Expects a zeroed value, because several branches leave the union as it is and so stand for a
// missing pointer. The type runs from 0 to 45, and types without a case of their own get a plain
// number.
void Value(Src &s, ZQValueStruct &v) {
    v.dataType = s.u8() % 46;
    switch (v.dataType) {
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            v.u.charVal = s.text();
            break;
        case ZQ_DATA_TYPE_ATTACH:
            // An even byte leaves the pointer null, so the checks also meet an attachment value
            // without its record.
            if (s.u8() & 1) {
                v.u.attachVal = s.alloc<ZQAttachStruct>();
                if (v.u.attachVal) v.u.attachVal->name = s.text();
            }
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            if (s.u8() & 1) {
                v.u.currencyVal = s.alloc<ZQCurrencyStruct>();
                if (v.u.currencyVal) v.u.currencyVal->value = s.text();
                // The address of the value is kept, so the value must stay where it is until
                // FreeDroppedCurrencies has run. The lists here are allocated at their full size
                // and not moved afterwards, which keeps these addresses valid.
                if (v.u.currencyVal) s.currencies.emplace_back(&v, v.u.currencyVal);
            }
            break;
        case ZQ_DATA_TYPE_BYTES:
        case ZQ_DATA_TYPE_COORDS:
            break;  // a missing pointer
        default:
            v.u.noval_ = s.u32();
    }
}

// Declared ahead because the builders call each other: a relation holds operands, and a query
// operand holds a qualifier again.
ZQQualifierStruct *Qualifier(Src &s, int depth);
void QualifierInto(Src &s, ZQQualifierStruct &q, int depth);

// Fills a zeroed operand in place. Each level below passes depth + 1, through arithmetic operands
// and through the qualifier of a query alike, so both kinds of nesting count towards the same
// limits.
void Operand(Src &s, ZQFieldValueOrArithStruct &o, int depth) {
    // The byte picks a position in this table, not the tag itself: with 17 entries, byte 18 picks
    // position 1, which is tag 2. A tag that no case below names is filled as a field id.
    static const unsigned int kTags[] = {1,  2,  3,  4,  5,  6,  7,  13, 26,
                                         27, 50, 51, 52, 53, 54, 56, 99};
    o.tag = kTags[s.u8() % (sizeof kTags / sizeof kTags[0])];
    // A field reference has no children, so it ends the recursion once the budget is spent or the
    // depth passes 6. The budget is asked first so that a node cut off by its depth is still paid
    // for.
    if (!s.more() || depth > 6) o.tag = ZQ_FIELD;
    switch (o.tag) {
        case ZQ_VALUE:
            Value(s, o.u.value);
            break;
        case ZQ_ARITHMETIC:
            if ((o.u.arithOp = s.alloc<ZQArithOpStruct>()) != nullptr) {
                ZQArithOpStruct &a = *o.u.arithOp;
                a.operation = s.u8() % 8;
                if (a.operation == ZQ_ARITH_OP_NEGATE) {
                    // Whatever the caller leaves in the unused operand; nothing reads or frees it.
                    a.operandLeft.tag = s.u8();
                    a.operandLeft.u.noval_ = s.u32();
                } else {
                    // The left side is built before the right and takes its choices from the input
                    // first, so a large left side can leave the right one with zeros.
                    Operand(s, a.operandLeft, depth + 1);
                }
                Operand(s, a.operandRight, depth + 1);
            }
            break;
        case ZQ_STAT_HISTORY:
            o.u.statHistory.userOrTime = s.u8() % 4;
            break;
        case ZQ_VALUE_SET: {
            unsigned int count = s.u8() % 4;
            o.u.valueSet.valueList = s.alloc<ZQValueStruct>(count);
            // The count is set only when the array exists. Otherwise it keeps the zero of the
            // fresh record, and the loop below does not touch a null list.
            if (o.u.valueSet.valueList) o.u.valueSet.numItems = count;
            for (unsigned int i = 0; i < o.u.valueSet.numItems; ++i)
                Value(s, o.u.valueSet.valueList[i]);
            break;
        }
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_CURRENT:
            // One byte value in four leaves the pointer null, so the checks see a currency operand
            // without its part record.
            if ((s.u8() & 3) && (o.u.currencyField = s.alloc<ZQCurrencyPartStruct>()) != nullptr) {
                o.u.currencyField->partTag = s.u8() % 6;
                NAME(s, o.u.currencyField->currencyCode);
            }
            break;
        case ZQ_LOCAL_VARIABLE:
            o.u.variable = s.u8() % 16;
            break;
        case ZQ_QUERY:
            if ((s.u8() & 3) && (o.u.queryValue = s.alloc<ZQQueryValueStruct>()) != nullptr) {
                ZQQueryValueStruct &q = *o.u.queryValue;
                NAME(s, q.schema);
                NAME(s, q.server);
                // This qualifier can itself be null, and it can contain further queries; depth + 1
                // keeps such a chain finite.
                q.qualifier = Qualifier(s, depth + 1);
                q.valueField = s.u8();
                q.multiMatchCode = s.u8() % 5;
            }
            break;
        default:
            o.u.fieldId = s.u32();
    }
}

// Fills a qualifier that already has its memory, either one from Qualifier or one embedded in a
// larger record such as a field source or a dialog action. The record must be zeroed: an operation
// without a case below leaves the union untouched.
void QualifierInto(Src &s, ZQQualifierStruct &q, int depth) {
    q.operation = s.u8() % 7;
    // Forces a leaf as Operand does, with the limit at depth 8. Without it an AND could go on
    // branching for as long as the input asked for it.
    if (!s.more() || depth > 8) q.operation = ZQ_COND_OP_FROM_FIELD;
    switch (q.operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            // Either side may come back null, so the checks also get an AND or OR that lacks an
            // operand.
            q.u.andor.operandLeft = Qualifier(s, depth + 1);
            q.u.andor.operandRight = Qualifier(s, depth + 1);
            break;
        case ZQ_COND_OP_NOT:
            q.u.notQual = Qualifier(s, depth + 1);
            break;
        case ZQ_COND_OP_REL_OP:
            // The pointer stays null for one byte value in eight, which gives a relation without
            // its record.
            if ((s.u8() & 7) && (q.u.relOp = s.alloc<ZQRelOpStruct>()) != nullptr) {
                q.u.relOp->operation = s.u8() % 11;
                Operand(s, q.u.relOp->operandLeft, depth + 1);
                Operand(s, q.u.relOp->operandRight, depth + 1);
            }
            break;
        case ZQ_COND_OP_FROM_FIELD:
            q.u.fieldId = s.u8();
            break;
        default:
            break;
    }
}

ZQQualifierStruct *Qualifier(Src &s, int depth) {
    // Null for the bytes 0x00, 0x10, 0x20 and so on, one in sixteen. Used-up input reads as 0, so
    // from then on each further subtree is null and the tree closes by itself.
    if ((s.u8() & 15) == 0) return nullptr;
    ZQQualifierStruct *q = s.alloc<ZQQualifierStruct>();
    if (q) QualifierInto(s, *q, depth);
    return q;
}

void Assign(Src &s, ZQAssignStruct &a, int depth);

// The array and its count are references into the owning record, so both are stored there
// together. The list has 0 to 3 items, each one level deeper than its owner.
void AssignList(Src &s, ZQAssignStruct *&items, unsigned int &count, int depth) {
    unsigned int n = s.u8() % 4;
    items = s.alloc<ZQAssignStruct>(n);
    // An array that is missing, whether by choice or by a failed allocation, gets the count 0, so
    // the pointer and the count agree when the record is released.
    count = items ? n : 0;
    for (unsigned int i = 0; i < count; ++i) Assign(s, items[i], depth + 1);
}

// Describes where a value comes from; shared by field assignments and the push fields action. The
// record must be zeroed, since each tag fills its own member of the union and a currency tag may
// leave its pointer null.
void FieldSource(Src &s, ZQAssignFieldStruct &f, int depth) {
    NAME(s, f.server);
    NAME(s, f.schema);
    QualifierInto(s, f.qualifier, depth + 1);
    static const unsigned int kTags[] = {1, 2, 4, 6};
    f.tag = kTags[s.u8() % 4];
    if (f.tag == ZQ_STAT_HISTORY) f.u.statHistory.userOrTime = s.u8() % 4;
    if (f.tag == ZQ_CURRENCY_FLD && (s.u8() & 1) &&
        (f.u.currencyField = s.alloc<ZQCurrencyPartStruct>()) != nullptr)
        f.u.currencyField->partTag = s.u8() % 6;
    if (f.tag == ZQ_FIELD) f.u.fieldId = s.u32();
    f.noMatchOption = s.u8() % 6;
    f.multiMatchOption = s.u8() % 9;
}

void Assign(Src &s, ZQAssignStruct &a, int depth) {
    a.assignType = s.u8() % 10;
    // The leaf here is a process, which holds just a text. As in Operand, the budget is asked
    // first and the limit is depth 6.
    if (!s.more() || depth > 6) a.assignType = ZQ_ASSIGN_TYPE_PROCESS;
    switch (a.assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            Value(s, a.u.value);
            break;
        case ZQ_ASSIGN_TYPE_FIELD:
            if ((s.u8() & 7) && (a.u.field = s.alloc<ZQAssignFieldStruct>()) != nullptr)
                FieldSource(s, *a.u.field, depth);
            break;
        case ZQ_ASSIGN_TYPE_PROCESS:
            a.u.process = s.text();
            break;
        case ZQ_ASSIGN_TYPE_ARITH:
            if ((a.u.arithOp = s.alloc<ZQArithOpAssignStruct>()) != nullptr) {
                ZQArithOpAssignStruct &op = *a.u.arithOp;
                op.operation = s.u8() % 8;
                // For a negation the left operand gets a type and nothing else; its union stays
                // zero from the allocation. The type may therefore claim a pointer that is null,
                // which has to be harmless in an operand that is not used.
                if (op.operation == ZQ_ARITH_OP_NEGATE)
                    op.operandLeft.assignType = s.u8();  // unused, holds nothing
                else
                    Assign(s, op.operandLeft, depth + 1);
                Assign(s, op.operandRight, depth + 1);
            }
            break;
        case ZQ_ASSIGN_TYPE_FUNCTION:
            if ((a.u.function = s.alloc<ZQFunctionAssignStruct>()) != nullptr) {
                // The function code and the number of parameters are chosen independently, so the
                // checks also get functions with too few or too many parameters.
                a.u.function->functionCode = s.u8() % 70;
                AssignList(s, a.u.function->parameterList, a.u.function->numItems, depth);
            }
            break;
        case ZQ_ASSIGN_TYPE_DDE:
            if ((a.u.dde = s.alloc<ZQDDEStruct>()) != nullptr) {
                ZQDDEStruct &d = *a.u.dde;
                d.serviceName = s.text();
                d.topic = s.text();
                d.item = s.text();
                d.action = s.u8() % 5;
                d.pathToProgram = s.text();
                d.command = s.text();
            }
            break;
        case ZQ_ASSIGN_TYPE_SQL:
            if ((a.u.sql = s.alloc<ZQAssignSQLStruct>()) != nullptr) {
                a.u.sql->sqlCommand = s.text();
                a.u.sql->noMatchOption = s.u8() % 4;
                a.u.sql->multiMatchOption = s.u8() % 6;
            }
            break;
        case ZQ_ASSIGN_TYPE_FILTER_API:
            if ((a.u.filterApi = s.alloc<ZQAssignFilterApiStruct>()) != nullptr) {
                NAME(s, a.u.filterApi->serviceName);
                AssignList(s, a.u.filterApi->inputValues, a.u.filterApi->numItems, depth);
            }
            break;
        // Types without a case of their own carry no data. Clearing the union leaves no pointer
        // behind for the release.
        default:
            a.u.noval_ = 0;
    }
}

// Starts its assignments at depth 1, whatever action holds the list. The field ids come from one
// byte, so they lie between 0 and 255.
void FieldAssigns(Src &s, ZQFieldAssignList &l) {
    unsigned int n = s.u8() % 4;
    l.fieldAssignList = s.alloc<ZQFieldAssignStruct>(n);
    l.numItems = l.fieldAssignList ? n : 0;
    for (unsigned int i = 0; i < l.numItems; ++i) {
        l.fieldAssignList[i].fieldId = s.u8();
        Assign(s, l.fieldAssignList[i].assignment, 1);
    }
}

// Up to two pairs of a target field and the assignment for it. Both parts are embedded in the list
// item, so they are filled in place and released with the list.
void PushFields(Src &s, ZQPushFieldsActionStruct &p) {
    unsigned int n = s.u8() % 3;
    p.pushFieldsList.pushFieldsList = s.alloc<ZQPushFieldsStruct>(n);
    p.pushFieldsList.numItems = p.pushFieldsList.pushFieldsList ? n : 0;
    for (unsigned int i = 0; i < p.pushFieldsList.numItems; ++i) {
        FieldSource(s, p.pushFieldsList.pushFieldsList[i].field, 1);
        Assign(s, p.pushFieldsList.pushFieldsList[i].assign, 1);
    }
    NAME(s, p.sampleSchema);
    NAME(s, p.sampleServer);
}

void SetFields(Src &s, ZQSetFieldsActionStruct &f) {
    FieldAssigns(s, f.fieldList);
    NAME(s, f.sampleSchema);
    NAME(s, f.sampleServer);
}

// Used by the filter and the active-link action alike. Each of the two lists is built for odd
// bytes only; otherwise it stays the empty list of the zeroed record.
void Guide(Src &s, ZQCallGuideStruct &g) {
    NAME(s, g.serverName);
    NAME(s, g.guideName);
    if (s.u8() & 1) FieldAssigns(s, g.inputValueFieldPairs);
    if (s.u8() & 1) FieldAssigns(s, g.outputValueFieldPairs);
    NAME(s, g.sampleServer);
    NAME(s, g.sampleGuide);
}

void Service(Src &s, ZQSvcActionStruct &v) {
    NAME(s, v.serverName);
    NAME(s, v.serviceSchema);
    if (s.u8() & 1) FieldAssigns(s, v.inputFieldMapping);
    if (s.u8() & 1) FieldAssigns(s, v.outputFieldMapping);
}

// Expects a zeroed action, as Actions supplies it. An action number without a case leaves the
// union at zero, so the checks also see kinds with no content.
void FilterAction(Src &s, ZQFilterActionStruct &a) {
    a.action = s.u8() % 14;
    switch (a.action) {
        case ZQ_FILTER_ACTION_NOTIFY: {
            ZQFilterActionNotify &n = a.u.notify;
            n.user = s.text();
            n.notifyText = s.text();
            n.notifyPriority = s.u8() % 12;
            n.notifyMechanism = s.u8();
            n.subjectText = s.text();
            n.fieldIdListType = s.u8() % 5;
            unsigned int ids = s.u8() % 3;
            // The ids themselves are not filled in and stay 0 from the allocation; what varies is
            // how many there are.
            n.fieldIdList.internalIdList = s.alloc<ZQInternalId>(ids);
            n.fieldIdList.numItems = n.fieldIdList.internalIdList ? ids : 0;
            if ((s.u8() & 1) && (n.notifyAdvanced = s.alloc<ZQFilterActionNotifyAdvanced>())) {
                n.notifyAdvanced->cc = s.text();
                n.notifyAdvanced->contentTemplate = s.text();
            }
            break;
        }
        case ZQ_FILTER_ACTION_MESSAGE:
            a.u.message.messageType = s.u8() % 4;
            // Gives -100 to 19899: a remainder of 0 becomes -100 and one of 150 becomes 50. The
            // cast comes before the subtraction because the remainder is unsigned and would wrap
            // instead of going below zero.
            a.u.message.messageNum = static_cast<ZQLong32>(s.u32() % 20000) - 100;
            a.u.message.messageText = s.text();
            break;
        case ZQ_FILTER_ACTION_LOG:
            a.u.logFile = s.text();
            break;
        case ZQ_FILTER_ACTION_FIELDS:
            SetFields(s, a.u.setFields);
            break;
        case ZQ_FILTER_ACTION_PROCESS:
            a.u.process = s.text();
            break;
        case ZQ_FILTER_ACTION_FIELDP:
            PushFields(s, a.u.pushFields);
            break;
        case ZQ_FILTER_ACTION_SQL:
            a.u.sqlCommand.command = s.text();
            break;
        case ZQ_FILTER_ACTION_GOTOACTION:
            // Inside braces the expressions are evaluated from left to right, so the first byte
            // goes to the first member and the next byte to the second. The cast is needed because
            // the remainder is an int, which braces do not convert to unsigned implicitly.
            a.u.gotoAction = {static_cast<unsigned int>(s.u8() % 6), s.u8()};
            break;
        case ZQ_FILTER_ACTION_CALLGUIDE:
            Guide(s, a.u.callGuide);
            break;
        case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
            a.u.gotoGuide.label = s.text();
            break;
        case ZQ_FILTER_ACTION_SERVICE:
            Service(s, a.u.serviceAction);
            break;
        default:
            break;
    }
}

// The value is filled only for the type that holds one. For the other types it stays zero and has
// nothing to release.
void ComValue(Src &s, ZQCOMValueStruct &v) {
    v.valueIId = s.text();
    v.valueType = s.u8() % 4;
    if (v.valueType == ZQ_COM_VALUE_TYPE_VALUE) Value(s, v.u.value);
}

// The counterpart of FilterAction for active links, under the same terms: a zeroed action comes
// in, and a number without a case leaves it empty.
void LinkAction(Src &s, ZQActiveLinkActionStruct &a) {
    a.action = s.u8() % 20;
    switch (a.action) {
        case ZQ_ACTIVE_LINK_ACTION_MACRO: {
            NAME(s, a.u.macro.macroName);
            a.u.macro.macroText = s.text();
            unsigned int n = s.u8() % 3;
            a.u.macro.macroParms.parms = s.alloc<ZQMacroParmStruct>(n);
            a.u.macro.macroParms.numItems = a.u.macro.macroParms.parms ? n : 0;
            for (unsigned int i = 0; i < a.u.macro.macroParms.numItems; ++i) {
                NAME(s, a.u.macro.macroParms.parms[i].name);
                a.u.macro.macroParms.parms[i].value = s.text();
            }
            break;
        }
        case ZQ_ACTIVE_LINK_ACTION_FIELDS:
            SetFields(s, a.u.setFields);
            break;
        case ZQ_ACTIVE_LINK_ACTION_PROCESS:
            a.u.process = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
            a.u.message.messageType = s.u8() % 9;
            a.u.message.messageNum = static_cast<ZQLong32>(s.u32() % 20000) - 100;
            a.u.message.messageText = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_SET_CHAR: {
            ZQFieldCharacteristics &c = a.u.characteristics;
            c.fieldId = s.u8() % 3;
            c.charMenu = s.text();
            unsigned int n = s.u8() % 3;
            c.props.props = s.alloc<ZQPropStruct>(n);
            c.props.numItems = c.props.props ? n : 0;
            // Only the value of a property is filled; its other members stay zero from the
            // allocation.
            for (unsigned int i = 0; i < c.props.numItems; ++i) Value(s, c.props.props[i].value);
            c.focus = s.u8() % 3;
            c.accessOption = s.u8() % 5;
            break;
        }
        case ZQ_ACTIVE_LINK_ACTION_DDE:
            a.u.dde.serviceName = s.text();
            a.u.dde.topic = s.text();
            a.u.dde.action = s.u8() % 5;
            a.u.dde.command = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_FIELDP:
            PushFields(s, a.u.pushFields);
            break;
        case ZQ_ACTIVE_LINK_ACTION_SQL:
            a.u.sqlCommand.command = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_AUTO: {
            ZQAutomationStruct &au = a.u.automation;
            au.autoServerName = s.text();
            au.clsId = s.text();
            au.action = s.text();
            unsigned int n = s.u8() % 3;
            au.methodList.methodList = s.alloc<ZQCOMMethodStruct>(n);
            au.methodList.numItems = au.methodList.methodList ? n : 0;
            // The lists nest, up to two methods with up to two parameters each. Every inner count
            // is set from its own array, so a missing parameter list does not affect the methods
            // around it.
            for (unsigned int i = 0; i < au.methodList.numItems; ++i) {
                ZQCOMMethodStruct &m = au.methodList.methodList[i];
                m.methodName = s.text();
                m.methodIId = s.text();
                ComValue(s, m.methodValue);
                unsigned int p = s.u8() % 3;
                m.parameterList.parameterList = s.alloc<ZQCOMMethodParmStruct>(p);
                m.parameterList.numItems = m.parameterList.parameterList ? p : 0;
                for (unsigned int j = 0; j < m.parameterList.numItems; ++j) {
                    m.parameterList.parameterList[j].parmName = s.text();
                    ComValue(s, m.parameterList.parameterList[j].parmValue);
                }
            }
            break;
        }
        case ZQ_ACTIVE_LINK_ACTION_OPENDLG: {
            ZQOpenDlgStruct &d = a.u.openDlg;
            NAME(s, d.serverName);
            NAME(s, d.schemaName);
            if (s.u8() & 1) FieldAssigns(s, d.inputValueFieldPairs);
            // The query is embedded in the action, so it is filled in place and cannot be missing
            // as a result of Qualifier can.
            QualifierInto(s, d.query, 1);
            d.msg.messageType = s.u8() % 7;
            d.msg.messageText = s.text();
            // Gives -1 to 22: a remainder of 0 becomes -1 and one of 23 becomes 22.
            d.windowMode = static_cast<int32_t>(s.u8() % 24) - 1;
            d.targetLocation = s.text();
            break;
        }
        case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
            Guide(s, a.u.callGuide);
            break;
        case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
            a.u.gotoGuide.label = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_WAIT:
            a.u.waitAction.continueButtonTitle = s.text();
            break;
        case ZQ_ACTIVE_LINK_ACTION_GOTOACTION:
            a.u.gotoAction = {static_cast<unsigned int>(s.u8() % 6), s.u8()};
            break;
        case ZQ_ACTIVE_LINK_ACTION_SERVICE:
            Service(s, a.u.service);
            break;
        default:
            break;
    }
}

// Builds an action list of either kind; build is FilterAction or LinkAction and gets each zeroed
// item in turn. The array has its final size from the start, so addresses noted in Src while
// building stay valid. Counts of 26 and 27 go past the limit.
template <class T, class F>
T *Actions(Src &s, unsigned int &count, F &&build) {
    unsigned int n = s.u8() % 28;  // beyond the 25 a list may hold
    T *items = s.alloc<T>(n);
    count = items ? n : 0;
    for (unsigned int i = 0; i < count; ++i) build(s, items[i]);
    return items;
}

}  // namespace

// The first byte sets the run: bit 0 the client's code set, bits 1 and 2 the kind of record, 0x10
// and 0x20 the flags of the checks that take them. Mode 0x15, for example, picks ISO 8859-2 and a
// filter action list with the first flag on and the second off. Each branch then keeps one order:
// build, check, free the dropped currency records, release.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ZQSessionControlBlock *block = zqfuzz::FuzzSession();
    Src s{data, size};
    uint8_t mode = s.u8();
    // Texts measured as they stand, or grown in the server's code set.
    block->wire.clientCodeSet = (mode & 1) ? ZQ_CODESET_8859_2 : ZQ_CODESET_UTF8;
    // Both code sets are written on every run, so neither carries over from the input before.
    block->wire.serverCodeSet = ZQ_CODESET_UTF8;
    ZQStatusList status = {0, nullptr};
    switch ((mode >> 1) % 4) {
        case 0: {
            // Empty input ends up here: the mode is 0 and Qualifier returns null, so the check and
            // the release are also run on a missing tree.
            ZQQualifierStruct *q = Qualifier(s, 0);
            // What the check returns is not looked at, since rejecting a malformed record is as
            // good an outcome as accepting it. Its messages collect in status.
            ValidateZQQualifierStruct(q, (mode & 0x10) != 0, &status);
            FreeDroppedCurrencies(s);
            // The root came from the allocator, so TRUE releases it as well. The other branches
            // keep their root on the stack and pass FALSE, which releases just what it holds.
            FreeZQQualifierStruct(q, TRUE);
            break;
        }
        case 1: {
            // The empty braces matter: Assign leaves members unset, and both the check and the
            // release would otherwise read leftovers from the stack.
            ZQAssignStruct a = {};
            Assign(s, a, 0);
            ValidateZQAssignStruct(&a, &status);
            FreeDroppedCurrencies(s);
            FreeZQAssignStruct(&a, FALSE);
            break;
        }
        case 2: {
            ZQFilterActionList l = {};
            l.actionList = Actions<ZQFilterActionStruct>(s, l.numItems, FilterAction);
            ValidateZQFilterActionList(&l, (mode & 0x10) != 0, (mode & 0x20) != 0, &status);
            FreeDroppedCurrencies(s);
            FreeZQFilterActionList(&l, FALSE);
            break;
        }
        default: {
            ZQActiveLinkActionList l = {};
            l.actionList = Actions<ZQActiveLinkActionStruct>(s, l.numItems, LinkAction);
            ValidateZQActiveLinkActionList(&l, &status);
            FreeDroppedCurrencies(s);
            FreeZQActiveLinkActionList(&l, FALSE);
            break;
        }
    }
    // Releases the messages of whichever check ran; without this each rejected input would count
    // as a leak.
    FreeZQStatusList(&status, FALSE);
    return 0;
}
