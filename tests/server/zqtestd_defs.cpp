// zqtestd's definition and workflow part: version-control tasks with their checkpoints and
// objects, overlays, the change times of the object types and definition-cache events. Tasks are
// stored so that what was written reads back; every served argument is logged as the canned
// procedures' are.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zqtestd_serve.h"

namespace {

using namespace zqtestd;

// Used for a missing task and a missing checkpoint alike; the name appended to the message tells
// which one was meant.
constexpr ServerMessage kMsgNoSuchTask = {9960, "Task or checkpoint does not exist on the server"};
constexpr ServerMessage kMsgTaskExists = {9961, "A task or checkpoint of that name already exists"};
// Overlay ids count up from here. CreateOverlay and CreateOverlayFromObject draw on the same
// counter, so no two overlays of one run share an id.
constexpr ZqInternalId kFirstOverlayId = 7000;

// The body of a served call: the argument, the answer (its control record already echoed) and
// the server's own messages.
template <typename In, typename Out>
using Body = void (*)(In *, Out *, Call &, std::vector<Message> &);

// Adapts a typed body to the untyped call that the procedure table needs. Plain must be the XDR
// routine of exactly In, because the template parameter's type ties the two together and a
// mismatch does not compile. The result is true even when the body reports errors: those go into
// own and reach the client through the answer's status.
template <typename In, typename Out, bool_t (*Plain)(XDR *, In *), Body<In, Out> body>
bool Served(void *a, void *r, Call &call) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    LogArgument(call, reinterpret_cast<xdrproc_t>(Plain), in);
    // The echo comes before the body because a body may overwrite parts of the control record, as
    // SendImagePiece does with requestId and done. Echoing afterwards would lose those values.
    EchoControl(&in->control, &out->control);
    std::vector<Message> own;
    body(in, out, call, own);
    SetStatus(&out->status, own, call);
    return true;
}

// Makes a null string from the wire an empty one, so the bodies can compare and store it without a
// check. After this, null and empty can no longer be told apart.
std::string Text(const char *s) {
    return s ? s : "";
}

// Fills a fixed name field. The whole array is zeroed first and at most N - 1 bytes are copied, so
// the result ends in a null byte even when the name is cut. With N = 4, "abcdef" becomes "abc".
template <size_t N>
void PutName(char (&to)[N], const std::string &from) {
    memset(to, 0, N);
    memcpy(to, from.data(), std::min(from.size(), N - 1));
}

// The names a request lists.
std::vector<std::string> NamesOf(const ZqNameList15 &list) {
    // The length of each name is looked for within 255 characters, so a name that fills its buffer
    // without a null byte is cut there and not read past. Order and duplicates are kept, since
    // answers are matched to the request by position.
    std::vector<std::string> names;
    for (u_int i = 0; i < list.ZqNameList15_len; ++i)
        names.emplace_back(list.ZqNameList15_val[i], strnlen(list.ZqNameList15_val[i], 255));
    return names;
}

// A list's array of n zeroed items (none for 0), with its count.
template <typename Item>
void NewItems(Item **array, u_int *len, u_int n) {
    *len = n;
    *array = n ? static_cast<Item *>(calloc(n, sizeof(Item))) : nullptr;
}

// ---- the task store ----------------------------------------------------------------------------

using Objects = std::vector<std::pair<std::string, int>>;

// A snapshot of a task's object list under an id of its own. The name is not here but beside it in
// StoredTask::checkpoints. The default id 0 is what GetTask's made-up baseline shows; created
// checkpoints start at 1.
struct StoredCheckpoint {
    ZqInternalId id = 0;
    std::string description;
    std::vector<char> props;  // a ZqPropList encoded by the plain routine
    Objects objects;
    ZqTimestamp timestamp = 0;
};

// A task as the server keeps it. Its name is the key in gTasks and is not repeated here, so a
// rename touches the key alone. The properties are held as encoded bytes, so the store keeps no
// pointer into a request's memory.
struct StoredTask {
    ZqInternalId id = 0;
    std::string description, owner, lastChanged;
    int state = 0;
    ZqTimestamp timestamp = 0;
    std::vector<char> props;
    Objects objects;
    // A vector and not a map, because lists answer in the order of creation. Names are kept unique
    // by the check in CreateCheckpoint, not by the container.
    std::vector<std::pair<std::string, StoredCheckpoint>> checkpoints;  // in creation order
};

// Keyed by name, so lists come out in name order. A std::map leaves its elements in place when
// others are added or removed, which keeps the pointers from FindTask valid until that very task
// is erased.
std::map<std::string, StoredTask> gTasks;
// Counts up with each created task and is not turned back by a delete, so an id is not given out
// again while the server runs.
ZqInternalId gNextTaskId = 1;

// EndTask takes the last two as template arguments. A new StoredTask begins with state 0, which is
// kStateOpen, without CreateTask setting it.
constexpr int kStateOpen = 0, kStateCommitted = 1, kStateRolledBack = 2;

// Flattens the list into bytes owned by the store. DecodeProps is the way back and has to use the
// same routine.
std::vector<char> EncodeProps(ZqPropList *list) {
    return Encode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqPropList), list);
}

// Builds a new list on each call, so every answer has its own and releasing one answer does not
// touch the store or another answer. The bytes come by value, so decoding works on a copy. No
// bytes at all, as in the baseline checkpoint, give an empty list.
ZqPropList DecodeProps(std::vector<char> bytes) {
    ZqPropList list = {0, nullptr};
    if (!bytes.empty()) Decode(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqPropList), bytes, &list);
    return list;
}

// Copies name and type of each object in the order of the request. The name is measured within the
// size of its field, so one that fills the field without a null byte is still read within bounds.
// Duplicates are not removed here; ChangeObjects deals with them.
Objects ObjectsOf(const ZqVercntlObjectList &list) {
    Objects objects;
    for (u_int i = 0; i < list.ZqVercntlObjectList_len; ++i) {
        const ZqVercntlObjectStruct &o = list.ZqVercntlObjectList_val[i];
        objects.emplace_back(std::string(o.objName, strnlen(o.objName, sizeof o.objName)),
                             o.objType);
    }
    return objects;
}

// Returns a pointer into gTasks, so changes made through it are stored at once. On null the
// message has already been added to own, and the caller has just to return.
StoredTask *FindTask(const char *name, std::vector<Message> &own) {
    auto it = gTasks.find(Text(name));
    if (it != gTasks.end()) return &it->second;
    own.push_back(Error(kMsgNoSuchTask, Text(name)));
    return nullptr;
}

// Accepts the result of FindTask unchecked: a null task has been reported already, so null is
// passed on without a second message. The pointer refers into the checkpoints vector and is good
// until a checkpoint is added or removed.
StoredCheckpoint *FindCheckpoint(StoredTask *task, const char *name, std::vector<Message> &own) {
    if (task == nullptr) return nullptr;
    for (auto &[cpName, cp] : task->checkpoints)
        if (cpName == Text(name)) return &cp;
    own.push_back(Error(kMsgNoSuchTask, Text(name)));
    return nullptr;
}

// Marks a task as changed now and by whom. The user is the impersonated one of the call, or "Demo"
// if there is none; CreateTask instead takes the user from the request's control record through
// UserOf.
void Touch(StoredTask *task, const Call &call) {
    task->timestamp = static_cast<ZqTimestamp>(time(nullptr));
    task->lastChanged = call.impersonated.empty() ? "Demo" : call.impersonated;
}

// Takes the control record as an untyped pointer so that requests of different versions can share
// it. Whatever is passed must be readable as a ZqControlStruct12, which the compiler cannot check
// here.
std::string UserOf(void *control) {
    return Form<ZqControlStruct12>::User(*static_cast<ZqControlStruct12 *>(control));
}

// Stores a new task under its name. A name already in use adds a message and leaves the existing
// task as it was.
void CreateTask(ZqCreateTask16In *in, ZqStatusOnly12Out *, Call &, std::vector<Message> &own) {
    std::string name = Text(in->name);
    if (gTasks.count(name)) {
        own.push_back(Error(kMsgTaskExists, name));
        return;
    }
    // Indexing the map creates the entry, which is why the check for an existing name has to come
    // first. State and checkpoints keep their defaults: open, and none.
    StoredTask &t = gTasks[name];
    t.id = gNextTaskId++;
    t.description = Text(in->description);
    t.owner = t.lastChanged = UserOf(&in->control);
    t.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    t.props = EncodeProps(&in->objPropList);
    t.objects = ObjectsOf(in->objList);
}

// Changes just the parts whose mask bits are set; a set bit with a null text empties that part.
// The change time and user are renewed even if the mask is 0.
void SetTask(ZqSetTask16In *in, ZqStatusOnly12Out *, Call &call, std::vector<Message> &own) {
    StoredTask *t = FindTask(in->name, own);
    if (t == nullptr) return;
    if (in->mask & 0x8) t->description = Text(in->description);
    if (in->mask & 0x20) t->owner = Text(in->owner);
    if (in->mask & 0x80) t->props = EncodeProps(&in->objPropList);
    Touch(t, call);
    // The rename is done last and by moving the map node, because a key inside a std::map is
    // const. The task itself is not copied, so its id, objects and checkpoints stay as they are.
    // As the node is out of the map while its key changes, renaming a task to its present name
    // works too.
    if (in->mask & 0x1) {
        auto node = gTasks.extract(Text(in->name));
        node.key() = Text(in->newName);
        gTasks.insert(std::move(node));
    }
}

void DeleteTask(ZqDeleteTask15In *in, ZqStatusOnly12Out *, Call &, std::vector<Message> &own) {
    // erase gives the number of entries removed, 0 or 1, so one lookup both deletes and detects an
    // unknown name. The checkpoints live inside the task and go with it.
    if (gTasks.erase(Text(in->name)) == 0) own.push_back(Error(kMsgNoSuchTask, Text(in->name)));
}

// Serves both commit and rollback; the table entry picks the final state as a template argument.
// The task's present state is not looked at, so a later call replaces the state set by an earlier
// one. The objects are left alone.
template <typename In, int state>
void EndTask(In *in, ZqStatusOnly12Out *, Call &call, std::vector<Message> &own) {
    if (StoredTask *t = FindTask(in->name, own)) {
        t->state = state;
        // A null or empty description keeps the one stored before, unlike in SetTask, where the
        // mask decides.
        if (in->description && in->description[0]) t->description = in->description;
        Touch(t, call);
    }
}

// Adds a checkpoint to a task. Names have to be unique within the task, while two tasks may each
// have a checkpoint of the same name.
void CreateCheckpoint(ZqCreateCheckpoint16In *in, ZqStatusOnly12Out *, Call &call,
                      std::vector<Message> &own) {
    StoredTask *t = FindTask(in->taskName, own);
    if (t == nullptr) return;
    for (auto &cp : t->checkpoints)
        if (cp.first == Text(in->checkpointName)) {
            own.push_back(Error(kMsgTaskExists, cp.first));
            return;
        }
    StoredCheckpoint cp;
    cp.id = static_cast<ZqInternalId>(t->checkpoints.size() + 1);
    cp.description = Text(in->description);
    cp.props = EncodeProps(&in->objPropList);
    // The objects are the task's own at this moment, copied, so that later additions and removals
    // leave the checkpoint unchanged and RollbackToCheckpoint can restore them.
    cp.objects = t->objects;
    cp.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    t->checkpoints.emplace_back(Text(in->checkpointName), cp);
    Touch(t, call);
}

void DeleteCheckpoint(ZqDeleteCheckpoint15In *in, ZqStatusOnly12Out *, Call &,
                      std::vector<Message> &own) {
    StoredTask *t = FindTask(in->taskName, own);
    // A non-null result implies that t is not null either, since FindCheckpoint returns null for a
    // null task. That makes the use of t on the next line valid, and an unknown task gives one
    // message, not two.
    if (FindCheckpoint(t, in->checkpointName, own) == nullptr) return;
    std::erase_if(t->checkpoints, [&](auto &cp) { return cp.first == Text(in->checkpointName); });
}

// Puts the object list of a checkpoint back into its task. Description, properties and state of
// the task are not restored.
void RollbackToCheckpoint(ZqRollbackToCheckpoint16In *in, ZqStatusOnly12Out *, Call &call,
                          std::vector<Message> &own) {
    StoredTask *t = FindTask(in->taskName, own);
    if (StoredCheckpoint *cp = FindCheckpoint(t, in->checkpointName, own)) {
        // A copy, so the checkpoint keeps its list and can be rolled back to again. Checkpoints
        // made after it stay in the task as well.
        t->objects = cp->objects;
        Touch(t, call);
    }
}

// Adds or removes the listed objects, depending on the template argument. An object is matched by
// name and type together, so "A" of type 1 and "A" of type 5 are two objects. Removing one that is
// not there is no error.
template <typename In, bool add>
void ChangeObjects(In *in, ZqStatusOnly12Out *, Call &call, std::vector<Message> &own) {
    StoredTask *t = FindTask(in->taskName, own);
    if (t == nullptr) return;
    for (auto &o : ObjectsOf(in->objList)) {
        // Erasing comes first in both cases. For an add this keeps the list free of duplicates and
        // moves a known object to the end: with A, B stored, adding A gives B, A.
        std::erase(t->objects, o);
        if (add) t->objects.push_back(o);
    }
    Touch(t, call);
}

// A checkpoint as the wire carries it (its objects with their version ids).
void PutCheckpoint(ZqTaskCheckpointStruct *to, ZqInternalId taskId, const std::string &name,
                   const StoredCheckpoint &cp) {
    to->taskId = taskId;
    to->checkpointId = cp.id;
    PutName(to->checkpointName, name);
    to->timestamp = cp.timestamp;
    to->description.description_val = Dup(cp.description);
    // The length counts the closing null byte, so "abc" is announced with 4 bytes and an empty
    // description with 1. PutInfo, PutText and PutOpaque count the same way.
    to->description.description_len = static_cast<u_int>(cp.description.size() + 1);
    to->objPropList = DecodeProps(cp.props);
    u_int n = static_cast<u_int>(cp.objects.size());
    NewItems(&to->cpObjNodeList.ZqTaskCheckpointObjList_val,
             &to->cpObjNodeList.ZqTaskCheckpointObjList_len, n);
    for (u_int i = 0; i < n; ++i) {
        ZqTaskCheckpointObjStruct &o = to->cpObjNodeList.ZqTaskCheckpointObjList_val[i];
        o.taskId = taskId;
        o.checkpointId = cp.id;
        PutName(o.objName, cp.objects[i].first);
        o.objType = cp.objects[i].second;
        // The version id is made up from the checkpoint's id and the object's position, so it is
        // the same on every read: the third object of checkpoint 2 gets "guid-2-2", the first of
        // the baseline "guid-0-0".
        o.objOmlVersionGUID = Dup("guid-" + std::to_string(cp.id) + "-" + std::to_string(i));
    }
}

// Fills the list in creation order. It is used for the full task and for the checkpoint list
// alone, so both answers show a checkpoint identically.
void PutCheckpoints(ZqTaskCheckpointList *list, const StoredTask &t) {
    u_int n = static_cast<u_int>(t.checkpoints.size());
    NewItems(&list->ZqTaskCheckpointList_val, &list->ZqTaskCheckpointList_len, n);
    for (u_int i = 0; i < n; ++i)
        PutCheckpoint(&list->ZqTaskCheckpointList_val[i], t.id, t.checkpoints[i].first,
                      t.checkpoints[i].second);
}

// A template because the full task of GetTask and the list entries of GetListTask are different
// types that share these field names. The name is passed separately since StoredTask does not hold
// it.
template <typename Info>
void PutInfo(Info *to, const std::string &name, const StoredTask &t) {
    to->taskId = t.id;
    PutName(to->taskName, name);
    to->description.description_val = Dup(t.description);
    to->description.description_len = static_cast<u_int>(t.description.size() + 1);
    PutName(to->owner, t.owner);
    PutName(to->lastChanged, t.lastChanged);
    to->state = t.state;
    to->timestamp = t.timestamp;
    to->objPropList = DecodeProps(t.props);
}

// Answers with the task, a baseline and its checkpoints. For an unknown name the answer's task
// part is left untouched and the message alone tells the client.
void GetTask(ZqGetTask16In *in, ZqGetTask15Out *out, Call &, std::vector<Message> &own) {
    StoredTask *t = FindTask(in->name, own);
    if (t == nullptr) return;
    PutInfo(&out->task, Text(in->name), *t);
    // The baseline is not stored anywhere: it is made for each answer from the task's current
    // objects and change time. It therefore follows every change of the object list, and has id 0
    // and no properties.
    StoredCheckpoint baseline;
    baseline.objects = t->objects;
    baseline.timestamp = t->timestamp;
    PutCheckpoint(&out->task.baseline, t->id, "baseline", baseline);
    PutCheckpoints(&out->task.checkpointList, *t);
}

// Lists the tasks that pass both filters. The matches are collected first because the answer's
// array must be allocated with its final size.
void GetListTask(ZqGetListTask16In *in, ZqGetListTask15Out *out, Call &, std::vector<Message> &) {
    std::vector<std::pair<const std::string *, const StoredTask *>> hits;
    for (auto &[name, t] : gTasks) {
        // An empty or null owner in the request means any owner.
        if (!Text(in->owner).empty() && t.owner != Text(in->owner)) continue;
        // A task changed exactly at changedSince is still listed; 0 as the limit leaves out
        // nothing that was stamped with the current time.
        if (t.timestamp < in->changedSince) continue;
        // These are the addresses of the key and the task in gTasks itself, not of copies. They
        // hold because the map is not changed before the answer is filled.
        hits.emplace_back(&name, &t);
    }
    u_int n = static_cast<u_int>(hits.size());
    NewItems(&out->taskInfoList.ZqTaskInfoList_val, &out->taskInfoList.ZqTaskInfoList_len, n);
    for (u_int i = 0; i < n; ++i)
        PutInfo(&out->taskInfoList.ZqTaskInfoList_val[i], *hits[i].first, *hits[i].second);
}

void GetListCheckpoint(ZqGetListCheckpoint16In *in, ZqGetListCheckpoint15Out *out, Call &,
                       std::vector<Message> &own) {
    StoredTask *t = FindTask(in->taskName, own);
    if (t != nullptr) PutCheckpoints(&out->checkpointList, *t);
}

// ---- overlays, change times, cache events ----------------------------------------------------

ZqInternalId gNextOverlayId = kFirstOverlayId;

// An overlay is named after what it overlays: the object's name, or for the objects of a form
// (types 14 and 15) the form's, with "__o", cut to the 255 bytes the answer's name can hold (one
// more than a caller's name buffer takes).
template <typename Overlaid>
std::string OverlayName(const Overlaid &o) {
    bool ofAForm = o.objType == 14 || o.objType == 15;
    // The suffix is added before the cut, so a very long name loses part or all of it: 254
    // characters keep just the first underscore, while 255 or more come back without any suffix.
    return (Text(ofAForm ? o.schemaName : o.name) + "__o").substr(0, 255);
}

// Nothing is stored about the overlay. Calling this twice for the same object gives the same name
// with two different ids.
void CreateOverlay(ZqCreateOverlay20In *in, ZqCreateOverlay20Out *out, Call &,
                   std::vector<Message> &) {
    out->name = Dup(OverlayName(in->overlaid));
    out->id = gNextOverlayId++;
}

void CreateOverlayFromObject(ZqCreateOverlayFromObject17In *in, ZqCreateOverlay20Out *out, Call &,
                             std::vector<Message> &) {
    // The custom object names the overlay if the overlaid one has a null name. An empty but
    // non-null name still counts as given, so the overlay is then named from the overlaid object.
    out->name = Dup(OverlayName(in->overlaid.name ? in->overlaid : in->custom));
    out->id = gNextOverlayId++;
}

// Two object types with fixed times: forms (1) and filters (5).
void GetObjectChangeTimes(ZqControlOnly14In *, ZqGetObjectChangeTimesOut *out, Call &,
                          std::vector<Message> &) {
    static const ZqObjectChangeTimestamps kTimes[] = {{1, 100, 200, 0}, {5, 110, 210, 310}};
    // Count and copied size both derive from the table, so a further entry needs no other change
    // here.
    auto n = static_cast<u_int>(sizeof kTimes / sizeof kTimes[0]);
    out->objectChanges.ZqObjectChangeTimestampsList_len = n;
    // The answer gets an allocated copy and not the address of the static table, because the lists
    // in an answer are heap memory like those of NewItems, to be released with it.
    out->objectChanges.ZqObjectChangeTimestampsList_val =
        static_cast<ZqObjectChangeTimestamps *>(malloc(sizeof kTimes));
    memcpy(out->objectChanges.ZqObjectChangeTimestampsList_val, kTimes, sizeof kTimes);
}

// Every event asked for has occurred (with return option 1 only the odd ids); three caches.
constexpr unsigned kCacheCount = 3;
// Filters the requested ids, keeping their order and any duplicates. For the ids 1, 2, 3 and
// option 1 the answer lists 1 and 3; with another option it lists all three.
void GetCacheEvent(ZqGetCacheEvent14In *in, ZqGetCacheEvent14Out *out, Call &,
                   std::vector<Message> &) {
    std::vector<ZqInternalId> ids;
    for (u_int i = 0; i < in->eventIdList.ZqInternalIdList_len; ++i) {
        ZqInternalId id = in->eventIdList.ZqInternalIdList_val[i];
        if (in->callReturnOption != 1 || (id & 1)) ids.push_back(id);
    }
    out->eventIdList.ZqInternalIdList_len = static_cast<u_int>(ids.size());
    // With no id left the array is null beside a length of 0, the same form that NewItems gives an
    // empty list.
    out->eventIdList.ZqInternalIdList_val =
        ids.empty() ? nullptr
                    : static_cast<ZqInternalId *>(malloc(ids.size() * sizeof(ZqInternalId)));
    if (!ids.empty())
        memcpy(out->eventIdList.ZqInternalIdList_val, ids.data(),
               ids.size() * sizeof(ZqInternalId));
    out->cacheCount = kCacheCount;
}

// ---- the workflow debugger ----------------------------------------------------------------------
// One debugger for the whole server: its mode, breakpoints (encoded by the plain routine), the
// field values set last, and the escalations run.

constexpr ServerMessage kMsgNoEscalation = {9962, "No escalation is named"};

// What the workflow calls leave behind between requests. There is a single one, so a mode or
// breakpoint set by one client is seen by all others.
struct Debugger {
    unsigned mode = 0;
    // Keyed by breakpoint id in ascending order. GetFilterQual relies on that order to find the
    // lowest id, and ListBreakpoints answers in it.
    std::map<unsigned, std::vector<char>> breakpoints;
    // Empty until SetFieldValues has been called. GetFieldValues tests for this and does not try
    // to decode zero bytes.
    std::vector<char> tr, db;  // ZqFieldValueList
    ZqBoolean qualifierResult = 0;
    unsigned terminated = 0;
};
Debugger gDebugger;

// Kept in one place so that storing and reading breakpoints cannot use different routines; the
// bytes make sense just to the routine that wrote them. FieldListRoutine does the same for the
// field values.
xdrproc_t BreakpointRoutine() {
    return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqWfdBreakpoint);
}
xdrproc_t FieldListRoutine() {
    return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqFieldValueList);
}

// Runs nothing: the answer is computed from the request, so mode 2 gives result 3, and the two
// extra values are fixed.
void Execute(ZqWfdExecute14In *in, ZqWfdExecute14Out *out, Call &, std::vector<Message> &) {
    out->result = in->mode + 1;
    out->extraInfo1 = 11;
    out->extraInfo2 = 12;
}

// A fixed location, apart from the filter's name, which carries the requested stack depth: depth 2
// gives "Filter-2". The debugger's state plays no part in it.
void GetCurrentLocation(ZqWfdGetCurrentLocation14In *in, ZqWfdGetCurrentLocation14Out *out, Call &,
                        std::vector<Message> &) {
    out->apiCall = Dup("ZQSetEntry");
    out->schemaName = Dup("HelpDesk");
    out->filter = Dup("Filter-" + std::to_string(in->stackDepth));
    out->actionStr = Dup("Set Fields");
    out->entrys.ZqEntryIdList_len = 1;
    out->entrys.ZqEntryIdList_val = static_cast<ZqEntryIdType *>(calloc(1, sizeof(ZqEntryIdType)));
    // The text has 15 characters, so with its null byte it needs 16 bytes in ZqEntryIdType. A
    // longer text has to be checked against that size, since strcpy does not.
    strcpy(out->entrys.ZqEntryIdList_val[0], "000000000000042");
    out->stage = 2;
    out->elsePath = 1;
    out->actionNo = 3;
    out->actionDeferred = 1;
}

// Replaces both lists on every call, so a request with one empty list clears what was stored for
// it.
void SetFieldValues(ZqWfdSetFieldValues14In *in, ZqStatusOnly12Out *, Call &,
                    std::vector<Message> &) {
    gDebugger.tr = Encode(FieldListRoutine(), &in->trFieldList);
    gDebugger.db = Encode(FieldListRoutine(), &in->dbFieldList);
}

// Decodes the lists set last, anew for each answer. A list that was never set leaves its part of
// the answer as it came in.
void GetFieldValues(ZqWfdGetFieldValues14In *, ZqWfdGetFieldValues14Out *out, Call &,
                    std::vector<Message> &) {
    if (!gDebugger.tr.empty()) Decode(FieldListRoutine(), gDebugger.tr, &out->trFieldList);
    if (!gDebugger.db.empty()) Decode(FieldListRoutine(), gDebugger.db, &out->dbFieldList);
}

void GetDebugMode(ZqControlOnly14In *, ZqWfdGetDebugMode14Out *out, Call &,
                  std::vector<Message> &) {
    out->mode = gDebugger.mode;
}

void SetDebugMode(ZqWfdSetDebugMode14In *in, ZqStatusOnly12Out *, Call &, std::vector<Message> &) {
    gDebugger.mode = in->mode;
}

// The running filter's qualifier: the one of the breakpoint with the lowest id, or none.
void GetFilterQual(ZqControlOnly14In *, ZqWfdGetFilterQual14Out *out, Call &,
                   std::vector<Message> &) {
    // Without a breakpoint there is no qualifier to show. The return also protects begin() below,
    // which must not be dereferenced on an empty map.
    if (gDebugger.breakpoints.empty()) return;
    ZqWfdBreakpoint bp = {};
    Decode(BreakpointRoutine(), gDebugger.breakpoints.begin()->second, &bp);
    // A shallow copy: the answer now points to the memory that decoding allocated for the
    // qualifier, and so takes it over.
    out->outputQualifier = bp.bpQualifier;
    // Blanks the local qualifier before the breakpoint is freed. Without this, xdr_free would
    // release the memory the answer has just taken over; the other parts of the breakpoint are
    // still freed, as nothing else holds them.
    bp.bpQualifier = {};
    xdr_free(BreakpointRoutine(), reinterpret_cast<char *>(&bp));
}

void SetQualifierResult(ZqWfdSetQualifierResult14In *in, ZqStatusOnly12Out *, Call &,
                        std::vector<Message> &) {
    gDebugger.qualifierResult = in->qualifierResult;
}

void TerminateAPI(ZqWfdTerminateAPI14In *in, ZqStatusOnly12Out *, Call &, std::vector<Message> &) {
    gDebugger.terminated = in->errorCode;
}

// A keyword's value is its name as text: "keyword-<id>".
void GetKeywordValue(ZqWfdGetKeywordValue14In *in, ZqWfdGetKeywordValue14Out *out, Call &,
                     std::vector<Message> &) {
    out->value = CharValue("keyword-" + std::to_string(in->keywordId));
}

void GetUserContext(ZqWfdGetUserContext14In *in, ZqWfdGetUserContext14Out *out, Call &,
                    std::vector<Message> &) {
    ZqWfdUserContext &u = out->userInfo;
    PutName(u.user, UserOf(&in->control));
    // The request's mask comes back as notifyMech, so the answer shows which mask arrived.
    u.notifyMech = in->mask;
    // The length, the calloc count and the two assignments below belong together; a third group
    // means changing all of them.
    u.groupList.ZqInternalIdList_len = 2;
    u.groupList.ZqInternalIdList_val = static_cast<ZqInternalId *>(calloc(2, sizeof(ZqInternalId)));
    u.groupList.ZqInternalIdList_val[0] = 1;
    u.groupList.ZqInternalIdList_val[1] = 3;
    u.adminFlag = 1;
    u.subadminFlag = 0;
}

// A breakpoint with an id already in use replaces the earlier one. It is encoded at once, so
// nothing of the request is kept by pointer.
void SetBreakpoint(ZqWfdSetBreakpoint14In *in, ZqStatusOnly12Out *, Call &,
                   std::vector<Message> &) {
    gDebugger.breakpoints[in->bp.id] = Encode(BreakpointRoutine(), &in->bp);
}

void ClearBreakpoint(ZqWfdClearBreakpoint14In *in, ZqStatusOnly12Out *, Call &,
                     std::vector<Message> &) {
    // An unknown id is no error here, unlike deleting an unknown task, image or association.
    gDebugger.breakpoints.erase(in->breakpointId);
}

void ClearAllBreakpoints(ZqControlOnly14In *, ZqStatusOnly12Out *, Call &, std::vector<Message> &) {
    gDebugger.breakpoints.clear();
}

// Lists all breakpoints by ascending id. The array is sized from the map and filled in the same
// pass order, so i stays below n.
void ListBreakpoints(ZqControlOnly14In *, ZqWfdListBreakpoints14Out *out, Call &,
                     std::vector<Message> &) {
    u_int n = static_cast<u_int>(gDebugger.breakpoints.size());
    NewItems(&out->bpList.ZqWfdBreakpointList_val, &out->bpList.ZqWfdBreakpointList_len, n);
    u_int i = 0;
    for (auto &[id, bytes] : gDebugger.breakpoints) {
        // Decoding runs on a copy, so the stored bytes stay as SetBreakpoint wrote them and can be
        // listed again.
        std::vector<char> copy = bytes;
        Decode(BreakpointRoutine(), copy, &out->bpList.ZqWfdBreakpointList_val[i++]);
    }
}

// Checks the name and does nothing else. A null and an empty name are both refused; any other name
// succeeds, whether or not such an escalation is known.
void RunEscalation(ZqRunEscalation14In *in, ZqStatusOnly12Out *, Call &,
                   std::vector<Message> &own) {
    if (Text(in->escalationName).empty()) own.push_back(Error(kMsgNoEscalation, ""));
}

// ---- images
// --------------------------------------------------------------------------------------- Stored by
// name with their texts, properties and bytes. The bulk read sends the bytes of all images one
// after another in pieces of the request's maxResponse; an image whose name begins with "lie-" is
// announced ten bytes longer than it is (a server whose sizes do not add up).

constexpr ServerMessage kMsgNoSuchImage = {9963, "Image does not exist on the server"};
constexpr ServerMessage kMsgImageExists = {9964, "An image of that name already exists"};

// An image without its name, which is the key in gImages. The bytes are a vector and not text,
// since they may contain null bytes.
struct StoredImage {
    std::string type, description, helpText, owner, lastChanged, diary;
    std::vector<char> props;
    std::vector<char> bytes;
    ZqTimestamp timestamp = 0;
};
std::map<std::string, StoredImage> gImages;

// The server's checksum of an image: a text of its own, the library only passes it on.
std::string CheckSumOf(const std::vector<char> &bytes) {
    unsigned long sum = 0;
    // The cast makes a byte above 127 count the same on platforms where char is signed and where
    // it is not.
    for (char b : bytes) sum = sum * 31 + static_cast<unsigned char>(b);
    return "sum-" + std::to_string(sum) + "-" + std::to_string(bytes.size());
}

// The answer's text fields have differently named members, so the caller passes the addresses of
// length and value. The length includes the null byte that ends the text.
template <typename Opaque>
void PutOpaque(Opaque *to, u_int *len, char **val, const std::string &text) {
    (void)to;
    *val = Dup(text);
    *len = static_cast<u_int>(text.size() + 1);
}

void PutText(ZqTextString *to, const std::string &text) {
    to->ZqTextString_val = Dup(text);
    to->ZqTextString_len = static_cast<u_int>(text.size() + 1);
}

// Copies the texts into a list of the same length and order. No texts give a null array with count
// 0.
void PutTexts(ZqTextStringList *list, const std::vector<std::string> &texts) {
    u_int n = static_cast<u_int>(texts.size());
    NewItems(&list->ZqTextStringList_val, &list->ZqTextStringList_len, n);
    for (u_int i = 0; i < n; ++i) PutText(&list->ZqTextStringList_val[i], texts[i]);
}

// Does the work of both CreateImage and SetImage, which share an argument type; the flag decides
// whether the name has to be free or in use. The mask applies to creation too, so a part without
// its bit starts out empty.
void SetCreateImage(ZqSetCreateImage15In *in, Call &, std::vector<Message> &own, bool create) {
    std::string name = Text(in->name);
    auto found = gImages.find(name);
    if (create && found != gImages.end()) {
        own.push_back(Error(kMsgImageExists, name));
        return;
    }
    if (!create && found == gImages.end()) {
        own.push_back(Error(kMsgNoSuchImage, name));
        return;
    }
    // Finds the image, or makes an empty one when creating. Both checks above have to come first,
    // because indexing would otherwise add an image that a mere change asked for.
    StoredImage &img = gImages[name];
    unsigned m = in->mask;
    // Replaces the whole content by a copy of the request's bytes, taken by length and not up to a
    // null byte.
    if (m & 0x2)
        img.bytes.assign(in->buf.content.content_val,
                         in->buf.content.content_val + in->buf.content.content_len);
    if (m & 0x4) img.type = Text(in->imageType);
    if (m & 0x8) img.description = Text(in->description);
    if (m & 0x10) img.helpText = Text(in->helpText);
    if (m & 0x20) img.owner = Text(in->owner);
    if (m & 0x40) img.diary = Text(in->changeDiary);
    if (m & 0x80) img.props = EncodeProps(&in->objPropList);
    // User and time are renewed on every successful call, whatever the mask says.
    img.lastChanged = UserOf(&in->control);
    img.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    // The rename comes after the other changes and moves the map node, so the image's bytes are
    // not copied. When creating, this bit leaves the new image under newName.
    if (m & 0x1) {
        auto node = gImages.extract(name);
        node.key() = Text(in->newName);
        gImages.insert(std::move(node));
    }
}

void CreateImage(ZqSetCreateImage15In *in, ZqStatusOnly12Out *, Call &call,
                 std::vector<Message> &own) {
    SetCreateImage(in, call, own, true);
}
void SetImage(ZqSetCreateImage15In *in, ZqStatusOnly12Out *, Call &call,
              std::vector<Message> &own) {
    SetCreateImage(in, call, own, false);
}

void DeleteImage(ZqDeleteImage15In *in, ZqStatusOnly12Out *, Call &, std::vector<Message> &own) {
    if (gImages.erase(Text(in->name)) == 0) own.push_back(Error(kMsgNoSuchImage, Text(in->name)));
}

// Returns the parts whose mask bits are set; the timestamp is sent regardless. The bits are not
// those of SetCreateImage: 0x1 asks for the checksum here but renames there.
void GetImage(ZqNameMask12In *in, ZqGetImage14Out *out, Call &, std::vector<Message> &own) {
    auto it = gImages.find(Text(in->name));
    if (it == gImages.end()) {
        own.push_back(Error(kMsgNoSuchImage, Text(in->name)));
        return;
    }
    const StoredImage &img = it->second;
    unsigned m = in->mask;
    out->timestamp = img.timestamp;
    if (m & 0x1)
        PutOpaque(&out->checkSum, &out->checkSum.ZqGuardedBytes_len,
                  &out->checkSum.ZqGuardedBytes_val, CheckSumOf(img.bytes));
    if (m & 0x2) {
        out->buf.content.content_len = static_cast<u_int>(img.bytes.size());
        // One byte more is allocated than the length announces, so that an image without bytes
        // still gets a real allocation, as malloc of 0 may return null.
        out->buf.content.content_val = static_cast<char *>(malloc(img.bytes.size() + 1));
        memcpy(out->buf.content.content_val, img.bytes.data(), img.bytes.size());
    }
    if (m & 0x4)
        PutOpaque(&out->imageType, &out->imageType.imageType_len, &out->imageType.imageType_val,
                  img.type);
    if (m & 0x8)
        PutOpaque(&out->description, &out->description.description_len,
                  &out->description.description_val, img.description);
    if (m & 0x10)
        PutOpaque(&out->helpText, &out->helpText.helpText_len, &out->helpText.helpText_val,
                  img.helpText);
    if (m & 0x20) PutName(out->owner, img.owner);
    if (m & 0x40)
        PutOpaque(&out->changeDiary, &out->changeDiary.changeDiary_len,
                  &out->changeDiary.changeDiary_val, img.diary);
    if (m & 0x80) out->objPropList = DecodeProps(img.props);
    if (m & 0x100) PutName(out->lastChanged, img.lastChanged);
}

// Lists the names of the images that pass the type and time filters, in name order. An empty or
// null type means any, and an image changed exactly at changedSince is included.
void GetListImage(ZqGetListImage19In *in, ZqGetListOfNames12Out *out, Call &,
                  std::vector<Message> &) {
    std::vector<std::string> names;
    for (auto &[name, img] : gImages) {
        if (!Text(in->imageType).empty() && img.type != Text(in->imageType)) continue;
        if (img.timestamp < in->changedSince) continue;
        // An image whose name begins with "long-" is listed with a name no name buffer holds.
        names.push_back(name.rfind("long-", 0) == 0 ? name + std::string(300, 'x') : name);
    }
    PutTexts(&out->nameList, names);
}

// The bulk reads in progress: the bytes still to send, by request id.
std::map<int, std::vector<char>> gImageRest;
// Starts at 1 because a request id of 0 means to GetMultipleImages that no read is in progress.
int gNextImageRequest = 1;

// Sends the next piece and drops it from the stored rest. 25 bytes with maxResponse 10 go out as
// 10, 10 and 5, with done set on the third; 20 bytes need just two pieces, with no empty one at
// the end. A maxResponse of 0 sends everything at once.
void SendImagePiece(std::vector<char> &rest, unsigned maxResponse, ZqGetMultipleImages15Out *out,
                    int requestId) {
    size_t piece = maxResponse ? std::min<size_t>(maxResponse, rest.size()) : rest.size();
    out->buf.ZqGuardedBytes_len = static_cast<u_int>(piece);
    out->buf.ZqGuardedBytes_val = static_cast<char *>(malloc(piece + 1));
    memcpy(out->buf.ZqGuardedBytes_val, rest.data(), piece);
    rest.erase(rest.begin(), rest.begin() + static_cast<long>(piece));
    // The client sends this id back to fetch the next piece. It overwrites the one that Served
    // echoed from the request.
    out->control.requestId = requestId;
    out->control.done = rest.empty() ? 1 : 0;
    // Has to be the last step: rest refers to the entry that is erased here and must not be used
    // afterwards.
    if (rest.empty()) gImageRest.erase(requestId);
}

// The first call answers with the lists the mask asks for and the first piece of the bytes. Later
// calls carry the id from that answer and get further pieces alone, without lists.
void GetMultipleImages(ZqGetMultipleImages15In *in, ZqGetMultipleImages15Out *out, Call &,
                       std::vector<Message> &) {
    int requestId = in->control.requestId;
    auto going = gImageRest.find(requestId);
    // An id that is not among the reads in progress, such as that of a finished one, is treated as
    // a new request.
    if (requestId != 0 && going != gImageRest.end()) {
        SendImagePiece(going->second, in->control.maxResponse, out, requestId);
        return;
    }
    // Names given in the request are taken as they are, known or not. The time filter applies just
    // when none are given and the names come from the store.
    std::vector<std::string> names = NamesOf(in->nameList);
    if (names.empty())
        for (auto &[name, img] : gImages)
            if (img.timestamp >= in->changedSince) names.push_back(name);
    u_int n = static_cast<u_int>(names.size());
    unsigned m = in->mask;
    // Fills one text list, if its bit is set. Each list has an entry per name at the same
    // position, so an unknown image gets an empty text and is not skipped; skipping would shift
    // all entries after it.
    auto texts = [&](ZqTextStringList *list, unsigned bit, auto member) {
        if (!(m & bit)) return;
        NewItems(&list->ZqTextStringList_val, &list->ZqTextStringList_len, n);
        for (u_int i = 0; i < n; ++i) {
            auto it = gImages.find(names[i]);
            PutText(&list->ZqTextStringList_val[i], it == gImages.end() ? "" : member(it->second));
        }
    };
    if (m & 0x1) {
        NewItems(&out->existList.ZqBooleanList_val, &out->existList.ZqBooleanList_len, n);
        for (u_int i = 0; i < n; ++i) out->existList.ZqBooleanList_val[i] = gImages.count(names[i]);
    }
    if (m & 0x2) {
        NewItems(&out->imageNameList.ZqNameList15_val, &out->imageNameList.ZqNameList15_len, n);
        for (u_int i = 0; i < n; ++i) PutName(out->imageNameList.ZqNameList15_val[i], names[i]);
    }
    texts(&out->imageTypeList, 0x4, [](const StoredImage &i) { return i.type; });
    if (m & 0x8) {
        NewItems(&out->timestampList.ZqTimestampList_val, &out->timestampList.ZqTimestampList_len,
                 n);
        for (u_int i = 0; i < n; ++i) {
            auto it = gImages.find(names[i]);
            out->timestampList.ZqTimestampList_val[i] =
                it == gImages.end() ? 0 : it->second.timestamp;
        }
    }
    texts(&out->descriptionList, 0x10, [](const StoredImage &i) { return i.description; });
    texts(&out->helpTextList, 0x20, [](const StoredImage &i) { return i.helpText; });
    // The counterpart of texts for lists of fixed-size names, which are cut to their field by
    // PutName.
    auto access = [&](ZqAccessNameList15 *list, unsigned bit, auto member) {
        if (!(m & bit)) return;
        NewItems(&list->ZqAccessNameList15_val, &list->ZqAccessNameList15_len, n);
        for (u_int i = 0; i < n; ++i) {
            auto it = gImages.find(names[i]);
            PutName(list->ZqAccessNameList15_val[i], it == gImages.end() ? "" : member(it->second));
        }
    };
    access(&out->ownerList, 0x40, [](const StoredImage &i) { return i.owner; });
    access(&out->lastChangedList, 0x80, [](const StoredImage &i) { return i.lastChanged; });
    texts(&out->changeDiaryList, 0x100, [](const StoredImage &i) { return i.diary; });
    if (m & 0x200) {
        NewItems(&out->objPropListList.ZqPropListList_val, &out->objPropListList.ZqPropListList_len,
                 n);
        for (u_int i = 0; i < n; ++i) {
            auto it = gImages.find(names[i]);
            // An unknown image keeps the zeroed entry from NewItems, which is an empty property
            // list.
            if (it != gImages.end())
                out->objPropListList.ZqPropListList_val[i] = DecodeProps(it->second.props);
        }
    }
    if (m & 0x400) {
        NewItems(&out->checkSumList.ZqGuardedTextStringList_val,
                 &out->checkSumList.ZqGuardedTextStringList_len, n);
        for (u_int i = 0; i < n; ++i) {
            auto it = gImages.find(names[i]);
            // An unknown image has an empty checksum, while a known image without bytes has
            // "sum-0-0", so the two can be told apart.
            PutText(&out->checkSumList.ZqGuardedTextStringList_val[i],
                    it == gImages.end() ? "" : CheckSumOf(it->second.bytes));
        }
    }
    // The sizes and the bytes hang on the same bit: without it no bytes are collected and no read
    // is opened.
    if (!(m & 0x800)) return;
    std::vector<char> all;
    NewItems(&out->imageSizeList.ZqUnsignedIntList_val, &out->imageSizeList.ZqUnsignedIntList_len,
             n);
    for (u_int i = 0; i < n; ++i) {
        auto it = gImages.find(names[i]);
        // The size stays 0 from NewItems, and nothing is added to the bytes, so the sizes still
        // describe the stream: images of 3 and 5 bytes with an unknown one between them give 3, 0,
        // 5 and 8 bytes in all.
        if (it == gImages.end()) continue;
        const std::vector<char> &b = it->second.bytes;
        all.insert(all.end(), b.begin(), b.end());
        bool lie = names[i].rfind("lie-", 0) == 0;
        out->imageSizeList.ZqUnsignedIntList_val[i] = static_cast<u_int>(b.size() + (lie ? 10 : 0));
    }
    // With nothing to send no request id is used up and no entry is made in gImageRest.
    if (all.empty()) return;
    int id = gNextImageRequest++;
    // The bytes are stored before the first piece is sent, because SendImagePiece works on the
    // stored entry and removes it when it is empty. A read that fits into one piece is therefore
    // gone again when this call returns.
    gImageRest[id] = std::move(all);
    SendImagePiece(gImageRest[id], in->control.maxResponse, out, id);
}

// ---- associations -------------------------------------------------------------------------------
// Stored by name, each part encoded by the plain routine so that every answer is a fresh copy; a
// change replaces the parts its mask names.

constexpr ServerMessage kMsgNoSuchAssociation = {9965, "Association does not exist on the server"};
constexpr ServerMessage kMsgAssociationExists = {9966, "That association already exists"};

// An association without its name, which is the key in gAssociations. A default one, with empty
// texts, no encoded bytes and zeros, also stands in for unknown names in GetMultipleAssociations.
struct StoredAssociation {
    std::string primaryForm, secondaryForm, helpText, diary, description, owner, lastChanged;
    std::vector<char> primaryQual, secondaryQual, mapping, props;
    ZqBoolean enable = 0;
    unsigned enforcement = 0, cardinality = 0;
    ZqTimestamp timestamp = 0;
};
std::map<std::string, StoredAssociation> gAssociations;

xdrproc_t QualifierRoutine() {
    return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqQualifierStruct8);
}
xdrproc_t MappingRoutine() {
    return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqAssociationMapping21);
}

// Decodes a copy of stored bytes into a field of the answer. Empty bytes leave the field as it is,
// so the caller has to have it zeroed if that case can occur.
template <typename T>
void DecodeInto(xdrproc_t routine, std::vector<char> bytes, T *to) {
    if (!bytes.empty()) Decode(routine, bytes, to);
}

// Stores a new association; the name has to be free, or the existing one stays unchanged and a
// message is added.
void CreateAssociation(ZqCreateAssociation21In *in, ZqStatusOnly12Out *, Call &,
                       std::vector<Message> &own) {
    std::string name = Text(in->name);
    if (gAssociations.count(name)) {
        own.push_back(Error(kMsgAssociationExists, name));
        return;
    }
    StoredAssociation &a = gAssociations[name];
    a.primaryForm = Text(in->primaryFormName);
    a.secondaryForm = Text(in->secondaryFormName);
    a.primaryQual = Encode(QualifierRoutine(), &in->primaryFormQual);
    a.secondaryQual = Encode(QualifierRoutine(), &in->secondaryFormQual);
    a.mapping = Encode(MappingRoutine(), &in->keyMapping);
    a.enable = in->enable;
    a.enforcement = in->enforcement;
    a.cardinality = in->cardinality;
    a.helpText = Text(in->helpText);
    a.diary = Text(in->changeDiary);
    a.description = Text(in->description);
    // Without an owner in the request the caller becomes the owner. SetAssociation has no such
    // fallback: there an empty owner is stored as empty.
    a.owner = Text(in->owner).empty() ? UserOf(&in->control) : Text(in->owner);
    a.lastChanged = UserOf(&in->control);
    a.props = EncodeProps(&in->objPropList);
    a.timestamp = static_cast<ZqTimestamp>(time(nullptr));
}

// Replaces the parts named by the mask and renews user and time in any case. The texts are
// replaced even by empty ones, except the two form names.
void SetAssociation(ZqSetAssociation21In *in, ZqStatusOnly12Out *, Call &,
                    std::vector<Message> &own) {
    auto it = gAssociations.find(Text(in->name));
    if (it == gAssociations.end()) {
        own.push_back(Error(kMsgNoSuchAssociation, Text(in->name)));
        return;
    }
    StoredAssociation &a = it->second;
    unsigned m = in->mask;
    // One bit covers both forms, so an empty name means that this form stays: sending just a new
    // secondary form keeps the primary one.
    if (m & 0x2) {
        if (!Text(in->primaryFormName).empty()) a.primaryForm = in->primaryFormName;
        if (!Text(in->secondaryFormName).empty()) a.secondaryForm = in->secondaryFormName;
    }
    // Either bit replaces the whole mapping, because it is stored as one encoded piece and cannot
    // be changed in halves.
    if (m & (0x4 | 0x8)) a.mapping = Encode(MappingRoutine(), &in->keyMapping);
    if (m & 0x10) a.enable = in->enable;
    if (m & 0x20) a.enforcement = in->enforcement;
    if (m & 0x40) a.cardinality = in->cardinality;
    if (m & 0x80) a.primaryQual = Encode(QualifierRoutine(), &in->primaryFormQual);
    if (m & 0x100) a.secondaryQual = Encode(QualifierRoutine(), &in->secondaryFormQual);
    if (m & 0x200) a.helpText = Text(in->helpText);
    if (m & 0x400) a.owner = Text(in->owner);
    if (m & 0x800) a.diary = Text(in->changeDiary);
    if (m & 0x1000) a.props = EncodeProps(&in->objPropList);
    if (m & 0x2000) a.description = Text(in->description);
    a.lastChanged = UserOf(&in->control);
    a.timestamp = static_cast<ZqTimestamp>(time(nullptr));
    if (m & 0x1) {
        // Extracting by iterator spares a second lookup. The node moves with all its content, and
        // just the key is new.
        auto node = gAssociations.extract(it);
        node.key() = Text(in->newName);
        gAssociations.insert(std::move(node));
    }
}

void DeleteAssociation(ZqDeleteObject15In *in, ZqStatusOnly12Out *, Call &,
                       std::vector<Message> &own) {
    if (gAssociations.erase(Text(in->name)) == 0)
        own.push_back(Error(kMsgNoSuchAssociation, Text(in->name)));
}

// Returns every part of the association; the request's mask is not consulted.
void GetAssociation(ZqNameMask12In *in, ZqGetAssociation21Out *out, Call &,
                    std::vector<Message> &own) {
    auto it = gAssociations.find(Text(in->name));
    // Set before the lookup result is tested, so that the answer for an unknown name carries empty
    // strings in these fields and not null pointers.
    out->primaryFormName = Dup("");
    out->secondaryFormName = Dup("");
    out->changeDiary = Dup("");
    out->description = Dup("");
    if (it == gAssociations.end()) {
        own.push_back(Error(kMsgNoSuchAssociation, Text(in->name)));
        return;
    }
    const StoredAssociation &a = it->second;
    // The empty strings from above are heap memory and are about to be replaced, so they have to
    // be released first or they would leak.
    free(out->primaryFormName);
    free(out->secondaryFormName);
    free(out->changeDiary);
    free(out->description);
    out->primaryFormName = Dup(a.primaryForm);
    out->secondaryFormName = Dup(a.secondaryForm);
    DecodeInto(QualifierRoutine(), a.primaryQual, &out->primaryFormQual);
    DecodeInto(QualifierRoutine(), a.secondaryQual, &out->secondaryFormQual);
    DecodeInto(MappingRoutine(), a.mapping, &out->keyMapping);
    out->enable = a.enable;
    out->enforcement = a.enforcement;
    out->cardinality = a.cardinality;
    PutOpaque(&out->helpText, &out->helpText.helpText_len, &out->helpText.helpText_val, a.helpText);
    out->changeDiary = Dup(a.diary);
    out->objPropList = DecodeProps(a.props);
    out->timestamp = a.timestamp;
    PutName(out->owner, a.owner);
    PutName(out->lastChanged, a.lastChanged);
    out->description = Dup(a.description);
}

// Lists the names of the associations that pass all filters, in name order. An empty form name,
// and 0 for cardinality or enforcement, mean that this filter is off.
void GetListAssociation(ZqGetListAssociation21In *in, ZqGetListOfNames12Out *out, Call &,
                        std::vector<Message> &) {
    std::vector<std::string> names;
    for (auto &[name, a] : gAssociations) {
        std::string form = Text(in->name);
        // The form may stand on either side: an association between A and B is found by A and by
        // B.
        if (!form.empty() && a.primaryForm != form && a.secondaryForm != form) continue;
        if (in->cardinality && a.cardinality != in->cardinality) continue;
        if (in->enforcement && a.enforcement != in->enforcement) continue;
        if (a.timestamp < in->changedSince) continue;
        names.push_back(name);
    }
    PutTexts(&out->nameList, names);
}

// Every list whatever the mask (the client takes what it asked for); unknown names exist not.
void GetMultipleAssociations(ZqGetMultipleAssociations21In *in, ZqGetMultipleAssociations21Out *out,
                             Call &, std::vector<Message> &) {
    // Requested names are answered in their order, duplicates included. With none given, all
    // associations are listed in name order.
    std::vector<std::string> names = NamesOf(in->nameList);
    if (names.empty())
        for (auto &[name, a] : gAssociations) names.push_back(name);
    u_int n = static_cast<u_int>(names.size());
    // Each list is allocated with n entries, so that position i means the same association in all
    // of them and the loop below can index them without checks.
    NewItems(&out->existList.ZqBooleanList_val, &out->existList.ZqBooleanList_len, n);
    NewItems(&out->nameList.ZqNameList15_val, &out->nameList.ZqNameList15_len, n);
    NewItems(&out->primaryFormNameList.ZqNameList15_val, &out->primaryFormNameList.ZqNameList15_len,
             n);
    NewItems(&out->secondaryFormNameList.ZqNameList15_val,
             &out->secondaryFormNameList.ZqNameList15_len, n);
    NewItems(&out->primaryFormQualList.ZqQualifierList8_val,
             &out->primaryFormQualList.ZqQualifierList8_len, n);
    NewItems(&out->secondaryFormQualList.ZqQualifierList8_val,
             &out->secondaryFormQualList.ZqQualifierList8_len, n);
    NewItems(&out->keyMappingList.ZqAssociationMappingList21_val,
             &out->keyMappingList.ZqAssociationMappingList21_len, n);
    NewItems(&out->enableList.ZqBooleanList_val, &out->enableList.ZqBooleanList_len, n);
    NewItems(&out->enforcementList.ZqUnsignedIntList_val,
             &out->enforcementList.ZqUnsignedIntList_len, n);
    NewItems(&out->cardinalityList.ZqUnsignedIntList_val,
             &out->cardinalityList.ZqUnsignedIntList_len, n);
    NewItems(&out->helpTextList.ZqTextStringList_val, &out->helpTextList.ZqTextStringList_len, n);
    NewItems(&out->changeDiaryList.ZqTextStringList_val, &out->changeDiaryList.ZqTextStringList_len,
             n);
    NewItems(&out->objPropListList.ZqPropListList_val, &out->objPropListList.ZqPropListList_len, n);
    NewItems(&out->timestampList.ZqTimestampList_val, &out->timestampList.ZqTimestampList_len, n);
    NewItems(&out->ownerList.ZqAccessNameList15_val, &out->ownerList.ZqAccessNameList15_len, n);
    NewItems(&out->lastChangedList.ZqAccessNameList15_val,
             &out->lastChangedList.ZqAccessNameList15_len, n);
    NewItems(&out->descriptionList.ZqTextStringList_val, &out->descriptionList.ZqTextStringList_len,
             n);
    for (u_int i = 0; i < n; ++i) {
        PutName(out->nameList.ZqNameList15_val[i], names[i]);
        auto it = gAssociations.find(names[i]);
        bool exists = it != gAssociations.end();
        out->existList.ZqBooleanList_val[i] = exists;
        // For an unknown name this empty association supplies the values. Its encoded parts have
        // no bytes, so DecodeInto leaves those entries zeroed, and the texts come out empty; just
        // existList tells the client that the name is unknown.
        StoredAssociation none;
        // Both branches are objects of the same type, so the reference binds to one of them
        // directly and the association is not copied.
        const StoredAssociation &a = exists ? it->second : none;
        PutName(out->primaryFormNameList.ZqNameList15_val[i], a.primaryForm);
        PutName(out->secondaryFormNameList.ZqNameList15_val[i], a.secondaryForm);
        DecodeInto(QualifierRoutine(), a.primaryQual,
                   &out->primaryFormQualList.ZqQualifierList8_val[i]);
        DecodeInto(QualifierRoutine(), a.secondaryQual,
                   &out->secondaryFormQualList.ZqQualifierList8_val[i]);
        DecodeInto(MappingRoutine(), a.mapping,
                   &out->keyMappingList.ZqAssociationMappingList21_val[i]);
        out->enableList.ZqBooleanList_val[i] = a.enable;
        out->enforcementList.ZqUnsignedIntList_val[i] = a.enforcement;
        out->cardinalityList.ZqUnsignedIntList_val[i] = a.cardinality;
        PutText(&out->helpTextList.ZqTextStringList_val[i], a.helpText);
        PutText(&out->changeDiaryList.ZqTextStringList_val[i], a.diary);
        out->objPropListList.ZqPropListList_val[i] = DecodeProps(a.props);
        out->timestampList.ZqTimestampList_val[i] = a.timestamp;
        PutName(out->ownerList.ZqAccessNameList15_val[i], a.owner);
        PutName(out->lastChangedList.ZqAccessNameList15_val[i], a.lastChanged);
        PutText(&out->descriptionList.ZqTextStringList_val[i], a.description);
    }
}

// Builds the name of the XDR routine from the argument type, so an entry cannot combine a type
// with the routine of another. A body that is a template instance with two arguments has to stand
// in parentheses, as otherwise the preprocessor would split it at its comma.
#define ZQ_SERVED(In, Out, body) Served<In, Out, zqplain_xdr_##In, body>

// Ties each procedure number to its body. Served casts the untyped argument and answer to the
// types given in ZQ_SERVED, so both macros of an entry have to name the same pair. Bodies with
// equal types, such as SetImage and CreateImage, can be swapped without a compile error, so their
// numbers need care.
const Procedure kDefinitionProcedures[] = {
    {ZQ_PROC(163, 14, 21, false, ZqControlOnly14In, ZqGetObjectChangeTimesOut),
     ZQ_SERVED(ZqControlOnly14In, ZqGetObjectChangeTimesOut, GetObjectChangeTimes), kC12},
    {ZQ_PROC(182, 14, 21, false, ZqGetCacheEvent14In, ZqGetCacheEvent14Out),
     ZQ_SERVED(ZqGetCacheEvent14In, ZqGetCacheEvent14Out, GetCacheEvent), kC12},
    {ZQ_PROC(184, 16, 21, false, ZqCreateTask16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqCreateTask16In, ZqStatusOnly12Out, CreateTask), kC12},
    {ZQ_PROC(185, 16, 21, false, ZqSetTask16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqSetTask16In, ZqStatusOnly12Out, SetTask), kC12},
    {ZQ_PROC(186, 15, 21, false, ZqDeleteTask15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqDeleteTask15In, ZqStatusOnly12Out, DeleteTask), kC12},
    {ZQ_PROC(187, 16, 21, false, ZqCommitTask16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqCommitTask16In, ZqStatusOnly12Out, (EndTask<ZqCommitTask16In, kStateCommitted>)),
     kC12},
    {ZQ_PROC(188, 16, 21, false, ZqRollbackTask16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqRollbackTask16In, ZqStatusOnly12Out,
               (EndTask<ZqRollbackTask16In, kStateRolledBack>)),
     kC12},
    {ZQ_PROC(189, 16, 21, false, ZqCreateCheckpoint16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqCreateCheckpoint16In, ZqStatusOnly12Out, CreateCheckpoint), kC12},
    {ZQ_PROC(190, 15, 21, false, ZqDeleteCheckpoint15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqDeleteCheckpoint15In, ZqStatusOnly12Out, DeleteCheckpoint), kC12},
    {ZQ_PROC(191, 16, 21, false, ZqRollbackToCheckpoint16In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqRollbackToCheckpoint16In, ZqStatusOnly12Out, RollbackToCheckpoint), kC12},
    {ZQ_PROC(192, 15, 21, false, ZqAddObjects15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqAddObjects15In, ZqStatusOnly12Out, (ChangeObjects<ZqAddObjects15In, true>)), kC12},
    {ZQ_PROC(193, 15, 21, false, ZqRemoveObjects15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqRemoveObjects15In, ZqStatusOnly12Out, (ChangeObjects<ZqRemoveObjects15In, false>)),
     kC12},
    {ZQ_PROC(194, 16, 21, false, ZqGetTask16In, ZqGetTask15Out),
     ZQ_SERVED(ZqGetTask16In, ZqGetTask15Out, GetTask), kC12},
    {ZQ_PROC(195, 16, 21, false, ZqGetListTask16In, ZqGetListTask15Out),
     ZQ_SERVED(ZqGetListTask16In, ZqGetListTask15Out, GetListTask), kC12},
    {ZQ_PROC(196, 16, 21, false, ZqGetListCheckpoint16In, ZqGetListCheckpoint15Out),
     ZQ_SERVED(ZqGetListCheckpoint16In, ZqGetListCheckpoint15Out, GetListCheckpoint), kC12},
    {ZQ_PROC(197, 20, 21, false, ZqCreateOverlay20In, ZqCreateOverlay20Out),
     ZQ_SERVED(ZqCreateOverlay20In, ZqCreateOverlay20Out, CreateOverlay), kC12},
    {ZQ_PROC(198, 20, 21, false, ZqCreateOverlayFromObject17In, ZqCreateOverlay20Out),
     ZQ_SERVED(ZqCreateOverlayFromObject17In, ZqCreateOverlay20Out, CreateOverlayFromObject), kC12},
    {ZQ_PROC(159, 14, 21, false, ZqWfdExecute14In, ZqWfdExecute14Out),
     ZQ_SERVED(ZqWfdExecute14In, ZqWfdExecute14Out, Execute), kC12},
    {ZQ_PROC(160, 14, 21, false, ZqWfdGetCurrentLocation14In, ZqWfdGetCurrentLocation14Out),
     ZQ_SERVED(ZqWfdGetCurrentLocation14In, ZqWfdGetCurrentLocation14Out, GetCurrentLocation),
     kC12},
    {ZQ_PROC(161, 14, 21, false, ZqWfdGetFieldValues14In, ZqWfdGetFieldValues14Out),
     ZQ_SERVED(ZqWfdGetFieldValues14In, ZqWfdGetFieldValues14Out, GetFieldValues), kC12},
    {ZQ_PROC(162, 14, 21, false, ZqWfdSetFieldValues14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdSetFieldValues14In, ZqStatusOnly12Out, SetFieldValues), kC12},
    {ZQ_PROC(164, 14, 21, false, ZqControlOnly14In, ZqWfdGetDebugMode14Out),
     ZQ_SERVED(ZqControlOnly14In, ZqWfdGetDebugMode14Out, GetDebugMode), kC12},
    {ZQ_PROC(165, 14, 21, false, ZqWfdSetDebugMode14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdSetDebugMode14In, ZqStatusOnly12Out, SetDebugMode), kC12},
    {ZQ_PROC(167, 14, 21, false, ZqControlOnly14In, ZqWfdGetFilterQual14Out),
     ZQ_SERVED(ZqControlOnly14In, ZqWfdGetFilterQual14Out, GetFilterQual), kC12},
    {ZQ_PROC(168, 14, 21, false, ZqWfdSetQualifierResult14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdSetQualifierResult14In, ZqStatusOnly12Out, SetQualifierResult), kC12},
    {ZQ_PROC(169, 14, 21, false, ZqRunEscalation14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqRunEscalation14In, ZqStatusOnly12Out, RunEscalation), kC12},
    {ZQ_PROC(170, 14, 21, false, ZqWfdTerminateAPI14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdTerminateAPI14In, ZqStatusOnly12Out, TerminateAPI), kC12},
    {ZQ_PROC(174, 14, 21, false, ZqWfdGetKeywordValue14In, ZqWfdGetKeywordValue14Out),
     ZQ_SERVED(ZqWfdGetKeywordValue14In, ZqWfdGetKeywordValue14Out, GetKeywordValue), kC12},
    {ZQ_PROC(175, 14, 21, false, ZqWfdSetBreakpoint14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdSetBreakpoint14In, ZqStatusOnly12Out, SetBreakpoint), kC12},
    {ZQ_PROC(176, 14, 21, false, ZqWfdClearBreakpoint14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqWfdClearBreakpoint14In, ZqStatusOnly12Out, ClearBreakpoint), kC12},
    {ZQ_PROC(177, 14, 21, false, ZqControlOnly14In, ZqWfdListBreakpoints14Out),
     ZQ_SERVED(ZqControlOnly14In, ZqWfdListBreakpoints14Out, ListBreakpoints), kC12},
    {ZQ_PROC(178, 14, 21, false, ZqControlOnly14In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqControlOnly14In, ZqStatusOnly12Out, ClearAllBreakpoints), kC12},
    {ZQ_PROC(179, 14, 21, false, ZqWfdGetUserContext14In, ZqWfdGetUserContext14Out),
     ZQ_SERVED(ZqWfdGetUserContext14In, ZqWfdGetUserContext14Out, GetUserContext), kC12},
    {ZQ_PROC(154, 19, 21, false, ZqGetListImage19In, ZqGetListOfNames12Out),
     ZQ_SERVED(ZqGetListImage19In, ZqGetListOfNames12Out, GetListImage), kC12},
    {ZQ_PROC(155, 14, 21, false, ZqNameMask12In, ZqGetImage14Out),
     ZQ_SERVED(ZqNameMask12In, ZqGetImage14Out, GetImage), kC12},
    {ZQ_PROC(156, 15, 21, false, ZqSetCreateImage15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqSetCreateImage15In, ZqStatusOnly12Out, SetImage), kC12},
    {ZQ_PROC(157, 15, 21, false, ZqSetCreateImage15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqSetCreateImage15In, ZqStatusOnly12Out, CreateImage), kC12},
    {ZQ_PROC(158, 15, 21, false, ZqDeleteImage15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqDeleteImage15In, ZqStatusOnly12Out, DeleteImage), kC12},
    {ZQ_PROC(166, 15, 21, false, ZqGetMultipleImages15In, ZqGetMultipleImages15Out),
     ZQ_SERVED(ZqGetMultipleImages15In, ZqGetMultipleImages15Out, GetMultipleImages), kC12},
    {ZQ_PROC(199, 21, 21, false, ZqCreateAssociation21In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqCreateAssociation21In, ZqStatusOnly12Out, CreateAssociation), kC12},
    {ZQ_PROC(200, 21, 21, false, ZqSetAssociation21In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqSetAssociation21In, ZqStatusOnly12Out, SetAssociation), kC12},
    {ZQ_PROC(201, 21, 21, false, ZqNameMask12In, ZqGetAssociation21Out),
     ZQ_SERVED(ZqNameMask12In, ZqGetAssociation21Out, GetAssociation), kC12},
    {ZQ_PROC(202, 21, 21, false, ZqDeleteObject15In, ZqStatusOnly12Out),
     ZQ_SERVED(ZqDeleteObject15In, ZqStatusOnly12Out, DeleteAssociation), kC12},
    {ZQ_PROC(203, 21, 21, false, ZqGetMultipleAssociations21In, ZqGetMultipleAssociations21Out),
     ZQ_SERVED(ZqGetMultipleAssociations21In, ZqGetMultipleAssociations21Out,
               GetMultipleAssociations),
     kC12},
    {ZQ_PROC(204, 21, 21, false, ZqGetListAssociation21In, ZqGetListOfNames12Out),
     ZQ_SERVED(ZqGetListAssociation21In, ZqGetListOfNames12Out, GetListAssociation), kC12},
};

ZQTESTD_SERVES(kDefinitionProcedures);

}  // namespace
