// The step between protocol versions 11 and 10: the control record becomes the form of versions
// 7 to 10 (the locale as a 16-byte language, no impersonation, no reserved properties), so every
// call with a control record is converted both ways by its generated converter. The user and
// group records and the encrypted envelope carry none and take the default (stub swapped). The
// list of entry blocks has no stub at 10 and passes unchanged. The result of the list of entries
// with fields from a version-9 server never reaches this step (the dispatcher skips it while the
// session notes that result).
#include "versions/rule_rows.h"

namespace {

#define ZQ_HOP_ARGUMENT_ROW ZQ_RULE_ROW_KEPT
#define ZQ_HOP_RESULT_ROW ZQ_RULE_ROW_SKIPPED
const zqhop::Row kArgumentRows[] = {
#include "zq_hop_rows_10_11.inc"
};
#undef ZQ_HOP_ARGUMENT_ROW
#undef ZQ_HOP_RESULT_ROW

#define ZQ_HOP_ARGUMENT_ROW ZQ_RULE_ROW_SKIPPED
#define ZQ_HOP_RESULT_ROW ZQ_RULE_RESULT_ROW_KEPT
const zqhop::Row kResultRows[] = {
#include "zq_hop_rows_10_11.inc"
};
#undef ZQ_HOP_ARGUMENT_ROW
#undef ZQ_HOP_RESULT_ROW

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo10, 10, zqhop::Side::Argument, kArgumentRows);
ZQ_HOP_STEP(kStepResponseFrom10, 10, zqhop::Side::Response, kResultRows);
