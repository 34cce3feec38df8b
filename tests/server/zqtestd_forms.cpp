// The loopback server's forms and fields, and its users and groups. A form is kept as the plain
// encoding of the create record that made it (changed in place by a set), a field likewise; the
// server starts with one fixture form. Users, their groups and their rights come from a fixture.
// The get calls answer only the parts their mask asks for; every argument is logged.
#include <algorithm>
#include <type_traits>

#include "api/definition_masks.h"
#include "zqtestd_serve.h"

namespace zqtestd {
namespace {

constexpr ServerMessage kMsgNoSuchForm = {303, "Form does not exist on the server"};
constexpr ServerMessage kMsgNoSuchField = {314, "Field does not exist on the form"};
// Also the answer to a field id that is already taken; the appended text then is the id instead of
// a form name.
constexpr ServerMessage kMsgFormExists = {8835, "That form, field or view already exists"};
// 2^29 + 1, where ServeCreateField starts its search for a free id when the caller leaves the id
// at 0.
constexpr ZqInternalId kFirstFreeFieldId = 536870913;

// Maps a record type to its XDR routine, so that Stored and Release need only the type. The
// primary template has no body: a type used with them needs its own ZQTESTD_ROUTINE line, or the
// program does not build.
template <typename T>
xdrproc_t Routine();
// Pastes the type's name onto zqplain_xdr_, so the argument must be the plain type name, without
// qualifiers or a typedef of another name. The cast drops the typed record pointer, as xdrproc_t
// is the common form that Encode, Decode and xdr_free work with.
#define ZQTESTD_ROUTINE(T)                                   \
    template <>                                              \
    xdrproc_t Routine<T>() {                                 \
        return reinterpret_cast<xdrproc_t>(zqplain_xdr_##T); \
    }
ZQTESTD_ROUTINE(ZqCreateSchema21In)
ZQTESTD_ROUTINE(ZqCreateField16In)
ZQTESTD_ROUTINE(ZqGetListGroup12In)

// A stored record: its plain encoding, decoded afresh for every use.
template <typename T>
struct Stored {
    std::vector<char> bytes;
    // Leaves the record with the caller, who still has to free it. An empty encoding counts as
    // failure, and by then the bytes stored before are already replaced.
    bool Put(T *record) {
        bytes = Encode(Routine<T>(), record);
        return !bytes.empty();
    }
    // On success the record owns newly allocated members, and the caller must Release it. It is
    // cleared first because XDR decoding allocates only where it finds a null pointer; leftover
    // stack values would be taken for buffers to fill.
    bool Get(T *record) {
        memset(record, 0, sizeof *record);
        return Decode(Routine<T>(), bytes, record);
    }
};
template <typename T>
void Release(T *record) {
    // Frees what the record points to, not the record itself, so it suits records on the stack.
    // Members handed on by Take or TextOut are zero by now and are passed over, which is what
    // prevents a double free with the reply.
    xdr_free(Routine<T>(), reinterpret_cast<char *>(record));
}

// All the server knows of one form. The fields are keyed by id, so lists of them come out in
// ascending id order. The time and the last user belong to the form as a whole, and answers about
// a single field report them too.
struct FormRecord {
    Stored<ZqCreateSchema21In> form;
    std::map<ZqInternalId, Stored<ZqCreateField16In>> fields;
    ZqTimestamp timestamp = 0;
    std::string lastChanged;
};

// The fixture form: three fields a list of requests has.
std::map<std::string, FormRecord> MakeFixture() {
    std::map<std::string, FormRecord> forms;
    ZqCreateSchema21In form = {};
    EmptyTexts(&form.control);
    form.name = Dup("ZQTESTD:Requests");
    form.schema.schemaType = 1;
    form.helpText = Dup("Requests of the loopback server");
    form.owner = Dup("Demo");
    // An XDR string has no null form, so each text that is not set must be an empty string before
    // the record can be encoded.
    for (char **t : {&form.defaultVui, &form.changeDiary, &form.objectModificationLogLabel,
                     &form.taskName, &form.archiveInfo.description})
        *t = Dup("");
    FormRecord record;
    if (!record.form.Put(&form)) abort();  // the fixture always encodes
    record.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    record.lastChanged = "Demo";
    struct {
        ZqInternalId id;
        const char *name;
        unsigned dataType;
    } fields[] = {{1, "Request ID", 4}, {3, "Create Date", 7}, {8, "Short Description", 4}};
    for (const auto &f : fields) {
        ZqCreateField16In field = {};
        EmptyTexts(&field.control);
        // A copy of its own, since field and form are released separately and each frees its name.
        field.schema = Dup(form.name);
        field.fieldId = f.id;
        field.fieldName = Dup(f.name);
        field.fieldMap.fieldType = 1;
        field.dataType = f.dataType;
        // The request id gets option 1, the other two fields option 2.
        field.option = f.id == 1 ? 1 : 2;
        field.createMode = 1;
        for (char **t : {&field.helpText, &field.owner, &field.changeDiary}) *t = Dup("");
        if (!record.fields[f.id].Put(&field)) abort();
        Release(&field);
    }
    // Must come before the release of form, whose name is the key here. The stored record holds
    // only encoded bytes, so nothing in the map points into form afterwards.
    forms[form.name] = std::move(record);
    Release(&form);
    return forms;
}

// Built at the first call and kept until the process ends, so forms and fields that a test
// creates, changes or deletes stay that way for later calls. Every handler reaches the store
// through here.
std::map<std::string, FormRecord> &Forms() {
    static std::map<std::string, FormRecord> forms = MakeFixture();
    return forms;
}

// Exact, case-sensitive lookup, with a null name treated as the empty one. The pointer leads into
// the map: it survives the insertion of other forms but not the erasing of this one, which matters
// in ServeSetSchema.
FormRecord *FindForm(const char *name) {
    auto it = Forms().find(name ? name : "");
    return it == Forms().end() ? nullptr : &it->second;
}

Message NoForm(const char *name) {
    return Error(kMsgNoSuchForm, name ? name : "");
}

Message NoField(ZqInternalId id) {
    return Error(kMsgNoSuchField, std::to_string(id));
}

// Reads a fixed-size buffer that may be filled to its last byte with no terminator; strnlen stops
// at size, where strlen would run on.
std::string Text(const char *buffer, size_t size) {
    return std::string(buffer, strnlen(buffer, size));
}

// The target must be 255 bytes wide. Clearing all of it and copying at most 254 keeps the last
// byte zero, so a name of 300 characters arrives as its first 254, terminated. A null source gives
// an empty name.
void Name255(char *to, const char *from) {
    memset(to, 0, 255);
    if (from) strncpy(to, from, 254);
}

// A member moved from one decoded record into another; the source is left empty.
template <typename T>
void Take(T *to, T *from) {
    // A shallow copy that hands over the pointers inside. Whatever the target held is overwritten
    // without being freed, so a target that already owns memory must be freed first, as is done
    // with the archive description.
    memcpy(to, from, sizeof *to);
    memset(from, 0, sizeof *from);
}

// A text into a counted text of the reply.
template <typename Counted>
void TextOut(Counted *to, char **from, u_int *len) {
    *to = *from;
    *len = *to ? static_cast<u_int>(strlen(*to)) : 0;
    *from = nullptr;
}

// The parts every definition's get answers alike, by their bits of the mask.
struct TailBits {
    // The bits differ between forms and fields, so the caller supplies them. Callers fill this by
    // position, which makes the order of the members part of the contract.
    unsigned help, owner, lastChanged, diary, props;
};
// Empties the parts of f that it moves to the reply; the caller still releases f for those the
// mask left behind. The timestamp goes out whatever the mask says, and it is the form's even when
// f is a field.
template <typename Out, typename Stored>
void TailOut(Out *out, Stored *f, const FormRecord &record, unsigned m, const TailBits &bits) {
    if (m & bits.help)
        TextOut(&out->helpText.helpText_val, &f->helpText, &out->helpText.helpText_len);
    out->timestamp = record.timestamp;
    if (m & bits.owner) Name255(out->owner, f->owner);
    if (m & bits.lastChanged) Name255(out->lastChanged, record.lastChanged.c_str());
    if (m & bits.diary)
        TextOut(&out->changeDiary.changeDiary_val, &f->changeDiary,
                &out->changeDiary.changeDiary_len);
    if (m & bits.props) Take(&out->objPropList, &f->objPropList);
}

// ---- forms ------------------------------------------------------------------------------------

bool ServeCreateSchema(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateSchema21In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    // Collects what this handler itself has to report. Failures travel in the reply's status list
    // and not in the return value: the handlers here return true even when the form or field is
    // not found.
    std::vector<Message> own;
    std::string name = in->name ? in->name : "";
    // A name in use is refused and the stored form stays untouched; a create never overwrites.
    if (Forms().count(name)) {
        own.push_back(Error(kMsgFormExists, name));
    } else {
        FormRecord record;
        // Encodes the argument as it came, so no member needs copying one by one and in stays
        // whole for whoever frees it. The new record starts with an empty map of fields.
        record.form.Put(in);
        record.timestamp = static_cast<ZqTimestamp>(time(nullptr));
        record.lastChanged = in->control.user ? in->control.user : "";
        Forms()[name] = std::move(record);
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeGetSchema(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqNameMask12In *>(a);
    auto *out = static_cast<ZqGetSchema21Out *>(r);
    EchoControl(&in->control, &out->control);
    // A placeholder for the paths that never reach the archive part: an unknown form, or a mask
    // without its bit.
    out->archiveInfo.description = Dup("");  // a string member travels in every answer
    std::vector<Message> own;
    FormRecord *record = FindForm(in->name);
    // Left uninitialised on purpose of order: Get clears it first. When the form is missing, Get
    // is not called, so the early return must neither read f nor release it.
    ZqCreateSchema21In f;
    if (record == nullptr || !record->form.Get(&f)) {
        own.push_back(NoForm(in->name));
        SetStatus(&out->status, own, call);
        return true;
    }
    unsigned m = in->mask;
    if (m & ZQ_GS_COMPOUND) Take(&out->schema, &f.schema);
    Take(&out->schemaInheritanceList, &f.schemaInheritanceList);
    // Both group lists of the reply come from the one stored groupList. This one is copied, and
    // before the next step: Take empties the source, so with both bits set the reverse order would
    // send an empty assigned list.
    if (m & ZQ_GS_ASSIGNED_GROUPS)
        CopyRecord(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqPermissionList), &f.groupList,
                   &out->assignedGroupList);
    if (m & ZQ_GS_GROUPS) Take(&out->groupList, &f.groupList);
    if (m & ZQ_GS_ADMIN_GROUPS) Take(&out->admingrpList, &f.admingrpList);
    if (m & ZQ_GS_LIST_FIELDS) Take(&out->getListFields, &f.getListFields);
    if (m & ZQ_GS_SORT) Take(&out->sortList, &f.sortList);
    if (m & ZQ_GS_INDEXES) Take(&out->indexList, &f.indexList);
    if (m & ZQ_GS_ARCHIVE) {
        // Take overwrites the pointer without freeing it, so the empty placeholder has to go first
        // or it would leak.
        free(out->archiveInfo.description);
        Take(&out->archiveInfo, &f.archiveInfo);
    }
    if (m & ZQ_GS_ASSOCIATIONS)
        Take(&out->associationToFollowForArchive, &f.associationToFollowForArchive);
    if (m & ZQ_GS_AUDIT) Take(&out->auditInfo, &f.auditInfo);
    Name255(out->defaultVui, f.defaultVui);
    TailOut(out, &f, *record, m,
            {ZQ_GS_HELP, ZQ_GS_OWNER, ZQ_GS_LAST_CHANGED, ZQ_GS_DIARY, ZQ_GS_PROPS});
    // Frees the members the mask did not ask for; those taken into the reply are zero here and now
    // belong to out.
    Release(&f);
    SetStatus(&out->status, own, call);
    return true;
}

// The forms of the name list (none: every stored form), in order; a form the server lacks is
// answered with exist FALSE and empty items. Only the lists of the mask's bits are filled.
bool ServeGetMultipleSchemas(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleSchemas15In *>(a);
    auto *out = static_cast<ZqGetMultipleSchemas21Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetMultipleSchemas15In), a);
    EchoControl(&in->control, &out->control);
    // Own copies of the names, which lets the names asked for and the names of the store share the
    // loop below.
    std::vector<std::string> names;
    for (u_int i = 0; i < in->nameList.ZqNameList15_len; ++i)
        names.push_back(Text(in->nameList.ZqNameList15_val[i], sizeof(ZqNameType15)));
    if (names.empty())
        for (auto &[name, record] : Forms()) names.push_back(name);
    size_t n = names.size();
    unsigned m = in->mask;
    // Sizes one list of the reply. A wanted list gets n zeroed items plus a spare one, so the
    // count given to calloc is never 0 even when there are no forms; the spare is not included in
    // the length. For two forms the length is 2 and there is room for 3. An unwanted list has
    // length 0 and a null pointer, so it must not be written to later.
    auto alloc = [n](auto **val, u_int *len, bool wanted) {
        *len = wanted ? static_cast<u_int>(n) : 0;
        *val = wanted ? static_cast<std::remove_reference_t<decltype(**val)> *>(
                            calloc(n + 1, sizeof(**val)))
                      : nullptr;
    };
// Pastes the list type's name to reach its _val and _len members. A bit of 0 marks a list that is
// filled whatever the mask asks for, as with the exist flags and the names.
#define ZQTESTD_LIST(member, Type, bit) \
    alloc(&out->member.Type##_val, &out->member.Type##_len, (bit) == 0 || (m & (bit)))
    ZQTESTD_LIST(existList, ZqBooleanList, 0u);
    ZQTESTD_LIST(nameList, ZqNameList15, 0u);
    ZQTESTD_LIST(schemaList, ZqCompoundSchemaList12, ZQ_GMS_COMPOUND);
    ZQTESTD_LIST(schemaInheritanceListList, ZqSchemaInheritanceListList, ZQ_GMS_INHERITANCE);
    ZQTESTD_LIST(assignedGroupListList, ZqPermissionListList, ZQ_GMS_ASSIGNED_GROUPS);
    ZQTESTD_LIST(groupListList, ZqPermissionListList, ZQ_GMS_GROUPS);
    ZQTESTD_LIST(admingrpListList, ZqInternalIdListList, ZQ_GMS_ADMIN_GROUPS);
    ZQTESTD_LIST(getListFieldsList, ZqEntryListFieldListList, ZQ_GMS_LIST_FIELDS);
    ZQTESTD_LIST(sortListList, ZqSortListList, ZQ_GMS_SORT);
    ZQTESTD_LIST(indexListList, ZqIndexListList10, ZQ_GMS_INDEXES);
    ZQTESTD_LIST(archiveInfoList, ZqArchiveInfoList21, ZQ_GMS_ARCHIVE);
    ZQTESTD_LIST(associationToFollowForArchiveList, ZqAssociationToFollowList21,
                 ZQ_GMS_ASSOCIATIONS);
    ZQTESTD_LIST(auditInfoList, ZqAuditInfoList14, ZQ_GMS_AUDIT);
    ZQTESTD_LIST(defaultVuiList, ZqNameList15, ZQ_GMS_DEFAULT_VUI);
    ZQTESTD_LIST(helpTextList, ZqTextStringList, ZQ_GMS_HELP);
    ZQTESTD_LIST(timestampList, ZqTimestampList, ZQ_GMS_TIMESTAMPS);
    ZQTESTD_LIST(ownerList, ZqAccessNameList15, ZQ_GMS_OWNERS);
    ZQTESTD_LIST(lastChangedList, ZqAccessNameList15, ZQ_GMS_LAST_CHANGED);
    ZQTESTD_LIST(changeDiaryList, ZqTextStringList, ZQ_GMS_DIARIES);
    ZQTESTD_LIST(objPropListList, ZqPropListList, ZQ_GMS_PROPS);
#undef ZQTESTD_LIST
    // Item i of every filled list belongs to names[i]. The bits tested here must be the ones the
    // lists were allocated with, because a list that was not asked for has a null pointer.
    for (size_t i = 0; i < n; ++i) {
        // Written before the lookup, so a form that does not exist still shows its name beside the
        // false flag.
        Name255(out->nameList.ZqNameList15_val[i], names[i].c_str());
        // a string member travels in every item
        if (m & ZQ_GMS_ARCHIVE)
            out->archiveInfoList.ZqArchiveInfoList21_val[i].description = Dup("");
        FormRecord *record = FindForm(names[i].c_str());
        ZqCreateSchema21In f;
        // Skipping the item leaves the zeros from calloc in place, the exist flag among them, and
        // keeps later items at their positions. Since the record is decoded afresh in each round,
        // a name listed twice gets two full answers.
        if (record == nullptr || !record->form.Get(&f)) continue;
        out->existList.ZqBooleanList_val[i] = 1;
        if (m & ZQ_GMS_COMPOUND) Take(&out->schemaList.ZqCompoundSchemaList12_val[i], &f.schema);
        if (m & ZQ_GMS_INHERITANCE)
            Take(&out->schemaInheritanceListList.ZqSchemaInheritanceListList_val[i],
                 &f.schemaInheritanceList);
        // Copied ahead of the Take from the same groupList below, for the same reason as in
        // ServeGetSchema.
        if (m & ZQ_GMS_ASSIGNED_GROUPS)
            CopyRecord(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqPermissionList), &f.groupList,
                       &out->assignedGroupListList.ZqPermissionListList_val[i]);
        if (m & ZQ_GMS_GROUPS) Take(&out->groupListList.ZqPermissionListList_val[i], &f.groupList);
        if (m & ZQ_GMS_ADMIN_GROUPS)
            Take(&out->admingrpListList.ZqInternalIdListList_val[i], &f.admingrpList);
        if (m & ZQ_GMS_LIST_FIELDS)
            Take(&out->getListFieldsList.ZqEntryListFieldListList_val[i], &f.getListFields);
        if (m & ZQ_GMS_SORT) Take(&out->sortListList.ZqSortListList_val[i], &f.sortList);
        if (m & ZQ_GMS_INDEXES) Take(&out->indexListList.ZqIndexListList10_val[i], &f.indexList);
        if (m & ZQ_GMS_ARCHIVE) {
            // The placeholder description set at the top of the loop is freed before the stored
            // archive part takes its place.
            ZqArchiveInfoStruct21 &item = out->archiveInfoList.ZqArchiveInfoList21_val[i];
            free(item.description);
            Take(&item, &f.archiveInfo);
        }
        if (m & ZQ_GMS_ASSOCIATIONS)
            Take(&out->associationToFollowForArchiveList.ZqAssociationToFollowList21_val[i],
                 &f.associationToFollowForArchive);
        if (m & ZQ_GMS_AUDIT) Take(&out->auditInfoList.ZqAuditInfoList14_val[i], &f.auditInfo);
        if (m & ZQ_GMS_DEFAULT_VUI) Name255(out->defaultVuiList.ZqNameList15_val[i], f.defaultVui);
        if (m & ZQ_GMS_HELP) {
            ZqTextString &t = out->helpTextList.ZqTextStringList_val[i];
            TextOut(&t.ZqTextString_val, &f.helpText, &t.ZqTextString_len);
        }
        if (m & ZQ_GMS_TIMESTAMPS) out->timestampList.ZqTimestampList_val[i] = record->timestamp;
        if (m & ZQ_GMS_OWNERS) Name255(out->ownerList.ZqAccessNameList15_val[i], f.owner);
        if (m & ZQ_GMS_LAST_CHANGED)
            Name255(out->lastChangedList.ZqAccessNameList15_val[i], record->lastChanged.c_str());
        if (m & ZQ_GMS_DIARIES) {
            ZqTextString &t = out->changeDiaryList.ZqTextStringList_val[i];
            TextOut(&t.ZqTextString_val, &f.changeDiary, &t.ZqTextString_len);
        }
        if (m & ZQ_GMS_PROPS) Take(&out->objPropListList.ZqPropListList_val[i], &f.objPropList);
        Release(&f);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeSetSchema(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetSchema21In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->name);
    // Holds a decoded working copy. The changes are made there, and the stored bytes stay as they
    // are until Put near the end, so a refusal on the way leaves the form unchanged.
    ZqCreateSchema21In f;
    if (record == nullptr || !record->form.Get(&f)) {
        own.push_back(NoForm(in->name));
        SetStatus(&out->status, own, call);
        return true;
    }
    unsigned m = in->mask;
    // Exchanging instead of copying gives every allocation exactly one owner: f carries the new
    // value into the encoding and is released here, while the old one leaves with the argument.
    auto swap = [](auto *to, auto *from) {
        std::swap(*to, *from);  // the old value goes to the argument, which the server frees
    };
    if (m & ZQ_GS_COMPOUND) swap(&f.schema, &in->schema);
    // Inheritance, default view and name have bits of their own for a set; the other parts use the
    // same bits as ServeGetSchema.
    if (m & ZQ_SS_INHERITANCE) swap(&f.schemaInheritanceList, &in->schemaInheritanceList);
    if (m & ZQ_GS_GROUPS) swap(&f.groupList, &in->groupList);
    if (m & ZQ_GS_ADMIN_GROUPS) swap(&f.admingrpList, &in->admingrpList);
    if (m & ZQ_GS_LIST_FIELDS) swap(&f.getListFields, &in->getListFields);
    if (m & ZQ_GS_SORT) swap(&f.sortList, &in->sortList);
    if (m & ZQ_GS_INDEXES) swap(&f.indexList, &in->indexList);
    if (m & ZQ_GS_ARCHIVE) swap(&f.archiveInfo, &in->archiveInfo);
    if (m & ZQ_GS_ASSOCIATIONS)
        swap(&f.associationToFollowForArchive, &in->associationToFollowForArchive);
    if (m & ZQ_GS_AUDIT) swap(&f.auditInfo, &in->auditInfo);
    if (m & ZQ_SS_DEFAULT_VUI) swap(&f.defaultVui, &in->defaultVui);
    if (m & ZQ_GS_HELP) swap(&f.helpText, &in->helpText);
    if (m & ZQ_GS_OWNER) swap(&f.owner, &in->owner);
    if (m & ZQ_GS_DIARY) swap(&f.changeDiary, &in->changeDiary);
    if (m & ZQ_GS_PROPS) swap(&f.objPropList, &in->objPropList);
    // The old key, kept for the erase below, since a rename makes f.name differ from it.
    std::string name = in->name;
    // A rename needs the bit and a new name that is not empty; otherwise the form keeps its name.
    if ((m & ZQ_SS_NAME) && in->newName && in->newName[0]) {
        if (Forms().count(in->newName)) {
            own.push_back(Error(kMsgFormExists, in->newName));
            // By now f holds new values and the argument old ones, but nothing has been encoded.
            // Releasing f drops the working copy, and the other changes of this call are dropped
            // along with the rename.
            Release(&f);
            SetStatus(&out->status, own, call);
            return true;
        }
        swap(&f.name, &in->newName);
    }
    // Moved out of the map first, because the erase below destroys the entry record points to. The
    // fields travel along, so they survive both a plain change and a rename.
    FormRecord changed = std::move(*record);
    changed.form.Put(&f);
    changed.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    changed.lastChanged = in->control.user ? in->control.user : "";
    // Erasing must precede inserting: without a rename both keys are equal, and the reverse order
    // would delete the form just stored. On a rename from A to B, A goes and the record returns
    // under B, the name now in its encoding too.
    Forms().erase(name);
    Forms()[f.name] = std::move(changed);
    Release(&f);
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeDeleteSchema(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteObject15In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    // The count from erase tells whether the form was there, so no separate lookup is needed. Its
    // fields are part of the record and go with it.
    if (Forms().erase(in->name ? in->name : "") == 0) own.push_back(NoForm(in->name));
    SetStatus(&out->status, own, call);
    return true;
}

// The names of the stored forms, changed since the time asked (0: all), in name order.
template <typename Names>
void NamesOut(ZqTimestamp since, Names *names, ZqTextStringList *aliases) {
    // Gathered first, because the reply's arrays need the final count before they are allocated.
    std::vector<std::string> list;
    // The bound is inclusive: a form stamped 1700000000 is still listed for a since of 1700000000.
    // The stamps count whole seconds, so a change within the second asked about is not lost.
    for (auto &[name, record] : Forms())
        if (since == 0 || record.timestamp >= since) list.push_back(name);
    names->ZqTextStringList_len = static_cast<u_int>(list.size());
    names->ZqTextStringList_val =
        static_cast<ZqTextString *>(calloc(list.size() + 1, sizeof(ZqTextString)));
    // A null aliases means the caller's reply has no such list; ServeGetListSchema passes that.
    // Otherwise both lists have the same length, and item i of one belongs to item i of the other.
    if (aliases) {
        aliases->ZqTextStringList_len = static_cast<u_int>(list.size());
        aliases->ZqTextStringList_val =
            static_cast<ZqTextString *>(calloc(list.size() + 1, sizeof(ZqTextString)));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        names->ZqTextStringList_val[i].ZqTextString_val = Dup(list[i]);
        // The length leaves out the terminating zero that Dup's copy has. "ZQTESTD:Requests"
        // counts 16, and with " (alias)" behind it 24.
        names->ZqTextStringList_val[i].ZqTextString_len = static_cast<u_int>(list[i].size());
        if (aliases) {
            std::string alias = list[i] + " (alias)";
            aliases->ZqTextStringList_val[i].ZqTextString_val = Dup(alias);
            aliases->ZqTextStringList_val[i].ZqTextString_len = static_cast<u_int>(alias.size());
        }
    }
}

bool ServeGetListSchema(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListSchema17In *>(a);
    auto *out = static_cast<ZqGetListOfNames12Out *>(r);
    EchoControl(&in->control, &out->control);
    NamesOut(in->changedSince, &out->nameList, nullptr);
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeGetListSchemaWithAlias(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListSchemaWithAlias12In *>(a);
    auto *out = static_cast<ZqGetListSchemaWithAlias12Out *>(r);
    EchoControl(&in->control, &out->control);
    NamesOut(in->changedSince, &out->nameList, &out->aliasList);
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- fields -----------------------------------------------------------------------------------

bool ServeCreateField(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateField16In *>(a);
    auto *out = static_cast<ZqCreateField12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    if (record == nullptr) {
        own.push_back(NoForm(in->schema));
    } else {
        ZqInternalId id = in->fieldId;
        // An id of 0 asks the server to choose. The search goes upward from the first free id, so
        // with 536870913 taken the field gets 536870914, and an id released by a delete can be
        // given out again.
        if (id == 0) {
            id = kFirstFreeFieldId;
            while (record->fields.count(id)) ++id;
        }
        // Only an id named by the caller can be refused here, as the search above ends at one that
        // is not in use.
        if (record->fields.count(id)) {
            own.push_back(Error(kMsgFormExists, std::to_string(id)));
        } else {
            // Written into the argument before it is encoded, so the stored record carries the id
            // really given and not the 0 that was sent.
            in->fieldId = id;
            record->fields[id].Put(in);
            out->fieldId = id;
        }
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeGetField(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetField12In *>(a);
    auto *out = static_cast<ZqGetField16Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    // Without a form there is no map to search, so the iterator is merely value-initialised. It
    // must not be compared with anything then, which is why the test for a null record comes first
    // below.
    auto it = record ? record->fields.find(in->fieldId) : decltype(record->fields.end()){};
    ZqCreateField16In f;
    if (record == nullptr) {
        own.push_back(NoForm(in->schema));
    } else if (it == record->fields.end() || !it->second.Get(&f)) {
        own.push_back(NoField(in->fieldId));
    } else {
        unsigned m = in->mask;
        // The name, data type, option, create mode and field option go out whatever the mask says;
        // its bits govern the larger parts.
        Name255(out->fieldName, f.fieldName);
        if (m & ZQ_GF_MAPPING) Take(&out->fieldMap, &f.fieldMap);
        out->dataType = f.dataType;
        out->option = f.option;
        out->createMode = f.createMode;
        out->fieldOption = f.fieldOption;
        if (m & ZQ_GF_DEFAULT) Take(&out->defaultVal, &f.defaultVal);
        // The copy has to precede the Take of the permissions, which empties the list both parts
        // are drawn from.
        if (m & ZQ_GF_ASSIGNED_GROUPS)
            CopyRecord(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqPermissionList), &f.permissions,
                       &out->assignedGroupList);
        if (m & ZQ_GF_PERMISSIONS) Take(&out->permissions, &f.permissions);
        if (m & ZQ_GF_LIMIT) {
            // The limits of the two records are not declared as one common type here, so Take,
            // which wants the same type twice, is replaced by a raw move guarded by a size check.
            // Clearing the source afterwards keeps Release from freeing what the reply now points
            // to.
            static_assert(sizeof out->limit == sizeof f.limit);
            memcpy(&out->limit, &f.limit, sizeof f.limit);
            memset(&f.limit, 0, sizeof f.limit);
        }
        if (m & ZQ_GF_DISPLAY) Take(&out->dInstanceList, &f.dInstanceList);
        TailOut(out, &f, *record, m,
                {ZQ_GF_HELP, ZQ_GF_OWNER, ZQ_GF_LAST_CHANGED, ZQ_GF_DIARY, ZQ_GF_PROPS});
        Release(&f);
    }
    SetStatus(&out->status, own, call);
    return true;
}

// Several fields in parallel lists, one item per id asked for (none: every field); the lists
// the mask asks for among ids, names, data types, options, create modes, field options, limits,
// display instances and help texts (the others travel empty).
bool ServeGetMultipleFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleFields12In *>(a);
    auto *out = static_cast<ZqGetMultipleFields16Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    if (record == nullptr) {
        own.push_back(NoForm(in->schema));
        SetStatus(&out->status, own, call);
        return true;
    }
    // Copied from the argument so that the ids asked for and, for an empty request, all ids of the
    // form run through the same loop.
    std::vector<ZqInternalId> ids(
        in->fieldIdList.ZqInternalIdList_val,
        in->fieldIdList.ZqInternalIdList_val + in->fieldIdList.ZqInternalIdList_len);
    if (ids.empty())
        for (auto &[id, field] : record->fields) ids.push_back(id);
    size_t n = ids.size();
    unsigned m = in->mask;
    // Works like its namesake in ServeGetMultipleSchemas: zeroed items and a spare one for a
    // wanted list, a null pointer and length 0 for the rest. The mask tests passed as wanted turn
    // into true for any bit that is set.
    auto alloc = [n](auto **val, u_int *len, bool wanted) {
        *len = wanted ? static_cast<u_int>(n) : 0;
        *val = wanted ? static_cast<std::remove_reference_t<decltype(**val)> *>(
                            calloc(n + 1, sizeof(**val)))
                      : nullptr;
    };
    alloc(&out->existList.ZqBooleanList_val, &out->existList.ZqBooleanList_len, true);
    alloc(&out->fieldIdList.ZqInternalIdList_val, &out->fieldIdList.ZqInternalIdList_len,
          m & ZQ_GMF_IDS);
    alloc(&out->fieldNameList.ZqNameList15_val, &out->fieldNameList.ZqNameList15_len,
          m & ZQ_GMF_NAMES);
    alloc(&out->dataTypeList.ZqUnsignedIntList_val, &out->dataTypeList.ZqUnsignedIntList_len,
          m & ZQ_GMF_DATA_TYPES);
    alloc(&out->optionList.ZqUnsignedIntList_val, &out->optionList.ZqUnsignedIntList_len,
          m & ZQ_GMF_OPTIONS);
    alloc(&out->createModeList.ZqUnsignedIntList_val, &out->createModeList.ZqUnsignedIntList_len,
          m & ZQ_GMF_CREATE_MODES);
    alloc(&out->fieldOptionList.ZqUnsignedIntList_val, &out->fieldOptionList.ZqUnsignedIntList_len,
          m & ZQ_GMF_FIELD_OPTIONS);
    alloc(&out->limitList.ZqFieldLimitList15_val, &out->limitList.ZqFieldLimitList15_len,
          m & ZQ_GMF_LIMITS);
    alloc(&out->dInstanceListList.ZqDisplayInstanceListList_val,
          &out->dInstanceListList.ZqDisplayInstanceListList_len, m & ZQ_GMF_DISPLAYS);
    alloc(&out->helpTextList.ZqTextStringList_val, &out->helpTextList.ZqTextStringList_len,
          m & ZQ_GMF_HELP);
    for (size_t i = 0; i < n; ++i) {
        // Looked up by the id at this position, so the answer follows the order of the request. An
        // id the form lacks keeps exist at 0 and zeroed items, its own id included, and adds no
        // message to the status.
        auto it = record->fields.find(ids[i]);
        ZqCreateField16In f;
        if (it == record->fields.end() || !it->second.Get(&f)) continue;
        out->existList.ZqBooleanList_val[i] = 1;
        if (m & ZQ_GMF_IDS) out->fieldIdList.ZqInternalIdList_val[i] = ids[i];
        if (m & ZQ_GMF_NAMES) Name255(out->fieldNameList.ZqNameList15_val[i], f.fieldName);
        if (m & ZQ_GMF_DATA_TYPES) out->dataTypeList.ZqUnsignedIntList_val[i] = f.dataType;
        if (m & ZQ_GMF_OPTIONS) out->optionList.ZqUnsignedIntList_val[i] = f.option;
        if (m & ZQ_GMF_CREATE_MODES) out->createModeList.ZqUnsignedIntList_val[i] = f.createMode;
        if (m & ZQ_GMF_FIELD_OPTIONS) out->fieldOptionList.ZqUnsignedIntList_val[i] = f.fieldOption;
        if (m & ZQ_GMF_LIMITS) {
            // Moves the limit with whatever it points to; clearing f.limit leaves the reply as the
            // one owner when f is released below.
            memcpy(&out->limitList.ZqFieldLimitList15_val[i], &f.limit, sizeof f.limit);
            memset(&f.limit, 0, sizeof f.limit);
        }
        if (m & ZQ_GMF_DISPLAYS)
            Take(&out->dInstanceListList.ZqDisplayInstanceListList_val[i], &f.dInstanceList);
        if (m & ZQ_GMF_HELP) {
            ZqTextString &t = out->helpTextList.ZqTextStringList_val[i];
            TextOut(&t.ZqTextString_val, &f.helpText, &t.ZqTextString_len);
        }
        Release(&f);
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeSetField(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetField16In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    // Value-initialised without a form, as in ServeGetField, and for that reason looked at only
    // after the null test.
    auto it = record ? record->fields.find(in->fieldId) : decltype(record->fields.end()){};
    ZqCreateField16In f;
    if (record == nullptr) {
        own.push_back(NoForm(in->schema));
    } else if (it == record->fields.end() || !it->second.Get(&f)) {
        own.push_back(NoField(in->fieldId));
    } else {
        unsigned m = in->mask;
        // Members that own memory are exchanged, so the old value is freed with the argument and
        // the new one with f. Option, create mode and field option are plain values and are simply
        // assigned.
        auto swap = [](auto *to, auto *from) { std::swap(*to, *from); };
        if (m & ZQ_SF_NAME) swap(&f.fieldName, &in->fieldName);
        if (m & ZQ_SF_MAPPING) swap(&f.fieldMap, &in->fieldMap);
        if (m & ZQ_SF_OPTION) f.option = in->option;
        if (m & ZQ_SF_CREATE_MODE) f.createMode = in->createMode;
        if (m & ZQ_SF_FIELD_OPTION) f.fieldOption = in->fieldOption;
        if (m & ZQ_SF_DEFAULT) swap(&f.defaultVal, &in->defaultVal);
        if (m & ZQ_SF_PERMISSIONS) swap(&f.permissions, &in->permissions);
        if (m & ZQ_SF_LIMIT) swap(&f.limit, &in->limit);
        if (m & ZQ_SF_DISPLAY) swap(&f.dInstanceList, &in->dInstanceList);
        if (m & ZQ_SF_HELP) swap(&f.helpText, &in->helpText);
        if (m & ZQ_SF_OWNER) swap(&f.owner, &in->owner);
        if (m & ZQ_SF_DIARY) swap(&f.changeDiary, &in->changeDiary);
        if (m & ZQ_SF_PROPS) swap(&f.objPropList, &in->objPropList);
        // Replaces the encoding inside the existing map entry. The id is the key and is not among
        // the things a set can change, so unlike a form the field never has to move.
        it->second.Put(&f);
        record->lastChanged = in->control.user ? in->control.user : "";
        Release(&f);
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeDeleteField(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteField12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    // Two different messages: the form's name when the form is missing, the field's id when only
    // the field is.
    if (record == nullptr)
        own.push_back(NoForm(in->schema));
    else if (record->fields.erase(in->fieldId) == 0)
        own.push_back(NoField(in->fieldId));
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeDeleteMultipleFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteMultipleFields12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    FormRecord *record = FindForm(in->schema);
    if (record == nullptr) {
        own.push_back(NoForm(in->schema));
    } else if (in->fieldList.ZqInternalIdList_len == 0) {
        // An empty list means all fields, so a caller without ids to delete must not make this
        // call. The form itself stays, with no fields.
        record->fields.clear();
    } else {
        for (u_int i = 0; i < in->fieldList.ZqInternalIdList_len; ++i) {
            ZqInternalId id = in->fieldList.ZqInternalIdList_val[i];
            // A missing id adds a message but does not stop the loop, so the others are still
            // deleted. An id listed twice is deleted the first time and reported as missing the
            // second.
            if (record->fields.erase(id) == 0) own.push_back(NoField(id));
        }
    }
    SetStatus(&out->status, own, call);
    return true;
}

bool ServeGetListField(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListField17In *>(a);
    auto *out = static_cast<ZqGetListField12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    if (FormRecord *record = FindForm(in->name)) {
        out->idList.ZqInternalIdList_len = static_cast<u_int>(record->fields.size());
        // The spare item keeps the count given to calloc above 0 for a form without fields, and
        // the length then says 0.
        out->idList.ZqInternalIdList_val =
            static_cast<ZqInternalId *>(calloc(record->fields.size() + 1, sizeof(ZqInternalId)));
        u_int n = 0;
        // Walks the map, so the ids come out ascending: 1, 3, 8 for the fixture form as it starts.
        for (auto &[id, field] : record->fields) out->idList.ZqInternalIdList_val[n++] = id;
    } else {
        own.push_back(NoForm(in->name));
    }
    SetStatus(&out->status, own, call);
    return true;
}

// ---- users and groups -------------------------------------------------------------------------

struct FixtureGroup {
    // Referred to by the group lists of kUsers, so an id changed in one table must be changed in
    // the other.
    ZqInternalId id;
    unsigned type;
    const char *name;
};
const FixtureGroup kGroups[] = {
    {1, 2, "Administrator"}, {2, 2, "Customize"}, {3, 1, "Submitter"}, {4, 1, "Requesters"}};

struct FixtureUser {
    const char *name;
    // Ids from kGroups. ServeGetListGroup looks for each group's id in here, so an id without a
    // group would simply not show up in an answer.
    std::vector<ZqInternalId> groups;
    unsigned admin, subadmin, custom;  // the rights words of the verify answer
    const char *email;
};
const FixtureUser kUsers[] = {{"Demo", {1, 3}, 0x1, 0, 0, "demo@zqtestd.invalid"},
                              {"stadmin", {1}, 0x100, 0x100, 0, "stadmin@zqtestd.invalid"},
                              {"overlay", {2}, 0, 0x1, 0x301, "overlay@zqtestd.invalid"},
                              {"Guest", {4}, 0, 0, 0, ""}};

// Exact and case-sensitive: "demo" does not find "Demo". A null name finds nobody. The result
// points into the constant table, so it stays valid and is not to be freed.
const FixtureUser *FindUser(const char *name) {
    for (const FixtureUser &u : kUsers)
        if (name && strcmp(u.name, name) == 0) return &u;
    return nullptr;
}

// The groups of a user (an empty name: every group).
bool ServeGetListGroup(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListGroup12In *>(a);
    auto *out = static_cast<ZqGetListGroup20Out *>(r);
    LogArgument(call, Routine<ZqGetListGroup12In>(), a);
    EchoControl(&in->control, &out->control);
    std::vector<const FixtureGroup *> groups;
    // Null both for an empty name and for an unknown one, which is why the filter below tests the
    // name again: the first gets every group, the second an empty list without an error message.
    const FixtureUser *user = in->userName[0] ? FindUser(in->userName) : nullptr;
    // Walks the groups and not the user's ids, so the answer keeps the table's order. "Demo" with
    // ids 1 and 3 gets Administrator and Submitter.
    for (const FixtureGroup &g : kGroups)
        if (in->userName[0] == '\0' ||
            (user && std::count(user->groups.begin(), user->groups.end(), g.id)))
            groups.push_back(&g);
    auto &list = out->groupList;
    list.ZqGroupInfoList20_len = static_cast<u_int>(groups.size());
    list.ZqGroupInfoList20_val =
        static_cast<ZqGroupInfoStruct20 *>(calloc(groups.size() + 1, sizeof(ZqGroupInfoStruct20)));
    for (size_t i = 0; i < groups.size(); ++i) {
        ZqGroupInfoStruct20 &g = list.ZqGroupInfoList20_val[i];
        g.groupId = groups[i]->id;
        g.groupType = groups[i]->type;
        // The reply has room for several names per group; the fixture gives each group one.
        g.groupName.ZqAccessNameList15_len = 1;
        g.groupName.ZqAccessNameList15_val =
            static_cast<ZqAccessNameType15 *>(calloc(1, sizeof(ZqAccessNameType15)));
        Name255(g.groupName.ZqAccessNameList15_val[0], groups[i]->name);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeGetListUser(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListUser12In *>(a);
    auto *out = static_cast<ZqGetListUser12Out *>(r);
    EchoControl(&in->control, &out->control);
    // Compared with the table as a std::string. For type 1 a caller who is not a fixture user gets
    // an empty list, with no message of this handler's own.
    std::string me = in->control.user ? in->control.user : "";
    std::vector<const FixtureUser *> users;
    for (const FixtureUser &u : kUsers)  // type 1: the caller alone, else everyone
        if (in->userListType != 1 || me == u.name) users.push_back(&u);
    auto &list = out->userList;
    list.ZqUserInfoList12_len = static_cast<u_int>(users.size());
    list.ZqUserInfoList12_val =
        static_cast<ZqUserInfoStruct12 *>(calloc(users.size() + 1, sizeof(ZqUserInfoStruct12)));
    for (size_t i = 0; i < users.size(); ++i) {
        ZqUserInfoStruct12 &u = list.ZqUserInfoList12_val[i];
        Name255(u.userName, users[i]->name);
        // Fixed times, so that answers are the same in every run. The offset is the position in
        // this answer, not in the table: in the full list "Guest" is item 3 and gets 1700000003,
        // asked for alone it gets 1700000000.
        u.connectTime = 1700000000 + static_cast<ZqTimestamp>(i);
        u.lastAccess = 1700000100 + static_cast<ZqTimestamp>(i);
        u.defaultNotifyMech = 1;
        // A copy on the heap, as the reply must not point into the constant table; "Guest" has no
        // address and sends an empty string.
        u.emailAddr = Dup(users[i]->email);
        u.userDetails.ZqUserLicenseList10_len = 1;
        // One licence entry per user, with an empty descriptor instead of a null one because it is
        // encoded as a string.
        u.userDetails.ZqUserLicenseList10_val =
            static_cast<ZqUserLicenseStruct10 *>(calloc(1, sizeof(ZqUserLicenseStruct10)));
        u.userDetails.ZqUserLicenseList10_val[0].licenseType = 1;
        u.userDetails.ZqUserLicenseList10_val[0].appLicenseDescriptor = Dup("");
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeVerifyUser(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqVerifyUser12In *>(a);
    auto *out = static_cast<ZqVerifyUser18Out *>(r);
    EchoControl(&in->control, &out->control);
    // The flags come from the row of the calling user, for example 0x100 in both the admin and the
    // subadmin word for "stadmin". For a name outside the table they stay as they were and no
    // message is added.
    if (const FixtureUser *u = FindUser(in->control.user)) {
        out->adminFlag = u->admin;
        out->subadminFlag = u->subadmin;
        out->customFlag = u->custom;
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// Ties each procedure to its handler. The handlers receive untyped pointers and cast them, so the
// argument and result types in a row must be exactly those its handler casts a and r to; the
// compiler cannot notice a mismatch. A new handler needs a row here to be part of the table.
const Procedure kFormProcedures[] = {
    {ZQ_PROC(7, 21, 21, false, ZqNameMask12In, ZqGetSchema21Out), ServeGetSchema, kC12},
    {ZQ_PROC(8, 21, 21, false, ZqSetSchema21In, ZqStatusOnly12Out), ServeSetSchema, kC12},
    {ZQ_PROC(9, 21, 21, false, ZqCreateSchema21In, ZqStatusOnly12Out), ServeCreateSchema, kC12},
    {ZQ_PROC(10, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out), ServeDeleteSchema, kC12},
    {ZQ_PROC(11, 17, 21, false, ZqGetListSchema17In, ZqGetListOfNames12Out), ServeGetListSchema,
     kC12},
    {ZQ_PROC(101, 12, 21, false, ZqGetListSchemaWithAlias12In, ZqGetListSchemaWithAlias12Out),
     ServeGetListSchemaWithAlias, kC12},
    {ZQ_PROC(86, 21, 21, false, ZqGetMultipleSchemas15In, ZqGetMultipleSchemas21Out),
     ServeGetMultipleSchemas, kC12},
    {ZQ_PROC(12, 16, 21, false, ZqGetField12In, ZqGetField16Out), ServeGetField, kC12},
    {ZQ_PROC(13, 16, 21, false, ZqSetField16In, ZqStatusOnly12Out), ServeSetField, kC12},
    {ZQ_PROC(14, 16, 21, false, ZqCreateField16In, ZqCreateField12Out), ServeCreateField, kC12},
    {ZQ_PROC(79, 16, 21, false, ZqGetMultipleFields12In, ZqGetMultipleFields16Out),
     ServeGetMultipleFields, kC12},
    {ZQ_PROC(15, 17, 21, false, ZqGetListField17In, ZqGetListField12Out), ServeGetListField, kC12},
    {ZQ_PROC(43, 12, 21, false, ZqDeleteField12In, ZqStatusOnly12Out), ServeDeleteField, kC12},
    {ZQ_PROC(56, 12, 21, false, ZqDeleteMultipleFields12In, ZqStatusOnly12Out),
     ServeDeleteMultipleFields, kC12},
    {ZQ_PROC(32, 18, 21, false, ZqVerifyUser12In, ZqVerifyUser18Out), ServeVerifyUser, kC12},
    {ZQ_PROC(33, 20, 21, false, ZqGetListGroup12In, ZqGetListGroup20Out), ServeGetListGroup, kC12},
    {ZQ_PROC(46, 12, 21, false, ZqGetListUser12In, ZqGetListUser12Out), ServeGetListUser, kC12},
};
ZQTESTD_SERVES(kFormProcedures);

}  // namespace
}  // namespace zqtestd
