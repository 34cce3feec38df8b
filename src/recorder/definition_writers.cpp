// Command-file writers of the records that describe definitions: pointer lists of the
// multiple-field calls, permissions, diaries and status histories, indexes, form and field
// mappings, container owners, workflow connections, audit and archive-follow information,
// full-text information and image data. Each member on a line of its own, in a fixed order.
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

using zqlog::CountedList;
using zqlog::HexLines;
using zqlog::PointerList;

namespace {

// Field mapping types: a field of a join, a view or a vendor form.
constexpr unsigned kMappingJoin = 2, kMappingView = 3, kMappingVendor = 4;

void SignedNumber(int32_t v) {
    LogPrintNumberLine(static_cast<unsigned>(v));
}

}  // namespace

extern "C" {

void LogUnsignedIntPtrList(const ZQUnsignedIntPtrList *value) {
    PointerList(value, &ZQUnsignedIntPtrList::intPtrList, LogPrintNumberLine);
}

void LogNamePtrList(const ZQNamePtrList *value) {
    CountedList(value, &ZQNamePtrList::namePtrList, LogBooleanChar);
}

void LogAccessNamePtrList(const ZQAccessNamePtrList *value) {
    CountedList(value, &ZQAccessNamePtrList::namePtrList, LogBooleanChar);
}

void LogValuePtrList(const ZQValuePtrList *value) {
    PointerList(value, &ZQValuePtrList::valuePtrList,
                [](const ZQValueStruct &v) { LogValueStruct(&v); });
}

void LogContainerTypeList(const ZQContainerTypeList *value) {
    CountedList(value, &ZQContainerTypeList::type, SignedNumber);
}

void LogReferenceTypeList(const ZQReferenceTypeList *value) {
    CountedList(value, &ZQReferenceTypeList::refType, SignedNumber);
}

void LogPermissionStruct(const ZQPermissionStruct *value) {
    if (value)
        LogPrint("%d\n%d\n", static_cast<int>(value->groupId),
                 static_cast<int>(value->permissions));
}

void LogPermissionList(const ZQPermissionList *value) {
    CountedList(value, &ZQPermissionList::permissionList,
                [](const ZQPermissionStruct &p) { LogPermissionStruct(&p); });
}

void LogPermissionListPtrList(const ZQPermissionListPtrList *value) {
    PointerList(value, &ZQPermissionListPtrList::permissionListPtrList,
                [](const ZQPermissionList &l) { LogPermissionList(&l); });
}

void LogDiaryList(const ZQDiaryList *value) {
    CountedList(value, &ZQDiaryList::diaryList, [](const ZQDiaryStruct &d) {
        LogPrintCharLine(d.user);
        LogPrintNumberLine(static_cast<unsigned>(d.timeVal));
        LogPrintCharLine(d.value);
    });
}

void LogStatusHistoryList(const ZQStatusHistoryList *value) {
    CountedList(value, &ZQStatusHistoryList::statHistList, [](const ZQStatusHistoryStruct &h) {
        LogPrintCharLine(h.user);
        LogPrintNumberLine(static_cast<unsigned>(h.timeVal));
    });
}

// The index name is not written.
void LogIndexStruct(const ZQIndexStruct *value) {
    if (value == nullptr) return;
    unsigned n = value->numFields < ZQ_MAX_INDEX_FIELDS ? value->numFields : ZQ_MAX_INDEX_FIELDS;
    LogPrintNumberLine(value->numFields);
    for (unsigned i = 0; i < n; ++i) LogPrintNumberLine(value->fieldIds[i]);
    LogPrintBooleanLine(value->unique);
}

void LogIndexList(const ZQIndexList *value) {
    CountedList(value, &ZQIndexList::indexList, [](const ZQIndexStruct &i) { LogIndexStruct(&i); });
}

void LogCompoundSchema(const ZQCompoundSchema *value) {
    if (value == nullptr) {
        LogPrint("1\n");
        return;
    }
    LogPrintNumberLine(value->schemaType);
    const auto &u = value->u;
    switch (value->schemaType) {
        case ZQ_SCHEMA_JOIN:
            LogPrintCharLine(u.join.memberA);
            LogPrintCharLine(u.join.memberB);
            LogQualifierStruct(&u.join.joinQual);
            LogPrintNumberLine(u.join.option);
            break;
        case ZQ_SCHEMA_VIEW:
            LogTruncateChar(u.view.tableName);
            LogPrintCharLine(u.view.keyField);
            break;
        case ZQ_SCHEMA_VENDOR:
            LogTruncateChar(u.vendor.vendorName);
            LogTruncateChar(u.vendor.tableName);
            break;
        default:
            break;
    }
}

void LogFieldMapping(const ZQFieldMappingStruct *value) {
    if (value == nullptr) {
        LogPrintEmptyLine();
        return;
    }
    LogPrintNumberLine(value->fieldType);
    switch (value->fieldType) {
        case kMappingJoin:
            LogPrint("%u\n%u\n", value->u.join.schemaIndex, value->u.join.realId);
            break;
        case kMappingView:
        case kMappingVendor:
            LogPrintCharLine(value->u.view.fieldName);
            break;
        default:
            break;
    }
}

void LogFieldMappingList(const ZQFieldMappingList *value) {
    CountedList(value, &ZQFieldMappingList::mappingList,
                [](const ZQFieldMappingStruct &m) { LogFieldMapping(&m); });
}

void LogFieldMappingPtrList(const ZQFieldMappingPtrList *value) {
    PointerList(value, &ZQFieldMappingPtrList::mappingPtrList,
                [](const ZQFieldMappingStruct &m) { LogFieldMapping(&m); });
}

void LogContainerOwner(const ZQContainerOwnerObj *value) {
    if (value == nullptr) {
        LogPrint("0\n");
        return;
    }
    LogPrintNumberLine(value->type);
    if (value->type != 0 && value->type != 1) LogPrintCharLine(value->ownerName);
}

void LogContainerOwnerList(const ZQContainerOwnerObjList *value) {
    CountedList(value, &ZQContainerOwnerObjList::ownerObjList,
                [](const ZQContainerOwnerObj &o) { LogContainerOwner(&o); });
}

void LogWorkflowConnectStruct(const ZQWorkflowConnectStruct *value) {
    if (value == nullptr) {
        LogPrint("0\nF\n");
        return;
    }
    LogPrint("%d\n", static_cast<int>(value->type));
    if (value->type == 1) LogNameList(value->u.schemaList);
}

// The audit mask is not written.
void LogAuditInfo(const ZQAuditInfoStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->enable);
    LogPrintNumberLine(value->style);
    LogPrintCharLine(value->formName);
    LogQualifierStruct(&value->query);
}

void LogAssociationsToFollowInfo(const ZQAssociationsToFollowInfoStruct *value) {
    if (value == nullptr) {
        LogPrintFalseLine();
        return;
    }
    LogPrintTrueLine();
    LogPrintNumberLine(value->associationSelectionType);
    unsigned n = value->associationNameList.nameList ? value->associationNameList.numItems : 0;
    LogPrintNumberLine(n);
    LogPrintCharListLine(&value->associationNameList);
}

void LogFullTextInfoStruct(const ZQFullTextInfoStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->infoType);
    switch (value->infoType) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
            LogValueStruct(&value->u.value);
            break;
        case 2:
            LogValueList(&value->u.valueList);
            break;
        default:
            break;
    }
}

void LogFullTextInfoList(const ZQFullTextInfoList *value) {
    CountedList(value, &ZQFullTextInfoList::fullTextInfoList,
                [](const ZQFullTextInfoStruct &f) { LogFullTextInfoStruct(&f); });
}

void LogImageDataStruct(const ZQImageDataStruct *value) {
    if (value == nullptr) return;
    unsigned n = value->bytes ? value->numItems : 0;
    LogPrintNumberLine(n);
    HexLines(value->bytes, n);
}

}  // extern "C"

namespace {

// The values of an enumeration or bit-mask field, by list style (the style itself is not
// written): the names, the custom items, or the query.
void EnumLimits(const ZQEnumLimitsStruct &e) {
    switch (e.listStyle) {
        case 1:
            LogNameList(&e.u.regularList);
            break;
        case 2:
            CountedList(&e.u.customList, &ZQEnumItemList::enumItemList,
                        [](const ZQEnumItemStruct &item) {
                            LogPrintCharLine(item.itemName);
                            LogPrintNumberLine(item.itemNumber);
                        });
            break;
        case 3:
            LogPrint("%s\n%s\n", e.u.queryList.schema, e.u.queryList.server);
            LogQualifierStruct(&e.u.queryList.qualifier);
            LogPrint("%lu\n%lu\n", static_cast<unsigned long>(e.u.queryList.nameField),
                     static_cast<unsigned long>(e.u.queryList.numberField));
            break;
        default:
            break;
    }
}

const char *Text(const char *s) {
    return s ? s : "";
}

}  // namespace

extern "C" {

void LogFieldLimitStruct(const ZQFieldLimitStruct *value, ZQBoolean dataTypePrompted) {
    if (value == nullptr) return;
    if (dataTypePrompted) LogPrintNumberLine(value->dataType);
    if (value->dataType == ZQ_DATA_TYPE_NULL) {
        LogPrintTrueLine();
        return;
    }
    LogPrintFalseLine();
    const auto &u = value->u;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            LogPrint("%d\n%d\n", static_cast<int>(u.intLimits.rangeLow),
                     static_cast<int>(u.intLimits.rangeHigh));
            break;
        case ZQ_DATA_TYPE_REAL:
            LogPrint("%f\n%f\n%d\n", u.realLimits.rangeLow, u.realLimits.rangeHigh,
                     static_cast<int>(u.realLimits.precision));
            break;
        case ZQ_DATA_TYPE_CHAR: {
            const ZQCharLimitsStruct &c = u.charLimits;
            LogPrint("%u\n%u\n%u\n%u\n%u\n%s\n%s\n%u\n", c.storageOptionForCLOB, c.lengthUnits,
                     c.maxLength, c.menuStyle, c.qbeMatchOperation, c.charMenu, Text(c.pattern),
                     c.fullTextOptions);
            break;
        }
        case ZQ_DATA_TYPE_DIARY:
            LogPrintNumberLine(u.diaryLimits.fullTextOptions);
            break;
        case ZQ_DATA_TYPE_ENUM:
            EnumLimits(u.enumLimits);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            EnumLimits(u.maskLimits);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            LogPrint("%s\n%s\n%d\n", Text(u.decimalLimits.rangeLow),
                     Text(u.decimalLimits.rangeHigh), static_cast<int>(u.decimalLimits.precision));
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            LogPrint("%s\n%s\n%d\n", Text(u.currencyLimits.rangeLow),
                     Text(u.currencyLimits.rangeHigh),
                     static_cast<int>(u.currencyLimits.precision));
            break;
        case ZQ_DATA_TYPE_ATTACH:
            LogPrintNumberLine(u.attachLimits.maxSize);
            LogPrintNumberLine(u.attachLimits.fullTextOptions);
            break;
        case ZQ_DATA_TYPE_DATE:
            LogPrint("%d\n%d\n", static_cast<int>(u.dateLimits.minDate),
                     static_cast<int>(u.dateLimits.maxDate));
            break;
        case ZQ_DATA_TYPE_TABLE: {
            const ZQTableLimitsStruct &t = u.tableLimits;
            LogPrint("%s\n%s\n", t.schema, t.server);
            LogQualifierStruct(&t.qualifier);
            LogPrint("%u\n%u\n%s\n%s\n", t.maxRetrieve, t.numColumns, t.sampleSchema,
                     t.sampleServer);
            break;
        }
        case ZQ_DATA_TYPE_COLUMN: {
            const ZQColumnLimitsStruct &c = u.columnLimits;
            LogPrint("%u\n%u\n%d\n%u\n", c.parent, c.dataField, static_cast<int>(c.dataSource),
                     c.colLength);
            break;
        }
        case ZQ_DATA_TYPE_VIEW:
            LogPrintNumberLine(u.viewLimits.maxLength);
            break;
        case ZQ_DATA_TYPE_DISPLAY:
            LogPrint("%u\n%u\n", u.displayLimits.lengthUnits, u.displayLimits.maxLength);
            break;
        default:
            break;
    }
}

void LogFieldLimitPtrList(const ZQFieldLimitPtrList *value) {
    PointerList(value, &ZQFieldLimitPtrList::fieldLimitPtrList,
                [](const ZQFieldLimitStruct &l) { LogFieldLimitStruct(&l, TRUE); });
}

}  // extern "C"

extern "C" {

void LogArchiveInfo(const ZQArchiveInfoStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->archiveType);
    if (value->archiveType & ZQ_ARCHIVE_FORM) LogPrintCharLine(value->u.formName);
    LogPrintNumberLine(value->enable);
    LogPrintCharLine(value->description);
    LogQualifierStruct(&value->query);
    LogPrintFalseLine();
    zqlog::DayMasks(value->archiveTime);
    LogPrintBooleanLine(value->appearInArchiveInfo != 0);
    LogPrintNumberLine(value->ageQualifierInDays);
    LogPrintNumberLine(value->ageQualifierFieldId);
}

void LogReference(const ZQReferenceStruct *value) {
    if (value == nullptr) return;
    LogTruncateChar(value->label);
    LogTruncateChar(value->description);
    LogPrintNumberLine(value->type);
    LogPrintNumberLine(value->reference.dataType);
    if (value->reference.dataType == 0) {
        LogTruncateChar(value->reference.u.name);
    } else if (value->reference.dataType == ZQ_REF_DATA_EXTREF) {
        LogInternalIdList(&value->reference.u.extRef.permittedGroups);
        LogValue(&value->reference.u.extRef.value);
    }
}

void LogReferenceList(const ZQReferenceList *value) {
    CountedList(value, &ZQReferenceList::referenceList,
                [](const ZQReferenceStruct &r) { LogReference(&r); });
}

void LogDisplayInstanceList(const ZQDisplayInstanceList *value) {
    if (value == nullptr) {
        LogPrint("0\n0\n");
        return;
    }
    LogPropList(&value->commonProps);
    CountedList(value, &ZQDisplayInstanceList::dInstanceList, [](const ZQDisplayInstanceStruct &d) {
        LogPrintNumberLine(d.vui);
        LogPropList(&d.props);
    });
}

void LogDisplayInstanceListPtrList(const ZQDisplayInstanceListPtrList *value) {
    PointerList(value, &ZQDisplayInstanceListPtrList::dInstanceListPtrList,
                [](const ZQDisplayInstanceList &d) { LogDisplayInstanceList(&d); });
}

// The list's kind: 2 when the first item's type carries bit 0x40000000, else 1; then the items
// with the low eight bits of their type, and their selected elements only when there are any.
void LogStructItemList(const ZQStructItemList *value) {
    if (value == nullptr || value->numItems == 0 || value->structItemList == nullptr) {
        LogPrint("0\n");
        return;
    }
    LogPrintNumberLine((value->structItemList[0].type & 0x40000000u) ? 2 : 1);
    CountedList(value, &ZQStructItemList::structItemList, [](const ZQStructItemStruct &item) {
        LogPrint("%u\n%s\n", item.type & 0xFFu, item.name);
        if (item.selectedElements.numItems > 0 && item.selectedElements.nameList)
            LogNameList(&item.selectedElements);
    });
}

void LogLocalizedRequestStruct(const ZQLocalizedRequestStruct *value) {
    if (value == nullptr) {
        LogPrint("0\n\n");
        return;
    }
    LogPrint("%u\n%s\n", value->messageType, value->name);
    switch (value->messageType) {
        case 1:
        case 2:
        case 5:
        case 8:
            LogPrintNumberLine(value->u.workflow.ifElse);
            break;
        case 14:
            LogPrintNumberLine(value->u.fieldId);
            break;
        default:
            break;
    }
}

}  // extern "C"

extern "C" {

void LogZQPKFKMappingInfoList(const ZQPKFKMappingInfoList *value) {
    CountedList(value, &ZQPKFKMappingInfoList::zqPKFKMappingInfoList,
                [](const ZQPKFKMappingInfoStruct &m) {
                    LogPrintNumberLine(m.primaryKeyFieldID);
                    LogPrintNumberLine(m.foreignKeyFieldId);
                });
}

void LogZQAssociationFormMappingInfoStruct(const ZQAssociationFormMappingInfoStruct *value) {
    if (value == nullptr) return;
    LogZQPKFKMappingInfoList(&value->primaryToAssociationFormKeyMapping);
    LogZQPKFKMappingInfoList(&value->secondaryToAssociationFormKeyMapping);
}

void LogAssocMappingInfo(const ZQAssociationMappingInfoStruct *value) {
    // No mapping is written as a key mapping without keys, the type line and an empty count,
    // so that a reader of the file finds the lines a mapping always has.
    if (value == nullptr) {
        LogPrint("1\n0\n");
        return;
    }
    LogPrintNumberLine(value->associationType);
    if (value->associationType == ZQ_ASSOCIATION_PKFK)
        LogZQPKFKMappingInfoList(&value->u.pkFkMappingInfoList);
    else if (value->associationType == ZQ_ASSOCIATION_FORM)
        LogZQAssociationFormMappingInfoStruct(&value->u.associationFormMapping);
}

}  // extern "C"
