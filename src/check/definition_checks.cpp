// Checks of the definition records of forms, fields and menus: permission lists, enumeration
// items, field limits (the rules of every data type are one table that one routine walks),
// character menus with their nesting, and the item lists of export and import. Relies on the
// name, server-name and qualifier checks; a character limit without pattern gets an empty one.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "check/check_steps.h"

using namespace zqcheck;

namespace {
// Checks the records that define permissions, enumeration items, field limits, character menus and
// the items of an export or import. Field limits are driven by data: ValidateZQFieldLimitStruct
// walks kLimitRules, and ApplyRule judges each row of the record's type until one fails. Menus are
// checked by recursion from menu to list to item and on to a child menu, with a level that grows
// by one per child and so bounds the depth. A character limit that passes has a pattern
// afterwards, because the Pattern rule may write one into the caller's record.
constexpr size_t kServerWidth = 65, kNameWidth = 255;
constexpr unsigned int kMaxMenuLevel = 15, kMaxMenuItems = 199;

// ---- field limits ----

// One rule of a data type's limits. A range rule reads the unsigned (or signed) 32-bit member
// at `offset`; a bits rule allows only the bits of `high`; a routine rule returns its own result.
struct LimitRule {
    enum Kind { None, Range, SignedRange, Bits, Routine } kind;
    unsigned int dataType;
    // Bytes from the start of the whole limit record, not of the union. Read only for the range
    // and bits kinds.
    size_t offset;
    // 64 bits wide so that one pair of members can hold -1 as well as the upper half of the
    // unsigned 32-bit range.
    int64_t low, high;
    int (*routine)(ZQFieldLimitStruct &, ZQStatusList *);
    // The error reported when a range or bits rule fails; a routine reports its own.
    int number;
};

#define ZQ_AT(member) offsetof(ZQFieldLimitStruct, u.member)
// Makes a type known without limiting it. With no row at all, ValidateZQFieldLimitStruct would
// refuse the type.
constexpr LimitRule NoRule(unsigned int type) {
    return {LimitRule::None, type, 0, 0, 0, nullptr, 0};
}
constexpr LimitRule InRange(unsigned int type, size_t at, int64_t low, int64_t high,
                            int number = ZQ_ERROR_BAD_FIELD_LIMIT) {
    return {LimitRule::Range, type, at, low, high, nullptr, number};
}
constexpr LimitRule SignedIn(unsigned int type, size_t at, int64_t low, int64_t high) {
    return {LimitRule::SignedRange, type, at, low, high, nullptr, ZQ_ERROR_BAD_FIELD_LIMIT};
}
// The allowed bits travel in `high`, where ApplyRule looks for them.
constexpr LimitRule OnlyBits(unsigned int type, size_t at, unsigned int bits) {
    return {LimitRule::Bits, type, at, 0, bits, nullptr, ZQ_ERROR_BAD_FIELD_LIMIT};
}
constexpr LimitRule By(unsigned int type, int (*routine)(ZQFieldLimitStruct &, ZQStatusList *)) {
    return {LimitRule::Routine, type, 0, 0, 0, routine, 0};
}

// Turns any yes or no test into the field limit error; it serves length tests as well as the order
// of low and high.
int Ordered(bool ok, ZQStatusList *status) {
    return ok ? 0 : Fail(status, ZQ_ERROR_BAD_FIELD_LIMIT);
}

int CharMenuName(ZQFieldLimitStruct &l, ZQStatusList *status) {
    // An empty menu name passes; the longest has 254 bytes.
    return Ordered(FieldLength(l.u.charLimits.charMenu) < kNameWidth, status);
}

int Pattern(ZQFieldLimitStruct &l, ZQStatusList *status) {
    // A reference to the record's own pointer, so that FillEmpty stores the new empty string in
    // the record and not in a local copy. A pattern that is given may have 255 bytes in the
    // server's code set.
    char *&pattern = l.u.charLimits.pattern;
    if (pattern != nullptr) return Ordered(zqstrlen(pattern) <= 255, status);
    return FillEmpty(&pattern, status);
}

int EnumList(ZQFieldLimitStruct &l, ZQStatusList *status) {
    // Enumeration and bitmask limits share one struct type but are separate union members, so the
    // data type decides which one is read.
    ZQEnumLimitsStruct &e = l.dataType == ZQ_DATA_TYPE_ENUM ? l.u.enumLimits : l.u.maskLimits;
    switch (e.listStyle) {
        case ZQ_ENUM_STYLE_REGULAR:
            // nullOK is unset for the regular and the custom list, so an enumeration without items
            // is refused.
            return ValidateZQNameList(&e.u.regularList, FALSE, status);
        case ZQ_ENUM_STYLE_CUSTOM:
            return ValidateZQEnumItemList(&e.u.customList, FALSE, status);
        case ZQ_ENUM_STYLE_QUERY: {
            ZQEnumQueryStruct &q = e.u.queryList;
            if (int rc = NameField(q.schema, FALSE, status)) return rc;
            if (int rc = ServerNameField(q.server, FALSE, status)) return rc;
            return ValidateZQQualifierStruct(&q.qualifier, TRUE, status);
        }
        default:
            return Fail(status, ZQ_ERROR_BAD_ENUM_STYLE);
    }
}

// One body for the decimal and the currency limits, which are different members with the same
// range names. It asks that both ends are given.
template <class T>
int DecimalRange(const T &d, ZQStatusList *status) {
    return Ordered(!Empty(d.rangeHigh) && !Empty(d.rangeLow), status);
}

int Table(ZQFieldLimitStruct &l, ZQStatusList *status) {
    ZQTableLimitsStruct &t = l.u.tableLimits;
    if (int rc = NameField(t.schema, FALSE, status)) return rc;
    if (int rc = ServerNameField(t.server, FALSE, status)) return rc;
    if (int rc = ValidateZQQualifierStruct(&t.qualifier, TRUE, status)) return rc;
    // 9999 is the largest count that passes. The sample names after it are checked with TRUE,
    // unlike the schema and server above.
    if (t.maxRetrieve > 9999) return Fail(status, ZQ_ERROR_BAD_FIELD_LIMIT);
    if (int rc = NameField(t.sampleSchema, TRUE, status)) return rc;
    return ServerNameField(t.sampleServer, TRUE, status);
}

// Rows of one type run from top to bottom and the first failure ends them, so their order decides
// which error the caller sees. Pattern is the last character row: an empty pattern is stored only
// once the other character rules have passed. A new data type needs at least a NoRule row to be
// accepted.
constexpr LimitRule kLimitRules[] = {
    NoRule(ZQ_DATA_TYPE_NULL),
    NoRule(ZQ_DATA_TYPE_TIME),
    NoRule(ZQ_DATA_TYPE_TIME_OF_DAY),
    NoRule(ZQ_DATA_TYPE_VIEW),
    By(ZQ_DATA_TYPE_INTEGER,
       [](ZQFieldLimitStruct &l, ZQStatusList *s) {
           // Equal ends are allowed: 5 and 5 pass, 6 and 5 fail.
           return Ordered(l.u.intLimits.rangeLow <= l.u.intLimits.rangeHigh, s);
       }),
    By(ZQ_DATA_TYPE_REAL,
       [](ZQFieldLimitStruct &l, ZQStatusList *s) {
           return Ordered(l.u.realLimits.rangeLow <= l.u.realLimits.rangeHigh, s);
       }),
    SignedIn(ZQ_DATA_TYPE_REAL, ZQ_AT(realLimits.precision), -1, INT32_MAX),
    InRange(ZQ_DATA_TYPE_CHAR, ZQ_AT(charLimits.menuStyle), 1, 2),
    InRange(ZQ_DATA_TYPE_CHAR, ZQ_AT(charLimits.fullTextOptions), 0, 7),
    InRange(ZQ_DATA_TYPE_CHAR, ZQ_AT(charLimits.qbeMatchOperation), 1, 3),
    By(ZQ_DATA_TYPE_CHAR, CharMenuName),
    InRange(ZQ_DATA_TYPE_CHAR, ZQ_AT(charLimits.lengthUnits), 0, 1),
    InRange(ZQ_DATA_TYPE_CHAR, ZQ_AT(charLimits.storageOptionForCLOB), 0, 3),
    By(ZQ_DATA_TYPE_CHAR, Pattern),
    OnlyBits(ZQ_DATA_TYPE_DIARY, ZQ_AT(diaryLimits.fullTextOptions), 1 | 4),
    By(ZQ_DATA_TYPE_ENUM, EnumList),
    By(ZQ_DATA_TYPE_BITMASK, EnumList),
    By(ZQ_DATA_TYPE_DECIMAL,
       [](ZQFieldLimitStruct &l, ZQStatusList *s) { return DecimalRange(l.u.decimalLimits, s); }),
    SignedIn(ZQ_DATA_TYPE_DECIMAL, ZQ_AT(decimalLimits.precision), 0, INT32_MAX),
    By(ZQ_DATA_TYPE_CURRENCY,
       [](ZQFieldLimitStruct &l, ZQStatusList *s) { return DecimalRange(l.u.currencyLimits, s); }),
    SignedIn(ZQ_DATA_TYPE_CURRENCY, ZQ_AT(currencyLimits.precision), 0, INT32_MAX),
    InRange(ZQ_DATA_TYPE_ATTACH, ZQ_AT(attachLimits.maxSize), 0, 2147483647),
    InRange(ZQ_DATA_TYPE_ATTACH, ZQ_AT(attachLimits.attachType), 1, 1),
    OnlyBits(ZQ_DATA_TYPE_ATTACH, ZQ_AT(attachLimits.fullTextOptions), 1 | 4),
    By(ZQ_DATA_TYPE_DATE,
       [](ZQFieldLimitStruct &l, ZQStatusList *s) {
           return Ordered(l.u.dateLimits.minDate <= l.u.dateLimits.maxDate, s);
       }),
    By(ZQ_DATA_TYPE_TABLE, Table),
    InRange(ZQ_DATA_TYPE_COLUMN, ZQ_AT(columnLimits.colLength), 0, 255),
    InRange(ZQ_DATA_TYPE_COLUMN, ZQ_AT(columnLimits.dataSource), 0, 4, ZQ_ERROR_VALUE_OUT_OF_RANGE),
    InRange(ZQ_DATA_TYPE_DISPLAY, ZQ_AT(displayLimits.lengthUnits), 0, 1),
};
#undef ZQ_AT

int ApplyRule(const LimitRule &rule, ZQFieldLimitStruct &limit, ZQStatusList *status) {
    const char *base = reinterpret_cast<const char *>(&limit);
    uint32_t raw = 0;
    // Only these kinds name a member. The copy through memcpy reads the four bytes without
    // treating the member as a type it may not have.
    if (rule.kind == LimitRule::Range || rule.kind == LimitRule::SignedRange ||
        rule.kind == LimitRule::Bits)
        memcpy(&raw, base + rule.offset, sizeof raw);
    bool ok = true;
    switch (rule.kind) {
        case LimitRule::None:
            break;
        case LimitRule::Range:
            // The unsigned value is widened to 64 bits for the comparison. An attachment maxSize
            // of 2147483648 therefore stays positive and fails against 2147483647.
            ok = raw >= rule.low && raw <= rule.high;
            break;
        case LimitRule::SignedRange: {
            // The same four bytes read as signed: 0xFFFFFFFF becomes -1, which passes as the
            // precision of a real field, where low is -1, and fails for a decimal one, where low
            // is 0.
            int64_t v = static_cast<int32_t>(raw);
            ok = v >= rule.low && v <= rule.high;
            break;
        }
        case LimitRule::Bits:
            // Any bit outside the mask fails. With mask 5, a value of 5 leaves 0 and passes, while
            // 2 leaves 2 and fails.
            ok = (raw & ~static_cast<uint32_t>(rule.high)) == 0;
            break;
        case LimitRule::Routine:
            return rule.routine(limit, status);
    }
    return ok ? 0 : Fail(status, rule.number);
}

// ---- character menus and structure items ----

template <size_t N>
int MenuServer(const char (&server)[N], ZQStatusList *status) {
    // Accepts 1 to 64 bytes. Unlike the name checks it adds a single message, ZQ_ERROR_BAD_MENU.
    return server[0] == '\0' || FieldLength(server) >= kServerWidth
               ? Fail(status, ZQ_ERROR_BAD_MENU)
               : 0;
}

int MenuQuery(ZQCharMenuQueryStruct &q, ZQStatusList *status) {
    if (int rc = NameField(q.schema, FALSE, status)) return Then(rc, status, ZQ_ERROR_BAD_MENU);
    if (int rc = MenuServer(q.server, status)) return rc;
    if (int rc = ValidateZQQualifierStruct(&q.qualifier, TRUE, status))
        return Then(rc, status, ZQ_ERROR_BAD_MENU);
    // Of the labels only the first must name a field, together with the value field. A missing id
    // adds two messages, the id itself and then the menu.
    for (ZQInternalId id : {q.labelField[0], q.valueField}) {
        if (id != 0) continue;
        FailId(status, ZQ_ERROR_NO_FIELD_ID, id);
        return Fail(status, ZQ_ERROR_BAD_MENU);
    }
    if (int rc = NameField(q.sampleSchema, TRUE, status))
        return Then(rc, status, ZQ_ERROR_BAD_MENU);
    return Then(ServerNameField(q.sampleServer, TRUE, status), status, ZQ_ERROR_BAD_MENU);
}

bool AcceptedItemType(unsigned int type) {
    constexpr unsigned int kPlain[] = {20, 30, 103};
    constexpr unsigned int kMarked[] = {1, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 30};
    constexpr unsigned int kMark = 0x40000000u;
    // Plain numbers 1 to 18 pass as a block, so kPlain lists only those beyond it.
    if (type >= 1 && type <= 18) return true;
    for (unsigned int t : kPlain)
        if (type == t) return true;
    for (unsigned int t : kMarked)
        if (type == (kMark | t)) return true;
    return false;
}

bool ExportOnly(unsigned int type) {
    // Comparing the plain numbers is enough, as none of the three is accepted with the mark.
    return type == 2 || type == 4 || type == 103;
}

}  // namespace

extern "C" {

int ValidateZQPermissionList(ZQPermissionList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return nullOK ? 0
                      : ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_EMPTY_PERMISSION_LIST,
                                          "");
    return EachItem(value->permissionList, value->numItems, status, [&](ZQPermissionStruct &p) {
        // Permissions 0, 1 and 2 pass.
        if (p.permissions <= 2) return 0;
        Fail(status, ZQ_ERROR_BAD_PERMISSION);
        return Fail(status, ZQ_ERROR_BAD_PERMISSION_LIST);
    });
}

int ValidateZQEnumItemList(ZQEnumItemList *value, ZQBoolean nullOK, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return nullOK ? 0 : Fail(status, ZQ_ERROR_EMPTY_NAME_LIST);
    return EachItem(value->enumItemList, value->numItems, status, [&](ZQEnumItemStruct &item) {
        return Then(NameField(item.itemName, FALSE, status), status, ZQ_ERROR_BAD_NAME_IN_LIST);
    });
}

// A null record means no limits and passes. Otherwise at least one row must match the data type;
// `known` keeps a type that passed its rules apart from one the table does not have.
int ValidateZQFieldLimitStruct(ZQFieldLimitStruct *value, ZQStatusList *status) {
    if (value == nullptr) return 0;
    bool known = false;
    for (const LimitRule &rule : kLimitRules) {
        if (rule.dataType != value->dataType) continue;
        known = true;
        if (int rc = ApplyRule(rule, *value, status)) return rc;
    }
    return known ? 0 : Fail(status, ZQ_ERROR_BAD_FIELD_LIMIT);
}

int ValidateZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean nullOK, unsigned int level,
                             ZQStatusList *status) {
    // Tested before anything is read, since this is what ends the recursion: level 15 is still
    // checked, 16 is refused. Even a menu that links back to itself comes to an end here.
    if (level > kMaxMenuLevel) return Fail(status, ZQ_ERROR_MENU_TOO_DEEP);
    if (value == nullptr) return nullOK ? 0 : Fail(status, ZQ_ERROR_BAD_CHAR_MENU);
    switch (value->menuType) {
        case ZQ_CHAR_MENU_NONE:
            return 0;
        case ZQ_CHAR_MENU_LIST:
            // The list belongs to this menu, so it gets the same level; only a child menu adds
            // one.
            return ValidateZQCharMenuList(&value->u.menuList, level, status);
        case ZQ_CHAR_MENU_QUERY:
            return MenuQuery(value->u.menuQuery, status);
        case ZQ_CHAR_MENU_FILE: {
            ZQCharMenuFileStruct &f = value->u.menuFile;
            if (f.fileLocation < 1 || f.fileLocation > 2)
                return Fail(status, ZQ_ERROR_BAD_FILE_LOCATION);
            // The file name is required and may have 255 bytes in the server's code set.
            return Empty(f.filename) || zqstrlen(f.filename) > 255
                       ? Fail(status, ZQ_ERROR_BAD_MENU_FILE_NAME)
                       : 0;
        }
        case ZQ_CHAR_MENU_SQL: {
            ZQCharMenuSQLStruct &q = value->u.menuSQL;
            if (int rc = MenuServer(q.server, status)) return rc;
            // Only the first label index is required; further ones are not looked at.
            bool ok = !Empty(q.sqlCommand) && q.labelIndex[0] != 0 && q.valueIndex != 0;
            return ok ? 0 : Fail(status, ZQ_ERROR_BAD_MENU);
        }
        case ZQ_CHAR_MENU_SS:
            return ValidateZQCharMenuSSStruct(&value->u.menuSS, status);
        case ZQ_CHAR_MENU_DATA_DICTIONARY: {
            ZQCharMenuDDStruct &d = value->u.menuDD;
            if (int rc = MenuServer(d.server, status)) return rc;
            if (d.structType < 1 || d.structType > 2) return Fail(status, ZQ_ERROR_BAD_MENU);
            // Only structType 2 uses the fieldDefn part of the union, so the schema is read for
            // that type alone. An empty schema passes.
            if (d.structType == 2 && FieldLength(d.u.fieldDefn.schema) >= kNameWidth)
                return Fail(status, ZQ_ERROR_BAD_MENU);
            return 0;
        }
        default:
            return Fail(status, ZQ_ERROR_BAD_CHAR_MENU_TYPE);
    }
}

int ValidateZQCharMenuList(ZQCharMenuList *value, unsigned int level, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0) return Fail(status, ZQ_ERROR_BAD_CHAR_MENU);
    // A count without an array is caught before the walk, and the size is settled before any item
    // is read: 199 items pass, 200 do not.
    if (value->charMenuList == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    if (value->numItems > kMaxMenuItems) return Fail(status, ZQ_ERROR_TOO_MANY_MENU_ITEMS);
    return EachItem(value->charMenuList, value->numItems, status, [&](ZQCharMenuItemStruct &item) {
        return ValidateZQCharMenuItemStruct(&item, level, status);
    });
}

int ValidateZQCharMenuItemStruct(ZQCharMenuItemStruct *value, unsigned int level,
                                 ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_CHAR_MENU);
    if (int rc = NameField(value->menuLabel, FALSE, status))
        return Then(rc, status, ZQ_ERROR_BAD_MENU);
    switch (value->menuType) {
        case ZQ_MENU_TYPE_VALUE:
            // The value must be present but may be the empty string.
            return value->u.menuValue == nullptr || zqstrlen(value->u.menuValue) > 255
                       ? Fail(status, ZQ_ERROR_BAD_MENU)
                       : 0;
        case ZQ_MENU_TYPE_MENU:
            // The only place where the level grows. nullOK is unset, so an item that announces a
            // child menu must have one.
            return ValidateZQCharMenuStruct(value->u.childMenu, FALSE, level + 1, status);
        default:
            return Fail(status, ZQ_ERROR_BAD_MENU_ITEM_TYPE);
    }
}

int ValidateZQCharMenuSSStruct(ZQCharMenuSSStruct *value, ZQStatusList *status) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_BAD_MENU);
    // The menu name is required, with 254 bytes at most.
    bool ok = value->menuName[0] != '\0' && FieldLength(value->menuName) < kNameWidth;
    return ok ? 0 : Fail(status, ZQ_ERROR_BAD_MENU);
}

int ValidateZQStructItemList(ZQStructItemList *value, ZQBoolean importFlag, ZQStatusList *status) {
    if (value == nullptr || value->numItems == 0)
        return importFlag ? 0 : Fail(status, ZQ_ERROR_EMPTY_STRUCT_ITEM_LIST);
    return EachItem(value->structItemList, value->numItems, status, [&](ZQStructItemStruct &item) {
        // The bit that asks for the definition without its overlays does not change the type.
        unsigned int type = item.type & ~0x20000000u;
        // Works on the type without the overlay bit, so 0x20000005 is judged as 5. Type 2 passes
        // for an export and fails for an import.
        if (!AcceptedItemType(type) || (importFlag && ExportOnly(type))) {
            ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_STRUCT_ITEM_TYPE, "%u",
                               item.type);
            return Fail(status, ZQ_ERROR_BAD_STRUCT_ITEM);
        }
        return Then(NameField(item.name, FALSE, status), status, ZQ_ERROR_BAD_STRUCT_ITEM);
    });
}

}  // extern "C"
