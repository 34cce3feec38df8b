// Release of the definition records that are not plain lists: field limits, character menus
// (trees through their child menus), compound forms, references, field and view information,
// support files, object trees, inheritance, tasks and association mappings.
#include <string.h>

#include <zq/release.h>

#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Finish;
using zq::records::FreeText;

namespace {

// Shared by the enum and bitmask arms of FreeZQFieldLimitStruct, which passes the address of a
// part of its own record; so there is no NULL test here, and limits itself is not freed. listStyle
// picks the arm of the union and is left as it was: the caller marks the whole limit as empty
// through its dataType.
void ReleaseEnumLimits(ZQEnumLimitsStruct *limits) {
    switch (limits->listStyle) {
        case ZQ_ENUM_STYLE_REGULAR:
            FreeZQNameList(&limits->u.regularList, FALSE);
            break;
        case ZQ_ENUM_STYLE_CUSTOM:
            FreeZQEnumItemList(&limits->u.customList, FALSE);
            break;
        case ZQ_ENUM_STYLE_QUERY:
            FreeZQQualifierStruct(&limits->u.queryList.qualifier, FALSE);
            break;
        default:
            break;
    }
}

// Field information and its export form share every owned member but addPermList.
template <typename Info>
void ReleaseFieldInfo(Info *value) {
    // The texts are separate blocks that FreeText frees and clears. The other members are records
    // inside the info, so they take FALSE: TRUE would pass the allocator an address in the middle
    // of the info's own block. Members not named here keep their contents.
    FreeText(&value->helpText);
    FreeText(&value->changeDiary);
    FreeZQValueStruct(&value->defaultVal, FALSE);
    FreeZQPermissionList(&value->permList, FALSE);
    FreeZQFieldLimitStruct(&value->limit, FALSE);
    FreeZQDisplayInstanceList(&value->dInstanceList, FALSE);
    FreeZQPropList(&value->objPropList, FALSE);
}

}  // namespace

extern "C" {

void FreeZQCurrencyLimitsStruct(ZQCurrencyLimitsStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->rangeLow);
    ZqRecordFree(value->rangeHigh);
    ZqRecordFree(value->functionalCurrencies.currencyDetailList);
    ZqRecordFree(value->allowableCurrencies.currencyDetailList);
    // The wipe has to come after the four frees, which need the pointers, and before the record's
    // own free, after which the memory may not be touched. With FALSE it leaves both detail lists
    // with NULL arrays.
    memset(value, 0, sizeof *value);
    if (freeStruct) ZqRecordFree(value);
}

// dataType says which arm of the union is filled, so it must be intact on entry; a wrong one would
// make the bytes of another arm be read as pointers. Types without a case have nothing freed here.
// With FALSE dataType becomes 0 once its arm is released.
void FreeZQFieldLimitStruct(ZQFieldLimitStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    auto &u = value->u;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_CHAR:
            FreeText(&u.charLimits.pattern);
            break;
        case ZQ_DATA_TYPE_ENUM:
            ReleaseEnumLimits(&u.enumLimits);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            ReleaseEnumLimits(&u.maskLimits);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            FreeText(&u.decimalLimits.rangeLow);
            FreeText(&u.decimalLimits.rangeHigh);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            FreeZQCurrencyLimitsStruct(&u.currencyLimits, FALSE);
            break;
        case ZQ_DATA_TYPE_TABLE:
            FreeZQQualifierStruct(&u.tableLimits.qualifier, FALSE);
            break;
        default:
            break;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->dataType = 0;
}

void FreeZQCharMenuItemStruct(ZQCharMenuItemStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // A submenu item owns childMenu as a separate block, so TRUE frees both the child's contents
    // and the child record. FreeZQCharMenuStruct in turn releases a child list menu through
    // FreeZQCharMenuList, so nested menus go before the item that holds them. Finish then clears
    // or frees the item, and no stale child pointer stays behind.
    if (value->menuType == ZQ_MENU_TYPE_VALUE)
        FreeText(&value->u.menuValue);
    else if (value->menuType == ZQ_MENU_TYPE_MENU)
        FreeZQCharMenuStruct(value->u.childMenu, TRUE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQCharMenuSSStruct(ZQCharMenuSSStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQFieldValueList(&value->keywordList, FALSE);
    FreeZQFieldValueList(&value->parameterList, FALSE);
    FreeZQQualifierList(&value->externList, FALSE);
    FreeText(&value->server);
    FreeText(&value->schema);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    auto &u = value->u;
    switch (value->menuType) {
        case ZQ_CHAR_MENU_LIST:
            FreeZQCharMenuList(&u.menuList, FALSE);
            break;
        case ZQ_CHAR_MENU_QUERY:
            FreeZQQualifierStruct(&u.menuQuery.qualifier, FALSE);
            break;
        case ZQ_CHAR_MENU_FILE:
            FreeText(&u.menuFile.filename);
            break;
        case ZQ_CHAR_MENU_SQL:
            FreeText(&u.menuSQL.sqlCommand);
            break;
        case ZQ_CHAR_MENU_SS:
            FreeZQCharMenuSSStruct(&u.menuSS, FALSE);
            break;
        default:
            break;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->menuType = 0;
}

// Narrower than FreeZQCharMenuStruct: a list menu has its items released, while the arms of the
// other menu types are passed over. Where a menu may own a qualifier, file name, SQL command or SS
// record, FreeZQCharMenuStruct is the routine that releases it.
void FreeListZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->menuType == ZQ_CHAR_MENU_LIST) FreeZQCharMenuList(&value->u.menuList, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->menuType = 0;
}

void FreeZQStructItemStruct(ZQStructItemStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQNameList(&value->selectedElements, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQCompoundSchema(ZQCompoundSchema *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // A join is the one form with something to free here, its qualifier; for the other schema
    // types there is just schemaType to reset.
    if (value->schemaType == ZQ_SCHEMA_JOIN) FreeZQQualifierStruct(&value->u.join.joinQual, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->schemaType = 0;
}

void FreeZQReferenceStruct(ZQReferenceStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->label);
    FreeText(&value->description);
    if (value->reference.dataType == ZQ_REF_DATA_EXTREF) {
        FreeZQInternalIdList(&value->reference.u.extRef.permittedGroups, FALSE);
        FreeZQValueStruct(&value->reference.u.extRef.value, FALSE);
    }
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->type = 0;
    value->reference.dataType = 0;
    // name shares the union with extRef, so its first byte is cleared only after extRef has been
    // released; done earlier, it could overwrite the members that lead to the owned memory.
    value->reference.u.name[0] = '\0';
}

void FreeZQFieldInfoStruct(ZQFieldInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseFieldInfo(value);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQExportFieldInfoStruct(ZQExportFieldInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ReleaseFieldInfo(value);
    FreeZQPermissionList(&value->addPermList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQVuiInfoStruct(ZQVuiInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQPropList(&value->props, FALSE);
    FreeZQPropList(&value->smObjProp, FALSE);
    FreeText(&value->helpText);
    FreeText(&value->changeDiary);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQSupportFileInfoStruct(ZQSupportFileInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->content);
    value->content = nullptr;
    // The length goes to 0 together with the pointer, so that a kept record does not describe a
    // block that is gone.
    value->contentLen = 0;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQObjectInfoStruct(ZQObjectInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQObjectInfoList(&value->objectInfoList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQSchemaInheritanceStruct(ZQSchemaInheritanceStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQDataMappingInfoList(&value->dataMappingInfoList, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

void FreeZQDataMappingInfoStruct(ZQDataMappingInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQInternalIdList(&value->foreignKeyFieldIdList, FALSE);
    Finish(value, sizeof *value, freeStruct);
}

// With FALSE the record is emptied member by member: the numbers go to 0 and objName becomes an
// empty string through its first byte, the rest of its buffer staying as it was. With TRUE the
// same resets run before the record is freed.
void FreeZQTaskCheckpointObj(ZQTaskCheckpointObj *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->objOmlVersionGUID);
    value->taskId = 0;
    value->checkpointId = 0;
    value->objType = 0;
    value->objName[0] = '\0';
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQTaskCheckpoint(ZQTaskCheckpoint *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->description.string);
    FreeZQPropList(&value->objPropList, FALSE);
    // A node list without an array is left untouched; otherwise the list is released in place
    // inside the checkpoint, hence FALSE.
    if (value->cpObjNodeList.listPtr != nullptr)
        FreeZQTaskCheckpointObjList(&value->cpObjNodeList, FALSE);
    value->taskId = 0;
    value->checkpointId = 0;
    value->timestamp = 0;
    value->checkpointName[0] = '\0';
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQTask(ZQTask *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->description.string);
    FreeZQPropList(&value->objPropList, FALSE);
    value->taskId = 0;
    value->timestamp = 0;
    value->taskName[0] = '\0';
    value->owner[0] = '\0';
    value->lastChanged[0] = '\0';
    // baseline is a checkpoint stored inside the task, so FALSE releases what it owns and resets
    // it without freeing it as a block.
    FreeZQTaskCheckpoint(&value->baseline, FALSE);
    FreeZQTaskCheckpointList(&value->checkpointList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQAssociationFormMappingInfo(ZQAssociationFormMappingInfoStruct *value,
                                      ZQBoolean freeStruct) {
    if (value == nullptr) return;
    value->associationFormName[0] = '\0';
    FreeZQQualifierStruct(&value->associationFormQual, FALSE);
    FreeZQPKFKMappingInfoList(&value->primaryToAssociationFormKeyMapping, FALSE);
    FreeZQPKFKMappingInfoList(&value->secondaryToAssociationFormKeyMapping, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

// associationType picks between one key mapping list and the association form record, whose
// release frees a qualifier and two key mapping lists. Both arms lie inside the union, so both
// take FALSE, and associationType is cleared afterwards.
void FreeZQAssociationMappingStruct(ZQAssociationMappingInfoStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->associationType == ZQ_ASSOCIATION_PKFK)
        FreeZQPKFKMappingInfoList(&value->u.pkFkMappingInfoList, FALSE);
    else if (value->associationType == ZQ_ASSOCIATION_FORM)
        FreeZQAssociationFormMappingInfo(&value->u.associationFormMapping, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->associationType = 0;
}

}  // extern "C"
