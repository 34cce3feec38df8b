// Helpers of the converter tests: records encoded and decoded with the plain reference routines,
// and a run of a conversion under every allocation failure in turn (result, cleared destination,
// unchanged source and, under AddressSanitizer, the heap's byte balance).
#ifndef ZQ_TESTS_VERSIONS_FIXTURE_H
#define ZQ_TESTS_VERSIONS_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/record_alloc.h"
#include "versions/converters.h"
#include "zq_plain.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes in use (its header is not installed everywhere).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace vt {

using Bytes = std::vector<char>;

template <class T>
using Routine = bool_t (*)(XDR *, T *);

template <class T>
xdrproc_t P(Routine<T> r) {
    return reinterpret_cast<xdrproc_t>(r);
}

template <class T>
Bytes Encode(Routine<T> proc, const T *record) {
    std::vector<char> buffer(1 << 20);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = proc(&xdrs, const_cast<T *>(record));
    buffer.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    EXPECT_TRUE(ok) << "encoding failed";
    return buffer;
}

template <class T>
void Decode(Routine<T> proc, const Bytes &in, T *record) {
    memset(static_cast<void *>(record), 0, sizeof(T));
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char *>(in.data()), static_cast<u_int>(in.size()), XDR_DECODE);
    EXPECT_TRUE(proc(&xdrs, record)) << "decoding failed";
    xdr_destroy(&xdrs);
}

template <class T>
void Free(Routine<T> proc, T *record) {
    xdr_free(P(proc), reinterpret_cast<char *>(record));
    memset(static_cast<void *>(record), 0, sizeof(T));
}

// Through the older form's wire image and back, as a server of that version would read it.
template <class T>
void WireTrip(Routine<T> proc, T *record) {
    Bytes image = Encode(proc, record);
    Free(proc, record);
    Decode(proc, image, record);
}

inline bool AllZero(const void *p, size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

// The process-wide first-time set-up (locale, code sets) allocates once, on the first release
// through the library's routines; it runs before any heap is counted.
class ProcessSetUp : public ::testing::Environment {
public:
    void SetUp() override { UNIXInitialization(); }
};
inline ::testing::Environment *const kProcessSetUp =
    ::testing::AddGlobalTestEnvironment(new ProcessSetUp);

inline char *Dup(const std::string &s) { return strdup(s.c_str()); }

inline Bytes EncodeRaw(xdrproc_t proc, const void *record) {
    std::vector<char> buffer(1 << 20);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = proc(&xdrs, const_cast<void *>(record));
    buffer.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    EXPECT_TRUE(ok) << "encoding failed";
    return buffer;
}

// Runs conv(src, dst) with the 1st, 2nd, ... record allocation failing until one run needs no
// more; every failed run must give one of codes, leave dst zeroed, hold nothing on the heap
// and leave the source as it was.
inline int UnderFailuresRaw(const char *what, xdrproc_t srcProc, const void *src,
                             xdrproc_t dstProc, size_t dstSize,
                             const std::function<int(const void *, void *)> &conv,
                             std::initializer_list<int> codes = {ZQ_CONV_NO_MEMORY}) {
    SCOPED_TRACE(what);
    int failures = 0;
    const Bytes before = EncodeRaw(srcProc, src);
    std::vector<unsigned char> storage(dstSize);
    void *dst = storage.data();
    auto release = [&] {
        xdr_free(dstProc, static_cast<char *>(dst));
        memset(dst, 0, dstSize);
    };
    EXPECT_EQ(conv(src, dst), 0);  // warms up what the library sets up once
    release();
    for (int64_t n = 1; n < 100000; ++n) {
        memset(dst, 0, dstSize);
        size_t heap = HeapInUse();
        ZqRecordFailAllocation(n);
        int rc = conv(src, dst);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            EXPECT_EQ(rc, 0);
            release();
            break;
        }
        ++failures;
        EXPECT_TRUE(std::find(codes.begin(), codes.end(), rc) != codes.end())
            << "allocation " << n << " gave " << rc;
        EXPECT_TRUE(AllZero(dst, dstSize)) << "allocation " << n << " left a destination";
        EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
        if (!AllZero(dst, dstSize)) release();
    }
    EXPECT_EQ(EncodeRaw(srcProc, src), before) << "the source changed";
    return failures;  // the number of allocations the conversion makes
}

template <class S, class D, class Conv>
void UnderFailures(const char *what, Routine<S> srcProc, const S *src, Routine<D> dstProc,
                   Conv conv, std::initializer_list<int> codes = {ZQ_CONV_NO_MEMORY}) {
    EXPECT_GT(UnderFailuresRaw(
                  what, P(srcProc), src, P(dstProc), sizeof(D),
                  [&](const void *s, void *d) {
                      return conv(static_cast<const S *>(s), static_cast<D *>(d));
                  },
                  codes),
              0)
        << what << ": nothing was allocated";
}

// ---- Families of converters between an older and a newer form, driven by the populated
// samples zqgen writes for every record (zq_schema_samples.inc must be included first).

using Conv = int (*)(const void *, void *);

template <class S, class D, int (*F)(const S *, D *)>
int Erase(const void *src, void *dst) {
    return F(static_cast<const S *>(src), static_cast<D *>(dst));
}

struct Family {
    const char *record;  // the newer form
    xdrproc_t oldPlain;
    size_t oldSize;
    Conv down, up;
    bool emptyOnFailure;  // delivers an empty record with result 0 instead of a failure
};

#define FAMILY_OF(newer, older, downFn, upFn, empty)                                       \
    vt::Family {                                                                           \
        #newer, vt::P(zqplain_xdr_##older), sizeof(older), &vt::Erase<newer, older, downFn>, \
            &vt::Erase<older, newer, upFn>, empty                                          \
    }
#define FAMILY(newer, older, downFn, upFn) FAMILY_OF(newer, older, downFn, upFn, false)
#define FAMILY_EMPTY(newer, older, downFn, upFn) FAMILY_OF(newer, older, downFn, upFn, true)

// Per sample ("record label"): how the newer record comes back when the older form drops
// something; the edit turns the decoded source into what must come back. The same shape
// prepares a sample before the trip (e.g. an and-qualifier without operands, which deep copies
// refuse, made empty).
using Dropped = std::map<std::string, std::function<void(void *)>>;

struct Record {
    Record(xdrproc_t proc, size_t size) : proc(proc), bytes(size) {}
    ~Record() { xdr_free(proc, reinterpret_cast<char *>(bytes.data())); }
    void *p() { return bytes.data(); }
    xdrproc_t proc;
    std::vector<unsigned char> bytes;
};

inline bool DecodeRaw(xdrproc_t proc, const void *bytes, size_t length, void *into) {
    Bytes image(static_cast<const char *>(bytes), static_cast<const char *>(bytes) + length);
    XDR xdrs;
    xdrmem_create(&xdrs, image.data(), static_cast<u_int>(length), XDR_DECODE);
    bool ok = proc(&xdrs, into);
    xdr_destroy(&xdrs);
    return ok;
}

inline void WireTripRaw(xdrproc_t proc, void *record, size_t size) {
    Bytes image = EncodeRaw(proc, record);
    xdr_free(proc, static_cast<char *>(record));
    memset(record, 0, size);
    EXPECT_TRUE(DecodeRaw(proc, image.data(), image.size(), record));
}

// Every sample of every family: down (or refused with 310 when listed), under every allocation
// failure; through the older form's wire image; up, under every allocation failure; and the
// newer record's bytes again, less what the older form drops.
template <class Sample, size_t N, size_t M>
void TripFamilies(const Family (&families)[M], const Sample (&samples)[N],
                  const std::map<std::string, int> &refused, const Dropped &dropped,
                  const Dropped &prepare = {}) {
    const std::initializer_list<int> noMemory = {ZQ_CONV_NO_MEMORY_LEGACY, ZQ_CONV_NO_MEMORY};
    const std::initializer_list<int> noMemoryOrEmpty = {ZQ_CONV_NO_MEMORY_LEGACY,
                                                        ZQ_CONV_NO_MEMORY, 0};
    std::map<std::string, int> trips;
    for (const Sample &s : samples) for (const Family &fam : families) {
        if (s.record != std::string(fam.record)) continue;
        const Family *f = &fam;
        const std::string name = std::string(s.record) + " " + s.label;
        SCOPED_TRACE(name);
        Record src(s.plain, s.size);
        ASSERT_TRUE(DecodeRaw(s.plain, s.bytes, s.length, src.p()));
        auto prep = prepare.find(name);
        if (prep != prepare.end()) prep->second(src.p());
        Record old(f->oldPlain, f->oldSize);
        int rc = f->down(src.p(), old.p());
        const auto &codes = f->emptyOnFailure ? noMemoryOrEmpty : noMemory;
        auto refusal = refused.find(name);
        if (refusal != refused.end()) {
            EXPECT_EQ(rc, refusal->second);
            EXPECT_TRUE(AllZero(old.p(), f->oldSize));
            ++trips[s.record];
            continue;
        }
        ASSERT_EQ(rc, 0);
        UnderFailuresRaw("down", s.plain, src.p(), f->oldPlain, f->oldSize, f->down, codes);
        WireTripRaw(f->oldPlain, old.p(), f->oldSize);
        Record back(s.plain, s.size);
        ASSERT_EQ(f->up(old.p(), back.p()), 0);
        UnderFailuresRaw("up", f->oldPlain, old.p(), s.plain, s.size, f->up, codes);
        auto drop = dropped.find(name);
        if (drop != dropped.end()) drop->second(src.p());
        EXPECT_EQ(EncodeRaw(s.plain, back.p()), EncodeRaw(s.plain, src.p()));
        ++trips[s.record];
    }
    for (const Family &f : families) EXPECT_GT(trips[f.record], 0) << f.record << " has no sample";
}

}  // namespace vt

#endif
