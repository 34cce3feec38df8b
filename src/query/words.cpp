// The words of the qualification language: the keyword names, the NULL word, the operator words
// and the currency-part words. Catalogue set 2 may translate each; a missing or empty text keeps
// the built-in word. The table is filled once, at the first use on a thread that has a session
// (the catalogue is read through the session); until then every use gets the built-in words.
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <zq/messages.h>

#include "base/process.h"
#include "core/session_texts.h"
#include "query/query.h"
#include "status/status.h"

namespace {

constexpr int kWordSet = 2;

struct WordSource {
    int number;           // catalogue number in set 2
    const char *builtIn;  // the word without a catalogue
};

// In table order: keywords 0..53, the NULL word, the six operators, the three currency parts.
constexpr WordSource kWords[] = {
    {1060, "DEFAULT"},
    {1061, "USER"},
    {1062, "TIMESTAMP"},
    {1063, "TIME"},
    {1064, "DATE"},
    {1065, "SCHEMA"},
    {1066, "SERVER"},
    {1067, "WEEKDAY"},
    {1068, "GROUPS"},
    {1069, "OPERATION"},
    {1070, "HARDWARE"},
    {1071, "OS"},
    {1072, "DATABASE"},
    {1073, "LASTID"},
    {1074, "LASTCOUNT"},
    {1075, "VERSION"},
    {1076, "VUI"},
    {1077, "GUIDETEXT"},
    {1078, "FIELDHELP"},
    {1079, "GUIDE"},
    {1080, "APPLICATION"},
    {1081, "LOCALE"},
    {1082, "CLIENT-TYPE"},
    {1083, "SCHEMA-ALIAS"},
    {1084, "ROWSELECTED"},
    {1085, "ROWCHANGED"},
    {1086, "BROWSER"},
    {1087, "VUI-TYPE"},
    {1088, "TCPPORT"},
    {1089, "HOMEURL"},
    {1090, "ROLES"},
    {1091, "EVENTTYPE"},
    {1092, "EVENTSRCWINID"},
    {1093, "CURRENTWINID"},
    {1094, "LASTOPENEDWINID"},
    {1095, "INBULKTRANSACTION"},
    {1096, "FIELDID"},
    {1097, "FIELDNAME"},
    {1098, "FIELDLABEL"},
    {1099, "SERVERTIMESTAMP"},
    {1100, "GROUPIDS"},
    {1101, "EVENTDATA"},
    {1102, "ERRNO"},
    {1103, "ERRMSG"},
    {1104, "ERRAPPENDMSG"},
    {1105, "INCLIENTTRANSACTION"},
    {1106, "DRAGSRCFIELDID"},
    {1107, "DROPTGTFIELDID"},
    {1108, "SHIFT_KEY"},
    {1109, "CTRL_KEY"},
    {1110, "ALT_KEY"},
    {1111, "AUTHSTRING"},
    {1112, "ROWVISIBLE"},
    {1113, "NO"},
    {829, "NULL"},
    {21, "LIKE"},
    {22, "AND"},
    {23, "OR"},
    {24, "NOT"},
    {25, "USER"},
    {26, "TIME"},
    {1055, "VALUE"},
    {1056, "TYPE"},
    {1057, "DATE"},
};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
static_assert(kWordCount == ZQ_KEYWORD_COUNT + 1 + 6 + 3);

const char **Slot(ZqParserWords *w, size_t i) {
    if (i <= ZQ_KEYWORD_COUNT) return &w->keywords[i];
    if (i < ZQ_KEYWORD_COUNT + 1 + 6) return &w->operators[i - ZQ_KEYWORD_COUNT - 1];
    return &w->currencyParts[i - ZQ_KEYWORD_COUNT - 1 - 6];
}

const ZqParserWords kDefaults = [] {
    ZqParserWords w{};
    for (size_t i = 0; i < kWordCount; ++i) *Slot(&w, i) = kWords[i].builtIn;
    return w;
}();

// A loaded table with its texts in one block; it lives until the process ends.
struct LoadedWords {
    ZqParserWords words;
    std::string block;
};

std::atomic<const LoadedWords *> gLoaded{nullptr};
std::mutex gLoadMutex;

// NULL when memory runs out.
const LoadedWords *Build() {
    auto *loaded = new (std::nothrow) LoadedWords;
    if (loaded == nullptr) return nullptr;
    size_t offsets[kWordCount];
    try {
        for (size_t i = 0; i < kWordCount; ++i) {
            const char *text = ZQGetMessage(kWordSet, kWords[i].number);
            if (text == nullptr || *text == '\0') text = kWords[i].builtIn;
            offsets[i] = loaded->block.size();
            loaded->block.append(text).push_back('\0');
        }
    } catch (...) {
        delete loaded;
        return nullptr;
    }
    for (size_t i = 0; i < kWordCount; ++i)
        *Slot(&loaded->words, i) = loaded->block.data() + offsets[i];
    return loaded;
}

// Loads the table if a session is bound: 0, or 154 when memory runs out.
int Load() {
    if (gLoaded.load(std::memory_order_acquire) != nullptr) return 0;
    if (ZqThreadSession() == nullptr) return 0;
    std::lock_guard<std::mutex> lock(gLoadMutex);
    if (gLoaded.load(std::memory_order_relaxed) != nullptr) return 0;
    const LoadedWords *loaded = Build();
    if (loaded == nullptr) return ZQ_ERROR_NO_MEMORY;
    gLoaded.store(loaded, std::memory_order_release);
    return 0;
}

}  // namespace

extern "C" {

const ZqParserWords *ZqDefaultParserWords(void) {
    return &kDefaults;
}

const ZqParserWords *ZqParserWordsGet(void) {
    Load();
    const LoadedWords *loaded = gLoaded.load(std::memory_order_acquire);
    return loaded ? &loaded->words : &kDefaults;
}

int LoadParseInfo(ZQStatusList *status) {
    if (Load() == 0) return 0;
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

void ZqParserWordsResetForTest(void) {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    // Kept allocated: a reader may still hold the words; tests reset a handful of times.
    static auto *retired = new std::vector<const LoadedWords *>;
    if (const LoadedWords *old = gLoaded.exchange(nullptr)) retired->push_back(old);
}

}  // extern "C"
