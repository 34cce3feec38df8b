// Test helper: builds the populated records of record_builders.h, every block through the
// record allocator.
#include "record_builders.h"

#include <stdio.h>
#include <string.h>

#include <type_traits>

#include <zq/messages.h>

#include "base/record_alloc.h"

namespace zqtest {

// Duplicates s through the record allocator, so the result belongs to the record it is stored in
// and counts as one live block. The builders use it where a record holds a pointer to text; names
// kept in arrays inside a record are written with strcpy or Name instead and add no block. Passing
// a literal straight into a pointer member would hand the release routines memory the allocator
// never gave out.
char *Text(const char *s) {
    return ZqRecordStrdup(s);
}

namespace {

// One zero-filled block for n items. Several builders lean on the zeros: they set just the members
// that matter, and what they skip reads as 0 or a null pointer, like the second text of MakeTexts.
template <typename T>
T *NewArray(size_t n) {
    return static_cast<T *>(ZqRecordCalloc(n, sizeof(T)));
}

// Writes a numbered name into an array inside a record; snprintf cuts it to size and still ends it
// with a zero byte. fmt may take at most one int, which is i.
void Name(char *dst, size_t size, const char *fmt, int i = 0) {
    snprintf(dst, size, fmt, i);
}

// A block of n bytes that count up from seed, wrapping past 255 through the cast: Bytes(5, 6)
// holds 6, 7, 8, 9, 10. A byte that is lost or shifted in a copy therefore shows.
unsigned char *Bytes(size_t n, int seed) {
    auto *p = NewArray<unsigned char>(n);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(seed + i);
    return p;
}

// An operand that owns no memory, so it can be copied into nodes freely, unlike those of
// ValueOperand.
ZQFieldValueOrArithStruct FieldOperand(ZQInternalId id) {
    ZQFieldValueOrArithStruct o{};
    o.tag = ZQ_FIELD;
    o.u.fieldId = id;
    return o;
}

// The value may own blocks (a text, an attachment, a currency), and the returned operand carries
// the pointers to them. Put it into one node only, since two nodes would both release the same
// blocks.
ZQFieldValueOrArithStruct ValueOperand(unsigned dataType, int variant = 0) {
    ZQFieldValueOrArithStruct o{};
    o.tag = ZQ_VALUE;
    o.u.value = MakeValue(dataType, variant);
    return o;
}

// Copies both operands member by member into a new relational node. Nothing they point to is
// duplicated, so the node takes over those blocks and the caller's operands must not be placed or
// released again.
ZQQualifierStruct *Rel(unsigned op, ZQFieldValueOrArithStruct l, ZQFieldValueOrArithStruct r) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = ZQ_COND_OP_REL_OP;
    q->u.relOp = New<ZQRelOpStruct>();
    q->u.relOp->operation = op;
    q->u.relOp->operandLeft = l;
    q->u.relOp->operandRight = r;
    return q;
}

// Joins two heap qualifiers under a node that owns them from then on. op has to be ZQ_COND_OP_AND
// or ZQ_COND_OP_OR, because a negation keeps its child in u.notQual and not in u.andor.
ZQQualifierStruct *AndOr(unsigned op, ZQQualifierStruct *l, ZQQualifierStruct *r) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = op;
    q->u.andor.operandLeft = l;
    q->u.andor.operandRight = r;
    return q;
}

// A leaf condition: it has no child and owns nothing beyond its own block, so it also serves to
// end a tree.
ZQQualifierStruct *FromField(ZQInternalId id) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = ZQ_COND_OP_FROM_FIELD;
    q->u.fieldId = id;
    return q;
}

// Moves a heap qualifier into an embedded one.
ZQQualifierStruct Embed(ZQQualifierStruct *q) {
    // The struct copy takes the child pointers along, so the subtree now hangs from v.
    ZQQualifierStruct v = *q;
    // Releases the top block alone. FreeZQQualifierStruct would go on into the children, which v
    // now holds. After this q is gone, and the caller is left with one block fewer than the heap
    // tree had.
    ZqRecordFree(q);
    return v;
}

// Multi-form qualifiers.
template <typename Q, typename Operand, typename RelOp>
Q *MultiRel(Operand l, Operand r) {
    // The multi-form counterpart of Rel, with the relational operation fixed at 1. RelOp does not
    // appear among the parameters and cannot be deduced, so callers spell out the template
    // arguments. As in Rel, the operands move in with whatever they own.
    auto *q = New<Q>();
    q->operation = ZQ_COND_OP_REL_OP;
    q->u.relOp = New<RelOp>();
    q->u.relOp->operation = 1;
    q->u.relOp->operandLeft = l;
    q->u.relOp->operandRight = r;
    return q;
}

ZQMultiSchemaQualifierStruct *MultiQual(int seed);
ZQMultiSchemaFuncQualifierStruct *MultiFuncQual(int seed);

// A complete value-set query over one form, with qualifier, grouping and having condition all
// present. Both conditions are plain field nodes: a tree from MultiQual in their place would never
// end, because each such tree holds a value-set query of its own, made here.
ZQMultiSchemaValueSetFuncQueryStruct *ValueSetQuery(int seed) {
    auto *v = New<ZQMultiSchemaValueSetFuncQueryStruct>();
    v->queryFromList.numItems = 1;
    v->queryFromList.listPtr = NewArray<ZQMultiSchemaFuncQueryFromStruct>(1);
    ZQMultiSchemaFuncQueryFromStruct &f = v->queryFromList.listPtr[0];
    f.type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    Name(f.u.schemaName, sizeof f.u.schemaName, "VSForm%d", seed);
    Name(f.queryFromAlias, sizeof f.queryFromAlias, "vs%d", seed);
    // The same alias as the query-from item above, so the selected field refers to that item; seed
    // 4 gives "vs4" in both places.
    Name(v->fieldId.queryFromAlias, sizeof v->fieldId.queryFromAlias, "vs%d", seed);
    v->fieldId.fieldId = 536870913;
    auto *q = New<ZQMultiSchemaQualifierStruct>();
    q->operation = ZQ_COND_OP_FROM_FIELD;
    q->u.fieldId.fieldId = 7;
    v->qualifier = q;
    v->groupBy.numItems = 1;
    v->groupBy.listPtr = NewArray<ZQMultiSchemaFieldIdStruct>(1);
    v->groupBy.listPtr[0].fieldId = 8;
    auto *h = New<ZQMultiSchemaFuncQualifierStruct>();
    h->operation = ZQ_COND_OP_FROM_FIELD;
    h->u.fieldFunc.funcId = 3;
    v->having = h;
    return v;
}

// Puts one operand of each kind into ops, which must have room for seven. The position fixes the
// kind, and MultiTree pairs the operands by position, so a change of order here changes what its
// nodes compare. The template serves the plain and the function operands, whose members have the
// same names.
template <typename Operand, typename Arith>
void FillMultiOperands(Operand *ops, int seed) {
    // field, value, arithmetic, status history, value set, currency, value-set query
    ops[0].tag = ZQ_FIELD;
    ops[1].tag = ZQ_VALUE;
    ops[1].u.value = MakeValue(ZQ_DATA_TYPE_CHAR, seed);
    ops[2].tag = ZQ_ARITHMETIC;
    // Both sides of the arithmetic node are operands embedded in it, so the node costs one block
    // plus the decimal's text.
    auto *arith = New<Arith>();
    arith->operation = 1;
    arith->operandLeft.tag = ZQ_VALUE;
    arith->operandLeft.u.value = MakeValue(ZQ_DATA_TYPE_DECIMAL, seed);
    arith->operandRight.tag = ZQ_FIELD;
    ops[2].u.arithOp = arith;
    ops[3].tag = ZQ_STAT_HISTORY;
    // The number needs 33 bits. A path that narrowed it to 32 would leave the bare seed:
    // 0x100000003 would come out as 3.
    ops[3].u.statHistory.enumVal = 0x100000000ull + seed;
    ops[3].u.statHistory.userOrTime = 2;
    ops[4].tag = ZQ_VALUE_SET;
    ops[4].u.valueSet.numItems = 2;
    // The set is an array of values in one block, and an item may own more: here the text of the
    // first item does, while the integer does not.
    ops[4].u.valueSet.valueList = NewArray<ZQValueStruct>(2);
    ops[4].u.valueSet.valueList[0] = MakeValue(ZQ_DATA_TYPE_CHAR, 1);
    ops[4].u.valueSet.valueList[1] = MakeValue(ZQ_DATA_TYPE_INTEGER, 2);
    ops[5].tag = ZQ_CURRENCY_FLD;
    ops[5].u.currencyField = New<ZQMultiSchemaFuncCurrencyPartStruct>();
    ops[5].u.currencyField->partTag = 2;
    // Four bytes, so that the zero byte after the three letters is copied too.
    memcpy(ops[5].u.currencyField->currencyCode, "EUR", 4);
    ops[6].tag = ZQ_VALUE_SET_QUERY;
    ops[6].u.valueSetQuery = ValueSetQuery(seed);
}

// A chain of and/not nodes over relational nodes covering every operand kind.
template <typename Q, typename Operand, typename RelOp, typename Arith>
Q *MultiTree(int seed) {
    // The array is only a staging place on the stack. Each of its operands is copied into exactly
    // one node below, which then owns the operand's blocks; using an entry twice would have them
    // released twice.
    Operand ops[7] = {};
    FillMultiOperands<Operand, Arith>(ops, seed);
    auto *r1 = MultiRel<Q, Operand, RelOp>(ops[0], ops[1]);
    auto *r2 = MultiRel<Q, Operand, RelOp>(ops[2], ops[3]);
    auto *r3 = MultiRel<Q, Operand, RelOp>(ops[4], ops[5]);
    // Seven operands leave one without a partner, so the value-set query is compared with a zeroed
    // operand that owns nothing.
    auto *r4 = MultiRel<Q, Operand, RelOp>(ops[6], Operand{});
    auto *n = New<Q>();
    n->operation = ZQ_COND_OP_NOT;
    n->u.notQual = r4;
    auto *a = New<Q>();
    a->operation = ZQ_COND_OP_AND;
    a->u.andor.operandLeft = r1;
    a->u.andor.operandRight = r2;
    auto *o = New<Q>();
    o->operation = ZQ_COND_OP_OR;
    o->u.andor.operandLeft = r3;
    o->u.andor.operandRight = n;
    // The finished shape is (r1 AND r2) AND (r3 OR NOT r4), which takes a walk through both sides
    // of an and/or node and through a negation before it reaches the value-set query in r4.
    auto *top = New<Q>();
    top->operation = ZQ_COND_OP_AND;
    top->u.andor.operandLeft = a;
    top->u.andor.operandRight = o;
    return top;
}

// The tree with plain field operands, used for join conditions and for the qualifiers of nested
// and recursive queries. The seed reaches the texts, names and history number inside, so trees of
// different seeds can be told apart.
ZQMultiSchemaQualifierStruct *MultiQual(int seed) {
    return MultiTree<ZQMultiSchemaQualifierStruct, ZQMultiSchemaFieldValueOrArithStruct,
                     ZQMultiSchemaRelOpStruct, ZQMultiSchemaArithOpStruct>(seed);
}

// The same tree with function operands, the type a having condition needs. Its value-set query and
// currency part are the same structures as in MultiQual.
ZQMultiSchemaFuncQualifierStruct *MultiFuncQual(int seed) {
    return MultiTree<ZQMultiSchemaFuncQualifierStruct, ZQMultiSchemaFieldFuncValueOrArithStruct,
                     ZQMultiSchemaFuncRelOpStruct, ZQMultiSchemaFuncArithOpStruct>(seed);
}

// Fills a list with n field references, taking the item type from listPtr, so one body serves
// field lists, function lists and groupings. With n = 2 the fields are 100 and 101 and the aliases
// "a0" and "a1". An earlier listPtr would be overwritten, not released.
template <typename List>
void FillIds(List &l, int n) {
    using Item = std::remove_pointer_t<decltype(l.listPtr)>;
    l.numItems = n;
    l.listPtr = NewArray<Item>(n);
    for (int i = 0; i < n; ++i) {
        l.listPtr[i].fieldId = 100 + i;
        Name(l.listPtr[i].queryFromAlias, sizeof l.listPtr[i].queryFromAlias, "a%d", i);
    }
}

// Declared ahead because FieldAssigns calls it before its definition.
ZQAssignStruct AssignOf(unsigned type, int seed);

// Assignments that alternate by position: even ones run a process, odd ones set a text.
// FieldAssigns(3, 4) gives process, the text for variant 5, process; a list of one item is a
// process alone. The seed affects the texts only.
ZQFieldAssignList FieldAssigns(int n, int seed) {
    ZQFieldAssignList l{};
    l.numItems = n;
    l.fieldAssignList = NewArray<ZQFieldAssignStruct>(n);
    for (int i = 0; i < n; ++i) {
        l.fieldAssignList[i].fieldId = 1000 + i;
        l.fieldAssignList[i].assignment =
            AssignOf(i % 2 ? ZQ_ASSIGN_TYPE_VALUE : ZQ_ASSIGN_TYPE_PROCESS, seed + i);
    }
    return l;
}

// An assignment from a field of another form, found through a qualifier. currency decides which
// union member is set and tagged: a currency part in a block of its own, or a bare field id
// without one.
ZQAssignFieldStruct AssignField(int seed, bool currency) {
    ZQAssignFieldStruct f{};
    Name(f.server, sizeof f.server, "srv%d", seed);
    Name(f.schema, sizeof f.schema, "Form%d", seed);
    // The qualifier is a member of the struct and not a pointer, so the heap node from Rel has to
    // be unpacked with Embed; its relational block and text stay owned by f.
    f.qualifier = Embed(Rel(2, FieldOperand(1), ValueOperand(ZQ_DATA_TYPE_CHAR, seed)));
    if (currency) {
        f.tag = ZQ_CURRENCY_FLD;
        f.u.currencyField = New<ZQCurrencyPartStruct>();
        f.u.currencyField->fieldId = 77;
        f.u.currencyField->partTag = 1;
    } else {
        f.tag = ZQ_FIELD;
        f.u.fieldId = 99;
    }
    f.noMatchOption = 2;
    f.multiMatchOption = 3;
    return f;
}

// Builds one assignment of the given type. Arithmetic, function and filter API assignments call
// back in for their parts, but ask there only for values, processes, fields and SQL, none of which
// calls in again, so the nesting stops after one level. Each part gets its own offset from seed.
ZQAssignStruct AssignOf(unsigned type, int seed) {
    ZQAssignStruct a{};
    a.assignType = type;
    switch (type) {
        case ZQ_ASSIGN_TYPE_VALUE:
            a.u.value = MakeValue(ZQ_DATA_TYPE_CHAR, seed);
            break;
        case ZQ_ASSIGN_TYPE_FIELD:
            // The field assignment lives in its own block and is filled by a struct copy. An even
            // seed targets a currency part and an odd one a plain field: seed 4 gives the part,
            // seed 5 the field.
            a.u.field = New<ZQAssignFieldStruct>();
            *a.u.field = AssignField(seed, seed % 2 == 0);
            break;
        case ZQ_ASSIGN_TYPE_PROCESS:
            a.u.process = Text("$PROCESS$ echo");
            break;
        case ZQ_ASSIGN_TYPE_ARITH:
            a.u.arithOp = New<ZQArithOpAssignStruct>();
            a.u.arithOp->operation = 1;
            // The operands are whole assignments embedded in the arithmetic node, so the type tag
            // sits in each of them, unlike the operands of a qualifier, which are tagged by kind.
            a.u.arithOp->operandLeft = AssignOf(ZQ_ASSIGN_TYPE_VALUE, seed + 1);
            a.u.arithOp->operandRight = AssignOf(ZQ_ASSIGN_TYPE_PROCESS, seed + 2);
            break;
        case ZQ_ASSIGN_TYPE_FUNCTION:
            a.u.function = New<ZQFunctionAssignStruct>();
            a.u.function->functionCode = 12;
            a.u.function->numItems = 2;
            a.u.function->parameterList = NewArray<ZQAssignStruct>(2);
            a.u.function->parameterList[0] = AssignOf(ZQ_ASSIGN_TYPE_VALUE, seed + 3);
            a.u.function->parameterList[1] = AssignOf(ZQ_ASSIGN_TYPE_FIELD, seed + 4);
            break;
        case ZQ_ASSIGN_TYPE_DDE:
            a.u.dde = New<ZQDDEStruct>();
            a.u.dde->serviceName = Text("svc");
            // A null text between texts that are set: walks over this structure must pass it and
            // still reach the item, path and command after it.
            a.u.dde->topic = nullptr;
            a.u.dde->item = Text("item");
            a.u.dde->action = 2;
            a.u.dde->pathToProgram = Text("/bin/prog");
            a.u.dde->command = Text("cmd");
            break;
        case ZQ_ASSIGN_TYPE_SQL:
            a.u.sql = New<ZQAssignSQLStruct>();
            Name(a.u.sql->server, sizeof a.u.sql->server, "db%d", seed);
            a.u.sql->sqlCommand = Text("SELECT 1");
            a.u.sql->valueIndex = 1;
            break;
        case ZQ_ASSIGN_TYPE_FILTER_API:
            a.u.filterApi = New<ZQAssignFilterApiStruct>();
            Name(a.u.filterApi->serviceName, sizeof a.u.filterApi->serviceName, "plugin%d", seed);
            a.u.filterApi->numItems = 2;
            a.u.filterApi->inputValues = NewArray<ZQAssignStruct>(2);
            a.u.filterApi->inputValues[0] = AssignOf(ZQ_ASSIGN_TYPE_VALUE, seed + 5);
            a.u.filterApi->inputValues[1] = AssignOf(ZQ_ASSIGN_TYPE_SQL, seed + 6);
            a.u.filterApi->valueIndex = 4;
            break;
        // A type without a case keeps its tag and an empty union, so it owns nothing.
        default:
            break;
    }
    return a;
}

// Two push-field items whose targets differ: the first is a plain field, the second a currency
// part. Each assigns a sum, so PushFields(1) has left operands with the texts for variants 2 and
// 3.
ZQPushFieldsList PushFields(int seed) {
    ZQPushFieldsList l{};
    l.numItems = 2;
    l.pushFieldsList = NewArray<ZQPushFieldsStruct>(2);
    for (int i = 0; i < 2; ++i) {
        l.pushFieldsList[i].field = AssignField(seed + i, i == 1);
        l.pushFieldsList[i].assign = AssignOf(ZQ_ASSIGN_TYPE_ARITH, seed + i);
    }
    return l;
}

ZQCallGuideStruct CallGuide(int seed) {
    ZQCallGuideStruct g{};
    Name(g.serverName, sizeof g.serverName, "srv%d", seed);
    Name(g.guideName, sizeof g.guideName, "Guide%d", seed);
    g.guideMode = 1;
    g.inputValueFieldPairs = FieldAssigns(2, seed);
    g.outputValueFieldPairs = FieldAssigns(1, seed + 10);
    return g;
}

// Seeds 20 apart keep the two mappings distinct: Service(3) has the text for variant 4 in its
// input list and that for variant 24 in its output list, so lists swapped by mistake would not
// compare equal.
ZQSvcActionStruct Service(int seed) {
    ZQSvcActionStruct s{};
    Name(s.serviceSchema, sizeof s.serviceSchema, "Svc%d", seed);
    s.requestIdMap = 1;
    s.inputFieldMapping = FieldAssigns(2, seed);
    s.outputFieldMapping = FieldAssigns(2, seed + 20);
    return s;
}

// valueType and the union member are set together, as a reader picks the member by the type. With
// a value there are two owned texts, the interface id and the value's own; with a field id there
// is just the first.
ZQCOMValueStruct ComValue(bool withValue, int seed) {
    ZQCOMValueStruct v{};
    v.valueIId = Text("{iid}");
    v.transId = 5;
    if (withValue) {
        v.valueType = ZQ_COM_VALUE_TYPE_VALUE;
        v.u.value = MakeValue(ZQ_DATA_TYPE_CHAR, seed);
    } else {
        v.valueType = ZQ_COM_VALUE_TYPE_FIELDID;
        v.u.fieldId = 33;
    }
    return v;
}

// Each style fills its own member of the union, and at most one of the tests holds. A style
// outside the three leaves the limits empty apart from listStyle.
ZQEnumLimitsStruct EnumLimits(unsigned style) {
    ZQEnumLimitsStruct e{};
    e.listStyle = style;
    if (style == ZQ_ENUM_STYLE_REGULAR) e.u.regularList = MakeNames(3);
    if (style == ZQ_ENUM_STYLE_CUSTOM) {
        e.u.customList.numItems = 2;
        e.u.customList.enumItemList = NewArray<ZQEnumItemStruct>(2);
        strcpy(e.u.customList.enumItemList[0].itemName, "Low");
        // The first item keeps number 0 and the second gets 10, so the numbers are not the
        // positions; code that used the index in place of itemNumber would find 1.
        e.u.customList.enumItemList[1].itemNumber = 10;
        strcpy(e.u.customList.enumItemList[1].itemName, "High");
    }
    if (style == ZQ_ENUM_STYLE_QUERY) {
        strcpy(e.u.queryList.schema, "EnumForm");
        e.u.queryList.qualifier = Embed(FromField(3));
        e.u.queryList.nameField = 8;
    }
    return e;
}

// Codes run C00, C01 and so on. Two digits fill the four bytes exactly with the zero byte, so n
// above 100 would cut the codes short. The precision equals the index, which makes the first one
// 0.
ZQCurrencyDetailList CurrencyDetails(int n) {
    ZQCurrencyDetailList l{};
    l.numItems = n;
    l.currencyDetailList = NewArray<ZQCurrencyDetailStruct>(n);
    for (int i = 0; i < n; ++i) {
        Name(l.currencyDetailList[i].currencyCode, 4, "C%02d", i);
        l.currencyDetailList[i].precision = i;
    }
    return l;
}

// Builds the limit that belongs to dataType, setting only that member of the union. variant
// matters for enum and bitmask limits alone, where 1 + variant % 3 selects list style 1, 2 or 3. A
// data type without a case gets its tag and no limits.
ZQFieldLimitStruct Limit(unsigned dataType, int variant) {
    ZQFieldLimitStruct l{};
    l.dataType = dataType;
    auto &u = l.u;
    switch (dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            u.intLimits = {-5, 5};
            break;
        case ZQ_DATA_TYPE_CHAR:
            u.charLimits.maxLength = 80;
            strcpy(u.charLimits.charMenu, "Menu");
            u.charLimits.pattern = Text("$DIGIT$");
            break;
        case ZQ_DATA_TYPE_ENUM:
            u.enumLimits = EnumLimits(1 + variant % 3);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            u.maskLimits = EnumLimits(1 + variant % 3);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            u.decimalLimits.rangeLow = Text("-1.5");
            u.decimalLimits.rangeHigh = Text("99.25");
            u.decimalLimits.precision = 2;
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            u.currencyLimits.rangeLow = Text("0");
            u.currencyLimits.rangeHigh = Text("1000");
            u.currencyLimits.precision = 2;
            // The two lists have different lengths, 2 and 3, so a copy or an encoding that mixed
            // them up would show in the counts.
            u.currencyLimits.functionalCurrencies = CurrencyDetails(2);
            u.currencyLimits.allowableCurrencies = CurrencyDetails(3);
            break;
        case ZQ_DATA_TYPE_TABLE:
            u.tableLimits.numColumns = 4;
            // The tree arrives as a struct with its children on the heap, so the limit owns them
            // without an extra block for the top node.
            u.tableLimits.qualifier = MakeQualifierTree();
            strcpy(u.tableLimits.schema, "TableForm");
            break;
        default:
            break;
    }
    return l;
}

// Fills the members that the plain and the export field record have in common, by name, which is
// why it is a template. i numbers the field and also varies its content; limitType sets both the
// data type and the kind of limit.
template <typename Info>
void FillFieldInfo(Info &f, int i, unsigned limitType) {
    f.fieldId = 536870912 + i;
    Name(f.fieldName, sizeof f.fieldName, "Field %d", i);
    f.timestamp = 1700000000 + i;
    f.fieldMap.fieldType = 1;
    f.dataType = limitType;
    f.option = 2;
    f.createMode = 1;
    f.fieldOption = 3;
    // The default value follows the parity of i and not the field's data type: field 0 of
    // MakeFieldInfos is an integer field with a currency default. The record is meant for walking
    // through its members, and the two types need not agree.
    f.defaultVal = MakeValue(i % 2 ? ZQ_DATA_TYPE_CHAR : ZQ_DATA_TYPE_CURRENCY, i);
    f.permList.numItems = 2;
    f.permList.permissionList = NewArray<ZQPermissionStruct>(2);
    f.permList.permissionList[0] = {1, 1};
    f.permList.permissionList[1] = {3, 2};
    f.limit = Limit(limitType, i);
    f.dInstanceList = MakeDisplayInstances();
    strcpy(f.owner, "Demo");
    strcpy(f.lastChanged, "Admin");
    f.helpText = Text("help text");
    // Odd fields have a diary and even ones a null pointer, so two neighbouring fields cover both.
    f.changeDiary = i % 2 ? Text("diary") : nullptr;
    f.objPropList = MakeProps(2);
}

// ListMenu and ChildMenu call each other, so one of them has to be declared first.
ZQCharMenuStruct *ChildMenu(int depth);

// A list menu with three items: a value, a child menu and a value item whose text stays null.
// depth counts the list menus above this one, and the child is asked for with depth + 1, which is
// what brings the recursion to an end.
ZQCharMenuStruct ListMenu(int depth) {
    ZQCharMenuStruct m{};
    m.menuType = ZQ_CHAR_MENU_LIST;
    m.u.menuList.numItems = 3;
    m.u.menuList.charMenuList = NewArray<ZQCharMenuItemStruct>(3);
    ZQCharMenuItemStruct *items = m.u.menuList.charMenuList;
    strcpy(items[0].menuLabel, "Value");
    items[0].menuType = ZQ_MENU_TYPE_VALUE;
    items[0].u.menuValue = Text("v0");
    strcpy(items[1].menuLabel, "Child");
    items[1].menuType = ZQ_MENU_TYPE_MENU;
    items[1].u.childMenu = ChildMenu(depth + 1);
    strcpy(items[2].menuLabel, "Empty");
    items[2].menuType = ZQ_MENU_TYPE_VALUE;
    return m;
}

// The child menus below a list menu: every other menu type, and a list again one level down.
ZQCharMenuStruct *ChildMenu(int depth) {
    // Only depth 1 goes back into ListMenu. The search menu at depth 2 and the query menu of the
    // other depths have no child menus, so they end the tree.
    auto *m = New<ZQCharMenuStruct>();
    switch (depth) {
        case 1:
            *m = ListMenu(depth);
            break;
        case 2:
            m->menuType = ZQ_CHAR_MENU_SS;
            strcpy(m->u.menuSS.menuName, "Search");
            m->u.menuSS.keywordList = MakeFieldValues(2);
            m->u.menuSS.parameterList = MakeFieldValues(1);
            m->u.menuSS.externList.numItems = 2;
            m->u.menuSS.externList.qualifierList = NewArray<ZQQualifierStruct>(2);
            m->u.menuSS.externList.qualifierList[0] = MakeQualifierTree();
            m->u.menuSS.externList.qualifierList[1] = Embed(FromField(4));
            // Server and form are owned texts in a search menu, whereas menuName is an array
            // inside the record; each needs the matching way of filling it.
            m->u.menuSS.server = Text("ss-server");
            m->u.menuSS.schema = Text("ss-form");
            break;
        default:
            m->menuType = ZQ_CHAR_MENU_QUERY;
            strcpy(m->u.menuQuery.schema, "MenuForm");
            m->u.menuQuery.qualifier = MakeQualifierTree();
            m->u.menuQuery.labelField[0] = 8;
            break;
    }
    return m;
}

}  // namespace

// Builds a value of one data type. variant changes the content of some types (texts, integers,
// reals, bytes) and the storage of an attachment; others, such as times and enums, come out the
// same for any variant. What the value points to is newly allocated and belongs to whoever stores
// it.
ZQValueStruct MakeValue(unsigned dataType, int variant) {
    ZQValueStruct v{};
    v.dataType = dataType;
    char text[64];
    snprintf(text, sizeof text, "text %d of type %u", variant, dataType);
    switch (dataType) {
        case ZQ_DATA_TYPE_KEYWORD:
            v.u.keyNum = 6;
            break;
        case ZQ_DATA_TYPE_INTEGER:
            // Negative for every variant from 0 up, so the sign is exercised as well: variant 3
            // gives -45.
            v.u.intVal = -42 - variant;
            break;
        case ZQ_DATA_TYPE_REAL:
            v.u.realVal = 2.5 + variant;
            break;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            v.u.charVal = Text(text);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            v.u.decimalVal = Text("12.75");
            break;
        case ZQ_DATA_TYPE_ENUM:
            v.u.enumVal = 2;
            break;
        case ZQ_DATA_TYPE_TIME:
            v.u.timeVal = 1700000000;
            break;
        case ZQ_DATA_TYPE_BITMASK:
            v.u.maskVal = 0x5;
            break;
        case ZQ_DATA_TYPE_BYTES:
            v.u.byteListVal = New<ZQByteList>();
            v.u.byteListVal->type = 1;
            v.u.byteListVal->numItems = 5;
            v.u.byteListVal->bytes = Bytes(5, variant);
            break;
        // The braces limit the scope of a; without them the jump to a later case would cross its
        // initialization, which C++ rejects.
        case ZQ_DATA_TYPE_ATTACH: {
            auto *a = New<ZQAttachStruct>();
            a->name = Text("report.pdf");
            a->origSize = 100;
            a->compSize = 60;
            // An odd variant names a file and an even one holds the bytes in memory. locType has
            // to match the union member, since it tells a release whether to free a text or a
            // buffer.
            if (variant % 2) {
                a->loc.locType = ZQ_LOC_FILENAME;
                a->loc.u.filename = Text("/tmp/report.pdf");
            } else {
                a->loc.locType = ZQ_LOC_BUFFER;
                a->loc.u.buf.bufSize = 7;
                a->loc.u.buf.buffer = Bytes(7, 3);
            }
            v.u.attachVal = a;
            break;
        }
        case ZQ_DATA_TYPE_CURRENCY: {
            auto *c = New<ZQCurrencyStruct>();
            c->value = Text("19.99");
            memcpy(c->currencyCode, "USD", 4);
            c->conversionDate = 1690000000;
            c->funcList.numItems = 2;
            c->funcList.funcCurrencyList = NewArray<ZQFuncCurrencyStruct>(2);
            // Only the first functional currency gets a value; the second has a code and a null
            // text, so walks over the list meet both.
            c->funcList.funcCurrencyList[0].value = Text("18.01");
            memcpy(c->funcList.funcCurrencyList[0].currencyCode, "EUR", 4);
            memcpy(c->funcList.funcCurrencyList[1].currencyCode, "GBP", 4);
            v.u.currencyVal = c;
            break;
        }
        case ZQ_DATA_TYPE_DATE:
            v.u.dateVal = 2460000;
            break;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            v.u.timeOfDayVal = 3600;
            break;
        case ZQ_DATA_TYPE_ULONG:
            // Above 2147483647, the largest signed 32-bit number, so handling it as signed would
            // turn it negative.
            v.u.ulongVal = 4000000000u;
            break;
        case ZQ_DATA_TYPE_COORDS:
            v.u.coordListVal = New<ZQCoordList>();
            v.u.coordListVal->numItems = 3;
            v.u.coordListVal->coords = NewArray<ZQCoordStruct>(3);
            // The first two coordinates stay at zero, and the last holds a positive and a negative
            // number. A walk that stops one item early loses the only one that differs.
            v.u.coordListVal->coords[2] = {7, -8};
            break;
        default:
            break;
    }
    return v;
}

// One value for each listed type number, with the position as its variant. Type 11 stands twice in
// a row, at positions 11 and 12, and so is built once with an odd and once with an even variant,
// the parity by which MakeValue chooses the storage of an attachment.
ZQValueList MakeAllValues() {
    static const unsigned kTypes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 11, 12,
                                      13, 14, 30, 31, 32, 35, 36, 37, 40, 41, 42, 43, 4};
    constexpr size_t n = sizeof kTypes / sizeof kTypes[0];
    ZQValueList l{};
    l.numItems = n;
    l.valueList = NewArray<ZQValueStruct>(n);
    for (size_t i = 0; i < n; ++i) l.valueList[i] = MakeValue(kTypes[i], static_cast<int>(i));
    // MakeValue has already put a text there. It must be released before the pointer is cleared,
    // or its block would have no owner and the count of live blocks would never come back to its
    // start. This relies on the last listed type being one that keeps its content in charVal.
    ZqRecordFree(l.valueList[n - 1].u.charVal);  // a character value without text
    l.valueList[n - 1].u.charVal = nullptr;
    return l;
}

// Texts at even positions and integers at odd ones: MakeProps(3) holds a text, -43 and a text,
// under the property numbers 20, 21 and 22.
ZQPropList MakeProps(int n) {
    ZQPropList l{};
    l.numItems = n;
    l.props = NewArray<ZQPropStruct>(n);
    for (int i = 0; i < n; ++i) {
        l.props[i].prop = 20 + i;
        l.props[i].value = MakeValue(i % 2 ? ZQ_DATA_TYPE_INTEGER : ZQ_DATA_TYPE_CHAR, i);
    }
    return l;
}

// Every third value is an attachment, the first at index 2, so a list needs at least three items
// to have one. That one has variant 2, which is even, and so keeps its content in a buffer.
ZQFieldValueList MakeFieldValues(int n) {
    ZQFieldValueList l{};
    l.numItems = n;
    l.fieldValueList = NewArray<ZQFieldValueStruct>(n);
    for (int i = 0; i < n; ++i) {
        l.fieldValueList[i].fieldId = 536870913 + i;
        l.fieldValueList[i].value =
            MakeValue(i % 3 == 2 ? ZQ_DATA_TYPE_ATTACH : ZQ_DATA_TYPE_CHAR, i);
    }
    return l;
}

// The names are arrays inside the list's single block, so the whole list costs one allocation
// however many names it has.
ZQNameList MakeNames(int n) {
    ZQNameList l{};
    l.numItems = n;
    l.nameList = NewArray<ZQNameType>(n);
    for (int i = 0; i < n; ++i) Name(l.nameList[i], sizeof l.nameList[i], "Name %d", i);
    return l;
}

ZQInternalIdList MakeIds(int n) {
    ZQInternalIdList l{};
    l.numItems = n;
    l.internalIdList = NewArray<ZQInternalId>(n);
    for (int i = 0; i < n; ++i) l.internalIdList[i] = 1000 + i;
    return l;
}

// Instance i has i + 1 properties, so the lists have lengths 1 and 2, beside two common
// properties. A walk that took one instance's count for the other would miss a property or read
// past the end.
ZQDisplayInstanceList MakeDisplayInstances() {
    ZQDisplayInstanceList l{};
    l.commonProps = MakeProps(2);
    l.numItems = 2;
    l.dInstanceList = NewArray<ZQDisplayInstanceStruct>(2);
    for (int i = 0; i < 2; ++i) {
        l.dInstanceList[i].vui = 536870912 + i;
        l.dInstanceList[i].props = MakeProps(i + 1);
    }
    return l;
}

ZQEntryListFieldValueList MakeEntryRows() {
    ZQEntryListFieldValueList l{};
    l.numItems = 2;
    l.entryList = NewArray<ZQEntryListFieldValueStruct>(2);
    for (int i = 0; i < 2; ++i) {
        ZQEntryListFieldValueStruct &e = l.entryList[i];
        e.entryId.numItems = 2;
        e.entryId.entryIdList = NewArray<ZQEntryIdType>(2);
        // Ids are padded with zeros to 15 digits; row 1 has ...01 and ...51. With its zero byte
        // such an id takes 16 bytes.
        Name(e.entryId.entryIdList[0], sizeof(ZQEntryIdType), "%015d", i);
        Name(e.entryId.entryIdList[1], sizeof(ZQEntryIdType), "%015d", i + 50);
        // The values hang from a pointer here, so the list header needs a block of its own and the
        // list is then copied into it, array pointer and all.
        e.entryValues = New<ZQFieldValueList>();
        *e.entryValues = MakeFieldValues(3);
    }
    return l;
}

// The middle text stays null but still counts in numItems, so a walk may not take a null pointer
// for the end of the list.
ZQTextStringList MakeTexts() {
    ZQTextStringList l{};
    l.numItems = 3;
    l.stringList = NewArray<char *>(3);
    l.stringList[0] = Text("first");
    l.stringList[2] = Text("third");
    return l;
}

// Two messages, the first with both of its texts and the second with a null in place of the last
// one. The texts are owned blocks apart from the array, so releasing the array alone would leave
// three behind.
ZQStatusList MakeStatus() {
    ZQStatusList l{};
    l.numItems = 2;
    l.statusList = NewArray<ZQStatusStruct>(2);
    l.statusList[0] = {2, 303, Text("Form does not exist"), Text("Demo")};
    l.statusList[1] = {0, ZQ_NOTE_WORKFLOW_TRACE, Text("trace"), nullptr};
    return l;
}

// Builds a qualifier whose relational nodes use each operand built below once, then joins them
// into one tree. Every call makes new blocks, so the trees in different records share nothing and
// each can be released by itself.
ZQQualifierStruct MakeQualifierTree() {
    // Every operand kind of the relational nodes.
    ZQFieldValueOrArithStruct arith{};
    arith.tag = ZQ_ARITHMETIC;
    arith.u.arithOp = New<ZQArithOpStruct>();
    arith.u.arithOp->operation = 1;
    arith.u.arithOp->operandLeft = FieldOperand(7);
    arith.u.arithOp->operandRight = ValueOperand(ZQ_DATA_TYPE_INTEGER, 3);
    ZQFieldValueOrArithStruct negate{};
    negate.tag = ZQ_ARITHMETIC;
    negate.u.arithOp = New<ZQArithOpStruct>();
    negate.u.arithOp->operation = ZQ_ARITH_OP_NEGATE;
    // A negation has one operand, kept on the right; the left one stays empty. The arithmetic
    // chains in deep_chain.h follow the same rule.
    negate.u.arithOp->operandRight = ValueOperand(ZQ_DATA_TYPE_REAL, 1);
    ZQFieldValueOrArithStruct history{};
    history.tag = ZQ_STAT_HISTORY;
    history.u.statHistory = {3, 1};
    ZQFieldValueOrArithStruct set{};
    set.tag = ZQ_VALUE_SET;
    set.u.valueSet.numItems = 2;
    set.u.valueSet.valueList = NewArray<ZQValueStruct>(2);
    set.u.valueSet.valueList[0] = MakeValue(ZQ_DATA_TYPE_CHAR, 5);
    set.u.valueSet.valueList[1] = MakeValue(ZQ_DATA_TYPE_BYTES, 6);
    ZQFieldValueOrArithStruct currency{};
    currency.tag = ZQ_CURRENCY_FLD_DB;
    currency.u.currencyField = New<ZQCurrencyPartStruct>();
    currency.u.currencyField->fieldId = 9;
    memcpy(currency.u.currencyField->currencyCode, "JPY", 4);
    ZQFieldValueOrArithStruct query{};
    query.tag = ZQ_QUERY;
    query.u.queryValue = New<ZQQueryValueStruct>();
    strcpy(query.u.queryValue->schema, "Lookup");
    strcpy(query.u.queryValue->server, "srv");
    // The subquery holds its qualifier by pointer, so the node from Rel goes in as it is, without
    // Embed.
    query.u.queryValue->qualifier = Rel(1, FieldOperand(2), ValueOperand(ZQ_DATA_TYPE_CHAR, 9));
    query.u.queryValue->valueField = 8;
    query.u.queryValue->multiMatchCode = 1;
    ZQFieldValueOrArithStruct variable{};
    variable.tag = ZQ_LOCAL_VARIABLE;
    variable.u.variable = 4;

    // The trailing underscore is needed because "not" is an operator word in C++ and cannot name a
    // variable.
    auto *not_ = New<ZQQualifierStruct>();
    not_->operation = ZQ_COND_OP_NOT;
    not_->u.notQual = Rel(3, arith, history);
    ZQQualifierStruct *left =
        AndOr(ZQ_COND_OP_OR, Rel(1, FieldOperand(1), ValueOperand(ZQ_DATA_TYPE_CHAR, 1)), not_);
    // Leans to the right, each and/or node holding a condition on its left and the rest on its
    // right, down to a bare field node. With the left half, an OR over a comparison and a
    // negation, a walk meets both leanings.
    ZQQualifierStruct *right =
        AndOr(ZQ_COND_OP_AND, Rel(5, set, currency),
              AndOr(ZQ_COND_OP_AND, Rel(1, query, variable),
                    AndOr(ZQ_COND_OP_OR, Rel(2, negate, ValueOperand(0)), FromField(11))));
    // Callers store the tree inside their records by value, so the top node leaves the heap here.
    return Embed(AndOr(ZQ_COND_OP_AND, left, right));
}

// Three query-from items, one of each kind: a form, a nested query and a recursive query. Each
// condition has its own seed, 1 to 5, so a join condition that ended up in the place of a start or
// recursion condition would be noticed.
ZQMultiSchemaQueryFromList MakeQueryFroms() {
    ZQMultiSchemaQueryFromList l{};
    l.numItems = 3;
    l.listPtr = NewArray<ZQMultiSchemaQueryFromStruct>(3);
    ZQMultiSchemaQueryFromStruct *f = l.listPtr;
    f[0].type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    strcpy(f[0].u.schemaName, "Parent");
    strcpy(f[0].queryFromAlias, "p");
    f[1].type = ZQ_MULTI_SCHEMA_NESTED_QUERY;
    strcpy(f[1].queryFromAlias, "n");
    f[1].joinType = 1;
    f[1].joinQual = MultiQual(1);
    auto *nested = New<ZQMultiSchemaNestedQueryStruct>();
    nested->queryFromList.numItems = 1;
    nested->queryFromList.listPtr = NewArray<ZQMultiSchemaQueryFromStruct>(1);
    nested->queryFromList.listPtr[0].type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    strcpy(nested->queryFromList.listPtr[0].u.schemaName, "Inner");
    FillIds(nested->getListFields, 2);
    nested->qualifier = MultiQual(2);
    // type and the union member must agree: the pointer for a nested query shares its storage with
    // the form name and the recursive query.
    f[1].u.nestedQuery = nested;
    f[2].type = ZQ_MULTI_SCHEMA_RECURSIVE_QUERY;
    strcpy(f[2].queryFromAlias, "r");
    f[2].joinQual = MultiQual(3);
    auto *rec = New<ZQMultiSchemaRecursiveQueryStruct>();
    strcpy(rec->recursiveSchemaAlias, "tree");
    rec->queryFromList.numItems = 1;
    rec->queryFromList.listPtr = NewArray<ZQMultiSchemaQueryFromStruct>(1);
    strcpy(rec->queryFromList.listPtr[0].u.schemaName, "Node");
    FillIds(rec->getListFields, 3);
    rec->startQual = MultiQual(4);
    rec->recursionQual = MultiQual(5);
    rec->levelsToRetrieve = 4;
    f[2].u.recursiveQuery = rec;
    return l;
}

// The counterpart of MakeQueryFroms with functions, groupings and having conditions. The seeds go
// on from 6 to 10, so no condition here repeats one from there. The having conditions come from
// MultiFuncQual, as their type takes function operands.
ZQMultiSchemaFuncQueryFromList MakeFuncQueryFroms() {
    ZQMultiSchemaFuncQueryFromList l{};
    l.numItems = 3;
    l.listPtr = NewArray<ZQMultiSchemaFuncQueryFromStruct>(3);
    ZQMultiSchemaFuncQueryFromStruct *f = l.listPtr;
    f[0].type = ZQ_MULTI_SCHEMA_SCHEMA_NAME;
    strcpy(f[0].u.schemaName, "Parent");
    // Here the first item has a join condition, which the first item of MakeQueryFroms lacks, so
    // the two lists together cover a form with and without one.
    f[0].joinQual = MultiQual(6);
    f[1].type = ZQ_MULTI_SCHEMA_NESTED_QUERY;
    auto *nested = New<ZQMultiSchemaNestedFuncQueryStruct>();
    nested->queryFromList.numItems = 1;
    nested->queryFromList.listPtr = NewArray<ZQMultiSchemaFuncQueryFromStruct>(1);
    strcpy(nested->queryFromList.listPtr[0].u.schemaName, "Inner");
    FillIds(nested->getListFuncs, 2);
    nested->qualifier = MultiQual(7);
    FillIds(nested->groupBy, 1);
    nested->having = MultiFuncQual(8);
    f[1].u.nestedQuery = nested;
    f[2].type = ZQ_MULTI_SCHEMA_RECURSIVE_QUERY;
    auto *rec = New<ZQMultiSchemaRecursiveFuncQueryStruct>();
    strcpy(rec->recursiveSchemaAlias, "tree");
    FillIds(rec->getListFuncs, 2);
    rec->startQual = MultiQual(9);
    // A negative level count, against 4 in MakeQueryFroms, so both signs pass through the walks.
    rec->levelsToRetrieve = -1;
    FillIds(rec->groupBy, 2);
    rec->having = MultiFuncQual(10);
    f[2].u.recursiveQuery = rec;
    return l;
}

// One assignment per type, with the type number doubling as the seed. The array has nine places
// for the types 0 to ZQ_ASSIGN_TYPE_FILTER_API; if the loop is ever to go further, both nines have
// to grow with it, or it writes past the block.
ZQFieldAssignList MakeAssignments() {
    ZQFieldAssignList l{};
    l.numItems = 9;
    l.fieldAssignList = NewArray<ZQFieldAssignStruct>(9);
    for (unsigned t = 0; t <= ZQ_ASSIGN_TYPE_FILTER_API; ++t) {
        l.fieldAssignList[t].fieldId = 536870913 + t;
        l.fieldAssignList[t].assignment = AssignOf(t, static_cast<int>(t));
    }
    return l;
}

// One action of each number from 1 to 12. Numbers start at 1 and the array at 0, hence a - 1. The
// action number selects the union member, so each case must fill the member a reader would pick
// for that number.
ZQFilterActionList MakeFilterActions() {
    ZQFilterActionList l{};
    l.numItems = 12;
    l.actionList = NewArray<ZQFilterActionStruct>(12);
    for (unsigned a = 1; a <= 12; ++a) {
        ZQFilterActionStruct &x = l.actionList[a - 1];
        x.action = a;
        auto &u = x.u;
        switch (a) {
            case ZQ_FILTER_ACTION_NOTIFY: {
                ZQFilterActionNotify &n = u.notify;
                n.user = Text("Demo");
                n.notifyText = Text("Ticket changed");
                n.notifyPriority = 1;
                n.notifyMechanism = 2;
                n.subjectText = Text("Subject");
                n.fieldIdListType = ZQ_FIELD_ID_LIST_TYPE_IDS;
                n.fieldIdList = MakeIds(3);
                // The advanced part is optional and hangs from a pointer, so it is a block of its
                // own with texts of its own below it.
                auto *adv = New<ZQFilterActionNotifyAdvanced>();
                adv->from = Text("from@example.org");
                adv->cc = Text("cc@example.org");
                adv->contentTemplate = Text("template");
                n.notifyAdvanced = adv;
                break;
            }
            case ZQ_FILTER_ACTION_MESSAGE:
                u.message = {2, 10000, Text("Stop")};
                break;
            case ZQ_FILTER_ACTION_LOG:
                u.logFile = Text("/tmp/filter.log");
                break;
            case ZQ_FILTER_ACTION_FIELDS:
                // The complete list from MakeAssignments goes in here, so this one action takes a
                // walk through all the assignment types.
                u.setFields.fieldList = MakeAssignments();
                strcpy(u.setFields.sampleSchema, "Sample");
                break;
            case ZQ_FILTER_ACTION_PROCESS:
                u.process = Text("/bin/true");
                break;
            case ZQ_FILTER_ACTION_FIELDP:
                u.pushFields.pushFieldsList = PushFields(1);
                strcpy(u.pushFields.sampleSchema, "PushSample");
                break;
            case ZQ_FILTER_ACTION_SQL:
                strcpy(u.sqlCommand.server, "db");
                u.sqlCommand.command = Text("UPDATE t SET x = 1");
                break;
            case ZQ_FILTER_ACTION_GOTOACTION:
                u.gotoAction = {1, 5};
                break;
            case ZQ_FILTER_ACTION_CALLGUIDE:
                u.callGuide = CallGuide(2);
                break;
            case ZQ_FILTER_ACTION_EXITGUIDE:
                u.exitGuide.closeAll = TRUE;
                break;
            case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
                u.gotoGuide.label = Text("label");
                break;
            case ZQ_FILTER_ACTION_SERVICE:
                u.serviceAction = Service(3);
                break;
        }
    }
    return l;
}

// The same plan as MakeFilterActions for the 18 active link actions. The numbers are a separate
// set, so an action of one list cannot be read with the cases of the other.
ZQActiveLinkActionList MakeActiveLinkActions() {
    ZQActiveLinkActionList l{};
    l.numItems = 18;
    l.actionList = NewArray<ZQActiveLinkActionStruct>(18);
    for (unsigned a = 1; a <= 18; ++a) {
        ZQActiveLinkActionStruct &x = l.actionList[a - 1];
        x.action = a;
        auto &u = x.u;
        switch (a) {
            case ZQ_ACTIVE_LINK_ACTION_MACRO:
                strcpy(u.macro.macroName, "Macro");
                u.macro.macroText = Text("macro body");
                u.macro.macroParms.numItems = 2;
                u.macro.macroParms.parms = NewArray<ZQMacroParmStruct>(2);
                strcpy(u.macro.macroParms.parms[0].name, "p0");
                u.macro.macroParms.parms[0].value = Text("v0");
                // The second parameter has a name but no value, leaving its text null beside the
                // one that is set.
                strcpy(u.macro.macroParms.parms[1].name, "p1");
                break;
            case ZQ_ACTIVE_LINK_ACTION_FIELDS:
                u.setFields.fieldList = FieldAssigns(3, 4);
                break;
            case ZQ_ACTIVE_LINK_ACTION_PROCESS:
                u.process = Text("PERFORM-ACTION");
                break;
            case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
                u.message = {1, 5000, Text("Note"), TRUE};
                break;
            case ZQ_ACTIVE_LINK_ACTION_SET_CHAR:
                u.characteristics.fieldId = 8;
                u.characteristics.charMenu = Text("Menu");
                u.characteristics.props = MakeProps(3);
                u.characteristics.focus = 1;
                break;
            case ZQ_ACTIVE_LINK_ACTION_DDE:
                u.dde.command = Text("only command");
                break;
            case ZQ_ACTIVE_LINK_ACTION_FIELDP:
                u.pushFields.pushFieldsList = PushFields(5);
                break;
            case ZQ_ACTIVE_LINK_ACTION_SQL:
                u.sqlCommand.command = Text("SELECT 2");
                break;
            case ZQ_ACTIVE_LINK_ACTION_AUTO: {
                ZQAutomationStruct &au = u.automation;
                au.autoServerName = Text("Word.Application");
                au.clsId = Text("{clsid}");
                au.isVisible = TRUE;
                au.methodList.numItems = 2;
                au.methodList.methodList = NewArray<ZQCOMMethodStruct>(2);
                for (int i = 0; i < 2; ++i) {
                    ZQCOMMethodStruct &m = au.methodList.methodList[i];
                    m.methodName = Text("Open");
                    // The two methods differ in what is optional: the first has no interface id
                    // and a real value, the second has an id and a field reference as its value.
                    m.methodIId = i ? Text("{m}") : nullptr;
                    m.methodType = 1;
                    m.methodValue = ComValue(i == 0, i);
                    m.parameterList.numItems = 2;
                    m.parameterList.parameterList = NewArray<ZQCOMMethodParmStruct>(2);
                    m.parameterList.parameterList[0].parmName = Text("file");
                    m.parameterList.parameterList[0].parmValue = ComValue(true, 7);
                    m.parameterList.parameterList[1].parmValue = ComValue(false, 8);
                }
                break;
            }
            case ZQ_ACTIVE_LINK_ACTION_OPENDLG: {
                ZQOpenDlgStruct &o = u.openDlg;
                strcpy(o.schemaName, "Dialog");
                o.inputValueFieldPairs = FieldAssigns(2, 6);
                o.outputValueFieldPairs = FieldAssigns(1, 7);
                o.targetLocation = Text("_blank");
                o.query = MakeQualifierTree();
                o.msg.messageText = Text("No match");
                o.reportString = Text("report");
                o.sortOrderList.numItems = 2;
                o.sortOrderList.sortList = NewArray<ZQSortStruct>(2);
                // The first sort entry stays zero and the second is set, so the order of the two
                // can be seen.
                o.sortOrderList.sortList[1] = {8, 2};
                o.pollinginterval = 30;
                break;
            }
            case ZQ_ACTIVE_LINK_ACTION_COMMITCHANGES:
                strcpy(u.commitChanges.schemaName, "Commit");
                break;
            case ZQ_ACTIVE_LINK_ACTION_CLOSEWND:
                u.closeWnd.closeAll = TRUE;
                break;
            case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
                u.callGuide = CallGuide(8);
                break;
            case ZQ_ACTIVE_LINK_ACTION_EXITGUIDE:
                u.exitGuide.closeAll = FALSE;
                break;
            case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
                u.gotoGuide.label = Text("start");
                break;
            case ZQ_ACTIVE_LINK_ACTION_WAIT:
                u.waitAction.continueButtonTitle = Text("Continue");
                break;
            case ZQ_ACTIVE_LINK_ACTION_GOTOACTION:
                u.gotoAction = {2, 7};
                break;
            case ZQ_ACTIVE_LINK_ACTION_SERVICE:
                u.service = Service(9);
                break;
        }
    }
    return l;
}

// One field per limit kind, with enum three times. The position is passed on as the variant, so
// the enum fields at 2, 3 and 4 get list styles 3, 1 and 2 and cover all three, and the bitmask at
// 5 gets style 3. Inserting an entry before them shifts these styles.
ZQFieldInfoList MakeFieldInfos() {
    static const unsigned kLimits[] = {
        ZQ_DATA_TYPE_INTEGER, ZQ_DATA_TYPE_CHAR,     ZQ_DATA_TYPE_ENUM,
        ZQ_DATA_TYPE_ENUM,    ZQ_DATA_TYPE_ENUM,     ZQ_DATA_TYPE_BITMASK,
        ZQ_DATA_TYPE_DECIMAL, ZQ_DATA_TYPE_CURRENCY, ZQ_DATA_TYPE_TABLE};
    constexpr int n = sizeof kLimits / sizeof kLimits[0];
    ZQFieldInfoList l{};
    l.numItems = n;
    l.fieldList = NewArray<ZQFieldInfoStruct>(n);
    for (int i = 0; i < n; ++i) FillFieldInfo(l.fieldList[i], i, kLimits[i]);
    return l;
}

ZQExportFieldInfoList MakeExportFieldInfos() {
    ZQExportFieldInfoList l{};
    l.numItems = 3;
    l.fieldList = NewArray<ZQExportFieldInfoStruct>(3);
    for (int i = 0; i < 3; ++i) {
        // The middle field has currency limits with a text default, and its neighbours character
        // limits with a currency default, since FillFieldInfo takes the default from the parity of
        // i.
        FillFieldInfo(l.fieldList[i], i, i == 1 ? ZQ_DATA_TYPE_CURRENCY : ZQ_DATA_TYPE_CHAR);
        l.fieldList[i].addPermList.numItems = 1;
        l.fieldList[i].addPermList.permissionList = NewArray<ZQPermissionStruct>(1);
        l.fieldList[i].addPermList.permissionList[0] = {9, 1};
    }
    return l;
}

// Starting at 0 gives three levels: a list, a list as its child, and a search menu as the child of
// that.
ZQCharMenuStruct MakeMenuTree() {
    return ListMenu(0);
}

ZQVuiInfoList MakeVuis() {
    ZQVuiInfoList l{};
    l.numItems = 2;
    l.vuiList = NewArray<ZQVuiInfoStruct>(2);
    for (int i = 0; i < 2; ++i) {
        ZQVuiInfoStruct &v = l.vuiList[i];
        v.vuiId = 536870912 + i;
        Name(v.vuiName, sizeof v.vuiName, "View %d", i);
        v.props = MakeProps(2);
        strcpy(v.locale, "en_US");
        v.helpText = Text("help");
        v.changeDiary = i ? Text("diary") : nullptr;
        v.smObjProp = MakeProps(1);
    }
    return l;
}

// Two references that use different sides of the union: the first names an object, the second is
// external and owns a group list and a value. dataType tells them apart, so it is set along with
// extRef. The first also has no description.
ZQReferenceList MakeReferences() {
    ZQReferenceList l{};
    l.numItems = 2;
    l.referenceList = NewArray<ZQReferenceStruct>(2);
    l.referenceList[0].label = Text("Guide");
    l.referenceList[0].type = 3;
    strcpy(l.referenceList[0].reference.u.name, "Referenced");
    l.referenceList[1].label = Text("External");
    l.referenceList[1].description = Text("a URL");
    l.referenceList[1].type = 32768;
    l.referenceList[1].reference.dataType = ZQ_REF_DATA_EXTREF;
    l.referenceList[1].reference.u.extRef.permittedGroups = MakeIds(2);
    l.referenceList[1].reference.u.extRef.value = MakeValue(ZQ_DATA_TYPE_CHAR, 4);
    return l;
}

ZQSupportFileInfoList MakeSupportFiles() {
    ZQSupportFileInfoList l{};
    l.numItems = 2;
    l.sfList = NewArray<ZQSupportFileInfoStruct>(2);
    l.sfList[0].fileType = 1;
    l.sfList[0].fileId = 2;
    // Has to equal the number of bytes made below, because a copy goes by this length.
    l.sfList[0].contentLen = 9;
    l.sfList[0].content = Bytes(9, 1);
    l.sfList[1].fileType = 2;  // no content
    return l;
}

ZQStructItemList MakeStructItems() {
    ZQStructItemList l{};
    l.numItems = 3;
    l.structItemList = NewArray<ZQStructItemStruct>(3);
    for (int i = 0; i < 3; ++i) {
        l.structItemList[i].type = 1 + i;
        Name(l.structItemList[i].name, sizeof l.structItemList[i].name, "Item %d", i);
        // The middle item selects nothing, while the outer two select one and three names, so an
        // empty list stands between filled ones.
        if (i != 1) l.structItemList[i].selectedElements = MakeNames(i + 1);
    }
    return l;
}

// Two objects per level, each with a tree one level lower. Depth 3 makes 2 + 4 + 8 = 14 objects in
// 7 arrays, about twice as many with each further level. depth must not be negative, since only 0
// ends the recursion.
ZQObjectInfoList MakeObjectTree(int depth) {
    ZQObjectInfoList l{};
    if (depth == 0) return l;
    l.numItems = 2;
    l.objectInfoList = NewArray<ZQObjectInfoStruct>(2);
    for (int i = 0; i < 2; ++i) {
        ZQObjectInfoStruct &o = l.objectInfoList[i];
        o.type = depth;
        o.subType = i;
        // Depth and position form the number: at depth 3 the second object is "Object 31". Objects
        // in different branches at the same depth share their names.
        Name(o.name, sizeof o.name, "Object %d", depth * 10 + i);
        strcpy(o.appBlockName, "App");
        o.objectInfoList = MakeObjectTree(depth - 1);
    }
    return l;
}

// Either of the two file flags, alone or among other bits, selects the directory path, an owned
// text; otherwise the form name is written into the record. Both share a union, so a release has
// to make the same test on archiveType before it frees dirPath.
ZQArchiveInfoStruct MakeArchive(unsigned archiveType) {
    ZQArchiveInfoStruct a{};
    a.enable = 1;
    a.archiveType = archiveType;
    if (archiveType & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX))
        a.u.dirPath = Text("/var/archive");
    else
        strcpy(a.u.formName, "Archive Form");
    a.archiveTime.minute = 30;
    a.query = MakeQualifierTree();
    strcpy(a.archiveFrom, "Source");
    a.description = Text("nightly");
    return a;
}

ZQAuditInfoStruct MakeAudit() {
    ZQAuditInfoStruct a{};
    a.enable = 1;
    strcpy(a.formName, "Audit Form");
    a.query = MakeQualifierTree();
    a.auditMask = 3;
    return a;
}

ZQAssociationsToFollowInfoStruct MakeAssociationsToFollow() {
    ZQAssociationsToFollowInfoStruct a{};
    a.associationSelectionType = 2;
    a.associationNameList = MakeNames(4);
    return a;
}

// A join of two forms whose condition is the full tree, held by value. The tree's children are the
// only blocks the schema owns.
ZQCompoundSchema MakeJoinSchema() {
    ZQCompoundSchema c{};
    c.schemaType = ZQ_SCHEMA_JOIN;
    strcpy(c.u.join.memberA, "A");
    strcpy(c.u.join.memberB, "B");
    c.u.join.joinQual = MakeQualifierTree();
    return c;
}

// List i has i + 1 entries and only its last one is filled: the third list is two zero entries and
// then {2, 2}. A walk with a wrong count or an early stop misses exactly the entry that differs.
ZQPermissionListList MakePermissionLists() {
    ZQPermissionListList l{};
    l.numItems = 3;
    l.permissionList = NewArray<ZQPermissionList>(3);
    for (int i = 0; i < 3; ++i) {
        l.permissionList[i].numItems = i + 1;
        l.permissionList[i].permissionList = NewArray<ZQPermissionStruct>(i + 1);
        l.permissionList[i].permissionList[i] = {static_cast<ZQInternalId>(i), 2};
    }
    return l;
}

// The form list hangs from a pointer, so it takes two blocks, one for the list header and one for
// the names, and both have to be released with the record.
ZQWorkflowConnectStruct MakeWorkflowConnect(int forms) {
    ZQWorkflowConnectStruct w{};
    w.type = ZQ_WORKFLOW_CONNECT_SCHEMA_LIST;
    w.u.schemaList = New<ZQNameList>();
    *w.u.schemaList = MakeNames(forms);
    return w;
}

}  // namespace zqtest
