// The answer of the queries the server sends as one compressed serialized entry list in pieces:
// the pieces gathered across the chunks (they cross the wire unconverted), then inflated and
// decoded. Relies on the transport's block compression and the serialized-list decoder.
#ifndef ZQ_API_SERIALIZED_ANSWER_H
#define ZQ_API_SERIALIZED_ANSWER_H

#include <string>

#include <zq/zq.h>

#include "core/session.h"
#include "zq_schema.h"

namespace zqapi {

class SerializedAnswer {
  public:
    // Around each request: the compressed pieces pass the byte conversion untouched.
    void BeforeRequest(ZQSessionControlBlock *session);
    void AfterRequest(ZQSessionControlBlock *session);
    // One reply's piece appended (the result slot keeps nothing of it); 0 or 2 (154).
    int Gather(ZqStatusBuffer12Out *out, ZQStatusList *status);
    void Discard();
    size_t Size() const { return buffer_.size(); }
    // The gathered pieces inflated and decoded into entryList; no pieces is an empty list and no
    // matches. 0 or 2 (160 for a block that does not inflate or would inflate past the session's
    // answer bound, 233 for one past 4 GiB, the decoder's error else).
    int Decode(ZQSessionControlBlock *session, ZQEntryListFieldValueList *entryList,
               unsigned int *matches, ZQStatusList *status);

  private:
    std::string buffer_;
};

// The chunk steps of a call answered this way, over the call's other steps.
template <class Steps>
struct WithSerializedAnswer : Steps {
    SerializedAnswer answer;
    void BeforeRequest() { answer.BeforeRequest(this->session); }
    void AfterRequest() { answer.AfterRequest(this->session); }
    int Gather(ZqStatusBuffer12Out *out, bool, ZQStatusList *status) {
        return answer.Gather(out, status);
    }
    void Discard() { answer.Discard(); }
    size_t Amount() const { return answer.Size(); }
};

}  // namespace zqapi

#endif
