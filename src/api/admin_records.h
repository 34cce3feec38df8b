// What the administration, alert, currency and role calls share in bringing answers into the
// caller's records: lists whose wire and caller forms have one layout (moved whole, the layout
// asserted here), the wire's counted texts turned into the caller's strings, and the 255-byte
// names of the argument records. Relies on the generated wire records.
#ifndef ZQ_API_ADMIN_RECORDS_H
#define ZQ_API_ADMIN_RECORDS_H

#include <stdlib.h>
#include <string.h>

#include <zq/zq.h>

#include "api/call_frame.h"
#include "zq_schema.h"

namespace zqapi {

// A decoded wire list handed to the caller whole (count and array); the wire list is left empty.
// Both lists are a count and an array of elements of one layout.
template <typename To, typename From>
void MoveSameLayout(To *to, From *from) {
    static_assert(sizeof(To) == sizeof(From), "the two lists differ in layout");
    memcpy(static_cast<void *>(to), from, sizeof *to);
    memset(static_cast<void *>(from), 0, sizeof *from);
}

// The wire view of a caller's list of the same layout (NULL: an empty list); nothing is copied.
template <typename To, typename From>
To LendSameLayout(const From *from) {
    static_assert(sizeof(To) == sizeof(From), "the two lists differ in layout");
    To to;
    if (from)
        memcpy(static_cast<void *>(&to), from, sizeof to);
    else
        memset(static_cast<void *>(&to), 0, sizeof to);
    return to;
}

// A counted text as a new NUL-terminated string (an empty one for no bytes); NULL when memory ran
// out. The bytes may or may not end with their own NUL.
inline char *CountedText(const char *bytes, u_int length) {
    auto *text = static_cast<char *>(malloc(static_cast<size_t>(length) + 1));
    if (text == nullptr) return nullptr;
    if (length > 0) memcpy(text, bytes, length);
    text[length] = '\0';
    return text;
}

// The decoded bytes of an answer as a new NUL-terminated string; the answer's bytes are released
// (the result slot keeps no claim on them). NULL when memory ran out.
template <typename Len>
char *TakeCountedText(char **bytes, Len *length) {
    char *text = CountedText(*bytes, static_cast<u_int>(*length));
    free(*bytes);
    *bytes = nullptr;
    *length = 0;
    return text;
}

// A member of an answer the caller did not ask for, released (a reused result slot is zeroed,
// not released, before the next reply).
template <typename T>
void Drop(bool_t (*routine)(XDR *, T *), T *member) {
    xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char *>(member));
    memset(static_cast<void *>(member), 0, sizeof *member);
}

// A list the caller asked for is handed over whole; one not asked for is released.
template <typename To, typename From>
void TakeOrDrop(To *to, From *from, bool_t (*routine)(XDR *, From *)) {
    if (to)
        MoveSameLayout(to, from);
    else
        Drop(routine, from);
}

// A caller's name into a 255-byte field of an argument record (NULL: the empty name); FALSE when
// the name does not fit (255 bytes or more).
inline bool PutName(char *field, const char *name) {
    size_t n = name ? strnlen(name, ZQ_MAX_NAME_SIZE + 1) : 0;
    if (n > ZQ_MAX_NAME_SIZE) return false;
    memset(field, 0, ZQ_MAX_NAME_SIZE + 1);
    if (n) memcpy(field, name, n);
    return true;
}

// The frame of a call the recorder never sees (neither its command nor its result).
template <typename Call>
int RunUnrecorded(const CallRow &row, ZQControlStruct *control, ZQStatusList *status, Call &call) {
    RecorderOff off(control);
    return RunCall(row, control, status, call);
}

}  // namespace zqapi

#endif
