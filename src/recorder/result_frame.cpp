// The result file's frame: its write primitive, the header, return-code and status lines, the
// printers of the base types and the wrapped lists of names and numbers. Nothing reads the file
// back; write errors are ignored. Relies on the session bound to the calling thread.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "recorder/recorder.h"
#include "text/mbutil.h"

namespace {

const char *ReturnWord(int code) {
    static const char *const kWords[] = {"OK", "WARNING", "ERROR", "FATAL", "BAD STATUS"};
    return code >= 0 && code <= 4 ? kWords[code] : "<unknown return>";
}

const char *MessageTypeWord(unsigned type) {
    static const char *const kWords[] = {"NOTE", "WARNING", "ERROR"};
    return type <= 2 ? kWords[type] : nullptr;
}

// A margin of blanks, none when it would pass 49.
std::string Margin(int leadSpaces) {
    int n = leadSpaces + 3;
    return n > 49 || n < 0 ? std::string() : std::string(static_cast<size_t>(n), ' ');
}

// A list wrapped into lines of at most `limit` characters, built in a buffer of limit + 4 bytes.
template <typename Text>
void Wrapped(const char *header, const char *header2, unsigned count, size_t limit, Text text) {
    const size_t buffer = limit + 4;
    std::string head = header ? header : "";
    if (head.size() >= buffer) {
        char cut[300];
        mbCopyTerminated(cut, head.c_str(), buffer);
        ZQAPIPrint("%s\n", cut);
        return;
    }
    std::string line = " " + head + " (" + std::to_string(count) + ")  ";
    std::string next = header2 ? header2 : "";
    if (next.size() > limit) next.resize(limit);
    for (unsigned i = 0; i < count; ++i) {
        std::string item = text(i);
        if (i > 0) line += ", ";
        if (line.size() + item.size() > limit) {
            line.back() = '\n';
            ZQAPIPrint("%s", line.c_str());
            line = next;
        }
        if (line.size() + item.size() > limit)
            item.resize(limit > line.size() ? limit - line.size() : 0);
        line += item;
    }
    ZQAPIPrint("%s\n", line.c_str());
}

}  // namespace

extern "C" {

void ZQAPIPrint(const char *format, ...) {
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(nullptr, nullptr);
    if (s == nullptr || s->resFile == nullptr) return;
    va_list ap;
    va_start(ap, format);
    vfprintf(s->resFile, format, ap);
    va_end(ap);
}

void ZQAPIPrintResHeader(const char *insert) {
    ZQAPIPrint("\n   %s results\n", insert ? insert : "");
}

void ZQAPIPrintResReturnCode(int returnCode) {
    ZQAPIPrint("Return Code: %s\n", ReturnWord(returnCode));
}

void ZQAPIPrintResZQStatusStruct(const ZQStatusStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("Status Struct:\n");
    if (const char *word = MessageTypeWord(value->messageType))
        ZQAPIPrint("   Message type: %s\n", word);
    else
        ZQAPIPrint("   Message type: <unknown type = %u>\n", value->messageType);
    ZQAPIPrintResLong("   Message number:", value->messageNum);
    ZQAPIPrintResChar("   Message:", value->messageText);
    ZQAPIPrintResChar("   Appended:", value->appendedText);
}

void ZQAPIPrintResZQStatusList(const ZQStatusList *value) {
    unsigned n = value && value->statusList ? value->numItems : 0;
    ZQAPIPrint("Status List: %u items\n", n);
    for (unsigned i = 0; i < n; ++i) ZQAPIPrintResZQStatusStruct(&value->statusList[i]);
}

void ZQAPIPrintResZQStatusStructIndent(const char *indent, const ZQStatusStruct *value) {
    if (value == nullptr) return;
    const char *in = indent ? indent : "";
    const char *word = MessageTypeWord(value->messageType);
    ZQAPIPrint("%sStatus Struct :\n", in);
    ZQAPIPrint("%s   Message type : %s\n", in, word ? word : "<unknown type>");
    ZQAPIPrint("%s   Message number : %d\n", in, static_cast<int>(value->messageNum));
    ZQAPIPrint("%s   Message: %s\n", in, value->messageText ? value->messageText : "");
    if (value->appendedText && value->appendedText[0])
        ZQAPIPrint("%s   Appended: %s\n", in, value->appendedText);
}

void ZQAPIPrintResZQStatusListIndent(const char *indent, const ZQStatusList *value) {
    unsigned n = value && value->statusList ? value->numItems : 0;
    ZQAPIPrint("%sStatus List : %u items\n", indent ? indent : "", n);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrintResZQStatusStructIndent(indent, &value->statusList[i]);
}

void ZQAPIPrintResZQBoolean(const char *header, ZQBoolean value) {
    ZQAPIPrint("%s %s\n", header, (value & 0xFF) ? "TRUE" : "FALSE");
}

void ZQAPIPrintResInt(const char *header, int value) {
    ZQAPIPrint("%s %d\n", header, value);
}

void ZQAPIPrintResLong(const char *header, ZQLong32 value) {
    ZQAPIPrint("%s %d\n", header, static_cast<int>(value));
}

void ZQAPIPrintResZQTimestamp(const char *header, ZQTimestamp value) {
    ZQAPIPrint("%s %d\n", header, static_cast<int>(value));
}

void ZQAPIPrintResZQTime(const char *header, ZQTime value) {
    ZQAPIPrint("%s %d\n", header, static_cast<int>(value));
}

void ZQAPIPrintResZQInternalId(const char *header, ZQInternalId value) {
    ZQAPIPrint("%s %u\n", header, value);
}

void ZQAPIPrintResReal(const char *header, double value) {
    ZQAPIPrint("%s %f\n", header, value);
}

void ZQAPIPrintResChar(const char *header, const char *value) {
    if (value == nullptr)
        ZQAPIPrint("%s\n", header);
    else
        ZQAPIPrint("%s %s\n", header, value);
}

void ZQAPIPrintResDecimal(const char *header, const char *value) {
    ZQAPIPrintResChar(header, value);
}

void ZQAPIPrintResCurrency(const char *header, const ZQCurrencyStruct *value) {
    ZQAPIPrint("%s\n", header);
    if (value == nullptr) return;
    auto text = [](const char *v) { return v && v[0] ? v : "<null>"; };
    ZQAPIPrint("      Value          : %s\n", text(value->value));
    ZQAPIPrint("      Currency Code  : %s\n", value->currencyCode);
    ZQAPIPrint("      Conversion Date: %d\n", static_cast<int>(value->conversionDate));
    unsigned n = value->funcList.funcCurrencyList ? value->funcList.numItems : 0;
    ZQAPIPrint("      Functional Currency List: %u items\n", n);
    for (unsigned i = 0; i < n; ++i) {
        const ZQFuncCurrencyStruct &f = value->funcList.funcCurrencyList[i];
        ZQAPIPrint("      Functional Currency Struct:\n");
        ZQAPIPrint("         Value          : %s\n", text(f.value));
        ZQAPIPrint("         Currency Code  : %s\n", f.currencyCode);
    }
}

void ZQAPIPrintResZQByteList(const char *header, const char *header2, const ZQByteList *value) {
    if (value == nullptr) return;
    unsigned n = value->bytes ? value->numItems : 0;
    ZQAPIPrint("%s type - %u with %u bytes", header, value->type, n);
    const char *next = header2 ? header2 : "";
    size_t prefix = strlen(next);
    size_t group = prefix < 78 ? (80 - prefix) / 2 : 1;
    for (unsigned i = 0; i < n; ++i) {
        if (i % group == 0) ZQAPIPrint("\n%s", next);
        ZQAPIPrint("%02X", value->bytes[i]);
    }
    ZQAPIPrint("\n");
}

void ZQAPIPrintResZQCoordList(const char *header, int leadSpaces, const ZQCoordList *value) {
    if (value == nullptr) return;
    unsigned n = value->coords ? value->numItems : 0;
    ZQAPIPrint("%s  %u items\n", header, n);
    std::string margin = Margin(leadSpaces);
    for (unsigned i = 0; i < n; ++i)
        ZQAPIPrint("%sx: %d, y: %d\n", margin.c_str(), static_cast<int>(value->coords[i].x),
                   static_cast<int>(value->coords[i].y));
}

void ZQAPIPrintResZQAttach(const char *header, int leadSpaces, const ZQAttachStruct *value) {
    ZQAPIPrint("%s\n", header);
    if (value == nullptr) return;
    std::string margin = Margin(leadSpaces);
    ZQAPIPrint("%sOriginal Size: %d\n", margin.c_str(), static_cast<int>(value->origSize));
    ZQAPIPrint("%sCompressed Size: %d\n", margin.c_str(), static_cast<int>(value->compSize));
    ZQAPIPrint("%sName: %s\n", margin.c_str(), value->name ? value->name : "");
}

void ZQAPIPrintResZQInternalIdList(const char *header, const char *header2,
                                   const ZQInternalIdList *value) {
    unsigned n = value && value->internalIdList ? value->numItems : 0;
    Wrapped(header, header2, n, 78,
            [&](unsigned i) { return std::to_string(value->internalIdList[i]); });
}

void ZQAPIPrintResZQAccessNameList(const char *header, const char *header2,
                                   const ZQAccessNameList *value) {
    unsigned n = value && value->nameList ? value->numItems : 0;
    Wrapped(header, header2, n, 78, [&](unsigned i) { return std::string(value->nameList[i]); });
}

void ZQAPIPrintResZQServerNameList(const char *header, const char *header2,
                                   const ZQServerNameList *value) {
    unsigned n = value && value->nameList ? value->numItems : 0;
    Wrapped(header, header2, n, 78, [&](unsigned i) { return std::string(value->nameList[i]); });
}

void ZQAPIPrintResZQNameList(const char *header, const char *header2, const ZQNameList *value) {
    unsigned n = value && value->nameList ? value->numItems : 0;
    Wrapped(header, header2, n, 270, [&](unsigned i) { return std::string(value->nameList[i]); });
}

void ZQAPIPrintResZQEnumItemList(const char *header, const char *header2,
                                 const ZQEnumItemList *value) {
    unsigned n = value && value->enumItemList ? value->numItems : 0;
    Wrapped(header, header2, n, 270, [&](unsigned i) {
        const ZQEnumItemStruct &e = value->enumItemList[i];
        return std::string(e.itemName) + " (" + std::to_string(e.itemNumber) + ")";
    });
}

}  // extern "C"
