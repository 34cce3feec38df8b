/* zqapi public types: search conditions (qualifier trees and their operands), sort orders,
 * indexes, statistics, field display, archive, audit and association-follow settings, and the
 * multi-form query records. Builds on <zq/records_base.h>. */
#ifndef ZQ_RECORDS_QUERY_H
#define ZQ_RECORDS_QUERY_H

#include <zq/records_base.h>

/* Builds conditions as trees. A qualifier node is a logical operation over other nodes or a
   comparison; a comparison has two operands, and an operand can be arithmetic over further
   operands or a query with a qualifier of its own. The types therefore refer to one another in a
   ring, closed by pointers to tags declared in advance. Tags pick the union arms at each level, so
   code that walks, copies or frees a condition recurses by tag. The multi-form types repeat the
   same pattern with an alias beside each field id. */
ZQ_EXTERN_C_BEGIN

/* Operations of ZQQualifierStruct (and of the multi-form qualifiers). */
#define ZQ_COND_OP_NONE 0
#define ZQ_COND_OP_AND 1
#define ZQ_COND_OP_OR 2
#define ZQ_COND_OP_NOT 3
#define ZQ_COND_OP_REL_OP 4
#define ZQ_COND_OP_FROM_FIELD 5

/* Tags of the value-or-arithmetic operands. */
#define ZQ_FIELD 1
#define ZQ_VALUE 2
#define ZQ_ARITHMETIC 3
#define ZQ_STAT_HISTORY 4
#define ZQ_VALUE_SET 5
#define ZQ_CURRENCY_FLD 6
#define ZQ_VALUE_SET_QUERY 7 /* multi-form operands only */
#define ZQ_FIELD_TRAN 50
#define ZQ_FIELD_DB 51
#define ZQ_LOCAL_VARIABLE 52
#define ZQ_QUERY 53
#define ZQ_CURRENCY_FLD_TRAN 54
#define ZQ_CURRENCY_FLD_DB 55
#define ZQ_CURRENCY_FLD_CURRENT 56

/* The arithmetic operation that has no left operand (unary minus). */
#define ZQ_ARITH_OP_NEGATE 6

/* Archive type bits; with bit 4 or bit 8 the union holds dirPath. */
#define ZQ_ARCHIVE_FORM 1
#define ZQ_ARCHIVE_DELETE 2
#define ZQ_ARCHIVE_XML 4
#define ZQ_ARCHIVE_ZQX 8

struct ZQArithOpStruct;
struct ZQQueryValueStruct;
/* The operand, arithmetic, qualifier and query types need one another, so no order of definitions
   would do without these tags. */
struct ZQQualifierStruct;
struct ZQRelOpStruct;

typedef struct ZQStatHistoryValue {
    ZQULong32 enumVal;
    unsigned int userOrTime;
} ZQStatHistoryValue;

typedef struct ZQCurrencyPartStruct {
    ZQInternalId fieldId;
    unsigned int partTag;
    ZQCurrencyCodeType currencyCode;
} ZQCurrencyPartStruct;

/* The tag picks the arm. The field tags 1, 50 and 51 go with fieldId, the currency tags 6, 54, 55
   and 56 with currencyField, 52 with variable and 53 with queryValue. A switch has to list each
   member of such a family, or a tag such as ZQ_FIELD_DB falls through unhandled. */
typedef struct ZQFieldValueOrArithStruct {
    unsigned int tag;
    union {
        /* Being the first member, this is what a plain brace initializer sets. Storing 0 in it
           clears eight bytes, not the whole union, so it doesn't replace filling in the arm that
           the tag calls for. */
        uint64_t noval_;
        ZQInternalId fieldId;
        ZQValueStruct value;
        /* Has to be a pointer: ZQArithOpStruct contains two of these operands by value, and
           embedding it here would give a type of endless size. */
        struct ZQArithOpStruct *arithOp;
        ZQStatHistoryValue statHistory;
        ZQValueList valueSet;
        unsigned int variable;
        struct ZQQueryValueStruct *queryValue;
        ZQCurrencyPartStruct *currencyField;
    } u;
} ZQFieldValueOrArithStruct;

typedef struct ZQArithOpStruct {
    /* For ZQ_ARITH_OP_NEGATE the one operand is on the right: -x has x in operandRight. A walk has
       to skip operandLeft then, because its tag may never have been set. */
    unsigned int operation;
    ZQFieldValueOrArithStruct operandLeft; /* unused by ZQ_ARITH_OP_NEGATE */
    ZQFieldValueOrArithStruct operandRight;
} ZQArithOpStruct;

typedef struct ZQRelOpStruct {
    unsigned int operation;
    ZQFieldValueOrArithStruct operandLeft;
    ZQFieldValueOrArithStruct operandRight;
} ZQRelOpStruct;

typedef struct ZQAndOrStruct {
    struct ZQQualifierStruct *operandLeft;
    struct ZQQualifierStruct *operandRight;
} ZQAndOrStruct;

/* A node of a search condition. The negated subtree is notQual: "not" is reserved in C++. */
typedef struct ZQQualifierStruct {
    unsigned int operation;
    /* Operations 1 and 2 use andor, 3 notQual, 4 relOp and 5 fieldId. With 0 there is no condition
       and u must not be read. The condition "A and not B" is a node with operation 1 whose left
       operand is a node with 4 for A, and whose right operand is a node with 3 leading to a node
       with 4 for B. */
    union {
        ZQAndOrStruct andor;
        struct ZQQualifierStruct *notQual;
        ZQRelOpStruct *relOp;
        ZQInternalId fieldId;
    } u;
} ZQQualifierStruct;

typedef struct ZQQueryValueStruct {
    ZQNameType schema;
    char server[ZQ_MAX_SERVER_SIZE + 1];
    /* Closes the ring from a comparison back to a full condition: relOp, operand, queryValue,
       qualifier. Recursive code for qualifiers therefore has to handle conditions nested in
       operands, not just those below andor and notQual. */
    ZQQualifierStruct *qualifier;
    ZQInternalId valueField;
    unsigned int multiMatchCode;
} ZQQueryValueStruct;

/* The array holds root nodes by value, so the roots go away with the array, but the nodes below
   them are separate blocks. */
typedef struct ZQQualifierList {
    unsigned int numItems;
    ZQQualifierStruct *qualifierList;
} ZQQualifierList;

typedef struct ZQSortStruct {
    ZQInternalId fieldId;
    unsigned int sortOrder;
} ZQSortStruct;

typedef struct ZQSortList {
    unsigned int numItems;
    ZQSortStruct *sortList;
} ZQSortList;

typedef struct ZQSortListList {
    unsigned int numItems;
    ZQSortList *sortListList;
} ZQSortListList;

typedef struct ZQStatisticsResultStruct {
    /* Holds the group's values for this result, so several results of one statistic are told apart
       by this list. */
    ZQValueList groupByValues;
    ZQValueStruct result;
} ZQStatisticsResultStruct;

typedef struct ZQStatisticsResultList {
    unsigned int numItems;
    ZQStatisticsResultStruct *resultList;
} ZQStatisticsResultList;

typedef struct ZQStatisticsStruct {
    unsigned int operation;
    /* A full operand, so the statistic can be taken over an arithmetic expression as well as over
       a single field. */
    ZQFieldValueOrArithStruct field;
} ZQStatisticsStruct;

typedef struct ZQStatisticsList {
    unsigned int numItems;
    ZQStatisticsStruct *statisticsList;
} ZQStatisticsList;

#define ZQ_MAX_INDEX_FIELDS 16

typedef struct ZQIndexStruct {
    /* Number of slots in use in fieldIds, at most ZQ_MAX_INDEX_FIELDS. With numFields 2, just
       fieldIds[0] and fieldIds[1] count; the array is inline and always has 16 slots, so a larger
       number would read past it into the members that follow. */
    unsigned int numFields;
    ZQInternalId fieldIds[ZQ_MAX_INDEX_FIELDS];
    ZQBoolean unique;
    ZQNameType indexName;
    unsigned int dataMappingUsageCnt;
} ZQIndexStruct;

typedef struct ZQIndexList {
    unsigned int numItems;
    ZQIndexStruct *indexList;
} ZQIndexList;

typedef struct ZQIndexListList {
    unsigned int numItems;
    ZQIndexList *indexListList;
} ZQIndexListList;

typedef struct ZQDayStruct {
    ZQLong32 monthday; /* bit masks */
    ZQLong32 weekday;
    ZQLong32 hourmask;
    /* A plain number and not a mask, so there is one minute for all chosen hours. With two hours
       set in hourmask, a chosen day has two times, both at this minute. */
    unsigned int minute;
} ZQDayStruct;

/* When an escalation runs: every interval seconds, or at the days, hours and minute of date. */
#define ZQ_ESCALATION_TYPE_INTERVAL 1
#define ZQ_ESCALATION_TYPE_TIMEMARK 2

typedef struct ZQEscalationTmStruct {
    unsigned int escalationTmType; /* ZQ_ESCALATION_TYPE_... */
    /* interval shares its bytes with date.monthday, the first member of date. Switching the type
       from 1 to 2 therefore needs a full new date: an interval of 3600 left in place would be read
       as a mask of days. */
    union {
        ZQLong32 interval; /* seconds, above 0 */
        ZQDayStruct date;  /* a day mask, an hour mask and a minute 0 to 59 */
    } u;
} ZQEscalationTmStruct;

/* One time per escalation of a get-multiple call; the array is one block (release it with free). */
typedef struct ZQEscalationTmList {
    unsigned int numItems;
    ZQEscalationTmStruct *escalationTmList;
} ZQEscalationTmList;

typedef struct ZQArchiveInfoStruct {
    unsigned int enable;
    unsigned int archiveType; /* ZQ_ARCHIVE_... bits */
    unsigned int appearInArchiveInfo;
    /* archiveType is a set of bits, so test it with & and not with ==. For 2 | 4 = 6, 6 & (4 | 8)
       is 4, so dirPath is valid; for 1 | 2 = 3, 3 & (4 | 8) is 0, so formName is. Taking formName
       for dirPath would use the letters of a name as an address. */
    union {
        ZQNameType formName;
        char *dirPath; /* with ZQ_ARCHIVE_XML or ZQ_ARCHIVE_ZQX */
    } u;
    ZQDayStruct archiveTime;
    /* The root of the condition is part of the record, so its operation has to be set even if
       there is nothing to filter. */
    ZQQualifierStruct query;
    ZQNameType archiveFrom;
    unsigned int ageQualifierFieldId;
    unsigned int ageQualifierInDays;
    char *description;
} ZQArchiveInfoStruct;

typedef struct ZQArchiveInfoList {
    unsigned int numItems;
    ZQArchiveInfoStruct *archiveInfoList;
} ZQArchiveInfoList;

typedef struct ZQAuditInfoStruct {
    unsigned int enable;
    unsigned int style;
    ZQNameType formName;
    ZQQualifierStruct query;
    unsigned int auditMask;
} ZQAuditInfoStruct;

typedef struct ZQAuditInfoList {
    unsigned int numItems;
    ZQAuditInfoStruct *auditInfoList;
} ZQAuditInfoList;

typedef struct ZQAssociationsToFollowInfoStruct {
    unsigned int associationSelectionType;
    ZQNameList associationNameList;
} ZQAssociationsToFollowInfoStruct;

typedef struct ZQAssociationsToFollowInfoList {
    unsigned int numItems;
    ZQAssociationsToFollowInfoStruct *associationsToFollowInfoList;
} ZQAssociationsToFollowInfoList;

typedef struct ZQDisplayStruct {
    unsigned int displayTag;
    ZQNameType label;
    unsigned int labelLocation;
    unsigned int type;
    unsigned int length;
    unsigned int numRows;
    unsigned int option;
    ZQLong32 x;
    ZQLong32 y;
} ZQDisplayStruct;

typedef struct ZQDisplayList {
    unsigned int numItems;
    ZQDisplayStruct *displayList;
} ZQDisplayList;

typedef struct ZQDisplayInstanceStruct {
    ZQInternalId vui; /* the view */
    ZQPropList props;
} ZQDisplayInstanceStruct;

typedef struct ZQDisplayInstanceList {
    /* Comes before the count, so this record lacks the usual order of a count followed by a
       pointer. A list with numItems 0 can still hold common properties, and releasing code must
       not return early on a zero count. */
    ZQPropList commonProps; /* common to all views */
    unsigned int numItems;
    ZQDisplayInstanceStruct *dInstanceList;
} ZQDisplayInstanceList;

/* The member dInstanceList has the same name as in ZQDisplayInstanceList but holds whole lists:
   view j of field i is dInstanceList[i].dInstanceList[j]. */
typedef struct ZQDisplayInstanceListList {
    unsigned int numItems;
    ZQDisplayInstanceList *dInstanceList;
} ZQDisplayInstanceListList;

/* Multi-form queries: several forms joined, nested or recursive. Each record has a plain form
 * and a Func form, which allows field functions. */

/* Types of a query-from item. */
#define ZQ_MULTI_SCHEMA_SCHEMA_NAME 0
#define ZQ_MULTI_SCHEMA_NESTED_QUERY 1
#define ZQ_MULTI_SCHEMA_RECURSIVE_QUERY 2

struct ZQMultiSchemaArithOpStruct;
struct ZQMultiSchemaFuncArithOpStruct;
struct ZQMultiSchemaQualifierStruct;
struct ZQMultiSchemaFuncQualifierStruct;
struct ZQMultiSchemaRelOpStruct;
struct ZQMultiSchemaFuncRelOpStruct;
struct ZQMultiSchemaValueSetFuncQueryStruct;
struct ZQMultiSchemaNestedQueryStruct;
struct ZQMultiSchemaNestedFuncQueryStruct;
struct ZQMultiSchemaRecursiveQueryStruct;
struct ZQMultiSchemaRecursiveFuncQueryStruct;

/* A field id is unique only within its form, so the alias says which query-from item is meant. If
   one form is joined to itself, both sides have the same field ids and just the aliases tell them
   apart. */
typedef struct ZQMultiSchemaFieldIdStruct {
    ZQNameType queryFromAlias;
    ZQInternalId fieldId;
} ZQMultiSchemaFieldIdStruct;

typedef struct ZQMultiSchemaFieldFuncStruct {
    ZQNameType queryFromAlias;
    ZQInternalId fieldId;
    int32_t funcId;
} ZQMultiSchemaFieldFuncStruct;

typedef struct ZQMultiSchemaFuncStatHistoryValue {
    ZQNameType queryFromAlias;
    /* 64 bits wide, unlike the ZQULong32 enumVal of ZQStatHistoryValue, so moving a value back to
       that type needs a range check. */
    uint64_t enumVal;
    unsigned int userOrTime;
    int32_t funcId;
} ZQMultiSchemaFuncStatHistoryValue;

typedef struct ZQMultiSchemaFuncCurrencyPartStruct {
    ZQMultiSchemaFieldFuncStruct fieldFunc;
    unsigned int partTag;
    ZQCurrencyCodeType currencyCode;
} ZQMultiSchemaFuncCurrencyPartStruct;

/* Follows ZQFieldValueOrArithStruct, but has no arms for a local variable or a ZQ_QUERY operand,
   and adds valueSetQuery for ZQ_VALUE_SET_QUERY. The status history, currency and value set query
   arms use the Func records even in this plain form. */
typedef struct ZQMultiSchemaFieldValueOrArithStruct {
    unsigned int tag;
    union {
        uint64_t noval_;
        ZQMultiSchemaFieldIdStruct fieldId;
        ZQValueStruct value;
        struct ZQMultiSchemaArithOpStruct *arithOp;
        ZQMultiSchemaFuncStatHistoryValue statHistory;
        ZQValueList valueSet;
        ZQMultiSchemaFuncCurrencyPartStruct *currencyField;
        struct ZQMultiSchemaValueSetFuncQueryStruct *valueSetQuery;
    } u;
} ZQMultiSchemaFieldValueOrArithStruct;

/* Differs from the plain operand in two arms: fieldFunc, which adds a function id to the field,
   and arithOp, which leads to arithmetic over Func operands. Code for the two types can share its
   handling of the other arms. */
typedef struct ZQMultiSchemaFieldFuncValueOrArithStruct {
    unsigned int tag;
    union {
        uint64_t noval_;
        ZQMultiSchemaFieldFuncStruct fieldFunc;
        ZQValueStruct value;
        struct ZQMultiSchemaFuncArithOpStruct *arithOp;
        ZQMultiSchemaFuncStatHistoryValue statHistory;
        ZQValueList valueSet;
        ZQMultiSchemaFuncCurrencyPartStruct *currencyField;
        struct ZQMultiSchemaValueSetFuncQueryStruct *valueSetQuery;
    } u;
} ZQMultiSchemaFieldFuncValueOrArithStruct;

typedef struct ZQMultiSchemaArithOpStruct {
    unsigned int operation;
    ZQMultiSchemaFieldValueOrArithStruct operandLeft;
    ZQMultiSchemaFieldValueOrArithStruct operandRight;
} ZQMultiSchemaArithOpStruct;

typedef struct ZQMultiSchemaFuncArithOpStruct {
    unsigned int operation;
    ZQMultiSchemaFieldFuncValueOrArithStruct operandLeft;
    ZQMultiSchemaFieldFuncValueOrArithStruct operandRight;
} ZQMultiSchemaFuncArithOpStruct;

typedef struct ZQMultiSchemaRelOpStruct {
    unsigned int operation;
    ZQMultiSchemaFieldValueOrArithStruct operandLeft;
    ZQMultiSchemaFieldValueOrArithStruct operandRight;
} ZQMultiSchemaRelOpStruct;

typedef struct ZQMultiSchemaFuncRelOpStruct {
    unsigned int operation;
    ZQMultiSchemaFieldFuncValueOrArithStruct operandLeft;
    ZQMultiSchemaFieldFuncValueOrArithStruct operandRight;
} ZQMultiSchemaFuncRelOpStruct;

typedef struct ZQMultiSchemaAndOrStruct {
    struct ZQMultiSchemaQualifierStruct *operandLeft;
    struct ZQMultiSchemaQualifierStruct *operandRight;
} ZQMultiSchemaAndOrStruct;

typedef struct ZQMultiSchemaQualifierStruct {
    unsigned int operation;
    union {
        ZQMultiSchemaAndOrStruct andor;
        struct ZQMultiSchemaQualifierStruct *notQual;
        ZQMultiSchemaRelOpStruct *relOp;
        /* Holds an alias and an id, where ZQQualifierStruct has a bare id in the same place, so
           conditions can't be converted by copying u. */
        ZQMultiSchemaFieldIdStruct fieldId;
    } u;
} ZQMultiSchemaQualifierStruct;

typedef struct ZQMultiSchemaFuncAndOrStruct {
    struct ZQMultiSchemaFuncQualifierStruct *operandLeft;
    struct ZQMultiSchemaFuncQualifierStruct *operandRight;
} ZQMultiSchemaFuncAndOrStruct;

/* The same tree as ZQMultiSchemaQualifierStruct with Func operands all the way down. The node
   types don't mix: a plain condition can't be hung below a node of this type. */
typedef struct ZQMultiSchemaFuncQualifierStruct {
    unsigned int operation;
    union {
        ZQMultiSchemaFuncAndOrStruct andor;
        struct ZQMultiSchemaFuncQualifierStruct *notQual;
        ZQMultiSchemaFuncRelOpStruct *relOp;
        ZQMultiSchemaFieldFuncStruct fieldFunc;
    } u;
} ZQMultiSchemaFuncQualifierStruct;

typedef struct ZQMultiSchemaFieldIdList {
    unsigned int numItems;
    ZQMultiSchemaFieldIdStruct *listPtr;
} ZQMultiSchemaFieldIdList;

typedef struct ZQMultiSchemaFieldFuncList {
    unsigned int numItems;
    ZQMultiSchemaFieldFuncStruct *listPtr;
} ZQMultiSchemaFieldFuncList;

typedef struct ZQMultiSchemaSortStruct {
    ZQMultiSchemaFieldIdStruct fieldId;
    unsigned int sortOrder;
} ZQMultiSchemaSortStruct;

typedef struct ZQMultiSchemaSortList {
    int32_t numItems; /* signed: a count of 0 or less is an empty list */
    ZQMultiSchemaSortStruct *listPtr;
} ZQMultiSchemaSortList;

typedef struct ZQMultiSchemaQueryFromStruct {
    unsigned int type; /* ZQ_MULTI_SCHEMA_... */
    /* The form name is inline, while the other two arms are pointers to queries that have
       query-from lists of their own. That lets queries nest to any depth, and copying or freeing
       such an item recurses for types 1 and 2. */
    union {
        ZQNameType schemaName;
        struct ZQMultiSchemaNestedQueryStruct *nestedQuery;
        struct ZQMultiSchemaRecursiveQueryStruct *recursiveQuery;
    } u;
    /* The name by which field ids elsewhere in the query refer to this item, so it must differ
       from the aliases of the other items. */
    ZQNameType queryFromAlias;
    unsigned int joinType;
    ZQMultiSchemaQualifierStruct *joinQual;
} ZQMultiSchemaQueryFromStruct;

typedef struct ZQMultiSchemaFuncQueryFromStruct {
    unsigned int type;
    union {
        ZQNameType schemaName;
        struct ZQMultiSchemaNestedFuncQueryStruct *nestedQuery;
        struct ZQMultiSchemaRecursiveFuncQueryStruct *recursiveQuery;
    } u;
    ZQNameType queryFromAlias;
    unsigned int joinType;
    /* Stays a plain qualifier even in the Func form, so a join condition can't compare function
       results. */
    ZQMultiSchemaQualifierStruct *joinQual;
} ZQMultiSchemaFuncQueryFromStruct;

typedef struct ZQMultiSchemaQueryFromList {
    unsigned int numItems;
    ZQMultiSchemaQueryFromStruct *listPtr;
} ZQMultiSchemaQueryFromList;

typedef struct ZQMultiSchemaFuncQueryFromList {
    unsigned int numItems;
    ZQMultiSchemaFuncQueryFromStruct *listPtr;
} ZQMultiSchemaFuncQueryFromList;

typedef struct ZQMultiSchemaNestedQueryStruct {
    ZQMultiSchemaQueryFromList queryFromList;
    ZQMultiSchemaFieldIdList getListFields;
    ZQMultiSchemaQualifierStruct *qualifier;
} ZQMultiSchemaNestedQueryStruct;

/* Separates two filters, as SQL does: qualifier is plain and works on single rows, while having
   takes Func operands and works on the groups formed by groupBy. A condition on a function result
   therefore belongs in having. */
typedef struct ZQMultiSchemaNestedFuncQueryStruct {
    ZQMultiSchemaFuncQueryFromList queryFromList;
    ZQMultiSchemaFieldFuncList getListFuncs;
    ZQMultiSchemaQualifierStruct *qualifier;
    ZQMultiSchemaFieldIdList groupBy;
    ZQMultiSchemaFuncQualifierStruct *having;
} ZQMultiSchemaNestedFuncQueryStruct;

/* startQual picks the entries to begin with, and recursionQual ties each further level to the one
   before it through recursiveSchemaAlias. levelsToRetrieve limits the depth and is signed, so
   check its sign before using it as a count. */
typedef struct ZQMultiSchemaRecursiveQueryStruct {
    ZQNameType recursiveSchemaAlias;
    ZQMultiSchemaQueryFromList queryFromList;
    ZQMultiSchemaFieldIdList getListFields;
    ZQMultiSchemaQualifierStruct *startQual;
    ZQMultiSchemaQualifierStruct *recursionQual;
    int32_t levelsToRetrieve;
} ZQMultiSchemaRecursiveQueryStruct;

typedef struct ZQMultiSchemaRecursiveFuncQueryStruct {
    ZQNameType recursiveSchemaAlias;
    ZQMultiSchemaFuncQueryFromList queryFromList;
    ZQMultiSchemaFieldFuncList getListFuncs;
    ZQMultiSchemaQualifierStruct *startQual;
    ZQMultiSchemaQualifierStruct *recursionQual;
    int32_t levelsToRetrieve;
    ZQMultiSchemaFieldIdList groupBy;
    ZQMultiSchemaFuncQualifierStruct *having;
} ZQMultiSchemaRecursiveFuncQueryStruct;

typedef struct ZQMultiSchemaValueSetQueryStruct {
    ZQMultiSchemaQueryFromList queryFromList;
    ZQMultiSchemaFieldIdStruct fieldId;
    ZQMultiSchemaQualifierStruct *qualifier;
} ZQMultiSchemaValueSetQueryStruct;

/* The target of valueSetQuery in both operand types. It yields the values of one field, which is
   why fieldId is a single record where the nested queries have a list. */
typedef struct ZQMultiSchemaValueSetFuncQueryStruct {
    ZQMultiSchemaFuncQueryFromList queryFromList;
    ZQMultiSchemaFieldIdStruct fieldId;
    ZQMultiSchemaQualifierStruct *qualifier;
    ZQMultiSchemaFieldIdList groupBy;
    ZQMultiSchemaFuncQualifierStruct *having;
} ZQMultiSchemaValueSetFuncQueryStruct;

typedef struct ZQMultiSchemaFieldValueStruct {
    ZQMultiSchemaFieldIdStruct fieldId;
    ZQValueStruct value;
} ZQMultiSchemaFieldValueStruct;

typedef struct ZQMultiSchemaFieldFuncValueStruct {
    /* Named fieldId as in the plain record, but it also carries funcId. Results for the same field
       under two functions differ just in that number, so a lookup has to compare it too. */
    ZQMultiSchemaFieldFuncStruct fieldId;
    ZQValueStruct value;
} ZQMultiSchemaFieldFuncValueStruct;

typedef struct ZQMultiSchemaFieldValueList {
    unsigned int numItems;
    ZQMultiSchemaFieldValueStruct *listPtr;
} ZQMultiSchemaFieldValueList;

typedef struct ZQMultiSchemaFieldFuncValueList {
    unsigned int numItems;
    ZQMultiSchemaFieldFuncValueStruct *listPtr;
} ZQMultiSchemaFieldFuncValueList;

/* A list of rows: value j of row i is listPtr[i].listPtr[j].value. Release the values of each row,
   then the row's array, then the outer array. */
typedef struct ZQMultiSchemaFieldValueListList {
    unsigned int numItems;
    ZQMultiSchemaFieldValueList *listPtr;
} ZQMultiSchemaFieldValueListList;

typedef struct ZQMultiSchemaFieldFuncValueListList {
    unsigned int numItems;
    ZQMultiSchemaFieldFuncValueList *listPtr;
} ZQMultiSchemaFieldFuncValueListList;

ZQ_EXTERN_C_END

#endif
