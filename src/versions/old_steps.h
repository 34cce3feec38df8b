// What the steps between protocol versions 10 and 7 share: custom rows with a buffer of their
// own, the control record that heads a record of those versions, the data-type checks of the
// entry and field calls, and the refusal of a call whose records these steps do not convert yet
// (refused, never sent in a form the server would misread).
#ifndef ZQ_VERSIONS_OLD_STEPS_H
#define ZQ_VERSIONS_OLD_STEPS_H

#include <zq/messages.h>

#include "versions/hop_engine.h"
#include "zq_schema.h"

extern "C" {
/* The authentication string of a version-10 control record in the version-9 form, in place: the
 * caller's text (the length before the first colon, bounded by the bytes after it) at the start,
 * zeros up to the unchanged count. Bytes without a colon stay as they are. */
void ZQMapV10ControlToV9(ZqControlStruct6 *control);
/* TRUE when no value of the list has a data type that servers before version 9 (currency, date,
 * time of day) or before version 8 (those, attachment pools, views, displays) lack; a NULL list
 * passes. The first value of such a type ends the test. */
ZQBoolean IsDataTypeSupportedInPreV9(unsigned int dataType);
ZQBoolean IsDataTypeSupportedInPreV8(unsigned int dataType);
ZQBoolean AreFieldValuesSupportedInPreV9(const ZqFieldValueList *fieldValueList);
ZQBoolean AreFieldValuesSupportedInPreV8(const ZqFieldValueList *fieldValueList);
}

namespace zqold {

// A custom row with a buffer of its own: the engine knows a step's buffers by the rows naming
// them.
template <zqhop::CustomStep F>
constexpr zqhop::Row CustomWith(const char *procedure, const char *buffer) {
    zqhop::Row r = zqhop::Custom<F>(procedure);
    r.buffer = buffer;
    return r;
}

// Every record of versions 7 to 10 with a control record begins with it.
inline ZqControlStruct6 *Control6Of(void *record) {
    return static_cast<ZqControlStruct6 *>(record);
}

}  // namespace zqold

#define ZQOLD_NOT_YET(procedure) zqhop::Refuse(procedure, ZQ_ERROR_CALL_NOT_SUPPORTED)

#endif
