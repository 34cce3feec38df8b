// Bulk-entry lists over the samples of every arm of the newer element form: down, the older
// list's wire image decoded as a server would, up, and the newer list's bytes again less what the
// older form lacks; every allocation failing in turn; a failing element; elements without an arm.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

// Every list form is a count and an element array.
struct List {
    u_int len;
    char *val;
};

template <class D, void (*R)(D *)>
void ReleaseAs(void *dst) {
    R(static_cast<D *>(dst));
}

struct ListFamily {
    const char *newer;  // the newer element form, whose samples fill the list
    size_t newSize, oldSize;
    xdrproc_t newPlain, oldPlain;
    Conv down, up;
    void (*releaseOld)(void *), (*releaseNew)(void *);
    bool oldControl;  // the older form's control records lack much of the newer one
};

#define LIST_FAMILY(NewL, NewE, OldL, OldE, downFn, upFn, noLocale)                      \
    ListFamily {                                                                         \
#NewE, sizeof(NewE), sizeof(OldE), P(zqplain_xdr_##NewE), P(zqplain_xdr_##OldE), \
            &Erase < NewL, OldL, downFn>, &Erase < OldL, NewL, upFn>, &ReleaseAs < OldL, \
            Release##downFn>, &ReleaseAs < NewL, Release##upFn>, noLocale                \
    }

const ListFamily kFamilies[] = {
    LIST_FAMILY(ZqBulkEntryArgList18, ZqBulkEntryArgStruct18, ZqBulkEntryArgList12,
                ZqBulkEntryArgStruct12, V18ToV12ZqBulkEntryArgList, V12ToV18ZqBulkEntryArgList,
                false),
    LIST_FAMILY(ZqBulkEntryArgList12, ZqBulkEntryArgStruct12, ZqBulkEntryArgList11,
                ZqBulkEntryArgStruct11, V12ToV11ZqBulkEntryArgStruct, V11ToV12ZqBulkEntryArgStruct,
                false),
    LIST_FAMILY(ZqBulkEntryArgList11, ZqBulkEntryArgStruct11, ZqBulkEntryArgList,
                ZqBulkEntryArgStruct, V11ToZqBulkEntryArgStruct, VTo11ZqBulkEntryArgStruct, true),
    LIST_FAMILY(ZqBulkEntryReturnList12, ZqBulkEntryReturn12, ZqBulkEntryReturnList11,
                ZqBulkEntryReturn11, V12ToV11ZqBulkEntryReturn, V11ToV12ZqBulkEntryReturn, false),
    LIST_FAMILY(ZqBulkEntryReturnList11, ZqBulkEntryReturn11, ZqBulkEntryReturnList,
                ZqBulkEntryReturn, V11ToZqBulkEntryReturn, VTo11ZqBulkEntryReturn, true),
};

Bytes EncodeList(xdrproc_t elem, size_t size, const List &list) {
    std::vector<char> buffer(1 << 20);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    List l = list;
    bool ok = xdr_array(&xdrs, &l.val, &l.len, ~0u, static_cast<u_int>(size), elem);
    buffer.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    EXPECT_TRUE(ok) << "encoding failed";
    return buffer;
}

void FreeList(xdrproc_t elem, size_t size, List *list) {
    for (u_int i = 0; list->val != nullptr && i < list->len; i++)
        xdr_free(elem, list->val + i * size);
    free(list->val);
    list->val = nullptr;
    list->len = 0;
}

void DecodeList(xdrproc_t elem, size_t size, const Bytes &image, List *list) {
    *list = {};
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char *>(image.data()), static_cast<u_int>(image.size()),
                  XDR_DECODE);
    EXPECT_TRUE(xdr_array(&xdrs, &list->val, &list->len, ~0u, static_cast<u_int>(size), elem));
    xdr_destroy(&xdrs);
}

// The list of every arm sample of an element form (arm 0 included), in sample order.
List FromSamples(const char *record, size_t size) {
    std::vector<const ZqSchemaSample *> found;
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) found.push_back(&s);
    List list{static_cast<u_int>(found.size()),
              static_cast<char *>(calloc(found.size() ? found.size() : 1, size))};
    for (size_t i = 0; i < found.size(); i++)
        EXPECT_TRUE(
            DecodeRaw(found[i]->plain, found[i]->bytes, found[i]->length, list.val + i * size));
    return list;
}

u_int Op(const List &l, size_t size, u_int i) {
    u_int op;
    memcpy(&op, l.val + i * size, sizeof op);
    return op;
}

// Every arm starts with its control record, right after the operation (the union's arms start
// at the same place in each element form; checked once here).
static_assert(offsetof(ZqBulkEntryArgStruct11, ZqBulkEntryArgStruct11_u) ==
              offsetof(ZqBulkEntryReturn11, ZqBulkEntryReturn11_u));
constexpr size_t kArm = offsetof(ZqBulkEntryArgStruct11, ZqBulkEntryArgStruct11_u);

// Swaps the control record of every element of a version-11 list with an empty one, and back
// again on the second call with the same store: the control records going to version 10 and
// back lose what that form lacks (the control-record tests cover it), the rest must come back.
char kEmpty[1] = {'\0'};
void SwapControls(const List &l, size_t size, std::vector<ZqControlStruct11> *store) {
    bool restore = !store->empty();
    ZqControlStruct11 blank;
    memset(&blank, 0, sizeof blank);
    ZqLocalizationInfo &li = blank.localeInfo;
    for (char **t : {&li.locale, &li.charSet, &li.timeZone, &li.customDateFormat,
                     &li.customTimeFormat, &li.separators})
        *t = kEmpty;
    size_t k = 0;
    for (u_int i = 0; i < l.len; i++) {
        u_int op = Op(l, size, i);
        if (op < 1 || op > 7) continue;
        auto *c = reinterpret_cast<ZqControlStruct11 *>(l.val + i * size + kArm);
        if (restore) {
            *c = (*store)[k++];
        } else {
            store->push_back(*c);
            *c = blank;
        }
    }
    if (restore) store->clear();
}

Bytes Image(const ListFamily &f, const List &l) {
    std::vector<ZqControlStruct11> store;
    if (f.oldControl) SwapControls(l, f.newSize, &store);
    Bytes image = EncodeList(f.newPlain, f.newSize, l);
    if (f.oldControl) SwapControls(l, f.newSize, &store);
    return image;
}

// Each allocation failing in turn: 300, the destination empty, nothing left on the heap, the
// source as it was. Returns the number of allocations a conversion makes.
int Sweep(Conv conv, void (*release)(void *), const void *src, const Bytes &srcImage,
          const std::function<Bytes()> &imageOfSource) {
    int failures = 0;
    for (int64_t n = 1; n < 10000; n++) {
        List dst{};
        size_t heap = HeapInUse();
        ZqRecordFailAllocation(n);
        int rc = conv(src, &dst);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            EXPECT_EQ(rc, 0);
            release(&dst);
            break;
        }
        ++failures;
        EXPECT_EQ(rc, ZQ_CONV_NO_MEMORY) << "allocation " << n;
        EXPECT_EQ(dst.len, 0u) << "allocation " << n << ": a count without its array";
        EXPECT_EQ(dst.val, nullptr) << "allocation " << n;
        EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
    }
    EXPECT_EQ(imageOfSource(), srcImage) << "the source changed";
    return failures;
}

// A version-18 merge with a match query is refused for older servers; the samples' merge goes
// without one, and its multi-match option (which version 12 lacks) comes back as 0.
void PlainMerges(List *l) {
    for (u_int i = 0; i < l->len; i++) {
        auto *e = reinterpret_cast<ZqBulkEntryArgStruct18 *>(l->val) + i;
        if (e->entryCallType != 4) continue;
        ZqMergeEntry18In &m = e->ZqBulkEntryArgStruct18_u.mergeEntry;
        xdr_free(P(zqplain_xdr_ZqQualifierStruct8), reinterpret_cast<char *>(&m.query));
        memset(&m.query, 0, sizeof m.query);
        m.multiMatchOption = 0;
    }
}

TEST(BulkEntryLists, EveryArmThroughTheOlderFormAndBack) {
    for (const ListFamily &f : kFamilies) {
        SCOPED_TRACE(f.newer);
        List src = FromSamples(f.newer, f.newSize);
        ASSERT_GE(src.len, 8u) << "a sample of every arm";
        if (strcmp(f.newer, "ZqBulkEntryArgStruct18") == 0) PlainMerges(&src);
        const Bytes before = EncodeList(f.newPlain, f.newSize, src);

        List old{};
        ASSERT_EQ(f.down(&src, &old), 0);
        ASSERT_EQ(old.len, src.len);
        for (u_int i = 0; i < src.len; i++)
            EXPECT_EQ(Op(old, f.oldSize, i), Op(src, f.newSize, i)) << "element " << i;
        EXPECT_GT(Sweep(f.down, f.releaseOld, &src, before,
                        [&] { return EncodeList(f.newPlain, f.newSize, src); }),
                  0);
        // As a server of the older version reads it.
        Bytes image = EncodeList(f.oldPlain, f.oldSize, old);
        f.releaseOld(&old);
        EXPECT_EQ(old.len, 0u);
        EXPECT_EQ(old.val, nullptr);
        EXPECT_EQ(EncodeList(f.newPlain, f.newSize, src), before) << "release reached the source";
        DecodeList(f.oldPlain, f.oldSize, image, &old);

        List back{};
        ASSERT_EQ(f.up(&old, &back), 0);
        const Bytes oldImage = EncodeList(f.oldPlain, f.oldSize, old);
        EXPECT_GT(Sweep(f.up, f.releaseNew, &old, oldImage,
                        [&] { return EncodeList(f.oldPlain, f.oldSize, old); }),
                  0);
        // Going up from version 10, the control records are compared by their own tests.
        EXPECT_EQ(Image(f, back), Image(f, src));
        f.releaseNew(&back);
        FreeList(f.oldPlain, f.oldSize, &old);
        FreeList(f.newPlain, f.newSize, &src);
    }
}

// Three creates to a version-11 server: the second one's password cannot go (no cipher text is
// that long). The failure is the result, and nothing of the first element's conversion stays
// behind.
TEST(BulkEntryLists, AFailingElementEndsTheListAndReleasesWhatItBuilt) {
    List one = FromSamples("ZqBulkEntryArgStruct12", sizeof(ZqBulkEntryArgStruct12));
    ASSERT_GE(one.len, 2u);
    auto *elements = reinterpret_cast<ZqBulkEntryArgStruct12 *>(one.val);
    ZqBulkEntryArgStruct12 *create = nullptr;
    for (u_int i = 0; i < one.len; i++)
        if (elements[i].entryCallType == 1) create = &elements[i];
    ASSERT_NE(create, nullptr);
    ZqBulkEntryArgStruct12 three[3] = {*create, *create, *create};
    std::string longPassword(121, 'p'), longUser(40, 'u');
    three[1].ZqBulkEntryArgStruct12_u.createEntry.control.password = longPassword.data();
    ZqBulkEntryArgList12 src{3, three};
    ZqBulkEntryArgList11 dst{};
    size_t heap = HeapInUse();
    EXPECT_EQ(V12ToV11ZqBulkEntryArgStruct(&src, &dst), ZQ_CONV_PASSWORD_TOO_LONG);
    EXPECT_EQ(dst.ZqBulkEntryArgList11_len, 0u);
    EXPECT_EQ(dst.ZqBulkEntryArgList11_val, nullptr);
    EXPECT_EQ(HeapInUse(), heap);
    // Without the long password all three go, each with a version-11 control record of its own;
    // a long user goes cut to the 30 bytes of the older field.
    three[1] = *create;
    three[1].ZqBulkEntryArgStruct12_u.createEntry.control.user = longUser.data();
    ASSERT_EQ(V12ToV11ZqBulkEntryArgStruct(&src, &dst), 0);
    ASSERT_EQ(dst.ZqBulkEntryArgList11_len, 3u);
    const ZqControlStruct11 &c0 =
        dst.ZqBulkEntryArgList11_val[0].ZqBulkEntryArgStruct11_u.createEntry.control;
    const ZqControlStruct11 &c1 =
        dst.ZqBulkEntryArgList11_val[1].ZqBulkEntryArgStruct11_u.createEntry.control;
    EXPECT_NE(&c0, &c1);
    EXPECT_STREQ(c0.user, create->ZqBulkEntryArgStruct12_u.createEntry.control.user);
    EXPECT_EQ(std::string(c1.user), longUser.substr(0, 30));
    ReleaseV12ToV11ZqBulkEntryArgStruct(&dst);
    FreeList(P(zqplain_xdr_ZqBulkEntryArgStruct12), sizeof(ZqBulkEntryArgStruct12), &one);
}

// An empty list converts to an empty list without an allocation; an element of an operation
// outside 1 to 7 keeps only its tag; a merge result comes back as a create result.
TEST(BulkEntryLists, EmptyListsUnknownOperationsAndMergeResults) {
    ZqBulkEntryReturnList11 empty{};
    ZqBulkEntryReturnList12 none{};
    ZqRecordFailAllocation(1);
    EXPECT_EQ(V11ToV12ZqBulkEntryReturn(&empty, &none), 0);
    EXPECT_FALSE(ZqRecordFailureFired());
    ZqRecordFailAllocation(0);
    EXPECT_EQ(none.ZqBulkEntryReturnList12_len, 0u);

    ZqBulkEntryArgStruct18 odd[2];
    memset(odd, 0x5a, sizeof odd);
    odd[0].entryCallType = 9;
    odd[1].entryCallType = 0;
    ZqBulkEntryArgList18 src{2, odd};
    ZqBulkEntryArgList12 dst{};
    ASSERT_EQ(V18ToV12ZqBulkEntryArgList(&src, &dst), 0);
    ASSERT_EQ(dst.ZqBulkEntryArgList12_len, 2u);
    for (u_int i = 0; i < 2; i++) {
        EXPECT_EQ(dst.ZqBulkEntryArgList12_val[i].entryCallType, odd[i].entryCallType);
        EXPECT_TRUE(AllZero(&dst.ZqBulkEntryArgList12_val[i].ZqBulkEntryArgStruct12_u,
                            sizeof dst.ZqBulkEntryArgList12_val[i].ZqBulkEntryArgStruct12_u));
    }
    ReleaseV18ToV12ZqBulkEntryArgList(&dst);

    ZqBulkEntryReturn11 merged;
    memset(&merged, 0, sizeof merged);
    merged.entryCallType = 4;
    char id[] = "000000000000042";
    memcpy(merged.ZqBulkEntryReturn11_u.mergeEntryRet.entryId, id, sizeof id);
    ZqBulkEntryReturnList11 results{1, &merged};
    ZqBulkEntryReturnList12 up{};
    ASSERT_EQ(V11ToV12ZqBulkEntryReturn(&results, &up), 0);
    ASSERT_EQ(up.ZqBulkEntryReturnList12_len, 1u);
    EXPECT_STREQ(up.ZqBulkEntryReturnList12_val[0].ZqBulkEntryReturn12_u.mergeEntryRet.entryId, id);
    ReleaseV11ToV12ZqBulkEntryReturn(&up);
}

}  // namespace
