// The version-control calls: tasks (create, change, delete, commit, roll back, read, list), their
// checkpoints (create, delete, roll back to, list) and the objects of a task (add, remove). Every
// call is one request on the administration queue, writes no command entry and reports in the
// first form; the rows and the steps in which each call differs follow.
#include <string.h>

#include <initializer_list>

#include <zq/definitions.h>

#include "api/definition_frame.h"
#include "check/validate.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::TextOrEmpty;
using zqapi::Wait;

constexpr CallRow TaskRow(const char *name, ZqStubProc stub) {
    return {name, stub, ZQ_QUEUE_ADMIN, Wait::Long, ZQ_ERROR_TIMEOUT_CHANGE};
}

const CallRow kCreateTask = TaskRow("ZQCreateTask", StubOf(zqcreatetask_21));
const CallRow kSetTask = TaskRow("ZQSetTask", StubOf(zqsettask_21));
const CallRow kDeleteTask = TaskRow("ZQDeleteTask", StubOf(zqdeletetask_21));
const CallRow kCommitTask = TaskRow("ZQCommitTask", StubOf(zqcommittask_21));
const CallRow kRollbackTask = TaskRow("ZQRollbackTask", StubOf(zqrollbacktask_21));
const CallRow kCreateCheckpoint = TaskRow("ZQCreateCheckpoint", StubOf(zqcreatecheckpoint_21));
const CallRow kDeleteCheckpoint = TaskRow("ZQDeleteCheckpoint", StubOf(zqdeletecheckpoint_21));
const CallRow kRollbackToCheckpoint =
    TaskRow("ZQRollbackToCheckpoint", StubOf(zqrollbacktocheckpoint_21));
const CallRow kAddObjects = TaskRow("ZQAddObjects", StubOf(zqaddobjects_21));
const CallRow kRemoveObjects = TaskRow("ZQRemoveObjects", StubOf(zqremoveobjects_21));
const CallRow kGetTask = TaskRow("ZQGetTask", StubOf(zqgettask_21));
const CallRow kGetListTask = TaskRow("ZQGetListTask", StubOf(zqgetlisttask_21));
const CallRow kGetListCheckpoint = TaskRow("ZQGetListCheckpoint", StubOf(zqgetlistcheckpoint_21));

// Mask bits the calls send.
constexpr unsigned kCreateDescription = 0x10, kCreateProps = 0x80, kCreateObjects = 0x100;
constexpr unsigned kSetNewName = 0x1, kSetDescription = 0x8, kSetOwner = 0x20, kSetProps = 0x80;

// The steps every task call shares: no command entry, the first report form, the names checked
// in order (each required) and an optional property list sent in its wire form.
template <typename In, typename Out = ZqStatusOnly12Out,
          bool_t (*Routine)(XDR *, Out *) = xdr_ZqStatusOnly12Out>
struct TaskSteps : zqapi::DefinitionSteps<In, Out, Routine> {
    static constexpr int kForm = 1;
    static constexpr bool kCommandEntry = false;
    const char *names[2] = {nullptr, nullptr};
    unsigned numNames = 0;
    ZQPropList *objPropList = nullptr;
    zqapi::PropListOut props;
    void Names(std::initializer_list<const char *> list) {
        numNames = 0;
        for (const char *n : list) names[numNames++] = n;
    }
    int CheckNames(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        for (unsigned i = 0; i < numNames && rc < ZQ_RETURN_ERROR; ++i)
            rc = ValidateZQNameType(names[i], FALSE, status);
        return rc;
    }
    int CheckProps(int rc, ZQStatusList *status) {
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(objPropList, TRUE, status);
        return rc;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return CheckProps(CheckNames(control, status), status);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
};

// The property lists of a list of task or checkpoint records into the caller's layouts.
template <typename Record>
bool ListToCaller(Record *list, u_int count) {
    bool ok = true;
    for (u_int i = 0; list && i < count; ++i)
        ok = zqapi::PropListToCaller(&list[i].objPropList) && ok;
    return ok;
}

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

struct CreateTaskSteps : TaskSteps<ZqCreateTask16In> {
    char *taskName, *description;
    ZQVercntlObjectList *objectList;
    void Fill(ZqCreateTask16In *arg) {
        arg->name = taskName;
        arg->description = TextOrEmpty(description);
        arg->objList = zqpairs::Lend(objectList);
        arg->objPropList = props.Wire();
        arg->mask = (description ? kCreateDescription : 0) | (objPropList ? kCreateProps : 0) |
                    (objectList ? kCreateObjects : 0);
    }
};

struct SetTaskSteps : TaskSteps<ZqSetTask16In> {
    char *taskName, *newTaskName, *description, *owner;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = CheckNames(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(newTaskName, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(owner, TRUE, status);
        rc = CheckProps(rc, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        // The server takes no change without a description or properties (a rename alone too).
        if (description == nullptr && objPropList == nullptr) {
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_NOTHING_TO_CHANGE, "");
            return zqapi::kWarnedNothingToDo;
        }
        return rc;
    }
    void Fill(ZqSetTask16In *arg) {
        bool rename = newTaskName && newTaskName[0] && strcmp(newTaskName, taskName) != 0;
        arg->name = taskName;
        arg->newName = TextOrEmpty(rename ? newTaskName : nullptr);
        arg->description = TextOrEmpty(description);
        arg->owner = TextOrEmpty(owner);
        arg->objPropList = props.Wire();
        arg->mask = (rename ? kSetNewName : 0) | (description ? kSetDescription : 0) |
                    (owner ? kSetOwner : 0) | (objPropList ? kSetProps : 0);
    }
};

struct DeleteTaskSteps : TaskSteps<ZqDeleteTask15In> {
    char *taskName;
    void Fill(ZqDeleteTask15In *arg) { arg->name = taskName; }
};

// Commit and roll back: the task's name and a description; the mask stays 0.
template <typename In>
struct TaskDescriptionSteps : TaskSteps<In> {
    char *taskName, *description;
    void Fill(In *arg) {
        arg->name = taskName;
        arg->description = TextOrEmpty(description);
    }
};

struct CreateCheckpointSteps : TaskSteps<ZqCreateCheckpoint16In> {
    char *taskName, *checkpointName, *description;
    void Fill(ZqCreateCheckpoint16In *arg) {
        arg->taskName = taskName;
        arg->checkpointName = checkpointName;
        arg->description = TextOrEmpty(description);
        arg->objPropList = props.Wire();
    }
};

struct DeleteCheckpointSteps : TaskSteps<ZqDeleteCheckpoint15In> {
    char *taskName, *checkpointName;
    void Fill(ZqDeleteCheckpoint15In *arg) {
        arg->taskName = taskName;
        arg->checkpointName = checkpointName;
    }
};

struct RollbackToCheckpointSteps : TaskSteps<ZqRollbackToCheckpoint16In> {
    char *taskName, *checkpointName, *description;
    void Fill(ZqRollbackToCheckpoint16In *arg) {
        arg->taskName = taskName;
        arg->checkpointName = checkpointName;
        arg->description = TextOrEmpty(description);
    }
};

// Add and remove: the caller's objects go with the task's name.
template <typename In>
struct TaskObjectsSteps : TaskSteps<In> {
    char *taskName;
    ZQVercntlObjectList *objectList;
    void Fill(In *arg) {
        arg->taskName = taskName;
        arg->objList = zqpairs::Lend(objectList);
    }
};

struct GetTaskSteps : TaskSteps<ZqGetTask16In, ZqGetTask15Out, xdr_ZqGetTask15Out> {
    char *taskName;
    int mask;
    ZQTask *task;
    void Fill(ZqGetTask16In *arg) {
        arg->name = taskName;
        arg->mask = static_cast<unsigned>(mask);
    }
    int Move(ZqGetTask15Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (task == nullptr) return 0;
        ZqTaskStruct &t = out->task;
        bool ok = zqapi::PropListToCaller(&t.objPropList) &&
                  zqapi::PropListToCaller(&t.baseline.objPropList) &&
                  ListToCaller(t.checkpointList.ZqTaskCheckpointList_val,
                               t.checkpointList.ZqTaskCheckpointList_len);
        zqpairs::Move(task, &t);
        // The fixed names end within their buffers whatever the wire held.
        task->taskName[ZQ_MAX_NAME_SIZE] = task->owner[ZQ_MAX_ACCESS_NAME_SIZE] =
            task->lastChanged[ZQ_MAX_ACCESS_NAME_SIZE] =
                task->baseline.checkpointName[ZQ_MAX_NAME_SIZE] = '\0';
        return ok ? 0 : NoMemory(status);
    }
};

struct GetListTaskSteps : TaskSteps<ZqGetListTask16In, ZqGetListTask15Out, xdr_ZqGetListTask15Out> {
    char *owner;
    ZQTimestamp timestamp;
    int state, mask;
    ZQTaskInfoList *taskInfoList;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(owner, TRUE, status);
        return rc;
    }
    void Fill(ZqGetListTask16In *arg) {
        arg->owner = TextOrEmpty(owner);
        arg->changedSince = timestamp;
        arg->state = state;
        arg->mask = static_cast<unsigned>(mask);
    }
    int Move(ZqGetListTask15Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (taskInfoList == nullptr) return 0;
        ZqTaskInfoList &list = out->taskInfoList;
        bool ok = ListToCaller(list.ZqTaskInfoList_val, list.ZqTaskInfoList_len);
        zqpairs::Move(taskInfoList, &list);
        return ok ? 0 : NoMemory(status);
    }
};

struct GetListCheckpointSteps
    : TaskSteps<ZqGetListCheckpoint16In, ZqGetListCheckpoint15Out, xdr_ZqGetListCheckpoint15Out> {
    char *taskName;
    ZQTimestamp timestamp;
    int mask;
    ZQTaskCheckpointList *taskcpList;
    void Fill(ZqGetListCheckpoint16In *arg) {
        arg->taskName = taskName;
        arg->changedSince = timestamp;
        arg->mask = static_cast<unsigned>(mask);
    }
    int Move(ZqGetListCheckpoint15Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (taskcpList == nullptr) return 0;
        ZqTaskCheckpointList &list = out->checkpointList;
        bool ok = ListToCaller(list.ZqTaskCheckpointList_val, list.ZqTaskCheckpointList_len);
        zqpairs::Move(taskcpList, &list);
        return ok ? 0 : NoMemory(status);
    }
};

}  // namespace

extern "C" {

int ZQCreateTask(ZQControlStruct *control, char *taskName, char *description,
                 ZQPropList *objPropList, ZQVercntlObjectList *objectList, ZQStatusList *status) {
    CreateTaskSteps steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.description = description;
    steps.objPropList = objPropList;
    steps.objectList = objectList;
    return zqapi::RunCall(kCreateTask, control, status, steps);
}

int ZQSetTask(ZQControlStruct *control, char *taskName, char *newTaskName, char *description,
              char *owner, ZQPropList *objPropList, ZQStatusList *status) {
    SetTaskSteps steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.newTaskName = newTaskName;
    steps.description = description;
    steps.owner = owner;
    steps.objPropList = objPropList;
    return zqapi::RunCall(kSetTask, control, status, steps);
}

int ZQDeleteTask(ZQControlStruct *control, char *taskName, ZQStatusList *status) {
    DeleteTaskSteps steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    return zqapi::RunCall(kDeleteTask, control, status, steps);
}

int ZQCommitTask(ZQControlStruct *control, char *taskName, char *description,
                 ZQStatusList *status) {
    TaskDescriptionSteps<ZqCommitTask16In> steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.description = description;
    return zqapi::RunCall(kCommitTask, control, status, steps);
}

int ZQRollbackTask(ZQControlStruct *control, char *name, char *description, ZQStatusList *status) {
    TaskDescriptionSteps<ZqRollbackTask16In> steps;
    steps.Names({name});
    steps.taskName = name;
    steps.description = description;
    return zqapi::RunCall(kRollbackTask, control, status, steps);
}

int ZQCreateCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                       char *taskDescription, ZQPropList *objPropList, ZQStatusList *status) {
    CreateCheckpointSteps steps;
    steps.Names({taskName, checkpointName});
    steps.taskName = taskName;
    steps.checkpointName = checkpointName;
    steps.description = taskDescription;
    steps.objPropList = objPropList;
    return zqapi::RunCall(kCreateCheckpoint, control, status, steps);
}

int ZQDeleteCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                       ZQStatusList *status) {
    DeleteCheckpointSteps steps;
    steps.Names({taskName, checkpointName});
    steps.taskName = taskName;
    steps.checkpointName = checkpointName;
    return zqapi::RunCall(kDeleteCheckpoint, control, status, steps);
}

int ZQRollbackToCheckpoint(ZQControlStruct *control, char *taskName, char *checkpointName,
                           char *description, ZQStatusList *status) {
    RollbackToCheckpointSteps steps;
    steps.Names({taskName, checkpointName});
    steps.taskName = taskName;
    steps.checkpointName = checkpointName;
    steps.description = description;
    return zqapi::RunCall(kRollbackToCheckpoint, control, status, steps);
}

int ZQAddObjects(ZQControlStruct *control, char *taskName, ZQVercntlObjectList *objectList,
                 ZQStatusList *status) {
    TaskObjectsSteps<ZqAddObjects15In> steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.objectList = objectList;
    return zqapi::RunCall(kAddObjects, control, status, steps);
}

int ZQRemoveObjects(ZQControlStruct *control, char *taskName, ZQVercntlObjectList *objectList,
                    ZQStatusList *status) {
    TaskObjectsSteps<ZqRemoveObjects15In> steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.objectList = objectList;
    return zqapi::RunCall(kRemoveObjects, control, status, steps);
}

int ZQGetTask(ZQControlStruct *control, char *taskName, int mask, ZQTask *task,
              ZQStatusList *status) {
    GetTaskSteps steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.mask = mask;
    steps.task = task;
    return zqapi::RunCall(kGetTask, control, status, steps);
}

int ZQGetListTask(ZQControlStruct *control, char *owner, ZQTimestamp timestamp, int state, int mask,
                  ZQTaskInfoList *taskInfoList, ZQStatusList *status) {
    GetListTaskSteps steps;
    steps.owner = owner;
    steps.timestamp = timestamp;
    steps.state = state;
    steps.mask = mask;
    steps.taskInfoList = taskInfoList;
    return zqapi::RunCall(kGetListTask, control, status, steps);
}

int ZQGetListCheckpoint(ZQControlStruct *control, char *taskName, ZQTimestamp timestamp, int mask,
                        ZQTaskCheckpointList *taskcpList, ZQStatusList *status) {
    GetListCheckpointSteps steps;
    steps.Names({taskName});
    steps.taskName = taskName;
    steps.timestamp = timestamp;
    steps.mask = mask;
    steps.taskcpList = taskcpList;
    return zqapi::RunCall(kGetListCheckpoint, control, status, steps);
}

}  // extern "C"
