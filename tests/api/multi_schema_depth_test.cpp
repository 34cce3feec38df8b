// The multi-form query rebuilt for the wire refuses a condition nested deeper than the calling
// thread's stack carries with 9012, rather than walking it to the end of the stack; a condition
// deeper than any fixed bound of old, but within the stack, is rebuilt.
#include <gtest/gtest.h>
#include <zq/messages.h>

#include "api/multi_schema_wire.h"
#include "records/deep_chain.h"

namespace {

using namespace zqtest;

int Rebuild(const ZQMultiSchemaQualifierStruct *qualifier) {
    ZQMultiSchemaFuncQueryFromList sources = {0, nullptr};
    zqapi::MultiSchemaQuery query = {&sources, nullptr, qualifier, nullptr, nullptr, nullptr};
    ZqGetListEntryWithMultiSchemaFields17In arg = {};
    zqapi::WireArena arena;
    unsigned int detail = 0;
    return zqapi::MultiSchemaQueryToWire(query, &arg, &arena, &detail);
}

TEST(MultiSchemaDepth, TreesDeeperThanTheStackCarriesAreRefused) {
    struct Case {
        unsigned terms;
        int rc;
    } cases[] = {{200, 0}, {600, 0}, {200000, ZQ_ERROR_NESTED_TOO_DEEP}};
    for (const Case &c : cases)
        for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
            SCOPED_TRACE(testing::Message() << c.terms << " " << static_cast<int>(lean));
            auto *chain =
                Chain<ZQMultiSchemaQualifierStruct, ZQMultiSchemaRelOpStruct>(c.terms, lean);
            OnSmallStack([&] { EXPECT_EQ(Rebuild(chain), c.rc); });
            FreeZQMultiSchemaQualifierStruct(chain, TRUE);
        }
}

}  // namespace
