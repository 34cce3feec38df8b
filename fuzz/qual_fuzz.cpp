// Fuzz target of the qualification parser: arbitrary text parsed against a small form, the
// position message of any failure built, the keyword walk run over the text in its rewriting
// modes, and everything released. Built for libFuzzer; with ZQ_FUZZ_REPLAY a seeded run of
// mutations as a function the query tests call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "query/query.h"
#include "text/mbutil.h"

namespace qualfuzz {

struct Field {
    ZQInternalId id;
    unsigned dataType;
    const char *label;
};

const Field kFields[] = {
    {100, ZQ_DATA_TYPE_CHAR, "A"},
    {7, ZQ_DATA_TYPE_ENUM, "Status"},
    {15, ZQ_DATA_TYPE_CHAR, "Status-History"},
    {8, ZQ_DATA_TYPE_CURRENCY, "Price"},
    {3, ZQ_DATA_TYPE_TIME, "Create Date"},
    {200, ZQ_DATA_TYPE_DATE, "Due"},
    {201, ZQ_DATA_TYPE_TIME_OF_DAY, "Start"},
};

UIFieldStructList *Fields() {
    static UIFieldStructList list = [] {
        UIFieldStructList l{};
        static UIFieldStruct storage[sizeof kFields / sizeof kFields[0]];
        static MultiDefaultNode items[2] = {{&items[1], const_cast<char *>("New"), 0},
                                            {nullptr, const_cast<char *>("Fixed"), 3}};
        for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
            storage[i].id = kFields[i].id;
            storage[i].dataType = kFields[i].dataType;
            strcpy(storage[i].curVUILabel, kFields[i].label);
            if (kFields[i].id == 7) storage[i].multiDefaults = items;
        }
        l.numItems = sizeof kFields / sizeof kFields[0];
        l.fieldList = storage;
        return l;
    }();
    return &list;
}

}  // namespace qualfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace qualfuzz;
    // The first byte picks the native code set; the rest is the text.
    uint8_t mode = size ? data[0] : 0;
    std::string text(reinterpret_cast<const char *>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    text = text.c_str();  // up to the first NUL, as a caller's text
    mbSetNativeCodeSetForTest((mode & 1) ? ZQ_CODESET_UTF8 : ZQ_CODESET_DEFAULT);
    SchemaInfoRec info{};
    strcpy(info.schemaName, "Fuzz");
    info.fieldList = Fields();
    ZQQualifierStruct q;
    int pos = 0, window = 0;
    int rc = ZQLoadConstructedQueryQualifier(nullptr, &info, text.c_str(), &q, &pos, &window);
    if (rc != 0) {
        char message[ZQ_PARSE_POSITION_MESSAGE];
        ZQBuildParsePositionMessage(message, pos, text.c_str());
        if (pos < 0 || static_cast<size_t>(pos) > text.size()) abort();
    }
    FreeZQQualifierStruct(&q, FALSE);
    char temp[ZQ_KEYWORD_BUFFER];
    for (int keyMode : {ZQ_KEY_CONVERT_NUMBER, ZQ_KEY_CONVERT_NAME_ALL, 0}) {
        char *expanded = nullptr;
        unsigned int type = ZQ_DATA_TYPE_CHAR;
        ZQCheckStringForKeyword(nullptr, temp, text.c_str(), &type, &info, nullptr, keyMode,
                                &expanded, &window);
        free(expanded);
    }
    char *translated = nullptr;
    if (ZQTranslateFieldsInQualString(nullptr, &info, text.c_str(), 1 + (mode & 2), &translated,
                                      &window) == 0)
        free(translated);
    return 0;
}

#if defined(ZQ_FUZZ_STANDALONE) || defined(ZQ_FUZZ_REPLAY)
namespace qualfuzz {

const char *const kSeeds[] = {
    "'A' = 1 AND 'Status' = \"New\" OR NOT 'Price.EUR' > 2.5",
    "('Status') = \"Fixed\" AND ('A' + 1) * -2 % 3 < 4 / 5 - 6",
    "'Status-History.Fixed.TIME' > $DATE$-1 && '15.3.1' != $USER$ || 'Due' = \"2026-01-01\"",
    "'Create Date' >= $TIMESTAMP$ AND 'Start' <= \"10:00\" AND 'A' LIKE \"%a\"\"b%\"",
    "((((('A' = NULL)))))",
    "'a''b' = $-5$ OR '8.1' = $--1$ OR ORDER = 0x1F",
    "\xC3\x84\xC3\x96 = '\xC3\x9F' AND \"$SCHEMA$ $VUI$\" = 1e3",
};

// The seeds, then mutations of them: bytes changed to characters the grammar cares about,
// pieces cut out or repeated. Returns the number of inputs run.
unsigned long Replay(unsigned long iterations) {
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    static const char kChars[] = "()=!<>+-*/%\"'$&| \t.0123456789eANDORNOTLIKE";
    unsigned long runs = 0;
    std::vector<std::string> seeds;
    for (const char *s : kSeeds) seeds.push_back(std::string(1, '\1') + s);
    for (auto &s : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(s.data()), s.size());
        ++runs;
    }
    for (unsigned long i = 0; i < iterations; ++i, ++runs) {
        std::string input = seeds[rnd() % seeds.size()];
        input[0] = static_cast<char>(rnd());
        for (unsigned k = rnd() % 5 + 1; k > 0 && input.size() > 2; --k) {
            size_t at = 1 + rnd() % (input.size() - 1);
            switch (rnd() % 4) {
                case 0:
                    input[at] = kChars[rnd() % (sizeof kChars - 1)];
                    break;
                case 1:
                    input.erase(at, rnd() % 8);
                    break;
                case 2:
                    input.insert(at, input.substr(at, rnd() % 12));
                    break;
                default:
                    input.insert(at, 1, static_cast<char>(rnd()));
                    break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    }
    mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT);
    return runs;
}

}  // namespace qualfuzz
#endif

#ifdef ZQ_FUZZ_STANDALONE
int main(int argc, char **argv) {
    unsigned long iterations = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
    return qualfuzz::Replay(iterations) > 0 ? 0 : 1;
}
#endif
