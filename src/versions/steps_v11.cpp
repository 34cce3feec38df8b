// The step between protocol versions 12 and 11: the control record changes form (fixed 31-byte
// names, the older password form), so nearly every call is converted both ways by its generated
// converter. The user and group records have no control record; their converters only narrow the
// names (cut to the whole characters that fit in the older bound) into storage released with the
// buffer. The encrypted envelope and the results of the user and group calls are the same at both
// versions and take the default (stub swapped). The fifteen procedures new at version 12 have no
// stub at 11 and pass unchanged.
#include "versions/rule_rows.h"

namespace {

#define ZQ_HOP_ARGUMENT_ROW ZQ_RULE_ROW_KEPT
#define ZQ_HOP_RESULT_ROW ZQ_RULE_ROW_SKIPPED
const zqhop::Row kArgumentRows[] = {
#include "zq_hop_rows_11_12.inc"
};
#undef ZQ_HOP_ARGUMENT_ROW
#undef ZQ_HOP_RESULT_ROW

#define ZQ_HOP_ARGUMENT_ROW ZQ_RULE_ROW_SKIPPED
#define ZQ_HOP_RESULT_ROW ZQ_RULE_RESULT_ROW_KEPT
const zqhop::Row kResultRows[] = {
#include "zq_hop_rows_11_12.inc"
};
#undef ZQ_HOP_ARGUMENT_ROW
#undef ZQ_HOP_RESULT_ROW

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo11, 11, zqhop::Side::Argument, kArgumentRows);
ZQ_HOP_STEP(kStepResponseFrom11, 11, zqhop::Side::Response, kResultRows);
