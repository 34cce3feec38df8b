// Checks of assignments of every kind (values, fields of other forms, processes, arithmetic,
// functions, DDE, SQL, filter API) and of the set-fields and push-fields actions built on them.
// Relies on the value and qualifier checks; the DDE check fills in missing texts.
#include "check/check_steps.h"

using namespace zqcheck;

namespace {

// The limits are compared in two ways. The kMax ones go through LongerThan and are the longest
// length accepted: 255 bytes of process text pass, 256 fail. The Width ones count the terminator
// and are tested with >=: a 64-byte DDE name passes, a 65-byte one fails.
constexpr size_t kMaxProcess = 255, kDdeNameWidth = 65, kMaxDdeItem = 32767, kPathWidth = 256,
                 kMaxCommand = 255;
constexpr unsigned int kLastFunction = 67;

// Both ends are included. The ranges used here start at 1, so an option left at 0 is refused.
bool InRange(unsigned int v, unsigned int low, unsigned int high) {
    return v >= low && v <= high;
}

// A list of assignments reports its own 193 after the first failing item.
template <class T, class F>
int AssignList(T *items, unsigned int count, ZQStatusList *status, F &&check) {
    // EachItem takes a count of 0 as success, so an empty list has to be refused before the walk.
    if (count == 0) return Fail(status, ZQ_ERROR_EMPTY_ASSIGN_LIST);
    if (items == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    return EachItem(items, count, status, [&](T &item) {
        return Then(check(item), status, ZQ_ERROR_BAD_ASSIGN_IN_LIST);
    });
}

// The sample form and server every field-setting action carries.
int Samples(const ZQNameType &schema, const ZQServerNameType &server, ZQStatusList *status) {
    int rc = NameField(schema, TRUE, status);
    return rc != 0 ? rc : ServerNameField(server, TRUE, status);
}

}  // namespace

extern "C" {

// value is read without a null test, so callers must pass a record that exists. The tag decides
// which union member is read. Function parameters and filter API inputs come back through here by
// recursion.
int ValidateZQAssignStruct(ZQAssignStruct *value, ZQStatusList *status) {
    switch (value->assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            return ValidateZQValueStruct(&value->u.value, status);
        case ZQ_ASSIGN_TYPE_FIELD:
            return ValidateZQAssignFieldStruct(value->u.field, status);
        case ZQ_ASSIGN_TYPE_PROCESS:
            // Empty is needed beside LongerThan, which lets a null pointer through.
            return Empty(value->u.process) || LongerThan(value->u.process, kMaxProcess)
                       ? Fail(status, ZQ_ERROR_BAD_PROCESS)
                       : 0;
        case ZQ_ASSIGN_TYPE_ARITH:
            return ValidateZQArithOpAssignStruct(value->u.arithOp, status);
        case ZQ_ASSIGN_TYPE_FUNCTION:
            return ValidateZQFunctionAssignStruct(value->u.function, status);
        case ZQ_ASSIGN_TYPE_DDE:
            return ValidateZQDDEStruct(value->u.dde, status);
        case ZQ_ASSIGN_TYPE_SQL:
            return ValidateZQAssignSQLStruct(value->u.sql, status);
        case ZQ_ASSIGN_TYPE_FILTER_API:
            return ValidateZQAssignFilterApiStruct(value->u.filterApi, status);
        // ZQ_ASSIGN_TYPE_NONE has no case, so an assignment of that type handed in directly is
        // refused here.
        default:
            return Fail(status, ZQ_ERROR_BAD_ASSIGN_TYPE);
    }
}

int ValidateZQAssignFieldStruct(ZQAssignFieldStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_ASSIGN_FIELD);
    if (int rc = ValidateZQQualifierStruct(&value->qualifier, TRUE, status)) return rc;
    switch (value->tag) {
        case ZQ_FIELD:
            break;
        case ZQ_STAT_HISTORY:
            if (!InRange(value->u.statHistory.userOrTime, 1, 2))
                return Fail(status, ZQ_ERROR_BAD_STAT_HISTORY);
            break;
        case ZQ_CURRENCY_FLD:
            if (value->u.currencyField == nullptr || value->u.currencyField->partTag > 4)
                return Fail(status, ZQ_ERROR_BAD_CURRENCY_PART);
            break;
        default:
            return Fail(status, ZQ_ERROR_BAD_FIELD_TAG);
    }
    if (!InRange(value->noMatchOption, 1, 4)) return Fail(status, ZQ_ERROR_BAD_NO_MATCH);
    return InRange(value->multiMatchOption, 1, 7) ? 0 : Fail(status, ZQ_ERROR_BAD_MULTI_MATCH);
}

// Only operands that hold no operation reach the lambda, so a long sum is walked from a list and
// does not deepen the call stack; a function among the operands does recurse. The caller's record
// may change: a negation has its left operand marked as none.
int ValidateZQArithOpAssignStruct(ZQArithOpAssignStruct *value, ZQStatusList *status) {
    return ArithTreeCheck(
        value, status, [status](ZQAssignStruct *a) { return ValidateZQAssignStruct(a, status); });
}

int ValidateZQFunctionAssignStruct(ZQFunctionAssignStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_FUNCTION_ASSIGN);
    if (!InRange(value->functionCode, 1, kLastFunction)) return Fail(status, ZQ_ERROR_BAD_FUNCTION);
    // Tested ahead of EachItem, which would report the same gap as the general 165. With no items
    // a null list passes.
    if (value->numItems > 0 && value->parameterList == nullptr)
        return Fail(status, ZQ_ERROR_NO_FUNCTION_PARMS);
    return EachItem(value->parameterList, value->numItems, status,
                    [&](ZQAssignStruct &p) { return ValidateZQAssignStruct(&p, status); });
}

int ValidateZQDDEStruct(ZQDDEStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_DDE);
    if (EmptyOrFrom(value->serviceName, kDdeNameWidth) || EmptyOrFrom(value->topic, kDdeNameWidth))
        return Fail(status, ZQ_ERROR_BAD_DDE_NAME);
    if (LongerThan(value->item, kMaxDdeItem)) return Fail(status, ZQ_ERROR_DDE_ITEM_TOO_LONG);
    if (!InRange(value->action, 1, 3)) return Fail(status, ZQ_ERROR_BAD_DDE_ACTION);
    if (value->pathToProgram && zqstrlen(value->pathToProgram) >= kPathWidth)
        return Fail(status, ZQ_ERROR_TEXT_TOO_LONG);
    // Only action 3 may come without a command. Null alone is tested, so action 1 with an empty
    // text passes while action 1 with a null pointer fails.
    if ((value->command == nullptr && value->action != 3) ||
        LongerThan(value->command, kMaxCommand))
        return Fail(status, ZQ_ERROR_BAD_PROCESS);
    // Filling comes last, so a record refused above is left unchanged. If the second fill fails,
    // the item keeps the text the first one gave it.
    int rc = FillEmpty(&value->item, status);
    return rc != 0 ? rc : FillEmpty(&value->command, status);
}

int ValidateZQAssignSQLStruct(ZQAssignSQLStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_ASSIGN_FIELD);
    if (Empty(value->sqlCommand)) return Fail(status, ZQ_ERROR_NO_SQL_COMMAND);
    if (!InRange(value->noMatchOption, 1, 2)) return Fail(status, ZQ_ERROR_BAD_NO_MATCH);
    return InRange(value->multiMatchOption, 1, 4) ? 0 : Fail(status, ZQ_ERROR_BAD_MULTI_MATCH);
}

int ValidateZQAssignFilterApiStruct(ZQAssignFilterApiStruct *value, ZQStatusList *status) {
    // A missing record is passed on as a missing name, so the answer is the name check's and not a
    // number of this function's own.
    if (value == nullptr) return ValidateZQNameType(nullptr, FALSE, status);
    if (int rc = NameField(value->serviceName, FALSE, status)) return rc;
    // Then sits inside the lambda, so a bad input leaves its own error followed by the filter API
    // one, while a count without an array leaves only 165.
    return EachItem(value->inputValues, value->numItems, status, [&](ZQAssignStruct &input) {
        return Then(ValidateZQAssignStruct(&input, status), status, ZQ_ERROR_BAD_FILTER_API_INPUT);
    });
}

int ValidateZQFieldAssignList(ZQFieldAssignList *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_EMPTY_ASSIGN_LIST);
    return AssignList(value->fieldAssignList, value->numItems, status, [&](ZQFieldAssignStruct &a) {
        return ValidateZQAssignStruct(&a.assignment, status);
    });
}

int ValidateZQPushFieldsList(ZQPushFieldsList *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_EMPTY_ASSIGN_LIST);
    // The target field is checked before the value assigned to it; a failure of either is followed
    // by the list's 193.
    return AssignList(value->pushFieldsList, value->numItems, status, [&](ZQPushFieldsStruct &p) {
        int rc = ValidateZQAssignFieldStruct(&p.field, status);
        return rc != 0 ? rc : ValidateZQAssignStruct(&p.assign, status);
    });
}

int ValidateZQSetFieldsAction(ZQSetFieldsActionStruct *value, ZQStatusList *status) {
    // This call also guards the line below: a null action is passed on as a null list, which is
    // refused, so value is dereferenced only when it exists. A list check that accepted null would
    // break that.
    if (int rc = ValidateZQFieldAssignList(value ? &value->fieldList : nullptr, status)) return rc;
    return Samples(value->sampleSchema, value->sampleServer, status);
}

int ValidateZQPushFieldsAction(ZQPushFieldsActionStruct *value, ZQStatusList *status) {
    if (int rc = ValidateZQPushFieldsList(value ? &value->pushFieldsList : nullptr, status))
        return rc;
    return Samples(value->sampleSchema, value->sampleServer, status);
}

}  // extern "C"
