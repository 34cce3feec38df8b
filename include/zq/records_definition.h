/* zqapi public types: the server's definitions and administration data: permissions, groups,
 * users, roles, field limits, character menus, field mappings, compound forms, containers,
 * references, field and view information, support files, object trees, inheritance, tasks and
 * association mappings. Builds on <zq/records_query.h>. */
#ifndef ZQ_RECORDS_DEFINITION_H
#define ZQ_RECORDS_DEFINITION_H

#include <zq/records_query.h>

/* Lays out administration data as plain C structs, with no functions. A list is a count with a
   pointer to a contiguous array of whole records, so element i is read as array[i] for i below
   numItems. Data that varies by kind sits in a tag followed by a union, and the tag has to be read
   before an arm is touched. Recursive data, such as menus and object trees, closes its cycle
   through a list pointer, since a struct can't contain itself. Assigning one record to another
   copies just its own bytes, so both then share the same arrays and strings. */
ZQ_EXTERN_C_BEGIN

typedef struct ZQPermissionStruct {
    ZQInternalId groupId;
    unsigned int permissions;
} ZQPermissionStruct;

typedef struct ZQPermissionList {
    unsigned int numItems;
    ZQPermissionStruct *permissionList;
} ZQPermissionList;

/* Two-level list: permissionList here points to whole ZQPermissionList records, not to
   ZQPermissionStruct as in the list above. Entry j of list i is
   permissionList[i].permissionList[j], with i checked against the outer numItems and j against the
   inner one. */
typedef struct ZQPermissionListList {
    unsigned int numItems;
    ZQPermissionList *permissionList;
} ZQPermissionListList;

typedef struct ZQGroupInfoStruct {
    ZQInternalId groupId;
    unsigned int groupType;
    /* A list, so one group can carry several names and a search by name has to look through them
       all. */
    ZQAccessNameList groupName;
    unsigned int groupCategory;
    ZQInternalId groupParent;
    unsigned int groupOverlay;
} ZQGroupInfoStruct;

typedef struct ZQGroupInfoList {
    unsigned int numItems;
    ZQGroupInfoStruct *groupList;
} ZQGroupInfoList;

typedef struct ZQUserInfoStruct {
    ZQAccessNameType userName;
    ZQTimestamp connectTime;
    ZQTimestamp lastAccess;
    unsigned int defaultNotifyMech;
    /* A pointer to text outside the record, so a plain struct copy leaves two records sharing the
       same address text. */
    char *emailAddr;
} ZQUserInfoStruct;

typedef struct ZQUserInfoList {
    unsigned int numItems;
    ZQUserInfoStruct *userList;
} ZQUserInfoList;

typedef struct ZQRoleInfoStruct {
    int32_t roleId;
    ZQNameType roleName;
    int32_t roleType;
} ZQRoleInfoStruct;

typedef struct ZQRoleInfoList {
    unsigned int numItems;
    ZQRoleInfoStruct *roleList;
} ZQRoleInfoList;

/* Field limits, one arm per data type. */

/* Enumeration list styles. */
#define ZQ_ENUM_STYLE_REGULAR 1
/* These values tell which arm of ZQEnumLimitsStruct is in use: 1 goes with regularList, 2 with
   customList and 3 with queryList. */
#define ZQ_ENUM_STYLE_CUSTOM 2
#define ZQ_ENUM_STYLE_QUERY 3

typedef struct ZQIntegerLimitsStruct {
    ZQLong32 rangeLow;
    ZQLong32 rangeHigh;
} ZQIntegerLimitsStruct;

typedef struct ZQRealLimitsStruct {
    double rangeLow;
    double rangeHigh;
    int32_t precision;
} ZQRealLimitsStruct;

/* Mixes inline data with one outside block: charMenu lies in the record, while pattern is a
   pointer that needs its own copy when the record is duplicated. maxLength has to be read together
   with lengthUnits, as the number alone doesn't say what it counts. */
typedef struct ZQCharLimitsStruct {
    unsigned int maxLength;
    unsigned int menuStyle;
    unsigned int qbeMatchOperation;
    ZQNameType charMenu;
    char *pattern;
    unsigned int fullTextOptions;
    unsigned int lengthUnits;
    unsigned int storageOptionForCLOB;
} ZQCharLimitsStruct;

typedef struct ZQDiaryLimitsStruct {
    unsigned int fullTextOptions;
} ZQDiaryLimitsStruct;

/* Describes a list that is looked up instead of stored: entries of schema on server that match
   qualifier supply the items, one field giving the name and another the number. The root of the
   condition is embedded, but its subtrees hang off pointers. */
typedef struct ZQEnumQueryStruct {
    ZQNameType schema;
    char server[ZQ_MAX_SERVER_SIZE + 1];
    ZQQualifierStruct qualifier;
    ZQInternalId nameField;
    ZQInternalId numberField;
} ZQEnumQueryStruct;

typedef struct ZQEnumLimitsStruct {
    unsigned int listStyle; /* ZQ_ENUM_STYLE_... */
    /* The three arms overlap in memory, so changing listStyle without refilling u makes the old
       bytes be read as another type. For example, going from 1 to 3 would take the count and
       pointer of a name list for the start of a schema name. */
    union {
        ZQNameList regularList;
        ZQEnumItemList customList;
        ZQEnumQueryStruct queryList;
    } u;
} ZQEnumLimitsStruct;

typedef struct ZQAttachLimitsStruct {
    ZQULong32 maxSize;
    unsigned int attachType;
    unsigned int fullTextOptions;
} ZQAttachLimitsStruct;

/* Carries two form and server pairs, schema with server and sampleSchema with sampleServer. Code
   that copies or compares these limits has to handle both pairs, as well as the embedded qualifier
   with its pointers. */
typedef struct ZQTableLimitsStruct {
    unsigned int numColumns;
    ZQQualifierStruct qualifier;
    unsigned int maxRetrieve;
    ZQNameType schema;
    ZQServerNameType server;
    ZQNameType sampleSchema;
    ZQServerNameType sampleServer;
} ZQTableLimitsStruct;

typedef struct ZQColumnLimitsStruct {
    ZQInternalId parent;
    ZQInternalId dataField;
    unsigned int dataSource;
    unsigned int colLength;
} ZQColumnLimitsStruct;

/* The bounds are text, unlike the double bounds of ZQRealLimitsStruct, so they need a decimal
   comparison. Compared as strings, "10" would come before "9". Each bound is a separate pointer
   and has to be copied on its own. */
typedef struct ZQDecimalLimitsStruct {
    char *rangeLow;
    char *rangeHigh;
    int32_t precision;
} ZQDecimalLimitsStruct;

typedef struct ZQViewLimitsStruct {
    unsigned int maxLength;
} ZQViewLimitsStruct;

typedef struct ZQDisplayLimitsStruct {
    unsigned int maxLength;
    unsigned int lengthUnits;
} ZQDisplayLimitsStruct;

typedef struct ZQDateLimitsStruct {
    int32_t minDate;
    int32_t maxDate;
} ZQDateLimitsStruct;

typedef struct ZQCurrencyDetailStruct {
    ZQCurrencyCodeType currencyCode;
    int32_t precision;
} ZQCurrencyDetailStruct;

typedef struct ZQCurrencyDetailList {
    unsigned int numItems;
    ZQCurrencyDetailStruct *currencyDetailList;
} ZQCurrencyDetailList;

/* Has the same first three members as ZQDecimalLimitsStruct, then two independent currency lists.
   Each entry of those lists has its own precision beside the one held here, so changing one
   doesn't change the other. */
typedef struct ZQCurrencyLimitsStruct {
    char *rangeLow;
    char *rangeHigh;
    int32_t precision;
    ZQCurrencyDetailList functionalCurrencies;
    ZQCurrencyDetailList allowableCurrencies;
} ZQCurrencyLimitsStruct;

typedef struct ZQFieldLimitStruct {
    unsigned int dataType; /* ZQ_DATA_TYPE_... */
    /* dataType decides which arm is valid, and copying or releasing code has to switch on it
       first. intLimits holds two numbers where decimalLimits holds two pointers, so a wrong choice
       would treat range values as addresses. Some arms nest a second choice: enumLimits has to be
       resolved again through its own listStyle. */
    union {
        ZQIntegerLimitsStruct intLimits;
        ZQRealLimitsStruct realLimits;
        ZQCharLimitsStruct charLimits;
        ZQDiaryLimitsStruct diaryLimits;
        ZQEnumLimitsStruct enumLimits;
        /* Shares the type of enumLimits, so a mask field can go through the same code as an
           enumeration once dataType has picked the arm. */
        ZQEnumLimitsStruct maskLimits;
        ZQAttachLimitsStruct attachLimits;
        ZQTableLimitsStruct tableLimits;
        ZQColumnLimitsStruct columnLimits;
        ZQDecimalLimitsStruct decimalLimits;
        ZQViewLimitsStruct viewLimits;
        ZQDisplayLimitsStruct displayLimits;
        ZQDateLimitsStruct dateLimits;
        ZQCurrencyLimitsStruct currencyLimits;
    } u;
} ZQFieldLimitStruct;

typedef struct ZQFieldLimitList {
    unsigned int numItems;
    ZQFieldLimitStruct *fieldLimitList;
} ZQFieldLimitList;

/* Character menus. */
#define ZQ_CHAR_MENU_NONE 0
/* The values 1 to 6 match the six arms of ZQCharMenuStruct in order, from menuList to menuDD.
   ZQ_CHAR_MENU_NONE has no arm, so u means nothing with it. */
#define ZQ_CHAR_MENU_LIST 1
#define ZQ_CHAR_MENU_QUERY 2
#define ZQ_CHAR_MENU_FILE 3
#define ZQ_CHAR_MENU_SQL 4
#define ZQ_CHAR_MENU_SS 5
#define ZQ_CHAR_MENU_DATA_DICTIONARY 6
/* Kinds of menu item. */
#define ZQ_MENU_TYPE_NONE 0
/* These tag single items and are separate from the ZQ_CHAR_MENU_ values, though both are stored in
   a member called menuType. The number 2 means a query menu in ZQCharMenuStruct but a submenu in
   ZQCharMenuItemStruct. */
#define ZQ_MENU_TYPE_VALUE 1
#define ZQ_MENU_TYPE_MENU 2

/* Fixes the size of labelField and labelIndex below. Both arrays are inline, so changing this
   number changes the layout of their structs, and code built with the old value would read the
   later members at wrong offsets. */
#define ZQ_MAX_MENU_LEVELS 5

struct ZQCharMenuStruct;
/* The item type has to be known by its tag here, because ZQCharMenuList points to items before
   they are defined. Items in turn point to menus, and a menu embeds a ZQCharMenuList. */
struct ZQCharMenuItemStruct;

typedef struct ZQCharMenuList {
    unsigned int numItems;
    struct ZQCharMenuItemStruct *charMenuList;
} ZQCharMenuList;

typedef struct ZQCharMenuQueryStruct {
    ZQNameType schema;
    char server[ZQ_MAX_SERVER_SIZE + 1];
    ZQQualifierStruct qualifier;
    /* One field id per label level, with no count of the levels in use. All five slots are part of
       the record, so each one should be set before the record is passed on. */
    ZQInternalId labelField[ZQ_MAX_MENU_LEVELS];
    ZQInternalId valueField;
    ZQBoolean sortOnLabel;
    ZQNameType sampleSchema;
    ZQServerNameType sampleServer;
} ZQCharMenuQueryStruct;

typedef struct ZQCharMenuFileStruct {
    unsigned int fileLocation;
    char *filename;
} ZQCharMenuFileStruct;

/* The columns of the command's result are picked by position, through labelIndex and valueIndex,
   where the query menu uses field ids. Changing the column order in sqlCommand therefore means
   changing these numbers too. */
typedef struct ZQCharMenuSQLStruct {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    char *sqlCommand;
    int32_t labelIndex[ZQ_MAX_MENU_LEVELS];
    int32_t valueIndex;
} ZQCharMenuSQLStruct;

typedef struct ZQCharMenuSSStruct {
    ZQNameType menuName;
    ZQFieldValueList keywordList;
    ZQFieldValueList parameterList;
    ZQQualifierList externList;
    /* server and schema are pointers in this arm, while the query arm keeps both inline. Copying
       code can't treat the two alike: here the text needs storage of its own. */
    char *server;
    char *schema;
} ZQCharMenuSSStruct;

typedef struct ZQCharMenuDDFormStruct {
    unsigned int schemaType;
    ZQBoolean includeHidden;
} ZQCharMenuDDFormStruct;

typedef struct ZQCharMenuDDFieldStruct {
    unsigned int fieldType;
    ZQNameType schema;
} ZQCharMenuDDFieldStruct;

typedef struct ZQCharMenuDDStruct {
    ZQServerNameType server;
    unsigned int nameType;
    unsigned int valueFormat;
    unsigned int structType;
    /* A second union inside the menuDD arm, so two tags have to be read: menuType of the enclosing
       menu first, then structType. server, nameType and valueFormat lie outside the union and are
       valid for both arms. */
    union {
        ZQCharMenuDDFormStruct formDefn;
        ZQCharMenuDDFieldStruct fieldDefn;
    } u;
} ZQCharMenuDDStruct;

typedef struct ZQCharMenuStruct {
    unsigned int menuType; /* ZQ_CHAR_MENU_... */
    union {
        ZQCharMenuList menuList;
        ZQCharMenuQueryStruct menuQuery;
        ZQCharMenuFileStruct menuFile;
        ZQCharMenuSQLStruct menuSQL;
        ZQCharMenuSSStruct menuSS;
        ZQCharMenuDDStruct menuDD;
    } u;
} ZQCharMenuStruct;

/* Either a leaf with menuValue or a branch with childMenu, told apart by menuType. A list menu of
   two items can hold a value (menuType 1) and a submenu (menuType 2), whose childMenu is a full
   ZQCharMenuStruct with its own tag. Code that walks the tree recurses on childMenu for the second
   kind only; menuValue taken as a menu would read text as a struct. */
typedef struct ZQCharMenuItemStruct {
    ZQNameType menuLabel;
    unsigned int menuType; /* ZQ_MENU_TYPE_... */
    union {
        char *menuValue;
        ZQCharMenuStruct *childMenu;
    } u;
} ZQCharMenuItemStruct;

typedef struct ZQCharMenuStructList {
    unsigned int numItems;
    ZQCharMenuStruct *list;
} ZQCharMenuStructList;

typedef struct ZQStructItemStruct {
    unsigned int type;
    ZQNameType name;
    /* Narrows the item to named parts of the object, which is why it is a list of its own for each
       item and not one for the whole request. */
    ZQNameList selectedElements;
} ZQStructItemStruct;

typedef struct ZQStructItemList {
    unsigned int numItems;
    ZQStructItemStruct *structItemList;
} ZQStructItemList;

typedef struct ZQServerInfoRequestList {
    unsigned int numItems;
    unsigned int *requestList;
} ZQServerInfoRequestList;

/* Has the same layout as ZQServerInfoRequestList, but is a distinct type, so the compiler rejects
   one where a pointer to the other is expected. */
typedef struct ZQFullTextInfoRequestList {
    unsigned int numItems;
    unsigned int *requestList;
} ZQFullTextInfoRequestList;

/* Pairs the number of a setting with its value. The value has a type of its own, so a reader
   checks that type instead of assuming it from operation. */
typedef struct ZQServerInfoStruct {
    unsigned int operation;
    ZQValueStruct value;
} ZQServerInfoStruct;

typedef struct ZQServerInfoList {
    unsigned int numItems;
    ZQServerInfoStruct *serverInfoList;
} ZQServerInfoList;

/* Full-text information type whose item holds a value list; 1 and 3 to 6 hold one value. */
#define ZQ_FULLTEXT_INFO_STOP_WORD 2

typedef struct ZQFullTextInfoStruct {
    unsigned int infoType;
    /* With ZQ_FULLTEXT_INFO_STOP_WORD (2) read valueList, otherwise value. Taking the wrong arm
       would read a list's count and pointer as the parts of a single value, or the reverse. */
    union {
        ZQValueList valueList;
        ZQValueStruct value;
    } u;
} ZQFullTextInfoStruct;

typedef struct ZQFullTextInfoList {
    unsigned int numItems;
    ZQFullTextInfoStruct *fullTextInfoList;
} ZQFullTextInfoList;

typedef struct ZQStatusHistoryStruct {
    ZQAccessNameType user;
    ZQTimestamp timeVal;
} ZQStatusHistoryStruct;

typedef struct ZQStatusHistoryList {
    unsigned int numItems;
    ZQStatusHistoryStruct *statHistList;
} ZQStatusHistoryList;

/* One diary entry: ZQStatusHistoryStruct's user and time with text added. The text is outside the
   record, so releasing a ZQDiaryList means releasing each value before the array. */
typedef struct ZQDiaryStruct {
    ZQAccessNameType user;
    ZQTimestamp timeVal;
    char *value;
} ZQDiaryStruct;

typedef struct ZQDiaryList {
    unsigned int numItems;
    ZQDiaryStruct *diaryList;
} ZQDiaryList;

typedef struct ZQJoinMappingStruct {
    unsigned int schemaIndex;
    ZQInternalId realId;
} ZQJoinMappingStruct;

typedef struct ZQViewMappingStruct {
    ZQNameType fieldName;
} ZQViewMappingStruct;

/* Identical in layout to ZQViewMappingStruct but a separate type, so the arm still has to be
   chosen by fieldType. */
typedef struct ZQVendorMappingStruct {
    ZQNameType fieldName;
} ZQVendorMappingStruct;

typedef struct ZQInheritanceMappingStruct {
    ZQNameType srcSchema;
    unsigned int referenceMask;
    unsigned int dataMappingId;
} ZQInheritanceMappingStruct;

typedef struct ZQFieldMappingStruct {
    unsigned int fieldType;
    /* Just the join arm identifies the source field by id. The view and vendor arms use a name,
       and the inheritance arm uses a source form with a mapping id. None of the four arms holds a
       list, so the mapping is one flat block. */
    union {
        ZQJoinMappingStruct join;
        ZQViewMappingStruct view;
        ZQVendorMappingStruct vendor;
        ZQInheritanceMappingStruct inheritance;
    } u;
} ZQFieldMappingStruct;

typedef struct ZQFieldMappingList {
    unsigned int numItems;
    ZQFieldMappingStruct *mappingList;
} ZQFieldMappingList;

/* Compound form types. */
#define ZQ_SCHEMA_REGULAR 1
/* Not every type has details of its own: 2, 3 and 5 match the join, view and vendor arms of
   ZQCompoundSchema, while 1 and 4 have no arm there. */
#define ZQ_SCHEMA_JOIN 2
#define ZQ_SCHEMA_VIEW 3
#define ZQ_SCHEMA_DIALOG 4
#define ZQ_SCHEMA_VENDOR 5

/* Longest table name without its terminator. The arrays below are declared one larger, 2047 + 1 =
   2048 characters, which leaves room for the closing null. */
#define ZQ_MAX_TABLENAME_SIZE 2047

typedef struct ZQJoinSchema {
    ZQNameType memberA;
    ZQNameType memberB;
    /* Embedded by value, so the root node always exists even when there is no condition. Its
       operation has to be set, with ZQ_COND_OP_NONE for no condition. */
    ZQQualifierStruct joinQual;
    unsigned int option;
} ZQJoinSchema;

typedef struct ZQViewSchema {
    char tableName[ZQ_MAX_TABLENAME_SIZE + 1];
    ZQNameType keyField;
} ZQViewSchema;

typedef struct ZQVendorSchema {
    ZQNameType vendorName;
    char tableName[ZQ_MAX_TABLENAME_SIZE + 1];
} ZQVendorSchema;

typedef struct ZQCompoundSchema {
    unsigned int schemaType; /* ZQ_SCHEMA_... */
    /* For a regular or dialog form nothing in u is meaningful, so code should act on u only for
       the join, view and vendor types. The view and vendor arms each embed a 2048 character table
       name, which makes every ZQCompoundSchema at least that large, even for a regular form. */
    union {
        ZQJoinSchema join;
        ZQViewSchema view;
        ZQVendorSchema vendor;
    } u;
} ZQCompoundSchema;

typedef struct ZQCompoundSchemaList {
    unsigned int numItems;
    ZQCompoundSchema *compoundSchema;
} ZQCompoundSchemaList;

typedef struct ZQContainerOwnerObj {
    unsigned int type;
    ZQNameType ownerName;
} ZQContainerOwnerObj;

typedef struct ZQContainerOwnerObjList {
    unsigned int numItems;
    ZQContainerOwnerObj *ownerObjList;
} ZQContainerOwnerObjList;

/* Holds one owner list per outer element. An inner list with numItems 0 still takes up its place,
   so the positions of the others don't shift. */
typedef struct ZQContainerOwnerObjListList {
    unsigned int numItems;
    ZQContainerOwnerObjList *ownerObjListList;
} ZQContainerOwnerObjListList;

/* An owner of a container named by its object id. */
typedef struct ZQContainerOwnerObjId {
    unsigned int type;
    ZQInternalId ownerObjId;
} ZQContainerOwnerObjId;

typedef struct ZQContainerOwnerObjIdList {
    unsigned int numItems;
    ZQContainerOwnerObjId *ownerObjIdList;
} ZQContainerOwnerObjIdList;

typedef struct ZQContainerInfo {
    ZQNameType name;
    unsigned int type;
    /* A container can have several owners, each with its own type. The names are inline in the
       ZQContainerOwnerObj records, so the array is one flat block. */
    ZQContainerOwnerObjList ownerList;
} ZQContainerInfo;

typedef struct ZQContainerInfoList {
    unsigned int numItems;
    ZQContainerInfo *conInfoList;
} ZQContainerInfoList;

typedef struct ZQContainerTypeList {
    unsigned int numItems;
    /* Points to an array of numItems numbers, in spite of the singular name; *type is just the
       first of them. The same goes for refType in ZQReferenceTypeList. */
    int32_t *type;
} ZQContainerTypeList;

/* reference.dataType of an external reference. */
#define ZQ_REF_DATA_EXTREF 1

typedef struct ZQExtReferenceStruct {
    ZQInternalIdList permittedGroups;
    ZQValueStruct value;
} ZQExtReferenceStruct;

typedef struct ZQReferenceUnion {
    unsigned int dataType;
    /* ZQ_REF_DATA_EXTREF selects extRef, which has a group list and a value of its own to copy or
       release. The name arm is inline and needs neither. */
    union {
        ZQNameType name;
        ZQExtReferenceStruct extRef;
    } u;
} ZQReferenceUnion;

typedef struct ZQReferenceStruct {
    char *label;
    char *description;
    unsigned int type;
    /* Has its own tag, dataType, separate from type just above. The arm of the union follows from
       reference.dataType and not from type. */
    ZQReferenceUnion reference;
} ZQReferenceStruct;

typedef struct ZQReferenceList {
    unsigned int numItems;
    ZQReferenceStruct *referenceList;
} ZQReferenceList;

typedef struct ZQReferenceListList {
    unsigned int numItems;
    ZQReferenceList *referenceListList;
} ZQReferenceListList;

typedef struct ZQReferenceTypeList {
    unsigned int numItems;
    int32_t *refType;
} ZQReferenceTypeList;

/* Gathers what describes one field, and much of it is nested data behind pointers: default value,
   permissions, limits, display properties and texts. Two members are unions with separate tags,
   fieldMap through fieldMap.fieldType and limit through limit.dataType, so neither can be read by
   looking at the outer dataType alone. */
typedef struct ZQFieldInfoStruct {
    ZQInternalId fieldId;
    ZQNameType fieldName;
    ZQTimestamp timestamp;
    ZQFieldMappingStruct fieldMap;
    unsigned int dataType;
    unsigned int option;
    unsigned int createMode;
    unsigned int fieldOption;
    ZQValueStruct defaultVal;
    ZQPermissionList permList;
    ZQFieldLimitStruct limit;
    ZQDisplayInstanceList dInstanceList;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *helpText;
    char *changeDiary;
    ZQPropList objPropList;
} ZQFieldInfoStruct;

typedef struct ZQFieldInfoList {
    unsigned int numItems;
    ZQFieldInfoStruct *fieldList;
} ZQFieldInfoList;

typedef struct ZQExportFieldInfoStruct {
    ZQInternalId fieldId;
    ZQNameType fieldName;
    ZQTimestamp timestamp;
    ZQFieldMappingStruct fieldMap;
    unsigned int dataType;
    unsigned int option;
    unsigned int createMode;
    unsigned int fieldOption;
    ZQValueStruct defaultVal;
    ZQPermissionList permList;
    /* The one member that ZQFieldInfoStruct lacks. It sits in the middle, so limit and everything
       after it lie at other offsets than there; copy between the two types member by member, never
       by cast or memcpy. A member added to one type usually has to be added to the other. */
    ZQPermissionList addPermList;
    ZQFieldLimitStruct limit;
    ZQDisplayInstanceList dInstanceList;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    char *helpText;
    char *changeDiary;
    ZQPropList objPropList;
} ZQExportFieldInfoStruct;

typedef struct ZQExportFieldInfoList {
    unsigned int numItems;
    ZQExportFieldInfoStruct *fieldList;
} ZQExportFieldInfoList;

typedef struct ZQVuiInfoStruct {
    ZQInternalId vuiId;
    ZQNameType vuiName;
    ZQTimestamp timestamp;
    ZQPropList props;
    ZQAccessNameType owner;
    ZQLocaleType locale;
    unsigned int vuiType;
    ZQAccessNameType lastChanged;
    char *helpText;
    char *changeDiary;
    /* A second property list beside props. Copying and releasing code has to visit both. */
    ZQPropList smObjProp;
} ZQVuiInfoStruct;

typedef struct ZQVuiInfoList {
    unsigned int numItems;
    ZQVuiInfoStruct *vuiList;
} ZQVuiInfoList;

typedef struct ZQSupportFileInfoStruct {
    unsigned int fileType;
    ZQInternalId fileId;
    ZQTimestamp timestamp;
    unsigned char *content;
    /* Length of content in bytes. The content is raw data that may hold zero bytes, so its size
       can't be found with strlen. */
    unsigned int contentLen;
} ZQSupportFileInfoStruct;

typedef struct ZQSupportFileInfoList {
    unsigned int numItems;
    ZQSupportFileInfoStruct *sfList;
} ZQSupportFileInfoList;

/* Declared ahead because the list and the object refer to each other: the list needs just a
   pointer to the object, while the object embeds the list and so needs it complete. */
struct ZQObjectInfoStruct;

typedef struct ZQObjectInfoList {
    unsigned int numItems;
    struct ZQObjectInfoStruct *objectInfoList;
} ZQObjectInfoList;

typedef struct ZQObjectInfoStruct {
    unsigned int type;
    unsigned int subType;
    ZQNameType name;
    ZQNameType appBlockName;
    /* Makes the record a tree of any depth. An object with numItems 0 is a leaf, and that is where
       a recursive walk ends. Children have no link back to their parent, so a walk has to remember
       the path itself. */
    ZQObjectInfoList objectInfoList; /* the child objects */
} ZQObjectInfoStruct;

typedef struct ZQDataMappingInfoStruct {
    ZQInternalId id;
    ZQNameType name;
    ZQNameType primaryKeyIndexName;
    ZQInternalIdList foreignKeyFieldIdList;
    unsigned int opMask;
    unsigned int readOrder;
    unsigned int writeOrder;
} ZQDataMappingInfoStruct;

typedef struct ZQDataMappingInfoList {
    unsigned int numItems;
    ZQDataMappingInfoStruct *dataMappingInfoList;
} ZQDataMappingInfoList;

/* Names one source form and the mappings taken from it. dataMappingInfoList nests further, since
   each mapping has its own list of foreign key field ids, so releasing goes from the inside out:
   id lists, mapping array, then the array of these records. */
typedef struct ZQSchemaInheritanceStruct {
    ZQNameType srcSchema;
    ZQBoolean inheritAll;
    ZQInternalId dataMappingId;
    ZQDataMappingInfoList dataMappingInfoList;
} ZQSchemaInheritanceStruct;

typedef struct ZQSchemaInheritanceList {
    unsigned int numItems;
    ZQSchemaInheritanceStruct *schemaInheritanceList;
} ZQSchemaInheritanceList;

typedef struct ZQSchemaInheritanceListList {
    unsigned int numItems;
    ZQSchemaInheritanceList *schemaInheritanceListList;
} ZQSchemaInheritanceListList;

/* Length and text are stored apart, so whoever replaces string has to update length as well. */
typedef struct ZQTextString {
    unsigned int length;
    char *string;
} ZQTextString;

/* Repeats both ids of its checkpoint, so an object taken out of its list still shows where it
   belongs. The copies have to agree with those in the enclosing ZQTaskCheckpoint. */
typedef struct ZQTaskCheckpointObj {
    ZQInternalId taskId;
    ZQInternalId checkpointId;
    ZQNameType objName;
    int32_t objType;
    char *objOmlVersionGUID;
} ZQTaskCheckpointObj;

typedef struct ZQTaskCheckpointObjList {
    unsigned int numItems;
    ZQTaskCheckpointObj *listPtr;
} ZQTaskCheckpointObjList;

typedef struct ZQTaskCheckpoint {
    ZQInternalId taskId;
    ZQInternalId checkpointId;
    ZQNameType checkpointName;
    ZQTimestamp timestamp;
    ZQTextString description;
    ZQPropList objPropList;
    ZQTaskCheckpointObjList cpObjNodeList;
} ZQTaskCheckpoint;

typedef struct ZQTaskCheckpointList {
    unsigned int numItems;
    ZQTaskCheckpoint *listPtr;
} ZQTaskCheckpointList;

typedef struct ZQTask {
    ZQInternalId taskId;
    ZQNameType taskName;
    ZQTextString description;
    ZQAccessNameType owner;
    ZQAccessNameType lastChanged;
    int32_t state;
    ZQTimestamp timestamp;
    ZQPropList objPropList;
    /* Embedded, so a task has exactly one baseline, while checkpointList can be empty. Code that
       visits all checkpoints has to handle this one separately from the list. */
    ZQTaskCheckpoint baseline;
    ZQTaskCheckpointList checkpointList;
} ZQTask;

/* One matching pair of fields. A key made of two fields takes a ZQPKFKMappingInfoList with
   numItems 2, one pair per field, and both pairs must match for two entries to be related. */
typedef struct ZQPKFKMappingInfoStruct {
    ZQInternalId primaryKeyFieldID;
    ZQInternalId foreignKeyFieldId;
} ZQPKFKMappingInfoStruct;

typedef struct ZQPKFKMappingInfoList {
    unsigned int numItems;
    ZQPKFKMappingInfoStruct *zqPKFKMappingInfoList;
} ZQPKFKMappingInfoList;

/* Relates two forms through a third. One list pairs the primary form's key with fields of the
   association form, the other does so for the secondary form, and associationFormQual adds a
   condition on the association form. */
typedef struct ZQAssociationFormMappingInfoStruct {
    ZQNameType associationFormName;
    ZQPKFKMappingInfoList primaryToAssociationFormKeyMapping;
    ZQPKFKMappingInfoList secondaryToAssociationFormKeyMapping;
    ZQQualifierStruct associationFormQual;
} ZQAssociationFormMappingInfoStruct;

/* Association types. */
#define ZQ_ASSOCIATION_PKFK 1
#define ZQ_ASSOCIATION_FORM 2

typedef struct ZQAssociationMappingInfoStruct {
    unsigned int associationType;
    /* ZQ_ASSOCIATION_PKFK goes with pkFkMappingInfoList, one list of pairs, and
       ZQ_ASSOCIATION_FORM with associationFormMapping, which holds two such lists and a qualifier.
       Releasing by the wrong tag would miss the second list or take other bytes for pointers. */
    union {
        ZQPKFKMappingInfoList pkFkMappingInfoList;
        ZQAssociationFormMappingInfoStruct associationFormMapping;
    } u;
} ZQAssociationMappingInfoStruct;

typedef struct ZQAssociationMappingInfoList {
    unsigned int numItems;
    ZQAssociationMappingInfoStruct *associationMappingInfoList;
} ZQAssociationMappingInfoList;

/* The object an overlay is made of: by name, or for objects of a form (types 14 and 15) by the
 * form's name. Holds no pointers. */
typedef struct ZQOverlaidStruct {
    ZQNameType name;
    unsigned int objType;
    ZQNameType schemaName;
    ZQInternalId id;
    unsigned int inheritMask;
    unsigned int extendMask;
} ZQOverlaidStruct;

ZQ_EXTERN_C_END

#endif
