/* The few helpers that the generated converters name beside the hand converters: bounded copies
 * of 255-byte names, new copies of group and permission lists for the assigned-group members,
 * their release in place, and the group lists of protocols 12 and 15, whose elements differ.
 * They work on the generated wire records and allocate through the records layer's heap calls;
 * zqgen's nested table names them like any other nested converter (source first). */
#ifndef ZQ_VERSIONS_GENERATED_GLUE_H
#define ZQ_VERSIONS_GENERATED_GLUE_H

#include <stddef.h>

#include <zq/types.h>

#include "zq_schema.h"

ZQ_EXTERN_C_BEGIN

/* A 255-byte name field as text of at most 254 bytes of whole characters, always terminated,
 * whether or not the source field holds a terminator. Returns 0. */
int ZqGenBoundedName255(const char *src, char *dst);

/* A name whose bound narrows from 255 to 31 bytes going down to protocol 11: the whole characters
 * of the client's code set that fit in 31 bytes (an older server holds a longer name by that
 * cut), terminated, in a 32-byte buffer of the destination's own, allocated when the member is
 * NULL (300 when that fails). A NULL source gives an empty name. */
int ZqGenNarrowName(const char *src, char **dst);
/* Going up: a copy of the name in a new buffer of `size` bytes (at most size-1 bytes of whole
 * characters, terminated); 300 when it cannot be allocated. */
int ZqGenWidenName(const char *src, char **dst, size_t size);

/* The destination list becomes a new copy of the source list (an array of its own); 300 when
 * memory runs out, the destination then empty. */
int ZqGenCopyPermissionList(const ZqPermissionList *src, ZqPermissionList *dst);
int ZqGenCopyPermissionListList(const ZqPermissionListList *src, ZqPermissionListList *dst);
int ZqGenCopyInternalIdList(const ZqInternalIdList *src, ZqInternalIdList *dst);
int ZqGenCopyInternalIdListList(const ZqInternalIdListList *src, ZqInternalIdListList *dst);

/* Releases what the list holds and leaves it empty (count 0, no array). */
void ZqGenReleasePermissionList(ZqPermissionList *list);
void ZqGenReleasePermissionListList(ZqPermissionListList *list);
void ZqGenReleaseInternalIdList(ZqInternalIdList *list);
void ZqGenReleaseInternalIdListList(ZqInternalIdListList *list);

/* Group lists between the element forms of protocols 12 and 15: a new array of the destination
 * form is built first; the group names move into it (the source elements lose them), and only
 * then is the source's array released and its list emptied. When the array cannot be allocated
 * the result is 300, the destination stays empty and the source keeps every group and name. A
 * group's parent is 0 going up and dropped going down. */
int ZqGenMoveGroupList12To15(ZqGroupInfoList12 *src, ZqGroupInfoList15 *dst);
int ZqGenMoveGroupList15To12(ZqGroupInfoList15 *src, ZqGroupInfoList12 *dst);

/* Active-link action lists from the version-14 form to the version-13 form, for the two result
 * converters that go down (nothing the library calls): a new array of the older form takes over
 * every action of the source, whose actions are cleared; a run-process command of 256 bytes or
 * more becomes a new 256-byte buffer of its first whole characters (at most 255 bytes,
 * terminated) and the long one is released. When memory runs out the result is 300: the actions
 * moved so far stay with the destination (its count says how many), the rest with the source.
 * (The argument converters going down share the lists as they stand: a longer command then
 * fails the version-13 encoding before anything is sent.) */
int V14ToV13ZqActiveLinkActionList(ZqActiveLinkActionList14 *src, ZqActiveLinkActionList13 *dst);
int V14ToV13ZqActiveLinkActionListList(ZqActiveLinkActionListList14 *src,
                                       ZqActiveLinkActionListList13 *dst);

ZQ_EXTERN_C_END

#endif
