// The definitions read back from servers of versions 9 and 8 brought up into the newer forms, and
// the menu expansions sent to version 9, through the library's mappers on a bound session:
// - every converted result, from the schema's sample of its old form: the reply is taken over
//   whole; the record brought back down with the down-converters (independent of the step) gives
//   the sample's bytes again, so every member arrived and the members the newer form adds are
//   empty; the rest of the chain takes it up to the newest form;
// - menus and notify actions with contents, compared member by member;
// - failures (a converter's number, allocation failures in turn): the call is refused with the
//   number, nothing leaks and nothing is released twice;
// - the menu expansions' arguments, decoded as the server reads them, and the reuse of their
//   buffers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

#include <zq/messages.h>

#include "core/session.h"
#include "versions/convert_kit.h"
#include "versions/hop_engine.h"
#include "versions/old_results.h"
#include "zq_schema_samples.inc"
#include "zq_stubs.h"
#include "versions_fixture.h"
#include "mapper_session.h"

namespace {

using vt::AllZero;
using vt::EncodeRaw;
using vt::HeapInUse;

const ZqSchemaSample *SampleOf(const std::string &record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (record == s.record) return &s;
    return nullptr;
}

// A record decoded from its sample with the plain routine.
void *Decoded(const ZqSchemaSample *s) {
    void *record = calloc(1, s->size);
    EXPECT_TRUE(vt::DecodeRaw(s->plain, s->bytes, s->length, record)) << s->record;
    return record;
}

std::vector<char> SampleBytes(const ZqSchemaSample *s) {
    return std::vector<char>(reinterpret_cast<const char *>(s->bytes),
                             reinterpret_cast<const char *>(s->bytes) + s->length);
}

class StepsV9Up : public vt::MapperSession {
  protected:
    // The response mappers from version `from` up to version `to`, on the stub of the procedure
    // at `from`.
    // A dispatch of its own, as the argument chain starts one.
    void *Up(const char *procedure, unsigned from, unsigned to, void *record) {
        block_->mapperSlots.filledCount = 0;
        block_->mapperSlots.reply = nullptr;
        stub = zqhop::StubAt(procedure, from);
        block_->zqDummy.dummy = 0;
        for (unsigned s = from; s < to && record; ++s)
            record =
                ZqVersionMappers.responseFromVersion[s - ZQ_MAPPED_VERSION_OLDEST](&stub, record);
        return record;
    }
};

// ---- the records brought back down, with the down-converters ---------------------------------

// A shallow list's element array alone (the actions are another list's).
template <typename L>
bool_t ArrayOnly(XDR *, L *list) {
    zqold::FreeElements(list);
    return TRUE;
}

// A list of lists converted element by element; ElemRoutine releases a converted element.
template <typename SLL, typename DLL, auto Elem, auto ElemRoutine>
int EachList(const SLL *src, DLL *dst) {
    const auto &[count, lists] = *src;
    auto &[dstCount, dstLists] = *dst;
    using DE = std::remove_pointer_t<std::remove_reference_t<decltype(dstLists)>>;
    return zqconv::CopyArray(
        &dstCount, &dstLists, count, lists, [](DE *n, const auto *e) { return Elem(e, n); },
        reinterpret_cast<xdrproc_t>(ElemRoutine));
}

constexpr auto kFilters10To9 = EachList<ZqFilterActionListList10, ZqFilterActionListList9,
                                        V10ToV9FilterActionList, ArrayOnly<ZqFilterActionList9>>;
constexpr auto kFilters9To8 = EachList<ZqFilterActionListList9, ZqFilterActionListList,
                                       V9ToV8FilterActionList, ArrayOnly<ZqFilterActionList8>>;
constexpr auto kMenus10To8 =
    EachList<ZqCharMenuList10, ZqCharMenuList8, V10ToV8ZqCharMenuStruct, xdr_ZqCharMenuStruct8>;

// The converted record back in the reply's form: the members of another form by the
// down-converters, the rest moved; the converted record is left empty.
template <typename Up, typename Down, typename... Changes>
int Back(void *u, void *d) {
    auto *up = static_cast<Up *>(u);
    auto *down = static_cast<Down *>(d);
    int rc = 0;
    if (!(... && ((rc = Changes::Run(up, down)) == 0))) return rc;
    (Changes::Take(up), ...);
    zqold::MoveAlike(up, down);
    return 0;
}

#define MENU(Up, Down)                                                             \
    ZQOLD_REBUILT(Up, Down, menuDefn, V10ToV8ZqCharMenuStruct, ZqCharMenuStruct10, \
                  ZqCharMenuStruct8)

struct ResultCase {
    const char *procedure;
    unsigned from;      // the server's version
    const char *reply;  // its result record
    size_t upSize;      // of the record one version up
    int (*back)(void *up, void *down);
    // What a converter of the step does not carry (the reply then comes back without it).
    const char *lost = nullptr;
};

#define CASE(procedure, from, Down, Up, ...)                             \
    ResultCase {                                                         \
        procedure, from, #Down, sizeof(Up), &Back<Up, Down, __VA_ARGS__> \
    }

const ResultCase kResults[] = {
    CASE("zqgetschema", 9, ZqGetSchema8Out, ZqGetSchema10Out,
         ZQOLD_REBUILT(ZqGetSchema10Out, ZqGetSchema8Out, indexList, V10ToV1ZqIndexList,
                       ZqIndexList10, ZqIndexList)),
    CASE("zqgetmultipleschemas", 9, ZqGetMultipleSchemasOut, ZqGetMultipleSchemas10Out,
         ZQOLD_REBUILT(ZqGetMultipleSchemas10Out, ZqGetMultipleSchemasOut, indexListList,
                       V10ToV1ZqIndexListList, ZqIndexListList10, ZqIndexListList)),
    CASE("zqgetfield", 9, ZqGetField8Out, ZqGetField10Out,
         ZQOLD_REBUILT(ZqGetField10Out, ZqGetField8Out, fieldMap, V10ToV8ZqFieldMappingStruct,
                       ZqFieldMappingStruct10, ZqFieldMappingStruct8),
         ZQOLD_REBUILT(ZqGetField10Out, ZqGetField8Out, limit, V10ToV8ZqFieldLimitStruct,
                       ZqFieldLimitStruct10, ZqFieldLimitStruct8)),
    CASE("zqgetmultiplefields", 9, ZqGetMultipleFields8Out, ZqGetMultipleFields10Out,
         ZQOLD_REBUILT(ZqGetMultipleFields10Out, ZqGetMultipleFields8Out, fieldMapList,
                       V10ToV8ZqFieldMappingList, ZqFieldMappingList10, ZqFieldMappingList8),
         ZQOLD_REBUILT(ZqGetMultipleFields10Out, ZqGetMultipleFields8Out, limitList,
                       V10ToV8ZqFieldLimitList, ZqFieldLimitList10, ZqFieldLimitList8)),
    CASE("zqgetmultipleextfieldcandidates", 9, ZqGetMultipleExtFieldCandidatesOut,
         ZqGetMultipleExtFieldCandidates10Out,
         ZQOLD_REBUILT(ZqGetMultipleExtFieldCandidates10Out, ZqGetMultipleExtFieldCandidatesOut,
                       fieldMapping, V10ToV8ZqFieldMappingList, ZqFieldMappingList10,
                       ZqFieldMappingList8),
         ZQOLD_REBUILT(ZqGetMultipleExtFieldCandidates10Out, ZqGetMultipleExtFieldCandidatesOut,
                       limitList, V10ToV8ZqFieldLimitList, ZqFieldLimitList10, ZqFieldLimitList8)),
    CASE("zqgetcharmenu", 9, ZqGetCharMenu8Out, ZqGetCharMenu10Out,
         MENU(ZqGetCharMenu10Out, ZqGetCharMenu8Out)),
    CASE("zqexpandssmenu", 9, ZqExpandSSMenuOut, ZqExpandSSMenu10Out,
         MENU(ZqExpandSSMenu10Out, ZqExpandSSMenuOut)),
    CASE("zqexpandddmenu", 9, ZqExpandMenuOnly, ZqExpandMenuOnly10Out,
         MENU(ZqExpandMenuOnly10Out, ZqExpandMenuOnly)),
    CASE("zqexpandquerymenu", 9, ZqExpandQueryMenu8Out, ZqExpandQueryMenu10Out,
         ZQOLD_REBUILT(ZqExpandQueryMenu10Out, ZqExpandQueryMenu8Out, charMenuList,
                       V10ToV8ZqCharMenuItemList, ZqCharMenuItemList10, ZqCharMenuItemList8)),
    CASE("zqgetmultiplecharmenus", 9, ZqGetMultipleCharMenusOut, ZqGetMultipleCharMenus10Out,
         ZQOLD_REBUILT(ZqGetMultipleCharMenus10Out, ZqGetMultipleCharMenusOut, menuDefnList,
                       kMenus10To8, ZqCharMenuList10, ZqCharMenuList8)),
    CASE("zqgetfilter", 9, ZqGetFilter9Out, ZqGetFilter10Out,
         ZQOLD_ACTIONS(ZqGetFilter10Out, ZqGetFilter9Out, V10ToV9FilterActionList)),
    CASE("zqgetescalation", 9, ZqGetEscalation9Out, ZqGetEscalation10Out,
         ZQOLD_ACTIONS(ZqGetEscalation10Out, ZqGetEscalation9Out, V10ToV9FilterActionList)),
    CASE("zqgetactivelink", 9, ZqGetActiveLink8Out, ZqGetActiveLink10Out,
         ZQOLD_ACTIONS(ZqGetActiveLink10Out, ZqGetActiveLink8Out, V10ToV8ActiveLinkActionList)),
    CASE("zqgetmultipleactivelinks", 9, ZqGetMultipleActiveLinksOut, ZqGetMultipleActiveLinks10Out,
         ZQOLD_ACTION_LISTS(ZqGetMultipleActiveLinks10Out, ZqGetMultipleActiveLinksOut,
                            V10ToV9ActiveLinkActionListList)),
    CASE("zqgetmultiplefilters", 9, ZqGetMultipleFilters9Out, ZqGetMultipleFilters10Out,
         ZQOLD_ACTION_LISTS(ZqGetMultipleFilters10Out, ZqGetMultipleFilters9Out, kFilters10To9)),
    CASE("zqgetmultipleescalations", 9, ZqGetMultipleEscalations9Out, ZqGetMultipleEscalations10Out,
         ZQOLD_ACTION_LISTS(ZqGetMultipleEscalations10Out, ZqGetMultipleEscalations9Out,
                            kFilters10To9)),
    {"zqgetlistuser", 9, "ZqGetListUser8Out", sizeof(ZqGetListUser10Out),
     &Back<ZqGetListUser10Out, ZqGetListUser8Out,
           ZQOLD_REBUILT(ZqGetListUser10Out, ZqGetListUser8Out, userList, V10ToV8ZqUserInfoList,
                         ZqUserInfoList10, ZqUserInfoList8)>,
     "the users' license details"},
    CASE("zqgetlistgroup", 9, ZqGetListGroup6Out, ZqGetListGroup10Out,
         ZQOLD_REBUILT(ZqGetListGroup10Out, ZqGetListGroup6Out, groupList, V10ToV1ZqGroupInfoList,
                       ZqGroupInfoList10, ZqGroupInfoList)),
    // From version 8: the filter and escalation actions in the version-9 form.
    CASE("zqgetfilter", 8, ZqGetFilter8Out, ZqGetFilter9Out,
         ZQOLD_ACTIONS(ZqGetFilter9Out, ZqGetFilter8Out, V9ToV8FilterActionList)),
    CASE("zqgetescalation", 8, ZqGetEscalation8Out, ZqGetEscalation9Out,
         ZQOLD_ACTIONS(ZqGetEscalation9Out, ZqGetEscalation8Out, V9ToV8FilterActionList)),
    CASE("zqgetmultiplefilters", 8, ZqGetMultipleFiltersOut, ZqGetMultipleFilters9Out,
         ZQOLD_ACTION_LISTS(ZqGetMultipleFilters9Out, ZqGetMultipleFiltersOut, kFilters9To8)),
    CASE("zqgetmultipleescalations", 8, ZqGetMultipleEscalationsOut, ZqGetMultipleEscalations9Out,
         ZQOLD_ACTION_LISTS(ZqGetMultipleEscalations9Out, ZqGetMultipleEscalationsOut,
                            kFilters9To8)),
};

#undef CASE

TEST_F(StepsV9Up, EveryResultIsTakenOverWholeAndComesBackAsTheServerSentIt) {
    for (const ResultCase &c : kResults) {
        SCOPED_TRACE(std::string(c.procedure) + " from version " + std::to_string(c.from));
        const ZqSchemaSample *s = SampleOf(c.reply);
        ASSERT_NE(s, nullptr);
        void *reply = Decoded(s);
        void *up = Up(c.procedure, c.from, c.from + 1, reply);
        ASSERT_EQ(stub, zqhop::StubAt(c.procedure, c.from + 1)) << block_->zqDummy.dummy;
        ASSERT_NE(up, reply);
        EXPECT_TRUE(AllZero(reply, s->size)) << "the reply still holds members";
        void *down = calloc(1, s->size);
        ASSERT_EQ(c.back(up, down), 0);
        EXPECT_TRUE(AllZero(up, c.upSize)) << "members the newer form adds are not empty";
        if (c.lost == nullptr) {
            EXPECT_EQ(EncodeRaw(s->plain, down), SampleBytes(s));
        }
        xdr_free(s->plain, static_cast<char *>(down));
        free(down);
        free(reply);
    }
}

TEST_F(StepsV9Up, EveryResultReachesTheNewestForm) {
    for (const ResultCase &c : kResults) {
        SCOPED_TRACE(std::string(c.procedure) + " from version " + std::to_string(c.from));
        const ZqSchemaSample *s = SampleOf(c.reply);
        void *reply = Decoded(s);
        // The samples' forms are joins without join qualifiers, which no server sends.
        if (std::string(c.reply) == "ZqGetSchema8Out") {
            auto *r = static_cast<ZqGetSchema8Out *>(reply);
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqCompoundSchema8),
                     reinterpret_cast<char *>(&r->schema));
            memset(&r->schema, 0, sizeof r->schema);
            r->schema.schemaType = 1;
        }
        if (std::string(c.reply) == "ZqGetMultipleSchemasOut") {
            auto *r = static_cast<ZqGetMultipleSchemasOut *>(reply);
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqCompoundSchemaList8),
                     reinterpret_cast<char *>(&r->schemaList));
            memset(&r->schemaList, 0, sizeof r->schemaList);
        }
        void *top = Up(c.procedure, c.from, ZQ_MAPPED_VERSION_NEWEST + 1, reply);
        const ZqStubDescriptor *newest = zqhop::DescriptorOf(stub);
        ASSERT_NE(newest, nullptr) << block_->zqDummy.dummy;
        char name[64];
        ASSERT_TRUE(zqhop::ProcedureName(newest, name, sizeof name));
        EXPECT_STREQ(name, c.procedure);
        EXPECT_EQ(zqhop::StubAt(c.procedure, newest->version + 1), nullptr) << "not the newest";
        const ZqSchemaSample *t = SampleOf(newest->resultRecord);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(EncodeRaw(t->routine, top).empty());
        // The caller takes the whole result.
        xdr_free(t->plain, static_cast<char *>(top));
        free(reply);
        ZqMapperReleaseSlots(&block_->mapperSlots);
    }
}

// ---- contents, member by member ---------------------------------------------------------------

char *Dup(const char *text) {
    return strdup(text);
}

// A list menu of version 8 or 9: "Open" = "1", and "More" leading to "Deep" = "2".
ZqCharMenuStruct8 ListMenu8() {
    auto *deep = static_cast<ZqCharMenuItemStruct8 *>(calloc(1, sizeof(ZqCharMenuItemStruct8)));
    strcpy(deep->menuLabel, "Deep");
    deep->menuUnion.menuType = 1;
    deep->menuUnion.ZqCharMenuUnion8_u.menuValue = Dup("2");
    auto *child = static_cast<ZqCharMenuStruct8 *>(calloc(1, sizeof(ZqCharMenuStruct8)));
    child->menuType = 1;
    child->ZqCharMenuStruct8_u.menuList = {1, deep};
    auto *items = static_cast<ZqCharMenuItemStruct8 *>(calloc(2, sizeof(ZqCharMenuItemStruct8)));
    strcpy(items[0].menuLabel, "Open");
    items[0].menuUnion.menuType = 1;
    items[0].menuUnion.ZqCharMenuUnion8_u.menuValue = Dup("1");
    strcpy(items[1].menuLabel, "More");
    items[1].menuUnion.menuType = 2;
    items[1].menuUnion.ZqCharMenuUnion8_u.childMenu = child;
    ZqCharMenuStruct8 menu = {};
    menu.menuType = 1;
    menu.ZqCharMenuStruct8_u.menuList = {2, items};
    return menu;
}

void ExpectListMenu10(const ZqCharMenuStruct10 &menu) {
    ASSERT_EQ(menu.menuType, 1u);
    const ZqCharMenuItemList10 &items = menu.ZqCharMenuStruct10_u.menuList;
    ASSERT_EQ(items.ZqCharMenuItemList10_len, 2u);
    EXPECT_STREQ(items.ZqCharMenuItemList10_val[0].menuLabel, "Open");
    EXPECT_STREQ(items.ZqCharMenuItemList10_val[0].menuUnion.ZqCharMenuUnion10_u.menuValue, "1");
    EXPECT_STREQ(items.ZqCharMenuItemList10_val[1].menuLabel, "More");
    const ZqCharMenuStruct10 *child =
        items.ZqCharMenuItemList10_val[1].menuUnion.ZqCharMenuUnion10_u.childMenu;
    ASSERT_NE(child, nullptr);
    const ZqCharMenuItemList10 &deep = child->ZqCharMenuStruct10_u.menuList;
    ASSERT_EQ(deep.ZqCharMenuItemList10_len, 1u);
    EXPECT_STREQ(deep.ZqCharMenuItemList10_val[0].menuLabel, "Deep");
    EXPECT_STREQ(deep.ZqCharMenuItemList10_val[0].menuUnion.ZqCharMenuUnion10_u.menuValue, "2");
}

TEST_F(StepsV9Up, MenusReadBackKeepTheirItemsAndChildMenus) {
    auto *reply = static_cast<ZqGetCharMenu8Out *>(calloc(1, sizeof(ZqGetCharMenu8Out)));
    reply->refreshCode = 2;
    reply->menuDefn = ListMenu8();
    strcpy(reply->owner, "Demo");
    reply->helpText = {4, reinterpret_cast<char *>(Dup("help"))};
    auto *up = static_cast<ZqGetCharMenu10Out *>(Up("zqgetcharmenu", 9, 10, reply));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetcharmenu", 10));
    EXPECT_EQ(up->refreshCode, 2u);
    EXPECT_STREQ(up->owner, "Demo");
    EXPECT_EQ(std::string(up->helpText.helpText_val, up->helpText.helpText_len), "help");
    ExpectListMenu10(up->menuDefn);
    EXPECT_EQ(reply->menuDefn.menuType, 0u);  // the old menu was released with the reply's share
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetCharMenu10Out), reinterpret_cast<char *>(up));
    free(reply);

    // Several menus at a time: each one converted.
    auto *many =
        static_cast<ZqGetMultipleCharMenusOut *>(calloc(1, sizeof(ZqGetMultipleCharMenusOut)));
    auto *menus = static_cast<ZqCharMenuStruct8 *>(calloc(2, sizeof(ZqCharMenuStruct8)));
    menus[0] = ListMenu8();
    menus[1] = ListMenu8();
    many->menuDefnList = {2, menus};
    auto *all =
        static_cast<ZqGetMultipleCharMenus10Out *>(Up("zqgetmultiplecharmenus", 9, 10, many));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetmultiplecharmenus", 10));
    ASSERT_EQ(all->menuDefnList.ZqCharMenuList10_len, 2u);
    ExpectListMenu10(all->menuDefnList.ZqCharMenuList10_val[0]);
    ExpectListMenu10(all->menuDefnList.ZqCharMenuList10_val[1]);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetMultipleCharMenus10Out),
             reinterpret_cast<char *>(all));
    free(many);
}

// A notify action of version 8 and a log action.
ZqFilterActionStruct8 *Actions8() {
    auto *a = static_cast<ZqFilterActionStruct8 *>(calloc(2, sizeof(ZqFilterActionStruct8)));
    a[0].action = 1;
    ZqFilterActionNotify8 &n = a[0].ZqFilterActionStruct8_u.notify;
    n.user = Dup("Demo");
    n.notifyText = Dup("ticket $1$ changed");
    n.notifyPriority = 3;
    n.subjectText = Dup("subject");
    a[1].action = 3;
    a[1].ZqFilterActionStruct8_u.logFile = Dup("/tmp/log");
    return a;
}

template <typename Notify>
void ExpectNotify(const Notify &n) {
    EXPECT_STREQ(n.user, "Demo");
    EXPECT_STREQ(n.notifyText, "ticket $1$ changed");
    EXPECT_EQ(n.notifyPriority, 3u);
    EXPECT_STREQ(n.subjectText, "subject");
    EXPECT_EQ(n.notifyBehavior, 0u);
    EXPECT_EQ(n.notifyPermission, 0u);
    EXPECT_EQ(n.notifyAdvanced, nullptr);
}

TEST_F(StepsV9Up, FiltersFromVersionEightComeUpWithTheirActions) {
    auto *reply = static_cast<ZqGetFilter8Out *>(calloc(1, sizeof(ZqGetFilter8Out)));
    reply->order = 7;
    reply->actionList = {2, Actions8()};
    reply->elseList = {2, Actions8()};
    strcpy(reply->lastChanged, "Admin");
    auto *up = static_cast<ZqGetFilter10Out *>(Up("zqgetfilter", 8, 10, reply));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetfilter", 10)) << block_->zqDummy.dummy;
    EXPECT_EQ(up->order, 7u);
    EXPECT_STREQ(up->lastChanged, "Admin");
    for (const ZqFilterActionList10 *list : {&up->actionList, &up->elseList}) {
        ASSERT_EQ(list->ZqFilterActionList10_len, 2u);
        ASSERT_EQ(list->ZqFilterActionList10_val[0].action, 1u);
        ExpectNotify(list->ZqFilterActionList10_val[0].ZqFilterActionStruct10_u.notify);
        ASSERT_EQ(list->ZqFilterActionList10_val[1].action, 3u);
        EXPECT_STREQ(list->ZqFilterActionList10_val[1].ZqFilterActionStruct10_u.logFile,
                     "/tmp/log");
    }
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetFilter10Out), reinterpret_cast<char *>(up));
    free(reply);

    // Several escalations at a time, each action list converted.
    auto *many =
        static_cast<ZqGetMultipleEscalationsOut *>(calloc(1, sizeof(ZqGetMultipleEscalationsOut)));
    auto *lists = static_cast<ZqFilterActionList8 *>(calloc(2, sizeof(ZqFilterActionList8)));
    lists[0] = {2, Actions8()};
    lists[1] = {0, nullptr};
    many->actionListList = {2, lists};
    auto *all =
        static_cast<ZqGetMultipleEscalations10Out *>(Up("zqgetmultipleescalations", 8, 10, many));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetmultipleescalations", 10)) << block_->zqDummy.dummy;
    ASSERT_EQ(all->actionListList.ZqFilterActionListList10_len, 2u);
    const ZqFilterActionList10 &first = all->actionListList.ZqFilterActionListList10_val[0];
    ASSERT_EQ(first.ZqFilterActionList10_len, 2u);
    ExpectNotify(first.ZqFilterActionList10_val[0].ZqFilterActionStruct10_u.notify);
    EXPECT_EQ(all->actionListList.ZqFilterActionListList10_val[1].ZqFilterActionList10_len, 0u);
    EXPECT_EQ(all->elseListList.ZqFilterActionListList10_len, 0u);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqGetMultipleEscalations10Out),
             reinterpret_cast<char *>(all));
    free(many);
}

// ---- failures -------------------------------------------------------------------------------

// One action of a type no version knows.
template <typename S>
S *UnknownAction() {
    auto *a = static_cast<S *>(calloc(1, sizeof(S)));
    a->action = 99;
    return a;
}

TEST_F(StepsV9Up, AnUnknownActionRefusesTheResultAndReleasesTheReplyOnce) {
    struct Case {
        const char *procedure;
        unsigned from;
        const char *sample;  // a reply of the same call that converts
        void *(*reply)();
    };
    const Case cases[] = {
        {"zqgetfilter", 8, "ZqGetFilter8Out",
         [] {
             auto *r = static_cast<ZqGetFilter8Out *>(calloc(1, sizeof(ZqGetFilter8Out)));
             r->actionList = {2, Actions8()};
             r->elseList = {1, UnknownAction<ZqFilterActionStruct8>()};
             return static_cast<void *>(r);
         }},
        {"zqgetfilter", 9, "ZqGetFilter9Out",
         [] {
             auto *r = static_cast<ZqGetFilter9Out *>(calloc(1, sizeof(ZqGetFilter9Out)));
             auto *a =
                 static_cast<ZqFilterActionStruct9 *>(calloc(1, sizeof(ZqFilterActionStruct9)));
             a->action = 3;
             a->ZqFilterActionStruct9_u.logFile = Dup("/tmp/log");
             r->actionList = {1, a};
             r->elseList = {1, UnknownAction<ZqFilterActionStruct9>()};
             return static_cast<void *>(r);
         }},
        {"zqgetmultiplefilters", 8, "ZqGetMultipleFiltersOut",
         [] {
             auto *r =
                 static_cast<ZqGetMultipleFiltersOut *>(calloc(1, sizeof(ZqGetMultipleFiltersOut)));
             auto *lists =
                 static_cast<ZqFilterActionList8 *>(calloc(2, sizeof(ZqFilterActionList8)));
             lists[0] = {2, Actions8()};
             lists[1] = {1, UnknownAction<ZqFilterActionStruct8>()};
             r->actionListList = {2, lists};
             return static_cast<void *>(r);
         }},
        {"zqgetmultipleescalations", 9, "ZqGetMultipleEscalations9Out",
         [] {
             auto *r = static_cast<ZqGetMultipleEscalations9Out *>(
                 calloc(1, sizeof(ZqGetMultipleEscalations9Out)));
             auto *a =
                 static_cast<ZqFilterActionStruct9 *>(calloc(1, sizeof(ZqFilterActionStruct9)));
             a->action = 5;
             a->ZqFilterActionStruct9_u.process = Dup("run");
             auto *lists =
                 static_cast<ZqFilterActionList9 *>(calloc(2, sizeof(ZqFilterActionList9)));
             lists[0] = {1, a};
             lists[1] = {1, UnknownAction<ZqFilterActionStruct9>()};
             r->elseListList = {2, lists};
             return static_cast<void *>(r);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " from version " + std::to_string(c.from));
        void *reply = c.reply();
        // What the steps built, and the reply's storage, go with the refused chain.
        void *up = Up(c.procedure, c.from, ZQ_MAPPED_VERSION_NEWEST + 1, reply);
        EXPECT_TRUE(Refused(ZQ_CONV_BAD_TAG)) << block_->zqDummy.dummy;
        EXPECT_EQ(up, static_cast<void *>(&block_->zqDummy));
        free(reply);
        // The next call of the session converts normally.
        const ZqSchemaSample *s = SampleOf(c.sample);
        reply = Decoded(s);
        up = Up(c.procedure, c.from, c.from + 1, reply);
        ASSERT_EQ(stub, zqhop::StubAt(c.procedure, c.from + 1));
        xdr_free(SampleOf(zqhop::DescriptorOf(stub)->resultRecord)->plain, static_cast<char *>(up));
        free(reply);
    }
}

// Every allocation of a result step made to fail in turn: the call is refused with the
// converter's number, the chain's storage is released once and nothing leaks.
TEST_F(StepsV9Up, AllocationFailuresRefuseTheResultAndLeakNothing) {
    int total = 0;
    for (const ResultCase &c : kResults) {
        SCOPED_TRACE(std::string(c.procedure) + " from version " + std::to_string(c.from));
        const ZqSchemaSample *s = SampleOf(c.reply);
        {
            // Warm up: the buffers of the step are made once per session.
            void *reply = Decoded(s);
            void *up = Up(c.procedure, c.from, c.from + 1, reply);
            xdr_free(SampleOf(zqhop::DescriptorOf(stub)->resultRecord)->plain,
                     static_cast<char *>(up));
            free(reply);
        }
        int failures = 0;
        for (int64_t n = 1; n < 10000; ++n) {
            size_t heap = HeapInUse();
            void *reply = Decoded(s);
            ZqRecordFailAllocation(n);
            void *up = Up(c.procedure, c.from, c.from + 1, reply);
            bool fired = ZqRecordFailureFired();
            ZqRecordFailAllocation(0);
            if (!fired) {
                EXPECT_EQ(stub, zqhop::StubAt(c.procedure, c.from + 1));
                xdr_free(SampleOf(zqhop::DescriptorOf(stub)->resultRecord)->plain,
                         static_cast<char *>(up));
                free(reply);
                EXPECT_EQ(HeapInUse(), heap) << "the caller's result did not hold everything";
                break;
            }
            ++failures;
            EXPECT_TRUE(Refused(ZQ_CONV_NO_MEMORY_LEGACY) || Refused(ZQ_CONV_NO_MEMORY))
                << "allocation " << n << " gave " << block_->zqDummy.dummy;
            // The refused chain released the reply's storage (a second release finds nothing);
            // only the record itself is ours.
            xdr_free(s->plain, static_cast<char *>(reply));
            free(reply);
            EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
        }
        RecordProperty(std::string(c.procedure) + std::to_string(c.from), failures);
        total += failures;
    }
    EXPECT_GT(total, 0);
}

TEST_F(StepsV9Up, WithoutASessionTheStepsGiveNothing) {
    ZqBindThreadSession(nullptr);
    ZqGetFilter8Out reply = {};
    for (unsigned from : {8u, 9u}) {
        stub = zqhop::StubAt("zqgetfilter", from);
        ZqStubProc before = stub;
        EXPECT_EQ(
            ZqVersionMappers.responseFromVersion[from - ZQ_MAPPED_VERSION_OLDEST](&stub, &reply),
            nullptr);
        EXPECT_EQ(stub, before);
    }
    ZqExpandMenuOnly10In in = {};
    stub = zqhop::StubAt("zqexpandddmenu", 10);
    EXPECT_EQ(ZqVersionMappers.argumentToVersion[9 - ZQ_MAPPED_VERSION_OLDEST](&stub, &in),
              nullptr);
    EXPECT_EQ(stub, zqhop::StubAt("zqexpandddmenu", 10));
    ZqBindThreadSession(block_);
}

// ---- the menu expansions' arguments -------------------------------------------------------------

ZqCharMenuStruct10 QueryMenu10(const char *schema, ZqInternalId value) {
    ZqCharMenuStruct10 m = {};
    m.menuType = 2;
    ZqCharMenuQueryStruct10 &q = m.ZqCharMenuStruct10_u.menuQuery;
    strcpy(q.schema, schema);
    memcpy(q.server, "srv", 4);
    q.labelField[0] = 8;
    q.labelField[1] = 536870913;
    q.valueField = value;
    q.sortOnLabel = TRUE;
    strcpy(q.sampleSchema, "Sample");  // version 10 only
    return m;
}

// The sent record as a version-9 server decodes it.
template <typename T>
void AsTheServerReadsIt(const char *record, const void *sent, T *read) {
    const ZqSchemaSample *s = SampleOf(record);
    ASSERT_NE(s, nullptr);
    std::vector<char> wire = EncodeRaw(s->routine, sent);
    ASSERT_TRUE(vt::DecodeRaw(s->plain, wire.data(), wire.size(), read));
}

TEST_F(StepsV9Up, ExpandedMenusGoInTheOlderFormAndTheBufferIsReused) {
    std::vector<unsigned char> auth = {'2', ':', 'o', 'k', ':', '1', 0};
    for (const char *schema : {"First", "Second"}) {
        SCOPED_TRACE(schema);
        ZqExpandMenuOnly10In in = {};
        in.control.authString.bytes = {static_cast<u_int>(auth.size()), auth.data()};
        in.control.operationTime = 42;
        in.menuDefn = QueryMenu10(schema, 1);
        const std::vector<char> caller =
            EncodeRaw(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqCharMenuStruct10), &in.menuDefn);
        void *sent = Down(9, "zqexpandddmenu", &in);
        ASSERT_EQ(stub, zqhop::StubAt("zqexpandddmenu", 9)) << block_->zqDummy.dummy;
        ASSERT_NE(sent, &in);
        ZqExpandMenuOnly read = {};
        AsTheServerReadsIt("ZqExpandMenuOnly", sent, &read);
        EXPECT_EQ(read.control.operationTime, 42u);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(read.control.authString.bytes.bytes_val), 2),
                  "ok");
        ASSERT_EQ(read.menuDefn.menuType, 2u);
        const ZqCharMenuQueryStruct8 &q = read.menuDefn.ZqCharMenuStruct8_u.menuQuery;
        EXPECT_STREQ(q.schema, schema);
        EXPECT_STREQ(reinterpret_cast<const char *>(q.server), "srv");
        EXPECT_EQ(q.labelField[1], 536870913u);
        EXPECT_EQ(q.valueField, 1u);
        EXPECT_EQ(q.sortOnLabel, TRUE);
        EXPECT_EQ(read.status.ZqStatusList6_len, 0u);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqExpandMenuOnly),
                 reinterpret_cast<char *>(&read));
        // The caller's menu is untouched; the sent one is the buffer's own, released when the
        // next expansion reuses the buffer (or the session ends).
        EXPECT_EQ(
            EncodeRaw(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqCharMenuStruct10), &in.menuDefn),
            caller);
        auth = {'2', ':', 'o', 'k', ':', '1', 0};
    }
}

TEST_F(StepsV9Up, QueryMenusGoInTheOlderFormAndAreReleasedAfterTheCall) {
    for (ZqInternalId value : {1u, 536870999u}) {
        ZqExpandQueryMenu10In in = {};
        in.control.operationTime = 7;
        in.queryMenu = QueryMenu10("Form", value).ZqCharMenuStruct10_u.menuQuery;
        void *sent = Down(9, "zqexpandquerymenu", &in);
        ASSERT_EQ(stub, zqhop::StubAt("zqexpandquerymenu", 9)) << block_->zqDummy.dummy;
        ZqExpandQueryMenu8In read = {};
        AsTheServerReadsIt("ZqExpandQueryMenu8In", sent, &read);
        EXPECT_EQ(read.control.operationTime, 7u);
        EXPECT_STREQ(read.queryMenu.schema, "Form");
        EXPECT_EQ(read.queryMenu.valueField, value);
        EXPECT_EQ(read.queryMenu.labelField[0], 8u);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqExpandQueryMenu8In),
                 reinterpret_cast<char *>(&read));
        if (value == 1u) continue;  // the second call releases the first call's query first
        // After the call the buffer gives back what it built; a second clean-up finds nothing.
        ZqMapperCleanParmIn(stub, sent);
        ZqMapperCleanParmIn(stub, sent);
    }
    // A query the converter refuses (an and without its operands) refuses the call with the
    // converter's number.
    ZqExpandQueryMenu10In bad = {};
    bad.queryMenu.qualifier.operation = 1;
    Down(9, "zqexpandquerymenu", &bad);
    EXPECT_TRUE(Refused(ZQ_CONV_NULL_RECORD)) << block_->zqDummy.dummy;
}

}  // namespace
