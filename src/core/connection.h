/* The per-server and per-user records of a session: the server socket record that holds the RPC
 * client handles and the protocol version in use, the server identity record, the connection
 * record with its session keys, and the impersonation record. Plus the lookups and the calls
 * that create and close connections. Relies on the session block and on libtirpc. */
#ifndef ZQ_CORE_CONNECTION_H
#define ZQ_CORE_CONNECTION_H

#include <rpc/rpc.h>
#include <sys/socket.h>

#include <zq/connection.h>

#include "core/session.h"
#include "transport/crypto_types.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_CURRENT_RPC_VERSION 21u
#define ZQ_OLDEST_RPC_VERSION 7u
#define ZQ_PROGRAM_CMDB 390696u

/* What the apiType of a call says: which program, client and version it uses. */
#define ZQ_API_INTERNAL 0 /* the core's own calls: an authentication refusal ends them */
#define ZQ_API_CALL 1     /* an ordinary call of the main programs */
#define ZQ_API_CMDB 2     /* a call of the second program, with its own client and version */

#define ZQ_LIST_CACHE_IDS 36
#define ZQ_TRANSACTION_HANDLE_SIZE 128

typedef struct ZQServerSocket {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    unsigned int socket, port;
    unsigned int rpcVersion;
    unsigned int rpcVersionCMDB;
    CLIENT *client, *clientCMDB;
    unsigned int privateSocket, privateSocketCMDB;
    unsigned int adminSocket, fastSocket, listSocket;
    ZQTimestamp lastFastTCCheck, lastListTCCheckFail;
    unsigned int TCDPort, privatePort, adminPort, fastPort;
    unsigned int listPorts[ZQ_LIST_CACHE_IDS];
    unsigned int tcdRpcVersion;
    struct ZQServerSocket *next;
} ZQServerSocket;

typedef struct ZQServerIdStruct {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    char serverId[81];
    char serverIdent[81];
    char language[33];
    char alertEventsForm[ZQ_MAX_NAME_SIZE + 1];
    int localizedServerFlag;
    int encrypt;
    int twoDigitYearCutoff;
    unsigned int serverMajorVersion, serverMinorVersion, serverMaintVersion, serverPatchVersion;
    uint32_t rpcClientXDRSizeLimit;
    unsigned int zqMaxAttachSize;
    ZQBoolean useControlStructPropList;
    char transactionHandle[ZQ_TRANSACTION_HANDLE_SIZE + 1];
    struct ZQServerIdStruct *next;
} ZQServerIdStruct;

typedef struct ZQConnectionStruct {
    ZQAccessNameType user;
    ZQPasswordType password;
    ZQAuthType authString;
    ZQLocalizationInfo localeInfo;
    char server[ZQ_MAX_SERVER_SIZE + 1];
    unsigned int protocolVersion;
    unsigned int protocolVersionCMDB;
    unsigned int port;
    int32_t cacheId;
    ZQBoolean encryptAPICalls;
    /* the server's security policy learnt by the key exchange (ZQ_POLICY_...); -1 before any
     * exchange */
    int securityPolicy;
    ZQClntKeyInfoStruct clntKeyInfo;
    struct ZQConnectionStruct *next;
    /* list-queue records only (allocated in the list form): one cache id per list program */
    int32_t listCacheIds[];
} ZQConnectionStruct;

typedef struct ZQImpersonatedUserStruct {
    char server[ZQ_MAX_SERVER_SIZE + 1];
    ZQAccessNameType adminUser;
    ZQAccessNameType impersonatedUser;
    int32_t impersonatedCacheId;
    int32_t originalCacheId;
    struct ZQImpersonatedUserStruct *next;
} ZQImpersonatedUserStruct;

/* Server records and lookups. */
ZQServerSocket *GetServerSocketPtr(ZQSessionControlBlock *pSCB, const char *serverName);
ZQServerIdStruct *GetServerIdStruct(ZQSessionControlBlock *pSCB, const char *serverName);
unsigned int GetServerProtocolVersion(ZQControlStruct *control, int apiType, ZQBoolean *connection);
CLIENT **GetRPCClientConnectPtr(ZQServerSocket *serverSocketPtr, int apiType);

/* Connections. */
CLIENT *ClientConnToPort(const char *serverName, unsigned int rpcProgram, unsigned int rpcVersion,
                         unsigned int tcpPort);
/* The client at the port the port mapper on mapperPort of the server gives for the program and
 * version (111 is the system's); the question and both connects end by one deadline. */
CLIENT *ClientConnByPortMapper(const char *serverName, unsigned int rpcProgram,
                               unsigned int rpcVersion, unsigned int mapperPort);
void setport(struct sockaddr *sa, int fam, unsigned int tcpPort);
void *dupmem(const void *src, size_t n);
void ZQClntDestroy(ZQSessionControlBlock *pSCB, unsigned int serverCode);
void ZQRPCCloseSocket(ZQControlStruct *control, unsigned int serverCode);

/* Destroys a client handle the calling thread owns. A handle that ZQCloseNetworkConnections has
 * shut down from another thread is destroyed here too, by its owner, never by that call. */
void ZqDestroyClient(CLIENT **handle);

/* How the dispatcher creates a client: the library's factory asks the port mapper
 * (ClientConnByPortMapper), or uses ClientConnToPort with a fixed port; a test installs its own
 * (NULL puts the library's back). The Set call gives the factory installed before. On NULL the
 * creator leaves its error in rpc_createerr. */
typedef CLIENT *(*ZqClientCreator)(const char *server, unsigned int program, unsigned int version,
                                   unsigned int tcpPort, const char *netProtocol);
typedef struct ZqClientFactory {
    ZqClientCreator create;
} ZqClientFactory;
const ZqClientFactory *ZqSetClientFactory(const ZqClientFactory *factory);
CLIENT *ZqCreateClient(const char *server, unsigned int program, unsigned int version,
                       unsigned int tcpPort, const char *netProtocol);

/* Connection-record helpers shared by the load, the dispatcher and the disconnect. */
ZQConnectionStruct *ZqNewConnectionStruct(const ZQControlStruct *control, unsigned int queue);
/* Wipes the session keys, then frees the record. */
void ZqFreeConnectionStruct(ZQConnectionStruct *conn);
void ZqUnlinkConnection(ZQSessionControlBlock *pSCB, unsigned int queue, ZQConnectionStruct *conn);
void ZqFreeDataKeys(ZQClntKeyInfoStruct *keys);

/* Authentication sources and impersonation (the exported setters are in <zq/connection.h>). */
ZQConnectionStruct *GetConnectionStructForControlStruct(ZQControlStruct *control,
                                                        unsigned int serverCode,
                                                        ZQStatusList *status);
ZQImpersonatedUserStruct *GetImpersonatedUserForServer(ZQControlStruct *control,
                                                       ZQStatusList *status);
ZQImpersonatedUserStruct *CreateImpersonatedUserForServer(ZQControlStruct *control,
                                                          ZQStatusList *status);
void DeleteImpersonatedUserStruct(ZQControlStruct *control,
                                  ZQImpersonatedUserStruct *ptrImpUserStruct);

ZQ_EXTERN_C_END

#endif
