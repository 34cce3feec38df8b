/* zqapi public calls: opening and closing a session, and the list of servers. */
#ifndef ZQ_SESSION_H
#define ZQ_SESSION_H

#include <zq/control.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Opens a session; control->sessionId receives its handle. No server is contacted.
 * control (out): sessionId is released by ZQTermination, never by the caller.
 * The first call of the process sets NLSPATH, LANG and the locale (see <zq/zq.h>). */
ZQ_EXPORT int ZQInitialization(ZQControlStruct *control, ZQStatusList *status);
/* Opens a session whose call recorder writes to the named files. */
ZQ_EXPORT int ZQInitializationWithLogs(ZQControlStruct *control, const char *apiCmdLog,
                                       const char *apiResLog, ZQBoolean logInitAndTerm,
                                       ZQStatusList *status);
/* Closes a session and releases everything it holds. */
ZQ_EXPORT int ZQTermination(ZQControlStruct *control, ZQStatusList *status);
/* The servers named in the NIS map "zq", else in the file "zq" under ZQCONFIGDIR.
 * serverList (out): overwritten unreleased; FreeZQServerNameList(serverList, FALSE). */
ZQ_EXPORT int ZQGetListServer(ZQControlStruct *control, ZQServerNameList *serverList,
                              ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
