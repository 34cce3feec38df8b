// The multi-form query rebuilt for the wire refuses a condition nested deeper than the wire
// carries with the encoding message, rather than walking it to the end of the stack.
#include <gtest/gtest.h>
#include <zq/messages.h>

#include "api/multi_schema_wire.h"
#include "records/deep_chain.h"
#include "wire/xdr_limits.h"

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

TEST(MultiSchemaDepth, TreesDeeperThanTheWireAreRefused) {
    struct Case {
        unsigned terms;
        int rc;
    } cases[] = {
        {200, 0}, {ZQ_WIRE_MAX_DEPTH + 1, ZQ_ERROR_XDR_ENCODE}, {200000, ZQ_ERROR_XDR_ENCODE}};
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
