// The six calls of a kind of workflow object (get one, set, create, delete, list, get several),
// written once over a table of the kind's attributes. A kind is a traits struct: its wire records,
// its call rows, its attribute table (how each attribute travels, where it sits in each wire
// record, its mask bits and its result-file label) and the checks in which it differs. The
// exported calls gather their arguments into an array in the table's order and run one of the
// templates below. Relies on the call frame, on the wire and caller records sharing one layout
// (asserted below) and on the in-place converters of workflow connections and menus.
#ifndef ZQ_API_WORKFLOW_FAMILY_H
#define ZQ_API_WORKFLOW_FAMILY_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

#include <zq/workflow.h>

#include "api/call_frame.h"
#include "api/definition_frame.h"
#include "check/validate.h"
#include "records/copy.h"
#include "recorder/call_grammar.h"
#include "recorder/recorder.h"
#include "versions/converters.h"

namespace zqapi::wf {

// The caller's and the wire's records of these calls share one memory layout.
static_assert(sizeof(ZQFilterActionStruct) == sizeof(ZqFilterActionStruct14));
static_assert(sizeof(ZQActiveLinkActionStruct) == sizeof(ZqActiveLinkActionStruct14));
static_assert(sizeof(ZQCharMenuStruct) == sizeof(ZqCharMenuStruct15));
static_assert(sizeof(ZQCharMenuItemStruct) == sizeof(ZqCharMenuItemStruct15));
static_assert(sizeof(ZQPropStruct) == sizeof(ZqPropStruct));
static_assert(sizeof(ZQPermissionStruct) == sizeof(ZqPermissionStruct));
static_assert(sizeof(ZQContainerOwnerObj) == sizeof(ZqContainerOwnerObj8));
static_assert(sizeof(ZQReferenceStruct) == sizeof(ZqReferenceStruct8));
static_assert(sizeof(ZQContainerInfo) == sizeof(ZqContainerInfoStruct8));
static_assert(sizeof(ZQWorkflowConnectStruct) == sizeof(ZqWorkflowConnectStruct8));
static_assert(sizeof(ZQEscalationTmStruct) == sizeof(ZqEscalationTmStruct));
static_assert(sizeof(ZQQualifierStruct) == sizeof(ZqQualifierStruct8));
static_assert(sizeof(ZQLocaleType) == sizeof(ZqLocaleType12));
static_assert(sizeof(ZQNameType) == sizeof(ZqNameType15));

// Every list of these calls: a count and an array, alike on both sides.
struct Header {
    u_int count;
    void *items;
};
static_assert(sizeof(Header) == sizeof(ZQPropList) && sizeof(Header) == sizeof(ZqPropList));

// How an attribute travels.
enum class Kind : unsigned char {
    Number,     // unsigned int (given by pointer); absent 0
    Enable,     // unsigned int; absent 1
    Text,       // a text; the answer's counted text is handed over; absent ""
    Name,       // a text; the answer's fixed buffer is copied into the caller's buffer
    List,       // a count and an array, handed over as they are; absent an empty list
    Props,      // a property list: out and back through the value movers; absent an empty list
    Qualifier,  // a qualifier record by value; absent operation 0
    Connect,    // a workflow connection: a converted copy goes out; absent type 0
    Menu,       // a character menu: a converted copy goes out; absent type 0
    Time,       // an escalation time by value; absent an interval of 300 seconds
    Stamp,      // a timestamp (answers only)
    Flag,       // a ZQBoolean by value, sent always (no mask bit)
};

constexpr long kNone = -1;

// One value printed (label, the caller's value) and item i of a get-multiple list.
using Printer = void (*)(const char *label, const void *value);
using ItemPrinter = void (*)(const char *label, const void *list, unsigned i);

struct Attr {
    Kind kind;
    unsigned size;    // Name: the caller's buffer
    unsigned getBit;  // 0: answered whenever asked
    long getAt;       // where the get answer holds it (kNone: not answered)
    unsigned setBit;  // 0: not a change (sent always or not at all)
    long setAt;       // in the set argument (kNone: not sent)
    long createAt;    // in the create argument (kNone: not sent)
    unsigned multiBit;
    long multiAt;  // the list in the get-multiple answer (kNone: none)
    const char *label;
    const char *multiLabel;
    Printer print;
    ItemPrinter printItem;
};

// The printers of one value and of one item of a list, by the caller's record.
template <typename T, void (*P)(const char *, const T *)>
void PrintOne(const char *label, const void *value) {
    P(label, static_cast<const T *>(value));
}
template <typename T, void (*P)(const char *, const T *)>
void PrintItem(const char *label, const void *list, unsigned i) {
    auto *h = static_cast<const Header *>(list);
    if (h->items != nullptr && i < h->count) P(label, &static_cast<const T *>(h->items)[i]);
}

void PrintNumber(const char *label, const unsigned *value);
void PrintStamp(const char *label, const ZQTimestamp *value);
void PrintText(const char *label, char *const *value);
void PrintDiary(const char *label, char *const *value);
void PrintName(const char *label, const char *value);
void PrintNameItem(const char *label, const ZQNameType *value);
void PrintLocaleItem(const char *label, const ZQLocaleType *value);
void PrintFlag(const char *label, const ZQBoolean *value);
void PrintProps(const char *label, const ZQPropList *value);
void PrintQualifier(const char *label, const ZQQualifierStruct *value);
void PrintConnect(const char *label, const ZQWorkflowConnectStruct *value);
void PrintFilterActions(const char *label, const ZQFilterActionList *value);
void PrintLinkActions(const char *label, const ZQActiveLinkActionList *value);
void PrintIds(const char *label, const ZQInternalIdList *value);
void PrintPermissions(const char *label, const ZQPermissionList *value);
void PrintOwners(const char *label, const ZQContainerOwnerObjList *value);
void PrintReferences(const char *label, const ZQReferenceList *value);
void PrintMenu(const char *label, const ZQCharMenuStruct *value);
void PrintTime(const char *label, const ZQEscalationTmStruct *value);
void PrintTimeItem(const char *label, const ZQEscalationTmStruct *value);

// Pointers into the wire records.
inline char *At(void *record, long offset) {
    return static_cast<char *>(record) + offset;
}

// Clears an output before the call (lists to no items, texts to NULL, buffers to "").
void ClearOutput(const Attr &a, void *to);
// The answer's value into the caller's record; 0 or a converter's message number.
int MoveOut(const Attr &a, char *from, void *to);
// The caller's value (NULL: absent) into an argument record, or the neutral value.
void FillIn(const Attr &a, const void *value, char *to);
// A get-multiple list into the caller's record; 0 or a converter's message number.
int MoveList(const Attr &a, char *from, void *to);

constexpr size_t kMaxAttrs = 24;

// What goes out converted: working copies of the connection and menu (released at the end) and
// the wire's views of the property lists.
struct Copies {
    ZQWorkflowConnectStruct connect = {};
    ZQCharMenuStruct menu = {};
    bool haveConnect = false, haveMenu = false;
    WireValues values;
    ZqPropList props[kMaxAttrs] = {};
    // A converted copy of each given connection or menu of the table and the view of each
    // property list; 0 or the result of adding the failure's message.
    int Make(const Attr *attrs, size_t count, const void *const *in, ZQStatusList *status);
    // Attribute i of the table (a connection, menu or property list) into the argument record.
    void Fill(size_t i, const Attr &a, const void *value, char *to) const;
    static bool Converted(const Attr &a) {
        return a.kind == Kind::Connect || a.kind == Kind::Menu || a.kind == Kind::Props;
    }
    ~Copies();

  private:
    // 0, a message number, or kPropsRefused when the values refused a property list (they know
    // why).
    static constexpr int kPropsRefused = -1;
    int Convert(const Attr *attrs, size_t count, const void *const *in);
};

// The routine of an answer record, for what a call does not take out of it.
#define ZQ_WF_XDR_OF(T)                              \
    inline xdrproc_t XdrOf(const T *) {              \
        return reinterpret_cast<xdrproc_t>(xdr_##T); \
    }
ZQ_WF_XDR_OF(ZqGetFilter14Out)
ZQ_WF_XDR_OF(ZqGetEscalation14Out)
ZQ_WF_XDR_OF(ZqGetActiveLink15Out)
ZQ_WF_XDR_OF(ZqGetCharMenu15Out)
ZQ_WF_XDR_OF(ZqGetContainer15Out)
ZQ_WF_XDR_OF(ZqGetVUI17Out)
ZQ_WF_XDR_OF(ZqGetMultipleFilters15Out)
ZQ_WF_XDR_OF(ZqGetMultipleEscalations15Out)
ZQ_WF_XDR_OF(ZqGetMultipleActiveLinks15Out)
ZQ_WF_XDR_OF(ZqGetMultipleCharMenus15Out)
ZQ_WF_XDR_OF(ZqGetMultipleContainers15Out)
ZQ_WF_XDR_OF(ZqGetMultipleVUIs17Out)
ZQ_WF_XDR_OF(ZqGetListSQLForActiveLink12Out)
ZQ_WF_XDR_OF(ZqExecuteProcessForActiveLink12Out)
#undef ZQ_WF_XDR_OF

// Releases what the caller did not take out of an answer (the answer keeps its control record
// and its messages for the frame): the result slot is only zeroed before its next use.
template <typename Out>
void ReleaseRest(Out *out) {
    auto control = out->control;
    auto status = out->status;
    memset(&out->control, 0, sizeof out->control);
    memset(&out->status, 0, sizeof out->status);
    xdr_free(XdrOf(out), reinterpret_cast<char *>(out));
    out->control = control;
    out->status = status;
}

// The command line of a call through its grammar row.
inline void Log(const char *call, const void *const *args) {
    ZqLogWriteCall(ZqLogFindCall(call), args);
}
// The argument items of a set or create line: the table's values, an escalation time in the
// recorder's form (scratch holds it).
size_t LogItems(const Attr *attrs, size_t count, const void *const *in, bool create,
                const void **items, ZqLogEscalationTime *scratch);

// The owner, then the object properties, last of every kind's checks: a creation's missing or
// empty property list becomes an empty one.
int CheckOwnerAndProps(const void *owner, const void **props, bool create, ZQStatusList *status);

// The frame's first steps for a call that stops before it is recorded or that sends nothing of
// its own: the status list (4 when missing) emptied and the session found (3 when none).
int OpenCall(ZQControlStruct *control, ZQStatusList *status, ZQSessionControlBlock **session);

// The object a call names: a name, or a form and an id (views).
struct Key {
    const char *name;
    ZQInternalId id;
};

template <typename In>
void FillKey(In *arg, const Key &key) {
    if constexpr (requires { arg->vuiId; }) {
        if constexpr (requires { arg->schema; })
            arg->schema = const_cast<char *>(key.name ? key.name : "");
        else
            arg->name = const_cast<char *>(key.name ? key.name : "");
        arg->vuiId = key.id;
    } else {
        arg->name = const_cast<char *>(key.name ? key.name : "");
    }
}

// ---- get one ----
template <typename K>
struct GetSteps : CallSteps<typename K::GetIn, typename K::GetOut> {
    Key key;
    void *const *out;
    const void *extra = nullptr;  // the kind's own further argument (container reference types)
    void ClearOutputs() {
        for (size_t i = 0; i < K::kCount; ++i)
            if (out[i]) ClearOutput(K::kAttrs[i], out[i]);
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, key.name, FALSE, status);
        if constexpr (requires { K::CheckGet(extra, status); })
            if (rc < ZQ_RETURN_ERROR) rc = K::CheckGet(extra, status);
        return rc;
    }
    void Record() {
        if constexpr (requires { K::LogGet(key, extra); }) {
            K::LogGet(key, extra);
        } else {
            const void *items[] = {key.name};
            Log(K::kGet.name, items);
        }
    }
    void Fill(typename K::GetIn *arg) {
        FillKey(arg, key);
        unsigned mask = 0;
        for (size_t i = 0; i < K::kCount; ++i)
            if (out[i]) mask |= K::kAttrs[i].getBit;
        arg->mask = mask;
        if constexpr (requires { K::FillGet(arg, extra); }) K::FillGet(arg, extra);
    }
    int Move(typename K::GetOut *answer, ZQControlStruct *control, ZQStatusList *status) {
        if constexpr (requires { K::NoteGet(this->session, control, key); })
            K::NoteGet(this->session, control, key);
        // An attribute that could not be moved is an error of the call; when even its message
        // finds no memory, the call's code says so (a status list that could not grow).
        int unsaid = 0;
        for (size_t i = 0; i < K::kCount; ++i) {
            const Attr &a = K::kAttrs[i];
            if (out[i] == nullptr || a.getAt == kNone) continue;
            int rc = MoveOut(a, At(answer, a.getAt), out[i]);
            if (rc == 0) continue;
            int type = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
            if (type > ZQ_RETURN_ERROR) unsaid = type;
        }
        ReleaseRest(answer);
        return unsaid;
    }
    void Print() {
        for (size_t i = 0; i < K::kCount; ++i)
            if (out[i] && K::kAttrs[i].print && K::kAttrs[i].getAt != kNone)
                K::kAttrs[i].print(K::kAttrs[i].label, out[i]);
    }
};

template <typename K>
int Get(ZQControlStruct *control, Key key, void *const *out, ZQStatusList *status,
        const void *extra = nullptr) {
    GetSteps<K> call;
    call.key = key;
    call.out = out;
    call.extra = extra;
    return RunCall(K::kGet, control, status, call);
}

// ---- set and create ----
template <typename K, bool kCreate>
struct ChangeSteps
    : CallSteps<std::conditional_t<kCreate, typename K::CreateIn, typename K::SetIn>,
                std::conditional_t<kCreate, typename K::CreateOut, ZqStatusOnly12Out>> {
    using In = std::conditional_t<kCreate, typename K::CreateIn, typename K::SetIn>;
    using Out = std::conditional_t<kCreate, typename K::CreateOut, ZqStatusOnly12Out>;
    Key key;
    ZQInternalId *newId = nullptr;  // the id a view's creation returns
    const char *newName = nullptr;
    const void *in[kMaxAttrs] = {};
    const char *label = nullptr;
    Copies copies;
    typename K::Work work;  // what the kind keeps across the request

    bool Renames() const {
        return newName != nullptr && newName[0] != '\0' &&
               (key.name == nullptr || strcmp(newName, key.name) != 0);
    }
    bool Changes() const {
        if (Renames()) return true;
        for (size_t i = 0; i < K::kCount; ++i) {
            const Attr &a = K::kAttrs[i];
            if (a.setBit == 0 || in[i] == nullptr) continue;
            if (a.kind == Kind::Connect &&
                static_cast<const ZQWorkflowConnectStruct *>(in[i])->type == 0)
                continue;
            return true;
        }
        return false;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc;
        if constexpr (kCreate) {
            rc = ValidateZQControlAndName(control, key.name, FALSE, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            if constexpr (requires { K::CheckCreateKey(newId, status); }) {
                rc = K::CheckCreateKey(newId, status);
                if (rc >= ZQ_RETURN_ERROR) return rc;
            }
            return K::Check(in, true, status);
        } else {
            if constexpr (requires { K::kRenames; })
                rc = ValidateZQControlSetNames(control, key.name, newName, status);
            else
                rc = ValidateZQControlAndName(control, key.name, FALSE, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            return K::Check(in, false, status);
        }
    }
    void Record() {
        const void *items[kMaxAttrs + 4] = {};
        ZqLogEscalationTime scratch = {};
        size_t n = 0;
        if constexpr (requires { K::kViews; }) {
            items[n++] = key.name;
            items[n++] = kCreate ? static_cast<const void *>(newId) : &key.id;
        } else {
            items[n++] = key.name;
            if (!kCreate) items[n++] = newName;
        }
        n += LogItems(K::kAttrs, K::kCount, in, kCreate, items + n, &scratch);
        if constexpr (!requires { K::kViews; }) {
            items[n++] = label;
            items[n++] = nullptr;  // the task name
        }
        if constexpr (requires { K::AdjustLog(items, n, kCreate); })
            K::AdjustLog(items, n, kCreate);
        Log(kCreate ? K::kCreate.name : K::kSet.name, items);
    }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        int rc = copies.Make(K::kAttrs, K::kCount, in, status);
        if (rc != 0) return rc;
        if constexpr (requires { work.Before(control, in, kCreate, status); })
            return work.Before(control, in, kCreate, status);
        return 0;
    }
    void Fill(In *arg) {
        FillKey(arg, key);
        if constexpr (kCreate) {
            if constexpr (requires { K::kViews; }) arg->vuiId = *newId;
        }
        unsigned mask = 0;
        for (size_t i = 0; i < K::kCount; ++i) {
            const Attr &a = K::kAttrs[i];
            long at = kCreate ? a.createAt : a.setAt;
            if (at == kNone) continue;
            const void *value = in[i];
            if (a.kind == Kind::Connect && value &&
                static_cast<const ZQWorkflowConnectStruct *>(value)->type == 0)
                value = nullptr;
            if (Copies::Converted(a))
                copies.Fill(i, a, value, At(arg, at));
            else
                FillIn(a, value, At(arg, at));
            if (value) mask |= a.setBit;
        }
        if constexpr (!kCreate) {
            if constexpr (requires { K::kRenames; }) {
                arg->newName = const_cast<char *>(Renames() ? newName : "");
                if (Renames()) mask |= 0x1;
            }
            arg->mask = mask;
        }
        if constexpr (requires { arg->objectModificationLogLabel; }) {
            arg->objectModificationLogLabel = const_cast<char *>(label);
            arg->taskName = nullptr;
        }
    }
    int Move(Out *answer, ZQControlStruct *control, ZQStatusList *status) {
        if constexpr (requires { work.After(control, key, true, status); })
            work.After(control, key, true, status);
        if constexpr (requires { answer->vuiId; })
            if (newId) *newId = answer->vuiId;
        return 0;
    }
    void Print() {
        if constexpr (requires { K::kViews; })
            if (kCreate && newId) ZQAPIPrintResZQInternalId("VUI Id:", *newId);
    }
};

// A set that changes nothing warns before anything is recorded or sent (the frame goes on after
// a warning of the checks, so this one is told before the frame runs).
template <typename K>
int WarnNothingToChange(ChangeSteps<K, false> &call, ZQControlStruct *control,
                        ZQStatusList *status) {
    ZQSessionControlBlock *session = nullptr;
    int rc = OpenCall(control, status, &session);
    if (rc != 0) return rc;
    if constexpr (requires { K::kRenames; })
        rc = ValidateZQControlSetNames(control, call.key.name, call.newName, status);
    else
        rc = ValidateZQControlAndName(control, call.key.name, FALSE, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    return ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_NOTHING_TO_CHANGE, "");
}

template <typename K>
int Set(ZQControlStruct *control, Key key, const char *newName, const void *const *in,
        const char *label, ZQStatusList *status) {
    ChangeSteps<K, false> call;
    call.key = key;
    call.newName = newName;
    memcpy(call.in, in, K::kCount * sizeof *in);
    call.label = label;
    if (!call.Changes()) return WarnNothingToChange(call, control, status);
    int rc = RunCall(K::kSet, control, status, call);
    if constexpr (requires { call.work.Restore(); }) call.work.Restore();
    return rc;
}

template <typename K>
int Create(ZQControlStruct *control, Key key, ZQInternalId *newId, const void *const *in,
           const char *label, ZQStatusList *status) {
    ChangeSteps<K, true> call;
    call.key = key;
    call.newId = newId;
    memcpy(call.in, in, K::kCount * sizeof *in);
    call.label = label;
    int rc = RunCall(K::kCreate, control, status, call);
    if constexpr (requires { call.work.Restore(); }) call.work.Restore();
    return rc;
}

// ---- delete ----
template <typename K>
struct DeleteSteps : CallSteps<typename K::DeleteIn, ZqStatusOnly12Out> {
    Key key;
    unsigned deleteOption = 0;
    const char *label = nullptr;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, key.name, FALSE, status);
    }
    void Record() {
        if constexpr (requires { K::kViews; }) {
            const void *items[] = {key.name, &key.id};
            Log(K::kDelete.name, items);
        } else {
            const void *items[] = {key.name, &deleteOption, label, nullptr};
            Log(K::kDelete.name, items);
        }
    }
    void Fill(typename K::DeleteIn *arg) {
        FillKey(arg, key);
        if constexpr (requires { arg->deleteOption; }) {
            arg->deleteOption = deleteOption;
            arg->objectModificationLogLabel = const_cast<char *>(label);
            arg->taskName = nullptr;
        }
    }
};

template <typename K>
int Delete(ZQControlStruct *control, Key key, unsigned deleteOption, const char *label,
           ZQStatusList *status) {
    DeleteSteps<K> call;
    call.key = key;
    call.deleteOption = deleteOption;
    call.label = label;
    return RunCall(K::kDelete, control, status, call);
}

// ---- get several ----
// The lists every kind answers beside its attributes: exist flags, names (or view ids and names).
struct MultipleOut {
    ZQBooleanList *exist;
    ZQNameList *names;
    ZQInternalIdList *ids;  // views: the ids found
    void *const *lists;     // one per attribute of the table (NULL: not wanted)
};

template <typename K>
struct MultipleSteps : CallSteps<typename K::MultipleIn, typename K::MultipleOut> {
    typename K::Select select;  // what the caller asks for
    MultipleOut out;
    void ClearOutputs() {
        for (Header *h :
             {reinterpret_cast<Header *>(out.exist), reinterpret_cast<Header *>(out.names),
              reinterpret_cast<Header *>(out.ids)})
            if (h) *h = {0, nullptr};
        for (size_t i = 0; i < K::kCount; ++i)
            if (out.lists[i]) *static_cast<Header *>(out.lists[i]) = {0, nullptr};
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        return select.Check(status);
    }
    void Record() { select.Log(); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return select.Prepare(status); }
    void Fill(typename K::MultipleIn *arg) {
        unsigned mask = 0;
        if (out.exist) mask |= K::kExistBit;
        if (out.names) mask |= K::kNamesBit;
        if constexpr (requires { K::kIdsBit; })
            if (out.ids) mask |= K::kIdsBit;
        for (size_t i = 0; i < K::kCount; ++i)
            if (out.lists[i] && K::kAttrs[i].multiAt != kNone) mask |= K::kAttrs[i].multiBit;
        arg->mask = mask;
        select.Fill(arg);
    }
    int Move(typename K::MultipleOut *answer, ZQControlStruct *, ZQStatusList *status) {
        auto take = [](void *to, void *from) {
            if (to == nullptr) return;
            memcpy(to, from, sizeof(Header));
            memset(from, 0, sizeof(Header));
        };
        take(out.exist, &answer->existList);
        take(out.names, &answer->nameList);
        if constexpr (requires { answer->gotList; }) take(out.ids, &answer->gotList);
        for (size_t i = 0; i < K::kCount; ++i) {
            const Attr &a = K::kAttrs[i];
            if (out.lists[i] == nullptr || a.multiAt == kNone) continue;
            int rc = MoveList(a, At(answer, a.multiAt), out.lists[i]);
            if (rc != 0) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        }
        ReleaseRest(answer);
        return 0;
    }
    void Print() {
        if (out.exist == nullptr) return;
        for (unsigned i = 0; i < out.exist->numItems; ++i) {
            if constexpr (requires { K::kIdsBit; }) {
                if (out.ids && out.ids->internalIdList && i < out.ids->numItems)
                    ZQAPIPrintResZQInternalId("VUI Id:", out.ids->internalIdList[i]);
            } else {
                bool named = out.names && out.names->nameList && i < out.names->numItems;
                ZQAPIPrintResChar(K::kNameLabel, named ? out.names->nameList[i] : "???");
            }
            ZQAPIPrintResZQBoolean("   Exists?:", out.exist->booleanList[i]);
            if (!out.exist->booleanList[i]) continue;
            if constexpr (requires { K::kIdsBit; }) {
                bool named = out.names && out.names->nameList && i < out.names->numItems;
                ZQAPIPrintResChar("VUI Name:", named ? out.names->nameList[i] : "???");
            }
            for (size_t k = 0; k < K::kCount; ++k) {
                const Attr &a = K::kAttrs[k];
                if (out.lists[k] && a.multiAt != kNone && a.printItem)
                    a.printItem(a.multiLabel, out.lists[k], i);
            }
        }
    }
};

template <typename K>
int GetMultiple(ZQControlStruct *control, const typename K::Select &select, MultipleOut out,
                ZQStatusList *status) {
    MultipleSteps<K> call;
    call.select = select;
    call.out = out;
    return RunCall(K::kMultiple, control, status, call);
}

// The selection of the kinds whose get-multiple names objects and a time.
struct NamesSince {
    ZQTimestamp changedSince;
    ZQNameList *nameList;
    const char *call;
    ZQNameList sent = {0, nullptr};
    int Check(ZQStatusList *status) {
        if (nameList == nullptr || nameList->numItems == 0) return 0;
        return ValidateZQNameList(nameList, TRUE, status);
    }
    int Prepare(ZQStatusList *) {
        if (nameList && nameList->numItems > 0) sent = *nameList;
        return 0;
    }
    void Log() {
        ZQNameList list = (nameList && nameList->numItems > 0) ? *nameList : ZQNameList{0, nullptr};
        const void *items[] = {&changedSince, &list};
        zqapi::wf::Log(call, items);
    }
    void Fill(ZqNameListAndTime15In *arg) {
        arg->changedSince = changedSince;
        arg->nameList.ZqNameList15_len = sent.numItems;
        arg->nameList.ZqNameList15_val = reinterpret_cast<ZqNameType15 *>(sent.nameList);
    }
};

// ---- list names ----
// The answer's counted names into the caller's 255-byte names.
int NamesToCaller(ZqTextStringList *from, ZQNameList *to);

}  // namespace zqapi::wf

#endif
