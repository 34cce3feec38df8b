/* The grammar of the command file: one row per recorded call, naming the header the call writes
 * (printed name, mnemonic, header form) and its argument items in order. The call writers and
 * the replay reader both walk this table; a new call is a new row. */
#ifndef ZQ_RECORDER_CALL_GRAMMAR_H
#define ZQ_RECORDER_CALL_GRAMMAR_H

#include <zq/records_definition.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* How the header ends: nothing, a name line, a number line, or a command text as the name line
 * (the password a "+" command carries is written as the password placeholder). */
typedef enum ZqLogHeader {
    ZQ_LOG_HEADER_NONE,
    ZQ_LOG_HEADER_NAME,
    ZQ_LOG_HEADER_NUMBER,
    ZQ_LOG_HEADER_COMMAND
} ZqLogHeader;

/* One argument item of a call; the comment gives the argument's type (NULL: absent). */
typedef enum ZqLogItem {
    ZQ_LOG_ITEM_NUMBER,               /* const unsigned int *: "%u" */
    ZQ_LOG_ITEM_SIGNED,               /* const int *: "%d" */
    ZQ_LOG_ITEM_CHAR,                 /* const char *: the text, whole (absent: empty line) */
    ZQ_LOG_ITEM_LONG_TEXT,            /* const char *: cut at 1023 bytes, breaks made blanks */
    ZQ_LOG_ITEM_BOOLEAN,              /* const ZQBoolean *: "T" or "F" */
    ZQ_LOG_ITEM_PRESENCE,             /* any pointer: "T" when given, "F" when not */
    ZQ_LOG_ITEM_OPT_CHAR,             /* const char *: "F", or "T" and the text */
    ZQ_LOG_ITEM_OPT_NUMBER,           /* const unsigned int *: "F", or "T" and the number */
    ZQ_LOG_ITEM_OPT_LONG_TEXT,        /* const char *: "F", or "T" and the long text */
    ZQ_LOG_ITEM_USER_AND_PASSWORD,    /* const char *: as OPT_CHAR, then the password placeholder */
    ZQ_LOG_ITEM_EMPTY_LINE,           /* no argument: an empty line */
    ZQ_LOG_ITEM_FILE,                 /* no argument: the file placeholder line */
    ZQ_LOG_ITEM_QUALIFIER,            /* const ZQQualifierStruct * */
    ZQ_LOG_ITEM_OPT_QUALIFIER,        /* const ZQQualifierStruct *: "F", or "T" and the qualifier */
    ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH, /* const ZQFieldValueOrArithStruct * */
    ZQ_LOG_ITEM_VALUE_STRUCT,         /* const ZQValueStruct * */
    ZQ_LOG_ITEM_INTERNAL_ID_LIST,     /* const ZQInternalIdList * */
    ZQ_LOG_ITEM_OPT_INTERNAL_ID_LIST, /* const ZQInternalIdList *: "F", or "T" and the list */
    ZQ_LOG_ITEM_ENTRY_ID_LIST,        /* const ZQEntryIdList * */
    ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST,   /* const ZQEntryIdListList * */
    ZQ_LOG_ITEM_NAME_LIST,            /* const ZQNameList * (absent: "0") */
    ZQ_LOG_ITEM_OPT_NAME_LIST,        /* const ZQNameList *: "F", or "T" and the list */
    ZQ_LOG_ITEM_TIMESTAMP_LIST,       /* const ZQTimestampList * */
    ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST,    /* const ZQServerInfoRequestList * */
    ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST, /* const ZQFullTextInfoRequestList * */
    ZQ_LOG_ITEM_SERVER_INFO_LIST,            /* const ZQServerInfoList * */
    ZQ_LOG_ITEM_FIELD_VALUE_LIST,            /* const ZQFieldValueList * */
    ZQ_LOG_ITEM_PROP_LIST,                   /* const ZQPropList * */
    ZQ_LOG_ITEM_SORT_LIST,                   /* const ZQSortList * */
    ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST,       /* const ZQEntryListFieldList * */
    ZQ_LOG_ITEM_OPT_PROP_LIST,               /* const ZQPropList *: "F", or "T" and the list */
    ZQ_LOG_ITEM_CONTAINER_TYPE_LIST,         /* const ZQContainerTypeList * */
    ZQ_LOG_ITEM_REFERENCE_TYPE_LIST,         /* const ZQReferenceTypeList * */
    ZQ_LOG_ITEM_CONTAINER_OWNER_LIST,        /* const ZQContainerOwnerObjList * */
    ZQ_LOG_ITEM_DIARY_LIST,                  /* const ZQDiaryList * */
    ZQ_LOG_ITEM_STATUS_HISTORY_LIST,         /* const ZQStatusHistoryList * */
    ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST,         /* const ZQFullTextInfoList * */
    ZQ_LOG_ITEM_LOCALIZED_REQUEST,           /* const ZQLocalizedRequestStruct * */
    ZQ_LOG_ITEM_SCHEMA_TYPE, /* const ZqLogSchemaType *: the form list's type and name */
    ZQ_LOG_ITEM_SIGNAL_LIST, /* const ZQSignalList * */
    ZQ_LOG_ITEM_ASSIGNMENT,  /* const ZQAssignStruct * */
    /* definitions of forms, fields, views and images */
    ZQ_LOG_ITEM_DATA_TYPE,              /* const unsigned int *: a number; the value and limit lines
                                           after it are of this data type */
    ZQ_LOG_ITEM_VALUE_LINES,            /* const ZQValueStruct *: the value without its type line */
    ZQ_LOG_ITEM_FIELD_LIMIT,            /* const ZQFieldLimitStruct *: without its type line */
    ZQ_LOG_ITEM_TYPED_VALUE,            /* const ZQValueStruct *: "T" and the value lines when given
                                           with a type, else "F" */
    ZQ_LOG_ITEM_TYPED_LIMIT,            /* const ZQFieldLimitStruct *: the same for a limit */
    ZQ_LOG_ITEM_LOCATOR,                /* const ZQLocStruct * */
    ZQ_LOG_ITEM_COMPOUND_SCHEMA,        /* const ZQCompoundSchema * */
    ZQ_LOG_ITEM_PERMISSION_LIST,        /* const ZQPermissionList * */
    ZQ_LOG_ITEM_INDEX_LIST,             /* const ZQIndexList * */
    ZQ_LOG_ITEM_ARCHIVE_INFO,           /* const ZQArchiveInfoStruct * */
    ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW, /* const ZQAssociationsToFollowInfoStruct * */
    ZQ_LOG_ITEM_AUDIT_INFO,             /* const ZQAuditInfoStruct * */
    ZQ_LOG_ITEM_FIELD_MAPPING,          /* const ZQFieldMappingStruct * */
    ZQ_LOG_ITEM_FIELD_MAPPING_LIST,     /* const ZQFieldMappingList * */
    ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST, /* const ZQFieldMappingPtrList * */
    ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST,  /* const ZQDisplayInstanceList * */
    ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST, /* const ZQDisplayInstanceListPtrList * */
    ZQ_LOG_ITEM_NAME_PTR_LIST,             /* const ZQNamePtrList * */
    ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST,      /* const ZQAccessNamePtrList * */
    ZQ_LOG_ITEM_TEXT_STRING_LIST,          /* const ZQTextStringList * */
    ZQ_LOG_ITEM_UNSIGNED_INT_LIST,         /* const ZQUnsignedIntList * */
    ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST,     /* const ZQUnsignedIntPtrList * */
    ZQ_LOG_ITEM_BOOLEAN_LIST,              /* const ZQBooleanList * */
    ZQ_LOG_ITEM_VALUE_PTR_LIST,            /* const ZQValuePtrList * */
    ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST,  /* const ZQPermissionListPtrList * */
    ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST,      /* const ZQFieldLimitPtrList * */
    ZQ_LOG_ITEM_SCHEMA_TYPE_LIST,   /* const ZQUnsignedIntList *: type pairs, no count line */
    ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL, /* const ZQNameList *: "0" and the list, or "1" for all */
    ZQ_LOG_ITEM_IMAGE_DATA,         /* const ZQImageDataStruct * */
    ZQ_LOG_ITEM_REFERENCES,         /* const ZqLogReferences *: "F", or "T", list and flag */
    ZQ_LOG_ITEM_REFERENCE_LIST,     /* const ZQReferenceList * */
    /* menus and workflow */
    ZQ_LOG_ITEM_CHAR_MENU,               /* const ZQCharMenuStruct * */
    ZQ_LOG_ITEM_SEARCH_MENU,             /* const ZQCharMenuSSStruct * */
    ZQ_LOG_ITEM_WORKFLOW_CONNECT,        /* const ZQWorkflowConnectStruct * */
    ZQ_LOG_ITEM_FILTER_ACTION_LIST,      /* const ZQFilterActionList * */
    ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST, /* const ZQActiveLinkActionList * */
    ZQ_LOG_ITEM_ESCALATION_TIME,         /* const ZqLogEscalationTime * */
    /* export and import, overlays, associations, localized values, multi-form queries */
    ZQ_LOG_ITEM_EXPORT_ITEMS,        /* const ZqLogExportItems * */
    ZQ_LOG_ITEM_STRUCT_ITEM_LIST,    /* const ZQStructItemList * */
    ZQ_LOG_ITEM_WORKFLOW_LOCK,       /* const ZqLogWorkflowLock * */
    ZQ_LOG_ITEM_OVERLAID,            /* const ZQOverlaidStruct *: the overlay's object */
    ZQ_LOG_ITEM_OVERLAY_PAIR,        /* const ZqLogOverlayPair * */
    ZQ_LOG_ITEM_ASSOCIATION_TYPE,    /* const unsigned int *: a number; the association items
                                        after it are of this type */
    ZQ_LOG_ITEM_ASSOCIATION_MAPPING, /* const ZQAssociationMappingInfoStruct *: also sets the
                                        association type of the items after it */
    ZQ_LOG_ITEM_ASSOCIATION_FORMS,   /* const ZqLogAssociation *: the form names of a change */
    ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER, /* const ZqLogAssociation *: of a change */
    ZQ_LOG_ITEM_NONZERO_NUMBER, /* const unsigned int *: "T" and the number when not 0, else "F" */
    ZQ_LOG_ITEM_NEW_ASSOCIATION_FORM_NAME, /* const ZqLogAssociation *: of a creation */
    ZQ_LOG_ITEM_NEW_ASSOCIATION_QUALIFIER, /* const ZqLogAssociation *: of a creation */
    ZQ_LOG_ITEM_NEW_ASSOCIATION_MAPPING,   /* const ZqLogAssociation *: of a creation */
    ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST,    /* const ZQLocalizedRequestList * */
    ZQ_LOG_ITEM_MULTI_QUALIFIER,           /* const ZQMultiSchemaQualifierStruct * */
    ZQ_LOG_ITEM_MULTI_FUNC_LIST,           /* const ZQMultiSchemaFieldFuncList * */
    ZQ_LOG_ITEM_MULTI_SORT_LIST,           /* const ZQMultiSchemaSortList * */
    ZQ_LOG_ITEM_COUNT,
    /* Modifiers of an item kind: "F", or "T" and the item (FLAGGED); "T" and the item when it
     * is given, nothing otherwise (IF_GIVEN, which a reader cannot tell from the next item). */
    ZQ_LOG_ITEM_FLAGGED = 0x100,
    ZQ_LOG_ITEM_IF_GIVEN = 0x200
} ZqLogItem;

#define ZQ_LOG_MAX_ITEMS 20

/* The references of a container change, written "F", or "T", the list and the remove flag. */
typedef struct ZqLogReferences {
    const ZQReferenceList *references;
    ZQBoolean removeFlag;
} ZqLogReferences;

/* The items of an export with the view the form items are exported with: the display tag and
 * view type are written once, after the items, when an item is a form's view (3 or 103). */
typedef struct ZqLogExportItems {
    const ZQStructItemList *items;
    const char *displayTag;
    unsigned int vuiType;
} ZqLogExportItems;

/* The two objects of an overlay made from an object: the overlaid one and the object itself;
 * either may be absent. */
typedef struct ZqLogOverlayPair {
    const ZQOverlaidStruct *overlaid;
    const ZQOverlaidStruct *object;
} ZqLogOverlayPair;

/* What the association calls write about the association form (type 2) and their forms. The
 * lines follow the association type of the type line written before them (a creation's
 * association type, a change's mapping), as a reader reads them; a mapping of another type
 * gives the lines of an empty one. */
typedef struct ZqLogAssociation {
    const ZQAssociationMappingInfoStruct *mapping;
    const char *primaryFormName;
    const char *secondaryFormName;
} ZqLogAssociation;

/* The form-list type of the form list calls, with the name that types 4 and 5 take. A type of
 * 1024 or more is written as the type less 1024 and "T", a lower one as the type and "F". */
typedef struct ZqLogSchemaType {
    unsigned int schemaType;
    const char *name;
} ZqLogSchemaType;

/* Bits of ZqLogCallRow.unreplayed: the header's name or number line, and item i. */
#define ZQ_LOG_UNREPLAYED_HEADER 0x1u
#define ZQ_LOG_UNREPLAYED_ITEM(i) (0x2u << (i))

typedef struct ZqLogCallRow {
    const char *call;     /* the API call's own name */
    const char *printed;  /* the name the header prints */
    const char *mnemonic; /* the command the driver reads */
    ZqLogHeader header;
    unsigned int numItems;
    ZqLogItem items[ZQ_LOG_MAX_ITEMS];
    /* The lines a replay cannot turn back into the caller's argument (a masked password, a
     * placeholder); see docs/recorder.md. */
    unsigned int unreplayed;
} ZqLogCallRow;

/* The rows, in no particular order, and their count. */
const ZqLogCallRow *ZqLogCallRows(unsigned int *count);
/* The row of a call by its API name, or NULL. */
const ZqLogCallRow *ZqLogFindCall(const char *call);
/* The row of a mnemonic, or NULL. */
const ZqLogCallRow *ZqLogFindMnemonic(const char *mnemonic);
/* The item a flagged item carries after its "T" line ("F" alone when absent), or
 * ZQ_LOG_ITEM_COUNT for an item that is not flagged. */
ZqLogItem ZqLogFlaggedItem(ZqLogItem item);
/* The item an IF_GIVEN item carries after its "T" line, or ZQ_LOG_ITEM_COUNT for another. */
ZqLogItem ZqLogIfGivenItem(ZqLogItem item);
/* FALSE for items that take no argument. */
ZQBoolean ZqLogItemTakesArgument(ZqLogItem item);

/* FALSE for a call of ZQExecuteProcessForActiveLink on one of the names the server reserves for
 * itself (action 9999): such a call is not recorded at all, neither command nor result. */
ZQBoolean ZqLogRecordsProcessForActiveLink(const char *actlinkName, unsigned int actionIndex);

/* Writes the command entry of a call: args[0] is the header's name (const char *) or number
 * (const unsigned int *) or unused, args[1..] the items in the row's order. */
void ZqLogWriteCall(const ZqLogCallRow *row, const void *const *args);

ZQ_EXTERN_C_END

#ifdef __cplusplus
#include <initializer_list>

/* The command entry of a call by its API name, its arguments as ZqLogWriteCall takes them. */
inline void ZqLogWrite(const char *call, std::initializer_list<const void *> args) {
    ZqLogWriteCall(ZqLogFindCall(call), args.begin());
}
#endif

#endif
