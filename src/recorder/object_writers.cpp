// Command-file writers of the escalation time, the workflow lock of an export and the objects of
// an overlay, and the result printer of object change times.
#include "recorder/recorder.h"
#include "recorder/writer_lists.h"

extern "C" {

// An interval (type 1) or a time of the month, week and day (any other type); an absent time is
// written as a time of type 0 on no day.
void LogEscalationTmStruct(const ZqLogEscalationTime *value) {
    static const ZqLogEscalationTime kNone = {};
    if (value == nullptr) value = &kNone;
    LogPrintNumberLine(value->escalationTmType);
    if (value->escalationTmType == 1)
        LogPrintNumberLine(static_cast<unsigned>(value->interval));
    else
        zqlog::DayMasks(value->date);
}

// The lock key is a password: never written.
void LogWorkflowLockStruct(const ZqLogWorkflowLock *value) {
    if (value == nullptr || value->lockType == 0) {
        LogPrint("0\n");
        return;
    }
    LogPrintNumberLine(static_cast<unsigned>(value->lockType));
    LogPrintCharLine(ZQ_LOG_PASSWORD_TEXT);
}

namespace {

constexpr bool OfAForm(unsigned objType) {
    return objType == 14 || objType == 15;
}

}  // namespace

void LogOverlaidStructForCO(const ZQOverlaidStruct *value) {
    if (value == nullptr) return;
    LogPrintNumberLine(value->objType);
    if (OfAForm(value->objType)) {
        LogPrintCharLine(value->schemaName);
        LogPrintNumberLine(value->id);
    } else {
        LogPrintCharLine(value->name);
    }
}

void LogOverlaidStructForCOFO(const ZQOverlaidStruct *value) {
    if (value == nullptr) return;
    LogPrintCharLine(value->name);
    LogPrintNumberLine(value->objType);
    if (OfAForm(value->objType)) {
        LogPrintCharLine(value->schemaName);
        LogPrintNumberLine(value->id);
    }
}

void ZQAPIPrintZQObjectChangeTimestampList(unsigned int count,
                                           const ZqLogObjectChangeTimes *items) {
    if (items == nullptr) return;
    for (unsigned i = 0; i < count; ++i)
        ZQAPIPrint("   Object %d \tcreated %d\tmodified %d\tdeleted %d\n",
                   static_cast<int>(items[i].objectType), static_cast<int>(items[i].createTime),
                   static_cast<int>(items[i].changeTime), static_cast<int>(items[i].deleteTime));
}

}  // extern "C"
