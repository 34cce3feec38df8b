// The list shapes of the command file, shared by the record writers: a counted list (the count
// line, then each item), a pointer list (the count line, then "F" for an absent item or "T" and
// the item) and bytes in hexadecimal.
#ifndef ZQ_RECORDER_WRITER_LISTS_H
#define ZQ_RECORDER_WRITER_LISTS_H

#include <new>
#include <vector>

#include "recorder/recorder.h"

namespace zqlog {

// An absent list is the line "0"; a list without an array counts as empty.
template <typename List, typename Item, typename Write>
void CountedList(const List *list, Item *List::*items, Write write) {
    if (list == nullptr) {
        LogPrint("0\n");
        return;
    }
    unsigned n = (list->*items) ? list->numItems : 0;
    LogPrintNumberLine(n);
    for (unsigned i = 0; i < n; ++i) write((list->*items)[i]);
}

template <typename List, typename Item, typename Write>
void PointerList(const List *list, Item **List::*items, Write write) {
    CountedList(list, items, [&](const Item *item) {
        LogPrintBooleanLine(item != nullptr);
        if (item) write(*item);
    });
}

// Bytes as "%x" each on a line of its own and an empty line after the last; nothing for none.
inline void HexLines(const unsigned char *bytes, unsigned n) {
    if (n == 0) return;
    for (unsigned i = 0; i < n; ++i) LogPrint("%x\n", bytes[i]);
    LogPrintEmptyLine();
}

// A bit mask as the count of its set bits among the lowest `bits`, then each set bit's number.
inline void SetBits(uint32_t mask, unsigned bits) {
    unsigned n = 0;
    for (unsigned b = 0; b < bits; ++b) n += (mask >> b) & 1u;
    LogPrintNumberLine(n);
    for (unsigned b = 0; b < bits; ++b)
        if ((mask >> b) & 1u) LogPrintNumberLine(b);
}

// A time of the month, week and day: the day-of-month, weekday and hour masks, then the minute.
inline void DayMasks(const ZQDayStruct &day) {
    SetBits(static_cast<uint32_t>(day.monthday), 31);
    SetBits(static_cast<uint32_t>(day.weekday), 7);
    SetBits(static_cast<uint32_t>(day.hourmask), 24);
    LogPrintNumberLine(day.minute);
}

// A qualifier tree, plain or multi-form: absent "0", else the operation, then both operands of
// AND and OR, the operand of NOT, or the relational operation. The nodes wait on a list of their
// own, not on the stack: a chain of AND or OR is as deep as it has terms.
template <typename Qualifier, typename Relation>
void QualifierTree(const Qualifier *top, void (*relation)(const Relation *)) {
    std::vector<const Qualifier *> pending;
    try {
        for (pending.push_back(top); !pending.empty();) {
            const Qualifier *q = pending.back();
            pending.pop_back();
            if (q == nullptr) {
                LogPrint("0\n");
                continue;
            }
            LogPrintNumberLine(q->operation);
            switch (q->operation) {
                case ZQ_COND_OP_AND:
                case ZQ_COND_OP_OR:
                    pending.push_back(q->u.andor.operandRight);
                    pending.push_back(q->u.andor.operandLeft);
                    break;
                case ZQ_COND_OP_NOT:
                    pending.push_back(q->u.notQual);
                    break;
                case ZQ_COND_OP_REL_OP:
                    relation(q->u.relOp);
                    break;
                default:
                    break;
            }
        }
    } catch (const std::bad_alloc &) {
        // The recorder reports nothing; the entry ends where memory did.
    }
}

// A relational operation: the operation, the left operand and the right.
template <typename Operation, typename Operand>
void OperationLines(const Operation *op, void (*operand)(const Operand *)) {
    if (op == nullptr) return;
    LogPrintNumberLine(op->operation);
    operand(&op->operandLeft);
    operand(&op->operandRight);
}

// An arithmetic operation, plain or multi-form: the operation, the left operand (none for
// NEGATE) and the right, each operation below in its place. The operands wait on a list of
// their own, not on the stack: "1+1+..." is as deep as it has terms. operand(value, arithmetic)
// writes one operand, handing an operation it holds to arithmetic.
template <typename Operation, typename Operand>
void ArithmeticLines(const Operation *top, Operand &&operand) {
    std::vector<decltype(&top->operandLeft)> pending;
    auto arithmetic = [&pending](const Operation *op) {
        if (op == nullptr) return;
        LogPrintNumberLine(op->operation);
        pending.push_back(&op->operandRight);
        if (op->operation != ZQ_ARITH_OP_NEGATE) pending.push_back(&op->operandLeft);
    };
    try {
        for (arithmetic(top); !pending.empty();) {
            auto *value = pending.back();
            pending.pop_back();
            operand(value, arithmetic);
        }
    } catch (const std::bad_alloc &) {
        // The recorder reports nothing; the entry ends where memory did.
    }
}

// An operand, plain or multi-form: absent nothing, else the tag, then its arm. field writes a
// field reference (the plain field id, or the multi-form's alias and id), arithmetic the
// arithmetic operation and currencyField the field of a currency part; other writes the arms
// only one of the forms has.
template <typename Operand, typename Field, typename Arithmetic, typename CurrencyField,
          typename Other>
void OperandLines(const Operand *value, Field field, Arithmetic arithmetic,
                  CurrencyField currencyField, Other other) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->tag);
    const auto &u = value->u;
    switch (value->tag) {
        case ZQ_FIELD:
        case ZQ_FIELD_TRAN:
        case ZQ_FIELD_DB:
        case 99:
            field(u.fieldId);
            break;
        case ZQ_VALUE:
            LogValueStruct(&u.value);
            break;
        case ZQ_ARITHMETIC:
            arithmetic(u.arithOp);
            break;
        case ZQ_STAT_HISTORY:
            LogPrintNumberLine(static_cast<unsigned>(u.statHistory.enumVal));
            LogPrintNumberLine(u.statHistory.userOrTime);
            break;
        case ZQ_VALUE_SET:
            LogValueList(&u.valueSet);
            break;
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT:
            if (u.currencyField == nullptr) break;
            currencyField(*u.currencyField);
            LogPrintNumberLine(u.currencyField->partTag);
            if (u.currencyField->partTag == 4) LogPrintCharLine(u.currencyField->currencyCode);
            break;
        default:
            other(value->tag, u);
            break;
    }
}

}  // namespace zqlog

#endif
