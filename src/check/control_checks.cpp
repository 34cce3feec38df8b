// Checks of the control record, object and access names, entry ids and the combined checks of a
// call's leading arguments, with zqstrlen, the length in the server's code set that every limit
// is measured in. Relies on the session bound to the thread and on text/codeset conversion.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/record_alloc.h"
#include "check/check_steps.h"
#include "core/session.h"
#include "text/codeset.h"
#include "text/mbutil.h"

using namespace zqcheck;

namespace {

constexpr size_t kNameWidth = 255, kServerWidth = 65, kPasswordWidth = 31, kAuthWidth = 2048,
                 kEntryIdWidth = 16;
constexpr size_t kShownStart = 40;  // bytes of a too long name shown in its 103

// Every name check: missing or empty is 102 unless nullOK, then the field's width less its
// terminator is the longest text the server takes; what names the kind of name in a 103.
int NameCheck(const char *value, ZQBoolean nullOK, size_t width, const char *what,
              ZQStatusList *status) {
    if (Empty(value)) return nullOK ? 0 : Fail(status, ZQ_ERROR_NAME_MISSING);
    size_t length = zqstrlen(value);
    return length >= width ? TooLong(status, what, value, length, width) : 0;
}

using NameFn = int (*)(const char *, ZQBoolean, ZQStatusList *);

// The combined checks: the control record, then the name, then the list place; the first result
// of 2 or more ends them.
int ControlThenName(ZQControlStruct *value, NameFn name, const char *nameValue, ZQBoolean nullOK,
                    ZQStatusList *status) {
    int rc = ValidateZQControlStruct(value, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    return name(nameValue, nullOK, status);
}

int GetList(ZQControlStruct *value, NameFn name, const char *nameValue, ZQBoolean listIsNull,
            ZQStatusList *status) {
    int rc = ControlThenName(value, name, nameValue, TRUE, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    return listIsNull ? Fail(status, ZQ_ERROR_NO_RESULT_LIST) : rc;
}

}  // namespace

namespace zqcheck {

int TooLong(ZQStatusList *status, const char *what, const char *value, size_t length,
            size_t width) {
    // The start in whole characters; the value may fill a fixed field without a terminator.
    char start[kShownStart + 1];
    mbstrncpy(start, value, kShownStart);
    start[kShownStart] = '\0';
    const char *more = strnlen(value, kShownStart + 1) > kShownStart ? "..." : "";
    char text[160];
    if (start[0] == '\0')  // not a text of the process's code set: not shown
        snprintf(text, sizeof text, "%s is %zu bytes, at most %zu", what, length, width - 1);
    else
        snprintf(text, sizeof text, "%s \"%s%s\" is %zu bytes, at most %zu", what, start, more,
                 length, width - 1);
    return Fail(status, ZQ_ERROR_NAME_TOO_LONG, text);
}

int FillEmpty(char **text, ZQStatusList *status) {
    if (*text != nullptr) return 0;
    *text = static_cast<char *>(ZqRecordCalloc(1, 1));
    return *text ? 0 : Fail(status, ZQ_ERROR_NO_MEMORY);
}

}  // namespace zqcheck

extern "C" {

size_t zqstrlen(const char *str) {
    if (str == nullptr) return 0;
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return 0;
    size_t len = strlen(str);
    if (block->wire.clientCodeSet == block->wire.serverCodeSet) return len;
    // Sized for the real worst case of the pair; a buffer we cannot get counts as that size, so
    // every limit fails safe.
    size_t size = mbConvertedSizeBound(block->wire.clientCodeSet, block->wire.serverCodeSet, len);
    auto *buffer = static_cast<char *>(malloc(size));
    if (buffer == nullptr) return size;
    size_t converted = 0;
    if (convertStrExtSized(str, block->wire.clientCodeSet, buffer, size, block->wire.serverCodeSet,
                           &converted) != ZQ_CONV_OK)
        converted = 0;
    free(buffer);
    return converted > len ? converted : len;
}

int ValidateZQControlStruct(ZQControlStruct *value, ZQStatusList *status) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(value, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    if (value == nullptr || (value->user[0] == '\0' && block->userFunc == nullptr))
        return Fail(status, ZQ_ERROR_NO_USER);
    if (FieldLength(value->user) >= kNameWidth) return Fail(status, ZQ_ERROR_NAME_TOO_LONG, "User");
    if (FieldLength(value->password) >= kPasswordWidth)
        return Fail(status, ZQ_ERROR_NAME_TOO_LONG, "Password");
    if (FieldLength(value->authString) >= kAuthWidth)
        return Fail(status, ZQ_ERROR_NAME_TOO_LONG, "Authentication String");
    if (value->server[0] == '\0') return Fail(status, ZQ_ERROR_NO_SERVER);
    // A server name that fills its field is never read past it (nor looked up as a host name).
    if (FieldLength(value->server) >= kServerWidth)
        return Fail(status, ZQ_ERROR_NAME_TOO_LONG, "Server");
    const char *charSet = value->localeInfo.charSet;
    if (charSet[0] != '\0' && (memchr(charSet, '\0', sizeof value->localeInfo.charSet) == nullptr ||
                               mbCheckCodeSet(charSet) < 0))
        return Fail(status, ZQ_ERROR_BAD_CHAR_SET);
    return 0;
}

int ValidateZQNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status) {
    return NameCheck(value, nullOK, kNameWidth, "name", status);
}

int ValidateZQAccessNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status) {
    return NameCheck(value, nullOK, kNameWidth, "user or group name", status);
}

int ValidateZQServerNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status) {
    return NameCheck(value, nullOK, kServerWidth, "server name", status);
}

int ValidateZQLocaleType(const char *value, ZQBoolean nullOK, ZQStatusList *status) {
    return NameCheck(value, nullOK, kServerWidth, "locale", status);
}

int ValidateZQEntryIdType(const char *value, ZQBoolean createFlag) {
    if (value == nullptr || (*value == '\0' && !createFlag)) return ZQ_ERROR_NO_ENTRY_ID;
    return zqstrlen(value) >= kEntryIdWidth ? ZQ_ERROR_ENTRY_ID_TOO_LONG : 0;
}

int ValidateZQControlAndName(ZQControlStruct *value, const char *nameValue, ZQBoolean nullOK,
                             ZQStatusList *status) {
    return ControlThenName(value, ValidateZQNameType, nameValue, nullOK, status);
}

int ValidateZQControlAndAccessName(ZQControlStruct *value, const char *nameValue, ZQBoolean nullOK,
                                   ZQStatusList *status) {
    return ControlThenName(value, ValidateZQAccessNameType, nameValue, nullOK, status);
}

int ValidateZQControlSetNames(ZQControlStruct *value, const char *nameValue,
                              const char *newNameValue, ZQStatusList *status) {
    int rc = ControlThenName(value, ValidateZQNameType, nameValue, FALSE, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    return ValidateZQNameType(newNameValue, TRUE, status);
}

int ValidateZQControlNameGetList(ZQControlStruct *value, const char *nameValue,
                                 ZQBoolean listIsNull, ZQStatusList *status) {
    return GetList(value, ValidateZQNameType, nameValue, listIsNull, status);
}

int ValidateZQControlAccessNameGetList(ZQControlStruct *value, const char *nameValue,
                                       ZQBoolean listIsNull, ZQStatusList *status) {
    return GetList(value, ValidateZQAccessNameType, nameValue, listIsNull, status);
}

}  // extern "C"
