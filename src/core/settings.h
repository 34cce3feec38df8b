/* Session settings read when a session opens (time-outs, overlay groups), and the code-set
 * substitution applied to every call's control record. */
#ifndef ZQ_CORE_SETTINGS_H
#define ZQ_CORE_SETTINGS_H

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_DEFAULT_TIMEOUT_NORMAL 120
#define ZQ_DEFAULT_TIMEOUT_LONG 300
#define ZQ_DEFAULT_TIMEOUT_XLONG 1800

void setTimeouts(ZQSessionControlBlock *pSCB);
void setOverlayGroup(ZQSessionControlBlock *pSCB);
char *mbstrscan(char **sp, const char *sep);
int spoofServerCodeSet(int s);

ZQ_EXTERN_C_END

#endif
