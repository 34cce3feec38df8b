// The step between protocol versions 9 and 8, and the data-type checks of the oldest steps. A
// version-8 server lacks the XML entry calls and the currency ratio sets (refused), does not know
// the currency, date and time-of-day data types (an entry call sending such a value, or a new
// field of such a type, is refused), and takes bare signal types without arguments. Its filter
// and escalation actions have the older notify form, so the filters and escalations read back,
// one or several at a time, are brought into the version-9 form (old_results.h). Every other
// record is the same at both versions.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_results.h"
#include "versions/old_steps.h"
#include "zq_schema.h"

namespace {

// Data types that version 8 added (attachment pool, view, display) and that version 9 added
// (currency, date, time of day).
constexpr unsigned kAddedIn8[] = {37, 42, 43};
constexpr unsigned kAddedIn9[] = {12, 13, 14};

template <size_t N>
bool In(const unsigned (&types)[N], unsigned int dataType) {
    for (unsigned t : types)
        if (t == dataType) return true;
    return false;
}

template <ZQBoolean (*Supported)(unsigned int)>
ZQBoolean AllSupported(const ZqFieldValueList *list) {
    if (list == nullptr) return TRUE;
    for (u_int i = 0; i < list->ZqFieldValueList_len && list->ZqFieldValueList_val; ++i)
        if (!Supported(list->ZqFieldValueList_val[i].value.dataType)) return FALSE;
    return TRUE;
}

}  // namespace

extern "C" {

ZQBoolean IsDataTypeSupportedInPreV9(unsigned int dataType) {
    return In(kAddedIn9, dataType) ? FALSE : TRUE;
}

ZQBoolean IsDataTypeSupportedInPreV8(unsigned int dataType) {
    return In(kAddedIn9, dataType) || In(kAddedIn8, dataType) ? FALSE : TRUE;
}

ZQBoolean AreFieldValuesSupportedInPreV9(const ZqFieldValueList *fieldValueList) {
    return AllSupported<IsDataTypeSupportedInPreV9>(fieldValueList);
}

ZQBoolean AreFieldValuesSupportedInPreV8(const ZqFieldValueList *fieldValueList) {
    return AllSupported<IsDataTypeSupportedInPreV8>(fieldValueList);
}

}  // extern "C"

namespace {

template <typename Record>
int ValuesOf8(const Record *r) {
    return AreFieldValuesSupportedInPreV9(&r->fieldList) ? 0 : ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED;
}
int FieldOf8(const ZqCreateField8In *r) {
    return IsDataTypeSupportedInPreV9(r->dataType) ? 0 : ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED;
}

// The signal types alone: a version-8 server takes no signal arguments.
void ReleaseSignals(ZqSignalIn *record) {
    free(record->signalList.ZqSignalList_val);
    record->signalList = {0, nullptr};
}

void *Signal(zqhop::Call &call) {
    auto *src = static_cast<ZqSignal9In *>(call.record());
    auto *dst = static_cast<ZqSignalIn *>(
        call.Buffer(sizeof(ZqSignalIn), &zqhop::ReleaseOf<ReleaseSignals>::Run));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    dst->control = src->control;
    u_int n = src->signalList.ZqSignalList9_val ? src->signalList.ZqSignalList9_len : 0;
    if (n != 0) {
        dst->signalList.ZqSignalList_val = static_cast<int *>(calloc(n, sizeof(int)));
        if (dst->signalList.ZqSignalList_val == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
        for (u_int i = 0; i < n; ++i)
            dst->signalList.ZqSignalList_val[i] =
                static_cast<int>(src->signalList.ZqSignalList9_val[i].signalType);
        dst->signalList.ZqSignalList_len = n;
    }
    return call.Swap(dst);
}

#define ZQ_V8_FILTER(procedure, buffer, Src, Dst)                                                 \
    zqold::CustomWith<zqold::WorkflowActions<Src, Dst, V9ToV8FilterActionList, false>>(procedure, \
                                                                                       buffer)

const zqhop::Row kArgumentRows[] = {
    zqhop::Refuse("zqxmlcreateentry", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqxmlsetentry", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqxmlgetentry", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqxmldeleteentry", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Refuse("zqgetmultiplecurrencyratiosets", ZQ_ERROR_CALL_NOT_SUPPORTED),
    zqhop::Check<ValuesOf8<ZqSetEntry8In>>("zqsetentry"),
    zqhop::Check<ValuesOf8<ZqCreateEntry8In>>("zqcreateentry"),
    zqhop::Check<ValuesOf8<ZqMergeEntry8In>>("zqmergeentry"),
    zqhop::Check<FieldOf8>("zqcreatefield"),
    zqold::CustomWith<Signal>("zqsignal", "signalIn"),
    // The notify actions of version 9 lose their behaviour, permission and advanced members.
    ZQ_V8_FILTER("zqsetfilter", "setFilter8In", ZqSetFilter9In, ZqSetFilter8In),
    ZQ_V8_FILTER("zqcreatefilter", "createFilter8In", ZqCreateFilter9In, ZqCreateFilter8In),
    ZQ_V8_FILTER("zqsetescalation", "setEscalation8In", ZqSetEscalation9In, ZqSetEscalation8In),
    ZQ_V8_FILTER("zqcreateescalation", "createEscalation8In", ZqCreateEscalation9In,
                 ZqCreateEscalation8In),
};

#undef ZQ_V8_FILTER

// The notify actions of version 8 come up with their behaviour, permission and advanced members
// empty.
#define ZQ_V9_ACTIONS(Src, Dst) ZQOLD_ACTIONS(Src, Dst, V8ToV9FilterActionList)
#define ZQ_V9_ACTION_LISTS(Src, Dst) ZQOLD_ACTION_LISTS(Src, Dst, V8ToV9FilterActionListList)

const zqhop::Row kResultRows[] = {
    zqold::Result<ZqGetFilter8Out, ZqGetFilter9Out, xdr_ZqGetFilter9Out,
                  ZQ_V9_ACTIONS(ZqGetFilter8Out, ZqGetFilter9Out)>("zqgetfilter", "getFilter9Out"),
    zqold::Result<ZqGetEscalation8Out, ZqGetEscalation9Out, xdr_ZqGetEscalation9Out,
                  ZQ_V9_ACTIONS(ZqGetEscalation8Out, ZqGetEscalation9Out)>("zqgetescalation",
                                                                           "getEscalation9Out"),
    zqold::Result<ZqGetMultipleFiltersOut, ZqGetMultipleFilters9Out, xdr_ZqGetMultipleFilters9Out,
                  ZQ_V9_ACTION_LISTS(ZqGetMultipleFiltersOut, ZqGetMultipleFilters9Out)>(
        "zqgetmultiplefilters", "getMultipleFilters9Out"),
    zqold::Result<ZqGetMultipleEscalationsOut, ZqGetMultipleEscalations9Out,
                  xdr_ZqGetMultipleEscalations9Out,
                  ZQ_V9_ACTION_LISTS(ZqGetMultipleEscalationsOut, ZqGetMultipleEscalations9Out)>(
        "zqgetmultipleescalations", "getMultipleEscalations9Out"),
};

#undef ZQ_V9_ACTIONS
#undef ZQ_V9_ACTION_LISTS

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo8, 8, zqhop::Side::Argument, kArgumentRows);
// The results of every other call the argument steps let through are the same at both versions.
ZQ_HOP_STEP(kStepResponseFrom8, 8, zqhop::Side::Response, kResultRows);
