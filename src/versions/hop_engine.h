// The hop engine: one engine runs every version mapper, each step between two adjacent protocol
// versions being a table of rows. A call is known by its stub only; the stub table of the stubs
// layer says which procedure and version a stub is, and which stub the same procedure has at the
// other version of the step.
//
// How one mapper call runs (step N+1 -> N on the argument side, N -> N+1 on the response side):
//   1. No session bound to the thread: NULL, stub unchanged.
//   2. The stub is not one of the step's upper (argument side) or lower (response side) version:
//      record and stub pass unchanged. The status-only stub and every stub of another version
//      pass so.
//   3. The procedure has a row in the step's table: the row decides (below).
//   4. No row: the default. The procedure has a stub at the other version: the stub is swapped
//      and the record passes; it has none: stub and record pass unchanged (the server of the
//      older version refuses the procedure as an RPC failure).
//
// How a step table is written: one array of rows, then one ZQ_HOP_STEP line naming the step's
// lower version and its side; the table of the library's mappers (mapper_table.cpp) lists the
// steps. A table holds only the rows in which the step differs from the default:
//
//   const zqhop::Row kRows[] = {
//       zqhop::Convert<V21ToV15ZqCreateSchemaIn, ZqGenReleaseV21ToV15ZqCreateSchemaIn>(
//           "zqcreateschema", "ptrZqCreateSchema15In"),
//       zqhop::Missing("zqaddobjects"),
//       zqhop::Refuse("zqexport", ZQ_ERROR_...),
//       zqhop::Through("zqcreatemultiplefields"),
//       zqhop::Check<DataTypesOf8>("zqsetentry"),
//       zqhop::Check<DataTypesOf8, V9ToV8ZqSetEntryIn, ReleaseOf8>("zqsetentry", "argSetEntry8In"),
//       zqhop::Custom<EmulateListSchemaWithAlias>("zqgetlistschemawithalias"),
//   };
//   ZQ_HOP_STEP(kStepArgumentTo20, 20, zqhop::Side::Argument, kRows);
//
// Row kinds:
//   Pass      the stub is swapped, the record passes (the default, written where a reader would
//             otherwise expect a conversion).
//   Through   not a case of the step: stub and record pass unchanged.
//   Missing   Refuse with 288: the lower version lacks the procedure.
//   Refuse    the call is refused with the message: the stub becomes the status-only stub, the
//             session holds the number, the record handed on is the number's record; the
//             dispatcher fails the call (before the RPC on the argument side).
//   Convert   the converter fills the step's named buffer from the record. Buffers are per
//             session, step, side and name (rows of one step naming one buffer share it), made
//             zeroed on first use (154 when that fails) and zeroed before each use. A non-zero
//             converter result is refused with that number. The stub is swapped and the buffer
//             handed on. Rows name the release of everything their converter builds into the
//             buffer (never what it shares with the record it was made from):
//             - argument buffers run it before each reuse, at the clean-up after the RPC and when
//               the session ends;
//             - on the result side what a conversion built goes on to the API call with the
//               result, so the release runs only when a later result step refuses the result:
//               then what the chain built so far and the reply it started from are released,
//               since the caller gets none of it.
//             A result row may also name a source release (Convert<F, R, S>): run on the record
//             it converted from once the conversion succeeded, it frees what the converter
//             replaced by copies of its own (no record reaches it any more), so nothing of the
//             reply is lost.
//   Check     the checker reads the record; a non-zero result is refused with that number, else
//             the row goes on as Pass (no converter given) or as Convert.
//   Custom    the function does the step itself through a Call (below): swap, buffers, refuse.
//
// Converters are the generated and hand-written ones of this layer, typed: int (Src *, Dst *) or
// int (const Src *, Dst *); releases void (Dst *). The buffer's size is the size of Dst.
#ifndef ZQ_VERSIONS_HOP_ENGINE_H
#define ZQ_VERSIONS_HOP_ENGINE_H

#include <stddef.h>
#include <stdlib.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include <zq/messages.h>

#include "stubs/stub_call.h"
#include "versions/mapper_slots.h"
#include "versions/mapper_table.h"

namespace zqhop {

enum class Side : uint8_t { Argument, Response };
enum class Do : uint8_t { Pass, Through, Refuse, Convert, Check, Custom };

struct Row;
struct Step;
class Call;

using Converter = int (*)(void *source, void *target);
using Release = void (*)(void *target);
using Checker = int (*)(const void *record);
using CustomStep = void *(*)(Call &call);

struct Row {
    const char *procedure;  // the procedure's stub name without its version ("zqgetschema")
    Do action;
    Converter convert = nullptr;
    Release release = nullptr;
    size_t size = 0;               // of the converter's target record
    const char *buffer = nullptr;  // the buffer's name within the step and side
    int message = 0;               // Refuse: the message number
    Checker check = nullptr;
    CustomStep custom = nullptr;
    // Convert, result side: after a conversion, releases what the source record held that the
    // converted record no longer reaches (the members the converter rebuilt as copies of its own);
    // left empty, so that nothing of the reply is lost per call.
    Release sourceRelease = nullptr;
};

struct Step {
    unsigned int version;  // the lower version of the step
    Side side;
    const Row *rows;
    size_t count;
};

#define ZQ_HOP_STEP(name, version, side, rows) \
    extern const zqhop::Step name;             \
    const zqhop::Step name = {version, side, rows, sizeof(rows) / sizeof((rows)[0])}
// A step in which every procedure takes the default.
#define ZQ_HOP_PLAIN_STEP(name, version, side) \
    extern const zqhop::Step name;             \
    const zqhop::Step name = {version, side, nullptr, 0}

// The steps of the library, by side and lower version (mapper_table.cpp); NULL where a step has
// no table yet.
const Step *StepOf(Side side, unsigned int version);

// One mapper call of a custom row.
class Call {
  public:
    Call(const Step &step, const Row &row, unsigned procedure, ZqMapperSlots *slots, int *error,
         ZqStubProc *stub, void *record, ZqStubProc target)
        : step_(step),
          row_(row),
          procedure_(procedure),
          slots_(slots),
          error_(error),
          stub_(stub),
          record_(record),
          target_(target) {}

    const Step &step() const { return step_; }
    const Row &row() const { return row_; }
    void *record() const { return record_; }
    ZqStubProc stub() const { return *stub_; }
    // The same procedure's stub at the other version of the step (NULL when it has none).
    ZqStubProc target() const { return target_; }

    // The stub becomes the target (or the given stub) and the record is handed on.
    void *Swap(void *record);
    void *SwapTo(ZqStubProc stub, void *record);
    // Refuses the call with a message number (never 0).
    void *Fail(int message);
    // The buffer the row names, released of its last conversion and zeroed; the release is kept
    // for its next reuse and the session's end. NULL when the row names none or it cannot be made
    // (the call is then to be refused with 154).
    void *Buffer(size_t size, Release release);
    // The row's converter into the row's buffer: Convert as a row does it.
    void *Convert();

  private:
    const Step &step_;
    const Row &row_;
    unsigned procedure_;  // the procedure number of the row
    ZqMapperSlots *slots_;
    int *error_;
    ZqStubProc *stub_;
    void *record_;
    ZqStubProc target_;
};

// Runs one mapper call of a step.
void *Run(const Step *step, ZqStubProc *stub, void *record);

// ---- row builders ------------------------------------------------------------------------------

template <auto F>
struct ConverterOf;
template <typename S, typename D, int (*F)(S *, D *)>
struct ConverterOf<F> {
    using Source = std::remove_const_t<S>;
    using Target = D;
    static int Run(void *s, void *d) { return F(static_cast<S *>(s), static_cast<D *>(d)); }
};

template <auto R>
struct ReleaseOf;
template <typename D, void (*R)(D *)>
struct ReleaseOf<R> {
    using Target = D;
    static void Run(void *d) { R(static_cast<D *>(d)); }
};

// Everything a record or member holds released through its XDR routine, the storage left zeroed.
template <typename R>
void ReleaseMember(bool_t (*routine)(XDR *, R *), R *member) {
    xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char *>(member));
    memset(static_cast<void *>(member), 0, sizeof *member);
}
// The same as a release of a whole record: ReleaseOf<ReleaseWhole<R, xdr_R>>::Run.
template <typename R, bool_t (*Routine)(XDR *, R *)>
void ReleaseWhole(R *record) {
    ReleaseMember(Routine, record);
}

// The release of one member that a converter built into its target (a deep copy, a rebuilt
// list), by the member's XDR routine; the member is left empty:
//   zqhop::MemberRelease<&ZqCreateField12In::limit, xdr_ZqFieldLimitStruct12>::Run
template <auto Member, auto Routine>
struct MemberRelease;
template <typename R, typename M, M R::*P, bool_t (*X)(XDR *, M *)>
struct MemberRelease<P, X> {
    static void Run(R *r) { ReleaseMember(X, &(r->*P)); }
};

// The release of the element array of a counted list member alone (the elements' storage is
// shared on), the list left empty:
//   zqhop::ArrayRelease<&ZqGetListGroup15Out::groupList, &ZqGroupInfoList15::ZqGroupInfoList15_len,
//                       &ZqGroupInfoList15::ZqGroupInfoList15_val>::Run
template <auto List, auto Len, auto Val>
struct ArrayRelease;
template <typename R, typename L, L R::*P, typename N, N L::*Count, typename E, E *L::*Array>
struct ArrayRelease<P, Count, Array> {
    static void Run(R *r) {
        free((r->*P).*Array);
        (r->*P).*Array = nullptr;
        (r->*P).*Count = 0;
    }
};

template <auto C>
struct CheckerOf;
template <typename S, int (*C)(const S *)>
struct CheckerOf<C> {
    static int Run(const void *r) { return C(static_cast<const S *>(r)); }
};

template <auto F>
constexpr Release ReleaseFor() {
    if constexpr (std::is_null_pointer_v<decltype(F)>)
        return nullptr;
    else
        return &ReleaseOf<F>::Run;
}

constexpr Row Pass(const char *procedure) {
    return Row{procedure, Do::Pass};
}
constexpr Row Through(const char *procedure) {
    return Row{procedure, Do::Through};
}
constexpr Row Refuse(const char *procedure, int message) {
    Row r{procedure, Do::Refuse};
    r.message = message;
    return r;
}
// The procedure has no stub at the lower version: refused with 288 instead of reaching a server
// that lacks it.
constexpr Row Missing(const char *procedure) {
    return Refuse(procedure, ZQ_ERROR_CALL_NOT_SUPPORTED);
}
template <auto F, auto R = nullptr, auto S = nullptr>
constexpr Row Convert(const char *procedure, const char *buffer) {
    using Target = typename ConverterOf<F>::Target;
    if constexpr (!std::is_null_pointer_v<decltype(R)>)
        static_assert(sizeof(typename ReleaseOf<R>::Target) == sizeof(Target),
                      "a release of another record than the converter's");
    if constexpr (!std::is_null_pointer_v<decltype(S)>)
        static_assert(
            sizeof(typename ReleaseOf<S>::Target) == sizeof(typename ConverterOf<F>::Source),
            "a source release of another record than the converter's source");
    Row r{procedure, Do::Convert};
    r.convert = &ConverterOf<F>::Run;
    r.release = ReleaseFor<R>();
    r.sourceRelease = ReleaseFor<S>();
    r.size = sizeof(Target);
    r.buffer = buffer;
    return r;
}
template <auto C>
constexpr Row Check(const char *procedure) {
    Row r{procedure, Do::Check};
    r.check = &CheckerOf<C>::Run;
    return r;
}
template <auto C, auto F, auto R = nullptr>
constexpr Row Check(const char *procedure, const char *buffer) {
    Row r = Convert<F, R>(procedure, buffer);
    r.action = Do::Check;
    r.check = &CheckerOf<C>::Run;
    return r;
}
template <CustomStep F>
constexpr Row Custom(const char *procedure) {
    Row r{procedure, Do::Custom};
    r.custom = F;
    return r;
}

// ---- stub identity ------------------------------------------------------------------------------

// The descriptor of a stub of the stub table; NULL for any other function (the status-only
// stub, stand-ins, the second program's stubs).
const ZqStubDescriptor *DescriptorOf(ZqStubProc stub);
// The stub of a procedure (by its name without version) at a version; NULL when it has none.
ZqStubProc StubAt(const char *procedure, unsigned int version);
// The procedure's name without version of a descriptor ("zqgetschema" of "zqgetschema_21").
// Written into out (at least 64 bytes); false when the name has no version suffix.
bool ProcedureName(const ZqStubDescriptor *d, char *out, size_t size);

}  // namespace zqhop

ZQ_EXTERN_C_BEGIN

/* The clean-up after the RPC: releases what the argument mappers built into the buffer the call
 * was sent with (the buffer itself stays for its next use). */
void ZqMapperCleanParmIn(ZqStubProc stub, void *parmIn);

/* The mapping-error path: the stub becomes the status-only stub and the session holds the
 * number; gives the record that stands for the call from then on (the session's number), NULL
 * without a session. */
void *ReturnMappingError(ZqStubProc *rpcProc, int errorCode);

/* The status-only stub: a call that a mapper refused. Never sent; when called it gives the
 * session's status-only record holding the refusal's message. */
void *dummystatusonly_5(void *zqDummy, CLIENT *clnt);

ZQ_EXTERN_C_END

#endif
