// Result printers of values, field-value lists, qualifiers with their operands, sort lists and
// entry-list fields. Built on the base printers of the result frame; nested records are printed
// behind a prefix three blanks deeper, restarting at the margin once the prefix reaches its limit.
#include <string.h>

#include <iterator>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "recorder/printer_words.h"
#include "recorder/recorder.h"

namespace {

using zqprint::kArithOps;
using zqprint::Nested;
using zqprint::PrintWord;
using zqprint::Words;

struct TypeWord {
    unsigned type;
    const char *word;
};
const TypeWord kTypeWords[] = {
    {ZQ_DATA_TYPE_KEYWORD, "(keyword)"},
    {ZQ_DATA_TYPE_INTEGER, "(integer)"},
    {ZQ_DATA_TYPE_REAL, "(real)"},
    {ZQ_DATA_TYPE_CHAR, "(char)"},
    {ZQ_DATA_TYPE_DIARY, "(diary)"},
    {ZQ_DATA_TYPE_ENUM, "(enumerated)"},
    {ZQ_DATA_TYPE_TIME, "(timestamp)"},
    {ZQ_DATA_TYPE_BITMASK, "(bitmask)"},
    {ZQ_DATA_TYPE_BYTES, "(bytelist)"},
    {ZQ_DATA_TYPE_DECIMAL, "(decimal)"},
    {ZQ_DATA_TYPE_ATTACH, "(attachment)"},
    {ZQ_DATA_TYPE_CURRENCY, "(currency)"},
    {ZQ_DATA_TYPE_DATE, "(date)"},
    {ZQ_DATA_TYPE_TIME_OF_DAY, "(timeofday)"},
    {ZQ_DATA_TYPE_JOIN, "(join)"},
    {ZQ_DATA_TYPE_TRIM, "(trim)"},
    {ZQ_DATA_TYPE_CONTROL, "(control)"},
    {ZQ_DATA_TYPE_PAGE, "(page)"},
    {ZQ_DATA_TYPE_PAGE_HOLDER, "(pageholder)"},
    {ZQ_DATA_TYPE_ATTACH_POOL, "(attachmentpool)"},
    {ZQ_DATA_TYPE_ULONG, "(ulong)"},
    {ZQ_DATA_TYPE_COORDS, "(coordlist)"},
    {ZQ_DATA_TYPE_VIEW, "(view)"},
    {ZQ_DATA_TYPE_DISPLAY, "(display)"},
};

const char *TypeWordOf(unsigned type) {
    for (const auto &t : kTypeWords)
        if (t.type == type) return t.word;
    return nullptr;
}

const char *const kQualOps[] = {"<none>", "AND", "OR", "NOT", "RELATIONAL OPERATION"};
const char *const kRelOps[] = {nullptr, "EQUAL",      "GREATER",   "GREATER_EQUAL",
                               "LESS",  "LESS_EQUAL", "NOT_EQUAL", "LIKE",
                               "IN",    "NOT_IN"};
const char *const kUserOrTime[] = {nullptr, "USER", "TIME"};
const char *const kMultiMatch[] = {nullptr, "ERROR", "FIRST", "SET"};
const char *const kSortOrders[] = {nullptr, "ASCENDING", "DESCENDING"};

// The title of an operation record and its operation in words; returns the nested prefix.
std::string OperationHead(const char *indent, const char *title, unsigned operation,
                          const Words &words) {
    const char *in = indent ? indent : "";
    ZQAPIPrint("%s%s\n", in, title);
    PrintWord((std::string(in) + "   Operation: ").c_str(), operation, words);
    return Nested(indent, 40);
}

const char *TagWord(unsigned tag) {
    switch (tag) {
        case ZQ_FIELD:
            return "FIELD";
        case ZQ_VALUE:
            return "VALUE";
        case ZQ_ARITHMETIC:
            return "ARITHMETIC";
        case ZQ_STAT_HISTORY:
            return "STAT HISTORY";
        case ZQ_VALUE_SET:
            return "VALUE SET";
        case ZQ_CURRENCY_FLD:
            return "CURRENCY FIELD";
        case ZQ_FIELD_TRAN:
            return "FIELD TRAN";
        case ZQ_FIELD_DB:
            return "FIELD DB";
        case ZQ_LOCAL_VARIABLE:
            return "LOCAL VARIABLE";
        case ZQ_QUERY:
            return "QUERY";
        case ZQ_CURRENCY_FLD_TRAN:
            return "CURRENCY FIELD TRAN";
        case ZQ_CURRENCY_FLD_DB:
            return "CURRENCY FIELD DB";
        case ZQ_CURRENCY_FLD_CURRENT:
            return "CURRENCY FIELD (current screen)";
        case 99:
            return "FIELD (current screen)";
        default:
            return nullptr;
    }
}

// The core field whose text value is an entry's status history.
constexpr ZQInternalId kStatusHistoryField = 15;

// What the printers of a qualifier and of its operands have still to print, each with its
// prefix: a node of a qualifier, a relational or arithmetic operation, an operand, or the lines
// that follow the qualifier of a subquery. They wait on a list of their own, not on the stack: a
// chain of AND or OR is as deep as it has terms, "1+1+..." too, and subqueries nest as deep as a
// caller builds them.
enum class Part { Qualifier, Relation, Arithmetic, Operand, SubqueryEnd };
struct PendingPart {
    Part part;
    const void *record;
    std::string indent;
};
using PendingParts = std::vector<PendingPart>;

// A node of a qualifier; its operands, or its relational operation, go onto pending.
void QualifierHead(const std::string &indent, const ZQQualifierStruct *value,
                   PendingParts *pending) {
    if (value == nullptr) return;
    std::string nested =
        OperationHead(indent.c_str(), "Qualifier Struct:", value->operation,
                      {kQualOps, std::size(kQualOps), "<undefined operation = %u>"});
    switch (value->operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            pending->push_back({Part::Qualifier, value->u.andor.operandRight, nested});
            pending->push_back({Part::Qualifier, value->u.andor.operandLeft, std::move(nested)});
            break;
        case ZQ_COND_OP_NOT:
            pending->push_back({Part::Qualifier, value->u.notQual, std::move(nested)});
            break;
        case ZQ_COND_OP_REL_OP:
            pending->push_back({Part::Relation, value->u.relOp, std::move(nested)});
            break;
        default:
            break;
    }
}

// The head of a relational or an arithmetic operation; its operands go onto pending, the left
// one on top.
template <typename Operation>
void OperationParts(const std::string &indent, const char *title, const Operation *value,
                    const Words &words, PendingParts *pending) {
    if (value == nullptr) return;
    std::string nested = OperationHead(indent.c_str(), title, value->operation, words);
    pending->push_back({Part::Operand, &value->operandRight, nested});
    if (!std::is_same_v<Operation, ZQArithOpStruct> || value->operation != ZQ_ARITH_OP_NEGATE)
        pending->push_back({Part::Operand, &value->operandLeft, std::move(nested)});
}

void ArithHead(const std::string &indent, const ZQArithOpStruct *value, PendingParts *pending) {
    OperationParts(indent, "Arithmetic Operation:", value,
                   {kArithOps, std::size(kArithOps), "<undefined operation = %u>"}, pending);
}

// One operand; an arithmetic operation it holds, or the qualifier of its subquery and the lines
// after it, go onto pending.
void OperandBody(const std::string &indent, const ZQFieldValueOrArithStruct *value,
                 PendingParts *pending) {
    const char *in = indent.c_str();
    ZQAPIPrint("%sField, Value, or Arithmetic Struct:\n", in);
    if (const char *word = TagWord(value->tag))
        ZQAPIPrint("%s   Tag: %s\n", in, word);
    else
        ZQAPIPrint("%s   Tag: <undefined tag value = %u>\n", in, value->tag);
    std::string nested = Nested(in, 40);
    std::string sub = indent + "   ";
    const auto &u = value->u;
    switch (value->tag) {
        case ZQ_FIELD:
        case ZQ_FIELD_TRAN:
        case ZQ_FIELD_DB:
        case 99:
            ZQAPIPrintResZQInternalId((sub + "Field Id:").c_str(), u.fieldId);
            break;
        case ZQ_VALUE:
            ZQAPIPrintResZQValueStruct(nested.c_str(), &u.value);
            break;
        case ZQ_ARITHMETIC:
            ArithHead(nested, u.arithOp, pending);
            break;
        case ZQ_VALUE_SET:
            ZQAPIPrintResZQValueList(nested.c_str(), &u.valueSet);
            break;
        case ZQ_STAT_HISTORY:
            ZQAPIPrintResZQInternalId((sub + "Enumerated value index:").c_str(),
                                      u.statHistory.enumVal);
            PrintWord((sub + "User or Time: ").c_str(), u.statHistory.userOrTime,
                      {kUserOrTime, std::size(kUserOrTime), "<undefined value = %u>"});
            break;
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT:
            if (u.currencyField == nullptr) break;
            ZQAPIPrintResZQInternalId((sub + "Field Id:").c_str(), u.currencyField->fieldId);
            ZQAPIPrintResZQInternalId((sub + "Currency part tag:").c_str(),
                                      u.currencyField->partTag);
            if (u.currencyField->partTag == 4)
                ZQAPIPrint("%sCurrency Code: %s\n", sub.c_str(), u.currencyField->currencyCode);
            break;
        case ZQ_LOCAL_VARIABLE:
            ZQAPIPrintResZQInternalId((sub + "Local Variable number:").c_str(), u.variable);
            break;
        case ZQ_QUERY:
            if (u.queryValue == nullptr) break;
            ZQAPIPrintResChar((sub + "Schema:").c_str(), u.queryValue->schema);
            ZQAPIPrintResChar((sub + "Server:").c_str(), u.queryValue->server);
            pending->push_back({Part::SubqueryEnd, u.queryValue, std::move(sub)});
            pending->push_back({Part::Qualifier, u.queryValue->qualifier, std::move(nested)});
            break;
        default:
            break;
    }
}

// The lines of a subquery after its qualifier.
void SubqueryEnd(const std::string &sub, const ZQQueryValueStruct *value) {
    // The value field has no label of its own: it repeats the server line's label.
    ZQAPIPrintResZQInternalId((sub + "Server:").c_str(), value->valueField);
    PrintWord((sub + "Multi Value Code: ").c_str(), value->multiMatchCode,
              {kMultiMatch, std::size(kMultiMatch), "<undefined multi-match value = %u>"});
}

// A part and everything below it.
void PrintParts(Part part, const void *record, const char *indent) {
    PendingParts pending;
    try {
        for (pending.push_back({part, record, indent ? indent : ""}); !pending.empty();) {
            PendingPart p = std::move(pending.back());
            pending.pop_back();
            switch (p.part) {
                case Part::Qualifier:
                    QualifierHead(p.indent, static_cast<const ZQQualifierStruct *>(p.record),
                                  &pending);
                    break;
                case Part::Relation:
                    OperationParts(
                        p.indent,
                        "Relational Operation:", static_cast<const ZQRelOpStruct *>(p.record),
                        {kRelOps, std::size(kRelOps), "<undefined operation = %u>"}, &pending);
                    break;
                case Part::Arithmetic:
                    ArithHead(p.indent, static_cast<const ZQArithOpStruct *>(p.record), &pending);
                    break;
                case Part::Operand:
                    OperandBody(p.indent, static_cast<const ZQFieldValueOrArithStruct *>(p.record),
                                &pending);
                    break;
                case Part::SubqueryEnd:
                    SubqueryEnd(p.indent, static_cast<const ZQQueryValueStruct *>(p.record));
                    break;
            }
        }
    } catch (const std::bad_alloc &) {
        // The result file is for people: the tree ends where memory did.
    }
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQValueStruct(const char *header, const ZQValueStruct *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    ZQAPIPrint("%sValue: ", in);
    const char *word = TypeWordOf(value->dataType);
    const auto &u = value->u;
    int lead = static_cast<int>(strlen(in)) + 7;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_NULL:
            ZQAPIPrint("NULL\n");
            break;
        case ZQ_DATA_TYPE_KEYWORD:
            ZQAPIPrintResInt(word, static_cast<int>(u.keyNum));
            break;
        case ZQ_DATA_TYPE_INTEGER:
            ZQAPIPrintResInt(word, u.intVal);
            break;
        case ZQ_DATA_TYPE_REAL:
            ZQAPIPrintResReal(word, u.realVal);
            break;
        case ZQ_DATA_TYPE_DIARY:
            ZQAPIPrintResDiary(word, u.charVal);
            break;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            ZQAPIPrintResChar(word, u.charVal);
            break;
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
            ZQAPIPrintResInt(word, static_cast<int>(u.enumVal));
            break;
        case ZQ_DATA_TYPE_TIME:
            ZQAPIPrintResZQTimestamp(word, u.timeVal);
            break;
        case ZQ_DATA_TYPE_DATE:
            ZQAPIPrintResInt(word, u.dateVal);
            break;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            ZQAPIPrintResZQTime(word, u.timeOfDayVal);
            break;
        case ZQ_DATA_TYPE_ULONG:
            ZQAPIPrint("%s %u\n", word, u.ulongVal);
            break;
        case ZQ_DATA_TYPE_BYTES:
            ZQAPIPrintResZQByteList(word, "         ", u.byteListVal);
            break;
        case ZQ_DATA_TYPE_ATTACH:
            ZQAPIPrintResZQAttach(word, lead, u.attachVal);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            ZQAPIPrintResCurrency(word, u.currencyVal);
            break;
        case ZQ_DATA_TYPE_COORDS:
            ZQAPIPrintResZQCoordList(word, lead, u.coordListVal);
            break;
        default:
            if (word)
                ZQAPIPrint("%s\n", word);
            else
                ZQAPIPrint("<undefined data type tag = %u>\n", value->dataType);
            break;
    }
}

// A password keeps its value type on the line; the text is never printed.
void ZQAPIPrintResMaskedValue(const char *header, const ZQValueStruct *value) {
    const char *word = value ? TypeWordOf(value->dataType) : nullptr;
    ZQAPIPrint("%sValue: %s %s\n", header ? header : "", word ? word : "(char)",
               ZQ_LOG_MASKED_VALUE);
}

void ZQAPIPrintResZQValueList(const char *header, const ZQValueList *value) {
    unsigned n = value && value->valueList ? value->numItems : 0;
    ZQAPIPrint("%sValue List: %u items\n", header ? header : "", n);
    std::string nested = Nested(header, 40);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQValueStruct(nested.c_str(), &value->valueList[i]);
}

void ZQAPIPrintResZQFieldValueStruct(const char *indent, const ZQFieldValueStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("%sField Value Struct:\n", indent ? indent : "");
    std::string nested = Nested(indent, 50);
    ZQAPIPrint("%sField Id: %u\n", nested.c_str(), value->fieldId);
    if (ZqLogIsSecretField(value->fieldId))
        ZQAPIPrintResMaskedValue(nested.c_str(), &value->value);
    else if (value->fieldId == kStatusHistoryField && value->value.dataType == ZQ_DATA_TYPE_CHAR)
        ZQAPIPrintResStatusHistory((nested + "Value:").c_str(), value->value.u.charVal);
    else
        ZQAPIPrintResZQValueStruct(nested.c_str(), &value->value);
}

void ZQAPIPrintResZQFieldValueList(const char *indent, const ZQFieldValueList *value) {
    unsigned n = value && value->fieldValueList ? value->numItems : 0;
    ZQAPIPrint("%sField Value List: %u items\n", indent ? indent : "", n);
    std::string nested = Nested(indent, 50);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQFieldValueStruct(nested.c_str(), &value->fieldValueList[i]);
}

void ZQAPIPrintResZQQualifierStruct(const char *indent, const ZQQualifierStruct *value) {
    PrintParts(Part::Qualifier, value, indent);
}

void ZQAPIPrintResZQRelOpStruct(const char *indent, const ZQRelOpStruct *value) {
    PrintParts(Part::Relation, value, indent);
}

void ZQAPIPrintResZQArithOpStruct(const char *indent, const ZQArithOpStruct *value) {
    PrintParts(Part::Arithmetic, value, indent);
}

void ZQAPIPrintResZQFieldValueOrArithStruct(const char *indent,
                                            const ZQFieldValueOrArithStruct *value) {
    if (value != nullptr) PrintParts(Part::Operand, value, indent);
}

void ZQAPIPrintResZQSortList(const char *indent, const ZQSortList *value) {
    const char *in = indent ? indent : "";
    unsigned n = value && value->sortList ? value->numItems : 0;
    ZQAPIPrint("%sSort List: %u items\n", in, n);
    for (unsigned i = 0; i < n; ++i) {
        ZQAPIPrint("%s   Sort Struct:\n", in);
        ZQAPIPrint("%s      Field Id: %d\n", in, static_cast<int>(value->sortList[i].fieldId));
        PrintWord((std::string(in) + "      Sort Order: ").c_str(), value->sortList[i].sortOrder,
                  {kSortOrders, std::size(kSortOrders), "<undefined sort order = %u>"});
    }
}

void ZQAPIPrintResZQEntryListFieldStruct(const char *indent, const ZQEntryListFieldStruct *value) {
    if (value == nullptr) return;
    const char *in = indent ? indent : "";
    ZQAPIPrint("%sEntry List Field Struct:\n", in);
    ZQAPIPrint("%s   Field Id: %d\n", in, static_cast<int>(value->fieldId));
    ZQAPIPrint("%s   Column Width: %u\n", in, value->columnWidth);
    ZQAPIPrint("%s   Separator: %s\n", in, value->separator);
}

void ZQAPIPrintResZQEntryListFieldList(const char *indent, const ZQEntryListFieldList *value) {
    unsigned n = value && value->fieldsList ? value->numItems : 0;
    ZQAPIPrint("%sEntry List Field List: %u items\n", indent ? indent : "", n);
    std::string nested = Nested(indent, 50);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQEntryListFieldStruct(nested.c_str(), &value->fieldsList[i]);
}

}  // extern "C"
