// The rows of a step that follow the rule, as the step tables take them from zqgen's row files
// (build/generated/zq_hop_rows_N_M.inc): every procedure of both versions whose record changes
// at the step is converted by its generated converter into the buffer named after the target
// record, with the release of what that converter built (see the engine for when it runs) and,
// on the result side, the release of what it replaced by copies in the reply. A step table defines
// ZQ_HOP_ARGUMENT_ROW and ZQ_HOP_RESULT_ROW as ZQ_RULE_ROW_KEPT or ZQ_RULE_ROW_SKIPPED (its own
// side kept) around the row file's include. A change the row file names without a generated
// converter stops the build: it needs a row of its own.
#ifndef ZQ_VERSIONS_RULE_ROWS_H
#define ZQ_VERSIONS_RULE_ROWS_H

#include <string.h>

#include <type_traits>

#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

#define ZQ_RULE_ROW_KEPT(procedure, convert, release, buffer, source, Target) \
    zqhop::Convert<convert, release>(procedure, buffer),
// A result row takes over what it reads: once converted, the reply's parts its converter replaced
// by copies are released and the rest leaves the record it read, so each part of a result is held
// by one record of the chain alone; a chain refused half-way releases each buffer whole.
#define ZQ_RULE_RESULT_ROW_KEPT(procedure, convert, release, buffer, source, Target)             \
    zqhop::Convert<&zqrule::ClearedOnFailure<convert, release>::Run,                             \
                   &zqhop::ReleaseWhole<Target, xdr_##Target>, &zqrule::TakenFrom<source>::Run>( \
        procedure, buffer),
#define ZQ_RULE_ROW_SKIPPED(procedure, convert, release, buffer, source, Target)
namespace zqrule {

// A failed conversion leaves its buffer holding nothing: what it built is released, what it
// shared with the reply stays the reply's.
template <auto F, auto R>
struct ClearedOnFailure;
template <typename S, typename D, int (*F)(S *, D *), void (*R)(D *)>
struct ClearedOnFailure<F, R> {
    static int Run(S *source, D *target) {
        int rc = F(source, target);
        if (rc != 0) {
            R(target);
            memset(target, 0, sizeof *target);
        } else if constexpr (std::is_same_v<decltype(target->control), ZqControlStruct12>) {
            // The strings of the control record a version-12 reply echoes are released after the
            // call; the copy made of an older reply's goes the same way once made.
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqControlStruct12),
                     reinterpret_cast<char *>(&target->control));
        }
        return rc;
    }
};

template <auto SourceRelease>
struct TakenFrom;
template <typename S, void (*SourceRelease)(S *)>
struct TakenFrom<SourceRelease> {
    static void Run(S *source) {
        SourceRelease(source);
        memset(source, 0, sizeof *source);
    }
};

}  // namespace zqrule

#define ZQ_HOP_OTHER_ROW(side, procedure, convert) zq_no_generated_converter_##convert,

#endif
