/* zqapi public types: the records of the complex and bulk entry calls, entry blocks, localized
 * value requests, the workflow debugger's current location and the pointer lists.
 * Builds on <zq/records_definition.h>. */
#ifndef ZQ_RECORDS_ENTRY_H
#define ZQ_RECORDS_ENTRY_H

#include <zq/records_definition.h>

/* Describes whole trees of entries, so that parents and children travel in one structure. The
   create, set and service records are trees of field values to send; the get request is a tree of
   forms and field ids, and the two Out records are the trees that come back. Results of bulk calls
   are kept in a tagged union, one record per call. The lists of pointers at the end differ from
   the ordinary lists in who owns the things pointed to. */
ZQ_EXTERN_C_BEGIN

/* An entry with its child entries. parent points back up the tree and is never owned. */
struct ZQComplexEntryCreate;
struct ZQComplexEntrySet;
struct ZQComplexEntryService;
struct ZQComplexEntryGetIn;
struct ZQComplexEntryGetOut;
struct ZQComplexEntryServiceOut;

/* The array holds whole records, not pointers. Growing it with realloc can move them, which leaves
   the parent pointers of their own children aimed at the old addresses, so those have to be set
   again. */
typedef struct ZQComplexEntryCreateList {
    unsigned int numItems;
    struct ZQComplexEntryCreate *list;
} ZQComplexEntryCreateList;

typedef struct ZQComplexEntryCreate {
    ZQNameType formName;
    ZQServerNameType serverName;
    ZQInternalId foreignKeyFieldId;
    /* Leads to the enclosing record, so a recursive copy has to aim it at the new parent; a copied
       pointer would lead back into the source tree. */
    struct ZQComplexEntryCreate *parent;
    ZQComplexEntryCreateList children;
    ZQFieldValueList fieldValueList;
    ZQFieldValueStruct primaryKey;
    ZQFieldValueStruct distinguishingKey;
    /* A place for a single id in the node itself; the set, service and get requests have no such
       member. */
    ZQEntryIdType entryId;
} ZQComplexEntryCreate;

typedef struct ZQComplexEntrySetList {
    /* Signed, unlike the counts of the other lists here. Compared with an unsigned index, -1 would
       turn into 4294967295, so use a signed loop variable or test for a count above 0 first. */
    int32_t numItems;
    struct ZQComplexEntrySet *list;
} ZQComplexEntrySetList;

typedef struct ZQComplexEntrySet {
    ZQNameType formName;
    ZQServerNameType serverName;
    ZQFieldValueStruct primaryKey;
    ZQFieldValueStruct distinguishingKey;
    ZQInternalId foreignKeyFieldId;
    struct ZQComplexEntrySet *parent;
    ZQComplexEntrySetList children;
    ZQFieldValueList fieldValueList;
} ZQComplexEntrySet;

typedef struct ZQComplexEntryServiceList {
    unsigned int numItems;
    struct ZQComplexEntryService *list;
} ZQComplexEntryServiceList;

/* Has the same members in the same order as ZQComplexEntrySet, but its parent and children lead to
   service records, so the two trees can't be mixed. */
typedef struct ZQComplexEntryService {
    ZQNameType formName;
    ZQServerNameType serverName;
    ZQFieldValueStruct primaryKey;
    ZQFieldValueStruct distinguishingKey;
    ZQInternalId foreignKeyFieldId;
    struct ZQComplexEntryService *parent;
    ZQComplexEntryServiceList children;
    ZQFieldValueList fieldValueList;
} ZQComplexEntryService;

typedef struct ZQComplexEntryGetInList {
    unsigned int numItems;
    struct ZQComplexEntryGetIn *list;
} ZQComplexEntryGetInList;

/* Says what to fetch, so the keys are field ids and not the field and value pairs of the other
   requests. It has no parent pointer: a walk goes down through complexChildren and keeps its own
   path. */
typedef struct ZQComplexEntryGetIn {
    ZQQualifierStruct qualifier;
    ZQNameType docMappingName;
    ZQNameType portName;
    ZQNameType operationName;
    ZQNameType inputMappingName;
    ZQNameType outputMappingName;
    ZQNameType formName;
    int32_t mapType;
    ZQInternalId primaryKeyId;
    ZQInternalId distinguishingKeyId;
    ZQInternalId foreignKeyId;
    ZQInternalIdList fieldIdList;
    ZQComplexEntryGetInList complexChildren;
} ZQComplexEntryGetIn;

typedef struct ZQComplexEntryGetOutList {
    unsigned int numItems;
    struct ZQComplexEntryGetOut *list;
} ZQComplexEntryGetOutList;

typedef struct ZQComplexEntryGetOut {
    ZQEntryIdList entryId;
    ZQFieldValueList fieldValueList;
    /* Counts the lists, not the entries in them. With numLists 2 and lists of 3 and 0 items, the
       node has three children, and the empty list still takes its place. Releasing goes through
       each list's records, then that list's array, then the array of lists. */
    unsigned int numLists;
    ZQComplexEntryGetOutList *complexChildrenLists; /* numLists child lists */
} ZQComplexEntryGetOut;

typedef struct ZQComplexEntryServiceOutList {
    unsigned int numItems;
    struct ZQComplexEntryServiceOut *list;
} ZQComplexEntryServiceOutList;

typedef struct ZQComplexEntryServiceOut {
    ZQEntryIdList entryId;
    ZQFieldValueList fieldValueList;
    unsigned int numLists;
    /* Points to an array of lists, as in ZQComplexEntryGetOut, although the name is singular here. */
    ZQComplexEntryServiceOutList *complexChildrenList; /* numLists child lists */
} ZQComplexEntryServiceOut;

/* The id and the status list stand side by side, so look at status before relying on entryId. */
typedef struct ZQEntryReturn {
    ZQEntryIdType entryId;
    ZQStatusList status;
} ZQEntryReturn;

typedef struct ZQXMLEntryReturn {
    char *outputDoc;
    ZQStatusList status;
} ZQXMLEntryReturn;

/* Kinds of bulk entry call. */
#define ZQ_BULK_ENTRY_CREATE 1
/* The values 1 to 7 match the arms of ZQBulkEntryReturn in order. */
#define ZQ_BULK_ENTRY_SET 2
#define ZQ_BULK_ENTRY_DELETE 3
#define ZQ_BULK_ENTRY_MERGE 4
#define ZQ_BULK_ENTRY_XMLCREATE 5
#define ZQ_BULK_ENTRY_XMLSET 6
#define ZQ_BULK_ENTRY_XMLDELETE 7

typedef struct ZQBulkEntryReturn {
    unsigned int entryCallType; /* ZQ_BULK_ENTRY_... */
    /* Some arms are a bare status list, others put an id or a document before it. For
       entryCallType 3 the status is deleteEntryReturn itself, while for 4 it is
       mergeEntryReturn.status, so there is no common place to read it without checking the tag. */
    union {
        ZQEntryReturn createEntryReturn;
        ZQStatusList setEntryReturn;
        ZQStatusList deleteEntryReturn;
        ZQEntryReturn mergeEntryReturn;
        ZQXMLEntryReturn xmlCreateEntryReturn;
        ZQXMLEntryReturn xmlSetEntryReturn;
        ZQStatusList xmlDeleteEntryReturn;
    } u;
} ZQBulkEntryReturn;

typedef struct ZQBulkEntryReturnList {
    unsigned int numItems;
    ZQBulkEntryReturn *entryReturnList;
} ZQBulkEntryReturnList;

typedef struct ZQEntryBlockStruct {
    unsigned int blockSize;
    /* Raw bytes, blockSize of them; they may contain zeros and can't be handled as a string. */
    unsigned char *entryBlock;
} ZQEntryBlockStruct;

typedef struct ZQEntryBlockList {
    unsigned int numItems;
    ZQEntryBlockStruct *entryBlockList;
} ZQEntryBlockList;

typedef struct ZQLocalizedWorkflowStruct {
    unsigned int ifElse;
    unsigned int action;
} ZQLocalizedWorkflowStruct;

typedef struct ZQLocalizedRequestStruct {
    ZQNameType name;
    unsigned int messageType;
    /* messageType decides between the two arms. workflow locates a text by branch and action
       number, fieldId by field. */
    union {
        ZQLocalizedWorkflowStruct workflow;
        ZQInternalId fieldId;
    } u;
} ZQLocalizedRequestStruct;

typedef struct ZQLocalizedRequestList {
    unsigned int numItems;
    ZQLocalizedRequestStruct *localizedRequestList;
} ZQLocalizedRequestList;

/* Where the workflow debugger stands. The context records are not published; next is a
 * further location that the caller releases on its own. */
typedef struct ZQWfdCurrentLocation {
    char *ApiCall;
    char *SchemaName;
    ZQEntryIdList Entrys;
    char *Filter;
    unsigned int Stage;
    ZQBoolean ElsePath;
    unsigned int ActionNo;
    char *ActionStr;
    ZQBoolean ActionDeferred;
    /* Both contexts are untyped, so code that sees just this header can pass them along but can't
       look inside or copy what they point to. */
    void *filtContext;
    void *schemaContext;
    /* When releasing a chain, read next before freeing the record that holds it. */
    struct ZQWfdCurrentLocation *next;
} ZQWfdCurrentLocation;

/* Pointer lists. In the first four every pointer is a block of its own; in the other four the
 * pointed records belong to someone else and only their contents are released. */
typedef struct ZQUnsignedIntPtrList {
    unsigned int numItems;
    unsigned int **intPtrList;
} ZQUnsignedIntPtrList;

/* An array of pointers, one further step away than in an ordinary list: each name is a block of
   its own, so release the names first and then the array. */
typedef struct ZQNamePtrList {
    unsigned int numItems;
    char **namePtrList;
} ZQNamePtrList;

typedef struct ZQAccessNamePtrList {
    unsigned int numItems;
    char **namePtrList;
} ZQAccessNamePtrList;

typedef struct ZQFieldMappingPtrList {
    unsigned int numItems;
    ZQFieldMappingStruct **mappingPtrList;
} ZQFieldMappingPtrList;

/* The first of the four lists with borrowed records. Clearing one releases what is inside each
   ZQValueStruct but must not free the record itself, which is often an element in the middle of
   somebody else's array. */
typedef struct ZQValuePtrList {
    unsigned int numItems;
    ZQValueStruct **valuePtrList;
} ZQValuePtrList;

typedef struct ZQPermissionListPtrList {
    unsigned int numItems;
    ZQPermissionList **permissionListPtrList;
} ZQPermissionListPtrList;

typedef struct ZQFieldLimitPtrList {
    unsigned int numItems;
    ZQFieldLimitStruct **fieldLimitPtrList;
} ZQFieldLimitPtrList;

typedef struct ZQDisplayInstanceListPtrList {
    unsigned int numItems;
    ZQDisplayInstanceList **dInstanceListPtrList;
} ZQDisplayInstanceListPtrList;

ZQ_EXTERN_C_END

#endif
