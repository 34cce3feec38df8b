// Test helper: the text form of the records the family tests build (see record_dump.h).
#include "record_dump.h"

namespace zqtest {

namespace {

// Coordinates live behind a pointer, so the list itself can be missing. In that case the function
// writes one null text under the label "coords" and returns before numItems is read. The return
// with a call inside compiles because Text yields void, as this function does. DumpItems passes
// the Dump back to the lambda, which therefore captures nothing.
void D(Dump &d, const ZQCoordList *v) {
    // Block comes before the null check here and in the other pointer overloads, so it receives
    // null pointers as well and has to accept them. Moving it below the check would hide a missing
    // record from it.
    d.Block(v);
    if (!v) return d.Text("coords", nullptr);
    DumpItems(d, "coords", v->numItems, v->coords, [](Dump &d, const ZQCoordStruct &c) {
        d.Num("x", c.x);
        d.Num("y", c.y);
    });
}

// The two size fields are written for any location kind, while the location payload depends on
// locType. A missing attachment becomes a single null text with no opened block around it.
void D(Dump &d, const ZQAttachStruct *v) {
    d.Block(v);
    if (!v) return d.Text("attach", nullptr);
    d.Open("attach");
    d.Text("name", v->name);
    d.Num("orig", v->origSize);
    d.Num("comp", v->compSize);
    d.Num("loc", v->loc.locType);
    // The location payload is a union, so filename and buffer may be read only under their own
    // locType. With any other kind, "loc" is the last item before Close.
    if (v->loc.locType == ZQ_LOC_FILENAME) d.Text("file", v->loc.u.filename);
    if (v->loc.locType == ZQ_LOC_BUFFER) d.Bytes("buf", v->loc.u.buf.buffer, v->loc.u.buf.bufSize);
    d.Close();
}

void D(Dump &d, const ZQByteList *v) {
    d.Block(v);
    if (!v) return d.Text("bytes", nullptr);
    d.Num("type", v->type);
    // Bytes takes the pointer first and the length second, the reverse of DumpItems, which takes
    // the count before the array. The length matters because binary data can contain zero bytes
    // and can't be measured as a string.
    d.Bytes("bytes", v->bytes, v->numItems);
}

void D(Dump &d, const ZQPermissionList &v) {
    DumpItems(d, "perms", v.numItems, v.permissionList, [](Dump &d, const ZQPermissionStruct &p) {
        d.Num("g", p.groupId);
        d.Num("p", p.permissions);
    });
}

void D(Dump &d, const ZQMultiSchemaFieldIdStruct &v) {
    DumpName(d, "alias", v.queryFromAlias);
    d.Num("id", v.fieldId);
}

void D(Dump &d, const ZQMultiSchemaFieldFuncStruct &v) {
    DumpName(d, "alias", v.queryFromAlias);
    d.Num("id", v.fieldId);
    d.Num("func", v.funcId);
}

void D(Dump &d, const ZQMultiSchemaFieldIdList &v) {
    // D is an overload set, so its bare name can't be passed as a template argument for DumpItems
    // to deduce. The lambda fixes the element type and with it the overload; the other one-line
    // lambdas in this code do the same job.
    DumpItems(d, "ids", v.numItems, v.listPtr,
              [](Dump &d, const ZQMultiSchemaFieldIdStruct &i) { D(d, i); });
}

void D(Dump &d, const ZQMultiSchemaFieldFuncList &v) {
    DumpItems(d, "funcs", v.numItems, v.listPtr,
              [](Dump &d, const ZQMultiSchemaFieldFuncStruct &i) { D(d, i); });
}

// Nested qualifiers arrive as pointers and land here. After the null check the call with *v goes
// to the reference overload, which runs DumpMultiQualifier, and that comes back here for each
// child. This overload must stay above the templates that use it: argument-dependent lookup does
// not search an unnamed namespace, so they find it only if it is declared before them.
void D(Dump &d, const ZQMultiSchemaQualifierStruct *v) {
    d.Block(v);
    if (!v) return d.Text("mq", nullptr);
    D(d, *v);
}

// Counterpart of the overload above for qualifiers built on field functions. The separate label
// "mfq" keeps a missing one distinguishable from a missing plain qualifier, which is written as
// "mq".
void D(Dump &d, const ZQMultiSchemaFuncQualifierStruct *v) {
    d.Block(v);
    if (!v) return d.Text("mfq", nullptr);
    D(d, *v);
}

// DumpMultiBinary and DumpMultiOperand call each other, so one of them has to be declared first.
// Without this declaration the call in DumpMultiBinary would not find the template, because lookup
// at instantiation does not reach into the unnamed namespace.
template <typename Operand>
void DumpMultiOperand(Dump &d, const Operand &v);

// Serves both arithmetic and comparison nodes, since both have an operation and two operands. For
// a comparison of plain field 7 with integer 5 the order is: open binop, op, then a mopnd with its
// tag, alias and id 7, then a mopnd with its tag and a val holding 5, then close.
template <typename Op>
void DumpMultiBinary(Dump &d, const Op *v) {
    d.Block(v);
    if (!v) return d.Text("op", nullptr);
    d.Open("binop");
    d.Num("op", v->operation);
    DumpMultiOperand(d, v->operandLeft);
    DumpMultiOperand(d, v->operandRight);
    d.Close();
}

// One body covers the plain operand and the one that carries field functions. The tag is written
// first and then selects the union member to read. A tag without a case leaves just its number
// inside the block, so an unhandled kind still appears in the text without its payload being
// touched.
template <typename Operand>
void DumpMultiOperand(Dump &d, const Operand &v) {
    d.Open("mopnd");
    d.Num("tag", v.tag);
    switch (v.tag) {
        case ZQ_FIELD:
            // The test runs at compile time on the operand type: if the union has a fieldFunc
            // member that branch is compiled, otherwise the fieldId one. It works only inside a
            // template, where a missing member makes the requires expression false instead of an
            // error. A renamed member would therefore silently switch to the other branch, which
            // then has to compile.
            if constexpr (requires { v.u.fieldFunc; })
                D(d, v.u.fieldFunc);
            else
                D(d, v.u.fieldId);
            break;
        case ZQ_VALUE:
            D(d, v.u.value);
            break;
        case ZQ_ARITHMETIC:
            // Arithmetic recurses: DumpMultiBinary checks the pointer and calls back into this
            // template for both sides. For (a + b) * c the outer binop holds a first mopnd with
            // the whole inner binop inside it, then a mopnd for c.
            DumpMultiBinary(d, v.u.arithOp);
            break;
        case ZQ_STAT_HISTORY:
            DumpName(d, "alias", v.u.statHistory.queryFromAlias);
            d.Num("enum", v.u.statHistory.enumVal);
            d.Num("ut", v.u.statHistory.userOrTime);
            break;
        case ZQ_VALUE_SET:
            D(d, v.u.valueSet);
            break;
        case ZQ_VALUE_SET_QUERY:
            // A null subquery is passed to Block and then skipped, with no null text as in the
            // pointer overloads. The tag written above still shows that a subquery operand was
            // present.
            d.Block(v.u.valueSetQuery);
            if (v.u.valueSetQuery) D(d, *v.u.valueSetQuery);
            break;
        case ZQ_CURRENCY_FLD:
            d.Block(v.u.currencyField);
            if (v.u.currencyField) {
                D(d, v.u.currencyField->fieldFunc);
                d.Num("part", v.u.currencyField->partTag);
                DumpName(d, "code", v.u.currencyField->currencyCode);
            }
            break;
        default:
            break;
    }
    d.Close();
}

// Shared by both qualifier families, whose unions differ in the field member and in the types of
// their children. For NOT over a comparison the output is an mqual with the NOT code, holding a
// second mqual with the comparison code and its binop. An operation without a case, such as one
// for an empty qualifier, gives a block with the code alone.
template <typename Qualifier>
void DumpMultiQualifier(Dump &d, const Qualifier &v) {
    d.Open("mqual");
    d.Num("op", v.operation);
    switch (v.operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            // The children are pointers, so these calls pick the pointer overloads above. A
            // missing child is written as a null text in its own place, which keeps the left and
            // right sides distinguishable.
            D(d, v.u.andor.operandLeft);
            D(d, v.u.andor.operandRight);
            break;
        case ZQ_COND_OP_NOT:
            D(d, v.u.notQual);
            break;
        case ZQ_COND_OP_REL_OP:
            DumpMultiBinary(d, v.u.relOp);
            break;
        case ZQ_COND_OP_FROM_FIELD:
            if constexpr (requires { v.u.fieldFunc; })
                D(d, v.u.fieldFunc);
            else
                D(d, v.u.fieldId);
            break;
        default:
            break;
    }
    d.Close();
}

// The parts common to both query families are written here, and the caller supplies two callables
// for the bodies that differ. Each callable receives a reference and runs only after the pointer
// has been checked, so it needs no null check of its own. The join qualifier comes last, whatever
// the type is.
template <typename QueryFrom, typename Nested, typename Recursive>
void DumpQueryFrom(Dump &d, const QueryFrom &v, Nested nested, Recursive recursive) {
    d.Open("from");
    d.Num("type", v.type);
    DumpName(d, "alias", v.queryFromAlias);
    d.Num("join", v.joinType);
    // These three tests on type exclude one another and guard one union: a name stored in place,
    // or a pointer to a nested or recursive query. Reading schemaName for a nested query would
    // interpret pointer bytes as text.
    if (v.type == ZQ_MULTI_SCHEMA_SCHEMA_NAME) DumpName(d, "schema", v.u.schemaName);
    if (v.type == ZQ_MULTI_SCHEMA_NESTED_QUERY) {
        d.Block(v.u.nestedQuery);
        if (v.u.nestedQuery) nested(d, *v.u.nestedQuery);
    }
    if (v.type == ZQ_MULTI_SCHEMA_RECURSIVE_QUERY) {
        d.Block(v.u.recursiveQuery);
        if (v.u.recursiveQuery) recursive(d, *v.u.recursiveQuery);
    }
    D(d, v.joinQual);
    d.Close();
}

// Besides the server, schema and qualifier, the record has a tagged union. A plain field id sits
// directly in it, while a currency field is behind a pointer and goes through Block and a null
// check first. The two match options are written for any tag.
void D(Dump &d, const ZQAssignFieldStruct &v) {
    d.Open("afield");
    DumpName(d, "server", v.server);
    DumpName(d, "schema", v.schema);
    D(d, v.qualifier);
    d.Num("tag", v.tag);
    if (v.tag == ZQ_FIELD) d.Num("id", v.u.fieldId);
    if (v.tag == ZQ_CURRENCY_FLD) {
        d.Block(v.u.currencyField);
        if (v.u.currencyField) {
            d.Num("id", v.u.currencyField->fieldId);
            d.Num("part", v.u.currencyField->partTag);
        }
    }
    d.Num("nm", v.noMatchOption);
    d.Num("mm", v.multiMatchOption);
    d.Close();
}

void D(Dump &d, const ZQPushFieldsList &v) {
    // Each item holds two records, the target field and the value assigned to it. They are written
    // in that order, target first, and each opens its own block, "afield" and then "assign".
    DumpItems(d, "push", v.numItems, v.pushFieldsList, [](Dump &d, const ZQPushFieldsStruct &p) {
        D(d, p.field);
        D(d, p.assign);
    });
}

// Opens no block of its own, so the items go straight into whatever the caller has opened, here a
// "faction" or an "alaction". The input and output mappings are both written by the
// field-assignment overload under the same label, so only their order tells them apart.
void D(Dump &d, const ZQSvcActionStruct &v) {
    DumpName(d, "server", v.serverName);
    DumpName(d, "schema", v.serviceSchema);
    d.Num("req", v.requestIdMap);
    D(d, v.inputFieldMapping);
    D(d, v.outputFieldMapping);
}

void D(Dump &d, const ZQCallGuideStruct &v) {
    DumpName(d, "server", v.serverName);
    DumpName(d, "guide", v.guideName);
    d.Num("mode", v.guideMode);
    D(d, v.inputValueFieldPairs);
    D(d, v.outputValueFieldPairs);
}

// Used for an assignment as well as for an active-link action. It opens no block because both
// callers already have one open, and the assignment caller has also checked its pointer, which
// this reference parameter relies on.
void D(Dump &d, const ZQDDEStruct &v) {
    d.Text("svc", v.serviceName);
    d.Text("topic", v.topic);
    d.Text("item", v.item);
    d.Num("action", v.action);
    d.Text("path", v.pathToProgram);
    d.Text("cmd", v.command);
}

// The value type is written before the payload and decides which union member is valid. With
// neither of the two known types the output ends at "vt", and the union stays unread.
void D(Dump &d, const ZQCOMValueStruct &v) {
    d.Text("iid", v.valueIId);
    d.Num("trans", v.transId);
    d.Num("vt", v.valueType);
    if (v.valueType == ZQ_COM_VALUE_TYPE_VALUE) D(d, v.u.value);
    if (v.valueType == ZQ_COM_VALUE_TYPE_FIELDID) d.Num("id", v.u.fieldId);
}

void D(Dump &d, const ZQAutomationStruct &v) {
    d.Text("server", v.autoServerName);
    d.Text("cls", v.clsId);
    d.Text("action", v.action);
    d.Num("visible", v.isVisible);
    // Two lists are nested here: the methods, and the parameters within each method. The inner
    // lambda names its parameter p and gets the Dump again, so it uses nothing from the enclosing
    // lambda. The method's own value is written before its parameters.
    DumpItems(d, "methods", v.methodList.numItems, v.methodList.methodList,
              [](Dump &d, const ZQCOMMethodStruct &m) {
                  d.Text("name", m.methodName);
                  d.Text("iid", m.methodIId);
                  d.Num("type", m.methodType);
                  D(d, m.methodValue);
                  DumpItems(d, "parms", m.parameterList.numItems, m.parameterList.parameterList,
                            [](Dump &d, const ZQCOMMethodParmStruct &p) {
                                d.Text("name", p.parmName);
                                d.Num("type", p.parmType);
                                D(d, p.parmValue);
                            });
              });
}

void D(Dump &d, const ZQSortList &v) {
    DumpItems(d, "sort", v.numItems, v.sortList, [](Dump &d, const ZQSortStruct &s) {
        d.Num("id", s.fieldId);
        d.Num("order", s.sortOrder);
    });
}

void D(Dump &d, const ZQQualifierStruct *v) {
    d.Block(v);
    if (!v) return d.Text("qual", nullptr);
    D(d, *v);
}

// The list style selects one of three union layouts, so at most one of these tests succeeds. The
// items go into the "limit" block that the field-limit overload has open, since none is opened
// here.
void D(Dump &d, const ZQEnumLimitsStruct &v) {
    d.Num("style", v.listStyle);
    if (v.listStyle == ZQ_ENUM_STYLE_REGULAR) D(d, v.u.regularList);
    if (v.listStyle == ZQ_ENUM_STYLE_CUSTOM)
        DumpItems(d, "custom", v.u.customList.numItems, v.u.customList.enumItemList,
                  [](Dump &d, const ZQEnumItemStruct &e) {
                      DumpName(d, "name", e.itemName);
                      d.Num("num", e.itemNumber);
                  });
    if (v.listStyle == ZQ_ENUM_STYLE_QUERY) {
        DumpName(d, "schema", v.u.queryList.schema);
        D(d, v.u.queryList.qualifier);
        d.Num("name", v.u.queryList.nameField);
    }
}

void D(Dump &d, const ZQCurrencyDetailList &v) {
    DumpItems(d, "cur", v.numItems, v.currencyDetailList,
              [](Dump &d, const ZQCurrencyDetailStruct &c) {
                  DumpName(d, "code", c.currencyCode);
                  d.Num("prec", c.precision);
              });
}

// Child menus reach this overload from the menu items. It deals with a missing child and passes a
// present one to the reference overload, so the two together walk the menu tree to its leaves.
void D(Dump &d, const ZQCharMenuStruct *v) {
    d.Block(v);
    if (!v) return d.Text("menu", nullptr);
    D(d, *v);
}

// One body writes both field record types, so a member read here without a compile-time test must
// exist in both. The data type of the field is written as "dt" at this level and again inside the
// limit, which carries a type of its own.
template <typename Info>
void DumpFieldInfo(Dump &d, const Info &v) {
    d.Open("field");
    d.Num("id", v.fieldId);
    DumpName(d, "name", v.fieldName);
    d.Num("ts", v.timestamp);
    d.Num("map", v.fieldMap.fieldType);
    d.Num("dt", v.dataType);
    d.Num("opt", v.option);
    d.Num("create", v.createMode);
    d.Num("fopt", v.fieldOption);
    D(d, v.defaultVal);
    D(d, v.permList);
    // This list is written only for a record type that has the member; for the other type the
    // statement is dropped at compile time. Renaming the member would make the line vanish from
    // the text without a compile error.
    if constexpr (requires { v.addPermList; }) D(d, v.addPermList);
    D(d, v.limit);
    D(d, v.dInstanceList);
    DumpName(d, "owner", v.owner);
    DumpName(d, "changed", v.lastChanged);
    d.Text("help", v.helpText);
    d.Text("diary", v.changeDiary);
    D(d, v.objPropList);
    d.Close();
}

}  // namespace

// Helpers in the unnamed namespace above already call this overload, so its declaration has to
// precede them. The data type is written first and then selects the union member. An integer value
// of 5 gives an open "val", its dt, int 5 and the close; a type without a case gives the dt alone.
void D(Dump &d, const ZQValueStruct &v) {
    d.Open("val");
    d.Num("dt", v.dataType);
    switch (v.dataType) {
        case ZQ_DATA_TYPE_KEYWORD:
            d.Num("key", v.u.keyNum);
            break;
        case ZQ_DATA_TYPE_INTEGER:
            d.Num("int", v.u.intVal);
            break;
        case ZQ_DATA_TYPE_REAL:
            d.Num("real", v.u.realVal);
            break;
        // These five types share the charVal pointer, decimals included, which are therefore
        // compared as text and not as numbers. The "dt" written above is what separates them in
        // the output.
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            d.Text("text", v.u.charVal);
            break;
        case ZQ_DATA_TYPE_ENUM:
            d.Num("enum", v.u.enumVal);
            break;
        case ZQ_DATA_TYPE_TIME:
            d.Num("time", v.u.timeVal);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            d.Num("mask", v.u.maskVal);
            break;
        case ZQ_DATA_TYPE_BYTES:
            D(d, v.u.byteListVal);
            // byteListVal, attachVal and coordListVal go to pointer overloads that do the Block
            // call and the null check themselves. The currency value differs: its overload takes a
            // reference, so both steps have to happen here before the pointer is dereferenced.
            break;
        case ZQ_DATA_TYPE_ATTACH:
            D(d, v.u.attachVal);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            d.Block(v.u.currencyVal);
            if (v.u.currencyVal) D(d, *v.u.currencyVal);
            break;
        case ZQ_DATA_TYPE_DATE:
            d.Num("date", v.u.dateVal);
            break;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            d.Num("tod", v.u.timeOfDayVal);
            break;
        case ZQ_DATA_TYPE_ULONG:
            d.Num("ulong", v.u.ulongVal);
            break;
        case ZQ_DATA_TYPE_COORDS:
            D(d, v.u.coordListVal);
            break;
        default:
            break;
    }
    d.Close();
}

void D(Dump &d, const ZQValueList &v) {
    DumpItems(d, "values", v.numItems, v.valueList,
              [](Dump &d, const ZQValueStruct &x) { D(d, x); });
}

void D(Dump &d, const ZQPropList &v) {
    DumpItems(d, "props", v.numItems, v.props, [](Dump &d, const ZQPropStruct &p) {
        d.Num("prop", p.prop);
        D(d, p.value);
    });
}

void D(Dump &d, const ZQFieldValueList &v) {
    DumpItems(d, "fvl", v.numItems, v.fieldValueList, [](Dump &d, const ZQFieldValueStruct &f) {
        d.Num("id", f.fieldId);
        D(d, f.value);
    });
}

// Reached from a currency value after its pointer has been checked. The functional currencies
// repeat the labels "value" and "code", but they sit inside the "func" list and so don't mix with
// the main pair.
void D(Dump &d, const ZQCurrencyStruct &v) {
    d.Open("currency");
    d.Text("value", v.value);
    DumpName(d, "code", v.currencyCode);
    d.Num("date", v.conversionDate);
    DumpItems(d, "func", v.funcList.numItems, v.funcList.funcCurrencyList,
              [](Dump &d, const ZQFuncCurrencyStruct &f) {
                  d.Text("value", f.value);
                  DumpName(d, "code", f.currencyCode);
              });
    d.Close();
}

void D(Dump &d, const ZQNameList &v) {
    DumpItems(d, "names", v.numItems, v.nameList,
              [](Dump &d, const ZQNameType &n) { DumpName(d, "n", n); });
}

void D(Dump &d, const ZQInternalIdList &v) {
    DumpItems(d, "ids", v.numItems, v.internalIdList,
              [](Dump &d, ZQInternalId id) { d.Num("i", id); });
}

void D(Dump &d, const ZQEntryIdList &v) {
    DumpItems(d, "eids", v.numItems, v.entryIdList,
              [](Dump &d, const ZQEntryIdType &e) { DumpName(d, "e", e); });
}

// The common properties and those of each instance go through the same overload with the same
// label. The enclosing "dil" block and the order, common ones first, show which set is which.
void D(Dump &d, const ZQDisplayInstanceList &v) {
    d.Open("dil");
    D(d, v.commonProps);
    DumpItems(d, "inst", v.numItems, v.dInstanceList,
              [](Dump &d, const ZQDisplayInstanceStruct &i) {
                  d.Num("vui", i.vui);
                  D(d, i.props);
              });
    d.Close();
}

void D(Dump &d, const ZQEntryListFieldValueList &v) {
    DumpItems(d, "elfv", v.numItems, v.entryList,
              [](Dump &d, const ZQEntryListFieldValueStruct &e) {
                  // An entry has two owned parts: the id list stored in place and the field values
                  // behind a pointer. A null pointer is still given to Block, and then the entry
                  // has just its ids.
                  D(d, e.entryId);
                  d.Block(e.entryValues);
                  if (e.entryValues) D(d, *e.entryValues);
              });
}

void D(Dump &d, const ZQTextStringList &v) {
    DumpItems(d, "texts", v.numItems, v.stringList, [](Dump &d, const char *s) { d.Text("s", s); });
}

void D(Dump &d, const ZQStatusList &v) {
    DumpItems(d, "status", v.numItems, v.statusList, [](Dump &d, const ZQStatusStruct &s) {
        d.Num("type", s.messageType);
        d.Num("num", s.messageNum);
        d.Text("text", s.messageText);
        d.Text("app", s.appendedText);
    });
}

void D(Dump &d, const ZQWorkflowConnectStruct &v) {
    d.Num("type", v.type);
    // The union is read for the schema-list type alone, and its pointer is checked before use. For
    // other types the output is the type number. No block is opened, so the items appear at the
    // caller's level.
    if (v.type == ZQ_WORKFLOW_CONNECT_SCHEMA_LIST) {
        d.Block(v.u.schemaList);
        if (v.u.schemaList) D(d, *v.u.schemaList);
    }
}

// Operand of the plain qualifiers, with more kinds than the multi-schema one: local variables and
// query values are added, and no query alias is written. It calls itself for both sides of an
// arithmetic node and reaches the qualifier overload through a query value, so expressions of any
// nesting are followed.
void D(Dump &d, const ZQFieldValueOrArithStruct &v) {
    d.Open("opnd");
    d.Num("tag", v.tag);
    switch (v.tag) {
        case ZQ_FIELD:
            d.Num("id", v.u.fieldId);
            break;
        case ZQ_VALUE:
            D(d, v.u.value);
            break;
        case ZQ_ARITHMETIC:
            d.Block(v.u.arithOp);
            if (v.u.arithOp) {
                d.Num("op", v.u.arithOp->operation);
                D(d, v.u.arithOp->operandLeft);
                D(d, v.u.arithOp->operandRight);
            }
            break;
        case ZQ_STAT_HISTORY:
            d.Num("enum", v.u.statHistory.enumVal);
            d.Num("ut", v.u.statHistory.userOrTime);
            break;
        case ZQ_VALUE_SET:
            D(d, v.u.valueSet);
            break;
        case ZQ_LOCAL_VARIABLE:
            d.Num("var", v.u.variable);
            break;
        case ZQ_QUERY:
            d.Block(v.u.queryValue);
            if (v.u.queryValue) {
                DumpName(d, "schema", v.u.queryValue->schema);
                DumpName(d, "server", v.u.queryValue->server);
                D(d, v.u.queryValue->qualifier);
                d.Num("vf", v.u.queryValue->valueField);
                d.Num("mm", v.u.queryValue->multiMatchCode);
            }
            break;
        // Four tags share the currencyField pointer, so they fall through to one body. The tag
        // number written above is what tells them apart, as the three payload items have the same
        // form for all four.
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT:
            d.Block(v.u.currencyField);
            if (v.u.currencyField) {
                d.Num("id", v.u.currencyField->fieldId);
                d.Num("part", v.u.currencyField->partTag);
                DumpName(d, "code", v.u.currencyField->currencyCode);
            }
            break;
        default:
            break;
    }
    d.Close();
}

// Walks the condition tree depth first, left side before right. AND and OR share one layout and
// differ by the "op" number. For an AND of a comparison and a field test, the outer "qual" holds
// one "qual" with "rel" and two operands, then one with an "id".
void D(Dump &d, const ZQQualifierStruct &v) {
    d.Open("qual");
    d.Num("op", v.operation);
    switch (v.operation) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            D(d, v.u.andor.operandLeft);
            D(d, v.u.andor.operandRight);
            break;
        case ZQ_COND_OP_NOT:
            D(d, v.u.notQual);
            break;
        case ZQ_COND_OP_REL_OP:
            d.Block(v.u.relOp);
            if (v.u.relOp) {
                // The comparison code gets the label "rel" because "op" in this block already
                // holds the kind of qualifier node. Both numbers are needed: the first says that
                // this is a comparison, the second which one.
                d.Num("rel", v.u.relOp->operation);
                D(d, v.u.relOp->operandLeft);
                D(d, v.u.relOp->operandRight);
            }
            break;
        case ZQ_COND_OP_FROM_FIELD:
            d.Num("id", v.u.fieldId);
            break;
        default:
            break;
    }
    d.Close();
}

// The template stays private to this source, and these two plain overloads are the way in for
// other code. Keeping them as ordinary functions also lets the pointer overloads above call them
// before the definition appears.
void D(Dump &d, const ZQMultiSchemaQualifierStruct &v) {
    DumpMultiQualifier(d, v);
}
void D(Dump &d, const ZQMultiSchemaFuncQualifierStruct &v) {
    DumpMultiQualifier(d, v);
}

// The parts are written from the source list through to the having clause. Since the source list
// can itself hold nested queries with qualifiers, and a qualifier operand can hold such a
// subquery, the calls may return here for an inner level.
void D(Dump &d, const ZQMultiSchemaValueSetFuncQueryStruct &v) {
    d.Open("vsq");
    D(d, v.queryFromList);
    D(d, v.fieldId);
    D(d, v.qualifier);
    D(d, v.groupBy);
    D(d, v.having);
    d.Close();
}

void D(Dump &d, const ZQMultiSchemaQueryFromList &v) {
    DumpItems(d, "froms", v.numItems, v.listPtr,
              [](Dump &d, const ZQMultiSchemaQueryFromStruct &f) {
                  // DumpQueryFrom writes the shared parts and picks one of the two lambdas by the
                  // type of the source. Both lambdas start with the inner source list, which calls
                  // this same overload again, so a query nested two deep gives a "froms" list
                  // inside a "froms" list.
                  DumpQueryFrom(
                      d, f,
                      [](Dump &d, const ZQMultiSchemaNestedQueryStruct &n) {
                          D(d, n.queryFromList);
                          D(d, n.getListFields);
                          D(d, n.qualifier);
                      },
                      [](Dump &d, const ZQMultiSchemaRecursiveQueryStruct &r) {
                          DumpName(d, "alias", r.recursiveSchemaAlias);
                          D(d, r.queryFromList);
                          D(d, r.getListFields);
                          D(d, r.startQual);
                          D(d, r.recursionQual);
                          d.Num("levels", r.levelsToRetrieve);
                      });
              });
}

void D(Dump &d, const ZQMultiSchemaFuncQueryFromList &v) {
    DumpItems(d, "ffroms", v.numItems, v.listPtr,
              [](Dump &d, const ZQMultiSchemaFuncQueryFromStruct &f) {
                  // Same arrangement as for the plain sources, with the selected columns being
                  // field functions and with grouping and having added. Both additions must be
                  // written in the nested and the recursive lambda, because DumpQueryFrom knows
                  // nothing of either.
                  DumpQueryFrom(
                      d, f,
                      [](Dump &d, const ZQMultiSchemaNestedFuncQueryStruct &n) {
                          D(d, n.queryFromList);
                          D(d, n.getListFuncs);
                          D(d, n.qualifier);
                          D(d, n.groupBy);
                          D(d, n.having);
                      },
                      [](Dump &d, const ZQMultiSchemaRecursiveFuncQueryStruct &r) {
                          DumpName(d, "alias", r.recursiveSchemaAlias);
                          D(d, r.queryFromList);
                          D(d, r.getListFuncs);
                          D(d, r.startQual);
                          D(d, r.recursionQual);
                          d.Num("levels", r.levelsToRetrieve);
                          D(d, r.groupBy);
                          D(d, r.having);
                      });
              });
}

// The assignment type selects the union member, and pointer members go through Block before they
// are dereferenced. A function with two constant parameters gives an outer "assign" with the code
// and a "parms" list holding two inner "assign" blocks, each with one "val".
void D(Dump &d, const ZQAssignStruct &v) {
    d.Open("assign");
    d.Num("type", v.assignType);
    // A reference and not a copy: the pointers in the union still belong to the record being
    // dumped, and the reference only shortens the names below.
    const auto &u = v.u;
    switch (v.assignType) {
        case ZQ_ASSIGN_TYPE_VALUE:
            D(d, u.value);
            break;
        case ZQ_ASSIGN_TYPE_FIELD:
            d.Block(u.field);
            if (u.field) D(d, *u.field);
            break;
        case ZQ_ASSIGN_TYPE_PROCESS:
            d.Text("process", u.process);
            break;
        case ZQ_ASSIGN_TYPE_ARITH:
            d.Block(u.arithOp);
            if (u.arithOp) {
                d.Num("op", u.arithOp->operation);
                D(d, u.arithOp->operandLeft);
                D(d, u.arithOp->operandRight);
            }
            break;
        case ZQ_ASSIGN_TYPE_FUNCTION:
            d.Block(u.function);
            if (u.function) {
                d.Num("code", u.function->functionCode);
                // Parameters are assignments themselves, so this lambda calls the overload it
                // stands in. The recursion ends at assignments that hold a value, a field, a text
                // or an empty parameter list.
                DumpItems(d, "parms", u.function->numItems, u.function->parameterList,
                          [](Dump &d, const ZQAssignStruct &a) { D(d, a); });
            }
            break;
        case ZQ_ASSIGN_TYPE_DDE:
            d.Block(u.dde);
            if (u.dde) D(d, *u.dde);
            break;
        case ZQ_ASSIGN_TYPE_SQL:
            d.Block(u.sql);
            if (u.sql) {
                DumpName(d, "server", u.sql->server);
                d.Text("sql", u.sql->sqlCommand);
                d.Num("vi", u.sql->valueIndex);
            }
            break;
        case ZQ_ASSIGN_TYPE_FILTER_API:
            d.Block(u.filterApi);
            if (u.filterApi) {
                DumpName(d, "svc", u.filterApi->serviceName);
                d.Num("vi", u.filterApi->valueIndex);
                DumpItems(d, "in", u.filterApi->numItems, u.filterApi->inputValues,
                          [](Dump &d, const ZQAssignStruct &a) { D(d, a); });
            }
            break;
        default:
            break;
    }
    d.Close();
}

void D(Dump &d, const ZQFieldAssignList &v) {
    DumpItems(d, "fal", v.numItems, v.fieldAssignList, [](Dump &d, const ZQFieldAssignStruct &f) {
        d.Num("id", f.fieldId);
        D(d, f.assignment);
    });
}

void D(Dump &d, const ZQFilterActionList &v) {
    DumpItems(d, "factions", v.numItems, v.actionList, [](Dump &d, const ZQFilterActionStruct &a) {
        d.Open("faction");
        d.Num("action", a.action);
        const auto &u = a.u;
        switch (a.action) {
            // The braces are required: the case declares a reference with an initializer, and
            // without a scope of its own the jumps to the later case labels would cross that
            // initialization and fail to compile.
            case ZQ_FILTER_ACTION_NOTIFY: {
                const ZQFilterActionNotify &n = u.notify;
                d.Text("user", n.user);
                d.Text("text", n.notifyText);
                d.Num("prio", n.notifyPriority);
                d.Num("mech", n.notifyMechanism);
                d.Text("subject", n.subjectText);
                d.Num("flt", n.fieldIdListType);
                D(d, n.fieldIdList);
                d.Num("beh", n.notifyBehavior);
                d.Block(n.notifyAdvanced);
                if (n.notifyAdvanced) {
                    const ZQFilterActionNotifyAdvanced &x = *n.notifyAdvanced;
                    // The nine texts share the label "adv", so position alone identifies them.
                    // Each is passed to Text even when it is null, which keeps the later ones in
                    // place. Inserting or reordering an entry changes the meaning of each line
                    // after it.
                    for (const char *s :
                         {x.from, x.replyTo, x.cc, x.bcc, x.organization, x.mailboxName,
                          x.headerTemplate, x.footerTemplate, x.contentTemplate})
                        d.Text("adv", s);
                }
                break;
            }
            case ZQ_FILTER_ACTION_MESSAGE:
                d.Num("type", u.message.messageType);
                d.Num("num", u.message.messageNum);
                d.Text("text", u.message.messageText);
                break;
            case ZQ_FILTER_ACTION_LOG:
                d.Text("log", u.logFile);
                break;
            case ZQ_FILTER_ACTION_FIELDS:
                D(d, u.setFields.fieldList);
                DumpName(d, "sample", u.setFields.sampleSchema);
                break;
            case ZQ_FILTER_ACTION_PROCESS:
                d.Text("process", u.process);
                break;
            case ZQ_FILTER_ACTION_FIELDP:
                D(d, u.pushFields.pushFieldsList);
                DumpName(d, "sample", u.pushFields.sampleSchema);
                break;
            case ZQ_FILTER_ACTION_SQL:
                DumpName(d, "server", u.sqlCommand.server);
                d.Text("cmd", u.sqlCommand.command);
                break;
            case ZQ_FILTER_ACTION_GOTOACTION:
                d.Num("tag", u.gotoAction.tag);
                d.Num("to", u.gotoAction.fieldIdOrValue);
                break;
            case ZQ_FILTER_ACTION_CALLGUIDE:
                D(d, u.callGuide);
                break;
            case ZQ_FILTER_ACTION_EXITGUIDE:
                d.Num("all", u.exitGuide.closeAll);
                break;
            case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
                d.Text("label", u.gotoGuide.label);
                break;
            case ZQ_FILTER_ACTION_SERVICE:
                D(d, u.serviceAction);
                break;
            default:
                break;
        }
        d.Close();
    });
}

// Works like the filter overload: the action number first, then the one union member that belongs
// to it. The constants form a separate set from the filter ones, so the same kind of action needs
// its own case here and a filter constant must not be used in its place.
void D(Dump &d, const ZQActiveLinkActionList &v) {
    DumpItems(
        d, "alactions", v.numItems, v.actionList, [](Dump &d, const ZQActiveLinkActionStruct &a) {
            d.Open("alaction");
            d.Num("action", a.action);
            const auto &u = a.u;
            switch (a.action) {
                case ZQ_ACTIVE_LINK_ACTION_MACRO:
                    DumpName(d, "name", u.macro.macroName);
                    d.Text("text", u.macro.macroText);
                    DumpItems(d, "parms", u.macro.macroParms.numItems, u.macro.macroParms.parms,
                              [](Dump &d, const ZQMacroParmStruct &p) {
                                  DumpName(d, "name", p.name);
                                  d.Text("value", p.value);
                              });
                    break;
                case ZQ_ACTIVE_LINK_ACTION_FIELDS:
                    D(d, u.setFields.fieldList);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_PROCESS:
                    d.Text("process", u.process);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
                    d.Num("num", u.message.messageNum);
                    d.Text("text", u.message.messageText);
                    d.Num("pane", u.message.usePromptingPane);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_SET_CHAR:
                    d.Num("id", u.characteristics.fieldId);
                    d.Text("menu", u.characteristics.charMenu);
                    D(d, u.characteristics.props);
                    d.Num("focus", u.characteristics.focus);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_DDE:
                    D(d, u.dde);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_FIELDP:
                    D(d, u.pushFields.pushFieldsList);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_SQL:
                    DumpName(d, "server", u.sqlCommand.server);
                    d.Text("cmd", u.sqlCommand.command);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_AUTO:
                    D(d, u.automation);
                    break;
                // The braces give the reference its own scope, which the later case labels need.
                // The input and output pairs share one label and are told apart by order, input
                // first.
                case ZQ_ACTIVE_LINK_ACTION_OPENDLG: {
                    const ZQOpenDlgStruct &o = u.openDlg;
                    DumpName(d, "schema", o.schemaName);
                    D(d, o.inputValueFieldPairs);
                    D(d, o.outputValueFieldPairs);
                    d.Text("target", o.targetLocation);
                    D(d, o.query);
                    d.Text("msg", o.msg.messageText);
                    d.Text("report", o.reportString);
                    D(d, o.sortOrderList);
                    d.Num("poll", o.pollinginterval);
                    break;
                }
                case ZQ_ACTIVE_LINK_ACTION_COMMITCHANGES:
                    DumpName(d, "schema", u.commitChanges.schemaName);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_CLOSEWND:
                    d.Num("all", u.closeWnd.closeAll);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
                    D(d, u.callGuide);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_EXITGUIDE:
                    d.Num("all", u.exitGuide.closeAll);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
                    d.Text("label", u.gotoGuide.label);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_WAIT:
                    d.Text("wait", u.waitAction.continueButtonTitle);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_GOTOACTION:
                    d.Num("to", u.gotoAction.fieldIdOrValue);
                    break;
                case ZQ_ACTIVE_LINK_ACTION_SERVICE:
                    D(d, u.service);
                    break;
                default:
                    break;
            }
            d.Close();
        });
}

// The limit has its own data type, which picks the union member. Decimal and currency ranges are
// texts and integer ranges are numbers, so "lo" and "hi" appear under either form and "dt" is
// needed to read them. Types without a case leave a block with "dt" alone.
void D(Dump &d, const ZQFieldLimitStruct &v) {
    d.Open("limit");
    d.Num("dt", v.dataType);
    const auto &u = v.u;
    switch (v.dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            d.Num("lo", u.intLimits.rangeLow);
            d.Num("hi", u.intLimits.rangeHigh);
            break;
        case ZQ_DATA_TYPE_CHAR:
            d.Num("max", u.charLimits.maxLength);
            DumpName(d, "menu", u.charLimits.charMenu);
            d.Text("pattern", u.charLimits.pattern);
            break;
        case ZQ_DATA_TYPE_ENUM:
            D(d, u.enumLimits);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            D(d, u.maskLimits);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            d.Text("lo", u.decimalLimits.rangeLow);
            d.Text("hi", u.decimalLimits.rangeHigh);
            d.Num("prec", u.decimalLimits.precision);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            d.Text("lo", u.currencyLimits.rangeLow);
            d.Text("hi", u.currencyLimits.rangeHigh);
            d.Num("prec", u.currencyLimits.precision);
            D(d, u.currencyLimits.functionalCurrencies);
            D(d, u.currencyLimits.allowableCurrencies);
            break;
        case ZQ_DATA_TYPE_TABLE:
            d.Num("cols", u.tableLimits.numColumns);
            D(d, u.tableLimits.qualifier);
            DumpName(d, "schema", u.tableLimits.schema);
            break;
        default:
            break;
    }
    d.Close();
}

// Each menu kind has a different union layout, chosen by menuType. A list menu containing a
// submenu with one value gives a "menu" whose item has a label, a type and a nested "menu", and
// that one has an item with a label, a type and a value.
void D(Dump &d, const ZQCharMenuStruct &v) {
    d.Open("menu");
    d.Num("type", v.menuType);
    const auto &u = v.u;
    switch (v.menuType) {
        case ZQ_CHAR_MENU_LIST:
            DumpItems(d, "items", u.menuList.numItems, u.menuList.charMenuList,
                      [](Dump &d, const ZQCharMenuItemStruct &i) {
                          DumpName(d, "label", i.menuLabel);
                          d.Num("type", i.menuType);
                          // The item type here is that of the entry, value or submenu, and is
                          // separate from the menuType of the whole menu. It guards the item's own
                          // union, so a value text is never followed as a child pointer.
                          if (i.menuType == ZQ_MENU_TYPE_VALUE) d.Text("value", i.u.menuValue);
                          if (i.menuType == ZQ_MENU_TYPE_MENU) D(d, i.u.childMenu);
                      });
            break;
        case ZQ_CHAR_MENU_QUERY:
            DumpName(d, "schema", u.menuQuery.schema);
            D(d, u.menuQuery.qualifier);
            d.Num("label0", u.menuQuery.labelField[0]);
            break;
        case ZQ_CHAR_MENU_FILE:
            d.Num("loc", u.menuFile.fileLocation);
            d.Text("file", u.menuFile.filename);
            break;
        case ZQ_CHAR_MENU_SQL:
            d.Text("sql", u.menuSQL.sqlCommand);
            d.Num("vi", u.menuSQL.valueIndex);
            break;
        case ZQ_CHAR_MENU_SS:
            DumpName(d, "name", u.menuSS.menuName);
            D(d, u.menuSS.keywordList);
            D(d, u.menuSS.parameterList);
            DumpItems(d, "extern", u.menuSS.externList.numItems, u.menuSS.externList.qualifierList,
                      [](Dump &d, const ZQQualifierStruct &q) { D(d, q); });
            d.Text("server", u.menuSS.server);
            d.Text("schema", u.menuSS.schema);
            break;
        case ZQ_CHAR_MENU_DATA_DICTIONARY:
            DumpName(d, "server", u.menuDD.server);
            d.Num("nt", u.menuDD.nameType);
            break;
        default:
            break;
    }
    d.Close();
}

// Two plain overloads share one template, so a member added to DumpFieldInfo shows up for both
// record types at once. The list overloads below call these and not the template.
void D(Dump &d, const ZQFieldInfoStruct &v) {
    DumpFieldInfo(d, v);
}
void D(Dump &d, const ZQExportFieldInfoStruct &v) {
    DumpFieldInfo(d, v);
}

void D(Dump &d, const ZQFieldInfoList &v) {
    DumpItems(d, "fields", v.numItems, v.fieldList,
              [](Dump &d, const ZQFieldInfoStruct &f) { D(d, f); });
}

void D(Dump &d, const ZQExportFieldInfoList &v) {
    DumpItems(d, "xfields", v.numItems, v.fieldList,
              [](Dump &d, const ZQExportFieldInfoStruct &f) { D(d, f); });
}

// A view has two property lists, its display properties and its object properties, written under
// one label. The locale and the two texts lie between them, so the order of these calls is what
// separates the lists.
void D(Dump &d, const ZQVuiInfoList &v) {
    DumpItems(d, "vuis", v.numItems, v.vuiList, [](Dump &d, const ZQVuiInfoStruct &x) {
        d.Num("id", x.vuiId);
        DumpName(d, "name", x.vuiName);
        D(d, x.props);
        DumpName(d, "locale", x.locale);
        d.Text("help", x.helpText);
        d.Text("diary", x.changeDiary);
        D(d, x.smObjProp);
    });
}

void D(Dump &d, const ZQReferenceList &v) {
    DumpItems(d, "refs", v.numItems, v.referenceList, [](Dump &d, const ZQReferenceStruct &r) {
        d.Text("label", r.label);
        d.Text("desc", r.description);
        d.Num("type", r.type);
        d.Num("dt", r.reference.dataType);
        // Just the external reference has permissions and a value; any other data type is taken to
        // hold a name. The type is written first, so the branch taken can be read from the text.
        if (r.reference.dataType == ZQ_REF_DATA_EXTREF) {
            D(d, r.reference.u.extRef.permittedGroups);
            D(d, r.reference.u.extRef.value);
        } else {
            DumpName(d, "name", r.reference.u.name);
        }
    });
}

void D(Dump &d, const ZQSupportFileInfoList &v) {
    DumpItems(d, "files", v.numItems, v.sfList, [](Dump &d, const ZQSupportFileInfoStruct &f) {
        d.Num("type", f.fileType);
        d.Num("id", f.fileId);
        d.Bytes("content", f.content, f.contentLen);
    });
}

void D(Dump &d, const ZQStructItemList &v) {
    DumpItems(d, "structs", v.numItems, v.structItemList, [](Dump &d, const ZQStructItemStruct &s) {
        d.Num("type", s.type);
        DumpName(d, "name", s.name);
        D(d, s.selectedElements);
    });
}

void D(Dump &d, const ZQObjectInfoList &v) {
    DumpItems(d, "objects", v.numItems, v.objectInfoList, [](Dump &d, const ZQObjectInfoStruct &o) {
        d.Num("type", o.type);
        d.Num("sub", o.subType);
        DumpName(d, "name", o.name);
        // Each object holds a list of the same kind by value, so this call repeats the overload
        // one level down. An object with an empty list ends its branch, and a tree three levels
        // deep nests three non-empty "objects" lists.
        D(d, o.objectInfoList);
    });
}

void D(Dump &d, const ZQArchiveInfoStruct &v) {
    d.Open("archive");
    d.Num("enable", v.enable);
    d.Num("type", v.archiveType);
    // The archive type is a set of flags, hence the bit test instead of an equality test: a file
    // format flag combined with other flags still selects dirPath. A type with neither flag, zero
    // included, reads formName from the same union.
    if (v.archiveType & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX))
        d.Text("dir", v.u.dirPath);
    else
        DumpName(d, "form", v.u.formName);
    d.Num("min", v.archiveTime.minute);
    D(d, v.query);
    DumpName(d, "from", v.archiveFrom);
    d.Text("desc", v.description);
    d.Close();
}

// The items are written without a block, as in the next two overloads, so they stand at the
// caller's level. A caller that dumps several such records in a row has to open blocks itself if
// it wants them separated.
void D(Dump &d, const ZQAuditInfoStruct &v) {
    d.Num("enable", v.enable);
    DumpName(d, "form", v.formName);
    D(d, v.query);
    d.Num("mask", v.auditMask);
}

void D(Dump &d, const ZQAssociationsToFollowInfoStruct &v) {
    d.Num("sel", v.associationSelectionType);
    D(d, v.associationNameList);
}

void D(Dump &d, const ZQCompoundSchema &v) {
    d.Num("type", v.schemaType);
    // Just the join form has a payload written, and its members must not be read for other schema
    // types because they lie in a union. The join qualifier goes to the same overloads as any
    // plain qualifier.
    if (v.schemaType == ZQ_SCHEMA_JOIN) {
        DumpName(d, "a", v.u.join.memberA);
        DumpName(d, "b", v.u.join.memberB);
        D(d, v.u.join.joinQual);
    }
}

// A list of lists: the outer one is labelled "permll" and each item is written by the single-list
// overload as a "perms" list, so an inner list without entries still counts as an item of the
// outer one.
void D(Dump &d, const ZQPermissionListList &v) {
    DumpItems(d, "permll", v.numItems, v.permissionList,
              [](Dump &d, const ZQPermissionList &p) { D(d, p); });
}

}  // namespace zqtest
