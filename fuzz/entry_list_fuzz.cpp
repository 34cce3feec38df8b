// Fuzz target of the serialized entry-list decoder: arbitrary bytes decoded as the decompressed
// list the server sends (in a buffer of exactly their length, so a read past it is caught), and
// the same bytes compressed and inflated first as the list query does. Whatever decodes must be
// released cleanly. Built for libFuzzer; with ZQ_FUZZ_STANDALONE a short seeded run of mutations
// with a main, with ZQ_FUZZ_REPLAY the same run as a function the tests call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/entry_list_text.h"
#include "transport/compress.h"

namespace entrylistfuzz {

void DecodeExactly(const uint8_t *data, size_t size) {
    // The decoder writes terminators into the text: it gets a copy of exactly size bytes.
    char *text = static_cast<char *>(malloc(size ? size : 1));
    if (text == nullptr) return;
    if (size) memcpy(text, data, size);
    ZQEntryListFieldValueList list = {0, nullptr};
    unsigned int matches = 0;
    if (BuildEntryListFromSerializedData(nullptr, text, static_cast<unsigned int>(size), &list,
                                         &matches) == 0) {
        for (unsigned i = 0; i < list.numItems; ++i)
            if (list.entryList[i].entryValues == nullptr) abort();  // every entry has its list
    } else if (list.numItems != 0 || list.entryList != nullptr) {
        abort();  // a failure hands nothing out
    }
    FreeZQEntryListFieldValueList(&list, FALSE);
    free(text);
}

}  // namespace entrylistfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    entrylistfuzz::DecodeExactly(data, size);
    // The same text through the compressed block, as it arrives from the server.
    unsigned char *packed = nullptr, *plain = nullptr;
    unsigned int packedLen = 0, plainLen = 0;
    if (size > 0 &&
        ZQCompressMemToMem(1, data, static_cast<unsigned int>(size), &packed, &packedLen) == 0 &&
        ZQDecompressMemToMem(packed, packedLen, &plain, &plainLen) == 0 && plain) {
        if (plainLen != size || memcmp(plain, data, size) != 0) abort();
        entrylistfuzz::DecodeExactly(plain, plainLen);
    }
    free(packed);
    free(plain);
    return 0;
}

#if defined(ZQ_FUZZ_STANDALONE) || defined(ZQ_FUZZ_REPLAY)
namespace entrylistfuzz {

// Lists of every data type the decoder reads, joined forms and empty ones.
const char *const kSeeds[] = {
    "0\n0\n0\n",
    "1\n1\n0\n000000000000001\n",
    "2\n7\n3\n1\n7\n8\nID1|ID2|ID3\n2\\2\\42\n4\\5\\hello\nID4\n2\\2\\-1\n4\\0\\\n",
    "1\n1\n4\n3\n9\n11\n12\nX\n3\\12\\QAkh+1RELRg=\n9\\9\\3\\4\\abcd\n11\\10\\10;5;a.txt\n"
    "12\\18\\5\\12.50\\3\\USD\\0\\0\\\\\n",
    "1\n1\n2\n20\n50\nX\n20\\3\\abc\n50\\0\\\n",
    "1\n1\n2\n5\n10\nX\n5\\4\\diar\n10\\4\\1.25\n",
};

unsigned long Replay(unsigned long iterations) {
    std::vector<std::string> seeds(std::begin(kSeeds), std::end(kSeeds));
    uint32_t state = 20261231;
    auto rnd = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    unsigned long runs = 0;
    for (const std::string &seed : seeds) {
        // Every prefix: a text that ends early anywhere.
        for (size_t n = 0; n <= seed.size(); ++n, ++runs)
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(seed.data()), n);
    }
    static const char *const pieces[] = {"\\", "\n",         "|",          ";",  "0",
                                         "9",  "4294967295", "4294967296", "-1", "99999999999"};
    for (unsigned long i = 0; i < iterations; ++i, ++runs) {
        std::string input = seeds[rnd() % seeds.size()];
        for (unsigned k = rnd() % 4 + 1; k > 0 && !input.empty(); --k) {
            size_t at = rnd() % input.size();
            switch (rnd() % 3) {
                case 0:
                    input[at] = static_cast<char>(input[at] ^ (1u << (rnd() % 8)));
                    break;
                case 1:
                    input.insert(at, pieces[rnd() % (sizeof pieces / sizeof *pieces)]);
                    break;
                default:
                    input.erase(at, rnd() % 4 + 1);
                    break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    }
    return runs;
}

}  // namespace entrylistfuzz
#endif

#ifdef ZQ_FUZZ_STANDALONE
int main(int argc, char **argv) {
    unsigned long iterations = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
    return entrylistfuzz::Replay(iterations) > 0 ? 0 : 1;
}
#endif
