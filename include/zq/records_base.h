/* zqapi public types: the base records every result is built from: identifier, name and text
 * lists, the value record and its data types, currency, attachments, property lists, field
 * values and entry lists. Every pointer member is a heap block owned by the record holding it. */
#ifndef ZQ_RECORDS_BASE_H
#define ZQ_RECORDS_BASE_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Data types of ZQValueStruct (and of fields and limits). */
#define ZQ_DATA_TYPE_NULL 0
#define ZQ_DATA_TYPE_KEYWORD 1
#define ZQ_DATA_TYPE_INTEGER 2
#define ZQ_DATA_TYPE_REAL 3
#define ZQ_DATA_TYPE_CHAR 4
#define ZQ_DATA_TYPE_DIARY 5
#define ZQ_DATA_TYPE_ENUM 6
#define ZQ_DATA_TYPE_TIME 7
#define ZQ_DATA_TYPE_BITMASK 8
#define ZQ_DATA_TYPE_BYTES 9
#define ZQ_DATA_TYPE_DECIMAL 10
#define ZQ_DATA_TYPE_ATTACH 11
#define ZQ_DATA_TYPE_CURRENCY 12
#define ZQ_DATA_TYPE_DATE 13
#define ZQ_DATA_TYPE_TIME_OF_DAY 14
#define ZQ_DATA_TYPE_JOIN 30
#define ZQ_DATA_TYPE_TRIM 31
#define ZQ_DATA_TYPE_CONTROL 32
#define ZQ_DATA_TYPE_TABLE 33
#define ZQ_DATA_TYPE_COLUMN 34
#define ZQ_DATA_TYPE_PAGE 35
#define ZQ_DATA_TYPE_PAGE_HOLDER 36
#define ZQ_DATA_TYPE_ATTACH_POOL 37
#define ZQ_DATA_TYPE_ULONG 40
#define ZQ_DATA_TYPE_COORDS 41
#define ZQ_DATA_TYPE_VIEW 42
#define ZQ_DATA_TYPE_DISPLAY 43

/* Kinds of attachment location. */
#define ZQ_LOC_FILENAME 1
#define ZQ_LOC_BUFFER 2

typedef struct ZQEntryIdList {
    unsigned int numItems;
    ZQEntryIdType *entryIdList; /* one id per member form of a join entry */
} ZQEntryIdList;

typedef struct ZQEntryIdListList {
    unsigned int numItems;
    ZQEntryIdList *entryIdList;
} ZQEntryIdListList;

typedef struct ZQInternalIdList {
    unsigned int numItems;
    ZQInternalId *internalIdList;
} ZQInternalIdList;

typedef struct ZQInternalIdListList {
    unsigned int numItems;
    ZQInternalIdList *internalIdListList;
} ZQInternalIdListList;

typedef struct ZQNameList {
    unsigned int numItems;
    ZQNameType *nameList;
} ZQNameList;

typedef struct ZQFileNameList {
    unsigned int numItems;
    ZQFileNameType *fileNameList;
} ZQFileNameList;

typedef struct ZQEnumItemStruct {
    ZQNameType itemName;
    ZQULong32 itemNumber;
} ZQEnumItemStruct;

typedef struct ZQEnumItemList {
    unsigned int numItems;
    ZQEnumItemStruct *enumItemList;
} ZQEnumItemList;

typedef struct ZQAccessNameList {
    unsigned int numItems;
    ZQAccessNameType *nameList;
} ZQAccessNameList;

typedef struct ZQPasswordList {
    unsigned int numItems;
    ZQPasswordType *nameList;
} ZQPasswordList;

typedef struct ZQHostIDTypeList {
    unsigned int numItems;
    ZQHostIDType *idList;
} ZQHostIDTypeList;

typedef struct ZQLocaleList {
    unsigned int numItems;
    ZQLocaleType *localeList;
} ZQLocaleList;

typedef struct ZQTextStringList {
    unsigned int numItems;
    char **stringList; /* each string its own block */
} ZQTextStringList;

typedef struct ZQTimestampList {
    unsigned int numItems;
    ZQTimestamp *timestampList;
} ZQTimestampList;

typedef struct ZQUnsignedIntList {
    unsigned int numItems;
    unsigned int *intList;
} ZQUnsignedIntList;

typedef struct ZQBooleanList {
    unsigned int numItems;
    ZQBoolean *booleanList;
} ZQBooleanList;

typedef struct ZQBooleanListList {
    unsigned int numItems;
    ZQBooleanList *booleanList;
} ZQBooleanListList;

typedef struct ZQCoordStruct {
    ZQLong32 x;
    ZQLong32 y;
} ZQCoordStruct;

typedef struct ZQCoordList {
    unsigned int numItems;
    ZQCoordStruct *coords;
} ZQCoordList;

typedef struct ZQByteList {
    ZQULong32 type; /* the kind of bytes */
    ZQULong32 noval_;
    unsigned int numItems;
    unsigned char *bytes;
} ZQByteList;

typedef struct ZQBufStruct {
    ZQULong32 bufSize;
    unsigned char *buffer;
} ZQBufStruct;

typedef struct ZQLocStruct {
    unsigned int locType; /* ZQ_LOC_FILENAME or ZQ_LOC_BUFFER */
    union {
        char *filename;
        ZQBufStruct buf;
    } u;
} ZQLocStruct;

typedef struct ZQAttachStruct {
    char *name;
    ZQLong32 origSize; /* before compression */
    ZQLong32 compSize;
    ZQLocStruct loc;
} ZQAttachStruct;

typedef struct ZQFuncCurrencyStruct {
    char *value; /* the amount as decimal text */
    ZQCurrencyCodeType currencyCode;
} ZQFuncCurrencyStruct;

typedef struct ZQFuncCurrencyList {
    unsigned int numItems;
    ZQFuncCurrencyStruct *funcCurrencyList;
} ZQFuncCurrencyList;

typedef struct ZQCurrencyStruct {
    char *value;
    ZQCurrencyCodeType currencyCode;
    ZQTimestamp conversionDate;
    ZQFuncCurrencyList funcList; /* the amount in the functional currencies */
} ZQCurrencyStruct;

typedef struct ZQCurrencyList {
    unsigned int numItems;
    ZQCurrencyStruct *currencyList;
} ZQCurrencyList;

/* A value of one of the data types; dataType selects the arm of u. The argument checks turn a
 * value of a pointer type with a NULL pointer (a currency without its value text) into a NULL
 * value: dataType becomes 0 and the pointer is left alone, so a currency record behind it is then
 * the caller's to free. */
typedef struct ZQValueStruct {
    unsigned int dataType;
    union {
        uint64_t noval_;
        unsigned int keyNum;
        ZQLong32 intVal;
        double realVal;
        char *charVal; /* also for view (42) and display (43) */
        char *diaryVal;
        ZQULong32 enumVal;
        ZQTimestamp timeVal;
        ZQULong32 maskVal;
        ZQByteList *byteListVal;
        char *decimalVal;
        ZQAttachStruct *attachVal;
        ZQCurrencyStruct *currencyVal;
        int32_t dateVal;
        ZQTime timeOfDayVal;
        ZQULong32 ulongVal;
        ZQCoordList *coordListVal;
        void *ptrVal; /* never followed by a release */
    } u;
} ZQValueStruct;

typedef struct ZQValueList {
    unsigned int numItems;
    ZQValueStruct *valueList;
} ZQValueList;

typedef struct ZQValueListList {
    unsigned int numItems;
    ZQValueList *valueListList;
} ZQValueListList;

typedef struct ZQPropStruct {
    ZQULong32 prop; /* property id */
    ZQValueStruct value;
} ZQPropStruct;

typedef struct ZQPropList {
    unsigned int numItems;
    ZQPropStruct *props;
} ZQPropList;

typedef struct ZQPropListList {
    unsigned int numItems;
    ZQPropList *propsList;
} ZQPropListList;

typedef struct ZQImageDataStruct {
    unsigned int numItems; /* byte count */
    unsigned char *bytes;
} ZQImageDataStruct;

typedef struct ZQImageDataList {
    unsigned int numItems;
    ZQImageDataStruct *imageList;
} ZQImageDataList;

typedef struct ZQFieldValueStruct {
    ZQInternalId fieldId;
    ZQValueStruct value;
} ZQFieldValueStruct;

typedef struct ZQFieldValueList {
    unsigned int numItems;
    ZQFieldValueStruct *fieldValueList;
} ZQFieldValueList;

typedef struct ZQFieldValueListList {
    unsigned int numItems;
    ZQFieldValueList *valueListList;
} ZQFieldValueListList;

#define ZQ_MAX_SEPARATOR_SIZE 10

typedef struct ZQEntryListFieldStruct {
    ZQInternalId fieldId;
    unsigned int columnWidth;
    char separator[ZQ_MAX_SEPARATOR_SIZE];
} ZQEntryListFieldStruct;

typedef struct ZQEntryListFieldList {
    unsigned int numItems;
    ZQEntryListFieldStruct *fieldsList;
} ZQEntryListFieldList;

typedef struct ZQEntryListFieldListList {
    unsigned int numItems;
    ZQEntryListFieldList *listFieldList;
} ZQEntryListFieldListList;

typedef struct ZQEntryListStruct {
    ZQEntryIdList entryId;
    char *shortDesc;
} ZQEntryListStruct;

typedef struct ZQEntryListList {
    unsigned int numItems;
    ZQEntryListStruct *entryList;
} ZQEntryListList;

typedef struct ZQEntryListFieldValueStruct {
    ZQEntryIdList entryId;
    ZQFieldValueList *entryValues; /* allocated by itself */
} ZQEntryListFieldValueStruct;

typedef struct ZQEntryListFieldValueList {
    unsigned int numItems;
    ZQEntryListFieldValueStruct *entryList;
} ZQEntryListFieldValueList;

/* type 1: the forms of a workflow object, in a list allocated by itself. */
#define ZQ_WORKFLOW_CONNECT_SCHEMA_LIST 1

typedef struct ZQWorkflowConnectStruct {
    unsigned int type;
    union {
        ZQNameList *schemaList;
    } u;
} ZQWorkflowConnectStruct;

typedef struct ZQWorkflowConnectList {
    unsigned int numItems;
    ZQWorkflowConnectStruct *workflowConnectList;
} ZQWorkflowConnectList;

ZQ_EXTERN_C_END

#endif
