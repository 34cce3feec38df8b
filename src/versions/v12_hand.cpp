// The nested records that protocol 12 widened, between their forms of versions 10 and 11 and
// of version 12: access names and their lists, group and user information, field limits, the
// view and vendor forms of a compound form, locale names and the workflow lock. Lists are new
// arrays of the destination; a failure releases what was built and leaves the list empty.
#include <string.h>

#include "text/mbutil.h"
#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// sizeof doesn't evaluate its operand, so the null pointer is never followed; it only names the
// member.
constexpr size_t kOldTable = sizeof(((ZqViewSchema8 *)nullptr)->tableName);  // 256 bytes

static_assert(sizeof(ZqAccessNameType) == sizeof(ZqNameType8));
// The locale converters below clear and read by these sizes. A 16-byte locale going up still
// leaves 49 zero bytes behind it in the 65-byte field.
static_assert(sizeof(ZqLocaleType) == 16 && sizeof(ZqLocaleType12) == 65);
static_assert(sizeof(ZqPasswordType) == sizeof(ZqNameType));

// Gives Widen a result of 0, so it can serve as the element step of a list copy, which expects a
// code.
int Widened(const char *src, char *dst) {
    Widen(src, dst);
    return 0;
}

template <class S, class D>
int Group(const S &s, D &d) {
    d.groupId = s.groupId;
    d.groupType = s.groupType;
    d.groupCategory = s.groupCategory;
    int rc;
    // The two directions call different functions with different list types. if constexpr compiles
    // only the branch that fits S; an ordinary if would have to compile both and fail.
    if constexpr (std::is_same_v<S, ZqGroupInfoStruct10>)
        rc = V11ToV12ZqNameList(&s.groupName, &d.groupName);
    else
        rc = V12ToV11ZqAccessNameList(&s.groupName, &d.groupName);
    // Clearing is enough: the name list is the only member with storage, and a failed list
    // conversion has already released its array.
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

template <class S, class D>
int User(const S &s, D &d) {
    // The last argument is true when the source is the version-12 form, that is, when the name
    // goes down to the older one.
    NameOf(s.userName, d.userName, std::is_same_v<S, ZqUserInfoStruct12>);
    d.connectTime = s.connectTime;
    d.lastAccess = s.lastAccess;
    d.defaultNotifyMech = s.defaultNotifyMech;
    // The address is the only member with storage of its own and is copied last. If that fails
    // there is nothing to free, so the record is just zeroed.
    int rc = DupString(&d.emailAddr, s.emailAddr, kNoMemory);
    if (rc != 0) memset(&d, 0, sizeof d);
    return rc;
}

// This pair of overloads lets the generic lambda in Limit name one function for both directions.
int Attach(const ZqAttachLimitsStruct6 &s, ZqAttachLimitsStruct12 &d) {
    return V6ToV12AttachLimitsStruct(&s, &d);
}
int Attach(const ZqAttachLimitsStruct12 &s, ZqAttachLimitsStruct6 &d) {
    return V12ToV6AttachLimitsStruct(&s, &d);
}

// Data types with limits in these forms; any other gives 310.
ZQ_UNION(ZqFieldLimitStruct10)
ZQ_UNION(ZqFieldLimitStruct12)
ZQ_UNION(ZqCompoundSchema8)
ZQ_UNION(ZqCompoundSchema12)

template <class S, class D>
int Limit(const S &s, D &d) {
    d.dataType = s.dataType;
    // The type is tested first, so LimitBody is not entered for a type without limits.
    int rc =
        KnownLimitType(s.dataType)
            ? LimitBody(s.dataType, U(s), U(d), [](const auto &a, auto &b) { return Attach(a, b); })
            : ZQ_CONV_BAD_TAG;
    // An arm may be partly built and own storage by now, so it is released through the
    // destination's own routine, not merely zeroed as in Group and User.
    if (rc != 0) Release(RoutineOf(&d), &d);
    return rc;
}

// A table name goes to an older server as the whole characters that fit in 255 bytes: the
// older forms have no room for more (the name of a database table, not of an account).
void OldTableName(const char *src, char *dst) {
    // Zeroes the whole field, so nothing undefined follows a short or shortened name.
    memset(dst, 0, kOldTable);
    // One byte longer than the version-12 field, so a name that fills the field still gets a
    // terminator before the multibyte functions read it.
    char bounded[sizeof(((ZqViewSchema12 *)nullptr)->tableName) + 1];
    CopyText(src, bounded, sizeof bounded - 1);  // the field may lack a terminator
    // The limit is 255 bytes, leaving one for the terminator. A name of 254 single-byte characters
    // and one two-byte character is 256 bytes long: the last character doesn't fit whole, so 254
    // bytes are kept, not half a character.
    mbstrncpy(dst, bounded, static_cast<size_t>(mbidx(bounded, static_cast<int>(kOldTable - 1))));
}

}  // namespace

extern "C" {

int V11ToV12ZqNameType(const char *src, char *dst) {
    // A missing pointer is reported as an error here, while the opposite direction below accepts
    // it and returns 0.
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    Widen(src, dst);
    return 0;
}

// The whole characters that fit in the 30 bytes of the older form; NULL records give 0 and write
// nothing.
int V12ToV11ZqAccessNameType(const char *src, char *dst) {
    if (src != nullptr && dst != nullptr) Narrow(src, dst);
    return 0;
}

int V11ToV12ZqNameList(const ZqNameList *src, ZqAccessNameList *dst) {
    return Entry(src, dst, [](const ZqNameList &s, ZqAccessNameList &d) {
        // In the lambda n is the new, wide name being written and o the old one being read.
        // Widened returns 0, so no name by itself fails this list.
        return CopyArray(
            &d.ZqAccessNameList_len, &d.ZqAccessNameList_val, s.ZqNameList_len, s.ZqNameList_val,
            [](ZqAccessNameType *n, const ZqNameType *o) { return Widened(*o, *n); },
            Proc(xdr_ZqAccessNameType), kNoMemory);
    });
}

int V12ToV11ZqAccessNameList(const ZqAccessNameList *src, ZqNameList *dst) {
    return Entry(src, dst, [](const ZqAccessNameList &s, ZqNameList &d) {
        // Here NarrowWhole's result goes back to CopyArray, so a single name can fail the whole
        // list. The single-name function above uses Narrow and returns 0 in every case.
        return CopyArray(
            &d.ZqNameList_len, &d.ZqNameList_val, s.ZqAccessNameList_len, s.ZqAccessNameList_val,
            [](ZqNameType *o, const ZqAccessNameType *n) { return NarrowWhole(*n, *o); },
            Proc(xdr_ZqNameType), kNoMemory);
    });
}

// Each list is given the element function and the routine of the destination's element. Group,
// User and Limit are templates, so one name serves both directions.
ZQ_CONVERTED_LIST(V10ToV12ZqGroupInfoList, ZqGroupInfoList10, ZqGroupInfoList12, Group,
                  xdr_ZqGroupInfoStruct12)
ZQ_CONVERTED_LIST(V12ToV10ZqGroupInfoList, ZqGroupInfoList12, ZqGroupInfoList10, Group,
                  xdr_ZqGroupInfoStruct10)
ZQ_CONVERTED_LIST(V10ToV12ZqUserInfoList, ZqUserInfoList10, ZqUserInfoList12, User,
                  xdr_ZqUserInfoStruct12)
ZQ_CONVERTED_LIST(V12ToV10ZqUserInfoList, ZqUserInfoList12, ZqUserInfoList10, User,
                  xdr_ZqUserInfoStruct10)
ZQ_CONVERTED_LIST(V10ToV12ZqFieldLimitList, ZqFieldLimitList10, ZqFieldLimitList12, Limit,
                  xdr_ZqFieldLimitStruct12)
ZQ_CONVERTED_LIST(V12ToV10ZqFieldLimitList, ZqFieldLimitList12, ZqFieldLimitList10, Limit,
                  xdr_ZqFieldLimitStruct10)

int V6ToV12AttachLimitsStruct(const ZqAttachLimitsStruct6 *src, ZqAttachLimitsStruct12 *dst) {
    // Reached on its own or through Attach, as the attachment arm of a field limit.
    return Entry(src, dst, [](const ZqAttachLimitsStruct6 &s, ZqAttachLimitsStruct12 &d) {
        d.maxSize = s.maxSize;
        d.attachType = s.attachType;
        return 0;
    });
}

int V12ToV6AttachLimitsStruct(const ZqAttachLimitsStruct12 *src, ZqAttachLimitsStruct6 *dst) {
    return Entry(src, dst, [](const ZqAttachLimitsStruct12 &s, ZqAttachLimitsStruct6 &d) {
        d.maxSize = s.maxSize;
        d.attachType = s.attachType;
        return 0;
    });
}

int V10ToV12ZqFieldLimitStruct(const ZqFieldLimitStruct10 *src, ZqFieldLimitStruct12 *dst) {
    // The generic lambda passes the record types on to Limit, which gives a single limit the same
    // handling as an element of the lists above.
    return Entry(src, dst, [](const auto &s, auto &d) { return Limit(s, d); });
}

int V12ToV10ZqFieldLimitStruct(const ZqFieldLimitStruct12 *src, ZqFieldLimitStruct10 *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Limit(s, d); });
}

int V8ToV12ViewSchema(const ZqViewSchema8 *src, ZqViewSchema12 *dst) {
    return Entry(src, dst, [](const ZqViewSchema8 &s, ZqViewSchema12 &d) {
        // The bound is the old field's 256 bytes, not the size of d.tableName: the version-12
        // field is larger, and reading by its size would run past the end of the source's name.
        CopyText(s.tableName, d.tableName, kOldTable);
        CopyText(s.keyField, d.keyField, sizeof d.keyField);
        return 0;
    });
}

int V12ToV8ViewSchema(const ZqViewSchema12 *src, ZqViewSchema8 *dst) {
    return Entry(src, dst, [](const ZqViewSchema12 &s, ZqViewSchema8 &d) {
        // The table name may be too long for the old field and has to be cut between characters,
        // so it doesn't go through CopyText as the key field does.
        OldTableName(s.tableName, d.tableName);
        CopyText(s.keyField, d.keyField, sizeof d.keyField);
        return 0;
    });
}

int V8ToV12VendorSchema(const ZqVendorSchema8 *src, ZqVendorSchema12 *dst) {
    return Entry(src, dst, [](const ZqVendorSchema8 &s, ZqVendorSchema12 &d) {
        CopyText(s.vendorName, d.vendorName, sizeof d.vendorName);
        // Bounded by the source's size for the same reason as in the view form.
        CopyText(s.tableName, d.tableName, kOldTable);
        return 0;
    });
}

int V12ToV8VendorSchema(const ZqVendorSchema12 *src, ZqVendorSchema8 *dst) {
    return Entry(src, dst, [](const ZqVendorSchema12 &s, ZqVendorSchema8 &d) {
        CopyText(s.vendorName, d.vendorName, sizeof d.vendorName);
        OldTableName(s.tableName, d.tableName);
        return 0;
    });
}

}  // extern "C"

namespace {

template <class S, class D>
int Compound(const S &s, D &d) {
    // The tag is set first because the release at the end works on d as a whole and needs to know
    // which arm is in use.
    d.schemaType = s.schemaType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.schemaType) {
        // These types have no arm to convert; the tag is all that goes across.
        case 0:
        case 1:
        case 4:
            break;
        case 2:
            du.join.option = su.join.option;
            CopyText(su.join.memberA, du.join.memberA, sizeof du.join.memberA);
            CopyText(su.join.memberB, du.join.memberB, sizeof du.join.memberB);
            // The only arm with storage of its own: the qualifier is copied deep, so both records
            // can be released independently.
            rc = CopyZqQualifierStruct8(&du.join.joinQual, &su.join.joinQual);
            break;
        case 3:
            // View and vendor forms have one function for each direction, with fixed parameter
            // types, so the branch is chosen at compile time from S.
            if constexpr (std::is_same_v<S, ZqCompoundSchema8>)
                rc = V8ToV12ViewSchema(&su.view, &du.view);
            else
                rc = V12ToV8ViewSchema(&su.view, &du.view);
            break;
        case 5:
            if constexpr (std::is_same_v<S, ZqCompoundSchema8>)
                rc = V8ToV12VendorSchema(&su.vendor, &du.vendor);
            else
                rc = V12ToV8VendorSchema(&su.vendor, &du.vendor);
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    // Covers both a type that was refused and a join whose qualifier failed part way; d does not
    // keep what was built.
    if (rc != 0) Release(RoutineOf(&d), &d);
    return rc;
}

}  // namespace

extern "C" {

int V8ToV12ZqCompoundSchema(const ZqCompoundSchema8 *src, ZqCompoundSchema12 *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Compound(s, d); });
}

int V12ToV8ZqCompoundSchema(const ZqCompoundSchema12 *src, ZqCompoundSchema8 *dst) {
    // Tested before Entry so that a missing record counts as success in this direction. The upward
    // function leaves that case to Entry.
    if (src == nullptr || dst == nullptr) return 0;
    return Entry(src, dst, [](const auto &s, auto &d) { return Compound(s, d); });
}

// Both lists report the first element that fails.
ZQ_CONVERTED_LIST(V8ToV12ZqCompoundSchemaList, ZqCompoundSchemaList8, ZqCompoundSchemaList12,
                  Compound, xdr_ZqCompoundSchema12)
ZQ_CONVERTED_LIST(V12ToV8ZqCompoundSchemaList, ZqCompoundSchemaList12, ZqCompoundSchemaList8,
                  Compound, xdr_ZqCompoundSchema8)

// A 16-byte locale may fill its field without a terminator; it is read within the field.
int V11ToV12ZqLocaleType(const char *src, char *dst) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    memset(dst, 0, sizeof(ZqLocaleType12));
    // strnlen stops at 16 bytes even without a terminator. For "en_US" 5 bytes are copied, and the
    // clearing above supplies the 60 zeros after them.
    memcpy(dst, src, strnlen(src, sizeof(ZqLocaleType)));
    return 0;
}

int V12ToV11ZqLocaleType(const char *src, char *dst) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    memset(dst, 0, sizeof(ZqLocaleType));
    // Going down keeps at most the first 16 bytes. A locale of 16 or more fills the field with no
    // terminator, so whoever reads the old form must stop at the field's size.
    memcpy(dst, src, strnlen(src, sizeof(ZqLocaleType)));
    return 0;
}

// The single-locale converters above are the element functions, so a locale in a list is cut and
// padded just as one on its own.
ZQ_CONVERTED_LIST(V11ToV12ZqLocaleList, ZqLocaleList, ZqLocaleList12, V11ToV12ZqLocaleType,
                  xdr_ZqLocaleType12)
ZQ_CONVERTED_LIST(V12ToV11ZqLocaleList, ZqLocaleList12, ZqLocaleList, V12ToV11ZqLocaleType,
                  xdr_ZqLocaleType)

int V11ToV12ZqWorkflowLockStruct(const ZqWorkflowLockStruct *src, ZqWorkflowLockStruct12 *dst) {
    return Entry(src, dst, [](const ZqWorkflowLockStruct &s, ZqWorkflowLockStruct12 &d) {
        d.lockType = s.lockType;
        // The key is text bounded by the destination's field; the lock type is plain. Nothing is
        // allocated, so the step itself returns 0.
        CopyText(s.lockKey, d.lockKey, sizeof d.lockKey);
        return 0;
    });
}

int V12ToV11ZqWorkflowLockStruct(const ZqWorkflowLockStruct12 *src, ZqWorkflowLockStruct *dst) {
    return Entry(src, dst, [](const ZqWorkflowLockStruct12 &s, ZqWorkflowLockStruct &d) {
        d.lockType = s.lockType;
        CopyText(s.lockKey, d.lockKey, sizeof d.lockKey);
        return 0;
    });
}

// Lengths count the terminator, as in every other text-string list.
int VToZqTextStringList(const ZqNameList *src, ZqTextStringList *dst) {
    // The shared routine reports lack of memory with the legacy code. Only that code is
    // translated; every other result, 0 included, passes through unchanged.
    int rc = V1NameListToV8TextStringList(src, dst);
    return rc == ZQ_CONV_NO_MEMORY_LEGACY ? ZQ_CONV_NO_MEMORY : rc;
}

}  // extern "C"
