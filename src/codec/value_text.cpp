// The text of one value of any data type: numbers in the caller's scratch storage, strings as
// they stand, and the attachment, coordinate and currency texts in new storage. The serialised
// value and assignment writers put their separators and lengths around it.
#include <charconv>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "codec/codec.h"

namespace {

int PrintU(char *buf, uint32_t v) {
    return sprintf(buf, "%u", v);
}

// A byte list: type, count and two lower-case hex digits per byte, each part ending in a
// backslash; an empty or absent list keeps an empty hex part.
void ByteListText(const ZQByteList *list, char *buf) {
    static const char kHex[] = "0123456789abcdef";
    unsigned count = (list && list->bytes) ? list->numItems : 0;
    char *p = buf + sprintf(buf, "%u\\%u\\", list ? list->type : 0u, count);
    for (unsigned i = 0; i < count; ++i) {
        *p++ = kHex[list->bytes[i] >> 4];
        *p++ = kHex[list->bytes[i] & 15];
    }
    *p++ = '\\';
    *p = '\0';
}

// The name is taken whole: the storage is sized to it.
char *AttachText(const ZQAttachStruct *a) {
    if (a == nullptr) return strdup("0");
    const char *name = a->name ? a->name : "";
    size_t size = strlen(name) + 2 * 12 + 3;
    auto *text = static_cast<char *>(malloc(size));
    if (text) snprintf(text, size, "%d\\%d\\%s", a->origSize, a->compSize, name);
    return text;
}

char *CoordText(const ZQCoordList *list) {
    unsigned count = (list && list->coords) ? list->numItems : 0;
    size_t size = 40 * static_cast<size_t>(count) + 3;
    auto *text = static_cast<char *>(calloc(1, size));
    if (text == nullptr) return nullptr;
    char *p = text + sprintf(text, "%u\\", count);
    for (unsigned i = 0; i < count; ++i)
        p +=
            sprintf(p, i + 1 < count ? "%d\\%d\\" : "%d\\%d", list->coords[i].x, list->coords[i].y);
    return text;
}

}  // namespace

extern "C" {

char *ZQConvertRealtoString(double realNum, int precision, char *realBuf) {
    // The C form in every locale, so that a decimal-comma locale cannot change stored text.
    std::to_chars_result r =
        (precision >= 0 && precision <= 16)
            ? std::to_chars(realBuf, realBuf + 63, realNum, std::chars_format::fixed, precision)
            : std::to_chars(realBuf, realBuf + 63, realNum, std::chars_format::general, 10);
    *(r.ec == std::errc() ? r.ptr : realBuf) = '\0';
    return realBuf;
}

size_t ZqValueTextScratchSize(const ZQValueStruct *value) {
    size_t size = ZQ_VALUE_TEXT_SCRATCH;
    if (value && value->dataType == ZQ_DATA_TYPE_BYTES && value->u.byteListVal &&
        value->u.byteListVal->bytes)
        size += 2 * static_cast<size_t>(value->u.byteListVal->numItems);
    return size;
}

int CurrencyValueAsciiPtr(ZQValueStruct *value, ZQFieldLimitStruct * /*limits*/,
                          ZQBoolean /*internalFlag*/, ZQBoolean /*includeCode*/, char *tempBuf,
                          char **valuePtr, ZQBoolean *freeNeeded) {
    *valuePtr = tempBuf;
    tempBuf[0] = '\0';
    if (value->u.currencyVal == nullptr) return 0;
    char *text = nullptr;
    int rc = ConvertZQCurrencyStructToString(value->u.currencyVal, &text);
    if (rc != 0) return rc;
    *valuePtr = text;
    *freeNeeded = TRUE;
    return 0;
}

int ZQValueStructAsciiPtr(ZQValueStruct *value, ZQBoolean internalFlag, char *tempBuf,
                          char **valuePtr, ZQBoolean *freeNeeded) {
    return ZQValueStructAsciiPtrWithLimitFormatting(value, nullptr, internalFlag, tempBuf, valuePtr,
                                                    freeNeeded);
}

// Field limits and the caller-facing forms are not asked for inside the library: every data
// type gets its internal form here.
int ZQValueStructAsciiPtrWithLimitFormatting(ZQValueStruct *value, ZQFieldLimitStruct *limits,
                                             ZQBoolean internalFlag, char *tempBuf, char **valuePtr,
                                             ZQBoolean *freeNeeded) {
    *freeNeeded = FALSE;
    *valuePtr = tempBuf;
    tempBuf[0] = '\0';
    char *text = nullptr;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_NULL:
            *valuePtr = nullptr;
            return 0;
        case ZQ_DATA_TYPE_KEYWORD:
            PrintU(tempBuf, value->u.keyNum);
            return 0;
        case ZQ_DATA_TYPE_INTEGER:
            sprintf(tempBuf, "%d", value->u.intVal);
            return 0;
        case ZQ_DATA_TYPE_REAL:
            ZQConvertRealtoString(value->u.realVal, -1, tempBuf);
            return 0;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            // charVal, diaryVal and decimalVal share the union's pointer.
            if (value->u.charVal && value->u.charVal[0] != '\0') *valuePtr = value->u.charVal;
            return 0;
        case ZQ_DATA_TYPE_ENUM:
            PrintU(tempBuf, value->u.enumVal);
            return 0;
        case ZQ_DATA_TYPE_TIME:
            PrintU(tempBuf, static_cast<uint32_t>(value->u.timeVal));
            return 0;
        case ZQ_DATA_TYPE_BITMASK:
            PrintU(tempBuf, value->u.maskVal);
            return 0;
        case ZQ_DATA_TYPE_BYTES:
            ByteListText(value->u.byteListVal, tempBuf);
            return 0;
        case ZQ_DATA_TYPE_ATTACH:
            text = AttachText(value->u.attachVal);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            return CurrencyValueAsciiPtr(value, limits, internalFlag, TRUE, tempBuf, valuePtr,
                                         freeNeeded);
        case ZQ_DATA_TYPE_DATE:
            PrintU(tempBuf, static_cast<uint32_t>(value->u.dateVal));
            return 0;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            PrintU(tempBuf, static_cast<uint32_t>(value->u.timeOfDayVal));
            return 0;
        case ZQ_DATA_TYPE_ULONG:
            PrintU(tempBuf, value->u.ulongVal);
            return 0;
        case ZQ_DATA_TYPE_COORDS:
            text = CoordText(value->u.coordListVal);
            break;
        default:
            return 0;
    }
    if (text == nullptr) return ZQ_ERROR_COPY_NO_MEMORY;
    *valuePtr = text;
    *freeNeeded = TRUE;
    return 0;
}

}  // extern "C"
