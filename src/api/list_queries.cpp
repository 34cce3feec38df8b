// The entry-list queries: ZQGetListEntry (entry ids and short descriptions),
// ZQGetListEntryWithFields (field values, answered as one compressed serialized list in pieces) and
// ZQGetOneEntryWithFields (the first match), all three on the list queue; and ZQGetMultipleEntries
// (the fields of entries named by id), answered in chunks on the fast queue. Each runs the chunked
// frame and is its row and the steps in which it differs.
#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/entry.h>

#include "api/call_frame.h"
#include "api/entry_chunks.h"
#include "api/entry_list_text.h"
#include "api/field_values.h"
#include "api/serialized_answer.h"
#include "check/validate.h"
#include "core/connection.h"
#include "recorder/recorder.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetListEntry = {"ZQGetListEntry", StubOf(zqgetlistentry_21), ZQ_QUEUE_LIST,
                               Wait::Long, ZQ_ERROR_TIMEOUT_LIST};
const CallRow kGetListEntryWithFields = {"ZQGetListEntryWithFields",
                                         StubOf(zqgetlistentrywithfields_21), ZQ_QUEUE_LIST,
                                         Wait::Long, ZQ_ERROR_TIMEOUT_LIST};
const CallRow kGetOneEntryWithFields = {"ZQGetOneEntryWithFields",
                                        StubOf(zqgetoneentrywithfields_21), ZQ_QUEUE_LIST,
                                        Wait::Long, ZQ_ERROR_TIMEOUT_LIST};
const CallRow kGetMultipleEntries = {"ZQGetMultipleEntries", StubOf(zqgetmultipleentries_21),
                                     ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

using zqapi::Gathered;

// What the three queries share: their arguments, checks, command lines and argument record.
template <typename In, typename Out>
struct QuerySteps : zqapi::CallSteps<In, Out> {
    char *schema;
    ZQQualifierStruct *qualifier;
    ZQEntryListFieldList *getListFields;
    ZQSortList *sortList;
    unsigned int firstRetrieve = 0, maxRetrieve = 0;
    ZQBoolean useLocale;
    unsigned int *numMatches;
    bool hasOutput;
    unsigned int matches = 0;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && qualifier)
            rc = ValidateZQQualifierStruct(qualifier, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && getListFields)
            rc = ValidateZQEntryListFieldList(getListFields, status);
        if (rc < ZQ_RETURN_ERROR && sortList) rc = ValidateZQSortList(sortList, status);
        if (rc < ZQ_RETURN_ERROR && !hasOutput)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void FillQuery(In *arg) {
        arg->schema = schema;
        if (qualifier) arg->qualifier = zqpairs::Lend(qualifier);
        arg->getListFields = zqpairs::Lend(getListFields);
        arg->sortList = zqpairs::Lend(sortList);
        arg->useLocale = useLocale;
        arg->mask = numMatches ? 1 : 0;
    }
    void PrintMatches() {
        if (numMatches) ZQAPIPrintResInt("Number of matches:", static_cast<int>(*numMatches));
    }
    // 233 when more entries came than the server said match (when the count was asked for).
    int WithinMatches(unsigned int entries, ZQStatusList *status) const {
        if (numMatches == nullptr || entries <= matches) return 0;
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                  "%u entries, %u announced", entries, matches);
    }
};

// A chunk the server refuses is merged and the query goes on: the caller gets what arrived.
struct GetListEntrySteps : QuerySteps<ZqGetListEntry12In, ZqGetListEntry12Out> {
    static constexpr bool kStopsWhenRefused = false;
    ZQEntryListList *entryList;
    Gathered<ZQEntryListStruct> gathered;
    void ClearOutputs() {
        if (entryList) entryList->numItems = 0;
    }
    void Record() {
        LogGetListEntry(schema, qualifier, getListFields, sortList, firstRetrieve, maxRetrieve,
                        numMatches, useLocale);
    }
    void Fill(ZqGetListEntry12In *arg) {
        FillQuery(arg);
        arg->firstRetrieve = firstRetrieve;
        arg->maxRetrieve = maxRetrieve;
    }
    int Gather(ZqGetListEntry12Out *out, bool first, ZQStatusList *status) {
        if (first) matches = out->numMatches;
        ZqEntryListList8 &list = out->entryList;
        ZQEntryListList items = {list.ZqEntryListList8_len,
                                 reinterpret_cast<ZQEntryListStruct *>(list.ZqEntryListList8_val)};
        list = {0, nullptr};  // the reply's items are ours now, gathered or released
        if (!gathered.Append(items.entryList, items.numItems)) {
            FreeZQEntryListList(&items, FALSE);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
        free(items.entryList);  // its items now belong to the gathered list
        return WithinMatches(gathered.count, status);
    }
    size_t Amount() const { return gathered.count; }
    void Discard() {
        ZQEntryListList all = {gathered.count, gathered.items};
        FreeZQEntryListList(&all, FALSE);
        gathered = {};
    }
    int Finish(ZQStatusList *) {
        entryList->numItems = gathered.count;
        entryList->entryList = gathered.items;
        gathered = {};
        if (numMatches) *numMatches = matches;
        return 0;
    }
    int32_t Count() const {
        return static_cast<int32_t>(numMatches ? matches : entryList->numItems);
    }
    void Print() {
        ZQAPIPrintResZQEntryListList(entryList);
        PrintMatches();
    }
    ~GetListEntrySteps() { Discard(); }
};

// The answer is the serialized list; a server of protocol version 9 sends instead a field-value
// list per chunk in its own layout (left so by the version mapping, which says so in the session),
// whose entries cut between chunks are joined again.
struct GetListEntryWithFieldsSteps
    : zqapi::WithSerializedAnswer<QuerySteps<ZqGetListEntry12In, ZqStatusBuffer12Out>> {
    using Base = zqapi::WithSerializedAnswer<QuerySteps<ZqGetListEntry12In, ZqStatusBuffer12Out>>;
    ZQEntryListFieldValueList *entryList;
    bool version9 = false, sawVersion9 = false;
    zqapi::Version9Entries joined;
    void ClearOutputs() {
        if (entryList) entryList->numItems = 0;
    }
    void Record() {
        LogGetListEntryWithFields(schema, qualifier, getListFields, sortList, firstRetrieve,
                                  maxRetrieve, numMatches, useLocale);
    }
    void Fill(ZqGetListEntry12In *arg) {
        FillQuery(arg);
        arg->firstRetrieve = firstRetrieve;
        arg->maxRetrieve = maxRetrieve;
    }
    void AfterRequest() {
        version9 = session->responseFromVersion9 != FALSE;
        Base::AfterRequest();
    }
    static ZqGetListEntryWithFields6Out *Old(ZqStatusBuffer12Out *out) {
        return reinterpret_cast<ZqGetListEntryWithFields6Out *>(out);
    }
    zqapi::ReplyView View(ZqStatusBuffer12Out *out) {
        return version9 ? zqapi::ViewOf(Old(out)) : zqapi::ViewOf(out);
    }
    void Merge(ZqStatusBuffer12Out *out, ZQStatusList *status) {
        ZqStatusList6 *list = View(out).status;
        MergeZQStatusLists(zqpairs::View(list), status, status);
    }
    int Gather(ZqStatusBuffer12Out *out, bool first, ZQStatusList *status) {
        if (!version9) return Base::Gather(out, first, status);
        ZqGetListEntryWithFields6Out *old = Old(out);
        if (!sawVersion9) matches = old->numMatches;
        sawVersion9 = true;
        ZQEntryListFieldValueList chunk = {0, nullptr};
        zqpairs::Move(&chunk, &old->entryList);
        bool ok = true;
        for (unsigned int e = 0; e < chunk.numItems; ++e)
            if (chunk.entryList[e].entryValues)
                ok =
                    zqapi::FieldValuesToCaller(zqpairs::View(chunk.entryList[e].entryValues)) && ok;
        int rc = ok ? zqapi::BuildVersion9EntryList(&chunk, old->fieldPerEntry, &joined)
                    : ZQ_ERROR_NO_MEMORY;
        FreeZQEntryListFieldValueList(&chunk, FALSE);
        return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    }
    size_t Amount() const { return answer.Size() + joined.Taken(); }
    void Discard() {
        Base::Discard();
        joined.Discard();
    }
    int Finish(ZQStatusList *status) {
        if (sawVersion9) {
            joined.Finish(entryList);
            if (numMatches) *numMatches = matches;
            return 0;
        }
        int rc = answer.Decode(session, entryList, &matches, status);
        if (rc < ZQ_RETURN_ERROR) rc = WithinMatches(entryList->numItems, status);
        if (rc >= ZQ_RETURN_ERROR) {
            FreeZQEntryListFieldValueList(entryList, FALSE);
            *entryList = {0, nullptr};
            return rc;
        }
        if (numMatches) *numMatches = matches;
        return rc;
    }
    int32_t Count() const {
        return static_cast<int32_t>(numMatches ? matches : entryList->numItems);
    }
    void Print() {
        ZQAPIPrintResZQEntryListFieldValueList(entryList);
        PrintMatches();
    }
};

struct GetOneEntryWithFieldsSteps
    : QuerySteps<ZqGetOneEntryWithFields14In, ZqGetOneEntryWithFields14Out> {
    static constexpr bool kContinues = false;
    ZQEntryListFieldValueList *entryList;
    ZQEntryListFieldValueList taken = {0, nullptr};
    void ClearOutputs() {
        if (entryList) entryList->numItems = 0;
    }
    void Record() {
        LogGetOneEntryWithFields(schema, qualifier, getListFields, sortList, numMatches, useLocale);
    }
    void Fill(ZqGetOneEntryWithFields14In *arg) { FillQuery(arg); }
    int Gather(ZqGetOneEntryWithFields14Out *out, bool, ZQStatusList *status) {
        if (!out->control.done) return 0;
        Discard();
        ZqEntryListFieldValueList6 &list = out->entryList;
        bool ok = true;
        for (u_int i = 0; i < list.ZqEntryListFieldValueList6_len; ++i)
            if (ZqFieldValueList *values = list.ZqEntryListFieldValueList6_val[i].entryValues)
                ok = zqapi::FieldValuesToCaller(values) && ok;
        zqpairs::Move(&taken, &list);
        matches = out->numMatches;
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Discard() { FreeZQEntryListFieldValueList(&taken, FALSE); }
    int Finish(ZQStatusList *) {
        *entryList = taken;
        taken = {0, nullptr};
        if (numMatches) *numMatches = matches;
        return 0;
    }
    int32_t Count() const {
        return static_cast<int32_t>(numMatches ? matches : entryList->numItems);
    }
    void Print() {
        ZQAPIPrintResZQEntryListFieldValueList(entryList);
        PrintMatches();
    }
    ~GetOneEntryWithFieldsSteps() { Discard(); }
};

// ZQGetMultipleEntries: the replies' flags and lists gathered by EntryChunks.
struct GetMultipleEntriesSteps
    : zqapi::CallSteps<ZqGetMultipleEntries12In, ZqGetMultipleEntries12Out> {
    char *schema;
    ZQEntryIdListList *entryIdList;
    ZQInternalIdList *idList;
    ZQBooleanList *existList;
    ZQFieldValueListList *fieldList;
    zqapi::EntryChunks chunks;
    void ClearOutputs() {
        if (existList) existList->numItems = 0;
        if (fieldList) fieldList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, schema, FALSE, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (entryIdList == nullptr || entryIdList->numItems == 0) return zqapi::kNothingToDo;
        rc = ValidateZQEntryIdListList(entryIdList, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && idList) rc = ValidateZQInternalIdList(idList, status);
        return rc;
    }
    void Record() { LogGetMultipleEntries(schema, entryIdList, idList); }
    void Fill(ZqGetMultipleEntries12In *arg) {
        chunks.Expect(entryIdList->numItems);
        arg->schema = schema;
        arg->entryId = zqpairs::Lend(entryIdList);
        arg->idList = zqpairs::Lend(idList);
        arg->mask = fieldList ? 1 : 0;
    }
    int Gather(ZqGetMultipleEntries12Out *out, bool, ZQStatusList *status) {
        bool refused = ZqStatusListType(zqpairs::View(&out->status)) >= ZQ_RETURN_ERROR;
        return chunks.Gather(&out->existList, &out->fieldList, out->totalSent,
                             out->control.done != FALSE, refused, status);
    }
    size_t Amount() const { return chunks.Taken(); }
    void Discard() { chunks.Discard(); }
    int Finish(ZQStatusList *status) { return chunks.Finish(existList, fieldList, status); }
    int32_t Count() const {
        return static_cast<int32_t>(existList   ? existList->numItems
                                    : fieldList ? fieldList->numItems
                                                : 0);
    }
    void Print() {
        if (existList) {
            for (unsigned int i = 0; i < existList->numItems; ++i)
                ZQAPIPrintResZQBoolean("   Exists?:", existList->booleanList[i]);
        }
        if (fieldList) ZQAPIPrintResZQFieldValueListList(fieldList);
    }
};

template <typename Steps>
void SetQuery(Steps *steps, char *schema, ZQQualifierStruct *qualifier,
              ZQEntryListFieldList *getListFields, ZQSortList *sortList, ZQBoolean useLocale,
              unsigned int *numMatches) {
    steps->schema = schema;
    steps->qualifier = qualifier;
    steps->getListFields = getListFields;
    steps->sortList = sortList;
    steps->useLocale = useLocale;
    steps->numMatches = numMatches;
}

}  // namespace

extern "C" {

int ZQGetListEntry(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                   ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                   unsigned int firstRetrieve, unsigned int maxRetrieve, ZQBoolean useLocale,
                   ZQEntryListList *entryList, unsigned int *numMatches, ZQStatusList *status) {
    GetListEntrySteps steps;
    SetQuery(&steps, schema, qualifier, getListFields, sortList, useLocale, numMatches);
    steps.firstRetrieve = firstRetrieve;
    steps.maxRetrieve = maxRetrieve;
    steps.entryList = entryList;
    steps.hasOutput = entryList != nullptr;
    return zqapi::RunChunkedCall(kGetListEntry, control, status, steps);
}

int ZQGetListEntryWithFields(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                             ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                             unsigned int firstRetrieve, unsigned int maxRetrieve,
                             ZQBoolean useLocale, ZQEntryListFieldValueList *entryList,
                             unsigned int *numMatches, ZQStatusList *status) {
    GetListEntryWithFieldsSteps steps;
    SetQuery(&steps, schema, qualifier, getListFields, sortList, useLocale, numMatches);
    steps.firstRetrieve = firstRetrieve;
    steps.maxRetrieve = maxRetrieve;
    steps.entryList = entryList;
    steps.hasOutput = entryList != nullptr;
    return zqapi::RunChunkedCall(kGetListEntryWithFields, control, status, steps);
}

int ZQGetOneEntryWithFields(ZQControlStruct *control, char *schema, ZQQualifierStruct *qualifier,
                            ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                            ZQBoolean useLocale, ZQEntryListFieldValueList *entryList,
                            unsigned int *numMatches, ZQStatusList *status) {
    GetOneEntryWithFieldsSteps steps;
    SetQuery(&steps, schema, qualifier, getListFields, sortList, useLocale, numMatches);
    steps.entryList = entryList;
    steps.hasOutput = entryList != nullptr;
    return zqapi::RunChunkedCall(kGetOneEntryWithFields, control, status, steps);
}

int ZQGetMultipleEntries(ZQControlStruct *control, char *schema, ZQEntryIdListList *entryIdList,
                         ZQInternalIdList *idList, ZQBooleanList *existList,
                         ZQFieldValueListList *fieldList, ZQStatusList *status) {
    GetMultipleEntriesSteps steps;
    steps.schema = schema;
    steps.entryIdList = entryIdList;
    steps.idList = idList;
    steps.existList = existList;
    steps.fieldList = fieldList;
    return zqapi::RunChunkedCall(kGetMultipleEntries, control, status, steps);
}

}  // extern "C"
