// Keywords between dollar signs ($USER$, $DATE$, $-5$ ...): which word is a keyword, the walk
// that expands or rewrites the keywords of a text, and the value of one keyword as text. The
// keyword names are the words of the language (query/words.cpp).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/utsname.h>
#include <time.h>

#include <string>
#include <vector>

#include <zq/messages.h>

#include "base/os.h"
#include "core/session.h"
#include "core/session_texts.h"
#include "locale/datetime.h"
#include "query/query.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

constexpr size_t kMaxKeywordLength = 254;
constexpr size_t kDateTextSize = 30;
constexpr const char kVersionText[] = "9.0.01 201508191530";

enum Keyword {
    kDefault = 0,
    kUser,
    kTimestamp,
    kTime,
    kDate,
    kSchema,
    kServer,
    kWeekday,
    kGroups,
    kOperation,
    kHardware,
    kOs,
    kDatabase,
    kLastId,
    kLastCount,
    kVersion,
    kVui,
    kRoles = 30,
    kInBulk = 35,
    kFieldId,
    kFieldName,
    kFieldLabel,
    kServerTimestamp,
    kGroupIds,
    kErrNo = 42,
    kErrMsg,
    kErrAppendMsg,
};

void Copy(char *buffer, const char *text) {
    mbCopyTerminated(buffer, text ? text : "", ZQ_KEYWORD_BUFFER);
}

// The current local time through one of the locale's formats.
void NowText(char *buffer, size_t (*format)(char *, size_t, const struct tm *)) {
    struct tm tm;
    buffer[0] = '\0';
    if (OSLocalTime(OSNow(nullptr), &tm)) format(buffer, kDateTextSize, &tm);
}

size_t Weekday(char *buffer, size_t size, const struct tm *tm) {
    return strftime(buffer, size, "%A", tm);
}

const SchemaInfoRec *Context(void *schemaInfo) {
    return static_cast<const SchemaInfoRec *>(schemaInfo);
}

// One keyword found in a text: its bytes [open, close] are the two dollar signs.
struct Found {
    size_t open, close;
    int key;
};

// The keywords of text left to right: from each '$' the next '$' closes a candidate; a candidate
// that is empty, too long, holds a character 1 or 2 or names no keyword is passed over and its
// closing '$' opens the next one. Stops at a '$' without partner.
std::vector<Found> FindKeywords(const char *text) {
    std::vector<Found> found;
    const char *open = mbstrchr(text, '$');
    while (open != nullptr) {
        const char *close = mbstrchr(open + 1, '$');
        if (close == nullptr) break;
        size_t length = static_cast<size_t>(close - open - 1);
        bool control =
            memchr(open + 1, 1, length) != nullptr || memchr(open + 1, 2, length) != nullptr;
        int key = 0;
        if (!control && length > 0 && length <= kMaxKeywordLength &&
            ZQIsParameterAKeyword(open + 1, static_cast<int>(length), &key)) {
            found.push_back(
                {static_cast<size_t>(open - text), static_cast<size_t>(close - text), key});
            open = mbstrchr(close + 1, '$');
        } else {
            open = close;
        }
    }
    return found;
}

const char *NameOf(int key) {
    const ZqParserWords *words = ZqParserWordsGet();
    return key == ZQ_KEYWORD_NULL ? words->keywords[ZQ_KEYWORD_COUNT] : words->keywords[key];
}

}  // namespace

extern "C" {

ZQBoolean ZQIsParameterAKeyword(const char *string, int length, int *keyValue) {
    if (string == nullptr || length < 0 || static_cast<size_t>(length) > kMaxKeywordLength)
        return FALSE;
    const ZqParserWords *words = ZqParserWordsGet();
    char word[kMaxKeywordLength + 1];
    size_t n = strnlen(string, static_cast<size_t>(length));
    memcpy(word, string, n);
    word[n] = '\0';
    int key = -2;
    if (strcmp(word, words->keywords[ZQ_KEYWORD_COUNT]) == 0) {
        key = ZQ_KEYWORD_NULL;
    } else {
        for (int k = 0; k < ZQ_KEYWORD_COUNT && key == -2; ++k)
            if (strcmp(word, words->keywords[k]) == 0) key = k;
    }
    if (key == -2 && word[0] == '-' && word[1] != '\0' && strspn(word + 1, "0123456789") == n - 1) {
        // A number of up to three digits at most 53; longer digit runs are never a keyword.
        if (n - 1 <= 3 && atoi(word + 1) < ZQ_KEYWORD_COUNT) key = atoi(word + 1);
    }
    if (key == -2 && strcmp(word, "--1") == 0) key = ZQ_KEYWORD_NULL;
    if (key == -2) return FALSE;
    if (keyValue) *keyValue = key;
    return TRUE;
}

char *ZQCheckStringForKeyword(ZQControlStruct *control, char *tempBuf, const char *string,
                              unsigned int *dataType, void *schemaInfo, const char *defaultVal,
                              int keyConvertCode, char **expandedString, int *errorWindow) {
    if (expandedString) *expandedString = nullptr;
    char *unchanged = const_cast<char *>(string);
    if (string == nullptr) return unchanged;
    std::vector<Found> found = FindKeywords(string);
    if (found.empty()) return unchanged;
    size_t length = strlen(string);
    if (found.size() == 1 && found[0].open == 0 && found[0].close == length - 1) {
        int key = found[0].key;
        if (keyConvertCode == ZQ_KEY_CONVERT_NAME_ALL) {
            char *copy = strdup(key == ZQ_KEYWORD_NULL ? "" : NameOf(key));
            if (copy == nullptr) {
                if (errorWindow) *errorWindow = ZQ_ERROR_NO_MEMORY;
                return unchanged;
            }
            if (expandedString) *expandedString = copy;
            return copy;
        }
        if (key == ZQ_KEYWORD_NULL) {
            if (dataType) *dataType = ZQ_DATA_TYPE_NULL;
            tempBuf[0] = '\0';
        } else {
            if (dataType) *dataType = ZQ_DATA_TYPE_KEYWORD;
            snprintf(tempBuf, ZQ_KEYWORD_BUFFER, "%d", key);
        }
        return tempBuf;
    }
    std::string out;
    try {
        size_t from = 0;
        for (const Found &f : found) {
            out.append(string + from, f.open - from);
            char replacement[ZQ_KEYWORD_BUFFER] = "";
            switch (keyConvertCode) {
                case ZQ_KEY_CONVERT_EXPAND:
                    if (f.key != ZQ_KEYWORD_NULL)
                        ZQConvertKeywordToText(control, f.key, defaultVal, schemaInfo, "",
                                               errorWindow, replacement);
                    break;
                case ZQ_KEY_CONVERT_NUMBER:
                    snprintf(replacement, sizeof replacement, "$-%d$", f.key);
                    break;
                case ZQ_KEY_CONVERT_NAME:
                case ZQ_KEY_CONVERT_NAME_ALL:
                    snprintf(replacement, sizeof replacement, "$%s$", NameOf(f.key));
                    break;
                default:
                    break;
            }
            out.append(replacement);
            from = f.close + 1;
        }
        out.append(string + from);
    } catch (...) {
        if (errorWindow) *errorWindow = ZQ_ERROR_NO_MEMORY;
        return unchanged;
    }
    char *result = strdup(out.c_str());
    if (result == nullptr) {
        if (errorWindow) *errorWindow = ZQ_ERROR_NO_MEMORY;
        return unchanged;
    }
    if (expandedString) *expandedString = result;
    return result;
}

char *ZQConvertKeywordToText(ZQControlStruct *control, int keyNum, const char *defaultVal,
                             void *schemaInfo, const char *badKeywordString, int *errorWindow,
                             char *buffer) {
    const char *bad = badKeywordString ? badKeywordString : "";
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, nullptr);
    const SchemaInfoRec *context = Context(schemaInfo);
    struct utsname host;
    switch (keyNum) {
        case kDefault: {
            if (defaultVal == nullptr) {
                Copy(buffer, bad);
                break;
            }
            Copy(buffer, defaultVal);
            char temp[ZQ_KEYWORD_BUFFER], *expanded = nullptr;
            unsigned int type = ZQ_DATA_TYPE_CHAR;
            const char *checked =
                ZQCheckStringForKeyword(control, temp, buffer, &type, schemaInfo, nullptr,
                                        ZQ_KEY_CONVERT_EXPAND, &expanded, errorWindow);
            if (checked != buffer) {
                if (type == ZQ_DATA_TYPE_KEYWORD) {
                    int inner = atoi(checked);
                    ZQConvertKeywordToText(control, inner, nullptr, schemaInfo, bad, errorWindow,
                                           buffer);
                } else if (type == ZQ_DATA_TYPE_NULL) {
                    buffer[0] = '\0';
                } else {
                    Copy(buffer, checked);
                }
            }
            free(expanded);
            break;
        }
        case kUser:
            Copy(buffer, block ? block->ZQcontrol.user : "");
            break;
        case kTimestamp:
            NowText(buffer, FormatDateTime);
            break;
        case kTime:
            NowText(buffer, FormatTime);
            break;
        case kDate:
            NowText(buffer, FormatDate);
            break;
        case kWeekday:
            NowText(buffer, Weekday);
            break;
        case kSchema:
            Copy(buffer, context ? context->schemaName : "");
            break;
        case kServer:
            Copy(buffer, context ? context->serverName : "");
            break;
        case kVui:
            Copy(buffer, context ? context->vuiName : "");
            break;
        case kGroups:
            ZQGetGroupsForUser(block ? block->ZQcontrol.user : "",
                               block ? block->ZQcontrol.password : "", buffer);
            break;
        case kGroupIds:
            ZQGetGroupIdsForUser(block ? block->ZQcontrol.user : "",
                                 block ? block->ZQcontrol.password : "", buffer);
            break;
        case kDatabase:
            ZQGetDatabaseInfo(buffer);
            break;
        case kServerTimestamp: {
            ZQTimestamp now = 0;
            struct tm tm;
            buffer[0] = '\0';
            ZQGetServerTimestamp(&now);
            if (now != 0 && OSLocalTime(now, &tm)) FormatDateTime(buffer, kDateTextSize, &tm);
            break;
        }
        case kOperation:
            Copy(buffer, "QUERY");
            break;
        case kHardware:
            Copy(buffer, uname(&host) == 0 ? host.machine : "");
            break;
        case kOs:
            buffer[0] = '\0';
            if (uname(&host) == 0)
                snprintf(buffer, ZQ_KEYWORD_BUFFER, "%s %s", host.sysname, host.release);
            break;
        case kLastId:
            Copy(buffer, block ? block->lastId : "");
            break;
        case kLastCount:
            snprintf(buffer, ZQ_KEYWORD_BUFFER, "%d", block ? block->lastCount : 0);
            break;
        case kVersion: {
            char version[ZQ_KEYWORD_BUFFER];
            snprintf(version, sizeof version, "%s", kVersionText);
            Copy(buffer, ZQExpandVersionToVersionKeyword(version));
            break;
        }
        case kInBulk:
            snprintf(buffer, ZQ_KEYWORD_BUFFER, "%d", block && block->isBulkEntryTxnActive ? 1 : 0);
            break;
        case kRoles:
        case kFieldId:
        case kFieldName:
        case kFieldLabel:
        case kErrNo:
        case kErrMsg:
        case kErrAppendMsg:
            buffer[0] = '\0';
            break;
        default:
            Copy(buffer, bad);
            break;
    }
    return buffer;
}

}  // extern "C"
