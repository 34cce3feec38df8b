// Fuzz target of the serialised-text readers: arbitrary text read as a value, a currency text,
// an operand, a relational and an arithmetic operation, a qualifier, and an assignment with its
// parts, and as status-history and diary strings, in single-byte and UTF-8 sessions with and
// without a lengths code set. What reads is written again; with byte lengths the text written
// must read back to the same text. Built for libFuzzer; with ZQ_FUZZ_STANDALONE a short seeded
// run of mutations with a main, with ZQ_FUZZ_REPLAY the same run as a function the tests call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "codec/codec.h"
#include "core/session.h"
#include "fuzz_session.h"
#include "text/mbutil.h"

namespace codecfuzz {

template <class R>
std::string Written(int rc, R *record, int (*build)(R *, char **)) {
    if (rc != 0) return {};
    char *text = nullptr;
    if (build(record, &text) != 0 || text == nullptr) return {};
    std::string s = text;
    free(text);
    return s;
}

int BuildAssign(ZQAssignStruct *a, char **text) {
    return BuildZQAssignStructText(a, text);
}

// Reads text as a qualifier and an assignment; returns what each writes again.
void ReadBoth(const char *text, std::string *qualifier, std::string *assign) {
    ZQQualifierStruct q{};
    char *pos = const_cast<char *>(text);
    *qualifier = Written(LoadQualifierStruct(&pos, &q), &q, BuildQualifierStructText);
    FreeZQQualifierStruct(&q, FALSE);
    ZQAssignStruct a{};
    pos = const_cast<char *>(text);
    *assign = Written(LoadZQAssignStruct(&pos, &a, ZQ_ASSIGN_EXPORT_VERSION), &a, BuildAssign);
    FreeZQAssignStruct(&a, FALSE);
}

template <class R, class Load, class Free>
void ReadPart(const char *text, Load load, Free release) {
    R record{};
    char *pos = const_cast<char *>(text);
    load(&pos, &record);
    release(&record, FALSE);
}

}  // namespace codecfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace codecfuzz;
    ZQSessionControlBlock *block = zqfuzz::FuzzSession();
    // The first byte picks the session's code sets; the rest is the text.
    uint8_t mode = size ? data[0] : 0;
    if (size) {
        ++data;
        --size;
    }
    block->wire.clientCodeSet = (mode & 1) ? ZQ_CODESET_UTF8 : ZQ_CODESET_DEFAULT;
    block->wire.serverCodeSet = (mode & 4) ? 4 : ZQ_CODESET_UTF8;
    block->lengthsCodeSet = (mode & 2) ? block->wire.serverCodeSet : -1;
    std::string input(reinterpret_cast<const char *>(data), size);
    const char *text = input.c_str();  // up to the first NUL, as a caller's string

    ReadPart<ZQValueStruct>(text, LoadValueStruct, FreeZQValueStruct);
    ReadPart<ZQFieldValueOrArithStruct>(text, LoadFieldValueOrArithStruct,
                                        FreeZQFieldValueOrArithStruct);
    ReadPart<ZQRelOpStruct>(text, LoadRelOpStruct, FreeZQRelOpStruct);
    ReadPart<ZQArithOpStruct>(text, LoadArithOpStruct, FreeZQArithOpStruct);
    auto version = [](auto load) {
        return [load](char **pos, auto *record) {
            return load(pos, record, ZQ_ASSIGN_EXPORT_VERSION);
        };
    };
    ReadPart<ZQAssignFieldStruct>(text, version(LoadZQAssignFieldStruct), FreeZQAssignFieldStruct);
    ReadPart<ZQArithOpAssignStruct>(text, version(LoadArithOpAssignStruct),
                                    FreeZQArithOpAssignStruct);
    ReadPart<ZQFunctionAssignStruct>(text, version(LoadFunctionAssignStruct),
                                     FreeZQFunctionAssignStruct);
    ZQCurrencyStruct currency{};
    LoadZQCurrencyStruct(const_cast<char *>(text), &currency);
    FreeZQCurrencyStruct(&currency, FALSE);

    std::string qualifier, assign;
    ReadBoth(text, &qualifier, &assign);
    if (block->lengthsCodeSet == -1) {
        // Written again, the text reads back to itself.
        std::string q2, a2, ignored;
        if (!qualifier.empty()) {
            ReadBoth(qualifier.c_str(), &q2, &ignored);
            if (q2 != qualifier) abort();
        }
        if (!assign.empty()) {
            ReadBoth(assign.c_str(), &ignored, &a2);
            if (a2 != assign) abort();
        }
    }

    ZQControlStruct control{};
    control.sessionId = block->handle;
    ZQStatusList status{};
    ZQStatusHistoryList history{};
    ZQDecodeStatusHistory(&control, text, &history, &status);
    FreeZQStatusHistoryList(&history, FALSE);
    // Every call empties the list without freeing it.
    FreeZQStatusList(&status, FALSE);
    ZQDiaryList diary{};
    ZQDecodeDiary(&control, text, &diary, &status);
    FreeZQDiaryList(&diary, FALSE);
    FreeZQStatusList(&status, FALSE);
    block->lengthsCodeSet = -1;
    return 0;
}

#if defined(ZQ_FUZZ_STANDALONE) || defined(ZQ_FUZZ_REPLAY)
namespace codecfuzz {

// Texts of every kind of record; the mutations start from them.
const char *const kSeeds[] = {
    "2\\-5\\",
    "4\\3\\abc\\",
    "9\\1\\2\\0aff\\",
    "41\\2\\1\\2\\3\\4\\",
    "41\\0\\\\",
    "12\\18\\5\\12.50\\3\\USD\\0\\0\\\\",
    "11\\100\\40\\a.txt\\",
    "3\\0.1\\",
    "4\\1\\1\\7\\2\\4\\3\\abc\\",
    "3\\5\\7\\",
    "1\\4\\2\\3\\3\\1\\1\\8\\2\\2\\2\\5\\9\\2\\2\\1\\4\\3\\1\\",
    "4\\1\\53\\5\\Tasks\\0\\\\8\\1\\4\\1\\1\\1\\2\\2\\7\\1\\1\\",
    "4\\7\\6\\1\\4\\USD\\4\\2\\1\\",
    "4\\1\\52\\3\\99\\2\\",
    "101\\2\\5\\",
    "102\\0\\\\5\\Tasks\\1\\8\\0\\1\\1\\",
    "102\\3\\srv\\1\\F\\6\\9\\4\\EUR\\3\\5\\7\\2\\3\\",
    "102\\0\\\\1\\F\\4\\3 1\\0\\1\\1\\",
    "104\\1\\101\\2\\2\\101\\2\\3\\",
    "104\\6\\101\\2\\4\\",
    "105\\1\\2\\101\\11\\10\\5\\a.txt\\101\\9\\1\\1\\ff\\\\",
    "103\\2\\ls\\",
    "106\\1\\S\\1\\T\\1\\0\\\\0\\\\1\\I\\",
    "107\\0\\\\8\\select 1\\1\\1\\1\\",
    "108\\1\\F\\1\\101\\2\\7\\0\\",
    "101\\12\\18\\5\\12.50\\3\\USD\\0\\0\\\\",
    "4\\a\\b",
    "100\x04"
    "Bob\x03\x03",
    "5\x04"
    "Ann\x04"
    "text\x03",
};

unsigned long Replay(unsigned long iterations) {
    std::vector<std::string> seeds;
    for (const char *s : kSeeds)
        for (char mode : {'\0', '\1', '\2', '\3'}) seeds.push_back(std::string(1, mode) + s);
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    unsigned long runs = 0;
    for (const std::string &seed : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(seed.data()), seed.size());
        ++runs;
    }
    // Digits at their limits, separators, the bytes of a multibyte character.
    static const char *const pieces[] = {"\\",         "0",     "9",        "4294967295", "-1",
                                         "2147483648", " ",     "\xC3\xA9", "\xE6\x97",   "\x03",
                                         "\x04",       "999\\", "53\\"};
    for (unsigned long i = 0; i < iterations; ++i, ++runs) {
        std::string input = seeds[rnd() % seeds.size()];
        for (unsigned k = rnd() % 4 + 1; k > 0 && input.size() > 1; --k) {
            size_t at = 1 + rnd() % (input.size() - 1);
            switch (rnd() % 4) {
                case 0:
                    input[at] = static_cast<char>(input[at] ^ (1u << (rnd() % 8)));
                    break;
                case 1:
                    input.insert(at, pieces[rnd() % (sizeof pieces / sizeof pieces[0])]);
                    break;
                case 2:
                    input.erase(at, 1 + rnd() % 3);
                    break;
                default:
                    input.resize(at);
                    break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    }
    return runs;
}

}  // namespace codecfuzz
#endif

#ifdef ZQ_FUZZ_STANDALONE
int main(int argc, char **argv) {
    unsigned long iterations = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
    return codecfuzz::Replay(iterations) > 0 ? 0 : 1;
}
#endif
