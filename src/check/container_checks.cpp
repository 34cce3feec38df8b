// Checks of containers, references and signals, of a field's default value, of field mappings,
// and of the pointer lists of the calls that create or change many fields at once. Relies on
// the name, value, permission, field-limit, display-instance and mapping checks.
#include <string.h>

#include "check/check_steps.h"

using namespace zqcheck;

namespace {

// A list of integers: only the count-and-array rule.
int Counted(unsigned int count, const void *items, ZQStatusList *status) {
    // The pointer is only compared with null, so arrays of any element type fit; a count of 0
    // passes whatever the pointer is.
    return count > 0 && items == nullptr ? Fail(status, ZQ_ERROR_MISSING_PART) : 0;
}

// The item of a parallel list, or `fallback` when the list does not reach that far.
template <class T, class List>
T At(const List *list, T *List::*items, unsigned int i, T fallback) {
    // The member pointer picks the array inside the list. With 3 items, index 2 reads the last one
    // and index 3 gives the fallback. T is deduced from both the array and the fallback, so their
    // types must match exactly.
    if (list == nullptr || list->*items == nullptr || i >= list->numItems) return fallback;
    return (list->*items)[i];
}

// Without an id for the position, errors are reported with id 0.
ZQInternalId FieldId(const ZQInternalIdList *ids, unsigned int i) {
    return At(ids, &ZQInternalIdList::internalIdList, i, ZQInternalId{0});
}

// The walk of every pointer list: a missing pointer is skipped, the first result of 2 or more
// ends it (so warnings do not), and that result is returned.
template <class T, class F>
int EachPointer(T **items, unsigned int count, ZQStatusList *status, F &&check) {
    if (count > 0 && items == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < count; ++i) {
        // A skipped entry still uses up its index, so the parallel lists of types and ids stay
        // aligned with the items.
        if (items[i] == nullptr) continue;
        int rc = check(items[i], i);
        // Results of 1 are dropped: checks giving 1, 0, 1 make the walk return 0, while 1, 2 stops
        // at the second item and returns 2.
        if (rc >= ZQ_RETURN_ERROR) return rc;
    }
    return 0;
}

bool TakesNoDefault(unsigned int dataType) {
    return dataType == ZQ_DATA_TYPE_ATTACH || dataType == ZQ_DATA_TYPE_TABLE ||
           dataType == ZQ_DATA_TYPE_COLUMN || dataType == ZQ_DATA_TYPE_VIEW;
}

}  // namespace

extern "C" {

int ValidateZQContainerOwnerObj(ZQContainerOwnerObj *value, ZQStatusList *status) {
    // The name is looked at only for types above 1; for 0 and 1 whatever it holds is accepted.
    if (value == nullptr || value->type <= 1) return 0;
    return Then(NameField(value->ownerName, FALSE, status), status, ZQ_ERROR_BAD_CONTAINER_OWNER);
}

int ValidateZQContainerOwnerObjList(ZQContainerOwnerObjList *value, ZQStatusList *status) {
    if (value == nullptr) return 0;
    if (int rc = Counted(value->numItems, value->ownerObjList, status)) return rc;
    // Unlike EachItem, this walk goes on after a failure, so each bad owner gets its messages. If
    // the first and third of four fail, the third's result is returned.
    int last = 0;
    for (unsigned int i = 0; i < value->numItems; ++i)
        if (int rc = ValidateZQContainerOwnerObj(&value->ownerObjList[i], status)) last = rc;
    return last;
}

int ValidateZQContainerTypeList(ZQContainerTypeList *value, ZQStatusList *status) {
    return value ? Counted(value->numItems, value->type, status) : 0;
}

int ValidateZQInternalIdList(ZQInternalIdList *value, ZQStatusList *status) {
    return value ? Counted(value->numItems, value->internalIdList, status) : 0;
}

int ValidateZQUnsignedIntList(ZQUnsignedIntList *value, ZQStatusList *status) {
    return value ? Counted(value->numItems, value->intList, status) : 0;
}

int ValidateZQReferenceTypeList(ZQReferenceTypeList *value, ZQStatusList *status) {
    return value ? Counted(value->numItems, value->refType, status) : 0;
}

int ValidateZQSignalList(ZQSignalList *value, ZQStatusList *status) {
    // A missing or empty list is an error here, whereas the integer lists above accept both.
    if (value == nullptr || value->numItems == 0) return Fail(status, ZQ_ERROR_LIST_REQUIRED);
    return Counted(value->numItems, value->signalList, status);
}

int ValidateZQExtReferenceStruct(ZQExtReferenceStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_REFERENCE);
    if (int rc = ValidateZQInternalIdList(&value->permittedGroups, status)) return rc;
    return ValidateZQValueStruct(&value->value, status);
}

int ValidateZQReferenceStruct(ZQReferenceStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_REFERENCE);
    // Label and description must be present but may be empty, since only null is refused.
    if (value->label == nullptr) return Fail(status, ZQ_ERROR_NO_REFERENCE_LABEL);
    if (value->description == nullptr) return Fail(status, ZQ_ERROR_NO_REFERENCE_DESCRIPTION);
    switch (value->reference.dataType) {
        case 0:
            return NameField(value->reference.u.name, FALSE, status);
        case ZQ_REF_DATA_EXTREF:
            return ValidateZQExtReferenceStruct(&value->reference.u.extRef, status);
        // Other kinds of reference data are accepted without a look at their contents.
        default:
            return 0;
    }
}

int ValidateZQReferenceList(ZQReferenceList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return 0;
    return EachItem(value->referenceList, value->numItems, status,
                    [&](ZQReferenceStruct &r) { return ValidateZQReferenceStruct(&r, status); });
}

int ValidateZQDefaultValueStruct(ZQValueStruct *value, unsigned int dataType, ZQInternalId fieldId,
                                 ZQStatusList *status) {
    if (value == nullptr || value->dataType == ZQ_DATA_TYPE_NULL) return 0;
    // A null default has already passed by now, so these field types refuse only a default that
    // holds something.
    if (TakesNoDefault(dataType)) return FailId(status, ZQ_ERROR_BAD_DEFAULT, fieldId);
    // rc is not 0 here, so the value's own error is always followed by the one that names the
    // field.
    if (int rc = ValidateZQValueStruct(value, status))
        return ThenId(rc, status, ZQ_ERROR_BAD_DEFAULT, fieldId);
    unsigned int type = value->dataType;
    // The length is counted by strlen, in bytes as held: 255 pass and 256 fail. It is tested
    // before the type, so a text that is both too long and of the wrong type is reported as too
    // long.
    if ((type == ZQ_DATA_TYPE_CHAR || type == ZQ_DATA_TYPE_DISPLAY) &&
        strlen(value->u.charVal) > 255)
        return FailId(status, ZQ_ERROR_DEFAULT_TOO_LONG, fieldId);
    // A keyword may stand as the default of a field of another type. Otherwise the types must be
    // equal: a char default on a display field is refused, though both share the length limit.
    if (type != dataType && type != ZQ_DATA_TYPE_NULL && type != ZQ_DATA_TYPE_KEYWORD)
        return FailId(status, ZQ_ERROR_DEFAULT_WRONG_TYPE, fieldId);
    return 0;
}

int ValidateZQFieldMappingList(ZQFieldMappingList *value, ZQBoolean nullOK, ZQStatusList *status) {
    // nullOK covers only a missing list; a list that is present with no items passes either way.
    if (value == nullptr) return nullOK ? 0 : Fail(status, ZQ_ERROR_BAD_FIELD_MAPPING);
    // The stop value of ZQ_RETURN_ERROR lets the walk go past warnings, which EachItem's default
    // of 1 would end on.
    return EachItem(
        value->mappingList, value->numItems, status,
        [&](ZQFieldMappingStruct &m) { return ValidateZQFieldMapping(&m, TRUE, status); },
        ZQ_RETURN_ERROR);
}

int ValidateZQFieldMappingPtrList(ZQFieldMappingPtrList *value, ZQBoolean nullOK,
                                  ZQStatusList *status) {
    if (value == nullptr) return nullOK ? 0 : Fail(status, ZQ_ERROR_BAD_FIELD_MAPPING);
    return EachPointer(value->mappingPtrList, value->numItems, status,
                       [&](ZQFieldMappingStruct *m, unsigned int) {
                           return ValidateZQFieldMapping(m, TRUE, status);
                       });
}

int ValidateZQDefaultValuePtrList(ZQValuePtrList *value, ZQUnsignedIntList *dataTypes,
                                  ZQInternalIdList *fieldIds, ZQStatusList *status) {
    if (value == nullptr) return 0;
    return EachPointer(
        value->valuePtrList, value->numItems, status, [&](ZQValueStruct *v, unsigned int i) {
            // Without the data types each value is measured against its own.
            unsigned int type = At(dataTypes, &ZQUnsignedIntList::intList, i, v->dataType);
            // When the type came from the value itself, the wrong-type error cannot arise, but a
            // value of a type that takes no default is still refused.
            return ValidateZQDefaultValueStruct(v, type, FieldId(fieldIds, i), status);
        });
}

int ValidateZQPermissionListPtrList(ZQPermissionListPtrList *value, ZQUnsignedIntList *dataTypes,
                                    ZQInternalIdList *fieldIds, ZQStatusList *status) {
    (void)fieldIds;
    if (value == nullptr) return 0;
    return EachPointer(value->permissionListPtrList, value->numItems, status,
                       [&](ZQPermissionList *p, unsigned int i) {
                           // A position without a known data type is treated like type 32 and gets
                           // TRUE. The fallback is written as unsigned because At needs it to have
                           // the list's element type.
                           unsigned int type = At(dataTypes, &ZQUnsignedIntList::intList, i, 32u);
                           return ValidateZQPermissionList(p, type == 32 ? TRUE : FALSE, status);
                       });
}

int ValidateZQFieldLimitPtrList(ZQFieldLimitPtrList *value, ZQUnsignedIntList *dataTypes,
                                ZQInternalIdList *fieldIds, ZQStatusList *status) {
    if (value == nullptr) return 0;
    return EachPointer(
        value->fieldLimitPtrList, value->numItems, status,
        [&](ZQFieldLimitStruct *l, unsigned int i) {
            if (int rc = ValidateZQFieldLimitStruct(l, status)) return rc;
            unsigned int type = At(dataTypes, &ZQUnsignedIntList::intList, i, l->dataType);
            // A limit of type 0 fits any field. Otherwise the types must agree: a limit of type 4
            // beside a field of type 2 fails with that field's id. Without a listed type the limit
            // is compared with itself and passes.
            if (l->dataType != 0 && l->dataType != type)
                return FailId(status, ZQ_ERROR_LIMIT_WRONG_TYPE, FieldId(fieldIds, i));
            return 0;
        });
}

int ValidateZQDisplayInstanceListPtrList(ZQDisplayInstanceListPtrList *value, ZQInternalIdList *,
                                         ZQStatusList *status) {
    if (value == nullptr) return 0;
    return EachPointer(value->dInstanceListPtrList, value->numItems, status,
                       [&](ZQDisplayInstanceList *d, unsigned int) {
                           // The id list is not used, so an error from this check is not tied to a
                           // field here.
                           return ValidateZQDisplayInstanceList(d, TRUE, status);
                       });
}

int ValidateZQAccessNamePtrList(ZQAccessNamePtrList *value, ZQInternalIdList *,
                                ZQStatusList *status) {
    if (value == nullptr) return 0;
    return EachPointer(value->namePtrList, value->numItems, status, [&](char *name, unsigned int) {
        // EachPointer has already skipped null entries, so the check only sees names that are
        // present.
        return ValidateZQAccessNameType(name, TRUE, status);
    });
}

int ValidateZQNamePtrList(ZQNamePtrList *value, ZQInternalIdList *, ZQStatusList *status) {
    if (value == nullptr) return 0;
    // As with the access names, a null entry is skipped and the walk stops at the first error,
    // leaving later names unchecked.
    return EachPointer(value->namePtrList, value->numItems, status, [&](char *name, unsigned int) {
        return ValidateZQNameType(name, TRUE, status);
    });
}

}  // extern "C"
