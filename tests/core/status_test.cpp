// Status lists: ordering of added items, merging, removal and replacement, and the catalogue
// texts (from a test catalogue built with gencat) with their fall-backs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "base/lost_messages.h"
#include "core/session_texts.h"
#include "status/status.h"
#include "records/status_copy.h"
#include "session_fixture.h"
#include "text/mbutil.h"

namespace {

struct Item {
    unsigned type;
    int num;
    bool operator==(const Item &o) const { return type == o.type && num == o.num; }
};

std::vector<Item> Items(const ZQStatusList &l) {
    std::vector<Item> v;
    for (unsigned i = 0; i < l.numItems; ++i)
        v.push_back({l.statusList[i].messageType, l.statusList[i].messageNum});
    return v;
}

ZQStatusList Make(std::initializer_list<Item> items) {
    ZQStatusList l = {0, nullptr};
    // Added in reverse so that the list reads as written (newest first within a type).
    std::vector<Item> v(items);
    for (auto it = v.rbegin(); it != v.rend(); ++it) ZQAddErrorMessage(&l, it->type, it->num, "x");
    return l;
}

void UseTestCatalog() {
    setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
}
void UseNoCatalog() {
    setenv("NLSPATH", "/nonexistent/%N", 1);
}

}  // namespace

TEST(StatusList, ItemsStayInDescendingTypeNewestFirst) {
    ZQStatusList l = {0, nullptr};
    EXPECT_EQ(ZQAddErrorMessage(&l, 0, 10, nullptr), 0);
    EXPECT_EQ(ZQAddErrorMessage(&l, 1, 11, nullptr), 1);
    EXPECT_EQ(ZQAddErrorMessage(&l, 2, 12, nullptr), 2);  // an error goes before warning and note
    EXPECT_EQ(ZQAddErrorMessage(&l, 1, 13, nullptr), 2);  // a second warning before the first
    EXPECT_EQ(ZQAddErrorMessage(&l, 3, 14, nullptr), 3);
    EXPECT_EQ(Items(l), (std::vector<Item>{{3, 14}, {2, 12}, {1, 13}, {1, 11}, {0, 10}}));
    FreeZQStatusList(&l, FALSE);
    EXPECT_EQ(l.numItems, 0u);
    EXPECT_EQ(l.statusList, nullptr);
}

TEST(StatusList, AppendedTextsAndNullList) {
    EXPECT_EQ(ZQAddErrorMessage(nullptr, 2, 1, "x"), 2);
    ZQStatusList l = {0, nullptr};
    ZQAddErrorMessage(&l, 0, 1, "");
    EXPECT_EQ(l.statusList[0].appendedText, nullptr);  // an empty text is not kept
    ZQAddErrorMessageId(&l, 0, 2, 4000000000u);
    EXPECT_STREQ(l.statusList[0].appendedText, "4000000000");
    ZQAddErrorMessageF(&l, 0, 3, "%s-%d", "a", 7);
    EXPECT_STREQ(l.statusList[0].appendedText, "a-7");
    std::string longText(400, 'y');
    ZQAddErrorMessage(&l, 0, 4, longText.c_str());
    EXPECT_EQ(strlen(l.statusList[0].appendedText), 255u);
    EXPECT_EQ(ZQAddErrorId(&l, 1, 5), 1);
    EXPECT_STREQ(l.statusList[0].messageText, "");
    EXPECT_STREQ(l.statusList[0].appendedText, "");
    FreeZQStatusList(&l, FALSE);
}

TEST(StatusList, WorkflowTraceNoteHasNoMessageText) {
    UseTestCatalog();
    ZQStatusList l = {0, nullptr};
    ZQAddErrorMessage(&l, 0, 8914, "trace line");
    EXPECT_STREQ(l.statusList[0].messageText, "");
    EXPECT_STREQ(l.statusList[0].appendedText, "trace line");
    FreeZQStatusList(&l, FALSE);
}

TEST(StatusList, MergeTakesErrorsThenWarningsThenTheRest) {
    struct Case {
        std::initializer_list<Item> one, two;
        std::vector<Item> want;
    } cases[] = {
        {{{1, 1}}, {{2, 2}}, {{2, 2}, {1, 1}}},      // warning A into error B gives [B, A]
        {{{2, 10}}, {{2, 20}}, {{2, 20}, {2, 10}}},  // errors of status2 come first
        {{{3, 1}, {1, 2}, {0, 3}},
         {{2, 4}, {1, 5}, {0, 6}},
         {{2, 4}, {3, 1}, {1, 5}, {1, 2}, {0, 6}, {0, 3}}},
        {{}, {{1, 7}}, {{1, 7}}},
        {{{0, 8}}, {}, {{0, 8}}},
        {{}, {}, {}},
    };
    for (const Case &c : cases) {
        ZQStatusList one = Make(c.one), two = Make(c.two);
        MergeZQStatusLists(&one, &two, &two);
        EXPECT_EQ(Items(two), c.want);
        EXPECT_EQ(one.numItems, 0u);
        FreeZQStatusList(&one, FALSE);
        FreeZQStatusList(&two, FALSE);
    }
}

// A server's list is made one of ours as it is merged: a type outside note to fatal is an error
// with its number kept, the list takes the library's order, and texts are cut to 255 bytes on
// whole characters; the list's type is its worst one.
TEST(StatusList, MergedServerListsAreNormalised) {
    mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "\xc3\xa9";  // é, two bytes each
    const unsigned types[] = {0, 0xFFFFFFFFu, 1, 99, 4};
    ZQStatusList server = {5, static_cast<ZQStatusStruct *>(calloc(5, sizeof(ZQStatusStruct)))};
    for (unsigned i = 0; i < 5; ++i) {
        server.statusList[i].messageType = types[i];
        server.statusList[i].messageNum = static_cast<int>(10 + i);
        server.statusList[i].messageText = strdup(longText.c_str());
        server.statusList[i].appendedText = strdup(longText.c_str());
    }
    EXPECT_EQ(ZqStatusListType(&server), 2) << "the worst known type, whatever the order";
    ZQStatusList ours = {0, nullptr};
    EXPECT_EQ(MergeZQStatusLists(&server, &ours, &ours), 2);
    EXPECT_EQ(Items(ours), (std::vector<Item>{{2, 11}, {2, 13}, {2, 14}, {1, 12}, {0, 10}}));
    for (unsigned i = 0; i < ours.numItems; ++i) {
        EXPECT_EQ(strlen(ours.statusList[i].messageText), 254u);
        EXPECT_EQ(strlen(ours.statusList[i].appendedText), 254u);
    }
    FreeZQStatusList(&ours, FALSE);
    FreeZQStatusList(&server, FALSE);
    mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT);
}

TEST(StatusList, MergeIntoThirdListMovesTextsWithoutCopying) {
    ZQStatusList one = Make({{2, 1}}), two = Make({{0, 2}});
    char *text = one.statusList[0].appendedText;
    ZQStatusList result = Make({{1, 99}});  // what it held is released, not leaked
    EXPECT_EQ(MergeZQStatusLists(&one, &two, &result), 2);
    EXPECT_EQ(Items(result), (std::vector<Item>{{2, 1}, {0, 2}}));
    EXPECT_EQ(result.statusList[0].appendedText, text);
    EXPECT_EQ(one.numItems + two.numItems, 0u);
    FreeZQStatusList(&result, FALSE);
}

TEST(StatusList, RemoveAndReplace) {
    ZQStatusList l = Make({{2, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(ZQRemoveErrorMessage(&l, 1, 2), 2);
    EXPECT_EQ(Items(l), (std::vector<Item>{{2, 1}, {1, 3}}));
    EXPECT_EQ(ZQRemoveErrorMessage(&l, 2, 3), 2);  // type and number must both match
    EXPECT_EQ(ZQReplaceMsgInList(3, 30, 0, 7, nullptr, &l), 0);
    EXPECT_EQ(Items(l), (std::vector<Item>{{2, 1}, {0, 30}}));
    EXPECT_STREQ(l.statusList[1].appendedText, "x");
    EXPECT_EQ(ZQReplaceMsgInList(99, 30, 0, 7, nullptr, &l), 7);
    ZQRemoveErrorMessage(&l, 2, 1);
    EXPECT_EQ(ZQRemoveErrorMessage(&l, 0, 30), 0);
    EXPECT_EQ(l.numItems, 0u);
    EXPECT_EQ(l.statusList, nullptr);
}

namespace {

// What becomes of a list that lost a message; each gives the type of the list that carries the
// loss afterwards.
int AsItIs(ZQStatusList *l) {
    return ZqStatusListType(l);
}
int Released(ZQStatusList *l) {
    FreeZQStatusList(l, FALSE);
    return ZqStatusListType(l);
}
int Emptied(ZQStatusList *l) {
    ZqResetStatusList(l);
    return ZqStatusListType(l);
}
int MergedAway(ZQStatusList *l) {
    ZQStatusList other = Make({{1, 2}});
    MergeZQStatusLists(l, &other, &other);
    int carried = ZqStatusListType(l) == 0 ? ZqStatusListType(&other) : -1;
    FreeZQStatusList(&other, FALSE);
    return carried;
}

}  // namespace

// A message the list could not take for want of memory is noted as lost (what the list's growth
// notes, base/lost_messages.h) and counts in the list's type until the list is emptied or
// released; a merge hands it on with the list's messages; a lost warning or note is no error.
TEST(StatusList, LostMessagesCountInTheListType) {
    struct Case {
        const char *what;
        std::initializer_list<Item> held;
        unsigned lost;
        int type;  // the list's type with the loss
        int (*then)(ZQStatusList *);
        int after;
    } cases[] = {
        {"an error lost from an empty list", {}, 2, 2, AsItIs, 2},
        {"an error lost beside a warning", {{1, 1}}, 2, 2, AsItIs, 2},
        {"a warning lost beside a note", {{0, 1}}, 1, 1, AsItIs, 1},
        {"a note lost", {}, 0, 0, AsItIs, 0},
        {"released", {{1, 1}}, 2, 2, Released, 0},
        {"emptied on entry to a call", {}, 3, 3, Emptied, 0},
        {"merged into another list, which carries it", {{0, 1}}, 2, 2, MergedAway, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZQStatusList l = Make(c.held);
        zq::NoteLost(&l, c.lost);
        EXPECT_EQ(ZqStatusLostType(&l), static_cast<int>(c.lost));
        EXPECT_EQ(ZqStatusListType(&l), c.type);
        EXPECT_EQ(c.then(&l), c.after);
        FreeZQStatusList(&l, FALSE);
        EXPECT_EQ(ZqStatusListType(&l), 0);
    }
}

TEST(StatusCopy, CopiesAndWorkflowTraceBuffer) {
    ZQStatusList src = Make({{2, 1}, {0, 8914}});
    ZQStatusList des;
    ASSERT_EQ(CopyZQStatusList(&des, &src), 0);
    ASSERT_EQ(Items(des), Items(src));
    EXPECT_NE(des.statusList[0].appendedText, src.statusList[0].appendedText);
    EXPECT_STREQ(des.statusList[0].appendedText, "x");
    FreeZQStatusList(&des, FALSE);
    FreeZQStatusList(&src, FALSE);

    ZQStatusStruct trace = {0, 8914, const_cast<char *>("short"), nullptr}, copy;
    ASSERT_EQ(CopyZQStatusStruct(&copy, &trace), 0);
    EXPECT_STREQ(copy.messageText, "short");
    EXPECT_EQ(copy.appendedText, nullptr);
    free(copy.messageText);
}

TEST(StatusCopy, ResizeArrayBounds) {
    void *p = nullptr;
    EXPECT_FALSE(ResizeArray(&p, 1, 0x10000000));
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(ResizeArray(&p, 8, 4));
    ASSERT_NE(p, nullptr);
    void *before = p;
    EXPECT_FALSE(ResizeArray(&p, 1, 0x10000000));
    EXPECT_EQ(p, before);
    EXPECT_TRUE(ResizeArray(&p, 8, 0));
    EXPECT_EQ(p, nullptr);
}

TEST(Catalog, TextsBySetAndNumber) {
    UseTestCatalog();
    char text[256];
    struct Case {
        int num;
        std::string want;
    } cases[] = {
        {154, "Test out of memory"},
        {120001, "Test high set text"},                 // set 20, number less 119000
        {155, "Test text for a missing message: 155"},  // missing: message 1 and the number
    };
    for (const Case &c : cases) {
        ZQGetTextForMessage(c.num, text);
        EXPECT_EQ(std::string(text), c.want) << c.num;
    }
    // Just outside the two ranges no text is looked up.
    for (int num : {0, 10000, 119999, 121000}) {
        GetNewErrorMessageText(num, text);
        EXPECT_STREQ(text, "") << num;
    }
    ZQStatusList l = {0, nullptr};
    ZQAddErrorMessage(&l, 2, 161, nullptr);
    EXPECT_STREQ(l.statusList[0].messageText, "Test no session");
    FreeZQStatusList(&l, FALSE);
}

TEST(Catalog, FallBackTextsWithoutCatalog) {
    UseNoCatalog();
    char text[256];
    ZQGetTextForMessage(154, text);
    EXPECT_STREQ(text, "Cannot open catalog; Message number = 154");
    ZQGetMessageWithDefault(255, 84, "ZQRPC", text);
    EXPECT_STREQ(text, "ZQRPC");
    ZQGetMessageWithDefault(255, 84, "", text);
    EXPECT_STREQ(text, "Cannot open catalog; Message number = 84");
}

TEST(Catalog, UnknownSetGivesMissingMessageText) {
    UseTestCatalog();
    char text[256];
    ZQGetMessageInBuffer(7, 3, text);  // set 7 does not exist; message 1 of set 1 does
    EXPECT_STREQ(text, "Test text for a missing message: 3");
}

TEST(Catalog, LongTextIsCutOnWholeCharacters) {
    UseTestCatalog();
    mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
    char text[256];
    ZQGetTextForMessage(9000, text);  // 150 two-byte characters in the catalogue
    EXPECT_EQ(strlen(text), 254u);
    mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT);
    ZQGetTextForMessage(9000, text);
    EXPECT_EQ(strlen(text), 255u);
}

TEST(Catalog, SharedHandleServesLookups) {
    UseTestCatalog();
    ZQOpenSharedCatalog();
    UseNoCatalog();  // the shared handle stays open on the test catalogue
    char text[256];
    ZQGetTextForMessage(154, text);
    EXPECT_STREQ(text, "Test out of memory");
    ZqCloseSharedCatalog();
    ZQGetTextForMessage(154, text);
    EXPECT_STREQ(text, "Cannot open catalog; Message number = 154");
}

TEST_F(SessionTest, SessionBuffersOfTextRoutines) {
    UseTestCatalog();
    EXPECT_STREQ(ZQGetMessage(255, 84), "ZQTESTRPC");
    EXPECT_EQ(ZQGetMessage(255, 85), nullptr);
    EXPECT_STREQ(ZqEnvironmentName(84, "ZQRPC"), "ZQTESTRPC");
    EXPECT_STREQ(ZqEnvironmentName(87, "ZQTCPPORT"), "ZQTCPPORT");

    errno = ENOENT;
    std::string fs = ZQGetFileSystemErrorMessage("/x/zq");
    EXPECT_EQ(fs, std::string(strerror(ENOENT)) + " : /x/zq");

    char v1[] = "7.5.1 Build 2", v2[] = "12.3", v3[] = "0.5", v4[] = "abc";
    EXPECT_STREQ(ZQExpandVersionToVersionKeyword(v1), " 7.05.01 Build 2");
    EXPECT_STREQ(ZQExpandVersionToVersionKeyword(v2), "12.03");
    EXPECT_EQ(ZQExpandVersionToVersionKeyword(v3), v3);
    EXPECT_EQ(ZQExpandVersionToVersionKeyword(v4), v4);
}

TEST(TextRoutines, WarningsAndStrerror) {
    for (int n : {50, 89, 8031, 8200}) EXPECT_TRUE(IsZQWarning(n)) << n;
    for (int n : {49, 90, 8030, 8201}) EXPECT_FALSE(IsZQWarning(n)) << n;
    char small[6];
    ZQstrerror_r(ENOENT, small, sizeof small);
    EXPECT_EQ(std::string(small), std::string(strerror(ENOENT)).substr(0, 5));
}
