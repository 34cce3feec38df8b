// The step between protocol versions 8 and 7, and the stand-in for the list of forms with
// aliases, which version 7 lacks.
//
// Going down, object names become 31-byte names (the whole characters that fit in 30 bytes, the
// cut by which a version-7 server holds a longer name; a missing name is refused, never left to
// what a previous call held), qualifiers, workflow connections, action lists, field limits and
// mappings, menus, compound forms, struct items, references and arithmetic operands their version-7
// forms, a container's owner list its first owner, and members version 7 lacks are dropped. Set,
// create and merge entry refuse values of a data type version 7 lacks, create field a new field of
// such a type. A direct SQL or process command that begins with '+' carries the user's password,
// scrambled for that command, in its bytes 1 to 30: written into a copy of the command, never
// into the caller's text. The results going up are in steps_v7_up.cpp.
//
// A definition read back (forms, fields, menus, filters, escalations, active links, views,
// containers, the user and container lists, the query menu, the form cache check) comes in a
// version-7 form of its own, read by its row of the step up; the version-7 step tests hold every
// such call to having one.
#include <stdlib.h>
#include <string.h>

#include <type_traits>

#include <zq/messages.h>

#include "status/status.h"
#include "text/codeset.h"
#include "transport/scrambler.h"
#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "versions/password_forms.h"
#include "zq_schema.h"
#include "zq_stubs.h"

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);

namespace {

using zqold::CustomWith;
using zqold::ReleaseMember;

constexpr size_t kNameBlock = sizeof(ZqNameType) + 1;

// A version-7 argument record with the blocks its names are cut into, in one buffer.
template <typename R, size_t N>
struct WithNames {
    R record;
    char names[N][kNameBlock];
};

// The name cut into its block; a missing name is refused.
int CutName(const char *name, char *block, char **member) {
    if (name == nullptr) return ZQ_CONV_NULL_RECORD;
    V8ToV1NameType(name, block);
    *member = block;
    return 0;
}

template <typename R, size_t N>
WithNames<R, N> *NamedBuffer(zqhop::Call &call, zqhop::Release release = nullptr) {
    return static_cast<WithNames<R, N> *>(call.Buffer(sizeof(WithNames<R, N>), release));
}

// Records whose version-7 form differs from version 8's only in the bound of one name: the same
// layout, the name cut.
template <typename Src, typename Dst, char *Dst::*Name>
void *CutOnly(zqhop::Call &call) {
    static_assert(sizeof(Src) == sizeof(Dst), "one layout");
    auto *src = static_cast<Src *>(call.record());
    auto *dst = NamedBuffer<Dst, 1>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    memcpy(&dst->record, src, sizeof(Dst));
    const char *name = reinterpret_cast<const Dst *>(src)->*Name;
    if (int rc = CutName(name, dst->names[0], &(dst->record.*Name))) return call.Fail(rc);
    return call.Swap(&dst->record);
}

// The same after the data-type check of the entry calls.
template <typename Src, typename Dst>
void *EntryValues(zqhop::Call &call) {
    if (!AreFieldValuesSupportedInPreV8(&static_cast<Src *>(call.record())->fieldList))
        return call.Fail(ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED);
    return CutOnly<Src, Dst, &Dst::schema>(call);
}

void ReleaseListQuery(ZqGetListEntry6In *r) {
    ReleaseMember(xdr_ZqQualifierStruct, &r->qualifier);
}

// The list of entries (with or without fields): the first entry to retrieve is not carried.
void *GetListEntry(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListEntry8In *>(call.record());
    auto *dst = NamedBuffer<ZqGetListEntry6In, 1>(call, &zqhop::ReleaseOf<ReleaseListQuery>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZqGetListEntry6In &r = dst->record;
    r.control = src->control;
    r.getListFields = src->getListFields;
    r.sortList = src->sortList;
    r.maxRetrieve = src->maxRetrieve;
    r.mask = src->mask;
    int rc = CutName(src->schema, dst->names[0], &r.schema);
    if (rc == 0) rc = V8ToV1QualifierStruct(&src->qualifier, &r.qualifier);
    return rc ? call.Fail(rc) : call.Swap(&r);
}

void ReleaseStatistics(ZqGetEntryStatistics6In *r) {
    ReleaseMember(xdr_ZqQualifierStruct, &r->qualifier);
    ReleaseMember(xdr_ZqFieldValueOrArithStruct, &r->target);
}

void *GetEntryStatistics(zqhop::Call &call) {
    auto *src = static_cast<ZqGetEntryStatistics8In *>(call.record());
    auto *dst =
        NamedBuffer<ZqGetEntryStatistics6In, 1>(call, &zqhop::ReleaseOf<ReleaseStatistics>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZqGetEntryStatistics6In &r = dst->record;
    r.control = src->control;
    r.statistic = src->statistic;
    r.groupByList = src->groupByList;
    int rc = CutName(src->schema, dst->names[0], &r.schema);
    if (rc == 0) rc = V8ToV1QualifierStruct(&src->qualifier, &r.qualifier);
    if (rc == 0) rc = V8ToV1FieldValueOrArithStruct(&src->target, &r.target);
    return rc ? call.Fail(rc) : call.Swap(&r);
}

// The list of forms: the field-id filter is not carried.
void *GetListSchema(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListSchema8In *>(call.record());
    auto *dst = NamedBuffer<ZqGetListSchema6In, 1>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZqGetListSchema6In &r = dst->record;
    r.control = src->control;
    r.changedSince = src->changedSince;
    r.type = src->type;
    if (int rc = CutName(src->name, dst->names[0], &r.name)) return call.Fail(rc);
    return call.Swap(&r);
}

// A command that begins with '+' carries the password for the server to run it with: the
// password of the control record (scrambled under the call's time) scrambled again for the text
// the server runs, bytes 1 to 30 of a copy of the command. A shorter '+' command has no room for
// the password and goes as it stands.
constexpr size_t kSlot = ZQ_SQL_MENU_LEGACY_LEN;

template <typename R, char *R::*Command>
void ReleaseCommand(R *r) {
    free(r->*Command);
    r->*Command = nullptr;
}

template <typename R, char *R::*Command>
void *PasswordCommand(zqhop::Call &call) {
    auto *src = static_cast<R *>(call.record());
    const char *command = src->*Command;
    if (command == nullptr || command[0] != '+' || strlen(command) <= kSlot) return call.Swap(src);
    auto *dst = static_cast<R *>(
        call.Buffer(sizeof(R), &zqhop::ReleaseOf<ReleaseCommand<R, Command>>::Run));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    *dst = *src;
    dst->*Command = strdup(command);
    if (dst->*Command == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    char password[sizeof src->control.password + 1] = {};
    memcpy(password, src->control.password, sizeof src->control.password);
    DecryptPassword(static_cast<uint32_t>(src->control.operationTime), password);
    char form[kSlot + 1];
    int rc = ZqSqlMenuLegacyForCommand(password, command + kSlot + 1, form);
    memset(password, 0, sizeof password);
    if (rc != 0) return call.Fail(rc);
    memcpy(dst->*Command + 1, form, kSlot);
    memset(form, 0, sizeof form);
    return call.Swap(dst);
}

void *ListSchemaWithAlias(zqhop::Call &call) {
    return call.SwapTo(zqgetlistschemawithalias_7, call.record());
}

// ---- definition records, member by member ----------------------------------------------------
//
// A definition record of version 7 has the members of version 8's of the same names, less the
// ones version 7 lacks. Each member is one operation (a type with Apply and Release): shared as
// it stands, a name cut into a block of the buffer, a sub-record converted into its version-7
// form. A record is the list of its operations; the buffer's release frees what the conversions
// built, before each reuse, after the RPC and at the session's end.

// An operation that builds nothing into the buffer.
struct NothingBuilt {
    template <typename Dst>
    static void Release(Dst &) {}
};

// Shared with the argument (scalars by value, strings and lists by pointer and count).
template <auto S, auto D>
struct Same : NothingBuilt {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &) {
        static_assert(std::is_same_v<std::decay_t<decltype(s.*S)>, std::decay_t<decltype(d.*D)>>,
                      "a member of another type");
        d.*D = s.*S;
        return 0;
    }
};

// An object name cut into the buffer's name block I.
template <auto S, auto D, size_t I>
struct Cut : NothingBuilt {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &names) {
        return CutName(s.*S, names[I], &(d.*D));
    }
};

// A name-sized text version 7 bounds to 30 bytes: shared, a longer one refused.
template <auto S, auto D>
struct Bounded : NothingBuilt {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &) {
        const char *text = s.*S;
        if (text != nullptr && strnlen(text, sizeof(ZqNameType)) >= sizeof(ZqNameType))
            return ZQ_CONV_NAME_TOO_LONG;
        d.*D = s.*S;
        return 0;
    }
};

// A sub-record converted into its version-7 form; released with its version-7 routine, or as
// the converter shares parts of it with the argument.
template <auto Routine>
struct ByRoutine {
    template <typename R>
    static void Run(R *member) {
        ReleaseMember(Routine, member);
    }
};

// Converted references share their labels and descriptions: each reference's union goes, then
// the array.
struct SharedLabels {
    static void Run(ZqReferenceList *list) {
        for (u_int i = 0; list->ZqReferenceList_val && i < list->ZqReferenceList_len; ++i)
            ReleaseMember(xdr_ZqReferenceUnion, &list->ZqReferenceList_val[i].reference);
        free(list->ZqReferenceList_val);
        *list = {0, nullptr};
    }
};

template <auto S, auto D, auto Converter, typename Free>
struct Sub {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &) {
        return Converter(&(s.*S), &(d.*D));
    }
    template <typename Dst>
    static void Release(Dst &d) {
        Free::Run(&(d.*D));
    }
};

// Operations in order.
template <typename... Ops>
struct Group {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &names) {
        int rc = 0;
        ((rc = rc ? rc : Ops::Apply(s, d, names)), ...);
        return rc;
    }
    template <typename Dst>
    static void Release(Dst &d) {
        (Ops::Release(d), ...);
    }
};

// The first owner object of a container's list, as version 7 carries one. A list query carries
// the first owner's type whatever it is (its name only with type 2, an owner by name); a
// definition carries an owner by name alone, any other owner becomes none.
constexpr u_int kOwnedByName = 2;

template <auto S, auto D, bool AnyType>
struct FirstOwner : NothingBuilt {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &) {
        const ZqContainerOwnerObjList8 &list = s.*S;
        ZqContainerOwnerObj &owner = d.*D;
        memset(&owner, 0, sizeof owner);
        if (list.ZqContainerOwnerObjList8_len == 0 || list.ZqContainerOwnerObjList8_val == nullptr)
            return 0;
        const ZqContainerOwnerObj8 &first = list.ZqContainerOwnerObjList8_val[0];
        if (!AnyType && first.type != kOwnedByName) return 0;
        owner.type = first.type;
        if (first.type == kOwnedByName) V8ToV1NameType(first.ownerName, owner.ownerName);
        return 0;
    }
};

// A user name that is a 31-byte name at both versions, copied as a terminated string.
template <auto S, auto D>
struct UserName : NothingBuilt {
    template <typename Src, typename Dst, typename Names>
    static int Apply(const Src &s, Dst &d, Names &) {
        const char *name = s.*S;
        char *into = d.*D;
        size_t n = strnlen(name, sizeof(ZqNameType));
        if (n >= sizeof(ZqNameType)) return ZQ_CONV_NAME_TOO_LONG;
        memcpy(into, name, n);
        into[n] = '\0';
        return 0;
    }
};

// A record of N names built by its operations. On a failed conversion a record that releases on
// failure frees what it converted so far; any other keeps it until the buffer's next use.
template <typename Src, typename Dst, size_t N, bool ReleaseOnFailure, typename... Ops>
struct Record {
    using Buffer = WithNames<Dst, (N > 0 ? N : 1)>;
    static void Release(Buffer *b) { Group<Ops...>::Release(b->record); }
    static void *Run(zqhop::Call &call) {
        const auto *src = static_cast<const Src *>(call.record());
        auto *b =
            static_cast<Buffer *>(call.Buffer(sizeof(Buffer), &zqhop::ReleaseOf<Release>::Run));
        if (b == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
        if (int rc = Group<Ops...>::Apply(*src, b->record, b->names)) {
            if constexpr (ReleaseOnFailure) Release(b);
            return call.Fail(rc);
        }
        return call.Swap(&b->record);
    }
};

// Members of one name in both records (S and D name the two records where these are used).
#define ZQ_SAME(m) Same<&S::m, &D::m>
#define ZQ_CUT(m, i) Cut<&S::m, &D::m, i>
#define ZQ_SUB(m, converter, routine) Sub<&S::m, &D::m, converter, ByRoutine<routine>>

// Filters, escalations and active links, set and created: the connection, the qualifier and the
// two action lists converted (all released again when one fails), the names cut.
template <typename S, typename D>
using Renamed = Group<ZQ_SAME(mask), ZQ_CUT(newName, 1)>;
template <typename S, typename D>
using Created = Group<>;
template <typename S, typename D>
using FilterMembers = Group<ZQ_SAME(order), ZQ_SAME(opSet)>;
template <typename S, typename D>
using EscalationMembers = Group<ZQ_SAME(escalationTm)>;
template <typename S, typename D>
using ActiveLinkMembers = Group<ZQ_SAME(order), ZQ_SAME(groupList), ZQ_SAME(executeMask),
                                ZQ_SAME(controlField), ZQ_SAME(focusField)>;

template <typename S, typename D, template <typename, typename> class Kind,
          template <typename, typename> class Naming, auto Actions, auto ActionRoutine>
constexpr zqhop::CustomStep kWorkflow =
    Record<S, D, 2, true, ZQ_SAME(control), ZQ_SAME(enable), ZQ_SAME(helpText), ZQ_SAME(owner),
           ZQ_SAME(changeDiary), ZQ_SAME(objPropList), Kind<S, D>, ZQ_CUT(name, 0), Naming<S, D>,
           ZQ_SUB(workflowConnect, V8ToV1WorkflowConnectStruct, xdr_ZqWorkflowConnectStruct),
           ZQ_SUB(query, V8ToV1QualifierStruct, xdr_ZqQualifierStruct),
           ZQ_SUB(actionList, Actions, ActionRoutine),
           ZQ_SUB(elseList, Actions, ActionRoutine)>::Run;

template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kFilter =
    kWorkflow<S, D, FilterMembers, Naming, V8ToV6FilterActionList, xdr_ZqFilterActionList6>;
template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kEscalation =
    kWorkflow<S, D, EscalationMembers, Naming, V8ToV6FilterActionList, xdr_ZqFilterActionList6>;
template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kActiveLink =
    kWorkflow<S, D, ActiveLinkMembers, Naming, V8ToV6ActiveLinkActionList,
              xdr_ZqActiveLinkActionList6>;

// Forms, set and created: the compound definition converted, the default view dropped.
template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kSchema =
    Record<S, D, 2, false, ZQ_SAME(control), ZQ_SAME(groupList), ZQ_SAME(admingrpList),
           ZQ_SAME(getListFields), ZQ_SAME(sortList), ZQ_SAME(indexList), ZQ_SAME(helpText),
           ZQ_SAME(owner), ZQ_SAME(changeDiary), ZQ_SAME(objPropList), ZQ_CUT(name, 0),
           Naming<S, D>, ZQ_SUB(schema, V8ToV1CompoundSchema, xdr_ZqCompoundSchema)>::Run;

// Menus, set and created: the menu definition converted.
template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kCharMenu =
    Record<S, D, 2, false, ZQ_SAME(control), ZQ_SAME(refreshCode), ZQ_SAME(helpText),
           ZQ_SAME(owner), ZQ_SAME(changeDiary), ZQ_SAME(objPropList), ZQ_CUT(name, 0),
           Naming<S, D>, ZQ_SUB(menuDefn, V8ToV2CharMenuStruct, xdr_ZqCharMenuStruct2)>::Run;

// Views, set and created: locale and view type dropped.
template <typename S, typename D>
using ViewMask = Group<ZQ_SAME(mask)>;
template <typename S, typename D, template <typename, typename> class Extra>
constexpr zqhop::CustomStep kVui =
    Record<S, D, 2, false, ZQ_SAME(control), ZQ_SAME(vuiId), ZQ_SAME(dPropList), ZQ_SAME(helpText),
           ZQ_SAME(owner), ZQ_SAME(changeDiary), Extra<S, D>, ZQ_CUT(schema, 0),
           ZQ_CUT(vuiName, 1)>::Run;

// Containers, set and created: an owner by name alone, the references converted.
template <typename S, typename D, template <typename, typename> class Naming>
constexpr zqhop::CustomStep kContainer =
    Record<S, D, 2, false, ZQ_SAME(control), ZQ_SAME(groupList), ZQ_SAME(admingrpList),
           ZQ_SAME(mask), ZQ_SAME(label), ZQ_SAME(description), ZQ_SAME(type), ZQ_SAME(removeFlag),
           ZQ_SAME(helpText), ZQ_SAME(owner), ZQ_SAME(changeDiary), ZQ_SAME(objPropList),
           FirstOwner<&S::ownerObjList, &D::ownerObj, false>, ZQ_CUT(name, 0), Naming<S, D>,
           Sub<&S::references, &D::references, V8ToV1ReferenceList, SharedLabels>>::Run;
template <typename S, typename D>
using ContainerRenamed = Group<ZQ_CUT(newName, 1)>;

// Fields: the limit converted; a set drops the field mapping, a creation converts it (released
// again when the limit fails) after its data type passed.
template <typename S, typename D>
using FieldMembers =
    Group<ZQ_SAME(control), ZQ_SAME(fieldId), ZQ_SAME(option), ZQ_SAME(createMode),
          ZQ_SAME(defaultVal), ZQ_SAME(permissions), ZQ_SAME(dInstanceList), ZQ_SAME(helpText),
          ZQ_SAME(owner), ZQ_SAME(changeDiary), ZQ_CUT(schema, 0), ZQ_CUT(fieldName, 1)>;

template <typename S = ZqSetField8In, typename D = ZqSetField7In>
constexpr zqhop::CustomStep kSetField =
    Record<S, D, 2, false, FieldMembers<S, D>, ZQ_SAME(mask),
           ZQ_SUB(limit, V8ToV7FieldLimitStruct, xdr_ZqFieldLimitStruct7)>::Run;

template <typename S = ZqCreateField8In, typename D = ZqCreateField7In>
constexpr zqhop::CustomStep kCreateField =
    Record<S, D, 2, true, FieldMembers<S, D>, ZQ_SAME(reservedIdOK), ZQ_SAME(dataType),
           ZQ_SUB(fieldMap, V8ToV1FieldMappingStruct, xdr_ZqFieldMappingStruct),
           ZQ_SUB(limit, V8ToV7FieldLimitStruct, xdr_ZqFieldLimitStruct7)>::Run;

// The data type of a new field is checked before anything of the buffer changes.
void *CreateField(zqhop::Call &call) {
    if (!IsDataTypeSupportedInPreV8(static_cast<ZqCreateField8In *>(call.record())->dataType))
        return call.Fail(ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED);
    return kCreateField<>(call);
}

// Records of their own.
template <typename S = ZqExport8In, typename D = ZqExport6In>
constexpr zqhop::CustomStep kExport =
    Record<S, D, 0, false, ZQ_SAME(control), Bounded<&S::displayTag, &D::displayTag>,
           ZQ_SUB(structList, V8ToV1StructItemList, xdr_ZqStructItemList)>::Run;
template <typename S = ZqImport8In, typename D = ZqImport7In>
constexpr zqhop::CustomStep kImport =
    Record<S, D, 0, false, ZQ_SAME(control), ZQ_SAME(importBuf), ZQ_SAME(importOption),
           ZQ_SUB(structList, V8ToV1StructItemList, xdr_ZqStructItemList)>::Run;
template <typename S = ZqExpandQueryMenu8In, typename D = ZqExpandQueryMenu6In>
constexpr zqhop::CustomStep kExpandQueryMenu =
    Record<S, D, 0, false, ZQ_SAME(control),
           ZQ_SUB(queryMenu, V8ToV1CharMenuQueryStruct, xdr_ZqCharMenuQueryStruct)>::Run;
template <typename S = ZqValidateFormCache8In, typename D = ZqValidateFormCacheIn>
constexpr zqhop::CustomStep kValidateFormCache =
    Record<S, D, 0, false, ZQ_SAME(control), Bounded<&S::form, &D::form>,
           ZQ_SAME(mostRecentActLink), ZQ_SAME(mostRecentMenu)>::Run;
template <typename S = ZqGetMultipleFields8In, typename D = ZqGetMultipleFieldsIn>
constexpr zqhop::CustomStep kGetMultipleFields =
    Record<S, D, 1, false, ZQ_SAME(control), ZQ_SAME(fieldIdList), ZQ_SAME(mask),
           ZQ_CUT(schema, 0)>::Run;
template <typename S = ZqGetListContainer8In, typename D = ZqGetListContainerIn>
constexpr zqhop::CustomStep kGetListContainer =
    Record<S, D, 0, false, ZQ_SAME(control), ZQ_SAME(changedSince), ZQ_SAME(containerTypes),
           ZQ_SAME(attributes), FirstOwner<&S::ownerObjList, &D::ownerObj, true>>::Run;
template <typename S = ZqGetListUser8In, typename D = ZqGetListUser6In>
constexpr zqhop::CustomStep kGetListUser =
    Record<S, D, 0, false, ZQ_SAME(control), ZQ_SAME(userListType)>::Run;
template <typename S = ZqGetListGroup8In, typename D = ZqGetListGroup6In>
constexpr zqhop::CustomStep kGetListGroup =
    Record<S, D, 0, false, ZQ_SAME(control), UserName<&S::userName, &D::userName>>::Run;

#undef ZQ_SAME
#undef ZQ_CUT
#undef ZQ_SUB

#define ZQ_V7_CUT(procedure, buffer, Src, Dst, member) \
    CustomWith<CutOnly<Src, Dst, &Dst::member>>(procedure, buffer)
#define ZQ_V7_VALUES(procedure, buffer, Src, Dst) \
    CustomWith<EntryValues<Src, Dst>>(procedure, buffer)

const zqhop::Row kArgumentRows[] = {
    ZQ_V7_CUT("zqgetentry", "argGetEntry6In", ZqGetEntry8In, ZqGetEntry6In, schema),
    ZQ_V7_CUT("zqgetmultipleentries", "argGetMultipleEntries6In", ZqGetMultipleEntries8In,
              ZqGetMultipleEntries6In, schema),
    ZQ_V7_VALUES("zqsetentry", "argSetEntry6In", ZqSetEntry8In, ZqSetEntry6In),
    ZQ_V7_VALUES("zqcreateentry", "argCreateEntry6In", ZqCreateEntry8In, ZqCreateEntry6In),
    ZQ_V7_VALUES("zqmergeentry", "argMergeEntry6In", ZqMergeEntry8In, ZqMergeEntry6In),
    ZQ_V7_CUT("zqdeleteentry", "argDeleteEntry6In", ZqDeleteEntry8In, ZqDeleteEntry6In, schema),
    ZQ_V7_CUT("zqgetentryblob", "getEntryBlob6In", ZqGetEntryBLOB8In, ZqGetEntryBLOB6In, schema),
    ZQ_V7_CUT("zqcreatesupportfile", "setCreateSupportFile6In", ZqSetCreateSupportFile8In,
              ZqSetCreateSupportFile6In, name),
    ZQ_V7_CUT("zqsetsupportfile", "setCreateSupportFile6In", ZqSetCreateSupportFile8In,
              ZqSetCreateSupportFile6In, name),
    ZQ_V7_CUT("zqdeleteactivelink", "argDeleteActiveLink7In", ZqNameOnly8In, ZqNameOnly6In, name),
    ZQ_V7_CUT("zqdeletecharmenu", "argDeleteCharMenu7In", ZqNameOnly8In, ZqNameOnly6In, name),
    ZQ_V7_CUT("zqdeletecontainer", "deleteContainer6In", ZqNameOnly8In, ZqNameOnly6In, name),
    ZQ_V7_CUT("zqdeletefilter", "argDeleteFilter7In", ZqNameOnly8In, ZqNameOnly6In, name),
    ZQ_V7_CUT("zqdeleteescalation", "argDeleteEscalation7In", ZqNameOnly8In, ZqNameOnly6In, name),
    ZQ_V7_CUT("zqdeletefield", "argDeleteField6", ZqDeleteField8In, ZqDeleteField6In, schema),
    ZQ_V7_CUT("zqdeletemultiplefields", "deleteMultipleFields6In", ZqDeleteMultipleFields8In,
              ZqDeleteMultipleFields6In, schema),
    ZQ_V7_CUT("zqdeleteschema", "argDeleteSchema6In", ZqDeleteSchema8In, ZqDeleteSchema6In, name),
    ZQ_V7_CUT("zqdeletesupportfile", "deleteSupportFile6In", ZqDeleteSupportFile8In,
              ZqDeleteSupportFile6In, name),
    ZQ_V7_CUT("zqdeletevui", "deleteVui6In", ZqDeleteVUI8In, ZqDeleteVUI6In, name),
    ZQ_V7_CUT("zqgetlistfield", "getListField6In", ZqGetListField8In, ZqGetListField6In, name),
    ZQ_V7_CUT("zqgetlistsupportfile", "getListSupportFile6In", ZqGetListSupportFile8In,
              ZqGetListSupportFile6In, name),
    ZQ_V7_CUT("zqgetsupportfile", "getSupportFile6In", ZqGetSupportFile8In, ZqGetSupportFile6In,
              name),
    CustomWith<GetListEntry>("zqgetlistentry", "argGetListEntry6"),
    CustomWith<GetListEntry>("zqgetlistentrywithfields", "argGetListEntry6"),
    CustomWith<GetEntryStatistics>("zqgetentrystatistics", "argGetEntryStatistics6In"),
    CustomWith<GetListSchema>("zqgetlistschema", "argGetListSchema6"),
    ZQ_V7_CUT("zqgetlistfilter", "argGetListFilter7In", ZqGetListByName8In, ZqGetListByName6In,
              name),
    ZQ_V7_CUT("zqgetlistescalation", "getListEscalation6In", ZqGetListByName8In, ZqGetListByName6In,
              name),
    ZQ_V7_CUT("zqgetlistactivelink", "argGetListActiveLink7In", ZqGetListByName8In,
              ZqGetListByName6In, name),
    ZQ_V7_CUT("zqgetlistvui", "getListVui6In", ZqGetListByName8In, ZqGetListByName6In, name),
    ZQ_V7_CUT("zqgetlistfieldname", "getListFieldName6In", ZqGetListFieldName8In,
              ZqGetListFieldName6In, table),
    CustomWith<PasswordCommand<ZqGetListSQL6In, &ZqGetListSQL6In::sqlCommand>>("zqgetlistsql",
                                                                               "getListSQL6In"),
    CustomWith<PasswordCommand<ZqExecuteProcess6In, &ZqExecuteProcess6In::command>>(
        "zqexecuteprocess", "executeProcess6In"),
    zqhop::Custom<ListSchemaWithAlias>("zqgetlistschemawithalias"),
    // Definitions.
    CustomWith<kFilter<ZqSetFilter8In, ZqSetFilter7In, Renamed>>("zqsetfilter", "setFilter7In"),
    CustomWith<kFilter<ZqCreateFilter8In, ZqCreateFilter7In, Created>>("zqcreatefilter",
                                                                       "createFilter7In"),
    CustomWith<kEscalation<ZqSetEscalation8In, ZqSetEscalation7In, Renamed>>("zqsetescalation",
                                                                             "setEscalation7In"),
    CustomWith<kEscalation<ZqCreateEscalation8In, ZqCreateEscalation7In, Created>>(
        "zqcreateescalation", "createEscalation7In"),
    CustomWith<kActiveLink<ZqSetActiveLink8In, ZqSetActiveLink7In, Renamed>>("zqsetactivelink",
                                                                             "setActiveLink7In"),
    CustomWith<kActiveLink<ZqCreateActiveLink8In, ZqCreateActiveLink7In, Created>>(
        "zqcreateactivelink", "createActiveLink7In"),
    CustomWith<kSchema<ZqSetSchema8In, ZqSetSchema7In, Renamed>>("zqsetschema", "setSchema7In"),
    CustomWith<kSchema<ZqCreateSchema8In, ZqCreateSchema7In, Created>>("zqcreateschema",
                                                                       "createSchema7In"),
    CustomWith<kCharMenu<ZqSetCharMenu8In, ZqSetCharMenu7In, Renamed>>("zqsetcharmenu",
                                                                       "setCharMenu7In"),
    CustomWith<kCharMenu<ZqCreateCharMenu8In, ZqCreateCharMenu7In, Created>>("zqcreatecharmenu",
                                                                             "createCharMenu7In"),
    CustomWith<kVui<ZqSetVUI8In, ZqSetVUI6In, ViewMask>>("zqsetvui", "argSetVui6"),
    CustomWith<kVui<ZqCreateVUI8In, ZqCreateVUI6In, Created>>("zqcreatevui", "argCreateVui6"),
    CustomWith<kContainer<ZqSetContainer8In, ZqSetContainer7In, ContainerRenamed>>(
        "zqsetcontainer", "setContainer7In"),
    CustomWith<kContainer<ZqCreateContainer8In, ZqCreateContainer7In, Created>>(
        "zqcreatecontainer", "createContainer7In"),
    CustomWith<kSetField<>>("zqsetfield", "setField7In"),
    CustomWith<CreateField>("zqcreatefield", "createField7In"),
    CustomWith<kExport<>>("zqexport", "argExport6"),
    CustomWith<kImport<>>("zqimport", "import7In"),
    CustomWith<kExpandQueryMenu<>>("zqexpandquerymenu", "argExpandQueryMenu6In"),
    CustomWith<kValidateFormCache<>>("zqvalidateformcache", "validateFormCacheIn"),
    CustomWith<kGetMultipleFields<>>("zqgetmultiplefields", "argGetMultipleFieldsIn"),
    CustomWith<kGetListContainer<>>("zqgetlistcontainer", "argGetListContainer7"),
    CustomWith<kGetListUser<>>("zqgetlistuser", "argGetListUser6"),
    CustomWith<kGetListGroup<>>("zqgetlistgroup", "getListGroup6In"),
    // Definitions read back: the name cut, the rest the same.
    ZQ_V7_CUT("zqgetschema", "argGetSchema6In", ZqNameMask8In, ZqNameMask6In, name),
    ZQ_V7_CUT("zqgetfilter", "argGetFilter7In", ZqNameMask8In, ZqNameMask6In, name),
    ZQ_V7_CUT("zqgetescalation", "getEscalation6In", ZqNameMask8In, ZqNameMask6In, name),
    ZQ_V7_CUT("zqgetactivelink", "argGetActiveLink7In", ZqNameMask8In, ZqNameMask6In, name),
    ZQ_V7_CUT("zqgetcharmenu", "argGetCharMenu6In", ZqGetCharMenu8In, ZqGetCharMenu6In, name),
    ZQ_V7_CUT("zqgetfield", "argGetField6", ZqGetField8In, ZqGetField6In, schema),
    ZQ_V7_CUT("zqgetvui", "getVui6In", ZqGetVUI8In, ZqGetVUI6In, schema),
    ZQ_V7_CUT("zqgetcontainer", "getContainerIn", ZqGetContainer8In, ZqGetContainerIn, name),
};

#undef ZQ_V7_CUT
#undef ZQ_V7_VALUES

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo7, 7, zqhop::Side::Argument, kArgumentRows);

// ---- the stand-in for the list of forms with aliases ---------------------------------------
//
// Version 7 has no such procedure: the stand-in sits where the stub would and lists the forms
// with the version-7 list of forms on the same client, inside the call in progress (no second
// lock, nothing recorded); the step up gives each name an empty alias. Its answer is a result
// slot of its own beyond the stubs' slots.

namespace {
constexpr int kAliasSlot = ZQ_STUB_SLOT_TOTAL;
}  // namespace

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt) {
    auto *arg = static_cast<ZqGetListSchemaWithAliasIn *>(argument);
    auto *out = static_cast<ZqGetListSchemaWithAliasOut *>(
        AssignRPCBufferStruct(sizeof(ZqGetListSchemaWithAliasOut), kAliasSlot, ZQ_STUB_SLOT_TOTAL));
    if (out == nullptr || arg == nullptr) return nullptr;
    memset(out, 0, sizeof *out);
    ZqGetListSchema6In in = {};
    char name[kNameBlock] = {};
    in.control = arg->control;
    in.changedSince = arg->changedSince;
    in.type = arg->type;
    int rc = CutName(arg->name ? arg->name : "", name, &in.name);
    if (rc != 0) {
        ZQAddErrorMessage(reinterpret_cast<ZQStatusList *>(&out->status), ZQ_RETURN_ERROR, rc, "");
        return out;
    }
    auto *res = static_cast<ZqGetListOfNames6Out *>(zqgetlistschema_7(&in, clnt));
    // A failed request is the stand-in's failure, as a stub's would be.
    if (res == nullptr) return nullptr;
    int worst = 0;
    for (u_int i = 0; i < res->status.ZqStatusList6_len; ++i)
        if (res->status.ZqStatusList6_val[i].messageType > static_cast<u_int>(worst))
            worst = static_cast<int>(res->status.ZqStatusList6_val[i].messageType);
    // The answer's control record is the list's (the argument's belongs to its buffer).
    out->control = res->control;
    memset(&res->control, 0, sizeof res->control);
    if (worst >= ZQ_RETURN_ERROR) {
        // The list's messages become the answer's; no names.
        out->status = res->status;
        res->status = {0, nullptr};
    } else if ((rc = V1NameListToV8TextStringList(&res->nameList, &out->nameList)) != 0) {
        ZQAddErrorMessage(reinterpret_cast<ZQStatusList *>(&out->status), ZQ_RETURN_ERROR, rc, "");
    }
    ReleaseMember(xdr_ZqGetListOfNames6Out, res);
    return out;
}
