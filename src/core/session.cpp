// Opening and closing a session: the session control block, the connection and recorder
// settings read from the environment, the recorder files, and the release of everything the
// block holds. No server is contacted here; the first call that needs one connects.
#include "core/session.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include <openssl/crypto.h>

#include <zq/messages.h>
#include <zq/release.h>
#include <zq/session.h>

#include "core/recorder_hooks.h"
#include "core/request.h"
#include "core/settings.h"
#include "core/session_texts.h"
#include "status/status.h"
#include "stubs/call_guard.h"
#include "text/mbutil.h"
#include "transport/crypto_context.h"
#include "transport/provider_switch.h"

namespace {

// Sessions made and not yet freed: the last one to go stops the call watchdog.
std::atomic<int> gOpenSessions{0};

constexpr const char *kDefaultCmdLog = "zqapicmd.log";
constexpr const char *kDefaultResLog = "zqapires.log";
unsigned int gSessionCount = 0;

// The recorder files hold call arguments: they are created private and never through a link.
FILE *OpenRecorderFile(const char *name, bool buffered) {
    int fd = open(name, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "a+");
    if (f == nullptr) {
        close(fd);
        return nullptr;
    }
    if (!buffered) setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

void CloseRecorderFiles(ZQSessionControlBlock *block) {
    if (block->cmdFile) fclose(block->cmdFile);
    if (block->resFile) fclose(block->resFile);
    block->cmdFile = block->resFile = nullptr;
    free(block->apiCmdFileName);
    free(block->apiResFileName);
    block->apiCmdFileName = block->apiResFileName = nullptr;
}

// The last of a block: its mutexes (when made), the thread's binding, its memory.
void ReleaseBlock(ZQControlStruct *control, ZQSessionControlBlock *block, bool locked) {
    if (locked) {
        OSDeleteCriticalSection(&block->sessionMutex);
        OSDeleteCriticalSection(&block->clientMutex);
    }
    ZqUnbindSession(block);
    // The block held the password's transport form and the authentication string.
    OPENSSL_cleanse(block, sizeof *block);
    free(block);
    control->sessionId = 0;
}

void FreeBlock(ZQControlStruct *control, ZQSessionControlBlock *block) {
    ZqUnregisterSession(block);
    if (gOpenSessions.fetch_sub(1) == 1) ZqStopCallWatch();
    CloseRecorderFiles(block);
    if (block->bulkEntryCallArgs && block->releaseBulkEntryCallArgs)
        block->releaseBulkEntryCallArgs(block);
    if (block->parserHandle.handle && block->releaseParserHandle) block->releaseParserHandle(block);
    if (block->slots.rpcStructPtrs) {
        for (uint32_t i = 0; i < block->slots.rpcStructPtrCount; ++i)
            free(block->slots.rpcStructPtrs[i]);
        free(block->slots.rpcStructPtrs);
    }
    ZqMapperReleaseSlots(&block->mapperSlots);
    ReleaseBlock(control, block, true);
}

// The end of a session that is not pooled: its provider state and its block.
void EndSession(ZQControlStruct *control, ZQSessionControlBlock *block) {
    block->userFunc = nullptr;
    block->authFunc = nullptr;
    block->guidFunc = nullptr;
    DYN_EndEncryption(&block->encryptStruct);
    FreeBlock(control, block);
}

// Reads a decimal setting the way the server's tools do: the leading number, 0 when none.
long LeadingNumber(const char *text) {
    return strtol(text, nullptr, 10);
}

bool AcceptedPrivateProgram(unsigned long n) {
    return n == ZQ_PROGRAM_ADMIN || n == 390603 || (n >= 390619 && n <= 390669) ||
           (n >= 390680 && n <= 390694);
}

// Parses an unsigned decimal setting in full; false for anything else.
bool ParseUnsigned(const char *text, unsigned long max, unsigned long *out) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char *end = nullptr;
    errno = 0;
    unsigned long v = strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

extern "C" {

int ZQStartRecording(ZQControlStruct *control, const char *logFileName, const char *respFileName,
                     ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    bool buffered = (block->loggingTypeMask & ZQ_LOG_BUFFERED) != 0;
    if (block->cmdFile == nullptr && !(block->loggingTypeMask & ZQ_LOG_ONE_FILE)) {
        const char *name = logFileName ? logFileName : kDefaultCmdLog;
        block->cmdFile = OpenRecorderFile(name, buffered);
        if (block->cmdFile == nullptr) return ZQ_RETURN_ERROR;
        block->apiCmdFileName = strdup(name);
        if (block->apiCmdFileName == nullptr) {
            fclose(block->cmdFile);
            block->cmdFile = nullptr;
            return ZQ_RETURN_ERROR;
        }
    }
    if (block->resFile == nullptr) {
        const char *name = respFileName ? respFileName : kDefaultResLog;
        block->resFile = OpenRecorderFile(name, buffered);
        block->apiResFileName = block->resFile ? strdup(name) : nullptr;
        if (block->resFile == nullptr || block->apiResFileName == nullptr) {
            CloseRecorderFiles(block);
            return ZQ_RETURN_ERROR;
        }
    }
    block->logFlag = TRUE;
    return ZQ_RETURN_OK;
}

int ZQStopRecording(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    block->logFlag = FALSE;
    block->loggingTypeMask = 0;
    CloseRecorderFiles(block);
    return ZQ_RETURN_OK;
}

int ZQDoConnect(ZQControlStruct *control, const char *apiCmdLog, const char *apiResLog,
                ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;

    const char *value = getenv(ZqEnvironmentName(ZQ_ENVNAME_LOGGING, "ZQAPILOGGING"));
    block->loggingTypeMask = 0;
    if (value && *value) block->loggingTypeMask = static_cast<unsigned>(LeadingNumber(value));
    if (block->loggingTypeMask == 0) {
        block->logFlag = FALSE;
    } else {
        unsigned int n;
        {
            zq::OSLock lock(ZqSessionCountMutex());
            n = gSessionCount++;
        }
        if (apiCmdLog || apiResLog) {
            ZQStartRecording(control, apiCmdLog, apiResLog, status);
        } else if (n == 0) {
            ZQStartRecording(control, nullptr, nullptr, status);
        } else {
            char cmd[30], res[30];
            snprintf(cmd, sizeof cmd, "zqapicmd_%u.log", n);
            snprintf(res, sizeof res, "zqapires_%u.log", n);
            ZQStartRecording(control, cmd, res, status);
        }
    }

    value = getenv(ZqEnvironmentName(ZQ_ENVNAME_RESPONSE_SIZE, "ZQRPC_RESPONSE_SIZE"));
    block->chunkResponseSize = ZQ_DEFAULT_CHUNK_SIZE;
    if (value) {
        long size = LeadingNumber(value);
        if (size >= ZQ_MIN_CHUNK_SIZE && size <= ZQ_MAX_CHUNK_SIZE)
            block->chunkResponseSize = static_cast<int32_t>(size);
    }

    // A private program must be one the server can listen on; 0 would send calls to program 0.
    const char *rpcName = ZqEnvironmentName(ZQ_ENVNAME_RPC, "ZQRPC");
    value = getenv(rpcName);
    if (value) {
        unsigned long n = 0;
        if (ParseUnsigned(value, 0xFFFFFFFFul, &n) && AcceptedPrivateProgram(n)) {
            block->rpcSocketNumber = static_cast<unsigned>(n);
            block->usingPrivateServer = 1;
        } else {
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_BAD_SETTING, value);
        }
    } else {
        block->rpcSocketNumber = 0;
    }

    value = getenv(ZqEnvironmentName(ZQ_ENVNAME_TCPPORT, "ZQTCPPORT"));
    if (value) {
        unsigned long port = 0;
        if (ParseUnsigned(value, 65535, &port))
            block->rpcTcpPort = static_cast<unsigned>(port);
        else
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_BAD_SETTING, value);
    }

    strcpy(block->rpcNetProtocol, "circuit_n");
    return ZqStatusListType(status);
}

}  // extern "C"

namespace {

// How far a session's set-up came: what an exception in it leaves to take back.
enum class SetUpStage { kMade, kLocked, kCounted, kEncrypting };

// Releases a block whose set-up an exception ended, as far as the set-up came.
void TakeBackSetUp(ZQControlStruct *control, ZQSessionControlBlock *block, SetUpStage stage) {
    if (stage == SetUpStage::kEncrypting) DYN_EndEncryption(&block->encryptStruct);
    if (stage >= SetUpStage::kCounted) {
        FreeBlock(control, block);
        return;
    }
    ZqUnregisterSession(block);  // in case the registration itself was what failed
    CloseRecorderFiles(block);
    ReleaseBlock(control, block, stage == SetUpStage::kLocked);
}

// The set-up of a new block: settings, registration, encryption provider, connection.
int SetUpSession(ZQControlStruct *control, ZQSessionControlBlock *block, const char *apiCmdLog,
                 const char *apiResLog, ZQBoolean logInitAndTerm, ZQStatusList *status,
                 SetUpStage *stage) {
    block->magicNumber = ZQ_SESSION_MAGIC;
    setTimeouts(block, status);
    setOverlayGroup(block);
    block->tryUnencryptedPassword = block->tryUnencryptedSid = TRUE;
    block->supportsCompression = TRUE;
    block->socketNumber[0] = ZQ_PROGRAM_ADMIN;
    block->logInitAndTerm = logInitAndTerm;
    block->responseFromVersion9 = FALSE;
    OSInitializeCriticalSection(&block->sessionMutex);
    OSInitializeCriticalSection(&block->clientMutex);
    *stage = SetUpStage::kLocked;
    block->lengthsCodeSet = -1;
    // Until a control record names the caller's code set, texts are in the process's.
    block->wire.clientCodeSet = block->wire.serverCodeSet = mbGetNativeCodeSet();
    control->sessionId = ZqRegisterSession(block);
    if (control->sessionId == 0) {  // the registry could not grow
        // The message first: should adding it throw, the caller takes the block back once.
        int type = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
        TakeBackSetUp(control, block, SetUpStage::kLocked);
        return type;
    }
    gOpenSessions.fetch_add(1);
    *stage = SetUpStage::kCounted;

    // The encryption provider: the companion library when there is one, else the built-in one.
    int rc = LoadEncryptionSharedLibrary();
    if (rc == 0) {
        if (!ZqEncryptionLibraryLoaded()) LoadEncryptionStaticFunctions();
        rc = DYN_InitEncryption(&block->encryptStruct);
        if (rc == 0) *stage = SetUpStage::kEncrypting;
    }
    if (rc != 0) {
        // Why the crypto library cannot serve (a missing provider names itself and its folder).
        const char *why = rc == ZQ_ERROR_CRYPTO_LIBRARY ? ZqCryptoUnavailable() : nullptr;
        int type = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, why);
        FreeBlock(control, block);
        return type;
    }

    ZqSessionOfControl(control, status);
    block->rpcStatePtr = nullptr;
    int result = ZQDoConnect(control, apiCmdLog, apiResLog, status);
    if (result < ZQ_RETURN_ERROR && block->logFlag) {
        block->currentControl = control;
        OSGetStatsTime(&block->prevCallEndTime);
        if (block->logInitAndTerm)
            ZqRecordCoreCallEnd(block,
                                ZqRecordCoreCallStart(block, control, "ZQInitialization", "init"),
                                result, status);
    }
    if (result >= ZQ_RETURN_ERROR) {
        DYN_EndEncryption(&block->encryptStruct);
        FreeBlock(control, block);
    }
    return result;
}
}  // namespace

extern "C" {

int DoZQInitialization(ZQControlStruct *control, const char *apiCmdLog, const char *apiResLog,
                       ZQBoolean logInitAndTerm, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (control == nullptr) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, nullptr);
        return ZQ_RETURN_ERROR;
    }
    UNIXInitialization();
    ZqInstallCallHooks();

    auto *block = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof(ZQSessionControlBlock)));
    if (block == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    SetUpStage stage = SetUpStage::kMade;
    try {
        return SetUpSession(control, block, apiCmdLog, apiResLog, logInitAndTerm, status, &stage);
    } catch (...) {
        // What the failed set-up made goes as on its own failure path; the exception goes on to
        // the exported call's barrier, which reports it.
        TakeBackSetUp(control, block, stage);
        throw;
    }
}

int ZQInitialization(ZQControlStruct *control, ZQStatusList *status) {
    return DoZQInitialization(control, nullptr, nullptr, TRUE, status);
}

int ZQInitializationWithLogs(ZQControlStruct *control, const char *apiCmdLog, const char *apiResLog,
                             ZQBoolean logInitAndTerm, ZQStatusList *status) {
    if (control == nullptr || status == nullptr)
        return DoZQInitialization(control, apiCmdLog, apiResLog, logInitAndTerm, status);
    // An earlier block named by the record is left alone; only its address text is carried over,
    // and only from a block that is still live.
    char earlierAddress[sizeof(ZQSessionControlBlock::ipAddress)] = "";
    if (const ZQSessionControlBlock *earlier = ZqLiveSession(control->sessionId))
        memcpy(earlierAddress, earlier->ipAddress, sizeof earlierAddress);
    control->sessionId = 0;
    int result = DoZQInitialization(control, apiCmdLog, apiResLog, logInitAndTerm, status);
    if (result < ZQ_RETURN_ERROR && earlierAddress[0] != '\0') {
        ZQSessionControlBlock *block = ZqLiveSession(control->sessionId);
        memcpy(block->ipAddress, earlierAddress, sizeof block->ipAddress);
    }
    return result;
}

int ZQTermination(ZQControlStruct *control, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_OK;
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) {
        FreeZQStatusList(status, FALSE);
        return ZQ_RETURN_OK;
    }
    // A command entry that cannot be written is lost to the recorder; the session still
    // releases its users and closes its connections.
    ZQBoolean recorded = FALSE;
    try {
        recorded =
            block->logInitAndTerm && ZqRecordCoreCallStart(block, control, "ZQTermination", "term");
    } catch (...) {
        recorded = FALSE;
    }
    int result = ZQ_RETURN_OK;
    try {
        result = ZQDisconnect(control, status);
        ZqRecordCoreCallEnd(block, recorded, result, status);
    } catch (...) {
        // The session ends all the same; the exported call's barrier reports the exception.
        if (!block->pooledSession) EndSession(control, block);
        throw;
    }
    if (block->pooledSession) return ZQ_RETURN_OK;
    EndSession(control, block);
    return result;
}

}  // extern "C"
