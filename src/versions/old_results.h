// The result steps between protocol versions 8, 9 and 10 that bring a definition read back into
// the newer form. The step's buffer takes over the whole reply:
// - the members both forms hold alike are moved, so the reply holds nothing of them afterwards
//   and each part of the result is held by one record of the chain alone;
// - the members of another form are converted into the buffer; once every conversion succeeded
//   the reply's members are released: a rebuilt member's source whole, a shallow action list's
//   element arrays alone (the actions went on in the new arrays);
// - a failed conversion releases what the buffer built and leaves the reply as it came (the
//   engine releases it with the refused chain); the buffer is left zeroed;
// - the buffer's release, run only when a later step refuses the result, releases the whole
//   record, which then holds everything the caller would have got.
// Members the newer form adds stay empty.
#ifndef ZQ_VERSIONS_OLD_RESULTS_H
#define ZQ_VERSIONS_OLD_RESULTS_H

#include <string.h>

#include <type_traits>

#include <zq/messages.h>

#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "zq_schema.h"

namespace zqold {

template <typename F, typename T>
void MoveMember(F &from, T &to) {
    static_assert(sizeof(F) == sizeof(T), "one form");
    memcpy(static_cast<void *>(&to), static_cast<const void *>(&from), sizeof(T));
    memset(static_cast<void *>(&from), 0, sizeof(F));
}

// The members of the results these steps convert, by name; a member moves where both records
// have it in one form.
// clang-format off
#define ZQOLD_RESULT_MEMBERS(X)                                                                 \
    X(control) X(status) X(existList) X(nameList) X(schema) X(schemaList) X(groupList)          \
    X(groupListList) X(admingrpList) X(admingrpListList) X(getListFields) X(getListFieldsList)  \
    X(sortList) X(sortListList) X(defaultVui) X(defaultVuiList) X(helpText) X(helpTextList)     \
    X(timestamp) X(timestampList) X(owner) X(ownerList) X(ownersList) X(lastChanged)            \
    X(lastChangedList) X(changeDiary) X(changeDiaryList) X(objPropList) X(objPropListList)      \
    X(fieldName) X(fieldNameList) X(fieldIdList) X(dataType) X(dataTypeList) X(option)          \
    X(optionList) X(createMode) X(createModeList) X(defaultVal) X(defaultValList)               \
    X(permissions) X(permissionList) X(dInstanceList) X(dInstanceListList) X(refreshCode)       \
    X(refreshCodeList) X(order) X(orderList) X(workflowConnect) X(workflowConnectList) X(opSet) \
    X(opSetList) X(enable) X(enableList) X(query) X(queryList) X(escalationTm)                  \
    X(escalationTmList) X(executeMask) X(executeMaskList) X(controlField) X(controlFieldList)   \
    X(focusField) X(focusFieldList)
// clang-format on

// One form: the same type, or inline counted arrays (whose types have no name, so that each
// record has its own) of the same element type.
#define ZQOLD_MOVE_ALIKE(member)                                                      \
    if constexpr (requires {                                                          \
                      src->member;                                                    \
                      dst->member;                                                    \
                  }) {                                                                \
        if constexpr (std::is_same_v<decltype(src->member), decltype(dst->member)>) { \
            MoveMember(src->member, dst->member);                                     \
        } else if constexpr (requires {                                               \
                                 src->member.member##_val;                            \
                                 dst->member.member##_val;                            \
                             }) {                                                     \
            if constexpr (std::is_same_v<decltype(src->member.member##_val),          \
                                         decltype(dst->member.member##_val)>)         \
                MoveMember(src->member, dst->member);                                 \
        }                                                                             \
    }

template <typename Src, typename Dst>
void MoveAlike(Src *src, Dst *dst) {
    ZQOLD_RESULT_MEMBERS(ZQOLD_MOVE_ALIKE)
}

#undef ZQOLD_MOVE_ALIKE

template <auto Routine>
struct RoutineOf;
template <typename R, bool_t (*Routine)(XDR *, R *)>
struct RoutineOf<Routine> {
    using Record = R;
};

template <auto P>
struct MemberOf;
template <typename R, typename M, M R::*P>
struct MemberOf<P> {
    using Type = M;
};

// Everything a record holds released through its routine, the record left empty.
template <auto Routine>
void Whole(typename RoutineOf<Routine>::Record *record) {
    ReleaseMember(Routine, record);
}

// The element arrays of a list of shallow lists (the inner ones, then the outer one).
template <typename LL>
void FreeNestedElements(LL *list) {
    auto &[count, lists] = *list;
    for (u_int i = 0; lists != nullptr && i < count; ++i) FreeElements(&lists[i]);
    FreeElements(list);
}

// One member of another form: its converter from the reply's member into the buffer's, the
// release of what the converter built there, and that of the reply's member once converted.
// Both releases leave the member empty.
template <auto From, auto To, auto Convert, auto Built, auto Taken>
struct Changed {
    template <typename S, typename D>
    static int Run(S *s, D *d) {
        return Convert(&(s->*From), &(d->*To));
    }
    template <typename D>
    static void Undo(D *d) {
        Built(&(d->*To));
    }
    template <typename S>
    static void Take(S *s) {
        Taken(&(s->*From));
    }
};

// A member rebuilt by its converter (the buffer owns the copy), given with the routines of both
// forms.
template <auto From, auto To, auto Convert, auto FromRoutine, auto ToRoutine>
using Rebuilt = Changed<From, To, Convert, &Whole<ToRoutine>, &Whole<FromRoutine>>;
// An action list converted shallowly: a new element array over the reply's actions.
template <auto From, auto To, auto Convert>
using Shallow = Changed<From, To, Convert, &FreeElements<typename MemberOf<To>::Type>,
                        &FreeElements<typename MemberOf<From>::Type>>;
// A list of action lists converted shallowly: new outer and inner arrays over the reply's actions.
template <auto From, auto To, auto Convert>
using ShallowNested = Changed<From, To, Convert, &FreeNestedElements<typename MemberOf<To>::Type>,
                              &FreeNestedElements<typename MemberOf<From>::Type>>;

// The result step of a record Src whose newer form Dst (written by DstRoutine) differs in the
// Changes' members.
template <typename Src, typename Dst, auto DstRoutine, typename... Changes>
void *TakeOver(zqhop::Call &call) {
    static_assert(std::is_same_v<typename RoutineOf<DstRoutine>::Record, Dst>, "Dst's routine");
    auto *src = static_cast<Src *>(call.record());
    auto *dst =
        static_cast<Dst *>(call.Buffer(sizeof(Dst), &zqhop::ReleaseOf<Whole<DstRoutine>>::Run));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    int rc = 0;
    if (!(... && ((rc = Changes::Run(src, dst)) == 0))) {
        (Changes::Undo(dst), ...);
        memset(static_cast<void *>(dst), 0, sizeof *dst);
        return call.Fail(rc);
    }
    (Changes::Take(src), ...);
    MoveAlike(src, dst);
    return call.Swap(dst);
}

// The changes of a row, by member name: a rebuilt member (with the record forms of its two
// routines), the two action lists of a filter, escalation or active link, and the two lists of
// action lists of several.
#define ZQOLD_REBUILT(Src, Dst, member, Convert, From, To) \
    zqold::Rebuilt<&Src::member, &Dst::member, Convert, xdr_##From, xdr_##To>
#define ZQOLD_ACTIONS(Src, Dst, Convert)                         \
    zqold::Shallow<&Src::actionList, &Dst::actionList, Convert>, \
        zqold::Shallow<&Src::elseList, &Dst::elseList, Convert>
#define ZQOLD_ACTION_LISTS(Src, Dst, Convert)                                  \
    zqold::ShallowNested<&Src::actionListList, &Dst::actionListList, Convert>, \
        zqold::ShallowNested<&Src::elseListList, &Dst::elseListList, Convert>

template <typename Src, typename Dst, auto DstRoutine, typename... Changes>
constexpr zqhop::Row Result(const char *procedure, const char *buffer) {
    return CustomWith<TakeOver<Src, Dst, DstRoutine, Changes...>>(procedure, buffer);
}

}  // namespace zqold

#endif
