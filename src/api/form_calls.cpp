// The form calls: get, set, create and delete of a form's definition, and the lists of form
// names. Each is its row and the steps in which it differs from the frame; the definition
// records go out as views of the caller's records and come back moved into them.
#include <string.h>

#include <zq/forms.h>

#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/definition_masks.h"
#include "check/validate.h"
#include "recorder/recorder.h"
#include "recorder/schema_writers.h"
#include "versions/converters.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::TextOrEmpty;
using zqapi::Wait;

const CallRow kGetSchema = {"ZQGetSchema", StubOf(zqgetschema_21), ZQ_QUEUE_FAST, Wait::Normal,
                            ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetSchema = {"ZQSetSchema", StubOf(zqsetschema_21), ZQ_QUEUE_ADMIN, Wait::XLong,
                            ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateSchema = {"ZQCreateSchema", StubOf(zqcreateschema_21), ZQ_QUEUE_ADMIN,
                               Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteSchema = {"ZQDeleteSchema", StubOf(zqdeleteschema_21), ZQ_QUEUE_ADMIN,
                               Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kGetListSchema = {"ZQGetListSchema", StubOf(zqgetlistschema_21), ZQ_QUEUE_FAST,
                                Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListSchemaWithAlias = {"ZQGetListSchemaWithAlias",
                                         StubOf(zqgetlistschemawithalias_21), ZQ_QUEUE_FAST,
                                         Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

// The attributes of a form that set and create send, in the caller's records.
struct FormAttributes {
    ZQCompoundSchema *schema;
    ZQSchemaInheritanceList *inheritance;
    ZQPermissionList *groupList;
    ZQInternalIdList *admingrpList;
    ZQEntryListFieldList *getListFields;
    ZQSortList *sortList;
    ZQIndexList *indexList;
    ZQArchiveInfoStruct *archiveInfo;
    ZQAuditInfoStruct *auditInfo;
    ZQAssociationsToFollowInfoStruct *associations;
    char *defaultVui;
    char *helpText;
    char *owner;
    char *changeDiary;
    ZQPropList *objPropList;

    // The checks of set and create, in their order.
    int Check(ZQStatusList *status) const {
        int rc = ValidateZQCompoundSchema(schema, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && inheritance)
            rc = ValidateZQSchemaInheritanceList(inheritance, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPermissionList(groupList, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && getListFields)
            rc = ValidateZQEntryListFieldList(getListFields, status);
        if (rc < ZQ_RETURN_ERROR && sortList) rc = ValidateZQSortList(sortList, status);
        if (rc < ZQ_RETURN_ERROR && indexList) rc = ValidateZQIndexList(indexList, status);
        if (rc < ZQ_RETURN_ERROR && archiveInfo) rc = ValidateZQArchiveInfo(archiveInfo, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(owner, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(objPropList, TRUE, status);
        return rc;
    }
    bool Any() const {
        return schema || inheritance || groupList || admingrpList || getListFields || sortList ||
               indexList || archiveInfo || auditInfo || associations || defaultVui || helpText ||
               owner || changeDiary || objPropList;
    }
    // The set mask of the attributes given.
    unsigned Mask() const {
        const zqapi::MaskBit bits[] = {{schema != nullptr, ZQ_GS_COMPOUND},
                                       {inheritance != nullptr, ZQ_SS_INHERITANCE},
                                       {groupList != nullptr, ZQ_GS_GROUPS},
                                       {admingrpList != nullptr, ZQ_GS_ADMIN_GROUPS},
                                       {getListFields != nullptr, ZQ_GS_LIST_FIELDS},
                                       {sortList != nullptr, ZQ_GS_SORT},
                                       {indexList != nullptr, ZQ_GS_INDEXES},
                                       {archiveInfo != nullptr, ZQ_GS_ARCHIVE},
                                       {auditInfo != nullptr, ZQ_GS_AUDIT},
                                       {associations != nullptr, ZQ_GS_ASSOCIATIONS},
                                       {defaultVui != nullptr, ZQ_SS_DEFAULT_VUI},
                                       {helpText != nullptr, ZQ_GS_HELP},
                                       {owner != nullptr, ZQ_GS_OWNER},
                                       {changeDiary != nullptr, ZQ_GS_DIARY},
                                       {objPropList != nullptr, ZQ_GS_PROPS}};
        return zqapi::MaskOf(bits);
    }
    // The wire record's members (set and create share their names) but the property list, which
    // goes out through the steps' PropListOut; absent ones travel empty.
    template <typename In>
    void Fill(In *arg) const {
        arg->schema = zqpairs::Lend(schema);
        arg->schemaInheritanceList = zqpairs::Lend(inheritance);
        arg->groupList = zqpairs::Lend(groupList);
        arg->admingrpList = zqpairs::Lend(admingrpList);
        arg->getListFields = zqpairs::Lend(getListFields);
        arg->sortList = zqpairs::Lend(sortList);
        arg->indexList = zqpairs::Lend(indexList);
        arg->archiveInfo = zqapi::ArchiveToWire(archiveInfo);
        if (associations) {
            arg->associationToFollowForArchive.selectionType =
                static_cast<int>(associations->associationSelectionType);
            arg->associationToFollowForArchive.assocNameList =
                zqpairs::Lend(&associations->associationNameList);
        }
        ZqAuditInfoStruct14 audit = zqpairs::Lend(auditInfo);
        arg->auditInfo = audit;
        arg->defaultVui = TextOrEmpty(defaultVui);
        arg->helpText = TextOrEmpty(helpText);
        arg->owner = TextOrEmpty(owner);
        arg->changeDiary = TextOrEmpty(changeDiary);
    }
};

struct GetSchemaSteps : CallSteps<ZqNameMask12In, ZqGetSchema21Out> {
    char *name;
    ZQCompoundSchema *schema;
    ZQSchemaInheritanceList *inheritance;
    ZQPermissionList *assignedGroupList;
    ZQPermissionList *groupList;
    ZQInternalIdList *admingrpList;
    ZQEntryListFieldList *getListFields;
    ZQSortList *sortList;
    ZQIndexList *indexList;
    ZQArchiveInfoStruct *archiveInfo;
    ZQAuditInfoStruct *auditInfo;
    ZQAssociationsToFollowInfoStruct *associations;
    char *defaultVui;
    zqapi::DefinitionTail tail;

    void ClearOutputs() {
        if (schema) schema->schemaType = 0;
        if (inheritance) inheritance->numItems = 0;
        if (assignedGroupList) assignedGroupList->numItems = 0;
        if (groupList) groupList->numItems = 0;
        if (admingrpList) admingrpList->numItems = 0;
        if (getListFields) getListFields->numItems = 0;
        if (sortList) sortList->numItems = 0;
        if (indexList) indexList->numItems = 0;
        if (associations) associations->associationNameList.numItems = 0;
        if (defaultVui) defaultVui[0] = '\0';
        tail.Clear();
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, name, FALSE, status);
    }
    void Record() { LogGetSchema(name); }
    unsigned Mask() const {
        const zqapi::MaskBit bits[] = {{schema != nullptr, ZQ_GS_COMPOUND},
                                       {groupList != nullptr, ZQ_GS_GROUPS},
                                       {admingrpList != nullptr, ZQ_GS_ADMIN_GROUPS},
                                       {getListFields != nullptr, ZQ_GS_LIST_FIELDS},
                                       {sortList != nullptr, ZQ_GS_SORT},
                                       {indexList != nullptr, ZQ_GS_INDEXES},
                                       {tail.helpText != nullptr, ZQ_GS_HELP},
                                       {tail.changeDiary != nullptr, ZQ_GS_DIARY},
                                       {tail.objPropList != nullptr, ZQ_GS_PROPS},
                                       {archiveInfo != nullptr, ZQ_GS_ARCHIVE},
                                       {auditInfo != nullptr, ZQ_GS_AUDIT},
                                       {tail.owner != nullptr, ZQ_GS_OWNER},
                                       {tail.lastChanged != nullptr, ZQ_GS_LAST_CHANGED},
                                       {assignedGroupList != nullptr, ZQ_GS_ASSIGNED_GROUPS},
                                       {associations != nullptr, ZQ_GS_ASSOCIATIONS}};
        return zqapi::MaskOf(bits);
    }
    void Fill(ZqNameMask12In *arg) {
        arg->name = name;
        arg->mask = Mask();
    }
    int Move(ZqGetSchema21Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = true;
        if (schema) zqpairs::Move(schema, &out->schema);
        if (inheritance) zqpairs::Move(inheritance, &out->schemaInheritanceList);
        if (assignedGroupList) zqpairs::Move(assignedGroupList, &out->assignedGroupList);
        if (groupList) zqpairs::Move(groupList, &out->groupList);
        if (admingrpList) zqpairs::Move(admingrpList, &out->admingrpList);
        if (getListFields) zqpairs::Move(getListFields, &out->getListFields);
        if (sortList) zqpairs::Move(sortList, &out->sortList);
        if (indexList) zqpairs::Move(indexList, &out->indexList);
        if (archiveInfo) zqapi::ArchiveToCaller(&out->archiveInfo, archiveInfo);
        if (auditInfo) zqpairs::Move(auditInfo, &out->auditInfo);
        if (associations) {
            associations->associationSelectionType =
                static_cast<unsigned>(out->associationToFollowForArchive.selectionType);
            zqpairs::Move(&associations->associationNameList,
                          &out->associationToFollowForArchive.assocNameList);
        }
        if (defaultVui) zqapi::CopyName(defaultVui, out->defaultVui, sizeof(ZQNameType));
        ok = tail.Move(out) && ok;
        return ok ? 0 : NoMemory(status);
    }
    void Print() {
        if (schema) ZQAPIPrintResZQCompoundSchema("", schema);
        if (groupList) ZQAPIPrintResZQPermissionList("Group List:", groupList);
        if (admingrpList) ZQAPIPrintResZQInternalIdList("Sub Admin Group List:", "", admingrpList);
        if (getListFields) ZQAPIPrintResZQEntryListFieldList("", getListFields);
        if (sortList) ZQAPIPrintResZQSortList("", sortList);
        if (indexList) ZQAPIPrintResZQIndexList("", indexList);
        if (archiveInfo) ZQAPIPrintResZQArchiveInfoStruct("", archiveInfo);
        if (auditInfo) ZQAPIPrintResZQAuditInfoStruct("", auditInfo);
        if (associations) ZQAPIPrintResZQAssociationsToFollowInfoStruct("", associations);
        if (defaultVui) ZQAPIPrintResChar("Default VUI:", defaultVui);
        tail.Print();
    }
};

struct SetSchemaSteps : CallSteps<ZqSetSchema21In, ZqStatusOnly12Out> {
    char *name;
    char *newName;
    FormAttributes attrs;
    zqapi::PropListOut props;
    unsigned int setOption;
    char *label;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlSetNames(control, name, newName, status);
        return rc < ZQ_RETURN_ERROR ? attrs.Check(status) : rc;
    }
    void Record() {
        LogSetSchema(name, newName, attrs.schema, attrs.groupList, attrs.admingrpList,
                     attrs.getListFields, attrs.sortList, attrs.indexList, attrs.archiveInfo,
                     attrs.associations, attrs.auditInfo, attrs.defaultVui, attrs.helpText,
                     attrs.owner, attrs.changeDiary, attrs.objPropList, label, nullptr);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return props.Load(attrs.objPropList, status);
    }
    void Fill(ZqSetSchema21In *arg) {
        arg->name = name;
        bool renamed = newName && newName[0] && strcmp(newName, name) != 0;
        arg->newName = TextOrEmpty(renamed ? newName : nullptr);
        attrs.Fill(arg);
        arg->objPropList = props.Wire();
        arg->mask = attrs.Mask() | (renamed ? ZQ_SS_NAME : 0);
        arg->setOption = setOption;
        arg->objectModificationLogLabel = TextOrEmpty(label);
        arg->taskName = nullptr;
    }
};

struct CreateSchemaSteps : CallSteps<ZqCreateSchema21In, ZqStatusOnly12Out> {
    char *name;
    FormAttributes attrs;
    zqapi::PropListOut props;
    char *label;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, name, FALSE, status);
        return rc < ZQ_RETURN_ERROR ? attrs.Check(status) : rc;
    }
    void Record() {
        LogCreateSchema(name, attrs.schema, attrs.groupList, attrs.admingrpList,
                        attrs.getListFields, attrs.sortList, attrs.indexList, attrs.archiveInfo,
                        attrs.associations, attrs.auditInfo, attrs.defaultVui, attrs.helpText,
                        attrs.owner, attrs.changeDiary, attrs.objPropList, label, nullptr);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return props.Load(attrs.objPropList, status);
    }
    void Fill(ZqCreateSchema21In *arg) {
        arg->name = name;
        attrs.Fill(arg);
        arg->objPropList = props.Wire();
        arg->objectModificationLogLabel = TextOrEmpty(label);
        arg->taskName = nullptr;
    }
};

struct DeleteSchemaSteps : CallSteps<ZqDeleteObject15In, ZqStatusOnly12Out> {
    char *name;
    unsigned int option;
    char *label;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, name, FALSE, status);
    }
    void Record() { LogDeleteSchema(name, option, label, nullptr); }
    void Fill(ZqDeleteObject15In *arg) {
        arg->name = name;
        arg->deleteOption = option;
        arg->objectModificationLogLabel = TextOrEmpty(label);
        arg->taskName = nullptr;
    }
};

// A returned list of counted names into the caller's 255-byte names.
int NamesToCaller(ZqTextStringList *from, ZQNameList *to, ZQStatusList *status) {
    int rc = convert8TslToZQNameList(from);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    memcpy(to, from, sizeof *to);
    from->ZqTextStringList_len = 0;
    from->ZqTextStringList_val = nullptr;
    return 0;
}

struct GetListSchemaSteps : CallSteps<ZqGetListSchema17In, ZqGetListOfNames12Out> {
    ZQTimestamp changedSince;
    unsigned int schemaType;
    char *name;
    ZQInternalIdList *fieldIdList;
    ZQPropList *objPropList;
    zqapi::PropListOut props;
    ZQNameList *nameList;
    void ClearOutputs() {
        if (nameList) nameList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && nameList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetListSchema(changedSince, schemaType, name, fieldIdList, objPropList); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
    void Fill(ZqGetListSchema17In *arg) {
        arg->changedSince = changedSince;
        arg->name = TextOrEmpty(name);
        arg->type = schemaType;
        arg->fieldIdList = zqpairs::Lend(fieldIdList);
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListOfNames12Out *out, ZQControlStruct *, ZQStatusList *status) {
        return NamesToCaller(&out->nameList, nameList, status);
    }
    void Print() { ZQAPIPrintResZQNameList("Schema List:", "   ", nameList); }
};

struct GetListSchemaWithAliasSteps
    : CallSteps<ZqGetListSchemaWithAlias12In, ZqGetListSchemaWithAlias12Out> {
    ZQTimestamp changedSince;
    unsigned int schemaType;
    char *name;
    ZQInternalIdList *fieldIdList;
    char *vuiLabel;
    ZQPropList *objPropList;
    zqapi::PropListOut props;
    ZQNameList *nameList;
    ZQNameList *aliasList;
    void ClearOutputs() {
        if (nameList) nameList->numItems = 0;
        if (aliasList) aliasList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(vuiLabel, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && (nameList == nullptr || aliasList == nullptr))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() {
        LogGetListSchemaWithAlias(changedSince, schemaType, name, vuiLabel, fieldIdList);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
    void Fill(ZqGetListSchemaWithAlias12In *arg) {
        arg->changedSince = changedSince;
        arg->name = TextOrEmpty(name);
        arg->type = schemaType;
        arg->fieldIdList = zqpairs::Lend(fieldIdList);
        arg->vuiLabel = TextOrEmpty(vuiLabel);
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListSchemaWithAlias12Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = NamesToCaller(&out->nameList, nameList, status);
        if (rc < ZQ_RETURN_ERROR) rc = NamesToCaller(&out->aliasList, aliasList, status);
        if (rc >= ZQ_RETURN_ERROR) {
            FreeZQNameList(nameList, FALSE);
            nameList->numItems = 0;
        }
        return rc;
    }
    void Print() {
        ZQAPIPrintResZQNameList("Schema List:", "   ", nameList);
        ZQAPIPrintResZQNameList("Alias List:", "   ", aliasList);
    }
};

}  // namespace

extern "C" {

int ZQGetSchema(ZQControlStruct *control, char *name, ZQCompoundSchema *schema,
                ZQSchemaInheritanceList *schemaInheritanceList, ZQPermissionList *assignedGroupList,
                ZQPermissionList *groupList, ZQInternalIdList *admingrpList,
                ZQEntryListFieldList *getListFields, ZQSortList *sortList, ZQIndexList *indexList,
                ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo,
                ZQAssociationsToFollowInfoStruct *associationsToFollow, ZQNameType defaultVui,
                char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                ZQStatusList *status) {
    zqapi::Releasing<GetSchemaSteps, xdr_ZqGetSchema21Out> steps;
    steps.name = name;
    steps.schema = schema;
    steps.inheritance = schemaInheritanceList;
    steps.assignedGroupList = assignedGroupList;
    steps.groupList = groupList;
    steps.admingrpList = admingrpList;
    steps.getListFields = getListFields;
    steps.sortList = sortList;
    steps.indexList = indexList;
    steps.archiveInfo = archiveInfo;
    steps.auditInfo = auditInfo;
    steps.associations = associationsToFollow;
    steps.defaultVui = defaultVui;
    steps.tail = {helpText, timestamp, owner, lastChanged, changeDiary, objPropList};
    return zqapi::RunCall(kGetSchema, control, status, steps);
}

int ZQSetSchema(ZQControlStruct *control, char *name, char *newName, ZQCompoundSchema *schema,
                ZQSchemaInheritanceList *schemaInheritanceList, ZQPermissionList *groupList,
                ZQInternalIdList *admingrpList, ZQEntryListFieldList *getListFields,
                ZQSortList *sortList, ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                ZQAuditInfoStruct *auditInfo,
                ZQAssociationsToFollowInfoStruct *associationsToFollow, char *defaultVui,
                char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                unsigned int setOption, char *objectModificationLogLabel, ZQStatusList *status) {
    SetSchemaSteps steps;
    steps.name = name;
    steps.newName = newName;
    steps.attrs = {
        schema,    schemaInheritanceList, groupList,  admingrpList,         getListFields, sortList,
        indexList, archiveInfo,           auditInfo,  associationsToFollow, defaultVui,    helpText,
        owner,     changeDiary,           objPropList};
    steps.setOption = setOption;
    steps.label = objectModificationLogLabel;
    bool renamed = newName && newName[0] && (name == nullptr || strcmp(newName, name) != 0);
    if (!renamed && !steps.attrs.Any())
        return zqapi::NothingToChange(control, status, [&](ZQStatusList *s) {
            return ValidateZQControlSetNames(control, name, newName, s);
        });
    return zqapi::RunCall(kSetSchema, control, status, steps);
}

int ZQCreateSchema(ZQControlStruct *control, char *name, ZQCompoundSchema *schema,
                   ZQSchemaInheritanceList *schemaInheritanceList, ZQPermissionList *groupList,
                   ZQInternalIdList *admingrpList, ZQEntryListFieldList *getListFields,
                   ZQSortList *sortList, ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                   ZQAuditInfoStruct *auditInfo,
                   ZQAssociationsToFollowInfoStruct *associationsToFollow, char *defaultVui,
                   char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                   char *objectModificationLogLabel, ZQStatusList *status) {
    CreateSchemaSteps steps;
    steps.name = name;
    steps.attrs = {
        schema,    schemaInheritanceList, groupList,  admingrpList,         getListFields, sortList,
        indexList, archiveInfo,           auditInfo,  associationsToFollow, defaultVui,    helpText,
        owner,     changeDiary,           objPropList};
    steps.label = objectModificationLogLabel;
    return zqapi::RunCall(kCreateSchema, control, status, steps);
}

int ZQDeleteSchema(ZQControlStruct *control, char *name, unsigned int deleteOption,
                   char *objectModificationLogLabel, ZQStatusList *status) {
    DeleteSchemaSteps steps;
    steps.name = name;
    steps.option = deleteOption;
    steps.label = objectModificationLogLabel;
    return zqapi::RunCall(kDeleteSchema, control, status, steps);
}

int ZQGetListSchema(ZQControlStruct *control, ZQTimestamp changedSince, unsigned int schemaType,
                    char *name, ZQInternalIdList *fieldIdList, ZQPropList *objPropList,
                    ZQNameList *nameList, ZQStatusList *status) {
    GetListSchemaSteps steps;
    steps.changedSince = changedSince;
    steps.schemaType = schemaType;
    steps.name = name;
    steps.fieldIdList = fieldIdList;
    steps.objPropList = objPropList;
    steps.nameList = nameList;
    return zqapi::RunCall(kGetListSchema, control, status, steps);
}

int ZQGetListSchemaWithAlias(ZQControlStruct *control, ZQTimestamp changedSince,
                             unsigned int schemaType, char *name, ZQInternalIdList *fieldIdList,
                             char *vuiLabel, ZQPropList *objPropList, ZQNameList *nameList,
                             ZQNameList *aliasList, ZQStatusList *status) {
    GetListSchemaWithAliasSteps steps;
    steps.changedSince = changedSince;
    steps.schemaType = schemaType;
    steps.name = name;
    steps.fieldIdList = fieldIdList;
    steps.vuiLabel = vuiLabel;
    steps.objPropList = objPropList;
    steps.nameList = nameList;
    steps.aliasList = aliasList;
    return zqapi::RunCall(kGetListSchemaWithAlias, control, status, steps);
}

}  // extern "C"
