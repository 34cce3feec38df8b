// Command-file writers of the caller's records: each member on a line of its own in a fixed
// order, nested records in turn, so that a driver reads the file back item by item. Passwords
// (fields 102 and 123, the password options of the server) are written as a placeholder.
#include <inttypes.h>

#include "base/stack_room.h"
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

namespace {

using zqlog::CountedList;

// Gives CountedList a plain function to call for the lists whose items are bare numbers.
void Number(unsigned v) {
    LogPrintNumberLine(v);
}

// Takes the same form as a character value from LogValueStruct, type and then text, so a reader
// parses it like any other value. The real data type of the password does not appear.
void MaskedValue() {
    LogPrintNumberLine(ZQ_DATA_TYPE_CHAR);
    LogPrintCharLine(ZQ_LOG_MASKED_VALUE);
}

// A numbered value (a field's, a server option's): the number, then the value record, or the
// masked value when it is a password.
void NumberedValue(unsigned number, const ZQValueStruct &value, bool secret) {
    // The number is written even for a secret, so the file still shows which field or option was
    // set. The caller decides on secrecy, because fields and server options are numbered
    // separately and each has its own test.
    LogPrintNumberLine(number);
    if (secret)
        MaskedValue();
    else
        LogValueStruct(&value);
}

void Currency(const ZQCurrencyStruct *c) {
    // An absent currency takes one empty line instead of the three lines for value, code and
    // conversion date.
    if (c == nullptr) {
        LogPrintEmptyLine();
        return;
    }
    LogTruncateChar(c->value);
    LogTruncateChar(c->currencyCode);
    LogPrint("%ld\n", static_cast<long>(c->conversionDate));
}

// An operand: its tag, then its arm; arithmetic writes the arithmetic operation it holds. The
// qualifier of a subquery is written by recursion, a level a subquery: deeper than the calling
// thread's stack carries, where no call could send one either, it is written as absent.
template <typename Arithmetic>
void OperandLines(const ZQFieldValueOrArithStruct *value, const Arithmetic &arithmetic) {
    // The field callback takes its argument as auto, so it accepts whatever id type the walker
    // passes. Local variables and subqueries share the last callback, which tells them apart by
    // tag.
    zqlog::OperandLines(
        value, [](auto fieldId) { LogPrintNumberLine(fieldId); }, arithmetic,
        [](const ZQCurrencyPartStruct &c) { LogPrintNumberLine(c.fieldId); },
        [](unsigned tag, const auto &u) {
            switch (tag) {
                case ZQ_LOCAL_VARIABLE:
                    LogPrintNumberLine(u.variable);
                    break;
                case ZQ_QUERY: {
                    if (u.queryValue == nullptr) break;
                    LogPrintCharLine(u.queryValue->schema);
                    LogPrintCharLine(u.queryValue->server);
                    // Passing null for the qualifier stops only the descent; the value field and
                    // match code after it are still written, so the outer levels finish in their
                    // normal order.
                    LogQualifierStruct(zq::StackHasRoom() ? u.queryValue->qualifier : nullptr);
                    LogPrintNumberLine(u.queryValue->valueField);
                    LogPrintNumberLine(u.queryValue->multiMatchCode);
                    break;
                }
                default:
                    break;
            }
        });
}

}  // namespace

extern "C" {

void LogInternalIdList(const ZQInternalIdList *value) {
    // The list types name their arrays differently, so each writer passes a pointer to the member
    // that holds the items.
    CountedList(value, &ZQInternalIdList::internalIdList, Number);
}

void LogUnsignedIntList(const ZQUnsignedIntList *value) {
    CountedList(value, &ZQUnsignedIntList::intList, Number);
}

void LogTimestampList(const ZQTimestampList *value) {
    // The cast turns the timestamp into the unsigned number that the line printer is given
    // elsewhere in this file.
    CountedList(value, &ZQTimestampList::timestampList,
                [](ZQTimestamp t) { LogPrintNumberLine(static_cast<unsigned>(t)); });
}

void LogServerInfoRequestList(const ZQServerInfoRequestList *value) {
    CountedList(value, &ZQServerInfoRequestList::requestList, Number);
}

void LogFullTextInfoRequestList(const ZQFullTextInfoRequestList *value) {
    CountedList(value, &ZQFullTextInfoRequestList::requestList, Number);
}

void LogBooleanList(const ZQBooleanList *value) {
    CountedList(value, &ZQBooleanList::booleanList, LogPrintBooleanLine);
}

void LogEntryIdList(const ZQEntryIdList *value) {
    CountedList(value, &ZQEntryIdList::entryIdList,
                [](const ZQEntryIdType &id) { LogPrintCharLine(id); });
}

void LogEntryIdListList(const ZQEntryIdListList *value) {
    // Each inner list is written as a complete list by LogEntryIdList, which keeps the boundaries
    // between the lists visible.
    CountedList(value, &ZQEntryIdListList::entryIdList,
                [](const ZQEntryIdList &ids) { LogEntryIdList(&ids); });
}

void LogNameList(const ZQNameList *value) {
    CountedList(value, &ZQNameList::nameList,
                [](const ZQNameType &name) { LogPrintCharLine(name); });
}

void LogTextStringList(const ZQTextStringList *value) {
    CountedList(value, &ZQTextStringList::stringList, LogBooleanTruncateChar);
}

void LogValueStruct(const ZQValueStruct *value) {
    // A null value writes nothing, not even a type. Otherwise the type line comes first, because
    // LogValue writes the bare value and a reader needs the type to interpret it.
    if (value == nullptr) return;
    LogPrintNumberLine(value->dataType);
    LogValue(value);
}

void LogValue(const ZQValueStruct *value) {
    if (value == nullptr) return;
    const auto &u = value->u;
    // The data type selects the union member to read, so a case must use the member that belongs
    // to its type. A type without a case writes no value line.
    switch (value->dataType) {
        case ZQ_DATA_TYPE_KEYWORD:
            LogPrint("%u\n", u.keyNum);
            break;
        case ZQ_DATA_TYPE_ULONG:
            LogPrint("%u\n", u.ulongVal);
            break;
        case ZQ_DATA_TYPE_INTEGER:
            // The cast makes the argument match %ld whatever the width of the member's own type;
            // the enum and time cases do the same.
            LogPrint("%ld\n", static_cast<long>(u.intVal));
            break;
        case ZQ_DATA_TYPE_REAL:
            // This format keeps six decimals: 2.5 is written as 2.500000 and 0.1234567 as
            // 0.123457, so small digits are lost in the file.
            LogPrint("%lf\n", u.realVal);
            break;
        // All these types hold their value as text in charVal; a decimal is therefore written
        // digit for digit, without the rounding of a real.
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            LogTruncateChar(u.charVal);
            break;
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
            LogPrint("%ld\n", static_cast<long>(u.enumVal));
            break;
        // Times, dates and times of day are written as raw numbers, not as formatted text, which
        // keeps them independent of locale and time zone.
        case ZQ_DATA_TYPE_TIME:
        case ZQ_DATA_TYPE_DATE:
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            LogPrint("%ld\n", static_cast<long>(u.timeVal));
            break;
        // From here on the members are pointers that may be null, and the called writers decide
        // what that means: LogByteList and LogAttachProp write nothing, Currency writes an empty
        // line.
        case ZQ_DATA_TYPE_BYTES:
            LogByteList(u.byteListVal);
            break;
        case ZQ_DATA_TYPE_ATTACH:
            LogAttachProp(u.attachVal);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            Currency(u.currencyVal);
            break;
        case ZQ_DATA_TYPE_COORDS:
            LogCoordList(u.coordListVal);
            break;
        default:
            break;
    }
}

void LogValueList(const ZQValueList *value) {
    CountedList(value, &ZQValueList::valueList, [](const ZQValueStruct &v) { LogValueStruct(&v); });
}

void LogByteList(const ZQByteList *value) {
    if (value == nullptr) return;
    // With a null array the count becomes 0, so HexLines is not asked for bytes that do not exist
    // and the count line agrees with the output.
    unsigned n = value->bytes ? value->numItems : 0;
    LogPrintNumberLine(value->type);
    LogPrintNumberLine(n);
    zqlog::HexLines(value->bytes, n);
}

void LogCoordList(const ZQCoordList *value) {
    CountedList(value, &ZQCoordList::coords, [](const ZQCoordStruct &c) {
        LogPrint("%ld\n%ld\n", static_cast<long>(c.x), static_cast<long>(c.y));
    });
}

void LogAttachProp(const ZQAttachStruct *value) {
    if (value == nullptr) return;
    // A null name is left out altogether instead of giving an empty line. The location type is
    // always written, and a file name follows only for a file location that has one; the contents
    // of a buffer are not written here.
    if (value->name) LogPrintCharLine(value->name);
    LogPrintNumberLine(value->loc.locType);
    if (value->loc.locType == ZQ_LOC_FILENAME && value->loc.u.filename)
        LogPrintCharLine(value->loc.u.filename);
}

void LogLocator(const ZQLocStruct *value) {
    // Writes a description instead of a type number, and treats a null locator and one of type 0
    // alike. A type not tested here writes no line.
    if (value == nullptr || value->locType == 0)
        LogPrintCharLine("<Call was made with NULL locator>");
    else if (value->locType == ZQ_LOC_FILENAME)
        LogPrintCharLine(value->u.filename);
    else if (value->locType == ZQ_LOC_BUFFER)
        LogPrintCharLine("<Call was made with memory buffer>");
}

void LogFieldValueStruct(const ZQFieldValueStruct *value) {
    // The secrecy test is made here, for the single record, so each caller that writes a field
    // value through this function gets the masking.
    if (value) NumberedValue(value->fieldId, value->value, ZqLogIsSecretField(value->fieldId));
}

void LogFieldValueList(const ZQFieldValueList *value) {
    // Goes through LogFieldValueStruct rather than LogValueStruct, which would write passwords in
    // clear.
    CountedList(value, &ZQFieldValueList::fieldValueList,
                [](const ZQFieldValueStruct &fv) { LogFieldValueStruct(&fv); });
}

void LogPropList(const ZQPropList *value) {
    CountedList(value, &ZQPropList::props, [](const ZQPropStruct &p) {
        LogPrintNumberLine(p.prop);
        LogValueStruct(&p.value);
    });
}

void LogQualifierStruct(const ZQQualifierStruct *value) {
    // Qualifiers, relational operations, operands and arithmetic call one another in a circle: a
    // subquery operand brings the recursion back to this function.
    zqlog::QualifierTree(value, LogRelopStruct);
}

void LogRelopStruct(const ZQRelOpStruct *value) {
    zqlog::OperationLines(value, LogFieldValueOrArithStruct);
}

void LogArithOpStruct(const ZQArithOpStruct *value) {
    // ArithmeticLines supplies the callback for arithmetic nested in an operand, and it is passed
    // on so that the walker keeps control of the nesting.
    zqlog::ArithmeticLines(value,
                           [](const ZQFieldValueOrArithStruct *operand, const auto &arithmetic) {
                               OperandLines(operand, arithmetic);
                           });
}

void LogFieldValueOrArithStruct(const ZQFieldValueOrArithStruct *value) {
    // Used for operands outside arithmetic, such as the sides of a relational operation;
    // arithmetic found there starts at LogArithOpStruct.
    OperandLines(value, LogArithOpStruct);
}

void LogQualifierList(const ZQQualifierList *value) {
    // A null list writes nothing at all, not even a count.
    if (value == nullptr) return;
    CountedList(value, &ZQQualifierList::qualifierList,
                [](const ZQQualifierStruct &q) { LogQualifierStruct(&q); });
}

void LogSortStruct(const ZQSortStruct *value) {
    if (value) LogPrint("%u\n%u\n", value->fieldId, value->sortOrder);
}

void LogSortList(const ZQSortList *value) {
    CountedList(value, &ZQSortList::sortList, [](const ZQSortStruct &s) { LogSortStruct(&s); });
}

void LogEntryListFieldStruct(const ZQEntryListFieldStruct *value) {
    if (value) LogPrint("%u\n%u\n%s\n", value->fieldId, value->columnWidth, value->separator);
}

void LogEntryListFieldList(const ZQEntryListFieldList *value) {
    CountedList(value, &ZQEntryListFieldList::fieldsList,
                [](const ZQEntryListFieldStruct &f) { LogEntryListFieldStruct(&f); });
}

void LogServerInfoStruct(const ZQServerInfoStruct *value) {
    // Uses the test for server options, not the one for fields, since the same number can be a
    // password in one and ordinary data in the other.
    if (value)
        NumberedValue(value->operation, value->value, ZqLogIsSecretServerOption(value->operation));
}

void LogServerInfoList(const ZQServerInfoList *value) {
    // Each entry passes through LogServerInfoStruct, so password options are masked in lists too.
    CountedList(value, &ZQServerInfoList::serverInfoList,
                [](const ZQServerInfoStruct &s) { LogServerInfoStruct(&s); });
}

}  // extern "C"
