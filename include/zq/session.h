/* zqapi public calls: opening and closing a session, and the list of servers. */
#ifndef ZQ_SESSION_H
#define ZQ_SESSION_H

#include <zq/control.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Opens a session and reads the settings of the environment (warning ZQ_WARN_BAD_SETTING for a
 * value it cannot read); control->sessionId receives its handle. No server is contacted.
 * control (out): sessionId is released by ZQTermination, never by the caller.
 * The first call of the process sets NLSPATH, LANG and the locale (see <zq/zq.h>). */
ZQ_EXPORT int ZQInitialization(ZQControlStruct *control, ZQStatusList *status);
/* ZQInitialization whose call recorder writes to the files apiCmdLog and apiResLog (when
 * ZQAPILOGGING switches it on); logInitAndTerm FALSE leaves this call and ZQTermination out of
 * the files. A record naming a live session gets a new one; the old one stays open. */
ZQ_EXPORT int ZQInitializationWithLogs(ZQControlStruct *control, const char *apiCmdLog,
                                       const char *apiResLog, ZQBoolean logInitAndTerm,
                                       ZQStatusList *status);
/* Closes a session: releases the user on each server it is connected to, closes the
 * connections and releases everything the session holds; control->sessionId becomes 0. Unlike
 * the other calls, a record that names no session returns 0 with no message, and a NULL status
 * list returns 0 and closes nothing (the session stays open). */
ZQ_EXPORT int ZQTermination(ZQControlStruct *control, ZQStatusList *status);
/* The servers named in the NIS map "zq", else in the file "zq" under ZQCONFIGDIR.
 * serverList (out): overwritten unreleased; FreeZQServerNameList(serverList, FALSE). */
ZQ_EXPORT int ZQGetListServer(ZQControlStruct *control, ZQServerNameList *serverList,
                              ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
