// The bounded output of the table-free converters: every byte goes through put, which refuses to
// write past the target, so that no converter can overrun its caller's storage.
#ifndef ZQ_TEXT_CONV_SINK_H
#define ZQ_TEXT_CONV_SINK_H

#include <stddef.h>

namespace zq::text {

class ConvSink {
  public:
    ConvSink(unsigned char *out, size_t size) : begin_(out), p_(out), end_(out + size) {}

    void put(unsigned b) {
        // One byte stays free for the terminator.
        if (end_ - p_ > 1) {
            *p_++ = static_cast<unsigned char>(b);
        } else {
            full_ = true;
        }
    }
    void put2(unsigned a, unsigned b) {
        put(a);
        put(b);
    }
    void put3(unsigned a, unsigned b, unsigned c) {
        put(a);
        put(b);
        put(c);
    }

    // Terminates the output: out on success, or NULL with out left empty when it did not fit.
    unsigned char *finish() {
        if (begin_ == end_) return nullptr;
        if (full_) {
            *begin_ = '\0';
            return nullptr;
        }
        *p_ = '\0';
        return begin_;
    }

  private:
    unsigned char *begin_, *p_, *end_;
    bool full_ = false;
};

}  // namespace zq::text

#endif
