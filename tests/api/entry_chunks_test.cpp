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

namespace {

// A version-9 chunk: per entry its id and its slots, "-" a slot the chunk leaves empty (field id
// 0), "c:ID=text" a character item, "i:ID=n" an integer item.
struct Entry9 {
    std::string id;
    std::vector<std::string> slots;
};

ZQEntryListFieldValueList Chunk9(const std::vector<Entry9> &entries) {
    ZQEntryListFieldValueList chunk = {static_cast<unsigned>(entries.size()), nullptr};
    chunk.entryList = static_cast<ZQEntryListFieldValueStruct *>(
        calloc(entries.size() + 1, sizeof(ZQEntryListFieldValueStruct)));
    for (size_t e = 0; e < entries.size(); ++e) {
        ZQEntryListFieldValueStruct &entry = chunk.entryList[e];
        entry.entryId.numItems = 1;
        entry.entryId.entryIdList = static_cast<ZQEntryIdType *>(calloc(1, sizeof(ZQEntryIdType)));
        strcpy(entry.entryId.entryIdList[0], entries[e].id.c_str());
        entry.entryValues = static_cast<ZQFieldValueList *>(calloc(1, sizeof(ZQFieldValueList)));
        const std::vector<std::string> &slots = entries[e].slots;
        entry.entryValues->numItems = static_cast<unsigned>(slots.size());
        entry.entryValues->fieldValueList =
            static_cast<ZQFieldValueStruct *>(calloc(slots.size() + 1, sizeof(ZQFieldValueStruct)));
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] == "-") continue;
            ZQFieldValueStruct &f = entry.entryValues->fieldValueList[i];
            size_t eq = slots[i].find('=');
            f.fieldId = static_cast<ZQInternalId>(std::stoul(slots[i].substr(2, eq - 2)));
            std::string value = slots[i].substr(eq + 1);
            if (slots[i][0] == 'c') {
                f.value.dataType = ZQ_DATA_TYPE_CHAR;
                f.value.u.charVal = strdup(value.c_str());
            } else {
                f.value.dataType = ZQ_DATA_TYPE_INTEGER;
                f.value.u.intVal = std::stoi(value);
            }
        }
    }
    return chunk;
}

// "id: 7=text 8=n; ..." of a gathered list.
std::string Text9(const ZQEntryListFieldValueList &list) {
    std::string out;
    for (unsigned e = 0; e < list.numItems; ++e) {
        const ZQEntryListFieldValueStruct &entry = list.entryList[e];
        out += std::string(entry.entryId.entryIdList[0]) + ":";
        for (unsigned i = 0; i < entry.entryValues->numItems; ++i) {
            const ZQFieldValueStruct &f = entry.entryValues->fieldValueList[i];
            out += " ";
            out += std::to_string(f.fieldId) + "=" +
                   (f.value.dataType == ZQ_DATA_TYPE_CHAR ? std::string(f.value.u.charVal)
                                                          : std::to_string(f.value.u.intVal));
        }
        out += "; ";
    }
    return out;
}

TEST(Version9Entries, JoinsEntriesAndValuesCutAcrossChunks) {
    struct Case {
        const char *name;
        std::vector<std::vector<Entry9>> chunks;
        int rc;  // of the last chunk
        std::string gathered;
    } cases[] = {
        {"whole entries",
         {{{"1", {"c:7=a", "i:8=1"}}}, {{"2", {"c:7=b", "i:8=2"}}}},
         0,
         "1: 7=a 8=1; 2: 7=b 8=2; "},
        {"an entry cut between two fields",
         {{{"1", {"c:7=a", "i:8=1"}}, {"2", {"c:7=b", "-"}}}, {{"2", {"-", "i:8=2"}}}},
         0,
         "1: 7=a 8=1; 2: 7=b 8=2; "},
        {"a character value cut in two",
         {{{"1", {"i:8=1", "c:7=hel"}}}, {{"1", {"-", "c:7=lo"}}, {"2", {"i:8=2", "c:7=x"}}}},
         0,
         "1: 8=1 7=hello; 2: 8=2 7=x; "},
        {"the same id later on is a new entry when it is not first",
         {{{"1", {"c:7=a"}}}, {{"2", {"c:7=b"}}, {"1", {"c:7=c"}}}},
         0,
         "1: 7=a; 2: 7=b; 1: 7=c; "},
        {"a list without its slots is refused",
         {{{"1", {"c:7=a", "i:8=1"}}}, {{"2", {"c:7=b"}}}},
         ZQ_ERROR_INVALID_DATA,
         "1: 7=a 8=1; "},
    };
    for (const Case &c : cases) {
        zqapi::Version9Entries gathered;
        int rc = 0;
        for (const auto &entries : c.chunks) {
            ZQEntryListFieldValueList chunk = Chunk9(entries);
            int slots = static_cast<int>(entries[0].slots.size());
            if (&entries == &c.chunks.back() && c.rc != 0) slots = 2;
            rc = zqapi::BuildVersion9EntryList(&chunk, slots, &gathered);
            EXPECT_EQ(chunk.numItems, 0u) << c.name;  // taken over in every case
        }
        EXPECT_EQ(rc, c.rc) << c.name;
        ZQEntryListFieldValueList list = {0, nullptr};
        gathered.Finish(&list);
        EXPECT_EQ(Text9(list), c.gathered) << c.name;
        FreeZQEntryListFieldValueList(&list, FALSE);
    }
}

// A server may announce no slots and send entries without a field-value list; an entry it
// continues into the next chunk is then joined without touching either missing list.
TEST(Version9Entries, EntriesWithoutListsContinueWithoutSlots) {
    zqapi::Version9Entries gathered;
    for (const char *ids : {"12", "23"}) {
        ZQEntryListFieldValueList chunk =
            Chunk9({{std::string(1, ids[0]), {}}, {std::string(1, ids[1]), {}}});
        for (unsigned e = 0; e < chunk.numItems; ++e) {
            FreeZQFieldValueList(chunk.entryList[e].entryValues, TRUE);
            chunk.entryList[e].entryValues = nullptr;
        }
        EXPECT_EQ(zqapi::BuildVersion9EntryList(&chunk, 0, &gathered), 0) << ids;
        EXPECT_EQ(chunk.numItems, 0u);
    }
    ZQEntryListFieldValueList list = {0, nullptr};
    gathered.Finish(&list);
    ASSERT_EQ(list.numItems, 3u);
    for (unsigned e = 0; e < list.numItems; ++e) {
        EXPECT_EQ(std::string(list.entryList[e].entryId.entryIdList[0]), std::string(1, "123"[e]));
        EXPECT_EQ(list.entryList[e].entryValues, nullptr);
    }
    FreeZQEntryListFieldValueList(&list, FALSE);
}

TEST(Version9Entries, SameEntryIdList) {
    ZQEntryIdType a[2] = {"1", "2"}, b[2] = {"1", "2"}, c[2] = {"1", "3"};
    ZQEntryIdList la = {2, a}, lb = {2, b}, lc = {2, c}, one = {1, a};
    EXPECT_TRUE(zqapi::SameZQEntryIdList(&la, &lb));
    EXPECT_FALSE(zqapi::SameZQEntryIdList(&la, &lc));
    EXPECT_FALSE(zqapi::SameZQEntryIdList(&la, &one));
    EXPECT_FALSE(zqapi::SameZQEntryIdList(&la, nullptr));
}

}  // namespace
