// The legacy scrambler. Its four tables are generated at compile time from a fixed generator,
// so every build has the same values; each completion row has 30 distinct characters, so its
// first character never recurs in it and the completion is found again after descrambling.
#include "transport/scrambler.h"

#include <string.h>

#include <array>
#include <cmath>

namespace {

constexpr int kLen = 30;
constexpr int kClass = 95;
constexpr int kCompletionRows = 8;
constexpr int kMappingRows = 16;
constexpr int kOrderOffsets = 64;
constexpr int kReorderRows = 8;
constexpr int32_t kSeedAddend = 12059;
constexpr int32_t kSeedMultiplier = 7919;
constexpr int32_t kSeedDivisor = 13;

struct Generator {
    uint32_t state;
    constexpr uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

template <typename T, size_t N>
constexpr void Shuffle(std::array<T, N> &a, Generator &g) {
    for (size_t i = N - 1; i > 0; --i) {
        size_t j = g.Next() % (i + 1);
        T t = a[i];
        a[i] = a[j];
        a[j] = t;
    }
}

constexpr auto MakeCompletion() {
    std::array<std::array<char, kLen + 1>, kCompletionRows> rows{};
    Generator g{0x5eed0001u};
    for (auto &row : rows) {
        std::array<char, 94> printable{};
        for (int i = 0; i < 94; ++i) printable[static_cast<size_t>(i)] = static_cast<char>(33 + i);
        Shuffle(printable, g);
        for (int i = 0; i < kLen; ++i)
            row[static_cast<size_t>(i)] = printable[static_cast<size_t>(i)];
        row[kLen] = '\0';
    }
    return rows;
}

constexpr auto MakeMappings() {
    std::array<std::array<signed char, kClass>, kMappingRows> rows{};
    Generator g{0x5eed0002u};
    for (auto &row : rows) {
        for (int i = 0; i < kClass; ++i) row[static_cast<size_t>(i)] = static_cast<signed char>(i);
        Shuffle(row, g);
    }
    return rows;
}

constexpr auto MakeOrder() {
    std::array<int16_t, kOrderOffsets + kLen> order{};
    Generator g{0x5eed0003u};
    for (auto &e : order) e = static_cast<int16_t>(g.Next() % kMappingRows);
    return order;
}

constexpr auto MakeReordering() {
    std::array<std::array<int16_t, kLen>, kReorderRows> rows{};
    Generator g{0x5eed0004u};
    for (auto &row : rows) {
        for (int i = 0; i < kLen; ++i) row[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        Shuffle(row, g);
    }
    return rows;
}

constexpr auto encryptStringCompletion = MakeCompletion();
constexpr auto encryptCharMappings = MakeMappings();
constexpr auto encryptCharMappingOrder = MakeOrder();
constexpr auto encryptCharReordering = MakeReordering();

struct Seeded {
    const char *completion;
    int offset, shift;
    const int16_t *reorder;
};

Seeded FromSeed(uint32_t seed) {
    return {encryptStringCompletion[seed % kCompletionRows].data(),
            static_cast<int>(seed % kOrderOffsets), static_cast<int>(seed % kClass),
            encryptCharReordering[seed % kReorderRows].data()};
}

// The base of a byte's class (32 or 160), or -1 for bytes that are only moved.
int ClassBase(unsigned char c) {
    if (c >= 32 && c <= 126) return 32;
    if (c >= 160 && c <= 254) return 160;
    return -1;
}

const signed char *Row(const Seeded &s, int position) {
    return encryptCharMappings[static_cast<size_t>(encryptCharMappingOrder[static_cast<size_t>(
                                   s.offset + position)])]
        .data();
}

}  // namespace

extern "C" {

void EncryptPassword(uint32_t seed, char *password) {
    if (password == nullptr) return;
    size_t n = strnlen(password, kLen);
    if (n == 0) return;
    Seeded s = FromSeed(seed);
    unsigned char work[kLen];
    memcpy(work, password, n);
    memcpy(work + n, s.completion, kLen - n);
    for (int i = 0; i < kLen; ++i) {
        int b = ClassBase(work[i]);
        if (b < 0) continue;
        int v = s.shift + (work[i] - b);
        if (v > kClass - 1) v -= kClass;
        work[i] = static_cast<unsigned char>(Row(s, i)[v] + b);
    }
    for (int i = 0; i < kLen; ++i) password[i] = static_cast<char>(work[s.reorder[i]]);
    password[kLen] = '\0';
}

void DecryptPassword(uint32_t seed, char *password) {
    if (password == nullptr || strnlen(password, kLen) < static_cast<size_t>(kLen)) return;
    Seeded s = FromSeed(seed);
    unsigned char work[kLen + 1];
    for (int i = 0; i < kLen; ++i) work[s.reorder[i]] = static_cast<unsigned char>(password[i]);
    for (int i = 0; i < kLen; ++i) {
        int b = ClassBase(work[i]);
        if (b < 0) continue;
        int value = work[i] - b;
        const signed char *row = Row(s, i);
        for (int step = 0, k = s.shift; step < kClass; ++step, k = (k + 1) % kClass) {
            if (row[k] == value) {
                int x = k + b - s.shift;
                if (x < b) x += kClass;
                work[i] = static_cast<unsigned char>(x);
                break;
            }
        }
    }
    work[kLen] = '\0';
    const void *last = nullptr;
    for (int i = 0; i < kLen; ++i)
        if (work[i] == static_cast<unsigned char>(s.completion[0])) last = work + i;
    if (last != nullptr) {
        size_t p = static_cast<size_t>(static_cast<const unsigned char *>(last) - work);
        if (memcmp(work + p, s.completion, kLen - p) == 0) work[p] = '\0';
    }
    memcpy(password, work, kLen + 1);
}

int32_t GeneratePasswordSeed(const char *input) {
    if (input == nullptr) return kSeedAddend;
    uint32_t sum = static_cast<uint32_t>(kSeedAddend);
    for (const char *p = input; *p; ++p)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    float asFloat = static_cast<float>(static_cast<int32_t>(sum));
    double v = static_cast<double>(asFloat) * kSeedMultiplier / kSeedDivisor;
    // Out-of-range values are clamped: a float-to-int conversion out of range is undefined.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

uint32_t GetNTPasswordSeed(const char *name) {
    uint32_t sum = 0;
    if (name == nullptr) return 0;
    for (const char *p = name; *p; ++p)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return sum;
}

}  // extern "C"
