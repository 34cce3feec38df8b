// The definition records whose caller and wire layouts differ, converted member by member; the
// rest goes through the layout pairs. Relies on the field-value conversion for the values that
// property lists carry.
#include "api/definition_kit.h"

#include <stdlib.h>
#include <string.h>

#include "api/field_values.h"
#include "recorder/recorder.h"

namespace zqapi {

namespace {

// The two enable bits live in archiveType on the caller's side only. On the wire the enable field
// alone carries that state, so both conversions mask these bits out of the options.
constexpr unsigned kEnableFirst = ZQ_ARCHIVE_ENABLE_FIRST, kEnableSecond = ZQ_ARCHIVE_ENABLE_SECOND;
// The bits that select the archive target. Of archiveType, only these reach the target's tag; the
// options keep the other bits too, apart from the enable pair.
constexpr unsigned kArchiveKinds =
    ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_DELETE | ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX;

// The field limits of protocols 14 and 15 differ only in the names of their member types.
static_assert(sizeof(ZqFieldLimitStruct14) == sizeof(ZqFieldLimitStruct15));
static_assert(sizeof(ZqEnumLimitsStruct) == sizeof(ZqEnumLimitsStruct15));
static_assert(sizeof(ZqNameList8) == sizeof(ZqNameList15));
static_assert(sizeof(ZqEnumItemList) == sizeof(ZqEnumItemList15));
static_assert(sizeof(ZqEnumItemStruct) == sizeof(ZqEnumItemStruct15));
// Equal sizes alone would not prove that the union starts at the same place, and LimitToWire
// copies a whole protocol 15 record over a protocol 14 one.
static_assert(offsetof(ZqFieldLimitStruct14, ZqFieldLimitStruct14_u) ==
              offsetof(ZqFieldLimitStruct15, ZqFieldLimitStruct15_u));

// Both types keep their limits in the enumLimits arm of the union, whose query form needs
// conversion by hand.
bool IsSelection(unsigned dataType) {
    return dataType == ZQ_DATA_TYPE_ENUM || dataType == ZQ_DATA_TYPE_BITMASK;
}

}  // namespace

// Turns a counted wire text into a terminated string of its own block and empties the source. A
// null result with true means there was no text; with false, that memory ran out.
bool TakeText(u_int *len, char **val, char **to) {
    *to = nullptr;
    bool ok = true;
    if (*val != nullptr && *len > 0) {
        // The copy ends at the first zero byte within the count: a length of 5 over "ab", a zero
        // byte and "cd" gives n = 2 and a block of 3 bytes.
        size_t n = strnlen(*val, *len);
        *to = static_cast<char *>(malloc(n + 1));
        if (*to == nullptr) {
            ok = false;
        } else {
            memcpy(*to, *val, n);
            (*to)[n] = '\0';
        }
    }
    // Freed on every path, also after a failed allocation, so a later release of the wire record
    // finds nothing here to free twice.
    free(*val);
    *val = nullptr;
    *len = 0;
    return ok;
}

// Converts in place, as an array of one value whose stride is its own size.
bool ValueToCaller(ZqValueStruct *value) {
    return ValuesToCaller(value, 1, sizeof *value);
}

bool DisplayToCaller(ZqDisplayInstanceList *list) {
    bool ok = PropListToCaller(&list->commonProps);
    // The conversion stands before "&& ok" so that it still runs for the remaining instances after
    // one has failed; swapped, the short circuit would leave those in wire form.
    for (u_int i = 0; i < list->dInstance.dInstance_len; ++i)
        ok = PropListToCaller(&list->dInstance.dInstance_val[i].props) && ok;
    return ok;
}

// Moves the record to the caller: names are copied into fixed buffers, while dirPath and
// description change owner and are nulled in the source so that releasing the answer does not free
// them.
void ArchiveToCaller(ZqArchiveInfoStruct21 *from, ZQArchiveInfoStruct *to) {
    memset(to, 0, sizeof *to);
    to->enable = from->enable;
    to->archiveType = from->options & ~(kEnableFirst | kEnableSecond);
    // Rebuilds the enable bits from the number: 1 sets the first, 2 the second, 3 both, and any
    // other value neither.
    if (from->enable == 1 || from->enable == 3) to->archiveType |= kEnableFirst;
    if (from->enable == 2 || from->enable == 3) to->archiveType |= kEnableSecond;
    to->appearInArchiveInfo = from->appearInArchivePolicy;
    // The tag tells which union member is valid. With a tag not listed here the caller's union
    // stays zeroed.
    switch (from->archiveTarget.tag) {
        case ZQ_ARCHIVE_FORM:
        case ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_DELETE:
            CopyName(to->u.formName, from->archiveTarget.ZqArchiveTarget_u.formName,
                     sizeof to->u.formName);
            break;
        case ZQ_ARCHIVE_XML:
        case ZQ_ARCHIVE_ZQX:
            to->u.dirPath = from->archiveTarget.ZqArchiveTarget_u.dirPath;
            from->archiveTarget.ZqArchiveTarget_u.dirPath = nullptr;
            break;
        default:
            break;
    }
    memcpy(&to->archiveTime, &from->archiveTime, sizeof to->archiveTime);
    zqpairs::Move(&to->query, &from->query);
    CopyName(to->archiveFrom, from->archiveFrom, sizeof to->archiveFrom);
    to->ageQualifierFieldId = from->ageQualifierFieldId;
    to->ageQualifierInDays = from->ageQualifierInDays;
    to->description = from->description;
    from->description = nullptr;
}

// Builds a wire record that borrows: dirPath and description point at the caller's text or at the
// static empty string. The caller's record must outlive the result, and the result must not be
// released as an owned answer.
ZqArchiveInfoStruct21 ArchiveToWire(const ZQArchiveInfoStruct *from) {
    ZqArchiveInfoStruct21 to = {};
    static char empty[] = "";
    to.description = empty;
    // Set before the null check, so that even an absent record goes out with an empty description
    // and the query form made for a null qualifier.
    to.query = zqpairs::Lend(static_cast<const ZQQualifierStruct *>(nullptr));
    if (from == nullptr) return to;
    to.enable = from->enable;
    to.options = from->archiveType & ~(kEnableFirst | kEnableSecond);
    to.archiveTarget.tag = from->archiveType & kArchiveKinds;
    // The directory kinds are tested first, so dirPath wins if a form bit is set as well; the two
    // share a union and only one can be filled.
    if (to.archiveTarget.tag & (ZQ_ARCHIVE_XML | ZQ_ARCHIVE_ZQX))
        to.archiveTarget.ZqArchiveTarget_u.dirPath = from->u.dirPath ? from->u.dirPath : empty;
    else if (to.archiveTarget.tag & ZQ_ARCHIVE_FORM)
        CopyName(to.archiveTarget.ZqArchiveTarget_u.formName, from->u.formName,
                 sizeof to.archiveTarget.ZqArchiveTarget_u.formName);
    memcpy(&to.archiveTime, &from->archiveTime, sizeof to.archiveTime);
    to.query = zqpairs::Lend(&from->query);
    CopyName(to.archiveFrom, from->archiveFrom, sizeof to.archiveFrom);
    to.ageQualifierInDays = from->ageQualifierInDays;
    to.ageQualifierFieldId = from->ageQualifierFieldId;
    to.appearInArchivePolicy = from->appearInArchiveInfo;
    if (from->description) to.description = from->description;
    return to;
}

// Hands one limit over to the caller. Selection types are taken apart here because their query
// form holds the qualifier by pointer on the wire but embedded in the caller's record.
void LimitToCaller(ZqFieldLimitStruct15 *from, ZQFieldLimitStruct *to) {
    if (!IsSelection(from->dataType)) {
        zqpairs::Move(to, from);
        return;
    }
    memset(to, 0, sizeof *to);
    to->dataType = from->dataType;
    ZqEnumLimitsStruct15 &wire = from->ZqFieldLimitStruct15_u.enumLimits;
    ZQEnumLimitsStruct &mine = to->u.enumLimits;
    mine.listStyle = wire.listStyle;
    switch (wire.listStyle) {
        case ZQ_ENUM_STYLE_REGULAR:
            zqpairs::Move(&mine.u.regularList, &wire.ZqEnumLimitsStruct15_u.regularList);
            break;
        case ZQ_ENUM_STYLE_CUSTOM:
            zqpairs::Move(&mine.u.customList, &wire.ZqEnumLimitsStruct15_u.customList);
            break;
        case ZQ_ENUM_STYLE_QUERY: {
            ZqEnumQueryStruct15 &q = wire.ZqEnumLimitsStruct15_u.queryList;
            CopyName(mine.u.queryList.schema, q.schema, sizeof mine.u.queryList.schema);
            CopyName(mine.u.queryList.server, q.server, sizeof mine.u.queryList.server);
            // The qualifier's contents move into the embedded member, then the emptied wire block
            // itself is freed. Without a qualifier the member stays zeroed by the memset above.
            if (q.qualifier) {
                zqpairs::Move(&mine.u.queryList.qualifier, q.qualifier);
                free(q.qualifier);
                q.qualifier = nullptr;
            }
            mine.u.queryList.nameField = q.nameField;
            mine.u.queryList.numberField = q.numberField;
            break;
        }
        default:
            break;
    }
    // The lists and names now belong to the caller, so the source is wiped to keep a later release
    // from reaching them.
    memset(from, 0, sizeof *from);
}

// LimitsToCaller writes the caller's records over the wire array, which needs elements of equal
// size.
static_assert(sizeof(ZQFieldLimitStruct) == sizeof(ZqFieldLimitStruct15));

// Converts the array in place through a temporary, since source and target share the same bytes.
// Afterwards the elements hold the caller's layout despite their declared type, so a list must
// pass through here only once.
void LimitsToCaller(ZqFieldLimitList15 *list) {
    for (u_int i = 0; i < list->ZqFieldLimitList15_len; ++i) {
        ZQFieldLimitStruct mine;
        LimitToCaller(&list->ZqFieldLimitList15_val[i], &mine);
        memcpy(&list->ZqFieldLimitList15_val[i], &mine, sizeof mine);
    }
}

// Gives the protocol 14 form of a limit; a null limit yields an all-zero record. Nested data is
// lent from the caller's record, which must stay alive and unchanged while the result is in use.
ZqFieldLimitStruct14 LimitToWire(ZQFieldLimitStruct *from) {
    ZqFieldLimitStruct14 to = {};
    if (from == nullptr) return to;
    if (!IsSelection(from->dataType)) {
        ZqFieldLimitStruct15 lent = zqpairs::Lend(from);
        memcpy(&to, &lent, sizeof to);
        return to;
    }
    to.dataType = from->dataType;
    ZqEnumLimitsStruct &wire = to.ZqFieldLimitStruct14_u.enumLimits;
    ZQEnumLimitsStruct &mine = from->u.enumLimits;
    wire.listStyle = mine.listStyle;
    switch (mine.listStyle) {
        case ZQ_ENUM_STYLE_REGULAR: {
            // Lending produces the protocol 15 type; the bytes are copied because the protocol 14
            // list differs in type name only, as the size checks at the top require.
            ZqNameList15 names = zqpairs::Lend(&mine.u.regularList);
            memcpy(&wire.ZqEnumLimitsStruct_u.regularList, &names, sizeof names);
            break;
        }
        case ZQ_ENUM_STYLE_CUSTOM: {
            ZqEnumItemList15 items = zqpairs::Lend(&mine.u.customList);
            memcpy(&wire.ZqEnumLimitsStruct_u.customList, &items, sizeof items);
            break;
        }
        case ZQ_ENUM_STYLE_QUERY: {
            ZqEnumQueryStruct &q = wire.ZqEnumLimitsStruct_u.queryList;
            CopyName(q.schema, mine.u.queryList.schema, sizeof q.schema);
            CopyName(q.server, mine.u.queryList.server, sizeof q.server);
            // Points into the caller's embedded qualifier, the reverse of the move in
            // LimitToCaller; nothing is allocated, so nothing here is to be freed.
            q.qualifier = zqpairs::View(&mine.u.queryList.qualifier);
            q.nameField = mine.u.queryList.nameField;
            q.numberField = mine.u.queryList.numberField;
            break;
        }
        default:
            break;
    }
    return to;
}

// Each member is optional, and a null one is skipped. The help text, timestamp and diary are held
// by address and read only now, so they show what the call stored there.
void DefinitionTail::Print() const {
    if (helpText) ZQAPIPrintResChar("Help Text:", *helpText);
    if (timestamp) ZQAPIPrintResZQTimestamp("Last Update Time:", *timestamp);
    if (owner) ZQAPIPrintResChar("Owner:", owner);
    if (lastChanged) ZQAPIPrintResChar("Last Changed:", lastChanged);
    if (changeDiary) ZQAPIPrintResDiary("Change Diary:", *changeDiary);
    if (objPropList) ZQAPIPrintResZQPropList("", objPropList);
}

// Counted texts of the wire into the caller's list of texts, one block each; on failure the
// list is left empty and false returned.
bool TextsToCaller(ZqTextStringList *from, ZQTextStringList *to) {
    u_int n = from->ZqTextStringList_len;
    to->numItems = 0;
    to->stringList = nullptr;
    char **texts = n ? static_cast<char **>(calloc(n, sizeof(char *))) : nullptr;
    // With no texts a null array is the normal result, not a failure.
    bool ok = n == 0 || texts != nullptr;
    for (u_int i = 0; i < n; ++i) {
        ZqTextString &t = from->ZqTextStringList_val[i];
        char *text = nullptr;
        // An empty wire text becomes a null entry that still counts in numItems, so readers of the
        // list must expect null.
        if (!zqapi::TakeText(&t.ZqTextString_len, &t.ZqTextString_val, &text)) ok = false;
        if (texts) texts[i] = text;
    }
    if (!ok) {
        for (u_int i = 0; texts && i < n; ++i) free(texts[i]);
        free(texts);
        return false;
    }
    // The count and array are published only after every text was taken, which keeps the list
    // empty on failure.
    to->numItems = n;
    to->stringList = texts;
    return true;
}

}  // namespace zqapi
