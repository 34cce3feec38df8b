// The one shape of the library's replaceable parts: a const table of operations, installed
// whole by a Set call that answers the table installed before, so a caller (a test) puts its
// own in place and later puts the previous one back. NULL installs the table the library
// starts with. A table must outlive its installation.
#ifndef ZQ_BASE_SEAM_H
#define ZQ_BASE_SEAM_H

#include <atomic>

namespace zq {

template <class Table>
class Seam {
  public:
    constexpr explicit Seam(const Table *defaults) : defaults_(defaults), installed_(defaults) {}
    // Read once per use: a reader keeps one consistent table even while another thread installs.
    const Table *Get() const { return installed_.load(std::memory_order_acquire); }
    const Table *Set(const Table *table) {
        return installed_.exchange(table ? table : defaults_, std::memory_order_acq_rel);
    }

  private:
    const Table *const defaults_;
    std::atomic<const Table *> installed_;
};

}  // namespace zq

#endif
