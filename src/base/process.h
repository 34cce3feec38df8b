/* Process-wide state of the library: the first-time set-up (mutexes, the thread key, the
 * catalogue environment and the locale), the process mutexes, and which session is bound to the
 * calling thread. The block itself is the session layer's; here it is only a name. */
#ifndef ZQ_BASE_PROCESS_H
#define ZQ_BASE_PROCESS_H

#include <zq/types.h>

#include "base/os.h"

ZQ_EXTERN_C_BEGIN

typedef struct ZQSessionControlBlock ZQSessionControlBlock;

/* Process-wide first-time set-up (mutexes, thread key, NLSPATH, LANG, locale, OpenSSL without a
 * clean-up at exit); runs once. */
void UNIXInitialization(void);
/* The process-wide mutexes created by the first-time set-up. */
OSCriticalSection *ZqSessionCountMutex(void);
OSCriticalSection *ZqDateTimeMutex(void);
OSCriticalSection *ZqParseInfoMutex(void);
OSCriticalSection *ZqXMLMutex(void);
OSCriticalSection *ZqLoadEncryptLibMutex(void);
OSCriticalSection *ZqGenGuidMutex(void);
OSCriticalSection *ZqUniqueGuidSeedMutex(void);

/* The session bound to the calling thread, NULL when none; binding NULL clears it. Lower layers
 * reach the session of the call in progress only through this. */
ZQSessionControlBlock *ZqThreadSession(void);
void ZqBindThreadSession(ZQSessionControlBlock *block);

ZQ_EXTERN_C_END

#endif
