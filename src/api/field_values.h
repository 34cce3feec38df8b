// The field values of the entry calls on their way out and back: the working copy that the
// changing calls send (attachments loaded and compressed, byte lists and passwords in their wire
// form), and the answer's values brought into the caller's layouts with compressed attachments
// inflated. Relies on the layout pairs, the record copy and the compressed blocks.
#ifndef ZQ_API_FIELD_VALUES_H
#define ZQ_API_FIELD_VALUES_H

#include <vector>

#include <zq/zq.h>

#include "core/session.h"
#include "zq_layout_pairs.h"

namespace zqapi {

// A deep copy of the caller's field values in the form the wire sends; released (and its lent
// byte lists given back) when it goes out of scope.
class FieldValueCopy {
  public:
    FieldValueCopy() = default;
    FieldValueCopy(const FieldValueCopy &) = delete;
    FieldValueCopy &operator=(const FieldValueCopy &) = delete;
    ~FieldValueCopy();
    // The copy of list (NULL: none) with attachments loaded against the server's maximum size
    // (0: none) and passwords in the form of protocolVersion; the worst message type added.
    int Load(const ZQFieldValueList *list, unsigned int maxAttachSize, unsigned int protocolVersion,
             ZQStatusList *status);
    ZqFieldValueList Wire() { return zqpairs::Lend(&copy_); }
    // Gives the caller-layout copy away (the bulk queue keeps it); the copy is left empty.
    ZQFieldValueList Take();

  private:
    void GiveBackBytes();
    ZQFieldValueList copy_ = {0, nullptr};
    std::vector<ZqByteList> lent_;
    std::vector<ZQByteList *> owners_;
};

// The decoded values into the caller's layouts: byte lists rebuilt, attachments read in an older
// layout rebuilt, an attachment's decoding note dropped. FALSE when memory ran out.
bool ValuesToCaller(ZqValueStruct *values, size_t count, size_t stride);
bool FieldValuesToCaller(ZqFieldValueList *list);
bool ServerInfoToCaller(ZqServerInfoList *list);
// Inflates every attachment value that holds a compressed buffer; error 160 on failure.
int InflateAttachments(ZQFieldValueList *list, ZQStatusList *status);

}  // namespace zqapi

#endif
