/* zqapi public calls: server information, the server's port and program, closing a session's
 * network connections from another thread, the callbacks that give the user name and the
 * authentication texts, impersonation, and client-managed transactions. */
#ifndef ZQ_CONNECTION_H
#define ZQ_CONNECTION_H

#include <zq/control.h>
#include <zq/records_definition.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Callbacks asked when a call's control record lacks the user or the authentication string
 * (each fills the buffer it is given), and for a native authentication text (what = 1; sets
 * *text, returns 0 on success; the library copies the text and never frees it). They run on the
 * thread of the call, without any library lock held. */
typedef int (*ZQ_PLUGIN_GETUSER_FUNCTION)(char *user);
typedef int (*ZQ_PLUGIN_GETAUTHSTRING_FUNCTION)(char *authString);
typedef int (*ZQ_PLUGIN_GETUSERAUTHINFO_FUNCTION)(int what, char **text);

/* Asks the server for the listed options.
 * serverInfo (out): the reply's list, overwritten unreleased; FreeZQServerInfoList(.., FALSE).
 * status (out): FreeZQStatusList(status, FALSE) after the call; so for every call below. */
ZQ_EXPORT int ZQGetServerInfo(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                              ZQServerInfoList *serverInfo, ZQStatusList *status);
/* Chooses the RPC program and fixed TCP port for a server (0 and 0: the port mapper's). */
ZQ_EXPORT int ZQSetServerPort(ZQControlStruct *control, const char *server, int port,
                              int rpcProgramNum, ZQStatusList *status);
/* May run on another thread than the session's: closes the session's connections, which ends
 * a call of the session that waits on the server. */
ZQ_EXPORT int ZQCloseNetworkConnections(ZQControlStruct *control, ZQStatusList *status);

ZQ_EXPORT int ZQSetUserNameSource(ZQControlStruct *control, ZQ_PLUGIN_GETUSER_FUNCTION userSource,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQSetAuthStringSource(ZQControlStruct *control,
                                    ZQ_PLUGIN_GETAUTHSTRING_FUNCTION authSource,
                                    ZQStatusList *status);
ZQ_EXPORT int ZQSetNativeAuthenticationSource(ZQControlStruct *control,
                                              ZQ_PLUGIN_GETUSERAUTHINFO_FUNCTION nativeAuthSource,
                                              ZQStatusList *status);
/* Sets (or with NULL or "" ends) the user this administrator's session acts as on the server. */
ZQ_EXPORT int ZQSetImpersonatedUser(ZQControlStruct *control, const char *impersonatedUser,
                                    ZQStatusList *status);

/* Client-managed transactions.
 * transactionHandle (out): *transactionHandle receives a new text; the caller free()s it. */
ZQ_EXPORT int ZQBeginClientManagedTransaction(ZQControlStruct *control, char **transactionHandle,
                                              ZQStatusList *status);
ZQ_EXPORT int ZQEndClientManagedTransaction(ZQControlStruct *control, int transactionOptions,
                                            ZQStatusList *status);
ZQ_EXPORT int ZQSetClientManagedTransaction(ZQControlStruct *control, const char *transactionHandle,
                                            ZQStatusList *status);
ZQ_EXPORT int ZQRemoveClientManagedTransaction(ZQControlStruct *control, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
