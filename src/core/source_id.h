/* The machine source id: one generated identifier per machine and user, kept across processes in
 * a small enciphered file in the shared temporary directories, sent with every call. */
#ifndef ZQ_CORE_SOURCE_ID_H
#define ZQ_CORE_SOURCE_ID_H

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

#define ZQ_SOURCE_ID_FILE "/tmp/.apiSource.txt"
#define ZQ_SOURCE_ID_FILE_ALT "/var/tmp/.apiSource.txt"

/* Fills the session's machineSourceId from the file, or with a new identifier that it stores
 * there; the file is used only when it is a regular file of this user that nobody else may
 * write, and is created with mode 0600, never through a link. */
void SetApiSourceGuid(ZQControlStruct *control);

/* Test seam: replaces the two file names (NULL restores them). */
void ZQSetSourceIdFilesForTest(const char *first, const char *second);

ZQ_EXTERN_C_END

#endif
