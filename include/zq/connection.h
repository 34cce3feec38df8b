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

/* Asks the control record's server for the listed options (ZQ_SERVER_INFO_...), answered in the
 * order asked. serverInfo (out): the reply's list, overwritten unreleased;
 * FreeZQServerInfoList(.., FALSE). An option the server does not know gives
 * ZQ_ERROR_UNKNOWN_SERVER_OPTION with its number; the known ones are still answered.
 * status (out): FreeZQStatusList(status, FALSE) after the call; so for every call below. */
ZQ_EXPORT int ZQGetServerInfo(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                              ZQServerInfoList *serverInfo, ZQStatusList *status);
/* Chooses the RPC program and fixed TCP port for server (NULL: the control record's; 0 and 0:
 * the port mapper's), overriding ZQRPC and ZQTCPPORT; the session's connections to it are
 * dropped and made again at the next call. rpcProgramNum is 0 (no private program: each queue's
 * own), 390600, 390619 to 390669 or 390680 to 390694 (ZQRPC also takes 390603, and refuses 0);
 * port is 0 to 65535. Another value: ZQ_ERROR_BAD_RPC_PROGRAM or ZQ_ERROR_BAD_TCP_PORT with the
 * number. */
ZQ_EXPORT int ZQSetServerPort(ZQControlStruct *control, const char *server, int port,
                              int rpcProgramNum, ZQStatusList *status);
/* May run on another thread than the session's: shuts down the session's connections to the
 * control record's server, which ends a call of the session that waits on it with an error; the
 * next call connects again. No connection to that server: ZQ_ERROR_NO_MEMORY. */
ZQ_EXPORT int ZQCloseNetworkConnections(ZQControlStruct *control, ZQStatusList *status);

/* Install the session's callback for the user name, the authentication string, or the native
 * authentication text (NULL removes it); the library asks it at the next call that needs it.
 * Only the session is checked. */
ZQ_EXPORT int ZQSetUserNameSource(ZQControlStruct *control, ZQ_PLUGIN_GETUSER_FUNCTION userSource,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQSetAuthStringSource(ZQControlStruct *control,
                                    ZQ_PLUGIN_GETAUTHSTRING_FUNCTION authSource,
                                    ZQStatusList *status);
ZQ_EXPORT int ZQSetNativeAuthenticationSource(ZQControlStruct *control,
                                              ZQ_PLUGIN_GETUSERAUTHINFO_FUNCTION nativeAuthSource,
                                              ZQStatusList *status);
/* Sets (or with NULL or "" ends) the user this administrator's session acts as on the control
 * record's server; ending it releases the impersonated user on the server. Servers below protocol
 * 12: ZQ_ERROR_CALL_NOT_SUPPORTED. */
ZQ_EXPORT int ZQSetImpersonatedUser(ZQControlStruct *control, const char *impersonatedUser,
                                    ZQStatusList *status);

/* Client-managed transactions (servers of protocol 18 on; older ones give
 * ZQ_ERROR_CALL_NOT_SUPPORTED). Begin opens one on the control record's server: every later call
 * of the session to that server runs in it. transactionHandle (out): *transactionHandle
 * receives a new text; the caller free()s it. One already in force: ZQ_ERROR_TRANSACTION_IN_FORCE;
 * a reply without a handle: ZQ_ERROR_NO_TRANSACTION_HANDLE. */
ZQ_EXPORT int ZQBeginClientManagedTransaction(ZQControlStruct *control, char **transactionHandle,
                                              ZQStatusList *status);
/* Ends the transaction in force on the server (transactionOptions: commit or roll back, as the
 * server defines them) and forgets its handle. */
ZQ_EXPORT int ZQEndClientManagedTransaction(ZQControlStruct *control, int transactionOptions,
                                            ZQStatusList *status);
/* Makes the session's later calls to the server join the transaction of transactionHandle (one
 * another session began); ZQRemoveClientManagedTransaction leaves it without ending it. */
ZQ_EXPORT int ZQSetClientManagedTransaction(ZQControlStruct *control, const char *transactionHandle,
                                            ZQStatusList *status);
ZQ_EXPORT int ZQRemoveClientManagedTransaction(ZQControlStruct *control, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
