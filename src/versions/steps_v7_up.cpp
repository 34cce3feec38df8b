// The results of the step between protocol versions 7 and 8: a version-7 server's answer in the
// version-8 form, for the calls whose result records version 8 changed.
//
// Every converted result takes one shape, and each part of it is held by one record alone: the
// control record, the status list and the members of the same form move up into the version-8
// record (names are copied into its own name fields), leaving the reply empty of them; each
// member of another form is converted into the new record, and the version-7 member read is
// released whether or not that worked (what a converter shares with its source is taken out of
// the old member first, so only the new record reaches it). The first conversion that fails ends
// the step with its number: the engine then releases the buffer whole (what moved up and the
// members converted so far), which leaves it cleared, and the reply with what it still holds. A
// later step that refuses the result releases the buffer the same way. Members new at version 8
// stay zero: a form's default view, a view's locale and type, the guides of the form cache check.
//
// The stand-in for the list of forms with aliases answers in the version-8 form already: going
// up it gets an empty alias per name.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include <type_traits>

#include "base/record_alloc.h"

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "zq_schema.h"
#include "zq_stubs.h"

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);

namespace {

using zqold::CustomWith;
using zqold::MoveControl;
using zqold::ReleaseMember;

template <auto M>
struct MemberOf;
template <typename R, typename T, T R::*P>
struct MemberOf<P> {
    using Record = R;
};

// A member whose form changed: From of the version-7 record converted into To of the version-8
// record. Share, run after a conversion that worked, takes out of the old member what the new
// one shares with it, so that the old member's release leaves that alone.
template <auto From, auto To, auto Convert, auto FromRoutine, auto Share = nullptr>
struct Part {
    using Src = typename MemberOf<From>::Record;
    using Dst = typename MemberOf<To>::Record;
    static int Run(Src *src, Dst *dst) {
        int rc = Convert(&(src->*From), &(dst->*To));
        if constexpr (!std::is_null_pointer_v<decltype(Share)>)
            if (rc == 0) Share(&(src->*From));
        ReleaseMember(FromRoutine, &(src->*From));
        return rc;
    }
};

// When the chain is abandoned the converted result goes whole, and the buffer is left cleared.
template <typename Src, typename Dst, bool_t (*Routine)(XDR *, Dst *), void (*Move)(Src *, Dst *),
          typename... Parts>
void *Converted(zqhop::Call &call) {
    auto *src = static_cast<Src *>(call.record());
    auto *dst = static_cast<Dst *>(
        call.Buffer(sizeof(Dst), &zqhop::ReleaseOf<zqhop::ReleaseWhole<Dst, Routine>>::Run));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    MoveControl(src, dst);
    if constexpr (Move != nullptr) Move(src, dst);
    int rc = 0;
    ((rc = rc != 0 ? rc : Parts::Run(src, dst)), ...);
    return rc != 0 ? call.Fail(rc) : call.Swap(dst);
}

// ---- members of the same form

// A member of the same form moves up (a counted list or byte block is one anonymous record per
// member, of the same layout). A name is copied into the new record's own field: a field of the
// same size takes it as it came, a longer one the bytes before the terminator, terminated (never
// cut either way).
template <typename T, typename F>
void Move(T &to, F &from) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) >= sizeof(F), "one form");
    if constexpr (std::is_array_v<T> && sizeof(T) > sizeof(F)) {
        size_t n = strnlen(from, sizeof from);
        memcpy(to, from, n);
        to[n] = '\0';
    } else if constexpr (std::is_array_v<T>) {
        memcpy(to, from, sizeof to);
    } else {
        static_assert(sizeof(T) == sizeof(F), "one layout");
        memcpy(static_cast<void *>(&to), &from, sizeof to);
        memset(static_cast<void *>(&from), 0, sizeof from);
    }
}

#define ZQ_MOVE(member) Move(dst->member, src->member);

// The help text, change history and properties of a definition.
template <typename Src, typename Dst>
void MoveHistory(Src *src, Dst *dst) {
    ZQ_MOVE(helpText)
    ZQ_MOVE(timestamp)
    ZQ_MOVE(owner)
    ZQ_MOVE(lastChanged)
    ZQ_MOVE(changeDiary)
    if constexpr (requires { dst->objPropList; }) {
        ZQ_MOVE(objPropList)
    }
}

void MoveOfListEntry(ZqGetListEntry6Out *src, ZqGetListEntry8Out *dst) {
    ZQ_MOVE(numMatches)
}

void MoveOfSchema(ZqGetSchema7Out *src, ZqGetSchema8Out *dst) {
    ZQ_MOVE(groupList)
    ZQ_MOVE(admingrpList)
    ZQ_MOVE(getListFields)
    ZQ_MOVE(sortList)
    ZQ_MOVE(indexList)
    MoveHistory(src, dst);
}

void MoveOfField(ZqGetField7Out *src, ZqGetField8Out *dst) {
    ZQ_MOVE(fieldName)
    ZQ_MOVE(dataType)
    ZQ_MOVE(option)
    ZQ_MOVE(createMode)
    ZQ_MOVE(defaultVal)
    ZQ_MOVE(permissions)
    ZQ_MOVE(dInstanceList)
    MoveHistory(src, dst);
}

void MoveOfFields(ZqGetMultipleFieldsOut *src, ZqGetMultipleFields8Out *dst) {
    ZQ_MOVE(existList)
    ZQ_MOVE(fieldIdList)
    ZQ_MOVE(dataTypeList)
    ZQ_MOVE(optionList)
    ZQ_MOVE(createModeList)
    ZQ_MOVE(defaultValList)
    ZQ_MOVE(permissionList)
    ZQ_MOVE(dInstanceListList)
    ZQ_MOVE(helpTextList)
    ZQ_MOVE(timestampList)
    ZQ_MOVE(ownerList)
    ZQ_MOVE(lastChangedList)
    ZQ_MOVE(changeDiaryList)
}

void MoveOfCharMenu(ZqGetCharMenu7Out *src, ZqGetCharMenu8Out *dst) {
    ZQ_MOVE(refreshCode)
    MoveHistory(src, dst);
}

void MoveOfFilter(ZqGetFilter7Out *src, ZqGetFilter8Out *dst) {
    ZQ_MOVE(order)
    ZQ_MOVE(opSet)
    ZQ_MOVE(enable)
    MoveHistory(src, dst);
}

void MoveOfEscalation(ZqGetEscalation7Out *src, ZqGetEscalation8Out *dst) {
    ZQ_MOVE(escalationTm)
    ZQ_MOVE(enable)
    MoveHistory(src, dst);
}

void MoveOfActiveLink(ZqGetActiveLink7Out *src, ZqGetActiveLink8Out *dst) {
    ZQ_MOVE(order)
    ZQ_MOVE(groupList)
    ZQ_MOVE(executeMask)
    ZQ_MOVE(controlField)
    ZQ_MOVE(focusField)
    ZQ_MOVE(enable)
    MoveHistory(src, dst);
}

void MoveOfVui(ZqGetVUI6Out *src, ZqGetVUI8Out *dst) {
    ZQ_MOVE(vuiName)
    ZQ_MOVE(dPropList)
    MoveHistory(src, dst);
}

void MoveOfContainer(ZqGetContainer7Out *src, ZqGetContainer8Out *dst) {
    ZQ_MOVE(groupList)
    ZQ_MOVE(admingrpList)
    ZQ_MOVE(label)
    ZQ_MOVE(description)
    ZQ_MOVE(type)
    MoveHistory(src, dst);
}

void MoveOfFormCache(ZqValidateFormCacheOut *src, ZqValidateFormCache8Out *dst) {
    ZQ_MOVE(formLastModified)
    ZQ_MOVE(numActLinkOnForm)
    ZQ_MOVE(numActLinkSince)
    ZQ_MOVE(groupsLastChanged)
    ZQ_MOVE(userLastChanged)
}

#undef ZQ_MOVE

// ---- members of another form

// The new entries share their ids and descriptions with the old ones: only the old array goes.
void ShareEntries(ZqEntryListList4 *list) {
    for (u_int i = 0; list->ZqEntryListList4_val && i < list->ZqEntryListList4_len; ++i)
        memset(&list->ZqEntryListList4_val[i], 0, sizeof list->ZqEntryListList4_val[i]);
}

// The new references share their labels and descriptions with the old ones.
void ShareReferenceTexts(ZqReferenceList *list) {
    for (u_int i = 0; list->ZqReferenceList_val && i < list->ZqReferenceList_len; ++i) {
        ZqReferenceStruct &r = list->ZqReferenceList_val[i];
        memset(&r.label, 0, sizeof r.label);
        memset(&r.description, 0, sizeof r.description);
    }
}

// A container's one owner becomes the only element of the version-8 owner list.
int OwnerList(const ZqContainerOwnerObj *owner, ZqContainerOwnerObjList8 *list) {
    auto *first =
        static_cast<ZqContainerOwnerObj8 *>(ZqRecordCalloc(1, sizeof(ZqContainerOwnerObj8)));
    if (first == nullptr) return ZQ_ERROR_NO_MEMORY;
    if (int rc = V1ToV8ContainerOwnerObj(owner, first)) {
        ZqRecordFree(first);
        return rc;
    }
    list->ZqContainerOwnerObjList8_len = 1;
    list->ZqContainerOwnerObjList8_val = first;
    return 0;
}

// One member of the same name converted, the old one released by its record form's routine.
#define ZQ_PART(Src, Dst, member, convert, From) \
    Part<&Src::member, &Dst::member, convert, xdr_##From>
// The parts of filters, escalations and active links.
#define ZQ_WORKFLOW_PARTS(Src, Dst, convert, Actions)                                         \
    ZQ_PART(Src, Dst, workflowConnect, V1ToV8WorkflowConnectStruct, ZqWorkflowConnectStruct), \
        ZQ_PART(Src, Dst, query, V1ToV8QualifierStruct, ZqQualifierStruct),                   \
        ZQ_PART(Src, Dst, actionList, convert, Actions),                                      \
        ZQ_PART(Src, Dst, elseList, convert, Actions)
#define ZQ_UP(procedure, buffer, Src, Dst, move, ...) \
    CustomWith<Converted<Src, Dst, xdr_##Dst, move __VA_OPT__(, ) __VA_ARGS__>>(procedure, buffer)
#define ZQ_NAMES(procedure)                                                                  \
    ZQ_UP(procedure, "getListOfNames8", ZqGetListOfNames6Out, ZqGetListOfNames8Out, nullptr, \
          ZQ_PART(ZqGetListOfNames6Out, ZqGetListOfNames8Out, nameList,                      \
                  V1NameListToV8TextStringList, ZqNameList))

const zqhop::Row kResultRows[] = {
    ZQ_UP("zqgetlistentry", "getListEntry8Out", ZqGetListEntry6Out, ZqGetListEntry8Out,
          MoveOfListEntry,
          Part<&ZqGetListEntry6Out::entryList, &ZqGetListEntry8Out::entryList, V4ToV8EntryListList,
               xdr_ZqEntryListList4, ShareEntries>),
    ZQ_UP(
        "zqgetschema", "getSchema8Out", ZqGetSchema7Out, ZqGetSchema8Out, MoveOfSchema,
        ZQ_PART(ZqGetSchema7Out, ZqGetSchema8Out, schema, V1ToV8CompoundSchema, ZqCompoundSchema)),
    // The five lists of names share one buffer: a result is good until the next of them.
    ZQ_NAMES("zqgetlistschema"),
    ZQ_NAMES("zqgetlistcharmenu"),
    ZQ_NAMES("zqgetlistfilter"),
    ZQ_NAMES("zqgetlistactivelink"),
    ZQ_NAMES("zqgetlistescalation"),
    ZQ_UP("zqgetfield", "getField8Out", ZqGetField7Out, ZqGetField8Out, MoveOfField,
          ZQ_PART(ZqGetField7Out, ZqGetField8Out, fieldMap, V1ToV8FieldMappingStruct,
                  ZqFieldMappingStruct),
          ZQ_PART(ZqGetField7Out, ZqGetField8Out, limit, V7ToV8FieldLimitStruct,
                  ZqFieldLimitStruct7)),
    ZQ_UP("zqgetmultiplefields", "getMultipleFields8Out", ZqGetMultipleFieldsOut,
          ZqGetMultipleFields8Out, MoveOfFields,
          ZQ_PART(ZqGetMultipleFieldsOut, ZqGetMultipleFields8Out, fieldNameList, V1ToV8NameList,
                  ZqNameList),
          ZQ_PART(ZqGetMultipleFieldsOut, ZqGetMultipleFields8Out, fieldMapList,
                  V1ToV8FieldMappingList, ZqFieldMappingList),
          ZQ_PART(ZqGetMultipleFieldsOut, ZqGetMultipleFields8Out, limitList, V1ToV8FieldLimitList,
                  ZqFieldLimitList)),
    ZQ_UP("zqgetcharmenu", "getCharMenu8Out", ZqGetCharMenu7Out, ZqGetCharMenu8Out, MoveOfCharMenu,
          ZQ_PART(ZqGetCharMenu7Out, ZqGetCharMenu8Out, menuDefn, V2ToV8CharMenuStruct,
                  ZqCharMenuStruct2)),
    ZQ_UP("zqgetfilter", "getFilter8Out", ZqGetFilter7Out, ZqGetFilter8Out, MoveOfFilter,
          ZQ_WORKFLOW_PARTS(ZqGetFilter7Out, ZqGetFilter8Out, V6ToV8FilterActionList,
                            ZqFilterActionList6)),
    ZQ_UP("zqgetescalation", "getEscalation8Out", ZqGetEscalation7Out, ZqGetEscalation8Out,
          MoveOfEscalation,
          ZQ_WORKFLOW_PARTS(ZqGetEscalation7Out, ZqGetEscalation8Out, V6ToV8FilterActionList,
                            ZqFilterActionList6)),
    ZQ_UP("zqgetactivelink", "getActiveLink8Out", ZqGetActiveLink7Out, ZqGetActiveLink8Out,
          MoveOfActiveLink,
          ZQ_WORKFLOW_PARTS(ZqGetActiveLink7Out, ZqGetActiveLink8Out, V6ToV8ActiveLinkActionList,
                            ZqActiveLinkActionList6)),
    ZQ_UP("zqgetlistuser", "getListUser8Out", ZqGetListUser6Out, ZqGetListUser8Out, nullptr,
          ZQ_PART(ZqGetListUser6Out, ZqGetListUser8Out, userList, V3ToV8UserInfoList,
                  ZqUserInfoList3)),
    ZQ_UP("zqexpandquerymenu", "expandQueryMenu8Out", ZqExpandQueryMenu6Out, ZqExpandQueryMenu8Out,
          nullptr,
          ZQ_PART(ZqExpandQueryMenu6Out, ZqExpandQueryMenu8Out, charMenuList,
                  V2ToV8CharMenuItemList, ZqCharMenuItemList2)),
    ZQ_UP("zqgetlistfieldname", "getListFieldName8Out", ZqGetListFieldName6Out,
          ZqGetListFieldName8Out, nullptr,
          ZQ_PART(ZqGetListFieldName6Out, ZqGetListFieldName8Out, fieldList, V1ToV8NameList,
                  ZqNameList)),
    ZQ_UP("zqgetvui", "getVUI8Out", ZqGetVUI6Out, ZqGetVUI8Out, MoveOfVui),
    ZQ_UP("zqgetlistcontainer", "getListContainer8Out", ZqGetListContainerOut,
          ZqGetListContainer8Out, nullptr,
          ZQ_PART(ZqGetListContainerOut, ZqGetListContainer8Out, conList, V1ToV8ContainerInfoList,
                  ZqContainerInfoList)),
    ZQ_UP("zqgetcontainer", "getContainer8Out", ZqGetContainer7Out, ZqGetContainer8Out,
          MoveOfContainer,
          Part<&ZqGetContainer7Out::ownerObj, &ZqGetContainer8Out::ownerObjList, OwnerList,
               xdr_ZqContainerOwnerObj>,
          Part<&ZqGetContainer7Out::references, &ZqGetContainer8Out::references,
               V1ToV8ReferenceList, xdr_ZqReferenceList, ShareReferenceTexts>),
    ZQ_UP("zqvalidateformcache", "validateFormCache8Out", ZqValidateFormCacheOut,
          ZqValidateFormCache8Out, MoveOfFormCache,
          ZQ_PART(ZqValidateFormCacheOut, ZqValidateFormCache8Out, menuSinceList,
                  V1NameListToV8TextStringList, ZqNameList)),
};

#undef ZQ_NAMES
#undef ZQ_UP
#undef ZQ_WORKFLOW_PARTS
#undef ZQ_PART

}  // namespace

ZQ_HOP_STEP(kStepResponseFrom7, 7, zqhop::Side::Response, kResultRows);

// The stand-in's answer goes up as a stub's reply would: the next step takes it for the reply the
// chain started from, so a later refusal releases it (names and aliases).
extern "C" void *ZqMapResponseFromVersion7(ZqStubProc *stub, void *response) {
    if (*stub != zqgetlistschemawithalias_7) return zqhop::Run(&kStepResponseFrom7, stub, response);
    auto *r = static_cast<ZqGetListSchemaWithAliasOut *>(response);
    if (ZqMapperThreadSlots() == nullptr) return nullptr;
    *stub = zqhop::StubAt("zqgetlistschemawithalias", 8);
    u_int n = r->nameList.ZqTextStringList_val ? r->nameList.ZqTextStringList_len : 0;
    if (n != 0) {
        r->aliasList.ZqTextStringList_val =
            static_cast<ZqTextString *>(ZqRecordCalloc(n, sizeof(ZqTextString)));
        if (r->aliasList.ZqTextStringList_val == nullptr) {
            // The caller gets none of the answer.
            ReleaseMember(xdr_ZqGetListSchemaWithAliasOut, r);
            return ReturnMappingError(stub, ZQ_ERROR_NO_MEMORY);
        }
        r->aliasList.ZqTextStringList_len = n;
    }
    return r;
}
