/* What the status lists of the calling thread lost for want of memory: the worst type of a
 * message that could not be added to a list, noted by the list's address, so that the return
 * code taken from the list is never better than what the call meant to report. The status layer
 * notes and reads; a list emptied or released forgets its note (a later list at the same address
 * starts clean); the exported calls' thunks give each call an empty table of its own. A plain
 * thread_local table: nothing is allocated, nothing is destroyed when the thread ends. */
#ifndef ZQ_BASE_LOST_MESSAGES_H
#define ZQ_BASE_LOST_MESSAGES_H

namespace zq {

// The notes of one thread. One call reports to a few lists only; a loss that finds no free row
// counts for every list of the thread, so that a call may fail worse than it would have, never
// better.
struct LostMessages {
    static constexpr int kRows = 8;
    const void *list[kRows];
    unsigned char type[kRows];
    unsigned char everyList;
};

// Notes a message of type lost from list (type 0 notes nothing: it could not change a result).
void NoteLost(const void *list, unsigned type) noexcept;
// The worst type lost from list since it was last emptied; 0 when none (and for NULL).
unsigned LostType(const void *list) noexcept;
// The list was emptied or released: what it lost went with its messages.
void ForgetLost(const void *list) noexcept;
// The thread's notes, handed out with the thread's table left empty (a call begins), and put
// back (the call ended).
LostMessages TakeLost() noexcept;
void PutLost(const LostMessages &saved) noexcept;

}  // namespace zq

#endif
