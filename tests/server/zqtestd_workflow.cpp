// zqtestd's workflow objects: filters, escalations, active links, character menus, containers
// (by name) and views (by form and id). Each is stored as its creation record; a get answers the
// creation's members (with the time and user of the last change), a set replaces the members its
// mask names (and the name, with bit 1), a delete removes it, a list gives the names or ids and a
// get-multiple the lists of the named objects, composed member by member from their gets. The
// SQL and process actions of active links answer "row <name>" and "ran <name>"; an action index
// of 9100 answers the redirection note with the text of the environment's ZQTESTD_REDIRECT.
#include <stddef.h>

#include <memory>

#include "zqtestd_serve.h"

namespace zqtestd {

namespace {

// The answer to a get, set or delete whose key is not in the kind's map; Missing puts the kind and
// the key into it. A get-multiple does not use it: there a missing object shows as a zero in the
// exist list.
constexpr ServerMessage kMsgNoSuchObject = {303, "Object does not exist on the server"};
// Sent by ServeCreate for the kinds kept by name. Views do not reach it, because a view whose id
// is taken is given another id instead.
constexpr ServerMessage kMsgDuplicate = {304, "An object of that name already exists"};
// Added as a note beside a complete answer, not in place of one: the link procedures still fill in
// their rows or strings when they send it.
constexpr ServerMessage kMsgOtherServer = {9100, "The command runs on another server"};

// How a member travels: the same record on both sides, a text (string in the change records,
// counted bytes in the answers), or a name (string in the change records, a fixed buffer in the
// answers).
enum class M { Same, Text, Name };

// Where one member lives in three records: the creation record that is stored, the set record that
// changes it and the get record that answers it. FillGet copies from createAt to getAt, ServeSet
// from setAt to createAt. A negative offset means that the record lacks the member, and the copy
// is then skipped.
struct Member {
    M how;
    // FillGet and CopyIn use it for Same members. Compose uses it for Same members too, and for
    // Name members whose slot has no routine of its own.
    xdrproc_t proc;  // Same: the member's routine; Name: the answer's fixed-buffer routine
    long createAt, setAt;
    // The bit in the set call's mask. It is unrelated to the bit of the same member in a
    // get-multiple mask, which is kept in Slot: a filter's order is 0x2 here and 0x4 there.
    unsigned setBit;
    long getAt;
    // For Same members this is the number of bytes that CopyIn clears in the creation record
    // before it copies the new value in.
    unsigned size;  // Name: the answer's buffer
};

// One list of a get-multiple answer, in wire order.
enum class L { Exist, Key, Member, Status };
// The slots stand in the order in which the answer record is encoded, which is not always the
// order of the bits. Compose writes them one after another, so moving a slot shifts everything
// after it when the bytes are decoded again.
struct Slot {
    L what;
    // The bit of the get-multiple mask that asks for this list. The status has 0 here, since
    // Compose writes it whatever the mask says.
    unsigned bit;
    // Negative values stand for lists that do not come from the members table: -2 is the time of
    // the last change, -3 its user, -4 an empty group list for each object. Exist, Key and Status
    // slots carry -1, which is not read.
    int member;      // L::Member: the index in the members
    // May be null for a Name member, in which case Compose falls back to the member's own routine.
    // For a Key slot the value kUInt means that the keys are ids, not names.
    xdrproc_t item;  // the routine of one item (names: of their fixed buffer)
};

// The creation record is held as encoded bytes, not as a live record, so an entry owns no XDR
// memory and can be erased or overwritten without an xdr_free. The price is that each reader has
// to decode it and free what it decoded.
struct Stored {
    std::vector<char> create;
    ZqTimestamp stamp;
    std::string changedBy;
};

// The description that lets one set of templates serve all six object types: offsets and routines
// for the records, the member and slot tables, and the objects themselves. The templates take the
// address of a Kind as a template argument, so the kinds have to be objects with static storage.
struct Kind {
    const char *what;
    xdrproc_t createProc;
    size_t createSize;
    long createName;  // the name (views: the form) in the creation record
    // Also tells the two ways of making a key apart: -1 means that the name alone is the key, any
    // other value that the key is the form and the id joined by ViewKey.
    long createId;    // views: the id
    xdrproc_t getProc;
    size_t getSize;
    long getStamp, getLastChanged;
    xdrproc_t lastChangedProc;
    std::vector<Member> members;
    std::vector<Slot> slots;
    xdrproc_t multiProc;
    size_t multiSize;
    // Keyed by name, or by ViewKey for views. Because the map is sorted, lists and unrestricted
    // get-multiples answer in the order of the keys, not in the order of creation.
    std::map<std::string, Stored> objects;
};

// The generated routines take typed pointers, while the tables and xdr_free need the generic
// routine type.
#define P(T) reinterpret_cast<xdrproc_t>(zqplain_xdr_##T)
// Signed, so that -1 can stand for a record that has no such member.
#define AT(T, m) static_cast<long>(offsetof(T, m))
// Besides encoding integers, this exact pointer serves as a mark: Compose compares a Key slot's
// routine with it to decide whether to write ids or names.
const xdrproc_t kUInt = reinterpret_cast<xdrproc_t>(xdr_u_int);
#define SZ(T, m) static_cast<unsigned>(sizeof(T::m))

// Turns an offset from the tables into an address. Nothing checks it, so the record has to be of
// the type for which the offset was taken.
char *At(void *record, long at) {
    return static_cast<char *>(record) + at;
}

// Form "Orders" with id 12 gives "Orders\n12". The line break closes the form's name, so that a
// search for the prefix "Orders\n" does not also find the views of a form "Orders2". A null form
// counts as an empty name.
std::string ViewKey(const char *schema, ZqInternalId id) {
    return std::string(schema ? schema : "") + '\n' + std::to_string(id);
}

// A member of a change record into the creation record.
void CopyIn(const Member &m, char *from, char *to) {
    // The old value may own nested memory, so it is released first. Clearing the bytes afterwards
    // removes the dangling pointers, which decoding would otherwise take for memory it may fill.
    if (m.how == M::Same) {
        xdr_free(m.proc, to);
        memset(to, 0, m.size);
        CopyRecord(m.proc, from, to);
        return;
    }
    // Text and Name members are both plain strings in the creation and set records; they differ
    // only in the answers, so one path does for both here.
    char **text = reinterpret_cast<char **>(to);
    free(*text);
    // A null string in the change is stored as an empty one, so setting a member to null empties
    // it rather than leaving the old text.
    char *given = *reinterpret_cast<char **>(from);
    *text = Dup(given ? given : "");
}

// A stored object's creation record into its get answer.
void FillGet(Kind &k, const Stored &s, void *out) {
    // Decoding works on a private copy, so the stored bytes stay as they are and the object can be
    // read any number of times.
    std::vector<char> bytes = s.create;
    // The record must be all zeros before decoding, because XDR routines allocate memory where
    // they find a null pointer and write through one that is not null.
    std::vector<char> record(k.createSize);
    memset(record.data(), 0, record.size());
    if (!Decode(k.createProc, bytes, record.data())) return;
    // Each member is copied by its own rule. The answer must share no memory with record, because
    // record is freed at the end while the answer lives on until it has been sent.
    for (const Member &m : k.members) {
        if (m.createAt < 0 || m.getAt < 0) continue;
        char *from = At(record.data(), m.createAt), *to = At(out, m.getAt);
        if (m.how == M::Same) {
            CopyRecord(m.proc, from, to);
            continue;
        }
        const char *text = *reinterpret_cast<char **>(from);  // a text member of the creation
        if (m.how == M::Text) {
            // Mirrors the layout of the counted byte members in the answers, a length followed by
            // a pointer, so that all of them can be filled without naming their separate types.
            struct Counted {
                u_int len;
                char *val;
            } *c = reinterpret_cast<Counted *>(to);
            c->val = Dup(text ? text : "");
            // The length includes the closing zero: "abc" is answered with 4 bytes and an empty
            // text with 1.
            c->len = static_cast<u_int>(strlen(c->val) + 1);
        } else {
            // Cuts the text to fit the answer's fixed buffer and always closes it with a zero: at
            // most 254 characters for a buffer of 255, and 64 for a view's locale with its 65.
            snprintf(to, m.size, "%s", text ? text : "");
        }
    }
    // The time and user are not part of the creation record. They come from the Stored entry, and
    // so show the last set or create rather than anything the caller sent.
    if (k.getStamp >= 0) *reinterpret_cast<ZqTimestamp *>(At(out, k.getStamp)) = s.stamp;
    if (k.getLastChanged >= 0) snprintf(At(out, k.getLastChanged), 255, "%s", s.changedBy.c_str());
    xdr_free(k.createProc, record.data());
}

// Makes the map key from a creation record. KeyOf makes the same key from a request; the two have
// to agree, or an object that was created could not be found again.
std::string NameOf(Kind &k, void *create) {
    const char *name = *reinterpret_cast<char **>(At(create, k.createName));
    if (k.createId < 0) return name ? name : "";
    return ViewKey(name, *reinterpret_cast<ZqInternalId *>(At(create, k.createId)));
}

// Packs a live creation record for the map. ServeCreate and ServeSet both go through here, so each
// successful change renews the time, in whole seconds, and the user. The caller keeps ownership of
// create.
Stored Keep(Kind &k, void *create, const Call &call, const std::string &user) {
    (void)call;
    return {Encode(k.createProc, create), static_cast<ZqTimestamp>(time(nullptr)), user};
}

// ---- the kinds ----
Kind gFilter, gEscalation, gActiveLink, gMenu, gContainer, gView;
// NoteUser sets it when it reads a call's control record, and ServeCreate and ServeSet read it
// afterwards. It holds one value for the whole server, so it is right only while calls are served
// one at a time.
std::string gUser;  // the user of the call being served
// Counts up across all forms, not per form: if the first view is created with id 0 on form A and
// the next with id 0 on form B, they become 1 and 2.
int gNextView = 1;

// Fills the six kinds. In each block G, S, C and O are the get, set, creation and get-multiple
// records. The slots refer to members by index, so inserting or moving a member means renumbering
// the slots of that kind.
void MakeKinds() {
    {
        using G = ZqGetFilter14Out;
        using S = ZqSetFilter15In;
        using C = ZqCreateFilter15In;
        using O = ZqGetMultipleFilters15Out;
        // The values follow the order of Kind's fields. The two empty lists are the members and
        // slots assigned below, the last one the empty map of objects.
        gFilter = {"filter",
                   P(ZqCreateFilter15In),
                   sizeof(C),
                   AT(C, name),
                   -1,
                   P(ZqGetFilter14Out),
                   sizeof(G),
                   AT(G, timestamp),
                   AT(G, lastChanged),
                   P(ZqAccessNameType),
                   {},
                   {},
                   P(ZqGetMultipleFilters15Out),
                   sizeof(O),
                   {}};
        // The set bits start at 0x2 because 0x1 is the name, which ServeSet handles apart. The
        // workflow connection has to stay at index 1, where OnForm looks for it when a list is
        // limited to one form.
        gFilter.members = {
            {M::Same, kUInt, AT(C, order), AT(S, order), 0x2, AT(G, order), SZ(C, order)},
            {M::Same, P(ZqWorkflowConnectStruct8), AT(C, workflowConnect), AT(S, workflowConnect),
             0x4, AT(G, workflowConnect), SZ(C, workflowConnect)},
            {M::Same, kUInt, AT(C, opSet), AT(S, opSet), 0x8, AT(G, opSet), SZ(C, opSet)},
            {M::Same, kUInt, AT(C, enable), AT(S, enable), 0x10, AT(G, enable), SZ(C, enable)},
            {M::Same, P(ZqQualifierStruct8), AT(C, query), AT(S, query), 0x20, AT(G, query),
             SZ(C, query)},
            {M::Same, P(ZqFilterActionList14), AT(C, actionList), AT(S, actionList), 0x40,
             AT(G, actionList), SZ(C, actionList)},
            {M::Same, P(ZqFilterActionList14), AT(C, elseList), AT(S, elseList), 0x80,
             AT(G, elseList), SZ(C, elseList)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x100, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType), AT(C, owner), AT(S, owner), 0x200, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x400, AT(G, changeDiary),
             0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x800,
             AT(G, objPropList), SZ(C, objPropList)},
            {M::Same, kUInt, AT(C, errorFilterOptions), AT(S, errorFilterOptions), 0x1000,
             AT(G, errorFilterOptions), SZ(C, errorFilterOptions)},
            {M::Name, P(ZqNameType8), AT(C, errorFilterName), AT(S, errorFilterName), 0x2000,
             AT(G, errorFilterName), 255},
        };
        // A mask of 0x6 asks for the names (0x2) and the orders (0x4); the other lists then go out
        // with a count of zero. The status sits before the error options and error name, so those
        // two follow it on the wire. Owner and last user name their own routines here, since this
        // answer uses a different name type from the single get.
        gFilter.slots = {
            {L::Exist, 0x1, -1, nullptr},
            {L::Key, 0x2, -1, P(ZqNameType15)},
            {L::Member, 0x4, 0, nullptr},
            {L::Member, 0x8, 1, nullptr},
            {L::Member, 0x10, 2, nullptr},
            {L::Member, 0x20, 3, nullptr},
            {L::Member, 0x40, 4, nullptr},
            {L::Member, 0x80, 5, nullptr},
            {L::Member, 0x100, 6, nullptr},
            {L::Member, 0x200, 7, nullptr},
            {L::Member, 0x400, -2, nullptr},
            {L::Member, 0x800, 8, P(ZqAccessNameType15)},
            {L::Member, 0x1000, -3, P(ZqAccessNameType15)},
            {L::Member, 0x2000, 9, nullptr},
            {L::Member, 0x4000, 10, nullptr},
            {L::Status, 0, -1, nullptr},
            {L::Member, 0x8000, 11, nullptr},
            {L::Member, 0x10000, 12, P(ZqNameType15)},
        };
    }
    {
        using G = ZqGetEscalation14Out;
        using S = ZqSetEscalation15In;
        using C = ZqCreateEscalation15In;
        using O = ZqGetMultipleEscalations15Out;
        // Built like the filter, with a time definition where the filter has its order and without
        // the error handler members.
        gEscalation = {"escalation",
                       P(ZqCreateEscalation15In),
                       sizeof(C),
                       AT(C, name),
                       -1,
                       P(ZqGetEscalation14Out),
                       sizeof(G),
                       AT(G, timestamp),
                       AT(G, lastChanged),
                       P(ZqAccessNameType),
                       {},
                       {},
                       P(ZqGetMultipleEscalations15Out),
                       sizeof(O),
                       {}};
        // The time definition takes index 0, which keeps the workflow connection at index 1 as
        // OnForm requires.
        gEscalation.members = {
            {M::Same, P(ZqEscalationTmStruct), AT(C, escalationTm), AT(S, escalationTm), 0x2,
             AT(G, escalationTm), SZ(C, escalationTm)},
            {M::Same, P(ZqWorkflowConnectStruct8), AT(C, workflowConnect), AT(S, workflowConnect),
             0x4, AT(G, workflowConnect), SZ(C, workflowConnect)},
            {M::Same, kUInt, AT(C, enable), AT(S, enable), 0x8, AT(G, enable), SZ(C, enable)},
            {M::Same, P(ZqQualifierStruct8), AT(C, query), AT(S, query), 0x10, AT(G, query),
             SZ(C, query)},
            {M::Same, P(ZqFilterActionList14), AT(C, actionList), AT(S, actionList), 0x20,
             AT(G, actionList), SZ(C, actionList)},
            {M::Same, P(ZqFilterActionList14), AT(C, elseList), AT(S, elseList), 0x40,
             AT(G, elseList), SZ(C, elseList)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x80, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType), AT(C, owner), AT(S, owner), 0x100, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x200, AT(G, changeDiary),
             0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x400,
             AT(G, objPropList), SZ(C, objPropList)},
        };
        // From here on the bits differ from the filter's: the time of the last change is 0x200
        // here and 0x400 there, so a mask made for one kind does not fit another. The status
        // closes this answer.
        gEscalation.slots = {
            {L::Exist, 0x1, -1, nullptr},
            {L::Key, 0x2, -1, P(ZqNameType15)},
            {L::Member, 0x4, 0, nullptr},
            {L::Member, 0x8, 1, nullptr},
            {L::Member, 0x10, 2, nullptr},
            {L::Member, 0x20, 3, nullptr},
            {L::Member, 0x40, 4, nullptr},
            {L::Member, 0x80, 5, nullptr},
            {L::Member, 0x100, 6, nullptr},
            {L::Member, 0x200, -2, nullptr},
            {L::Member, 0x400, 7, P(ZqAccessNameType15)},
            {L::Member, 0x800, -3, P(ZqAccessNameType15)},
            {L::Member, 0x1000, 8, nullptr},
            {L::Member, 0x2000, 9, nullptr},
            {L::Status, 0, -1, nullptr},
        };
    }
    {
        using G = ZqGetActiveLink15Out;
        using S = ZqSetActiveLink15In;
        using C = ZqCreateActiveLink15In;
        using O = ZqGetMultipleActiveLinks15Out;
        // Here the single get already uses the same name types as the get-multiple, unlike the
        // filter and escalation, whose gets are of an earlier record version.
        gActiveLink = {"active link",
                       P(ZqCreateActiveLink15In),
                       sizeof(C),
                       AT(C, name),
                       -1,
                       P(ZqGetActiveLink15Out),
                       sizeof(G),
                       AT(G, timestamp),
                       AT(G, lastChanged),
                       P(ZqAccessNameType15),
                       {},
                       {},
                       P(ZqGetMultipleActiveLinks15Out),
                       sizeof(O),
                       {}};
        // The workflow connection is at index 1 here too, for OnForm. The table has sixteen
        // members, indexes 0 to 15, and the slots below reach all of them.
        gActiveLink.members = {
            {M::Same, kUInt, AT(C, order), AT(S, order), 0x2, AT(G, order), SZ(C, order)},
            {M::Same, P(ZqWorkflowConnectStruct8), AT(C, workflowConnect), AT(S, workflowConnect),
             0x4, AT(G, workflowConnect), SZ(C, workflowConnect)},
            {M::Same, P(ZqInternalIdList), AT(C, groupList), AT(S, groupList), 0x8,
             AT(G, groupList), SZ(C, groupList)},
            {M::Same, kUInt, AT(C, executeMask), AT(S, executeMask), 0x10, AT(G, executeMask), 0},
            {M::Same, kUInt, AT(C, controlField), AT(S, controlField), 0x20, AT(G, controlField),
             SZ(C, executeMask)},
            {M::Same, kUInt, AT(C, focusField), AT(S, focusField), 0x40, AT(G, focusField),
             SZ(C, focusField)},
            {M::Same, kUInt, AT(C, enable), AT(S, enable), 0x80, AT(G, enable), SZ(C, enable)},
            {M::Same, P(ZqQualifierStruct8), AT(C, query), AT(S, query), 0x100, AT(G, query),
             SZ(C, query)},
            {M::Same, P(ZqActiveLinkActionList14), AT(C, actionList), AT(S, actionList), 0x200,
             AT(G, actionList), SZ(C, actionList)},
            {M::Same, P(ZqActiveLinkActionList14), AT(C, elseList), AT(S, elseList), 0x400,
             AT(G, elseList), SZ(C, elseList)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x800, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType15), AT(C, owner), AT(S, owner), 0x1000, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x2000, AT(G, changeDiary),
             0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x4000,
             AT(G, objPropList), SZ(C, objPropList)},
            {M::Same, kUInt, AT(C, errorActlinkOptions), AT(S, errorActlinkOptions), 0x8000,
             AT(G, errorActlinkOptions), SZ(C, errorActlinkOptions)},
            {M::Name, P(ZqNameType15), AT(C, errorActlinkName), AT(S, errorActlinkName), 0x10000,
             AT(G, errorActlinkName), 255},
        };
        // The list of assigned groups has the highest bit, 0x100000, yet travels between the
        // workflow connection and the group list. The position in this table, not the size of the
        // bit, decides where a list goes.
        gActiveLink.slots = {
            {L::Exist, 0x1, -1, nullptr},
            {L::Key, 0x2, -1, P(ZqNameType15)},
            {L::Member, 0x4, 0, nullptr},
            {L::Member, 0x8, 1, nullptr},
            {L::Member, 0x100000, -4, nullptr},  // assigned groups: answered as empty lists
            {L::Member, 0x10, 2, nullptr},
            {L::Member, 0x20, 3, nullptr},
            {L::Member, 0x40, 4, nullptr},
            {L::Member, 0x80, 5, nullptr},
            {L::Member, 0x100, 6, nullptr},
            {L::Member, 0x200, 7, nullptr},
            {L::Member, 0x400, 8, nullptr},
            {L::Member, 0x800, 9, nullptr},
            {L::Member, 0x1000, 10, nullptr},
            {L::Member, 0x2000, -2, nullptr},
            {L::Member, 0x4000, 11, P(ZqAccessNameType15)},
            {L::Member, 0x8000, -3, P(ZqAccessNameType15)},
            {L::Member, 0x10000, 12, nullptr},
            {L::Member, 0x20000, 13, nullptr},
            {L::Status, 0, -1, nullptr},
            {L::Member, 0x40000, 14, nullptr},
            {L::Member, 0x80000, 15, P(ZqNameType15)},
        };
    }
    {
        using G = ZqGetCharMenu15Out;
        using S = ZqSetCharMenu15In;
        using C = ZqCreateCharMenu15In;
        using O = ZqGetMultipleCharMenus15Out;
        // Menus are kept by name like the workflow kinds, but have no workflow connection among
        // their members.
        gMenu = {"character menu",
                 P(ZqCreateCharMenu15In),
                 sizeof(C),
                 AT(C, name),
                 -1,
                 P(ZqGetCharMenu15Out),
                 sizeof(G),
                 AT(G, timestamp),
                 AT(G, lastChanged),
                 P(ZqAccessNameType15),
                 {},
                 {},
                 P(ZqGetMultipleCharMenus15Out),
                 sizeof(O),
                 {}};
        // Index 1 is the menu definition here, not a workflow connection, so OnForm must not be
        // applied to this kind.
        gMenu.members = {
            {M::Same, kUInt, AT(C, refreshCode), AT(S, refreshCode), 0x2, AT(G, refreshCode), 0},
            {M::Same, P(ZqCharMenuStruct15), AT(C, menuDefn), AT(S, menuDefn), 0x4, AT(G, menuDefn),
             SZ(C, refreshCode)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x8, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType15), AT(C, owner), AT(S, owner), 0x10, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x20, AT(G, changeDiary), 0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x40,
             AT(G, objPropList), SZ(C, objPropList)},
        };
        // Members 0 to 5 appear in order, with the time (-2) placed before the owner and the last
        // user (-3) after it, as in the other kinds.
        gMenu.slots = {
            {L::Exist, 0x1, -1, nullptr},
            {L::Key, 0x2, -1, P(ZqNameType15)},
            {L::Member, 0x4, 0, nullptr},
            {L::Member, 0x8, 1, nullptr},
            {L::Member, 0x10, 2, nullptr},
            {L::Member, 0x20, -2, nullptr},
            {L::Member, 0x40, 3, P(ZqAccessNameType15)},
            {L::Member, 0x80, -3, P(ZqAccessNameType15)},
            {L::Member, 0x100, 4, nullptr},
            {L::Member, 0x200, 5, nullptr},
            {L::Status, 0, -1, nullptr},
        };
    }
    {
        using G = ZqGetContainer15Out;
        using S = ZqSetContainer15In;
        using C = ZqCreateContainer15In;
        using O = ZqGetMultipleContainers15Out;
        // Containers share the get, set, create and delete templates with the other named kinds,
        // but have their own list procedure, because their list answers records and not bare
        // names.
        gContainer = {"container",
                      P(ZqCreateContainer15In),
                      sizeof(C),
                      AT(C, name),
                      -1,
                      P(ZqGetContainer15Out),
                      sizeof(G),
                      AT(G, timestamp),
                      AT(G, lastChanged),
                      P(ZqAccessNameType15),
                      {},
                      {},
                      P(ZqGetMultipleContainers15Out),
                      sizeof(O),
                      {}};
        // The label and description come before the type and references although their bits, 0x40
        // and 0x80, are higher than 0x10 and 0x20. ServeSet tests each bit by itself, so the order
        // here matters only to the indexes used by the slots.
        gContainer.members = {
            {M::Same, P(ZqPermissionList), AT(C, groupList), AT(S, groupList), 0x2,
             AT(G, groupList), SZ(C, groupList)},
            {M::Same, P(ZqInternalIdList), AT(C, admingrpList), AT(S, admingrpList), 0x4,
             AT(G, admingrpList), SZ(C, admingrpList)},
            {M::Same, P(ZqContainerOwnerObjList8), AT(C, ownerObjList), AT(S, ownerObjList), 0x8,
             AT(G, ownerObjList), SZ(C, ownerObjList)},
            {M::Text, nullptr, AT(C, label), AT(S, label), 0x40, AT(G, label), 0},
            {M::Text, nullptr, AT(C, description), AT(S, description), 0x80, AT(G, description), 0},
            {M::Same, kUInt, AT(C, type), AT(S, type), 0x10, AT(G, type), SZ(C, type)},
            {M::Same, P(ZqReferenceList8), AT(C, references), AT(S, references), 0x20,
             AT(G, references), SZ(C, references)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x100, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType15), AT(C, owner), AT(S, owner), 0x200, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x400, AT(G, changeDiary),
             0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x800,
             AT(G, objPropList), SZ(C, objPropList)},
        };
        // The assigned groups, bit 0x8000, come third on the wire, straight after the names and
        // ahead of the group list with bit 0x4.
        gContainer.slots = {
            {L::Exist, 0x1, -1, nullptr},
            {L::Key, 0x2, -1, P(ZqNameType15)},
            {L::Member, 0x8000, -4, nullptr},  // assigned groups: answered as empty lists
            {L::Member, 0x4, 0, nullptr},
            {L::Member, 0x8, 1, nullptr},
            {L::Member, 0x10, 2, nullptr},
            {L::Member, 0x20, 3, nullptr},
            {L::Member, 0x40, 4, nullptr},
            {L::Member, 0x80, 5, nullptr},
            {L::Member, 0x100, 6, nullptr},
            {L::Member, 0x200, 7, nullptr},
            {L::Member, 0x400, -2, nullptr},
            {L::Member, 0x800, 8, P(ZqAccessNameType15)},
            {L::Member, 0x1000, -3, P(ZqAccessNameType15)},
            {L::Member, 0x2000, 9, nullptr},
            {L::Member, 0x4000, 10, nullptr},
            {L::Status, 0, -1, nullptr},
        };
    }
    {
        using G = ZqGetVUI17Out;
        using S = ZqSetVUI17In;
        using C = ZqCreateVUI17In;
        using O = ZqGetMultipleVUIs17Out;
        // The one kind with an id offset, which makes NameOf join form and id into the key. The
        // view's own name is not part of the key, so two views of a form may bear the same name.
        gView = {"view",
                 P(ZqCreateVUI17In),
                 sizeof(C),
                 AT(C, schema),
                 AT(C, vuiId),
                 P(ZqGetVUI17Out),
                 sizeof(G),
                 AT(G, timestamp),
                 AT(G, lastChanged),
                 P(ZqAccessNameType),
                 {},
                 {},
                 P(ZqGetMultipleVUIs17Out),
                 sizeof(O),
                 {}};
        // Bit 0x1 is the view's name here, an ordinary member that changes in place. For the other
        // kinds the same bit means a new key and is treated separately in ServeSet.
        gView.members = {
            {M::Name, P(ZqNameType15), AT(C, vuiName), AT(S, vuiName), 0x1, AT(G, vuiName), 255},
            {M::Name, P(ZqLocaleType12), AT(C, locale), AT(S, locale), 0x20, AT(G, locale), 65},
            {M::Same, kUInt, AT(C, vuiType), AT(S, vuiType), 0x40, AT(G, vuiType), SZ(C, vuiType)},
            {M::Same, P(ZqPropList), AT(C, dPropList), AT(S, dPropList), 0x2, AT(G, dPropList),
             SZ(C, dPropList)},
            {M::Text, nullptr, AT(C, helpText), AT(S, helpText), 0x4, AT(G, helpText), 0},
            {M::Name, P(ZqAccessNameType), AT(C, owner), AT(S, owner), 0x8, AT(G, owner), 255},
            {M::Text, nullptr, AT(C, changeDiary), AT(S, changeDiary), 0x10, AT(G, changeDiary), 0},
            {M::Same, P(ZqPropList), AT(C, objPropList), AT(S, objPropList), 0x80,
             AT(G, objPropList), SZ(C, objPropList)},
        };
        // The exist list comes first but has bit 0x400, while 0x1 asks for the ids. The kUInt
        // routine on the key slot makes Compose write those ids as numbers.
        gView.slots = {
            {L::Exist, 0x400, -1, nullptr},
            {L::Key, 0x1, -1, kUInt},
            {L::Member, 0x2, 0, P(ZqNameType15)},
            {L::Member, 0x4, 1, P(ZqLocaleType12)},
            {L::Member, 0x8, 2, nullptr},
            {L::Member, 0x10, 3, nullptr},
            {L::Member, 0x20, 4, nullptr},
            {L::Member, 0x40, -2, nullptr},
            {L::Member, 0x80, 5, P(ZqAccessNameType15)},
            {L::Member, 0x100, -3, P(ZqAccessNameType15)},
            {L::Member, 0x200, 6, nullptr},
            {L::Member, 0x800, 7, nullptr},
            {L::Status, 0, -1, nullptr},
        };
    }
}

// Runs MakeKinds while the program starts, before main. It has to stay below the definitions of
// the kinds: variables of one source file are initialized from top to bottom, and a kind
// constructed after this line would lose its tables.
[[maybe_unused]] const bool kKindsMade = (MakeKinds(), true);

// Gives for instance "filter Check total". For a view the name is the joined key, so the text
// holds the form, a line break and the id.
Message Missing(Kind &k, const std::string &name) {
    return Error(kMsgNoSuchObject, std::string(k.what) + " " + name);
}

// ---- the served procedures, written once over a kind ----
template <Kind *K, typename In>
bool ServeCreate(void *a, void *r, Call &call) {
    // The return value says only that the call was answered. A refused creation also returns true,
    // with the error in the status list.
    auto *in = static_cast<In *>(a);
    std::vector<Message> own;
    // Decided at compile time by whether the request has a view id. The two branches have to be
    // compiled apart, since their answers are different record types and the named requests have
    // no such member.
    if constexpr (requires { in->vuiId; }) {
        auto *out = static_cast<ZqCreateVUI12Out *>(r);
        EchoControl(&in->control, &out->control);
        // An id of 0 asks the server to choose, and an id already in use on that form is replaced
        // in the same way, so creating a view does not end in a duplicate error. The id is written
        // back into the request before the key is made and the record stored, so that both carry
        // the number given to the caller.
        if (in->vuiId == 0 || K->objects.count(ViewKey(in->schema, in->vuiId)))
            in->vuiId = static_cast<ZqInternalId>(gNextView++);
        out->vuiId = in->vuiId;
        K->objects[NameOf(*K, in)] = Keep(*K, in, call, gUser);
        SetStatus(&out->status, own, call);
    } else {
        auto *out = static_cast<ZqStatusOnly12Out *>(r);
        EchoControl(&in->control, &out->control);
        std::string name = NameOf(*K, in);
        // A duplicate leaves the stored object as it was, with its old time and user.
        if (K->objects.count(name))
            own.push_back(Error(kMsgDuplicate, name));
        else
            K->objects[name] = Keep(*K, in, call, gUser);
        // The messages in own are those of this procedure; SetStatus also gets the call, from
        // which it adds any that a test has injected.
        SetStatus(&out->status, own, call);
    }
    return true;
}

// The counterpart of NameOf for get, set and delete requests, which are laid out differently from
// the creation record.
template <typename In>
std::string KeyOf(In *in) {
    if constexpr (requires { in->vuiId; }) {
        // View requests do not agree on what they call the form: some have a schema member, the
        // others a name. Both lead to the same key.
        if constexpr (requires { in->schema; })
            return ViewKey(in->schema, in->vuiId);
        else
            return ViewKey(in->name, in->vuiId);
    } else {
        // A null name looks up the empty string, the same key that NameOf gives to an object
        // created without a name.
        return in->name ? in->name : "";
    }
}

template <Kind *K, typename In, typename Out>
bool ServeGet(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    // If the object is missing, the answer carries the echoed control and the error, and its other
    // members stay as they were handed in.
    auto it = K->objects.find(KeyOf(in));
    if (it == K->objects.end())
        own.push_back(Missing(*K, KeyOf(in)));
    else
        FillGet(*K, it->second, out);
    SetStatus(&out->status, own, call);
    return true;
}

// Decodes the stored creation record, overwrites the members chosen by the mask, and encodes the
// result again as if it had been created that way. Members whose bit is not set keep their stored
// value, whatever the request holds in their place.
template <Kind *K, typename In>
bool ServeSet(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    auto it = K->objects.find(KeyOf(in));
    if (it == K->objects.end()) {
        own.push_back(Missing(*K, KeyOf(in)));
    } else {
        // A live record to edit, all zeros so that decoding allocates its own memory. It is freed
        // at the end of this branch, once Keep has encoded it.
        std::vector<char> record(K->createSize);
        memset(record.data(), 0, record.size());
        Decode(K->createProc, it->second.create, record.data());
        // A filter set with mask 0x12 takes the order (0x2) and the enable flag (0x10) from the
        // request and leaves the rest alone.
        for (const Member &m : K->members)
            if (m.setAt >= 0 && (in->mask & m.setBit))
                CopyIn(m, At(in, m.setAt), At(record.data(), m.createAt));
        // A copy and not a reference, because the erase in the renaming below destroys the entry
        // that holds the string.
        std::string key = it->first;
        // Applies to the set records that have a newName member; for the others this block is not
        // compiled.
        if constexpr (requires { in->newName; }) {
            // Renaming needs the bit and a text that is not empty; with the bit alone the object
            // keeps its name.
            if ((in->mask & 0x1) && in->newName && in->newName[0]) {
                // The name is held twice, as the map key and inside the creation record, and both
                // have to change together. The old string is freed here, as the record owns it.
                char **name = reinterpret_cast<char **>(At(record.data(), K->createName));
                free(*name);
                *name = Dup(in->newName);
                // Takes the entry out under its old name. From here on the iterator is invalid,
                // and the line after this block stores the object under the new key.
                K->objects.erase(it);
                key = in->newName;
            }
        }
        // Done for any object that was found, so a set with an empty mask still renews the time
        // and the user of the last change.
        K->objects[key] = Keep(*K, record.data(), call, gUser);
        xdr_free(K->createProc, record.data());
    }
    SetStatus(&out->status, own, call);
    return true;
}

template <Kind *K, typename In>
bool ServeDelete(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    // Erase returns the number of entries it removed, so 0 means that there was no such object and
    // no separate lookup is needed.
    if (K->objects.erase(KeyOf(in)) == 0) own.push_back(Missing(*K, KeyOf(in)));
    SetStatus(&out->status, own, call);
    return true;
}

// Whether a stored object's forms name schema (empty: every object).
bool OnForm(Kind &k, const Stored &s, const char *schema) {
    // A list request without a form is not limited to any, so the record need not even be decoded.
    if (schema == nullptr || schema[0] == '\0') return true;
    std::vector<char> bytes = s.create;
    std::vector<char> record(k.createSize);
    memset(record.data(), 0, record.size());
    if (!Decode(k.createProc, bytes, record.data())) return false;
    bool on = false;
    // Takes member 1 for the workflow connection. That holds for filters, escalations and active
    // links, and a further kind listed by form has to keep to it.
    auto *c =
        reinterpret_cast<ZqWorkflowConnectStruct8 *>(At(record.data(), k.members[1].createAt));
    // Forms are looked for only in a connection of type 1 with a list present; an object with
    // another kind of connection counts as not on the form. The comparison is exact, including
    // upper and lower case.
    if (c->type == 1 && c->ZqWorkflowConnectStruct8_u.schemaList)
        for (u_int i = 0; i < c->ZqWorkflowConnectStruct8_u.schemaList->ZqTextStringList_len; ++i)
            if (strcmp(c->ZqWorkflowConnectStruct8_u.schemaList->ZqTextStringList_val[i]
                           .ZqTextString_val,
                       schema) == 0)
                on = true;
    xdr_free(k.createProc, record.data());
    return on;
}

// Appends one counted text. On an empty list the pointer is null and realloc acts as malloc, so
// the first name needs no special case. The memory has to come from the malloc family, because
// xdr_free releases the list with free.
void AddName(ZqTextStringList *list, const std::string &name) {
    u_int n = list->ZqTextStringList_len;
    list->ZqTextStringList_val = static_cast<ZqTextString *>(
        realloc(list->ZqTextStringList_val, (n + 1) * sizeof(ZqTextString)));
    list->ZqTextStringList_val[n].ZqTextString_val = Dup(name);
    // The closing zero is counted, so "Check" has length 6.
    list->ZqTextStringList_val[n].ZqTextString_len = static_cast<u_int>(name.size() + 1);
    list->ZqTextStringList_len = n + 1;
}

template <Kind *K, typename In>
bool ServeListNames(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<ZqGetListOfNames12Out *>(r);
    EchoControl(&in->control, &out->control);
    for (auto &[name, stored] : K->objects) {
        // Only requests with a name member can be limited to a form; for the others this test is
        // left out at compile time and each stored name is listed.
        if constexpr (requires { in->name; }) {
            if (!OnForm(*K, stored, in->name)) continue;
        }
        AddName(&out->nameList, name);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeListViews(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListByName17In *>(a);
    auto *out = static_cast<ZqGetListId12Out *>(r);
    EchoControl(&in->control, &out->control);
    // The prefix shared by the keys of this form's views, including the line break that ends the
    // form's name in ViewKey.
    std::string form = std::string(in->name ? in->name : "") + '\n';
    std::vector<ZqInternalId> ids;
    // What follows the prefix is the id in digits. Keys are sorted as text, so ids 2 and 10 are
    // answered as 10, 2.
    for (auto &[key, stored] : gView.objects)
        if (key.compare(0, form.size(), form) == 0)
            ids.push_back(static_cast<ZqInternalId>(std::stoul(key.substr(form.size()))));
    out->idList.ZqInternalIdList_len = static_cast<u_int>(ids.size());
    // One element more than needed, so that a form without views still yields a real allocation
    // and not a request for zero bytes.
    out->idList.ZqInternalIdList_val =
        static_cast<ZqInternalId *>(calloc(ids.size() + 1, sizeof(ZqInternalId)));
    for (size_t i = 0; i < ids.size(); ++i) out->idList.ZqInternalIdList_val[i] = ids[i];
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeListContainers(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListContainer17In *>(a);
    auto *out = static_cast<ZqGetListContainer12Out *>(r);
    EchoControl(&in->control, &out->control);
    auto &list = out->conList;
    // Room for all containers is taken at once and cleared; the length then grows by one with each
    // entry filled in below.
    list.ZqContainerInfoList8_val = static_cast<ZqContainerInfoStruct8 *>(
        calloc(gContainer.objects.size() + 1, sizeof(ZqContainerInfoStruct8)));
    for (auto &[name, stored] : gContainer.objects) {
        // The type and owners are read through a full get answer, so that this list and a single
        // get cannot disagree about a container.
        ZqGetContainer15Out get = {};
        FillGet(gContainer, stored, &get);
        ZqContainerInfoStruct8 &item =
            list.ZqContainerInfoList8_val[list.ZqContainerInfoList8_len++];
        snprintf(item.name, sizeof item.name, "%s", name.c_str());
        item.type = get.type;
        // The owner list is handed over and not copied. The next line empties it in the get
        // answer, since otherwise xdr_free would release memory that the list still points to.
        item.ownerObjList = get.ownerObjList;
        get.ownerObjList = {0, nullptr};
        xdr_free(P(ZqGetContainer15Out), reinterpret_cast<char *>(&get));
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// A get-multiple answer composed on the wire: each list's count, then the members of the named
// objects' gets in turn; decoded into the answer record.
bool Compose(Kind &k, const std::vector<std::string> &keys, const std::vector<std::string> &shown,
             unsigned mask, void *control, xdrproc_t controlProc, ZqStatusList6 *status,
             void *out) {
    // The answer is ordered by list and not by object, so all gets are prepared first and then
    // visited once for each list. A key without an object gets a zeroed record and an exists flag
    // of false. It keeps its place, so entry i of each list belongs to key i.
    std::vector<std::vector<char>> gets;
    std::vector<bool> exists;
    for (const std::string &key : keys) {
        std::vector<char> get(k.getSize);
        memset(get.data(), 0, get.size());
        auto it = k.objects.find(key);
        exists.push_back(it != k.objects.end());
        if (it != k.objects.end()) FillGet(k, it->second, get.data());
        gets.push_back(std::move(get));
    }
    // Room for the largest answer, left unfilled: only the bytes written are touched.
    constexpr u_int kRoom = 64u << 20;
    // Plain new char[] does not clear the memory, which matters at 64 MiB per call. An answer that
    // does not fit makes an XDR routine fail, and Compose then returns false.
    std::unique_ptr<char[]> room(new char[kRoom]);
    XDR x;
    xdrmem_create(&x, room.get(), kRoom, XDR_ENCODE);
    // The control record opens the answer, ahead of the lists; the status comes where the kind's
    // slots place it.
    bool ok = controlProc(&x, control, 0);
    u_int n = static_cast<u_int>(keys.size());
    // With two keys and mask 0x3, a filter's answer begins with count 2 and two exist flags, then
    // count 2 and two names. After that each list that was not asked for is a bare count of 0.
    for (const Slot &s : k.slots) {
        if (!ok) break;
        if (s.what == L::Status) {
            ok = zqplain_xdr_ZqStatusList6(&x, status);
            continue;
        }
        // A list that was not asked for still has its count on the wire, as 0. Leaving it out
        // altogether would make the decoder read the next list in its place.
        u_int count = (mask & s.bit) ? n : 0;
        ok = xdr_u_int(&x, &count);
        for (u_int i = 0; ok && i < count; ++i) {
            char *get = gets[i].data();
            if (s.what == L::Exist) {
                ZqBoolean b = exists[i] ? 1 : 0;
                ok = zqplain_xdr_ZqBoolean(&x, &b);
            } else if (s.what == L::Key) {
                // The ids come from shown and not from keys, because a view's key also contains
                // the form.
                if (s.item == kUInt) {
                    u_int id = static_cast<u_int>(std::stoul(shown[i]));
                    ok = xdr_u_int(&x, &id);
                } else {
                    // Name routines work on a fixed buffer, so the name is copied into one of 256
                    // bytes, cleared and always closed with a zero.
                    char name[256] = {};
                    snprintf(name, sizeof name, "%s", shown[i].c_str());
                    ok = s.item(&x, name, 0);
                }
            } else if (s.member == -4) {
                // The server does not keep assigned groups; each object gets an empty list, so
                // that the count still matches the number of keys.
                ZqInternalIdList none = {0, nullptr};
                ok = zqplain_xdr_ZqInternalIdList(&x, &none);
            } else if (s.member == -2) {
                // Read from the get answer, where FillGet put the stored time; for a key without
                // an object it is 0.
                ok = xdr_int(&x, reinterpret_cast<int *>(get + k.getStamp));
            } else if (s.member == -3) {
                ok = s.item(&x, get + k.getLastChanged, 0);
            } else {
                // The member is read from the get record, not the creation record, so getAt and
                // the answer's form of the member apply.
                const Member &m = k.members[static_cast<size_t>(s.member)];
                char *at = get + m.getAt;
                if (m.how == M::Text) {
                    auto *c = reinterpret_cast<u_int *>(at);
                    // The pointer of a counted text follows its length at the next pointer
                    // boundary, which is 8 bytes on for 64-bit pointers and 4 for 32-bit ones. The
                    // limit of ~0u means that the text's length is not restricted here.
                    char **val = reinterpret_cast<char **>(at + sizeof(char *));
                    ok = xdr_bytes(&x, val, c, ~0u);
                } else if (m.how == M::Name) {
                    // The slot's routine goes first, because a get-multiple may use another name
                    // type than the single get whose buffer is being read.
                    ok = (s.item ? s.item : m.proc)(&x, at, 0);
                } else {
                    ok = m.proc(&x, at, 0);
                }
            }
        }
    }
    // The position has to be read before the stream is destroyed; it tells how many of the
    // reserved bytes were written.
    u_int used = xdr_getpos(&x);
    xdr_destroy(&x);
    // Done before the check of ok, so that the gets are freed on failure too. The encoded bytes
    // are copies and do not depend on them.
    for (auto &get : gets) xdr_free(k.getProc, get.data());
    if (!ok) return false;
    std::vector<char> bytes(room.get(), room.get() + used);
    // Decoding through the answer's own routine fills its differently typed lists without a line
    // of code for each, and gives them memory that the usual xdr_free of the answer releases.
    return Decode(k.multiProc, bytes, out);
}

template <Kind *K>
bool ServeMultipleByName(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqNameListAndTime15In *>(a);
    std::vector<std::string> keys;
    // The names are fixed buffers, so the length is bounded by 255 in case a name fills its buffer
    // without a closing zero.
    for (u_int i = 0; i < in->nameList.ZqNameList15_len; ++i)
        keys.push_back(std::string(in->nameList.ZqNameList15_val[i],
                                   strnlen(in->nameList.ZqNameList15_val[i], 255)));
    // An empty list of names means all objects of the kind, in the order of the map.
    if (keys.empty())
        for (auto &[name, stored] : K->objects) keys.push_back(name);
    // The control and status are built apart from the answer because Compose has to write them
    // into the byte stream itself. They stay owned here and are freed after the call, whether it
    // worked or not.
    ZqControlStruct12 control = {};
    EchoControl(&in->control, &control);
    ZqStatusList6 status = {};
    SetStatus(&status, {}, call);
    // For these kinds the key is also what the client sees, so the same list serves as keys and as
    // shown names.
    bool ok = Compose(*K, keys, keys, in->mask, &control, P(ZqControlStruct12), &status, r);
    xdr_free(P(ZqControlStruct12), reinterpret_cast<char *>(&control));
    xdr_free(P(ZqStatusList6), reinterpret_cast<char *>(&status));
    return ok;
}

bool ServeMultipleContainers(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleContainers15In *>(a);
    // The container request has the same four parts in a record of its own, so they are put into
    // the common one. This is a shallow copy: its pointers still belong to in and are not freed
    // here.
    ZqNameListAndTime15In names = {in->control, in->nameList, in->mask, in->changedSince};
    return ServeMultipleByName<&gContainer>(&names, r, call);
}

bool ServeMultipleViews(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleVUIs12In *>(a);
    // Two lists in step: the joined keys find the objects, the bare ids are what the answer shows.
    // Whatever adds to one has to add to the other.
    std::vector<std::string> keys, ids;
    for (u_int i = 0; i < in->wantList.ZqInternalIdList_len; ++i) {
        keys.push_back(ViewKey(in->schema, in->wantList.ZqInternalIdList_val[i]));
        ids.push_back(std::to_string(in->wantList.ZqInternalIdList_val[i]));
    }
    // Without wanted ids the views of the given form are answered, not those of all forms.
    if (keys.empty()) {
        std::string form = std::string(in->schema ? in->schema : "") + '\n';
        for (auto &[key, stored] : gView.objects)
            if (key.compare(0, form.size(), form) == 0) {
                keys.push_back(key);
                ids.push_back(key.substr(form.size()));
            }
    }
    ZqControlStruct12 control = {};
    EchoControl(&in->control, &control);
    ZqStatusList6 status = {};
    SetStatus(&status, {}, call);
    bool ok = Compose(gView, keys, ids, in->mask, &control, P(ZqControlStruct12), &status, r);
    xdr_free(P(ZqControlStruct12), reinterpret_cast<char *>(&control));
    xdr_free(P(ZqStatusList6), reinterpret_cast<char *>(&status));
    return ok;
}

// The user of each call, for the "last changed" of what it changes.
template <typename C>
void NoteUser(void *arg, Call &call, std::string *user) {
    // The user is known once the control record has been read, so this has to come before the copy
    // into gUser.
    ReadControl<C>(arg, call, user);
    gUser = *user;
}
// The control reader of the rows for version 12 and up. The version 11 rows use kC11, which does
// not set gUser; the two link procedures they serve do not read it.
constexpr auto kU = NoteUser<ZqControlStruct12>;

// ---- the SQL and process actions ----
std::string RedirectText() {
    // Read from the environment at each call. If the variable is not set, the redirected answer
    // carries an empty text.
    const char *text = getenv("ZQTESTD_REDIRECT");
    return text ? text : "";
}

template <typename In, typename Out>
bool ServeSQLForLink(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    // The action index chooses the answer: 9100 gives the redirection text and its note, any other
    // index "row " and the link's name, so link "Fill" gives "row Fill".
    std::string text =
        in->actionIndex == 9100 ? RedirectText() : "row " + std::string(in->actlinkName);
    if (in->actionIndex == 9100) own.push_back(Note(kMsgOtherServer, ""));
    // The answer is always one row with one character value. The rows and values come from calloc,
    // because the answer is later released by XDR, which uses free.
    auto &rows = out->valueListList;
    rows.ZqValueListList_len = 1;
    rows.ZqValueListList_val = static_cast<ZqValueList *>(calloc(1, sizeof(ZqValueList)));
    rows.ZqValueListList_val[0].ZqValueList_len = 1;
    rows.ZqValueListList_val[0].ZqValueList_val =
        static_cast<ZqValueStruct *>(calloc(1, sizeof(ZqValueStruct)));
    rows.ZqValueListList_val[0].ZqValueList_val[0] = CharValue(text);
    out->numMatches = 1;
    // The returned command is made from the link's name even when the call is redirected, and its
    // length counts the closing zero: for link "Fill" it is "select for Fill" with length 16.
    std::string command = "select for " + std::string(in->actlinkName);
    out->returnCommand.returnCommand_val = Dup(command);
    out->returnCommand.returnCommand_len = static_cast<u_int>(command.size() + 1);
    SetStatus(&out->status, own, call);
    return true;
}

// The process counterpart of ServeSQLForLink. It follows the same rule for index 9100, but answers
// with a status and a string instead of rows.
template <typename In, typename Out>
bool ServeProcessForLink(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    std::string text =
        in->actionIndex == 9100 ? RedirectText() : "ran " + std::string(in->actlinkName);
    if (in->actionIndex == 9100) own.push_back(Note(kMsgOtherServer, ""));
    // A fixed status, the same for normal and redirected calls, which a test can tell from a
    // member left at zero.
    out->returnStatus = 7;
    out->returnString.returnString_val = Dup(text);
    // Both lengths count the closing zero, so "ran Fill" is sent with length 9, and an empty
    // redirection text with length 1.
    out->returnString.returnString_len = static_cast<u_int>(text.size() + 1);
    std::string command = "process for " + std::string(in->actlinkName);
    out->returnCommand.returnCommand_val = Dup(command);
    out->returnCommand.returnCommand_len = static_cast<u_int>(command.size() + 1);
    SetStatus(&out->status, own, call);
    return true;
}

// clang-format off
const Procedure kWorkflowProcedures[] = {
    {ZQ_PROC(21, 14, 21, false, ZqNameMask12In, ZqGetFilter14Out),
     ServeGet<&gFilter, ZqNameMask12In, ZqGetFilter14Out>, kU},
    {ZQ_PROC(22, 15, 21, false, ZqSetFilter15In, ZqStatusOnly12Out),
     ServeSet<&gFilter, ZqSetFilter15In>, kU},
    {ZQ_PROC(23, 15, 21, false, ZqCreateFilter15In, ZqStatusOnly12Out),
     ServeCreate<&gFilter, ZqCreateFilter15In>, kU},
    {ZQ_PROC(24, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ServeDelete<&gFilter, ZqDeleteObject15In>, kU},
    {ZQ_PROC(25, 17, 21, false, ZqGetListByNameAndProps17In, ZqGetListOfNames12Out),
     ServeListNames<&gFilter, ZqGetListByNameAndProps17In>, kU},
    {ZQ_PROC(83, 15, 21, false, ZqNameListAndTime15In, ZqGetMultipleFilters15Out),
     ServeMultipleByName<&gFilter>, kU},
    {ZQ_PROC(48, 14, 21, false, ZqNameMask12In, ZqGetEscalation14Out),
     ServeGet<&gEscalation, ZqNameMask12In, ZqGetEscalation14Out>, kU},
    {ZQ_PROC(49, 15, 21, false, ZqSetEscalation15In, ZqStatusOnly12Out),
     ServeSet<&gEscalation, ZqSetEscalation15In>, kU},
    {ZQ_PROC(50, 15, 21, false, ZqCreateEscalation15In, ZqStatusOnly12Out),
     ServeCreate<&gEscalation, ZqCreateEscalation15In>, kU},
    {ZQ_PROC(51, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ServeDelete<&gEscalation, ZqDeleteObject15In>, kU},
    {ZQ_PROC(52, 17, 21, false, ZqGetListByNameAndProps17In, ZqGetListOfNames12Out),
     ServeListNames<&gEscalation, ZqGetListByNameAndProps17In>, kU},
    {ZQ_PROC(84, 15, 21, false, ZqNameListAndTime15In, ZqGetMultipleEscalations15Out),
     ServeMultipleByName<&gEscalation>, kU},
    {ZQ_PROC(38, 15, 21, false, ZqNameMask12In, ZqGetActiveLink15Out),
     ServeGet<&gActiveLink, ZqNameMask12In, ZqGetActiveLink15Out>, kU},
    {ZQ_PROC(39, 15, 21, false, ZqSetActiveLink15In, ZqStatusOnly12Out),
     ServeSet<&gActiveLink, ZqSetActiveLink15In>, kU},
    {ZQ_PROC(40, 15, 21, false, ZqCreateActiveLink15In, ZqStatusOnly12Out),
     ServeCreate<&gActiveLink, ZqCreateActiveLink15In>, kU},
    {ZQ_PROC(41, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ServeDelete<&gActiveLink, ZqDeleteObject15In>, kU},
    {ZQ_PROC(42, 17, 21, false, ZqGetListByNameAndProps17In, ZqGetListOfNames12Out),
     ServeListNames<&gActiveLink, ZqGetListByNameAndProps17In>, kU},
    {ZQ_PROC(82, 15, 21, false, ZqNameListAndTime15In, ZqGetMultipleActiveLinks15Out),
     ServeMultipleByName<&gActiveLink>, kU},
    {ZQ_PROC(16, 15, 21, false, ZqGetCharMenu12In, ZqGetCharMenu15Out),
     ServeGet<&gMenu, ZqGetCharMenu12In, ZqGetCharMenu15Out>, kU},
    {ZQ_PROC(17, 15, 21, false, ZqSetCharMenu15In, ZqStatusOnly12Out),
     ServeSet<&gMenu, ZqSetCharMenu15In>, kU},
    {ZQ_PROC(18, 15, 21, false, ZqCreateCharMenu15In, ZqStatusOnly12Out),
     ServeCreate<&gMenu, ZqCreateCharMenu15In>, kU},
    {ZQ_PROC(19, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ServeDelete<&gMenu, ZqDeleteObject15In>, kU},
    {ZQ_PROC(20, 17, 21, false, ZqGetListCharMenu17In, ZqGetListOfNames12Out),
     ServeListNames<&gMenu, ZqGetListCharMenu17In>, kU},
    {ZQ_PROC(87, 15, 21, false, ZqNameListAndTime15In, ZqGetMultipleCharMenus15Out),
     ServeMultipleByName<&gMenu>, kU},
    {ZQ_PROC(74, 15, 21, false, ZqGetContainer12In, ZqGetContainer15Out),
     ServeGet<&gContainer, ZqGetContainer12In, ZqGetContainer15Out>, kU},
    {ZQ_PROC(75, 15, 21, false, ZqSetContainer15In, ZqStatusOnly12Out),
     ServeSet<&gContainer, ZqSetContainer15In>, kU},
    {ZQ_PROC(76, 15, 21, false, ZqCreateContainer15In, ZqStatusOnly12Out),
     ServeCreate<&gContainer, ZqCreateContainer15In>, kU},
    {ZQ_PROC(77, 15, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ServeDelete<&gContainer, ZqDeleteObject15In>, kU},
    {ZQ_PROC(78, 17, 21, false, ZqGetListContainer17In, ZqGetListContainer12Out),
     ServeListContainers, kU},
    {ZQ_PROC(85, 15, 21, false, ZqGetMultipleContainers15In, ZqGetMultipleContainers15Out),
     ServeMultipleContainers, kU},
    {ZQ_PROC(62, 17, 21, false, ZqGetVUI12In, ZqGetVUI17Out),
     ServeGet<&gView, ZqGetVUI12In, ZqGetVUI17Out>, kU},
    {ZQ_PROC(63, 17, 21, false, ZqSetVUI17In, ZqStatusOnly12Out),
     ServeSet<&gView, ZqSetVUI17In>, kU},
    {ZQ_PROC(64, 17, 21, false, ZqCreateVUI17In, ZqCreateVUI12Out),
     ServeCreate<&gView, ZqCreateVUI17In>, kU},
    {ZQ_PROC(65, 12, 21, false, ZqDeleteVUI12In, ZqStatusOnly12Out),
     ServeDelete<&gView, ZqDeleteVUI12In>, kU},
    {ZQ_PROC(66, 17, 21, false, ZqGetListByName17In, ZqGetListId12Out), ServeListViews, kU},
    {ZQ_PROC(88, 17, 21, false, ZqGetMultipleVUIs12In, ZqGetMultipleVUIs17Out),
     ServeMultipleViews, kU},
    {ZQ_PROC(116, 12, 21, false, ZqGetListSQLForActiveLink12In, ZqGetListSQLForActiveLink12Out),
     ServeSQLForLink<ZqGetListSQLForActiveLink12In, ZqGetListSQLForActiveLink12Out>, kU},
    {ZQ_PROC(116, 11, 11, false, ZqGetListSQLForActiveLink11In, ZqGetListSQLForActiveLink11Out),
     ServeSQLForLink<ZqGetListSQLForActiveLink11In, ZqGetListSQLForActiveLink11Out>, kC11},
    {ZQ_PROC(117, 12, 21, false, ZqExecuteProcessForActiveLink12In,
             ZqExecuteProcessForActiveLink12Out),
     ServeProcessForLink<ZqExecuteProcessForActiveLink12In, ZqExecuteProcessForActiveLink12Out>,
     kU},
    {ZQ_PROC(117, 11, 11, false, ZqExecuteProcessForActiveLink11In,
             ZqExecuteProcessForActiveLink11Out),
     ServeProcessForLink<ZqExecuteProcessForActiveLink11In, ZqExecuteProcessForActiveLink11Out>,
     kC11},
};
// clang-format on

}  // namespace

ZQTESTD_SERVES(kWorkflowProcedures);

}  // namespace zqtestd
