// The code-set model: one descriptor per code-set id, the native code set of the process chosen
// once from the locale, and the character-class queries on the descriptors. Relies on the C
// library's locale, on ICU for the default converter name and the collator, and on the
// character-length functions of the East-Asian code sets.
#include <locale.h>
#include <string.h>
#include <strings.h>

#include <array>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>

#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include "text/codeset.h"

namespace {

struct ByteRange {
    unsigned lo, hi, cls;
};

constexpr Mbutilx MakeDescriptor(MbLenFunc len, unsigned char ncmax, unsigned char lingo,
                                 const char *cname, std::initializer_list<ByteRange> ranges) {
    Mbutilx d{len, ncmax, lingo, cname, {}};
    for (const ByteRange &r : ranges)
        for (unsigned b = r.lo; b <= r.hi; ++b) d.bprop[b] = static_cast<unsigned char>(r.cls);
    return d;
}

// A single-byte code set that the library walks byte by byte.
constexpr Mbutilx SingleByte(const char *cname, unsigned char lingo = 0) {
    return MakeDescriptor(deflen, 1, lingo, cname, {{0x00, 0x7F, 7}, {0x80, 0xFF, 5}});
}

// A code set that is converted but never walked (stateful or UTF-16).
constexpr Mbutilx Unwalked(const char *cname, unsigned char lingo) {
    return MakeDescriptor(deflen, 0, lingo, cname, {});
}

const Mbutilx kDefault = MakeDescriptor(deflen, 1, 0, "windows-1252",
                                        {{0x00, 0x7F, 7}, {0x80, 0x9F, 5}, {0xA0, 0xFF, 7}});
const Mbutilx kUtf8 = MakeDescriptor(utf8len, 18, 3, "UTF-8", {{0x00, 0x7F, 7}, {0xC0, 0xF7, 8}});
const Mbutilx kIso2 = SingleByte("iso-8859-2");
const Mbutilx kIso3 = SingleByte("iso-8859-3");
const Mbutilx kIso4 = SingleByte("iso-8859-4");
const Mbutilx kIso5 = SingleByte("iso-8859-5", MB_LINGO_CYRILLIC);
const Mbutilx kIso6 = SingleByte("iso-8859-6");
const Mbutilx kIso7 = SingleByte("iso-8859-7");
const Mbutilx kIso8 = SingleByte("iso-8859-8");
const Mbutilx kIso9 = SingleByte("iso-8859-9");
const Mbutilx kIso10 = SingleByte("iso-8859-10");
const Mbutilx kIso11 = SingleByte("windows-874");
const Mbutilx kIso13 = SingleByte("iso-8859-13");
const Mbutilx kIso14 = SingleByte("iso-8859-14");
const Mbutilx kCp1250 = SingleByte("windows-1250");
const Mbutilx kCp1251 = SingleByte("windows-1251", MB_LINGO_CYRILLIC);
const Mbutilx kCp1253 = SingleByte("windows-1253");
const Mbutilx kCp1254 = SingleByte("windows-1254");
const Mbutilx kCp1255 = SingleByte("windows-1255");
const Mbutilx kCp1256 = SingleByte("windows-1256");
const Mbutilx kCp1257 = SingleByte("windows-1257");
const Mbutilx kCp1258 = SingleByte("windows-1258");
const Mbutilx kCp874 = SingleByte("windows-874");
const Mbutilx kUtf16 = Unwalked(nullptr, 131);
const Mbutilx kIso2022Jp = Unwalked("iso_2022_jp", 68);
const Mbutilx kIso2022Cn = Unwalked("iso_2022_cn", 72);
const Mbutilx kIso2022Kr = Unwalked("iso_2022_kr", 80);
const Mbutilx kSjis = MakeDescriptor(
    mblenInSJIS, 2, MB_LINGO_JAPANESE, "Shift_JIS",
    {{0x00, 0x3F, 7}, {0x40, 0x7F, 4}, {0x81, 0x9F, 8}, {0xA1, 0xDF, 4}, {0xE0, 0xEF, 8}});
const Mbutilx kEucJp = MakeDescriptor(mblenInEUC, 3, MB_LINGO_JAPANESE, "euc-jp",
                                      {{0x00, 0x7F, 7}, {0x8E, 0x8F, 8}, {0xA1, 0xFE, 8}});
const Mbutilx kGb2312 =
    MakeDescriptor(mblenInGB, 2, MB_LINGO_CHINESE, "gb2312", {{0x00, 0x7F, 7}, {0xA1, 0xFE, 8}});
const Mbutilx kBig5 =
    MakeDescriptor(mblenInBIG5, 2, MB_LINGO_CHINESE, "Big5", {{0x00, 0x7F, 7}, {0xA1, 0xFE, 8}});
const Mbutilx kEucCn =
    MakeDescriptor(mblenInEUC_C, 2, MB_LINGO_CHINESE, "EUC-CN", {{0x00, 0x7F, 7}});
const Mbutilx kEucTw = MakeDescriptor(mblenInEUC_H, 4, MB_LINGO_CHINESE, "EUC-TW",
                                      {{0x00, 0x7F, 7}, {0x8E, 0x8E, 8}, {0xA1, 0xFE, 8}});
const Mbutilx kKsc87 = MakeDescriptor(mblenInKSC87, 2, MB_LINGO_KOREAN, "ibm-1363_P11B-1998",
                                      {{0x00, 0x7F, 7}, {0x81, 0xFE, 8}});
const Mbutilx kKsc92 =
    MakeDescriptor(mblenInKSC92, 2, MB_LINGO_KOREAN, "ibm-1363_P11B-1998",
                   {{0x00, 0x7F, 7}, {0x84, 0xD3, 8}, {0xD8, 0xDE, 8}, {0xE0, 0xF9, 8}});
const Mbutilx kEucKr =
    MakeDescriptor(mblenInEUC_K, 2, MB_LINGO_KOREAN, "EUC-KR", {{0x00, 0x7F, 7}, {0xA1, 0xFE, 8}});

std::array<const Mbutilx *, ZQ_CODESET_COUNT> BuildTable() {
    std::array<const Mbutilx *, ZQ_CODESET_COUNT> t{};
    t.fill(&kDefault);
    t[3] = &kIso2022Jp;
    t[4] = &kEucJp;
    t[5] = &kSjis;
    t[7] = &kGb2312;
    t[8] = &kEucCn;
    t[9] = &kBig5;
    t[10] = &kEucTw;
    t[11] = &kKsc87;
    t[12] = &kKsc92;
    t[13] = &kEucKr;
    t[14] = &kIso2;
    t[15] = &kIso3;
    t[16] = &kIso4;
    t[17] = &kIso5;
    t[18] = &kIso6;
    t[19] = &kIso7;
    t[20] = &kIso8;
    t[21] = &kIso9;
    t[22] = &kIso10;
    t[23] = &kCp1250;
    t[24] = &kCp1251;
    t[25] = &kCp1253;
    t[26] = &kCp1254;
    t[27] = &kCp1255;
    t[28] = &kCp1256;
    t[29] = &kCp1257;
    t[30] = &kCp1258;
    t[31] = &kIso11;
    t[33] = &kIso13;
    t[34] = &kIso14;
    t[40] = &kCp874;
    t[41] = &kIso2022Cn;
    t[42] = &kIso2022Kr;
    t[ZQ_CODESET_UTF16] = &kUtf16;
    t[ZQ_CODESET_UTF8] = &kUtf8;
    return t;
}

const std::array<const Mbutilx *, ZQ_CODESET_COUNT> mbxtab = BuildTable();

// Process-wide state. The first text operation initialises it exactly once (call_once); later
// changes through InitMbutilExt are single atomic stores, so readers never see a torn value.
std::once_flag gInitOnce;
std::atomic<bool> gInitialized{false};
std::atomic<int> gNativeCodeSet{ZQ_CODESET_DEFAULT};
std::atomic<bool> gIAmMultiByte{true};
std::atomic<int> gNonUnicodeLocaleCodeSet{-1};
std::atomic<int> gLocaleLanguage{-1};
// ICU keeps the pointer handed to ucnv_setDefaultName, so the name lives in static storage.
char tcb[128];
std::mutex gTcbLock;

bool ValidId(int codeSet) {
    return static_cast<unsigned>(codeSet) < ZQ_CODESET_COUNT;
}

// The character-type locale name without a leading slash.
std::string CtypeLocaleName() {
    const char *name = setlocale(LC_CTYPE, nullptr);
    if (name == nullptr) return {};
    if (*name == '/') ++name;
    return name;
}

int ComputeNonUnicodeLocaleCodeSet() {
    std::string name = CtypeLocaleName();
    size_t dot = name.find('.');
    if (dot != std::string::npos && strncasecmp(name.c_str() + dot + 1, "UTF", 3) == 0)
        name.resize(dot);
    return codeSetFromLangInfo(name.c_str());
}

void SetNative(int codeSet) {
    gNativeCodeSet.store(codeSet);
    gIAmMultiByte.store(mbxtab[static_cast<unsigned>(codeSet)]->ncmax > 1);
    gInitialized.store(true);
}

void InitOnce() {
    setlocale(LC_ALL, "");
    std::string name = CtypeLocaleName();
    InitMbutilExt(mbDetectCodeSetFromLocale(name.c_str()));
}

// The shared collator is opened once, also when the native code set was set directly.
std::once_flag gCollatorOnce;
UCollator *gCollator = nullptr;

void OpenCollator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator *coll = ucol_open(nullptr, &status);
    if (U_FAILURE(status)) {
        ucol_close(coll);
        coll = nullptr;
    }
    gCollator = coll;
}

}  // namespace

extern "C" {

const Mbutilx *mbGetDescriptor(int codeSet) {
    return mbxtab[ValidId(codeSet) ? static_cast<unsigned>(codeSet) : 0u];
}

int InitMbutil(void) {
    int previous = gNativeCodeSet.load();
    if (!gInitialized.load(std::memory_order_acquire)) std::call_once(gInitOnce, InitOnce);
    return previous;
}

int InitMbutilExt(int ocode) {
    int previous = gNativeCodeSet.load();
    int index = semispoofServerCodeSet(ocode);
    if (ValidId(index)) SetNative(index);
    gNonUnicodeLocaleCodeSet.store(ComputeNonUnicodeLocaleCodeSet());
    gLocaleLanguage.store(-1);
    mbGetLocaleLanguage();
    if (index != ocode) setICUDefaultCodeSet();
    return previous;
}

int mbDetectCodeSetFromLocale(const char *name) {
    if (name == nullptr) return ZQ_CODESET_DEFAULT;
    if (*name == '/') ++name;
    if (isUTF8(name)) return ZQ_CODESET_UTF8;
    if (strncasecmp(name, "ja", 2) == 0 || strncasecmp(name, "jpn", 3) == 0)
        return ZQ_CODESET_EUCJP;
    if (strncasecmp(name, "ko", 2) == 0) return ZQ_CODESET_EUCKR;
    if (strncasecmp(name, "zh_tw", 5) == 0) return ZQ_CODESET_EUCTW;
    if (strncasecmp(name, "zh", 2) == 0) return ZQ_CODESET_EUCCN;
    return codeSetFromLangInfo(name);
}

int mbGetNativeCodeSet(void) {
    InitMbutil();
    return gNativeCodeSet.load(std::memory_order_relaxed);
}

const Mbutilx *mbNativeDescriptor(void) {
    return mbGetDescriptor(mbGetNativeCodeSet());
}

void mbSetNativeCodeSetForTest(int codeSet) {
    InitMbutil();
    if (ValidId(codeSet)) SetNative(codeSet);
}

int mbGetLocaleCodeSet(void) {
    if (gInitialized.load()) return gNativeCodeSet.load();
    std::string name = CtypeLocaleName();
    if (isUTF8(name.c_str())) return ZQ_CODESET_UTF8;
    return codeSetFromLangInfo(name.c_str());
}

int mbGetNonUnicodeLocaleCodeSet(void) {
    int cached = gNonUnicodeLocaleCodeSet.load();
    if (cached != -1) return cached;
    InitMbutil();
    cached = ComputeNonUnicodeLocaleCodeSet();
    gNonUnicodeLocaleCodeSet.store(cached);
    return cached;
}

int mbGetLocaleLanguage(void) {
    int cached = gLocaleLanguage.load();
    if (cached != -1) return cached;
    cached = languageFromLangInfo(CtypeLocaleName().c_str());
    gLocaleLanguage.store(cached);
    return cached;
}

ZQBoolean mbIsMultiByte(void) {
    return mbNativeDescriptor()->ncmax > 1;
}

ZQBoolean mbIsJapanese(void) {
    return (mbNativeDescriptor()->lingo & MB_LINGO_JAPANESE) != 0;
}

ZQBoolean mbIAmMultiByte(void) {
    InitMbutil();
    return gIAmMultiByte.load();
}

UCollator *mbSharedCollator(void) {
    InitMbutil();
    std::call_once(gCollatorOnce, OpenCollator);
    return gCollator;
}

void setICUDefaultCodeSet(void) {
    std::lock_guard<std::mutex> lock(gTcbLock);
    char name[sizeof tcb];
    mbGetCodeSetString(gNativeCodeSet.load(), name);
    if (name[0] == '\0') return;
    // ICU keeps the pointer. Where ICU is built to treat every platform charset as UTF-8 (as on
    // Linux) it ignores the name; the name stays recorded for mbICUDefaultName regardless.
    memcpy(tcb, name, sizeof tcb);
    ucnv_setDefaultName(tcb);
}

const char *mbICUDefaultName(void) {
    std::lock_guard<std::mutex> lock(gTcbLock);
    return tcb;
}

int semispoofServerCodeSet(int s) {
    static constexpr signed char kMap[35] = {0,  0,  0,  -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             11, -1, 23, -1, 29, 24, 28, 25, 27, 26, 29, -1,
                                             -1, -1, -1, -1, -1, -1, -1, 40, -1, 29, -1};
    if (s >= 0 && s < 35 && kMap[s] >= 0) return kMap[s];
    return s;
}

int mb_isleadbyte(int c) {
    return isleadbyteExt(c, mbGetNativeCodeSet());
}

int isleadbyteExt(int c, int code) {
    return (mbGetDescriptor(code)->bprop[c & 0xFF] & MB_BPROP_LEAD) ? 1 : 0;
}

int mbmaxcharlen(void) {
    return mbNativeDescriptor()->ncmax;
}

int mbmaxcharlenExt(int code) {
    return mbGetDescriptor(code)->ncmax;
}

int mb_mblen(const char *mbstr, size_t count) {
    return mbNativeDescriptor()->mblen(mbstr, count);
}

int mblenExt(const char *mbstr, size_t count, int code) {
    return mbGetDescriptor(code)->mblen(mbstr, count);
}

int ismbcprint(int c) {
    if (c < 0) return 0;
    return (mbNativeDescriptor()->bprop[c & 0xFF] & (MB_BPROP_SAFE | MB_BPROP_SINGLE)) ? 1 : 0;
}

unsigned mbGetCharLengthFactor(int codeSet) {
    switch (codeSet) {
        case 4:
            return 3;
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 13:
        case 64:
            return 2;
        case 65:
            return 4;
        default:
            return 1;
    }
}

}  // extern "C"
