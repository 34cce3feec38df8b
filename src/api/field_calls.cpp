// The field calls: get, set, create and delete of one field's definition, the delete of several,
// and the list of a form's field ids. Each is its row and the steps in which it differs from the
// frame; masks say which parts a get wants and a set changes.
#include <stdio.h>
#include <string.h>

#include <zq/forms.h>

#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/definition_masks.h"
#include "api/field_values.h"
#include "api/form_internal.h"
#include "check/validate.h"
#include "recorder/recorder.h"
#include "recorder/schema_writers.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::TextOrEmpty;
using zqapi::Wait;

const CallRow kGetField = {"ZQGetField", StubOf(zqgetfield_21), ZQ_QUEUE_FAST, Wait::Normal,
                           ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetField = {"ZQSetField", StubOf(zqsetfield_21), ZQ_QUEUE_ADMIN, Wait::XLong,
                           ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateField = {"ZQCreateField", StubOf(zqcreatefield_21), ZQ_QUEUE_ADMIN,
                              Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteField = {"ZQDeleteField", StubOf(zqdeletefield_21), ZQ_QUEUE_ADMIN,
                              Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteMultipleFields = {"ZQDeleteMultipleFields", StubOf(zqdeletemultiplefields_21),
                                       ZQ_QUEUE_ADMIN, Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kGetMultipleFields = {"ZQGetMultipleFields", StubOf(zqgetmultiplefields_21),
                                    ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListField = {"ZQGetListField", StubOf(zqgetlistfield_21), ZQ_QUEUE_FAST,
                               Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListFieldName = {"ZQGetListFieldName", StubOf(zqgetlistfieldname_21),
                                   ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

constexpr unsigned kBothSetOptions = 0x3;
constexpr size_t kMaxDefaultText = 255;

int Fail(ZQStatusList *status, int number, ZQInternalId fieldId = 0) {
    char id[16] = "";
    if (fieldId) snprintf(id, sizeof id, "%u", fieldId);
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, id);
}

bool IsText(unsigned type) {
    return type == ZQ_DATA_TYPE_CHAR || type == ZQ_DATA_TYPE_DIARY || type == ZQ_DATA_TYPE_DISPLAY;
}

// The caller's default value as it travels: absent, or a text type without its text, as a value
// of data type 0. Attachments are no defaults.
bool NoDefault(const ZQValueStruct *value) {
    return value == nullptr || (IsText(value->dataType) && value->u.charVal == nullptr);
}

bool DefaultKind(const ZQValueStruct &v) {
    return v.dataType != ZQ_DATA_TYPE_ATTACH;
}

// The parts of a field that set and create send.
struct FieldParts {
    char *fieldName;
    ZQFieldMappingStruct *fieldMap;
    ZQValueStruct *defaultVal;
    ZQPermissionList *permissions;
    ZQFieldLimitStruct *limit;
    ZQDisplayInstanceList *dInstanceList;
    char *helpText;
    char *owner;
    char *changeDiary;
    ZQPropList *objPropList;

    // The checks both calls make after their own, in their order.
    int CheckLists(ZQBoolean permissionsNullOK, ZQStatusList *status) const {
        int rc = ValidateZQPermissionList(permissions, permissionsNullOK, status);
        if (rc < ZQ_RETURN_ERROR && limit) rc = ValidateZQFieldLimitStruct(limit, status);
        return rc;
    }
    int CheckRest(ZQStatusList *status) const {
        int rc = ValidateZQDisplayInstanceList(dInstanceList, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(owner, TRUE, status);
        return rc;
    }
    // The values of the parts in the wire's form, made before the request is filled in.
    struct Wire {
        zqapi::WireValues values;
        ZqValueStruct defaultVal = {};
        ZqDisplayInstanceList dInstanceList = {};
        ZqPropList objPropList = {};
    };
    int Lend(Wire *wire, ZQStatusList *status) const {
        zqapi::WireValues &v = wire->values;
        bool ok = v.Value(NoDefault(defaultVal) ? nullptr : defaultVal, &wire->defaultVal) &&
                  v.Displays(dInstanceList, &wire->dInstanceList) &&
                  v.Props(objPropList, &wire->objPropList);
        return ok ? 0 : v.Report(status);
    }
    template <typename In>
    void Fill(In *arg, const Wire &wire) const {
        arg->fieldName = TextOrEmpty(fieldName);
        arg->fieldMap = zqpairs::Lend(fieldMap);
        arg->defaultVal = wire.defaultVal;
        arg->permissions = zqpairs::Lend(permissions);
        arg->limit = zqapi::LimitToWire(limit);
        arg->dInstanceList = wire.dInstanceList;
        arg->helpText = TextOrEmpty(helpText);
        arg->owner = TextOrEmpty(owner);
        arg->changeDiary = TextOrEmpty(changeDiary);
        arg->objPropList = wire.objPropList;
    }
};

struct GetFieldSteps : CallSteps<ZqGetField12In, ZqGetField16Out> {
    char *schema;
    ZQInternalId fieldId;
    char *fieldName;
    ZQFieldMappingStruct *fieldMap;
    unsigned int *dataType, *option, *createMode, *fieldOption;
    ZQValueStruct *defaultVal;
    ZQPermissionList *assignedGroupList, *permissions;
    ZQFieldLimitStruct *limit;
    ZQDisplayInstanceList *dInstanceList;
    zqapi::DefinitionTail tail;

    void ClearOutputs() {
        if (fieldName) fieldName[0] = '\0';
        if (fieldMap) fieldMap->fieldType = 0;
        if (defaultVal) defaultVal->dataType = 0;
        if (assignedGroupList) assignedGroupList->numItems = 0;
        if (permissions) permissions->numItems = 0;
        if (limit) limit->dataType = 0;
        if (dInstanceList) {
            dInstanceList->numItems = 0;
            dInstanceList->commonProps.numItems = 0;
        }
        tail.Clear();
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, schema, FALSE, status);
    }
    void Record() { LogGetField(schema, fieldId); }
    unsigned Mask() const {
        const zqapi::MaskBit bits[] = {{fieldMap != nullptr, ZQ_GF_MAPPING},
                                       {defaultVal != nullptr, ZQ_GF_DEFAULT},
                                       {permissions != nullptr, ZQ_GF_PERMISSIONS},
                                       {limit != nullptr, ZQ_GF_LIMIT},
                                       {dInstanceList != nullptr, ZQ_GF_DISPLAY},
                                       {tail.helpText != nullptr, ZQ_GF_HELP},
                                       {tail.changeDiary != nullptr, ZQ_GF_DIARY},
                                       {tail.owner != nullptr, ZQ_GF_OWNER},
                                       {tail.lastChanged != nullptr, ZQ_GF_LAST_CHANGED},
                                       {assignedGroupList != nullptr, ZQ_GF_ASSIGNED_GROUPS},
                                       {tail.objPropList != nullptr, ZQ_GF_PROPS}};
        return zqapi::MaskOf(bits);
    }
    void Fill(ZqGetField12In *arg) {
        arg->schema = schema;
        arg->fieldId = fieldId;
        arg->mask = Mask();
    }
    int Move(ZqGetField16Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = true;
        if (fieldName) {
            if (out->fieldName[0] == '\0')
                snprintf(fieldName, sizeof(ZQNameType), "%u", fieldId);
            else
                zqapi::CopyName(fieldName, out->fieldName, sizeof(ZQNameType));
        }
        if (fieldMap) zqpairs::Move(fieldMap, &out->fieldMap);
        if (dataType) *dataType = out->dataType;
        if (option) *option = out->option;
        if (createMode) *createMode = out->createMode;
        if (fieldOption) *fieldOption = out->fieldOption;
        if (defaultVal) {
            ok = zqapi::ValueToCaller(&out->defaultVal) && ok;
            zqpairs::Move(defaultVal, &out->defaultVal);
        }
        if (assignedGroupList) zqpairs::Move(assignedGroupList, &out->assignedGroupList);
        if (permissions) zqpairs::Move(permissions, &out->permissions);
        if (limit) zqapi::LimitToCaller(&out->limit, limit);
        if (dInstanceList) {
            ok = zqapi::DisplayToCaller(&out->dInstanceList) && ok;
            zqpairs::Move(dInstanceList, &out->dInstanceList);
        }
        ok = tail.Move(out) && ok;
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        if (fieldName) ZQAPIPrintResChar("Field Name:", fieldName);
        if (fieldMap) ZQAPIPrintResZQFieldMapping("", fieldMap);
        if (dataType) ZQAPIPrintResInt("Data Type:", static_cast<int>(*dataType));
        if (option) ZQAPIPrintResInt("Field Option:", static_cast<int>(*option));
        if (createMode) ZQAPIPrintResInt("Field Create Mode:", static_cast<int>(*createMode));
        if (fieldOption) ZQAPIPrintResInt("Field Bit Option:", static_cast<int>(*fieldOption));
        if (defaultVal) ZQAPIPrintResZQValueStruct("", defaultVal);
        if (assignedGroupList) ZQAPIPrintResZQPermissionList("", assignedGroupList);
        if (permissions) ZQAPIPrintResZQPermissionList("Full perm:", permissions);
        if (limit) ZQAPIPrintResZQFieldLimitStruct("", limit);
        if (dInstanceList) ZQAPIPrintResZQDisplayInstanceList("", dInstanceList);
        tail.Print();
    }
};

struct SetFieldSteps : CallSteps<ZqSetField16In, ZqStatusOnly12Out> {
    char *schema;
    ZQInternalId fieldId;
    FieldParts parts;
    FieldParts::Wire wire;
    unsigned int *option, *createMode, *fieldOption;
    unsigned int setFieldOptions;

    bool Any() const {
        return parts.fieldName || parts.fieldMap || option || createMode || fieldOption ||
               parts.defaultVal || parts.permissions || parts.limit || parts.dInstanceList ||
               parts.helpText || parts.owner || parts.changeDiary || parts.objPropList;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(parts.fieldName, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFieldMapping(parts.fieldMap, TRUE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (option && (*option < 1 || *option > 4))
            return Fail(status, ZQ_ERROR_VALUE_OUT_OF_RANGE, fieldId);
        if (createMode && *createMode != 1 && *createMode != 2)
            return Fail(status, ZQ_ERROR_BAD_CREATE_MODE, fieldId);
        if (const ZQValueStruct *v = parts.defaultVal) {
            if (!DefaultKind(*v)) return Fail(status, ZQ_ERROR_BAD_DEFAULT, fieldId);
            bool noText = IsText(v->dataType) && v->u.charVal == nullptr;
            if (!noText && ValidateZQValueStruct(parts.defaultVal, status) >= ZQ_RETURN_ERROR)
                return Fail(status, ZQ_ERROR_BAD_DEFAULT, fieldId);
            if (v->dataType == ZQ_DATA_TYPE_CHAR && !noText &&
                strlen(v->u.charVal) > kMaxDefaultText)
                return Fail(status, ZQ_ERROR_DEFAULT_TOO_LONG, fieldId);
        }
        rc = parts.CheckLists(TRUE, status);
        return rc < ZQ_RETURN_ERROR ? parts.CheckRest(status) : rc;
    }
    unsigned RecordedType() const {
        if (parts.defaultVal) return parts.defaultVal->dataType;
        return parts.limit ? parts.limit->dataType : 0;
    }
    void Record() {
        LogSetField(schema, fieldId, RecordedType(), parts.fieldName, parts.fieldMap, option,
                    createMode, fieldOption, parts.defaultVal, parts.permissions, parts.limit,
                    parts.dInstanceList, parts.helpText, parts.owner, parts.changeDiary);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        if ((setFieldOptions & kBothSetOptions) == kBothSetOptions)
            return Fail(status, ZQ_ERROR_TOO_MANY_ACTIONS, fieldId);
        return parts.Lend(&wire, status);
    }
    void Fill(ZqSetField16In *arg) {
        arg->schema = schema;
        arg->fieldId = fieldId;
        parts.Fill(arg, wire);
        arg->option = option ? *option : 0;
        arg->createMode = createMode ? *createMode : 0;
        arg->fieldOption = fieldOption ? *fieldOption : 0;
        const zqapi::MaskBit bits[] = {{parts.fieldName != nullptr, ZQ_SF_NAME},
                                       {option != nullptr, ZQ_SF_OPTION},
                                       {createMode != nullptr, ZQ_SF_CREATE_MODE},
                                       {parts.defaultVal != nullptr, ZQ_SF_DEFAULT},
                                       {parts.permissions != nullptr, ZQ_SF_PERMISSIONS},
                                       {parts.limit != nullptr, ZQ_SF_LIMIT},
                                       {parts.dInstanceList != nullptr, ZQ_SF_DISPLAY},
                                       {parts.helpText != nullptr, ZQ_SF_HELP},
                                       {parts.owner != nullptr, ZQ_SF_OWNER},
                                       {parts.changeDiary != nullptr, ZQ_SF_DIARY},
                                       {parts.fieldMap != nullptr, ZQ_SF_MAPPING},
                                       {fieldOption != nullptr, ZQ_SF_FIELD_OPTION},
                                       {parts.objPropList != nullptr, ZQ_SF_PROPS}};
        arg->mask = zqapi::MaskOf(bits) | (setFieldOptions & kBothSetOptions)
                                              << ZQ_SF_SET_OPTIONS_SHIFT;
    }
};

// Field types that take no default value.
bool TakesNoDefault(unsigned type) {
    return type == ZQ_DATA_TYPE_ATTACH || type == ZQ_DATA_TYPE_TABLE ||
           type == ZQ_DATA_TYPE_COLUMN || type == ZQ_DATA_TYPE_VIEW;
}

struct CreateFieldSteps : CallSteps<ZqCreateField16In, ZqCreateField12Out> {
    char *schema;
    ZQInternalId *fieldId;
    ZQBoolean reservedIdOK;
    FieldParts parts;
    FieldParts::Wire wire;
    unsigned int dataType, option, createMode, fieldOption;
    ZQPropList noProps = {0, nullptr};

    ZQInternalId Id() const { return fieldId ? *fieldId : 0; }
    int CheckDefault(ZQStatusList *status) const {
        const ZQValueStruct *v = parts.defaultVal;
        if (v == nullptr) return 0;
        bool noText = IsText(v->dataType) && v->u.charVal == nullptr;
        if (TakesNoDefault(dataType)) {
            if (v->dataType != ZQ_DATA_TYPE_NULL) return Fail(status, ZQ_ERROR_BAD_DEFAULT, Id());
            return 0;
        }
        if (!DefaultKind(*v)) return Fail(status, ZQ_ERROR_BAD_DEFAULT, Id());
        if (!noText && ValidateZQValueStruct(parts.defaultVal, status) >= ZQ_RETURN_ERROR)
            return Fail(status, ZQ_ERROR_BAD_DEFAULT, Id());
        if ((v->dataType == ZQ_DATA_TYPE_CHAR || v->dataType == ZQ_DATA_TYPE_DISPLAY) && !noText &&
            strlen(v->u.charVal) > kMaxDefaultText)
            return Fail(status, ZQ_ERROR_DEFAULT_TOO_LONG, Id());
        if (v->dataType != ZQ_DATA_TYPE_NULL && v->dataType != ZQ_DATA_TYPE_KEYWORD &&
            v->dataType != dataType)
            return Fail(status, ZQ_ERROR_DEFAULT_WRONG_TYPE, Id());
        return 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (fieldId == nullptr) return Fail(status, ZQ_ERROR_NO_NEW_ID_PLACE);
        rc = ValidateZQNameType(parts.fieldName, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFieldMapping(parts.fieldMap, TRUE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (dataType < ZQ_DATA_TYPE_INTEGER || dataType > ZQ_DATA_TYPE_DISPLAY)
            return Fail(status, ZQ_ERROR_BAD_DATA_TYPE, Id());
        if (option < 1 || option > 4) return Fail(status, ZQ_ERROR_VALUE_OUT_OF_RANGE, Id());
        if (createMode != 1 && createMode != 2) return Fail(status, ZQ_ERROR_BAD_CREATE_MODE, Id());
        rc = CheckDefault(status);
        if (rc < ZQ_RETURN_ERROR)
            rc = parts.CheckLists(dataType == ZQ_DATA_TYPE_CONTROL ? TRUE : FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (parts.limit && parts.limit->dataType != 0 && parts.limit->dataType != dataType)
            return Fail(status, ZQ_ERROR_LIMIT_WRONG_TYPE, Id());
        rc = parts.CheckRest(status);
        if (rc < ZQ_RETURN_ERROR && parts.objPropList && parts.objPropList->numItems > 0)
            rc = ValidateZQPropList(parts.objPropList, FALSE, status);
        if (parts.objPropList == nullptr || parts.objPropList->numItems == 0)
            parts.objPropList = &noProps;
        return rc;
    }
    void Record() {
        LogCreateField(schema, *fieldId, reservedIdOK, parts.fieldName, dataType, option,
                       createMode, fieldOption, parts.defaultVal, parts.permissions, parts.limit,
                       parts.dInstanceList, parts.helpText, parts.owner, parts.changeDiary,
                       parts.fieldMap, parts.objPropList);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return parts.Lend(&wire, status); }
    void Fill(ZqCreateField16In *arg) {
        arg->schema = schema;
        arg->fieldId = *fieldId;
        arg->reservedIdOK = reservedIdOK;
        parts.Fill(arg, wire);
        arg->dataType = dataType;
        arg->option = option;
        arg->createMode = createMode;
        arg->fieldOption = fieldOption;
    }
    int Move(ZqCreateField12Out *out, ZQControlStruct *, ZQStatusList *) {
        *fieldId = out->fieldId;
        return 0;
    }
};

struct DeleteFieldSteps : CallSteps<ZqDeleteField12In, ZqStatusOnly12Out> {
    char *schema;
    ZQInternalId fieldId;
    unsigned int option;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, schema, FALSE, status);
    }
    void Record() { LogDeleteField(schema, fieldId, option); }
    void Fill(ZqDeleteField12In *arg) {
        arg->schema = schema;
        arg->fieldId = fieldId;
        arg->deleteOption = option;
    }
};

struct DeleteMultipleFieldsSteps : CallSteps<ZqDeleteMultipleFields12In, ZqStatusOnly12Out> {
    char *schema;
    ZQInternalIdList *fieldList;
    unsigned int option;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, schema, FALSE, status);
    }
    void Record() { LogDeleteMultipleFields(schema, fieldList, option); }
    void Fill(ZqDeleteMultipleFields12In *arg) {
        arg->schema = schema;
        arg->fieldList = zqpairs::Lend(fieldList);
        arg->deleteOption = option;
    }
};

struct GetMultipleFieldsSteps : CallSteps<ZqGetMultipleFields12In, ZqGetMultipleFields16Out> {
    char *schema;
    ZQInternalIdList *fieldId;
    ZQBooleanList *existList;
    ZQInternalIdList *fieldId2;
    ZQNameList *fieldName;
    ZQFieldMappingList *fieldMap;
    ZQUnsignedIntList *dataType, *option, *createMode, *fieldOption;
    ZQValueList *defaultVal;
    ZQPermissionListList *assignedGroupListList, *permissions;
    ZQFieldLimitList *limit;
    ZQDisplayInstanceListList *dInstanceList;
    ZQTextStringList *helpText;
    ZQTimestampList *timestamp;
    ZQAccessNameList *owner, *lastChanged;
    ZQTextStringList *changeDiary;
    ZQPropListList *objPropListList;

    template <typename F>
    void EachList(F f) {
        f(existList, 0u), f(fieldId2, ZQ_GMF_IDS), f(fieldName, ZQ_GMF_NAMES);
        f(fieldMap, ZQ_GMF_MAPPINGS), f(dataType, ZQ_GMF_DATA_TYPES), f(option, ZQ_GMF_OPTIONS);
        f(createMode, ZQ_GMF_CREATE_MODES), f(defaultVal, ZQ_GMF_DEFAULTS);
        f(permissions, ZQ_GMF_PERMISSIONS), f(limit, ZQ_GMF_LIMITS);
        f(dInstanceList, ZQ_GMF_DISPLAYS), f(helpText, ZQ_GMF_HELP);
        f(timestamp, ZQ_GMF_TIMESTAMPS), f(owner, ZQ_GMF_OWNERS);
        f(lastChanged, ZQ_GMF_LAST_CHANGED), f(changeDiary, ZQ_GMF_DIARIES);
        f(fieldOption, ZQ_GMF_FIELD_OPTIONS), f(assignedGroupListList, ZQ_GMF_ASSIGNED_GROUPS);
        f(objPropListList, ZQ_GMF_PROPS);
    }
    void ClearOutputs() {
        EachList([](auto *list, unsigned) {
            if (list) list->numItems = 0;
        });
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, schema, FALSE, status);
    }
    void Record() { LogGetMultipleFields(schema, fieldId); }
    void Fill(ZqGetMultipleFields12In *arg) {
        arg->schema = schema;
        arg->fieldIdList = zqpairs::Lend(fieldId);
        unsigned mask = 0;
        EachList([&](auto *list, unsigned bit) {
            if (list) mask |= bit;
        });
        arg->mask = mask;
        arg->changedSince = 0;
    }
    int Move(ZqGetMultipleFields16Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = true;
        zqpairs::Move(existList, &out->existList);
        if (fieldId2) zqpairs::Move(fieldId2, &out->fieldIdList);
        if (fieldName) zqpairs::Move(fieldName, &out->fieldNameList);
        if (fieldMap) zqpairs::Move(fieldMap, &out->fieldMapList);
        if (dataType) zqpairs::Move(dataType, &out->dataTypeList);
        if (option) zqpairs::Move(option, &out->optionList);
        if (createMode) zqpairs::Move(createMode, &out->createModeList);
        if (fieldOption) zqpairs::Move(fieldOption, &out->fieldOptionList);
        if (defaultVal) {
            ok =
                zqapi::ValuesToCaller(out->defaultValList.ZqValueList_val,
                                      out->defaultValList.ZqValueList_len, sizeof(ZqValueStruct)) &&
                ok;
            zqpairs::Move(defaultVal, &out->defaultValList);
        }
        if (assignedGroupListList)
            zqpairs::Move(assignedGroupListList, &out->assignedGroupListList);
        if (permissions) zqpairs::Move(permissions, &out->permissionList);
        if (limit) {
            zqapi::LimitsToCaller(&out->limitList);
            zqpairs::Move(limit, &out->limitList);
        }
        if (dInstanceList) {
            ZqDisplayInstanceListList &w = out->dInstanceListList;
            for (u_int i = 0; i < w.ZqDisplayInstanceListList_len; ++i)
                ok = zqapi::DisplayToCaller(&w.ZqDisplayInstanceListList_val[i]) && ok;
            zqpairs::Move(dInstanceList, &w);
        }
        if (helpText && !zqapi::TextsToCaller(&out->helpTextList, helpText))
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        if (timestamp) {
            static_assert(sizeof(ZQTimestampList) == sizeof(ZqTimestampList));
            memcpy(timestamp, &out->timestampList, sizeof *timestamp);
            memset(&out->timestampList, 0, sizeof out->timestampList);
        }
        if (owner) zqpairs::Move(owner, &out->ownerList);
        if (lastChanged) zqpairs::Move(lastChanged, &out->lastChangedList);
        if (changeDiary && !zqapi::TextsToCaller(&out->changeDiaryList, changeDiary))
            ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        if (objPropListList) {
            ok = zqapi::PropListListToCaller(&out->objPropListList) && ok;
            zqpairs::Move(objPropListList, &out->objPropListList);
        }
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        for (unsigned i = 0; i < existList->numItems; ++i) {
            if (fieldId2 && i < fieldId2->numItems)
                ZQAPIPrintResZQInternalId("Field ID:", fieldId2->internalIdList[i]);
            else if (fieldId && i < fieldId->numItems)
                ZQAPIPrintResZQInternalId("Field ID:", fieldId->internalIdList[i]);
            else
                ZQAPIPrintResChar("Field ID:", "???");
            ZQAPIPrintResZQBoolean("   Exists?:", existList->booleanList[i]);
            if (!existList->booleanList[i]) continue;
            if (fieldName && i < fieldName->numItems)
                ZQAPIPrintResChar("   Field Name:", fieldName->nameList[i]);
            if (dataType && i < dataType->numItems)
                ZQAPIPrintResInt("   Data Type:", static_cast<int>(dataType->intList[i]));
            if (option && i < option->numItems)
                ZQAPIPrintResInt("   Field Option:", static_cast<int>(option->intList[i]));
            if (createMode && i < createMode->numItems)
                ZQAPIPrintResInt("   Field Create Mode:", static_cast<int>(createMode->intList[i]));
            if (fieldOption && i < fieldOption->numItems)
                ZQAPIPrintResInt("   Field Bit Option:", static_cast<int>(fieldOption->intList[i]));
            if (helpText && i < helpText->numItems)
                ZQAPIPrintResChar("   Help Text:", helpText->stringList[i]);
            if (timestamp && i < timestamp->numItems)
                ZQAPIPrintResZQTimestamp("   Last Update Time:", timestamp->timestampList[i]);
            if (owner && i < owner->numItems) ZQAPIPrintResChar("   Owner:", owner->nameList[i]);
            if (lastChanged && i < lastChanged->numItems)
                ZQAPIPrintResChar("   Last Changed:", lastChanged->nameList[i]);
            if (changeDiary && i < changeDiary->numItems)
                ZQAPIPrintResDiary("   Change Diary:", changeDiary->stringList[i]);
        }
    }
};

struct GetListFieldSteps : CallSteps<ZqGetListField17In, ZqGetListField12Out> {
    char *schema;
    unsigned int fieldType;
    ZQTimestamp changedSince;
    ZQPropList *objPropList;
    ZQInternalIdList *idList;
    void ClearOutputs() {
        if (idList) idList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && idList == nullptr) rc = Fail(status, ZQ_ERROR_NO_RESULT_LIST);
        return rc;
    }
    zqapi::PropListOut props;
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
    void Record() { LogGetListField(schema, changedSince, fieldType, objPropList); }
    void Fill(ZqGetListField17In *arg) {
        arg->name = schema;
        arg->fieldType = fieldType;
        arg->changedSince = changedSince;
        arg->mask = 0;
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListField12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(idList, &out->idList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQInternalIdList("", "   ", idList); }
};

// The names of a table's fields; nothing is recorded.
struct GetListFieldNameSteps : CallSteps<ZqGetListFieldName17In, ZqGetListFieldName15Out> {
    static constexpr bool kRecorded = false;
    char *table;
    ZQPropList *objPropList;
    ZQNameList *fieldList;
    void ClearOutputs() {
        if (fieldList) fieldList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && fieldList == nullptr)
            rc = Fail(status, ZQ_ERROR_NO_RESULT_LIST);
        return rc;
    }
    zqapi::PropListOut props;
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
    void Fill(ZqGetListFieldName17In *arg) {
        arg->table = TextOrEmpty(table);
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListFieldName15Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(fieldList, &out->fieldList);
        return 0;
    }
};

}  // namespace

extern "C" {

int ZQGetField(ZQControlStruct *control, char *schema, ZQInternalId fieldId, ZQNameType fieldName,
               ZQFieldMappingStruct *fieldMap, unsigned int *dataType, unsigned int *option,
               unsigned int *createMode, unsigned int *fieldOption, ZQValueStruct *defaultVal,
               ZQPermissionList *assignedGroupList, ZQPermissionList *permissions,
               ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList, char **helpText,
               ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
               char **changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    zqapi::Releasing<GetFieldSteps, xdr_ZqGetField16Out> steps;
    steps.schema = schema;
    steps.fieldId = fieldId;
    steps.fieldName = fieldName;
    steps.fieldMap = fieldMap;
    steps.dataType = dataType;
    steps.option = option;
    steps.createMode = createMode;
    steps.fieldOption = fieldOption;
    steps.defaultVal = defaultVal;
    steps.assignedGroupList = assignedGroupList;
    steps.permissions = permissions;
    steps.limit = limit;
    steps.dInstanceList = dInstanceList;
    steps.tail = {helpText, timestamp, owner, lastChanged, changeDiary, objPropList};
    return zqapi::RunCall(kGetField, control, status, steps);
}

int ZQSetField(ZQControlStruct *control, char *schema, ZQInternalId fieldId, char *fieldName,
               ZQFieldMappingStruct *fieldMap, unsigned int *option, unsigned int *createMode,
               unsigned int *fieldOption, ZQValueStruct *defaultVal, ZQPermissionList *permissions,
               ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList, char *helpText,
               char *owner, char *changeDiary, unsigned int setFieldOptions,
               ZQPropList *objPropList, ZQStatusList *status) {
    SetFieldSteps steps;
    steps.schema = schema;
    steps.fieldId = fieldId;
    steps.parts = {fieldName,     fieldMap, defaultVal, permissions, limit,
                   dInstanceList, helpText, owner,      changeDiary, objPropList};
    steps.option = option;
    steps.createMode = createMode;
    steps.fieldOption = fieldOption;
    steps.setFieldOptions = setFieldOptions;
    if (!steps.Any())
        return zqapi::NothingToChange(control, status, [&](ZQStatusList *s) {
            return ValidateZQControlAndName(control, schema, FALSE, s);
        });
    return zqapi::RunCall(kSetField, control, status, steps);
}

int ZQCreateField(ZQControlStruct *control, char *schema, ZQInternalId *fieldId,
                  ZQBoolean reservedIdOK, char *fieldName, ZQFieldMappingStruct *fieldMap,
                  unsigned int dataType, unsigned int option, unsigned int createMode,
                  unsigned int fieldOption, ZQValueStruct *defaultVal,
                  ZQPermissionList *permissions, ZQFieldLimitStruct *limit,
                  ZQDisplayInstanceList *dInstanceList, char *helpText, char *owner,
                  char *changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    CreateFieldSteps steps;
    steps.schema = schema;
    steps.fieldId = fieldId;
    steps.reservedIdOK = reservedIdOK;
    steps.parts = {fieldName,     fieldMap, defaultVal, permissions, limit,
                   dInstanceList, helpText, owner,      changeDiary, objPropList};
    steps.dataType = dataType;
    steps.option = option;
    steps.createMode = createMode;
    steps.fieldOption = fieldOption;
    return zqapi::RunCall(kCreateField, control, status, steps);
}

int ZQDeleteField(ZQControlStruct *control, char *schema, ZQInternalId fieldId,
                  unsigned int deleteOption, ZQStatusList *status) {
    DeleteFieldSteps steps;
    steps.schema = schema;
    steps.fieldId = fieldId;
    steps.option = deleteOption;
    return zqapi::RunCall(kDeleteField, control, status, steps);
}

int ZQDeleteMultipleFields(ZQControlStruct *control, char *schema, ZQInternalIdList *fieldList,
                           unsigned int deleteOption, ZQStatusList *status) {
    DeleteMultipleFieldsSteps steps;
    steps.schema = schema;
    steps.fieldList = fieldList;
    steps.option = deleteOption;
    return zqapi::RunCall(kDeleteMultipleFields, control, status, steps);
}

int ZQGetMultipleFields(ZQControlStruct *control, char *schema, ZQInternalIdList *fieldId,
                        ZQBooleanList *existList, ZQInternalIdList *fieldId2, ZQNameList *fieldName,
                        ZQFieldMappingList *fieldMap, ZQUnsignedIntList *dataType,
                        ZQUnsignedIntList *option, ZQUnsignedIntList *createMode,
                        ZQUnsignedIntList *fieldOption, ZQValueList *defaultVal,
                        ZQPermissionListList *assignedGroupListList,
                        ZQPermissionListList *permissions, ZQFieldLimitList *limit,
                        ZQDisplayInstanceListList *dInstanceList, ZQTextStringList *helpText,
                        ZQTimestampList *timestamp, ZQAccessNameList *owner,
                        ZQAccessNameList *lastChanged, ZQTextStringList *changeDiary,
                        ZQPropListList *objPropListList, ZQStatusList *status) {
    zqapi::Releasing<GetMultipleFieldsSteps, xdr_ZqGetMultipleFields16Out> steps;
    steps.schema = schema;
    steps.fieldId = fieldId;
    steps.existList = existList;
    steps.fieldId2 = fieldId2;
    steps.fieldName = fieldName;
    steps.fieldMap = fieldMap;
    steps.dataType = dataType;
    steps.option = option;
    steps.createMode = createMode;
    steps.fieldOption = fieldOption;
    steps.defaultVal = defaultVal;
    steps.assignedGroupListList = assignedGroupListList;
    steps.permissions = permissions;
    steps.limit = limit;
    steps.dInstanceList = dInstanceList;
    steps.helpText = helpText;
    steps.timestamp = timestamp;
    steps.owner = owner;
    steps.lastChanged = lastChanged;
    steps.changeDiary = changeDiary;
    steps.objPropListList = objPropListList;
    // Without a place for the exist list nothing is done, not even the session lookup.
    if (existList == nullptr) {
        steps.ClearOutputs();
        if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
        ZqResetStatusList(status);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_EXIST_LIST, "");
    }
    return zqapi::RunCall(kGetMultipleFields, control, status, steps);
}

int ZQGetListField(ZQControlStruct *control, char *schema, unsigned int fieldType,
                   ZQTimestamp changedSince, ZQPropList *objPropList, ZQInternalIdList *idList,
                   ZQStatusList *status) {
    GetListFieldSteps steps;
    steps.schema = schema;
    steps.fieldType = fieldType;
    steps.changedSince = changedSince;
    steps.objPropList = objPropList;
    steps.idList = idList;
    return zqapi::RunCall(kGetListField, control, status, steps);
}

int ZQGetListFieldName(ZQControlStruct *control, char *table, ZQPropList *objPropList,
                       ZQNameList *fieldList, ZQStatusList *status) {
    GetListFieldNameSteps steps;
    steps.table = table;
    steps.objPropList = objPropList;
    steps.fieldList = fieldList;
    return zqapi::RunCall(kGetListFieldName, control, status, steps);
}

}  // extern "C"
