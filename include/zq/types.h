/* zqapi public types: the scalar and name types every caller-facing record is built from, the
 * return codes of the API calls and the status list that every call fills. */
#ifndef ZQ_TYPES_H
#define ZQ_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZQ_EXTERN_C_BEGIN extern "C" {
#define ZQ_EXTERN_C_END }
#else
#define ZQ_EXTERN_C_BEGIN
#define ZQ_EXTERN_C_END
#endif

#if defined(__GNUC__)
#define ZQ_EXPORT __attribute__((visibility("default")))
#else
#define ZQ_EXPORT
#endif

ZQ_EXTERN_C_BEGIN

typedef unsigned char ZQBoolean;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef uint32_t ZQInternalId;
typedef uint32_t ZQULong32;
typedef int32_t ZQLong32;
typedef int32_t ZQTimestamp;
typedef int32_t ZQTime;

/* Name types: fixed character arrays stored inside their records, terminator included. */
#define ZQ_MAX_ENTRYID_SIZE 15
#define ZQ_MAX_NAME_SIZE 254
#define ZQ_MAX_ACCESS_NAME_SIZE 254
#define ZQ_MAX_FILENAME_SIZE 255
#define ZQ_MAX_PASSWORD_SIZE 30
#define ZQ_MAX_HOSTID_SIZE 100
#define ZQ_MAX_SERVER_SIZE 64
#define ZQ_MAX_LOCALE_SIZE 64
#define ZQ_MAX_AUTH_SIZE 2047
#define ZQ_MAX_LANG_SIZE 15
#define ZQ_MAX_MESSAGE_SIZE 255

typedef char ZQEntryIdType[ZQ_MAX_ENTRYID_SIZE + 1];
typedef char ZQNameType[ZQ_MAX_NAME_SIZE + 1];
typedef char ZQAccessNameType[ZQ_MAX_ACCESS_NAME_SIZE + 1];
typedef char ZQFileNameType[ZQ_MAX_FILENAME_SIZE + 1];
typedef char ZQPasswordType[ZQ_MAX_PASSWORD_SIZE + 1];
typedef char ZQHostIDType[ZQ_MAX_HOSTID_SIZE + 1];
typedef char ZQServerNameType[ZQ_MAX_SERVER_SIZE + 1];
typedef char ZQLocaleType[ZQ_MAX_LOCALE_SIZE + 1];
typedef char ZQCurrencyCodeType[4];
typedef char ZQAuthType[ZQ_MAX_AUTH_SIZE + 1];

/* Return codes of the API calls; otherwise a call returns the worst message type of its list. */
#define ZQ_RETURN_OK 0
#define ZQ_RETURN_WARNING 1
#define ZQ_RETURN_ERROR 2
#define ZQ_RETURN_FATAL 3
#define ZQ_RETURN_BAD_STATUS 4

/* Message types of a status item. */
#define ZQ_RETURN_NOTE 0

/* One message of a status list. */
typedef struct ZQStatusStruct {
    unsigned int messageType; /* 0 note, 1 warning, 2 error, 3 fatal */
    ZQLong32 messageNum;
    char *messageText;  /* catalogue text, at most 255 bytes */
    char *appendedText; /* caller-specific detail or NULL, at most 255 bytes */
} ZQStatusStruct;

/* A counted array of messages, worst type first, newest first within a type. */
typedef struct ZQStatusList {
    unsigned int numItems;
    ZQStatusStruct *statusList;
} ZQStatusList;

typedef struct ZQStatusListList {
    unsigned int numItems;
    ZQStatusList *statusListList;
} ZQStatusListList;

/* The names of the servers a caller may connect to. */
typedef struct ZQServerNameList {
    unsigned int numItems;
    ZQServerNameType *nameList;
} ZQServerNameList;

ZQ_EXTERN_C_END

#endif
