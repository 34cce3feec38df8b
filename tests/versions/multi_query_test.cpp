// The multi-form query from version 17 to 14 over the samples of the version-17 records: every
// conversion encodes with the version-14 routine, owns what it holds and fails cleanly; the
// deep copies of version-14 records give the very bytes again; what the older form cannot carry
// is refused (9995) rather than widened.
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>

#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

struct Down {
    const char *record;
    xdrproc_t oldPlain;
    size_t oldSize;
    Conv down, up;
};

#define DOWN(newer, older, downFn, upFn)                                               \
    Down {                                                                             \
#newer, P(zqplain_xdr_##older), sizeof(older), &Erase < newer, older, downFn>, \
            &Erase < older, newer, upFn>                                               \
    }

const Down kDowns[] = {
    DOWN(ZqGetListEntryWithMultiSchemaFields17In, ZqGetListEntryWithMultiSchemaFields14In,
         V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn,
         V14ToV17ZqGetListEntryWithMultiSchemaFieldsIn),
    DOWN(ZqMultiSchemaFuncQueryFromList, ZqMultiSchemaQueryFromList,
         V17ToV14ZqMultiSchemaFuncQueryFromList, V14ToV17ZqMultiSchemaQueryFromList),
    DOWN(ZqMultiSchemaFieldFuncList, ZqMultiSchemaFieldIdList, V17ToV14ZqMultiSchemaFieldFuncList,
         V14ToV17ZqMultiSchemaFieldIdList),
    DOWN(ZqMultiSchemaQualifierStruct17, ZqMultiSchemaQualifierStruct,
         V17ToV14ZqMultiSchemaQualifierStruct, V14ToV17ZqMultiSchemaQualifierStruct),
    DOWN(ZqMultiSchemaRelOpStruct17, ZqMultiSchemaRelOpStruct, V17ToV14ZqMultiSchemaRelOpStruct,
         V14ToV17ZqMultiSchemaRelOpStruct),
    DOWN(ZqMultiSchemaFieldValueOrArithStruct17, ZqMultiSchemaFieldValueOrArithStruct,
         V17ToV14ZqtoZQMultiSchemaFieldValueOrArithStruct,
         V14ToV17ZqtoZQMultiSchemaFieldValueOrArithStruct),
    DOWN(ZqMultiSchemaSortList17, ZqMultiSchemaSortList, V17ToV14ZqMultiSchemaSortList,
         V14ToV17ZqMultiSchemaSortList),
};

template <class T, int (*F)(T *, const T *)>
int CopyDstFirst(const void *src, void *dst) {
    return F(static_cast<T *>(dst), static_cast<const T *>(src));
}

int CopyOperand(const void *src, void *dst) {
    return CopyZqMultiSchemaFieldValueOrArithStruct(
        static_cast<const ZqMultiSchemaFieldValueOrArithStruct *>(src),
        static_cast<ZqMultiSchemaFieldValueOrArithStruct *>(dst));
}

const std::pair<const char *, Conv> kCopies[] = {
    {"ZqMultiSchemaQualifierStruct",
     &CopyDstFirst<ZqMultiSchemaQualifierStruct, CopyZqMultiSchemaQualifierStruct>},
    {"ZqMultiSchemaRelOpStruct",
     &CopyDstFirst<ZqMultiSchemaRelOpStruct, CopyZqMultiSchemaRelOpStruct>},
    {"ZqMultiSchemaFieldValueOrArithStruct", &CopyOperand},
    {"ZqMultiSchemaQueryFromList",
     &CopyDstFirst<ZqMultiSchemaQueryFromList, CopyZqMultiSchemaQueryFromList>},
    {"ZqMultiSchemaQueryFromStruct",
     &CopyDstFirst<ZqMultiSchemaQueryFromStruct, CopyZqMultiSchemaQueryFromStruct>},
    {"ZqMultiSchemaRecursiveQueryStruct",
     &CopyDstFirst<ZqMultiSchemaRecursiveQueryStruct, CopyZqMultiSchemaRecursiveQueryStruct>},
};

// Whether a decoded version-17 record carries a having qualifier somewhere below its top: the
// samples fill every member, so most do; those are refused.
const std::initializer_list<int> kNoMemory = {ZQ_CONV_NO_MEMORY};

}  // namespace

TEST(MultiQuery, EveryVersion17RecordGoesDownOrIsRefused) {
    std::map<std::string, int> converted, refused;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        const Down *d = nullptr;
        for (const Down &x : kDowns)
            if (s.record == std::string(x.record)) d = &x;
        if (d == nullptr) continue;
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        Record src(s.plain, s.size);
        ASSERT_TRUE(DecodeRaw(s.plain, s.bytes, s.length, src.p()));
        Record old(d->oldPlain, d->oldSize);
        int rc = d->down(src.p(), old.p());
        if (rc == ZQ_CONV_QUERY_TOO_NEW) {
            EXPECT_TRUE(AllZero(old.p(), d->oldSize));
            ++refused[s.record];
            continue;
        }
        ASSERT_EQ(rc, 0);
        if (std::string(s.record) == "ZqGetListEntryWithMultiSchemaFields17In") {
            // The control record is the caller's, shared: only the query members are ours.
            auto *o = static_cast<ZqGetListEntryWithMultiSchemaFields14In *>(old.p());
            memset(&o->control, 0, sizeof o->control);
        } else {
            UnderFailuresRaw("down", s.plain, src.p(), d->oldPlain, d->oldSize, d->down, kNoMemory);
        }
        // What goes down is a version-14 record its routine encodes and decodes again.
        Bytes image = EncodeRaw(d->oldPlain, old.p());
        EXPECT_FALSE(image.empty());
        Record again(d->oldPlain, d->oldSize);
        EXPECT_TRUE(DecodeRaw(d->oldPlain, image.data(), image.size(), again.p()));
        EXPECT_EQ(EncodeRaw(d->oldPlain, again.p()), image);
        // Up again and down once more: everything the version-14 form holds came through.
        if (std::string(s.record) != "ZqGetListEntryWithMultiSchemaFields17In") {
            Record up(s.plain, s.size);
            ASSERT_EQ(d->up(again.p(), up.p()), 0);
            UnderFailuresRaw("up", d->oldPlain, again.p(), s.plain, s.size, d->up, kNoMemory);
            Record down2(d->oldPlain, d->oldSize);
            ASSERT_EQ(d->down(up.p(), down2.p()), 0);
            EXPECT_EQ(EncodeRaw(d->oldPlain, down2.p()), image);
        }
        ++converted[s.record];
    }
    for (const Down &d : kDowns)
        EXPECT_GT(converted[d.record] + refused[d.record], 0) << d.record << " has no sample";
    EXPECT_GT(converted["ZqMultiSchemaQualifierStruct17"], 0);
    EXPECT_GT(converted["ZqMultiSchemaFieldValueOrArithStruct17"], 10);
}

TEST(MultiQuery, EveryVersion14CopyGivesTheSameRecord) {
    std::map<std::string, int> copies;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        Conv copy = nullptr;
        for (const auto &c : kCopies)
            if (s.record == std::string(c.first)) copy = c.second;
        if (copy == nullptr) continue;
        SCOPED_TRACE(std::string(s.record) + " " + s.label);
        Record src(s.plain, s.size);
        ASSERT_TRUE(DecodeRaw(s.plain, s.bytes, s.length, src.p()));
        Record dst(s.plain, s.size);
        ASSERT_EQ(copy(src.p(), dst.p()), 0);
        EXPECT_EQ(EncodeRaw(s.plain, dst.p()), EncodeRaw(s.plain, src.p()));
        UnderFailuresRaw("copy", s.plain, src.p(), s.plain, s.size, copy, kNoMemory);
        ++copies[s.record];
    }
    for (const auto &c : kCopies) EXPECT_GT(copies[c.first], 0) << c.first;
}

namespace {

ZqGetListEntryWithMultiSchemaFields17In Query17() {
    ZqGetListEntryWithMultiSchemaFields17In q;
    memset(&q, 0, sizeof q);
    q.maxRetrieve = 50;
    q.getListFields.ZqMultiSchemaFieldFuncList_len = 1;
    q.getListFields.ZqMultiSchemaFieldFuncList_val = static_cast<ZqMultiSchemaFieldFuncStruct *>(
        calloc(1, sizeof(ZqMultiSchemaFieldFuncStruct)));
    strcpy(q.getListFields.ZqMultiSchemaFieldFuncList_val[0].queryFromAlias, "A");
    q.getListFields.ZqMultiSchemaFieldFuncList_val[0].fieldId = 8;
    q.getListFields.ZqMultiSchemaFieldFuncList_val[0].funcId = 3;  // a count
    return q;
}

}  // namespace

// Group-by lists and having qualifiers at the top cannot be carried: 9995, nothing converted.
TEST(MultiQuery, GroupingQueriesAreRefusedForOlderServers) {
    ZqGetListEntryWithMultiSchemaFields17In q = Query17();
    ZqGetListEntryWithMultiSchemaFields14In old;
    ASSERT_EQ(V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn(&q, &old), 0);
    ASSERT_EQ(old.getListFields.ZqMultiSchemaFieldIdList_len, 1u);
    EXPECT_EQ(old.getListFields.ZqMultiSchemaFieldIdList_val[0].fieldId, 8u);  // function dropped
    EXPECT_EQ(old.maxRetrieve, 50u);
    Free(zqplain_xdr_ZqMultiSchemaFieldIdList, &old.getListFields);

    q.having.operation = 5;
    EXPECT_EQ(V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn(&q, &old), ZQ_CONV_QUERY_TOO_NEW);
    EXPECT_TRUE(AllZero(&old, sizeof old));
    q.having.operation = 0;
    ZqMultiSchemaFieldIdStruct17 by = {"A", 7};
    q.groupBy = {1, &by};
    EXPECT_EQ(V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn(&q, &old), ZQ_CONV_QUERY_TOO_NEW);
    q.groupBy = {0, nullptr};

    // An inner query's having qualifier would widen the query as well.
    ZqMultiSchemaFuncQualifierStruct having;
    memset(&having, 0, sizeof having);
    having.operation = 5;
    ZqMultiSchemaNestedFuncQueryStruct nested;
    memset(&nested, 0, sizeof nested);
    nested.having = &having;
    ZqMultiSchemaNestedQueryStruct oldNested;
    EXPECT_EQ(V17ToV14NestedQuery(&oldNested, &nested), ZQ_CONV_QUERY_TOO_NEW);
    nested.having = nullptr;
    nested.groupBy = {1, &by};  // an inner group-by drops
    EXPECT_EQ(V17ToV14NestedQuery(&oldNested, &nested), 0);
    Free(zqplain_xdr_ZqGetListEntryWithMultiSchemaFields17In, &q);
}

// Field references under the screen, transaction and database tags keep their reference.
TEST(MultiQuery, FieldReferencesKeepTheirReferenceUnderEveryTag) {
    for (u_int tag : {1u, 12u, 26u, 50u, 51u, 99u}) {
        SCOPED_TRACE(tag);
        ZqMultiSchemaFieldValueOrArithStruct17 op;
        memset(&op, 0, sizeof op);
        op.tag = tag;
        strcpy(op.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.queryFromAlias, "B");
        op.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.fieldId = 536870913;
        ZqMultiSchemaFieldValueOrArithStruct old;
        ASSERT_EQ(V17ToV14ZqtoZQMultiSchemaFieldValueOrArithStruct(&op, &old), 0);
        EXPECT_STREQ(old.ZqMultiSchemaFieldValueOrArithStruct_u.fieldId.queryFromAlias, "B");
        EXPECT_EQ(old.ZqMultiSchemaFieldValueOrArithStruct_u.fieldId.fieldId, 536870913u);
    }
}

// A nested query source is copied, not left out of the copy.
TEST(MultiQuery, CopiesKeepNestedQueries) {
    auto *nested = static_cast<ZqMultiSchemaNestedQueryStruct *>(
        calloc(1, sizeof(ZqMultiSchemaNestedQueryStruct)));
    nested->getListId.ZqMultiSchemaFieldIdList_len = 1;
    nested->getListId.ZqMultiSchemaFieldIdList_val =
        static_cast<ZqMultiSchemaFieldIdStruct *>(calloc(1, sizeof(ZqMultiSchemaFieldIdStruct)));
    ZqMultiSchemaQueryFromStruct from;
    memset(&from, 0, sizeof from);
    from.schemaOrQuery.type = 1;
    from.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.nestedQuery = nested;
    strcpy(from.queryFromAlias, "N");
    ZqMultiSchemaQueryFromStruct copy;
    ASSERT_EQ(CopyZqMultiSchemaQueryFromStruct(&copy, &from), 0);
    ASSERT_NE(copy.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.nestedQuery, nullptr);
    EXPECT_NE(copy.schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.nestedQuery, nested);
    EXPECT_EQ(Encode(zqplain_xdr_ZqMultiSchemaQueryFromStruct, &copy),
              Encode(zqplain_xdr_ZqMultiSchemaQueryFromStruct, &from));
    Free(zqplain_xdr_ZqMultiSchemaQueryFromStruct, &copy);
    Free(zqplain_xdr_ZqMultiSchemaQueryFromStruct, &from);
}
