/* The heap calls behind every record block that the copy routines allocate and the release
 * routines free. They are plain malloc and free, counted, with a hook that lets a test make
 * the n-th allocation fail so that every failure path of a copy can be walked. A freed large
 * block may be kept by its thread for its next large request (not in a build with Address- or
 * ThreadSanitizer, whose checks a kept block would escape). */
#ifndef ZQ_BASE_RECORD_ALLOC_H
#define ZQ_BASE_RECORD_ALLOC_H

#include <stddef.h>
#include <stdint.h>

#include <zq/types.h>

/* 1 when freed large blocks are kept; 0 under AddressSanitizer or ThreadSanitizer (GCC's macros,
 * clang's features). */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZQ_RECORD_KEEPS_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZQ_RECORD_KEEPS_BLOCKS 0
#endif
#endif
#ifndef ZQ_RECORD_KEEPS_BLOCKS
#define ZQ_RECORD_KEEPS_BLOCKS 1
#endif
/* The bytes of freed blocks kept by all threads together: 64 MiB, room for the few arrays of
 * lists of tens of thousands of elements that one conversion or decode frees and asks for again,
 * on a handful of threads at once. */
#define ZQ_RECORD_KEPT_MAX ((size_t)64 << 20)

ZQ_EXTERN_C_BEGIN

void *ZqRecordMalloc(size_t size);
void *ZqRecordCalloc(size_t count, size_t size);
/* A copy of text, or NULL when memory runs out. */
char *ZqRecordStrdup(const char *text);
/* A new block of size bytes holding a copy of src; NULL when memory runs out. */
void *ZqRecordMemdup(const void *src, size_t size);
void ZqRecordFree(void *block);

/* Test hook: the n-th record allocation from now fails (n = 1 the next one), once; 0 disarms.
 * ZqRecordFailureFired tells whether the armed failure has happened since. */
void ZqRecordFailAllocation(int64_t n);
ZQBoolean ZqRecordFailureFired(void);
/* Record allocations minus record frees since the process started. */
int64_t ZqRecordLiveBlocks(void);
/* The bytes of freed blocks kept for reuse now, by every thread together. */
size_t ZqRecordKeptBytes(void);

ZQ_EXTERN_C_END

#endif
