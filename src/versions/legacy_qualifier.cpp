// Names, name lists, qualifiers and assignments between their oldest forms (servers of protocol
// 7) and the version-8 forms. Everything a destination points to is its own (new nodes, copied
// texts, deep copies), so a failed conversion releases its destination with the destination
// form's routine. Relies on the deep copies of this layer for values, DDE and SQL records.
#include <string.h>

#include <type_traits>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// The unions of both forms, by one name.
ZQ_UNION(ZqQualifierStruct)
ZQ_UNION(ZqQualifierStruct8)
ZQ_UNION(ZqFieldValueOrArithStruct)
ZQ_UNION(ZqFieldValueOrArithStruct8)
ZQ_UNION(ZqAssignStruct4)
ZQ_UNION(ZqAssignStruct8)

int CopyCurrencyPart(ZqCurrencyPartStruct *d, const ZqCurrencyPartStruct *s) {
    *d = *s;
    // A flat assignment cannot fail; the zero gives AssignField a result code to pass on when
    // CopiedNode uses this as its copier.
    return 0;
}

// True when the source S is one of the version-8 forms, so a template written once for both
// directions can tell at compile time which way it goes. A form missing from this list counts as
// going up. A new version-8 source whose conversion reads kDown therefore has to be added here, or
// its names and its special cases take the upward path.
template <class S>
constexpr bool kDown =
    std::is_same_v<S, ZqQualifierStruct8> || std::is_same_v<S, ZqFieldValueOrArithStruct8> ||
    std::is_same_v<S, ZqArithOpStruct8> || std::is_same_v<S, ZqRelOpStruct8> ||
    std::is_same_v<S, ZqQueryValueStruct8> || std::is_same_v<S, ZqAssignStruct8> ||
    std::is_same_v<S, ZqAssignFieldStruct8> || std::is_same_v<S, ZqArithOpAssignStruct8> ||
    std::is_same_v<S, ZqFunctionAssignStruct8> || std::is_same_v<S, ZqAssignList8>;

// ---- Qualifiers, operations and values. The trees come from callers and servers alike; a
// level the calling thread's stack no longer carries is refused (9012): the stack, not a count,
// bounds the walk.

template <class S, class D>
int Qualifier(const S &s, D &d);
// Declared ahead because the conversions form a ring: Qualifier reaches Operand through Operation,
// and Operand reaches Qualifier again through QueryValue.
template <class S, class D>
int Operand(const S &s, D &d);

// Needs no stack check of its own, since both operands go back through Qualifier, which has one.
// The right operand is not touched once the left has failed.
template <class S, class D>
int AndOr(const S &s, D &d) {
    // A function template has no single address to hand over, so a generic lambda lets the node
    // types choose the instantiation.
    auto conv = [](const auto &sq, auto &dq) { return Qualifier(sq, dq); };
    int rc = Node(&d.operandLeft, s.operandLeft, conv);
    if (rc == 0) rc = Node(&d.operandRight, s.operandRight, conv);
    return Finish(d, rc);
}

// Relational and arithmetic operations; going up a negation has only its right operand.
template <class S, class D>
int Operation(const S &s, D &d, bool negationHasLeft) {
    d.operation = s.operation;
    int rc = 0;
    // With negationHasLeft false, operation 6 leaves the left operand of the destination as it is
    // and does not look at the source's, so a bad tag there does no harm. Operation 1 converts
    // both sides whatever the flag. Relational operations share this code and pass true, so their
    // operation 6 keeps both operands.
    if (s.operation != 6 || negationHasLeft) rc = Operand(s.operandLeft, d.operandLeft);
    if (rc == 0) rc = Operand(s.operandRight, d.operandRight);
    return Finish(d, rc);
}

// The query behind an operand of tag 53. Its qualifier is a full tree again, so a query nested in
// a query is bounded by the stack check in Qualifier.
template <class S, class D>
int QueryValue(const S &s, D &d) {
    NameOf(s.schema, d.schema, kDown<S>);
    CopyServer(s.server, d.server);
    int rc =
        Node(&d.qualifier, s.qualifier, [](const auto &sq, auto &dq) { return Qualifier(sq, dq); });
    if (rc == 0) {
        d.valueField = s.valueField;
        d.multiMatchCode = s.multiMatchCode;
    }
    return Finish(d, rc);
}

template <class S, class D>
int Operand(const S &s, D &d) {
    // Checked before anything is written, so returning without Finish leaves nothing behind to
    // release.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // The tag goes in before the union member, because the release of a half-built operand finds
    // what to free by the tag.
    d.tag = s.tag;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.tag) {
        // The identifier members, the placeholder and the statistics member have the same type in
        // both forms, so assigning them is enough. The other members hang storage below the
        // operand and need a copy or a new node.
        case 1:
            du.fieldId = su.fieldId;
            break;
        case 50:
            du.fieldIdTran = su.fieldIdTran;
            break;
        case 51:
            du.fieldIdDB = su.fieldIdDB;
            break;
        case 52:
            du.variable = su.variable;
            break;
        case 99:
            du.placeholder = su.placeholder;
            break;
        case 2:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 3:
            // The direction comes from the operand's own form: going up it passes false and a
            // negation loses its left operand, going down it passes true. The entry points for
            // arithmetic operations below pass the same values and have to stay in step with this.
            rc = Node(&du.arithOp, su.arithOp,
                      [](const auto &so, auto &dop) { return Operation(so, dop, kDown<S>); });
            break;
        case 4:
            du.statHistory = su.statHistory;
            break;
        case 5:
            rc = CopyZqValueList(&du.valueSet, &su.valueSet);
            break;
        case 53:
            rc = Node(&du.queryValue, su.queryValue,
                      [](const auto &sq, auto &dq) { return QueryValue(sq, dq); });
            break;
        default:
            // One refused operand fails the whole tree: the code goes up through Operation and
            // Node to Qualifier, and each level on the way finishes its own part with it.
            rc = ZQ_CONV_BAD_TAG;
            break;  // none, currency and screen-field tags
    }
    return Finish(d, rc);
}

// Operation 5 (a field as the whole qualifier) exists from version 8 on; going down it is
// refused rather than replaced by a comparison that is always true.
template <class S, class D>
int Qualifier(const S &s, D &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.operation = s.operation;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.operation) {
        // No qualifier: the union stays as it was and the conversion succeeds.
        case 0:
            break;
        case 1:
        case 2:
            // Codes 1 and 2 use the same union member and differ in the operation alone. For
            // example, operation 1 over a comparison and an empty qualifier runs AndOr, then
            // Qualifier with 4, whose Operation converts two operands, then Qualifier with 0,
            // which adds nothing.
            rc = AndOr(su.andQual, du.andQual);
            break;
        case 3:
            rc = Node(&du.notQual, su.notQual,
                      [](const auto &sq, auto &dq) { return Qualifier(sq, dq); });
            break;
        case 4:
            // A relational operation keeps both operands in either direction, hence the fixed true
            // where Operand passes the direction.
            rc = Node(&du.relOp, su.relOp,
                      [](const auto &so, auto &dop) { return Operation(so, dop, true); });
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    return Finish(d, rc);
}

// ---- Assignments.

template <class S, class D>
int Assign(const S &s, D &d);

// CopyArray hands its element function the destination first, while Assign takes the source first,
// so the lambda swaps them. There is no Finish here: FunctionAssign and the list entry points put
// it around the call.
int List(const ZqAssignList4 &s, ZqAssignList8 &d) {
    return CopyArray(
        &d.ZqAssignList8_len, &d.ZqAssignList8_val, s.ZqAssignList4_len, s.ZqAssignList4_val,
        [](ZqAssignStruct8 *n, const ZqAssignStruct4 *e) { return Assign(*e, *n); },
        Proc(xdr_ZqAssignStruct8), kNoMemory);
}

// The overload is chosen by the argument types, which lets FunctionAssign call List without
// knowing its direction. An assignment of type 8 turns into type 0 but keeps its place: types 1,
// 8, 3 arrive as 1, 0, 3.
int List(const ZqAssignList8 &s, ZqAssignList4 &d) {
    return CopyArray(
        &d.ZqAssignList4_len, &d.ZqAssignList4_val, s.ZqAssignList8_len, s.ZqAssignList8_val,
        [](ZqAssignStruct4 *n, const ZqAssignStruct8 *e) { return Assign(*e, *n); },
        Proc(xdr_ZqAssignStruct4), kNoMemory);
}

// The field detail goes with a currency part of the destination's own, so nothing of the
// destination is shared with its source.
template <class S, class D>
int AssignField(const S &s, D &d) {
    CopyServer(s.server, d.server);
    NameOf(s.schema, d.schema, kDown<S>);
    // This also copies the source's currencyField pointer when the tag is 6. The node made below
    // has to replace it, or both records would own one node and releasing one would leave the
    // other with a dangling pointer.
    d.field = s.field;
    int rc = 0;
    if (s.field.tag == 6)
        rc = CopiedNode(&d.field.ZqAssignFieldDetail_u.currencyField,
                        s.field.ZqAssignFieldDetail_u.currencyField, CopyCurrencyPart);
    if (rc == 0) {
        d.noMatchOption = s.noMatchOption;
        d.multiMatchOption = s.multiMatchOption;
        // The qualifier lies inside the record rather than behind a pointer, so it is converted in
        // place without Node; operation 0 stands for having none.
        rc = Qualifier(s.qualifier, d.qualifier);
    }
    return Finish(d, rc);
}

// Converts both operands for every operation, without the exception Operation makes for a
// negation. The operands lie inside the record, and deeper levels come through the arithOp pointer
// of Assign, whose stack check bounds them.
template <class S, class D>
int ArithAssign(const S &s, D &d) {
    d.operation = s.operation;
    int rc = Assign(s.operandLeft, d.operandLeft);
    if (rc == 0) rc = Assign(s.operandRight, d.operandRight);
    return Finish(d, rc);
}

// The parameters are assignments themselves and may hold further functions, so List leads back
// into Assign for each of them.
template <class S, class D>
int FunctionAssign(const S &s, D &d) {
    d.functionCode = s.functionCode;
    return Finish(d, List(s.parameterList, d.parameterList));
}

// Type 8 (filter API) exists from version 8 on; going down it becomes no assignment.
template <class S, class D>
int Assign(const S &s, D &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    // Set ahead of the union for the same reason as the tag in Operand; case 8 may still overwrite
    // it.
    d.assignType = s.assignType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.assignType) {
        case 0:
            break;
        case 1:
            rc = CopyZqValueStruct(&du.value, &su.value);
            break;
        case 2:
            rc =
                Node(&du.field, su.field, [](const auto &a, auto &b) { return AssignField(a, b); });
            break;
        case 3:
            rc = DupString(&du.process, su.process, kNoMemory);
            break;
        case 4:
            rc = Node(&du.arithOp, su.arithOp,
                      [](const auto &a, auto &b) { return ArithAssign(a, b); });
            break;
        case 5:
            rc = Node(&du.function, su.function,
                      [](const auto &a, auto &b) { return FunctionAssign(a, b); });
            break;
        case 6:
            // DDE and SQL records have one type in both forms, so the same deep copy serves both
            // directions and nothing is converted.
            rc = CopiedNode(&du.dde, su.dde, CopyZqDDEStruct);
            break;
        case 7:
            rc = CopiedNode(&du.sql, su.sql, CopyZqAssignSQLStruct);
            break;
        case 8:
            // Compiled in for the downward direction alone: the 8 stored above is replaced by 0
            // and the result stays a success. Going up, this block does not exist and 8 falls
            // through to the refusal like an unknown type.
            if constexpr (kDown<S>) {
                d.assignType = 0;
                break;
            }
            [[fallthrough]];
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    return Finish(d, rc);
}

// ---- Name lists and text-string lists.

int TextOf(ZqTextString *dst, const char *text, size_t len) {
    // The length comes without a terminator: "Bob" with 3 allocates 4 bytes and is stored with a
    // count of 4. The destination is written after the allocation has succeeded, so a failure
    // leaves it untouched.
    char *copy = static_cast<char *>(ZqRecordMalloc(len + 1));
    if (copy == nullptr) return kNoMemory;
    memcpy(copy, text, len);
    copy[len] = '\0';
    dst->ZqTextString_val = copy;
    dst->ZqTextString_len = static_cast<u_int>(len + 1);  // the terminator counts
    return 0;
}

// Serves both name types, with width as the full size of one name in bytes. At most width - 1
// characters are read, so a name that fills its array without a terminator is not read past its
// end: a width of 10 gives 9 characters at most.
template <class N>
int NamesToTexts(u_int count, const N *names, size_t width, ZqTextStringList *dst) {
    return CopyArray(
        &dst->ZqTextStringList_len, &dst->ZqTextStringList_val, count, names,
        [width](ZqTextString *t, const N *name) {
            // A name is a character array, so the pointer to the array and the pointer to its
            // first character are the same address.
            const char *text = reinterpret_cast<const char *>(name);
            return TextOf(t, text, strnlen(text, width - 1));
        },
        Proc(xdr_ZqTextString), kNoMemory);
}

}  // namespace

extern "C" {

// Also the element step of V1ToV8NameList. It reports a null argument, where its counterpart below
// returns 0.
int V1ToV8NameType(const char *src, char *dst) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    Widen(src, dst);
    return 0;
}

// The result is 0 whatever happened to the name. Where a name that does not fit must be noticed,
// NarrowWhole is the one to use, as V8ToV1NameList does.
int V8ToV1NameType(const char *src, char *dst) {
    if (src != nullptr && dst != nullptr) Narrow(src, dst);
    return 0;
}

int V1ToV8NameList(const ZqNameList *src, ZqNameList8 *dst) {
    return Entry(src, dst, [](const ZqNameList &s, ZqNameList8 &d) {
        return CopyArray(
            &d.ZqNameList8_len, &d.ZqNameList8_val, s.ZqNameList_len, s.ZqNameList_val,
            [](ZqNameType8 *n, const ZqNameType *o) { return V1ToV8NameType(*o, *n); },
            Proc(xdr_ZqNameType8), kNoMemory);
    });
}

// A name that does not fit is refused rather than left out: leaving it out would shift the
// positions of the names behind it, which enumerations number by.
int V8ToV1NameList(const ZqNameList8 *src, ZqNameList *dst) {
    // The result of NarrowWhole becomes the result of the element, so one name that is too long
    // fails the whole list.
    return Entry(src, dst, [](const ZqNameList8 &s, ZqNameList &d) {
        return CopyArray(
            &d.ZqNameList_len, &d.ZqNameList_val, s.ZqNameList8_len, s.ZqNameList8_val,
            [](ZqNameType *o, const ZqNameType8 *n) { return NarrowWhole(*n, *o); },
            Proc(xdr_ZqNameType), kNoMemory);
    });
}

int V1NameListToV8TextStringList(const ZqNameList *src, ZqTextStringList *dst) {
    return Entry(src, dst, [](const ZqNameList &s, ZqTextStringList &d) {
        return NamesToTexts(s.ZqNameList_len, s.ZqNameList_val, sizeof(ZqNameType), &d);
    });
}

int ZQNameListToV8TextStringList(const ZQNameList *src, ZqTextStringList *dst) {
    return Entry(src, dst, [](const ZQNameList &s, ZqTextStringList &d) {
        return NamesToTexts(s.numItems, s.nameList, sizeof(ZQNameType), &d);
    });
}

// A text is read within its counted length; a text without storage is an empty name.
int V8TextStringListToV1NameList(const ZqTextStringList *src, ZqNameList *dst) {
    return Entry(src, dst, [](const ZqTextStringList &s, ZqNameList &d) {
        return CopyArray(
            &d.ZqNameList_len, &d.ZqNameList_val, s.ZqTextStringList_len, s.ZqTextStringList_val,
            [](ZqNameType *o, const ZqTextString *t) {
                // Clears the whole name first, so the bytes behind a short text are zero and the
                // early return for a text without storage leaves an empty name.
                memset(*o, 0, sizeof(ZqNameType));
                if (t->ZqTextString_val == nullptr) return 0;
                // The count may include the terminator or not: "Bob" counted as 4 with its
                // terminator or as 3 without one gives a length of 3 both times.
                size_t len = strnlen(t->ZqTextString_val, t->ZqTextString_len);
                if (len > kOldName) return ZQ_CONV_NAME_TOO_LONG;
                memcpy(*o, t->ZqTextString_val, len);
                return 0;
            },
            Proc(xdr_ZqNameType), kNoMemory);
    });
}

// The entry points, in pairs by direction, each naming the template to run on source s and
// destination d. The arithmetic pair differs in its flag, false going up and true going down,
// while the relational pair passes true both ways. The assignment lists wrap List in Finish
// because List does not finish its destination itself.
ZQ_CONVERTER(V1ToV8QualifierStruct, ZqQualifierStruct, ZqQualifierStruct8, Qualifier(s, d))
ZQ_CONVERTER(V8ToV1QualifierStruct, ZqQualifierStruct8, ZqQualifierStruct, Qualifier(s, d))
ZQ_CONVERTER(V1ToV8AndOrStruct, ZqAndOrStruct, ZqAndOrStruct8, AndOr(s, d))
ZQ_CONVERTER(V8ToV1AndOrStruct, ZqAndOrStruct8, ZqAndOrStruct, AndOr(s, d))
ZQ_CONVERTER(V1ToV8RelOpStruct, ZqRelOpStruct, ZqRelOpStruct8, Operation(s, d, true))
ZQ_CONVERTER(V8ToV1RelOpStruct, ZqRelOpStruct8, ZqRelOpStruct, Operation(s, d, true))
ZQ_CONVERTER(V1ToV8ArithOpStruct, ZqArithOpStruct, ZqArithOpStruct8, Operation(s, d, false))
ZQ_CONVERTER(V8ToV1ArithOpStruct, ZqArithOpStruct8, ZqArithOpStruct, Operation(s, d, true))
ZQ_CONVERTER(V1ToV8FieldValueOrArithStruct, ZqFieldValueOrArithStruct, ZqFieldValueOrArithStruct8,
             Operand(s, d))
ZQ_CONVERTER(V8ToV1FieldValueOrArithStruct, ZqFieldValueOrArithStruct8, ZqFieldValueOrArithStruct,
             Operand(s, d))
ZQ_CONVERTER(V1ToV8QueryValueStruct, ZqQueryValueStruct, ZqQueryValueStruct8, QueryValue(s, d))
ZQ_CONVERTER(V8ToV1QueryValueStruct, ZqQueryValueStruct8, ZqQueryValueStruct, QueryValue(s, d))
ZQ_CONVERTER(V4ToV8AssignStruct, ZqAssignStruct4, ZqAssignStruct8, Assign(s, d))
ZQ_CONVERTER(V8ToV4AssignStruct, ZqAssignStruct8, ZqAssignStruct4, Assign(s, d))
ZQ_CONVERTER(V4ToV8AssignFieldStruct, ZqAssignFieldStruct4, ZqAssignFieldStruct8, AssignField(s, d))
ZQ_CONVERTER(V8ToV4AssignFieldStruct, ZqAssignFieldStruct8, ZqAssignFieldStruct4, AssignField(s, d))
ZQ_CONVERTER(V4ToV8ArithOpAssignStruct, ZqArithOpAssignStruct4, ZqArithOpAssignStruct8,
             ArithAssign(s, d))
ZQ_CONVERTER(V8ToV4ArithOpAssignStruct, ZqArithOpAssignStruct8, ZqArithOpAssignStruct4,
             ArithAssign(s, d))
ZQ_CONVERTER(V4ToV8FunctionAssignStruct, ZqFunctionAssignStruct4, ZqFunctionAssignStruct8,
             FunctionAssign(s, d))
ZQ_CONVERTER(V8ToV4FunctionAssignStruct, ZqFunctionAssignStruct8, ZqFunctionAssignStruct4,
             FunctionAssign(s, d))
ZQ_CONVERTER(V4ToV8AssignList, ZqAssignList4, ZqAssignList8, Finish(d, List(s, d)))
ZQ_CONVERTER(V8ToV4AssignList, ZqAssignList8, ZqAssignList4, Finish(d, List(s, d)))

}  // extern "C"
