/* Operating-system wrappers: mutexes, the thread-specific key that binds a session to a thread,
 * host lookups, time conversions that keep timestamps in 32 bits, and shared-library loading. */
#ifndef ZQ_BASE_OS_H
#define ZQ_BASE_OS_H

#include <netdb.h>
#include <pthread.h>
#include <stdio.h>
#include <time.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

typedef pthread_mutex_t OSCriticalSection;
typedef pthread_key_t OSTLSObject;

typedef struct OSStatsTimeVal {
    int32_t seconds;
    int32_t microseconds;
} OSStatsTimeVal;

void OSInitializeCriticalSection(OSCriticalSection *mutex);
void OSEnterCriticalSection(OSCriticalSection *mutex);
void OSLeaveCriticalSection(OSCriticalSection *mutex);
void OSDeleteCriticalSection(OSCriticalSection *mutex);

void OSTLSAlloc(OSTLSObject *key);
void *OSTLSGetValue(OSTLSObject key);
void OSTLSSetValue(OSTLSObject key, void *value);
void OSTLSFree(OSTLSObject key);

struct hostent *OSGetHostByName(const char *name, struct hostent *entry, char *buffer,
                                int bufferLength, int *error);
const char *OSGetHostAddrByName(const char *name);
struct hostent *OSGetHostByAddr(const void *addr, int length, int type, struct hostent *entry,
                                char *buffer, int bufferLength, int *error);

char *OSAscTime(const struct tm *tm, char *out);
char *OSCTime(ZQTimestamp timestamp, char *out);
struct tm *OSGMTime(ZQTimestamp timestamp, struct tm *out);
struct tm *OSLocalTime(ZQTimestamp timestamp, struct tm *out);
ZQTimestamp OSMkTime(ZQTimestamp *place, struct tm *tm);
ZQTimestamp OSNow(ZQTimestamp *place);
void OSGetStatsTime(OSStatsTimeVal *out);
ZQTimestamp FixTime32(ZQTimestamp *place, int64_t value);

/* A client file the library reads on a stored definition's word: opened only when it is a regular
 * file of at most maxBytes (a FIFO or device is never waited for). NULL with *why set: errno's
 * value when it does not open, OS_FILE_NOT_REGULAR or OS_FILE_TOO_LARGE. */
#define OS_FILE_NOT_REGULAR (-1)
#define OS_FILE_TOO_LARGE (-2)
FILE *OSOpenRegularFile(const char *path, const char *mode, long maxBytes, int *why);

void *SharedLibraryOpen(const char *fileName);
void *SharedLibraryOpenWithBindFirst(const char *fileName);
void *SharedLibraryOpenWithoutBindFirst(const char *fileName);
void SharedLibraryClose(void *handle);
void *SharedLibraryGetFunction(void *handle, const char *functionName);
/* The folder of the loaded file (library or program) that holds address, without the last slash;
 * its length, or 0 when it is not known or does not fit. */
size_t SharedLibraryFolderOf(const void *address, char *folder, size_t size);

ZQ_EXTERN_C_END

#ifdef __cplusplus
namespace zq {

/* Holds a critical section from its construction to the end of the scope; NULL holds nothing. */
class OSLock {
  public:
    explicit OSLock(OSCriticalSection *mutex) : mutex_(mutex) {
        if (mutex_) OSEnterCriticalSection(mutex_);
    }
    ~OSLock() {
        if (mutex_) OSLeaveCriticalSection(mutex_);
    }
    OSLock(const OSLock &) = delete;
    OSLock &operator=(const OSLock &) = delete;

  private:
    OSCriticalSection *mutex_;
};

}  // namespace zq
#endif

#endif
