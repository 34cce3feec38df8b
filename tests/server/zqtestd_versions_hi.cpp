// The older forms of the entry calls that the rest of the server serves in their newest form
// only: merge entry and bulk entry at protocol versions 12 to 17 (before the merge query and the
// multiple-match option), over the same entry store and with the same answers: a merge of an
// entry id the store holds overwrites it, or is refused (382) when the merge type asks for a new
// entry, any other makes a new entry. The decoded argument is logged, so a test sees what
// reached the server. The multi-form query of versions 14 to 16 is answered by the newer form's
// part where the widening is plain.
#include "zqtestd_serve.h"

namespace {

using namespace zqtestd;

constexpr ZqInternalId kEntryIdField = 1;

std::vector<char> EncodeValue(ZqValueStruct *v) {
    return Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), v);
}

void Store(std::map<ZqInternalId, std::vector<char>> *entry, const ZqFieldValueList &list) {
    for (u_int i = 0; i < list.ZqFieldValueList_len; ++i)
        (*entry)[list.ZqFieldValueList_val[i].fieldId] =
            EncodeValue(&list.ZqFieldValueList_val[i].value);
}

std::string NewEntry(std::map<std::string, std::map<ZqInternalId, std::vector<char>>> &form,
                     const ZqFieldValueList &list) {
    char made[16];
    snprintf(made, sizeof made, "%015d", gServer.nextEntry++);
    auto &entry = form[made];
    Store(&entry, list);
    ZqValueStruct v = CharValue(made);
    entry[kEntryIdField] = EncodeValue(&v);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct), reinterpret_cast<char *>(&v));
    return made;
}

// A merge into the store: the entry id it took, or the refusal.
std::vector<Message> Merge(const ZqMergeEntry12In &in, std::string *id) {
    id->clear();
    for (u_int i = 0; i < in.fieldList.ZqFieldValueList_len; ++i) {
        const ZqFieldValueStruct &f = in.fieldList.ZqFieldValueList_val[i];
        if (f.fieldId == kEntryIdField && f.value.dataType == 4 && f.value.ZqValueStruct_u.charVal)
            *id = f.value.ZqValueStruct_u.charVal;
    }
    auto &form = gServer.entries[in.schema ? in.schema : ""];
    auto found = id->empty() ? form.end() : form.find(*id);
    if (found != form.end() && in.mergeType == 1) return {Error(kMsgDuplicateEntry, *id)};
    if (found != form.end())
        Store(&found->second, in.fieldList);
    else
        *id = NewEntry(form, in.fieldList);
    return {};
}

void SetId(const std::string &id, ZqEntryIdType out) {
    memcpy(out, id.c_str(), std::min(id.size() + 1, sizeof(ZqEntryIdType)));
}

bool ServeMergeEntry12(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqMergeEntry12In *>(a);
    auto *out = static_cast<ZqCreateEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqMergeEntry12In), in);
    std::string id;
    std::vector<Message> own = Merge(*in, &id);
    if (own.empty()) SetId(id, out->entryId);
    SetStatus(&out->status, own, call);
    return true;
}

// The bulk entry of versions 12 to 17: creates and merges go into the store, the other
// operations get an empty status list.
bool ServeBulkEntry12(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqBulkEntry12In *>(a);
    auto *out = static_cast<ZqBulkEntry12Out *>(r);
    EchoControl(&in->control, &out->control);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqBulkEntry12In), in);
    u_int n = in->args.ZqBulkEntryArgList12_len;
    out->results.ZqBulkEntryReturnList12_len = n;
    out->results.ZqBulkEntryReturnList12_val =
        n ? static_cast<ZqBulkEntryReturn12 *>(calloc(n, sizeof(ZqBulkEntryReturn12))) : nullptr;
    for (u_int i = 0; i < n; ++i) {
        ZqBulkEntryArgStruct12 &op = in->args.ZqBulkEntryArgList12_val[i];
        ZqBulkEntryReturn12 &ret = out->results.ZqBulkEntryReturnList12_val[i];
        auto &arm = ret.ZqBulkEntryReturn12_u;
        auto &opArm = op.ZqBulkEntryArgStruct12_u;
        ret.entryCallType = op.entryCallType;
        if (op.entryCallType == 1) {
            EchoControl(&opArm.createEntry.control, &arm.createEntryRet.control);
            auto &form = gServer.entries[opArm.createEntry.schema ? opArm.createEntry.schema : ""];
            SetId(NewEntry(form, opArm.createEntry.fieldList), arm.createEntryRet.entryId);
            SetStatus(&arm.createEntryRet.status, {}, call);
        } else if (op.entryCallType == 4) {
            EchoControl(&opArm.mergeEntry.control, &arm.mergeEntryRet.control);
            std::string id;
            std::vector<Message> own = Merge(opArm.mergeEntry, &id);
            if (own.empty()) SetId(id, arm.mergeEntryRet.entryId);
            SetStatus(&arm.mergeEntryRet.status, own, call);
        } else {
            // Set and delete (and the XML forms, whose results begin alike) answer an empty list.
            ret.entryCallType = op.entryCallType == 3 ? 3 : 2;
            EmptyTexts(&arm.setEntryRet.control);
            SetStatus(&arm.setEntryRet.status, {}, call);
        }
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// The multi-form query of versions 14 to 16, answered by the version-17 part of the server when
// the query uses only forms, selected fields and the other plain members (no qualifier, sort or
// nested source, which this widening leaves to the newer form): refused with 9982 otherwise.
bool ServeMultiSchemaQuery14(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntryWithMultiSchemaFields14In *>(a);
    LogArgument(
        call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListEntryWithMultiSchemaFields14In), in);
    const Procedure *newer = nullptr;
    for (const ProcedureSet &set : ProcedureSets())
        for (size_t i = 0; i < set.count; ++i)
            if (set.items[i].number == 171 && set.items[i].minVersion == 17) newer = &set.items[i];
    bool plain =
        newer && in->qualifier.operation == 0 && in->sortList.ZqMultiSchemaSortList_len == 0;
    for (u_int i = 0; plain && i < in->queryFromList.ZqMultiSchemaQueryFromList_len; ++i)
        plain = in->queryFromList.ZqMultiSchemaQueryFromList_val[i].schemaOrQuery.type == 0 &&
                in->queryFromList.ZqMultiSchemaQueryFromList_val[i].joinQual == nullptr;
    if (!plain) {
        auto *out = static_cast<ZqStatusBuffer12Out *>(r);
        EchoControl(&in->control, &out->control);
        SetStatus(&out->status, {Error(kMsgUnsupportedSource, "")}, call);
        return true;
    }
    ZqGetListEntryWithMultiSchemaFields17In wide = {};
    wide.control = in->control;
    u_int nFrom = in->queryFromList.ZqMultiSchemaQueryFromList_len;
    std::vector<ZqMultiSchemaFuncQueryFromStruct> from(nFrom);
    for (u_int i = 0; i < nFrom; ++i) {
        const ZqMultiSchemaQueryFromStruct &f = in->queryFromList.ZqMultiSchemaQueryFromList_val[i];
        from[i] = {};
        memcpy(from[i].schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u.schemaName,
               f.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.schemaName,
               sizeof f.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.schemaName);
        memcpy(from[i].queryFromAlias, f.queryFromAlias, sizeof f.queryFromAlias);
        from[i].joinType = f.joinType;
    }
    wide.queryFromList = {nFrom, from.data()};
    u_int nFields = in->getListFields.ZqMultiSchemaFieldIdList_len;
    std::vector<ZqMultiSchemaFieldFuncStruct> fields(nFields);
    for (u_int i = 0; i < nFields; ++i) {
        const ZqMultiSchemaFieldIdStruct &f = in->getListFields.ZqMultiSchemaFieldIdList_val[i];
        fields[i] = {};
        memcpy(fields[i].queryFromAlias, f.queryFromAlias, sizeof f.queryFromAlias);
        fields[i].fieldId = f.fieldId;
    }
    wide.getListFields = {nFields, fields.data()};
    wide.firstRetrieve = in->firstRetrieve;
    wide.maxRetrieve = in->maxRetrieve;
    wide.useLocale = in->useLocale;
    wide.mask = in->mask;
    return newer->serve(&wide, r, call);
}

const Procedure kOlderEntryForms[] = {
    {ZQ_PROC(37, 12, 17, false, ZqMergeEntry12In, ZqCreateEntry12Out), ServeMergeEntry12, kC12},
    {ZQ_PROC(134, 12, 17, false, ZqBulkEntry12In, ZqBulkEntry12Out), ServeBulkEntry12, kC12},
    {ZQ_PROC(171, 14, 16, false, ZqGetListEntryWithMultiSchemaFields14In, ZqStatusBuffer12Out),
     ServeMultiSchemaQuery14, kC12},
};
ZQTESTD_SERVES(kOlderEntryForms);

}  // namespace
