/* The two shapes that most records named ...List share, written once: the release of a counted
 * array (walk the items, free the array, leave the list empty) and its deep copy (one block for
 * flat items, item by item otherwise). The per-record rules are arguments, so each routine is a
 * row of a table (list_release.cpp, list_copy.cpp). Relies on record_alloc.h. */
#ifndef ZQ_RECORDS_LIST_SHAPES_H
#define ZQ_RECORDS_LIST_SHAPES_H

#include <string.h>

#include <cstddef>
#include <type_traits>

#include <zq/messages.h>
#include <zq/types.h>

#include "base/record_alloc.h"

namespace zq::records {

// What a list looks like after its release with freeStruct FALSE. Every list ends empty (count
// 0, array NULL), and is emptied before the freeStruct test: a list that kept its count and
// pointer would free the array again on its next release. The value is the table's record of
// what each list promises: kReset the empty list, kResetFirst also emptied in a record about to
// be freed, kWasAsLeft a list that used to keep its members and is now emptied as well.
enum class AfterRelease { kReset, kResetFirst, kWasAsLeft };

// Releases a counted array: each item (when ItemRelease is not nullptr) with FALSE, then the
// array. The array is freed whenever it is non-NULL, also when the count says 0, so that no
// block is lost.
template <typename List, auto Array, auto ItemRelease>
void ReleaseList(List *list, ZQBoolean freeStruct, AfterRelease after) {
    if (list == nullptr) return;
    auto *items = list->*Array;
    if (items != nullptr) {
        if constexpr (!std::is_same_v<decltype(ItemRelease), std::nullptr_t>) {
            if (list->numItems > 0)
                for (size_t i = 0; i < static_cast<size_t>(list->numItems); ++i)
                    ItemRelease(&items[i], FALSE);
        }
        ZqRecordFree(items);
    }
    (void)after;  // every state ends empty; see AfterRelease
    list->numItems = 0;
    list->*Array = nullptr;
    if (freeStruct) ZqRecordFree(list);
}

// How many items a copy allocates room for. The spare items of the rounded rules are
// zero-filled and not counted, so a caller may append without growing the array at once.
enum class Capacity { kExact, kExactZeroed, kRound10, kRound100 };

// What a NULL argument gives: kN (a NULL src empties des), kU (a NULL src leaves des as it was).
// A NULL des always returns 0 without effect.
enum class NullForm { kN, kU };

inline size_t CapacityFor(Capacity rule, size_t count) {
    switch (rule) {
        case Capacity::kRound10:
            return (count / 10 + 1) * 10;
        case Capacity::kRound100:
            return (count / 100 + 1) * 100;
        default:
            return count;
    }
}

template <typename Item>
Item *AllocateItems(Capacity rule, size_t count) {
    size_t capacity = CapacityFor(rule, count);
    void *p = rule == Capacity::kExact ? ZqRecordMalloc(capacity * sizeof(Item))
                                       : ZqRecordCalloc(capacity, sizeof(Item));
    return static_cast<Item *>(p);
}

template <typename List>
size_t SourceCount(const List *src) {
    return src->numItems > 0 ? static_cast<size_t>(src->numItems) : 0;
}

// Copies a list whose items hold no pointer: the array in one block. A count of 0 or a NULL
// array gives an empty list; an allocation failure gives 300 and an empty list.
template <auto Array, typename List>
int CopyFlatList(List *des, const List *src, Capacity rule, NullForm form) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        if (form == NullForm::kN) memset(des, 0, sizeof *des);
        return 0;
    }
    using Item = std::remove_pointer_t<std::remove_cvref_t<decltype(src->*Array)>>;
    size_t count = SourceCount(src);
    const Item *from = src->*Array;
    des->numItems = 0;
    des->*Array = nullptr;
    if (count == 0 || from == nullptr) return 0;
    Item *items = AllocateItems<Item>(rule, count);
    if (items == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    memcpy(items, from, count * sizeof(Item));
    des->*Array = items;
    des->numItems = src->numItems;
    return 0;
}

// Copies a list item by item with ItemCopy (which on failure leaves its item owning nothing);
// the source and destination lists may be of different records (the converters). After a
// failure the items copied so far are released with ListRelease and FALSE, so des ends empty,
// and the item's result is returned.
template <auto DesArray, auto SrcArray, auto ItemCopy, auto ListRelease, typename DesList,
          typename SrcList>
int CopyItemListAs(DesList *des, const SrcList *src, Capacity rule, NullForm form) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        if (form == NullForm::kN) memset(des, 0, sizeof *des);
        return 0;
    }
    using Item = std::remove_pointer_t<std::remove_cvref_t<decltype(des->*DesArray)>>;
    size_t count = SourceCount(src);
    const auto *from = src->*SrcArray;
    des->numItems = 0;
    des->*DesArray = nullptr;
    if (count == 0 || from == nullptr) return 0;
    // Zero-filled, so an item that fails half-way is still safe to release.
    Item *items =
        AllocateItems<Item>(rule == Capacity::kExact ? Capacity::kExactZeroed : rule, count);
    if (items == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    des->*DesArray = items;
    for (size_t i = 0; i < count; ++i) {
        int rc = ItemCopy(&items[i], &from[i]);
        if (rc != 0) {
            des->numItems = static_cast<decltype(des->numItems)>(i);
            ListRelease(des, FALSE);
            des->numItems = 0;
            des->*DesArray = nullptr;
            return rc;
        }
        des->numItems = static_cast<decltype(des->numItems)>(i + 1);
    }
    return 0;
}

template <auto Array, auto ItemCopy, auto ListRelease, typename List>
int CopyItemList(List *des, const List *src, Capacity rule, NullForm form) {
    return CopyItemListAs<Array, Array, ItemCopy, ListRelease>(des, src, rule, form);
}

// Duplicates a text member in place: NULL stays NULL; a failure gives 300 and a NULL member.
inline int CopyText(char **member, const char *src) {
    *member = nullptr;
    if (src == nullptr) return 0;
    *member = ZqRecordStrdup(src);
    return *member ? 0 : ZQ_ERROR_COPY_NO_MEMORY;
}

// The end of a record's release: freeStruct TRUE frees the record, FALSE leaves it zeroed.
inline void Finish(void *record, size_t size, ZQBoolean freeStruct) {
    if (freeStruct)
        ZqRecordFree(record);
    else
        memset(record, 0, size);
}

// The end of a record's copy: a failed copy releases what it had copied and leaves des zeroed.
template <typename T, typename Release>
int Settle(T *des, int rc, Release release) {
    if (rc != 0) {
        release(des, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

// Frees a text member and clears it.
inline void FreeText(char **member) {
    ZqRecordFree(*member);
    *member = nullptr;
}

// A new zero-filled record of type T for a pointer member, filled by Copy; a failed fill frees
// it. The member is NULL after any failure and when the source pointer is NULL.
template <typename T, typename Copy>
int CopyPointed(T **member, const T *src, Copy copy) {
    *member = nullptr;
    if (src == nullptr) return 0;
    T *p = static_cast<T *>(ZqRecordCalloc(1, sizeof(T)));
    if (p == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    int rc = copy(p, src);
    if (rc != 0) {
        ZqRecordFree(p);
        return rc;
    }
    *member = p;
    return 0;
}

// A new block holding the source record as it stands, for pointed records without pointers.
template <typename T>
int CopyPointedFlat(T **member, const T *src) {
    *member = nullptr;
    if (src == nullptr) return 0;
    *member = static_cast<T *>(ZqRecordMemdup(src, sizeof(T)));
    return *member ? 0 : ZQ_ERROR_COPY_NO_MEMORY;
}

}  // namespace zq::records

#endif
