// The session settings read from the environment when a session opens, and the code-set id
// that is sent to the server in place of the client's.
#include "core/settings.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include <zq/messages.h>

#include "base/secret.h"
#include "status/status.h"
#include "text/codeset.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

constexpr const char *kSeparators = ":;";
constexpr size_t kOverlayGroupMax = 254;
constexpr unsigned char kKeep = 255;
constexpr size_t kMaxServerPassword = 30;

// Code-set id in, id sent to the server out (kKeep: the id itself).
constexpr unsigned char kServerCodeSet[35] = {
    0,     0,     0,     kKeep, kKeep, kKeep, kKeep, kKeep, 7,     kKeep, 9,     kKeep,
    11,    13,    23,    kKeep, 29,    24,    kKeep, 25,    kKeep, 26,    kKeep, kKeep,
    kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, 40,    kKeep, kKeep, kKeep};

void CopyField(char *dst, const char *start, size_t len) {
    if (len > kOverlayGroupMax) len = kOverlayGroupMax;
    mbstrncpy(dst, start, len);
    dst[len] = '\0';
}

// Digits only: "4 4 4", "-5" and "x" are not whole numbers of seconds.
bool WholeNumber(const char *text, const char *end) {
    for (; text < end; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

}  // namespace

extern "C" {

void setTimeouts(ZQSessionControlBlock *pSCB, ZQStatusList *status) {
    int64_t values[3] = {ZQ_DEFAULT_TIMEOUT_NORMAL, ZQ_DEFAULT_TIMEOUT_LONG,
                         ZQ_DEFAULT_TIMEOUT_XLONG};
    const char *env = getenv("ZQAPITIMEOUTS");
    bool unread = false;  // a field that is not a whole number, or a field after the third
    if (env) {
        char *copy = strdup(env);
        char *cursor = copy;
        for (int i = 0; copy; ++i) {
            char *token = mbstrtoken(&cursor, kSeparators);  // not terminated: up to cursor
            if (token == nullptr) break;
            if (i == 3) {
                unread = true;
                break;
            }
            if (!WholeNumber(token, cursor)) unread = true;
            // strtoll, not atol: a number too long for the range is its largest value, not wrapped.
            long long v = strtoll(token, nullptr, 10);
            if (v > 0) values[i] = v;
        }
        free(copy);
    }
    // The value is read as before (the leading number of each field); the warning tells the
    // caller that some of it was not what it looked like.
    if (unread) ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_BAD_SETTING, env);
    // No upper limit: a time-out longer than the members hold is the longest they hold.
    constexpr int64_t kLongest = std::numeric_limits<decltype(pSCB->timeoutNormal)>::max();
    pSCB->timeoutNormal = static_cast<int32_t>(std::min(values[0], kLongest));
    pSCB->timeoutLong = static_cast<int32_t>(std::min(values[1], kLongest));
    pSCB->timeoutXLong = static_cast<int32_t>(std::min(values[2], kLongest));
}

char *mbstrscan(char **sp, const char *sep) {
    if (*sp == nullptr) return nullptr;
    char *start = *sp;
    *sp += mbstrcspn(*sp, sep);
    return start;
}

void setOverlayGroup(ZQSessionControlBlock *pSCB) {
    const char *fields[2] = {"", ""};
    size_t lengths[2] = {0, 0};
    char *copy = nullptr;
    if (const char *env = getenv("ZQOVERLAYGROUPS")) {
        copy = strdup(env);
        char *cursor = copy;
        for (int i = 0; i < 2 && cursor; ++i) {
            fields[i] = mbstrscan(&cursor, kSeparators);
            lengths[i] = static_cast<size_t>(cursor - fields[i]);
            if (*cursor != '\0') ++cursor;  // step over the one separator
        }
    }
    CopyField(pSCB->designOverlayGroup, fields[0], lengths[0]);
    CopyField(pSCB->overlayGroup, fields[1], lengths[1]);
    free(copy);
}

int spoofServerCodeSet(int s) {
    if (static_cast<unsigned>(s) >= sizeof kServerCodeSet) return s;
    unsigned char out = kServerCodeSet[s];
    return out == kKeep ? s : out;
}

int TranscodePassword(ZQSessionControlBlock *pSCB, const char *inPassword, char **outPassword) {
    if (outPassword == nullptr) return 0;
    *outPassword = nullptr;
    if (pSCB->wire.clientCodeSet == pSCB->wire.serverCodeSet ||
        (pSCB->wire.clientCodeSet != ZQ_CODESET_UTF8 &&
         pSCB->wire.serverCodeSet != ZQ_CODESET_UTF8))
        return 0;
    size_t size = mbConvertedSizeBound(pSCB->wire.clientCodeSet, pSCB->wire.serverCodeSet,
                                       strlen(inPassword));
    auto *converted = static_cast<char *>(malloc(size));
    if (converted == nullptr) return ZQ_ERROR_NO_MEMORY;
    size_t len = 0;
    int rc = convertStrExtSized(inPassword, pSCB->wire.clientCodeSet, converted, size,
                                pSCB->wire.serverCodeSet, &len);
    // A password the server could not read is refused here rather than sent empty or too long;
    // either way nothing of it is left behind.
    if (rc != ZQ_CONV_OK || len > kMaxServerPassword) {
        ZqFreeSecret(converted, size);
        return ZQ_ERROR_PASSWORD_TOO_LONG;
    }
    *outPassword = converted;
    return 0;
}

}  // extern "C"
