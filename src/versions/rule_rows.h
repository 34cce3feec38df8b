// The rows of a step that follow the rule, as the step tables take them from zqgen's row files
// (build/generated/zq_hop_rows_N_M.inc): every procedure of both versions whose record changes
// at the step is converted by its generated converter into the buffer named after the target
// record, the release of what that converter built running at the buffer's reuse, after the call
// and at the session's end. A step table defines ZQ_HOP_ARGUMENT_ROW and ZQ_HOP_RESULT_ROW as
// ZQ_RULE_ROW_KEPT or ZQ_RULE_ROW_SKIPPED (its own side kept) around the row file's include. A
// change the row file names without a generated converter stops the build: it needs a row of its
// own.
#ifndef ZQ_VERSIONS_RULE_ROWS_H
#define ZQ_VERSIONS_RULE_ROWS_H

#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

#define ZQ_RULE_ROW_KEPT(procedure, convert, release, buffer) \
    zqhop::Convert<convert, release>(procedure, buffer),
#define ZQ_RULE_ROW_SKIPPED(procedure, convert, release, buffer)
#define ZQ_HOP_OTHER_ROW(side, procedure, convert) zq_no_generated_converter_##convert,

#endif
