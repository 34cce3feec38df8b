// The list shapes of the command file, shared by the record writers: a counted list (the count
// line, then each item), a pointer list (the count line, then "F" for an absent item or "T" and
// the item) and bytes in hexadecimal.
#ifndef ZQ_RECORDER_WRITER_LISTS_H
#define ZQ_RECORDER_WRITER_LISTS_H

#include "recorder/recorder.h"

namespace zqlog {

// An absent list is the line "0"; a list without an array counts as empty.
template <typename List, typename Item, typename Write>
void CountedList(const List *list, Item *List::*items, Write write) {
    if (list == nullptr) {
        LogPrint("0\n");
        return;
    }
    unsigned n = (list->*items) ? list->numItems : 0;
    LogPrintNumberLine(n);
    for (unsigned i = 0; i < n; ++i) write((list->*items)[i]);
}

template <typename List, typename Item, typename Write>
void PointerList(const List *list, Item **List::*items, Write write) {
    CountedList(list, items, [&](const Item *item) {
        LogPrintBooleanLine(item != nullptr);
        if (item) write(*item);
    });
}

// Bytes as "%x" each on a line of its own and an empty line after the last; nothing for none.
inline void HexLines(const unsigned char *bytes, unsigned n) {
    if (n == 0) return;
    for (unsigned i = 0; i < n; ++i) LogPrint("%x\n", bytes[i]);
    LogPrintEmptyLine();
}

// A bit mask as the count of its set bits among the lowest `bits`, then each set bit's number.
inline void SetBits(uint32_t mask, unsigned bits) {
    unsigned n = 0;
    for (unsigned b = 0; b < bits; ++b) n += (mask >> b) & 1u;
    LogPrintNumberLine(n);
    for (unsigned b = 0; b < bits; ++b)
        if ((mask >> b) & 1u) LogPrintNumberLine(b);
}

// A time of the month, week and day: the day-of-month, weekday and hour masks, then the minute.
inline void DayMasks(const ZQDayStruct &day) {
    SetBits(static_cast<uint32_t>(day.monthday), 31);
    SetBits(static_cast<uint32_t>(day.weekday), 7);
    SetBits(static_cast<uint32_t>(day.hourmask), 24);
    LogPrintNumberLine(day.minute);
}

}  // namespace zqlog

#endif
