// The field values of the entry calls on their way out and back: the working copy that the
// changing calls send (attachments loaded and compressed, byte lists and passwords in their wire
// form), and the answer's values brought into the caller's layouts with compressed attachments
// inflated. Relies on the layout pairs, the record copy and the compressed blocks.
#ifndef ZQ_API_FIELD_VALUES_H
#define ZQ_API_FIELD_VALUES_H

#include <cstddef>

#include <zq/zq.h>

#include "core/session.h"
#include "zq_layout_pairs.h"

namespace zqapi {

// The caller's values on their way to the wire: the one place where a value goes out in the
// wire's layout, which differs from the caller's only in the value union's byte lists. Each view
// is the caller's record with every byte list lent in the wire's layout: the caller's records are
// neither copied (but for the arrays that hold a byte list) nor changed. The views live as long as
// this; each form returns false (an empty view) when memory ran out or, in the property-list
// forms, when a property holds an attachment: attachments never travel as properties, since the
// older servers' layouts would read a file-name locator as a buffer. Report says which. Values-
// ToCaller and the list forms below it bring decoded values back.
class WireValues {
  public:
    WireValues() = default;
    WireValues(const WireValues &) = delete;
    WireValues &operator=(const WireValues &) = delete;
    ~WireValues();
    // NULL: a value of data type 0, or an empty list.
    bool Value(const ZQValueStruct *from, ZqValueStruct *to);
    bool Values(const ZQValueList *from, ZqValueList *to);
    bool Props(const ZQPropList *from, ZqPropList *to);
    bool PropLists(const ZQPropListList *from, ZqPropListList *to);
    bool FieldValues(const ZQFieldValueList *from, ZqFieldValueList *to);
    bool Displays(const ZQDisplayInstanceList *from, ZqDisplayInstanceList *to);
    bool FullText(const ZQFullTextInfoList *from, ZqFullTextInfoList *to);
    // After a form returned false: error 110 naming the first refused property, else 154; the
    // result of adding it.
    int Report(ZQStatusList *status) const;

  private:
    struct alignas(std::max_align_t) Block {
        Block *next;
    };
    void *Allot(size_t size);
    // count items of stride bytes, each with a value at valueAt, as the wire takes them: the
    // caller's array itself when none holds a byte list. NULL only when memory ran out.
    void *Items(const void *items, size_t count, size_t stride, size_t valueAt);
    Block *blocks_ = nullptr;
    bool refused_ = false;
    unsigned int refusedProp_ = 0;
};

// A deep copy of the caller's field values in the form the wire sends; released when it goes out
// of scope.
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
    // The wire's view of the copy (made by Load).
    ZqFieldValueList Wire() const { return wire_; }
    // Gives the caller-layout copy away (the bulk queue keeps it); the copy is left empty.
    ZQFieldValueList Take();

  private:
    ZQFieldValueList copy_ = {0, nullptr};
    WireValues values_;
    ZqFieldValueList wire_ = {0, nullptr};
};

// The decoded values into the caller's layouts: byte lists rebuilt, attachments read in an older
// layout rebuilt, an attachment's decoding note dropped. FALSE when memory ran out.
bool ValuesToCaller(ZqValueStruct *values, size_t count, size_t stride);
bool FieldValuesToCaller(ZqFieldValueList *list);
bool ServerInfoToCaller(ZqServerInfoList *list);
bool PropListToCaller(ZqPropList *list);
bool PropListListToCaller(ZqPropListList *lists);
bool FullTextToCaller(ZqFullTextInfoList *list);
// Inflates every attachment value that holds a compressed buffer; error 160 on failure.
int InflateAttachments(ZQFieldValueList *list, ZQStatusList *status);

}  // namespace zqapi

#endif
