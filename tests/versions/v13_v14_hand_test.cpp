// Versions 12 to 14 over the samples of the newer forms: actions, field limits and audit
// records down and up again (deep copies, what the older form lacks listed), and the field
// calls that share every member but their limits.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "status/status.h"
#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

const Family kFamilies[] = {
    FAMILY(ZqActiveLinkActionStruct13, ZqActiveLinkActionStruct10, V13ToV10ZqActiveLinkActionStruct,
           V10ToV13ZqActiveLinkActionStruct),
    FAMILY(ZqActiveLinkActionList13, ZqActiveLinkActionList10, V13ToV10ZqActiveLinkActionList,
           V10ToV13ZqActiveLinkActionList),
    FAMILY(ZqActiveLinkActionListList13, ZqActiveLinkActionListList10,
           V13ToV10ZqActiveLinkActionListList, V10ToV13ZqActiveLinkActionListList),
    FAMILY(ZqFieldLimitStruct14, ZqFieldLimitStruct12, V14ToV12ZqFieldLimitStruct,
           V12ToV14ZqFieldLimitStruct),
    FAMILY(ZqAuditInfoStruct14, ZqAuditInfoStruct, V14ToV12ZqAuditInfoStruct, V12ToV14ZqAuditInfoStruct),
    FAMILY(ZqAuditInfoList14, ZqAuditInfoList, V14ToV12ZqAuditInfoList, V12ToV14ZqAuditInfoList),
};

// A service action comes back as the message that stood in for it.
void ServiceAsMessage(ZqActiveLinkActionStruct13 &a) {
    if (a.action != 18) return;
    Free(zqplain_xdr_ZqActiveLinkActionStruct13, &a);
    char text[ZQ_MESSAGE_BUFFER];
    ZQGetMessageWithDefault(1, 96, "Capability not supported by this ZQ System client", text);
    a.action = 4;
    a.ZqActiveLinkActionStruct13_u.message = {1, 96, strdup(text), 0};
}

void ServicesAsMessages(ZqActiveLinkActionList13 &l) {
    for (u_int i = 0; i < l.ZqActiveLinkActionList13_len; ++i) ServiceAsMessage(l.ZqActiveLinkActionList13_val[i]);
}

void OldLimit(ZqFieldLimitStruct14 &l) {
    if (l.dataType == 4) {
        l.ZqFieldLimitStruct14_u.charLimits.lengthUnits = 0;
        l.ZqFieldLimitStruct14_u.charLimits.storageOptionForCLOB = 0;
    }
    if (l.dataType == 43) l.ZqFieldLimitStruct14_u.displayLimits.lengthUnits = 0;
}

void EmptyQuery(ZqQualifierStruct8 &q) { Free(zqplain_xdr_ZqQualifierStruct8, &q); }

// Samples whose actions hold and-qualifiers without operands somewhere below (the push-field
// assignments and the open window's query): the deep copies refuse them (233), as they
// refuse such a tree from any server.
const std::map<std::string, int> kRefused = {
    {"ZqActiveLinkActionStruct13 arm 7", ZQ_CONV_NULL_RECORD},
    {"ZqActiveLinkActionStruct13 arm 10", ZQ_CONV_NULL_RECORD},
};

}  // namespace

TEST(Version12To14Hand, EveryNewerFormThroughTheOlderFormAndBack) {
    const Dropped dropped = {
        {"ZqActiveLinkActionStruct13 arm 18",
         [](void *r) { ServiceAsMessage(*static_cast<ZqActiveLinkActionStruct13 *>(r)); }},
        {"ZqActiveLinkActionList13 sample",
         [](void *r) { ServicesAsMessages(*static_cast<ZqActiveLinkActionList13 *>(r)); }},
        {"ZqActiveLinkActionListList13 sample",
         [](void *r) {
             auto *l = static_cast<ZqActiveLinkActionListList13 *>(r);
             for (u_int i = 0; i < l->ZqActiveLinkActionListList13_len; ++i)
                 ServicesAsMessages(l->ZqActiveLinkActionListList13_val[i]);
         }},
        {"ZqFieldLimitStruct14 arm 4", [](void *r) { OldLimit(*static_cast<ZqFieldLimitStruct14 *>(r)); }},
        {"ZqFieldLimitStruct14 arm 43", [](void *r) { OldLimit(*static_cast<ZqFieldLimitStruct14 *>(r)); }},
        {"ZqAuditInfoStruct14 sample", [](void *r) { static_cast<ZqAuditInfoStruct14 *>(r)->auditMask = 0; }},
        {"ZqAuditInfoList14 sample",
         [](void *r) {
             auto *l = static_cast<ZqAuditInfoList14 *>(r);
             for (u_int i = 0; i < l->ZqAuditInfoList14_len; ++i) l->ZqAuditInfoList14_val[i].auditMask = 0;
         }},
    };
    // Deep copies refuse and-qualifiers without operands, which the samples hold.
    const Dropped prepare = {
        {"ZqFieldLimitStruct14 arm 33",
         [](void *r) { EmptyQuery(static_cast<ZqFieldLimitStruct14 *>(r)->ZqFieldLimitStruct14_u.tableLimits.qualifier); }},
        {"ZqAuditInfoStruct14 sample", [](void *r) { EmptyQuery(static_cast<ZqAuditInfoStruct14 *>(r)->query); }},
        {"ZqAuditInfoList14 sample",
         [](void *r) {
             auto *l = static_cast<ZqAuditInfoList14 *>(r);
             for (u_int i = 0; i < l->ZqAuditInfoList14_len; ++i) EmptyQuery(l->ZqAuditInfoList14_val[i].query);
         }},
    };
    TripFamilies(kFamilies, kSchemaSamples, kRefused, dropped, prepare);
}

// The set-field argument goes down with its limit converted and every other member shared; the
// limit is the destination's own.
TEST(Version12To14Hand, FieldCallsShareAllButTheirLimit) {
    ZqSetField14In set;
    memset(&set, 0, sizeof set);
    set.schema = Dup("Form");
    set.fieldName = Dup("Field");
    set.fieldId = 536870913;
    set.limit.dataType = 4;
    set.limit.ZqFieldLimitStruct14_u.charLimits.maxLength = 80;
    set.limit.ZqFieldLimitStruct14_u.charLimits.lengthUnits = 1;
    set.limit.ZqFieldLimitStruct14_u.charLimits.pattern = Dup("[0-9]*");
    set.control.user = Dup("Demo");
    set.control.password = Dup("");
    set.control.impersonation = Dup("");
    set.helpText = Dup("help");
    set.owner = Dup("Demo");
    set.changeDiary = Dup("");
    ZqSetField12In old;
    ASSERT_EQ(V14ToV12ZqSetFieldIn(&set, &old), 0);
    EXPECT_EQ(old.schema, set.schema);
    EXPECT_EQ(old.owner, set.owner);
    EXPECT_EQ(old.fieldId, set.fieldId);
    EXPECT_EQ(old.limit.ZqFieldLimitStruct12_u.charLimits.maxLength, 80u);
    EXPECT_NE(old.limit.ZqFieldLimitStruct12_u.charLimits.pattern,
              set.limit.ZqFieldLimitStruct14_u.charLimits.pattern);
    EXPECT_FALSE(Encode(zqplain_xdr_ZqFieldLimitStruct12, &old.limit).empty());
    Free(zqplain_xdr_ZqFieldLimitStruct12, &old.limit);

    // A tag neither form knows leaves the whole destination empty.
    set.limit.dataType = 1;
    free(set.limit.ZqFieldLimitStruct14_u.charLimits.pattern);
    memset(&set.limit, 0, sizeof set.limit);
    set.limit.dataType = 1;
    EXPECT_EQ(V14ToV12ZqSetFieldIn(&set, &old), ZQ_CONV_BAD_TAG);
    EXPECT_TRUE(AllZero(&old, sizeof old));
    set.limit.dataType = 0;
    Free(zqplain_xdr_ZqSetField14In, &set);
}

// Going down a limit list is shared; going up it is converted into the destination's own.
TEST(Version12To14Hand, LimitListsShareDownAndCopyUp) {
    const ZqSchemaSample *sample = nullptr;
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (std::string(s.record) == "ZqFieldLimitList14") sample = &s;
    ASSERT_NE(sample, nullptr);
    Record src(sample->plain, sample->size);
    ASSERT_TRUE(DecodeRaw(sample->plain, sample->bytes, sample->length, src.p()));
    auto *list = static_cast<ZqFieldLimitList14 *>(src.p());
    ZqFieldLimitList12 old;
    ASSERT_EQ(V14ToV12ZqFieldLimitList(list, &old), 0);
    EXPECT_EQ(static_cast<void *>(old.ZqFieldLimitList12_val), static_cast<void *>(list->ZqFieldLimitList14_val));
    EXPECT_EQ(list->ZqFieldLimitList14_len, old.ZqFieldLimitList12_len);  // the source keeps its list
    ZqFieldLimitList12 empty = {0, nullptr};
    ZqFieldLimitList14 up;
    ASSERT_EQ(V12ToV14ZqFieldLimitList(&empty, &up), 0);
    EXPECT_TRUE(AllZero(&up, sizeof up));
}

// Service actions leave a filter-action list its owner holds: filters get a message in their
// place, other workflow closes the list over them.
TEST(Version12To14Hand, ServiceActionsLeaveTheList) {
    auto make = [] {
        ZqFilterActionList14 list = {3, static_cast<ZqFilterActionStruct14 *>(calloc(3, sizeof(ZqFilterActionStruct14)))};
        list.ZqFilterActionList14_val[0].action = 3;
        list.ZqFilterActionList14_val[0].ZqFilterActionStruct14_u.logFile = strdup("a.log");
        list.ZqFilterActionList14_val[1].action = 12;
        list.ZqFilterActionList14_val[2].action = 5;
        list.ZqFilterActionList14_val[2].ZqFilterActionStruct14_u.process = strdup("run");
        return list;
    };
    ZqFilterActionList14 filters = make();
    ASSERT_EQ(RemoveSvcActionFromList(&filters, 3), 0);
    ASSERT_EQ(filters.ZqFilterActionList14_len, 3u);
    EXPECT_EQ(filters.ZqFilterActionList14_val[1].action, 2u);
    EXPECT_EQ(filters.ZqFilterActionList14_val[1].ZqFilterActionStruct14_u.message.messageNum, 10000);
    Free(zqplain_xdr_ZqFilterActionList14, &filters);

    ZqFilterActionList14 escalations = make();
    ASSERT_EQ(RemoveSvcActionFromList(&escalations, 7), 0);
    ASSERT_EQ(escalations.ZqFilterActionList14_len, 2u);
    EXPECT_EQ(escalations.ZqFilterActionList14_val[1].action, 5u);  // the action behind it stays
    EXPECT_STREQ(escalations.ZqFilterActionList14_val[1].ZqFilterActionStruct14_u.process, "run");
    escalations.ZqFilterActionList14_len = 3;  // the slot left behind is empty
    Free(zqplain_xdr_ZqFilterActionList14, &escalations);
}

namespace {

ZqFilterActionList14 ActionsWithService() {
    ZqFilterActionList14 list = {3, static_cast<ZqFilterActionStruct14 *>(calloc(3, sizeof(ZqFilterActionStruct14)))};
    list.ZqFilterActionList14_val[0].action = 3;
    list.ZqFilterActionList14_val[0].ZqFilterActionStruct14_u.logFile = strdup("a.log");
    list.ZqFilterActionList14_val[1].action = 12;
    list.ZqFilterActionList14_val[2].action = 2;  // a message of the caller's own, number 10000 too
    list.ZqFilterActionList14_val[2].ZqFilterActionStruct14_u.message = {0, 10000, strdup("mine")};
    return list;
}

// What a converted filter or escalation owns: its action arrays and the stand-in messages.
void ReleaseDown(ZqFilterActionList10 &d, const ZqFilterActionList14 &s, bool filter) {
    if (filter)
        for (u_int i = 0; i < s.ZqFilterActionList14_len; ++i)
            if (s.ZqFilterActionList14_val[i].action == 12)
                free(d.ZqFilterActionList10_val[i].ZqFilterActionStruct10_u.message.messageText);
    free(d.ZqFilterActionList10_val);
}

}  // namespace

// Filters and escalations leave version 14 without their service actions; their source keeps
// them, and the caller's own messages stay the caller's.
TEST(Version12To14Hand, FiltersAndEscalationsLeaveTheirServiceActionsBehind) {
    ZqGetFilter14Out filter;
    memset(&filter, 0, sizeof filter);
    filter.actionList = ActionsWithService();
    const Bytes before = Encode(zqplain_xdr_ZqFilterActionList14, &filter.actionList);
    ZqGetFilter13Out old;
    ASSERT_EQ(V14ToV13ZqGetFilterOut(&filter, &old), 0);
    ASSERT_EQ(old.actionList.ZqFilterActionList10_len, 3u);
    EXPECT_EQ(old.actionList.ZqFilterActionList10_val[1].action, 2u);
    EXPECT_STRNE(old.actionList.ZqFilterActionList10_val[1].ZqFilterActionStruct10_u.message.messageText, "mine");
    EXPECT_EQ(old.actionList.ZqFilterActionList10_val[2].ZqFilterActionStruct10_u.message.messageText,
              filter.actionList.ZqFilterActionList14_val[2].ZqFilterActionStruct14_u.message.messageText);
    EXPECT_EQ(Encode(zqplain_xdr_ZqFilterActionList14, &filter.actionList), before);
    ReleaseDown(old.actionList, filter.actionList, true);
    for (int64_t n = 1; n < 10; ++n) {
        size_t heap = HeapInUse();
        ZqRecordFailAllocation(n);
        int rc = V14ToV13ZqGetFilterOut(&filter, &old);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            ReleaseDown(old.actionList, filter.actionList, true);
            break;
        }
        EXPECT_TRUE(rc == ZQ_CONV_NO_MEMORY || rc == ZQ_CONV_NO_MEMORY_LEGACY) << rc;
        EXPECT_TRUE(AllZero(&old, sizeof old));
        EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
    }

    ZqGetMultipleEscalations14Out escalations;
    memset(&escalations, 0, sizeof escalations);
    escalations.actionListList = {1, static_cast<ZqFilterActionList14 *>(calloc(1, sizeof(ZqFilterActionList14)))};
    escalations.actionListList.ZqFilterActionListList14_val[0] = ActionsWithService();
    ZqGetMultipleEscalations12Out older;
    ASSERT_EQ(V14ToV12ZqGetMultipleEscalationsOut(&escalations, &older), 0);
    ZqFilterActionList10 &list = older.actionListList.ZqFilterActionListList10_val[0];
    ASSERT_EQ(list.ZqFilterActionList10_len, 2u);  // closed over the service action
    EXPECT_EQ(list.ZqFilterActionList10_val[1].action, 2u);
    EXPECT_STREQ(list.ZqFilterActionList10_val[1].ZqFilterActionStruct10_u.message.messageText, "mine");
    free(list.ZqFilterActionList10_val);
    free(older.actionListList.ZqFilterActionListList10_val);
    Free(zqplain_xdr_ZqFilterActionListList14, &escalations.actionListList);
    Free(zqplain_xdr_ZqFilterActionList14, &filter.actionList);
}
