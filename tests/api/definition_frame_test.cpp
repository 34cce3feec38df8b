// The helpers of the definition calls: the moves of wire text-string lists into the caller's
// (counts, ownership, allocation failure), the lengths code set and the bounded name copies.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "api/definition_frame.h"
#include "base/record_alloc.h"

namespace {

ZqTextStringList WireList(const std::vector<std::string> &texts) {
    ZqTextStringList list = {static_cast<u_int>(texts.size()), nullptr};
    if (texts.empty()) return list;
    list.ZqTextStringList_val =
        static_cast<ZqTextString *>(calloc(texts.size(), sizeof(ZqTextString)));
    for (size_t i = 0; i < texts.size(); ++i) {
        list.ZqTextStringList_val[i].ZqTextString_len = static_cast<u_int>(texts[i].size() + 1);
        list.ZqTextStringList_val[i].ZqTextString_val = strdup(texts[i].c_str());
    }
    return list;
}

using Move = int (*)(ZQTextStringList *, ZqTextStringList *);

struct MoveCase {
    const char *name;
    Move move;
};

class TextListMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TextListMove, MovesEveryStringAndEmptiesTheSource) {
    ZqTextStringList src = WireList({"one", "", "three"});
    ZQTextStringList dst = {7, nullptr};
    ASSERT_EQ(GetParam().move(&dst, &src), 0);
    ASSERT_EQ(dst.numItems, 3u);
    EXPECT_STREQ(dst.stringList[0], "one");
    EXPECT_STREQ(dst.stringList[1], "");
    EXPECT_STREQ(dst.stringList[2], "three");
    // The source holds nothing any more: count 0 and no array.
    EXPECT_EQ(src.ZqTextStringList_len, 0u);
    EXPECT_EQ(src.ZqTextStringList_val, nullptr);
    FreeZQTextStringList(&dst, FALSE);
}

TEST_P(TextListMove, EmptySourceGivesAnEmptyList) {
    ZqTextStringList src = {0, nullptr};
    ZQTextStringList dst = {5, reinterpret_cast<char **>(&src)};  // stale caller values
    ASSERT_EQ(GetParam().move(&dst, &src), 0);
    EXPECT_EQ(dst.numItems, 0u);
    EXPECT_EQ(dst.stringList, nullptr);
}

TEST_P(TextListMove, AllocationFailureReleasesTheSource) {
    ZqTextStringList src = WireList({"a", "b"});
    ZQTextStringList dst = {0, nullptr};
    ZqRecordFailAllocation(1);
    int rc = GetParam().move(&dst, &src);
    ZqRecordFailAllocation(0);
    EXPECT_EQ(rc, ZQ_ERROR_NO_MEMORY);
    EXPECT_EQ(dst.stringList, nullptr);
    EXPECT_EQ(src.ZqTextStringList_len, 0u);
    EXPECT_EQ(src.ZqTextStringList_val, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Both, TextListMove,
                         ::testing::Values(MoveCase{"ZqTSLToZQTSL", ZqTSLToZQTSL},
                                           MoveCase{"Steal", StealZqTextStringList}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LengthsCodeSet, MinusTwoSelectsTheServerCodeSet) {
    ZQSessionControlBlock session = {};
    session.wire.serverCodeSet = 42;
    EXPECT_EQ(getLengthsCodeSet(&session, -2), 42);
    EXPECT_EQ(getLengthsCodeSet(&session, -1), -1);
    EXPECT_EQ(getLengthsCodeSet(&session, 0), 0);
    EXPECT_EQ(getLengthsCodeSet(&session, 7), 7);
}

TEST(CopyName, StopsAt254BytesAndTerminates) {
    std::string wire(400, 'n');
    ZQNameType name;
    memset(name, 'x', sizeof name);
    zqapi::CopyName(name, wire.c_str());
    EXPECT_EQ(strlen(name), 254u);
    zqapi::CopyName(name, nullptr);
    EXPECT_STREQ(name, "");
    char fixed[255];
    memset(fixed, 'f', sizeof fixed);  // no terminator at all
    zqapi::CopyName(name, fixed);
    EXPECT_EQ(strlen(name), 254u);
}

}  // namespace
