// The decoder of the serialized entry list. The text is the server's: every number, line and
// length is read within the bounds of the decompressed buffer, so a short or hostile text fails
// with a message instead of being read past.
#include "api/entry_list_text.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "codec/codec.h"
#include "status/status.h"
#include "transport/base64.h"
#include "wire/xdr_convert.h"

namespace {

// Turns one serialized text into an allocated list of entries with typed field values.
// BuildEntryListFromSerializedData drives it: one Cursor runs forward through the counts, the
// field ids and then each entry's id line and items, so the reads must keep that order.
// DecodeValue builds the value of each item by its data type, and text goes through Converted to
// reach the client's code set. The text is cut in place while it is read, so the buffer must be
// writable and cannot be decoded twice. The list grows in a local variable and reaches the caller
// only when the whole text has decoded.
constexpr int kBadText = ZQ_ERROR_INVALID_DATA;
constexpr int kNoDouble = 9009;
constexpr ZQInternalId kEntryIdField = 1;
// The least text a field item other than field 1 takes: "T\L\" and the byte after the value.
constexpr size_t kMinItemBytes = 5;

// A bounded reader over the text.
struct Cursor {
    // The next unread byte, with end one past the last. Each step must keep at no greater than
    // end, because Left would otherwise wrap to a huge size.
    char *at;
    char *end;
    size_t Left() const { return static_cast<size_t>(end - at); }
    // A decimal number ended by `stop` (which is skipped).
    bool Number(char stop, unsigned long long *value) {
        unsigned long long v = 0;
        bool any = false;
        bool negative = false;
        if (at < end && *at == '-') {
            negative = true;
            ++at;
        }
        while (at < end && *at >= '0' && *at <= '9') {
            v = v * 10 + static_cast<unsigned>(*at++ - '0');
            // Checked after each digit, so v is small enough that the next multiplication by ten
            // cannot overflow 64 bits, however many digits the text holds.
            if (v > UINT_MAX * 2ull) return false;
            any = true;
        }
        // At least one digit and the stop right behind the digits are required: with a newline as
        // stop, "12" and a newline give 12, while "-" or "12x" fail. A failed read does not put
        // the cursor back.
        if (!any || at >= end || *at != stop) return false;
        ++at;
        *value = negative ? static_cast<unsigned long long>(-static_cast<long long>(v)) : v;
        return true;
    }
    bool Count(char stop, size_t limit, size_t *value) {
        unsigned long long v;
        // A negative number arrives here as a huge unsigned one (-1 becomes the largest 64-bit
        // value), so the limit rejects it too.
        if (!Number(stop, &v) || v > limit) return false;
        *value = static_cast<size_t>(v);
        return true;
    }
    // The text up to `stop`, cut there in place (the stop is skipped).
    bool Until(char stop, std::string_view *part) {
        char *p = static_cast<char *>(memchr(at, stop, Left()));
        if (p == nullptr) return false;
        *p = '\0';
        *part = std::string_view(at, static_cast<size_t>(p - at));
        at = p + 1;
        return true;
    }
};

bool SameCodeSets(const ZQSessionControlBlock *s) {
    // Without a session there are no code sets to compare, so the text counts as needing no
    // conversion. Converted relies on this when it uses the session past its first branch.
    return s == nullptr || s->wire.clientCodeSet == s->wire.serverCodeSet;
}

// Returns a malloc'd, NUL-terminated string that the caller must free, or nullptr when memory runs
// out. An empty text gives an empty string, not nullptr.
char *Converted(ZQSessionControlBlock *s, std::string_view text) {
    if (SameCodeSets(s)) {
        char *copy = static_cast<char *>(malloc(text.size() + 1));
        if (copy == nullptr) return nullptr;
        memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }
    std::string plain(text);
    // Room for three output bytes per input byte and the NUL: 10 bytes of text get a buffer of 31.
    size_t size = text.size() * 3 + 1;
    char *out = static_cast<char *>(malloc(size));
    if (out == nullptr) return nullptr;
    ZqWireConvertText(plain.c_str(), s->wire.serverCodeSet, out, size, s->wire.clientCodeSet);
    return out;
}

long long Signed(std::string_view text) {
    // The view has no terminator of its own and strtoll needs one, hence the copy. Text without
    // leading digits gives 0, so an empty number is not an error.
    std::string s(text);
    return strtoll(s.c_str(), nullptr, 10);
}

int DecodeValue(ZQSessionControlBlock *s, unsigned int type, std::string_view text,
                ZQValueStruct *v) {
    // Memory is hung on the value as soon as it is allocated, here and in the cases below, so
    // after an error the caller frees the half-built value together with its list.
    v->dataType = type;
    switch (type) {
        case ZQ_DATA_TYPE_NULL:
            return 0;
        case ZQ_DATA_TYPE_KEYWORD:
            v->u.keyNum = static_cast<unsigned>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_INTEGER:
            v->u.intVal = static_cast<ZQLong32>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_ENUM:
            v->u.enumVal = static_cast<ZQULong32>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_TIME:
            v->u.timeVal = static_cast<ZQTimestamp>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_BITMASK:
            v->u.maskVal = static_cast<ZQULong32>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_DATE:
            v->u.dateVal = static_cast<int32_t>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            v->u.timeOfDayVal = static_cast<ZQTime>(Signed(text));
            return 0;
        case ZQ_DATA_TYPE_REAL: {
            v->u.realVal = 0.0;
            if (text.empty()) return 0;
            std::string b64(text);
            unsigned char *bytes = nullptr;
            unsigned int n = 0;
            // A value that does not decode, or decodes to fewer than 8 bytes, stays at the 0.0 set
            // above and is not reported as an error.
            if (DecodeBase64(b64.c_str(), &bytes, &n) == 0 && bytes)
                XdrDecodeDouble(bytes, n, &v->u.realVal);
            free(bytes);
            return 0;
        }
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            v->u.charVal = Converted(s, text);
            return v->u.charVal ? 0 : ZQ_ERROR_NO_MEMORY;
        case ZQ_DATA_TYPE_BYTES: {
            auto *b = static_cast<ZQByteList *>(calloc(1, sizeof(ZQByteList)));
            if (b == nullptr) return ZQ_ERROR_NO_MEMORY;
            v->u.byteListVal = b;
            // The value has the form kind, backslash, count, backslash, bytes: in "0\3\abc" the
            // count 3 matches the 3 bytes left. This second cursor is bounded by the value, so a
            // wrong count cannot reach into the next item.
            Cursor c = {const_cast<char *>(text.data()),
                        const_cast<char *>(text.data()) + text.size()};
            size_t kind = 0, count = 0;
            // A missing backslash ends the value early.
            if (!c.Count('\\', UINT_MAX, &kind)) return 0;
            b->type = static_cast<ZQULong32>(kind);
            if (!c.Count('\\', UINT_MAX, &count)) return 0;
            // Counted after its own digits: the bytes must be there.
            if (count > c.Left()) return kBadText;
            if (count > 0) {
                b->bytes = static_cast<unsigned char *>(malloc(count));
                if (b->bytes == nullptr) return ZQ_ERROR_NO_MEMORY;
                memcpy(b->bytes, c.at, count);
                // Set only once the bytes exist, so the count never promises an array that is not
                // there.
                b->numItems = static_cast<unsigned>(count);
            }
            return 0;
        }
        case ZQ_DATA_TYPE_ATTACH: {
            auto *a = static_cast<ZQAttachStruct *>(calloc(1, sizeof(ZQAttachStruct)));
            if (a == nullptr) return ZQ_ERROR_NO_MEMORY;
            v->u.attachVal = a;
            Cursor c = {const_cast<char *>(text.data()),
                        const_cast<char *>(text.data()) + text.size()};
            unsigned long long orig = 0, comp = 0;
            // In "120;80;a.txt" the sizes are 120 and 80 and the rest is the name, which may
            // itself hold semicolons. A missing semicolon ends the value early, with the remaining
            // members left zero.
            if (!c.Number(';', &orig)) return 0;
            a->origSize = static_cast<ZQLong32>(orig);
            if (!c.Number(';', &comp)) return 0;
            a->compSize = static_cast<ZQLong32>(comp);
            a->name = Converted(s, std::string_view(c.at, c.Left()));
            return a->name ? 0 : ZQ_ERROR_NO_MEMORY;
        }
        case ZQ_DATA_TYPE_CURRENCY: {
            auto *cur = static_cast<ZQCurrencyStruct *>(calloc(1, sizeof(ZQCurrencyStruct)));
            if (cur == nullptr) return ZQ_ERROR_NO_MEMORY;
            v->u.currencyVal = cur;
            std::string copy(text);
            return LoadZQCurrencyStruct(copy.data(), cur);
        }
        default:
            return 0;  // a data type without a text form keeps only its type
    }
}

}  // namespace

extern "C" {

int XdrDecodeDouble(const unsigned char *buffer, unsigned int length, double *value) {
    if (buffer == nullptr || length < 8) return kNoDouble;
    uint64_t bits = 0;
    // The first byte ends up highest: 3F F0 and six zero bytes give the bits 0x3FF0000000000000,
    // which is 1.0. Bytes after the eighth are ignored.
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | buffer[i];
    memcpy(value, &bits, sizeof *value);
    return 0;
}

int BuildEntryIdFromSerializedData(const char *text, ZQEntryIdList *entryId) {
    entryId->numItems = 0;
    entryId->entryIdList = nullptr;
    std::string_view all(text);
    size_t parts = 1;
    // One part more than there are bars: "A|B" gives two ids, "A||B" three with an empty one in
    // the middle, and an empty text one empty id.
    for (char ch : all) parts += ch == '|';
    auto *ids = static_cast<ZQEntryIdType *>(calloc(parts, sizeof(ZQEntryIdType)));
    if (ids == nullptr) return ZQ_ERROR_NO_MEMORY;
    size_t k = 0;
    while (true) {
        size_t bar = all.find('|');
        std::string_view part = all.substr(0, bar);
        // The array is zeroed, so a shorter part is followed by NULs. A part longer than
        // ZQ_MAX_ENTRYID_SIZE is cut without an error.
        memcpy(ids[k++], part.data(), std::min<size_t>(part.size(), ZQ_MAX_ENTRYID_SIZE));
        if (bar == std::string_view::npos) break;
        all.remove_prefix(bar + 1);
    }
    entryId->numItems = static_cast<unsigned>(k);
    entryId->entryIdList = ids;
    return 0;
}

int TransferSerializedCharData(ZQSessionControlBlock *session, const char *text,
                               unsigned int length, char **target) {
    *target = Converted(session, std::string_view(text, length));
    return *target ? 0 : ZQ_ERROR_NO_MEMORY;
}

int BuildEntryListFromSerializedData(ZQSessionControlBlock *session, char *text,
                                     unsigned int length, ZQEntryListFieldValueList *entryList,
                                     unsigned int *numRecords) {
    // The results are emptied first, so a failure leaves the caller an empty list and a zero
    // count.
    entryList->numItems = 0;
    entryList->entryList = nullptr;
    if (numRecords) *numRecords = 0;
    if (text == nullptr) return kBadText;
    Cursor c = {text, text + length};
    size_t entries = 0, fields = 0;
    unsigned long long matches = 0;
    // The header is three lines: the entries in this text, the number handed back through
    // numRecords, and the fields per entry. Each field id line takes at least a digit and a
    // newline, so half the bytes left bounds the field count before the vector is sized by it.
    if (!c.Count('\n', c.Left(), &entries) || !c.Number('\n', &matches) ||
        !c.Count('\n', c.Left() / 2, &fields))
        return kBadText;
    std::vector<ZQInternalId> ids(fields);
    size_t valued = 0;  // fields that carry an item of their own
    for (size_t f = 0; f < fields; ++f) {
        unsigned long long id;
        if (!c.Number('\n', &id)) return kBadText;
        ids[f] = static_cast<ZQInternalId>(id);
        // Field 1 has no item in the text, as its value is taken from the entry's id line.
        valued += ids[f] != kEntryIdField;
    }
    // Every entry takes its id line and a least item per field: more entries than the rest of
    // the text can hold is a broken text, found before anything is allocated.
    size_t perEntry = 1 + valued * kMinItemBytes;
    // With two valued fields an entry takes at least 1 + 2 * 5 = 11 bytes, so 100 bytes left allow
    // 9 entries. Dividing avoids an overflowing product, and perEntry is at least 1.
    if (entries > c.Left() / perEntry) return kBadText;

    ZQEntryListFieldValueList built = {0, nullptr};
    if (entries > 0) {
        built.entryList = static_cast<ZQEntryListFieldValueStruct *>(
            calloc(entries, sizeof(ZQEntryListFieldValueStruct)));
        if (built.entryList == nullptr) return ZQ_ERROR_NO_MEMORY;
    }
    int rc = 0;
    for (size_t e = 0; e < entries && rc == 0; ++e) {
        ZQEntryListFieldValueStruct &entry = built.entryList[e];
        // Counts the entry before it is filled, so the cleanup at the end also frees a half-built
        // one. The zeroed allocation leaves its unset parts empty.
        built.numItems = static_cast<unsigned>(e + 1);
        entry.entryValues = static_cast<ZQFieldValueList *>(calloc(1, sizeof(ZQFieldValueList)));
        if (entry.entryValues == nullptr) {
            rc = ZQ_ERROR_NO_MEMORY;
            break;
        }
        if (fields > 0) {
            entry.entryValues->fieldValueList =
                static_cast<ZQFieldValueStruct *>(calloc(fields, sizeof(ZQFieldValueStruct)));
            if (entry.entryValues->fieldValueList == nullptr) {
                rc = ZQ_ERROR_NO_MEMORY;
                break;
            }
            entry.entryValues->numItems = static_cast<unsigned>(fields);
        }
        std::string_view idLine;
        if (!c.Until('\n', &idLine)) {
            rc = kBadText;
            break;
        }
        // The id line is converted as a whole before it is split at the bars, and the same text
        // serves field 1 below.
        char *idText = Converted(session, idLine);
        if (idText == nullptr) {
            rc = ZQ_ERROR_NO_MEMORY;
            break;
        }
        rc = BuildEntryIdFromSerializedData(idText, &entry.entryId);
        for (size_t f = 0; f < fields && rc == 0; ++f) {
            ZQFieldValueStruct &item = entry.entryValues->fieldValueList[f];
            item.fieldId = ids[f];
            if (ids[f] == kEntryIdField) {
                item.value.dataType = ZQ_DATA_TYPE_CHAR;
                // Field 1 gets the whole id, bars included, as its own copy, because idText is
                // freed after the fields. Nothing is read from the cursor for it.
                item.value.u.charVal = strdup(idText);
                if (item.value.u.charVal == nullptr) rc = ZQ_ERROR_NO_MEMORY;
                continue;
            }
            size_t type = 0, len = 0;
            // An item is type, backslash, length, backslash, value and one more byte. The limit on
            // the length still counts the length's own digits, so it is compared again after they
            // are read: a length of 3 needs 4 bytes left.
            if (!c.Count('\\', UINT_MAX, &type) || !c.Count('\\', c.Left(), &len) ||
                len + 1 > c.Left()) {
                rc = kBadText;
                break;
            }
            // The length alone bounds the value, so it may contain newlines and backslashes.
            std::string_view value(c.at, len);
            c.at[len] = '\0';  // the byte after the value is skipped unread
            c.at += len + 1;
            rc = DecodeValue(session, static_cast<unsigned>(type), value, &item.value);
        }
        free(idText);
    }
    // The text ends with its last entry (or with a NUL after it, when the server counted the
    // text's end): anything else after it is no list of ours.
    if (rc == 0 && c.Left() > 0 && !(c.Left() == 1 && *c.at == '\0')) rc = kBadText;
    // Every failure after the list was allocated ends here, where all entries begun so far are
    // freed with their values.
    if (rc != 0) {
        FreeZQEntryListFieldValueList(&built, FALSE);
        return rc;
    }
    *entryList = built;
    if (numRecords) *numRecords = static_cast<unsigned>(matches);
    return 0;
}

}  // extern "C"
