// Checks of the data records entry, query and form calls pass: entry ids and lists, values,
// qualifiers with their operands, sort, index, statistics, and the parts of a form definition.
// Relies on the name checks and zqstrlen; some checks normalise the caller's record.
#include <string.h>

#include <initializer_list>

#include "check/check_steps.h"

using namespace zqcheck;

namespace {

// Checks the records that entry, query and form calls pass in and reports what is wrong through
// the status list. Most routines settle the null or empty record first, then give EachItem a
// lambda that checks one item; a nested record goes to the check of its own type, and Then adds
// the number of the enclosing record. Qualifier, relation, operand and arithmetic checks form a
// loop, which a query operand enters again with a qualifier of its own. Value and statistics
// checks may write into the caller's record, so a record can differ after it has passed.
constexpr unsigned int kLastDataType = 43, kLastKeyword = 53;
constexpr size_t kAttachNameWidth = 256, kServerWidth = 65;
constexpr unsigned int kNoTagField = 99, kMaxVariable = 10, kMaxIndexFields = 16;
constexpr size_t kMaxSeparator = 10;

// Pass when the list is empty, or (flag unset) the list's number.
int EmptyList(ZQBoolean nullOK, int number, ZQStatusList *status) {
    // Callers come here for a null record as well as for one without items, so nullOK excuses both
    // alike.
    return nullOK ? 0 : Fail(status, number);
}

// Finds values whose type keeps its data behind a pointer that is null. ValidateZQValueStruct
// turns these into null values; a type that is not listed here keeps its type.
bool NullPointerValue(const ZQValueStruct &v) {
    switch (v.dataType) {
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_BYTES:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_ATTACH:
        case ZQ_DATA_TYPE_COORDS:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            return v.u.ptrVal == nullptr;
        case ZQ_DATA_TYPE_CURRENCY:
            // A currency value needs both its record and the amount inside it. The record is
            // tested first because the second test reads through it.
            return v.u.currencyVal == nullptr || v.u.currencyVal->value == nullptr;
        default:
            return false;
    }
}

bool HasBit(unsigned int bits, unsigned int bit) {
    return (bits & bit) != 0;
}

// The operand tags only the plain form has; -1 for a tag it does not know either.
auto PlainOperandTags(ZQStatusList *status) {
    // The lambda copies the status pointer, so it stays usable after this function has returned.
    // Variables up to 10 pass and 11 is refused.
    return [status](ZQFieldValueOrArithStruct &o) {
        if (o.tag == ZQ_LOCAL_VARIABLE)
            return o.u.variable <= kMaxVariable ? 0 : Fail(status, ZQ_ERROR_BAD_LOCAL_VARIABLE);
        // This closes the loop: the query's qualifier may hold operands that are queries again.
        // ValidateZQQueryValueStruct asks QueryLevel on each entry whether the nesting is too
        // deep.
        if (o.tag == ZQ_QUERY) return ValidateZQQueryValueStruct(o.u.queryValue, status);
        return -1;
    };
}

}  // namespace

extern "C" {

// A schemaType of 0 counts as no definition, the same as a null pointer. Types 1 and 3 to 6 pass
// on the number alone, without a look at the union; a join has both member names and its qualifier
// checked, in that order.
int ValidateZQCompoundSchema(ZQCompoundSchema *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->schemaType == 0)
        return EmptyList(nullOK, ZQ_ERROR_BAD_COMPOUND_FORM, status);
    switch (value->schemaType) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
            return 0;
        case ZQ_SCHEMA_JOIN: {
            ZQJoinSchema &join = value->u.join;
            if (int rc = NameField(join.memberA, TRUE, status))
                return Then(rc, status, ZQ_ERROR_BAD_JOIN_MEMBER);
            if (int rc = NameField(join.memberB, TRUE, status))
                return Then(rc, status, ZQ_ERROR_BAD_JOIN_MEMBER);
            return Then(ValidateZQQualifierStruct(&join.joinQual, TRUE, status), status,
                        ZQ_ERROR_BAD_JOIN_QUALIFIER);
        }
        default:
            return Fail(status, ZQ_ERROR_BAD_FORM_TYPE);
    }
}

int ValidateZQFieldMapping(ZQFieldMappingStruct *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->fieldType == 0)
        return EmptyList(nullOK, ZQ_ERROR_BAD_FIELD_MAPPING, status);
    switch (value->fieldType) {
        case 1:
            return 0;
        case 2:
            // A join has two members, so index 0 or 1 passes and 2 gets ZQ_ERROR_BAD_JOIN_INDEX.
            return value->u.join.schemaIndex <= 1 ? 0 : Fail(status, ZQ_ERROR_BAD_JOIN_INDEX);
        case 3:
            return Then(NameField(value->u.view.fieldName, FALSE, status), status,
                        ZQ_ERROR_BAD_VIEW_FIELD);
        case 4:
            return Then(NameField(value->u.vendor.fieldName, FALSE, status), status,
                        ZQ_ERROR_BAD_VENDOR_FIELD);
        default:
            return Fail(status, ZQ_ERROR_BAD_MAPPING_TYPE);
    }
}

int ValidateZQEntryIdList(ZQEntryIdList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_ENTRY_ID_LIST, status);
    // Counts the ids that are not empty, since empty ones pass one by one but not as a whole list.
    // The list "", "A1" ends with 1 and passes; "", "" ends with 0 and fails.
    unsigned int present = 0;
    int rc = EachItem(value->entryIdList, value->numItems, status, [&](ZQEntryIdType &id) {
        // An id that fills its field without a terminator is too long; it is not read past.
        if (memchr(id, '\0', sizeof id) == nullptr)
            return Fail(status, ZQ_ERROR_BAD_ENTRY_ID_IN_LIST);
        // Asked with createFlag unset, so that an empty id comes back as ZQ_ERROR_NO_ENTRY_ID and
        // can be told from one that is too long. An id of 15 bytes in the server's code set
        // passes, one of 16 does not.
        int number = ValidateZQEntryIdType(id, FALSE);
        // An empty id of a join form's entry is allowed, as long as one id is given.
        if (number == ZQ_ERROR_NO_ENTRY_ID)
            return ValidateZQEntryIdType(id, TRUE) ? Fail(status, ZQ_ERROR_BAD_ENTRY_ID_IN_LIST)
                                                   : 0;
        if (number != 0) return Fail(status, ZQ_ERROR_BAD_ENTRY_ID_IN_LIST);
        ++present;
        return 0;
    });
    // A bad item is reported ahead of the missing id, so one failure does not bring a second
    // message about the list.
    if (rc != 0) return rc;
    return present == 0 ? Fail(status, ZQ_ERROR_NO_ENTRY_ID) : 0;
}

int ValidateZQEntryIdListList(ZQEntryIdListList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_ENTRY_ID_LIST, status);
    // The inner lists are checked with nullOK unset: nullOK excuses an empty outer list, but not
    // an empty list within it.
    return EachItem(value->entryIdList, value->numItems, status, [&](ZQEntryIdList &list) {
        return ValidateZQEntryIdList(&list, FALSE, status);
    });
}

int ValidateZQNameList(ZQNameList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_NAME_LIST, status);
    return EachItem(value->nameList, value->numItems, status, [&](ZQNameType &name) {
        return Then(NameField(name, FALSE, status), status, ZQ_ERROR_BAD_NAME_IN_LIST);
    });
}

// Returns the bare error number and records nothing; ValidateZQValueStruct passes it to Fail. The
// record must not be null, which that caller tests first. A name of 255 bytes passes and one of
// 256 is too long.
int ValidateZQAttachStruct(ZQAttachStruct *value) {
    if (Empty(value->name)) return ZQ_ERROR_NAME_MISSING;
    return zqstrlen(value->name) >= kAttachNameWidth ? ZQ_ERROR_TEXT_TOO_LONG : 0;
}

// The value must not be null. Types above 43 are refused before the union is read. A character
// value whose ptrVal is null passes with 0 but leaves as ZQ_DATA_TYPE_NULL, so callers must read
// the type again after this check.
int ValidateZQValueStruct(ZQValueStruct *value, ZQStatusList *status) {
    if (value->dataType > kLastDataType) return Fail(status, ZQ_ERROR_BAD_DATA_TYPE);
    int number = 0;
    // Keyword numbers up to 53 pass. An attachment is checked only when it has a record; one
    // without is no error and becomes a null value below.
    if (value->dataType == ZQ_DATA_TYPE_KEYWORD && value->u.keyNum > kLastKeyword)
        number = ZQ_ERROR_BAD_KEYWORD;
    else if (value->dataType == ZQ_DATA_TYPE_ATTACH && value->u.attachVal != nullptr)
        number = ValidateZQAttachStruct(value->u.attachVal);
    // Only the type changes: a currency record without its amount stays where the caller put
    // it, and the caller, who owns it, frees it (the record may be on the caller's stack).
    if (NullPointerValue(*value)) value->dataType = ZQ_DATA_TYPE_NULL;
    return number != 0 ? Fail(status, number) : 0;
}

int ValidateZQValueList(ZQValueList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return Fail(status, ZQ_ERROR_EMPTY_VALUE_LIST);
    return EachItem(value->valueList, value->numItems, status,
                    [&](ZQValueStruct &v) { return ValidateZQValueStruct(&v, status); });
}

int ValidateZQEntryListFieldList(ZQEntryListFieldList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return 0;
    return EachItem(value->fieldsList, value->numItems, status, [&](ZQEntryListFieldStruct &f) {
        // Field id 99 skips the width and separator rules, so such an item passes whatever those
        // members hold.
        if (f.fieldId == kNoTagField) return 0;
        // The separator's array may be full and unterminated: measure a terminated copy.
        char separator[sizeof f.separator + 1] = {};
        // The copy stops at the array's size, and the target is one byte longer and zeroed, so
        // zqstrlen finds a terminator even when all of the separator's array is in use.
        memcpy(separator, f.separator, strnlen(f.separator, sizeof f.separator));
        // Both the field id and the column width must be set. The separator may have 10 bytes in
        // the server's code set; 11 fail.
        bool ok = f.fieldId != 0 && f.columnWidth != 0 && zqstrlen(separator) <= kMaxSeparator;
        return ok ? 0 : Fail(status, ZQ_ERROR_BAD_FIELD_LIST_ITEM);
    });
}

int ValidateZQFieldValueList(ZQFieldValueList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_FIELD_VALUE_LIST, status);
    return EachItem(value->fieldValueList, value->numItems, status, [&](ZQFieldValueStruct &f) {
        return Then(ValidateZQValueStruct(&f.value, status), status, ZQ_ERROR_BAD_FIELD_VALUE);
    });
}

int ValidateZQQueryValueStruct(ZQQueryValueStruct *value, ZQStatusList *status) {
    // Declared first and alive until the call returns, so it spans the qualifier check below,
    // which can lead back here through a query operand.
    QueryLevel level;
    if (int rc = level.TooDeep(status)) return rc;
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_QUERY_VALUE);
    if (int rc = NameField(value->schema, FALSE, status))
        return Then(rc, status, ZQ_ERROR_BAD_QUERY_VALUE);
    // The server name is required: 1 to 64 bytes pass, while an empty one or one of 65 fails.
    if (value->server[0] == '\0' || FieldLength(value->server) >= kServerWidth)
        return Fail(status, ZQ_ERROR_BAD_QUERY_VALUE);
    if (int rc = ValidateZQQualifierStruct(value->qualifier, TRUE, status))
        return Then(rc, status, ZQ_ERROR_BAD_QUERY_VALUE);
    if (value->valueField == 0) return Fail(status, ZQ_ERROR_BAD_QUERY_VALUE);
    if (value->multiMatchCode < 1 || value->multiMatchCode > 3)
        return Fail(status, ZQ_ERROR_BAD_MULTI_MATCH_CODE);
    return 0;
}

int ValidateZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *value, ZQStatusList *status) {
    // The arithmetic check is handed over as a function because operands and arithmetic contain
    // each other: ValidateZQArithOpStruct checks its own operands with the same plain tags.
    return OperandCheck(value, status, ValidateZQArithOpStruct, PlainOperandTags(status));
}

int ValidateZQArithOpStruct(ZQArithOpStruct *value, ZQStatusList *status) {
    return ArithOpCheck(value, status, PlainOperandTags(status));
}

int ValidateZQRelOpStruct(ZQRelOpStruct *value, ZQStatusList *status) {
    return RelOpCheck(value, status, ValidateZQFieldValueOrArithStruct);
}

int ValidateZQQualifierStruct(ZQQualifierStruct *value, ZQBoolean topLevel, ZQStatusList *status) {
    // The relation check passed here leads on to the operand checks, so this one call covers the
    // whole tree below the qualifier.
    return QualifierCheck(value, topLevel, status, ValidateZQRelOpStruct);
}

int ValidateZQSortList(ZQSortList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return 0;
    return EachItem(value->sortList, value->numItems, status, [&](ZQSortStruct &s) {
        if (s.sortOrder == 1 || s.sortOrder == 2) return 0;
        // Two messages are added, first the exact cause and then the list it is in; the result of
        // the second is returned.
        Fail(status, ZQ_ERROR_BAD_SORT_ORDER);
        return Fail(status, ZQ_ERROR_BAD_SORT_LIST);
    });
}

int ValidateZQSchemaInheritanceList(ZQSchemaInheritanceList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return 0;
    // The items have no rule of their own: the lambda returns 0 for each, so a failure can come
    // only from EachItem's walk.
    return EachItem(value->schemaInheritanceList, value->numItems, status,
                    [](ZQSchemaInheritanceStruct &) { return 0; });
}

int ValidateZQStatisticsList(ZQStatisticsList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return Fail(status, ZQ_ERROR_EMPTY_STATISTICS_LIST);
    return EachItem(value->statisticsList, value->numItems, status, [&](ZQStatisticsStruct &s) {
        if (s.operation < 1 || s.operation > 5)
            return Fail(status, ZQ_ERROR_BAD_STATISTIC_OPERATION);
        if (s.operation == 1) {
            // A count needs no field: field id 0 takes the place of what the caller put there,
            // which stays the caller's to free.
            memset(&s.field, 0, sizeof s.field);
            // The memset cleared the tag too, so the tag has to be set after it.
            s.field.tag = ZQ_FIELD;
            return 0;
        }
        return Then(ValidateZQFieldValueOrArithStruct(&s.field, status), status,
                    ZQ_ERROR_BAD_STATISTIC_TARGET);
    });
}

int ValidateZQIndexList(ZQIndexList *value, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return 0;
    return EachItem(value->indexList, value->numItems, status, [&](ZQIndexStruct &index) {
        // An index has 1 to 16 fields; 0 and 17 both fail.
        bool ok = index.numFields >= 1 && index.numFields <= kMaxIndexFields;
        return ok ? 0 : Fail(status, ZQ_ERROR_BAD_INDEX);
    });
}

int ValidateZQArchiveInfo(ZQArchiveInfoStruct *value, ZQStatusList *status) {
    if (value == nullptr) return 0;
    if (value->archiveType != 0) {
        // One of the two bits is enough, and other bits may be set beside it.
        if (!HasBit(value->archiveType, ZQ_ARCHIVE_FORM) &&
            !HasBit(value->archiveType, ZQ_ARCHIVE_DELETE))
            return Fail(status, ZQ_ERROR_BAD_ARCHIVE_TYPE);
        // Only archiving to a form needs the form's name; with the delete bit alone it may be
        // empty.
        if (HasBit(value->archiveType, ZQ_ARCHIVE_FORM) && value->u.formName[0] == '\0')
            return Fail(status, ZQ_ERROR_NO_ARCHIVE_FORM);
        return 0;
    }
    const ZQDayStruct &t = value->archiveTime;
    // Without an archive type the record fails only when all six members are set. With minute 0
    // and the other five set, allSet is false and the record passes.
    bool allSet = value->enable != 0 && t.hourmask != 0 && t.minute != 0 && t.monthday != 0 &&
                  t.weekday != 0 && value->query.operation != 0;
    return allSet ? Fail(status, ZQ_ERROR_BAD_ARCHIVE_TYPE) : 0;
}

int ValidateZQPropList(ZQPropList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_PROP_LIST, status);
    // Unlike the other lists here, this one gives EachItem ZQ_RETURN_ERROR, the level that
    // ValidateZQDisplayInstanceList compares the result with.
    return EachItem(
        value->props, value->numItems, status,
        [&](ZQPropStruct &p) { return ValidateZQValueStruct(&p.value, status); }, ZQ_RETURN_ERROR);
}

int ValidateZQDisplayInstanceList(ZQDisplayInstanceList *value, ZQBoolean nullOK,
                                  ZQStatusList *status) {
    if (value != nullptr) {
        // The common properties come before the test for an empty list, so they are checked even
        // when there are no instances.
        int rc = ValidateZQPropList(&value->commonProps, TRUE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
    }
    if (value == nullptr || value->numItems == 0)
        return EmptyList(nullOK, ZQ_ERROR_EMPTY_PROP_LIST, status);
    if (value->dInstanceList == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < value->numItems; ++i) {
        ZQDisplayInstanceStruct &d = value->dInstanceList[i];
        int rc = ValidateZQPropList(&d.props, TRUE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        // Each view is compared with those before it, which is why this loop runs by index. Views
        // 3, 5, 3 fail at i = 2, where j = 0 holds the same number.
        for (unsigned int j = 0; j < i; ++j)
            if (value->dInstanceList[j].vui == d.vui) return Fail(status, ZQ_ERROR_DUPLICATE_VIEW);
    }
    return 0;
}

}  // extern "C"
