// Service-call records whose shape the schema walk does not reach on its own: bulk-entry lists
// holding every arm of their unions, the localised request's open discriminant, the alert
// server address bounded by the server's protocol version, and multi-form query trees nested
// deep in every family, and past what the calling thread's stack carries.
#include "wire_fixture.h"

#include "records/deep_chain.h"
#include "wire/svc_copy.h"
#include "zq_schema_samples.inc"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)
#define PLAIN(name) reinterpret_cast<xdrproc_t>(zqplain_xdr_##name)

const ZqSchemaSample &SampleOf(const char *record, const char *label = "sample") {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0 && strcmp(s.label, label) == 0) return s;
    ADD_FAILURE() << "no sample " << record << " " << label;
    return kSchemaSamples[0];
}

Bytes BytesOf(const ZqSchemaSample &s) {
    return Bytes(s.bytes, s.bytes + s.length);
}

// The plain reference refuses NULL strings: call records get a populated control record.
void FillControl(ZqControlStruct12 *control) {
    ASSERT_TRUE(Decode(PROC(ZqControlStruct12), BytesOf(SampleOf("ZqControlStruct12")), control));
}

class ServiceRecords : public WireTest {
  protected:
    // Our encoding equals the plain reference's, and decoding it with ours gives it back.
    template <class T>
    void ExpectRoundTrip(xdrproc_t ours, xdrproc_t plain, T *record, Bytes *wire = nullptr) {
        Bytes a, b, again;
        ASSERT_TRUE(Encode(ours, record, &a));
        ASSERT_TRUE(Encode(plain, record, &b));
        EXPECT_EQ(ToHex(a), ToHex(b));
        T back{};
        ASSERT_TRUE(Decode(ours, a, &back));
        ASSERT_TRUE(Encode(ours, &back, &again));
        EXPECT_EQ(ToHex(again), ToHex(a));
        Free(ours, &back);
        if (wire) *wire = a;
    }
};

// ---- sizes the record tables state -------------------------------------------------------

template <class T>
size_t WireSize(xdrproc_t proc, T *record) {
    Bytes wire;
    EXPECT_TRUE(Encode(proc, record, &wire));
    return wire.size();
}
#define EMPTY_SIZE(name)                 \
    [] {                                 \
        name r{};                        \
        return WireSize(PROC(name), &r); \
    }()

TEST_F(ServiceRecords, EmptyRecordsHaveTheSizesTheRecordTablesGive) {
    // Zeroed records: NULL strings go out empty, every list as a count of 0.
    const size_t c6 = EMPTY_SIZE(ZqControlStruct6), c11 = EMPTY_SIZE(ZqControlStruct11),
                 c12 = EMPTY_SIZE(ZqControlStruct12);
    const size_t status = 4;
    struct Case {
        const char *what;
        size_t got, expected;
    };
    const Case cases[] = {
        {"control-only argument", EMPTY_SIZE(ZqControlOnly14In), c12},
        {"app state list argument", EMPTY_SIZE(ZqGetListApplicationState12In), c12},
        {"verify user 12 and 18", EMPTY_SIZE(ZqVerifyUser12Out), EMPTY_SIZE(ZqVerifyUser18Out)},
        {"random bytes without a length", EMPTY_SIZE(ZqKeyExchangeBegin12In), c12 + 20},
        {"31-byte user name", EMPTY_SIZE(ZqReleaseCurrentUser11In), c11 + 32 + 4},
        {"255-byte user name", EMPTY_SIZE(ZqReleaseCurrentUser12In), c12 + 256 + 4},
        {"group list by 31-byte name", EMPTY_SIZE(ZqGetListGroup6In), c6 + 32},
        {"role list names", EMPTY_SIZE(ZqGetListRole12In), c12 + 256 + 256 + 4},
        {"active-link name", EMPTY_SIZE(ZqExecuteProcessForActiveLink12In), c12 + 256 + 7 * 4},
        {"signal list", EMPTY_SIZE(ZqSignal12In), c12 + 4},
        {"form-cache result 7", EMPTY_SIZE(ZqValidateFormCacheOut), c6 + 6 * 4 + status},
        {"form-cache result 8", EMPTY_SIZE(ZqValidateFormCache8Out), c6 + 7 * 4 + status},
        {"buffer result", EMPTY_SIZE(ZqStatusBuffer11Out), c11 + 4 + status},
        {"localised request", EMPTY_SIZE(ZqGetLocalizedValue12In), c12 + 256 + 4 + 4},
        {"XML delete result", EMPTY_SIZE(ZqXmlDeleteEntry12Out), c12 + status},
        {"XML get argument", EMPTY_SIZE(ZqXmlGetEntry12In), c12 + 4 * 4},
        {"export 7", EMPTY_SIZE(ZqExport6In), c6 + 4 + 4},
        {"export 10", EMPTY_SIZE(ZqExport10In), c6 + 4 + 4 + 4 + 4 + 32},
        {"export 15", EMPTY_SIZE(ZqExport15In), c12 + 4 + 4 + 4 + 4 + 32 + 4},
        {"import 14 as 12", EMPTY_SIZE(ZqImport14In), EMPTY_SIZE(ZqImport12In)},
        {"expand query menu 18", EMPTY_SIZE(ZqExpandQueryMenu18Out),
         EMPTY_SIZE(ZqExpandQueryMenu15Out) + 4},
        {"entry points, empty lists", EMPTY_SIZE(ZqGetMultipleEntryPoints15Out),
         c12 + 12 * 4 + status},
        {"entry points 10 display tag", EMPTY_SIZE(ZqGetMultipleEntryPointsIn),
         c6 + 4 * 4 + 256 + 8},
        {"entry points 15 display tag", EMPTY_SIZE(ZqGetMultipleEntryPoints15In),
         c12 + 4 * 4 + 4 + 8},
        {"create fields 15", EMPTY_SIZE(ZqCreateMultipleFields15In), c12 + 4 + 15 * 4},
        {"create fields 16", EMPTY_SIZE(ZqCreateMultipleFields16In), c12 + 4 + 16 * 4},
        {"set fields 16", EMPTY_SIZE(ZqSetMultipleFields16In), c12 + 4 + 16 * 4},
        {"multi-form 17 argument", EMPTY_SIZE(ZqGetListEntryWithMultiSchemaFields17In),
         c12 + 4 * 4 + 4 * 4 + 4 + 4},
        {"user context", EMPTY_SIZE(ZqWfdGetUserContext14Out),
         c12 + 256 + 4 + 4 + 16 + 4 + 8 + status},
        {"breakpoint list", EMPTY_SIZE(ZqWfdListBreakpoints14Out), c12 + 4 + status},
        {"image set 14", EMPTY_SIZE(ZqSetCreateImage14In), c12 + 10 * 4},
        {"image set 15", EMPTY_SIZE(ZqSetCreateImage15In), EMPTY_SIZE(ZqSetCreateImage14In) + 8},
        {"create group 20", EMPTY_SIZE(ZqCreateGroup20In), 3 * 4 + 3 * 4 + 4 + 4 + 4},
        {"bulk result", EMPTY_SIZE(ZqBulkEntry12Out), c12 + status + 4},
        {"search menu name 12", EMPTY_SIZE(ZqExpandSSMenu12In), c12 + 256 + 3 * 4},
        {"search menu name 15", EMPTY_SIZE(ZqExpandSSMenu15In), c12 + 4 + 3 * 4},
        {"image list 19", EMPTY_SIZE(ZqGetListImage19In), EMPTY_SIZE(ZqGetListImage15In) + 4},
        {"alert count", EMPTY_SIZE(ZqGetNotificationCount11In), c11 + 4},
        {"alias list 10", EMPTY_SIZE(ZqGetListSchemaWithAlias10In),
         EMPTY_SIZE(ZqGetListSchemaWithAliasIn) + 4},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    // Two change times: a count and 16 bytes each.
    ZqObjectChangeTimestamps times[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ZqGetObjectChangeTimesOut changes{};
    changes.objectChanges.ZqObjectChangeTimestampsList_len = 2;
    changes.objectChanges.ZqObjectChangeTimestampsList_val = times;
    EXPECT_EQ(WireSize(PROC(ZqGetObjectChangeTimesOut), &changes), c12 + 4 + 32 + status);
}

TEST_F(ServiceRecords, NameBoundsFollowTheLayout) {
    std::string n32(32, 'n'), n255(255, 'n'), n256(256, 'n');
    Bytes wire;
    ZqValidateFormCacheIn cache7{};
    cache7.form = n32.data();
    EXPECT_FALSE(Encode(PROC(ZqValidateFormCacheIn), &cache7, &wire));
    ZqValidateFormCache8In cache8{};
    cache8.form = n255.data();
    EXPECT_TRUE(Encode(PROC(ZqValidateFormCache8In), &cache8, &wire));
    ZqGetStructureText6In text6{};
    text6.objName = n32.data();
    EXPECT_FALSE(Encode(PROC(ZqGetStructureText6In), &text6, &wire));
    ZqGetStructureText11In text11{};
    text11.objName = n32.data();
    EXPECT_TRUE(Encode(PROC(ZqGetStructureText11In), &text11, &wire));
    ZqGetSupportFile6In file6{};
    file6.name = n32.data();
    EXPECT_FALSE(Encode(PROC(ZqGetSupportFile6In), &file6, &wire));
    ZqGetSupportFile8In file8{};
    file8.name = n32.data();
    EXPECT_TRUE(Encode(PROC(ZqGetSupportFile8In), &file8, &wire));
    ZqRunEscalation14In escalation{};
    escalation.escalationName = n256.data();
    EXPECT_FALSE(Encode(PROC(ZqRunEscalation14In), &escalation, &wire));
    ZqGetListGroup8In group8{};
    group8.password = n32.data();
    EXPECT_FALSE(Encode(PROC(ZqGetListGroup8In), &group8, &wire));
    ZqGetListGroup10In group10{};
    group10.password = n32.data();
    EXPECT_TRUE(Encode(PROC(ZqGetListGroup10In), &group10, &wire));
    ZqRegisterForNotifications12In alert{};
    std::string n66(66, '1');
    alert.clientAddr = n66.data();
    EXPECT_FALSE(Encode(PROC(ZqRegisterForNotifications12In), &alert, &wire));
    ZqDeleteGroup2In group2{};
    group2.group = n32.data();
    EXPECT_FALSE(Encode(PROC(ZqDeleteGroup2In), &group2, &wire));
    ZqDeleteGroup12In group12{};
    group12.group = n255.data();
    EXPECT_TRUE(Encode(PROC(ZqDeleteGroup12In), &group12, &wire));
}

// ---- key exchange -------------------------------------------------------------------------

TEST_F(ServiceRecords, FinalArgumentOwnsItsCopyOfTheBeginResultsControlRecord) {
    UseIconv();  // differing code sets: the copy must still be byte for byte
    ZqKeyExchangeBegin12Out begin{};
    ASSERT_TRUE(Decode(PROC(ZqKeyExchangeBegin12Out), BytesOf(SampleOf("ZqKeyExchangeBegin12Out")),
                       &begin));
    free(begin.control.user);
    begin.control.user = strdup("us\xE9r");  // as decoded for a windows-1252 client
    ZqKeyExchangeFinal12In final{};
    ASSERT_TRUE(ZqWireCopyRecord(PROC(ZqControlStruct12), &begin.control, &final.control,
                                 sizeof final.control));
    final.sessionId = begin.sessionId;
    Bytes expected;
    ASSERT_TRUE(Encode(PROC(ZqControlStruct12), &begin.control, &expected));
    Free(PROC(ZqKeyExchangeBegin12Out), &begin);  // the dispatcher frees the Begin result

    EXPECT_STREQ(final.control.user, "us\xE9r");
    Bytes copy;
    ASSERT_TRUE(Encode(PROC(ZqControlStruct12), &final.control, &copy));
    EXPECT_EQ(ToHex(copy), ToHex(expected));
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 0);
    EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, 0);
    Free(PROC(ZqKeyExchangeFinal12In), &final);  // released once, after Final

    Unbind();
    ZqControlStruct12 none{};
    EXPECT_FALSE(ZqWireCopyRecord(PROC(ZqControlStruct12), &final.control, &none, sizeof none));
}

// ---- bulk entry ---------------------------------------------------------------------------

TEST_F(ServiceRecords, BulkEntryListsCarryEveryArmAndRefuseAnUnknownCallType) {
    // One queued operation of every call type 0 to 7, each arm filled from its sample.
    ZqBulkEntryArgStruct18 args[8] = {};
    for (unsigned type = 0; type < 8; ++type) {
        std::string label = "arm " + std::to_string(type);
        ASSERT_TRUE(Decode(PROC(ZqBulkEntryArgStruct18),
                           BytesOf(SampleOf("ZqBulkEntryArgStruct18", label.c_str())),
                           &args[type]));
        ASSERT_EQ(args[type].entryCallType, type);
    }
    ZqBulkEntry18In in{};
    FillControl(&in.control);
    in.args.ZqBulkEntryArgList18_len = 8;
    in.args.ZqBulkEntryArgList18_val = args;
    Bytes wire;
    ExpectRoundTrip(PROC(ZqBulkEntry18In), PLAIN(ZqBulkEntry18In), &in, &wire);

    // Call type 0 is the discriminant alone.
    ZqBulkEntryArgStruct18 none{};
    Bytes noneWire;
    ASSERT_TRUE(Encode(PROC(ZqBulkEntryArgStruct18), &none, &noneWire));
    EXPECT_EQ(ToHex(noneWire), "00000000");

    // 8 and above fail both ways, and so does the list that holds them.
    args[3].entryCallType = 8;
    Bytes bad;
    EXPECT_FALSE(Encode(PROC(ZqBulkEntry18In), &in, &bad));
    args[3].entryCallType = 3;
    for (unsigned type = 0; type < 8; ++type) Free(PROC(ZqBulkEntryArgStruct18), &args[type]);
    Free(PROC(ZqControlStruct12), &in.control);
    ZqBulkEntryArgStruct18 decoded{};
    EXPECT_FALSE(Decode(PROC(ZqBulkEntryArgStruct18), Words({8, 0, 0}), &decoded));
    Free(PROC(ZqBulkEntryArgStruct18), &decoded);
    ZqBulkEntryReturn12 ret{};
    EXPECT_FALSE(Decode(PROC(ZqBulkEntryReturn12), Words({0xFFFFFFFF}), &ret));
    Free(PROC(ZqBulkEntryReturn12), &ret);
}

TEST_F(ServiceRecords, BulkMergeArmCarriesTheMatchQueryOnlyFromLayout18) {
    // The same merge sample read as layout 18 and re-sent as layout 12 loses query and option.
    ZqBulkEntryArgStruct18 merge18{};
    ASSERT_TRUE(Decode(PROC(ZqBulkEntryArgStruct18),
                       BytesOf(SampleOf("ZqBulkEntryArgStruct18", "arm 4")), &merge18));
    ZqBulkEntryArgStruct12 merge12{};
    merge12.entryCallType = 4;
    ZqMergeEntry18In &m = merge18.ZqBulkEntryArgStruct18_u.mergeEntry;
    ZqMergeEntry12In &n = merge12.ZqBulkEntryArgStruct12_u.mergeEntry;
    n.control = m.control;
    n.schema = m.schema;
    n.fieldList = m.fieldList;
    n.mergeType = m.mergeType;
    Bytes w18, w12, query;
    ASSERT_TRUE(Encode(PROC(ZqBulkEntryArgStruct18), &merge18, &w18));
    ASSERT_TRUE(Encode(PROC(ZqBulkEntryArgStruct12), &merge12, &w12));
    ASSERT_TRUE(Encode(PROC(ZqQualifierStruct8), &m.query, &query));
    ASSERT_EQ(w18.size(), w12.size() + query.size() + 4);
    EXPECT_EQ(ToHex(Bytes(w18.begin(), w18.begin() + w12.size())), ToHex(w12));
    Free(PROC(ZqBulkEntryArgStruct18), &merge18);
}

TEST_F(ServiceRecords, BulkResultReadsTheCallStatusBeforeTheOperationResults) {
    // control, status (one message), results: a merge answered like a create, and a delete.
    const Bytes control = BytesOf(SampleOf("ZqControlStruct12"));
    const Bytes created = BytesOf(SampleOf("ZqCreateEntry12Out"));
    const Bytes statusOnly = BytesOf(SampleOf("ZqStatusOnly12Out"));
    const Bytes wire =
        Cat({control, Words({1, 2, 9000, 0, 0}), Words({2, 4}), created, Words({3}), statusOnly});
    ZqBulkEntry12Out out{};
    ASSERT_TRUE(Decode(PROC(ZqBulkEntry12Out), wire, &out));
    ASSERT_EQ(out.status.ZqStatusList6_len, 1u);
    EXPECT_EQ(out.status.ZqStatusList6_val[0].messageNum, 9000);
    ASSERT_EQ(out.results.ZqBulkEntryReturnList12_len, 2u);
    const ZqBulkEntryReturn12 *r = out.results.ZqBulkEntryReturnList12_val;
    EXPECT_EQ(r[0].entryCallType, 4u);
    EXPECT_STREQ(r[0].ZqBulkEntryReturn12_u.mergeEntryRet.entryId, "ab");
    EXPECT_EQ(r[1].entryCallType, 3u);
    Bytes again;
    ASSERT_TRUE(Encode(PROC(ZqBulkEntry12Out), &out, &again));
    EXPECT_EQ(ToHex(again), ToHex(wire));
    Free(PROC(ZqBulkEntry12Out), &out);
}

// ---- localised requests -------------------------------------------------------------------

TEST_F(ServiceRecords, LocalizedRequestCarriesTheWorkflowForEveryNonZeroType) {
    for (unsigned type : {0u, 1u, 3u, 77u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(type);
        ZqLocalizedRequestStruct request{};
        strcpy(request.name, "msg");
        request.u.messageType = type;
        request.u.ZqLocalizedRequestSwitchStruct_u.workflow = {-1, 2};
        Bytes wire;
        ExpectRoundTrip(PROC(ZqLocalizedRequestStruct), PLAIN(ZqLocalizedRequestStruct), &request,
                        &wire);
        Bytes name(256, 0);
        memcpy(name.data(), "msg", 3);
        Bytes expected =
            type == 0 ? Cat({name, Words({0})}) : Cat({name, Words({type, 0xFFFFFFFF, 2})});
        EXPECT_EQ(ToHex(wire), ToHex(expected));
    }
}

// ---- alert registration -------------------------------------------------------------------

TEST_F(ServiceRecords, ServerAddressBoundIs16BelowProtocol19And47FromIt) {
    struct Case {
        unsigned version;
        int bound;
    };
    for (Case c : {Case{12, 16}, Case{18, 16}, Case{19, 47}, Case{21, 47}}) {
        SCOPED_TRACE(c.version);
        SetServerVersion(c.version);
        EXPECT_EQ(ipaddrmaxlen(), c.bound);
        for (int length : {c.bound, c.bound + 1}) {
            std::string address(static_cast<size_t>(length), '1');
            ZqRegisterForNotifications12In in{};
            in.serverIPAddr = address.data();
            Bytes wire;
            EXPECT_EQ(Encode(PROC(ZqRegisterForNotifications12In), &in, &wire), length == c.bound)
                << length;
            // Received, the same bound applies.
            ZqServerIPAddr received = nullptr;
            Bytes sent =
                Cat({Words({static_cast<uint32_t>(length)}), Bytes(address.begin(), address.end()),
                     Bytes((4 - length % 4) % 4, 0)});
            EXPECT_EQ(Decode(PROC(ZqServerIPAddr), sent, &received), length == c.bound);
            Free(PROC(ZqServerIPAddr), &received);
        }
    }
    Unbind();
    EXPECT_EQ(ipaddrmaxlen(), 16);  // no session: protocol 8
}

TEST_F(ServiceRecords, DeregistrationSendsANullServerAddressAsTheEmptyString) {
    ZqRegisterForNotifications12In in{};
    char client[] = "10.0.0.1";
    in.clientAddr = client;
    in.clientPort = 7;
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqRegisterForNotifications12In), &in, &wire));
    EXPECT_EQ(ToHex(Bytes(wire.end() - 24, wire.end())),
              ToHex(Cat({Words({8}), Bytes(client, client + 8), Words({7, 0, 0})})));
    ZqRegisterForNotifications12In back{};
    ASSERT_TRUE(Decode(PROC(ZqRegisterForNotifications12In), wire, &back));
    EXPECT_STREQ(back.serverIPAddr, "");
    Free(PROC(ZqRegisterForNotifications12In), &back);
}

// ---- multi-form query trees ---------------------------------------------------------------

template <class T>
T *New() {
    return static_cast<T *>(calloc(1, sizeof(T)));
}

// A HAVING qualifier whose every level leaves the function family and comes back, through
// each kind of nesting the version-17 argument has: relational operation, arithmetic operand,
// value-set query, its HAVING, and the AND operand. Five optional members per round.
ZqMultiSchemaFuncQualifierStruct *MixedTree(int rounds) {
    auto *having = New<ZqMultiSchemaFuncQualifierStruct>();
    having->operation = 5;
    strcpy(having->ZqMultiSchemaFuncQualifierStruct_u.fieldFunc.queryFromAlias, "leaf");
    for (int i = 0; i < rounds; ++i) {
        auto *vsq = New<ZqMultiSchemaValueSetFuncQueryStruct>();
        strcpy(vsq->fieldId.queryFromAlias, "s");
        vsq->having = having;
        auto *arith = New<ZqMultiSchemaArithOpStruct17>();
        arith->operation = 1;
        arith->operandLeft.tag = 7;
        arith->operandLeft.ZqMultiSchemaFieldValueOrArithStruct17_u.valueSetQuery = vsq;
        arith->operandRight.tag = 20;  // a field reference like tag 1
        strcpy(arith->operandRight.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.queryFromAlias,
               "r");
        auto *rel = New<ZqMultiSchemaRelOpStruct17>();
        rel->operation = 2;
        rel->operandLeft.tag = 3;
        rel->operandLeft.ZqMultiSchemaFieldValueOrArithStruct17_u.arithOp = arith;
        auto *q17 = New<ZqMultiSchemaQualifierStruct17>();
        q17->operation = 4;
        q17->ZqMultiSchemaQualifierStruct17_u.relOp = rel;
        having = New<ZqMultiSchemaFuncQualifierStruct>();
        having->operation = 1;
        having->ZqMultiSchemaFuncQualifierStruct_u.andQual.operandLeft = q17;
    }
    return having;
}

// not(not(... a fixed-alias field)) in the first family.
ZqMultiSchemaQualifierStruct *NotChain(int depth) {
    auto *q = New<ZqMultiSchemaQualifierStruct>();
    q->operation = 5;
    strcpy(q->ZqMultiSchemaQualifierStruct_u.fieldId.queryFromAlias, "a");
    for (int i = 0; i < depth; ++i) {
        auto *up = New<ZqMultiSchemaQualifierStruct>();
        up->operation = 3;
        up->ZqMultiSchemaQualifierStruct_u.notQual = q;
        q = up;
    }
    return q;
}

TEST_F(ServiceRecords, MultiFormQueryTreesRoundTripDeepInEveryFamily) {
    ZqGetListEntryWithMultiSchemaFields17In in{};
    FillControl(&in.control);
    ZqMultiSchemaFuncQualifierStruct *tree = MixedTree(45);  // 225 nested members
    in.having = *tree;
    free(tree);
    // A recursive source whose start condition is a deep first-family chain in a value set.
    auto *recursive = New<ZqMultiSchemaRecursiveFuncQueryStruct>();
    recursive->levelsToRetrieve = 3;
    auto *source = New<ZqMultiSchemaFuncQueryFromStruct>();
    source->schemaOrQuery.type = 2;
    source->schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u.recursiveQuery = recursive;
    strcpy(source->queryFromAlias, "R");
    in.queryFromList.ZqMultiSchemaFuncQueryFromList_len = 1;
    in.queryFromList.ZqMultiSchemaFuncQueryFromList_val = source;
    auto *vsq = New<ZqMultiSchemaValueSetFuncQueryStruct>();
    vsq->qualifier = NotChain(200);
    auto *start = New<ZqMultiSchemaQualifierStruct17>();
    start->operation = 4;
    auto *rel = New<ZqMultiSchemaRelOpStruct17>();
    rel->operandLeft.tag = 7;
    rel->operandLeft.ZqMultiSchemaFieldValueOrArithStruct17_u.valueSetQuery = vsq;
    start->ZqMultiSchemaQualifierStruct17_u.relOp = rel;
    recursive->startQual = start;

    ExpectRoundTrip(PROC(ZqGetListEntryWithMultiSchemaFields17In),
                    PLAIN(ZqGetListEntryWithMultiSchemaFields17In), &in);
    Free(PROC(ZqGetListEntryWithMultiSchemaFields17In), &in);
}

// Trees deeper than the calling thread's stack carries fail cleanly, encoding and decoding; the
// plain reference, bounded by its own thread's stack alike, encodes and frees them on a thread
// whose stack carries them.
TEST_F(ServiceRecords, MultiFormQueryTreesPastTheStackFailCleanly) {
    struct Case {
        const char *what;
        xdrproc_t ours, plain;
        void *tree;
    };
    const Case cases[] = {
        {"first-family not chain", PROC(ZqMultiSchemaQualifierStruct),
         PLAIN(ZqMultiSchemaQualifierStruct), NotChain(100000)},
        {"mixed families", PROC(ZqMultiSchemaFuncQualifierStruct),
         PLAIN(ZqMultiSchemaFuncQualifierStruct), MixedTree(20000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes ours, plain;
        EXPECT_FALSE(Encode(c.ours, c.tree, &ours));
        zqtest::OnLargeStack([&] { ASSERT_TRUE(Encode(c.plain, c.tree, &plain, 64u << 20)); });
        alignas(8) unsigned char decoded[1024] = {};
        EXPECT_FALSE(Decode(c.ours, plain, decoded));
        Free(c.ours, decoded);  // what was decoded up to the limit: the sanitizer build checks
        zqtest::OnLargeStack([&] { Free(c.ours, c.tree); });
        free(c.tree);
    }
}

TEST_F(ServiceRecords, MultiFormUnionsRefuseTheSingleFormTagsAndUnknownOperations) {
    ZqMultiSchemaFieldValueOrArithStruct17 operand{};
    ZqMultiSchemaFieldFuncValueOrArithStruct funcOperand{};
    ZqMultiSchemaFieldValueOrArithStruct first{};
    Bytes wire;
    for (unsigned tag : {8u, 52u, 53u, 57u, 100u}) {
        SCOPED_TRACE(tag);
        operand.tag = funcOperand.tag = first.tag = tag;
        EXPECT_FALSE(Encode(PROC(ZqMultiSchemaFieldValueOrArithStruct17), &operand, &wire));
        EXPECT_FALSE(Encode(PROC(ZqMultiSchemaFieldFuncValueOrArithStruct), &funcOperand, &wire));
        EXPECT_FALSE(Encode(PROC(ZqMultiSchemaFieldValueOrArithStruct), &first, &wire));
    }
    ZqMultiSchemaQualifierStruct17 q{};
    q.operation = 6;
    EXPECT_FALSE(Encode(PROC(ZqMultiSchemaQualifierStruct17), &q, &wire));
    ZqMultiSchemaFuncQueryFromUnion from{};
    from.type = 3;
    EXPECT_FALSE(Encode(PROC(ZqMultiSchemaFuncQueryFromUnion), &from, &wire));

    // Tags 12 to 26 send the arm of tag 1; tag 6 differs by family.
    operand.tag = 26;
    strcpy(operand.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.queryFromAlias, "al");
    operand.ZqMultiSchemaFieldValueOrArithStruct17_u.fieldId.fieldId = 9;
    ASSERT_TRUE(Encode(PROC(ZqMultiSchemaFieldValueOrArithStruct17), &operand, &wire));
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Words({26, 2}), Bytes{'a', 'l', 0, 0}, Words({9})})));
    ZqMultiSchemaFuncCurrencyPartStruct funcPart{};
    operand.tag = 6;
    operand.ZqMultiSchemaFieldValueOrArithStruct17_u.currencyField = &funcPart;
    ZqMultiSchemaCurrencyPartStruct firstPart{};
    funcOperand.tag = 6;
    funcOperand.ZqMultiSchemaFieldFuncValueOrArithStruct_u.currencyField = &firstPart;
    Bytes v17, vFunc;
    ASSERT_TRUE(Encode(PROC(ZqMultiSchemaFieldValueOrArithStruct17), &operand, &v17));
    ASSERT_TRUE(Encode(PROC(ZqMultiSchemaFieldFuncValueOrArithStruct), &funcOperand, &vFunc));
    // tag, presence; then alias as string<254> (4) + fieldId + funcId, or 256 fixed + fieldId
    EXPECT_EQ(v17.size(), 8u + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(vFunc.size(), 8u + 256 + 4 + 4 + 4);
}

}  // namespace
}  // namespace wiretest
