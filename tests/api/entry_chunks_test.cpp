// The gathering of several entries' values from chunked replies: entries continued across
// replies, a character value cut in two and joined, and replies whose counts do not fit
// together (table of cases), which are refused with 233 and leave nothing behind.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/entry_chunks.h"

namespace {

// One reply as the wire layer hands it over: "e" an entry's list begins, "c:ID=text" a character
// item, "i:ID=n" an integer item; the existence flag of every list is TRUE.
struct Reply {
    std::vector<std::vector<std::string>> lists;
    int totalSent;
    bool last;
};

void Build(const Reply &r, ZqBooleanList *flags, ZqFieldValueListList *lists) {
    flags->ZqBooleanList_len = static_cast<u_int>(r.lists.size());
    flags->ZqBooleanList_val = static_cast<ZqBoolean *>(calloc(r.lists.size() + 1, 1));
    memset(flags->ZqBooleanList_val, TRUE, r.lists.size());
    lists->ZqFieldValueListList_len = static_cast<u_int>(r.lists.size());
    lists->ZqFieldValueListList_val =
        static_cast<ZqFieldValueList *>(calloc(r.lists.size() + 1, sizeof(ZqFieldValueList)));
    for (size_t l = 0; l < r.lists.size(); ++l) {
        ZqFieldValueList &list = lists->ZqFieldValueListList_val[l];
        list.ZqFieldValueList_len = static_cast<u_int>(r.lists[l].size());
        list.ZqFieldValueList_val = static_cast<ZqFieldValueStruct *>(
            calloc(r.lists[l].size() + 1, sizeof(ZqFieldValueStruct)));
        for (size_t i = 0; i < r.lists[l].size(); ++i) {
            const std::string &item = r.lists[l][i];
            ZqFieldValueStruct &f = list.ZqFieldValueList_val[i];
            size_t eq = item.find('=');
            f.fieldId = static_cast<ZqInternalId>(std::stoul(item.substr(2, eq - 2)));
            std::string value = item.substr(eq + 1);
            if (item[0] == 'c') {
                f.value.dataType = ZQ_DATA_TYPE_CHAR;
                f.value.ZqValueStruct_u.charVal = strdup(value.c_str());
            } else {
                f.value.dataType = ZQ_DATA_TYPE_INTEGER;
                f.value.ZqValueStruct_u.intVal = std::stoi(value);
            }
        }
    }
}

struct Gathering {
    int rc = 0;
    ZQBooleanList exist = {0, nullptr};
    ZQFieldValueListList values = {0, nullptr};
    ZQStatusList status = {0, nullptr};
    explicit Gathering(const std::vector<Reply> &replies) {
        zqapi::EntryChunks chunks;
        for (const Reply &r : replies) {
            ZqBooleanList flags;
            ZqFieldValueListList lists;
            Build(r, &flags, &lists);
            rc = chunks.Gather(&flags, &lists, r.totalSent, r.last, false, &status);
            // The wire records are always left empty.
            EXPECT_EQ(flags.ZqBooleanList_val, nullptr);
            EXPECT_EQ(lists.ZqFieldValueListList_val, nullptr);
            if (rc != 0) return;
        }
        rc = chunks.Finish(&exist, &values, &status);
    }
    ~Gathering() {
        FreeZQBooleanList(&exist, FALSE);
        FreeZQFieldValueListList(&values, FALSE);
        FreeZQStatusList(&status, FALSE);
    }
    std::string Text() const {
        std::string all;
        for (unsigned e = 0; e < values.numItems; ++e) {
            all += "|";
            const ZQFieldValueList &l = values.valueListList[e];
            for (unsigned i = 0; i < l.numItems; ++i) {
                const ZQFieldValueStruct &f = l.fieldValueList[i];
                all += std::to_string(f.fieldId) + "=" +
                       (f.value.dataType == ZQ_DATA_TYPE_CHAR ? std::string(f.value.u.charVal)
                                                              : std::to_string(f.value.u.intVal)) +
                       ";";
            }
        }
        return all;
    }
};

TEST(EntryChunks, EntriesContinuedAndCutValuesJoined) {
    struct Case {
        const char *name;
        std::vector<Reply> replies;
        const char *expected;
    } cases[] = {
        {"one reply", {{{{"i:7=1", "c:8=ab"}, {}}, 2, true}}, "|7=1;8=ab;|"},
        {"continued, no cut",
         {{{{"i:7=1"}}, 0, false}, {{{"c:8=abc"}, {"i:7=2"}}, 2, true}},
         "|7=1;8=abc;|7=2;"},
        {"a value cut over three replies",
         {{{{"i:7=1", "c:8=ab"}}, 0, false},
          {{{"c:8=cd"}}, 0, false},
          {{{"c:8=ef", "i:9=3"}}, 1, true}},
         "|7=1;8=abcdef;9=3;"},
        {"an entry begun with no items", {{{{}}, 0, false}, {{{"c:8=x"}}, 1, true}}, "|8=x;"},
        {"an empty last reply", {{{{"i:7=1"}}, 1, false}, {{}, 1, true}}, "|7=1;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gathering run(c.replies);
        ASSERT_EQ(run.rc, 0);
        EXPECT_EQ(run.Text(), c.expected);
        EXPECT_EQ(run.exist.numItems, run.values.numItems);
    }
}

TEST(EntryChunks, CountsThatDoNotFitTogetherAreRefused) {
    struct Case {
        const char *name;
        std::vector<Reply> replies;
    } cases[] = {
        {"more complete than begun", {{{{"i:7=1"}}, 2, true}}},
        {"negative count", {{{{"i:7=1"}}, -1, true}}},
        {"last reply leaves an entry open", {{{{"i:7=1"}}, 0, true}}},
        {"count shrinks", {{{{"i:7=1"}, {"i:7=2"}}, 2, false}, {{{"i:7=3"}}, 1, true}}},
        {"a continued entry gets no list", {{{{"c:8=ab"}}, 0, false}, {{}, 1, true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gathering run(c.replies);
        EXPECT_EQ(run.rc, ZQ_RETURN_ERROR);
        ASSERT_EQ(run.status.numItems, 1u);
        EXPECT_EQ(run.status.statusList[0].messageNum, ZQ_ERROR_INVALID_DATA);
        EXPECT_EQ(run.values.numItems, 0u);
    }
}

TEST(EntryChunks, FlagsAndListsOfDifferentLengthsAreRefused) {
    zqapi::EntryChunks chunks;
    ZqBooleanList flags;
    ZqFieldValueListList lists;
    Build({{{"i:7=1"}, {"i:7=2"}}, 2, true}, &flags, &lists);
    flags.ZqBooleanList_len = 1;
    ZQStatusList status = {0, nullptr};
    EXPECT_EQ(chunks.Gather(&flags, &lists, 2, true, false, &status), ZQ_RETURN_ERROR);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_INVALID_DATA);
    FreeZQStatusList(&status, FALSE);
}

}  // namespace
