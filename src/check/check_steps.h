// The steps the checks share: adding one error, an outer number after an inner failure, the
// count-and-array rule of every list, and the walk over a list's items. Relies on the status
// list routines only.
#ifndef ZQ_CHECK_CHECK_STEPS_H
#define ZQ_CHECK_CHECK_STEPS_H

#include <stddef.h>

#include "check/validate.h"
#include "status/status.h"

namespace zqcheck {

constexpr int kMissingArray = 165;
constexpr int kNoMemory = 154;

inline int Fail(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}
inline int FailId(ZQStatusList *status, int number, ZQInternalId id) {
    return ZQAddErrorMessageId(status, ZQ_RETURN_ERROR, number, id);
}
// An inner check's failure followed by the outer check's own number.
inline int Then(int rc, ZQStatusList *status, int number) {
    return rc != 0 ? Fail(status, number) : 0;
}
inline int ThenId(int rc, ZQStatusList *status, int number, ZQInternalId id) {
    return rc != 0 ? FailId(status, number, id) : 0;
}

inline bool Empty(const char *s) {
    return s == nullptr || *s == '\0';
}
// Missing, empty or, measured in the server's code set, at least limit bytes long.
inline bool EmptyOrFrom(const char *s, size_t limit) {
    return Empty(s) || zqstrlen(s) >= limit;
}
inline bool LongerThan(const char *s, size_t limit) {
    return s != nullptr && zqstrlen(s) > limit;
}

// Runs each item through check in order and returns the first result of at least stopAt; a
// count above 0 without an array is 165.
template <class T, class F>
int EachItem(T *items, unsigned int count, ZQStatusList *status, F &&check, int stopAt = 1) {
    if (count > 0 && items == nullptr) return Fail(status, kMissingArray);
    for (unsigned int i = 0; i < count; ++i) {
        int rc = check(items[i]);
        if (rc >= stopAt) return rc;
    }
    return 0;
}

// Replaces a missing text by an allocated empty one; 154 when that fails.
int FillEmpty(char **text, ZQStatusList *status);

}  // namespace zqcheck

#endif
