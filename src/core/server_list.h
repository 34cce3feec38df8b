/* The server list: names from the NIS map "zq" of the default domain, else from the file "zq"
 * in the directory named by ZQCONFIGDIR. */
#ifndef ZQ_CORE_SERVER_LIST_H
#define ZQ_CORE_SERVER_LIST_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

#define ZQ_SERVER_MAP "zq"
#define ZQ_SERVER_FILE "zq"

ZQBoolean ZQGetNISList(ZQServerNameList *serverList);
/* Adds the server named by one line of the list, when the line names one; 0, or 154. */
int ZqAddServerLine(ZQServerNameList *serverList, const char *line);
/* The path of the server list file (at most 255 bytes and terminator). */
void ZqServerListPath(char *path, size_t size);

/* Where the server names come from besides the file: the system's NIS enumeration unless a test
 * installs another (NULL puts the system's back); the Set call gives the sources installed
 * before. */
typedef ZQBoolean (*ZqNISSource)(ZQServerNameList *serverList);
typedef struct ZqServerListSources {
    ZqNISSource nisList;
} ZqServerListSources;
const ZqServerListSources *ZqSetServerListSources(const ZqServerListSources *sources);

ZQ_EXTERN_C_END

#endif
