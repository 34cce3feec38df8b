/* The per-session state and its lifecycle: the session control block that every layer reaches
 * through the calling thread's binding, and the registry of live sessions. */
#ifndef ZQ_CORE_SESSION_H
#define ZQ_CORE_SESSION_H

#include <stdio.h>

#include <zq/connection.h>
#include <zq/control.h>
#include <zq/types.h>
#include <zq/xml.h>

#include "base/os.h"
#include "base/process.h"
#include "transport/crypto_types.h"
#include "transport/password_crypt.h"
#include "stubs/stub_call.h"
#include "versions/mapper_slots.h"
#include "wire/xdr_session.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_SESSION_MAGIC 0x1A942F50u
#define ZQ_QUEUE_ADMIN 0
#define ZQ_QUEUE_FAST 1
#define ZQ_QUEUE_LIST 2
#define ZQ_QUEUE_COUNT 3

#define ZQ_PROGRAM_ADMIN 390600u
#define ZQ_PROGRAM_FAST 390620u
#define ZQ_PROGRAM_LIST 390635u

#define ZQ_DEFAULT_CHUNK_SIZE 500000
#define ZQ_MIN_CHUNK_SIZE 4096
#define ZQ_MAX_CHUNK_SIZE 10000000

/* Recorder mask bits read by the session code. */
#define ZQ_LOG_ONE_FILE 0x10
#define ZQ_LOG_NO_SERVER_LIST 0x20
#define ZQ_LOG_BUFFERED 0x40

struct ZQConnectionStruct;
struct ZQServerSocket;
struct ZQServerIdStruct;
struct ZQImpersonatedUserStruct;

/* The server-side logging request of a session (the workflow trace); the file is the caller's. */
typedef struct ZQLoggingInfo {
    unsigned int logTypeMask;
    unsigned int whereToWriteMask;
    FILE *filePtr;
} ZQLoggingInfo;

typedef struct ZQSessionControlBlock {
    /* identity and scratch */
    uint32_t magicNumber;
    /* The handle the registry gave this block (the control record's sessionId); 0 until then. */
    uintptr_t handle;
    ZQNameType extraWorkspace;
    void *rpcStatePtr;

    /* time-outs and chunking */
    int32_t chunkResponseSize;
    int32_t timeoutNormal, timeoutLong, timeoutXLong;
    int32_t curTimeout[ZQ_QUEUE_COUNT];
    int32_t curTimeoutSingleClient;

    /* private queue and ports */
    ZQBoolean tryUnencryptedPassword, tryUnencryptedSid;
    int usingPrivateServer;
    unsigned int chunkRpc;
    int chunkSemaphore;
    int portNumber[ZQ_QUEUE_COUNT];
    unsigned int rpcTcpPort;
    unsigned int rpcSocketNumber;

    /* RPC clients and servers */
    void *clientTC;
    void *client[ZQ_QUEUE_COUNT];
    unsigned int protocolVersion[ZQ_QUEUE_COUNT];
    struct ZQConnectionStruct *connectionList[ZQ_QUEUE_COUNT];
    struct ZQConnectionStruct *connectionPtr[ZQ_QUEUE_COUNT];
    char server[ZQ_QUEUE_COUNT][ZQ_MAX_SERVER_SIZE + 1];
    struct ZQServerSocket *serverSocketList, *serverSocketPtr;
    ZQBoolean switchFastSocket, switchListSocket;
    char serverTC[ZQ_MAX_SERVER_SIZE + 1];
    struct ZQServerIdStruct *serverIdList;
    unsigned int socketNumber[ZQ_QUEUE_COUNT];
    char rpcNetProtocol[16];
    ZQEntryIdType lastId;
    int32_t lastCount;
    char encryptedPassword[121];
    ZqPasswordForm passwordForm; /* the transport form kept between calls */
    unsigned int currentServerCode;
    struct ZQServerIdStruct *currServerIdStruct;
    /* the latest list-queue call: its program and where its cache ids are kept */
    struct {
        unsigned int latestListSocket;
        int32_t *controlCacheId;
        int32_t *listCacheIdsArray;
    } latestListInfo;
    /* the error number a version mapper leaves when it refuses a call */
    struct {
        int dummy;
    } zqDummy;

    /* per-procedure result slots */
    ZqStubSlots slots;
    /* the version mappers' conversion buffers */
    ZqMapperSlots mapperSlots;

    /* code sets and text buffers */
    ZqWireSessionState wire; /* code sets and conversion counters */
    int lengthsCodeSet;
    char buffer[1024];
    char messageBuf[256];
    char gmBuffer[256];
    char errorMessageAppendage[256];
    char versionKeyword[51];
    ZQBoolean supportsCompression;

    /* recorder */
    ZQBoolean logFlag, logInitAndTerm;
    FILE *cmdFile;
    char *apiCmdFileName;
    FILE *resFile;
    char *apiResFileName;
    unsigned int loggingTypeMask;
    ZQBoolean loggingNestedCall;
    OSStatsTimeVal currCallBeginTime, currNestedCallBeginTime, prevCallEndTime;
    char currentAPIFuncName[51];
    ZQLoggingInfo zqLoggingInfo;

    /* caller identity and session settings */
    ZQControlStruct ZQcontrol;
    ZQControlStruct *currentControl;
    char authString[2182];
    char ipAddress[129];
    ZQNameType endClientIPAddress;
    ZQBoolean doOverrideExistingSession, passwordUnencrypted, pooledSession;
    unsigned int vuiType, apiClientType;
    unsigned long timeout;
    char overlayGroup[255];
    char designOverlayGroup[255];
    int granularOverlayMode;
    char serviceMsg[256];
    char tenantId[31];
    char machineSourceId[129];
    int genSourceIdCnt;

    /* state of the call in progress */
    ZQBoolean networkConnClosed, queryCancelled, encRedoKeyExchange, responseFromVersion9,
        rpcClientXDRSizeLimitExceeded;
    ZQBoolean isBulkEntryTxnActive;
    unsigned int numBulkEntryCalls;
    void *bulkEntryCallArgs;
    /* releases bulkEntryCallArgs when the session ends with a bulk transaction still open (set
     * by the layer that queues the calls) */
    void (*releaseBulkEntryCallArgs)(ZQSessionControlBlock *block);
    void *objstrSessionContextPtr;

    /* locks, encryption and companions */
    OSCriticalSection sessionMutex;
    /* Guards the RPC client handles of the server records against ZQCloseNetworkConnections,
     * which runs on another thread while a call holds sessionMutex. */
    OSCriticalSection clientMutex;
    ZQEncryptStruct encryptStruct;
    /* the XML companion's parser state of the session, created by the first XML parse; released
     * by releaseParserHandle (set by the layer that creates it) when the session ends */
    ZQXMLParserHandle parserHandle;
    void (*releaseParserHandle)(ZQSessionControlBlock *block);

    /* plug-in sources and impersonation */
    ZQ_PLUGIN_GETUSER_FUNCTION userFunc;
    ZQ_PLUGIN_GETAUTHSTRING_FUNCTION authFunc;
    ZQ_PLUGIN_GETUSERAUTHINFO_FUNCTION guidFunc;
    struct ZQImpersonatedUserStruct *impersonatedUserList;
} ZQSessionControlBlock;

/* Finds the session of a control record and binds it to the calling thread; with a NULL control
 * record gives the session bound to the thread. An unknown or stale handle gives NULL (and
 * message 161 when status is given). */
ZQSessionControlBlock *GetSessionControlBlockPtr(const ZQControlStruct *control,
                                                 ZQStatusList *status);

/* The session of a caller's control record, as GetSessionControlBlockPtr, except that a NULL
 * control record names no session (message 161 when status is given) instead of the thread's. */
ZQSessionControlBlock *ZqSessionOfControl(const ZQControlStruct *control, ZQStatusList *status);

/* The registry of live sessions. A session's handle is a number of the registry's, never the
 * block's address, and no later session of the process is given it again: a control record kept
 * after its session ended names no session, whatever was opened since. ZqRegisterSession gives
 * the block its handle (block->handle) and returns it, 0 when the registry cannot grow. */
uintptr_t ZqRegisterSession(ZQSessionControlBlock *block);
void ZqUnregisterSession(ZQSessionControlBlock *block);
/* The block of a live session's handle; NULL for 0, an ended session or a number never given. */
ZQSessionControlBlock *ZqLiveSession(uintptr_t handle);
ZQBoolean ZqIsLiveSession(uintptr_t handle);
/* Clears the calling thread's binding when it names this block. */
void ZqUnbindSession(const ZQSessionControlBlock *block);

/* The common body of the two initialisation calls. */
int DoZQInitialization(ZQControlStruct *control, const char *apiCmdLog, const char *apiResLog,
                       ZQBoolean logInitAndTerm, ZQStatusList *status);
/* Reads the connection and recorder settings into the session of control. */
int ZQDoConnect(ZQControlStruct *control, const char *apiCmdLog, const char *apiResLog,
                ZQStatusList *status);
int ZQStartRecording(ZQControlStruct *control, const char *logFileName, const char *respFileName,
                     ZQStatusList *status);
int ZQStopRecording(ZQControlStruct *control, ZQStatusList *status);
/* Releases the current user on every connection and frees the per-server records. */
int ZQDisconnect(ZQControlStruct *control, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
