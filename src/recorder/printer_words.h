// What the record printers of the result file share: the nested prefix, which grows by three
// blanks until it reaches the printer's limit and then restarts at the margin, and enumerations
// printed as words with an undefined form that carries the number.
#ifndef ZQ_RECORDER_PRINTER_WORDS_H
#define ZQ_RECORDER_PRINTER_WORDS_H

#include <string>

#include "recorder/recorder.h"

namespace zqprint {

inline std::string Nested(const char *indent, size_t limit, const char *more = "   ") {
    std::string in = indent ? indent : "";
    return in.size() < limit ? in + more : std::string();
}

// Words by number (NULL where a number has none) and the printf form of the others, with %u.
struct Words {
    const char *const *words;
    size_t count;
    const char *undefined;
};

// The label, then the word of the value or its undefined form, and the line end.
inline void PrintWord(const char *label, unsigned value, const Words &w) {
    if (value < w.count && w.words[value]) {
        ZQAPIPrint("%s%s\n", label, w.words[value]);
    } else {
        ZQAPIPrint("%s", label);
        ZQAPIPrint(w.undefined, value);
        ZQAPIPrint("\n");
    }
}

// The arithmetic operations, of operands and of assignments alike.
inline constexpr const char *kArithOps[] = {
    nullptr, "ADD", "SUBTRACT", "MULTIPLY", "DIVIDE", "MODULO", "NEGATE (unary minus)"};

}  // namespace zqprint

#endif
