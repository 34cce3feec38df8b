// What the steps between protocol versions 10 and 7 share: custom rows with a buffer of their
// own, the control record that heads a record of those versions, and the data-type checks of the
// entry and field calls.
#ifndef ZQ_VERSIONS_OLD_STEPS_H
#define ZQ_VERSIONS_OLD_STEPS_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "base/record_alloc.h"
#include "versions/hop_engine.h"
#include "zq_schema.h"

extern "C" {
/* The authentication string of a version-10 control record in the version-9 form, in place: the
 * caller's text (the length before the first colon, bounded by the bytes after it) at the start,
 * zeros up to the unchanged count. Bytes without a colon stay as they are. */
void ZQMapV10ControlToV9(ZqControlStruct6 *control);
/* TRUE when no value of the list has a data type that servers before version 9 (currency, date,
 * time of day) or before version 8 (those, attachment pools, views, displays) lack; a NULL list
 * passes. The first value of such a type ends the test. */
ZQBoolean IsDataTypeSupportedInPreV9(unsigned int dataType);
ZQBoolean IsDataTypeSupportedInPreV8(unsigned int dataType);
ZQBoolean AreFieldValuesSupportedInPreV9(const ZqFieldValueList *fieldValueList);
ZQBoolean AreFieldValuesSupportedInPreV8(const ZqFieldValueList *fieldValueList);
}

namespace zqold {

// A custom row with a buffer of its own: the engine knows a step's buffers by the rows naming
// them.
template <zqhop::CustomStep F>
constexpr zqhop::Row CustomWith(const char *procedure, const char *buffer) {
    zqhop::Row r = zqhop::Custom<F>(procedure);
    r.buffer = buffer;
    return r;
}

// Every record of versions 7 to 10 with a control record begins with it.
inline ZqControlStruct6 *Control6Of(void *record) {
    return static_cast<ZqControlStruct6 *>(record);
}

using zqhop::ReleaseMember;

// The element array of a counted list (the elements are another record's), left empty.
template <typename L>
void FreeElements(L *list) {
    struct Counted {
        u_int len;
        void *val;
    };
    static_assert(sizeof(L) == sizeof(Counted), "a counted list");
    auto *c = reinterpret_cast<Counted *>(list);
    ZqRecordFree(c->val);
    c->len = 0;
    c->val = nullptr;
}

template <typename R>
void ReleaseActionArrays(R *r) {
    FreeElements(&r->actionList);
    FreeElements(&r->elseList);
}

// Filters, escalations and active links between versions 10, 9 and 8: the same members in the
// same order, only the two action lists of another element form. The new action arrays share
// the actions' contents with the record handed in; the buffer owns the arrays alone.
template <typename Src, typename Dst, auto Convert, bool RewriteAuthentication>
void *WorkflowActions(zqhop::Call &call) {
    static_assert(sizeof(Src) == sizeof(Dst), "one layout");
    static_assert(offsetof(Src, actionList) == offsetof(Dst, actionList), "one layout");
    static_assert(offsetof(Src, elseList) == offsetof(Dst, elseList), "one layout");
    auto *src = static_cast<Src *>(call.record());
    auto *dst = static_cast<Dst *>(
        call.Buffer(sizeof(Dst), &zqhop::ReleaseOf<ReleaseActionArrays<Dst>>::Run));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    if constexpr (RewriteAuthentication) ZQMapV10ControlToV9(&src->control);
    memcpy(static_cast<void *>(dst), src, sizeof *dst);
    memset(&dst->actionList, 0, sizeof dst->actionList);
    memset(&dst->elseList, 0, sizeof dst->elseList);
    int rc = Convert(&src->actionList, &dst->actionList);
    if (rc == 0) rc = Convert(&src->elseList, &dst->elseList);
    if (rc != 0) {
        ReleaseActionArrays(dst);
        return call.Fail(rc);
    }
    return call.Swap(dst);
}

// A result's control record and status list move up into the converted record, which holds them
// alone from then on.
template <typename Src, typename Dst>
void MoveControl(Src *src, Dst *dst) {
    dst->control = src->control;
    dst->status = src->status;
    memset(&src->control, 0, sizeof src->control);
    memset(&src->status, 0, sizeof src->status);
}

// When a later step refuses the result, what these steps built goes with the buffer: the control
// record and status moved up from the reply and the converted list (the reply itself is released
// apart).
template <typename R, typename L, bool_t (*Routine)(XDR *, L *), L R::*List>
void ReleaseBuilt(R *r) {
    ReleaseMember(xdr_ZqControlStruct6, &r->control);
    ReleaseMember(Routine, &(r->*List));
    ReleaseMember(xdr_ZqStatusList6, &r->status);
}
template <typename R, typename L, bool_t (*Routine)(XDR *, L *), L R::*List>
constexpr zqhop::Release kReleaseBuilt = &zqhop::ReleaseOf<ReleaseBuilt<R, L, Routine, List>>::Run;

}  // namespace zqold

#endif
