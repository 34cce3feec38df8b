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

#include <string.h>

#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

#define ZQ_RULE_ROW_KEPT(procedure, convert, release, buffer) \
    zqhop::Convert<convert, release>(procedure, buffer),
// A result row releases only the control record its converter rebuilt: the rest of what the
// converter built is reached by the result handed up and goes to the API call with it.
// The control record of the result it reads is released once its copy is made: the reply's
// authentication bytes and properties go nowhere else.
#define ZQ_RULE_RESULT_ROW_KEPT(procedure, convert, release, buffer)                          \
    zqhop::Convert<&zqrule::ReleasingSourceControl<convert>::Run,                             \
                   &zqrule::ReleaseControlOf<zqhop::ConverterOf<convert>::Target>>(procedure, \
                                                                                   buffer),
#define ZQ_RULE_ROW_SKIPPED(procedure, convert, release, buffer)
namespace zqrule {

inline void FreeControl(ZqControlStruct12 *c) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqControlStruct12), reinterpret_cast<char *>(c));
}
inline void FreeControl(ZqControlStruct11 *c) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqControlStruct11), reinterpret_cast<char *>(c));
}
inline void FreeControl(ZqControlStruct6 *c) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqControlStruct6), reinterpret_cast<char *>(c));
}
template <typename R>
void ReleaseControlOf(R *record) {
    FreeControl(&record->control);
    memset(&record->control, 0, sizeof record->control);
}

template <auto F>
struct ReleasingSourceControl;
template <typename S, typename D, int (*F)(S *, D *)>
struct ReleasingSourceControl<F> {
    static int Run(S *source, D *target) {
        int rc = F(source, target);
        ReleaseControlOf(source);
        return rc;
    }
};

}  // namespace zqrule

#define ZQ_HOP_OTHER_ROW(side, procedure, convert) zq_no_generated_converter_##convert,

#endif
