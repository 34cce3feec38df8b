// What the definition and workflow calls add to the call frame: the steps base that releases what
// is left of an answer, bounded copies of wire names into the caller's fixed-size names, property
// lists on their way out and back, the moves of wire text-string lists into the caller's, and the
// code set in which serialised text measures its lengths. Relies on the frame and the field-value
// copy of the entry calls.
#ifndef ZQ_API_DEFINITION_FRAME_H
#define ZQ_API_DEFINITION_FRAME_H

#include <string.h>

#include <zq/zq.h>

#include "api/call_frame.h"
#include "api/field_values.h"
#include "core/session.h"
#include "zq_schema.h"

extern "C" {

// Moves the wire list's strings into the caller's list; the wire list is left without its array
// and with count 0 (also after a failure). 154 when the array cannot be allocated: the wire
// list's strings are released and the caller's list is empty.
int ZqTSLToZQTSL(ZQTextStringList *dst, ZqTextStringList *src);
// The same move; on a failure the caller's count is left as it was (its array NULL).
int StealZqTextStringList(ZQTextStringList *dst, ZqTextStringList *src);
// -2 selects the session's server code set; any other value is returned unchanged.
int getLengthsCodeSet(ZQSessionControlBlock *session, int lengthsCodeSet);

}  // extern "C"

namespace zqapi {

// The steps of a definition call whose answer is released with Routine once the call took what
// it hands over (moved members are left empty, so only the rest is freed).
template <typename In, typename Out, bool_t (*Routine)(XDR *, Out *)>
struct DefinitionSteps : CallSteps<In, Out> {
    void Release(Out *out) { ReleaseAnswer(Routine, out); }
    template <typename R>
    static void ReleaseAnswer(bool_t (*routine)(XDR *, R *), R *out) {
        xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char *>(out));
        memset(out, 0, sizeof *out);
    }
};

// A wire name (NULL: empty) into a caller's name buffer of ZQ_MAX_NAME_SIZE + 1 bytes: at most
// ZQ_MAX_NAME_SIZE bytes and the terminator, whatever the wire carried.
inline void CopyName(char *to, const char *from, size_t size = ZQ_MAX_NAME_SIZE + 1) {
    size_t n = from ? strnlen(from, size - 1) : 0;
    if (n) memcpy(to, from, n);
    to[n] = '\0';
}
// The same for a fixed wire name of 255 bytes that need not be terminated.
template <size_t N>
inline void CopyName(char *to, const char (&from)[N]) {
    size_t n = strnlen(from, N < ZQ_MAX_NAME_SIZE ? N : ZQ_MAX_NAME_SIZE);
    memcpy(to, from, n);
    to[n] = '\0';
}
// A caller's name into a fixed wire name (the wire's bounded string of 254 bytes).
template <size_t N>
inline void NameToWire(char (&to)[N], const char *from) {
    memset(to, 0, N);
    if (from) memcpy(to, from, strnlen(from, N - 1));
}

// A caller's property list in its wire form (WireValues), made before the request is filled in;
// the caller's list is not touched.
class PropListOut {
  public:
    // NULL or an empty list: none. 0, or the result of adding 154 when memory ran out.
    int Load(const ZQPropList *list, ZQStatusList *status);
    ZqPropList Wire() const { return wire_; }

  private:
    WireValues values_;
    ZqPropList wire_ = {0, nullptr};
};

// The texts a definition call sends for absent arguments.
inline char *TextOrEmpty(const char *text) {
    static char empty[] = "";
    return text ? const_cast<char *>(text) : empty;
}

}  // namespace zqapi

#endif
