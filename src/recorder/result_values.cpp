// Result printers of values, field-value lists, qualifiers with their operands, sort lists and
// entry-list fields. Built on the base printers of the result frame; nested records are printed
// behind a prefix three blanks deeper, restarting at the margin once the prefix reaches its limit.
#include <string.h>

#include <iterator>
#include <new>
#include <string>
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

// An operand waiting to be printed, with its prefix.
struct OperandAt {
    const ZQFieldValueOrArithStruct *operand;
    std::string indent;
};
using PendingOperands = std::vector<OperandAt>;

// The head of an arithmetic operation; its operands go onto pending, the left one on top.
void ArithHead(const char *indent, const ZQArithOpStruct *value, PendingOperands *pending) {
    if (value == nullptr) return;
    std::string nested =
        OperationHead(indent, "Arithmetic Operation:", value->operation,
                      {kArithOps, std::size(kArithOps), "<undefined operation = %u>"});
    pending->push_back({&value->operandRight, nested});
    if (value->operation != ZQ_ARITH_OP_NEGATE)
        pending->push_back({&value->operandLeft, std::move(nested)});
}

// One operand; the operands of an arithmetic operation it holds go onto pending.
void OperandBody(const char *indent, const ZQFieldValueOrArithStruct *value,
                 PendingOperands *pending) {
    const char *in = indent ? indent : "";
    ZQAPIPrint("%sField, Value, or Arithmetic Struct:\n", in);
    if (const char *word = TagWord(value->tag))
        ZQAPIPrint("%s   Tag: %s\n", in, word);
    else
        ZQAPIPrint("%s   Tag: <undefined tag value = %u>\n", in, value->tag);
    std::string nested = Nested(indent, 40);
    std::string sub = std::string(in) + "   ";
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
            ArithHead(nested.c_str(), u.arithOp, pending);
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
            ZQAPIPrintResZQQualifierStruct(nested.c_str(), u.queryValue->qualifier);
            // The value field has no label of its own: it repeats the server line's label.
            ZQAPIPrintResZQInternalId((sub + "Server:").c_str(), u.queryValue->valueField);
            PrintWord((sub + "Multi Value Code: ").c_str(), u.queryValue->multiMatchCode,
                      {kMultiMatch, std::size(kMultiMatch), "<undefined multi-match value = %u>"});
            break;
        default:
            break;
    }
}

// An operand (or, without one, an arithmetic operation) and everything below it. The operands
// wait on a list of their own, not on the stack: "1+1+..." is as deep as it has terms.
void PrintOperandTree(const char *indent, const ZQFieldValueOrArithStruct *operand,
                      const ZQArithOpStruct *arithOp) {
    PendingOperands pending;
    try {
        if (operand != nullptr)
            OperandBody(indent, operand, &pending);
        else
            ArithHead(indent, arithOp, &pending);
        while (!pending.empty()) {
            OperandAt next = std::move(pending.back());
            pending.pop_back();
            OperandBody(next.indent.c_str(), next.operand, &pending);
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
    // A chain of AND or OR is as deep as it has terms: the nodes wait on a list of their own,
    // each with its prefix told as the caller's prefix or none, followed by a number of blanks.
    struct Pending {
        const ZQQualifierStruct *q;
        bool base;
        size_t blanks;
    };
    const std::string top = indent ? indent : "";
    std::vector<Pending> pending;
    try {
        for (pending.push_back({value, true, 0}); !pending.empty();) {
            Pending p = pending.back();
            pending.pop_back();
            if (p.q == nullptr) continue;
            std::string in = (p.base ? top : std::string()) + std::string(p.blanks, ' ');
            std::string nested =
                OperationHead(in.c_str(), "Qualifier Struct:", p.q->operation,
                              {kQualOps, std::size(kQualOps), "<undefined operation = %u>"});
            // The operands' prefix, as OperationHead made it.
            Pending next = {nullptr, nested.empty() ? false : p.base,
                            nested.empty() ? 0 : p.blanks + 3};
            switch (p.q->operation) {
                case ZQ_COND_OP_AND:
                case ZQ_COND_OP_OR:
                    next.q = p.q->u.andor.operandRight;
                    pending.push_back(next);
                    next.q = p.q->u.andor.operandLeft;
                    pending.push_back(next);
                    break;
                case ZQ_COND_OP_NOT:
                    next.q = p.q->u.notQual;
                    pending.push_back(next);
                    break;
                case ZQ_COND_OP_REL_OP:
                    ZQAPIPrintResZQRelOpStruct(nested.c_str(), p.q->u.relOp);
                    break;
                default:
                    break;
            }
        }
    } catch (const std::bad_alloc &) {
        // The result file is for people: the tree ends where memory did.
    }
}

void ZQAPIPrintResZQRelOpStruct(const char *indent, const ZQRelOpStruct *value) {
    if (value == nullptr) return;
    std::string nested = OperationHead(indent, "Relational Operation:", value->operation,
                                       {kRelOps, std::size(kRelOps), "<undefined operation = %u>"});
    ZQAPIPrintResZQFieldValueOrArithStruct(nested.c_str(), &value->operandLeft);
    ZQAPIPrintResZQFieldValueOrArithStruct(nested.c_str(), &value->operandRight);
}

void ZQAPIPrintResZQArithOpStruct(const char *indent, const ZQArithOpStruct *value) {
    PrintOperandTree(indent, nullptr, value);
}

void ZQAPIPrintResZQFieldValueOrArithStruct(const char *indent,
                                            const ZQFieldValueOrArithStruct *value) {
    if (value != nullptr) PrintOperandTree(indent, value, nullptr);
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
