// Definition records that embed names, qualifiers or name lists, between their forms of
// protocol 7 and 8: compound forms, workflow connections, character menus, field limits and
// mappings, active-link macros. Names, lists and qualifiers go through the converters of
// legacy_qualifier.cpp; unchanged nested records are deep-copied. A destination owns all it
// points to.
#include <string.h>

#include <type_traits>

#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

template <class S>
constexpr bool kDown =
    std::is_same_v<S, ZqJoinSchema8> || std::is_same_v<S, ZqViewSchema8> ||
    std::is_same_v<S, ZqCharMenuUnion8> || std::is_same_v<S, ZqCharMenuItemStruct8> ||
    std::is_same_v<S, ZqCharMenuQueryStruct8> || std::is_same_v<S, ZqCharMenuStruct8> ||
    std::is_same_v<S, ZqCharLimitsStruct8> || std::is_same_v<S, ZqTableLimitsStruct8> ||
    std::is_same_v<S, ZqMacroParmStruct8> || std::is_same_v<S, ZqActiveLinkMacroStruct8>;

int Qual(const ZqQualifierStruct &s, ZqQualifierStruct8 &d) {
    return V1ToV8QualifierStruct(&s, &d);
}
int Qual(const ZqQualifierStruct8 &s, ZqQualifierStruct &d) {
    return V8ToV1QualifierStruct(&s, &d);
}

int Text(char **dst, const char *src) {
    return DupString(dst, src, kNoMemory);
}

// The unions of both menu forms, by one name.
ZQ_UNION(ZqCharMenuUnion2)
ZQ_UNION(ZqCharMenuUnion8)
ZQ_UNION(ZqCharMenuStruct2)
ZQ_UNION(ZqCharMenuStruct8)

// ---- Compound forms.

template <class S, class D>
int Join(const S &s, D &d) {
    NameOf(s.memberA, d.memberA, kDown<S>);
    NameOf(s.memberB, d.memberB, kDown<S>);
    int rc = Qual(s.joinQual, d.joinQual);
    if (rc == 0) d.option = s.option;
    return Finish(d, rc);
}

// The old form's view qualifier text has no place in version 8 and is dropped going up; going
// down it is empty, as the wire routine would send a missing one.
template <class S, class D>
int View(const S &s, D &d) {
    CopyText(s.tableName, d.tableName, sizeof d.tableName);
    NameOf(s.keyField, d.keyField, kDown<S>);
    int rc = 0;
    if constexpr (kDown<S>) rc = Text(&d.viewQual, "");
    return Finish(d, rc);
}

// ---- Character menus; menus nest through child menus, as deep as the stack carries (9012).

template <class S, class D>
int Menu(const S &s, D &d);

template <class S, class D>
int MenuUnion(const S &s, D &d) {
    d.menuType = s.menuType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.menuType) {
        case 0:
            break;
        case 1:
            rc = Text(&du.menuValue, su.menuValue);
            break;
        case 2:
            rc = Node(&du.childMenu, su.childMenu,
                      [](const auto &sm, auto &dm) { return Menu(sm, dm); });
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    return Finish(d, rc);
}

template <class S, class D>
int MenuItem(const S &s, D &d) {
    NameOf(s.menuLabel, d.menuLabel, kDown<S>);
    int rc = MenuUnion(s.menuUnion, d.menuUnion);
    return Finish(d, rc);
}

int MenuItems(const ZqCharMenuItemList2 &s, ZqCharMenuItemList8 &d) {
    return Each(s.ZqCharMenuItemList2_len, s.ZqCharMenuItemList2_val, &d.ZqCharMenuItemList8_len,
                &d.ZqCharMenuItemList8_val, [](const auto &e, auto &n) { return MenuItem(e, n); });
}

int MenuItems(const ZqCharMenuItemList8 &s, ZqCharMenuItemList2 &d) {
    return Each(s.ZqCharMenuItemList8_len, s.ZqCharMenuItemList8_val, &d.ZqCharMenuItemList2_len,
                &d.ZqCharMenuItemList2_val, [](const auto &e, auto &n) { return MenuItem(e, n); });
}

// Version 8 has five label fields (and indexes); the old form carries the first.
template <class S, class D>
int MenuQuery(const S &s, D &d) {
    CopyServer(s.server, d.server);
    if constexpr (kDown<S>)
        d.labelField = s.labelField[0];
    else
        d.labelField[0] = s.labelField;
    d.valueField = s.valueField;
    d.sortOnLabel = s.sortOnLabel;
    NameOf(s.schema, d.schema, kDown<S>);
    return Finish(d, Qual(s.qualifier, d.qualifier));
}

template <class S, class D>
int MenuSQL(const S &s, D &d) {
    CopyServer(s.server, d.server);
    if constexpr (std::is_same_v<S, ZqCharMenuSQLStruct8>)
        d.labelIndex = s.labelIndex[0];
    else
        d.labelIndex[0] = s.labelIndex;
    d.valueIndex = s.valueIndex;
    return Text(&d.sqlCommand, s.sqlCommand);
}

template <class S, class D>
int Menu(const S &s, D &d) {
    if (!zq::StackHasRoom()) return ZQ_CONV_TOO_DEEP;
    d.menuType = s.menuType;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.menuType) {
        case 0:
            break;
        case 1:
            rc = MenuItems(su.menuList, du.menuList);
            break;
        case 2:
            rc = MenuQuery(su.menuQuery, du.menuQuery);
            break;
        case 3:
            rc = CopyZqCharMenuFileStruct(&du.menuFile, &su.menuFile);
            break;
        case 4:
            rc = MenuSQL(su.menuSQL, du.menuSQL);
            break;
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;  // server-side and data-dictionary menus going down
    }
    return Finish(d, rc);
}

// ---- Limits and mappings.

template <class S, class D>
int CharLimits(const S &s, D &d) {
    d.maxLength = s.maxLength;
    d.menuStyle = s.menuStyle;
    d.qbeMatchOperation = s.qbeMatchOperation;
    d.fullTextOptions = s.fullTextOptions;
    NameOf(s.charMenu, d.charMenu, kDown<S>);
    return Finish(d, Text(&d.pattern, s.pattern));
}

template <class S, class D>
int TableLimits(const S &s, D &d) {
    d.numColumns = s.numColumns;
    d.maxRetrieve = s.maxRetrieve;
    CopyServer(s.server, d.server);
    NameOf(s.schema, d.schema, kDown<S>);
    return Finish(d, Qual(s.qualifier, d.qualifier));
}

int Mapping(const ZqFieldMappingStruct &s, ZqFieldMappingStruct8 &d) {
    d.fieldType = s.fieldType;
    const auto &su = s.ZqFieldMappingStruct_u;
    auto &du = d.ZqFieldMappingStruct8_u;
    switch (s.fieldType) {
        case 0:
        case 1:
            return 0;
        case 2:
            du.join = su.join;
            return 0;
        case 3:
            Widen(su.view.fieldName, du.view.fieldName);
            return 0;
        default:
            return Finish(d, ZQ_CONV_BAD_TAG);
    }
}

// A vendor field goes to an old server as a regular one.
int Mapping(const ZqFieldMappingStruct8 &s, ZqFieldMappingStruct &d) {
    d.fieldType = s.fieldType;
    const auto &su = s.ZqFieldMappingStruct8_u;
    auto &du = d.ZqFieldMappingStruct_u;
    switch (s.fieldType) {
        case 0:
        case 1:
            return 0;
        case 2:
            du.join = su.join;
            return 0;
        case 3:
            Narrow(su.view.fieldName, du.view.fieldName);
            return 0;
        case 4:
            d.fieldType = 1;
            return 0;
        default:
            return Finish(d, ZQ_CONV_BAD_TAG);
    }
}

// The limits both forms hold alike, by data type; 0 when the type has none or they copied.
template <class SU, class DU>
int SharedLimits(u_int dataType, const SU &su, DU &du, bool *handled) {
    *handled = true;
    switch (dataType) {
        case 0:
        case 7:
        case 9:
            return 0;
        case 2:
            du.intLimits = su.intLimits;
            return 0;
        case 11:
            du.attachLimits = su.attachLimits;
            return 0;
        case 3:
            du.realLimits = su.realLimits;
            return 0;
        case 4:
            return CharLimits(su.charLimits, du.charLimits);
        case 5:
            du.diaryLimits = su.diaryLimits;
            return 0;
        case 10:
            return CopyZqDecimalLimitsStruct6(&du.decimalLimits, &su.decimalLimits);
        case 33:
            return TableLimits(su.tableLimits, du.tableLimits);
        case 34:
            du.columnLimits.parent = su.columnLimits.parent;
            du.columnLimits.dataField = su.columnLimits.dataField;
            du.columnLimits.colLength = su.columnLimits.colLength;
            return 0;
        default:
            *handled = false;
            return 0;
    }
}

int Enum(const ZqNameList &s, ZqEnumLimitsStruct &d) {
    d.listStyle = 1;
    return V1ToV8NameList(&s, &d.ZqEnumLimitsStruct_u.regularList);
}

// Only a plain list reaches an old server, with every name whole: a name left out would
// renumber the values behind it.
int Enum(const ZqEnumLimitsStruct &s, ZqNameList &d) {
    if (s.listStyle != 1) return ZQ_CONV_ENUM_LIMIT;
    int rc = V8ToV1NameList(&s.ZqEnumLimitsStruct_u.regularList, &d);
    return rc == ZQ_CONV_NAME_TOO_LONG ? ZQ_CONV_ENUM_LIMIT : rc;
}

ZQ_UNION(ZqFieldLimitStruct7)
ZQ_UNION(ZqFieldLimitStruct8)

// Going up view and display limits (42, 43) carry nothing; going down the limits the old form
// lacks (currency, date, view and display) are refused.
template <class S, class D>
int Limit(const S &s, D &d) {
    constexpr bool down = std::is_same_v<S, ZqFieldLimitStruct8>;
    d.dataType = s.dataType;
    const auto &su = U(s);
    auto &du = U(d);
    bool handled;
    int rc = SharedLimits(s.dataType, su, du, &handled);
    if (!handled) {
        switch (s.dataType) {
            case 6:
                rc = Enum(su.enumLimits, du.enumLimits);
                break;
            case 8:
                rc = Enum(su.maskLimits, du.maskLimits);
                break;
            case 42:
            case 43:
                if (!down) break;
                [[fallthrough]];
            default:
                rc = ZQ_CONV_BAD_TAG;
                break;
        }
    }
    return Finish(d, rc);
}

// ---- Macros.

template <class S, class D>
int MacroParm(const S &s, D &d) {
    NameOf(s.name, d.name, kDown<S>);
    return Finish(d, Text(&d.value, s.value));
}

ZQ_LISTS_BOTH_WAYS(MacroParms, ZqMacroParmList, ZqMacroParmList8, MacroParm)

template <class S, class D>
int Macro(const S &s, D &d) {
    NameOf(s.macroName, d.macroName, kDown<S>);
    int rc = MacroParms(s.macroParms, d.macroParms);
    if (rc == 0) rc = Text(&d.macroText, s.macroText);
    return Finish(d, rc);
}

// The converters that deliver an empty record rather than a failure (see the layer's header).
template <class D>
int EmptyOnFailure(D &d, int rc) {
    if (rc != 0) Release(RoutineOf(&d), &d);
    return 0;
}

}  // namespace

extern "C" {

ZQ_CONVERTERS_BOTH_WAYS(V1ToV8JoinSchema, V8ToV1JoinSchema, ZqJoinSchema, ZqJoinSchema8, Join(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8ViewSchema, V8ToV1ViewSchema, ZqViewSchema, ZqViewSchema8, View(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V2ToV8CharMenuUnion, V8ToV2CharMenuUnion, ZqCharMenuUnion2,
                        ZqCharMenuUnion8, MenuUnion(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8CharMenuItemStruct, V8ToV1CharMenuItemStruct, ZqCharMenuItemStruct,
                        ZqCharMenuItemStruct8, MenuItem(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V2ToV8CharMenuItemList, V8ToV2CharMenuItemList, ZqCharMenuItemList2,
                        ZqCharMenuItemList8, MenuItems(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8CharMenuQueryStruct, V8ToV1CharMenuQueryStruct, ZqCharMenuQueryStruct,
                        ZqCharMenuQueryStruct8, MenuQuery(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V3ToV8CharLimitsStruct, V8ToV3CharLimitsStruct, ZqCharLimitsStruct3,
                        ZqCharLimitsStruct8, CharLimits(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V7ToV8TableLimitsStruct, V8ToV7TableLimitsStruct, ZqTableLimitsStruct7,
                        ZqTableLimitsStruct8, TableLimits(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8FieldMappingStruct, V8ToV1FieldMappingStruct, ZqFieldMappingStruct,
                        ZqFieldMappingStruct8, Mapping(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V7ToV8FieldLimitStruct, V8ToV7FieldLimitStruct, ZqFieldLimitStruct7,
                        ZqFieldLimitStruct8, Limit(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8MacroParmStruct, V8ToV1MacroParmStruct, ZqMacroParmStruct,
                        ZqMacroParmStruct8, MacroParm(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8MacroParmList, V8ToV1MacroParmList, ZqMacroParmList, ZqMacroParmList8,
                        MacroParms(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V1ToV8ActiveLinkMacroStruct, V8ToV1ActiveLinkMacroStruct,
                        ZqActiveLinkMacroStruct, ZqActiveLinkMacroStruct8, Macro(s, d))
ZQ_CONVERTER(V1ToV8FieldMappingList, ZqFieldMappingList, ZqFieldMappingList8,
             Each(s.ZqFieldMappingList_len, s.ZqFieldMappingList_val, &d.ZqFieldMappingList8_len,
                  &d.ZqFieldMappingList8_val, [](const auto &e, auto &n) { return Mapping(e, n); }))
ZQ_CONVERTER(V8ToV1FieldMappingList, ZqFieldMappingList8, ZqFieldMappingList,
             Each(s.ZqFieldMappingList8_len, s.ZqFieldMappingList8_val, &d.ZqFieldMappingList_len,
                  &d.ZqFieldMappingList_val, [](const auto &e, auto &n) { return Mapping(e, n); }))
ZQ_CONVERTER(V1ToV8FieldLimitList, ZqFieldLimitList, ZqFieldLimitList8,
             Each(s.ZqFieldLimitList_len, s.ZqFieldLimitList_val, &d.ZqFieldLimitList8_len,
                  &d.ZqFieldLimitList8_val, [](const auto &e, auto &n) { return Limit(e, n); }))
ZQ_CONVERTER(V8ToV1FieldLimitList, ZqFieldLimitList8, ZqFieldLimitList,
             Each(s.ZqFieldLimitList8_len, s.ZqFieldLimitList8_val, &d.ZqFieldLimitList_len,
                  &d.ZqFieldLimitList_val, [](const auto &e, auto &n) { return Limit(e, n); }))

// A form the old side cannot describe arrives as no description (result 0); a vendor form goes
// to an old server as a regular one. A join or view that fails on its way up (no memory, a
// qualifier that cannot be read) fails the call, never arrives as no description in its place.
int V1ToV8CompoundSchema(const ZqCompoundSchema *src, ZqCompoundSchema8 *dst) {
    return Entry(src, dst, [](const ZqCompoundSchema &s, ZqCompoundSchema8 &d) {
        d.schemaType = s.schemaType;
        const auto &su = s.ZqCompoundSchema_u;
        auto &du = d.ZqCompoundSchema8_u;
        switch (s.schemaType) {
            case 0:
            case 1:
            case 4:
                return 0;
            case 2:
                return Finish(d, Join(su.join, du.join));
            case 3:
                return Finish(d, View(su.view, du.view));
            default:
                return EmptyOnFailure(d, ZQ_CONV_BAD_TAG);
        }
    });
}

int V8ToV1CompoundSchema(const ZqCompoundSchema8 *src, ZqCompoundSchema *dst) {
    if (src == nullptr || dst == nullptr) return 0;
    return Entry(src, dst, [](const ZqCompoundSchema8 &s, ZqCompoundSchema &d) {
        d.schemaType = s.schemaType;
        const auto &su = s.ZqCompoundSchema8_u;
        auto &du = d.ZqCompoundSchema_u;
        switch (s.schemaType) {
            case 0:
            case 1:
            case 4:
                return 0;
            case 2:
                return Finish(d, Join(su.join, du.join));
            case 3:
                return Finish(d, View(su.view, du.view));
            case 5:
                d.schemaType = 1;
                return 0;
            default:
                return Finish(d, ZQ_CONV_BAD_TAG);
        }
    });
}

int V1ToV8WorkflowConnectStruct(const ZqWorkflowConnectStruct *src, ZqWorkflowConnectStruct8 *dst) {
    return Entry(src, dst, [](const ZqWorkflowConnectStruct &s, ZqWorkflowConnectStruct8 &d) {
        d.type = s.type;
        if (s.type == 0) return 0;
        if (s.type != 1) return Finish(d, ZQ_CONV_BAD_TAG);
        return Finish(d, Node(&d.ZqWorkflowConnectStruct8_u.schemaList,
                              s.ZqWorkflowConnectStruct_u.schemaList,
                              [](const ZqNameList &l, ZqTextStringList &t) {
                                  return V1NameListToV8TextStringList(&l, &t);
                              }));
    });
}

int V8ToV1WorkflowConnectStruct(const ZqWorkflowConnectStruct8 *src, ZqWorkflowConnectStruct *dst) {
    return Entry(src, dst, [](const ZqWorkflowConnectStruct8 &s, ZqWorkflowConnectStruct &d) {
        d.type = s.type;
        if (s.type == 0) return 0;
        int rc = s.type != 1 ? ZQ_CONV_BAD_TAG
                             : Node(&d.ZqWorkflowConnectStruct_u.schemaList,
                                    s.ZqWorkflowConnectStruct8_u.schemaList,
                                    [](const ZqTextStringList &t, ZqNameList &l) {
                                        return V8TextStringListToV1NameList(&t, &l);
                                    });
        return Finish(d, rc);
    });
}

// A menu either side cannot carry (server-side and data-dictionary menus to an old server, an
// unknown type from one) arrives empty and the call goes on (result 0).
int V2ToV8CharMenuStruct(const ZqCharMenuStruct2 *src, ZqCharMenuStruct8 *dst) {
    if (src == nullptr || dst == nullptr) return 0;
    memset(dst, 0, sizeof *dst);
    // Going up only a menu of a type the old form lacks arrives empty; one that fails on its
    // way (no memory, a child menu that cannot be read) fails the call.
    constexpr u_int kSqlMenu = 4;
    if (src->menuType > kSqlMenu) return 0;
    return Menu(*src, *dst);
}

// Going down only a menu of a kind the old form lacks arrives empty: a menu that fails on its way
// (no memory, a name too long, a qualifier the old form cannot hold) fails the call, never goes
// as an empty menu in its place.
int V8ToV2CharMenuStruct(const ZqCharMenuStruct8 *src, ZqCharMenuStruct2 *dst) {
    if (src == nullptr || dst == nullptr) return 0;
    memset(dst, 0, sizeof *dst);
    constexpr u_int kSqlMenu = 4;
    if (src->menuType > kSqlMenu) return 0;
    return Menu(*src, *dst);
}

}  // extern "C"
