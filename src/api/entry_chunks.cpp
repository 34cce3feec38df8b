// The gathering of several entries' field values from the replies of a chunked answer.
#include "api/entry_chunks.h"

#include "api/field_values.h"
#include "records/copy.h"
#include "status/status.h"

namespace zqapi {

namespace {

// Two halves of a character value as one; false when memory runs out.
bool Join(ZQValueStruct *to, const ZQValueStruct &tail) {
    const char *a = to->u.charVal ? to->u.charVal : "";
    const char *b = tail.u.charVal ? tail.u.charVal : "";
    size_t la = strlen(a), lb = strlen(b);
    char *joined = static_cast<char *>(malloc(la + lb + 1));
    if (joined == nullptr) return false;
    memcpy(joined, a, la);
    memcpy(joined + la, b, lb + 1);
    free(to->u.charVal);
    to->u.charVal = joined;
    return true;
}

}  // namespace

// The first list of a reply onto the unfinished last entry; FALSE when memory ran out.
bool EntryChunks::Continue(ZQFieldValueList *from) {
    ZQFieldValueList &to = values_.items[values_.count - 1];
    ZQFieldValueStruct *head = from->fieldValueList;
    unsigned int skip = 0;
    if (to.numItems > 0 && from->numItems > 0) {
        ZQFieldValueStruct &tail = to.fieldValueList[to.numItems - 1];
        if (tail.fieldId == head->fieldId && tail.value.dataType == ZQ_DATA_TYPE_CHAR &&
            head->value.dataType == ZQ_DATA_TYPE_CHAR) {
            if (!Join(&tail.value, head->value)) return false;
            skip = 1;
        }
    }
    unsigned int more = from->numItems - skip;
    if (more > 0) {
        void *grown =
            realloc(to.fieldValueList, (static_cast<size_t>(to.numItems) + more) * sizeof *head);
        if (grown == nullptr) return false;
        to.fieldValueList = static_cast<ZQFieldValueStruct *>(grown);
        memcpy(to.fieldValueList + to.numItems, head + skip, more * sizeof *head);
        to.numItems += more;
    }
    if (skip) FreeZQFieldValueStruct(head, FALSE);
    free(head);  // its items now belong to the gathered entry
    *from = {0, nullptr};
    return true;
}

// One reply's flags and lists onto the gathered ones; what is taken is emptied out of them.
int EntryChunks::Take(ZQBooleanList *flags, ZQFieldValueListList *lists, int sent, bool last) {
    bool continues = values_.count > complete_;
    unsigned int began = values_.count + lists->numItems - (continues ? 1 : 0);
    // One flag per list; a continued entry needs a list; no more entries than were asked for;
    // the count of complete entries neither shrinks nor passes the entries begun, and reaches
    // them with the last reply.
    if (flags->numItems != lists->numItems || (continues && lists->numItems == 0) ||
        began > expected_ || began < values_.count || sent < 0 ||
        static_cast<unsigned int>(sent) < complete_ || static_cast<unsigned int>(sent) > began ||
        (last && static_cast<unsigned int>(sent) != began))
        return ZQ_ERROR_INVALID_DATA;
    unsigned int first = 0;
    if (continues) {
        if (!Continue(&lists->valueListList[0])) return ZQ_ERROR_NO_MEMORY;
        first = 1;
    }
    if (!exists_.Append(flags->booleanList + first, flags->numItems - first))
        return ZQ_ERROR_NO_MEMORY;
    if (!values_.Append(lists->valueListList + first, lists->numItems - first)) {
        exists_.count -= flags->numItems - first;
        return ZQ_ERROR_NO_MEMORY;
    }
    // The lists now belong to the gathered ones.
    for (unsigned int i = first; i < lists->numItems; ++i) lists->valueListList[i] = {0, nullptr};
    complete_ = static_cast<unsigned int>(sent);
    taken_ += lists->numItems;
    return 0;
}

int EntryChunks::Gather(ZqBooleanList *wireFlags, ZqFieldValueListList *wireLists, int totalSent,
                        bool last, bool refused, ZQStatusList *status) {
    ZQBooleanList flags = {0, nullptr};
    ZQFieldValueListList lists = {0, nullptr};
    zqpairs::Move(&flags, wireFlags);
    zqpairs::Move(&lists, wireLists);
    bool ok = true;
    for (unsigned int i = 0; i < lists.numItems; ++i)
        ok = FieldValuesToCaller(zqpairs::View(&lists.valueListList[i])) && ok;
    int rc = refused ? 0 : ok ? Take(&flags, &lists, totalSent, last) : ZQ_ERROR_NO_MEMORY;
    free(flags.booleanList);
    FreeZQFieldValueListList(&lists, FALSE);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    return 0;
}

int EntryChunks::Finish(ZQBooleanList *existList, ZQFieldValueListList *fieldList,
                        ZQStatusList *status) {
    for (unsigned int i = 0; i < values_.count; ++i) {
        int rc = InflateAttachments(&values_.items[i], status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
    }
    if (existList) {
        existList->numItems = exists_.count;
        existList->booleanList = exists_.items;
        exists_ = {};
    }
    if (fieldList) {
        fieldList->numItems = values_.count;
        fieldList->valueListList = values_.items;
        values_ = {};
    }
    Discard();
    return 0;
}

void EntryChunks::Discard() {
    ZQFieldValueListList all = {values_.count, values_.items};
    FreeZQFieldValueListList(&all, FALSE);
    free(exists_.items);
    values_ = {};
    exists_ = {};
    complete_ = 0;
    taken_ = 0;
}

bool SameZQEntryIdList(const ZQEntryIdList *a, const ZQEntryIdList *b) {
    if (a == nullptr || b == nullptr || a->numItems != b->numItems) return false;
    if (a->numItems == 0) return true;
    if (a->entryIdList == nullptr || b->entryIdList == nullptr) return false;
    for (unsigned int i = 0; i < a->numItems; ++i)
        if (strncmp(a->entryIdList[i], b->entryIdList[i], sizeof(ZQEntryIdType)) != 0) return false;
    return true;
}

namespace {

unsigned int Slots(const ZQEntryListFieldValueStruct &e) {
    return e.entryValues ? e.entryValues->numItems : 0;
}

}  // namespace

// The chunk's first entry onto the gathered last one: the slots from the first one the chunk
// fills move over; a slot both fill is a cut character value.
int Version9Entries::Continue(ZQEntryListFieldValueStruct *from, unsigned int slots) {
    // Without slots there is nothing to move, and either entry may have no list at all.
    if (slots == 0) {
        FreeZQEntryListFieldValueStruct(from, FALSE);
        return 0;
    }
    ZQFieldValueList &to = *entries_.items[entries_.count - 1].entryValues;
    ZQFieldValueStruct *in = from->entryValues->fieldValueList;
    unsigned int first = 0;
    while (first < slots && in[first].fieldId == 0) ++first;
    unsigned int gathered = 0;  // the slots the gathered entry holds
    while (gathered < slots && to.fieldValueList[gathered].fieldId != 0) ++gathered;
    unsigned int start = first;
    if (first < slots && gathered > 0 && gathered - 1 == first &&
        to.fieldValueList[first].value.dataType == ZQ_DATA_TYPE_CHAR &&
        in[first].value.dataType == ZQ_DATA_TYPE_CHAR) {
        if (!Join(&to.fieldValueList[first].value, in[first].value)) return ZQ_ERROR_NO_MEMORY;
        start = first + 1;
    }
    for (unsigned int i = start; i < slots; ++i) {
        FreeZQFieldValueStruct(&to.fieldValueList[i], FALSE);
        to.fieldValueList[i] = in[i];
        in[i] = {};
    }
    FreeZQEntryListFieldValueStruct(from, FALSE);
    return 0;
}

int Version9Entries::Append(ZQEntryListFieldValueList *chunk, int fieldPerEntry) {
    ZQEntryListFieldValueList taken = *chunk;
    *chunk = {0, nullptr};
    int rc = 0;
    unsigned int slots = fieldPerEntry > 0 ? static_cast<unsigned int>(fieldPerEntry) : 0;
    for (unsigned int i = 0; i < taken.numItems && rc == 0; ++i)
        if (Slots(taken.entryList[i]) != slots ||
            (slots > 0 && taken.entryList[i].entryValues->fieldValueList == nullptr))
            rc = ZQ_ERROR_INVALID_DATA;
    ZQEntryIdList last = {0, nullptr};
    if (rc == 0 && taken.numItems > 0)
        rc = CopyZQEntryIdList(&last, &taken.entryList[taken.numItems - 1].entryId);
    unsigned int first = 0;
    if (rc == 0 && taken.numItems > 0 && entries_.count > 0 &&
        SameZQEntryIdList(&taken.entryList[0].entryId, &lastId_) &&
        Slots(entries_.items[entries_.count - 1]) == slots) {
        rc = Continue(&taken.entryList[0], slots);
        first = 1;
    }
    if (rc == 0 && !entries_.Append(taken.entryList + first, taken.numItems - first))
        rc = ZQ_ERROR_NO_MEMORY;
    if (rc != 0) {
        FreeZQEntryIdList(&last, FALSE);
        FreeZQEntryListFieldValueList(&taken, FALSE);
        return rc;
    }
    free(taken.entryList);  // its entries now belong to the gathered list
    taken_ += taken.numItems;
    if (taken.numItems > 0) {
        FreeZQEntryIdList(&lastId_, FALSE);
        lastId_ = last;
    }
    return 0;
}

void Version9Entries::Finish(ZQEntryListFieldValueList *entryList) {
    entryList->numItems = entries_.count;
    entryList->entryList = entries_.items;
    entries_ = {};
    Discard();
}

void Version9Entries::Discard() {
    ZQEntryListFieldValueList all = {entries_.count, entries_.items};
    FreeZQEntryListFieldValueList(&all, FALSE);
    entries_ = {};
    FreeZQEntryIdList(&lastId_, FALSE);
    taken_ = 0;
}

}  // namespace zqapi
