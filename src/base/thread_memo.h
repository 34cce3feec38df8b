/* A per-thread memo of one answer of a process-wide table that changes seldom, so that a thread
 * asking the same question again and again takes the table's lock only the first time. The
 * table counts its changes (under its own lock, with every change that could make an answer
 * wrong); an answer noted at one count holds while the count stays. */
#ifndef ZQ_BASE_THREAD_MEMO_H
#define ZQ_BASE_THREAD_MEMO_H

#include <stdint.h>

#include <atomic>

namespace zq {

class ChangeCount {
  public:
    uint64_t Read() const { return count_.load(std::memory_order_acquire); }
    /* Under the table's lock, with the change. */
    void Bump() { count_.fetch_add(1, std::memory_order_acq_rel); }

  private:
    std::atomic<uint64_t> count_{0};
};

/* Meant to be thread_local. Key and Answer are plain values. */
template <class Key, class Answer>
class ThreadMemo {
  public:
    /* The answer noted for key, while the table has not changed since; else NULL. */
    const Answer *Find(Key key, const ChangeCount &changes) const {
        return noted_ && key_ == key && at_ == changes.Read() ? &answer_ : nullptr;
    }
    /* Notes an answer read under the table's lock, at the count read under that lock. */
    void Note(Key key, const Answer &answer, uint64_t at) {
        key_ = key;
        answer_ = answer;
        at_ = at;
        noted_ = true;
    }

  private:
    Key key_{};
    Answer answer_{};
    uint64_t at_ = 0;
    bool noted_ = false;
};

}  // namespace zq

#endif
