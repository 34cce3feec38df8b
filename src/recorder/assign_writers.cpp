// Command-file writers of workflow assignments: the assignment by its type (value, field,
// process, arithmetic, function, DDE, SQL, filter API), the field it reads, field-assignment and
// push-fields lists. The key argument of the ENCRYPT and DECRYPT functions is a secret: when it
// is given as a value it is written masked, as a password is.
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

using zqlog::CountedList;

namespace {

void MaskedAssignment() {
    LogPrintNumberLine(1);  // a value assignment
    LogPrintNumberLine(ZQ_DATA_TYPE_CHAR);
    LogPrintCharLine(ZQ_LOG_MASKED_VALUE);
}

// An assignment: its type, then its record; arithmetic writes the arithmetic operation it holds.
template <typename Arithmetic>
void AssignLines(const ZQAssignStruct *value, const Arithmetic &arithmetic) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->assignType);
    const auto &u = value->u;
    switch (value->assignType) {
        case 1:
            LogValueStruct(&u.value);
            break;
        case 2:
            LogAssignFieldStruct(u.field);
            break;
        case 3:
            LogPrintCharLine(u.process);
            break;
        case 4:
            arithmetic(u.arithOp);
            break;
        case 5: {
            if (u.function == nullptr) break;
            unsigned n = u.function->parameterList ? u.function->numItems : 0;
            LogPrint("%u\n%u\n", u.function->functionCode, n);
            for (unsigned i = 0; i < n; ++i) {
                const ZQAssignStruct *p = &u.function->parameterList[i];
                if (ZqLogIsSecretFunctionArgument(u.function->functionCode, i, p))
                    MaskedAssignment();
                else
                    LogAssignStruct(p);
            }
            break;
        }
        case 6:
            LogDDEStruct(u.dde);
            break;
        case 7:
            if (u.sql == nullptr) break;
            LogPrint("%s\n%s\n%u\n%u\n%u\n", u.sql->server,
                     u.sql->sqlCommand ? u.sql->sqlCommand : "", u.sql->valueIndex,
                     u.sql->noMatchOption, u.sql->multiMatchOption);
            break;
        case 8: {
            if (u.filterApi == nullptr) break;
            unsigned n = u.filterApi->inputValues ? u.filterApi->numItems : 0;
            LogPrint("%s\n", u.filterApi->serviceName);
            LogPrintNumberLine(n);
            for (unsigned i = 0; i < n; ++i) LogAssignStruct(&u.filterApi->inputValues[i]);
            LogPrintNumberLine(u.filterApi->valueIndex);
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" {

ZQBoolean ZqLogIsSecretFunctionArgument(unsigned int functionCode, unsigned int index,
                                        const ZQAssignStruct *argument) {
    return (functionCode == 47 || functionCode == 48) && index == 1 && argument &&
           argument->assignType == 1;
}

void LogAssignFieldStruct(const ZQAssignFieldStruct *value) {
    if (value == nullptr) return;
    LogPrint("%s\n%s\n%u\n", value->server, value->schema, value->tag);
    switch (value->tag) {
        case ZQ_FIELD:
            LogPrintNumberLine(value->u.fieldId);
            break;
        case ZQ_STAT_HISTORY:
            LogPrint("%u\n%u\n", value->u.statHistory.enumVal, value->u.statHistory.userOrTime);
            break;
        case ZQ_CURRENCY_FLD:
            if (value->u.currencyField == nullptr) break;
            LogPrint("%u\n%u\n", value->u.currencyField->fieldId, value->u.currencyField->partTag);
            if (value->u.currencyField->partTag == 4)
                LogPrintCharLine(value->u.currencyField->currencyCode);
            break;
        default:
            break;
    }
    LogQualifierStruct(&value->qualifier);
    LogPrint("%u\n%u\n", value->noMatchOption, value->multiMatchOption);
}

void LogDDEStruct(const ZQDDEStruct *value) {
    if (value == nullptr) return;
    auto text = [](const char *s) { return s ? s : ""; };
    LogPrint("%s\n%s\n%u\n%s\n", text(value->serviceName), text(value->topic), value->action,
             text(value->pathToProgram));
    if (value->action != 3) LogPrintCharLine(value->command);
    LogBooleanChar(value->item);
}

void LogAssignStruct(const ZQAssignStruct *value) {
    AssignLines(value, [](const ZQArithOpAssignStruct *op) {
        zqlog::ArithmeticLines(op, [](const ZQAssignStruct *operand, const auto &arithmetic) {
            AssignLines(operand, arithmetic);
        });
    });
}

void LogFieldAssignList(const ZQFieldAssignList *value) {
    CountedList(value, &ZQFieldAssignList::fieldAssignList, [](const ZQFieldAssignStruct &f) {
        LogPrintNumberLine(f.fieldId);
        LogAssignStruct(&f.assignment);
    });
}

// An empty push list writes nothing at all.
void LogPushFieldsList(const ZQPushFieldsList *value) {
    if (value == nullptr || value->numItems == 0 || value->pushFieldsList == nullptr) return;
    CountedList(value, &ZQPushFieldsList::pushFieldsList, [](const ZQPushFieldsStruct &p) {
        LogAssignFieldStruct(&p.field);
        LogAssignStruct(&p.assign);
    });
}

}  // extern "C"
