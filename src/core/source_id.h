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

/* The two files tried in turn: ZQ_SOURCE_ID_FILE and ZQ_SOURCE_ID_FILE_ALT unless a test installs
 * others (NULL puts those back); the Set call gives the files installed before. The table and its
 * names must outlive their installation. */
typedef struct ZqSourceIdFiles {
    const char *first;
    const char *second;
} ZqSourceIdFiles;
const ZqSourceIdFiles *ZqSetSourceIdFiles(const ZqSourceIdFiles *files);

ZQ_EXTERN_C_END

#endif
