// The hop engine and the library's steps from 21 down to 12, mapper by mapper on a bound session:
// stub swaps, converted records in the session's buffers and their reuse, shared buffers, the
// refusals and the status-only stub, the pass of stubs a step does not know, buffer allocation
// failures, the release of what the steps built (before reuse, after the call, at the session's
// end: the record allocation balance and, under the sanitizers, the heap).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "core/session.h"
#include "versions/hop_engine.h"
#include "zq_plain.h"
#include "zq_stubs.h"

namespace {

template <typename F>
ZqStubProc P(F f) {
    return reinterpret_cast<ZqStubProc>(f);
}

class HopEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        block = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof *block));
        ZqBindThreadSession(block);
    }
    void TearDown() override {
        // What the steps built is released here; the sanitizers' leak check holds it.
        ZqMapperReleaseSlots(&block->mapperSlots);
        ZqBindThreadSession(nullptr);
        free(block);
    }
    // The argument mappers from 20 down to version, as the dispatcher runs them.
    void *Down(ZqStubProc *stub, void *record, unsigned version) {
        for (unsigned v = ZQ_MAPPED_VERSION_NEWEST; v >= version; --v)
            record = ZqVersionMappers.argumentToVersion[v - ZQ_MAPPED_VERSION_OLDEST](stub, record);
        return record;
    }
    void *Up(ZqStubProc *stub, void *record, unsigned version) {
        for (unsigned v = version; v <= ZQ_MAPPED_VERSION_NEWEST && record; ++v)
            record =
                ZqVersionMappers.responseFromVersion[v - ZQ_MAPPED_VERSION_OLDEST](stub, record);
        return record;
    }
    ZQSessionControlBlock *block = nullptr;
};

TEST_F(HopEngine, CreateFormAtVersion20GoesOutWithoutTheNewArchiveMembersInOneReusedBuffer) {
    ZqCreateSchema21In in = {};
    char name[] = "Form";
    in.name = name;
    in.archiveInfo.enable = 1;
    in.archiveInfo.options = 7;
    in.archiveInfo.ageQualifierInDays = 30;
    char description[] = "old entries";
    in.archiveInfo.description = description;
    in.associationToFollowForArchive.selectionType = 2;
    in.control.timeout = 99;
    const ZqCreateSchema21In before = in;

    ZqStubProc stub = P(zqcreateschema_21);
    auto *out = static_cast<ZqCreateSchema15In *>(Down(&stub, &in, 20));
    EXPECT_EQ(stub, P(zqcreateschema_20));
    ASSERT_NE(static_cast<void *>(out), static_cast<void *>(&in));
    EXPECT_EQ(out->name, name) << "shared, not copied";
    EXPECT_EQ(out->archiveInfo.enable, 1u);
    EXPECT_EQ(out->archiveInfo.options, 7u);
    EXPECT_EQ(out->control.timeout, 99u);
    EXPECT_EQ(memcmp(&in, &before, sizeof in), 0) << "the caller's record is unchanged";

    // A second call reuses the buffer, zeroed: nothing of the first call is left or released.
    ZqCreateSchema21In second = {};
    char other[] = "Other";
    second.name = other;
    stub = P(zqcreateschema_21);
    auto *again = static_cast<ZqCreateSchema15In *>(Down(&stub, &second, 20));
    EXPECT_EQ(again, out);
    EXPECT_EQ(again->name, other);
    EXPECT_EQ(again->archiveInfo.enable, 0u);
    EXPECT_STREQ(name, "Form");
}

TEST_F(HopEngine, FormResultFromVersion20GetsTheArchiveDefaults) {
    ZqGetSchema15Out reply = {};
    reply.archiveInfo.enable = 1;
    ZqStubProc stub = P(zqgetschema_20);
    auto *out = static_cast<ZqGetSchema21Out *>(Up(&stub, &reply, 20));
    EXPECT_EQ(stub, P(zqgetschema_21));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->archiveInfo.enable, 1u);
    EXPECT_EQ(out->archiveInfo.ageQualifierInDays, 0u);
    EXPECT_EQ(out->archiveInfo.ageQualifierFieldId, 6u);
    EXPECT_EQ(out->archiveInfo.appearInArchivePolicy, 0u);
    EXPECT_EQ(out->archiveInfo.description, nullptr);
    EXPECT_EQ(out->associationToFollowForArchive.selectionType, 0);
}

TEST_F(HopEngine, StubsAStepDoesNotKnowPassWithTheirRecord) {
    int record = 0;
    struct Case {
        ZqStubProc stub;
        unsigned version;
        bool bothSides;
    } cases[] = {
        {P(zqcreateassociation_21), 12, true},  // only version 21 has it
        {P(zqcreateoverlay_17), 12, true},      // no stub before 17
        {P(zqgetentry_12), 20, true},           // a stub of another version than the step's
        {P(dummystatusonly_5), 12, true},       // the status-only stub
        {P(zqgetlistentrywithmultischemafields_17), 17, false},  // the call starts at 17
    };
    for (const Case &c : cases) {
        ZqStubProc stub = c.stub;
        void *out = ZqVersionMappers.argumentToVersion[c.version - ZQ_MAPPED_VERSION_OLDEST](
            &stub, &record);
        EXPECT_EQ(stub, c.stub);
        EXPECT_EQ(out, &record);
        if (!c.bothSides) continue;
        out = ZqVersionMappers.responseFromVersion[c.version - ZQ_MAPPED_VERSION_OLDEST](&stub,
                                                                                         &record);
        EXPECT_EQ(stub, c.stub);
        EXPECT_EQ(out, &record);
    }
    // The overlay call goes down to 17 and no further.
    ZqCreateOverlay20In overlay = {};
    ZqStubProc stub = P(zqcreateoverlay_21);
    Down(&stub, &overlay, 12);
    EXPECT_EQ(stub, P(zqcreateoverlay_17));
}

TEST_F(HopEngine, CallsTheOlderVersionLacksAreRefusedAndTheRefusalPassesEveryLaterMapper) {
    struct Case {
        ZqStubProc stub;
        unsigned server;
    } cases[] = {
        {P(zqcreatetask_21), 14},        {P(zqaddobjects_21), 7},
        {P(zqwfdsetfieldvalues_21), 13}, {P(zqgetcacheevent_21), 12},
        {P(zqxmlserviceentry_21), 12},   {P(zqcreatemultiplefields_21), 12},
        {P(zqbegintransaction_21), 17},
    };
    for (const Case &c : cases) {
        // A zeroed record larger than any of these calls' (some are converted on the way).
        std::vector<double> in(4096, 0.0);
        ZqStubProc stub = c.stub;
        block->zqDummy.dummy = 0;
        unsigned lowest = std::max(c.server, 12u);
        void *out = Down(&stub, in.data(), lowest);
        EXPECT_EQ(stub, P(dummystatusonly_5));
        EXPECT_EQ(block->zqDummy.dummy, ZQ_ERROR_CALL_NOT_SUPPORTED);
        EXPECT_EQ(out, &block->zqDummy);
        // Up the chain nothing changes it either.
        EXPECT_EQ(Up(&stub, out, lowest), out);
        EXPECT_EQ(stub, P(dummystatusonly_5));
    }
    // The same calls one version higher reach their server.
    ZqStubProc stub = P(zqcreatemultiplefields_21);
    ZqCreateMultipleFields16In fields = {};
    Down(&stub, &fields, 13);
    EXPECT_EQ(stub, P(zqcreatemultiplefields_13));
}

TEST_F(HopEngine, TheStatusOnlyStubAnswersWithTheRefusalsMessage) {
    ZqStubProc stub = P(zqcreatetask_21);
    ZqCreateTask16In in = {};
    void *record = Down(&stub, &in, 14);
    for (int round = 0; round < 2; ++round) {
        auto *out = static_cast<ZqStatusOnly12Out *>(stub(record, nullptr));
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->status.ZqStatusList6_len, 1u);
        EXPECT_EQ(out->status.ZqStatusList6_val[0].messageNum, ZQ_ERROR_CALL_NOT_SUPPORTED);
        EXPECT_EQ(out->status.ZqStatusList6_val[0].messageType, 2u);
    }
}

TEST_F(HopEngine, ABufferThatCannotBeMadeIsMessage154AndTheNextCallMakesIt) {
    ZqGetListSchema17In in = {};
    in.mask = 3;
    ZqStubProc stub = P(zqgetlistschema_21);
    // The buffer table first, then the buffer: each failure in turn.
    for (int n = 1; n <= 2; ++n) {
        stub = P(zqgetlistschema_21);
        ZqRecordFailAllocation(n);
        void *out = Down(&stub, &in, 16);
        ZqRecordFailAllocation(0);
        EXPECT_EQ(stub, P(dummystatusonly_5)) << n;
        EXPECT_EQ(block->zqDummy.dummy, ZQ_ERROR_NO_MEMORY);
        EXPECT_EQ(out, &block->zqDummy);
    }
    stub = P(zqgetlistschema_21);
    auto *out = static_cast<ZqGetListSchema12In *>(Down(&stub, &in, 16));
    EXPECT_EQ(stub, P(zqgetlistschema_16));
    EXPECT_NE(static_cast<void *>(out), static_cast<void *>(&in));
}

TEST_F(HopEngine, TheThreeWorkflowListsShareOneBuffer) {
    ZqGetListByNameAndProps17In in = {};
    char name[] = "Form";
    in.name = name;
    in.mask = 1;
    void *buffers[3];
    ZqStubProc stubs[] = {P(zqgetlistactivelink_21), P(zqgetlistescalation_21),
                          P(zqgetlistfilter_21)};
    ZqStubProc sent[] = {P(zqgetlistactivelink_16), P(zqgetlistescalation_16),
                         P(zqgetlistfilter_16)};
    for (int i = 0; i < 3; ++i) {
        ZqStubProc stub = stubs[i];
        buffers[i] = Down(&stub, &in, 16);
        EXPECT_EQ(stub, sent[i]);
        EXPECT_EQ(static_cast<ZqGetListByNameAndProps12In *>(buffers[i])->name, name);
    }
    EXPECT_EQ(buffers[0], buffers[1]);
    EXPECT_EQ(buffers[1], buffers[2]);
}

// A multi-form query with one form and one field, in its version-17 form.
struct MultiQuery {
    ZqGetListEntryWithMultiSchemaFields17In in = {};
    ZqMultiSchemaFuncQueryFromStruct from = {};
    ZqMultiSchemaFieldFuncStruct field = {};
    MultiQuery() {
        from.schemaOrQuery.type = 0;
        strcpy(from.schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u.schemaName, "Form");
        strcpy(from.queryFromAlias, "f");
        in.queryFromList = {1, &from};
        strcpy(field.queryFromAlias, "f");
        field.fieldId = 8;
        in.getListFields = {1, &field};
        in.maxRetrieve = 10;
    }
};

TEST_F(HopEngine, TheMultiFormQueryIsRebuiltAndItsListsReleasedAfterTheCallOrAtReuse) {
    for (unsigned server : {14u, 16u}) {
        SCOPED_TRACE(server);
        for (int round = 0; round < 3; ++round) {
            MultiQuery q;
            ZqStubProc stub = P(zqgetlistentrywithmultischemafields_17);
            auto *out =
                static_cast<ZqGetListEntryWithMultiSchemaFields14In *>(Down(&stub, &q.in, server));
            ASSERT_NE(static_cast<void *>(out), static_cast<void *>(&q.in)) << block->zqDummy.dummy;
            EXPECT_EQ(stub, server == 14 ? P(zqgetlistentrywithmultischemafields_14)
                                         : P(zqgetlistentrywithmultischemafields_16));
            ASSERT_EQ(out->queryFromList.ZqMultiSchemaQueryFromList_len, 1u);
            EXPECT_NE(out->queryFromList.ZqMultiSchemaQueryFromList_val, nullptr);
            EXPECT_EQ(out->maxRetrieve, 10u);
            // The lists are the buffer's own, released after the call; the buffer stays.
            if (server == 14) {
                ZqVersionMappers.cleanParmIn(stub, out);
                EXPECT_EQ(out->queryFromList.ZqMultiSchemaQueryFromList_val, nullptr);
            }
        }
    }
    // A query whose conversion is refused (a grouping) ends with the converter's number and
    // the next one converts normally.
    MultiQuery grouped;
    ZqMultiSchemaFieldIdStruct17 group = {};
    grouped.in.groupBy = {1, &group};
    ZqStubProc stub = P(zqgetlistentrywithmultischemafields_17);
    Down(&stub, &grouped.in, 14);
    EXPECT_EQ(stub, P(dummystatusonly_5));
    EXPECT_NE(block->zqDummy.dummy, 0);
    MultiQuery q;
    stub = P(zqgetlistentrywithmultischemafields_17);
    Down(&stub, &q.in, 14);
    EXPECT_EQ(stub, P(zqgetlistentrywithmultischemafields_14));
}

TEST_F(HopEngine, AMergeWithAQueryIsRefusedBefore18ButAPlainMergeGoesOut) {
    ZqMergeEntry18In in = {};
    in.query.operation = 4;  // never read beyond its tag
    ZqStubProc stub = P(zqmergeentry_21);
    Down(&stub, &in, 17);
    EXPECT_EQ(stub, P(dummystatusonly_5));
    EXPECT_EQ(block->zqDummy.dummy, ZQ_ERROR_CALL_NOT_SUPPORTED);
    in.query.operation = 0;
    in.multiMatchOption = 1;  // lost: the older form has no option
    stub = P(zqmergeentry_21);
    Down(&stub, &in, 17);
    EXPECT_EQ(stub, P(zqmergeentry_17));
}

TEST_F(HopEngine, GroupListsFromOlderServersComeBackWithTheirParentsAndOverlays) {
    // The reply's array as the stub decoded it: the step to 15 releases it.
    auto *groups = static_cast<ZqGroupInfoStruct12 *>(calloc(2, sizeof(ZqGroupInfoStruct12)));
    groups[0].groupId = 3;
    groups[1].groupId = 4;
    groups[1].groupCategory = 2;
    ZqGetListGroup12Out reply = {};
    reply.groupList = {2, groups};
    ZqStubProc stub = P(zqgetlistgroup_14);
    auto *out = static_cast<ZqGetListGroup20Out *>(Up(&stub, &reply, 14));
    EXPECT_EQ(stub, P(zqgetlistgroup_21));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->groupList.ZqGroupInfoList20_len, 2u);
    EXPECT_EQ(out->groupList.ZqGroupInfoList20_val[0].groupId, 3);
    EXPECT_EQ(out->groupList.ZqGroupInfoList20_val[1].groupCategory, 2u);
    EXPECT_EQ(out->groupList.ZqGroupInfoList20_val[1].groupParent, 0);
    // No server record: the server counts as older than 18.
    EXPECT_EQ(out->groupList.ZqGroupInfoList20_val[0].groupOverlay, static_cast<u_int>(-2));
    free(out->groupList.ZqGroupInfoList20_val);  // the caller takes the array
    // An empty list gives an empty list.
    ZqGetListGroup12Out empty = {};
    stub = P(zqgetlistgroup_14);
    out = static_cast<ZqGetListGroup20Out *>(Up(&stub, &empty, 14));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->groupList.ZqGroupInfoList20_len, 0u);
}

TEST_F(HopEngine, AFieldCallIsConvertedOnceOnTheWayTo13AndPassedOnTo12) {
    ZqCreateField16In in = {};
    in.dataType = 4;
    in.limit.dataType = 4;
    in.limit.ZqFieldLimitStruct14_u.charLimits.maxLength = 80;
    char pattern[] = "[a-z]*";
    in.limit.ZqFieldLimitStruct14_u.charLimits.pattern = pattern;
    for (unsigned server : {13u, 12u}) {
        ZqStubProc stub = P(zqcreatefield_21);
        auto *out = static_cast<ZqCreateField12In *>(Down(&stub, &in, server));
        EXPECT_EQ(stub, server == 13 ? P(zqcreatefield_13) : P(zqcreatefield_12));
        ASSERT_NE(static_cast<void *>(out), static_cast<void *>(&in));
        EXPECT_EQ(out->limit.ZqFieldLimitStruct12_u.charLimits.maxLength, 80u);
        // The limit is the buffer's own copy, released with the buffer.
        EXPECT_NE(out->limit.ZqFieldLimitStruct12_u.charLimits.pattern, pattern);
        EXPECT_STREQ(out->limit.ZqFieldLimitStruct12_u.charLimits.pattern, pattern);
    }
}

TEST_F(HopEngine, WithoutASessionAMapperGivesNullAndChangesNothing) {
    ZqBindThreadSession(nullptr);
    ZqCreateSchema21In in = {};
    ZqStubProc stub = P(zqcreateschema_21);
    EXPECT_EQ(ZqVersionMappers.argumentToVersion[20 - ZQ_MAPPED_VERSION_OLDEST](&stub, &in),
              nullptr);
    EXPECT_EQ(stub, P(zqcreateschema_21));
    EXPECT_EQ(ReturnMappingError(&stub, 288), nullptr);
    EXPECT_EQ(stub, P(zqcreateschema_21));
    ZqBindThreadSession(block);
}

}  // namespace
