// The entry calls, list queries and server information against zqtestd serving one protocol
// version from 21 down to 12: every call goes out at the server's version in that version's
// records and its answer comes back in the newest form. Where the server logs the argument that
// arrived (the older merge form, and the procedures answered from canned samples) it is decoded
// and compared with what the caller passed, the members the older form lacks left out. Calls a
// version lacks, and filter and escalation actions it lacks, are refused before anything is sent.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/zq.h>

#include "e2e_session.h"
#include "e2e_values.h"
#include "zq_plain.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Char;
using zqtest::Int;

// The library calls take a plain char pointer for the form, hence the const_cast at each use. The
// tests put integers into its field 7 and text into its field 8.
constexpr const char *kForm = "HelpDesk";

using zqtest::Messages;

// A qualifier with a single comparison of an integer field against a constant. q points at op
// inside the same object, so a copied RelOp would still refer to the original's op; build one in
// place, pass &q, and keep it alive until the call returns.
struct RelOp {
    ZQRelOpStruct op = {};
    ZQQualifierStruct q = {};
    RelOp(unsigned operation, ZQInternalId field, int value) {
        op.operation = operation;
        op.operandLeft.tag = ZQ_FIELD;
        op.operandLeft.u.fieldId = field;
        op.operandRight.tag = ZQ_VALUE;
        op.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
        op.operandRight.u.value.u.intVal = value;
        q.operation = ZQ_COND_OP_REL_OP;
        q.u.relOp = &op;
    }
};

// The arguments of one procedure that the server logged, decoded with a plain routine.
template <typename T>
class Logged {
  public:
    // The first `only` of them (the server's part for the newer form logs its own after them).
    Logged(const zqtest::TestServer &server, int proc, bool_t (*routine)(XDR *, T *),
           size_t only = SIZE_MAX)
        : routine_(routine) {
        // The reference is not const because xdrmem_create takes a writable char pointer even when
        // it only decodes.
        for (std::vector<char> &bytes : server.Arguments(proc)) {
            if (records_.size() == only) break;
            // Decoding needs a zeroed record: XDR allocates memory where it finds a null pointer
            // and writes through one that is not null, so leftover bytes here would be taken for
            // buffers.
            T record = {};
            XDR x;
            xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
            EXPECT_TRUE(routine(&x, &record)) << "a logged argument decodes in the older form";
            // This is what tells the forms apart. A newer record that begins like the older one
            // could decode without error, but its extra members would leave bytes unread and the
            // position short of the size.
            EXPECT_EQ(xdr_getpos(&x), bytes.size()) << "and nothing of it is left over";
            xdr_destroy(&x);
            // The copy is shallow, so from here the vector's element owns what XDR allocated and
            // the local record must not be freed. A record that failed to decode is kept too, so
            // that its partly filled members are released with the rest.
            records_.push_back(record);
        }
    }
    // xdr_free runs the same routine again in its freeing mode, which is why the routine is
    // stored. Copying a Logged object would release the same memory twice, and references taken
    // from records() end with the object.
    ~Logged() {
        for (T &r : records_)
            xdr_free(reinterpret_cast<xdrproc_t>(routine_), reinterpret_cast<char *>(&r));
    }
    const std::vector<T> &records() const { return records_; }

  private:
    bool_t (*routine_)(XDR *, T *);
    std::vector<T> records_;
};

// A server version, and whether the calls travel encrypted (after a key exchange at that version).
struct Served {
    unsigned version;
    bool encrypted;
};

// Each test instance gets its own server and session, so counts and entries start fresh. The
// session's control block and one status list are shared by the helpers and the test bodies; a
// body calls Reset before reusing the list, so that Has and Messages speak of the latest call
// alone.
class VersionsE2E : public ::testing::TestWithParam<Served> {
  protected:
    void SetUp() override {
        version = GetParam().version;
        std::vector<std::string> options = {"--version", std::to_string(version)};
        // Only the clear runs name a policy. The encrypted ones rely on the server's default, so a
        // change of that default would change what they cover.
        if (!GetParam().encrypted) options.insert(options.end(), {"--encrypt-policy", "2"});
        ASSERT_TRUE(zqtest::OpenSession(server, options, "Demo", &control, &status));
    }
    void TearDown() override {
        // googletest runs this even when SetUp failed fatally, hence the test of the session id
        // below. The list is emptied first because the termination call fills the same one, and
        // emptied again after it.
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
    }
    // FALSE because the list struct is a member of the fixture and not a heap block; only what it
    // points to is released.
    void Reset() { FreeZQStatusList(&status, FALSE); }
    // Looks through the whole list, since a call may report several messages and the wanted one
    // need not come first.
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    // The server's log as text for failure messages, with each line cut to 160 characters.
    std::string Log() const {
        std::string all;
        for (const std::string &l : server.LogLines()) all += l.substr(0, 160) + "\n";
        return all;
    }
    // The space after the number closes it: without it a count for procedure 18 would also take in
    // 181 and 183.
    int Calls(const std::string &proc) const { return server.CountCalls({"proc=" + proc + " "}); }
    // Every call the server took came at its own version.
    void ExpectEveryCallAtTheServersVersion() const {
        int all = server.CountCalls({"proc="});
        // With an empty log the comparison below would hold as 0 == 0 and prove nothing, so at
        // least one call is required.
        EXPECT_GT(all, 0);
        EXPECT_EQ(server.CountCalls({"vers=" + std::to_string(version) + " "}), all);
    }
    // Checks with EXPECT because the ASSERT macros need a function returning void. A failed create
    // is therefore recorded and the test goes on with whatever id holds, which is empty if the
    // call wrote nothing.
    std::string Create(std::vector<ZQFieldValueStruct> values) {
        ZQFieldValueList list = {static_cast<unsigned>(values.size()), values.data()};
        ZQEntryIdType id = {};
        Reset();
        EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0)
            << Messages(status);
        return id;
    }
    // Hands back the raw return code instead of checking it, so that a test can also expect the
    // read to fail. On success the caller owns the contents of out and must free them before
    // reusing the list.
    int Get(const std::string &id, ZQFieldValueList *out) {
        ZQEntryIdType entry = {};
        strncpy(entry, id.c_str(), ZQ_MAX_ENTRYID_SIZE);
        ZQEntryIdList entryId = {1, &entry};
        Reset();
        return ZQGetEntry(&control, const_cast<char *>(kForm), &entryId, nullptr, out, &status);
    }
    // Looks a field up by its id, so tests do not depend on the order in which fields come back.
    // The result points into the list and is dead once the list is freed; null means the field is
    // absent.
    static const ZQValueStruct *Find(const ZQFieldValueList &list, ZQInternalId id) {
        for (unsigned i = 0; i < list.numItems; ++i)
            if (list.fieldValueList[i].fieldId == id) return &list.fieldValueList[i].value;
        return nullptr;
    }

    unsigned version = 21;
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

TEST_P(VersionsE2E, EntryCallsAndServerInformationRoundTrip) {
    // The same option is asked for twice on purpose of the count: each request gets its own
    // answer, so two items must come back and not one.
    unsigned int options[] = {4, 4};
    ZQServerInfoRequestList request = {2, options};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0) << Messages(status);
    EXPECT_EQ(info.numItems, 2u);
    FreeZQServerInfoList(&info, FALSE);

    // One entry goes through the whole test: created as 41 and "first", changed to "changed",
    // merged to 42 and "merged", and at last deleted. Each step relies on the state the one before
    // it left.
    std::string id = Create({Int(7, 41), Char(8, "first")});
    // Fatal, because the id is copied into a fixed-size array further down.
    ASSERT_EQ(id.size(), 15u);
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(id, &got), 0) << Messages(status);
    // Stops the test here if the field is missing, as the next line dereferences the result.
    ASSERT_NE(Find(got, 7), nullptr);
    EXPECT_EQ(Find(got, 7)->u.intVal, 41);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "first");
    FreeZQFieldValueList(&got, FALSE);

    ZQEntryIdType entry = {};
    strcpy(entry, id.c_str());
    ZQEntryIdList entryId = {1, &entry};
    ZQFieldValueStruct change = Char(8, "changed");
    ZQFieldValueList changes = {1, &change};
    Reset();
    ASSERT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &entryId, &changes, 0, 0, &status), 0)
        << Messages(status);
    ASSERT_EQ(Get(id, &got), 0);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "changed");
    FreeZQFieldValueList(&got, FALSE);

    // Merge: overwrite the entry by its id, then a new one; the argument as the server took it.
    ZQFieldValueStruct merged[] = {Char(1, id.c_str()), Char(8, "merged"), Int(7, 42)};
    ZQFieldValueList mergeList = {3, merged};
    ZQEntryIdType mergedId = {};
    Reset();
    ASSERT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &mergeList, 2, nullptr, 1, mergedId,
                           &status),
              0)
        << Messages(status);
    // Getting the same id back shows that the merge overwrote the existing entry and did not add a
    // second one.
    EXPECT_STREQ(mergedId, id.c_str());
    ASSERT_EQ(Get(id, &got), 0);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "merged");
    EXPECT_EQ(Find(got, 7)->u.intVal, 42);
    FreeZQFieldValueList(&got, FALSE);
    if (version < 18) {
        // Has to be decoded while procedure 37 has been called just once in this session; another
        // merge sent earlier would make two records and fail the size check.
        Logged<ZqMergeEntry12In> arrived(server, 37, zqplain_xdr_ZqMergeEntry12In);
        ASSERT_EQ(arrived.records().size(), 1u) << "the older form went out";
        const ZqMergeEntry12In &m = arrived.records()[0];
        EXPECT_STREQ(m.schema, kForm);
        EXPECT_EQ(m.mergeType, 2u);
        ASSERT_EQ(m.fieldList.ZqFieldValueList_len, 3u);
        EXPECT_STREQ(m.fieldList.ZqFieldValueList_val[1].value.ZqValueStruct_u.charVal, "merged");
        EXPECT_EQ(m.fieldList.ZqFieldValueList_val[2].value.ZqValueStruct_u.intVal, 42);
        // The multiple-match option (1 here) has no place in it: the record ends with the type.
    }

    // A merge that picks its entry by a query needs a server of 18; below it nothing is sent.
    RelOp pick(1, 7, 42);
    // Counted beforehand, because the merge by id has already used this procedure: below 18 the
    // number must stay as it is, from 18 on it must rise by one. The query asks about the 42 which
    // that merge stored in field 7.
    int merges = Calls("37");
    Reset();
    int rc = ZQMergeEntry(&control, const_cast<char *>(kForm), &mergeList, 2, &pick.q, 0, mergedId,
                          &status);
    if (version < 18) {
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(ZQ_ERROR_CALL_NOT_SUPPORTED)) << Messages(status);
        EXPECT_EQ(Calls("37"), merges);
    } else {
        // Only the sending is checked here; the return code is not compared.
        EXPECT_EQ(Calls("37"), merges + 1);
    }

    Reset();
    ASSERT_EQ(ZQDeleteEntry(&control, const_cast<char *>(kForm), &entryId, 0, &status), 0)
        << Messages(status);
    // Reading the entry just deleted has to fail with return code 2 and message 302, which shows
    // that the delete took effect on the server.
    EXPECT_EQ(Get(id, &got), 2);
    EXPECT_TRUE(Has(302));
    ExpectEveryCallAtTheServersVersion();
}

TEST_P(VersionsE2E, ListQueriesComeBackInTheNewestForm) {
    // Field 7 runs from 0 to 11, so the condition of at least 4 leaves the eight entries 4 to 11.
    // The sort puts the highest first: "item 11" is at index 0 and "item 4" at index 7.
    for (int i = 0; i < 12; ++i) {
        std::string text = "item " + std::to_string(i);
        Create({Int(7, i), Char(8, text.c_str())});
    }
    RelOp low(3, 7, 4);  // field 7 >= 4
    ZQSortStruct order = {7, 2};
    ZQSortList sort = {1, &order};
    ZQEntryListFieldStruct shown = {8, 10, " "};
    ZQEntryListFieldList fields = {1, &shown};
    ZQEntryListList list = {0, nullptr};
    unsigned int matches = 0;
    Reset();
    ASSERT_EQ(ZQGetListEntry(&control, const_cast<char *>(kForm), &low.q, &fields, &sort, 0, 0,
                             FALSE, &list, &matches, &status),
              0)
        << Messages(status);
    ASSERT_EQ(list.numItems, 8u);
    EXPECT_EQ(matches, 8u);
    EXPECT_STREQ(list.entryList[0].shortDesc, "item 11");
    EXPECT_STREQ(list.entryList[7].shortDesc, "item 4");
    FreeZQEntryListList(&list, FALSE);

    ZQEntryListFieldStruct columns[] = {{7, 5, " "}, {8, 10, " "}};
    ZQEntryListFieldList withFields = {2, columns};
    ZQEntryListFieldValueList values = {0, nullptr};
    Reset();
    // The same query as a window: start at row 1 and take at most 3. Of the descending rows 11,
    // 10, 9, 8 and so on, the first is skipped, so the window holds 10, 9 and 8 and opens with
    // "item 10".
    ASSERT_EQ(ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), &low.q, &withFields,
                                       &sort, 1, 3, FALSE, &values, &matches, &status),
              0)
        << Messages(status);
    ASSERT_EQ(values.numItems, 3u);
    const ZQFieldValueList *first = values.entryList[0].entryValues;
    // The values stand in the order of the requested columns, field 7 and then field 8, so they
    // are read by position.
    ASSERT_EQ(first->numItems, 2u);
    EXPECT_EQ(first->fieldValueList[0].value.u.intVal, 10);
    EXPECT_STREQ(first->fieldValueList[1].value.u.charVal, "item 10");
    FreeZQEntryListFieldValueList(&values, FALSE);
    ExpectEveryCallAtTheServersVersion();
}

TEST_P(VersionsE2E, BulkEntryGoesOutInTheServersOperationForm) {
    // Between Begin and End the create and the merge are only queued, so neither is given a buffer
    // for an id. End sends both as one call of procedure 134 and returns their results in the
    // order they were queued.
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    ZQFieldValueStruct f = Char(8, "queued");
    ZQFieldValueList list = {1, &f};
    EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status), 0);
    ZQFieldValueStruct m[] = {Char(8, "merged")};
    ZQFieldValueList mergeList = {1, m};
    EXPECT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &mergeList, 2, nullptr, 1, nullptr,
                           &status),
              0);
    ZQBulkEntryReturnList results = {0, nullptr};
    Reset();
    // The return code is kept and judged only in the branch from 18 on; the count below holds for
    // every version.
    int rc = ZQEndBulkEntryTransaction(&control, 1, &results, &status);
    EXPECT_EQ(Calls("134"), 1) << Log() << Messages(status);
    if (version >= 18) {
        ASSERT_EQ(rc, 0) << Messages(status);
        ASSERT_EQ(results.numItems, 2u);
        // Type 1 is the queued create and type 4 the queued merge, the same numbers the older form
        // uses below.
        EXPECT_EQ(results.entryReturnList[0].entryCallType, 1u);
        EXPECT_EQ(results.entryReturnList[1].entryCallType, 4u);
    } else {
        // Answered from the canned sample; what matters is what arrived.
        Logged<ZqBulkEntry12In> arrived(server, 134, zqplain_xdr_ZqBulkEntry12In);
        ASSERT_EQ(arrived.records().size(), 1u);
        const ZqBulkEntryArgList12 &ops = arrived.records()[0].args;
        ASSERT_EQ(ops.ZqBulkEntryArgList12_len, 2u);
        EXPECT_EQ(ops.ZqBulkEntryArgList12_val[0].entryCallType, 1u);
        EXPECT_EQ(ops.ZqBulkEntryArgList12_val[1].entryCallType, 4u);
        // The union arm that belongs to type 4. Reading it makes sense only because the type of
        // element 1 was compared just above.
        const ZqMergeEntry12In &merge =
            ops.ZqBulkEntryArgList12_val[1].ZqBulkEntryArgStruct12_u.mergeEntry;
        EXPECT_STREQ(merge.schema, kForm);
        EXPECT_EQ(merge.mergeType, 2u);
        ASSERT_EQ(merge.fieldList.ZqFieldValueList_len, 1u);
        EXPECT_STREQ(merge.fieldList.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal,
                     "merged");
    }
    FreeZQBulkEntryReturnList(&results, FALSE);
    ExpectEveryCallAtTheServersVersion();
}

TEST_P(VersionsE2E, TheMultiFormQueryIsRefusedBefore14AndSentInTheOlderFormBefore17) {
    zqtest::OneFormQuery query(kForm, 8);
    // Starts out empty because the free at the end is shared by all three branches, including the
    // one where the call is refused.
    ZQMultiSchemaFieldFuncValueListList rows = {0, nullptr};
    Create({Char(8, "one")});
    // The three ranges differ as follows: up to 13 the count must not move, for 14 to 16 it rises
    // by one and the logged argument is decoded, and from 17 on only the answer is checked.
    int before = Calls("171");
    Reset();
    int rc =
        ZQGetListEntryWithMultiSchemaFields(&control, &query.from, &query.fields, nullptr, nullptr,
                                            0, 0, FALSE, nullptr, nullptr, &rows, nullptr, &status);
    if (version < 14) {
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(ZQ_ERROR_CALL_NOT_SUPPORTED)) << Messages(status);
        EXPECT_EQ(Calls("171"), before) << "nothing sent";
    } else if (version < 17) {  // answered by the server's widening of the older form
        // The argument went out in the version-14 form; the answer comes back as from 17 on.
        ASSERT_EQ(rc, 0) << Messages(status);
        ASSERT_EQ(rows.numItems, 1u);
        EXPECT_EQ(Calls("171"), before + 1);
        // The final 1 stops after the first logged argument. Without it the constructor would also
        // try the newer-form record behind it with the version-14 routine, and its checks would
        // fail.
        Logged<ZqGetListEntryWithMultiSchemaFields14In> arrived(
            server, 171, zqplain_xdr_ZqGetListEntryWithMultiSchemaFields14In, 1);
        ASSERT_EQ(arrived.records().size(), 1u);
        const auto &q = arrived.records()[0];
        ASSERT_EQ(q.queryFromList.ZqMultiSchemaQueryFromList_len, 1u);
        EXPECT_STREQ(q.queryFromList.ZqMultiSchemaQueryFromList_val[0]
                         .schemaOrQuery.ZqMultiSchemaQueryFromUnion_u.schemaName,
                     kForm);
        EXPECT_STREQ(q.queryFromList.ZqMultiSchemaQueryFromList_val[0].queryFromAlias, "h");
        ASSERT_EQ(q.getListFields.ZqMultiSchemaFieldIdList_len, 1u);
        EXPECT_EQ(q.getListFields.ZqMultiSchemaFieldIdList_val[0].fieldId, 8);
    } else {
        ASSERT_EQ(rc, 0) << Messages(status);
        ASSERT_EQ(rows.numItems, 1u);
    }
    FreeZQMultiSchemaFieldFuncValueListList(&rows, FALSE);
    ExpectEveryCallAtTheServersVersion();
}

// The other entry calls: several entries by id, service, set-and-get, blocks, statistics, and
// the first match alone, which needs a server of 14 and is refused before that without a call.
TEST_P(VersionsE2E, TheOtherEntryCallsReachEveryVersionOrAreRefusedLocally) {
    std::vector<std::string> ids;
    // Field 7 holds 0, 1, 2, 3 and field 8 holds even, odd, even, odd. The expected numbers of the
    // later steps all follow from this table and from the one change made to it below.
    for (int i = 0; i < 4; ++i) ids.push_back(Create({Int(7, i), Char(8, i % 2 ? "odd" : "even")}));
    std::vector<ZQEntryIdType> entries(ids.size());
    std::vector<ZQEntryIdList> lists;
    for (size_t i = 0; i < ids.size(); ++i) strcpy(entries[i], ids[i].c_str());
    // Each list points at an element of entries, so that vector got its full size beforehand;
    // growing it after this would move the elements and leave the pointers dangling.
    for (ZQEntryIdType &e : entries) lists.push_back({1, &e});
    ZQEntryIdListList entryIds = {static_cast<unsigned>(lists.size()), lists.data()};
    ZQInternalId wanted[] = {7};
    ZQInternalIdList idList = {1, wanted};
    ZQBooleanList exist = {0, nullptr};
    ZQFieldValueListList values = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entryIds, &idList, &exist,
                                   &values, &status),
              0)
        << Messages(status);
    ASSERT_EQ(values.numItems, 4u);
    // Results keep the order of the ids asked for, so index 3 is the entry created last, with 3 in
    // field 7.
    EXPECT_EQ(values.valueListList[3].fieldValueList[0].value.u.intVal, 3);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQFieldValueListList(&values, FALSE);

    ZQFieldValueStruct input = Int(7, 9);
    ZQFieldValueList inputs = {1, &input};
    ZQFieldValueList serviced = {0, nullptr};
    Reset();
    // The 9 comes back in the answer but is not stored: entry 0 still counts as 0 in the blocks
    // and the statistics below.
    ASSERT_EQ(ZQServiceEntry(&control, const_cast<char *>(kForm), &lists[0], &inputs, &idList,
                             &serviced, &status),
              0)
        << Messages(status);
    ASSERT_NE(Find(serviced, 7), nullptr);
    EXPECT_EQ(Find(serviced, 7)->u.intVal, 9);
    FreeZQFieldValueList(&serviced, FALSE);

    ZQFieldValueStruct change = Int(7, 5);
    ZQFieldValueList changes = {1, &change};
    ZQFieldValueList got = {0, nullptr};
    ZQStatusList geStatus = {0, nullptr};
    Reset();
    // Turns the second entry's field 7 from 1 into 5. The call fills two status lists, so the
    // second one needs its own variable and its own free.
    ASSERT_EQ(ZQSetGetEntry(&control, const_cast<char *>(kForm), &lists[1], &changes, 0, 0, &idList,
                            &got, &status, &geStatus),
              0)
        << Messages(status);
    EXPECT_EQ(Find(got, 7)->u.intVal, 5);
    FreeZQFieldValueList(&got, FALSE);
    FreeZQStatusList(&geStatus, FALSE);
    // An absolute count works here because the server is new for this test and nothing before this
    // point uses procedure 183.
    EXPECT_EQ(Calls("183"), version >= 15 ? 1 : 0) << "one request from 15 on, else set and get";

    ZQEntryListFieldStruct columns[] = {{7, 5, " "}};
    ZQEntryListFieldList fields = {1, columns};
    ZQSortStruct order = {7, 1};
    ZQSortList sort = {1, &order};
    ZQEntryBlockList blocks = {0, nullptr};
    unsigned int rows = 0, matches = 0;
    Reset();
    // Two rows to a block, ascending by field 7. The stored values are now 0, 2, 3, 5, which makes
    // the blocks {0, 2} and {3, 5}.
    ASSERT_EQ(ZQGetListEntryBlocks(&control, const_cast<char *>(kForm), nullptr, &fields, &sort, 2,
                                   0, 0, FALSE, &blocks, &rows, &matches, &status),
              0)
        << Messages(status);
    EXPECT_EQ(rows, 4u);
    ASSERT_EQ(blocks.numItems, 2u);
    ZQEntryListFieldValueList list = {0, nullptr};
    // Blocks are numbered from 0, so this takes the second one, whose last row is the 5 set above.
    ASSERT_EQ(ZQGetEntryBlock(&blocks, 1, &list, &status), 0) << Messages(status);
    ASSERT_EQ(list.numItems, 2u);
    EXPECT_EQ(list.entryList[1].entryValues->fieldValueList[0].value.u.intVal, 5);
    FreeZQEntryListFieldValueList(&list, FALSE);
    FreeZQEntryBlockList(&blocks, FALSE);

    ZQFieldValueOrArithStruct target = {};
    target.tag = ZQ_FIELD;
    target.u.fieldId = 7;
    ZQInternalId by = 8;
    ZQInternalIdList groupBy = {1, &by};
    ZQStatisticsResultList results = {0, nullptr};
    Reset();
    // Adds up field 7 within each value of field 8. The group "even" comes first, and the sums are
    // read as reals although the field holds integers.
    ASSERT_EQ(ZQGetEntryStatistics(&control, const_cast<char *>(kForm), nullptr, &target, 2,
                                   &groupBy, &results, &status),
              0)
        << Messages(status);
    ASSERT_EQ(results.numItems, 2u);
    EXPECT_STREQ(results.resultList[0].groupByValues.valueList[0].u.charVal, "even");
    EXPECT_DOUBLE_EQ(results.resultList[0].result.u.realVal, 2.0);  // 0 + 2
    EXPECT_DOUBLE_EQ(results.resultList[1].result.u.realVal, 8.0);  // 5 + 3
    FreeZQStatisticsResultList(&results, FALSE);

    ZQEntryListFieldValueList one = {0, nullptr};
    int before = Calls("181");
    Reset();
    int rc = ZQGetOneEntryWithFields(&control, const_cast<char *>(kForm), nullptr, &fields, &sort,
                                     FALSE, &one, &matches, &status);
    if (version >= 14) {
        ASSERT_EQ(rc, 0) << Messages(status);
        // All four entries match the empty query, yet a single row has to come back.
        ASSERT_EQ(one.numItems, 1u);
        EXPECT_EQ(Calls("181"), before + 1);
    } else {
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(ZQ_ERROR_CALL_NOT_SUPPORTED)) << Messages(status);
        EXPECT_EQ(Calls("181"), before) << "nothing sent";
    }
    FreeZQEntryListFieldValueList(&one, FALSE);
    ExpectEveryCallAtTheServersVersion();
}

// A service action (new at version 14) in the action list or the else list of a filter or an
// escalation, set or created: below 14 the call is refused with the message that names it before
// anything is sent; from 14 on it reaches the server.
TEST_P(VersionsE2E, ServiceActionsOfFiltersAndEscalationsAreRefusedBefore14) {
    ZQFilterActionStruct actions[2] = {};
    actions[0].action = ZQ_FILTER_ACTION_PROCESS;
    actions[0].u.process = const_cast<char *>("/bin/true");
    actions[1].action = ZQ_FILTER_ACTION_SERVICE;  // behind another action: every one is looked at
    strcpy(actions[1].u.serviceAction.serverName, "@");
    strcpy(actions[1].u.serviceAction.serviceSchema, "Service");
    // Both lists share one array and differ only in length: plain stops after the process action,
    // while withService also takes in the service action behind it.
    ZQFilterActionList plain = {1, actions}, withService = {2, actions};
    ZQNameType form = "HelpDesk";
    ZQNameList forms = {1, &form};
    ZQWorkflowConnectStruct connect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&forms}};
    ZQEscalationTmStruct every = {};
    every.escalationTmType = ZQ_ESCALATION_TYPE_INTERVAL;
    every.u.interval = 600;
    using Send = std::function<int(char *, ZQFilterActionList *, ZQFilterActionList *)>;
    // Both creators capture by reference, so they fill the fixture's status list and use the
    // locals above, which must outlive the table of cases.
    const Send createFilter = [&](char *name, ZQFilterActionList *a, ZQFilterActionList *e) {
        return ZQCreateFilter(&control, name, 5, &connect, 3, 1, nullptr, a, e, nullptr, nullptr,
                              nullptr, nullptr, 0, nullptr, nullptr, &status);
    };
    const Send createEscalation = [&](char *name, ZQFilterActionList *a, ZQFilterActionList *e) {
        return ZQCreateEscalation(&control, name, &every, &connect, 1, nullptr, a, e, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, &status);
    };
    // One row per call under test, with the number of the procedure it should reach. An empty
    // create marks the rows that make a new object themselves.
    struct Case {
        std::string name, proc;
        Send send, create;  // create: the object a set changes, made first
    } cases[] = {
        {"Service filter", "23", createFilter, nullptr},
        {"Service filter set", "22",
         [&](char *name, ZQFilterActionList *a, ZQFilterActionList *e) {
             // Everything but the name and the two action lists is null, so the request carries
             // nothing else that a version could object to.
             return ZQSetFilter(&control, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, a, e, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &status);
         },
         createFilter},
        {"Service escalation", "50", createEscalation, nullptr},
        {"Service escalation set", "49",
         [&](char *name, ZQFilterActionList *a, ZQFilterActionList *e) {
             return ZQSetEscalation(&control, name, nullptr, nullptr, nullptr, nullptr, nullptr, a,
                                    e, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
         },
         createEscalation},
    };
    for (const Case &c : cases)
        for (bool inElse : {false, true}) {
            // The name differs for each row and branch, as in "Service filter set else", so no
            // object collides with one made in an earlier round.
            std::string name = c.name + (inElse ? " else" : " if");
            SCOPED_TRACE(name);
            if (c.create) {
                // The object is made with the plain list, which has no service action and so can
                // be created below 14 too. It goes through the create procedure and before the
                // count is taken, so it does not disturb the count for the set.
                Reset();
                c.create(name.data(), &plain, nullptr);
            }
            int before = Calls(c.proc);
            Reset();
            // The service action sits in exactly one of the two lists. In the else round the first
            // list is the plain one, so a check that looked at the first list alone would let the
            // request through.
            int rc = c.send(name.data(), inElse ? &plain : &withService,
                            inElse ? &withService : nullptr);
            if (version < 14) {
                EXPECT_EQ(rc, 2);
                EXPECT_TRUE(Has(ZQ_ERROR_SERVICE_ACTION_NOT_SUPPORTED)) << Messages(status);
                EXPECT_EQ(Calls(c.proc), before) << "nothing sent\n" << Log();
            } else {
                // From 14 on the return code is not compared: what counts is that this message is
                // absent and that one request went out.
                EXPECT_FALSE(Has(ZQ_ERROR_SERVICE_ACTION_NOT_SUPPORTED)) << Messages(status);
                EXPECT_EQ(Calls(c.proc), before + 1) << Messages(status);
            }
        }
    // Nor did part of a request that could not be written whole reach the server.
    EXPECT_EQ(server.CountCalls({"garbage"}), 0) << Log();
    ExpectEveryCallAtTheServersVersion();
}

// Ten versions, each clear and encrypted, give 20 instances of every test. The range has versions
// on both sides of each limit the tests branch on: 14, 15, 17 and 18.
std::vector<Served> AllServed() {
    std::vector<Served> all;
    for (unsigned v = 12; v <= 21; ++v) all.insert(all.end(), {{v, false}, {v, true}});
    return all;
}

INSTANTIATE_TEST_SUITE_P(ServerVersions, VersionsE2E, ::testing::ValuesIn(AllServed()),
                         [](const auto &info) {
                             // Gives names such as V12Clear and V21Encrypted. googletest wants
                             // them unique and made of letters, digits and underscores, and the
                             // version alone would occur twice.
                             return "V" + std::to_string(info.param.version) +
                                    (info.param.encrypted ? "Encrypted" : "Clear");
                         });

}  // namespace
