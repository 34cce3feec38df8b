// Result printers of workflow assignments: the assignment's type in words and its record behind
// the nested prefix (limit 40), field assignments and their lists. The key argument of ENCRYPT
// and DECRYPT given as a value is printed masked.
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "recorder/printer_words.h"
#include "recorder/recorder.h"

using zqprint::kArithOps;
using zqprint::Nested;
using zqprint::PrintWord;
using zqprint::Words;

namespace {

const char *const kAssignTypes[] = {"NONE",     "VALUE", "FIELD", "PROCESS",   "ARITH",
                                    "FUNCTION", "DDE",   "SQL",   "FILTER API"};
const char *const kUserOrTime[] = {nullptr, "USER", "TIME"};
const char *const kNoMatch[] = {nullptr, "ERROR", "NULL"};
const char *const kMultiMatch[] = {nullptr, "ERROR", "NULL", "FIRST", "PICKLIST"};
const char *const kFunctions[] = {nullptr,
                                  "DATE",
                                  "TIME",
                                  "MONTH",
                                  "DAY",
                                  "YEAR",
                                  "WEEKDAY",
                                  "HOUR",
                                  "MINUTE",
                                  "SECOND",
                                  "TRUNC",
                                  "ROUND",
                                  "CONVERT",
                                  "LENGTH",
                                  "UPPER",
                                  "LOWER",
                                  "SUBSTR",
                                  "LEFT",
                                  "RIGHT",
                                  "LTRIM",
                                  "RTRIM",
                                  "LPAD",
                                  "RPAD",
                                  "REPLACE",
                                  "STRSTR",
                                  "MIN",
                                  "MAX",
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  "DATEADD",
                                  "DATEDIFF",
                                  "DATENAME",
                                  "DATENUM",
                                  "CURRCONVERT",
                                  "CURRSETDATE",
                                  "CURRSETTYPE",
                                  "CURRSETVALUE",
                                  "LENGTHC",
                                  "LEFTC",
                                  "RIGHTC",
                                  "LPADC",
                                  "RPADC",
                                  "STRSTRC",
                                  "SUBSTRC",
                                  "ENCRYPT",
                                  "DECRYPT",
                                  "HOVER",
                                  "TEMPLATE",
                                  nullptr,
                                  "DROPPEDROWINDEX",
                                  "DROPPEDCOLUMNINDEX",
                                  "MAPGET",
                                  "LISTGET",
                                  "LISTSIZE",
                                  "STRIPHTML",
                                  "VISIBLEROWS"};

constexpr const char *kUndefinedValue = "<undefined value = %u>";

void PrintAssignField(const std::string &in, const ZQAssignFieldStruct *f) {
    if (f == nullptr) return;
    ZQAPIPrintResChar((in + "Server:").c_str(), f->server);
    ZQAPIPrintResChar((in + "Schema:").c_str(), f->schema);
    const char *tag = f->tag == ZQ_FIELD          ? "FIELD"
                      : f->tag == ZQ_STAT_HISTORY ? "STAT_HISTORY"
                      : f->tag == ZQ_CURRENCY_FLD ? "CURRENCY FIELD"
                                                  : nullptr;
    if (tag)
        ZQAPIPrint("%sTag: %s\n", in.c_str(), tag);
    else
        ZQAPIPrint("%sTag: <undefined tag = %u>\n", in.c_str(), f->tag);
    if (f->tag == ZQ_FIELD) {
        ZQAPIPrintResZQInternalId((in + "Field Id:").c_str(), f->u.fieldId);
    } else if (f->tag == ZQ_STAT_HISTORY) {
        ZQAPIPrintResZQInternalId((in + "Enumerated value index:").c_str(),
                                  f->u.statHistory.enumVal);
        PrintWord((in + "User or Time: ").c_str(), f->u.statHistory.userOrTime,
                  {kUserOrTime, std::size(kUserOrTime), kUndefinedValue});
    } else if (f->tag == ZQ_CURRENCY_FLD && f->u.currencyField) {
        ZQAPIPrintResZQInternalId((in + "Field Id:").c_str(), f->u.currencyField->fieldId);
        ZQAPIPrintResZQInternalId((in + "Currency part tag:").c_str(), f->u.currencyField->partTag);
        if (f->u.currencyField->partTag == 4)
            ZQAPIPrint("%sCurrency Code: %s\n", in.c_str(), f->u.currencyField->currencyCode);
    }
    ZQAPIPrintResZQQualifierStruct(in.c_str(), &f->qualifier);
}

void PrintMasked(const std::string &in) {
    ZQAPIPrint("%sAssign Value: VALUE\n", in.c_str());
    ZQAPIPrint("%sValue: (char) %s\n", Nested(in.c_str(), 40).c_str(), ZQ_LOG_MASKED_VALUE);
}

// An operand of an arithmetic operation waiting to be printed: the prefix of the operation's
// lines, behind which its heading line stands.
struct OperandAt {
    const ZQAssignStruct *value;
    std::string nested;
    const char *heading;
};
using PendingOperands = std::vector<OperandAt>;

// One assignment; the operands of an arithmetic operation it holds go onto pending, the left one
// on top.
void AssignBody(const char *header, const ZQAssignStruct *value, PendingOperands *pending) {
    std::string in = header ? header : "";
    PrintWord((in + "Assign Value: ").c_str(), value->assignType,
              {kAssignTypes, std::size(kAssignTypes), "<undefined assign type tag = %u>"});
    std::string nested = Nested(header, 40);
    const auto &u = value->u;
    switch (value->assignType) {
        case 1:
            ZQAPIPrintResZQValueStruct(nested.c_str(), &u.value);
            break;
        case 2:
            PrintAssignField(nested, u.field);
            break;
        case 3:
            ZQAPIPrintResChar((nested + "Process:").c_str(), u.process);
            break;
        case 4:
            if (u.arithOp == nullptr) break;
            ZQAPIPrint("%sArithmetic Operation:\n", nested.c_str());
            PrintWord((nested + "   Operation: ").c_str(), u.arithOp->operation,
                      {kArithOps, std::size(kArithOps), "<undefined operation = %u>"});
            pending->push_back({&u.arithOp->operandRight, nested, "Right operand:"});
            if (u.arithOp->operation != ZQ_ARITH_OP_NEGATE)
                pending->push_back({&u.arithOp->operandLeft, nested, "Left operand:"});
            break;
        case 5: {
            if (u.function == nullptr) break;
            unsigned n = u.function->parameterList ? u.function->numItems : 0;
            ZQAPIPrint("%sFunction:\n", nested.c_str());
            PrintWord((nested + "   Function code: ").c_str(), u.function->functionCode,
                      {kFunctions, std::size(kFunctions), "<undefined function = %u>"});
            ZQAPIPrint("%s   Function arguments: %u items\n", nested.c_str(), n);
            std::string inner = Nested(nested.c_str(), 40);
            for (unsigned i = 0; i < n; ++i) {
                const ZQAssignStruct *p = &u.function->parameterList[i];
                if (ZqLogIsSecretFunctionArgument(u.function->functionCode, i, p))
                    PrintMasked(inner);
                else
                    ZQAPIPrintResZQAssignStruct(inner.c_str(), p);
            }
            break;
        }
        case 6:
            if (u.dde == nullptr) break;
            ZQAPIPrint("%sDDE Struct:\n", nested.c_str());
            ZQAPIPrintResChar("   Service name:", u.dde->serviceName);
            ZQAPIPrintResChar("   Topic:", u.dde->topic);
            ZQAPIPrintResZQInternalId("   Action:", u.dde->action);
            ZQAPIPrintResChar("   Path to Program:", u.dde->pathToProgram);
            ZQAPIPrintResChar("   Command:", u.dde->command);
            ZQAPIPrintResChar("   Item:", u.dde->item);
            break;
        case 7:
            if (u.sql == nullptr) break;
            ZQAPIPrintResChar((nested + "Server:").c_str(), u.sql->server);
            if (u.sql->sqlCommand)
                ZQAPIPrintResChar((nested + "SQL Command:").c_str(), u.sql->sqlCommand);
            else
                ZQAPIPrint("%sSQL Command: NULL\n", nested.c_str());
            ZQAPIPrintResZQInternalId((nested + "Value Index:").c_str(), u.sql->valueIndex);
            PrintWord((nested + "No Match Option: ").c_str(), u.sql->noMatchOption,
                      {kNoMatch, std::size(kNoMatch), kUndefinedValue});
            PrintWord((nested + "Multi Match Option: ").c_str(), u.sql->multiMatchOption,
                      {kMultiMatch, std::size(kMultiMatch), kUndefinedValue});
            break;
        case 8: {
            if (u.filterApi == nullptr) break;
            unsigned n = u.filterApi->inputValues ? u.filterApi->numItems : 0;
            ZQAPIPrint("%s   Assign Filter Api Struct\n", nested.c_str());
            ZQAPIPrintResChar((nested + "Service Name:").c_str(), u.filterApi->serviceName);
            ZQAPIPrint("%sInput Values List:\n", nested.c_str());
            ZQAPIPrint("%sAssign List: %u items\n", nested.c_str(), n);
            std::string inner = Nested(nested.c_str(), 47);
            for (unsigned i = 0; i < n; ++i)
                ZQAPIPrintResZQAssignStruct(inner.c_str(), &u.filterApi->inputValues[i]);
            ZQAPIPrint("%sValue Index: %d\n", nested.c_str(),
                       static_cast<int>(u.filterApi->valueIndex));
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQAssignStruct(const char *header, const ZQAssignStruct *value) {
    if (value == nullptr) return;
    // The operands wait on a list of their own, not on the stack: "1+1+..." is as deep as it
    // has terms.
    PendingOperands pending;
    try {
        AssignBody(header, value, &pending);
        while (!pending.empty()) {
            OperandAt next = std::move(pending.back());
            pending.pop_back();
            ZQAPIPrint("%s%s\n", next.nested.c_str(), next.heading);
            AssignBody(Nested(next.nested.c_str(), 40).c_str(), next.value, &pending);
        }
    } catch (const std::bad_alloc &) {
        // The result file is for people: the tree ends where memory did.
    }
}

void ZQAPIPrintResZQFieldAssignList(const char *header, const ZQFieldAssignList *value) {
    std::string in = header ? header : "";
    unsigned n = value && value->fieldAssignList ? value->numItems : 0;
    ZQAPIPrint("%sField Assign List: %u items\n", in.c_str(), n);
    std::string nested = Nested(header, 40);
    for (unsigned i = 0; i < n; ++i) {
        const ZQFieldAssignStruct &f = value->fieldAssignList[i];
        ZQAPIPrint("%sField Assign Struct:\n", nested.c_str());
        ZQAPIPrintResZQInternalId((nested + "   Field Id:").c_str(), f.fieldId);
        ZQAPIPrintResZQAssignStruct(Nested(nested.c_str(), 40).c_str(), &f.assignment);
    }
}

}  // extern "C"
