// The step between protocol versions 10 and 9. The control record has the same form at both
// versions; only its authentication string changes: a version-9 server reads the caller's text
// alone where version 10 sends "length:text:address". Most calls keep their record, the string
// rewritten in place (the record is always a conversion buffer of the step above, never the
// caller's). Records version 10 changed are copied member by member into buffers of this step;
// the four procedures version 9 lacks are refused, and so is an export that asks for a workflow
// lock, which the version-9 record cannot carry.
//
// The definitions read back and the menus expanded come back in version-9 forms and are brought
// into the version-10 form by the result step (old_results.h): the reply is taken over by the
// step's buffer, the sub-records of another form converted. Filters, escalations and menus read
// several at a time are converted element by element, as the single ones are.
//
// Not converted here, and so refused (288) rather than sent in a form the server would misread:
// the list of views by ids (whose two forms have different members).
#include <openssl/crypto.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "text/mbutil.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"
#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_results.h"
#include "versions/old_steps.h"
#include "wire/xdr_session.h"
#include "zq_schema.h"

extern "C" void ZQMapV10ControlToV9(ZqControlStruct6 *control) {
    if (control == nullptr) return;
    u_int count = control->authString.bytes.bytes_len;
    u_char *bytes = control->authString.bytes.bytes_val;
    if (count == 0 || bytes == nullptr) return;
    // The length the session wrote before the first colon; without a colon the bytes are not the
    // version-10 form and stay as they are.
    const u_char *colon = static_cast<const u_char *>(memchr(bytes, ':', count));
    if (colon == nullptr) return;
    size_t start = static_cast<size_t>(colon - bytes) + 1;
    size_t n = 0;
    for (const u_char *p = bytes; p < colon && *p >= '0' && *p <= '9'; ++p)
        n = n > count ? n : n * 10 + static_cast<size_t>(*p - '0');
    // Never more than the bytes after the colon.
    if (n > count - start) n = count - start;
    memmove(bytes, bytes + start, n);
    memset(bytes + n, 0, count - n);
}

namespace {

using zqold::Control6Of;
using zqold::CustomWith;

// The record passes, its authentication string in the version-9 form.
void *RewriteControl(zqhop::Call &call) {
    ZQMapV10ControlToV9(Control6Of(call.record()));
    return call.Swap(call.record());
}

// The argument record in the buffer of the row, emptied and zeroed; NULL when it cannot be had.
template <typename T>
T *BufferOf(zqhop::Call &call, zqhop::Release release = nullptr) {
    return static_cast<T *>(call.Buffer(sizeof(T), release));
}

void *GetListEntry(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListEntry10In *>(call.record());
    auto *dst = BufferOf<ZqGetListEntry8In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    dst->schema = src->schema;
    dst->qualifier = src->qualifier;
    dst->getListFields = src->getListFields;
    dst->sortList = src->sortList;
    dst->firstRetrieve = src->firstRetrieve;
    dst->maxRetrieve = src->maxRetrieve;
    dst->mask = src->mask;  // useLocale is not carried
    return call.Swap(dst);
}

// The list of entries with fields: a version-9 server answers with the structured list, whose
// texts go through the usual code-set conversion (the version-10 answer is an opaque buffer).
void *GetListEntryWithFields(zqhop::Call &call) {
    if (ZqWireSessionState *wire = ZqWireThreadState()) wire->skipSvrClntBytesConversion = FALSE;
    return GetListEntry(call);
}

// Its version-9 answer goes up as it came, under the version-10 stub, which no step above knows;
// the session notes it, so that the dispatcher skips the step from 10 and the call reads the
// version-9 layout.
void *ListWithFieldsResult(zqhop::Call &call) {
    ZQBoolean *noted = ZqMapperThreadResponseFromVersion9();
    if (noted == nullptr) return nullptr;
    *noted = TRUE;
    // No step above copies its control record: the strings the server echoed go here.
    auto *r = static_cast<ZqGetListEntryWithFields6Out *>(call.record());
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqControlStruct6),
             reinterpret_cast<char *>(&r->control));
    return call.Swap(r);
}

void *DeleteSchema(zqhop::Call &call) {
    auto *src = static_cast<ZqDeleteObjectIn *>(call.record());
    auto *dst = BufferOf<ZqDeleteSchema8In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    dst->name = src->name;
    dst->deleteOption = src->deleteOption;
    return call.Swap(dst);
}

// The other deletions lose their delete option.
void *DeleteByName(zqhop::Call &call) {
    auto *src = static_cast<ZqDeleteObjectIn *>(call.record());
    auto *dst = BufferOf<ZqNameOnly8In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    dst->name = src->name;
    return call.Swap(dst);
}

void *Export(zqhop::Call &call) {
    auto *src = static_cast<ZqExport10In *>(call.record());
    if (src->lockInfo.lockType != 0) return call.Fail(ZQ_ERROR_EXPORT_LOCK_NOT_SUPPORTED);
    auto *dst = BufferOf<ZqExport8In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    dst->structList = src->structList;
    dst->displayTag = src->displayTag;
    dst->vuiType = src->vuiType;
    return call.Swap(dst);
}

// Version 9 knows the four lowest bits of the import options only.
void *Import(zqhop::Call &call) {
    auto *src = static_cast<ZqImport8In *>(call.record());
    auto *dst = BufferOf<ZqImport8In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    *dst = *src;
    dst->importOption = src->importOption & 0xFu;
    return call.Swap(dst);
}

// A version-9 server lists every menu changed since the time: the form, active-link and property
// filters are not carried.
void *GetListCharMenu(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListCharMenu10In *>(call.record());
    auto *dst = BufferOf<ZqGetListTimeOnly6In>(call);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    dst->changedSince = src->changedSince;
    return call.Swap(dst);
}

// The password of a group list travels scrambled under the call's time; a version-10 password of
// more than 30 bytes is the cipher text and is decrypted first.
constexpr size_t kOldPassword = 30;
constexpr size_t kWork = 120;

void ReleaseGroupPassword(ZqGetListGroup8In *record) {
    if (record->password) OPENSSL_cleanse(record->password, strlen(record->password));
    free(record->password);
    record->password = nullptr;
}

void *GetListGroup(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListGroup10In *>(call.record());
    auto *dst = BufferOf<ZqGetListGroup8In>(call, &zqhop::ReleaseOf<ReleaseGroupPassword>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    dst->password = static_cast<char *>(calloc(1, kOldPassword + 1));
    if (dst->password == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;
    memcpy(dst->userName, src->userName, sizeof dst->userName);
    if (src->password == nullptr) return call.Swap(dst);  // an empty password text
    char work[kWork + 1] = {};
    mbstrncpy(work, src->password, kWork);
    work[kWork] = '\0';
    int rc = 0;
    if (strlen(work) > kOldPassword) {
        ZQBufStruct key = {0, nullptr};
        rc = ZqGetPasswordKey(&key);
        if (rc == 0) rc = DecryptCharPasswordEx(&key, work);
        if (key.buffer) {
            OPENSSL_cleanse(key.buffer, key.bufSize);
            free(key.buffer);
        }
    }
    if (rc == 0) {
        EncryptPassword(static_cast<uint32_t>(dst->control.operationTime), work);
        mbstrncpy(dst->password, work, kOldPassword);
        dst->password[kOldPassword] = '\0';
    }
    OPENSSL_cleanse(work, sizeof work);
    return rc == 0 ? call.Swap(dst) : call.Fail(rc);
}

// ---- definitions -------------------------------------------------------------------------------
// The members version 9 has are copied (shared with the record handed in); the sub-records
// version 10 changed are converted into the buffer, which owns them until its next use.

#define ZQ_V9_COPY(member) dst->member = src->member;

template <typename Src, typename Dst>
void CopySchemaMembers(const Src *src, Dst *dst) {
    ZQ_V9_COPY(control)
    ZQ_V9_COPY(name)
    ZQ_V9_COPY(schema)
    ZQ_V9_COPY(groupList)
    ZQ_V9_COPY(admingrpList)
    ZQ_V9_COPY(getListFields)
    ZQ_V9_COPY(sortList)
    ZQ_V9_COPY(defaultVui)
    ZQ_V9_COPY(helpText)
    ZQ_V9_COPY(owner)
    ZQ_V9_COPY(changeDiary)
    ZQ_V9_COPY(objPropList)
    if constexpr (requires { dst->newName; }) {
        ZQ_V9_COPY(mask)
        ZQ_V9_COPY(newName)
    }
}

// Forms: the inheritance list, the archive information and the set option are not carried.
template <typename Src, typename Dst>
void *Schema(zqhop::Call &call) {
    auto *src = static_cast<Src *>(call.record());
    auto *dst = BufferOf<Dst>(
        call, &zqhop::ReleaseOf<zqhop::MemberRelease<&Dst::indexList, xdr_ZqIndexList>::Run>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    CopySchemaMembers(src, dst);
    if (int rc = V10ToV1ZqIndexList(&src->indexList, &dst->indexList)) return call.Fail(rc);
    return call.Swap(dst);
}

template <typename R>
void ReleaseFieldParts(R *r) {
    zqhop::MemberRelease<&R::fieldMap, xdr_ZqFieldMappingStruct8>::Run(r);
    zqhop::MemberRelease<&R::limit, xdr_ZqFieldLimitStruct8>::Run(r);
}

template <typename Src, typename Dst>
void *Field(zqhop::Call &call) {
    auto *src = static_cast<Src *>(call.record());
    auto *dst = BufferOf<Dst>(call, &zqhop::ReleaseOf<ReleaseFieldParts<Dst>>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    ZQ_V9_COPY(control)
    ZQ_V9_COPY(schema)
    ZQ_V9_COPY(fieldId)
    ZQ_V9_COPY(fieldName)
    ZQ_V9_COPY(option)
    ZQ_V9_COPY(createMode)
    ZQ_V9_COPY(defaultVal)
    ZQ_V9_COPY(permissions)
    ZQ_V9_COPY(dInstanceList)
    ZQ_V9_COPY(helpText)
    ZQ_V9_COPY(owner)
    ZQ_V9_COPY(changeDiary)
    if constexpr (requires { dst->mask; }) {
        ZQ_V9_COPY(mask)
    } else {
        ZQ_V9_COPY(reservedIdOK)
        ZQ_V9_COPY(dataType)
    }
    int rc = V10ToV8ZqFieldMappingStruct(&src->fieldMap, &dst->fieldMap);
    if (rc == 0) rc = V10ToV8ZqFieldLimitStruct(&src->limit, &dst->limit);
    return rc ? call.Fail(rc) : call.Swap(dst);
}

template <typename Src, typename Dst>
void *CharMenu(zqhop::Call &call) {
    auto *src = static_cast<Src *>(call.record());
    auto *dst = BufferOf<Dst>(
        call,
        &zqhop::ReleaseOf<zqhop::MemberRelease<&Dst::menuDefn, xdr_ZqCharMenuStruct8>::Run>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    ZQ_V9_COPY(control)
    ZQ_V9_COPY(name)
    ZQ_V9_COPY(refreshCode)
    ZQ_V9_COPY(helpText)
    ZQ_V9_COPY(owner)
    ZQ_V9_COPY(changeDiary)
    ZQ_V9_COPY(objPropList)
    if constexpr (requires { dst->newName; }) {
        ZQ_V9_COPY(mask)
        ZQ_V9_COPY(newName)
    }
    if (int rc = V10ToV8ZqCharMenuStruct(&src->menuDefn, &dst->menuDefn)) return call.Fail(rc);
    return call.Swap(dst);
}

#undef ZQ_V9_COPY

// The menu expansions: the control record and the menu (or query menu) in the older form.
template <typename Src, typename Dst, auto From, auto To, auto Convert, auto Routine>
void *MenuExpansion(zqhop::Call &call) {
    auto *src = static_cast<Src *>(call.record());
    auto *dst = BufferOf<Dst>(call, &zqhop::ReleaseOf<zqhop::MemberRelease<To, Routine>::Run>::Run);
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    ZQMapV10ControlToV9(&src->control);
    dst->control = src->control;  // an expanded menu's status list is not carried
    if (int rc = Convert(&(src->*From), &(dst->*To))) return call.Fail(rc);
    return call.Swap(dst);
}

#define ZQ_V9_FILTER(procedure, buffer, Src, Dst) \
    CustomWith<zqold::WorkflowActions<Src, Dst, V10ToV9FilterActionList, true>>(procedure, buffer)
#define ZQ_V9_LINK(procedure, buffer, Src, Dst)                                                \
    CustomWith<zqold::WorkflowActions<Src, Dst, V10ToV8ActiveLinkActionList, true>>(procedure, \
                                                                                    buffer)

// ---- results -------------------------------------------------------------------------------

using zqold::Result;

#define ZQ_V10_MENU(Src, Dst)                                                     \
    ZQOLD_REBUILT(Src, Dst, menuDefn, V8ToV10ZqCharMenuStruct, ZqCharMenuStruct8, \
                  ZqCharMenuStruct10)

const zqhop::Row kResultRows[] = {
    zqhop::Custom<ListWithFieldsResult>("zqgetlistentrywithfields"),
    Result<ZqGetListUser8Out, ZqGetListUser10Out, xdr_ZqGetListUser10Out,
           ZQOLD_REBUILT(ZqGetListUser8Out, ZqGetListUser10Out, userList, V8ToV10ZqUserInfoList,
                         ZqUserInfoList8, ZqUserInfoList10)>("zqgetlistuser", "getListUser10Out"),
    Result<ZqGetListGroup6Out, ZqGetListGroup10Out, xdr_ZqGetListGroup10Out,
           ZQOLD_REBUILT(ZqGetListGroup6Out, ZqGetListGroup10Out, groupList, V1ToV10ZqGroupInfoList,
                         ZqGroupInfoList, ZqGroupInfoList10)>("zqgetlistgroup",
                                                              "getListGroup10Out"),
    // Forms: the inheritance lists and the archive information stay empty.
    Result<ZqGetSchema8Out, ZqGetSchema10Out, xdr_ZqGetSchema10Out,
           ZQOLD_REBUILT(ZqGetSchema8Out, ZqGetSchema10Out, indexList, V1ToV10ZqIndexList,
                         ZqIndexList, ZqIndexList10)>("zqgetschema", "getSchema10Out"),
    Result<ZqGetMultipleSchemasOut, ZqGetMultipleSchemas10Out, xdr_ZqGetMultipleSchemas10Out,
           ZQOLD_REBUILT(ZqGetMultipleSchemasOut, ZqGetMultipleSchemas10Out, indexListList,
                         V1ToV10ZqIndexListList, ZqIndexListList, ZqIndexListList10)>(
        "zqgetmultipleschemas", "getMultipleSchemas10Out"),
    // Fields: the field mappings and limits.
    Result<ZqGetField8Out, ZqGetField10Out, xdr_ZqGetField10Out,
           ZQOLD_REBUILT(ZqGetField8Out, ZqGetField10Out, fieldMap, V8ToV10ZqFieldMappingStruct,
                         ZqFieldMappingStruct8, ZqFieldMappingStruct10),
           ZQOLD_REBUILT(ZqGetField8Out, ZqGetField10Out, limit, V8ToV10ZqFieldLimitStruct,
                         ZqFieldLimitStruct8, ZqFieldLimitStruct10)>("zqgetfield", "getField10Out"),
    Result<ZqGetMultipleFields8Out, ZqGetMultipleFields10Out, xdr_ZqGetMultipleFields10Out,
           ZQOLD_REBUILT(ZqGetMultipleFields8Out, ZqGetMultipleFields10Out, limitList,
                         V8ToV10ZqFieldLimitList, ZqFieldLimitList8, ZqFieldLimitList10),
           ZQOLD_REBUILT(ZqGetMultipleFields8Out, ZqGetMultipleFields10Out, fieldMapList,
                         V8ToV10ZqFieldMappingList, ZqFieldMappingList8, ZqFieldMappingList10)>(
        "zqgetmultiplefields", "getMultipleFields10Out"),
    Result<ZqGetMultipleExtFieldCandidatesOut, ZqGetMultipleExtFieldCandidates10Out,
           xdr_ZqGetMultipleExtFieldCandidates10Out,
           ZQOLD_REBUILT(ZqGetMultipleExtFieldCandidatesOut, ZqGetMultipleExtFieldCandidates10Out,
                         fieldMapping, V8ToV10ZqFieldMappingList, ZqFieldMappingList8,
                         ZqFieldMappingList10),
           ZQOLD_REBUILT(ZqGetMultipleExtFieldCandidatesOut, ZqGetMultipleExtFieldCandidates10Out,
                         limitList, V8ToV10ZqFieldLimitList, ZqFieldLimitList8,
                         ZqFieldLimitList10)>("zqgetmultipleextfieldcandidates",
                                              "getMultipleExtFieldCandidates10Out"),
    // Menus.
    Result<ZqGetCharMenu8Out, ZqGetCharMenu10Out, xdr_ZqGetCharMenu10Out,
           ZQ_V10_MENU(ZqGetCharMenu8Out, ZqGetCharMenu10Out)>("zqgetcharmenu", "getCharMenu10Out"),
    Result<ZqExpandSSMenuOut, ZqExpandSSMenu10Out, xdr_ZqExpandSSMenu10Out,
           ZQ_V10_MENU(ZqExpandSSMenuOut, ZqExpandSSMenu10Out)>("zqexpandssmenu",
                                                                "expandSSMenu10Out"),
    Result<ZqExpandMenuOnly, ZqExpandMenuOnly10Out, xdr_ZqExpandMenuOnly10Out,
           ZQ_V10_MENU(ZqExpandMenuOnly, ZqExpandMenuOnly10Out)>("zqexpandddmenu",
                                                                 "expandMenuOnly10Out"),
    Result<ZqExpandQueryMenu8Out, ZqExpandQueryMenu10Out, xdr_ZqExpandQueryMenu10Out,
           ZQOLD_REBUILT(ZqExpandQueryMenu8Out, ZqExpandQueryMenu10Out, charMenuList,
                         V8ToV10ZqCharMenuItemList, ZqCharMenuItemList8, ZqCharMenuItemList10)>(
        "zqexpandquerymenu", "expandQueryMenu10Out"),
    Result<ZqGetMultipleCharMenusOut, ZqGetMultipleCharMenus10Out, xdr_ZqGetMultipleCharMenus10Out,
           ZQOLD_REBUILT(ZqGetMultipleCharMenusOut, ZqGetMultipleCharMenus10Out, menuDefnList,
                         V8ToV10ZqCharMenuList, ZqCharMenuList8, ZqCharMenuList10)>(
        "zqgetmultiplecharmenus", "getMultipleCharMenus10Out"),
    // Workflow: the action lists of the version-10 element forms, over the reply's actions.
    Result<ZqGetFilter9Out, ZqGetFilter10Out, xdr_ZqGetFilter10Out,
           ZQOLD_ACTIONS(ZqGetFilter9Out, ZqGetFilter10Out, V9ToV10FilterActionList)>(
        "zqgetfilter", "getFilter10Out"),
    Result<ZqGetEscalation9Out, ZqGetEscalation10Out, xdr_ZqGetEscalation10Out,
           ZQOLD_ACTIONS(ZqGetEscalation9Out, ZqGetEscalation10Out, V9ToV10FilterActionList)>(
        "zqgetescalation", "getEscalation10Out"),
    Result<ZqGetActiveLink8Out, ZqGetActiveLink10Out, xdr_ZqGetActiveLink10Out,
           ZQOLD_ACTIONS(ZqGetActiveLink8Out, ZqGetActiveLink10Out, V8ToV10ActiveLinkActionList)>(
        "zqgetactivelink", "getActiveLink10Out"),
    Result<ZqGetMultipleActiveLinksOut, ZqGetMultipleActiveLinks10Out,
           xdr_ZqGetMultipleActiveLinks10Out,
           ZQOLD_ACTION_LISTS(ZqGetMultipleActiveLinksOut, ZqGetMultipleActiveLinks10Out,
                              V8ToV10ActiveLinkActionListList)>("zqgetmultipleactivelinks",
                                                                "getMultipleActiveLink10Out"),
    Result<ZqGetMultipleFilters9Out, ZqGetMultipleFilters10Out, xdr_ZqGetMultipleFilters10Out,
           ZQOLD_ACTION_LISTS(ZqGetMultipleFilters9Out, ZqGetMultipleFilters10Out,
                              V9ToV10FilterActionListList)>("zqgetmultiplefilters",
                                                            "getMultipleFilters10Out"),
    Result<ZqGetMultipleEscalations9Out, ZqGetMultipleEscalations10Out,
           xdr_ZqGetMultipleEscalations10Out,
           ZQOLD_ACTION_LISTS(ZqGetMultipleEscalations9Out, ZqGetMultipleEscalations10Out,
                              V9ToV10FilterActionListList)>("zqgetmultipleescalations",
                                                            "getMultipleEscalations10Out"),
};

#undef ZQ_V10_MENU

// The procedures whose record passes with its authentication string rewritten.
#define ZQ_V9_REWRITE(procedure) zqhop::Custom<RewriteControl>(procedure)

const zqhop::Row kArgumentRows[] = {
    // Version 9 lacks these.
    zqhop::Refuse("zqunimport", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqgetmultipleentrypoints", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqgetlistrole", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqbulkentry", ZQ_ERROR_CALL_NOT_SUPPORTED),
    // The version-9 record of the list of views by ids has other members than version 10's.
    zqhop::Refuse("zqgetmultiplevuis", ZQ_ERROR_CALL_NOT_SUPPORTED),
    // No control record: the stub is swapped.
    zqhop::Pass("zqcreateuser"),
    zqhop::Pass("zqdeleteuser"),
    zqhop::Pass("zqcreategroup"),
    zqhop::Pass("zqdeletegroup"),
    zqhop::Pass("zqencryptrpc"),
    // New at version 9, the same records at both versions: they pass as version 10 sent them
    // (the step to version 8 refuses them).
    zqhop::Pass("zqxmlcreateentry"),
    zqhop::Pass("zqxmlsetentry"),
    zqhop::Pass("zqxmlgetentry"),
    zqhop::Pass("zqxmldeleteentry"),
    zqhop::Pass("zqgetmultiplecurrencyratiosets"),
    // Converted.
    CustomWith<GetListEntry>("zqgetlistentry", "getListEntry8In"),
    CustomWith<DeleteSchema>("zqdeleteschema", "argDeleteSchema9In"),
    CustomWith<DeleteByName>("zqdeletecharmenu", "argDeleteCharMenu9In"),
    CustomWith<DeleteByName>("zqdeletefilter", "argDeleteFilter9In"),
    CustomWith<DeleteByName>("zqdeleteescalation", "argDeleteEscalation9In"),
    CustomWith<DeleteByName>("zqdeleteactivelink", "argDeleteActiveLink9In"),
    CustomWith<DeleteByName>("zqdeletecontainer", "argDeleteContainer9In"),
    CustomWith<Export>("zqexport", "argExport8"),
    CustomWith<Import>("zqimport", "argImport8"),
    CustomWith<GetListCharMenu>("zqgetlistcharmenu", "getListTimeOnly6In"),
    CustomWith<GetListGroup>("zqgetlistgroup", "getListGroup8In"),
    CustomWith<GetListEntryWithFields>("zqgetlistentrywithfields", "getListEntry8In"),
    CustomWith<Schema<ZqSetSchema10In, ZqSetSchema8In>>("zqsetschema", "setSchema8In"),
    CustomWith<Schema<ZqCreateSchema10In, ZqCreateSchema8In>>("zqcreateschema", "createSchema8In"),
    CustomWith<Field<ZqSetField10In, ZqSetField8In>>("zqsetfield", "argSetField8In"),
    CustomWith<Field<ZqCreateField10In, ZqCreateField8In>>("zqcreatefield", "createField8In"),
    CustomWith<CharMenu<ZqSetCharMenu10In, ZqSetCharMenu8In>>("zqsetcharmenu", "argSetCharMenu8In"),
    CustomWith<CharMenu<ZqCreateCharMenu10In, ZqCreateCharMenu8In>>("zqcreatecharmenu",
                                                                    "argCreateCharMenu8In"),
    CustomWith<
        MenuExpansion<ZqExpandMenuOnly10In, ZqExpandMenuOnly, &ZqExpandMenuOnly10In::menuDefn,
                      &ZqExpandMenuOnly::menuDefn, V10ToV8ZqCharMenuStruct, xdr_ZqCharMenuStruct8>>(
        "zqexpandddmenu", "argExpandMenuOnlyIn"),
    CustomWith<MenuExpansion<ZqExpandQueryMenu10In, ZqExpandQueryMenu8In,
                             &ZqExpandQueryMenu10In::queryMenu, &ZqExpandQueryMenu8In::queryMenu,
                             V10ToV8ZqCharMenuQueryStruct, xdr_ZqCharMenuQueryStruct8>>(
        "zqexpandquerymenu", "argExpandQueryMenu8In"),
    ZQ_V9_FILTER("zqsetfilter", "setFilter9In", ZqSetFilter10In, ZqSetFilter9In),
    ZQ_V9_FILTER("zqcreatefilter", "createFilter9In", ZqCreateFilter10In, ZqCreateFilter9In),
    ZQ_V9_FILTER("zqsetescalation", "setEscalation9In", ZqSetEscalation10In, ZqSetEscalation9In),
    ZQ_V9_FILTER("zqcreateescalation", "createEscalation9In", ZqCreateEscalation10In,
                 ZqCreateEscalation9In),
    ZQ_V9_LINK("zqsetactivelink", "setActiveLink8In", ZqSetActiveLink10In, ZqSetActiveLink8In),
    ZQ_V9_LINK("zqcreateactivelink", "createActiveLink8In", ZqCreateActiveLink10In,
               ZqCreateActiveLink8In),
    // Definitions read back: the record passes, the result is converted.
    ZQ_V9_REWRITE("zqgetschema"),
    ZQ_V9_REWRITE("zqgetmultipleschemas"),
    ZQ_V9_REWRITE("zqgetfield"),
    ZQ_V9_REWRITE("zqgetmultiplefields"),
    ZQ_V9_REWRITE("zqgetmultipleextfieldcandidates"),
    ZQ_V9_REWRITE("zqgetcharmenu"),
    ZQ_V9_REWRITE("zqexpandssmenu"),
    ZQ_V9_REWRITE("zqgetfilter"),
    ZQ_V9_REWRITE("zqgetescalation"),
    ZQ_V9_REWRITE("zqgetactivelink"),
    ZQ_V9_REWRITE("zqgetmultipleactivelinks"),
    ZQ_V9_REWRITE("zqgetlistuser"),
    ZQ_V9_REWRITE("zqgetmultiplefilters"),
    ZQ_V9_REWRITE("zqgetmultipleescalations"),
    ZQ_V9_REWRITE("zqgetmultiplecharmenus"),
    // The record passes with its authentication string rewritten.
    ZQ_V9_REWRITE("zqgetlistactivelink"),
    ZQ_V9_REWRITE("zqgetlistfilter"),
    ZQ_V9_REWRITE("zqgetlistescalation"),
    ZQ_V9_REWRITE("zqgetlistcontainer"),
    ZQ_V9_REWRITE("zqgetlistschema"),
    ZQ_V9_REWRITE("zqgetlistschemawithalias"),
    ZQ_V9_REWRITE("zqgetentry"),
    ZQ_V9_REWRITE("zqsetentry"),
    ZQ_V9_REWRITE("zqcreateentry"),
    ZQ_V9_REWRITE("zqdeleteentry"),
    ZQ_V9_REWRITE("zqgetmultipleentries"),
    ZQ_V9_REWRITE("zqmergeentry"),
    ZQ_V9_REWRITE("zqgetentrystatistics"),
    ZQ_V9_REWRITE("zqgetentryblob"),
    ZQ_V9_REWRITE("zqdeletefield"),
    ZQ_V9_REWRITE("zqgetlistfield"),
    ZQ_V9_REWRITE("zqdeletemultiplefields"),
    ZQ_V9_REWRITE("zqgetlistfieldname"),
    ZQ_V9_REWRITE("zqgetlistsqlforactivelink"),
    ZQ_V9_REWRITE("zqexecuteprocessforactivelink"),
    ZQ_V9_REWRITE("zqverifyuser"),
    ZQ_V9_REWRITE("zqreleasecurrentuser"),
    ZQ_V9_REWRITE("zqgetserverinfo"),
    ZQ_V9_REWRITE("zqsetserverinfo"),
    ZQ_V9_REWRITE("zqgetfulltextinfo"),
    ZQ_V9_REWRITE("zqsetfulltextinfo"),
    ZQ_V9_REWRITE("zqgetserverstatistics"),
    ZQ_V9_REWRITE("zqgetvui"),
    ZQ_V9_REWRITE("zqsetvui"),
    ZQ_V9_REWRITE("zqcreatevui"),
    ZQ_V9_REWRITE("zqdeletevui"),
    ZQ_V9_REWRITE("zqgetlistvui"),
    ZQ_V9_REWRITE("zqgetsupportfile"),
    ZQ_V9_REWRITE("zqsetsupportfile"),
    ZQ_V9_REWRITE("zqcreatesupportfile"),
    ZQ_V9_REWRITE("zqdeletesupportfile"),
    ZQ_V9_REWRITE("zqgetlistsupportfile"),
    ZQ_V9_REWRITE("zqgetcontainer"),
    ZQ_V9_REWRITE("zqcreatecontainer"),
    ZQ_V9_REWRITE("zqsetcontainer"),
    ZQ_V9_REWRITE("zqgetmultiplecontainers"),
    ZQ_V9_REWRITE("zqvalidateformcache"),
    ZQ_V9_REWRITE("zqexportfile"),
    ZQ_V9_REWRITE("zqgetstructuretext"),
    ZQ_V9_REWRITE("zqgetlistsql"),
    ZQ_V9_REWRITE("zqexecuteprocess"),
    ZQ_V9_REWRITE("zqcancel"),
    ZQ_V9_REWRITE("zqsignal"),
    ZQ_V9_REWRITE("zqgetlocalizedvalue"),
    ZQ_V9_REWRITE("zqgetmultiplelocalizedvalues"),
    ZQ_V9_REWRITE("zqkeyexchangebegin"),
    ZQ_V9_REWRITE("zqkeyexchangefinal"),
    ZQ_V9_REWRITE("zqgetencryptinfo"),
    ZQ_V9_REWRITE("zqregisterfornotifications"),
    ZQ_V9_REWRITE("zqderegisterfornotifications"),
    ZQ_V9_REWRITE("zqgetlistnotificationuser"),
    ZQ_V9_REWRITE("zqgetnotificationcount"),
    ZQ_V9_REWRITE("zqgetlistextschemacandidates"),
};

#undef ZQ_V9_REWRITE
#undef ZQ_V9_FILTER
#undef ZQ_V9_LINK

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo9, 9, zqhop::Side::Argument, kArgumentRows);
// The results of every other call the argument step lets through are the same at both versions.
ZQ_HOP_STEP(kStepResponseFrom9, 9, zqhop::Side::Response, kResultRows);
