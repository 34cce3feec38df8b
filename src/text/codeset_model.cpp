// The code-set model: one descriptor per code-set id and the native code set of the process,
// chosen once from the locale. Relies on the C library's locale information only.
#include "text/mbutil.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <array>
#include <atomic>
#include <mutex>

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

const Mbutilx kDefault = MakeDescriptor(deflen, 1, 0, "windows-1252",
                                        {{0x00, 0x7F, 7}, {0x80, 0x9F, 5}, {0xA0, 0xFF, 7}});
const Mbutilx kUtf8 = MakeDescriptor(utf8len, 18, 3, "UTF-8",
                                     {{0x00, 0x7F, 7}, {0xC0, 0xF7, 8}});

std::array<const Mbutilx *, ZQ_CODESET_COUNT> BuildTable() {
    std::array<const Mbutilx *, ZQ_CODESET_COUNT> t{};
    t.fill(&kDefault);
    t[ZQ_CODESET_UTF8] = &kUtf8;
    return t;
}

const std::array<const Mbutilx *, ZQ_CODESET_COUNT> mbxtab = BuildTable();

std::once_flag gInitOnce;
std::atomic<int> gNativeCodeSet{ZQ_CODESET_DEFAULT};

int DetectNativeCodeSet() {
    const char *name = nl_langinfo(CODESET);
    if (name && (strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0))
        return ZQ_CODESET_UTF8;
    return ZQ_CODESET_DEFAULT;
}

}  // namespace

extern "C" {

const Mbutilx *mbGetDescriptor(int codeSet) {
    if (static_cast<unsigned>(codeSet) >= ZQ_CODESET_COUNT) return mbxtab[ZQ_CODESET_DEFAULT];
    return mbxtab[static_cast<unsigned>(codeSet)];
}

void InitMbutil(void) {
    std::call_once(gInitOnce, [] { gNativeCodeSet.store(DetectNativeCodeSet()); });
}

int mbGetNativeCodeSet(void) {
    InitMbutil();
    return gNativeCodeSet.load(std::memory_order_relaxed);
}

const Mbutilx *mbNativeDescriptor(void) { return mbGetDescriptor(mbGetNativeCodeSet()); }

void mbSetNativeCodeSetForTest(int codeSet) {
    InitMbutil();
    gNativeCodeSet.store(codeSet);
}

}  // extern "C"
