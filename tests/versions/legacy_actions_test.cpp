// Workflow actions over the version-8 samples: rebuilt to the version-6 forms and back (what
// the old forms lack listed as dropped), and shallow through the forms of 9 and 10 and back,
// where the destination shares with its source and must give the very bytes again.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "versions_fixture.h"
#include "zq_schema_samples.inc"

using namespace vt;

namespace {

const Family kRebuilt[] = {
    FAMILY(ZqFieldAssignStruct8, ZqFieldAssignStruct4, V8ToV4FieldAssignStruct,
           V4ToV8FieldAssignStruct),
    FAMILY(ZqFieldAssignList8, ZqFieldAssignList4, V8ToV4FieldAssignList, V4ToV8FieldAssignList),
    FAMILY(ZqFieldCharacteristics8, ZqFieldCharacteristics4, V8ToV4FieldCharacteristics,
           V4ToV8FieldCharacteristics),
    FAMILY(ZqPushFieldsStruct8, ZqPushFieldsStruct6, V8ToV6PushFieldsStruct,
           V6ToV8PushFieldsStruct),
    FAMILY(ZqPushFieldsList8, ZqPushFieldsList6, V8ToV6PushFieldsList, V6ToV8PushFieldsList),
    FAMILY(ZqOpenDlgStruct8, ZqOpenDlgStruct6, V8ToV6OpenDlgStruct, V6ToV8OpenDlgStruct),
    FAMILY(ZqCallGuideStruct8, ZqCallGuideStruct6, V8ToV6CallGuideStruct, V6ToV8CallGuideStruct),
    FAMILY(ZqFilterActionNotify8, ZqFilterActionNotify4, V8ToV4FilterActionNotify,
           V4ToV8FilterActionNotify),
    FAMILY(ZqActiveLinkActionStruct8, ZqActiveLinkActionStruct6, V8ToV6ActiveLinkActionStruct,
           V6ToV8ActiveLinkActionStruct),
    FAMILY(ZqActiveLinkActionList8, ZqActiveLinkActionList6, V8ToV6ActiveLinkActionList,
           V6ToV8ActiveLinkActionList),
    FAMILY(ZqFilterActionStruct8, ZqFilterActionStruct6, V8ToV6FilterActionStruct,
           V6ToV8FilterActionStruct),
    FAMILY(ZqFilterActionList8, ZqFilterActionList6, V8ToV6FilterActionList,
           V6ToV8FilterActionList),
};

char *Empty() {
    return strdup("");
}

// An open window as it comes back from an old server: the members version 8 added are empty.
void OldOpenDlg(ZqOpenDlgStruct8 &o) {
    free(o.targetLocation);
    o.targetLocation = Empty();
    free(o.reportString);
    o.reportString = Empty();
    Free(zqplain_xdr_ZqQualifierStruct8, &o.query);
    free(o.msg.messageText);
    o.msg = {};
    o.msg.messageText = Empty();
    Free(zqplain_xdr_ZqSortList, &o.sortOrderList);
    o.windowMode = 0;
    o.noMatchContinue = 0;
    o.suppressEmptyLst = 0;
    o.pollinginterval = 0;
}

template <class T>
void KeepOnlyType(void *r, xdrproc_t proc, u_int type) {
    xdr_free(proc, static_cast<char *>(r));
    memset(r, 0, sizeof(T));
    static_cast<T *>(r)->action = type;
}

}  // namespace

TEST(LegacyActions, RebuiltThroughTheVersion6FormsAndBack) {
    auto al = [](void *r) -> ZqActiveLinkActionStruct8 & {
        return *static_cast<ZqActiveLinkActionStruct8 *>(r);
    };
    const Dropped dropped = {
        {"ZqOpenDlgStruct8 sample",
         [](void *r) { OldOpenDlg(*static_cast<ZqOpenDlgStruct8 *>(r)); }},
        {"ZqCallGuideStruct8 sample",
         [](void *r) { static_cast<ZqCallGuideStruct8 *>(r)->guideTableId = 0; }},
        {"ZqActiveLinkActionStruct8 arm 10",
         [al](void *r) { OldOpenDlg(al(r).ZqActiveLinkActionStruct8_u.openDlg); }},
        {"ZqActiveLinkActionStruct8 arm 13",
         [al](void *r) { al(r).ZqActiveLinkActionStruct8_u.callGuide.guideTableId = 0; }},
        // A close window keeps its type and loses closeAll.
        {"ZqActiveLinkActionStruct8 arm 12",
         [](void *r) {
             KeepOnlyType<ZqActiveLinkActionStruct8>(r, P(zqplain_xdr_ZqActiveLinkActionStruct8),
                                                     12);
         }},
        // The guide actions of filters become no action.
        {"ZqFilterActionStruct8 arm 9",
         [](void *r) {
             KeepOnlyType<ZqFilterActionStruct8>(r, P(zqplain_xdr_ZqFilterActionStruct8), 0);
         }},
        {"ZqFilterActionStruct8 arm 10",
         [](void *r) {
             KeepOnlyType<ZqFilterActionStruct8>(r, P(zqplain_xdr_ZqFilterActionStruct8), 0);
         }},
        {"ZqFilterActionStruct8 arm 11",
         [](void *r) {
             KeepOnlyType<ZqFilterActionStruct8>(r, P(zqplain_xdr_ZqFilterActionStruct8), 0);
         }},
    };
    TripFamilies(kRebuilt, kSchemaSamples, {}, dropped);
}

namespace {

// A shallow trip: newer -> other -> newer, freeing only the arrays the lists allocated.
template <class N, class O>
void ShallowTrip(const ZqSchemaSample &s, int (*there)(const N *, O *), int (*back)(const O *, N *),
                 xdrproc_t otherPlain, int expected = 0) {
    SCOPED_TRACE(std::string(s.record) + " " + s.label);
    Record src(s.plain, s.size);
    ASSERT_TRUE(DecodeRaw(s.plain, s.bytes, s.length, src.p()));
    const Bytes before = EncodeRaw(s.plain, src.p());
    O other;
    memset(&other, 0, sizeof other);
    ASSERT_EQ(there(static_cast<N *>(src.p()), &other), expected);
    if (expected != 0) {
        EXPECT_TRUE(AllZero(&other, sizeof other));
        return;
    }
    EXPECT_FALSE(EncodeRaw(otherPlain, &other).empty());
    N again;
    memset(&again, 0, sizeof again);
    ASSERT_EQ(back(&other, &again), 0);
    EXPECT_EQ(EncodeRaw(s.plain, &again), before);
    EXPECT_EQ(EncodeRaw(s.plain, src.p()), before) << "the source changed";
}

}  // namespace

TEST(LegacyActions, ShallowThroughVersions9And10AndBack) {
    int trips = 0;
    for (const ZqSchemaSample &s : kSchemaSamples) {
        const std::string record = s.record;
        if (record == "ZqActiveLinkActionStruct8") {
            ShallowTrip(s, V8ToV10ActiveLinkActionStruct, V10ToV8ActiveLinkActionStruct,
                        P(zqplain_xdr_ZqActiveLinkActionStruct10));
            ++trips;
        } else if (record == "ZqFilterActionStruct8") {
            ShallowTrip(s, V8ToV9FilterActionStruct, V9ToV8FilterActionStruct,
                        P(zqplain_xdr_ZqFilterActionStruct9));
            ++trips;
        } else if (record == "ZqFilterActionStruct9") {
            // Filter call guides carry no guide table id in version 10's step.
            const bool guide = std::string(s.label) == "arm 9";
            if (guide) continue;
            ShallowTrip(s, V9ToV10FilterActionStruct, V10ToV9FilterActionStruct,
                        P(zqplain_xdr_ZqFilterActionStruct10));
            ++trips;
        }
    }
    EXPECT_GT(trips, 30);
}

// Shallow lists own their element arrays only; under every allocation failure the list is
// empty and the source's members untouched.
TEST(LegacyActions, ShallowListsOwnOnlyTheirArrays) {
    const ZqSchemaSample *sample = nullptr;
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (std::string(s.record) == "ZqFilterActionList8") sample = &s;
    ASSERT_NE(sample, nullptr);
    Record src(sample->plain, sample->size);
    ASSERT_TRUE(DecodeRaw(sample->plain, sample->bytes, sample->length, src.p()));
    auto *list = static_cast<ZqFilterActionList8 *>(src.p());
    ASSERT_GT(list->ZqFilterActionList8_len, 0u);
    ZqFilterActionList9 nine;
    ASSERT_EQ(V8ToV9FilterActionList(list, &nine), 0);
    ZqFilterActionList10 ten;
    ASSERT_EQ(V9ToV10FilterActionList(&nine, &ten), 0);
    ZqFilterActionList9 nineAgain;
    ASSERT_EQ(V10ToV9FilterActionList(&ten, &nineAgain), 0);
    ZqFilterActionList8 eight;
    ASSERT_EQ(V9ToV8FilterActionList(&nineAgain, &eight), 0);
    EXPECT_EQ(Encode(zqplain_xdr_ZqFilterActionList8, &eight),
              Encode(zqplain_xdr_ZqFilterActionList8, list));
    free(nine.ZqFilterActionList9_val);
    free(ten.ZqFilterActionList10_val);
    free(nineAgain.ZqFilterActionList9_val);
    free(eight.ZqFilterActionList8_val);

    ZqRecordFailAllocation(1);
    int rc = V8ToV9FilterActionList(list, &nine);
    ZqRecordFailAllocation(0);
    EXPECT_EQ(rc, ZQ_CONV_NO_MEMORY_LEGACY);
    EXPECT_TRUE(AllZero(&nine, sizeof nine));

    // A type the other form lacks fails the list; only the array goes.
    u_int &lastAction = list->ZqFilterActionList8_val[list->ZqFilterActionList8_len - 1].action;
    const u_int kept = lastAction;
    lastAction = 40;
    EXPECT_EQ(V8ToV9FilterActionList(list, &nine), ZQ_CONV_BAD_TAG);
    EXPECT_TRUE(AllZero(&nine, sizeof nine));
    lastAction = kept;
}

// A version-10 call guide's value pairs do not reach a version-9 server, and the source keeps
// them: nothing is released in the caller's record.
TEST(LegacyActions, CallGuideValuePairsStayWithTheSource) {
    ZqActiveLinkActionStruct10 guide;
    memset(&guide, 0, sizeof guide);
    guide.action = 13;
    ZqCallGuideStruct10 &cg = guide.ZqActiveLinkActionStruct10_u.callGuide;
    strcpy(cg.guideName, "Guide");
    cg.guideTableId = 536870920;
    cg.inputValueFieldPairs.ZqFieldAssignList8_len = 1;
    cg.inputValueFieldPairs.ZqFieldAssignList8_val =
        static_cast<ZqFieldAssignStruct8 *>(calloc(1, sizeof(ZqFieldAssignStruct8)));
    const Bytes before = Encode(zqplain_xdr_ZqActiveLinkActionStruct10, &guide);
    ZqActiveLinkActionStruct8 old;
    ASSERT_EQ(V10ToV8ActiveLinkActionStruct(&guide, &old), 0);
    EXPECT_EQ(old.ZqActiveLinkActionStruct8_u.callGuide.guideTableId, 536870920u);
    EXPECT_STREQ(old.ZqActiveLinkActionStruct8_u.callGuide.guideName, "Guide");
    EXPECT_EQ(Encode(zqplain_xdr_ZqActiveLinkActionStruct10, &guide), before);
    Free(zqplain_xdr_ZqActiveLinkActionStruct10, &guide);
}

// A notify text longer than the old form's 255 bytes is cut on a character boundary.
TEST(LegacyActions, NotifyTextIsBoundedGoingDown) {
    ZqFilterActionNotify8 notify;
    memset(&notify, 0, sizeof notify);
    notify.user = Dup("Demo");
    notify.notifyText = Dup(std::string(300, 't'));
    ZqFilterActionNotify4 old;
    ASSERT_EQ(V8ToV4FilterActionNotify(&notify, &old), 0);
    EXPECT_EQ(strlen(old.notifyText), 255u);
    EXPECT_EQ(old.subjectText, nullptr);
    Free(zqplain_xdr_ZqFilterActionNotify4, &old);
    Free(zqplain_xdr_ZqFilterActionNotify8, &notify);
}

// Names longer than the old form's 30 bytes go down as their first 30: a field's menu, the form
// and view of an open window, a guide.
TEST(LegacyActions, NamesAreCutGoingDown) {
    const std::string longName(40, 'n'), cut(30, 'n');
    ZqFieldCharacteristics8 field;
    memset(&field, 0, sizeof field);
    field.charMenu = Dup(longName);
    ZqFieldCharacteristics4 oldField;
    ASSERT_EQ(V8ToV4FieldCharacteristics(&field, &oldField), 0);
    EXPECT_EQ(std::string(oldField.charMenu), cut);
    Free(zqplain_xdr_ZqFieldCharacteristics4, &oldField);
    Free(zqplain_xdr_ZqFieldCharacteristics8, &field);

    ZqOpenDlgStruct8 open;
    memset(&open, 0, sizeof open);
    memset(open.schemaName, 'n', 40);
    memset(open.vuiLabel, 'n', sizeof open.vuiLabel);  // no terminator
    ZqOpenDlgStruct6 oldOpen;
    ASSERT_EQ(V8ToV6OpenDlgStruct(&open, &oldOpen), 0);
    EXPECT_EQ(std::string(oldOpen.schemaName), cut);
    EXPECT_EQ(std::string(oldOpen.vuiLabel), cut);
    Free(zqplain_xdr_ZqOpenDlgStruct6, &oldOpen);

    ZqCallGuideStruct8 guide;
    memset(&guide, 0, sizeof guide);
    memset(guide.guideName, 'n', 40);
    ZqCallGuideStruct6 oldGuide;
    ASSERT_EQ(V8ToV6CallGuideStruct(&guide, &oldGuide), 0);
    EXPECT_EQ(std::string(oldGuide.guideName), cut);
}
