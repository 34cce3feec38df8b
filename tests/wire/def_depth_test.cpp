// Recursive definition records nested as deep as the calling thread's stack carries: assignment
// trees (arithmetic and function arms), filter-action assignments and menu trees (child menus of
// items) nested past that fail cleanly instead of exhausting the stack, trees deeper than any
// fixed bound of old but within it decode and free whole; and a short seeded run of the
// definition fuzz target.
#define ZQ_FUZZ_REPLAY
#include "../fuzz/def_fuzz.cpp"

#include "wire_fixture.h"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)

// Deeper than the old fixed bound of 512 levels, well within the 8 MiB of the test's thread.
constexpr int kDeepWithinTheStack = 2000;

Bytes Repeat(const Bytes &level, int times, const Bytes &end = {}) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), level.begin(), level.end());
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

class DefDepth : public WireTest {
  protected:
    // Decodes into zeroed storage, frees whatever was decoded, returns the decode's result.
    template <class T>
    bool DecodeFree(xdrproc_t proc, const Bytes &wire) {
        T record{};
        bool ok = Decode(proc, wire, &record);
        Free(proc, &record);
        return ok;
    }
};

TEST_F(DefDepth, AssignmentTreesPastTheLimitFail) {
    // arithmetic: assignType 4, present, operation, then the left operand
    const Bytes arith = Words({4, 1, 1});
    EXPECT_FALSE(DecodeFree<ZqAssignStruct8>(PROC(ZqAssignStruct8), Repeat(arith, 100000)));
    EXPECT_FALSE(DecodeFree<ZqAssignStruct4>(PROC(ZqAssignStruct4), Repeat(arith, 100000)));
    // function: assignType 5, present, function code, one parameter, which nests again
    const Bytes function = Words({5, 1, 7, 1});
    EXPECT_FALSE(DecodeFree<ZqAssignStruct8>(PROC(ZqAssignStruct8), Repeat(function, 100000)));
    // filter API: assignType 8, present, service name, one input value, which nests again
    const Bytes api = Cat({Words({8, 1}), Bytes(256, 0), Words({1})});
    EXPECT_FALSE(DecodeFree<ZqAssignStruct8>(PROC(ZqAssignStruct8), Repeat(api, 20000)));

    // Within the stack the tree decodes; every level's right operand is the void assignment.
    const int levels = kDeepWithinTheStack;
    Bytes shallow = Repeat(arith, levels, Words({0}));
    for (int i = 0; i < levels; ++i) shallow.insert(shallow.end(), {0, 0, 0, 0});
    ZqAssignStruct8 tree{};
    ASSERT_TRUE(Decode(PROC(ZqAssignStruct8), shallow, &tree));
    int depth = 0;
    for (const ZqAssignStruct8 *a = &tree; a->assignType == 4;
         a = &a->ZqAssignStruct8_u.arithOp->operandLeft)
        ++depth;
    EXPECT_EQ(depth, levels);
    Bytes again;
    ASSERT_TRUE(Encode(PROC(ZqAssignStruct8), &tree, &again));
    EXPECT_EQ(ToHex(again), ToHex(shallow));
    Free(PROC(ZqAssignStruct8), &tree);
}

TEST_F(DefDepth, DeepAssignmentsInsideActionListsFail) {
    // One set-fields action of layout 14: action 4, one field assignment whose value nests.
    Bytes wire = Cat({Words({1, 4, 1, 536870913}), Repeat(Words({4, 1, 1}), 100000)});
    EXPECT_FALSE(DecodeFree<ZqFilterActionList14>(PROC(ZqFilterActionList14), wire));
    // The same in an active-link set-fields action.
    wire = Cat({Words({1, 2, 1, 536870913}), Repeat(Words({4, 1, 1}), 100000)});
    EXPECT_FALSE(DecodeFree<ZqActiveLinkActionList14>(PROC(ZqActiveLinkActionList14), wire));
}

TEST_F(DefDepth, MenuTreesPastTheLimitFail) {
    // generation 15: menu type 1, one item, empty label, item type 2, child present, ...
    const Bytes level15 = Words({1, 1, 0, 2, 1});
    EXPECT_FALSE(DecodeFree<ZqCharMenuStruct15>(PROC(ZqCharMenuStruct15), Repeat(level15, 100000)));
    // generation 8: the label is a 255-byte buffer
    const Bytes level8 = Cat({Words({1, 1}), Bytes(256, 0), Words({2, 1})});
    EXPECT_FALSE(DecodeFree<ZqCharMenuStruct8>(PROC(ZqCharMenuStruct8), Repeat(level8, 20000)));
    const Bytes level2 = Cat({Words({1, 1}), Bytes(32, 0), Words({2, 1})});
    EXPECT_FALSE(DecodeFree<ZqCharMenuStruct2>(PROC(ZqCharMenuStruct2), Repeat(level2, 50000)));
    // The limit holds inside a call result as well.
    Bytes reply = Cat({Bytes(100, 0), Words({0}), Repeat(level15, 100000)});
    EXPECT_FALSE(DecodeFree<ZqGetCharMenu15Out>(PROC(ZqGetCharMenu15Out), reply));

    // A tree within the stack decodes, encodes back to the same bytes and frees whole.
    const int levels = kDeepWithinTheStack;
    Bytes shallow = Repeat(level15, levels, Words({0}));
    ZqCharMenuStruct15 menu{};
    ASSERT_TRUE(Decode(PROC(ZqCharMenuStruct15), shallow, &menu));
    Bytes again;
    ASSERT_TRUE(Encode(PROC(ZqCharMenuStruct15), &menu, &again));
    EXPECT_EQ(ToHex(again), ToHex(shallow));
    Free(PROC(ZqCharMenuStruct15), &menu);

    // A complete tree deeper than the stack carries fails: the stack's bound stops it, not the
    // end of the stream.
    Bytes deep = Repeat(level15, 200000, Words({0}));
    EXPECT_FALSE(DecodeFree<ZqCharMenuStruct15>(PROC(ZqCharMenuStruct15), deep));
}

TEST(DefFuzzReplay, ArbitraryRepliesDecodeAndFreeCleanly) {
    EXPECT_GT(deffuzz::Replay(20000), 20000u);
    // Leave no session or test converter behind for the tests that follow.
    ZqWireSetConverter(nullptr);
    ZqUnbindSession(deffuzz::Block());
}

}  // namespace
}  // namespace wiretest
