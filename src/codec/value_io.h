// The value and currency pieces that the qualifier and assignment texts are built from.
#ifndef ZQ_CODEC_VALUE_IO_H
#define ZQ_CODEC_VALUE_IO_H

#include "codec/tokens.h"

namespace zqcodec {

// The text of a value from ZQValueStructAsciiPtr, released with the holder.
class ValueText {
  public:
    ValueText() = default;
    ~ValueText();
    ValueText(const ValueText &) = delete;
    ValueText &operator=(const ValueText &) = delete;
    int Get(const ZQValueStruct *value);  // 0 or the value-text routine's failure
    const char *text() const { return text_; }

  private:
    char scratch_[ZQ_VALUE_TEXT_SCRATCH];
    char *big_ = nullptr;  // scratch of a long byte list
    char *text_ = nullptr;
    ZQBoolean free_ = FALSE;
};

// The data-type token (when withType) and the value.
int WriteValue(Sink &sink, const ZQValueStruct *value, bool withType);
// A data-type token (when readType; else the type already in value) and the value. A failing
// value is released and left as a NULL value.
// format is the context of a failure (with "%s": the text from the value on).
int ReadValue(Cursor &c, ZQValueStruct *value, bool readType,
              const char *format = "(value format -- %s)");
// Pieces of the value reader that the assignment reader shares.
int ReadByteList(Cursor &c, ZQValueStruct *value);
int ReadCoordList(Cursor &c, ZQValueStruct *value);
// A currency value: its counted text (the length in bytes) into a new record.
int ReadCurrencyValue(Cursor &c, ZQValueStruct *value);  // 0, 300 or 402, no context
// The currency text read from at most bound bytes (the enclosing text may follow).
int ReadCurrencyText(const char *text, size_t bound, ZQCurrencyStruct *currency);

}  // namespace zqcodec

#endif
