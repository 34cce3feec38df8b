// Texts written into buffers of the calling thread's session, so that callers get a pointer they
// need not free: file-system error messages, version keywords and catalogue look-ups.
#include "core/session_texts.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "core/session.h"
#include "status/status.h"

extern "C" {

char *ZQGetFileSystemErrorMessage(const char *filename) {
    int saved = errno;
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return const_cast<char *>(filename);
    char err[128];
    ZQstrerror_r(saved, err, sizeof err);
    const char *name = filename ? filename : "";
    snprintf(block->messageBuf, sizeof block->messageBuf - 1, "%s%s%s", err,
             (*err && *name) ? " : " : "", name);
    return block->messageBuf;
}

char *ZQExpandVersionToVersionKeyword(char *version) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr || version == nullptr) return version;
    // Reads up to three dot-separated numbers: a major of 1..99, then minors of 0..99.
    int parts[3] = {0, 0, 0};
    int count = 0;
    const char *p = version;
    while (count < 3) {
        if (*p < '0' || *p > '9') break;
        char *end = nullptr;
        long v = strtol(p, &end, 10);
        if (v > 99 || (count == 0 && v < 1)) return version;
        parts[count++] = static_cast<int>(v);
        p = end;
        if (*p != '.') break;
        ++p;
    }
    if (count < 2) return version;
    while ((*p >= '0' && *p <= '9') || *p == '.') ++p;
    if (count == 2)
        snprintf(block->versionKeyword, sizeof block->versionKeyword, "%2d.%02d%s", parts[0],
                 parts[1], p);
    else
        snprintf(block->versionKeyword, sizeof block->versionKeyword, "%2d.%02d.%02d%s", parts[0],
                 parts[1], parts[2], p);
    return block->versionKeyword;
}

char *ZQGetMessage(int msgSet, int msgNum) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return nullptr;
    char text[ZQ_MESSAGE_BUFFER];
    if (!ZqCatalogText(msgSet, msgNum, text)) return nullptr;
    static_assert(sizeof text == sizeof block->gmBuffer);
    memcpy(block->gmBuffer, text, sizeof block->gmBuffer);
    return block->gmBuffer;
}

const char *ZqEnvironmentName(int msgNum, const char *literal) {
    const char *name = ZQGetMessage(ZQ_MSG_SET_ENV_NAMES, msgNum);
    return name ? name : literal;
}

}  // extern "C"
