/* The request core: the wire control record and its property list, the dispatcher with its
 * step-down and retry rules, the RPC call wrapper, the key exchange, the workflow trace log and
 * client-managed transactions. Relies on the generated wire records (zq_schema.h), the client
 * stubs (reached through the stub table below) and the transport layer. */
#ifndef ZQ_CORE_REQUEST_H
#define ZQ_CORE_REQUEST_H

#include <rpc/rpc.h>

#include <zq/connection.h>
#include <zq/records_definition.h>

#include "core/connection.h"
#include "versions/mapper_table.h"
#include "zq_schema.h"

ZQ_EXTERN_C_BEGIN

/* The protocol versions at which encryption changes: the encryption information and the key
 * exchange exist from version 8; calls are sealed from version 10 with any provider, from 8 only
 * with the encryption companion library loaded (the wrapper's rule, ZqVersionSealsCalls). */
#define ZQ_VERSION_KEY_EXCHANGE 8u
#define ZQ_VERSION_SEALED_BUILTIN 10u
ZQBoolean ZqVersionSealsCalls(unsigned int version);

/* Every client stub has this shape: argument record and client handle in, result record (in a
 * session slot) or NULL out. Callers hand the dispatcher the address of the stub pointer. */

/* The stubs the core itself calls. The library's table holds the generated stubs of protocol 21;
 * a test installs fakes in their place. An entry that is NULL makes the call fail with 90. */
typedef struct ZqCoreStubs {
    ZqStubProc getServerInfo;      /* zqgetserverinfo_21 */
    ZqStubProc getEncryptInfo;     /* zqgetencryptinfo_21 (always clear) */
    ZqStubProc keyExchangeBegin;   /* zqkeyexchangebegin_21 (always clear) */
    ZqStubProc keyExchangeFinal;   /* zqkeyexchangefinal_21 (always clear) */
    ZqStubProc releaseCurrentUser; /* zqreleasecurrentuser_21 */
    ZqStubProc beginTransaction;   /* zqbegintransaction_21 */
    ZqStubProc endTransaction;     /* zqendtransaction_21 */
} ZqCoreStubs;
const ZqCoreStubs *ZqGetCoreStubs(void);
/* Installs a stub table that outlives its installation (NULL: the generated stubs); gives the
 * table installed before. */
const ZqCoreStubs *ZqSetCoreStubs(const ZqCoreStubs *stubs);
ZQBoolean ZqStubIsBulkEntry21(ZqStubProc proc);
/* Where the status list lies in a stub's result record, or NULL. */
ZQStatusList *ZqCoreGetStatus(ZqStubProc rpcProc, void *result);
/* Installs the size-limit and encryption steps into zq_clnt_call (once per process). */
void ZqInstallCallHooks(void);

/* The version mappers the dispatcher uses, the versions layer's table unless another is
 * installed (NULL puts it back); the Set call gives the table installed before. */
const ZqMapperTable *ZqGetMapperTable(void);
const ZqMapperTable *ZqSetMapperTable(const ZqMapperTable *mappers);

/* The check of a control record that the core's calls make before anything else: the core's own
 * (a session, and a user name or a source of one) unless a validating layer installs a stricter
 * one (NULL puts the core's back); the Set call gives the checks installed before. */
typedef struct ZqControlChecks {
    int (*validate)(ZQControlStruct *control, ZQStatusList *status);
} ZqControlChecks;
const ZqControlChecks *ZqSetControlChecks(const ZqControlChecks *checks);
int ZqCoreValidateControl(ZQControlStruct *control, ZQStatusList *status);

/* Wire control record helpers. The authentication string travels as a byte list of this type. */
#define ZQ_AUTH_STRING_TYPE 7
void CleanLocaleInfo11(ZqStubProc rpcProc, void *parmOut);
void CleanControlStruct12(ZqStubProc rpcProc, void *parmOut);
void FreeCtrlStruct12Allocations(ZqControlStruct12 *ctrl12);
void FreeZqControlStruct12(ZqControlStruct12 *value, ZQBoolean freeStruct);
int ZqCopyControlStruct12(ZqControlStruct12 *des, const ZqControlStruct12 *src);

/* Dispatcher. */
ZQBoolean ZQRPCCallServer(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                          ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag, int timeout,
                          int timeoutError, unsigned int serverCode, int apiType,
                          ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                          ZQStatusList *status);
ZQBoolean ZQRPCCallServer1(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                           ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                           int timeout, int timeoutError, unsigned int serverCode, int apiType,
                           ZqControlStruct12 *controlIn, void *parmIn, void **parmOut,
                           ZQStatusList *status);
ZQBoolean IssueRPCToZQServer(ZQControlStruct *control, ZqStubProc *rpcProc, ZQBoolean retryFlag,
                             ZQBoolean keyExchangeRetryFlag, ZQBoolean encToggleRetryFlag,
                             int timeout, int timeoutError, unsigned int serverCode, int apiType,
                             void *parmIn, void **parmOut, ZQStatusList *status);

/* The second program's extension: the mapping hooks (NULL: calls go unmapped) and the range of
 * its versions. A test or an extension installs a whole table with ZqSetCMDBHooks (NULL: the
 * library's own, unmapped, 5 down to 3), which gives the table installed before; a table must
 * outlive its installation. The single Get/Set calls below read and replace one member each. */
typedef void *(*ZqCMDBMapHook)(ZqStubProc *rpcProc, void *record, int version);
typedef struct ZqCMDBHooks {
    ZqCMDBMapHook mapArgument;
    ZqCMDBMapHook mapResponse;
    unsigned int currentVersion;
    unsigned int minVersion;
} ZqCMDBHooks;
const ZqCMDBHooks *ZqGetCMDBHooks(void);
const ZqCMDBHooks *ZqSetCMDBHooks(const ZqCMDBHooks *hooks);
ZqCMDBMapHook GetCMDBMapArgumentHook(void);
void SetCMDBMapArgumentHook(ZqCMDBMapHook hook);
ZqCMDBMapHook GetCMDBMapResponseHook(void);
void SetCMDBMapResponseHook(ZqCMDBMapHook hook);
void SetCMDBCurrentRPCVersion(unsigned int version);
void SetCMDBMinRPCVersion(unsigned int version);
unsigned int ZqCMDBCurrentRPCVersion(void);
unsigned int ZqCMDBMinRPCVersion(void);

/* zq_clnt_call with the request core's hooks installed (the stubs' own call). */
int ZqClientCall(CLIENT *rh, rpcproc_t proc, xdrproc_t xargs, void *argsp, xdrproc_t xres,
                 void *resp);

/* Control record loading and saving. */
int ZQLoadRPCControlStruct(ZQControlStruct *control, unsigned int serverCode, int apiType,
                           ZqControlStruct12 *controlOut, ZQStatusList *status);
int ZQLoadRPCControlStruct1(ZQControlStruct *control, unsigned int serverCode, int apiType,
                            ZqControlStruct12 *controlOut, ZQBoolean lockSession,
                            ZQStatusList *status);
unsigned int GetServerCode(ZQControlStruct *control, unsigned int rpcSocketNumber,
                           ZQServerSocket *serverSocketPtr, unsigned int serverCode, int apiType,
                           ZQBoolean *firstListConn);
void ZQRPCSaveControlStruct(ZQControlStruct *control, unsigned int serverCode);
/* The key exchange of a connection: the server's encryption information, then, when the
 * connection encrypts, the exchange of keys. 0 or 1 on success, the worst type of the status. */
int ZQKeyExchange(ZQControlStruct *control, ZQConnectionStruct *connection, ZQBoolean lockSession,
                  ZQStatusList *status);
/* Its two halves, which first contact runs as steps of their own. What the server said of its
 * encryption: the policy, the public key with its algorithm, the data algorithm, and whether
 * the connection encrypts (the provider's decision); released with ZqForgetServerEncryption. */
typedef struct ZqServerEncryption {
    int policy;
    ZQPublicKey publicKey;
    int dataAlgorithm;
    ZQBoolean encrypt;
} ZqServerEncryption;
/* Asks the encryption information (a server without it: policy 2) and decides; a connection
 * that does not encrypt is marked so. */
int ZqLearnServerEncryption(ZQControlStruct *control, ZQConnectionStruct *connection,
                            ZQBoolean lockSession, ZqServerEncryption *server,
                            ZQStatusList *status);
/* The two always-clear exchange calls; on success the connection holds its keys and encrypts. */
int ZqExchangeKeys(ZQControlStruct *control, ZQConnectionStruct *connection, ZQBoolean lockSession,
                   const ZqServerEncryption *server, ZQStatusList *status);
void ZqForgetServerEncryption(ZqServerEncryption *server);
int GetInitServerInfo(ZQControlStruct *control, ZQServerIdStruct *record, ZQBoolean initCheck,
                      ZQBoolean lockSession, ZQStatusList *status);
void RecordServerProductVersion(const char *version, ZQServerIdStruct *record);
int CompareServerProductVersion(const ZQServerIdStruct *serverIdPtr, unsigned int majorVersion,
                                unsigned int minorVersion, unsigned int maintVersion,
                                unsigned int patchVersion);

/* Control property list. */
ZQBoolean ZQLoadRPCControlStructPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                         ZQStatusList *status);
int GrowV12ReservedPropList(unsigned int count, ZqControlStruct12 *controlRPC,
                            ZQStatusList *status);
int ZQLoadGuidIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                           ZQStatusList *status);
int ZQLoadImpersonatedUserIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                       ZQStatusList *status);
int LoadTransactionHandleIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                      ZQStatusList *status);
int LoadOverlayGroupIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                 ZQStatusList *status);
int LoadGranularOverlayModeIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                        ZQStatusList *status);
int LoadEndClientIPAddrIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                    ZQStatusList *status);
int LoadServiceMessageIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                   ZQStatusList *status);
int LoadTenantIdIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                             ZQStatusList *status);

/* Workflow trace log and call timing. */
int ProcessWorkflowTraceLog(ZQControlStruct *control, ZQStatusList *status);
int LogApiTime(ZQControlStruct *control, const char *messageText, ZQStatusList *status);

/* Client-managed transactions (the exported calls are in <zq/connection.h>). */
int SaveTransactionHandleInControl(char **transactionHandle, ZQControlStruct *control,
                                   ZQStatusList *status);
int RemoveTransactionHandleFromControl(ZQControlStruct *control, ZQStatusList *status);

/* The server's encryption information (not exported): policy, public key and data algorithm,
 * recorded with the encryption provider. A server without the request (one of a version before
 * it, or one that does not know it) answers policy 2; any other failure fails. */
int ZQGetEncryptInfo(ZQControlStruct *nullControl, int *encryptPolicy, ZQPublicKey *svrPublicKey,
                     int *dataEncryptAlg, ZQBoolean lockSession, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
