// The steps between protocol versions 16, 15 and 14. Down to 15 the task and checkpoint calls
// lose the mask that version 16 added or made unsigned, and fields their object properties; up
// from 15 field results get empty property lists. Down to 14 the calls that version 15 added are
// refused, the multiple-field calls are converted, and the records that version 15 only extended
// at their end (a modification-log label and a task name, the group parent, the export option)
// pass to the version-14 stub, which sends their version-14 part; up from 14 the objects get
// their assigned-group lists as copies of their group lists (which go on to the caller). Rows as
// hop_engine.h tells.
#include <stdlib.h>

#include <zq/messages.h>

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

using zqhop::Convert;
using zqhop::Missing;
using zqhop::Side;
using zqhop::Through;

namespace {

const zqhop::Row kArgumentTo15[] = {
    Convert<V16ToV15ZqCommitTaskIn, ZqGenReleaseV16ToV15ZqCommitTaskIn>("zqcommittask",
                                                                        "ptrZqCommitTask15In"),
    Convert<V16ToV15ZqRollbackTaskIn, ZqGenReleaseV16ToV15ZqRollbackTaskIn>(
        "zqrollbacktask", "ptrZqRollbackTask15In"),
    Convert<V16ToV15ZqRollbackToCheckpointIn, ZqGenReleaseV16ToV15ZqRollbackToCheckpointIn>(
        "zqrollbacktocheckpoint", "ptrZqRollbackToCheckpoint15In"),
    Convert<V16ToV15ZqCreateCheckpointIn, ZqGenReleaseV16ToV15ZqCreateCheckpointIn>(
        "zqcreatecheckpoint", "ptrZqCreateCheckpoint15In"),
    Convert<V16ToV15ZqCreateTaskIn, ZqGenReleaseV16ToV15ZqCreateTaskIn>("zqcreatetask",
                                                                        "ptrZqCreateTask15In"),
    Convert<V16ToV15ZqSetTaskIn, ZqGenReleaseV16ToV15ZqSetTaskIn>("zqsettask", "ptrZqSetTask15In"),
    Convert<V16ToV15ZqGetTaskIn, ZqGenReleaseV16ToV15ZqGetTaskIn>("zqgettask", "ptrZqGetTask15In"),
    Convert<V16ToV15ZqGetListTaskIn, ZqGenReleaseV16ToV15ZqGetListTaskIn>("zqgetlisttask",
                                                                          "ptrZqGetListTask15In"),
    Convert<V16ToV15ZqGetListCheckpointIn, ZqGenReleaseV16ToV15ZqGetListCheckpointIn>(
        "zqgetlistcheckpoint", "ptrZqGetListCheckpoint15In"),
    Convert<V16ToV14ZqCreateFieldIn, ZqGenReleaseV16ToV14ZqCreateFieldIn>("zqcreatefield",
                                                                          "ptrZqCreateField14In"),
    Convert<V16ToV14ZqSetFieldIn, ZqGenReleaseV16ToV14ZqSetFieldIn>("zqsetfield",
                                                                    "ptrZqSetField14In"),
    Convert<V16ToV15ZqCreateMultipleFieldsIn, ZqGenReleaseV16ToV15ZqCreateMultipleFieldsIn>(
        "zqcreatemultiplefields", "ptrZqCreateMultipleFields15In"),
    Convert<V16ToV15ZqSetMultipleFieldsIn, ZqGenReleaseV16ToV15ZqSetMultipleFieldsIn>(
        "zqsetmultiplefields", "ptrZqSetMultipleFields15In"),
};

const zqhop::Row kResponseFrom15[] = {
    Convert<V15ToV16ZqGetFieldOut, ZqGenReleaseV15ToV16ZqGetFieldOut>("zqgetfield",
                                                                      "ptrZqGetField16Out"),
    Convert<V15ToV16ZqGetMultipleFieldsOut, ZqGenReleaseV15ToV16ZqGetMultipleFieldsOut>(
        "zqgetmultiplefields", "ptrZqGetMultipleFields16Out"),
};

const zqhop::Row kArgumentTo14[] = {
    Convert<V15ToV14ZqCreateMultipleFieldsIn>("zqcreatemultiplefields",
                                              "ptrZqCreateMultipleFields14In"),
    Convert<V15ToV14ZqSetMultipleFieldsIn, ZqGenReleaseV15ToV14ZqSetMultipleFieldsIn>(
        "zqsetmultiplefields", "ptrZqSetMultipleFields14In"),
    Missing("zqaddobjects"),
    Missing("zqcommittask"),
    Missing("zqcreatecheckpoint"),
    Missing("zqcreatetask"),
    Missing("zqdeletecheckpoint"),
    Missing("zqdeletetask"),
    Missing("zqgetlistcheckpoint"),
    Missing("zqgetlisttask"),
    Missing("zqgettask"),
    Missing("zqremoveobjects"),
    Missing("zqrollbacktask"),
    Missing("zqrollbacktocheckpoint"),
    Missing("zqsettask"),
    // The set-and-get call makes a set and a get call for servers before 15.
    Through("zqsetgetentry"),
};

const zqhop::Row kResponseFrom14[] = {
    Convert<V14ToV15ZqGetActiveLinkOut, ZqGenReleaseV14ToV15ZqGetActiveLinkOut>(
        "zqgetactivelink", "ptrZqGetActiveLink15Out"),
    Convert<V14ToV15ZqGetContainerOut, ZqGenReleaseV14ToV15ZqGetContainerOut>(
        "zqgetcontainer", "ptrZqGetContainer15Out"),
    Convert<V14ToV15ZqGetFieldOut, ZqGenReleaseV14ToV15ZqGetFieldOut>("zqgetfield",
                                                                      "ptrZqGetField15Out"),
    Convert<V14ToV15ZqGetSchemaOut, ZqGenReleaseV14ToV15ZqGetSchemaOut>("zqgetschema",
                                                                        "ptrZqGetSchema15Out"),
    Convert<V14ToV15ZqGetMultipleActiveLinksOut, ZqGenReleaseV14ToV15ZqGetMultipleActiveLinksOut>(
        "zqgetmultipleactivelinks", "ptrZqGetMultipleActiveLinks15Out"),
    Convert<V14ToV15ZqGetMultipleContainersOut, ZqGenReleaseV14ToV15ZqGetMultipleContainersOut>(
        "zqgetmultiplecontainers", "ptrZqGetMultipleContainers15Out"),
    Convert<V14ToV15ZqGetMultipleFieldsOut, ZqGenReleaseV14ToV15ZqGetMultipleFieldsOut>(
        "zqgetmultiplefields", "ptrZqGetMultipleFields15Out"),
    Convert<V14ToV15ZqGetMultipleSchemasOut, ZqGenReleaseV14ToV15ZqGetMultipleSchemasOut>(
        "zqgetmultipleschemas", "ptrZqGetMultipleSchemas15Out"),
    // The version-15 group array is rebuilt again on the way to 20, which releases it.
    Convert<V14ToV15ZqGetListGroupOut, ZqGenReleaseV14ToV15ZqGetListGroupOut>(
        "zqgetlistgroup", "ptrZqGetListGroup15Out"),
    Through("zqsetgetentry"),
};

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo15, 15, Side::Argument, kArgumentTo15);
ZQ_HOP_STEP(kStepResponseFrom15, 15, Side::Response, kResponseFrom15);
ZQ_HOP_STEP(kStepArgumentTo14, 14, Side::Argument, kArgumentTo14);
ZQ_HOP_STEP(kStepResponseFrom14, 14, Side::Response, kResponseFrom14);
