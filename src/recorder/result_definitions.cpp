// Result printers of definition records: properties, permissions, groups, roles, users,
// indexes, compound forms, field mappings, containers, display instances and full-text
// information. A title behind the caller's prefix, a line per member, nested records behind the
// nested prefix, enumerations as words.
#include <iterator>
#include <string>

#include "recorder/printer_words.h"
#include "recorder/recorder.h"

using zqprint::Nested;
using zqprint::PrintWord;
using zqprint::Words;

namespace {

const char *const kPermissions[] = {"NONE", "VIEW", "CHANGE"};
const char *const kGroupTypes[] = {nullptr, "VIEW", "CHANGE"};
const char *const kSchemaTypes[] = {"NONE", "REGULAR", "JOIN", "VIEW", "DIALOG", "VENDOR"};
const char *const kMappingTypes[] = {"NONE", "REGULAR", "JOIN", "VIEW", "VENDOR"};
const char *const kFullTextKinds[] = {nullptr,
                                      "COLLECTION DIRECTORY",
                                      "STOPWORD LIST",
                                      "COLLECTION REINDEX",
                                      "CASE INSENSITIVE SEARCH",
                                      "FULLTEXT OPERATIONS STATE",
                                      "FULLTEXT SEARCH MATCH OPERATOR"};

std::string Cat(const char *indent, const char *text) {
    return std::string(indent ? indent : "") + text;
}

// A list's title (with the prefix and the count) and its items.
template <typename List, typename Item, typename Print>
void Titled(const std::string &title, const List *list, Item *List::*items, Print print) {
    unsigned n = list && list->*items ? list->numItems : 0;
    ZQAPIPrint(title.c_str(), n);
    for (unsigned i = 0; i < n; ++i) print((list->*items)[i]);
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQPropList(const char *header, const ZQPropList *value) {
    std::string in = header ? header : "";
    Titled(in + "Property List: %u items\n", value, &ZQPropList::props, [&](const ZQPropStruct &p) {
        ZQAPIPrint("%s   Property Struct:\n", in.c_str());
        ZQAPIPrint("%s      Property Tag: %d\n", in.c_str(), static_cast<int>(p.prop));
        ZQAPIPrintResZQValueStruct(Nested(header, 45, "      Property ").c_str(), &p.value);
    });
}

void ZQAPIPrintResZQPermissionList(const char *header, const ZQPermissionList *value) {
    std::string in = header ? header : "";
    Titled(in + "Permission List: %u items\n", value, &ZQPermissionList::permissionList,
           [&](const ZQPermissionStruct &p) {
               ZQAPIPrint("%s   Permission Struct:\n", in.c_str());
               ZQAPIPrint("      Group id: %u\n", p.groupId);
               PrintWord((in + "      Permissions: ").c_str(), p.permissions,
                         {kPermissions, std::size(kPermissions), "<undefined permission = %u>"});
           });
}

void ZQAPIPrintResZQGroupInfoList(const ZQGroupInfoList *value) {
    Titled("Group Info List: %u items\n", value, &ZQGroupInfoList::groupList,
           [](const ZQGroupInfoStruct &g) {
               ZQAPIPrint("   Group Info Struct:\n");
               ZQAPIPrint("      Group id: %u\n", g.groupId);
               PrintWord("      Group type: ", g.groupType,
                         {kGroupTypes, std::size(kGroupTypes), "<undefined group type = %u>"});
               ZQAPIPrintResZQAccessNameList("      Group name(s):", "      ", &g.groupName);
           });
}

void ZQAPIPrintResZQRoleInfoList(const ZQRoleInfoList *value) {
    Titled("Role Info List: %u items\n", value, &ZQRoleInfoList::roleList,
           [](const ZQRoleInfoStruct &r) {
               ZQAPIPrint("   Role Info Struct:\n");
               ZQAPIPrintResInt("      Role id:", r.roleId);
               ZQAPIPrintResChar("      Role name:", r.roleName);
           });
}

void ZQAPIPrintResZQUserInfoList(const ZQUserInfoList *value) {
    Titled("User Info List: %u items\n", value, &ZQUserInfoList::userList,
           [](const ZQUserInfoStruct &u) {
               ZQAPIPrint("   User Info Struct:\n");
               ZQAPIPrintResChar("      User name:", u.userName);
               ZQAPIPrintResZQTimestamp("      Connect time:", u.connectTime);
               ZQAPIPrintResZQTimestamp("      Last access:", u.lastAccess);
               ZQAPIPrintResChar("      Email address:", u.emailAddr);
               ZQAPIPrintResZQInternalId("      Default notify mechanism:", u.defaultNotifyMech);
           });
}

void ZQAPIPrintResZQIndexStruct(const char *header, const ZQIndexStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("%sIndex Struct:\n", header ? header : "");
    std::string in = Nested(header, 50);
    ZQAPIPrintResZQInternalId((in + "Number of Index Fields:").c_str(), value->numFields);
    unsigned n = value->numFields < ZQ_MAX_INDEX_FIELDS ? value->numFields : ZQ_MAX_INDEX_FIELDS;
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQInternalId((in + "Field Id:").c_str(), value->fieldIds[i]);
    ZQAPIPrintResZQBoolean((in + "Unique Flag:").c_str(), value->unique);
}

void ZQAPIPrintResZQIndexList(const char *header, const ZQIndexList *value) {
    std::string nested = Nested(header, 50);
    Titled(Cat(header, "Index List: %u items\n"), value, &ZQIndexList::indexList,
           [&](const ZQIndexStruct &i) { ZQAPIPrintResZQIndexStruct(nested.c_str(), &i); });
}

void ZQAPIPrintResZQCompoundSchema(const char *header, const ZQCompoundSchema *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    PrintWord(Cat(in, "Compound Schema Info: ").c_str(), value->schemaType,
              {kSchemaTypes, std::size(kSchemaTypes), "<undefined schema type = %u>"});
    const auto &u = value->u;
    switch (value->schemaType) {
        case ZQ_SCHEMA_JOIN:
            ZQAPIPrint("%s   Join member A %s\n", in, u.join.memberA);
            ZQAPIPrint("%s   Join member B %s\n", in, u.join.memberB);
            ZQAPIPrintResZQQualifierStruct(Nested(in, 40).c_str(), &u.join.joinQual);
            ZQAPIPrint("%s   Join option %d\n", in, static_cast<int>(u.join.option));
            break;
        case ZQ_SCHEMA_VIEW:
            ZQAPIPrint("%s   View table name %s\n", in, u.view.tableName);
            break;
        case ZQ_SCHEMA_VENDOR:
            ZQAPIPrint("%s   Vendor name %s\n", in, u.vendor.vendorName);
            ZQAPIPrint("%s   Vendor table name %s\n", in, u.vendor.tableName);
            break;
        default:
            break;
    }
}

void ZQAPIPrintResZQFieldMapping(const char *header, const ZQFieldMappingStruct *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    ZQAPIPrint("%sField Mapping:\n", in);
    PrintWord(Cat(in, "   Field type: ").c_str(), value->fieldType,
              {kMappingTypes, std::size(kMappingTypes), "<undefined field type tag = %u>"});
    switch (value->fieldType) {
        case 1:
        case 2:
            ZQAPIPrintResZQInternalId("   Schema Index:", value->u.join.schemaIndex);
            ZQAPIPrintResZQInternalId("   Field Id:", value->u.join.realId);
            break;
        case 3:
        case 4:
            ZQAPIPrintResChar("   External Field Name:", value->u.view.fieldName);
            break;
        default:
            break;
    }
}

void ZQAPIPrintResZQContainerOwnerObjList(const char *header,
                                          const ZQContainerOwnerObjList *value) {
    std::string nested = Nested(header, 50);
    Titled(Cat(header, "Container Owner Object List: %u items\n"), value,
           &ZQContainerOwnerObjList::ownerObjList, [&](const ZQContainerOwnerObj &o) {
               ZQAPIPrint("%sContainer Owner Object:\n", nested.c_str());
               ZQAPIPrintResZQInternalId("   Type:", o.type);
               if (o.type != 0 && o.type != 1) ZQAPIPrintResChar("   Name:", o.ownerName);
           });
}

void ZQAPIPrintResZQContainerInfoList(const ZQContainerInfoList *value) {
    Titled("Container Info List: %u items\n", value, &ZQContainerInfoList::conInfoList,
           [](const ZQContainerInfo &c) {
               ZQAPIPrint("   Container Info:\n");
               ZQAPIPrintResChar("      Name:", c.name);
               ZQAPIPrintResZQInternalId("      Type:", c.type);
               ZQAPIPrintResZQContainerOwnerObjList("      ", &c.ownerList);
           });
}

void ZQAPIPrintResZQDisplayInstanceList(const char *header, const ZQDisplayInstanceList *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    ZQAPIPrint("%sDisplay Instance List\n", in);
    ZQAPIPrint("%s   Common Properties:\n", in);
    ZQAPIPrintResZQPropList("      ", &value->commonProps);
    unsigned n = value->dInstanceList ? value->numItems : 0;
    ZQAPIPrint("%s   VUI Specific Properties: %u items\n", in, n);
    for (unsigned i = 0; i < n; ++i) {
        ZQAPIPrintResZQInternalId("      For VUI Id:", value->dInstanceList[i].vui);
        ZQAPIPrintResZQPropList("      ", &value->dInstanceList[i].props);
    }
}

void ZQAPIPrintResZQFullTextInfoList(const ZQFullTextInfoList *value) {
    Titled("FullText Info List: %u items\n", value, &ZQFullTextInfoList::fullTextInfoList,
           [](const ZQFullTextInfoStruct &f) {
               PrintWord("   FullText Info Struct: ", f.infoType,
                         {kFullTextKinds, std::size(kFullTextKinds), "<undefined infoType = %u>"});
               if (f.infoType == 2)
                   ZQAPIPrintResZQValueList("      ", &f.u.valueList);
               else if (f.infoType >= 1 && f.infoType <= 6)
                   ZQAPIPrintResZQValueStruct("      ", &f.u.value);
           });
}

}  // extern "C"

namespace {

struct TypeName {
    unsigned type;
    const char *name;
};
const TypeName kLimitTypes[] = {
    {ZQ_DATA_TYPE_NULL, "NO LIMITS"},
    {ZQ_DATA_TYPE_INTEGER, "INTEGER"},
    {ZQ_DATA_TYPE_REAL, "REAL"},
    {ZQ_DATA_TYPE_CHAR, "CHARACTER"},
    {ZQ_DATA_TYPE_DIARY, "DIARY"},
    {ZQ_DATA_TYPE_ENUM, "ENUMERATED"},
    {ZQ_DATA_TYPE_TIME, "TIMESTAMP"},
    {ZQ_DATA_TYPE_BITMASK, "BITMASK"},
    {ZQ_DATA_TYPE_DECIMAL, "DECIMAL"},
    {ZQ_DATA_TYPE_ATTACH, "ATTACHMENT"},
    {ZQ_DATA_TYPE_CURRENCY, "CURRENCY"},
    {ZQ_DATA_TYPE_DATE, "DATE"},
    {ZQ_DATA_TYPE_TIME_OF_DAY, "TIMEOFDAY"},
    {ZQ_DATA_TYPE_TABLE, "TABLE"},
    {ZQ_DATA_TYPE_COLUMN, "COLUMN"},
    {ZQ_DATA_TYPE_VIEW, "VIEW"},
    {ZQ_DATA_TYPE_DISPLAY, "DISPLAY"},
};
const char *const kAttachTypes[] = {nullptr, "EMBEDDED", "LINK"};

void EnumValues(const char *header, const char *kind, const ZQEnumLimitsStruct &e) {
    std::string values = std::string("   ") + kind + " values";
    switch (e.listStyle) {
        case 1:
            ZQAPIPrintResZQNameList((values + ":").c_str(), "      ", &e.u.regularList);
            break;
        case 2:
            ZQAPIPrintResZQEnumItemList((values + ":").c_str(), "      ", &e.u.customList);
            break;
        case 3:
            ZQAPIPrint("%s query:\n", values.c_str());
            ZQAPIPrintResChar("   Schema:", e.u.queryList.schema);
            ZQAPIPrintResChar("   Server:", e.u.queryList.server);
            ZQAPIPrintResZQQualifierStruct(Nested(header, 45).c_str(), &e.u.queryList.qualifier);
            ZQAPIPrintResZQInternalId("   Name Field Id:", e.u.queryList.nameField);
            ZQAPIPrintResZQInternalId("   Number Field Id:", e.u.queryList.numberField);
            break;
        default:
            break;
    }
}

// The ranges of a decimal or currency field, as decimal texts, and its precision.
void DecimalRanges(const char *low, const char *high, int precision) {
    ZQAPIPrintResDecimal("   Low Range :", low);
    ZQAPIPrintResDecimal("   High Range:", high);
    ZQAPIPrintResInt("   Precision:", precision);
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQFieldLimitStruct(const char *header, const ZQFieldLimitStruct *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    const char *name = nullptr;
    for (const TypeName &t : kLimitTypes)
        if (t.type == value->dataType) name = t.name;
    if (name)
        ZQAPIPrint("%sField Limit Struct: %s\n", in, name);
    else
        ZQAPIPrint("%sField Limit Struct: <undefined datatype = %u>\n", in, value->dataType);
    const auto &u = value->u;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_INTEGER:
            ZQAPIPrintResLong("   Low Range :", u.intLimits.rangeLow);
            ZQAPIPrintResLong("   High Range:", u.intLimits.rangeHigh);
            break;
        case ZQ_DATA_TYPE_REAL:
            ZQAPIPrintResReal("   Low Range :", u.realLimits.rangeLow);
            ZQAPIPrintResReal("   High Range:", u.realLimits.rangeHigh);
            ZQAPIPrintResInt("   Precision:", u.realLimits.precision);
            break;
        case ZQ_DATA_TYPE_CHAR: {
            const ZQCharLimitsStruct &c = u.charLimits;
            ZQAPIPrintResZQInternalId("   Storage Option:", c.storageOptionForCLOB);
            ZQAPIPrintResZQInternalId("   Length Units:", c.lengthUnits);
            ZQAPIPrintResZQInternalId("   Maximum Length:", c.maxLength);
            ZQAPIPrintResZQInternalId("   Menu Style:", c.menuStyle);
            ZQAPIPrintResZQInternalId("   QBE Match Operation:", c.qbeMatchOperation);
            ZQAPIPrintResChar("   Character Menu:", c.charMenu);
            ZQAPIPrintResChar("   Pattern:", c.pattern);
            ZQAPIPrintResZQInternalId("   FullText Options:", c.fullTextOptions);
            break;
        }
        case ZQ_DATA_TYPE_DIARY:
            ZQAPIPrintResZQInternalId("   FullText Options:", u.diaryLimits.fullTextOptions);
            break;
        case ZQ_DATA_TYPE_ENUM:
            EnumValues(in, "Enum", u.enumLimits);
            break;
        case ZQ_DATA_TYPE_BITMASK:
            EnumValues(in, "Bitmask", u.maskLimits);
            break;
        case ZQ_DATA_TYPE_DECIMAL:
            DecimalRanges(u.decimalLimits.rangeLow, u.decimalLimits.rangeHigh,
                          u.decimalLimits.precision);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            DecimalRanges(u.currencyLimits.rangeLow, u.currencyLimits.rangeHigh,
                          u.currencyLimits.precision);
            break;
        case ZQ_DATA_TYPE_ATTACH:
            ZQAPIPrintResZQInternalId("   Maximum Size:", u.attachLimits.maxSize);
            PrintWord(Cat(in, "Attach Type: ").c_str(), u.attachLimits.attachType,
                      {kAttachTypes, std::size(kAttachTypes), "<undefined attach type = %u>"});
            ZQAPIPrintResZQInternalId("   FullText Options:", u.attachLimits.fullTextOptions);
            break;
        case ZQ_DATA_TYPE_DATE:
            ZQAPIPrintResInt("   Minium Date :", u.dateLimits.minDate);
            ZQAPIPrintResInt("   Maxium Date :", u.dateLimits.maxDate);
            break;
        case ZQ_DATA_TYPE_TABLE: {
            const ZQTableLimitsStruct &t = u.tableLimits;
            ZQAPIPrintResChar("   Schema Name:", t.schema);
            ZQAPIPrintResChar("   Server Name:", t.server);
            ZQAPIPrintResZQQualifierStruct(Nested(in, 45).c_str(), &t.qualifier);
            ZQAPIPrintResZQInternalId("   Number of Columns:", t.numColumns);
            ZQAPIPrintResZQInternalId("   Max Rows to Retrieve:", t.maxRetrieve);
            ZQAPIPrintResChar("   Sample Schema Name:", t.sampleSchema);
            ZQAPIPrintResChar("   Sample Server Name:", t.sampleServer);
            break;
        }
        case ZQ_DATA_TYPE_COLUMN:
            ZQAPIPrintResZQInternalId("   Parent Table Field Id:", u.columnLimits.parent);
            ZQAPIPrintResZQInternalId("   Data Field Id:", u.columnLimits.dataField);
            ZQAPIPrintResZQInternalId("   Data Source:", u.columnLimits.dataSource);
            ZQAPIPrintResZQInternalId("   Length to Display:", u.columnLimits.colLength);
            break;
        case ZQ_DATA_TYPE_VIEW:
            ZQAPIPrintResZQInternalId("   Maximum Length:", u.viewLimits.maxLength);
            break;
        case ZQ_DATA_TYPE_DISPLAY:
            ZQAPIPrintResZQInternalId("   Length Units:", u.displayLimits.lengthUnits);
            ZQAPIPrintResZQInternalId("   Maximum Length:", u.displayLimits.maxLength);
            break;
        default:
            break;
    }
}

}  // extern "C"

namespace {

const char *const kFollowTypes[] = {" <NONE>", " <SPECIFIC_ONLY>", " <ALL_ENFORCED>", " <ALL>"};

}  // namespace

extern "C" {

void ZQAPIPrintResZQArchiveInfoStruct(const char *header, const ZQArchiveInfoStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("%sArchive Struct:\n", header ? header : "");
    std::string in = Nested(header, 50);
    ZQAPIPrintResZQInternalId((in + "Type:").c_str(), value->archiveType);
    if (value->archiveType == 0) return;
    ZQAPIPrintResZQInternalId((in + "Enable:").c_str(), value->enable);
    ZQAPIPrintResChar((in + "Description:").c_str(), value->description);
    ZQAPIPrintResChar((in + "Form:").c_str(),
                      (value->archiveType & ZQ_ARCHIVE_FORM) ? value->u.formName : nullptr);
    bool toFile = (value->archiveType & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX)) != 0;
    ZQAPIPrintResChar((in + "Dir Path:").c_str(), toFile ? value->u.dirPath : nullptr);
    ZQAPIPrintResLong((in + "Monthday:").c_str(), value->archiveTime.monthday);
    ZQAPIPrintResLong((in + "Weekday:").c_str(), value->archiveTime.weekday);
    ZQAPIPrintResLong((in + "Hourmask:").c_str(), value->archiveTime.hourmask);
    ZQAPIPrintResZQInternalId((in + "Minute:").c_str(), value->archiveTime.minute);
    ZQAPIPrintResZQQualifierStruct(in.c_str(), &value->query);
    ZQAPIPrintResChar((in + "ArchiveFrom:").c_str(), value->archiveFrom);
    ZQAPIPrintResZQInternalId((in + "Appear In Archive Policy If Unscheduled:").c_str(),
                              value->appearInArchiveInfo);
    ZQAPIPrintResZQInternalId((in + "Age Qualification days:").c_str(), value->ageQualifierInDays);
    ZQAPIPrintResZQInternalId((in + "Age Qualification field:").c_str(),
                              value->ageQualifierFieldId);
}

void ZQAPIPrintResZQAuditInfoStruct(const char *header, const ZQAuditInfoStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("%sAudit Struct:\n", header ? header : "");
    std::string in = Nested(header, 50);
    ZQAPIPrintResZQInternalId((in + "Type:").c_str(), value->style);
    if (value->style == 0) return;
    ZQAPIPrintResZQInternalId((in + "Enable:").c_str(), value->enable);
    ZQAPIPrintResChar((in + "Form:").c_str(), value->formName);
    ZQAPIPrintResZQQualifierStruct(in.c_str(), &value->query);
}

void ZQAPIPrintResZQAssociationsToFollowInfoStruct(const char *header,
                                                   const ZQAssociationsToFollowInfoStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("%sAssociations to follow for archive:\n", header ? header : "");
    std::string in = Nested(header, 50);
    PrintWord((in + "Selection Type:").c_str(), value->associationSelectionType,
              {kFollowTypes, std::size(kFollowTypes), " <undefined selection type = %u>"});
    if (value->associationSelectionType != 1) return;
    const ZQNameList &names = value->associationNameList;
    unsigned n = names.nameList ? names.numItems : 0;
    ZQAPIPrint("%sSpecific Association Names:\n", in.c_str());
    ZQAPIPrint("%sNumber of associations: %u\n", in.c_str(), n);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrint("%sAssociation Name: %s\n", in.c_str(), names.nameList[i]);
}

void ZQAPIPrintResZQReferenceList(const char *header, const ZQReferenceList *value) {
    std::string nested = Nested(header, 50);
    Titled(Cat(header, "Container Reference List: %u items\n"), value,
           &ZQReferenceList::referenceList, [&](const ZQReferenceStruct &r) {
               ZQAPIPrint("%sContainer Reference Struct:\n", nested.c_str());
               ZQAPIPrintResChar("   Label:", r.label);
               ZQAPIPrintResChar("   Description:", r.description);
               ZQAPIPrintResZQInternalId("   Type:", r.type);
               ZQAPIPrintResZQInternalId("   Data Type:", r.reference.dataType);
               if (r.reference.dataType == 0) {
                   ZQAPIPrintResChar("   ZQ Reference:", r.reference.u.name);
               } else if (r.reference.dataType == ZQ_REF_DATA_EXTREF) {
                   ZQAPIPrint("   External Reference:\n");
                   ZQAPIPrintResZQInternalIdList((nested + "Group List:").c_str(), "      ",
                                                 &r.reference.u.extRef.permittedGroups);
                   ZQAPIPrintResZQValueStruct(Nested(nested.c_str(), 50).c_str(),
                                              &r.reference.u.extRef.value);
               }
           });
}

}  // extern "C"

namespace {

void KeyMappingSet(const ZQPKFKMappingInfoList &set) {
    unsigned n = set.zqPKFKMappingInfoList ? set.numItems : 0;
    ZQAPIPrint("  PKFK Mapping Set:\n");
    ZQAPIPrint("    Number of Items: %u \n", n);
    for (unsigned i = 0; i < n; ++i) {
        ZQAPIPrint("Primary Key Field ID:%u\n", set.zqPKFKMappingInfoList[i].primaryKeyFieldID);
        ZQAPIPrint("Foreign Key Field ID:%u\n", set.zqPKFKMappingInfoList[i].foreignKeyFieldId);
    }
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQAssociationMappingStruct(const ZQAssociationMappingInfoStruct *value) {
    if (value == nullptr) return;
    if (value->associationType == ZQ_ASSOCIATION_PKFK) {
        ZQAPIPrint("PKFK Association Info:\n");
        KeyMappingSet(value->u.pkFkMappingInfoList);
    } else if (value->associationType == ZQ_ASSOCIATION_FORM) {
        const ZQAssociationFormMappingInfoStruct &f = value->u.associationFormMapping;
        ZQAPIPrint("External Association Info: \n");
        ZQAPIPrintResChar("External Form Name :", f.associationFormName);
        ZQAPIPrint("PKFK Mapping Primary To External\n");
        KeyMappingSet(f.primaryToAssociationFormKeyMapping);
        ZQAPIPrint("PKFK Mapping Secondary To External\n");
        KeyMappingSet(f.secondaryToAssociationFormKeyMapping);
    }
}

}  // extern "C"
