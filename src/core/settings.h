/* Session settings read when a session opens (time-outs, overlay groups), and the code-set
 * substitution applied to every call's control record. */
#ifndef ZQ_CORE_SETTINGS_H
#define ZQ_CORE_SETTINGS_H

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_DEFAULT_TIMEOUT_NORMAL 120
#define ZQ_DEFAULT_TIMEOUT_LONG 300
#define ZQ_DEFAULT_TIMEOUT_XLONG 1800

/* Reads ZQAPITIMEOUTS; warning 68 with the value when a field is not a whole number of seconds
 * or there are more than three (the leading number of each of the first three is still taken). */
void setTimeouts(ZQSessionControlBlock *pSCB, ZQStatusList *status);
void setOverlayGroup(ZQSessionControlBlock *pSCB);
char *mbstrscan(char **sp, const char *sep);
int spoofServerCodeSet(int s);
/* Converts a password between the client's and the server's code set when one of them is UTF-8:
 * 0 with *outPassword NULL (send it as it is) or a new text the caller wipes and frees; 154 without
 * memory; 559 when it cannot be converted or is longer than 30 bytes converted (nothing kept). */
int TranscodePassword(ZQSessionControlBlock *pSCB, const char *inPassword, char **outPassword);

ZQ_EXTERN_C_END

#endif
