// Every record the XML documents carry, described once: which members it has, under which element
// names, and which arm of a union its tag selects. The writer, the reader, the releaser and the
// schema generator are visitors over these descriptions, so the document form, the schema
// zqxml.xsd and the release of a partly read record cannot drift apart.
//
// A visitor V offers:
//   Num(name, x)             a number or flag (name NULL: the text of the current element)
//   Text(name, buf, size)    a fixed-size text buffer
//   Str(name, s)             a text pointer (NULL and "" differ)
//   Bytes(name, p, n)        a counted byte block, written as Base64
//   Rec(name, r)             a record nested in element name
//   Ptr(name, p)             an optional record behind a pointer
//   List(name, item, n, a)   a counted array in element name, each item in an element item
//   Items(item, n, a)        a counted array whose items stand in the current element (the
//                            records that are nothing but a list)
//   Fixed(name, item, a, n)  an array of n numbers of fixed size
//   Switch(name, tag, arms)  the tag of a union, then arms(tag) visits the arm it selects
// Walk bodies never follow a pointer themselves: the schema generator walks empty records.
#ifndef ZQ_XMLUTIL_WALK_H
#define ZQ_XMLUTIL_WALK_H

#include <zq/xml.h>

#include <cstddef>
#include <cstdint>

namespace zqxml {

// The name of a record's complex type in the schema.
template <typename T>
struct TypeName;
// Ties a record type to the text that names its complex type. The schema generator keys its
// finished types by this text, so it must be unique: a second record with the same text would find
// the key taken and silently share the first one's type. The primary template has no body, so
// asking for the name of a record without a ZQX_TYPE does not compile.
#define ZQX_TYPE(T, text)                         \
    template <>                                   \
    struct TypeName<T> {                          \
        static constexpr const char *name = text; \
    };

// Element content of list items that are plain numbers or names.
template <typename V>
void Walk(V &v, unsigned int &x) {
    // The NULL name also makes the writer keep a 0, which it would leave out under a name. The ids
    // 7, 0, 9 give three elements, the middle one holding 0; dropping it would move the 9 to
    // second place when the list is read.
    v.Num(nullptr, x);
}
template <typename V>
void Walk(V &v, int32_t &x) {
    // Signed items need their own overload because the visitors choose by type: here the reader
    // takes a leading minus sign and checks both ends of the 32-bit range, and the schema says
    // xs:int. For the unsigned overloads a minus sign is refused.
    v.Num(nullptr, x);
}
template <typename V>
void Walk(V &v, unsigned char &x) {
    // A byte is treated as a small number, not as a character: 65 is written as the digits 65, and
    // the reader refuses 256 because the type ends at 255.
    v.Num(nullptr, x);
}
template <typename V, size_t N>
void Walk(V &v, char (&s)[N]) {
    // Taking the array by reference keeps its size N, which a pointer would lose. The reader uses
    // it as its limit, terminator included: with N = 31 a text of 30 bytes fits and one of 31 is
    // refused. An empty item is still written as an empty element, so that the items after it keep
    // their places.
    v.Text(nullptr, s, N);
}
template <typename V>
void Walk(V &v, char *&s) {
    // A NULL pointer in a list has no form in the document, since leaving its element out would
    // change the number of items. The writer therefore fails on one instead of skipping it, while
    // an empty text gives an empty element. The reader allocates the text with strdup and the
    // releaser frees it.
    v.Str(nullptr, s);
}

// The object records: the members of one definition as the calls pass them.
struct ImageDef {
    // The order of the members in this and the following records does not set the order in the
    // document; the Walk bodies do. Here timestamp stands before description, yet its element
    // comes after it, because WalkCommon adds the shared members last.
    ZQImageDataStruct content;
    char *imageType;
    ZQTimestamp timestamp;
    char *description;
    char *helpText;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// The added lists are separate members with elements of their own, carried beside the lists they
// are named after; nothing here merges the two. The fields and views inside a form use the export
// records, not FieldDef and VuiDef, so a member added to those two does not reach them.
struct SchemaDef {
    ZQCompoundSchema compoundSchema;
    ZQPermissionList permissionList;
    ZQPermissionList addedPermissionList;
    ZQInternalIdList subAdminGrpList;
    ZQInternalIdList addedSubAdminGrpList;
    ZQEntryListFieldList getListFields;
    ZQSortList sortList;
    ZQIndexList indexList;
    ZQIndexList addedIndexList;
    ZQArchiveInfoStruct archiveInfo;
    ZQAuditInfoStruct auditInfo;
    ZQNameType defaultVui;
    ZQExportFieldInfoList fieldInfoList;
    ZQVuiInfoList vuiInfoList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// actionList and elseList have the same type and the same form inside; the element around them,
// actions or elseActions, tells them apart.
struct FilterDef {
    unsigned int order;
    ZQWorkflowConnectStruct workflowConnect;
    ZQWorkflowConnectStruct addedWorkflowConnect;
    unsigned int opSet;
    unsigned int enable;
    ZQQualifierStruct query;
    ZQFilterActionList actionList;
    ZQFilterActionList elseList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
    unsigned int errorFilterOptions;
    ZQNameType errorFilterName;
};

// Its actions are active link actions, a separate record with its own constants and arms. A kind
// of action added for filters therefore does not appear here by itself, nor the other way round.
struct ActiveLinkDef {
    unsigned int order;
    ZQWorkflowConnectStruct workflowConnect;
    ZQWorkflowConnectStruct addedWorkflowConnect;
    ZQInternalIdList accessList;
    ZQInternalIdList addedAccessList;
    unsigned int executeMask;
    ZQInternalId controlField;
    ZQInternalId focusField;
    unsigned int enable;
    ZQQualifierStruct query;
    ZQActiveLinkActionList actionList;
    ZQActiveLinkActionList elseList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
    unsigned int errorActlinkOptions;
    ZQNameType errorActlinkName;
};

// Escalations use the action list type of filters, so a new arm in the walk of
// ZQFilterActionStruct reaches both at once. In exchange for the filter's order, opSet and error
// members they have a time record.
struct EscalationDef {
    ZQEscalationTmStruct escalationTm;
    ZQWorkflowConnectStruct workflowConnect;
    ZQWorkflowConnectStruct addedWorkflowConnect;
    unsigned int enable;
    ZQQualifierStruct query;
    ZQFilterActionList actionList;
    ZQFilterActionList elseList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

struct ContainerDef {
    ZQPermissionList permissionList;
    ZQPermissionList addedPermissionList;
    ZQInternalIdList subAdminGrpList;
    ZQInternalIdList addedSubAdminGrpList;
    ZQContainerOwnerObjList ownerObjectList;
    ZQContainerOwnerObjList addedOwnerObjectList;
    char *label;
    char *description;
    unsigned int type;
    ZQReferenceList referenceList;
    char *helpText;
    ZQAccessNameType owner;
    ZQTimestamp timestamp;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// The complex type of this record is called MenuObject, since Menu is already the type name of the
// nested ZQCharMenuStruct, and two records must not share one.
struct MenuDef {
    unsigned int refreshCode;
    ZQCharMenuStruct menuDefn;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// The record has no member for its own name: in a document that stands in the name attribute of
// the root element, as for the other definitions. Views inside a form use ZQVuiInfoStruct, which
// does hold a vuiName.
struct VuiDef {
    ZQInternalId vuiId;
    ZQLocaleType locale;
    unsigned int vuiType;
    ZQPropList dPropList;
    ZQExportFieldInfoList fieldInfoList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// Data-source mappings and pools share one form.
struct DsoDef {
    // The dsoMapping and dsoPool elements both carry this record, and the schema holds its type
    // once. The generator fixes a type's attributes when it first builds it, so root elements that
    // share a record must ask for the same attributes; a later, different choice would have no
    // effect.
    unsigned int enable;
    ZQPropList props;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// dataType is a plain number here. The default value and the limit carry tags of their own, and
// those select which of their union members are walked. Nothing in the walk compares the three, so
// the code that fills the record has to keep them in agreement.
struct FieldDef {
    ZQInternalId fieldId;
    ZQFieldMappingStruct fieldMap;
    unsigned int dataType;
    unsigned int option;
    unsigned int createMode;
    unsigned int fieldOption;
    ZQValueStruct defaultVal;
    ZQPermissionList permissionList;
    ZQPermissionList addedPermissionList;
    ZQFieldLimitStruct limit;
    ZQDisplayInstanceList dInstanceList;
    char *helpText;
    ZQTimestamp timestamp;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *changeDiary;
    ZQPropList objPropList;
};

// The arguments of one entry call: each call uses the members it has.
struct EntryCallDef {
    // Nine root elements, from deleteEntry to getListEntry, share this record. Members a call does
    // not use stay 0, so the writer drops them and a reader starting from a zeroed record sees 0
    // again. A document cannot tell an unused maxRetrieve from one set to 0.
    ZQNameType schema;
    ZQEntryIdList entryId;
    ZQEntryIdListList entryIdList;
    ZQFieldValueList fieldList;
    ZQInternalIdList idList;
    ZQQualifierStruct qualifier;
    ZQEntryListFieldList getListFields;
    ZQSortList sortList;
    unsigned int firstRetrieve;
    unsigned int maxRetrieve;
    unsigned int option;
    ZQTimestamp getTime;
    ZQInternalId fieldId;
    ZQLocStruct loc;
};

// The lock of an entry call block, and the stored entries of a form.
struct LockBlockDef {
    unsigned int lockType;
    char *lockKey;
};
// The list type inside has no Walk of its own: the walk passes its count and array straight on, so
// the entry elements stand directly in the formData element.
struct FormDataDef {
    ZQEntryListFieldValueList entries;
};

// Every record type once, forward, so that recursive records can name each other.
#define ZQX_RECORDS(X)                                  \
    X(ZQByteList, "ByteList")                           \
    X(ZQCoordStruct, "Coord")                           \
    X(ZQCoordList, "CoordList")                         \
    X(ZQBufStruct, "Buffer")                            \
    X(ZQLocStruct, "Location")                          \
    X(ZQAttachStruct, "Attachment")                     \
    X(ZQFuncCurrencyStruct, "FunctionalCurrency")       \
    X(ZQCurrencyStruct, "Currency")                     \
    X(ZQValueStruct, "Value")                           \
    X(ZQValueList, "ValueList")                         \
    X(ZQPropStruct, "Property")                         \
    X(ZQPropList, "PropertyList")                       \
    X(ZQImageDataStruct, "ImageData")                   \
    X(ZQFieldValueStruct, "FieldValue")                 \
    X(ZQFieldValueList, "FieldValueList")               \
    X(ZQNameList, "NameList")                           \
    X(ZQInternalIdList, "IdList")                       \
    X(ZQEntryIdList, "EntryId")                         \
    X(ZQEntryIdListList, "EntryIdList")                 \
    X(ZQWorkflowConnectStruct, "WorkflowConnect")       \
    X(ZQStatHistoryValue, "StatusHistoryValue")         \
    X(ZQCurrencyPartStruct, "CurrencyPart")             \
    X(ZQFieldValueOrArithStruct, "Operand")             \
    X(ZQArithOpStruct, "Arithmetic")                    \
    X(ZQRelOpStruct, "Relation")                        \
    X(ZQQualifierStruct, "Qualifier")                   \
    X(ZQQueryValueStruct, "QueryValue")                 \
    X(ZQQualifierList, "QualifierList")                 \
    X(ZQSortStruct, "Sort")                             \
    X(ZQSortList, "SortList")                           \
    X(ZQIndexStruct, "Index")                           \
    X(ZQIndexList, "IndexList")                         \
    X(ZQDayStruct, "Days")                              \
    X(ZQEscalationTmStruct, "EscalationTime")           \
    X(ZQArchiveInfoStruct, "Archive")                   \
    X(ZQAuditInfoStruct, "Audit")                       \
    X(ZQPermissionStruct, "Permission")                 \
    X(ZQPermissionList, "PermissionList")               \
    X(ZQEntryListFieldStruct, "ListField")              \
    X(ZQEntryListFieldList, "ListFieldList")            \
    X(ZQCompoundSchema, "CompoundForm")                 \
    X(ZQJoinSchema, "JoinForm")                         \
    X(ZQViewSchema, "ViewForm")                         \
    X(ZQVendorSchema, "VendorForm")                     \
    X(ZQEnumItemStruct, "EnumItem")                     \
    X(ZQEnumItemList, "EnumItemList")                   \
    X(ZQEnumQueryStruct, "EnumQuery")                   \
    X(ZQEnumLimitsStruct, "EnumLimits")                 \
    X(ZQCurrencyDetailStruct, "CurrencyDetail")         \
    X(ZQCurrencyDetailList, "CurrencyDetailList")       \
    X(ZQFieldLimitStruct, "FieldLimit")                 \
    X(ZQIntegerLimitsStruct, "IntegerLimits")           \
    X(ZQRealLimitsStruct, "RealLimits")                 \
    X(ZQCharLimitsStruct, "CharLimits")                 \
    X(ZQDiaryLimitsStruct, "DiaryLimits")               \
    X(ZQAttachLimitsStruct, "AttachLimits")             \
    X(ZQTableLimitsStruct, "TableLimits")               \
    X(ZQColumnLimitsStruct, "ColumnLimits")             \
    X(ZQDecimalLimitsStruct, "DecimalLimits")           \
    X(ZQViewLimitsStruct, "ViewLimits")                 \
    X(ZQDisplayLimitsStruct, "DisplayLimits")           \
    X(ZQDateLimitsStruct, "DateLimits")                 \
    X(ZQCurrencyLimitsStruct, "CurrencyLimits")         \
    X(ZQDisplayInstanceStruct, "DisplayInstance")       \
    X(ZQDisplayInstanceList, "DisplayInstanceList")     \
    X(ZQJoinMappingStruct, "JoinMapping")               \
    X(ZQViewMappingStruct, "ViewMapping")               \
    X(ZQVendorMappingStruct, "VendorMapping")           \
    X(ZQInheritanceMappingStruct, "InheritanceMapping") \
    X(ZQFieldMappingStruct, "FieldMapping")             \
    X(ZQExportFieldInfoStruct, "Field")                 \
    X(ZQExportFieldInfoList, "FieldList")               \
    X(ZQVuiInfoStruct, "ViewInfo")                      \
    X(ZQVuiInfoList, "ViewInfoList")                    \
    X(ZQCharMenuStruct, "Menu")                         \
    X(ZQCharMenuItemStruct, "MenuItem")                 \
    X(ZQCharMenuList, "MenuItemList")                   \
    X(ZQCharMenuQueryStruct, "MenuQuery")               \
    X(ZQCharMenuFileStruct, "MenuFile")                 \
    X(ZQCharMenuSQLStruct, "MenuSQL")                   \
    X(ZQCharMenuSSStruct, "MenuSearch")                 \
    X(ZQCharMenuDDStruct, "MenuDataDictionary")         \
    X(ZQCharMenuDDFormStruct, "MenuDDForm")             \
    X(ZQCharMenuDDFieldStruct, "MenuDDField")           \
    X(ZQContainerOwnerObj, "ContainerOwner")            \
    X(ZQContainerOwnerObjList, "ContainerOwnerList")    \
    X(ZQExtReferenceStruct, "ExternalReference")        \
    X(ZQReferenceUnion, "ReferenceTarget")              \
    X(ZQReferenceStruct, "Reference")                   \
    X(ZQReferenceList, "ReferenceList")                 \
    X(ZQAssignStruct, "Assignment")                     \
    X(ZQAssignFieldStruct, "AssignField")               \
    X(ZQArithOpAssignStruct, "AssignArithmetic")        \
    X(ZQFunctionAssignStruct, "AssignFunction")         \
    X(ZQAssignSQLStruct, "AssignSQL")                   \
    X(ZQAssignFilterApiStruct, "AssignFilterApi")       \
    X(ZQDDEStruct, "DDE")                               \
    X(ZQFieldAssignStruct, "FieldAssignment")           \
    X(ZQFieldAssignList, "FieldAssignmentList")         \
    X(ZQPushFieldsStruct, "PushField")                  \
    X(ZQPushFieldsList, "PushFieldList")                \
    X(ZQSQLStruct, "SQL")                               \
    X(ZQFilterActionNotifyAdvanced, "NotifyAdvanced")   \
    X(ZQFilterActionNotify, "Notify")                   \
    X(ZQFilterStatusStruct, "FilterMessage")            \
    X(ZQSetFieldsActionStruct, "SetFields")             \
    X(ZQPushFieldsActionStruct, "PushFields")           \
    X(ZQGotoActionStruct, "GotoAction")                 \
    X(ZQExitGuideStruct, "ExitGuide")                   \
    X(ZQGotoGuideLabelStruct, "GotoGuideLabel")         \
    X(ZQCallGuideStruct, "CallGuide")                   \
    X(ZQSvcActionStruct, "Service")                     \
    X(ZQFilterActionStruct, "FilterAction")             \
    X(ZQFilterActionList, "FilterActionList")           \
    X(ZQMacroParmStruct, "MacroParameter")              \
    X(ZQMacroParmList, "MacroParameterList")            \
    X(ZQActiveLinkMacroStruct, "Macro")                 \
    X(ZQMessageStruct, "Message")                       \
    X(ZQFieldCharacteristics, "FieldCharacteristics")   \
    X(ZQCOMValueStruct, "ComValue")                     \
    X(ZQCOMMethodParmStruct, "ComParameter")            \
    X(ZQCOMMethodParmList, "ComParameterList")          \
    X(ZQCOMMethodStruct, "ComMethod")                   \
    X(ZQCOMMethodList, "ComMethodList")                 \
    X(ZQAutomationStruct, "Automation")                 \
    X(ZQOpenDlgStruct, "OpenWindow")                    \
    X(ZQCommitChangesStruct, "CommitChanges")           \
    X(ZQCloseWndStruct, "CloseWindow")                  \
    X(ZQWaitStruct, "Wait")                             \
    X(ZQActiveLinkActionStruct, "ActiveLinkAction")     \
    X(ZQActiveLinkActionList, "ActiveLinkActionList")   \
    X(ImageDef, "Image")                                \
    X(SchemaDef, "Form")                                \
    X(FilterDef, "Filter")                              \
    X(ActiveLinkDef, "ActiveLink")                      \
    X(EscalationDef, "Escalation")                      \
    X(ContainerDef, "Container")                        \
    X(MenuDef, "MenuObject")                            \
    X(VuiDef, "View")                                   \
    X(DsoDef, "DataSourceObject")                       \
    X(FieldDef, "FieldObject")                          \
    X(EntryCallDef, "EntryCall")                        \
    X(ZQComplexEntryCreate, "ComplexEntryCreate")       \
    X(ZQEntryListFieldValueStruct, "StoredEntry")       \
    X(LockBlockDef, "LockBlock")                        \
    X(FormDataDef, "FormData")

// Gives a record its schema name and the declaration of its Walk in one step. A record that is
// listed but has no body below still compiles and fails at link time once a visitor uses it; one
// that has a body but is not listed stops the schema generator from compiling, because it has no
// TypeName.
#define ZQX_DECLARE(T, text) \
    ZQX_TYPE(T, text)        \
    template <typename V>    \
    void Walk(V &v, T &r);
// The entry for ZQSortStruct yields a TypeName whose name is Sort and the declaration of Walk for
// that record. The order of the list has no effect on the schema: the generator puts the types in
// the order in which it first meets them while walking the root elements.
ZQX_RECORDS(ZQX_DECLARE)
#undef ZQX_DECLARE

// The elements the root of a document holds, in the order of the schema: the element, its
// ZQ_XML_OBJECT_... type (0 for entry calls and stored form data), the record it carries, and
// whether it has the name and appBlock attributes.
#define ZQX_OBJECTS(X)                                              \
    X("form", ZQ_XML_OBJECT_FORM, SchemaDef, true)                  \
    X("field", ZQ_XML_OBJECT_FIELD, FieldDef, true)                 \
    X("view", ZQ_XML_OBJECT_VIEW, VuiDef, true)                     \
    X("menu", ZQ_XML_OBJECT_MENU, MenuDef, true)                    \
    X("filter", ZQ_XML_OBJECT_FILTER, FilterDef, true)              \
    X("activeLink", ZQ_XML_OBJECT_ACTIVE_LINK, ActiveLinkDef, true) \
    X("escalation", ZQ_XML_OBJECT_ESCALATION, EscalationDef, true)  \
    X("container", ZQ_XML_OBJECT_CONTAINER, ContainerDef, true)     \
    X("image", ZQ_XML_OBJECT_IMAGE, ImageDef, true)                 \
    X("dsoMapping", ZQ_XML_OBJECT_DSO_MAPPING, DsoDef, true)        \
    X("dsoPool", ZQ_XML_OBJECT_DSO_POOL, DsoDef, true)              \
    X("deleteEntry", 0, EntryCallDef, false)                        \
    X("setEntry", 0, EntryCallDef, false)                           \
    X("createEntry", 0, EntryCallDef, false)                        \
    X("mergeEntry", 0, EntryCallDef, false)                         \
    X("getEntry", 0, EntryCallDef, false)                           \
    X("getEntryBlob", 0, EntryCallDef, false)                       \
    X("getListEntryWithFields", 0, EntryCallDef, false)             \
    X("getMultipleEntries", 0, EntryCallDef, false)                 \
    X("getListEntry", 0, EntryCallDef, false)                       \
    X("complexEntryCreate", 0, ZQComplexEntryCreate, false)         \
    X("lockBlock", 0, LockBlockDef, false)                          \
    X("formData", 0, FormDataDef, true)

// Members shared by every definition: help, time stamp, owner, last changer, diary, properties.
template <typename V, typename D>
void WalkCommon(V &v, D &r) {
    // The visitor is called directly and not through Rec, so these members become children of the
    // definition's own element. Each definition's walk calls this function last, and it finds the
    // six members by name, so a definition must spell them exactly like this. A member inserted
    // here changes the tail of all those types at once.
    v.Str("helpText", r.helpText);
    v.Num("timestamp", r.timestamp);
    // sizeof gives the buffer's size only while the member is an array. Should such a member
    // become a pointer, sizeof would yield the size of the pointer, and the call has to change to
    // Str. The same holds for the other Text calls in these walks.
    v.Text("owner", r.owner, sizeof r.owner);
    v.Text("lastChanged", r.lastChanged, sizeof r.lastChanged);
    v.Str("changeDiary", r.changeDiary);
    v.Rec("objectProperties", r.objPropList);
}

// ---- base records ----

template <typename V>
void Walk(V &v, ZQByteList &r) {
    v.Num("type", r.type);
    // The byte count has no element of its own: the reader sets numItems from the length of the
    // decoded block and refuses a block longer than that member's type can count. A set pointer
    // with a count of 0 still gives a bytes element, a NULL pointer gives none.
    v.Bytes("bytes", r.bytes, r.numItems);
}
template <typename V>
void Walk(V &v, ZQCoordStruct &r) {
    // A coordinate of 0 is left out, so the point (0, 5) has a y element alone and reads back with
    // x still 0.
    v.Num("x", r.x);
    v.Num("y", r.y);
}
template <typename V>
void Walk(V &v, ZQCoordList &r) {
    // List items are written even when nothing is left in them, unlike records written by Rec,
    // which are removed when they end up without children. The points (0, 0) and (3, 0) give an
    // empty coord element and one with x = 3, so the count read back is still 2.
    v.Items("coord", r.numItems, r.coords);
}
template <typename V>
void Walk(V &v, ZQBufStruct &r) {
    v.Bytes("bytes", r.buffer, r.bufSize);
}
template <typename V>
void Walk(V &v, ZQLocStruct &r) {
    // The arms must test the argument t and not r.locType. The writer, reader and releaser pass
    // the record's own tag, but the schema generator calls the arms with 0 to 127 in turn on a
    // record whose tag stays 0. Testing the member would hide arms from the schema, and so would a
    // tag constant of 128 or more.
    v.Switch("locType", r.locType, [&](unsigned int t) {
        // The reader stores the tag before it fills the arm, so when something inside the arm
        // fails, the releaser still selects the same union member and frees what was read. Any
        // other tag visits no member of the union, and the tag alone is carried.
        if (t == ZQ_LOC_FILENAME) v.Str("filename", r.u.filename);
        if (t == ZQ_LOC_BUFFER) v.Rec("buffer", r.u.buf);
    });
}
template <typename V>
void Walk(V &v, ZQAttachStruct &r) {
    v.Str("name", r.name);
    v.Num("origSize", r.origSize);
    v.Num("compSize", r.compSize);
    v.Rec("location", r.loc);
}
template <typename V>
void Walk(V &v, ZQFuncCurrencyStruct &r) {
    // The amount is a text, so an amount of 0 spelled as text is written, whereas a number that is
    // 0 would be left out. A missing amount is a NULL pointer.
    v.Str("value", r.value);
    v.Text("currencyCode", r.currencyCode, sizeof r.currencyCode);
}
template <typename V>
void Walk(V &v, ZQCurrencyStruct &r) {
    v.Str("value", r.value);
    v.Text("currencyCode", r.currencyCode, sizeof r.currencyCode);
    v.Num("conversionDate", r.conversionDate);
    // funcList is a nested struct whose count and array are passed on directly. List puts the
    // items in one functionalCurrencies element, which is absent when the count is 0; a count
    // above 0 with a NULL array makes the writer fail.
    v.List("functionalCurrencies", "currency", r.funcList.numItems, r.funcList.funcCurrencyList);
}
template <typename V>
void Walk(V &v, ZQValueStruct &r) {
    // An integer value of 0 is written as its dataType alone, because the writer leaves the 0 out;
    // the reader stores the tag, finds no intVal and keeps the 0 of the zeroed record. The tag is
    // thus what tells an integer 0 from a value that is not there.
    v.Switch("dataType", r.dataType, [&](unsigned int t) {
        switch (t) {
            case ZQ_DATA_TYPE_KEYWORD:
                v.Num("keyNum", r.u.keyNum);
                break;
            case ZQ_DATA_TYPE_INTEGER:
                v.Num("intVal", r.u.intVal);
                break;
            case ZQ_DATA_TYPE_REAL:
                // A floating-point number is written with 17 significant digits, enough for a
                // double to read back to the same value, and with a decimal point whatever the
                // process's locale is. Values that are not finite are spelled NaN, INF and -INF.
                v.Num("realVal", r.u.realVal);
                break;
            // Three tags share one union member and one element name. The schema merges them into
            // a single charVal element, which works because name and type agree; giving one of
            // them another type under the same name would stop the generator.
            case ZQ_DATA_TYPE_CHAR:
            case ZQ_DATA_TYPE_VIEW:
            case ZQ_DATA_TYPE_DISPLAY:
                v.Str("charVal", r.u.charVal);
                break;
            case ZQ_DATA_TYPE_DIARY:
                v.Str("diaryVal", r.u.diaryVal);
                break;
            case ZQ_DATA_TYPE_ENUM:
                v.Num("enumVal", r.u.enumVal);
                break;
            case ZQ_DATA_TYPE_TIME:
                v.Num("timeVal", r.u.timeVal);
                break;
            case ZQ_DATA_TYPE_BITMASK:
                v.Num("maskVal", r.u.maskVal);
                break;
            case ZQ_DATA_TYPE_BYTES:
                // The member is a pointer, so the reader allocates a zeroed record, stores the
                // pointer and then fills it. Ptr, unlike Rec, keeps an element that ends up
                // without children, so an empty byte list and a NULL pointer stay distinct.
                v.Ptr("byteListVal", r.u.byteListVal);
                break;
            case ZQ_DATA_TYPE_DECIMAL:
                v.Str("decimalVal", r.u.decimalVal);
                break;
            case ZQ_DATA_TYPE_ATTACH:
                v.Ptr("attachVal", r.u.attachVal);
                break;
            case ZQ_DATA_TYPE_CURRENCY:
                v.Ptr("currencyVal", r.u.currencyVal);
                break;
            case ZQ_DATA_TYPE_DATE:
                v.Num("dateVal", r.u.dateVal);
                break;
            case ZQ_DATA_TYPE_TIME_OF_DAY:
                v.Num("timeOfDayVal", r.u.timeOfDayVal);
                break;
            case ZQ_DATA_TYPE_ULONG:
                v.Num("ulongVal", r.u.ulongVal);
                break;
            case ZQ_DATA_TYPE_COORDS:
                v.Ptr("coordListVal", r.u.coordListVal);
                break;
            // For a tag without a case the writer puts down the number alone and the releaser
            // frees nothing. A new data type that holds a pointer needs its case here before its
            // memory can be released.
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQValueList &r) {
    v.Items("value", r.numItems, r.valueList);
}
template <typename V>
void Walk(V &v, ZQPropStruct &r) {
    v.Num("prop", r.prop);
    v.Rec("value", r.value);
}
template <typename V>
void Walk(V &v, ZQPropList &r) {
    v.Items("property", r.numItems, r.props);
}
template <typename V>
void Walk(V &v, ZQImageDataStruct &r) {
    v.Bytes("bytes", r.bytes, r.numItems);
}
template <typename V>
void Walk(V &v, ZQFieldValueStruct &r) {
    v.Num("fieldId", r.fieldId);
    v.Rec("value", r.value);
}
template <typename V>
void Walk(V &v, ZQFieldValueList &r) {
    v.Items("fieldValue", r.numItems, r.fieldValueList);
}
template <typename V>
void Walk(V &v, ZQNameList &r) {
    v.Items("name", r.numItems, r.nameList);
}
template <typename V>
void Walk(V &v, ZQInternalIdList &r) {
    v.Items("id", r.numItems, r.internalIdList);
}
template <typename V>
void Walk(V &v, ZQEntryIdList &r) {
    v.Items("id", r.numItems, r.entryIdList);
}
template <typename V>
void Walk(V &v, ZQEntryIdListList &r) {
    v.Items("entry", r.numItems, r.entryIdList);
}
template <typename V>
void Walk(V &v, ZQWorkflowConnectStruct &r) {
    v.Switch("type", r.type, [&](unsigned int t) {
        // Under another type the pointer is not looked at, not even by the releaser, so the type
        // must not be changed while the list is still held. A set pointer to a list without names
        // keeps an empty forms element.
        if (t == ZQ_WORKFLOW_CONNECT_SCHEMA_LIST) v.Ptr("forms", r.u.schemaList);
    });
}

// ---- qualifiers ----

template <typename V>
void Walk(V &v, ZQStatHistoryValue &r) {
    // Both numbers can be 0 and are then left out, and a statusHistory element around them goes
    // too. The tag outside the record stays and still selects this member on reading, with both
    // numbers 0.
    v.Num("enumVal", r.enumVal);
    v.Num("userOrTime", r.userOrTime);
}
template <typename V>
void Walk(V &v, ZQCurrencyPartStruct &r) {
    v.Num("fieldId", r.fieldId);
    v.Num("partTag", r.partTag);
    v.Text("currencyCode", r.currencyCode, sizeof r.currencyCode);
}
template <typename V>
void Walk(V &v, ZQFieldValueOrArithStruct &r) {
    v.Switch("tag", r.tag, [&](unsigned int t) {
        switch (t) {
            case ZQ_FIELD:
            case ZQ_FIELD_TRAN:
            case ZQ_FIELD_DB:
                v.Num("fieldId", r.u.fieldId);
                break;
            case ZQ_VALUE:
                v.Rec("value", r.u.value);
                break;
            case ZQ_ARITHMETIC:
                // An operand can lead through an arithmetic record to further operands. The
                // recursion ends at a NULL pointer or at a tag with another arm. The schema
                // generator walks empty records instead of following the pointer, and it enters a
                // type's name before walking it, so on meeting Operand a second time it finds the
                // name and stops.
                v.Ptr("arithmetic", r.u.arithOp);
                break;
            case ZQ_STAT_HISTORY:
                v.Rec("statusHistory", r.u.statHistory);
                break;
            case ZQ_VALUE_SET:
                v.Rec("valueSet", r.u.valueSet);
                break;
            case ZQ_LOCAL_VARIABLE:
                v.Num("variable", r.u.variable);
                break;
            case ZQ_QUERY:
                v.Ptr("query", r.u.queryValue);
                break;
            // The currency part is held by pointer, while value and statusHistory are held in
            // place, which is why this arm uses Ptr and those use Rec. Rec on a pointer member
            // would not compile, as no Walk takes a pointer to a record.
            case ZQ_CURRENCY_FLD:
            case ZQ_CURRENCY_FLD_TRAN:
            case ZQ_CURRENCY_FLD_DB:
            case ZQ_CURRENCY_FLD_CURRENT:
                v.Ptr("currencyField", r.u.currencyField);
                break;
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQArithOpStruct &r) {
    v.Num("operation", r.operation);
    // The side is given by the element name, not by position: the reader looks children up by
    // name, so a right element that comes first still reaches operandRight. The schema, however,
    // asks for left before right.
    v.Rec("left", r.operandLeft);
    v.Rec("right", r.operandRight);
}
template <typename V>
void Walk(V &v, ZQRelOpStruct &r) {
    v.Num("operation", r.operation);
    v.Rec("left", r.operandLeft);
    v.Rec("right", r.operandRight);
}
template <typename V>
void Walk(V &v, ZQQualifierStruct &r) {
    // An operation of 0 with nothing else is an empty qualifier. Where a record holds its
    // qualifier in place, the element is then left out; where it is reached through a pointer, an
    // empty element stays.
    v.Switch("operation", r.operation, [&](unsigned int t) {
        switch (t) {
            case ZQ_COND_OP_AND:
            case ZQ_COND_OP_OR:
                // The sides are qualifiers behind pointers, so a condition becomes a tree. For (A
                // and B) or C, left holds the and with its own left and right, and right holds C.
                // The releaser walks a side before freeing it, so the deepest nodes are freed
                // first.
                v.Ptr("left", r.u.andor.operandLeft);
                v.Ptr("right", r.u.andor.operandRight);
                break;
            case ZQ_COND_OP_NOT:
                v.Ptr("not", r.u.notQual);
                break;
            case ZQ_COND_OP_REL_OP:
                v.Ptr("relation", r.u.relOp);
                break;
            case ZQ_COND_OP_FROM_FIELD:
                v.Num("fieldId", r.u.fieldId);
                break;
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQQueryValueStruct &r) {
    // The element is called form though the member is schema, as in several other records. These
    // strings are the document format: after changing one, documents written before would lose
    // that value on reading without an error, because the reader passes over names it does not ask
    // for.
    v.Text("form", r.schema, sizeof r.schema);
    v.Text("server", r.server, sizeof r.server);
    v.Ptr("qualifier", r.qualifier);
    v.Num("valueField", r.valueField);
    v.Num("multiMatchCode", r.multiMatchCode);
}
template <typename V>
void Walk(V &v, ZQQualifierList &r) {
    v.Items("qualifier", r.numItems, r.qualifierList);
}

// ---- form members ----

template <typename V>
void Walk(V &v, ZQSortStruct &r) {
    v.Num("fieldId", r.fieldId);
    v.Num("sortOrder", r.sortOrder);
}
template <typename V>
void Walk(V &v, ZQSortList &r) {
    v.Items("sort", r.numItems, r.sortList);
}
template <typename V>
void Walk(V &v, ZQIndexStruct &r) {
    // The ids sit inside the record with numFields as their count, which has no element of its
    // own. The writer refuses a count above ZQ_MAX_INDEX_FIELDS; the reader fails at the first id
    // too many and otherwise sets numFields to the number found; the schema uses the same constant
    // as maxOccurs. An id of 0 within the count is written.
    v.Fixed("fieldIds", "id", r.fieldIds, ZQ_MAX_INDEX_FIELDS, r.numFields);
    v.Num("unique", r.unique);
    v.Text("indexName", r.indexName, sizeof r.indexName);
    v.Num("dataMappingUsageCnt", r.dataMappingUsageCnt);
}
template <typename V>
void Walk(V &v, ZQIndexList &r) {
    v.Items("index", r.numItems, r.indexList);
}
template <typename V>
void Walk(V &v, ZQDayStruct &r) {
    v.Num("monthday", r.monthday);
    v.Num("weekday", r.weekday);
    v.Num("hourmask", r.hourmask);
    v.Num("minute", r.minute);
}
template <typename V>
void Walk(V &v, ZQEscalationTmStruct &r) {
    v.Switch("escalationTmType", r.escalationTmType, [&](unsigned int t) {
        if (t == ZQ_ESCALATION_TYPE_INTERVAL) v.Num("interval", r.u.interval);
        if (t == ZQ_ESCALATION_TYPE_TIMEMARK) v.Rec("date", r.u.date);
    });
}
template <typename V>
void Walk(V &v, ZQArchiveInfoStruct &r) {
    v.Num("enable", r.enable);
    v.Switch("archiveType", r.archiveType, [&](unsigned int t) {
        // This member lies outside the union but is visited within the arms, whatever the tag,
        // which puts its element right after archiveType. When the generator merges the arms, tag
        // 0 gives appearInArchiveInfo and formName; the first tag with a directory finds
        // appearInArchiveInfo at place 0 and inserts dirPath at place 1, ahead of formName.
        v.Num("appearInArchiveInfo", r.appearInArchiveInfo);
        // The tag is tested as bits, not for equality, so a type that combines several bits still
        // selects dirPath; everything else, 0 included, falls to formName. The two share storage,
        // one as a pointer and one as a buffer, so visiting the wrong one on release would hand
        // text bytes to free.
        if (t & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX))
            v.Str("dirPath", r.u.dirPath);
        else
            v.Text("formName", r.u.formName, sizeof r.u.formName);
    });
    v.Rec("archiveTime", r.archiveTime);
    v.Rec("query", r.query);
    v.Text("archiveFrom", r.archiveFrom, sizeof r.archiveFrom);
    v.Num("ageQualifierFieldId", r.ageQualifierFieldId);
    v.Num("ageQualifierInDays", r.ageQualifierInDays);
    v.Str("description", r.description);
}
template <typename V>
void Walk(V &v, ZQAuditInfoStruct &r) {
    v.Num("enable", r.enable);
    v.Num("style", r.style);
    v.Text("formName", r.formName, sizeof r.formName);
    v.Rec("query", r.query);
    v.Num("auditMask", r.auditMask);
}
template <typename V>
void Walk(V &v, ZQPermissionStruct &r) {
    v.Num("groupId", r.groupId);
    v.Num("permissions", r.permissions);
}
template <typename V>
void Walk(V &v, ZQPermissionList &r) {
    v.Items("permission", r.numItems, r.permissionList);
}
template <typename V>
void Walk(V &v, ZQEntryListFieldStruct &r) {
    v.Num("fieldId", r.fieldId);
    v.Num("columnWidth", r.columnWidth);
    // A separator can consist of blanks, and Text does not trim them: the reader copies the
    // element's content as it stands, while Num skips white space around a number.
    v.Text("separator", r.separator, sizeof r.separator);
}
template <typename V>
void Walk(V &v, ZQEntryListFieldList &r) {
    v.Items("field", r.numItems, r.fieldsList);
}
template <typename V>
void Walk(V &v, ZQJoinSchema &r) {
    v.Text("memberA", r.memberA, sizeof r.memberA);
    v.Text("memberB", r.memberB, sizeof r.memberB);
    v.Rec("joinQualifier", r.joinQual);
    v.Num("option", r.option);
}
template <typename V>
void Walk(V &v, ZQViewSchema &r) {
    v.Text("tableName", r.tableName, sizeof r.tableName);
    v.Text("keyField", r.keyField, sizeof r.keyField);
}
template <typename V>
void Walk(V &v, ZQVendorSchema &r) {
    v.Text("vendorName", r.vendorName, sizeof r.vendorName);
    v.Text("tableName", r.tableName, sizeof r.tableName);
}
template <typename V>
void Walk(V &v, ZQCompoundSchema &r) {
    v.Switch("schemaType", r.schemaType, [&](unsigned int t) {
        if (t == ZQ_SCHEMA_JOIN) v.Rec("join", r.u.join);
        if (t == ZQ_SCHEMA_VIEW) v.Rec("view", r.u.view);
        if (t == ZQ_SCHEMA_VENDOR) v.Rec("vendor", r.u.vendor);
    });
}

// ---- field limits, display, mapping ----

template <typename V>
void Walk(V &v, ZQEnumItemStruct &r) {
    v.Text("itemName", r.itemName, sizeof r.itemName);
    // An item numbered 0 loses its itemNumber element but not its place, and the reader's zeroed
    // array supplies the 0. Items numbered 0, 1, 2 come back with the same numbers.
    v.Num("itemNumber", r.itemNumber);
}
template <typename V>
void Walk(V &v, ZQEnumItemList &r) {
    v.Items("item", r.numItems, r.enumItemList);
}
template <typename V>
void Walk(V &v, ZQEnumQueryStruct &r) {
    v.Text("form", r.schema, sizeof r.schema);
    v.Text("server", r.server, sizeof r.server);
    v.Rec("qualifier", r.qualifier);
    v.Num("nameField", r.nameField);
    v.Num("numberField", r.numberField);
}
template <typename V>
void Walk(V &v, ZQEnumLimitsStruct &r) {
    v.Switch("listStyle", r.listStyle, [&](unsigned int t) {
        // When the style and the list in a document do not match, the reader follows listStyle and
        // ignores the list of the other style without an error, since it looks for the selected
        // name alone.
        if (t == ZQ_ENUM_STYLE_REGULAR) v.Rec("regularList", r.u.regularList);
        if (t == ZQ_ENUM_STYLE_CUSTOM) v.Rec("customList", r.u.customList);
        if (t == ZQ_ENUM_STYLE_QUERY) v.Rec("queryList", r.u.queryList);
    });
}
template <typename V>
void Walk(V &v, ZQIntegerLimitsStruct &r) {
    // A bound of 0 and a bound that was not given look alike in a document: the range 0 to 100 is
    // written as rangeHigh alone, and the zeroed record supplies the lower 0.
    v.Num("rangeLow", r.rangeLow);
    v.Num("rangeHigh", r.rangeHigh);
}
template <typename V>
void Walk(V &v, ZQRealLimitsStruct &r) {
    v.Num("rangeLow", r.rangeLow);
    v.Num("rangeHigh", r.rangeHigh);
    v.Num("precision", r.precision);
}
template <typename V>
void Walk(V &v, ZQCharLimitsStruct &r) {
    v.Num("maxLength", r.maxLength);
    v.Num("menuStyle", r.menuStyle);
    v.Num("qbeMatchOperation", r.qbeMatchOperation);
    // The menu name is a buffer in this record and pattern a pointer. An empty charMenu is
    // therefore left out, whereas an empty pattern is written and stays distinct from a NULL one.
    v.Text("charMenu", r.charMenu, sizeof r.charMenu);
    v.Str("pattern", r.pattern);
    v.Num("fullTextOptions", r.fullTextOptions);
    v.Num("lengthUnits", r.lengthUnits);
    v.Num("storageOptionForCLOB", r.storageOptionForCLOB);
}
template <typename V>
void Walk(V &v, ZQDiaryLimitsStruct &r) {
    v.Num("fullTextOptions", r.fullTextOptions);
}
template <typename V>
void Walk(V &v, ZQAttachLimitsStruct &r) {
    v.Num("maxSize", r.maxSize);
    v.Num("attachType", r.attachType);
    v.Num("fullTextOptions", r.fullTextOptions);
}
template <typename V>
void Walk(V &v, ZQTableLimitsStruct &r) {
    v.Num("numColumns", r.numColumns);
    v.Rec("qualifier", r.qualifier);
    v.Num("maxRetrieve", r.maxRetrieve);
    v.Text("form", r.schema, sizeof r.schema);
    v.Text("server", r.server, sizeof r.server);
    v.Text("sampleForm", r.sampleSchema, sizeof r.sampleSchema);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
}
template <typename V>
void Walk(V &v, ZQColumnLimitsStruct &r) {
    v.Num("parent", r.parent);
    v.Num("dataField", r.dataField);
    v.Num("dataSource", r.dataSource);
    v.Num("colLength", r.colLength);
}
template <typename V>
void Walk(V &v, ZQDecimalLimitsStruct &r) {
    // The bounds are texts, not numbers. A bound of 0 is therefore written, and unlike in the
    // integer limits it stays distinct from a bound that is missing, which is NULL.
    v.Str("rangeLow", r.rangeLow);
    v.Str("rangeHigh", r.rangeHigh);
    v.Num("precision", r.precision);
}
template <typename V>
void Walk(V &v, ZQViewLimitsStruct &r) {
    v.Num("maxLength", r.maxLength);
}
template <typename V>
void Walk(V &v, ZQDisplayLimitsStruct &r) {
    v.Num("maxLength", r.maxLength);
    v.Num("lengthUnits", r.lengthUnits);
}
template <typename V>
void Walk(V &v, ZQDateLimitsStruct &r) {
    v.Num("minDate", r.minDate);
    v.Num("maxDate", r.maxDate);
}
template <typename V>
void Walk(V &v, ZQCurrencyDetailStruct &r) {
    v.Text("currencyCode", r.currencyCode, sizeof r.currencyCode);
    v.Num("precision", r.precision);
}
template <typename V>
void Walk(V &v, ZQCurrencyDetailList &r) {
    v.Items("currency", r.numItems, r.currencyDetailList);
}
template <typename V>
void Walk(V &v, ZQCurrencyLimitsStruct &r) {
    v.Str("rangeLow", r.rangeLow);
    v.Str("rangeHigh", r.rangeHigh);
    v.Num("precision", r.precision);
    // This element shares its name with the list in ZQCurrencyStruct but holds another type, whose
    // items have a code and a precision. The two do not clash, because the schema declares each
    // within the complex type of its own record.
    v.Rec("functionalCurrencies", r.functionalCurrencies);
    v.Rec("allowableCurrencies", r.allowableCurrencies);
}
template <typename V>
void Walk(V &v, ZQFieldLimitStruct &r) {
    v.Switch("dataType", r.dataType, [&](unsigned int t) {
        switch (t) {
            case ZQ_DATA_TYPE_INTEGER:
                v.Rec("intLimits", r.u.intLimits);
                break;
            case ZQ_DATA_TYPE_REAL:
                v.Rec("realLimits", r.u.realLimits);
                break;
            case ZQ_DATA_TYPE_CHAR:
                v.Rec("charLimits", r.u.charLimits);
                break;
            case ZQ_DATA_TYPE_DIARY:
                v.Rec("diaryLimits", r.u.diaryLimits);
                break;
            case ZQ_DATA_TYPE_ENUM:
                v.Rec("enumLimits", r.u.enumLimits);
                break;
            case ZQ_DATA_TYPE_BITMASK:
                v.Rec("maskLimits", r.u.maskLimits);
                break;
            case ZQ_DATA_TYPE_ATTACH:
                v.Rec("attachLimits", r.u.attachLimits);
                break;
            case ZQ_DATA_TYPE_TABLE:
                v.Rec("tableLimits", r.u.tableLimits);
                break;
            case ZQ_DATA_TYPE_COLUMN:
                v.Rec("columnLimits", r.u.columnLimits);
                break;
            case ZQ_DATA_TYPE_DECIMAL:
                v.Rec("decimalLimits", r.u.decimalLimits);
                break;
            case ZQ_DATA_TYPE_VIEW:
                v.Rec("viewLimits", r.u.viewLimits);
                break;
            case ZQ_DATA_TYPE_DISPLAY:
                v.Rec("displayLimits", r.u.displayLimits);
                break;
            case ZQ_DATA_TYPE_DATE:
                v.Rec("dateLimits", r.u.dateLimits);
                break;
            case ZQ_DATA_TYPE_CURRENCY:
                v.Rec("currencyLimits", r.u.currencyLimits);
                break;
            // A type without an arm, such as ZQ_DATA_TYPE_TIME, is carried as its dataType alone.
            // The arms differ from those of ZQValueStruct: tables and columns have limits but no
            // value arm there, and the view and display types, which share charVal there, have
            // separate limits here.
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQDisplayInstanceStruct &r) {
    v.Num("vui", r.vui);
    v.Rec("properties", r.props);
}
template <typename V>
void Walk(V &v, ZQDisplayInstanceList &r) {
    v.Rec("commonProperties", r.commonProps);
    v.List("instances", "instance", r.numItems, r.dInstanceList);
}
template <typename V>
void Walk(V &v, ZQJoinMappingStruct &r) {
    v.Num("schemaIndex", r.schemaIndex);
    v.Num("realId", r.realId);
}
template <typename V>
void Walk(V &v, ZQViewMappingStruct &r) {
    v.Text("fieldName", r.fieldName, sizeof r.fieldName);
}
template <typename V>
void Walk(V &v, ZQVendorMappingStruct &r) {
    v.Text("fieldName", r.fieldName, sizeof r.fieldName);
}
template <typename V>
void Walk(V &v, ZQInheritanceMappingStruct &r) {
    v.Text("srcForm", r.srcSchema, sizeof r.srcSchema);
    v.Num("referenceMask", r.referenceMask);
    v.Num("dataMappingId", r.dataMappingId);
}
// The field types of ZQFieldMappingStruct: 2 join, 3 view, 4 vendor, 5 inheritance.
template <typename V>
void Walk(V &v, ZQFieldMappingStruct &r) {
    v.Switch("fieldType", r.fieldType, [&](unsigned int t) {
        // The tag stays even when the chosen mapping is all 0: a join with schemaIndex 0 and
        // realId 0 leaves fieldType 2 and no join element, and reads back to the same zeroed
        // member. A field type without an arm is carried as its number alone.
        if (t == 2) v.Rec("join", r.u.join);
        if (t == 3) v.Rec("view", r.u.view);
        if (t == 4) v.Rec("vendor", r.u.vendor);
        if (t == 5) v.Rec("inheritance", r.u.inheritance);
    });
}
template <typename V>
void Walk(V &v, ZQExportFieldInfoStruct &r) {
    // The members largely match those of FieldDef, but the order differs: timestamp comes third,
    // and owner and lastChanged stand before helpText. WalkCommon would put them in another order
    // and so change the document, so the shared members have to be spelled out here.
    v.Num("fieldId", r.fieldId);
    v.Text("fieldName", r.fieldName, sizeof r.fieldName);
    v.Num("timestamp", r.timestamp);
    v.Rec("fieldMap", r.fieldMap);
    v.Num("dataType", r.dataType);
    v.Num("option", r.option);
    v.Num("createMode", r.createMode);
    v.Num("fieldOption", r.fieldOption);
    v.Rec("defaultValue", r.defaultVal);
    v.Rec("permissions", r.permList);
    v.Rec("addedPermissions", r.addPermList);
    v.Rec("limit", r.limit);
    v.Rec("display", r.dInstanceList);
    v.Text("owner", r.owner, sizeof r.owner);
    v.Text("lastChanged", r.lastChanged, sizeof r.lastChanged);
    v.Str("helpText", r.helpText);
    v.Str("changeDiary", r.changeDiary);
    v.Rec("objectProperties", r.objPropList);
}
template <typename V>
void Walk(V &v, ZQExportFieldInfoList &r) {
    v.Items("field", r.numItems, r.fieldList);
}
template <typename V>
void Walk(V &v, ZQVuiInfoStruct &r) {
    v.Num("vuiId", r.vuiId);
    v.Text("vuiName", r.vuiName, sizeof r.vuiName);
    v.Num("timestamp", r.timestamp);
    v.Rec("properties", r.props);
    v.Text("owner", r.owner, sizeof r.owner);
    v.Text("locale", r.locale, sizeof r.locale);
    v.Num("vuiType", r.vuiType);
    v.Text("lastChanged", r.lastChanged, sizeof r.lastChanged);
    v.Str("helpText", r.helpText);
    v.Str("changeDiary", r.changeDiary);
    // The property list is called smObjProp in this record, so WalkCommon, which asks for
    // objPropList, would not compile on it. The element still has the name used elsewhere.
    v.Rec("objectProperties", r.smObjProp);
}
template <typename V>
void Walk(V &v, ZQVuiInfoList &r) {
    v.Items("view", r.numItems, r.vuiList);
}

// ---- character menus ----

template <typename V>
void Walk(V &v, ZQCharMenuItemStruct &r) {
    v.Text("label", r.menuLabel, sizeof r.menuLabel);
    v.Switch("menuType", r.menuType, [&](unsigned int t) {
        if (t == ZQ_MENU_TYPE_VALUE) v.Str("value", r.u.menuValue);
        // A child menu is a complete menu behind a pointer, so menus nest: a menu's list holds
        // items, and an item can hold a menu again. The releaser empties the child before freeing
        // it, level by level from the inside.
        if (t == ZQ_MENU_TYPE_MENU) v.Ptr("childMenu", r.u.childMenu);
    });
}
template <typename V>
void Walk(V &v, ZQCharMenuList &r) {
    v.Items("item", r.numItems, r.charMenuList);
}
template <typename V>
void Walk(V &v, ZQCharMenuQueryStruct &r) {
    v.Text("form", r.schema, sizeof r.schema);
    v.Text("server", r.server, sizeof r.server);
    v.Rec("qualifier", r.qualifier);
    // No count goes with this array, so the writer finds its end by dropping trailing zeros. The
    // values 5, 0, 7, 0, 0 give three id elements, 5, 0 and 7; the reader fills the first three
    // places and leaves the rest 0. The inner 0 has to be written, or the 7 would move up one
    // place.
    v.Fixed("labelFields", "id", r.labelField, ZQ_MAX_MENU_LEVELS);
    v.Num("valueField", r.valueField);
    v.Num("sortOnLabel", r.sortOnLabel);
    v.Text("sampleForm", r.sampleSchema, sizeof r.sampleSchema);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
}
template <typename V>
void Walk(V &v, ZQCharMenuFileStruct &r) {
    v.Num("fileLocation", r.fileLocation);
    v.Str("filename", r.filename);
}
template <typename V>
void Walk(V &v, ZQCharMenuSQLStruct &r) {
    v.Text("server", r.server, sizeof r.server);
    v.Str("sqlCommand", r.sqlCommand);
    v.Fixed("labelIndexes", "index", r.labelIndex, ZQ_MAX_MENU_LEVELS);
    v.Num("valueIndex", r.valueIndex);
}
template <typename V>
void Walk(V &v, ZQCharMenuSSStruct &r) {
    v.Text("menuName", r.menuName, sizeof r.menuName);
    v.Rec("keywords", r.keywordList);
    v.Rec("parameters", r.parameterList);
    v.Rec("externals", r.externList);
    // server and form are text pointers here, though fixed buffers in the other menu records, so
    // they go through Str: an empty one is written, and the releaser has to free them.
    v.Str("server", r.server);
    v.Str("form", r.schema);
}
template <typename V>
void Walk(V &v, ZQCharMenuDDFormStruct &r) {
    v.Num("schemaType", r.schemaType);
    v.Num("includeHidden", r.includeHidden);
}
template <typename V>
void Walk(V &v, ZQCharMenuDDFieldStruct &r) {
    v.Num("fieldType", r.fieldType);
    v.Text("form", r.schema, sizeof r.schema);
}
// structType of a data-dictionary menu: 1 forms, 2 fields.
template <typename V>
void Walk(V &v, ZQCharMenuDDStruct &r) {
    v.Text("server", r.server, sizeof r.server);
    v.Num("nameType", r.nameType);
    v.Num("valueFormat", r.valueFormat);
    v.Switch("structType", r.structType, [&](unsigned int t) {
        if (t == 1) v.Rec("formDefinition", r.u.formDefn);
        if (t == 2) v.Rec("fieldDefinition", r.u.fieldDefn);
    });
}
template <typename V>
void Walk(V &v, ZQCharMenuStruct &r) {
    v.Switch("menuType", r.menuType, [&](unsigned int t) {
        switch (t) {
            case ZQ_CHAR_MENU_LIST:
                v.Rec("list", r.u.menuList);
                break;
            case ZQ_CHAR_MENU_QUERY:
                v.Rec("query", r.u.menuQuery);
                break;
            case ZQ_CHAR_MENU_FILE:
                v.Rec("file", r.u.menuFile);
                break;
            case ZQ_CHAR_MENU_SQL:
                v.Rec("sql", r.u.menuSQL);
                break;
            case ZQ_CHAR_MENU_SS:
                v.Rec("search", r.u.menuSS);
                break;
            case ZQ_CHAR_MENU_DATA_DICTIONARY:
                v.Rec("dataDictionary", r.u.menuDD);
                break;
            default:
                break;
        }
    });
}

// ---- containers ----

template <typename V>
void Walk(V &v, ZQContainerOwnerObj &r) {
    v.Num("type", r.type);
    v.Text("ownerName", r.ownerName, sizeof r.ownerName);
}
template <typename V>
void Walk(V &v, ZQContainerOwnerObjList &r) {
    v.Items("owner", r.numItems, r.ownerObjList);
}
template <typename V>
void Walk(V &v, ZQExtReferenceStruct &r) {
    v.Rec("permittedGroups", r.permittedGroups);
    v.Rec("value", r.value);
}
template <typename V>
void Walk(V &v, ZQReferenceUnion &r) {
    v.Switch("dataType", r.dataType, [&](unsigned int t) {
        // Any dataType but the external one means a name, so 0 and unknown numbers also carry
        // name. A further arm has to be tested before the else, because the else treats the shared
        // storage as a text buffer.
        if (t == ZQ_REF_DATA_EXTREF)
            v.Rec("external", r.u.extRef);
        else
            v.Text("name", r.u.name, sizeof r.u.name);
    });
}
template <typename V>
void Walk(V &v, ZQReferenceStruct &r) {
    v.Str("label", r.label);
    v.Str("description", r.description);
    v.Num("type", r.type);
    // Within a reference list an element called reference holds another one called reference: the
    // outer is the list item, the inner this target record. The reader searches the direct
    // children of the current element, so the two are not confused.
    v.Rec("reference", r.reference);
}
template <typename V>
void Walk(V &v, ZQReferenceList &r) {
    v.Items("reference", r.numItems, r.referenceList);
}

// ---- assignments and workflow actions ----

template <typename V>
void Walk(V &v, ZQAssignStruct &r) {
    v.Switch("assignType", r.assignType, [&](unsigned int t) {
        switch (t) {
            case ZQ_ASSIGN_TYPE_VALUE:
                v.Rec("value", r.u.value);
                break;
            case ZQ_ASSIGN_TYPE_FIELD:
                v.Ptr("field", r.u.field);
                break;
            case ZQ_ASSIGN_TYPE_PROCESS:
                v.Str("process", r.u.process);
                break;
            case ZQ_ASSIGN_TYPE_ARITH:
                v.Ptr("arithmetic", r.u.arithOp);
                break;
            case ZQ_ASSIGN_TYPE_FUNCTION:
                v.Ptr("function", r.u.function);
                break;
            case ZQ_ASSIGN_TYPE_DDE:
                v.Ptr("dde", r.u.dde);
                break;
            case ZQ_ASSIGN_TYPE_SQL:
                v.Ptr("sql", r.u.sql);
                break;
            case ZQ_ASSIGN_TYPE_FILTER_API:
                v.Ptr("filterApi", r.u.filterApi);
                break;
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQAssignFieldStruct &r) {
    v.Text("server", r.server, sizeof r.server);
    v.Text("form", r.schema, sizeof r.schema);
    v.Rec("qualifier", r.qualifier);
    v.Switch("tag", r.tag, [&](unsigned int t) {
        // The last branch takes whatever tag is left, so a record with tag 0 still carries its
        // fieldId. The operands of qualifiers work differently: there fieldId is tied to listed
        // tags, and an unlisted tag carries nothing.
        if (t == ZQ_STAT_HISTORY)
            v.Rec("statusHistory", r.u.statHistory);
        else if (t == ZQ_CURRENCY_FLD)
            v.Ptr("currencyField", r.u.currencyField);
        else
            v.Num("fieldId", r.u.fieldId);
    });
    v.Num("noMatchOption", r.noMatchOption);
    v.Num("multiMatchOption", r.multiMatchOption);
}
template <typename V>
void Walk(V &v, ZQArithOpAssignStruct &r) {
    v.Num("operation", r.operation);
    v.Rec("left", r.operandLeft);
    v.Rec("right", r.operandRight);
}
template <typename V>
void Walk(V &v, ZQFunctionAssignStruct &r) {
    v.Num("functionCode", r.functionCode);
    // numItems is not written; the reader counts the parameter elements, allocates a zeroed array
    // and stores the count before filling it. If the third of five parameters fails, the record
    // can still be released: the last two items are all 0, and freeing their NULL pointers does
    // nothing.
    v.List("parameters", "parameter", r.numItems, r.parameterList);
}
template <typename V>
void Walk(V &v, ZQAssignSQLStruct &r) {
    v.Text("server", r.server, sizeof r.server);
    v.Str("sqlCommand", r.sqlCommand);
    v.Num("valueIndex", r.valueIndex);
    v.Num("noMatchOption", r.noMatchOption);
    v.Num("multiMatchOption", r.multiMatchOption);
}
template <typename V>
void Walk(V &v, ZQAssignFilterApiStruct &r) {
    v.Text("serviceName", r.serviceName, sizeof r.serviceName);
    v.List("inputValues", "input", r.numItems, r.inputValues);
    v.Num("valueIndex", r.valueIndex);
}
template <typename V>
void Walk(V &v, ZQDDEStruct &r) {
    // Assignments reach this record through a pointer and active link actions hold it in place.
    // One walk serves both, since Ptr and Rec differ in how the record is reached and not in what
    // stands inside it.
    v.Str("serviceName", r.serviceName);
    v.Str("topic", r.topic);
    v.Str("item", r.item);
    v.Num("action", r.action);
    v.Str("pathToProgram", r.pathToProgram);
    v.Str("command", r.command);
}
template <typename V>
void Walk(V &v, ZQFieldAssignStruct &r) {
    v.Num("fieldId", r.fieldId);
    v.Rec("assignment", r.assignment);
}
template <typename V>
void Walk(V &v, ZQFieldAssignList &r) {
    v.Items("assignment", r.numItems, r.fieldAssignList);
}
template <typename V>
void Walk(V &v, ZQPushFieldsStruct &r) {
    v.Rec("field", r.field);
    v.Rec("assignment", r.assign);
}
template <typename V>
void Walk(V &v, ZQPushFieldsList &r) {
    v.Items("push", r.numItems, r.pushFieldsList);
}
template <typename V>
void Walk(V &v, ZQSQLStruct &r) {
    v.Text("server", r.server, sizeof r.server);
    v.Str("command", r.command);
}
template <typename V>
void Walk(V &v, ZQFilterActionNotifyAdvanced &r) {
    v.Str("from", r.from);
    v.Str("replyTo", r.replyTo);
    v.Str("cc", r.cc);
    v.Str("bcc", r.bcc);
    v.Str("organization", r.organization);
    v.Str("mailboxName", r.mailboxName);
    v.Str("headerTemplate", r.headerTemplate);
    v.Str("footerTemplate", r.footerTemplate);
    v.Str("contentTemplate", r.contentTemplate);
    v.Num("reserved1", r.reserved1);
    v.Num("reserved2", r.reserved2);
    v.Num("reserved3", r.reserved3);
}
template <typename V>
void Walk(V &v, ZQFilterActionNotify &r) {
    v.Str("user", r.user);
    v.Str("notifyText", r.notifyText);
    v.Num("notifyPriority", r.notifyPriority);
    v.Num("notifyMechanism", r.notifyMechanism);
    v.Num("notifyMechanismXRef", r.notifyMechanismXRef);
    v.Str("subjectText", r.subjectText);
    v.Num("fieldIdListType", r.fieldIdListType);
    v.Rec("fieldIdList", r.fieldIdList);
    v.Num("notifyBehavior", r.notifyBehavior);
    v.Num("notifyPermission", r.notifyPermission);
    // The advanced part is optional: a NULL pointer gives no element, while a set pointer gives
    // one even when its members are all NULL or 0, and so reads back as an allocated record.
    v.Ptr("advanced", r.notifyAdvanced);
}
template <typename V>
void Walk(V &v, ZQFilterStatusStruct &r) {
    v.Num("messageType", r.messageType);
    v.Num("messageNum", r.messageNum);
    v.Str("messageText", r.messageText);
}
template <typename V>
void Walk(V &v, ZQSetFieldsActionStruct &r) {
    v.Rec("fields", r.fieldList);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
    v.Text("sampleForm", r.sampleSchema, sizeof r.sampleSchema);
}
template <typename V>
void Walk(V &v, ZQPushFieldsActionStruct &r) {
    v.Rec("pushes", r.pushFieldsList);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
    v.Text("sampleForm", r.sampleSchema, sizeof r.sampleSchema);
}
template <typename V>
void Walk(V &v, ZQGotoActionStruct &r) {
    v.Num("tag", r.tag);
    // The same member is used whatever the tag says, so no Switch is needed here: tag is carried
    // as a plain number and selects nothing.
    v.Num("fieldIdOrValue", r.fieldIdOrValue);
}
template <typename V>
void Walk(V &v, ZQExitGuideStruct &r) {
    v.Num("closeAll", r.closeAll);
}
template <typename V>
void Walk(V &v, ZQGotoGuideLabelStruct &r) {
    v.Str("label", r.label);
}
template <typename V>
void Walk(V &v, ZQCallGuideStruct &r) {
    v.Text("serverName", r.serverName, sizeof r.serverName);
    v.Text("guideName", r.guideName, sizeof r.guideName);
    v.Num("guideMode", r.guideMode);
    v.Num("guideTableId", r.guideTableId);
    v.Rec("inputs", r.inputValueFieldPairs);
    v.Rec("outputs", r.outputValueFieldPairs);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
    v.Text("sampleGuide", r.sampleGuide, sizeof r.sampleGuide);
}
template <typename V>
void Walk(V &v, ZQSvcActionStruct &r) {
    v.Text("serverName", r.serverName, sizeof r.serverName);
    v.Text("serviceForm", r.serviceSchema, sizeof r.serviceSchema);
    v.Num("requestIdMap", r.requestIdMap);
    v.Rec("inputs", r.inputFieldMapping);
    v.Rec("outputs", r.outputFieldMapping);
    v.Text("sampleServer", r.sampleServer, sizeof r.sampleServer);
    v.Text("sampleForm", r.sampleSchema, sizeof r.sampleSchema);
}
template <typename V>
void Walk(V &v, ZQFilterActionStruct &r) {
    // An action number without an arm is written without its details and without an error. A new
    // action needs a case here; the writer, reader, releaser and schema then pick it up together,
    // provided its number is below 128.
    v.Switch("action", r.action, [&](unsigned int t) {
        switch (t) {
            case ZQ_FILTER_ACTION_NOTIFY:
                v.Rec("notify", r.u.notify);
                break;
            case ZQ_FILTER_ACTION_MESSAGE:
                v.Rec("message", r.u.message);
                break;
            case ZQ_FILTER_ACTION_LOG:
                v.Str("logFile", r.u.logFile);
                break;
            case ZQ_FILTER_ACTION_FIELDS:
                v.Rec("setFields", r.u.setFields);
                break;
            case ZQ_FILTER_ACTION_PROCESS:
                v.Str("process", r.u.process);
                break;
            case ZQ_FILTER_ACTION_FIELDP:
                v.Rec("pushFields", r.u.pushFields);
                break;
            case ZQ_FILTER_ACTION_SQL:
                v.Rec("sql", r.u.sqlCommand);
                break;
            case ZQ_FILTER_ACTION_GOTOACTION:
                v.Rec("gotoAction", r.u.gotoAction);
                break;
            case ZQ_FILTER_ACTION_CALLGUIDE:
                v.Rec("callGuide", r.u.callGuide);
                break;
            case ZQ_FILTER_ACTION_EXITGUIDE:
                v.Rec("exitGuide", r.u.exitGuide);
                break;
            case ZQ_FILTER_ACTION_GOTOGUIDELABEL:
                v.Rec("gotoGuideLabel", r.u.gotoGuide);
                break;
            case ZQ_FILTER_ACTION_SERVICE:
                v.Rec("service", r.u.serviceAction);
                break;
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQFilterActionList &r) {
    v.Items("action", r.numItems, r.actionList);
}
template <typename V>
void Walk(V &v, ZQMacroParmStruct &r) {
    v.Text("name", r.name, sizeof r.name);
    v.Str("value", r.value);
}
template <typename V>
void Walk(V &v, ZQMacroParmList &r) {
    v.Items("parameter", r.numItems, r.parms);
}
template <typename V>
void Walk(V &v, ZQActiveLinkMacroStruct &r) {
    v.Text("macroName", r.macroName, sizeof r.macroName);
    v.Str("macroText", r.macroText);
    v.Rec("parameters", r.macroParms);
}
template <typename V>
void Walk(V &v, ZQMessageStruct &r) {
    v.Num("messageType", r.messageType);
    v.Num("messageNum", r.messageNum);
    v.Str("messageText", r.messageText);
    v.Num("usePromptingPane", r.usePromptingPane);
}
template <typename V>
void Walk(V &v, ZQFieldCharacteristics &r) {
    v.Num("option", r.option);
    v.Num("fieldId", r.fieldId);
    // charMenu is a text pointer here, in contrast to the buffer of the same name in the character
    // limits, so the record can tell an empty menu name from one that is not given.
    v.Str("charMenu", r.charMenu);
    v.Rec("properties", r.props);
    v.Num("focus", r.focus);
    v.Num("accessOption", r.accessOption);
}
template <typename V>
void Walk(V &v, ZQCOMValueStruct &r) {
    v.Str("valueIId", r.valueIId);
    v.Num("transId", r.transId);
    v.Switch("valueType", r.valueType, [&](unsigned int t) {
        if (t == ZQ_COM_VALUE_TYPE_FIELDID) v.Num("fieldId", r.u.fieldId);
        if (t == ZQ_COM_VALUE_TYPE_VALUE) v.Rec("value", r.u.value);
    });
}
template <typename V>
void Walk(V &v, ZQCOMMethodParmStruct &r) {
    v.Str("parmName", r.parmName);
    v.Num("parmType", r.parmType);
    // parmType is carried beside the value and does not select its arm; parmValue has its own
    // valueType for that. The same holds for methodType and methodValue in the method record.
    v.Rec("parmValue", r.parmValue);
}
template <typename V>
void Walk(V &v, ZQCOMMethodParmList &r) {
    v.Items("parameter", r.numItems, r.parameterList);
}
template <typename V>
void Walk(V &v, ZQCOMMethodStruct &r) {
    v.Str("methodName", r.methodName);
    v.Str("methodIId", r.methodIId);
    v.Num("methodType", r.methodType);
    v.Rec("methodValue", r.methodValue);
    v.Rec("parameters", r.parameterList);
}
template <typename V>
void Walk(V &v, ZQCOMMethodList &r) {
    v.Items("method", r.numItems, r.methodList);
}
template <typename V>
void Walk(V &v, ZQAutomationStruct &r) {
    v.Str("autoServerName", r.autoServerName);
    v.Str("clsId", r.clsId);
    v.Str("action", r.action);
    v.Num("isVisible", r.isVisible);
    // From here the records nest: the method list, a method, its parameter list, and a parameter
    // with its value. The releaser works from the inside out, so a parameter's texts are freed
    // before the array that holds the parameters.
    v.Rec("methods", r.methodList);
}
template <typename V>
void Walk(V &v, ZQOpenDlgStruct &r) {
    v.Text("serverName", r.serverName, sizeof r.serverName);
    v.Text("formName", r.schemaName, sizeof r.schemaName);
    v.Text("vuiLabel", r.vuiLabel, sizeof r.vuiLabel);
    v.Num("closeBox", r.closeBox);
    v.Rec("inputs", r.inputValueFieldPairs);
    v.Rec("outputs", r.outputValueFieldPairs);
    v.Num("windowMode", r.windowMode);
    v.Str("targetLocation", r.targetLocation);
    v.Rec("query", r.query);
    v.Num("noMatchContinue", r.noMatchContinue);
    v.Num("suppressEmptyList", r.suppressEmptyLst);
    v.Rec("message", r.msg);
    v.Num("pollingInterval", r.pollinginterval);
    v.Str("reportString", r.reportString);
    v.Rec("sortOrder", r.sortOrderList);
}
template <typename V>
void Walk(V &v, ZQCommitChangesStruct &r) {
    v.Text("formName", r.schemaName, sizeof r.schemaName);
}
template <typename V>
void Walk(V &v, ZQCloseWndStruct &r) {
    v.Num("closeAll", r.closeAll);
}
template <typename V>
void Walk(V &v, ZQWaitStruct &r) {
    v.Str("continueButtonTitle", r.continueButtonTitle);
}
template <typename V>
void Walk(V &v, ZQActiveLinkActionStruct &r) {
    // The order of the cases does not set the order in the schema; the tag numbers do. The
    // generator tries the tags upwards and inserts an arm's new first element at the front: after
    // one arm has given A, the arm of a higher tag with a new element B makes the sequence B, A.
    // Renumbering the constants would therefore reorder the schema.
    v.Switch("action", r.action, [&](unsigned int t) {
        switch (t) {
            case ZQ_ACTIVE_LINK_ACTION_MACRO:
                v.Rec("macro", r.u.macro);
                break;
            case ZQ_ACTIVE_LINK_ACTION_FIELDS:
                v.Rec("setFields", r.u.setFields);
                break;
            case ZQ_ACTIVE_LINK_ACTION_PROCESS:
                v.Str("process", r.u.process);
                break;
            case ZQ_ACTIVE_LINK_ACTION_MESSAGE:
                v.Rec("message", r.u.message);
                break;
            case ZQ_ACTIVE_LINK_ACTION_SET_CHAR:
                v.Rec("characteristics", r.u.characteristics);
                break;
            case ZQ_ACTIVE_LINK_ACTION_DDE:
                v.Rec("dde", r.u.dde);
                break;
            case ZQ_ACTIVE_LINK_ACTION_FIELDP:
                v.Rec("pushFields", r.u.pushFields);
                break;
            case ZQ_ACTIVE_LINK_ACTION_SQL:
                v.Rec("sql", r.u.sqlCommand);
                break;
            case ZQ_ACTIVE_LINK_ACTION_AUTO:
                v.Rec("automation", r.u.automation);
                break;
            case ZQ_ACTIVE_LINK_ACTION_OPENDLG:
                v.Rec("openWindow", r.u.openDlg);
                break;
            case ZQ_ACTIVE_LINK_ACTION_COMMITCHANGES:
                v.Rec("commitChanges", r.u.commitChanges);
                break;
            case ZQ_ACTIVE_LINK_ACTION_CLOSEWND:
                v.Rec("closeWindow", r.u.closeWnd);
                break;
            case ZQ_ACTIVE_LINK_ACTION_CALLGUIDE:
                v.Rec("callGuide", r.u.callGuide);
                break;
            case ZQ_ACTIVE_LINK_ACTION_EXITGUIDE:
                v.Rec("exitGuide", r.u.exitGuide);
                break;
            case ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL:
                v.Rec("gotoGuideLabel", r.u.gotoGuide);
                break;
            case ZQ_ACTIVE_LINK_ACTION_WAIT:
                v.Rec("wait", r.u.waitAction);
                break;
            case ZQ_ACTIVE_LINK_ACTION_GOTOACTION:
                v.Rec("gotoAction", r.u.gotoAction);
                break;
            case ZQ_ACTIVE_LINK_ACTION_SERVICE:
                v.Rec("service", r.u.service);
                break;
            default:
                break;
        }
    });
}
template <typename V>
void Walk(V &v, ZQActiveLinkActionList &r) {
    v.Items("action", r.numItems, r.actionList);
}

// ---- the objects ----

template <typename V>
void Walk(V &v, ImageDef &r) {
    v.Rec("content", r.content);
    v.Str("imageType", r.imageType);
    v.Str("description", r.description);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, SchemaDef &r) {
    v.Rec("compoundForm", r.compoundSchema);
    v.Rec("permissions", r.permissionList);
    v.Rec("addedPermissions", r.addedPermissionList);
    v.Rec("subAdminGroups", r.subAdminGrpList);
    v.Rec("addedSubAdminGroups", r.addedSubAdminGrpList);
    v.Rec("listFields", r.getListFields);
    v.Rec("sortOrder", r.sortList);
    v.Rec("indexes", r.indexList);
    v.Rec("addedIndexes", r.addedIndexList);
    v.Rec("archive", r.archiveInfo);
    v.Rec("audit", r.auditInfo);
    v.Text("defaultView", r.defaultVui, sizeof r.defaultVui);
    // These fields and views come with their own owner, help text and properties, apart from those
    // of the form itself, which WalkCommon adds below.
    v.Rec("fields", r.fieldInfoList);
    v.Rec("views", r.vuiInfoList);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, FilterDef &r) {
    v.Num("order", r.order);
    v.Rec("workflowConnect", r.workflowConnect);
    v.Rec("addedWorkflowConnect", r.addedWorkflowConnect);
    v.Num("opSet", r.opSet);
    v.Num("enable", r.enable);
    v.Rec("query", r.query);
    v.Rec("actions", r.actionList);
    v.Rec("elseActions", r.elseList);
    // The two error members are written before the shared ones although FilterDef declares them
    // after. Moving them behind WalkCommon would change the sequence in the schema, and documents
    // in the present order would no longer validate, even though the reader, which goes by name,
    // would still take them.
    v.Num("errorFilterOptions", r.errorFilterOptions);
    v.Text("errorFilterName", r.errorFilterName, sizeof r.errorFilterName);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, ActiveLinkDef &r) {
    v.Num("order", r.order);
    v.Rec("workflowConnect", r.workflowConnect);
    v.Rec("addedWorkflowConnect", r.addedWorkflowConnect);
    v.Rec("accessList", r.accessList);
    v.Rec("addedAccessList", r.addedAccessList);
    v.Num("executeMask", r.executeMask);
    v.Num("controlField", r.controlField);
    v.Num("focusField", r.focusField);
    v.Num("enable", r.enable);
    v.Rec("query", r.query);
    v.Rec("actions", r.actionList);
    v.Rec("elseActions", r.elseList);
    v.Num("errorActlinkOptions", r.errorActlinkOptions);
    v.Text("errorActlinkName", r.errorActlinkName, sizeof r.errorActlinkName);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, EscalationDef &r) {
    v.Rec("escalationTime", r.escalationTm);
    v.Rec("workflowConnect", r.workflowConnect);
    v.Rec("addedWorkflowConnect", r.addedWorkflowConnect);
    v.Num("enable", r.enable);
    v.Rec("query", r.query);
    v.Rec("actions", r.actionList);
    v.Rec("elseActions", r.elseList);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, ContainerDef &r) {
    v.Rec("permissions", r.permissionList);
    v.Rec("addedPermissions", r.addedPermissionList);
    v.Rec("subAdminGroups", r.subAdminGrpList);
    v.Rec("addedSubAdminGroups", r.addedSubAdminGrpList);
    v.Rec("owners", r.ownerObjectList);
    v.Rec("addedOwners", r.addedOwnerObjectList);
    v.Str("label", r.label);
    v.Str("description", r.description);
    v.Num("type", r.type);
    v.Rec("references", r.referenceList);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, MenuDef &r) {
    v.Num("refreshCode", r.refreshCode);
    v.Rec("menu", r.menuDefn);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, VuiDef &r) {
    v.Num("vuiId", r.vuiId);
    v.Text("locale", r.locale, sizeof r.locale);
    v.Num("vuiType", r.vuiType);
    v.Rec("displayProperties", r.dPropList);
    v.Rec("fields", r.fieldInfoList);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, DsoDef &r) {
    v.Num("enable", r.enable);
    v.Rec("properties", r.props);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, FieldDef &r) {
    v.Num("fieldId", r.fieldId);
    v.Rec("fieldMap", r.fieldMap);
    v.Num("dataType", r.dataType);
    v.Num("option", r.option);
    v.Num("createMode", r.createMode);
    v.Num("fieldOption", r.fieldOption);
    v.Rec("defaultValue", r.defaultVal);
    v.Rec("permissions", r.permissionList);
    v.Rec("addedPermissions", r.addedPermissionList);
    v.Rec("limit", r.limit);
    v.Rec("display", r.dInstanceList);
    WalkCommon(v, r);
}
template <typename V>
void Walk(V &v, EntryCallDef &r) {
    v.Text("form", r.schema, sizeof r.schema);
    // Two similar members are easy to confuse: entryId holds id elements directly, while entryIds
    // on the next line holds entry elements. In the C types the difference is one more List in the
    // name.
    v.Rec("entryId", r.entryId);
    v.Rec("entryIds", r.entryIdList);
    v.Rec("fieldValues", r.fieldList);
    v.Rec("fieldIds", r.idList);
    v.Rec("qualifier", r.qualifier);
    v.Rec("listFields", r.getListFields);
    v.Rec("sortOrder", r.sortList);
    v.Num("firstRetrieve", r.firstRetrieve);
    v.Num("maxRetrieve", r.maxRetrieve);
    v.Num("option", r.option);
    v.Num("getTime", r.getTime);
    v.Num("fieldId", r.fieldId);
    v.Rec("location", r.loc);
}

// The parent pointers of a read tree are set by its reader (they are not part of the document).
template <typename V>
void Walk(V &v, ZQComplexEntryCreate &r) {
    v.Text("formName", r.formName, sizeof r.formName);
    v.Text("serverName", r.serverName, sizeof r.serverName);
    v.Num("foreignKeyFieldId", r.foreignKeyFieldId);
    // The reader counts the entry elements first, allocates the array once and then fills it. The
    // items do not move afterwards, so pointers to them, such as the parent pointers, can be set
    // once the read is done.
    v.List("children", "entry", r.children.numItems, r.children.list);
    v.Rec("fieldValues", r.fieldValueList);
    v.Rec("primaryKey", r.primaryKey);
    v.Rec("distinguishingKey", r.distinguishingKey);
    // Here the entry id is one text in a buffer, whereas entryId in an entry call or a stored
    // entry is a record of id elements.
    v.Text("entryId", r.entryId, sizeof r.entryId);
}
template <typename V>
void Walk(V &v, ZQEntryListFieldValueStruct &r) {
    v.Rec("entryId", r.entryId);
    // The values are behind a pointer, so an entry without values (NULL) stays distinct from one
    // with an empty list, which keeps an empty values element.
    v.Ptr("values", r.entryValues);
}
template <typename V>
void Walk(V &v, LockBlockDef &r) {
    v.Num("lockType", r.lockType);
    v.Str("lockKey", r.lockKey);
}
template <typename V>
void Walk(V &v, FormDataDef &r) {
    // The schema sets no upper limit on the entries; when reading, the limit is what the type of
    // numItems can count, and a document with more is refused before the array is allocated.
    v.Items("entry", r.entries.numItems, r.entries.entryList);
}

}  // namespace zqxml

#endif
