/* The heap calls behind every record block that the copy routines allocate and the release
 * routines free. They are plain malloc and free, counted, with a hook that lets a test make
 * the n-th allocation fail so that every failure path of a copy can be walked. */
#ifndef ZQ_BASE_RECORD_ALLOC_H
#define ZQ_BASE_RECORD_ALLOC_H

#include <stddef.h>
#include <stdint.h>

#include <zq/types.h>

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

ZQ_EXTERN_C_END

#endif
