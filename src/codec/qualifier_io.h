// The qualifier pieces that the assignment text embeds.
#ifndef ZQ_CODEC_QUALIFIER_IO_H
#define ZQ_CODEC_QUALIFIER_IO_H

#include "codec/tokens.h"

namespace zqcodec {

// A qualifier as it stands inside another text: "0\" when it is absent or empty.
int WriteEmbeddedQualifier(Sink &sink, const ZQQualifierStruct *query);
// A qualifier node; on failure its contents are released and its operation is 0.
int ReadQualifier(Cursor &c, ZQQualifierStruct *query);

}  // namespace zqcodec

#endif
