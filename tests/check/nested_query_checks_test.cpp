// Queries inside queries, which the checks walk by recursion: a nesting deeper than the wire
// could ever carry is refused with the encoding message before the walk goes further, on a
// stack far too small for the whole of it; one up to the bound passes as before.
#include <gtest/gtest.h>

#include "check_fixture.h"
#include "records/deep_queries.h"
#include "wire/xdr_limits.h"

namespace {

using namespace zqtest;

// Each level takes two optional members on the wire at least.
constexpr unsigned kDeepest = ZQ_WIRE_MAX_DEPTH / 2;

struct Nesting {
    const char *what;
    unsigned deepest;  // the most levels within the bound
    std::function<int(unsigned levels, ZQStatusList *)> check;
    // What each enclosing query adds after the refusal of a deeper one.
    int outerMessage;
};

int CheckPlain(unsigned levels, ZQStatusList *status) {
    ZQQualifierStruct *q = NestedSubqueries(levels);
    int rc = 0;
    OnSmallStack([&] { rc = ValidateZQQualifierStruct(q, TRUE, status); });
    FreeZQQualifierStruct(q, TRUE);
    return rc;
}

int CheckMulti(unsigned levels, bool joins, ZQStatusList *status) {
    ZQMultiSchemaQualifierStruct *q = NestedValueSetQueries(levels, joins);
    int rc = 0;
    OnSmallStack([&] { rc = ValidateZQMultiSchemaQualifierStruct(q, TRUE, status); });
    FreeZQMultiSchemaQualifierStruct(q, TRUE);
    return rc;
}

TEST_F(CheckTest, QueriesNestedDeeperThanTheWireCarriesAreRefused) {
    const Nesting cases[] = {
        {"subqueries", kDeepest, CheckPlain, ZQ_ERROR_BAD_QUERY_VALUE},
        {"value-set queries", kDeepest,
         [](unsigned n, ZQStatusList *s) { return CheckMulti(n, false, s); }, 0},
        // Every other level of these holds a recursive query too, a level of its own.
        {"joined and recursive forms", kDeepest * 2 / 3 + 1,
         [](unsigned n, ZQStatusList *s) { return CheckMulti(n, true, s); }, 0},
    };
    for (const Nesting &c : cases)
        for (unsigned levels : {c.deepest, c.deepest + 1, 10000u, 100000u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << levels << " levels");
            Clear();
            int rc = c.check(levels, &status);
            if (levels == c.deepest) {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(status.numItems, 0u);
                continue;
            }
            EXPECT_EQ(rc, ZQ_RETURN_ERROR);
            std::vector<int> expected(c.outerMessage != 0 ? 1 + kDeepest : 1, c.outerMessage);
            expected[0] = ZQ_ERROR_XDR_ENCODE;
            EXPECT_EQ(numbers(), expected);
        }
    Clear();
}

}  // namespace
