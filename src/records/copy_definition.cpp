// Deep copies of the definition records: compound forms, archive, audit and association-follow
// settings, field limits, character menus (trees), field and view information with the
// converters between field information and its export form, references, support files,
// structure items and object trees. Every nested result is reported; a failure releases the
// partial copy and leaves the record zero-filled.
#include <string.h>

#include <type_traits>

#include "records/copy.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::Capacity;
using zq::records::CopyItemList;
using zq::records::CopyPointed;
using zq::records::CopyText;
using zq::records::NullForm;
using zq::records::Settle;

namespace {

constexpr int kNoMemory = ZQ_ERROR_COPY_NO_MEMORY;

bool HasDirPath(unsigned archiveType) {
    return (archiveType & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX)) != 0;
}

// Serves both selection and bit mask limits. It writes neither listStyle nor the members without
// pointers, so the caller must have assigned the whole record before; only the part the style
// selects is then replaced by new blocks. Another style changes nothing and returns 0.
int CopyEnumLimits(ZQEnumLimitsStruct *des, const ZQEnumLimitsStruct *src) {
    switch (src->listStyle) {
        case ZQ_ENUM_STYLE_REGULAR:
            return CopyZQNameList(&des->u.regularList, &src->u.regularList);
        case ZQ_ENUM_STYLE_CUSTOM:
            return CopyZQEnumItemList(&des->u.customList, &src->u.customList);
        case ZQ_ENUM_STYLE_QUERY:
            return CopyZQQualifierStruct(&des->u.queryList.qualifier, &src->u.queryList.qualifier);
        default:
            return 0;
    }
}

int CopyQualifierList(ZQQualifierList *des, const ZQQualifierList *src) {
    return CopyItemList<&ZQQualifierList::qualifierList, CopyZQQualifierStruct,
                        FreeZQQualifierList>(des, src, Capacity::kExact, NullForm::kN);
}

// Part of a recursion: an item may hold a child menu, whose copy comes back here through
// CopyZQCharMenuStruct. The depth of calls follows the depth of the menu tree.
int CopyCharMenuList(ZQCharMenuList *des, const ZQCharMenuList *src) {
    return CopyItemList<&ZQCharMenuList::charMenuList, CopyZQCharMenuItemStruct,
                        FreeZQCharMenuList>(des, src, Capacity::kExact, NullForm::kN);
}

int CopyMenuSS(ZQCharMenuSSStruct *des, const ZQCharMenuSSStruct *src) {
    // CopyZQCharMenuStruct has already assigned the source's members to des. They must be cleared
    // before the first copy, or a failure would make the release free blocks of the source.
    memset(des, 0, sizeof *des);
    memcpy(des->menuName, src->menuName, sizeof des->menuName);
    int rc = CopyText(&des->server, src->server);
    if (rc == 0) rc = CopyText(&des->schema, src->schema);
    if (rc == 0) rc = CopyZQFieldValueList(&des->keywordList, &src->keywordList);
    if (rc == 0) rc = CopyZQFieldValueList(&des->parameterList, &src->parameterList);
    if (rc == 0) rc = CopyQualifierList(&des->externList, &src->externList);
    // If schema fails, the server text is released and the lists are still empty. The record has
    // to end zero-filled because CopyZQCharMenuStruct releases the same union once more after a
    // failure.
    return Settle(des, rc, FreeZQCharMenuSSStruct);
}

// Overloads by record type, so that the CopyFieldInfo template can name one release for both
// forms.
void ReleaseInfo(ZQFieldInfoStruct *info, ZQBoolean freeStruct) {
    FreeZQFieldInfoStruct(info, freeStruct);
}
void ReleaseInfo(ZQExportFieldInfoStruct *info, ZQBoolean freeStruct) {
    FreeZQExportFieldInfoStruct(info, freeStruct);
}

// Field information in either form, into either form. The members both forms share are
// copied; addPermList only from an export record into an export record (into one made from
// plain field information it stays empty).
template <typename Des, typename Src>
int CopyFieldInfo(Des *des, const Src *src) {
    if (des == nullptr || src == nullptr) return 0;
    // Members are then copied one by one, so a member added to the records stays zero in the copy
    // until it gets a line here. The zeros also let the release run after a failure at any step.
    memset(des, 0, sizeof *des);
    des->fieldId = src->fieldId;
    memcpy(des->fieldName, src->fieldName, sizeof des->fieldName);
    des->timestamp = src->timestamp;
    des->fieldMap = src->fieldMap;
    des->dataType = src->dataType;
    des->option = src->option;
    des->createMode = src->createMode;
    des->fieldOption = src->fieldOption;
    memcpy(des->owner, src->owner, sizeof des->owner);
    memcpy(des->lastChanged, src->lastChanged, sizeof des->lastChanged);
    int rc = CopyZQValueStruct(&des->defaultVal, &src->defaultVal);
    if (rc == 0) rc = CopyZQPermissionList(&des->permList, &src->permList);
    // Decided when compiled: of the four type pairs used below, only export to export contains
    // this call, so the other three never name addPermList.
    if constexpr (std::is_same_v<Des, ZQExportFieldInfoStruct> &&
                  std::is_same_v<Src, ZQExportFieldInfoStruct>) {
        if (rc == 0) rc = CopyZQPermissionList(&des->addPermList, &src->addPermList);
    }
    if (rc == 0) rc = CopyZQFieldLimitStruct(&des->limit, &src->limit);
    if (rc == 0) rc = CopyZQDisplayInstanceList(&des->dInstanceList, &src->dInstanceList);
    if (rc == 0) rc = CopyText(&des->helpText, src->helpText);
    if (rc == 0) rc = CopyText(&des->changeDiary, src->changeDiary);
    if (rc == 0) rc = CopyZQPropList(&des->objPropList, &src->objPropList);
    // ReleaseInfo is overloaded and cannot be passed by name alone; the lambda fixes the overload
    // through Des.
    return Settle(des, rc, [](Des *d, ZQBoolean f) { ReleaseInfo(d, f); });
}

}  // namespace

extern "C" {

int CopyZQCompoundSchema(ZQCompoundSchema *des, const ZQCompoundSchema *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    // Only a join has a qualifier to copy deeply; the other schema types are taken as complete
    // after the assignment.
    if (src->schemaType != ZQ_SCHEMA_JOIN) return 0;
    return CopyZQQualifierStruct(&des->u.join.joinQual, &src->u.join.joinQual);
}

// The union holds dirPath whenever the archive type has the XML or ZQX bit, as its release
// reads it; otherwise the form name.
int CopyZQArchiveInfoStruct(ZQArchiveInfoStruct *des, const ZQArchiveInfoStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    *des = *src;
    // The assignment brought the source's pointers along. These two are cleared before any copy
    // can fail, so that the release on failure cannot free them.
    des->query = {};
    des->description = nullptr;
    int rc = 0;
    // dirPath is not cleared above, so it has to be copied first: if the query failed before it,
    // the release would find the source's path.
    if (HasDirPath(src->archiveType)) rc = CopyText(&des->u.dirPath, src->u.dirPath);
    if (rc == 0) rc = CopyZQQualifierStruct(&des->query, &src->query);
    if (rc == 0) rc = CopyText(&des->description, src->description);
    return Settle(des, rc, FreeZQArchiveInfoStruct);
}

int CopyZQAuditInfoStruct(ZQAuditInfoStruct *des, const ZQAuditInfoStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    *des = *src;
    // The qualifier copy replaces the assigned pointers and releases its own partial work, so
    // clearing des is enough on failure.
    int rc = CopyZQQualifierStruct(&des->query, &src->query);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQAssociationsToFollowInfoStruct(ZQAssociationsToFollowInfoStruct *des,
                                         const ZQAssociationsToFollowInfoStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    des->associationSelectionType = src->associationSelectionType;
    int rc = CopyZQNameList(&des->associationNameList, &src->associationNameList);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// Copies four owned members in turn into a zero-filled record. If rangeHigh fails, rangeLow is
// released and both detail lists are still empty, so no step needs its own cleanup.
int CopyZQCurrencyLimitsStruct(ZQCurrencyLimitsStruct *des, const ZQCurrencyLimitsStruct *src) {
    if (des == nullptr) return 0;
    memset(des, 0, sizeof *des);
    if (src == nullptr) return 0;
    des->precision = src->precision;
    int rc = CopyText(&des->rangeLow, src->rangeLow);
    if (rc == 0) rc = CopyText(&des->rangeHigh, src->rangeHigh);
    if (rc == 0)
        rc = CopyZQCurrencyDetailList(&des->functionalCurrencies, &src->functionalCurrencies);
    if (rc == 0)
        rc = CopyZQCurrencyDetailList(&des->allowableCurrencies, &src->allowableCurrencies);
    return Settle(des, rc, FreeZQCurrencyLimitsStruct);
}

// The data type selects the union member that may own memory; the other types, and the plain
// members of each limit, come from the assignment alone. Whatever pointer a case handles must be
// replaced or cleared before anything can fail, because the release at the end reads the same
// union.
int CopyZQFieldLimitStruct(ZQFieldLimitStruct *des, const ZQFieldLimitStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    auto &u = des->u;
    const auto &s = src->u;
    int rc = 0;
    switch (src->dataType) {
        case ZQ_DATA_TYPE_CHAR:
            rc = CopyText(&u.charLimits.pattern, s.charLimits.pattern);
            break;
        case ZQ_DATA_TYPE_ENUM:
            rc = CopyEnumLimits(&u.enumLimits, &s.enumLimits);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            rc = CopyEnumLimits(&u.maskLimits, &s.maskLimits);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            // If rangeLow fails, rangeHigh would otherwise still be the source's pointer when the
            // release runs.
            u.decimalLimits.rangeHigh = nullptr;
            rc = CopyText(&u.decimalLimits.rangeLow, s.decimalLimits.rangeLow);
            if (rc == 0) rc = CopyText(&u.decimalLimits.rangeHigh, s.decimalLimits.rangeHigh);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            // No clearing is needed first: this copy zero-fills the nested record itself and
            // leaves it so after a failure.
            rc = CopyZQCurrencyLimitsStruct(&u.currencyLimits, &s.currencyLimits);
            break;
        case ZQ_DATA_TYPE_TABLE:
            rc = CopyZQQualifierStruct(&u.tableLimits.qualifier, &s.tableLimits.qualifier);
            break;
        default:
            break;
    }
    return Settle(des, rc, FreeZQFieldLimitStruct);
}

int CopyZQCharMenuItemStruct(ZQCharMenuItemStruct *des, const ZQCharMenuItemStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    switch (src->menuType) {
        case ZQ_MENU_TYPE_NONE:
            return 0;
        case ZQ_MENU_TYPE_VALUE:
            return CopyText(&des->u.menuValue, src->u.menuValue);
        case ZQ_MENU_TYPE_MENU:
            return CopyPointed(&des->u.childMenu, src->u.childMenu, CopyZQCharMenuStruct);
        default:
            // The union may hold a pointer of the source under a type unknown here. Clearing it
            // keeps a later release of the menu list from touching the source.
            memset(&des->u, 0, sizeof des->u);
            return ZQ_ERROR_BAD_MENU_ITEM_TYPE;
    }
}

int CopyZQCharMenuStruct(ZQCharMenuStruct *des, const ZQCharMenuStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    // Tested before the assignment, so the error path has nothing to release. The test takes the
    // data dictionary type as the highest value; a type added above it would be refused here.
    if (src->menuType > ZQ_CHAR_MENU_DATA_DICTIONARY) {
        memset(des, 0, sizeof *des);
        return ZQ_ERROR_BAD_CHAR_MENU_TYPE;
    }
    *des = *src;
    auto &u = des->u;
    const auto &s = src->u;
    int rc = 0;
    switch (src->menuType) {
        case ZQ_CHAR_MENU_LIST:
            rc = CopyCharMenuList(&u.menuList, &s.menuList);
            break;
        case ZQ_CHAR_MENU_QUERY:
            rc = CopyZQQualifierStruct(&u.menuQuery.qualifier, &s.menuQuery.qualifier);
            break;
        case ZQ_CHAR_MENU_FILE:
            rc = CopyText(&u.menuFile.filename, s.menuFile.filename);
            break;
        case ZQ_CHAR_MENU_SQL:
            rc = CopyText(&u.menuSQL.sqlCommand, s.menuSQL.sqlCommand);
            break;
        case ZQ_CHAR_MENU_SS:
            rc = CopyMenuSS(&u.menuSS, &s.menuSS);
            break;
        default:
            break;
    }
    return Settle(des, rc, FreeZQCharMenuStruct);
}

// A template cannot have C linkage, so each pair of record forms has its own exported function,
// and the argument types choose the instance of CopyFieldInfo.
int CopyZQFieldInfoStruct(ZQFieldInfoStruct *des, const ZQFieldInfoStruct *src) {
    return CopyFieldInfo(des, src);
}

int CopyZQExportFieldInfoStruct(ZQExportFieldInfoStruct *des, const ZQExportFieldInfoStruct *src) {
    return CopyFieldInfo(des, src);
}

int CopyZQExportFieldInfoStructToZQFieldInfoStruct(ZQFieldInfoStruct *des,
                                                   const ZQExportFieldInfoStruct *src) {
    return CopyFieldInfo(des, src);
}

int CopyZQFieldInfoStructToZQExportFieldInfoStruct(ZQExportFieldInfoStruct *des,
                                                   const ZQFieldInfoStruct *src) {
    return CopyFieldInfo(des, src);
}

int CopyZQVuiInfoStruct(ZQVuiInfoStruct *des, const ZQVuiInfoStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    // The members filled below are emptied first, since the assignment copied the source's
    // pointers. If props fails, the release then meets no list or text of the source.
    des->props = {};
    des->smObjProp = {};
    des->helpText = des->changeDiary = nullptr;
    int rc = CopyZQPropList(&des->props, &src->props);
    if (rc == 0) rc = CopyZQPropList(&des->smObjProp, &src->smObjProp);
    if (rc == 0) rc = CopyText(&des->helpText, src->helpText);
    if (rc == 0) rc = CopyText(&des->changeDiary, src->changeDiary);
    return Settle(des, rc, FreeZQVuiInfoStruct);
}

int CopyZQReferenceStruct(ZQReferenceStruct *des, const ZQReferenceStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    des->label = des->description = nullptr;
    bool external = src->reference.dataType == ZQ_REF_DATA_EXTREF;
    // An external reference owns a group list and a value inside the union. They are emptied
    // together here, so a failure of label or description, which are copied first, leaves nothing
    // of the source for the release. Other data types keep the assigned union.
    if (external) des->reference.u.extRef = {};
    int rc = CopyText(&des->label, src->label);
    if (rc == 0) rc = CopyText(&des->description, src->description);
    if (rc == 0 && external) {
        const ZQExtReferenceStruct &from = src->reference.u.extRef;
        ZQExtReferenceStruct &to = des->reference.u.extRef;
        rc = CopyZQInternalIdList(&to.permittedGroups, &from.permittedGroups);
        if (rc == 0) rc = CopyZQValueStruct(&to.value, &from.value);
    }
    return Settle(des, rc, FreeZQReferenceStruct);
}

int CopyZQSupportFileInfoStruct(ZQSupportFileInfoStruct *des, const ZQSupportFileInfoStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    des->content = nullptr;
    // Pointer and length change together: a source with contentLen 20 but NULL content gives
    // length 0, and the real length is stored only once the block exists.
    des->contentLen = 0;
    if (src->contentLen == 0 || src->content == nullptr) return 0;
    des->content = static_cast<unsigned char *>(ZqRecordMemdup(src->content, src->contentLen));
    if (des->content == nullptr) {
        memset(des, 0, sizeof *des);
        return kNoMemory;
    }
    des->contentLen = src->contentLen;
    return 0;
}

int CopyZQStructItemStruct(ZQStructItemStruct *des, const ZQStructItemStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    des->type = src->type;
    memcpy(des->name, src->name, sizeof des->name);
    // With a count of 0 the list in des stays zero-filled, and a pointer the source may still hold
    // is ignored.
    if (src->selectedElements.numItems == 0) return 0;
    int rc = CopyZQNameList(&des->selectedElements, &src->selectedElements);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// appBlockName is not carried: the copy of an object tree names no application block.
int CopyZQObjectInfoStruct(ZQObjectInfoStruct *des, const ZQObjectInfoStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    des->type = src->type;
    des->subType = src->subType;
    memcpy(des->name, src->name, sizeof des->name);
    // Name and types are set before the children, so a failure must clear them as well; the list
    // is the only part allocated here.
    int rc = CopyZQObjectInfoList(&des->objectInfoList, &src->objectInfoList);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

}  // extern "C"
