// Helpers the generated converters name: bounded names, assigned-group list copies and their
// release, and the group lists of protocols 12 and 15. Relies on the records layer's list copies
// and release routines, whose caller records share their layout with the wire lists here (the
// static_asserts hold them to it), and on the code-set helpers for whole-character cuts.
#include "versions/generated_glue.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "records/copy.h"
#include "text/mbutil.h"

namespace {

constexpr size_t kNameField = 255;

// A wire list and the caller list it is handed to as one: count, then the element pointer.
template <class Wire, class Caller, class WireElem, class CallerElem>
constexpr bool SameList() {
    return sizeof(Wire) == sizeof(Caller) && sizeof(WireElem) == sizeof(CallerElem) &&
           alignof(Wire) == alignof(Caller);
}
static_assert(
    SameList<ZqPermissionList, ZQPermissionList, ZqPermissionStruct, ZQPermissionStruct>());
static_assert(offsetof(ZqPermissionStruct, permissions) ==
              offsetof(ZQPermissionStruct, permissions));
static_assert(
    SameList<ZqPermissionListList, ZQPermissionListList, ZqPermissionList, ZQPermissionList>());
static_assert(SameList<ZqInternalIdList, ZQInternalIdList, ZqInternalId, ZQInternalId>());
static_assert(
    SameList<ZqInternalIdListList, ZQInternalIdListList, ZqInternalIdList, ZQInternalIdList>());
static_assert(offsetof(ZqPermissionList, ZqPermissionList_val) ==
              offsetof(ZQPermissionList, permissionList));
static_assert(offsetof(ZqInternalIdList, ZqInternalIdList_val) ==
              offsetof(ZQInternalIdList, internalIdList));

template <class Caller, class Wire>
int CopyList(int (*copy)(Caller *, const Caller *), const Wire *src, Wire *dst) {
    memset(dst, 0, sizeof *dst);
    int rc = copy(reinterpret_cast<Caller *>(dst), reinterpret_cast<const Caller *>(src));
    if (rc == 0) return 0;
    memset(dst, 0, sizeof *dst);
    return ZQ_ERROR_COPY_NO_MEMORY;
}

template <class Caller, class Wire>
void ReleaseList(void (*release)(Caller *, ZQBoolean), Wire *list) {
    release(reinterpret_cast<Caller *>(list), FALSE);
    memset(list, 0, sizeof *list);
}

// Build the destination's array first; move the names; release the source's array last.
template <class Src, class Dst, class SrcList, class DstList>
int MoveGroups(Src **srcVal, u_int *srcLen, Dst **dstVal, u_int *dstLen) {
    *dstVal = nullptr;
    *dstLen = 0;
    u_int n = *srcLen;
    if (n == 0 || *srcVal == nullptr) return 0;
    Dst *groups = static_cast<Dst *>(ZqRecordCalloc(n, sizeof(Dst)));
    if (groups == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    for (u_int i = 0; i < n; i++) {
        Src &from = (*srcVal)[i];
        Dst &to = groups[i];
        to.groupId = from.groupId;
        to.groupType = from.groupType;
        to.groupCategory = from.groupCategory;
        static_assert(sizeof to.groupName == sizeof from.groupName, "one name-list layout");
        memcpy(&to.groupName, &from.groupName, sizeof to.groupName);
        memset(&from.groupName, 0, sizeof from.groupName);
    }
    free(*srcVal);  // the array only: its names have moved
    *srcVal = nullptr;
    *srcLen = 0;
    *dstVal = groups;
    *dstLen = n;
    return 0;
}

constexpr size_t kOldName = 31;      // the bound of a narrowed name in protocol 11
constexpr size_t kOldCommand = 256;  // the run-process bound of the version-13 action form
constexpr unsigned kRunProcess = 3;

}  // namespace

extern "C" {

int ZqGenBoundedName255(const char *src, char *dst) {
    mbsllcpy(dst, kNameField, src, strnlen(src, kNameField));
    return 0;
}

int ZqGenNarrowName(const char *src, char **dst) {
    if (*dst == nullptr) {
        *dst = static_cast<char *>(ZqRecordMalloc(kOldName + 1));
        if (*dst == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    }
    memset(*dst, 0, kOldName + 1);
    mbstrncpy(*dst, src, kOldName);
    return 0;
}

int ZqGenWidenName(const char *src, char **dst, size_t size) {
    char *buffer = static_cast<char *>(ZqRecordMalloc(size));
    if (buffer == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    memset(buffer, 0, size);
    mbCopyTerminated(buffer, src, size);
    *dst = buffer;
    return 0;
}

int ZqGenCopyPermissionList(const ZqPermissionList *src, ZqPermissionList *dst) {
    return CopyList(CopyZQPermissionList, src, dst);
}
int ZqGenCopyPermissionListList(const ZqPermissionListList *src, ZqPermissionListList *dst) {
    return CopyList(CopyZQPermissionListList, src, dst);
}
int ZqGenCopyInternalIdList(const ZqInternalIdList *src, ZqInternalIdList *dst) {
    return CopyList(CopyZQInternalIdList, src, dst);
}
int ZqGenCopyInternalIdListList(const ZqInternalIdListList *src, ZqInternalIdListList *dst) {
    return CopyList(CopyZQInternalIdListList, src, dst);
}

void ZqGenReleasePermissionList(ZqPermissionList *list) {
    ReleaseList(FreeZQPermissionList, list);
}
void ZqGenReleasePermissionListList(ZqPermissionListList *list) {
    ReleaseList(FreeZQPermissionListList, list);
}
void ZqGenReleaseInternalIdList(ZqInternalIdList *list) {
    ReleaseList(FreeZQInternalIdList, list);
}
void ZqGenReleaseInternalIdListList(ZqInternalIdListList *list) {
    ReleaseList(FreeZQInternalIdListList, list);
}

int ZqGenMoveGroupList12To15(ZqGroupInfoList12 *src, ZqGroupInfoList15 *dst) {
    return MoveGroups<ZqGroupInfoStruct12, ZqGroupInfoStruct15, ZqGroupInfoList12,
                      ZqGroupInfoList15>(&src->ZqGroupInfoList12_val, &src->ZqGroupInfoList12_len,
                                         &dst->ZqGroupInfoList15_val, &dst->ZqGroupInfoList15_len);
}

int ZqGenMoveGroupList15To12(ZqGroupInfoList15 *src, ZqGroupInfoList12 *dst) {
    return MoveGroups<ZqGroupInfoStruct15, ZqGroupInfoStruct12, ZqGroupInfoList15,
                      ZqGroupInfoList12>(&src->ZqGroupInfoList15_val, &src->ZqGroupInfoList15_len,
                                         &dst->ZqGroupInfoList12_val, &dst->ZqGroupInfoList12_len);
}

int V14ToV13ZqActiveLinkActionList(ZqActiveLinkActionList14 *src, ZqActiveLinkActionList13 *dst) {
    static_assert(sizeof(ZqActiveLinkActionStruct14) == sizeof(ZqActiveLinkActionStruct13),
                  "the two action forms share one layout in memory");
    memset(dst, 0, sizeof *dst);
    u_int n = src->ZqActiveLinkActionList14_len;
    if (n == 0 || src->ZqActiveLinkActionList14_val == nullptr) return 0;
    auto *actions = static_cast<ZqActiveLinkActionStruct13 *>(
        ZqRecordCalloc(n, sizeof(ZqActiveLinkActionStruct13)));
    if (actions == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    dst->ZqActiveLinkActionList13_val = actions;
    int result = 0;
    u_int moved = 0;
    for (; moved < n; moved++) {
        ZqActiveLinkActionStruct14 &from = src->ZqActiveLinkActionList14_val[moved];
        char *longCommand = nullptr;
        if (from.action == kRunProcess && from.ZqActiveLinkActionStruct14_u.process != nullptr &&
            strlen(from.ZqActiveLinkActionStruct14_u.process) >= kOldCommand) {
            char *cut = static_cast<char *>(ZqRecordMalloc(kOldCommand));
            if (cut == nullptr) {
                result = ZQ_ERROR_COPY_NO_MEMORY;
                break;
            }
            longCommand = from.ZqActiveLinkActionStruct14_u.process;
            mbCopyTerminated(cut, longCommand, kOldCommand);
            from.ZqActiveLinkActionStruct14_u.process = cut;
        }
        memcpy(&actions[moved], &from, sizeof from);
        memset(&from, 0, sizeof from);
        free(longCommand);
    }
    dst->ZqActiveLinkActionList13_len = moved;
    if (moved == n) {  // every action moved: the source keeps an empty list
        free(src->ZqActiveLinkActionList14_val);
        src->ZqActiveLinkActionList14_val = nullptr;
        src->ZqActiveLinkActionList14_len = 0;
    }
    return result;
}

int V14ToV13ZqActiveLinkActionListList(ZqActiveLinkActionListList14 *src,
                                       ZqActiveLinkActionListList13 *dst) {
    memset(dst, 0, sizeof *dst);
    u_int n = src->ZqActiveLinkActionListList14_len;
    if (n == 0 || src->ZqActiveLinkActionListList14_val == nullptr) return 0;
    auto *lists = static_cast<ZqActiveLinkActionList13 *>(
        ZqRecordCalloc(n, sizeof(ZqActiveLinkActionList13)));
    if (lists == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    dst->ZqActiveLinkActionListList13_val = lists;
    dst->ZqActiveLinkActionListList13_len = n;
    for (u_int i = 0; i < n; i++) {
        int rc =
            V14ToV13ZqActiveLinkActionList(&src->ZqActiveLinkActionListList14_val[i], &lists[i]);
        if (rc != 0) return rc;
    }
    return 0;
}

}  // extern "C"
