// Fuzz target of the alert message decoder: arbitrary bytes decoded as a received alert message
// (plain, or compressed behind its "2059" header), every text output taken and released. Built for
// libFuzzer; with ZQ_FUZZ_REPLAY a seeded run of mutations as a function the api tests call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

namespace alertfuzz {

// The session the decoder looks up; opened once.
ZQControlStruct *Control() {
    static ZQControlStruct *control = [] {
        static ZQControlStruct c;
        memset(&c, 0, sizeof c);
        strcpy(c.user, "Fuzz");
        ZQStatusList status = {0, nullptr};
        ZQInitialization(&c, &status);
        FreeZQStatusList(&status, FALSE);
        return &c;
    }();
    return control;
}

// One input: every output asked for, the texts released; a text output is never left behind
// after a failure.
int RunOne(const uint8_t *data, size_t size) {
    std::vector<unsigned char> message(data, data + size);
    ZQTimestamp timestamp = 0;
    unsigned sourceType = 0, priority = 0;
    char *texts[6] = {};
    ZQStatusList status = {0, nullptr};
    int rc = ZQDecodeAlertMessage(Control(), message.empty() ? nullptr : message.data(),
                                  static_cast<unsigned>(message.size()), &timestamp, &sourceType,
                                  &priority, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4],
                                  &texts[5], &status);
    for (char *t : texts) {
        if (rc >= 2 && t != nullptr) abort();
        if (t) (void)strlen(t);
        free(t);
    }
    FreeZQStatusList(&status, FALSE);
    return rc;
}

}  // namespace alertfuzz

// The replay shares its test program with other targets' replays: it runs RunOne itself.
#ifndef ZQ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    alertfuzz::RunOne(data, size);
    return 0;
}
#endif

#if defined(ZQ_FUZZ_STANDALONE) || defined(ZQ_FUZZ_REPLAY)
namespace alertfuzz {

const char *const kSeeds[] = {
    "75\\1\\1700000000\\2\\5\\17\\Disk C:\\ is full\\\\3\\Tag\\4\\srv1\\8\\HelpDesk\\6\\000042\\",
    "52\\2\\1\\0\\1\\1\\a\\1\\b\\1\\c\\1\\d\\1\\e\\8\\10.0.0.7\\",
    "2059\x40\0\0\0"
    "31\\1\\0\\0\\0\\0\\\\0\\\\0\\\\0\\\\0\\\\",
    "16\\2\\-1\\-1\\-1\\-9\\",
    "0\\1\\\\\\\\\\\\\\\\\\\\\\\\\\\\",
};

// The seeds, then mutations of them: bytes changed to digits, signs and separators, pieces cut
// out or repeated, and the compressed header put in front. Returns the number of inputs run.
unsigned long Replay(unsigned long iterations) {
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    static const char kChars[] = "0123456789-\\\\\\ 2059";
    std::vector<std::string> seeds;
    for (const char *s : kSeeds) seeds.push_back(s);
    seeds[2].assign(kSeeds[2], 8 + strlen(kSeeds[2] + 8));
    unsigned long runs = 0;
    for (const std::string &s : seeds) {
        RunOne(reinterpret_cast<const uint8_t *>(s.data()), s.size());
        ++runs;
    }
    for (unsigned long i = 0; i < iterations; ++i) {
        std::string m = seeds[rnd() % seeds.size()];
        unsigned edits = 1 + rnd() % 4;
        for (unsigned e = 0; e < edits && !m.empty(); ++e) {
            size_t at = rnd() % m.size();
            switch (rnd() % 5) {
                case 0:
                    m[at] = kChars[rnd() % (sizeof kChars - 1)];
                    break;
                case 1:
                    m.erase(at, 1 + rnd() % 8);
                    break;
                case 2:
                    m.insert(at, m.substr(at, 1 + rnd() % 8));
                    break;
                case 3:
                    m.insert(at, std::to_string(static_cast<int>(rnd()) - (1 << 22)));
                    break;
                default: {
                    uint32_t total = static_cast<uint32_t>(m.size() + 8);
                    std::string header = "2059" + std::string(4, '\0');
                    memcpy(header.data() + 4, &total, 4);
                    m = header + m;
                    break;
                }
            }
        }
        RunOne(reinterpret_cast<const uint8_t *>(m.data()), m.size());
        ++runs;
    }
    return runs;
}

}  // namespace alertfuzz
#endif
