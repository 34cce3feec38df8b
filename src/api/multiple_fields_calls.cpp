// The multiple-field calls: several fields of one form created or changed in one request. The
// caller gives the parts of the fields as parallel lists (of pointers, so that one field can leave
// a part out while another gives it); the argument record is built in arrays of the call's own,
// which the clean routines release after the request whatever its outcome. Relies on the frame and
// the validators; the pointed records are copied by value in the wire's layout.
#include <stdlib.h>
#include <string.h>

#include <zq/admin.h>

#include "api/admin_records.h"
#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"
#include "text/mbutil.h"

extern "C" {
// Declared ahead of their definitions because the destructors of the two steps types below call
// them; the C linkage here has to match that of the definitions at the end.
void CleanCreateMultipleFieldsParmIn(ZqCreateMultipleFields16In *parmIn);
void CleanSetMultipleFieldsParmIn(ZqSetMultipleFields16In *parmIn);
}

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kCreateMultipleFields = {"ZQCreateMultipleFields", StubOf(zqcreatemultiplefields_21),
                                       ZQ_QUEUE_ADMIN, Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kSetMultipleFields = {"ZQSetMultipleFields", StubOf(zqsetmultiplefields_21),
                                    ZQ_QUEUE_ADMIN, Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};

// A multiple-field call without field ids has no place for them.
constexpr int kNoFieldIds = ZQ_ERROR_NO_NEW_ID_PLACE;

// The bits of a field's set mask: one per part given.
enum : unsigned {
    // Each value is a separate power of two, so the bits of one field add up: a field given a name
    // and a default value carries 1 | 8 = 9. Only the set call sends a mask.
    kSetName = 1,
    kSetOption = 2,
    kSetCreateMode = 4,
    kSetDefault = 8,
    kSetPermissions = 16,
    kSetLimit = 32,
    kSetDisplay = 64,
    kSetHelpText = 128,
    kSetOwner = 256,
    kSetChangeDiary = 512,
    kSetMapping = 1024,
    kSetFieldOption = 2048,
    kSetProperties = 4096,
};

// The pointed records go over by value: the two layouts are one.
static_assert(sizeof(ZqValueStruct) == sizeof(ZQValueStruct));
// These compare sizes alone. Two records of equal size with members in a different order would
// still pass, so the order has to be kept the same by hand.
static_assert(sizeof(ZqPermissionList) == sizeof(ZQPermissionList));
static_assert(sizeof(ZqDisplayInstanceList) == sizeof(ZQDisplayInstanceList));
static_assert(sizeof(ZqFieldMappingStruct10) == sizeof(ZQFieldMappingStruct));
static_assert(sizeof(ZqPropList) == sizeof(ZQPropList));
static_assert(sizeof(ZqStatusListList6) == sizeof(ZQStatusListList));

// The size of one name entry with its terminator, so a name itself gets at most one byte less.
constexpr size_t kFieldBytes = ZQ_MAX_NAME_SIZE + 1;

// The items come zeroed, which is how a part that was not given looks on the wire. A count of 0
// still allocates one item, because calloc(0) may return NULL and the callers take NULL to mean
// that memory ran out.
template <typename T>
T *Array(unsigned n) {
    return static_cast<T *>(calloc(n ? n : 1, sizeof(T)));
}

// The count of a caller's list (0 when absent).
template <typename L>
unsigned CountOf(const L *list) {
    return list ? list->numItems : 0;
}

// A list given with items must have one per field.
template <typename L>
bool Mismatched(const L *list, unsigned n) {
    // An empty list counts as absent here. With three fields, lists of 0 and 3 items pass and a
    // list of 2 does not.
    return list && list->numItems > 0 && list->numItems != n;
}

// Per field, the wire's form of each pointed record (made by lend) in an array (zero where the
// pointer is NULL or the list is absent); mask collects the fields that have one.
template <typename W, typename C, typename Lend>
W *Pointed(C *const *pointers, unsigned count, unsigned n, unsigned *mask, unsigned bit,
           Lend lend) {
    // The array has n items even when the caller gave no list, so every list on the wire stays
    // parallel to the field ids. NULL is returned only when the allocation fails.
    W *items = Array<W>(n);
    if (items == nullptr) return nullptr;
    for (unsigned i = 0; i < count && i < n; ++i) {
        // A NULL pointer array is skipped even if its count is not 0; those fields are then
        // treated as not given.
        if (pointers == nullptr || pointers[i] == nullptr) continue;
        lend(pointers[i], &items[i]);
        // The bit is added with OR because one mask array gathers the bits of several lists in
        // turn.
        if (mask) mask[i] |= bit;
    }
    return items;
}

// The same with the pointed record copied as it is (the two forms share one layout).
template <typename W, typename C>
W *CopyPointed(C *const *pointers, unsigned count, unsigned n, unsigned *mask = nullptr,
               unsigned bit = 0) {
    // W is named by the caller and decides how many bytes are read from the caller's record, so it
    // may only be used for pairs whose sizes are asserted equal above. The copy is shallow: a
    // pointer inside the record still leads to the caller's memory.
    return Pointed<W>(pointers, count, n, mask, bit, [](const C *from, W *to) {
        memcpy(static_cast<void *>(to), from, sizeof(W));
    });
}

// Per field, a limit in the wire's layout: a selection list's query lends the caller's qualifier
// by pointer where the caller's record holds it in place.
ZqFieldLimitStruct15 *Limits(ZQFieldLimitStruct *const *limits, unsigned count, unsigned n,
                             unsigned *mask, unsigned bit) {
    auto *items = Array<ZqFieldLimitStruct15>(n);
    if (items == nullptr) return nullptr;
    for (unsigned i = 0; i < count && i < n; ++i) {
        if (limits == nullptr || limits[i] == nullptr) continue;
        ZqFieldLimitStruct14 wire = zqapi::LimitToWire(limits[i]);
        // The converted limit is the 14 form and its slot the 15 form. Only the bytes of the
        // smaller name are written, so the slot must be at least that large, and whatever lies
        // beyond them keeps the zeros from the allocation.
        memcpy(static_cast<void *>(&items[i]), &wire, sizeof wire);
        if (mask) mask[i] |= bit;
    }
    return items;
}

// Per field, a name in a 255-byte entry, whole characters up to 254 bytes.
ZqNameType15 *Names(char *const *names, unsigned count, unsigned n, unsigned *mask, unsigned bit) {
    auto *items = Array<ZqNameType15>(n);
    if (items == nullptr) return nullptr;
    for (unsigned i = 0; i < count && i < n; ++i) {
        if (names == nullptr || names[i] == nullptr) continue;
        mbstrncpy(items[i], names[i], kFieldBytes - 1);
        // Ends the entry whatever the copy left in its last byte, so a name that fills all the
        // room is still terminated.
        items[i][kFieldBytes - 1] = '\0';
        if (mask) mask[i] |= bit;
    }
    return items;
}

// Per field, a counted text of the caller's string with its terminator; empty for none.
ZqTextString *Texts(char *const *texts, unsigned count, unsigned n, unsigned *mask = nullptr,
                    unsigned bit = 0) {
    auto *items = Array<ZqTextString>(n);
    if (items == nullptr) return nullptr;
    for (unsigned i = 0; i < count && i < n; ++i) {
        if (texts == nullptr || texts[i] == nullptr) continue;
        // The length includes the terminator, which keeps an empty text apart from a missing one:
        // "abc" gives 4, "" gives 1 and a NULL pointer leaves 0.
        items[i].ZqTextString_len = static_cast<u_int>(strlen(texts[i]) + 1);
        // Lent, not copied: the caller's string must stay valid until the request is over, and
        // cleaning up frees the array of items but not the strings.
        items[i].ZqTextString_val = texts[i];
        if (mask) mask[i] |= bit;
    }
    return items;
}

// Per field, an integer from its pointer (0 for none).
u_int *Integers(unsigned *const *values, unsigned count, unsigned n, unsigned *mask, unsigned bit) {
    // Unlike the other builders, this one writes to the mask without testing it, so it must be
    // given one.
    auto *items = Array<u_int>(n);
    if (items == nullptr) return nullptr;
    for (unsigned i = 0; i < count && i < n; ++i) {
        if (values == nullptr || values[i] == nullptr) continue;
        // A given 0 and a missing value both end up as 0 in the array; the mask bit is what tells
        // them apart.
        items[i] = *values[i];
        mask[i] |= bit;
    }
    return items;
}

// Adds the message with no extra text and hands back the result, so that a check can refuse in a
// single return statement.
int Refuse(ZQStatusList *status, int message) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, message, "");
}

// Every item of a list that fails the test gives the message with the field's id.
int EachOutOfRange(const unsigned *items, unsigned n, const ZQInternalIdList *ids, int message,
                   bool (*ok)(unsigned), ZQStatusList *status) {
    // The loop goes on after a failure so that the caller sees every bad field in one status list;
    // rc keeps the result of the last message. Both items and ids must hold at least n entries,
    // which the count checks before the call ensure.
    int rc = 0;
    for (unsigned i = 0; i < n; ++i)
        if (!ok(items[i]))
            rc = ZQAddErrorMessageId(status, ZQ_RETURN_ERROR, message, ids->internalIdList[i]);
    return rc;
}
// Both bounds are inclusive, so 43 passes and 44 does not.
bool DataTypeOk(unsigned t) {
    return t >= ZQ_DATA_TYPE_INTEGER && t <= 43;
}
bool OptionOk(unsigned o) {
    return o >= 1 && o <= 4;
}
bool CreateModeOk(unsigned m) {
    return m == 1 || m == 2;
}

// The pointer-list checks both calls make.
int CheckPointerLists(ZQValuePtrList *defaults, ZQPermissionListPtrList *permissions,
                      ZQFieldLimitPtrList *limits, ZQDisplayInstanceListPtrList *displays,
                      ZQAccessNamePtrList *owners, ZQUnsignedIntList *dataTypes,
                      ZQInternalIdList *ids, ZQStatusList *status) {
    // The set call passes NULL for dataTypes because it is not told the types of the fields. Each
    // validator runs only while the result so far is below an error, so a warning does not stop
    // the chain, and the result returned is that of the last validator that ran.
    int rc = ValidateZQDefaultValuePtrList(defaults, dataTypes, ids, status);
    if (rc < ZQ_RETURN_ERROR)
        rc = ValidateZQPermissionListPtrList(permissions, dataTypes, ids, status);
    if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFieldLimitPtrList(limits, dataTypes, ids, status);
    if (rc < ZQ_RETURN_ERROR) rc = ValidateZQDisplayInstanceListPtrList(displays, ids, status);
    if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNamePtrList(owners, ids, status);
    return rc;
}

// The parts both calls take, in the caller's lists.
struct FieldParts {
    // Borrowed pointers, neither copied nor freed here. Both entry points fill them by position,
    // so a member added or moved here must be added or moved there too; the help texts and change
    // diaries share a type, and the compiler would not notice those two being swapped.
    char *schema;
    ZQInternalIdList *fieldIdList;
    ZQNamePtrList *fieldNameList;
    ZQValuePtrList *defaultValList;
    ZQPermissionListPtrList *permissionListList;
    ZQFieldLimitPtrList *limitList;
    ZQDisplayInstanceListPtrList *dInstanceListList;
    ZQTextStringList *helpTextList;
    ZQAccessNamePtrList *ownerList;
    ZQTextStringList *changeDiaryList;
    ZQPropListList *objPropList;

    // The field id list sets the number of fields; the other lists are measured against it.
    unsigned Count() const { return CountOf(fieldIdList); }
    bool AnyMismatched() const {
        unsigned n = Count();
        return Mismatched(fieldNameList, n) || Mismatched(defaultValList, n) ||
               Mismatched(permissionListList, n) || Mismatched(limitList, n) ||
               Mismatched(dInstanceListList, n) || Mismatched(helpTextList, n) ||
               Mismatched(ownerList, n) || Mismatched(changeDiaryList, n) ||
               Mismatched(objPropList, n);
    }
    // The per-field arrays both records hold, built with their mask bits (mask may be NULL);
    // the values in them (defaults, display and object properties) go out through values.
    template <typename In>
    bool Build(In *arg, unsigned *mask, zqapi::WireValues &values) const {
        // Every member is assigned even after an earlier one has failed, and the outcome is tested
        // once at the end. A failed build therefore leaves each array either NULL or owned by the
        // record, where the clean routine finds it.
        unsigned n = Count();
        // Gives the number of items in a list of whatever type, 0 when the list is absent.
        auto pointers = [](auto *list) { return list ? list->numItems : 0u; };
        bool lent = true;
        arg->fieldNameList = {n, Names(fieldNameList ? fieldNameList->namePtrList : nullptr,
                                       pointers(fieldNameList), n, mask, kSetName)};
        arg->defaultValList = {
            n, Pointed<ZqValueStruct>(defaultValList ? defaultValList->valuePtrList : nullptr,
                                      pointers(defaultValList), n, mask, kSetDefault,
                                      [&](const ZQValueStruct *v, ZqValueStruct *to) {
                                          // The conversion stands before && so that it still runs
                                          // for the later fields once one has failed; lent then
                                          // stays false.
                                          lent = values.Value(v, to) && lent;
                                      })};
        arg->permissionListList = {
            n, CopyPointed<ZqPermissionList>(
                   permissionListList ? permissionListList->permissionListPtrList : nullptr,
                   pointers(permissionListList), n, mask, kSetPermissions)};
        arg->limitList = {n, Limits(limitList ? limitList->fieldLimitPtrList : nullptr,
                                    pointers(limitList), n, mask, kSetLimit)};
        arg->dInstanceListList = {
            n, Pointed<ZqDisplayInstanceList>(
                   dInstanceListList ? dInstanceListList->dInstanceListPtrList : nullptr,
                   pointers(dInstanceListList), n, mask, kSetDisplay,
                   [&](const ZQDisplayInstanceList *d, ZqDisplayInstanceList *to) {
                       lent = values.Displays(d, to) && lent;
                   })};
        arg->helpTextList = {n, Texts(helpTextList ? helpTextList->stringList : nullptr,
                                      pointers(helpTextList), n, mask, kSetHelpText)};
        // Owners are names too and go into the same fixed-size entries as the field names.
        arg->ownerList = {n, Names(ownerList ? ownerList->namePtrList : nullptr,
                                   pointers(ownerList), n, mask, kSetOwner)};
        arg->changeDiaryList = {n, Texts(changeDiaryList ? changeDiaryList->stringList : nullptr,
                                         pointers(changeDiaryList), n, mask, kSetChangeDiary)};
        // The property lists go by value, all of them.
        unsigned props = pointers(objPropList);
        // The count is the caller's own, not n: 0 when no property lists are given, otherwise n,
        // since Check refuses anything else. With 0 the array still has one spare item, so the
        // NULL test at the end means a failed allocation here as well.
        arg->objPropListList = {props, Array<ZqPropList>(props)};
        for (unsigned i = 0; arg->objPropListList.ZqPropListList_val && i < props; ++i)
            lent = values.Props(&objPropList->propsList[i],
                                &arg->objPropListList.ZqPropListList_val[i]) &&
                   lent;
        // Property lists are held by value, with no NULL pointer to leave one out, so once they
        // are given every field gets the bit.
        for (unsigned i = 0; mask && props > 0 && i < n; ++i) mask[i] |= kSetProperties;
        return lent && arg->fieldNameList.ZqNameList15_val && arg->defaultValList.ZqValueList_val &&
               arg->permissionListList.ZqPermissionListList_val &&
               arg->limitList.ZqFieldLimitList15_val &&
               arg->dInstanceListList.ZqDisplayInstanceListList_val &&
               arg->helpTextList.ZqTextStringList_val && arg->ownerList.ZqAccessNameList15_val &&
               arg->changeDiaryList.ZqTextStringList_val && arg->objPropListList.ZqPropListList_val;
    }
};

// The steps of the create call. Check has to come before Prepare, which relies on the counts it
// has compared, and Prepare before Fill, which copies the built record into the argument. The
// object must outlive the request, because its destructor frees the arrays the argument points to.
struct CreateMultipleFieldsSteps
    : CallSteps<ZqCreateMultipleFields16In, ZqCreateMultipleFields13Out> {
    FieldParts p;
    // A member rather than a local of Prepare, so that whatever it keeps for the converted values
    // lasts as long as the arrays that refer to them.
    zqapi::WireValues values;
    ZQBooleanList *reservedIdOKList;
    ZQFieldMappingList *fieldMapList;
    ZQUnsignedIntList *dataTypeList, *optionList, *createModeList, *fieldOptionList;
    // Starts zeroed so that the destructor frees nothing but NULL pointers when the call ends
    // before Prepare.
    ZqCreateMultipleFields16In built = {};
    ~CreateMultipleFieldsSteps() { CleanCreateMultipleFieldsParmIn(&built); }

    int Check(ZQControlStruct *control, ZQStatusList *status) {
        unsigned n = p.Count();
        // Covers both a missing and an empty id list, so everything after this may read the ids
        // without testing the pointer.
        if (n == 0) return Refuse(status, kNoFieldIds);
        // These lists must match whenever they are given, even empty.
        auto differs = [n](const auto *list) { return list && list->numItems != n; };
        // With three fields, an empty option list is refused here, while an empty name list gets
        // past the count test. A NULL list passes both tests; the required ones are refused one by
        // one further down.
        if (differs(reservedIdOKList) || differs(dataTypeList) || differs(optionList) ||
            differs(createModeList) || differs(fieldOptionList) || p.AnyMismatched() ||
            Mismatched(fieldMapList, n))
            return Refuse(status, ZQ_ERROR_LIST_COUNT_MISMATCH);
        int rc = ValidateZQControlAndName(control, p.schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (reservedIdOKList == nullptr) return Refuse(status, ZQ_ERROR_NO_RESERVED_ID_LIST);
        rc = ValidateZQNamePtrList(p.fieldNameList, p.fieldIdList, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFieldMappingList(fieldMapList, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        // The pointer must be tested before its items are read. Once it is known to be there, its
        // count is n, because the comparison above refused any other.
        if (dataTypeList == nullptr) return Refuse(status, ZQ_ERROR_BAD_DATA_TYPE);
        rc = EachOutOfRange(dataTypeList->intList, n, p.fieldIdList, ZQ_ERROR_BAD_DATA_TYPE,
                            DataTypeOk, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (optionList == nullptr) return Refuse(status, ZQ_ERROR_VALUE_OUT_OF_RANGE);
        rc = EachOutOfRange(optionList->intList, n, p.fieldIdList, ZQ_ERROR_VALUE_OUT_OF_RANGE,
                            OptionOk, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (createModeList == nullptr) return Refuse(status, ZQ_ERROR_BAD_CREATE_MODE);
        rc = EachOutOfRange(createModeList->intList, n, p.fieldIdList, ZQ_ERROR_BAD_CREATE_MODE,
                            CreateModeOk, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        // This list must be present like the others, but its values are passed on without a range
        // test here.
        if (fieldOptionList == nullptr) return Refuse(status, ZQ_ERROR_VALUE_OUT_OF_RANGE);
        return CheckPointerLists(p.defaultValList, p.permissionListList, p.limitList,
                                 p.dInstanceListList, p.ownerList, dataTypeList, p.fieldIdList,
                                 status);
    }
    void Record() {
        LogCreateMultipleFields(
            p.schema, p.fieldIdList, reservedIdOKList, p.fieldNameList, fieldMapList, dataTypeList,
            optionList, createModeList, fieldOptionList, p.defaultValList, p.permissionListList,
            p.limitList, p.dInstanceListList, p.helpTextList, p.ownerList, p.changeDiaryList);
    }
    // The create record has no mask, so a part not given is simply a zero item in its array. A
    // failed allocation and a failed conversion both come back as false and are reported through
    // values.
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return p.Build(&built, nullptr, values) ? 0 : values.Report(status);
    }
    void Fill(ZqCreateMultipleFields16In *arg) {
        // The assignment below overwrites the whole record, including the control that is already
        // in place, so that is saved first and put back after.
        ZqControlStruct12 control = arg->control;
        *arg = built;
        arg->control = control;
        arg->schema = p.schema;
        // The caller's own arrays, uncopied.
        arg->fieldIdList = zqpairs::Lend(p.fieldIdList);
        // These lists are set after the assignment, which would otherwise zero them. They never
        // enter the built record, so cleaning it cannot free the caller's arrays.
        arg->reservedIdOKList = zqpairs::Lend(reservedIdOKList);
        // Mappings come by value in this call and can be lent as one array; the set call gets
        // pointers to them and has to copy each one.
        arg->fieldMapList = zqapi::LendSameLayout<ZqFieldMappingList10>(fieldMapList);
        arg->dataTypeList = zqapi::LendSameLayout<ZqUnsignedIntList>(dataTypeList);
        arg->optionList = zqapi::LendSameLayout<ZqUnsignedIntList>(optionList);
        arg->createModeList = zqapi::LendSameLayout<ZqUnsignedIntList>(createModeList);
        arg->fieldOptionList = zqapi::LendSameLayout<ZqUnsignedIntList>(fieldOptionList);
    }
    // The server's ids replace the list's contents (the caller's earlier array stays theirs).
    int Move(ZqCreateMultipleFields13Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(p.fieldIdList, &out->fieldIdList);
        return 0;
    }
};

// The steps of the set call, where each field may leave out parts that others give. The arrays
// therefore travel with a mask that tells a part left out from one set to zero. The order of steps
// and the ownership of the built record are as in the create call.
struct SetMultipleFieldsSteps : CallSteps<ZqSetMultipleFields16In, ZqSetMultipleFields13Out> {
    FieldParts p;
    zqapi::WireValues values;
    ZQFieldMappingPtrList *fieldMapList;
    ZQUnsignedIntPtrList *optionList, *createModeList, *fieldOptionList;
    ZQUnsignedIntList *setFieldOptionList;
    ZQStatusListList *setFieldStatusList;
    // Raised by Check and read by the entry point after the run, which then returns the warning in
    // place of the run's own result.
    bool nothingToSet = false;
    ZqSetMultipleFields16In built = {};
    ~SetMultipleFieldsSteps() { CleanSetMultipleFieldsParmIn(&built); }

    void ClearOutputs() {
        // Drops the count of an earlier call, so that a call that fails before any reply does not
        // seem to have returned statuses. The array itself is not freed.
        if (setFieldStatusList) setFieldStatusList->numItems = 0;
    }
    // Each given option or create mode in its range, with the field's id.
    template <typename Ok>
    int EachGiven(ZQUnsignedIntPtrList *list, int message, Ok ok, ZQStatusList *status) {
        // A missing list or a NULL entry means no change and passes. Indexing the ids with i is in
        // bounds because Check has already refused a non-empty list whose count differs from
        // theirs.
        int rc = 0;
        for (unsigned i = 0; list && list->intPtrList && i < list->numItems; ++i)
            if (list->intPtrList[i] && !ok(*list->intPtrList[i]))
                rc = ZQAddErrorMessageId(status, ZQ_RETURN_ERROR, message,
                                         p.fieldIdList->internalIdList[i]);
        return rc;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        unsigned n = p.Count();
        if (n == 0) return Refuse(status, kNoFieldIds);
        if (p.AnyMismatched() || Mismatched(fieldMapList, n) || Mismatched(optionList, n) ||
            Mismatched(createModeList, n) || Mismatched(fieldOptionList, n) ||
            Mismatched(setFieldOptionList, n))
            return Refuse(status, ZQ_ERROR_LIST_COUNT_MISMATCH);
        int rc = ValidateZQControlAndName(control, p.schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        // The test looks at the pointers and not at the counts, so an empty list still counts as
        // something given. The set-field options are left out of it: on their own they do not make
        // a change. It comes after the control and form name are validated, so that errors in
        // those are not hidden by the warning.
        if (!p.fieldNameList && !fieldMapList && !optionList && !createModeList &&
            !fieldOptionList && !p.defaultValList && !p.permissionListList && !p.limitList &&
            !p.dInstanceListList && !p.helpTextList && !p.ownerList && !p.changeDiaryList &&
            !p.objPropList) {
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_NOTHING_TO_CHANGE, "");
            nothingToSet = true;
            return zqapi::kNothingToDo;
        }
        rc = ValidateZQNamePtrList(p.fieldNameList, p.fieldIdList, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFieldMappingPtrList(fieldMapList, TRUE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = EachGiven(optionList, ZQ_ERROR_VALUE_OUT_OF_RANGE, OptionOk, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = EachGiven(createModeList, ZQ_ERROR_BAD_CREATE_MODE, CreateModeOk, status);
        if (rc < ZQ_RETURN_ERROR)
            rc =
                CheckPointerLists(p.defaultValList, p.permissionListList, p.limitList,
                                  p.dInstanceListList, p.ownerList, nullptr, p.fieldIdList, status);
        // The statuses of the reply need a place to go. This is tested last, so errors in the
        // lists are reported first, and a call with nothing to set does not need the list at all.
        if (rc < ZQ_RETURN_ERROR && setFieldStatusList == nullptr)
            rc = Refuse(status, ZQ_ERROR_NO_FIELD_STATUS_LIST);
        return rc;
    }
    void Record() {
        LogSetMultipleFields(p.schema, p.fieldIdList, p.fieldNameList, fieldMapList, optionList,
                             createModeList, fieldOptionList, p.defaultValList,
                             p.permissionListList, p.limitList, p.dInstanceListList, p.helpTextList,
                             p.ownerList, p.changeDiaryList, setFieldOptionList);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        unsigned n = p.Count();
        // The mask comes first because all the builders below add their bits to it.
        u_int *mask = Array<u_int>(n);
        // Stored before it is tested, so that the destructor frees it however this step ends.
        built.maskList = {n, mask};
        // Going on without it is not possible: Build would take NULL to mean that no mask is
        // wanted, and the integer arrays would write through it.
        if (mask == nullptr) return Refuse(status, ZQ_ERROR_NO_MEMORY);
        bool ok = p.Build(&built, mask, values);
        built.fieldMapList = {n, CopyPointed<ZqFieldMappingStruct10>(
                                     fieldMapList ? fieldMapList->mappingPtrList : nullptr,
                                     CountOf(fieldMapList), n, mask, kSetMapping)};
        // For two fields with option pointers to 2 and NULL, the array becomes 2, 0; the first
        // field's mask gains the option bit and the second's stays as it was.
        built.optionList = {n, Integers(optionList ? optionList->intPtrList : nullptr,
                                        CountOf(optionList), n, mask, kSetOption)};
        built.createModeList = {n, Integers(createModeList ? createModeList->intPtrList : nullptr,
                                            CountOf(createModeList), n, mask, kSetCreateMode)};
        built.fieldOptionList = {n,
                                 Integers(fieldOptionList ? fieldOptionList->intPtrList : nullptr,
                                          CountOf(fieldOptionList), n, mask, kSetFieldOption)};
        // All the arrays have been attempted by now, so one test covers them, and those that were
        // allocated are freed with the built record.
        ok = ok && built.fieldMapList.ZqFieldMappingList10_val &&
             built.optionList.ZqUnsignedIntList_val && built.createModeList.ZqUnsignedIntList_val &&
             built.fieldOptionList.ZqUnsignedIntList_val;
        return ok ? 0 : values.Report(status);
    }
    void Fill(ZqSetMultipleFields16In *arg) {
        // The control is carried across the assignment as in the create call. Afterwards arg and
        // built point to the same arrays; built remains the owner, so arg must not be cleaned as
        // well.
        ZqControlStruct12 control = arg->control;
        *arg = built;
        arg->control = control;
        arg->schema = p.schema;
        arg->fieldIdList = zqpairs::Lend(p.fieldIdList);
        // Without items the member keeps the zeros of the built record. It is lent to arg alone,
        // which is why cleaning the built record leaves the caller's array untouched.
        if (CountOf(setFieldOptionList) > 0)
            arg->setFieldOptionList = zqapi::LendSameLayout<ZqUnsignedIntList>(setFieldOptionList);
    }
    int Move(ZqSetMultipleFields13Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(setFieldStatusList, &out->setFieldStatusList);
        return 0;
    }
};

// The per-field arrays both calls build (the records' common members); the record is left empty.
template <typename In>
void FreeBuiltArrays(In *parmIn) {
    if (parmIn == nullptr) return;
    // Freeing NULL does nothing, so a record that was only partly built can be passed here.
    free(parmIn->fieldNameList.ZqNameList15_val);
    // Only the array goes; what its items point to is not freed here.
    free(parmIn->defaultValList.ZqValueList_val);
    free(parmIn->permissionListList.ZqPermissionListList_val);
    free(parmIn->limitList.ZqFieldLimitList15_val);
    free(parmIn->dInstanceListList.ZqDisplayInstanceListList_val);
    free(parmIn->helpTextList.ZqTextStringList_val);
    free(parmIn->ownerList.ZqAccessNameList15_val);
    free(parmIn->changeDiaryList.ZqTextStringList_val);
    free(parmIn->objPropListList.ZqPropListList_val);
    // Clears the freed pointers, so that cleaning the same record again does no harm.
    memset(parmIn, 0, sizeof *parmIn);
}

}  // namespace

extern "C" {

// The arrays the create call built (their contents are the caller's or lent).
void CleanCreateMultipleFieldsParmIn(ZqCreateMultipleFields16In *parmIn) {
    FreeBuiltArrays(parmIn);
}

// The arrays the set call built; the set-field option list stays the caller's.
void CleanSetMultipleFieldsParmIn(ZqSetMultipleFields16In *parmIn) {
    // Needed although the shared routine tests for NULL too, because members are read here before
    // it is called.
    if (parmIn == nullptr) return;
    // The arrays found only in the set record must go first: the shared routine zeroes the whole
    // record, and their pointers would be lost.
    free(parmIn->maskList.ZqUnsignedIntList_val);
    free(parmIn->fieldMapList.ZqFieldMappingList10_val);
    free(parmIn->optionList.ZqUnsignedIntList_val);
    free(parmIn->createModeList.ZqUnsignedIntList_val);
    free(parmIn->fieldOptionList.ZqUnsignedIntList_val);
    FreeBuiltArrays(parmIn);
}

// Creates the fields in one request. fieldIdList is both input and output: it must name one id per
// field, and its contents are replaced by the ids of the reply. The result is that of the run.
int ZQCreateMultipleFields(ZQControlStruct *control, char *schema, ZQInternalIdList *fieldIdList,
                           ZQBooleanList *reservedIdOKList, ZQNamePtrList *fieldNameList,
                           ZQFieldMappingList *fieldMapList, ZQUnsignedIntList *dataTypeList,
                           ZQUnsignedIntList *optionList, ZQUnsignedIntList *createModeList,
                           ZQUnsignedIntList *fieldOptionList, ZQValuePtrList *defaultValList,
                           ZQPermissionListPtrList *permissionListList,
                           ZQFieldLimitPtrList *limitList,
                           ZQDisplayInstanceListPtrList *dInstanceListList,
                           ZQTextStringList *helpTextList, ZQAccessNamePtrList *ownerList,
                           ZQTextStringList *changeDiaryList, ZQPropListList *objPropListPtr,
                           ZQStatusList *status) {
    CreateMultipleFieldsSteps steps;
    steps.p = {schema,        fieldIdList,       fieldNameList, defaultValList, permissionListList,
               limitList,     dInstanceListList, helpTextList,  ownerList,      changeDiaryList,
               objPropListPtr};
    steps.reservedIdOKList = reservedIdOKList;
    steps.fieldMapList = fieldMapList;
    steps.dataTypeList = dataTypeList;
    steps.optionList = optionList;
    steps.createModeList = createModeList;
    steps.fieldOptionList = fieldOptionList;
    // The steps object is destroyed after RunCall has returned, so the arrays it built last
    // through the whole request and are freed on success and failure alike.
    return zqapi::RunCall(kCreateMultipleFields, control, status, steps);
}

// Changes the given parts of existing fields. A NULL list leaves that part alone for every field,
// and a NULL entry in a pointer list leaves it alone for that one field.
int ZQSetMultipleFields(ZQControlStruct *control, char *schema, ZQInternalIdList *fieldIdList,
                        ZQNamePtrList *fieldNameList, ZQFieldMappingPtrList *fieldMapList,
                        ZQUnsignedIntPtrList *optionList, ZQUnsignedIntPtrList *createModeList,
                        ZQUnsignedIntPtrList *fieldOptionList, ZQValuePtrList *defaultValList,
                        ZQPermissionListPtrList *permissionListList, ZQFieldLimitPtrList *limitList,
                        ZQDisplayInstanceListPtrList *dInstanceListList,
                        ZQTextStringList *helpTextList, ZQAccessNamePtrList *ownerList,
                        ZQTextStringList *changeDiaryList, ZQUnsignedIntList *setFieldOptionList,
                        ZQPropListList *objPropListPtr, ZQStatusListList *setFieldStatusList,
                        ZQStatusList *status) {
    SetMultipleFieldsSteps steps;
    steps.p = {schema,        fieldIdList,       fieldNameList, defaultValList, permissionListList,
               limitList,     dInstanceListList, helpTextList,  ownerList,      changeDiaryList,
               objPropListPtr};
    steps.fieldMapList = fieldMapList;
    steps.optionList = optionList;
    steps.createModeList = createModeList;
    steps.fieldOptionList = fieldOptionList;
    steps.setFieldOptionList = setFieldOptionList;
    steps.setFieldStatusList = setFieldStatusList;
    int rc = zqapi::RunCall(kSetMultipleFields, control, status, steps);
    // Nothing to set: the warning alone, nothing recorded or sent.
    return steps.nothingToSet ? ZQ_RETURN_WARNING : rc;
}

}  // extern "C"
