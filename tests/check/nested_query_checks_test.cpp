// Queries inside queries, which the checks walk by recursion: a nesting deeper than the calling
// thread's stack carries (to the checks' walk or to the encoding) is refused with 9012 before the
// walk goes further, on a stack far too small for the whole of it, at the same level however
// deep the rest goes; one the stack carries passes as before.
#include <gtest/gtest.h>

#include "check_fixture.h"
#include "records/deep_queries.h"

namespace {

using namespace zqtest;

// A nesting the small stack of these checks always carries.
constexpr unsigned kCarried = 32;

struct Nesting {
    const char *what;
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

TEST_F(CheckTest, QueriesNestedDeeperThanTheStackCarriesAreRefused) {
    const Nesting cases[] = {
        {"subqueries", CheckPlain, ZQ_ERROR_BAD_QUERY_VALUE},
        {"value-set queries", [](unsigned n, ZQStatusList *s) { return CheckMulti(n, false, s); },
         0},
        // Every other level of these holds a recursive query too, a level of its own.
        {"joined and recursive forms",
         [](unsigned n, ZQStatusList *s) { return CheckMulti(n, true, s); }, 0},
    };
    for (const Nesting &c : cases) {
        std::vector<int> refused;  // the messages of the first refusal
        for (unsigned levels : {kCarried, 10000u, 100000u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << levels << " levels");
            Clear();
            int rc = c.check(levels, &status);
            if (levels == kCarried) {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(status.numItems, 0u);
                continue;
            }
            EXPECT_EQ(rc, ZQ_RETURN_ERROR);
            std::vector<int> got = numbers();
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got[0], ZQ_ERROR_NESTED_TOO_DEEP);
            for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], c.outerMessage) << i;
            // Each enclosing query adds its own after the refusal, and the refusal comes at the
            // same level whatever lies below it.
            if (c.outerMessage != 0) {
                EXPECT_GT(got.size(), size_t{kCarried});
            }
            if (refused.empty()) {
                refused = got;
            } else {
                EXPECT_EQ(got, refused);
            }
        }
    }
    Clear();
}

}  // namespace
