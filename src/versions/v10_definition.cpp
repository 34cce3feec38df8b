// Indexes, field mappings, field limits and character menus between their version-10 forms and
// the forms a version-9 server reads. Records are copied whole and then given their own copies
// of everything they point to, so source and destination are released independently (a
// server-side menu's keyword and parameter lists too: they are copied, never moved). The
// members version 10 added are zero going up and dropped going down.
#include <string.h>

#include <type_traits>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// Passes kNoMemory to DupString, the same code the array copies below are given, so strings and
// arrays share one value for running out of memory.
int Text(char **dst, const char *src) {
    return DupString(dst, src, kNoMemory);
}

// ---- Indexes.

template <class S, class D>
int Index(const S &s, D &d) {
    // Only the members both forms have are assigned, which lets one template serve both
    // directions. Whatever else d holds stays as it arrived, so a new element has to come in
    // zeroed.
    d.numFields = s.numFields;
    // The whole fixed array goes across, not just the first numFields entries. The size is that of
    // the destination's array, so the source's must be at least as large.
    memcpy(d.fieldIds, s.fieldIds, sizeof d.fieldIds);
    d.unique = s.unique;
    return 0;
}

// Indexes hold no storage: the array is copied element by element, nothing to release.
template <class SE, class DE>
int Indexes(u_int len, const SE *val, u_int *dstLen, DE **dstVal) {
    // CopyArray hands its callback the destination first, while Index takes the source first,
    // hence the swap in the lambda. The null pointer given to RoutineOf only carries the element
    // type, as there is no element yet to point to.
    return CopyArray(
        dstLen, dstVal, len, val, [](DE *n, const SE *e) { return Index(*e, *n); },
        RoutineOf(static_cast<const DE *>(nullptr)), kNoMemory);
}

// ---- Field mappings.

ZQ_UNION(ZqFieldMappingStruct8)
ZQ_UNION(ZqFieldMappingStruct10)

// Both directions alike: inheritance (5, version 10 only) is refused going down, and no type
// above it exists going up.
template <class S, class D>
int Mapping(const S &s, D &d) {
    // The tag is written before it is checked, so the refusing case below has to undo it.
    d.fieldType = s.fieldType;
    const auto &su = U(s);
    auto &du = U(d);
    switch (s.fieldType) {
        case 0:
        case 1:
            return 0;
        case 2:
            // The join arm is one plain assignment, while the view and vendor arms are text
            // bounded by the size of the destination's field.
            du.join = su.join;
            return 0;
        case 3:
            CopyText(su.view.fieldName, du.view.fieldName, sizeof du.view.fieldName);
            return 0;
        case 4:
            CopyText(su.vendor.fieldName, du.vendor.fieldName, sizeof du.vendor.fieldName);
            return 0;
        default:
            // Clears the tag set above, so a refused mapping doesn't leave a type with no arm
            // behind it. Going down with type 5, d.fieldType is 5 for a moment, then 0, and the
            // caller gets ZQ_CONV_BAD_TAG. Clearing is enough because no arm of a mapping
            // allocates here.
            memset(&d, 0, sizeof d);
            return ZQ_CONV_BAD_TAG;
    }
}

// ---- Field limits: only the table limits differ between the forms.

int SameAttach(const ZqAttachLimitsStruct6 &s, ZqAttachLimitsStruct6 &d) {
    // Both forms use the same attachment limits, so assignment does. The constant 0 gives it the
    // result that LimitBody's callback has to return.
    d = s;
    return 0;
}

int LimitOf(const ZqFieldLimitStruct8 &s, ZqFieldLimitStruct10 &d) {
    d.dataType = s.dataType;
    // LimitBody is an argument and so runs to its end before Finish is entered: Finish gets its
    // result code together with a d whose tag and arm have already been worked on.
    return Finish(
        d, LimitBody(s.dataType, s.ZqFieldLimitStruct8_u, d.ZqFieldLimitStruct10_u, SameAttach));
}

// The mirror of the overload above. The parameter types alone choose the direction, which is why
// the converters at the end can name LimitOf for both.
int LimitOf(const ZqFieldLimitStruct10 &s, ZqFieldLimitStruct8 &d) {
    d.dataType = s.dataType;
    return Finish(
        d, LimitBody(s.dataType, s.ZqFieldLimitStruct10_u, d.ZqFieldLimitStruct8_u, SameAttach));
}

// ---- Character menus.

int Menu(const ZqCharMenuStruct8 &s, ZqCharMenuStruct10 &d);
// Declared ahead because the calls form a circle: Item converts a child menu through Menu, which
// goes through MenuBody and Items back to Item.
int Menu(const ZqCharMenuStruct10 &s, ZqCharMenuStruct8 &d);

template <class S, class D>
int Query(const S &s, D &d) {
    // These names are fixed arrays inside the record, so copying their bytes gives d its own text.
    // The qualifier below needs a deep copy instead.
    memcpy(d.schema, s.schema, sizeof d.schema);
    memcpy(d.server, s.server, sizeof d.server);
    memcpy(d.labelField, s.labelField, sizeof d.labelField);
    d.valueField = s.valueField;
    d.sortOnLabel = s.sortOnLabel;
    // The qualifier is the one step here that can fail. It comes last, so the plain members are
    // already set when Finish receives its result.
    return Finish(d, CopyZqQualifierStruct8(&d.qualifier, &s.qualifier));
}

ZQ_UNION(ZqCharMenuUnion8)
ZQ_UNION(ZqCharMenuUnion10)

template <class S, class D>
int Item(const S &s, D &d) {
    CopyText(s.menuLabel, d.menuLabel, sizeof d.menuLabel);
    // The tag is set before the arm is filled, so d already says which union member is in use if
    // the copy below fails.
    d.menuUnion.menuType = s.menuUnion.menuType;
    int rc = 0;
    switch (s.menuUnion.menuType) {
        case 1:
            rc = Text(&U(d.menuUnion).menuValue, U(s.menuUnion).menuValue);
            break;
        case 2:
            // The child is a separate menu of the other form. The generic lambda lets the types
            // pick the Menu overload, and each level of nesting passes through here once, which
            // makes the conversion recursive.
            rc = Node(&U(d.menuUnion).childMenu, U(s.menuUnion).childMenu,
                      [](const auto &sm, auto &dm) { return Menu(sm, dm); });
            break;
        // Another type is no error here, unlike in Mapping: the tag goes across, no arm is written
        // and rc stays 0.
        default:
            break;
    }
    return Finish(d, rc);
}

int Items(const ZqCharMenuItemList8 &s, ZqCharMenuItemList10 &d) {
    // The routine passed is that of the destination's element, because the array being built, and
    // released on failure, is made of version-10 items.
    return CopyArray(
        &d.ZqCharMenuItemList10_len, &d.ZqCharMenuItemList10_val, s.ZqCharMenuItemList8_len,
        s.ZqCharMenuItemList8_val,
        [](ZqCharMenuItemStruct10 *n, const ZqCharMenuItemStruct8 *e) { return Item(*e, *n); },
        Proc(xdr_ZqCharMenuItemStruct10), kNoMemory);
}

int Items(const ZqCharMenuItemList10 &s, ZqCharMenuItemList8 &d) {
    return CopyArray(
        &d.ZqCharMenuItemList8_len, &d.ZqCharMenuItemList8_val, s.ZqCharMenuItemList10_len,
        s.ZqCharMenuItemList10_val,
        [](ZqCharMenuItemStruct8 *n, const ZqCharMenuItemStruct10 *e) { return Item(*e, *n); },
        Proc(xdr_ZqCharMenuItemStruct8), kNoMemory);
}

int FieldValues(const ZqFieldValueList &s, ZqFieldValueList &d) {
    return CopyArray(
        &d.ZqFieldValueList_len, &d.ZqFieldValueList_val, s.ZqFieldValueList_len,
        s.ZqFieldValueList_val,
        [](ZqFieldValueStruct *n, const ZqFieldValueStruct *e) {
            // The id is a plain number, but the value can point to storage, so it goes through its
            // own copy routine and may fail the list.
            n->fieldId = e->fieldId;
            return CopyZqValueStruct(&n->value, &e->value);
        },
        Proc(xdr_ZqFieldValueStruct), kNoMemory);
}

int ServerSide(const ZqCharMenuSSStruct &s, ZqCharMenuSSStruct &d) {
    memcpy(d.menuName, s.menuName, sizeof d.menuName);
    // Each list is copied only if the one before it succeeded. On failure the parts already copied
    // stay in d, and the code returns to MenuBody, which hands both to Finish.
    int rc = FieldValues(s.keywordList, d.keywordList);
    if (rc == 0) rc = FieldValues(s.parameterList, d.parameterList);
    if (rc == 0) rc = CopyZqQualifierList8(&d.externList, &s.externList);
    return rc;
}

ZQ_UNION(ZqCharMenuStruct8)
ZQ_UNION(ZqCharMenuStruct10)

template <class S, class D>
int MenuBody(const S &s, D &d) {
    // Menus nest as deep as the input says, and each level takes more stack. The test comes before
    // the first write, so d is untouched when the menu is refused as too deep.
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.menuType = s.menuType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.menuType) {
        case 1:
            rc = Items(su.menuList, du.menuList);
            break;
        case 2:
            rc = Query(su.menuQuery, du.menuQuery);
            break;
        case 3:
            rc = CopyZqCharMenuFileStruct(&du.menuFile, &su.menuFile);
            break;
        case 4:
            du.menuSQL = su.menuSQL;
            // The assignment above also copied the source's pointer. It is cleared before the text
            // is duplicated, because if that fails, releasing d would otherwise free a string that
            // belongs to the source.
            du.menuSQL.sqlCommand = nullptr;
            rc = Text(&du.menuSQL.sqlCommand, su.menuSQL.sqlCommand);
            break;
        case 5:
            rc = ServerSide(su.menuSS, du.menuSS);
            break;
        case 6:
            du.menuDD = su.menuDD;
            break;
        // As in Item, a type without a case passes with its tag alone and counts as success.
        default:
            break;
    }
    return Finish(d, rc);
}

// A plain overload over the template, so that the forward declaration Item relies on has a
// definition to match.
int Menu(const ZqCharMenuStruct8 &s, ZqCharMenuStruct10 &d) {
    return MenuBody(s, d);
}
int Menu(const ZqCharMenuStruct10 &s, ZqCharMenuStruct8 &d) {
    return MenuBody(s, d);
}

}  // namespace

extern "C" {

int V1ToV10ZqIndexList(const ZqIndexList *src, ZqIndexList10 *dst) {
    // Entry turns the two record pointers into the references the lambda works on. Indexes takes
    // the source's length and array first and then the addresses of the destination's.
    return Entry(src, dst, [](const ZqIndexList &s, ZqIndexList10 &d) {
        return Indexes(s.ZqIndexList_len, s.ZqIndexList_val, &d.ZqIndexList10_len,
                       &d.ZqIndexList10_val);
    });
}

int V10ToV1ZqIndexList(const ZqIndexList10 *src, ZqIndexList *dst) {
    return Entry(src, dst, [](const ZqIndexList10 &s, ZqIndexList &d) {
        return Indexes(s.ZqIndexList10_len, s.ZqIndexList10_val, &d.ZqIndexList_len,
                       &d.ZqIndexList_val);
    });
}

// A failed list of lists releases what it converted, like every other list of this layer.
int V1ToV10ZqIndexListList(const ZqIndexListList *src, ZqIndexListList10 *dst) {
    return Entry(src, dst, [](const ZqIndexListList &s, ZqIndexListList10 &d) {
        // Each element is itself a list, so the single-list converter is the element step, with
        // its arguments swapped to source first. The release routine is likewise that of a whole
        // inner list, which covers its array too.
        return CopyArray(
            &d.ZqIndexListList10_len, &d.ZqIndexListList10_val, s.ZqIndexListList_len,
            s.ZqIndexListList_val,
            [](ZqIndexList10 *n, const ZqIndexList *e) { return V1ToV10ZqIndexList(e, n); },
            Proc(xdr_ZqIndexList10), kNoMemory);
    });
}

int V10ToV1ZqIndexListList(const ZqIndexListList10 *src, ZqIndexListList *dst) {
    return Entry(src, dst, [](const ZqIndexListList10 &s, ZqIndexListList &d) {
        return CopyArray(
            &d.ZqIndexListList_len, &d.ZqIndexListList_val, s.ZqIndexListList10_len,
            s.ZqIndexListList10_val,
            [](ZqIndexList *n, const ZqIndexList10 *e) { return V10ToV1ZqIndexList(e, n); },
            Proc(xdr_ZqIndexList), kNoMemory);
    });
}

// The last argument is an expression over s and d. The same text appears for both directions,
// since the record types named before it select the template instance or overload.
ZQ_CONVERTER(V8ToV10ZqFieldMappingStruct, ZqFieldMappingStruct8, ZqFieldMappingStruct10,
             Mapping(s, d))
ZQ_CONVERTER(V10ToV8ZqFieldMappingStruct, ZqFieldMappingStruct10, ZqFieldMappingStruct8,
             Mapping(s, d))
ZQ_CONVERTER(V8ToV10ZqFieldLimitStruct, ZqFieldLimitStruct8, ZqFieldLimitStruct10, LimitOf(s, d))
ZQ_CONVERTER(V10ToV8ZqFieldLimitStruct, ZqFieldLimitStruct10, ZqFieldLimitStruct8, LimitOf(s, d))
ZQ_CONVERTER(V8ToV10ZqCharMenuQueryStruct, ZqCharMenuQueryStruct8, ZqCharMenuQueryStruct10,
             Query(s, d))
ZQ_CONVERTER(V10ToV8ZqCharMenuQueryStruct, ZqCharMenuQueryStruct10, ZqCharMenuQueryStruct8,
             Query(s, d))
ZQ_CONVERTER(V8ToV10ZqCharMenuItemStruct, ZqCharMenuItemStruct8, ZqCharMenuItemStruct10, Item(s, d))
ZQ_CONVERTER(V10ToV8ZqCharMenuItemStruct, ZqCharMenuItemStruct10, ZqCharMenuItemStruct8, Item(s, d))
ZQ_CONVERTER(V8ToV10ZqCharMenuItemList, ZqCharMenuItemList8, ZqCharMenuItemList10, Items(s, d))
ZQ_CONVERTER(V10ToV8ZqCharMenuItemList, ZqCharMenuItemList10, ZqCharMenuItemList8, Items(s, d))
ZQ_CONVERTER(V8ToV10ZqCharMenuStruct, ZqCharMenuStruct8, ZqCharMenuStruct10, Menu(s, d))
ZQ_CONVERTER(V10ToV8ZqCharMenuStruct, ZqCharMenuStruct10, ZqCharMenuStruct8, Menu(s, d))
ZQ_CONVERTED_LIST(V8ToV10ZqFieldMappingList, ZqFieldMappingList8, ZqFieldMappingList10, Mapping,
                  xdr_ZqFieldMappingStruct10)
ZQ_CONVERTED_LIST(V10ToV8ZqFieldMappingList, ZqFieldMappingList10, ZqFieldMappingList8, Mapping,
                  xdr_ZqFieldMappingStruct8)
ZQ_CONVERTED_LIST(V8ToV10ZqFieldLimitList, ZqFieldLimitList8, ZqFieldLimitList10, LimitOf,
                  xdr_ZqFieldLimitStruct10)
ZQ_CONVERTED_LIST(V10ToV8ZqFieldLimitList, ZqFieldLimitList10, ZqFieldLimitList8, LimitOf,
                  xdr_ZqFieldLimitStruct8)

// The older names of the same steps. A menu is converted, not copied into the other form with
// its pointers shared: a version-8 child menu read as a version-10 one would be read past its
// end.
int V8ToV10CharMenuStruct(const ZqCharMenuStruct8 *src, ZqCharMenuStruct10 *dst) {
    // Only forwards, so both names give the same result and the same ownership.
    return V8ToV10ZqCharMenuStruct(src, dst);
}

int V10ToV8CharMenuStruct(const ZqCharMenuStruct10 *src, ZqCharMenuStruct8 *dst) {
    return V10ToV8ZqCharMenuStruct(src, dst);
}

}  // extern "C"
