/* How deep a walk that recurses once a level of some nesting has gone on the calling thread, so
 * that it can stop at a bound of its own rather than at the end of the stack. */
#ifndef ZQ_BASE_NESTING_H
#define ZQ_BASE_NESTING_H

namespace zq {

// One level of the walk that Walk (a type of the walk's own) names, entered for as long as the
// object lives. Depth() counts the levels this thread has entered and not yet left, this one
// included.
template <typename Walk>
class NestingLevel {
  public:
    NestingLevel() { ++Count(); }
    ~NestingLevel() { --Count(); }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
    int Depth() const { return Count(); }

  private:
    static int &Count() {
        static thread_local int count = 0;
        return count;
    }
};

}  // namespace zq

#endif
