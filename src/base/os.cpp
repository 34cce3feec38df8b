// Thin wrappers over POSIX threads, name resolution, time and dynamic loading. They report
// nothing of their own: failures come back as null or -1, as the callers expect.
#include "base/os.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A failed conversion leaves a zero-filled result, so callers never read stale fields.
struct tm *BrokenDown(ZQTimestamp timestamp, struct tm *out,
                      struct tm *(*convert)(const time_t *, struct tm *)) {
    // The converters take the address of a time_t, so the timestamp is copied into one first.
    time_t t = timestamp;
    if (convert(&t, out) == nullptr) {
        memset(out, 0, sizeof *out);
        return nullptr;
    }
    return out;
}

}  // namespace

extern "C" {

void OSInitializeCriticalSection(OSCriticalSection *mutex) {
    pthread_mutex_init(mutex, nullptr);
}
void OSEnterCriticalSection(OSCriticalSection *mutex) {
    pthread_mutex_lock(mutex);
}
void OSLeaveCriticalSection(OSCriticalSection *mutex) {
    pthread_mutex_unlock(mutex);
}
void OSDeleteCriticalSection(OSCriticalSection *mutex) {
    pthread_mutex_destroy(mutex);
}

// No destructor is registered with the key, so a value still set when its thread ends is not
// released through it.
void OSTLSAlloc(OSTLSObject *key) {
    pthread_key_create(key, nullptr);
}
void *OSTLSGetValue(OSTLSObject key) {
    return pthread_getspecific(key);
}
void OSTLSSetValue(OSTLSObject key, void *value) {
    pthread_setspecific(key, value);
}
void OSTLSFree(OSTLSObject key) {
    pthread_key_delete(key);
}

// The entry's pointers lead into buffer, so buffer must live as long as the entry is used. A name
// that is not found and a buffer that is too small both give null.
struct hostent *OSGetHostByName(const char *name, struct hostent *entry, char *buffer,
                                int bufferLength, int *error) {
    struct hostent *result = nullptr;
    if (gethostbyname_r(name, entry, buffer, static_cast<size_t>(bufferLength), &result, error) !=
        0)
        return nullptr;
    return result;
}

// Gives the first IPv4 address as dotted text, or null. The text buffer belongs to the calling
// thread, so that thread's next successful lookup overwrites it, while other threads do not.
const char *OSGetHostAddrByName(const char *name) {
    if (name == nullptr) return nullptr;
    // The text is shared process-wide, valid until the next conversion (as inet_ntoa's was).
    static thread_local char text[INET_ADDRSTRLEN];
    struct hostent entry;
    char buffer[1024];
    int error = 0;
    struct hostent *h = OSGetHostByName(name, &entry, buffer, sizeof buffer, &error);
    if (h == nullptr || h->h_addrtype != AF_INET || h->h_addr_list == nullptr ||
        h->h_addr_list[0] == nullptr)
        return nullptr;
    if (inet_ntop(AF_INET, h->h_addr_list[0], text, sizeof text) == nullptr) return nullptr;
    return text;
}

// As with the lookup by name, the entry points into the caller's buffer, which must outlive it.
struct hostent *OSGetHostByAddr(const void *addr, int length, int type, struct hostent *entry,
                                char *buffer, int bufferLength, int *error) {
    *error = 0;
    struct hostent *result = nullptr;
    if (gethostbyaddr_r(addr, static_cast<socklen_t>(length), type, entry, buffer,
                        static_cast<size_t>(bufferLength), &result, error) != 0)
        return nullptr;
    return result;
}

// out must have room for 26 bytes, the fixed length of asctime's text with its newline and
// terminator. Formatting into a local buffer first means that a failure leaves out empty, not half
// written.
char *OSAscTime(const struct tm *tm, char *out) {
    char text[26];
    if (tm == nullptr || asctime_r(tm, text) == nullptr) {
        out[0] = '\0';
        return nullptr;
    }
    memcpy(out, text, sizeof text);
    return out;
}

char *OSCTime(ZQTimestamp timestamp, char *out) {
    struct tm tm;
    if (OSLocalTime(timestamp, &tm) == nullptr) {
        out[0] = '\0';
        return nullptr;
    }
    return OSAscTime(&tm, out);
}

struct tm *OSGMTime(ZQTimestamp timestamp, struct tm *out) {
    return BrokenDown(timestamp, out, gmtime_r);
}

struct tm *OSLocalTime(ZQTimestamp timestamp, struct tm *out) {
    return BrokenDown(timestamp, out, localtime_r);
}

// Anything outside -1 to 2147483647 becomes -1, the usual failure value of time calls: 2147483648
// and -5 both give -1, while 0 is kept. place may be null.
ZQTimestamp FixTime32(ZQTimestamp *place, int64_t value) {
    ZQTimestamp v = (value < -1 || value > 2147483647) ? -1 : static_cast<ZQTimestamp>(value);
    if (place) *place = v;
    return v;
}

// mktime reads tm as local time and also normalizes its fields in place. Its failure value of -1
// passes through FixTime32 unchanged.
ZQTimestamp OSMkTime(ZQTimestamp *place, struct tm *tm) {
    return FixTime32(place, static_cast<int64_t>(mktime(tm)));
}

ZQTimestamp OSNow(ZQTimestamp *place) {
    return FixTime32(place, static_cast<int64_t>(time(nullptr)));
}

void OSGetStatsTime(OSStatsTimeVal *out) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    out->seconds = FixTime32(nullptr, static_cast<int64_t>(tv.tv_sec));
    out->microseconds = static_cast<int32_t>(tv.tv_usec);
}

// Functions are resolved at their first call, and the library's symbols become visible to
// libraries loaded later.
void *SharedLibraryOpen(const char *fileName) {
    return dlopen(fileName, RTLD_LAZY | RTLD_GLOBAL);
}
void *SharedLibraryOpenWithBindFirst(const char *fileName) {
    return SharedLibraryOpen(fileName);
}
void *SharedLibraryOpenWithoutBindFirst(const char *fileName) {
    return SharedLibraryOpen(fileName);
}

void SharedLibraryClose(void *handle) {
    if (handle) dlclose(handle);
}

void *SharedLibraryGetFunction(void *handle, const char *functionName) {
    return dlsym(handle, functionName);
}

// For /opt/lib/libx.so the folder is /opt/lib: it returns 8 and needs a size of at least 9. A path
// without a slash gives 0, and so does a file directly under the root.
size_t SharedLibraryFolderOf(const void *address, char *folder, size_t size) {
    Dl_info info;
    if (size == 0 || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return 0;
    const char *slash = strrchr(info.dli_fname, '/');
    if (slash == nullptr) return 0;
    size_t n = static_cast<size_t>(slash - info.dli_fname);
    if (n + 1 > size) return 0;
    memcpy(folder, info.dli_fname, n);
    folder[n] = '\0';
    return n;
}

}  // extern "C"

// The descriptor is opened for reading only, so mode must be a reading mode. On success *why is 0.
extern "C" FILE *OSOpenRegularFile(const char *path, const char *mode, long maxBytes, int *why) {
    // Not blocking in open: a FIFO without a writer would hold the call for ever.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = errno;
        return nullptr;
    }
    // Checks the open descriptor, not the path, so the file that was examined is the file that is
    // read even if the path changes meanwhile.
    struct stat st;
    int problem = 0;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        problem = OS_FILE_NOT_REGULAR;
    else if (st.st_size > maxBytes)
        problem = OS_FILE_TOO_LARGE;
    FILE *file = nullptr;
    if (problem == 0) {
        // The flag was needed only for the open; it is taken off so that reads through the stream
        // behave normally.
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        file = fdopen(fd, mode);
        if (file == nullptr) problem = errno;
    }
    // On success the stream owns the descriptor and fclose closes it. Without a stream it must be
    // closed here; errno was saved before, since close may change it.
    if (file == nullptr) close(fd);
    *why = problem;
    return file;
}
