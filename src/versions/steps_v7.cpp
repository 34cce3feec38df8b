// The step between protocol versions 8 and 7, and the stand-in for the list of forms with
// aliases, which version 7 lacks.
//
// Going down, object names become 31-byte names (a name longer than 30 bytes is refused, never
// cut: a cut name can name another object; a missing name is refused, never left to what a
// previous call held), qualifiers and arithmetic operands their version-7 forms, and members
// version 7 lacks are dropped. Set, create and merge entry refuse values of a data type version 7
// lacks. A direct SQL or process command that begins with '+' carries the user's password,
// scrambled for that command, in its bytes 1 to 30: written into a copy of the command, never
// into the caller's text. The results going up are in steps_v7_up.cpp.
//
// Not converted here (yet), and so refused (288) rather than sent in a form the server would
// misread: the definition calls whose records version 8 changed (forms, fields, menus, filters,
// escalations, active links, views, containers, created or set), the definitions read back, whose
// results need converting up, export, import, the user and group lists and the form cache check.
#include <stdlib.h>
#include <string.h>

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
    int rc = V8ToV1NameType(name, block);
    if (rc == 0) *member = block;
    return rc;
}

template <typename R, size_t N>
WithNames<R, N> *NamedBuffer(zqhop::Call &call, zqhop::Release release = nullptr) {
    return static_cast<WithNames<R, N> *>(
        call.Buffer(call.row().buffer, sizeof(WithNames<R, N>), release));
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
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqQualifierStruct),
             reinterpret_cast<char *>(&r->qualifier));
    memset(&r->qualifier, 0, sizeof r->qualifier);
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
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqQualifierStruct),
             reinterpret_cast<char *>(&r->qualifier));
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqFieldValueOrArithStruct),
             reinterpret_cast<char *>(&r->target));
    memset(&r->qualifier, 0, sizeof r->qualifier);
    memset(&r->target, 0, sizeof r->target);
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
    auto *dst = static_cast<R *>(call.Buffer(call.row().buffer, sizeof(R),
                                             &zqhop::ReleaseOf<ReleaseCommand<R, Command>>::Run));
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
    // Not converted yet (see the head of this file).
    ZQOLD_NOT_YET("zqcreateactivelink"),
    ZQOLD_NOT_YET("zqcreatecharmenu"),
    ZQOLD_NOT_YET("zqcreatecontainer"),
    ZQOLD_NOT_YET("zqcreateescalation"),
    ZQOLD_NOT_YET("zqcreatefield"),
    ZQOLD_NOT_YET("zqcreatefilter"),
    ZQOLD_NOT_YET("zqcreateschema"),
    ZQOLD_NOT_YET("zqcreatevui"),
    ZQOLD_NOT_YET("zqexpandquerymenu"),
    ZQOLD_NOT_YET("zqexport"),
    ZQOLD_NOT_YET("zqgetactivelink"),
    ZQOLD_NOT_YET("zqgetcharmenu"),
    ZQOLD_NOT_YET("zqgetcontainer"),
    ZQOLD_NOT_YET("zqgetescalation"),
    ZQOLD_NOT_YET("zqgetfield"),
    ZQOLD_NOT_YET("zqgetfilter"),
    ZQOLD_NOT_YET("zqgetlistcontainer"),
    ZQOLD_NOT_YET("zqgetlistgroup"),
    ZQOLD_NOT_YET("zqgetlistuser"),
    ZQOLD_NOT_YET("zqgetmultiplefields"),
    ZQOLD_NOT_YET("zqgetschema"),
    ZQOLD_NOT_YET("zqgetvui"),
    ZQOLD_NOT_YET("zqimport"),
    ZQOLD_NOT_YET("zqsetactivelink"),
    ZQOLD_NOT_YET("zqsetcharmenu"),
    ZQOLD_NOT_YET("zqsetcontainer"),
    ZQOLD_NOT_YET("zqsetescalation"),
    ZQOLD_NOT_YET("zqsetfield"),
    ZQOLD_NOT_YET("zqsetfilter"),
    ZQOLD_NOT_YET("zqsetschema"),
    ZQOLD_NOT_YET("zqsetvui"),
    ZQOLD_NOT_YET("zqvalidateformcache"),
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
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetListOfNames6Out), reinterpret_cast<char *>(res));
    memset(res, 0, sizeof *res);
    return out;
}
