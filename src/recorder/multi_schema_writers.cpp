// Command-file writers of multi-form queries: qualifiers and their operands over fields named by
// the alias of their form in the query, the forms of the query (plain, nested, recursive), field
// function lists and sort lists. The query's own form list is not part of the call's command
// entry; only nested and value-set queries write theirs.
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

namespace {

// Operands, sort entries and the result field of a value-set query all use this pair of lines,
// alias before number.
void FieldId(const ZQMultiSchemaFieldIdStruct &f) {
    LogPrintCharLine(f.queryFromAlias);
    LogPrintNumberLine(f.fieldId);
}

// Serves both the function lists and the currency operands, which hold their field in the same
// record.
void FieldFunc(const ZQMultiSchemaFieldFuncStruct &f) {
    LogPrintCharLine(f.queryFromAlias);
    LogPrintNumberLine(f.fieldId);
    LogPrintNumberLine(static_cast<unsigned>(f.funcId));
}

void QueryFromList(const ZQMultiSchemaFuncQueryFromList &list) {
    // A null array counts as empty whatever numItems says, so the count line agrees with the
    // entries that follow. Each entry may hold a nested query that comes back to this function.
    unsigned n = list.listPtr ? list.numItems : 0;
    LogPrintNumberLine(n);
    for (unsigned i = 0; i < n; ++i) LogMultiSchemaQueryFromStruct(&list.listPtr[i]);
}

// An operand: its tag, then its arm; arithmetic writes the arithmetic operation it holds.
template <typename Arithmetic>
void OperandLines(const ZQMultiSchemaFieldValueOrArithStruct *value, const Arithmetic &arithmetic) {
    // The shared walker picks the callback by the operand's tag: plain field, arithmetic, currency
    // part, or the last one for the remaining tags.
    zqlog::OperandLines(
        value, FieldId, arithmetic,
        [](const ZQMultiSchemaFuncCurrencyPartStruct &c) { FieldFunc(c.fieldFunc); },
        [](unsigned tag, const auto &u) {
            // The tag is tested before the pointer because valueSetQuery is only meaningful in the
            // union under ZQ_QUERY.
            if (tag != ZQ_QUERY || u.valueSetQuery == nullptr) return;
            QueryFromList(u.valueSetQuery->queryFromList);
            FieldId(u.valueSetQuery->fieldId);
            // Closes the recursion: qualifier, relational operation, operand, and from a value-set
            // query back to a qualifier.
            LogMultiSchemaQualifierStruct(u.valueSetQuery->qualifier);
        });
}

}  // namespace

extern "C" {

void LogMultiSchemaFieldFuncList(const ZQMultiSchemaFieldFuncList *value) {
    // A null list writes nothing, while a list with a null array writes a count of 0.
    if (value == nullptr) return;
    unsigned n = value->listPtr ? value->numItems : 0;
    LogPrintNumberLine(n);
    for (unsigned i = 0; i < n; ++i) FieldFunc(value->listPtr[i]);
}

void LogMultiSchemaSortList(const ZQMultiSchemaSortList *value) {
    if (value == nullptr) return;
    // The sign is tested before the cast: a count of -1 writes 0 and no entries, where the bare
    // cast would give 4294967295.
    unsigned n = value->listPtr && value->numItems > 0 ? static_cast<unsigned>(value->numItems) : 0;
    LogPrintNumberLine(n);
    for (unsigned i = 0; i < n; ++i) {
        FieldId(value->listPtr[i].fieldId);
        LogPrintNumberLine(value->listPtr[i].sortOrder);
    }
}

void LogMultiSchemaArithOpStruct(const ZQMultiSchemaArithOpStruct *value) {
    // The callback that arrives with each operand is handed on, so arithmetic inside arithmetic is
    // continued by ArithmeticLines rather than by a new call of this function.
    zqlog::ArithmeticLines(
        value, [](const ZQMultiSchemaFieldValueOrArithStruct *operand, const auto &arithmetic) {
            OperandLines(operand, arithmetic);
        });
}

void LogMultiSchemaFieldValueOrArithStruct(const ZQMultiSchemaFieldValueOrArithStruct *value) {
    // Starting point for an operand outside arithmetic; if it holds arithmetic,
    // LogMultiSchemaArithOpStruct takes over.
    OperandLines(value, LogMultiSchemaArithOpStruct);
}

void LogMultiSchemaRelopStruct(const ZQMultiSchemaRelOpStruct *value) {
    zqlog::OperationLines(value, LogMultiSchemaFieldValueOrArithStruct);
}

void LogMultiSchemaQualifierStruct(const ZQMultiSchemaQualifierStruct *value) {
    zqlog::QualifierTree(value, LogMultiSchemaRelopStruct);
}

void LogMultiSchemaQueryFromStruct(const ZQMultiSchemaFuncQueryFromStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->type);
    switch (value->type) {
        case 0:
            LogPrintCharLine(value->u.schemaName);
            break;
        case 1:
            // This break leaves only the switch, so the alias, join type and join qualifier below
            // are still written for a null query.
            if (value->u.nestedQuery == nullptr) break;
            QueryFromList(value->u.nestedQuery->queryFromList);
            LogMultiSchemaFieldFuncList(&value->u.nestedQuery->getListFuncs);
            LogMultiSchemaQualifierStruct(value->u.nestedQuery->qualifier);
            break;
        case 2: {
            const ZQMultiSchemaRecursiveFuncQueryStruct *r = value->u.recursiveQuery;
            if (r == nullptr) break;
            LogPrintCharLine(r->recursiveSchemaAlias);
            QueryFromList(r->queryFromList);
            LogMultiSchemaFieldFuncList(&r->getListFuncs);
            // The two qualifiers have no label in the file, so their order alone tells the start
            // condition from the recursion condition.
            LogMultiSchemaQualifierStruct(r->startQual);
            LogMultiSchemaQualifierStruct(r->recursionQual);
            LogPrintNumberLine(static_cast<unsigned>(r->levelsToRetrieve));
            break;
        }
        default:
            break;
    }
    // These lines follow for every type, an unknown one included.
    LogPrintCharLine(value->queryFromAlias);
    LogPrintNumberLine(value->joinType);
    LogMultiSchemaQualifierStruct(value->joinQual);
}

}  // extern "C"
