/* zqapi public types: assignments (what set-fields and push-fields actions write), the actions
 * of filters and active links, DDE and COM automation, dialogs, guides, wait and signals.
 * Builds on <zq/records_query.h>. */
#ifndef ZQ_RECORDS_WORKFLOW_H
#define ZQ_RECORDS_WORKFLOW_H

#include <zq/records_query.h>

/* Lays out the plain C records that describe workflow actions. An action record pairs a code with
   a union, and the code says which member holds the details; set-fields, push-fields, guide,
   dialog and service actions then carry lists of assignments. An assignment is again a code with a
   union and can point at records holding further assignments, so one action may be the root of a
   tree. Lists share one shape, a count followed by an array pointer. The release routines in
   <zq/release.h> free these records, so codes and counts must match the contents by then. */
ZQ_EXTERN_C_BEGIN

/* Assignment types. */
#define ZQ_ASSIGN_TYPE_NONE 0
#define ZQ_ASSIGN_TYPE_VALUE 1
#define ZQ_ASSIGN_TYPE_FIELD 2
#define ZQ_ASSIGN_TYPE_PROCESS 3
#define ZQ_ASSIGN_TYPE_ARITH 4
#define ZQ_ASSIGN_TYPE_FUNCTION 5
#define ZQ_ASSIGN_TYPE_DDE 6
#define ZQ_ASSIGN_TYPE_SQL 7
#define ZQ_ASSIGN_TYPE_FILTER_API 8

/* Filter (and escalation) actions. */
#define ZQ_FILTER_ACTION_NOTIFY 1
#define ZQ_FILTER_ACTION_MESSAGE 2
#define ZQ_FILTER_ACTION_LOG 3
#define ZQ_FILTER_ACTION_FIELDS 4
#define ZQ_FILTER_ACTION_PROCESS 5
#define ZQ_FILTER_ACTION_FIELDP 6
#define ZQ_FILTER_ACTION_SQL 7
#define ZQ_FILTER_ACTION_GOTOACTION 8
#define ZQ_FILTER_ACTION_CALLGUIDE 9
#define ZQ_FILTER_ACTION_EXITGUIDE 10
#define ZQ_FILTER_ACTION_GOTOGUIDELABEL 11
#define ZQ_FILTER_ACTION_SERVICE 12

/* Active-link actions. */
#define ZQ_ACTIVE_LINK_ACTION_MACRO 1
#define ZQ_ACTIVE_LINK_ACTION_FIELDS 2
#define ZQ_ACTIVE_LINK_ACTION_PROCESS 3
#define ZQ_ACTIVE_LINK_ACTION_MESSAGE 4
#define ZQ_ACTIVE_LINK_ACTION_SET_CHAR 5
#define ZQ_ACTIVE_LINK_ACTION_DDE 6
#define ZQ_ACTIVE_LINK_ACTION_FIELDP 7
#define ZQ_ACTIVE_LINK_ACTION_SQL 8
#define ZQ_ACTIVE_LINK_ACTION_AUTO 9
#define ZQ_ACTIVE_LINK_ACTION_OPENDLG 10
#define ZQ_ACTIVE_LINK_ACTION_COMMITCHANGES 11
#define ZQ_ACTIVE_LINK_ACTION_CLOSEWND 12
#define ZQ_ACTIVE_LINK_ACTION_CALLGUIDE 13
#define ZQ_ACTIVE_LINK_ACTION_EXITGUIDE 14
#define ZQ_ACTIVE_LINK_ACTION_GOTOGUIDELABEL 15
#define ZQ_ACTIVE_LINK_ACTION_WAIT 16
#define ZQ_ACTIVE_LINK_ACTION_GOTOACTION 17
#define ZQ_ACTIVE_LINK_ACTION_SERVICE 18

/* fieldIdListType whose fieldIdList holds ids. */
#define ZQ_FIELD_ID_LIST_TYPE_IDS 2
/* COM value types. */
#define ZQ_COM_VALUE_TYPE_FIELDID 1
#define ZQ_COM_VALUE_TYPE_VALUE 2

struct ZQAssignFieldStruct;
/* The bodies come later because the types refer to each other: ZQAssignStruct points at these
   records, while several of them hold a ZQAssignStruct by value. A pointer needs only the declared
   name, so this order breaks the cycle. */
struct ZQArithOpAssignStruct;
struct ZQFunctionAssignStruct;
struct ZQDDEStruct;
struct ZQAssignSQLStruct;
struct ZQAssignFilterApiStruct;

/* One source of a value. Set assignType and the matching union member together, since the members
   overlap and nothing else records which one is valid. */
typedef struct ZQAssignStruct {
    unsigned int assignType; /* ZQ_ASSIGN_TYPE_... */
    union {
        /* First in the union, so an initialiser of {0} clears this member and leaves assignType 0,
           ZQ_ASSIGN_TYPE_NONE. */
        uint64_t noval_;
        /* Stored inline, so it needs no block of its own, unlike the members below, which are
           pointers. */
        ZQValueStruct value;
        struct ZQAssignFieldStruct *field;
        char *process;
        struct ZQArithOpAssignStruct *arithOp;
        struct ZQFunctionAssignStruct *function;
        struct ZQDDEStruct *dde;
        struct ZQAssignSQLStruct *sql;
        struct ZQAssignFilterApiStruct *filterApi;
    } u;
} ZQAssignStruct;

/* Names a field by server, schema and qualifier. It serves as a source inside ZQAssignStruct and
   as the target inside ZQPushFieldsStruct. */
typedef struct ZQAssignFieldStruct {
    /* Room for ZQ_MAX_SERVER_SIZE characters and the closing NUL; a longer name would overrun into
       schema. */
    char server[ZQ_MAX_SERVER_SIZE + 1];
    ZQNameType schema;
    ZQQualifierStruct qualifier;
    /* Selects the union member below. Read it first: fieldId and statHistory lie inline, but
       currencyField is a pointer to a separate record. */
    unsigned int tag;
    union {
        uint64_t noval_;
        ZQInternalId fieldId;
        ZQStatHistoryValue statHistory;
        ZQCurrencyPartStruct *currencyField; /* tag ZQ_CURRENCY_FLD */
    } u;
    unsigned int noMatchOption;
    unsigned int multiMatchOption;
} ZQAssignFieldStruct;

/* One node of an expression tree. For 2 + 3 * 4 the outer node has a left operand of type VALUE
   holding 2 and a right operand of type ARITH, whose arithOp points at a second node holding 3 and
   4. A negation of 5 puts the 5 in operandRight. */
typedef struct ZQArithOpAssignStruct {
    unsigned int operation;
    ZQAssignStruct operandLeft; /* unused by ZQ_ARITH_OP_NEGATE */
    ZQAssignStruct operandRight;
} ZQArithOpAssignStruct;

/* A function call whose numItems arguments are full assignments, so an argument can itself be a
   function or arithmetic node. */
typedef struct ZQFunctionAssignStruct {
    unsigned int functionCode;
    ZQULong32 noval_;
    unsigned int numItems;
    ZQAssignStruct *parameterList;
} ZQFunctionAssignStruct;

/* The server name is inline but sqlCommand is a pointer, so a plain struct copy shares the command
   text with the original. Releasing both copies would free that text twice. */
typedef struct ZQAssignSQLStruct {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    char *sqlCommand;
    unsigned int valueIndex;
    unsigned int noMatchOption;
    unsigned int multiMatchOption;
} ZQAssignSQLStruct;

/* inputValues points at numItems assignments, which may nest just as the parameters of
   ZQFunctionAssignStruct do. */
typedef struct ZQAssignFilterApiStruct {
    ZQNameType serviceName;
    unsigned int numItems;
    ZQAssignStruct *inputValues;
    unsigned int valueIndex;
} ZQAssignFilterApiStruct;

/* Used in two ways: ZQAssignStruct points at one, while ZQActiveLinkActionStruct holds one inline.
   Only the pointed-to form can be a block of its own. */
typedef struct ZQDDEStruct {
    char *serviceName;
    char *topic;
    char *item;
    unsigned int action;
    char *pathToProgram;
    char *command;
} ZQDDEStruct;

/* Pairs a target field id with the assignment that supplies its value. */
typedef struct ZQFieldAssignStruct {
    ZQInternalId fieldId;
    ZQAssignStruct assignment;
} ZQFieldAssignStruct;

/* The list pattern used throughout: numItems counts the elements behind the pointer, and an empty
   list is 0 with NULL. Update both together, because a reader has only the count to stop it. */
typedef struct ZQFieldAssignList {
    unsigned int numItems;
    ZQFieldAssignStruct *fieldAssignList;
} ZQFieldAssignList;

/* Unlike ZQFieldAssignStruct, whose target is a bare field id, the target here is a full
   ZQAssignFieldStruct and so brings its own server, schema and qualifier. */
typedef struct ZQPushFieldsStruct {
    ZQAssignFieldStruct field;
    ZQAssignStruct assign;
} ZQPushFieldsStruct;

typedef struct ZQPushFieldsList {
    unsigned int numItems;
    ZQPushFieldsStruct *pushFieldsList;
} ZQPushFieldsList;

/* Has no value index or match options, unlike ZQAssignSQLStruct, which describes a command whose
   result feeds an assignment. */
typedef struct ZQSQLStruct {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    char *command;
} ZQSQLStruct;

typedef struct ZQFilterActionNotifyAdvanced {
    char *from;
    char *replyTo;
    char *cc;
    char *bcc;
    char *organization;
    char *mailboxName;
    char *headerTemplate;
    char *footerTemplate;
    char *contentTemplate;
    ZQULong32 reserved1;
    ZQULong32 reserved2;
    ZQULong32 reserved3;
} ZQFilterActionNotifyAdvanced;

/* The advanced settings hang off notifyAdvanced as a separate record, so a struct copy of the
   notification shares them with the original. */
typedef struct ZQFilterActionNotify {
    char *user;
    char *notifyText;
    unsigned int notifyPriority;
    unsigned int notifyMechanism;
    ZQInternalId notifyMechanismXRef;
    char *subjectText;
    /* ZQ_FIELD_ID_LIST_TYPE_IDS: fieldIdList holds ids. With 0 the argument checks set
     * fieldIdList.numItems to 0 and leave its array in place, the caller's as before. */
    unsigned int fieldIdListType;
    ZQInternalIdList fieldIdList;
    unsigned int notifyBehavior;
    unsigned int notifyPermission;
    ZQFilterActionNotifyAdvanced *notifyAdvanced;
} ZQFilterActionNotify;

/* Its three members also begin ZQMessageStruct, which adds usePromptingPane. They are still
   distinct types, so each action union needs its own. */
typedef struct ZQFilterStatusStruct {
    unsigned int messageType;
    ZQLong32 messageNum;
    char *messageText;
} ZQFilterStatusStruct;

typedef struct ZQSetFieldsActionStruct {
    ZQFieldAssignList fieldList;
    ZQServerNameType sampleServer;
    ZQNameType sampleSchema;
} ZQSetFieldsActionStruct;

typedef struct ZQPushFieldsActionStruct {
    ZQPushFieldsList pushFieldsList;
    ZQServerNameType sampleServer;
    ZQNameType sampleSchema;
} ZQPushFieldsActionStruct;

/* One member carries either a field id or a plain value, so fieldIdOrValue means nothing until tag
   has been read. */
typedef struct ZQGotoActionStruct {
    unsigned int tag;
    ZQULong32 fieldIdOrValue;
} ZQGotoActionStruct;

typedef struct ZQExitGuideStruct {
    ZQBoolean closeAll;
} ZQExitGuideStruct;

typedef struct ZQGotoGuideLabelStruct {
    char *label;
} ZQGotoGuideLabelStruct;

/* The input and output pairs are two independent lists, each with its own count and array. */
typedef struct ZQCallGuideStruct {
    ZQServerNameType serverName;
    ZQNameType guideName;
    int32_t guideMode;
    ZQInternalId guideTableId;
    ZQFieldAssignList inputValueFieldPairs;
    ZQFieldAssignList outputValueFieldPairs;
    ZQServerNameType sampleServer;
    ZQNameType sampleGuide;
} ZQCallGuideStruct;

typedef struct ZQSvcActionStruct {
    ZQServerNameType serverName;
    ZQNameType serviceSchema;
    ZQInternalId requestIdMap;
    ZQFieldAssignList inputFieldMapping;
    ZQFieldAssignList outputFieldMapping;
    ZQServerNameType sampleServer;
    ZQNameType sampleSchema;
} ZQSvcActionStruct;

/* An alias, not a new type, so a pointer to either name can be passed where the other is expected. */
typedef ZQSvcActionStruct ZQActiveLinkSvcActionStruct;

/* The union members stand in the order of the ZQ_FILTER_ACTION codes, from notify for 1 to
   serviceAction for 12. These numbers are not those of active links: 2 selects message here but
   setFields in ZQActiveLinkActionStruct. */
typedef struct ZQFilterActionStruct {
    unsigned int action; /* ZQ_FILTER_ACTION_... */
    union {
        ZQFilterActionNotify notify;
        ZQFilterStatusStruct message;
        char *logFile;
        ZQSetFieldsActionStruct setFields;
        char *process;
        ZQPushFieldsActionStruct pushFields;
        ZQSQLStruct sqlCommand;
        ZQGotoActionStruct gotoAction;
        ZQCallGuideStruct callGuide;
        ZQExitGuideStruct exitGuide;
        ZQGotoGuideLabelStruct gotoGuide;
        ZQSvcActionStruct serviceAction;
    } u;
} ZQFilterActionStruct;

typedef struct ZQFilterActionList {
    unsigned int numItems;
    ZQFilterActionStruct *actionList;
} ZQFilterActionList;

/* The elements are whole ZQFilterActionList records, not pointers, so each has its own count and
   may be empty. */
typedef struct ZQFilterActionListList {
    unsigned int numItems;
    ZQFilterActionList *actionListList;
} ZQFilterActionListList;

typedef struct ZQMacroParmStruct {
    ZQNameType name;
    char *value;
} ZQMacroParmStruct;

typedef struct ZQMacroParmList {
    unsigned int numItems;
    ZQMacroParmStruct *parms;
} ZQMacroParmList;

typedef struct ZQActiveLinkMacroStruct {
    ZQNameType macroName;
    char *macroText;
    ZQMacroParmList macroParms;
} ZQActiveLinkMacroStruct;

typedef struct ZQMessageStruct {
    unsigned int messageType;
    ZQLong32 messageNum;
    char *messageText;
    ZQBoolean usePromptingPane;
} ZQMessageStruct;

typedef struct ZQFieldCharacteristics {
    unsigned int option;
    ZQInternalId fieldId;
    char *charMenu;
    ZQPropList props;
    unsigned int focus;
    unsigned int accessOption;
} ZQFieldCharacteristics;

/* valueType 1 selects fieldId and 2 selects value. The same record describes a method's own value
   and the value of each parameter. */
typedef struct ZQCOMValueStruct {
    char *valueIId;
    ZQInternalId transId;
    ZQULong32 noval_;
    unsigned int valueType; /* ZQ_COM_VALUE_TYPE_... */
    union {
        ZQInternalId fieldId;
        ZQValueStruct value;
    } u;
} ZQCOMValueStruct;

typedef struct ZQCOMMethodParmStruct {
    char *parmName;
    unsigned int parmType;
    ZQCOMValueStruct parmValue;
} ZQCOMMethodParmStruct;

typedef struct ZQCOMMethodParmList {
    unsigned int numItems;
    ZQCOMMethodParmStruct *parameterList;
} ZQCOMMethodParmList;

/* Middle level of the automation tree: ZQAutomationStruct lists methods, and each method lists
   parameters. */
typedef struct ZQCOMMethodStruct {
    char *methodName;
    char *methodIId;
    unsigned int methodType;
    ZQCOMValueStruct methodValue;
    ZQCOMMethodParmList parameterList;
} ZQCOMMethodStruct;

typedef struct ZQCOMMethodList {
    unsigned int numItems;
    ZQCOMMethodStruct *methodList;
} ZQCOMMethodList;

typedef struct ZQAutomationStruct {
    char *autoServerName;
    char *clsId;
    char *action;
    ZQBoolean isVisible;
    ZQCOMMethodList methodList;
} ZQAutomationStruct;

/* Holds its lists, qualifier and message inline, so they belong to this record and are not
   separate blocks, though the arrays and strings they point at are. */
typedef struct ZQOpenDlgStruct {
    ZQServerNameType serverName;
    ZQNameType schemaName;
    ZQNameType vuiLabel;
    ZQBoolean closeBox;
    ZQFieldAssignList inputValueFieldPairs;
    ZQFieldAssignList outputValueFieldPairs;
    int32_t windowMode;
    char *targetLocation;
    ZQQualifierStruct query;
    ZQBoolean noMatchContinue;
    ZQBoolean suppressEmptyLst;
    ZQMessageStruct msg;
    ZQULong32 pollinginterval;
    char *reportString;
    ZQSortList sortOrderList;
} ZQOpenDlgStruct;

typedef struct ZQCommitChangesStruct {
    ZQNameType schemaName;
} ZQCommitChangesStruct;

typedef struct ZQCloseWndStruct {
    ZQBoolean closeAll;
} ZQCloseWndStruct;

typedef struct ZQWaitStruct {
    char *continueButtonTitle;
} ZQWaitStruct;

/* The union follows the ZQ_ACTIVE_LINK_ACTION codes in order, macro for 1 to service for 18. Since
   the members are inline, every element of an action list is at least as large as the biggest one,
   even for a mere wait. */
typedef struct ZQActiveLinkActionStruct {
    unsigned int action; /* ZQ_ACTIVE_LINK_ACTION_... */
    union {
        ZQActiveLinkMacroStruct macro;
        ZQSetFieldsActionStruct setFields;
        char *process;
        ZQMessageStruct message;
        ZQFieldCharacteristics characteristics;
        ZQDDEStruct dde;
        ZQPushFieldsActionStruct pushFields;
        ZQSQLStruct sqlCommand;
        ZQAutomationStruct automation;
        ZQOpenDlgStruct openDlg;
        ZQCommitChangesStruct commitChanges;
        ZQCloseWndStruct closeWnd;
        ZQCallGuideStruct callGuide;
        ZQExitGuideStruct exitGuide;
        ZQGotoGuideLabelStruct gotoGuide;
        ZQWaitStruct waitAction;
        ZQGotoActionStruct gotoAction;
        ZQActiveLinkSvcActionStruct service;
    } u;
} ZQActiveLinkActionStruct;

typedef struct ZQActiveLinkActionList {
    unsigned int numItems;
    ZQActiveLinkActionStruct *actionList;
} ZQActiveLinkActionList;

typedef struct ZQActiveLinkActionListList {
    unsigned int numItems;
    ZQActiveLinkActionList *actionListList;
} ZQActiveLinkActionListList;

/* signalType is a signed 32-bit code, and sigArgument is text held outside the record. */
typedef struct ZQSignalStruct {
    int32_t signalType;
    char *sigArgument;
} ZQSignalStruct;

typedef struct ZQSignalList {
    unsigned int numItems;
    ZQSignalStruct *signalList;
} ZQSignalList;

ZQ_EXTERN_C_END

#endif
