// The list of servers a caller may connect to. Both sources share one line format: a server name,
// a blank, and a rest that contains "ZQ". The call makes no RPC.
#include "core/server_list.h"

#include <rpcsvc/yp_prot.h>
#include <rpcsvc/ypclnt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>
#include <zq/session.h>

#include "base/seam.h"
#include "core/recorder_hooks.h"
#include "core/session.h"
#include "core/session_texts.h"
#include "status/status.h"
#include "text/mbstring.h"

namespace {

constexpr size_t kFileLinePiece = 113;
constexpr size_t kNISValueMax = 114;
constexpr size_t kConfigDirMax = 250;

bool Contains(const ZQServerNameList *list, const char *name) {
    for (unsigned i = 0; i < list->numItems; ++i)
        if (strcmp(list->nameList[i], name) == 0) return true;
    return false;
}

struct NISWalk {
    ZQServerNameList *list;
    bool noMemory;
};

int CollectNISValue(int status, char *, int, char *value, int valueLen, char *data) {
    auto *walk = reinterpret_cast<NISWalk *>(data);
    if (status != YP_TRUE) return 1;  // end of the map or an error: stop
    char line[kNISValueMax + 1];
    size_t n = valueLen < 0 ? 0 : static_cast<size_t>(valueLen);
    if (n > kNISValueMax) n = kNISValueMax;
    memcpy(line, value, n);
    line[n] = '\0';
    if (ZqAddServerLine(walk->list, line) != 0) {
        walk->noMemory = true;
        return 1;
    }
    return 0;
}

ZQBoolean ReadNISMap(ZQServerNameList *serverList) {
    char *domain = nullptr;
    if (yp_get_default_domain(&domain) != 0 || domain == nullptr || *domain == '\0') return FALSE;
    NISWalk walk{serverList, false};
    struct ypall_callback callback;
    callback.foreach = CollectNISValue;
    callback.data = reinterpret_cast<char *>(&walk);
    int rc = yp_all(domain, ZQ_SERVER_MAP, &callback);
    if (walk.noMemory) {
        FreeZQServerNameList(serverList, FALSE);
        return FALSE;
    }
    return (rc == 0 || rc == YPERR_NOMORE) ? TRUE : FALSE;
}

// Reads one line in pieces of the line buffer; a line longer than that is skipped whole.
// Returns false at the end of the file.
bool ReadLine(FILE *f, char *line, size_t size) {
    for (;;) {
        if (fgets(line, static_cast<int>(size), f) == nullptr) return false;
        size_t len = strlen(line);
        if (len > 0 && line[len - 1] == '\n') {
            line[len - 1] = '\0';
            return true;
        }
        int c = fgetc(f);
        if (c == '\n' || c == EOF) return true;  // the line just fitted, or ends the file
        while ((c = fgetc(f)) != EOF && c != '\n') {
        }
    }
}

const ZqServerListSources kSystemSources = {ReadNISMap};
zq::Seam<ZqServerListSources> gSources{&kSystemSources};

}  // namespace

extern "C" {

const ZqServerListSources *ZqSetServerListSources(const ZqServerListSources *sources) {
    return gSources.Set(sources);
}

int ZqAddServerLine(ZQServerNameList *serverList, const char *line) {
    if (line[0] == '#') return 0;
    const char *p = line + strspn(line, " \t");
    size_t nameLen = strcspn(p, " \t");
    if (nameLen == 0 || nameLen > ZQ_MAX_SERVER_SIZE || p[nameLen] == '\0') return 0;
    const char *rest = p + nameLen + 1;
    if (*rest == '\0' || mbstrstr(rest, "ZQ") == nullptr) return 0;
    char name[ZQ_MAX_SERVER_SIZE + 1];
    memcpy(name, p, nameLen);
    name[nameLen] = '\0';
    if (Contains(serverList, name)) return 0;
    size_t count = serverList->numItems;
    if (count == 0) serverList->nameList = nullptr;
    auto *grown = static_cast<ZQServerNameType *>(
        realloc(serverList->nameList, (count + 1) * sizeof(ZQServerNameType)));
    if (grown == nullptr) return ZQ_ERROR_NO_MEMORY;
    memcpy(grown[count], name, nameLen + 1);
    serverList->nameList = grown;
    serverList->numItems = static_cast<unsigned>(count + 1);
    return 0;
}

ZQBoolean ZQGetNISList(ZQServerNameList *serverList) {
    return gSources.Get()->nisList(serverList);
}

void ZqServerListPath(char *path, size_t size) {
    const char *dir = getenv("ZQCONFIGDIR");
    if (dir == nullptr || *dir == '\0' || strlen(dir) > kConfigDirMax) dir = ZQ_DEFAULT_CONFIGDIR;
    snprintf(path, size, "%s/%s", dir, ZQ_SERVER_FILE);
}

// The names of the NIS map, else of the server list file.
static int ReadServerList(ZQServerNameList *serverList, ZQStatusList *status) {
    if (ZQGetNISList(serverList) && serverList->numItems > 0) return ZqStatusListType(status);
    FreeZQServerNameList(serverList, FALSE);

    char path[ZQ_MAX_FILENAME_SIZE + 1];
    ZqServerListPath(path, sizeof path);
    FILE *f = fopen(path, "re");
    if (f == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SERVER_FILE,
                                 ZQGetFileSystemErrorMessage(path));
    char line[kFileLinePiece + 1];
    while (ReadLine(f, line, sizeof line)) {
        if (line[0] == '\0') continue;
        if (ZqAddServerLine(serverList, line) != 0) {
            FreeZQServerNameList(serverList, FALSE);
            fclose(f);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
        }
    }
    fclose(f);
    return ZqStatusListType(status);
}

int ZQGetListServer(ZQControlStruct *control, ZQServerNameList *serverList, ZQStatusList *status) {
    if (serverList) serverList->numItems = 0;
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    if (serverList == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, nullptr);
    serverList->nameList = nullptr;
    ZQBoolean recorded = ZqRecordCoreCallStart(block, control, "ZQGetListServer", "svr");
    int rc = ReadServerList(serverList, status);
    return ZqRecordServerListEnd(block, recorded, rc, status, serverList);
}

}  // extern "C"
