/* The crypto trace file: an optional process-wide diagnostic file, switched on by ZQCRYPTOTRACE
 * and filtered by the level mask of ZQCRYPTOTRACELEVEL. It carries routine names, results and
 * sizes only: never keys, IVs, MAC keys, passwords, pass phrases or plain or cipher text. */
#ifndef ZQ_TRANSPORT_CRYPTO_TRACE_H
#define ZQ_TRANSPORT_CRYPTO_TRACE_H

#include <pthread.h>
#include <time.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Level bits as the callers use them. */
#define ZQ_TRACE_BANNER 1
#define ZQ_TRACE_FAILURE 2
#define ZQ_TRACE_CIPHER 4
#define ZQ_TRACE_KEYPAIR 32
#define ZQ_TRACE_ENCRYPT 64
#define ZQ_TRACE_DECRYPT 128
#define ZQ_TRACE_ENTRY 256
#define ZQ_TRACE_STEP 512

void STAT_CryptoLog(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
void CryptoLog(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
/* Reads the environment once per process and opens the file when asked to. */
void OpenTraceFile(void);
/* True when a line of this level would be written (lets callers skip costly preparation). */
ZQBoolean ZqCryptoTraceWanted(int level);
/* A dump of bytes that are not secret (titles and lengths of secret ones are traced instead). */
void STAT_BinOut(const unsigned char *t, int len, const char *title, int level);

struct tm *CryptoOSLocalTime(const ZQTimestamp *timestampPtr, struct tm *tmPtr);
void CryptoOSInitializeCriticalSection(pthread_mutex_t *mutex);
void CryptoOSEnterCriticalSection(pthread_mutex_t *mutex);
void CryptoOSLeaveCriticalSection(pthread_mutex_t *mutex);

/* Test hook: closes the file and forgets the environment, so that the next line reads it again. */
void ZqResetCryptoTraceForTest(void);

ZQ_EXTERN_C_END

#endif
