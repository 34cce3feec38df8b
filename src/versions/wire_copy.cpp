// Deep copies of wire records of one form: every string, list and nested node of the copy is
// its own, so the copy is released with xdr_free without touching its source. Relies on the
// generated routines for the releases and on the value union's attachment layouts.
#include <string.h>

#include "versions/convert_kit.h"
#include "wire/value_union.h"
#include "wire/xdr_primitives.h"

using namespace zqconv;

namespace {

// A byte block of count bytes (none for count 0 or a NULL source).
template <class B>
int DupBytes(B **dst, const B *src, u_int count) {
    *dst = nullptr;
    // An empty or missing block counts as success with a NULL pointer. The stored length is the
    // caller's business, so each caller has to make its count agree with the pointer it gets back.
    if (count == 0 || src == nullptr) return 0;
    *dst = static_cast<B *>(ZqRecordMemdup(src, count));
    // Past the check above, a NULL pointer can mean just one thing, that the allocation failed.
    return *dst ? 0 : ZQ_CONV_NO_MEMORY;
}

// Attachment layouts 6 and 11 hold their location as a type and a buffer (bytes or file name).
template <class A>
int CopyAttachBuffered(A *dst, const A *src) {
    *dst = *src;
    // The struct assignment has just made name and buffer_val point at the source's storage. Both
    // are cleared before the first step that can fail, so the cleanup below cannot free a string
    // the source still owns.
    dst->name = nullptr;
    const auto &from = src->loc.buf.buffer;
    auto &to = dst->loc.buf.buffer;
    to.buffer_val = nullptr;
    // The type is read from the source because the copy's own locType may be rewritten further
    // down.
    const u_int type = src->loc.locType;
    int rc = DupString(&dst->name, src->name);
    if (rc == 0) {
        // Types 1 and 2 with counted bytes are copied as a block; buffer_len already holds the
        // right count from the struct assignment.
        if ((type == 1 || type == 2) && from.buffer_val && from.buffer_len > 0)
            rc = DupBytes(&to.buffer_val, from.buffer_val, from.buffer_len);
        else if (type == 1 && from.buffer_val)  // a file name without a count
            rc = DupString(reinterpret_cast<char **>(&to.buffer_val),
                           reinterpret_cast<const char *>(from.buffer_val));
        else if (from.buffer_len == 0 || from.buffer_val != nullptr) {
            // Reached when the location has nothing this layout can copy: type 1 stays 1 with an
            // empty buffer, any other type becomes 0. For example, type 2 with a pointer and count
            // 0 ends as type 0, count 0, NULL; type 1 with NULL and count 0 ends as type 1.
            dst->loc.locType = type == 1 ? 1 : 0;
            to.buffer_len = 0;
        }
        // A count without bytes stays as it is: there is nothing to copy.
    }
    // The buffer is the last thing copied, so on failure the name is the one piece that may need
    // freeing. Zeroing the record afterwards drops the members taken over from the source.
    if (rc != 0) {
        ZqRecordFree(dst->name);
        memset(dst, 0, sizeof(*dst));
    }
    return rc;
}

// Layout 8 keeps its location in a union, where locType says whether a file name (1) or a buffer
// (2) is held. The type and the filled member must therefore agree in the copy, and a location
// that cannot be copied falls back to type 0.
int CopyAttach8(ZqAttachStruct8 *dst, const ZqAttachStruct8 *src) {
    *dst = *src;
    dst->name = nullptr;
    // Clears the whole union rather than one member, since the assignment copied whichever pointer
    // the source held.
    memset(&dst->loc.ZqLocStruct8_u, 0, sizeof(dst->loc.ZqLocStruct8_u));
    int rc = DupString(&dst->name, src->name);
    const auto &from = src->loc.ZqLocStruct8_u;
    auto &to = dst->loc.ZqLocStruct8_u;
    // A type 1 without a file name falls through to the last branch and becomes type 0, unlike the
    // buffered layouts, which keep type 1 for an empty location.
    if (rc == 0 && src->loc.locType == 1 && from.filename) {
        rc = DupString(&to.filename, from.filename);
    } else if (rc == 0 && src->loc.locType == 2 && from.buf.buffer.buffer_val &&
               from.buf.buffer.buffer_len > 0) {
        rc = DupBytes(&to.buf.buffer.buffer_val, from.buf.buffer.buffer_val,
                      from.buf.buffer.buffer_len);
        // The count is set after the bytes exist, so a failed duplication does not leave a length
        // beside a NULL pointer.
        if (rc == 0) to.buf.buffer.buffer_len = from.buf.buffer.buffer_len;
    } else {
        // A failed name copy also lands here; that does no harm, because the record is zeroed just
        // below.
        dst->loc.locType = 0;
    }
    if (rc != 0) {
        ZqRecordFree(dst->name);
        memset(dst, 0, sizeof(*dst));
    }
    return rc;
}

// Fills dst member by member and leaves the length alone when there are no bytes. The record must
// therefore arrive zeroed, or an empty list would keep a stale length.
int CopyByteList(ZqByteList *dst, const ZqByteList *src) {
    dst->type = src->type;
    int rc = DupBytes(&dst->bytes.bytes_val, src->bytes.bytes_val, src->bytes.bytes_len);
    // Ties the count to the copied pointer: a source with count 5 and NULL bytes gives a cleared
    // record with count 0, not a count of 5 over nothing.
    if (rc == 0 && dst->bytes.bytes_val) dst->bytes.bytes_len = src->bytes.bytes_len;
    return rc;
}

// The assignment carries the plain members over and leaves value pointing at the source's string;
// the duplication then gives the copy its own.
int CopyFuncCurrency(ZqFuncCurrencyStruct *dst, const ZqFuncCurrencyStruct *src) {
    *dst = *src;
    return DupString(&dst->value, src->value);
}

int CopyCurrency(ZqCurrencyStruct *dst, const ZqCurrencyStruct *src) {
    *dst = *src;
    // Without this, a failed duplication of value would send Release through the source's
    // functional currency list, which the struct assignment had just shared.
    dst->funcCurrencyList = {};
    int rc = DupString(&dst->value, src->value);
    if (rc == 0)
        rc = CopyArray(&dst->funcCurrencyList.ZqFuncCurrencyList_len,
                       &dst->funcCurrencyList.ZqFuncCurrencyList_val,
                       src->funcCurrencyList.ZqFuncCurrencyList_len,
                       src->funcCurrencyList.ZqFuncCurrencyList_val, CopyFuncCurrency,
                       Proc(xdr_ZqFuncCurrencyStruct));
    // Either step may have failed, so the record's own routine frees whatever part was already
    // copied.
    if (rc != 0) Release(Proc(xdr_ZqCurrencyStruct), dst);
    return rc;
}

// Coordinates are copied as plain elements, with no routine per element. An element type that
// gained a pointer would need CopyArray and a copy routine instead.
int CopyCoordList(ZqCoordList *dst, const ZqCoordList *src) {
    return CopyPlainArray(&dst->ZqCoordList_len, &dst->ZqCoordList_val, src->ZqCoordList_len,
                          src->ZqCoordList_val);
}

// The attachment record of a value, in the layout its data type and origin give it.
int CopyAttachValue(ZqValueStruct *dst, const ZqValueStruct *src) {
    auto &to = dst->ZqValueStruct_u;
    const auto &from = src->ZqValueStruct_u;
    // The three attachment pointers share one place in the union, so testing attachVal covers all
    // layouts. The caller has already cleared the copy's pointer, so returning here leaves it
    // NULL.
    if (from.attachVal == nullptr) return 0;
    // Layout 0 means that none was remembered for this record; it then has to be worked out from
    // data type and protocol version.
    unsigned int layout = ZqWireAttachLayout(from.attachVal);
    const bool decoded = layout != 0;
    if (layout == 0) {
        // Not decoded: the record has the layout its routine will send it in.
        int version = Zq_xdr_server_protocol_vers();
        // From version 8 on, data type 11 is treated as 49. Type 11 gives layout 6 at version 7,
        // layout 11 at version 9 and layout 8 at version 12; type 50 gives layout 11 at every
        // version, and type 49 switches from 11 to 8 after version 11.
        unsigned int type = src->dataType == 11 && version >= 8 ? 49 : src->dataType;
        layout = type == 11   ? ZQ_ATTACH_LAYOUT_6
                 : type == 50 ? ZQ_ATTACH_LAYOUT_11
                              : (version <= 11 ? ZQ_ATTACH_LAYOUT_11 : ZQ_ATTACH_LAYOUT_8);
    }
    int rc;
    // The node must be copied by the routine of its real layout. The layouts place their members
    // differently, so the wrong routine would read lengths and pointers from the wrong places.
    if (layout == ZQ_ATTACH_LAYOUT_8)
        rc = NewNode(&to.attachVal8, from.attachVal8, CopyAttach8);
    else if (layout == ZQ_ATTACH_LAYOUT_11)
        rc = NewNode(&to.attchVal11, from.attchVal11, CopyAttachBuffered<ZqAttachStruct11>);
    else
        rc = NewNode(&to.attachVal, from.attachVal, CopyAttachBuffered<ZqAttachStruct6>);
    // A decoded source's layout goes with the copy; otherwise both follow the server's version.
    if (rc == 0 && decoded && !ZqWireRememberAttachLayout(to.attachVal, layout))
        rc = ZQ_CONV_NO_MEMORY;
    // The remembered layout is keyed by the new node's address, so a decoded source's copy is
    // registered under its own pointer. If that registration fails, the whole value copy fails.
    return rc;
}

// Copies the whole value by assignment first, then replaces whatever the data type says is a
// pointer. The pieces a value can hold are strings, byte lists, attachments, currencies and
// coordinate lists; the other types need no second step.
int CopyValueBody(ZqValueStruct *dst, const ZqValueStruct *src) {
    *dst = *src;
    auto &to = dst->ZqValueStruct_u;
    const auto &from = src->ZqValueStruct_u;
    int rc = 0;
    switch (src->dataType) {
        // These five types share the charVal member and are copied as strings.
        case 4:
        case 5:
        case 10:
        case 42:
        case 43:
            rc = DupString(&to.charVal, from.charVal);
            break;
        case 9:
            rc = NewNodeIf(&to.byteListVal, from.byteListVal, CopyByteList);
            break;
        case 11:
        case 49:
        case 50:
            // CopyAttachValue chooses among three pointer members of the same union, so the shared
            // pointer is cleared here, before the layout is known.
            to.attachVal = nullptr;
            rc = CopyAttachValue(dst, src);
            break;
        case 12:
            rc = NewNodeIf(&to.currencyVal, from.currencyVal, CopyCurrency);
            break;
        case 41:
            rc = NewNodeIf(&to.coordListVal, from.coordListVal, CopyCoordList);
            break;
        // Every type not listed keeps the bits from the assignment. A new data type whose value is
        // a pointer needs its own case, or copy and source would share storage and both would
        // release it.
        default:
            break;
    }
    // A failed value is zeroed as a whole, data type included. An enclosing record can then be
    // released with its generated routine without following a pointer that came from the source.
    if (rc != 0) memset(dst, 0, sizeof(*dst));
    return rc;
}

// No release is needed on failure: CopyValueBody zeroes the value itself, and prop is a plain
// member.
int CopyPropBody(ZqPropStruct *dst, const ZqPropStruct *src) {
    dst->prop = src->prop;
    return CopyValueBody(&dst->value, &src->value);
}

// The qualifier family walks trees that servers send too, as deep as the stack carries.
int CopyQualifier(ZqQualifierStruct8 *dst, const ZqQualifierStruct8 *src);
int CopyOperand(ZqFieldValueOrArithStruct8 *dst, const ZqFieldValueOrArithStruct8 *src);

// Expects a zeroed dst. If the left operand fails, the right one has not been touched yet, and
// Release still walks both.
int CopyRelOp(ZqRelOpStruct8 *dst, const ZqRelOpStruct8 *src) {
    dst->operation = src->operation;
    int rc = CopyOperand(&dst->operandLeft, &src->operandLeft);
    if (rc == 0) rc = CopyOperand(&dst->operandRight, &src->operandRight);
    // When the right operand fails, the left one is already a complete tree, and this is what
    // frees it.
    if (rc != 0) Release(Proc(xdr_ZqRelOpStruct8), dst);
    return rc;
}

// The right operand goes first because every operation has it; for operation 6 the left one is
// skipped.
int CopyArithOp(ZqArithOpStruct8 *dst, const ZqArithOpStruct8 *src) {
    dst->operation = src->operation;
    int rc = CopyOperand(&dst->operandRight, &src->operandRight);
    // For operation 6 the copy's left operand stays as it came in, which is zero when the caller
    // cleared the record. Whatever the source holds there is ignored.
    if (rc == 0 && src->operation != 6) rc = CopyOperand(&dst->operandLeft, &src->operandLeft);
    if (rc != 0) Release(Proc(xdr_ZqArithOpStruct8), dst);
    return rc;
}

// The assignment takes the other members by value; the qualifier is replaced by a tree of the
// copy's own. This closes a cycle: an operand may hold a query, whose qualifier holds operands
// again.
int CopyQueryValue(ZqQueryValueStruct8 *dst, const ZqQueryValueStruct8 *src) {
    *dst = *src;
    // A query value without a qualifier is sent as such; it copies as such.
    return NewNodeIf(&dst->qualifier, src->qualifier,
                     [](auto *n, auto *s) { return CopyQualifier(n, s); });
}

// The record holds no storage of its own, so assignment is a complete copy. The function exists so
// that the node helpers have a routine to call.
int CopyCurrencyPart(ZqCurrencyPartStruct *dst, const ZqCurrencyPartStruct *src) {
    *dst = *src;
    return 0;
}

int CopyOperand(ZqFieldValueOrArithStruct8 *dst, const ZqFieldValueOrArithStruct8 *src) {
    // Operands, qualifiers and assignments check the stack because they are where the recursion
    // turns. The return comes before dst is written, so callers must pass a record that is already
    // cleared; otherwise their cleanup would walk whatever it held.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    *dst = *src;
    auto &to = dst->ZqFieldValueOrArithStruct8_u;
    const auto &from = src->ZqFieldValueOrArithStruct8_u;
    int rc = 0;
    // The tag selects the union member. Tags without a case hold nothing that needs duplicating
    // and keep the assigned bits.
    switch (src->tag) {
        case 2:
            rc = CopyValueBody(&to.value, &from.value);
            break;
        case 3:
            rc = NewNode(&to.arithOp, from.arithOp,
                         [](auto *n, auto *s) { return CopyArithOp(n, s); });
            break;
        case 5:
            // The public list routine clears valueSet before filling it, which also drops the
            // array pointer shared by the assignment above.
            rc = CopyZqValueList(&to.valueSet, &from.valueSet);
            break;
        // These four tags share the currencyField pointer, so a single copy routine serves them
        // all.
        case 6:
        case 54:
        case 55:
        case 56:
            rc = NewNode(&to.currencyField, from.currencyField, CopyCurrencyPart);
            break;
        case 53:
            rc = NewNode(&to.queryValue, from.queryValue,
                         [](auto *n, auto *s) { return CopyQueryValue(n, s); });
            break;
        default:
            break;
    }
    // Clearing the tag along with the union lets CopyRelOp and CopyArithOp release their record
    // safely after one operand has failed.
    if (rc != 0) memset(dst, 0, sizeof(*dst));
    return rc;
}

// Copies one node and recurses into its children: two for operations 1 and 2, one for 3, and for 4
// a relation whose operands may lead back here through a query value.
int CopyQualifier(ZqQualifierStruct8 *dst, const ZqQualifierStruct8 *src) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    *dst = *src;
    auto &to = dst->ZqQualifierStruct8_u;
    const auto &from = src->ZqQualifierStruct8_u;
    auto nested = [](ZqQualifierStruct8 *n, const ZqQualifierStruct8 *s) {
        return CopyQualifier(n, s);
    };
    int rc = 0;
    switch (src->operation) {
        case 1:
        case 2:
            // Both child pointers are cleared together. If the left subtree fails, Release below
            // visits the right pointer too, and without this it would free the source's right
            // subtree.
            to.andQual = {};
            rc = NewNode(&to.andQual.operandLeft, from.andQual.operandLeft, nested);
            if (rc == 0) rc = NewNode(&to.andQual.operandRight, from.andQual.operandRight, nested);
            break;
        case 3:
            rc = NewNode(&to.notQual, from.notQual, nested);
            break;
        case 4:
            rc = NewNode(&to.relOp, from.relOp, [](auto *n, auto *s) { return CopyRelOp(n, s); });
            break;
        // Other operations have no children to copy; an empty qualifier ends here as a plain
        // assignment.
        default:
            break;
    }
    // Release is used here where CopyOperand just zeroes, because a finished left subtree may
    // exist when the right one fails.
    if (rc != 0) Release(Proc(xdr_ZqQualifierStruct8), dst);
    return rc;
}

// The assignment family, with the qualifiers its field assignments carry.
int CopyAssign(ZqAssignStruct8 *dst, const ZqAssignStruct8 *src);

// The list and its elements call each other: an assignment may be a function or filter call whose
// parameters are again such a list.
int CopyAssignList(ZqAssignList8 *dst, const ZqAssignList8 *src) {
    return CopyArray(
        &dst->ZqAssignList8_len, &dst->ZqAssignList8_val, src->ZqAssignList8_len,
        src->ZqAssignList8_val, [](auto *n, auto *s) { return CopyAssign(n, s); },
        Proc(xdr_ZqAssignStruct8));
}

int CopyAssignField(ZqAssignFieldStruct8 *dst, const ZqAssignFieldStruct8 *src) {
    *dst = *src;
    // CopyQualifier can return before writing when the stack runs short. An uncleared qualifier
    // would then still point into the source's tree when Release runs.
    dst->qualifier = {};
    // Tag 6 is the case where the field detail is a pointer. It is cleared now because the
    // qualifier is copied first and may fail before the pointer is replaced.
    if (src->field.tag == 6) dst->field.ZqAssignFieldDetail_u.currencyField = nullptr;
    int rc = CopyQualifier(&dst->qualifier, &src->qualifier);
    // For other tags the detail was already copied by value and there is nothing left to do.
    if (rc == 0 && src->field.tag == 6)
        rc = NewNodeIf(&dst->field.ZqAssignFieldDetail_u.currencyField,
                       src->field.ZqAssignFieldDetail_u.currencyField, CopyCurrencyPart);
    if (rc != 0) Release(Proc(xdr_ZqAssignFieldStruct8), dst);
    return rc;
}

// Both operands are copied for every operation, with none skipped as CopyArithOp does for 6. A
// zeroed dst is required, since a failed left operand leaves the right one untouched for Release.
int CopyArithAssign(ZqArithOpAssignStruct8 *dst, const ZqArithOpAssignStruct8 *src) {
    dst->operation = src->operation;
    int rc = CopyAssign(&dst->operandLeft, &src->operandLeft);
    if (rc == 0) rc = CopyAssign(&dst->operandRight, &src->operandRight);
    if (rc != 0) Release(Proc(xdr_ZqArithOpAssignStruct8), dst);
    return rc;
}

// No cleanup of its own: functionCode is plain and the parameter list is the one piece of storage.
int CopyFunctionAssign(ZqFunctionAssignStruct8 *dst, const ZqFunctionAssignStruct8 *src) {
    dst->functionCode = src->functionCode;
    return CopyAssignList(&dst->parameterList, &src->parameterList);
}

// The assignment brings the plain members across and shares inputValues until the list copy gives
// dst its own array.
int CopyFilterApi(ZqAssignFilterApiStruct *dst, const ZqAssignFilterApiStruct *src) {
    *dst = *src;
    return CopyAssignList(&dst->inputValues, &src->inputValues);
}

// Sets the members one at a time, so the string pointers of a cleared dst stay NULL until they are
// duplicated. That is what lets Release run after, say, the third of the five strings fails.
int CopyDDE(ZqDDEStruct *dst, const ZqDDEStruct *src) {
    dst->action = src->action;
    int rc = DupStrings({{&dst->serviceName, src->serviceName},
                         {&dst->topic, src->topic},
                         {&dst->item, src->item},
                         {&dst->pathToProgram, src->pathToProgram},
                         {&dst->command, src->command}});
    if (rc != 0) Release(Proc(xdr_ZqDDEStruct), dst);
    return rc;
}

int CopyAssignSQL(ZqAssignSQLStruct *dst, const ZqAssignSQLStruct *src) {
    *dst = *src;
    return DupString(&dst->sqlCommand, src->sqlCommand);
}

// Each assignment type uses one union member, and the arithmetic and function types come back to
// this routine for their operands and parameters.
int CopyAssign(ZqAssignStruct8 *dst, const ZqAssignStruct8 *src) {
    // Nested arithmetic and function calls can be as deep as the sender made them; running short
    // of stack gives an error code with dst still unwritten.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    *dst = *src;
    auto &to = dst->ZqAssignStruct8_u;
    const auto &from = src->ZqAssignStruct8_u;
    int rc = 0;
    switch (src->assignType) {
        case 1:
            rc = CopyValueBody(&to.value, &from.value);
            break;
        case 2:
            rc = NewNode(&to.field, from.field, CopyAssignField);
            break;
        case 3:
            rc = DupString(&to.process, from.process);
            break;
        case 4:
            rc = NewNode(&to.arithOp, from.arithOp, CopyArithAssign);
            break;
        case 5:
            rc = NewNode(&to.function, from.function, CopyFunctionAssign);
            break;
        case 6:
            rc = NewNode(&to.dde, from.dde, CopyDDE);
            break;
        case 7:
            rc = NewNode(&to.sql, from.sql, CopyAssignSQL);
            break;
        case 8:
            rc = NewNode(&to.filterApi, from.filterApi, CopyFilterApi);
            break;
        // Types outside 1 to 8 are copied by assignment, so a new type that carries a pointer must
        // be added to this switch.
        default:
            break;
    }
    // Zeroing resets assignType too, so CopyArithAssign and CopyPushField can release their whole
    // record after one half has failed.
    if (rc != 0) memset(dst, 0, sizeof(*dst));
    return rc;
}

int CopyEnumQuery(ZqEnumQueryStruct *dst, const ZqEnumQueryStruct *src) {
    *dst = *src;
    return NewNode(&dst->qualifier, src->qualifier,
                   [](auto *n, auto *s) { return CopyQualifier(n, s); });
}

// Runs the copy steps of one record in order, stopping at the first failure; then what was
// copied so far is released with the record's routine. The record's storage members must be
// cleared before, so the release never reaches the source's storage.
template <class T, class... Step>
int InOrder(T *dst, xdrproc_t proc, Step... steps) {
    // The comma fold runs the steps left to right, in the order they are written in the call. With
    // three steps of which the second fails, the third is not run, its member stays cleared, and
    // the second's code is returned.
    int rc = 0;
    ((rc = rc == 0 ? steps() : rc), ...);
    if (rc != 0) Release(proc, dst);
    return rc;
}

// The field identifier is plain, so each element depends on CopyAssign alone. Set-fields actions,
// dialogs and call guides all go through this routine.
int CopyFieldAssigns(ZqFieldAssignList8 *dst, const ZqFieldAssignList8 *src) {
    int rc = CopyArray(
        &dst->ZqFieldAssignList8_len, &dst->ZqFieldAssignList8_val, src->ZqFieldAssignList8_len,
        src->ZqFieldAssignList8_val,
        [](ZqFieldAssignStruct8 *n, const ZqFieldAssignStruct8 *e) {
            n->fieldId = e->fieldId;
            return CopyAssign(&n->assignment, &e->assignment);
        },
        Proc(xdr_ZqFieldAssignStruct8));
    // Running out of memory is reported with the legacy code for these lists; any other failure,
    // such as a tree too deep, passes through unchanged.
    return rc == ZQ_CONV_NO_MEMORY ? ZQ_CONV_NO_MEMORY_LEGACY : rc;
}

int CopyMessage(ZqMessageStruct *dst, const ZqMessageStruct *src) {
    *dst = *src;
    return DupString(&dst->messageText, src->messageText);
}

int CopySortList(ZqSortList *dst, const ZqSortList *src) {
    return CopyPlainArray(&dst->ZqSortList_len, &dst->ZqSortList_val, src->ZqSortList_len,
                          src->ZqSortList_val);
}

int CopySetFields(ZqSetFieldsActionStruct *dst, const ZqSetFieldsActionStruct *src) {
    *dst = *src;  // the names by value
    // Drops the array shared by the assignment before the list copy, so dst does not hold the
    // source's assignments if that copy fails.
    dst->fieldList = {};
    return CopyFieldAssigns(&dst->fieldList, &src->fieldList);
}

// Expects a zeroed dst: if the assignment half fails, the field half must be empty when Release
// visits it.
int CopyPushField(ZqPushFieldsStruct8 *dst, const ZqPushFieldsStruct8 *src) {
    int rc = CopyAssign(&dst->assign, &src->assign);
    if (rc == 0) rc = CopyAssignField(&dst->field, &src->field);
    if (rc != 0) Release(Proc(xdr_ZqPushFieldsStruct8), dst);
    return rc;
}

// Unlike CopyFieldAssigns, this passes the result of CopyArray on without mapping it to the legacy
// memory code.
int CopyPushFieldList(ZqPushFieldsList8 *dst, const ZqPushFieldsList8 *src) {
    return CopyArray(&dst->ZqPushFieldsList8_len, &dst->ZqPushFieldsList8_val,
                     src->ZqPushFieldsList8_len, src->ZqPushFieldsList8_val, CopyPushField,
                     Proc(xdr_ZqPushFieldsStruct8));
}

int CopyPushFieldsAction(ZqPushFieldsActionStruct *dst, const ZqPushFieldsActionStruct *src) {
    *dst = *src;
    dst->pushFieldsList = {};
    return CopyPushFieldList(&dst->pushFieldsList, &src->pushFieldsList);
}

// The macro family hands the legacy memory code to each helper, so text, parameter values and the
// parameter array report exhaustion alike.
int CopyMacroParm(ZqMacroParmStruct8 *dst, const ZqMacroParmStruct8 *src) {
    *dst = *src;
    return DupString(&dst->value, src->value, ZQ_CONV_NO_MEMORY_LEGACY);
}

int CopyMacroParms(ZqMacroParmList8 *dst, const ZqMacroParmList8 *src) {
    return CopyArray(&dst->ZqMacroParmList8_len, &dst->ZqMacroParmList8_val,
                     src->ZqMacroParmList8_len, src->ZqMacroParmList8_val, CopyMacroParm,
                     Proc(xdr_ZqMacroParmStruct8), ZQ_CONV_NO_MEMORY_LEGACY);
}

int CopyMacro(ZqActiveLinkMacroStruct8 *dst, const ZqActiveLinkMacroStruct8 *src) {
    *dst = *src;
    // Both storage members are cleared before the first step: if the text cannot be duplicated,
    // the parameter list has not been replaced yet and would still be the source's.
    dst->macroText = nullptr;
    dst->macroParms = {};
    return InOrder(
        dst, Proc(xdr_ZqActiveLinkMacroStruct8),
        [&] { return DupString(&dst->macroText, src->macroText, ZQ_CONV_NO_MEMORY_LEGACY); },
        [&] { return CopyMacroParms(&dst->macroParms, &src->macroParms); });
}

int CopyFieldCharacteristics(ZqFieldCharacteristics10 *dst, const ZqFieldCharacteristics10 *src) {
    *dst = *src;
    // CopyZqPropList clears its own target as well, but that comes too late when charMenu fails
    // first, so props is emptied here.
    dst->charMenu = nullptr;
    dst->props = {};
    return InOrder(
        dst, Proc(xdr_ZqFieldCharacteristics10),
        [&] { return DupString(&dst->charMenu, src->charMenu); },
        [&] { return CopyZqPropList(&dst->props, &src->props); });
}

int CopyOpenDlg(ZqOpenDlgStruct8 *dst, const ZqOpenDlgStruct8 *src) {
    *dst = *src;
    // The seven members that own storage are cleared here and copied one by one below. A new
    // owning member has to be added to both places: left out of the first it could free source
    // storage, left out of the second it would be lost.
    dst->inputValueFieldPairs = {};
    dst->outputValueFieldPairs = {};
    dst->query = {};
    // The text is emptied separately because the message is fourth in line; a failure in the three
    // steps before it must not release the source's text.
    dst->msg.messageText = nullptr;
    dst->sortOrderList = {};
    dst->targetLocation = nullptr;
    dst->reportString = nullptr;
    // If the query, the third step, fails, the two finished assignment lists are released and the
    // four later members are still empty.
    return InOrder(
        dst, Proc(xdr_ZqOpenDlgStruct8),
        [&] { return CopyFieldAssigns(&dst->inputValueFieldPairs, &src->inputValueFieldPairs); },
        [&] { return CopyFieldAssigns(&dst->outputValueFieldPairs, &src->outputValueFieldPairs); },
        [&] { return CopyQualifier(&dst->query, &src->query); },
        [&] { return CopyMessage(&dst->msg, &src->msg); },
        [&] { return CopySortList(&dst->sortOrderList, &src->sortOrderList); },
        [&] { return DupString(&dst->targetLocation, src->targetLocation); },
        [&] { return DupString(&dst->reportString, src->reportString); });
}

int CopyCallGuide(ZqCallGuideStruct10 *dst, const ZqCallGuideStruct10 *src) {
    *dst = *src;
    // The output list must be empty while the input list is being copied, since a failure there
    // releases the whole record.
    dst->inputValueFieldPairs = {};
    dst->outputValueFieldPairs = {};
    return InOrder(
        dst, Proc(xdr_ZqCallGuideStruct10),
        [&] { return CopyFieldAssigns(&dst->inputValueFieldPairs, &src->inputValueFieldPairs); },
        [&] { return CopyFieldAssigns(&dst->outputValueFieldPairs, &src->outputValueFieldPairs); });
}

int CopyCOMValueDetail(ZqCOMValueDetail6 *dst, const ZqCOMValueDetail6 *src) {
    // Tags above 2 are refused before anything is written, so a caller's cleared record stays
    // cleared and can be released.
    if (src->tag > 2) return ZQ_CONV_BAD_TAG;
    *dst = *src;
    // Tag 2 carries a full value that needs a deep copy; tags 0 and 1 are complete after the
    // assignment.
    if (src->tag != 2) return 0;
    return CopyValueBody(&dst->ZqCOMValueDetail6_u.value, &src->ZqCOMValueDetail6_u.value);
}

// There is no struct assignment here or in the other COM and automation copies. Their storage
// members rely on a zeroed dst instead of being cleared one by one.
int CopyCOMValue(ZqCOMValueStruct6 *dst, const ZqCOMValueStruct6 *src) {
    dst->transId = src->transId;
    return InOrder(
        dst, Proc(xdr_ZqCOMValueStruct6), [&] { return DupString(&dst->valueIId, src->valueIId); },
        [&] { return CopyCOMValueDetail(&dst->value, &src->value); });
}

// When the inner value fails, it has already released its own part, and InOrder then releases the
// whole parameter over it. This depends on the first release leaving no stale pointers behind.
int CopyCOMParm(ZqCOMMethodParmStruct6 *dst, const ZqCOMMethodParmStruct6 *src) {
    dst->parmType = src->parmType;
    return InOrder(
        dst, Proc(xdr_ZqCOMMethodParmStruct6),
        [&] { return DupString(&dst->parmName, src->parmName); },
        [&] { return CopyCOMValue(&dst->parmValue, &src->parmValue); });
}

int CopyCOMParms(ZqCOMMethodParmList6 *dst, const ZqCOMMethodParmList6 *src) {
    return CopyArray(&dst->ZqCOMMethodParmList6_len, &dst->ZqCOMMethodParmList6_val,
                     src->ZqCOMMethodParmList6_len, src->ZqCOMMethodParmList6_val, CopyCOMParm,
                     Proc(xdr_ZqCOMMethodParmStruct6));
}

// The parameter list comes last, so a failure there releases both strings and the return value
// copied before it.
int CopyCOMMethod(ZqCOMMethodStruct6 *dst, const ZqCOMMethodStruct6 *src) {
    dst->methodType = src->methodType;
    return InOrder(
        dst, Proc(xdr_ZqCOMMethodStruct6),
        [&] { return DupString(&dst->methodName, src->methodName); },
        [&] { return DupString(&dst->methodIId, src->methodIId); },
        [&] { return CopyCOMValue(&dst->methodValue, &src->methodValue); },
        [&] { return CopyCOMParms(&dst->parameterList, &src->parameterList); });
}

int CopyCOMMethods(ZqCOMMethodList6 *dst, const ZqCOMMethodList6 *src) {
    return CopyArray(&dst->ZqCOMMethodList6_len, &dst->ZqCOMMethodList6_val,
                     src->ZqCOMMethodList6_len, src->ZqCOMMethodList6_val, CopyCOMMethod,
                     Proc(xdr_ZqCOMMethodStruct6));
}

// The three strings come before the method list, the largest part, so an early failure costs
// little work.
int CopyAutomation(ZqAutomationStruct6 *dst, const ZqAutomationStruct6 *src) {
    dst->isVisible = src->isVisible;
    return InOrder(
        dst, Proc(xdr_ZqAutomationStruct6),
        [&] { return DupString(&dst->autoServerName, src->autoServerName); },
        [&] { return DupString(&dst->clsId, src->clsId); },
        [&] { return DupString(&dst->action, src->action); },
        [&] { return CopyCOMMethods(&dst->methodList, &src->methodList); });
}

// CopyZqPropList leaves props zeroed on failure, so this routine has nothing to release.
int CopyDisplayInstance(ZqDisplayInstanceStruct *dst, const ZqDisplayInstanceStruct *src) {
    dst->vui = src->vui;
    return CopyZqPropList(&dst->props, &src->props);
}

// Copies the shared properties first, then the instances, each with its own property list. If the
// instances fail, InOrder frees the shared properties again.
int CopyDisplayInstances(ZqDisplayInstanceList *dst, const ZqDisplayInstanceList *src) {
    return InOrder(
        dst, Proc(xdr_ZqDisplayInstanceList),
        [&] { return CopyZqPropList(&dst->commonProps, &src->commonProps); },
        [&] {
            return CopyArray(&dst->dInstance.dInstance_len, &dst->dInstance.dInstance_val,
                             src->dInstance.dInstance_len, src->dInstance.dInstance_val,
                             CopyDisplayInstance, Proc(xdr_ZqDisplayInstanceStruct));
        });
}

// The public routines: NULL records give 233 and nothing is written.
template <class T, class Body>
int Guarded(T *dst, const T *src, Body body) {
    // Both pointers are checked before the clearing below, so a NULL source leaves an existing
    // destination as it was.
    if (dst == nullptr || src == nullptr) return ZQ_CONV_NULL_RECORD;
    // Establishes the zeroed record that the copy bodies rely on for their cleanup. Earlier
    // contents of dst are overwritten, not released, and dst must not be the same record as src,
    // which would be wiped before it was read.
    memset(static_cast<void *>(dst), 0, sizeof(T));
    int rc = body(dst, src);
    // Gives callers one rule for failure: dst is all zero and holds nothing to release, whichever
    // body failed.
    if (rc != 0) memset(static_cast<void *>(dst), 0, sizeof(T));
    return rc;
}

}  // namespace

extern "C" {

int CopyZqValueStruct(ZqValueStruct *dst, const ZqValueStruct *src) {
    return Guarded(dst, src, CopyValueBody);
}

// Also used inside the operand copy for value sets, where its clearing step replaces the array
// pointer shared with the source.
int CopyZqValueList(ZqValueList *dst, const ZqValueList *src) {
    return Guarded(dst, src, [](ZqValueList *d, const ZqValueList *s) {
        return CopyArray(&d->ZqValueList_len, &d->ZqValueList_val, s->ZqValueList_len,
                         s->ZqValueList_val, CopyValueBody, Proc(xdr_ZqValueStruct));
    });
}

int CopyZqPropStruct(ZqPropStruct *dst, const ZqPropStruct *src) {
    return Guarded(dst, src, CopyPropBody);
}

// Field characteristics and display instances call this for their nested lists, and so get the
// same clearing and failure behaviour as outside callers.
int CopyZqPropList(ZqPropList *dst, const ZqPropList *src) {
    return Guarded(dst, src, [](ZqPropList *d, const ZqPropList *s) {
        return CopyArray(&d->ZqPropList_len, &d->ZqPropList_val, s->ZqPropList_len,
                         s->ZqPropList_val, CopyPropBody, Proc(xdr_ZqPropStruct));
    });
}

// The members other than the text are plain and come across with the assignment; the text is
// duplicated after it.
int CopyZqStatusStruct(ZqStatusStruct *dst, const ZqStatusStruct *src) {
    return Guarded(dst, src, [](ZqStatusStruct *d, const ZqStatusStruct *s) {
        *d = *s;
        return DupString(&d->messageText, s->messageText);
    });
}

int CopyZqMessageStruct(ZqMessageStruct *dst, const ZqMessageStruct *src) {
    return Guarded(dst, src, [](ZqMessageStruct *d, const ZqMessageStruct *s) {
        *d = *s;
        return DupString(&d->messageText, s->messageText);
    });
}

int CopyZqDDEStruct(ZqDDEStruct *dst, const ZqDDEStruct *src) {
    return Guarded(dst, src, CopyDDE);
}

int CopyZqAssignSQLStruct(ZqAssignSQLStruct *dst, const ZqAssignSQLStruct *src) {
    return Guarded(dst, src, CopyAssignSQL);
}

int CopyZqSQLStruct6(ZqSQLStruct6 *dst, const ZqSQLStruct6 *src) {
    return Guarded(dst, src, [](ZqSQLStruct6 *d, const ZqSQLStruct6 *s) {
        *d = *s;
        return DupString(&d->sqlCommand, s->sqlCommand);
    });
}

int CopyZqCharMenuFileStruct(ZqCharMenuFileStruct *dst, const ZqCharMenuFileStruct *src) {
    return Guarded(dst, src, [](ZqCharMenuFileStruct *d, const ZqCharMenuFileStruct *s) {
        *d = *s;
        return DupString(&d->filename, s->filename);
    });
}

// The bounds are strings, not numbers, so each needs its own duplicate.
int CopyZqDecimalLimitsStruct6(ZqDecimalLimitsStruct6 *dst, const ZqDecimalLimitsStruct6 *src) {
    return Guarded(dst, src, [](ZqDecimalLimitsStruct6 *d, const ZqDecimalLimitsStruct6 *s) {
        d->precision = s->precision;
        int rc = DupStrings({{&d->rangeHigh, s->rangeHigh}, {&d->rangeLow, s->rangeLow}});
        // Frees the upper bound when the lower one could not be duplicated.
        if (rc != 0) Release(Proc(xdr_ZqDecimalLimitsStruct6), d);
        return rc;
    });
}

int CopyZqCurrencyDetailList(ZqCurrencyDetailList *dst, const ZqCurrencyDetailList *src) {
    return Guarded(dst, src, [](ZqCurrencyDetailList *d, const ZqCurrencyDetailList *s) {
        return CopyPlainArray(&d->ZqCurrencyDetailList_len, &d->ZqCurrencyDetailList_val,
                              s->ZqCurrencyDetailList_len, s->ZqCurrencyDetailList_val);
    });
}

// Four pieces of storage are filled in turn: two bound strings, then two currency lists. Each list
// step runs when all before it have succeeded.
int CopyZqCurrencyLimitsStruct(ZqCurrencyLimitsStruct *dst, const ZqCurrencyLimitsStruct *src) {
    return Guarded(dst, src, [](ZqCurrencyLimitsStruct *d, const ZqCurrencyLimitsStruct *s) {
        d->precision = s->precision;
        int rc = DupStrings({{&d->rangeHigh, s->rangeHigh}, {&d->rangeLow, s->rangeLow}});
        if (rc == 0)
            rc = CopyZqCurrencyDetailList(&d->functionalCurrencies, &s->functionalCurrencies);
        if (rc == 0)
            rc = CopyZqCurrencyDetailList(&d->allowableCurrencies, &s->allowableCurrencies);
        // A failed list was already zeroed by its own routine, so this frees the strings and any
        // list that was completed.
        if (rc != 0) Release(Proc(xdr_ZqCurrencyLimitsStruct), d);
        return rc;
    });
}

int CopyZqNameList8(ZqNameList8 *dst, const ZqNameList8 *src) {
    return Guarded(dst, src, [](ZqNameList8 *d, const ZqNameList8 *s) {
        return CopyPlainArray(&d->ZqNameList8_len, &d->ZqNameList8_val, s->ZqNameList8_len,
                              s->ZqNameList8_val);
    });
}

int CopyZqNameList(ZqNameList *dst, const ZqNameList *src) {
    return Guarded(dst, src, [](ZqNameList *d, const ZqNameList *s) {
        return CopyPlainArray(&d->ZqNameList_len, &d->ZqNameList_val, s->ZqNameList_len,
                              s->ZqNameList_val);
    });
}

int CopyZqEnumItemList(ZqEnumItemList *dst, const ZqEnumItemList *src) {
    return Guarded(dst, src, [](ZqEnumItemList *d, const ZqEnumItemList *s) {
        return CopyPlainArray(&d->ZqEnumItemList_len, &d->ZqEnumItemList_val, s->ZqEnumItemList_len,
                              s->ZqEnumItemList_val);
    });
}

int CopyZqEnumLimitsStruct(ZqEnumLimitsStruct *dst, const ZqEnumLimitsStruct *src) {
    return Guarded(dst, src, [](ZqEnumLimitsStruct *d, const ZqEnumLimitsStruct *s) {
        // The style is set before its union member is filled, because it tells later release and
        // encoding which member is in use.
        d->listStyle = s->listStyle;
        auto &to = d->ZqEnumLimitsStruct_u;
        const auto &from = s->ZqEnumLimitsStruct_u;
        switch (s->listStyle) {
            case 1:
                // Each style owns a single piece of storage, so a failure needs no release here;
                // the guard then zeroes the style as well.
                return CopyZqNameList8(&to.regularList, &from.regularList);
            case 2:
                return CopyZqEnumItemList(&to.customList, &from.customList);
            case 3:
                // This copy has no guard of its own and works on the record that the outer guard
                // cleared.
                return CopyEnumQuery(&to.queryList, &from.queryList);
            // For an unlisted style just the style number is copied; the union stays zero instead
            // of taking over bits of unknown meaning.
            default:
                return 0;
        }
    });
}

int CopyZqQualifierStruct8(ZqQualifierStruct8 *dst, const ZqQualifierStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyQualifier(d, s); });
}

// Each element is the root of a separate tree, and the generated qualifier routine is handed along
// for releasing elements.
int CopyZqQualifierList8(ZqQualifierList8 *dst, const ZqQualifierList8 *src) {
    return Guarded(dst, src, [](ZqQualifierList8 *d, const ZqQualifierList8 *s) {
        return CopyArray(
            &d->ZqQualifierList8_len, &d->ZqQualifierList8_val, s->ZqQualifierList8_len,
            s->ZqQualifierList8_val, [](auto *n, auto *e) { return CopyQualifier(n, e); },
            Proc(xdr_ZqQualifierStruct8));
    });
}

int CopyZqRelOpStruct8(ZqRelOpStruct8 *dst, const ZqRelOpStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyRelOp(d, s); });
}

int CopyZqArithOpStruct8(ZqArithOpStruct8 *dst, const ZqArithOpStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyArithOp(d, s); });
}

int CopyZqFieldValueOrArithStruct8(ZqFieldValueOrArithStruct8 *dst,
                                   const ZqFieldValueOrArithStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyOperand(d, s); });
}

int CopyZqAssignStruct8(ZqAssignStruct8 *dst, const ZqAssignStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyAssign(d, s); });
}

int CopyZqAssignList8(ZqAssignList8 *dst, const ZqAssignList8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyAssignList(d, s); });
}

int CopyZqAssignFieldStruct8(ZqAssignFieldStruct8 *dst, const ZqAssignFieldStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyAssignField(d, s); });
}

int CopyZqArithOpAssignStruct8(ZqArithOpAssignStruct8 *dst, const ZqArithOpAssignStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyArithAssign(d, s); });
}

int CopyZqFunctionAssignStruct8(ZqFunctionAssignStruct8 *dst, const ZqFunctionAssignStruct8 *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyFunctionAssign(d, s); });
}

int CopyZqAssignFilterApiStruct(ZqAssignFilterApiStruct *dst, const ZqAssignFilterApiStruct *src) {
    return Guarded(dst, src, [](auto *d, auto *s) { return CopyFilterApi(d, s); });
}

// Running out of memory in the list shows up here as the legacy code, not the usual one.
int CopyZqFieldAssignList8(ZqFieldAssignList8 *dst, const ZqFieldAssignList8 *src) {
    return Guarded(dst, src, CopyFieldAssigns);
}

// The workflow-action records and the records they carry.
int CopyZqActiveLinkActionSetFields(ZqSetFieldsActionStruct *dst,
                                    const ZqSetFieldsActionStruct *src) {
    // Memory failures in the field list reach the caller as the legacy code, because the copy goes
    // through CopyFieldAssigns.
    return Guarded(dst, src, CopySetFields);
}

int CopyZqPushFieldsActionStruct(ZqPushFieldsActionStruct *dst,
                                 const ZqPushFieldsActionStruct *src) {
    return Guarded(dst, src, CopyPushFieldsAction);
}

int CopyZqPushFieldsList8(ZqPushFieldsList8 *dst, const ZqPushFieldsList8 *src) {
    return Guarded(dst, src, CopyPushFieldList);
}

int CopyZqPushFieldsStruct8(ZqPushFieldsStruct8 *dst, const ZqPushFieldsStruct8 *src) {
    return Guarded(dst, src, CopyPushField);
}

int CopyZqActiveLinkActionMacroStruct8(ZqActiveLinkMacroStruct8 *dst,
                                       const ZqActiveLinkMacroStruct8 *src) {
    return Guarded(dst, src, CopyMacro);
}

int CopyZqMacroParmList8(ZqMacroParmList8 *dst, const ZqMacroParmList8 *src) {
    return Guarded(dst, src, CopyMacroParms);
}

int CopyZqFieldCharacteristics10(ZqFieldCharacteristics10 *dst,
                                 const ZqFieldCharacteristics10 *src) {
    return Guarded(dst, src, CopyFieldCharacteristics);
}

// Mixed codes are possible for the same shortage: the two assignment lists report the legacy
// memory code, while the strings use the default one.
int CopyZqOpenDlgStruct8(ZqOpenDlgStruct8 *dst, const ZqOpenDlgStruct8 *src) {
    return Guarded(dst, src, CopyOpenDlg);
}

int CopyZqSortList(ZqSortList *dst, const ZqSortList *src) {
    return Guarded(dst, src, CopySortList);
}

int CopyZqCallGuideStruct10(ZqCallGuideStruct10 *dst, const ZqCallGuideStruct10 *src) {
    return Guarded(dst, src, CopyCallGuide);
}

// A tag above 2 is returned as an error with dst zeroed; it is not copied as an unknown form.
int CopyZqCOMValueDetail6(ZqCOMValueDetail6 *dst, const ZqCOMValueDetail6 *src) {
    return Guarded(dst, src, CopyCOMValueDetail);
}

// A bad tag in the nested detail fails the whole value, and the identifier string copied before it
// is released.
int CopyZqCOMValueStruct6(ZqCOMValueStruct6 *dst, const ZqCOMValueStruct6 *src) {
    return Guarded(dst, src, CopyCOMValue);
}

int CopyZqCOMMethodParmStruct6(ZqCOMMethodParmStruct6 *dst, const ZqCOMMethodParmStruct6 *src) {
    return Guarded(dst, src, CopyCOMParm);
}

int CopyZqCOMMethodParmList6(ZqCOMMethodParmList6 *dst, const ZqCOMMethodParmList6 *src) {
    return Guarded(dst, src, CopyCOMParms);
}

int CopyZqCOMMethodStruct6(ZqCOMMethodStruct6 *dst, const ZqCOMMethodStruct6 *src) {
    return Guarded(dst, src, CopyCOMMethod);
}

int CopyZqCOMMethodList6(ZqCOMMethodList6 *dst, const ZqCOMMethodList6 *src) {
    return Guarded(dst, src, CopyCOMMethods);
}

int CopyZqAutomationStruct6(ZqAutomationStruct6 *dst, const ZqAutomationStruct6 *src) {
    return Guarded(dst, src, CopyAutomation);
}

int CopyZqDisplayInstanceStruct(ZqDisplayInstanceStruct *dst, const ZqDisplayInstanceStruct *src) {
    return Guarded(dst, src, CopyDisplayInstance);
}

int CopyZqDisplayInstanceList(ZqDisplayInstanceList *dst, const ZqDisplayInstanceList *src) {
    return Guarded(dst, src, CopyDisplayInstances);
}

}  // extern "C"
