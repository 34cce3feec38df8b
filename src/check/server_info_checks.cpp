// Checks of the server-information and full-text request and setting lists, with the class of
// every option id as one table, and the enciphering of password options before a setting list
// is sent. Relies on the legacy scrambler of transport and on ciphers the converters register.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "base/record_alloc.h"
#include "check/check_steps.h"
#include "transport/scrambler.h"

#include <openssl/crypto.h>

using namespace zqcheck;

namespace {
constexpr unsigned int kLastOption = 443, kLastStatistic = 76, kLastFullTextType = 9,
                       kDatabasePasswordOption = 10;

enum class OptionClass { Unlisted, ReadOnly, Char, Real, NotSettable, Integer };

struct IdRange {
    unsigned short first, last;
};
struct ClassRow {
    OptionClass cls;
    unsigned int dataType;  // of a value that may be set; 0 for none
    const IdRange *ranges;
    size_t count;
};

constexpr IdRange kReadOnlyIds[] = {
    {1, 1},     {4, 4},     {9, 9},     {11, 14},   {23, 25},   {27, 27},   {41, 41},   {43, 44},
    {48, 49},   {51, 55},   {67, 77},   {91, 91},   {101, 101}, {116, 116}, {127, 127}, {138, 139},
    {149, 150}, {177, 178}, {185, 188}, {198, 198}, {200, 201}, {203, 203}, {205, 206}, {209, 209},
    {222, 222}, {263, 271}, {283, 283}, {312, 312}, {343, 343}, {430, 430}, {436, 436}};
constexpr IdRange kCharIds[] = {
    {10, 10},   {16, 17},   {21, 22},   {31, 31},   {34, 34},   {46, 47},   {57, 57},   {59, 59},
    {85, 87},   {89, 90},   {93, 93},   {97, 98},   {104, 105}, {123, 123}, {126, 126}, {135, 135},
    {141, 141}, {144, 144}, {151, 155}, {158, 158}, {160, 165}, {167, 167}, {169, 169}, {174, 174},
    {176, 176}, {179, 179}, {189, 189}, {193, 193}, {196, 196}, {202, 202}, {217, 217}, {219, 219},
    {225, 225}, {229, 229}, {231, 233}, {238, 238}, {251, 251}, {256, 261}, {303, 304}, {308, 308},
    {316, 318}, {320, 320}, {336, 336}, {341, 341}, {344, 346}, {350, 351}, {357, 358}, {380, 380},
    {394, 395}, {397, 398}, {401, 401}, {425, 426}, {432, 433}};
constexpr IdRange kRealIds[] = {{327, 329}};
constexpr IdRange kNotSettableIds[] = {{272, 279}, {292, 294}, {296, 296}, {298, 298}, {300, 301},
                                       {305, 305}, {315, 315}, {321, 321}, {342, 342}, {353, 354},
                                       {356, 356}, {359, 375}, {384, 384}, {386, 392}, {399, 400},
                                       {402, 416}, {418, 423}, {427, 429}, {435, 435}, {437, 442}};
constexpr IdRange kIntegerIds[] = {
    {5, 8},     {15, 15},   {20, 20},   {28, 30},   {32, 33},   {45, 45},   {50, 50},   {56, 56},
    {58, 58},   {60, 66},   {78, 84},   {88, 88},   {92, 92},   {94, 96},   {99, 100},  {102, 103},
    {106, 113}, {115, 115}, {117, 122}, {124, 125}, {128, 134}, {136, 137}, {140, 140}, {142, 143},
    {145, 148}, {156, 157}, {159, 159}, {166, 166}, {168, 168}, {170, 173}, {175, 175}, {180, 184},
    {190, 192}, {194, 195}, {197, 197}, {199, 199}, {204, 204}, {207, 208}, {210, 216}, {218, 218},
    {220, 221}, {223, 224}, {226, 228}, {230, 230}, {234, 237}, {239, 250}, {252, 255}, {262, 262},
    {280, 281}, {284, 291}, {295, 295}, {297, 297}, {299, 299}, {302, 302}, {306, 307}, {309, 311},
    {313, 314}, {319, 319}, {322, 326}, {330, 335}, {337, 340}, {347, 349}, {352, 352}, {355, 355},
    {376, 379}, {381, 383}, {385, 385}, {393, 393}, {396, 396}, {417, 417}, {424, 424}, {431, 431},
    {434, 434}, {443, 443}};

#define ZQ_ROW(cls, type, ids) \
    { cls, type, ids, sizeof ids / sizeof ids[0] }
constexpr ClassRow kClasses[] = {
    ZQ_ROW(OptionClass::ReadOnly, 0, kReadOnlyIds),
    ZQ_ROW(OptionClass::Char, ZQ_DATA_TYPE_CHAR, kCharIds),
    ZQ_ROW(OptionClass::Real, ZQ_DATA_TYPE_REAL, kRealIds),
    ZQ_ROW(OptionClass::NotSettable, 0, kNotSettableIds),
    ZQ_ROW(OptionClass::Integer, ZQ_DATA_TYPE_INTEGER, kIntegerIds),
};
#undef ZQ_ROW

const ClassRow *ClassOf(unsigned int id) {
    for (const ClassRow &row : kClasses)
        for (size_t i = 0; i < row.count; ++i)
            if (id >= row.ranges[i].first && id <= row.ranges[i].last) return &row;
    return nullptr;
}

// The list checks of this family report every bad item: number(item) gives the item's message
// number or 0; the result is that of the last message added.
template <class T, class F>
int EveryItem(T *items, unsigned int count, int empty, ZQStatusList *status, F &&number) {
    if (count == 0) return Fail(status, empty);
    if (items == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    int rc = 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto [num, id] = number(items[i]);
        if (num != 0) rc = FailId(status, num, id);
    }
    return rc;
}

struct Verdict {
    int number;
    unsigned int id;
};

int SettingNumber(const ZQServerInfoStruct &item) {
    if (item.operation == 0 || item.operation > kLastOption) return ZQ_ERROR_UNKNOWN_SERVER_OPTION;
    const ClassRow *row = ClassOf(item.operation);
    // An id in none of the classes is unknown to us: refused like an unlisted one.
    if (row == nullptr || row->cls == OptionClass::NotSettable)
        return ZQ_ERROR_UNKNOWN_SERVER_OPTION;
    if (row->cls == OptionClass::ReadOnly) return ZQ_ERROR_READ_ONLY_OPTION;
    unsigned int type = item.value.dataType;
    return type == row->dataType || type == ZQ_DATA_TYPE_NULL ? 0 : ZQ_ERROR_BAD_OPTION_TYPE;
}

bool IntegerIn(const ZQValueStruct &v, int low, int high) {
    return v.dataType == ZQ_DATA_TYPE_NULL ||
           (v.dataType == ZQ_DATA_TYPE_INTEGER && v.u.intVal >= low && v.u.intVal <= high);
}

bool CharOrNull(const ZQValueStruct &v) {
    return v.dataType == ZQ_DATA_TYPE_NULL || v.dataType == ZQ_DATA_TYPE_CHAR;
}

// The range of integer values each full-text setting takes; 0..0 marks a text setting.
struct FullTextRow {
    unsigned int type;
    int low, high;
};
constexpr FullTextRow kFullText[] = {{1, 0, 0}, {3, 1, 1}, {4, 0, 1},
                                     {5, 0, 1}, {6, 0, 4}, {9, 0, 0}};

int FullTextNumber(const ZQFullTextInfoStruct &item) {
    if (item.infoType == ZQ_FULLTEXT_INFO_STOP_WORD) {
        const ZQValueList &list = item.u.valueList;
        if (list.numItems > 0 && list.valueList == nullptr) return ZQ_ERROR_BAD_FULL_TEXT_VALUE;
        for (unsigned int i = 0; i < list.numItems; ++i) {
            const ZQValueStruct &v = list.valueList[i];
            if (v.dataType != ZQ_DATA_TYPE_CHAR || Empty(v.u.charVal))
                return ZQ_ERROR_BAD_FULL_TEXT_VALUE;
        }
        return 0;
    }
    for (const FullTextRow &row : kFullText) {
        if (row.type != item.infoType) continue;
        bool ok =
            row.high == 0 ? CharOrNull(item.u.value) : IntegerIn(item.u.value, row.low, row.high);
        return ok ? 0 : ZQ_ERROR_BAD_FULL_TEXT_VALUE;
    }
    return ZQ_ERROR_BAD_FULL_TEXT_TYPE;
}

// ---- enciphering of password options ----

enum class Secret { Plain, OnePrefix, TwoPrefixes };
struct PasswordOption {
    unsigned int id;
    Secret form;
};
constexpr PasswordOption kPasswordOptions[] = {
    {151, Secret::Plain},     {153, Secret::Plain},       {154, Secret::Plain},
    {161, Secret::Plain},     {164, Secret::Plain},       {152, Secret::OnePrefix},
    {165, Secret::OnePrefix}, {163, Secret::TwoPrefixes},
};

// The password option of a setting that carries a text to encipher, else NULL.
const PasswordOption *PasswordOptionOf(const ZQServerInfoStruct &item) {
    if (item.value.dataType != ZQ_DATA_TYPE_CHAR || item.value.u.charVal == nullptr) return nullptr;
    for (const PasswordOption &option : kPasswordOptions)
        if (option.id == item.operation) return &option;
    return nullptr;
}

ZqPasswordCipher gPlainCipher = nullptr;
ZqPrefixedPasswordCipher gPrefixedCipher = nullptr;

constexpr size_t kLegacyPassword = 30;

// The legacy form: the prefix kept as it stands, the password scrambled in a 31-byte field.
int ScrambleLegacy(ZQServerInfoStruct &item, size_t colons, ZQStatusList *status) {
    char *text = item.value.u.charVal;
    size_t prefix = 0;
    if (colons > 0) {
        while (text[prefix] == ' ') ++prefix;
        for (size_t seen = 0; seen < colons; ++prefix) {
            if (text[prefix] == '\0')
                return FailId(status, ZQ_ERROR_BAD_OPTION_TYPE, item.operation);
            if (text[prefix] == ':') ++seen;
        }
    }
    size_t password = strlen(text + prefix);
    if (password > kLegacyPassword)
        return FailId(status, ZQ_ERROR_PASSWORD_TOO_LONG, item.operation);
    auto *out = static_cast<char *>(ZqRecordCalloc(prefix + kLegacyPassword + 1, 1));
    if (out == nullptr) return Fail(status, ZQ_ERROR_NO_MEMORY);
    memcpy(out, text, prefix + password);
    EncryptPassword(ZQ_SERVER_INFO_LEGACY_SEED, out + prefix);
    OPENSSL_cleanse(text, strlen(text));
    ZqRecordFree(text);
    item.value.u.charVal = out;
    return 0;
}

int Encipher(ZQServerInfoStruct &item, Secret form, unsigned int serverVersion,
             ZQStatusList *status) {
    if (serverVersion < 10)
        return ScrambleLegacy(item,
                              form == Secret::Plain       ? 0
                              : form == Secret::OnePrefix ? 1
                                                          : 2,
                              status);
    // Without the version-10 cipher the password would leave in clear: refused.
    if (form == Secret::Plain)
        return gPlainCipher ? gPlainCipher(&item.value, status)
                            : FailId(status, ZQ_ERROR_CALL_NOT_SUPPORTED, item.operation);
    return gPrefixedCipher
               ? gPrefixedCipher(&item.value, form == Secret::TwoPrefixes ? 1 : 0, status)
               : FailId(status, ZQ_ERROR_CALL_NOT_SUPPORTED, item.operation);
}

}  // namespace

extern "C" {

int ValidateZQServerInfoRequestList(ZQServerInfoRequestList *value, ZQStatusList *status) {
    return EveryItem(value ? value->requestList : nullptr, value ? value->numItems : 0,
                     ZQ_ERROR_LIST_REQUIRED, status, [](unsigned int id) {
                         int n = id == 0                         ? ZQ_ERROR_UNKNOWN_SERVER_OPTION
                                 : id == kDatabasePasswordOption ? ZQ_ERROR_DATABASE_PASSWORD
                                                                 : 0;
                         return Verdict{n, id};
                     });
}

int ValidateZQServerInfoRequestList2(ZQServerInfoRequestList *value, ZQStatusList *status) {
    return EveryItem(
        value ? value->requestList : nullptr, value ? value->numItems : 0, ZQ_ERROR_LIST_REQUIRED,
        status, [](unsigned int id) {
            return Verdict{id == 0 || id > kLastStatistic ? ZQ_ERROR_BAD_STATISTIC_ID : 0, id};
        });
}

int ValidateZQServerInfoList(ZQServerInfoList *value, ZQStatusList *status) {
    return EveryItem(value ? value->serverInfoList : nullptr, value ? value->numItems : 0,
                     ZQ_ERROR_EMPTY_SERVER_INFO, status, [](const ZQServerInfoStruct &item) {
                         return Verdict{SettingNumber(item), item.operation};
                     });
}

int ValidateZQFullTextInfoRequestList(ZQFullTextInfoRequestList *value, ZQStatusList *status) {
    return EveryItem(value ? value->requestList : nullptr, value ? value->numItems : 0,
                     ZQ_ERROR_LIST_REQUIRED, status, [](unsigned int type) {
                         bool known = type >= 1 && type <= kLastFullTextType;
                         return Verdict{known ? 0 : ZQ_ERROR_BAD_FULL_TEXT_TYPE, type};
                     });
}

int ValidateZQFullTextInfoList(ZQFullTextInfoList *value, ZQStatusList *status) {
    return EveryItem(value ? value->fullTextInfoList : nullptr, value ? value->numItems : 0,
                     ZQ_ERROR_EMPTY_FULL_TEXT_LIST, status, [](const ZQFullTextInfoStruct &item) {
                         return Verdict{FullTextNumber(item), item.infoType};
                     });
}

void ZqSetServerInfoPasswordCiphers(ZqPasswordCipher plain, ZqPrefixedPasswordCipher prefixed) {
    gPlainCipher = plain;
    gPrefixedCipher = prefixed;
}

int CheckPasswordInServerInfoList(ZQServerInfoList *value, unsigned int serverVersion,
                                  ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return Fail(status, ZQ_ERROR_EMPTY_SERVER_INFO);
    if (value->serverInfoList == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < value->numItems; ++i) {
        ZQServerInfoStruct &item = value->serverInfoList[i];
        if (const PasswordOption *option = PasswordOptionOf(item)) {
            int rc = Encipher(item, option->form, serverVersion, status);
            if (rc != 0) return rc;
        }
    }
    return 0;
}

ZQBoolean ZqServerInfoHoldsPasswords(const ZQServerInfoList *value) {
    if (value == nullptr || value->serverInfoList == nullptr) return FALSE;
    for (unsigned int i = 0; i < value->numItems; ++i)
        if (PasswordOptionOf(value->serverInfoList[i])) return TRUE;
    return FALSE;
}

}  // extern "C"
