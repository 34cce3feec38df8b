/* zqapi public types: the control record a caller passes as the first argument of every call. */
#ifndef ZQ_CONTROL_H
#define ZQ_CONTROL_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

#define ZQ_MAX_LOCALE_NAME 64
#define ZQ_MAX_CHARSET 15
#define ZQ_MAX_TZ 64
#define ZQ_MAX_FORMAT 32
#define ZQ_MAX_SEPARATORS 15

typedef struct ZQLocalizationInfo {
    char locale[ZQ_MAX_LOCALE_NAME + 1];
    char charSet[ZQ_MAX_CHARSET + 1];
    char timeZone[ZQ_MAX_TZ + 1];
    char customDateFormat[ZQ_MAX_FORMAT + 1];
    char customTimeFormat[ZQ_MAX_FORMAT + 1];
    char separators[ZQ_MAX_SEPARATORS + 1];
} ZQLocalizationInfo;

/* The caller's side of a session. sessionId is an opaque handle set by ZQInitialization, never
 * given to another session of the process, and 0 once ZQTermination ended the session. */
typedef struct ZQControlStruct {
    ZQLong32 cacheId;
    ZQTimestamp operationTime;
    ZQAccessNameType user;
    ZQPasswordType password;
    ZQLocalizationInfo localeInfo;
    uintptr_t sessionId;
    ZQAuthType authString;
    char server[ZQ_MAX_SERVER_SIZE + 1];
} ZQControlStruct;

ZQ_EXTERN_C_END

#endif
