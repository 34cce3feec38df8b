// The generated per-call converters, reset and clean routines, driven by the table zqgen writes
// beside them: every converter over the populated samples of its source form and through the
// destination form's plain routine; every reset against the members it must hand back; every
// clean on a populated record, leaving nothing behind (LeakSanitizer in the sanitizer build).
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/record_alloc.h"
#include "zq_plain.h"
#include "zq_schema_samples.inc"

namespace {

struct ZqConvMember {
    const char *name;
    size_t srcOffset;  // in the source (or only) form
    size_t dstOffset;  // in the destination form
    size_t size;
};
struct ZqConvNested {
    const char *converter;  // the nested converter a member goes through
    size_t dstOffset;
    xdrproc_t plain;  // the plain routine of the destination member's type
};
using ZqConvFn = int (*)(void *, void *);
using ZqResetFn = void (*)(void *, void *);
using ZqCleanFn = int (*)(void *);
using ZqReleaseFn = void (*)(void *);

struct ZqConvRow {
    const char *name;
    int hop;
    bool forward;
    const char *src;
    const char *dst;
    size_t srcSize;
    size_t dstSize;
    ZqConvFn fn;
    xdrproc_t srcPlain;
    xdrproc_t dstPlain;
    const ZqConvMember *shared;
    unsigned sharedCount;
    const ZqConvMember *added;
    unsigned addedCount;
    const ZqConvNested *nested;
    unsigned nestedCount;
    const size_t *newStrings;  // offsets of the new text members
    unsigned newStringCount;
    ZqReleaseFn release;  // releases what the converter built into the destination
};
struct ZqResetRow {
    const char *name;
    int hop;
    const char *dst;
    const char *src;
    size_t dstSize;
    size_t srcSize;
    xdrproc_t dstPlain;
    xdrproc_t srcPlain;
    bool sourceFirst;
    ZqResetFn fn;
    const ZqConvMember *copies;
    unsigned copyCount;
};
struct ZqCleanRow {
    const char *name;
    int version;
    const char *record;
    size_t size;
    xdrproc_t plain;
    ZqCleanFn fn;
    const ZqConvMember *releases;
    unsigned releaseCount;
    ZqConvFn builder;  // the converter that builds the record from the older form, if any
    const char *older;
    size_t olderSize;
    xdrproc_t olderPlain;
    bool elementwise;  // a bulk-entry list cleaned element by element
};

#include "zq_conv_table.inc"

using Bytes = std::vector<char>;

// The plain routines cannot encode a NULL string, which the library's routines send empty: the
// archive records stepped up to version 21 have no description yet and control records stepped
// up to version 11 no locale information, so for the plain encoding they get empty ones for a
// moment (set = false takes them away again).
char kEmpty[1] = {'\0'};
void EmptyDescriptions(const ZqConvNested &n, char *dst, bool set) {
    std::string name = n.converter;
    auto mend = [set](ZqArchiveInfoStruct21 &a) {
        if (set && a.description == nullptr) a.description = kEmpty;
        if (!set && a.description == kEmpty) a.description = nullptr;
    };
    auto text = [set](char *&t) {
        if (set && t == nullptr) t = kEmpty;
        if (!set && t == kEmpty) t = nullptr;
    };
    auto locale = [&](ZqControlStruct11 *control) {  // what the older control record lacks
        ZqLocalizationInfo &l = control->localeInfo;
        for (char **t : {&l.locale, &l.charSet, &l.timeZone, &l.customDateFormat,
                         &l.customTimeFormat, &l.separators})
            text(*t);
    };
    // The bulk lists going up to version 11: every arm starts with its control record.
    auto elements = [&](auto *val, u_int len, size_t arm) {
        for (u_int i = 0; val != nullptr && i < len; i++)
            if (val[i].entryCallType >= 1 && val[i].entryCallType <= 7)
                locale(
                    reinterpret_cast<ZqControlStruct11 *>(reinterpret_cast<char *>(&val[i]) + arm));
    };
    if (name == "V6To11ZqControlStruct") {
        locale(reinterpret_cast<ZqControlStruct11 *>(dst + n.dstOffset));
    } else if (name == "VTo11ZqBulkEntryArgStruct") {
        auto *list = reinterpret_cast<ZqBulkEntryArgList11 *>(dst + n.dstOffset);
        elements(list->ZqBulkEntryArgList11_val, list->ZqBulkEntryArgList11_len,
                 offsetof(ZqBulkEntryArgStruct11, ZqBulkEntryArgStruct11_u));
    } else if (name == "VTo11ZqBulkEntryReturn") {
        auto *list = reinterpret_cast<ZqBulkEntryReturnList11 *>(dst + n.dstOffset);
        elements(list->ZqBulkEntryReturnList11_val, list->ZqBulkEntryReturnList11_len,
                 offsetof(ZqBulkEntryReturn11, ZqBulkEntryReturn11_u));
    } else if (name == "V15ToV21ZqArchiveInfoStruct") {
        mend(*reinterpret_cast<ZqArchiveInfoStruct21 *>(dst + n.dstOffset));
    } else if (name == "V15ToV21ZqArchiveInfoList") {
        auto *list = reinterpret_cast<ZqArchiveInfoList21 *>(dst + n.dstOffset);
        for (u_int i = 0; i < list->ZqArchiveInfoList21_len; i++)
            mend(list->ZqArchiveInfoList21_val[i]);
    }
}

// A record of `size` bytes decoded (or encoded) with a plain routine.
struct Record {
    Record(size_t size, xdrproc_t plain) : bytes(size, 0), plain(plain) {}
    ~Record() { Release(); }
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;
    void *get() { return bytes.data(); }
    bool Decode(const unsigned char *data, unsigned length) {
        XDR xdrs;
        xdrmem_create(&xdrs, reinterpret_cast<char *>(const_cast<unsigned char *>(data)), length,
                      XDR_DECODE);
        bool ok = plain(&xdrs, get());
        xdr_destroy(&xdrs);
        return ok;
    }
    void Release() {
        xdr_free(plain, static_cast<char *>(get()));
        memset(get(), 0, bytes.size());
    }
    std::vector<char> bytes;
    xdrproc_t plain;
};

Bytes Encode(xdrproc_t plain, void *record) {
    Bytes buffer(1 << 20);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = plain(&xdrs, record);
    buffer.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    EXPECT_TRUE(ok) << "encoding failed";
    return buffer;
}

std::vector<const ZqSchemaSample *> SamplesOf(const char *record) {
    std::vector<const ZqSchemaSample *> found;
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) found.push_back(&s);
    return found;
}

bool AllZero(const char *p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i] != 0) return false;
    return true;
}

const ZqConvRow *FindConverter(const char *name) {
    for (const ZqConvRow &row : kGeneratedConverters)
        if (strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// Convert a populated source record, send the destination through its form's plain routine and
// back, and put the members both forms carry back into the source: the source then encodes as it
// did before. New members of the destination are zero; nothing is allocated.
TEST(GeneratedConverters, EveryConverterCarriesTheSharedMembersThroughTheDestinationForm) {
    ASSERT_GT(std::size(kGeneratedConverters), 0u);
    int allocating = 0;  // converters whose allocations were made to fail
    int refused = 0;     // conversions a nested converter refused
    std::string refusals;
    for (const ZqConvRow &row : kGeneratedConverters) {
        std::vector<const ZqSchemaSample *> samples = SamplesOf(row.src);
        ASSERT_FALSE(samples.empty()) << row.name << ": no sample of " << row.src;
        for (const ZqSchemaSample *sample : samples) {
            SCOPED_TRACE(std::string(row.name) + " over " + sample->label);
            Record src(row.srcSize, row.srcPlain);
            ASSERT_TRUE(src.Decode(sample->bytes, sample->length));
            Bytes before = Encode(row.srcPlain, src.get());
            Record dst(row.dstSize, row.dstPlain);
            // Every allocation of the converter failing in turn: the failure is reported and
            // leaves nothing allocated beyond what the destination owns (the sanitizer build
            // checks the heap).
            int64_t live = ZqRecordLiveBlocks();
            for (int64_t n = 1;; n++) {
                memset(dst.get(), 0, row.dstSize);
                ZqRecordFailAllocation(n);
                int failed = row.fn(src.get(), dst.get());
                bool fired = ZqRecordFailureFired();
                ZqRecordFailAllocation(0);
                if (!fired) {
                    row.release(dst.get());
                    break;
                }
                // 300 or 154 unless a later step's own failure is the latest one.
                EXPECT_NE(failed, 0) << "allocation " << n << " failed unreported";
                if (n == 1) allocating++;
                // What a failed converter still holds is released as after a success; anything
                // beyond it is a leak for the sanitizer build (blocks released through xdr_free
                // do not lower the record count, so the count cannot tell here).
                row.release(dst.get());
            }
            // (A converter that releases a dropped member of the source lowers the count.)
            if (row.nestedCount == 0) {
                EXPECT_LE(ZqRecordLiveBlocks(), live) << "a sharing converter allocated";
            }
            memset(dst.get(), 0x5a, row.dstSize);  // new members must be written, not assumed
            for (unsigned i = 0; i < row.nestedCount; i++)  // a name buffer there is reused
                if (strcmp(row.nested[i].converter, "ZqGenNarrowName") == 0)
                    *reinterpret_cast<char **>(dst.bytes.data() + row.nested[i].dstOffset) =
                        nullptr;
            int result = row.fn(src.get(), dst.get());
            // Moving converters empty what they moved out of the source: compare with the
            // source as the conversion left it.
            before = Encode(row.srcPlain, src.get());
            ZqQualifierStruct8 query;  // a merge's match query, set aside for the retry
            bool queryAside = false;
            if (result == 288) {  // the merge whose query the older form cannot carry
                ASSERT_STREQ(row.name, "V18ToV12ZqMergeEntryIn");
                auto *merge = static_cast<ZqMergeEntry18In *>(src.get());
                query = merge->query;
                memset(&merge->query, 0, sizeof merge->query);
                queryAside = true;
                before = Encode(row.srcPlain, src.get());
                result = row.fn(src.get(), dst.get());
            }
            // Only a nested conversion can fail: the samples' qualifiers carry empty branches,
            // which the hand deep copies (audit settings, compound forms) refuse as a NULL record
            // (233). Every other step still runs, so the shared members must arrive all the same.
            if (result != 0) {
                EXPECT_GT(row.nestedCount, 0u) << "failed without a nested conversion: " << result;
                EXPECT_EQ(result, 233);
                refused++;
                refusals += std::string(row.name) + ":" + std::to_string(result) + " ";
            }
            for (unsigned i = 0; i < row.addedCount; i++)
                EXPECT_TRUE(AllZero(dst.bytes.data() + row.added[i].dstOffset, row.added[i].size))
                    << row.added[i].name << " is not zero";
            // The destination shares the source's storage: encode it, then decode a copy of its
            // own.
            for (unsigned i = 0; i < row.nestedCount; i++)
                EmptyDescriptions(row.nested[i], dst.bytes.data(), true);
            for (unsigned i = 0; i < row.newStringCount; i++)
                *reinterpret_cast<char **>(dst.bytes.data() + row.newStrings[i]) = kEmpty;
            Bytes image = Encode(row.dstPlain, dst.get());
            for (unsigned i = 0; i < row.newStringCount; i++)
                *reinterpret_cast<char **>(dst.bytes.data() + row.newStrings[i]) = nullptr;
            for (unsigned i = 0; i < row.nestedCount; i++)
                EmptyDescriptions(row.nested[i], dst.bytes.data(), false);
            row.release(dst.get());  // what it built; the rest is the source's
            memset(dst.get(), 0, row.dstSize);
            ASSERT_TRUE(dst.Decode(reinterpret_cast<const unsigned char *>(image.data()),
                                   static_cast<unsigned>(image.size())));
            // Swap the decoded shared members into the source, compare, and swap back so that
            // each record releases what it decoded.
            for (unsigned i = 0; i < row.sharedCount; i++) {
                const ZqConvMember &m = row.shared[i];
                std::vector<char> keep(src.bytes.begin() + m.srcOffset,
                                       src.bytes.begin() + m.srcOffset + m.size);
                memcpy(src.bytes.data() + m.srcOffset, dst.bytes.data() + m.dstOffset, m.size);
                memcpy(dst.bytes.data() + m.dstOffset, keep.data(), m.size);
            }
            EXPECT_EQ(Encode(row.srcPlain, src.get()), before);
            if (queryAside) static_cast<ZqMergeEntry18In *>(src.get())->query = query;
            for (unsigned i = 0; i < row.sharedCount; i++) {
                const ZqConvMember &m = row.shared[i];
                std::vector<char> keep(src.bytes.begin() + m.srcOffset,
                                       src.bytes.begin() + m.srcOffset + m.size);
                memcpy(src.bytes.data() + m.srcOffset, dst.bytes.data() + m.dstOffset, m.size);
                memcpy(dst.bytes.data() + m.dstOffset, keep.data(), m.size);
            }
        }
    }
    EXPECT_GT(allocating, 0) << "no converter's allocation failure was walked";
    EXPECT_LT(refused * 4, static_cast<int>(std::size(kGeneratedConverters)))
        << "the samples hardly reach the destination forms: " << refusals;
}

// A merge with a match query is refused for a server before version 18 rather than sent as a plain
// merge; without a query it converts, and its reverse gives the newer form an empty query.
TEST(GeneratedConverters, MergeWithAQueryIsRefusedBelowVersion18) {
    const ZqConvRow *down = FindConverter("V18ToV12ZqMergeEntryIn");
    ASSERT_NE(down, nullptr);
    ZqMergeEntry18In src;
    memset(&src, 0, sizeof src);
    char schema[] = "HPD:Help Desk";
    src.schema = schema;
    src.mergeType = 3;
    src.multiMatchOption = 1;
    ZqMergeEntry12In dst;
    memset(&dst, 0, sizeof dst);
    src.query.operation = 1;  // any qualifier at all
    EXPECT_EQ(V18ToV12ZqMergeEntryIn(&src, &dst), 288);
    src.query.operation = 0;
    ASSERT_EQ(V18ToV12ZqMergeEntryIn(&src, &dst), 0);
    EXPECT_EQ(dst.schema, schema);  // shared, not copied
    EXPECT_EQ(dst.mergeType, 3u);

    ZqMergeEntry18In up;
    memset(&up, 0x5a, sizeof up);
    ASSERT_EQ(V12ToV18ZqMergeEntryIn(&dst, &up), 0);
    EXPECT_EQ(up.query.operation, 0u);
    EXPECT_EQ(up.multiMatchOption, 0u);
    EXPECT_EQ(up.schema, schema);
}

// Every reset hands back exactly the members it lists, pointer for pointer, into a cleared older
// record, leaves the rest of it alone, writes nothing for a NULL source and leaves the source as
// it was.
TEST(GeneratedResets, EveryResetHandsBackTheSharedMembersOnly) {
    ASSERT_GT(std::size(kGeneratedResets), 0u);
    for (const ZqResetRow &row : kGeneratedResets) {
        std::vector<const ZqSchemaSample *> samples = SamplesOf(row.src);
        ASSERT_FALSE(samples.empty()) << row.name << ": no sample of " << row.src;
        SCOPED_TRACE(row.name);
        Record src(row.srcSize, row.srcPlain);
        ASSERT_TRUE(src.Decode(samples[0]->bytes, samples[0]->length));
        std::vector<char> srcBefore = src.bytes;
        std::vector<char> dst(row.dstSize, 0);
        std::vector<char> expected(row.dstSize, 0);
        for (unsigned i = 0; i < row.copyCount; i++)
            memcpy(expected.data() + row.copies[i].dstOffset,
                   src.bytes.data() + row.copies[i].srcOffset, row.copies[i].size);
        auto call = [&](void *source) {
            if (row.sourceFirst)
                row.fn(source, dst.data());
            else
                row.fn(dst.data(), source);
        };
        call(nullptr);
        EXPECT_TRUE(AllZero(dst.data(), dst.size())) << "wrote with a NULL source";
        call(src.get());
        EXPECT_EQ(dst, expected);
        EXPECT_EQ(src.bytes, srcBefore);
        // The shared storage is released once, through the newer record.
    }
}

// The reset of the newest CreateSchema keeps the archive record (another form) and the
// association in the newer record, and hands back the plain integers too.
TEST(GeneratedResets, CreateSchemaKeepsWhatOnlyTheNewerFormHolds) {
    ZqCreateSchema21In src;
    memset(&src, 0, sizeof src);
    char help[] = "help";
    src.helpText = help;
    src.archiveInfo.enable = 1;
    ZqCreateSchema15In dst;
    memset(&dst, 0x11, sizeof dst);
    ZqCreateSchema15In before = dst;
    ResetV20ZqCreateSchemaIn(&dst, &src);
    EXPECT_EQ(dst.helpText, help);
    EXPECT_EQ(memcmp(&dst.archiveInfo, &before.archiveInfo, sizeof dst.archiveInfo), 0);
}

// Every clean releases what its record holds apart from the older record, without a session.
// A record that a converter builds from the older form is built so from a populated sample: the
// clean then releases what the converter built, and the older record the rest; a leak or a
// double release (the clean freeing what the two share) is the sanitizer build's finding. A
// record without a generated builder is cleaned as decoded: the clean releases its listed
// members, the plain routine the rest with those cleared. A second clean and a clean of an empty
// record release nothing and answer 0.
TEST(GeneratedCleans, EveryCleanReleasesWhatItsRecordHoldsApart) {
    ASSERT_GT(std::size(kGeneratedCleans), 0u);
    int built = 0;
    for (const ZqCleanRow &row : kGeneratedCleans) {
        if (row.elementwise) continue;  // below
        if (row.builder != nullptr) {
            std::vector<const ZqSchemaSample *> samples = SamplesOf(row.older);
            ASSERT_FALSE(samples.empty()) << row.name << ": no sample of " << row.older;
            SCOPED_TRACE(row.name);
            Record older(row.olderSize, row.olderPlain);
            ASSERT_TRUE(older.Decode(samples[0]->bytes, samples[0]->length));
            std::vector<char> rec(row.size, 0);
            row.builder(older.get(), rec.data());  // a refused nested step leaves its member empty
            ASSERT_EQ(row.fn(rec.data()), 0);
            ASSERT_EQ(row.fn(rec.data()), 0);
            built++;
            continue;  // the older record releases what the two share
        }
        std::vector<const ZqSchemaSample *> samples = SamplesOf(row.record);
        ASSERT_FALSE(samples.empty()) << row.name << ": no sample of " << row.record;
        for (const ZqSchemaSample *sample : samples) {
            SCOPED_TRACE(std::string(row.name) + " over " + sample->label);
            Record rec(row.size, row.plain);
            ASSERT_TRUE(rec.Decode(sample->bytes, sample->length));
            std::vector<char> before = rec.bytes;
            ASSERT_EQ(row.fn(rec.get()), 0);
            // Members not released are untouched.
            std::vector<char> after = rec.bytes;
            for (unsigned i = 0; i < row.releaseCount; i++) {
                const ZqConvMember &m = row.releases[i];
                memset(before.data() + m.srcOffset, 0, m.size);
                memset(after.data() + m.srcOffset, 0, m.size);
            }
            EXPECT_EQ(after, before);
            ASSERT_EQ(row.fn(rec.get()), 0);  // again: nothing left to release
            for (unsigned i = 0; i < row.releaseCount; i++)
                memset(rec.bytes.data() + row.releases[i].srcOffset, 0, row.releases[i].size);
            rec.Release();
        }
    }
    EXPECT_GT(built, 100);
    for (const ZqCleanRow &row : kGeneratedCleans) {
        std::vector<char> empty(row.size, 0);
        EXPECT_EQ(row.fn(empty.data()), 0) << row.name;
        EXPECT_TRUE(AllZero(empty.data(), empty.size())) << row.name;
    }
}

// The bulk-entry cleans go element by element: a merge element of version 18 through the merge
// clean, the others (whose records the older list shares) left alone, then the element array.
TEST(GeneratedCleans, BulkEntryListsElementByElement) {
    ZqBulkEntry18In bulk;
    memset(&bulk, 0, sizeof bulk);
    bulk.args.ZqBulkEntryArgList18_len = 3;
    bulk.args.ZqBulkEntryArgList18_val =
        static_cast<ZqBulkEntryArgStruct18 *>(calloc(3, sizeof(ZqBulkEntryArgStruct18)));
    char schema[] = "shared";
    bulk.args.ZqBulkEntryArgList18_val[0].entryCallType = 1;
    bulk.args.ZqBulkEntryArgList18_val[0].ZqBulkEntryArgStruct18_u.createEntry.schema = schema;
    bulk.args.ZqBulkEntryArgList18_val[1].entryCallType = 4;
    bulk.args.ZqBulkEntryArgList18_val[1].ZqBulkEntryArgStruct18_u.mergeEntry.schema = schema;
    EXPECT_EQ(CleanV18ZqBulkEntryIn(&bulk), 0);
    EXPECT_EQ(bulk.args.ZqBulkEntryArgList18_val, nullptr);
    EXPECT_EQ(bulk.args.ZqBulkEntryArgList18_len, 0u);
    EXPECT_EQ(CleanV18ZqBulkEntryIn(&bulk), 0);
}

}  // namespace
