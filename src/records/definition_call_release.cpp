// The release routines of the records that the definition and workflow-debugger calls hand over:
// object change times, version-control object lists, task lists, breakpoint lists and the
// debugged user's context.
#include <zq/definitions.h>
#include <zq/release.h>

#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::AfterRelease;
using zq::records::ReleaseList;

namespace {

// Releases what one task owns. The task itself lies in the list's array, so the flag is not used.
void ReleaseTaskInfo(ZQTaskInfo *item, ZQBoolean) {
    ZqRecordFree(item->description.string);
    // The description is reset as a whole, so no stale pointer stays beside the cleared first
    // member.
    item->description = {0, nullptr};
    FreeZQPropList(&item->objPropList, FALSE);
}

// The qualifier hangs on a pointer of its own, so TRUE frees its block too, unlike the embedded
// property list of a task, which is released with FALSE.
void ReleaseBreakpoint(ZQWfdRmtBreakpoint *item, ZQBoolean) {
    FreeZQQualifierStruct(item->bpQualifier, TRUE);
    item->bpQualifier = nullptr;
    ZqRecordFree(item->filter);
    ZqRecordFree(item->schema);
    item->filter = item->schema = nullptr;
}

}  // namespace

extern "C" {

// No item routine is passed, so nothing is released per entry.
void FreeZQObjectChangeTimestampList(ZQObjectChangeTimestampList *value, ZQBoolean freeStruct) {
    ReleaseList<ZQObjectChangeTimestampList, &ZQObjectChangeTimestampList::objectChanges, nullptr>(
        value, freeStruct, AfterRelease::kReset);
}

void FreeZQVercntlObjectList(ZQVercntlObjectList *value, ZQBoolean freeStruct) {
    ReleaseList<ZQVercntlObjectList, &ZQVercntlObjectList::listPtr, nullptr>(value, freeStruct,
                                                                             AfterRelease::kReset);
}

// ReleaseTaskInfo is passed as the item routine, so descriptions and properties are released along
// with the list.
void FreeZQTaskInfoList(ZQTaskInfoList *value, ZQBoolean freeStruct) {
    ReleaseList<ZQTaskInfoList, &ZQTaskInfoList::listPtr, ReleaseTaskInfo>(value, freeStruct,
                                                                           AfterRelease::kReset);
}

void FreeZQWfdRmtBreakpointList(ZQWfdRmtBreakpointList *value, ZQBoolean freeStruct) {
    ReleaseList<ZQWfdRmtBreakpointList, &ZQWfdRmtBreakpointList::bpList, ReleaseBreakpoint>(
        value, freeStruct, AfterRelease::kReset);
}

void FreeZQWfdUserContext(ZQWfdUserContext *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // The group list is embedded in the context, hence FALSE; the context block goes last, and
    // just when freeStruct asks for it.
    FreeZQInternalIdList(&value->groupList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

}  // extern "C"
