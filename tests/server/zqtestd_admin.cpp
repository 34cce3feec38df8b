// zqtestd's administration part: the notices of created and deleted users and groups (stored),
// the roles of a stored user (its password checked after decryption), application states (set
// reads back), alert registrations (stored and listed), the count of stored alert entries, the
// full-text settings (set reads back) and processes (answered from their command). Every other
// administration call is answered from the schema's samples by the main file.
#include <stdint.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "transport/crypto_settings.h"
#include "zqtestd_serve.h"

namespace zqtestd {
namespace {

// The server's own messages of this part.
constexpr ServerMessage kMsgUserExists = {9961, "The user already exists"};
constexpr ServerMessage kMsgNoSuchUser = {9962, "User does not exist on the server"};
constexpr ServerMessage kMsgGroupExists = {9963, "The group already exists"};
constexpr ServerMessage kMsgNoSuchGroup = {9964, "Group does not exist on the server"};
constexpr ServerMessage kMsgRolePassword = {9965, "The password is not the user's"};
constexpr ServerMessage kMsgNoSuchApp = {9966, "No state is set for the application"};
constexpr ServerMessage kMsgNotRegistered = {9967, "No client is registered on that port"};

// The destructor overwrites the password bytes before the string releases them, so erasing a user
// from gUsers does not leave the text in that buffer. Because a destructor is declared, the type
// has no implicit move, and moving a User would copy the password instead; the handlers therefore
// fill and read users in place through references.
struct User {
    std::string password, email, authAlias, entryId, source;
    std::vector<ZqInternalId> groups;
    unsigned notify = 0;
    ~User() { OPENSSL_cleanse(password.data(), password.size()); }
};
// Groups are keyed by name in gGroups, so two names may carry the same id. The roles of a user
// come from User::groups and not from here, so deleting a group does not change the role list of
// its members.
struct Group {
    ZqInternalId id = 0;
    unsigned type = 0, category = 0, overlay = 0;
    ZqInternalId parent = 0;
    std::string qualification, source;
};
struct Registration {
    std::string user, clientAddr, serverAddr, locale;
    unsigned flags = 0;
};

// Keyed by the exact user name. This and the maps below live as long as the process, so what one
// call stores is seen by later calls.
std::map<std::string, User> gUsers;
std::map<std::string, Group> gGroups;
std::map<std::string, std::string> gStates;       // application -> current state
// The client port alone identifies a registration: one user may hold several ports, but a port has
// one registration at a time.
std::map<unsigned, Registration> gRegistrations;  // client port -> registration
// Empty means that no settings have been stored yet, which ServeGetFullText tests before decoding.
std::vector<char> gFullText;  // the plain encoding of the last full-text settings
// These names head the answer of ServeGetListApplicationState even when no application uses them.
// They do not limit what ServeSetApplicationState accepts.
const char *const kStates[] = {"Maintenance", "Production", "Test"};
// An application whose state fills its whole field.
constexpr const char *kLongStateApp = "LongStateApp";

// Turns a null pointer into the empty text, since building a std::string from null is undefined.
std::string Text(const char *s) {
    return s ? s : "";
}
// For fixed-size fields that may be filled to the last byte: strnlen stops at the terminator or at
// size, so a full field gives a string of exactly size characters without reading past it.
std::string Name(const char *field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// ---- notices: no control record, a bare status list ----------------------------------------

void NoControl(void *, Call &, std::string *) {}

// The reply of a notice is the status list itself, not a record containing one, hence the direct
// cast of r. The type parameter serves only to give each row of ZQ_NOTICE its own instance.
template <typename In>
void RefuseNotice(void *, void *r, Call &call, const Message &m) {
    SetStatus(static_cast<ZqStatusList6 *>(r), {m}, call);
}

// Ends every notice handler: an empty message list reports success, and the constant true lets a
// handler return this call directly.
template <typename In>
bool Answer(void *r, Call &call, std::vector<Message> own) {
    SetStatus(static_cast<ZqStatusList6 *>(r), own, call);
    return true;
}

// Stores a user under its name. An existing user is refused and keeps all its old values, so
// changing one through notices takes a delete and then a create.
bool ServeCreateUser(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateUser12In *>(a);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqCreateUser12In), a);
    std::string name = Text(in->user);
    if (gUsers.count(name)) return Answer<ZqCreateUser12In>(r, call, {Error(kMsgUserExists, name)});
    // The operator inserts an empty entry, so the existence check has to come first; after this
    // line the name would always be found.
    User &u = gUsers[name];
    u.password = Text(in->password);
    u.email = Text(in->emailAddress);
    u.authAlias = Text(in->authAliasName);
    u.entryId = Text(in->entryId);
    u.source = Text(in->sourceMachine);
    u.notify = in->notifyMechanism;
    // Copies the ids out of the argument, so the stored user does not depend on the request's
    // memory. A list of length 0 gives an empty range and a user without roles.
    u.groups.assign(in->groupIdList.ZqInternalIdList_val,
                    in->groupIdList.ZqInternalIdList_val + in->groupIdList.ZqInternalIdList_len);
    return Answer<ZqCreateUser12In>(r, call, {});
}

bool ServeDeleteUser(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteUser12In *>(a);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqDeleteUser12In), a);
    // erase returns how many entries it removed, 0 or 1 for a map, so one lookup both deletes the
    // user and detects an unknown name.
    if (gUsers.erase(Text(in->user)) == 0)
        return Answer<ZqDeleteUser12In>(r, call, {Error(kMsgNoSuchUser, Text(in->user))});
    return Answer<ZqDeleteUser12In>(r, call, {});
}

// Works like ServeCreateUser: the name is checked before the insert, and a duplicate leaves the
// stored group as it was. Only the name is compared; the id and the parent are stored as given.
bool ServeCreateGroup(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateGroup20In *>(a);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqCreateGroup20In), a);
    std::string name = Text(in->group);
    if (gGroups.count(name))
        return Answer<ZqCreateGroup20In>(r, call, {Error(kMsgGroupExists, name)});
    Group &g = gGroups[name];
    g.id = in->groupId;
    g.type = in->groupType;
    g.category = in->groupCategory;
    g.qualification = Text(in->groupQualification);
    g.parent = in->groupParent;
    g.overlay = in->groupOverlay;
    g.source = Text(in->sourceMachine);
    return Answer<ZqCreateGroup20In>(r, call, {});
}

bool ServeDeleteGroup(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqDeleteGroup12In *>(a);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqDeleteGroup12In), a);
    // As in ServeDeleteUser, a count of 0 means that nothing bore the name, and the answer is then
    // an error instead of an empty list.
    if (gGroups.erase(Text(in->group)) == 0)
        return Answer<ZqDeleteGroup12In>(r, call, {Error(kMsgNoSuchGroup, Text(in->group))});
    return Answer<ZqDeleteGroup12In>(r, call, {});
}

// ---- roles and application states ------------------------------------------------------------

// The role password as the client's default password key decrypts it; false when it does not.
bool DecryptRolePassword(const char *cipher, std::string *plain) {
    // DecryptPasswordEx needs the key for one call only, so the key lives no longer than this
    // function.
    ZQBufStruct key = {0, nullptr};
    if (ZqGetPasswordKey(&key) != 0) return false;
    ZQBufStruct out = {0, nullptr};
    // The result is kept rather than tested at once, so that the key is wiped and freed whether or
    // not the decryption worked.
    int rc = DecryptPasswordEx(&key, ZQ_DATA_ALG_DES, cipher, &out);
    OPENSSL_cleanse(key.buffer, key.bufSize);
    free(key.buffer);
    if (rc != 0) return false;
    // The buffer is treated like a fixed field: the text ends at the first NUL or at bufSize, so
    // padding zeros after the password do not spoil the comparison in ServeGetListRole.
    plain->assign(reinterpret_cast<char *>(out.buffer),
                  strnlen(reinterpret_cast<char *>(out.buffer), out.bufSize));
    // The wipe must come before free, which does not clear the memory it releases.
    if (out.buffer) OPENSSL_cleanse(out.buffer, out.bufSize);
    free(out.buffer);
    return true;
}

// One role per group of the stored user: id the group id, name "<application>/<group id>",
// type 1. A given password must be the user's.
bool ServeGetListRole(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListRole12In *>(a);
    auto *out = static_cast<ZqGetListRole15Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListRole12In), a);
    EchoControl(&in->control, &out->control);
    std::string app = Name(in->applicationName, sizeof in->applicationName);
    std::string user = Name(in->userName, sizeof in->userName);
    // The user is looked up before the password is examined, so an unknown name gets its own
    // message whatever password came with it.
    auto found = gUsers.find(user);
    if (found == gUsers.end()) {
        SetStatus(&out->status, {Error(kMsgNoSuchUser, user)}, call);
        return true;
    }
    // No password travels as the empty text.
    if (in->password && in->password[0] != '\0') {
        // Declared outside the comparison so that the clear text can be wiped on both outcomes,
        // before either return.
        std::string plain;
        // The && skips the comparison when decryption fails, so an undecryptable password and a
        // wrong one give the same message.
        bool match = DecryptRolePassword(in->password, &plain) && plain == found->second.password;
        OPENSSL_cleanse(plain.data(), plain.size());
        if (!match) {
            SetStatus(&out->status, {Error(kMsgRolePassword, user)}, call);
            return true;
        }
    }
    const std::vector<ZqInternalId> &groups = found->second.groups;
    out->roleList.ZqRoleInfoList15_len = static_cast<u_int>(groups.size());
    // At least one element is requested because calloc of size zero may return null; the length
    // set above still says 0 for a user without groups.
    out->roleList.ZqRoleInfoList15_val = static_cast<ZqRoleInfoStruct15 *>(
        calloc(std::max<size_t>(groups.size(), 1), sizeof(ZqRoleInfoStruct15)));
    for (size_t i = 0; i < groups.size(); ++i) {
        ZqRoleInfoStruct15 &role = out->roleList.ZqRoleInfoList15_val[i];
        role.roleId = groups[i];
        // For application Desk and a user in groups 7 and 12 the names are "Desk/7" and "Desk/12".
        // snprintf cuts an overlong name and still terminates it.
        snprintf(role.roleName, sizeof role.roleName, "%s/%d", app.c_str(), groups[i]);
        role.roleType = 1;
    }
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeGetListApplicationState(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListApplicationState12In *>(a);
    auto *out = static_cast<ZqGetListApplicationState12Out *>(r);
    EchoControl(&in->control, &out->control);
    // Starts with the fixed names and appends each stored state not yet in the list. If three
    // applications are in Production, Frozen and Frozen, the answer is Maintenance, Production,
    // Test, Frozen. Additions follow the order of the application names, as gStates is sorted by
    // them.
    std::vector<std::string> states(std::begin(kStates), std::end(kStates));
    for (const auto &[app, state] : gStates)
        if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
    out->stateNameList.ZqNameList8_len = static_cast<u_int>(states.size());
    out->stateNameList.ZqNameList8_val =
        static_cast<ZqNameType8 *>(calloc(states.size(), sizeof(ZqNameType8)));
    // calloc has zeroed the fields and the copy stops one byte short, so each name ends in a NUL.
    // A state that fills its whole field therefore loses its last character here, unlike in
    // ServeGetApplicationState.
    for (size_t i = 0; i < states.size(); ++i)
        strncpy(out->stateNameList.ZqNameList8_val[i], states[i].c_str(), sizeof(ZqNameType8) - 1);
    SetStatus(&out->status, {}, call);
    return true;
}

// A state name fills all 255 bytes of its field when it is that long (no terminator); the
// application kLongStateApp always has such a state.
bool ServeGetApplicationState(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetApplicationState12In *>(a);
    auto *out = static_cast<ZqGetApplicationState12Out *>(r);
    EchoControl(&in->control, &out->control);
    std::string app = Name(in->applicationName, sizeof in->applicationName);
    // Written again on each read, so a state set for this application is replaced at the next
    // query. As it goes into gStates, it also appears in the state list from the first such query
    // on.
    if (app == kLongStateApp) gStates[app] = std::string(sizeof out->currentStateName, 'S');
    auto found = gStates.find(app);
    if (found == gStates.end()) {
        SetStatus(&out->status, {Error(kMsgNoSuchApp, app)}, call);
        return true;
    }
    // Copies by length and adds no terminator, since a full field has no room for one. A shorter
    // state relies on the rest of the reply field being zero already. The minimum keeps a longer
    // stored state inside the field.
    memcpy(out->currentStateName, found->second.data(),
           std::min(found->second.size(), sizeof out->currentStateName));
    SetStatus(&out->status, {}, call);
    return true;
}

bool ServeSetApplicationState(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetApplicationState12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqSetApplicationState12In), a);
    EchoControl(&in->control, &out->control);
    // Creates the application's entry or overwrites its state, so the last call wins. The name
    // need not be one of kStates, and an empty state still counts as set when it is read back.
    gStates[Name(in->applicationName, sizeof in->applicationName)] =
        Name(in->stateName, sizeof in->stateName);
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- alerts --------------------------------------------------------------------------------

bool ServeRegister(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqRegisterForNotifications12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqRegisterForNotifications12In), a);
    EchoControl(&in->control, &out->control);
    // Finds the port's registration or creates it. All fields are assigned below, so registering a
    // port again replaces the former client entirely and keeps nothing of it.
    Registration &reg = gRegistrations[in->clientPort];
    reg.user = Text(in->control.user);
    reg.clientAddr = Text(in->clientAddr);
    reg.serverAddr = Text(in->serverIPAddr);
    reg.locale = Text(in->control.localeInfo.locale);
    reg.flags = in->registrationFlags;
    SetStatus(&out->status, {}, call);
    return true;
}

// Takes the same argument type as ServeRegister but looks only at the port to find the entry; the
// user and addresses are not compared.
bool ServeDeregister(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqRegisterForNotifications12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqRegisterForNotifications12In), a);
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    // An unknown port adds an error to the status but the reply is sent as usual. A second
    // deregistration of the same port therefore reports kMsgNotRegistered.
    if (gRegistrations.erase(in->clientPort) == 0)
        own.push_back(Error(kMsgNotRegistered, std::to_string(in->clientPort)));
    SetStatus(&out->status, own, call);
    return true;
}

// The registered users, each once, in name order.
bool ServeListAlertUsers(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListNotificationUser12In *>(a);
    auto *out = static_cast<ZqGetListOfAccessNames15Out *>(r);
    EchoControl(&in->control, &out->control);
    std::vector<std::string> users;
    for (const auto &[port, reg] : gRegistrations) users.push_back(reg.user);
    // unique removes only neighbouring duplicates, so the sort has to come first. Ports 5001, 5002
    // and 5003 held by Bob, Ann and Bob give Ann, Bob.
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    out->nameList.ZqAccessNameList15_len = static_cast<u_int>(users.size());
    out->nameList.ZqAccessNameList15_val = static_cast<ZqAccessNameType15 *>(
        calloc(std::max<size_t>(users.size(), 1), sizeof(ZqAccessNameType15)));
    for (size_t i = 0; i < users.size(); ++i)
        strncpy(out->nameList.ZqAccessNameList15_val[i], users[i].c_str(),
                sizeof(ZqAccessNameType15) - 1);
    SetStatus(&out->status, {}, call);
    return true;
}

// The alert entries stored in the alert form (the main file stores created entries).
bool ServeAlertCount(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetNotificationCount12In *>(a);
    auto *out = static_cast<ZqGetNotificationCount12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetNotificationCount12In), a);
    EchoControl(&in->control, &out->control);
    // Uses find because indexing the map would create an empty form in the shared store just by
    // counting it. A form that is absent counts as 0.
    auto form = gServer.entries.find("Alert Events");
    out->notifCount = form == gServer.entries.end() ? 0 : static_cast<u_int>(form->second.size());
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- full-text settings and processes ------------------------------------------------------

bool ServeSetFullText(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetFullTextInfo12In *>(a);
    auto *out = static_cast<ZqStatusOnly12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqSetFullTextInfo12In), a);
    EchoControl(&in->control, &out->control);
    // Keeps the encoded bytes rather than the structure, whose pointers belong to the request.
    // Each call replaces the whole former list; settings are not merged.
    gFullText =
        Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFullTextInfoList), &in->fullTextInfoList);
    SetStatus(&out->status, {}, call);
    return true;
}

// The stored settings (every one, whatever was asked; the request is logged).
bool ServeGetFullText(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetFullTextInfo12In *>(a);
    auto *out = static_cast<ZqGetFullTextInfo12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetFullTextInfo12In), a);
    EchoControl(&in->control, &out->control);
    // Decoding builds a fresh list in the reply for each call, so replies share no memory with
    // each other or with the store. Before any settings are stored the list is left as the reply
    // came in.
    if (!gFullText.empty())
        Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFullTextInfoList), gFullText,
               &out->fullTextInfoList);
    SetStatus(&out->status, {}, call);
    return true;
}

// The status is the command's length, the output "ran: <command>" (with its NUL).
bool ServeExecuteProcess(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqExecuteProcess12In *>(a);
    auto *out = static_cast<ZqExecuteProcess12Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqExecuteProcess12In), a);
    EchoControl(&in->control, &out->control);
    std::string command = Text(in->command);
    // Bit 0 of the mask asks for the result; without it the status and the output stay untouched,
    // though the call still succeeds. No command is run: for "ls" the status is 2 and the output
    // "ran: ls", whose length is 8 with the NUL.
    if (in->mask & 1) {
        std::string output = "ran: " + command;
        out->returnStatus = static_cast<int>(command.size());
        out->returnString.returnString_len = static_cast<u_int>(output.size() + 1);
        out->returnString.returnString_val = Dup(output);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- entry points --------------------------------------------------------------------------

template <typename T>
T *Items(size_t n) {
    // Gives zeroed memory for a reply list, so fields not set afterwards are 0 or null. It asks
    // for one element when n is 0, as calloc of size zero may return null.
    return static_cast<T *>(calloc(n ? n : 1, sizeof(T)));
}

// The length counts the NUL as well, so "Desk:Open" has length 10. CountedString reads the same
// layout back without the NUL.
ZqTextString TextItem(const std::string &s) {
    ZqTextString t;
    t.ZqTextString_len = static_cast<u_int>(s.size() + 1);
    t.ZqTextString_val = Dup(s);
    return t;
}

// Two entry points per application asked for ("Desk" when none is): "<app>:Open" and
// "<app>:Report". Each list is filled only when its bit of the mask is set, the bits counting the
// lists in their order (names 1, types 2, display labels 4, ...); a list left out is empty.
bool ServeEntryPoints(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetMultipleEntryPoints15In *>(a);
    auto *out = static_cast<ZqGetMultipleEntryPoints15Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetMultipleEntryPoints15In), a);
    EchoControl(&in->control, &out->control);
    std::vector<std::string> apps;
    for (u_int i = 0; i < in->appNameList.ZqNameList15_len; ++i)
        apps.push_back(Name(in->appNameList.ZqNameList15_val[i], sizeof(ZqNameType15)));
    // Must precede the building of the names, so that there are always at least two entry points
    // to describe.
    if (apps.empty()) apps.push_back("Desk");
    std::vector<std::string> names;
    for (const std::string &app : apps)
        for (const char *kind : {":Open", ":Report"}) names.push_back(app + kind);
    // All lists below have n elements and share one index: entry i belongs to application apps[i /
    // 2], as each application adds two names in a row. With Desk and Shop, names[3] is
    // "Shop:Report" and apps[3 / 2] is Shop.
    size_t n = names.size();
    u_int count = static_cast<u_int>(n);
    auto wanted = [&](unsigned bit) { return (in->mask & (1u << bit)) != 0; };
    if (wanted(0)) {
        out->entryPointNameList = {count, Items<ZqNameType15>(n)};
        for (size_t i = 0; i < n; ++i)
            strncpy(out->entryPointNameList.ZqNameList15_val[i], names[i].c_str(), 254);
    }
    if (wanted(1)) {
        out->entryPointTypeList = {count, Items<u_int>(n)};
        // Even positions are the Open entries and get type 1, odd ones are the Report entries and
        // get type 2. This relies on the order in which the names were pushed.
        for (size_t i = 0; i < n; ++i) out->entryPointTypeList.ZqUnsignedIntList_val[i] = 1 + i % 2;
    }
    // Fills any of the text lists from the entry point's name and a suffix, such as "Desk:Open
    // label". The differing suffixes let a client test notice when two lists are swapped.
    auto texts = [&](ZqTextStringList *list, const char *what) {
        *list = {count, Items<ZqTextString>(n)};
        for (size_t i = 0; i < n; ++i) list->ZqTextStringList_val[i] = TextItem(names[i] + what);
    };
    if (wanted(2)) texts(&out->entryPointDLabelList, " label");
    if (wanted(3)) {
        out->ownerAppNameList = {count, Items<ZqNameType15>(n)};
        for (size_t i = 0; i < n; ++i)
            strncpy(out->ownerAppNameList.ZqNameList15_val[i], apps[i / 2].c_str(), 254);
    }
    if (wanted(4)) texts(&out->ownerAppDLabelList, " owner");
    if (wanted(5)) {
        out->groupListList = {count, Items<ZqPermissionList>(n)};
        for (size_t i = 0; i < n; ++i) {
            ZqPermissionList &p = out->groupListList.ZqPermissionListList_val[i];
            // Each entry has a list of its own with one permission. The group ids run from 100
            // upwards, so every entry can be told apart by its id.
            p = {1, Items<ZqPermissionStruct>(1)};
            p.ZqPermissionList_val[0] = {static_cast<ZqInternalId>(100 + i), 1};
        }
    }
    if (wanted(6)) {
        out->ownerObjListList = {count, Items<ZqContainerOwnerObjList8>(n)};
        for (size_t i = 0; i < n; ++i) {
            ZqContainerOwnerObjList8 &o = out->ownerObjListList.ZqContainerOwnerObjListList_val[i];
            o = {1, Items<ZqContainerOwnerObj8>(1)};
            // The owner's name is the application, found by i / 2, so both entries of an
            // application name the same owner.
            o.ZqContainerOwnerObjList8_val[0].type = 1;
            strncpy(o.ZqContainerOwnerObjList8_val[0].ownerName, apps[i / 2].c_str(), 254);
        }
    }
    if (wanted(7)) texts(&out->descriptionList, " description");
    if (wanted(8)) {
        // One external reference each, its value a byte list (the layout the client rebuilds).
        out->referencesList = {count, Items<ZqReferenceList8>(n)};
        for (size_t i = 0; i < n; ++i) {
            ZqReferenceList8 &l = out->referencesList.ZqReferenceListList_val[i];
            l = {1, Items<ZqReferenceStruct8>(1)};
            ZqReferenceStruct8 &ref = l.ZqReferenceList8_val[0];
            ref.label = Dup("link");
            ref.description = Dup("");
            ref.type = 32786;
            // The type tags have to agree with the union members filled in: 1 here goes with
            // extRef, and 9 below goes with byteListVal. An encoder picks the member by the tag,
            // so the two must be changed together.
            ref.reference.dataType = 1;
            ZqValueStruct &v = ref.reference.ZqReferenceUnion8_u.extRef.value;
            v.dataType = 9;
            v.ZqValueStruct_u.byteListVal = Items<ZqByteList>(1);
            v.ZqValueStruct_u.byteListVal->type = 1;
            // The length has to match both the allocation and the memcpy below. The bytes are
            // counted, not terminated.
            v.ZqValueStruct_u.byteListVal->bytes.bytes_len = 3;
            v.ZqValueStruct_u.byteListVal->bytes.bytes_val = Items<u_char>(3);
            memcpy(v.ZqValueStruct_u.byteListVal->bytes.bytes_val, "\x01\x02\x03", 3);
        }
    }
    if (wanted(9)) texts(&out->helpTextList, " help");
    if (wanted(10)) {
        out->timestampList = {count, Items<ZqTimestamp>(n)};
        // The times differ by one second per entry, so a reply with its elements out of order
        // shows.
        for (size_t i = 0; i < n; ++i)
            out->timestampList.ZqTimestampList_val[i] = static_cast<ZqTimestamp>(1700000000 + i);
    }
    if (wanted(11)) {
        out->objPropListList = {count, Items<ZqPropList>(n)};
        for (size_t i = 0; i < n; ++i) {
            ZqPropList &props = out->objPropListList.ZqPropListList_val[i];
            props = {2, Items<ZqPropStruct>(2)};
            // One integer and one text property for each entry, so both kinds of value are
            // carried. Entry 1 of Desk has 60001 set to 1 and 60002 set to "Desk:Report".
            props.ZqPropList_val[0] = {60001, IntValue(static_cast<int>(i))};
            props.ZqPropList_val[1] = {60002, CharValue(names[i])};
        }
    }
    SetStatus(&out->status, {}, call);
    return true;
}

// ---- several fields at once ----------------------------------------------------------------

struct StoredField {
    // The id is not kept here, as it is the key in gFields.
    std::string name;
    unsigned dataType = 0, option = 0, createMode = 0;
    std::string helpText;
};
// Ids are unique within a form only. A form's map comes into being when ServeCreateFields or
// ServeSetFields first names it, and may stay empty.
std::map<std::string, std::map<ZqInternalId, StoredField>> gFields;  // form -> field id -> field
constexpr ServerMessage kMsgFieldExists = {9968, "A field of that id already exists"};
constexpr ServerMessage kMsgNoSuchField = {9969, "Field does not exist on the form"};
constexpr ServerMessage kMsgFieldNow = {9970, "The field's name is now"};
// The search for a free id starts here, so ids below this are stored only when the client names
// them.
constexpr ZqInternalId kFirstFreeId = 536870913;

// The count may include a terminator or not: "abc" with length 4 and "abc" with length 3 and no
// NUL both give "abc". A null pointer gives the empty text.
std::string CountedString(const ZqTextString &t) {
    return std::string(t.ZqTextString_val ? t.ZqTextString_val : "",
                       t.ZqTextString_val ? strnlen(t.ZqTextString_val, t.ZqTextString_len) : 0);
}

// Stores the fields; an id of 0 gets the next free one. The answer lists the ids.
bool ServeCreateFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqCreateMultipleFields16In *>(a);
    auto *out = static_cast<ZqCreateMultipleFields13Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqCreateMultipleFields16In), a);
    EchoControl(&in->control, &out->control);
    auto &form = gFields[Text(in->schema)];
    u_int n = in->fieldIdList.ZqInternalIdList_len;
    // The answer keeps the order and number of the request, so a client matches ids by position.
    out->fieldIdList = {n, Items<ZqInternalId>(n)};
    std::vector<Message> own;
    for (u_int i = 0; i < n; ++i) {
        ZqInternalId id = in->fieldIdList.ZqInternalIdList_val[i];
        // Takes the lowest unused id. Each field is stored before the next is handled, so two
        // zeros in one request on an empty form give 536870913 and 536870914.
        if (id == 0) {
            id = kFirstFreeId;
            while (form.count(id)) ++id;
        }
        // Written before the duplicate check, so a refused field still has its id in the answer
        // and the positions stay aligned.
        out->fieldIdList.ZqInternalIdList_val[i] = id;
        // Only an id chosen by the client can be taken, since the search above ends on a free one.
        // The stored field is left alone and the loop goes on, so one request can create some
        // fields and report errors for others.
        if (form.count(id)) {
            own.push_back(Error(kMsgFieldExists, std::to_string(id)));
            continue;
        }
        StoredField &f = form[id];
        // The name list may be shorter than the id list; a field beyond its end is stored with an
        // empty name. The help texts below are treated the same way.
        if (i < in->fieldNameList.ZqNameList15_len)
            f.name = Name(in->fieldNameList.ZqNameList15_val[i], sizeof(ZqNameType15));
        f.dataType = in->dataTypeList.ZqUnsignedIntList_val[i];
        f.option = in->optionList.ZqUnsignedIntList_val[i];
        f.createMode = in->createModeList.ZqUnsignedIntList_val[i];
        if (i < in->helpTextList.ZqTextStringList_len)
            f.helpText = CountedString(in->helpTextList.ZqTextStringList_val[i]);
    }
    SetStatus(&out->status, own, call);
    return true;
}

// Changes the parts each field's mask names; each field's status list says its name after the
// change (a note), or that the field is not stored (an error).
bool ServeSetFields(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqSetMultipleFields16In *>(a);
    auto *out = static_cast<ZqSetMultipleFields13Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqSetMultipleFields16In), a);
    EchoControl(&in->control, &out->control);
    auto &form = gFields[Text(in->schema)];
    u_int n = in->fieldIdList.ZqInternalIdList_len;
    out->setFieldStatusList = {n, Items<ZqStatusList6>(n)};
    for (u_int i = 0; i < n; ++i) {
        ZqInternalId id = in->fieldIdList.ZqInternalIdList_val[i];
        // A field without a mask counts as mask 0: nothing is changed, but its status still
        // reports the current name.
        unsigned mask =
            i < in->maskList.ZqUnsignedIntList_len ? in->maskList.ZqUnsignedIntList_val[i] : 0;
        ZqStatusList6 *fieldStatus = &out->setFieldStatusList.ZqStatusListList6_val[i];
        auto found = form.find(id);
        if (found == form.end()) {
            // The lists for single fields are built with an empty Call; the request's own call
            // goes only to the overall status at the end.
            SetStatus(fieldStatus, {Error(kMsgNoSuchField, std::to_string(id))}, Call{});
            continue;
        }
        StoredField &f = found->second;
        // The bits are independent, so mask 5 changes the name and the create mode and keeps the
        // rest. The values come from the field's position in the request, not from a count of the
        // set bits. No bit here changes the data type.
        if (mask & 1) f.name = Name(in->fieldNameList.ZqNameList15_val[i], sizeof(ZqNameType15));
        if (mask & 2) f.option = in->optionList.ZqUnsignedIntList_val[i];
        if (mask & 4) f.createMode = in->createModeList.ZqUnsignedIntList_val[i];
        if (mask & 128) f.helpText = CountedString(in->helpTextList.ZqTextStringList_val[i]);
        // Comes after the changes so that the note shows the new name, or the stored one when bit
        // 0 is not set.
        SetStatus(fieldStatus, {Note(kMsgFieldNow, f.name)}, Call{});
    }
    // The overall status carries no message even when fields were not found; those errors are
    // found only in the list for each field.
    SetStatus(&out->status, {}, call);
    return true;
}

// Gives the leading values of a notice's row; the row itself adds the handler and NoControl. The
// stringized type joins the literal after it, as in "ZqCreateUser12In/ZqStatusList6", and the same
// type selects the RefuseNotice instance.
#define ZQ_NOTICE(number, from, to, In) \
#In "/ZqStatusList6", number, from, to, false, ZQ_REC2(In, ZqStatusList6), RefuseNotice < In>
// Ties each call number to its argument and reply types and its handler. The handlers cast their
// untyped pointers without a check, so the types in a row must be those its handler casts to. Rows
// are grouped by subject, not sorted by number.
const Procedure kAdminProcedures[] = {
    {ZQ_NOTICE(90, 12, 21, ZqCreateUser12In), ServeCreateUser, NoControl},
    {ZQ_NOTICE(91, 12, 21, ZqDeleteUser12In), ServeDeleteUser, NoControl},
    {ZQ_NOTICE(92, 20, 21, ZqCreateGroup20In), ServeCreateGroup, NoControl},
    {ZQ_NOTICE(93, 12, 21, ZqDeleteGroup12In), ServeDeleteGroup, NoControl},
    {ZQ_PROC(126, 15, 21, false, ZqGetListRole12In, ZqGetListRole15Out), ServeGetListRole, kC12},
    {ZQ_PROC(127, 12, 21, false, ZqGetListApplicationState12In, ZqGetListApplicationState12Out),
     ServeGetListApplicationState, kC12},
    {ZQ_PROC(128, 12, 21, false, ZqGetApplicationState12In, ZqGetApplicationState12Out),
     ServeGetApplicationState, kC12},
    {ZQ_PROC(129, 12, 21, false, ZqSetApplicationState12In, ZqStatusOnly12Out),
     ServeSetApplicationState, kC12},
    {ZQ_PROC(102, 12, 21, false, ZqRegisterForNotifications12In, ZqStatusOnly12Out), ServeRegister,
     kC12},
    {ZQ_PROC(103, 12, 21, false, ZqRegisterForNotifications12In, ZqStatusOnly12Out),
     ServeDeregister, kC12},
    {ZQ_PROC(104, 15, 21, false, ZqGetListNotificationUser12In, ZqGetListOfAccessNames15Out),
     ServeListAlertUsers, kC12},
    {ZQ_PROC(115, 12, 21, false, ZqGetNotificationCount12In, ZqGetNotificationCount12Out),
     ServeAlertCount, kC12},
    {ZQ_PROC(53, 12, 21, false, ZqSetFullTextInfo12In, ZqStatusOnly12Out), ServeSetFullText, kC12},
    {ZQ_PROC(54, 12, 21, false, ZqGetFullTextInfo12In, ZqGetFullTextInfo12Out), ServeGetFullText,
     kC12},
    {ZQ_PROC(61, 12, 21, false, ZqExecuteProcess12In, ZqExecuteProcess12Out), ServeExecuteProcess,
     kC12},
    {ZQ_PROC(151, 16, 21, false, ZqCreateMultipleFields16In, ZqCreateMultipleFields13Out),
     ServeCreateFields, kC12},
    {ZQ_PROC(152, 16, 21, false, ZqSetMultipleFields16In, ZqSetMultipleFields13Out), ServeSetFields,
     kC12},
    {ZQ_PROC(125, 15, 21, false, ZqGetMultipleEntryPoints15In, ZqGetMultipleEntryPoints15Out),
     ServeEntryPoints, kC12},
};
#undef ZQ_NOTICE
// The table is local to this part and is used nowhere else in it, so the handlers are offered to
// the server through this line; a new handler needs a row above.
ZQTESTD_SERVES(kAdminProcedures);

}  // namespace
}  // namespace zqtestd
