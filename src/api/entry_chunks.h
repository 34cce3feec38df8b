// The gathering of a chunked answer that holds several entries' field values (the answer of
// ZQGetMultipleEntries). Each reply holds, for the entries it reaches, one existence flag and one
// field-value list each, and the count of entries whose values are complete after it. When fewer
// entries were complete than had begun, the next reply's first list continues the last entry;
// when that list starts with the field the entry ended with, the reply cut a character value in
// two and the halves are joined again. Every count is checked against the ones before it.
#ifndef ZQ_API_ENTRY_CHUNKS_H
#define ZQ_API_ENTRY_CHUNKS_H

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <zq/zq.h>

#include "zq_layout_pairs.h"

namespace zqapi {

// A caller-owned array that grows geometrically, so that gathering many chunks costs linear time.
template <typename T>
struct Gathered {
    T *items = nullptr;
    unsigned int count = 0, capacity = 0;
    bool Append(T *from, unsigned int n) {
        if (n == 0) return true;
        if (count + n > capacity) {
            unsigned int want = std::max(count + n, capacity * 2 + 16);
            void *grown = realloc(items, static_cast<size_t>(want) * sizeof(T));
            if (grown == nullptr) return false;
            items = static_cast<T *>(grown);
            capacity = want;
        }
        memcpy(items + count, from, static_cast<size_t>(n) * sizeof(T));
        count += n;
        return true;
    }
};

class EntryChunks {
  public:
    EntryChunks() = default;
    EntryChunks(const EntryChunks &) = delete;
    EntryChunks &operator=(const EntryChunks &) = delete;
    ~EntryChunks() { Discard(); }

    // The number of entries asked for: no answer holds more.
    void Expect(unsigned int entries) { expected_ = entries; }
    // One reply: its lists become ours at once (the wire records are left empty, also when the
    // reply was refused, whose lists are thrown away). 233 for counts that do not fit together
    // or more entries than were asked for,
    // 154 when memory runs out, added to status.
    int Gather(ZqBooleanList *flags, ZqFieldValueListList *lists, int totalSent, bool last,
               bool refused, ZQStatusList *status);
    // The gathered answer into the caller's lists (either may be NULL), attachments inflated
    // (160 when one does not inflate).
    int Finish(ZQBooleanList *existList, ZQFieldValueListList *fieldList, ZQStatusList *status);
    void Discard();
    // The lists taken so far (a continued entry's counted again).
    size_t Taken() const { return taken_; }

  private:
    int Take(ZQBooleanList *flags, ZQFieldValueListList *lists, int totalSent, bool last);
    bool Continue(ZQFieldValueList *from);
    Gathered<ZQBoolean> exists_;
    Gathered<ZQFieldValueList> values_;
    unsigned int complete_ = 0, expected_ = UINT_MAX;
    size_t taken_ = 0;
};

// The answer of a list query from a server of protocol version 9: a field-value list per entry
// in each chunk, fieldPerEntry slots each. An entry the server cut at a chunk's end comes again
// first in the next chunk under the same id, its slots before the cut with field id 0; when the
// cut fell inside a character value, both chunks hold a part of it at the same slot.
class Version9Entries {
  public:
    Version9Entries() = default;
    Version9Entries(const Version9Entries &) = delete;
    Version9Entries &operator=(const Version9Entries &) = delete;
    ~Version9Entries() { Discard(); }
    // One chunk's entries (caller layout; taken over, the list is left empty). 0, 154, or 233
    // for a chunk whose lists do not hold fieldPerEntry slots.
    int Append(ZQEntryListFieldValueList *chunk, int fieldPerEntry);
    // The gathered list into entryList; nothing is kept.
    void Finish(ZQEntryListFieldValueList *entryList);
    void Discard();
    // The entries taken so far, a continued one counted again.
    size_t Taken() const { return taken_; }

  private:
    int Continue(ZQEntryListFieldValueStruct *from, unsigned int slots);
    Gathered<ZQEntryListFieldValueStruct> entries_;
    ZQEntryIdList lastId_ = {0, nullptr};
    size_t taken_ = 0;
};

// One version-9 chunk onto the gathered list (the names the rest of the library knows).
inline int BuildVersion9EntryList(ZQEntryListFieldValueList *chunk, int fieldPerEntry,
                                  Version9Entries *gathered) {
    return gathered->Append(chunk, fieldPerEntry);
}
// True when both lists exist, have the same count and equal ids in order.
bool SameZQEntryIdList(const ZQEntryIdList *a, const ZQEntryIdList *b);

}  // namespace zqapi

#endif
